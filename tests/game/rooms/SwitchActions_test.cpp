// Switch actions: which marked cell a switch reaches, what it does there,
// the one-shot flags, the three-switch combination and the slot machines.
#include "game/rooms/SwitchActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/render/GameView.h"
#include "game/shell/FrameList.h"
#include "tests/game/rooms/SwitchRoom.h"
#include "tests/game/DebrisMade.h"

namespace {

constexpr UInt16 kHangingWeight = 4048;  // a hanging weight, layer 7

class SwitchActions : public switchtest::SwitchRoom {};

// A cell without an action marker does nothing, enters no combination and
// reports 0; a forced call fires the 1810 cells; a switch never operates
// its own cell.
TEST_F(SwitchActions, MarkersDecideWhichCellsAnswer)
{
    const SInt32 plain = switchtest::Cell(1, 1), combo = switchtest::Cell(5, 5), own = switchtest::Cell(2, 2),
                 other = switchtest::Cell(7, 2);
    Put(7, combo, kHangingWeight);
    Put(8, combo, kComboMarker);
    Put(7, own, kHangingWeight);
    Put(8, own, 1803);
    Put(7, other, kHangingWeight);
    Put(8, other, 1803);

    EXPECT_EQ(DoSwitchPiece(UInt16(plain), 0), 0);
    EXPECT_EQ(levelEXTRA.switchProgress, 0) << "no marker, no combination entry";

    EXPECT_EQ(DoSwitchPiece(UInt16(own), 0), 1);
    EXPECT_EQ(WeightsDropped(), std::vector<SInt32>{other});

    weightstest::Forget();
    EXPECT_EQ(DoSwitchPiece(0, 1), 1);
    EXPECT_EQ(WeightsDropped(), std::vector<SInt32>{combo});
    EXPECT_EQ(levelEXTRA.switchProgress, 0) << "a forced call is no combination entry";
}

// The walk stops at the first cell that operated something; once the
// action's one-shot weight has dropped, the next press passes it by and
// reaches the throne support further on.
TEST_F(SwitchActions, ASpentOneShotLetsTheNextPressReachTheNextCell)
{
    const SInt32 sw = switchtest::Cell(1, 8), weight = switchtest::Cell(4, 3), support = switchtest::Cell(10, 6);
    Put(8, sw, 1805);
    Put(8, weight, 1805);
    Put(7, weight, kHangingWeight);
    Put(8, support, 1805);
    Put(3, support, 13875);

    EXPECT_EQ(DoSwitchPiece(UInt16(sw), 0), 1);
    EXPECT_EQ(WeightsDropped(), std::vector<SInt32>{weight});
    EXPECT_EQ(Get(3, support), 13875) << "the walk ended at the weight";
    EXPECT_EQ(levelEXTRA.switchReady[3], 0);
    EXPECT_EQ(levelEXTRA.switchReady[2], 1) << "only the action's own flag is spent";

    weightstest::Forget();
    EXPECT_EQ(DoSwitchPiece(UInt16(sw), 0), 1);
    EXPECT_TRUE(WeightsDropped().empty());
    EXPECT_EQ(Get(3, support), 13619);
    EXPECT_EQ(Get(3, support + 1), 13620);
    EXPECT_EQ(levelEXTRA.switchProgress, 0) << "an operating switch is no combination entry";
}

// A support knocked away (layer 3 or layer 2) bursts stone beside it and
// sets the throne rocking with one more support gone.
TEST_F(SwitchActions, AThroneSupportIsKnockedAway)
{
    const struct {
        SInt8 layer;
        UInt16 before, after0, after1;
    } cases[] = {{3, 13875, 13619, 13620}, {2, 13877, 13621, 13622}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.layer));
        const SInt32 cell = switchtest::Cell(6, 4);
        Put(3, cell, 0);
        Put(2, cell, 0);
        Put(8, cell, 1802);
        Put(c.layer, cell, c.before);
        CHAND.physFlags[5] = 2;  // two supports gone before
        herotest::AllOff(_SPEC);

