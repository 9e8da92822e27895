// The wall eyes: a burning eye's aim and fire, the fire slots the eyes may
// take, the boss eye's fans from its marker, its fall and blast, the hero
// touching eyes, fireballs, acid and puddles, and the eyes shut while the
// hero lifts an item.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Keys.h"
#include "game/creatures/Eyes.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/HitHandlers.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Activators.h"
#include "platform/Events.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/MoverRoom.h"
#include "tests/game/creatures/SparkBursts.h"

namespace {

using namespace movertest;

constexpr SInt16 kFoliage = 5;  // a mask tile of the tree class
constexpr UInt16 kBossEyeStamp = 1294;
constexpr UInt8 kFire = 0, kSlime = 1, kBoss = 2, kMedusa = 3;
// Where the watching eyes sit: centre (308, 158).
constexpr Rect kEyeAt{150, 300, 166, 316};
// Where the hero stands for the touches: on the floor of row 10.
constexpr Rect kHeroAt{304, 200, 320, 216};

// Stand-ins for the colour tables: only which one a sprite carries counts.
char tableBytes[7];

class EyesTest : public MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        room->FillMask(kFoliage, kTreeClass);
        savedTables = {slimeTABLE[0], slimeTABLE[1], bossEyeTABLE[0], bossEyeTABLE[1],
                       stoneTABLE,    medusaTABLE,   laserTABLE};
        slimeTABLE[0] = &tableBytes[0];
        slimeTABLE[1] = &tableBytes[1];
        bossEyeTABLE[0] = &tableBytes[2];
        bossEyeTABLE[1] = &tableBytes[3];
        stoneTABLE = &tableBytes[4];
        medusaTABLE = &tableBytes[5];
        laserTABLE = &tableBytes[6];
        for (int i = 0; i < 360; ++i) {
            cosTable[size_t(i)] = SInt32(std::lround(std::cos(i * M_PI / 180.0) * 256.0));
            sinTable[size_t(i)] = SInt32(std::lround(std::sin(i * M_PI / 180.0) * 256.0));
        }
        savedTrig = {cos360, sin360};
        cos360 = cosTable.data();
        sin360 = sinTable.data();
        savedArmour = {heroFILE.armor[0], heroFILE.armor[1], heroFILE.armor[2], heroFILE.armor[3]};
        Clear();
        sounds = std::make_unique<TestVoices>(std::vector<SndCommand2*>{&fballSND, &dripSND, &acidSND, &snakeSND,
                                                                        &owSND, &bombSND, &hiteyeSND, &yellSND});
    }
    void TearDown() override
    {
        sounds.reset();
        Clear();
        for (int i = 0; i < 4; ++i) heroFILE.armor[i] = savedArmour[size_t(i)];
        cos360 = savedTrig[0];
        sin360 = savedTrig[1];
        slimeTABLE[0] = savedTables[0];
        slimeTABLE[1] = savedTables[1];
        bossEyeTABLE[0] = savedTables[2];
        bossEyeTABLE[1] = savedTables[3];
        stoneTABLE = savedTables[4];
        medusaTABLE = savedTables[5];
        laserTABLE = savedTables[6];
        MoverRoom::TearDown();
    }

    // Every slot of the pool reset (its type kept), so no link is left over.
    template <typename T>
    static void ResetAll(Array<T>& pool)
    {
        for (UInt32 i = 0; i < pool.Size(); ++i) pool[i].Reset();
    }
    // Nothing in the eyes', fire and bomb pools nor anything else the hero's
    // hit test looks at; no armour, no glow.
    static void Clear()
    {
        ResetAll(_EYE);
        ResetAll(_FIRE);
        ResetAll(_BOMB);
        for (auto* pool : {&_PEST, &_MUG, &_BOSSPOW, &_STALAC, &_CROW, &_GUARD, &_ARROW, &_BOULD, &_ENEMY, &_BROOM,
                           &_MUTANT, &_LASER, &_TRAP, &_CLOUD, &_EXPL})
            herotest::AllOff(*pool);
        herotest::AllOff(_WEAP);
        herotest::AllOff(_HENCH);
        herotest::AllOff(_BOSS);
        BARRIER.on = MORVASK.on = 0;
        swingBLADE.active = 0;
        for (SpriteGH& glow : statARMOR) glow.on = 0;
        for (UInt8& piece : heroFILE.armor) piece = 0;
        heroFILE.info.exitToLevel = 0;
        sparktest::AllOff();
    }

    // An open, watching eye of the kind in the slot, standing at `at`.
    static SpriteGH& Eye(UInt32 slot, UInt8 kind, const Rect& at = kEyeAt)
    {
        SpriteGH& eye = _EYE[slot];
        eye.Reset();
        StartAction(eye, kind == kMedusa ? medusaFRAME_ID : burneyeFRAME_ID);
        eye.kind = kind;
        eye.rect = eye.oldRect = eye.homeRect = at;
        eye.Activate();
        eye.alive = 1;
        eye.facing = 1;
        eye.targetRow = eye.gazeRow = 1;
        return eye;
    }
    // The hero standing with his feet at `at`'s bottom, whole and in play.
    static void StandHero(const Rect& at)
    {
        HERO.Reset();
        for (UInt8& c : HERO.conditionFlags) c = 0;
        herotest::StandHeroAt(at);
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.realRect = HERO.rect;
        HERO.groundV = HERO.rect.bottom;
        HERO.lookup = nullptr;
    }
    // The hero's feet where the eye's aim takes them: centre x, ground line.
    static void HeroAt(SInt16 x, SInt16 ground)
    {
        StandHero(Rect{SInt16(ground - 16), SInt16(x - 8), ground, SInt16(x + 8)});
    }
    // One logic tick of the eyes, each starting from where it stands now.
    static void Tick()
    {
        SetSpriteOldRects();
        MoveEyes();
    }
    // The angles of the fireballs in the fire pool, sorted; the pool is
    // emptied.
    static std::vector<SInt32> TakeFireballs()
    {
        std::vector<SInt32> angles;
        for (UInt32 i = 0; i < _FIRE.Size(); ++i) {
            if (_FIRE[i].on && _FIRE[i].action == fireballFRAME_ID) angles.push_back(_FIRE[i].angle);
            _FIRE[i].on = 0;
        }
        std::sort(angles.begin(), angles.end());
        return angles;
    }
    // A fire-pool projectile in slot 0 over the hero's feet, its bottom at
    // `bottom`.
    static SpriteGH& Put(SInt16 action, SInt16 bottom = 328)
    {
        SpriteGH& s = _FIRE[0];
        s.Reset();
        StartAction(s, action);
        s.rect = Rect{SInt16(bottom - 16), 200, bottom, 216};
        s.Activate();
        return s;
    }

    std::unique_ptr<TestVoices> sounds;
    std::vector<Ptr> savedTables;
    std::vector<SInt32*> savedTrig;
    std::vector<UInt8> savedArmour;
    std::array<SInt32, 360> cosTable{}, sinTable{};
};

