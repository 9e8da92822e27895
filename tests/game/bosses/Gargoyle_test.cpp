// The gargoyle: its screeches and swoop, the grab, the carry out of the room
// or back over a pit it saw, the pit probe, its switches for the villain's
// fight, and its burning.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/sound/AudioPrefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Gargoyle.h"
#include "game/creatures/HitHandlers.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/HeroFile.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "tests/game/RoomFiles.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/BossAnimationRoom.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using bossanim::kFloor;
using bossanim::kSolid;

constexpr SInt16 kGargoyleGroundRow = 11;  // the floor's cells (y 352 .. 383): the view's bottom row
constexpr SInt16 kGargoyleGroundTop = 352;
constexpr SInt16 kGargW = 48, kGargH = 32;
constexpr SInt16 kGargoyleHeroW = 16, kGargoyleHeroH = 40;
constexpr SInt8 kFireHit = 1;   // a fireball's hit kind
constexpr UInt16 kDelay = 300;  // the initial delay the tests place it with

// A room of 640 x 384 in view, its bottom row a floor; a gargoyle in slot 2
// with 48 x 32 wing frames; two voices of the test's own that show where a
// sound was heard; the hero, the room extras and the villain put back.
class Gargoyle : public bossanim::BossAnimationRoom {
protected:
    void SetUp() override
    {
        BossAnimationRoom::SetUp();
        Size(gargflapFRAME, kGargW, kGargH);
        Size(gargflameFRAME, 40, 40);
        Ground(0, 19);
        herotest::AllOff(_LIFT);
        herotest::AllOff(_WEAP);
        CopyName(levelNAME, saved.levelName);
        saved.carried = levelEXTRA.heroCarried;
        CopyName(levelEXTRA.fallRoom, saved.fallRoom);
        levelEXTRA.heroCarried = 0;
        levelEXTRA.fallRoom[0] = 0;
        saved.lives = heroFILE.info.currentLives;
        heroFILE.info.currentLives = 3;
        saved.view = viewRECT;
        viewRECT = Rect{0, 0, 440, 640};
        saved.main = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        saved.audio = audioPREFS;
        audioPREFS.soundOn = 1;
        audioPREFS.numChans = 2;
        for (int i = 0; i < 2; ++i) {
            saved.voices[i] = sndCHAN[i];
            sndCHAN[i] = &voices[i];
        }
        for (SndCommand2& s : gargoyleSND) s.sampleHandle = mac::NewHandleClear(64);
        saved.stone = stoneTABLE;
        stoneTABLE = nullptr;
        MORVASK.on = 0;
        HeroStandingAt(400);
    }
    void TearDown() override
    {
        for (MixerChannel& v : voices) v.Stop();
        for (SndCommand2& s : gargoyleSND) {
            mac::DisposeHandle(s.sampleHandle);
            s.sampleHandle = nullptr;
            s.param2 = 0;
        }
        for (int i = 0; i < 2; ++i) sndCHAN[i] = saved.voices[i];
        ForgetVoices(std::data(voices), std::size(voices));
        audioPREFS = saved.audio;
        viewRECT = saved.view;
        mainRECT = saved.main;
        stoneTABLE = saved.stone;
        CopyName(saved.levelName, levelNAME);
        levelEXTRA.heroCarried = saved.carried;
        CopyName(saved.fallRoom, levelEXTRA.fallRoom);
        heroFILE.info.currentLives = saved.lives;
        herotest::AllOff(_LIFT);
        herotest::AllOff(_WEAP);
        MORVASK.Reset();
        BossAnimationRoom::TearDown();
    }

    static void CopyName(const unsigned char* from, unsigned char* to) { std::memcpy(to, from, size_t(from[0]) + 1); }

