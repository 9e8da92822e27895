// The sprite blitter's pixel workers, called directly with argument records
// built by hand over small pixel buffers framed by canary borders.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/gfx/GraphicUtils.h"
#include "engine/blit/SpriteBlit.h"
#include "platform/Reporter.h"

namespace {

template <class P>
constexpr P Key()
{
    return sizeof(P) == 1 ? P(0) : sizeof(P) == 2 ? P(0x7FFF) : P(0x00FFFFFF);
}

template <class P>
constexpr UInt32 LookupIndex(P p)
{
    return sizeof(P) == 1 ? p : sizeof(P) == 2 ? (p & 0x7FFFu) : (p & 0x00FFFFFFu);
}

// A pixel buffer of width x height with a border of canary pixels around it.
template <class P>
struct Canvas {
    static constexpr int kBorder = 4;
    int width, height, row;
    std::vector<P> pixels;

    Canvas(int w, int h, P fill, P canary = P(0x5A))
        : width(w), height(h), row(w + 2 * kBorder), pixels(std::size_t(row) * (h + 2 * kBorder), canary)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = fill;
    }
    P& at(int x, int y) { return pixels[std::size_t((y + kBorder) * row + x + kBorder)]; }
    P* ptr(int x, int y) { return &at(x, y); }
    std::vector<P> Row(int y)
    {
        std::vector<P> r;
        for (int x = 0; x < width; ++x) r.push_back(at(x, y));
        return r;
    }
    void SetRow(int y, const std::vector<P>& values)
    {
        int x = 0;
        for (P v : values) at(x++, y) = v;
    }
};

// The record for an unscaled blit of the whole source canvas onto the top-left
// of the destination, row by row without turning.
template <class P>
SpriteBlitArgs CopyArgs(SInt32 mode, Canvas<P>& src, Canvas<P>& dst, Canvas<P>* mask = nullptr)
{
    SpriteBlitArgs a{};
    a.mode = mode;
    a.src = src.ptr(0, 0);
    a.dst = dst.ptr(0, 0);
    a.mask = mask ? mask->ptr(0, 0) : nullptr;
    a.colStep = 1;
    a.srcRow = src.row;
    a.dstRow = dst.row;
    a.maskRow = mask ? mask->row : 0;
    a.srcRowSkip = src.row - src.width;
    a.dstEnd = dst.ptr(0, src.height);
    a.width = src.width;
    a.color = -1;
    return a;
}

// Points the global scale table at a table of the test's own for one scope.
class ScaleTableScope {
public:
    explicit ScaleTableScope(std::vector<SInt32> entries) : entries_(std::move(entries))
    {
        entries_.resize(1024, 0);
        savedTable_ = scaleTABLE;
        savedSize_ = scaleTABLESize;
        scaleTABLE = entries_.data();
        scaleTABLESize = SInt32(entries_.size());
    }
    ~ScaleTableScope()
    {
        scaleTABLE = savedTable_;
        scaleTABLESize = savedSize_;
    }
    SInt32* data() { return entries_.data(); }

private:
    std::vector<SInt32> entries_;
    SInt32* savedTable_;
    SInt32 savedSize_;
};

// A scaled blit of the whole destination canvas, unclipped and unturned: the
// table and the row terms are given.
template <class P>
SpriteBlitArgs ScaleArgs(SInt32 mode, Canvas<P>& src, Canvas<P>& dst, bool shrink, SInt32 rowInc, SInt32 rowLimit,
                         SInt32 rowErrorStart, Canvas<P>* mask = nullptr)
{
    SpriteBlitArgs a = CopyArgs(mode, src, dst, mask);
    a.dstEnd = dst.ptr(0, dst.height);
    a.width = dst.width;
    a.srcRowSkip = 0;
    a.rowCode = 0;
    a.shrink = shrink ? 1 : 0;
    a.rowErrorInc = rowInc;
    a.rowErrorLimit = rowLimit;
    a.rowErrorStart = rowErrorStart;
    return a;
}

using U8 = std::vector<UInt8>;
using U16 = std::vector<UInt16>;

// ---------------------------------------------------------------------------
// Tables and names

TEST(SpriteWorkerTables, PlainTablesHoldSixteenNamedMembers)
{
    struct Case {
        SpriteWorker* table;
        const char* family;
    };
    const Case cases[] = {{CopySprite8Jump, "COPY8"},   {CopySprite16Jump, "COPY16"},   {CopySprite32Jump, "COPY32"},
                          {ScaleSprite8Jump, "SCALE8"}, {ScaleSprite16Jump, "SCALE16"}, {ScaleSprite32Jump, "SCALE32"}};
    const char* words[] = {"lookup", "color", "trans", "mask"};
    for (const Case& c : cases) {
        for (int slot = 0; slot < kSpriteWorkerSlots; ++slot) {
            if (slot >= 16) {
                EXPECT_EQ(c.table[slot], nullptr) << c.family << " slot " << slot;
                EXPECT_EQ(SpriteWorkerName(c.table, slot), nullptr);
                continue;
            }
            std::string name = c.family;
            for (int bit = 0; bit < 4; ++bit) name += std::string((slot & (8 >> bit)) ? "_X_" : "___") + words[bit];
            if (slot >= 12) name += "_UNUSED";
            ASSERT_NE(c.table[slot], nullptr) << name;
            ASSERT_NE(SpriteWorkerName(c.table, slot), nullptr) << name;
            EXPECT_EQ(std::string(SpriteWorkerName(c.table, slot)), name);
        }
    }
    EXPECT_STREQ(SpriteWorkerName(CopySprite16Jump, 5), "COPY16___lookup_X_color___trans_X_mask");
    EXPECT_STREQ(SpriteWorkerName(CopySprite8Jump, 0), "COPY8___lookup___color___trans___mask");
    EXPECT_STREQ(SpriteWorkerName(ScaleSprite8Jump, 11), "SCALE8_X_lookup___color_X_trans_X_mask");
    EXPECT_EQ(SpriteWorkerName(CopySprite16Jump, -1), nullptr);
    EXPECT_EQ(SpriteWorkerName(CopySprite16Jump, kSpriteWorkerSlots), nullptr);
    EXPECT_EQ(SpriteWorkerName(nullptr, 0), nullptr);
}

