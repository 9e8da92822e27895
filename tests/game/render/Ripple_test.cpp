// The water ripple: the oscillator, the rippled copy at each depth with its
// modes, mask and clipping, its edges, and the hooks through which the
// engine's logo screen uses it.
#include "game/render/Ripple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "game/render/GameView.h"
#include "game/shell/Startup.h"

namespace {

// A pixmap over exactly its own pixels (a row is its width), so that any
// read past it is caught by the address sanitizer.
template <class Pixel>
class RipplePicture {
public:
    explicit RipplePicture(const Rect& bounds, Pixel fill = 0, SInt16 depth = SInt16(8 * sizeof(Pixel)))
        : width_(bounds.right - bounds.left), pixels_(size_t(width_) * size_t(bounds.bottom - bounds.top), fill)
    {
        map_.baseAddr = reinterpret_cast<Ptr>(pixels_.data());
        map_.rowBytes = SInt16(SInt32(width_ * sizeof(Pixel)) | mac::kPixMapFlag);
        map_.bounds = bounds;
        map_.pixelSize = depth;
        handle_ = &map_;
    }
    RipplePicture(const RipplePicture&) = delete;
    RipplePicture& operator=(const RipplePicture&) = delete;

    mac::PixMap** Handle() { return &handle_; }
    // The pixel at window position (h, v).
    Pixel& At(int h, int v)
    {
        return pixels_[size_t(v - map_.bounds.top) * size_t(width_) + size_t(h - map_.bounds.left)];
    }
    const std::vector<Pixel>& Pixels() const { return pixels_; }

private:
    int width_;
    std::vector<Pixel> pixels_;
    mac::PixMap map_{};
    mac::PixMap* handle_ = nullptr;
};

RippleInfo Wave(SInt16 target, SInt16 velocity, SInt16 phase, SInt16 scale)
{
    RippleInfo r;
    r.target = target;
    r.velocity = velocity;
    r.phase = phase;
    r.scale = scale;
    return r;
}

// Source pixels that tell their column: 100 + h, never a key colour.
template <class Pixel>
Pixel Code(int h)
{
    return Pixel(100 + h);
}

template <class Pixel>
void FillCoded(RipplePicture<Pixel>& p, const Rect& r)
{
    for (int v = r.top; v < r.bottom; ++v)
        for (int h = r.left; h < r.right; ++h) p.At(h, v) = Code<Pixel>(h);
}

constexpr UInt16 kRippleGround = 7;  // the destination before the copy

// A band of 16 rows: source columns 0-59 coded, the rects columns 20-39 of
// both, so a shift of up to 20 either way stays inside the source.
struct Band {
    static constexpr Rect kBounds{0, 0, 16, 60};
    static constexpr Rect kRect{0, 20, 16, 40};
    RipplePicture<UInt16> src{kBounds};
    RipplePicture<UInt16> dst{kBounds, kRippleGround};

    Band() { FillCoded(src, kBounds); }

