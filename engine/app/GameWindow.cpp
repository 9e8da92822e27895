// The game window, the all-events and game modes, the screen-mode switch
// and the small flags the presenter and the event loop consult.
//
// This system has no service that hides or suppresses the desktop's menus
// and process switching, so `MySetSystemUIMode` stays null and game mode
// captures the quit shortcut with its own menu item (menu 1000). The mouse
// services of platform/Events are always present.
#include "engine/app/GameWindow.h"

#include <algorithm>

#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Displays.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/Menus.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "platform/Events.h"
#include "platform/Memory.h"
#include "platform/Menus.h"
#include "platform/Windows.h"

UInt8 allEvents = 1;
UInt8 allEventsInited = 0;
UInt8 menusEnabled = 1;
UInt8 isEnabled[20];
SInt16 hideItemId = 1001;
SInt16 hideOthersItemId = 1002;
SInt16 logoutItemId = 1000;
UInt8 fullScreenMode = 0;
UInt8 fullScreenTried = 0;
UInt8 gameWindowLocked = 0;
UInt8 vblSYNC = 0;
mac::WCTabHandle blackCTAB = nullptr;
mac::WCTabHandle mainCTAB = nullptr;
mac::PixMapHandle videoPMAP = nullptr;
mac::GWorldPtr videoWORLD = nullptr;
SInt16 mainDEPTH = 0;
SInt16 displayRES = -1;
SetSystemUIModeProc MySetSystemUIMode = nullptr;

namespace {

constexpr mac::MenuID kFirstMenu = 128;
constexpr mac::MenuID kLogoutMenu = 1000;
constexpr OSType kPrefsCommand = mac::FourCC("pref");
constexpr OSType kHideCommand = mac::FourCC("hide");
constexpr OSType kHideOthersCommand = mac::FourCC("hido");
constexpr OSType kQuitCommand = mac::FourCC("quit");

// The system-interface modes and options of game mode.
constexpr UInt32 kUIModeNormal = 0;
constexpr UInt32 kUIModeContentSuppressed = 1;
constexpr UInt32 kUIModeAllHidden = 3;
constexpr UInt32 kUIOptionDisableAppleMenu = 4;
constexpr UInt32 kUIOptionDisableProcessSwitch = 8;

constexpr SInt16 kCentreMargin = 6;

}  // namespace

void InitAllEvents()
{
    if (allEventsInited) return;
    // No system-interface service on this system; the mouse services of the
    // platform layer are always there.
    allEventsInited = 1;
}

// ---------------------------------------------------------------------------
// Menus

void DisableAllMenus()
{
    if (!menusEnabled) return;
    for (SInt16 i = 0; i < 20; ++i) {
        mac::MenuRef menu = mac::GetMenuHandle(SInt16(kFirstMenu + i));
        if (!menu) continue;
        isEnabled[i] = mac::IsMenuItemEnabled(menu, 0) ? 1 : 0;
        mac::DisableMenuItem(menu, 0);
    }
    menusEnabled = 0;
}

void EnableAllMenus()
{
    if (menusEnabled) return;
    for (SInt16 i = 0; i < 20; ++i) {
        mac::MenuRef menu = mac::GetMenuHandle(SInt16(kFirstMenu + i));
        if (menu && isEnabled[i]) mac::EnableMenuItem(menu, 0);
    }
    menusEnabled = 1;
}

// ---------------------------------------------------------------------------
// The modes

Point GameMouseCentre()
{
    const Rect screen = mac::MainScreenBounds();
    Point centre{SInt16((screen.top + screen.bottom) / 2), SInt16((screen.left + screen.right) / 2)};
    if (!mainWIND) return centre;
    Rect content{};
    mac::GetWindowBounds(mainWIND, mac::kWindowContentRgn, &content);
    centre.h = SInt16(content.left + (mainRECT.right - mainRECT.left) / 2);
    centre.v = SInt16(content.top + (mainRECT.bottom - mainRECT.top) / 2);
    const SInt16 screenW = SInt16(screen.right - screen.left);
    const SInt16 screenH = SInt16(screen.bottom - screen.top);
    centre.h = std::clamp<SInt16>(centre.h, kCentreMargin, std::max<SInt16>(kCentreMargin, SInt16(screenW - kCentreMargin)));
    centre.v = std::clamp<SInt16>(centre.v, kCentreMargin, std::max<SInt16>(kCentreMargin, SInt16(screenH - kCentreMargin)));
    return centre;
}

