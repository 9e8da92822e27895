// What the guards' tests share: the movers' room (20 x 12 cells of 32 px,
// 640 x 384, its middle at x 320, the activity rect 32 px around it) with a
// floor along row 8 (its top at y
// 256), a mask tile solid only in its upper half (a wall at chest height),
// the guards' frames sized (walking 32 x 48; falling 32 x 48, 32 x 40,
// 48 x 24, 56 x 16; doors 32 x 48; bolts 24 x 4), the guard, bolt, door,
// trap, generator and effect pools empty, stand-ins for the colour tables,
// the guards' sounds armed on the fixture's two voices, and the hero far
// away.
#pragma once

#include <array>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Bolts.h"
#include "game/creatures/Guards.h"
#include "game/creatures/HitHandlers.h"
#include "game/rooms/Gates.h"
#include "tests/game/creatures/MoverRoom.h"

namespace guardtest {

constexpr SInt16 kFloorRow = 8, kFloorTop = 256, kRoomMiddle = 320;
constexpr SInt16 kChestWall = 5;  // solid in the upper half of its cell

class GuardRoom : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        Size(guardwalkFRAME, 32, 48);
        const SInt16 fall[4][2] = {{32, 48}, {32, 40}, {48, 24}, {56, 16}};
        for (int i = 0; i < 4; ++i) Size(guardfallFRAME + i, fall[i][0], fall[i][1], 1);
        Size(doorFRAME, 32, 48);
        Size(arrowFRAME, 24, 4);
        Size(arrowstickFRAME, 24, 4);
        room->PaintMask(kChestWall, [](int, int y) { return UInt8(y < 16 ? 255 : 0); });
        Row(kFloorRow, 0, 19, movertest::kFloor);
        mainLEVEL.viewRect = mainLEVEL.bounds;
        mainLEVEL.liveRect = mainLEVEL.bounds;
        mac::InsetRect(&mainLEVEL.liveRect, -32, -32);
        Pools();
        saved = {mvguardTABLE, fireTABLE, stoneTABLE};
        mvguardTABLE = &tables[0];
        fireTABLE = &tables[1];
        stoneTABLE = &tables[2];
        for (SndCommand2* s : Sounds()) s->sampleHandle = mac::NewHandleClear(64);
    }
    void TearDown() override
    {
        for (SndCommand2* s : Sounds()) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        mvguardTABLE = saved[0];
        fireTABLE = saved[1];
        stoneTABLE = saved[2];
        Pools();
        MoverRoom::TearDown();
    }
    static void Pools()
    {
        herotest::AllOff(_GUARD);
        herotest::AllOff(_ARROW);
        herotest::AllOff(_GDOOR);
        herotest::AllOff(_TRAP);
        herotest::AllOff(_SPEC);
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].Reset();
        BARRIER.Reset();
    }
    // `count` frames from `first` take the size w x h, their hot rect 0 the
    // whole frame.
    template <size_t N>
    static void Size(Frame (&frames)[N], SInt16 w, SInt16 h)
    {
        Size(frames, w, h, SInt32(N));
    }
    static void Size(Frame* first, SInt16 w, SInt16 h, SInt32 count)
    {
        for (SInt32 i = 0; i < count; ++i) {
            first[i].setFrame(0, 0, w, h);
            first[i].setHotRect(0, 0, 0, w, h);
        }
    }

    // A guard made as the room makes one, centred on h, standing on the
    // floor, then turned to `facing`.
    static SpriteGH& Walker(SInt16 h, SInt8 facing)
    {
        EXPECT_EQ(NewGuard(h, 200, -1, 0), 1);
        SpriteGH& g = _GUARD[UInt32(guardNum)];
        g.facing = facing;
        g.flipH = facing < 0 ? 1 : 0;
        SetGuardArmPosition();
        return g;
    }
    // The hero, 24 x 48, centred on h with his bottom at `bottom`.
    static void HeroAt(SInt16 h, SInt16 bottom)
    {
        HERO.rect = HERO.realRect = Rect{SInt16(bottom - 48), SInt16(h - 12), bottom, SInt16(h + 12)};
    }
    bool Played(const SndCommand2& sound) const
    {
        return voices[0].CurrentSound() == &sound || voices[1].CurrentSound() == &sound;
    }
    void Hush()
    {
        for (MixerChannel& v : voices) v.Stop();
    }

private:
    static std::array<SndCommand2*, 6> Sounds()
    {
        return {&arrowSND, &vibrateSND, &guardfallSND, &guardhitSND, &doorSND[1], &barrierSND[0]};
    }
    char tables[3]{};
    std::array<Ptr, 3> saved{};
};

}  // namespace guardtest
