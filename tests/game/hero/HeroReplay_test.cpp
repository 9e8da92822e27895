// The hero's moves replay exactly: 1,500 ticks of the hero's part of the
// game's frame are played in a room with floors at two heights, a ledge, a
// wall, a low ceiling that hurts, the top edge of stairs and a haystack,
// with keys from a scripted plan and a seeded random part while the input
// recorder records. The demo is saved as a resource, and a fresh process of
// this test program loads it and plays it with no keys at all: every tick's
// hash of the hero and the final random seed must be the same in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Keys.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/hero/HeroReplayFixture.h"
#include "tests/game/RoomFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace heroreplay;

constexpr int kTicks = 1500;
// The demo, its files, and the test that replays it in a process of its own
// (run only when the folder variable names the demo's folder).
const ReplayPlan kWalkPlan{"GH3_HERO_REPLAY_FOLDER",
                           "HeroReplayTest.DISABLED_ReplaysTheRecordedMovesWhenAsked",
                           "hero-hashes.txt",
                           "hero-replay-output.txt",
                           "Hero moves"_p,
                           "Scripted hero"_p,
                           0x13579BDFu,
                           0x0BADF00Du};

// ---- The room: 32 x 10 cells (1024 x 320), every frame of the hero 20 x 40.

constexpr SInt16 kWalkGround = 256;  // row 8 and 9: floor all along
constexpr SInt16 kLedgeTop = 224;  // row 7, columns 4 to 7: a step 32 up
constexpr SInt16 kLedgeLeft = 128, kLedgeRight = 256;
// Column 3 of row 7, left of the ledge: the top edge of stairs going down
// to the left (the stair-top class from 4 pixels under the ledge's top).
constexpr SInt16 kWalkStairColumn = 3;
// Row 5 (y 160 to 191), columns 13 to 15: a ceiling of the class that
// knocks a jumping head.
constexpr SInt16 kCeilingRow = 5, kCeilingFirst = 13, kCeilingLast = 15;
// Column 22, rows 4 to 7: a wall standing on the ground.
constexpr SInt16 kWalkWallColumn = 22;
// Column 28 of row 7, layer 4: a haystack (one that opens to the right).
constexpr SInt16 kHayColumn = 28;
constexpr UInt16 kHaystack = 3469;

constexpr SInt16 kWalkFloorMask = 200, kWalkWallMask = 255, kCeilingMask = 4, kWalkStairMask = 20, kWalkEmptyMask = 21;

// ---- The plan: scenes, each starting with the hero placed and standing
// (in both processes): a dizzy spell ends with him turned to the viewer for
// good while the turn's step (HeroSteps_Turn) does nothing, and the hay
// holds him a long while.

std::vector<Scene> ScriptedScenes()
{
    return {
        // On the ledge: left to the stairs' edge, right off the ledge's end
        // onto the ground, a duck and a crawl, a turn, and a standing jump
        // back up onto the ledge.
        {180,
         kLedgeTop,
         -1,
         {{0, 2},
          {kLeft, 10},
          {0, 4},
          {kRight, 18},
          {0, 30},
          {kDuck, 8},
          {kDuck | kRight, 8},
          {0, 8},
          {kLeft, 1},
          {0, 4},
          {kJump, 3},
          {0, 20}},
         0},
        // Under the low ceiling: a standing jump knocks his head.
        {420, kWalkGround, 1, {{0, 2}, {kJump, 3}, {0, 40}}, 0},
        // A run into the wall.
        {600, kWalkGround, 1, {{0, 2}, {kRight, 20}, {0, 30}}, 0},
        // A running jump into the wall.
        {580, kWalkGround, 1, {{0, 2}, {kRight, 4}, {kRight | kJump, 2}, {0, 30}}, 0},
        // A standing jump into the haystack.
        {820, kWalkGround, 1, {{0, 2}, {kJump, 3}, {0, 30}}, 0},
    };
}

