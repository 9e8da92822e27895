// The tile blitters: one walk over the destination area, shared by every
// member, with the per-pixel rule of the operation compiled into it; the
// members are the walk instantiated per operation, depth, move width and
// clipping mode, and the dispatchers pick a member by the game pixel depth.
//
// Rules of this engine's own, where the tables of the other depths have no
// counterpart:
// - 8-bit alpha blend: colour indexes cannot be mixed, so a pixel takes the
//   nearer of the two: the source where its weight is 16 or more, except
//   that a key destination pixel is only replaced at a weight of 32 or more
//   (as at 16 bits).
// - 32-bit translucency and shadow members: there are no 32-bit lookup
//   tables, so the table is not read and every source pixel counts as an
//   ordinary one (as a 16-bit shadow entry with bit 15 clear): the Solid
//   members write every source pixel, the Partial members every source pixel
//   that is not the key colour; the masked ones do the same and do not read
//   the mask.
// - 32-bit alpha blend: where the destination is not the key colour or the
//   weight is 32 or more, each of the four bytes becomes
//   d + floor((s - d) x a / 32), weights above 32 counting as 32.
#if defined(__GNUC__) && !defined(__clang__)
// Vectorise the pixel loops even where the trip count is not a multiple of
// the vector width (the default cost model at -O2 refuses those).
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "engine/blit/TileBlit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Appl.h"
#include "engine/blit/RGBWorkerTemplates.h"

// Interlaced drawing; the room view sets them.
UInt8 lineSKIPPING = 0;
UInt8 lineINTERLACE = 0;

