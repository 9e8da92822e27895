// The creature framework and combat.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Creatures.h"

#include "game/render/SunMoonStars.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

void AnimateEnemies()
{
    AnimateExtras();
}
void AnimateExtras()
{
    // Of the extras' animation only the sky's part runs yet.
    AnimateStars();
}
void MoveEnemies() {}
void DisableEyes() {}
void EnableEyes() {}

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

}  // namespace

UInt8 NewBarePest(const char* name, UInt8 kind, SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    return NewBare(_PEST, pestNum, {name, kind, h, v, generator, onFloor, 0});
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

void EnemyOff(SpriteGH* sprite, SInt16)
{
    if (!sprite) return;
    sprite->on = 0;
    if (sprite->generator >= 0 && UInt32(sprite->generator) < _GENER.Size()) {
        Generator& g = _GENER[UInt32(sprite->generator)];
        if (g.count > 0) --g.count;
    }
}
void EnemyKill(SpriteGH* sprite, SInt16 n)
{
    if (!sprite) return;
    sprite->alive = 0;
    EnemyOff(sprite, n);
}

UInt32 updateParachuteCALLS = 0;
void UpdateGenerator_MutantParachute()
{
    ++updateParachuteCALLS;
}