// Where the random scenes start: on the ledge, on the ground beside it,
// under the ceiling, before the wall and before the haystack.
constexpr struct {
    SInt16 left, bottom;
    SInt8 facing;
} kRandomStarts[] = {
    {160, kLedgeTop, -1}, {300, kWalkGround, -1}, {440, kWalkGround, 1}, {640, kWalkGround, 1}, {830, kWalkGround, 1},
};
constexpr int kRandomSceneTicks = 90;

std::vector<Scene> AllScenes()
{
    std::vector<Scene> scenes = ScriptedScenes();
    int total = 0;
    for (Scene& s : scenes) {
        for (const Hold& h : s.plan) s.ticks += h.ticks;
        total += s.ticks;
    }
    // The rest in random scenes: holds of 1 to 12 ticks of mostly the
    // direction, jump and duck keys.
    Dice dice(0xC0DE5EEDu);
    constexpr UInt8 kChoices[] = {0,     kLeft,         kRight,         kLeft,         kRight,         kJump,
                                  kDuck, kLeft | kJump, kRight | kJump, kDuck | kLeft, kDuck | kRight, kDown,
                                  kUp,   kAction,       kRight,         kLeft | kDown, kDuck | kJump};
    for (size_t n = 0; total < kTicks; ++n) {
        const auto& start = kRandomStarts[n % std::size(kRandomStarts)];
        Scene s{start.left, start.bottom, start.facing, {}, std::min(kRandomSceneTicks, kTicks - total)};
        for (int t = 0; t < s.ticks;) {
            const int len = std::min(int(1 + dice.Below(12)), s.ticks - t);
            s.plan.push_back({kChoices[dice.Below(std::size(kChoices))], len});
            t += len;
        }
        total += s.ticks;
        scenes.push_back(std::move(s));
    }
    return scenes;
}

// ---- What the recording saw of each move.

struct WalkCoverage {
    std::set<SInt16> actions;       // every action shown after a tick
    std::set<SInt16> standBottoms;  // the floor lines he stood on
    bool heldAtStairs = false;      // running left, held with his probe (left + 6) on the ledge's first column
    bool fellOffLedge = false;      // teetered on the ledge, fell, and stood on the ground
    bool jumpedOntoLedge = false;   // from the ground up onto the ledge in a jump
    bool headKnocked = false;       // knocked by the low ceiling, 15 health lost
    bool inHay = false;             // dropped into the haystack
    bool landedFromJump = false;    // a jump came down onto a floor

    // Per scene.
    bool teetered = false, fellSince = false, jumpedSince = false;
    SInt16 lastStand = -1;
};

// ---- The fixture

class HeroReplayTest : public heroreplay::HeroReplayFixture {
protected:
    HeroReplayTest() : HeroReplayFixture(32, 10) {}

    void BuildRoom() override
    {
        room.FillMask(kWalkFloorMask, UInt8(kWalkFloorMask));
        room.FillMask(kWalkWallMask, UInt8(kWalkWallMask));
        room.FillMask(kCeilingMask, UInt8(kCeilingMask));
        room.PaintMask(kWalkStairMask, [](int, int y) { return y >= 4 ? 2 : 0; });
        room.FillMask(kWalkEmptyMask, 0);
        for (SInt16 c = 0; c < 32; ++c) {
            room.Put(3, c, 8, kWalkFloorMask);
            room.Put(3, c, 9, kWalkFloorMask);
        }
        for (SInt16 c = kLedgeLeft / 32; c < kLedgeRight / 32; ++c) room.Put(3, c, 7, kWalkFloorMask);
        room.Put(3, kWalkStairColumn, 7, kWalkStairMask);
        for (SInt16 c = kCeilingFirst; c <= kCeilingLast; ++c) room.Put(3, c, kCeilingRow, kCeilingMask);
        for (SInt16 r = 4; r <= 7; ++r) room.Put(3, kWalkWallColumn, r, kWalkWallMask);
        mainLEVEL.maskTable[kHaystack] = kWalkEmptyMask;
        mainLEVEL.SetPiece(4, 7 * 32 + kHayColumn, kHaystack);
    }