namespace {

using blit::Depth16;
using blit::Depth32;
using blit::Depth8;

constexpr int kChars = 4;    // bytes per wide move
constexpr int kDoubles = 8;

// The side of the rooms' tiles: rows of this width get loops of their own
// with a constant trip count.
constexpr SInt32 kTileSide = 32;

// ---------------------------------------------------------------------------
// One call's arguments, whatever the member's signature. Planes the member
// does not take stay null.

struct Plane {
    const Rect* rect = nullptr;
    const UInt8* base = nullptr;
    SInt16 rowBytes = 0;
};

struct TileCall {
    const Rect* dst;
    UInt8* dstBase;
    SInt16 dstRowBytes;
    Plane src{}, mask{}, mask2{};
    const UInt8* alphaBase = nullptr;  // on the source rect's coordinates
    SInt16 alphaRowBytes = 0;
    const Rect* clip = nullptr;  // clipped members only
    const UInt8* table = nullptr;
    UInt32 colour = 0;
};

// ---------------------------------------------------------------------------
// The area one call draws: `rows` rows of `width` pixels, starting `skipX`
// columns and `skipY` rows in from each rect's top-left corner (the same
// offsets for the destination and every source), every pointer stepping
// `rowStep` rows at a time.

struct Area {
    SInt32 rows = 0;
    SInt32 width = 0;
    SInt32 skipX = 0;
    SInt32 skipY = 0;
    SInt32 rowStep = 1;
};

// Interlaced drawing: only rows of parity lineINTERLACE. When the first row
// (destination row firstY) has the other parity, everything starts one row
// lower; the end of the area stays where it was.
void Interlace(Area& a, SInt32 firstY, SInt32 height)
{
    a.rows = height;
    if (APPL.lineSkipping == 0 || lineSKIPPING == 0) return;
    const SInt32 lower = (firstY & 1) != (lineINTERLACE & 1) ? 1 : 0;
    a.skipY += lower;
    a.rowStep = 2;
    a.rows = (height - lower + 1) / 2;
}

// The whole destination rect (unclipped members).
Area WholeArea(const Rect& dst)
{
    Area a;
    a.width = SInt32(dst.right) - dst.left;
    const SInt32 height = SInt32(dst.bottom) - dst.top;
    if (a.width > 0 && height > 0) Interlace(a, dst.top, height);
    return a;
}

// The destination rect cut to the clip rect (clipped members). A rect that
// only touches the clip rect, or lies beyond it, gives no rows.
Area ClippedArea(const Rect& dst, const Rect& clip)
{
    Area a;
    const SInt32 left = dst.left, top = dst.top;
    const SInt32 right = left + (SInt32(dst.right) - dst.left);
    const SInt32 bottom = top + (SInt32(dst.bottom) - dst.top);
    const SInt32 x0 = std::max<SInt32>(left, clip.left), x1 = std::min<SInt32>(right, clip.right);
    const SInt32 y0 = std::max<SInt32>(top, clip.top), y1 = std::min<SInt32>(bottom, clip.bottom);
    if (x1 <= x0 || y1 <= y0) return a;
    a.width = x1 - x0;
    a.skipX = x0 - left;
    a.skipY = y0 - top;
    Interlace(a, y0, y1 - y0);
    return a;
}

// Where a plane's first drawn pixel lies, for pixels of `size` bytes.
template <class T>
T* Start(T* base, const Rect& rect, SInt16 rowBytes, std::ptrdiff_t size, const Area& a)
{
    return base + (std::ptrdiff_t(rect.top) + a.skipY) * rowBytes + (std::ptrdiff_t(rect.left) + a.skipX) * size;
}

// ---------------------------------------------------------------------------
// Fills and opaque copies: whole rows with wide moves. Unclipped, each row
// covers its bytes rounded down to a multiple of the move size and the
// pointers step by their row bytes rounded down likewise; clipped, every
// pixel of the area is drawn. The moves are done as block fills and block
// copies of the same bytes.

template <int kMove>
constexpr std::ptrdiff_t MoveStride(SInt16 rowBytes)
{
    return std::ptrdiff_t(rowBytes) & ~std::ptrdiff_t(kMove - 1);
}

template <class D, int kMove, bool kClipped, bool kFill>
void DrawWide(const TileCall& c)
{
    using Pixel = typename D::Pixel;
    constexpr std::ptrdiff_t kSize = sizeof(Pixel);
    Area a;
    std::ptrdiff_t dstStride = c.dstRowBytes, srcStride = c.src.rowBytes;
    if constexpr (kClipped) {
        a = ClippedArea(*c.dst, *c.clip);
    } else {
        a = WholeArea(*c.dst);
        a.width = SInt32(((a.width * kSize) & ~std::ptrdiff_t(kMove - 1)) / kSize);
        dstStride = MoveStride<kMove>(c.dstRowBytes);
        srcStride = MoveStride<kMove>(c.src.rowBytes);
    }
    if (a.rows <= 0 || a.width <= 0) return;
    dstStride *= a.rowStep;
    srcStride *= a.rowStep;
    UInt8* d = Start(c.dstBase, *c.dst, c.dstRowBytes, kSize, a);
    const std::size_t bytes = std::size_t(a.width) * kSize;
    if constexpr (kFill) {
        const Pixel value = Pixel(c.colour);
        for (SInt32 row = 0; row < a.rows; ++row, d += dstStride)
            std::fill_n(reinterpret_cast<Pixel*>(d), a.width, value);
    } else {
        const UInt8* s = Start(c.src.base, *c.src.rect, c.src.rowBytes, kSize, a);
        if (a.width == kTileSide) {
            // The common tile width: a copy of constant size, done inline.
            for (SInt32 row = 0; row < a.rows; ++row, d += dstStride, s += srcStride)
                std::memmove(d, s, kTileSide * kSize);
        } else {
            for (SInt32 row = 0; row < a.rows; ++row, d += dstStride, s += srcStride) std::memmove(d, s, bytes);
        }
    }
}

// ---------------------------------------------------------------------------
// Per-pixel members: one rule object per operation and depth,
//   using Pixel = ...;
//   static constexpr bool kSource, kMask, kMask2, kAlpha;  planes it reads
//   void operator()(Pixel& d, Pixel s, Pixel m, Pixel m2, UInt8 a) const;
// run over every pixel of the area. Planes a rule does not read are neither
// addressed nor read (they get 0).

struct ReadsSource {
    static constexpr bool kSource = true, kMask = false, kMask2 = false, kAlpha = false;
};
struct ReadsSourceAndMask : ReadsSource {
    static constexpr bool kMask = true;
};

// The rows of a per-pixel member; kWidth > 0 fixes the row width at compile
// time (the common tile width), 0 takes it from the area.
template <SInt32 kWidth, class Rule>
void DrawPixelRows(const TileCall& c, const Rule& rule, const Area& a, UInt8* d, const UInt8* s, const UInt8* m,
                   const UInt8* m2, const UInt8* al)
{
    using Pixel = typename Rule::Pixel;
    const SInt32 width = kWidth > 0 ? kWidth : a.width;
    const std::ptrdiff_t step = a.rowStep;
    for (SInt32 row = 0; row < a.rows; ++row) {
        Pixel* dp = reinterpret_cast<Pixel*>(d);
        const Pixel* sp = reinterpret_cast<const Pixel*>(s);
        const Pixel* mp = reinterpret_cast<const Pixel*>(m);
        const Pixel* m2p = reinterpret_cast<const Pixel*>(m2);
        for (SInt32 i = 0; i < width; ++i) {
            Pixel sv{}, mv{}, m2v{};
            UInt8 av = 0;
            if constexpr (Rule::kSource) sv = sp[i];
            if constexpr (Rule::kMask) mv = mp[i];
            if constexpr (Rule::kMask2) m2v = m2p[i];
            if constexpr (Rule::kAlpha) av = al[i];
            rule(dp[i], sv, mv, m2v, av);
        }
        d += c.dstRowBytes * step;
        if constexpr (Rule::kSource) s += c.src.rowBytes * step;
        if constexpr (Rule::kMask) m += c.mask.rowBytes * step;
        if constexpr (Rule::kMask2) m2 += c.mask2.rowBytes * step;
        if constexpr (Rule::kAlpha) al += c.alphaRowBytes * step;
    }
}

template <class Rule>
void DrawPixels(const TileCall& c, const Rule& rule)
{
    constexpr std::ptrdiff_t kSize = sizeof(typename Rule::Pixel);
    const Area a = c.clip ? ClippedArea(*c.dst, *c.clip) : WholeArea(*c.dst);
    if (a.rows <= 0 || a.width <= 0) return;
    UInt8* d = Start(c.dstBase, *c.dst, c.dstRowBytes, kSize, a);
    const UInt8 *s = nullptr, *m = nullptr, *m2 = nullptr, *al = nullptr;
    if constexpr (Rule::kSource) s = Start(c.src.base, *c.src.rect, c.src.rowBytes, kSize, a);
    if constexpr (Rule::kMask) m = Start(c.mask.base, *c.mask.rect, c.mask.rowBytes, kSize, a);
    if constexpr (Rule::kMask2) m2 = Start(c.mask2.base, *c.mask2.rect, c.mask2.rowBytes, kSize, a);
    if constexpr (Rule::kAlpha) al = Start(c.alphaBase, *c.src.rect, c.alphaRowBytes, 1, a);
    if (a.width == kTileSide)
        DrawPixelRows<kTileSide>(c, rule, a, d, s, m, m2, al);
    else
        DrawPixelRows<0>(c, rule, a, d, s, m, m2, al);
}

// The copies with the key colour left out, over one or two layers. Written
// as selects so that the compiler vectorises them.
template <class D>
struct PartialRule : ReadsSource {
    using Pixel = typename D::Pixel;
    explicit PartialRule(const TileCall&) {}
    void operator()(Pixel& d, Pixel s, Pixel, Pixel, UInt8) const { d = s != D::kKey ? s : d; }
};

template <class D>
struct MaskRule : ReadsSourceAndMask {
    using Pixel = typename D::Pixel;
    explicit MaskRule(const TileCall&) {}
    void operator()(Pixel& d, Pixel s, Pixel m, Pixel, UInt8) const { d = s != D::kKey ? s : m; }
};

template <class D>
struct TwiceMaskRule : ReadsSourceAndMask {
    using Pixel = typename D::Pixel;
    static constexpr bool kMask2 = true;
    explicit TwiceMaskRule(const TileCall&) {}
    void operator()(Pixel& d, Pixel s, Pixel m, Pixel m2, UInt8) const
    {
        d = s != D::kKey ? s : (m != D::kKey ? m : m2);
    }
};

// 16-bit shade and blend on the spread form (green moved to bits 21-25), in
// wrapping unsigned 32-bit arithmetic: for factors and weights of 0 to 32
// each channel c becomes c x f / 32, and d + (s - d) x a / 32, rounded down.
inline UInt16 Shade16(UInt16 d, UInt32 factor) { return blit::rgb::Fold(blit::rgb::Brighten<false>(d, factor, 0)); }
inline UInt16 Blend16(UInt16 d, UInt16 s, UInt32 weight) { return blit::rgb::Blend(blit::rgb::Spread(s), d, weight); }

// 8 bits: the translucency table's entry for the source over the
// destination, everywhere (Solid), where the source is not the key
// (Partial), or where the mask is not the key (masked, both kinds alike).
template <bool kPartial, bool kMasked>
struct Trans8Rule : ReadsSource {
    using Pixel = UInt8;
    static constexpr bool kMask = kMasked;
    const UInt8* table;
    explicit Trans8Rule(const TileCall& c) : table(c.table) {}
    void operator()(Pixel& d, Pixel s, Pixel m, Pixel, UInt8) const
    {
        if constexpr (kMasked) {
            if (m == Depth8::kKey) return;
        } else if constexpr (kPartial) {
            if (s == Depth8::kKey) return;
        }
        d = table[blit::TransIndex(s, d)];
    }
};

// 16 bits: a source pixel whose shadow entry has bit 15 clear is written; one
// whose entry has it set shades the destination by the entry's low 15 bits,
// unless the destination (masked members: the mask) is the key colour.
// Partial members leave key source pixels out.
template <bool kPartial, bool kMasked>
struct Shadow16Rule : ReadsSource {
    using Pixel = UInt16;
    static constexpr bool kMask = kMasked;
    const UInt16* table;
    explicit Shadow16Rule(const TileCall& c) : table(reinterpret_cast<const UInt16*>(c.table)) {}
    void operator()(Pixel& d, Pixel s, Pixel m, Pixel, UInt8) const
    {
        if (kPartial && s == Depth16::kKey) return;
        // Bit 15 of a source pixel is always clear; masking it keeps the read
        // inside the table all the same.
        const UInt16 entry = table[Depth16::LookupIndex(s)];
        if ((entry & 0x8000) == 0)
            d = s;
        else if ((kMasked ? m : d) != Depth16::kKey)
            d = Shade16(d, entry & 0x7FFFu);
    }
};

// 32 bits: no table; every source pixel is an ordinary one.
template <bool kPartial>
struct Trans32Rule : ReadsSource {
    using Pixel = UInt32;
    explicit Trans32Rule(const TileCall&) {}
    void operator()(Pixel& d, Pixel s, Pixel, Pixel, UInt8) const
    {
        if constexpr (kPartial)
            d = s != Depth32::kKey ? s : d;
        else
            d = s;
    }
};

template <class D>
struct AlphaRule;

template <>
struct AlphaRule<Depth16> : ReadsSource {
    using Pixel = UInt16;
    static constexpr bool kAlpha = true;
    explicit AlphaRule(const TileCall&) {}
    void operator()(Pixel& d, Pixel s, Pixel, Pixel, UInt8 a) const
    {
        if (d != Depth16::kKey || a >= 32) d = Blend16(d, s, a);
    }
};

template <>
struct AlphaRule<Depth8> : ReadsSource {
    using Pixel = UInt8;
    static constexpr bool kAlpha = true;
    explicit AlphaRule(const TileCall&) {}
    void operator()(Pixel& d, Pixel s, Pixel, Pixel, UInt8 a) const
    {
        if (a >= 16 && (d != Depth8::kKey || a >= 32)) d = s;
    }
};

template <>
struct AlphaRule<Depth32> : ReadsSource {
    using Pixel = UInt32;
    static constexpr bool kAlpha = true;
    explicit AlphaRule(const TileCall&) {}
    void operator()(Pixel& d, Pixel s, Pixel, Pixel, UInt8 a) const
    {
        if (d == Depth32::kKey && a < 32) return;
        const SInt32 w = std::min<SInt32>(a, 32);
        UInt32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const SInt32 dc = SInt32((d >> shift) & 0xFF), sc = SInt32((s >> shift) & 0xFF);
            out |= UInt32(dc + (((sc - dc) * w) >> 5)) << shift;
        }
        d = out;
    }
};

