// The villain on his throne: placement, drawing, the health bar, his health
// and his defeat on both roads.
#include "tests/game/bosses/ThroneRoom.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/TextUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/HitEnemies.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/HeroFile.h"
#include "tests/game/bosses/VillainAudio.h"
#include "tests/game/render/RenderPixMaps.h"

namespace throne {
namespace {

using Villain = ThroneRoom;

TEST_F(Villain, TheRoomIsTheThroneRoomWithWallsAndAFloor)
{
    EXPECT_TRUE(IsLevel("Morvask's Throne Room"_p));
    EXPECT_EQ(WallPixel(mainLEVEL, 10, 100), 255);
    EXPECT_EQ(WallPixel(mainLEVEL, 320, kFloorTop), 200);
}

// The villain's sounds by skill and his music by room: the ending's music
// plays once. Disposing releases them all, and nothing while they are not
// loaded (the throne topple of "Morvask 3" then stays).
TEST_F(Villain, LoadingTakesTheSkillsLoopAndTheRoomsMusic)
{
    const SInt8 savedSkill = heroFILE.skill;
    const struct {
        const char* room;
        SInt8 skill;
        const char* music;
        const char* loop;
    } cases[] = {
        {"Morvask's Throne Room", 2, "Morvask.ogg", "Morvask/MV Wins.aiff"},
        {"The End", 3, "Armor Chase.ogg", "Morvask/MV Armor.aiff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        VillainAudio audio;
        CToPStr(c.room, levelNAME);
        heroFILE.skill = c.skill;
        mvLoaded = 0;
        LoadMorvask();
        EXPECT_EQ(mvLoaded, 1);
        EXPECT_EQ(VillainAudio::Loaded(mvarmorSND), c.loop);
        EXPECT_EQ(VillainAudio::Loaded(morvaskSND[5]), "Morvask/MV Throw.aiff");
        EXPECT_EQ(VillainAudio::Loaded(morvaskSND[6]), "Morvask/Mug Bounce.aiff");
        EXPECT_EQ(VillainAudio::Loaded(mvfootstepSND[1]), "Morvask/MV Footstep B.aiff");
        EXPECT_EQ(VillainAudio::Loaded(mvexplodeSND), "Morvask/MV Explode.aiff");
        EXPECT_EQ(VillainAudio::Loaded(morvaskSND[0]), "") << "the topple is the throne's";
        EXPECT_EQ(VillainAudio::Track(mainMUSIC), c.music);
        EXPECT_EQ(mainMUSIC.loop, 1);
        EXPECT_EQ(VillainAudio::Track(altMUSIC), "The End.ogg");
        EXPECT_EQ(altMUSIC.loop, 0);

        LoadMVThrone();
        DisposeMorvask();
        EXPECT_EQ(mvLoaded, 0);
        for (const SndCommand2* s : {&morvaskSND[0], &morvaskSND[5], &morvaskSND[6], &mvfootstepSND[0],
                                     &mvfootstepSND[1], &mvexplodeSND, &mvarmorSND})
            EXPECT_EQ(s->sampleHandle, nullptr);
        LoadMVThrone();
        DisposeMorvask();
        EXPECT_EQ(VillainAudio::Loaded(morvaskSND[0]), "Morvask/Throne Topple.aiff") << "nothing was loaded";
        DisposeMVThrone();
        EXPECT_EQ(morvaskSND[0].sampleHandle, nullptr);
    }
    heroFILE.skill = savedSkill;
}

// The throne cell (column 9, row 12) is 288..320 x 384..416.
constexpr Rect kThroneRect{384, 288, 416, 320};

// Seated 18 px right of his cell, 48 x 64 standing on its bottom, head and
// fingers on and aligned on him, the throne's top centred on the cell's
// right edge 46 px above its middle. The input locks only before the opening story; a full lift
// pool costs the throne its top and nothing else.
TEST_F(Villain, PlacementSeatsHimWithHeadFingersAndTheThroneTop)
{
    const struct {
        UInt8 storyStarted, liftsFull;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "story " << int(c.storyStarted) << ", lifts full " << int(c.liftsFull));
        PoolsOff();
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) {
            _LIFT[i].Reset();
            _LIFT[i].on = c.liftsFull;
        }
        inputsLOCK = 0;
        mvStartStory = c.storyStarted;
        batDelay = 9;

        PlaceMorvask(kThroneCell);

        const SpriteGH& mv = MORVASK;
        EXPECT_TRUE(mv.on && mv.alive);
        EXPECT_EQ(mv.action, mvsitFRAME_ID);
        EXPECT_EQ(mv.health, 100);
        EXPECT_EQ(mv.cell, kThroneCell);
        EXPECT_EQ(mv.marked, 0) << "not fighting";
        const SInt16 centre = (kThroneRect.left + kThroneRect.right) / 2 + 18;
        EXPECT_EQ(mv.rect, (Rect{kFloorTop - kVillainH, SInt16(centre - 24), kFloorTop, SInt16(centre + 24)}));
        EXPECT_EQ(mv.realRect, GetHotRect(&MORVASK, 0)) << "his hot rect 0";
        EXPECT_TRUE(mv.parts[0].on);
        EXPECT_EQ(mv.parts[0].action, mvheadFRAME_ID);
        EXPECT_EQ(mv.parts[0].stepCount, 45);
        EXPECT_TRUE(mv.parts[1].on);
        EXPECT_EQ(mv.parts[1].action, mvfingersFRAME_ID);
        EXPECT_EQ(mv.parts[1].stepCount, 15);
        // Both parts show the whole seated figure: each aligned on him, so
        // that it is drawn once.
        EXPECT_EQ(mv.parts[0].rect, mv.parts[1].rect);
        EXPECT_EQ(batDelay, 0);
        EXPECT_EQ(inputsLOCK, c.storyStarted ? 0 : 1);

        int tops = 0;
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) tops += _LIFT[i].on && _LIFT[i].action == mvthroneTopFRAME_ID;
        EXPECT_EQ(tops, c.liftsFull ? 0 : 1);
        if (!c.liftsFull) {
            const SpriteGH& top = _LIFT[15];
            EXPECT_EQ(top.rect, (Rect{346, 312, 362, 328}));
            EXPECT_EQ(top.pixMap, morvaskPMAP);
        }
    }
}

