#include "engine/gfx/PixMaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "engine/blit/SpriteBlit.h"
#include "platform/ColorTables.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

namespace {

using enginefiletest::Bytes;

std::string S(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

Rect R(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right) { return Rect{top, left, bottom, right}; }

UInt16 Pixel16(mac::PixMapHandle pm, SInt32 row, SInt32 column)
{
    auto* base = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm));
    return reinterpret_cast<UInt16*>(base + row * mac::GetPixRowBytes(pm))[column];
}

void Fill16(mac::PixMapHandle pm, UInt16 value)
{
    Rect b;
    mac::GetPixBounds(pm, &b);
    auto* base = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm));
    for (SInt32 y = 0; y < b.bottom - b.top; ++y)
        for (SInt32 x = 0; x < b.right - b.left; ++x)
            reinterpret_cast<UInt16*>(base + y * mac::GetPixRowBytes(pm))[x] = value;
}

class PixMapRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        countBefore = pixmapLIST.Count();
    }
    void TearDown() override { EXPECT_EQ(pixmapLIST.Count(), countBefore) << "a record was left behind"; }

    SInt32 countBefore = 0;
};

using PixMapRegistryDeathTest = PixMapRegistry;

TEST_F(PixMapRegistry, CreatedPixMapIsRegisteredWithFreshRecordAndDestroyForgetsIt)
{
    mac::PixMapHandle pm = nullptr;
    Rect rect = R(10, 20, 30, 60);
    ASSERT_EQ(CreatePixMap(16, &pm, &rect, 1, 0, 0), 0);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pixmapLIST.Count(), countBefore + 1);

    PixMapInfo* info = FindPixMapInfo(pm);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pixMap, pm);
    EXPECT_EQ(mac::GetGWorldPixMap(info->world), pm);
    EXPECT_EQ(GetPixMapGWorld(pm), info->world);
    EXPECT_EQ(GetPixMapAlpha(pm), nullptr);
    EXPECT_EQ(GetPixMapInUse(pm), 0);
    EXPECT_EQ(GetClutUpdate(pm), 0);
    EXPECT_EQ(info->aligned, 0);
    Rect bounds;
    mac::GetPixBounds(pm, &bounds);
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.left, 20);
    EXPECT_EQ(bounds.bottom, 30);
    EXPECT_EQ(bounds.right, 60);
    EXPECT_EQ(mac::GetPixDepth(pm), 16);

    Str255 text;
    GetPixMapName(pm, text);
    EXPECT_EQ(S(text), "(unnamed pixmap)");
    GetPixMapPictName(pm, text);
    EXPECT_EQ(S(text), "");

    SetPixMapName(pm, "room cache"_p);
    SetPixMapPictName(pm, "Sky"_p);
    SetPixMapInUse(pm, 1);
    SetClutUpdate(pm, 1);
    GetPixMapName(pm, text);
    EXPECT_EQ(S(text), "room cache");
    GetPixMapPictName(pm, text);
    EXPECT_EQ(S(text), "Sky");
    EXPECT_EQ(GetPixMapInUse(pm), 1);
    EXPECT_EQ(GetClutUpdate(pm), 1);

    mac::PixMapHandle key = pm;
    DestroyPixMap(&pm);
    EXPECT_EQ(pm, nullptr);
    EXPECT_EQ(FindPixMapInfo(key), nullptr);

    DestroyPixMap(&pm);  // a null handle does nothing
    EXPECT_EQ(GetPixMapAlpha(nullptr), nullptr);  // nor has an alpha map
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(PixMapRegistry, EraseOptionWhitensThePixels)
{
    mac::PixMapHandle pm = nullptr;
    Rect rect = R(0, 0, 4, 5);
    ASSERT_EQ(CreatePixMap(16, &pm, &rect, 1, 0, 1), 0);
    for (SInt32 y = 0; y < 4; ++y)
        for (SInt32 x = 0; x < 5; ++x) ASSERT_EQ(Pixel16(pm, y, x), 0x7FFF) << y << "," << x;
    DestroyPixMap(&pm);

    ASSERT_EQ(CreatePixMap(16, &pm, &rect, 1, 0, 0), 0);
    EXPECT_EQ(Pixel16(pm, 3, 4), 0);
    DestroyPixMap(&pm);
}

