#include "engine/gfx/PixelTools.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ProgramUtils.h"
#include "platform/ColorTables.h"
#include "platform/Time.h"

namespace {

// An 8-bit pixmap over a vector: width x height pixels, rows padded by `pad`
// bytes, bounds at (left, top).
struct BytePixMap {
    std::vector<UInt8> bytes;
    mac::PixMap pm{};
    mac::PixMap* master = &pm;

    BytePixMap(int width, int height, UInt8 fill, SInt16 left = 0, SInt16 top = 0, int pad = 2)
        : bytes(std::size_t((width + pad) * height), fill)
    {
        pm.baseAddr = reinterpret_cast<Ptr>(bytes.data());
        pm.rowBytes = SInt16((width + pad) | 0x8000);
        pm.bounds = Rect{top, left, SInt16(top + height), SInt16(left + width)};
        pm.pixelSize = 8;
    }
    mac::PixMapHandle handle() { return &master; }
    // Pixel at (x, y) in the pixmap's own coordinates.
    UInt8& at(int x, int y)
    {
        return bytes[std::size_t((y - pm.bounds.top) * (pm.rowBytes & 0x7FFF) + x - pm.bounds.left)];
    }
};

// Installs a manual clock for one test.
class FixedClock {
public:
    FixedClock() { mac::SetClock(&clock); }
    ~FixedClock() { mac::SetClock(nullptr); }
    mac::ManualClock clock;
};

// ---------------------------------------------------------------------------
// Outline tracing

TEST(TraceEdges, ThreeByThreeVisitsOnlyTheCentre)
{
    // Centre is the key; one neighbour (up-left) is the key too and stays
    // unmarked.
    const UInt8 source[9] = {0, 5, 5, 5, 0, 5, 5, 5, 5};
    struct Case {
        UInt8 diagonal;
        UInt8 expected[9];
    };
    for (const Case& c : {Case{0, {1, 9, 1, 9, 1, 9, 1, 9, 1}}, Case{1, {1, 9, 9, 9, 1, 9, 9, 9, 9}}}) {
        SCOPED_TRACE(int(c.diagonal));
        UInt8 bytes[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        TraceEdges_Chars(source, bytes, 3, 3, 0, 9, c.diagonal);
        EXPECT_EQ(std::vector<UInt8>(bytes, bytes + 9), std::vector<UInt8>(c.expected, c.expected + 9));

        UInt16 shorts[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        UInt16 source16[9];
        for (int i = 0; i < 9; ++i) source16[i] = source[i] ? 0x7FFF : 0x1234;
        TraceEdges_Shorts(source16, shorts, 3, 3, 0x1234, 9, c.diagonal);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(shorts[i], c.expected[i]) << i;

        Array<unsigned short> in(9), out(9);
        for (int i = 0; i < 9; ++i) in[UInt32(i)] = source16[i], out[UInt32(i)] = 1;
        TraceEdges_ArrayClass_Shorts(in, out, 3, 3, 0x1234, 9, c.diagonal);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(out[UInt32(i)], c.expected[i]) << i;
    }
}

TEST(TraceEdges, FlatRunWrapsAcrossRowEnds)
{
    // 4 x 4: the last element of row 1 (index 7) is visited; its right
    // neighbour is the first element of row 2.
    UInt8 source[16] = {};
    source[7] = 1;
    UInt8 marks[16] = {};
    TraceEdges_Chars(source, marks, 4, 4, 1, 2, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(marks[i], (i == 3 || i == 6 || i == 8 || i == 11) ? 2 : 0) << i;

    // Degenerate sizes visit nothing.
    UInt8 all[16];
    std::fill(std::begin(all), std::end(all), 1);
    for (SInt16 h : {0, 1, 2, -4}) TraceEdges_Chars(all, marks, 4, h, 1, 7, 1);
    for (UInt8 m : marks) EXPECT_NE(m, 7);
}

TEST(TraceEdges, ArraysTooSmallAreLeftAlone)
{
    Array<unsigned short> in(8), out(9);
    for (UInt32 i = 0; i < 8; ++i) in[i] = 0;
    TraceEdges_ArrayClass_Shorts(in, out, 3, 3, 0, 9, 1);
    for (UInt32 i = 0; i < 9; ++i) EXPECT_EQ(out[i], 0);
}

TEST(TraceEdges, BetweenPixMaps)
{
    BytePixMap src(6, 6, 5, 100, 50);
    src.at(102, 52) = 0;  // one key pixel inside the source rect
    const Rect srcRect{51, 101, 55, 105};
    const Rect dstRect{11, 21, 15, 25};

    BytePixMap dst(8, 8, 1, 20, 10);
    TraceEdges_PixMap(src.handle(), dst.handle(), &srcRect, &dstRect, nullptr, 0, 9, 0);
    // The key sits at (1, 1) of the rect: marks up, left, right, down of (22,
    // 12).
    for (int y = 10; y < 18; ++y)
        for (int x = 20; x < 28; ++x) {
            const bool mark = (x == 22 && (y == 11 || y == 13)) || (y == 12 && (x == 21 || x == 23));
            EXPECT_EQ(dst.at(x, y), mark ? 9 : 1) << x << "," << y;
        }

    // A clip that cuts the row of the key draws exactly the unclipped marks
    // that fall inside it.
    BytePixMap full(8, 8, 1, 20, 10);
    TraceEdges_PixMap(src.handle(), full.handle(), &srcRect, &dstRect, nullptr, 0, 9, 1);
    BytePixMap clipped(8, 8, 1, 20, 10);
    const Rect clip{12, 0, 100, 100};
    TraceEdges_PixMap(src.handle(), clipped.handle(), &srcRect, &dstRect, &clip, 0, 9, 1);
    for (int y = 10; y < 18; ++y)
        for (int x = 20; x < 28; ++x) EXPECT_EQ(clipped.at(x, y), y >= 12 ? full.at(x, y) : 1) << x << "," << y;
    EXPECT_EQ(clipped.at(21, 12), 9);
    EXPECT_EQ(clipped.at(23, 13), 9);

    // A source rect without a readable pixel all round draws nothing.
    BytePixMap untouched(8, 8, 1, 20, 10);
    const Rect atEdge{50, 100, 54, 104};
    src.at(100, 50) = 0;
    TraceEdges_PixMap(src.handle(), untouched.handle(), &atEdge, &dstRect, nullptr, 0, 9, 1);
    EXPECT_EQ(untouched.bytes, std::vector<UInt8>(untouched.bytes.size(), 1));
}

// ---------------------------------------------------------------------------
// Rect copies

TEST(RectCopies, MaskTakesTheFillWhereTheSourceIsZero)
{
    BytePixMap src(4, 4, 0, 10, 10);
    src.at(11, 11) = 7;
    src.at(13, 13) = 8;
    BytePixMap fill(4, 4, 3, 10, 10);
    BytePixMap dst(4, 4, 1);
    const Rect srcRect{10, 10, 14, 14};
    const Rect dstRect{0, 0, 4, 4};
    CopyRectMask(src.handle(), dst.handle(), fill.handle(), &srcRect, &dstRect, &srcRect, nullptr);
    EXPECT_EQ(dst.at(1, 1), 7);
    EXPECT_EQ(dst.at(3, 3), 8);
    EXPECT_EQ(dst.at(0, 0), 3);
    EXPECT_EQ(dst.at(2, 1), 3);
}

TEST(RectCopies, ClippingTrimsTheSourceByWhatWasCut)
{
    // Source pixel value = 10 x row + column.
    BytePixMap src(6, 6, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) src.at(x, y) = UInt8(10 * y + x);
    UInt8 identity[256];
    for (int i = 0; i < 256; ++i) identity[i] = UInt8(i);
    const Rect srcRect{1, 1, 5, 5};

    struct Case {
        Rect dstRect;
        Rect clip;
    };
    for (const Case& c : {
             Case{{0, 0, 4, 4}, {0, 0, 2, 3}},      // cut at bottom and right, top and
                                                    // left on the clip's edges
             Case{{-2, -1, 2, 3}, {0, 0, 10, 10}},  // cut at top and left by the bounds
             Case{{1, 1, 5, 5}, {2, 2, 4, 4}},      // cut all round
         }) {
        BytePixMap dst(6, 6, 99);
        CopyRectTranslateTwice(src.handle(), dst.handle(), &srcRect, &c.dstRect, &c.clip, identity, identity);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside =
                    y >= std::max(c.dstRect.top, c.clip.top) && y < std::min(c.dstRect.bottom, c.clip.bottom) &&
                    x >= std::max(c.dstRect.left, c.clip.left) && x < std::min(c.dstRect.right, c.clip.right);
                const int sy = y - c.dstRect.top + 1, sx = x - c.dstRect.left + 1;
                ASSERT_EQ(dst.at(x, y), inside ? 10 * sy + sx : 99) << x << "," << y;
            }
    }
}

TEST(RectCopies, TranslateTwiceAndRefusals)
{
    BytePixMap src(2, 1, 0);
    src.at(0, 0) = 1;
    src.at(1, 0) = 2;
    UInt8 first[256] = {}, second[256] = {};
    first[1] = 10, first[2] = 20;
    second[10] = 100, second[20] = 200;
    BytePixMap dst(2, 1, 0);
    const Rect r{0, 0, 1, 2};
    CopyRectTranslateTwice(src.handle(), dst.handle(), &r, &r, nullptr, first, second);
    EXPECT_EQ(dst.at(0, 0), 100);
    EXPECT_EQ(dst.at(1, 0), 200);

    // Unequal sizes, and a source rect outside the source's memory, draw nothing.
    BytePixMap untouched(4, 4, 42);
    const Rect wide{0, 0, 1, 3};
    const Rect outside{0, 5, 1, 7};
    CopyRectTranslateTwice(src.handle(), untouched.handle(), &wide, &r, nullptr, first, second);
    CopyRectTranslateTwice(src.handle(), untouched.handle(), &outside, &r, nullptr, first, second);
    EXPECT_EQ(untouched.bytes, std::vector<UInt8>(untouched.bytes.size(), 42));
}

TEST(RectCopies, StaticDissolve)
{
    FixedClock fixed;
    BytePixMap src(16, 16, 0);
    for (int i = 0; i < 256; ++i) src.at(i % 16, i / 16) = UInt8(i % 3 == 0 ? 0 : i);
    UInt8 table[256];
    for (int i = 0; i < 256; ++i) table[i] = UInt8(i < 128 ? 0 : 255 - i);
    const Rect r{0, 0, 16, 16};

    auto run = [&](SInt8 mode, const UInt8* t, UInt8 level) {
        BytePixMap dst(16, 16, 77);
        CopySpriteStatic(src.handle(), dst.handle(), &r, &r, nullptr, mode, t, level);
        return dst.bytes;
    };
    // Level 255 is a plain copy by the mode.
    for (SInt8 mode : {0, 1, 2, 3}) {
        for (const UInt8* t : {static_cast<const UInt8*>(nullptr), static_cast<const UInt8*>(table)}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << (t ? " with" : " without") << " a table");
            const std::vector<UInt8> got = run(mode, t, 255);
            for (int i = 0; i < 256; ++i) {
                const UInt8 s = src.at(i % 16, i / 16);
                const UInt8 v = t ? t[s] : s;
                const bool writes = mode == 0 || (mode == 1 && s) || (mode == 2 && t && v);
                ASSERT_EQ(got[std::size_t(i / 16 * 18 + i % 16)], writes ? v : 77) << i;
            }
        }
    }
    EXPECT_EQ(run(0, table, 0), BytePixMap(16, 16, 77).bytes);

    // A middle level writes some pixels and the same ones within one tick.
    const std::vector<UInt8> once = run(0, nullptr, 128);
    EXPECT_EQ(run(0, nullptr, 128), once);
    int written = 0;
    for (int i = 0; i < 256; ++i) written += once[std::size_t(i / 16 * 18 + i % 16)] != 77;
    EXPECT_GT(written, 64);
    EXPECT_LT(written, 192);
    // Pixels the mode skips draw no number: mode 1 draws one per non-zero pixel.
    const std::vector<UInt8> sparse = run(1, nullptr, 100);
    UInt32 seed = mac::TickCount();
    for (int i = 0; i < 256; ++i) {
        const UInt8 s = src.at(i % 16, i / 16);
        const bool drawn = s && UInt8(SubRandom_Seed(&seed)) <= 100;
        ASSERT_EQ(sparse[std::size_t(i / 16 * 18 + i % 16)], drawn ? s : 77) << i;
    }
    fixed.clock.AdvanceMilliseconds(100);
    EXPECT_NE(run(0, nullptr, 128), once);
}

// ---------------------------------------------------------------------------
// Average colour

TEST(RectColor, AveragesThroughTheDeviceTable)
{
    BytePixMap pm(4, 2, 0, 30, 40);
    pm.at(31, 40) = 35;   // a red of the standard table
    pm.at(32, 41) = 215;  // a ramp red
    mac::RGBColor a, b;
    mac::Index2Color(35, &a);
    mac::Index2Color(215, &b);
    mac::RGBColor white;
    mac::Index2Color(0, &white);

    const Rect r{40, 30, 42, 34};
    mac::RGBColor got;
    GetRectColor(pm.handle(), &r, &got, 1);
    EXPECT_EQ(got.red, (UInt32(a.red) + b.red) / 2);
    EXPECT_EQ(got.green, (UInt32(a.green) + b.green) / 2);

    GetRectColor(pm.handle(), &r, &got, 0);
    EXPECT_EQ(got.red, (UInt32(a.red) + b.red + 6u * white.red) / 8);
    EXPECT_EQ(got.blue, (UInt32(a.blue) + b.blue + 6u * white.blue) / 8);

    // Nothing counted: black, no division by zero.
    BytePixMap blank(2, 2, 0);
    const Rect all{0, 0, 2, 2};
    GetRectColor(blank.handle(), &all, &got, 1);
    EXPECT_EQ(got.red + got.green + got.blue, 0);
}

// ---------------------------------------------------------------------------
// Rect transforms

TEST(RectTransforms, TransformRect)
{
    const Rect in{0, 0, 10, 20};
    Rect out;
    TransformRect(&in, &out, 1);
    EXPECT_EQ(out.top, -5);
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.bottom, 15);
    EXPECT_EQ(out.right, 15);
    TransformRect(&in, &out, -1);  // any odd count turns
    EXPECT_EQ(out.left, 5);
    TransformRect(&in, &out, 2);
    EXPECT_EQ(out.bottom, 10);
    EXPECT_EQ(out.right, 20);
}

TEST(RectTransforms, TransformSubRect)
{
    const Rect outer{0, 0, 10, 20};         // 20 wide, 10 high
    const Rect target{100, 200, 120, 210};  // 10 wide, 20 high: centre (205, 110)
    struct Case {
        Rect sub;
        UInt8 flipH, flipV;
        SInt8 turns;
        Rect expected;
    };
    for (const Case& c : {
             Case{{4, 9, 6, 11}, 0, 0, 0, {109, 204, 111, 206}},  // the centre stays at the centre
             Case{{0, 0, 2, 4}, 0, 0, 0, {105, 195, 107, 199}},   // top-left corner
             Case{{0, 0, 2, 4}, 1, 0, 0, {105, 211, 107, 215}},   // mirrored to the
                                                                  // right
             Case{{0, 0, 2, 4}, 0, 1, 0, {113, 195, 115, 199}},   // mirrored to the
                                                                  // bottom
             Case{{0, 0, 2, 4}, 0, 0, 2, {113, 211, 115, 215}},   // half turn: both
                                                                  // mirrors
             Case{{0, 0, 2, 4}, 0, 0, 1, {116, 200, 120, 202}},   // quarter turn
             Case{{0, 0, 2, 4}, 0, 0, 3, {100, 208, 104, 210}},   // three quarters
             Case{{0, 0, 2, 4}, 1, 0, 1, {100, 200, 104, 202}},   // turn, then the
                                                                  // exchanged flip
             Case{{0, 0, 2, 4}, 0, 0, 4, {105, 195, 107, 199}},   // other counts:
                                                                  // unchanged
         }) {
        Rect out;
        TransformSubRect(&outer, &c.sub, &target, &out, c.flipH, c.flipV, c.turns);
        EXPECT_EQ(std::vector<int>({out.top, out.left, out.bottom, out.right}),
                  std::vector<int>({c.expected.top, c.expected.left, c.expected.bottom, c.expected.right}))
            << "flips " << int(c.flipH) << int(c.flipV) << " turns " << int(c.turns);
    }
}

// ---------------------------------------------------------------------------
// Static noise

TEST(RectCopies, PaintStaticDrawsTheSeededNoise)
{
    FixedClock fixed;
    UInt8 table[256];
    for (int i = 0; i < 256; ++i) table[i] = UInt8(255 - i);
    // The rect reaches past the pixmap's top-left; the clip keeps its first row
    // and column out as well.
    const Rect rect{8, 8, 14, 14};
    const Rect clip{11, 11, 30, 30};
    const Rect painted{11, 11, 14, 14};
    struct Case {
        SInt8 mode;
        bool withTable;
        UInt8 level;
    };
    const Case cases[] = {{0, false, 255}, {1, true, 255}, {0, true, 90},  {1, false, 90},
                          {0, false, 200}, {2, false, 90}, {-1, true, 255}, {1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " level " << int(c.level)
                                        << (c.withTable ? " with" : " without") << " a table");
        const UInt8* t = c.withTable ? table : nullptr;
        BytePixMap pm(8, 8, 77, 10, 10);
        PaintRectStatic(pm.handle(), &rect, &clip, c.mode, t, c.level);

        UInt32 seed = mac::TickCount();
        const bool draws = c.level != 0 && (c.mode == 0 || c.mode == 1);
        for (int y = 10; y < 18; ++y) {
            for (int x = 10; x < 18; ++x) {
                const Point pt{SInt16(y), SInt16(x)};
                if (!draws || !mac::PtInRect(pt, &painted)) {
                    ASSERT_EQ(pm.at(x, y), 77) << x << "," << y;
                    continue;
                }
                UInt8 want = 77;
                const UInt32 n = SubRandom_Seed(&seed);
                if (c.level == 255)
                    want = t ? t[n & 0xFF] : UInt8(n);
                else if ((n & 0xFF) <= c.level) {
                    const UInt32 n2 = SubRandom_Seed(&seed);
                    want = t ? t[n2 & 0xFF] : UInt8(n2);
                } else if (c.mode == 0)
                    want = t ? t[255] : 255;
                ASSERT_EQ(pm.at(x, y), want) << x << "," << y;
            }
        }
    }
    // A rect outside the clip, or a null pixmap, draws nothing.
    BytePixMap pm(8, 8, 77, 10, 10);
    const Rect away{20, 20, 24, 24};
    PaintRectStatic(pm.handle(), &away, nullptr, 0, nullptr, 255);
    PaintRectStatic(nullptr, &rect, nullptr, 0, nullptr, 255);
    EXPECT_EQ(pm.bytes, BytePixMap(8, 8, 77, 10, 10).bytes);
}

// A registered pixmap, destroyed with the test.
struct World {
    mac::PixMapHandle pm = nullptr;
    World(SInt16 depth, const Rect& r)
    {
        EXPECT_EQ(CreatePixMap(depth, &pm, &r, 1, 0, 1), 0);
    }
    ~World() { DestroyPixMap(&pm); }
    UInt8* Row(int y) const { return reinterpret_cast<UInt8*>((*pm)->baseAddr) + y * ((*pm)->rowBytes & 0x7FFF); }
    UInt16& At16(int x, int y) const { return reinterpret_cast<UInt16*>(Row(y))[x]; }
    UInt8& At8(int x, int y) const { return Row(y)[x]; }
};

// Makes a pixmap's world current for one test.
struct CurrentWorld {
    explicit CurrentWorld(mac::PixMapHandle pm)
    {
        PushPort();
        mac::SetGWorld(GetPixMapGWorld(pm), nullptr);
    }
    ~CurrentWorld() { PopPort(); }
};

TEST(RectCopies, PaintStaticAtLevelZeroPaintsTheWholeRectInTheMainColour)
{
    mac::CTabHandle saved = mainCLUT;
    mainCLUT = mac::GetCTable(8);
    ASSERT_NE(mainCLUT, nullptr);
    {
        World w(8, Rect{0, 0, 6, 6});
        UInt8 table[256] = {};
        table[255] = 35;
        const Rect rect{1, 1, 5, 5};
        const Rect clip{0, 0, 1, 1};  // not consulted here
        PaintRectStatic(w.pm, &rect, &clip, 1, table, 0);  // mode 1: nothing
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) ASSERT_EQ(w.At8(x, y), 0) << x << "," << y;

        PaintRectStatic(w.pm, &rect, &clip, 0, table, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
                ASSERT_EQ(w.At8(x, y), inside ? 35 : 0) << x << "," << y;
            }
        PaintRectStatic(w.pm, &rect, &clip, 0, nullptr, 0);
        EXPECT_EQ(w.At8(2, 2), 255);
    }
    mac::DisposeCTable(mainCLUT);
    mainCLUT = saved;
}

