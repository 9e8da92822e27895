#include "game/shell/Startup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Appl.h"
#include "engine/InputDevices.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameHooks.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/InputHooks.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The record the engine starts from: the game's names, creator, depths, demo
// buffer, room and pixmaps, and every hook the game provides.
TEST(Startup, FillsTheApplicationRecordWithTheGamesIdentityAndHooks)
{
    const ApplInfo saved = APPL;
    FillApplicationRecord();
    EXPECT_EQ(Text(APPL.name), "Gloamhold 3");
    EXPECT_EQ(Text(APPL.shortName), "GH3");
    EXPECT_EQ(Text(APPL.prefsName), "GH3 Prefs");
    EXPECT_EQ(APPL.creator, kGameCreator);
    EXPECT_EQ(APPL.gameDepth, 16);
    EXPECT_EQ(APPL.auxDepth, 16);
    EXPECT_EQ(APPL.gameWindow, 1);
    EXPECT_EQ(APPL.bundleResources, 1);
    EXPECT_EQ(APPL.hasGamePrefs, 1);
    EXPECT_EQ(APPL.demoBufferSize, 100000);
    EXPECT_EQ(APPL.level, &mainLEVEL);
    EXPECT_EQ(APPL.backPMap, &backPMAP);
    EXPECT_EQ(APPL.heroPMap, &heroPMAP);
    EXPECT_EQ(APPL.forePMap, &forePMAP);

    EXPECT_EQ(APPL.customEvents, &CustomEvents);
    EXPECT_EQ(APPL.aboutDialog, &AboutDialog);
    EXPECT_EQ(APPL.newCustomPrefs, &NewCustomPrefs);
    EXPECT_EQ(APPL.loadCustomPrefs, &LoadCustomPrefs);
    EXPECT_EQ(APPL.saveCustomPrefs, &SaveCustomPrefs);
    EXPECT_EQ(APPL.prefsDialog, &PrefsDialog);
    EXPECT_EQ(APPL.videoFadeIn, &VideoFadeIn);
    EXPECT_EQ(APPL.videoFadeOut, &VideoFadeOut);
    EXPECT_EQ(APPL.saveDemo, &SaveDemo);
    EXPECT_NE(APPL.initInputNeeds, nullptr);
    EXPECT_EQ(APPL.processInputs, &ProcessInputs);
    EXPECT_EQ(APPL.resetInputs, &ResetInputs);
    EXPECT_EQ(APPL.anyISInput, &AnyHIDInput);
    EXPECT_EQ(APPL.doInterruptInput, &DoInterruptInput);
    // Left unset: the game has no keyboard dialog and disposes of nothing.
    EXPECT_EQ(APPL.keyboardDialog, nullptr);
    EXPECT_EQ(APPL.disposeGlobals, nullptr);
    APPL = saved;
}

TEST(Startup, QuitRequestSetsTheFlagOnce)
{
    applQUIT = 0;
    QuitApplication();
    EXPECT_EQ(applQUIT, 1);
    QuitApplication();
    EXPECT_EQ(applQUIT, 1);
    applQUIT = 0;
}

// The controller helper, when it can start, comes with all six functions and
// marks the devices ready; without it nothing is marked.
TEST(Startup, ControllerHelperBringsItsSixFunctions)
{
    if (InitPadwright() != 0) {
        EXPECT_EQ(ispREADY, 0);
        return;
    }
    EXPECT_NE(PadWStartup, nullptr);
    EXPECT_NE(PadWConfigure, nullptr);
    EXPECT_NE(PadWInit, nullptr);
    EXPECT_NE(PadWElementList_Flush, nullptr);
    EXPECT_NE(PadWElement_GetComplexState, nullptr);
    EXPECT_NE(PadWElementList_GetNextEvent, nullptr);
    EXPECT_EQ(ispREADY, 1);
    EXPECT_EQ(ispTRIED, 1);
}

}  // namespace
