// The pest pool _PEST: its spawner for rats, snakes and grubs, the shared
// routines of the walking pests, and the pool's logic and animation ticks
// (bats, falling books and plant pods are moved here).
//
// Every pest is a SpriteGH of _PEST (36 slots, index pestNum). Its `kind`
// says what it is (PestKind); its `action` is the frame id it shows. A pest
// made from a layer-8 stamp carries the stamp in markerCell and markerPiece
// and puts it back when it goes far out of sight; one made by a generator
// carries that generator's index instead, and the generator counts it.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// The pests' kinds. Kind 0 and anything above kPestGrub are never made;
// the pool's ticks skip them.
enum PestKind : UInt8 {
    kPestBat = 1,
    kPestRat = 2,
    kPestMosquito = 3,
    kPestSnake = 4,
    kPestVulture = 5,
    kPestBird = 6,
    kPestBook = 7,
    kPestPod = 8,
    kPestBottle = 9,
    kPestSpider = 10,
    kPestGrub = 11
};

// A rat (kind 2), snake (4) or grub (11) at (h, v), of generator
// `generator` (0..15; -1 or any other value: none), in the highest free
// slot. 1 with pestNum on it; 0 with pestNum at -1 when the pool is full or
// the kind is none of the three.
//
// Facing: the generator's, or, when that is 0 or there is none, drawn (right,
// left when the draw is even). A generator with a rope range n gives it
// ropeIndex 1..n (one draw): it takes that rope. On a rope pixel (layer-4
// class 41) a rat clings 6 px behind h, sliding down at 10 px a tick, a
// snake twists 2 px behind h, and a grub falls from (h, v); nothing more is
// fitted. Otherwise a rat (frame drawn 0..3) or a snake (0..1) stands with
// its bottom at v, a grub with `onFloor` crawls there (frame drawn 0..3,
// stepping backward from frame 3) and one without falls from (h, v); with
// `onFloor` it is settled on the floor below, and again whenever it stands
// in one. In the built-in rooms 136 and 137 it turns from a wall up to 24 px
// ahead and takes the first rope it meets. A rat walks at 2 px a tick, a
// snake at 6. A generator's rat squeaks and its snake hisses at their room
// rect; the generator counts it.
UInt8 NewRat(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor, UInt8 kind);
UInt8 NewSnake(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor);
UInt8 NewGrub(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor);

// The pest at pestNum, on and alive, whose rect no longer overlaps the
// activity rect (mainLEVEL.liveRect; touching edges do not overlap) is taken
// out (EnemyOff: its generator counts one fewer) and its stamp written back
// into layer 8 when its cell is a cell of the room; a book that has begun to
// fall leaves its stamp out. Bottles stay. Nothing for a pestNum off the
// pool.
void CheckPestBounds();
// Sets the pest's walk-off flag (`leaving`) when its centre lies less than
// 8 px from the middle of a pest-exit cell (stamp 3600) under its feet (the
// cell of its centre x, 4 px above its bottom); a medusa snake takes any
// cell on the room's left or right edge as an exit. Answers the flag, which
// this never clears.
UInt8 CheckPestExit(SpriteGH* pest);
// The pest at pestNum turns about: facing, flip and horizontal speed.
void PestReverse();
// 1 when the layer-4 piece 8, or else 16, px ahead of the pest (4 px above
// its bottom) is half of a bombable wall (1408 and 2176 left halves, 1409
// and 2177 right halves); that half-cell, 2 px narrower each side, goes to
// its bomb-wall rect (`extraRect`). 0 otherwise, the rect untouched.
UInt8 CheckBombWalls(SpriteGH* pest);

// One logic tick of every pest that is on, slot 35 down to 0: a stone pest
// falls as stone (its splash a third of full size, a vulture's half); the
// others by kind (bats, books, pods here; the rest by their movers, with
// pestNum on them). Then white birds drift by a third of the view's scroll
// and every pest but a vulture that is not walking off meets
// CheckPestBounds. pestNum ends at -1.
void MovePests();
// One animation tick of every pest that is on and not stone, slot 35 down
// to 0: a medusa snake's flag flips; a delay counts down instead of a step;
// bottles slide, rock and tumble, splats end the pest, snakes flick their
// tongues, mosquitoes and birds beat their wings, triggered pods open and
// puff gas on their frames 3 to 5, burning pests darken. pestNum ends at -1.
void AnimatePests();
