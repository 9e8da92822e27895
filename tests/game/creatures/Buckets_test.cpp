// The hopping buckets: waking, the hop's rhythm after a landing, the lift
// out of a floor, the room's edges, the flash and the stamp they keep.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/creatures/SmallsRoom.h"

namespace {

using namespace smallstest;

class Buckets : public SmallsRoom {
protected:
    void SetUp() override
    {
        SmallsRoom::SetUp();
        for (int i = 0; i < 3; ++i) smallstest::SizeFrame(buckethopFRAME, i, 24, 24);
        Row(8, 0, 19, smallstest::kFloor);  // the floor: surface 256
        HERO.conditionFlags[kCondUntouchable] = 0;
        HeroNear(0, 0);
    }
    // The hero with his feet `below` px under a standing bucket's bottom
    // (256) and his centre `across` px right of its centre (312).
    static void HeroNear(SInt16 below, SInt16 across)
    {
        HERO.groundV = 256 + below;
        const SInt16 x = SInt16(312 + across);
        HERO.rect = HERO.realRect = Rect{SInt16(208 + below), SInt16(x - 12), SInt16(256 + below), SInt16(x + 12)};
    }
    // The bucket of slot 15 with its rect at `r` (24 x 24), in `mode`.
    static SpriteGH& Bucket(const Rect& r, UInt8 mode, SInt8 frame = 1)
    {
        SpriteGH& b = _ENEMY[15];
        const SInt16 type = b.type;
        b.Reset();
        b.SetType(type);
        StartAction(b, buckethopFRAME_ID);
        b.frameIndex = frame;
        b.rect = b.oldRect = r;
        b.mode = mode;
        b.alive = 1;
        b.Activate();
        return b;
    }
    static Rect Standing(SInt16 left = 300) { return Rect{232, left, 256, SInt16(left + 24)}; }
};

// A resting bucket wakes (no frame step that tick) only with its speed
// spent and the hero's feet from its bottom to 32 px below it, his centre
// within 128 px, and him not taking an item.
TEST_F(Buckets, WakesOnlyForAHeroNearItsFeet)
{
    struct Case {
        const char* name;
        SInt16 below, across;
        SInt32 speed;
        bool picking;
        bool wakes;
    } cases[] = {
        {"level", 0, 0, 0, false, true},          {"1 px above", -1, 0, 0, false, false},
        {"32 px below", 32, 0, 0, false, true},   {"33 px below", 33, 0, 0, false, false},
        {"128 px right", 0, 128, 0, false, true}, {"129 px right", 0, 129, 0, false, false},
        {"128 px left", 0, -128, 0, false, true}, {"still sliding", 0, 0, 3, false, false},
        {"taking an item", 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Off();
        SpriteGH& b = Bucket(Standing(), 0);
        b.velH = c.speed;
        HeroNear(c.below, c.across);
        HERO.conditionFlags[kCondUntouchable] = c.picking ? 1 : 0;
        Tick(MoveBuckets);
        EXPECT_EQ(b.mode, c.wakes ? 1 : 0);
        EXPECT_EQ(b.frameIndex, 1);
        if (c.wakes) {
            EXPECT_EQ(b.animDir, -1);
        }
    }
}

// After a landing (the step sound) a hopping bucket with the hero near takes
// frames 1, 0, 1 and 2 on four floor ticks and jumps on the fourth.
TEST_F(Buckets, LandedBucketJumpsAgainAfterFourFloorTicks)
{
    SpriteGH& b = Bucket(Rect{200, 300, 224, 324}, 1, 2);
    b.animDir = -1;
    int landed = 0;
    for (int t = 1; t <= 20 && !landed; ++t) {
        Tick(MoveBuckets);
        if (Played(stepSND[2])) landed = t;
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(b.rect.bottom, 256);
    EXPECT_EQ(b.velV, 0);
    std::vector<int> frames;
    for (int t = 1; t <= 4; ++t) {
        const SInt16 top = b.rect.top;
        Tick(MoveBuckets);
        frames.push_back(b.frameIndex);
        if (t < 4) {
            EXPECT_EQ(b.rect.top, top) << t;
            EXPECT_EQ(b.velV, 0) << t;
        } else {
            EXPECT_LE(b.velV, -4);
            EXPECT_GE(b.velV, -10);
            EXPECT_LT(b.rect.top, top);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 0, 1, 2}));
}

// Sunk in a floor that reaches up to the room's top it is lifted out no
// higher than the room's top (the lift used to run on for ever there).
TEST_F(Buckets, LiftOutOfAFloorStopsAtTheRoomsTop)
{
    Wall(9, 0, 8, smallstest::kFloor);
    SpriteGH& b = Bucket(Rect{100, 292, 124, 316}, 0);
    Tick(MoveBuckets);
    EXPECT_TRUE(b.on);
    EXPECT_EQ(b.rect.top, 0);
}

// Pushed against the room's left edge with no wall there it is held inside
// and bounces back.
TEST_F(Buckets, BouncesOffTheRoomsEdge)
{
    SpriteGH& b = Bucket(Standing(0), 1);
    b.velH = -4;
    HeroNear(0, 300);
    Tick(MoveBuckets);
    EXPECT_EQ(b.rect.left, 0);
    EXPECT_EQ(b.velH, 3);
}

// Buckets never leave for being far from the view: the stamp their
// activator took out stays out, so the stamp makes no second bucket.
TEST_F(Buckets, KeepTheirStampFarFromTheView)
{
    SpriteGH& b = Bucket(Standing(), 0);
    b.markerCell = smallstest::Cell(9, 7);
    b.markerPiece = 270;
    mainLEVEL.SetPiece(8, smallstest::Cell(9, 7), 0);
    mainLEVEL.liveRect = Rect{0, 0, 100, 100};
    Tick(MoveBuckets, 5);
    EXPECT_TRUE(b.on);
    EXPECT_EQ(mainLEVEL.GetPiece(8, smallstest::Cell(9, 7)), 0);
}

// A flash fades by 2 an animation tick from 48 to 32: blue follows the
// glow, green half as far above 32.
TEST_F(Buckets, FlashFades)
{
    SpriteGH& b = Bucket(Standing(), 1);
    b.glow = 48;
    std::vector<int> blue, green;
    for (int t = 0; t < 9; ++t) {
        enemyNum = 15;
        AnimateBucket();
        blue.push_back(b.spriteColor.blue);
        green.push_back(b.spriteColor.green);
    }
    EXPECT_EQ(blue, (std::vector<int>{46, 44, 42, 40, 38, 36, 34, 32, 32}));
    EXPECT_EQ(green, (std::vector<int>{39, 38, 37, 36, 35, 34, 33, 32, 32}));
    EXPECT_EQ(b.spriteColor.red, 32);
}

}  // namespace
