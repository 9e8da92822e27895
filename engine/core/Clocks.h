// The engine's clocks, timers and waits: tick periods (1/60 s),
// the mainTIME counter, the calibrated local clock in microseconds and
// milliseconds, millisecond waits, a stopwatch and SynchTime, which maps the
// local clock onto a shared (global) one.
//
// Every reading goes through the platform clock (platform/Time.h), so tests
// drive all of this with a mac::ManualClock.
//
// The waits sleep until their due
// time instead of spinning. WaitTicks sleeps through the platform clock until
// the due tick; WaitMilliseconds sleeps in slices of at most 10 ms, each ending
// no later than the due time, and calls SystemIdle before each slice. End
// ticks and period starts are those of a polling wait.
#pragma once

#include "platform/MacTypes.h"

// Gives the system its time (the event pump runs); answers whether an event
// is waiting. Every wait calls it between its sleeps.
Boolean SystemIdle();

// A period: its start and its end (the due value of the last wait).
struct TimePeriod {
    mac::SInt32 start;
    mac::SInt32 end;
};

// ---- Ticks (1/60 s, mac::TickCount) ----

extern TimePeriod theTicks;

// The period starts now.
void StartTicks();
// Sleeps until n ticks after the period's start; the start then becomes the
// tick at which the wait ended, so repeated calls pace a loop at n ticks a
// pass. n <= 0, or a due tick already passed, returns at once.
void WaitTicks(mac::SInt16 n);
// 1 while fewer than n ticks have passed since the period's start (an
// unsigned comparison: a negative n counts as a huge one), else 0.
mac::UInt8 UpdateTicks(mac::SInt16 n);
// The ticks since the period's start: a signed 16-bit difference of the low
// 16 bits.
mac::SInt16 DelayTicks();

// ---- The mainTIME counter ----

// Nothing in the system advances mainTIME; whoever wants the functions below
// to pace something advances it between the calls.
extern mac::UInt32 mainTIME;
extern TimePeriod theTime;

void StartTime();
// As WaitTicks, on mainTIME. Nothing can advance mainTIME while the main
// thread waits, so a due value not yet reached never would be: the wait then
// returns at once (a polling loop would never end). Either way the period's
// start becomes mainTIME as the wait ends.
void WaitTime(mac::SInt32 n);
mac::SInt16 DelayTime();

// ---- The local clock ----

// The calibration: readings of the uptime counter (its own units) and of the
// Microseconds counter taken together at start-up, and microseconds per
// uptime unit. Rate 1.0 and no readings until InitTime has run.
extern double firstUpTime;
extern double firstMicroseconds;
extern double timeRate;
extern mac::UInt8 timeInited;

// Calibrates once (takes 2 ticks or more); later calls return at once.
void InitTime();
// InitTime, then measures the rate again over the span since calibration.
void UpdateTime();
// Puts the calibration back to its start state (uncalibrated, rate 1.0), so
// that the next InitTime calibrates again. For tests and restarts, e.g. after
// a test replaced the platform clock.
void ResetTimeCalibration();

double LocalMicroseconds();
double LocalMilliseconds();
// w.lo + w.hi x 2^32, both halves unsigned.
double MicrosecondsToDouble(mac::UnsignedWide const& w);
// The uptime counter now, as a double in its own units.
double MicrosecondsAsDouble();

// ---- Millisecond waits ----

extern double startMilliseconds;

void StartMilliseconds();
// Until LocalMilliseconds() reaches startMilliseconds + ms: calls SystemIdle,
// then sleeps for at most 10 ms (never past the due time), and again. The
// start is not moved: each wait is measured from the last StartMilliseconds.
void WaitMilliseconds(mac::SInt32 ms);

// ---- Stopwatch ----

// A measurement runs while timerInstalled is set. TMOverhead (microseconds,
// 0 unless someone sets it) is subtracted from each measurement.
extern mac::UInt8 timerInstalled;
extern mac::SInt32 TMOverhead;

// Ends a running measurement, then starts a new one.
void StartTimer();
// 0 when no measurement runs; otherwise ends it and returns the elapsed
// microseconds (at most 2,000,000,000, where the Time Manager task would have
// run out) minus TMOverhead.
mac::SInt32 EndTimer();

// ---- Global clock ----

// Maps the local clock onto a shared (global) clock: an offset and a drift
// factor, corrected by SynchMicroseconds.
class SynchTime {
public:
    using LocalClock = double (*)();  // microseconds

    explicit SynchTime(LocalClock clock = LocalMicroseconds) : localClock(clock) {}

    // With t = the local clock now: (t - lastSynch) x drift + offset + t.
    double GlobalMicroseconds();
    double GlobalMilliseconds();
    // Corrects the mapping by delta microseconds (the global clock's lead over
    // the local one). More than a second after the last correction: with
    // smooth set, a previous correction and a rate |delta / elapsed| below
    // 0.001, half of it goes into the drift factor and half of delta into the
    // offset; otherwise all of delta goes into the offset. Within a second,
    // only a correction of more than 10,000 microseconds either way is
    // applied (to the offset); smaller ones are ignored.
    void SynchMicroseconds(double delta, unsigned char smooth);
    void SynchMilliseconds(double deltaMs, unsigned char smooth);

    // Fields in their stored order.
    LocalClock localClock;
    double offset = 0.0;     // microseconds
    double drift = 0.0;      // factor
    double lastSynch = 0.0;  // local microseconds of the last correction
};
