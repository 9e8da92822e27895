// A fight with a boss of the pool replays exactly. In the creature fights'
// walled room (tests/game/creatures/CreatureFightRoom.h) a hog runs at the
// hero from its marker on the ground; he puts his sword away, charges a rock
// into a stone ball (the stone ball power, an elixir to pay for it), throws
// it, takes the sword out again and walks up to the stone hog swinging until
// a blow shatters it. The fight is recorded as a demo from scripted keys and
// clicks; a fresh process of this test program plays the demo with no input:
// every tick's state hash (the boss pool among it) and the final random seed
// must be the same in both.
#include <gtest/gtest.h>

#include <vector>

#include "game/rooms/Activators.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/CreatureFightRoom.h"

namespace {

using namespace creaturefight;

const ReplayPlan kHogPlan{"GH3_HOG_FIGHT_REPLAY_FOLDER",
                          "BossFightReplayTest.ReplaysTheRecordedHogFightWhenAsked",
                          "hog-fight-hashes.txt",
                          "hog-fight-replay-output.txt",
                          "Hog fight"_p,
                          "Scripted fight"_p,
                          0x3C6EF372u,
                          0xA54FF53Au};

constexpr UInt16 kHogStamp = 1033;
constexpr SInt16 kHogColumn = 22;

// The colour table of stone: its address marks a creature turned to stone.
UInt16 stoneColours[256];

// The aim straight ahead to the right and its click (the window's
// coordinates are half the game's).
constexpr Mouse kLevelRight{300, -10, false}, kThrowRight{300, -10, true};

std::vector<Scene> HogFight()
{
    std::vector<Hold> plan = {
        {kWeapon, 2},          // the sword put away
        {0, 4, kLevelRight},   // aimed
        {0, 16, kThrowRight},  // a rock charged into a stone ball
        {0, 20, kLevelRight},  // and thrown
        {kWeapon, 2},          // the sword out again
        {0, 10},
    };
    for (int i = 0; i < 24; ++i) {
        plan.push_back({kRight, 3});
        plan.push_back({0, 2, kFireRight});
        plan.push_back({0, 14, kAimRight});
    }
    int ticks = 0;
    for (const Hold& h : plan) ticks += h.ticks;
    return {Scene{8 * 32, kGround, 1, plan, ticks}};
}

// What the hog fight came to.
struct HogSeen {
    bool stoned = false;     // the hog turned to stone
    bool shattered = false;  // the stone hog broke under a blow
    bool heroKilled = false;
};

class BossFightReplayTest : public CreatureFightFixture {
protected:
    void SetUp() override
    {
        CreatureFightFixture::SetUp();
        for (int i = 0; i < 4; ++i) savedPowers[i] = heroFILE.powers[i];
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i) heroFILE.powers[i] = savedPowers[i];
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        CreatureFightFixture::TearDown();
    }

    static void BeginHogFight()
    {
        FreshPools();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        stoneTABLE = reinterpret_cast<Ptr>(stoneColours);
        heroFILE.powers[2] = 1;
        levelEXTRA.noMarkers = 0;
        Mark(kHogColumn, 9, kHogStamp, ActivateWarthog);
        ArmHero(kWeaponSword);
    }

    std::vector<UInt64> PlayHog(bool live, HogSeen* seen)
    {
        bool wasStone = false;
        auto observe = [&] {
            if (!seen) return;
            const Boss& hog = _BOSS[2];
            const bool stone = hog.on && hog.lookup == stoneTABLE;
            seen->stoned |= stone;
            if (wasStone && !hog.on && HERO.action == weapswingFRAME_ID) seen->shattered = true;
            wasStone = stone;
            seen->heroKilled |= HERO.alive == 0;
        };
        return Run(HogFight(), live, BeginHogFight, observe);
    }

    UInt8 savedPowers[4]{};
};

TEST_F(BossFightReplayTest, RecordedHogFightReplaysTickForTickInAFreshProcess)
{
    HogSeen seen;
    RecordAndReplayInChild(
        kHogPlan, [&] { return PlayHog(true, &seen); },
        [&] {
            EXPECT_TRUE(seen.stoned) << "the stone ball never stoned the hog";
            EXPECT_TRUE(seen.shattered) << "no blow shattered the stone hog";
            EXPECT_FALSE(seen.heroKilled);
            EXPECT_EQ(heroFILE.info.elixirs, 2) << "the stone ball costs an elixir";
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(BossFightReplayTest, ReplaysTheRecordedHogFightWhenAsked)
{
    const char* folder = ReplayFolder(kHogPlan);
    if (!folder) GTEST_SKIP() << "run by RecordedHogFightReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kHogPlan, folder, [&] { return PlayHog(false, nullptr); });
}

}  // namespace