    // The floor on the bottom row from column `from` to `to`; the cells
    // outside it air.
    void Ground(SInt16 from, SInt16 to)
    {
        for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, kGargoyleGroundRow, c >= from && c <= to ? kSolid : -1);
    }
    // The hero standing on the floor with his left edge at `left`, in play.
    static void HeroStandingAt(SInt16 left)
    {
        HERO.Reset();
        StartAction(HERO, standFRAME_ID);
        HERO.rect = HERO.realRect =
            Rect{SInt16(kGargoyleGroundTop - kGargoyleHeroH), left, kGargoyleGroundTop, SInt16(left + kGargoyleHeroW)};
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
    }
    // A waiting gargoyle in slot 2, placed as the room places it.
    static Boss& Waiting(UInt16 delay = kDelay)
    {
        Boss& g = _BOSS[2];
        g.Reset();
        g.action = -1;
        g.facing = 0;
        g.period = g.timer2 = delay;
        g.timer = 4;
        g.Activate();
        return g;
    }
    // A gargoyle flying toward `facing` with its centre at (h, v), wings at
    // frame 0 going up, on its attack.
    static Boss& Flying(SInt16 h, SInt16 v, SInt8 facing)
    {
        Boss& g = Waiting();
        StartAction(g, gargflapFRAME_ID);
        CenterRectToFrame(&g.rect, h, v, g.CurrentFrame());
        g.facing = facing;
        g.flipH = facing < 0 ? 1 : 0;
        g.velH = 14 * facing;
        g.animDir = 1;
        g.marked = 1;
        return g;
    }
    // One logic tick of slot 2, a new tick for every sprite.
    static void Tick()
    {
        SetSpriteOldRects();
        bossNum = 2;
        MoveGargoyle();
    }
    // The voice that took `sound` (null when none), each voice freed after.
    MixerChannel* Took(const SndCommand2& sound)
    {
        for (MixerChannel& v : voices)
            if (v.CurrentSound() == &sound) return &v;
        return nullptr;
    }
    void Quiet()
    {
        for (MixerChannel& v : voices) v.Stop();
    }
    // The left and right volumes of the screech heard at a 1 x 1 screen
    // rect whose left is at h, 32 px down the game view.
    static std::pair<SInt16, SInt16> HeardAt(SInt16 h)
    {
        MixerChannel ear;
        const Rect at{32, h, 33, SInt16(h + 1)};
        PlaySound_GH3(&gargoyleSND[0], &ear, &at, 255, 60, 0, 0);
        const std::pair<SInt16, SInt16> heard{ear.leftVolume, ear.rightVolume};
        ear.Stop();
        return heard;
    }

    MixerChannel voices[2];
    struct {
        UInt8 carried = 0;
        Str255 fallRoom{}, levelName{};
        SInt8 lives = 0;
        Rect view{}, main{};
        AudioPrefs audio{};
        MixerChannel* voices[2]{};
        Ptr stone = nullptr;
    } saved;
};

// Counted down from its delay, it screeches four times 21 ticks apart, each
// time 250 px closer to the screen's edge on the side away from the hero; at
// the fourth it shows itself 350 px back from the view's centre against its
// flight, its bottom 56 px above the hero's, the frame and the flap's way
// drawn in that order.
TEST_F(Gargoyle, ScreechesComeCloserEvery21TicksFromTheSideAwayFromTheHero)
{
    const struct {
        SInt16 heroLeft;
        SInt8 facing;
        SInt16 edge;  // the screen's edge it comes from
        SInt16 off;   // toward the outside of that edge
    } sides[] = {{400, 1, 0, -1}, {200, -1, 640, 1}};
    for (const auto& side : sides) {
        SCOPED_TRACE(int(side.facing));
        HeroStandingAt(side.heroLeft);
        Boss& g = Waiting(5);
        Quiet();
        std::vector<int> ticks;
        std::vector<std::pair<SInt16, SInt16>> heard;
        UInt32 seed = 0;
        for (int tick = 1; tick <= 80 && g.action == -1; ++tick) {
            seed = UInt32(mainSEED);
            Tick();
            if (const MixerChannel* v = Took(gargoyleSND[0])) {
                ticks.push_back(tick);
                heard.emplace_back(v->leftVolume, v->rightVolume);
            }
            Quiet();
        }
        EXPECT_EQ(ticks, (std::vector<int>{6, 27, 48, 69}));
        std::vector<std::pair<SInt16, SInt16>> expected;
        for (SInt16 off : {750, 500, 250, 0}) expected.push_back(HeardAt(SInt16(side.edge + side.off * off)));
        EXPECT_EQ(heard, expected);

        ASSERT_EQ(g.action, gargflapFRAME_ID);
        EXPECT_EQ(g.facing, side.facing);
        EXPECT_EQ(g.flipH, side.facing < 0 ? 1 : 0);
        EXPECT_EQ(g.velH, 14 * side.facing);
        EXPECT_EQ(g.marked, 1) << "it may grab";
        EXPECT_EQ(CentreX(g.rect), 320 - 350 * side.facing);
        EXPECT_EQ(g.rect.bottom, kGargoyleGroundTop - 56);
        EXPECT_EQ(g.rect.right - g.rect.left, kGargW);
        EXPECT_TRUE(mac::EqualRect(&g.realRect, &g.rect));
        UInt32 draws = seed;
        const SInt32 frame = SubRandom_Seed(&draws) & 3, way = SubRandom_Seed(&draws) & 1;
        EXPECT_EQ(g.frameIndex, frame);
        EXPECT_EQ(g.animDir, 1 - 2 * way);
        EXPECT_EQ(UInt32(mainSEED), draws) << "two draws";
    }
}

