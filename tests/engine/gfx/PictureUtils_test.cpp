#include "engine/gfx/PictureUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "engine/blit/TileBlit.h"
#include "platform/ColorTables.h"
#include "tests/engine/ResourceFileFixture.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "platform/Fonts.h"

namespace {

// A pixmap over a vector of bytes: width x height pixels of `depth` bits (1, 8
// or 16), bounds at (left, top).
struct VecPixMap {
    std::vector<UInt8> bytes;
    mac::PixMap pm{};
    mac::PixMap* master = &pm;
    int rowBytes;

    VecPixMap(int width, int height, SInt16 depth, SInt16 left = 0, SInt16 top = 0)
        : rowBytes(((width * depth + 31) / 32) * 4 + 4)
    {
        bytes.assign(std::size_t(rowBytes * height), 0);
        pm.baseAddr = reinterpret_cast<Ptr>(bytes.data());
        pm.rowBytes = SInt16(rowBytes | 0x8000);
        pm.bounds = Rect{top, left, SInt16(top + height), SInt16(left + width)};
        pm.pixelSize = depth;
    }
    mac::PixMapHandle handle() { return &master; }
    UInt8& At8(int x, int y) { return bytes[std::size_t((y - pm.bounds.top) * rowBytes + (x - pm.bounds.left))]; }
    UInt16& At16(int x, int y)
    {
        return reinterpret_cast<UInt16*>(&bytes[std::size_t((y - pm.bounds.top) * rowBytes)])[x - pm.bounds.left];
    }
    bool Bit(int x, int y)
    {
        const int i = x - pm.bounds.left;
        return (bytes[std::size_t((y - pm.bounds.top) * rowBytes + i / 8)] >> (7 - i % 8)) & 1;
    }
};

// ---------------------------------------------------------------------------
// Rectangles and points

TEST(PictureUtilsRects, ContainRectMovesAndKeepsSize)
{
    struct Case {
        SInt16 lo, hi;
        SInt16 wantLo, wantHi;
        bool moved;
    };
    const Case cases[] = {
        {10, 30, 20, 40, true},      // left of bounds: pushed right
        {0, 200, -100, 100, true},   // wider than bounds: the right edge wins
        {90, 120, 70, 100, true},    // past the right edge: pulled back
        {30, 60, 30, 60, false},     // inside: unchanged
        {20, 100, 20, 100, false},   // exactly the bounds
    };
    const Rect bounds{20, 20, 100, 100};
    for (const Case& c : cases) {
        Rect h{0, c.lo, 5, c.hi};
        EXPECT_EQ(ContainRectH(&h, &bounds), c.moved) << c.lo << ".." << c.hi;
        EXPECT_EQ(h.left, c.wantLo);
        EXPECT_EQ(h.right, c.wantHi);
        EXPECT_EQ(h.top, 0);  // the other axis is left alone
        Rect v{c.lo, 0, c.hi, 5};
        EXPECT_EQ(ContainRectV(&v, &bounds), c.moved);
        EXPECT_EQ(v.top, c.wantLo);
        EXPECT_EQ(v.bottom, c.wantHi);
        EXPECT_EQ(v.left, 0);
    }
    Rect both{0, 150, 10, 170};
    EXPECT_TRUE(ContainRect(&both, &bounds));
    EXPECT_EQ(both, (Rect{20, 80, 30, 100}));
    Rect onlyV{0, 30, 10, 40};
    EXPECT_TRUE(ContainRect(&onlyV, &bounds));  // true when either axis moved
    EXPECT_EQ(onlyV, (Rect{20, 30, 30, 40}));
}

TEST(PictureUtilsRects, ContainPointClampsToTheLastPixel)
{
    const Rect screen{0, 0, 480, 640};
    struct Case {
        Point p, want;
        bool changed;
    };
    const Case cases[] = {
        {{5, 500}, {5, 500}, false}, {{5, 640}, {5, 639}, true},   {{480, 3}, {479, 3}, true},
        {{-1, -7}, {0, 0}, true},    {{479, 639}, {479, 639}, false},
    };
    for (const Case& c : cases) {
        Point p = c.p;
        EXPECT_EQ(ContainPoint(&p, &screen), c.changed) << c.p.v << "," << c.p.h;
        EXPECT_EQ(p.v, c.want.v);
        EXPECT_EQ(p.h, c.want.h);
    }
}

TEST(PictureUtilsRects, ForceRectSeparatesAlongTheShallowerAxis)
{
    // r overlaps other by 2 pixels from the left and 8 vertically: pushed left.
    Rect r{10, 0, 20, 12}, other{12, 10, 30, 40};
    ForceRect(&r, &other, 0);
    EXPECT_EQ(r, (Rect{10, -2, 20, 10}));
    EXPECT_EQ(other, (Rect{12, 10, 30, 40}));

    // Equal penetration separates vertically; r sits low, so it goes down.
    Rect r2{8, 8, 14, 14}, o2{4, 4, 12, 12};  // 4 pixels deep either way
    ForceRect(&r2, &o2, 0);
    EXPECT_EQ(r2, (Rect{12, 8, 18, 14}));

    // Mode 1 moves both apart a pixel at a time, r first.
    Rect r3{10, 0, 20, 13}, o3{12, 10, 30, 40};  // 3 pixels of overlap
    ForceRect(&r3, &o3, 1);
    EXPECT_EQ(r3, (Rect{10, -2, 20, 11}));
    EXPECT_EQ(o3, (Rect{12, 11, 30, 41}));
    EXPECT_LE(r3.right, o3.left);

    // No overlap: nothing moves (touching edges do not overlap).
    Rect r4{0, 0, 10, 10}, o4{0, 10, 10, 20};
    ForceRect(&r4, &o4, 0);
    ForceRect(&r4, &o4, 1);
    EXPECT_EQ(r4, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(o4, (Rect{0, 10, 10, 20}));
}

// ---------------------------------------------------------------------------
// Numbers

TEST(PictureUtilsNumbers, StretchNumMapsBackExactly)
{
    EXPECT_EQ(StretchNum(1, 3, 2), 1);
    EXPECT_EQ(StretchNum(3, 10, 100), 30);
    for (SInt16 b : {3, 7, 10, 64}) {
        for (SInt16 c : {SInt16(b), SInt16(b * 3 + 1), SInt16(100)}) {
            for (SInt16 a = 0; a <= b; ++a) {
                const SInt16 x = StretchNum(a, b, c);
                EXPECT_EQ(SInt32(b) * x / c, a) << a << " " << b << " " << c;
                if (x > 0) {
                    EXPECT_NE(SInt32(b) * (x - 1) / c, a) << "not the smallest";
                }
            }
        }
    }
    EXPECT_EQ(StretchNum(5, 0, 10), 0);  // no scale: no division by zero
    EXPECT_EQ(StretchNum(5, 10, 0), 0);
}

TEST(PictureUtilsNumbers, LoopAndPowers)
{
    SInt32 n = 10;
    LoopNumber(&n, 3, 5, 10);
    EXPECT_EQ(n, 7);
    n = 5;
    LoopNumber(&n, -1, 5, 10);
    EXPECT_EQ(n, 10);
    n = 6;
    LoopNumber(&n, 2, 5, 10);
    EXPECT_EQ(n, 8);

    EXPECT_EQ(DoubleNum(0), 0);
    EXPECT_EQ(DoubleNum(17), 0);
    EXPECT_EQ(DoubleNum(16), -32768);
    for (SInt16 k = 1; k <= 15; ++k) {
        EXPECT_EQ(DoubleNum(k), 1 << (k - 1));
        EXPECT_EQ(UnDoubleNum(DoubleNum(k)), k);
    }
    EXPECT_EQ(UnDoubleNum(0), 0);
    EXPECT_EQ(UnDoubleNum(-4), 0);
    EXPECT_EQ(UnDoubleNum(5), 3);

    EXPECT_TRUE(LowNumCloser(5, 0, 10));
    EXPECT_FALSE(LowNumCloser(6, 0, 10));
    EXPECT_TRUE(LowNumCloser(5, 0, -10));  // the distance counts, not the direction
}

// ---------------------------------------------------------------------------
// Pixels

TEST(PictureUtilsPixels, FlipPixelsMirrorsRowsInsideTheRect)
{
    for (int width : {4, 5}) {
        VecPixMap pm(8, 3, 16, 100, 50);
        for (int y = 50; y < 53; ++y)
            for (int x = 100; x < 108; ++x) pm.At16(x, y) = UInt16(y * 100 + x);
        const Rect r{51, 102, 53, SInt16(102 + width)};
        FlipPixels(pm.handle(), &r);
        for (int y = 50; y < 53; ++y) {
            for (int x = 100; x < 108; ++x) {
                const bool inside = y >= 51 && x >= 102 && x < 102 + width;
                const int from = inside ? 102 + (102 + width - 1 - x) : x;
                EXPECT_EQ(pm.At16(x, y), UInt16(y * 100 + from)) << width << ": " << x << "," << y;
            }
        }
    }
    // A rect reaching past the pixmap is cut to it; another depth is untouched.
    VecPixMap pm(4, 1, 16);
    for (int x = 0; x < 4; ++x) pm.At16(x, 0) = UInt16(x);
    const Rect wide{-5, -5, 5, 4};
    FlipPixels(pm.handle(), &wide);
    EXPECT_EQ(pm.At16(0, 0), 3);
    EXPECT_EQ(pm.At16(3, 0), 0);
    VecPixMap bytes(4, 1, 8);
    bytes.At8(0, 0) = 1;
    FlipPixels(bytes.handle(), &wide);
    EXPECT_EQ(bytes.At8(0, 0), 1);
}

TEST(PictureUtilsPixels, CopyRectClipsBothSidesAndRefusesUnequalSizes)
{
    VecPixMap src(10, 6, 8, 0, 0), dst(10, 6, 8, 20, 10);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) src.At8(x, y) = UInt8(1 + y * 10 + x);

    // 7 wide (odd, so both the four-byte and the byte loop run), clipped by `clip` on the left.
    const Rect s{1, 1, 4, 8}, d{11, 21, 14, 28}, clip{0, 23, 100, 100};
    CopyRect(src.handle(), dst.handle(), &s, &d, &clip);
    for (int y = 10; y < 16; ++y)
        for (int x = 20; x < 30; ++x) {
            const bool inside = y >= 11 && y < 14 && x >= 23 && x < 28;
            EXPECT_EQ(dst.At8(x, y), inside ? src.At8(x - 20, y - 10) : 0) << x << "," << y;
        }

    // Past the destination's and the source's edges: only what lies in both.
    VecPixMap dst2(10, 6, 8, 20, 10);
    const Rect s2{-2, 7, 2, 12}, d2{8, 27, 12, 32};
    CopyRect(src.handle(), dst2.handle(), &s2, &d2, nullptr);
    int copied = 0;
    for (int y = 10; y < 16; ++y)
        for (int x = 20; x < 30; ++x)
            if (dst2.At8(x, y)) {
                ++copied;
                EXPECT_EQ(dst2.At8(x, y), src.At8(x - 20, y - 10));
            }
    EXPECT_EQ(copied, 2 * 3);

    VecPixMap dst3(10, 6, 8);
    const Rect small{0, 0, 2, 2}, big{0, 0, 3, 3};
    CopyRect(src.handle(), dst3.handle(), &small, &big, nullptr);
    EXPECT_EQ(dst3.At8(0, 0), 0);
}

// Interlaced modes: (application flag, lineSKIPPING, lineINTERLACE) and which
// source row (-1: none) each of six destination rows at top 11 receives.
TEST(PictureUtilsPixels, CopyRectInterlacedModes)
{
    struct Case {
        UInt8 flag, mode, parity;
        int rows[6];
    };
    const Case cases[] = {
        {0, 1, 0, {0, 1, 2, 3, 4, 5}},        // modes need the application's flag
        {1, 0, 0, {0, 1, 2, 3, 4, 5}},        // mode 0 copies every row
        {1, 1, 0, {0, 0, 2, 2, 4, 4}},        // even rows doubled
        {1, 2, 0, {-1, 1, -1, 3, -1, 5}},     // destination rows 12, 14, 16
        {1, 3, 1, {0, -1, 2, -1, 4, -1}},     // destination rows 11, 13, 15
    };
    const UInt8 savedFlag = APPL.lineSkipping, savedMode = lineSKIPPING, savedParity = lineINTERLACE;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode) * 10 + c.parity + 100 * c.flag);
        VecPixMap src(4, 6, 8), dst(4, 6, 8, 0, 11);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x) src.At8(x, y) = UInt8(1 + y * 4 + x);
        APPL.lineSkipping = c.flag;
        lineSKIPPING = c.mode;
        lineINTERLACE = c.parity;
        const Rect s{0, 0, 6, 4}, d{11, 0, 17, 4};
        CopyRect(src.handle(), dst.handle(), &s, &d, nullptr);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(dst.At8(x, 11 + y), c.rows[y] < 0 ? 0 : src.At8(x, c.rows[y])) << x << "," << y;
    }
    APPL.lineSkipping = savedFlag;
    lineSKIPPING = savedMode;
    lineINTERLACE = savedParity;
}

