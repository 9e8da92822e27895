#include "engine/gfx/PixelUtils.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/gfx/Sprites.h"

namespace {

// ---- Rotate masks and the rotate operations ----

TEST(RotateMasks, TableEntries)
{
    EXPECT_EQ(rlMask[27][31], 0x1Fu);
    EXPECT_EQ(rlMask[5][5], 0x4000000u);
    EXPECT_EQ(rlMask[17][21], 0x7C00u);
    EXPECT_EQ(rlMask[22][26], 0x03E0u);
    EXPECT_EQ(rlMask[16][31], 0x0000FFFFu);
    EXPECT_EQ(rlMask[0][15], 0xFFFF0000u);
    EXPECT_EQ(rlMask[0][0], 0x80000000u);
    EXPECT_EQ(rlMask[31][31], 0x00000001u);
    // Wrapped runs: bits mb to 31 and 0 to me.
    EXPECT_EQ(rlMask[30][1], 0xC0000003u);
    EXPECT_EQ(rlMask[28][3], 0xF000000Fu);
    EXPECT_EQ(rlMask[31][0], 0x80000001u);
    EXPECT_EQ(rlMask[16][15], 0xFFFFFFFFu);
    EXPECT_EQ(rlMask[0][31], 0xFFFFFFFFu);
    // Every entry is one run of (me - mb) mod 32 + 1 bits starting at bit mb.
    for (UInt32 mb = 0; mb < 32; ++mb) {
        for (UInt32 me = 0; me < 32; ++me) {
            const UInt32 m = rlMask[mb][me];
            ASSERT_EQ(std::popcount(m), int((me - mb) & 31) + 1) << mb << "," << me;
            ASSERT_NE(m & (0x80000000u >> mb), 0u);
            ASSERT_NE(m & (0x80000000u >> me), 0u);
            // A single run, counted round the word: one 0-to-1 edge.
            ASSERT_LE(std::popcount(m & ~std::rotr(m, 1)), 1) << mb << "," << me;
        }
    }
}

TEST(RotateOperations, RotateAndMask)
{
    EXPECT_EQ(__rlwinm(0x00007C00, 22, 27, 31), 0x1Fu);  // the red channel
    EXPECT_EQ(__rlwinm(0x000003E0, 27, 27, 31), 0x1Fu);  // green
    EXPECT_EQ(__rlwinm(0x80000001, 1, 0, 31), 0x00000003u);
    EXPECT_EQ(__rlwinm(0x12345678, 0, 0, 31), 0x12345678u);
    EXPECT_EQ(__rlwinm(0x12345678, 32 + 4, 0, 31), 0x23456781u);  // the shift counts modulo 32
}

TEST(RotateOperations, RotateAndInsert)
{
    EXPECT_EQ(__rlwimi(0, 0x1F, 10, 17, 21), 0x7C00u);      // red in
    EXPECT_EQ(__rlwimi(0x7FFF, 0, 10, 17, 21), 0x03FFu);    // red cleared, green and blue kept
    EXPECT_EQ(__rlwimi(0, 0x1F, 42, 17, 21), 0x7C00u);      // shift 42 = 10
    EXPECT_EQ(__rlwimi(0x7FFF, 0, 42, 17, 21), 0x03FFu);
    EXPECT_EQ(__rlwimi(0, 0x1F, 5, 22, 26), 0x03E0u);       // green in
    EXPECT_EQ(__rlwimi(0, 0xFFFFFFFF, 0, 30, 1), 0xC0000003u);
    EXPECT_EQ(__rlwimi(0xAAAAAAAA, 0x12345678, 8, 16, 15), 0x34567812u);  // all bits: the rotated b
}

TEST(RotateOperations, SpreadAndGatherAPixel)
{
    // Green moves to bits 21-25 and back; red and blue stay.
    EXPECT_EQ(SpreadPixel16(0x7FFF), 0x03E07C1Fu);
    EXPECT_EQ(SpreadPixel16(0x03E0), 0x03E00000u);
    for (UInt32 p : {0x0000u, 0x7FFFu, 0x1234u, 0x4321u, 0x03E0u, 0x7C1Fu}) EXPECT_EQ(GatherPixel16(SpreadPixel16(p)), p);
}

// ---- Pixmaps over vectors ----

template <class P>
struct TestPixMap {
    std::vector<P> pixels;
    mac::PixMap pm{};
    mac::PixMap* master = &pm;