    // The sideways shift each row of the rect shows (source column minus
    // destination column, read in the rect's middle).
    std::vector<int> Shifts(const RippleInfo& info)
    {
        RippleBits(src.Handle(), dst.Handle(), nullptr, &kRect, &kRect, &kBounds, &info, nullptr, 0);
        std::vector<int> shifts;
        for (int v = kRect.top; v < kRect.bottom; ++v) shifts.push_back(dst.At(30, v) - 100 - 30);
        return shifts;
    }
};

// ---------------------------------------------------------------------------
// The oscillator

TEST(RippleOscillator, BuildVelocitySumsTowardZero)
{
    const struct {
        SInt16 n, sum;
    } cases[] = {{5, 15}, {-5, -15}, {1, 1}, {-1, -1}, {0, 0}, {2, 3}, {-4, -10}};
    for (const auto& c : cases) EXPECT_EQ(BuildVelocity(c.n), c.sum) << c.n;
}

TEST(RippleOscillator, TargetTwoSwingsBetweenMinusTwoAndTwo)
{
    RippleInfo r = Wave(9, 9, 9, 9);
    r.Init();
    r.target = 2;
    const SInt16 velocity[] = {1, 2, 1, 0, -1, -2};
    const SInt16 target[] = {2, -2, -2, -2, -2, 2};
    const SInt16 phase[] = {1, 3, 4, 4, 3, 1};
    for (int i = 0; i < 6; ++i) {
        AdvanceRipple(&r);
        EXPECT_EQ(r.velocity, velocity[i]) << "step " << i + 1;
        EXPECT_EQ(r.target, target[i]) << "step " << i + 1;
        EXPECT_EQ(r.phase, phase[i]) << "step " << i + 1;
        EXPECT_EQ(r.scale, 0);
    }
    // Velocity at its target: only the phase moves; a still wave stays.
    RippleInfo held = Wave(3, 3, 10, 256), still = Wave(0, 0, 5, 256);
    AdvanceRipple(&held);
    AdvanceRipple(&still);
    EXPECT_EQ(held.target, 3);
    EXPECT_EQ(held.velocity, 3);
    EXPECT_EQ(held.phase, 13);
    EXPECT_EQ(still.velocity, 0);
    EXPECT_EQ(still.phase, 5);
    AdvanceRipple(nullptr);
}

// ---------------------------------------------------------------------------
// The rows' shifts

TEST(RippleCopy, EachRowIsShiftedAlongTheWave)
{
    const struct {
        RippleInfo info;
        std::vector<int> shifts;  // the first rows
    } cases[] = {
        // C = 3 - 1 = 2: offsets -2, -1, 1, 2, 2, 1, -1, -2, then again.
        {Wave(2, 0, 0, 256), {-2, -1, 1, 2, 2, 1, -1, -2, -2, -1, 1, 2}},
        // Half a pixel a unit, shifted arithmetically: -128 >> 8 is -1.
        {Wave(2, 0, 0, 128), {-1, -1, 0, 1, 1, 0, -1, -1}},
        // The same wave started with the target's sign turned.
        {Wave(-2, 0, 0, 256), {-2, -3, -5, -6, -6, -5, -3, -2, -2, -3}},
        // A still wave is a plain copy shifted by (scale x phase) >> 8.
        {Wave(0, 0, 5, 256), {5, 5, 5, 5, 5, 5}},
        {Wave(0, 0, 5, 64), {1, 1, 1, 1}},
        {Wave(0, 0, -3, 256), {-3, -3, -3}},
    };
    for (const auto& c : cases) {
        Band band;
        const std::vector<int> shifts = band.Shifts(c.info);
        EXPECT_EQ(std::vector<int>(shifts.begin(), shifts.begin() + long(c.shifts.size())), c.shifts)
            << "target " << c.info.target << " scale " << c.info.scale;
    }
    // With strength 5 the rows swing from -13 to +12 pixels.
    Band band;
    const std::vector<int> shifts = band.Shifts(Wave(5, 0, 0, 256));
    EXPECT_EQ(shifts.front(), -13);
    EXPECT_EQ(*std::max_element(shifts.begin(), shifts.end()), 12);
}

TEST(RippleCopy, TheWaveClimbsOneRowATick)
{
    RippleInfo info = Wave(5, 0, 0, 256);
    Band band;
    std::vector<int> before = band.Shifts(info);
    for (int tick = 0; tick < 24; ++tick) {
        AdvanceRipple(&info);
        const std::vector<int> after = band.Shifts(info);
        for (size_t k = 0; k + 1 < after.size(); ++k) ASSERT_EQ(after[k], before[k + 1]) << "tick " << tick;
        before = after;
    }
}

// ---------------------------------------------------------------------------
// Depths, modes and the mask

// Mode 1 at one depth: the row shifted by 3, the depth's key colour left out
// and every other value copied whole (the 8- and 16-bit keys are ordinary
// pixels at 32 bits).
template <class Pixel>
void CheckDepth(SInt16 depth, Pixel key, std::vector<Pixel> others)
{
    const Rect bounds{0, 0, 2, 16}, rect{0, 4, 2, 12};
    RipplePicture<Pixel> src(bounds, 0, depth), dst(bounds, Pixel(kRippleGround), depth);
    FillCoded(src, bounds);
    src.At(9, 0) = key;  // read by destination column 6
    for (size_t i = 0; i < others.size(); ++i) src.At(10 + int(i), 1) = others[i];
    const RippleInfo info = Wave(0, 0, 3, 256);
    RippleBits(src.Handle(), dst.Handle(), nullptr, &rect, &rect, &bounds, &info, nullptr, 1);
    for (int v = 0; v < 2; ++v)
        for (int h = 0; h < 16; ++h) {
            Pixel want = Pixel(kRippleGround);
            if (h >= rect.left && h < rect.right && src.At(h + 3, v) != key) want = src.At(h + 3, v);
            EXPECT_EQ(dst.At(h, v), want) << "depth " << depth << " at " << h << "," << v;
        }
}

TEST(RippleCopy, EachDepthLeavesOutItsOwnKeyColour)
{
    CheckDepth<UInt8>(8, 0, {0xFF});
    CheckDepth<UInt16>(16, 0x7FFF, {0, 0xFFFF});
    CheckDepth<UInt32>(32, 0x00FFFFFF, {0, 0x7FFF, 0xFFFFFFFF});
    // Any other destination size takes the 32-bit member.
    CheckDepth<UInt32>(24, 0x00FFFFFF, {0x7FFF});
}

// One row of 8 pixels shifted by 1: source columns 2 and 5 (read by
// destination columns 1 and 4) are the key colour, the mask is the key
// colour over the destination's first half. '.' unchanged, 's' copied.
TEST(RippleCopy, ModesAndMaskChooseThePixelsDrawn)
{
    const Rect bounds{0, 0, 1, 10}, rect{0, 0, 1, 8};
    const struct {
        SInt8 mode;
        bool mask;
        const char* drawn;
    } cases[] = {
        {0, false, "ssssssss"}, {0, true, "ssss...."}, {1, false, "s.ss.sss"},  {1, true, "s.ss...."},
        {2, false, "........"}, {2, true, "........"}, {-1, false, "........"},
    };
    for (const auto& c : cases) {
        RipplePicture<UInt16> src(bounds), dst(bounds, kRippleGround), mask(bounds, 0);
        FillCoded(src, bounds);
        src.At(2, 0) = src.At(5, 0) = 0x7FFF;
        for (int h = 0; h < 4; ++h) mask.At(h, 0) = 0x7FFF;
        const RippleInfo info = Wave(0, 0, 1, 256);
        RippleBits(src.Handle(), dst.Handle(), c.mask ? mask.Handle() : nullptr, &rect, &rect, &bounds, &info, nullptr,
                   c.mode);
        std::string drawn;
        for (int h = 0; h < 8; ++h) {
            drawn += dst.At(h, 0) == kRippleGround ? '.' : 's';
            if (dst.At(h, 0) != kRippleGround) {
                EXPECT_EQ(dst.At(h, 0), src.At(h + 1, 0));
            }
        }
        EXPECT_EQ(drawn, c.drawn) << "mode " << int(c.mode) << (c.mask ? " with mask" : "");
        EXPECT_EQ(dst.At(8, 0), kRippleGround);  // outside the rect
    }
}

// The mask is read at maskRect's top-left for the rect's first pixel, or
// without maskRect at the destination pixel's window position counted from
// the mask's first pixel; the source rect is in the source's coordinates.
TEST(RippleCopy, TheMaskIsReadAtItsRectOrAtTheWindowPosition)
{
    const Rect dstBounds{10, 100, 30, 140}, srcBounds{50, 0, 60, 40};
    const Rect dstRect{12, 104, 16, 120}, srcRect{53, 10, 57, 26};
    const RippleInfo info = Wave(0, 0, 0, 256);
    for (const bool withRect : {false, true}) {
        RipplePicture<UInt16> src(srcBounds), dst(dstBounds, kRippleGround);
        RipplePicture<UInt16> mask(Rect{1000, 1000, 1040, 1200}, 0);  // its bounds play no part
        FillCoded(src, srcBounds);
        const Rect maskRect{SInt16(10 + 2), SInt16(100 + 40), SInt16(10 + 6), SInt16(100 + 56)};
        // The one key pixel: for destination (107, 13) in window terms.
        if (withRect)
            mask.At(1000 + 40 + 3, 1000 + 2 + 1) = 0x7FFF;
        else
            mask.At(1000 + 107, 1000 + 13) = 0x7FFF;
        RippleBits(src.Handle(), dst.Handle(), mask.Handle(), &srcRect, &dstRect, &dstBounds, &info,
                   withRect ? &maskRect : nullptr, 0);
        int drawn = 0;
        for (int v = dstBounds.top; v < dstBounds.bottom; ++v)
            for (int h = dstBounds.left; h < dstBounds.right; ++h) drawn += dst.At(h, v) != kRippleGround;
        EXPECT_EQ(drawn, 1) << (withRect ? "mask rect" : "window position");
        EXPECT_EQ(dst.At(107, 13), Code<UInt16>(10 + 3)) << (withRect ? "mask rect" : "window position");
    }
}

// ---------------------------------------------------------------------------
// Clipping and the edges

// A band rippled once whole and once clipped: every pixel inside the clip is
// as in the whole copy (mask and source stay aligned, each row keeps its
// shift), every pixel outside it unchanged.
TEST(RippleCopy, ClippingKeepsWhatEachDrawnPixelReceives)
{
    const Rect bounds{0, 0, 24, 60}, rect{2, 20, 22, 40};
    RipplePicture<UInt16> src(bounds), mask(bounds, 0);
    FillCoded(src, bounds);
    for (int v = 0; v < 24; ++v)
        for (int h = 0; h < 60; ++h) {
            if ((h + v) % 3) mask.At(h, v) = 0x7FFF;
            if ((h * 7 + v) % 5 == 0) src.At(h, v) = 0x7FFF;
        }
    const RippleInfo info = Wave(3, 1, 2, 256);
    RipplePicture<UInt16> whole(bounds, kRippleGround);
    RippleBits(src.Handle(), whole.Handle(), mask.Handle(), &rect, &rect, &bounds, &info, nullptr, 1);

    const Rect clips[] = {
        {7, 20, 22, 40},    // the band's top 5 rows cut off
        {2, 23, 22, 36},    // 3 columns off the left, 4 off the right
        {10, 25, 30, 100},  // the lower right, reaching past the pixmap
        {-5, -5, 3, 21},    // one pixel of the band
    };
    for (const Rect& clip : clips) {
        RipplePicture<UInt16> part(bounds, kRippleGround);
        RippleBits(src.Handle(), part.Handle(), mask.Handle(), &rect, &rect, &clip, &info, nullptr, 1);
        for (int v = 0; v < 24; ++v)
            for (int h = 0; h < 60; ++h) {
                const bool inside = v >= clip.top && v < clip.bottom && h >= clip.left && h < clip.right;
                ASSERT_EQ(part.At(h, v), inside ? whole.At(h, v) : kRippleGround)
                    << "clip top " << clip.top << " left " << clip.left << " at " << h << "," << v;
            }
    }
}

TEST(RippleCopy, MismatchedRectsAndEmptyAreasDrawNothing)
{
    const Rect bounds{0, 0, 8, 40}, rect{0, 10, 8, 20}, wider{0, 5, 8, 25};
    RipplePicture<UInt16> src(bounds), dst(bounds, kRippleGround);
    RipplePicture<UInt32> deep(bounds);
    RipplePicture<UInt8> shallow(bounds, 0);
    FillCoded(src, bounds);
    FillCoded(deep, bounds);
    const RippleInfo info = Wave(2, 0, 0, 256);
    const Rect outside{8, 0, 20, 40}, taller{0, 10, 9, 20};
    RippleBits(src.Handle(), dst.Handle(), nullptr, &wider, &rect, &bounds, &info, nullptr, 0);
    RippleBits(src.Handle(), dst.Handle(), nullptr, &taller, &rect, &bounds, &info, nullptr, 0);
    RippleBits(src.Handle(), dst.Handle(), nullptr, &rect, &rect, &outside, &info, nullptr, 0);
    RippleBits(src.Handle(), dst.Handle(), nullptr, &rect, &rect, &bounds, nullptr, nullptr, 0);
    // A source or mask of another depth than the destination.
    RippleBits(deep.Handle(), dst.Handle(), nullptr, &rect, &rect, &bounds, &info, nullptr, 0);
    RippleBits(src.Handle(), dst.Handle(), shallow.Handle(), &rect, &rect, &bounds, &info, nullptr, 0);
    mac::PixMap* none = nullptr;
    RippleBits(src.Handle(), dst.Handle(), &none, &rect, &rect, &bounds, &info, nullptr, 0);
    RippleBits(&none, dst.Handle(), nullptr, &rect, &rect, &bounds, &info, nullptr, 0);
    RippleBits(src.Handle(), &none, nullptr, &rect, &rect, &bounds, &info, nullptr, 0);
    for (UInt16 p : dst.Pixels()) ASSERT_EQ(p, kRippleGround);
    // A null clip: the destination's bounds alone.
    RippleBits(src.Handle(), dst.Handle(), nullptr, &rect, &rect, nullptr, &info, nullptr, 0);
    EXPECT_EQ(dst.At(15, 0), Code<UInt16>(13));
}

// Rects that need pixels beyond the source or the mask: a pixel whose source
// or mask pixel lies outside its pixmap stays as it was, every other is
// drawn (the pictures hold exactly their pixels, so a read past them would
// stop the sanitizer build).
TEST(RippleCopy, NeverReadsOutsideTheSourceOrTheMask)
{
    const RippleInfo info = Wave(2, 0, 0, 256);  // rows shifted -2, -1, 1, 2
    const int shift[] = {-2, -1, 1, 2};
    const Rect bounds{0, 0, 4, 10};
    auto expectRows = [&](RipplePicture<UInt16>& dst, const Rect& rect, auto readable) {
        for (int v = 0; v < 4; ++v)
            for (int h = 0; h < 10; ++h) {
                const int sh = h + shift[v];
                const bool drawn = h >= rect.left && h < rect.right && v >= rect.top && v < rect.bottom && sh >= 0 &&
                                   sh < 10 && readable(h, v);
                EXPECT_EQ(dst.At(h, v), drawn ? Code<UInt16>(sh) : kRippleGround) << h << "," << v;
            }
    };
    const auto always = [](int, int) { return true; };
    // The band at the source's left edge, then at its right edge.
    for (const Rect rect : {Rect{0, 0, 4, 6}, Rect{0, 4, 4, 10}}) {
        RipplePicture<UInt16> src(bounds), dst(bounds, kRippleGround);
        FillCoded(src, bounds);
        RippleBits(src.Handle(), dst.Handle(), nullptr, &rect, &rect, &bounds, &info, nullptr, 0);
        expectRows(dst, rect, always);
    }
    // A source rect reaching two rows below the source: those rows stay.
    {
        RipplePicture<UInt16> src(Rect{0, 0, 2, 10}), dst(bounds, kRippleGround);
        FillCoded(src, Rect{0, 0, 2, 10});
        const Rect srcRect{0, 2, 4, 8}, dstRect{0, 2, 4, 8};
        RippleBits(src.Handle(), dst.Handle(), nullptr, &srcRect, &dstRect, &bounds, &info, nullptr, 0);
        expectRows(dst, dstRect, [](int, int v) { return v < 2; });
    }
    // A mask of 2 x 3 pixels under a 4 x 6 band, read from its first pixel
    // and from a mask rect starting above and left of it.
    for (const bool withRect : {false, true}) {
        RipplePicture<UInt16> src(bounds), dst(bounds, kRippleGround), mask(Rect{0, 0, 2, 3}, 0x7FFF);
        FillCoded(src, bounds);
        const Rect rect{0, 2, 4, 8}, maskRect{-1, -1, 3, 5};
        RippleBits(src.Handle(), dst.Handle(), mask.Handle(), &rect, &rect, &bounds, &info,
                   withRect ? &maskRect : nullptr, 0);
        if (withRect)
            expectRows(dst, rect, [](int h, int v) { return v >= 1 && v < 3 && h >= 3 && h < 6; });
        else
            expectRows(dst, rect, [](int h, int v) { return v < 2 && h < 3; });
    }
}

// ---------------------------------------------------------------------------
// The application record

// The game fills the record's ripple slots at start-up; through them the
// engine's logo screen draws with the same copy and steps the same
// oscillator, its wave kept in the record's own four fields.
TEST(RippleHooks, TheGameLendsTheEngineItsCopyAndStep)
{
    const ApplInfo saved = APPL;
    APPL.rippleBits = nullptr;
    APPL.advanceRipple = nullptr;
    FillApplicationRecord();
    EXPECT_NE(APPL.rippleBits, nullptr);
    EXPECT_NE(APPL.advanceRipple, nullptr);

    ApplInfo::RippleWave wave{2, 0, 0, 256};
    RippleInfo info = Wave(2, 0, 0, 256);
    for (int tick = 0; tick < 7; ++tick) {
        Band viaRecord, direct;
        APPL.RippleBits(viaRecord.src.Handle(), viaRecord.dst.Handle(), nullptr, &Band::kRect, &Band::kRect,
                        &Band::kBounds, &wave, nullptr, 0);
        RippleBits(direct.src.Handle(), direct.dst.Handle(), nullptr, &Band::kRect, &Band::kRect, &Band::kBounds, &info,
                   nullptr, 0);
        EXPECT_NE(viaRecord.dst.At(30, 0), kRippleGround);
        EXPECT_EQ(viaRecord.dst.Pixels(), direct.dst.Pixels()) << "tick " << tick;
        APPL.AdvanceRipple(&wave);
        AdvanceRipple(&info);
        EXPECT_EQ(wave.target, info.target);
        EXPECT_EQ(wave.velocity, info.velocity);
        EXPECT_EQ(wave.phase, info.phase);
        EXPECT_EQ(wave.scale, 256);
    }
    APPL = saved;
}

}  // namespace