        EXPECT_EQ(DoSwitchAction(0, -1, 0), 1);
        EXPECT_EQ(Get(c.layer, cell), c.after0);
        EXPECT_EQ(Get(c.layer, cell + 1), c.after1);
        const Rect burst{4 * 32 + 4, 6 * 32 + 16 + 8, 5 * 32 - 4, 7 * 32 + 16 - 8};
        const auto stones = debristest::Pieces(stoneFRAME_ID);
        EXPECT_EQ(stones.size(), 4u);
        EXPECT_TRUE(debristest::AllFrom(stones, burst));
        for (const SpriteGH* p : stones) EXPECT_EQ(p->variant, 1) << "all small";
        EXPECT_EQ(CHAND.moreFlags[1], 1) << "rocking";
        EXPECT_EQ(CHAND.physFlags[0], 4) << "its counter";
        EXPECT_EQ(CHAND.physFlags[5], 3) << "supports gone";
        EXPECT_EQ(SInt8(CHAND.physFlags[6]), -1) << "horizontal speed";
        EXPECT_EQ(CHAND.physFlags[4], 255) << "rocking back first";
        Hush();
    }
}

// The chandelier shakes (4 ticks of shaking, stone from its chain) only
// when the marked cell meets the upper half of its bounds, and only once per
// reset for the action.
TEST_F(SwitchActions, TheChandelierShakesWhenTheCellMeetsItsUpperHalf)
{
    const struct {
        SInt16 column, row;
        bool shakes;
    } cases[] = {{5, 3, true}, {6, 3, true}, {4, 3, false}, {5, 4, false}, {6, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        // Bounds (160, 96) to (224, 160): upper half rows 96..127.
        CHAND.Reset();
        CenterFreeRect(CHAND.shape, 192, 128, 64, 64);
        CHAND.state[0] = 1;
        CHAND.active = 1;
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) Put(8, cell, 0);
        Put(8, switchtest::Cell(c.column, c.row), 1804);
        levelEXTRA.switchReady[2] = 1;
        herotest::AllOff(_SPEC);

        EXPECT_EQ(DoSwitchAction(2, -1, 0), c.shakes);
        EXPECT_EQ(CHAND.physFlags[0], c.shakes ? 4 : 0) << "shake ticks";
        EXPECT_EQ(debristest::Pieces(stoneFRAME_ID).size(), c.shakes ? 8u : 0u);
        EXPECT_EQ(levelEXTRA.switchReady[2], c.shakes ? 0 : 1);
        if (c.shakes) {
            EXPECT_EQ(DoSwitchAction(2, -1, 0), 0) << "spent";
        }
    }
    herotest::AllOff(_SPEC);
    for (UInt32 i = 0; i < _SPARK.Size(); ++i) _SPARK[i].on = 0;
    CHAND.Reset();
}

