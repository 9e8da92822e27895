#include "engine/core/Clocks.h"

#include <algorithm>
#include <cmath>

#include "platform/Events.h"
#include "platform/Time.h"

TimePeriod theTicks = {0, 0};
mac::UInt32 mainTIME = 0;
TimePeriod theTime = {0, 0};

double firstUpTime = 0.0;
double firstMicroseconds = 0.0;
double timeRate = 1.0;
mac::UInt8 timeInited = 0;

double startMilliseconds = 0.0;

mac::UInt8 timerInstalled = 0;
mac::SInt32 TMOverhead = 0;

namespace {

// The longest sleep of a millisecond wait between two SystemIdle calls.
constexpr mac::UInt64 kIdleSliceNanoseconds = 10000000ull;
// What the Time Manager task of the stopwatch is primed with.
constexpr mac::SInt64 kTimerSpan = 2000000000;

// The start of the running stopwatch measurement, in microseconds.
mac::UInt64 timerStart = 0;

// The tick count on the clock's full 64-bit scale: its low 32 bits are what
// mac::TickCount() reads at the same moment, and it does not wrap after 828
// days, so a due tick converts to the right nanosecond.
mac::UInt64 FullTicks() { return mac::NanosecondsToTicks(mac::CurrentClock().Nanoseconds()); }

double MicrosecondsNow()
{
    mac::UnsignedWide w;
    mac::Microseconds(&w);
    return MicrosecondsToDouble(w);
}

mac::UInt64 MicrosecondsCount()
{
    mac::UnsignedWide w;
    mac::Microseconds(&w);
    return (mac::UInt64(w.hi) << 32) | w.lo;
}

// The first uptime reading (platform nanoseconds) at which LocalMilliseconds()
// reaches ms: 0 when it already has, the largest value when the calibration
// cannot say (a rate that is not positive), so a wait sleeps whole slices.
mac::UInt64 UpTimeForLocalMilliseconds(double ms)
{
    if (!(timeRate > 0.0)) return ~mac::UInt64(0);
    double u = firstUpTime + (ms * 1000.0 - firstMicroseconds) / timeRate;
    if (!(u > 0.0)) return 0;
    if (u >= 1.8e19) return ~mac::UInt64(0);
    return mac::UInt64(std::ceil(u));
}

}  // namespace

Boolean SystemIdle()
{
    mac::EventRecord e;
    return mac::EventAvail(0, &e);
}

// ---- Ticks ----

void StartTicks() { theTicks.start = mac::SInt32(mac::TickCount()); }

void WaitTicks(mac::SInt16 n)
{
    theTicks.end = mac::SInt32(mac::UInt32(theTicks.start) + mac::UInt32(mac::SInt32(n)));
    for (;;) {
        mac::UInt64 now = FullTicks();
        // Ticks still to go, wrap-safe.
        mac::SInt32 left = mac::SInt32(mac::UInt32(theTicks.end) - mac::UInt32(now));
        if (left <= 0) {
            theTicks.start = mac::SInt32(mac::UInt32(now));
            return;
        }
        mac::SleepUntilNanoseconds(mac::TicksToNanoseconds(now + mac::UInt64(left)));
    }
}

mac::UInt8 UpdateTicks(mac::SInt16 n)
{
    return (mac::TickCount() - mac::UInt32(theTicks.start)) < mac::UInt32(mac::SInt32(n)) ? 1 : 0;
}

mac::SInt16 DelayTicks()
{
    return mac::SInt16(mac::UInt16(mac::UInt16(mac::TickCount()) - mac::UInt16(theTicks.start)));
}

// ---- mainTIME ----

void StartTime() { theTime.start = mac::SInt32(mainTIME); }

void WaitTime(mac::SInt32 n)
{
    theTime.end = mac::SInt32(mac::UInt32(theTime.start) + mac::UInt32(n));
    // A polling loop would wait until mainTIME reaches the end. Only the main thread
    // touches mainTIME and nothing in the loop changes it, so one test says
    // everything the loop would: reached now, or never. So return at
    // once in both cases instead of hanging.
    theTime.start = mac::SInt32(mainTIME);
}

