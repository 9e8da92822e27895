// Fights with bosses of the pool replay exactly. In the creature fights'
// walled room (tests/game/creatures/CreatureFightRoom.h):
// - a hog runs at the hero from its marker on the ground; he puts his sword
//   away, charges a rock into a stone ball (the stone ball power, an elixir
//   to pay for it), throws it, takes the sword out again and walks up to the
//   stone hog swinging until a blow shatters it;
// - a tentacle rises out of the ground beside the hero, sinks and comes up
//   elsewhere; he stands just out of its reach swinging a long sword at it
//   until it dies, which fires the room's combination marker (a barrier
//   breaks), and it is gone at the end of its dive.
// Each fight is recorded as a demo from scripted keys and clicks; a fresh
// process of this test program plays the demo with no input: every tick's
// state hash (the boss pool among it) and the final random seed must be the
// same in both.
#include <gtest/gtest.h>

#include <vector>

#include "game/rooms/Activators.h"
#include "game/rooms/Gates.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/CreatureFightRoom.h"

namespace {

using namespace creaturefight;

const ReplayPlan kHogPlan{"GH3_HOG_FIGHT_REPLAY_FOLDER",
                          "BossFightReplayTest.DISABLED_ReplaysTheRecordedHogFightWhenAsked",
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
    return {Scene{8 * 32, creaturefight::kGround, 1, plan, ticks}};
}

const ReplayPlan kTentaclePlan{"GH3_TENTACLE_FIGHT_REPLAY_FOLDER",
                               "BossFightReplayTest.DISABLED_ReplaysTheRecordedTentacleFightWhenAsked",
                               "tentacle-fight-hashes.txt",
                               "tentacle-fight-replay-output.txt",
                               "Tentacle fight"_p,
                               "Scripted fight"_p,
                               0x510E527Fu,
                               0x9B05688Cu};

// The tentacle's marker and the cell of the room's combination marker (a
// barrier's top piece on it, which the tentacle's death breaks).
constexpr SInt16 kTentacleColumn = 8, kComboColumn = 27, kMarkerRow = 9;
// Out of the tentacle's reach: its travel ends 96 px right of its marker,
// and its dive drifts it at most some 20 px further.
constexpr SInt16 kTentacleHeroLeft = 14 * 32 - 8;
constexpr UInt32 kTentacleSlot = 2;
constexpr SInt16 kTentacleW = 48, kTentacleH = 96, kSwordLength = 160;

// The aim to the left and its click (the window's coordinates are half the
// game's, about its centre).
constexpr Mouse kLevelLeft{-300, -10, false}, kSwingLeft{-300, -10, true};

std::vector<Scene> TentacleFight()
{
    // Facing left, a swing every 16 ticks.
    std::vector<Scene> scenes = CyclePlan({{0, 2, kSwingLeft}, {0, 14, kLevelLeft}}, kTentacleHeroLeft, 1600);
    scenes[0].facing = -1;
    return scenes;
}

// What the tentacle fight came to.
struct TentacleSeen {
    int blows = 0;        // its health went down
    bool killed = false;  // its alive flag cleared
    int barriers = 0;     // the combination barrier started breaking
    bool goneAfterDive = false;
    bool heroKilled = false;
};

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

    // The long sword (its frames 160 px long), so that his swing reaches
    // well ahead of him and over a submerged tentacle's top.
    static void LongSword()
    {
        HoldLongSword(kSwordLength);
        for (Frame& f : tentacleFRAME) {
            f.setFrame(0, 0, kTentacleW, kTentacleH);
            f.setHotRect(0, 0, 0, kTentacleW, kTentacleH);
        }
    }

    static void BeginTentacleFight()
    {
        FreshPools();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        LongSword();
        mainLEVEL.SetPiece(kStampLayer, creaturefight::Cell(kComboColumn, kMarkerRow), kComboMarker);
        mainLEVEL.SetPiece(4, creaturefight::Cell(kComboColumn, kMarkerRow), kBarrierTop);
        PlaceTentacle();
        ArmHero(kWeaponSword);
    }

    // The tentacle as the room's placement leaves it (which needs its picture
    // sheet from the graphics file, not at hand here): risen 16 px above its
    // marker's bottom, travelling 96 px either side of the marker, hidden
    // below 12 px above its risen bottom, submerged, 45 ticks to wait.
    static void PlaceTentacle()
    {
        Boss& b = _BOSS[kTentacleSlot];
        const Rect cell = mainLEVEL.GetPieceRect(creaturefight::Cell(kTentacleColumn, kMarkerRow));
        b.Reset();
        StartAction(b, tentacleFRAME_ID);
        b.rect = cell;
        FitRectToFrame(&b.rect, b.CurrentFrame(), 0, -1);
        mac::OffsetRect(&b.rect, 0, -16);
        b.auxRect = Rect{b.rect.top, SInt16(cell.left - 96), b.rect.bottom, SInt16(cell.right + 96)};
        b.clipRect = mainLEVEL.bounds;
        b.clipRect.bottom = SInt16(b.rect.bottom - 12);
        b.Activate();
        SetSpriteReal(&b, 0);
        OffsetSprite(b, 0, SInt16(b.rect.bottom - b.rect.top));
        b.health = 100;
        b.timer = 45;
        b.alive = 1;
        b.glow = 32;
    }

    std::vector<UInt64> PlayTentacle(bool live, TentacleSeen* seen)
    {
        SInt8 health = 100;
        bool wasBarrier = false, wasDead = false;
        auto observe = [&] {
            if (!seen) return;
            const Boss& t = _BOSS[kTentacleSlot];
            if (t.on && t.health < health) ++seen->blows;
            if (t.on) health = t.health;
            seen->killed |= t.on && !t.alive;
            if (BARRIER.on && !wasBarrier) ++seen->barriers;
            wasBarrier = BARRIER.on;
            if (wasDead && !t.on) seen->goneAfterDive = true;
            wasDead = t.on && !t.alive;
            seen->heroKilled |= HERO.alive == 0;
        };
        return Run(TentacleFight(), live, BeginTentacleFight, observe);
    }

    UInt8 savedPowers[4]{};
};

TEST_F(BossFightReplayTest, RecordedTentacleFightReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    TentacleSeen seen;
    RecordAndReplayInChild(
        kTentaclePlan, [&] { return PlayTentacle(true, &seen); },
        [&] {
            // 100 health at 11 a blow (the lowest skill).
            EXPECT_EQ(seen.blows, 10);
            EXPECT_TRUE(seen.killed) << "the sword never killed the tentacle";
            EXPECT_EQ(seen.barriers, 1) << "its death fires the combination once";
            EXPECT_TRUE(seen.goneAfterDive) << "a dead tentacle goes at the end of its dive";
            EXPECT_FALSE(seen.heroKilled);
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(BossFightReplayTest, DISABLED_ReplaysTheRecordedTentacleFightWhenAsked)
{
    const char* folder = ReplayFolder(kTentaclePlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedTentacleFightReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kTentaclePlan, folder, [&] { return PlayTentacle(false, nullptr); });
}

TEST_F(BossFightReplayTest, RecordedHogFightReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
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
TEST_F(BossFightReplayTest, DISABLED_ReplaysTheRecordedHogFightWhenAsked)
{
    const char* folder = ReplayFolder(kHogPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedHogFightReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kHogPlan, folder, [&] { return PlayHog(false, nullptr); });
}

}  // namespace
