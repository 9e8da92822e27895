// A fight with the eyes, vultures, spiders, crows, mosquitoes, brooms,
// buckets and bottles replays exactly: in the walled room with a ledge, a
// fire eye sits in the left wall and a boss eye under the ceiling, a vulture
// flies in from the right, a spider hangs from the ceiling, a crow perches
// on the ledge, a mosquito hovers over the ground and a flock of two birds
// crosses, a broom stands on the ground and one on the ledge, a bucket
// waits on the ground and a bottle shelf stands over the ledge, each made by
// its marker's activator (the flock as the view scan sends one). The hero
// swings his mace and throws rocks for 2,000 ticks of scripted keys and
// clicks while the input recorder records; a fresh process of this test
// program plays the saved demo with no input: every tick's state hash and
// the final random seed must be the same in both.
#include <gtest/gtest.h>

#include <vector>

#include "game/creatures/Flyers.h"
#include "game/creatures/Pests.h"
#include "game/rooms/Activators.h"
#include "game/rooms/BossPlacement.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/CreatureFightRoom.h"

namespace {

using namespace creaturefight;

const ReplayPlan kSmallPlan{"GH3_SMALL_CREATURE_FIGHT_REPLAY_FOLDER",
                            "SmallCreatureFightReplayTest.DISABLED_ReplaysTheRecordedFightWhenAsked",
                            "small-creature-fight-hashes.txt",
                            "small-creature-fight-replay-output.txt",
                            "Small creature fight"_p,
                            "Scripted fight"_p,
                            0x27D4EB2Fu,
                            0x165667B1u};

constexpr int kSmallTicks = 2000;
// Marker stamps.
constexpr UInt16 kFireEyeStamp = 1027, kSmallBossEyeStamp = 1294, kVultureStamp = 264, kSpiderStamp = 261,
                 kCrowStamp = 259, kMosquitoStamp = 260, kBroomStamp = 269, kBucketStamp = 270,
                 kBottleShelfStamp = 1296;
constexpr UInt8 kBirdKind = 6;

std::vector<Scene> SmallFight()
{
    const std::vector<Hold> cycle = {
        {kRight, 14},     {0, 2, kAimRight},  {0, 2, kFireRight}, {0, 14, kAimRight}, {kJump, 3},   {0, 10},
        {kLeft, 14},      {0, 2, kAimLeft},   {0, 2, kFireLeft},  {0, 14, kAimLeft},  {kWeapon, 2}, {0, 20},
        {0, 2, kAimLeft}, {0, 10, kFireLeft}, {0, 14, kAimLeft},  {kDuck, 6},         {kWeapon, 2}, {0, 20},
    };
    return CyclePlan(cycle, 10 * 32, kSmallTicks);
}

class SmallCreatureFightReplayTest : public CreatureFightFixture {
protected:
    static void BeginFight()
    {
        FreshGenerators();
        FreshPools();
        Mark(1, 3, kFireEyeStamp, ActivateEye);
        Mark(15, 2, kSmallBossEyeStamp, ActivateEye);
        Mark(26, 2, kVultureStamp, PlaceVulture);
        Mark(9, 1, kSpiderStamp, ActivateSpider);
        Mark(20, 4, kCrowStamp, ActivateCrow);
        Mark(5, 6, kMosquitoStamp, ActivateMosquito);
        Mark(24, 9, kBroomStamp, ActivateBroom);
        Mark(18, 4, kBroomStamp, ActivateBroom);
        Mark(3, 9, kBucketStamp, ActivateBucket);
        Mark(23, 3, kBottleShelfStamp, ActivateBottle);
        // A flock from the right: the leader ahead, the second 16 px behind
        // and below.
        NewMosquitoBird(kBirdKind, SInt16(creaturefight::kColumns * 32 - 40), 120);
        NewMosquitoBird(kBirdKind, SInt16(creaturefight::kColumns * 32 - 24), 136);
        ArmHero(kWeaponMace);
    }

    std::vector<UInt64> Play(bool live, std::vector<Family>* families)
    {
        std::vector<Rect> last[11];
        auto observe = [&] {
            if (!families) return;
            std::vector<Family>& f = *families;
            auto pest = [](UInt8 kind) { return [kind](const SpriteGH& s) { return s.kind == kind; }; };
            auto any = [](const SpriteGH&) { return true; };
            Watch(f[0], _EYE, last[0], any);
            Watch(f[1], _PEST, last[1], pest(kPestVulture));
            Watch(f[2], _PEST, last[2], pest(kPestSpider));
            Watch(f[3], _CROW, last[3], any);
            Watch(f[4], _PEST, last[4], pest(kPestMosquito));
            Watch(f[5], _PEST, last[5], pest(kPestBird));
            Watch(f[6], _BROOM, last[6], any);
            Watch(f[7], _ENEMY, last[7], any);
            Watch(f[8], _PEST, last[8], pest(kPestBottle));
            Watch(f[9], _FIRE, last[9], any);
            if (HERO.action == weapswingFRAME_ID) f[10].made = f[10].moved = true;
        };
        return Run(SmallFight(), live, BeginFight, observe);
    }
};

TEST_F(SmallCreatureFightReplayTest, RecordedFightReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    // What each family did; the flags say what holds on this branch.
    std::vector<Family> families = {
        {"eye", false, false, true, true},        {"vulture", false, false, true, true},
        {"spider", false, false, true, true},     {"crow", false, false, true, true},
        {"mosquito", false, false, true, true},   {"bird", false, false, true, true},
        {"broom", false, false, true, true},      {"bucket", false, false, true, false},
        {"bottle", false, false, true, true},     {"eye's fireball", false, false, true, true},
        {"mace swing", false, false, true, true},
    };
    RecordAndReplayInChild(
        kSmallPlan, [&] { return Play(true, &families); }, [&] { ExpectFamilies(families); });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(SmallCreatureFightReplayTest, DISABLED_ReplaysTheRecordedFightWhenAsked)
{
    const char* folder = ReplayFolder(kSmallPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedFightReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kSmallPlan, folder, [&] { return Play(false, nullptr); });
}

}  // namespace
