// The room's 'levl' record: its exact layout, the round trip through a
// resource file (plain, compressed, scrambled), the checks that refuse a
// damaged record, and the sky map a room record names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/Crypt.h"
#include "engine/rooms/Levels.h"
#include "engine/core/PLISTs.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/ResourceData.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

namespace {

using enginefiletest::Bytes;

using filetest::Text;

void PutStr31(const char* text, unsigned char* out)
{
    out[0] = UInt8(std::strlen(text));
    std::memcpy(out + 1, text, out[0]);
}

Bytes RawResource(UInt32 type, const char* name)
{
    Handle h = mac::Get1NamedResource(type, filetest::P(name));
    if (!h) return {};
    Bytes bytes(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + mac::GetHandleSize(h));
    mac::ReleaseResource(h);
    return bytes;
}

// A name field of a record: the length byte and 31 bytes.
void PushName(Bytes& b, const char* name)
{
    b.push_back(UInt8(std::strlen(name)));
    for (int i = 0; i < 31; ++i) b.push_back(i < int(std::strlen(name)) ? UInt8(name[i]) : 0);
}

// A plain version-2 record: header, cells, set names, sky name, extra.
Bytes PlainRecord(SInt16 sx, SInt16 sy, SInt16 layers, const std::vector<UInt16>& cells,
                  const std::vector<const char*>& sets, const Bytes& extra = {})
{
    Bytes b = {2, 0};
    UInt32 grid = UInt32(cells.size() * 2);
    for (int s = 24; s >= 0; s -= 8) b.push_back(UInt8(grid >> s));
    for (SInt16 v : {sx, sy, layers}) {
        b.push_back(UInt8(UInt16(v) >> 8));
        b.push_back(UInt8(v));
    }
    for (UInt16 c : cells) {
        b.push_back(UInt8(c >> 8));
        b.push_back(UInt8(c));
    }
    b.push_back(UInt8(sets.size()));
    for (const char* s : sets) PushName(b, s);
    PushName(b, "");
    b.insert(b.end(), extra.begin(), extra.end());
    return b;
}

class RoomRecord : public enginefiletest::ResourceFileTest {
protected:
    void TearDown() override
    {
        room.Dispose();
        other.Dispose();
        ResourceFileTest::TearDown();
    }

    // Fills every cell of every layer with a pattern that tells them apart.
    static void Pattern(Level& level)
    {
        for (UInt32 l = 0; l < level.piece.Size(); ++l)
            for (SInt32 c = 0; c < level.numPieces; ++c)
                level.piece[l][UInt32(c)] = UInt16((l + 1) * 0x0100 + UInt32(c) * 7 % 5);
    }

