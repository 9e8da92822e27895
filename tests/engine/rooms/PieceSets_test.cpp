// Piece sets: the 'pset' record and its checks, the pictures drawn into a
// pool pixmap, and how rooms load, share, refuse and remove their sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/Files.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "engine/gfx/PixMaps.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

namespace {

using enginefiletest::Bytes;

using filetest::Text;

UInt16 Pixel16At(mac::PixMapHandle pm, SInt32 row, SInt32 column)
{
    auto* base = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm));
    return reinterpret_cast<UInt16*>(base + row * mac::GetPixRowBytes(pm))[column];
}

struct SetLayout {
    UInt8 version = 3;
    SInt8 pieceW = 32, pieceH = 32, piecesH = 2, piecesV = 1;
    UInt16 base = 0x0105;
    UInt8 hidden = 0, isPrivate = 0;
    std::vector<SInt16> mask = {3, 4};
    std::vector<SInt16> prop = {1, 0x0102};
    std::vector<UInt8> layer = {5, 6};
    std::vector<UInt16> anim = {0x0106, 0};
    std::vector<UInt8> delay = {9, 0};
};

Bytes Record(const SetLayout& s)
{
    Bytes b = {s.version, UInt8(s.pieceW), UInt8(s.pieceH), UInt8(s.piecesH), UInt8(s.piecesV), UInt8(s.base >> 8),
               UInt8(s.base)};
    if (s.version == 1) b.push_back(s.layer[0]);
    b.push_back(s.hidden);
    b.push_back(s.isPrivate);
    for (SInt16 v : s.mask) b.insert(b.end(), {UInt8(UInt16(v) >> 8), UInt8(v)});
    for (SInt16 v : s.prop) b.insert(b.end(), {UInt8(UInt16(v) >> 8), UInt8(v)});
    if (s.version >= 2) b.insert(b.end(), s.layer.begin(), s.layer.end());
    if (s.version >= 3)
        for (std::size_t i = 0; i < s.anim.size(); ++i) b.insert(b.end(), {UInt8(s.anim[i] >> 8), UInt8(s.anim[i]), s.delay[i]});
    return b;
}

class PieceSets : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        listed = psetLIST.Count();
    }
    void TearDown() override
    {
        roomA.Dispose();
        roomB.Dispose();
        for (mac::PixMapHandle& pm : pool) {
            roomA.pixmapList.RemoveItem(pm);
            roomB.pixmapList.RemoveItem(pm);
            DestroyPixMap(&pm);
        }
        EXPECT_EQ(psetLIST.Count(), listed) << "a set was left listed";
        ResourceFileTest::TearDown();
    }

    // A pool pixmap of the room's, 128 x 64 at 16 bits.
    mac::PixMapHandle AddPool(Level& room)
    {
        mac::PixMapHandle pm = nullptr;
        Rect r{0, 0, 64, 128};
        EXPECT_EQ(CreatePixMap(16, &pm, &r, 1, 0, 1), 0);
        pool.push_back(pm);
        room.pixmapList.AddItem(pm);
        return pm;
    }

    // A sheet picture of w x h pixels filled with one colour; with `keep`
    // only its first `keep` bytes are stored (a damaged picture).
    void AddSheet(const char* name, SInt16 w, SInt16 h, UInt16 colour, SInt16 id, std::size_t keep = 0)
    {
        mac::PixMapHandle pm = nullptr;
        Rect r{0, 0, h, w};
        ASSERT_EQ(CreatePixMap(16, &pm, &r, 1, 0, 1), 0);
        for (SInt16 y = 0; y < h; ++y)
            for (SInt16 x = 0; x < w; ++x)
                reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + y * mac::GetPixRowBytes(pm))[x] = colour;
        mac::PicHandle pic = mac::PictureFromPixMap(pm, &r);
        ASSERT_NE(pic, nullptr);
        auto* bytes = reinterpret_cast<UInt8*>(*pic);
        std::size_t size = std::size_t(mac::GetHandleSize(reinterpret_cast<Handle>(pic)));
        if (keep && keep < size) size = keep;
        AddRaw(kPictureType, id, name, Bytes(bytes, bytes + size));
        mac::KillPicture(pic);
        DestroyPixMap(&pm);
    }

    void AddSet(const char* name, const SetLayout& layout, UInt16 colour, SInt16 id, std::size_t keep = 0)
    {
        AddRaw(kPieceSetRecordType, id, name, Record(layout));
        AddSheet(name, SInt16(layout.pieceW * layout.piecesH), SInt16(layout.pieceH * layout.piecesV), colour, id,
                 keep);
    }

    SInt32 listed = 0;
    std::vector<mac::PixMapHandle> pool;
    Level roomA;
    Level roomB;
};