TEST(SpriteWorkerTables, EffectAndTestTables)
{
    struct Case {
        SpriteWorker* table;
        const char* slot0;
        const char* slot1;
        int filled;
    };
    const Case cases[] = {
        {CopySpriteFX8Jump, "COPY8___mask", "COPY8_X_mask", 2},
        {CopySpriteFX16Jump, "COPY16___mask", "COPY16_X_mask", 2},
        {CopySpriteFX32Jump, "COPY32___mask", "COPY32_X_mask", 2},
        {ScaleSpriteFX8Jump, "SCALE8___mask", "SCALE8_X_mask", 2},
        {ScaleSpriteFX16Jump, "SCALE16___mask", "SCALE16_X_mask", 2},
        {ScaleSpriteFX32Jump, "SCALE32___mask", "SCALE32_X_mask", 2},
        {TestSpriteFX16Jump, "TEST16___lookup___color___mask", "TEST16___lookup___color___mask", 2},
        {TestSprite16Jump, "TEST16___lookup___color___trans___mask", "TEST16___lookup___color___trans___mask", 16},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SpriteWorkerName(c.table, 0), c.slot0);
        EXPECT_STREQ(SpriteWorkerName(c.table, 1), c.slot1);
        for (int slot = 0; slot < kSpriteWorkerSlots; ++slot) {
            if (slot < c.filled) {
                EXPECT_NE(c.table[slot], nullptr) << c.slot0 << " slot " << slot;
                EXPECT_STREQ(SpriteWorkerName(c.table, slot), slot < 1 ? c.slot0 : c.slot1);
            } else {
                EXPECT_EQ(c.table[slot], nullptr) << c.slot0 << " slot " << slot;
            }
        }
    }
    // One generic worker serves every filled slot of a test table.
    for (int slot = 1; slot < 16; ++slot) EXPECT_EQ(TestSprite16Jump[slot], TestSprite16Jump[0]);
    EXPECT_EQ(TestSpriteFX16Jump[1], TestSpriteFX16Jump[0]);
}

TEST(SpriteWorkerStubs, AlertWithTheirOwnNameAndDrawNothing)
{
    mac::ReporterSetEcho(false);
    SpriteWorker* tables[] = {CopySprite8Jump, CopySprite16Jump, CopySprite32Jump,
                              ScaleSprite8Jump, ScaleSprite16Jump, ScaleSprite32Jump};
    Canvas<UInt32> src(2, 2, 3), dst(2, 2, 5), mask(2, 2, 0);
    const auto before = dst.pixels;
    std::vector<UInt32> lookup(16, 1);
    ScaleTableScope scale({1, 1, 0});
    for (SpriteWorker* table : tables) {
        for (int slot = 12; slot < 16; ++slot) {
            mac::ReporterReset();
            // The stubs read nothing: any depth's record will do.
            SpriteBlitArgs a = ScaleArgs<UInt32>(0, src, dst, false, 2, 2, 1, &mask);
            a.lookup = lookup.data();
            a.color = 7;
            table[slot](a);
            ASSERT_EQ(mac::ReporterCount(), 1);
            const mac::ReportRecord* r = mac::ReporterRecent(0);
            EXPECT_EQ(r->kind, mac::ReportKind::kAlert);
            const char* name = SpriteWorkerName(table, slot);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->message + 1), r->message[0]), name);
            EXPECT_EQ(r->detail[0], 0);
            EXPECT_EQ(dst.pixels, before) << name;
        }
    }
    mac::ReporterReset();
    mac::ReporterSetEcho(true);
}

// ---------------------------------------------------------------------------
// Which modes each member draws

template <class P>
class PlainMembers : public ::testing::Test {};
using Depths = ::testing::Types<UInt8, UInt16, UInt32>;
TYPED_TEST_SUITE(PlainMembers, Depths);

// The plain copy and scaled tables of a depth.
template <class P>
std::array<SpriteWorker*, 2> PlainTablesOf()
{
    if constexpr (sizeof(P) == 1) return {CopySprite8Jump, ScaleSprite8Jump};
    if constexpr (sizeof(P) == 2) return {CopySprite16Jump, ScaleSprite16Jump};
    return {CopySprite32Jump, ScaleSprite32Jump};
}

TYPED_TEST(PlainMembers, DrawExactlyTheirModes)
{
    using P = TypeParam;
    constexpr P K = Key<P>();
    // A source of non-key pixels over a non-key destination; the mask has key
    // and non-key pixels, so that every mode of a mask member draws somewhere.
    Canvas<P> src(4, 1, 3);
    Canvas<P> mask(4, 1, K);
    mask.at(1, 0) = 9;
    mask.at(3, 0) = 9;
    std::vector<P> lookup(sizeof(P) == 1 ? 256 : 1 << 16, P(9));
    std::vector<P> trans(1 << 16, P(11));
    ScaleTableScope scale({1, 1, 1, 1, 0});
    for (SpriteWorker* table : PlainTablesOf<P>()) {
        for (int slot = 0; slot < 12; ++slot) {
            const bool hasMask = slot & 1, lookupOrColor = slot & 12;
            for (SInt32 mode = -1; mode <= 20; ++mode) {
                Canvas<P> dst(4, 1, 5);
                const auto before = dst.pixels;
                SpriteBlitArgs a = table == PlainTablesOf<P>()[0]
                                       ? CopyArgs<P>(mode, src, dst, hasMask ? &mask : nullptr)
                                       : ScaleArgs<P>(mode, src, dst, false, 1, 1, 0, hasMask ? &mask : nullptr);
                a.lookup = lookup.data();  // colour members may be handed one directly
                a.color = (slot & 4) ? 7 : -1;
                a.trans = (slot & 2) ? reinterpret_cast<const UInt8*>(trans.data()) : nullptr;
                table[slot](a);
                const int base = mode >= 16 ? mode - 16 : mode;
                bool expected = base >= 0 && base <= (lookupOrColor ? 3 : 2) && (mode < 16 || hasMask);
                EXPECT_EQ(dst.pixels != before, expected) << SpriteWorkerName(table, slot) << " mode " << mode;
            }
        }
    }
}

TYPED_TEST(PlainMembers, KeyColourIsTheWholePixel)
{
    using P = TypeParam;
    constexpr P K = Key<P>();
    constexpr P kAllOnes = P(~P(0));  // not the key at 16 and 32 bits; at 8 bits the key is 0
    Canvas<P> src(4, 1, 0);
    src.SetRow(0, {K, 6, kAllOnes, 1});
    for (SpriteWorker* table : PlainTablesOf<P>()) {
        ScaleTableScope scale({1, 1, 1, 1, 0});
        auto run = [&](SInt32 mode, Canvas<P>& dst) {
            SpriteBlitArgs a = table == PlainTablesOf<P>()[0] ? CopyArgs<P>(mode, src, dst)
                                                              : ScaleArgs<P>(mode, src, dst, false, 1, 1, 0);
            table[0](a);
        };
        Canvas<P> dst(4, 1, 8);
        run(1, dst);
        EXPECT_EQ(dst.Row(0), (std::vector<P>{8, 6, kAllOnes, 1}));
        // Mode 2 also leaves key-coloured destination pixels alone.
        Canvas<P> keyed(4, 1, 8);
        keyed.SetRow(0, {8, K, 8, K});
        run(2, keyed);
        EXPECT_EQ(keyed.Row(0), (std::vector<P>{8, K, kAllOnes, K}));
        Canvas<P> opaque(4, 1, 8);
        run(0, opaque);
        EXPECT_EQ(opaque.Row(0), src.Row(0));
    }
}

