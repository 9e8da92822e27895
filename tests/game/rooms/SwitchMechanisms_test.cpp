// Switches working real mechanisms from start to end: a pull chain raises
// the gate it is marked for, and the right combination breaks the barrier.
#include <gtest/gtest.h>

#include "game/rooms/Doors.h"
#include "game/rooms/PullSwitches.h"
#include "game/rooms/SwitchActions.h"
#include "tests/game/rooms/SwitchRoom.h"

namespace {

class SwitchMechanisms : public switchtest::SwitchRoom {
protected:
    void SetUp() override
    {
        SwitchRoom::SetUp();
        DOOR.on = 0;
    }
    void TearDown() override
    {
        DOOR.on = 0;
        BARRIER.on = 0;
        SwitchRoom::TearDown();
    }
    // Runs the animation ticks of the switch, doors, gates and barrier.
    static void Tick(int n)
    {
        for (int i = 0; i < n; ++i) {
            AnimateDoor();
            AnimateSwitches();
        }
    }
};

// A chain marked 1803 whose gate (2 x 3 cells, its opening's mask of an exit
// class) carries the same marker: the chain fires, the gate rises and rests
// open as 2894, 2895.
TEST_F(SwitchMechanisms, AChainRaisesItsGate)
{
    constexpr SInt16 kExitMask = 5;
    room.FillMask(kExitMask, 8);
    for (UInt16 p : {3150, 3151, 3406, 3407, 2894, 2895}) mainLEVEL.maskTable[p] = kExitMask;
    const SInt32 gate = switchtest::Cell(10, 5), chain = switchtest::Cell(4, 7), above = switchtest::Cell(4, 6);
    Put(3, gate, 3150);
    Put(3, gate + 1, 3151);
    for (SInt32 row = 1; row <= 2; ++row) {
        Put(3, gate + row * switchtest::kColumns, 3406);
        Put(3, gate + row * switchtest::kColumns + 1, 3407);
    }
    Put(8, gate, 1803);
    Put(4, chain, 794);
    Put(4, above, 538);
    Put(8, above, 1803);

    DoPullChain(chain);
    Tick(5);
    EXPECT_TRUE(DOOR.on) << "the chain fired on its fifth tick";
    EXPECT_EQ(levelEXTRA.switchReady[1], 0);
    for (int t = 0; t < 200 && DOOR.on; ++t) Tick(1);
    EXPECT_FALSE(DOOR.on);
    EXPECT_EQ(Get(3, gate), 2894);
    EXPECT_EQ(Get(3, gate + 1), 2895);
}

// Three switches in the secret order break the barrier marked 1810: it
// animates and leaves 284 on its top cell, the two below cleared.
TEST_F(SwitchMechanisms, TheRightCombinationBreaksTheBarrier)
{
    const SInt32 barrier = switchtest::Cell(14, 3);
    Put(4, barrier, 285);
    Put(4, barrier + switchtest::kColumns, 541);
    Put(4, barrier + 2 * switchtest::kColumns, 797);
    Put(8, barrier, kComboMarker);
    const SInt32 switches[3] = {switchtest::Cell(1, 9), switchtest::Cell(3, 9), switchtest::Cell(5, 9)};
    for (int i = 0; i < 3; ++i) Put(8, switches[i], UInt16(1802 + i));
    levelEXTRA.comboMatch[0] = 1;
    levelEXTRA.comboMatch[1] = 2;
    levelEXTRA.comboMatch[2] = 0;

    for (int i : {1, 2, 0}) DoSwitchPiece(UInt16(switches[i]), 0);
    EXPECT_TRUE(Playing(barrierSND[1]));
    EXPECT_TRUE(BARRIER.on);
    for (int t = 0; t < 100 && BARRIER.on; ++t) Tick(1);
    EXPECT_FALSE(BARRIER.on);
    EXPECT_EQ(Get(4, barrier), 284);
    EXPECT_EQ(Get(4, barrier + switchtest::kColumns), 0);
    EXPECT_EQ(Get(4, barrier + 2 * switchtest::kColumns), 0);
}

}  // namespace
