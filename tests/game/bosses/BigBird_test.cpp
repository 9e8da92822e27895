// The big bird: its countdown and three calls, its entry beside the view, its
// homing on the hero, the bounce off his shield, its flight away, and its
// fall into water, swamp or trees and out of the view.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/bosses/BigBird.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/HitHandlers.h"
#include "game/rooms/RoomProbes.h"
#include "tests/game/bosses/FlyerRoom.h"

namespace {

constexpr SInt16 kBirdW = 48, kBirdH = 32;        // flying, frame 0
constexpr SInt16 kBouncedW = 40, kBouncedH = 36;  // frame 1
constexpr SInt16 kWaterMask = 6, kSwampMask = 7, kTreeMask = 8;
constexpr UInt16 kPeriod = 450;

class BigBird : public flyers::FlyerRoom {
protected:
    void SetUp() override
    {
        FlyerRoom::SetUp();
        bigbirdFRAME[0].setFrame(0, 0, kBirdW, kBirdH);
        bigbirdFRAME[1].setFrame(0, 0, kBouncedW, kBouncedH);
        Size(bbirddeadFRAME, 40, 32);
        room.FillMask(kWaterMask, 6);
        room.FillMask(kSwampMask, 40);
        room.FillMask(kTreeMask, UInt8(kTreeClass));
        levelEXTRA.bigBirdPeriod = kPeriod;
        fireTABLE = fire;
        swampTABLE = swamp;
    }

    // A bird off screen in slot 2, as the room places it, `countdown` counted
    // ticks from its first call.
    static Boss& OffScreen(SInt8 facing, UInt16 countdown)
    {
        Boss& b = _BOSS[2];
        b.Reset();
        b.action = -2;
        b.facing = facing;
        b.timer = 3;
        b.Activate();
        levelEXTRA.bigBirdTimer = countdown;
        return b;
    }
    // A bird that has just entered, its centre at (h, v), attacking.
    Boss& Flying(SInt16 h, SInt16 v, SInt8 facing)
    {
        Boss& b = OffScreen(facing, 0);
        b.timer = 1;
        Tick(OffScreenTick);
        voices.Hush();
        CenterRectToFrame(&b.rect, h, v, b.CurrentFrame());
        b.posH = SInt32(h) * 256;
        b.posV = SInt32(v) * 256;
        return b;
    }
    // A hit bird falling from its centre at (h, v), burning or not.
    Boss& Falling(SInt16 h, SInt16 v, bool fire)
    {
        Boss& b = Flying(h, v, 1);
        bossNum = 2;
        HitBigBird(fire ? 1 : 0);
        b.stepCount = 0;
        return b;
    }
    static void OffScreenTick() { MoveBigBirdOffScreen(); }
    static size_t Flames()
    {
        size_t n = 0;
        for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) n += _BOSSPOW[i].on ? 1 : 0;
        return n;
    }
    // The splashes (238) and bursts of leaves (315) made in _SPEC.
    static std::vector<SInt16> Splashes()
    {
        std::vector<SInt16> made;
        for (UInt32 i = 0; i < _SPEC.Size(); ++i)
            if (_SPEC[i].on) made.push_back(_SPEC[i].action);
        return made;
    }
    // Layer 6 of columns [from, to] from row `top` down holds `mask`.
    void Pool(SInt16 from, SInt16 to, SInt16 top, SInt16 mask)
    {
        for (SInt16 c = from; c <= to; ++c)
            for (SInt16 r = top; r < 12; ++r) room.Put(6, c, r, mask);
    }

    char fire[1]{}, swamp[1]{};
};

// The countdown runs only while the hero is in the trigger area; then three
// calls, 20 counted ticks apart, 750, 500 and 250 px beyond the edge it will
// come from; after the third it waits just outside that edge, its centre 32
// px below the view's top, to home in at 16 px a tick.
TEST_F(BigBird, ItCallsThreeTimesFromTheEdgeItComesFromAndEntersBesideIt)
{
    const struct {
        SInt8 facing;
        SInt16 edge, off;  // the screen's edge it comes from, toward its outside
    } sides[] = {{1, 0, -1}, {-1, 640, 1}};
    for (const auto& side : sides) {
        SCOPED_TRACE(int(side.facing));
        Boss& b = OffScreen(side.facing, 5);
        voices.Hush();
        std::vector<int> calls;
        std::vector<std::pair<SInt16, SInt16>> heard;
        for (int tick = 1; tick <= 120 && b.action == -2; ++tick) {
            // Out of the trigger area from tick 3 to 12: nothing is counted.
            HERO.realRect = tick >= 3 && tick <= 12 ? Rect{-200, -200, -160, -184} : HERO.rect;
            Tick(OffScreenTick);
            if (const MixerChannel* v = Took(bigbirdSND)) {
                calls.push_back(tick);
                heard.emplace_back(v->leftVolume, v->rightVolume);
            }
            voices.Hush();
        }
        EXPECT_EQ(calls, (std::vector<int>{16, 37, 58}));
        std::vector<std::pair<SInt16, SInt16>> expected;
        for (SInt16 off : {750, 500, 250}) expected.push_back(HeardAt(bigbirdSND, SInt16(side.edge + side.off * off)));
        EXPECT_EQ(heard, expected);

        ASSERT_EQ(b.action, bigbirdFRAME_ID);
        EXPECT_EQ(b.frameIndex, 0);
        EXPECT_EQ(CentreX(b.rect), 320 - side.facing * (kBirdW / 2 + 320));
        EXPECT_EQ(CentreY(b.rect), 32);
        EXPECT_EQ(b.flipH, side.facing < 0 ? 1 : 0);
        EXPECT_EQ(b.speed, 16);
        EXPECT_EQ(b.posH, CentreX(b.rect) * 256);
        EXPECT_EQ(b.posV, CentreY(b.rect) * 256);
        EXPECT_EQ(b.marked, 1);
        EXPECT_EQ(b.alive, 1);
        EXPECT_TRUE(mac::EqualRect(&b.clipRect, &mainLEVEL.bounds));
    }
}

