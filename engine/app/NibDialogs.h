// Nib dialogs and event handlers: the engine nib "HV Engine", the standard
// dialog loop (one handler turns button hits and Return, Enter and Escape
// into a result command and ends the app-modal loop), control lookup by
// command or control ID, reusable per-control handlers (number fields,
// character limits, read-only fields, buttons enabled by a field, tab panes,
// custom procedures), a progress dialog and repeating timers.
#pragma once

#include "engine/app/DialogUtils.h"
#include "platform/Controls.h"
#include "platform/MacTypes.h"
#include "platform/Nibs.h"

// The engine's nib, opened by LoadHVEngineNib.
extern mac::IBNibRef HVEngineNIB;

using DialogProcPtr = void (*)(mac::WindowRef window, UInt32 command, SInt16 part);
using ControlProcPtr = OSStatus (*)(mac::ControlRef control);

// The state a dialog's event handler works on.
struct DialogHandler {
    mac::EventHandlerRef handlerUPP;  // the installed handler, removed by Dispose
    UInt32 command;                   // the result
    UInt8 bevelEnds;
    DialogProcPtr dialogProc;
    ControlProcPtr controlProc;

    DialogHandler();
    ~DialogHandler();
    void Dispose();
};

struct NumberParams {
    float minimum;
    float maximum;
    UInt8 allowEmpty;  // an empty field stays empty
    UInt8 allowSpace;  // the real-number field also takes space and Home
    UInt8 decimals;    // digits after the point of a real value written back
};

struct CharLimitParams {
    SInt16 limit;
    mac::ControlRef control;
    explicit CharLimitParams(short limit);
};

struct ButtonEnabler {
    mac::ControlRef button;
    mac::ControlRef field;
};

struct WindowEventLoop {
    mac::WindowRef window;
    mac::ControlRef control;
    mac::EventLoopTimerRef timer;
    mac::EventLoopTimerUPP timerUPP;
    double interval;  // seconds between firings (set by the caller)
    double delay;     // seconds before a control timer's first firing
};

// The progress dialog.
extern mac::WindowRef progressDLOG;
extern mac::ControlRef progressFIELD;
extern mac::ControlRef progressBAR;
extern IconRef applICON;

// Handler procedures (installed under these names).
extern mac::EventHandlerUPP standardDialogHandlerUPP, numberFieldHandlerUPP, realNumberFieldHandlerUPP,
    charLimitHandlerUPP, buttonHandlerUPP, buttonEnablerHandlerUPP, readOnlyHandlerUPP, tabsControlHandlerUPP;

// Opens "HV Engine" from the resources folder's "nibs" (unless the nib folder
// was set already).
void LoadHVEngineNib();
mac::WindowRef GetNibWindow(mac::IBNibRef nib, const char* name);
UInt32 StandardDialog(const char* nibName, const char* windowName, mac::WindowRef parent, bool sheet);
UInt32 RunStandardDialog(mac::WindowRef window, mac::WindowRef parent, bool sheet);
void FixParamText(mac::WindowRef window);
// Widens every push and bevel button whose title is wider than the button
// (GetBestControlRect); the buttons to its right in the same row (the same
// top) move along, and the window grows about its centre when the row no
// longer fits in it. RunStandardDialog calls it before the window is shown.
void FitButtonsToTitles(mac::WindowRef window);

// Lookup.
mac::ControlRef GetControlByCommand(mac::WindowRef window, UInt32 command);
mac::ControlRef SearchSubControlsByCommand(mac::ControlRef parent, UInt32 command);
mac::ControlRef GetControlBySignature(mac::WindowRef window, OSType signature, SInt32 id);
OSType GetControlSignature(mac::ControlRef control);
char GetControlValueByCommand(mac::WindowRef window, UInt32 command);
void GetControlTextByCommand(mac::WindowRef window, UInt32 command, unsigned char* text);

void SetDefaultControl(mac::ControlRef control, bool on);
void SetCancelControl(mac::ControlRef control, bool on);
void PostControlClickEvent(mac::ControlRef control, char value);

// Field handlers; each install returns the toolkit's status.
OSStatus InstallNumberFieldHandler(mac::ControlRef field, NumberParams* params);
OSStatus InstallRealNumberFieldHandler(mac::ControlRef field, NumberParams* params);
void ConstrainNumberField(mac::ControlRef field, NumberParams* params);
void ConstrainRealNumberField(mac::ControlRef field, NumberParams* params);
OSStatus InstallCharLimitHandler(mac::ControlRef field, CharLimitParams* params);
void LimitCharsInField(mac::ControlRef field, short* limit);
OSStatus InstallButtonHandler(mac::ControlRef button, bool (*proc)(mac::ControlRef));
OSStatus InstallButtonEnabler(ButtonEnabler* enabler, mac::ControlRef button, mac::ControlRef field);
OSStatus InstallReadOnlyHandler(mac::ControlRef field);
OSStatus InstallTabsControlHandler(mac::ControlRef tabs);
void SwitchTabControl(mac::WindowRef window, mac::ControlRef tabs, short index);
OSStatus InstallCustomControlHandler(DialogHandler* handler, mac::ControlRef control);
OSStatus InstallCustomDialogHandler(DialogHandler* handler, mac::WindowRef window);
// The handlers themselves.
OSStatus StandardDialogHandler(mac::EventHandlerCallRef next, mac::EventRef event, void* userData);
OSStatus ModalDialogHandler(mac::EventHandlerCallRef next, mac::EventRef event, void* userData);

// Sliders: the slider's value mapped onto [low, high] and back (whole
// numbers, truncating). A slider whose range is 0, or a mapping whose
// (high - low) / (max - min) is 0, gives low (or min) instead of dividing by 0.
short SliderToRealValue(mac::ControlRef slider, short low, short high);
short RealValueToSlider(short value, mac::ControlRef slider, short low, short high);

UInt32 ScaleDimensionsDialog(const unsigned char*, char, unsigned char*, Rect* size, Rect* bounds,
                             mac::WindowRef parent);

void OpenProgressDialog(const unsigned char* title, bool indeterminate, const unsigned char* text);
void UpdateProgressDialog(const unsigned char* text, char step);
void CloseProgressDialog();
bool ProgressDialogVisible();
void SetIndeterminateFlag(mac::ControlRef bar, bool on);

OSStatus InstallWindowEventLoop(WindowEventLoop& loop, mac::WindowRef window, mac::EventLoopTimerProcPtr proc);
OSStatus InstallControlEventLoop(WindowEventLoop& loop, mac::ControlRef control, mac::EventLoopTimerProcPtr proc);
void RemoveWindowEventLoop(WindowEventLoop& loop);