void DisableAllEvents()
{
    if (!allEvents) return;
    DisableAllMenus();

    if (MySetSystemUIMode) {
        MySetSystemUIMode(IsFullScreen() ? kUIModeAllHidden : kUIModeContentSuppressed,
                          kUIOptionDisableAppleMenu | kUIOptionDisableProcessSwitch);
    } else if (!mac::GetMenuHandle(kLogoutMenu)) {
        mac::MenuRef logout = mac::NewMenu(kLogoutMenu, ""_p);
        if (logout) {
            mac::InsertMenu(logout, 0);
            mac::AppendMenu(logout, " /Q"_p);
            logoutItemId = SInt16(mac::CountMenuItems(logout));
            mac::SetMenuItemModifiers(logout, logoutItemId, mac::kMenuShiftModifier);
        }
    }

    if (mac::MenuRef apple = mac::GetMenuHandle(kFirstMenu)) {
        mac::DisableMenuCommand(apple, kPrefsCommand);
        mac::DisableMenuCommand(apple, kHideCommand);
        mac::DisableMenuCommand(apple, kHideOthersCommand);
        mac::DisableMenuCommand(apple, kQuitCommand);
        mac::AppendMenu(apple, "hide/H"_p);
        hideItemId = SInt16(mac::CountMenuItems(apple));
        mac::AppendMenu(apple, "hide others/H"_p);
        hideOthersItemId = SInt16(mac::CountMenuItems(apple));
        mac::SetMenuItemModifiers(apple, hideOthersItemId, mac::kMenuOptionModifier);
    }

    if (mac::CursorIsVisible()) mac::HideCursor();
    WaitTicks(2);

    const Point centre = GameMouseCentre();
    GetVirtualMouse();
    virtualMouse = GetGlobalMouse();
    skipMouse = 1;
    mac::AssociateMouseAndMouseCursorPosition(mac::kFalse);
    SetGlobalMouse(centre);
    allEvents = 0;
}

void EnableAllEvents()
{
    if (allEvents) return;
    EnableAllMenus();

    if (MySetSystemUIMode) {
        MySetSystemUIMode(IsFullScreen() ? kUIModeAllHidden : kUIModeNormal, 0);
    } else if (mac::MenuRef logout = mac::GetMenuHandle(kLogoutMenu)) {
        mac::DeleteMenu(kLogoutMenu);
        mac::DisposeMenu(logout);
    }

    if (mac::MenuRef apple = mac::GetMenuHandle(kFirstMenu)) {
        mac::EnableMenuCommand(apple, kPrefsCommand);
        mac::EnableMenuCommand(apple, kHideCommand);
        mac::EnableMenuCommand(apple, kHideOthersCommand);
        mac::EnableMenuCommand(apple, kQuitCommand);
        mac::DeleteMenuItem(apple, hideItemId);
        mac::DeleteMenuItem(apple, hideItemId);
    }

    skipMouse = 1;
    mac::AssociateMouseAndMouseCursorPosition(mac::kTrue);
    allEvents = 1;
}

bool AllEventsEnabled() { return allEvents != 0; }

// ---------------------------------------------------------------------------
// The windows

void InitBlackWindow()
{
    blackCTAB = reinterpret_cast<mac::WCTabHandle>(mac::NewHandleClear(sizeof(mac::WinCTab)));
    if (!blackCTAB) ErrorDialog(kMemoryErrorMessage, "WindowInit1()"_p, 0, 1);
    mainCTAB = reinterpret_cast<mac::WCTabHandle>(mac::NewHandleClear(sizeof(mac::WinCTab)));
    if (!mainCTAB) ErrorDialog(kMemoryErrorMessage, "WindowInit2()"_p, 0, 1);
    if (blackCTAB) (*blackCTAB)->ctTable[0].rgb = APPL.contentColor;
    if (mainCTAB) (*mainCTAB)->ctTable[0].rgb = APPL.contentColor;

    const Rect screen = mac::MainScreenBounds();
    if (mac::CreateNewWindow(mac::kPlainWindowClass, mac::kWindowNoAttributes, &screen, &blackWind) == mac::noErr) {
        mac::SetWTitle(blackWind, ""_p);
        mac::SetWindowContentColor(blackWind, &APPL.contentColor);
    }
}

void InitGameWindow()
{
    const SInt16 width = APPL.gameWidth;
    const SInt16 height = APPL.gameHeight;
    mainDEPTH = APPL.gameDepth;
    InitDisplays(mainDISPLAY);

    // The mode to look for; an 8-bit game asks for 16 bits.
    const SInt16 depth = mainDEPTH == 8 ? 16 : mainDEPTH;
    SInt32 found = -1;
    if (mainDISPLAY.Size() == 0 || mainDISPLAY[0u].FindMode(&found, depth, width, height, 0) == 0 || found < 0) {
        DisplayErrorDialog(width, height, depth);
        found = -1;
    }
    displayRES = SInt16(found);

    // Switch or keep the display's mode.
    SInt32 current = -1;
    if (displayRES >= 0 && mainDISPLAY[0u].GetMode(&current, nullptr) != 0 && current >= 0 &&
        UInt32(current) < mainDISPLAY[0u].modes.Size() && UInt32(displayRES) < mainDISPLAY[0u].modes.Size()) {
        const Resolution& now = mainDISPLAY[0u].modes[UInt32(current)];
        const Resolution& want = mainDISPLAY[0u].modes[UInt32(displayRES)];
        const UInt32 w = UInt32(width), h = UInt32(height);
        if (now.width < w || now.height < h) {
            // too small: switch
        } else if (now.width == w && now.height == h) {
            displayRES = -1;
        } else if (!(want.width >= w && want.height >= h)) {
            displayRES = -1;
        }
    } else {
        displayRES = -1;
    }

    APPL.VideoFadeOut();
    InitMenuBar(false);
    InitBlackWindow();

    Rect game{0, 0, height, width};
    CreatePixMap(mainDEPTH, &videoPMAP, &game, 1, 1, 1);
    if (!videoPMAP) ErrorDialog(kMemoryErrorMessage, "InitGameWindow()"_p, 0, 1);
    videoWORLD = videoPMAP ? GetPixMapGWorld(videoPMAP) : nullptr;
    InitWindowGL(width, height);

    InitAllEvents();
    DisableAllEvents();
    if (!mac::CursorIsVisible()) mac::ShowCursor();
    mac::HideCursor();
}

