#include "engine/app/NibDialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/Keys.h"
#include "engine/core/TextUtils.h"
#include "platform/Reporter.h"

mac::IBNibRef HVEngineNIB = nullptr;
mac::WindowRef progressDLOG = nullptr;
mac::ControlRef progressFIELD = nullptr;
mac::ControlRef progressBAR = nullptr;
IconRef applICON = nullptr;

namespace {

constexpr UInt16 kFlushMouseAndKeys = mac::mDownMask | mac::mUpMask | mac::keyDownMask | mac::keyUpMask |
                                      mac::autoKeyMask;

// Characters of the keys the handlers look at.
constexpr UInt8 kHomeChar = 1;
constexpr UInt8 kEnterChar = 3;
constexpr UInt8 kBackspaceChar = 8;
constexpr UInt8 kTabChar = 9;
constexpr UInt8 kReturnChar = 13;
constexpr UInt8 kEscapeChar = 27;
constexpr UInt8 kLeftArrowChar = 28;
constexpr UInt8 kRightArrowChar = 29;
constexpr UInt8 kUpArrowChar = 30;
constexpr UInt8 kDownArrowChar = 31;

const mac::EventTypeSpec kKeyTypes[] = {{mac::kEventClassKeyboard, mac::kEventRawKeyDown},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyRepeat}};
const mac::EventTypeSpec kFieldTypes[] = {{mac::kEventClassKeyboard, mac::kEventRawKeyDown},
                                          {mac::kEventClassControl, mac::kEventControlSetFocusPart}};
const mac::EventTypeSpec kHitType[] = {{mac::kEventClassControl, mac::kEventControlHit}};

bool IsKey(mac::EventRef e)
{
    return e->eventClass == mac::kEventClassKeyboard &&
           (e->kind == mac::kEventRawKeyDown || e->kind == mac::kEventRawKeyRepeat);
}

bool IsFocusChange(mac::EventRef e)
{
    return e->eventClass == mac::kEventClassControl && e->kind == mac::kEventControlSetFocusPart;
}

bool IsHit(mac::EventRef e) { return e->eventClass == mac::kEventClassControl && e->kind == mac::kEventControlHit; }

UInt32 CommandOf(mac::ControlRef control)
{
    UInt32 command = 0;
    mac::GetControlCommandID(control, &command);
    return command;
}

OSType KindOf(mac::ControlRef control)
{
    mac::ControlKind kind{};
    mac::GetControlKind(control, &kind);
    return kind.kind;
}

// The keys a number field always lets through.
bool EditingKey(UInt8 c)
{
    return c == kTabChar || c == kBackspaceChar || c == kEscapeChar || c == kReturnChar || c == kEnterChar ||
           c == kLeftArrowChar || c == kRightArrowChar;
}

// Handles Return, Enter and Escape as the standard dialog does: true when a
// click was made (the key is consumed).
bool StandardKeys(mac::WindowRef window, mac::EventRef e)
{
    mac::ControlRef target = nullptr;
    if (e->charCode == kEscapeChar) {
        target = GetControlByCommand(window, kDialogCancel);
        if (!target) target = GetControlByCommand(window, kDialogOK);
    } else if (e->charCode == kReturnChar || e->charCode == kEnterChar) {
        target = GetControlByCommand(window, kDialogOK);
    }
    if (!target) return false;
    PostControlClickEvent(target, 0);
    return true;
}

void EnsureEngineNib()
{
    if (!HVEngineNIB) LoadHVEngineNib();
}

void PrintCode(OSStatus code, unsigned char* out)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(code));
    CToPStr(digits, out);
}

}  // namespace

// ---------------------------------------------------------------------------
// DialogHandler

DialogHandler::DialogHandler()
    : handlerUPP(nullptr), command(0), bevelEnds(1), dialogProc(nullptr), controlProc(nullptr)
{
}

DialogHandler::~DialogHandler() { Dispose(); }

void DialogHandler::Dispose()
{
    if (handlerUPP) mac::RemoveEventHandler(handlerUPP);
    handlerUPP = nullptr;
}

CharLimitParams::CharLimitParams(short limitIn) : limit(limitIn), control(nullptr) {}