    // width x height pixels, rows padded by `pad` pixels, bounds at (left, top).
    TestPixMap(int width, int height, P fill, SInt16 left = 0, SInt16 top = 0, int pad = 3)
        : pixels(std::size_t((width + pad) * height), fill)
    {
        pm.baseAddr = reinterpret_cast<Ptr>(pixels.data());
        pm.rowBytes = SInt16(((width + pad) * int(sizeof(P))) | 0x8000);
        pm.bounds = Rect{top, left, SInt16(top + height), SInt16(left + width)};
        pm.pixelSize = SInt16(sizeof(P) * 8);
    }
    mac::PixMap** handle() { return &master; }
    int row() const { return (pm.rowBytes & 0x7FFF) / int(sizeof(P)); }
    // Memory-relative pixel (x, y).
    P& at(int x, int y) { return pixels[std::size_t(y * row() + x)]; }
};

// ---- DrawPixelRGB_16 ----

TEST(DrawPixelRGB16, WritesAndBlends)
{
    TestPixMap<UInt16> pm(4, 4, 0);
    RGBAColor color;
    color.red = 31;
    color.green = 0;
    color.blue = 0;
    color.alpha = 32;
    DrawPixelRGB_16(pm.handle(), 1, 2, &color);
    EXPECT_EQ(pm.at(1, 2), 0x7C00);
    EXPECT_EQ(pm.at(0, 2), 0);
    color.alpha = 16;
    DrawPixelRGB_16(pm.handle(), 2, 2, &color);
    EXPECT_EQ(pm.at(2, 2), 0x3C00);  // half of 31 over black, rounded down
    color.alpha = 0;
    pm.at(3, 3) = 0x1234;
    DrawPixelRGB_16(pm.handle(), 3, 3, &color);
    EXPECT_EQ(pm.at(3, 3), 0x1234);
    // Towards a darker colour: each channel d + (c - d) x alpha / 32, rounded down.
    pm.at(0, 0) = (31 << 10) | (20 << 5) | 10;
    color.red = 0;
    color.green = 4;
    color.blue = 10;
    color.alpha = 16;
    DrawPixelRGB_16(pm.handle(), 0, 0, &color);
    EXPECT_EQ(pm.at(0, 0), (15 << 10) | (12 << 5) | 10);
}

// ---- ReplaceColor ----

TEST(ReplaceColor, InARectAndInTheWholePixMap)
{
    TestPixMap<UInt8> pm(5, 4, 3, 10, 20);
    pm.at(0, 0) = 7;
    pm.at(4, 3) = 7;
    Rect r{1, 1, 3, 4};  // memory-relative
    ReplaceColor(pm.handle(), &r, 3, 9);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = y >= 1 && y < 3 && x >= 1 && x < 4;
            EXPECT_EQ(pm.at(x, y), (x + y == 0 || (x == 4 && y == 3)) ? 7 : inside ? 9 : 3) << x << "," << y;
        }
    // A null rect is the whole pixmap, whatever its bounds; the row padding
    // is left alone.
    ReplaceColor(pm.handle(), nullptr, 7, 1);
    EXPECT_EQ(pm.at(0, 0), 1);
    EXPECT_EQ(pm.at(4, 3), 1);
    EXPECT_EQ(pm.at(5, 3), 3);

    TestPixMap<UInt16> wide(3, 2, 0x7FFF, -5, -5);
    wide.at(1, 1) = 0x1234;
    ReplaceColor_16(wide.handle(), nullptr, 0x7FFF, 0x0001);
    EXPECT_EQ(wide.at(0, 0), 0x0001);
    EXPECT_EQ(wide.at(1, 1), 0x1234);
    EXPECT_EQ(wide.at(3, 0), 0x7FFF);  // padding
    Rect empty{1, 0, 1, 3};
    ReplaceColor_16(wide.handle(), &empty, 0x0001, 0x0002);
    EXPECT_EQ(wide.at(0, 1), 0x0001);
}

// ---- RectHasColor and RectContainsColors ----

TEST(RectHasColor, NoneSomeAll)
{
    TestPixMap<UInt8> p8(6, 6, 0);
    TestPixMap<UInt16> p16(6, 6, 0);
    TestPixMap<UInt32> p32(6, 6, 0);
    Rect r{1, 1, 5, 5};
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) p8.at(x, y) = 5, p16.at(x, y) = 5, p32.at(x, y) = 5;
    Rect empty{2, 2, 2, 2};
    for (mac::PixMap** pm : {p8.handle(), p16.handle(), p32.handle()}) {
        EXPECT_EQ(RectHasColor(pm, &r, 5), 2);
        EXPECT_EQ(RectHasColor(pm, &r, 6), 0);
        EXPECT_EQ(RectHasColor(pm, &empty, 6), 2);
    }
    p8.at(2, 2) = 1;
    p16.at(2, 2) = 1;
    p32.at(2, 2) = 1;
    for (mac::PixMap** pm : {p8.handle(), p16.handle(), p32.handle()}) EXPECT_EQ(RectHasColor(pm, &r, 5), 1);
    // The whole pixel against the whole colour argument.
    p8.at(1, 1) = 0xFF;
    p16.at(1, 1) = 0xFFFF;
    p32.at(1, 1) = 0xFFFFFFFF;
    EXPECT_EQ(RectHasColor(p8.handle(), &r, -1), 0);
    EXPECT_EQ(RectHasColor(p8.handle(), &r, 0xFF), 1);
    EXPECT_EQ(RectHasColor(p16.handle(), &r, -1), 0);
    EXPECT_EQ(RectHasColor(p16.handle(), &r, 0xFFFF), 1);
    EXPECT_EQ(RectHasColor(p32.handle(), &r, -1), 1);
    EXPECT_EQ(RectHasColor(p32.handle(), &r, 0x00FFFFFF), 0);
    // A null rect is the whole pixmap, whatever its bounds.
    TestPixMap<UInt16> offset(3, 2, 9, 40, 30);
    EXPECT_EQ(RectHasColor(offset.handle(), nullptr, 9), 2);
    offset.at(2, 1) = 1;
    EXPECT_EQ(RectHasColor(offset.handle(), nullptr, 9), 1);
}

