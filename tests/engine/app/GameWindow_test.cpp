// The game window: the all-events and game modes, the menu-bar rule of
// HideInterface, the screen-mode switch, the lock and the window routines.
#include "engine/app/GameWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/Displays.h"
#include "engine/app/Engine.h"
#include "engine/app/Menus.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "platform/Displays.h"
#include "platform/Events.h"
#include "platform/Memory.h"
#include "platform/Menus.h"
#include "platform/Windows.h"
#include "tests/engine/ShownFrame.h"

namespace {

std::string MenuItemText(mac::MenuRef menu, SInt16 item)
{
    Str255 text{};
    mac::GetMenuItemText(menu, item, text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

// The application menu as the game builds it, and a second menu that starts
// disabled.
class AllEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mac::EnsureVideo());
        mac::ResetMenusForTesting();
        apple = mac::NewMenu(128, "\x14"_p);
        mac::InsertMenu(apple, 0);
        mac::AppendMenu(apple, "About;Preferences...;Hide;Hide Others;Quit/Q"_p);
        mac::SetMenuItemCommandID(apple, 2, mac::FourCC("pref"));
        mac::SetMenuItemCommandID(apple, 3, mac::FourCC("hide"));
        mac::SetMenuItemCommandID(apple, 4, mac::FourCC("hido"));
        mac::SetMenuItemCommandID(apple, 5, mac::FourCC("quit"));
        baseCount = mac::CountMenuItems(apple);
        other = mac::NewMenu(129, "File"_p);
        mac::InsertMenu(other, 0);
        mac::AppendMenu(other, "Open"_p);
        mac::DisableMenuItem(other, 0);
        allEvents = 1;
        menusEnabled = 1;
    }
    void TearDown() override
    {
        EnableAllEvents();
        MySetSystemUIMode = nullptr;
        mac::ResetMenusForTesting();
        mac::AssociateMouseAndMouseCursorPosition(mac::kTrue);
        while (!mac::CursorIsVisible()) mac::ShowCursor();
    }

    bool CommandEnabled(OSType cmd)
    {
        mac::MenuRef menu = nullptr;
        mac::MenuItemIndex item = 0;
        EXPECT_EQ(mac::GetIndMenuItemWithCommandID(apple, cmd, 1, &menu, &item), mac::noErr);
        return mac::IsMenuItemEnabled(menu, item);
    }

    mac::MenuRef apple = nullptr;
    mac::MenuRef other = nullptr;
    UInt16 baseCount = 0;
};

TEST_F(AllEventsTest, GameModeAppendsTheHideItemsOnceAndRemovesExactlyThem)
{
    DisableAllEvents();
    DisableAllEvents();
    EXPECT_FALSE(AllEventsEnabled());
    ASSERT_EQ(mac::CountMenuItems(apple), baseCount + 2);
    EXPECT_EQ(MenuItemText(apple, hideItemId), "hide");
    EXPECT_EQ(MenuItemText(apple, hideOthersItemId), "hide others");
    EXPECT_EQ(hideOthersItemId, hideItemId + 1);
    SInt16 key = 0;
    mac::GetItemCmd(apple, hideOthersItemId, &key);
    EXPECT_EQ(key, 'H');
    UInt8 modifiers = 0;
    mac::GetMenuItemModifiers(apple, hideOthersItemId, &modifiers);
    EXPECT_EQ(modifiers, mac::kMenuOptionModifier);
    for (OSType cmd : {mac::FourCC("pref"), mac::FourCC("hide"), mac::FourCC("hido"), mac::FourCC("quit")})
        EXPECT_FALSE(CommandEnabled(cmd)) << std::hex << cmd;
    EXPECT_FALSE(mac::IsMenuItemEnabled(apple, 0));
    // Without the system's interface modes, Command-Shift-Q is captured.
    mac::MenuRef logout = mac::GetMenuHandle(1000);
    ASSERT_NE(logout, nullptr);
    EXPECT_EQ(mac::CountMenuItems(logout), 1);
    mac::GetMenuItemModifiers(logout, logoutItemId, &modifiers);
    EXPECT_EQ(modifiers, mac::kMenuShiftModifier);
    EXPECT_FALSE(mac::CursorIsVisible());

    EnableAllEvents();
    EnableAllEvents();
    EXPECT_TRUE(AllEventsEnabled());
    ASSERT_EQ(mac::CountMenuItems(apple), baseCount);
    EXPECT_EQ(MenuItemText(apple, 1), "About");
    EXPECT_EQ(MenuItemText(apple, SInt16(baseCount)), "Quit");
    for (OSType cmd : {mac::FourCC("pref"), mac::FourCC("hide"), mac::FourCC("hido"), mac::FourCC("quit")})
        EXPECT_TRUE(CommandEnabled(cmd)) << std::hex << cmd;
    EXPECT_TRUE(mac::IsMenuItemEnabled(apple, 0));
    // A menu disabled before game mode stays disabled.
    EXPECT_FALSE(mac::IsMenuItemEnabled(other, 0));
    EXPECT_EQ(mac::GetMenuHandle(1000), nullptr);
}

