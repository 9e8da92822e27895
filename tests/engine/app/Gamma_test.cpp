#include "engine/app/Gamma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/ColorTables.h"
#include "engine/app/Displays.h"
#include "engine/app/GameWindow.h"
#include "platform/Displays.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

struct DisplayTable {
    std::vector<float> r, g, b;
};

DisplayTable ReadDisplay()
{
    DisplayTable t{std::vector<float>(1024), std::vector<float>(1024), std::vector<float>(1024)};
    UInt32 count = 0;
    mac::GetDisplayTransferByTable(1, 1024, t.r.data(), t.g.data(), t.b.data(), &count);
    t.r.resize(count);
    t.g.resize(count);
    t.b.resize(count);
    return t;
}

GammaHandle NewTable()
{
    GammaHandle t = nullptr;
    EXPECT_EQ(NewGTable(&t), mac::noErr);
    return t;
}

// Fading on one fake 60 Hz display whose transfer table has `entries`
// entries, on a manual clock.
class Fading : public ::testing::Test {
protected:
    void Start(UInt32 entries, bool fullScreen, const std::vector<float>* startTable = nullptr)
    {
        mac::SetClock(&clock);
        mac::FakeDisplay d;
        d.bounds = {0, 0, 640, 480};
        d.current = mac::DisplayModeInfo{1, 640, 480, 32, 3, 60.0f};
        d.modes = {d.current};
        d.gammaEntries = entries;
        mac::SetFakeDisplaysForTesting({d});
        if (startTable)
            mac::SetDisplayTransferByTable(1, UInt32(startTable->size()), startTable->data(), startTable->data(),
                                           startTable->data());
        savedGameWindow = APPL.gameWindow;
        APPL.gameWindow = 1;
        SetScreen(fullScreen);
        mac::ReporterReset();
        InitFading();
    }
    static void SetScreen(bool full)
    {
        fullScreenMode = full;
        fullScreenTried = 1;
    }
    // A window of the program's own, on which a full-screen fade shows.
    void OpenWindow()
    {
        const Rect bounds{0, 0, 480, 640};
        ASSERT_EQ(mac::CreateNewWindow(mac::kPlainWindowClass, 0, &bounds, &window), mac::noErr);
    }
    void TearDown() override
    {
        if (window) mac::DisposeWindow(window);
        DisposeFading();
        DisposeDisplays(mainDISPLAY);
        DisposeDisplayAPI();
        mac::ClearFakeDisplaysForTesting();
        mac::SetClock(nullptr);
        fullScreenMode = 0;
        fullScreenTried = 0;
        APPL.gameWindow = savedGameWindow;
    }

    mac::ManualClock clock{1000000000ull};
    UInt8 savedGameWindow = 0;
    mac::WindowRef window = nullptr;
};

TEST_F(Fading, StartReadsTheDisplayAndResamplesShortTables)
{
    // A display with 128 entries per channel, the last one 0.9.
    std::vector<float> start(128);
    for (int i = 0; i < 128; ++i) start[i] = 0.9f * float(i) / 127.0f;
    Start(128, false, &start);
    ASSERT_EQ(gammaFadingINITED, 1);
    EXPECT_EQ(curGammaCount, 128u);
    GammaHandle orig = GetOrigGTable();
    ASSERT_NE(orig, nullptr);
    EXPECT_FLOAT_EQ((*orig)->red[0], 0.0f);
    EXPECT_FLOAT_EQ((*orig)->red[255], 0.9f);
    EXPECT_FLOAT_EQ((*orig)->blue[255], 0.9f);
    EXPECT_NEAR((*orig)->green[128], 0.9f * 128.0f / 255.0f, 1e-5f);
    EXPECT_EQ(std::memcmp(*currentGAMMA, *origGAMMA, sizeof(GammaTable)), 0);
}

TEST_F(Fading, ZeroStepsWritesNothingButKeepsTheTarget)
{
    Start(256, true);
    GammaHandle t = NewTable();
    BuildGTable(t, nullptr, 0.5f, 1.0f);
    FadeGammaTable(t, 0, nullptr);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());
    EXPECT_EQ(std::memcmp(*currentGAMMA, *t, sizeof(GammaTable)), 0);
    EXPECT_EQ(clock.Sleeps(), 0);
    DisposeGTable(&t);
}

