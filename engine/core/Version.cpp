#include "engine/core/Version.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Alerts.h"
#include "engine/core/ResourceData.h"
#include "platform/Files.h"
#include "platform/Memory.h"

Boolean osxMode = 0;
Boolean osxModeInited = 0;
SInt8 InRosetta_rosetta = -1;
mac::DateTimeRec mainDATE = {};

namespace {

// The program's own version: 1.2.0, final, release 0.
constexpr NumVersion kApplicationVersion = {1, 0x20, finalStage, 0};

// Appends the C string s to the length-prefixed text, cut at 255 characters.
void Append(unsigned char* text, const char* s)
{
    for (; *s && text[0] < 255; ++s) text[++text[0]] = static_cast<unsigned char>(*s);
}

void AppendNumber(unsigned char* text, unsigned n)
{
    char digits[12];
    std::snprintf(digits, sizeof digits, "%u", n);
    Append(text, digits);
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------------------
// The program's version and version records
// ---------------------------------------------------------------------------

void GetApplicationVersion(NumVersion* version, unsigned char* text, unsigned char longForm)
{
    if (version) *version = kApplicationVersion;
    if (text) GetVersionString(kApplicationVersion, text, longForm);
}

void GetVersionString(NumVersion v, unsigned char* text, unsigned char longForm)
{
    if (!text) return;
    text[0] = 0;
    AppendNumber(text, v.majorRev);
    Append(text, ".");
    AppendNumber(text, v.minorAndBugRev >> 4);
    if (v.minorAndBugRev & 0x0F) {
        Append(text, ".");
        AppendNumber(text, v.minorAndBugRev & 0x0F);
    }
    if (v.nonRelRev == 0) return;

    const char* longName = nullptr;
    const char* shortMark = nullptr;
    switch (v.stage) {
        case developStage: longName = "Developer", shortMark = "d"; break;
        case alphaStage: longName = "Alpha", shortMark = "a"; break;
        case betaStage: longName = "Beta", shortMark = "b"; break;
        case finalStage: longName = "Final Candidate", shortMark = "fc"; break;
        default: break;
    }
    if (longForm) {
        Append(text, " - ");
        if (longName) {
            Append(text, longName);
            Append(text, " ");
        }
    } else if (shortMark) {
        Append(text, shortMark);
    }
    AppendNumber(text, v.nonRelRev);
}

NumVersion VersionOfString(const unsigned char* s)
{
    NumVersion v = {0, 0, finalStage, 0};
    // Each number is one digit; the points stand at the 2nd and 4th places.
    bool valid = s && (s[0] == 1 || s[0] == 3 || s[0] == 5);
    if (valid) {
        for (int i = 1; i <= s[0]; ++i) {
            bool point = (i % 2) == 0;
            if (point ? s[i] != '.' : !IsDigit(s[i])) valid = false;
        }
    }
    if (!valid) {
        ErrorDialog("Version string must be in the format \"X\" or \"X.X\" or \"X.X.X\""_p, ""_p, 0, 1);
        return v;
    }
    v.majorRev = UInt8(s[1] - '0');
    if (s[0] >= 3) v.minorAndBugRev = UInt8((s[3] - '0') << 4);
    if (s[0] == 5) v.minorAndBugRev = UInt8(v.minorAndBugRev + (s[5] - '0'));
    return v;
}

NumVersion VersionValue(char major, char minor, char fix)
{
    return NumVersion{UInt8(major), UInt8((UInt8(minor) << 4) + UInt8(fix)), finalStage, 0};
}

short CompareVersion(const NumVersion* a, const NumVersion* b)
{
    if (!a || !b) return 0;
    const unsigned keyA[3] = {a->majorRev, unsigned(a->minorAndBugRev >> 4), unsigned(a->minorAndBugRev & 0x0F)};
    const unsigned keyB[3] = {b->majorRev, unsigned(b->minorAndBugRev >> 4), unsigned(b->minorAndBugRev & 0x0F)};
    for (int i = 0; i < 3; ++i) {
        if (keyA[i] > keyB[i]) return 1;
        if (keyA[i] < keyB[i]) return -1;
    }
    return 0;
}

OSErr LoadVersionData(NumVersion* version, short id, unsigned char* text)
{
    if (!version) return 0;
    Ptr block = nullptr;
    OSErr err = LoadData_ID(&block, mac::FourCC("vers"), id, nullptr);
    if (err != 0 || !block) return err;

    // The record: four version bytes, a 2-byte region code, then the short
    // and the long version strings, each length-prefixed.
    const UInt8* bytes = reinterpret_cast<const UInt8*>(block);
    const SInt32 size = mac::GetPtrSize(block);
    constexpr SInt32 kShortAt = 6;
    SInt32 longAt = kShortAt < size ? kShortAt + 1 + bytes[kShortAt] : size;
    bool whole = longAt < size && longAt + 1 + bytes[longAt] <= size;
    if (whole) {
        version->majorRev = bytes[0];
        version->minorAndBugRev = bytes[1];
        version->stage = bytes[2];
        version->nonRelRev = bytes[3];
        if (text) std::memcpy(text, bytes + longAt, std::size_t(bytes[longAt]) + 1);
    }
    DisposeData(&block);
    return whole ? OSErr(0) : mac::eofErr;
}

// ---------------------------------------------------------------------------
// System queries
// ---------------------------------------------------------------------------

Boolean OSXMode()
{
    if (!osxModeInited) {
        SInt32 response = 0;
        osxMode = mac::Gestalt(mac::FourCC("sysv"), &response) == mac::noErr && response > 0x9FF;
        osxModeInited = 1;
    }
    return osxMode;
}

NumVersion SystemVersion()
{
    SInt32 response = 0;
    if (mac::Gestalt(mac::FourCC("sysv"), &response) != mac::noErr) return NumVersion{0, 0, 0, 0};
    return NumVersion{UInt8(UInt32(response) >> 8), UInt8(response), finalStage, 0};
}

short GetMonitorMode(mac::GDHandle device, short* depth, unsigned char* color)
{
    if (!device) device = mac::GetMainDevice();
    short pixelSize = 0;
    if (device && *device && (*device)->gdPMap && *(*device)->gdPMap) pixelSize = (*(*device)->gdPMap)->pixelSize;
    if (depth) *depth = pixelSize;
    if (color) *color = 1;
    return pixelSize;
}

OSErr SetMonitorMode(mac::GDHandle device, short depth, unsigned char)
{
    return GetMonitorMode(device, nullptr, nullptr) == depth ? mac::noErr : mac::paramErr;
}

void CheckMainDate()
{
    UInt32 seconds = 0;
    mac::GetDateTime(&seconds);
    mac::SecondsToDate(seconds, &mainDATE);
}

// ---------------------------------------------------------------------------
// Translated processes
// ---------------------------------------------------------------------------

Boolean InRosetta()
{
    if (InRosetta_rosetta < 0) InRosetta_rosetta = is_pid_native(0) == 0 ? 1 : 0;
    return Boolean(InRosetta_rosetta);
}

int is_pid_native(int pid)
{
    int value = 0;
    std::size_t size = sizeof value;
    if (sysctlbyname_with_pid("sysctl.proc_native", pid, &value, &size, nullptr, 0) == -1)
        return errno == ENOENT ? 1 : -1;
    return value;
}

int sysctlbyname_with_pid(const char* name, int pid, void* oldp, std::size_t* oldlenp, void* newp, std::size_t)
{
    if (!name || !*name) {
        errno = EINVAL;
        return -1;
    }
    if (newp) {
        errno = EPERM;
        return -1;
    }
    // No setting here has per-process levels.
    if (pid != 0) {
        errno = ENOENT;
        return -1;
    }
    char text[256];
    std::size_t got = 0;
    if (const int e = mac::ReadSystemSetting(name, text, sizeof text, &got)) {
        errno = e;
        return -1;
    }
    if (!oldp || !oldlenp) return 0;
    if (*oldlenp == sizeof(int)) {
        char* end = nullptr;
        long value = std::strtol(text, &end, 10);
        if (end == text) {
            errno = EINVAL;
            return -1;
        }
        int number = int(value);
        std::memcpy(oldp, &number, sizeof number);
        return 0;
    }
    std::size_t n = got < *oldlenp ? got : *oldlenp;
    std::memcpy(oldp, text, n);
    *oldlenp = n;
    return 0;
}

OSErr FindRunningAppBySignature(UInt32, UInt32, mac::ProcessSerialNumber*, FSSpec*) { return procNotFound; }