TEST(PictureUtilsPixels, CopyBlackSetsOrAddsMaskBits)
{
    VecPixMap src(40, 2, 8), mask(40, 2, 1);
    for (int x = 0; x < 40; ++x) src.At8(x, 0) = UInt8(x % 3 == 0 ? 7 : 0);
    for (auto& b : mask.bytes) b = 0xFF;
    // A rect starting mid-byte and crossing a word boundary.
    const Rect s{0, 0, 1, 37}, d{0, 3, 1, 40};
    CopyBlack(src.handle(), mask.handle(), &s, &d, 0);
    for (int x = 0; x < 40; ++x) {
        const bool want = x < 3 ? true : (x - 3) % 3 == 0;
        EXPECT_EQ(mask.Bit(x, 0), want) << x;
        EXPECT_TRUE(mask.Bit(x, 1));  // the next row is not touched
    }
    CopyBlack(src.handle(), mask.handle(), &s, &d, 1);  // adds: nothing cleared
    for (int x = 3; x < 40; ++x) EXPECT_EQ(mask.Bit(x, 0), (x - 3) % 3 == 0);

    // A destination rect past the mask's right edge is cut.
    VecPixMap mask2(8, 1, 1);
    const Rect s2{0, 0, 1, 8}, d2{0, 4, 1, 12};
    CopyBlack(src.handle(), mask2.handle(), &s2, &d2, 1);
    EXPECT_EQ(mask2.bytes[0], 0x09);  // source 0 and 3 land on bits 4 and 7
    EXPECT_EQ(mask2.bytes[1], 0);
}

