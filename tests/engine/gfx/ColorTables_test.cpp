#include "engine/gfx/ColorTables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ResourceData.h"
#include "engine/gfx/Sprites.h"
#include "platform/ColorTables.h"
#include "platform/Memory.h"
#include "tests/engine/ResourceFileFixture.h"
#include "platform/Reporter.h"

namespace {

// Sets the game depth for one test and puts it back.
class DepthGuard {
public:
    explicit DepthGuard(SInt16 depth) : saved_(APPL.gameDepth) { APPL.gameDepth = depth; }
    ~DepthGuard() { APPL.gameDepth = saved_; }

private:
    SInt16 saved_;
};

UInt16* Entries16(Ptr table) { return reinterpret_cast<UInt16*>(table); }
UInt8* Entries8(Ptr table) { return reinterpret_cast<UInt8*>(table); }

// The x-5-5-5 pixel of an HSV colour, as the 16-bit tables store it.
UInt16 PixelOfHSV(const mac::HSVColor& hsv)
{
    mac::RGBColor rgb;
    mac::HSV2RGB(&hsv, &rgb);
    return UInt16((rgb.blue >> 11) | (rgb.red >> 11) << 10 | (rgb.green >> 11) << 5);
}

mac::HSVColor HSVOfPixel(int pixel)
{
    mac::RGBColor rgb;
    IndexToRGB_16(pixel, rgb);
    mac::HSVColor hsv;
    mac::RGB2HSV(&rgb, &hsv);
    return hsv;
}

bool IsGreyIndex(UInt8 index)
{
    mac::RGBColor rgb;
    mac::Index2Color(index, &rgb);
    return rgb.red == rgb.green && rgb.green == rgb.blue;
}

// ---------------------------------------------------------------------------
// Lookup table lifecycle

TEST(LookupTables, ShapeFollowsTheGameDepth)
{
    struct Case {
        SInt16 depth;
        SInt32 bytes;  // 0: no table
    };
    for (const Case c : {Case{8, 256}, Case{16, 65536}, Case{32, 0}, Case{1, 0}}) {
        SCOPED_TRACE(c.depth);
        DepthGuard depth(c.depth);
        const long live = mac::LiveBlockCount();
        Ptr table = nullptr;
        NewLookupTable(&table);
        if (!c.bytes) {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(mac::LiveBlockCount(), live);
            ResetLookupTable(table);  // nothing to do, nothing to crash on
            continue;
        }
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(mac::GetPtrSize(table), c.bytes);
        for (SInt32 i = 0; i < c.bytes / (c.depth / 8); ++i) {
            const UInt32 entry = c.depth == 8 ? Entries8(table)[i] : Entries16(table)[i];
            ASSERT_EQ(entry, UInt32(i));
        }

        // A second NewLookupTable frees the first; copies and resets cover the
        // whole table.
        Ptr other = nullptr;
        NewLookupTable(&other);
        NewLookupTable(&other);
        EXPECT_EQ(mac::LiveBlockCount(), live + 2);
        std::memset(other, 0xAB, size_t(c.bytes));
        CopyLookupTable(other, table);
        EXPECT_EQ(std::memcmp(table, other, size_t(c.bytes)), 0);
        ResetLookupTable(other);
        EXPECT_EQ(Entries8(other)[c.bytes - 1], c.depth == 8 ? 255 : 0x7F);

        DisposeLookupTable(&table);
        DisposeLookupTable(&other);
        EXPECT_EQ(table, nullptr);
        EXPECT_EQ(mac::LiveBlockCount(), live);
        DisposeLookupTable(&table);  // null: nothing
    }
}

TEST(LookupTables, NothingIsCopiedAt32Bits)
{
    DepthGuard depth(32);
    UInt8 source[16] = {1, 2, 3};
    UInt8 destination[16] = {};
    CopyLookupTable(source, destination);
    ResetLookupTable(destination);
    for (UInt8 b : destination) EXPECT_EQ(b, 0);
}

TEST(LookupTablesDeathTest, FreeingAStrayPointerIsFatal)
{
    // A pointer into the middle of a block is no block of its own.
    Ptr block = mac::NewPtrClear(256);
    Ptr inner = block + 128;
    EXPECT_EXIT(DisposeLookupTable(&inner), ::testing::ExitedWithCode(1),
                "DisposePtr\\(\\):  Couldn't dispose the pointer!  File:  "
                "HV_ColorTables");
    mac::DisposePtr(block);
}

// ---------------------------------------------------------------------------
// 'tabl' resources

class TablResourceTest : public enginefiletest::ResourceFileTest {};

TEST_F(TablResourceTest, LoadsBigEndianEntries)
{
    enginefiletest::Bytes bytes(kTablResourceBytes);
    for (SInt32 p = 0; p < kLookupEntries16; ++p) {
        const UInt16 entry = UInt16(0x7FFF - p);
        bytes[size_t(2 * p)] = UInt8(entry >> 8);
        bytes[size_t(2 * p + 1)] = UInt8(entry);
    }
    bytes[0] = 0x12;
    bytes[1] = 0x34;
    AddRaw(mac::FourCC("tabl"), 128, "trans", bytes);

    // Loaded as a 16-bit table whatever the game depth; the old table is freed.
    for (SInt16 gameDepth : {16, 8}) {
        SCOPED_TRACE(gameDepth);
        DepthGuard depth(gameDepth);
        Ptr table = nullptr;
        NewLookupTable(&table);
        const long live = mac::LiveBlockCount();
        dataPARAMS.homeFile = 0;
        LoadLookupTable16(&table, "trans"_p);
        EXPECT_EQ(mac::LiveBlockCount(), live);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(mac::GetPtrSize(table), 65536);
        EXPECT_EQ(Entries16(table)[0], 0x1234);
        EXPECT_EQ(Entries16(table)[1], 0x7FFE);
        EXPECT_EQ(Entries16(table)[0x7FFF], 0);
        EXPECT_EQ(dataPARAMS.homeFile, file.refNum);
        DisposeLookupTable(&table);
    }
}

TEST_F(TablResourceTest, RefusesAnyOtherSize)
{
    // Short, odd, one entry over and twice the size: none is a table, and none
    // loads part of one.
    const SInt32 sizes[] = {0,
                            5,
                            kTablResourceBytes - 2,
                            kTablResourceBytes - 1,
                            kTablResourceBytes + 1,
                            kTablResourceBytes + 2,
                            2 * kTablResourceBytes};
    SInt16 id = 128;
    for (SInt32 size : sizes) {
        SCOPED_TRACE(size);
        const std::string name = "odd " + std::to_string(size);
        AddRaw(mac::FourCC("tabl"), id++, name, enginefiletest::Bytes(size_t(size), 0x11));
        Ptr table = nullptr;
        EXPECT_EXIT(LoadLookupTable16(&table, filetest::P(name)), ::testing::ExitedWithCode(1),
                    "resource error.*LoadLookupTable16\\(\\) - ");
    }
}

TEST_F(TablResourceTest, SearchesTheChainOnlyWhenAsked)
{
    enginefiletest::Bytes bytes(kTablResourceBytes);
    bytes[1] = 0x09;
    AddRaw(mac::FourCC("tabl"), 128, "below", bytes);
    OpenOther();
    Ptr table = nullptr;
    dataPARAMS.allFiles = 1;
    LoadLookupTable16(&table, "below"_p);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Entries16(table)[0], 9);
    EXPECT_EQ(dataPARAMS.allFiles, 0);  // the option applied to one call
    EXPECT_EQ(dataPARAMS.homeFile, file.refNum);
    DisposeLookupTable(&table);

