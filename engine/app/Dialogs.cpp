#include "engine/app/Dialogs.h"

#include <cstdio>
#include <cstring>

#include "engine/app/DialogUtils.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/Keys.h"
#include "engine/app/NibDialogs.h"
#include "engine/core/TextUtils.h"
#include "platform/Fonts.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

SInt16 confirmDelay = 0;
SInt16 confirmButton = 1;
SInt16 confirmTimeoutButton = 2;

namespace {

constexpr UInt16 kFlushMouseAndKeys = mac::mDownMask | mac::mUpMask | mac::keyDownMask | mac::keyUpMask |
                                      mac::autoKeyMask;
constexpr UInt32 kClearCommand = mac::FourCC("clea");

// The resource file current when the dialogs were prepared.
SInt16 dialogsHomeFile = -1;

// Shows the cursor for the dialog however deep it was hidden, and puts it
// back hidden just as deep.
struct CursorKeeper {
    SInt32 levels = mac::ShowCursorFully();
    ~CursorKeeper()
    {
        if (levels <= 0) return;
        mac::HideCursorLevels(levels);
        cursorVIS = 0;
    }
};

void ShowArrowCursor()
{
    mac::SetThemeCursor(mac::kThemeArrowCursor);
    if (!mac::CursorIsVisible()) mac::ShowCursor();
    cursorVIS = 1;
}

mac::WindowRef MakeDialog(Rect* rect, bool sheet, mac::ReportKind kind)
{
    mac::WindowRef window = NewStandardDialog(rect, ""_p, sheet);
    if (window) mac::SetWindowReportKind(window, kind);
    return window;
}

mac::ControlRef AddButton(mac::WindowRef window, Rect r, const unsigned char* title)
{
    return NewDialogControl(window, &r, kControlPushButtonProc, title, 0, 0, 1);
}

mac::ControlRef AddText(mac::WindowRef window, Rect r, const unsigned char* text)
{
    return NewDialogControl(window, &r, kControlStaticTextProc, text ? text : ""_p, 0, 0, 0);
}

// An icon control showing icon resource `id`.
void AddIconResource(mac::WindowRef window, short procID, SInt16 id)
{
    Rect r = IconPosition();
    mac::ControlRef icon = NewDialogControl(window, &r, procID, ""_p, 0, 0, 0);
    mac::ControlButtonContentInfo info{mac::kControlContentCIconRes, id, nullptr};
    mac::SetControlData(icon, 0, mac::kControlContentTag, sizeof info, &info);
}

// The icon rule of the alert and the confirmation: a registered icon code,
// else icon resource `iconID`, else the note icon.
void AddStandardIcon(mac::WindowRef window, OSType iconCode, SInt16 iconID)
{
    if (iconCode != mac::FourCC("????")) {
        Rect r = IconPosition();
        mac::ControlRef icon = NewDialogControl(window, &r, kControlIconRefNoTrackProc, ""_p, 0, 0, 0);
        SetControlIconCode(icon, iconCode);
        return;
    }
    AddIconResource(window, kControlIconProc, iconID == -1 ? kNoteIcon : iconID);
}

// A button slot moved dh to the left (both edges, or the left edge only).
Rect SlotMoved(Rect* dialog, char slot, SInt16 left, SInt16 right)
{
    Rect r = ButtonPosition_Dlog(dialog, slot);
    r.left = SInt16(r.left - left);
    r.right = SInt16(r.right - right);
    return r;
}

void Finish(mac::WindowRef window, bool sheet)
{
    if (sheet) mac::HideSheetWindow(window);
    mac::DisposeWindow(window);
    dlogPARAMS.Reset();
}

}  // namespace

PasswordVars::PasswordVars() : field1(nullptr), field2(nullptr), okButton(nullptr), tries(3), result(0)
{
    text1[0] = text2[0] = text3[0] = 0;
    clearPrompt[0] = 0;
}

// ---------------------------------------------------------------------------
// Errors, alerts and questions

