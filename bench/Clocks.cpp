// What a wait costs the processor. WaitMilliseconds(10) sleeps; the spinning
// loop of the original engine (LocalMilliseconds polled until due) is the
// reference. Both report real time (the iteration count is set by it) and
// CPU time; the counter cpu_share is CPU time over real time, measured here
// around the whole run, so the difference shows in one column.
#include <benchmark/benchmark.h>

#include <ctime>

#include "engine/core/Clocks.h"
#include "engine/app/Events.h"

namespace {

double Seconds(clockid_t id)
{
    timespec ts;
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template <class Wait>
void RunWaits(benchmark::State& state, Wait wait)
{
    InitTime();
    double real0 = Seconds(CLOCK_MONOTONIC);
    double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        StartMilliseconds();
        wait();
    }
    double real = Seconds(CLOCK_MONOTONIC) - real0;
    double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    state.counters["cpu_share"] = real > 0 ? cpu / real : 0.0;
}

void BM_WaitMilliseconds10(benchmark::State& state)
{
    RunWaits(state, [] { WaitMilliseconds(10); });
}
BENCHMARK(BM_WaitMilliseconds10)->UseRealTime()->Unit(benchmark::kMillisecond);

// A polling wait, for comparison: it never sleeps.
void BM_SpinWait10(benchmark::State& state)
{
    RunWaits(state, [] {
        while (LocalMilliseconds() < startMilliseconds + 10) SystemIdle();
    });
}
BENCHMARK(BM_SpinWait10)->UseRealTime()->Unit(benchmark::kMillisecond);

// One tick of frame pacing, as the fades use it.
void BM_WaitTicks1(benchmark::State& state)
{
    InitTime();
    double real0 = Seconds(CLOCK_MONOTONIC);
    double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    StartTicks();
    for (auto _ : state) WaitTicks(1);
    double real = Seconds(CLOCK_MONOTONIC) - real0;
    double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    state.counters["cpu_share"] = real > 0 ? cpu / real : 0.0;
}
BENCHMARK(BM_WaitTicks1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
