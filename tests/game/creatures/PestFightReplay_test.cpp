// A fight with the ground pests replays exactly: in the walled room with a
// ledge (tests/game/creatures/CreatureFightRoom.h) and a rope hanging from
// the ledge, a rat hole and a grub nest on the ground, a snake hole and a rat
// hole on the ledge (their generators set up as the activators set up a
// creature hole's) and a bat hanging from the ceiling, the hero swings his
// mace and throws rocks left and right for 2,000 ticks of scripted keys and
// mouse clicks while the input recorder records. The demo is saved, and a
// fresh process of this test program loads it and plays it with no input at
// all: every tick's state hash (the generators and the pests among it) and
// the final random seed must be the same in both.
#include <gtest/gtest.h>

#include <vector>

#include "game/creatures/Generators.h"
#include "game/rooms/Activators.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/CreatureFightRoom.h"

namespace {

using namespace creaturefight;

const ReplayPlan kPestPlan{"GH3_PEST_FIGHT_REPLAY_FOLDER",
                           "PestFightReplayTest.DISABLED_ReplaysTheRecordedFightWhenAsked",
                           "pest-fight-hashes.txt",
                           "pest-fight-replay-output.txt",
                           "Pest fight"_p,
                           "Scripted fight"_p,
                           0x2F6E1D3Bu,
                           0x5A5A0F0Fu};

constexpr int kPestTicks = 2000;

// The rope (layer 4) hanging from the ledge in column 22 down to the ground.
constexpr SInt16 kRopeMask = 23, kRopeColumn = 22;

// ---- The pests' frames: each array its own size (a grub's crawl comes from
// its four widths, widest first).

struct PestFrames {
    Frame* frames;
    int count;
    SInt16 widths[5];
    SInt16 height;
};
const PestFrames kPestFrames[] = {
    {snaketwistFRAME, 4, {14, 14, 14, 14}, 24}, {snakefallFRAME, 1, {14}, 24},
    {snakeFRAME, 3, {32, 32, 32}, 12},          {snakelandFRAME, 1, {28}, 10},
    {snakeclimbFRAME, 1, {16}, 24},             {splatFRAME, 5, {8, 12, 16, 20, 24}, 16},
    {bathangFRAME, 2, {16, 16}, 20},            {batflapFRAME, 3, {28, 28, 28}, 14},
    {batdeadFRAME, 1, {20}, 10},                {ratwalkFRAME, 4, {24, 24, 24, 24}, 12},
    {ratfallFRAME, 2, {12, 12}, 24},            {grubfallFRAME, 1, {14}, 12},
    {grubFRAME, 4, {28, 24, 20, 16}, 10},
};

// ---- The plan: one scene of 2,000 ticks from the ground's middle, a cycle
// of swings, the mace put away, rocks thrown, the mace taken out again.

std::vector<Scene> PestFight()
{
    const std::vector<Hold> cycle = {
        {kRight, 16},        {0, 2, kAimRight}, {0, 2, kFireRight}, {0, 14, kAimRight},  {kJump, 3},
        {0, 10},             {kLeft, 16},       {0, 2, kAimLeft},   {0, 2, kFireLeft},   {0, 14, kAimLeft},
        {kWeapon, 2},        {0, 20},           {0, 2, kAimRight},  {0, 10, kFireRight}, {0, 14, kAimRight},
        {0, 2, kAimLeft},    {0, 10, kFireLeft}, {0, 14, kAimLeft}, {kWeapon, 2},        {0, 20},
    };
    return CyclePlan(cycle, 12 * 32, kPestTicks);
}

// ---- What the recording saw.

struct Coverage {
    bool swung = false;  // the mace was swung
    bool threw = false;  // a rock left his hand
    bool spawned[3] = {};  // a rat, a snake, a grub made by a hole
};

class PestFightReplayTest : public CreatureFightFixture {
protected:
    void SetUp() override
    {
        CreatureFightFixture::SetUp();
        for (const PestFrames& p : kPestFrames)
            for (int i = 0; i < p.count; ++i) {
                p.frames[i].setFrame(0, 0, p.widths[i], p.height);
                p.frames[i].setHotRect(0, 0, 0, p.widths[i], p.height);
            }
    }