// Disabled it waits without a sound however long; enabled it counts its
// delay again (150 ticks more while the villain is on); sent it screeches
// once at the screen's edge and shows itself in the same tick. Disabling
// takes a flying or burning one's grab (fall) flag and freezes a burning one.
TEST_F(Gargoyle, TheVillainsSwitchesFreezeRestartAndSendIt)
{
    Boss& g = Waiting(40);
    DisableGargoyle();
    for (int i = 0; i < 300; ++i) Tick();
    EXPECT_EQ(g.action, -1);
    EXPECT_EQ(g.timer2, 0xFFFF);
    EXPECT_EQ(Took(gargoyleSND[0]), nullptr);

    MORVASK.on = 1;
    g.timer = 2;
    EnableGargoyle();
    EXPECT_EQ(bossNum, 2);
    EXPECT_EQ(g.timer2, 40 + 150);
    EXPECT_EQ(g.timer, 4);
    MORVASK.on = 0;
    EnableGargoyle();
    EXPECT_EQ(g.timer2, 40);

    SendGargoyle();
    EXPECT_EQ(g.timer2, 0);
    Tick();
    const MixerChannel* v = Took(gargoyleSND[0]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::make_pair(v->leftVolume, v->rightVolume), HeardAt(0));
    EXPECT_EQ(g.action, gargflapFRAME_ID);
    EXPECT_EQ(g.marked, 1);

    // Nothing waits now: enabling finds none and leaves bossNum at -1.
    EnableGargoyle();
    EXPECT_EQ(bossNum, -1);
    DisableGargoyle();
    EXPECT_EQ(g.marked, 0);
    EXPECT_EQ(g.timer2, 20) << "a flying one keeps its timer";
    g.action = gargflameFRAME_ID;
    g.marked = 1;
    DisableGargoyle();
    EXPECT_EQ(g.marked, 0);
    EXPECT_EQ(g.timer2, 0xFFFF);
}

