// The tile blitters: every member and dispatcher against a naive per-pixel
// model of the family's rules over random rects, clips, pixels, tables and
// interlacing, then the fixed cases (odd widths, fills, clip offsets and
// edges, shade and blend values, key handling, interlaced rows, depth
// selection).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/blit/TileBlit.h"

namespace {

constexpr UInt32 Key(int depth) { return depth == 8 ? 0 : depth == 16 ? 0x7FFF : 0x00FFFFFF; }

constexpr UInt16 C(UInt32 r, UInt32 g, UInt32 b) { return UInt16(r << 10 | g << 5 | b); }

Rect R(int left, int top, int right, int bottom) { return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)}; }

// A pixmap in plain memory, its rows padded to a multiple of 8 bytes plus
// some slack, so that writes beyond a row show in the comparison.
struct TileCanvas {
    int size = 1, width = 0, height = 0;
    SInt16 rowBytes = 0;
    std::vector<UInt8> bytes;

    TileCanvas() = default;
    TileCanvas(int pixelSize, int w, int h, int slackPixels = 3)
        : size(pixelSize), width(w), height(h), rowBytes(SInt16(((w + slackPixels) * pixelSize + 7) & ~7)),
          bytes(std::size_t(rowBytes) * h)
    {
    }
    UInt8* Base() { return bytes.data(); }
    UInt32 Get(int x, int y) const
    {
        UInt32 v = 0;
        std::memcpy(&v, &bytes[std::size_t(y) * rowBytes + std::size_t(x) * size], std::size_t(size));
        return v;
    }
    void Set(int x, int y, UInt32 v) { std::memcpy(&bytes[std::size_t(y) * rowBytes + std::size_t(x) * size], &v, std::size_t(size)); }
    void Fill(UInt32 v)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Set(x, y, v);
    }
};

// Everything one call can take.
struct Job {
    Rect src{}, dst{}, mask{}, mask2{}, clip{};
    TileCanvas *srcC = nullptr, *dstC = nullptr, *maskC = nullptr, *mask2C = nullptr, *alphaC = nullptr;
    const UInt8* table = nullptr;
    UInt32 colour = 0;
};

void Invoke(SetTileFn* f, const Job& j) { f(&j.dst, j.dstC->Base(), j.dstC->rowBytes, j.colour); }
void Invoke(SetTileClipFn* f, const Job& j) { f(&j.dst, j.dstC->Base(), j.dstC->rowBytes, j.clip, j.colour); }
void Invoke(BlitTileFn* f, const Job& j)
{
    f(&j.src, &j.dst, j.srcC->Base(), j.dstC->Base(), j.srcC->rowBytes, j.dstC->rowBytes);
}
void Invoke(BlitTileClipFn* f, const Job& j)
{
    f(&j.src, &j.dst, j.srcC->Base(), j.dstC->Base(), j.srcC->rowBytes, j.dstC->rowBytes, j.clip);
}
void Invoke(BlitTileMaskFn* f, const Job& j)
{
    f(&j.src, &j.dst, &j.mask, j.srcC->Base(), j.dstC->Base(), j.maskC->Base(), j.srcC->rowBytes, j.dstC->rowBytes,
      j.maskC->rowBytes);
}
void Invoke(BlitTileMaskClipFn* f, const Job& j)
{
    f(&j.src, &j.dst, &j.mask, j.srcC->Base(), j.dstC->Base(), j.maskC->Base(), j.srcC->rowBytes, j.dstC->rowBytes,
      j.maskC->rowBytes, j.clip);
}
void Invoke(BlitTileTwiceMaskFn* f, const Job& j)
{
    f(&j.src, &j.dst, &j.mask, &j.mask2, j.srcC->Base(), j.dstC->Base(), j.maskC->Base(), j.mask2C->Base(),
      j.srcC->rowBytes, j.dstC->rowBytes, j.maskC->rowBytes, j.mask2C->rowBytes);
}
void Invoke(BlitTileTwiceMaskClipFn* f, const Job& j)
{
    f(&j.src, &j.dst, &j.mask, &j.mask2, j.srcC->Base(), j.dstC->Base(), j.maskC->Base(), j.mask2C->Base(),
      j.srcC->rowBytes, j.dstC->rowBytes, j.maskC->rowBytes, j.mask2C->rowBytes, j.clip);
}
void Invoke(BlitTileTransFn* f, const Job& j)
{
    f(&j.src, &j.dst, j.srcC->Base(), j.dstC->Base(), j.srcC->rowBytes, j.dstC->rowBytes, j.table);
}
void Invoke(BlitTileTransClipFn* f, const Job& j)
{
    f(&j.src, &j.dst, j.srcC->Base(), j.dstC->Base(), j.srcC->rowBytes, j.dstC->rowBytes, j.clip, j.table);
}
void Invoke(BlitTileMaskTransFn* f, const Job& j)
{
    f(&j.src, &j.dst, &j.mask, j.srcC->Base(), j.dstC->Base(), j.maskC->Base(), j.srcC->rowBytes, j.dstC->rowBytes,
      j.maskC->rowBytes, j.table);
}
void Invoke(BlitTileMaskTransClipFn* f, const Job& j)
{
    f(&j.src, &j.dst, &j.mask, j.srcC->Base(), j.dstC->Base(), j.maskC->Base(), j.srcC->rowBytes, j.dstC->rowBytes,
      j.maskC->rowBytes, j.clip, j.table);
}
void Invoke(BlitTileAlphaFn* f, const Job& j)
{
    f(&j.src, &j.dst, j.srcC->Base(), j.dstC->Base(), j.alphaC->Base(), j.srcC->rowBytes, j.dstC->rowBytes,
      j.alphaC->rowBytes);
}
void Invoke(BlitTileAlphaClipFn* f, const Job& j)
{
    f(&j.src, &j.dst, j.srcC->Base(), j.dstC->Base(), j.alphaC->Base(), j.srcC->rowBytes, j.dstC->rowBytes,
      j.alphaC->rowBytes, j.clip);
}

