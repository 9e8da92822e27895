// The henchmen who throw: the rock henchmen's piles and throws, and the cook.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class Henchman;

// One animation step of the rock henchman at henchNum (kinds 1 and 3,
// standing or throwing).
void AnimateHenchmen_Throwing();
// What the pile beside `sprite` holds: the side it lies on and the type of
// the thrown object (65535 none).
void HenchCheckThrowType(SpriteGH* sprite, SInt8* side, UInt16* type);
// Launches the rolling object `henchman` carries and lets go of it.
void HenchThrowBoulder(Henchman* henchman);
// Drops what `henchman` carries when he is felled mid-throw.
void HenchDropBoulder(Henchman* henchman);
// One animation step of the cook at henchNum (kind 4).
void AnimateCookHenchmen();
