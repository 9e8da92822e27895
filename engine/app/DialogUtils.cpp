#include "engine/app/DialogUtils.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/core/TextCodecs.h"
#include "platform/Fonts.h"
#include "platform/Menus.h"
#include "platform/Resources.h"

DialogParams dlogPARAMS;
ControlParams ctrlPARAMS;

namespace {

void CopyStr31(const unsigned char* src, unsigned char* dst)
{
    UInt8 n = src ? (src[0] > 31 ? 31 : src[0]) : 0;
    if (n) std::memcpy(dst + 1, src + 1, n);
    dst[0] = n;
}

bool Live(mac::ControlRef control) { return mac::IsValidControlHandle(control); }

// Sets one data tag of a control and reports a failure with the caller's
// message, not fatally. Every bevel-button and font setter is one of these.
template <typename T>
OSErr SetDataReported(mac::ControlRef control, OSType tag, const T& value, const unsigned char* failure)
{
    OSErr err = mac::SetControlData(control, 0, tag, sizeof value, &value);
    if (err != mac::noErr && failure) ErrorDialog(failure, short(err), 0, 0);
    return err;
}

// A font style record with one flag and its field set (the font setters).
template <typename Field>
void SetFontField(mac::ControlRef control, SInt16 flag, Field mac::ControlFontStyleRec::*field, Field value,
                  const unsigned char* failure)
{
    if (!control) return;
    mac::ControlFontStyleRec style{};
    style.flags = flag;
    style.*field = value;
    SetDataReported(control, mac::kControlFontStyleTag, style, failure);
}

mac::ControlButtonContentInfo Content(SInt16 type, SInt32 resID, void* handle)
{
    mac::ControlButtonContentInfo info{};
    info.contentType = type;
    info.resID = resID;
    info.handle = handle;
    return info;
}

}  // namespace

// ---------------------------------------------------------------------------
// The option records

DialogParams::DialogParams() { Reset(); }

void DialogParams::Reset()
{
    width = 0;
    height = 0;
    buttonWidth = 0;
    iconID = -1;
    limitText = 0;
    iconCode = mac::FourCC("????");
    showCancel = 1;
    CopyStr31("OK"_p, okString);
    CopyStr31("Cancel"_p, cancelString);
    thirdString[0] = 0;
    forceLimit = 0;
    extraFlag = 0;
    parent = nullptr;
    sheet = 0;
    bevelEnds = 1;
}

void DialogParams::SetOKString(const unsigned char* text) { CopyStr31(text, okString); }

ControlParams::ControlParams() { Reset(); }

void ControlParams::Reset()
{
    flags = 255;
    font = 0;
    size = 12;
    style = 0;
    mode = 0;
    just = 0;
    foreColor = mac::RGBColor{0, 0, 0};
    backColor = mac::RGBColor{65535, 65535, 65535};
}

// ---------------------------------------------------------------------------
// Geometry

namespace {

// The rule shared by DlogPosition and CenterDialogInWindow: centred
// horizontally on the port, the top at two thirds of the centred offset.
Point CentreOnPort(mac::WindowRef window, SInt16 width, SInt16 height, SInt16 extra)
{
    Rect port = GetWindowPortRect(window);
    SInt16 left = SInt16(port.left + SInt16(port.right - port.left) / 2 - width / 2);
    SInt16 top = SInt16(port.top + SInt16(port.bottom - port.top) / 2 - SInt16(height + extra) / 2);
    top = SInt16(top - top / 3);
    Rect global{};
    mac::GetWindowBounds(window, mac::kWindowContentRgn, &global);
    return Point{SInt16(top + global.top), SInt16(left + global.left)};
}

}  // namespace

Rect DlogPosition(short width, short height, short extra)
{
    Point at{};
    if (mainWIND && !mac::IsWindowCollapsed(mainWIND) && mac::IsWindowVisible(mainWIND)) {
        at = CentreOnPort(mainWIND, width, height, extra);
    } else {
        Rect s = mac::MainScreenBounds();
        SInt16 left = SInt16(s.left + SInt16(s.right - s.left) / 2 - width / 2);
        SInt16 top = SInt16(s.top + SInt16(s.bottom - s.top) / 2 - SInt16(height + extra) / 2 + 20);
        top = SInt16(top - SInt16(top - 20) / 3);
        at = Point{top, left};
    }
    return Rect{at.v, at.h, SInt16(at.v + height), SInt16(at.h + width)};
}