using PictureUtilsDeathTest = ::testing::Test;

TEST_F(PictureUtilsDeathTest, CopyBlackNeedsAOneBitDestinationAndEqualRects)
{
    VecPixMap src(8, 1, 8), notMask(8, 1, 8), mask(8, 1, 1);
    const Rect a{0, 0, 1, 8}, b{0, 0, 1, 7};
    EXPECT_EXIT(CopyBlack(src.handle(), notMask.handle(), &a, &a, 0), ::testing::ExitedWithCode(1),
                "Destination must be a one bit PixMap \\(BitMap\\)\\..*CopyBlack\\(\\)");
    EXPECT_EXIT(CopyBlack(src.handle(), mask.handle(), &a, &b, 0), ::testing::ExitedWithCode(1),
                "Source & destination rects are not equal size\\..*CopyBlack\\(\\)");
}

TEST(PictureUtilsPixels, ApplyTextureTilesFromTheTopLeft)
{
    VecPixMap tile(3, 2, 16), dst(12, 8, 16);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) tile.At16(x, y) = UInt16(1 + y * 3 + x);
    const Rect t{0, 0, 2, 3}, area{1, 1, 6, 8};  // 7 x 5: the last column and row reach past
    ApplyTexture(tile.handle(), dst.handle(), &t, &area);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = y >= 1 && y < 7 && x >= 1 && x < 10;
            const UInt16 want = inside ? UInt16(1 + ((y - 1) % 2) * 3 + (x - 1) % 3) : 0;
            EXPECT_EQ(dst.At16(x, y), want) << x << "," << y;
        }
    VecPixMap dst2(12, 8, 16);
    const Rect narrow{0, 0, 8, 2};  // narrower than a tile
    ApplyTexture(tile.handle(), dst2.handle(), &t, &narrow);
    for (UInt8 byte : dst2.bytes) EXPECT_EQ(byte, 0);
}

