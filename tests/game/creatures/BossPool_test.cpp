// The boss pool's logic tick: its order and dispatch by action, the
// tentacle's rise and dive, the witch's fading spell (to the Ante Room with no
// life lost), the hog's run and turns, and the fire jets' bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "game/bosses/BossPool.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "tests/game/GameScreenFixture.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/EffectRoom.h"

namespace {

std::vector<std::string> poolSteps;

void PoolRecord(const char* step)
{
    poolSteps.emplace_back(step);
}

void PoolAllOff(Array<SpriteGH>& pool)
{
    for (UInt32 i = 0; i < pool.Size(); ++i) pool[i].on = 0;
}

// How many sprites of `pool` are on showing `action`.
int OnWith(const Array<SpriteGH>& pool, SInt16 action)
{
    int n = 0;
    for (UInt32 i = 0; i < pool.Size(); ++i) n += pool[i].on && pool[i].action == action;
    return n;
}

class BossPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
            _BOSS[i].Reset();
            _BOSS[i].on = 0;
        }
        PoolAllOff(_SPEC);
        PoolAllOff(_BOSSPOW);
        SetupFrames();  // registered again over the empty frames
        for (Frame& f : tentacleFRAME) f.setFrame(0, 0, 48, 96);
        orbshineFRAME[0].setFrame(0, 0, 16, 16);
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        mainLEVEL.liveRect = Rect{-32, -32, 416, 672};
        savedSkill = heroFILE.skill;
        savedStone = stoneTABLE;
        stoneTABLE = stone;
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.rect = Rect{280, 20, 320, 40};
        savedLevel = APPL.level;
        APPL.level = &mainLEVEL;  // the sounds are placed in it
        poolSteps.clear();
        gameStepTRACE = PoolRecord;
    }
    void TearDown() override
    {
        gameStepTRACE = nullptr;
        for (UInt32 i = 0; i < _BOSS.Size(); ++i) _BOSS[i].on = 0;
        PoolAllOff(_SPEC);
        PoolAllOff(_BOSSPOW);
        heroFILE.skill = savedSkill;
        stoneTABLE = savedStone;
        APPL.level = savedLevel;
        HERO.Reset();
    }

    static Boss& Slot(UInt32 i) { return _BOSS[i]; }
    static Boss& On(UInt32 slot, SInt16 action)
    {
        Boss& b = _BOSS[slot];
        b.Reset();
        if (action > 0)
            StartAction(b, action);
        else
            b.action = action;
        b.on = 1;
        return b;
    }

    replay::FreshFrames frames;
    EffectRoom room;
    char stone[16]{};
    SInt8 savedSkill = 0;
    Ptr savedStone = nullptr;
    Level* savedLevel = nullptr;
};

// ---- Order and dispatch

TEST_F(BossPool, RunsTheVillainThenTheSlotsFromTheTopThenTheArmourAndTheProjectiles)
{
    On(0, bansheeFRAME_ID);
    On(1, dragsleepFRAME_ID);
    On(2, -1);
    MoveBosses();
    const std::vector<std::string> expected = {"MoveMorvask()",        "MoveAldous()",  "MoveGargoyle()",
                                               "MoveDragon()",         "MoveBanshee()", "MoveMorvaskArmor()",
                                               "MoveBossProjectiles()"};
    EXPECT_EQ(poolSteps, expected);
}

