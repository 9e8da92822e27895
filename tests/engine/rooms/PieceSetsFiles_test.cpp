// The property-list form of a piece set with its ".pct" sheet, and the level
// editor's side of piece sets: resizing a sheet, deriving a piece's
// property, the 16-bit colour-and-alpha test and clearing piece definitions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/Appl.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/TextBuffer.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

void Fill16(mac::PixMapHandle pm, const Rect& r, UInt16 value)
{
    for (SInt16 y = r.top; y < r.bottom; ++y)
        for (SInt16 x = r.left; x < r.right; ++x)
            reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + y * mac::GetPixRowBytes(pm))[x] = value;
}

UInt16 Pixel16(mac::PixMapHandle pm, SInt32 row, SInt32 column)
{
    return reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + row * mac::GetPixRowBytes(pm))[column];
}

class PieceSetFiles : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        folderRecord.spec.vRefNum = 0;
        folderRecord.spec.parID = dirID;
        folderRecord.dirID = dirID;
        folderRecord.folder = 1;
        folderRecord.found = 1;
        Rect r{0, 0, 64, 96};
        for (mac::PixMapHandle* pm : {&sheet, &pool}) ASSERT_EQ(CreatePixMap(16, pm, &r, 1, 0, 1), 0);
    }
    void TearDown() override
    {
        DestroyPixMap(&sheet);
        DestroyPixMap(&pool);
        APPL.calcCustomPieceProp = nullptr;
        ResourceFileTest::TearDown();
    }

    // A set of 3 x 2 pieces of 32 x 32 drawn into `sheet`.
    void Make(PieceSet& set)
    {
        const unsigned char name[6] = {5, 'B', 'r', 'i', 'c', 'k'};
        std::memcpy(set.name, name, 6);
        set.pieceW = set.pieceH = 32;
        set.piecesH = 3;
        set.piecesV = 2;
        set.basePiece = 0x0210;
        set.SetPieceRects();
        set.maskTable.ManualInit(6);
        set.propTable.ManualInit(6);
        set.layerTable.ManualInit(6);
        set.animTable.ManualInit(6);
        set.animDelay.ManualInit(6);
        for (UInt32 i = 0; i < 6; ++i) {
            set.maskTable[i] = SInt16(i * 2);
            set.propTable[i] = SInt16(i + 1);
            set.layerTable[i] = char(i);
            set.animDelay[i] = char(10 + i);
        }
        set.animTable[0] = 0x0211;
        set.pixmap = sheet;
        for (UInt32 i = 0; i < 6; ++i) Fill16(sheet, set.rect[i], UInt16(0x0400 * i + 0x21));
    }

    FileClass folderRecord;
    mac::PixMapHandle sheet = nullptr;
    mac::PixMapHandle pool = nullptr;
};

TEST_F(PieceSetFiles, PropertyListFormRoundTripsWithItsPicture)
{
    PieceSet set;
    Make(set);
    set.hidden = 0;
    set.isPrivate = 1;
    FileClass file;
    ASSERT_EQ(set.Save(&file, &folderRecord), 0);
    ASSERT_EQ(set.SavePict(&folderRecord), 0);
    set.pixmap = nullptr;

    Level room;
    room.Init(1, 1, 1, 0);
    room.folder = &folderRecord;
    PieceSet read;
    ASSERT_EQ(read.Load("Brick"_p, pool, &room, 0), 0);
    EXPECT_EQ(read.basePiece, 0x0210);
    EXPECT_EQ(read.numPieces, 6);
    EXPECT_EQ(read.isPrivate, 1);
    for (UInt32 i = 0; i < 6; ++i) {
        EXPECT_EQ(read.maskTable[i], set.maskTable[i]);
        EXPECT_EQ(read.propTable[i], set.propTable[i]);
        EXPECT_EQ(read.layerTable[i], set.layerTable[i]);
        EXPECT_EQ(read.animDelay[i], set.animDelay[i]);
        EXPECT_EQ(read.curAnimDelay[i], set.animDelay[i]);
    }
    EXPECT_EQ(read.animTable[0], 0x0211);
    EXPECT_EQ(read.pixmap, pool);
    EXPECT_EQ(GetPixMapInUse(pool), 1);
    EXPECT_EQ(Pixel16(pool, 40, 70), 0x0400 * 5 + 0x21);
    read.Dispose(&room);

    // Without a folder the form is not available; a missing file is -1.
    room.folder = nullptr;
    EXPECT_EQ(read.Load("Brick"_p, pool, &room, 0), -1);
    room.folder = &folderRecord;
    EXPECT_EQ(read.Load("Nothing"_p, pool, &room, 0), -1);
    room.Dispose();
}

