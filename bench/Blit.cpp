// The 16-bit plain and keyed sprite copies against memcpy of the same rows
// and against SDL's own blit of the same pixels, for a 32 x 32 and a 64 x 64
// sprite drawn into a 640 x 480 frame and for a whole frame. The copies are
// timed twice: the worker alone (CopySprite16Jump, with its arguments made
// once) and through the entry point the game calls (CopySprite: the driver
// clips, orients, picks the worker and calls it). Items are pixels: compare
// the items_per_second columns of one size (goals: the plain copy at 0.7 x
// memcpy or better, the keyed copy at 0.5 x memcpy and 2 x SDL's keyed blit
// or better, through the entry point too); BM_Ratios measures the ratios
// directly.
//
// SDL is used as a program drawing sprites with it would use it: the frame
// is a 5-5-5 surface (the engine's pixels, so that both draw the same thing),
// the sprite is converted once to the frame's own format (SDL_ConvertSurface:
// SDL's memory, and a blit that needs no pixel conversion), and a keyed
// sprite gets its colour key with run-length encoding on (SDL_SetColorKey,
// SDL_SetSurfaceRLE): SDL's fast path for keyed surfaces drawn again and
// again, which the goal is measured against. The keyed blit without RLE is
// timed too, for reference.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/BurstTimer.h"
#include "engine/blit/SpriteBlit.h"
#include "engine/gfx/SpriteDrivers.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr UInt16 kKey = 0x7FFF;

// A sprite of `size` x `size` pixels (0: a whole frame) with about a quarter
// of its pixels in the key colour, in runs as a drawn sprite has them, and
// the frame it is drawn into at (100, 100) (a whole frame at (0, 0)).
struct Scene {
    int width, height, x, y;
    std::vector<UInt16> sprite;
    std::vector<UInt16> frame;

    explicit Scene(int size)
        : width(size ? size : kFrameWidth),
          height(size ? size : kFrameHeight),
          x(size ? 100 : 0),
          y(size ? 100 : 0),
          sprite(std::size_t(width) * height),
          frame(std::size_t(kFrameWidth) * kFrameHeight, 0x1234)
    {
        UInt32 seed = 12345;
        UInt16 pixel = 0;
        for (std::size_t i = 0; i < sprite.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 6 == 0) pixel = (seed >> 20) % 4 == 0 ? kKey : UInt16((seed >> 8) & 0x7FFF);
            sprite[i] = pixel == kKey ? kKey : UInt16((pixel + i) & 0x7FFF);
        }
    }

    // The sprite's rows copied to where the blit draws them.
    void MemcpyRows()
    {
        UInt16* dst = frame.data() + y * kFrameWidth + x;
        const UInt16* src = sprite.data();
        for (int row = 0; row < height; ++row) {
            std::memcpy(dst, src, std::size_t(width) * sizeof(UInt16));
            dst += kFrameWidth;
            src += width;
        }
    }

    SpriteBlitArgs Args(SInt32 mode)
    {
        SpriteBlitArgs a{};
        a.mode = mode;
        a.src = sprite.data();
        a.dst = frame.data() + y * kFrameWidth + x;
        a.colStep = 1;
        a.srcRow = width;
        a.dstRow = kFrameWidth;
        a.srcRowSkip = 0;
        a.dstEnd = static_cast<UInt16*>(a.dst) + height * kFrameWidth;
        a.width = width;
        a.color = -1;
        return a;
    }
};

// The scene's sprite and frame as pixmaps, and the rects of the blit, for
// the entry point.
struct PixMapScene {
    Scene& scene;
    mac::PixMap spritePix{}, framePix{};
    mac::PixMap* sprite = &spritePix;
    mac::PixMap* frame = &framePix;
    Rect srcRect{}, dstRect{};

