// The henchmen: whip, throwers, fighters, shovel and cook; their blows on the hero.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick and one animation tick of the henchmen (_HENCH).
void MoveHenchmen();
void AnimateHenchmen();
// The henchman at henchNum dies of a hit of kind `hitKind` (4 a thrown
// weapon, 5 or 7 a swing, 6 a bolt): the whip henchmen (kinds 0, 1) and the
// weapon carriers (kinds 2, 3, 4).
void KillWhipHench(UInt8 hitKind);
void KillShovelHench(SInt8 hitKind);
// The henchman at henchNum against the hero: his blows, his whip, his body.
void HeroHitHench();
// The hero caught on the swinging blade hangs on it.
void HeroHitSwingBlade();