void CenterDialogInWindow(mac::WindowRef dialog, mac::WindowRef parent)
{
    if (!dialog || !parent) return;
    Rect own = GetWindowPortRect(dialog);
    Point at = CentreOnPort(parent, SInt16(own.right - own.left), SInt16(own.bottom - own.top), 0);
    mac::MoveWindow(dialog, at.h, at.v, mac::kFalse);
}

Rect ButtonPosition_Dlog(Rect* dialog, char slot)
{
    SInt16 w = SInt16(dialog->right - dialog->left), h = SInt16(dialog->bottom - dialog->top);
    return Rect{SInt16(h - 40), SInt16(w - 82 * slot - 90), SInt16(h - 20), SInt16(w - 82 * slot - 20)};
}

Rect ButtonPosition_Wind(Rect* window, char slot, char width, char margin)
{
    SInt16 w = SInt16(window->right - window->left), h = SInt16(window->bottom - window->top);
    return Rect{SInt16(h - margin - 20), SInt16(w - margin - width - slot * (width + 12)), SInt16(h - margin),
                SInt16(w - margin - slot * (width + 12))};
}

Rect IconPosition() { return Rect{10, 20, 42, 52}; }

Rect TextPosition(Rect* dialog)
{
    SInt16 w = SInt16(dialog->right - dialog->left), h = SInt16(dialog->bottom - dialog->top);
    return Rect{10, 75, SInt16(h - 47), SInt16(w - 23)};
}

Rect InfoPosition(Rect* dialog)
{
    SInt16 w = SInt16(dialog->right - dialog->left), h = SInt16(dialog->bottom - dialog->top);
    return Rect{SInt16(h - 28), 75, SInt16(h - 12), SInt16(w - 92)};
}

Rect FoldDownPosition(Rect* dialog)
{
    SInt16 h = SInt16(dialog->bottom - dialog->top);
    return Rect{SInt16(h - 56), 8, SInt16(h - 44), 20};
}

void OffsetControl(mac::ControlRef control, short dh, short dv)
{
    Rect r{};
    mac::GetControlBounds(control, &r);
    mac::MoveControl(control, SInt16(r.left + dh), SInt16(r.top + dv));
}

mac::WindowRef NewStandardDialog(Rect* bounds, const unsigned char* title, bool sheet)
{
    if (!bounds) return nullptr;
    mac::WindowAttributes attributes = mac::kWindowStandardHandlerAttribute | mac::kWindowSoftwarePortAttribute;
    if (mac::DialogsHeadless()) attributes |= mac::kWindowNoDisplayAttribute;
    mac::WindowRef window = nullptr;
    if (mac::CreateNewWindow(sheet ? mac::kSheetAlertWindowClass : mac::kMovableAlertWindowClass, attributes, bounds,
                             &window) != mac::noErr)
        return nullptr;
    const mac::RGBColor face{0xE8E8, 0xE8E8, 0xE8E8};
    mac::SetWindowContentColor(window, &face);
    mac::SetWTitle(window, title);
    return window;
}

// ---------------------------------------------------------------------------
// Controls

namespace {

OSType KindOfProc(short procID)
{
    switch (procID) {
    case kControlPushButtonProc: return mac::kControlKindPushButton;
    case kControlCheckBoxProc:
    case kControlCheckBoxAutoToggleProc: return mac::kControlKindCheckBox;
    case kControlRadioButtonProc: return mac::kControlKindRadioButton;
    case kControlStaticTextProc: return mac::kControlKindStaticText;
    case kControlEditTextProc:
    case kControlEditTextPasswordProc: return mac::kControlKindEditText;
    case kControlPopupButtonProc:
    case kControlPopupMenuProc: return mac::kControlKindPopupButton;
    case kControlIconProc:
    case kControlIconNoTrackProc:
    case kControlIconRefNoTrackProc: return mac::kControlKindIcon;
    case kControlGroupBoxCheckBoxProc: return mac::kControlKindGroupBox;
    case kControlTriangleProc:
    case kControlTriangleAutoToggleProc: return mac::kControlKindDisclosureTriangle;
    case kControlBevelButtonProc: return mac::kControlKindBevelButton;
    case kControlSliderProc: return mac::kControlKindSlider;
    case kControlProgressBarProc: return mac::kControlKindProgressBar;
    case kControlTabProc: return mac::kControlKindTabs;
    default: return mac::kControlKindUserPane;
    }
}

}  // namespace