    explicit PixMapScene(Scene& s) : scene(s)
    {
        spritePix.baseAddr = reinterpret_cast<Ptr>(s.sprite.data());
        spritePix.rowBytes = SInt16(s.width * int(sizeof(UInt16)) | mac::kPixMapFlag);
        spritePix.bounds = Rect{0, 0, SInt16(s.height), SInt16(s.width)};
        spritePix.pixelSize = 16;
        framePix.baseAddr = reinterpret_cast<Ptr>(s.frame.data());
        framePix.rowBytes = SInt16(kFrameWidth * int(sizeof(UInt16)) | mac::kPixMapFlag);
        framePix.bounds = Rect{0, 0, SInt16(kFrameHeight), SInt16(kFrameWidth)};
        framePix.pixelSize = 16;
        srcRect = spritePix.bounds;
        dstRect = Rect{SInt16(s.y), SInt16(s.x), SInt16(s.y + s.height), SInt16(s.x + s.width)};
    }

    void Draw(SInt32 mode)
    {
        CopySprite(&sprite, &frame, nullptr, &srcRect, &dstRect, nullptr, mode, -1, nullptr, nullptr, 0, 0, 0,
                   nullptr);
    }
};

void CountPixels(benchmark::State& state, const Scene& scene)
{
    state.SetItemsProcessed(state.iterations() * scene.width * scene.height);
}

void BM_Copy16Plain(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    const SpriteBlitArgs a = scene.Args(0);
    for (auto _ : state) {
        CopySprite16Jump[0](a);
        benchmark::ClobberMemory();
    }
    CountPixels(state, scene);
}

void BM_Copy16Keyed(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    const SpriteBlitArgs a = scene.Args(1);
    for (auto _ : state) {
        CopySprite16Jump[0](a);
        benchmark::ClobberMemory();
    }
    CountPixels(state, scene);
}

// Through the entry point: mode 0 (plain) or 1 (keyed).
void BM_CopySprite16(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    PixMapScene pixmaps(scene);
    const SInt32 mode = SInt32(state.range(1));
    for (auto _ : state) {
        pixmaps.Draw(mode);
        benchmark::ClobberMemory();
    }
    CountPixels(state, scene);
}

void BM_Memcpy(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    for (auto _ : state) {
        scene.MemcpyRows();
        benchmark::ClobberMemory();
    }
    CountPixels(state, scene);
}

// The frame as an SDL surface over the scene's own frame memory, and the
// sprite converted to its format (see the top of the file): plain, and keyed
// with and without RLE.
struct SDLScene {
    Scene scene;
    SDL_Surface* frame = nullptr;
    SDL_Surface* plain = nullptr;
    SDL_Surface* keyed = nullptr;
    SDL_Surface* keyedRLE = nullptr;
    SDL_Rect target{};

    explicit SDLScene(int size) : scene(size)
    {
        frame = SDL_CreateRGBSurfaceWithFormatFrom(scene.frame.data(), kFrameWidth, kFrameHeight, 16,
                                                   kFrameWidth * int(sizeof(UInt16)), SDL_PIXELFORMAT_RGB555);
        SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormatFrom(scene.sprite.data(), scene.width, scene.height, 16,
                                                                 scene.width * int(sizeof(UInt16)),
                                                                 SDL_PIXELFORMAT_RGB555);
        if (frame && sprite) {
            plain = SDL_ConvertSurface(sprite, frame->format, 0);
            keyed = SDL_ConvertSurface(sprite, frame->format, 0);
            keyedRLE = SDL_ConvertSurface(sprite, frame->format, 0);
        }
        SDL_FreeSurface(sprite);
        for (SDL_Surface* s : {plain, keyed, keyedRLE})
            if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        if (keyed) SDL_SetColorKey(keyed, SDL_TRUE, kKey);
        if (keyedRLE) {
            SDL_SetColorKey(keyedRLE, SDL_TRUE, kKey);
            SDL_SetSurfaceRLE(keyedRLE, 1);
        }
        target = SDL_Rect{scene.x, scene.y, scene.width, scene.height};
    }
    ~SDLScene()
    {
        for (SDL_Surface* s : {plain, keyed, keyedRLE, frame}) SDL_FreeSurface(s);
    }
    SDLScene(const SDLScene&) = delete;
    SDLScene& operator=(const SDLScene&) = delete;

    bool Ready() const { return frame && plain && keyed && keyedRLE; }
    void Blit(SDL_Surface* sprite)
    {
        SDL_Rect at = target;
        SDL_BlitSurface(sprite, nullptr, frame, &at);
    }
};

