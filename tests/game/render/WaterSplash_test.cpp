// Falls ending in water, swamp water or tree tops: the sprite climbs to the
// surface and a splash or a burst of leaves takes over.
#include <gtest/gtest.h>

#include "engine/gfx/Frames.h"
#include "game/render/WaterSplash.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"

namespace {

// A 10 x 8 cell room (320 x 256), its columns (32 px each) in layer 3:
//   2  water (6) from row 5 (y 160) down       3  swamp water (40), the same
//   4  tree (11) in rows 3-5 (y 96-191)         6  water all the way up
//   7  tree all the way up                      0  nothing
// Every frame is 32 x 32 but the splash's, 48 x 24.
class FallEndings : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (UInt8 c : {6, 11, 40}) room.FillMask(c, c);
        for (SInt16 row = 0; row < 8; ++row) {
            if (row >= 5) room.Put(3, 2, row, 6);
            if (row >= 5) room.Put(3, 3, row, 40);
            if (row >= 3 && row <= 5) room.Put(3, 4, row, 11);
            room.Put(3, 6, row, 6);
            room.Put(3, 7, row, 11);
        }
        SizeEveryFrame(32, 32);
        for (Frame& f : splashFRAME) f.frameRect = Rect{0, 0, 24, 48};
        AllOff();
        savedSlime = slimeTABLE[0];
        slimeTABLE[0] = reinterpret_cast<Ptr>(&slimeStandIn);
    }
    void TearDown() override
    {
        AllOff();
        slimeTABLE[0] = savedSlime;
        _GENER[kGenerator].count = 0;
    }
    static void AllOff()
    {
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 0;
        for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 0;
        extraNum = -1;
    }
    // A live pest in frame 0 of `action`, 24 px wide and 32 tall, its
    // bottom edge at `bottom`, centred on column `column`'s middle; its
    // part 0 is on.
    static SpriteGH& Falling(SInt16 column, SInt16 bottom, SInt16 action = rockFRAME_ID)
    {
        SpriteGH& s = _PEST[3];
        s.Reset();
        StartAction(s, action);
        const SInt16 mid = SInt16(column * 32 + 16);
        s.rect = Rect{SInt16(bottom - 32), SInt16(mid - 12), bottom, SInt16(mid + 12)};
        s.Activate();
        s.parts[0].on = 1;
        s.lookup = nullptr;
        return s;
    }

    static constexpr UInt32 kGenerator = 2;
    RoomFixture room{10, 8};
    Ptr savedSlime = nullptr;
    char slimeStandIn = 0;
};

// A rock whose probe row is 10 px under the surface rises 10 px, onto the
// row above the water; the splash is spawned on its centre, then stands on
// that line at its own scale, 4 px lower; the rock is gone, and its
// generator has one fewer on. Swamp water asks for the swamp-coloured one.
TEST_F(FallEndings, ARockInWaterRisesToTheSurfaceAndLeavesASplash)
{
    for (SInt16 column : {2, 3}) {
        AllOff();
        SpriteGH& rock = Falling(column, 169);
        rock.generator = SInt8(kGenerator);
        _GENER[kGenerator].count = 1;
        EXPECT_EQ(CheckWaterSplash_Self(rock, 3, 0x8000, nullptr, 1), 1);
        EXPECT_EQ(rock.rect.bottom, 159) << column;
        EXPECT_EQ(rock.on, 0) << column;
        EXPECT_EQ(_GENER[kGenerator].count, 0) << column;
        const SInt16 mid = SInt16(column * 32 + 16);
        ASSERT_EQ(extraNum, SInt8(_EXTRA.Size() - 1));
        const SpriteGH& splash = _EXTRA[UInt32(extraNum)];
        EXPECT_TRUE(splash.on);
        EXPECT_EQ(splash.action, splashFRAME_ID);
        EXPECT_EQ(splash.kind, column == 3 ? 1 : 0);
        EXPECT_EQ(splash.lookup, column == 3 ? swampTABLE : nullptr);
        EXPECT_EQ(splash.frameIndex, 3);
        EXPECT_EQ(splash.scale, 0x8000);
        // Half of 48 x 24, bottom on 159, then 4 px down.
        EXPECT_EQ(splash.rect, (Rect{151, SInt16(mid - 12), 163, SInt16(mid + 12)})) << column;
    }
}

