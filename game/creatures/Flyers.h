// Mosquitoes (pest kind 3) and birds (kind 6): flocks that cross the view
// straight on (moved by the pest pool's tick, game/creatures/Pests.h), and
// the mosquitoes of markers that hover about their spot.
//
// Field roles (docs/names.md): a hovering mosquito has `held` set; its point
// is `momentum` (a MomentumPoint) and the point that glides toward is
// `momentumTarget`. The room's white-bird flag is levelEXTRA.flyerKind[2].
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the hovering mosquito at pestNum. Once its point has
// reached its goal the goal jitters by -2..2 on each axis, or (1 in 100) it
// jumps 48..127 px each way with the mosquito's whine; otherwise the point
// glides on toward the goal. The goal is kept inside the room shrunk by 32
// px at the sides, 64 at the top and 96 at the bottom; the mosquito is
// centred on its point and faces the hero. Nothing for a pestNum off the
// pool.
void MoveMosquito();
// A mosquito (kind 3) or a bird (any other kind: a white bird in a room with
// the white-bird flag, else a kill bird) centred on (h, v) in the highest
// free pest slot (pestNum on it), alive, facing the hero's side, flying
// straight at 8 px a tick that way (a white bird 4). Its frame is drawn
// (0..1) and a bird's delay after it (0..1), so that a flock does not beat
// its wings in step. 1 when made; 0 with pestNum at -1 when the pool is full.
UInt8 NewMosquitoBird(UInt8 kind, SInt16 h, SInt16 v);