TEST_F(PieceSets, TheTwentyFiveByteRecordLoadsItsTablesAndSheet)
{
    SetLayout layout;
    ASSERT_EQ(Record(layout).size(), 25u);
    AddSet("Tiles", layout, 0x1234, 130);
    roomA.Init(2, 1, 1, 0);
    mac::PixMapHandle pm = AddPool(roomA);

    PieceSet* set = new PieceSet;
    ASSERT_EQ(set->Load_Resource("Tiles"_p, pm, &roomA, 0), 0);
    EXPECT_EQ(Text(set->name), "Tiles");
    EXPECT_EQ(set->resID, 130);
    EXPECT_EQ(set->dataSize, 25u);
    EXPECT_EQ(set->version, 3);
    EXPECT_EQ(set->numPieces, 2);
    EXPECT_EQ(set->basePiece, 0x0105);
    EXPECT_EQ(set->maskTable[1], 4);
    EXPECT_EQ(set->propTable[1], 0x0102);
    EXPECT_EQ(set->layerTable[0], 5);
    EXPECT_EQ(set->animTable[0], 0x0106);
    EXPECT_EQ(set->animDelay[0], 9);
    EXPECT_EQ(set->curAnimDelay[0], 9);
    EXPECT_EQ(set->rect[1], (Rect{0, 32, 32, 64}));
    EXPECT_EQ(set->pictRect, (Rect{0, 0, 32, 64}));
    EXPECT_EQ(set->pixmap, pm);
    EXPECT_EQ(GetPixMapInUse(pm), 1);
    EXPECT_EQ(Pixel16At(pm, 31, 63), 0x1234);
    EXPECT_EQ(set->GlobalPiece(1), 0x0106);
    EXPECT_EQ(set->LocalPiece(0x0106), 1);
    set->Dispose(&roomA);
    EXPECT_EQ(GetPixMapInUse(pm), 0);
    set->Release();
}

TEST_F(PieceSets, OlderVersionsAndABadVersionByte)
{
    SetLayout v1;
    v1.version = 1;
    PieceSet one;
    Bytes b = Record(v1);
    EXPECT_EQ(b.size(), 10u + 4 * 2);
    ASSERT_EQ(one.ReadRecord(b.data(), SInt32(b.size()), nullptr, nullptr), 0);
    EXPECT_EQ(one.layerTable[1], 5);  // the one layer of every piece
    EXPECT_EQ(one.animTable[0], 0);

    SetLayout v2;
    v2.version = 2;
    b = Record(v2);
    EXPECT_EQ(b.size(), 9u + 5 * 2);
    ASSERT_EQ(one.ReadRecord(b.data(), SInt32(b.size()), nullptr, nullptr), 0);
    EXPECT_EQ(one.layerTable[1], 6);
    EXPECT_EQ(one.animDelay[0], 0);

    SetLayout v9;
    b = Record(v9);
    b[0] = 9;
    mac::ReporterSetEcho(false);
    ASSERT_EQ(one.ReadRecord(b.data(), SInt32(b.size()), nullptr, nullptr), 0);
    mac::ReporterSetEcho(true);
    EXPECT_EQ(one.version, 3);
    EXPECT_EQ(one.animTable[0], 0x0106);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), "9");
}

