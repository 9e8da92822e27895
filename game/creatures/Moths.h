// Moths: the generator that anchors a pair, and their flutter.
#pragma once

#include "platform/MacTypes.h"

// A moth generator at (h, v) and its two moths about the point (fewer when
// _FLY is full; none and the marker left in place when _GENER is full). A
// "Flies" tag "Use Light" on the cell makes them glow. The marker `stamp`
// at `cell` leaves layer 8 while they live.
void ActivateMoths(SInt32 cell, UInt16 stamp, SInt16 h, SInt16 v);
// One logic tick of the moth at flyNum: its wings beat, it steers toward
// its generator's point (jittered) at up to 4 px a tick, pulses its light
// and drops out of a ceiling it flew into.
void MoveMoth();