    EXPECT_EXIT(LoadLookupTable16(&table, "below"_p), ::testing::ExitedWithCode(1), "LoadLookupTable16\\(\\)");
}

// ---------------------------------------------------------------------------
// Colour tables

TEST(ColorTables, NewAndLoad)
{
    const long live = mac::LiveBlockCount();
    mac::CTabHandle table = nullptr;
    NewCTable(&table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ((*table)->ctSize, 255);
    EXPECT_GE((*table)->ctSeed, mac::kMinSeed);

    LoadCTable(&table, 34);  // the old table is disposed of
    ASSERT_NE(table, nullptr);
    EXPECT_EQ((*table)->ctSize, 3);
    EXPECT_EQ(mac::LiveBlockCount(), live + 1);
    mac::DisposeCTable(table);
}

// A 'clut' shorter than its count gives no table, and says so once; a
// missing one gives none without a word.
TEST_F(TablResourceTest, ACutColorTableIsReportedOnceAndGivesNone)
{
    enginefiletest::Bytes cut(8 + 10 * 8, 0);
    cut[6] = 0;
    cut[7] = 255;  // 256 entries claimed, 10 held
    AddRaw(mac::FourCC("clut"), 131, "Shadows", cut);
    mac::CTabHandle table = nullptr;
    LoadCTable(&table, 131);
    EXPECT_EQ(table, nullptr);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(filetest::Text(mac::ReporterRecent(0)->message),
              "Error:  The color table 'clut' 131 is damaged and could not be loaded.");

    LoadCTable(&table, 1999);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(mac::ReporterCount(), 1);
}

TEST(ColorTables, CopyTakesTheSourceShape)
{
    mac::CTabHandle small = mac::GetCTable(36);  // 16 greys
    mac::CTabHandle large = mac::GetCTable(8);
    ASSERT_TRUE(small && large);
    (*small)->ctSeed = 4321;
    (*small)->ctFlags = SInt16(0x8000);
    (*small)->ctTable[3].value = 77;
    const mac::RGBColor entry20 = (*large)->ctTable[20].rgb;

    CopyCTable(small, large);
    EXPECT_EQ((*large)->ctSize, 15);
    EXPECT_EQ((*large)->ctSeed, 4321);
    EXPECT_EQ((*large)->ctFlags, SInt16(0x8000));
    EXPECT_EQ((*large)->ctTable[3].value, 77);
    EXPECT_EQ((*large)->ctTable[15].rgb.red, (*small)->ctTable[15].rgb.red);
    EXPECT_EQ((*large)->ctTable[20].rgb.red,
              entry20.red);  // beyond the copy: untouched

    // A smaller destination grows to take every entry of the source.
    mac::CTabHandle full = mac::GetCTable(8);
    mac::CTabHandle tiny = mac::GetCTable(33);
    CopyCTable(full, tiny);
    ASSERT_GE(mac::GetHandleSize(reinterpret_cast<Handle>(tiny)), mac::ColorTableBytes(256));
    EXPECT_EQ((*tiny)->ctSize, 255);
    EXPECT_EQ((*tiny)->ctTable[200].rgb.green, (*full)->ctTable[200].rgb.green);

    for (mac::CTabHandle t : {small, large, full, tiny}) mac::DisposeCTable(t);
}

TEST(ColorTablesDeathTest, NullTablesAreFatal)
{
    mac::CTabHandle table = mac::GetCTable(8);
    EXPECT_EXIT(CopyCTable(nullptr, table), ::testing::ExitedWithCode(1), "srceClut is nil.*CopyCTable\\(\\);");
    EXPECT_EXIT(CopyCTable(table, nullptr), ::testing::ExitedWithCode(1), "destClut is nil.*CopyCTable\\(\\);");
    mac::DisposeCTable(table);
}

// ---------------------------------------------------------------------------
// Recolouring

TEST(Recolouring, ScaleReadsTheProductAsSigned)
{
    struct Case {
        UInt16 component;
        SInt32 scale;
        UInt16 result;
    };
    for (const Case c : {
             Case{12345, 65536, 12345},   // 1: unchanged
             Case{40000, 40000, 24414},   // below 2^31
             Case{65535, 65535, 0xFFFF},  // -131071 / 65536 = -1
             Case{50000, 50000, 38147},   // -1794967296 / 65536 = -27389
             Case{1000, 0, 0},
             Case{1000, -65536, UInt16(-1000)},
         }) {
        EXPECT_EQ(ScaleFract(c.component, c.scale), c.result) << c.component << " x " << c.scale;
    }
}

TEST(Recolouring, HueTable3KeepsBothEndsAtEveryDepth)
{
    struct Case {
        UInt16 hue;
        SInt32 saturation;
        SInt32 valueScale;
        SInt8 percent;
    };
    for (SInt16 gameDepth : {16, 8}) {
        DepthGuard depth(gameDepth);
        for (const Case c : {Case{12000, 35000, 40000, 100}, Case{0, 65535, 200000, -128}, Case{65535, 0, 0, 127}}) {
            SCOPED_TRACE(testing::Message() << gameDepth << " bits, hue " << c.hue);
            Ptr table = nullptr;
            NewLookupTable(&table);
            std::memset(table, 0x55, size_t(mac::GetPtrSize(table)));
            MakeHueTable3(table, c.hue, c.saturation, c.valueScale, c.percent);
            if (gameDepth == 16) {
                EXPECT_EQ(Entries16(table)[0], 0);
                EXPECT_EQ(Entries16(table)[0x7FFF], 0x7FFF);
            } else {
                EXPECT_EQ(Entries8(table)[0], 0);
                EXPECT_EQ(Entries8(table)[255], 255);
            }
            DisposeLookupTable(&table);
        }
    }
}

TEST(Recolouring, HueTable3MovesTowardTheTarget)
{
    DepthGuard depth(16);
    Ptr table = nullptr;
    NewLookupTable(&table);
    const int samples[] = {1, 0x001F, 0x03E0, 0x7C00, 0x1234, 0x4210, 0x7FFE, 0x2A5F};

    // 0 per cent: each pixel's own colour through HSV and back.
    MakeHueTable3(table, 30000, 60000, 10000, 0);
    for (int p : samples) EXPECT_EQ(Entries16(table)[p], PixelOfHSV(HSVOfPixel(p))) << p;

    // 100 per cent: exactly the target hue and saturation, the value scaled.
    MakeHueTable3(table, 12000, 0x10000 | 35000, 40000,
                  100);  // only the low 16 bits of saturation count
    for (int p : samples) {
        mac::HSVColor target = HSVOfPixel(p);
        target.value = ScaleFract(target.value, 40000);
        target.hue = 12000;
        target.saturation = 35000;
        EXPECT_EQ(Entries16(table)[p], PixelOfHSV(target)) << p;
    }

    // 50 per cent: halfway, the hue straight along 0..65535 (not across the
    // ends of the wheel), each step truncated toward zero.
    MakeHueTable3(table, 65000, 0, 65536, 50);
    const int red = 0x7C00;  // hue 0, full saturation and value
    mac::HSVColor half = HSVOfPixel(red);
    half.hue = UInt16(half.hue + (50 * (65000 - SInt32(half.hue))) / 100);
    half.saturation = UInt16(half.saturation + (50 * (0 - SInt32(half.saturation))) / 100);
    EXPECT_EQ(Entries16(table)[red], PixelOfHSV(half));
    DisposeLookupTable(&table);
}

// Every entry of the 16-bit hue tables, against the colour of its own pixel
// taken through HSV one at a time. The cases run back to back on one table,
// the game's own calls among them, so that nothing one table computes may
// leak into the next.
TEST(Recolouring, HueTablesAt16BitsMatchTheirRuleInEveryEntry)
{
    DepthGuard depth(16);
    struct Case {
        bool three;  // MakeHueTable3, else MakeHueTable
        UInt16 hue;
        SInt32 saturation;
        SInt32 value;
        SInt8 percent;
    };
    const Case cases[] = {
        {true, 12000, 35000, 40000, 100}, {true, 20000, 45000, 50000, 100}, {true, 15000, 65535, 65535, 100},
        {true, 43690, 25000, 65535, 100}, {true, 12000, 35000, 40000, 100}, {true, 30000, 60000, 10000, 0},
        {true, 65000, 0, 65536, 50},      {true, 5000, 0x10000 | 20000, 90000, -30},
        {false, 20000, 30000, 50000, 0},  {false, 60000, 65536, 65535, 0},
    };
    Ptr table = nullptr;
    NewLookupTable(&table);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.three ? "MakeHueTable3 " : "MakeHueTable ") << c.hue << ", "
                                        << c.saturation << ", " << c.value << ", " << int(c.percent));
        if (c.three)
            MakeHueTable3(table, c.hue, c.saturation, c.value, c.percent);
        else
            MakeHueTable(table, c.hue, c.saturation, c.value);
        auto toward = [&](UInt16 from, UInt16 to) {
            return UInt16(SInt32(from) + (SInt32(c.percent) * (SInt32(to) - SInt32(from))) / 100);
        };
        for (int p = 1; p < 0x7FFF; ++p) {
            mac::HSVColor hsv = HSVOfPixel(p);
            if (c.three) {
                const UInt16 value = ScaleFract(hsv.value, c.value);
                hsv.hue = toward(hsv.hue, c.hue);
                hsv.saturation = toward(hsv.saturation, UInt16(c.saturation));
                hsv.value = toward(hsv.value, value);
            } else {
                hsv.hue = c.hue;
                hsv.saturation = ScaleFract(hsv.saturation, c.saturation);
                hsv.value = ScaleFract(hsv.value, c.value);
            }
            ASSERT_EQ(Entries16(table)[p], PixelOfHSV(hsv)) << "pixel " << p;
        }
        EXPECT_EQ(Entries16(table)[0], 0);
        EXPECT_EQ(Entries16(table)[0x7FFF], 0x7FFF);
    }
    DisposeLookupTable(&table);
}

