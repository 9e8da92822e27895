// What the bosses that swoop in from beside the view and carry the hero off
// share (the gargoyle and the banshee): their slot, their screech coming
// closer off the screen's edge, their showing themselves level with the
// hero's head, their claw point and the hero hanging from it.
#pragma once

#include "platform/MacTypes.h"

class Boss;
class SpriteClass;
class SpriteGH;
struct SndCommand2;

// The boss at bossNum, or null when the index lies outside the pool.
Boss* BossAtIndex();
// The flier at bossNum to move this tick; null when there is none, or when
// it is stone (it then fell as stone, unscaled).
Boss* FlierToMove();
// Its claw point: 12 px ahead of its centre column in the way it flies.
SInt16 ClawPoint(const SpriteGH& b);
// Whether its claw point has passed the hero's centre column in the way it
// flies.
bool ClawPassedHero(const SpriteGH& b);
// The next step of a flight of `distance` px: at most 8 px either way (the
// flier's tests are made after each step).
SInt32 SwoopStep(SInt32 distance);
// The sprite's rect centred on (h, v) at the size of its current frame, its
// parts that are on moved with it (no move deltas).
void CentreSpriteOn(SpriteClass& s, SInt16 h, SInt16 v);
// The way a swooper flies to come from the side of the view away from the
// hero: 1 when the hero stands right of the view's centre, else -1.
SInt8 SideAwayFromHero();
// Its screech on the screen, 250 px further off the edge it comes from for
// each screech still to come, 32 px below the view's top.
void ScreechOffScreen(SndCommand2* sound, SInt8 facing, UInt16 toCome);
// It shows the frame array `action` from a random frame (one draw), its
// rect over the view's centre column with its bottom 56 px above the hero's,
// flying at 14 px a tick in its direction, mirrored when it flies left. It
// is still to be moved back beside the view.
void ShowOverHero(Boss& b, SInt16 action);
// Fire shed by a burning flier over `r` by its colour's alpha: small
// flames, fewer as it fades, then smoke below 8.
void ShedFire(Rect r, UInt16 alpha);
// The hero hangs from its claws, out of play, his weapon dropped; with
// `machineLost` the flying machine he flies tumbles away first. It carries
// him (held, heldSprite) and attacks no more; the room knows he is carried.
void HangHero(Boss& b, bool machineLost);
