// Replay speed: a session of 2,000 ticks recorded through the game screen
// (scripted keys and mouse, one logic step a frame, in the game screen
// tests' 60 x 40 cell room), saved as a demo in a file, then loaded from
// that file and played back through the game screen's frame driver with no
// frame shown and no step hook, the state hashed after every tick as the
// replay tests hash it (replay::TickHash). A playback whose hashes leave the
// recording's is reported as an error, not timed: it would not be a replay.
//
// The playback is timed by the thread's CPU clock (the machine may be
// shared). Counters: "x_realtime", the session's game time at 30 ticks a
// second over the time its playback took (the goal is 1000 or more), and
// "us_per_tick".
#include <benchmark/benchmark.h>

#include <time.h>

#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Files.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "tests/game/GameScreenFixture.h"
#include "tests/game/ReplayHarness.h"
#include "tests/platform/FileTestSupport.h"

namespace {

constexpr int kTicks = 2000;
constexpr double kTicksPerSecond = 30.0;
constexpr UInt32 kRecordSeed = 0x2468ACE1u;
const unsigned char* const kFileName = "Bench session"_p;
const unsigned char* const kDemoName = "Session"_p;
constexpr UInt32 kCreator = mac::FourCC("GH3a");
constexpr UInt32 kFileType = mac::FourCC("GH3d");

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The game screen tests' set-up (manual clock, built-in levels file of
// code-built rooms, the room in mainLEVEL), without their step trace.
class ReplayBench : public GameScreenTest {
public:
    bool Up()
    {
        SetUp();
        gameStepTRACE = nullptr;
        savedBufferSize = APPL.demoBufferSize;
        APPL.demoBufferSize = 32 * 1024;
        frameSHOWN = 0;
        return !::testing::Test::HasFailure();
    }
    void Down()
    {
        frameSHOWN = 1;
        mainDEMO.Stop();
        mainDEMO.Reset();
        EnableAllEvents();
        mac::ResetEventsForTesting();
        APPL.demoBufferSize = savedBufferSize;
        TearDown();
    }

    // One frame a tick, `script` (when given) pressing keys and moving the
    // mouse before each: the hash after each.
    std::vector<UInt64> Play(replay::InputScript* script)
    {
        std::vector<UInt64> hashes;
        hashes.reserve(kTicks);
        for (int i = 0; i < kTicks; ++i) {
            if (script) script->Tick();
            clock.AdvanceMilliseconds(TickMilliseconds());
            gameSCREEN.Main();
            hashes.push_back(replay::TickHash());
        }
        return hashes;
    }

    void TestBody() override {}

private:
    SInt32 savedBufferSize = 0;
};

void BM_Replay(benchmark::State& state)
{
    ReplayBench bench;
    if (!bench.Up()) {
        state.SkipWithError("the game screen could not be set up");
        return;
    }
    replay::FreshFrames frames;
    filetest::TempFolder folder;
    FileClass file;
    const replay::FileCloser closer{file};
    if (CreateFile(&file, kFileName, kCreator, kFileType, 0, filetest::DirIDOf(folder.path()), 0) != mac::noErr ||
        OpenFile(&file, 0, 1, 0) != mac::noErr) {
        state.SkipWithError("the demo file could not be made");
        bench.Down();
        return;
    }

    mainSEED = kRecordSeed;
    mainDEMO.Record();
    replay::StartDemoRoomGame();
    replay::InputScript script(0x5EED1234u, 6, true);
    const std::vector<UInt64> recorded = bench.Play(&script);
    script.ReleaseKeys();
    SwitchFile(&file);
    const bool saved = mainDEMO.Save(kDemoName) == mac::noErr;
    mainDEMO.Reset();
    if (!saved) {
        state.SkipWithError("the demo could not be saved");
        bench.Down();
        return;
    }

    double seconds = 0.0;
    SInt64 runs = 0;
    bool replayed = true;
    for (auto _ : state) {
        state.PauseTiming();
        SwitchFile(&file);
        mainDEMO.Load(kDemoName);
        mainSEED = 0;
        mainDEMO.Play();
        replay::StartDemoRoomGame();
        state.ResumeTiming();
        const double start = ThreadSeconds();
        const std::vector<UInt64> hashes = bench.Play(nullptr);
        seconds += ThreadSeconds() - start;
        ++runs;
        state.PauseTiming();
        replayed = replayed && replay::FirstDifference(recorded, hashes) == -1;
        mainDEMO.Stop();
        mainDEMO.Reset();
        state.ResumeTiming();
    }
    bench.Down();
    if (!replayed) {
        state.SkipWithError("the playback left the recording");
        return;
    }
    const double perTick = seconds / double(runs) / kTicks;
    state.counters["us_per_tick"] = perTick * 1e6;
    state.counters["x_realtime"] = (1.0 / kTicksPerSecond) / perTick;
}
BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond);

}  // namespace