// ---------------------------------------------------------------------------
// The per-pixel rule of the 16-bit copy members

constexpr UInt16 K16 = 0x7FFF;

TEST(CopyWorkers16, MaskSenseAndMaskWalk)
{
    // Two rows; the mask's rows are longer than the destination's, and its
    // pointer moves over every visited pixel, drawn or not.
    Canvas<UInt16> src(3, 2, 0);
    src.SetRow(0, {1, K16, 3});
    src.SetRow(1, {4, 5, K16});
    Canvas<UInt16> mask(6, 2, 0);
    mask.SetRow(0, {K16, K16, 9});
    mask.SetRow(1, {9, K16, K16});
    struct Case {
        SInt32 mode;
        U16 row0, row1;
    };
    const Case cases[] = {
        {0, {1, K16, 8}, {8, 5, K16}},  // where the mask is the key
        {16, {8, 8, 3}, {4, 8, 8}},     // where it is not
        {17, {8, 8, 3}, {4, 8, 8}},     // and the source is not the key
        {1, {1, 8, 8}, {8, 5, 8}},
        {2, {1, 8, 8}, {8, 5, 8}},
    };
    for (const Case& c : cases) {
        Canvas<UInt16> dst(3, 2, 8);
        CopySprite16Jump[1](CopyArgs<UInt16>(c.mode, src, dst, &mask));
        EXPECT_EQ(dst.Row(0), c.row0) << "mode " << c.mode;
        EXPECT_EQ(dst.Row(1), c.row1) << "mode " << c.mode;
    }
    // Mode 17 with a key source under a non-key mask pixel draws nothing there.
    Canvas<UInt16> dst(3, 2, 8);
    src.at(2, 0) = K16;
    CopySprite16Jump[1](CopyArgs<UInt16>(17, src, dst, &mask));
    EXPECT_EQ(dst.Row(0), (U16{8, 8, 8}));
}

TEST(CopyWorkers16, ColourMembers)
{
    Canvas<UInt16> src(4, 1, 0);
    src.SetRow(0, {K16, 2, 3, K16});
    U16 lookup(32768, 1);
    lookup[3] = K16;   // a drawn pixel whose entry is the key
    lookup[K16] = 6;   // a key pixel whose entry is not
    struct Case {
        SInt32 mode;
        bool withLookup;
        U16 expected;
    };
    const Case cases[] = {
        {0, false, {7, 7, 7, 7}},  // the rect is filled, whatever the source
        {1, false, {8, 7, 7, 8}},  // the colour in the source's shape
        {3, false, {8, 8, 8, 8}},  // mode 3 needs a lookup table
        {3, true, {7, 7, 8, 7}},   // which decides where the colour goes
    };
    for (const Case& c : cases) {
        Canvas<UInt16> dst(4, 1, 8);
        SpriteBlitArgs a = CopyArgs<UInt16>(c.mode, src, dst);
        a.color = 7;
        a.lookup = c.withLookup ? lookup.data() : nullptr;
        CopySprite16Jump[4](a);
        EXPECT_EQ(dst.Row(0), c.expected) << "mode " << c.mode;
    }
}

TEST(CopyWorkers16, ModeThreeTestsTheDestinationOnlyInSomeMembers)
{
    // Slot 5 (colour with mask) skips key destinations in mode 3; slot 4 does not.
    Canvas<UInt16> src(2, 1, 2);
    Canvas<UInt16> mask(2, 1, K16);
    U16 lookup(32768, 1);
    for (int slot : {4, 5}) {
        Canvas<UInt16> dst(2, 1, 8);
        dst.SetRow(0, {K16, 8});
        SpriteBlitArgs a = CopyArgs<UInt16>(3, src, dst, (slot & 1) ? &mask : nullptr);
        a.color = 7;
        a.lookup = lookup.data();
        CopySprite16Jump[slot](a);
        EXPECT_EQ(dst.Row(0), (slot == 5 ? U16{K16, 7} : U16{7, 7})) << "slot " << slot;
    }
}

TEST(CopyWorkers16, LookupMembers)
{
    Canvas<UInt16> src(3, 1, 0);
    src.SetRow(0, {K16, 3, 4});
    U16 lookup(32768, 0);
    for (int i = 0; i < 32768; ++i) lookup[std::size_t(i)] = UInt16(i + 100);
    lookup[K16] = 6;  // a key source pixel whose entry is not the key
    lookup[3] = K16;  // a non-key source pixel whose entry is the key
    struct Case {
        SInt32 mode;
        U16 expected;
    };
    const Case cases[] = {
        {3, {6, 8, 104}},      // the entry decides
        {1, {8, K16, 104}},    // the source decides; the entry is written, key or not
        {0, {6, K16, 104}},
    };
    for (const Case& c : cases) {
        Canvas<UInt16> dst(3, 1, 8);
        SpriteBlitArgs a = CopyArgs<UInt16>(c.mode, src, dst);
        a.lookup = lookup.data();
        CopySprite16Jump[8](a);
        EXPECT_EQ(dst.Row(0), c.expected) << "mode " << c.mode;
    }
    // Without a table a lookup member draws nothing.
    Canvas<UInt16> dst(3, 1, 8);
    const auto before = dst.pixels;
    CopySprite16Jump[8](CopyArgs<UInt16>(0, src, dst));
    EXPECT_EQ(dst.pixels, before);
}

TEST(CopyWorkers16, LookupsReadTheFifteenBitColour)
{
    // Source pixels with bit 15 set index the 32,768 entries by their low
    // 15 bits, in every worker that reads a lookup table.
    Canvas<UInt16> src(2, 1, 0);
    src.SetRow(0, {0x8005, 0xFFFF});
    U16 lookup(32768);
    for (int i = 0; i < 32768; ++i) lookup[std::size_t(i)] = UInt16(i ^ 0x1234);
    const U16 expected = {0x0005 ^ 0x1234, 0x7FFF ^ 0x1234};
    ScaleTableScope scale({1, 1, 0});
    struct Case {
        SpriteWorker worker;
        bool scaled;
    };
    const Case cases[] = {{CopySprite16Jump[8], false}, {ScaleSprite16Jump[8], true}, {ScaleSpriteFX16Jump[0], true},
                          {TestSprite16Jump[0], false}};
    for (const Case& c : cases) {
        Canvas<UInt16> dst(2, 1, 8);
        SpriteBlitArgs a = c.scaled ? ScaleArgs<UInt16>(0, src, dst, false, 1, 1, 0) : CopyArgs<UInt16>(0, src, dst);
        a.lookup = lookup.data();
        c.worker(a);
        EXPECT_EQ(dst.Row(0), expected);
    }
    // The shadow-table worker: entries with bit 15 clear let the source through.
    lookup[5] = 0x8000 | 16;
    lookup[0x7FFF] = 0;
    Canvas<UInt16> dst(2, 1, 0x0842);  // (2, 2, 2)
    SpriteBlitArgs a = ScaleArgs<UInt16>(0, src, dst, false, 1, 1, 0);
    a.lookup = lookup.data();
    TestSpriteFX16Jump[0](a);
    EXPECT_EQ(dst.Row(0), (U16{0x0421, 0xFFFF}));
}