TEST(PictureUtilsPicture, RecordedPictureOfAPixMapReadsBackEqual)
{
    mac::PixMapHandle source = nullptr, copy = nullptr;
    Rect bounds{0, 0, 9, 13};
    ASSERT_EQ(CreatePixMap(16, &source, &bounds, 1, 0, 0), 0);
    ASSERT_EQ(CreatePixMap(16, &copy, &bounds, 1, 0, 1), 0);
    auto px = [](mac::PixMapHandle pm, int x, int y) -> UInt16& {
        return reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + y * mac::GetPixRowBytes(pm))[x];
    };
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            px(source, x, y) = UInt16((x * 2311 + y * 977) & 0x7FFF);
            px(copy, x, y) = 0x1234;
        }

    mac::CGrafPtr port;
    mac::GDHandle device;
    mac::GetGWorld(&port, &device);
    const Rect part{2, 3, 8, 11};
    mac::PicHandle picture = MakePicture(source, &part);
    ASSERT_NE(picture, nullptr);
    mac::CGrafPtr after;
    mac::GetGWorld(&after, &device);
    EXPECT_EQ(after, port);  // the port is given back
    Rect frame;
    mac::QDGetPictureBounds(picture, &frame);
    EXPECT_EQ(frame, part);

    mac::SetGWorld(GetPixMapGWorld(copy), nullptr);
    mac::DrawPicture(picture, &part);
    mac::SetGWorld(port, device);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            const bool inside = y >= 2 && y < 8 && x >= 3 && x < 11;
            EXPECT_EQ(px(copy, x, y), inside ? px(source, x, y) : 0x1234) << x << "," << y;
        }
    mac::KillPicture(picture);
    DestroyPixMap(&source);
    DestroyPixMap(&copy);
}

