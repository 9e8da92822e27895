// The control toolkit: a tree of controls in a window (push, check, radio and
// bevel buttons, static and edit text, sliders, pop-ups, tabs, icons,
// progress bars, group boxes, pictures and plain panes), drawn in software
// into the window's own port (a window made with kWindowSoftwarePortAttribute)
// and shown with PresentWindowPort. Controls carry a four-character command
// and a control ID (signature, id), a value with its minimum and maximum, a
// highlight, an enabled and a visible state, text data and a selection, and
// data stored under four-character tags.
//
// Event handlers: procedures installed on a window or a control for a list of
// event kinds (control hit, focus change, raw key down and repeat, menu
// command). An event goes to the handlers of its control first (newest
// first), then to those of the control's window, then to the toolkit's own
// handling (edit text takes characters, Tab moves the focus, the edit
// commands work on the focused field). A handler that answers
// eventNotHandledErr lets the event go on; CallNextEventHandler runs the rest
// of the chain at once and returns its status.
//
// The app-modal loop runs one window until QuitAppModalLoopForWindow: it takes
// mouse and key events from the queue, tracks clicks on controls, fires the
// event-loop timers and redraws what changed; a queued quit event ends it
// (LastModalLoopEndedByQuit). Keys nobody handles: Return
// and Enter click the window's default button, Escape and Command-period its
// cancel button (when active), Tab moves the focus, edit text takes the rest. When dialogs are headless (no
// real display: SDL's offscreen or dummy driver, or video not running; or
// forced by SetDialogDisplay) the loop shows nothing: it records the window
// in the headless reporter (its first static text as the message, its second
// as the detail, "^0".."^3" substituted) and ends with the reporter's answer,
// clicking the control that carries that command when there is one.
//
// Main thread only.
#pragma once

#include <cstddef>

#include "platform/Events.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"
#include "platform/Reporter.h"
#include "platform/Windows.h"