TEST(RectContainsColors, RangeTableAndKeyFlag)
{
    TestPixMap<UInt16> pm(4, 4, 0x0100);
    Rect r{0, 0, 4, 4};
    UInt8 noKey = 9;
    EXPECT_TRUE(RectContainsColors(pm.handle(), &r, 0x0100, 0x0100, &noKey, nullptr));
    EXPECT_EQ(noKey, 1);
    EXPECT_FALSE(RectContainsColors(pm.handle(), &r, 0x0101, 0xFFFF, &noKey, nullptr));
    pm.at(3, 3) = 0x7FFF;
    EXPECT_TRUE(RectContainsColors(pm.handle(), &r, 0x0101, 0xFFFF, &noKey, nullptr));
    EXPECT_EQ(noKey, 0);
    // With a shadow table only entries with bit 15 set count; a pixel with
    // bit 15 set reads the entry of its 15-bit colour.
    std::vector<UInt16> table(32768, 0x7FFF);
    table[0x0042] = 0x8010;
    EXPECT_FALSE(RectContainsColors(pm.handle(), &r, 0, 0xFFFFFFFF, nullptr, table.data()));
    pm.at(1, 2) = 0x8042;
    EXPECT_TRUE(RectContainsColors16(pm.handle(), &r, 0, 0, nullptr, table.data()));
    // An empty rect: nothing counts and no key is seen.
    Rect empty{1, 1, 1, 3};
    noKey = 0;
    EXPECT_FALSE(RectContainsColors(pm.handle(), &empty, 0, 0xFFFFFFFF, &noKey, nullptr));
    EXPECT_EQ(noKey, 1);
    // 8 and 32 bits: their own key colours; no table.
    TestPixMap<UInt8> p8(2, 2, 4);
    TestPixMap<UInt32> p32(2, 2, 0x00FFFFFF);
    Rect small{0, 0, 2, 2};
    EXPECT_TRUE(RectContainsColors(p8.handle(), &small, 3, 5, &noKey, table.data()));
    EXPECT_EQ(noKey, 1);
    p8.at(1, 1) = 0;
    RectContainsColors(p8.handle(), &small, 3, 5, &noKey, nullptr);
    EXPECT_EQ(noKey, 0);
    EXPECT_TRUE(RectContainsColors(p32.handle(), &small, 0x00FFFFFF, 0xFFFFFFFF, &noKey, nullptr));
    EXPECT_EQ(noKey, 0);
}

TEST(RectTestsDeathTest, NilPixMapIsFatal)
{
    Rect r{0, 0, 1, 1};
    EXPECT_EXIT(RectHasColor16(nullptr, &r, 0), ::testing::ExitedWithCode(1),
                "Error:  Tried to pass a nil pixmap to RectHasColorName2");
    EXPECT_EXIT(RectContainsColors8(nullptr, &r, 0, 0, nullptr, nullptr), ::testing::ExitedWithCode(1),
                "Error:  Tried to pass a nil pixmap to RectContainsColorsName1");
    EXPECT_EXIT(RectHasColor(nullptr, &r, 0), ::testing::ExitedWithCode(1),
                "Tried to pass a nil pixmap to RectHasColorName4");
}

// ---- DrawLine and CopyLine ----

// The set pixels of an 8-bit pixmap, row by row, as "x-x" runs.
std::vector<std::string> Runs(TestPixMap<UInt8>& pm, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            if (!pm.at(x, y) || (x > 0 && pm.at(x - 1, y))) continue;
            int end = x;
            while (end + 1 < width && pm.at(end + 1, y)) ++end;
            if (!line.empty()) line += " ";
            line += std::to_string(x) + "-" + std::to_string(end);
        }
        rows.push_back(line);
    }
    return rows;
}