// A sheet file that is not a whole picture (cut short in its rows, or just
// past the file's header) is reported by name and the set refuses it,
// recording nothing: the pool pixmap stays free.
TEST_F(PieceSetFiles, ADamagedSheetFileIsReportedAndRecordsNothing)
{
    PieceSet set;
    Make(set);
    FileClass file;
    ASSERT_EQ(set.Save(&file, &folderRecord), 0);
    ASSERT_EQ(set.SavePict(&folderRecord), 0);
    set.pixmap = nullptr;
    const std::string path = folder / "Brick.pct";
    const auto whole = std::filesystem::file_size(path);
    Level room;
    room.Init(1, 1, 1, 0);
    room.folder = &folderRecord;
    mac::ReporterSetEcho(false);
    for (std::uintmax_t size : {whole / 2, std::uintmax_t(520)}) {
        SCOPED_TRACE(size);
        std::filesystem::resize_file(path, size);
        mac::ReporterReset();
        PieceSet read;
        EXPECT_EQ(read.Load("Brick"_p, pool, &room, 0), -1);
        EXPECT_EQ(GetPixMapInUse(pool), 0);
        EXPECT_EQ(read.pixmap, nullptr);
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mac::ReporterRecent(0)->message + 1),
                              mac::ReporterRecent(0)->message[0]),
                  "Error:  The picture \"Brick.pct\" is damaged and could not be drawn whole.");
        read.Dispose(&room);
    }
    mac::ReporterSetEcho(true);
    room.Dispose();
}

TEST_F(PieceSetFiles, ResizingKeepsEachPieceAtItsColumnAndRow)
{
    PieceSet set;
    Make(set);
    set.pixmap = nullptr;
    set.Resize(2, 3, nullptr);
    EXPECT_EQ(set.numPieces, 6);
    // Old (0,0) (1,0) stay; old (2,0) has no column and lands on index 2,
    // where old (0,1) lands too (the later row wins); old (1,1) at 3.
    EXPECT_EQ(set.maskTable[0], 0);
    EXPECT_EQ(set.maskTable[1], 2);
    EXPECT_EQ(set.maskTable[2], 6);
    EXPECT_EQ(set.maskTable[3], 8);
    EXPECT_EQ(set.rect[5], (Rect{64, 32, 96, 64}));
    set.Resize(1, 1, nullptr);
    EXPECT_EQ(set.propTable.Size(), 1u);
    EXPECT_EQ(set.propTable[0], 1);
}

SInt16 HookProperty(PieceSet*, UInt16 piece) { return piece == 1 ? 42 : -1; }

TEST_F(PieceSetFiles, PiecePropertiesComeFromThePixelsUnlessTheGameKnowsBetter)
{
    PieceSet set;
    Make(set);
    Fill16(sheet, set.rect[0], 0x7FFF);                     // all key colour: empty
    Fill16(sheet, Rect{0, 32, 1, 33}, 0x7FFF);               // one pixel of piece 1
    EXPECT_EQ(set.CalcPieceProp(0), 0);
    EXPECT_EQ(set.CalcPieceProp(1), 2);
    EXPECT_EQ(set.CalcPieceProp(2), 1);
    APPL.calcCustomPieceProp = HookProperty;
    EXPECT_EQ(set.CalcPieceProp(1), 42);
    EXPECT_EQ(set.CalcPieceProp(2), 1);

    Rect all{0, 0, 32, 32};
    EXPECT_EQ(RectHasColorAlpha16(sheet, &all, 0x7FFF, 0), 2);
    Rect one{0, 32, 32, 64};
    EXPECT_EQ(RectHasColorAlpha16(sheet, &one, 0x7FFF, 0), 1);
    EXPECT_EQ(RectHasColorAlpha16(sheet, &one, 0x1234, 0), 0);
    Rect empty{0, 0, 0, 0};
    EXPECT_EQ(RectHasColorAlpha16(sheet, &empty, 0x1234, 0), 2);
}

TEST_F(PieceSetFiles, ClearingADefinitionRemovesItsLineStart)
{
    FileClass defs;
    ASSERT_EQ(FindNewFile(&defs, "Defines"_p, &folderRecord, kAnyType, kAnyType, 0, nullptr), 0);
    ASSERT_EQ(OpenFile(&defs, 1, 1, 0), 0);
    TextBuffer text;
    text.WriteText("\r#define WALL 5281\r#define DOOR 528\r"_p);
    EXPECT_EQ(ClearPieceDefine(52, &defs, &text), -1);  // only inside longer numbers
    EXPECT_EQ(ClearPieceDefine(528, &defs, &text), 0);
    std::string left(reinterpret_cast<char*>(text.Start()), std::size_t(text.DataSize()));
    EXPECT_EQ(left, "\r#define WALL 5281\r");
    CloseFile(&defs);
}

}  // namespace
