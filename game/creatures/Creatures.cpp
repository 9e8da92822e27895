// The creature framework and combat.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Creatures.h"

#include "game/hero/HeroStates.h"
#include "game/render/SunMoonStars.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {
std::vector<HitEnemiesCall> hitEnemiesCalls;
std::vector<const SpriteGH*> hitEnemyStoneCalls;
std::vector<BreakTombstoneCall> breakTombstoneCalls;
UInt32 moveDeathRatsCalls = 0;
}  // namespace

void AnimateEnemies()
{
    AnimateExtras();
}
void AnimateExtras()
{
    // Of the extras' animation only the sky's part runs yet.
    AnimateStars();
}
void AnimateRocks() {}
void CheckGenerators() {}
void MoveWeapons()
{
    // The loose weapons' pass is still to come; the carried one follows the
    // hero last, and a swing strikes there.
    HeroAlignWeapon();
}
void MoveRocks() {}
void MoveEnemies() {}
void HeroCheckHits() {}
void CheckPestStomp(SpriteGH&, UInt8) {}
void DisableEyes() {}
void EnableEyes() {}

void BreakTombstone(SInt32 cell, UInt8 byHero)
{
    breakTombstoneCalls.push_back({cell, byHero});
}
const std::vector<BreakTombstoneCall>& BreakTombstoneCalls()
{
    return breakTombstoneCalls;
}
void ClearBreakTombstoneCalls()
{
    breakTombstoneCalls.clear();
}

UInt8 HitEnemies(SpriteBaseGH* attacker, Rect* rect, SInt8 hitKind, UInt8 all)
{
    hitEnemiesCalls.push_back({attacker, rect ? *rect : Rect{}, hitKind, all});
    return 0;
}
const std::vector<HitEnemiesCall>& HitEnemiesCalls()
{
    return hitEnemiesCalls;
}
void ClearHitEnemiesCalls()
{
    hitEnemiesCalls.clear();
}

UInt8 HitEnemy_Stone(SpriteGH* sprite, UInt8, Rect*)
{
    hitEnemyStoneCalls.push_back(sprite);
    if (!sprite || (stoneTABLE && sprite->lookup == stoneTABLE)) return 0;
    PlayLevelSound_GH3(&freezeSND, NextChan(), &sprite->rect, 255, 60, 0, 0);
    // Without the colour tables loaded the body only stops living.
    if (stoneTABLE) sprite->lookup = sprite->altLookup = stoneTABLE;
    sprite->alive = 0;
    return 1;
}
const std::vector<const SpriteGH*>& HitEnemyStoneCalls()
{
    return hitEnemyStoneCalls;
}
void ClearHitEnemyStoneCalls()
{
    hitEnemyStoneCalls.clear();
}
void PlaceBomb() {}

std::vector<SpawnCall> spawnCALLS;

void ClearSpawnCalls()
{
    spawnCALLS.clear();
}

namespace {

UInt8 NewBarePest(const char* name, UInt8 kind, SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    const bool made = FindFreeSlot(_PEST, pestNum);
    if (spawnCALLS.size() < kMaxSpawnCalls) spawnCALLS.push_back({name, kind, h, v, generator, onFloor, made});
    if (!made) return 0;
    SpriteGH& pest = _PEST[UInt32(pestNum)];
    pest.Reset();
    pest.rect = Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
    pest.kind = kind;
    pest.generator = generator;
    pest.Activate();
    pest.alive = 1;
    return 1;
}

}  // namespace

UInt8 NewRat(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor, UInt8 kind)
{
    return NewBarePest("NewRat", kind, h, v, generator, onFloor);
}
UInt8 NewSnake(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    return NewRat(h, v, generator, onFloor, 4);
}
UInt8 NewGrub(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    return NewRat(h, v, generator, onFloor, 11);
}
UInt8 NewMosquitoBird(UInt8 kind, SInt16 h, SInt16 v)
{
    return NewBarePest("NewMosquitoBird", kind, h, v, -1, 0);
}

void MoveDeathRats()
{
    ++moveDeathRatsCalls;
}
UInt32 MoveDeathRatsCalls()
{
    return moveDeathRatsCalls;
}
void ClearMoveDeathRatsCalls()
{
    moveDeathRatsCalls = 0;
}