template <auto* F>
void Call(const Job& j)
{
    Invoke(F, j);
}
using Caller = void (*)(const Job&);

// ---------------------------------------------------------------------------
// The model: the family's rules, one pixel at a time.

enum class Kind { Fill, Copy, Partial, Mask, TwiceMask, TransSolid, TransPartial, MaskTransSolid, MaskTransPartial, Alpha };

// The spread form and the word formulas, for factors and weights above 32.
UInt32 Spread(UInt32 p) { return (p & 0x1F) | (p & 0x7C00) | ((p & 0x3E0) << 16); }
UInt16 Gather(UInt32 r) { return UInt16((r & 0x7C1F) | ((r >> 16) & 0x3E0)); }

UInt16 ModelShade(UInt16 d, UInt32 f)
{
    if (f > 32) return Gather(((Spread(d) * f) >> 5) & 0x03E07C1F);
    auto ch = [&](int shift) { return ((UInt32(d >> shift) & 31) * f / 32) << shift; };
    return UInt16(ch(10) | ch(5) | ch(0));
}

UInt16 ModelBlend(UInt16 d, UInt16 s, UInt32 a)
{
    if (a > 32) {
        const UInt32 D = Spread(d), S = Spread(s);
        return Gather((D + (((S - D) * a) >> 5)) & 0x03E07C1F);
    }
    auto ch = [&](int shift) {
        const int dc = (d >> shift) & 31, sc = (s >> shift) & 31;
        const int diff = (sc - dc) * int(a);
        const int step = diff >= 0 ? diff / 32 : -((-diff + 31) / 32);  // rounded towards minus infinity
        return UInt32(dc + step) << shift;
    };
    return UInt16(ch(10) | ch(5) | ch(0));
}