std::vector<std::pair<UInt32, UInt32>> uiModes;
OSStatus RecordUIMode(UInt32 mode, UInt32 options)
{
    uiModes.emplace_back(mode, options);
    return 0;
}

TEST_F(AllEventsTest, SystemInterfaceModesWhenTheSystemHasThem)
{
    uiModes.clear();
    MySetSystemUIMode = RecordUIMode;
    fullScreenTried = 1;
    fullScreenMode = 0;
    DisableAllEvents();
    EnableAllEvents();
    fullScreenMode = 1;
    DisableAllEvents();
    EnableAllEvents();
    fullScreenTried = 0;
    fullScreenMode = 0;
    EXPECT_EQ(uiModes, (std::vector<std::pair<UInt32, UInt32>>{{1, 12}, {0, 0}, {3, 12}, {3, 0}}));
    EXPECT_EQ(mac::GetMenuHandle(1000), nullptr);
}

// --- the game window --------------------------------------------------------

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mac::EnsureVideo());
        mac::ClearFakeDisplaysForTesting();
        mac::ResetMenusForTesting();
        savedRect = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        windSIZE = Point{480, 640};
        screen = mac::MainScreenBounds();
        menuBarRECT = Rect{screen.top, screen.left, SInt16(screen.top + 22), screen.right};
    }
    void TearDown() override
    {
        if (mainWIND) {
            HV_DisposeGLForWindow(mainWIND);
            mac::DisposeWindow(mainWIND);
            mainWIND = nullptr;
        }
        mac::ClearFakeDisplaysForTesting();
        mainRECT = savedRect;
        fullScreenMode = 0;
        fullScreenTried = 0;
        gameWindowLocked = 0;
        mac::ResetMenusForTesting();
        while (!mac::CursorIsVisible()) mac::ShowCursor();
    }

    void OpenGameWindow(SInt16 h, SInt16 v, bool gl = false)
    {
        Rect bounds{v, h, SInt16(v + 480), SInt16(h + 640)};
        ASSERT_EQ(mac::CreateNewWindow(mac::kPlainWindowClass, 0, &bounds, &mainWIND), mac::noErr);
        if (gl) {
            ASSERT_EQ(HV_BuildGLForWindow(mainWIND), 1);
        }
    }

    Rect screen{};
    Rect savedRect{};
};

TEST(MenuBarOverlapTest, EitherNearEdgeInsideTheOther)
{
    const Rect game{0, 0, 480, 640};
    struct Case {
        Rect bar;
        bool overlaps;
    } cases[] = {
        {{-10, -1180, 12, 100}, true},   // the window's left edge under the bar's right part
        {{-10, 600, 12, 2000}, true},    // the bar starting inside the window
        {{-30, -500, -8, 1000}, false},  // window entirely below the bar
        {{-22, 0, 0, 640}, false},       // touching only
        {{-10, 640, 12, 2000}, false},   // bar starting at the window's right edge
        {{470, -10, 492, 2000}, true},   // bar across the window's bottom
    };
    for (const Case& c : cases) EXPECT_EQ(MenuBarOverlaps(&c.bar, &game), c.overlaps) << c.bar.top << "," << c.bar.left;
}

TEST_F(GameWindowTest, HideInterfaceHidesTheMenuBarOnlyWhenItOverlaps)
{
    const SInt16 width = SInt16(screen.right - screen.left);
    // Left edge under the bar's right part, 10 pixels down: hidden.
    OpenGameWindow(SInt16(screen.left + width - 100), SInt16(screen.top + 10));
    mac::ShowMenuBar();
    HideInterface();
    EXPECT_FALSE(mac::IsMenuBarVisible());
    EXPECT_FALSE(mac::CursorIsVisible());
    ShowInterface();
    EXPECT_TRUE(mac::CursorIsVisible());

    // Entirely below the bar: kept.
    mac::MoveWindow(mainWIND, screen.left, SInt16(screen.top + 30), false);
    mac::ShowMenuBar();
    HideInterface();
    EXPECT_TRUE(mac::IsMenuBarVisible());
    ShowInterface();
    // ... except in full screen.
    fullScreenTried = 1;
    fullScreenMode = 1;
    HideInterface();
    EXPECT_FALSE(mac::IsMenuBarVisible());
    // Two hides are undone by one show.
    HideInterface();
    ShowInterface();
    EXPECT_TRUE(mac::CursorIsVisible());
}

