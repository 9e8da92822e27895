// The henchmen: the pool's ticks, falls and bodies, the whip henchman; their
// blows and the swinging blade against the hero.
#pragma once

#include "platform/MacTypes.h"

#include "game/creatures/HenchFighters.h"
#include "game/creatures/HenchThrowers.h"

// One logic tick and one animation tick of the henchmen (_HENCH).
void MoveHenchmen();
void AnimateHenchmen();
// The logic tick of the rock henchman at henchNum (kinds 1 and 3).
void MoveRockHenchmen();
// One step of the fall of the henchman at henchNum.
void HenchFall();
// The logic tick of the whip henchman at henchNum (kind 0).
void MoveWhipHench();
// The henchman at henchNum (kinds 0, 1) dies of a hit of kind `hitKind` (4 a
// thrown weapon, 5 or 7 a swing, 6 a bolt).
void KillWhipHench(UInt8 hitKind);
// The first henchman (slot 1, then 0) standing on the hero's floor line:
// his rect into `rect`, 1, henchNum on him; else 0 with henchNum -1.
UInt8 CheckHenchmanPosition(Rect* rect);
// The henchman at henchNum against the hero: his blows, his whip, his body.
void HeroHitHench();
// The hero caught on the swinging blade hangs on it.
void HeroHitSwingBlade();