mac::ControlRef NewDialogControl(mac::WindowRef window, Rect* bounds, short procID, const unsigned char* title,
                                 short value, short min, short max)
{
    if (!window || !bounds) return nullptr;
    const bool switchFile = hvelFILE.open != 0;
    if (switchFile) {
        PushFile();
        SwitchFile(&hvelFILE);
    }
    const bool checkOrRadio = procID == kControlRadioButtonProc || procID == kControlCheckBoxProc ||
                              procID == kControlCheckBoxAutoToggleProc;
    const bool autoStatic = procID == kControlStaticTextProc && bounds->bottom - bounds->top == 16 &&
                            bounds->right == bounds->left;
    if (checkOrRadio || autoStatic) {
        PushTextParams();
        DefaultTextParams();
        SInt16 width = title ? mac::StringWidth(title) : 0;
        PopTextParams();
        bounds->right = SInt16(bounds->left + width + 12 + (checkOrRadio ? 16 : 0));
    }
    if (procID == kControlPushButtonProc || checkOrRadio || procID == kControlGroupBoxCheckBoxProc ||
        procID == kControlTriangleProc || procID == kControlTriangleAutoToggleProc) {
        min = 0;
        max = 1;
    }
    mac::ControlRef control = mac::NewControlOfKind(window, bounds, KindOfProc(procID), title, value, min, max);
    if (control) {
        if (procID == kControlCheckBoxAutoToggleProc || procID == kControlTriangleAutoToggleProc)
            mac::SetControlAutoToggle(control, true);
        if (procID == kControlEditTextPasswordProc) {
            Boolean on = mac::kTrue;
            mac::SetControlData(control, 0, mac::kControlEditTextPasswordTag, sizeof on, &on);
        }
        if (procID == kControlEditTextProc || procID == kControlEditTextPasswordProc ||
            procID == kControlStaticTextProc)
            SetControlText(control, title);
        if (procID == kControlPopupButtonProc) mac::SetControl32BitValue(control, value);
    }
    if (switchFile) PopFile();
    return control;
}

void SetControlText(mac::ControlRef control, const unsigned char* text)
{
    OSErr err = mac::SetControlData(control, 0, mac::kControlEditTextTextTag, text ? text[0] : 0,
                                    text ? text + 1 : nullptr);
    if (err != mac::noErr) ErrorDialog("SetControlText() failed."_p, short(err), 0, 0);
    mac::Draw1Control(control);
}

void GetControlText(mac::ControlRef control, unsigned char* text)
{
    if (!text) return;
    mac::Size size = 0;
    OSErr err = mac::GetControlData(control, 0, mac::kControlEditTextTextTag, 255, text + 1, &size);
    if (err != mac::noErr) {
        ErrorDialog("GetControlText() failed."_p, short(err), 0, 0);
        text[0] = 0;
        return;
    }
    text[0] = UInt8(size > 255 ? 255 : size);
}

void SelectControlText(mac::ControlRef control, unsigned short start, unsigned short end)
{
    SInt16 sel[2] = {SInt16(start > 32767 ? 32767 : start), SInt16(end > 32767 ? 32767 : end)};
    mac::SetControlData(control, 0, mac::kControlEditTextSelectionTag, sizeof sel, sel);
}

SInt32 GetControlTextAsNumber(mac::ControlRef control)
{
    Str255 text;
    GetControlText(control, text);
    return NumStr(text);
}

// ---------------------------------------------------------------------------
// Icons: a small registry of icon families under (creator, code).

struct IconEntry {
    OSType creator;
    OSType code;
    SInt16 id;
    SInt32 references;
};

namespace {
constexpr int kMaxIcons = 64;
IconEntry icons[kMaxIcons];
int iconCount = 0;
}  // namespace

OSErr RegisterIconCode(OSType code, SInt16 id)
{
    const OSType creator = APPL.creator;
    for (int i = 0; i < iconCount; ++i)
        if (icons[i].creator == creator && (icons[i].code == code || icons[i].id == id)) {
            icons[i].code = code;
            icons[i].id = id;
            return mac::noErr;
        }
    if (iconCount == kMaxIcons) return mac::memFullErr;
    icons[iconCount++] = IconEntry{creator, code, id, 0};
    return mac::noErr;
}

