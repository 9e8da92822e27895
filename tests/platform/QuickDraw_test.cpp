#include "platform/QuickDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ColorTables.h"
#include "platform/Memory.h"
#include "platform/Regions.h"

namespace {

struct WorldCase {
    SInt16 depth;
    Rect bounds;
    SInt32 rowBytes;
};

class NewGWorldDepths : public ::testing::TestWithParam<WorldCase> {};

TEST_P(NewGWorldDepths, MakesAClearedPixmapOfTheDepthAndBounds)
{
    const WorldCase& c = GetParam();
    mac::GWorldPtr world = nullptr;
    ASSERT_EQ(mac::NewGWorld(&world, c.depth, &c.bounds, nullptr, nullptr, 0), mac::noErr);
    ASSERT_NE(world, nullptr);
    mac::PixMapHandle pm = mac::GetGWorldPixMap(world);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(mac::GetPixDepth(pm), c.depth);
    EXPECT_EQ((*pm)->bounds, c.bounds);
    EXPECT_TRUE((*pm)->rowBytes & mac::kPixMapFlag);
    EXPECT_EQ(mac::GetPixRowBytes(pm), c.rowBytes);
    SInt32 height = c.bounds.bottom - c.bounds.top;
    const char* pixels = mac::GetPixBaseAddr(pm);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels) % mac::kGWorldPixelAlignment, 0u);
    for (SInt32 i = 0; i < c.rowBytes * height; ++i) ASSERT_EQ(pixels[i], 0);
    Rect portBounds;
    EXPECT_EQ(*mac::GetPortBounds(world, &portBounds), c.bounds);
    EXPECT_EQ(mac::FindGWorldOfPixMap(pm), world);
    mac::DisposeGWorld(world);
    EXPECT_EQ(mac::FindGWorldOfPixMap(pm), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Depths, NewGWorldDepths,
                         ::testing::Values(WorldCase{8, Rect{0, 0, 3, 5}, 16}, WorldCase{16, Rect{10, 20, 14, 37}, 48},
                                           WorldCase{32, Rect{-5, -7, 5, 1}, 32},
                                           WorldCase{16, Rect{0, 0, 1, 0x3FF8}, 0x7FF0}));

TEST(QuickDraw, NewGWorldRefusesWhatItCannotMake)
{
    mac::GWorldPtr world = reinterpret_cast<mac::GWorldPtr>(1);
    Rect r{0, 0, 10, 10};
    EXPECT_EQ(mac::NewGWorld(&world, 12, &r, nullptr, nullptr, 0), mac::paramErr);
    EXPECT_EQ(world, nullptr);
    Rect empty{0, 0, 0, 10}, inverted{5, 5, 2, 10}, tooWide{0, 0, 1, 0x3FF9};
    for (const Rect* bad : {&empty, &inverted, &tooWide}) {
        world = reinterpret_cast<mac::GWorldPtr>(1);
        EXPECT_EQ(mac::NewGWorld(&world, 16, bad, nullptr, nullptr, 0), mac::paramErr);
        EXPECT_EQ(world, nullptr);
    }
}

// Frame-sized worlds share a few big regions of memory: worlds made and
// disposed in any order never overlap, and a cleared world is zero even where
// an earlier world's pixels lay.
TEST(QuickDraw, FrameSizedWorldsNeverShareOrLeakPixels)
{
    struct Live {
        mac::GWorldPtr world;
        UInt8 mark;
    };
    auto bytesOf = [](mac::GWorldPtr w) {
        mac::PixMapHandle pm = mac::GetGWorldPixMap(w);
        return std::size_t(mac::GetPixRowBytes(pm)) * std::size_t((*pm)->bounds.bottom - (*pm)->bounds.top);
    };
    auto pixels = [](mac::GWorldPtr w) { return reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(mac::GetGWorldPixMap(w))); };
    auto make = [&](SInt16 depth, SInt16 height, SInt16 width, bool clear, UInt8 mark) {
        const Rect r{0, 0, height, width};
        Live l{nullptr, mark};
        EXPECT_EQ(mac::NewGWorld(&l.world, depth, &r, nullptr, nullptr, clear ? 0 : mac::kGWorldPixelsUncleared),
                  mac::noErr);
        if (!l.world) return l;
        UInt8* p = pixels(l.world);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % mac::kGWorldPixelAlignment, 0u);
        if (clear) {
            EXPECT_EQ(std::count(p, p + bytesOf(l.world), 0), std::ptrdiff_t(bytesOf(l.world)));
        }
        std::fill(p, p + bytesOf(l.world), mark);
        return l;
    };
    std::vector<Live> live;
    for (UInt8 i = 0; i < 6; ++i) live.push_back(make(16, 480, 640, false, UInt8(0xA0 + i)));
    // Gaps between live worlds, one of them two worlds wide once joined.
    for (std::size_t i : {4u, 1u, 2u}) {
        mac::DisposeGWorld(live[i].world);
        live[i].world = nullptr;
    }
    live.push_back(make(16, 960, 640, true, 0xB0));   // the joined gap or fresh memory
    live.push_back(make(8, 480, 640, true, 0xB1));    // a smaller world in a dirty gap
    live.push_back(make(32, 480, 680, true, 0xB2));
    live.push_back(make(16, 240, 320, true, 0xB3));
    for (const Live& l : live) {
        if (!l.world) continue;
        const UInt8* p = pixels(l.world);
        EXPECT_EQ(std::count(p, p + bytesOf(l.world), l.mark), std::ptrdiff_t(bytesOf(l.world))) << int(l.mark);
    }
    for (const Live& l : live)
        if (l.world) mac::DisposeGWorld(l.world);
}

