// The creature framework and combat.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/MacTypes.h"

// The combat units this framework gathers.
#include "game/creatures/Bombs.h"
#include "game/creatures/LooseWeapons.h"
#include "game/creatures/Rocks.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Stone.h"

// One animation tick of all creatures and of the thrown rocks.
void AnimateEnemies();
// One animation tick of the effects pool; it also twinkles the stars.
void AnimateExtras();
// One logic tick of the generators, loose weapons, thrown rocks, creatures
// and the hits on the hero.
void CheckGenerators();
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

class SpriteBaseGH;
// Tests `rect` against the creatures and hits those in it with hit kind
// `hitKind` (5 a swung weapon, 7 the sword); with `all` clear it stops at the
// first hit. Nonzero when something was hit. Until the combat is built it
// hits nothing and only keeps a list of its calls.
UInt8 HitEnemies(SpriteBaseGH* attacker, Rect* rect, SInt8 hitKind, UInt8 all);
struct HitEnemiesCall {
    const SpriteBaseGH* attacker;
    Rect rect;
    SInt8 hitKind;
    UInt8 all;
};
// The calls so far, oldest first, and their clearing.
const std::vector<HitEnemiesCall>& HitEnemiesCalls();
void ClearHitEnemiesCalls();

// The creatures' spawners. Until the creatures are built each makes a bare
// creature in the highest free slot of its pool: reset, on and alive, of its
// kind, 16 x 16 centred on (h, v), linked to its generator (-1 none). 1 with
// the pool's index on it; 0 with the index at -1 when the pool is full.
// Kinds: 2 rat, 4 snake, 11 grub (NewRat); 3 mosquito, anything else a bird
// (NewMosquitoBird); 10 the spider (NewSpider).
UInt8 NewRat(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor, UInt8 kind);
UInt8 NewSnake(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor);
UInt8 NewGrub(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor);
UInt8 NewMosquitoBird(UInt8 kind, SInt16 h, SInt16 v);
UInt8 NewSpider(SInt16 h, SInt16 v, SInt8 generator);
// A guard in _GUARD (guardNum), with `villain` in the villain's colours; a
// mutant of `type` (125 parachuting, 85 sliding, 81 walking) in _MUTANT
// (mutantNum), which takes its generator's spawn point; a crow in _CROW
// (crowNum) in `action` (145 the crow face), perched or flying.
UInt8 NewGuard(SInt16 h, SInt16 v, SInt8 generator, UInt8 villain);
UInt8 NewMutant(SInt16 h, SInt16 v, SInt8 generator, SInt16 type, UInt8 onFloor);
UInt8 NewCrow(SInt16 h, SInt16 v, SInt8 generator, SInt16 action, UInt8 perched);
// Each spawner call, made or not, oldest first ("NewRat" with the kind it
// was given, also through NewSnake and NewGrub; "NewMosquitoBird" with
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

// Removes a creature: switched off, and one fewer on for its generator.
// `n` is passed on to the creatures' own bookkeeping once it is built.
void EnemyOff(SpriteGH* sprite, SInt16 n);
// Kills a creature: no longer alive, and removed as EnemyOff removes it.
void EnemyKill(SpriteGH* sprite, SInt16 n);

// A parachute generator is told that one of its mutants blew up. Until the
// mutants are built it changes nothing; its calls are counted.
void UpdateGenerator_MutantParachute();
extern UInt32 updateParachuteCALLS;

// The game-over rats (pests in action ratwalkFRAME) walk toward the hero and
// turn back once more than 96 pixels past him. Until the pests are built it
// moves nothing and only counts its calls.
void MoveDeathRats();
UInt32 MoveDeathRatsCalls();
void ClearMoveDeathRatsCalls();
