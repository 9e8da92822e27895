// The engine's bridge to other programs: launching applications, opening a
// web address in the user's browser, the link dialog that offers a download,
// and the loading of system frameworks. This game reaches only the link
// dialog, LaunchURL and LoadFrameworkBundle.
//
// Services of the older system that have no counterpart here (AppleScript,
// Internet Config, control panels, preference panes, desktop databases,
// framework bundles) answer with an error code and do nothing, so that their
// callers take their fallback.
#pragma once

#include "engine/core/Files.h"
#include "platform/AppleEvents.h"
#include "platform/LaunchServices.h"
#include "platform/MacTypes.h"

using mac::CFBundleRef;
using mac::CFStringRef;
using mac::ProcessSerialNumber;

// The answers of the services without a counterpart.
constexpr OSErr kNoAppleScriptErr = -1762;        // the script component cannot be opened
constexpr OSErr kNoInternetConfigErr = -664;      // no Internet Config
constexpr OSErr kNoDesktopDatabaseErr = -5012;    // no volume knows the creator
constexpr OSErr kAppleEventNotHandledErr = -1708;

extern UInt8 bsdLoaded;  // the BSD layer is there (always, here)

// --- Applications -------------------------------------------------------------

// Starts the application file (an executable) and gives its process number.
// 0, or fnfErr when it is not an executable file or will not start.
OSErr LaunchApp(FileClass* file, ProcessSerialNumber* psn);
// The application `name` beside this program. fnfErr when it is not there;
// `ask` is not honoured: there is no dialog to locate an application.
OSErr LaunchLocalApp(const unsigned char* name, bool ask);
// The file of that creator and type in the folder, launched.
OSErr LaunchAppByCreator(SInt16 vRefNum, SInt32 dirID, OSType creator, OSType type);
// No desktop database: kNoDesktopDatabaseErr.
OSErr LaunchApplicationByCreator(OSType creator, OSType type);
OSErr FindApplicationByCreator(OSType creator, FSSpec* spec);
// No control panels or preference panes: fnfErr.
OSErr LaunchControlPanelByCreator(OSType creator);
OSErr LaunchPreferencePane(const unsigned char* identifier);
// No process list by creator: procNotFound.
OSErr GetProcessSerialNumber(OSType creator, ProcessSerialNumber* psn);
OSErr QuitApplicationByCreator(OSType creator);

// --- AppleScript (none): false, nothing, kNoAppleScriptErr; the event form -50.

bool InitAppleScript();
void DisposeAppleScript();
OSErr LowRunAppleScript(const void* text, SInt32 length, mac::AEDesc* result);
OSErr RunAppleScript(const char* text);
OSErr ExecuteAppleScriptEvent(const void* text, SInt32 length, mac::AEDesc* event, mac::AEDesc* reply);
// kAppleEventNotHandledErr: no browser takes such events here.
OSErr MakeOpenURLEvent(const char* url, mac::AppleEvent* event, OSType signature, mac::AEDesc* target,
                       bool newWindow);

// --- Web addresses -------------------------------------------------------------

// Opens `url` in the user's browser (the desktop's opener, started directly
// with the address as its one argument). `browser` is not used: the user's
// own browser opens it. 0; paramErr for a null address or one that is not a
// plain "scheme:..." address; fnfErr when no opener can be started.
OSErr LaunchURL(const char* url, const unsigned char* browser);

// Internet Config (none): kNoInternetConfigErr, nothing changes.
OSErr GetProtocolHelperApp(const unsigned char* protocol, unsigned char* name, OSType* creator);
OSErr SetProtocolHelperApp(const unsigned char* protocol, unsigned char* name, OSType creator);
OSErr RemoveProtocolHelper(const unsigned char* protocol);

// The link dialog: `message`, the address `url` as a link below it, one
// button titled `button` (widened to fit), the icon `iconID` (or dlogPARAMS'
// icon code). It takes dlogPARAMS' parent, sheet flag and extra size (the
// window is 500 x 128 plus them) and resets them. The menu bar is shown for
// it. 'ok  ' when the button ended it; 'not!' when the user followed the
// link, which is then opened with LaunchURL. A window that cannot be made
// ends the program.
UInt32 LaunchURLDialog(const unsigned char* message, const unsigned char* url, const unsigned char* button,
                       SInt16 iconID);

// --- Frameworks ----------------------------------------------------------------

// No framework bundles here: *bundle becomes null and the answer is
// coreFoundationUnknownErr (-4960), so callers take their fallback.
OSStatus LoadFrameworkBundle(CFStringRef name, CFBundleRef* bundle);

// Sets bsdLoaded; false.
bool InitBSD();
// Nothing to import.
void ImportLaunchServicesFramework();
