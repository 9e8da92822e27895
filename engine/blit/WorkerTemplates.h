// The templates every generated sprite worker is built from.
//
// A worker is one walk over the destination (unscaled or scaled) with one
// per-pixel rule compiled into it. The walks know nothing of modes or flags:
// they move the source, destination and mask pointers and call the rule for
// each visited pixel. A rule is a small object with
//   using Pixel = ...;                      the pixel type of its depth
//   static constexpr bool kMask = ...;      whether it reads the mask
//   static constexpr bool kPlainCopy = ...; whether it draws every pixel as it is
//   void operator()(Pixel s, Pixel& d, Pixel m) const;
// which decides from the source pixel s, the destination pixel d and the mask
// pixel m (0 when kMask is false) what d becomes. Flags and the draw mode are
// template arguments of the rule, so every test on them is settled before the
// pixel loops, and a rule that needs no table (plain, keyed and masked copies
// and colour fills) is a branch-free select the compiler turns into SIMD; a
// plain copy read forwards becomes one block move per row.
//
// Other pixel rules (the 16-bit RGB effects, RGBWorkerTemplates.h) plug into
// the same walks with rule objects of their own, which may ask for more:
//   static constexpr bool kTestsFirst = true;     the rule has a value to
//       compute (a lookup, a blend, an effect) and computes it only for the
//       pixels that pass its tests: in place of operator() it has
//         bool Passes(Pixel s, Pixel d, Pixel m) const;
//         void Draw(Pixel s, Pixel& d, const UInt8* alpha) const;
//       and the walk calls Draw only where Passes holds; unit-step rows test
//       a block of pixels at a time, so that whole blocks that pass are drawn
//       by loops without branches;
//   static constexpr bool kAlphaMap = true;       (with kTestsFirst) Draw
//       also takes where the alpha-map byte of its source pixel lies, and
//       reads it; the rule names the alpha map in a member `alphaMap` (a
//       SpriteBlitArgsRGB: start, column step, row length, row skip); the
//       walk moves a second cursor over the alpha map, on the source grid, in
//       step with the source;
//   static constexpr bool kIgnoresSource = true;  the rule never looks at s:
//       the walk neither reads nor moves the source, and passes 0;
//   static constexpr bool kSelect = true;         operator() is a branch-free
//       select (no table read): the unscaled walk draws rows read forwards
//       by one loop over all rows, which the compiler turns into SIMD (AVX2
//       where the processor has it).
// A rule that declares none of these gets none, and the walk's code for it is
// that of the plain families.
//
// The families (COPY8 ... SCALE32, the lookup-effect and test workers) pick
// a rule by the draw mode once per call and run it through their walk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Alerts.h"
#include "engine/blit/PixelMasks.h"
#include "engine/blit/SpriteBlit.h"

namespace blit {

// ---------------------------------------------------------------------------
// Pixel depths: the pixel type, the key colour (always compared on the whole
// pixel) and the index of a pixel in a lookup table.

struct Depth8 {
    using Pixel = UInt8;
    static constexpr Pixel kKey = 0;
    static constexpr UInt32 LookupIndex(Pixel p) { return p; }
};

struct Depth16 {
    using Pixel = UInt16;
    static constexpr Pixel kKey = 0x7FFF;
    // The tables hold one entry per 15-bit colour: bit 15 is left out, so a
    // pixel with it set never reads past the 32,768 entries.
    static constexpr UInt32 LookupIndex(Pixel p) { return p & 0x7FFFu; }
};

struct Depth32 {
    using Pixel = UInt32;
    static constexpr Pixel kKey = 0x00FFFFFF;
    // 32-bit tables are indexed by the 24-bit colour (2^24 entries), as the
    // drivers fold a colour through them.
    static constexpr UInt32 LookupIndex(Pixel p) { return p & 0x00FFFFFFu; }
};

// The translucency table's entry for drawing v over d: (v << 8) + d, worked
// out in 32 bits.
template <class Pixel>
constexpr UInt32 TransIndex(Pixel v, Pixel d)
{
    return (UInt32(v) << 8) + UInt32(d);
}

// ---------------------------------------------------------------------------
// Worker names, built at compile time: the family word, then for each flag
// from the highest index bit "___" and the flag's word when it is off or "_X_"
// and the word when it is on, then "_UNUSED" for the stubs.

struct WorkerName {
    char text[96] = {};  // a length byte, the characters, a terminating zero

