// The row loops of the sprite workers against each other, on sprites wide
// enough for the blocked loops of rows read forwards or backwards (whole
// blocks that pass, blocks that fail, mixed blocks and a tail): every member,
// unscaled and scaled 1:1, read forwards, flipped and turned a quarter (a
// column step of a whole row, which goes pixel by pixel), must store the same
// pixels on any input.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "engine/blit/SpriteBlit.h"

namespace {

constexpr int kWidth = 40;  // two blocks of 16 pixels and a tail
constexpr int kHeight = 4;
constexpr UInt16 kKey16 = 0x7FFF;

// Pixels in rows longer than the width.
template <class P>
struct Canvas {
    int width, height, row;
    std::vector<P> pixels;

    Canvas(int w, int h) : width(w), height(h), row(w + 3), pixels(std::size_t(row) * h) {}
    P& at(int x, int y) { return pixels[std::size_t(y) * row + x]; }
    P* ptr(int x, int y) { return &pixels[std::size_t(y) * row + x]; }
};

// The one picture stored three ways, so that each reading of it shows the
// same pixel at destination (x, y): as it is (read forwards), mirrored (read
// backwards from the right) and transposed (read down its columns).
template <class P>
struct Stored {
    Canvas<P> forward{kWidth, kHeight}, mirrored{kWidth, kHeight}, turned{kHeight, kWidth};

    void Set(int x, int y, P p)
    {
        forward.at(x, y) = p;
        mirrored.at(kWidth - 1 - x, y) = p;
        turned.at(y, x) = p;
    }
};

enum class Reading { kForward, kFlipped, kTurned };
constexpr Reading kReadings[] = {Reading::kForward, Reading::kFlipped, Reading::kTurned};
const char* const kReadingNames[] = {"forwards", "flipped", "turned"};

// Where a reading starts, its column step, its row skip for the unscaled walk
// and its row code for the scaled one.
template <class P>
struct Read {
    P* start;
    SInt32 colStep, row, rowSkip, rowCode;
};

template <class P>
Read<P> ReadOf(Stored<P>& s, Reading r)
{
    switch (r) {
    case Reading::kFlipped: return {s.mirrored.ptr(kWidth - 1, 0), -1, s.mirrored.row, s.mirrored.row + kWidth, 0};
    case Reading::kTurned: return {s.turned.ptr(0, 0), s.turned.row, s.turned.row, 1 - s.turned.row * kWidth, 1};
    default: return {s.forward.ptr(0, 0), 1, s.forward.row, s.forward.row - kWidth, 0};
    }
}

// Pixels in runs, as drawn sprites and masks have them: each pixel starts a
// new run with chance 1/6, a run of the key with chance `keyShare` / 12.
template <class P, class Rng, class Any>
void FillRuns(Rng& rng, unsigned keyShare, P key, Any any, auto set)
{
    P run = any();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (rng() % 6 == 0) run = rng() % 12 < keyShare ? key : any();
            set(x, y, run == key ? key : P(run + x));
        }
    }
}

// The 1:1 scale table: runs of one column.
class UnitScaleTable {
public:
    UnitScaleTable() : entries_(1024, 1), saved_(scaleTABLE), savedSize_(scaleTABLESize)
    {
        scaleTABLE = entries_.data();
        scaleTABLESize = SInt32(entries_.size());
    }
    ~UnitScaleTable()
    {
        scaleTABLE = saved_;
        scaleTABLESize = savedSize_;
    }
    UnitScaleTable(const UnitScaleTable&) = delete;
    UnitScaleTable& operator=(const UnitScaleTable&) = delete;

private:
    std::vector<SInt32> entries_;
    SInt32* saved_;
    SInt32 savedSize_;
};