TEST(Recolouring, HueTableAt16BitsScalesSaturationAndValue)
{
    DepthGuard depth(16);
    Ptr table = nullptr;
    NewLookupTable(&table);
    MakeHueTable(table, 20000, 0,
                 65536);  // no saturation left: greys of the same value
    for (int p = 1; p < 0x7FFF; p += 97) {
        const UInt16 e = Entries16(table)[p];
        const int r = e >> 10, g = (e >> 5) & 0x1F, b = e & 0x1F;
        ASSERT_TRUE(r == g && g == b) << p;
        ASSERT_EQ(r, std::max({p >> 10, (p >> 5) & 0x1F, p & 0x1F})) << p;
    }
    EXPECT_EQ(Entries16(table)[0x7FFF], 0x7FFF);

    DepthGuard noTables(32);
    UInt16 untouched[4] = {9, 9, 9, 9};
    MakeHueTable(untouched, 1, 2, 3);
    MakeHueTable3(untouched, 1, 2, 3, 100);
    EXPECT_EQ(untouched[0], 9);
    DisposeLookupTable(&table);
}

TEST(Recolouring, EightBitTables)
{
    DepthGuard depth(8);
    Ptr table = nullptr;
    NewLookupTable(&table);

    // No saturation: every colour becomes a grey of the standard table.
    MakeSatTable(table, 0);
    for (int i = 1; i < 255; ++i) ASSERT_TRUE(IsGreyIndex(Entries8(table)[i])) << i;
    EXPECT_EQ(Entries8(table)[255], 255);

    // A grey has no hue to change.
    MakeHueTable2(table, 40000);
    for (int i = 245; i < 255; ++i) EXPECT_EQ(Entries8(table)[i], i);

    // Brightening to the top makes white (index 0) of every entry but black.
    ResetLookupTable(table);
    BrightenTable(table, 65535);
    for (int i = 1; i < 255; ++i) ASSERT_EQ(Entries8(table)[i], 0) << i;
    EXPECT_EQ(Entries8(table)[255], 255);

    // Brightness 0 (and a NaN factor) makes black (index 255) and leaves both
    // ends as the table holds them.
    for (float factor : {0.0f, std::nanf("")}) {
        ResetLookupTable(table);
        Entries8(table)[0] = 7;
        Entries8(table)[255] = 8;
        SetTableBrightness(table, factor);
        for (int i = 1; i < 255; ++i) ASSERT_EQ(Entries8(table)[i], 255) << i;
        EXPECT_EQ(Entries8(table)[0], 7);
        EXPECT_EQ(Entries8(table)[255], 8);
    }

    // The table's own entries are what brightness works on: factor 1 keeps
    // whatever colour an entry already maps to.
    ResetLookupTable(table);
    Entries8(table)[10] = 200;
    SetTableBrightness(table, 1.0f);
    EXPECT_EQ(Entries8(table)[10], 200);
    DisposeLookupTable(&table);
}

}  // namespace