#if defined(__SANITIZE_ADDRESS__)
#define GH3_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GH3_TEST_ASAN 1
#endif
#endif
#ifdef GH3_TEST_ASAN
TEST(QuickDraw, WritingPastAFrameSizedWorldIsCaught)
{
    const Rect r{0, 0, 480, 640};
    mac::GWorldPtr world = nullptr;
    ASSERT_EQ(mac::NewGWorld(&world, 16, &r, nullptr, nullptr, 0), mac::noErr);
    mac::PixMapHandle pm = mac::GetGWorldPixMap(world);
    volatile char* end = mac::GetPixBaseAddr(pm) + std::size_t(mac::GetPixRowBytes(pm)) * 480;
    EXPECT_DEATH(end[mac::kGWorldPixelAlignment] = 1, "AddressSanitizer");
    mac::DisposeGWorld(world);
    volatile char* gone = end - 1;
    EXPECT_DEATH(*gone = 1, "AddressSanitizer");
}
#endif

TEST(QuickDraw, SetGWorldPicksTheWorldsOwnDeviceUnlessGivenOne)
{
    mac::CGrafPtr oldPort;
    mac::GDHandle oldDevice;
    mac::GetGWorld(&oldPort, &oldDevice);

    mac::GWorldPtr world;
    Rect r{0, 0, 4, 4};
    ASSERT_EQ(mac::NewGWorld(&world, 16, &r, nullptr, nullptr, 0), mac::noErr);
    mac::SetGWorld(world, nullptr);
    mac::CGrafPtr port;
    mac::GDHandle device;
    mac::GetGWorld(&port, &device);
    EXPECT_EQ(port, world);
    EXPECT_EQ(device, mac::GetGWorldDevice(world));
    EXPECT_EQ((*device)->gdPMap, mac::GetGWorldPixMap(world));
    EXPECT_EQ(mac::GetGDevice(), device);

    mac::SetGWorld(world, mac::GetMainDevice());
    EXPECT_EQ(mac::GetGDevice(), mac::GetMainDevice());

    mac::SetGWorld(nullptr, nullptr);  // ignored
    mac::GetGWorld(&port, nullptr);
    EXPECT_EQ(port, world);

    // Disposing the current world falls back to the screen.
    mac::DisposeGWorld(world);
    mac::GetGWorld(&port, &device);
    EXPECT_EQ(port, mac::GetScreenPort());
    EXPECT_EQ(device, mac::GetMainDevice());
    mac::SetGWorld(oldPort, oldDevice);
}

TEST(QuickDraw, TextSettingsBelongToEachPort)
{
    mac::CGrafPtr oldPort;
    mac::GDHandle oldDevice;
    mac::GetGWorld(&oldPort, &oldDevice);
    mac::OpaqueGrafPtr a{}, b{};
    EXPECT_EQ(mac::GetPortTextFont(&a), 0);
    EXPECT_EQ(mac::GetPortTextFace(&a), mac::normal);
    EXPECT_EQ(mac::GetPortTextMode(&a), mac::srcOr);
    EXPECT_EQ(mac::GetPortTextSize(&a), 0);

    mac::SetGWorld(&a, nullptr);
    mac::TextFont(4);
    mac::TextFace(3);
    mac::TextMode(mac::srcCopy);
    mac::TextSize(12);
    mac::SetGWorld(&b, nullptr);
    mac::TextSize(9);
    EXPECT_EQ(mac::GetPortTextFont(&a), 4);
    EXPECT_EQ(mac::GetPortTextFace(&a), 3);
    EXPECT_EQ(mac::GetPortTextMode(&a), mac::srcCopy);
    EXPECT_EQ(mac::GetPortTextSize(&a), 12);
    EXPECT_EQ(mac::GetPortTextSize(&b), 9);
    EXPECT_EQ(mac::GetPortTextFont(&b), 0);
    mac::SetGWorld(oldPort, oldDevice);
}

