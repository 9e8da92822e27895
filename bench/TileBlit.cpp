// The 16-bit tile blitters drawing a whole 640 x 440 room view of 32 x 32
// tiles (20 columns, 14 rows, the last row cut to 24 pixels by the clipped
// members) from a sheet of 64 tiles: the opaque copy with 4- and 8-byte
// moves and the copy without key pixels, beside memcpy of the same bytes
// (the view's 440 rows of 1,280 bytes). Times are per view, in microseconds;
// items are pixels. BM_Ratios times bursts of each contender in turn, so
// that a busy machine slows them alike; its counters are memcpy's speed over
// the blitter's (1 = as fast as copying the bytes) and microseconds per view.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BurstTimer.h"
#include "engine/blit/TileBlit.h"

namespace {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 440;
constexpr int kTile = 32;
constexpr int kSheetTiles = 8;  // tiles per sheet row and column
constexpr int kSheetWidth = kTile * kSheetTiles;
constexpr UInt16 kKey = 0x7FFF;

struct Scene {
    std::vector<UInt16> sheet;
    std::vector<UInt16> view;
    std::vector<UInt16> frame;  // memcpy's source: a view's worth of pixels
    Rect clip{0, 0, kViewHeight, kViewWidth};

    Scene()
        : sheet(std::size_t(kSheetWidth) * kSheetWidth),
          view(std::size_t(kViewWidth) * kViewHeight, 0x1234),
          frame(view.size(), 0x4321)
    {
        // About a quarter of the pixels key white, in runs as drawn tiles have.
        UInt32 seed = 12345;
        UInt16 pixel = 0;
        for (std::size_t i = 0; i < sheet.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 6 == 0) pixel = (seed >> 20) % 4 == 0 ? kKey : UInt16((seed >> 8) & 0x7FFF);
            sheet[i] = pixel == kKey ? kKey : UInt16((pixel + i) & 0x7FFF);
        }
    }

    UInt8* SheetBase() { return reinterpret_cast<UInt8*>(sheet.data()); }
    UInt8* ViewBase() { return reinterpret_cast<UInt8*>(view.data()); }
    static constexpr SInt16 kSheetRowBytes = kSheetWidth * 2;
    static constexpr SInt16 kViewRowBytes = kViewWidth * 2;

    // Every cell of the view: whole cells unclipped, the cut bottom row
    // through the clipped member.
    template <class Whole, class Cut>
    void DrawView(Whole whole, Cut cut)
    {
        int index = 0;
        for (int top = 0; top < kViewHeight; top += kTile)
            for (int left = 0; left < kViewWidth; left += kTile, ++index) {
                const int tile = (index * 37) % (kSheetTiles * kSheetTiles);
                const int sx = (tile % kSheetTiles) * kTile, sy = (tile / kSheetTiles) * kTile;
                const Rect src{SInt16(sy), SInt16(sx), SInt16(sy + kTile), SInt16(sx + kTile)};
                const Rect dst{SInt16(top), SInt16(left), SInt16(top + kTile), SInt16(left + kTile)};
                if (top + kTile <= kViewHeight)
                    whole(&src, &dst, SheetBase(), ViewBase(), kSheetRowBytes, kViewRowBytes);
                else
                    cut(&src, &dst, SheetBase(), ViewBase(), kSheetRowBytes, kViewRowBytes, clip);
            }
    }

    void Memcpy()
    {
        for (int row = 0; row < kViewHeight; ++row)
            std::memcpy(&view[std::size_t(row) * kViewWidth], &frame[std::size_t(row) * kViewWidth],
                        kViewWidth * sizeof(UInt16));
    }

    void Opaque() { DrawView(BlitTile_16_Chars_NoClip2, BlitTile_16_Chars_Clip); }
    void OpaqueDoubles() { DrawView(BlitTile_16_Doubles_NoClip2, BlitTile_16_Doubles_Clip); }
    void Keyed() { DrawView(BlitTilePartial_16_Chars_NoClip2, BlitTilePartial_16_Chars_Clip); }
};

template <void (Scene::*Draw)()>
void BM_View(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        (scene.*Draw)();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
}

void BM_Ratios(benchmark::State& state)
{
    Scene scene;
    constexpr int kBurst = 16;
    double memcpyTime = 0, opaqueTime = 0, doublesTime = 0, keyedTime = 0;
    for (auto _ : state) {
        memcpyTime += TimeBurst(kBurst, [&] { scene.Memcpy(); });
        opaqueTime += TimeBurst(kBurst, [&] { scene.Opaque(); });
        doublesTime += TimeBurst(kBurst, [&] { scene.OpaqueDoubles(); });
        keyedTime += TimeBurst(kBurst, [&] { scene.Keyed(); });
    }
    const double views = double(state.iterations()) * kBurst / 1e6;  // seconds -> microseconds per view
    state.counters["memcpy_us"] = memcpyTime / views;
    state.counters["opaque_us"] = opaqueTime / views;
    state.counters["opaque_doubles_us"] = doublesTime / views;
    state.counters["keyed_us"] = keyedTime / views;
    state.counters["opaque_vs_memcpy"] = memcpyTime / opaqueTime;
    state.counters["keyed_vs_memcpy"] = memcpyTime / keyedTime;
}

BENCHMARK(BM_View<&Scene::Memcpy>)->Name("BM_ViewMemcpy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_View<&Scene::Opaque>)->Name("BM_ViewOpaqueChars")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_View<&Scene::OpaqueDoubles>)->Name("BM_ViewOpaqueDoubles")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_View<&Scene::Keyed>)->Name("BM_ViewKeyed")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ratios)->Unit(benchmark::kMicrosecond);

}  // namespace
