// Dialog layout and control utilities: the fixed geometry of the engine's
// code-built dialogs (the dialog's place, button slots along the bottom
// right, the icon at the top left and the texts beside it), the one-shot
// dialog options `dlogPARAMS`, the control font record `ctrlPARAMS`, the
// routine that creates a control with the engine's conventions and thin
// wrappers over the toolkit's control data that report a failed call through
// ErrorDialog (not fatally). Rectangles are (top, left, bottom, right).
#pragma once

#include "engine/gfx/Sprites.h"
#include "engine/core/TextUtils.h"
#include "platform/Controls.h"
#include "platform/Files.h"
#include "platform/Menus.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

using DialogRef = mac::WindowRef;

// One-shot options of the next code-built dialog: set by the caller just
// before the call, read while the dialog is built and reset by the dialog.
struct DialogParams {
    SInt16 width;         // added to the dialog's base width
    SInt16 height;        // added to the base height
    SInt16 buttonWidth;   // ConfirmDialog: OK and Cancel move this much left
    SInt16 iconID;        // icon resource, -1: the dialog's own default
    UInt8 limitText;      // InputDialog takes at most 31 characters
    OSType iconCode;      // registered icon code, '????': none
    UInt8 showCancel;     // InputDialog and NewPasswordDialog show Cancel
    Str31 okString;
    Str31 cancelString;
    Str31 thirdString;
    UInt8 forceLimit;     // makes InputDialog set limitText
    UInt8 extraFlag;      // no dialog acts on it
    mac::WindowRef parent;
    UInt8 sheet;
    UInt8 bevelEnds;      // a hit on a bevel button ends the dialog

    DialogParams();
    void Reset();
    void SetOKString(const unsigned char* text);
};
extern DialogParams dlogPARAMS;

// The one-shot font setting consumed by SetControlFont.
struct ControlParams {
    SInt16 flags;
    SInt16 font;
    SInt16 size;
    SInt16 style;
    SInt16 mode;
    SInt16 just;
    mac::RGBColor foreColor;
    mac::RGBColor backColor;

    ControlParams();
    void Reset();
};
extern ControlParams ctrlPARAMS;

// Control procedure numbers NewDialogControl understands.
constexpr SInt16 kControlPushButtonProc = 368;
constexpr SInt16 kControlCheckBoxProc = 369;
constexpr SInt16 kControlRadioButtonProc = 370;
constexpr SInt16 kControlCheckBoxAutoToggleProc = 371;
constexpr SInt16 kControlStaticTextProc = 288;
constexpr SInt16 kControlEditTextProc = 272;
constexpr SInt16 kControlEditTextPasswordProc = 274;
constexpr SInt16 kControlPopupButtonProc = 400;
constexpr SInt16 kControlIconProc = 320;
constexpr SInt16 kControlIconNoTrackProc = 321;
constexpr SInt16 kControlIconRefNoTrackProc = 325;
constexpr SInt16 kControlGroupBoxCheckBoxProc = 161;
constexpr SInt16 kControlTriangleProc = 64;
constexpr SInt16 kControlTriangleAutoToggleProc = 66;
constexpr SInt16 kControlPopupMenuProc = 1008;
constexpr SInt16 kControlBevelButtonProc = 32;
constexpr SInt16 kControlSliderProc = 48;
constexpr SInt16 kControlProgressBarProc = 80;
constexpr SInt16 kControlTabProc = 128;

// Icons: the note and caution icons, and the icon registry's references.
constexpr SInt16 kNoteIcon = 1;
constexpr SInt16 kCautionIcon = 2;
struct IconEntry;
using IconRef = IconEntry*;
constexpr OSErr noSuchIconErr = -2582;

// --- Geometry