TEST_F(BossPool, EachActionGoesToItsMover)
{
    const struct {
        SInt16 action;
        const char* step;  // null: nothing
    } cases[] = {
        {-1, "MoveGargoyle()"},
        {gargflapFRAME_ID, "MoveGargoyle()"},
        {gargflameFRAME_ID, "MoveGargoyle()"},
        {bansheeFRAME_ID, "MoveBanshee()"},
        {skulljawFRAME_ID, "MoveSkullJaw()"},
        {dragonFRAME_ID, "MoveDragon()"},
        {dragsleepFRAME_ID, "MoveDragon()"},
        {bigbirdFRAME_ID, "MoveBigBird()"},
        {bbirddeadFRAME_ID, "MoveBigBird()"},
        {-2, "ends = MoveBigBirdOffScreen()"},
        {tentacleFRAME_ID, "MoveTentacle()"},
        {witchcastFRAME_ID, "MoveFadingSpell()"},
        {hogrunFRAME_ID, "MoveHog()"},
        {-3, "MoveFireJet()"},
        {witchstirFRAME_ID, nullptr},
        {wizcastFRAME_ID, nullptr},
        {splashFRAME_ID, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        Boss& b = On(1, c.action);
        b.timer = 100;  // the inline kinds wait
        b.frameIndex = 1;
        b.rect = Rect{288, 300, 320, 348};
        poolSteps.clear();
        MoveBosses();
        std::vector<std::string> expected = {"MoveMorvask()", "MoveAldous()"};
        if (c.step) expected.push_back(c.step);
        expected.insert(expected.end(), {"MoveMorvaskArmor()", "MoveBossProjectiles()"});
        EXPECT_EQ(poolSteps, expected);
        // A slot that is off is skipped.
        b.on = 0;
        poolSteps.clear();
        MoveBosses();
        EXPECT_EQ(poolSteps.size(), 4u);
    }
}

// ---- The tentacle

class Tentacle : public BossPool {
protected:
    // Submerged under a travel rect from 48 (risen top) to 144 (submerged
    // top), 64 to 288 across, right of the hero; frame 1 (no bubbles).
    Boss& Place()
    {
        Boss& t = On(2, tentacleFRAME_ID);
        t.auxRect = kTravel;
        t.rect = t.realRect = Rect{144, 150, 240, 198};
        t.frameIndex = 1;
        t.health = 100;
        t.alive = 1;
        t.glow = 32;
        return t;
    }
    static constexpr Rect kTravel{48, 64, 144, 288};
};

TEST_F(Tentacle, RisesDriftsTowardsTheHeroSinksAndComesUpElsewhereBySkill)
{
    const struct {
        SInt8 skill;
        bool alive;
        UInt16 wait;  // the timer after the dive
    } cases[] = {{0, true, 60}, {1, true, 45}, {2, true, 30}, {3, true, 15}, {3, false, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << int(c.skill) << (c.alive ? "" : " killed"));
        heroFILE.skill = c.skill;
        Boss& t = Place();
        t.alive = c.alive ? 1 : 0;
        PoolAllOff(_EXTRA);
        // Out of the swamp: a full-size splash with its sound, 32 px up.
        MoveBosses();
        EXPECT_EQ(OnWith(_EXTRA, splashFRAME_ID), 1);
        EXPECT_EQ(t.rect.top, 112);
        EXPECT_EQ(t.held, 1);
        EXPECT_EQ(t.timer, 15);
        // It waits 15 ticks, then rises faster each tick (up to 8 px) until it
        // has passed the risen top, which it is set on.
        for (int i = 0; i < 15; ++i) MoveBosses();
        EXPECT_EQ(t.rect.top, 112);
        int ticks = 0;
        while (t.held == 1 && ticks < 40) {
            MoveBosses();
            ++ticks;
        }
        EXPECT_EQ(ticks, 12);  // 112 - (1 + 2 + ... + 8) - 8 - 8 - 8 - 8 = 44, past 48
        EXPECT_EQ(t.rect.top, 48);
        EXPECT_EQ(t.rect.bottom, 144);
        EXPECT_EQ(t.velV, 0);
        EXPECT_EQ(t.velH, -(c.skill + 1));  // towards the hero, left of it
        // It sinks drifting left, faster each tick, until past the submerged
        // top; then it is set on it at a new column of its way.
        MoveBosses();
        EXPECT_EQ(t.rect.top, 49);
        EXPECT_EQ(t.rect.left, 150 - (c.skill + 1));
        ticks = 1;
        while (t.held == 2 && t.on && ticks < 40) {
            const UInt32 seed = mainSEED;
            MoveBosses();
            ++ticks;
            if (t.held == 2 && t.on) continue;
            const std::vector<SInt32> draws = drawtest::Draws(seed, 2);
            EXPECT_EQ(mainSEED, drawtest::After(seed, 2));  // the column and the timer
            const SInt16 h = SInt16(64 + UInt32(draws[0]) % 224);
            EXPECT_EQ(t.rect, (Rect{144, SInt16(h - 24), 240, SInt16(h + 24)}));
        }
        EXPECT_EQ(ticks, 16);  // 48 + 1 + 2 + ... + 8 + 8 x 8 = 148, past 144
        EXPECT_EQ(t.velH, 0);
        EXPECT_EQ(t.timer, c.wait);
        EXPECT_EQ(t.on, c.alive ? 1 : 0);  // a killed one ends with its dive
        EXPECT_EQ(t.held, c.alive ? 0 : 2);
    }
}

TEST_F(Tentacle, BubblesAtFrameThreeAndAtFrameZeroOutOfTheSwamp)
{
    const struct {
        UInt8 state;
        SInt8 frame;
        bool bubbles;
    } cases[] = {{0, 3, true}, {0, 0, false}, {0, 1, false}, {1, 0, true}, {2, 0, true}, {2, 3, true}, {1, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " frame " << int(c.frame));
        Boss& t = Place();
        t.held = c.state;
        t.frameIndex = c.frame;
        t.timer = 10;  // waiting: nothing but the bubbles
        PoolAllOff(_EXTRA);
        MoveBosses();
        EXPECT_EQ(OnWith(_EXTRA, splashFRAME_ID), c.bubbles ? 1 : 0);
        EXPECT_EQ(t.rect, (Rect{144, 150, 240, 198}));
        EXPECT_EQ(t.timer, 9);
    }
}

// ---- The witch's fading spell

class FadingSpell : public BossPool {
protected:
    Boss& Witch(SInt8 frame)
    {
        Boss& w = On(0, witchcastFRAME_ID);
        w.frameIndex = frame;
        return w;
    }
};

TEST_F(FadingSpell, FadesTheHeroInSparklesWhileTheWitchHoldsHerCast)
{
    SpriteGH linked;
    const struct {
        const char* name;
        SInt8 frame;
        SpriteGH* held;
        UInt16 alpha, timer2;
        UInt16 alphaAfter, timer2After;
        bool sparkle;
    } cases[] = {
        {"fades", 3, nullptr, 32, 0, 31, 0, true},
        {"the second timer first", 3, nullptr, 32, 3, 32, 2, true},
        {"no sparkle below 8", 3, nullptr, 8, 0, 7, 0, false},
        {"another frame", 2, nullptr, 32, 0, 32, 0, false},
        {"the spell sprite held", 3, &linked, 32, 0, 32, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PoolAllOff(_SPEC);
        Witch(c.frame).heldSprite = c.held;
        HERO.spriteColor.alpha = c.alpha;
        HERO.timer2 = c.timer2;
        const UInt32 seed = mainSEED;
        MoveBosses();
        EXPECT_EQ(HERO.spriteColor.alpha, c.alphaAfter);
        EXPECT_EQ(HERO.timer2, c.timer2After);
        EXPECT_EQ(HERO.on, 1);
        const SpriteGH& s = _SPEC[_SPEC.Size() - 1];
        EXPECT_EQ(s.on, c.sparkle ? 1 : 0);
        if (!c.sparkle) continue;
        // On a random point of the hero: the row drawn first.
        const std::vector<SInt32> d = drawtest::Draws(seed, 2);
        EXPECT_EQ(mainSEED, drawtest::After(seed, 2));
        const SInt16 v = SInt16(280 + UInt32(d[0]) % 40), h = SInt16(20 + UInt32(d[1]) % 20);
        EXPECT_EQ(s.rect, (Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)}));
        EXPECT_EQ(s.action, orbshineFRAME_ID);
        EXPECT_EQ(s.scale, 32768);
        EXPECT_EQ(s.kind, 1);
        EXPECT_EQ(s.glow, 0);
        EXPECT_EQ(s.spriteColor.red, 24);
        EXPECT_EQ(s.spriteColor.green, 12);
        EXPECT_EQ(s.spriteColor.blue, 32);
        EXPECT_EQ(s.spriteColor.alpha, 32);
    }
}