// Drawing on real pixmaps: the sheet's villain cell is two colours (left and
// right half) so that a flip shows.
class VillainDraw : public ThroneRoom {
protected:
    static constexpr UInt16 kGround = rendertest::Rgb15(2, 2, 2);
    static constexpr UInt16 kLeft = rendertest::Rgb15(20, 10, 6), kRight = rendertest::Rgb15(6, 10, 20);
    static constexpr UInt16 kSheet = rendertest::Rgb15(12, 24, 12);

    void SetUp() override
    {
        ThroneRoom::SetUp();
        pixmaps.Make(&buildPMAP, Rect{0, 0, 480, 640}, kGround);
        pixmaps.Make(&morvaskPMAP, Rect{0, 0, 480, 640}, kSheet);
        rendertest::Fill(morvaskPMAP, Rect{0, 0, kVillainH, kVillainW / 2}, kLeft);
        rendertest::Fill(morvaskPMAP, Rect{0, kVillainW / 2, kVillainH, kVillainW}, kRight);
        savedView = viewRECT;
        viewRECT = Rect{0, 0, 440, 640};
        shadowMode = 0;
    }
    void TearDown() override
    {
        viewRECT = savedView;
        ThroneRoom::TearDown();
    }
    void Clear() { rendertest::Fill(buildPMAP, kGround); }
    static void Refresh()
    {
        MORVASK.SetDrawRect();
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].SetDrawRect();
        for (UInt32 i = 0; i < _MUG.Size(); ++i) _MUG[i].SetDrawRect();
    }
    static UInt16 At(SInt16 h, SInt16 v) { return rendertest::PixelAt(buildPMAP, h, v); }
    // The pixels just inside his left and right edges, half way down.
    static std::pair<UInt16, UInt16> Sides()
    {
        const Rect& r = MORVASK.rect;
        const SInt16 v = SInt16(r.top + 40);  // below the head and fingers
        return {At(SInt16(r.left + 1), v), At(SInt16(r.right - 2), v)};
    }

    rendertest::SwappedPixMaps pixmaps;
    Rect savedView{};
};

