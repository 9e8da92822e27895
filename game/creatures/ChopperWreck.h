// The flying machine's wreck: its tumble, its crash and its fire.
#pragma once

#include "platform/MacTypes.h"

// The flying machine crashes at (h, v) with the hero in it.
void CrashChopper(SInt16 h, SInt16 v);
// Until the wreck's mover is built: the latest CrashChopper call and the
// number of calls.
struct CrashChopperCall {
    SInt16 h;
    SInt16 v;
    SInt32 count;
};
extern CrashChopperCall lastCrashChopper;
// One logic tick of the flying machine's wreck (freeCHOP), run by MoveRopes
// (still to come: nothing yet).
void MoveChopperWreck();
