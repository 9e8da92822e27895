// Events: the event queue, the keyboard map, the mouse and the cursor over
// SDL. One pump (PumpEvents) drains SDL's queue: key and button events become
// EventRecords, mouse motion becomes pending deltas and the mouse position,
// the wheel is summed for GetMouseWheel, window-close / SDL_QUIT / SIGTERM
// become quit Apple events, focus changes become suspend and resume events;
// it also rebuilds the 128-bit key map once.
//
// Keys are Mac virtual key codes (ANSI layout) from one fixed table over SDL
// scancodes (physical positions): Ctrl and the GUI key are Command, Alt is
// Option. The key map and the button state follow the key and button events
// the pump has seen, so scripted events (Inject*) drive them too.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

namespace mac {

struct EventRecord {
    UInt16 what;
    UInt32 message;  // keys: character in bits 0-7, key code in bits 8-15
    UInt32 when;     // ticks
    Point where;     // global
    UInt16 modifiers;
};

// Event kinds.
constexpr UInt16 nullEvent = 0;
constexpr UInt16 mouseDown = 1;
constexpr UInt16 mouseUp = 2;
constexpr UInt16 keyDown = 3;
constexpr UInt16 keyUp = 4;
constexpr UInt16 autoKey = 5;
constexpr UInt16 updateEvt = 6;
constexpr UInt16 diskEvt = 7;
constexpr UInt16 activateEvt = 8;
constexpr UInt16 osEvt = 15;
constexpr UInt16 kHighLevelEvent = 23;

// Event masks (bit n = kind n).
constexpr UInt16 everyEvent = 0xFFFF;
constexpr UInt16 mDownMask = 0x0002;
constexpr UInt16 mUpMask = 0x0004;
constexpr UInt16 keyDownMask = 0x0008;
constexpr UInt16 keyUpMask = 0x0010;
constexpr UInt16 autoKeyMask = 0x0020;
constexpr UInt16 updateMask = 0x0040;
constexpr UInt16 diskMask = 0x0080;
constexpr UInt16 activMask = 0x0100;
constexpr UInt16 highLevelEventMask = 0x0400;
constexpr UInt16 osMask = 0x8000;

// Modifier bits.
constexpr UInt16 activeFlag = 0x0001;
constexpr UInt16 btnState = 0x0080;  // set while the button is UP
constexpr UInt16 cmdKey = 0x0100;
constexpr UInt16 shiftKey = 0x0200;
constexpr UInt16 alphaLock = 0x0400;
constexpr UInt16 optionKey = 0x0800;
constexpr UInt16 controlKey = 0x1000;

// osEvt messages: the suspend/resume message has 1 in the top byte; bit 0
// set means resume.
constexpr UInt32 suspendResumeMessage = 0x01;
constexpr UInt32 resumeFlag = 0x01;

// Status of PostEventRecord when the event kind cannot be queued.
constexpr OSErr evtNotEnb = 1;

// The keyboard map: key code k is bit (k & 7) of byte k >> 3 of the 16 bytes
// in memory order, as the Mac stores it.
using KeyMap = UInt32[4];

// Carbon-style event kinds the game-mode fetch asks for.
struct EventTypeSpec {
    UInt32 eventClass;
    UInt32 eventKind;
};
constexpr UInt32 kEventClassKeyboard = 0x6B657962;  // 'keyb'
constexpr UInt32 kEventClassMouse = 0x6D6F7573;     // 'mous'
constexpr UInt32 kEventRawKeyDown = 1;
constexpr UInt32 kEventRawKeyRepeat = 2;
constexpr UInt32 kEventRawKeyUp = 3;
constexpr UInt32 kEventMouseDown = 1;
constexpr UInt32 kEventMouseUp = 2;
constexpr UInt32 kEventMouseMoved = 5;
constexpr UInt32 kEventMouseDragged = 6;

// --- Queue

// Drains SDL's queue into ours and rebuilds the key map. Does nothing until
// SDL's event system has been started (by a window or an Inject* call).
void PumpEvents();

// Each pumps first. GetNextEvent and WaitNextEvent take the first queued
// event whose kind is in the mask; when there is none they fill a null event
// (current mouse and modifiers, current tick) and answer false. WaitNextEvent
// waits up to sleepTicks for one. EventAvail looks without taking.
// GetNextEvent, WaitNextEvent and ReceiveNextEvent also fire the event-loop
// timers that are due (RunEventLoopTimers), as the system's event fetches do.
Boolean GetNextEvent(UInt16 mask, EventRecord* e);
Boolean WaitNextEvent(UInt16 mask, EventRecord* e, UInt32 sleepTicks, void* mouseRgn);
Boolean EventAvail(UInt16 mask, EventRecord* e);
// Removes queued events whose kind is in mask, from the front up to the first
// event whose kind is in stopMask.
void FlushEvents(UInt16 mask, UInt16 stopMask);
// Appends a record to the queue. When the queue is full (256 events) the
// oldest event that is not a high-level event is dropped to make room.
OSErr PostEventRecord(const EventRecord& e);
// Pumps, then takes the first queued event of one of the listed kinds
// (keyboard raw key down, repeat and up; mouse down and up). High-level
// events are always taken, so quit requests arrive in every fetch mode.
// Command-Q is the system's (its application menu's Quit): it queues the quit
// event and is not returned.
Boolean ReceiveNextEvent(UInt32 numTypes, const EventTypeSpec* list, EventRecord* e);
// Command-Q pressed or repeating, with no other modifier: the key of the application menu's
// Quit, which the system keeps for itself in every fetch mode.
bool IsQuitKey(const EventRecord& e);

// --- Keyboard

void GetKeys(KeyMap keys);
// The Mac key code of an SDL scancode, or -1 for a key that has none.
SInt16 MacKeyCodeFromScancode(int sdlScancode);
// The character a key code gives on the US layout with these modifiers
// (shiftKey, alphaLock count); 0 for a key without one.
UInt8 CharFromKeyCode(SInt16 code, UInt16 modifiers);
// The current modifier bits (keys, caps lock, btnState). Key records carry
// the key modifiers only; mouse and null records carry btnState as well.
UInt16 CurrentModifiers();

// Update events name their window in the 32-bit message: the low 32 bits of
// the window reference, looked up again in the window list.
UInt32 WindowMessage(WindowRef window);
WindowRef WindowFromMessage(UInt32 message);

// --- Mouse and cursor

Boolean Button();
void GetGlobalMouse(Point* p);
// The mouse in the local coordinates of the current port's window (global
// when the current port is not a window's).
void GetMouse(Point* p);
// Pulls one pending mouse-moved delta (from the oldest motion); false when
// none is pending.
Boolean TakeMouseMovedEvent(SInt16* dv, SInt16* dh);
// The movement summed over every motion since the last call.
void GetLastMouseDelta(SInt32* dx, SInt32* dy);
// The wheel movement summed since the last call (y positive away from the
// user), then cleared.
void GetMouseWheel(SInt32* dx, SInt32* dy);
// Moves the cursor to a global position (no motion delta results).
SInt32 WarpMouseCursorPosition(float x, float y);
// false: the cursor stays put and only deltas are reported (relative mode),
// while the cursor is hidden; a shown cursor always follows the mouse and
// gives absolute positions.
SInt32 AssociateMouseAndMouseCursorPosition(Boolean connected);
// Whether relative mode is in force (detached and hidden).
Boolean MouseIsRelative();

// The cursor is shown while the hide level is 0; HideCursor lowers it and
// ShowCursor raises it back (never above 0). InitCursor: arrow, shown.
void ShowCursor();
void HideCursor();
// Shows the cursor however many times it was hidden; answers how many levels
// it raised, which HideCursorLevels puts back (a screen worked with the mouse
// brackets itself with the two).
SInt32 ShowCursorFully();
void HideCursorLevels(SInt32 levels);
void InitCursor();
Boolean CursorIsVisible();
constexpr SInt32 kThemeArrowCursor = 0;
constexpr SInt32 kThemeWatchCursor = 7;
void SetThemeCursor(SInt32 cursor);

// A black-and-white 16 x 16 cursor as a 'CURS' resource stores it: 32 bytes
// of image rows, 32 bytes of mask rows (most significant bit leftmost), then
// the hot spot (v, h) as two big-endian 16-bit numbers. Image 1 is black,
// mask 1 opaque; image 1 under mask 0 inverts what lies beneath.
struct Cursor {
    UInt8 data[32];
    UInt8 mask[32];
    UInt8 hotSpot[4];
};
using CursPtr = Cursor*;
using CursHandle = Cursor**;
// The 'CURS' resource of that ID in the resource chain, or null when it is
// missing or shorter than a cursor record.
CursHandle GetCursor(SInt16 id);
// Shows the cursor's picture (the hot spot is kept inside the 16 x 16 square).
void SetCursor(const Cursor* cursor);

// --- Process

// Whether this process is in front: false once all its windows have lost the
// input focus, true again when one gains it. True at start.
Boolean IsProcessFront();

// The alert sound: a short tone through the sound output (PlayAlertSound in
// platform/Sound; the length asked for is not used), without waiting for it.
// The count of beeps is kept for tests.
void SysBeep(SInt16 ticks);
SInt32 SysBeepCount();

// SIGTERM becomes a quit Apple event at the next pump.
void InstallTerminationSignal();
// Whether a SIGTERM has come: the system wants the program to end, and a
// quit it asks for is not a question for the player.
bool TerminationSignalled();

// --- Scripted events: pushed into SDL's queue (starting SDL's event system
// when needed), so they take the whole road to the engine.

// SDL scancodes (USB usage IDs) that scripts use most.
namespace scan {
constexpr int A = 4, D = 7, Q = 20, S = 22, W = 26, Return = 40, Escape = 41, Tab = 43, Space = 44,
              CapsLock = 57, Left = 80, Up = 82, LCtrl = 224, LShift = 225, LAlt = 226, LGui = 227,
              RCtrl = 228, RShift = 229, RAlt = 230;
}

void InjectKey(int sdlScancode, bool down, bool repeat = false);
// button: 1 left, 2 middle, 3 right; (h, v) global.
void InjectMouseButton(int button, bool down, SInt16 h, SInt16 v);
// Moves the mouse to the global point (h, v); the delta is from the last
// known position.
void InjectMouseMotion(SInt16 h, SInt16 v);
void InjectMouseWheel(SInt32 dx, SInt32 dy);
// A close request on the SDL window with that id (0: any).
void InjectWindowClose(UInt32 sdlWindowID = 0);
void InjectWindowFocus(bool gained);
void InjectQuit();

// Forgets every queued event, the key and button state, pending deltas, the
// wheel and the front state (for tests).
void ResetEventsForTesting();

}  // namespace mac
