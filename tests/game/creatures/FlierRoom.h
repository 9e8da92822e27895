// What the tests of the vultures, crows and flyers share: the movers' room
// (tests/game/creatures/MoverRoom.h) with the activity rect 32 px beyond the
// action rect, stand-in stone and fire tables, the test's sounds given
// samples so that a voice takes them, a sprite placed in a pool's slot, and
// logic ticks of a pool (each beginning a new tick: old rects = rects).
#pragma once

#include <vector>

#include "tests/game/creatures/MoverRoom.h"

namespace fliertest {

class FlierRoom : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        const Rect& a = mainLEVEL.actionRect;
        mainLEVEL.liveRect = Rect{SInt16(a.top - 32), SInt16(a.left - 32), SInt16(a.bottom + 32), SInt16(a.right + 32)};
        saved[0] = stoneTABLE;
        saved[1] = fireTABLE;
        stoneTABLE = stone;
        fireTABLE = fire;
        for (SndCommand2* s : Sounds()) s->sampleHandle = mac::NewHandleClear(64);
    }
    void TearDown() override
    {
        stoneTABLE = saved[0];
        fireTABLE = saved[1];
        for (SndCommand2* s : Sounds()) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        MoverRoom::TearDown();
    }
    // The sounds the test listens for.
    virtual std::vector<SndCommand2*> Sounds() const = 0;

    // Slot `slot` of the pool, reset (its type kept), on and alive, showing
    // frame `frame` of `action` centred on (h, v), facing `facing`.
    static SpriteGH& Placed(Array<SpriteGH>& pool, UInt32 slot, SInt16 action, SInt8 frame, SInt16 h, SInt16 v,
                            SInt8 facing)
    {
        SpriteGH& s = pool[slot];
        const SInt16 type = s.type;
        s.Reset();
        s.SetType(type);
        StartAction(s, action);
        s.frameIndex = frame;
        CenterRectToFrame(&s.rect, h, v, s.CurrentFrame());
        s.Activate();
        s.alive = 1;
        s.facing = facing;
        s.flipH = facing == -1 ? 1 : 0;
        return s;
    }
    // n logic ticks of the pool's mover.
    static void Ticks(Array<SpriteGH>& pool, void (*mover)(), int n)
    {
        for (int i = 0; i < n; ++i) {
            for (UInt32 p = 0; p < pool.Size(); ++p) pool[p].oldRect = pool[p].rect;
            mover();
        }
    }

    char stone[1]{}, fire[1]{};
    Ptr saved[2]{};
};

}  // namespace fliertest
