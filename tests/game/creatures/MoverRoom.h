// What the tests of the shared movers and the stone bodies share: the blast
// tests' room (20 x 12 cells of 32 px, mask tiles for solid wall, floor and
// water, every frame 16 x 16, two voices of the test's own) with the action
// rect over the whole room, the screen 640 x 480, the mover pools empty and typed, and helpers
// that place a sprite and read the sound a voice took.
#pragma once

#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Stone.h"
#include "tests/game/rooms/BlastRoom.h"

namespace movertest {

using blasttest::kFloor;
using blasttest::Set;
using blasttest::kSolid;
using blasttest::kWater;

class MoverRoom : public blasttest::BlastRoom {
protected:
    void SetUp() override
    {
        BlastRoom::SetUp();
        mainLEVEL.actionRect = mainLEVEL.bounds;
        AssignSpriteTypes();
        AllPoolsOff();
        movePARAMS.Reset();
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        for (SndCommand2* s : {&mudSND, &freezeSND, &crumbleSND, &flameSND}) s->sampleHandle = mac::NewHandleClear(64);
    }
    void TearDown() override
    {
        AllPoolsOff();
        for (SndCommand2* s : {&mudSND, &freezeSND, &crumbleSND, &flameSND}) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        mainRECT = savedMain;
        BlastRoom::TearDown();
    }
    static void AllPoolsOff()
    {
        herotest::AllOff(_ITEM);
        herotest::AllOff(_WEAP);
        herotest::AllOff(_PEST);
        herotest::AllOff(_CROW);
        herotest::AllOff(_ENEMY);
        herotest::AllOff(_GUARD);
        herotest::AllOff(_SPEC);
    }
    // A row of cells of one mask in layer 2, columns from .. to.
    void Row(SInt16 row, SInt16 from, SInt16 to, SInt16 mask) { Fill(row, from, to, mask); }
    void Column(SInt16 column, SInt16 from, SInt16 to, SInt16 mask)
    {
        for (SInt16 r = from; r <= to; ++r) room->Put(2, column, r, mask);
    }

    // A sprite of the pool's slot 0, reset and on, `w` x `h` with its
    // top-left at (left, top), facing right, still this tick (old rect =
    // rect).
    template <typename T>
    static T& Place(Array<T>& pool, SInt16 left, SInt16 top, SInt16 w = 16, SInt16 h = 16)
    {
        T& s = pool[0];
        const SInt16 type = s.type;
        s.Reset();
        s.SetType(type);
        s.rect = s.oldRect = Rect{top, left, SInt16(top + h), SInt16(left + w)};
        s.Activate();
        s.alive = 1;
        s.facing = 1;
        return s;
    }
    // The voice that took `sound`; null when none did.
    MixerChannel* VoiceOf(const SndCommand2& sound)
    {
        for (auto& v : voices)
            if (v.CurrentSound() == &sound) return &v;
        return nullptr;
    }

    Rect savedMain{};
};

}  // namespace movertest
