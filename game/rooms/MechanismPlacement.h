// The mechanisms a room reset places from their markers: trap doors, chains,
// gears, lasers, log generators, clouds, blades, chandeliers, the throne,
// catapults, cogwheels, flags, swinging ropes and pounders. r is the marker
// cell's room rect, cell its index and stamp its layer-8 piece.
//
// Each takes a free slot of its object's pool (or one of the single free
// sprites, only while it is off), leaving the pool's index on the slot it
// filled; a full pool, or a free sprite already on, places nothing. The
// object is put at the marker cell moved by the offset stamps above it
// (CheckOffsetStamp) and gets the state its mover starts from; nothing here
// moves an object after placement. The random draws (the trap door's delay,
// the cloud's direction and delay) are part of a recorded demo and are made
// in the order written in the source.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

void PlaceTrapDoor(Rect r, SInt32 cell);
// Two chain lifts, left and right of the marker, rising and sinking in
// counter-phase; each takes its own lift slot (a full pool skips that one).
void PlaceChains(SInt32 cell, Rect r);
// Gears hung from the first floor above the marker.
void PlaceGears(SInt32 cell, Rect r);
// Two beams (lanes 0 and 1) for the emitter piece of layer 7 found from the
// marker's cell: along the cells rightward for stamp 3591, leftward for 3592.
// Beams take the lowest free laser slots; each one placed counts in
// laserTIMER.
void PlaceLaser(SInt32 cell, UInt16 stamp);
void PlaceLogGenerator(SInt32 cell, Rect r);
// A storm cloud at the room's top; from 5:00 to 18:14 of the game clock it
// starts above the room, transparent.
void PlaceCloud(Rect r);
void PlaceSwingBlade(Rect r, SInt32 cell);
void PlaceChandelier(Rect r, SInt32 cell);
// The villain's throne, in the chandelier's record.
void PlaceThrone(Rect r, SInt32 cell);
// The catapult turned to its resting angle, its bowl on the arm's end.
void PlaceCatapult(Rect r, SInt32 cell);
void PlaceCogwheel(Rect r, SInt32 cell);
void PlaceFlag(Rect r, SInt32 cell);
void PlaceSwingRope(Rect r, SInt32 cell, UInt16 stamp);
void PlacePounder(SInt32 cell, Rect r, UInt16 stamp);