template <template <class> class Rule, class D>
void Draw(const TileCall& c)
{
    DrawPixels(c, Rule<D>(c));
}

template <class Rule>
void Draw(const TileCall& c)
{
    DrawPixels(c, Rule(c));
}

// The translucency rules of a depth.
template <class D, bool kPartial, bool kMasked>
struct TransRuleOf;
template <bool kPartial, bool kMasked>
struct TransRuleOf<Depth8, kPartial, kMasked> {
    using Type = Trans8Rule<kPartial, kMasked>;
};
template <bool kPartial, bool kMasked>
struct TransRuleOf<Depth16, kPartial, kMasked> {
    using Type = Shadow16Rule<kPartial, kMasked>;
};
template <bool kPartial, bool kMasked>
struct TransRuleOf<Depth32, kPartial, kMasked> {
    using Type = Trans32Rule<kPartial>;
};
template <class D, bool kPartial, bool kMasked>
using TransRule = typename TransRuleOf<D, kPartial, kMasked>::Type;

}  // namespace

// ---------------------------------------------------------------------------
// The members and dispatchers. Each signature has its parameter list, the
// names it passes on, and the TileCall it makes.

#define TILE_SETTILE_PARAMS const Rect *dst, UInt8 *dstBase, SInt16 dstRowBytes, UInt32 colour
#define TILE_SETTILE_ARGS dst, dstBase, dstRowBytes, colour
#define TILE_SETTILE_CALL TileCall{.dst = dst, .dstBase = dstBase, .dstRowBytes = dstRowBytes, .colour = colour}

