// What the tests of the creature dispatchers and the generators share: the
// movers' room (20 x 12 cells, 640 x 384, every frame 16 x 16, the action
// rect over the whole room) with its activity rect 32 px beyond it, every
// generator free, the creature, lift, item and moth pools empty, a stone
// table of the test's own, no mutant wave, an ordinary room (no hedge maze,
// no space level), no spawner calls kept and no reports (kept quietly); helpers that make
// a generator, count its creatures and foresee the random draws.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Creatures.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "platform/Reporter.h"
#include "tests/game/creatures/MoverRoom.h"

namespace gentest {

class GeneratorRoom : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        mainLEVEL.liveRect = Rect{-32, -32, 384 + 32, 640 + 32};
        savedStone = stoneTABLE;
        stoneTABLE = stone;
        savedWave = levelEXTRA.noMarkers;
        savedQuota = levelEXTRA.parachuteCount;
        levelEXTRA.noMarkers = 0;
        savedMaze = inMAZE;
        savedSpace = spaceLevel;
        inMAZE = spaceLevel = 0;
        Empty();
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
    }
    void TearDown() override
    {
        Empty();
        stoneTABLE = savedStone;
        levelEXTRA.noMarkers = savedWave;
        levelEXTRA.parachuteCount = savedQuota;
        inMAZE = savedMaze;
        spaceLevel = savedSpace;
        mac::ReporterReset();
        mac::ReporterSetEcho(true);
        MoverRoom::TearDown();
    }
    static void Empty()
    {
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].Reset();
        for (auto* pool : {&_PEST, &_MUTANT, &_LIFT, &_FLY, &_EYE, &_ENEMY, &_BROOM}) {
            for (UInt32 i = 0; i < pool->Size(); ++i) {
                (*pool)[i].Reset();
                (*pool)[i].on = 0;
            }
        }
        herotest::AllOff(_ITEM);
    }

    // Generator slot `slot`, enabled at (h, v), making `type` up to
    // `maxCount` at once, every minDelay .. maxDelay - 1 ticks once its
    // countdown (0: at once) has run out; made from no marker.
    static Generator& Make(UInt32 slot, SInt16 type, SInt16 h, SInt16 v, SInt8 maxCount = 0, SInt16 minDelay = 3,
                           SInt16 maxDelay = 6)
    {
        Generator& g = _GENER[slot];
        g.Reset();
        g.enabled = 1;
        g.spawnType = type;
        g.pointH = h;
        g.pointV = v;
        g.maxCount = maxCount;
        g.minDelay = minDelay;
        g.maxDelay = maxDelay;
        return g;
    }
    // The sprites of the pool that are on and came from generator `index`.
    template <typename T>
    static int MadeBy(Array<T>& pool, SInt8 index)
    {
        int n = 0;
        for (UInt32 i = 0; i < pool.Size(); ++i)
            if (pool[i].on && pool[i].generator == index) ++n;
        return n;
    }
    // The next random draws, foreseen without taking them.
    static SInt32 NextRange(SInt32 low, SInt32 high, int skip = 0)
    {
        UInt32 seed = mainSEED;
        for (int i = 0; i < skip; ++i) SubRandom_Seed(&seed);
        return SInt32(UInt32(low) + UInt32(SubRandom_Seed(&seed)) % UInt32(high - low));
    }

    char stone[1]{};
    Ptr savedStone = nullptr;
    UInt8 savedWave = 0, savedQuota = 0, savedMaze = 0, savedSpace = 0;
};

}  // namespace gentest