TEST(DrawLine, ThinAndThickLinesInBothDirections)
{
    struct Case {
        SInt16 x1, y1, x2, y2;
        SInt8 thickness;
        std::vector<std::string> rows;  // rows 0 to 11
    };
    const std::vector<std::string> slanted = {"",     "",      "",      "2-2",   "3-5",   "6-7",
                                              "8-10", "11-13", "14-15", "16-18", "19-20", ""};
    const Case cases[] = {
        {2, 3, 20, 10, 1, slanted},
        {20, 10, 2, 3, 1, slanted},
        {2, 3, 10, 3, 2, {"", "", "", "2-11", "2-11", "", "", "", "", "", "", ""}},
        {10, 3, 2, 3, 2, {"", "", "", "2-11", "2-11", "", "", "", "", "", "", ""}},
        {4, 4, 7, 7, 3, {"", "", "", "", "4-6", "4-7", "4-8", "5-9", "6-9", "7-9", "", ""}},
        {5, 5, 5, 5, 3, std::vector<std::string>(12)},
        {2, 3, 20, 10, 0, std::vector<std::string>(12)},
        {2, 3, 20, 10, -1, std::vector<std::string>(12)},
    };
    for (const Case& c : cases) {
        TestPixMap<UInt8> pm(24, 12, 0);
        DrawLine(pm.handle(), nullptr, c.x1, c.y1, c.x2, c.y2, nullptr, 0x107, c.thickness);
        EXPECT_EQ(Runs(pm, 24, 12), c.rows) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " thickness "
                                            << int(c.thickness);
        for (UInt8 v : pm.pixels) ASSERT_TRUE(v == 0 || v == 7);  // the colour's low byte
    }
    // A thin line sets max(|dx|, |dy|) + 1 pixels, end points included.
    TestPixMap<UInt8> pm(40, 40, 0);
    DrawLine(pm.handle(), nullptr, 30, 2, 3, 35, nullptr, 1, 1);
    int count = 0;
    for (UInt8 v : pm.pixels) count += v;
    EXPECT_EQ(count, 34);
    EXPECT_EQ(pm.at(30, 2), 1);
    EXPECT_EQ(pm.at(3, 35), 1);
}

TEST(DrawLine, ClipMaskAndBounds)
{
    // The destination's bounds start at (100, 50): coordinates are its own.
    TestPixMap<UInt8> pm(24, 12, 0, 100, 50);
    Rect clip{50, 111, 62, 124};  // cuts away x below 111
    DrawLine(pm.handle(), nullptr, 102, 53, 120, 60, &clip, 7, 1);
    EXPECT_EQ(Runs(pm, 24, 12),
              (std::vector<std::string>{"", "", "", "", "", "", "", "11-13", "14-15", "16-18", "19-20", ""}));
    // Mask pixels that are not 0 protect the destination.
    TestPixMap<UInt8> dst(24, 12, 0, 100, 50);
    TestPixMap<UInt8> mask(24, 12, 0, 100, 50);
    for (int x = 0; x < 24; ++x) mask.at(x, 4) = 1;
    DrawLine(dst.handle(), mask.handle(), 102, 53, 120, 60, nullptr, 7, 1);
    EXPECT_EQ(Runs(dst, 24, 12),
              (std::vector<std::string>{"", "", "", "2-2", "", "6-7", "8-10", "11-13", "14-15", "16-18", "19-20", ""}));
    // A clip rect reaching outside the pixmap writes nothing outside it: the
    // padding of every row stays untouched.
    TestPixMap<UInt8> small(8, 4, 0);
    Rect wide{-10, -10, 40, 40};
    DrawLine(small.handle(), nullptr, -5, 1, 30, 2, &wide, 7, 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 8; x < small.row(); ++x) EXPECT_EQ(small.at(x, y), 0) << x << "," << y;
    EXPECT_EQ(small.at(0, 1), 7);
    EXPECT_EQ(small.at(7, 3), 7);
}

TEST(CopyLine, CopiesTheSourceUnderTheLine)
{
    TestPixMap<UInt8> src(24, 12, 0, 100, 50);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) src.at(x, y) = UInt8(1 + x + 24 * y);
    TestPixMap<UInt8> drawn(24, 12, 0, 100, 50);
    TestPixMap<UInt8> copied(24, 12, 0, 100, 50);
    DrawLine(drawn.handle(), nullptr, 104, 54, 107, 57, nullptr, 1, 3);
    CopyLine(src.handle(), copied.handle(), nullptr, 104, 54, 107, 57, nullptr, 3);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) EXPECT_EQ(copied.at(x, y), drawn.at(x, y) ? src.at(x, y) : 0) << x << "," << y;
}

}  // namespace
