// The 16-bit RGB-effect sprite workers, one member per effect (uniform
// brightness, channel mapping, alpha map, translucency, and the plain keyed
// copy beside them), unscaled and scaled 1:1, for a 64 x 64 sprite drawn into
// a 640 x 480 frame and for a whole frame, all in mode 1 (key-white source
// pixels skipped). Each iteration times, by the thread's CPU clock, a burst
// of the unscaled blit, a burst of the scaled one and a burst of memcpy of
// the same rows in turn, so that a busy machine slows all alike. Counters:
// Mpixel/s of the unscaled blit, vs_memcpy (its speed over memcpy's: 1 = as
// fast as copying the bytes), scaled_vs_memcpy likewise for the scaled blit,
// and scaled_vs_unscaled, the scaled blit's speed over the unscaled one's (1
// = scaling 1:1 costs nothing).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/gfx/GraphicUtils.h"
#include "bench/BurstTimer.h"
#include "engine/blit/SpriteBlit.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr UInt16 kKey = 0x7FFF;

enum Effect { kPlain, kBrightness, kMapping, kAlpha, kTranslucency };
constexpr int kSlots[] = {0, 64, 32, 16, 2};
const char* const kEffectNames[] = {"plain", "brightness", "mapping", "alpha", "translucency"};

// A sprite of `size` x `size` pixels (0: a whole frame) with about a quarter
// of its pixels in the key colour, in runs as a drawn sprite has them, its
// alpha map, and the frame it is drawn into at (100, 100) (a whole frame at
// (0, 0)).
struct Scene {
    int width, height, x, y;
    std::vector<UInt16> sprite;
    std::vector<UInt8> alpha;
    std::vector<UInt16> frame;

    explicit Scene(int size)
        : width(size ? size : kFrameWidth),
          height(size ? size : kFrameHeight),
          x(size ? 100 : 0),
          y(size ? 100 : 0),
          sprite(std::size_t(width) * height),
          alpha(sprite.size()),
          frame(std::size_t(kFrameWidth) * kFrameHeight, 0x1234)
    {
        UInt32 seed = 12345;
        UInt16 pixel = 0;
        for (std::size_t i = 0; i < sprite.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 6 == 0) pixel = (seed >> 20) % 4 == 0 ? kKey : UInt16((seed >> 8) & 0x7FFF);
            sprite[i] = pixel == kKey ? kKey : UInt16((pixel + i) & 0x7FFF);
            alpha[i] = UInt8((seed >> 24) % 33);
        }
    }

    // The blit of the whole sprite, unscaled or scaled 1:1 (the scale table
    // filled as the driver fills it).
    void Args(Effect effect, bool scaled, SpriteBlitArgs& a, SpriteBlitArgsRGB& x)
    {
        a = SpriteBlitArgs{};
        x = SpriteBlitArgsRGB{};
        a.mode = 1;
        a.src = sprite.data();
        a.dst = frame.data() + y * kFrameWidth + this->x;
        a.colStep = 1;
        a.srcRow = width;
        a.dstRow = kFrameWidth;
        a.dstEnd = static_cast<UInt16*>(a.dst) + height * kFrameWidth;
        a.width = width;
        a.color = -1;
        if (scaled) {
            const Rect r{0, 0, SInt16(height), SInt16(width)};
            UInt8 shrink = 0;
            BuildScaleTable(&r, &r, nullptr, 0, 1, scaleTABLE, &a.rowErrorStart, &shrink);
            a.shrink = shrink;
            a.rowErrorInc = a.rowErrorLimit = height;
        }
        x.redFactor = x.greenFactor = x.blueFactor = x.uniformFactor = x.opacity = 32;
        switch (effect) {
        case kBrightness: x.uniformFactor = 16; break;
        case kMapping:
            x.redFactor = 24;
            x.greenFactor = 16;
            x.greenAdd = 512;
            break;
        case kAlpha:
            x.alpha = alpha.data();
            x.alphaColStep = 1;
            x.alphaRow = width;
            break;
        case kTranslucency: x.opacity = 16; break;
        default: break;
        }
    }
};

void BM_RGBEffect(benchmark::State& state)
{
    const Effect effect = Effect(state.range(0));
    Scene scene(int(state.range(1)));
    if (!scaleTABLE) InitScaleTable();
    EnsureScaleTable(kFrameWidth);
    SpriteBlitArgs unscaledArgs, scaledArgs;
    SpriteBlitArgsRGB unscaledRGB, scaledRGB;
    scene.Args(effect, false, unscaledArgs, unscaledRGB);
    scene.Args(effect, true, scaledArgs, scaledRGB);
    const SpriteWorkerRGB unscaled = CopySpriteRGB16Jump[kSlots[effect]];
    const SpriteWorkerRGB scaled = ScaleSpriteRGB16Jump[kSlots[effect]];
    state.SetLabel(kEffectNames[effect]);

    const int burst = scene.width * scene.height > 100000 ? 2 : 32;
    auto time = [burst](auto&& blit) { return TimeBurst(burst, blit); };
    double unscaledTime = 0, scaledTime = 0, memcpyTime = 0;
    for (auto _ : state) {
        const double t = time([&] { unscaled(unscaledArgs, unscaledRGB); });
        unscaledTime += t;
        state.SetIterationTime(t);
        scaledTime += time([&] { scaled(scaledArgs, scaledRGB); });
        memcpyTime += time([&] {
            UInt16* dst = scene.frame.data() + scene.y * kFrameWidth + scene.x;
            const UInt16* src = scene.sprite.data();
            for (int row = 0; row < scene.height; ++row) {
                std::memcpy(dst, src, std::size_t(scene.width) * sizeof(UInt16));
                dst += kFrameWidth;
                src += scene.width;
            }
        });
    }
    const double pixels = double(state.iterations()) * burst * scene.width * scene.height;
    state.counters["Mpixel/s"] = pixels / unscaledTime / 1e6;
    state.counters["vs_memcpy"] = memcpyTime / unscaledTime;
    state.counters["scaled_vs_memcpy"] = memcpyTime / scaledTime;
    state.counters["scaled_vs_unscaled"] = unscaledTime / scaledTime;
}

// Effects, then the size: 64 x 64, or 0 for a whole 640 x 480 frame.
void Cases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"effect", "size"});
    for (int effect = kPlain; effect <= kTranslucency; ++effect)
        for (int size : {64, 0}) b->Args({effect, size});
    b->UseManualTime();
}

BENCHMARK(BM_RGBEffect)->Apply(Cases);

}  // namespace
