#include "platform/ColorTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/FileTestSupport.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

namespace {

using Bytes = std::vector<UInt8>;

struct Table {
    mac::CTabHandle h;
    explicit Table(mac::CTabHandle table) : h(table) {}
    ~Table() { mac::DisposeCTable(h); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    const mac::ColorTable* operator->() const { return *h; }
};

void ExpectColor(const mac::RGBColor& c, UInt16 r, UInt16 g, UInt16 b, int index = -1)
{
    EXPECT_EQ(c.red, r) << index;
    EXPECT_EQ(c.green, g) << index;
    EXPECT_EQ(c.blue, b) << index;
}

TEST(ColorTables, TheStandardEightBitTable)
{
    Table t(mac::GetCTable(8));
    ASSERT_NE(t.h, nullptr);
    EXPECT_EQ(t->ctSeed, 8);
    EXPECT_EQ(t->ctSize, 255);
    EXPECT_EQ(mac::GetHandleSize(reinterpret_cast<Handle>(t.h)), mac::ColorTableBytes(256));
    ExpectColor(t->ctTable[0].rgb, 0xFFFF, 0xFFFF, 0xFFFF);
    ExpectColor(t->ctTable[255].rgb, 0, 0, 0);
    // The cube: index r x 36 + g x 6 + b, each step 0x3333 down from white.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                int i = r * 36 + g * 6 + b;
                if (i == 215) continue;  // black sits at 255
                ExpectColor(t->ctTable[i].rgb, UInt16((5 - r) * 0x3333), UInt16((5 - g) * 0x3333),
                            UInt16((5 - b) * 0x3333), i);
                EXPECT_EQ(t->ctTable[i].value, i);
            }
    // The ramps leave out the cube's levels.
    const UInt16 ramp[10] = {0xEEEE, 0xDDDD, 0xBBBB, 0xAAAA, 0x8888, 0x7777, 0x5555, 0x4444, 0x2222, 0x1111};
    for (int k = 0; k < 10; ++k) {
        ExpectColor(t->ctTable[215 + k].rgb, ramp[k], 0, 0, 215 + k);
        ExpectColor(t->ctTable[225 + k].rgb, 0, ramp[k], 0, 225 + k);
        ExpectColor(t->ctTable[235 + k].rgb, 0, 0, ramp[k], 235 + k);
        ExpectColor(t->ctTable[245 + k].rgb, ramp[k], ramp[k], ramp[k], 245 + k);
    }
    Table same(mac::GetCTable(72));
    EXPECT_EQ(std::memcmp((*same.h)->ctTable, t->ctTable, 256 * sizeof(mac::ColorSpec)), 0);
}

TEST(ColorTables, TheOtherStandardTables)
{
    struct Case {
        SInt16 id;
        int entries;
        bool grey;
    };
    for (Case c : {Case{1, 2, true}, Case{2, 4, false}, Case{4, 16, false}, Case{33, 2, true}, Case{34, 4, true},
                   Case{36, 16, true}, Case{40, 256, true}}) {
        Table t(mac::GetCTable(c.id));
        ASSERT_NE(t.h, nullptr) << c.id;
        EXPECT_EQ(t->ctSize, c.entries - 1) << c.id;
        ExpectColor(t->ctTable[0].rgb, 0xFFFF, 0xFFFF, 0xFFFF, c.id);
        ExpectColor(t->ctTable[c.entries - 1].rgb, 0, 0, 0, c.id);
        if (!c.grey) continue;
        for (int i = 0; i < c.entries; ++i) {
            UInt16 level = UInt16(0xFFFF - i * 0xFFFF / (c.entries - 1));
            ExpectColor(t->ctTable[i].rgb, level, level, level, i);
        }
    }
    EXPECT_EQ(mac::GetCTable(3), nullptr);  // no standard table, no resource
}

TEST(ColorTables, SeedsAreFreshAndAboveEveryID)
{
    SInt32 a = mac::GetCTSeed(), b = mac::GetCTSeed();
    EXPECT_GE(a, mac::kMinSeed);
    EXPECT_GT(b, a);
    Table t(mac::GetCTable(8));
    mac::CTabChanged(t.h);
    EXPECT_GT(t->ctSeed, b);
}

// 'clut' resource bytes: seed, flags, entries less one, then the entries.
Bytes Clut(SInt32 seed, SInt16 flags, SInt16 last, const std::vector<mac::RGBColor>& colors)
{
    Bytes b(8 + 8 * colors.size());
    mac::WriteBE32(&b[0], UInt32(seed));
    mac::WriteBE16(&b[4], UInt16(flags));
    mac::WriteBE16(&b[6], UInt16(last));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        mac::WriteBE16(&b[8 + 8 * i], UInt16(i));
        mac::WriteBE16(&b[10 + 8 * i], colors[i].red);
        mac::WriteBE16(&b[12 + 8 * i], colors[i].green);
        mac::WriteBE16(&b[14 + 8 * i], colors[i].blue);
    }
    return b;
}

