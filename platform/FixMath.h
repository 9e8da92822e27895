// The Toolbox's fixed-point maths, as far as the engine uses it.
//   Fixed: signed 16.16 (0x00010000 is 1.0).
//   Fract: signed 2.30 (0x40000000 is 1.0); FracSqrt reads its argument as
//          an unsigned 2.30 value (0 .. 4 - 2^-30).
// Everything here is integer arithmetic, so every machine gives the same
// bits and recorded demos replay exactly.
#pragma once

#include "platform/MacTypes.h"

namespace mac {

constexpr Fixed fixed1 = 0x00010000;
constexpr Fract fract1 = 0x40000000;

// a x b in 16.16, rounded to nearest (halves away from zero); a result out of
// range saturates to 0x7FFFFFFF or -0x80000000.
Fixed FixMul(Fixed a, Fixed b);

// numer / denom as 16.16, rounded to nearest (halves away from zero); a zero
// denominator gives 0x7FFFFFFF for numer >= 0 and -0x80000000 otherwise.
Fixed FixRatio(SInt16 numer, SInt16 denom);

// 16.16 to 2.30, saturating.
Fract Fix2Frac(Fixed x);

// 2.30 to 16.16, rounded to nearest (halves towards plus infinity).
Fixed Frac2Fix(Fract x);

// The square root of x read as an UNSIGNED 2.30 fraction, as a 2.30
// fraction: floor(sqrt(x * 2^30)) exactly. The result never exceeds
// 0x7FFFFFFF (the root of anything below 4 is below 2).
Fract FracSqrt(Fract x);

// Sine and cosine of an angle in radians (16.16, any value), as 2.30
// fractions: the true value rounded to nearest, or in rare cases within a
// hair of a half the other way, so never more than one unit (2^-30) off.
// FracSin(-x) is exactly -FracSin(x) and FracCos(-x) is FracCos(x).
Fract FracSin(Fixed radians);
Fract FracCos(Fixed radians);

// The angle of a line given by its slope Dx/Dy (16.16), in whole degrees
// clockwise from 12 o'clock on a screen whose y grows downwards, modulo 180:
//   slope > 0: 180 - atan(slope), slope < 0: -atan(slope), in degrees
//   rounded to the nearest whole degree (0..180): slope -1.0 gives 45,
//   +1.0 gives 135, a tiny positive slope 180 and a tiny negative one 0.
//   A slope of exactly 0 gives 0.
// Integer arithmetic only: the game aims creatures with it and demos replay
// bit-exactly on every machine.
SInt16 AngleFromSlope(Fixed slope);

}  // namespace mac
