// Menus and Apple events: the application menu and the Window menu, where
// the menu bar lies relative to the game window (so screens can hide it),
// menus filled from resources or string arrays in alphabetical order, item
// look-up by text, and the Apple event handlers through which the system
// asks the application to open documents, quit, show its preferences or
// open a URL. Menu choices are dispatched by HandleMenu (engine/Events);
// the game adds its own menus and events through the InitLocalMenus and
// InitLocalAppleEvents hooks of APPL.
#pragma once

#include "engine/core/Templates.h"
#include "platform/AppleEvents.h"
#include "platform/Controls.h"
#include "platform/MacTypes.h"
#include "platform/Menus.h"

// The menu bar in global coordinates (main screen's top and left, its right,
// top + bar height), and the same in the main window's local coordinates.
extern mac::Rect menuBarRECT;
extern mac::Rect gMenuBarRECT;
extern SInt16 menuBarHeight;
extern UInt8 menuBarINIT;
extern SInt16 windowMenuID;

// Receives each URL of a get-URL event, zero-terminated.
constexpr SInt32 kGetURLBufferSize = 1100;
extern char AEGetURL_myURL[kGetURLBufferSize];
extern mac::AEIdleUPP gAEIdleUPP;

// The application menu (ID 128, "About <name>…"), then the game's menus;
// hides the bar when asked (never in game-window mode).
void InitMenuBar(bool hide);
void HV_HideMenuBar();
void HV_ShowMenuBar();
void GlobalizeMenuBar();
// The "Window" menu: "Minimize" (Command-M, command 'mini') and "Full
// Screen" (Command-\), checked when the full-screen preference is on.
void InsertWindowMenu(SInt16 menuID);

// Filling menus. Names are set after the item exists, so they are never
// read as menu metacharacters.
// All resources of the type in the current resource file, in file order.
void AddResourceMenu(mac::MenuRef menu, OSType resType);
// In alphabetical order (CompString); dataPARAMS.allFiles searches every
// open file. Equal names keep their fetch order; an unnamed resource gives
// the disabled item "(unnamed resource)".
void AddResourceMenu2(mac::MenuRef menu, OSType resType, bool checkDuplicates);
// AddResourceMenu2 on the current file; equal names are fatal; an item whose
// name also names a resource of mirrorType is disabled. The number of
// enabled items added.
SInt16 AddResourceMenu_Mirror(mac::MenuRef menu, OSType resType, OSType mirrorType);
void BuildMenuAlphabetic(mac::MenuRef menu, Array<Str255>& strings);
// Attaches the menu to a pop-up button: the button shows its items, its range
// becomes 1 .. the item count (0 .. 0 for an empty menu) and its value is
// kept inside it. The menu stays the caller's. Nothing for a null control.
void SetControlPopupMenuHandle_(mac::ControlRef control, mac::MenuRef menu);
// The menu attached to the pop-up button, or null.
mac::MenuRef GetControlPopupMenuHandle_(mac::ControlRef control);

// The first item at or after firstItem whose text equals `text` exactly, or -1.
SInt16 FindMenuItemByText(mac::MenuRef menu, const unsigned char* text, SInt16 firstItem);
SInt16 CheckMenuItemByText(mac::MenuRef menu, const unsigned char* text, bool mark, SInt16 firstItem);
SInt16 EnableMenuItemByText(mac::MenuRef menu, const unsigned char* text, SInt16 firstItem);
SInt16 DisableMenuItemByText(mac::MenuRef menu, const unsigned char* text, SInt16 firstItem);
// Copies the texts of all items of source into destination at the same
// positions (items are added to destination as needed).
void AddMenuItems(mac::MenuRef source, mac::MenuRef* destination);
// The first menu ID from 128 up that no menu in the bar uses.
SInt16 FreeMenuID();
mac::MenuRef FindAppleMenu();
void SetMenuIcon(mac::MenuRef menu, SInt16 iconID);

// Apple events.
void InitAppleEvents();
OSErr AEOpenHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32 refcon);
OSErr AEOpenDocHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32 refcon);
OSErr AEPrintHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32 refcon);
OSErr AEQuitHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32 refcon);
OSErr AEShowPreferences(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32 refcon);
OSErr AEGetURL(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32 refcon);
OSErr AESimpleHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32 refcon);
Boolean idleProc(mac::EventRecord* event, SInt32* sleep, void** mouseRgn);
// Removes the engine's handlers and puts the ones they replaced back (tests,
// and a second InitAppleEvents).
void RemoveAppleEvents();