// ---------------------------------------------------------------------------
// Rounded rects

constexpr UInt16 kGrey16 = UInt16((30 << 10) | (30 << 5) | 30);
constexpr UInt16 kWhite16 = 0x7FFF;

// Whether (x, y) of a 40 x 40 destination is inside the rounded rect framed on
// (0, 0, 40, 40) with corner 20: its corner pixels are out, its middle in.
void ExpectRoundShape(const World& dst, UInt16 inside, UInt16 outside)
{
    EXPECT_EQ(dst.At16(0, 0), outside);
    EXPECT_EQ(dst.At16(39, 0), outside);
    EXPECT_EQ(dst.At16(0, 39), outside);
    EXPECT_EQ(dst.At16(39, 39), outside);
    EXPECT_EQ(dst.At16(20, 20), inside);
    EXPECT_EQ(dst.At16(20, 0), inside);
    EXPECT_EQ(dst.At16(0, 20), inside);
    EXPECT_EQ(dst.At16(35, 36), inside);  // in the second row and column of tiles
}

TEST(RoundRects, CopyMasksByTheRoundedRectOrItsComplementInTheMainRect)
{
    const Rect r{0, 0, 40, 40};
    World src(16, r), dst(16, r);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) src.At16(x, y) = kGrey16;
    CurrentWorld current(dst.pm);
    const Rect savedMain = mainRECT;

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) dst.At16(x, y) = kWhite16;
    CopyRoundRect(src.pm, dst.pm, &r, &r, mac::srcCopy, 20, 0);
    ExpectRoundShape(dst, kGrey16, kWhite16);
    EXPECT_FALSE(mac::EmptyRgn(rgn));

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) dst.At16(x, y) = kWhite16;
    mainRECT = r;
    CopyRoundRect(src.pm, dst.pm, &r, &r, mac::srcCopy, 20, 1);
    ExpectRoundShape(dst, kWhite16, kGrey16);
    mainRECT = savedMain;
}

