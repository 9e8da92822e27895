// Sparks: showers that fly, fall, bounce on floors, die in water and fade.
#pragma once

#include "platform/MacTypes.h"

struct RGBAColor;

// `count` sparks thrown from (h, v) at random speeds and angles in the given
// ranges (degrees; equal bounds mean any angle), in `color`; `fade` shortens
// each spark's life at random, `gravity` makes them fall and bounce.
void DoSparks(SInt16 count, SInt16 speedMin, SInt16 speedMax, const RGBAColor* color, SInt16 h, SInt16 v, UInt8 fade,
              SInt16 angleMin, SInt16 angleMax, UInt8 gravity);
// One logic tick of every live spark.
void MoveSparks();
