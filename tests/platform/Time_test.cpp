#include "platform/Time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

namespace {

mac::UInt64 MonotonicNanoseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return mac::UInt64(ts.tv_sec) * 1000000000ull + mac::UInt64(ts.tv_nsec);
}

mac::UInt64 MicrosecondsValue()
{
    mac::UnsignedWide w;
    mac::Microseconds(&w);
    return (mac::UInt64(w.hi) << 32) | w.lo;
}

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { mac::SetClock(&clock); }
    void TearDown() override { mac::SetClock(nullptr); }

    mac::ManualClock clock;  // starts at 1 s: tick 60
};

TEST_F(TimeTest, ReadingsAgreeWithTheManualClock)
{
    EXPECT_EQ(&mac::CurrentClock(), &clock);
    EXPECT_EQ(mac::UpTime(), 1000000000ull);
    EXPECT_EQ(mac::TickCount(), 60u);
    EXPECT_EQ(MicrosecondsValue(), 1000000ull);

    clock.Advance(16666666);  // just short of tick 61
    EXPECT_EQ(mac::TickCount(), 60u);
    clock.Advance(1);  // 1 s + 1/60 s, rounded up to the nanosecond
    EXPECT_EQ(mac::TickCount(), 61u);
    EXPECT_EQ(mac::UpTime(), 1016666667ull);
    EXPECT_EQ(MicrosecondsValue(), 1016666ull);

    clock.AdvanceMilliseconds(2.5);
    EXPECT_EQ(mac::UpTime(), 1019166667ull);
    EXPECT_EQ(MicrosecondsValue(), 1019166ull);
    EXPECT_EQ(clock.Sleeps(), 0);
}

TEST_F(TimeTest, MicrosecondsCarriesIntoTheHighHalf)
{
    // 5,000,000,000,123 microseconds: far past 2^32.
    mac::ManualClock big(5000000000123ull * 1000ull + 999);
    mac::SetClock(&big);
    mac::UnsignedWide w;
    mac::Microseconds(&w);
    EXPECT_EQ(w.hi, mac::UInt32(5000000000123ull >> 32));
    EXPECT_EQ(w.lo, mac::UInt32(5000000000123ull));
    mac::SetClock(&clock);
}

TEST_F(TimeTest, TicksToNanosecondsIsTheFirstNanosecondOfTheTick)
{
    for (mac::UInt64 tick : {0ull, 1ull, 59ull, 60ull, 61ull, 12345ull, 4294967295ull, 4294967296ull, 987654321987ull}) {
        mac::UInt64 ns = mac::TicksToNanoseconds(tick);
        EXPECT_EQ(mac::NanosecondsToTicks(ns), tick) << tick;
        if (ns) {
            EXPECT_EQ(mac::NanosecondsToTicks(ns - 1), tick - 1) << tick;
        }
    }
    EXPECT_EQ(mac::TicksToNanoseconds(60), 1000000000ull);
    EXPECT_EQ(mac::TicksToNanoseconds(1), 16666667ull);
    EXPECT_EQ(mac::NanosecondsToTicks(16666666ull), 0u);
    EXPECT_EQ(mac::NanosecondsToTicks(16666667ull), 1u);
    // Past 9.7 years of ticks the plain products ns x 60 and ticks x 10^9
    // overflow 64 bits; the conversions do not.
    EXPECT_EQ(mac::TicksToNanoseconds(987654321987ull), 16460905366450000000ull);
    EXPECT_EQ(mac::NanosecondsToTicks(16460905366450000000ull), 987654321987ull);
    EXPECT_EQ(mac::NanosecondsToTicks(16460905366449999999ull), 987654321986ull);
}

TEST_F(TimeTest, TickCountKeepsItsLowBitsAfterYearsOfUptime)
{
    mac::ManualClock old(10000000000000000000ull);  // 317 years
    mac::SetClock(&old);
    EXPECT_EQ(mac::TickCount(), mac::UInt32(600000000000ull));
    mac::UInt32 final = 0;
    mac::Delay(3, &final);
    EXPECT_EQ(final, mac::UInt32(600000000003ull));
    EXPECT_EQ(old.Nanoseconds(), mac::TicksToNanoseconds(600000000003ull));
    mac::SetClock(&clock);
}

