// One full game tick (the animation tick, the logic tick and the drawn frame
// of the frame driver) in a 60 x 40 cell room built in code, with every
// sprite of every pool switched on and the hero running, so that the camera
// moves every step. The counters give the microseconds per tick and that time
// as a share of the 33.3 ms frame period of "Enhanced FPS" (percent).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Appl.h"
#include "engine/rooms/Levels.h"
#include "engine/gfx/Sprites.h"
#include "game/render/GameView.h"
#include "game/shell/Camera.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"

namespace {

constexpr double kFramePeriodMicroseconds = 33333.0;

void BuildRoom()
{
    mainLEVEL.Init(60, 40, 9, 0);
    mainLEVEL.destRect = viewRECT;
    APPL.level = &mainLEVEL;
    SetCameraView();
    // Every sprite on, spread over the room.
    SInt16 i = 0;
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next, ++i) {
        const SInt16 h = SInt16(32 + (i * 37) % 1800), v = SInt16(32 + (i * 53) % 1200);
        s->rect = Rect{v, h, SInt16(v + 32), SInt16(h + 32)};
        s->on = 1;
    }
    HERO.alive = 1;
    HERO.action = 155;  // running
    HERO.velH = 6;
    HERO.rect = Rect{600, 200, 664, 232};
    CheckHeroScroll(1);
    UpdateScrollView(1);
    PREFS.enhancedFPS = 1;
    gamePAUSE = gameOVER = 0;
}

void BM_GameTick(benchmark::State& state)
{
    BuildRoom();
    double seconds = 0.0;
    SInt64 ticks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        AnimationLoop();
        GameLoop();
        GraphicsLoop();
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++ticks;
        // Keep the hero inside the room: run back and forth.
        OffsetSprite(HERO, SInt16(HERO.velH), 0);
        if (HERO.rect.right > 1880 || HERO.rect.left < 40) HERO.velH = -HERO.velH;
    }
    const double us = ticks ? seconds * 1e6 / double(ticks) : 0.0;
    state.counters["us_per_tick"] = us;
    state.counters["frame_share_pct"] = 100.0 * us / kFramePeriodMicroseconds;
    mainLEVEL.Dispose();
    APPL.level = nullptr;
}
BENCHMARK(BM_GameTick);

}  // namespace