UInt32 ModelPixel(Kind kind, int depth, UInt32 s, UInt32 d, UInt32 m, UInt32 m2, UInt32 a, const Job& j)
{
    const UInt32 key = Key(depth);
    const UInt16* shadow = reinterpret_cast<const UInt16*>(j.table);
    switch (kind) {
    case Kind::Fill: return depth == 8 ? (j.colour & 0xFF) : depth == 16 ? (j.colour & 0xFFFF) : j.colour;
    case Kind::Copy: return s;
    case Kind::Partial: return s != key ? s : d;
    case Kind::Mask: return s != key ? s : m;
    case Kind::TwiceMask: return s != key ? s : m != key ? m : m2;
    case Kind::TransPartial:
    case Kind::TransSolid:
        if (kind == Kind::TransPartial && s == key) return d;
        if (depth == 8) return j.table[s * 256 + d];
        if (depth == 16) {
            const UInt16 e = shadow[s];
            if (!(e & 0x8000)) return s;
            return d != key ? ModelShade(UInt16(d), e & 0x7FFF) : d;
        }
        return s;
    case Kind::MaskTransPartial:
    case Kind::MaskTransSolid:
        if (depth == 8) return m != 0 ? j.table[s * 256 + d] : d;
        if (kind == Kind::MaskTransPartial && s == key) return d;
        if (depth == 16) {
            const UInt16 e = shadow[s];
            if (!(e & 0x8000)) return s;
            return m != key ? ModelShade(UInt16(d), e & 0x7FFF) : d;
        }
        return s;
    case Kind::Alpha:
        if (depth == 16) return (d != key || a >= 32) ? ModelBlend(UInt16(d), UInt16(s), a) : d;
        if (depth == 8) return (a >= 16 && (d != key || a >= 32)) ? s : d;
        if (d == key && a < 32) return d;
        {
            UInt32 out = 0;
            const int w = int(std::min<UInt32>(a, 32));
            for (int shift = 0; shift < 32; shift += 8) {
                const int dc = (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
                const int diff = (sc - dc) * w;
                const int step = diff >= 0 ? diff / 32 : -((-diff + 31) / 32);
                out |= UInt32(dc + step) << shift;
            }
            return out;
        }
    }
    return d;
}

struct Member {
    const char* name;
    Kind kind;
    int depth;
    int move;  // bytes per wide move
    bool clipped;
    Caller member;
    Caller dispatcher;  // null: the member has none
};

// The destination the model expects: every pixel of the drawn area run
// through ModelPixel.
void Model(const Member& mb, const Job& j, bool interlaced, int parity, TileCanvas& out)
{
    const int w = j.dst.right - j.dst.left, h = j.dst.bottom - j.dst.top;
    if (w <= 0 || h <= 0) return;
    int x0 = j.dst.left, x1 = j.dst.left + w, y0 = j.dst.top, y1 = j.dst.top + h;
    if (mb.clipped) {
        x0 = std::max<int>(x0, j.clip.left);
        x1 = std::min<int>(x1, j.clip.right);
        y0 = std::max<int>(y0, j.clip.top);
        y1 = std::min<int>(y1, j.clip.bottom);
    } else if (mb.kind == Kind::Fill || mb.kind == Kind::Copy) {
        const int size = mb.depth / 8;
        x1 = x0 + (w * size / mb.move * mb.move) / size;  // whole moves only
    }
    for (int y = y0; y < y1; ++y) {
        if (interlaced && (y & 1) != parity) continue;
        for (int x = x0; x < x1; ++x) {
            const int ox = x - j.dst.left, oy = y - j.dst.top;
            const UInt32 s = j.srcC ? j.srcC->Get(j.src.left + ox, j.src.top + oy) : 0;
            const UInt32 m = j.maskC ? j.maskC->Get(j.mask.left + ox, j.mask.top + oy) : 0;
            const UInt32 m2 = j.mask2C ? j.mask2C->Get(j.mask2.left + ox, j.mask2.top + oy) : 0;
            const UInt32 a = j.alphaC ? j.alphaC->Get(j.src.left + ox, j.src.top + oy) : 0;
            out.Set(x, y, ModelPixel(mb.kind, mb.depth, s, out.Get(x, y), m, m2, a, j));
        }
    }
}

// Every member, with its dispatcher.
#define TILE_ENTRIES(N)                                                                                           \
    {"SetTile_" #N "_Chars_NoClip2", Kind::Fill, N, 4, false, &Call<SetTile_##N##_Chars_NoClip2>,                 \
     &Call<SetTile_Chars_NoClip2>},                                                                               \
        {"SetTile_" #N "_Doubles_NoClip2", Kind::Fill, N, 8, false, &Call<SetTile_##N##_Doubles_NoClip2>,         \
         &Call<SetTile_Doubles_NoClip2>},                                                                         \
        {"SetTile_" #N "_Chars_Clip", Kind::Fill, N, 4, true, &Call<SetTile_##N##_Chars_Clip>, nullptr},          \
        {"SetTile_" #N "_Doubles_Clip", Kind::Fill, N, 8, true, &Call<SetTile_##N##_Doubles_Clip>, nullptr},      \
        {"BlitTile_" #N "_Chars_NoClip2", Kind::Copy, N, 4, false, &Call<BlitTile_##N##_Chars_NoClip2>,           \
         &Call<BlitTile_Chars_NoClip2>},                                                                          \
        {"BlitTile_" #N "_Doubles_NoClip2", Kind::Copy, N, 8, false, &Call<BlitTile_##N##_Doubles_NoClip2>,       \
         &Call<BlitTile_Doubles_NoClip2>},                                                                        \
        {"BlitTile_" #N "_Chars_Clip", Kind::Copy, N, 4, true, &Call<BlitTile_##N##_Chars_Clip>,                  \
         &Call<BlitTile_Chars_Clip>},                                                                             \
        {"BlitTile_" #N "_Doubles_Clip", Kind::Copy, N, 8, true, &Call<BlitTile_##N##_Doubles_Clip>,              \
         &Call<BlitTile_Doubles_Clip>},                                                                           \
        {"BlitTilePartial_" #N "_Chars_NoClip2", Kind::Partial, N, 4, false,                                      \
         &Call<BlitTilePartial_##N##_Chars_NoClip2>, &Call<BlitTilePartial_Chars_NoClip2>},                       \
        {"BlitTilePartial_" #N "_Chars_Clip", Kind::Partial, N, 4, true, &Call<BlitTilePartial_##N##_Chars_Clip>, \
         &Call<BlitTilePartial_Chars_Clip>},                                                                      \
        {"BlitTileMask_" #N "_Chars_NoClip2", Kind::Mask, N, 4, false, &Call<BlitTileMask_##N##_Chars_NoClip2>,   \
         &Call<BlitTileMask_Chars_NoClip2>},                                                                      \
        {"BlitTileMask_" #N "_Chars_Clip", Kind::Mask, N, 4, true, &Call<BlitTileMask_##N##_Chars_Clip>,          \
         &Call<BlitTileMask_Chars_Clip>},                                                                         \
        {"BlitTileTwiceMask_" #N "_Chars_NoClip2", Kind::TwiceMask, N, 4, false,                                  \
         &Call<BlitTileTwiceMask_##N##_Chars_NoClip2>, &Call<BlitTileTwiceMask_Chars_NoClip2>},                   \
        {"BlitTileTwiceMask_" #N "_Chars_Clip", Kind::TwiceMask, N, 4, true,                                      \
         &Call<BlitTileTwiceMask_##N##_Chars_Clip>, &Call<BlitTileTwiceMask_Chars_Clip>},                         \
        {"BlitTile_" #N "_TransSolid_NoClip2", Kind::TransSolid, N, 4, false,                                     \
         &Call<BlitTile_##N##_TransSolid_NoClip2>, &Call<BlitTile_TransSolid_NoClip2>},                           \
        {"BlitTile_" #N "_TransSolid_Clip", Kind::TransSolid, N, 4, true, &Call<BlitTile_##N##_TransSolid_Clip>,  \
         &Call<BlitTile_TransSolid_Clip>},                                                                        \
        {"BlitTile_" #N "_TransPartial_NoClip2", Kind::TransPartial, N, 4, false,                                 \
         &Call<BlitTile_##N##_TransPartial_NoClip2>, &Call<BlitTile_TransPartial_NoClip2>},                       \
        {"BlitTile_" #N "_TransPartial_Clip", Kind::TransPartial, N, 4, true,                                     \
         &Call<BlitTile_##N##_TransPartial_Clip>, &Call<BlitTile_TransPartial_Clip>},                             \
        {"BlitTileMask_" #N "_TransSolid_NoClip2", Kind::MaskTransSolid, N, 4, false,                             \
         &Call<BlitTileMask_##N##_TransSolid_NoClip2>, &Call<BlitTileMask_TransSolid_NoClip2>},                   \
        {"BlitTileMask_" #N "_TransSolid_Clip", Kind::MaskTransSolid, N, 4, true,                                 \
         &Call<BlitTileMask_##N##_TransSolid_Clip>, &Call<BlitTileMask_TransSolid_Clip>},                         \
        {"BlitTileMask_" #N "_TransPartial_NoClip2", Kind::MaskTransPartial, N, 4, false,                         \
         &Call<BlitTileMask_##N##_TransPartial_NoClip2>, &Call<BlitTileMask_TransPartial_NoClip2>},               \
        {"BlitTileMask_" #N "_TransPartial_Clip", Kind::MaskTransPartial, N, 4, true,                             \
         &Call<BlitTileMask_##N##_TransPartial_Clip>, &Call<BlitTileMask_TransPartial_Clip>},                     \
        {"BlitTile_" #N "_AlphaSolid_NoClip2", Kind::Alpha, N, 4, false, &Call<BlitTile_##N##_AlphaSolid_NoClip2>, \
         &Call<BlitTile_AlphaSolid_NoClip2>},                                                                     \
        {"BlitTile_" #N "_AlphaSolid_Clip", Kind::Alpha, N, 4, true, &Call<BlitTile_##N##_AlphaSolid_Clip>,       \
         &Call<BlitTile_AlphaSolid_Clip>}

const Member kMembers[] = {TILE_ENTRIES(8), TILE_ENTRIES(16), TILE_ENTRIES(32)};

bool UsesMask(Kind k)
{
    return k == Kind::Mask || k == Kind::TwiceMask || k == Kind::MaskTransSolid || k == Kind::MaskTransPartial;
}
bool UsesTable(Kind k)
{
    return k == Kind::TransSolid || k == Kind::TransPartial || k == Kind::MaskTransSolid || k == Kind::MaskTransPartial;
}

// Saves and restores what the family reads besides its arguments.
class TileBlitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDepth_ = APPL.gameDepth;
        savedOption_ = APPL.lineSkipping;
        APPL.gameDepth = 16;
        APPL.lineSkipping = 0;
        lineSKIPPING = 0;
        lineINTERLACE = 0;
    }
    void TearDown() override
    {
        APPL.gameDepth = savedDepth_;
        APPL.lineSkipping = savedOption_;
        lineSKIPPING = 0;
        lineINTERLACE = 0;
    }

private:
    UInt8 savedDepth_ = 0, savedOption_ = 0;
};

// Random pixels of a depth: about a third key colour, runs as in drawn
// tiles; at 32 bits also 0xFFFFFFFF, which is not the key.
UInt32 RandomPixel(std::mt19937& rng, int depth)
{
    const UInt32 r = rng();
    if (r % 3 == 0) return Key(depth);
    if (depth == 8) return r >> 8 & 0xFF;
    if (depth == 16) return r >> 8 & 0x7FFF;
    return r % 17 == 0 ? 0xFFFFFFFFu : UInt32(rng());
}

void Randomise(TileCanvas& c, std::mt19937& rng, int depth)
{
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.Set(x, y, RandomPixel(rng, depth));
}

Rect RandomRectIn(std::mt19937& rng, int w, int h, int width, int height)
{
    const int left = int(rng() % unsigned(width - w + 1)), top = int(rng() % unsigned(height - h + 1));
    return R(left, top, left + w, top + h);
}

TEST_F(TileBlitTest, EveryMemberAndDispatcherMatchesTheModel)
{
    constexpr int kW = 48, kH = 40, kTrials = 120;
    std::mt19937 rng(20261212);

    // One 8-bit translucency table and one 16-bit shadow table: half the
    // entries shadows, mostly with factors 0 to 40, some far larger.
    std::vector<UInt8> trans8(65536);
    for (auto& b : trans8) b = UInt8(rng());
    std::vector<UInt16> shadow16(32768);
    for (auto& e : shadow16) {
        const UInt32 r = rng();
        e = r % 2 ? UInt16(r >> 8 & 0x7FFF) : UInt16(0x8000 | (r % 23 == 0 ? (r >> 9 & 0x7FFF) : (r >> 9) % 41));
    }

    for (const Member& mb : kMembers) {
        SCOPED_TRACE(mb.name);
        const int size = mb.depth / 8;
        for (int trial = 0; trial < kTrials; ++trial) {
            SCOPED_TRACE("trial " + std::to_string(trial));
            TileCanvas dst(size, kW, kH), src(size, 40, 36), mask(size, 44, 30), mask2(size, 36, 40), alpha(1, 40, 36);
            for (TileCanvas* c : {&dst, &src, &mask, &mask2}) Randomise(*c, rng, mb.depth);
            for (int y = 0; y < alpha.height; ++y)
                for (int x = 0; x < alpha.width; ++x) {
                    const UInt32 r = rng();
                    alpha.Set(x, y, r % 9 == 0 ? (r >> 8 & 0xFF) : (r >> 8) % 34);
                }

            // Tile sizes 0 to 35 by 0 to 30, mostly not empty, a quarter of
            // them of the rooms' tile width, 32.
            const int w = trial % 29 == 0 ? 0 : trial % 4 == 1 ? 32 : int(rng() % 36);
            const int h = trial % 31 == 0 ? 0 : 1 + int(rng() % 30);
            Job j;
            j.dstC = &dst;
            if (mb.kind != Kind::Fill) {
                j.srcC = &src;
                j.src = RandomRectIn(rng, w, h, src.width, src.height);
            }
            if (UsesMask(mb.kind)) {
                j.maskC = &mask;
                j.mask = RandomRectIn(rng, w, h, mask.width, mask.height);
            }
            if (mb.kind == Kind::TwiceMask) {
                j.mask2C = &mask2;
                j.mask2 = RandomRectIn(rng, w, h, mask2.width, mask2.height);
            }
            if (mb.kind == Kind::Alpha) j.alphaC = &alpha;
            if (UsesTable(mb.kind))
                j.table = mb.depth == 8 ? trans8.data() : reinterpret_cast<const UInt8*>(shadow16.data());
            j.colour = rng();
            if (mb.clipped) {
                // A clip rect inside the pixmap (sometimes empty) and a
                // destination rect anywhere around it, beyond the pixmap too.
                const int cl = int(rng() % kW), ct = int(rng() % kH);
                const int cr = cl + int(rng() % unsigned(kW - cl + 1)), cb = ct + int(rng() % unsigned(kH - ct + 1));
                j.clip = R(cl, ct, cr, cb);
                const int left = int(rng() % (kW + 20)) - 10 - w / 2, top = int(rng() % (kH + 20)) - 10 - h / 2;
                j.dst = R(left, top, left + w, top + h);
            } else {
                j.dst = RandomRectIn(rng, w, h, kW, kH);
            }

            // Interlacing: on in a quarter of the trials; the option and the
            // switch each alone in some others.
            const unsigned mode = rng() % 8;
            APPL.lineSkipping = mode < 2 || mode == 4 ? 1 : 0;
            lineSKIPPING = mode < 2 || mode == 5 ? 1 : 0;
            lineINTERLACE = UInt8(rng() % 2);
            const bool interlaced = APPL.lineSkipping && lineSKIPPING;

            TileCanvas expected = dst;
            Model(mb, j, interlaced, lineINTERLACE, expected);

            // Through the dispatcher in half the trials, with a depth that
            // selects this member (any other than 8 and 16 for 32 bits);
            // otherwise directly, with a depth that selects another member.
            const bool viaDispatcher = mb.dispatcher && trial % 2 == 0;
            if (viaDispatcher) {
                const UInt8 others[] = {32, 24, 0, 255};
                APPL.gameDepth = mb.depth == 32 ? others[rng() % 4] : UInt8(mb.depth);
                mb.dispatcher(j);
            } else {
                APPL.gameDepth = mb.depth == 16 ? 8 : 16;
                mb.member(j);
            }

            if (dst.bytes != expected.bytes) {
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < dst.rowBytes / size; ++x)
                        if (dst.Get(x, y) != expected.Get(x, y)) {
                            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << dst.Get(x, y)
                                          << ", the model says 0x" << expected.Get(x, y) << std::dec << "; dst ("
                                          << j.dst.left << ", " << j.dst.top << ", " << j.dst.right << ", "
                                          << j.dst.bottom << ") clip (" << j.clip.left << ", " << j.clip.top << ", "
                                          << j.clip.right << ", " << j.clip.bottom << ")"
                                          << (viaDispatcher ? " via the dispatcher" : "")
                                          << (interlaced ? " interlaced" : "");
                            return;
                        }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Fixed cases

// A 16-bit scene: a source whose pixel (x, y) is C(x, y, 7), a destination of
// 0x1234 everywhere.
struct Scene16 {
    TileCanvas src{2, 40, 40}, dst{2, 64, 48};
    Scene16()
    {
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) src.Set(x, y, C(x % 32, y % 32, 7));
        dst.Fill(0x1234);
    }
    int CopiedColumns(int y) const
    {
        int n = 0;
        while (n < dst.width && dst.Get(n, y) != 0x1234) ++n;
        return n;
    }
};

TEST_F(TileBlitTest, OpaqueCopiesOfAnOddWidthCoverWholeMovesUnclipped)
{
    const Rect src = R(0, 0, 31, 4), dst = R(0, 0, 31, 4);
    struct Case {
        const char* name;
        int columns;
    } cases[] = {{"Chars_NoClip2", 30}, {"Chars_Clip", 31}, {"Doubles_NoClip2", 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene16 s;
        const std::string name = c.name;
        if (name == "Chars_NoClip2")
            BlitTile_Chars_NoClip2(&src, &dst, s.src.Base(), s.dst.Base(), s.src.rowBytes, s.dst.rowBytes);
        else if (name == "Chars_Clip")
            BlitTile_Chars_Clip(&src, &dst, s.src.Base(), s.dst.Base(), s.src.rowBytes, s.dst.rowBytes, R(0, 0, 64, 48));
        else
            BlitTile_Doubles_NoClip2(&src, &dst, s.src.Base(), s.dst.Base(), s.src.rowBytes, s.dst.rowBytes);
        for (int y = 0; y < 4; ++y) EXPECT_EQ(s.CopiedColumns(y), c.columns);
        EXPECT_EQ(s.dst.Get(c.columns - 1, 3), C(c.columns - 1, 3, 7));
        EXPECT_EQ(s.CopiedColumns(4), 0);
    }
}

TEST_F(TileBlitTest, DoublesFillsSetEveryPixel)
{
    const Rect r = R(8, 4, 40, 36);
    TileCanvas c16(2, 48, 40);
    SetTile_Doubles_NoClip2(&r, c16.Base(), c16.rowBytes, 0x7FFF);
    APPL.gameDepth = 8;
    TileCanvas c8(1, 48, 40);
    SetTile_Doubles_NoClip2(&r, c8.Base(), c8.rowBytes, 0x23);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            const bool inside = x >= 8 && x < 40 && y >= 4 && y < 36;
            ASSERT_EQ(c16.Get(x, y), inside ? 0x7FFFu : 0u) << x << ", " << y;
            ASSERT_EQ(c8.Get(x, y), inside ? 0x23u : 0u) << x << ", " << y;
        }
}

TEST_F(TileBlitTest, ClippedMembersReadEverySourceFromTheCutOffset)
{
    // The destination rect starts 5 columns and 3 rows before the clip
    // rect's corner (12, 9): its first drawn pixel comes from (5, 3) of the
    // source rect, the mask rect and the alpha map alike.
    const Rect clip = R(12, 9, 60, 45), dst = R(7, 6, 27, 26), src = R(2, 1, 22, 21), mask = R(10, 12, 30, 32);
    {
        Scene16 s;
        BlitTile_Chars_Clip(&src, &dst, s.src.Base(), s.dst.Base(), s.src.rowBytes, s.dst.rowBytes, clip);
        EXPECT_EQ(s.dst.Get(12, 9), C(7, 4, 7));
        EXPECT_EQ(s.dst.Get(11, 9), 0x1234u);
        EXPECT_EQ(s.dst.Get(12, 8), 0x1234u);
    }
    {
        Scene16 s;
        TileCanvas keys(2, 40, 40);
        keys.Fill(0x7FFF);
        BlitTileMask_Chars_Clip(&src, &dst, &mask, keys.Base(), s.dst.Base(), s.src.Base(), keys.rowBytes,
                                s.dst.rowBytes, s.src.rowBytes, clip);
        EXPECT_EQ(s.dst.Get(12, 9), C(15, 15, 7));
    }
    {
        Scene16 s;
        TileCanvas alpha(1, 40, 40);
        alpha.Set(7, 4, 32);  // source weight 32 only at (5, 3) of the source rect
        BlitTile_AlphaSolid_Clip(&src, &dst, s.src.Base(), s.dst.Base(), alpha.Base(), s.src.rowBytes, s.dst.rowBytes,
                                 alpha.rowBytes, clip);
        EXPECT_EQ(s.dst.Get(12, 9), C(7, 4, 7));
        EXPECT_EQ(s.dst.Get(13, 9), 0x1234u);
    }
}

TEST_F(TileBlitTest, RectsTouchingOrBeyondTheClipRectDrawNothing)
{
    const Rect clip = R(10, 10, 30, 30), src = R(0, 0, 8, 8);
    const Rect dsts[] = {R(30, 12, 38, 20), R(1, 12, 9, 20), R(12, 30, 20, 38), R(12, 1, 20, 9), R(40, 40, 48, 48)};
    for (const Rect& dst : dsts) {
        Scene16 s;
        const std::vector<UInt8> before = s.dst.bytes;
        BlitTile_Chars_Clip(&src, &dst, s.src.Base(), s.dst.Base(), s.src.rowBytes, s.dst.rowBytes, clip);
        BlitTilePartial_Chars_Clip(&src, &dst, s.src.Base(), s.dst.Base(), s.src.rowBytes, s.dst.rowBytes, clip);
        SetTile_16_Doubles_Clip(&dst, s.dst.Base(), s.dst.rowBytes, clip, 0);
        EXPECT_EQ(s.dst.bytes, before) << dst.left << ", " << dst.top;
    }
}

// One 16-bit pixel d drawn through a shadow entry with bit 15 set.
UInt16 ShadeThroughTable(UInt16 d, UInt16 factor)
{
    std::vector<UInt16> table(32768, 0);
    table[0x0421] = UInt16(0x8000 | factor);
    UInt16 src = 0x0421, dst = d;
    const Rect r = R(0, 0, 1, 1);
    BlitTile_16_TransSolid_NoClip2(&r, &r, reinterpret_cast<UInt8*>(&src), reinterpret_cast<UInt8*>(&dst), 2, 2,
                                   reinterpret_cast<const UInt8*>(table.data()));
    return dst;
}

UInt16 BlendThroughAlpha(UInt16 d, UInt16 s, UInt8 a)
{
    UInt16 dst = d;
    const Rect r = R(0, 0, 1, 1);
    BlitTile_16_AlphaSolid_NoClip2(&r, &r, reinterpret_cast<UInt8*>(&s), reinterpret_cast<UInt8*>(&dst), &a, 2, 2, 1);
    return dst;
}

TEST_F(TileBlitTest, ShadeScalesEachChannel)
{
    EXPECT_EQ(ShadeThroughTable(C(31, 0, 31), 16), C(15, 0, 15));
    EXPECT_EQ(ShadeThroughTable(C(31, 31, 30), 16), C(15, 15, 15));
    std::mt19937 rng(5);
    for (int i = 0; i < 200; ++i) {
        const UInt16 p = UInt16(rng() % 0x7FFF);
        EXPECT_EQ(ShadeThroughTable(p, 32), p);
        EXPECT_EQ(ShadeThroughTable(p, 0), 0x0000);
    }
}

TEST_F(TileBlitTest, BlendMixesEachChannelRoundingDown)
{
    struct Case {
        UInt16 d, s;
        UInt8 a;
        UInt16 result;
    } cases[] = {{0x0000, 0x7C00, 16, 0x3C00}, {0x001F, 0x0000, 16, 0x000F}, {0x0421, 0x0000, 16, 0x0000},
                 {0x7C00, 0x03E0, 31, 0x03C0}, {0x1234, 0x5678, 32, 0x5678}, {0x1234, 0x5678, 0, 0x1234}};
    for (const Case& c : cases)
        EXPECT_EQ(BlendThroughAlpha(c.d, c.s, c.a), c.result) << std::hex << c.d << " " << c.s << " " << int(c.a);
}

TEST_F(TileBlitTest, AlphaBlendSparesAKeyDestinationBelowFullWeight)
{
    EXPECT_EQ(BlendThroughAlpha(0x7FFF, 0x1234, 31), 0x7FFF);
    EXPECT_EQ(BlendThroughAlpha(0x7FFF, 0x1234, 32), 0x1234);
}

TEST_F(TileBlitTest, ShadowTablesWriteOrdinaryPixelsAndDarkenUnderShadowPixels)
{
    // Source row: an ordinary pixel, a shadow pixel (factor 16), a key pixel.
    std::vector<UInt16> table(32768, 0);
    const UInt16 ordinary = C(3, 4, 5), shadow = C(1, 1, 1);
    table[shadow] = 0x8000 | 16;
    table[0x7FFF] = 0x8000 | 16;
    const UInt16 src[3] = {ordinary, shadow, 0x7FFF};
    const UInt16 mask[3] = {0x7FFF, 0x7FFF, C(1, 2, 3)};
    const Rect r = R(0, 0, 3, 1);
    const auto* t = reinterpret_cast<const UInt8*>(table.data());
    const auto* s = reinterpret_cast<const UInt8*>(src);
    struct Case {
        const char* name;
        UInt16 before[3];
        UInt16 after[3];
    } cases[] = {
        {"TransSolid over key", {0x7FFF, 0x7FFF, 0x7FFF}, {ordinary, 0x7FFF, 0x7FFF}},
        {"TransSolid over colour", {C(8, 8, 8), C(8, 8, 8), C(8, 8, 8)}, {ordinary, C(4, 4, 4), C(4, 4, 4)}},
        {"TransPartial over colour", {C(8, 8, 8), C(8, 8, 8), C(8, 8, 8)}, {ordinary, C(4, 4, 4), C(8, 8, 8)}},
        {"MaskTransSolid over key", {0x7FFF, 0x7FFF, 0x7FFF}, {ordinary, 0x7FFF, C(15, 15, 15)}},
        {"MaskTransSolid over colour", {C(8, 8, 8), C(8, 8, 8), C(8, 8, 8)}, {ordinary, C(8, 8, 8), C(4, 4, 4)}},
        {"MaskTransPartial over key", {0x7FFF, 0x7FFF, 0x7FFF}, {ordinary, 0x7FFF, 0x7FFF}},
    };
    for (const Case& c : cases) {
        UInt16 d[3] = {c.before[0], c.before[1], c.before[2]};
        auto* dp = reinterpret_cast<UInt8*>(d);
        const auto* mp = reinterpret_cast<const UInt8*>(mask);
        const std::string name = c.name;
        if (name.starts_with("TransSolid"))
            BlitTile_TransSolid_NoClip2(&r, &r, s, dp, 6, 6, t);
        else if (name.starts_with("TransPartial"))
            BlitTile_TransPartial_NoClip2(&r, &r, s, dp, 6, 6, t);
        else if (name.starts_with("MaskTransSolid"))
            BlitTileMask_TransSolid_NoClip2(&r, &r, &r, s, dp, mp, 6, 6, 6, t);
        else
            BlitTileMask_TransPartial_NoClip2(&r, &r, &r, s, dp, mp, 6, 6, 6, t);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d[i], c.after[i]) << c.name << ", pixel " << i;
    }
}

TEST_F(TileBlitTest, InterlacedDrawingKeepsToOneRowParity)
{
    const Rect src = R(0, 0, 4, 5), dst = R(0, 5, 4, 10);
    struct Case {
        UInt8 option, skipping, parity;
        std::vector<int> rows;
    } cases[] = {{1, 1, 0, {6, 8}}, {1, 1, 1, {5, 7, 9}}, {0, 1, 0, {5, 6, 7, 8, 9}}, {1, 0, 0, {5, 6, 7, 8, 9}}};
    for (const Case& c : cases) {
        APPL.lineSkipping = c.option;
        lineSKIPPING = c.skipping;
        lineINTERLACE = c.parity;
        Scene16 s;
        BlitTile_Chars_NoClip2(&src, &dst, s.src.Base(), s.dst.Base(), s.src.rowBytes, s.dst.rowBytes);
        std::vector<int> drawn;
        for (int y = 0; y < s.dst.height; ++y)
            if (s.dst.Get(0, y) != 0x1234) drawn.push_back(y);
        EXPECT_EQ(drawn, c.rows) << int(c.option) << int(c.skipping) << int(c.parity);
        // The rows come from the source rows of the same place in the rect.
        for (int y : drawn) EXPECT_EQ(s.dst.Get(1, y), C(1, y - 5, 7));
    }
}

TEST_F(TileBlitTest, DepthsOtherThan8And16DrawWithThe32BitMembers)
{
    const Rect r = R(0, 0, 4, 1);
    for (UInt8 depth : {UInt8(8), UInt8(16), UInt8(24), UInt8(32), UInt8(0)}) {
        APPL.gameDepth = depth;
        alignas(8) UInt8 bytes[16] = {};
        SetTile_Chars_NoClip2(&r, bytes, 16, 0x11223344);
        const int size = depth == 8 ? 1 : depth == 16 ? 2 : 4;
        UInt8 expected[16] = {};
        for (int i = 0; i < 4 * size; ++i) expected[i] = UInt8(0x11223344u >> (8 * (i % size)));
        EXPECT_EQ(std::memcmp(bytes, expected, 16), 0) << int(depth);
    }
}

}  // namespace