// ---------------------------------------------------------------------------
// The nib

void LoadHVEngineNib()
{
    if (!mac::GetNibFolder()[0] && resourcesFoldURL[0])
        mac::SetNibFolder((std::string(resourcesFoldURL) + "/nibs").c_str());
    if (HVEngineNIB) mac::DisposeNibReference(HVEngineNIB);
    HVEngineNIB = nullptr;
    mac::CreateNibReference(kEngineName, &HVEngineNIB);
}

mac::WindowRef GetNibWindow(mac::IBNibRef nib, const char* name)
{
    if (!nib) return nullptr;
    mac::WindowRef window = nullptr;
    if (mac::CreateWindowFromNib(nib, name, &window) != mac::noErr) return nullptr;
    return window;
}

UInt32 StandardDialog(const char* nibName, const char* windowName, mac::WindowRef parent, bool sheet)
{
    mac::IBNibRef nib = nullptr;
    Str255 code;
    OSStatus err = mac::CreateNibReference(nibName, &nib);
    if (err != mac::noErr) {
        PrintCode(err, code);
        AlertDialog("CreateNibReference() failed."_p, code, "OK"_p);
    }
    mac::WindowRef window = nullptr;
    err = nib ? mac::CreateWindowFromNib(nib, windowName, &window) : mac::kIBCarbonRuntimeCantFindNibFile;
    if (err != mac::noErr || !window) {
        PrintCode(err, code);
        AlertDialog("CreateWindowFromNib() failed."_p, code, "OK"_p);
        mac::DisposeNibReference(nib);
        return kDialogCancel;
    }
    UInt32 result = RunStandardDialog(window, parent, sheet);
    if (sheet) mac::HideSheetWindow(window);
    mac::DisposeWindow(window);
    mac::DisposeNibReference(nib);
    return result;
}

UInt32 RunStandardDialog(mac::WindowRef window, mac::WindowRef parent, bool sheet)
{
    DialogHandler handler;
    if (!parent) parent = dlogPARAMS.parent;
    handler.bevelEnds = dlogPARAMS.bevelEnds;
    dlogPARAMS.Reset();

    const mac::EventTypeSpec types[] = {{mac::kEventClassControl, mac::kEventControlHit},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyDown},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyRepeat}};
    OSStatus err = mac::InstallWindowEventHandler(window, StandardDialogHandler, 3, types, &handler,
                                                  &handler.handlerUPP);
    if (err != mac::noErr) {
        Str255 code;
        PrintCode(err, code);
        AlertDialog("InstallWindowEventHandler() failed."_p, code, "OK"_p);
        return kDialogCancel;
    }

    FitButtonsToTitles(window);
    FixParamText(window);
    PushPort();
    SetPort_(window, nullptr);
    mac::FlushEvents(kFlushMouseAndKeys, 0);
    if (parent && !sheet) CenterDialogInWindow(window, parent);
    if (parent && sheet)
        mac::ShowSheetWindow(window, parent);
    else
        mac::ShowWindow(window);
    SystemIdle();

    const bool wasAllEvents = AllEventsEnabled();
    EnableAllEvents();
    mac::SetThemeCursor(mac::kThemeArrowCursor);
    // Shown however deep play or a fade hid it (shown once, a cursor hidden
    // twice stays hidden), and hidden again as deep afterwards.
    const SInt32 cursorLevels = mac::ShowCursorFully();

    mac::RunAppModalLoopForWindow(window);
    if (mac::LastModalLoopHeadless()) handler.command = mac::LastHeadlessAnswer();
    // Asked to quit: the dialog ends as Cancel and the quit event waits.
    if (mac::LastModalLoopEndedByQuit()) handler.command = kDialogCancel;

    mac::ClearKeyboardFocus(window);
    mac::FlushEvents(kFlushMouseAndKeys, 0);
    mac::HideCursorLevels(cursorLevels);
    if (!wasAllEvents) DisableAllEvents();
    PopPort();
    return handler.command;
}

