// Falling weights: released by a switch or a trapped key holder, they drop
// and squash the hero, guards and henchmen.
#pragma once

#include "platform/MacTypes.h"

// Releases the hanging weight whose layer-7 piece (4048, 4303, 4305) is at
// the cell; piece 0 takes the cell's own piece. Until the weights are built
// it changes nothing and each call is kept in effectCALLS ("DropWeight" with
// its cell and piece).
void DropWeight(SInt32 cell, UInt16 piece);
// The falling weight at trapNum: one logic tick (still to come: nothing yet).
void MoveWeight();
