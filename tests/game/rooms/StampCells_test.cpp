// Stamp cells are 32-bit: rooms have up to 65,535 cells, and what a sprite or
// a generator took from a cell past 32,767 goes back to that cell.
#include <gtest/gtest.h>

#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/RoomFixture.h"

namespace {

TEST(StampCells, StampsPastCell32767ComeBack)
{
    RoomFixture room(200, 250, 9);  // 50,000 cells
    SpriteGH& mutant = _MUTANT[5];
    mutant.on = 1;
    mutant.markerCell = 40000;
    mutant.markerPiece = 2060;
    Generator& g = _GENER[4];
    g.Reset();
    EXPECT_EQ(g.stampCell, -1);  // none
    g.enabled = 1;
    g.stamp = 1300;
    Generator& h = _GENER[3];
    h.enabled = 1;
    h.stampCell = 49999;
    h.stamp = 1301;

    ReplaceStamps();
    EXPECT_EQ(mainLEVEL.GetPiece(8, 40000), 2060);
    EXPECT_EQ(mainLEVEL.GetPiece(8, 49999), 1301);
    // The reset generator had no stamp: no cell got 1300.
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell)
        if (mainLEVEL.GetPiece(8, cell) == 1300) ADD_FAILURE() << cell;
}

}  // namespace