TEST(CopyWorkers8, TranslucencyTable)
{
    std::vector<UInt8> trans(65536);
    for (int v = 0; v < 256; ++v)
        for (int d = 0; d < 256; ++d) trans[std::size_t(v * 256 + d)] = UInt8((v + 2 * d) & 0xFF);
    Canvas<UInt8> src(3, 1, 0);
    src.SetRow(0, {0, 5, 9});
    Canvas<UInt8> dst(3, 1, 0);
    dst.SetRow(0, {10, 20, 0});
    // Slot 2, mode 0: every pixel through the table, key source pixels
    // included (they read the table's first row).
    SpriteBlitArgs a = CopyArgs<UInt8>(0, src, dst);
    a.trans = trans.data();
    CopySprite8Jump[2](a);
    EXPECT_EQ(dst.Row(0), (U8{20, 45, 9}));
    // Colour with trans (slot 6), mode 1: the colour's row, in the source's shape.
    dst.SetRow(0, {10, 20, 30});
    a = CopyArgs<UInt8>(1, src, dst);
    a.trans = trans.data();
    a.color = 3;
    CopySprite8Jump[6](a);
    EXPECT_EQ(dst.Row(0), (U8{10, 43, 63}));
}

TEST(CopyWorkers8, ModeThreeOfTheTransMembers)
{
    // Slot 11 (lookup, trans, mask) skips key destinations in mode 3; slot 10
    // (lookup, trans) draws over them.
    std::vector<UInt8> trans(65536);
    for (int i = 0; i < 65536; ++i) trans[std::size_t(i)] = UInt8(i >> 8);  // the value itself
    std::vector<UInt8> lookup(256);
    for (int i = 0; i < 256; ++i) lookup[std::size_t(i)] = UInt8(i + 1);
    Canvas<UInt8> src(2, 1, 4);
    Canvas<UInt8> mask(2, 1, 0);
    for (int slot : {10, 11}) {
        Canvas<UInt8> dst(2, 1, 9);
        dst.at(0, 0) = 0;
        SpriteBlitArgs a = CopyArgs<UInt8>(3, src, dst, (slot & 1) ? &mask : nullptr);
        a.lookup = lookup.data();
        a.trans = trans.data();
        CopySprite8Jump[slot](a);
        EXPECT_EQ(dst.Row(0), (slot == 11 ? U8{0, 5} : U8{5, 5})) << "slot " << slot;
    }
}

TEST(CopyWorkers16, TheWalkOnlyAddsItsSteps)
{
    // A 3 x 2 source: row 0 = 1 2 3, row 1 = 4 5 6.
    Canvas<UInt16> src(3, 2, 0);
    src.SetRow(0, {1, 2, 3});
    src.SetRow(1, {4, 5, 6});
    // Mirrored: start on the last pixel of row 0, step -1.
    Canvas<UInt16> dst(3, 2, 0);
    SpriteBlitArgs a = CopyArgs<UInt16>(0, src, dst);
    a.src = src.ptr(2, 0);
    a.colStep = -1;
    a.srcRowSkip = src.row + 3;
    CopySprite16Jump[0](a);
    EXPECT_EQ(dst.Row(0), (U16{3, 2, 1}));
    EXPECT_EQ(dst.Row(1), (U16{6, 5, 4}));
    // Down the columns: destination row r shows source column r.
    Canvas<UInt16> turned(2, 3, 0);
    a = CopyArgs<UInt16>(0, src, turned);
    a.colStep = src.row;
    a.srcRowSkip = 1 - 2 * src.row;
    a.width = 2;
    a.dstEnd = turned.ptr(0, 3);
    CopySprite16Jump[0](a);
    EXPECT_EQ(turned.Row(0), (U16{1, 4}));
    EXPECT_EQ(turned.Row(1), (U16{2, 5}));
    EXPECT_EQ(turned.Row(2), (U16{3, 6}));
}