TEST_F(PixMapRegistry, AlignedPixMapsGetWhole32PixelRowsOnA32ByteBoundary)
{
    struct Case {
        SInt16 depth;
        SInt16 width;
        SInt16 height;
        SInt32 rowBytes;
        bool recreated;  // the world's own rows are not a multiple of 32 bytes
    };
    const Case cases[] = {
        {16, 1, 3, 64, true},    {16, 640, 2, 1280, false}, {8, 1, 5, 32, true},
        {8, 33, 2, 64, true},    {32, 3, 4, 128, true},     {16, 31, 1, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits, width " + std::to_string(c.width));
        mac::PixMapHandle pm = nullptr;
        Rect rect = R(0, 0, c.height, c.width);
        ASSERT_EQ(CreatePixMap(c.depth, &pm, &rect, 1, 1, 1), 0);
        PixMapInfo* info = FindPixMapInfo(pm);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->aligned, 1);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mac::GetPixBaseAddr(pm)) % 32, 0u);
        EXPECT_EQ(mac::GetPixRowBytes(pm), c.rowBytes);
        EXPECT_LT(info->alignOffset, 32);
        if (c.recreated) {
            EXPECT_NE(info->ownBlock, nullptr);
        }
        if (info->ownBlock) {
            EXPECT_EQ(mac::GetPtrSize(info->ownBlock), SInt32(c.height) * c.rowBytes + 32);
            EXPECT_EQ(info->ownBlock + info->alignOffset, mac::GetPixBaseAddr(pm));
        }
        // The erase covers every pixel of the re-created world.
        if (c.depth == 16) {
            EXPECT_EQ(Pixel16(pm, c.height - 1, c.width - 1), 0x7FFF);
        }
        EXPECT_EQ(GetPixMapGWorld(pm), info->world);
        DestroyPixMap(&pm);
        EXPECT_EQ(pm, nullptr);
    }
}

