#include "engine/core/Clocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/Time.h"

namespace {

using mac::UInt64;

constexpr UInt64 kMs = 1000000ull;  // nanoseconds

// Records every sleep: the clock reading when it began and the time asked for.
class RecordingClock : public mac::ManualClock {
public:
    void SleepUntil(UInt64 t) override
    {
        sleeps.emplace_back(Nanoseconds(), t);
        ManualClock::SleepUntil(t);
    }
    std::vector<std::pair<UInt64, UInt64>> sleeps;
};

// A clock whose first `jumpyReads` readings each jump 200 microseconds, as a
// busy machine would between two reads.
class JumpyClock : public mac::ManualClock {
public:
    explicit JumpyClock(int jumpy) : jumpyReads(jumpy) {}
    UInt64 Nanoseconds() override
    {
        if (reads++ < jumpyReads) Advance(200000);
        return ManualClock::Nanoseconds();
    }
    int jumpyReads;
    int reads = 0;
};

void ResetClockState()
{
    ResetTimeCalibration();
    EndTimer();
    TMOverhead = 0;
    theTicks = {0, 0};
    theTime = {0, 0};
    mainTIME = 0;
    startMilliseconds = 0.0;
}

class ClocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::SetClock(&clock);
        ResetClockState();
    }
    void TearDown() override
    {
        mac::SetClock(nullptr);
        ResetClockState();
    }
    // Advances the clock by whole ticks from a tick boundary.
    void AdvanceTicks(UInt64 n) { clock.Advance(mac::TicksToNanoseconds(n)); }

    RecordingClock clock;  // starts at 1 s, on the boundary of tick 60
};

// ---- Ticks ----

TEST_F(ClocksTest, WaitTicksZeroReturnsAtOnce)
{
    StartTicks();
    EXPECT_EQ(theTicks.start, 60);
    WaitTicks(0);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(mac::TickCount(), 60u);
    EXPECT_EQ(theTicks.start, 60);
    EXPECT_EQ(theTicks.end, 60);
}

TEST_F(ClocksTest, TwoWaitsOfTwoTicksEndTwoAndFourTicksAfterTheStart)
{
    clock.Advance(5 * kMs);  // 0.3 ticks into tick 60
    StartTicks();
    WaitTicks(2);
    EXPECT_EQ(mac::TickCount(), 62u);
    EXPECT_EQ(mac::UpTime(), mac::TicksToNanoseconds(62));  // slept to the tick, not past it
    EXPECT_EQ(theTicks.end, 62);
    EXPECT_EQ(theTicks.start, 62);
    WaitTicks(2);
    EXPECT_EQ(mac::TickCount(), 64u);
    EXPECT_EQ(mac::UpTime(), mac::TicksToNanoseconds(64));
    EXPECT_EQ(theTicks.end, 64);
    EXPECT_EQ(theTicks.start, 64);
    EXPECT_EQ(clock.sleeps.size(), 2u);  // one sleep a wait: no spinning
}

TEST_F(ClocksTest, ALateWaitReturnsAtOnceAndStartsTheNextPeriodNow)
{
    StartTicks();
    AdvanceTicks(5);  // the loop's work took 5 ticks
    WaitTicks(2);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(theTicks.end, 62);
    EXPECT_EQ(theTicks.start, 65);  // the tick at which the wait ended
    WaitTicks(-3);  // a negative wait is always over
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(theTicks.start, 65);
}

TEST_F(ClocksTest, WaitTicksAcrossTheWrapOfTheTickCount)
{
    mac::ManualClock nearWrap(mac::TicksToNanoseconds(0xFFFFFFFFull));
    mac::SetClock(&nearWrap);
    StartTicks();
    EXPECT_EQ(theTicks.start, -1);
    WaitTicks(3);
    EXPECT_EQ(nearWrap.Sleeps(), 1);
    EXPECT_EQ(nearWrap.Nanoseconds(), mac::TicksToNanoseconds(0x100000002ull));
    EXPECT_EQ(mac::TickCount(), 2u);
    EXPECT_EQ(theTicks.start, 2);
    EXPECT_EQ(theTicks.end, 2);
    mac::SetClock(&clock);
}

