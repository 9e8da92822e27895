// The Menu Manager calls the engine uses: a model of the menu bar and its
// menus with their items, marks and keyboard equivalents.
//
// No bar is drawn on this platform. The bar is still "there" for the rules
// that hide and show it: it covers the top GetMBarHeight() (22) pixels of
// display 0 while it is visible. Choices arrive only through keyboard
// equivalents (MenuEvent); MenuSelect never finds a menu. The system's
// application menu is not in the bar: its one item, Quit (Command-Q, unless
// a menu of the bar takes that key), sends the quit Apple event.
//
// Items are numbered from 1; item 0 stands for the whole menu in the enable
// calls. A menu that is not in the bar (or whose title is disabled) never
// answers a keyboard equivalent, nor does a disabled item.
//
// Main thread only.
#pragma once

#include "platform/MacTypes.h"

namespace mac {

struct EventRecord;

struct MenuRecord;
using MenuRef = MenuRecord*;
using MenuHandle = MenuRef;
using MenuID = SInt16;
using MenuItemIndex = SInt16;
using MenuCommand = UInt32;

// Modifier keys of a keyboard equivalent (besides Command).
constexpr UInt8 kMenuNoModifiers = 0;
constexpr UInt8 kMenuShiftModifier = 1;
constexpr UInt8 kMenuOptionModifier = 2;
constexpr UInt8 kMenuControlModifier = 4;
constexpr UInt8 kMenuNoCommandModifier = 8;

// Marks.
constexpr SInt16 noMark = 0;
constexpr SInt16 checkMark = 0x12;

// Results.
constexpr OSStatus errMenuItemNotFound = -5620;  // no item with that command ID
constexpr OSStatus menuItemNotFoundErr = -5620;


// Menus. Titles and item texts are length-prefixed strings.
MenuRef NewMenu(MenuID menuID, ConstStr255Param title);
// Takes the menu out of the bar (when it is there) and frees it.
void DisposeMenu(MenuRef menu);
// Puts the menu into the bar before the menu beforeID (0, or an ID not in
// the bar: at the end). A menu whose ID is already in the bar is not added.
void InsertMenu(MenuRef menu, MenuID beforeID);
// Takes the menu of that ID out of the bar; the menu itself stays.
void DeleteMenu(MenuID menuID);
// Takes every menu out of the bar.
void ClearMenuBar();
// Frees every menu made, in the bar or not (at shut-down).
void DisposeAllMenus();
// The menu of that ID in the bar, or null.
MenuRef GetMenuHandle(MenuID menuID);
MenuID GetMenuID(MenuRef menu);
void GetMenuTitle(MenuRef menu, Str255 title);
void SetMenuTitle(MenuRef menu, ConstStr255Param title);

// Items. AppendMenu and InsertMenuItem read the text in the Menu Manager's
// notation: ';' or a return separates items; "(" disables an item, "/c"
// gives it the keyboard equivalent c, "!c" the mark c, "^n" an icon, "<s"
// a style; an item that is "-" alone is a disabled separator line.
// The other calls take the text literally.
void AppendMenu(MenuRef menu, ConstStr255Param data);
// Inserts after item afterItem (0: first; past the end: last).
void InsertMenuItem(MenuRef menu, ConstStr255Param itemString, MenuItemIndex afterItem);
// One item with its text taken literally.
OSStatus AppendMenuItemText(MenuRef menu, ConstStr255Param text);
OSStatus InsertMenuItemText(MenuRef menu, ConstStr255Param text, MenuItemIndex afterItem);
void DeleteMenuItem(MenuRef menu, MenuItemIndex item);
UInt16 CountMenuItems(MenuRef menu);
void SetMenuItemText(MenuRef menu, MenuItemIndex item, ConstStr255Param text);
// An empty string for an item that does not exist.
void GetMenuItemText(MenuRef menu, MenuItemIndex item, Str255 text);

// Item 0: the whole menu (its title).
void EnableMenuItem(MenuRef menu, MenuItemIndex item);
void DisableMenuItem(MenuRef menu, MenuItemIndex item);
Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item);

void CheckMenuItem(MenuRef menu, MenuItemIndex item, Boolean checked);
void SetItemMark(MenuRef menu, MenuItemIndex item, SInt16 markChar);
void GetItemMark(MenuRef menu, MenuItemIndex item, SInt16* markChar);

// Keyboard equivalents: the character (0 for none), and its modifiers.
void SetItemCmd(MenuRef menu, MenuItemIndex item, SInt16 cmdChar);
void GetItemCmd(MenuRef menu, MenuItemIndex item, SInt16* cmdChar);
OSErr SetMenuItemModifiers(MenuRef menu, MenuItemIndex item, UInt8 modifiers);
OSErr GetMenuItemModifiers(MenuRef menu, MenuItemIndex item, UInt8* modifiers);

// Command IDs.
OSErr SetMenuItemCommandID(MenuRef menu, MenuItemIndex item, MenuCommand commandID);
OSErr GetMenuItemCommandID(MenuRef menu, MenuItemIndex item, MenuCommand* commandID);
// The index-th (from 1) item with that command ID, in `menu`, or in the
// menus of the bar when `menu` is null; errMenuItemNotFound when none.
OSStatus GetIndMenuItemWithCommandID(MenuRef menu, MenuCommand commandID, UInt32 index,
                                     MenuRef* outMenu, MenuItemIndex* outIndex);
void EnableMenuCommand(MenuRef menu, MenuCommand commandID);
void DisableMenuCommand(MenuRef menu, MenuCommand commandID);

// Choosing. MenuEvent looks a Command-key press (keyDown or autoKey with
// cmdKey) up among the keyboard equivalents of the enabled menus and items
// of the bar: (menu ID << 16) | item, or 0. The character is the event's
// character code, compared without regard to case; the item's Shift, Option
// and Control modifiers must match the event's exactly. A found menu is
// highlighted.
SInt32 MenuEvent(const EventRecord* event);
// Without a drawn bar no menu is ever chosen with the mouse: 0.
SInt32 MenuSelect(Point startPt);
// Highlights the title of menu menuID (0: none).
void HiliteMenu(MenuID menuID);
MenuID HilitedMenu();

// The bar.
void DrawMenuBar();
void InvalMenuBar();
void HideMenuBar();
void ShowMenuBar();
Boolean IsMenuBarVisible();
SInt16 GetMBarHeight();

// Disposes every menu and shows the bar: the state at start (tests).
void ResetMenusForTesting();

}  // namespace mac