TEST_F(PieceSets, DamagedRecordsAreRefusedAndTheSetIsKept)
{
    roomA.Init(1, 1, 1, 0);  // 32 x 32 pieces
    mac::PixMapHandle pm = AddPool(roomA);  // 128 x 64: 4 x 2 pieces
    struct Case {
        const char* what;
        SetLayout layout;
        int cut = 0;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto change, int cut = 0) {
        Case c{what, SetLayout{}, cut};
        change(c.layout);
        cases.push_back(c);
    };
    add("record cut", [](SetLayout&) {}, 1);
    add("header cut", [](SetLayout&) {}, 20);
    add("zero width", [](SetLayout& s) { s.pieceW = 0; });
    add("negative grid", [](SetLayout& s) { s.piecesV = -1; });
    add("sheet wider than the pixmap", [](SetLayout& s) {
        s.piecesH = 5;
        s.mask.assign(5, 0);
        s.prop.assign(5, 0);
        s.layer.assign(5, 0);
        s.anim.assign(5, 0);
        s.delay.assign(5, 0);
    });
    add("another piece size", [](SetLayout& s) { s.pieceW = 16; });
    add("animation outside the set", [](SetLayout& s) { s.anim[1] = 0x0107; });
    add("animation in the row below", [](SetLayout& s) { s.anim[1] = 0x0205; });
    add("mask number 300", [](SetLayout& s) { s.mask[0] = 300; });
    add("negative mask number", [](SetLayout& s) { s.mask[0] = -1; });

    PieceSet set;
    SetLayout good;
    Bytes g = Record(good);
    ASSERT_EQ(set.ReadRecord(g.data(), SInt32(g.size()), &roomA, pm), 0);
    for (const Case& c : cases) {
        Bytes b = Record(c.layout);
        b.resize(b.size() - std::size_t(c.cut));
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        EXPECT_EQ(set.ReadRecord(b.data(), SInt32(b.size()), &roomA, pm), -1) << c.what;
        mac::ReporterSetEcho(true);
        EXPECT_EQ(mac::ReporterCount(), 1) << c.what;
        EXPECT_EQ(set.numPieces, 2) << c.what;
        EXPECT_EQ(set.maskTable[0], 3) << c.what;
    }
    // Mask number 299 is the last tile of the 640 x 480 mask picture.
    good.mask[0] = 299;
    g = Record(good);
    EXPECT_EQ(set.ReadRecord(g.data(), SInt32(g.size()), &roomA, pm), 0);
}

TEST_F(PieceSets, AHiddenSetGetsNoPictureButItsTables)
{
    SetLayout layout;
    layout.hidden = 1;
    AddSet("Hidden", layout, 0x0F0F, 131);
    roomA.Init(1, 1, 1, 0);
    mac::PixMapHandle pm = AddPool(roomA);
    PieceSet set;
    ASSERT_EQ(set.Load_Resource("Hidden"_p, pm, &roomA, 0), 0);
    EXPECT_EQ(set.pixmap, nullptr);
    EXPECT_EQ(GetPixMapInUse(pm), 0);
    EXPECT_EQ(set.rect.Size(), 2u);
    ASSERT_EQ(set.Load_Resource("Hidden"_p, pm, &roomA, 1), 0);
    EXPECT_EQ(Pixel16At(pm, 0, 0), 0x0F0F);
    set.Dispose(&roomA);
}

TEST_F(PieceSets, TwoRoomsShareOneSetAndEitherMayReleaseItFirst)
{
    AddSet("Shared", SetLayout{}, 0x2222, 132);
    SetLayout otherLayout;
    otherLayout.base = 0x0300;
    otherLayout.anim = {0, 0};
    AddSet("Other", otherLayout, 0x3333, 133);

    for (bool loaderFirst : {true, false}) {
        SCOPED_TRACE(loaderFirst ? "loader releases first" : "sharer releases first");
        roomA.Init(2, 1, 1, 0);
        roomB.Init(2, 1, 1, 0);
        if (pool.empty()) {
            AddPool(roomA);
            AddPool(roomA);
            AddPool(roomB);
        }
        roomA.AddPieceSet("Shared"_p);
        roomB.AddPieceSet("Shared"_p);
        ASSERT_EQ(roomA.LoadPieceSets(), 0);
        ASSERT_EQ(roomB.LoadPieceSets(), 0);
        PieceSet* set = roomA.pset[0];
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(roomB.pset[0], set);
        EXPECT_EQ(set->Count(), 2);
        EXPECT_EQ(psetLIST.Count(), listed + 1);
        mac::PixMapHandle sheet = set->pixmap;
        ASSERT_NE(sheet, nullptr);

        Level& first = loaderFirst ? roomA : roomB;
        Level& second = loaderFirst ? roomB : roomA;
        first.Dispose();
        EXPECT_EQ(set->Count(), 1);
        EXPECT_EQ(second.pset[0], set);
        EXPECT_EQ(GetPixMapInUse(sheet), 1);
        // The first room loads another set: the shared sheet stays untouched.
        first.Init(2, 1, 1, 0);
        first.AddPieceSet("Other"_p);
        ASSERT_EQ(first.LoadPieceSets(), 0);
        EXPECT_NE(first.pset[0]->pixmap, sheet);
        EXPECT_EQ(Pixel16At(sheet, 5, 40), 0x2222);
        EXPECT_EQ(second.psetTable[0x0106], 0);
        EXPECT_EQ(second.maskTable[0x0106], 4);

        second.Dispose();
        first.Dispose();
        EXPECT_EQ(psetLIST.Count(), listed);
    }
}