    void Furnish() override
    {
        // The rope's class in the band of the cell where it is drawn.
        room.PaintMask(kRopeMask, [](int x, int) { return UInt8(x >= 11 && x < 21 ? 41 : 0); });
        for (SInt16 r = 6; r < 10; ++r) room.Put(4, kRopeColumn, r, kRopeMask);
    }

    // A creature hole in cell (column, row) making `type`, as the activators
    // set one up: on the floor under it when `onFloor`, its stamp taken out
    // of layer 8.
    static void Hole(SInt16 column, SInt16 row, SInt16 type, UInt16 stamp, SInt8 quota, SInt8 ropes, UInt8 onFloor,
                     SInt16 floorTop)
    {
        ASSERT_TRUE(FindFreeSlot(_GENER, generNum));
        Generator& g = _GENER[UInt32(generNum)];
        g.Reset();
        const SInt32 cell = SInt32(row) * creaturefight::kColumns + column;
        g.cellRect = mainLEVEL.GetPieceRect(cell);
        g.maxCount = quota;
        g.enabled = 1;
        g.pointH = SInt16(column * 32 + 16);
        g.pointV = onFloor ? floorTop : SInt16(row * 32 + 20);
        g.onFloor = 0;
        g.spawnType = type;
        g.stream = 1;
        g.minDelay = GameSecs(2.0f);
        g.maxDelay = GameSecs(4.0f);
        g.ropes = ropes;
        g.countdown = UInt16(10 * (generNum + 1));
        mainLEVEL.SetPiece(8, cell, stamp);
        TakeStamp(g, cell, stamp);
    }

    // The fight's set-up once the hero stands: the holes, the bat, his mace,
    // rocks to throw and elixirs.
    static void BeginFight()
    {
        FreshGenerators();
        FreshPools();
        Hole(4, 9, ratwalkFRAME_ID, 265, 2, 0, 1, creaturefight::kGround);
        Hole(14, 9, grubFRAME_ID, 262, 3, 0, 0, creaturefight::kGround);
        Hole(25, 4, snakeFRAME_ID, 266, 2, 1, 1, creaturefight::kLedge);
        Hole(19, 4, ratwalkFRAME_ID, 265, 2, 2, 1, creaturefight::kLedge);
        const SInt32 batCell = 1 * creaturefight::kColumns + 12;
        ASSERT_EQ(ActivateBat(mainLEVEL.GetPieceRect(batCell), batCell, 256), 1);
        _PEST[UInt32(pestNum)].timer = 45;
        ArmHero(kWeaponMace);
    }

    std::vector<UInt64> Play(bool live, Coverage* seen)
    {
        return Run(PestFight(), live, BeginFight, [seen] {
            if (seen) Observe(*seen);
        });
    }

    static void Observe(Coverage& c)
    {
        if (HERO.action == weapswingFRAME_ID) c.swung = true;
        for (UInt32 i = 0; i < _ROCK.Size(); ++i)
            if (_ROCK[i].on && !_ROCK[i].held && _ROCK[i].action == rockFRAME_ID) c.threw = true;
        for (UInt32 i = 0; i < _PEST.Size(); ++i) {
            const SpriteGH& p = _PEST[i];
            if (!p.on || p.generator < 0) continue;
            c.spawned[0] |= p.kind == kPestRat;
            c.spawned[1] |= p.kind == kPestSnake;
            c.spawned[2] |= p.kind == kPestGrub;
        }
    }
};

TEST_F(PestFightReplayTest, RecordedFightReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    Coverage seen;
    RecordAndReplayInChild(
        kPestPlan, [&] { return Play(true, &seen); },
        [&] {
            EXPECT_TRUE(seen.swung) << "the mace was never swung";
            EXPECT_TRUE(seen.threw) << "no rock was thrown";
            EXPECT_TRUE(seen.spawned[0] && seen.spawned[1] && seen.spawned[2]) << "the holes made no rat, snake or grub";
        });
}

// The replaying half, run in a process of its own by the test above: the
// same room and fight, the saved demo, no input and another seed in
// mainSEED.
TEST_F(PestFightReplayTest, DISABLED_ReplaysTheRecordedFightWhenAsked)
{
    const char* folder = ReplayFolder(kPestPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedFightReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kPestPlan, folder, [&] { return Play(false, nullptr); });
}

}  // namespace
