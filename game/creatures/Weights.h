// Falling weights: released by a switch or a trapped key holder, they drop
// and squash the hero, guards and henchmen.
#pragma once

#include "platform/MacTypes.h"

// Releases a weight above the cell into the highest free slot of _TRAP
// (trapNum left on it; nothing with the pool full). Under a key holder of
// layer 4 (1304/1560 left, 1305/1561 right) it hangs 52 px above the
// cell's centre, 12 px toward the holder's inside; else a layer-7 `piece`
// 4303 (4305) hangs it 84 px up and 32 px right (left) of the centre, and
// any other piece, 0 included, 52 px straight above. It starts falling at
// 16 px a tick.
void DropWeight(SInt32 cell, UInt16 piece);
// The falling weight at trapNum, one logic tick: it falls by its speed (16,
// 24, then 32 px a tick) in steps of at most 8 px, squashing the living
// hero, knocking guards down and crushing henchmen on the way; on a floor it
// rests on the surface, slams and shakes the screen. A landed weight stays
// where it is.
void MoveWeight();