OSType RegisteredIconCode(SInt16 id)
{
    for (int i = iconCount - 1; i >= 0; --i)
        if (icons[i].id == id) return icons[i].code;
    return 0;
}

OSErr GetIconRef(OSType creator, OSType code, IconRef* out)
{
    if (!out) return mac::paramErr;
    *out = nullptr;
    for (int i = 0; i < iconCount; ++i)
        if (icons[i].creator == creator && icons[i].code == code) {
            icons[i].references++;
            *out = &icons[i];
            return mac::noErr;
        }
    return noSuchIconErr;
}

OSErr ReleaseIconRef(IconRef ref)
{
    if (!ref || ref < icons || ref >= icons + iconCount || ref->references <= 0) return mac::paramErr;
    ref->references--;
    return mac::noErr;
}

SInt16 IconResourceID(IconRef ref) { return ref ? ref->id : 0; }

void SetControlIconRef(mac::ControlRef control, IconRef ref)
{
    mac::ControlButtonContentInfo info = Content(mac::kControlContentIconRef, IconResourceID(ref), ref);
    mac::SetControlData(control, 0, mac::kControlContentTag, sizeof info, &info);
    mac::Draw1Control(control);
}

void SetControlIconCode(mac::ControlRef control, OSType code)
{
    IconRef ref = nullptr;
    OSErr err = GetIconRef(APPL.creator, code, &ref);
    if (err != mac::noErr) {
        ErrorDialog("GetIconRef() failed."_p, short(err), 0, 1);
        return;
    }
    mac::ControlButtonContentInfo info = Content(mac::kControlContentIconRef, ref->id, ref);
    mac::SetControlData(control, 0, mac::kControlContentTag, sizeof info, &info);
    UInt8 scale = 1;
    mac::SetControlData(control, 0, mac::kControlIconScaleTag, sizeof scale, &scale);
    ReleaseIconRef(ref);  // the registry keeps the entry; the control holds its code
}

OSErr GetCurrentResourceFSSpec(mac::FSSpec* spec)
{
    if (!spec) return mac::paramErr;
    const SInt16 current = mac::CurResFile();
    for (const FileClass* f : std::initializer_list<const FileClass*>{curFile, &hvelFILE, &homeFILE})
        if (f && f->open && f->refNum == current) {
            *spec = f->spec;
            return mac::noErr;
        }
    return mac::fnfErr;
}

// ---------------------------------------------------------------------------
// Setters

void SetIconAlignment(mac::ControlRef c, short v)
{
    SetDataReported(c, mac::kControlBevelButtonGraphicAlignTag, SInt16(v), "SetIconAlignment() failed."_p);
}

void SetIconOffset(mac::ControlRef c, short h, short v)
{
    SetDataReported(c, mac::kControlBevelButtonGraphicOffsetTag, Point{SInt16(v), SInt16(h)},
                    "SetIconOffset() failed."_p);
}

void SetTextAlignment(mac::ControlRef c, short v)
{
    SetDataReported(c, mac::kControlBevelButtonTextAlignTag, SInt16(v), "SetTextAlignment() failed."_p);
}

void SetTextPlacement(mac::ControlRef c, short v)
{
    SetDataReported(c, mac::kControlBevelButtonTextPlaceTag, SInt16(v), "SetTextPlacement() failed."_p);
}

void SetTextOffset(mac::ControlRef c, short v)
{
    SetDataReported(c, mac::kControlBevelButtonTextOffsetTag, SInt16(v), "SetTextOffset() failed."_p);
}

void SetControlCIcon(mac::ControlRef c, short resID)
{
    SetDataReported(c, mac::kControlContentTag, Content(mac::kControlContentCIconRes, resID, nullptr),
                    "SetControlCIcon() failed."_p);
}

void SetControlIconSuite(mac::ControlRef c, short resID)
{
    SetDataReported(c, mac::kControlContentTag, Content(mac::kControlContentIconSuiteRes, resID, nullptr),
                    "SetControlIconSuite() failed."_p);
}