// It aims at where the hero will be two ticks later, the sprite he rides
// counted, and flies faster by a fifth of his vertical speed.
TEST_F(BigBird, ItHomesInWhereTheHeroWillBeTwoTicksLater)
{
    const struct {
        const char* what;
        SInt32 velH, velV, rideH, rideV;
        SInt32 speed;
    } cases[] = {
        {"standing", 0, 0, 0, 0, 16},
        {"running", 8, 0, 0, 0, 16},
        {"falling at 10", 0, 10, 0, 0, 18},
        {"jumping on a lift", 0, -7, 4, -4, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        herotest::AllOff(_LIFT);
        HeroStandingAt(400);
        HERO.velH = c.velH;
        HERO.velV = c.velV;
        SpriteGH& lift = _LIFT[0];
        lift.velH = c.rideH;
        lift.velV = c.rideV;
        HERO.platform = c.rideH || c.rideV ? &lift : nullptr;
        Boss& b = Flying(100, 100, 1);
        const SInt16 heading = AngleFromCoords(100, 100, SInt16(CentreX(HERO.rect) + 2 * (c.velH + c.rideH)),
                                               SInt16(CentreY(HERO.rect) + 2 * (c.velV + c.rideV)));
        Tick(MoveBigBird);
        EXPECT_EQ(b.angle, heading);
        EXPECT_EQ(b.posH, 100 * 256 + c.speed * Cos360(heading));
        EXPECT_EQ(b.posV, 100 * 256 + c.speed * Sin360(heading));
        EXPECT_EQ(CentreX(b.rect), b.posH >> 8);
        EXPECT_EQ(CentreY(b.rect), (b.posV >> 8) - 4);
        HERO.platform = nullptr;
    }
    herotest::AllOff(_LIFT);
}

// A raised shield makes it bounce: its second frame, never a third, however
// long it stays on him and however often the hero's contact test runs; then
// it flies off upward at 16 and 8 px a tick, and is put back off screen once
// out of the action rect, to come next from the side away from the hero.
TEST_F(BigBird, ABirdBouncedWhileTouchingTheHeroNeverShowsFrame2)
{
    StartAction(HERO, shielduseFRAME_ID);
    HERO.rect = HERO.realRect = Rect{200, 300, 240, 316};
    HERO.alive = 0;  // holding the shield up
    Boss& b = Flying(CentreX(HERO.rect), CentreY(HERO.rect), 1);
    levelEXTRA.bigBirdTimer = 0;
    std::vector<SInt16> rises;
    for (int tick = 0; tick < 40 && b.action == bigbirdFRAME_ID; ++tick) {
        const Rect before = b.rect;
        Tick(MoveBigBird);
        HeroCheckHits();
        EXPECT_LE(b.frameIndex, 1) << "tick " << tick;
        if (tick == 0) {
            EXPECT_EQ(b.frameIndex, 1);
            EXPECT_EQ(b.rect.right - b.rect.left, kBouncedW);
            EXPECT_EQ(b.marked, 0);
            EXPECT_EQ(HERO.action, shielduseFRAME_ID) << "the shield holds";
        } else if (b.action == bigbirdFRAME_ID) {
            EXPECT_EQ(b.rect.left - before.left, 16);
            rises.push_back(SInt16(b.rect.top - before.top));
        }
    }
    ASSERT_FALSE(rises.empty());
    EXPECT_EQ(rises, std::vector<SInt16>(rises.size(), -8));
    EXPECT_EQ(b.action, -2) << "out of the action rect";
    EXPECT_EQ(b.timer, 3);
    EXPECT_EQ(levelEXTRA.bigBirdTimer, kPeriod);
    EXPECT_EQ(b.facing, -1) << "the hero stands left of the view's centre";
}

// Past a dead hero it swoops on and down, but never lower than 64 px above
// the room's bottom.
TEST_F(BigBird, PastADeadHeroItSwoopsOnAndDownToNoLowerThan64PxAboveTheBottom)
{
    HERO.alive = 0;
    Boss& b = Flying(100, 250, 1);
    Tick(MoveBigBird);
    EXPECT_EQ(CentreX(b.rect), 116);
    EXPECT_EQ(CentreY(b.rect), 258);
    for (int i = 0; i < 10; ++i) Tick(MoveBigBird);
    EXPECT_EQ(b.rect.bottom, 384 - 64);
    EXPECT_EQ(b.marked, 1);
}

// Hit over water it sinks onto the surface, splashes once and is clipped 4
// px under the water cell's top as it falls on; hit over swamp the splash
// wears the swamp's colours; over trees the leaves burst once. Below the
// view it waits off screen again. A burning bird sheds fire until it lands.
TEST_F(BigBird, AHitBirdSplashesOnceIntoWaterOrBurstsThroughTreesAndWaitsBelowTheView)
{
    const struct {
        const char* what;
        SInt16 mask;
        bool fire;
        SInt16 effect;
        bool swampColours;
    } cases[] = {
        {"water", kWaterMask, false, splashFRAME_ID, false},
        {"swamp, burning", kSwampMask, true, splashFRAME_ID, true},
        {"trees", kTreeMask, false, hayFRAME_ID, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pool(5, 9, 8, -1);
        herotest::AllOff(_BOSSPOW);
        if (c.mask == kTreeMask)
            for (SInt16 col = 5; col <= 9; ++col) room.Put(3, col, 8, kTreeMask);
        else
            Pool(5, 9, 8, c.mask);
        Boss& b = Falling(224, 100, c.fire);
        voices.Hush();
        std::vector<SInt16> made;
        bool landedWhileFlamesGrew = false;
        for (int tick = 0; tick < 60 && b.action == bbirddeadFRAME_ID; ++tick) {
            const UInt8 wasLanded = b.mode;
            const size_t flamesBefore = Flames();
            Tick(MoveBigBird);
            if (wasLanded && Flames() > flamesBefore) landedWhileFlamesGrew = true;
            if (!wasLanded && b.mode) {
                made = Splashes();
                if (c.mask != kTreeMask) {
                    EXPECT_EQ(b.rect.bottom, 8 * 32 - 1) << "on the surface";
                    EXPECT_EQ(b.clipRect.bottom, 8 * 32 + 4);
                    EXPECT_TRUE(Took(splashSND[0])) << "the splash is heard";
                }
            }
        }
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0], c.effect);
        EXPECT_EQ(Splashes().size(), 1u) << "once";
        EXPECT_EQ(_SPEC[_SPEC.Size() - 1].lookup, c.swampColours ? swampTABLE : nullptr);
        EXPECT_FALSE(landedWhileFlamesGrew);
        if (c.fire) {
            EXPECT_GT(Flames(), 0u) << "it burned on the way down";
        }
        EXPECT_EQ(b.action, -2);
        EXPECT_GT(b.rect.top, 384);
        EXPECT_EQ(b.timer, 3);
        EXPECT_EQ(b.mode, 0);
        EXPECT_EQ(b.velV, 0);
        EXPECT_EQ(levelEXTRA.bigBirdTimer, kPeriod);
        herotest::AllOff(_SPEC);
        if (c.mask == kTreeMask)
            for (SInt16 col = 5; col <= 9; ++col) room.Put(3, col, 8, -1);
    }
}

