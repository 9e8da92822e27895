// What the tests of spiders, bottles, brooms and hopping buckets share: the
// movers' room (20 x 12 cells of 32 px, the view and the action rect over
// all of it, the activity rect 32 px beyond) with the pools of these
// creatures and the effects empty, frames of their own sizes (a broom's
// three sizes: 32 x 48, 24 x 36, 16 x 28, so that its foot offset is half
// its height), their sounds given samples so that a voice takes them, and a
// logic tick that first does what the animation tick's start does (old
// rects = rects).
#pragma once

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Bottles.h"
#include "game/creatures/Brooms.h"
#include "game/creatures/Buckets.h"
#include "game/creatures/HitEnemies.h"
#include "game/creatures/Pests.h"
#include "game/creatures/Spiders.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/MoverRoom.h"

namespace smallstest {

using blasttest::Cell;
using blasttest::CellRect;
using movertest::kFloor;
using movertest::kSolid;

// Broom frame sizes by size (0 large, 1 middle, 2 small).
constexpr SInt16 kBroomW[] = {32, 24, 16}, kBroomH[] = {48, 36, 28};

// Whether a draw makes a 1-in-n chance (its unsigned remainder is 0).
inline bool OneIn(SInt32 draw, UInt32 n)
{
    return UInt32(draw) % n == 0;
}

inline void SizeFrame(Frame* array, int i, SInt16 w, SInt16 h)
{
    array[i].setFrame(0, 0, w, h);
    array[i].setHotRect(0, 0, 0, w, h);
}

class SmallsRoom : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        // A stand-in stone table: what is not stone must not look like it.
        savedStone = stoneTABLE;
        stoneTABLE = reinterpret_cast<Ptr>(&stoneStandIn);
        const Rect& a = mainLEVEL.actionRect;
        mainLEVEL.liveRect = Rect{SInt16(a.top - 32), SInt16(a.left - 32), SInt16(a.bottom + 32), SInt16(a.right + 32)};
        Off();
        for (int s = 0; s < 3; ++s)
            for (int f = 0; f < 4; ++f) SizeFrame(broomFRAME, 4 * s + f, kBroomW[s], kBroomH[s]);
        SizeFrame(divideFRAME, 0, 40, 60);
        SizeFrame(spiderFRAME, 0, 16, 12);
        SizeFrame(spiderFRAME, 1, 18, 12);
        SizeFrame(spiderdropFRAME, 0, 16, 16);
        for (SndCommand2* s : Sounds()) s->sampleHandle = mac::NewHandleClear(64);
    }
    void TearDown() override
    {
        Off();
        stoneTABLE = savedStone;
        for (SndCommand2* s : Sounds()) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        MoverRoom::TearDown();
    }
    static std::vector<SndCommand2*> Sounds()
    {
        return {&spiderSND[0], &spiderSND[2], &bottleSND[0], &bottleSND[1], &broomSND[0], &broomSND[1], &stepSND[2]};
    }
    static void Off()
    {
        herotest::AllOff(_BROOM);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_ENEMY);
        herotest::AllOff(_PEST);
        herotest::AllOff(_ROCK);
        // What a blow of HitEnemies meets before the brooms.
        herotest::AllOff(_BOSS);
        herotest::AllOff(_MUG);
        herotest::AllOff(_BOSSPOW);
        herotest::AllOff(_BOULD);
        herotest::AllOff(_HENCH);
        herotest::AllOff(_MUTANT);
        herotest::AllOff(_EYE);
        MORVASK.on = 0;
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
    }
    bool Played(const SndCommand2& sound) { return VoiceOf(sound) != nullptr; }
    void Quiet()
    {
        for (auto& v : voices) v.Stop();
    }
    // Cells (column, from) .. (column, to) of mask `mask` in layer 2.
    void Wall(SInt16 column, SInt16 from, SInt16 to, SInt16 mask = kSolid) { Column(column, from, to, mask); }

    // One logic tick: the old rects first, as the animation tick leaves them.
    template <typename Mover>
    static void Tick(Mover mover, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            SetSpriteOldRects();
            mover();
        }
    }

    Ptr savedStone = nullptr;
    UInt16 stoneStandIn = 0;
};

}  // namespace smallstest
