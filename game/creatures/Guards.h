// The guards, their crossbow bolts and the doors they come out of. The three
// pools _GUARD, _ARROW and _GDOOR are paired by slot and walked with one
// index, guardNum: a guard's bolt and the door that may release a guard
// into his slot have his slot number.
//
//   guard field   role
//   action        guardwalkFRAME (walking) or guardfallFRAME (knocked down)
//   facing        -1 left, +1 right
//   subFrame      the crossbow's stage, read as SInt8: 1 lowered .. 4 raised
//   marked        1 while he has noticed the hero (the hero is on his floor)
//   cooldown      ticks before he may shoot again
//   animDir       knocked down: +1 falling and lying, -1 getting up
//   timer         lying: ticks he stays down, read as SInt16 (-1: for good)
//   burning       set on fire: he burns away instead of getting up
//   timer3        ticks the fire colouring was set again while he lies (to 9)
//   blastFlag     he went up in smoke: the fade-away removes him
//   fallSound     his fall sound is still to play
//   lookup        mvguardTABLE (the villain's), fireTABLE, stoneTABLE or none
//   parts[0]      the crossbow arm, 32 x 32
//   genPointH, V  the spawn point of the door that released him
//
//   door field    role
//   facing        toward the room's middle: the side the guard steps out on
//   animDir       +1 opening, -1 closing
//   timer         ticks the open door waits
//   genPointH, V  the spawn point it was made for
//   generator     the generator that made it; lookup, its colouring
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the guards (walking, turning, noticing the hero, the
// crossbow, shooting) and their bolts, slot 7 down to 0; guardNum ends -1.
void MoveGuards();
// One animation tick of the guards (the walk cycle, falling, lying, getting
// up, burning away) and the guard doors (opening one at a time on a floor
// line, releasing a guard, closing), slot 7 down to 0; guardNum ends -1.
void AnimateGuards();
// A closed guard door beside the spawn point (h, v) for generator
// `generator`, in the door record of the highest free guard slot: 1 with
// guardNum on it, 0 (guardNum -1) when every guard slot is taken.
UInt8 NewGuardDoor(SInt16 h, SInt16 v, SInt8 generator);
// A walking guard centred on h and dropped from v onto the floor, facing
// into the room (away from a hero on his level), counted at his generator
// (-1 none), in the villain's colours with `villain`: 1 with guardNum on
// him, 0 (guardNum -1) when every slot is taken.
UInt8 NewGuard(SInt16 h, SInt16 v, SInt8 generator, UInt8 villain);
// Places the crossbow arm (part 0) of the guard at guardNum and switches it
// on.
void SetGuardArmPosition();