TEST_F(Fading, OneStepWritesAtOnceAndLongerFadesTakeATickAStep)
{
    Start(256, true);
    OpenWindow();
    GammaHandle t = NewTable();
    BuildGTable(t, nullptr, 0.5f, 1.0f);
    const UInt32 before = mac::TickCount();
    SetGammaTable(t, nullptr);
    EXPECT_EQ(mac::TickCount(), before);  // no wait
    DisplayTable shown = ReadDisplay();
    ASSERT_EQ(shown.r.size(), 256u);
    EXPECT_FLOAT_EQ(shown.r[255], 0.5f);
    EXPECT_FALSE(mac::SoftwareTransferIsIdentity());

    // Back to the start-up table in 10 steps: 9 intermediate tables a tick apart.
    FadeGammaTable(nullptr, 10, nullptr);
    EXPECT_GE(mac::TickCount() - before, 9u);
    EXPECT_LE(mac::TickCount() - before, 10u);
    shown = ReadDisplay();
    EXPECT_FLOAT_EQ(shown.r[255], 1.0f);  // exactly the target
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());
    EXPECT_EQ(std::memcmp(*currentGAMMA, *origGAMMA, sizeof(GammaTable)), 0);
    DisposeGTable(&t);
}

TEST_F(Fading, FadeToAColourEndsOnFlatChannels)
{
    Start(256, true);
    const mac::RGBColor c{65535, 32768, 0};
    FadeGammaColor(&c, 5, nullptr);
    for (int i : {0, 100, 255}) {
        EXPECT_FLOAT_EQ((*currentGAMMA)->red[i], 1.0f);
        EXPECT_NEAR((*currentGAMMA)->green[i], 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ((*currentGAMMA)->blue[i], 0.0f);
    }
    DisplayTable shown = ReadDisplay();
    EXPECT_FLOAT_EQ(shown.r[0], 1.0f);
    EXPECT_FLOAT_EQ(shown.b[255], 0.0f);
    float scale[3], offset[3];
    mac::SoftwareTransferLinear(scale, offset);
    EXPECT_FLOAT_EQ(scale[0], 0.0f);
    EXPECT_FLOAT_EQ(offset[0], 1.0f);
    EXPECT_NEAR(offset[1], 0.5f, 1e-4f);
}

// A fade takes a tick a step only where it can be seen: in full screen, on
// the program's own frames. In a window, or before the program has one (the
// start's fade to black in 50 steps), it goes straight to its end.
TEST_F(Fading, AFadeWaitsOnlyWhereItShows)
{
    struct Case {
        bool fullScreen;
        bool window;
        UInt32 ticks;
    };
    for (const Case c : {Case{true, true, 49}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << (c.fullScreen ? "full screen" : "in a window")
                                        << (c.window ? ", a window open" : ", no window"));
        Start(256, c.fullScreen);
        if (c.window) OpenWindow();
        const mac::RGBColor black{0, 0, 0};
        const UInt32 before = mac::TickCount();
        FadeGammaColor(&black, 50, nullptr);
        const UInt32 waited = mac::TickCount() - before;
        EXPECT_GE(waited, c.ticks);
        EXPECT_LE(waited, c.ticks ? c.ticks + 1 : 0);
        EXPECT_FLOAT_EQ((*currentGAMMA)->red[255], 0.0f);  // the fade's end either way
        EXPECT_EQ(ReadDisplay().r[255], c.fullScreen ? 0.0f : 1.0f);
        TearDown();
        window = nullptr;
    }
}

TEST_F(Fading, AFadeInAWindowNeverTouchesTheDisplay)
{
    Start(256, false);
    const mac::RGBColor black{0, 0, 0};
    FadeGammaColor(&black, 8, nullptr);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());
    EXPECT_FLOAT_EQ(ReadDisplay().r[255], 1.0f);
    EXPECT_FLOAT_EQ((*currentGAMMA)->red[255], 0.0f);
    // The engine's idea of the table follows the fade: fading back starts from black.
    FadeGammaTable(nullptr, 2, nullptr);
    EXPECT_FLOAT_EQ((*currentGAMMA)->red[255], 1.0f);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());
}

TEST_F(Fading, DisposeFadingPutsTheStartupTableBack)
{
    Start(256, true);
    const mac::RGBColor black{0, 0, 0};
    SetGammaColor(&black, nullptr);
    EXPECT_FALSE(mac::SoftwareTransferIsIdentity());
    DisposeFading();
    EXPECT_EQ(gammaFadingINITED, 0);
    EXPECT_EQ(currentGAMMA, nullptr);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());
    // Without the tables every operation does nothing.
    SetGammaColor(&black, nullptr);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());
    GammaHandle t = reinterpret_cast<GammaHandle>(mac::NewHandleClear(sizeof(GammaTable)));
    EXPECT_EQ(GetDeviceGammaTable(t, nullptr), -1);
    EXPECT_EQ(SetDeviceGammaTable(t, nullptr), -1);
    DisposeGTable(&t);
}