#define TILE_SETTILECLIP_PARAMS const Rect *dst, UInt8 *dstBase, SInt16 dstRowBytes, Rect clip, UInt32 colour
#define TILE_SETTILECLIP_CALL \
    TileCall{.dst = dst, .dstBase = dstBase, .dstRowBytes = dstRowBytes, .clip = &clip, .colour = colour}

#define TILE_BLIT_PARAMS \
    const Rect *src, const Rect *dst, const UInt8 *srcBase, UInt8 *dstBase, SInt16 srcRowBytes, SInt16 dstRowBytes
#define TILE_BLIT_ARGS src, dst, srcBase, dstBase, srcRowBytes, dstRowBytes
#define TILE_BLIT_FIELDS .dst = dst, .dstBase = dstBase, .dstRowBytes = dstRowBytes, .src = {src, srcBase, srcRowBytes}
#define TILE_BLIT_CALL TileCall{TILE_BLIT_FIELDS}

#define TILE_BLITCLIP_PARAMS TILE_BLIT_PARAMS, Rect clip
#define TILE_BLITCLIP_ARGS TILE_BLIT_ARGS, clip
#define TILE_BLITCLIP_CALL TileCall{TILE_BLIT_FIELDS, .clip = &clip}

#define TILE_MASK_PARAMS                                                                                        \
    const Rect *src, const Rect *dst, const Rect *mask, const UInt8 *srcBase, UInt8 *dstBase, const UInt8 *maskBase, \
        SInt16 srcRowBytes, SInt16 dstRowBytes, SInt16 maskRowBytes
