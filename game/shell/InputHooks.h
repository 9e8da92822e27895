// The game's input hooks: the controllers' input needs into heroINPUT, and
// the virtual mouse the aim follows.
//
// The engine calls InitInputNeeds, ProcessInputs, ResetInputs, AnyHIDInput
// and DoInterruptInput through the application record (InstallInputHooks
// puts them there) and only while the controller helper is ready. Each
// registered need's index is its event number: a press sets the matching
// heroINPUT flag, a release clears it.
#pragma once

#include "platform/MacTypes.h"
#include "platform/Padwright.h"

// The virtual mouse in game coordinates, and its place at the last tick.
extern Point theMOUSE;
extern Point oldMOUSE;

constexpr SInt16 kNumInputNeeds = 15;
constexpr SInt16 kAimingNeed = 10;  // the analogue aim: its state is read, its events ignored

// The element references the helper gave the needs, in need order.
extern mac::PadWElementRef theElement[kNumInputNeeds];

// Registers the fifteen needs with the helper (a fresh element-reference
// array in APPL each time); the helper's result, or 0 when it is not ready.
UInt32 InitInputNeeds();
// One input pass: the analogue aim (unless a demo runs), then every queued
// controller event into heroINPUT. Nothing while input is locked.
void ProcessInputs();
// The engine flushed the controllers: clears heroINPUT's buttons.
void ResetInputs();
// 1 when any controller flag of heroINPUT is set (weapon and the action
// latch do not count). The argument is ignored.
UInt8 AnyHIDInput(SInt32 selector);
// Controllers never move or click the mouse pointer: does nothing.
void DoInterruptInput(SInt16* dh, SInt16* dv, UInt8* button, UInt8* a, UInt8* b);
// 1 as soon as a configured key of the current hero is held, the mouse
// button is down or a controller is in use.
UInt8 AnyInput();
// Turns an analogue value into digital pulses on the minus or plus flag:
// every call at |value| >= 6, about every 6/|value| calls below; -1..1 is dead.
void UseAnalog(SInt8 value, UInt8* minus, UInt8* plus, UInt8* active, SInt8* accumulator);
// A raw helper axis value (centre 2^31) as an aim of -64..64.
SInt16 AimFromAxis(UInt32 raw);

// Puts the five hooks into the application record.
void InstallInputHooks();
