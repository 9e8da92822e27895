// Geometry, vectors and momentum: directions and distances
// between points, vectors in float and in 16-bit integers, an integer square
// root, the triangular-number routines behind eased motion, MomentumPoint (a
// point that glides towards a target) and a bit count.
//
// Directions are whole degrees 0..359 clockwise from the positive horizontal
// axis in screen coordinates: 0 right, 90 down, 180 left, 270 up.
// Points are QuickDraw points (v, h), 16-bit. Widths are the engine's: its `long` is SInt32.
#pragma once

#include "platform/MacTypes.h"

// ---- Directions and distances ----

// The direction from (ha, va) to (hb, vb), 0..359.
SInt16 AngleFromCoords(SInt16 ha, SInt16 va, SInt16 hb, SInt16 vb);
SInt16 AngleFromPoints(Point a, Point b);

// The distance, truncated (floor of the true distance); valid while
// dh^2 + dv^2 < 2^24 (distances below 4096).
SInt32 DistFromCoords(SInt16 ha, SInt16 va, SInt16 hb, SInt16 vb);
SInt16 DistFromPoints(Point a, Point b);

// A point at `radius` from `center` in direction `degrees`, in the engine's
// fixed-point form: out = (center + radius x cos/sin as 16.16) >> 8.
void RotatePoint(Point* out, Point center, SInt16 degrees, SInt16 radius);

// The signed shortest turn from current to target on a circle of `full` units.
SInt16 ApproachAngle(SInt16 current, SInt16 target, SInt16 full);

// Splits an angle on a circle of `full` units into a rest angle (within an
// eighth of the circle), a mirror flag and a number of quarter turns.
// flipV is always 0; outside 0..full-1 every output is 0.
void CalcRotation(SInt16 angle, SInt16 full, SInt16* rest, UInt8* flipH, UInt8* flipV,
                  SInt8* quarterTurns);

// 1 when the segment from (ha, va) to (hb, vb) meets the rectangle.
Boolean LineInRect(SInt16 ha, SInt16 va, SInt16 hb, SInt16 vb, Rect* r);

// ---- Floating-point vectors ----

// (a . b) / |b|; 0 when b is the zero vector.
float Component_A_Along_B(float ax, float ay, float bx, float by);
// Longer than max: scaled to length max, returns max; else returns the length.
float PinVector(float* x, float* y, float max);
// Shorter than min: scaled up to length min (shorter than 0.001: becomes
// (min, 0)), returns min; else returns the length.
float ExtendVector(float* x, float* y, float min);
// Scales the vector to the given length; a zero vector stays (0, 0).
void SetVectorLength(float* x, float* y, float length);

// The sine and cosine of the 32 direction steps of 11.25 degrees (step k is
// k x 11.25 degrees).
extern const float SINFloat[32];
extern const float COSFloat[32];

// Reflects a velocity off a surface with the normal direction (nx, ny), in 32
// direction steps. The normal goes through AngleFromCoords, whose arguments
// are 16-bit: its components are truncated towards zero (and clamped).
void CalcReflection(float* vx, float* vy, float nx, float ny);

// ---- 16-bit integer vectors ----

// Newton's iteration from 10000, 20 rounds; 0 for n < 1.
SInt32 SlowSqrt(SInt32 n);
// The length is SlowSqrt(x^2 + y^2); when max is below it, x and y are scaled
// by max / length (integer division) and max is returned; else the length.
SInt16 PinVector(SInt16* x, SInt16* y, SInt16 max);
// c = (a . b) / |b| (0 when b is zero); a becomes b shortened to length c.
void Component_A_Along_B_Vector(SInt16* ax, SInt16* ay, SInt16 bx, SInt16 by);

// ---- Eased motion ----

// The smallest k with 1 + 2 + ... + k >= |n|, with the sign of n.
SInt32 SummationAmount(SInt32 n);
// |n| (|n| + 1) / 2 with the sign of n (32-bit result).
SInt32 SummationTotal(SInt32 n);

// One axis of eased motion (accelerate, then brake to stop on the target).
void MomentumCoord(SInt16 current, SInt16 target, SInt16* velocity, SInt8* state, SInt16* limit,
                   SInt16 accel);
// Turns the velocity towards the target (its component along the direction,
// capped at maxSpeed, at least 1 per unaligned axis when maxSpeed > 0) and
// moves the point by it.
void SynchPoints(SInt16* h, SInt16* v, SInt16 targetH, SInt16 targetV, SInt16* velH, SInt16* velV,
                 SInt16 maxSpeed);

// A point that glides towards a target, accelerating and braking.
class MomentumPoint : public Point {
public:
    SInt16 limitH;      // speed limits of the current step (recomputed every update)
    SInt16 limitV;
    SInt16 velH;        // velocities
    SInt16 velV;
    SInt8 stateH;       // 1 accelerating, -1 braking, 0 at rest
    SInt8 stateV;
    SInt16 accelH;      // accelerations (2 after Reset)
    SInt16 accelV;
    SInt16 speedLimit;  // 32 after Reset

    MomentumPoint() { Reset(); }

    // Point, limits, velocities and states to 0; accelerations 2; speed limit 32.
    void Reset();
    // One step towards the target.
    void Update(Point* target);
    // 1 when the point equals the target.
    Boolean Aligned(Point* target) const;
};

// ---- Bits ----

// The number of set bits.
int CountBits(unsigned int x);