#define TILE_MASK_ARGS src, dst, mask, srcBase, dstBase, maskBase, srcRowBytes, dstRowBytes, maskRowBytes
#define TILE_MASK_FIELDS TILE_BLIT_FIELDS, .mask = {mask, maskBase, maskRowBytes}
#define TILE_MASK_CALL TileCall{TILE_MASK_FIELDS}

#define TILE_MASKCLIP_PARAMS TILE_MASK_PARAMS, Rect clip
#define TILE_MASKCLIP_ARGS TILE_MASK_ARGS, clip
#define TILE_MASKCLIP_CALL TileCall{TILE_MASK_FIELDS, .clip = &clip}

#define TILE_TWICE_PARAMS                                                                                        \
    const Rect *src, const Rect *dst, const Rect *mask, const Rect *mask2, const UInt8 *srcBase, UInt8 *dstBase, \
        const UInt8 *maskBase, const UInt8 *mask2Base, SInt16 srcRowBytes, SInt16 dstRowBytes, SInt16 maskRowBytes, \
        SInt16 mask2RowBytes
#define TILE_TWICE_ARGS                                                                                         \
    src, dst, mask, mask2, srcBase, dstBase, maskBase, mask2Base, srcRowBytes, dstRowBytes, maskRowBytes, \
        mask2RowBytes