void FixParamText(mac::WindowRef window)
{
    mac::ControlRef root = mac::GetRootControl(window);
    UInt16 count = mac::CountSubControls(root);
    for (UInt16 i = 1; i <= count; ++i) {
        mac::ControlRef control = nullptr;
        if (mac::GetIndexedSubControl(root, i, &control) != mac::noErr) continue;
        if (KindOf(control) != mac::kControlKindStaticText) continue;
        Str255 text, fixed;
        GetControlText(control, text);
        mac::SubstituteParamText(text, fixed);
        SetControlText(control, fixed);
    }
}

namespace {

void CollectButtons(mac::ControlRef parent, std::vector<mac::ControlRef>& out)
{
    UInt16 count = mac::CountSubControls(parent);
    for (UInt16 i = 1; i <= count; ++i) {
        mac::ControlRef control = nullptr;
        if (mac::GetIndexedSubControl(parent, i, &control) != mac::noErr) continue;
        const OSType kind = KindOf(control);
        if (kind == mac::kControlKindPushButton || kind == mac::kControlKindBevelButton) out.push_back(control);
        CollectButtons(control, out);
    }
}

}  // namespace

void FitButtonsToTitles(mac::WindowRef window)
{
    std::vector<mac::ControlRef> buttons;
    CollectButtons(mac::GetRootControl(window), buttons);
    // Left to right within each row, so that each growth moves the rest.
    std::stable_sort(buttons.begin(), buttons.end(), [](mac::ControlRef a, mac::ControlRef b) {
        Rect ra{}, rb{};
        mac::GetControlBounds(a, &ra);
        mac::GetControlBounds(b, &rb);
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    Rect content{};
    mac::GetWindowBounds(window, mac::kWindowContentRgn, &content);
    const SInt16 width = SInt16(content.right - content.left);
    SInt16 widest = width;  // the window's width the rows need
    SInt16 rowTop = SInt16(-32768), shift = 0, rowRightBefore = 0, rowRight = 0;
    auto endRow = [&] {
        // A row that grew keeps the margin it had on the right.
        if (shift > 0) widest = std::max<SInt16>(widest, SInt16(rowRight + (width - rowRightBefore)));
    };
    for (mac::ControlRef button : buttons) {
        Rect r{}, best{};
        mac::GetControlBounds(button, &r);
        if (r.top != rowTop) {
            endRow();
            rowTop = r.top;
            shift = 0;
            rowRightBefore = 0;
            rowRight = 0;
        }
        if (!mac::IsControlVisible(button)) continue;
        rowRightBefore = std::max(rowRightBefore, r.right);
        mac::OffsetRect(&r, shift, 0);
        if (mac::GetBestControlRect(button, &best, nullptr) == mac::noErr &&
            best.right - best.left > r.right - r.left) {
            const SInt16 grow = SInt16(best.right - best.left - (r.right - r.left));
            r.right = SInt16(r.right + grow);
            shift = SInt16(shift + grow);
        }
        mac::SetControlBounds(button, &r);
        rowRight = std::max(rowRight, r.right);
    }
    endRow();
    if (widest > width) {
        const SInt16 grow = SInt16(widest - width);
        mac::SizeWindow(window, widest, SInt16(content.bottom - content.top), false);
        mac::MoveWindow(window, SInt16(content.left - grow / 2), content.top, false);
    }
}

// ---------------------------------------------------------------------------
// Lookup

mac::ControlRef SearchSubControlsByCommand(mac::ControlRef parent, UInt32 command)
{
    UInt16 count = mac::CountSubControls(parent);
    for (UInt16 i = 1; i <= count; ++i) {
        mac::ControlRef control = nullptr;
        if (mac::GetIndexedSubControl(parent, i, &control) != mac::noErr) continue;
        if (CommandOf(control) == command) return control;
        if (mac::ControlRef inner = SearchSubControlsByCommand(control, command)) return inner;
    }
    return nullptr;
}

mac::ControlRef GetControlByCommand(mac::WindowRef window, UInt32 command)
{
    return SearchSubControlsByCommand(mac::GetRootControl(window), command);
}

mac::ControlRef GetControlBySignature(mac::WindowRef window, OSType signature, SInt32 id)
{
    mac::ControlID cid{signature, id};
    mac::ControlRef control = nullptr;
    mac::GetControlByID(window, &cid, &control);
    return control;
}

OSType GetControlSignature(mac::ControlRef control)
{
    mac::ControlID id{0, 0};
    mac::GetControlID(control, &id);
    return id.signature;
}

char GetControlValueByCommand(mac::WindowRef window, UInt32 command)
{
    mac::ControlRef control = GetControlByCommand(window, command);
    return control ? char(SInt8(mac::GetControl32BitValue(control))) : 0;
}

void GetControlTextByCommand(mac::WindowRef window, UInt32 command, unsigned char* text)
{
    if (mac::ControlRef control = GetControlByCommand(window, command)) GetControlText(control, text);
}

void SetDefaultControl(mac::ControlRef control, bool on)
{
    mac::WindowRef window = mac::GetControlOwner(control);
    if (!window) return;
    if (on) {
        mac::SetWindowDefaultButton(window, control);
        mac::SetControlCommandID(control, kDialogOK);
    } else {
        mac::ControlRef current = nullptr;
        mac::GetWindowDefaultButton(window, &current);
        if (current == control) mac::SetWindowDefaultButton(window, nullptr);
    }
}

void SetCancelControl(mac::ControlRef control, bool on)
{
    mac::WindowRef window = mac::GetControlOwner(control);
    if (!window) return;
    if (on) {
        mac::SetWindowCancelButton(window, control);
        mac::SetControlCommandID(control, kDialogCancel);
    } else {
        mac::ControlRef current = nullptr;
        mac::GetWindowCancelButton(window, &current);
        if (current == control) mac::SetWindowCancelButton(window, nullptr);
    }
}

void PostControlClickEvent(mac::ControlRef control, char value)
{
    if (!mac::IsValidControlHandle(control) || mac::GetControlHilite(control) != 0) return;
    mac::SetControl32BitValue(control, value);
    OSStatus err = mac::SendControlHit(control, mac::kControlButtonPart);
    if (err != mac::noErr && err != mac::eventNotHandledErr) {
        Str255 code;
        PrintCode(err, code);
        AlertDialog("MacCreateEvent() failed."_p, code, "OK"_p);
    }
}

// ---------------------------------------------------------------------------
// Handlers

OSStatus StandardDialogHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto* handler = static_cast<DialogHandler*>(userData);
    if (!event || !handler) return mac::eventNotHandledErr;
    if (IsKey(event)) return StandardKeys(event->window, event) ? mac::noErr : mac::eventNotHandledErr;
    if (IsHit(event)) {
        const OSType kind = KindOf(event->control);
        handler->command = CommandOf(event->control);
        if (kind == mac::kControlKindPushButton || (kind == mac::kControlKindBevelButton && handler->bevelEnds) ||
            handler->command == kDialogOK || handler->command == kDialogCancel)
            mac::QuitAppModalLoopForWindow(event->window);
    }
    return mac::eventNotHandledErr;
}

OSStatus ModalDialogHandler(mac::EventHandlerCallRef, mac::EventRef event, void*)
{
    if (event && IsHit(event) && KindOf(event->control) == mac::kControlKindPushButton)
        mac::QuitAppModalLoopForWindow(event->window);
    return mac::eventNotHandledErr;
}

namespace {

OSStatus NumberFieldHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto* params = static_cast<NumberParams*>(userData);
    // The field is constrained when the focus leaves it (constraining as it
    // arrives would turn an empty field into the minimum under the cursor).
    if (IsFocusChange(event)) {
        if (event->part == mac::kControlFocusNoPart) ConstrainNumberField(event->control, params);
        return mac::eventNotHandledErr;
    }
    UInt8 c = event->charCode;
    if ((c >= '0' && c <= '9') || EditingKey(c)) return mac::eventNotHandledErr;
    return mac::noErr;
}

OSStatus RealNumberFieldHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto* params = static_cast<NumberParams*>(userData);
    if (IsFocusChange(event)) {
        if (event->part == mac::kControlFocusNoPart) ConstrainRealNumberField(event->control, params);
        return mac::eventNotHandledErr;
    }
    UInt8 c = event->charCode;
    if ((c >= '0' && c <= '9') || EditingKey(c) || c == '.') return mac::eventNotHandledErr;
    if (c == '-' && params && params->minimum < 0) return mac::eventNotHandledErr;
    if ((c == ' ' || c == kHomeChar) && params && params->allowSpace) return mac::eventNotHandledErr;
    return mac::noErr;
}