namespace {

// The error report as a dialog (the entry point, engine/core/Alerts, has
// already given `text` its "Error:  " prefix and runs the shut-down after a
// fatal one).
void ShowError(const unsigned char* text, const unsigned char* where)
{
    {
        CursorKeeper cursor;
        Rect rect = DlogPosition(400, 160, 0);
        mac::WindowRef window = MakeDialog(&rect, false, mac::ReportKind::kError);
        if (!window) {
            // No window can be made (memory is short): the report still goes out.
            mac::Report(mac::ReportKind::kError, text, where, kDialogOK);
        } else {
            SetDefaultControl(AddButton(window, ButtonPosition_Dlog(&rect, 0), "OK"_p), true);
            AddIconResource(window, kControlIconProc, dlogPARAMS.iconID != -1 ? dlogPARAMS.iconID : kCautionIcon);
            AddText(window, TextPosition(&rect), text);
            Rect info = InfoPosition(&rect);
            OffsetRect(&info, 0, -10);
            info.right = SInt16(info.right - 16);
            AddText(window, info, where);
            Beep();
            RunStandardDialog(window, nullptr, false);
            mac::DisposeWindow(window);
        }
    }
    dlogPARAMS.Reset();
}

void ShowAlert(const unsigned char* message, const unsigned char* info, const unsigned char* button)
{
    const DialogParams params = dlogPARAMS;
    Rect rect = DlogPosition(SInt16(360 + params.width), SInt16(120 + params.height), 0);
    const bool sheet = params.sheet && params.parent;
    mac::WindowRef window = MakeDialog(&rect, sheet, mac::ReportKind::kAlert);
    if (!window) {
        mac::Report(mac::ReportKind::kAlert, message, info, kDialogOK);
        dlogPARAMS.Reset();
        return;
    }
    if (params.parent && !sheet) CenterDialogInWindow(window, params.parent);
    SetDefaultControl(AddButton(window, ButtonPosition_Dlog(&rect, 0), button ? button : "OK"_p), true);
    AddStandardIcon(window, params.iconCode, params.iconID);
    AddText(window, TextPosition(&rect), message);
    AddText(window, InfoPosition(&rect), info);
    PushPort();
    SetPort_(window, nullptr);
    RunStandardDialog(window, params.parent, sheet);
    PopPort();
    Finish(window, sheet);
}

UInt32 AskConfirm(const unsigned char* message, char kind)
{
    const DialogParams params = dlogPARAMS;
    Rect rect = DlogPosition(SInt16(360 + params.width), SInt16(120 + params.height), 0);
    const bool sheet = params.sheet && params.parent;
    mac::WindowRef window = MakeDialog(&rect, sheet, mac::ReportKind::kConfirm);
    if (!window) {
        dlogPARAMS.Reset();
        return mac::Report(mac::ReportKind::kConfirm, message, nullptr, kDialogOK);
    }
    if (params.parent && !sheet) CenterDialogInWindow(window, params.parent);
    const SInt16 shift = params.buttonWidth;
    SetDefaultControl(AddButton(window, SlotMoved(&rect, 0, shift, 0), params.okString), true);
    if (kind != 2) SetCancelControl(AddButton(window, SlotMoved(&rect, 1, shift, shift), params.cancelString), true);
    if (kind == 1 || kind == 2) {
        Rect r = kind == 1 ? ButtonPosition_Dlog(&rect, 3) : SlotMoved(&rect, 1, shift, shift);
        if (params.thirdString[0])
            mac::SetControlCommandID(AddButton(window, r, params.thirdString), kDialogDont);
        else
            AddButton(window, r, "No"_p);
    }
    AddStandardIcon(window, params.iconCode, params.iconID);
    AddText(window, TextPosition(&rect), message);
    UInt32 command = RunStandardDialog(window, params.parent, sheet);
    Finish(window, sheet);
    return command;
}

void ShutDownAfterFatal() { Shutdown(false); }

// The dialogs are the reports' display from the start of the program on.
const AlertDisplay dialogDisplay{ShowError, ShowAlert, AskConfirm, ShutDownAfterFatal};
struct DisplayInstaller {
    DisplayInstaller() { SetAlertDisplay(&dialogDisplay); }
} displayInstaller;

}  // namespace