// Its claw passing the hero's centre grabs a hero in play or raising his
// shield; a hurt one is let pass, and is not grabbed later on that flight
// even once he is up again.
TEST_F(Gargoyle, ItGrabsAHeroInPlayOrShieldingButLetsAHurtOnePass)
{
    const struct {
        const char* what;
        UInt8 alive;
        SInt16 action;
        bool grabbed;
    } cases[] = {
        {"in play", 1, standFRAME_ID, true},
        {"shielding", 0, shieldholdFRAME_ID, true},
        {"hurt", 0, standFRAME_ID, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeroStandingAt(400);
        HERO.alive = c.alive;
        HERO.action = c.action;
        levelEXTRA.heroCarried = 0;
        Boss& g = Flying(300, 250, 1);
        Quiet();
        int tick = 0;
        SInt16 topBefore = 0;
        while (++tick < 20 && g.marked) {
            topBefore = g.rect.top;
            Tick();
        }
        EXPECT_EQ(g.held, c.grabbed ? 1 : 0);
        EXPECT_EQ(g.marked, 0);
        EXPECT_EQ(levelEXTRA.heroCarried, c.grabbed ? 1 : 0);
        if (c.grabbed) {
            EXPECT_EQ(g.heldSprite, &HERO);
            EXPECT_EQ(HERO.action, herohangFRAME_ID);
            EXPECT_EQ(HERO.alive, 0);
            EXPECT_EQ(g.rect.top, topBefore - 4) << "it rises as it grabs";
            EXPECT_NE(Took(gargoyleSND[0]), nullptr) << "the screech";
            // He hangs 24 px under it at its claw.
            EXPECT_EQ(CentreX(HERO.rect), CentreX(g.rect) + 12);
            EXPECT_EQ(CentreY(HERO.rect), g.rect.bottom + 24);
            continue;
        }
        EXPECT_EQ(g.heldSprite, nullptr);
        EXPECT_EQ(HERO.action, standFRAME_ID);
        HERO.alive = 1;
        for (int i = 0; i < 40; ++i) Tick();
        EXPECT_EQ(g.held, 0) << "no second chance on this flight";
        EXPECT_TRUE(g.on) << "a gargoyle carrying nobody flies on";
        EXPECT_GT(g.rect.left, 640);
    }
}

// Carrying the hero over the bottom row's pit it saw, it flies to the edge
// of the view, turns back inside it and, ten steps after turning, drops him
// into the pit; flying on, it is switched off once out of the view, taking
// nobody anywhere. Both ways.
TEST_F(Gargoyle, CarryingTheHeroItTurnsAtTheViewsEdgeAndDropsHimIntoTheSeenPit)
{
    const struct {
        SInt8 facing;
        SInt16 heroLeft, startH;
        SInt16 pitFrom, pitTo;  // columns of air on the bottom row
    } ways[] = {{1, 300, 200, 14, 19}, {-1, 324, 440, 0, 5}};
    for (const auto& way : ways) {
        SCOPED_TRACE(int(way.facing));
        Ground(0, 19);
        for (SInt16 c = way.pitFrom; c <= way.pitTo; ++c) room.Put(3, c, kGargoyleGroundRow, -1);
        HeroStandingAt(way.heroLeft);
        levelEXTRA.heroCarried = 0;
        Boss& g = Flying(way.startH, 250, way.facing);
        int turned = 0, dropped = 0;
        for (int tick = 1; tick <= 80 && g.on && !dropped; ++tick) {
            Tick();
            if (!turned && g.mode) {
                turned = tick;
                EXPECT_EQ(g.zoneFlag, 1) << "the pit was seen on the way out";
                EXPECT_EQ(g.facing, -way.facing);
                EXPECT_TRUE(way.facing == 1 ? g.rect.right == 640 : g.rect.left == 0) << "back inside the view";
                EXPECT_EQ(g.timer, 9);
            }
            if (turned && !g.held) dropped = tick;
        }
        ASSERT_NE(turned, 0);
        // Two steps a tick (8 and 6 px): the tenth step after the turn.
        EXPECT_EQ(dropped - turned, 5);
        EXPECT_EQ(HERO.action, fallFRAME_ID);
        EXPECT_EQ(g.heldSprite, nullptr);
        EXPECT_EQ(levelEXTRA.heroCarried, 1) << "his landing stays off as he falls";
        const SInt16 pitLeft = SInt16(way.pitFrom * 32), pitRight = SInt16((way.pitTo + 1) * 32);
        EXPECT_GE(CentreX(HERO.rect), pitLeft);
        EXPECT_LT(CentreX(HERO.rect), pitRight);

        for (int tick = 0; tick < 80 && g.on; ++tick) Tick();
        EXPECT_FALSE(g.on) << "gone out of the view";
        EXPECT_EQ(HERO.action, fallFRAME_ID);
        EXPECT_EQ(g.zoneFlag, 1) << "the pit stays seen";
    }
}

// The pit probe reads the view's bottom row under the claw at three columns
// (32 px behind it, at it, 24 px ahead) and four heights (4, 12, 20, 28 px
// into the cell): any floor answers 0.
TEST_F(Gargoyle, APitIsAirAtTwelvePointsAroundTheClaw)
{
    constexpr SInt16 kLowStrip = 6, kPost = 7;
    // Floor only in the cell's lowest 3 rows (29 .. 31), which no height reads.
    room.PaintMask(kLowStrip, [](int, int y) { return UInt8(y >= 29 ? 255 : 0); });
    // A post of floor 1 px wide at x 0 of its cell.
    room.PaintMask(kPost, [](int x, int) { return UInt8(x == 0 ? 255 : 0); });
    const struct {
        const char* what;
        SInt8 facing;
        SInt16 claw;
        SInt16 column, mask;  // the one cell of the bottom row not air (-1 none)
        UInt8 pit;
    } cases[] = {
        {"air all round", 1, 296, -1, -1, 1},
        {"a post 24 px ahead", 1, 296, 10, kPost, 0},
        {"a post 32 px behind", 1, 288, 8, kPost, 0},
        {"a post 33 px behind", 1, 289, 8, kPost, 1},
        {"a post under the claw", 1, 288, 9, kPost, 0},
        {"a floor below the lowest height", 1, 296, 9, kLowStrip, 1},
        {"flying left, a post 32 px behind", -1, 288, 10, kPost, 0},
        {"flying left, a post 24 px ahead", -1, 280, 8, kPost, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (SInt16 col = 0; col < 20; ++col) room.Put(3, col, kGargoyleGroundRow, -1);
        if (c.mask >= 0) room.Put(3, c.column, kGargoyleGroundRow, c.mask);
        Boss& g = Flying(SInt16(c.claw - 12 * c.facing), 100, c.facing);
        bossNum = 2;
        EXPECT_EQ(GargoyleCheckPit(), c.pit);
        EXPECT_EQ(g.zoneFlag, c.pit);
    }
}

// Past the view with the hero in a room with no fall destination he dies,
// as a fall out of its bottom kills him: no room is looked for, the death
// countdown runs and the gargoyle is gone.
TEST_F(Gargoyle, OutOfARoomWithNoFallDestinationTheCarriedHeroDies)
{
    Ground(0, 19);
    HeroStandingAt(560);
    Boss& g = Flying(480, 250, 1);
    mac::ReporterReset();
    const unsigned char* room = "Old Crypt"_p;
    std::memcpy(levelNAME, room, 10);
    for (int tick = 0; tick < 40 && g.on; ++tick) Tick();
    EXPECT_FALSE(g.on);
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_LE(HERO.health, 0);
    EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer], 30) << "the countdown to the room's restart";
    EXPECT_EQ(mac::ReporterCount(), 0) << "no room was looked for";
    EXPECT_EQ(std::memcmp(levelNAME, room, 10), 0);
}

