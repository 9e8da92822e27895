// Developer utilities that nothing in the game calls: the save question, the
// empty preferences command, a presentation-rate timer and benchmark, and the
// screen-saver query.
#pragma once

#include "platform/Controls.h"
#include "platform/MacTypes.h"

// A 384 x 104 question with the message, the caution icon and the buttons
// "Save", "Cancel" and "Don't Save"; shows the cursor and sets full
// brightness first. The ending command: 'ok  ' (Save), 'not!' (Cancel) or
// 'dont' (Don't Save).
UInt32 SaveDialog(const unsigned char* message);

// The preferences command: does nothing.
void Menu_Preferences();

// An event-loop timer that fires at once and then every microsecond and runs
// sUITimerHandler; installing again replaces the earlier timer.
void InstallUITimer();
// Removes that timer; nothing when none is installed.
void RemoveUITimer();
// Erases the top-left 64 x 64 square of buildPMAP, writes the smoothed
// presentation rate into it ("%.2f"), presents the frame and keeps how long
// the presentation took. While Space is held it writes that duration to
// standard output and waits for Space to be released; Escape held asks the
// program to quit.
void sUITimerHandler(mac::EventLoopTimerRef timer, void* userData);

// A presentation benchmark: vertical-blank sync off, new 640 x 480 16-bit
// heroPMAP and backPMAP with alpha, full brightness, play mode; then the
// timer's erase, rate text and presentation pass after pass until Escape is
// held (Space writes the rate to standard output). The sync stays off and
// play mode on afterwards.
void OpenGLTest();

// Whether the screen saver is on (bit 1 of Gestalt 'SAVR'). A system that
// does not know the selector has none (0); any other Gestalt error is fatal.
UInt8 SaverOn();

// The Gestalt query SaverOn asks (tests put another system's answers in).
extern OSErr (*gestaltPROC)(OSType selector, SInt32* response);