TEST_F(PixMapRegistry, UnreportedFailureReturnsTheErrorWithANullHandleAndNoRecord)
{
    mac::PixMapHandle pm = reinterpret_cast<mac::PixMapHandle>(&pm);  // must be overwritten
    Rect tooWide = R(0, 0, 1, 0x7FFF);
    EXPECT_NE(CreatePixMap(32, &pm, &tooWide, 0, 0, 0), 0);
    EXPECT_EQ(pm, nullptr);
    Rect empty = R(0, 0, 0, 0);
    pm = reinterpret_cast<mac::PixMapHandle>(&pm);
    EXPECT_NE(CreatePixMap2(16, &pm, &empty, 0, 1, 0), 0);
    EXPECT_EQ(pm, nullptr);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(PixMapRegistry, CreatingAPixMapGrowsTheScaleTableToItsWidthPlusOne)
{
    InitScaleTable();
    const SInt32 width = 9000;
    ASSERT_LT(scaleTABLESize, width + 1);
    mac::PixMapHandle pm = nullptr;
    Rect rect = R(5, 100, 6, SInt16(100 + width));  // the width, not the right edge, counts
    ASSERT_EQ(CreatePixMap(8, &pm, &rect, 1, 0, 0), 0);
    EXPECT_EQ(scaleTABLESize, width + 1);
    EXPECT_EQ(mac::GetPtrSize(reinterpret_cast<Ptr>(scaleTABLE)), (width + 1) * 4);
    DestroyPixMap(&pm);
}

TEST_F(PixMapRegistry, GetPixMapGWorldStillFindsUnregisteredOffscreenWorlds)
{
    mac::GWorldPtr world = nullptr;
    Rect rect = R(0, 0, 2, 2);
    ASSERT_EQ(mac::NewGWorld(&world, 16, &rect, nullptr, nullptr, 0), mac::noErr);
    EXPECT_EQ(GetPixMapGWorld(mac::GetGWorldPixMap(world)), world);
    mac::DisposeGWorld(world);
}

TEST_F(PixMapRegistry, TheBuildPixMapBelongsToTheBuildWorldInGameWindowMode)
{
    mac::GWorldPtr world = nullptr;
    Rect rect = R(0, 0, 2, 2);
    ASSERT_EQ(mac::NewGWorld(&world, 16, &rect, nullptr, nullptr, 0), mac::noErr);
    // An unregistered world standing in for the build world: the build rule
    // answers with buildWORLD, whatever world the pixmap came from.
    mac::GWorldPtr other = nullptr;
    ASSERT_EQ(mac::NewGWorld(&other, 16, &rect, nullptr, nullptr, 0), mac::noErr);
    const mac::PixMapHandle savedPMap = buildPMAP;
    const mac::GWorldPtr savedWorld = buildWORLD;
    const UInt8 savedMode = APPL.gameWindow;
    buildPMAP = mac::GetGWorldPixMap(world);
    buildWORLD = other;
    APPL.gameWindow = 1;
    EXPECT_EQ(GetPixMapGWorld(buildPMAP), other);
    APPL.gameWindow = 0;
    EXPECT_EQ(GetPixMapGWorld(buildPMAP), world);
    buildPMAP = savedPMap;
    buildWORLD = savedWorld;
    APPL.gameWindow = savedMode;
    mac::DisposeGWorld(other);
    mac::DisposeGWorld(world);
}

int lockCalls = 0;
int unlockCalls = 0;

TEST_F(PixMapRegistry, LockingEveryPixMapCallsTheGamesHooks)
{
    mac::PixMapHandle pm = nullptr;
    Rect rect = R(0, 0, 4, 4);
    ASSERT_EQ(CreatePixMap(16, &pm, &rect, 1, 0, 0), 0);
    lockCalls = unlockCalls = 0;
    APPL.lockLocalPixMaps = [] { ++lockCalls; };
    APPL.unlockLocalPixMaps = [] { ++unlockCalls; };
    LockPixMaps();
    UnlockPixMaps();
    EXPECT_EQ(lockCalls, 1);
    EXPECT_EQ(unlockCalls, 1);
    APPL.lockLocalPixMaps = APPL.unlockLocalPixMaps = nullptr;
    LockPixMaps();  // without hooks nothing more is called
    UnlockPixMaps();
    EXPECT_EQ(lockCalls, 1);
    DestroyPixMap(&pm);
}

// A window record whose port is an offscreen world of `depth` bits: the
// buffer can lie on its pixels when the depths match.
struct PixelWindow {
    explicit PixelWindow(SInt16 depth)
    {
        Rect rect = R(0, 0, 8, 8);
        mac::NewGWorld(&port, depth, &rect, nullptr, nullptr, 0);
        record.port = port;
    }
    ~PixelWindow() { mac::DisposeGWorld(port); }
    mac::WindowRef Ref() { return &record; }
    mac::GWorldPtr port = nullptr;
    mac::OpaqueWindowPtr record{};
};

TEST_F(PixMapRegistry, ABufferedWorldLiesOnTheWindowsPixelsWhenTheDepthsMatch)
{
    PixelWindow window(16);
    mac::GWorldPtr buffer = CreateBufferedGWorld(window.Ref(), 16, 8, 8);
    ASSERT_NE(buffer, nullptr);
    mac::PixMapHandle windowPixels = mac::GetGWorldPixMap(window.port);
    mac::PixMapHandle bufferPixels = mac::GetGWorldPixMap(buffer);
    EXPECT_EQ(mac::GetPixBaseAddr(bufferPixels), mac::GetPixBaseAddr(windowPixels));
    PixMapInfo* info = FindPixMapInfo(bufferPixels);
    ASSERT_NE(info, nullptr);  // the record follows its new pixmap
    EXPECT_EQ(info->windowBacked, 1);
    EXPECT_EQ(RealignBufferedGWorld(&buffer, window.Ref()), 0);  // nothing changed

    // Drawing into the buffer draws into the window; Save keeps a copy that
    // Restore puts back.
    Fill16(bufferPixels, 0x1234);
    EXPECT_EQ(Pixel16(windowPixels, 3, 3), 0x1234);
    EXPECT_EQ(SaveBufferedGWorld(buffer, window.Ref()), 1);
    Fill16(windowPixels, 0x7FFF);
    EXPECT_EQ(RestoreBufferedGWorld(buffer, window.Ref()), 1);
    EXPECT_EQ(Pixel16(windowPixels, 7, 7), 0x1234);

    DestroyBufferedGWorld(&buffer, window.Ref());
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(PixMapRegistry, ABufferedWorldKeepsItsOwnPixelsBesideAWindowOfAnotherDepth)
{
    PixelWindow window(32);
    mac::GWorldPtr buffer = CreateBufferedGWorld(window.Ref(), 16, 8, 8);
    ASSERT_NE(buffer, nullptr);
    EXPECT_NE(mac::GetPixBaseAddr(mac::GetGWorldPixMap(buffer)),
              mac::GetPixBaseAddr(mac::GetGWorldPixMap(window.port)));
    EXPECT_EQ(RealignBufferedGWorld(&buffer, window.Ref()), 0);
    EXPECT_EQ(SaveBufferedGWorld(buffer, window.Ref()), 0);
    EXPECT_EQ(RestoreBufferedGWorld(buffer, window.Ref()), 0);
    // A window without pixels (one shown through OpenGL) is the same case.
    EXPECT_EQ(RealignBufferedGWorld(&buffer, nullptr), 0);
    DestroyBufferedGWorld(&buffer, window.Ref());
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(PixMapRegistryDeathTest, LookupsOfAnUnregisteredPixMapAreFatal)
{
    static mac::PixMapPtr stray = nullptr;
    mac::PixMapHandle pm = &stray;
    Str255 out;
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"GetPixMapAlpha", [&] { GetPixMapAlpha(pm); }, "Pixmap was not located in the list!"},
        {"SetPixMapName", [&] { SetPixMapName(pm, "x"_p); }, "Pixmap was not located in the list!"},
        {"GetPixMapName", [&] { GetPixMapName(pm, out); }, "That pixmap was not in the list."},
        {"SetPixMapPictName", [&] { SetPixMapPictName(pm, "x"_p); }, "Pixmap was not located in the list!"},
        {"GetPixMapPictName", [&] { GetPixMapPictName(pm, out); }, "That pixmap was not in the list."},
        {"SetPixMapInUse", [&] { SetPixMapInUse(pm, 1); }, "Pixmap was not located in the list!"},
        {"GetPixMapInUse", [&] { GetPixMapInUse(pm); }, "That pixmap was not in the list."},
        {"SetClutUpdate", [&] { SetClutUpdate(pm, 1); }, "Pixmap was not located in the list!"},
        {"GetClutUpdate", [&] { GetClutUpdate(pm); }, "Pixmap was not located in the list!"},
        {"DestroyPixMap", [&] { DestroyPixMap(&pm); }, "Pixmap was not located in the list!"},
        {"GetPixMapGWorld", [&] { GetPixMapGWorld(pm); }, "GetPixMapGWorld\\(\\) failed\\."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(1), c.message);
    }
}

TEST_F(PixMapRegistry, UpdatePixMapsGivesMarked8BitPixMapsTheMainColours)
{
    mac::CTabHandle savedMain = mainCLUT;
    Rect rect = R(0, 0, 2, 2);
    mac::PixMapHandle marked = nullptr, unmarked = nullptr, deep = nullptr;
    mainCLUT = nullptr;  // worlds made with the standard table
    ASSERT_EQ(CreatePixMap(8, &marked, &rect, 1, 0, 0), 0);
    ASSERT_EQ(CreatePixMap(8, &unmarked, &rect, 1, 0, 0), 0);
    ASSERT_EQ(CreatePixMap(16, &deep, &rect, 1, 0, 0), 0);
    mainCLUT = mac::GetCTable(40);  // a grey ramp, unlike a new world's standard table
    ASSERT_NE(mainCLUT, nullptr);
    SetClutUpdate(marked, 1);
    SetClutUpdate(deep, 1);
    mac::RGBColor before = (*(*unmarked)->pmTable)->ctTable[1].rgb;

    UpdatePixMaps();

    mac::CTabHandle table = (*marked)->pmTable;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ((*table)->ctSize, (*mainCLUT)->ctSize);
    for (int i = 0; i <= (*mainCLUT)->ctSize; ++i) {
        ASSERT_EQ((*table)->ctTable[i].rgb.red, (*mainCLUT)->ctTable[i].rgb.red) << i;
        ASSERT_EQ((*table)->ctTable[i].rgb.blue, (*mainCLUT)->ctTable[i].rgb.blue) << i;
    }
    EXPECT_NE(UInt16((*table)->ctFlags) & 0x8000, 0);
    ASSERT_NE(worldPLTT, nullptr);
    EXPECT_EQ(mac::GetPalette(GetPixMapGWorld(marked)), worldPLTT);
    EXPECT_EQ(mac::GetPalette(GetPixMapGWorld(unmarked)), nullptr);
    EXPECT_EQ((*(*unmarked)->pmTable)->ctTable[1].rgb.red, before.red);
    EXPECT_EQ((*deep)->pmTable, nullptr);

    ResetPmapClut(nullptr);  // nothing
    DestroyPixMap(&marked);
    DestroyPixMap(&unmarked);
    DestroyPixMap(&deep);
    mac::DisposeCTable(mainCLUT);
    mainCLUT = savedMain;
}

TEST_F(PixMapRegistryDeathTest, ReportedCreationFailureIsFatal)
{
    mac::PixMapHandle pm = nullptr;
    Rect tooWide = R(0, 0, 1, 0x7FFF);
    EXPECT_EXIT(CreatePixMap(32, &pm, &tooWide, 1, 0, 0), ::testing::ExitedWithCode(1),
                "Oops\\.  An error has resulted from a call to NewPixMap\\(\\)\\.");
}

// Pixmaps with alpha pixmaps and picture placement need the home file's
// resources: the fixture's resource file stands in for the home file.
class PixMapResources : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        savedHome = homeFILE;
        homeFILE = file;
        countBefore = pixmapLIST.Count();
        dataPARAMS.Reset();
    }
    void TearDown() override
    {
        EXPECT_EQ(pixmapLIST.Count(), countBefore) << "a record was left behind";
        homeFILE = savedHome;
        ResourceFileTest::TearDown();
    }

    // A 16-bit picture of w x h pixels of one colour, stored as a 'PICT'
    // resource; with `keep` only its first `keep` bytes are stored.
    static void AddPicture(const std::string& name, SInt16 w, SInt16 h, UInt16 colour, std::size_t keep = 0)
    {
        mac::PixMapHandle source = nullptr;
        Rect rect = R(0, 0, h, w);
        ASSERT_EQ(CreatePixMap(16, &source, &rect, 1, 0, 0), 0);
        Fill16(source, colour);
        mac::PicHandle picture = mac::PictureFromPixMap(source, &rect);
        ASSERT_NE(picture, nullptr);
        auto bytes = reinterpret_cast<const UInt8*>(*reinterpret_cast<Handle>(picture));
        std::size_t size = std::size_t(mac::GetHandleSize(reinterpret_cast<Handle>(picture)));
        if (keep) size = std::min(size, keep);
        AddRaw(mac::FourCC("PICT"), 1000 + colour % 100, name, Bytes(bytes, bytes + size));
        mac::KillPicture(picture);
        DestroyPixMap(&source);
    }

    FileClass savedHome;
    SInt32 countBefore = 0;
};