    const char* CStr() const { return text + 1; }
    const unsigned char* PStr() const { return reinterpret_cast<const unsigned char*>(text); }
    constexpr std::string_view View() const { return std::string_view(text + 1, std::size_t(UInt8(text[0]))); }
};

constexpr WorkerName MakeWorkerName(std::string_view family, std::initializer_list<std::string_view> flags,
                                    unsigned slot, bool unused)
{
    WorkerName name{};
    std::size_t length = 0;
    auto put = [&](std::string_view part) {
        for (char c : part) name.text[1 + length++] = c;
    };
    put(family);
    unsigned bit = 1u << (flags.size() - 1);
    for (std::string_view flag : flags) {
        put((slot & bit) ? "_X_" : "___");
        put(flag);
        bit >>= 1;
    }
    if (unused) put("_UNUSED");
    name.text[0] = char(length);
    return name;
}

// Slot bits of the plain tables: lookup x 8 + color x 4 + trans x 2 + mask.
constexpr unsigned kLookupBit = 8;
constexpr unsigned kColorBit = 4;
constexpr unsigned kTransBit = 2;
constexpr unsigned kMaskBit = 1;

constexpr bool IsUnusedSlot(unsigned slot) { return (slot & (kLookupBit | kColorBit)) == (kLookupBit | kColorBit); }

constexpr WorkerName PlainWorkerName(std::string_view family, unsigned slot)
{
    return MakeWorkerName(family, {"lookup", "color", "trans", "mask"}, slot, IsUnusedSlot(slot));
}

// ---------------------------------------------------------------------------
// Walks

namespace detail {

// What a rule asks of the walk beyond the source, destination and mask pixels.
template <class Rule>
concept TestsFirst = requires { requires Rule::kTestsFirst; };
template <class Rule>
concept ReadsAlphaMap = requires { requires Rule::kAlphaMap; };
template <class Rule>
concept IgnoresSource = requires { requires Rule::kIgnoresSource; };
template <class Rule>
concept Selects = requires { requires Rule::kSelect; };

// The alpha map's cursor for one row: the byte under the row's first source
// pixel and the step per source column.
struct AlphaCursor {
    const UInt8* at = nullptr;
    std::ptrdiff_t step = 0;
};
struct NoAlphaCursor {
    operator AlphaCursor() const { return {}; }
};
template <class Rule>
using AlphaCursorOf = std::conditional_t<ReadsAlphaMap<Rule>, AlphaCursor, NoAlphaCursor>;

inline bool Below(const void* p, const void* end)
{
    return reinterpret_cast<std::uintptr_t>(p) < reinterpret_cast<std::uintptr_t>(end);
}

template <class Rule>
inline typename Rule::Pixel MaskAt(const typename Rule::Pixel* m, std::ptrdiff_t i)
{
    if constexpr (Rule::kMask)
        return m[i];
    else
        return typename Rule::Pixel();
}

// The source pixel at offset so; 0 for a rule that never looks at it (its
// source pointer may be null).
template <class Rule>
inline typename Rule::Pixel SourceAt(const typename Rule::Pixel* s, std::ptrdiff_t so)
{
    if constexpr (IgnoresSource<Rule>)
        return typename Rule::Pixel();
    else
        return s[so];
}

// Where the alpha byte at offset ao lies, for a rule that reads the alpha
// map (null for the others). The rule reads it only for a pixel it draws.
template <class Rule>
inline const UInt8* AlphaAt(const UInt8* at, std::ptrdiff_t ao)
{
    if constexpr (ReadsAlphaMap<Rule>)
        return at + ao;
    else
        return nullptr;
}

// One pixel: source pixel s, destination pixel d, mask pixel m, alpha byte
// at `alpha`.
template <class Rule>
inline void Visit(const Rule& rule, typename Rule::Pixel s, typename Rule::Pixel& d, typename Rule::Pixel m,
                  [[maybe_unused]] const UInt8* alpha)
{
    static_assert(TestsFirst<Rule> || !ReadsAlphaMap<Rule>, "a rule that reads the alpha map tests first");
    if constexpr (TestsFirst<Rule>) {
        if (rule.Passes(s, d, m)) rule.Draw(s, d, alpha);
    } else {
        rule(s, d, m);
    }
}

// One destination row whose source (and alpha map) move by kDir, +1 or -1,
// per column. A rule that tests first is run in blocks: the tests of a whole
// block first, without branches; a block whose every pixel passes is drawn
// without testing again (a loop the compiler can turn into SIMD), a block
// where none passes costs nothing more, and in a mixed block the columns
// that pass are gathered first and then drawn one by one.
// Either way a value is formed only for a pixel that passes.
template <int kDir, class Rule>
inline void UnitRow(const Rule& rule, const typename Rule::Pixel* s, typename Rule::Pixel* d,
                    const typename Rule::Pixel* m, const UInt8* alpha, SInt32 width)
{
    SInt32 i = 0;
    if constexpr (TestsFirst<Rule>) {
        // The block's pixels are taken into arrays of their own first, so
        // that the compiler knows the stores cannot change what is read.
        using Pixel = typename Rule::Pixel;
        constexpr SInt32 kBlock = 16;
        for (; width - i >= kBlock; i += kBlock) {
            Pixel sb[kBlock], db[kBlock], mb[kBlock];
            for (SInt32 k = 0; k < kBlock; ++k) {
                sb[k] = SourceAt<Rule>(s, kDir * (i + k));
                db[k] = d[i + k];
                mb[k] = MaskAt<Rule>(m, i + k);
            }
            unsigned passed = 0;
            for (SInt32 k = 0; k < kBlock; ++k) passed += rule.Passes(sb[k], db[k], mb[k]) ? 1u : 0u;
            if (passed == unsigned(kBlock)) {
                [[maybe_unused]] UInt8 ab[kBlock];
                if constexpr (ReadsAlphaMap<Rule>)
                    for (SInt32 k = 0; k < kBlock; ++k) ab[k] = alpha[kDir * (i + k)];
                for (SInt32 k = 0; k < kBlock; ++k) rule.Draw(sb[k], db[k], AlphaAt<Rule>(ab, k));
                for (SInt32 k = 0; k < kBlock; ++k) d[i + k] = db[k];
            } else if (passed != 0) {
                // The columns that pass, gathered without a branch.
                SInt32 columns[kBlock];
                unsigned n = 0;
                for (SInt32 k = 0; k < kBlock; ++k) {
                    columns[n] = k;
                    n += rule.Passes(sb[k], db[k], mb[k]) ? 1u : 0u;
                }
                for (unsigned j = 0; j < n; ++j) {
                    const SInt32 k = columns[j];
                    rule.Draw(sb[k], d[i + k], AlphaAt<Rule>(alpha, kDir * (i + k)));
                }
            }
        }
    }
    for (; i < width; ++i)
        Visit(rule, SourceAt<Rule>(s, kDir * i), d[i], MaskAt<Rule>(m, i), AlphaAt<Rule>(alpha, kDir * i));
}

// One destination row whose source is read with the column step, the alpha
// map with its own. The unit steps have loops of their own (UnitRow).
template <class Rule>
inline void SteppedRow(const Rule& rule, const typename Rule::Pixel* s, std::ptrdiff_t step, typename Rule::Pixel* d,
                       const typename Rule::Pixel* m, SInt32 width, const AlphaCursor& alpha)
{
    // The one step the row moves by: the source's, else the alpha map's.
    std::ptrdiff_t dir = step;
    if constexpr (IgnoresSource<Rule>) dir = ReadsAlphaMap<Rule> ? alpha.step : 1;
    if (!ReadsAlphaMap<Rule> || alpha.step == dir) {
        if (dir == 1) return UnitRow<1>(rule, s, d, m, alpha.at, width);
        if (dir == -1) return UnitRow<-1>(rule, s, d, m, alpha.at, width);
    }
    std::ptrdiff_t so = 0, ao = 0;
    for (SInt32 i = 0; i < width; ++i) {
        Visit(rule, SourceAt<Rule>(s, so), d[i], MaskAt<Rule>(m, i), AlphaAt<Rule>(alpha.at, ao));
        so += step;
        ao += alpha.step;
    }
}

// Rows drawn as they are, read forwards: one block move per row, rows
// srcNext and dstRow pixels apart, down to the destination end. Kept out of
// line, so that its loop has the registers to itself.
template <class Pixel>
[[gnu::noinline]] void MoveRows(Pixel* d, const Pixel* s, std::size_t bytes, std::ptrdiff_t dstRow,
                                std::ptrdiff_t srcNext, std::uintptr_t end)
{
    const std::uintptr_t dstRowBytes = std::uintptr_t(dstRow) * sizeof(Pixel);
    for (;;) {
        std::memmove(d, s, bytes);
        if (end - reinterpret_cast<std::uintptr_t>(d) <= dstRowBytes) return;
        d += dstRow;
        s += srcNext;
    }
}

// The rows of a select rule read forwards, down to the destination end: the
// source rows srcNext pixels apart, the destination's dstRow and the mask's
// maskRow. One loop over all rows, whose row loop the compiler turns into
// SIMD; where the source or mask row overlaps the destination row, it takes
// the loop's pixel-by-pixel form, so that an overlapping copy is still drawn
// in order.
template <class Rule>
[[gnu::always_inline]] inline void SelectRowsBody(const Rule& rule, typename Rule::Pixel* d,
                                                  const typename Rule::Pixel* s, const typename Rule::Pixel* m,
                                                  SInt32 width, std::ptrdiff_t dstRow, std::ptrdiff_t srcNext,
                                                  std::ptrdiff_t maskRow, std::uintptr_t end)
{
    const std::uintptr_t dstRowBytes = std::uintptr_t(dstRow) * sizeof(typename Rule::Pixel);
    for (;;) {
        for (SInt32 i = 0; i < width; ++i) rule(s[i], d[i], MaskAt<Rule>(m, i));
        if (end - reinterpret_cast<std::uintptr_t>(d) <= dstRowBytes) return;
        d += dstRow;
        s += srcNext;
        if constexpr (Rule::kMask) m += maskRow;
    }
}

// The loop for the baseline instruction set, and, on x86-64, for processors
// with AVX2 (vectors of twice the width), picked once per call.
template <class Rule>
[[gnu::noinline]] void SelectRowsPlain(const Rule& rule, typename Rule::Pixel* d, const typename Rule::Pixel* s,
                                       const typename Rule::Pixel* m, SInt32 width, std::ptrdiff_t dstRow,
                                       std::ptrdiff_t srcNext, std::ptrdiff_t maskRow, std::uintptr_t end)
{
    SelectRowsBody(rule, d, s, m, width, dstRow, srcNext, maskRow, end);
}

#if defined(__x86_64__) && defined(__GNUC__)
template <class Rule>
[[gnu::noinline, gnu::target("avx2")]] void SelectRowsWide(const Rule& rule, typename Rule::Pixel* d,
                                                           const typename Rule::Pixel* s,
                                                           const typename Rule::Pixel* m, SInt32 width,
                                                           std::ptrdiff_t dstRow, std::ptrdiff_t srcNext,
                                                           std::ptrdiff_t maskRow, std::uintptr_t end)
{
    SelectRowsBody(rule, d, s, m, width, dstRow, srcNext, maskRow, end);
}

inline bool HasWideVectors()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif

template <class Rule>
inline void SelectRows(const Rule& rule, typename Rule::Pixel* d, const typename Rule::Pixel* s,
                       const typename Rule::Pixel* m, SInt32 width, std::ptrdiff_t dstRow, std::ptrdiff_t srcNext,
                       std::ptrdiff_t maskRow, std::uintptr_t end)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideVectors()) return SelectRowsWide(rule, d, s, m, width, dstRow, srcNext, maskRow, end);
#endif
    SelectRowsPlain(rule, d, s, m, width, dstRow, srcNext, maskRow, end);
}