void SetBevelButton_ics8(mac::ControlRef c, short resID)
{
    if (SetDataReported(c, mac::kControlContentTag, Content(mac::kControlContentIconSuiteRes, resID, nullptr),
                        "SetBevelButton_ics8() failed."_p) == mac::noErr)
        mac::Draw1Control(c);
}

void SetBevelButton_icns(mac::ControlRef c, short resID)
{
    if (SetDataReported(c, mac::kControlContentTag, Content(mac::kControlContentIconSuiteRes, resID, nullptr),
                        "SetBevelButton_icns() failed."_p) == mac::noErr)
        mac::Draw1Control(c);
}

OSErr SetBevelButtonPict(mac::ControlRef c, void* picture)
{
    if (!c) return -1;
    OSErr err = SetDataReported(c, mac::kControlContentTag, Content(mac::kControlContentPictHandle, 0, picture), nullptr);
    if (err == mac::noErr) mac::Draw1Control(c);
    return err;
}

OSErr SetBevelButtonPictID(mac::ControlRef c, short resID)
{
    OSErr err = SetDataReported(c, mac::kControlContentTag, Content(mac::kControlContentPictRes, resID, nullptr), nullptr);
    if (err == mac::noErr) mac::Draw1Control(c);
    return err;
}

OSErr SetControlPict(mac::ControlRef c, void* picture)
{
    if (!c) return -1;
    mac::ControlKind kind{};
    mac::GetControlKind(c, &kind);
    OSErr err;
    if (kind.kind == mac::kControlKindPicture)
        err = SetDataReported(c, mac::kControlPictureHandleTag, picture, nullptr);
    else
        err = SetBevelButtonPict(c, picture);
    if (err == mac::noErr && mac::IsControlVisible(c) && mac::IsWindowVisible(mac::GetControlOwner(c))) {
        if (picture) {
            mac::Draw1Control(c);
        } else {
            mac::HideControl(c);
            mac::ShowControl(c);
        }
    }
    return err;
}

void SetControlFontColor(mac::ControlRef c, const mac::RGBColor* color)
{
    if (!color) return;
    SetFontField(c, mac::kControlUseForeColorMask, &mac::ControlFontStyleRec::foreColor, *color,
                 "SetControlFontColor() failed."_p);
}

void SetControlFontSize(mac::ControlRef c, short size)
{
    SetFontField(c, mac::kControlUseSizeMask, &mac::ControlFontStyleRec::size, SInt16(size),
                 "SetControlFontSize() failed."_p);
}

void SetControlFontJustification(mac::ControlRef c, short just)
{
    SetFontField(c, mac::kControlUseJustMask, &mac::ControlFontStyleRec::just, SInt16(just),
                 "SetControlFontJustification() failed."_p);
}

void SetControlFontFace(mac::ControlRef c, short face)
{
    SetFontField(c, mac::kControlUseFaceMask, &mac::ControlFontStyleRec::style, SInt16(face),
                 "SetControlFontFace() failed."_p);
}

void SetWellDropTarget(mac::ControlRef c, Boolean target)
{
    SetDataReported(c, mac::kControlImageWellIsDragDestinationTag, target, nullptr);
}

OSErr GetListBoxListHandle(mac::ControlRef c, void** list)
{
    if (!c || !list) return -50;
    return mac::GetControlData(c, 0, mac::kControlListBoxListHandleTag, sizeof *list, list, nullptr);
}

void SetControlFont(mac::ControlRef control)
{
    if (control) {
        mac::ControlFontStyleRec style{};
        style.flags = SInt16(mac::kControlUseFaceMask | mac::kControlUseSizeMask | mac::kControlUseForeColorMask |
                             mac::kControlUseJustMask);
        if (ctrlPARAMS.font != 0) style.flags = SInt16(style.flags | mac::kControlUseFontMask);
        style.font = ctrlPARAMS.font;
        style.size = ctrlPARAMS.size;
        style.style = ctrlPARAMS.style;
        style.mode = ctrlPARAMS.mode;
        style.just = ctrlPARAMS.just;
        style.foreColor = ctrlPARAMS.foreColor;
        style.backColor = ctrlPARAMS.backColor;
        SetDataReported(control, mac::kControlFontStyleTag, style, "SetControlFont() failed."_p);
    }
    ctrlPARAMS.Reset();
}

// ---------------------------------------------------------------------------
// Text views: an edit-text control; 'rdon' (a byte) marks it read-only.