TEST_F(TimeTest, DelaySleepsTheTicksAndReportsTheFinalTick)
{
    mac::UInt32 final = 0;
    mac::Delay(5, &final);
    EXPECT_EQ(final, 65u);
    EXPECT_EQ(mac::TickCount(), 65u);
    EXPECT_EQ(mac::UpTime(), mac::TicksToNanoseconds(65));
    EXPECT_EQ(clock.Sleeps(), 1);

    // From the middle of a tick, the ticks count from the tick's start, as the
    // Mac's Delay did (TickCount() + numTicks): 1.3 ticks in, one more ends it.
    clock.Advance(5000000);
    mac::Delay(1, &final);
    EXPECT_EQ(final, 66u);
    EXPECT_EQ(mac::UpTime(), mac::TicksToNanoseconds(66));
    EXPECT_EQ(clock.Sleeps(), 2);

    // No ticks: no sleep, the current tick reported.
    clock.Advance(3000000);
    mac::Delay(0, &final);
    EXPECT_EQ(final, 66u);
    EXPECT_EQ(clock.Sleeps(), 2);

    mac::Delay(2, nullptr);  // finalTicks may be null
    EXPECT_EQ(mac::TickCount(), 68u);
}

TEST_F(TimeTest, SleepUntilThePastDoesNotSleep)
{
    mac::SleepUntilNanoseconds(999999999ull);
    mac::SleepUntilNanoseconds(1000000000ull);
    EXPECT_EQ(clock.Sleeps(), 0);
    EXPECT_EQ(mac::UpTime(), 1000000000ull);
    mac::SleepUntilNanoseconds(1000000001ull);
    EXPECT_EQ(clock.Sleeps(), 1);
    EXPECT_EQ(mac::UpTime(), 1000000001ull);
}

TEST_F(TimeTest, SetClockNullRestoresTheSystemClock)
{
    mac::SetClock(nullptr);
    EXPECT_NE(&mac::CurrentClock(), &clock);

    mac::UInt64 before = MonotonicNanoseconds();
    mac::UInt64 up = mac::UpTime();
    mac::UInt64 after = MonotonicNanoseconds();
    EXPECT_LE(before, up);
    EXPECT_LE(up, after);

    // Ticks follow the monotonic clock (at most one tick can pass between).
    mac::UInt32 expected = mac::UInt32(MonotonicNanoseconds() * 60 / 1000000000ull);
    EXPECT_LE(mac::TickCount() - expected, 1u);

    // A real Delay takes real time: it ends at the start of the tick after next.
    mac::UInt32 start = mac::TickCount();
    mac::UInt64 t0 = MonotonicNanoseconds();
    mac::UInt32 final = 0;
    mac::Delay(2, &final);
    mac::UInt64 t1 = MonotonicNanoseconds();
    EXPECT_GE(final, start + 2);
    EXPECT_GE(t1, mac::TicksToNanoseconds(mac::UInt64(t0 * 60 / 1000000000ull) + 2));
    EXPECT_EQ(clock.Sleeps(), 0);  // the manual clock is no longer asked

    mac::SetClock(&clock);
    EXPECT_EQ(mac::UpTime(), 1000000000ull);
}

}  // namespace

// The headless clock: its owner's sleeps step it to the due time without
// waiting (ten seconds of ticks pass at once, and every reading moves with
// them); another thread's sleep still ends only when the clock reads the due
// time.
TEST(SteppedClock, TheOwnersSleepsStepTheClockAndOtherThreadsReallyWait)
{
    mac::SteppedClock stepped;
    mac::SetClock(&stepped);
    const mac::UInt64 realStart = MonotonicNanoseconds();
    const mac::UInt32 ticks = mac::TickCount();
    const mac::UInt64 up = mac::UpTime();
    mac::UInt32 finalTicks = 0;
    mac::Delay(600, &finalTicks);
    EXPECT_GE(finalTicks - ticks, 600u);
    EXPECT_EQ(finalTicks, mac::TickCount());
    EXPECT_GE(mac::UpTime() - up, 600 * mac::kNanosecondsPerTick - mac::kNanosecondsPerTick);
    EXPECT_LT(MonotonicNanoseconds() - realStart, 5000000000ull);  // not slept through

    const mac::UInt64 due = mac::UpTime() + 2000000;  // 2 ms on
    mac::UInt64 woke = 0;
    std::thread other([&] {
        mac::SleepUntilNanoseconds(due);
        woke = mac::UpTime();
    });
    other.join();
    EXPECT_GE(woke, due);
    mac::SetClock(nullptr);
}