TEST_F(PieceSets, PiecesNoSetCoversAreClearedAndTheirEntriesReset)
{
    AddSet("Tiles", SetLayout{}, 0x1234, 134);
    roomA.Init(3, 1, 2, 0);
    AddPool(roomA);
    roomA.maskTable[0x0900] = 12;
    roomA.propTable[0x0900] = 3;
    roomA.animTable[0x0900] = 0x0901;
    roomA.psetTable[0x0900] = 0;
    roomA.piece[0][0] = 0x0105;
    roomA.piece[1][2] = 0x0900;
    roomA.AddPieceSet("Tiles"_p);
    mac::ReporterSetEcho(false);
    ASSERT_EQ(roomA.LoadPieceSets(), 0);
    mac::ReporterSetEcho(true);
    EXPECT_EQ(roomA.piece[0][0], 0x0105);
    EXPECT_EQ(roomA.piece[1][2], 0);
    EXPECT_EQ(roomA.modified, 1);
    EXPECT_EQ(UInt8(roomA.psetTable[0x0900]), kNoPieceSet);
    EXPECT_EQ(roomA.maskTable[0x0900], 0);
    EXPECT_EQ(roomA.propTable[0x0900], 0);
    EXPECT_EQ(roomA.animTable[0x0900], 0x0900);
    EXPECT_EQ(roomA.psetTable[0x0105], 0);
    EXPECT_EQ(roomA.propTable[0x0106], 2);  // the low byte of 0x0102
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "Some pieces were removed because their parent piece sets are not available.");
}

TEST_F(PieceSets, ASetThatCannotBeReadIsNeverListed)
{
    SetLayout broken;
    broken.mask[0] = 1000;
    AddSet("Broken", broken, 0x1111, 135);
    AddSet("Tiles", SetLayout{}, 0x1234, 136);
    roomA.Init(2, 1, 1, 0);
    AddPool(roomA);
    AddPool(roomA);
    Str31 roomName = {4, 'H', 'a', 'l', 'l'};
    std::memcpy(roomA.name, roomName, 5);

    // Declined: the result comes back, later slots stay empty.
    roomA.AddPieceSet("Broken"_p);
    roomA.AddPieceSet("Tiles"_p);
    mac::ReporterSetEcho(false);
    mac::ReporterScript(kDialogOK);  // the damage alert
    mac::ReporterScript(kDialogCancel);
    EXPECT_EQ(roomA.LoadPieceSets(), -1);
    EXPECT_EQ(roomA.pset[0], nullptr);
    EXPECT_EQ(roomA.pset[1], nullptr);
    EXPECT_EQ(psetLIST.Count(), listed);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "The piece set \"Broken\" could not be found.  Would you like to remove it from the level \"Hall?\"");

    // Accepted: the set's name and slot go, the cells of its pieces too.
    roomA.piece[0][0] = 0x0105;
    roomA.piece[0][1] = 0x0106;
    mac::ReporterScript(kDialogOK);
    mac::ReporterScript(kDialogOK);
    EXPECT_EQ(roomA.LoadPieceSets(), 0);
    mac::ReporterSetEcho(true);
    ASSERT_EQ(roomA.numPsets, 1);
    EXPECT_EQ(Text(roomA.psetName[0]), "Tiles");
    ASSERT_NE(roomA.pset[0], nullptr);
    EXPECT_EQ(Text(roomA.pset[0]->name), "Tiles");
    EXPECT_EQ(roomA.modified, 1);
    EXPECT_EQ(psetLIST.Count(), listed + 1);
}