OSStatus CharLimitHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto* params = static_cast<CharLimitParams*>(userData);
    if (!params) return mac::eventNotHandledErr;
    if (IsFocusChange(event)) {
        LimitCharsInField(params->control, &params->limit);
        return mac::eventNotHandledErr;
    }
    UInt8 c = event->charCode;
    if (EditingKey(c) || c == kUpArrowChar || c == kDownArrowChar) return mac::eventNotHandledErr;
    Str255 text;
    GetControlText(params->control, text);
    return text[0] >= params->limit ? mac::noErr : mac::eventNotHandledErr;
}

OSStatus ButtonHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto proc = reinterpret_cast<bool (*)(mac::ControlRef)>(userData);
    if (!proc || !IsHit(event)) return mac::eventNotHandledErr;
    return proc(event->control) ? mac::eventNotHandledErr : mac::noErr;
}

OSStatus ButtonEnablerHandler(mac::EventHandlerCallRef next, mac::EventRef event, void* userData)
{
    auto* enabler = static_cast<ButtonEnabler*>(userData);
    OSStatus status = mac::CallNextEventHandler(next, event);
    if (enabler) {
        Str255 text;
        GetControlText(enabler->field, text);
        if (text[0])
            mac::EnableControl(enabler->button);
        else
            mac::DisableControl(enabler->button);
    }
    return status;
}