// The blit of the whole sprite onto the whole destination.
template <class P>
SpriteBlitArgs Args(SInt32 mode, const Read<P>& read, Canvas<P>& dst, Canvas<P>* mask, bool scaled)
{
    SpriteBlitArgs a{};
    a.mode = mode;
    a.src = read.start;
    a.dst = dst.ptr(0, 0);
    a.mask = mask ? mask->ptr(0, 0) : nullptr;
    a.colStep = read.colStep;
    a.srcRow = read.row;
    a.dstRow = dst.row;
    a.maskRow = mask ? mask->row : 0;
    a.srcRowSkip = read.rowSkip;
    a.dstEnd = dst.ptr(0, kHeight);
    a.width = kWidth;
    a.color = -1;
    if (scaled) {
        a.rowErrorInc = a.rowErrorLimit = kHeight;
        a.rowErrorStart = kHeight / 2;
        a.rowCode = read.rowCode;
    }
    return a;
}

// ---------------------------------------------------------------------------
// The 16-bit RGB-effect families.

constexpr unsigned kMaskF = 1, kTransF = 2, kColorF = 4, kLookupF = 8, kAlphaF = 16, kMappingF = 32, kBrightF = 64;

bool IsMember(unsigned slot)
{
    const bool lookup = slot & kLookupF, color = slot & kColorF, mapping = slot & kMappingF, bright = slot & kBrightF;
    return !(lookup && color) && !(bright && mapping) && !(color && (bright || mapping));
}

std::vector<SInt32> DrawingModes(unsigned slot)
{
    std::vector<SInt32> modes = {0, 1, 2};
    if (slot & kLookupF) modes.push_back(3);
    if (slot & kMaskF)
        for (std::size_t i = 0, n = modes.size(); i < n; ++i) modes.push_back(modes[i] + 16);
    return modes;
}

struct RGBScene {
    Stored<UInt16> src;
    Stored<UInt8> alpha;
    Canvas<UInt16> dst{kWidth, kHeight}, mask{kWidth, kHeight};
    std::vector<UInt16> lookup = std::vector<UInt16>(32768);
};

// Any pixels (bit 15 included) and any effect values: the members must agree
// on the words whatever they hold.
RGBScene RandomRGBScene(std::mt19937& rng)
{
    RGBScene s;
    auto any16 = [&] { return UInt16(rng()); };
    FillRuns<UInt16>(rng, 3, kKey16, any16, [&](int x, int y, UInt16 p) { s.src.Set(x, y, p); });
    FillRuns<UInt16>(rng, 9, kKey16, any16, [&](int x, int y, UInt16 p) { s.mask.at(x, y) = p; });
    FillRuns<UInt16>(rng, 1, kKey16, any16, [&](int x, int y, UInt16 p) { s.dst.at(x, y) = p; });
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) s.alpha.Set(x, y, UInt8(rng()));
    for (UInt16& entry : s.lookup) entry = rng() % 9 == 0 ? kKey16 : UInt16(rng());
    return s;
}

SpriteBlitArgsRGB RandomEffects(unsigned slot, std::mt19937& rng, SpriteBlitArgs& a)
{
    SpriteBlitArgsRGB x{};
    x.opacity = (slot & kTransF) ? 33 + rng() % 40 : 32;
    x.uniformFactor = (slot & kBrightF) ? rng() % 32 : 32;
    x.packedAdd = (slot & kBrightF) && rng() % 2 ? UInt32(rng()) : 0;
    const bool mapping = slot & kMappingF;
    x.redFactor = mapping ? 33 + rng() % 2000 : 32;
    x.greenFactor = mapping ? rng() % 2048 : 32;
    x.blueFactor = mapping ? rng() % 2048 : 32;
    const bool adds = mapping && rng() % 2;
    x.redAdd = adds ? rng() % 2048 : 0;
    x.greenAdd = adds ? rng() % 2048 : 0;
    x.blueAdd = adds ? rng() % 2048 : 0;
    a.color = (slot & kColorF) ? SInt32(rng() & 0x7FFFFFFF) : -1;
    return x;
}