// The highlight keeps its scratch pixmaps; each test releases them again.
struct ScratchGuard {
    ~ScratchGuard() { DisposeScratchPixMaps(); }
};

TEST(RoundRects, HiliteScalesTheColoursOfSixteenBitDestinations)
{
    ScratchGuard scratchGuard;
    const Rect r{0, 0, 40, 40};
    World src(16, r), dst(16, r);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) src.At16(x, y) = kGrey16;
    CurrentWorld current(dst.pm);
    const Rect savedMain = mainRECT;
    mainRECT = r;

    // Level 24 copies the rounded rect unchanged, across tiles of 32 pixels.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) dst.At16(x, y) = kWhite16;
    rectW = rectH = 0;
    HiliteRoundRect(src.pm, dst.pm, &r, &r, 20, 24, 0);
    ExpectRoundShape(dst, kGrey16, kWhite16);
    EXPECT_EQ(rectW, 32);
    EXPECT_EQ(rectH, 32);
    ASSERT_NE(scratchPmap[0], nullptr);
    ASSERT_NE(scratchPmap[1], nullptr);
    ASSERT_NE(scratchPmap[2], nullptr);
    EXPECT_EQ((*scratchPmap[1])->pixelSize, 16);

    // Level 12 (factor 16) halves the channels, level 36 (48) brightens them.
    for (SInt16 level : {12, 36}) {
        SCOPED_TRACE(level);
        HiliteRoundRect(src.pm, dst.pm, &r, &r, 20, level, 0);
        EXPECT_EQ(dst.At16(0, 0), kWhite16);
        for (Point p : {Point{20, 20}, Point{36, 35}}) {
            const UInt16 px = dst.At16(p.h, p.v);
            const int red = (px >> 10) & 31, green = (px >> 5) & 31, blue = px & 31;
            EXPECT_EQ(red, green);
            EXPECT_EQ(green, blue);
            if (level == 12) {
                EXPECT_GE(red, 14);
                EXPECT_LE(red, 16);
            } else {
                EXPECT_EQ(red, 31);
            }
        }
    }
    mainRECT = savedMain;
}