    // Plays every scene: with `live` the plan's keys are pressed, otherwise
    // none (the recorder answers). The hash after each tick; what the ticks
    // showed goes into `seen` when given.
    std::vector<UInt64> RunScenes(bool live, WalkCoverage* seen)
    {
        if (!seen) return HeroReplayFixture::RunScenes(AllScenes(), live);
        return HeroReplayFixture::RunScenes(
            AllScenes(), live,
            [seen](const Scene&) {
                seen->teetered = seen->fellSince = seen->jumpedSince = false;
                seen->lastStand = -1;
            },
            [seen](SInt16 before, SInt8 healthBefore) { Observe(*seen, before, healthBefore); });
    }

    static void Observe(WalkCoverage& c, SInt16 before, SInt8 healthBefore)
    {
        const Hero& h = HERO;
        const SInt16 a = h.action;
        c.actions.insert(a);
        if (h.conditionFlags[kCondInHay]) c.inHay = true;
        if (a == hitheadFRAME_ID && before != hitheadFRAME_ID && healthBefore - h.health == 15) c.headKnocked = true;
        if (before == runFRAME_ID && a == standFRAME_ID && h.facing == -1 && h.rect.bottom == kLedgeTop &&
            h.rect.left + 6 == kLedgeLeft)
            c.heldAtStairs = true;
        if ((before == jumpFRAME_ID || before == runjumpFRAME_ID) && a == landFRAME_ID) c.landedFromJump = true;
        if (a == midairFRAME_ID && h.rect.bottom == kLedgeTop) c.teetered = true;
        if (a == fallFRAME_ID && c.teetered) c.fellSince = true;
        if (a == jumpFRAME_ID || a == runjumpFRAME_ID) c.jumpedSince = true;
        if (a == standFRAME_ID) {
            c.standBottoms.insert(h.rect.bottom);
            if (c.fellSince && h.rect.bottom == kWalkGround) c.fellOffLedge = true;
            if (c.jumpedSince && c.lastStand == kWalkGround && h.rect.bottom == kLedgeTop) c.jumpedOntoLedge = true;
            c.lastStand = h.rect.bottom;
            c.jumpedSince = false;
        }
    }
};

TEST_F(HeroReplayTest, RecordedMovesReplayTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    WalkCoverage seen;
    RecordAndReplayInChild(
        kWalkPlan,
        [&] {
            std::vector<UInt64> run = RunScenes(true, &seen);
            EXPECT_EQ(run.size(), size_t(kTicks));
            return run;
        },
        [&] {
            // Each move was met while recording.
            for (const SInt16 action : {runFRAME_ID, duckFRAME_ID, crawlFRAME_ID, jumpFRAME_ID, runjumpFRAME_ID,
                                        landFRAME_ID, midairFRAME_ID, fallFRAME_ID, bumpwallFRAME_ID, hitwallFRAME_ID})
                EXPECT_EQ(seen.actions.count(action), 1u) << "action " << action << " never shown";
            EXPECT_EQ(seen.standBottoms.count(kWalkGround), 1u);
            EXPECT_EQ(seen.standBottoms.count(kLedgeTop), 1u);
            EXPECT_TRUE(seen.heldAtStairs) << "not held at the stairs' top edge";
            EXPECT_TRUE(seen.fellOffLedge) << "no fall from the ledge onto the ground";
            EXPECT_TRUE(seen.jumpedOntoLedge) << "no jump from the ground onto the ledge";
            EXPECT_TRUE(seen.landedFromJump);
            EXPECT_TRUE(seen.headKnocked) << "the low ceiling never knocked his head";
            EXPECT_TRUE(seen.inHay) << "never dropped into the haystack";
            // Walking on the stairs themselves: the climb replay.
        });
}

// The replaying half, run in a process of its own by the test above: the
// same room and scenes, the saved demo, no keys pressed and another seed in
// mainSEED.
TEST_F(HeroReplayTest, DISABLED_ReplaysTheRecordedMovesWhenAsked)
{
    const char* folder = ReplayFolder(kWalkPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedMovesReplayTickForTickInAFreshProcess";
    ReplayRecorded(kWalkPlan, folder, [&] { return RunScenes(false, nullptr); });
}

}  // namespace
