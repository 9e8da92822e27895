// The engine's error and alert entry points, callable from every tier.
// Failures go to ErrorDialog, messages to AlertDialog, questions to
// ConfirmDialog. What the user sees comes from the interface tier
// (engine/app/Dialogs), which installs its display through SetAlertDisplay
// while the program starts (before main). Without a display, or on a thread
// other than the main one, the report goes to the headless reporter
// (platform/Reporter) instead, and a fatal error ends the program with
// status 1.
#pragma once

#include "platform/MacTypes.h"

// Commands of the buttons that end a dialog.
constexpr UInt32 kDialogOK = mac::FourCC("ok  ");
constexpr UInt32 kDialogCancel = mac::FourCC("not!");
constexpr UInt32 kDialogDont = mac::FourCC("dont");

// The allocation-failure message every part of the program uses.
inline const unsigned char* const kMemoryErrorMessage =
    "Sorry, a memory error has occured.  Please increase the application's \"Preferred size\" requirements, and try again."_p;

// Set once by the first fatal error; every later ErrorDialog returns at once.
extern UInt8 errorShutdown;

// Reports a failure: "Error:  " and the message, `where` (the reporting
// function's name) as the detail line. `view` is ignored. With `fatal` the
// program ends through the display's shut-down once the report is dismissed.
void ErrorDialog(const unsigned char* message, const unsigned char* where, unsigned char view, unsigned char fatal);
// The same with a numeric code as the detail line.
void ErrorDialog(const unsigned char* message, short code, unsigned char view, unsigned char fatal);

// Tells the user something; one button titled `button`.
void AlertDialog(const unsigned char* message, const unsigned char* info, const unsigned char* button);
// The same with numbers ("%d") in place of texts.
void AlertDialog(const unsigned char* message, SInt32 n, const unsigned char* button);
void AlertDialog(SInt32 m, SInt32 n, const unsigned char* button);

// A question. kind 0: OK and Cancel; 1: OK, Cancel and a third button;
// 2: OK and a third button in Cancel's place. Returns the ending command.
UInt32 ConfirmDialog(const unsigned char* message, char kind);

// Shows nothing in this build and returns `flag`.
unsigned char DebugDialog(const unsigned char* message, const unsigned char* where, unsigned char flag);
unsigned char DebugDialog(const unsigned char* message, SInt32 n, unsigned char flag);
unsigned char DebugDialog(SInt32 m, SInt32 n, unsigned char flag);

// The texts that replace "^0".."^3" in the next dialogs; null means empty.
void ParamText_(const unsigned char* s0, const unsigned char* s1, const unsigned char* s2, const unsigned char* s3);

// True on any thread but the one that started the program: windows belong to
// the main thread, so reports from elsewhere go to the reporter directly.
bool OffMainThread();

// How the interface tier shows the reports. Each member is called on the main
// thread only; `text` of an error already carries its "Error:  " prefix.
struct AlertDisplay {
    void (*showError)(const unsigned char* text, const unsigned char* where);
    void (*showAlert)(const unsigned char* message, const unsigned char* info, const unsigned char* button);
    UInt32 (*askConfirm)(const unsigned char* message, char kind);
    // Ends the program after a fatal error (the engine's Shutdown).
    void (*shutDown)();
};

// Installs the display (null: back to the reporter alone).
void SetAlertDisplay(const AlertDisplay* display);