// Every filled slot of every table, called with an empty visible rect: an
// empty height must not read anything (the pointers are null), an empty width
// must not write anything.
TEST(SpriteWorkers, EmptyRectsDrawNothing)
{
    mac::ReporterSetEcho(false);
    mac::ReporterReset();
    SpriteWorker* tables[] = {CopySprite8Jump,    CopySprite16Jump,   CopySprite32Jump,   ScaleSprite8Jump,
                              ScaleSprite16Jump,  ScaleSprite32Jump,  CopySpriteFX8Jump,  CopySpriteFX16Jump,
                              CopySpriteFX32Jump, ScaleSpriteFX8Jump, ScaleSpriteFX16Jump, ScaleSpriteFX32Jump,
                              TestSprite16Jump,   TestSpriteFX16Jump};
    std::vector<UInt32> table(1 << 17, 1);
    std::vector<UInt32> buffer(64, 0x1234);
    ScaleTableScope scale({1, 1, 1, 1, 0});
    for (SpriteWorker* t : tables) {
        for (int slot = 0; slot < 16; ++slot) {
            const char* name = SpriteWorkerName(t, slot);
            if (!name || std::strstr(name, "_UNUSED")) continue;
            for (SInt32 mode : {0, 1, 3, 16}) {
                SpriteBlitArgs a{};
                a.mode = mode;
                a.dst = a.dstEnd = buffer.data() + 8;
                a.width = 4;
                a.dstRow = 8;
                a.colStep = 1;
                a.rowErrorInc = a.rowErrorLimit = 1;
                a.lookup = table.data();
                a.color = (slot & 4) ? 3 : -1;
                t[slot](a);  // height 0: src, mask and trans are null
                a.src = buffer.data() + 40;
                a.mask = buffer.data() + 48;
                a.trans = reinterpret_cast<const UInt8*>(table.data());
                a.width = 0;
                a.dstEnd = buffer.data() + 24;
                t[slot](a);  // width 0
                for (UInt32 v : buffer) ASSERT_EQ(v, 0x1234u) << name << " mode " << mode;
            }
        }
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
    mac::ReporterSetEcho(true);
}

// ---------------------------------------------------------------------------
// Scaled walk

TEST(ScaleWorkers, ColumnTableExamples)
{
    struct Case {
        int srcWidth, dstWidth;
        bool shrink;
        std::vector<SInt32> table;
        U16 shows;
    };
    const Case cases[] = {
        {4, 2, true, {3, 2}, {0, 3}},                          // halving
        {8, 3, true, {4, 2, 3}, {0, 4, 6}},                    // 8 into 3
        {3, 7, false, {2, 3, 2, 0}, {0, 0, 1, 1, 1, 2, 2}},     // 3 into 7
        {5, 5, false, {1, 1, 1, 1, 1, 0}, {0, 1, 2, 3, 4}},     // equal sizes take the enlarge form
    };
    for (const Case& c : cases) {
        Canvas<UInt16> src(c.srcWidth, 1, 0);
        for (int x = 0; x < c.srcWidth; ++x) src.at(x, 0) = UInt16(x);
        Canvas<UInt16> dst(c.dstWidth, 1, 99);
        ScaleTableScope scale(c.table);
        ScaleSprite16Jump[0](ScaleArgs<UInt16>(0, src, dst, c.shrink, 1, 1, 0));
        EXPECT_EQ(dst.Row(0), c.shows) << c.srcWidth << " into " << c.dstWidth;
    }
}

TEST(ScaleWorkers, RowErrorAndRowCodes)
{
    // A source 8 wide and 8 high whose pixel (x, y) is 10y + x, one column
    // wide destination rows.
    Canvas<UInt16> src(8, 8, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) src.at(x, y) = UInt16(10 * y + x);
    ScaleTableScope scale({1, 0});
    auto column = [&](int height, SInt32 inc, SInt32 limit, SInt32 start, SInt32 rowCode) {
        Canvas<UInt16> dst(1, height, 99);
        SpriteBlitArgs a = ScaleArgs<UInt16>(0, src, dst, false, inc, limit, start);
        a.rowCode = rowCode;
        ScaleSprite16Jump[0](a);
        U16 shown;
        for (int y = 0; y < height; ++y) shown.push_back(dst.at(0, y));
        return shown;
    };
    // Halving 4 rows into 2: rows 0 and 3.
    EXPECT_EQ(column(2, 4, 2, 2, 0), (U16{0, 30}));
    // Halving 8 rows into 4: the first step passes three rows, later ones two.
    EXPECT_EQ(column(4, 8, 4, 4, 0), (U16{0, 30, 50, 70}));
    // Doubling 2 rows into 4.
    EXPECT_EQ(column(4, 2, 4, 1, 0), (U16{0, 0, 10, 10}));
    // Row code 1 moves the row start one pixel to the right per source row,
    // 3 one to the left; a code outside 0..3 leaves it in place.
    EXPECT_EQ(column(3, 1, 1, 0, 1), (U16{0, 1, 2}));
    Canvas<UInt16> dst(1, 3, 99);
    SpriteBlitArgs a = ScaleArgs<UInt16>(0, src, dst, false, 1, 1, 0);
    a.src = src.ptr(5, 0);
    a.rowCode = 3;
    ScaleSprite16Jump[0](a);
    EXPECT_EQ((U16{dst.at(0, 0), dst.at(0, 1), dst.at(0, 2)}), (U16{5, 4, 3}));
    EXPECT_EQ(column(3, 1, 1, 0, 7), (U16{0, 0, 0}));
}

TEST(ScaleWorkers, MaskStaysOnTheDestinationGrid)
{
    // Doubling 2 pixels into 4 columns: the mask advances per destination
    // pixel; mode 17 draws where the mask is not the key and the source not.
    Canvas<UInt16> src(2, 1, 0);
    src.SetRow(0, {3, K16});
    Canvas<UInt16> mask(4, 1, 0);
    mask.SetRow(0, {9, K16, 9, 9});
    ScaleTableScope scale({2, 2, 0});
    Canvas<UInt16> dst(4, 1, 8);
    ScaleSprite16Jump[1](ScaleArgs<UInt16>(17, src, dst, false, 1, 1, 0, &mask));
    EXPECT_EQ(dst.Row(0), (U16{3, 8, 8, 8}));
    Canvas<UInt16> dst0(4, 1, 8);
    ScaleSprite16Jump[1](ScaleArgs<UInt16>(0, src, dst0, false, 1, 1, 0, &mask));
    EXPECT_EQ(dst0.Row(0), (U16{8, 3, 8, 8}));
}

TEST(ScaleWorkers, RunsNeverPassTheRowEnd)
{
    // A table whose runs add up to more than the width, and one with a zero
    // entry: each entry covers at least one column, and no run writes past
    // the visible row.
    Canvas<UInt16> src(4, 1, 0);
    src.SetRow(0, {1, 2, 3, 4});
    struct Case {
        std::vector<SInt32> table;
        U16 shows;
    };
    const Case cases[] = {{{2, 9}, {1, 1, 2}}, {{0, 0, 5}, {1, 2, 3}}};
    for (const Case& c : cases) {
        Canvas<UInt16> dst(3, 1, 8);
        ScaleTableScope scale(c.table);
        ScaleSprite16Jump[0](ScaleArgs<UInt16>(0, src, dst, false, 1, 1, 0));
        Canvas<UInt16> expected(3, 1, 8);
        expected.SetRow(0, c.shows);
        EXPECT_EQ(dst.pixels, expected.pixels);
    }
}

// ---------------------------------------------------------------------------
// Lookup-effect and test workers

TEST(EffectWorkers, RecolourThroughTheTable)
{
    Canvas<UInt8> src(3, 1, 0);
    src.SetRow(0, {0, 4, 5});
    std::vector<UInt8> identity(256), shifted(256);
    for (int i = 0; i < 256; ++i) {
        identity[std::size_t(i)] = UInt8(i);
        shifted[std::size_t(i)] = UInt8(i + 1);
    }
    shifted[5] = 0;  // an entry that is the key
    ScaleTableScope scale({1, 1, 1, 0});
    struct Case {
        SInt32 mode;
        const std::vector<UInt8>* table;
        U8 expected;
    };
    const Case cases[] = {
        {0, &identity, {0, 4, 5}}, {1, &identity, {9, 4, 5}}, {3, &identity, {9, 4, 5}},
        {0, &shifted, {1, 5, 0}},  {1, &shifted, {9, 5, 0}},  {3, &shifted, {1, 5, 9}},
        {2, &shifted, {9, 5, 0}},  // destination index 0 is the key and stays
        {16, &shifted, {9, 9, 9}},  // no mask: nothing
    };
    for (SpriteWorker worker : {CopySpriteFX8Jump[0], ScaleSpriteFX8Jump[0]}) {
        for (const Case& c : cases) {
            Canvas<UInt8> dst(3, 1, 9);
            if (c.mode == 2) dst.at(2, 0) = 0;
            SpriteBlitArgs a = ScaleArgs<UInt8>(c.mode, src, dst, false, 1, 1, 0);
            a.lookup = c.table->data();
            worker(a);
            EXPECT_EQ(dst.Row(0), c.expected) << "mode " << c.mode;
        }
    }
    // Without a table nothing is drawn.
    Canvas<UInt8> dst(3, 1, 9);
    ScaleSpriteFX8Jump[1](ScaleArgs<UInt8>(0, src, dst, false, 1, 1, 0, &dst));
    EXPECT_EQ(dst.Row(0), (U8{9, 9, 9}));
}

TEST(TestWorker16, DiffersFromCopy16WhereItShould)
{
    Canvas<UInt16> src(3, 1, 0);
    src.SetRow(0, {K16, 2, 3});
    U16 lookup(32768);
    for (int i = 0; i < 32768; ++i) lookup[std::size_t(i)] = UInt16(i + 10);
    lookup[3] = K16;
    struct Case {
        const char* what;
        SInt32 mode;
        SInt32 color;
        bool withLookup;
        U16 test16;
    };
    const Case cases[] = {
        {"mode 17 without a mask draws as mode 1", 17, -1, false, {8, 2, 3}},
        {"a colour with a lookup table draws L[colour]", 1, 4, true, {8, 14, 14}},
        {"mode 3 with a colour: the colour where L[source] is not the key", 3, 4, true, {4, 4, 8}},
        {"mode 3 without a colour: L[source]", 3, -1, true, {0x7FFF + 10, 12, 8}},
        {"mode 5 draws nothing", 5, -1, false, {8, 8, 8}},
        {"mode 20 draws nothing", 20, -1, false, {8, 8, 8}},
        {"mode 3 without a lookup table draws nothing", 3, -1, false, {8, 8, 8}},
    };
    for (const Case& c : cases) {
        Canvas<UInt16> dst(3, 1, 8);
        SpriteBlitArgs a = CopyArgs<UInt16>(c.mode, src, dst);
        a.color = c.color;
        a.lookup = c.withLookup ? lookup.data() : nullptr;
        TestSprite16Jump[0](a);
        EXPECT_EQ(dst.Row(0), c.test16) << c.what;
    }
    // Mode 3 never tests the destination, even with a mask and a colour.
    Canvas<UInt16> mask(2, 1, K16);
    Canvas<UInt16> two(2, 1, 2);
    Canvas<UInt16> dst(2, 1, K16);
    SpriteBlitArgs a = CopyArgs<UInt16>(3, two, dst, &mask);
    a.color = 4;
    a.lookup = lookup.data();
    TestSprite16Jump[5](a);
    EXPECT_EQ(dst.Row(0), (U16{4, 4}));
}

TEST(TestWorker16, TranslucencyAfterTheLookup)
{
    // A 16-bit translucency table for small values: T[(v << 8) + d] = v + d.
    U16 trans(0x7FFF * 256 + 0x8000);
    for (std::size_t i = 0; i < trans.size(); ++i) trans[i] = UInt16((i >> 8) + (i & 0xFF));
    U16 lookup(32768);
    for (int i = 0; i < 32768; ++i) lookup[std::size_t(i)] = UInt16((i * 2) & 0xFF);
    Canvas<UInt16> src(2, 1, 0);
    src.SetRow(0, {3, 5});
    for (SInt32 mode : {0, 3}) {
        Canvas<UInt16> dst(2, 1, 100);
        SpriteBlitArgs a = CopyArgs<UInt16>(mode, src, dst);
        a.lookup = lookup.data();
        a.trans = reinterpret_cast<const UInt8*>(trans.data());
        TestSprite16Jump[10](a);
        EXPECT_EQ(dst.Row(0), (U16{106, 110})) << "mode " << mode;
    }
}

TEST(TestEffectWorker16, ShadowTable)
{
    U16 shadow(32768);
    for (int i = 0; i < 32768; ++i) shadow[std::size_t(i)] = UInt16(i);
    constexpr UInt16 kHalf = 0x0001, kBlack = 0x0002, kThrough = 0x0003;
    shadow[kHalf] = 0x8000 | 16;
    shadow[kBlack] = 0x8000;
    shadow[kThrough] = 0x1234;  // bit 15 clear: the source itself is written
    Canvas<UInt16> src(4, 1, 0);
    src.SetRow(0, {kHalf, kBlack, kThrough, K16});
    ScaleTableScope scale({1, 1, 1, 1, 0});
    struct Case {
        SInt32 mode;
        bool withMask;
        U16 expected;
    };
    constexpr UInt16 k15s = (15 << 10) | (15 << 5) | 15;
    const Case cases[] = {
        {0, false, {k15s, 0, kThrough, K16}},
        {1, false, {k15s, 0, kThrough, K16}},
        {2, false, {K16, K16, K16, K16}},  // a white destination stays white
        {18, false, {K16, K16, K16, K16}},
        {3, false, {K16, K16, K16, K16}},
        {19, false, {K16, K16, K16, K16}},
        {-1, false, {K16, K16, K16, K16}},
        {0, true, {k15s, K16, kThrough, K16}},
        {16, true, {K16, 0, K16, K16}},
    };
    Canvas<UInt16> mask(4, 1, K16);
    mask.at(1, 0) = 0;
    for (const Case& c : cases) {
        Canvas<UInt16> dst(4, 1, K16);
        SpriteBlitArgs a = ScaleArgs<UInt16>(c.mode, src, dst, false, 1, 1, 0, c.withMask ? &mask : nullptr);
        a.lookup = shadow.data();
        TestSpriteFX16Jump[c.withMask ? 1 : 0](a);
        EXPECT_EQ(dst.Row(0), c.expected) << "mode " << c.mode << (c.withMask ? " with mask" : "");
    }
    // Mode 2 over a non-key destination shades it channel by channel.
    Canvas<UInt16> dst(4, 1, (20 << 10) | (9 << 5) | 31);
    SpriteBlitArgs a = ScaleArgs<UInt16>(2, src, dst, false, 1, 1, 0);
    a.lookup = shadow.data();
    TestSpriteFX16Jump[0](a);
    EXPECT_EQ(dst.Row(0), (U16{(10 << 10) | (4 << 5) | 15, 0, kThrough, (20 << 10) | (9 << 5) | 31}));
    // Bit 15 of the destination is no channel: it stays out of the shade.
    Canvas<UInt16> high(1, 1, 0x8000 | (4 << 10) | (8 << 5) | 12);
    a = ScaleArgs<UInt16>(0, src, high, false, 1, 1, 0);
    a.lookup = shadow.data();
    TestSpriteFX16Jump[0](a);
    EXPECT_EQ(high.at(0, 0), (2 << 10) | (4 << 5) | 6);
    // No table: nothing.
    Canvas<UInt16> none(4, 1, 8);
    TestSpriteFX16Jump[0](ScaleArgs<UInt16>(0, src, none, false, 1, 1, 0));
    EXPECT_EQ(none.Row(0), (U16{8, 8, 8, 8}));
}

// ---------------------------------------------------------------------------
// Random blits against a model written from the rules, with canary borders
// around the source rect, the destination rect and the mask.

// The oriented image (u along the destination's rows, v down) of a W x H
// source rect turned and flipped: the source rect position it shows.
struct WorkerOrientation {
    int turns;
    bool flipH, flipV;
    int W, H;
    int Sx() const { return turns & 1 ? H : W; }
    int Sy() const { return turns & 1 ? W : H; }
    std::pair<int, int> Map(int u, int v) const
    {
        if (flipH) u = Sx() - 1 - u;
        if (flipV) v = Sy() - 1 - v;
        switch (turns) {
        case 0: return {u, v};
        case 1: return {v, H - 1 - u};
        case 2: return {W - 1 - u, H - 1 - v};
        default: return {W - 1 - v, u};
        }
    }
};

enum class Kind { kCopy, kScale, kEffect, kTest, kTestEffect };

template <class P>
struct Model {
    Kind kind;
    int slot;  // plain slot (effect workers: 8 + mask)
    SInt32 mode;
    const P* lookup;
    const P* trans;
    SInt32 color;
    bool hasMask;

    std::optional<P> Plain(P s, P d, P m) const
    {
        constexpr P K = Key<P>();
        const bool isLookup = slot & 8, isColor = slot & 4, isTrans = slot & 2, isMask = slot & 1;
        if (isLookup && !lookup) return {};
        int base = mode;
        if (mode >= 16) {
            if (!isMask || m == K) return {};
            base -= 16;
        } else if (isMask && m != K) {
            return {};
        }
        switch (base) {
        case 0: break;
        case 1:
            if (s == K) return {};
            break;
        case 2:
            if (s == K || d == K) return {};
            break;
        case 3:
            if (!(isLookup || isColor) || !lookup || lookup[LookupIndex(s)] == K) return {};
            if ((slot == 5 || slot == 7 || slot == 11) && d == K) return {};
            break;
        default: return {};
        }
        P v = isColor ? P(color) : isLookup ? lookup[LookupIndex(s)] : s;
        if (isTrans) v = trans[(UInt32(v) << 8) + d];
        return v;
    }

    std::optional<P> Test(P s, P d, P m) const
    {
        constexpr P K = Key<P>();
        if (mode < 0 || mode > 19 || (mode > 3 && mode < 16)) return {};
        if (hasMask && (mode >= 16 ? m == K : m != K)) return {};
        P v;
        if ((mode & 3) == 3) {
            if (!lookup || lookup[LookupIndex(s)] == K) return {};
            v = color != -1 ? P(color) : lookup[LookupIndex(s)];
        } else {
            if ((mode & 3) >= 1 && s == K) return {};
            if ((mode & 3) == 2 && d == K) return {};
            v = color != -1 ? P(color) : s;
            if (lookup) v = lookup[LookupIndex(v)];
        }
        if (trans) v = trans[(UInt32(v) << 8) + d];
        return v;
    }

    std::optional<P> Shade(P s, P d, P m) const
    {
        constexpr P K = Key<P>();
        if (!lookup || mode < 0 || mode > 18 || (mode > 2 && mode < 16)) return {};
        if (hasMask && (mode >= 16 ? m == K : m != K)) return {};
        if ((mode & 3) >= 1 && s == K) return {};
        if ((mode & 3) == 2 && d == K) return {};
        const UInt32 e = lookup[LookupIndex(s)];
        if (!(e & 0x8000)) return s;
        const UInt32 f = e & 0x7FFF;
        const UInt32 r = (((d >> 10) & 31) * f) >> 5, g = (((d >> 5) & 31) * f) >> 5, b = ((d & 31) * f) >> 5;
        return P(((r & 31) << 10) | ((g & 31) << 5) | (b & 31));
    }

    std::optional<P> operator()(P s, P d, P m) const
    {
        if (kind == Kind::kTest) return Test(s, d, m);
        if (kind == Kind::kTestEffect) return Shade(s, d, m);
        return Plain(s, d, m);
    }
};

template <class P>
class RandomBlits : public ::testing::Test {};
TYPED_TEST_SUITE(RandomBlits, Depths);

TYPED_TEST(RandomBlits, MatchTheModelAndStayInsideTheirRects)
{
    using P = TypeParam;
    constexpr P K = Key<P>();
    constexpr bool k16 = sizeof(P) == 2;
    std::mt19937 rng(sizeof(P) * 7919);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    // Tables large enough for every index the pixels below can make.
    const std::size_t lookupSize = sizeof(P) == 1 ? 256 : sizeof(P) == 2 ? 32768 : (1u << 24);
    std::vector<P> lookup(lookupSize);
    // Entries at 16 bits stay 15-bit colours, so that they index the
    // translucency table.
    for (std::size_t i = 0; i < lookupSize; ++i)
        lookup[i] = (i * 2654435761u >> 7) % 5 == 0 ? K : P((i * 7 + 1) & (k16 ? 0x7FFF : ~0u));
    // 8 bits: 256 x 256; 16 bits: two 15-bit pixels. No 32-bit translucency.
    std::vector<P> trans(sizeof(P) == 1 ? 65536 : sizeof(P) == 2 ? 0x7FFF * 256 + 0x8000 : 0);
    for (std::size_t i = 0; i < trans.size(); ++i) trans[i] = P(i * 40503u >> 3);
    U16 shadow(32768);
    for (std::size_t i = 0; i < shadow.size(); ++i) shadow[i] = i % 3 ? UInt16(i) : UInt16(0x8000 | (i % 33));

    ScaleTableScope scale({});
    for (int iteration = 0; iteration < 3000; ++iteration) {
        Kind kind = Kind(pick(k16 ? 5 : 3));
        int slot = kind == Kind::kEffect ? 8 + pick(2) : pick(12);
        if (sizeof(P) == 4) slot &= ~2;  // no 32-bit translucency table
        // Pixels: the key, small values and, where no translucency table is
        // read, values with high bits (0xFFFF is not the 16-bit key).
        const bool wideValues = !(slot & 2) && kind != Kind::kTest;
        auto pixel = [&]() -> P {
            switch (pick(6)) {
            case 0:
            case 1: return K;
            case 2: return wideValues ? P(~P(0) - P(pick(2))) : P(pick(4));
            case 3: return wideValues && k16 ? P(0x8000 | pick(256)) : P(pick(4));
            default: return P(pick(k16 ? 32767 : 255));
            }
        };
        const SInt32 modes[] = {-1, 0, 1, 2, 3, 4, 15, 16, 17, 18, 19, 20};
        Model<P> model{kind, slot, modes[pick(12)], nullptr, nullptr, -1, false};
        model.hasMask = kind == Kind::kTest || kind == Kind::kTestEffect ? pick(2) == 1 : (slot & 1);
        if (kind == Kind::kTest) {
            if (pick(2)) model.lookup = lookup.data();
            if (pick(2)) model.color = pixel();
            if (pick(4) == 0) model.trans = trans.data();
        } else if (kind == Kind::kTestEffect) {
            if (pick(8)) model.lookup = reinterpret_cast<const P*>(shadow.data());
        } else {
            if ((slot & 8) || ((slot & 4) && pick(2))) model.lookup = lookup.data();
            if (slot & 4) model.color = pixel();
            if (slot & 2) model.trans = trans.data();
        }
        if (sizeof(P) == 1 && model.color != -1) model.color = P(model.color);

        // Source rect in a larger canvas of random pixels.
        WorkerOrientation o{pick(4), pick(2) == 1, pick(2) == 1, 1 + pick(9), 1 + pick(9)};
        const bool scaled = kind != Kind::kCopy && kind != Kind::kTest;
        const int dw = scaled ? 1 + pick(14) : o.Sx(), dh = scaled ? 1 + pick(14) : o.Sy();
        // The visible part of the destination rect.
        const int c0 = pick(dw), r0 = pick(dh);
        const int w = 1 + pick(dw - c0), h = 1 + pick(dh - r0);

        Canvas<P> src(o.W + 6, o.H + 6, 0);
        for (P& v : src.pixels) v = pixel();
        const int sx0 = pick(7), sy0 = pick(7);  // the source rect's corner in its canvas
        Canvas<P> dst(dw + 4, dh + 4, 0);
        for (P& v : dst.pixels) v = pixel();
        Canvas<P> mask(dw + 4, dh + 4, 0);
        for (P& v : mask.pixels) v = pick(2) ? K : pixel();
        const int dx0 = pick(5), dy0 = pick(5);  // the destination rect's corner
        const int mx0 = pick(5), my0 = pick(5);  // the mask pixel under the visible rect's corner

        // Oriented coordinates of the first visible pixel.
        const int u0 = scaled ? c0 * o.Sx() / dw : c0, v0 = scaled ? r0 * o.Sy() / dh : r0;
        auto sourceAt = [&](int u, int v) {
            auto [x, y] = o.Map(u, v);
            return src.ptr(sx0 + x, sy0 + y);
        };
        const std::ptrdiff_t colStep = sourceAt(1, 0) - sourceAt(0, 0);
        const std::ptrdiff_t rowStep = sourceAt(0, 1) - sourceAt(0, 0);

        SpriteBlitArgs a{};
        a.mode = model.mode;
        a.src = sourceAt(u0, v0);
        a.dst = dst.ptr(dx0 + c0, dy0 + r0);
        a.mask = model.hasMask ? mask.ptr(mx0, my0) : nullptr;
        a.colStep = SInt32(colStep);
        a.srcRow = src.row;
        a.dstRow = dst.row;
        a.maskRow = mask.row;
        a.srcRowSkip = SInt32(rowStep - colStep * w);
        a.dstEnd = dst.ptr(dx0 + c0, dy0 + r0 + h);
        a.width = w;
        a.rowCode = rowStep == src.row ? 0 : rowStep == 1 ? 1 : rowStep == -src.row ? 2 : 3;
        a.lookup = model.lookup;
        a.color = model.color;
        a.trans = reinterpret_cast<const UInt8*>(model.trans);
        if (scaled) {
            Rect s{0, 0, SInt16(o.H), SInt16(o.W)};
            Rect d{0, 0, SInt16(dh), SInt16(dw)};
            Rect vis{SInt16(r0), SInt16(c0), SInt16(r0 + h), SInt16(c0 + w)};
            UInt8 shrink = 0;
            BuildScaleTable(&s, &d, &vis, o.turns, a.colStep, scaleTABLE, &a.rowErrorStart, &shrink);
            a.shrink = shrink;
            a.rowErrorInc = o.Sy();
            a.rowErrorLimit = dh;
        }

        // The expected destination, from the model and the sampling rule:
        // the first visible column and row show the trimmed start, later ones
        // the source pixel under their centre.
        auto sample = [](int j, int first, int extent, int size) {
            return j == first ? j * extent / size : (j * extent + extent / 2) / size;
        };
        Canvas<P> view = dst;  // the expected destination
        for (int r = r0; r < r0 + h; ++r) {
            for (int c = c0; c < c0 + w; ++c) {
                const int u = scaled ? sample(c, c0, o.Sx(), dw) : c;
                const int v = scaled ? sample(r, r0, o.Sy(), dh) : r;
                const P s = *sourceAt(u, v);
                const P d = dst.at(dx0 + c, dy0 + r);
                const P m = mask.at(mx0 + c - c0, my0 + r - r0);
                if (auto out = model(s, d, m)) view.at(dx0 + c, dy0 + r) = *out;
            }
        }
        const auto expected = view.pixels;
        const auto srcBefore = src.pixels, maskBefore = mask.pixels, dstBefore = dst.pixels;

        SpriteWorker worker = nullptr;
        switch (kind) {
        case Kind::kCopy: worker = PlainTablesOf<P>()[0][slot]; break;
        case Kind::kScale: worker = PlainTablesOf<P>()[1][slot]; break;
        case Kind::kEffect:
            worker = sizeof(P) == 1   ? ScaleSpriteFX8Jump[slot & 1]
                     : sizeof(P) == 2 ? CopySpriteFX16Jump[slot & 1]
                                      : ScaleSpriteFX32Jump[slot & 1];
            break;
        case Kind::kTest: worker = TestSprite16Jump[0]; break;
        case Kind::kTestEffect: worker = TestSpriteFX16Jump[model.hasMask ? 1 : 0]; break;
        }
        worker(a);
        const std::string what = std::string(scaled ? "scaled" : "copy") + " kind " + std::to_string(int(kind)) +
                                 " slot " + std::to_string(slot) + " mode " + std::to_string(model.mode) +
                                 " turns " + std::to_string(o.turns) + " flips " + std::to_string(o.flipH) +
                                 std::to_string(o.flipV) + " src " + std::to_string(o.W) + "x" +
                                 std::to_string(o.H) + " dst " + std::to_string(dw) + "x" + std::to_string(dh) +
                                 " visible " + std::to_string(c0) + "," + std::to_string(r0) + " " +
                                 std::to_string(w) + "x" + std::to_string(h);
        ASSERT_EQ(dst.pixels, expected) << what;
        ASSERT_EQ(src.pixels, srcBefore) << what;
        ASSERT_EQ(mask.pixels, maskBefore) << what;

        // The generic test worker draws what the COPY16 member of the same
        // slot draws for every argument set its driver can pass.
        if (k16 && kind == Kind::kTest && model.mode < 16 && !model.trans && !(model.lookup && model.color != -1) &&
            !(model.mode == 3 && !model.lookup)) {
            const int copySlot = (model.lookup ? 8 : 0) + (model.color != -1 ? 4 : 0) + (model.hasMask ? 1 : 0);
            Canvas<P> copy = dst;
            copy.pixels = dstBefore;
            a.dst = copy.ptr(dx0 + c0, dy0 + r0);
            a.dstEnd = copy.ptr(dx0 + c0, dy0 + r0 + h);
            CopySprite16Jump[copySlot](a);
            ASSERT_EQ(copy.pixels, dst.pixels) << what << " against " << SpriteWorkerName(CopySprite16Jump, copySlot);
        }
    }
}

}  // namespace