TEST(SpriteWorkerRows, RGBMembersStoreTheSamePixelsInEveryReading)
{
    UnitScaleTable table;
    std::mt19937 rng(4242);
    for (unsigned slot = 0; slot < unsigned(kSpriteWorkerSlots); ++slot) {
        if (!IsMember(slot)) continue;
        for (SInt32 mode : DrawingModes(slot)) {
            RGBScene s = RandomRGBScene(rng);
            SpriteBlitArgs common{};
            const SpriteBlitArgsRGB effects = RandomEffects(slot, rng, common);
            std::vector<UInt16> expected;
            for (bool scaled : {false, true}) {
                for (Reading r : kReadings) {
                    Canvas<UInt16> dst = s.dst;
                    const Read<UInt16> read = ReadOf(s.src, r);
                    SpriteBlitArgs a = Args(mode, read, dst, (slot & kMaskF) ? &s.mask : nullptr, scaled);
                    a.lookup = (slot & kLookupF) ? s.lookup.data() : nullptr;
                    a.color = common.color;
                    SpriteBlitArgsRGB x = effects;
                    if (slot & kAlphaF) {
                        const Read<UInt8> alpha = ReadOf(s.alpha, r);
                        x.alpha = alpha.start;
                        x.alphaColStep = alpha.colStep;
                        x.alphaRow = alpha.row;
                        x.alphaRowSkip = alpha.rowSkip;
                    }
                    (scaled ? ScaleSpriteRGB16Jump : CopySpriteRGB16Jump)[slot](a, x);
                    if (expected.empty()) {
                        expected = dst.pixels;
                        ASSERT_NE(expected, s.dst.pixels) << slot << " mode " << mode << " drew nothing";
                    }
                    ASSERT_EQ(dst.pixels, expected)
                        << SpriteWorkerRGBName(CopySpriteRGB16Jump, int(slot)) << " mode " << mode
                        << (scaled ? ", scaled 1:1, " : ", unscaled, ") << kReadingNames[int(r)];
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The plain families of 8 and 16 bits (the 32-bit lookup table, indexed by
// 24 bits, and the 16-bit translucency table are too large to fill here;
// their members share these loops).

template <class P>
struct PlainDepth;
template <>
struct PlainDepth<UInt8> {
    static constexpr UInt8 kKey = 0;
    static SpriteWorker* Copy() { return CopySprite8Jump; }
    static SpriteWorker* Scale() { return ScaleSprite8Jump; }
    static constexpr std::size_t kLookupEntries = 256;
    static constexpr bool kTrans = true;
};
template <>
struct PlainDepth<UInt16> {
    static constexpr UInt16 kKey = kKey16;
    static SpriteWorker* Copy() { return CopySprite16Jump; }
    static SpriteWorker* Scale() { return ScaleSprite16Jump; }
    static constexpr std::size_t kLookupEntries = 32768;
    static constexpr bool kTrans = false;  // a table of (v << 8) + d entries, 16 million
};

template <class P>
void PlainMembersAgree(unsigned seed)
{
    using D = PlainDepth<P>;
    UnitScaleTable table;
    std::mt19937 rng(seed);
    std::vector<P> lookup(D::kLookupEntries);
    std::vector<UInt8> trans(65536);
    for (unsigned slot = 0; slot < 16; ++slot) {
        if ((slot & kLookupF) && (slot & kColorF)) continue;
        if ((slot & kTransF) && !D::kTrans) continue;
        std::vector<SInt32> modes = {0, 1, 2};
        if (slot & (kLookupF | kColorF)) modes.push_back(3);
        if (slot & kMaskF)
            for (std::size_t i = 0, n = modes.size(); i < n; ++i) modes.push_back(modes[i] + 16);
        for (SInt32 mode : modes) {
            Stored<P> src;
            Canvas<P> dst0(kWidth, kHeight), mask(kWidth, kHeight);
            auto any = [&] { return P(rng()); };
            FillRuns<P>(rng, 3, D::kKey, any, [&](int x, int y, P p) { src.Set(x, y, p); });
            FillRuns<P>(rng, 9, D::kKey, any, [&](int x, int y, P p) { mask.at(x, y) = p; });
            FillRuns<P>(rng, 1, D::kKey, any, [&](int x, int y, P p) { dst0.at(x, y) = p; });
            for (P& entry : lookup) entry = rng() % 9 == 0 ? D::kKey : P(rng());
            for (UInt8& t : trans) t = UInt8(rng());
            const P color = P(rng());
            std::vector<P> expected;
            for (bool scaled : {false, true}) {
                for (Reading r : kReadings) {
                    Canvas<P> dst = dst0;
                    SpriteBlitArgs a = Args(mode, ReadOf(src, r), dst, (slot & kMaskF) ? &mask : nullptr, scaled);
                    a.lookup = (slot & (kLookupF | kColorF)) ? lookup.data() : nullptr;
                    a.color = (slot & kColorF) ? SInt32(color) : -1;
                    a.trans = (slot & kTransF) ? trans.data() : nullptr;
                    (scaled ? D::Scale() : D::Copy())[slot](a);
                    if (expected.empty()) expected = dst.pixels;
                    ASSERT_EQ(dst.pixels, expected)
                        << SpriteWorkerName(D::Copy(), int(slot)) << " mode " << mode
                        << (scaled ? ", scaled 1:1, " : ", unscaled, ") << kReadingNames[int(r)];
                }
            }
        }
    }
}

TEST(SpriteWorkerRows, PlainMembersStoreTheSamePixelsInEveryReading)
{
    PlainMembersAgree<UInt8>(8);
    PlainMembersAgree<UInt16>(16);
}

// A copy inside one pixmap whose source or mask overlaps its destination is
// drawn pixel by pixel in order, each pixel read after the ones before it
// were written: the keyed and the masked rows read forwards, whose form
// without overlap is one SIMD loop over all rows, give what that order gives.
TEST(SpriteWorkerRows, OverlappingRowsAreDrawnInOrder)
{
    std::mt19937 rng(7);
    Canvas<UInt16> start(kWidth + 2, kHeight + 2), sprite(kWidth, kHeight);
    for (UInt16& p : start.pixels) p = rng() % 5 == 0 ? kKey16 : UInt16(rng() & 0x7FFF);
    for (UInt16& p : sprite.pixels) p = UInt16(rng() & 0x3FFF);  // never the key
    const struct {
        int dx, dy;  // the destination's offset from the overlapping source or mask
    } shifts[] = {{1, 0}, {-1, 0}, {0, 1}, {2, 1}, {0, -1}};
    for (const auto& shift : shifts) {
        // Mode 1: keyed, the source overlapping. Mode 17: drawn where the
        // mask is not the key, the source apart and the mask overlapping.
        for (SInt32 mode : {1, 17}) {
            const bool masked = mode == 17;
            const int ox = shift.dx < 0 ? 1 : 0, oy = shift.dy < 0 ? 1 : 0;
            const int dx = ox + shift.dx, dy = oy + shift.dy;
            Canvas<UInt16> model = start;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const UInt16 over = model.at(ox + x, oy + y);
                    if (over != kKey16) model.at(dx + x, dy + y) = masked ? sprite.at(x, y) : over;
                }
            Canvas<UInt16> drawn = start;
            SpriteBlitArgs a{};
            a.mode = mode;
            a.src = masked ? sprite.ptr(0, 0) : drawn.ptr(ox, oy);
            a.dst = drawn.ptr(dx, dy);
            a.mask = masked ? drawn.ptr(ox, oy) : nullptr;
            a.colStep = 1;
            a.srcRow = masked ? sprite.row : drawn.row;
            a.dstRow = a.maskRow = drawn.row;
            a.srcRowSkip = a.srcRow - kWidth;
            a.dstEnd = drawn.ptr(dx, dy + kHeight);
            a.width = kWidth;
            a.color = -1;
            CopySprite16Jump[masked ? 1 : 0](a);
            EXPECT_EQ(drawn.pixels, model.pixels) << "shift " << shift.dx << ", " << shift.dy << " mode " << mode;
        }
    }
}

}  // namespace