const std::vector<mac::RGBColor> kThree = {{0x1111, 0x2222, 0x3333}, {0xAAAA, 0xBBBB, 0xCCCC}, {0, 0x8000, 0xFFFF}};

TEST(ColorTables, ClutBytesAreCheckedBeforeUse)
{
    Bytes good = Clut(129, SInt16(0x8000), 2, kThree);
    good.push_back(0xEE);  // trailing bytes are ignored
    Table t(mac::ColorTableFromClut(good.data(), mac::Size(good.size())));
    ASSERT_NE(t.h, nullptr);
    EXPECT_EQ(t->ctSeed, 129);
    EXPECT_EQ(t->ctFlags, SInt16(0x8000));
    EXPECT_EQ(t->ctSize, 2);
    for (int i = 0; i < 3; ++i) ExpectColor(t->ctTable[i].rgb, kThree[i].red, kThree[i].green, kThree[i].blue, i);

    std::vector<mac::RGBColor> many(257, mac::RGBColor{1, 2, 3});
    struct Damaged {
        const char* what;
        Bytes bytes;
    };
    Bytes cut = Clut(129, 0, 2, kThree);
    cut.pop_back();
    const Damaged damaged[] = {
        {"no bytes", {}},
        {"a short header", Bytes(good.begin(), good.begin() + 7)},
        {"an entry cut short", cut},
        {"more entries counted than given", Clut(129, 0, 3, kThree)},
        {"no entries", Clut(129, 0, -1, {})},
        {"a negative count", Clut(129, 0, -7, kThree)},
        {"more than 256 entries", Clut(129, 0, 256, many)},
    };
    for (const Damaged& d : damaged)
        EXPECT_EQ(mac::ColorTableFromClut(d.bytes.data(), mac::Size(d.bytes.size())), nullptr) << d.what;
}

class ClutResources : public filetest::ScratchResFile {
protected:
    void Add(SInt16 id, const Bytes& bytes) { ScratchResFile::Add(mac::FourCC("clut"), id, bytes); }
};

TEST_F(ClutResources, TablesComeFromTheResourceChain)
{
    Add(200, Clut(200, 0, 2, kThree));
    Bytes damaged = Clut(201, 0, 5, kThree);
    Add(201, damaged);
    Add(8, Clut(8, 0, 2, kThree));  // the standard IDs are not looked up
    // Read back from the file, also while resources are not loaded on getting.
    mac::CloseResFile(ref);
    FSSpec spec = Spec();
    ref = mac::FSpOpenResFile(&spec, mac::fsRdPerm);
    ASSERT_GT(ref, 0);
    mac::SetResLoad(mac::kFalse);
    Table t(mac::GetCTable(200));
    mac::SetResLoad(mac::kTrue);
    ASSERT_NE(t.h, nullptr);
    EXPECT_EQ(t->ctSize, 2);
    EXPECT_EQ(t->ctSeed, 200);
    ExpectColor(t->ctTable[2].rgb, 0, 0x8000, 0xFFFF);
    // The table is the caller's: changing it leaves the resource alone.
    (*t.h)->ctTable[0].rgb.red = 0;
    Table again(mac::GetCTable(200));
    EXPECT_EQ(again->ctTable[0].rgb.red, 0x1111);

    EXPECT_EQ(mac::GetCTable(201), nullptr);
    EXPECT_EQ(mac::GetCTable(202), nullptr);
    Table standard(mac::GetCTable(8));
    EXPECT_EQ(standard->ctSize, 255);
}