void BM_SDLBlitPlain(benchmark::State& state)
{
    SDLScene s(int(state.range(0)));
    if (!s.Ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        s.Blit(s.plain);
        benchmark::ClobberMemory();
    }
    CountPixels(state, s.scene);
}

// Keyed, without RLE (0) or with it (1).
void BM_SDLBlitKeyed(benchmark::State& state)
{
    SDLScene s(int(state.range(0)));
    if (!s.Ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Surface* sprite = state.range(1) ? s.keyedRLE : s.keyed;
    for (auto _ : state) {
        s.Blit(sprite);
        benchmark::ClobberMemory();
    }
    CountPixels(state, s.scene);
}

// The ratios of the goals measured side by side: each iteration times a
// burst of every contender in turn, by the thread's CPU clock, so that a
// busy machine neither slows one more than another nor counts the time the
// benchmark waits for its core. Counters, speed over speed: plain_vs_memcpy
// and keyed_vs_memcpy (the workers), entry_keyed_vs_memcpy (the keyed copy
// through CopySprite), keyed_vs_sdl_keyed (the worker against SDL's keyed
// blit with RLE), entry_keyed_vs_sdl_keyed (the same through CopySprite) and
// keyed_vs_sdl_keyed_no_rle.
void BM_Ratios(benchmark::State& state)
{
    SDLScene s(int(state.range(0)));
    if (!s.Ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Scene& scene = s.scene;
    PixMapScene pixmaps(scene);
    const SpriteBlitArgs copyArgs = scene.Args(0), keyedArgs = scene.Args(1);
    // Bursts long enough that reading the clock is a small share of them.
    const int burst = std::max(4, (1 << 18) / (scene.width * scene.height));
    auto time = [burst](auto&& blit) { return TimeBurst(burst, blit); };
    double copyTime = 0, memcpyTime = 0, keyedTime = 0, entryKeyedTime = 0, sdlRLETime = 0, sdlKeyedTime = 0;
    for (auto _ : state) {
        copyTime += time([&] { CopySprite16Jump[0](copyArgs); });
        memcpyTime += time([&] { scene.MemcpyRows(); });
        keyedTime += time([&] { CopySprite16Jump[0](keyedArgs); });
        entryKeyedTime += time([&] { pixmaps.Draw(1); });
        sdlRLETime += time([&] { s.Blit(s.keyedRLE); });
        sdlKeyedTime += time([&] { s.Blit(s.keyed); });
    }
    state.counters["plain_vs_memcpy"] = memcpyTime / copyTime;
    state.counters["keyed_vs_memcpy"] = memcpyTime / keyedTime;
    state.counters["entry_keyed_vs_memcpy"] = memcpyTime / entryKeyedTime;
    state.counters["keyed_vs_sdl_keyed"] = sdlRLETime / keyedTime;
    state.counters["entry_keyed_vs_sdl_keyed"] = sdlRLETime / entryKeyedTime;
    state.counters["keyed_vs_sdl_keyed_no_rle"] = sdlKeyedTime / keyedTime;
}

// Sizes: 32 x 32, 64 x 64, and 0 for a whole 640 x 480 frame.
void Sizes(benchmark::internal::Benchmark* b) { b->ArgName("size")->Arg(32)->Arg(64)->Arg(0); }

// The same sizes, each with a second argument of 0 and 1 named `name`.
void SizesBy(benchmark::internal::Benchmark* b, const char* name)
{
    b->ArgNames({"size", name});
    for (int size : {32, 64, 0})
        for (int second : {0, 1}) b->Args({size, second});
}

BENCHMARK(BM_Copy16Plain)->Apply(Sizes);
BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_SDLBlitPlain)->Apply(Sizes);
BENCHMARK(BM_Copy16Keyed)->Apply(Sizes);
BENCHMARK(BM_CopySprite16)->Apply([](benchmark::internal::Benchmark* b) { SizesBy(b, "mode"); });
BENCHMARK(BM_SDLBlitKeyed)->Apply([](benchmark::internal::Benchmark* b) { SizesBy(b, "rle"); });
BENCHMARK(BM_Ratios)->Apply(Sizes);

}  // namespace
