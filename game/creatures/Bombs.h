// The hero's bombs in _BOMB: laying, the burning fuse, the blast.
//
// A bomb's actions: bombFRAME lit (its fuse burns 24 animation ticks),
// bombfallFRAME falling (it blows up where it lands; the extras mover moves
// it), bombexplFRAME exploding, splashFRAME and hayFRAME ended in water or
// foliage. Fields: stepCount the frame delay, timer the spark step (0 to 3),
// counter the spread count its arms inherit, channel the voice its sounds
// play on.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// Lays a bomb in the _BOMB slot the hero chose (HERO.bombPending; nothing
// for a slot outside 0 to 3): lit, 15 px beside him in his facing, centred
// 8 px above his feet, with the fuse sound. From the flying machine (steps
// 43, 44, 45, 47) it is a falling bomb 15 px beside him and 16 up, with the
// whistle in step 47; on the landed machine (43) 4 px up, not beside him, and
// silent. The bomb takes his flips, facing, speeds and lift, a voice, and a
// frame delay of 3; the hero's bomb-placed condition is set.
void PlaceBomb();
// One animation tick of the four bombs, slot 3 down: a lit bomb shows its
// next frame every 4 ticks and explodes after the last (tick 24); a falling
// bomb flickers between its two frames; an exploding one plays its blast
// (AnimateBombExploding); splashes and leaves run their own frames. A lit
// bomb sparks at its fuse tip every fourth tick, a falling one every tick.
void AnimateBombs();
// Turns a sprite into an exploding bomb (bombexplFRAME, frame 0, not alive,
// on; its width centred and its bottom kept) whose arms spread `spread`
// generations, coloured by `table` (null: none), with the blast sound on the
// sprite's own voice. Arms go left, up and right; the bomb's cell breaks
// (BombPassages); a hero whose real rect it overlaps is killed away from it,
// thrown at 20 px per tick when he was low (ducking, crawling, laying a
// bomb, bumping his head), unless he is caught in the treetops; every
// creature it touches takes an explosion hit. mutantNum is kept.
void ExplodeBomb(SpriteGH* sprite, SInt16 spread, Ptr table);
// One animation step of an exploding bomb: frames 0, 1, 2, 1, 0, then off,
// each resized with its width centred and its bottom kept.
void AnimateBombExploding(SpriteGH* sprite);