// Colour matching runs on the current device: the standard table on the main
// device, a world's own table on the world's device, pixel values on deep ones.
TEST(ColorTables, MatchingFollowsTheCurrentDevice)
{
    mac::CGrafPtr oldPort;
    mac::GDHandle oldDevice;
    mac::GetGWorld(&oldPort, &oldDevice);
    mac::SetGWorld(mac::GetScreenPort(), mac::GetMainDevice());

    struct Case {
        mac::RGBColor color;
        SInt32 index;
    };
    for (Case c : {Case{{0xFFFF, 0xFFFF, 0xFFFF}, 0}, Case{{0, 0, 0}, 255}, Case{{0xFE00, 0x0100, 0x0100}, 35},
                   Case{{0x3000, 0x3000, 0x3000}, 172}, Case{{0, 0, 0x7000}, 240}}) {
        EXPECT_EQ(mac::Color2Index(&c.color), c.index);
    }
    mac::RGBColor out;
    mac::Index2Color(35, &out);
    ExpectColor(out, 0xFFFF, 0, 0);
    mac::Index2Color(300, &out);
    ExpectColor(out, 0, 0, 0);

    Table grey(mac::GetCTable(34));
    mac::GWorldPtr world8, world16;
    Rect r{0, 0, 1, 1};
    ASSERT_EQ(mac::NewGWorld(&world8, 8, &r, grey.h, nullptr, 0), mac::noErr);
    ASSERT_EQ(mac::NewGWorld(&world16, 16, &r, nullptr, nullptr, 0), mac::noErr);
    mac::SetGWorld(world8, nullptr);
    mac::RGBColor darkish{0x4000, 0x5000, 0x6000};
    EXPECT_EQ(mac::Color2Index(&darkish), 2);  // 0x5555 is the nearest of four greys
    mac::Index2Color(1, &out);
    ExpectColor(out, 0xAAAA, 0xAAAA, 0xAAAA);
    mac::Index2Color(4, &out);  // beyond the table
    ExpectColor(out, 0, 0, 0);

    mac::SetGWorld(world16, nullptr);
    mac::RGBColor red{0xFFFF, 0, 0};
    EXPECT_EQ(mac::Color2Index(&red), 0x7C00);
    mac::Index2Color(0x03E0, &out);
    ExpectColor(out, 0, 0xFFFF, 0);

    mac::SetGWorld(oldPort, oldDevice);
    mac::DisposeGWorld(world8);
    mac::DisposeGWorld(world16);
}