OSStatus ReadOnlyHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto field = static_cast<mac::ControlRef>(userData);
    if (event->eventClass == mac::kEventClassCommand)
        return event->command == mac::FourCC("cut ") || event->command == mac::FourCC("past") ? mac::noErr
                                                                                                : mac::eventNotHandledErr;
    if (event->eventClass == mac::kEventClassKeyboard) {
        if (event->kind == mac::kEventRawKeyRepeat) return mac::noErr;
        UInt8 c = event->charCode;
        return c == kTabChar || c == kReturnChar || c == kEnterChar || c == kEscapeChar ? mac::eventNotHandledErr
                                                                                          : mac::noErr;
    }
    if (IsHit(event)) {
        SelectControlText(field, 0, 32767);
        mac::SetKeyboardFocus(mac::GetControlOwner(field), field, mac::kControlEditTextPart);
        return mac::noErr;
    }
    return mac::eventNotHandledErr;
}

OSStatus TabsControlHandler(mac::EventHandlerCallRef, mac::EventRef event, void*)
{
    if (!IsHit(event)) return mac::eventNotHandledErr;
    mac::ControlRef tabs = event->control;
    mac::WindowRef window = mac::GetControlOwner(tabs);
    const OSType signature = GetControlSignature(tabs);
    const SInt32 maximum = mac::GetControl32BitMaximum(tabs);
    SInt32 index = mac::GetControl32BitValue(tabs);
    mac::ControlRef pane = GetControlBySignature(window, signature, index);
    if (pane && !mac::IsControlActive(pane)) {
        Beep();
        while (pane && !mac::IsControlActive(pane) && index < maximum)
            pane = GetControlBySignature(window, signature, ++index);
        mac::SetControl32BitValue(tabs, index);
    }
    SwitchTabControl(window, tabs, short(index));
    return mac::noErr;
}

OSStatus CustomControlHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto* handler = static_cast<DialogHandler*>(userData);
    if (!handler) {
        ErrorDialog("DialogHandler pointer is nil."_p, "CustomControlHandler()"_p, 0, 1);
        return mac::eventNotHandledErr;
    }
    if (!handler->controlProc) {
        ErrorDialog("ControlProc pointer is nil."_p, "CustomControlHandler()"_p, 0, 1);
        return mac::eventNotHandledErr;
    }
    return handler->controlProc(event->control);
}

