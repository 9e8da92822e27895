#include "engine/app/BrightAndTables.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Appl.h"
#include "engine/gfx/ColorTables.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Displays.h"
#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/PixMaps.h"
#include "platform/Displays.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

float DisplayRed(int entry)
{
    float r[256], g[256], b[256];
    UInt32 count = 0;
    mac::GetDisplayTransferByTable(1, 256, r, g, b, &count);
    return r[entry];
}

void RecordExit(int) {}

// Runs a call that ends in a fatal report and returns the report's text and
// detail line; the program is not ended.
std::string FatalReport(void (*call)())
{
    mac::ReporterReset();
    SetShutdownExitForTesting(RecordExit);
    call();
    SetShutdownExitForTesting(nullptr);
    errorShutdown = 0;
    ResetStartupForTesting();
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    return r ? Text(r->message) + " | " + Text(r->detail) : std::string("(no report)");
}

// A fake 60 Hz display, the animation tables and a main colour table whose
// entries 1-5 are known colours, on a manual clock.
class Brightness : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::SetClock(&clock);
        mac::FakeDisplay d;
        d.bounds = {0, 0, 640, 480};
        d.current = mac::DisplayModeInfo{1, 640, 480, 32, 3, 60.0f};
        d.modes = {d.current};
        mac::SetFakeDisplaysForTesting({d});
        savedGameWindow = APPL.gameWindow;
        APPL.gameWindow = 0;
        savedCLUT = mainCLUT;
        mainCLUT = nullptr;
        NewCTable(&mainCLUT);
        const mac::RGBColor colours[] = {{65535, 0, 1000}, {0, 65535, 0}, {0, 0, 65535}, {1, 2, 3}, {40000, 20000, 0}};
        for (int i = 0; i < 5; ++i) (*mainCLUT)->ctTable[1 + i].rgb = colours[i];
        mac::ReporterReset();
        PrepAnimation();
        SetScreenClut(kCurrentClutID);
        mainBRIGHT = kBrightNormal;
    }
    void TearDown() override
    {
        StopAnimation();
        for (SInt32 i = 0; i < kBrightLevels; ++i) {
            if (brightCLUT[i]) mac::DisposeCTable(brightCLUT[i]);
            brightCLUT[i] = nullptr;
            DisposeGTable(&brightGAMMA[i]);
            DisposeLookupTable(&brightTABLE[i]);
        }
        DisposeAnimCLUTs();
        if (mainPLTT) mac::DisposePalette(mainPLTT);
        mainPLTT = nullptr;
        mac::DisposeCTable(mainCLUT);
        mainCLUT = savedCLUT;
        DisposeDisplays(mainDISPLAY);
        DisposeDisplayAPI();
        mac::ClearFakeDisplaysForTesting();
        mac::SetClock(nullptr);
        fullScreenMode = 0;
        fullScreenTried = 0;
        APPL.gameWindow = savedGameWindow;
        mainBRIGHT = kBrightNormal;
    }
    static void FullScreen(bool on)
    {
        fullScreenMode = on;
        fullScreenTried = 1;
    }
    static mac::RGBColor Colour(SInt32 level, SInt32 entry) { return (*brightCLUT[level])->ctTable[entry].rgb; }

    mac::ManualClock clock{1000000000ull};
    UInt8 savedGameWindow = 0;
    mac::CTabHandle savedCLUT = nullptr;
};

TEST_F(Brightness, PrepAnimationMakesTheColourRequestList)
{
    ASSERT_NE(colorRCRD, nullptr);
    const UInt16* words = reinterpret_cast<const UInt16*>(colorRCRD);
    EXPECT_EQ(words[0], 255);
    EXPECT_EQ(words[1], 0);
    EXPECT_EQ(words[256], 255);
    EXPECT_EQ(gammaFadingINITED, 1);
    ASSERT_NE(mainPLTT, nullptr);
}

