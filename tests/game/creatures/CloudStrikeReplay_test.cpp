// A night-time storm replays exactly: two storm clouds drift at the view's
// top at 23:00, one of them over the hero as he holds his shield up; its
// bolt charges the shield on the first tick, both clouds wait 45 ticks
// more, the hero shows his new power and lowers the shield, and the clouds
// then strike the ground with their sparks and flashes. The hero stands
// still for 400 ticks while the input recorder records; a fresh process of
// this test program plays the saved demo with no input: every tick's state
// hash and the final random seed must be the same in both.
#include <gtest/gtest.h>

#include <vector>

#include "game/creatures/Clouds.h"
#include "game/rooms/MechanismPlacement.h"
#include "tests/game/creatures/CreatureFightRoom.h"

namespace {

using namespace creaturefight;

const ReplayPlan kPlan{"GH3_CLOUD_STRIKE_REPLAY_FOLDER",
                       "CloudStrikeReplayTest.DISABLED_ReplaysTheRecordedStormWhenAsked",
                       "cloud-strike-hashes.txt",
                       "cloud-strike-replay-output.txt",
                       "Cloud strike"_p,
                       "Scripted storm"_p,
                       0x3C6EF372u,
                       0x1B873593u};

constexpr int kTicks = 400;
constexpr SInt16 kHeroLeft = 300;

class CloudStrikeReplayTest : public CreatureFightFixture {
protected:
    void SetUp() override
    {
        CreatureFightFixture::SetUp();
        savedTime = gameTIME;
    }
    void TearDown() override
    {
        FreshClouds();
        Cond(kCondShieldStruck) = 0;
        gameTIME = savedTime;
        CreatureFightFixture::TearDown();
    }
    static void FreshClouds()
    {
        FreshPool(_CLOUD);
        levelEXTRA.lightningCount = 0;
    }
    // Two clouds placed at night, the first over the hero, who holds his
    // shield up; their bolts (frame 2) reach the ground from the view's top.
    static void BeginStorm()
    {
        FreshClouds();
        gameTIME.Set(23, 0, 0);
        const SInt16 heights[3] = {24, 200, creaturefight::kGround + 8};
        for (int i = 0; i < 3; ++i) {
            lightCloudFRAME[i].setFrame(0, 0, 64, heights[i]);
            lightCloudFRAME[i].setHotRect(0, 0, 0, 64, heights[i]);
        }
        // Centred 6 px left of his centre: after its first drift of 4 px
        // either way he is still inside its band.
        const SInt16 c = SInt16(kHeroLeft + kHeroW / 2 - 6);
        PlaceCloud(Rect{0, SInt16(c - 16), 32, SInt16(c + 16)});
        PlaceCloud(Rect{0, 80, 32, 112});
        SetHeroAction(shieldholdFRAME_ID, 2, 0, -1);
        HERO.animDir = 1;
        Cond(kCondShieldTicks) = UInt8(GameSecs(1.6f));
    }
    std::vector<UInt64> Play(bool live, int* charged, int* groundStrikes)
    {
        const std::vector<Scene> scenes{{kHeroLeft, creaturefight::kGround, 1, {{0, kTicks}}, kTicks}};
        bool striking[2] = {false, false};
        auto observe = [&] {
            if (!charged) return;
            if (Cond(kCondShieldStruck) && *charged < 0) *charged = _CLOUD[0].timer + _CLOUD[1].timer;
            for (int i = 0; i < 2; ++i) {
                const bool now = _CLOUD[UInt32(i)].wasHit != 0;
                if (now && !striking[i] && *charged >= 0 && !Cond(kCondShieldStruck)) ++*groundStrikes;
                striking[i] = now;
            }
        };
        return Run(scenes, live, BeginStorm, observe);
    }

    Time savedTime{};
};

TEST_F(CloudStrikeReplayTest, RecordedStormReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    int charged = -1, groundStrikes = 0;
    RecordAndReplayInChild(
        kPlan, [&] { return Play(true, &charged, &groundStrikes); },
        [&] {
            EXPECT_GE(charged, 2 * (67 + 45)) << "the shield was charged and both clouds waited 45 ticks more";
            EXPECT_GE(groundStrikes, 2);
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(CloudStrikeReplayTest, DISABLED_ReplaysTheRecordedStormWhenAsked)
{
    const char* folder = ReplayFolder(kPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedStormReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kPlan, folder, [&] { return Play(false, nullptr, nullptr); });
}

}  // namespace
