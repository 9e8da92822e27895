// Version and system queries: the program's own version and its text forms,
// version parsing and comparison, the system version the engine branches on,
// a monitor's depth, the current date, whether the process runs translated,
// and a search for a running application.
#pragma once

#include <cstddef>

#include "platform/Files.h"
#include "platform/MacTypes.h"
#include "platform/OSUtils.h"
#include "platform/QuickDraw.h"

namespace mac {
struct ProcessSerialNumber;
}

// The Toolbox version record. As a 32-bit number: major << 24 |
// minorAndBugRev << 16 | stage << 8 | nonRelRev.
struct NumVersion {
    UInt8 majorRev;
    UInt8 minorAndBugRev;  // minor number in the high nibble, fix number in the low nibble
    UInt8 stage;
    UInt8 nonRelRev;
};

// Development stages.
constexpr UInt8 developStage = 0x20;
constexpr UInt8 alphaStage = 0x40;
constexpr UInt8 betaStage = 0x60;
constexpr UInt8 finalStage = 0x80;

// The cached answer of OSXMode, computed on its first call.
extern Boolean osxMode;
extern Boolean osxModeInited;
// The cached answer of InRosetta: -1 until first asked.
extern SInt8 InRosetta_rosetta;
// The current date and time, refreshed by CheckMainDate.
extern mac::DateTimeRec mainDATE;

// The program's version, 1.2 final, release 0; `text` (when given) receives
// its text form.
void GetApplicationVersion(NumVersion* version, unsigned char* text, unsigned char longForm);
// "major.minor", ".fix" when the fix number is not 0, then for a non-release
// revision the stage ("d", "a", "b", "fc"; in the long form " - Developer ",
// " - Alpha ", " - Beta ", " - Final Candidate ") and the revision's number.
void GetVersionString(NumVersion v, unsigned char* text, unsigned char longForm);
// (spare) Parses "X", "X.Y" or "X.Y.Z" (single digits). Anything else is fatal.
NumVersion VersionOfString(const unsigned char* s);
// (spare) The final-stage record major.minor.fix.
NumVersion VersionValue(char major, char minor, char fix);
// (spare) 1 when a is newer, -1 when older, 0 when equal; compares major,
// minor and fix numbers only.
short CompareVersion(const NumVersion* a, const NumVersion* b);
// (spare) Reads the 'vers' resource `id` of the current file: the version
// record into *version and the long version text into text (when given).
// Returns 0, the load's error, or eofErr for a record too short for its
// own strings (nothing is then changed). Nothing happens for a null version.
OSErr LoadVersionData(NumVersion* version, short id, unsigned char* text);

// True on 10.0 or later (Gestalt 'sysv' above 0x9FF); cached.
Boolean OSXMode();
// (spare) The system version as Gestalt reports it, in binary-coded decimal:
// major byte = response >> 8, minorAndBugRev = its low byte; zero when
// Gestalt fails.
NumVersion SystemVersion();

// The pixel size of a device's pixmap (null: the main device); *depth
// receives it and *color 1 for a colour device (every device here is one).
short GetMonitorMode(mac::GDHandle device, short* depth, unsigned char* color);
// (spare) This build never switches the display's depth: noErr when the
// device already shows `depth`, else paramErr.
OSErr SetMonitorMode(mac::GDHandle device, short depth, unsigned char color);

// Reads the clock into mainDATE.
void CheckMainDate();

// (spare) True when the process runs translated; cached.
Boolean InRosetta();
// The system's "proc_native" value of a process: the value, 1 when the
// system does not know the name (no translation exists), -1 on other errors.
int is_pid_native(int pid);
// Reads a system setting by its dotted name; 0, or -1 with errno set. With
// pid 0 the setting itself, otherwise its per-process level (which this
// system has none of: ENOENT). A 4-byte output receives the setting as a
// number, others its text. Settings are never written here (newp: EPERM).
int sysctlbyname_with_pid(const char* name, int pid, void* oldp, std::size_t* oldlenp, void* newp,
                          std::size_t newlen);

// (spare) The first running process of this file type and signature. This
// system's processes carry neither, so the walk always reaches the end of the
// list: procNotFound, and nothing is written.
constexpr OSErr procNotFound = -600;
OSErr FindRunningAppBySignature(UInt32 type, UInt32 creator, mac::ProcessSerialNumber* psn, FSSpec* spec);