TEST(ColorTables, PalettesAndTablesConvertBothWays)
{
    Table grey(mac::GetCTable(34));
    mac::PaletteHandle p = mac::NewPalette(6, grey.h, mac::pmExplicit, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(mac::GetPaletteEntryCount(p), 6);
    mac::RGBColor c;
    mac::GetEntryColor(p, 1, &c);
    ExpectColor(c, 0xAAAA, 0xAAAA, 0xAAAA);
    mac::GetEntryColor(p, 5, &c);  // past the table: black
    ExpectColor(c, 0, 0, 0);
    EXPECT_EQ((*p)->pmInfo[2].ciUsage, mac::pmExplicit);
    EXPECT_EQ((*p)->pmInfo[2].ciTolerance, 3);

    mac::RGBColor teal{0, 0x8080, 0x8080};
    mac::SetEntryColor(p, 4, &teal);
    mac::SetEntryColor(p, 6, &teal);  // out of range: ignored
    mac::CTabHandle t = mac::GetCTable(8);
    SInt32 seed = (*t)->ctSeed;
    mac::Palette2CTab(p, t);
    EXPECT_EQ((*t)->ctSize, 5);
    EXPECT_NE((*t)->ctSeed, seed);
    ExpectColor((*t)->ctTable[4].rgb, 0, 0x8080, 0x8080);
    EXPECT_EQ((*t)->ctTable[4].value, 4);

    Table standard(mac::GetCTable(8));
    mac::CTab2Palette(standard.h, p, mac::pmTolerant, 0);
    EXPECT_EQ(mac::GetPaletteEntryCount(p), 256);
    mac::GetEntryColor(p, 255, &c);
    ExpectColor(c, 0, 0, 0);
    EXPECT_EQ((*p)->pmInfo[200].ciUsage, mac::pmTolerant);

    mac::OpaqueGrafPtr port{};
    mac::OpaqueWindowPtr window{&port};
    mac::SetPalette(&port, p, mac::kFalse);
    EXPECT_EQ(mac::GetPalette(&port), p);
    mac::NSetPalette(&window, nullptr, 0);
    EXPECT_EQ(mac::GetPalette(&port), nullptr);

    EXPECT_EQ(mac::NewPalette(-1, nullptr, 0, 0), nullptr);
    mac::DisposePalette(p);
    mac::DisposeCTable(t);
}

TEST(ColorTables, ColourModels)
{
    struct Case {
        mac::RGBColor rgb;
        mac::HSVColor hsv;
        mac::HSLColor hsl;
    };
    const Case cases[] = {
        {{0xFFFF, 0, 0}, {0, 65535, 65535}, {0, 65535, 32768}},
        {{0, 0xFFFF, 0}, {21845, 65535, 65535}, {21845, 65535, 32768}},
        {{0, 0, 0x8000}, {43690, 65535, 32768}, {43690, 65535, 16384}},
        {{0xFFFF, 0xFFFF, 0}, {10923, 65535, 65535}, {10923, 65535, 32768}},
        {{0x8000, 0x8000, 0x8000}, {0, 0, 32768}, {0, 0, 32768}},
        {{0xFFFF, 0x8000, 0x8000}, {0, 32767, 65535}, {0, 65535, 49152}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        mac::HSVColor hsv;
        mac::HSLColor hsl;
        mac::RGB2HSV(&c.rgb, &hsv);
        mac::RGB2HSL(&c.rgb, &hsl);
        EXPECT_EQ(hsv.hue, c.hsv.hue);
        EXPECT_EQ(hsv.saturation, c.hsv.saturation);
        EXPECT_EQ(hsv.value, c.hsv.value);
        EXPECT_EQ(hsl.hue, c.hsl.hue);
        EXPECT_EQ(hsl.saturation, c.hsl.saturation);
        EXPECT_EQ(hsl.lightness, c.hsl.lightness);
    }
    // There and back again: a hue rounded to 1/65535 of the circle moves a
    // component by up to three steps.
    for (UInt32 r = 0; r <= 0xFFFF; r += 0x2F13)
        for (UInt32 g = 0; g <= 0xFFFF; g += 0x3301)
            for (UInt32 b = 0; b <= 0xFFFF; b += 0x1F7F) {
                mac::RGBColor in{UInt16(r), UInt16(g), UInt16(b)}, viaHsv, viaHsl;
                mac::HSVColor hsv;
                mac::HSLColor hsl;
                mac::RGB2HSV(&in, &hsv);
                mac::HSV2RGB(&hsv, &viaHsv);
                mac::RGB2HSL(&in, &hsl);
                mac::HSL2RGB(&hsl, &viaHsl);
                for (const mac::RGBColor* out : {&viaHsv, &viaHsl}) {
                    EXPECT_NEAR(out->red, in.red, 3);
                    EXPECT_NEAR(out->green, in.green, 3);
                    EXPECT_NEAR(out->blue, in.blue, 3);
                }
            }
}

}  // namespace
