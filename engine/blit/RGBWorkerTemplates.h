// The 16-bit RGB-effect sprite workers: their pixel arithmetic, the one
// per-pixel rule all of them share, the members, the stubs and the 128-slot
// tables of the unscaled (COPY16) and scaled (SCALE16) families.
//
// Slot = bright x 64 + mapping x 32 + alpha x 16 + lookup x 8 + color x 4 +
// trans x 2 + mask. A member is one fixed combination of the seven effects:
//   mask     a mask on the destination grid admits (modes 0-3: mask pixel is
//            the key colour) or shuts (modes 16-19) each destination pixel
//   trans    the value is blended into the destination by the opacity
//   color    every drawn pixel takes the one colour
//   lookup   the source pixel is replaced by its lookup table entry
//   alpha    the value is blended by the alpha-map byte of its source pixel
//            (times the opacity, in 32nds, when trans is set as well)
//   mapping  red, green and blue each times a factor of their own plus an add
//   bright   all three channels times one factor plus one packed add
// The drivers never form lookup with color, bright with mapping, or color
// with bright or mapping: those 72 slots hold stubs that alert their own name.
//
// Every member draws modes 0, 1 and 2 (skip key-white source pixels; also
// spare key-white destination pixels); lookup members also mode 3 (skip
// pixels whose entry is the key colour); masked members the same modes plus
// 16. Any other mode draws nothing and reads nothing. A mapping member runs
// one of two loop sets by whether its three adds are all 0, a bright member
// by whether its packed add is 0; the two give the same pixels.
//
// The arithmetic is that of unsigned 32-bit words on the spread form (green
// moved up to bits 21-25, so that one multiplication scales all three
// channels), wrapping and unclamped; bit 15 of a pixel takes part where the
// word formulas carry it. The two families differ only in their walk.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/blit/WorkerTemplates.h"

namespace blit {

// ---------------------------------------------------------------------------
// Slots and names

// Slot bits of the RGB tables beyond those of the plain tables.
constexpr unsigned kBrightBit = 64;
constexpr unsigned kMappingBit = 32;
constexpr unsigned kAlphaMapBit = 16;

constexpr bool IsUnusedRGBSlot(unsigned slot)
{
    const bool bright = (slot & kBrightBit) != 0, mapping = (slot & kMappingBit) != 0;
    const bool lookup = (slot & kLookupBit) != 0, color = (slot & kColorBit) != 0;
    return (lookup && color) || (bright && mapping) || (color && (bright || mapping));
}

constexpr WorkerName RGBWorkerName(std::string_view family, unsigned slot)
{
    return MakeWorkerName(family, {"bright", "mapping", "alpha", "lookup", "color", "trans", "mask"}, slot,
                          IsUnusedRGBSlot(slot));
}

// ---------------------------------------------------------------------------
// Pixel arithmetic. Constant masks and shifts give the same words as the
// rotate-and-insert forms (__rlwinm, __rlwimi) they stand for.

namespace rgb {

constexpr UInt32 kChannels = 0x03E07C1F;  // the three fields of the spread form
constexpr UInt32 kKey = Depth16::kKey;

// Green (bits 5-9) moved to bits 21-25; every other bit stays, bit 15 included.
constexpr UInt32 Spread(UInt32 x) { return (x & ~0x03E003E0u) | ((x & 0x3E0u) << 16); }

// Back from a masked spread word: green to bits 5-9, the low 16 bits.
constexpr UInt16 Fold(UInt32 r) { return UInt16((r & ~0x3E0u) | ((r >> 16) & 0x3E0u)); }

// The spread value s blended into the destination pixel dp by w / 32, on the
// whole word: per field d + floor((s - d) x w / 32) for w of 0 to 32.
constexpr UInt16 Blend(UInt32 s, UInt16 dp, UInt32 w)
{
    const UInt32 d = Spread(dp);
    return Fold((d + ((w * (s - d)) >> 5)) & kChannels);
}

// Uniform brightness: the spread pixel times the factor, in 32nds, plus the
// packed add (the same value in each field), masked to the three fields.
template <bool kAdds>
constexpr UInt32 Brighten(UInt32 p, UInt32 factor, UInt32 add)
{
    UInt32 y = (Spread(p) * factor) >> 5;
    if constexpr (kAdds) y += add;
    return y & kChannels;
}

// Per-channel factors and adds (the adds in 32nds of one channel step).
struct ChannelMap {
    UInt32 redFactor, greenFactor, blueFactor;
    UInt32 redAdd, greenAdd, blueAdd;
};

// The three channel sums of pixel p: c x factor + add. Bit 15 of p is no
// channel bit and is left out.
template <bool kAdds>
struct ChannelSums {
    UInt32 red, green, blue;

