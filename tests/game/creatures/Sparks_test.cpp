// Sparks over the effects room (tests/game/creatures/EffectRoom.h): the
// draws and fields of a burst, the pool's slots, and one tick of motion:
// gravity sparks land on the floor and bounce at three quarters of their
// speed, drown in water and swamps, fly through stairs, and every spark
// lives at most its alpha in ticks. A spark started in the solid column
// goes out at once with a bounded number of mask reads; one far outside the
// room reads the room's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Sparks.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/EffectRoom.h"
#include "tests/game/creatures/SparkBursts.h"

namespace {

using drawtest::After;
using drawtest::Draws;

constexpr UInt32 kSparkSeed = 0x5EED5;

class Sparks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Exactly 360 entries: a read of entry 360 is past the end.
        cosTable.resize(360);
        sinTable.resize(360);
        for (int i = 0; i < 360; ++i) {
            cosTable[size_t(i)] = SInt32(std::lround(std::cos(i * M_PI / 180.0) * 256.0));
            sinTable[size_t(i)] = SInt32(std::lround(std::sin(i * M_PI / 180.0) * 256.0));
        }
        savedTrig[0] = cos360;
        savedTrig[1] = sin360;
        cos360 = cosTable.data();
        sin360 = sinTable.data();
        savedPlay = gamePLAY;
        gamePLAY = 1;
        savedSeed = mainSEED;
        mainSEED = kSparkSeed;
        sparktest::AllOff();
    }
    void TearDown() override
    {
        sparktest::AllOff();
        cos360 = savedTrig[0];
        sin360 = savedTrig[1];
        gamePLAY = savedPlay;
        mainSEED = savedSeed;
    }

    // A live spark at room pixel (h, v) moving by (velH, velV) (24.8), with
    // gravity of `speedByte` x 32 when `gravity` is set, full life.
    static Spark& Put(SInt16 h, SInt16 v, SInt32 velH, SInt32 velV, UInt8 gravity, UInt8 speedByte = 4,
                      UInt32 slot = 1023)
    {
        Spark& s = _SPARK[slot];
        s = Spark{};
        s.h = h * 256;
        s.v = v * 256;
        s.velH = velH;
        s.velV = velV;
        s.gravity = gravity;
        s.speedFactor = speedByte;
        s.color.red = s.color.green = s.color.blue = 31;
        s.color.alpha = 32;
        s.on = 1;
        return s;
    }

    EffectRoom room;
    std::vector<SInt32> cosTable, sinTable;
    SInt32* savedTrig[2] = {};
    UInt8 savedPlay = 0;
    UInt32 savedSeed = 0;
};