// A fireball sets it burning: it drifts to a stop, falls onto the floor or a
// lift, rests there raised out of it with a puff, burns out and waits again
// for its initial delay.
TEST_F(Gargoyle, AFireballBurnsItDownOntoAFloorOrALiftAndBackToWaiting)
{
    const struct {
        const char* what;
        bool lift;
    } cases[] = {{"floor", false}, {"lift", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        herotest::AllOff(_LIFT);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_BOSSPOW);
        SpriteGH* lift = nullptr;
        if (c.lift) {
            lift = &_LIFT[3];
            lift->Reset();
            lift->rect = lift->realRect = Rect{200, 200, 216, 400};
            lift->solid = 1;
            lift->Activate();
        }
        Boss& g = Flying(300, 100, 1);
        bossNum = 2;
        HitBoss(kFireHit);
        ASSERT_EQ(g.action, gargflameFRAME_ID);
        int landed = 0, tick = 0;
        bool flames = false;
        while (++tick < 400 && g.action == gargflameFRAME_ID) {
            SetSpriteOldRects();
            AnimateBosses();
            if (g.action != gargflameFRAME_ID) break;
            Tick();
            for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) flames |= _BOSSPOW[i].on != 0;
            if (!landed && g.marked == 0) {
                landed = tick;
                // Out of the lift; on the floor, until its row 2 px up is clear.
                EXPECT_EQ(g.rect.bottom, c.lift ? 200 : kGargoyleGroundTop + 1);
                EXPECT_EQ(g.velV, 0);
                EXPECT_EQ(g.platform, lift);
                bool puff = false;
                for (UInt32 i = 0; i < _EXTRA.Size(); ++i)
                    puff |= _EXTRA[i].on && _EXTRA[i].action == smokepuffFRAME_ID;
                EXPECT_TRUE(puff);
            }
        }
        EXPECT_NE(landed, 0);
        EXPECT_TRUE(flames);
        EXPECT_EQ(g.velH, 0) << "drifted to a stop";
        EXPECT_EQ(g.action, -1);
        EXPECT_EQ(g.timer2, kDelay) << "its initial delay again";
        EXPECT_EQ(g.timer, 4);
        EXPECT_EQ(g.lookup, nullptr);
    }
}

