// Moths: the generator that anchors a pair, and their flutter.
#pragma once

#include "platform/MacTypes.h"

// A moth generator at (h, v) with the "Flies" tags of the cell, and its
// moths.
void ActivateMoths(SInt32 cell, UInt16 stamp, SInt16 h, SInt16 v);
// One logic tick of the moth at flyNum (still to come: does nothing yet).
void MoveMoth();