TEST_F(FadingSpell, AtAlphaZeroTheHeroVanishesOnTheNextTick)
{
    Witch(3);
    HERO.spriteColor.alpha = 1;
    MoveBosses();
    EXPECT_EQ(HERO.spriteColor.alpha, 0);
    EXPECT_EQ(HERO.on, 1);
    MoveBosses();
    EXPECT_EQ(HERO.actionCode, kCodeVanish);
    EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer], 30);
    EXPECT_EQ(HERO.on, 0);
    EXPECT_FALSE(_SPEC[_SPEC.Size() - 1].on);
}

// The whole way through the game's loop: the spell takes the hero out, and
// when his death countdown runs out he enters the Ante Room with his lives.
class FadingSpellGame : public GameScreenTest {};

TEST_F(FadingSpellGame, TheVanishedHeroEntersTheAnteRoomWithNoLifeLost)
{
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) _BOSS[i].on = 0;
    Boss& witch = _BOSS[0];
    witch.Reset();
    witch.action = witchcastFRAME_ID;
    witch.frameIndex = 3;
    witch.on = 1;
    HERO.on = 1;
    HERO.spriteColor.alpha = 0;
    heroFILE.info.currentLives = 3;
    levelNAME[0] = 0;
    GameLoop();
    EXPECT_EQ(HERO.actionCode, kCodeVanish);
    EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer], 30);
    EXPECT_EQ(HERO.on, 0);
    witch.frameIndex = 0;  // her cast goes on
    for (int i = 0; i < 29; ++i) GameLoop();
    EXPECT_EQ(levelNAME[0], 0);
    GameLoop();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(levelNAME) + 1, levelNAME[0]), "Ante Room ll");
    EXPECT_EQ(heroFILE.info.currentLives, 3);
    EXPECT_EQ(gameOVER, 0);
}

