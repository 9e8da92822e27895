// What the tests of the bosses' animation tick and of the boss projectiles
// share: a room of 20 x 12 cells (640 x 384 px) with mask tiles of the wall
// classes a knife meets, the view over the whole room, every frame 16 x 16
// (put back afterwards, with any size a test gives a frame), the boss, boss
// projectile and extras pools empty, the hero far away in a jump, no kept
// effect, no white flash, and the random seed put back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace bossanim {

// Mask tiles: solid (255), wood (138), a floor class a knife passes (200),
// the lowest solid class (252), and a solid wall only 4 px thick (x 4 to 7
// of its cell).
constexpr SInt16 kSolid = 1, kWood = 2, kFloor = 3, kLowSolid = 4, kThin = 5;

class BossAnimationRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(16, 16);
        savedLevel = APPL.level;
        APPL.level = &mainLEVEL;
        savedMasks = mainLEVEL.maskTable;
        room.FillMask(kSolid, 255);
        room.FillMask(kWood, 138);
        room.FillMask(kFloor, 200);
        room.FillMask(kLowSolid, 252);
        room.PaintMask(kThin, [](int x, int) { return UInt8(x >= 4 && x < 8 ? 255 : 0); });
        mainLEVEL.destRect = Rect{0, 0, 384, 640};
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        herotest::AllOff(_BOSS);
        herotest::AllOff(_BOSSPOW);
        herotest::AllOff(_EXTRA);
        HERO.Reset();
        HERO.action = jumpFRAME_ID;
        HERO.rect = Rect{-500, -500, -440, -470};
        whiteFade = 0;
        savedSeed = mainSEED;
    }
    void TearDown() override
    {
        gameStepTRACE = nullptr;
        herotest::AllOff(_BOSS);
        herotest::AllOff(_BOSSPOW);
        herotest::AllOff(_EXTRA);
        HERO.Reset();
        whiteFade = 0;
        mainSEED = savedSeed;
        mainLEVEL.maskTable = savedMasks;
        APPL.level = savedLevel;
    }

    // A wall of mask `mask` (layer 3) down column `column`.
    void Wall(SInt16 column, SInt16 mask)
    {
        for (SInt16 r = 0; r < 12; ++r) room.Put(3, column, r, mask);
    }
    // Every frame of `frames` sized w x h, its hot rect 0 the whole frame.
    template <std::size_t N>
    static void Size(Frame (&frames)[N], SInt16 w, SInt16 h)
    {
        for (Frame& f : frames) {
            f.setFrame(0, 0, w, h);
            f.setHotRect(0, 0, 0, w, h);
        }
    }
    // A sprite of `pool` in `slot` showing frame `frame` of `action`, on, its
    // rect the frame's size centred on (h, v) (16 x 16 for an action with no
    // frames), no delay.
    template <typename T>
    static T& Put(Array<T>& pool, UInt32 slot, SInt16 action, SInt8 frame, SInt16 h, SInt16 v)
    {
        T& s = pool[slot];
        s.Reset();
        StartAction(s, action);
        s.frameIndex = frame;
        if (const Frame* f = s.CurrentFrame())
            CenterRectToFrame(&s.rect, h, v, f);
        else
            s.rect = Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
        s.Activate();
        return s;
    }

    RoomFixture room{20, 12};
    SavedFrames savedFrames;  // put back after TearDown
    Level* savedLevel = nullptr;
    decltype(mainLEVEL.maskTable) savedMasks{};
    UInt32 savedSeed = 0;
};

}  // namespace bossanim
