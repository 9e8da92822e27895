// Doors, locks and moon gates, and the door animation that runs every
// mechanism shown by the door, bolt and barrier sprites.
#pragma once

#include "platform/MacTypes.h"

// The door (two or three pieces wide) or square door at its lock-side cell
// opens; nothing while the door sprite is busy. `flag` has no effect.
void OpenDoor(SInt32 cell, UInt8 flag);
void OpenSquareDoor(SInt32 cell, UInt8 flag);
// The lock at the cell slides its bolt back, or the key is refused.
void OpenLock(SInt32 cell);
// Shows the bolt of the door at the cell open and waiting (wide: a
// three-wide door).
void CloseLock(SInt32 cell, UInt8 wide);
// The door whose top-left cell is `cell` closes behind the hero; with
// `lock` it locks itself when shut.
void CloseDoor(SInt32 cell, UInt16 lock);
// Clears the moon gate's area around the gate piece at `cell` and, with
// `place`, lays the gate closed (`open` 0) or open (1).
void SetMoonGatePieces(SInt32 cell, UInt8 open, UInt8 place);
// The moon gate at its anchor cell opens / closes.
void OpenMoonGate(SInt32 cell);
void CloseMoonGate(SInt32 cell);
// One animation tick of the bolt, door and barrier sprites, ending with the
// bosses' animation.
void AnimateDoor();