    constexpr ChannelSums(UInt32 p, const ChannelMap& map)
        : red(((p >> 10) & 0x1F) * map.redFactor),
          green(((p >> 5) & 0x1F) * map.greenFactor),
          blue((p & 0x1F) * map.blueFactor)
    {
        if constexpr (kAdds) {
            red += map.redAdd;
            green += map.greenAdd;
            blue += map.blueAdd;
        }
    }
    // Blue's whole quotient is the base word; red's quotient (bits 5-9 of
    // its sum) goes to bits 10-14.
    constexpr UInt32 Base() const { return ((blue >> 5) & ~0x7C00u) | ((red << 5) & 0x7C00u); }
};

// The mapped pixel: green's quotient in bits 5-9, the low 16 bits.
template <bool kAdds>
constexpr UInt16 Map(UInt32 p, const ChannelMap& map)
{
    const ChannelSums<kAdds> sums(p, map);
    return UInt16((sums.Base() & ~0x3E0u) | (sums.green & 0x3E0u));
}

// The mapped pixel built in spread form: green's quotient in bits 21-25.
template <bool kAdds>
constexpr UInt32 MapSpread(UInt32 p, const ChannelMap& map)
{
    const ChannelSums<kAdds> sums(p, map);
    return (sums.Base() & ~0x03E00000u) | ((sums.green << 16) & 0x03E00000u);
}

}  // namespace rgb

// ---------------------------------------------------------------------------
// The per-pixel rule of every member, in either walk: mask test, key tests,
// then, for a pixel that passes, value (source pixel, lookup entry or
// colour), effect, and store or blend.

template <unsigned kSlot, int kMode, bool kInverted, bool kAdds>
class RGBRule {
public:
    using Pixel = UInt16;
    static constexpr bool kMask = (kSlot & kMaskBit) != 0;
    static constexpr bool kTrans = (kSlot & kTransBit) != 0;
    static constexpr bool kColor = (kSlot & kColorBit) != 0;
    static constexpr bool kLookup = (kSlot & kLookupBit) != 0;
    static constexpr bool kAlphaMap = (kSlot & kAlphaMapBit) != 0;
    static constexpr bool kMapping = (kSlot & kMappingBit) != 0;
    static constexpr bool kBright = (kSlot & kBrightBit) != 0;
    // A colour member in mode 0 draws the colour whatever the source holds.
    static constexpr bool kIgnoresSource = kColor && kMode == 0;
    // Slot 0 in mode 0 draws every source pixel as it is.
    static constexpr bool kPlainCopy = kSlot == 0 && kMode == 0;
    static constexpr bool kBlends = kTrans || kAlphaMap;
    // A member with a value to compute (a lookup, a blend, brightness or a
    // channel mapping) computes it only for the pixels that pass the tests.
    static constexpr bool kTestsFirst = kLookup || kBlends || kBright || kMapping;
    static_assert(!IsUnusedRGBSlot(kSlot) && kSlot < unsigned(kSpriteWorkerSlots));
    static_assert(kMode >= 0 && kMode <= 3 && (kMode != 3 || kLookup), "only lookup members have mode 3");

    // Where the walk finds the alpha map (members with the alpha-map flag).
    const SpriteBlitArgsRGB& alphaMap;

    RGBRule(const SpriteBlitArgs& a, const SpriteBlitArgsRGB& x)
        : alphaMap(x),
          lookup_(static_cast<const UInt16*>(a.lookup)),
          color_(UInt32(a.color)),
          colorSpread_(rgb::Spread(UInt32(a.color))),
          opacity_(x.opacity),
          brightFactor_(x.uniformFactor),
          brightAdd_(x.packedAdd),
          map_{x.redFactor, x.greenFactor, x.blueFactor, x.redAdd, x.greenAdd, x.blueAdd}
    {
    }