TEST(QuickDraw, SectRect)
{
    struct Case {
        Rect a, b, out;
        bool meet;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, false},  // touching edges do not meet
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
        {{-5, -5, 5, 5}, {0, 0, 3, 3}, {0, 0, 3, 3}, true},
        {{0, 0, 10, 10}, {5, 5, 3, 3}, {0, 0, 0, 0}, false},  // inverted
    };
    for (const Case& c : cases) {
        Rect out{1, 1, 1, 1};
        EXPECT_EQ(mac::SectRect(&c.a, &c.b, &out), c.meet);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Drawing and copying, compared pixel by pixel.

namespace {

// A world of one depth made current for the test's life; pixels are read and
// written raw, rows given as text where '#' is one pixel value and '.' another.
class Canvas {
public:
    Canvas(SInt16 depth, Rect bounds, mac::CTabHandle table = nullptr) : bounds_(bounds)
    {
        mac::GetGWorld(&oldPort_, &oldDevice_);
        EXPECT_EQ(mac::NewGWorld(&world_, depth, &bounds, table, nullptr, 0), mac::noErr);
        pm_ = *mac::GetGWorldPixMap(world_);
        mac::SetGWorld(world_, nullptr);
    }
    ~Canvas()
    {
        mac::SetGWorld(oldPort_, oldDevice_);
        mac::DisposeGWorld(world_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    mac::GWorldPtr world() const { return world_; }
    const mac::PixMap* pm() const { return pm_; }
    SInt16 depth() const { return pm_->pixelSize; }
    void MakeCurrent() { mac::SetGWorld(world_, nullptr); }

    UInt32 Get(int h, int v) const
    {
        const char* row = pm_->baseAddr + (v - bounds_.top) * (pm_->rowBytes & 0x7FFF);
        int x = h - bounds_.left;
        switch (pm_->pixelSize) {
        case 8: return UInt8(row[x]);
        case 16: return reinterpret_cast<const UInt16*>(row)[x];
        default: return reinterpret_cast<const UInt32*>(row)[x];
        }
    }
    void Set(int h, int v, UInt32 value)
    {
        char* row = pm_->baseAddr + (v - bounds_.top) * (pm_->rowBytes & 0x7FFF);
        int x = h - bounds_.left;
        switch (pm_->pixelSize) {
        case 8: row[x] = char(value); break;
        case 16: reinterpret_cast<UInt16*>(row)[x] = UInt16(value); break;
        default: reinterpret_cast<UInt32*>(row)[x] = value; break;
        }
    }
    void Fill(UInt32 value)
    {
        for (int v = bounds_.top; v < bounds_.bottom; ++v)
            for (int h = bounds_.left; h < bounds_.right; ++h) Set(h, v, value);
    }
    // The pixels as rows of text: '#' for `on`, '.' for `off`, '?' for others.
    std::vector<std::string> Picture(UInt32 on, UInt32 off) const
    {
        std::vector<std::string> rows;
        for (int v = bounds_.top; v < bounds_.bottom; ++v) {
            std::string row;
            for (int h = bounds_.left; h < bounds_.right; ++h) {
                UInt32 p = Get(h, v);
                row += p == on ? '#' : p == off ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    Rect bounds_;
    mac::GWorldPtr world_ = nullptr;
    mac::PixMap* pm_ = nullptr;
    mac::CGrafPtr oldPort_ = nullptr;
    mac::GDHandle oldDevice_ = nullptr;
};

using Picture = std::vector<std::string>;

constexpr mac::RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr mac::RGBColor kRed{0xFFFF, 0, 0};

// White, black and red as each depth stores them (8 bits: the standard table).
struct DepthColors {
    SInt16 depth;
    UInt32 white, black, red;
};
const DepthColors kDepths[] = {{8, 0, 255, 35}, {16, 0x7FFF, 0, 0x7C00}, {32, 0xFFFFFF, 0, 0xFF0000}};

class Shapes : public ::testing::TestWithParam<DepthColors> {
protected:
    const DepthColors& c = GetParam();
    Canvas canvas{c.depth, Rect{0, 0, 8, 10}};

    void SetUp() override
    {
        Rect all{0, 0, 8, 10};
        mac::EraseRect(&all);
        mac::RGBForeColor(&kRed);
    }
    Picture Red() const { return canvas.Picture(c.red, c.white); }
};

TEST_P(Shapes, RectsInEveryPenMode)
{
    Rect all{0, 0, 8, 10};
    EXPECT_EQ(canvas.Picture(c.white, c.black), Picture(8, "##########"));  // erased to the background
    Rect r{1, 2, 4, 6};
    mac::PaintRect(&r);
    Rect f{3, 5, 8, 10};
    mac::PenSize(2, 1);
    mac::FrameRect(&f);
    EXPECT_EQ(Red(), (Picture{
                         "..........",
                         "..####....",
                         "..####....",
                         "..########",
                         ".....##.##",
                         ".....##.##",
                         ".....##.##",
                         ".....#####",
                     }));
    mac::PenNormal();

    // patXor inverts the colour bits; twice restores the picture.
    Picture before = Red();
    mac::PenMode(mac::patXor);
    mac::PaintRect(&all);
    EXPECT_EQ(canvas.Get(0, 0), c.black);  // white inverted
    mac::PaintRect(&all);
    EXPECT_EQ(Red(), before);
    mac::InvertRect(&r);
    mac::InvertRect(&r);
    EXPECT_EQ(Red(), before);

    // patBic paints the background colour, notPatXor leaves the pixels.
    mac::PenMode(mac::patBic);
    mac::PaintRect(&r);
    mac::PenMode(mac::notPatXor);
    mac::PaintRect(&f);
    EXPECT_EQ(Red()[1], "..........");
    EXPECT_EQ(Red()[7], ".....#####");
    mac::PenNormal();

    // A hidden pen draws nothing.
    mac::HidePen();
    mac::PaintRect(&all);
    mac::ShowPen();
    EXPECT_EQ(Red()[0], "..........");
}

TEST_P(Shapes, OvalsRoundRectsAndLines)
{
    Rect small{0, 0, 4, 4}, oval{0, 4, 7, 10};
    mac::PaintOval(&small);
    mac::FrameOval(&oval);
    EXPECT_EQ(Red(), (Picture{
                         ".##..####.",
                         "####.#..#.",
                         "#####....#",
                         ".##.#....#",
                         "....#....#",
                         ".....#..#.",
                         ".....####.",
                         "..........",
                     }));
    mac::EraseOval(&oval);
    mac::EraseOval(&small);
    EXPECT_EQ(Red(), Picture(8, ".........."));

    Rect rr{0, 0, 8, 10};
    mac::PaintRoundRect(&rr, 4, 4);
    mac::RGBForeColor(&kWhite);
    Rect inner{2, 2, 6, 8};
    mac::FrameRoundRect(&inner, 4, 4);
    EXPECT_EQ(Red(), (Picture{
                         ".########.",
                         "##########",
                         "###....###",
                         "##.####.##",
                         "##.####.##",
                         "###....###",
                         "##########",
                         ".########.",
                     }));
    mac::EraseRect(&rr);

    // Lines include both ends; a 2 x 2 pen hangs below and to the right.
    mac::RGBForeColor(&kRed);
    mac::MoveTo(0, 0);
    mac::LineTo(3, 3);
    mac::PenSize(2, 2);
    mac::MoveTo(5, 1);
    mac::Line(3, 0);
    mac::Line(0, 4);
    Point pen;
    mac::GetPen(&pen);
    EXPECT_EQ(pen, (Point{5, 8}));
    EXPECT_EQ(Red(), (Picture{
                         "#.........",
                         ".#...#####",
                         "..#..#####",
                         "...#....##",
                         "........##",
                         "........##",
                         "........##",
                         "..........",
                     }));
}

TEST_P(Shapes, ClipRegionsLimitDrawing)
{
    Rect all{0, 0, 8, 10};
    mac::RgnHandle a = mac::NewRgn(), b = mac::NewRgn(), clip = mac::NewRgn(), got = mac::NewRgn();
    // By default nothing is clipped.
    mac::GetClip(got);
    Rect bounds;
    EXPECT_EQ(*mac::GetRegionBounds(got, &bounds), (Rect{-32768, -32768, 32767, 32767}));

    Rect ra{0, 0, 2, 3}, rb{4, 6, 9, 12};
    mac::RectRgn(a, &ra);
    mac::RectRgn(b, &rb);
    mac::UnionRgn(a, b, clip);
    mac::SetClip(clip);
    mac::SetEmptyRgn(clip);  // the port keeps its own copy
    mac::GetClip(got);
    mac::UnionRgn(a, b, clip);
    EXPECT_TRUE(mac::EqualRgn(got, clip));

    mac::PaintOval(&all);
    mac::SetCPixel(5, 0, &kRed);  // outside the clip: nothing
    mac::SetCPixel(0, 0, &kRed);  // inside, beside the oval
    Picture clipped = Red();
    Picture whole;
    {
        Canvas plain(c.depth, Rect{0, 0, 8, 10});
        mac::EraseRect(&all);
        mac::RGBForeColor(&kRed);
        mac::PaintOval(&all);
        whole = plain.Picture(c.red, c.white);
    }
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 10; ++h) {
            bool inClip = mac::PtInRgn(Point{SInt16(v), SInt16(h)}, clip);
            char expected = inClip && (whole[v][h] == '#' || (h == 0 && v == 0)) ? '#' : '.';
            EXPECT_EQ(clipped[v][h], expected) << h << "," << v;
        }
    EXPECT_EQ(clipped[0], "#.........");
    EXPECT_EQ(clipped[1], ".##.......");
    EXPECT_EQ(clipped[4], "......####");
    Rect band{3, 0, 5, 10};
    mac::ClipRect(&band);
    mac::RGBForeColor(&kWhite);
    mac::PaintRect(&all);
    EXPECT_EQ(Red()[4], "..........");
    EXPECT_EQ(Red()[5], "......####");
    for (mac::RgnHandle rgn : {a, b, clip, got}) mac::DisposeRgn(rgn);
}

TEST_P(Shapes, PixelColoursRoundTrip)
{
    mac::SetCPixel(3, 2, &kRed);
    EXPECT_EQ(canvas.Get(3, 2), c.red);
    mac::RGBColor back;
    mac::GetCPixel(3, 2, &back);
    EXPECT_EQ(back.red, 0xFFFF);
    EXPECT_EQ(back.green, 0);
    EXPECT_EQ(back.blue, 0);
    mac::GetCPixel(40, 2, &back);  // outside: black
    EXPECT_EQ(back.red | back.green | back.blue, 0);
    mac::SetCPixel(40, 2, &kRed);  // outside: nothing, and nothing breaks
}

INSTANTIATE_TEST_SUITE_P(Depths, Shapes, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::to_string(info.param.depth) + "bit"; });

TEST(QuickDraw, PixelsKeepTheirDepthsRules)
{
    struct Case {
        SInt16 depth;
        mac::RGBColor color;
        UInt32 stored;
        mac::RGBColor readBack;
    };
    const Case cases[] = {
        // 5 bits a channel, widened by repeating the bits.
        {16, {0xFFFF, 0x8000, 0x0000}, 0x7E00, {0xFFFF, 0x8421, 0x0000}},
        {16, {0x0800, 0x17FF, 0xF7FF}, (1 << 10) | (2 << 5) | 30, {0x0842, 0x1084, 0xF7BD}},
        {32, {0x1234, 0xABCD, 0x00FF}, 0x12AB00, {0x1212, 0xABAB, 0x0000}},
        // 8 bits: the nearest entry of the standard table.
        {8, {0xFF00, 0x0100, 0x0100}, 35, {0xFFFF, 0, 0}},
        {8, {0x1000, 0x1000, 0x1000}, 254, {0x1111, 0x1111, 0x1111}},
    };
    for (const Case& k : cases) {
        Canvas canvas(k.depth, Rect{0, 0, 1, 1});
        mac::SetCPixel(0, 0, &k.color);
        EXPECT_EQ(canvas.Get(0, 0), k.stored) << k.depth;
        mac::RGBColor back;
        mac::GetCPixel(0, 0, &back);
        EXPECT_EQ(back.red, k.readBack.red) << k.depth;
        EXPECT_EQ(back.green, k.readBack.green) << k.depth;
        EXPECT_EQ(back.blue, k.readBack.blue) << k.depth;
    }
}

// ---------------------------------------------------------------------------

struct ConversionCase {
    SInt16 from, to;
    UInt32 source, expected;
};

class CopyBitsDepths : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CopyBitsDepths, ConvertEachPixel)
{
    const ConversionCase& k = GetParam();
    Canvas dst(k.to, Rect{0, 0, 2, 3});
    Canvas src(k.from, Rect{10, 20, 12, 23});
    src.Fill(k.source);
    dst.Fill(0);
    Rect s{10, 20, 12, 23}, d{0, 0, 2, 3};
    mac::CopyBits(src.pm(), dst.pm(), &s, &d, mac::srcCopy, nullptr);
    EXPECT_EQ(dst.Picture(k.expected, 0), Picture(2, "###"));
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, CopyBitsDepths,
    ::testing::Values(ConversionCase{16, 16, 0x9234, 0x9234}, ConversionCase{32, 32, 0xABCDEF, 0xABCDEF},
                      // 16 to 32: (c << 3) | (c >> 2) for each 5-bit channel
                      ConversionCase{16, 32, (31 << 10) | (16 << 5) | 1, 0xFF8408},
                      ConversionCase{32, 16, 0xFF8408, (31 << 10) | (16 << 5) | 1},
                      // 8 bits through the standard table: 35 is FF0000, 215 EE0000
                      ConversionCase{8, 16, 35, 0x7C00}, ConversionCase{8, 32, 215, 0xEE0000},
                      ConversionCase{16, 8, 0x7C00, 35}, ConversionCase{32, 8, 0xEF0101, 215},
                      ConversionCase{8, 8, 77, 77}));

TEST(CopyBits, EightBitTablesTranslateByColourUnlessTheSeedsAgree)
{
    // A destination table holding the standard colours in reverse order.
    mac::CTabHandle reversed = mac::GetCTable(8);
    mac::CTabHandle standard = mac::GetCTable(8);
    for (int i = 0; i < 256; ++i) (*reversed)->ctTable[i].rgb = (*standard)->ctTable[255 - i].rgb;
    mac::CTabChanged(reversed);
    Canvas dst(8, Rect{0, 0, 1, 4}, reversed);
    Canvas src(8, Rect{0, 0, 1, 4});
    for (int h = 0; h < 4; ++h) src.Set(h, 0, UInt32(h * 60));
    Rect r{0, 0, 1, 4};
    mac::CopyBits(src.pm(), dst.pm(), &r, &r, mac::srcCopy, nullptr);
    for (int h = 0; h < 4; ++h) EXPECT_EQ(dst.Get(h, 0), UInt32(255 - h * 60));

    // With the source's seed the indexes are taken as they are.
    (*dst.pm()->pmTable)->ctSeed = (*src.pm()->pmTable)->ctSeed;
    mac::CopyBits(src.pm(), dst.pm(), &r, &r, mac::srcCopy, nullptr);
    for (int h = 0; h < 4; ++h) EXPECT_EQ(dst.Get(h, 0), UInt32(h * 60));
    mac::DisposeCTable(reversed);
    mac::DisposeCTable(standard);
}

// A 16-bit source whose pixels name their own position: 0x100 x row + column.
void Number(Canvas& c, const Rect& r)
{
    for (int v = r.top; v < r.bottom; ++v)
        for (int h = r.left; h < r.right; ++h) c.Set(h, v, UInt32(0x100 * (v - r.top) + (h - r.left)));
}

TEST(CopyBits, ScalesByTheNearestPixel)
{
    Canvas src(16, Rect{0, 0, 4, 4});
    Number(src, Rect{0, 0, 4, 4});
    Canvas dst(16, Rect{0, 0, 8, 8});
    dst.Fill(0x7FFF);

    Rect s{0, 0, 2, 2}, d{0, 0, 4, 4};
    mac::CopyBits(src.pm(), dst.pm(), &s, &d, mac::srcCopy, nullptr);
    const UInt32 enlarged[4][4] = {{0x000, 0x000, 0x001, 0x001},
                                   {0x000, 0x000, 0x001, 0x001},
                                   {0x100, 0x100, 0x101, 0x101},
                                   {0x100, 0x100, 0x101, 0x101}};
    for (int v = 0; v < 4; ++v)
        for (int h = 0; h < 4; ++h) EXPECT_EQ(dst.Get(h, v), enlarged[v][h]) << h << "," << v;

    // Halving picks every other pixel.
    Rect all{0, 0, 4, 4}, half{4, 4, 6, 6};
    mac::CopyBits(src.pm(), dst.pm(), &all, &half, mac::srcCopy, nullptr);
    EXPECT_EQ(dst.Get(4, 4), 0x000u);
    EXPECT_EQ(dst.Get(5, 4), 0x002u);
    EXPECT_EQ(dst.Get(4, 5), 0x200u);
    EXPECT_EQ(dst.Get(5, 5), 0x202u);
    EXPECT_EQ(dst.Get(6, 6), 0x7FFFu);

    // Source pixels outside the source pixmap are not read: those
    // destination pixels keep what they had.
    dst.Fill(0x7FFF);
    Rect beyond{2, 2, 6, 6}, target{0, 0, 4, 4};
    mac::CopyBits(src.pm(), dst.pm(), &beyond, &target, mac::srcCopy, nullptr);
    EXPECT_EQ(dst.Picture(0x7FFF, 0x7FFF - 1)[0].substr(0, 4), "??##");
    EXPECT_EQ(dst.Get(1, 1), 0x303u);
    EXPECT_EQ(dst.Get(1, 2), 0x7FFFu);
}

TEST(CopyBits, DitherCopyHalvesByAveragingEachTwoByTwoBlock)
{
    // 16 bits: each 5-bit channel is the rounded mean of its block; the top
    // bit comes from the block's first pixel.
    Canvas src(16, Rect{0, 0, 4, 6});
    auto rgb = [](UInt32 r, UInt32 g, UInt32 b) { return (r << 10) | (g << 5) | b; };
    const UInt32 block[4] = {rgb(31, 0, 1), rgb(0, 31, 2), rgb(1, 2, 3), rgb(0, 0, 3) | 0x8000};
    src.Fill(rgb(4, 8, 12));
    src.Set(0, 0, block[0] | 0x8000);
    src.Set(1, 0, block[1]);
    src.Set(0, 1, block[2]);
    src.Set(1, 1, block[3]);
    Canvas dst(16, Rect{0, 0, 4, 4});
    dst.Fill(0x7FFF);
    Rect all{0, 0, 4, 4}, half{0, 0, 2, 2};
    mac::CopyBits(src.pm(), dst.pm(), &all, &half, mac::ditherCopy, nullptr);
    // (31 + 0 + 1 + 0 + 2) / 4 = 8, (0 + 31 + 2 + 0 + 2) / 4 = 8, (1 + 2 + 3 + 3 + 2) / 4 = 2.
    EXPECT_EQ(dst.Get(0, 0), rgb(8, 8, 2) | 0x8000);
    EXPECT_EQ(dst.Get(1, 0), rgb(4, 8, 12));
    EXPECT_EQ(dst.Get(2, 2), 0x7FFFu);

    // Not exactly half, or between depths: the nearest pixel as before.
    dst.Fill(0x7FFF);
    Rect third{0, 0, 1, 1}, two{0, 0, 2, 2}, three{0, 0, 3, 3};
    mac::CopyBits(src.pm(), dst.pm(), &three, &third, mac::ditherCopy, nullptr);
    EXPECT_EQ(dst.Get(0, 0), block[0] | 0x8000);
    Canvas wide(32, Rect{0, 0, 2, 2});
    mac::CopyBits(src.pm(), wide.pm(), &all, &half, mac::ditherCopy, nullptr);
    EXPECT_EQ(wide.Get(0, 0), 0x00FF0008u);  // the block's first pixel widened

    // 32 bits: every byte averaged.
    Canvas src32(32, Rect{0, 0, 2, 2});
    const UInt32 px[4] = {0x10203040, 0x30405060, 0x00000000, 0x01010101};
    src32.Set(0, 0, px[0]);
    src32.Set(1, 0, px[1]);
    src32.Set(0, 1, px[2]);
    src32.Set(1, 1, px[3]);
    Canvas dst32(32, Rect{0, 0, 1, 1});
    Rect one{0, 0, 1, 1};
    mac::CopyBits(src32.pm(), dst32.pm(), &two, &one, mac::ditherCopy, nullptr);
    EXPECT_EQ(dst32.Get(0, 0), 0x10182028u);  // (0x41 + 2) / 4, (0x61 + 2) / 4, (0x81 + 2) / 4, (0xA1 + 2) / 4

    // A block past the source's bounds gives its first pixel where that lies
    // inside, and nothing where it does not.
    dst.Fill(0x7FFF);
    Rect beyond{2, 4, 6, 8}, target{0, 0, 2, 2};
    mac::CopyBits(src.pm(), dst.pm(), &beyond, &target, mac::ditherCopy, nullptr);
    EXPECT_EQ(dst.Get(0, 0), rgb(4, 8, 12));
    EXPECT_EQ(dst.Get(1, 0), 0x7FFFu);
}

TEST(CopyBits, TransparentModeSkipsTheBackgroundColour)
{
    Canvas dst(16, Rect{0, 0, 1, 4});
    Canvas src(16, Rect{0, 0, 1, 4});
    const UInt32 row[4] = {0x7FFF, 0x1234, 0x7C00, 0xFFFF};  // white, a colour, red, white with bit 15
    for (int h = 0; h < 4; ++h) src.Set(h, 0, row[h]);
    dst.Fill(0x0001);
    Rect r{0, 0, 1, 4};
    mac::CopyBits(src.pm(), dst.pm(), &r, &r, mac::transparent, nullptr);
    EXPECT_EQ(dst.Picture(0x0001, 0)[0], "#??#");
    EXPECT_EQ(dst.Get(1, 0), 0x1234u);

    // The current port's background colour is what is skipped.
    dst.Fill(0x0001);
    mac::RGBBackColor(&kRed);
    mac::CopyBits(src.pm(), dst.pm(), &r, &r, mac::transparent, nullptr);
    EXPECT_EQ(dst.Picture(0x0001, 0)[0], "??#?");
    mac::RGBBackColor(&kWhite);

    // At 8 bits the background is matched in the source's table: index 0.
    Canvas src8(8, Rect{0, 0, 1, 4});
    for (int h = 0; h < 4; ++h) src8.Set(h, 0, h % 2 ? 35 : 0);
    dst.Fill(0x0001);
    dst.MakeCurrent();
    mac::CopyBits(src8.pm(), dst.pm(), &r, &r, mac::transparent, nullptr);
    EXPECT_EQ(dst.Picture(0x7C00, 0x0001)[0], ".#.#");
}

TEST(CopyBits, MaskAndClipLimitTheDestination)
{
    Canvas src(32, Rect{0, 0, 4, 6});
    src.Fill(0xFF0000);
    Canvas dst(32, Rect{100, 200, 104, 206});  // the destination's own coordinates
    dst.Fill(0);
    Rect s{0, 0, 4, 6}, d{100, 200, 104, 206};

    mac::RgnHandle mask = mac::NewRgn();
    mac::OpenRgn();
    mac::FrameOval(&d);
    mac::CloseRgn(mask);
    mac::CopyBits(src.pm(), dst.pm(), &s, &d, mac::srcCopy, mask);
    EXPECT_EQ(dst.Picture(0xFF0000, 0), (Picture{".####.", "######", "######", ".####."}));

    // The current port's clip applies to copies into its pixmap ...
    dst.Fill(0);
    Rect clip{101, 200, 103, 203};
    mac::ClipRect(&clip);
    mac::CopyBits(src.pm(), dst.pm(), &s, &d, mac::srcCopy, mask);
    EXPECT_EQ(dst.Picture(0xFF0000, 0), (Picture{"......", "###...", "###...", "......"}));

    // ... and to nothing else.
    Canvas other(32, Rect{100, 200, 104, 206});
    other.Fill(0);
    dst.MakeCurrent();
    mac::CopyBits(src.pm(), other.pm(), &s, &d, mac::srcCopy, nullptr);
    EXPECT_EQ(other.Picture(0xFF0000, 0), Picture(4, "######"));
    mac::DisposeRgn(mask);
}

TEST(CopyBits, OverlappingRectsReadTheSourceAsItWas)
{
    for (int dv : {-1, 0, 1})
        for (int dh : {-2, 1}) {
            Canvas c(16, Rect{0, 0, 6, 6});
            Number(c, Rect{0, 0, 6, 6});
            Rect s{1, 1, 5, 5}, d = s;
            mac::OffsetRect(&d, SInt16(dh), SInt16(dv));
            mac::CopyBits(c.pm(), c.pm(), &s, &d, mac::srcCopy, nullptr);
            for (int v = d.top; v < d.bottom; ++v)
                for (int h = std::max<int>(d.left, 0); h < std::min<int>(d.right, 6); ++h)
                    EXPECT_EQ(c.Get(h, v), UInt32(0x100 * (v - dv) + (h - dh))) << dh << "," << dv;
        }
}

TEST(CopyBits, ThePictureRecorderSeesEveryCopy)
{
    static int calls = 0;
    static SInt16 lastMode = -1;
    static const Rect* lastDst = nullptr;
    mac::gPictureRecorder = [](const mac::BitMap*, const mac::BitMap*, const Rect*, const Rect* dstRect, SInt16 mode,
                               mac::RgnHandle) {
        ++calls;
        lastMode = mode;
        lastDst = dstRect;
    };
    Canvas c(16, Rect{0, 0, 2, 2});
    c.Set(0, 0, 0x1234);
    Rect s{0, 0, 1, 1}, d{1, 1, 2, 2};
    mac::CopyBits(mac::GetPortBitMapForCopyBits(c.world()), c.pm(), &s, &d, mac::transparent, nullptr);
    mac::gPictureRecorder = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastMode, mac::transparent);
    EXPECT_EQ(lastDst, &d);
    EXPECT_EQ(c.Get(1, 1), 0x1234u);  // and the copy is drawn
}

// ---------------------------------------------------------------------------

TEST(QuickDraw, WorldsKeepTheirOwnColourTables)
{
    mac::GWorldPtr w8, w16;
    Rect r{0, 0, 2, 2};
    ASSERT_EQ(mac::NewGWorld(&w8, 8, &r, nullptr, nullptr, 0), mac::noErr);
    ASSERT_EQ(mac::NewGWorld(&w16, 16, &r, nullptr, nullptr, 0), mac::noErr);
    mac::CTabHandle t8 = (*mac::GetGWorldPixMap(w8))->pmTable;
    ASSERT_NE(t8, nullptr);
    EXPECT_EQ((*t8)->ctSize, 255);
    EXPECT_EQ((*t8)->ctSeed, 8);
    EXPECT_EQ((*mac::GetGWorldPixMap(w16))->pmTable, nullptr);

    mac::CTabHandle grey = mac::GetCTable(36);
    mac::GWorldPtr wg;
    ASSERT_EQ(mac::NewGWorld(&wg, 8, &r, grey, nullptr, 0), mac::noErr);
    mac::CTabHandle copy = (*mac::GetGWorldPixMap(wg))->pmTable;
    EXPECT_NE(copy, grey);
    EXPECT_EQ((*copy)->ctSize, 15);
    EXPECT_EQ((*copy)->ctSeed, (*grey)->ctSeed);
    EXPECT_EQ((*copy)->ctTable[15].rgb.red, 0);
    mac::DisposeCTable(grey);
    for (mac::GWorldPtr w : {w8, w16, wg}) mac::DisposeGWorld(w);
}

TEST(QuickDraw, AWorldOverTheCallersPixels)
{
    long before = mac::LiveBlockCount();
    UInt16 pixels[3][5];  // rows of 4 pixels and one spare
    std::fill(&pixels[0][0], &pixels[0][0] + 15, UInt16(0x7FFF));
    Rect r{0, 0, 3, 4};
    mac::GWorldPtr world;
    ASSERT_EQ(mac::NewGWorldFromPtr(&world, 16, &r, nullptr, nullptr, 0, reinterpret_cast<Ptr>(pixels), 10),
              mac::noErr);
    mac::CGrafPtr oldPort;
    mac::GDHandle oldDevice;
    mac::GetGWorld(&oldPort, &oldDevice);
    mac::SetGWorld(world, nullptr);
    Rect paint{1, 1, 3, 3};
    mac::PaintRect(&paint);
    mac::SetGWorld(oldPort, oldDevice);
    mac::DisposeGWorld(world);
    EXPECT_EQ(mac::LiveBlockCount(), before);  // the buffer was not the world's to free
    for (int v = 0; v < 3; ++v)
        for (int h = 0; h < 5; ++h) {
            bool painted = v >= 1 && v < 3 && h >= 1 && h < 3;
            EXPECT_EQ(pixels[v][h], painted ? 0 : 0x7FFF) << h << "," << v;
        }

    Ptr buffer = reinterpret_cast<Ptr>(pixels);
    struct Bad {
        UInt32 format;
        Ptr buffer;
        SInt32 rowBytes;
    };
    for (Bad bad : {Bad{12, buffer, 10}, Bad{16, nullptr, 10}, Bad{16, buffer, 7}, Bad{16, buffer, 0x8000}}) {
        world = reinterpret_cast<mac::GWorldPtr>(1);
        EXPECT_EQ(mac::NewGWorldFromPtr(&world, bad.format, &r, nullptr, nullptr, 0, bad.buffer, bad.rowBytes),
                  mac::paramErr);
        EXPECT_EQ(world, nullptr);
    }
}

TEST(QuickDraw, RectArithmetic)
{
    Rect r{10, 10, 20, 30};
    mac::InsetRect(&r, 2, -3);
    EXPECT_EQ(r, (Rect{7, 12, 23, 28}));
    mac::InsetRect(&r, 12, 0);  // nothing left: the empty rect
    EXPECT_EQ(r, (Rect{0, 0, 0, 0}));

    Rect a{0, 0, 5, 5}, b{-2, 3, 4, 9}, u;
    mac::UnionRect(&a, &b, &u);
    EXPECT_EQ(u, (Rect{-2, 0, 5, 9}));
    EXPECT_TRUE(mac::PtInRect(Point{4, 4}, &a));
    EXPECT_FALSE(mac::PtInRect(Point{5, 4}, &a));
    EXPECT_TRUE(mac::EqualRect(&a, &a));
    EXPECT_FALSE(mac::EqualRect(&a, &b));

    // Same sizes translate; others scale, truncating toward zero.
    Rect from{0, 0, 10, 20}, moved{5, 7, 15, 27}, doubled{0, 0, 20, 40};
    Point p{3, 4};
    mac::MapPt(&p, &from, &moved);
    EXPECT_EQ(p, (Point{8, 11}));
    Rect m{1, 1, 3, 5};
    mac::MapRect(&m, &from, &doubled);
    EXPECT_EQ(m, (Rect{2, 2, 6, 10}));
    Rect third{0, 0, 10, 7};
    Point q{3, 5};
    mac::MapPt(&q, &from, &third);
    EXPECT_EQ(q, (Point{3, 1}));
}

}  // namespace