namespace mac {

struct ControlRecord;
using ControlRef = ControlRecord*;

// Kinds of control (ControlKind::kind; the signature is always 'appl').
constexpr OSType kControlKindSignatureApple = FourCC("appl");
constexpr OSType kControlKindPushButton = FourCC("push");
constexpr OSType kControlKindCheckBox = FourCC("cbox");
constexpr OSType kControlKindRadioButton = FourCC("rdio");
constexpr OSType kControlKindBevelButton = FourCC("bevl");
constexpr OSType kControlKindStaticText = FourCC("stxt");
constexpr OSType kControlKindEditText = FourCC("etxt");
constexpr OSType kControlKindSlider = FourCC("sldr");
constexpr OSType kControlKindPopupButton = FourCC("popb");
constexpr OSType kControlKindTabs = FourCC("tabs");
constexpr OSType kControlKindIcon = FourCC("icon");
constexpr OSType kControlKindProgressBar = FourCC("prgb");
constexpr OSType kControlKindGroupBox = FourCC("grpb");
constexpr OSType kControlKindUserPane = FourCC("upan");
constexpr OSType kControlKindPicture = FourCC("pict");
constexpr OSType kControlKindDisclosureTriangle = FourCC("dist");
constexpr OSType kControlKindImageWell = FourCC("well");
constexpr OSType kControlKindListBox = FourCC("lbox");
constexpr OSType kControlKindTextView = FourCC("hitx");
// A radio group: its value is the number (from 1) of the radio button inside
// it that is on; a click on one of them turns the others off and is sent to
// the group as its hit.
constexpr OSType kControlKindRadioGroup = FourCC("rgrp");

struct ControlKind {
    OSType signature;
    OSType kind;
};
struct ControlID {
    OSType signature;
    SInt32 id;
};

// Data tags.
constexpr OSType kControlEditTextTextTag = FourCC("text");
constexpr OSType kControlStaticTextTextTag = FourCC("text");
constexpr OSType kControlEditTextSelectionTag = FourCC("sele");
constexpr OSType kControlEditTextPasswordTag = FourCC("pass");  // Boolean: draw bullets
constexpr OSType kControlFontStyleTag = FourCC("font");
constexpr OSType kControlProgressBarIndeterminateTag = FourCC("inde");
constexpr OSType kControlContentTag = FourCC("cont");
constexpr OSType kControlIconScaleTag = FourCC("scal");
constexpr OSType kControlBevelButtonGraphicAlignTag = FourCC("gali");
constexpr OSType kControlBevelButtonGraphicOffsetTag = FourCC("goff");
constexpr OSType kControlBevelButtonTextAlignTag = FourCC("tali");
constexpr OSType kControlBevelButtonTextPlaceTag = FourCC("tplc");
constexpr OSType kControlBevelButtonTextOffsetTag = FourCC("toff");
constexpr OSType kControlImageWellIsDragDestinationTag = FourCC("drag");
constexpr OSType kControlListBoxListHandleTag = FourCC("lhan");
constexpr OSType kControlPictureHandleTag = FourCC("pich");
// A pop-up button's menu (a MenuRef, platform/Menus.h): the button shows the
// text of its current item (value from 1) after its title. The menu stays
// the caller's; dispose of it only once the button no longer shows it.
constexpr OSType kControlPopupButtonMenuRefTag = FourCC("mhan");

// Results.
constexpr OSStatus errDataNotSupported = -30583;
constexpr OSStatus errControlIsNotEmbedder = -30590;
constexpr OSStatus errInvalidWindowPtr = -5600;
constexpr OSStatus errControlNotFound = -30584;
constexpr OSStatus eventNotHandledErr = -9874;
constexpr OSStatus eventInternalErr = -9868;

// Control parts and highlights.
constexpr SInt16 kControlNoPart = 0;
constexpr SInt16 kControlButtonPart = 10;
constexpr SInt16 kControlCheckBoxPart = 11;
constexpr SInt16 kControlEditTextPart = 5;
constexpr SInt16 kControlIndicatorPart = 129;
constexpr SInt16 kControlFocusNoPart = 0;
constexpr SInt16 kControlFocusNextPart = -1;
constexpr SInt16 kControlInactivePart = 255;

// The font style record of kControlFontStyleTag.
constexpr SInt16 kControlUseFontMask = 0x0001;
constexpr SInt16 kControlUseFaceMask = 0x0002;
constexpr SInt16 kControlUseSizeMask = 0x0004;
constexpr SInt16 kControlUseForeColorMask = 0x0008;
constexpr SInt16 kControlUseBackColorMask = 0x0010;
constexpr SInt16 kControlUseModeMask = 0x0020;
constexpr SInt16 kControlUseJustMask = 0x0040;
struct ControlFontStyleRec {
    SInt16 flags;
    SInt16 font;
    SInt16 size;
    SInt16 style;
    SInt16 mode;
    SInt16 just;  // 0 left (teFlushDefault), 1 centre, -1 right
    RGBColor foreColor;
    RGBColor backColor;
};

// The content of icon, bevel and picture controls: an icon code (registered
// icon or icon resource) or a picture.
constexpr SInt16 kControlContentTextOnly = 0;
constexpr SInt16 kControlContentIconSuiteRes = 1;
constexpr SInt16 kControlContentCIconRes = 2;
constexpr SInt16 kControlContentPictRes = 3;
constexpr SInt16 kControlContentIconRef = 132;
constexpr SInt16 kControlContentPictHandle = 130;
struct ControlButtonContentInfo {
    SInt16 contentType;
    SInt32 resID;     // resource ID, or the icon's code
    void* handle;     // picture handle, icon reference ...
};

// --- Creation and the tree

// The root control of the window (made on first use). Null for a null window.
ControlRef GetRootControl(WindowRef window);
// A new visible control of `kind` embedded in the window's root control.
// Null for a null window or rect.
ControlRef NewControlOfKind(WindowRef window, const Rect* bounds, OSType kind, ConstStr255Param title, SInt32 value,
                            SInt32 minimum, SInt32 maximum);
// Removes the control, its subcontrols and their handlers.
void DisposeControl(ControlRef control);
OSStatus EmbedControl(ControlRef control, ControlRef container);
UInt16 CountSubControls(ControlRef parent);
// index from 1.
OSStatus GetIndexedSubControl(ControlRef parent, UInt16 index, ControlRef* out);
ControlRef GetSuperControl(ControlRef control);
WindowRef GetControlOwner(ControlRef control);
OSStatus GetControlKind(ControlRef control, ControlKind* kind);
// Whether `control` is a live control (tests, sanity checks).
bool IsValidControlHandle(ControlRef control);

// --- Identity
OSStatus SetControlCommandID(ControlRef control, UInt32 command);
OSStatus GetControlCommandID(ControlRef control, UInt32* command);
OSStatus SetControlID(ControlRef control, const ControlID* id);
OSStatus GetControlID(ControlRef control, ControlID* id);
// The first control with that ID, depth first. errControlNotFound when none.
OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* out);
void SetControlReference(ControlRef control, SInt32 refCon);
SInt32 GetControlReference(ControlRef control);

// --- Geometry
void GetControlBounds(ControlRef control, Rect* bounds);
void SetControlBounds(ControlRef control, const Rect* bounds);
void MoveControl(ControlRef control, SInt16 h, SInt16 v);
void SizeControl(ControlRef control, SInt16 width, SInt16 height);

