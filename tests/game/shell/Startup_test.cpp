#include "game/shell/Startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Appl.h"
#include "engine/app/Gamma.h"
#include "engine/app/InputDevices.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameHooks.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/FrameList.h"
#include "game/shell/InputHooks.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/TestRun.h"
#include "platform/Menus.h"
#include "tests/engine/CursorAndEvents.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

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
    EXPECT_EQ(APPL.saveCustomPrefs, &SavePlayerPrefs);
    EXPECT_EQ(APPL.prefsDialog, &PrefsDialog);
    EXPECT_EQ(APPL.videoFadeIn, &VideoFadeIn);
    EXPECT_EQ(APPL.videoFadeOut, &VideoFadeOut);
    EXPECT_EQ(APPL.saveDemo, &SaveDemo);
    EXPECT_EQ(APPL.initLocalMenus, &InitLocalMenus);
    EXPECT_EQ(APPL.updateLocalMenus, &UpdateLocalMenus);
    EXPECT_EQ(APPL.initLocalAppleEvents, &InitLocalAppleEvents);
    EXPECT_EQ(APPL.aeOpenFile, &AE_OpenFile);
    EXPECT_EQ(APPL.realignBuildPixMap, &RealignBuildPixMap);
    EXPECT_EQ(APPL.saveDemoPrefs, &SaveDemoPrefs);
    EXPECT_EQ(APPL.restoreDemoPrefs, &RestoreDemoPrefs);
    EXPECT_NE(APPL.initInputNeeds, nullptr);
    EXPECT_EQ(APPL.processInputs, &ProcessInputs);
    EXPECT_EQ(APPL.resetInputs, &ResetInputs);
    EXPECT_EQ(APPL.anyISInput, &AnyHIDInput);
    EXPECT_EQ(APPL.doInterruptInput, &DoInterruptInput);
    // Left unset: the game has no keyboard dialog, disposes of nothing and
    // takes no URLs.
    EXPECT_EQ(APPL.keyboardDialog, nullptr);
    EXPECT_EQ(APPL.disposeGlobals, nullptr);
    EXPECT_EQ(APPL.aeOpenFilesDone, nullptr);
    EXPECT_EQ(APPL.aeGetURL, nullptr);
    APPL = saved;
}

// The game's menus: "File" with its three commands and their keys, "Edit",
// and the window menu; building the bar again adds nothing twice.
TEST(Startup, LocalMenusCarryTheHeroCommands)
{
    InitLocalMenus();
    InitLocalMenus();
    mac::MenuRef file = mac::GetMenuHandle(129);
    mac::MenuRef edit = mac::GetMenuHandle(130);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(mac::GetMenuHandle(131), nullptr);
    ASSERT_EQ(mac::CountMenuItems(file), 3);
    const struct {
        const char* text;
        SInt16 key;
    } items[] = {{"New Hero\xC9", 'N'}, {"Hero Prefs\xC9", 'I'}, {"Delete Hero\xC9", 8}};
    for (SInt16 i = 0; i < 3; ++i) {
        Str255 text;
        mac::GetMenuItemText(file, i + 1, text);
        EXPECT_EQ(Text(text), items[i].text);
        SInt16 key = 0;
        mac::GetItemCmd(file, i + 1, &key);
        EXPECT_EQ(key, items[i].key);
    }
    ASSERT_EQ(mac::CountMenuItems(edit), 6);
    EXPECT_FALSE(mac::IsMenuItemEnabled(edit, 1));  // Undo
    SInt16 key = 0;
    mac::GetItemCmd(edit, 3, &key);
    EXPECT_EQ(key, 'X');
    mac::ResetMenusForTesting();
}