// Seated he is drawn only by the sitting pass, his parts and the throne top
// with him, never tinted; from his jump on only by the back or front pass
// his front flag picks, with his colour.
TEST_F(VillainDraw, EachPassDrawsHimOnlyInItsStateAndTheFightTintsHim)
{
    PlaceMorvask(kThroneCell);
    MORVASK.spriteColor.red = 0;  // his red taken out when it counts
    MORVASK.facing = -1;
    MORVASK.CalcFlipH();
    Refresh();
    const std::pair<UInt16, UInt16> flipped{kRight, kLeft}, ground{kGround, kGround};
    const UInt16 tintedRight = rendertest::Rgb15(0, 10, 20), tintedLeft = rendertest::Rgb15(0, 10, 6);
    const std::pair<UInt16, UInt16> tinted{tintedRight, tintedLeft};

    const struct {
        UInt8 fighting, front;
        void (*draw)();
        std::pair<UInt16, UInt16> seen;
    } cases[] = {
        {0, 0, DrawMorvask_Sitting, flipped}, {0, 0, DrawMorvask_Back, ground}, {0, 1, DrawMorvask, ground},
        {1, 0, DrawMorvask_Sitting, ground},  {1, 0, DrawMorvask_Back, tinted}, {1, 0, DrawMorvask, ground},
        {1, 1, DrawMorvask_Back, ground},     {1, 1, DrawMorvask, tinted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fighting " << int(c.fighting) << ", front " << int(c.front));
        Clear();
        MORVASK.marked = c.fighting;
        MORVASK.frontFlag = c.front;
        c.draw();
        EXPECT_EQ(Sides(), c.seen);
    }

    // Sitting: his head and fingers over him (their 16 x 16 frames lie in
    // the sheet's left colour, where his own flipped picture is the right
    // one).
    MORVASK.marked = 0;
    Clear();
    DrawMorvask_Sitting();
    for (const SpritePart& part : {MORVASK.parts[0], MORVASK.parts[1]}) {
        const Rect& r = part.drawRect;
        EXPECT_EQ(At(SInt16(r.left + 1), SInt16(r.top + 1)), kLeft);
    }
    // Switched off, only the throne top is left.
    MORVASK.on = 0;
    Clear();
    DrawMorvask_Sitting();
    EXPECT_EQ(Sides(), ground);
    EXPECT_EQ(At(320, 354), kLeft) << "the throne top's middle";
}

TEST_F(VillainDraw, EveryThroneTopAndEveryMugIsDrawn)
{
    PlaceMorvask(kThroneCell);
    PlaceMorvask(kThroneCell - 6);  // a second throne six columns left
    MORVASK.on = 0;
    for (SInt32 slot : {3, 0}) {
        SpriteGH& mug = _MUG[UInt32(slot)];
        mug.Reset();
        StartAction(mug, mugFRAME_ID);
        mug.rect = Rect{100, SInt16(100 + 40 * slot), 116, SInt16(116 + 40 * slot)};
        mug.Activate();
    }
    Refresh();
    Clear();
    DrawMorvask_Sitting();
    DrawMugs();
    EXPECT_EQ(At(320, 354), kLeft);
    EXPECT_EQ(At(320 - 6 * 32, 354), kLeft);
    EXPECT_EQ(At(108, 108), kLeft);
    EXPECT_EQ(At(228, 108), kLeft);
    EXPECT_EQ(At(150, 108), kGround) << "no mug in slot 1";
}

// The health bar: a black rounded box (the hero's bar's size at (22, 8),
// inset 3, 20 px left for the face), the fill inset 5 as long as his
// health, a border of entry 9, or of entry 10 for 3 of every 7 blink ticks
// while he is at 0.
class HealthBar : public VillainDraw {
protected:
    void SetUp() override
    {
        VillainDraw::SetUp();
        savedHealthRect = statusBAR.healthRect;
        statusBAR.healthRect = kStatusHealthBox;  // 96 x 16
        savedClut = mainCLUT;
        mainCLUT = mac::GetCTable(8);
        ASSERT_NE(mainCLUT, nullptr);
        fill = Colour(3);
        border = Colour(9);
        blink = Colour(10);
        ASSERT_TRUE(fill != border && border != blink && fill != blink && fill != kBlack);
    }
    void TearDown() override
    {
        mac::DisposeCTable(mainCLUT);
        mainCLUT = savedClut;
        statusBAR.healthRect = savedHealthRect;
        mvhealthBlink = 0;
        VillainDraw::TearDown();
    }
    static UInt16 Colour(int entry) { return rendertest::Pixel15((*mainCLUT)->ctTable[entry].rgb); }

    static constexpr UInt16 kBlack = 0;
    // The border box: left 22 + 3 + 20, top 11, right 22 + 96 - 3, bottom 21;
    // the fill from x 47 on rows 13..18, at most 66 px.
    static constexpr SInt16 kBorderLeft = 45, kBorderRight = 115, kRow = 16, kFillLeft = 47;
    Rect savedHealthRect{};
    mac::CTabHandle savedClut = nullptr;
    UInt16 fill = 0, border = 0, blink = 0;
};

TEST_F(HealthBar, TheFillFollowsHisHealthAndTheEmptyBorderBlinks)
{
    PlaceMorvask(kThroneCell);
    const struct {
        SInt8 health;
        UInt8 blinkTick;
        SInt16 fillEnd;  // first x past the fill
        bool blinking;
    } cases[] = {
        {100, 0, 113, false}, {37, 1, 71, false}, {0, 0, 47, true},  {0, 1, 47, true},  {0, 2, 47, true},
        {0, 3, 47, false},    {0, 4, 47, false},  {0, 5, 47, false}, {0, 6, 47, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << int(c.health) << ", blink " << int(c.blinkTick));
        Clear();
        MORVASK.health = c.health;
        mvhealthBlink = c.blinkTick;
        DrawMVHealth();
        rendertest::SavePicture(buildPMAP, Rect{0, 0, 32, 140},
                                "villain-health-" + std::to_string(c.health) + "-" + std::to_string(c.blinkTick));
        const UInt16 edge = c.blinking ? blink : border;
        EXPECT_EQ(At(kBorderLeft, kRow), edge);
        EXPECT_EQ(At(kBorderRight - 1, kRow), edge);
        EXPECT_EQ(At(80, 11), edge) << "the top edge";
        EXPECT_EQ(At(kBorderLeft + 1, kRow), kBlack) << "the box inside the border";
        if (c.fillEnd > kFillLeft) {
            EXPECT_EQ(At(kFillLeft, kRow), fill);
            EXPECT_EQ(At(SInt16(c.fillEnd - 1), 13), fill);
            EXPECT_EQ(At(SInt16(c.fillEnd - 1), 18), fill);
        }
        EXPECT_EQ(At(c.fillEnd, kRow), kBlack);
        EXPECT_EQ(At(kBorderLeft - 1, kRow), kGround) << "the face's room is left alone";
        EXPECT_EQ(At(kBorderLeft, 11), kGround) << "a rounded corner";
    }
}

// The defeat's common ground: the profile may be saved (no file written),
// skill and profile flags put back.
class Defeat : public ThroneRoom {
protected:
    void SetUp() override
    {
        ThroneRoom::SetUp();
        savedSkill = heroFILE.skill;
        saved = {heroFILE.noSave, heroFILE.gotSword, heroFILE.villainDefeated};
        savedInfo = heroFILE.info;
        heroFILE.noSave = 1;
        heroFILE.gotSword = heroFILE.villainDefeated = 0;
        pixmaps.Make(&buildPMAP, Rect{0, 0, 480, 640}, kBar);
        pixmaps.Make(&savePMAP, Rect{0, 0, 480, 640}, kOld);
        savedBar = statusBAR;  // the score's glow is lit by the defeat
        savedSave = gameSAVE;
        statusBAR.barRect = Rect{440, 0, 480, 640};
        PlaceMorvask(kThroneCell);
        inputsLOCK = 0;
    }
    void TearDown() override
    {
        heroFILE.skill = savedSkill;
        heroFILE.noSave = saved[0];
        heroFILE.gotSword = saved[1];
        heroFILE.villainDefeated = saved[2];
        heroFILE.info = savedInfo;
        heroFILE.heroData.DeleteChildren();
        statusBAR = savedBar;
        gameSAVE = savedSave;
        mainMUSIC.SetVolume(256);  // the defeat fades it
        armorBounds = Rect{};
        armorChase = 0;
        ThroneRoom::TearDown();
    }
    static int Count(SInt16 action)
    {
        int n = 0;
        for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) n += _BOSSPOW[i].on && _BOSSPOW[i].action == action;
        return n;
    }

    static constexpr UInt16 kBar = rendertest::Rgb15(9, 18, 27), kOld = rendertest::Rgb15(1, 1, 1);
    SInt8 savedSkill = 0;
    std::array<UInt8, 3> saved{};
    HeroInfo savedInfo{};
    StatusBar savedBar{};
    UInt8 savedSave = 0;
    rendertest::SwappedPixMaps pixmaps;
};

