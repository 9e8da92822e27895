// Explosions and breakables: the explosion arms' spawner, the blast's smoke
// and sparks, bomb walls and secret walls, tombstones, boards, crosses and
// the secret covers that explosions uncover.
//
// Room layers used: 3 tombstones (4832 over 5088, broken 5344), crosses
// (4833 over 5089, broken 5345) and boarded openings (1867, 1868); 4 the
// breakable walls; 5 the secret cover; 8 the bomb-wall markers. Every change
// a blast makes to the room is redrawn at once (SetUpdatePiece) and lasts for
// the room's life; a plain bomb wall stays open across rebuilds through
// levelEXTRA.bombWall at its marker's cell, a secret wall and an uncovered
// secret through the hero profile ("Walls", "Secrets").
#pragma once

#include <vector>

#include "platform/MacTypes.h"

class SpriteGH;

// How far apart the arms of one line of fire are, in pixels.
constexpr SInt16 kExplosionStep = 18;

// One explosion arm (action bombfireFRAME) in the highest free _EXPL slot
// (explNum on it), centred on the source's rect centre moved by
// (dx, dy) x kExplosionStep: spreading toward (dx, dy) (facing, vDirection),
// with the source's spread count (counter) and flips, frame delay `delay`,
// colour table `table`, alive, animation direction +1, no speed. Nothing when
// the pool is full.
void DoExplosion(SpriteGH* source, SInt8 dx, SInt8 dy, SInt16 delay, Ptr table);
// `count` smoke clouds (_SPEC, smokecloudFRAME) at random points of the rect,
// drifting up (vertical speed -1, horizontal -1, 0 or 1), alpha 20, darkened
// with `dark`; a full pool leaves clouds out. Then 50 orange sparks from the
// rect's centre. SubRandom draws per cloud: row, then column (none for a
// zero height or width), then two for the horizontal speed.
void SmokeAndSparks(const Rect* rect, SInt16 count, UInt8 dark);
// Clears the secret cover (layer 5) at (column, row) and every cover cell
// 4-connected to it, each redrawn; `rect` (may be null) grows to enclose the
// cleared cells. 1 when the cell had cover; 0 when it had none or lies
// outside the room (an outside cell is never cover). The flood keeps its own
// stack, so any size of cover is cleared in bounded call depth.
UInt8 RevealSecret(SInt16 column, SInt16 row, Rect* rect);
// A bomb's effects on the cell under its rect centre: the secret cover there
// (with the secret sound, bricks and smoke; nothing saved), then a tombstone,
// cross or boarded opening in layer 3 breaks.
void BombPassages(SpriteGH* bomb);
// Breaks the breakable wall whose layer-4 piece is at `cell` (1408, 1409,
// 2176, 2177 bomb walls; 896, 897 secret walls; 8237 a boarded secret
// opening): its broken pieces, debris, smoke and sound. A plain bomb wall
// sets levelEXTRA.bombWall at the first bomb-wall marker (274, 275, 530, 531,
// 786, 787) above it in its column and uncovers the secret at that marker;
// with no marker above it neither happens. A secret wall is saved in the hero
// profile and uncovers the secret at its own cell. Any other piece, or a cell
// outside the room, breaks nothing.
void BlastWall(SInt32 cell);
// Whether BlastWall breaks a wall of this layer-4 piece.
bool IsBreakableWall(UInt16 piece);
// The tombstone whose bottom piece is in `cell` breaks loose: a sinking
// tombstone platform in the highest free _LIFT slot, the broken base left in
// layer 3, debris and sound; with `onHero` the hero rides it. A full lift
// pool, or a cell outside the room, leaves the tombstone whole.
void BreakTombstone(SInt32 cell, UInt8 onHero);
// The boarded opening whose bottom piece `piece` (1867 left, 1868 right) is
// at `cell` breaks: two rows of broken boards, wood debris, and the hero
// profile's broken-boards flag (saved at the next save room).
void BreakBoards(SInt32 cell, UInt16 piece);
// The cross whose bottom piece is in `cell` breaks; the last cross of the
// room plays the secret sound and fires switch action 0.
void BreakCross(SInt32 cell);
// 1 when no cross bottom (5089) is left in layer 3 of the room, else 0.
UInt8 CheckAllCrosses();
