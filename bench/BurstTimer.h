// Timing for benchmarks that compare contenders side by side. Every time
// here is the calling thread's CPU time, not the wall clock: on a machine
// that other work shares, time spent waiting for the core is not counted, so
// two contenders timed in turn are compared on what they cost themselves.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

// The calling thread's CPU time, in seconds.
inline double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Times a burst of calls of one contender: one untimed call first, so that
// every burst starts from warm caches, then `burst` timed calls, each fenced
// so the compiler cannot fold them together. Returns seconds.
template <typename Blit>
double TimeBurst(int burst, Blit&& blit)
{
    blit();
    benchmark::ClobberMemory();
    const double start = ThreadSeconds();
    for (int i = 0; i < burst; ++i) {
        blit();
        benchmark::ClobberMemory();
    }
    return ThreadSeconds() - start;
}

// Times one call of `timed`, fenced, in seconds.
template <typename Timed>
double TimeOnce(Timed&& timed)
{
    const double start = ThreadSeconds();
    timed();
    benchmark::ClobberMemory();
    return ThreadSeconds() - start;
}