namespace {

constexpr OSType kReadOnlyTag = mac::FourCC("rdon");
constexpr OSType kJustTag = mac::FourCC("just");
constexpr OSType kBackAlphaTag = mac::FourCC("balf");

// Whether the view has a text object (is a live text control).
bool HasTextObject(mac::ControlRef view)
{
    mac::ControlKind kind{};
    return Live(view) && mac::GetControlKind(view, &kind) == mac::noErr &&
           (kind.kind == mac::kControlKindEditText || kind.kind == mac::kControlKindStaticText);
}

bool ReadOnly(mac::ControlRef view)
{
    UInt8 flag = 0;
    return mac::GetControlData(view, 0, kReadOnlyTag, 1, &flag, nullptr) == mac::noErr && flag;
}

}  // namespace

void SetTextViewText(mac::ControlRef view, const char* text, int length, bool force)
{
    if (!HasTextObject(view)) return;
    if (ReadOnly(view) && !force) return;
    if (!text) length = 0;
    if (length < 0) length = int(std::strlen(text));
    if (length > 255) length = 255;
    mac::SetControlData(view, 0, mac::kControlEditTextTextTag, length, text);
}

void SetTextViewText(mac::ControlRef view, const unsigned char* text)
{
    if (!text) return;
    SetTextViewText(view, reinterpret_cast<const char*>(text + 1), text[0], true);
}

void SetTextViewFontJustification(mac::ControlRef view, short just, bool force)
{
    if (!HasTextObject(view)) return;
    if (ReadOnly(view) && !force) return;
    SInt16 value = just;
    mac::SetControlData(view, 0, kJustTag, sizeof value, &value);
    SetControlFontJustification(view, just);
}

void MakeTextViewTransparent(mac::ControlRef view)
{
    if (!HasTextObject(view)) return;
    const mac::EventTypeSpec focus{mac::kEventClassControl, mac::kEventControlSetFocusPart};
    mac::InstallControlEventHandler(view, TextViewEventHandler, 1, &focus, view, nullptr);
    UInt8 alpha = 0;
    mac::SetControlData(view, 0, kBackAlphaTag, 1, &alpha);
}

void MakeTextViewOpaque(mac::ControlRef) {}

OSStatus TextViewEventHandler(mac::EventHandlerCallRef, mac::EventRef event, void* userData)
{
    auto view = static_cast<mac::ControlRef>(userData);
    if (event && event->part == mac::kControlFocusNoPart) SelectControlText(view, 0, 0);
    return mac::eventNotHandledErr;
}

// ---------------------------------------------------------------------------
// Pop-up menus

mac::ControlRef CreatePopupMenu(DialogRef dialog, short menuID, short refCon, short maximum,
                                const unsigned char* title)
{
    Str255 name;
    if (title && title[0]) {
        std::memcpy(name, title, size_t(title[0]) + 1);
    } else {
        name[0] = 0;
        if (mac::MenuRef menu = mac::GetMenuHandle(menuID)) mac::GetMenuTitle(menu, name);
    }
    Rect bounds{10, 20, 30, 220};
    mac::ControlRef control =
        mac::NewControlOfKind(dialog, &bounds, mac::kControlKindPopupButton, name, 8, menuID, maximum);
    mac::SetControlReference(control, refCon);
    return control;
}

void DisposePopupMenu(void* menu, short menuID)
{
    mac::DeleteMenu(menuID);
    if (menu) mac::DisposeMenu(static_cast<mac::MenuRef>(menu));
}

// ---------------------------------------------------------------------------
// Miscellany

void AddBytesToString(SInt32 bytes, unsigned char* text)
{
    if (!text) return;
    SInt32 count = bytes;
    const unsigned char* unit = " K"_p;
    if (count > 1048575) {
        count /= 1024;
        unit = " M"_p;
    }
    AddNumToString(count / 1024, text);
    AddCharToString('.', text);
    SInt32 tenths = (count % 1024) * 10 / 1024;
    AddNumToString(tenths < 0 ? -tenths : tenths, text);
    AddString(unit, text);
}

void CheckURLPathDialog(const char* url)
{
    if (!url) return;
    char decoded[256];
    urldecode(url, decoded, -1, 255);
    Str255 text;
    CToPStr(decoded, text);
    AlertDialog(text, ""_p, "OK"_p);
}