// ---- The hog

class Hog : public BossPool {
protected:
    // On the floor (its top at 320), centred on `centre`.
    Boss& Place(SInt16 centre, SInt8 facing)
    {
        Boss& hog = On(2, hogrunFRAME_ID);
        hog.rect = Rect{288, SInt16(centre - 24), 320, SInt16(centre + 24)};
        hog.facing = facing;
        hog.CalcFlipH();
        hog.velH = 8;
        hog.alive = 1;
        return hog;
    }
    static SInt16 Centre(const Boss& b) { return SInt16(b.rect.left + (b.rect.right - b.rect.left) / 2); }
};

// It runs at 8 px a tick, turns where the wall of the column stands 24 px
// ahead, backing off to the last pixel clear of it, and again at the pool's
// edge (no floor 24 px ahead).
TEST_F(Hog, RunsAndTurnsAtAWallAndAtAnEdge)
{
    Boss& hog = Place(300, 1);
    std::vector<std::pair<SInt16, SInt8>> turns;
    for (int i = 0; i < 80 && turns.size() < 2; ++i) {
        const SInt8 facing = hog.facing;
        MoveBosses();
        if (hog.facing != facing) turns.emplace_back(Centre(hog), hog.facing);
        EXPECT_EQ(hog.frameIndex, (i + 1) % 8);
    }
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0], std::make_pair(SInt16(EffectRoom::kColumnLeft - 1 - 24), SInt8(-1)));
    EXPECT_EQ(turns[1], std::make_pair(SInt16(EffectRoom::kPoolRight + 24), SInt8(1)));
    EXPECT_EQ(hog.flipH, 0);
    EXPECT_EQ(hog.on, 1);
}

TEST_F(Hog, SquealsAtFrameZeroOnlyInView)
{
    TestVoices sounds({&warthogSND[0]});
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "in view" : "out of view");
        mainLEVEL.viewRect = inView ? mainLEVEL.bounds : Rect{0, 0, 100, 100};
        Boss& hog = Place(300, 1);
        std::vector<int> squeals;
        for (int i = 0; i < 16; ++i) {
            sounds.Hush();
            MoveBosses();
            if (sounds.Playing(warthogSND[0])) squeals.push_back(i);
        }
        EXPECT_EQ(squeals, (inView ? std::vector<int>{0, 8} : std::vector<int>{}));
        hog.on = 0;
    }
}