// The sword takes 11, 9, 7 or 5 by skill; a fireball's blow never defeats
// him, not even at 0, while the sword's blow that leaves him at 0 does, once.
TEST_F(Defeat, TheSwordBringsHimDownByItsSkillDamageAndFireballsNever)
{
    const struct {
        SInt8 skill, health;
        SInt8 left;
        bool defeated;
    } cases[] = {
        {0, 100, 89, false}, {1, 100, 91, false}, {2, 100, 93, false}, {3, 100, 95, false}, {0, 12, 1, false},
        {0, 11, 0, true},    {3, 6, 1, false},    {3, 5, 0, true},     {1, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << int(c.skill) << ", health " << int(c.health));
        heroFILE.skill = c.skill;
        heroFILE.villainDefeated = 0;
        PoolsOff();
        PlaceMorvask(kThroneCell);
        MORVASK.marked = 1;
        MORVASK.health = c.health;
        _WEAP[0].Reset();
        StartAction(_WEAP[0], swordFRAME_ID);
        HERO.LinkWeapon(&_WEAP[0]);
        HitMorvask_Weapon();
        HERO.UnlinkWeapon();
        _WEAP[0].Reset();
        EXPECT_EQ(MORVASK.health, c.left);
        EXPECT_EQ(heroFILE.villainDefeated, c.defeated ? 1 : 0);
        EXPECT_EQ(Count(mvglowFRAME_ID) + Count(mvexplodeFRAME_ID), c.defeated ? 1 : 0) << "one defeat";
    }

    heroFILE.skill = 0;
    heroFILE.villainDefeated = 0;
    PoolsOff();
    PlaceMorvask(kThroneCell);
    MORVASK.health = 4;
    for (int i = 0; i < 3; ++i) MV_Health(SInt8(-fireballDAMAGE[0]), 1);
    EXPECT_EQ(MORVASK.health, 0);
    EXPECT_EQ(heroFILE.villainDefeated, 0) << "fireballs stop at 0";
    EXPECT_EQ(Count(mvglowFRAME_ID), 0);
    MV_Health(-11, 5);
    EXPECT_EQ(heroFILE.villainDefeated, 1);
    EXPECT_EQ(Count(mvglowFRAME_ID), 1);
}

