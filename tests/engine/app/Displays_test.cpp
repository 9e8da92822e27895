#include "engine/app/Displays.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "platform/Reporter.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

mac::DisplayModeInfo Mode(SInt32 number, SInt32 w, SInt32 h, SInt32 bits, float hz, SInt32 flags = 3)
{
    return mac::DisplayModeInfo{number, w, h, bits, flags, hz};
}

Resolution Res(UInt32 w, UInt32 h, UInt32 depthMask, UInt32 hz)
{
    Resolution r{};
    r.width = w;
    r.height = h;
    r.depth = depthMask;
    r.refresh = hz << 16;
    return r;
}

mac::FakeDisplay Fake(mac::DisplayRect bounds, mac::DisplayModeInfo current, std::vector<mac::DisplayModeInfo> modes)
{
    mac::FakeDisplay f;
    f.bounds = bounds;
    f.current = current;
    f.modes = std::move(modes);
    return f;
}

// A display list built from fakes, emptied again afterwards.
class DisplayList : public ::testing::Test {
protected:
    // A list an earlier test made (a window or the gamma reads the displays)
    // would be kept by InitDisplays: each test starts from none.
    void SetUp() override
    {
        DisposeDisplays(mainDISPLAY);
        DisposeDisplayAPI();
    }
    void TearDown() override
    {
        DisposeDisplays(mainDISPLAY);
        DisposeDisplayAPI();
        mac::ClearFakeDisplaysForTesting();
    }
};