// The video fades make the grey table: each entry of the screen's start-up
// table turned grey at half its brightness; the fade in ends on the
// start-up gamma.
TEST(Startup, VideoFadesMakeAHalfBrightGreyTable)
{
    // The fade out hides the cursor and the fade in leaves showing it to the
    // screen that follows: put back after.
    const SavedCursorAndEvents cursor;
    InitFading();
    mac::CTabHandle original = GetOrigCTable();
    ASSERT_NE(original, nullptr);
    VideoFadeOut();
    ASSERT_NE(grayClut, nullptr);
    ASSERT_EQ((*grayClut)->ctSize, (*original)->ctSize);
    for (int i = 0; i <= (*grayClut)->ctSize; ++i) {
        const mac::RGBColor& o = (*original)->ctTable[i].rgb;
        const mac::RGBColor& g = (*grayClut)->ctTable[i].rgb;
        EXPECT_EQ(g.red, g.green) << i;
        EXPECT_EQ(g.green, g.blue) << i;
        const int brightest = std::max({o.red, o.green, o.blue});
        EXPECT_NEAR(g.red, brightest / 2, 2) << i;
    }
    VideoFadeIn();
    EXPECT_NE(grayClut, nullptr);
    ASSERT_TRUE(currentGAMMA && origGAMMA);
    EXPECT_EQ(std::memcmp(*currentGAMMA, *origGAMMA, sizeof(GammaTable)), 0);
    cursor.Restore();
}

// The title hero's hand-over: the run into the castle (action 233) or off to
// training (action 155), sized to the run's first frame about his centre
// with his feet kept, and the main screen told what comes next.
TEST(Startup, TheTitleHeroRunsIntoTheCastleOrOffToTraining)
{
    ASSERT_EQ(runenterFRAME_ID, 233);
    ASSERT_EQ(runFRAME_ID, 155);
    SetupFrames();
    const Frame savedEnter = runenterFRAME[0], savedRun = runFRAME[0];
    runenterFRAME[0].setFrame(0, 0, 40, 60);
    runFRAME[0].setFrame(0, 0, 48, 50);

    HERO.rect = Rect{100, 200, 164, 232};
    HERO.action = 232;
    EnterCastle();
    EXPECT_EQ(HERO.prevAction, 232);
    EXPECT_EQ(HERO.action, 233);
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.rect.left, 196);
    EXPECT_EQ(HERO.rect.right, 236);
    EXPECT_EQ(HERO.rect.top, 104);
    EXPECT_EQ(HERO.rect.bottom, 164);
    EXPECT_EQ(HERO.facing, -1);
    EXPECT_EQ(HERO.animDir, 1);
    EXPECT_EQ(HERO.fadeLevel, 32);
    EXPECT_EQ(HERO.stepVolume, 255);
    EXPECT_EQ(HERO.entryChoice, 1);
    EXPECT_EQ(HERO.counter, 0);
    EXPECT_EQ(HERO.centreX8, (216 + 4) * 256);
    EXPECT_EQ(HERO.centreY8, 134 * 256);
    EXPECT_EQ(HERO.scalePct, 100);
    EXPECT_EQ(mainScreenMode, 1);

    HERO.rect = Rect{100, 200, 164, 232};
    EnterTraining();
    EXPECT_EQ(HERO.action, 155);
    EXPECT_EQ(HERO.rect.left, 192);
    EXPECT_EQ(HERO.rect.right, 240);
    EXPECT_EQ(HERO.rect.top, 114);
    EXPECT_EQ(HERO.rect.bottom, 164);
    EXPECT_EQ(HERO.flipH, 1);
    EXPECT_EQ(HERO.facing, -1);
    EXPECT_EQ(HERO.entryChoice, 2);
    EXPECT_EQ(mainScreenMode, 2);

    mainScreenMode = 0;
    HERO.SetFrame(nullptr);
    runenterFRAME[0] = savedEnter;
    runFRAME[0] = savedRun;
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
    EXPECT_NE(::PadWStartup, nullptr);
    EXPECT_NE(::PadWConfigure, nullptr);
    EXPECT_NE(::PadWInit, nullptr);
    EXPECT_NE(::PadWElementList_Flush, nullptr);
    EXPECT_NE(::PadWElement_GetComplexState, nullptr);
    EXPECT_NE(::PadWElementList_GetNextEvent, nullptr);
    EXPECT_EQ(ispREADY, 1);
    EXPECT_EQ(ispTRIED, 1);
}

}  // namespace