TEST_F(PieceSets, APrivateSetIsOnlyForAssemblyOrBuiltInRooms)
{
    SetLayout priv;
    priv.isPrivate = 1;
    AddSet("Private", priv, 0x4444, 137);
    roomA.Init(1, 1, 1, 0);
    AddPool(roomA);
    roomA.AddPieceSet("Private"_p);
    mac::ReporterSetEcho(false);
    mac::ReporterScript(kDialogOK);  // the alert
    mac::ReporterScript(kDialogCancel);
    EXPECT_EQ(roomA.LoadPieceSets(), -1);
    EXPECT_EQ(Text(mac::ReporterRecent(1)->message), "This is not an assembly piece set!");
    roomA.AddAssemblyPieceSet("Private"_p);
    EXPECT_EQ(roomA.LoadPieceSets(), 0);
    mac::ReporterSetEcho(true);
    ASSERT_NE(roomA.pset[0], nullptr);
    EXPECT_EQ(roomA.pset[0]->isAssembly, 1);
}

TEST_F(PieceSets, NamesOfARoomsSets)
{
    roomA.Init(1, 1, 1, 0);
    EXPECT_EQ(roomA.AddPieceSet("Stone"_p), 1);
    EXPECT_EQ(roomA.AddPieceSet("Stone"_p), 0);
    EXPECT_EQ(roomA.AddPieceSet("stone"_p), 1);
    for (int i = 0; i < 9; ++i) {
        const unsigned char setName[3] = {2, 'S', UInt8('0' + i)};
        EXPECT_EQ(roomA.AddPieceSet(setName), 1);
    }
    EXPECT_EQ(roomA.AddPieceSet("Twelfth"_p), 0);  // 11 slots
    EXPECT_EQ(roomA.numPsets, 11);
    EXPECT_EQ(roomA.HasPieceSet("STONE"_p), nullptr);  // named, not loaded
    EXPECT_EQ(roomA.PieceSetsReady(), 0);
    roomA.Dispose();
    EXPECT_EQ(roomA.GetMemSize(), 0u);
    roomA.pieceW = 16;
    roomA.Init(1, 1, 1, 0);
    EXPECT_EQ(roomA.pieceW, 16);
    EXPECT_EQ(roomA.pieceH, 32);
    EXPECT_EQ(roomA.GetMemSize(), sizeof(Level));
}

TEST_F(PieceSets, ResourceRecordRoundTrips)
{
    SetLayout layout;
    PieceSet set;
    Bytes b = Record(layout);
    ASSERT_EQ(set.ReadRecord(b.data(), SInt32(b.size()), nullptr, nullptr), 0);
    Ptr made = set.MakeRecord();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Bytes(made, made + mac::GetPtrSize(made)), b);
    mac::DisposePtr(made);
}

}  // namespace

namespace {

using PieceSetsDeathTest = PieceSets;

TEST_F(PieceSetsDeathTest, FatalWhenThePoolIsExhaustedOrASetIsUnknown)
{
    AddSet("Tiles", SetLayout{}, 0x1234, 140);
    roomA.Init(1, 1, 1, 0);
    roomA.AddPieceSet("Tiles"_p);
    EXPECT_EXIT(roomA.LoadPieceSets(), ::testing::ExitedWithCode(1), "No more available PixMaps!");
    EXPECT_EXIT(roomA.RemovePieceSet("Elsewhere"_p, 0), ::testing::ExitedWithCode(1),
                "Failed to remove the piece set \"Elsewhere\" from the level");
    PieceSet set;
    EXPECT_EXIT(set.Load_Resource("Missing"_p, nullptr, nullptr, 0), ::testing::ExitedWithCode(1),
                "Failed to load piece set \"Missing.\"");
}

}  // namespace

