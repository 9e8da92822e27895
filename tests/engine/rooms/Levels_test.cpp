// The room cell setter and the lift stopper record.
#include "engine/rooms/Levels.h"

#include <gtest/gtest.h>

#include "platform/QuickDraw.h"

namespace {

// A room of width x height cells in `layers` layers; cell i of layer l starts
// as l * 1000 + i.
class RoomTest : public ::testing::Test {
protected:
    void Build(SInt32 width, SInt32 height, UInt32 layers)
    {
        room.numPieces = width * height;
        room.piece.ManualInit(layers);
        for (UInt32 l = 0; l < layers; ++l) {
            room.piece[l].ManualInit(UInt32(room.numPieces));
            for (SInt32 i = 0; i < room.numPieces; ++i) room.piece[l][UInt32(i)] = UInt16(l * 1000 + UInt32(i));
        }
    }
    // Every cell of every layer at its starting value, except (layer, cell).
    ::testing::AssertionResult OnlyChanged(int layer, SInt32 cell, UInt16 value)
    {
        for (UInt32 l = 0; l < room.piece.Size(); ++l)
            for (SInt32 i = 0; i < room.numPieces; ++i) {
                UInt16 expected = (int(l) == layer && i == cell) ? value : UInt16(l * 1000 + UInt32(i));
                if (room.piece[l][UInt32(i)] != expected)
                    return ::testing::AssertionFailure() << "layer " << l << " cell " << i << " holds "
                                                         << room.piece[l][UInt32(i)] << ", not " << expected;
            }
        return ::testing::AssertionSuccess();
    }

    Level room;
};

TEST_F(RoomTest, SetPieceWritesOneCellOfOneLayer)
{
    Build(4, 3, 3);
    EXPECT_EQ(room.NumPieces(), 12);
    room.SetPiece(2, 11, 300);
    EXPECT_TRUE(OnlyChanged(2, 11, 300));

    // Row 1, column 2 of a room 4 cells wide.
    Build(4, 3, 3);
    room.SetPiece(1, 1 * 4 + 2, 77);
    EXPECT_TRUE(OnlyChanged(1, 6, 77));
}

TEST_F(RoomTest, PieceNumbersAreStoredAsGiven)
{
    for (UInt16 number : {UInt16(0), UInt16(65535)}) {
        Build(4, 3, 3);
        room.SetPiece(0, 5, number);
        EXPECT_TRUE(OnlyChanged(0, 5, number));
    }
}

TEST_F(RoomTest, CellsOutsideTheRoomChangeNothing)
{
    Build(4, 3, 3);
    for (SInt32 cell : {12, 100000, -1, SInt32(0x7FFFFFFF), SInt32(-0x7FFFFFFF - 1)}) {
        room.SetPiece(2, cell, 300);
        EXPECT_TRUE(OnlyChanged(-1, 0, 0)) << cell;
    }
}

TEST_F(RoomTest, LayersTheRoomLacksChangeNothingAndReadAsNoPiece)
{
    Build(4, 3, 3);
    for (char layer : {char(3), char(100), char(-1)}) {
        room.SetPiece(layer, 0, 300);
        EXPECT_TRUE(OnlyChanged(-1, 0, 0)) << int(layer);
        EXPECT_EQ(room.GetPiece(layer, 0), 65535) << int(layer);
    }
    EXPECT_EQ(room.GetPiece(2, 11), 2011);
}

TEST_F(RoomTest, AnEmptyRoomTakesNoPieces)
{
    Build(0, 0, 2);
    room.SetPiece(0, 0, 1);
    room.SetPiece(1, -1, 1);
    EXPECT_EQ(room.NumPieces(), 0);

    Level fresh;  // no layers at all
    fresh.SetPiece(0, 0, 1);
    EXPECT_EQ(fresh.NumPieces(), 0);
    EXPECT_EQ(fresh.piece.Size(), 0u);
}

TEST(Stopper, ZonesStartAndResetEmpty)
{
    Stopper* stopper = new Stopper;
    EXPECT_EQ(stopper->leftStop, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(stopper->rightStop, (Rect{0, 0, 0, 0}));
    EXPECT_TRUE(mac::EmptyRect(&stopper->leftStop));
    EXPECT_TRUE(mac::EmptyRect(&stopper->rightStop));

    stopper->leftStop = Rect{10, 20, 40, 60};
    stopper->rightStop = Rect{-5, 100, 5, 140};
    stopper->Reset();
    EXPECT_EQ(stopper->leftStop, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(stopper->rightStop, (Rect{0, 0, 0, 0}));

    // The room code keeps stoppers in stopLIST and frees them with delete.
    stopLIST.AddItem(stopper);
    EXPECT_EQ(stopLIST.Count(), 1);
    stopLIST.RemoveItem(stopper);
    delete stopper;
    EXPECT_EQ(stopLIST.Count(), 0);
}

}  // namespace