// ---------------------------------------------------------------------------
// Text

class PictureUtilsDrawString2 : public ::testing::Test {
protected:
    static constexpr SInt16 kWidth = 640, kHeight = 80;
    static constexpr UInt16 kWhite = 0x7FFF;

    void SetUp() override
    {
        mac::GetGWorld(&savedPort_, &savedDevice_);
        Rect bounds{0, 0, kHeight, kWidth};
        ASSERT_EQ(mac::NewGWorld(&world_, 16, &bounds, nullptr, nullptr, 0), mac::noErr);
        mac::SetGWorld(world_, nullptr);
        Clear();
        SInt16 font = -1;
        mac::GetFNum("Monaco"_p, &font);
        mac::TextFont(font);
        mac::TextSize(12);
        mac::TextFace(mac::normal);
        const mac::RGBColor black{0, 0, 0};
        mac::RGBForeColor(&black);
        mainCLUT = mac::GetCTable(8);
    }
    void TearDown() override
    {
        if (mainCLUT) mac::DisposeCTable(mainCLUT);
        mainCLUT = nullptr;
        mac::SetGWorld(savedPort_, savedDevice_);
        if (world_) mac::DisposeGWorld(world_);
    }
    UInt16& Pixel(SInt32 x, SInt32 y) const
    {
        mac::PixMapHandle pm = mac::GetGWorldPixMap(world_);
        auto* row = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm)) + y * mac::GetPixRowBytes(pm);
        return reinterpret_cast<UInt16*>(row)[x];
    }
    void Clear()
    {
        for (SInt32 y = 0; y < kHeight; ++y)
            for (SInt32 x = 0; x < kWidth; ++x) Pixel(x, y) = kWhite;
    }
    // The extent of every non-white pixel; empty when there is none.
    Rect Ink() const
    {
        Rect r{kHeight, kWidth, 0, 0};
        for (SInt16 y = 0; y < kHeight; ++y)
            for (SInt16 x = 0; x < kWidth; ++x)
                if (Pixel(x, y) != kWhite) {
                    r.top = std::min(r.top, y);
                    r.left = std::min(r.left, x);
                    r.bottom = std::max(r.bottom, SInt16(y + 1));
                    r.right = std::max(r.right, SInt16(x + 1));
                }
        return r;
    }
    // The box holds the ink, and the ink comes within 2 pixels of the box's inner text area.
    static void ExpectFits(const Rect& box, const Rect& ink, SInt16 margin)
    {
        ASSERT_LT(ink.left, ink.right) << "nothing drawn";
        EXPECT_GE(ink.left, box.left + margin - 2);
        EXPECT_GE(ink.top, box.top - 2);
        EXPECT_LE(ink.right, box.right - margin + 2);
        EXPECT_LE(ink.bottom, box.bottom + 2);
    }

    mac::GWorldPtr world_ = nullptr;
    mac::CGrafPtr savedPort_ = nullptr;
    mac::GDHandle savedDevice_ = nullptr;
};

