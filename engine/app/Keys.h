// Key sampling and the small input queries. The key-sampling task counts,
// from the vertical-blank task, every press and release of each key, so that
// a key tapped between two frames is still seen once (TaskKey). Key numbers
// n (0-127) are BitTst indexes into the keyboard map, counted from the most
// significant bit of its first byte: key code (n & ~7) | (7 - (n & 7)).
#pragma once

#include "platform/Events.h"
#include "platform/MacTypes.h"
#include "platform/Regions.h"

constexpr SInt16 kKeyCount = 128;
constexpr UInt8 kMaxKeyCount = 100;  // no counter goes past it

// Presses and releases seen by the task and not yet consumed; trigger: the
// last TaskKey answer for a completed press was "down".
extern UInt8 keydownsPTR[kKeyCount];
extern UInt8 keyupsPTR[kKeyCount];
extern UInt8 keytrigsPTR[kKeyCount];
extern UInt8 taskInstalled;
extern mac::KeyMap theKeyMap;

// Key number <-> virtual key code (the rule is its own inverse).
constexpr SInt16 KeyNumberFromCode(SInt16 code) { return SInt16((code & ~7) | (7 - (code & 7))); }

void InstallTaskKeys();
void RemoveTaskKeys();
void VBLRoutines();
void KeyTasks();
Boolean TaskKey(SInt16 n);
void FlushTaskKeys();
Boolean KeyDown(SInt16 n);
Boolean AnyKey();
Boolean MouseInRect(const Rect* r);
Boolean MouseInRgn(mac::RgnHandle rgn);
Boolean CoordInRgn(SInt16 h, SInt16 v, mac::RgnHandle rgn);
void Beep();

// Spare.
void EmptyCallback();
void MouseTasks();
class Initializer {
public:
    Initializer(void* block, int size);
};
