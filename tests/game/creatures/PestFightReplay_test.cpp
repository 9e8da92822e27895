// A fight with the ground pests replays exactly: in a walled room with a
// ledge and a rope hanging from it, a rat hole and a grub nest on the ground,
// a snake hole and a rat hole on the ledge (their generators set up as the
// activators set up a creature hole's) and a bat hanging from the ceiling,
// the hero swings his mace and throws rocks left and right for 2,000 ticks of
// scripted keys and mouse clicks while the input recorder records. Each tick
// runs the game's steps in the game's order: the animation loop's, then the
// logic loop's with the generators after the hero's actions, the creatures
// after his rocks and the hit tests last. The demo is saved, and a fresh
// process of this test program loads it and plays it with no input at all:
// every tick's state hash (the generators and the pests among it) and the
// final random seed must be the same in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Generators.h"
#include "game/creatures/HeroHits.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Activators.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/StateHash.h"
#include "tests/game/hero/HeroReplayFixture.h"

namespace {

using namespace heroreplay;

const ReplayPlan kPlan{"GH3_PEST_FIGHT_REPLAY_FOLDER",
                       "PestFightReplayTest.ReplaysTheRecordedFightWhenAsked",
                       "pest-fight-hashes.txt",
                       "pest-fight-replay-output.txt",
                       "Pest fight"_p,
                       "Scripted fight"_p,
                       0x2F6E1D3Bu,
                       0x5A5A0F0Fu};

constexpr int kTicks = 2000;

// ---- The room: 30 x 12 cells (960 x 384). A solid ceiling (row 0), side
// walls (columns 0 and 29), the ground on rows 10 and 11, a ledge on row 5
// from column 17 to 27, and a rope (layer 4) hanging from the ledge in
// column 22 down to the ground.

constexpr SInt16 kColumns = 30, kRows = 12;
constexpr SInt16 kGround = 320, kLedge = 160;
constexpr SInt16 kFloorMask = 200, kWallMask = 22, kRopeMask = 23, kEmptyMask = 21;
constexpr SInt16 kRopeColumn = 22;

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

constexpr Mouse kAimRight{620, 290, false}, kFireRight{620, 290, true};
constexpr Mouse kAimLeft{20, 290, false}, kFireLeft{20, 290, true};

std::vector<Scene> Fight()
{
    const std::vector<Hold> cycle = {
        {kRight, 16},        {0, 2, kAimRight}, {0, 2, kFireRight}, {0, 14, kAimRight},  {kJump, 3},
        {0, 10},             {kLeft, 16},       {0, 2, kAimLeft},   {0, 2, kFireLeft},   {0, 14, kAimLeft},
        {kWeapon, 2},        {0, 20},           {0, 2, kAimRight},  {0, 10, kFireRight}, {0, 14, kAimRight},
        {0, 2, kAimLeft},    {0, 10, kFireLeft}, {0, 14, kAimLeft}, {kWeapon, 2},        {0, 20},
    };
    Scene scene{12 * 32, kGround, 1, {}, 0};
    while (scene.ticks < kTicks)
        for (const Hold& h : cycle) {
            const int ticks = std::min(h.ticks, kTicks - scene.ticks);
            if (ticks == 0) break;
            Hold part = h;
            part.ticks = ticks;
            scene.plan.push_back(part);
            scene.ticks += ticks;
        }
    return {scene};
}

// ---- What the recording saw.

struct Coverage {
    bool swung = false;  // the mace was swung
    bool threw = false;  // a rock left his hand
    bool spawned[3] = {};  // a rat, a snake, a grub made by a hole
};

class PestFightReplayTest : public HeroReplayFixture {
protected:
    PestFightReplayTest() : HeroReplayFixture(kColumns, kRows) {}

    void SetUp() override
    {
        HeroReplayFixture::SetUp();
        // Room for 2,000 ticks of input (the fixture's TearDown puts the
        // size back).
        APPL.demoBufferSize = 64 * 1024;
        for (const PestFrames& p : kPestFrames)
            for (int i = 0; i < p.count; ++i) {
                p.frames[i].setFrame(0, 0, p.widths[i], p.height);
                p.frames[i].setHotRect(0, 0, 0, p.widths[i], p.height);
            }
        savedSkill = heroFILE.skill;
        heroFILE.skill = 0;
        // The pools' sprite types as the program's start-up gives them, in
        // the recording process and the replaying one alike.
        AssignSpriteTypes();
        // No poison, shield or bite cool-down left on the hero by an earlier
        // test (his reset keeps some of them).
        for (UInt8& c : HERO.conditionFlags) c = 0;
        HERO.hitDelay = 0;
        HERO.hitTimer = 0;
        // The view where a fresh process has it.
        viewLOC = scrollDIR = Point{};
        mountainsLOC = mountainsOffset = 0;
        // No save asked for and no blinking status bar left by an earlier
        // test's health change.
        gameSAVE = 0;
        std::fill(std::begin(statusBAR.blink), std::end(statusBAR.blink), UInt8(0));
        // No colour table loaded, as in the fresh process that replays: a
        // table an earlier test left set would change what the pests do.
        for (std::size_t i = 0; i < std::size(kTables); ++i) {
            savedTables[i] = *kTables[i];
            *kTables[i] = nullptr;
        }
    }