TEST_F(PictureUtilsDrawString2, BoxHoldsTheTextForEveryJustification)
{
    const unsigned char* text = "Gloamhold Wy"_p;
    const SInt16 w = mac::StringWidth(text);
    mac::FontInfo info;
    mac::GetFontInfo(&info);
    for (char justify : {0, 1, 2}) {
        for (SInt16 margin : {0, 4}) {
            Clear();
            const Rect box = DrawString2(text, 320, 10, justify, -1, -1, margin, -1);
            SCOPED_TRACE(testing::Message() << "justify " << int(justify) << " margin " << margin);
            EXPECT_EQ(box.right - box.left, w + 2 * margin);
            EXPECT_EQ(box.bottom - box.top, info.ascent + info.descent + 2 * margin);
            EXPECT_EQ(box.top, 10);
            const SInt16 full = SInt16(w + 2 * margin);
            EXPECT_EQ(box.left, justify == 0 ? 320 : justify == 1 ? 320 - full / 2 : 320 - full);
            const Rect ink = Ink();
            ExpectFits(box, ink, margin);
            if (justify == 1) {
                EXPECT_NEAR((ink.left + ink.right) / 2.0, 320.0, 2.0);  // centred on h
            }
            if (justify == 2) {
                EXPECT_NEAR(ink.right, 320 - margin, 2);  // ends at h
            }
        }
    }
}

TEST_F(PictureUtilsDrawString2, ColoursBackgroundAndPenPosition)
{
    // Background paints exactly the box; the text is in its colour entry.
    const Rect box = DrawString2("Hi"_p, 100, 20, 0, 5, 35, 3, -1);
    mac::RGBColor back = (*mainCLUT)->ctTable[5].rgb, fore = (*mainCLUT)->ctTable[35].rgb;
    const UInt16 back16 = UInt16(((back.red >> 11) << 10) | ((back.green >> 11) << 5) | (back.blue >> 11));
    const UInt16 fore16 = UInt16(((fore.red >> 11) << 10) | ((fore.green >> 11) << 5) | (fore.blue >> 11));
    EXPECT_EQ(Ink(), box);
    int backs = 0, fores = 0;
    for (SInt16 y = box.top; y < box.bottom; ++y)
        for (SInt16 x = box.left; x < box.right; ++x) {
            backs += Pixel(x, y) == back16;
            fores += Pixel(x, y) == fore16;
        }
    EXPECT_GT(backs, 0);
    EXPECT_GT(fores, 0);
    mac::RGBColor now;
    mac::GetForeColor(&now);
    EXPECT_EQ(now.red, 0);  // the foreground is restored
    EXPECT_EQ(now.green, 0);

    // At the pen: the box is measured around the baseline, with no background.
    Clear();
    mac::MoveTo(50, 40);
    const Rect atPen = DrawString2(1234, -32768, 0, 0, 5, -1, 2, -1);
    mac::FontInfo info;
    mac::GetFontInfo(&info);
    EXPECT_EQ(atPen, (Rect{SInt16(40 - info.ascent - 2), 48, SInt16(40 + info.descent + 2),
                           SInt16(52 + mac::StringWidth("1234"_p))}));
    ExpectFits(atPen, Ink(), 2);
    for (SInt16 x = atPen.left; x < atPen.right; ++x) EXPECT_NE(Pixel(x, atPen.top), back16);

    // A shadow widens the ink, still within the box's slack.
    Clear();
    const Rect shadowed = DrawString2("Wide"_p, 200, 10, 1, -1, -1, 2, 35);
    ExpectFits(shadowed, Ink(), 0);
}