TEST_F(Fading, MonitorWithoutModesLeavesFadingUnavailable)
{
    mac::FakeDisplay d;
    d.bounds = {0, 0, 640, 480};
    d.current = mac::DisplayModeInfo{1, 640, 480, 32, 3, 60.0f};
    mac::SetFakeDisplaysForTesting({d});
    mac::ReporterReset();
    InitFading();
    EXPECT_EQ(gammaFadingINITED, 0);
    ASSERT_NE(mac::ReporterRecent(0), nullptr);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "Unable to initialize the monitor.  Gamma fading will not be available.");
    // The colour tables exist all the same.
    EXPECT_EQ(clutFadingINITED, 1);
}

TEST_F(Fading, ScreenTablesOnATrueColourDeviceAreOnlyKept)
{
    Start(256, false);
    ASSERT_EQ(clutFadingINITED, 1);
    const mac::RGBColor red{65535, 0, 0};
    SetScreenColor(&red, nullptr);
    EXPECT_EQ((*currentCLUT)->ctTable[0].rgb.red, 65535);
    EXPECT_EQ((*currentCLUT)->ctTable[255].rgb.green, 0);
    mac::CTabHandle out = nullptr;
    NewCTable(&out);
    GetScreenTable(out, nullptr);
    EXPECT_EQ((*out)->ctTable[17].rgb.red, 65535);
    mac::DisposeCTable(out);
}

TEST(GammaTables, BuildGTable)
{
    GammaTable table{};
    GammaTable* master = &table;
    GammaHandle t = &master;
    const mac::RGBColor tint{65535, 32768, 0};
    BuildGTable(t, &tint, 0.5f, 0.5f);  // offset 0.125, white slope 0.25
    EXPECT_FLOAT_EQ(table.red[0], 0.125f);
    EXPECT_FLOAT_EQ(table.red[255], 0.375f);
    EXPECT_NEAR(table.green[255], 0.125f + 0.125f, 1e-4f);
    EXPECT_FLOAT_EQ(table.blue[255], 0.125f);
    // Out-of-range brightness and contrast are clamped: flat 0.5.
    BuildGTable(t, nullptr, 2.0f, -1.0f);
    EXPECT_FLOAT_EQ(table.red[0], 0.5f);
    EXPECT_FLOAT_EQ(table.blue[255], 0.5f);
    // Full brightness and contrast, no tint: the identity.
    BuildGTable(t, nullptr, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(table.green[0], 0.0f);
    EXPECT_FLOAT_EQ(table.green[51], 0.2f);
    EXPECT_FLOAT_EQ(table.green[255], 1.0f);
}

TEST(GammaTables, InterpolateFloats)
{
    float src[128];
    for (int i = 0; i < 128; ++i) src[i] = float(i) / 127.0f + (i == 127 ? 0.25f : 0.0f);
    float dst[256];
    InterpolateFloats(src, dst, 128, 256);
    EXPECT_FLOAT_EQ(dst[0], src[0]);
    EXPECT_FLOAT_EQ(dst[255], src[127]);  // the last entry is kept
    EXPECT_NEAR(dst[2], (src[0] + (src[1] - src[0]) * (2.0f * 127.0f / 255.0f)), 1e-6f);

    // Downsampling hits the ends too, with no read past them.
    float down[3];
    InterpolateFloats(dst, down, 256, 3);
    EXPECT_FLOAT_EQ(down[0], dst[0]);
    EXPECT_FLOAT_EQ(down[2], dst[255]);

    float one[1] = {7.0f};
    InterpolateFloats(src, one, 128, 1);
    EXPECT_FLOAT_EQ(one[0], src[0]);
    InterpolateFloats(src, dst, 0, 256);
    EXPECT_FLOAT_EQ(dst[255], 0.0f);
    InterpolateFloats(src, dst, 128, 128);
    EXPECT_FLOAT_EQ(dst[127], src[127]);
    float same[2] = {1.0f, 2.0f};
    InterpolateFloats(same, same, 2, 2);
    EXPECT_FLOAT_EQ(same[1], 2.0f);
}

}  // namespace