mac::SInt16 DelayTime() { return mac::SInt16(mac::UInt16(mac::UInt16(mainTIME) - mac::UInt16(theTime.start))); }

// ---- Local clock ----

void InitTime()
{
    if (timeInited) return;

    // First readings, discarded (they wake up the counters).
    (void)MicrosecondsAsDouble();
    (void)MicrosecondsNow();

    double m1 = 0.0;
    double u = 0.0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        m1 = MicrosecondsNow();
        u = MicrosecondsAsDouble();
        double m2 = MicrosecondsNow();
        if (m2 - m1 < 150.0) break;
        if (attempt < 4) mac::Delay(1, nullptr);  // try again a tick later
    }
    firstUpTime = u;
    firstMicroseconds = m1;
    timeRate = 1.0;
    timeInited = 1;

    mac::Delay(2, nullptr);
    UpdateTime();
}

void UpdateTime()
{
    InitTime();
    double du = MicrosecondsAsDouble() - firstUpTime;
    double dm = MicrosecondsNow() - firstMicroseconds;
    // Mended: with no uptime elapsed (a clock that stood still) the rate
    // would be a division by zero; the old rate is kept instead.
    if (du > 0.0) timeRate = dm / du;
}

void ResetTimeCalibration()
{
    firstUpTime = 0.0;
    firstMicroseconds = 0.0;
    timeRate = 1.0;
    timeInited = 0;
}

double LocalMicroseconds() { return firstMicroseconds + (MicrosecondsAsDouble() - firstUpTime) * timeRate; }

double LocalMilliseconds() { return 0.001 * LocalMicroseconds(); }

double MicrosecondsToDouble(mac::UnsignedWide const& w) { return double(w.lo) + double(w.hi) * 4294967296.0; }

double MicrosecondsAsDouble() { return double(mac::UpTime()); }

// ---- Millisecond waits ----

void StartMilliseconds() { startMilliseconds = LocalMilliseconds(); }

void WaitMilliseconds(mac::SInt32 ms)
{
    double due = startMilliseconds + double(ms);
    while (LocalMilliseconds() < due) {
        SystemIdle();
        mac::Clock& clock = mac::CurrentClock();
        mac::UInt64 now = clock.Nanoseconds();
        mac::UInt64 until = std::min(UpTimeForLocalMilliseconds(due), now + kIdleSliceNanoseconds);
        // Rounding can put the computed due time a hair early; the true one
        // is later still, so sleeping past now stays within the due time and
        // a clock that only moves when slept on keeps moving.
        if (until <= now) until = now + 1;
        mac::SleepUntilNanoseconds(until);
    }
}

// ---- Stopwatch ----

void StartTimer()
{
    EndTimer();
    timerStart = MicrosecondsCount();
    timerInstalled = 1;
}

mac::SInt32 EndTimer()
{
    if (!timerInstalled) return 0;
    timerInstalled = 0;
    mac::UInt64 elapsed = MicrosecondsCount() - timerStart;
    // The task's remaining count: negative microseconds, 0 once it ran out.
    mac::SInt64 remaining = elapsed >= mac::UInt64(kTimerSpan) ? 0 : -(kTimerSpan - mac::SInt64(elapsed));
    return mac::SInt32(remaining + kTimerSpan - TMOverhead);
}

// ---- Global clock ----

double SynchTime::GlobalMicroseconds()
{
    double t = localClock();
    return (t - lastSynch) * drift + offset + t;
}

double SynchTime::GlobalMilliseconds() { return 0.001 * GlobalMicroseconds(); }

void SynchTime::SynchMicroseconds(double delta, unsigned char smooth)
{
    double t = localClock();
    if (t - lastSynch > 1000000.0) {
        double r = delta / (t - lastSynch);
        if (smooth && lastSynch != 0.0 && std::fabs(r) < 0.001) {
            drift += r / 2;
            offset += delta / 2;
        } else {
            offset += delta;
        }
        lastSynch = t;
    } else if (std::fabs(delta) > 10000.0) {
        offset += delta;
        lastSynch = t;
    }
}

void SynchTime::SynchMilliseconds(double deltaMs, unsigned char smooth) { SynchMicroseconds(1000.0 * deltaMs, smooth); }
