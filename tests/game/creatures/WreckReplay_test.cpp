// A crash of the flying machine replays exactly: in the creature fights'
// walled room the broken machine falls with the hero from 80 px above the
// ground, crashes where it lands (the hero thrown out, a blast at its foot)
// and burns with sparks, flames and smoke while the recorder records; a
// fresh process of this test program plays the saved demo with no input:
// every tick's state hash and the final random seed must be the same in
// both.
#include <gtest/gtest.h>

#include <vector>

#include "game/creatures/ChopperWreck.h"
#include "game/hero/HeroStates.h"
#include "game/shell/GameRecords.h"
#include "tests/game/creatures/CreatureFightRoom.h"

namespace {

using namespace creaturefight;

const ReplayPlan kWreckPlan{"GH3_WRECK_REPLAY_FOLDER",
                            "WreckReplayTest.DISABLED_ReplaysTheRecordedCrashWhenAsked",
                            "wreck-hashes.txt",
                            "wreck-replay-output.txt",
                            "Wreck crash"_p,
                            "Scripted crash"_p,
                            0x3C6EF372u,
                            0x5851F42Du};

constexpr int kWreckTicks = 90;
constexpr SInt16 kStartLeft = 300;

class WreckReplayTest : public CreatureFightFixture {
protected:
    void TearDown() override
    {
        freeCHOP.Reset();
        FreshPool(_BOSSPOW);
        CreatureFightFixture::TearDown();
    }

    // The machine, broken, starts to fall with the hero in it, its bottom
    // 80 px above the ground; no wreck, no flames yet.
    static void BeginFall()
    {
        freeCHOP.Reset();
        FreshPool(_BOSSPOW);
        OffsetSprite(HERO, 0, -80);
        SetHeroAction(chopflyFRAME_ID, 0, 0, -1);
        HERO.conditionFlags[kCondFlyingMachine] = 1;
        CHOP.liftOff = CHOP.engineOn = CHOP.broken = 1;
        HeroFall_Chopper();
        HERO.velV = 0;
    }

    // The tick the wreck started to burn (-1: never), whether the hero lay
    // thrown out of it then, and the flames seen over all the ticks.
    struct Seen {
        int ticks = 0;
        int crash = -1;
        bool thrownOut = false;
        int flames = 0;
    };

    std::vector<UInt64> Play(bool live, Seen* seen)
    {
        const auto observe = [seen] {
            if (!seen) return;
            if (seen->crash < 0 && freeCHOP.active && freeCHOP.state[0] == chopcrashFRAME_ID) {
                seen->crash = seen->ticks;
                seen->thrownOut = HERO.action == fallFRAME_ID && !HERO.alive;
            }
            for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) seen->flames += _BOSSPOW[i].on;
            ++seen->ticks;
        };
        return Run(CyclePlan({{kRight, 10}, {0, 10}}, kStartLeft, kWreckTicks), live, BeginFall, observe);
    }
};

TEST_F(WreckReplayTest, RecordedCrashReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    Seen seen;
    RecordAndReplayInChild(
        kWreckPlan, [&] { return Play(true, &seen); },
        [&] {
            EXPECT_GT(seen.crash, 0);
            EXPECT_LT(seen.crash, 20);
            EXPECT_TRUE(seen.thrownOut);
            EXPECT_GT(seen.flames, 0);
            EXPECT_EQ(freeCHOP.state[0], chopcrashFRAME_ID);
            EXPECT_EQ(freeCHOP.GetBounds().bottom, creaturefight::kGround) << "burning on the ground";
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(WreckReplayTest, DISABLED_ReplaysTheRecordedCrashWhenAsked)
{
    const char* folder = ReplayFolder(kWreckPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedCrashReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kWreckPlan, folder, [&] { return Play(false, nullptr); });
}

}  // namespace
