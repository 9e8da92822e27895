// Sparks: single coloured pixels thrown out of a point in bursts, kept in
// _SPARK (1024 slots, scanned from 1023 down through sparkNum). They fly,
// fall and bounce on floors when they have gravity, drown in water and
// swamps, and fade out by themselves: the alpha of a spark's colour is both
// its life in logic ticks and its opacity. The game view plots them
// (DrawSparks) and switches off those that leave the view.
//
// A spark's pixel is its fixed-point position's whole pixels; mask reads are
// WallPixel's on mainLEVEL, which reads a point outside the room at its
// nearest edge. Solid is a class above 139 (floors and walls).
#pragma once

#include "platform/MacTypes.h"

struct RGBAColor;

// Up to `count` sparks at the room point (h, v), each in the highest free
// slot; a burst that finds the pool full is cut short. During play
// (gamePLAY) a burst whose point is solid makes nothing. Each spark takes,
// drawing in this order: its angle (RandomRange(angleMin, angleMax), or any
// of 0..359 when the limits are equal; brought into 0..360), its speed byte
// (RandomRange of the limits as signed bytes, or speedMin when equal), one
// discarded draw with `gravity`, a life shortened by 0..15 with `fade`, and
// for a speed byte s above 0 a speed of 1 px up to just under s + 1 px per
// tick along the angle (a speed byte of 0 starts it at rest). Its colour
// channels are 0..31 and its alpha its life. An angle of 360 moves as 0.
void DoSparks(SInt16 count, SInt16 speedMin, SInt16 speedMax, const RGBAColor* color, SInt16 h, SInt16 v, UInt8 fade,
              SInt16 angleMin, SInt16 angleMax, UInt8 gravity);
// One logic tick of every live spark: across by its speed (through walls),
// down in steps of at most 8 px. During play a gravity spark going down goes
// out in water or swamp and lands on a solid pixel: embedded (solid 4 px
// above too) it goes out, else it is lifted onto the surface (out when
// lifted above row 0) and bounces up at 3/4 of its speed. Then every spark
// keeps 7/8 of its speed, a gravity spark gains speed byte x 32, and its
// life goes down by one (out at 0).
void MoveSparks();
