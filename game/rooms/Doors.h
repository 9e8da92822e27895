// Doors, locks and moon gates, and the door animation that runs every
// mechanism shown by the door, bolt and barrier sprites.
//
// Each starter does nothing while its sprite (DOOR, or BOLT for the locks)
// is busy. A door is one of three forms by the layer-3 piece in its
// lock-side cell c (the right column, middle row): 3399 two pieces wide,
// 3403 three wide, and with any other piece it is animated as a two-wide
// door. Cells a form reaches outside the room are skipped.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// The door at its lock-side cell starts opening: its closed pieces go at
// once, and eight animation ticks later it lays its open pieces, or with the
// hero's key-in-use flag the pieces of a door opened with a key (switching
// the bolt off). "Doors/Door Open" plays. `flag` has no effect.
void OpenDoor(SInt32 cell, UInt8 flag);
// The same for a square door (11096 in its cell).
void OpenSquareDoor(SInt32 cell, UInt8 flag);
// The lock at the cell (a door's lock-side cell): when a lock-choice marker
// 2058 + k stands one row up and one column left and k is not the room's
// chosen lock, the key is refused and only the hero changes (he turns back
// to standing and gives up). Otherwise the rails left of the lock give way
// to the open lock, the cell's layer-8 marker is removed and the bolt slides
// back over eight ticks, then opens the door. It neither counts nor takes
// the hero's keys and keeps no state of its own.
void OpenLock(SInt32 cell);
// Shows the open lock and the bolt of the door whose top-left cell is
// `cell`, waiting for the door to shut (wide: a three-wide door); nothing
// when no exit opening is found left of the cell's top-right corner.
void CloseLock(SInt32 cell, UInt8 wide);
// The door whose top-left cell is `cell` (3142 two-wide, 3145 three-wide)
// closes behind the hero: its pieces go at once (a locked door's rails too,
// and each switch-action marker under it arms its action for the next
// reset), it shuts eight ticks later; with `lock` its bolt then locks it
// over nine more ticks and lays the rails.
void CloseDoor(SInt32 cell, UInt16 lock);
// Clears the twelve cells of the moon gate at its anchor cell (columns -1 to
// +2, rows 0 to 2) and, with `place`, lays the gate closed (`open` 0) or
// open (1); any other `open` lays nothing.
void SetMoonGatePieces(SInt32 cell, UInt8 open, UInt8 place);
// The moon gate at its anchor cell opens (with "Doors/Gate Open") or closes;
// its cells stay empty for the twelve steps it moves.
void OpenMoonGate(SInt32 cell);
void CloseMoonGate(SInt32 cell);
// One animation tick of the bolt, the door sprite (doors, moon gates, the
// main screen's drawbridge, and the gates' and secret passages' own steps)
// and the barrier, ending with the bosses' animation, once, on every call.
void AnimateDoor();
// Puts a mechanism sprite (the door, the bolt) afresh into `step` at
// `frame`, delay 0 and parts off: its rect that frame's size centred on
// (h, v), or an empty rect on (h, v) when the step's frames are not
// registered (the step is kept, so the animation still counts). It is not
// switched on: a starter that still moves the sprite or lays pieces
// activates it afterwards, so its old and draw rects start where it shows.
void PlaceMechanismSprite(SpriteGH& s, SInt16 step, SInt8 frame, SInt16 h, SInt16 v);