// Water from the room's top to its bottom has no surface: the search for it
// ends within the room's reach and leaves the bird where it went in.
TEST_F(BigBird, InAColumnOfWaterWithNoSurfaceTheSurfaceSearchEnds)
{
    Pool(5, 9, 0, kWaterMask);
    Boss& b = Falling(224, 100, false);
    Tick(MoveBigBird);
    EXPECT_EQ(b.mode, 1);
    EXPECT_EQ(CentreY(b.rect), 100 + 4) << "where it went in";
    EXPECT_EQ(Splashes().size(), 1u);
}

// In a space room whose switch action 0 was carried out the bird's count
// holds the boss tick at its slot: the lower slots stand still, and it never
// calls. With the action still to do it calls as anywhere.
TEST_F(BigBird, InASpaceRoomAfterSwitchActionZeroItHoldsTheBossTick)
{
    for (const UInt8 ready : {UInt8(0), UInt8(1)}) {
        SCOPED_TRACE(int(ready));
        spaceLevel = 1;
        levelEXTRA.switchReady[0] = ready;
        Boss& b = OffScreen(1, 0);
        Boss& jet = Put(_BOSS, 0, 0, 0, 100, 100);
        jet.action = -3;
        jet.timer = jet.period = 22;
        voices.Hush();
        MoveBosses();
        EXPECT_EQ(jet.timer, ready ? 21 : 22);
        EXPECT_EQ(b.timer, ready ? 2 : 3);
        EXPECT_EQ(Took(bigbirdSND) != nullptr, ready == 1);
        EXPECT_EQ(levelEXTRA.bigBirdTimer, ready ? 20 : 0);
    }
}

}  // namespace