// Shrinking: entry i of the table is what the source moves by after column
// i. For a rule without an alpha map it is the source advance itself; with
// one it is a count of source columns (the drivers build the table in unit
// steps whenever an alpha map is given), taken times the source's and times
// the alpha map's column step. A rule that ignores the source and has no
// alpha map moves nothing.
template <class Rule>
inline void ShrinkRow(const Rule& rule, const typename Rule::Pixel* s, std::ptrdiff_t step, const SInt32* table,
                      typename Rule::Pixel* d, const typename Rule::Pixel* m, SInt32 width, const AlphaCursor& alpha)
{
    std::ptrdiff_t so = 0, ao = 0;
    for (SInt32 i = 0; i < width; ++i) {
        Visit(rule, SourceAt<Rule>(s, so), d[i], MaskAt<Rule>(m, i), AlphaAt<Rule>(alpha.at, ao));
        if constexpr (ReadsAlphaMap<Rule>) {
            const std::ptrdiff_t columns = table[i];
            so += columns * step;
            ao += columns * alpha.step;
        } else if constexpr (!IgnoresSource<Rule>) {
            so += table[i];
        }
    }
}

// Enlarging: entry k is how many destination columns show source pixel k;
// every pixel of a run takes the run's source pixel and alpha byte. With
// kTrusted the entries are known to be at least 1 and to end exactly at the
// row's end (ReadColumns); otherwise each run is held to at least one column
// and to the row's end.
template <bool kTrusted, class Rule>
inline void EnlargeRow(const Rule& rule, const typename Rule::Pixel* s, std::ptrdiff_t step, const SInt32* table,
                       typename Rule::Pixel* d, const typename Rule::Pixel* m, SInt32 width, const AlphaCursor& alpha)
{
    std::ptrdiff_t so = 0, ao = 0;
    SInt32 x = 0;
    const SInt32* entry = table;
    while (x < width) {
        SInt32 run = *entry++;
        if constexpr (!kTrusted) {
            if (run < 1) run = 1;
            if (run > width - x) run = width - x;
        }
        const typename Rule::Pixel pixel = SourceAt<Rule>(s, so);
        const UInt8* weight = AlphaAt<Rule>(alpha.at, ao);
        for (const SInt32 stop = x + run; x < stop; ++x) Visit(rule, pixel, d[x], MaskAt<Rule>(m, x), weight);
        so += step;
        ao += alpha.step;
    }
}

