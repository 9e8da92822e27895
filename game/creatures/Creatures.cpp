// The creature framework and combat.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Creatures.h"

#include "game/creatures/Explosions.h"
#include "game/creatures/Stalactites.h"
#include "game/hero/HeroStates.h"
#include "game/render/SunMoonStars.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {
std::vector<HitEnemiesCall> hitEnemiesCalls;
std::vector<const SpriteGH*> hitEnemyStoneCalls;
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
void MoveRocks()
{
    // The thrown rocks and fireballs are still to come; the stalactites and
    // the explosion arms move at the end.
    MoveStalactites();
    MoveExplosions();
}
void MoveEnemies() {}
void HeroCheckHits() {}
void CheckPestStomp(SpriteGH&, UInt8) {}
void DisableEyes() {}
void EnableEyes() {}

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

namespace {
std::vector<MoveStonedCall> moveStonedCalls;
}  // namespace

void MoveEnemy_Stoned(SpriteGH* sprite, SInt32 scale)
{
    if (moveStonedCalls.size() < kMaxSpawnCalls) moveStonedCalls.push_back({sprite, scale});
}
const std::vector<MoveStonedCall>& MoveEnemyStonedCalls()
{
    return moveStonedCalls;
}
void ClearMoveEnemyStonedCalls()
{
    moveStonedCalls.clear();
}
void PlaceBomb() {}

std::vector<SpawnCall> spawnCALLS;

void ClearSpawnCalls()
{
    spawnCALLS.clear();
}

namespace {

template <class Pool, class Index>
UInt8 NewBare(Pool& pool, Index& index, const SpawnCall& call)
{
    const bool made = FindFreeSlot(pool, index);
    if (spawnCALLS.size() < kMaxSpawnCalls) {
        spawnCALLS.push_back(call);
        spawnCALLS.back().made = made;
    }
    if (!made) return 0;
    SpriteGH& s = pool[UInt32(index)];
    s.Reset();
    s.rect = Rect{SInt16(call.v - 8), SInt16(call.h - 8), SInt16(call.v + 8), SInt16(call.h + 8)};
    s.kind = call.kind;
    s.generator = call.generator;
    s.Activate();
    s.alive = 1;
    return 1;
}

UInt8 NewBarePest(const char* name, UInt8 kind, SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    return NewBare(_PEST, pestNum, {name, kind, h, v, generator, onFloor, 0});
}

std::vector<const Weapon*> weaponOnFloorCalls;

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
UInt8 NewSpider(SInt16 h, SInt16 v, SInt8 generator)
{
    return NewBarePest("NewSpider", 10, h, v, generator, 0);
}
UInt8 NewGuard(SInt16 h, SInt16 v, SInt8 generator, UInt8 villain)
{
    return NewBare(_GUARD, guardNum, {"NewGuard", villain, h, v, generator, 0, 0});
}
UInt8 NewMutant(SInt16 h, SInt16 v, SInt8 generator, SInt16 type, UInt8 onFloor)
{
    if (!NewBare(_MUTANT, mutantNum, {"NewMutant", 0, h, v, generator, onFloor, 0, type})) return 0;
    if (generator >= 0 && UInt32(generator) < _GENER.Size()) {
        SpriteGH& m = _MUTANT[UInt32(mutantNum)];
        m.genPointH = _GENER[UInt32(generator)].pointH;
        m.genPointV = _GENER[UInt32(generator)].pointV;
    }
    return 1;
}
UInt8 NewCrow(SInt16 h, SInt16 v, SInt8 generator, SInt16 action, UInt8 perched)
{
    return NewBare(_CROW, crowNum, {"NewCrow", 0, h, v, generator, perched, 0, action});
}

UInt8 NewItem(SInt16 kind, SInt16 h, SInt16 v, UInt8 fit)
{
    const bool made = FindFreeSlot(_ITEM, itemNum);
    if (spawnCALLS.size() < kMaxSpawnCalls) spawnCALLS.push_back({"NewItem", 0, h, v, -1, fit, made, kind});
    if (!made) return 0;
    ItemGH& item = _ITEM[UInt32(itemNum)];
    item.Reset();
    item.rect = Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
    item.kind = UInt8(kind);
    item.Activate();
    return 1;
}

void EnemyOff(SpriteGH* sprite, SInt16)
{
    if (!sprite) return;
    sprite->on = 0;
    if (sprite->generator >= 0 && UInt32(sprite->generator) < _GENER.Size()) {
        Generator& g = _GENER[UInt32(sprite->generator)];
        if (g.count > 0) --g.count;
    }
}

void WeaponOnFloor(Weapon& weapon)
{
    if (weaponOnFloorCalls.size() < kMaxSpawnCalls) weaponOnFloorCalls.push_back(&weapon);
}
const std::vector<const Weapon*>& WeaponOnFloorCalls()
{
    return weaponOnFloorCalls;
}
void ClearWeaponOnFloorCalls()
{
    weaponOnFloorCalls.clear();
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