TEST(RoundRects, HiliteCopiesEightBitIndexesAsTheyAre)
{
    ScratchGuard scratchGuard;
    const Rect r{0, 0, 40, 40};
    World src(8, r), dst(8, r);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) src.At8(x, y) = UInt8(1 + (x + y) % 200);
    // The destination's colours are in another order under a fresh seed: the
    // scratch takes that seed, so no index is matched by colour on the way.
    mac::CTabHandle table = (*dst.pm)->pmTable;
    ASSERT_NE(table, nullptr);
    for (int i = 1, j = (*table)->ctSize - 1; i < j; ++i, --j)
        std::swap((*table)->ctTable[i].rgb, (*table)->ctTable[j].rgb);
    mac::CTabChanged(table);
    CurrentWorld current(dst.pm);
    const Rect savedMain = mainRECT;
    mainRECT = r;
    HiliteRoundRect(src.pm, dst.pm, &r, &r, 20, 16, 0);
    EXPECT_EQ(dst.At8(0, 0), 0);
    EXPECT_EQ(dst.At8(39, 39), 0);
    for (Point p : {Point{20, 20}, Point{36, 35}, Point{3, 20}}) EXPECT_EQ(dst.At8(p.h, p.v), src.At8(p.h, p.v));
    mainRECT = savedMain;
}

void HiliteThirtyTwoBits()
{
    const Rect r{0, 0, 8, 8};
    World src(32, r), dst(32, r);
    CurrentWorld current(dst.pm);
    HiliteRoundRect(src.pm, dst.pm, &r, &r, 20, 24, 0);
}

TEST(RoundRectsDeathTest, HiliteStopsOnThirtyTwoBits)
{
    EXPECT_EXIT(HiliteThirtyTwoBits(), ::testing::ExitedWithCode(1),
                "HiliteRoundRect needs to be finished for 32 bits");
}

}  // namespace