using PixMapResourcesDeathTest = PixMapResources;

TEST_F(PixMapResources, AlphaPixMapIsARegistered8BitTwinFreedWithItsOwner)
{
    AddRaw(mac::FourCC("clut"), 129, "", enginefiletest::AlphaGreyRamp());
    mac::PixMapHandle pm = nullptr;
    Rect rect = R(2, 3, 12, 23);
    ASSERT_EQ(CreatePixMap2(16, &pm, &rect, 1, 1, 0), 0);
    mac::PixMapHandle alpha = GetPixMapAlpha(pm);
    ASSERT_NE(alpha, nullptr);
    EXPECT_NE(alpha, pm);
    EXPECT_EQ(pixmapLIST.Count(), countBefore + 2);
    ASSERT_NE(FindPixMapInfo(alpha), nullptr);
    EXPECT_EQ(GetPixMapAlpha(alpha), nullptr);
    EXPECT_EQ(mac::GetPixDepth(alpha), 8);
    Rect bounds;
    mac::GetPixBounds(alpha, &bounds);
    EXPECT_EQ(bounds.top, 2);
    EXPECT_EQ(bounds.left, 3);
    EXPECT_EQ(bounds.bottom, 12);
    EXPECT_EQ(bounds.right, 23);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mac::GetPixBaseAddr(alpha)) % 32, 0u);

    // The alpha pixmap wears the ramp.
    mac::CTabHandle table = (*alpha)->pmTable;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ((*table)->ctSize, 255);
    EXPECT_EQ((*table)->ctTable[0].rgb.red, 0xFFFF);
    EXPECT_EQ((*table)->ctTable[255].rgb.red, 0x0000);

    DestroyPixMap(&pm);
    EXPECT_EQ(pm, nullptr);
    EXPECT_EQ(FindPixMapInfo(alpha), nullptr);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(PixMapResourcesDeathTest, MissingAlphaRampIsFatal)
{
    mac::PixMapHandle pm = nullptr;
    Rect rect = R(0, 0, 4, 4);
    EXPECT_EXIT(CreatePixMap2(16, &pm, &rect, 1, 0, 0), ::testing::ExitedWithCode(1),
                "Unable to load the alpha gray ramp colors!");
}