#define TILE_TWICE_FIELDS TILE_MASK_FIELDS, .mask2 = {mask2, mask2Base, mask2RowBytes}
#define TILE_TWICE_CALL TileCall{TILE_TWICE_FIELDS}

#define TILE_TWICECLIP_PARAMS TILE_TWICE_PARAMS, Rect clip
#define TILE_TWICECLIP_ARGS TILE_TWICE_ARGS, clip
#define TILE_TWICECLIP_CALL TileCall{TILE_TWICE_FIELDS, .clip = &clip}

#define TILE_TRANS_PARAMS TILE_BLIT_PARAMS, const UInt8 *table
#define TILE_TRANS_ARGS TILE_BLIT_ARGS, table
#define TILE_TRANS_CALL TileCall{TILE_BLIT_FIELDS, .table = table}

#define TILE_TRANSCLIP_PARAMS TILE_BLIT_PARAMS, Rect clip, const UInt8 *table
#define TILE_TRANSCLIP_ARGS TILE_BLIT_ARGS, clip, table
#define TILE_TRANSCLIP_CALL TileCall{TILE_BLIT_FIELDS, .clip = &clip, .table = table}

#define TILE_MASKTRANS_PARAMS TILE_MASK_PARAMS, const UInt8 *table
#define TILE_MASKTRANS_ARGS TILE_MASK_ARGS, table
#define TILE_MASKTRANS_CALL TileCall{TILE_MASK_FIELDS, .table = table}

#define TILE_MASKTRANSCLIP_PARAMS TILE_MASK_PARAMS, Rect clip, const UInt8 *table
#define TILE_MASKTRANSCLIP_ARGS TILE_MASK_ARGS, clip, table
#define TILE_MASKTRANSCLIP_CALL TileCall{TILE_MASK_FIELDS, .clip = &clip, .table = table}

#define TILE_ALPHA_PARAMS                                                                                      \
    const Rect *src, const Rect *dst, const UInt8 *srcBase, UInt8 *dstBase, const UInt8 *alphaBase,           \
        SInt16 srcRowBytes, SInt16 dstRowBytes, SInt16 alphaRowBytes
