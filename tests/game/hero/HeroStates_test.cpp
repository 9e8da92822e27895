// Setting the hero's action: the rect fitted to the new frame by its anchors,
// and the ducked pose.
#include "game/hero/HeroStates.h"

#include <gtest/gtest.h>

#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// The frames used get sizes of their own: climbing 21 x 50 (frame 0) and
// 40 x 30 (frame 2), standing 20 x 60, ducking 30 x 36 (frame 2).
class SetActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        climbFRAME[0].setFrame(0, 0, 21, 50);
        climbFRAME[2].setFrame(0, 0, 40, 30);
        standFRAME[0].setFrame(0, 0, 20, 60);
        duckFRAME[2].setFrame(0, 0, 30, 36);
        HERO.action = standFRAME_ID;
        HERO.frameIndex = 0;
        HERO.rect = Rect{40, 100, 100, 131};  // 31 wide, 60 high
        HERO.facing = 1;
    }
};

TEST_F(SetActionTest, TheAnchorsKeepTheirEdgeOrTheCentre)
{
    const struct {
        SInt8 h, v;
        Rect rect;
    } cases[] = {
        // The centre of an odd width: 115, so left 105; the bottom kept.
        {0, -1, {50, 105, 100, 126}}, {-1, -1, {50, 110, 100, 131}},  // right edge kept
        {1, -1, {50, 100, 100, 121}},                                 // left edge kept
        {1, 1, {40, 100, 90, 121}},                                   // top kept
        {0, 0, {45, 105, 95, 126}},                                   // both centres
    };
    for (const auto& c : cases) {
        HERO.rect = Rect{40, 100, 100, 131};
        SetHeroAction(climbFRAME_ID, 0, c.h, c.v);
        EXPECT_EQ(HERO.rect, c.rect) << int(c.h) << "," << int(c.v);
        EXPECT_EQ(HERO.action, climbFRAME_ID);
        EXPECT_EQ(HERO.frameIndex, 0);
        EXPECT_EQ(HERO.stepCount, 0);
    }
    // Another frame of the array sizes the rect.
    SetHeroAction(climbFRAME_ID, 2, 1, -1);
    EXPECT_EQ(HERO.rect, (Rect{65, 105, 95, 145}));
    EXPECT_EQ(HERO.prevAction, climbFRAME_ID);
}

TEST_F(SetActionTest, TheMaceStandShowsTheStandingFramesAndBadActionsChangeNothing)
{
    SetHeroAction(kStandWithMaceAction, 0, 0, -1);
    EXPECT_EQ(HERO.action, kStandWithMaceAction);
    EXPECT_EQ(HERO.frame, standFRAME);
    EXPECT_EQ(HERO.rect, (Rect{40, 105, 100, 125}));

    const Rect before = HERO.rect;
    for (const auto& [action, frame] :
         {std::pair<SInt16, SInt8>{-1, 0}, {358, 0}, {kFrameListSize, 0}, {climbFRAME_ID, 3}, {climbFRAME_ID, -1}}) {
        SetHeroAction(action, frame, 0, -1);
        EXPECT_EQ(HERO.action, kStandWithMaceAction) << action << " " << int(frame);
        EXPECT_EQ(HERO.rect, before);
    }
}

TEST_F(SetActionTest, AtAPointTheRectIsCentredOnIt)
{
    SetHeroActionAt(climbFRAME_ID, 0, 200, 101);
    EXPECT_EQ(HERO.rect, (Rect{76, 190, 126, 211}));
}

TEST_F(SetActionTest, DuckingTakesTheLastDuckFrameAndStepsForward)
{
    for (SInt8 facing : {SInt8(1), SInt8(-1), SInt8(0)}) {
        HERO.rect = Rect{40, 100, 100, 130};
        HERO.facing = facing;
        HERO.actionFlags[kActRunCount] = 3;
        HeroDuck();
        EXPECT_EQ(HERO.action, duckFRAME_ID);
        EXPECT_EQ(HERO.frameIndex, 2);
        EXPECT_EQ(HERO.rect, (Rect{64, SInt16(100 + facing), 100, SInt16(130 + facing)})) << int(facing);
        EXPECT_EQ(HERO.actionFlags[kActRunCount], 0);
    }
}

}  // namespace