// --- Values. Setting a value clamps it to [minimum, maximum].
void SetControl32BitValue(ControlRef control, SInt32 value);
SInt32 GetControl32BitValue(ControlRef control);
void SetControl32BitMinimum(ControlRef control, SInt32 minimum);
SInt32 GetControl32BitMinimum(ControlRef control);
void SetControl32BitMaximum(ControlRef control, SInt32 maximum);
SInt32 GetControl32BitMaximum(ControlRef control);
inline void SetControlValue(ControlRef c, SInt16 v) { SetControl32BitValue(c, v); }
inline SInt16 GetControlValue(ControlRef c) { return SInt16(GetControl32BitValue(c)); }
void SetControlTitle(ControlRef control, ConstStr255Param title);
void GetControlTitle(ControlRef control, Str255 title);

// --- State. The highlight reads kControlInactivePart while the control is
// inactive or disabled (or inside one that is).
void HiliteControl(ControlRef control, SInt16 part);
SInt16 GetControlHilite(ControlRef control);
OSStatus ActivateControl(ControlRef control);
OSStatus DeactivateControl(ControlRef control);
Boolean IsControlActive(ControlRef control);
OSStatus EnableControl(ControlRef control);
OSStatus DisableControl(ControlRef control);
Boolean IsControlEnabled(ControlRef control);
void ShowControl(ControlRef control);
void HideControl(ControlRef control);
OSStatus SetControlVisibility(ControlRef control, Boolean visible, Boolean draw);
// Visible itself and inside visible containers.
Boolean IsControlVisible(ControlRef control);
// Check boxes made with this flag toggle themselves when clicked.
void SetControlAutoToggle(ControlRef control, bool autoToggle);

// --- Data. Text ('text') works on static and edit text, the selection
// ('sele', two SInt16: start and end, end clamped to the length) on edit
// text, the bevel tags on bevel buttons, 'inde' on progress bars; other
// combinations answer errDataNotSupported. Any other tag is stored as given.
OSErr SetControlData(ControlRef control, SInt16 part, OSType tag, Size size, const void* data);
OSErr GetControlData(ControlRef control, SInt16 part, OSType tag, Size bufferSize, void* data, Size* actualSize);
OSErr GetControlDataSize(ControlRef control, SInt16 part, OSType tag, Size* size);

// The rectangle the control needs to show its title whole, at its top-left
// corner: a push or bevel button as wide as its title (in the font the
// toolkit draws it with) plus its padding, never narrower or shorter than
// it is; any other control keeps its bounds. *baselineOffset (may be null)
// gets 0. errControlNotFound for a dead control.
OSStatus GetBestControlRect(ControlRef control, Rect* best, SInt16* baselineOffset);

// --- Keyboard focus. Moving the focus sends the old control a focus event
// with part 0 and the new one a focus event with its part.
OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, SInt16 part);
OSStatus GetKeyboardFocus(WindowRef window, ControlRef* control);
OSStatus ClearKeyboardFocus(WindowRef window);
// The next visible, enabled edit text after the focused one (wrapping);
// Reverse: the one before it. Tab and Shift-Tab nobody handles do these.
OSStatus AdvanceKeyboardFocus(WindowRef window);
OSStatus ReverseKeyboardFocus(WindowRef window);

// --- Default and cancel buttons (drawn with a heavier frame / remembered).
OSStatus SetWindowDefaultButton(WindowRef window, ControlRef control);
OSStatus SetWindowCancelButton(WindowRef window, ControlRef control);
OSStatus GetWindowDefaultButton(WindowRef window, ControlRef* control);
OSStatus GetWindowCancelButton(WindowRef window, ControlRef* control);

// The frontmost visible, enabled control under a local point (null: none).
ControlRef FindControlUnderMouse(Point localPoint, WindowRef window, SInt16* part);

// --- Drawing: the window's controls are drawn into its port and presented
// whenever the loop finds them changed; DrawControls does it at once.
void DrawControls(WindowRef window);
void Draw1Control(ControlRef control);

// --- Events

constexpr UInt32 kEventClassControl = FourCC("cntl");
constexpr UInt32 kEventClassCommand = FourCC("cmds");
constexpr UInt32 kEventControlHit = 1;
constexpr UInt32 kEventControlSetFocusPart = 7;
constexpr UInt32 kEventCommandProcess = 1;