    void TearDown() override
    {
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        for (Array<SpriteGH>* pool : {&_PEST, &_ROCK, &_EXTRA, &_SPEC})
            for (UInt32 i = 0; i < pool->Size(); ++i) (*pool)[i].on = 0;
        for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 0;
        heroFILE.skill = savedSkill;
        for (std::size_t i = 0; i < std::size(kTables); ++i) *kTables[i] = savedTables[i];
        HeroReplayFixture::TearDown();
    }

    void BuildRoom() override
    {
        room.FillMask(kFloorMask, UInt8(kFloorMask));
        room.FillMask(kWallMask, 255);
        room.FillMask(kEmptyMask, 0);
        // The rope's class in the band of the cell where it is drawn.
        room.PaintMask(kRopeMask, [](int x, int) { return UInt8(x >= 11 && x < 21 ? 41 : 0); });
        for (SInt16 c = 0; c < kColumns; ++c) {
            room.Put(3, c, 0, kWallMask);
            room.Put(3, c, 10, kFloorMask);
            room.Put(3, c, 11, kFloorMask);
        }
        for (SInt16 r = 1; r < 10; ++r) {
            room.Put(3, 0, r, kWallMask);
            room.Put(3, kColumns - 1, r, kWallMask);
        }
        for (SInt16 c = 17; c <= 27; ++c) room.Put(3, c, 5, kFloorMask);
        for (SInt16 r = 6; r < 10; ++r) room.Put(4, kRopeColumn, r, kRopeMask);
        // Rocks fly and creatures live anywhere in the room.
        mainLEVEL.actionRect = mainLEVEL.bounds;
        mainLEVEL.liveRect = mainLEVEL.bounds;
        mac::InsetRect(&mainLEVEL.liveRect, -32, -32);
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
        const SInt32 cell = SInt32(row) * kColumns + column;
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
    static void BeginFight(const Scene&)
    {
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 0;
        Hole(4, 9, ratwalkFRAME_ID, 265, 2, 0, 1, kGround);
        Hole(14, 9, grubFRAME_ID, 262, 3, 0, 0, kGround);
        Hole(25, 4, snakeFRAME_ID, 266, 2, 1, 1, kLedge);
        Hole(19, 4, ratwalkFRAME_ID, 265, 2, 2, 1, kLedge);
        const SInt32 batCell = 1 * kColumns + 12;
        ASSERT_EQ(ActivateBat(mainLEVEL.GetPieceRect(batCell), batCell, 256), 1);
        _PEST[UInt32(pestNum)].timer = 45;
        HeroInfo& info = heroFILE.info;
        info.rocks = 99;
        info.elixirs = 3;
        weapNum = 0;
        HeroHoldWeapon(kWeaponMace);
    }

    // One tick of the game in its order: the animation loop's steps, then
    // the logic loop's.
    static void FightTick()
    {
        SetSpriteOldRects();
        AnimateEnemies();
        AnimateHero();
        AnimateDoor();
        AnimateRocks();
        AnimateStatusSprites();
        MoveVirtualMouse();
        HeroActions();
        CheckGenerators();
        MoveHero();
        MoveWeapons();
        MoveRocks();
        MoveEnemies();
        SetHeroReal();
        HeroCheckHits();
    }

    // The fight, with the plan's input pressed when `live`; the state hash
    // after each tick.
    std::vector<UInt64> Run(bool live, Coverage* seen)
    {
        std::vector<UInt64> hashes;
        for (const Scene& scene : Fight()) {
            PlaceHero(scene.left, scene.bottom, scene.facing);
            BeginFight(scene);
            for (const Hold& hold : scene.plan)
                for (int t = 0; t < hold.ticks; ++t) {
                    if (live) {
                        pad.Hold(hold.keys);
                        if (hold.mouse) pad.Aim(*hold.mouse);
                    }
                    FightTick();
                    hashes.push_back(replay::TickHash());
                    if (seen) Observe(*seen);
                }
        }
        if (live) pad.ReleaseAll();
        return hashes;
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

    SInt8 savedSkill = 0;
    static constexpr Ptr* kTables[] = {&fireTABLE, &medusaTABLE, &splatTABLE, &poisonTABLE, &dirtTABLE,
                                       &mvguardTABLE, &bombMutantTABLE, &glowTABLE, &laserTABLE, &otherTABLE};
    Ptr savedTables[std::size(kTables)]{};
};

TEST_F(PestFightReplayTest, RecordedFightReplaysTickForTickInAFreshProcess)
{
    Coverage seen;
    RecordAndReplayInChild(
        kPlan, [&] { return Run(true, &seen); },
        [&] {
            EXPECT_TRUE(seen.swung) << "the mace was never swung";
            EXPECT_TRUE(seen.threw) << "no rock was thrown";
            EXPECT_TRUE(seen.spawned[0] && seen.spawned[1] && seen.spawned[2]) << "the holes made no rat, snake or grub";
        });
}

// The replaying half, run in a process of its own by the test above: the
// same room and fight, the saved demo, no input and another seed in
// mainSEED.
TEST_F(PestFightReplayTest, ReplaysTheRecordedFightWhenAsked)
{
    const char* folder = ReplayFolder(kPlan);
    if (!folder) GTEST_SKIP() << "run by RecordedFightReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kPlan, folder, [&] { return Run(false, nullptr); });
}

}  // namespace
