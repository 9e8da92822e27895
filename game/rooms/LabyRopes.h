// The labyrinth's ropes and ledges in its shafts, and the random pick-up
// items that the labyrinth and the hedge maze scatter.
#pragma once

#include "platform/MacTypes.h"

// The spacing counter of the labyrinth's random items.
extern UInt8 itemPlaceDelay;

// Hangs a beam and three ropes at the top of every chain of shafts, clears the
// background along them and lays a ledge across the top of every shaft below
// the top row. Draws nothing.
void MakeLabyRopes();
// Perhaps lays a random pick-up item's stamp at column x, row y of the
// current room; `delay` is the caller's spacing counter between items (after
// an item, the next eight calls place nothing and draw nothing).
void PlaceLabyItem(SInt16 x, SInt16 y, UInt8* delay);
