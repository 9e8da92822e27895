// The flying machine's wreck: its tumble, its crash and its fire.
#include "game/creatures/ChopperWreck.h"

CrashChopperCall lastCrashChopper{};

void CrashChopper(SInt16 h, SInt16 v)
{
    lastCrashChopper.h = h;
    lastCrashChopper.v = v;
    lastCrashChopper.count++;
}

void MoveChopperWreck() {}
