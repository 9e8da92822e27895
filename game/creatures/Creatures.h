// The creature framework and combat.
#pragma once

#include "platform/MacTypes.h"

// One animation tick of all creatures and of the thrown rocks.
void AnimateEnemies();
void AnimateRocks();
// One logic tick of the generators, loose weapons, thrown rocks, creatures
// and the hits on the hero.
void CheckGenerators();
void MoveWeapons();
void MoveRocks();
void MoveEnemies();
void HeroCheckHits();

class SpriteGH;
// A pest the hero may have landed on: with `landing` set, a pest under his
// feet is stomped.
void CheckPestStomp(SpriteGH& pest, UInt8 landing);
// The wall eyes stop watching the hero (while he lifts something or
// stares at the viewer).
void DisableEyes();
// The wall eyes that DisableEyes closed watch again.
void EnableEyes();
