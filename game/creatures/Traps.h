// Traps and hazards: the trap pool's ticks (trap doors, spikes, buckets,
// the carried orb); the headers of the swinging, falling, pounding and
// firing traps and of the effects, so that callers need only this one.
#pragma once

#include <cstddef>
#include <vector>

#include "game/creatures/Chandelier.h"
#include "game/creatures/Debris.h"
#include "game/creatures/Effects.h"
#include "game/creatures/Extras.h"
#include "game/creatures/Lasers.h"
#include "game/creatures/Pounders.h"
#include "game/creatures/Slaves.h"
#include "game/creatures/Sparks.h"
#include "game/creatures/SpecialFX.h"
#include "game/creatures/Splashes.h"
#include "game/creatures/Swings.h"
#include "game/creatures/Weights.h"
#include "platform/MacTypes.h"

// One logic tick of the trap pool, the lasers, the special effects' glows,
// the carried orb's pulse and the slaves; one animation tick of the traps.
void MoveTraps();
void AnimateTraps();
// The trap door / spikes at trapNum, run by the two ticks.
void MoveTrapDoor();
void AnimateSpikes();
// Puts every trap back; 0 once it has finished. Nothing calls it.
UInt8 ResetTraps();
// Releases the rock or ball in the hero's hand: put on his throwing arm, it
// flies at his aim angle - 90 (mirrored, 180 - that, facing left) at speed
// 8 with his motion (2 px a tick more lift) and costs a rock; a stone ball
// also costs an elixir or, with none, 30 health ("Hero/Ow", or his death at
// 0). Nothing without a rock in his hand or in his pocket.
void ThrowRock();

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

// A moth generator at (h, v) with the "Flies" tags of the cell, and its
// moths.
void ActivateMoths(SInt32 cell, UInt16 stamp, SInt16 h, SInt16 v);
// Effects and traps not built yet keep their calls here, oldest first: the
// name, the cell and value (stamp) where given, else -1 and 0, the point,
// and one argument. Only the first kMaxEffectCalls are kept.
struct EffectCall {
    const char* name;
    SInt32 cell;
    SInt32 value;
    SInt16 h;
    SInt16 v;
    SInt16 arg;
};
extern std::vector<EffectCall> effectCALLS;
constexpr std::size_t kMaxEffectCalls = 16384;
void RecordEffect(const char* name, SInt32 cell, SInt32 value, SInt16 h, SInt16 v, SInt16 arg);
// Forgets the kept calls of effectCALLS.
void ClearEffectCalls();

class SpriteGH;
// A storm cloud's delay before its next lightning, by skill. Until the
// clouds are built it sets nothing; its calls are counted.
void SetCloudDelay(SpriteGH* cloud);
extern UInt32 setCloudDelayCALLS;
// One logic tick of the fireballs, acid drops and puddles of _FIRE (still
// to come: does nothing yet).
void MoveFireballs();
// One logic tick of both storm clouds (still to come: does nothing yet).
void MoveClouds();
// One logic tick of the moth at flyNum (still to come: does nothing yet).
void MoveMoth();
// One animation tick of the bucket's water (still to come: does nothing yet).
void AnimateWater();
// One animation tick of the torches (still to come: does nothing yet).
void AnimateTorches();
// One animation tick of the slot machine at extraNum (still to come: does
// nothing yet).
void AnimateSlotMachine();
