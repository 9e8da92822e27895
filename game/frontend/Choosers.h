// The choosers: the hero's custom levels files and the recorded demos, each a
// modal list on a panel over the screen.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct DemoInfo;
class GH3Buttons;

// A chooser's panel, over the middle of the game rect: its title on top, the
// names in a scrolling list, "Choose" and "Cancel" below.
//
// Worked with the mouse (a click selects a name, a double-click or "Choose"
// takes it), the keys (the arrows move through the names, Return takes the
// selected one, Escape cancels) and the pad (up and down move through the
// names once a push, left and right go between the buttons, fire or action
// presses the current one, its escape cancels). It runs in all-events mode
// with the cursor shown, a tick wait a pass; afterwards the picture under the
// panel is put back, the mouse and key events, the key counters and the
// input devices are flushed, the cursor and the all-events mode are as they
// were and the frame clock starts afresh (no catch-up ticks in play).
//
// Without a display (DialogsHeadless) the reporter answers in its place: a
// confirm report with the chooser's title whose answer n > 0 takes the n-th
// name (in the list's order), and any other answer cancels.
//
// Names read from the folders are shown and compared, never used to build a
// path: a chosen one is looked up again in its folder by name.

// The chooser of the hero's custom levels file `slot` (0 to 3), titled
// "Custom Levels File" with the slot's number from 1: the custom levels files
// of the custom levels folder (WalkCustomLevelsFiles: an item that cannot be
// read or opened is passed over), sorted by name, the slot's file selected
// when it is there. The chosen file's name becomes the profile's
// customLevelsName[slot] and "Hero Prefs" is saved; Cancel changes nothing.
// The custom levels file in use before stays in use. 1 when a file was
// chosen; 0 for Cancel, a quit, or a slot outside 0 to 3 (nothing shown).
UInt8 ChooseCustomLevels(UInt8 slot);

// The chooser of the recorded demos, titled "Demos": the demo files (type
// 'DEMO') of the demos folder demoFOLD (an item whose information cannot be
// read is passed over), sorted by name, the demo named in demoInfo selected
// when it is there. The chosen one is opened with OpenDemoFile: opened, its
// name goes into demoInfo's demoName and the result is 1, demoFILE open; one
// that OpenDemoFile refuses has had its alert and the chooser stays open.
// Cancel or a quit: 0, demoInfo unchanged. `window` is the window it shows
// over (the game's main window; kept for the callers' convention).
UInt8 ChooseDemo(mac::WindowRef window, DemoInfo* demoInfo);

// Called at the start of every pass of a shown chooser (null: nothing), for
// tests that feed it input.
extern void (*chooserTickTRACE)();

// What the game's modal choosers share (these two and the hero's colour
// chooser, ColourChooser.h).
//
// While a ChooserSession lives, the chooser runs in all-events mode with the
// cursor shown; made, it flushes the mouse and key events and the key
// counters; gone, it flushes them and the input devices, puts the cursor and
// the all-events mode back as they were and starts the frame clock afresh.
class ChooserSession {
public:
    ChooserSession();
    ~ChooserSession();
    ChooserSession(const ChooserSession&) = delete;
    ChooserSession& operator=(const ChooserSession&) = delete;

private:
    bool wasAllEvents;
    SInt32 cursorLevels;
};

// The picture under a chooser's panel: the build pixmap as it was when this
// was made, put back by Restore (before each drawing) and, when this goes,
// put back and shown.
class ChooserBackdrop {
public:
    ChooserBackdrop();
    ~ChooserBackdrop();
    ChooserBackdrop(const ChooserBackdrop&) = delete;
    ChooserBackdrop& operator=(const ChooserBackdrop&) = delete;

    void Restore() const;
    mac::PixMapHandle Picture() const { return under; }  // null when it could not be kept

private:
    mac::PixMapHandle under = nullptr;
};

// A chooser's two buttons: "Choose", the current one, at the panel's bottom
// right corner, `inset` from its right and bottom edges, and "Cancel" left
// of it; their faces from the other-stuff pixmap, the button sound.
enum ChooserButton : SInt16 { kChooserChoose = 0, kChooserCancel = 1 };
void MakeChooserButtons(GH3Buttons& buttons, const Rect& panel, SInt16 inset);
