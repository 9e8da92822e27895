// The markers: the exit marker fades in and out by 8 a tick and bobs toward
// its exit, the training marker fades out by 3 a tick once its alpha drops
// below 32; both switch themselves off.
#include "game/frontend/Markers.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr Rect kPlace{300, 400, 330, 460};

class MarkersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (SpriteGH* m : {&exitMARK, &trainMARK}) {
            m->Reset();
            m->on = 0;
        }
    }
    void TearDown() override { SetUp(); }

    // The exit marker as the hero's exit check places it at a right exit:
    // faded out, fading in, bobbing with a bound of -2.
    static void PlaceExitMarker(SInt8 facing)
    {
        exitMARK.Reset();
        exitMARK.rect = kPlace;
        exitMARK.Activate();
        exitMARK.facing = facing;
        exitMARK.extraFlags[0] = UInt8(SInt8(-2 * facing));
        exitMARK.animDir = 1;
        exitMARK.fadeLevel = 0;
        exitMARK.spriteColor.alpha = 0;
    }
};

TEST_F(MarkersTest, ExitMarkerFadesInToFullInFourTicksAndOutInFour)
{
    PlaceExitMarker(1);
    for (int level : {8, 16, 24, 32, 32, 32}) {
        AnimateMarker();
        EXPECT_EQ(exitMARK.fadeLevel, level);
        EXPECT_EQ(exitMARK.spriteColor.alpha, level);
        EXPECT_EQ(exitMARK.on, 1);
    }
    exitMARK.animDir = -1;
    for (int level : {24, 16, 8, 0}) {
        AnimateMarker();
        EXPECT_EQ(exitMARK.fadeLevel, level);
        EXPECT_EQ(exitMARK.spriteColor.alpha, level);
    }
    EXPECT_EQ(exitMARK.on, 0);
    AnimateMarker();
    EXPECT_EQ(exitMARK.fadeLevel, 0) << "an off marker is left alone";

    // Turned back part way in, at a level between the steps: off after two
    // ticks, at 0 rather than below.
    PlaceExitMarker(-1);
    AnimateMarker();
    exitMARK.animDir = -1;
    exitMARK.fadeLevel = 12;
    AnimateMarker();
    EXPECT_EQ(exitMARK.on, 1);
    AnimateMarker();
    EXPECT_EQ(exitMARK.on, 0);
    EXPECT_EQ(exitMARK.fadeLevel, 0);
    EXPECT_EQ(exitMARK.spriteColor.alpha, 0);
}

// Shown at 32 the training marker stays; below 32 (the success signal takes
// 1) it loses 3 a tick and goes off instead of wrapping below 0.
TEST_F(MarkersTest, TrainingMarkerBelowFullFadesByThreeAndSwitchesOff)
{
    const struct {
        UInt16 start;
        std::vector<int> alphas;  // after each tick while on
    } cases[] = {
        {32, {32, 32, 32}}, {31, {28, 25, 22, 19, 16, 13, 10, 7, 4, 1}}, {3, {}}, {2, {}}, {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        trainMARK.Reset();
        trainMARK.Activate();
        trainMARK.spriteColor.alpha = c.start;
        for (int alpha : c.alphas) {
            AnimateMarker();
            EXPECT_EQ(trainMARK.on, 1);
            EXPECT_EQ(trainMARK.spriteColor.alpha, alpha);
        }
        if (c.start == 32) continue;
        AnimateMarker();
        EXPECT_EQ(trainMARK.on, 0);
        EXPECT_EQ(trainMARK.spriteColor.alpha, 0);
    }
}

// The exit marker bobs sideways, first away from its exit and back, 6 px at
// most, a whole swing every 10 ticks and no drift; its moves go to the
// interpolation's deltas. The training marker bobs up and down by its own
// bound, and a bound of 0 keeps it still.
TEST_F(MarkersTest, MarkersBobAlongTheirAxisAndComeBack)
{
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(int(facing));
        PlaceExitMarker(facing);
        std::vector<int> offsets;  // toward the exit positive
        for (int tick = 0; tick < 16; ++tick) {
            const SInt16 before = exitMARK.rect.left;
            exitMARK.moveDeltaH = 0;
            MoveMarker();
            EXPECT_EQ(exitMARK.moveDeltaH, exitMARK.rect.left - before);
            EXPECT_EQ(exitMARK.rect.top, kPlace.top);
            EXPECT_EQ(exitMARK.rect.right - exitMARK.rect.left, kPlace.right - kPlace.left);
            offsets.push_back((exitMARK.rect.left - kPlace.left) * facing);
        }
        EXPECT_EQ(offsets, (std::vector<int>{-1, -3, -5, -6, -6, -5, -3, -1, 0, 0, -1, -3, -5, -6, -6, -5}));
    }

    trainMARK.rect = kPlace;
    trainMARK.Activate();
    trainMARK.spriteColor.alpha = 32;
    for (int tick = 0; tick < 5; ++tick) MoveMarker();
    EXPECT_EQ(trainMARK.rect, kPlace) << "no bound, no bob";
    trainMARK.extraFlags[0] = 1;
    MoveMarker();
    EXPECT_EQ(trainMARK.rect.top, kPlace.top + 1);
    EXPECT_EQ(trainMARK.rect.left, kPlace.left);

    // Off, neither moves.
    exitMARK.on = trainMARK.on = 0;
    const Rect exitAt = exitMARK.rect, trainAt = trainMARK.rect;
    MoveMarker();
    EXPECT_EQ(exitMARK.rect, exitAt);
    EXPECT_EQ(trainMARK.rect, trainAt);
}

}  // namespace
