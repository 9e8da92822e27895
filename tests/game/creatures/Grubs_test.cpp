// The grubs: the inchworm crawl by the widths of their frames, the drop off
// a ledge, and the fall with its untested first tick and the mud sound.
#include <gtest/gtest.h>

#include "tests/game/creatures/WalkerRoom.h"

namespace {

using namespace walkertest;

// The crawling frames get widths 20, 18, 16 and 12 (10 high): a cycle of 6
// ticks carries a grub 20 - 12 = 8 px on. The fall frame is 14 x 10.
constexpr SInt16 kWidths[4] = {20, 18, 16, 12};
constexpr SInt16 kGain = kWidths[0] - kWidths[3];

class GrubTest : public WalkerRoom {
protected:
    void SetUp() override
    {
        WalkerRoom::SetUp();
        for (int i = 0; i < 4; ++i) {
            grubFRAME[i].setFrame(0, 0, kWidths[i], 10);
            grubFRAME[i].setHotRect(0, 0, 0, kWidths[i], 10);
        }
        grubfallFRAME[0].setFrame(0, 0, 14, 10);
    }
    // A crawling grub on frame `frame`, stepping its frames up (or down from
    // frame 3), without random turns.
    static SpriteGH& Grub(SInt16 x, SInt16 bottom, SInt8 facing, SInt8 frame = 0)
    {
        SpriteGH& grub = Pest(11, grubFRAME_ID, frame, x, bottom, facing);
        grub.animDir = frame == 3 ? -1 : 1;
        grub.ropeIndex = 1;
        return grub;
    }
};

// Rising frames keep the front edge and falling ones the back edge, so a
// grub facing either way runs its frames 1, 2, 3, 2, 1, 0 and gains 8 px a
// cycle, its bottom kept.
TEST_F(GrubTest, AGrubGainsTheFirstFrameWidthLessTheLastEverySixTicksEitherWay)
{
    Ledge(8, 0, 19);
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "facing " << int(facing));
        SpriteGH& grub = Grub(320, 256, facing);
        const Rect start = grub.rect;
        for (int cycle = 1; cycle <= 2; ++cycle) {
            for (SInt8 frame : {1, 2, 3, 2, 1, 0}) {
                Tick(MoveGrubs);
                ASSERT_EQ(grub.frameIndex, frame);
                EXPECT_EQ(grub.rect.right - grub.rect.left, kWidths[frame]);
                EXPECT_EQ(grub.rect.bottom, 256);
                EXPECT_EQ(grub.realRect, grub.rect);
            }
            const SInt16 gained = facing > 0 ? SInt16(grub.rect.left - start.left) : SInt16(start.right - grub.rect.right);
            EXPECT_EQ(gained, cycle * kGain) << "cycle " << cycle;
        }
    }
}

// A grub walking off a ledge is put 4 px ahead and 2 px down in its fall
// frame about its centre, and falls 4 px on the next tick.
TEST_F(GrubTest, AGrubWalkingOffALedgeDropsIntoItsFallFrame)
{
    Ledge(3, 0, 9);
    SpriteGH& grub = Grub(300, 96, 1);
    grub.leaving = 1;
    SInt16 centre = 0;
    for (int t = 0; t < 20 && grub.action == grubFRAME_ID; ++t) {
        centre = CentreX(grub.rect);
        Tick(MoveGrubs);
    }
    ASSERT_EQ(grub.action, grubfallFRAME_ID);
    EXPECT_EQ(grub.rect.right - grub.rect.left, 14);
    EXPECT_EQ(CentreX(grub.rect), centre + 4);
    EXPECT_EQ(grub.rect.bottom, 98);
    EXPECT_EQ(grub.leaving, 0);
    Tick(MoveGrubs);
    EXPECT_EQ(grub.rect.bottom, 102);
}

// A falling grub's untested fall ticks go through a floor 2 px under it;
// the first tested one lands it on that floor with the mud sound, crawling
// at a random frame and stepping its frames down from frame 3.
TEST_F(GrubTest, AFallingGrubLandsAfterItsUntestedTicksWithTheMudSound)
{
    Ledge(8, 0, 19);
    const struct {
        SInt16 untested;
        SInt8 landing;
    } cases[] = {{1, 3}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "untested ticks " << c.untested << ", landing frame " << int(c.landing));
        SpriteGH& grub = Pest(11, grubfallFRAME_ID, 0, 200, 254, 1);
        grub.crawlCounter = c.untested;
        if (c.untested) {
            Tick(MoveGrubs);
            EXPECT_EQ(grub.action, grubfallFRAME_ID);
            EXPECT_EQ(grub.rect.bottom, 258);
            EXPECT_EQ(VoiceOf(mudSND), nullptr);
        }
        mainSEED = SeedWhere([&](UInt32 d) { return SInt8(d & 3) == c.landing; });
        Tick(MoveGrubs);
        EXPECT_EQ(grub.action, grubFRAME_ID);
        EXPECT_EQ(grub.frameIndex, c.landing);
        EXPECT_EQ(grub.animDir, c.landing == 3 ? -1 : 1);
        EXPECT_EQ(grub.rect.bottom, 256);
        EXPECT_EQ(CentreX(grub.rect), 200);
        EXPECT_EQ(grub.velV, 0);
        EXPECT_EQ(grub.realRect, grub.rect);
        EXPECT_NE(VoiceOf(mudSND), nullptr);
        for (auto& v : voices) v.Stop();
    }
}

}  // namespace
