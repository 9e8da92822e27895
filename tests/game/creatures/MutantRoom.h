// What the mutants' tests share: the walkers' room (20 x 12 cells of 32 px,
// every frame 16 x 16, floors, ropes, water) with a tree tile, the activity
// rect 32 px beyond the room, stand-in bomb-carrier, stone and fire tables,
// the mutants' sounds given samples, the mutant, projectile and generator
// pools empty, no wave; helpers that place a mutant and run its ticks.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/creatures/Generators.h"
#include "game/creatures/Mutants.h"
#include "game/rooms/Activators.h"
#include "tests/game/WeightsDropped.h"
#include "tests/game/creatures/WalkerRoom.h"

namespace mutanttest {

using blasttest::Cell;
using blasttest::CellRect;
using blasttest::CountOn;
using blasttest::kFloor;
using blasttest::kSolid;
using blasttest::kWater;
using blasttest::Set;

constexpr SInt16 kTree = 9;

class MutantRoom : public walkertest::WalkerRoom {
protected:
    void SetUp() override
    {
        WalkerRoom::SetUp();
        room->PaintMask(kTree, [](int, int) { return 11; });
        mainLEVEL.liveRect = Rect{-32, -32, 384 + 32, 640 + 32};
        saved = {bombMutantTABLE, stoneTABLE, fireTABLE};
        bombMutantTABLE = &tables[0];
        stoneTABLE = &tables[1];
        fireTABLE = &tables[2];
        savedWave = levelEXTRA.noMarkers;
        savedQuota = levelEXTRA.parachuteCount;
        levelEXTRA.noMarkers = 0;
        for (SndCommand2* s : Sounds()) s->sampleHandle = mac::NewHandleClear(64);
        Empty();
    }
    void TearDown() override
    {
        Empty();
        for (SndCommand2* s : Sounds()) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        levelEXTRA.noMarkers = savedWave;
        levelEXTRA.parachuteCount = savedQuota;
        bombMutantTABLE = saved[0];
        stoneTABLE = saved[1];
        fireTABLE = saved[2];
        WalkerRoom::TearDown();
    }
    static std::vector<SndCommand2*> Sounds() { return {&chuteOpenSND, &splatSND, &mutantSND[0], &mutantSND[1]}; }
    static void Empty()
    {
        for (UInt32 i = 0; i < _GENER.Size(); ++i) {
            _GENER[i].Reset();
            _GENER[i].enabled = 0;
        }
        for (auto* pool : {&_MUTANT, &_FIRE}) {
            for (UInt32 i = 0; i < pool->Size(); ++i) {
                (*pool)[i].Reset();
                (*pool)[i].on = 0;
            }
        }
        weightstest::Forget();
    }

    // Slot `slot` of _MUTANT (mutantNum on it), reset, on and alive: `action`
    // at `frame`, its bottom centre at (x, bottom), facing `facing` (walking
    // at 2 px a tick), its in-bounds flag computed.
    static SpriteGH& Mutant(UInt32 slot, SInt16 action, SInt16 x, SInt16 bottom, SInt8 facing = 1, SInt8 frame = 0)
    {
        SpriteGH& m = _MUTANT[slot];
        m.Reset();
        StartAction(m, action);
        m.frameIndex = frame;
        CenterRectToFrame(&m.rect, x, bottom, m.CurrentFrame());
        mac::OffsetRect(&m.rect, 0, SInt16(bottom - m.rect.bottom));
        m.Activate();
        m.alive = 1;
        m.kind = 1;
        m.timer3 = 1;
        m.facing = facing;
        m.flipH = facing < 0 ? 1 : 0;
        m.velH = 2 * facing;
        m.CheckInBounds();
        mutantNum = SInt8(slot);
        return m;
    }
    // A 16 x 32 hero with his bottom centre at (x, bottom).
    static void HeroAt(SInt16 x, SInt16 bottom)
    {
        HERO.rect = HERO.realRect = Rect{SInt16(bottom - 32), SInt16(x - 8), bottom, SInt16(x + 8)};
    }
    // `n` ticks: the animation tick, then the logic tick.
    static void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            AnimateMutants();
            MoveMutants();
        }
    }
    // A seed whose next draws satisfy `wanted`, one test per draw.
    static UInt32 SeedFor(std::initializer_list<std::function<bool(UInt32)>> wanted)
    {
        for (UInt32 seed = 1;; ++seed) {
            UInt32 s = seed;
            bool all = true;
            for (const auto& w : wanted) all = all && w(UInt32(SubRandom_Seed(&s)));
            if (all) return seed;
        }
    }
    static void CentreOn(SpriteGH& m, SInt16 h, SInt16 v)
    {
        OffsetSprite(m, SInt16(h - CentreX(m.rect)), SInt16(v - CentreY(m.rect)));
    }
    // The cells whose hanging weight dropped, in order.
    static std::vector<SInt32> WeightsDropped() { return weightstest::CellsDropped(); }
    // The floor along row `row` (its top at 32 x row), columns from .. to.
    void Floor(SInt16 row, SInt16 from = 0, SInt16 to = 19) { Row(row, from, to, kFloor); }

    char tables[3]{};
    std::array<Ptr, 3> saved{};
    UInt8 savedWave = 0, savedQuota = 0;
};

}  // namespace mutanttest