TEST_F(GameWindowTest, MouseCentreStaysSixPixelsInsideTheScreen)
{
    OpenGameWindow(SInt16(screen.right - 100), SInt16(screen.bottom - 50));
    Point c = GameMouseCentre();
    EXPECT_EQ(c.h, screen.right - screen.left - 6);
    EXPECT_EQ(c.v, screen.bottom - screen.top - 6);
    mac::MoveWindow(mainWIND, -600, -470, false);
    c = GameMouseCentre();
    EXPECT_EQ(c, (Point{6, 6}));
    mac::MoveWindow(mainWIND, 10, 20, false);
    EXPECT_EQ(GameMouseCentre(), (Point{260, 330}));
}

TEST_F(GameWindowTest, FullScreenAndBack)
{
    OpenGameWindow(50, 60, true);
    GLWindowInfo* info = GetGLWindowInfo(mainWIND);
    mainPREFS.SetFullScreen(1);
    EXPECT_TRUE(IsFullScreen());  // the preference, before any mode was set
    mainPREFS.SetFullScreen(0);
    EXPECT_FALSE(IsFullScreen());

    FullScreenModeGL(true);
    EXPECT_TRUE(IsFullScreen());
    EXPECT_TRUE(mac::IsFullScreenWindow(mainWIND));
    EXPECT_TRUE(mac::IsWindowVisible(mainWIND));
    EXPECT_FALSE(mac::IsMenuBarVisible());
    Rect r{};
    mac::GetWindowBounds(mainWIND, mac::kWindowContentRgn, &r);
    EXPECT_EQ(r, screen);
    EXPECT_EQ(GetGLWindowInfo(mainWIND), info);  // the record is reused

    // Asking again changes nothing (the window stays as we leave it).
    mac::HideWindow(mainWIND);
    FullScreenModeGL(true);
    EXPECT_FALSE(mac::IsWindowVisible(mainWIND));

    FullScreenMode(false);
    EXPECT_FALSE(IsFullScreen());
    EXPECT_FALSE(mac::IsFullScreenWindow(mainWIND));
    EXPECT_TRUE(mac::IsMenuBarVisible());
    EXPECT_TRUE(mac::IsWindowVisible(mainWIND));
    mac::GetWindowBounds(mainWIND, mac::kWindowContentRgn, &r);
    const SInt16 left = SInt16(screen.left + (screen.right - screen.left - 640) / 2);
    const SInt16 top = SInt16(screen.top + (screen.bottom - screen.top - 480) / 2);
    EXPECT_EQ(r, (Rect{top, left, SInt16(top + 480), SInt16(left + 640)}));
    EXPECT_EQ(offsH, left);
    EXPECT_EQ(offsV, top);
    EXPECT_EQ(windCORN, (Point{top, left}));
}

int shutdownStatus = -1;
void RecordShutdownExit(int status) { shutdownStatus = status; }

// A quit in full screen: the process's end takes the window away at once, so
// the shut-down leaves it as it is, neither hidden nor taken out of full
// screen first (which waits for a window manager's answer), and ends well.
TEST_F(GameWindowTest, AShutdownThatEndsTheProcessLeavesTheFullScreenWindowToIt)
{
    OpenGameWindow(50, 60, true);
    FullScreenModeGL(true);
    ResetStartupForTesting();
    SetShutdownExitForTesting(RecordShutdownExit);
    shutdownStatus = -1;
    Shutdown(false);
    SetShutdownExitForTesting(nullptr);
    ResetStartupForTesting();
    EXPECT_EQ(shutdownStatus, 0);
    ASSERT_NE(mainWIND, nullptr);
    EXPECT_TRUE(mac::IsWindowVisible(mainWIND));
    EXPECT_TRUE(mac::IsFullScreenWindow(mainWIND));
}

TEST_F(GameWindowTest, FirstModeEqualToTheCurrentOneOnlyMarksIt)
{
    EXPECT_EQ(fullScreenTried, 0);
    FullScreenModeGL(false);
    EXPECT_EQ(fullScreenTried, 1);
    EXPECT_FALSE(IsFullScreen());
}

TEST_F(GameWindowTest, LockMisuseIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_FALSE(GameWindowLocked());
    LockGameWindow();
    EXPECT_TRUE(GameWindowLocked());
    EXPECT_EXIT(LockGameWindow(), ::testing::ExitedWithCode(1), "The game window was already locked!");
    UnlockGameWindow();
    EXPECT_FALSE(GameWindowLocked());
    EXPECT_EXIT(UnlockGameWindow(), ::testing::ExitedWithCode(1), "The game window was not locked!");
}

