// The rats: running, turning, ropes, ledges and falls; the game-over rats.
// The steps the three walking pests (rats, grubs, snakes) share live here
// too: the grubs and snakes walk as the rats do where they do not differ.
//
// A walking pest keeps its state in these sprite fields: `leaving` (it walks
// off over the next ledge), `crawlCounter` (fall ticks still to move without
// a floor test), `ropeIndex` read as SInt8 (the rope counter: 0 takes ropes
// at random, 1 takes the next rope, above 1 passes ropes up and counts
// down), `crawlFlag` (a bombable wall stands ahead) and `extraRect` (that
// wall's half cell).
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// Layer-8 stamps that steer the walking pests.
constexpr UInt16 kDropOffLedgeStamp = 3342;  // walk over this ledge
constexpr UInt16 kNoRopeDescentStamp = 3085; // never start down a rope here

// One logic tick of the rat at pestNum (running, on a rope or falling);
// nothing for a rat in any other action.
void MoveRats();
// The game-over rats: every pest of the pool that is on and running, from
// the top slot down (pestNum ends at -1), turns at random (one draw each,
// 1 in 100) or once its centre is more than 96 px past the hero's centre
// while it faces away from him, moves by its speeds with its draw rect
// made, and steps its frame 0..3. No floor, wall or rope is looked at.
void MoveDeathRats();

// --- shared by the walking pests -------------------------------------------

// The layer-8 stamp of the cell holding (x, y).
UInt16 StampAt(SInt16 x, SInt16 y);
// The first three steps of a running rat's or crawling grub's tick, in this
// order, one random draw each where it is made: a 1 in 3 chance (drawn every
// tick) to set `leaving` where the floor 12 px ahead ends over a
// drop-off stamp 8 px behind the centre and 8 px below the feet; at a wall
// 4 px above the floor 12 px ahead, the bomb-wall test and, unless a bomb
// wall stands there, a turn; unless `leaving` is set, a turn where the floor
// 12 px ahead ends, at the room's bounds ahead, or (a rope counter of 0
// only) at random, 1 in 100.
void WalkerLookAhead(SpriteGH& pest);
// The rope check of a rat or snake that has just moved. While `timer` runs
// it counts down and finds nothing. Otherwise, unless the pest stands over
// the no-rope-descent stamp, a rope counts as found in layer 4's mask 24 px
// below the feet, under the centre or (with no wall 12 px ahead at the feet)
// 8 px ahead. A found rope is taken with a rope counter of 1, passed up with
// a counter above 1 (counted down) and taken on an even draw with 0; a rope
// passed up pauses the check for 4 ticks. True when the pest takes it.
bool TakesRopeBelow(SpriteGH& pest);
// The column just left of the rope under the walk from x leftward at row
// y: x decreases while probe(x, y) is the rope class, stopping at the
// room's left edge (x is then one left of it).
SInt16 RopeColumnLeft(SInt16 x, SInt16 y, SInt16 (*probe)(SInt16 x, SInt16 y));
// The wall class of the current room (WallPixel on mainLEVEL).
SInt16 WallClassAt(SInt16 x, SInt16 y);
// One falling tick: the speed grows by 4 up to 20; the first `crawlCounter`
// ticks move without a floor test, later ones through MoveSprite_V (which
// removes a pest that leaves the action area or falls into water). True
// when it landed.
bool WalkerFalls(SpriteGH& pest);
// The pest starts `action` at `frame`, its rect refitted to that frame:
// about its centre, or (keepBottom) keeping its bottom and horizontal
// centre.
void WalkerAction(SpriteGH& pest, SInt16 action, SInt8 frame, bool keepBottom);
// The pest steps off the ledge ahead: 4 px ahead and 2 px down, one fall
// tick without a floor test to come, `leaving` cleared.
void WalkerStepsOff(SpriteGH& pest);
