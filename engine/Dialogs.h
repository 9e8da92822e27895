// The engine's reporting channel: errors, alerts and questions. Without a
// window system the reports go to the headless reporter (stderr, answers from
// a test's script); the real dialogs take their place behind these calls.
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
// program ends through Shutdown once the report is dismissed.
void ErrorDialog(const unsigned char* message, const unsigned char* where, unsigned char view, unsigned char fatal);
// The same with a numeric code as the detail line.
void ErrorDialog(const unsigned char* message, short code, unsigned char view, unsigned char fatal);

// Tells the user something; one button titled `button`.
void AlertDialog(const unsigned char* message, const unsigned char* info, const unsigned char* button);

// A question. kind 0: OK and Cancel; 1: OK, Cancel and a third button;
// 2: OK and a third button in Cancel's place. Returns the ending command.
UInt32 ConfirmDialog(const unsigned char* message, char kind);

// Shows nothing in this build and returns `flag`.
unsigned char DebugDialog(const unsigned char* message, const unsigned char* where, unsigned char flag);

// The texts that replace "^0".."^3" in the next dialogs; null means empty.
void ParamText_(const unsigned char* s0, const unsigned char* s1, const unsigned char* s2, const unsigned char* s3);

// Prepares the dialogs (nothing to prepare in this build).
void InitDialogs();
// Registers the icon family of resource `id` under the four-character code;
// recorded only. Returns 0.
OSErr RegisterIconCode(OSType code, SInt16 id);
// The code last registered for `id`, 0 when none (for tests and the dialogs).
OSType RegisteredIconCode(SInt16 id);