#define TILE_ALPHA_ARGS src, dst, srcBase, dstBase, alphaBase, srcRowBytes, dstRowBytes, alphaRowBytes
#define TILE_ALPHA_FIELDS TILE_BLIT_FIELDS, .alphaBase = alphaBase, .alphaRowBytes = alphaRowBytes
#define TILE_ALPHA_CALL TileCall{TILE_ALPHA_FIELDS}

#define TILE_ALPHACLIP_PARAMS TILE_ALPHA_PARAMS, Rect clip
#define TILE_ALPHACLIP_ARGS TILE_ALPHA_ARGS, clip
#define TILE_ALPHACLIP_CALL TileCall{TILE_ALPHA_FIELDS, .clip = &clip}

// A member: the named function that runs one instantiation of the walk.
#define TILE_MEMBER(Name, Sig, ...) \
    void Name(TILE_##Sig##_PARAMS) { __VA_ARGS__(TILE_##Sig##_CALL); }

// The 24 members of one depth.
#define TILE_MEMBERS(N)                                                                                         \
    TILE_MEMBER(SetTile_##N##_Chars_NoClip2, SETTILE, DrawWide<Depth##N, kChars, false, true>)                 \
    TILE_MEMBER(SetTile_##N##_Doubles_NoClip2, SETTILE, DrawWide<Depth##N, kDoubles, false, true>)             \
    TILE_MEMBER(SetTile_##N##_Chars_Clip, SETTILECLIP, DrawWide<Depth##N, kChars, true, true>)                 \
    TILE_MEMBER(SetTile_##N##_Doubles_Clip, SETTILECLIP, DrawWide<Depth##N, kDoubles, true, true>)             \
    TILE_MEMBER(BlitTile_##N##_Chars_NoClip2, BLIT, DrawWide<Depth##N, kChars, false, false>)                  \
    TILE_MEMBER(BlitTile_##N##_Doubles_NoClip2, BLIT, DrawWide<Depth##N, kDoubles, false, false>)              \
    TILE_MEMBER(BlitTile_##N##_Chars_Clip, BLITCLIP, DrawWide<Depth##N, kChars, true, false>)                  \
    TILE_MEMBER(BlitTile_##N##_Doubles_Clip, BLITCLIP, DrawWide<Depth##N, kDoubles, true, false>)              \
    TILE_MEMBER(BlitTilePartial_##N##_Chars_NoClip2, BLIT, Draw<PartialRule, Depth##N>)                        \
    TILE_MEMBER(BlitTilePartial_##N##_Chars_Clip, BLITCLIP, Draw<PartialRule, Depth##N>)                       \
    TILE_MEMBER(BlitTileMask_##N##_Chars_NoClip2, MASK, Draw<MaskRule, Depth##N>)                              \
    TILE_MEMBER(BlitTileMask_##N##_Chars_Clip, MASKCLIP, Draw<MaskRule, Depth##N>)                             \
    TILE_MEMBER(BlitTileTwiceMask_##N##_Chars_NoClip2, TWICE, Draw<TwiceMaskRule, Depth##N>)                   \
    TILE_MEMBER(BlitTileTwiceMask_##N##_Chars_Clip, TWICECLIP, Draw<TwiceMaskRule, Depth##N>)                  \
    TILE_MEMBER(BlitTile_##N##_TransSolid_NoClip2, TRANS, Draw<TransRule<Depth##N, false, false>>)             \
    TILE_MEMBER(BlitTile_##N##_TransSolid_Clip, TRANSCLIP, Draw<TransRule<Depth##N, false, false>>)            \
    TILE_MEMBER(BlitTile_##N##_TransPartial_NoClip2, TRANS, Draw<TransRule<Depth##N, true, false>>)            \
    TILE_MEMBER(BlitTile_##N##_TransPartial_Clip, TRANSCLIP, Draw<TransRule<Depth##N, true, false>>)           \
    TILE_MEMBER(BlitTileMask_##N##_TransSolid_NoClip2, MASKTRANS, Draw<TransRule<Depth##N, false, true>>)      \
    TILE_MEMBER(BlitTileMask_##N##_TransSolid_Clip, MASKTRANSCLIP, Draw<TransRule<Depth##N, false, true>>)     \
    TILE_MEMBER(BlitTileMask_##N##_TransPartial_NoClip2, MASKTRANS, Draw<TransRule<Depth##N, true, true>>)     \
    TILE_MEMBER(BlitTileMask_##N##_TransPartial_Clip, MASKTRANSCLIP, Draw<TransRule<Depth##N, true, true>>)    \
    TILE_MEMBER(BlitTile_##N##_AlphaSolid_NoClip2, ALPHA, Draw<AlphaRule, Depth##N>)                           \
    TILE_MEMBER(BlitTile_##N##_AlphaSolid_Clip, ALPHACLIP, Draw<AlphaRule, Depth##N>)

TILE_MEMBERS(8)
TILE_MEMBERS(16)
TILE_MEMBERS(32)

// A dispatcher First##Rest calls First##_8##Rest, First##_16##Rest or, for
// any other game pixel depth, First##_32##Rest with its own arguments.
#define TILE_DISPATCHER(First, Rest, Sig)                   \
    void First##Rest(TILE_##Sig##_PARAMS)                   \
    {                                                       \
        switch (SInt8(APPL.gameDepth)) {                     \
        case 8: First##_8##Rest(TILE_##Sig##_ARGS); break;  \
        case 16: First##_16##Rest(TILE_##Sig##_ARGS); break; \
        default: First##_32##Rest(TILE_##Sig##_ARGS); break; \
        }                                                   \
    }

TILE_DISPATCHER(SetTile, _Chars_NoClip2, SETTILE)
TILE_DISPATCHER(SetTile, _Doubles_NoClip2, SETTILE)
TILE_DISPATCHER(BlitTile, _Chars_NoClip2, BLIT)
TILE_DISPATCHER(BlitTile, _Doubles_NoClip2, BLIT)
TILE_DISPATCHER(BlitTile, _Chars_Clip, BLITCLIP)
TILE_DISPATCHER(BlitTile, _Doubles_Clip, BLITCLIP)
TILE_DISPATCHER(BlitTilePartial, _Chars_NoClip2, BLIT)
TILE_DISPATCHER(BlitTilePartial, _Chars_Clip, BLITCLIP)
TILE_DISPATCHER(BlitTileMask, _Chars_NoClip2, MASK)
TILE_DISPATCHER(BlitTileMask, _Chars_Clip, MASKCLIP)
TILE_DISPATCHER(BlitTileTwiceMask, _Chars_NoClip2, TWICE)
TILE_DISPATCHER(BlitTileTwiceMask, _Chars_Clip, TWICECLIP)
TILE_DISPATCHER(BlitTile, _TransSolid_NoClip2, TRANS)
TILE_DISPATCHER(BlitTile, _TransSolid_Clip, TRANSCLIP)
TILE_DISPATCHER(BlitTile, _TransPartial_NoClip2, TRANS)
TILE_DISPATCHER(BlitTile, _TransPartial_Clip, TRANSCLIP)
TILE_DISPATCHER(BlitTileMask, _TransSolid_NoClip2, MASKTRANS)
TILE_DISPATCHER(BlitTileMask, _TransSolid_Clip, MASKTRANSCLIP)
TILE_DISPATCHER(BlitTileMask, _TransPartial_NoClip2, MASKTRANS)
TILE_DISPATCHER(BlitTileMask, _TransPartial_Clip, MASKTRANSCLIP)
TILE_DISPATCHER(BlitTile, _AlphaSolid_NoClip2, ALPHA)
TILE_DISPATCHER(BlitTile, _AlphaSolid_Clip, ALPHACLIP)