// How the rows of a scaled blit read the scale table, settled once per call.
enum class Columns {
    kShrink,       // source advances
    kUnit,         // runs of one column each: the row is read as unscaled
    kRuns,         // runs of at least one column that end at the row's end
    kClampedRuns,  // runs that need holding to one column and the row's end
};

inline Columns ReadColumns(const SInt32* table, SInt32 width, bool shrink)
{
    if (shrink) return Columns::kShrink;
    bool unit = true;
    for (SInt32 x = 0; x < width; ++table) {
        const SInt32 run = *table;
        if (run < 1 || run > width - x) return Columns::kClampedRuns;
        unit = unit && run == 1;
        x += run;
    }
    return unit ? Columns::kUnit : Columns::kRuns;
}

// How the source row start moves for each source row passed, by row code.
inline std::ptrdiff_t RowAdvance(SInt32 rowCode, SInt32 srcRow)
{
    switch (rowCode) {
    case 0: return srcRow;
    case 1: return 1;
    case 2: return -std::ptrdiff_t(srcRow);
    case 3: return -1;
    default: return 0;
    }
}

}  // namespace detail

// The unscaled walk: the destination left to right and top to bottom, the
// source by the column step along a row and the row skip after it, the mask
// one pixel per destination pixel. An empty width or height draws nothing.
// The alpha map of a rule that reads one (rule.alphaMap) moves by its own
// column step along a row and its own row skip after it, as the source does.
struct UnscaledWalk {
    template <class Rule>
    static void Run(const SpriteBlitArgs& a, const Rule& rule)
    {
        using Pixel = typename Rule::Pixel;
        const SInt32 width = a.width;
        if (width <= 0 || a.dstRow <= 0 || !detail::Below(a.dst, a.dstEnd)) return;
        auto* dst = static_cast<Pixel*>(a.dst);
        const auto* src = static_cast<const Pixel*>(a.src);
        const Pixel* mask = Rule::kMask ? static_cast<const Pixel*>(a.mask) : nullptr;
        // Everything the loops need is read into locals first: the record
        // could alias the pixels as far as the compiler knows.
        const std::ptrdiff_t step = a.colStep;
        const std::ptrdiff_t srcNext = step * width + a.srcRowSkip;  // row start to the next row's start
        const std::ptrdiff_t dstRow = a.dstRow, maskRow = a.maskRow;
        const std::uintptr_t dstRowBytes = std::uintptr_t(dstRow) * sizeof(Pixel);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(a.dstEnd);
        [[maybe_unused]] detail::AlphaCursorOf<Rule> alpha;
        [[maybe_unused]] std::ptrdiff_t alphaNext;
        if constexpr (detail::ReadsAlphaMap<Rule>) {
            alpha = {rule.alphaMap.alpha, rule.alphaMap.alphaColStep};
            alphaNext = alpha.step * width + rule.alphaMap.alphaRowSkip;
        }
        if constexpr (Rule::kPlainCopy) {
            if (step == 1) {
                detail::MoveRows(dst, src, std::size_t(width) * sizeof(Pixel), dstRow, srcNext, end);
                return;
            }
        } else if constexpr (detail::Selects<Rule>) {
            if (step == 1) return detail::SelectRows(rule, dst, src, mask, width, dstRow, srcNext, maskRow, end);
        }
        for (;;) {
            detail::SteppedRow(rule, src, step, dst, mask, width, detail::AlphaCursor(alpha));
            // Pointers move on only when another row follows, so none is
            // formed outside the pixmaps.
            if (end - reinterpret_cast<std::uintptr_t>(dst) <= dstRowBytes) return;
            dst += dstRow;
            if constexpr (!detail::IgnoresSource<Rule>) src += srcNext;
            if constexpr (Rule::kMask) mask += maskRow;
            if constexpr (detail::ReadsAlphaMap<Rule>) alpha.at += alphaNext;
        }
    }
};