// With every effect slot taken the rock still goes; nothing else moves.
TEST_F(FallEndings, AFullEffectsPoolStillTakesTheRock)
{
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) {
        _EXTRA[i].on = 1;
        _EXTRA[i].rect = Rect{1, 2, 3, 4};
    }
    SpriteGH& rock = Falling(2, 180);
    EXPECT_EQ(CheckWaterSplash_Self(rock, 0, 0x10000, nullptr, 0), 1);
    EXPECT_EQ(rock.on, 0);
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) EXPECT_EQ(_EXTRA[i].rect, (Rect{1, 2, 3, 4})) << i;
}

// A fall onto a tree top: the sprite climbs to the tree's top edge (row 96)
// and becomes a leaves burst of its own scale, 4 px lower, in the slime
// colours at half brightness, its parts off.
TEST_F(FallEndings, AFallIntoATreeBecomesADimmedLeavesBurstAtTheTreeTop)
{
    SpriteGH& s = Falling(4, 150);
    EXPECT_EQ(CheckTreesCrash_Self(s, 2, 0x8000, nullptr, 1), 1);
    EXPECT_EQ(s.on, 1);
    EXPECT_EQ(s.action, hayFRAME_ID);
    EXPECT_EQ(s.frameIndex, 2);
    EXPECT_EQ(s.scale, 0x8000);
    EXPECT_EQ(s.rect, (Rect{83, 136, 99, 152}));
    EXPECT_EQ(s.lookup, slimeTABLE[0]);
    EXPECT_EQ(s.spriteColor.red, 16);
    EXPECT_EQ(s.spriteColor.green, 16);
    EXPECT_EQ(s.spriteColor.blue, 16);
    EXPECT_EQ(s.spriteColor.alpha, 32);
    EXPECT_EQ(s.parts[0].on, 0);
    EXPECT_EQ(s.moveDeltaV, 0);
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) EXPECT_FALSE(_EXTRA[i].on) << i;
}

// Grave dirt: the sprite itself becomes the splash, keeping its generator.
TEST_F(FallEndings, ASpriteTurnedIntoASplashKeepsItsGenerator)
{
    SpriteGH& s = Falling(1, 132);
    s.generator = 3;
    DoSplash_Self(s, 1, 0x10000);
    EXPECT_EQ(s.on, 1);
    EXPECT_EQ(s.action, splashFRAME_ID);
    EXPECT_EQ(s.frameIndex, 1);
    EXPECT_EQ(s.generator, 3);
    EXPECT_EQ(s.parts[0].on, 0);
    EXPECT_EQ(s.rect, (Rect{112, 24, 136, 72}));
}

// Neither water nor tree under it: nothing changes. A column of water or
// tree up to the room's top is climbed only to the top row, never past it.
TEST_F(FallEndings, DryGroundChangesNothingAndAClimbStopsAtTheRoomsTop)
{
    SpriteGH& s = Falling(0, 150);
    const Rect at = s.rect;
    EXPECT_EQ(CheckWaterSplash_Self(s, 0, 0x10000, nullptr, 1), 0);
    EXPECT_EQ(CheckTreesCrash_Self(s, 0, 0x10000, nullptr, 1), 0);
    EXPECT_EQ(s.rect, at);
    EXPECT_EQ(s.on, 1);
    EXPECT_EQ(s.action, rockFRAME_ID);
    EXPECT_EQ(s.parts[0].on, 1);
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) EXPECT_FALSE(_EXTRA[i].on) << i;

    SpriteGH& rock = Falling(6, 200);
    EXPECT_EQ(CheckWaterSplash_Self(rock, 0, 0x10000, nullptr, 0), 1);
    EXPECT_EQ(rock.rect.bottom, 0);
    SpriteGH& leaves = Falling(7, 200);
    EXPECT_EQ(CheckTreesCrash_Self(leaves, 0, 0x10000, nullptr, 0), 1);
    EXPECT_EQ(leaves.rect.bottom, 4);
}

}  // namespace
