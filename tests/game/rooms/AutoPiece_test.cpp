// Generated pieces go to the layer their set assigns; what cannot be placed
// is skipped and reported once per build.
#include "game/rooms/AutoPiece.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/rooms/PieceSets.h"
#include "game/rooms/RoomEntry.h"
#include "platform/Reporter.h"
#include "tests/game/RoomFixture.h"

namespace {

// A room of 10 x 6 cells and one set of three pieces, 3920-3922, whose
// layers are 3, 8 and 12 (a layer no room has).
class AutoPieceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedRow = pieceROW;
        pieceROW = 10;
        set.basePiece = 3920;
        set.piecesH = 3;
        set.piecesV = 1;
        set.numPieces = 3;
        set.layerTable.ManualInit(3);
        const char layers[3] = {3, 8, 12};
        std::memcpy(set.layerTable.Data(), layers, 3);
        savedSet = mainLEVEL.pset[0];
        mainLEVEL.pset[0] = &set;
        for (UInt16 p = 3920; p <= 3922; ++p) mainLEVEL.psetTable[p] = 0;
        mac::ReporterReset();
        BeginAutoPieceBuild();
    }
    void TearDown() override
    {
        mainLEVEL.pset[0] = savedSet;
        for (UInt16 p = 3920; p <= 3922; ++p) mainLEVEL.psetTable[p] = char(kNoPieceSet);
        pieceROW = savedRow;
        mac::ReporterReset();
    }

    RoomFixture room{10, 6};
    PieceSet set;
    PieceSet* savedSet = nullptr;
    SInt16 savedRow = 0;
};

TEST_F(AutoPieceTest, APieceGoesToItsSetsLayerInsideTheRoomOnly)
{
    SetAutoPiece(4, 2, 3920);
    SetAutoPiece(9, 5, 3921);
    EXPECT_EQ(mainLEVEL.GetPiece(3, 24), 3920);
    EXPECT_EQ(mainLEVEL.GetPiece(8, 59), 3921);
    for (char layer : {char(1), char(2), char(4)}) EXPECT_EQ(mainLEVEL.GetPiece(layer, 24), 0) << int(layer);

    // Cells off the grid are not written, nor reported.
    SetAutoPiece(0, 6, 3920);
    SetAutoPiece(-1, 0, 3920);
    SetAutoPiece(0, -1, 3920);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(AutoPieceTest, UnplaceablePiecesAreSkippedAndReportedOncePerBuild)
{
    SetAutoPiece(1, 1, 3922);  // its layer 12 is not in the room
    SetAutoPiece(2, 1, 5000);  // no set owns it
    for (char layer = 0; layer < 9; ++layer) {
        EXPECT_EQ(mainLEVEL.GetPiece(layer, 11), 0);
        EXPECT_EQ(mainLEVEL.GetPiece(layer, 12), 0);
    }
    EXPECT_EQ(mac::ReporterCount(), 1);

    BeginAutoPieceBuild();
    SetAutoPiece(2, 1, 5000);
    EXPECT_EQ(mac::ReporterCount(), 2);
}

}  // namespace