// The scaled walk: along a row by the scale table (source advances when
// shrinking, run lengths when enlarging); down by the row error, which moves
// the source row start by the row code's step each time it passes the limit.
// Every row starts again at its source row start. An empty width or height,
// an empty source (a row error increment below 1), a width the scale table
// cannot hold, or a row error limit below 1 draws nothing. The alpha map of a
// rule that reads one (rule.alphaMap) keeps to the source pixel shown; its
// row start moves by the row code's step in alpha-map rows. A table of runs
// of one column (a width drawn 1:1) is read once per call and its rows are
// drawn as the unscaled walk draws them.
struct ScaledWalk {
    template <class Rule>
    static void Run(const SpriteBlitArgs& a, const Rule& rule)
    {
        using Pixel = typename Rule::Pixel;
        const SInt32 width = a.width;
        if (width <= 0 || a.dstRow <= 0 || !detail::Below(a.dst, a.dstEnd)) return;
        const SInt32 limit = a.rowErrorLimit;
        const SInt32 errorInc = a.rowErrorInc;
        const SInt32* table = scaleTABLE;
        if (limit <= 0 || errorInc <= 0 || !table || width > scaleTABLESize) return;
        auto* dst = static_cast<Pixel*>(a.dst);
        const auto* src = static_cast<const Pixel*>(a.src);
        const Pixel* mask = Rule::kMask ? static_cast<const Pixel*>(a.mask) : nullptr;
        const std::ptrdiff_t rowAdvance = detail::RowAdvance(a.rowCode, a.srcRow);
        const std::ptrdiff_t step = a.colStep, dstRow = a.dstRow, maskRow = a.maskRow;
        const std::uintptr_t dstRowBytes = std::uintptr_t(dstRow) * sizeof(Pixel);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(a.dstEnd);
        const detail::Columns columns = detail::ReadColumns(table, width, a.shrink != 0);
        [[maybe_unused]] detail::AlphaCursorOf<Rule> alpha;
        [[maybe_unused]] std::ptrdiff_t alphaAdvance;
        if constexpr (detail::ReadsAlphaMap<Rule>) {
            alpha = {rule.alphaMap.alpha, rule.alphaMap.alphaColStep};
            alphaAdvance = detail::RowAdvance(a.rowCode, rule.alphaMap.alphaRow);
        }
        SInt32 error = a.rowErrorStart;
        for (;;) {
            const detail::AlphaCursor cursor(alpha);
            switch (columns) {
            case detail::Columns::kUnit:
                if constexpr (Rule::kPlainCopy) {
                    if (step == 1) {
                        std::memmove(dst, src, std::size_t(width) * sizeof(Pixel));
                        break;
                    }
                }
                detail::SteppedRow(rule, src, step, dst, mask, width, cursor);
                break;
            case detail::Columns::kShrink: detail::ShrinkRow(rule, src, step, table, dst, mask, width, cursor); break;
            case detail::Columns::kRuns:
                detail::EnlargeRow<true>(rule, src, step, table, dst, mask, width, cursor);
                break;
            case detail::Columns::kClampedRuns:
                detail::EnlargeRow<false>(rule, src, step, table, dst, mask, width, cursor);
                break;
            }
            if (end - reinterpret_cast<std::uintptr_t>(dst) <= dstRowBytes) return;
            dst += dstRow;
            if constexpr (Rule::kMask) mask += maskRow;
            error += errorInc;
            std::ptrdiff_t move = 0;
            [[maybe_unused]] std::ptrdiff_t alphaMove = 0;
            while (error >= limit) {
                error -= limit;
                move += rowAdvance;
                if constexpr (detail::ReadsAlphaMap<Rule>) alphaMove += alphaAdvance;
            }
            if constexpr (!detail::IgnoresSource<Rule>) src += move;
            if constexpr (detail::ReadsAlphaMap<Rule>) alpha.at += alphaMove;
        }
    }
};