// Out of the outer action rect it goes; a living hog with a marker of the
// room leaves its marker to bring it back.
TEST_F(Hog, OutOfTheOuterActionRectItGoesAndLeavesItsMarker)
{
    const struct {
        const char* name;
        UInt8 alive;
        SInt32 cell;
        UInt16 piece;  // in layer 8 afterwards
    } cases[] = {
        {"marked", 1, 25, 1033},
        {"no marker", 1, -1, 0},
        {"a cell past the room", 1, 20 * 12, 0},
        {"dead", 0, 25, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mainLEVEL.SetPiece(8, 25, 0);
        Boss& hog = Place(300, 1);
        hog.alive = c.alive;
        hog.markerCell = c.cell;
        hog.markerPiece = 1033;
        mainLEVEL.liveRect = Rect{0, 0, 384, 200};
        MoveBosses();
        EXPECT_EQ(hog.on, 0);
        EXPECT_EQ(mainLEVEL.GetPiece(8, 25), c.piece);
    }
}

// A hog with no floor anywhere (in mid-air) backs off for as long as a walk
// may go, then turns as if it had found its way clear.
TEST_F(Hog, InMidAirItsBackOffEnds)
{
    Boss& hog = On(2, hogrunFRAME_ID);
    hog.rect = Rect{64, 300, 96, 348};
    hog.facing = 1;
    hog.velH = 8;
    hog.alive = 1;
    mainLEVEL.liveRect = Rect{-10000, -10000, 10000, 10000};
    MoveBosses();
    EXPECT_EQ(hog.facing, -1);
    EXPECT_EQ(hog.flipH, 1);
    EXPECT_LT(hog.rect.left, 300);
}

TEST_F(Hog, TurnedToStoneItOnlyFalls)
{
    TestVoices sounds({&warthogSND[0]});
    Boss& hog = Place(300, 1);
    hog.lookup = stoneTABLE;
    hog.rect = Rect{200, 276, 232, 324};
    MoveBosses();
    EXPECT_EQ(hog.frameIndex, 0);
    EXPECT_FALSE(sounds.Playing(warthogSND[0]));
    EXPECT_GT(hog.rect.top, 200);  // falling
}

// ---- The fire jets

TEST_F(BossPool, FireJetsBurstSixTicksEachPeriodBySkillAndOnlyUpwardOnesHiss)
{
    const struct {
        SInt8 skill;
        UInt16 period;
    } skills[] = {{0, 22}, {1, 18}, {2, 15}, {3, 11}};
    TestVoices sounds({&firejetSND});
    for (const auto& s : skills)
        for (const UInt16 stamp : {UInt16(9795), UInt16(9796)}) {
            const bool up = stamp == 9795;
            SCOPED_TRACE(testing::Message() << "skill " << int(s.skill) << (up ? " up" : " down"));
            heroFILE.skill = s.skill;
            const SInt32 cell = 5 * 20 + 6;
            ActivateFireJet(mainLEVEL.GetPieceRect(cell), cell, stamp);
            Boss& jet = _BOSS[UInt32(bossNum)];
            ASSERT_EQ(jet.period, s.period);
            std::vector<int> burning, hissing;
            for (int tick = 1; tick <= 2 * s.period; ++tick) {
                PoolAllOff(_BOSSPOW);
                sounds.Hush();
                MoveBosses();
                const int flames = OnWith(_BOSSPOW, dragfireFRAME_ID);
                if (flames) {
                    EXPECT_EQ(flames, 4);
                    burning.push_back(tick);
                }
                if (sounds.Playing(firejetSND)) hissing.push_back(tick);
            }
            std::vector<int> expected;
            for (int burst : {1, 2})
                for (int t = burst * s.period - 5; t <= burst * s.period; ++t) expected.push_back(t);
            EXPECT_EQ(burning, expected);
            EXPECT_EQ(hissing, (up ? std::vector<int>{s.period - 5, 2 * s.period - 5} : std::vector<int>{}));
            EXPECT_EQ(jet.on, 1);
            jet.on = 0;
        }
}

}  // namespace
