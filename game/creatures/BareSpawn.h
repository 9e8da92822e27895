// Bare creatures: the stand-ins the spawners of creatures still to be built
// make. Each takes the highest free slot of its pool, is reset, on and
// alive, of its kind, 16 x 16 centred on (h, v) and linked to its generator
// (-1 none), which counts it among its creatures on. Every call, made or
// not, is recorded in spawnCALLS. 1 with the pool's index on the sprite; 0
// with the index at -1 when the pool is full.
#pragma once

#include "game/creatures/Creatures.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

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
    if (call.generator >= 0 && UInt32(call.generator) < _GENER.Size()) {
        Generator& g = _GENER[UInt32(call.generator)];
        g.count = SInt8(g.count + 1);
    }
    s.Activate();
    s.alive = 1;
    return 1;
}

// A bare pest of `kind`, recorded under `name`.
inline UInt8 NewBarePest(const char* name, UInt8 kind, SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    return NewBare(_PEST, pestNum, {name, kind, h, v, generator, onFloor, 0});
}
