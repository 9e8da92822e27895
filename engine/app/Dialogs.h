// The engine's reporting channel: errors, alerts, questions, a line of text
// and passwords, as dialogs built in code (engine/DialogUtils) and run by
// RunStandardDialog (engine/NibDialogs). Without a real display the toolkit
// records them in the headless reporter (stderr, answers from a test's
// script, else the default button) instead of showing them.
#pragma once

#include "platform/Controls.h"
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

// The same with a button to name, an icon resource, and a Cancel and a
// "Don't" button shown on request.
UInt32 ConfirmDontDialog(const unsigned char* message, const unsigned char* button, short iconID, unsigned char cancel,
                         unsigned char dont);
// A confirmation that answers itself: Return, Enter, Escape and Command-period
// choose button `confirmButton`, `delay` ticks of waiting button
// `timeoutButton` (1 OK, 2 Cancel).
UInt32 ConfirmDialog2(unsigned char* message, short delay, short confirmButton, short timeoutButton);
// OK and a second button titled `button`; neither carries a command (0).
UInt32 ConfirmDialog3(unsigned char* message, unsigned char* button);
// Asks for one line of text: `text` gives the first and receives the final
// text whichever button ended it. The filter is ignored.
UInt32 InputDialog(const unsigned char* prompt, unsigned char* text, void* filter = nullptr);
// Password entry (three tries) and change; the new password is stored only
// when the dialog ends with 'ok  '.
UInt32 PasswordDialog(const unsigned char* message, const unsigned char* password);
UInt32 NewPasswordDialog(const unsigned char* message, unsigned char* password, const unsigned char* clearPrompt);
void GetPasswordText(mac::ControlRef control, unsigned char* text);

// The timed confirmation's settings, written by ConfirmDialog2.
extern SInt16 confirmDelay;
extern SInt16 confirmButton;
extern SInt16 confirmTimeoutButton;

// The state a password dialog shares with its handler.
struct PasswordVars {
    mac::ControlRef field1;
    mac::ControlRef field2;
    mac::ControlRef okButton;
    Str31 text1;
    Str31 text2;
    Str31 text3;
    UInt8 tries;
    UInt32 result;
    Str255 clearPrompt;
    PasswordVars();
};

// Shows nothing in this build and returns `flag`.
unsigned char DebugDialog(const unsigned char* message, const unsigned char* where, unsigned char flag);

// The texts that replace "^0".."^3" in the next dialogs; null means empty.
void ParamText_(const unsigned char* s0, const unsigned char* s1, const unsigned char* s2, const unsigned char* s3);

// Prepares the dialogs: records the dialogs' home resource file.
void InitDialogs();
// Registers icon family `id` under (application creator, code) in the icon
// registry (engine/DialogUtils: GetIconRef); a code or id registered before
// is replaced. memFullErr when the registry (64 entries) is full.
OSErr RegisterIconCode(OSType code, SInt16 id);
// The code last registered for `id` (under any creator), 0 when none.
OSType RegisteredIconCode(SInt16 id);