// ---------------------------------------------------------------------------
// The per-pixel rule of the plain families (copy and scale, every depth):
// mask test, mode test, value, write.

template <class Depth, unsigned kSlot, int kMode, bool kInverted>
class PlainRule {
public:
    using Pixel = typename Depth::Pixel;
    static constexpr bool kMask = (kSlot & kMaskBit) != 0;
    static constexpr bool kLookup = (kSlot & kLookupBit) != 0;
    static constexpr bool kColor = (kSlot & kColorBit) != 0;
    static constexpr bool kTrans = (kSlot & kTransBit) != 0;
    // In mode 3 the colour with mask, colour with trans and mask, and lookup
    // with trans and mask members also need a destination that is not the key.
    static constexpr bool kMode3TestsDest = kMask && (kColor || (kLookup && kTrans));
    // Every pixel drawn as it is: a row read forwards is a block move.
    static constexpr bool kPlainCopy = kMode == 0 && !kMask && !kLookup && !kColor && !kTrans;
    // No table to read: a branch-free select (operator() below).
    static constexpr bool kSelect = !kLookup && !kTrans && kMode != 3;
    static_assert(kMode >= 0 && kMode <= 3);
    static_assert(kMode != 3 || kLookup || kColor, "only lookup and colour members have mode 3");