namespace {

// A plain version-2 room record of 2 x 1 cells in one layer naming `sets`.
Bytes RoomRecordNaming(const std::vector<const char*>& sets, UInt16 first, UInt16 second)
{
    Bytes b = {2, 0, 0, 0, 0, 4, 0, 2, 0, 1, 0, 1, UInt8(first >> 8), UInt8(first), UInt8(second >> 8), UInt8(second),
               UInt8(sets.size())};
    auto name = [&](const char* s) {
        b.push_back(UInt8(std::strlen(s)));
        for (int i = 0; i < 31; ++i) b.push_back(i < int(std::strlen(s)) ? UInt8(s[i]) : 0);
    };
    for (const char* s : sets) name(s);
    name("");
    return b;
}

TEST_F(PieceSets, ARoomRecordLoadsItsSetsAndAnUnnamedSlotStaysEmpty)
{
    AddSet("Tiles", SetLayout{}, 0x1234, 150);
    AddRaw(kRoomRecordType, 128, "Hall", RoomRecordNaming({"", "Tiles"}, 0x0106, 0x0105));
    AddPool(roomA);
    mac::ReporterSetEcho(false);
    ASSERT_EQ(roomA.Load_Resource(128, 1, 1, nullptr), 0);
    mac::ReporterSetEcho(true);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Unnamed pset in level \"Hall\".");
    EXPECT_EQ(roomA.pset[0], nullptr);
    ASSERT_NE(roomA.pset[1], nullptr);
    EXPECT_EQ(roomA.psetTable[0x0105], 1);
    EXPECT_EQ(roomA.maskTable[0x0106], 4);
    EXPECT_EQ(roomA.piece[0][0], 0x0106);
    EXPECT_EQ(roomA.PieceSetsReady(), 0);
}

TEST_F(PieceSets, ARoomWhoseSetIsKeptThoughUnreadableIsDisposed)
{
    SetLayout broken;
    broken.pieceW = 16;  // not the room's piece size
    AddSet("Small", broken, 0x1234, 151);
    AddRaw(kRoomRecordType, 129, "Cellar", RoomRecordNaming({"Small"}, 0x0105, 0));
    AddPool(roomA);
    mac::ReporterSetEcho(false);
    mac::ReporterScript(kDialogOK);
    mac::ReporterScript(kDialogCancel);
    EXPECT_EQ(roomA.Load_Resource(129, 1, 1, nullptr), -1);
    mac::ReporterSetEcho(true);
    EXPECT_EQ(roomA.numLayers, 0);
    EXPECT_EQ(roomA.piece.Size(), 0u);
    EXPECT_EQ(psetLIST.Count(), listed);
}

}  // namespace

namespace {

// Pool pixmaps with alpha pixmaps need the home file's alpha ramp.
class PieceSetAlpha : public PieceSets {
protected:
    void SetUp() override
    {
        PieceSets::SetUp();
        savedHome = homeFILE;
        homeFILE = file;
        AddRaw(mac::FourCC("clut"), 129, "Alpha ramp", enginefiletest::AlphaGreyRamp());
        Rect r{0, 0, 64, 128};
        ASSERT_EQ(CreatePixMap2(16, &withAlpha, &r, 1, 0, 1), 0);
        roomA.pixmapList.AddItem(withAlpha);
    }
    void TearDown() override
    {
        roomA.Dispose();
        roomA.pixmapList.RemoveItem(withAlpha);
        DestroyPixMap(&withAlpha);
        homeFILE = savedHome;
        PieceSets::TearDown();
    }

    void AddAlphaPicture(const char* name, UInt8 value, std::size_t keep = 0)
    {
        mac::PixMapHandle pm = nullptr;
        Rect r{0, 0, 32, 64};
        ASSERT_EQ(CreatePixMap(8, &pm, &r, 1, 0, 1), 0);
        for (SInt16 y = 0; y < 32; ++y) std::memset(mac::GetPixBaseAddr(pm) + y * mac::GetPixRowBytes(pm), value, 64);
        mac::PicHandle pic = mac::PictureFromPixMap(pm, &r);
        ASSERT_NE(pic, nullptr);
        auto* bytes = reinterpret_cast<UInt8*>(*pic);
        std::size_t size = std::size_t(mac::GetHandleSize(reinterpret_cast<Handle>(pic)));
        if (keep && keep < size) size = keep;
        AddRaw(kPictureType, 300, name, Bytes(bytes, bytes + size));
        mac::KillPicture(pic);
        DestroyPixMap(&pm);
    }