// A fireball thrown before the grab may reach it after: burning, it lets the
// hero fall as over a pit instead of holding him out of play for good.
TEST_F(Gargoyle, BurningItLetsGoOfTheHero)
{
    Boss& g = Flying(380, 250, 1);
    for (int i = 0; i < 30 && !g.held; ++i) Tick();
    ASSERT_EQ(g.heldSprite, &HERO);
    bossNum = 2;
    HitBoss(kFireHit);
    Tick();
    EXPECT_EQ(g.held, 0);
    EXPECT_EQ(g.heldSprite, nullptr);
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.velV, 12);
}

// Out of a room of a custom levels file, the hero is carried to the fall
// destination of that file: of two files with a room of that name the one
// in use, not the first of the folder.
class GargoyleCarriesOut : public Gargoyle {
protected:
    struct CodeRoom {
        SInt16 id;
        const char* name;
        SInt16 columns;
    };
    void SetUp() override
    {
        Gargoyle::SetUp();
        savedBuiltIn = mainLEVEL.builtIn;
        ASSERT_TRUE(entry.Use(folder.path()));
        MakeFile("A first", {{300, "Dungeon", 4}});
        MakeFile("B in use", {{300, "Crypt", 3}, {301, "Dungeon", 5}});
    }
    void MakeFile(const char* name, const std::vector<CodeRoom>& rooms)
    {
        FileClass f;
        Str255 pname;
        CToPStr(name, pname);
        ASSERT_EQ(
            CreateFile(&f, pname, mac::FourCC("GH3E"), mac::FourCC("CUST"), 0, filetest::DirIDOf(folder.path()), 0),
            mac::noErr);
        ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
        AddLevelsOptions("key");
        for (const CodeRoom& r : rooms) ASSERT_EQ(AddCodeRoom(r.id, r.name, r.columns, 3, "key"_p), 0);
        ASSERT_EQ(CloseFile(&f), mac::noErr);
    }

    void TearDown() override
    {
        mainLEVEL.builtIn = savedBuiltIn;
        Gargoyle::TearDown();
    }

    filetest::TempFolder folder;
    SavedRoomEntry entry;
    UInt8 savedBuiltIn = 0;
};

TEST_F(GargoyleCarriesOut, ToTheFallDestinationOfTheCustomFileInUse)
{
    ASSERT_TRUE(FindCustomRoom("Crypt"_p));  // the room in use comes from "B in use"
    mainLEVEL.builtIn = 0;
    std::memcpy(levelEXTRA.fallRoom,
                "\x07"
                "Dungeon",
                8);
    HeroStandingAt(560);
    Boss& g = Flying(480, 250, 1);
    for (int tick = 0; tick < 40 && g.on; ++tick) Tick();
    EXPECT_FALSE(g.on);
    EXPECT_EQ(filetest::Text(levelNAME), "Dungeon");
    EXPECT_EQ(mainLEVEL.sizeX, 5) << "the room of the file in use";
    EXPECT_EQ(HERO.alive, 1) << "the room entry brings him back";
    EXPECT_EQ(levelEXTRA.heroCarried, 0);
}

}  // namespace