TEST(NextGreaterDepth, Cases)
{
    struct Case {
        UInt32 mask, depth, expected;
    } cases[] = {
        {8 | 32, 16, 32}, {8 | 16 | 32, 16, 16}, {8 | 16 | 32, 1, 8}, {8, 16, 0},
        {256, 200, 256},  {512, 1, 0},           {16, 0, 0},          {1 | 2, 2, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(NextGreaterDepth(c.mask, c.depth), c.expected) << c.mask << " " << c.depth;
}

TEST(FindMode, ChoosesDepthThenSizeThenRate)
{
    struct Case {
        const char* what;
        std::vector<Resolution> modes;
        SInt32 depth, width, height;
        UInt32 refresh;
        SInt32 expectDepth, expectIndex;
    } cases[] = {
        {"8/32-only display asked for 16 gives 32", {Res(640, 480, 8 | 32, 60)}, 16, 640, 480, 0, 32, 0},
        {"60 and 75 Hz at refresh 0: the lowest rate",
         {Res(640, 480, 16 | 32, 75), Res(640, 480, 16 | 32, 60)}, 16, 640, 480, 0, 16, 1},
        {"equal rates: the later mode", {Res(640, 480, 16, 60), Res(640, 480, 16, 60)}, 16, 640, 480, 0, 16, 1},
        {"the smallest covering size",
         {Res(1024, 768, 16, 60), Res(640, 480, 16, 60), Res(800, 600, 16, 60)}, 16, 640, 480, 0, 16, 1},
        {"too small for the game", {Res(512, 384, 16 | 32, 60)}, 16, 640, 480, 0, 0, -1},
        {"rate too low", {Res(640, 480, 16, 60)}, 16, 640, 480, UInt32(75) << 16, 0, -1},
        {"no deep enough depth", {Res(640, 480, 8, 60)}, 16, 640, 480, 0, 0, -1},
        {"no modes", {}, 16, 640, 480, 0, 0, -1},
        {"exact depth preferred to a deeper one",
         {Res(640, 480, 16, 60), Res(640, 480, 32, 60)}, 16, 640, 480, 0, 16, 0},
    };
    for (const Case& c : cases) {
        Display d;
        d.modes.ManualInit(UInt32(c.modes.size()));
        for (UInt32 i = 0; i < c.modes.size(); ++i) d.modes[i] = c.modes[i];
        SInt32 index = 99;
        EXPECT_EQ(d.FindMode(&index, c.depth, c.width, c.height, c.refresh), c.expectDepth) << c.what;
        EXPECT_EQ(index, c.expectIndex) << c.what;
        EXPECT_EQ(d.FindMode(nullptr, c.depth, c.width, c.height, c.refresh), c.expectDepth) << c.what;
    }
}

TEST(ExtractModeDictionaryInfo, FlagsRateAndName)
{
    Resolution r{};
    ASSERT_EQ(ExtractModeDictionaryInfo(Mode(9, 800, 600, 16, 59.94f, (1 << 11) | (1 << 5) | (1 << 6) | (1 << 1)), &r),
              0);
    EXPECT_EQ(r.mode, 9u);
    EXPECT_EQ(r.flags, kResolutionStretched | kResolutionPanning | kResolutionInterlaced);
    EXPECT_EQ(r.safe, 1);
    EXPECT_EQ(r.refresh, UInt32(59.94f * 65536.0f));
    EXPECT_EQ(Text(r.name), "800 x 600, 59.9 Hz");

    ASSERT_EQ(ExtractModeDictionaryInfo(Mode(1, 1280, 1024, 32, 0.0f, 0), &r), 0);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.safe, 0);
    EXPECT_EQ(Text(r.name), "1280 x 1024");

    ASSERT_EQ(ExtractModeDictionaryInfo(Mode(1, 640, 480, 32, -5.0f), &r), 0);
    EXPECT_EQ(r.refresh, 0u);  // clamped
    ASSERT_EQ(ExtractModeDictionaryInfo(Mode(1, 640, 480, 32, 1e30f), &r), 0);
    EXPECT_EQ(r.refresh, 4294967295u);
    ASSERT_EQ(ExtractModeDictionaryInfo(Mode(1, 1000000000, 1000000000, 32, 60.0f), &r), 0);
    EXPECT_EQ(Text(r.name), "1000000000 x 1000000000, 60.0 H");  // cut to 31 characters
    EXPECT_EQ(ExtractModeDictionaryInfo(Mode(1, 640, 480, 32, std::nanf("")), &r), 3);
}

TEST_F(DisplayList, MergesDepthsAndFindsDevicesAndCurrentMode)
{
    mac::SetFakeDisplaysForTesting({
        Fake({0, 0, 1024, 768}, Mode(6, 1024, 768, 32, 60),
             {Mode(1, 640, 480, 8, 60), Mode(2, 640, 480, 16, 60), Mode(3, 640, 480, 32, 60),
              Mode(4, 640, 480, 32, 75), Mode(5, 1024, 768, 16, 60), Mode(6, 1024, 768, 32, 60),
              Mode(7, 1024, 768, 32, std::nanf(""))}),
        Fake({1024, 0, 800, 600}, Mode(1, 800, 600, 32, 0), {Mode(1, 800, 600, 32, 0)}),
    });
    ASSERT_EQ(InitDisplays(mainDISPLAY), 0);
    ASSERT_EQ(mainDISPLAY.Size(), 2u);
    Display& main = mainDISPLAY[0];
    ASSERT_EQ(main.modes.Size(), 3u);  // the damaged mode is skipped
    EXPECT_EQ(main.modes[0].depth, 56u);
    EXPECT_EQ(main.modes[1].depth, 32u);
    EXPECT_EQ(main.modes[1].refresh, 75u << 16);
    EXPECT_EQ(main.modes[2].depth, 48u);
    EXPECT_EQ(main.modeList.size(), 7u);
    EXPECT_EQ(main.startMode.mode, 6);

    // The main device covers display 1; nothing covers display 2.
    EXPECT_EQ(main.device, mac::GetMainDevice());
    EXPECT_EQ(mainDISPLAY[1].device, nullptr);
    EXPECT_EQ(DeviceToDisplay(mac::GetMainDevice()), 1u);
    EXPECT_EQ(DeviceToDisplay(nullptr), 0u);
    EXPECT_EQ(DisplayToDevice(1), mac::GetMainDevice());
    EXPECT_EQ(DisplayToDevice(9), nullptr);
    EXPECT_EQ(main.Bounds(), (Rect{0, 0, 768, 1024}));

    SInt32 index = -5;
    UInt8 gray = 7;
    EXPECT_EQ(main.GetMode(&index, &gray), 32);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(gray, 0);
    // The game's request at start-up: 640 x 480 x 16, any rate.
    EXPECT_EQ(main.FindMode(&index, 16, 640, 480, 0), 16);
    EXPECT_EQ(index, 0);

    // Only the current mode can be "switched" to.
    EXPECT_EQ(main.SetMode(32, -1), 1);
    EXPECT_EQ(main.switched, 1);
    EXPECT_EQ(main.SetMode(16, 0), 0);
    EXPECT_EQ(main.ResetMode(), 1);
    EXPECT_FALSE(mac::DisplayIsCaptured(1));  // a capture for the switch is released again

    // A second build keeps the list.
    EXPECT_EQ(InitDisplays(mainDISPLAY), 0);
    EXPECT_EQ(mainDISPLAY.Size(), 2u);
}

TEST_F(DisplayList, FailuresReportTheirCodes)
{
    Array<Display> displays;
    // A display without modes.
    mac::SetFakeDisplaysForTesting({Fake({0, 0, 640, 480}, Mode(1, 640, 480, 32, 60), {})});
    EXPECT_EQ(InitDisplays(displays), 5);
    DisposeDisplays(displays);
    // A display whose current mode cannot be read ends the build early.
    mac::FakeDisplay unreadable = Fake({0, 0, 640, 480}, Mode(1, 640, 480, 32, 60), {Mode(1, 640, 480, 32, 60)});
    unreadable.currentReadable = false;
    mac::SetFakeDisplaysForTesting({unreadable});
    EXPECT_EQ(InitDisplays(displays), 0);
    EXPECT_EQ(displays[0].modes.Size(), 0u);
    SInt32 index = 0;
    EXPECT_EQ(displays[0].GetMode(&index, nullptr), 0);
    EXPECT_EQ(index, -1);
    DisposeDisplays(displays);
}

TEST(DisplayTime, AbsoluteAndSeconds)
{
    mac::UnsignedWide t = SecondsToAbsolute(5.5);
    EXPECT_EQ((UInt64(t.hi) << 32) | t.lo, 5500000000ull);
    EXPECT_DOUBLE_EQ(AbsoluteToSeconds(t), 5.5);
    mac::UnsignedWide zero = SecondsToAbsolute(-1.0);
    EXPECT_EQ(zero.hi | zero.lo, 0u);
}

// ---------------------------------------------------------------------------
// The VBL task (on the system clock: these tests wait for real calls)

std::atomic<int> vblCalls{0};
void CountCall() { vblCalls.fetch_add(1); }

// Waits (generously) until the task has made `n` calls.
bool WaitForCalls(int n)
{
    for (int i = 0; i < 2000 && vblCalls.load() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return vblCalls.load() >= n;
}

class VBLTask : public DisplayList {
protected:
    void Build(float hz)
    {
        mac::SetFakeDisplaysForTesting(
            {Fake({0, 0, 640, 480}, Mode(1, 640, 480, 32, hz), {Mode(1, 640, 480, 32, hz)})});
        ASSERT_EQ(InitDisplays(mainDISPLAY), 0);
        vblCalls = 0;
    }
    void RunsAndStops()
    {
        Display& d = mainDISPLAY[0];
        d.InstallVBLTask(CountCall);
        EXPECT_EQ(d.vblInstalled, 1);
        d.InstallVBLTask(CountCall);  // already installed: nothing
        EXPECT_TRUE(WaitForCalls(5));
        d.RemoveVBLTask();
        EXPECT_EQ(d.vblInstalled, 0);
        EXPECT_EQ(d.vblTaskID, nullptr);
        EXPECT_EQ(d.vblTimerTask, nullptr);
        EXPECT_EQ(d.vblProc.load(), nullptr);
        // The task has acknowledged: no call comes after the removal.
        int after = vblCalls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(vblCalls.load(), after);
        d.RemoveVBLTask();  // a second removal does nothing
        EXPECT_EQ(vblCalls.load(), after);
    }
};

TEST_F(VBLTask, BeamLockedTaskRunsEveryFrameAndAcknowledgesItsStop)
{
    Build(120.0f);
    Display& d = mainDISPLAY[0];
    d.InstallVBLTask(CountCall);
    EXPECT_NE(d.vblTaskID, nullptr);
    EXPECT_EQ(d.vblTimerTask, nullptr);
    EXPECT_EQ(d.vblState.load(), kVBLRunning);
    d.RemoveVBLTask();
    RunsAndStops();
}

TEST_F(VBLTask, DisplayWithoutRateRunsOnTheTimer)
{
    Build(0.0f);
    Display& d = mainDISPLAY[0];
    d.InstallVBLTask(CountCall);
    EXPECT_EQ(d.vblTaskID, nullptr);
    EXPECT_NE(d.vblTimerTask, nullptr);
    d.RemoveVBLTask();
    RunsAndStops();
}

TEST_F(VBLTask, ADisplayGoingAwayStopsItsTask)
{
    Build(60.0f);
    mainDISPLAY[0].InstallVBLTask(CountCall);
    EXPECT_TRUE(WaitForCalls(1));
    DisposeDisplays(mainDISPLAY);  // joins the task rather than abandoning it
    int after = vblCalls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(vblCalls.load(), after);
}

// ---------------------------------------------------------------------------
// Dialogs

int exitStatus = -1;
void RecordExitStatus(int status)
{
    exitStatus = status;
}

TEST(DisplayDialogs, DepthTexts)
{
    Str255 text;
    DepthDescription(16, text);
    EXPECT_EQ(Text(text), "16 bit color");
    DepthDescription(8, text);
    EXPECT_EQ(Text(text), "256 colors/grays");
    DepthDescription(1, text);
    EXPECT_EQ(Text(text), "2 colors/grays");
}

TEST(DisplayDialogs, ErrorDialogExplainsAndShutsDown)
{
    APPL.SetName("Gloamhold3"_p, ""_p);
    mac::ReporterReset();
    SetShutdownExitForTesting(RecordExitStatus);
    exitStatus = -1;
    DisplayErrorDialog(640, 480, 16);
    SetShutdownExitForTesting(nullptr);
    ResetStartupForTesting();
    ASSERT_NE(mac::ReporterRecent(0), nullptr);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "Sorry, Gloamhold3 requires a monitor at least 640x480 capable of displaying 16 bit color.");
    EXPECT_EQ(exitStatus, 1);  // the program could not run: a failure status
    errorShutdown = 0;
}

}  // namespace