UInt32 ConfirmDontDialog(const unsigned char* message, const unsigned char* button, short iconID, unsigned char cancel,
                         unsigned char dont)
{
    CursorKeeper cursor;
    mac::WindowRef parent = dlogPARAMS.parent;
    dlogPARAMS.Reset();
    Rect rect = DlogPosition(352, 104, 0);
    OffsetRect(&rect, 0, -32);
    mac::WindowRef window = MakeDialog(&rect, false, mac::ReportKind::kConfirm);
    if (!window) return mac::Report(mac::ReportKind::kConfirm, message, nullptr, kDialogOK);
    if (parent) CenterDialogInWindow(window, parent);
    SetDefaultControl(AddButton(window, ButtonPosition_Dlog(&rect, 0), button), true);
    mac::ControlRef cancelButton = AddButton(window, ButtonPosition_Dlog(&rect, 1), "Cancel"_p);
    if (cancel)
        SetCancelControl(cancelButton, true);
    else
        mac::HideControl(cancelButton);
    Str255 dontTitle;
    CopyString(PStr("Don't "), dontTitle);
    AddString(button, dontTitle);
    Rect r = cancel ? SlotMoved(&rect, 3, 0, -24) : SlotMoved(&rect, 1, 24, 0);
    mac::ControlRef dontButton = AddButton(window, r, dontTitle);
    if (dont)
        mac::SetControlCommandID(dontButton, kDialogDont);
    else
        mac::HideControl(dontButton);
    AddIconResource(window, kControlIconNoTrackProc, iconID);
    AddText(window, TextPosition(&rect), message);
    UInt32 command = RunStandardDialog(window, nullptr, false);
    mac::DisposeWindow(window);
    return command;
}

namespace {

struct TimedConfirm {
    mac::ControlRef buttons[2];
    UInt32 command;
};

mac::ControlRef NumberedButton(TimedConfirm* state, SInt16 number)
{
    return number == 1 || number == 2 ? state->buttons[number - 1] : nullptr;
}

OSStatus TimedConfirmHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto* state = static_cast<TimedConfirm*>(userData);
    if (event->eventClass == mac::kEventClassKeyboard) {
        const UInt8 c = event->charCode;
        if (c == 13 || c == 3 || c == 27 || (c == '.' && (event->modifiers & mac::cmdKey))) {
            PostControlClickEvent(NumberedButton(state, confirmButton), 0);
            return mac::noErr;
        }
        return mac::eventNotHandledErr;
    }
    if (event->eventClass == mac::kEventClassControl && event->kind == mac::kEventControlHit) {
        mac::GetControlCommandID(event->control, &state->command);
        mac::QuitAppModalLoopForWindow(event->window);
    }
    return mac::eventNotHandledErr;
}

void TimedConfirmTimeout(mac::EventLoopTimerRef, void* userData)
{
    PostControlClickEvent(NumberedButton(static_cast<TimedConfirm*>(userData), confirmTimeoutButton), 0);
}

}  // namespace