// --- the window routines ------------------------------------------------------

TEST_F(GameWindowTest, SetMainWindowCentresOnTheMainDevice)
{
    OpenGameWindow(0, 0);
    const Rect device = (*mac::GetMainDevice())->gdRect;
    SetMainWindow(320, 200);
    Rect r{};
    mac::GetWindowBounds(mainWIND, mac::kWindowContentRgn, &r);
    const SInt16 left = SInt16(device.left + (device.right - device.left) / 2 - 160);
    const SInt16 top = SInt16(device.top + (device.bottom - device.top) / 2 - 100);
    EXPECT_EQ(r, (Rect{top, left, SInt16(top + 200), SInt16(left + 320)}));
    EXPECT_EQ(windCORN, (Point{top, left}));
}

TEST_F(GameWindowTest, SetMainWindowWithoutAWindowIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SetMainWindow(320, 200), ::testing::ExitedWithCode(1),
                "InitWindow\\(\\) must be called once before SetMainWindow\\(\\)");
}

TEST_F(GameWindowTest, BlackenAndUnblackenSetTheContentColour)
{
    OpenGameWindow(0, 0);
    mac::WCTabHandle table = reinterpret_cast<mac::WCTabHandle>(mac::NewHandleClear(sizeof(mac::WinCTab)));
    (*table)->wCSeed = 77;
    (*table)->ctSize = 4;
    BlackenWindow(mainWIND, table);
    mac::RGBColor c{};
    mac::GetWindowContentColor(mainWIND, &c);
    EXPECT_EQ(c.red + c.green + c.blue, 0);
    EXPECT_EQ((*table)->wCSeed, 0);
    EXPECT_EQ((*table)->ctSize, 0);
    ShowWindowBlack(mainWIND, table);
    EXPECT_TRUE(mac::IsWindowVisible(mainWIND));
    mac::GetWindowContentColor(mainWIND, &c);
    EXPECT_EQ(c.red, whiteRGB.red);
    EXPECT_EQ((*table)->ctTable[0].rgb.blue, whiteRGB.blue);
    mac::DisposeHandle(reinterpret_cast<Handle>(table));
}

TEST_F(GameWindowTest, BlackeningTheBlackWindowIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    OpenGameWindow(0, 0);
    mac::WindowRef saved = blackWind;
    blackWind = mainWIND;
    EXPECT_EXIT(BlackenWindow(blackWind, nullptr), ::testing::ExitedWithCode(1), "blackWind is already black");
    EXPECT_EXIT(UnBlackenWindow(blackWind, nullptr), ::testing::ExitedWithCode(1), "blackWind is black");
    blackWind = saved;
}

TEST_F(GameWindowTest, CountWindowsWalksTheList)
{
    const SInt16 before = CountWindows();
    OpenGameWindow(0, 0);
    Rect r{0, 0, 10, 10};
    mac::WindowRef extra = nullptr;
    ASSERT_EQ(mac::CreateNewWindow(mac::kPlainWindowClass, 0, &r, &extra), mac::noErr);
    EXPECT_EQ(CountWindows(), before + 2);
    mac::DisposeWindow(extra);
    EXPECT_EQ(CountWindows(), before + 1);
    LockWindow(mainWIND);
    UnlockWindow(mainWIND);
}

TEST(SetPortTest, MakesThePortCurrentWithoutADevice)
{
    mac::GWorldPtr world = nullptr;
    Rect bounds{0, 0, 8, 8};
    ASSERT_EQ(mac::NewGWorld(&world, 16, &bounds, nullptr, nullptr, 0), mac::noErr);
    SetPort_(world, mac::GetMainDevice());
    mac::CGrafPtr port = nullptr;
    mac::GDHandle device = nullptr;
    mac::GetGWorld(&port, &device);
    EXPECT_EQ(port, world);
    mac::DisposeGWorld(world);
}

}  // namespace

// --- start-up ------------------------------------------------------------------

