// Slot machines in the animation tick: started by their switch, the reels
// stop one by one, the machine pays by its prize's chance or not, leaves
// its final pieces, and six different paying machines open the secret.
#include <gtest/gtest.h>

#include <vector>

#include "game/creatures/SlotMachines.h"
#include "game/rooms/SwitchActions.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/HazardRoom.h"

namespace {

// The switch's slot piece in cell (8, 9), on the floor: the machine's win
// and final pieces go into layer 6 at (7, 8) and (8, 8).
constexpr SInt16 kSlotColumn = 8, kSlotRow = 9;

class SlotMachines : public hazardtest::HazardRoom {
protected:
    void SetUp() override
    {
        HazardRoom::SetUp();
        blasttest::Set(4, kSlotColumn, kSlotRow, 1759);
        for (UInt32 i = 0; i < levelEXTRA.switchReady.Size(); ++i) levelEXTRA.switchReady[i] = 1;
    }
    // The machine its switch `action` starts (in the top slot of _EXTRA).
    static SpriteGH& Start(SInt8 action)
    {
        blasttest::Set(8, kSlotColumn, kSlotRow, UInt16(kSwitchMarkerFirst + action));
        DoSwitchPiece(UInt16(blasttest::Cell(kSlotColumn, kSlotRow)), 0);
        return _EXTRA[31];
    }
    // The next draw pays at `chance` in 100 (or, with `pays` false, does
    // not), at the edge: modulo 100 it is chance - 1 (or chance itself).
    static void NextDecision(SInt16 chance, bool pays)
    {
        const UInt32 edge = UInt32(pays ? chance - 1 : chance);
        mainSEED = drawtest::SeedWhere(1, [&](const auto& d) { return UInt32(d[0]) % 100 == edge; });
    }
    // A machine of `action` decides on the next tick (its reels' last tick).
    static SpriteGH& AboutToStop(SInt8 action)
    {
        SpriteGH& m = Start(action);
        m.timer = 1;
        return m;
    }
    static std::pair<UInt16, UInt16> TopPieces()
    {
        return {blasttest::At(6, kSlotColumn - 1, kSlotRow - 1), blasttest::At(6, kSlotColumn, kSlotRow - 1)};
    }
};

// The reels stop on the 35th, 40th and 45th animation tick (a step sound an
// octave up, the reels' clip 6 px narrower each), and the decision falls on
// the 45th: a paying machine shows its win pieces, its prize rises out of
// it (on the floor below, shown only where it landed) and its switch's flag
// is cleared; ten ticks later its final pieces replace the win and it goes.
TEST_F(SlotMachines, TheReelsStopOnTicks35_40And45ThenAWinShowsForTenTicks)
{
    SpriteGH& machine = Start(0);  // prize kind 1: 60 in 100
    const Rect start = machine.rect;
    std::vector<int> stops;
    for (int tick = 1; tick <= 45; ++tick) {
        Silence();
        if (tick == 45) NextDecision(60, true);
        Animate();
        if (Played(stepSND[1])) stops.push_back(tick);
        EXPECT_EQ(machine.frameIndex, tick % 3);
    }
    EXPECT_EQ(stops, (std::vector<int>{35, 40, 45}));
    EXPECT_EQ(machine.clipRect.left, start.left + 18);
    EXPECT_TRUE(Played(slotsSND[1]));
    EXPECT_EQ(TopPieces(), std::make_pair(UInt16(2014), UInt16(2015)));
    EXPECT_EQ(levelEXTRA.switchReady[0], 0);
    const ItemGH& prize = _ITEM[31];
    ASSERT_TRUE(prize.on);
    EXPECT_EQ(prize.kind, 1);
    EXPECT_EQ(prize.clipRect.bottom, hazardtest::kFloorTop) << "landed on the floor";
    EXPECT_EQ(prize.rect.bottom, hazardtest::kFloorTop - 16) << "then raised 16 px";
    EXPECT_EQ(CentreX(prize.clipRect), CentreX(machine.rect) + 1);
    for (int tick = 46; tick <= 54; ++tick) {
        Animate();
        ASSERT_TRUE(machine.on) << tick;
    }
    EXPECT_EQ(TopPieces(), std::make_pair(UInt16(2014), UInt16(2015)));
    Animate();
    EXPECT_FALSE(machine.on);
    EXPECT_EQ(TopPieces(), std::make_pair(UInt16(2012), UInt16(2013)));
}

// Each prize pays by its chance (one draw mod 100 below it: chance - 1
// pays, chance does not), and each machine ends with its pair of final pieces; a machine that does not pay
// ends on the tick of its decision. A prize with no chance draws nothing.
TEST_F(SlotMachines, EachPrizePaysByItsChanceAndEndsWithItsPieces)
{
    const struct {
        SInt8 action;
        UInt8 kind;
        SInt16 chance;
        UInt16 finalLeft;
    } machines[] = {{0, 1, 60, 2012}, {1, 2, 40, 2268}, {2, 3, 20, 2012}, {3, 5, 25, 2268},
                    {4, 7, 40, 2012}, {5, 9, 20, 2268}, {6, 7, 40, 2012}, {7, 8, 0, 2012}};
    for (const auto& m : machines) {
        for (bool pays : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(m.action) << (pays ? " pays" : " does not"));
            if (pays && m.chance == 0) continue;
            herotest::AllOff(_ITEM);
            levelEXTRA.switchReady[UInt32(m.action)] = 1;
            SpriteGH& machine = AboutToStop(m.action);
            ASSERT_EQ(machine.kind, m.kind);
            if (m.chance != 0) NextDecision(m.chance, pays);
            const UInt32 seed = mainSEED;
            Animate();
            EXPECT_EQ(mainSEED, m.chance != 0 ? drawtest::After(seed, 1) : seed);
            EXPECT_EQ(blasttest::CountOn(_ITEM), pays ? 1 : 0);
            EXPECT_EQ(levelEXTRA.switchReady[UInt32(m.action)], pays ? 0 : 1);
            EXPECT_EQ(machine.on, pays ? 1 : 0);
            if (pays) Animate(10);
            EXPECT_FALSE(machine.on);
            EXPECT_EQ(TopPieces(), std::make_pair(m.finalLeft, UInt16(m.finalLeft + 1)));
        }
    }
}

// The secret needs six different machines (0 to 5) to have paid: a second
// win of the same machine clears the same flag again. The sixth fires the
// room's switch action as a solved puzzle does (here: the lift held for
// it is let go), with the secret's sound, and sets the flags back, so six
// more wins open it again.
TEST_F(SlotMachines, SixDifferentPayingMachinesOpenTheSecretOnce)
{
    SpriteGH& lift = _LIFT[0];
    const auto win = [&](SInt8 action) {
        herotest::AllOff(_ITEM);
        AboutToStop(action);
        NextDecision(20, true);  // pays whatever its chance
        Silence();
        Animate(11);
        return Played(secretSND);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        lift.Reset();
        lift.on = 1;
        lift.held = 1;
        lift.switchNumber = 9;  // held for the combination's action
        EXPECT_FALSE(win(0));
        for (SInt8 action : {0, 1, 2, 3, 4}) EXPECT_FALSE(win(action)) << int(action);
        EXPECT_EQ(lift.held, 1);
        EXPECT_TRUE(win(5));
        EXPECT_EQ(lift.held, 0);
        for (UInt32 i = 0; i < 6; ++i) EXPECT_EQ(levelEXTRA.switchReady[i], 1) << i;
    }
}

}  // namespace
