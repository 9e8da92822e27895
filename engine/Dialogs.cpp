#include "engine/Dialogs.h"

#include <cstdio>
#include <cstring>

#include "engine/Engine.h"
#include "platform/Reporter.h"

UInt8 errorShutdown = 0;

namespace {

// dst = prefix + text, cut at 255 characters.
void JoinP(const char* prefix, const unsigned char* text, unsigned char* dst)
{
    std::size_t n = std::strlen(prefix);
    std::memcpy(dst + 1, prefix, n);
    std::size_t add = text ? text[0] : 0;
    if (n + add > 255) add = 255 - n;
    if (add) std::memcpy(dst + 1 + n, text + 1, add);
    dst[0] = static_cast<unsigned char>(n + add);
}

}  // namespace

void ErrorDialog(const unsigned char* message, const unsigned char* where, unsigned char, unsigned char fatal)
{
    if (errorShutdown) return;
    if (fatal) errorShutdown = 1;
    Str255 text;
    JoinP("Error:  ", message, text);
    mac::Report(mac::ReportKind::kError, text, where, kDialogOK);
    if (fatal) Shutdown(false);
}

void ErrorDialog(const unsigned char* message, short code, unsigned char view, unsigned char fatal)
{
    char digits[8];
    int n = std::snprintf(digits, sizeof digits, "%d", code);
    Str255 where;
    where[0] = static_cast<unsigned char>(n);
    std::memcpy(where + 1, digits, std::size_t(n));
    ErrorDialog(message, where, view, fatal);
}

void AlertDialog(const unsigned char* message, const unsigned char* info, const unsigned char*)
{
    mac::Report(mac::ReportKind::kAlert, message, info, kDialogOK);
}

UInt32 ConfirmDialog(const unsigned char* message, char)
{
    return mac::Report(mac::ReportKind::kConfirm, message, nullptr, kDialogOK);
}

unsigned char DebugDialog(const unsigned char*, const unsigned char*, unsigned char flag) { return flag; }

void ParamText_(const unsigned char* s0, const unsigned char* s1, const unsigned char* s2, const unsigned char* s3)
{
    mac::ParamText(s0, s1, s2, s3);
}

namespace {

struct IconRegistration {
    OSType code;
    SInt16 id;
};
IconRegistration iconCodes[16];
int iconCount = 0;

}  // namespace

void InitDialogs() {}

OSErr RegisterIconCode(OSType code, SInt16 id)
{
    for (int i = 0; i < iconCount; ++i)
        if (iconCodes[i].code == code || iconCodes[i].id == id) {
            iconCodes[i] = {code, id};
            return mac::noErr;
        }
    if (iconCount < int(sizeof iconCodes / sizeof iconCodes[0])) iconCodes[iconCount++] = {code, id};
    return mac::noErr;
}

OSType RegisteredIconCode(SInt16 id)
{
    for (int i = 0; i < iconCount; ++i)
        if (iconCodes[i].id == id) return iconCodes[i].code;
    return 0;
}