namespace {

mac::DisplayModeInfo ModeOf(SInt32 id, SInt32 w, SInt32 h)
{
    return mac::DisplayModeInfo{id, w, h, 32, mac::kDisplayModeValidFlag | mac::kDisplayModeSafeFlag, 60.0f};
}

struct StartCase {
    SInt32 currentW, currentH;
    std::vector<std::pair<SInt32, SInt32>> modes;
    SInt32 wantW;  // the width of the mode kept in displayRES, 0 for -1
};

class InitGameWindowTest : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override
    {
        DisposeDisplays(mainDISPLAY);
        savedAppl = APPL;
        savedFullScreen = mainPREFS.FullScreen();
        savedDepth = mainDEPTH;
        savedRes = displayRES;
    }
    void TearDown() override
    {
        // The application record as it was: a game window left in it makes
        // the engine's event fetch stop waiting (and so stop sleeping on the
        // clock) for every test after.
        APPL = savedAppl;
        mainPREFS.SetFullScreen(savedFullScreen);
        mainDEPTH = savedDepth;
        displayRES = savedRes;
        DisposeDisplays(mainDISPLAY);
        if (GameWindowLocked()) UnlockGameWindow();
        if (mainWIND) {
            HV_DisposeGLForWindow(mainWIND);
            mac::DisposeWindow(mainWIND);
            mainWIND = nullptr;
        }
        if (blackWind) mac::DisposeWindow(blackWind);
        blackWind = nullptr;
        if (buildPMAP) DestroyPixMap(&buildPMAP);
        buildWORLD = nullptr;
        EnableAllEvents();
        DisposeGameWindow();
        fullScreenMode = fullScreenTried = 0;
        mac::ClearFakeDisplaysForTesting();
        mac::ResetMenusForTesting();
        while (!mac::CursorIsVisible()) mac::ShowCursor();
    }

    ApplInfo savedAppl;
    UInt8 savedFullScreen = 0;
    SInt16 savedDepth = 0, savedRes = 0;
};

TEST_P(InitGameWindowTest, CreatesTheWindowsAndEntersGameMode)
{
    const StartCase& c = GetParam();
    mac::FakeDisplay display;
    display.bounds = mac::DisplayRect{0, 0, double(c.currentW), double(c.currentH)};
    display.current = ModeOf(1, c.currentW, c.currentH);
    SInt32 id = 1;
    for (const auto& [w, h] : c.modes) display.modes.push_back(ModeOf(id++, w, h));
    mac::SetFakeDisplaysForTesting({display});
    APPL.gameWindow = 1;
    APPL.gameDepth = 16;
    APPL.contentColor = mac::RGBColor{0, 0, 0x8000};
    mainPREFS.SetFullScreen(0);
    allEvents = 1;
    ShownFrame shown;
    mac::SetGLSwapHookForTesting(CaptureFrame, &shown);

    InitGameWindow();
    mac::SetGLSwapHookForTesting(nullptr, nullptr);

    // A windowed start shows its content colour as soon as the window exists.
    ASSERT_GE(shown.swaps, 1);
    const RGB8 middle = shown.At(shown.width / 2, shown.height / 2);
    EXPECT_EQ(middle.r, 0);
    EXPECT_EQ(middle.g, 0);
    EXPECT_NEAR(middle.b, 0x80, 8);

    EXPECT_EQ(mainDEPTH, 16);
    if (c.wantW == 0) {
        EXPECT_EQ(displayRES, -1);
    } else {
        ASSERT_GE(displayRES, 0);
        EXPECT_EQ(mainDISPLAY[0u].modes[UInt32(displayRES)].width, UInt32(c.wantW));
    }
    ASSERT_NE(blackWind, nullptr);
    EXPECT_FALSE(mac::IsWindowVisible(blackWind));
    Rect r{};
    mac::GetWindowBounds(blackWind, mac::kWindowContentRgn, &r);
    EXPECT_EQ(r, mac::MainScreenBounds());
    mac::RGBColor colour{};
    mac::GetWindowContentColor(blackWind, &colour);
    EXPECT_EQ(colour.blue, 0x8000);
    ASSERT_NE(blackCTAB, nullptr);
    EXPECT_EQ((*blackCTAB)->ctTable[0].rgb.blue, 0x8000);
    ASSERT_NE(videoPMAP, nullptr);
    EXPECT_EQ((*videoPMAP)->pixelSize, 16);
    EXPECT_EQ(videoWORLD, GetPixMapGWorld(videoPMAP));
    ASSERT_NE(mainWIND, nullptr);
    EXPECT_FALSE(AllEventsEnabled());
    EXPECT_FALSE(mac::CursorIsVisible());
}

INSTANTIATE_TEST_SUITE_P(Displays, InitGameWindowTest,
                         ::testing::Values(
                             // A desktop already at the game's size keeps its mode.
                             StartCase{640, 480, {{640, 480}}, 0},
                             // A larger desktop switches to the smallest mode covering the game.
                             StartCase{1024, 768, {{640, 480}, {800, 600}, {1024, 768}}, 640}));

}  // namespace
