// The controller layer: a thin frame around Padwright, the input-device
// helper (platform/Padwright). The game loads the helper at start-up, looks
// its six functions up by name into the pointers below and sets `ispREADY`;
// from then on the game's hooks describe the input needs and drain the
// device events once per pass of the screen loop, the engine flushes the
// device queue between screens and merges a device's click button into the
// mouse-button tests. Without the helper every call here does nothing and the
// game runs on the keyboard and the mouse alone.
//
// The names keep those of the older InputSprocket library (AnySprocketInput,
// ISpReset ...), but only Padwright is driven.
#pragma once

#include "platform/MacTypes.h"
#include "platform/Padwright.h"
#include "platform/QuickDraw.h"

// The helper's functions, as the game's loader finds them by name.
using PadWStartupProc = SInt32 (*)(mac::PadWBundleRef bundle);
using PadWConfigureProc = SInt32 (*)(SInt32 flags);
using PadWInitProc = UInt32 (*)(SInt32 count, const mac::PadWNeed* needs, mac::PadWElementRef* elements,
                                OSType creator, SInt32 a, SInt32 b, SInt32 c, SInt32 d);
using PadWElementListFlushProc = SInt32 (*)(mac::PadWElementListRef list);
using PadWElementGetComplexStateProc = SInt32 (*)(mac::PadWElementRef element, UInt32 size, void* state);
using PadWElementListGetNextEventProc = SInt32 (*)(mac::PadWElementListRef list, UInt32 size,
                                                   mac::PadWEvent* event, Boolean* wasEvent);

extern PadWStartupProc PadWStartup;
extern PadWConfigureProc PadWConfigure;
extern PadWInitProc PadWInit;
extern PadWElementListFlushProc PadWElementList_Flush;
extern PadWElementGetComplexStateProc PadWElement_GetComplexState;
extern PadWElementListGetNextEventProc PadWElementList_GetNextEvent;

extern UInt8 ispREADY;  // the helper was found and started; never cleared
extern UInt8 ispTRIED;  // loading the helper was attempted
// The engine's element list, handed to the helper's flush. Nothing creates
// one, so it stays null (every element).
extern mac::PadWElementListRef elementList;

extern UInt8 inputMouseON;    // the mouse counts as an input device (off while the configuration runs)
extern UInt8 inputMouseMODE;  // a device moved the pointer, so its button acts as the mouse button
// The user followed a download link while no game window existed; the
// preferences dialog then ends the program.
extern UInt8 urlDialogHIT;

// Force feedback (never available in this program).
extern UInt8 forceREADY;
extern UInt8 forceFEEDBACK;
extern UInt8 forcePLAYER[2];
extern UInt8 forceDAMAGE[2];
extern UInt8 forceDEVICE[2];
extern UInt32 iShock2COUNT;

// `ispREADY`.
UInt8 InputSprocketsReady();
// When ready, the game's ProcessInputs hook: once per pass of the screen loop
// and in modal loops.
void HandleInputs();
// When ready, the helper's flush of `elementList`, then the ResetInputs hook.
void FlushInputs();
// When ready, the AnyISInput hook's answer (0 = any device input); else false.
bool AnySprocketInput(SInt32 selector);
// Releases the game's element-reference array (APPL.inputNeeds) and clears
// the pointer; the next InitInputNeeds hook makes a new one.
void DisposeNeeds();
// When ready, with the current file kept: DisposeNeeds, then the
// InitInputNeeds hook.
void ISpReset();
// When ready, DisposeNeeds; once, at shut-down.
void DisposeInputSprockets();

// The mouse-button tests with devices: the mouse button, or, once a device has
// moved the pointer (DoInterruptInput hook), the device's button as well.
bool Button2();
bool StillDown2();

// The input-device configuration: the helper's own when it is ready (with the
// mouse off as an input device meanwhile; an error is reported), else a link
// to where the helper can be had.
void InputDevicesDialog(mac::WindowRef parent);
// The force-feedback settings; only reachable with `forceREADY`, which this
// program never sets, so it does nothing.
void ForceFeedbackDialog();

// Stubs kept from the older library: they do nothing.
void SetKeyboardMouseActivation(UInt8 flag);
void TestDeviceFeedback(SInt16 device);
void UpdateSETLEntry();
void DisposeInputSprocket();

// (spare) Removes `length` bytes at `at` from the handle's block, moving the
// rest down, and shrinks the block by that much. paramErr (nothing changes)
// when the range is not inside the block; a failed resize is fatal.
OSErr SnipData(Handle block, SInt32 at, SInt32 length);
// (spare) Looks for this application in the older library's preference file
// ("InputSprocket Preferences", resource 'MLIS' "Master List") and asks
// whether to reset it; nothing is deleted; false. With `verbose`, a missing
// folder or file is reported.
bool DeleteMLISEntry(bool verbose);

// The download page of the helper that InputDevicesDialog offers.
inline constexpr const char* kPadwrightDownloadURL = "https://gloamhold.example.org/padwright/";

// For tests: the state before the helper was loaded.
void ResetInputDevicesForTesting();