UInt32 ConfirmDialog2(unsigned char* message, short delay, short confirm, short timeout)
{
    confirmDelay = delay;
    confirmButton = confirm;
    confirmTimeoutButton = timeout;
    CursorKeeper cursor;
    const SInt16 length = message ? message[0] : 0;
    SInt16 width = 352, height = 120;
    if (length >= 128) {
        width = SInt16(2 * length + 96);
        height = SInt16((length - 128) / 2 + 120);
    }
    Rect rect = DlogPosition(width, height, 0);
    OffsetRect(&rect, 0, -32);
    dlogPARAMS.Reset();
    const UInt32 timeoutCommand = timeout == 2 ? kDialogCancel : kDialogOK;
    mac::WindowRef window = NewStandardDialog(&rect, ""_p, false);
    if (!window) return mac::Report(mac::ReportKind::kConfirm, message, nullptr, timeoutCommand);
    // Left alone, the dialog answers with its timeout button.
    mac::SetWindowReportKind(window, mac::ReportKind::kConfirm, timeoutCommand);
    TimedConfirm state{{nullptr, nullptr}, 0};
    state.buttons[0] = AddButton(window, ButtonPosition_Dlog(&rect, 0), "OK"_p);
    SetDefaultControl(state.buttons[0], true);
    state.buttons[1] = AddButton(window, ButtonPosition_Dlog(&rect, 1), "Cancel"_p);
    SetCancelControl(state.buttons[1], true);
    AddIconResource(window, kControlIconProc, kCautionIcon);
    AddText(window, TextPosition(&rect), message);
    FixParamText(window);

    const mac::EventTypeSpec types[] = {{mac::kEventClassControl, mac::kEventControlHit},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyDown},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyRepeat}};
    mac::EventHandlerRef handler = nullptr;
    mac::InstallWindowEventHandler(window, TimedConfirmHandler, 3, types, &state, &handler);
    ShowArrowCursor();
    mac::ShowWindow(window);
    mac::FlushEvents(kFlushMouseAndKeys, 0);
    mac::EventLoopTimerRef timer = nullptr;
    mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), delay / 60.0, 0, TimedConfirmTimeout, &state, &timer);
    mac::RunAppModalLoopForWindow(window);
    if (mac::LastModalLoopHeadless()) state.command = mac::LastHeadlessAnswer();
    if (mac::LastModalLoopEndedByQuit()) state.command = kDialogCancel;
    mac::RemoveEventLoopTimer(timer);
    mac::RemoveEventHandler(handler);
    mac::FlushEvents(kFlushMouseAndKeys, 0);
    mac::DisposeWindow(window);
    return state.command;
}

UInt32 ConfirmDialog3(unsigned char* message, unsigned char* button)
{
    CursorKeeper cursor;
    Rect rect = DlogPosition(400, 160, 0);
    mac::WindowRef window = MakeDialog(&rect, false, mac::ReportKind::kConfirm);
    if (!window) {
        dlogPARAMS.Reset();
        return mac::Report(mac::ReportKind::kConfirm, message, nullptr, 0);
    }
    mac::SetWindowReportKind(window, mac::ReportKind::kConfirm, 0);
    AddButton(window, ButtonPosition_Dlog(&rect, 0), "OK"_p);
    Rect second = ButtonPosition_Dlog(&rect, 1);
    PushTextParams();
    DefaultTextParams();
    second.left = SInt16(second.right - (button ? mac::StringWidth(button) : 0) - 16);
    PopTextParams();
    AddButton(window, second, button);
    AddIconResource(window, kControlIconProc, kCautionIcon);
    AddText(window, TextPosition(&rect), message);
    RunStandardDialog(window, nullptr, false);
    mac::DisposeWindow(window);
    dlogPARAMS.Reset();
    // Neither button carries a command.
    return 0;
}

// ---------------------------------------------------------------------------
// A line of text

