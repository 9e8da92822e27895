// The fire blast: where its smoke clouds start and how they rise, the random
// draws they take, and the sparks.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/FireBlast.h"
#include "tests/game/creatures/MoverRoom.h"
#include "tests/game/creatures/SparkBursts.h"

namespace {

using movertest::MoverRoom;

class FireBlastTest : public MoverRoom {
protected:
    // A burning sprite `w` px wide and 40 high with its top-left at (100, 50).
    static SpriteGH& Burning(SInt16 w) { return Place(_GUARD, 100, 50, w, 40); }
    void SetUp() override
    {
        MoverRoom::SetUp();
        sparktest::AllOff();
    }
    // The bursts of sparks made.
    static int Sparks() { return int(sparktest::Bursts().size()); }
};

TEST_F(FireBlastTest, CloudsRiseFromTheSpritesMiddleLineInsideItsBand)
{
    SpriteGH& guard = Burning(96);
    std::set<SInt16> xs;
    for (int round = 0; round < 4; ++round) {
        herotest::AllOff(_SPEC);
        FireBlast(&guard, 8, 0, 1, nullptr);
        EXPECT_EQ(blasttest::CountOn(_SPEC), 8);
        for (UInt32 i = 24; i < 32; ++i) {
            const SpriteGH& c = _SPEC[i];
            ASSERT_TRUE(c.on);
            EXPECT_EQ(c.action, smokecloudFRAME_ID);
            EXPECT_EQ(c.frameIndex, 0);
            const SInt16 x = SInt16(c.rect.left + 8), y = SInt16(c.rect.top + 8);
            EXPECT_GE(x, 116);
            EXPECT_LE(x, 195);
            xs.insert(x);
            EXPECT_EQ(y, 70);
            EXPECT_TRUE(c.velV == -1 || c.velV == -2) << c.velV;
            EXPECT_EQ(c.timer, 1);
            EXPECT_GE(c.stepCount, 1);
            EXPECT_LE(c.stepCount, 3);
            EXPECT_EQ(c.animDir, 1);
            EXPECT_EQ(c.spriteColor.red, 12);
            EXPECT_EQ(c.spriteColor.blue, 12);
            EXPECT_EQ(c.spriteColor.alpha, 16);
        }
    }
    EXPECT_GT(xs.size(), 8u) << "the clouds spread along the band";
    EXPECT_EQ(Sparks(), 0);
}

// Each cloud draws its x (only when the band has width), its rise and its
// delay, in that order.
TEST_F(FireBlastTest, ANarrowSpriteSendsItsCloudsFromItsCentre)
{
    struct Case {
        SInt16 width;
        int draws;
    } const cases[] = {{33, 3}, {32, 2}, {20, 2}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        herotest::AllOff(_SPEC);
        SpriteGH& guard = Burning(c.width);
        UInt32 expected = mainSEED;
        for (int i = 0; i < 4 * c.draws; ++i) SubRandom_Seed(&expected);
        FireBlast(&guard, 4, 0, 1, nullptr);
        EXPECT_EQ(mainSEED, expected);
        for (UInt32 i = 28; i < 32; ++i) {
            const SInt16 x = SInt16(_SPEC[i].rect.left + 8);
            if (c.width > 32)
                EXPECT_EQ(x, 116);
            else
                EXPECT_EQ(x, 100 + c.width / 2);
        }
    }
}

TEST_F(FireBlastTest, SparksComeFromTheRectsCentreWithoutClouds)
{
    SpriteGH& guard = Burning(64);
    Rect struck{10, 20, 31, 61};
    FireBlast(&guard, 0, 20, 0, &struck);
    EXPECT_EQ(blasttest::CountOn(_SPEC), 0);
    EXPECT_EQ(sparktest::Bursts(), (std::vector<sparktest::Burst>{{40, 20, 20}}));
}

TEST_F(FireBlastTest, AFullPoolDropsTheRestOfTheCloudsButNotTheSparks)
{
    for (UInt32 i = 0; i < _SPEC.Size(); ++i) _SPEC[i].on = i >= 3;
    SpriteGH& guard = Burning(64);
    FireBlast(&guard, 8, 5, 1, nullptr);
    EXPECT_EQ(blasttest::CountOn(_SPEC), 32);
    EXPECT_EQ(Sparks(), 1);
}

}  // namespace
