// The hero's bombs in _BOMB: laying, the burning fuse, the blast.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;


// Lays a lit bomb at the hero's feet in the _BOMB slot he chose; from the
// flying machine the bomb drops and falls.
void PlaceBomb();
// One animation tick of the four bombs.
void AnimateBombs();
// Turns a sprite into an exploding bomb whose arms spread `spread`
// generations, coloured by `table` (null: none). Until it is built nothing
// happens.
void ExplodeBomb(SpriteGH* sprite, SInt16 spread, Ptr table);
// One animation step of an exploding bomb.
void AnimateBombExploding(SpriteGH* sprite);
