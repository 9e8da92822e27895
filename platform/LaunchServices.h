// Launch Services: starting other programs and opening web addresses in the
// user's browser. A web address goes to the desktop's opener ("xdg-open",
// found on PATH) as one argument of a program started directly, never through
// a shell, so nothing in an address can change what is run.
#pragma once

#include "platform/MacTypes.h"

namespace mac {

// A running process, as the launch calls give it back (the process ID here).
struct ProcessSerialNumber {
    UInt32 highLongOfPSN;
    UInt32 lowLongOfPSN;
};

// Core Foundation strings and bundles have no counterpart here: the types
// exist for the signatures that take them.
struct CFStringOpaque;
struct CFBundleOpaque;
using CFStringRef = const CFStringOpaque*;
using CFBundleRef = CFBundleOpaque*;

constexpr OSStatus coreFoundationUnknownErr = -4960;
constexpr OSErr procNotFound = -600;

// The program the web addresses go to.
inline constexpr const char* kURLOpenerName = "xdg-open";

// Whether `url` may be handed to the opener: a scheme ("https:", "mailto:"
// ...: a letter, then letters, digits, '+', '-' or '.', then ':'), no control
// characters, and at most 4095 bytes. An address beginning with '-' would be
// read as an option, and one without a scheme as a file; both are refused.
bool IsOpenableURL(const char* url);

// Opens `url` with the opener, waiting only until it has been started.
// noErr; paramErr for an address IsOpenableURL refuses; fnfErr when no opener
// is found on PATH or it cannot be started.
OSStatus LSOpenURL(const char* url);

// Starts the program at the POSIX path with no arguments and gives its
// process ID in `psn` (when given). noErr, fnfErr when it is not an
// executable file or cannot be started.
OSStatus LSOpenApplication(const char* path, ProcessSerialNumber* psn);

}  // namespace mac
