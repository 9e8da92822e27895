// The in-game message box: hints, the game's messages and the quit question.
#pragma once

#include "platform/MacTypes.h"

// Modal in-game message box; the number of the button chosen. A panel in the
// middle of the game view with the text wrapped and clipped to it (any text
// of up to 255 characters) and one "OK" button (0), or while confirmQuit is
// set "Quit" (0) and "Cancel" (1). Return and Enter choose the first button,
// Escape the last; a click chooses the button clicked; the pad moves between
// the buttons and its shoot or action chooses. flag1 and flag2 have no
// effect. For the first `lock` passes input is ignored. The box reads its
// input from events, never through the input recorder; during a demo
// playback it waits for nothing: it closes itself after two seconds with 0,
// or at once, leaving the input queued, when the player presses a key or
// clicks (the frame driver then ends the playback). On return the game view
// is as it was, input is flushed and the frame clock restarted (no catch-up).
// A quit request while the box is open (the close box, Command-Q) closes it:
// the quit question answers "Quit", any other box its one button.
// Without a display the reporter answers (by default "Cancel" while
// confirmQuit is set, so that an unattended run never quits and loses
// progress).
SInt16 HelpBox(const unsigned char* text, UInt8 flag1, UInt8 flag2, SInt16 lock);

// Where the box lies in the game view: the panel, the text inside it, and
// button n of `count`.
Rect HelpBoxPanel();
Rect HelpBoxTextRect();
Rect HelpBoxButtonRect(SInt16 n, SInt16 count);