TEST_F(Brightness, BrightGammasFromABaseTable)
{
    GammaHandle base = nullptr;
    ASSERT_EQ(NewGTable(&base), mac::noErr);
    std::fill_n((*base)->red, 3 * kGammaEntries, 0.8f);
    BuildBrightGammas(base);
    struct Case {
        SInt32 level;
        float value;
    } cases[] = {{0, 0.0f}, {12, 0.4f}, {24, 0.8f}, {36, 0.9f}, {48, 1.0f}, {1, 0.8f / 24.0f}, {47, 1.0f - 0.2f / 24.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ((*brightGAMMA[c.level])->red[7], c.value) << c.level;
        EXPECT_FLOAT_EQ((*brightGAMMA[c.level])->blue[255], c.value) << c.level;
    }
    // Without a base: the start-up table (here the identity).
    BuildBrightGammas(nullptr);
    EXPECT_FLOAT_EQ((*brightGAMMA[12])->green[255], 0.5f);
    EXPECT_FLOAT_EQ((*brightGAMMA[36])->green[0], 0.5f);
    DisposeGTable(&base);
}

TEST_F(Brightness, DarkFaderScalesTowardsBlack)
{
    BuildDarkFader(kCurrentClutID);
    // 65535 at level 12: 65535 - (12 x 65535) / 24 = 65535 - 32767 = 32768.
    EXPECT_EQ(Colour(12, 1).red, 32768);
    EXPECT_EQ(Colour(12, 1).green, 0);
    EXPECT_EQ(Colour(12, 1).blue, 500);
    EXPECT_EQ(Colour(1, 1).red, 65535 - (23 * 65535) / 24);
    EXPECT_EQ(Colour(0, 1).red, 0);
    EXPECT_EQ(Colour(0, 255).blue, 0);
    for (SInt32 i = 0; i < 256; ++i) {
        const mac::RGBColor a = Colour(24, i), b = (*mainCLUT)->ctTable[i].rgb;
        ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << i;
    }
    for (SInt32 level = 0; level <= 24; ++level) EXPECT_NE(brightTABLE[level], nullptr) << level;
}

TEST_F(Brightness, BrightClutsScaleTowardsWhite)
{
    BuildBrightCluts(kCurrentClutID);
    EXPECT_EQ(Colour(36, 1).green, 32768);  // 0 + (12 x 65536) / 24
    for (SInt32 level = 25; level <= 48; ++level) {
        EXPECT_EQ(Colour(level, 1).red, 65535) << level;
        EXPECT_EQ(Colour(level, 3).blue, 65535) << level;
    }
    EXPECT_EQ(Colour(48, 4).red, 65535);
    EXPECT_EQ(Colour(47, 4).red, 1 + (23 * 65535) / 24);
    EXPECT_EQ(Colour(12, 1).red, 32768);  // the dark half is built too
    EXPECT_NE(brightTABLE[48], nullptr);
}

TEST_F(Brightness, BuildingOutOfOrderIsReported)
{
    mac::DisposePalette(mainPLTT);
    mainPLTT = nullptr;
    EXPECT_EQ(FatalReport([] { BuildBrightCluts(kCurrentClutID); }),
              "Error:  Program Error:  SetScreenClut() must be called once before BuildBrightCluts(). | ");
    EXPECT_EQ(FatalReport([] { BlackenScreen(); }), "Error:  Black window is not initialized! | BlackenScreen()");
}

TEST_F(Brightness, CycleEntriesRotatesFourColours)
{
    CycleEntries(1, 2, 3, 4, 10, 0);
    auto same = [](mac::RGBColor a, mac::RGBColor b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; };
    auto main = [](SInt32 i) { return (*mainCLUT)->ctTable[i].rgb; };
    auto anim = [](SInt32 k, SInt32 i) { return (*oldAnimCLUT[k])->ctTable[i].rgb; };
    for (SInt32 j = 0; j < 4; ++j) EXPECT_TRUE(same(anim(0, 10 + j), main(1 + j))) << j;
    EXPECT_TRUE(same(anim(1, 10), main(4)));
    EXPECT_TRUE(same(anim(1, 11), main(1)));
    EXPECT_TRUE(same(anim(2, 10), main(3)));
    EXPECT_TRUE(same(anim(3, 10), main(2)));
    EXPECT_TRUE(same(anim(3, 13), main(1)));
    // A run past the tables' end changes nothing.
    const mac::RGBColor last = anim(0, 255);
    CycleEntries(5, 5, 5, 5, 253, 0);
    EXPECT_TRUE(same(anim(0, 255), last));
}

TEST_F(Brightness, StepsStopAtTheEnds)
{
    BuildBrightGammas(nullptr);
    FullScreen(true);
    mainBRIGHT = kBrightWhite;
    const mac::RGBColor black{0, 0, 0};
    SetGammaColor(&black, nullptr);  // something Brighter would overwrite
    Brighter();
    EXPECT_EQ(mainBRIGHT, kBrightWhite);
    EXPECT_FLOAT_EQ(DisplayRed(255), 0.0f);
    mainBRIGHT = kBrightBlack;
    Darker();
    EXPECT_EQ(mainBRIGHT, kBrightBlack);
    EXPECT_FLOAT_EQ(DisplayRed(255), 0.0f);
    Brighter();
    EXPECT_EQ(mainBRIGHT, 1);
    EXPECT_FLOAT_EQ(DisplayRed(255), 1.0f / 24.0f);
}

TEST_F(Brightness, LevelsShowTheirGammaInFullScreenOnly)
{
    BuildBrightGammas(nullptr);
    SetBright(12);
    EXPECT_EQ(mainBRIGHT, 12);
    EXPECT_FLOAT_EQ(DisplayRed(255), 1.0f);  // a window: the display is left alone
    EXPECT_FLOAT_EQ((*currentGAMMA)->red[255], 0.5f);

    FullScreen(true);
    SetFastBright(36);
    EXPECT_FLOAT_EQ(DisplayRed(0), 0.5f);
    MinBright();
    EXPECT_EQ(mainBRIGHT, 0);
    EXPECT_FLOAT_EQ(DisplayRed(255), 0.0f);
    NormBright();
    EXPECT_EQ(mainBRIGHT, 24);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());
    MaxBright();
    EXPECT_FLOAT_EQ(DisplayRed(0), 1.0f);
    FadeOut();
    EXPECT_EQ(mainBRIGHT, 0);
    EXPECT_FLOAT_EQ(DisplayRed(255), 0.0f);
    FadeIn();
    EXPECT_EQ(mainBRIGHT, 24);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());

    // A level outside the tables is stored and shows nothing.
    SetBright(60);
    EXPECT_EQ(mainBRIGHT, 60);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());
}

TEST_F(Brightness, WhiteInAndWhiteOutStepATickALevel)
{
    BuildBrightGammas(nullptr);
    FullScreen(true);
    const UInt32 start = mac::TickCount();
    WhiteOut();
    EXPECT_EQ(mainBRIGHT, kBrightWhite);
    EXPECT_FLOAT_EQ(DisplayRed(0), 1.0f);
    EXPECT_GE(mac::TickCount() - start, 24u);
    WhiteIn();
    EXPECT_EQ(mainBRIGHT, kBrightNormal);
    EXPECT_TRUE(mac::SoftwareTransferIsIdentity());
}

}  // namespace
