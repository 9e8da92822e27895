// The creature framework and combat.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/MacTypes.h"

// The combat units this framework gathers.
#include "game/creatures/Bombs.h"
#include "game/creatures/Generators.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/HitEnemies.h"
#include "game/creatures/LooseWeapons.h"
#include "game/creatures/Pests.h"
#include "game/creatures/Rats.h"
#include "game/creatures/Rocks.h"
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
// One animation tick of the effects pool; it also twinkles the stars.
void AnimateExtras();
// One logic tick of every creature pool, each mover called every tick in
// this order (and reported to gameStepTRACE): bosses, crows, guards, pests,
// henchmen, rolling objects, buckets, brooms, mutants, extras, specials,
// wall eyes.
void MoveEnemies();

class SpriteGH;
// The wall eyes stop watching the hero (while he lifts something or
// stares at the viewer).
void DisableEyes();
// The wall eyes that DisableEyes closed watch again.
void EnableEyes();

// The creatures' spawners. Until the creatures are built each makes a bare
// creature in the highest free slot of its pool: reset, on and alive, of its
// kind, 16 x 16 centred on (h, v), linked to its generator (-1 none), which
// counts it among its creatures on. 1 with the pool's index on it; 0 with
// the index at -1 when the pool is full.
// Kinds: 3 mosquito, anything else a bird (NewMosquitoBird); 10 the spider
// (NewSpider).
// A bare pest of `kind`, recorded under `name`.
UInt8 NewBarePest(const char* name, UInt8 kind, SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor);
UInt8 NewMosquitoBird(UInt8 kind, SInt16 h, SInt16 v);
UInt8 NewSpider(SInt16 h, SInt16 v, SInt8 generator);
// A guard in _GUARD (guardNum), with `villain` in the villain's colours; a
// mutant of `type` (125 parachuting, 85 sliding, 81 walking) in _MUTANT
// (mutantNum), which takes its generator's spawn point; a crow in _CROW
// (crowNum) in `action` (145 the crow face), perched or flying.
UInt8 NewGuard(SInt16 h, SInt16 v, SInt8 generator, UInt8 villain);
UInt8 NewMutant(SInt16 h, SInt16 v, SInt8 generator, SInt16 type, UInt8 onFloor);
UInt8 NewCrow(SInt16 h, SInt16 v, SInt8 generator, SInt16 action, UInt8 perched);
// Each spawner call, made or not, oldest first ("NewMosquitoBird" with
// generator -1 and onFloor 0; "NewGuard" with the villain flag as kind;
// "NewMutant" with the type as action; "NewCrow" with its action and the
// perched flag as onFloor). Only the first kMaxSpawnCalls are kept.
struct SpawnCall {
    const char* name;
    UInt8 kind;
    SInt16 h;
    SInt16 v;
    SInt8 generator;
    UInt8 onFloor;
    UInt8 made;
    SInt16 action = 0;
};
extern std::vector<SpawnCall> spawnCALLS;
constexpr std::size_t kMaxSpawnCalls = 16384;
void ClearSpawnCalls();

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

// A parachute generator is told that one of its mutants blew up. Until the
// mutants are built it changes nothing; its calls are counted.
void UpdateGenerator_MutantParachute();
extern UInt32 updateParachuteCALLS;
