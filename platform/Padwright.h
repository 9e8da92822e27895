// Padwright, the input-device helper: game controllers reach the program
// through six functions that the game looks up by name. Here they run over
// SDL's game-controller API, with a fixed binding of the needs a program
// registers (matched by name) to the controls of SDL's standard controller
// layout. Every open controller counts; a need is down while any controller
// holds its control.
//
// Events are found by comparing each need's state with the state last seen,
// once whenever the event queue is asked and is empty; a press and release
// that both fall between two such looks are not seen.
//
// Bindings (need name: control):
//   "Up", "Down", "Left", "Right": the d-pad, or the left stick past half way
//   "Jump": A   "Shoot": X   "Action": B   "Weapon": Y
//   "Duck": left shoulder   "Aim Up": right shoulder
//   "Aim Down": right trigger past half   "Teleport": left trigger past half
//   "Pause": Start   "Escape": Back
//   "Aiming" (an axis need): the right stick, as a complex state
// Needs with other names are registered but never change.
//
// A scripted controller, for runs driven by a script (nothing of it runs
// otherwise): when the environment variable GH3_VIRTUAL_PAD names a file
// (a FIFO the script made), PadWStartup attaches one SDL virtual game
// controller and opens the file without blocking; each later look at the
// controllers (not a flush) reads its whole lines, "button NAME 0|1" or
// "axis NAME VALUE" (NAME as SDL's game controller names it: a, b, x, y,
// back, start, dpup, leftshoulder, leftx, righttrigger ...; VALUE -32768 to
// 32767 for a stick, 0 to 32767 for a trigger), and applies them up to the
// first that changes the controller; then no more is read until the event
// queue has been asked and had no event, so that a caller that asks until no
// event comes meets every change on a look of its own. A partial line waits
// for its end; a line that does not parse, names no control or is out of
// range is ignored (the first one said on stderr). A file that cannot be
// opened is said on stderr and gives no controller.
#pragma once

#include "platform/MacTypes.h"

namespace mac {

// One need, as a program registers it (96 bytes, native byte order).
struct PadWNeed {
    Str63 name;             // length-prefixed, at most 63 characters, zero padded
    UInt32 reserved1;       // 0
    OSType kind;            // 'butn' or 'axis'
    OSType label;           // what the control is for ('move', 'fire' ...)
    UInt8 reserved2[20];    // 0
};
static_assert(sizeof(PadWNeed) == 96);

// One event of the queue (20 bytes).
struct PadWEvent {
    UInt32 timeStamp[2];  // uptime in nanoseconds: low word, high word
    UInt32 element;       // the need's element reference
    UInt32 refCon;        // the need's index in the registered array
    SInt32 data;          // 1 pressed, 0 released
};
static_assert(sizeof(PadWEvent) == 20);

// The state of an axis need (12 bytes): horizontal and vertical, each over
// the full 32-bit range with the centre at 2^31; the third word is 0.
struct PadWAxisState {
    UInt32 horizontal;
    UInt32 vertical;
    UInt32 unused;
};
static_assert(sizeof(PadWAxisState) == 12);

// An element reference: need index + 1; 0 names nothing.
using PadWElementRef = UInt32;
// An element list; null stands for every registered element.
using PadWElementListRef = void*;
using PadWBundleRef = void*;

constexpr OSType kPadWButton = FourCC("butn");
constexpr OSType kPadWAxis = FourCC("axis");
constexpr SInt32 kPadWMaxNeeds = 64;
constexpr SInt32 kPadWNotStartedErr = -1;
constexpr SInt32 kPadWParamErr = -50;

// --- The six functions -----------------------------------------------------

// Starts the helper (SDL's game-controller subsystem) for the bundle; 0, or
// kPadWNotStartedErr when it cannot be started.
SInt32 PadWStartup(PadWBundleRef bundle);
// The configuration: the binding is fixed, so there is nothing to change; 0.
SInt32 PadWConfigure(SInt32 flags);
// Registers `count` needs (replacing any earlier ones) and fills elements[i]
// with need i's element reference. The creator and the four numbers are kept
// for the caller's sake only. 0, or kPadWParamErr (nothing registered) for a
// count outside 1..kPadWMaxNeeds or a null array; kPadWNotStartedErr before
// PadWStartup.
UInt32 PadWInit(SInt32 count, const PadWNeed* needs, PadWElementRef* elements, OSType creator, SInt32 a, SInt32 b,
                SInt32 c, SInt32 d);
// Discards the queued events and takes the present state as seen, so that a
// control held through the flush gives no new press; its release still comes.
SInt32 PadWElementList_Flush(PadWElementListRef list);
// Fills `state` (size bytes, at least 8; at most 12 are written) with the
// PadWAxisState of an axis need. kPadWParamErr for another element or a
// short buffer.
SInt32 PadWElement_GetComplexState(PadWElementRef element, UInt32 size, void* state);
// The next event, oldest first; *wasEvent tells whether one was delivered.
// kPadWParamErr (and no event) for a size below sizeof(PadWEvent) or a null
// pointer.
SInt32 PadWElementList_GetNextEvent(PadWElementListRef list, UInt32 size, PadWEvent* event, Boolean* wasEvent);

// --- The bundle --------------------------------------------------------------

// The helper's bundle: a reference when SDL's game-controller subsystem can
// be started, else null (the helper counts as not installed).
PadWBundleRef PadWCreateBundle();
// One of the six functions by its name, or null.
void* PadWFunctionByName(PadWBundleRef bundle, const char* name);
// Closes the controllers, forgets the needs and stops the subsystem.
void PadWShutdown();

}  // namespace mac
