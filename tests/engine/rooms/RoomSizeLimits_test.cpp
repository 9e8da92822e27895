// The largest and smallest rooms the record and file readers take: a room
// with no cells, one of more than 65,535 cells, or one more than 32,767
// pixels across or down (its 16-bit bounds would wrap) is refused with one
// alert and the room as it was; and cells past 32,767 are numbered in 32
// bits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/PLISTs.h"
#include "engine/rooms/Levels.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "tests/engine/ResourceFileFixture.h"

namespace {

using enginefiletest::Bytes;

// A whole, well-formed record of a room of that size (grid compressed, so
// the largest stay small), as the room writer makes it.
Bytes WholeRecord(SInt16 sizeX, SInt16 sizeY, SInt16 layers)
{
    Level maker;
    maker.Init(sizeX, sizeY, layers, 0);
    maker.version = 2;
    maker.compressed = 1;
    for (UInt32 l = 0; l < maker.piece.Size(); ++l)
        for (SInt32 c = 0; c < maker.numPieces; c += 97) maker.piece[l][UInt32(c)] = UInt16(0x0100 + l);
    Ptr record = maker.MakeRecord();
    Bytes bytes(reinterpret_cast<UInt8*>(record), reinterpret_cast<UInt8*>(record) + mac::GetPtrSize(record));
    mac::DisposePtr(record);
    maker.Dispose();
    return bytes;
}

struct Size {
    const char* what;
    SInt16 sizeX, sizeY;
    const char* why;
};
const Size kRefused[] = {
    {"no cells", 0, 0, "The room has no cells."},
    {"a row of no cells", 5, 0, "The room has no cells."},
    {"256 x 256 cells", 256, 256, "It has more than 65,535 cells."},
    {"1,024 cells across", 1024, 2, "It is more than 32,767 pixels wide or high."},
    {"1,024 cells down", 20, 1024, "It is more than 32,767 pixels wide or high."},
};

std::string Detail(const mac::ReportRecord* r)
{
    return std::string(reinterpret_cast<const char*>(r->detail + 1), r->detail[0]);
}

class RoomSizeLimits : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        room.Init(3, 2, 9, 0);
        room.piece[8][5] = 0x0A0B;
        std::memcpy(room.name, "\x04Kept", 5);
    }
    void TearDown() override
    {
        room.Dispose();
        ResourceFileTest::TearDown();
    }
    void ExpectRoomKept()
    {
        EXPECT_EQ(room.sizeX, 3);
        EXPECT_EQ(room.sizeY, 2);
        EXPECT_EQ(room.NumPieces(), 6);
        EXPECT_EQ(room.bounds, (Rect{0, 0, 64, 96}));
        ASSERT_EQ(room.piece.Size(), 9u);
        EXPECT_EQ(room.piece[8][5], 0x0A0B);
        Str255 name;
        room.GetName(name);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name) + 1, name[0]), "Kept");
    }
    Level room;
};

TEST_F(RoomSizeLimits, RecordsOutsideTheLimitsAreRefusedWithOneAlert)
{
    for (const Size& s : kRefused) {
        SCOPED_TRACE(s.what);
        const Bytes record = WholeRecord(s.sizeX, s.sizeY, 1);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        EXPECT_EQ(room.ReadRecord(record.data(), SInt32(record.size()), 1), -1);
        mac::ReporterSetEcho(true);
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Detail(mac::ReporterRecent(0)), s.why);
        ExpectRoomKept();
    }
}

TEST_F(RoomSizeLimits, RoomsAtTheLimitsAreTaken)
{
    struct Edge {
        const char* what;
        SInt16 sizeX, sizeY;
        Rect bounds;
    } const edges[] = {
        {"one cell", 1, 1, {0, 0, 32, 32}},
        {"1,023 cells across", 1023, 2, {0, 0, 64, 32736}},
        {"1,023 cells down", 20, 1023, {0, 0, 32736, 640}},
        {"65,535 cells", 255, 257, {0, 0, 8224, 8160}},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.what);
        const Bytes record = WholeRecord(e.sizeX, e.sizeY, 1);
        mac::ReporterReset();
        EXPECT_EQ(room.ReadRecord(record.data(), SInt32(record.size()), 1), 0);
        EXPECT_EQ(mac::ReporterCount(), 0);
        EXPECT_EQ(room.NumPieces(), SInt32(e.sizeX) * e.sizeY);
        EXPECT_EQ(room.bounds, e.bounds);
    }
}

TEST_F(RoomSizeLimits, PropertyListFilesOutsideTheLimitsAreRefusedWithOneAlert)
{
    FileClass roomFile;
    ASSERT_EQ(CreateFile(&roomFile, "Room.plist"_p, mac::FourCC("GH3a"), mac::FourCC("TEXT"), 0, dirID, 0), 0);
    for (const Size& s : kRefused) {
        SCOPED_TRACE(s.what);
        PlistTag root;
        root.SetNumber("Piece Width", 32);
        root.SetNumber("Piece Height", 32);
        root.SetNumber("Size X", s.sizeX);
        root.SetNumber("Size Y", s.sizeY);
        root.SetNumber("Layers", 1);
        // A grid the file holds whole (1 layer), so that only the size decides.
        Bytes grid(std::size_t(s.sizeX) * s.sizeY * 2 + 1, 0);
        root.SetData("Pieces", grid.data(), SInt32(grid.size() - 1));
        ASSERT_EQ(OpenFile(&roomFile, 1, 1, 0), 0);
        ASSERT_EQ(root.SaveFile(&roomFile), 0);
        ASSERT_EQ(CloseFile(&roomFile), 0);

        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        EXPECT_EQ(room.Load(&roomFile, 0, 1, "Other"_p), -1);
        mac::ReporterSetEcho(true);
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Detail(mac::ReporterRecent(0)), s.why);
        ExpectRoomKept();
    }
    // A larger piece size counts: 600 cells of 64 pixels pass 32,767.
    EXPECT_NE(CheckRoomSize(600, 2, 64, 32), nullptr);
    EXPECT_EQ(CheckRoomSize(600, 2, 32, 32), nullptr);
}

TEST(RoomCells, CellsPast32767AreNumberedInThirtyTwoBits)
{
    Level room;
    room.Init(200, 250, 1, 0);  // 50,000 cells
    EXPECT_EQ(room.GetPieceNumber(32 * 150 + 5, 32 * 200 + 5), 200 * 200 + 150);
    EXPECT_EQ(room.GetPieceNumber(32767, 32767), 200 * 250 - 1);  // clamped to the last cell
    const Rect r = room.GetPieceRect(200 * 200 + 150);
    EXPECT_EQ(r, (Rect{6400, 4800, 6432, 4832}));
    room.Dispose();
}

}  // namespace
