// The game's hooks into the engine: the event hook that sees every event
// the engine does not handle itself, the About box, and the game clock's
// value type. Beside them stand the other event handlers of the same kind
// (not installed; kept for the engine's other hooks), the open-file answer
// and a developer's export of the room names.
#pragma once

#include "platform/Files.h"
#include "platform/MacTypes.h"

// A time of the game clock: hour, minute, second.
struct Time {
    SInt8 hour;
    SInt8 minute;
    SInt8 second;

    void Set(char h, char m, char s);
    // == and != compare all three fields; the order compares the hour, then
    // the minute, then the second (signed).
    bool operator==(const Time& t) const;
    bool operator!=(const Time& t) const;
    bool operator<(const Time& t) const;
    bool operator>(const Time& t) const;
    bool operator<=(const Time& t) const;
    bool operator>=(const Time& t) const;
};

// The event hook (APPL.customEvents): hands the event to the current screen
// outside play or while paused, acts on the quit, preferences and
// full-screen requests, toggles the pause on Command-P or the pause input,
// and ends a finished jump-puzzle reveal.
void CustomEvents();
// The About box (APPL.aboutDialog): the window "About" of the nib "Main"
// with the program's version.
void AboutDialog();

// Whether the current event is a mouse-down in the window.
Boolean CustomClick();
// Presents the frame for an update of the main window that is not
// minimised; whether the event was an update.
Boolean CustomUpdate();
Boolean CustomSuspend();
Boolean CustomResume();
// Menu 129 item 1: ends the game in play (un-pausing first), else asks the
// program to quit. Other menus and items do nothing. Not installed as the
// menu hook: the screens handle the menu bar themselves, and Quit is the
// application menu's (Command-Q sends the quit event).
void CustomMenus();
// Opening documents is not supported: 0.
SInt16 OpenFile_AE(mac::FSSpec* spec);

// Writes the names of the built-in rooms into the text file "GH3 Level
// List" on the desktop, one a line (carriage returns), replacing an older
// list that the program does not hold open.
void ExportLevelList();
