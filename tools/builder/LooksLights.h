// The holders of the castle's wall lights, drawn as room pieces (each one
// piece of 32 x 32) in the things' style: outlined shapes lit from the upper
// left (PaintKit.h). The room data builder wraps each painter in a look of
// its own (BuildRooms.cpp's Looks()).
//
// A torch stamp's flame stands over its cell's middle column: a small flame
// (stamp 14) with its base 8 pixels above the cell's foot, a big one (stamp
// 15) on the foot. A sconce goes in the small flame's cell, a torch bracket
// in the cell under the big one, so that each flame burns on its holder.
#pragma once

#include "tools/builder/PaintKit.h"

// A candle on an iron sconce: the candle's top just under the small
// flame's base, its drip pan on a curled arm to a plate on the wall.
void PaintSconce(Painter& p);
// A torch in an iron wall bracket: its pitch-wrapped head at the piece's
// top, where the big flame stands, its wooden handle held by two rings on
// a plate fixed to the wall.
void PaintTorchBracket(Painter& p);