OSStatus CustomDialogHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto* handler = static_cast<DialogHandler*>(userData);
    if (!handler) {
        ErrorDialog("DialogHandler pointer is nil."_p, "CustomDialogHandler()"_p, 0, 1);
        return mac::eventNotHandledErr;
    }
    if (IsKey(event)) return StandardKeys(event->window, event) ? mac::noErr : mac::eventNotHandledErr;
    if (IsHit(event)) {
        if (!handler->dialogProc) {
            ErrorDialog("CustomProc pointer is nil."_p, "CustomDialogHandler()"_p, 0, 1);
            return mac::eventNotHandledErr;
        }
        const UInt32 command = CommandOf(event->control);
        handler->dialogProc(event->window, command, event->part);
        handler->command = command;
    }
    return mac::eventNotHandledErr;
}

}  // namespace

mac::EventHandlerUPP standardDialogHandlerUPP = StandardDialogHandler;
mac::EventHandlerUPP numberFieldHandlerUPP = NumberFieldHandler;
mac::EventHandlerUPP realNumberFieldHandlerUPP = RealNumberFieldHandler;
mac::EventHandlerUPP charLimitHandlerUPP = CharLimitHandler;
mac::EventHandlerUPP buttonHandlerUPP = ButtonHandler;
mac::EventHandlerUPP buttonEnablerHandlerUPP = ButtonEnablerHandler;
mac::EventHandlerUPP readOnlyHandlerUPP = ReadOnlyHandler;
mac::EventHandlerUPP tabsControlHandlerUPP = TabsControlHandler;

OSStatus InstallNumberFieldHandler(mac::ControlRef field, NumberParams* params)
{
    return mac::InstallControlEventHandler(field, numberFieldHandlerUPP, 2, kFieldTypes, params, nullptr);
}

OSStatus InstallRealNumberFieldHandler(mac::ControlRef field, NumberParams* params)
{
    return mac::InstallControlEventHandler(field, realNumberFieldHandlerUPP, 2, kFieldTypes, params, nullptr);
}

void ConstrainNumberField(mac::ControlRef field, NumberParams* params)
{
    if (!field || !params) return;
    Str255 text;
    GetControlText(field, text);
    if (params->allowEmpty && text[0] == 0) return;
    SInt32 value = NumStr(text);
    const SInt32 low = SInt32(params->minimum), high = SInt32(params->maximum);
    if (value < low) value = low;
    if (value > high) value = high;
    text[0] = 0;
    AddNumToString(value, text);
    SetControlText(field, text);
}

void ConstrainRealNumberField(mac::ControlRef field, NumberParams* params)
{
    if (!field || !params) return;
    Str255 text;
    GetControlText(field, text);
    double value;
    if (text[0] == 0) {
        if (params->allowEmpty) return;
        value = params->minimum;
    } else {
        value = DoubStr(text);
    }
    if (value < params->minimum) value = params->minimum;
    if (value > params->maximum) value = params->maximum;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", int(params->decimals > 20 ? 20 : params->decimals), value);
    SetControlText(field, CToPStr(digits, text));
}

OSStatus InstallCharLimitHandler(mac::ControlRef field, CharLimitParams* params)
{
    if (!params) return mac::paramErr;
    params->control = field;
    return mac::InstallControlEventHandler(field, charLimitHandlerUPP, 2, kFieldTypes, params, nullptr);
}

void LimitCharsInField(mac::ControlRef field, short* limit)
{
    if (!field || !limit || *limit < 0) return;
    Str255 text;
    GetControlText(field, text);
    if (text[0] <= *limit) return;
    text[0] = UInt8(*limit);
    SetControlText(field, text);
}

OSStatus InstallButtonHandler(mac::ControlRef button, bool (*proc)(mac::ControlRef))
{
    return mac::InstallControlEventHandler(button, buttonHandlerUPP, 1, kHitType, reinterpret_cast<void*>(proc),
                                           nullptr);
}

OSStatus InstallButtonEnabler(ButtonEnabler* enabler, mac::ControlRef button, mac::ControlRef field)
{
    if (!enabler) return mac::paramErr;
    enabler->button = button;
    enabler->field = field;
    return mac::InstallControlEventHandler(field, buttonEnablerHandlerUPP, 2, kKeyTypes, enabler, nullptr);
}

