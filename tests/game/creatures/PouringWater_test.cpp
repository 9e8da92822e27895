// The bucket's water stepping down the bucket's side and starting the water
// column, and the torches' flicker.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/creatures/PouringWater.h"
#include "game/rooms/Activators.h"
#include "game/shell/DataFiles.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/BossAnimationRoom.h"

namespace {

using bossanim::BossAnimationRoom;

class PouringWaterTest : public BossAnimationRoom {
protected:
    void SetUp() override
    {
        BossAnimationRoom::SetUp();
        // Each frame of the water 4 px wider and 2 px taller than the last,
        // so that its resizing about the centre shows.
        for (SInt16 i = 0; i < 5; ++i) {
            bulkwaterFRAME[i].setFrame(0, 0, SInt16(16 + 4 * i), SInt16(16 + 2 * i));
            bulkwaterFRAME[i].setHotRect(0, 0, 0, SInt16(16 + 4 * i), SInt16(16 + 2 * i));
        }
        Size(pourwaterFRAME, 16, 48);
        herotest::AllOff(_SPEC);
        herotest::AllOff(_TORCH);
        WATER.Reset();
        WATER.on = 0;
    }
    void TearDown() override
    {
        herotest::AllOff(_SPEC);
        herotest::AllOff(_TORCH);
        WATER.Reset();
        WATER.on = 0;
        BossAnimationRoom::TearDown();
    }

    // The water as the tipping bucket starts it, centred on (h, v), after
    // `delay` animation ticks.
    static void StartWater(SInt16 h, SInt16 v, SInt16 delay)
    {
        WATER.Reset();
        StartAction(WATER, bulkwaterFRAME_ID);
        CenterRectToFrame(&WATER.rect, h, v, WATER.CurrentFrame());
        WATER.Activate();
        WATER.stepCount = delay;
        WATER.spriteColor.alpha = 16;
        WATER.pixMap = reinterpret_cast<mac::PixMapHandle>(0x5000);
    }
    // Twice the centre, so that halves show.
    static std::pair<int, int> Centre2(const Rect& r) { return {r.left + r.right, r.top + r.bottom}; }
};

// After its delay the water steps a frame an animation tick, keeping its
// centre as it grows, moving down 4, 7, 6 and 2 px and 2 px right on the
// third; it splashes on the hero's own voice on the first; on the fourth the
// column starts in the highest free special slot, centred 16 px right of
// the water's left and 6 px below its bottom, a segment shorter than its
// frame, falling, with six ticks to linger and two before it may splash,
// half translucent and drawn from the water's sheet. The water then rests.
TEST_F(PouringWaterTest, WaterStepsDownTheBucketAndStartsTheColumn)
{
    TestVoices sounds({&splashSND[2]});
    StartWater(200, 100, 2);
    _SPEC[31].on = 1;
    for (int t = 0; t < 2; ++t) {
        AnimateWater();
        EXPECT_EQ(WATER.frameIndex, 0);
    }
    const std::vector<std::pair<int, int>> moves = {{0, 4}, {0, 7}, {2, 6}, {0, 2}};
    for (size_t k = 0; k < moves.size(); ++k) {
        const auto before = Centre2(WATER.rect);
        AnimateWater();
        ASSERT_EQ(WATER.frameIndex, SInt8(k + 1));
        EXPECT_EQ(WATER.rect.right - WATER.rect.left, 16 + 4 * SInt16(k + 1));
        const auto after = Centre2(WATER.rect);
        EXPECT_EQ(after.first - before.first, 2 * moves[k].first) << k;
        EXPECT_EQ(after.second - before.second, 2 * moves[k].second) << k;
        EXPECT_EQ(sounds.heroVoice.CurrentSound() == &splashSND[2], k == 0) << k;
        EXPECT_EQ(_SPEC[30].on, k == 3);
        sounds.Hush();
    }
    const SpriteGH& column = _SPEC[30];
    EXPECT_EQ(specNum, 30);
    EXPECT_EQ(column.action, pourwaterFRAME_ID);
    EXPECT_EQ(column.frameIndex, 3);
    const SInt16 h = SInt16(WATER.rect.left + 16), v = SInt16(WATER.rect.bottom + 6);
    EXPECT_EQ(column.rect, (Rect{SInt16(v - 24), SInt16(h - 8), SInt16(v + 24 - 16), SInt16(h + 8)}));
    EXPECT_EQ(column.counter, 6);
    EXPECT_EQ(column.marked, 1);
    EXPECT_EQ(column.timer2, 2);
    EXPECT_EQ(column.held, 0);
    EXPECT_EQ(column.spriteColor.alpha, 16);
    EXPECT_EQ(column.pixMap, WATER.pixMap);

    const Rect rested = WATER.rect;
    for (int t = 0; t < 5; ++t) AnimateWater();
    EXPECT_EQ(WATER.frameIndex, 4);
    EXPECT_EQ(WATER.rect, rested);
    int columns = 0;
    for (UInt32 i = 0; i < _SPEC.Size(); ++i) columns += _SPEC[i].on && _SPEC[i].action == pourwaterFRAME_ID;
    EXPECT_EQ(columns, 1);
}

// With every special slot taken the water still runs its frames but no
// column pours; water that is off or in another action is left alone.
TEST_F(PouringWaterTest, NoColumnFromAFullSpecialPoolAndNothingFromOtherWater)
{
    for (UInt32 i = 0; i < _SPEC.Size(); ++i) {
        _SPEC[i].Reset();
        _SPEC[i].on = 1;
    }
    StartWater(200, 100, 0);
    for (int t = 0; t < 6; ++t) AnimateWater();
    EXPECT_EQ(WATER.frameIndex, 4);
    EXPECT_EQ(specNum, -1);
    for (UInt32 i = 0; i < _SPEC.Size(); ++i) EXPECT_NE(_SPEC[i].action, pourwaterFRAME_ID);

    for (const bool off : {true, false}) {
        StartWater(200, 100, 0);
        if (off)
            WATER.on = 0;
        else
            StartAction(WATER, splashFRAME_ID);
        const Rect before = WATER.rect;
        AnimateWater();
        EXPECT_EQ(WATER.frameIndex, 0);
        EXPECT_EQ(WATER.rect, before);
    }
}

// Torches made side by side start out of step (slot mod 3); each shows its
// next flame every animation tick once its delay has run out.
TEST_F(PouringWaterTest, TorchesFlickerOutOfStepEveryTick)
{
    for (int i = 0; i < 8; ++i) ActivateTorch(mainLEVEL.GetPieceRect(40 + i), 40 + i, 0, UInt8(i % 2), 0, 0);
    for (UInt32 slot = 0; slot < 8; ++slot) {
        ASSERT_TRUE(_TORCH[slot].on);
        EXPECT_EQ(_TORCH[slot].frameIndex, SInt8(slot % 3)) << slot;
    }
    _TORCH[5].stepCount = 2;
    const std::vector<SInt8> slot0 = {1, 2, 3, 0, 1};
    const std::vector<SInt8> slot5 = {2, 2, 3, 0, 1};  // its delay first
    for (size_t t = 0; t < slot0.size(); ++t) {
        AnimateTorches();
        EXPECT_EQ(_TORCH[0].frameIndex, slot0[t]) << t;
        EXPECT_EQ(_TORCH[5].frameIndex, slot5[t]) << t;
    }
    EXPECT_EQ(torchNum, -1);
}

}  // namespace
