// What the tests of the storm clouds, moths and slot machines share: the
// mover pools' room (tests/game/creatures/MoverRoom.h: 20 x 12 cells of
// 32 px, every frame 16 x 16, two voices of the test's own) with a floor
// (class 140) along row 10, its top at y = 320; the clock at 23:00; the
// clouds, moths, generators, extras and sparks off; the sounds these play
// given samples, the hero's voice a third of the test's. Ticks run the game's
// own drivers: MoveExtras for the logic tick, AnimateExtras for the
// animation tick.
#pragma once

#include <array>

#include "engine/gfx/Sprites.h"
#include "game/creatures/Extras.h"
#include "game/hero/HeroShared.h"
#include "tests/game/creatures/MoverRoom.h"
#include "tests/game/creatures/SparkBursts.h"

namespace hazardtest {

constexpr SInt16 kFloorRow = 10;
constexpr SInt16 kFloorTop = kFloorRow * 32;

class HazardRoom : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        Row(kFloorRow, 0, blasttest::kColumns - 1, blasttest::kFloor);
        savedTime = gameTIME;
        gameTIME.Set(23, 0, 0);
        savedHeroVoice = heroCHAN;
        heroCHAN = &heroVoice;
        for (SndCommand2* s : Sounds()) s->sampleHandle = mac::NewHandleClear(64);
        for (UInt32 i = 0; i < levelEXTRA.switchReady.Size() && i < 16; ++i) savedReady[i] = levelEXTRA.switchReady[i];
        Off();
    }
    void TearDown() override
    {
        Off();
        Cond(kCondShieldStruck) = 0;  // kept by the hero's reset
        for (UInt32 i = 0; i < levelEXTRA.switchReady.Size() && i < 16; ++i) levelEXTRA.switchReady[i] = savedReady[i];
        for (SndCommand2* s : Sounds()) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        heroVoice.Stop();
        heroCHAN = savedHeroVoice;
        gameTIME = savedTime;
        MoverRoom::TearDown();
    }
    static std::array<SndCommand2*, 6> Sounds()
    {
        return {&lightningSND, &shieldgetSND, &slotsSND[0], &slotsSND[1], &stepSND[1], &yellSND};
    }
    static void Off()
    {
        herotest::AllOff(_CLOUD);
        herotest::AllOff(_FLY);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_ITEM);
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        sparktest::AllOff();
        levelEXTRA.lightningCount = 0;
    }
    // Logic ticks as the frame runs them: the old rects first.
    static void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            SetSpriteOldRects();
            MoveExtras();
        }
    }
    static void Animate(int n = 1)
    {
        for (int i = 0; i < n; ++i) AnimateExtras();
    }
    // Frame i of an array `w` x `h`, its solid area the whole frame.
    static void SizeFrame(Frame* array, int i, SInt16 w, SInt16 h)
    {
        array[i].setFrame(0, 0, w, h);
        array[i].setHotRect(0, 0, 0, w, h);
    }
    void Silence()
    {
        for (auto& v : voices) v.Stop();
        heroVoice.Stop();
    }
    bool PlayedOnHero(const SndCommand2& sound) const { return heroVoice.CurrentSound() == &sound; }

    Time savedTime{};
    MixerChannel heroVoice;
    MixerChannel* savedHeroVoice = nullptr;
    UInt8 savedReady[16]{};
};

}  // namespace hazardtest