// ---- A burning eye's fire

// A gliding burning eye does nothing while its pupil still turns; once its
// look has caught up it shoots along the step it has just glided (toward
// the hero's class of place, not exactly at him), shuts as it shoots and
// then waits 45 ticks. The eye is put back where it was before each tick.
TEST_F(EyesTest, AFireEyeShootsOnceItsLookHasCaughtUpAlongItsLastGlideStepThenWaits)
{
    const struct {
        const char* where;
        SInt16 heroX, heroGround;
        SInt32 dh, dv, angle;
    } cases[] = {
        {"far right, level", 600, 190, 2, 0, 0},
        {"far left, above", 100, 100, -2, -2, 225},
        {"near right, below", 358, 260, 1, 2, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Clear();
        HeroAt(c.heroX, c.heroGround);
        SpriteGH& eye = Eye(1, kFire);
        eye.velH = c.dh;
        eye.velV = c.dv;
        eye.targetColumn = UInt8(SInt8(c.dh));
        eye.targetRow = UInt8(c.dv / 2 + 1);
        eye.lookH = 0;  // still turning

        for (int t = 0; t < 60; ++t) {
            eye.pupilState = 0;
            Tick();
            ASSERT_EQ(eye.rect, kEyeAt) << "tick " << t;
            ASSERT_TRUE(TakeFireballs().empty()) << "tick " << t;
        }

        eye.lookH = SInt8(eye.targetColumn);
        eye.gazeRow = eye.targetRow;
        std::vector<int> shots;
        for (int t = 0; t < 600 && shots.size() < 3; ++t) {
            eye.rect = kEyeAt;
            eye.pupilState = 0;  // the animation reopens the lid
            Tick();
            ASSERT_EQ(eye.rect, (Rect{SInt16(150 + c.dv), SInt16(300 + c.dh), SInt16(166 + c.dv), SInt16(316 + c.dh)}));
            ASSERT_EQ(eye.velH, c.dh) << "the hero's class of place has not changed";
            const std::vector<SInt32> angles = TakeFireballs();
            if (angles.empty()) continue;
            ASSERT_EQ(angles, std::vector<SInt32>{c.angle});
            EXPECT_EQ(eye.cooldown, 45);
            EXPECT_EQ(eye.pupilState, 1);
            shots.push_back(t);
        }
        ASSERT_EQ(shots.size(), 3u);
        EXPECT_GE(shots[1] - shots[0], 45);
        EXPECT_GE(shots[2] - shots[1], 45);
    }
}

// The fireball itself: 8 px under the eye's centre, speed 6, its fixed-point
// centre, no kind, its glow and tint, with the eye's fire sound.
TEST_F(EyesTest, AFireballStartsUnderTheEyeWithItsFlightFields)
{
    HeroAt(600, 190);
    SpriteGH& eye = Eye(1, kFire);
    eye.velH = 2;
    eye.targetColumn = eye.lookH = 2;
    for (int t = 0; t < 600 && blasttest::CountOn(_FIRE) == 0; ++t) {
        eye.rect = kEyeAt;
        Tick();
    }
    ASSERT_EQ(blasttest::CountOn(_FIRE, fireballFRAME_ID), 1);
    const SpriteGH& ball = _FIRE[15];
    EXPECT_EQ(ball.rect, (Rect{158, 302, 174, 318}));
    EXPECT_EQ(ball.speed, 6);
    EXPECT_EQ(ball.posH, 310 * 256);
    EXPECT_EQ(ball.posV, 166 * 256);
    EXPECT_EQ(ball.kind, 255);
    EXPECT_EQ(ball.glowColor, 0x7D20);
    EXPECT_EQ(ball.spriteColor.red, 48);
    EXPECT_EQ(ball.spriteColor.green, 24);
    EXPECT_EQ(ball.timer, 1);
    EXPECT_TRUE(sounds->Playing(fballSND));
}

// The eyes take a fire slot only when it is neither on nor reserved by a
// mutant for its rock; with none there is no drop and no wait. A drop that
// would start inside a floor is not made, but the eye waits and blinks all
// the same.
TEST_F(EyesTest, AnAcidDropTakesNoSlotAMutantReserved)
{
    const struct {
        const char* what;
        bool freeSlot, floorUnder;
        SInt8 skill;
        bool made;
        UInt16 cooldown;
        UInt8 lid;
    } cases[] = {
        {"a free slot under a reserved one", true, false, 0, true, 60, 1},
        {"only busy and reserved slots", false, false, 0, false, 0, 0},
        {"a floor where it would start", true, true, 2, false, 22, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        herotest::ClearRoomPieces();
        heroFILE.skill = c.skill;
        if (c.floorUnder) room->Put(2, 9, 5, movertest::kFloor);
        for (UInt32 i = 0; i < _FIRE.Size(); ++i) _FIRE[i].on = 1;
        _FIRE[15].on = 0;
        _FIRE[15].fireLink = &_MUTANT[0];
        if (c.freeSlot) _FIRE[4].on = 0;
        SpriteGH& eye = Eye(1, kSlime);
        AcidDrop(&eye);
        EXPECT_FALSE(_FIRE[15].on);
        EXPECT_EQ(_FIRE[15].fireLink, &_MUTANT[0]);
        EXPECT_EQ(blasttest::CountOn(_FIRE, aciddropFRAME_ID), c.made ? 1 : 0);
        EXPECT_EQ(_FIRE[4].on != 0 && _FIRE[4].action == aciddropFRAME_ID, c.made);
        EXPECT_EQ(eye.cooldown, c.cooldown);
        EXPECT_EQ(eye.pupilState, c.lid);
        EXPECT_EQ(sounds->Playing(dripSND), c.made);
        if (c.made) {
            EXPECT_EQ(_FIRE[4].velV, 2);
            EXPECT_EQ(_FIRE[4].rect, (Rect{158, 300, 174, 316}));
        }
        sounds->Hush();
    }
}

// ---- The boss eye

// A boss eye from its marker fires on its first tick (the first eye made
// takes slot 1), then every 49 ticks, fans of five and four fireballs in
// turn over the half circle it stares into; off screen it keeps the rhythm
// and fires nothing.
TEST_F(EyesTest, ABossEyeAlternatesFiveAndFourBallFansEvery49TicksOnScreen)
{
    using Fan = std::vector<SInt32>;
    const struct {
        const char* what;
        SInt16 heroX;
        bool onScreen;
        Fan five, four;
    } cases[] = {
        {"staring left", 100, true, {90, 135, 180, 225, 270}, {126, 162, 198, 234}},
        {"staring right", 600, true, {0, 45, 90, 270, 315}, {18, 54, 306, 342}},
        {"off screen", 100, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        sounds->Hush();
        mainLEVEL.viewRect = c.onScreen ? mainLEVEL.bounds : Rect{0, -2000, 384, -1360};
        HeroAt(c.heroX, 300);
        ActivateEye(blasttest::CellRect(10, 5), blasttest::Cell(10, 5), kBossEyeStamp);
        SpriteGH& eye = _EYE[1];
        ASSERT_TRUE(eye.on);
        ASSERT_EQ(eye.kind, kBoss);

        std::vector<std::pair<int, Fan>> volleys;
        for (int t = 1; t <= 110; ++t) {
            Tick();
            Fan fan = TakeFireballs();
            if (!fan.empty()) volleys.emplace_back(t, fan);
            if (t == 1) {
                EXPECT_EQ(eye.timer2, 49);
                EXPECT_EQ(sounds->Playing(fballSND), c.onScreen);
                EXPECT_EQ(eye.pupilState, c.onScreen ? 2 : 1);
            }
        }
        if (!c.onScreen) {
            EXPECT_TRUE(volleys.empty());
            EXPECT_EQ(eye.marked, 0);
            continue;
        }
        ASSERT_EQ(volleys.size(), 3u);
        EXPECT_EQ(volleys[0], std::make_pair(1, c.five));
        EXPECT_EQ(volleys[1], std::make_pair(50, c.four));
        EXPECT_EQ(volleys[2], std::make_pair(99, c.five));
    }
    mainLEVEL.viewRect = mainLEVEL.bounds;
}

// A boss eye's fireball: 16 px out along its flight from 8 px under the
// eye's centre, speed 8, in the eye's colours.
TEST_F(EyesTest, ABossEyesFireballStartsSixteenPixelsOutInItsColours)
{
    HeroAt(100, 300);
    ActivateEye(blasttest::CellRect(10, 5), blasttest::Cell(10, 5), kBossEyeStamp);
    const SpriteGH& eye = _EYE[1];
    Tick();
    // Where the eye is after its first tick's hover and bob.
    const SInt16 cx = SInt16(eye.rect.left + 8), cy = SInt16(eye.rect.top + 8);
    for (UInt32 i = 0; i < _FIRE.Size(); ++i) {
        const SpriteGH& ball = _FIRE[i];
        if (!ball.on || ball.angle != 180) continue;
        EXPECT_EQ(ball.posH, (cx - 16) * 256);
        EXPECT_EQ(ball.posV, (cy + 8) * 256);
        EXPECT_EQ(ball.rect, (Rect{SInt16(cy), SInt16(cx - 24), SInt16(cy + 16), SInt16(cx - 8)}));
        EXPECT_EQ(ball.speed, 8);
        EXPECT_EQ(ball.lookup, bossEyeTABLE[0]);
        EXPECT_EQ(ball.glowColor, 0x7DB9);
        return;
    }
    FAIL() << "no fireball flies straight left";
}

// A boss eye struck down to 0 health (two hits at Novice) or disabled falls
// and bursts through a bomb slot at the surface it fell into: a floor, water
// or foliage. In a column of water up to the room's top it rises no further
// than that; over a bottomless column it is gone once it has left the room.
TEST_F(EyesTest, ADeadBossEyeFallsAndExplodesAtTheSurfaceItReached)
{
    enum Under { floor, water, foliage, waterToTheTop, nothing };
    const struct {
        const char* what;
        Under under;
        bool disabled;
        bool bursts;
        SInt16 bottom;  // of the blast
    } cases[] = {
        {"a floor", floor, false, true, 319},
        {"a floor, disabled", floor, true, true, 319},
        {"water", water, false, true, 319},
        {"foliage", foliage, false, true, 319},
        {"water up to the room's top", waterToTheTop, false, true, 0},
        {"nothing", nothing, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        herotest::ClearRoomPieces();
        heroFILE.skill = 0;
        switch (c.under) {
        case floor: room->Put(2, 10, 10, movertest::kFloor); break;
        case water: room->Put(6, 10, 10, movertest::kWater); break;
        case foliage: room->Put(0, 10, 10, kFoliage); break;
        case waterToTheTop:
            for (SInt16 row = 0; row < 12; ++row) room->Put(6, 10, row, movertest::kWater);
            break;
        case nothing: break;
        }
        HeroAt(100, 300);
        ActivateEye(blasttest::CellRect(10, 2), blasttest::Cell(10, 2), kBossEyeStamp);
        SpriteGH& eye = _EYE[1];
        if (c.disabled) {
            DisableEyes();
        } else {
            eyeNum = 1;
            HitEye(0);
            EXPECT_TRUE(eye.alive) << "one hit is not enough";
            HitEye(0);
            EXPECT_FALSE(eye.alive);
        }
        for (int t = 0; t < 40 && eye.on; ++t) Tick();
        EXPECT_FALSE(eye.on);
        const SpriteGH& bomb = _BOMB[3];
        ASSERT_EQ(bomb.on != 0, c.bursts);
        if (!c.bursts) continue;
        EXPECT_EQ(bomb.action, bombexplFRAME_ID);
        EXPECT_EQ(bomb.rect.bottom, c.bottom);
        EXPECT_EQ(bomb.lookup, bossEyeTABLE[0]);
    }
}

// ---- Watching

// A standing eye whose look has caught up either looks somewhere new (both
// coordinates change) or aims at the hero and glides toward his class of
// place: a slime eye always aims and only ever glides sideways, a burning
// or medusa eye aims one time in four. With the hero straight above, a
// burning eye glides only up and a slime eye stays.
TEST_F(EyesTest, AStandingEyeLooksElsewhereOrAimsAndGlidesTowardTheHero)
{
    const struct {
        const char* what;
        UInt8 kind;
        SInt16 heroX;
        SInt32 dh, dv;  // its glide when it aims
        bool alwaysAims;
    } cases[] = {
        {"slime eye, hero far right above", kSlime, 600, 2, 0, true},
        {"slime eye, hero straight above", kSlime, 310, 0, 0, true},
        {"burning eye, hero far right above", kFire, 600, 2, -2, false},
        {"burning eye, hero straight above", kFire, 310, 0, -2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        HeroAt(c.heroX, 100);
        int aims = 0, trials = 200;
        for (int n = 0; n < trials; ++n) {
            SpriteGH& eye = Eye(1, c.kind);
            eye.cooldown = 99;  // no acid in the way
            Tick();
            if (c.alwaysAims || eye.velH != 0 || eye.velV != 0) {
                ++aims;
                EXPECT_EQ(eye.velH, c.dh);
                EXPECT_EQ(eye.velV, c.dv);
                EXPECT_EQ(SInt8(eye.targetColumn), c.dh);
                EXPECT_EQ(eye.targetRow, 0);
            } else {
                EXPECT_NE(eye.targetColumn, 0);
                EXPECT_NE(eye.targetRow, 1);
            }
            EXPECT_EQ(eye.rect, kEyeAt) << "it starts to glide on the next tick";
        }
        if (c.alwaysAims) {
            EXPECT_EQ(aims, trials);
        } else {
            EXPECT_GT(aims, trials / 8);
            EXPECT_LT(aims, trials * 3 / 8);
        }
    }
}

// The medusa eye spits its balls whether or not its look has caught up or
// its lid is shut by a blink, at 1 in 40 a tick at skill 3; shut by a blow
// it spits none until it opens, nor where the ball would start inside a
// floor.
TEST_F(EyesTest, AMedusaEyeSpitsBallsUnlessShutByABlowOrOverAFloor)
{
    const struct {
        const char* what;
        bool struck, floorUnder;
        bool spits;
    } cases[] = {
        {"turning and blinking", false, false, true},
        {"shut by a blow", true, false, false},
        {"over a floor", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        herotest::ClearRoomPieces();
        heroFILE.skill = 3;
        if (c.floorUnder) room->Put(2, 9, 5, movertest::kFloor);
        SpriteGH& eye = Eye(1, kMedusa);
        eye.pupilState = 1;
        eye.targetColumn = 2;  // the look still turns
        if (c.struck) {
            eyeNum = 1;
            HitEye(0);
        }
        int balls = 0;
        for (int t = 0; t < 200; ++t) {
            Tick();
            if (c.struck && eye.alive) {
                EXPECT_EQ(t, 89) << "it opens 6 s after the blow";
                break;
            }
            for (UInt32 i = 0; i < _PEST.Size(); ++i) {
                SpriteGH& ball = _PEST[i];
                if (!ball.on) continue;
                ++balls;
                EXPECT_EQ(ball.action, stoneballFRAME_ID);
                EXPECT_EQ(ball.kind, 4) << "it lands as a snake";
                EXPECT_EQ(ball.lookup, medusaTABLE);
                EXPECT_GE(std::abs(ball.velH), 2);
                EXPECT_LE(std::abs(ball.velH), 5);
                EXPECT_GE(ball.velV, -7);
                EXPECT_LE(ball.velV, -2);
                ball.on = 0;
            }
        }
        if (c.spits) {
            EXPECT_GT(balls, 1);
            EXPECT_LT(balls, 15);
        } else {
            EXPECT_EQ(balls, 0);
        }
    }
}

// Every second animation tick the pupil turns one step toward the wanted
// look, up or down first or sideways first by the look order, rounding the
// centre to the other side; a blink only holds a step up. An eye shut by a
// blow neither blinks nor turns.
TEST_F(EyesTest, ThePupilTurnsOneStepEverySecondTickInTheLookOrder)
{
    struct Look {
        SInt8 h;
        UInt8 row, turned;
        SInt8 facing;
        bool operator==(const Look&) const = default;
    };
    const struct {
        const char* what;
        Look from;
        SInt8 gazeH;
        UInt8 gazeV, order;
        bool struck;
        std::vector<Look> steps;
    } cases[] = {
        {"up first, then far left", {0, 1, 0, 1}, -2, 0, 0, false, {{-1, 0, 1, -1}, {-2, 0, 2, -1}}},
        {"far left first, then up", {0, 1, 0, 1}, -2, 0, 1, false, {{-1, 1, 1, -1}, {-2, 1, 2, -1}, {-2, 0, 2, -1}}},
        {"from far left round to the right", {-2, 1, 2, -1}, 1, 1, 0, false, {{-1, 1, 1, -1}, {0, 1, 0, 1}, {1, 1, 1, 1}}},
        {"shut by a blow", {0, 1, 0, 1}, -2, 0, 0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        SpriteGH& eye = Eye(1, kFire);
        eye.lookH = c.from.h;
        eye.gazeRow = c.from.row;
        eye.gazeColumn = c.from.turned;
        eye.facing = c.from.facing;
        eye.flipH = c.from.facing == -1 ? 1 : 0;
        if (c.struck) {
            eyeNum = 1;
            HitEye(0);
        }
        eye.targetColumn = UInt8(c.gazeH);
        eye.targetRow = c.gazeV;
        eye.gazeOrder = c.order;
        std::vector<Look> steps;
        Look last = c.from;
        for (int t = 1; t <= 60; ++t) {
            eyeNum = 1;
            AnimateEye();
            EXPECT_EQ(eye.stepCount, t % 2) << "tick " << t;
            EXPECT_EQ(eye.frameIndex, ((t + 1) / 2) % 4) << "tick " << t;
            const Look now{eye.lookH, eye.gazeRow, eye.gazeColumn, eye.facing};
            EXPECT_EQ(eye.flipH, now.facing == -1 ? 1 : 0);
            if (now == last) continue;
            EXPECT_EQ(t % 2, 1) << "tick " << t;
            steps.push_back(now);
            last = now;
        }
        EXPECT_EQ(steps, c.steps);
        if (c.struck) {
            EXPECT_EQ(eye.pupilState, 1);
        }
    }
}

// The boss eye stays wide open 12 animation ticks after a volley and shuts
// when its next volley is less than 5 ticks away; its pupil never turns.
TEST_F(EyesTest, ABossEyeStaysWideOpenAfterAVolleyAndShutsBeforeTheNext)
{
    HeroAt(100, 300);
    ActivateEye(blasttest::CellRect(10, 5), blasttest::Cell(10, 5), kBossEyeStamp);
    SpriteGH& eye = _EYE[1];
    Tick();
    ASSERT_EQ(eye.pupilState, 2);
    for (int t = 1; t <= 11; ++t) {
        eyeNum = 1;
        AnimateEye();
        EXPECT_EQ(eye.pupilState, 2) << "tick " << t;
    }
    eyeNum = 1;
    AnimateEye();
    EXPECT_EQ(eye.timer, 0);
    eye.timer2 = 4;
    for (int t = 0; t < 2; ++t) {
        eyeNum = 1;
        AnimateEye();
    }
    EXPECT_EQ(eye.pupilState, 1);
    EXPECT_EQ(eye.gazeColumn, 2) << "turned fully to the side it stares to";
    EXPECT_EQ(eye.lookH, 0);
}

// ---- The hero touching eyes and the fire pool

TEST_F(EyesTest, WhatTouchingAnEyeOrAFireProjectileDoesToTheHero)
{
    enum class Out { none, burn, laserBurn, slimeBurn, kill, stone };
    const struct {
        const char* what;
        void (*place)();
        Out out;
        bool stays;  // the eye or projectile is still on afterwards
        bool splash;
    } cases[] = {
        {"fire eye", [] { Eye(1, kFire, kHeroAt); }, Out::burn, true, false},
        {"slime eye", [] { Eye(1, kSlime, kHeroAt); }, Out::slimeBurn, true, true},
        {"medusa eye", [] { Eye(1, kMedusa, kHeroAt); }, Out::stone, true, false},
        {"boss eye", [] { Eye(1, kBoss, kHeroAt); }, Out::none, true, false},
        {"fireball", [] { Put(fireballFRAME_ID); }, Out::burn, false, false},
        {"boss eye's fireball", [] { Put(fireballFRAME_ID).lookup = bossEyeTABLE[0]; }, Out::laserBurn, false, false},
        {"fireball on a hero frozen in a scene",
         [] {
             Put(fireballFRAME_ID);
             HERO.conditionFlags[kCondScriptedScene] = 1;
         },
         Out::none, false, false},
        {"acid drop", [] { Put(aciddropFRAME_ID); }, Out::slimeBurn, false, true},
        {"fresh puddle, no boots", [] { Put(acidpuddleFRAME_ID).timer3 = 45; }, Out::slimeBurn, true, true},
        {"spent puddle", [] { Put(acidpuddleFRAME_ID).timer3 = 16; }, Out::none, true, false},
        {"puddle over the boots",
         [] {
             heroFILE.armor[3] = 1;
             Put(acidpuddleFRAME_ID, 324).timer3 = 45;
         },
         Out::slimeBurn, true, true},
        {"puddle, boots, 20 health left",
         [] {
             heroFILE.armor[3] = 1;
             HERO.health = 20;
             Put(acidpuddleFRAME_ID).timer3 = 45;
         },
         Out::kill, true, false},
        {"rock", [] { Put(rockFRAME_ID); }, Out::kill, false, false},
        {"stone ball", [] { Put(stoneballFRAME_ID); }, Out::none, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        StandHero(kHeroAt);
        c.place();
        const SpriteGH& touched = _EYE[1].on ? _EYE[1] : _FIRE[0];
        HeroCheckHits();
        Out out = Out::none;
        if (HERO.lookup == stoneTABLE)
            out = Out::stone;
        else if (HERO.action == burnFRAME_ID)
            out = HERO.lookup == laserTABLE ? Out::laserBurn : HERO.lookup == slimeTABLE[0] ? Out::slimeBurn : Out::burn;
        else if (!HERO.alive)
            out = Out::kill;
        EXPECT_EQ(int(out), int(c.out));
        EXPECT_EQ(touched.on != 0, c.stays);
        EXPECT_EQ(sounds->Playing(acidSND), c.splash);
        EXPECT_EQ(sparktest::Bursts().size() == 1, c.splash);
        sounds->Hush();
    }
}

// A booted hero standing in a fresh puddle loses 20 health and his boots
// glow; when the glow ends 16 ticks later he loses 20 again, until the
// puddle's life is down to 16 ticks. The puddle sits 8 px into the floor.
TEST_F(EyesTest, ABootedHeroInAFreshPuddleLosesTwentyPerGlowUntilItsTimerIsSixteen)
{
    const struct {
        UInt16 life;  // 0: as AcidPuddle leaves it
        std::vector<int> losses;
    } cases[] = {{0, {1, 17}}, {49, {1, 17}}, {50, {1, 17, 33}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life);
        Clear();
        StandHero(kHeroAt);
        heroFILE.armor[3] = 1;
        SpriteGH& puddle = _FIRE[0];
        StartAction(puddle, aciddropFRAME_ID);
        puddle.rect = Rect{300, 200, 320, 216};
        puddle.Activate();
        AcidPuddle(&puddle);
        EXPECT_EQ(puddle.action, acidpuddleFRAME_ID);
        EXPECT_EQ(puddle.rect, (Rect{312, 200, 328, 216}));
        EXPECT_EQ(puddle.anchorV, 322);
        EXPECT_EQ(puddle.timer3, 45);
        if (c.life) puddle.timer3 = c.life;

        std::vector<int> losses;
        for (int t = 1; t <= 60; ++t) {
            AnimateStatusSprites();
            if (puddle.timer3 > 0) --puddle.timer3;  // the fire pool's mover
            const SInt8 before = HERO.health;
            HeroCheckHits();
            if (HERO.health < before) {
                EXPECT_EQ(before - HERO.health, 20);
                EXPECT_TRUE(statARMOR[3].on);
                losses.push_back(t);
            }
        }
        EXPECT_EQ(losses, c.losses);
        EXPECT_TRUE(HERO.alive);
        EXPECT_NE(HERO.action, burnFRAME_ID);
        EXPECT_TRUE(puddle.on);
    }
}

// ---- The hero out of play

// Lifting an item shuts every open eye, centred and still; enabling them
// opens those again. An eye struck while they are shut stays shut at Novice
// for its 10 s; above Novice the blow leaves it disabled, so it opens with
// the others.
TEST_F(EyesTest, LiftingAnItemShutsTheEyesAndEnablingReopensAllButOneAHitShut)
{
    for (SInt8 skill : {SInt8(0), SInt8(1)}) {
        SCOPED_TRACE(int(skill));
        Clear();
        heroFILE.skill = skill;
        helpSYST = HelpSystem{};
        heroINPUT = InputData{};
        mac::ResetEventsForTesting();
        FlushTaskKeys();
        inputsLOCK = 0;
        StandHero(kHeroAt);
        for (UInt32 slot : {0u, 1u}) {
            SpriteGH& eye = Eye(slot, slot ? kFire : kMedusa, Rect{100, SInt16(100 + 200 * slot), 116, SInt16(116 + 200 * slot)});
            eye.velH = 2;
            eye.velV = -2;
            eye.targetColumn = UInt8(SInt8(-2));
            eye.lookH = -1;
            eye.gazeColumn = 1;
            eye.facing = -1;
            eye.flipH = 1;
            eye.targetRow = eye.gazeRow = 0;
        }
        ItemGH& armour = _ITEM[5];
        armour.Reset();
        StartAction(armour, armorFRAME_ID);
        armour.rect = Rect{300, 196, 320, 220};
        armour.on = 1;
        heroINPUT.action = 1;
        HeroActions_();
        heroINPUT.action = 0;
        armour.on = 0;
        ASSERT_EQ(HERO.nextAction, orbgetFRAME_ID) << "he lifts it";
        for (UInt32 slot : {0u, 1u}) {
            const SpriteGH& eye = _EYE[slot];
            EXPECT_EQ(eye.velH, 0);
            EXPECT_EQ(eye.velV, 0);
            EXPECT_EQ(eye.targetColumn, 0);
            EXPECT_EQ(eye.lookH, 0);
            EXPECT_EQ(eye.gazeColumn, 0);
            EXPECT_EQ(eye.targetRow, 1);
            EXPECT_EQ(eye.gazeRow, 1);
            EXPECT_EQ(eye.facing, 1);
            EXPECT_EQ(eye.flipH, 0);
            EXPECT_EQ(eye.pupilState, 1);
            EXPECT_FALSE(eye.alive);
        }
        for (int t = 0; t < 200; ++t) Tick();
        EXPECT_FALSE(_EYE[0].alive || _EYE[1].alive) << "disabled eyes stay shut";

        eyeNum = 0;
        HitEye(0);
        EnableEyes();
        EXPECT_TRUE(_EYE[1].alive);
        EXPECT_EQ(_EYE[1].timer2, 0);
        EXPECT_EQ(_EYE[0].alive != 0, skill != 0);
        if (skill != 0) continue;
        for (int t = 0; t < 149; ++t) Tick();
        EXPECT_FALSE(_EYE[0].alive);
        Tick();
        EXPECT_TRUE(_EYE[0].alive) << "10 s after the blow";
    }
}

}  // namespace
