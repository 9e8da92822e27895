// The hero's thrown rocks, stone balls and fireballs in _ROCK, and the loose
// bricks they knock out.
#pragma once

#include "game/creatures/SpriteMovers.h"
#include "platform/MacTypes.h"

class SpriteGH;

// One logic tick / one animation tick of the rock pool (the logic tick ends
// with the stalactites and the explosion arms). Bolts in the pool move
// through MoveSprite_Arrow.
void MoveRocks();
void AnimateRocks();
// 1 when the sprite burst into a splat, 0 when it did not change.
UInt8 DoSplat(SpriteGH* sprite);
// 1 when the sprite was a fireball and burst, else 0.
UInt8 SplatFireball(SpriteGH* sprite);
// The current projectile (_ROCK at rockNum) glances off `rect`: a stone
// ball or an egg bursts (DoSplat), anything else drops away level at speed
// 1, to the right when its centre lies right of the rect's centre. Non-zero.
UInt8 BounceRock(Rect* rect);
// Knocks the loose brick at `cell` out into a fading brick of _EXTRA and
// clears its piece; once no loose brick is left in the room, "Secret" and
// switch action 0. 1 when broken, 0 when no sprite was free.
UInt8 BreakBrick(SInt32 cell);

// What the projectiles (rocks and bolts) meet. A wall class stops one when
// it is wood (kWoodClass) or solid (above 251).
bool StopsProjectile(UInt8 wallClass);
// The layer-4 piece under a room pixel, with its cell; -1 (cell -1) for a
// point outside the room.
SInt32 ProjectilePieceAt(SInt16 x, SInt16 y, SInt32& cell);
// One of the barrier's three intact pieces (285, 541, 797).
bool IsBarrierPiece(SInt32 piece);