// ---------------------------------------------------------------------------
// Windows and the default folder

TEST(PictureUtilsWindow, BaseAddressIsThePixelAtLocalOrigin)
{
    mac::GWorldPtr world = nullptr;
    Rect bounds{10, 20, 30, 60};
    ASSERT_EQ(mac::NewGWorld(&world, 16, &bounds, nullptr, nullptr, 0), mac::noErr);
    mac::OpaqueWindowPtr window{world};
    mac::PixMapHandle pm = mac::GetGWorldPixMap(world);
    const Ptr base = GetWindowBufferBaseAddr(&window);
    // Local (h, v) inside the bounds is at base + v x rowBytes + h x 2.
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(base) + 12 * mac::GetPixRowBytes(pm) + 25 * 2;
    EXPECT_EQ(at, reinterpret_cast<std::uintptr_t>(mac::GetPixBaseAddr(pm)) + 2 * mac::GetPixRowBytes(pm) + 5 * 2);
    mac::OpaqueWindowPtr noPort{nullptr};
    EXPECT_EQ(GetWindowBufferBaseAddr(nullptr), nullptr);
    EXPECT_EQ(GetWindowBufferBaseAddr(&noPort), nullptr);
    mac::DisposeGWorld(world);
}

TEST(PictureUtilsDefaultFolder, SetDefaultSavesAndRestoreDefaultGoesBack)
{
    SInt16 vol = 0;
    SInt32 dir = 0;
    ASSERT_EQ(mac::HGetVol(nullptr, &vol, &dir), mac::noErr);
    SInt16 oldVol = 1;
    SInt32 oldDir = 0;
    ASSERT_EQ(SetDefault(mac::kPosixVolume, mac::fsRtDirID, &oldVol, &oldDir), mac::noErr);
    EXPECT_EQ(oldVol, vol);
    EXPECT_EQ(oldDir, dir);
    SInt16 nowVol = 0;
    SInt32 nowDir = 0;
    mac::HGetVol(nullptr, &nowVol, &nowDir);
    EXPECT_EQ(nowDir, mac::fsRtDirID);
    RestoreDefault(oldVol, oldDir);
    mac::HGetVol(nullptr, &nowVol, &nowDir);
    EXPECT_EQ(nowDir, dir);
    // A folder that does not exist is refused and changes nothing.
    EXPECT_NE(SetDefault(mac::kPosixVolume, 0x7FFFFF00, nullptr, nullptr), mac::noErr);
    mac::HGetVol(nullptr, &nowVol, &nowDir);
    EXPECT_EQ(nowDir, dir);
}

// ---------------------------------------------------------------------------
// Picture files

class PictureFilesByPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::snprintf(savedFolder, sizeof savedFolder, "%s", resourcesFoldURL);
        const Rect r{0, 0, 3, 4};
        ASSERT_EQ(CreatePixMap(16, &source, &r, 1, 0, 0), 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(source) + y * mac::GetPixRowBytes(source))[x] = 0x03E0;
        mac::PicHandle picture = mac::PictureFromPixMap(source, &r);
        ASSERT_EQ(mac::SavePictureFile(picture, "Green"_p, 0, filetest::DirIDOf(folder.path())), mac::noErr);
        mac::KillPicture(picture);
    }
    void TearDown() override
    {
        std::snprintf(resourcesFoldURL, sizeof resourcesFoldURL, "%s", savedFolder);
        DestroyPixMap(&source);
    }

    filetest::TempFolder folder;
    mac::PixMapHandle source = nullptr;
    char savedFolder[sizeof resourcesFoldURL];
};

