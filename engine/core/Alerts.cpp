#include "engine/core/Alerts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/TextUtils.h"
#include "platform/Reporter.h"

UInt8 errorShutdown = 0;

namespace {

const AlertDisplay* alertDISPLAY = nullptr;

// The thread that starts the program (static initialisation runs on it).
const std::thread::id mainThread = std::this_thread::get_id();

// A number as a length-prefixed decimal string.
void NumberText(SInt32 n, Str255 out)
{
    int len = std::snprintf(reinterpret_cast<char*>(out + 1), 254, "%d", int(n));
    out[0] = static_cast<unsigned char>(len);
}

bool Showing() { return alertDISPLAY && !OffMainThread(); }

void EndAfterFatal()
{
    if (alertDISPLAY) {
        alertDISPLAY->shutDown();
        return;
    }
    std::exit(1);
}

}  // namespace

bool OffMainThread() { return std::this_thread::get_id() != mainThread; }

void SetAlertDisplay(const AlertDisplay* display) { alertDISPLAY = display; }

void ErrorDialog(const unsigned char* message, const unsigned char* where, unsigned char, unsigned char fatal)
{
    if (errorShutdown) return;
    if (fatal) errorShutdown = 1;
    Str255 text;
    CopyString(PStr("Error:  "), text);
    AddString(message, text);
    if (Showing())
        alertDISPLAY->showError(text, where);
    else
        mac::Report(mac::ReportKind::kError, text, where, kDialogOK);
    if (fatal) EndAfterFatal();
}

void ErrorDialog(const unsigned char* message, short code, unsigned char view, unsigned char fatal)
{
    Str255 where;
    NumberText(code, where);
    ErrorDialog(message, where, view, fatal);
}

void AlertDialog(const unsigned char* message, const unsigned char* info, const unsigned char* button)
{
    if (Showing())
        alertDISPLAY->showAlert(message, info, button);
    else
        mac::Report(mac::ReportKind::kAlert, message, info, kDialogOK);
}

void AlertDialog(const unsigned char* message, SInt32 n, const unsigned char* button)
{
    Str255 text;
    NumberText(n, text);
    AlertDialog(message, text, button);
}

void AlertDialog(SInt32 m, SInt32 n, const unsigned char* button)
{
    Str255 text;
    NumberText(m, text);
    AlertDialog(text, n, button);
}

UInt32 ConfirmDialog(const unsigned char* message, char kind)
{
    if (Showing()) return alertDISPLAY->askConfirm(message, kind);
    return mac::Report(mac::ReportKind::kConfirm, message, nullptr, kDialogOK);
}

unsigned char DebugDialog(const unsigned char*, const unsigned char*, unsigned char flag) { return flag; }

unsigned char DebugDialog(const unsigned char* message, SInt32 n, unsigned char flag)
{
    Str255 text;
    NumberText(n, text);
    return DebugDialog(message, text, flag);
}

unsigned char DebugDialog(SInt32 m, SInt32 n, unsigned char flag)
{
    Str255 text;
    NumberText(m, text);
    return DebugDialog(text, n, flag);
}

void ParamText_(const unsigned char* s0, const unsigned char* s1, const unsigned char* s2, const unsigned char* s3)
{
    mac::ParamText(s0, s1, s2, s3);
}