void DisposeGameWindow()
{
    if (videoPMAP) DestroyPixMap(&videoPMAP);
    videoWORLD = nullptr;
    if (blackCTAB) mac::DisposeHandle(reinterpret_cast<Handle>(blackCTAB));
    if (mainCTAB) mac::DisposeHandle(reinterpret_cast<Handle>(mainCTAB));
    blackCTAB = mainCTAB = nullptr;
    if (mac::MenuRef logout = mac::GetMenuHandle(kLogoutMenu)) {
        mac::DeleteMenu(kLogoutMenu);
        mac::DisposeMenu(logout);
    }
}

bool IsFullScreen() { return fullScreenTried ? fullScreenMode != 0 : mainPREFS.FullScreen() != 0; }

void FullScreenModeGL(bool on)
{
    if (UInt8(on) == fullScreenMode) {
        fullScreenTried = 1;
        return;
    }
    if (mainWIND) {
        const Rect screen = mac::MainScreenBounds();
        if (on) {
            mac::HideWindow(mainWIND);
            mac::MoveWindow(mainWIND, 0, 0, mac::kFalse);
            mac::SizeWindow(mainWIND, SInt16(screen.right - screen.left), SInt16(screen.bottom - screen.top),
                            mac::kFalse);
            mac::SetFullScreenWindow(mainWIND, true);
        } else {
            offsH = SInt16(screen.left + ((screen.right - screen.left) - windSIZE.h) / 2);
            offsV = SInt16(screen.top + ((screen.bottom - screen.top) - windSIZE.v) / 2);
            windCORN = Point{offsV, offsH};
            mac::HideWindow(mainWIND);
            HV_ShowMenuBar();
            mac::SetFullScreenWindow(mainWIND, false);
            mac::MoveWindow(mainWIND, offsH, offsV, mac::kFalse);
            mac::SizeWindow(mainWIND, SInt16(mainRECT.right - mainRECT.left), SInt16(mainRECT.bottom - mainRECT.top),
                            mac::kFalse);
        }
        if (!mac::HeadlessVideo() && !HV_BuildGLForWindow(mainWIND))
            ErrorDialog("Error:  BuildGLForWindow()"_p, ""_p, 0, 1);
        if (on) HV_HideMenuBar();
        FlushToScreen();
        mac::ShowWindow(mainWIND);
        GlobalizeMenuBar();
    }
    fullScreenMode = on ? 1 : 0;
    fullScreenTried = 1;
}

void FullScreenMode(bool on) { FullScreenModeGL(on); }

bool CheckScreenMode() { return false; }

bool MenuBarOverlaps(const Rect* a, const Rect* b)
{
    auto within = [](SInt16 x, SInt16 low, SInt16 high) { return x >= low && x < high; };
    const bool across = within(a->left, b->left, b->right) || within(b->left, a->left, a->right);
    const bool down = within(a->top, b->top, b->bottom) || within(b->top, a->top, a->bottom);
    return across && down;
}

void HideInterface()
{
    if (mac::CursorIsVisible()) mac::HideCursor();
    GlobalizeMenuBar();
    if (MenuBarOverlaps(&gMenuBarRECT, &mainRECT) || IsFullScreen()) HV_HideMenuBar();
}

void ShowInterface()
{
    if (!mac::CursorIsVisible()) mac::ShowCursor();
}

// ---------------------------------------------------------------------------
// The lock and the VBL flag

void LockGameWindow()
{
    if (gameWindowLocked) ErrorDialog("The game window was already locked!"_p, "LockGameWindow()"_p, 0, 1);
    gameWindowLocked = 1;
}

void UnlockGameWindow()
{
    if (!gameWindowLocked) ErrorDialog("The game window was not locked!"_p, "UnlockGameWindow()"_p, 0, 1);
    gameWindowLocked = 0;
}

bool GameWindowLocked() { return gameWindowLocked != 0; }

void EnableVBLSync() { vblSYNC = 1; }
void DisableVBLSync() { vblSYNC = 0; }
bool VBLSyncEnabled() { return vblSYNC != 0; }

void SetPort_(mac::GrafPtr port, mac::GDHandle) { mac::SetGWorld(port, nullptr); }
