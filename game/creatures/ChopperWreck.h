// The flying machine's wreck: its tumble, its crash and its fire.
//
// The wreck is the free sprite freeCHOP that ChopperTumble makes: state[0]
// its picture (chopdieFRAME with the hero in it, choplostFRAME without,
// chopcrashFRAME burning on the floor), physFlags[kWreckSpeedH] and
// [kWreckSpeedV] its speeds (signed, px a tick), [kWreckSpinDir] the way it
// turns and [kWreckSettled] its splash flag: set once it has met swamp water
// or trees, which happens once a wreck.
#pragma once

#include "platform/MacTypes.h"

// The flying machine crashes at the room point (h, v): a burning wreck
// settled on the floor there, the hero thrown out when he was still aboard
// (dead), and a bomb's blast at its foot when _BOMB has a free slot. A
// wreck already burning is left alone.
void CrashChopper(SInt16 h, SInt16 v);
// One logic tick of the wreck, run by MoveRopes. A burning wreck sparks,
// flames and smokes. A tumbling one turns 30 degrees, falls ever faster (4
// more a tick, at most 24) and drifts by its horizontal speed; falling in
// steps of at most 8 px it crashes on a floor (unless the hero has fallen
// out of the room), sinks into swamp water once (a splash, clipped at the
// surface, a hero still alive dies), crashes through trees once (a burst of
// leaves) and, once it has left the room, is gone and the hero dies.
void MoveChopperWreck();