Rect DlogPosition(short width, short height, short extra);
void CenterDialogInWindow(mac::WindowRef dialog, mac::WindowRef parent);
Rect ButtonPosition_Dlog(Rect* dialog, char slot);
Rect ButtonPosition_Wind(Rect* window, char slot, char width, char margin);
Rect IconPosition();
Rect TextPosition(Rect* dialog);
Rect InfoPosition(Rect* dialog);
Rect FoldDownPosition(Rect* dialog);
void OffsetControl(mac::ControlRef control, short dh, short dv);
// A hidden movable alert (or sheet alert) window drawn by the toolkit.
mac::WindowRef NewStandardDialog(Rect* bounds, const unsigned char* title, bool sheet);

// --- Controls

mac::ControlRef NewDialogControl(mac::WindowRef window, Rect* bounds, short procID, const unsigned char* title,
                                 short value, short min, short max);
void SetControlText(mac::ControlRef control, const unsigned char* text);
void GetControlText(mac::ControlRef control, unsigned char* text);
void SelectControlText(mac::ControlRef control, unsigned short start, unsigned short end);
SInt32 GetControlTextAsNumber(mac::ControlRef control);

// --- Icons

// The icon registered under (application creator, code); noSuchIconErr when
// none. Each successful call takes a reference, ReleaseIconRef gives it back.
OSErr GetIconRef(OSType creator, OSType code, IconRef* out);
OSErr ReleaseIconRef(IconRef ref);
SInt16 IconResourceID(IconRef ref);
void SetControlIconRef(mac::ControlRef control, IconRef ref);
void SetControlIconCode(mac::ControlRef control, OSType code);
OSErr GetCurrentResourceFSSpec(mac::FSSpec* spec);

// --- Setters (bevel buttons and the named controls); a failure is reported
// with the routine's name and the toolkit's code, not fatally.
void SetIconAlignment(mac::ControlRef control, short alignment);
void SetIconOffset(mac::ControlRef control, short h, short v);
void SetTextAlignment(mac::ControlRef control, short alignment);
void SetTextPlacement(mac::ControlRef control, short placement);
void SetTextOffset(mac::ControlRef control, short offset);
void SetControlCIcon(mac::ControlRef control, short resID);
void SetControlIconSuite(mac::ControlRef control, short resID);
void SetBevelButton_ics8(mac::ControlRef control, short resID);
void SetBevelButton_icns(mac::ControlRef control, short resID);
OSErr SetBevelButtonPict(mac::ControlRef control, void* picture);
OSErr SetBevelButtonPictID(mac::ControlRef control, short resID);
OSErr SetControlPict(mac::ControlRef control, void* picture);
void SetControlFontColor(mac::ControlRef control, const mac::RGBColor* color);
void SetControlFontSize(mac::ControlRef control, short size);
void SetControlFontJustification(mac::ControlRef control, short just);
void SetControlFontFace(mac::ControlRef control, short face);
void SetWellDropTarget(mac::ControlRef control, Boolean target);
OSErr GetListBoxListHandle(mac::ControlRef control, void** list);
void SetControlFont(mac::ControlRef control);

// --- Text views (an edit-text control stands in for the system's text view)
void SetTextViewText(mac::ControlRef view, const char* text, int length, bool force);
void SetTextViewText(mac::ControlRef view, const unsigned char* text);
void SetTextViewFontJustification(mac::ControlRef view, short just, bool force);
void MakeTextViewTransparent(mac::ControlRef view);
void MakeTextViewOpaque(mac::ControlRef view);
OSStatus TextViewEventHandler(mac::EventHandlerCallRef next, mac::EventRef event, void* userData);

// --- Pop-up menus
mac::ControlRef CreatePopupMenu(DialogRef dialog, short menuID, short refCon, short maximum,
                                const unsigned char* title);
void DisposePopupMenu(void* menu, short menuID);

// --- Miscellany
void AddBytesToString(SInt32 bytes, unsigned char* text);
void CheckURLPathDialog(const char* url);
// SetPort_(DialogRef, GDHandle), which makes a dialog's port current, is the
// window form in engine/Sprites.h.