    Level room;
    Level other;
};

TEST_F(RoomRecord, VersionTwoExampleIsWrittenByteForByteAndReadBack)
{
    room.Init(2, 1, 1, 0);
    room.piece[0][0] = 0x0105;
    room.piece[0][1] = 0;
    ASSERT_EQ(room.AddPieceSet("Set"_p), 1);
    room.version = 2;
    room.compressed = 0;
    PutStr31("Room", room.name);
    ASSERT_EQ(room.Save_Resource(128), 0);

    Bytes expected = {2, 0, 0, 0, 0, 4, 0, 2, 0, 1, 0, 1, 0x01, 0x05, 0, 0, 1};
    PushName(expected, "Set");
    PushName(expected, "");
    ASSERT_EQ(expected.size(), 81u);
    EXPECT_EQ(RawResource(kRoomRecordType, "Room"), expected);

    EXPECT_EQ(other.Load_Resource(128, 0, 1, nullptr), 0);
    EXPECT_EQ(Text(other.name), "Room");
    EXPECT_EQ(other.resID, 128);
    EXPECT_EQ(other.NumPieces(), 2);
    EXPECT_EQ(other.numLayers, 1);
    EXPECT_EQ(other.piece[0][0], 0x0105);
    EXPECT_EQ(other.piece[0][1], 0);
    ASSERT_EQ(other.numPsets, 1);
    EXPECT_EQ(Text(other.psetName[0]), "Set");
    EXPECT_EQ(other.version, 2);
    EXPECT_EQ(mac::GetHandleSize(other.extraData), 0);
    EXPECT_EQ(other.bounds, (Rect{0, 0, 32, 64}));
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(RoomRecord, KeyedCompressedRoomRoundTripsCellForCell)
{
    room.Init(7, 5, 3, 0);
    Pattern(room);
    room.version = 2;
    room.compressed = 1;
    room.AddPieceSet("Alpha"_p);
    room.AddPieceSet("Beta"_p);
    PutStr31("Keyed", room.name);
    PutStr31("Sky", room.sky.name);
    room.SetCryptKey("lanternkey"_p);
    const char extra[] = "<dict></dict>";
    room.extraData = mac::NewHandleClear(sizeof extra);
    std::memcpy(*room.extraData, extra, sizeof extra);
    ASSERT_EQ(room.Save_Resource(0), 0);

    // What is stored is the scrambled record: unscrambling gives the grid
    // compressed after the byte permutation.
    Bytes stored = RawResource(kRoomRecordType, "Keyed");
    ASSERT_GT(stored.size(), 12u);
    CryptData(reinterpret_cast<char*>(stored.data()), SInt32(stored.size()), "lanternkey"_p);
    EXPECT_EQ(stored[0], 2);
    EXPECT_EQ(stored[1], 1);
    const SInt32 gridBytes = SInt32(mac::ReadBE32(stored.data() + 2));
    Handle grid = ExpandData(stored.data() + 12, gridBytes, 7 * 5 * 3 * 2);
    ASSERT_NE(grid, nullptr);
    SwapShortBytes(*grid, 7 * 5 * 3 * 2);
    EXPECT_EQ(mac::ReadBE16(*grid + 2 * (7 * 5 + 3)), room.piece[1][3]);
    mac::DisposeHandle(grid);

    // Without the key the record is refused as damaged; with it, it loads.
    mac::ReporterSetEcho(false);
    EXPECT_EQ(other.Load_Resource(0, 0, 1, "Keyed"_p), -1);
    mac::ReporterSetEcho(true);
    EXPECT_EQ(mac::ReporterCount(), 1);
    other.SetCryptKey("lanternkey"_p);
    ASSERT_EQ(other.Load_Resource(0, 0, 1, "Keyed"_p), 0);
    ASSERT_EQ(other.numLayers, 3);
    ASSERT_EQ(other.NumPieces(), 35);
    for (UInt32 l = 0; l < 3; ++l)
        for (UInt32 c = 0; c < 35; ++c) ASSERT_EQ(other.piece[l][c], room.piece[l][c]) << l << " " << c;
    EXPECT_EQ(other.compressed, 1);
    EXPECT_EQ(other.numPsets, 2);
    EXPECT_EQ(Text(other.psetName[1]), "Beta");
    ASSERT_EQ(mac::GetHandleSize(other.extraData), SInt32(sizeof extra));
    EXPECT_EQ(std::memcmp(*other.extraData, extra, sizeof extra), 0);

    // Revert puts back the stored cells into the same room.
    other.piece[2][34] = 0x0999;
    EXPECT_EQ(other.Revert_Resource(), 0);
    EXPECT_EQ(other.piece[2][34], room.piece[2][34]);
}

TEST_F(RoomRecord, VersionOneHasNoSkyNameAndTheExtraFollowsTheNames)
{
    Bytes b = PlainRecord(1, 1, 1, {0x0203}, {"One"}, {0xAA, 0xBB});
    b[0] = 1;
    b.erase(b.begin() + 12 + 2 + 1 + 32, b.begin() + 12 + 2 + 1 + 64);  // no sky name
    ASSERT_EQ(room.ReadRecord(b.data(), SInt32(b.size()), 1), 0);
    ASSERT_EQ(mac::GetHandleSize(room.extraData), 2);
    EXPECT_EQ(UInt8((*room.extraData)[0]), 0xAA);
    EXPECT_EQ(room.version, 1);
    // The smallest records: no sets, no extra.
    Bytes v2 = PlainRecord(1, 1, 1, {7}, {});
    EXPECT_EQ(v2.size(), 12u + 2 + 33);
    EXPECT_EQ(room.ReadRecord(v2.data(), SInt32(v2.size()), 1), 0);
    EXPECT_EQ(mac::GetHandleSize(room.extraData), 0);
}

TEST_F(RoomRecord, AssemblySetsFollowTheRoomsOwnSets)
{
    room.AddAssemblyPieceSet("Assembly"_p);
    Bytes b = PlainRecord(1, 1, 1, {0}, {"Own", "Assembly"});
    ASSERT_EQ(room.ReadRecord(b.data(), SInt32(b.size()), 1), 0);
    EXPECT_EQ(room.numPsets, 2);  // named already: not added twice
    room.AddAssemblyPieceSet("Tools"_p);
    ASSERT_EQ(room.ReadRecord(b.data(), SInt32(b.size()), 1), 0);
    ASSERT_EQ(room.numPsets, 3);
    EXPECT_EQ(Text(room.psetName[2]), "Tools");
}

// Every damaged record is refused with one alert, and the room keeps what
// it held.
TEST_F(RoomRecord, DamagedRecordsAreRefusedAndTheRoomIsKept)
{
    room.AddAssemblyPieceSet("Assembly"_p);
    Bytes good = PlainRecord(2, 1, 1, {1, 2}, {"A"});
    std::vector<const char*> eleven = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    Bytes packed = good;
    packed[1] = 1;  // claims a compressed grid that is not one

    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases = {
        {"short header", Bytes(good.begin(), good.begin() + 11)},
        {"grid cut", Bytes(good.begin(), good.begin() + 14)},
        {"negative size", [&] {
             Bytes b = good;
             b[6] = 0xFF;
             return b;
         }()},
        {"names cut", Bytes(good.begin(), good.end() - 40)},
        {"sky name cut", Bytes(good.begin(), good.end() - 1)},
        {"name too long", [&] {
             Bytes b = good;
             b[12 + 4 + 1] = 32;
             return b;
         }()},
        {"negative set count", [&] {
             Bytes b = good;
             b[12 + 4] = 0xFF;
             return b;
         }()},
        {"eleven own sets and an assembly set", PlainRecord(2, 1, 1, {1, 2}, eleven)},
        {"damaged compressed grid", packed},
        {"compressed grid past the end", [&] {
             Bytes b = packed;
             b[2] = 0x7F;
             return b;
         }()},
        {"version 3", [&] {
             Bytes b = good;
             b[0] = 3;
             return b;
         }()},
        {"version 255", [&] {
             Bytes b = good;
             b[0] = 255;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        room.Init(3, 3, 2, 0);
        Pattern(room);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        EXPECT_EQ(room.ReadRecord(c.bytes.data(), SInt32(c.bytes.size()), 1), -1) << c.what;
        mac::ReporterSetEcho(true);
        EXPECT_EQ(mac::ReporterCount(), 1) << c.what;
        EXPECT_EQ(room.NumPieces(), 9) << c.what;
        EXPECT_EQ(room.piece.Size(), 2u) << c.what;
        EXPECT_EQ(room.piece[1][8], UInt16(2 * 0x0100 + 8 * 7 % 5)) << c.what;
    }
    // An unknown version is named as such.
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    Bytes newer = good;
    newer[0] = 255;
    EXPECT_EQ(room.ReadRecord(newer.data(), SInt32(newer.size()), 1), -1);
    mac::ReporterSetEcho(true);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), "The record's version, 255, is not one this game can read.");
    // A room never loaded writes version 0, read as 1.
    Bytes zero(good.begin(), good.end() - 32);  // no sky map's name
    zero[0] = 0;
    EXPECT_EQ(room.ReadRecord(zero.data(), SInt32(zero.size()), 1), 0);
    EXPECT_EQ(room.version, 0);
    // Ten own sets and the assembly set fit.
    eleven.pop_back();
    Bytes ten = PlainRecord(2, 1, 1, {1, 2}, eleven);
    EXPECT_EQ(room.ReadRecord(ten.data(), SInt32(ten.size()), 1), 0);
    EXPECT_EQ(room.numPsets, 11);
}

TEST_F(RoomRecord, RevertRefusesARecordOfAnotherSize)
{
    Bytes b = PlainRecord(2, 1, 1, {1, 2}, {});
    room.Init(3, 1, 1, 0);
    mac::ReporterSetEcho(false);
    EXPECT_EQ(room.ReadRecord(b.data(), SInt32(b.size()), 0), -1);
    mac::ReporterSetEcho(true);
    room.Init(2, 1, 1, 0);
    EXPECT_EQ(room.ReadRecord(b.data(), SInt32(b.size()), 0), 0);
    EXPECT_EQ(room.piece[0][1], 2);
}

TEST_F(RoomRecord, RevertOfARoomBuiltInCodeFindsNoRecord)
{
    room.Init(2, 2, 1, 0);
    room.resID = -1;
    PutStr31("Maze", room.name);
    room.piece[0][3] = 9;
    dataPARAMS.reportErrors = 0;
    EXPECT_EQ(room.Revert_Resource(), -1);
    dataPARAMS.Reset();
    // Nothing of the room changes, its name included.
    EXPECT_EQ(room.piece[0][3], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(room.name) + 1, room.name[0]), "Maze");
    EXPECT_EQ(room.resID, -1);
}

// --- the sky map a room names ------------------------------------------------

Bytes SkyRecord(const Bytes& picture)
{
    Bytes b = {1};
    for (int i = 0; i < 32; ++i) b.push_back(0);
    b.push_back(0);  // one picture
    b.push_back(1);
    UInt32 n = UInt32(picture.size());
    for (int s = 24; s >= 0; s -= 8) b.push_back(UInt8(n >> s));
    b.insert(b.end(), picture.begin(), picture.end());
    for (int i = 0; i < 4 + 6 + 6; ++i) b.push_back(0);
    return b;
}

TEST_F(RoomRecord, ANewSkyMapReleasesThePreviousPicturesAndAMissingOneKeepsThem)
{
    AddRaw(kSkyMapRecordType, 128, "Dusk", SkyRecord(Bytes(40, 0x11)));
    AddRaw(kSkyMapRecordType, 129, "Dawn", SkyRecord(Bytes(50, 0x22)));
    auto withSky = [](const char* sky) {
        Bytes b = PlainRecord(1, 1, 1, {0}, {});
        b.erase(b.end() - 32, b.end());
        PushName(b, sky);
        return b;
    };
    Bytes dusk = withSky("Dusk"), dawn = withSky("Dawn"), none = withSky("Nowhere");

    ASSERT_EQ(room.ReadRecord(dusk.data(), SInt32(dusk.size()), 1), 0);
    ASSERT_NE(room.sky.pict[0], nullptr);
    EXPECT_EQ(mac::GetHandleSize(reinterpret_cast<Handle>(room.sky.pict[0])), 40);
    const long live = mac::LiveBlockCount();
    ASSERT_EQ(room.ReadRecord(dawn.data(), SInt32(dawn.size()), 1), 0);
    EXPECT_EQ(mac::GetHandleSize(reinterpret_cast<Handle>(room.sky.pict[0])), 50);
    EXPECT_EQ(mac::LiveBlockCount(), live) << "the previous picture was not released";
    EXPECT_EQ(Text(room.sky.name), "Dawn");

    mac::PicHandle kept = room.sky.pict[0];
    ASSERT_EQ(room.ReadRecord(none.data(), SInt32(none.size()), 1), 0);
    EXPECT_EQ(room.sky.pict[0], kept);
    EXPECT_EQ(Text(room.sky.name), "Dawn");
    room.sky.Dispose();
}

// --- the property-list room file --------------------------------------------

TEST_F(RoomRecord, PropertyListFileRoundTrips)
{
    FileClass folderRecord;
    folderRecord.spec.vRefNum = 0;
    folderRecord.spec.parID = dirID;
    folderRecord.dirID = dirID;
    folderRecord.folder = 1;
    folderRecord.found = 1;

    room.Init(4, 3, 2, 0);
    Pattern(room);
    room.AddPieceSet("Stone"_p);
    room.AddPieceSet("Moss"_p);
    PutStr31("Garden", room.name);
    PutStr31("Night", room.sky.name);
    FileClass saved;
    ASSERT_EQ(room.Save(&saved, &folderRecord), 0);

    ASSERT_EQ(other.Load(&saved, 0, 1, "Garden"_p), 0);
    EXPECT_EQ(other.sizeX, 4);
    EXPECT_EQ(other.sizeY, 3);
    ASSERT_EQ(other.numLayers, 2);
    for (UInt32 l = 0; l < 2; ++l)
        for (UInt32 c = 0; c < 12; ++c) EXPECT_EQ(other.piece[l][c], room.piece[l][c]);
    ASSERT_EQ(other.numPsets, 2);
    EXPECT_EQ(Text(other.psetName[0]), "Stone");
    EXPECT_EQ(Text(other.psetName[1]), "Moss");
}

// A room property-list file of the given numbers, with a "Pieces" block of
// `pieces` bytes (none when negative).
void WriteRoomFile(FileClass* file, SInt16 sizeX, SInt16 sizeY, SInt16 layers, SInt32 pieces)
{
    PlistTag root;
    root.SetNumber("Piece Width", 32);
    root.SetNumber("Piece Height", 32);
    root.SetNumber("Size X", sizeX);
    root.SetNumber("Size Y", sizeY);
    root.SetNumber("Layers", layers);
    if (pieces >= 0) {
        Bytes grid(size_t(pieces) + 1, 0x01);
        root.SetData("Pieces", grid.data(), pieces);
    }
    ASSERT_EQ(OpenFile(file, 1, 1, 0), 0);
    ASSERT_EQ(root.SaveFile(file), 0);
    ASSERT_EQ(CloseFile(file), 0);
}

// Every number is checked before the room is re-made: a grid the file does not
// hold is never allocated, however large the numbers.
TEST_F(RoomRecord, DamagedPropertyListFilesAreRefusedAndTheRoomIsKept)
{
    FileClass file;
    ASSERT_EQ(CreateFile(&file, "Room.plist"_p, mac::FourCC("GH3a"), mac::FourCC("TEXT"), 0, dirID, 0), 0);
    struct Case {
        const char* what;
        SInt16 sizeX, sizeY, layers;
        SInt32 pieces;  // bytes of "Pieces", -1: none
    };
    const Case cases[] = {
        {"no pieces, every number at its largest", 32767, 32767, 32767, -1},
        {"no pieces, many layers", 100, 100, 32767, -1},
        {"no pieces, a small grid", 2, 2, 1, -1},
        {"pieces short of the grid", 2, 2, 1, 6},
        {"pieces past the grid", 2, 2, 1, 10},
        {"negative size", -2, 2, 1, -1},
        {"negative layers", 2, 2, -1, -1},
        {"no cells", 0, 0, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRoomFile(&file, c.sizeX, c.sizeY, c.layers, c.pieces);
        room.Init(3, 3, 2, 0);
        Pattern(room);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        EXPECT_EQ(room.Load(&file, 0, 1, nullptr), -1);
        mac::ReporterSetEcho(true);
        EXPECT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(room.NumPieces(), 9);
        ASSERT_EQ(room.piece.Size(), 2u);
        EXPECT_EQ(room.piece[1][8], UInt16(2 * 0x0100 + 8 * 7 % 5));
    }

    // Without `init` the room keeps its own cells.
    room.Init(2, 2, 1, 0);
    Pattern(room);
    WriteRoomFile(&file, 2, 2, 1, -1);
    EXPECT_EQ(room.Load(&file, 0, 0, nullptr), 0);
    EXPECT_EQ(room.piece[0][3], UInt16(0x0100 + 3 * 7 % 5));
}

}  // namespace
