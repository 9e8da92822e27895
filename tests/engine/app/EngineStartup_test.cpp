#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/Reporter.h"

namespace {

// Runs Startup afresh with the application record at `depth`.
void StartAtDepth(UInt8 depth)
{
    UInt8 saved = APPL.gameDepth;
    APPL.gameDepth = depth;
    ResetStartupForTesting();
    ToolBoxInit();
    Startup();
    APPL.gameDepth = saved;
}

TEST(Startup, GreyLevelsAtSixteenBitsRunFromWhiteToBlack)
{
    StartAtDepth(16);
    EXPECT_EQ(grayRGBINDEX[0], 0x7FFF);
    EXPECT_EQ(grayRGBINDEX[15], 0);
    for (int i = 1; i < 16; ++i) {
        UInt16 c = grayRGBINDEX[i];
        EXPECT_LT(c, grayRGBINDEX[i - 1]) << i;
        EXPECT_EQ(c >> 10, (c >> 5) & 31) << i;  // a grey: the same 5 bits in each channel
        EXPECT_EQ(c >> 10, c & 31) << i;
    }
    const UInt8 indexes[16] = {0, 32, 64, 96, 128, 160, 192, 224, 31, 63, 95, 127, 159, 191, 223, 255};
    EXPECT_EQ(std::memcmp(grayINDEX, indexes, 16), 0);
}

TEST(Startup, GreyLevelsAreLeftAloneAtThirtyTwoBitsAndCopiedAtEight)
{
    for (int i = 0; i < 16; ++i) grayRGBINDEX[i] = 0xABCD;
    StartAtDepth(32);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(grayRGBINDEX[i], 0xABCD) << i;

    BuildGrayTables(8);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(grayRGBINDEX[i], grayINDEX[i]) << i;
}

TEST(Startup, RegistersTheApplicationAndEngineIconFamilies)
{
    OSType savedCreator = APPL.creator;
    APPL.creator = mac::FourCC("GHtt");
    StartAtDepth(16);
    APPL.creator = savedCreator;
    EXPECT_EQ(RegisteredIconCode(128), mac::FourCC("GHtt"));
    EXPECT_EQ(RegisteredIconCode(2015), mac::FourCC("gmpd"));
    EXPECT_EQ(RegisteredIconCode(2024), mac::FourCC("onln"));
}

TEST(Startup, ToolBoxInitDoesItsWorkOnce)
{
    ResetStartupForTesting();
    cursorVIS = 0;
    whiteRGB = {0, 0, 0};
    ToolBoxInit();
    EXPECT_EQ(cursorVIS, 1);
    EXPECT_EQ(whiteRGB.red, 65535);
    EXPECT_EQ(blackPATT[3], 0xFF);
    EXPECT_EQ(grayPATT[0], 0xAA);
    EXPECT_EQ(grayPATT[1], 0x55);

    cursorVIS = 0;
    ToolBoxInit();
    EXPECT_EQ(cursorVIS, 0);  // the second call did nothing
    cursorVIS = 1;
}

TEST(Startup, TheBundleFoldersAreTheDataFolderAndItsSubfolders)
{
    ActivateBundleResources(nullptr);
    ASSERT_NE(resourcesFoldURL[0], 0);
    EXPECT_NE(appFolderURL[0], 0);
    std::string res = resourcesFoldURL;
    EXPECT_EQ(std::string(fontsFoldURL), res + "/Fonts");
    EXPECT_EQ(std::string(layoutsFoldURL), res + "/Layouts");
    DeactivateBundleResources();
    EXPECT_EQ(resourcesFoldURL[0], 0);
}

int disposeGlobalsCalls = 0;
int fadeInCalls = 0;

TEST(Shutdown, WithReturnAfterItTakesTheEngineDownAndReturns)
{
    ResetStartupForTesting();
    disposeGlobalsCalls = 0;
    fadeInCalls = 0;
    auto savedDispose = APPL.disposeGlobals;
    auto savedFade = APPL.videoFadeIn;
    UInt8 savedGameWindow = APPL.gameWindow;
    APPL.disposeGlobals = [] { ++disposeGlobalsCalls; };
    APPL.videoFadeIn = [] { ++fadeInCalls; };
    APPL.gameWindow = 1;
    audioPREFS.soundOn = audioPREFS.musicOn = 1;
    InitSoundMixer();
    InitMusicMixer();
    InitMusicProcess();
    cursorVIS = 0;

    Shutdown(true);

    EXPECT_EQ(shuttingDown, 1);
    EXPECT_EQ(disposeGlobalsCalls, 1);
    EXPECT_EQ(fadeInCalls, 1);
    EXPECT_EQ(s_mixerInited + m_mixerInited, 0);
    EXPECT_EQ(MusicProcessRef, nullptr);
    EXPECT_EQ(cursorVIS, 1);

    APPL.disposeGlobals = savedDispose;
    APPL.videoFadeIn = savedFade;
    APPL.gameWindow = savedGameWindow;
    ResetStartupForTesting();
}

TEST(ShutdownDeathTest, EndsTheProcessWithZeroNormallyAndOneAfterAFatalError)
{
    EXPECT_EXIT(
        {
            ResetStartupForTesting();
            errorShutdown = 0;
            Shutdown(false);
            std::fprintf(stderr, "returned\n");
            std::exit(7);
        },
        ::testing::ExitedWithCode(0), "");

    EXPECT_EXIT(
        {
            ResetStartupForTesting();
            errorShutdown = 0;
            ErrorDialog("broken"_p, "Test()"_p, 0, 1);
            std::exit(7);
        },
        ::testing::ExitedWithCode(1), "Error:  broken");
}

TEST(ShutdownDeathTest, AFatalErrorDuringShutdownStillEndsWithOne)
{
    EXPECT_EXIT(
        {
            ResetStartupForTesting();
            errorShutdown = 0;
            APPL.disposeGlobals = [] { ErrorDialog("while leaving"_p, "DisposeGlobals()"_p, 0, 1); };
            Shutdown(false);
            std::exit(7);
        },
        ::testing::ExitedWithCode(1), "while leaving");
}

}  // namespace
