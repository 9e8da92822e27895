// Presenting the 640 x 480 16-bit build picture through OpenGL: the same
// picture again (an idle screen, which the presenter leaves as it is shown)
// against a picture with one pixel changed on every frame (drawn, uploaded
// and swapped in full). Window 640 x 480 (pixel for pixel) and 1280 x 1024
// (scaled, with bars, as full screen on such a desktop). Without a display
// SDL's offscreen driver runs on Mesa's software renderer. The counters give
// the process's CPU time per frame, all threads (the renderer's own
// included), in microseconds and as a share of the 16.7 ms frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "engine/app/OpenGL.h"
#include "engine/app/Prefs.h"
#include "platform/QuickDraw.h"
#include "platform/Windows.h"

namespace {

constexpr double kFramePeriodMicroseconds = 1e6 / 60.0;

struct Presenter {
    mac::WindowRef window = nullptr;
    mac::GWorldPtr picture = nullptr;
    UInt16* pixels = nullptr;

    Presenter(SInt16 winW, SInt16 winH)
    {
        if (!mac::DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Rect bounds{0, 0, winH, winW};
        if (mac::CreateNewWindow(mac::kPlainWindowClass, 0, &bounds, &window) != mac::noErr) return;
        if (!HV_BuildGLForWindow(window)) return;
        Rect frame{0, 0, 480, 640};
        if (mac::NewGWorld(&picture, 16, &frame, nullptr, nullptr, 0) != mac::noErr) return;
        mac::PixMapHandle pm = mac::GetGWorldPixMap(picture);
        pixels = reinterpret_cast<UInt16*>((*pm)->baseAddr);
        const SInt32 rowPixels = mac::GetPixRowBytes(pm) / 2;
        for (SInt32 y = 0; y < 480; ++y)
            for (SInt32 x = 0; x < 640; ++x) pixels[y * rowPixels + x] = UInt16(((x / 20) << 10) | ((y / 15) << 5) | 7);
    }
    ~Presenter()
    {
        if (picture) mac::DisposeGWorld(picture);
        if (window) {
            HV_DisposeGLForWindow(window);
            mac::DisposeWindow(window);
        }
    }
    bool Ready() const { return pixels != nullptr; }
};

void Present(benchmark::State& state, bool change)
{
    mainPREFS.SetGraphicsMode(0);
    Presenter p(SInt16(state.range(0)), SInt16(state.range(1)));
    if (!p.Ready()) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    FlushGWorldToWindowGL(p.picture, p.window);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        if (change) p.pixels[0] ^= 0x1F;
        benchmark::DoNotOptimize(FlushGWorldToWindowGL(p.picture, p.window));
    }
    const double cpu = double(std::clock() - start) * 1e6 / CLOCKS_PER_SEC / double(state.iterations());
    state.counters["cpu_us_per_frame"] = cpu;
    state.counters["cpu_frame_pct"] = 100.0 * cpu / kFramePeriodMicroseconds;
}

void BM_PresentUnchanged(benchmark::State& state)
{
    Present(state, false);
}
void BM_PresentChanged(benchmark::State& state)
{
    Present(state, true);
}

BENCHMARK(BM_PresentUnchanged)->Args({640, 480})->Args({1280, 1024})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PresentChanged)->Args({640, 480})->Args({1280, 1024})->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