OSStatus InstallReadOnlyHandler(mac::ControlRef field)
{
    const mac::EventTypeSpec types[] = {{mac::kEventClassKeyboard, mac::kEventRawKeyDown},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyRepeat},
                                        {mac::kEventClassCommand, mac::kEventCommandProcess},
                                        {mac::kEventClassControl, mac::kEventControlHit}};
    return mac::InstallControlEventHandler(field, readOnlyHandlerUPP, 4, types, field, nullptr);
}

OSStatus InstallTabsControlHandler(mac::ControlRef tabs)
{
    return mac::InstallControlEventHandler(tabs, tabsControlHandlerUPP, 1, kHitType, nullptr, nullptr);
}

void SwitchTabControl(mac::WindowRef window, mac::ControlRef tabs, short index)
{
    const OSType signature = GetControlSignature(tabs);
    const SInt32 maximum = mac::GetControl32BitMaximum(tabs);
    for (SInt32 i = 1; i <= maximum; ++i)
        if (i != index)
            if (mac::ControlRef pane = GetControlBySignature(window, signature, i)) mac::HideControl(pane);
    mac::ClearKeyboardFocus(window);
    if (mac::ControlRef pane = GetControlBySignature(window, signature, index)) mac::ShowControl(pane);
    mac::Draw1Control(tabs);
}

OSStatus InstallCustomControlHandler(DialogHandler* handler, mac::ControlRef control)
{
    return mac::InstallControlEventHandler(control, CustomControlHandler, 1, kHitType, handler,
                                           handler ? &handler->handlerUPP : nullptr);
}

OSStatus InstallCustomDialogHandler(DialogHandler* handler, mac::WindowRef window)
{
    const mac::EventTypeSpec types[] = {{mac::kEventClassControl, mac::kEventControlHit},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyDown},
                                        {mac::kEventClassKeyboard, mac::kEventRawKeyRepeat}};
    return mac::InstallWindowEventHandler(window, CustomDialogHandler, 3, types, handler,
                                          handler ? &handler->handlerUPP : nullptr);
}

// ---------------------------------------------------------------------------
// Sliders

short SliderToRealValue(mac::ControlRef slider, short low, short high)
{
    const SInt32 min = mac::GetControl32BitMinimum(slider), max = mac::GetControl32BitMaximum(slider);
    const SInt32 value = mac::GetControl32BitValue(slider);
    if (max == min) return low;
    return short(low + (SInt32(high) - low) / (max - min) * (value - min));
}

short RealValueToSlider(short value, mac::ControlRef slider, short low, short high)
{
    const SInt32 min = mac::GetControl32BitMinimum(slider), max = mac::GetControl32BitMaximum(slider);
    SInt32 step = max == min ? 0 : (SInt32(high) - low) / (max - min);
    SInt32 result = step == 0 ? min : min + (SInt32(value) - low) / step;
    mac::SetControl32BitValue(slider, result);
    return short(result);
}

// ---------------------------------------------------------------------------
// Scale dimensions

UInt32 ScaleDimensionsDialog(const unsigned char*, char, unsigned char*, Rect* size, Rect* bounds,
                             mac::WindowRef parent)
{
    EnsureEngineNib();
    mac::WindowRef window = GetNibWindow(HVEngineNIB, "Scale Image");
    if (!window) {
        AlertDialog("CreateWindowFromNib() failed."_p, ""_p, "OK"_p);
        return kDialogCancel;
    }
    UInt32 result = RunStandardDialog(window, parent, true);
    if (result == kDialogOK && size && bounds) {
        const SInt32 method = mac::GetControl32BitValue(GetControlBySignature(window, mac::FourCC("mthd"), 0));
        const SInt32 width = size->right - size->left, height = size->bottom - size->top;
        // A size without area cannot be scaled: it is left alone.
        if (width > 0 && height > 0) {
            const double hr = double(bounds->right - bounds->left) / width;
            const double vr = double(bounds->bottom - bounds->top) / height;
            if (method == 2) {
                *size = *bounds;
            } else if (method == 1 || method == 3) {
                const double r = method == 3 ? (hr < vr ? hr : vr) : (hr > vr ? hr : vr);
                size->right = SInt16(size->left + SInt32(width * r));
                size->bottom = SInt16(size->top + SInt32(height * r));
            }
        }
    }
    mac::HideSheetWindow(window);
    mac::DisposeWindow(window);
    return result;
}