    UInt8 AlphaAt(SInt32 row, SInt32 column)
    {
        mac::PixMapHandle alpha = GetPixMapAlpha(withAlpha);
        return UInt8(mac::GetPixBaseAddr(alpha)[row * mac::GetPixRowBytes(alpha) + column]);
    }
    void FillAlpha(UInt8 value)
    {
        mac::PixMapHandle alpha = GetPixMapAlpha(withAlpha);
        for (SInt16 y = 0; y < 64; ++y) std::memset(mac::GetPixBaseAddr(alpha) + y * mac::GetPixRowBytes(alpha), value, 128);
    }

    FileClass savedHome;
    mac::PixMapHandle withAlpha = nullptr;
};

TEST_F(PieceSetAlpha, TheAlphaPictureIsDrawnOrTheAlphaPixMapErased)
{
    SetLayout layout;
    layout.prop = {7, 1};
    AddSet("Glass", layout, 0x1111, 160);
    AddAlphaPicture("Glass (alpha)", 0x80);
    AddSet("Stone", SetLayout{}, 0x2222, 161);

    PieceSet glass;
    ASSERT_EQ(glass.Load_Resource("Glass"_p, withAlpha, &roomA, 0), 0);
    EXPECT_EQ(glass.hasAlpha, 1);
    EXPECT_EQ(glass.alphaPixmap, GetPixMapAlpha(withAlpha));
    EXPECT_EQ(AlphaAt(31, 63), 0x80);
    glass.Dispose(&roomA);

    FillAlpha(0x55);
    PieceSet stone;
    ASSERT_EQ(stone.Load_Resource("Stone"_p, withAlpha, &roomA, 0), 0);
    EXPECT_EQ(stone.hasAlpha, 0);
    EXPECT_EQ(AlphaAt(0, 0), 0);
    EXPECT_EQ(AlphaAt(63, 127), 0);
    stone.Dispose(&roomA);
}

// A damaged sheet or alpha picture is drawn as far as it reads and reported
// by name, and the set refuses it: -1, with neither the pixmap nor the
// picture's rect recorded, so the pool pixmap stays free for the next set.
TEST_F(PieceSetAlpha, ADamagedSheetOrAlphaPictureIsReportedAndRecordsNothing)
{
    SetLayout glassy;
    glassy.prop = {7, 1};
    AddSet("Torn", SetLayout{}, 0x1111, 170, 150);
    AddSet("Cracked", glassy, 0x2222, 171);
    AddAlphaPicture("Cracked (alpha)", 0x80, 150);
    AddSet("Whole", glassy, 0x3333, 172);
    AddAlphaPicture("Whole (alpha)", 0x40);
    mac::ReporterSetEcho(false);
    struct Case {
        const unsigned char* set;
        const char* picture;
    } const cases[] = {{"Torn"_p, "Torn"}, {"Cracked"_p, "Cracked (alpha)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        mac::ReporterReset();
        PieceSet set;
        EXPECT_EQ(set.Load_Resource(c.set, withAlpha, &roomA, 0), -1);
        EXPECT_EQ(GetPixMapInUse(withAlpha), 0);
        EXPECT_EQ(set.pixmap, nullptr);
        EXPECT_EQ(set.alphaPixmap, nullptr);
        EXPECT_EQ(set.hasAlpha, 0);
        EXPECT_TRUE(mac::EmptyRect(&set.pictRect));
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
                  std::string("Error:  The picture \"") + c.picture + "\" is damaged and could not be drawn whole.");
        set.Dispose(&roomA);
    }
    // The pixmap the damaged sets gave up takes a whole one.
    mac::ReporterReset();
    PieceSet whole;
    ASSERT_EQ(whole.Load_Resource("Whole"_p, withAlpha, &roomA, 0), 0);
    EXPECT_EQ(GetPixMapInUse(withAlpha), 1);
    EXPECT_EQ(whole.pixmap, withAlpha);
    EXPECT_EQ(whole.hasAlpha, 1);
    EXPECT_EQ(Pixel16At(withAlpha, 31, 63), 0x3333);
    EXPECT_EQ(AlphaAt(31, 63), 0x40);
    EXPECT_EQ(mac::ReporterCount(), 0);
    mac::ReporterSetEcho(true);
    whole.Dispose(&roomA);
}

}  // namespace
