// The engine's reporting channel shown as dialogs: errors, alerts and
// questions (their entry points are in engine/core/Alerts), a line of text
// and passwords, built in code (engine/DialogUtils) and run by
// RunStandardDialog (engine/NibDialogs). Without a real display the toolkit
// records them in the headless reporter (stderr, answers from a test's
// script, else the default button) instead of showing them.
#pragma once

#include "engine/core/Alerts.h"
#include "platform/Controls.h"
#include "platform/MacTypes.h"

// A question (see ConfirmDialog) with a button to name, an icon resource, and a Cancel and a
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

// Prepares the dialogs: records the dialogs' home resource file.
void InitDialogs();
// Registers icon family `id` under (application creator, code) in the icon
// registry (engine/DialogUtils: GetIconRef); a code or id registered before
// is replaced. memFullErr when the registry (64 entries) is full.
OSErr RegisterIconCode(OSType code, SInt16 id);
// The code last registered for `id` (under any creator), 0 when none.
OSType RegisteredIconCode(SInt16 id);
