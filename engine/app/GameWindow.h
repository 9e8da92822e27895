// The game window and the two ways the application treats the system: the
// all-events mode (menus, the application menu's commands, the cursor and
// process switching work as on any desktop) and the game mode (menus
// disabled, the system interface suppressed, the cursor hidden and detached
// from the mouse, which the game reads as relative motion). Screens switch
// between them; every modal dialog turns the all-events mode on for its
// duration. Also the game-window lock (frames are presented only while it
// is held), the VBL-sync flag, the black backdrop window and the switch
// between a window and the full screen.
#pragma once

#include "engine/core/Appl.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"
#include "platform/Windows.h"

// The all-events mode is on (1 at start).
extern UInt8 allEvents;
// The system services the modes use were looked up.
extern UInt8 allEventsInited;
// Whether the menus are enabled, and for each menu 128..147 whether it was
// enabled when DisableAllMenus disabled it.
extern UInt8 menusEnabled;
extern UInt8 isEnabled[20];
// The menu items game mode appends to capture Command-H, Command-Option-H and
// (without the system's interface modes) Command-Shift-Q.
extern SInt16 hideItemId;
extern SInt16 hideOthersItemId;
extern SInt16 logoutItemId;
// The current screen mode, and whether a mode was ever set.
extern UInt8 fullScreenMode;
extern UInt8 fullScreenTried;
// The game-window lock: FlushToScreen presents only while it is held.
extern UInt8 gameWindowLocked;
// Present frames in step with the vertical blank.
extern UInt8 vblSYNC;
// The two one-colour window tables (the black backdrop window, blackWind, is
// in engine/core/Appl).
extern mac::WCTabHandle blackCTAB;
extern mac::WCTabHandle mainCTAB;
// The video pixmap (the build pixmap converted through the video lookup
// table is presented from it) and its world.
extern mac::PixMapHandle videoPMAP;
extern mac::GWorldPtr videoWORLD;
// The system's service that hides or suppresses the desktop's menus and
// process switching (mode, options), or null when the system has none (as
// here): game mode then captures the quit shortcut with its own menu.
using SetSystemUIModeProc = OSStatus (*)(UInt32 mode, UInt32 options);
extern SetSystemUIModeProc MySetSystemUIMode;

// The game's depth, and the display resolution chosen at start-up (-1: the
// display keeps its mode).
extern SInt16 mainDEPTH;
extern SInt16 displayRES;

// Looks the system services up once (start-up).
void InitAllEvents();
// Creates the black window, the video pixmap and the game window, then
// enters game mode. Called once by the game's main.
void InitGameWindow();
void InitBlackWindow();
// Releases what InitGameWindow made besides the windows themselves: the video
// pixmap, the two window colour tables and game mode's own menu (shut-down).
void DisposeGameWindow();

// Leave / enter game mode; nothing when the mode is already as asked.
void EnableAllEvents();
void DisableAllEvents();
bool AllEventsEnabled();
void DisableAllMenus();
void EnableAllMenus();

// The current screen mode once one was set; before that the preference.
bool IsFullScreen();
// Switches the game window between full screen and a window centred on the
// main screen; the OpenGL context is rebuilt for it (fatal on failure).
void FullScreenModeGL(bool on);
void FullScreenMode(bool on);
// Always false in this build.
bool CheckScreenMode();

// Hides the cursor and, when the menu bar overlaps the game (or in full
// screen), the menu bar. ShowInterface shows the cursor.
void HideInterface();
void ShowInterface();

// Taking the lock twice or dropping it when not held is fatal.
void LockGameWindow();
void UnlockGameWindow();
bool GameWindowLocked();

void EnableVBLSync();
void DisableVBLSync();
bool VBLSyncEnabled();

// Makes `port` the current graphics world; the device is ignored.
void SetPort_(mac::GrafPtr port, mac::GDHandle device);

// The point game mode warps the cursor to: the game window's
// centre in global coordinates, kept 6 pixels inside the main screen (the
// screen's centre without a game window).
Point GameMouseCentre();
// Whether the menu bar's rect (game-window coordinates) overlaps the game's
// rect: on each axis the near edge of either lies inside the other.
bool MenuBarOverlaps(const Rect* menuBar, const Rect* game);
