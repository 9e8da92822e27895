// Traps and hazards: the trap pool's ticks (trap doors, spikes, buckets,
// the carried orb), and the swinging, falling and pounding traps.
#pragma once

#include <cstddef>
#include <vector>

#include "game/creatures/Debris.h"
#include "game/creatures/Effects.h"
#include "game/creatures/Extras.h"
#include "game/creatures/Sparks.h"
#include "game/creatures/SpecialFX.h"
#include "game/creatures/Splashes.h"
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
// Which of the pounder's two sounds plays next (0 or 1).
extern UInt8 whichPounderSound;
void MoveRopes();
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

// Shakes the active chandelier (CHAND of kind 1); it falls at the second
// shake. Releases the hanging weight whose layer-7 piece (4048, 4303, 4305)
// is at the cell. Until these traps are built they change nothing; each
// call is kept in effectCALLS ("ChandelierShake"; "DropWeight" with its cell
// and piece).
void ChandelierShake();
void DropWeight(SInt32 cell, UInt16 piece);

struct FreeSprite;
class SpriteGH;
// The hero pinned to the swinging blade, or to a rope or the chandelier he
// swings on. Until the swings are built they move nothing.
void AlignHeroToBlade(FreeSprite* blade);
void AlignHeroToSwing(FreeSprite* swing);
// Runs `steps` ticks of the current pounder's (trapNum) motion; 0 runs none.
// Until the pounders are built it moves nothing and answers 0; its calls
// are counted.
UInt8 MovePounder(SInt16 steps);
extern UInt32 movePounderCALLS;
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
// The falling weight at trapNum: one logic tick.
void MoveWeight();
// The lasers of _LASER: one logic tick.
void MoveLasers();
// The slaves (SLAVES): one logic tick.
void MoveSlaves();