UInt32 InputDialog(const unsigned char* prompt, unsigned char* text, void*)
{
    CursorKeeper cursor;
    DialogParams params = dlogPARAMS;
    if (params.forceLimit) params.limitText = 1;
    SInt16 height = SInt16(120 + params.height);
    if (height < 120) height = 120;
    Rect rect = DlogPosition(SInt16(300 + params.width), height, 0);
    mac::WindowRef window = MakeDialog(&rect, false, mac::ReportKind::kInput);
    if (!window) {
        dlogPARAMS.Reset();
        return mac::Report(mac::ReportKind::kInput, prompt, nullptr, kDialogOK);
    }
    mac::ControlRef ok = AddButton(window, ButtonPosition_Dlog(&rect, 0), params.okString);
    SetDefaultControl(ok, true);
    mac::ControlRef cancel = AddButton(window, ButtonPosition_Dlog(&rect, 1), "Cancel"_p);
    SetCancelControl(cancel, true);
    if (!params.showCancel) {
        mac::DisableControl(cancel);
        mac::HideControl(cancel);
    }
    AddIconResource(window, kControlIconProc, kNoteIcon);
    Rect promptRect = TextPosition(&rect);
    promptRect.bottom = SInt16(promptRect.bottom - 48);
    AddText(window, promptRect, prompt);
    Rect fieldRect = TextPosition(&rect);
    fieldRect.top = SInt16(fieldRect.top + 32);
    fieldRect.bottom = SInt16(fieldRect.top + 16);
    Str255 initial;
    initial[0] = 0;
    if (text) std::memcpy(initial, text, std::size_t(text[0]) + 1);
    mac::ControlRef field = NewDialogControl(window, &fieldRect, kControlEditTextProc, initial, 0, 0, 0);
    mac::SetControlCommandID(field, mac::FourCC("inpu"));

    CharLimitParams limit(31);
    if (params.limitText) InstallCharLimitHandler(field, &limit);
    ButtonEnabler enabler{};
    InstallButtonEnabler(&enabler, ok, field);
    if (initial[0] == 0) mac::DisableControl(ok);

    ShowArrowCursor();
    PushPort();
    mac::ShowWindow(window);
    SelectControlText(field, 0, 32767);
    mac::SetKeyboardFocus(window, field, mac::kControlEditTextPart);
    PopPort();
    UInt32 command = RunStandardDialog(window, nullptr, false);
    if (text) GetControlText(field, text);
    mac::DisposeWindow(window);
    dlogPARAMS.Reset();
    return command;
}

// ---------------------------------------------------------------------------
// Passwords

void GetPasswordText(mac::ControlRef control, unsigned char* text)
{
    if (!text) return;
    mac::Size size = 0;
    OSErr err = mac::GetControlData(control, 0, mac::kControlEditTextTextTag, 255, text + 1, &size);
    if (err != mac::noErr) {
        text[0] = 0;
        ErrorDialog("GetControlText() failed."_p, short(err), 0, 0);
        return;
    }
    text[0] = UInt8(size > 255 ? 255 : size);
}