TEST_F(PixMapResources, PlacePictureSmartDrawsOnceAndRefusesAnInUsePixMap)
{
    AddPicture("Sky", 3, 2, 0x001F);
    AddPicture("Sea", 3, 2, 0x03E0);
    mac::PixMapHandle pm = nullptr;
    Rect rect = R(0, 0, 6, 8);
    ASSERT_EQ(CreatePixMap(16, &pm, &rect, 1, 0, 1), 0);

    dataPARAMS.placeH = 4;
    dataPARAMS.placeV = 1;
    Rect frame = R(9, 9, 9, 9);
    EXPECT_EQ(PlacePicture_Smart(mac::FourCC("PICT"), "Sky"_p, pm, nullptr, &frame), 1);
    EXPECT_EQ(dataPARAMS.placeH, 0) << "the position is used once";
    EXPECT_EQ(frame.bottom - frame.top, 2);
    EXPECT_EQ(frame.right - frame.left, 3);
    EXPECT_EQ(Pixel16(pm, 1, 4), 0x001F);
    EXPECT_EQ(Pixel16(pm, 2, 6), 0x001F);
    EXPECT_EQ(Pixel16(pm, 0, 4), 0x7FFF);
    EXPECT_EQ(Pixel16(pm, 1, 3), 0x7FFF);
    EXPECT_EQ(Pixel16(pm, 3, 4), 0x7FFF);
    EXPECT_EQ(Pixel16(pm, 1, 7), 0x7FFF);
    EXPECT_EQ(GetPixMapInUse(pm), 1);
    Str255 held;
    GetPixMapPictName(pm, held);
    EXPECT_EQ(S(held), "Sky");

    // In use: refused, nothing drawn, the bounds cleared.
    Fill16(pm, 0x7FFF);
    frame = R(9, 9, 9, 9);
    EXPECT_EQ(PlacePicture_Smart(mac::FourCC("PICT"), "Sea"_p, pm, nullptr, &frame), 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.right, 0);
    EXPECT_EQ(Pixel16(pm, 0, 0), 0x7FFF);
    GetPixMapPictName(pm, held);
    EXPECT_EQ(S(held), "Sky");

    // Freed, the picture it already holds is not drawn again.
    SetPixMapInUse(pm, 0);
    EXPECT_EQ(PlacePicture_Smart(mac::FourCC("PICT"), "Sky"_p, pm, nullptr, nullptr), 1);
    EXPECT_EQ(Pixel16(pm, 0, 0), 0x7FFF);
    EXPECT_EQ(GetPixMapInUse(pm), 1);

    // Freed, another picture is drawn at the default position (0, 0).
    SetPixMapInUse(pm, 0);
    EXPECT_EQ(PlacePicture_Smart(mac::FourCC("PICT"), "Sea"_p, pm, nullptr, nullptr), 1);
    EXPECT_EQ(Pixel16(pm, 0, 0), 0x03E0);
    EXPECT_EQ(Pixel16(pm, 1, 2), 0x03E0);
    EXPECT_EQ(Pixel16(pm, 2, 0), 0x7FFF);
    GetPixMapPictName(pm, held);
    EXPECT_EQ(S(held), "Sea");

    DestroyPixMap(&pm);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// A damaged picture (stored cut short, its rows stopping part-way) is drawn
// as far as it reads and reported by name by every placement, whatever its
// options. Smart records nothing for it: the pixmap stays free and keeps the
// picture it held, so the next call draws again.
TEST_F(PixMapResources, ADamagedPictureIsReportedAndRecordsNothing)
{
    AddPicture("Sky", 3, 2, 0x001F);
    AddPicture("Torn", 40, 20, 0x03E0, 200);
    mac::PixMapHandle pm = nullptr;
    Rect rect = R(0, 0, 20, 40);
    ASSERT_EQ(CreatePixMap(16, &pm, &rect, 1, 0, 1), 0);
    ASSERT_EQ(PlacePicture_Smart(mac::FourCC("PICT"), "Sky"_p, pm, nullptr, nullptr), 1);
    SetPixMapInUse(pm, 0);
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    const std::string report = "The picture \"Torn\" is damaged and could not be drawn whole.";

    Rect frame = R(9, 9, 9, 9);
    EXPECT_EQ(PlacePicture_Smart(mac::FourCC("PICT"), "Torn"_p, pm, nullptr, &frame), 0);
    EXPECT_TRUE(mac::EmptyRect(&frame));
    EXPECT_EQ(GetPixMapInUse(pm), 0);
    Str255 held;
    GetPixMapPictName(pm, held);
    EXPECT_EQ(S(held), "Sky");
    EXPECT_EQ(Pixel16(pm, 0, 0), 0x03E0) << "the rows before the damage are drawn";
    EXPECT_EQ(Pixel16(pm, 19, 39), 0x7FFF);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(mac::ReporterRecent(0)->kind, mac::ReportKind::kError);
    EXPECT_EQ(S(mac::ReporterRecent(0)->message), "Error:  " + report);
    // Asked again, it is drawn and reported again.
    EXPECT_EQ(PlacePicture_Smart(mac::FourCC("PICT"), "Torn"_p, pm, nullptr, nullptr), 0);
    EXPECT_EQ(mac::ReporterCount(), 2);

    const OSType pict = mac::FourCC("PICT");
    const unsigned char* torn = "Torn"_p;
    Rect base = rect;
    struct Case {
        const char* what;
        bool quiet;  // the missing-picture report switched off
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Base", false, [&] { PlacePicture_Base(pict, torn, pm, &base, nullptr, nullptr); }},
        {"Point", false, [&] { PlacePicture_Point(pict, torn, pm, 0, 0, nullptr, nullptr); }},
        {"Point, quiet", true, [&] { PlacePicture_Point(pict, torn, pm, 0, 0, nullptr, nullptr); }},
        {"Coord", false, [&] { PlacePicture_Coord(pict, torn, pm, 0, 0, 40, 20, nullptr, nullptr); }},
        {"Rect", false, [&] { PlacePicture_Rect(pict, torn, pm, &rect, nullptr, nullptr); }},
        {"Rect, quiet", true, [&] { PlacePicture_Rect(pict, torn, pm, &rect, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mac::ReporterReset();
        base = rect;
        if (c.quiet) dataPARAMS.reportErrors = 0;
        PushPort();
        mac::SetGWorld(GetPixMapGWorld(pm), nullptr);
        c.call();
        PopPort();
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(S(mac::ReporterRecent(0)->message), "Error:  " + report);
    }
    // A whole picture reports nothing.
    mac::ReporterReset();
    PlacePicture_Point(pict, "Sky"_p, pm, 0, 0, nullptr, nullptr);
    EXPECT_EQ(mac::ReporterCount(), 0);
    mac::ReporterSetEcho(true);
    DestroyPixMap(&pm);
}

TEST_F(PixMapResources, PictureHandlesAreScaledToTheGivenRect)
{
    mac::PixMapHandle source = nullptr, pm = nullptr;
    Rect small = R(0, 0, 2, 3);
    ASSERT_EQ(CreatePixMap(16, &source, &small, 1, 0, 0), 0);
    Fill16(source, 0x7C00);
    mac::PicHandle picture = mac::PictureFromPixMap(source, &small);
    ASSERT_NE(picture, nullptr);
    Rect rect = R(0, 0, 6, 8);
    ASSERT_EQ(CreatePixMap(16, &pm, &rect, 1, 0, 1), 0);

    Rect frame;
    Rect target = R(1, 1, 5, 7);
    Rect drawn = PlacePicHandle_Rect(picture, pm, &target, nullptr, &frame);
    EXPECT_EQ(drawn.top, 1);
    EXPECT_EQ(drawn.right, 7);
    EXPECT_EQ(frame.bottom - frame.top, 2);
    EXPECT_EQ(frame.right - frame.left, 3);
    for (SInt32 y = 0; y < 6; ++y)
        for (SInt32 x = 0; x < 8; ++x) {
            bool inside = y >= 1 && y < 5 && x >= 1 && x < 7;
            ASSERT_EQ(Pixel16(pm, y, x), inside ? 0x7C00 : 0x7FFF) << y << "," << x;
        }

    Fill16(pm, 0x7FFF);
    drawn = PlacePicHandle_Coord(picture, pm, 4, 2, 7, 3, nullptr, nullptr);
    EXPECT_EQ(drawn.left, 4);
    EXPECT_EQ(drawn.bottom, 3);
    EXPECT_EQ(Pixel16(pm, 2, 4), 0x7C00);
    EXPECT_EQ(Pixel16(pm, 2, 6), 0x7C00);
    EXPECT_EQ(Pixel16(pm, 3, 4), 0x7FFF);
    EXPECT_EQ(Pixel16(pm, 2, 7), 0x7FFF);

    // A null picture draws nothing and leaves the bounds alone.
    Fill16(pm, 0x7FFF);
    frame = R(9, 9, 9, 9);
    PlacePicHandle_Rect(nullptr, pm, &rect, nullptr, &frame);
    EXPECT_EQ(frame.top, 9);
    EXPECT_EQ(Pixel16(pm, 0, 0), 0x7FFF);

    mac::KillPicture(picture);
    DestroyPixMap(&source);
    DestroyPixMap(&pm);
}

TEST_F(PixMapResources, BasePlacementCentresHorizontallyOnTheRectBottom)
{
    AddPicture("Logo", 3, 2, 0x001F);
    mac::PixMapHandle pm = nullptr;
    Rect bounds = R(0, 0, 8, 10);
    ASSERT_EQ(CreatePixMap(16, &pm, &bounds, 1, 0, 1), 0);
    struct Case {
        Rect rect;
        Rect expected;
    };
    // Both halves truncate toward zero: odd picture width 3 in even and odd rects.
    const Case cases[] = {
        {R(0, 0, 6, 8), R(4, 3, 6, 6)},
        {R(1, 1, 7, 8), R(5, 3, 7, 6)},
        {R(0, 2, 3, 5), R(1, 2, 3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.left) + ".." + std::to_string(c.rect.right));
        Fill16(pm, 0x7FFF);
        rectW = rectH = 0;
        Rect rect = c.rect;
        PushPort();
        mac::SetGWorld(GetPixMapGWorld(pm), nullptr);
        Rect result = PlacePicture_Base(mac::FourCC("PICT"), "Logo"_p, pm, &rect, nullptr, nullptr);
        PopPort();
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(result.left, rect.left);
        EXPECT_EQ(rectW, 3);
        EXPECT_EQ(rectH, 2);
        EXPECT_EQ(Pixel16(pm, c.expected.top, c.expected.left), 0x001F);
        EXPECT_EQ(Pixel16(pm, c.expected.bottom - 1, c.expected.right - 1), 0x001F);
        EXPECT_EQ(Pixel16(pm, c.expected.top, c.expected.right), 0x7FFF);
    }
    DestroyPixMap(&pm);
}

TEST_F(PixMapResources, PointAndRectPlacementsTakeTheirOptionsOnce)
{
    AddPicture("Sun", 2, 2, 0x7C00);
    mac::PixMapHandle pm = nullptr;
    Rect bounds = R(0, 0, 6, 6);
    ASSERT_EQ(CreatePixMap(16, &pm, &bounds, 1, 0, 1), 0);

    Rect out = R(9, 9, 9, 9);
    Rect drawn = PlacePicture_Point(mac::FourCC("PICT"), "Sun"_p, pm, 3, 1, nullptr, &out);
    EXPECT_EQ(drawn.top, 1);
    EXPECT_EQ(drawn.left, 3);
    EXPECT_EQ(drawn.bottom, 3);
    EXPECT_EQ(drawn.right, 5);
    EXPECT_EQ(out.left, 3);
    EXPECT_EQ(Pixel16(pm, 2, 4), 0x7C00);
    EXPECT_EQ(Pixel16(pm, 0, 3), 0x7FFF);

    // Reporting off: a missing picture gives the empty rect, leaves the output alone, reports nothing.
    dataPARAMS.reportErrors = 0;
    out = R(9, 9, 9, 9);
    drawn = PlacePicture_Point(mac::FourCC("PICT"), "Moon"_p, pm, 3, 1, nullptr, &out);
    EXPECT_EQ(drawn.top, 0);
    EXPECT_EQ(drawn.right, 0);
    EXPECT_EQ(out.top, 9);
    EXPECT_EQ(dataPARAMS.reportErrors, 1) << "the options apply to one call";

    dataPARAMS.reportErrors = 0;
    Rect target = R(1, 1, 4, 4);
    drawn = PlacePicture_Rect(mac::FourCC("PICT"), "Moon"_p, pm, &target, nullptr, nullptr);
    EXPECT_EQ(drawn.top, 1);
    EXPECT_EQ(drawn.right, 4);
    EXPECT_EQ(mac::ReporterCount(), 0);

    Fill16(pm, 0x7FFF);
    drawn = PlacePicture_Rect(mac::FourCC("PICT"), "Sun"_p, pm, &target, nullptr, nullptr);
    EXPECT_EQ(Pixel16(pm, 1, 1), 0x7C00);
    EXPECT_EQ(Pixel16(pm, 3, 3), 0x7C00);
    EXPECT_EQ(Pixel16(pm, 4, 4), 0x7FFF);

    Fill16(pm, 0x7FFF);
    drawn = PlacePicture_Coord(mac::FourCC("PICT"), "Sun"_p, pm, 0, 0, 1, 1, nullptr, nullptr);
    EXPECT_EQ(Pixel16(pm, 0, 0), 0x7C00);
    EXPECT_EQ(Pixel16(pm, 0, 1), 0x7FFF);
    DestroyPixMap(&pm);
}

TEST_F(PixMapResourcesDeathTest, MissingNamedPicturesAreFatal)
{
    mac::PixMapHandle pm = nullptr;
    Rect rect = R(0, 0, 4, 4);
    ASSERT_EQ(CreatePixMap(16, &pm, &rect, 1, 0, 0), 0);
    const OSType pict = mac::FourCC("PICT");
    const unsigned char* missing = "Nowhere"_p;
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Smart", [&] { PlacePicture_Smart(pict, missing, pm, nullptr, nullptr); }},
        {"Base", [&] { Rect r = rect; PlacePicture_Base(pict, missing, pm, &r, nullptr, nullptr); }},
        {"Point", [&] { PlacePicture_Point(pict, missing, pm, 0, 0, nullptr, nullptr); }},
        {"Coord", [&] { PlacePicture_Coord(pict, missing, pm, 0, 0, 2, 2, nullptr, nullptr); }},
        {"Rect", [&] { PlacePicture_Rect(pict, missing, pm, &rect, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(1), "PICT    \"Nowhere\"");
    }
    DestroyPixMap(&pm);
}

}  // namespace
