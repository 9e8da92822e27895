// The henchmen who fight with a weapon: the brewery henchman who picks one
// up, and the shovel henchman.
#pragma once

#include "platform/MacTypes.h"

// The rock henchman at henchNum (kind 3, standing) goes for a weapon near
// him.
void HenchCheckGrabWeapon();
// The loose weapon at weapNum goes into the hand of the henchman at
// henchNum; `action` is the weapon's own kind.
void HenchHoldWeapon(SInt16 action);
// One animation step and one logic tick of the fighting henchman at
// henchNum.
void AnimateHenchmen_Fighting();
void Henchmen_FightMove();
// One logic tick and one animation tick of the shovel henchman at henchNum.
void MoveShovelHenchmen();
void AnimateShovelHenchmen();
// The henchman at henchNum (kinds 2, 3, 4) dies of a hit of kind `hitKind`
// (4 a thrown weapon, 5 or 7 a swing, 6 a bolt).
void KillShovelHench(SInt8 hitKind);