    // The mode's tests, in their order: mask, source pixel (in mode 3 its
    // lookup entry), destination pixel.
    bool Passes(Pixel s, Pixel d, Pixel m) const
    {
        constexpr Pixel K = Depth16::kKey;
        bool pass = true;
        if constexpr (kMask) pass = kInverted ? (m != K) : (m == K);
        if constexpr (kMode == 1 || kMode == 2) pass = pass & (s != K);
        if constexpr (kMode == 2) pass = pass & (d != K);
        if constexpr (kMode == 3) pass = pass && lookup_[Depth16::LookupIndex(s)] != rgb::kKey;
        return pass;
    }

    // The value of a pixel that passed, stored or blended into d. `alpha` is
    // where its alpha-map byte lies (alpha-map members): the weight is the
    // byte, or byte x opacity / 32 with trans.
    void Draw(Pixel s, Pixel& d, [[maybe_unused]] const UInt8* alpha) const
    {
        UInt32 p = s;
        if constexpr (kLookup) p = lookup_[Depth16::LookupIndex(s)];
        if constexpr (kBlends) {
            UInt32 weight = opacity_;
            if constexpr (kAlphaMap) weight = kTrans ? (UInt32(*alpha) * opacity_) >> 5 : UInt32(*alpha);
            d = rgb::Blend(SpreadValue(p), d, weight);
        } else {
            d = PixelValue(p);
        }
    }

    // The members with nothing to compute (the source pixel or the colour
    // as it is): the tests select whether it is stored, without a branch,
    // so that the row loops vectorise.
    void operator()(Pixel s, Pixel& d, Pixel m) const
        requires(!kTestsFirst)
    {
        d = Passes(s, d, m) ? PixelValue(s) : d;
    }

private:
    // The value as a 5-5-5 pixel, for members that store it.
    Pixel PixelValue(UInt32 p) const
    {
        if constexpr (kColor)
            return Pixel(color_);
        else if constexpr (kBright)
            return rgb::Fold(rgb::Brighten<kAdds>(p, brightFactor_, brightAdd_));
        else if constexpr (kMapping)
            return rgb::Map<kAdds>(p, map_);
        else
            return Pixel(p);
    }

    // The value in spread form, for members that blend it.
    UInt32 SpreadValue(UInt32 p) const
    {
        if constexpr (kColor)
            return colorSpread_;
        else if constexpr (kBright)
            return rgb::Brighten<kAdds>(p, brightFactor_, brightAdd_);
        else if constexpr (kMapping)
            return rgb::MapSpread<kAdds>(p, map_);
        else
            return rgb::Spread(p);
    }

