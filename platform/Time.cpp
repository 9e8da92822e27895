#include "platform/Time.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace mac {
namespace {

class SystemClock : public Clock {
public:
    UInt64 Nanoseconds() override
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return UInt64(ts.tv_sec) * 1000000000ull + UInt64(ts.tv_nsec);
    }
    void SleepUntil(UInt64 t) override
    {
        timespec ts;
        ts.tv_sec = time_t(t / 1000000000ull);
        ts.tv_nsec = long(t % 1000000000ull);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
};

SystemClock systemClock;

// A mark of the calling thread: the address of a thread's own variable.
thread_local char tThreadMark;
std::atomic<Clock*> currentClock{&systemClock};

}  // namespace

SteppedClock::SteppedClock() : owner_(&tThreadMark) {}

UInt64 SteppedClock::Nanoseconds()
{
    return systemClock.Nanoseconds() + std::atomic_ref<UInt64>(ahead_).load();
}

void SteppedClock::SleepUntil(UInt64 t)
{
    std::atomic_ref<UInt64> ahead(ahead_);
    if (owner_ == &tThreadMark) {
        UInt64 now = Nanoseconds();
        if (t > now) ahead.fetch_add(t - now);
        return;
    }
    // The owner may step the clock during the sleep: the wake-up is then
    // late, never early.
    for (UInt64 a = ahead.load(); Nanoseconds() < t; a = ahead.load())
        if (t > a) systemClock.SleepUntil(t - a);
}

void SetClock(Clock* clock) { currentClock.store(clock ? clock : &systemClock); }
Clock& CurrentClock() { return *currentClock.load(); }

UInt32 TickCount() { return UInt32(NanosecondsToTicks(CurrentClock().Nanoseconds())); }

void Microseconds(UnsignedWide* out)
{
    UInt64 us = CurrentClock().Nanoseconds() / 1000;
    out->hi = UInt32(us >> 32);
    out->lo = UInt32(us);
}

AbsoluteTime UpTime() { return CurrentClock().Nanoseconds(); }

void SleepUntilNanoseconds(UInt64 nanoseconds)
{
    Clock& clock = CurrentClock();
    if (clock.Nanoseconds() < nanoseconds) clock.SleepUntil(nanoseconds);
}

void Delay(UInt32 numTicks, UInt32* finalTicks)
{
    UInt64 now = CurrentClock().Nanoseconds();
    if (numTicks) SleepUntilNanoseconds(TicksToNanoseconds(NanosecondsToTicks(now) + numTicks));
    if (finalTicks) *finalTicks = TickCount();
}

}  // namespace mac
