// Time: ticks (1/60 s), the Microseconds counter, the uptime counter and
// Delay, all read from one clock that tests can replace. The system clock is
// the monotonic clock; a ManualClock only moves when told to or when someone
// sleeps on it, so waits in tests take no real time.
#pragma once

#include "platform/MacTypes.h"

namespace mac {

class Clock {
public:
    virtual ~Clock() = default;
    virtual UInt64 Nanoseconds() = 0;             // monotonic
    virtual void SleepUntil(UInt64 nanoseconds) = 0;  // returns at or after the time
};

class ManualClock : public Clock {
public:
    explicit ManualClock(UInt64 start = 1000000000ull) : now_(start) {}
    UInt64 Nanoseconds() override { return now_; }
    void SleepUntil(UInt64 t) override
    {
        sleeps_++;
        if (t > now_) now_ = t;
    }
    void Advance(UInt64 ns) { now_ += ns; }
    void AdvanceMilliseconds(double ms) { now_ += UInt64(ms * 1e6); }
    long Sleeps() const { return sleeps_; }

private:
    UInt64 now_;
    long sleeps_ = 0;
};

// The clock of a run nobody watches (headless): the system clock, put ahead
// by what its owner (the thread that made it) has slept. A sleep on the owner
// thread takes no real time: it steps the clock to the due time at once, so
// waits and fades run all their steps without waiting. Other threads (timer
// and display threads) really sleep until the clock reads the due time.
class SteppedClock : public Clock {
public:
    UInt64 Nanoseconds() override;
    void SleepUntil(UInt64 nanoseconds) override;

    SteppedClock();

private:
    const void* owner_;            // a mark of the owner thread
    alignas(8) UInt64 ahead_ = 0;  // read and stepped atomically
};

// Installs a clock for every time call; null puts the system clock back.
void SetClock(Clock* clock);
Clock& CurrentClock();

// Ticks since the clock's origin: 60 a second.
UInt32 TickCount();
void Microseconds(UnsignedWide* out);
// The uptime counter, in nanoseconds.
AbsoluteTime UpTime();
// Sleeps for the given number of ticks; finalTicks (if non-null) receives the
// tick count at the end.
void Delay(UInt32 numTicks, UInt32* finalTicks);
// Sleeps until the clock reads at least the given value.
void SleepUntilNanoseconds(UInt64 nanoseconds);

constexpr UInt64 kNanosecondsPerTick = 1000000000ull / 60;

// The tick count (not cut to 32 bits) at a clock reading: ns x 60 / 10^9,
// rounded down, computed so that it cannot overflow.
inline UInt64 NanosecondsToTicks(UInt64 ns)
{
    return ns / 1000000000ull * 60 + ns % 1000000000ull * 60 / 1000000000ull;
}

// The first nanosecond at which the clock reads the given tick count: the
// inverse of NanosecondsToTicks, ticks x 10^9 / 60 rounded up, again without
// overflow (the plain product overflows after 9.7 years of ticks).
inline UInt64 TicksToNanoseconds(UInt64 ticks)
{
    return ticks / 60 * 1000000000ull + (ticks % 60 * 1000000000ull + 59) / 60;
}

}  // namespace mac
