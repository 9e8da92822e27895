// The 16-bit RGB-effect sprite workers: the COPY16 and SCALE16 RGB families
// and the generic test worker, called directly over small canvases framed by
// canary borders, and end to end through the RGB drivers.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixelUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/blit/RGBWorkerTemplates.h"
#include "engine/blit/SpriteBlit.h"
#include "engine/gfx/SpriteDrivers.h"
#include "platform/Reporter.h"

namespace {

constexpr UInt16 kKey = 0x7FFF;

// Slot bits.
constexpr unsigned kMaskF = 1, kTransF = 2, kColorF = 4, kLookupF = 8, kAlphaF = 16, kMappingF = 32, kBrightF = 64;

constexpr UInt16 C(UInt32 r, UInt32 g, UInt32 b) { return UInt16(r << 10 | g << 5 | b); }
// A packed add with u in each field of the spread form.
constexpr UInt32 Packed(UInt32 u) { return u << 21 | u << 10 | u; }

bool IsStub(unsigned slot)
{
    const bool lookup = slot & kLookupF, color = slot & kColorF, bright = slot & kBrightF, mapping = slot & kMappingF;
    return (lookup && color) || (bright && mapping) || (color && (bright || mapping));
}

// The modes a member draws: 0-2, 3 with lookup, the same plus 16 with a mask.
std::vector<SInt32> DrawingModes(unsigned slot)
{
    std::vector<SInt32> modes{0, 1, 2};
    if (slot & kLookupF) modes.push_back(3);
    if (slot & kMaskF) {
        const std::size_t n = modes.size();
        for (std::size_t i = 0; i < n; ++i) modes.push_back(modes[i] + 16);
    }
    return modes;
}

std::vector<unsigned> Members()
{
    std::vector<unsigned> members;
    for (unsigned slot = 0; slot < unsigned(kSpriteWorkerSlots); ++slot)
        if (!IsStub(slot)) members.push_back(slot);
    return members;
}

std::string Message(const mac::ReportRecord* r)
{
    return std::string(reinterpret_cast<const char*>(r->message + 1), r->message[0]);
}

// A pixel buffer of width x height with a border of canary pixels around it.
template <class P>
struct CanvasRGB16 {
    int width, height, border, row;
    std::vector<P> pixels;

    CanvasRGB16(int w, int h, P fill, int b = 3, P canary = P(0x5A))
        : width(w), height(h), border(b), row(w + 2 * b), pixels(std::size_t(row) * (h + 2 * b), canary)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = fill;
    }
    P& at(int x, int y) { return pixels[std::size_t((y + border) * row + x + border)]; }
    P* ptr(int x, int y) { return &at(x, y); }
};

// Points the global scale table at a table of the test's own for one scope.
class ScaleTableScopeRGB16 {
public:
    ScaleTableScopeRGB16() : entries_(1024, 0)
    {
        savedTable_ = scaleTABLE;
        savedSize_ = scaleTABLESize;
        scaleTABLE = entries_.data();
        scaleTABLESize = SInt32(entries_.size());
    }
    ~ScaleTableScopeRGB16()
    {
        scaleTABLE = savedTable_;
        scaleTABLESize = savedSize_;
    }
    ScaleTableScopeRGB16(const ScaleTableScopeRGB16&) = delete;
    ScaleTableScopeRGB16& operator=(const ScaleTableScopeRGB16&) = delete;

private:
    std::vector<SInt32> entries_;
    SInt32* savedTable_;
    SInt32 savedSize_;
};

// What a blit asks for beyond its pixels. MakeCall passes each group only to
// the members whose flag reads it, neutral values to the others.
struct Effects {
    UInt32 opacity = 32;
    UInt32 bright = 32, packed = 0;
    std::array<UInt32, 6> map = {32, 32, 32, 0, 0, 0};  // red, green, blue factors, then their adds
    SInt32 color = -1;
};

// Source, destination, mask, alpha map and lookup table of one blit; rows of
// four different lengths.
struct Scene {
    CanvasRGB16<UInt16> src, dst, mask;
    CanvasRGB16<UInt8> alpha;
    std::vector<UInt16> lookup;

    Scene(int sw, int sh, int dw, int dh)
        : src(sw, sh, 0), dst(dw, dh, 0, 2), mask(dw, dh, kKey, 4), alpha(sw, sh, 32, 5), lookup(32768)
    {
        for (std::size_t i = 0; i < lookup.size(); ++i) lookup[i] = UInt16(i);
    }
};

struct CallRGB16 {
    SpriteBlitArgs a{};
    SpriteBlitArgsRGB x{};
};

enum class GeometryRGB16 { kCopy, kScale };

// The whole source onto the whole destination, read left to right (or right
// to left with flipH). A scaled call gets the scale table its driver would
// build: in unit steps with an alpha map, in column steps without.
CallRGB16 MakeCall(unsigned slot, SInt32 mode, Scene& s, const Effects& e, GeometryRGB16 g, bool flipH = false)
{
    CallRGB16 c;
    SpriteBlitArgs& a = c.a;
    SpriteBlitArgsRGB& x = c.x;
    const int sw = s.src.width, sh = s.src.height;
    const SInt32 step = flipH ? -1 : 1;
    const int first = flipH ? sw - 1 : 0;
    a.mode = mode;
    a.src = s.src.ptr(first, 0);
    a.dst = s.dst.ptr(0, 0);
    a.mask = (slot & kMaskF) ? s.mask.ptr(0, 0) : nullptr;
    a.colStep = step;
    a.srcRow = s.src.row;
    a.dstRow = s.dst.row;
    a.maskRow = s.mask.row;
    a.lookup = (slot & kLookupF) ? s.lookup.data() : nullptr;
    a.color = (slot & kColorF) ? e.color : -1;
    if (g == GeometryRGB16::kCopy) {
        a.srcRowSkip = s.src.row - step * sw;
        a.dstEnd = s.dst.ptr(0, sh);
        a.width = sw;
    } else {
        const Rect sr{0, 0, SInt16(sh), SInt16(sw)}, dr{0, 0, SInt16(s.dst.height), SInt16(s.dst.width)};
        UInt8 shrink = 0;
        BuildScaleTable(&sr, &dr, nullptr, 0, (slot & kAlphaF) ? 1 : step, scaleTABLE, &a.rowErrorStart, &shrink);
        a.shrink = shrink;
        a.rowErrorInc = sh;
        a.rowErrorLimit = s.dst.height;
        a.dstEnd = s.dst.ptr(0, s.dst.height);
        a.width = s.dst.width;
    }
    if (slot & kAlphaF) {
        x.alpha = s.alpha.ptr(first, 0);
        x.alphaColStep = step;
        x.alphaRow = s.alpha.row;
        x.alphaRowSkip = s.alpha.row - step * sw;
    }
    x.opacity = (slot & kTransF) ? e.opacity : 32;
    x.uniformFactor = (slot & kBrightF) ? e.bright : 32;
    x.packedAdd = (slot & kBrightF) ? e.packed : 0;
    const bool mapping = slot & kMappingF;
    x.redFactor = mapping ? e.map[0] : 32;
    x.greenFactor = mapping ? e.map[1] : 32;
    x.blueFactor = mapping ? e.map[2] : 32;
    x.redAdd = mapping ? e.map[3] : 0;
    x.greenAdd = mapping ? e.map[4] : 0;
    x.blueAdd = mapping ? e.map[5] : 0;
    return c;
}