    const UInt16* lookup_;
    UInt32 color_;
    UInt32 colorSpread_;
    UInt32 opacity_;
    UInt32 brightFactor_;
    UInt32 brightAdd_;
    rgb::ChannelMap map_;
};

// ---------------------------------------------------------------------------
// Members

template <class Family, unsigned kSlot, int kMode, bool kAdds>
void RunRGBMode(const SpriteBlitArgs& a, const SpriteBlitArgsRGB& x, bool inverted)
{
    using Walk = typename Family::Walk;
    if constexpr ((kSlot & kMaskBit) != 0) {
        if (inverted) {
            Walk::Run(a, RGBRule<kSlot, kMode, true, kAdds>(a, x));
            return;
        }
    }
    Walk::Run(a, RGBRule<kSlot, kMode, false, kAdds>(a, x));
}

// The mode, settled once per call: 0 to 2 for every member, 3 for the lookup
// members, 16 to 19 likewise for the masked ones; anything else draws nothing.
template <class Family, unsigned kSlot, bool kAdds>
void RunRGBModes(const SpriteBlitArgs& a, const SpriteBlitArgsRGB& x)
{
    SInt32 mode = a.mode;
    bool inverted = false;
    if ((kSlot & kMaskBit) != 0 && mode >= 16) {
        mode -= 16;
        inverted = true;
    }
    switch (mode) {
    case 0: RunRGBMode<Family, kSlot, 0, kAdds>(a, x, inverted); break;
    case 1: RunRGBMode<Family, kSlot, 1, kAdds>(a, x, inverted); break;
    case 2: RunRGBMode<Family, kSlot, 2, kAdds>(a, x, inverted); break;
    case 3:
        if constexpr ((kSlot & kLookupBit) != 0) RunRGBMode<Family, kSlot, 3, kAdds>(a, x, inverted);
        break;
    default: break;
    }
}

// A drawing member. A lookup member without a table, or an alpha-map member
// without an alpha map, draws nothing.
template <class Family, unsigned kSlot>
void RGBMember(const SpriteBlitArgs& a, const SpriteBlitArgsRGB& x)
{
    if ((kSlot & kLookupBit) != 0 && !a.lookup) return;
    if ((kSlot & kAlphaMapBit) != 0 && !x.alpha) return;
    if constexpr ((kSlot & kBrightBit) != 0) {
        if (x.packedAdd != 0)
            RunRGBModes<Family, kSlot, true>(a, x);
        else
            RunRGBModes<Family, kSlot, false>(a, x);
    } else if constexpr ((kSlot & kMappingBit) != 0) {
        if ((x.redAdd | x.greenAdd | x.blueAdd) != 0)
            RunRGBModes<Family, kSlot, true>(a, x);
        else
            RunRGBModes<Family, kSlot, false>(a, x);
    } else {
        RunRGBModes<Family, kSlot, false>(a, x);
    }
}

template <class Family, unsigned kSlot>
inline constexpr WorkerName kRGBName = RGBWorkerName(Family::kWord, kSlot);

// A combination the drivers never form: an alert with the member's own name.
template <class Family, unsigned kSlot>
void RGBUnusedMember(const SpriteBlitArgs&, const SpriteBlitArgsRGB&)
{
    AlertDialog(kRGBName<Family, kSlot>.PStr(), ""_p, "OK"_p);
}

template <class Family, unsigned kSlot>
constexpr SpriteWorkerRGB RGBSlot()
{
    if constexpr (IsUnusedRGBSlot(kSlot))
        return &RGBUnusedMember<Family, kSlot>;
    else
        return &RGBMember<Family, kSlot>;
}

template <class Family, std::size_t... kSlots>
constexpr std::array<SpriteWorkerRGB, kSpriteWorkerSlots> MakeRGBTable(std::index_sequence<kSlots...>)
{
    return {{RGBSlot<Family, unsigned(kSlots)>()...}};
}

// The 128 slots of an RGB table: 56 members and 72 stubs.
template <class Family>
constexpr std::array<SpriteWorkerRGB, kSpriteWorkerSlots> RGBTable()
{
    return MakeRGBTable<Family>(std::make_index_sequence<kSpriteWorkerSlots>{});
}

template <class Family>
constexpr std::array<WorkerName, kSpriteWorkerSlots> RGBNames()
{
    std::array<WorkerName, kSpriteWorkerSlots> names{};
    for (unsigned slot = 0; slot < names.size(); ++slot) names[slot] = RGBWorkerName(Family::kWord, slot);
    return names;
}

// The generic test worker that serves every slot of TestSpriteRGB16Jump.
void TestWorkerRGB16(const SpriteBlitArgs& a, const SpriteBlitArgsRGB& x);

inline constexpr WorkerName kTestWorkerRGB16Name =
    MakeWorkerName("TEST16", {"bright", "mapping", "alpha", "lookup", "color", "trans", "mask"}, 0, false);

// The name of a slot of the scaled table (the two tables are built in two
// files so that they compile side by side).
const char* ScaleRGB16WorkerName(int slot);

}  // namespace blit

// Eight slots of a constexpr worker table, and all 128, as the initialiser of
// a jump table.
#define GH3_RGB_SLOTS_8(t, b) t[b], t[b + 1], t[b + 2], t[b + 3], t[b + 4], t[b + 5], t[b + 6], t[b + 7]
#define GH3_RGB_SLOTS_32(t, b) \
    GH3_RGB_SLOTS_8(t, b), GH3_RGB_SLOTS_8(t, b + 8), GH3_RGB_SLOTS_8(t, b + 16), GH3_RGB_SLOTS_8(t, b + 24)
#define GH3_RGB_SLOTS_128(t) \
    GH3_RGB_SLOTS_32(t, 0), GH3_RGB_SLOTS_32(t, 32), GH3_RGB_SLOTS_32(t, 64), GH3_RGB_SLOTS_32(t, 96)
