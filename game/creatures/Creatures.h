// The creature framework and combat.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/MacTypes.h"

// The combat units this framework gathers.
#include "game/creatures/Bombs.h"
#include "game/creatures/Crows.h"
#include "game/creatures/Eyes.h"
#include "game/creatures/Flyers.h"
#include "game/creatures/Generators.h"
#include "game/creatures/Guards.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/HitEnemies.h"
#include "game/creatures/LooseWeapons.h"
#include "game/creatures/Mutants.h"
#include "game/creatures/Pests.h"
#include "game/creatures/Rats.h"
#include "game/creatures/Rocks.h"
#include "game/creatures/Spiders.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Stone.h"

// One animation tick of every creature pool: the guards, henchmen, pests,
// mutants and crows; then the wall eyes inline (AnimateEye with eyeNum on
// slot 1, then 0, each that is on and not stone); the extras, vultures and
// traps; the hopping buckets inline (AnimateBucket with enemyNum on each
// slot that is on, 15 down to 0); the brooms inline (AnimateBroom with
// broomNum on each slot that is on and not stone, 11 down to 0). Each call
// is reported to gameStepTRACE (game/shell/GameScreen.h) before it runs.
void AnimateEnemies();
// One logic tick of every creature pool, each mover called every tick in
// this order (and reported to gameStepTRACE): bosses, crows, guards, pests,
// henchmen, rolling objects, buckets, brooms, mutants, extras, specials,
// wall eyes.
void MoveEnemies();

// Takes a creature (or any sprite) out of play. When its generator is one of
// _GENER's slots, that generator counts one fewer on and ResetGenerator
// sets its next countdown, as killed when the sprite is not alive or is
// stone, as gone otherwise. Then generator -1 and off. A vulture (a pest of
// kind 5) that is not stone, outside hedge mazes and space levels, is put
// straight back waiting instead: on, action -1, no colour table, a new wait
// drawn by SetVultureDelay. `flag` is not used (callers pass -1). A null
// sprite is ignored.
class SpriteClass;
void EnemyOff(SpriteClass* sprite, SInt8 flag);
// Kills a creature: no longer alive, then EnemyOff (so it counts as killed).
void EnemyKill(SpriteClass* sprite, SInt8 flag);