void Blit(SpriteWorkerRGB* table, unsigned slot, const CallRGB16& c)
{
    table[slot](c.a, c.x);
}

// ---------------------------------------------------------------------------
// A slow reference: the effects channel by channel, for pixels with bit 15
// clear and the drivers' ranges of factors, adds, weights and opacities.

int FloorDiv32(int v) { return v >= 0 ? v / 32 : -((-v + 31) / 32); }

std::optional<UInt16> Reference(unsigned slot, SInt32 mode, UInt16 s, UInt16 d, UInt16 m, UInt8 alpha,
                                const std::vector<UInt16>& lookup, const Effects& e)
{
    const bool inverted = mode >= 16;
    const int test = mode & 3;
    if (slot & kMaskF)
        if (inverted ? m == kKey : m != kKey) return std::nullopt;
    if ((test == 1 || test == 2) && s == kKey) return std::nullopt;
    if (test == 2 && d == kKey) return std::nullopt;
    UInt32 v = s;
    if (slot & kLookupF) v = lookup[s];
    if (test == 3 && v == kKey) return std::nullopt;
    if (slot & kColorF) v = UInt32(e.color);
    int c[3] = {int(v >> 10) & 31, int(v >> 5) & 31, int(v) & 31};
    for (int i = 0; i < 3; ++i) {
        if (slot & kBrightF) c[i] = c[i] * int(e.bright) / 32 + int(e.packed & 31);
        if (slot & kMappingF) c[i] = (c[i] * int(e.map[i]) + int(e.map[3 + i])) / 32;
    }
    if (slot & (kTransF | kAlphaF)) {
        int w = int(e.opacity);
        if (slot & kAlphaF) w = (slot & kTransF) ? alpha * int(e.opacity) / 32 : alpha;
        const int dc[3] = {int(d >> 10) & 31, int(d >> 5) & 31, int(d) & 31};
        for (int i = 0; i < 3; ++i) c[i] = dc[i] + FloorDiv32((c[i] - dc[i]) * w);
    }
    return UInt16(c[0] << 10 | c[1] << 5 | c[2]);
}

// The drivers' factor and add for a channel component of 0 to 64.
void Channel(int component, UInt32& factor, UInt32& add)
{
    factor = UInt32(component <= 32 ? component : 64 - component);
    add = component <= 32 ? 0 : factor == 0 ? 0x3E0 : (32 - factor) * 32;
}

Effects RandomEffects(std::mt19937& rng)
{
    Effects e;
    e.opacity = rng() % 32;
    int v = int(rng() % 64);
    if (v >= 32) ++v;  // 0..64 without 32
    UInt32 add;
    Channel(v, e.bright, add);
    e.packed = v <= 32 ? 0 : v == 64 ? 0x03E07C1F : Packed(32 - e.bright);
    int comp[3];
    do {
        for (int& k : comp) k = int(rng() % 65);
    } while (comp[0] == comp[1] && comp[1] == comp[2]);
    for (int i = 0; i < 3; ++i) Channel(comp[i], e.map[i], e.map[3 + i]);
    e.color = SInt32(rng() & 0x7FFF);
    return e;
}

UInt16 RandomPixel(std::mt19937& rng, unsigned keyOneIn)
{
    return rng() % keyOneIn == 0 ? kKey : UInt16(rng() & 0x7FFF);
}

void Randomise(Scene& s, std::mt19937& rng)
{
    for (int y = 0; y < s.src.height; ++y)
        for (int x = 0; x < s.src.width; ++x) {
            s.src.at(x, y) = RandomPixel(rng, 6);
            s.alpha.at(x, y) = UInt8(rng() % 33);
        }
    for (int y = 0; y < s.dst.height; ++y)
        for (int x = 0; x < s.dst.width; ++x) {
            s.dst.at(x, y) = RandomPixel(rng, 8);
            s.mask.at(x, y) = rng() % 2 ? kKey : UInt16(rng());
        }
    for (UInt16& entry : s.lookup) entry = RandomPixel(rng, 8);
}

// ---------------------------------------------------------------------------
// Tables, names and stubs

TEST(RGBWorkerTables, EverySlotHoldsTheFunctionOfItsName)
{
    struct Case {
        SpriteWorkerRGB* table;
        const char* family;
    };
    const char* words[] = {"bright", "mapping", "alpha", "lookup", "color", "trans", "mask"};
    int stubs = 0;
    for (const Case& c : {Case{CopySpriteRGB16Jump, "COPY16"}, Case{ScaleSpriteRGB16Jump, "SCALE16"}}) {
        for (unsigned slot = 0; slot < unsigned(kSpriteWorkerSlots); ++slot) {
            std::string name = c.family;
            for (int bit = 0; bit < 7; ++bit) name += std::string((slot >> (6 - bit)) & 1 ? "_X_" : "___") + words[bit];
            if (IsStub(slot)) {
                name += "_UNUSED";
                ++stubs;
            }
            ASSERT_NE(c.table[slot], nullptr) << name;
            EXPECT_STREQ(SpriteWorkerRGBName(c.table, int(slot)), name.c_str());
            for (unsigned other = 0; other < slot; ++other) ASSERT_NE(c.table[other], c.table[slot]) << name;
        }
    }
    EXPECT_EQ(stubs, 2 * 72);
    EXPECT_STREQ(SpriteWorkerRGBName(ScaleSpriteRGB16Jump, 35),
                 "SCALE16___bright_X_mapping___alpha___lookup___color_X_trans_X_mask");
    EXPECT_STREQ(SpriteWorkerRGBName(ScaleSpriteRGB16Jump, 127),
                 "SCALE16_X_bright_X_mapping_X_alpha_X_lookup_X_color_X_trans_X_mask_UNUSED");
    // The stub slots, block by block.
    std::vector<unsigned> expected;
    for (unsigned first : {12u, 28u, 36u, 44u, 52u, 60u, 68u, 76u, 84u, 92u})
        for (unsigned i = 0; i < 4; ++i) expected.push_back(first + i);
    for (unsigned slot = 96; slot < 128; ++slot) expected.push_back(slot);
    std::vector<unsigned> found;
    for (unsigned slot = 0; slot < 128; ++slot)
        if (std::strstr(SpriteWorkerRGBName(CopySpriteRGB16Jump, int(slot)), "_UNUSED")) found.push_back(slot);
    EXPECT_EQ(found, expected);

    // One generic worker serves every slot of the test table.
    for (int slot = 0; slot < kSpriteWorkerSlots; ++slot) {
        EXPECT_EQ(TestSpriteRGB16Jump[slot], TestSpriteRGB16Jump[0]);
        EXPECT_STREQ(SpriteWorkerRGBName(TestSpriteRGB16Jump, slot),
                     "TEST16___bright___mapping___alpha___lookup___color___trans___mask");
    }
    EXPECT_EQ(SpriteWorkerRGBName(CopySpriteRGB16Jump, -1), nullptr);
    EXPECT_EQ(SpriteWorkerRGBName(CopySpriteRGB16Jump, 128), nullptr);
}

