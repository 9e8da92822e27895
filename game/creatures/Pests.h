// The pest pool _PEST: its spawner for rats, snakes and grubs, the shared
// routines of the walking pests, and the pool's logic and animation ticks
// (bats, falling books and plant pods are moved here).
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// A rat (kind 2), snake (4) or grub (11) at (h, v), of generator
// `generator` (-1 none), standing on a floor when `onFloor` is set. 1 with
// pestNum on it; 0 with pestNum at -1 when the pool is full.
UInt8 NewRat(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor, UInt8 kind);
UInt8 NewSnake(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor);
UInt8 NewGrub(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor);
// The pest at pestNum is switched off once it has left the activity rect.
void CheckPestBounds();
// Whether the pest walks off over the next ledge (a pest exit under it).
UInt8 CheckPestExit(SpriteGH* pest);
// The pest at pestNum turns about.
void PestReverse();
// 1 when a bombable wall stands 8 or 16 pixels ahead of the pest (recorded
// in its bomb-wall rect).
UInt8 CheckBombWalls(SpriteGH* pest);
// One logic tick and one animation tick of the pest pool.
void MovePests();
void AnimatePests();
