// The ripple copy and its oscillator.
#include "game/render/Ripple.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "engine/core/Appl.h"
#include "game/render/GameView.h"

namespace {

// The velocity's move toward the target, flipping the target's sign when it
// is reached; 16-bit arithmetic.
void StepVelocity(SInt16& target, SInt16& velocity)
{
    if (velocity < target) {
        velocity = SInt16(velocity + 1);
        if (velocity == target) target = SInt16(-target);
    } else if (velocity > target) {
        velocity = SInt16(velocity - 1);
        if (velocity == target) target = SInt16(-target);
    }
}

// A pixmap's pixels as the copy reads or writes them: its base, its row
// size in bytes, and the local area that lies inside both its bounds and its
// rows (columns past the row size are never addressed).
struct Plane {
    UInt8* base = nullptr;
    SInt32 rowBytes = 0;
    SInt32 width = 0;
    SInt32 height = 0;
    SInt32 left = 0;  // the bounds' top-left, in window coordinates
    SInt32 top = 0;

    bool Holds(SInt32 h, SInt32 v) const { return h >= 0 && h < width && v >= 0 && v < height; }
};

// The plane of pm at `bytes` bytes a pixel; false when there is none or the
// pixmap is not of the wanted pixel size (pixelSize 0: any).
bool PlaneOf(mac::PixMap** pm, SInt32 bytes, SInt16 pixelSize, Plane* out)
{
    if (!pm || !*pm || !(**pm).baseAddr) return false;
    const mac::PixMap& p = **pm;
    if (pixelSize && p.pixelSize != pixelSize) return false;
    out->base = reinterpret_cast<UInt8*>(p.baseAddr);
    out->rowBytes = p.rowBytes & 0x7FFF;
    out->left = p.bounds.left;
    out->top = p.bounds.top;
    out->width = std::max<SInt32>(0, std::min<SInt32>(p.bounds.right - p.bounds.left, out->rowBytes / bytes));
    out->height = std::max<SInt32>(0, p.bounds.bottom - p.bounds.top);
    return true;
}

// A rect as four 32-bit edges, so that moving it never wraps.
struct Box {
    SInt32 top, left, bottom, right;

