// The room chooser: the "Levels" window of the nib "Main", in which the
// player picks the room a demo recording starts in, from the rooms the hero
// has visited at the current skill or from the rooms of every custom levels
// file. The dialog changes no room: the caller enters the chosen one later by
// name.
#pragma once

#include "engine/core/Templates.h"
#include "platform/Controls.h"
#include "platform/MacTypes.h"
#include "platform/Menus.h"

// What the dialog works on while it is open (null otherwise): the room
// pop-up, the menu of visited rooms and the menu of custom rooms.
struct GotoVars {
    mac::ControlRef popup;
    mac::MenuRef visitedMenu;
    mac::MenuRef customMenu;
};
extern GotoVars gotoVars;

constexpr mac::MenuID kVisitedRoomsMenuID = 1000;
constexpr mac::MenuID kCustomRoomsMenuID = 1001;

// The radio group's values.
constexpr SInt32 kShowVisitedRooms = 1;
constexpr SInt32 kShowCustomRooms = 2;

// Runs the chooser. `name` (a Str255, in and out) selects the visited room of
// that name when there is one, else the first. OK with a room chosen: 1, the
// name of the chosen room in `name`, the current room's name and the hero's
// pending exit code cleared, every hero control enabled. Cancel, a quit, OK
// on an empty list, or a window that cannot be made: 0, nothing changed. In
// every case the menus and the window go, the mouse and key events, the key
// counters and the input devices are flushed, the cursor's visibility and
// the all-events mode are put back.
UInt8 GoToLevelDialog(unsigned char* name);

// The names of the 'levl' rooms of every custom levels file (type 'CUST',
// creator 'GH3E') of levelsFOLD, appended to `list` file after file, each
// file in its own order; a name found in several files is listed as often.
// An item that cannot be read or opened, of another type or creator, a file
// whose "Options" cannot be read (the room entry's search passes it over), a
// room that cannot be read or has no name is passed over: a player's stray
// file never ends the game. Each file is closed again; levelsFILE is left
// closed and filePREFS as it was.
void ListCustomRooms(Array<Str255>& list);

// Appends a zero-terminated text (at most 255 characters are kept) as a new
// last entry of `list`, keeping the others.
void AddToList(Array<Str255>& list, const char* text);

// Installs CustomRadiosHandler on the control for its hits; the toolkit's
// result.
SInt16 InstallCustomRadiosHandler(mac::ControlRef control);
// A hit on the radio group: value kShowVisitedRooms puts the visited rooms
// into gotoVars.popup, kShowCustomRooms the custom rooms; either way the
// pop-up shows its first item. Always eventNotHandledErr, so the hit's
// standard handling goes on.
OSStatus CustomRadiosHandler(mac::EventHandlerCallRef call, mac::EventRef event, void* data);

// Appends the names of the 'levl' rooms of the custom levels file in use
// (levelsFILE) to the menu in alphabetical order; how many were appended (0
// when the file is not open). The current resource file is put back.
SInt16 BuildLevelsPopup(mac::MenuRef menu);
