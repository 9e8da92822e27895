// Gates and side gates rise and drop, barriers break and re-form, spike walls
// sink, and the jump puzzle's revealed platforms are turned back: the pieces
// each writes, when, the sprite it moves and the sounds it plays.
#include "game/rooms/Gates.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/rooms/JumpPuzzle.h"
#include "tests/game/rooms/MechanismRoom.h"

namespace {

using PieceList = std::vector<UInt16>;
using Sounds = std::vector<const SndCommand2*>;

const PieceList kShutGate{3150, 3151, 3406, 3407, 3406, 3407};
const PieceList kOpenGate{2894, 2895, 0, 0, 0, 0};
const PieceList kNoGate(6, 0);

class Gates : public mechtest::MechanismRoom {
protected:
    const SInt32 gate = Cell(5, 4);
};

TEST_F(Gates, AGateRisesWithItsPiecesClearedAndRestsOpen)
{
    SetBlock(3, gate, 2, kShutGate);
    ASSERT_EQ(OpenGate(gate, 1), 1);
    EXPECT_EQ(Block(3, gate, 2), kNoGate) << "cleared as it starts";
    // Hung shut: centred on the cell's right edge, 52 px below its top.
    EXPECT_EQ(DOOR.action, gateFRAME_ID);
    EXPECT_EQ(DOOR.rect, (Rect{128, 192 - 32, 128 + 104, 192 + 32}));
    EXPECT_EQ(DOOR.doorValues[0], 128) << "the drawing's closed top";
    EXPECT_EQ(Heard(), (Sounds{&gateSND[0]}));

    Hush();
    const int ticks = RunUntilOff(DOOR, [&] {
        MoveGate();
        if (DOOR.on) {
            EXPECT_EQ(Block(3, gate, 2), kNoGate) << "no pieces while it moves";
        }
    });
    ASSERT_GT(ticks, 0);
    EXPECT_EQ(Block(3, gate, 2), kOpenGate);
    // It braked to rest with its bottom a little above its shut top + 36.
    EXPECT_LE(DOOR.rect.bottom, 128 + 36);
    EXPECT_EQ(DOOR.velV, 0);
    EXPECT_TRUE(Heard().empty());
}

// Closing drops the gate from 69 px up with "Gate Open" as it sets off and
// "Gate Close" as it lands; a shut gate (the door the hero came in by) is
// cleared meanwhile and written again, an open one keeps its pieces until
// then.
TEST_F(Gates, AGateDropsAndWritesItsShutPieces)
{
    const struct {
        const char* name;
        PieceList before, during;
    } cases[] = {{"shut", kShutGate, kNoGate}, {"open", kOpenGate, kOpenGate}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DOOR.Reset();
        SetBlock(3, gate, 2, c.before);
        Hush();
        CloseGate(gate);
        ASSERT_TRUE(DOOR.on);
        EXPECT_EQ(Block(3, gate, 2), c.during);
        EXPECT_EQ(DOOR.rect.top, DOOR.homeRect.top - 69);
        EXPECT_TRUE(Heard().empty()) << "no sound until it moves";
        const int ticks = RunUntilOff(DOOR, [&] {
            MoveGate();
            if (DOOR.on) {
                EXPECT_EQ(Block(3, gate, 2), c.during);
            }
        });
        ASSERT_GT(ticks, 0);
        EXPECT_EQ(Block(3, gate, 2), kShutGate);
        EXPECT_EQ(Heard(), (Sounds{&gateSND[0], &gateSND[1]}));
    }
}

TEST_F(Gates, SideGatesRiseAndDropOnEitherSide)
{
    const SInt32 top = Cell(9, 6);
    for (UInt8 side : {0, 1}) {
        SCOPED_TRACE(int(side));
        const PieceList shut{UInt16(2126 + side), UInt16(2382 + side), UInt16(2638 + side)};
        const PieceList open{UInt16(1870 + side), 0, 0};
        DOOR.Reset();
        SetBlock(4, top, 1, shut);
        Hush();
        ASSERT_EQ(OpenSideGate(top, side, 1), 1);
        EXPECT_EQ(Block(4, top, 1), PieceList(3, 0));
        EXPECT_EQ(DOOR.action, sidegateFRAME_ID);
        EXPECT_EQ(DOOR.rect.left, 9 * 32 + 16 * side + 8 - 8);
        EXPECT_EQ(DOOR.clipRect, (Rect{192, 288, 192 + 96, 320})) << "its column of three cells";
        ASSERT_GT(RunUntilOff(DOOR, MoveGate), 0);
        EXPECT_EQ(Block(4, top, 1), open);
        EXPECT_EQ(Heard(), (Sounds{&gateSND[0]}));

        Hush();
        CloseSideGate(top, side);
        EXPECT_EQ(Block(4, top, 1), open) << "an open side gate keeps its piece until it lands";
        ASSERT_GT(RunUntilOff(DOOR, MoveGate), 0);
        EXPECT_EQ(Block(4, top, 1), shut);
        EXPECT_EQ(Heard(), (Sounds{&gateSND[0], &gateSND[1]}));
    }
}

// One door sprite serves one mechanism: while it is busy every gate request
// is dropped without a change or a sound.
TEST_F(Gates, ABusyDoorSpriteRefusesEveryGate)
{
    SetBlock(3, gate, 2, kShutGate);
    const SInt32 side = Cell(12, 6);
    SetBlock(4, side, 1, {2126, 2382, 2638});
    DOOR.on = 1;
    DOOR.action = 239;  // a door on its way
    const Rect doorRect = DOOR.rect = Rect{10, 10, 20, 20};
    EXPECT_EQ(OpenGate(gate, 1), 0);
    CloseGate(gate);
    EXPECT_EQ(OpenSideGate(side, 0, 1), 0);
    CloseSideGate(side, 0);
    EXPECT_EQ(Block(3, gate, 2), kShutGate);
    EXPECT_EQ(Block(4, side, 1), (PieceList{2126, 2382, 2638}));
    EXPECT_EQ(DOOR.action, 239);
    EXPECT_EQ(DOOR.rect, doorRect);
    EXPECT_TRUE(Heard().empty());
}

// ---- The barrier

class Barriers : public mechtest::MechanismRoom {
protected:
    const SInt32 top = Cell(7, 3);
    const PieceList intact{285, 541, 797};
    const PieceList broken{284, 0, 0};
    // 8 x 80 px from 16 px below the top cell's top, on the column's centre.
    const Rect barrierRect{96 + 16, 224 + 12, 96 + 96, 224 + 20};
};

// Whichever of its three cells is hit, the barrier is the same: its rect and
// top cell; breaking it glows down over 8 ticks before its pieces go.
TEST_F(Barriers, ABreakingBarrierGlowsDownThenLeavesItsTopPiece)
{
    const struct {
        UInt16 piece;
        SInt32 rowsDown;
    } cases[] = {{285, 0}, {541, 1}, {797, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        BARRIER.Reset();
        SetBlock(4, top, 1, intact);
        Hush();
        EXPECT_EQ(DoBarrier(top + c.rowsDown * kColumns, c.piece, 1, 1), barrierRect);
        EXPECT_EQ(Heard(), (Sounds{&barrierSND[1]})) << "Barrier Open";
        EXPECT_EQ(BARRIER.cell, top);
        EXPECT_EQ(BARRIER.frameIndex, 48);
        std::vector<int> glow;
        for (int tick = 0; tick < 8; ++tick) {
            AnimateBarrier();
            ASSERT_TRUE(BARRIER.on);
            EXPECT_EQ(Block(4, top, 1), intact);
            glow.push_back(BARRIER.frameIndex);
        }
        EXPECT_EQ(glow, (std::vector<int>{24, 40, 24, 28, 24, 16, 24, 4}));
        AnimateBarrier();
        EXPECT_FALSE(BARRIER.on);
        EXPECT_EQ(Block(4, top, 1), broken);
    }
}

// Variant 0 (a hit, or a switch re-forming a broken barrier) flickers for a
// tick, with "Barrier Fail" when asked, and writes the intact barrier.
TEST_F(Barriers, AFlickerReformsTheBarrier)
{
    for (UInt8 sound : {0, 1}) {
        SCOPED_TRACE(int(sound));
        BARRIER.Reset();
        SetBlock(4, top, 1, broken);
        Hush();
        EXPECT_EQ(DoBarrier(top, 285, 0, sound), barrierRect);
        EXPECT_EQ(Heard(), sound ? Sounds{&barrierSND[0]} : Sounds{});
        EXPECT_EQ(BARRIER.frameIndex, 32);
        AnimateBarrier();
        EXPECT_EQ(BARRIER.frameIndex, 28);
        EXPECT_EQ(Block(4, top, 1), broken);
        AnimateBarrier();
        EXPECT_FALSE(BARRIER.on);
        EXPECT_EQ(Block(4, top, 1), intact);
    }
}

TEST_F(Barriers, AHitWhileTheBarrierAnimatesOnlyPlaysItsSound)
{
    SetBlock(4, top, 1, intact);
    DoBarrier(top, 285, 1, 0);
    AnimateBarrier();
    const UInt16 timer = BARRIER.timer;
    const SInt8 glow = BARRIER.frameIndex;
    EXPECT_EQ(DoBarrier(top + kColumns, 541, 0, 1), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(Heard(), (Sounds{&barrierSND[0]}));
    EXPECT_EQ(BARRIER.action, 1) << "still breaking";
    EXPECT_EQ(BARRIER.timer, timer);
    EXPECT_EQ(BARRIER.frameIndex, glow);
    EXPECT_EQ(BARRIER.rect, barrierRect);
}

// A piece that is not a barrier's gives the sprite no cell: when it ends it
// writes nothing (not the room's first cells).
TEST_F(Barriers, ASpriteStartedOnAnotherPieceWritesNoPieces)
{
    SetBlock(4, 0, 1, {7, 8, 9});
    SetBlock(4, top, 1, intact);
    const auto layer4 = [] {
        PieceList all;
        for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c) all.push_back(At(4, c));
        return all;
    };
    const PieceList before = layer4();
    DoBarrier(top, 300, 1, 0);
    ASSERT_TRUE(BARRIER.on);
    ASSERT_GT(RunUntilOff(BARRIER, AnimateBarrier), 0);
    EXPECT_EQ(layer4(), before);
}

// ---- The spike wall

// Named by its upper piece (1309) or its lower (1565), the wall sinks from
// its lower cell: the sprite stands on it, the upper cell empties and the
// lower becomes 1053.
TEST_F(Barriers, TheSpikeWallSinksFromItsLowerCell)
{
    const SInt32 upper = Cell(11, 8), lower = upper + kColumns;
    const struct {
        SInt32 cell;
        SInt16 kind;
    } cases[] = {{upper, 1309}, {lower, 1565}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        BARRIER.Reset();
        Set(4, upper, 1309);
        Set(4, lower, 1565);
        Hush();
        EXPECT_EQ(LowerSpikeWall(c.cell, c.kind), 1);
        EXPECT_EQ(Heard(), (Sounds{&spikewallSND}));
        EXPECT_EQ(BARRIER.action, spikewallFRAME_ID);
        EXPECT_EQ(BARRIER.cell, lower);
        // The frame's 24 x 60 on the lower cell's centre and bottom.
        EXPECT_EQ(BARRIER.rect, (Rect{320 - 60, 352 + 4, 320, 352 + 28}));
        EXPECT_EQ(BARRIER.clipRect, BARRIER.rect);
        EXPECT_EQ(BARRIER.timer, 7);
        EXPECT_EQ(At(4, upper), 0);
        EXPECT_EQ(At(4, lower), 1053);
    }
    // The same cell named as an upper piece stands the wall a row lower.
    BARRIER.Reset();
    LowerSpikeWall(upper, 1565);
    EXPECT_EQ(BARRIER.rect.bottom, 288);
}

TEST_F(Barriers, ABusyBarrierSpriteStopsTheSpikeWallButNotItsSound)
{
    const SInt32 upper = Cell(11, 8);
    Set(4, upper, 1309);
    Set(4, upper + kColumns, 1565);
    DoBarrier(top, 285, 0, 0);
    EXPECT_EQ(LowerSpikeWall(upper, 1309), 0);
    EXPECT_EQ(Heard(), (Sounds{&spikewallSND}));
    EXPECT_EQ(BARRIER.action, 0) << "the barrier goes on";
    EXPECT_EQ(At(4, upper), 1309);
    EXPECT_EQ(At(4, upper + kColumns), 1565);
}

// An animating barrier sprite that is a spike wall is left to the extras'
// motion: the barrier animation does not end it.
TEST_F(Barriers, TheBarrierAnimationLeavesASpikeWallAlone)
{
    Set(4, Cell(3, 3), 1309);
    LowerSpikeWall(Cell(3, 3), 1309);
    BARRIER.timer = 0;
    AnimateBarrier();
    EXPECT_TRUE(BARRIER.on);
    EXPECT_EQ(At(4, Cell(3, 4)), 1053);
}

// ---- The jump puzzle turned back

TEST_F(Gates, OnlyTheRevealingSpriteHidesTheJumpPuzzle)
{
    const struct {
        const char* name;
        UInt8 reveal;
        UInt8 mark;
        UInt8 hidden;
    } cases[] = {
        {"revealed by it", 1, 1, 1},
        {"another switch", 1, 0, 0},
        {"not revealed", 0, 1, 0},
        {"already hidden", 255, 1, 0},
    };
    const SInt32 a = Cell(2, 5), b = Cell(14, 11), other = Cell(6, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(3, a, 2856);
        Set(3, a + 1, 2857);
        Set(3, b, 2856);
        Set(3, b + 1, 2857);
        Set(3, other, 2344);
        Set(4, other, 2856);  // not the puzzle's layer
        jumpPuzzleREVEAL = c.reveal;
        SWITCH.Reset();
        RevealMark(SWITCH) = c.mark;
        EXPECT_EQ(HideJumpPuzzle(&SWITCH), c.hidden);
        const PieceList expected = c.hidden ? PieceList{2600, 2601, 2600, 2601} : PieceList{2856, 2857, 2856, 2857};
        EXPECT_EQ((PieceList{At(3, a), At(3, a + 1), At(3, b), At(3, b + 1)}), expected);
        EXPECT_EQ(At(3, other), 2344);
        EXPECT_EQ(At(4, other), 2856);
        EXPECT_EQ(jumpPuzzleREVEAL, c.hidden ? 255 : c.reveal);
    }
    EXPECT_EQ(HideJumpPuzzle(nullptr), 0);
    SWITCH.Reset();
}

}  // namespace