// Below the top skill he stays, laughing in a glow on his align point 3
// (drawn from the prince's sheet at full scale); at every skill the profile
// is saved with the sword and the defeat, the status bar kept, a white
// flash, the input locked and the hero drifting.
TEST_F(Defeat, BelowTheTopSkillHeStaysInAGlowAndTheGameIsLocked)
{
    heroFILE.skill = 0;
    HERO.conditionFlags[kCondConveyorPush] = 0;
    MV_Health(-100, 5);

    EXPECT_EQ(heroFILE.gotSword, 1);
    EXPECT_EQ(heroFILE.villainDefeated, 1);
    EXPECT_EQ(whiteFade, 32);
    EXPECT_EQ(inputsLOCK, 1);
    EXPECT_EQ(HERO.conditionFlags[kCondConveyorPush], 1);
    EXPECT_EQ(rendertest::PixelAt(savePMAP, 320, 460), kBar) << "the status bar kept";
    EXPECT_EQ(rendertest::PixelAt(savePMAP, 320, 400), kOld) << "only the status bar";
    EXPECT_TRUE(MORVASK.on);
    EXPECT_EQ(morvaskDEFEAT, 0);
    EXPECT_FALSE(ALDOUS.on);
    ASSERT_EQ(Count(mvglowFRAME_ID), 1);
    const SpriteGH& glow = _BOSSPOW[99];
    EXPECT_EQ(glow.action, mvglowFRAME_ID);
    EXPECT_EQ(glow.pixMap, aldousPMAP);
    EXPECT_EQ(glow.scale, 65536);
    EXPECT_EQ(Count(mvarmorFRAME_ID), 0);
}