namespace {

void CopyStr31(const unsigned char* src, unsigned char* dst)
{
    UInt8 n = src ? (src[0] > 31 ? 31 : src[0]) : 0;
    if (n) std::memcpy(dst + 1, src + 1, n);
    dst[0] = n;
}

bool SameText(const unsigned char* a, const unsigned char* b)
{
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// "Password Wrong" as a sheet on the dialog; `text` replaces its message
// (and makes it 16 pixels taller) when given.
void ShowPasswordWrong(mac::WindowRef dialog, const unsigned char* text)
{
    Beep();
    if (!HVEngineNIB) LoadHVEngineNib();
    mac::WindowRef sheet = GetNibWindow(HVEngineNIB, "Password Wrong");
    if (!sheet) {
        AlertDialog("CreateWindowFromNib() failed."_p, ""_p, "OK"_p);
        return;
    }
    if (text) {
        SetControlText(GetControlByCommand(sheet, mac::FourCC("text")), text);
        Rect r = GetWindowPortRect(sheet);
        mac::SizeWindow(sheet, SInt16(r.right - r.left), SInt16(r.bottom - r.top + 16), mac::kTrue);
    }
    RunStandardDialog(sheet, dialog, true);
    mac::HideSheetWindow(sheet);
    mac::DisposeWindow(sheet);
}

void Refocus(mac::WindowRef window, mac::ControlRef field)
{
    SelectControlText(field, 0, 32767);
    mac::SetKeyboardFocus(window, field, mac::kControlEditTextPart);
}

OSStatus PasswordHandler(mac::EventHandlerCallRef next, mac::EventRef event, void* userData)
{
    auto* vars = static_cast<PasswordVars*>(userData);
    mac::WindowRef window = event->window;
    if (event->eventClass == mac::kEventClassKeyboard) {
        OSStatus status = mac::CallNextEventHandler(next, event);
        Str255 entry;
        GetPasswordText(vars->field1, entry);
        if (entry[0])
            mac::EnableControl(vars->okButton);
        else
            mac::DisableControl(vars->okButton);
        return status;
    }
    if (event->eventClass != mac::kEventClassControl || event->kind != mac::kEventControlHit)
        return mac::eventNotHandledErr;
    UInt32 command = 0;
    mac::GetControlCommandID(event->control, &command);
    if (command == kDialogCancel) {
        vars->result = kDialogCancel;
        mac::QuitAppModalLoopForWindow(window);
    } else if (command == kDialogOK) {
        Str255 entry;
        GetPasswordText(vars->field1, entry);
        if (SameText(entry, vars->text2)) {
            vars->result = kDialogOK;
            mac::QuitAppModalLoopForWindow(window);
        } else {
            ShowPasswordWrong(window, nullptr);
            Refocus(window, vars->field1);
            if (vars->tries > 0) vars->tries--;
            if (vars->tries == 0) {
                vars->result = kDialogCancel;
                mac::QuitAppModalLoopForWindow(window);
            }
        }
    }
    return mac::noErr;
}

OSStatus NewPasswordHandler(mac::EventHandlerCallRef next, mac::EventRef event, void* userData)
{
    auto* vars = static_cast<PasswordVars*>(userData);
    mac::WindowRef window = event->window;
    if (event->eventClass == mac::kEventClassKeyboard) {
        const UInt8 c = event->charCode;
        if (c == 27) {
            mac::ControlRef target = GetControlByCommand(window, kDialogCancel);
            PostControlClickEvent(target ? target : GetControlByCommand(window, kDialogOK), 0);
            return mac::noErr;
        }
        if (c == 13 || c == 3) {
            PostControlClickEvent(GetControlByCommand(window, kDialogOK), 0);
            return mac::noErr;
        }
        OSStatus status = mac::CallNextEventHandler(next, event);
        Str255 a, b;
        GetPasswordText(vars->field1, a);
        GetPasswordText(vars->field2, b);
        if (a[0] && b[0])
            mac::EnableControl(vars->okButton);
        else
            mac::DisableControl(vars->okButton);
        return status;
    }
    if (event->eventClass != mac::kEventClassControl || event->kind != mac::kEventControlHit)
        return mac::eventNotHandledErr;
    UInt32 command = 0;
    mac::GetControlCommandID(event->control, &command);
    if (command == kDialogOK) {
        Str255 a, b;
        GetPasswordText(vars->field1, a);
        GetPasswordText(vars->field2, b);
        if (!SameText(a, b)) {
            ShowPasswordWrong(window, "The passwords do not match.  Please check your typing and try again."_p);
            Refocus(window, vars->field1);
        } else {
            vars->result = kDialogOK;
            mac::QuitAppModalLoopForWindow(window);
        }
    } else if (command == kClearCommand) {
        if (ConfirmDialog(vars->clearPrompt, 0) == kDialogOK) {
            SetControlText(vars->field1, ""_p);
            SetControlText(vars->field2, ""_p);
            vars->result = kDialogOK;
            mac::QuitAppModalLoopForWindow(window);
        }
    } else if (command == kDialogCancel) {
        vars->result = kDialogCancel;
        mac::QuitAppModalLoopForWindow(window);
    }
    return mac::noErr;
}

// Runs a password window with its handler in the app-modal loop.
UInt32 RunPasswordWindow(mac::WindowRef window, mac::EventHandlerUPP proc, PasswordVars* vars)
{
    const mac::EventTypeSpec types[] = {{mac::kEventClassControl, mac::kEventControlHit},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyDown},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyRepeat}};
    mac::EventHandlerRef handler = nullptr;
    OSStatus err = mac::InstallWindowEventHandler(window, proc, 3, types, vars, &handler);
    if (err != mac::noErr) {
        Str255 code;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", int(err));
        AlertDialog("InstallWindowEventHandler() failed."_p, CToPStr(digits, code), "OK"_p);
        return 0;
    }
    FixParamText(window);
    ShowArrowCursor();
    mac::ShowWindow(window);
    Refocus(window, vars->field1);
    mac::RunAppModalLoopForWindow(window);
    if (mac::LastModalLoopEndedByQuit()) vars->result = kDialogCancel;
    mac::RemoveEventHandler(handler);
    return vars->result;
}

}  // namespace