struct ToolkitEvent {
    UInt32 eventClass;
    UInt32 kind;
    WindowRef window;    // the window the event goes to
    ControlRef control;  // hit or focus control (null for keys and commands)
    SInt16 part;         // hit part, or the focus part (0 when the focus leaves)
    UInt8 charCode;
    UInt8 keyCode;
    UInt16 modifiers;
    UInt32 command;      // menu command
    UInt32 when;         // ticks
};
using EventRef = ToolkitEvent*;
inline UInt32 GetEventClass(EventRef e) { return e ? e->eventClass : 0; }
inline UInt32 GetEventKind(EventRef e) { return e ? e->kind : 0; }

struct HandlerCall;
using EventHandlerCallRef = HandlerCall*;
using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef next, EventRef event, void* userData);
using EventHandlerUPP = EventHandlerProcPtr;
inline EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr proc) { return proc; }
inline void DisposeEventHandlerUPP(EventHandlerUPP) {}
struct EventHandlerRecord;
using EventHandlerRef = EventHandlerRecord*;

// paramErr for a null target or procedure, or no event kinds.
OSStatus InstallWindowEventHandler(WindowRef window, EventHandlerUPP proc, UInt32 numTypes,
                                   const EventTypeSpec* types, void* userData, EventHandlerRef* out);
OSStatus InstallControlEventHandler(ControlRef control, EventHandlerUPP proc, UInt32 numTypes,
                                    const EventTypeSpec* types, void* userData, EventHandlerRef* out);
OSStatus RemoveEventHandler(EventHandlerRef handler);
OSStatus CallNextEventHandler(EventHandlerCallRef next, EventRef event);

// Sends a control-hit event for the control (its handlers, its window's,
// nothing else). errControlNotFound for a dead control.
OSStatus SendControlHit(ControlRef control, SInt16 part);
// Sends a raw key event (kEventRawKeyDown or kEventRawKeyRepeat) to the
// window's focused control and the window.
OSStatus SendRawKey(WindowRef window, UInt32 kind, UInt8 charCode, UInt8 keyCode, UInt16 modifiers);
// Sends a menu command to the focused control and the window; the edit
// commands 'cut ', 'copy', 'past', 'clea' and 'sall' work on the focused edit
// text when nobody handles them.
OSStatus ProcessWindowCommand(WindowRef window, UInt32 command);

// --- The app-modal loop

// Runs until QuitAppModalLoopForWindow(window). paramErr for a null window.
OSStatus RunAppModalLoopForWindow(WindowRef window);
OSStatus QuitAppModalLoopForWindow(WindowRef window);
// Places the sheet centred under the top edge of its parent and shows it.
OSStatus ShowSheetWindow(WindowRef sheet, WindowRef parent);
OSStatus HideSheetWindow(WindowRef sheet);

// How dialogs appear: kAuto is headless without a real display.
enum class DialogDisplay : UInt8 { kAuto, kHeadless, kShown };
void SetDialogDisplay(DialogDisplay mode);
bool DialogsHeadless();
// What the headless loop records the window as (kAlert unless set), and the
// answer it gives when the reporter has no scripted one (0: the command of
// the window's default button, else 'ok  ').
void SetWindowReportKind(WindowRef window, ReportKind kind, UInt32 defaultAnswer = 0);
// Whether the latest modal loop ended headlessly, and the command it ended
// with (the reporter's answer).
bool LastModalLoopHeadless();
UInt32 LastHeadlessAnswer();
// Whether the latest modal loop ended because the program was asked to quit
// (the quit event queued, as the close box, Command-Q and SIGTERM queue it):
// the loop ends at once and leaves the event queued; its caller ends the
// dialog as Cancel, saving nothing.
bool LastModalLoopEndedByQuit();

// --- Event-loop timers, fired by the app-modal loop (and by
// RunEventLoopTimers) on the platform clock.
struct EventLoopTimerRecord;
using EventLoopTimerRef = EventLoopTimerRecord*;
using EventLoopTimerProcPtr = void (*)(EventLoopTimerRef timer, void* userData);
using EventLoopTimerUPP = EventLoopTimerProcPtr;
using EventTimerInterval = double;  // seconds
inline EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr proc) { return proc; }
inline void DisposeEventLoopTimerUPP(EventLoopTimerUPP) {}
using EventLoopRef = void*;
EventLoopRef GetCurrentEventLoop();
// interval 0: fires once.
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval delay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* out);
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);
// Fires the timers that are due.
void RunEventLoopTimers();

// The clipboard of the edit commands (Mac Roman).
void SetToolkitClipboard(const unsigned char* text, Size length);

// --- Icons. Icon, bevel, picture and image-well controls whose content is an
// icon draw it from the icon files (platform/IconImages.h).

// For tests: forgets the headless answer; removes every timer; forgets the
// icons read and the icon folder.
void ResetControlsForTesting();

}  // namespace mac