    explicit PlainRule(const SpriteBlitArgs& a)
        : lookup_(static_cast<const Pixel*>(a.lookup)),
          trans_(reinterpret_cast<const Pixel*>(a.trans)),
          color_(Pixel(a.color))
    {
    }

    void operator()(Pixel s, Pixel& d, Pixel m) const
    {
        constexpr Pixel K = Depth::kKey;
        bool pass = true;
        if constexpr (kMask) pass = kInverted ? (m != K) : (m == K);
        if constexpr (kMode == 1) pass = pass & (s != K);
        if constexpr (kMode == 2) pass = pass & (s != K) & (d != K);

        if constexpr (kMode == 3) {
            if (!pass) return;
            const Pixel mapped = lookup_[Depth::LookupIndex(s)];
            if (mapped == K) return;
            if constexpr (kMode3TestsDest)
                if (d == K) return;
            Write(kColor ? color_ : mapped, d);
        } else if constexpr (kLookup || kTrans) {
            if (!pass) return;
            Pixel v = s;
            if constexpr (kColor)
                v = color_;
            else if constexpr (kLookup)
                v = lookup_[Depth::LookupIndex(s)];
            Write(v, d);
        } else {
            // No table: a select, so that the row loop vectorises.
            d = pass ? (kColor ? color_ : s) : d;
        }
    }

private:
    void Write(Pixel v, Pixel& d) const
    {
        if constexpr (kTrans)
            d = trans_[TransIndex(v, d)];
        else
            d = v;
    }

    const Pixel* lookup_;
    const Pixel* trans_;
    Pixel color_;
};

// Runs the member of `kSlot` of a plain family in mode `kMode`.
template <class Family, unsigned kSlot, int kMode>
void RunPlainMode(const SpriteBlitArgs& a, bool inverted)
{
    using Depth = typename Family::Depth;
    using Walk = typename Family::Walk;
    if constexpr ((kSlot & kMaskBit) != 0) {
        if (inverted) {
            Walk::Run(a, PlainRule<Depth, kSlot, kMode, true>(a));
            return;
        }
    }
    Walk::Run(a, PlainRule<Depth, kSlot, kMode, false>(a));
}

// A drawing member of a plain family. Modes 0 to 2 for every member, 3 for
// the lookup and colour members (a colour member needs a lookup table for
// it), 16 to 19 likewise for the mask members; any other mode draws nothing.
// A lookup member given no table draws nothing.
template <class Family, unsigned kSlot>
void PlainMember(const SpriteBlitArgs& a)
{
    constexpr bool kMask = (kSlot & kMaskBit) != 0;
    constexpr bool kLookup = (kSlot & kLookupBit) != 0;
    constexpr bool kColor = (kSlot & kColorBit) != 0;
    static_assert(!IsUnusedSlot(kSlot));
    if (kLookup && !a.lookup) return;
    SInt32 mode = a.mode;
    bool inverted = false;
    if (kMask && mode >= 16) {
        mode -= 16;
        inverted = true;
    }
    switch (mode) {
    case 0: RunPlainMode<Family, kSlot, 0>(a, inverted); break;
    case 1: RunPlainMode<Family, kSlot, 1>(a, inverted); break;
    case 2: RunPlainMode<Family, kSlot, 2>(a, inverted); break;
    case 3:
        if constexpr (kLookup || kColor) {
            if (a.lookup) RunPlainMode<Family, kSlot, 3>(a, inverted);
        }
        break;
    default: break;
    }
}