// Each spark draws, in order: its angle (between the limits, or any angle
// when they are equal), its speed byte (between the limits as signed bytes,
// the upper one excluded), a discarded number with gravity, its fade, and
// its speed from 1 px up to just under speed byte + 1 px per tick.
TEST_F(Sparks, ABurstDrawsEachSparksAngleSpeedGravityFadeAndSpeedInOrder)
{
    const SInt16 h = 200, v = 100;
    // Draw i of the burst's first spark is d[i].
    using Angle = std::function<SInt16(const std::vector<SInt32>& d)>;
    const struct {
        const char* what;
        SInt16 speedMin, speedMax;
        SInt16 angleMin, angleMax;
        UInt8 fade, gravity;
        Angle angle;
        int byteDraw, gravityDraw, fadeDraw, speedDraw;  // the draws' places, -1 none
    } cases[] = {
        {"any angle, 15 to 16", 15, 16, -1, -1, 0, 1, [](auto& d) { return SInt16(UInt32(d[0]) % 360); }, 1, 2, -1,
         3},
        {"-5 to 5 wraps", 1, 1, -5, 5, 0, 0,
         [](auto& d) {
             const SInt16 a = SInt16(-5 + SInt32(UInt32(d[0]) % 10));
             return SInt16(a < 0 ? a + 360 : a);
         },
         -1, -1, -1, 1},
        {"175 to 185", 3, 7, 175, 185, 1, 0, [](auto& d) { return SInt16(175 + UInt32(d[0]) % 10); }, 1, -1, 2, 3},
        {"a glint: speed 0, fading, gravity", 0, 0, -1, -1, 1, 1,
         [](auto& d) { return SInt16(UInt32(d[0]) % 360); }, -1, 1, 2, -1},
        {"360 moves as 0", 2, 2, 360, 361, 0, 0, [](auto&) { return SInt16(360); }, -1, -1, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sparktest::AllOff();
        mainSEED = kSparkSeed;
        const RGBAColor* colour = TempRGBA(31, 24, 8, 32);
        DoSparks(1, c.speedMin, c.speedMax, colour, h, v, c.fade, c.angleMin, c.angleMax, c.gravity);
        const int draws = 1 + (c.byteDraw >= 0) + (c.gravityDraw >= 0) + (c.fadeDraw >= 0) + (c.speedDraw >= 0);
        const std::vector<SInt32> d = Draws(kSparkSeed, draws);
        EXPECT_EQ(mainSEED, After(kSparkSeed, draws));

        const Spark& s = _SPARK[1023];
        ASSERT_EQ(s.on, 1);
        EXPECT_EQ(s.gravity, c.gravity);
        EXPECT_EQ(s.h, h * 256);
        EXPECT_EQ(s.v, v * 256);
        EXPECT_EQ(s.angle, c.angle(d));
        const UInt8 speedByte =
            c.byteDraw >= 0 ? UInt8(c.speedMin + SInt32(UInt32(d[size_t(c.byteDraw)]) % UInt32(c.speedMax - c.speedMin)))
                            : UInt8(c.speedMin);
        EXPECT_EQ(s.speedFactor, speedByte);
        EXPECT_EQ(s.color.red, 31);
        EXPECT_EQ(s.color.green, 24);
        EXPECT_EQ(s.color.blue, 8);
        EXPECT_EQ(int(s.color.alpha), 32 - (c.fadeDraw >= 0 ? int(d[size_t(c.fadeDraw)] & 15) : 0));
        if (c.speedDraw < 0) {
            EXPECT_EQ(s.speed, 0);
            EXPECT_EQ(s.velH, 0);
            EXPECT_EQ(s.velV, 0);
            continue;
        }
        const SInt32 speed = 256 + SInt32(UInt32(d[size_t(c.speedDraw)]) % (UInt32(speedByte) * 256));
        EXPECT_EQ(s.speed, speed);
        const SInt32 a = s.angle % 360;
        EXPECT_EQ(s.velH, speed * cosTable[size_t(a)] >> 8);
        EXPECT_EQ(s.velV, speed * sinTable[size_t(a)] >> 8);
    }
}

// The speed limits 15 and 16 always give 15; equal angle limits any angle.
TEST_F(Sparks, LimitsExcludeTheUpperBound)
{
    DoSparks(200, 15, 16, TempRGBA(31, 31, 31, 32), 100, 100, 0, -1, -1, 0);
    bool wide = false;
    for (UInt32 i = 1023; i >= 824; --i) {
        ASSERT_EQ(_SPARK[i].speedFactor, 15);
        ASSERT_LT(_SPARK[i].speed, 16 * 256);
        ASSERT_GE(_SPARK[i].angle, 0);
        ASSERT_LT(_SPARK[i].angle, 360);
        wide = wide || _SPARK[i].angle >= 180;
    }
    EXPECT_TRUE(wide);
}

// A burst takes the highest free slots and is cut short when the pool runs
// out, drawing only for the sparks it made; a count of 0 makes nothing. In
// play a burst inside a wall is dropped whole; outside play it flies.
TEST_F(Sparks, ABurstTakesTheHighestFreeSlotsAndStopsAtTheBottom)
{
    // 1020 live sparks, all but slots 1022, 2, 1 and 0: a burst of 16 makes 4.
    for (UInt32 i = 0; i < 1024; ++i) _SPARK[i].on = i == 1022 || i <= 2 ? 0 : 1;
    ASSERT_EQ(sparktest::CountOn(), 1020);
    DoSparks(16, 2, 2, TempRGBA(31, 31, 31, 32), 100, 100, 0, -1, -1, 0);
    EXPECT_EQ(sparktest::CountOn(), 1024);
    for (UInt32 slot : {1022u, 2u, 1u, 0u}) EXPECT_EQ(_SPARK[slot].v, 100 * 256) << slot;
    EXPECT_EQ(mainSEED, After(kSparkSeed, 4 * 2));  // angle and speed, four sparks
    EXPECT_EQ(sparkNum, -1);

    sparktest::AllOff();
    mainSEED = kSparkSeed;
    DoSparks(0, 2, 2, TempRGBA(31, 31, 31, 32), 100, 100, 0, -1, -1, 1);
    EXPECT_EQ(sparktest::CountOn(), 0);
    EXPECT_EQ(mainSEED, kSparkSeed);

    const SInt16 inWall = EffectRoom::kColumnLeft + 8;
    DoSparks(5, 2, 4, TempRGBA(31, 31, 31, 32), inWall, 100, 1, -1, -1, 1);
    EXPECT_EQ(sparktest::CountOn(), 0);
    EXPECT_EQ(mainSEED, kSparkSeed);
    gamePLAY = 0;
    DoSparks(5, 2, 4, TempRGBA(31, 31, 31, 32), inWall, 100, 1, -1, -1, 1);
    EXPECT_EQ(sparktest::Counts(), std::vector<int>{5});
}

// A gravity spark falling onto the floor stops at the first 8-px sub-step
// that is solid, is lifted onto the surface, and goes back up at 3/4 of its
// speed, of which it keeps 7/8 before its gravity is added. One that stops
// 4 px or more into the floor is embedded and goes out.
TEST_F(Sparks, AGravitySparkLandsOnTheFloorAndBouncesAtThreeQuarters)
{
    const SInt16 top = EffectRoom::kFloorTop;  // 320
    const struct {
        const char* what;
        SInt16 v;
        SInt32 velV;
        bool bounces;
    } cases[] = {{"one sub-step", 318, 5 * 256, true},
                 {"the third of four sub-steps, 3 px in", 299, 30 * 256, true},
                 {"the third of four sub-steps, 4 px in", 300, 30 * 256, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spark& s = Put(600, c.v, -100, c.velV, 1, 6);
        MoveSparks();
        EXPECT_EQ(s.velH, -87) << "7/8, rounded toward zero";
        EXPECT_EQ(s.h, 600 * 256 - 100);
        EXPECT_EQ(s.color.alpha, 31);
        ASSERT_EQ(s.on != 0, c.bounces);
        if (!c.bounces) continue;
        EXPECT_EQ(s.v >> 8, top - 1) << "lifted onto the surface";
        EXPECT_EQ(s.velV, -(3 * c.velV) / 4 * 7 / 8 + 6 * 32);
    }
}

// Going down in play, a gravity spark goes out in water or swamp; it passes
// stairs; a spark without gravity, or any spark outside play, passes floors.
TEST_F(Sparks, WhatAFallingSparkMeets)
{
    constexpr SInt16 kSwampMask = 5;
    room.FillMask(kSwampMask, UInt8(kSwampWaterClass));
    room.Put(6, 6, 8, kSwampMask);  // x 192..223, y 256..287
    const SInt16 pool = (EffectRoom::kPoolLeft + EffectRoom::kPoolRight) / 2;
    const SInt16 stairs = EffectRoom::kStairsLeft + 40;
    const struct {
        const char* what;
        SInt16 h, v;
        UInt8 gravity, play;
        bool on;
        SInt16 row;  // where it is after the tick
    } cases[] = {
        {"into the pool, at the first sub-step", pool, 280, 1, 1, false, 288},
        {"into the swamp", 200, 250, 1, 1, false, 258},
        {"through the stairs", stairs, 305, 1, 1, true, 315},
        {"no gravity through the floor", 600, 318, 0, 1, true, 328},
        {"outside play through the floor", 600, 318, 1, 0, true, 328},
        {"outside play through the water", pool, 280, 1, 0, true, 290},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gamePLAY = c.play;
        Spark& s = Put(c.h, c.v, 0, 10 * 256, c.gravity);
        MoveSparks();
        EXPECT_EQ(s.on != 0, c.on);
        EXPECT_EQ(s.v >> 8, c.row);
    }
}

// Life: alpha 32 lives 32 ticks, going out on the 32nd; a faded one 17 to
// 32; a spark at rest stays put even with gravity (speed byte 0).
TEST_F(Sparks, ASparkLivesAtMostItsAlphaInTicks)
{
    DoSparks(40, 0, 0, TempRGBA(31, 31, 31, 32), 100, 100, 1, -1, -1, 1);
    Spark& plain = Put(300, 100, 0, 0, 1, 0, 0);
    int ticks = 0;
    int shortest = 99;
    while (sparktest::CountOn() > 0 && ticks < 40) {
        MoveSparks();
        ++ticks;
        for (UInt32 i = 984; i < 1024; ++i)
            if (!_SPARK[i].on && shortest == 99) shortest = ticks;
        if (ticks < 32) {
            ASSERT_EQ(plain.on, 1) << ticks;
        }
        ASSERT_EQ(plain.v, 100 * 256);
    }
    EXPECT_EQ(ticks, 32);
    EXPECT_GE(shortest, 17);
}

// A gravity spark started anywhere in the solid column (which reaches the
// room's top) goes out on its first tick going down: embedded, it is never
// lifted, and its mask reads stay within the room's walk.
TEST_F(Sparks, ASparkStartedInTheSolidColumnEndsWithinTheBound)
{
    const SInt16 h = EffectRoom::kColumnLeft + 16;
    for (SInt16 v : {SInt16(-40), SInt16(0), SInt16(2), SInt16(150), SInt16(EffectRoom::kFloorTop + 10)}) {
        for (SInt32 velV : {1, 256, 40 * 256}) {
            SCOPED_TRACE(testing::Message() << v << " falling " << velV);
            Spark& s = Put(h, v, 0, velV, 1);
            const UInt32 reads = wallPixelCALLS;
            MoveSparks();
            EXPECT_EQ(s.on, 0);
            EXPECT_LE(wallPixelCALLS - reads, UInt32(RoomWalkBudget(mainLEVEL)));
            EXPECT_LE(s.v >> 8, v + 8) << "no further than its first sub-step";
        }
    }
}

// A spark more than 32767 px out reads the room's nearest edge, not the
// point its pixel would wrap to in 16 bits (here the solid column).
TEST_F(Sparks, ASparkFarOutsideTheRoomReadsItsEdge)
{
    Spark& s = Put(0, 100, 0, 4 * 256, 1);
    s.h = (65536 + EffectRoom::kColumnLeft + 16) * 256;
    MoveSparks();
    EXPECT_EQ(s.on, 1);
    EXPECT_EQ(s.v >> 8, 104);
}

}  // namespace