// On the top skill the villain vanishes: the prince stands dizzy in his
// place, the hero on his floor, twelve armour pieces burst from the
// villain's middle toward random points (two draws each, in order), an
// explosion over the prince, morvaskDEFEAT set.
TEST_F(Defeat, OnTheTopSkillThePrinceIsFreedAndTheArmourBursts)
{
    heroFILE.skill = 3;
    HERO.rect = Rect{200, 40, 248, 72};  // off the floor, to be brought down
    const Rect villain = MORVASK.rect, real = MORVASK.realRect;
    const SInt16 h = SInt16((real.left + real.right) / 2), v = SInt16((real.top + real.bottom) / 2);
    mainSEED = 1234;
    std::vector<UInt32> draws;
    for (int i = 0; i < 24; ++i) draws.push_back(UInt32(SubRandom()));
    const UInt32 after = mainSEED;
    mainSEED = 1234;

    MORVASK.health = 5;
    MV_Health(-5, 5);

    EXPECT_EQ(mainSEED, after) << "24 draws";
    EXPECT_FALSE(MORVASK.on);
    EXPECT_EQ(morvaskDEFEAT, 1);
    EXPECT_EQ(heroFILE.villainDefeated, 1);
    EXPECT_TRUE(ALDOUS.on);
    EXPECT_EQ(ALDOUS.action, dizzyFRAME_ID);
    EXPECT_EQ(ALDOUS.conditionFlags[kCondDizzyStars], 1);
    EXPECT_EQ(ALDOUS.rect.bottom, villain.bottom);
    EXPECT_EQ(HERO.rect.bottom, villain.bottom);
    EXPECT_EQ(armorBounds, (Rect{256, 64, 320, 576}));
    EXPECT_EQ(Count(mvexplodeFRAME_ID), 1);
    ASSERT_EQ(Count(mvarmorFRAME_ID), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const SpriteGH& p = _BOSSPOW[UInt32(99 - i)];
        EXPECT_EQ(p.action, mvarmorFRAME_ID);
        EXPECT_EQ(p.frameIndex, i);
        EXPECT_EQ(p.rect, (Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)}));
        EXPECT_EQ(p.anchorH, SInt32(draws[2 * i] % 640));
        EXPECT_EQ(p.anchorV, SInt32(draws[2 * i + 1] % 480));
        EXPECT_FLOAT_EQ(p.floatFactor, 0.25f);
        EXPECT_EQ(p.pixMap, morvaskPMAP);
    }
}

// A full _BOSSPOW loses the pieces and the explosion; the defeat goes on.
TEST_F(Defeat, AFullProjectilePoolLosesTheSpritesNotTheDefeat)
{
    heroFILE.skill = 3;
    for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) {
        _BOSSPOW[i].Reset();
        _BOSSPOW[i].on = 1;
    }
    MORVASK.health = 5;
    MV_Health(-5, 5);
    EXPECT_EQ(Count(mvarmorFRAME_ID) + Count(mvexplodeFRAME_ID), 0);
    EXPECT_EQ(morvaskDEFEAT, 1);
    EXPECT_TRUE(ALDOUS.on);
    EXPECT_EQ(inputsLOCK, 1);
}

}  // namespace
}  // namespace throne