// ---------------------------------------------------------------------------
// Progress

void SetIndeterminateFlag(mac::ControlRef bar, bool on)
{
    Boolean flag = on ? mac::kTrue : mac::kFalse;
    mac::SetControlData(bar, 0, mac::kControlProgressBarIndeterminateTag, sizeof flag, &flag);
}

void OpenProgressDialog(const unsigned char* title, bool indeterminate, const unsigned char* text)
{
    if (progressDLOG) {
        UpdateProgressDialog(text, -1);
        return;
    }
    EnsureEngineNib();
    mac::WindowRef window = GetNibWindow(HVEngineNIB, "Progress");
    if (!window) {
        ErrorDialog("GetNibWindow() failed."_p, "OpenProgressDialog()"_p, 0, 1);
        return;
    }
    mac::SetWTitle(window, title);
    if (dlogPARAMS.parent) CenterDialogInWindow(window, dlogPARAMS.parent);
    dlogPARAMS.Reset();
    OSErr err = GetIconRef(APPL.creator, APPL.creator, &applICON);
    if (err != mac::noErr) {
        mac::DisposeWindow(window);
        ErrorDialog("GetIconRef() failed."_p, short(err), 0, 1);
        return;
    }
    progressDLOG = window;
    SetControlIconRef(GetControlByCommand(window, mac::FourCC("icon")), applICON);
    progressFIELD = GetControlByCommand(window, mac::FourCC("txt1"));
    SetControlText(progressFIELD, text);
    progressBAR = GetControlByCommand(window, mac::FourCC("prog"));
    mac::SetControl32BitMinimum(progressBAR, 0);
    mac::SetControl32BitMaximum(progressBAR, 0);
    mac::SetControl32BitValue(progressBAR, 0);
    SetIndeterminateFlag(progressBAR, indeterminate);
    PushPort();
    mac::ShowWindow(window);
    SetPort_(window, nullptr);
    mac::DrawControls(window);
    SystemIdle();
}

void UpdateProgressDialog(const unsigned char* text, char step)
{
    if (!progressDLOG) return;
    if (step < 0) {
        SetIndeterminateFlag(progressBAR, true);
    } else if (step > 0) {
        SetIndeterminateFlag(progressBAR, false);
        mac::SetControl32BitValue(progressBAR, mac::GetControl32BitValue(progressBAR) + 1);
    }
    SetControlText(progressFIELD, text);
    mac::DrawControls(progressDLOG);
    SystemIdle();
}

void CloseProgressDialog()
{
    if (!progressDLOG) return;
    PopPort();
    mac::DisposeWindow(progressDLOG);
    progressDLOG = nullptr;
    progressFIELD = nullptr;
    progressBAR = nullptr;
    OSErr err = ReleaseIconRef(applICON);
    applICON = nullptr;
    if (err != mac::noErr) ErrorDialog("ReleaseIconRef() failed."_p, short(err), 0, 1);
}

bool ProgressDialogVisible() { return progressDLOG && mac::IsWindowVisible(progressDLOG); }

// ---------------------------------------------------------------------------
// Timers

OSStatus InstallWindowEventLoop(WindowEventLoop& loop, mac::WindowRef window, mac::EventLoopTimerProcPtr proc)
{
    RemoveWindowEventLoop(loop);
    loop.window = window;
    loop.timerUPP = mac::NewEventLoopTimerUPP(proc);
    return mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0, loop.interval, loop.timerUPP, window,
                                      &loop.timer);
}

OSStatus InstallControlEventLoop(WindowEventLoop& loop, mac::ControlRef control, mac::EventLoopTimerProcPtr proc)
{
    RemoveWindowEventLoop(loop);
    loop.control = control;
    loop.timerUPP = mac::NewEventLoopTimerUPP(proc);
    return mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), loop.delay, loop.interval, loop.timerUPP, control,
                                      &loop.timer);
}

void RemoveWindowEventLoop(WindowEventLoop& loop)
{
    if (loop.timer) mac::RemoveEventLoopTimer(loop.timer);
    loop.timer = nullptr;
}