    Box Moved(SInt32 dh, SInt32 dv) const { return Box{top - dv, left - dh, bottom - dv, right - dh}; }
    SInt32 Width() const { return right - left; }
    SInt32 Height() const { return bottom - top; }
    bool Empty() const { return left >= right || top >= bottom; }
    Box Cut(const Box& o) const
    {
        return Box{std::max(top, o.top), std::max(left, o.left), std::min(bottom, o.bottom), std::min(right, o.right)};
    }
};

Box BoxOf(const Rect& r)
{
    return Box{r.top, r.left, r.bottom, r.right};
}

template <class Pixel>
constexpr Pixel kKeyColour = 0;
template <>
constexpr UInt16 kKeyColour<UInt16> = 0x7FFF;
template <>
constexpr UInt32 kKeyColour<UInt32> = 0x00FFFFFF;

// `count` pixels of one row: the destination d takes the source s, the mask m
// (when there is one) moving along with them. One loop per mode and mask.
template <class Pixel, int kMode, bool kMask>
void RippleRow(const Pixel* s, Pixel* d, const Pixel* m, SInt32 count)
{
    constexpr Pixel K = kKeyColour<Pixel>;
    for (SInt32 x = 0; x < count; ++x) {
        if constexpr (kMask) {
            if (m[x] != K) continue;
        }
        if constexpr (kMode == 1) {
            if (s[x] == K) continue;
        }
        d[x] = s[x];
    }
}

template <class Pixel>
void RippleCopy(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode)
{
    if (mode != 0 && mode != 1) return;
    if (!srcRect || !dstRect || !info) return;
    constexpr SInt32 kBytes = sizeof(Pixel);
    Plane d, s, m;
    if (!PlaneOf(dst, kBytes, 0, &d)) return;
    const SInt16 depth = (**dst).pixelSize;
    if (!PlaneOf(src, kBytes, depth, &s)) return;
    const bool masked = mask != nullptr;
    if (masked && !PlaneOf(mask, kBytes, depth, &m)) return;

    // The oscillator, copied: info stays as it is.
    SInt16 target = info->target, velocity = info->velocity;
    const SInt16 phase = info->phase, scale = info->scale;

    // Local coordinates: the source rect in the source's, everything else
    // in the destination's.
    const Box sr = BoxOf(*srcRect).Moved(s.left, s.top);
    const Box dr = BoxOf(*dstRect).Moved(d.left, d.top);
    Box area = dr.Cut(Box{0, 0, d.height, d.width});
    if (clip) area = area.Cut(BoxOf(*clip).Moved(d.left, d.top));
    if (sr.Width() != dr.Width() || sr.Height() != dr.Height()) return;
    if (area.Empty()) return;

    // The mask position of the destination's local (0, 0).
    SInt32 maskH = d.left, maskV = d.top;
    if (masked && maskRect) {
        const Box mr = BoxOf(*maskRect).Moved(d.left, d.top);
        maskH = mr.left - dr.left;
        maskV = mr.top - dr.top;
    }

    const SInt16 strength = SInt16(std::abs(SInt32(target)));
    const SInt32 centre = SInt32(BuildVelocity(strength)) - strength / 2;
    SInt64 offset = SInt64(phase) - centre;
    for (SInt32 y = dr.top; y < area.bottom; ++y) {
        const SInt32 sy = sr.top + (y - dr.top), my = y + maskV;
        if (y >= area.top && s.Holds(0, sy) && (!masked || m.Holds(0, my))) {
            // Source column x + shift for destination column x.
            const SInt64 shift = SInt64(sr.left - dr.left) + ((SInt64(scale) * offset) >> 8);
            SInt64 from = std::max<SInt64>(area.left, -shift);
            SInt64 to = std::min<SInt64>(area.right, SInt64(s.width) - shift);
            if (masked) {
                from = std::max<SInt64>(from, -maskH);
                to = std::min<SInt64>(to, SInt64(m.width) - maskH);
            }
            if (from < to) {
                // Pointers at the row's first drawn pixel; all count pixels
                // lie inside their pixmaps.
                const auto count = SInt32(to - from);
                auto* dp = reinterpret_cast<Pixel*>(d.base + std::ptrdiff_t(y) * d.rowBytes) + from;
                const auto* sp = reinterpret_cast<const Pixel*>(s.base + std::ptrdiff_t(sy) * s.rowBytes) +
                                 std::ptrdiff_t(from + shift);
                const Pixel* mp = nullptr;
                if (masked)
                    mp = reinterpret_cast<const Pixel*>(m.base + std::ptrdiff_t(my) * m.rowBytes) +
                         std::ptrdiff_t(from + maskH);
                if (mode == 0 && !masked) RippleRow<Pixel, 0, false>(sp, dp, mp, count);
                if (mode == 0 && masked) RippleRow<Pixel, 0, true>(sp, dp, mp, count);
                if (mode == 1 && !masked) RippleRow<Pixel, 1, false>(sp, dp, mp, count);
                if (mode == 1 && masked) RippleRow<Pixel, 1, true>(sp, dp, mp, count);
            }
        }
        StepVelocity(target, velocity);
        offset += velocity;
    }
}

// The application record's view of an oscillator, copied to and from the
// game's.
RippleInfo FromWave(const ApplInfo::RippleWave& w)
{
    RippleInfo r;
    r.target = w.target;
    r.velocity = w.velocity;
    r.phase = w.phase;
    r.scale = w.scale;
    return r;
}

void RippleBitsHook(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                    const Rect* dstRect, const Rect* clip, const ApplInfo::RippleWave* wave, const Rect* maskRect,
                    SInt8 mode)
{
    if (!wave) return;
    const RippleInfo info = FromWave(*wave);
    RippleBits(src, dst, mask, srcRect, dstRect, clip, &info, maskRect, mode);
}

void AdvanceRippleHook(ApplInfo::RippleWave* wave)
{
    if (!wave) return;
    RippleInfo info = FromWave(*wave);
    AdvanceRipple(&info);
    *wave = ApplInfo::RippleWave{info.target, info.velocity, info.phase, info.scale};
}

}  // namespace

void AdvanceRipple(RippleInfo* info)
{
    if (!info) return;
    StepVelocity(info->target, info->velocity);
    info->phase = SInt16(info->phase + info->velocity);
}

SInt16 BuildVelocity(SInt16 n)
{
    const SInt32 a = std::abs(SInt32(n));
    const SInt32 sum = a * (a + 1) / 2;
    return SInt16(n < 0 ? -sum : sum);
}

void RippleBits8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                 const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode)
{
    RippleCopy<UInt8>(src, dst, mask, srcRect, dstRect, clip, info, maskRect, mode);
}

void RippleBits16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode)
{
    RippleCopy<UInt16>(src, dst, mask, srcRect, dstRect, clip, info, maskRect, mode);
}

void RippleBits32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode)
{
    RippleCopy<UInt32>(src, dst, mask, srcRect, dstRect, clip, info, maskRect, mode);
}

void RippleBits(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode)
{
    if (!dst || !*dst) return;
    switch ((**dst).pixelSize) {
    case 8: RippleBits8(src, dst, mask, srcRect, dstRect, clip, info, maskRect, mode); break;
    case 16: RippleBits16(src, dst, mask, srcRect, dstRect, clip, info, maskRect, mode); break;
    default: RippleBits32(src, dst, mask, srcRect, dstRect, clip, info, maskRect, mode); break;
    }
}

void InstallRippleHooks()
{
    APPL.rippleBits = RippleBitsHook;
    APPL.advanceRipple = AdvanceRippleHook;
}
