// Event fetch and dispatch: once per screen pass one event is fetched into
// `theEVENT` (GetEvent) and, for screens that want system events, handled
// (HandleEvents): menu shortcuts and clicks, window drags, close and zoom
// boxes, updates, suspend and resume, the menu bar over the game window.
// Whatever the engine does not consume, and every synthetic event it raises,
// goes to the game's CustomEvents hook, which asks the predicates below about
// the record `gEventREC`.
#pragma once

#include "engine/core/Clocks.h"
#include "engine/core/Templates.h"
#include "platform/Events.h"
#include "platform/QuickDraw.h"

struct EventRecInfo {
    mac::EventRecord* rec;
};

extern mac::EventRecord theEVENT;
extern mac::EventRecord* gEventREC;
extern Stack<EventRecInfo> gEventRecStack;  // 128 entries

extern UInt8 menuCLICKED;
extern SInt16 theMENU;
extern SInt16 theITEM;
extern UInt8 quitEVENT;
extern UInt8 prefsEVENT;
extern UInt8 resumeEVENT;
extern UInt8 suspendEVENT;
extern UInt8 fullScreenEVENT;
extern UInt8 closeBoxEVENT;
extern UInt8 dragWindowEVENT;
extern mac::WindowRef updateWIND;
extern Rect updateRECT;
extern mac::EventRecord saveEvent;
extern UInt8 saveMenu;
extern UInt8 isFrontProcess;

constexpr SInt16 kMaxEventTypes = 64;
extern mac::EventTypeSpec eventTypes[kMaxEventTypes];
extern SInt16 numEventTypes;

extern Point virtualMouse;
extern UInt8 skipMouse;

// --- Fetch and dispatch

// Fetches one event into rec (nil = theEVENT); true when one was taken.
Boolean GetEvent(UInt16 eventMask, mac::EventRecord* rec = nullptr);
void HandleEvents();
void HandleMouseDown();
void HandleMenu(SInt16 menu, SInt16 item);
void DoOSEvent();
void UpdateWindow(mac::WindowRef window);
void DoHighLevel(mac::EventRecord* rec);
Boolean GetNextEventOrig(UInt16 mask, mac::EventRecord* rec);
Boolean WaitNextEventOrig(UInt16 mask, mac::EventRecord* rec, UInt32 sleep, void* mouseRgn);

// SystemIdle, the event pump the waits run, is with the clocks
// (engine/core/Clocks).
Boolean IsFrontProcess();
Boolean IsFrontProcess_Var();

// Bracket a synthetic event: the game sees a null record plus one flag.
void SaveEvent();
void RestoreEvent();
void SetEventRecord(mac::EventRecord* rec);
void PushEventRecord();  // full stack: fatal
void PopEventRecord();   // empty stack: fatal

// --- Event kinds of the game-mode fetch

Boolean HasEventType(const mac::EventTypeSpec& spec);
Boolean AddEventType(const mac::EventTypeSpec& spec);
Boolean RemoveEventType(const mac::EventTypeSpec& spec);
SInt16 GetEventTypes(SInt16 max, mac::EventTypeSpec* out);
void SetEventTypes(SInt16 count, const mac::EventTypeSpec* specs);  // > 64: fatal

// --- Predicates on gEventREC (or the given record)

Boolean KeyEvent(SInt32 keyCode, SInt32 modifiers, mac::EventRecord* rec = nullptr);
Boolean AutoKeyEvent(SInt32 keyCode);
Boolean ModifierEvent(SInt32 modifiers, mac::EventRecord* rec = nullptr);
Boolean ButtonEvent(SInt32 modifiers);
Boolean ClickEvent(SInt16* h, SInt16* v);
Boolean MenuEvent(SInt16* menu, SInt16* item);
Boolean ResumeEvent();
Boolean SuspendEvent();
Boolean UpdateEvent(mac::WindowRef* w, Rect* r);
Boolean NullEvent();

// --- Mouse position

Point GetGlobalMouse();
Point GetMouseDelta();  // (v, h) moved since the last call
Point GetVirtualMouse();
void SetGlobalMouse(Point p);
void OffsetGlobalMouse(SInt16 dh, SInt16 dv);
void OffsetMouse(SInt16 dh, SInt16 dv);
void SetMouse(Point p);

// --- Window utilities

Rect GetWindowPortRect(mac::WindowRef window);
void SetPort_Window(mac::WindowRef window, mac::GDHandle device = nullptr);

// --- Spare

void PostWholeEvent(UInt16 what, UInt32 message, UInt16 modifiers);
extern UInt8 keyToChar[128];
extern UInt8 charToKey[128];
void InitKeyCodesChars();
void PostKeyboardEvent(char c);