TEST_F(ClocksTest, UpdateTicksIsOneUntilTheTicksHavePassed)
{
    StartTicks();
    EXPECT_EQ(UpdateTicks(5), 1);
    AdvanceTicks(4);
    EXPECT_EQ(UpdateTicks(5), 1);
    AdvanceTicks(1);
    EXPECT_EQ(UpdateTicks(5), 0);
    AdvanceTicks(100);
    EXPECT_EQ(UpdateTicks(5), 0);
    EXPECT_EQ(UpdateTicks(0), 0);
    // The comparison is unsigned: a negative count is a huge one.
    EXPECT_EQ(UpdateTicks(-1), 1);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(ClocksTest, DelayTicksIsASixteenBitDifference)
{
    StartTicks();
    EXPECT_EQ(DelayTicks(), 0);
    AdvanceTicks(7);
    EXPECT_EQ(DelayTicks(), 7);
    AdvanceTicks(40000 - 7);
    EXPECT_EQ(DelayTicks(), mac::SInt16(-25536));  // 40000 in 16 signed bits
    AdvanceTicks(65536 - 40000 + 3);
    EXPECT_EQ(DelayTicks(), 3);
    theTicks.start = mac::SInt32(mac::TickCount() + 2);  // a start in the future
    EXPECT_EQ(DelayTicks(), -2);
}

// ---- mainTIME ----

TEST_F(ClocksTest, MainTimeWaitsNeverHang)
{
    mainTIME = 100;
    StartTime();
    EXPECT_EQ(theTime.start, 100);
    WaitTime(0);
    EXPECT_EQ(theTime.end, 100);
    EXPECT_EQ(theTime.start, 100);
    // Nothing advances mainTIME: a polling loop would never end, so it
    // returns at once, the period starting again from mainTIME.
    WaitTime(5);
    EXPECT_EQ(theTime.end, 105);
    EXPECT_EQ(theTime.start, 100);
    EXPECT_EQ(mainTIME, 100u);
    EXPECT_TRUE(clock.sleeps.empty());

    // Whoever advances mainTIME between waits still gets the pacing.
    mainTIME = 103;
    WaitTime(2);
    EXPECT_EQ(theTime.end, 102);
    EXPECT_EQ(theTime.start, 103);
    mainTIME = 110;
    EXPECT_EQ(DelayTime(), 7);
    mainTIME = 103 + 40000;
    EXPECT_EQ(DelayTime(), mac::SInt16(-25536));
}

// ---- Local clock ----

TEST_F(ClocksTest, InitTimeCalibratesOnceOverTwoTicks)
{
    EXPECT_EQ(timeInited, 0);
    EXPECT_EQ(timeRate, 1.0);
    InitTime();
    EXPECT_EQ(timeInited, 1);
    EXPECT_EQ(firstUpTime, 1e9);         // the uptime counter: nanoseconds
    EXPECT_EQ(firstMicroseconds, 1e6);  // read at the same instant
    EXPECT_NEAR(timeRate, 0.001, 0.001 * 1e-4);
    ASSERT_EQ(clock.sleeps.size(), 1u);  // the two-tick wait, nothing else
    EXPECT_EQ(mac::UpTime(), mac::TicksToNanoseconds(62));
    EXPECT_NEAR(LocalMicroseconds(), 1e6 + 1e6 / 30, 2.0);

    InitTime();  // later calls return at once
    EXPECT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(firstUpTime, 1e9);
}

TEST_F(ClocksTest, InitTimeTriesAgainATickLaterWhenTheReadingsLieApart)
{
    JumpyClock jumpy(5);  // the discarded reads and the whole first attempt
    mac::SetClock(&jumpy);
    InitTime();
    EXPECT_EQ(jumpy.Sleeps(), 2);  // one tick between the attempts, then the two ticks
    // The second attempt's readings: 1 s and five jumps (tick 60), then the
    // wait to the start of the next tick.
    EXPECT_EQ(firstUpTime, double(mac::TicksToNanoseconds(61)));
    EXPECT_EQ(firstMicroseconds, std::floor(firstUpTime / 1000));
    EXPECT_NEAR(timeRate, 0.001, 0.001 * 1e-4);

    ResetTimeCalibration();
    JumpyClock alwaysJumpy(1 << 30);
    mac::SetClock(&alwaysJumpy);
    InitTime();
    EXPECT_EQ(alwaysJumpy.Sleeps(), 5);  // 4 waits between 5 attempts, then the two ticks
    EXPECT_EQ(timeInited, 1);
    EXPECT_NEAR(timeRate, 0.001, 0.001 * 0.05);
    mac::SetClock(&clock);
}

TEST_F(ClocksTest, UpdateTimeMeasuresTheRateOverTheWholeSpan)
{
    UpdateTime();  // calibrates first
    EXPECT_EQ(timeInited, 1);
    clock.Advance(10000 * kMs + 123);
    UpdateTime();
    EXPECT_NEAR(timeRate, 0.001, 0.001 * 2e-7);
    // The local clock follows the platform clock.
    double ms = LocalMilliseconds();
    clock.AdvanceMilliseconds(1000);
    EXPECT_NEAR(LocalMilliseconds() - ms, 1000.0, 1e-3);
    EXPECT_DOUBLE_EQ(LocalMilliseconds(), 0.001 * LocalMicroseconds());
}

TEST_F(ClocksTest, ResetTimeCalibrationCalibratesAgain)
{
    InitTime();
    clock.Advance(5000 * kMs);
    ResetTimeCalibration();
    EXPECT_EQ(timeInited, 0);
    EXPECT_EQ(timeRate, 1.0);
    InitTime();
    EXPECT_EQ(timeInited, 1);
    EXPECT_GT(firstUpTime, 6e9);
}

TEST_F(ClocksTest, MicrosecondsConversions)
{
    EXPECT_EQ(MicrosecondsToDouble({0, 0}), 0.0);
    EXPECT_EQ(MicrosecondsToDouble({1, 5}), 4294967301.0);
    EXPECT_EQ(MicrosecondsToDouble({0, 0xFFFFFFFFu}), 4294967295.0);  // unsigned halves
    EXPECT_EQ(MicrosecondsToDouble({0x80000000u, 0}), 9223372036854775808.0);
    EXPECT_EQ(MicrosecondsAsDouble(), 1e9);
    clock.Advance(777);
    EXPECT_EQ(MicrosecondsAsDouble(), double(mac::UpTime()));
}

// ---- Millisecond waits ----

TEST_F(ClocksTest, WaitMillisecondsZeroReturnsAtOnce)
{
    InitTime();
    clock.sleeps.clear();
    StartMilliseconds();
    WaitMilliseconds(0);
    WaitMilliseconds(-20);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(ClocksTest, TwoWaitsWithoutANewStartWaitOnlyOnce)
{
    InitTime();
    clock.sleeps.clear();
    StartMilliseconds();
    double start = startMilliseconds;
    WaitMilliseconds(100);
    double end = LocalMilliseconds();
    EXPECT_GE(end, start + 100);
    EXPECT_LT(end, start + 100 + 1e-5);  // ends at the due time, not a slice later
    size_t sleeps = clock.sleeps.size();
    EXPECT_GE(sleeps, 10u);
    EXPECT_LE(sleeps, 11u);
    WaitMilliseconds(100);
    EXPECT_EQ(clock.sleeps.size(), sleeps);
    EXPECT_EQ(startMilliseconds, start);
    EXPECT_EQ(LocalMilliseconds(), end);
}

TEST_F(ClocksTest, WaitMillisecondsSleepsInSlicesEndingNoLaterThanTheDueTime)
{
    InitTime();
    clock.Advance(1234567);  // off any round number
    StartMilliseconds();
    double due = startMilliseconds + 37;
    clock.sleeps.clear();
    WaitMilliseconds(37);
    ASSERT_FALSE(clock.sleeps.empty());
    for (size_t i = 0; i < clock.sleeps.size(); ++i) {
        auto [from, until] = clock.sleeps[i];
        EXPECT_GT(until, from);
        EXPECT_LE(until - from, 10 * kMs) << i;
        // Where the local clock stands at the end of the slice.
        double local = 0.001 * (firstMicroseconds + (double(until) - firstUpTime) * timeRate);
        EXPECT_LT(local, due + 1e-5) << i;
        if (i + 1 < clock.sleeps.size()) {
            EXPECT_LT(local, due) << i;
        }
    }
    EXPECT_EQ(clock.sleeps.size(), 4u);  // 10 + 10 + 10 + 7
    EXPECT_GE(LocalMilliseconds(), due);
}

TEST_F(ClocksTest, WaitMillisecondsCountsFromTheLastStart)
{
    InitTime();
    StartMilliseconds();
    double start = startMilliseconds;
    clock.AdvanceMilliseconds(30);  // work done since the start
    clock.sleeps.clear();
    WaitMilliseconds(100);
    EXPECT_NEAR(LocalMilliseconds() - start, 100, 1e-5);
    // 70 ms left: 7 slices, and perhaps a sliver more, as the local clock's
    // calibrated rate is not exactly the platform clock's.
    EXPECT_GE(clock.sleeps.size(), 7u);
    EXPECT_LE(clock.sleeps.size(), 8u);
    clock.AdvanceMilliseconds(150);      // late: nothing left to wait
    clock.sleeps.clear();
    StartMilliseconds();
    clock.AdvanceMilliseconds(150);
    WaitMilliseconds(100);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(ClocksTest, WaitMillisecondsEndsOnAnUncalibratedClock)
{
    // Before InitTime the rate is 1.0 (uptime units as microseconds): the
    // wait is short, but it ends and ends on time.
    StartMilliseconds();
    double start = startMilliseconds;
    WaitMilliseconds(50);
    EXPECT_GE(LocalMilliseconds(), start + 50);
    EXPECT_LT(LocalMilliseconds(), start + 50 + 1e-5);
}

// ---- Stopwatch ----

TEST_F(ClocksTest, EndTimerWithoutStartTimerIsZero)
{
    EXPECT_EQ(timerInstalled, 0);
    EXPECT_EQ(EndTimer(), 0);
    TMOverhead = 50;
    EXPECT_EQ(EndTimer(), 0);  // no correction either
}

TEST_F(ClocksTest, EndTimerReturnsTheElapsedMicrosecondsLessTheOverhead)
{
    StartTimer();
    EXPECT_EQ(timerInstalled, 1);
    clock.Advance(1234 * 1000 + 999);
    EXPECT_EQ(EndTimer(), 1234);
    EXPECT_EQ(timerInstalled, 0);
    EXPECT_EQ(EndTimer(), 0);  // ended

    TMOverhead = 34;
    StartTimer();
    clock.Advance(1234 * 1000);
    EXPECT_EQ(EndTimer(), 1200);
    StartTimer();
    EXPECT_EQ(EndTimer(), -34);  // the correction applies to a zero span too
}

TEST_F(ClocksTest, StartTimerEndsARunningMeasurement)
{
    StartTimer();
    clock.Advance(500 * 1000);
    StartTimer();
    clock.Advance(100 * 1000);
    EXPECT_EQ(EndTimer(), 100);
}

TEST_F(ClocksTest, EndTimerStopsAtTheTasksSpan)
{
    StartTimer();
    clock.Advance(1999999999ull * 1000);
    EXPECT_EQ(EndTimer(), 1999999999);
    TMOverhead = 10;
    StartTimer();
    clock.Advance(2100000000ull * 1000);  // the Time Manager task would have run out
    EXPECT_EQ(EndTimer(), 2000000000 - 10);
}

// ---- Global clock ----

double fakeLocal = 0.0;
double FakeLocalClock() { return fakeLocal; }

TEST_F(ClocksTest, SynchTimeFollowsTheLocalClockUntilCorrected)
{
    InitTime();
    SynchTime global;
    EXPECT_EQ(global.localClock, &LocalMicroseconds);
    EXPECT_EQ(global.offset, 0.0);
    EXPECT_EQ(global.drift, 0.0);
    EXPECT_EQ(global.lastSynch, 0.0);
    EXPECT_EQ(global.GlobalMicroseconds(), LocalMicroseconds());
    EXPECT_EQ(global.GlobalMilliseconds(), LocalMilliseconds());
}

TEST_F(ClocksTest, SmallCorrectionsWithinASecondAreIgnored)
{
    SynchTime global(FakeLocalClock);
    fakeLocal = 5e6;
    global.SynchMicroseconds(3000, 1);  // the first: no previous correction, all to the offset
    EXPECT_EQ(global.offset, 3000);
    EXPECT_EQ(global.drift, 0);
    EXPECT_EQ(global.lastSynch, 5e6);

    fakeLocal += 5e5;  // half a second later
    global.SynchMicroseconds(5000, 1);
    EXPECT_EQ(global.offset, 3000);
    EXPECT_EQ(global.drift, 0);
    EXPECT_EQ(global.lastSynch, 5e6);
    global.SynchMicroseconds(10000, 0);  // exactly 10,000: still ignored
    global.SynchMicroseconds(-10000, 0);
    EXPECT_EQ(global.offset, 3000);

    global.SynchMicroseconds(20000, 0);
    EXPECT_EQ(global.offset, 23000);
    EXPECT_EQ(global.lastSynch, 5.5e6);
    fakeLocal += 1e5;
    global.SynchMicroseconds(-10001, 1);
    EXPECT_EQ(global.offset, 12999);
    EXPECT_EQ(global.lastSynch, 5.6e6);
    EXPECT_EQ(global.GlobalMicroseconds(), 5.6e6 + 12999);

    fakeLocal += 1e6;  // exactly one second: still "within a second"
    global.SynchMicroseconds(5000, 0);
    EXPECT_EQ(global.offset, 12999);
}

TEST_F(ClocksTest, SmoothCorrectionsSplitBetweenDriftAndOffset)
{
    SynchTime global(FakeLocalClock);
    fakeLocal = 2e6;
    global.SynchMicroseconds(100, 1);
    EXPECT_EQ(global.offset, 100);

    fakeLocal += 2e6;
    global.SynchMicroseconds(1000, 1);  // rate 0.0005: smooth
    EXPECT_DOUBLE_EQ(global.drift, 0.00025);
    EXPECT_EQ(global.offset, 600);
    EXPECT_EQ(global.lastSynch, 4e6);

    fakeLocal += 4e6;
    EXPECT_DOUBLE_EQ(global.GlobalMicroseconds(), 4e6 * 0.00025 + 600 + 8e6);
    EXPECT_DOUBLE_EQ(global.GlobalMilliseconds(), 0.001 * (4e6 * 0.00025 + 600 + 8e6));

    global.SynchMicroseconds(8000, 1);  // rate 0.002: too large to smooth
    EXPECT_DOUBLE_EQ(global.drift, 0.00025);
    EXPECT_EQ(global.offset, 8600);
    EXPECT_EQ(global.lastSynch, 8e6);

    fakeLocal += 2e6;
    global.SynchMicroseconds(1000, 0);  // smoothing not asked for
    EXPECT_DOUBLE_EQ(global.drift, 0.00025);
    EXPECT_EQ(global.offset, 9600);

    fakeLocal += 2e6;
    global.SynchMilliseconds(-1, 1);  // -1000 microseconds, rate -0.0005
    EXPECT_DOUBLE_EQ(global.drift, 0.0);
    EXPECT_EQ(global.offset, 9100);
}

TEST_F(ClocksTest, SynchMillisecondsIsInMilliseconds)
{
    SynchTime global(FakeLocalClock);
    fakeLocal = 3e6;
    global.SynchMicroseconds(0, 0);
    fakeLocal += 5e5;
    global.SynchMilliseconds(5, 1);  // 5000 microseconds within a second: ignored
    EXPECT_EQ(global.offset, 0);
    global.SynchMilliseconds(20, 0);
    EXPECT_EQ(global.offset, 20000);
    EXPECT_DOUBLE_EQ(global.GlobalMilliseconds(), 3500 + 20);
}

// ---- On the real clock ----

double CpuMilliseconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double RealMilliseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

TEST(ClocksRealTime, AHundredMillisecondWaitUsesAlmostNoCpu)
{
    mac::SetClock(nullptr);
    ResetTimeCalibration();
    InitTime();

    double real0 = RealMilliseconds();
    double cpu0 = CpuMilliseconds();
    StartMilliseconds();
    double local0 = startMilliseconds;
    WaitMilliseconds(100);
    double local1 = LocalMilliseconds();
    double cpu1 = CpuMilliseconds();
    double real1 = RealMilliseconds();

    std::printf("WaitMilliseconds(100): %.3f ms real, %.3f ms CPU\n", real1 - real0, cpu1 - cpu0);
    RecordProperty("real_us", int(1000 * (real1 - real0)));
    RecordProperty("cpu_us", int(1000 * (cpu1 - cpu0)));
    EXPECT_GE(local1 - local0, 100.0);
    // The local clock's rate is measured over two ticks: it may be a few
    // microseconds in 100 ms off the monotonic clock.
    EXPECT_GE(real1 - real0, 100.0 - 0.05);
    // A polling wait would burn the whole 100 ms. (No upper bound on the real
    // time: a loaded machine may wake the sleeper late.)
    EXPECT_LT(cpu1 - cpu0, 20.0);
    ResetTimeCalibration();
}

TEST(ClocksRealTime, TickWaitsSleep)
{
    mac::SetClock(nullptr);
    double real0 = RealMilliseconds();
    double cpu0 = CpuMilliseconds();
    StartTicks();
    mac::SInt32 start = theTicks.start;
    WaitTicks(6);
    double cpu1 = CpuMilliseconds();
    double real1 = RealMilliseconds();
    std::printf("WaitTicks(6): %.3f ms real, %.3f ms CPU\n", real1 - real0, cpu1 - cpu0);
    EXPECT_GE(theTicks.start - start, 6);
    EXPECT_EQ(theTicks.end, start + 6);
    EXPECT_GE(real1 - real0, 5 * 1000.0 / 60);  // started up to a tick late
    EXPECT_LT(cpu1 - cpu0, 20.0);
}

}  // namespace
