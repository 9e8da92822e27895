// The henchmen who fight with a weapon: the brewery henchman who picks one
// up, and the shovel henchman.
#pragma once

#include "platform/MacTypes.h"

// The rock henchman at henchNum (kind 3, standing at frame 0) decides to go
// for a weapon: any weapon within 32 px beside him while the hero is near
// (less than 200 px across, his ground less than 64 px from the henchman's
// middle). He faces the hero and nextAction becomes 32: he never throws
// again. Nothing for other kinds, actions or frames.
void HenchCheckGrabWeapon();
// The standing step of a kind 3 whose nextAction is 32: with no weapon, he
// links a loose weapon lying 32 px in front of him, 8 px above his feet
// (searched at frame 0 only) and steps to frame 1; with one, the grab
// begins.
void HenchPickUpWeapon();
// The weapon at weapNum goes into the hand of the henchman at henchNum:
// reset to the frames of `action` (the weapon's own kind), facing his way,
// drawn behind him, linked and in his hand.
void HenchHoldWeapon(SInt16 action);
// One animation step of the fighting henchman at henchNum (kind 3: actions
// 32 to 37, kind 2: 288 to 293): the grab, the swing with its pauses and
// the block test, the staggers and the fall. Nothing in other actions.
void AnimateHenchmen_Fighting();
// The logic tick of a fighter (kinds 2 and 3): his real rect while he
// swings or stands up, and, while he lives, his health coming back once
// his regeneration delay is over and his rising from a knock-down (into the
// swing with at least the skill's weapon damage in health; a henchman with
// no weapon rises into standing). A knocked-down henchman lets go of the
// object he carries.
void Henchmen_FightMove();
// One logic tick and one animation tick of the shovel henchman at henchNum.
void MoveShovelHenchmen();
void AnimateShovelHenchmen();
// The henchman at henchNum (kinds 2, 3, 4) dies of a hit of kind `hitKind`
// (4 a thrown weapon, 5 or 7 a swing, 6 a bolt): a cook's knife drops,
// anything carried is let go, he falls centred on his home column, a
// weapon he holds flies up, the hero puts his weapon away, and the
// henchman lesson of training moves on.
void KillShovelHench(SInt8 hitKind);