UInt32 PasswordDialog(const unsigned char* message, const unsigned char* password)
{
    CursorKeeper cursor;
    if (!HVEngineNIB) LoadHVEngineNib();
    mac::WindowRef window = GetNibWindow(HVEngineNIB, "Password");
    if (!window) {
        AlertDialog("CreateWindowFromNib() failed."_p, ""_p, "OK"_p);
        dlogPARAMS.Reset();
        return 0;
    }
    mac::SetWindowReportKind(window, mac::ReportKind::kInput);
    PasswordVars vars;
    vars.okButton = GetControlByCommand(window, kDialogOK);
    vars.field1 = GetControlByCommand(window, mac::FourCC("pass"));
    SetControlText(GetControlByCommand(window, mac::FourCC("text")), message);
    CopyStr31(password, vars.text2);
    UInt32 result = RunPasswordWindow(window, PasswordHandler, &vars);
    mac::DisposeWindow(window);
    dlogPARAMS.Reset();
    return result;
}

UInt32 NewPasswordDialog(const unsigned char* message, unsigned char* password, const unsigned char* clearPrompt)
{
    CursorKeeper cursor;
    const DialogParams params = dlogPARAMS;
    SInt16 base = SInt16(96 + params.height);
    if (base < 96) base = 96;
    const SInt16 width = SInt16(312 + params.width), height = SInt16(base + 88);
    Rect rect = DlogPosition(width, height, 0);
    mac::WindowRef window = NewStandardDialog(&rect, "Password"_p, false);
    if (!window) {
        dlogPARAMS.Reset();
        return 0;
    }
    mac::SetWindowReportKind(window, mac::ReportKind::kInput);
    PasswordVars vars;
    if (clearPrompt) std::memcpy(vars.clearPrompt, clearPrompt, std::size_t(clearPrompt[0]) + 1);
    vars.okButton = AddButton(window, ButtonPosition_Dlog(&rect, 0), "Set"_p);
    SetDefaultControl(vars.okButton, true);
    mac::DisableControl(vars.okButton);
    mac::ControlRef cancel = AddButton(window, ButtonPosition_Dlog(&rect, 1), "Cancel"_p);
    SetCancelControl(cancel, true);
    if (!params.showCancel) {
        mac::DisableControl(cancel);
        mac::HideControl(cancel);
    }
    Rect noneRect = ButtonPosition_Dlog(&rect, 0);
    noneRect.left = 20;
    noneRect.right = 90;
    mac::ControlRef none = AddButton(window, noneRect, "None"_p);
    if (password && password[0])
        mac::SetControlCommandID(none, kClearCommand);
    else
        mac::DisableControl(none);
    AddIconResource(window, kControlIconProc, kNoteIcon);
    Rect textRect = TextPosition(&rect);
    textRect.bottom = SInt16(height - 120);
    AddText(window, textRect, message);
    Rect field = TextPosition(&rect);
    field.top = SInt16(height - 112);
    field.bottom = SInt16(field.top + 16);
    vars.field1 = NewDialogControl(window, &field, kControlEditTextPasswordProc, ""_p, 0, 0, 0);
    OffsetRect(&field, 0, 32);
    vars.field2 = NewDialogControl(window, &field, kControlEditTextPasswordProc, ""_p, 0, 0, 0);
    dlogPARAMS.Reset();
    UInt32 result = RunPasswordWindow(window, NewPasswordHandler, &vars);
    // The new password is kept only when the dialog was confirmed.
    if (result == kDialogOK && password) GetPasswordText(vars.field1, password);
    mac::DisposeWindow(window);
    return result;
}

// ---------------------------------------------------------------------------

void InitDialogs() { dialogsHomeFile = mac::CurResFile(); }
