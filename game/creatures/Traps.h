// Traps and hazards: the trap pool's ticks (trap doors, spikes, buckets,
// the carried orb); the headers of the swinging, falling, pounding and
// firing traps and of the effects, so that callers need only this one.
#pragma once

#include "game/creatures/Chandelier.h"
#include "game/creatures/ChopperWreck.h"
#include "game/creatures/Clouds.h"
#include "game/creatures/Debris.h"
#include "game/creatures/Effects.h"
#include "game/creatures/Extras.h"
#include "game/creatures/Fireballs.h"
#include "game/creatures/Lasers.h"
#include "game/creatures/Moths.h"
#include "game/creatures/PouringWater.h"
#include "game/creatures/Pounders.h"
#include "game/creatures/Slaves.h"
#include "game/creatures/SlotMachines.h"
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