// The blade's stop flag is set when its pivot lies in the cell widened by 8
// pixels on each side; a blade already stopping still counts as worked.
TEST_F(SwitchActions, TheBladeStopsWhenItsPivotIsInTheWidenedCell)
{
    const SInt32 cell = switchtest::Cell(6, 4);  // x 192..223, y 128..159
    Put(8, cell, 1806);
    const struct {
        SInt16 h, v;
        bool stops;
    } cases[] = {{184, 130, true}, {183, 130, false}, {231, 159, true}, {232, 140, false}, {200, 160, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
        swingBLADE.active = 1;
        swingBLADE.moreFlags[kBladeStopFlag] = 0;
        swingBLADE.shape.alignPt[0] = Point{c.v, c.h};
        EXPECT_EQ(DoSwitchAction(4, -1, 0), c.stops);
        EXPECT_EQ(swingBLADE.moreFlags[kBladeStopFlag], c.stops ? 1 : 0);
        if (c.stops) {
            EXPECT_EQ(DoSwitchAction(4, -1, 0), 1) << "already stopping";
        }
    }
    EXPECT_EQ(levelEXTRA.switchReady[4], 1) << "the blade is no one-shot";
}

// A jump-puzzle switch shows every hidden platform and holds the switch
// sprite 18 ticks, marked as the one that revealed them.
TEST_F(SwitchActions, AJumpPuzzleSwitchRevealsEveryHiddenPlatform)
{
    Put(8, switchtest::Cell(2, 2), 1807);
    Put(3, switchtest::Cell(2, 2), 2344);
    Put(3, switchtest::Cell(9, 7), 2600);
    Put(3, switchtest::Cell(10, 7), 2601);
    Put(3, switchtest::Cell(0, 0), 2600);
    EXPECT_EQ(DoSwitchAction(5, -1, 0), 1);
    EXPECT_EQ(Get(3, switchtest::Cell(9, 7)), 2856);
    EXPECT_EQ(Get(3, switchtest::Cell(10, 7)), 2857);
    EXPECT_EQ(Get(3, switchtest::Cell(0, 0)), 2856);
    EXPECT_EQ(SWITCH.stepCount, 18);
    EXPECT_EQ(SWITCH.marked, 1);
    EXPECT_EQ(jumpPuzzleREVEAL, 1);
}

// Three switches that operate nothing, pressed in the secret order, open the
// combination: "Barrier Open" and the 1810 cells fired; afterwards presses
// are no longer entered. Any other order, even one wrong in its last entry
// only, plays "Barrier Fail" and starts a new cycle.
TEST_F(SwitchActions, TheCombinationOpensOnlyInItsOrder)
{
    const SInt32 switches[3] = {switchtest::Cell(1, 9), switchtest::Cell(3, 9), switchtest::Cell(5, 9)};
    for (int i = 0; i < 3; ++i) Put(8, switches[i], UInt16(1802 + i));
    const SInt32 combo = switchtest::Cell(12, 4);
    Put(8, combo, kComboMarker);
    Put(7, combo, kHangingWeight);  // what the open combination releases
    levelEXTRA.comboMatch[0] = 2;
    levelEXTRA.comboMatch[1] = 0;
    levelEXTRA.comboMatch[2] = 1;
    auto press = [&](int i) { return DoSwitchPiece(UInt16(switches[i]), 0); };

    EXPECT_EQ(press(0), 0);
    EXPECT_EQ(press(1), 0);
    EXPECT_EQ(levelEXTRA.switchProgress, 2);
    EXPECT_EQ(press(2), 0);
    EXPECT_TRUE(Playing(barrierSND[0]));
    EXPECT_FALSE(Playing(barrierSND[1]));
    EXPECT_TRUE(WeightsDropped().empty());
    EXPECT_EQ(levelEXTRA.switchProgress, 0) << "the cycle starts again";
    EXPECT_EQ(levelEXTRA.comboDone, 0);
    Hush();

    // Orders right in all entries but one, each entry in turn.
    for (const auto& wrong : {std::vector<int>{0, 0, 1}, {2, 1, 1}, {2, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << wrong[0] << wrong[1] << wrong[2]);
        for (int i : wrong) EXPECT_EQ(press(i), 0);
        EXPECT_TRUE(Playing(barrierSND[0]));
        EXPECT_FALSE(Playing(barrierSND[1]));
        EXPECT_TRUE(WeightsDropped().empty());
        EXPECT_EQ(levelEXTRA.comboDone, 0);
        EXPECT_EQ(levelEXTRA.switchProgress, 0);
        Hush();
    }

    EXPECT_EQ(press(2), 0);
    EXPECT_EQ(press(0), 0);
    EXPECT_TRUE(WeightsDropped().empty());
    EXPECT_EQ(press(1), 0) << "an entry reports 0 even when it opens";
    EXPECT_TRUE(Playing(barrierSND[1]));
    EXPECT_FALSE(Playing(barrierSND[0]));
    EXPECT_EQ(WeightsDropped(), std::vector<SInt32>{combo});
    EXPECT_EQ(levelEXTRA.comboDone, 1);
    EXPECT_EQ(levelEXTRA.switchProgress, 0);

    press(0);
    press(1);
    EXPECT_EQ(levelEXTRA.switchProgress, 0) << "solved: no further entries";
}

// A switch on a slot piece starts a machine in the highest free extra slot
// with the prize of its action; with the pool full it still counts.
TEST_F(SwitchActions, ASlotPieceStartsAMachineWithItsActionsPrize)
{
    const SInt32 cell = switchtest::Cell(8, 5);  // left 256, top 160
    Put(4, cell, 1759);
    const UInt8 prizes[8] = {1, 2, 3, 5, 7, 9, 7, 8};
    for (SInt8 action = 0; action < 8; ++action) {
        SCOPED_TRACE(int(action));
        herotest::AllOff(_EXTRA);
        Put(8, cell, UInt16(1802 + action));
        EXPECT_EQ(DoSwitchPiece(UInt16(cell), 0), 1);
        const SpriteGH& slot = _EXTRA[31];
        ASSERT_TRUE(slot.on);
        EXPECT_EQ(slot.action, slotsFRAME_ID);
        EXPECT_EQ(slot.kind, prizes[action]);
        EXPECT_EQ(slot.switchNumber, UInt16(action));
        EXPECT_EQ(slot.cell, cell);
        EXPECT_EQ(slot.timer, 45);
        EXPECT_EQ(slot.rect, (Rect{142, 239, 174, 271})) << "centred on (left - 1, top - 2)";
        EXPECT_EQ(slot.clipRect, slot.rect);
        EXPECT_TRUE(Playing(slotsSND[0]));
        EXPECT_EQ(levelEXTRA.switchProgress, 0);
        Hush();
    }
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 1;
    EXPECT_EQ(DoSwitchPiece(UInt16(cell), 0), 1);
    EXPECT_EQ(levelEXTRA.switchProgress, 0);
}

// With nothing marked to operate, the lift the switch holds is let go (a
// rock lift also becomes solid); a lift held by another switch stays.
TEST_F(SwitchActions, ASwitchThatOperatesNothingLetsItsHeldLiftGo)
{
    SpriteGH& rock = _LIFT[3];
    rock.Reset();
    rock.on = 1;
    rock.action = rockliftFRAME_ID;
    rock.held = 1;
    rock.switchNumber = 2;  // action 1
    rock.solid = 0;

    EXPECT_EQ(DoSwitchAction(0, -1, 0), 0);
    EXPECT_EQ(rock.held, 1);
    EXPECT_EQ(liftNum, -1);

    EXPECT_EQ(DoSwitchAction(1, -1, 0), 1);
    EXPECT_EQ(rock.held, 0);
    EXPECT_EQ(rock.solid, 1);
    EXPECT_EQ(liftNum, 3);
}

// In the training lesson's stage 24 a switch that works something signals
// success and moves the lesson on.
TEST_F(SwitchActions, AWorkingSwitchMovesTheTrainingOn)
{
    Put(8, switchtest::Cell(2, 2), 1808);
    Put(7, switchtest::Cell(2, 2), kHangingWeight);
    helpSYST.active = 1;
    helpSYST.stage = 24;
    trainMARK.rect = Rect{0, 0, 32, 32};
    trainMARK.spriteColor.alpha = 32;
    EXPECT_EQ(DoSwitchAction(6, -1, 0), 1);
    EXPECT_EQ(helpSYST.stage, 25);
    EXPECT_EQ(trainMARK.spriteColor.alpha, 31);
    EXPECT_TRUE(Playing(orbSND[1]));
}

}  // namespace