// Memory that faults on any access: a worker given pointers into it must
// neither read nor write a pixel.
class NoAccess {
public:
    static constexpr std::size_t kBytes = 1 << 18;
    NoAccess() : base_(mmap(nullptr, kBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
    ~NoAccess() { munmap(base_, kBytes); }
    NoAccess(const NoAccess&) = delete;
    NoAccess& operator=(const NoAccess&) = delete;
    bool Ok() const { return base_ != MAP_FAILED; }
    template <class T>
    T* At(std::size_t offset) const
    {
        return reinterpret_cast<T*>(static_cast<char*>(base_) + offset);
    }

private:
    void* base_;
};

// A 4 x 4 blit (scaled 1:1) whose every pointer leads into faulting memory,
// with the arguments of the slot's flags set and the others neutral.
CallRGB16 UntouchableCall(const NoAccess& none, unsigned slot, SInt32 mode)
{
    CallRGB16 c;
    c.a.mode = mode;
    c.a.src = none.At<UInt16>(0x1000);
    c.a.dst = none.At<UInt16>(0x2000);
    c.a.dstEnd = none.At<UInt16>(0x2000 + 4 * 16);
    c.a.mask = (slot & kMaskF) ? none.At<UInt16>(0x3000) : nullptr;
    c.a.colStep = 1;
    c.a.srcRow = c.a.dstRow = c.a.maskRow = 8;
    c.a.srcRowSkip = 4;
    c.a.width = 4;
    c.a.rowErrorInc = c.a.rowErrorLimit = 4;
    c.a.rowErrorStart = 2;
    c.a.lookup = (slot & kLookupF) ? none.At<UInt16>(0x10000) : nullptr;
    c.a.color = (slot & kColorF) ? 0x1234 : -1;
    if (slot & kAlphaF) {
        c.x.alpha = none.At<UInt8>(0x4000);
        c.x.alphaColStep = 1;
        c.x.alphaRow = 8;
        c.x.alphaRowSkip = 4;
    }
    c.x.opacity = (slot & kTransF) ? 16 : 32;
    c.x.redFactor = c.x.greenFactor = c.x.blueFactor = c.x.uniformFactor = 32;
    if (slot & kMappingF) {
        c.x.blueFactor = 8;
        c.x.redAdd = 32;
    }
    if (slot & kBrightF) {
        c.x.uniformFactor = 16;
        c.x.packedAdd = Packed(16);
    }
    return c;
}

TEST(RGBWorkerStubs, AlertOnceWithTheirOwnNameAndTouchNothing)
{
    NoAccess none;
    ASSERT_TRUE(none.Ok());
    ScaleTableScopeRGB16 scale;
    std::fill(scaleTABLE, scaleTABLE + 8, 1);
    mac::ReporterSetEcho(false);
    for (SpriteWorkerRGB* table : {CopySpriteRGB16Jump, ScaleSpriteRGB16Jump}) {
        for (unsigned slot = 0; slot < 128; ++slot) {
            if (!IsStub(slot)) continue;
            mac::ReporterReset();
            Blit(table, slot, UntouchableCall(none, slot, 0));
            ASSERT_EQ(mac::ReporterCount(), 1);
            const mac::ReportRecord* r = mac::ReporterRecent(0);
            EXPECT_EQ(r->kind, mac::ReportKind::kAlert);
            EXPECT_EQ(Message(r), SpriteWorkerRGBName(table, int(slot)));
            EXPECT_EQ(r->detail[0], 0);
        }
    }
    mac::ReporterReset();
    mac::ReporterSetEcho(true);
}

// Modes a member does not draw, an empty destination, an empty source: the
// member returns before it touches any pixel, mask, table entry or alpha byte.
// The generic test worker, given the same flags, likewise.
TEST(RGBWorkers, WhatDrawsNothingReadsNothing)
{
    NoAccess none;
    ASSERT_TRUE(none.Ok());
    ScaleTableScopeRGB16 scale;
    std::fill(scaleTABLE, scaleTABLE + 8, 1);
    mac::ReporterSetEcho(false);
    mac::ReporterReset();
    for (SpriteWorkerRGB* table : {CopySpriteRGB16Jump, ScaleSpriteRGB16Jump, TestSpriteRGB16Jump}) {
        for (unsigned slot : Members()) {
            const std::vector<SInt32> drawing = DrawingModes(slot);
            for (SInt32 mode = -2; mode <= 24; ++mode) {
                CallRGB16 c = UntouchableCall(none, slot, mode);
                if (std::find(drawing.begin(), drawing.end(), mode) == drawing.end()) {
                    Blit(table, slot, c);
                    continue;
                }
                CallRGB16 empty = c;
                empty.a.dstEnd = empty.a.dst;
                Blit(table, slot, empty);
                empty = c;
                empty.a.width = 0;
                Blit(table, slot, empty);
                if (table == ScaleSpriteRGB16Jump) {
                    empty = c;
                    empty.a.rowErrorInc = 0;
                    Blit(table, slot, empty);
                }
            }
        }
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
    mac::ReporterSetEcho(true);
}

// ---------------------------------------------------------------------------
// Worked examples, one pixel each, through the unscaled and the scaled member.

struct Example {
    const char* what;
    unsigned slot;
    SInt32 mode;
    UInt16 src, dst, expected;
    UInt8 alpha = 32;  // the alpha-map byte
    Effects e = {};
    std::optional<UInt16> entry = std::nullopt;  // lookup[src], else the identity
    UInt16 mask = kKey;
};

void PrintTo(const Example& ex, std::ostream* os) { *os << ex.what; }

constexpr std::array<UInt32, 6> Map(UInt32 r, UInt32 g, UInt32 b, UInt32 ra = 0, UInt32 ga = 0, UInt32 ba = 0)
{
    return {r, g, b, ra, ga, ba};
}
Effects Opacity(UInt32 o) { return Effects{.opacity = o}; }
Effects Bright(UInt32 f, UInt32 packed, UInt32 o = 32) { return Effects{.opacity = o, .bright = f, .packed = packed}; }
Effects Mapping(std::array<UInt32, 6> m, UInt32 o = 32) { return Effects{.opacity = o, .map = m}; }
Effects Colour(SInt32 c, UInt32 o = 32) { return Effects{.opacity = o, .color = c}; }

constexpr UInt16 kHigh = 0x8000;  // bit 15, no colour bit
constexpr UInt16 kGrey16Mid = C(16, 16, 16);
constexpr UInt16 kGrey30 = C(30, 30, 30);

const Example kExamples[] = {
    // Draw modes, key and mask tests
    {"mode 1 skips a key-white source pixel", 0, 1, kKey, 0x1234, 0x1234},
    {"mode 0 draws a key-white source pixel", 0, 0, kKey, 0x1234, kKey},
    {"0xFFFF is not the key colour", 0, 1, 0xFFFF, 0x1234, 0xFFFF},
    {"mode 2 spares a key-white destination", 0, 2, 0x1111, kKey, kKey},
    {"mode 2 draws over a 0xFFFF destination", 0, 2, 0x1111, 0xFFFF, 0x1111},
    {"a 0xFFFF mask shuts in mode 0", kMaskF, 0, 0x1111, 0x2222, 0x2222, 32, {}, {}, 0xFFFF},
    {"a 0xFFFF mask admits in mode 16", kMaskF, 16, 0x1111, 0x2222, 0x1111, 32, {}, {}, 0xFFFF},
    {"a key-white mask shuts in mode 17", kMaskF, 17, 0x1111, 0x2222, 0x2222},
    {"a key-white mask admits in mode 1", kMaskF, 1, 0x1111, 0x2222, 0x1111},
    {"lookup, mode 0: a key pixel takes its entry", kLookupF, 0, kKey, 0x2222, 0x0123, 32, {}, 0x0123},
    {"lookup, mode 3: a key pixel whose entry is not key is drawn", kLookupF, 3, kKey, 0x2222, 0x0123, 32, {}, 0x0123},
    {"lookup, mode 1: an entry of key white is stored", kLookupF, 1, 0x1111, 0x2222, kKey, 32, {}, kKey},
    {"lookup, mode 3: an entry of key white is skipped", kLookupF, 3, 0x1111, 0x2222, 0x2222, 32, {}, kKey},
    {"lookup, mode 19: a mask pixel other than key white admits",
     kLookupF | kMaskF,
     19,
     0x1111,
     0x2222,
     0x0777,
     32,
     {},
     0x0777,
     0x0001},
    {"colour, mode 0: fills whatever the source", kColorF, 0, kKey, 0x2222, 0x03E0, 32, Colour(0x03E0)},
    {"colour, mode 1: a silhouette without the key pixels", kColorF, 1, kKey, 0x2222, 0x2222, 32, Colour(0x03E0)},
    {"brightness 0 with the full add: white, stored in mode 1", kBrightF, 1, 0x1234, 0x2222, kKey, 32,
     Bright(0, 0x03E07C1F)},

    // Lookup, colour and translucency
    {"weight 0 keeps the destination, bit 15 cleared", kTransF, 0, 0x1234, kHigh | 0x0421, 0x0421, 32, Opacity(0)},
    {"black into white by 1", kTransF, 0, 0x0000, kKey, kGrey30, 32, Opacity(1)},
    {"white into black by 31", kTransF, 0, kKey, 0x0000, kGrey30, 32, Opacity(31)},
    {"0x7C00 into 0x001F by 16", kTransF, 0, 0x7C00, 0x001F, 0x3C0F, 32, Opacity(16)},
    {"red 31 into red 31 with bit 15, by 16", kTransF, 0, 0x7C00, kHigh | 0x7C00, 0x3C00, 32, Opacity(16)},
    {"red 31 into red 31, by 16", kTransF, 0, 0x7C00, 0x7C00, 0x7C00, 32, Opacity(16)},
    {"colour blended by the opacity", kColorF | kTransF, 1, 0x1111, 0x001F, 0x3C0F, 32, Colour(0x7C00, 16)},
    {"lookup entry blended by the opacity", kLookupF | kTransF, 3, 0x1111, 0x001F, 0x3C0F, 32, Opacity(16), 0x7C00},

    // Alpha maps
    {"byte 0 keeps the destination", kAlphaF, 0, kKey, 0x1234, 0x1234, 0},
    {"byte 32 stores the sprite", kAlphaF, 0, 0x1234, 0x4321, 0x1234, 32},
    {"byte 16: a key-white source blends as white over black", kAlphaF, 0, kKey, 0x0000, 0x3DEF, 16},
    {"byte 1: white over black stays black", kAlphaF, 0, kKey, 0x0000, 0x0000, 1},
    {"byte 1: black over white", kAlphaF, 0, 0x0000, kKey, kGrey30, 1},
    {"byte 31: white over black", kAlphaF, 0, kKey, 0x0000, kGrey30, 31},
    {"byte 1 with opacity 31 weighs 0", kAlphaF | kTransF, 0, kKey, 0x1234, 0x1234, 1, Opacity(31)},
    {"byte 64: white over black", kAlphaF, 0, kKey, 0x0000, kGrey30, 64},
    {"byte 64: black over white", kAlphaF, 0, 0x0000, kKey, 0x0001, 64},
    {"colour, mode 0: the alpha map alone gives the shape", kAlphaF | kColorF, 0, kKey, 0x0000, 0x3DEF, 16,
     Colour(0x7FFF)},
    {"lookup, mode 2: an entry of key white blends as white",
     kAlphaF | kLookupF,
     2,
     0x1111,
     0x0000,
     0x3DEF,
     16,
     {},
     kKey},
    {"byte 8 over a destination with bit 15", kAlphaF, 0, kGrey16Mid, kHigh | kGrey16Mid, C(8, 16, 16), 8},
    {"byte 8 over the same destination without bit 15", kAlphaF, 0, kGrey16Mid, kGrey16Mid, kGrey16Mid, 8},

    // Per-channel mapping
    {"factors 32, 32, 16 map white in mode 0", kMappingF, 0, kKey, 0x0000, C(31, 31, 15), 32, Mapping(Map(32, 32, 16))},
    {"factors 32, 32, 16: mode 1 skips white", kMappingF, 1, kKey, 0x0000, 0x0000, 32, Mapping(Map(32, 32, 16))},
    {"red 64 turns black red", kMappingF, 0, 0x0000, 0x1234, 0x7C00, 32, Mapping(Map(0, 32, 16, 0x3E0))},
    {"green 48: 0 becomes 16", kMappingF, 0, C(0, 0, 0), 0, C(0, 16, 0), 32, Mapping(Map(32, 16, 32, 0, 512))},
    {"green 48: 31 stays 31", kMappingF, 0, C(0, 31, 0), 0, C(0, 31, 0), 32, Mapping(Map(32, 16, 32, 0, 512))},
    {"green 48: 10 becomes 21", kMappingF, 0, C(0, 10, 0), 0, C(0, 21, 0), 32, Mapping(Map(32, 16, 32, 0, 512))},
    {"mapping ignores bit 15 of its input", kMappingF, 1, kHigh | C(31, 10, 0), 0, C(15, 5, 0), 32,
     Mapping(Map(16, 16, 8))},
    {"translucent mapping, opacity 0: the destination's fields", kMappingF | kTransF, 0, 0x1234, kHigh | 0x0421, 0x0421,
     32, Mapping(Map(16, 32, 32), 0)},
    {"translucent mapping, opacity 16: 0 under 31 becomes 15", kMappingF | kTransF, 0, C(31, 0, 0), 0, C(15, 0, 0), 32,
     Mapping(Map(32, 32, 16), 16)},
    {"lookup, mode 3: the entry is what is mapped", kMappingF | kLookupF, 3, 0x1111, 0, C(15, 0, 0), 32,
     Mapping(Map(16, 32, 32)), C(31, 0, 0)},
    {"lookup, mode 3: an entry of key white is not mapped", kMappingF | kLookupF, 3, 0x1111, 0x2222, 0x2222, 32,
     Mapping(Map(16, 32, 32)), kKey},

    // Mapping through an alpha map
    {"byte 32, white, factors 32, 32, 16", kMappingF | kAlphaF, 0, kKey, 0x1234, C(31, 31, 15), 32,
     Mapping(Map(32, 32, 16))},
    {"byte 16, white over black, factors 32, 16, 8", kMappingF | kAlphaF, 0, kKey, 0, C(15, 7, 3), 16,
     Mapping(Map(32, 16, 8))},
    {"byte 0 keeps the destination's fields", kMappingF | kAlphaF, 0, kKey, kHigh | 0x0421, 0x0421, 0,
     Mapping(Map(32, 16, 8))},
    {"red 48: black maps to red 16", kMappingF | kAlphaF, 0, 0, 0x1234, C(16, 0, 0), 32, Mapping(Map(16, 32, 32, 512))},
    {"a source with bit 15 maps as without", kMappingF | kAlphaF, 1, 0xFFFF, 0, C(31, 31, 15), 32,
     Mapping(Map(32, 32, 16))},
    {"byte 16 over (16, 25, 1)", kMappingF | kAlphaF, 0, C(4, 17, 20), C(16, 25, 1), C(10, 16, 3), 16,
     Mapping(Map(32, 16, 8))},
    {"byte 16 over (16, 25, 1) with bit 15", kMappingF | kAlphaF, 0, C(4, 17, 20), kHigh | C(16, 25, 1), C(26, 16, 3),
     16, Mapping(Map(32, 16, 8))},
    {"factor 64 on white over black, byte 32", kMappingF | kAlphaF, 0, kKey, 0, kGrey30, 32, Mapping(Map(64, 64, 64))},
    {"factor 64 on white over black, byte 16", kMappingF | kAlphaF, 0, kKey, 0, C(15, 15, 31), 16,
     Mapping(Map(64, 64, 64))},

    // Uniform brightness
    {"darkening by 16", kBrightF, 0, C(31, 10, 0), 0, C(15, 5, 0), 32, Bright(16, 0)},
    {"brightening by 48", kBrightF, 0, C(0, 10, 31), 0, C(16, 21, 31), 32, Bright(16, Packed(16))},
    {"component 0: black", kBrightF, 1, 0x1234, 0x2222, 0x0000, 32, Bright(0, 0)},
    {"mode 0: the key colour brightened", kBrightF, 0, kKey, 0, C(7, 7, 7), 32, Bright(8, 0)},
    {"lookup, mode 1: a raw key pixel is skipped", kBrightF | kLookupF, 1, kKey, 0x2222, 0x2222, 32, Bright(16, 0),
     0x0000},
    {"lookup, mode 1: an entry of key white is brightened", kBrightF | kLookupF, 1, 0x1111, 0, C(15, 15, 15), 32,
     Bright(16, 0), kKey},
    {"lookup, mode 3: an entry of key white is skipped", kBrightF | kLookupF, 3, 0x1111, 0x2222, 0x2222, 32,
     Bright(16, 0), kKey},
    {"a pixel with bit 15 gains the factor in red", kBrightF, 1, kHigh | kGrey16Mid, 0, C(24, 8, 8), 32, Bright(16, 0)},
    {"translucent, opacity 0: the destination's fields", kBrightF | kTransF, 0, 0x1234, kHigh | 0x0421, 0x0421, 32,
     Bright(16, 0, 0)},

    // Brightness through an alpha map
    {"darkened by 16 at byte 16 over black", kBrightF | kAlphaF, 0, kGrey16Mid, 0, C(4, 4, 4), 16, Bright(16, 0)},
    {"brightened by 48 at byte 32", kBrightF | kAlphaF, 0, 0, 0x1234, kGrey16Mid, 32, Bright(16, Packed(16))},
    {"component 64 at byte 32: key white", kBrightF | kAlphaF, 0, 0x1234, 0, kKey, 32, Bright(0, 0x03E07C1F)},
    {"negative differences round down", kBrightF | kAlphaF, 0, C(31, 0, 0), C(0, 0, 31), C(7, 0, 15), 16,
     Bright(16, 0)},
    {"byte 0: the destination's fields", kBrightF | kAlphaF, 0, 0x1234, kHigh | 0x0421, 0x0421, 0, Bright(16, 0)},
    {"byte 31 times opacity 31 weighs 30", kBrightF | kAlphaF | kTransF, 0, 0x1234, 0, C(29, 29, 29), 31,
     Bright(0, 0x03E07C1F, 31)},
    {"byte 8 over a destination with bit 15", kBrightF | kAlphaF, 0, kGrey16Mid, kHigh | kGrey16Mid, C(6, 14, 14), 8,
     Bright(16, 0)},
    {"byte 8 over the same destination without bit 15", kBrightF | kAlphaF, 0, kGrey16Mid, kGrey16Mid, C(14, 14, 14), 8,
     Bright(16, 0)},
    {"a source with bit 15 at byte 32", kBrightF | kAlphaF, 1, kHigh | kGrey16Mid, 0, C(24, 8, 8), 32, Bright(16, 0)},
    {"lookup, mode 3: an entry of key white is skipped", kBrightF | kAlphaF | kLookupF, 3, 0x1111, 0x2222, 0x2222, 32,
     Bright(16, 0), kKey},
    {"lookup, mode 1: an entry of key white is brightened", kBrightF | kAlphaF | kLookupF, 1, 0x1111, 0, C(15, 15, 15),
     32, Bright(16, 0), kKey},
};

class RGBExamples : public ::testing::TestWithParam<Example> {};

TEST_P(RGBExamples, HoldPixelForPixel)
{
    const Example& ex = GetParam();
    ASSERT_FALSE(IsStub(ex.slot));
    ScaleTableScopeRGB16 scale;
    for (GeometryRGB16 g : {GeometryRGB16::kCopy, GeometryRGB16::kScale}) {
        Scene s(1, 1, 1, 1);
        s.src.at(0, 0) = ex.src;
        s.dst.at(0, 0) = ex.dst;
        s.mask.at(0, 0) = ex.mask;
        s.alpha.at(0, 0) = ex.alpha;
        if (ex.entry) s.lookup[ex.src & 0x7FFF] = *ex.entry;
        Blit(g == GeometryRGB16::kCopy ? CopySpriteRGB16Jump : ScaleSpriteRGB16Jump, ex.slot,
             MakeCall(ex.slot, ex.mode, s, ex.e, g));
        EXPECT_EQ(s.dst.at(0, 0), ex.expected) << (g == GeometryRGB16::kCopy ? "unscaled" : "scaled");
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, RGBExamples, ::testing::ValuesIn(kExamples));

// ---------------------------------------------------------------------------
// Every member against the per-channel reference, in both walks and every
// drawing mode, on random in-range inputs.

struct Shape {
    const char* name;
    GeometryRGB16 geometry;
    int sw, sh, dw, dh;
};

const Shape kShapes[] = {
    {"unscaled", GeometryRGB16::kCopy, 9, 7, 9, 7},
    {"scaled 1:1", GeometryRGB16::kScale, 9, 7, 9, 7},
    {"shrunk", GeometryRGB16::kScale, 13, 11, 5, 4},
    {"enlarged", GeometryRGB16::kScale, 5, 4, 13, 9},
};

// The destination as the reference draws it: destination pixel (x, y) shows
// source column (x W + W / 2) / D (counted from the right when flipped) of
// source row (y H + H / 2) / E, the first column and row showing the first,
// with the alpha byte of that source pixel.
std::vector<UInt16> ReferenceBlit(unsigned slot, SInt32 mode, Scene& s, const Effects& e, bool flipH)
{
    CanvasRGB16<UInt16> out = s.dst;
    const int sw = s.src.width, sh = s.src.height, dw = s.dst.width, dh = s.dst.height;
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            int sx = x == 0 ? 0 : (x * sw + sw / 2) / dw;
            if (flipH) sx = sw - 1 - sx;
            const int sy = y == 0 ? 0 : (y * sh + sh / 2) / dh;
            auto v = Reference(slot, mode, s.src.at(sx, sy), s.dst.at(x, y), s.mask.at(x, y), s.alpha.at(sx, sy),
                               s.lookup, e);
            if (v) out.at(x, y) = *v;
        }
    }
    return out.pixels;
}

TEST(RGBWorkers, EveryMemberMatchesTheChannelReference)
{
    ScaleTableScopeRGB16 scale;
    std::mt19937 rng(20240611);
    for (unsigned slot : Members()) {
        for (SInt32 mode : DrawingModes(slot)) {
            for (const Shape& shape : kShapes) {
                for (bool flipH : {false, true}) {
                    Scene s(shape.sw, shape.sh, shape.dw, shape.dh);
                    Randomise(s, rng);
                    const Effects e = RandomEffects(rng);
                    const std::vector<UInt16> expected = ReferenceBlit(slot, mode, s, e, flipH);
                    Blit(shape.geometry == GeometryRGB16::kCopy ? CopySpriteRGB16Jump : ScaleSpriteRGB16Jump, slot,
                         MakeCall(slot, mode, s, e, shape.geometry, flipH));
                    ASSERT_EQ(s.dst.pixels, expected) << SpriteWorkerRGBName(CopySpriteRGB16Jump, int(slot))
                                                      << " mode " << mode << ", " << shape.name
                                                      << (flipH ? ", flipped" : "");
                }
            }
        }
    }
}

// Outside the drivers' ranges the words decide: at 1:1 the scaled member and
// the unscaled member still store the same pixels, bit 15, weights above 32
// and wrapping channel sums included; so does the generic test worker.
TEST(RGBWorkers, ScaledAtOneToOneEqualsUnscaledOnAnyInput)
{
    ScaleTableScopeRGB16 scale;
    std::mt19937 rng(77);
    for (unsigned slot : Members()) {
        for (SInt32 mode : DrawingModes(slot)) {
            Scene s(11, 6, 11, 6);
            for (UInt16& p : s.src.pixels) p = rng() % 5 == 0 ? kKey : UInt16(rng());
            for (UInt16& p : s.dst.pixels) p = rng() % 7 == 0 ? kKey : UInt16(rng());
            for (UInt16& p : s.mask.pixels) p = rng() % 2 ? kKey : UInt16(rng());
            for (UInt8& a : s.alpha.pixels) a = UInt8(rng());
            for (UInt16& entry : s.lookup) entry = rng() % 9 == 0 ? kKey : UInt16(rng());
            // Anything but the neutral values, which the test worker reads as
            // flags that are off.
            Effects e;
            e.opacity = 33 + rng() % 40;
            e.bright = rng() % 32;
            e.packed = UInt32(rng());
            for (UInt32& m : e.map) m = UInt32(rng() % 2048);
            e.map[0] = 33 + rng() % 2000;
            e.color = SInt32(rng() & 0x7FFFFFFF);
            Scene scaled = s, test = s;
            const bool flipH = (slot + UInt32(mode)) % 2 != 0;
            Blit(CopySpriteRGB16Jump, slot, MakeCall(slot, mode, s, e, GeometryRGB16::kCopy, flipH));
            Blit(ScaleSpriteRGB16Jump, slot, MakeCall(slot, mode, scaled, e, GeometryRGB16::kScale, flipH));
            Blit(TestSpriteRGB16Jump, slot, MakeCall(slot, mode, test, e, GeometryRGB16::kCopy, flipH));
            const char* name = SpriteWorkerRGBName(CopySpriteRGB16Jump, int(slot));
            ASSERT_EQ(scaled.dst.pixels, s.dst.pixels) << name << " mode " << mode;
            ASSERT_EQ(test.dst.pixels, s.dst.pixels) << name << " mode " << mode;
        }
    }
}

// The words behind the per-channel results, against the rotate-and-insert
// forms they stand for, on arbitrary 32-bit values.
TEST(RGBWorkers, PixelWordsMatchTheRotateForms)
{
    std::mt19937 rng(5);
    for (int i = 0; i < 20000; ++i) {
        const UInt32 p = UInt32(rng()), r = UInt32(rng());
        ASSERT_EQ(blit::rgb::Spread(p), __rlwimi(p, p, 16, 6, 10) & ~0x3E0u);
        ASSERT_EQ(blit::rgb::Fold(r & 0x03E07C1F), UInt16(__rlwimi(r & 0x03E07C1F, r & 0x03E07C1F, 16, 22, 26)));
        const blit::rgb::ChannelMap map{UInt32(rng() % 4096), UInt32(rng() % 4096), UInt32(rng() % 4096),
                                        UInt32(rng()), UInt32(rng()), UInt32(rng())};
        const UInt32 sr = __rlwinm(p, 22, 27, 31) * map.redFactor + map.redAdd;
        const UInt32 sg = __rlwinm(p, 27, 27, 31) * map.greenFactor + map.greenAdd;
        const UInt32 base = __rlwimi(((p & 0x1F) * map.blueFactor + map.blueAdd) >> 5, sr, 5, 17, 21);
        ASSERT_EQ(blit::rgb::Map<true>(p, map), UInt16(__rlwimi(base, sg, 0, 22, 26)));
        ASSERT_EQ(blit::rgb::MapSpread<true>(p, map), __rlwimi(base, sg, 16, 6, 10));
    }
}

// ---------------------------------------------------------------------------
// The lookup table has one entry per 15-bit colour: a source pixel with bit
// 15 set takes the entry of its low 15 bits, in every lookup member and mode.

TEST(RGBWorkers, LookupReadsNoFurtherThanItsEntries)
{
    ScaleTableScopeRGB16 scale;
    std::mt19937 rng(3);
    for (unsigned slot : Members()) {
        if (!(slot & kLookupF)) continue;
        for (SInt32 mode : DrawingModes(slot)) {
            for (GeometryRGB16 g : {GeometryRGB16::kCopy, GeometryRGB16::kScale}) {
                Scene high(3, 2, 3, 2);
                Randomise(high, rng);
                const Effects e = RandomEffects(rng);
                high.lookup.assign(32768, 0);  // exactly the entries a table has
                high.lookup[0x0000] = C(1, 2, 3);
                high.lookup[0x1234] = C(4, 5, 6);
                high.lookup[0x7FFF] = C(7, 8, 9);
                for (int y = 0; y < 2; ++y) {
                    high.src.at(0, y) = 0x8000;
                    high.src.at(1, y) = 0x9234;
                    high.src.at(2, y) = 0xFFFF;  // not the key colour
                }
                // The same blit with 15-bit pixels that have the same entries.
                Scene low = high;
                low.lookup[0x0001] = low.lookup[0x7FFF];
                for (int y = 0; y < 2; ++y) {
                    low.src.at(0, y) = 0x0000;
                    low.src.at(1, y) = 0x1234;
                    low.src.at(2, y) = 0x0001;
                }
                SpriteWorkerRGB* table = g == GeometryRGB16::kCopy ? CopySpriteRGB16Jump : ScaleSpriteRGB16Jump;
                Blit(table, slot, MakeCall(slot, mode, high, e, g));
                Blit(table, slot, MakeCall(slot, mode, low, e, g));
                ASSERT_EQ(high.dst.pixels, low.dst.pixels) << SpriteWorkerRGBName(table, int(slot)) << " mode " << mode;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// End to end: the RGB drivers with the real tables

// A pixmap without a border, its bounds at (0, 0).
template <typename Pixel>
class PixMapOf {
public:
    PixMapOf(SInt16 width, SInt16 height, Pixel fill = 0) : width_(width), store_(std::size_t(width) * height, fill)
    {
        pm_.baseAddr = reinterpret_cast<Ptr>(store_.data());
        pm_.rowBytes = SInt16(SInt32(width * sizeof(Pixel)) | 0x8000);
        pm_.bounds = Rect{0, 0, height, width};
        pm_.pixelSize = SInt16(sizeof(Pixel) * 8);
        master_ = &pm_;
    }
    PixMapOf(const PixMapOf&) = delete;
    PixMapOf& operator=(const PixMapOf&) = delete;

    mac::PixMap** H() { return &master_; }
    Pixel& At(int x, int y) { return store_[std::size_t(y * width_ + x)]; }
    const std::vector<Pixel>& Store() const { return store_; }
    void Fill(Pixel v) { std::fill(store_.begin(), store_.end(), v); }

private:
    int width_;
    std::vector<Pixel> store_;
    mac::PixMap pm_{};
    mac::PixMap* master_;
};

struct RecordCase {
    const char* what;
    std::optional<std::array<UInt16, 4>> record;
    SInt32 color, mode;
    UInt16 src, dst, expected;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.what; }

class RGBDriverRecords : public ::testing::TestWithParam<RecordCase> {};

// The sprite filled with one pixel, drawn unscaled, enlarged and shrunk, and
// through the test driver: every visible pixel becomes the expected one.
TEST_P(RGBDriverRecords, DrawTheExpectedPixels)
{
    const RecordCase& c = GetParam();
    if (!scaleTABLE) InitScaleTable();
    PixMapOf<UInt16> src(4, 3, c.src);
    const Rect s{0, 0, 3, 4};
    for (int route = 0; route < 4; ++route) {
        const SInt16 w = route == 1 ? 9 : route == 2 ? 3 : 4, h = route == 1 ? 7 : route == 2 ? 2 : 3;
        PixMapOf<UInt16> dst(w, h, c.dst);
        const Rect d{0, 0, h, w};
        RGBAColor* rgba = c.record ? TempRGBA((*c.record)[0], (*c.record)[1], (*c.record)[2], (*c.record)[3]) : nullptr;
        switch (route) {
        case 0: CopySpriteRGB(src.H(), dst.H(), nullptr, &s, &d, nullptr, c.mode, c.color, nullptr, rgba, 0, 0, 0,
                              nullptr, nullptr, nullptr);
            break;
        case 3: TestSpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, nullptr, c.mode, c.color, nullptr, rgba, 0, 0, 0,
                                nullptr, nullptr, nullptr);
            break;
        default: ScaleSpriteRGB(src.H(), dst.H(), nullptr, &s, &d, nullptr, c.mode, c.color, nullptr, rgba, 0, 0, 0,
                                nullptr, nullptr, nullptr);
            break;
        }
        for (UInt16 p : dst.Store()) ASSERT_EQ(p, c.expected) << "route " << route;
    }
}

using Rec = std::array<UInt16, 4>;

INSTANTIATE_TEST_SUITE_P(
    Records, RGBDriverRecords,
    ::testing::Values(RecordCase{"no record: a plain copy", std::nullopt, -1, 1, 0x1234, 0x0421, 0x1234},
                      RecordCase{"(16, 16, 16, 32) halves every channel", Rec{16, 16, 16, 32}, -1, 1, C(31, 10, 0), 0,
                                 C(15, 5, 0)},
                      RecordCase{"(64, 64, 64, 32) draws white", Rec{64, 64, 64, 32}, -1, 1, 0x1234, 0, kKey},
                      RecordCase{"(48, 48, 48, 32): half plus 16", Rec{48, 48, 48, 32}, -1, 1, C(31, 0, 10), 0,
                                 C(31, 16, 21)},
                      RecordCase{"(24, 40, 24, 32) maps channel by channel", Rec{24, 40, 24, 32}, -1, 0, kKey, 0,
                                 C(23, 31, 23)},
                      RecordCase{"(32, 32, 32, 16): half strength over the destination", Rec{32, 32, 32, 16}, -1, 1,
                                 0x7C00, 0x001F, 0x3C0F},
                      RecordCase{"(16, 16, 16, 16): halved, then at half strength", Rec{16, 16, 16, 16}, -1, 1,
                                 C(30, 30, 30), 0, C(7, 7, 7)},
                      RecordCase{"colour 0x7C00 with (16, 16, 16, 32) draws 0x3C00", Rec{16, 16, 16, 32}, 0x7C00, 0,
                                 0x1234, 0, 0x3C00}));

// Destination pixels whose source pixel has an alpha byte of 32 show that
// pixel, the others keep the background: in every orientation, shrunk,
// enlarged, unscaled and clipped, the alpha map is read at the source pixel
// that the plain blit of the same rects shows.
TEST(RGBDriversEndToEnd, AlphaMapFollowsTheSourcePixelInEveryOrientation)
{
    if (!scaleTABLE) InitScaleTable();
    constexpr UInt16 kBackground = 0x7000;
    PixMapOf<UInt16> src(7, 5);
    PixMapOf<UInt8> alpha(10, 5);  // read at the source's coordinates; its rows are longer
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            src.At(x, y) = UInt16(1 + x + 8 * y);
            alpha.At(x, y) = (src.At(x, y) & 1) ? 32 : 0;
        }
    const Rect s{0, 0, 5, 7};
    for (SInt8 turns = 0; turns < 4; ++turns) {
        for (UInt8 flips = 0; flips < 4; ++flips) {
            const UInt8 flipH = flips & 1, flipV = flips >> 1;
            const SInt16 ow = (turns & 1) ? 5 : 7, oh = (turns & 1) ? 7 : 5;
            for (const Rect& d : {Rect{0, 0, 9, 11}, Rect{0, 0, 2, 3}, Rect{0, 0, oh, ow}}) {
                for (const Rect& clip : {Rect{0, 0, 20, 20}, Rect{1, 1, 20, 20}}) {
                    const bool copy = d.right == ow && d.bottom == oh;
                    for (bool scaled : {true, false}) {
                        if (!scaled && !copy) continue;
                        PixMapOf<UInt16> plain(11, 9, kBackground), rgb(11, 9, kBackground);
                        if (scaled) {
                            ScaleSprite16(src.H(), plain.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, flipH,
                                          flipV, turns, nullptr);
                            ScaleSpriteRGB16(src.H(), rgb.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, flipH,
                                             flipV, turns, nullptr, alpha.H(), nullptr);
                        } else {
                            CopySprite16(src.H(), plain.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, flipH,
                                         flipV, turns, nullptr);
                            CopySpriteRGB16(src.H(), rgb.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, flipH,
                                            flipV, turns, nullptr, alpha.H(), nullptr);
                        }
                        for (std::size_t i = 0; i < plain.Store().size(); ++i) {
                            const UInt16 shown = plain.Store()[i];
                            ASSERT_EQ(rgb.Store()[i], (shown & 1) ? shown : kBackground)
                                << "turns " << int(turns) << " flips " << int(flips) << " size " << d.right << "x"
                                << d.bottom << " clip " << clip.left << (scaled ? " scaled" : " copied") << " at " << i;
                        }
                    }
                }
            }
        }
    }
}

// The source pixmap as its own alpha map: every destination pixel blends its
// source pixel by the byte at that pixel's coordinates in the source's
// memory, row by row; the scale table is stepped once, not twice.
TEST(RGBDriversEndToEnd, TheSourceCanBeItsOwnAlphaMap)
{
    if (!scaleTABLE) InitScaleTable();
    const UInt16 background = C(10, 20, 30);
    constexpr SInt16 sw = 12, sh = 6;
    PixMapOf<UInt16> src(sw, sh);
    std::mt19937 rng(9);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) src.At(x, y) = UInt16((rng() % 33) | (rng() % 33) << 8);
    const UInt8* bytes = reinterpret_cast<const UInt8*>(src.Store().data());
    const Rect s{0, 0, sh, sw};
    for (UInt8 flipH : {0, 1}) {
        for (const Rect& d : {Rect{0, 0, 4, 5}, Rect{0, 0, 9, 20}}) {
            const int dw = d.right, dh = d.bottom;
            PixMapOf<UInt16> dst(SInt16(dw), SInt16(dh), background);
            ScaleSpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, flipH, 0, 0, nullptr,
                             src.H(), nullptr);
            const std::vector<UInt16> lookup;
            for (int y = 0; y < dh; ++y) {
                for (int x = 0; x < dw; ++x) {
                    int sx = x == 0 ? 0 : (x * sw + sw / 2) / dw;
                    if (flipH) sx = sw - 1 - sx;
                    const int sy = y == 0 ? 0 : (y * sh + sh / 2) / dh;
                    const UInt8 weight = bytes[sy * sw * 2 + sx];
                    auto expected = Reference(kAlphaF, 0, src.At(sx, sy), background, kKey, weight, lookup, {});
                    ASSERT_EQ(dst.At(x, y), *expected) << "flipH " << int(flipH) << " width " << dw << " at " << x
                                                       << ", " << y;
                }
            }
        }
    }
}

TEST(RGBDriversEndToEnd, AnEmptySourceDrawsNothing)
{
    if (!scaleTABLE) InitScaleTable();
    PixMapOf<UInt16> src(4, 4, 0x1234), dst(8, 8, 0x0421);
    PixMapOf<UInt8> alpha(4, 4, 32);
    const Rect d{0, 0, 8, 8};
    for (const Rect& s : {Rect{0, 0, 0, 4}, Rect{0, 0, 4, 0}, Rect{2, 2, 1, 3}}) {
        ScaleSpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, TempRGBA(16, 16, 16, 20), 0, 0,
                         0, nullptr, alpha.H(), nullptr);
        ScaleSpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                         nullptr);
    }
    for (UInt16 p : dst.Store()) ASSERT_EQ(p, 0x0421);
}

}  // namespace