TEST_F(PictureFilesByPath, LoadsFromTheGivenOrTheResourcesFolder)
{
    mac::PicHandle picture = nullptr;
    Rect bounds{};
    EXPECT_EQ(LoadPictFile(&picture, "Green.pct", &bounds, folder.path().c_str()), 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(bounds, (Rect{0, 0, 3, 4}));
    mac::KillPicture(picture);

    EXPECT_EQ(LoadPictFile(&picture, "Missing.pct", nullptr, folder.path().c_str()), -1);
    EXPECT_EQ(picture, nullptr);

    resourcesFoldURL[0] = 0;  // no folder known: nothing happens
    EXPECT_EQ(LoadPictFile(&picture, "Green.pct", nullptr, nullptr), 0);
    EXPECT_EQ(picture, nullptr);
    std::snprintf(resourcesFoldURL, sizeof resourcesFoldURL, "%s", folder.path().c_str());
    EXPECT_EQ(LoadPictFile(&picture, "Green.pct", nullptr, nullptr), 0);
    EXPECT_NE(picture, nullptr);
    mac::KillPicture(picture);
}

TEST_F(PictureFilesByPath, PlacersDrawTheFileAndTakeTheCentreOptionOnce)
{
    std::snprintf(resourcesFoldURL, sizeof resourcesFoldURL, "%s", folder.path().c_str());
    const Rect r{0, 0, 10, 10};
    mac::PixMapHandle target = nullptr;
    ASSERT_EQ(CreatePixMap(16, &target, &r, 1, 0, 1), 0);
    auto at = [&](int x, int y) {
        return reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(target) + y * mac::GetPixRowBytes(target))[x];
    };

    Rect drawn = PlacePictFile_Point("Green.pct", target, 5, 6, nullptr, nullptr);
    EXPECT_EQ(drawn, (Rect{6, 5, 9, 9}));
    EXPECT_EQ(at(5, 6), 0x03E0);
    EXPECT_EQ(at(4, 6), 0x7FFF);

    dataPARAMS.centerPicture = 1;  // no window: centred on an empty rect at the origin
    drawn = PlacePictFile_Point("Green.pct", target, 0, 0, nullptr, nullptr);
    EXPECT_EQ(drawn, (Rect{-1, -2, 2, 2}));
    EXPECT_EQ(dataPARAMS.centerPicture, 0);

    const Rect wide{0, 0, 2, 8};
    drawn = PlacePictFile_Rect("Green.pct", target, &wide, nullptr, nullptr);
    EXPECT_EQ(drawn, wide);
    EXPECT_EQ(at(7, 1), 0x03E0);

    EXPECT_EQ(PlacePictFile_Rect("Missing.pct", target, &wide, nullptr, nullptr), (Rect{0, 0, 0, 0}));
    DestroyPixMap(&target);
}

// ---------------------------------------------------------------------------
// The busy cursor

class BusyCursor : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        savedEngineFile = hvelFILE;
        hvelFILE = file;
        // Cursors 2000 to 2002 only: image, mask and a hot spot at (8, 8).
        enginefiletest::Bytes cursor(68, 0x0F);
        cursor[64] = 0, cursor[65] = 8, cursor[66] = 0, cursor[67] = 8;
        for (SInt16 id = 2000; id < 2003; ++id) AddRaw(mac::FourCC("CURS"), id, "", cursor);
    }
    void TearDown() override
    {
        hvelFILE = savedEngineFile;
        ResourceFileTest::TearDown();
    }
    FileClass savedEngineFile;
};

using BusyCursorDeathTest = BusyCursor;

TEST_F(BusyCursorDeathTest, AMissingCursorIsFatal)
{
    EXPECT_EXIT(BeachballCursor(0, 0), ::testing::ExitedWithCode(1), "Failed to load cursor resource #2003\\.");
    AddRaw(mac::FourCC("CURS"), 2003, "", enginefiletest::Bytes(67, 0));  // one byte short of a cursor
    EXPECT_EXIT(BeachballCursor(0, 0), ::testing::ExitedWithCode(1), "Failed to load cursor resource #2003\\.");
}

}  // namespace