// The combinations the drivers never select (lookup and colour both set):
// an alert whose message is the member's own name; nothing is drawn.
template <class Family, unsigned kSlot>
inline constexpr WorkerName kPlainName = PlainWorkerName(Family::kWord, kSlot);

template <class Family, unsigned kSlot>
void UnusedMember(const SpriteBlitArgs&)
{
    AlertDialog(kPlainName<Family, kSlot>.PStr(), ""_p, "OK"_p);
}

template <class Family, unsigned kSlot>
constexpr SpriteWorker PlainSlot()
{
    if constexpr (kSlot >= 16)
        return nullptr;
    else if constexpr (IsUnusedSlot(kSlot))
        return &UnusedMember<Family, kSlot>;
    else
        return &PlainMember<Family, kSlot>;
}

// The 128 slots of a plain table: the family's 16 members, then nulls.
template <class Family, std::size_t... kSlots>
constexpr std::array<SpriteWorker, kSpriteWorkerSlots> MakePlainTable(std::index_sequence<kSlots...>)
{
    return {{PlainSlot<Family, unsigned(kSlots)>()...}};
}

template <class Family>
constexpr std::array<SpriteWorker, kSpriteWorkerSlots> PlainTable()
{
    return MakePlainTable<Family>(std::make_index_sequence<kSpriteWorkerSlots>{});
}

// ---------------------------------------------------------------------------
// The families

struct Copy8Family {
    using Depth = Depth8;
    using Walk = UnscaledWalk;
    static constexpr std::string_view kWord = "COPY8";
};
struct Copy16Family {
    using Depth = Depth16;
    using Walk = UnscaledWalk;
    static constexpr std::string_view kWord = "COPY16";
};
struct Copy32Family {
    using Depth = Depth32;
    using Walk = UnscaledWalk;
    static constexpr std::string_view kWord = "COPY32";
};
struct Scale8Family {
    using Depth = Depth8;
    using Walk = ScaledWalk;
    static constexpr std::string_view kWord = "SCALE8";
};
struct Scale16Family {
    using Depth = Depth16;
    using Walk = ScaledWalk;
    static constexpr std::string_view kWord = "SCALE16";
};
struct Scale32Family {
    using Depth = Depth32;
    using Walk = ScaledWalk;
    static constexpr std::string_view kWord = "SCALE32";
};

// The lookup-effect workers (COPY8___mask ... SCALE32_X_mask) are the lookup
// members of the scaled family of their depth; the Copy and Scale tables
// share them.
template <class ScaledFamily>
constexpr std::array<SpriteWorker, kSpriteWorkerSlots> EffectTable()
{
    std::array<SpriteWorker, kSpriteWorkerSlots> table{};
    table[0] = &PlainMember<ScaledFamily, kLookupBit>;
    table[1] = &PlainMember<ScaledFamily, kLookupBit | kMaskBit>;
    return table;
}

constexpr WorkerName EffectWorkerName(std::string_view family, unsigned slot)
{
    return MakeWorkerName(family, {"mask"}, slot, false);
}

// The generic test workers, one per table, serving every filled slot.
void TestWorker16(const SpriteBlitArgs& a);
void TestEffectWorker16(const SpriteBlitArgs& a);

inline constexpr WorkerName kTestWorker16Name = MakeWorkerName("TEST16", {"lookup", "color", "trans", "mask"}, 0, false);
inline constexpr WorkerName kTestEffectWorker16Name = MakeWorkerName("TEST16", {"lookup", "color", "mask"}, 0, false);

}  // namespace blit

// The first 16 slots of a constexpr table, for initialising a worker table
// (its remaining slots are null in both).
#define GH3_WORKER_SLOTS_0_TO_15(t)                                                                                 \
    t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13], t[14], t[15]
