// The villain's tests' room: "Morvask's Throne Room" as a built-in room of
// 20 x 15 cells (640 x 480 px), the view over all of it.
//
//   row 13: a floor (class 200, layer 3) across the room (top y = kFloorTop);
//   columns 0 and 19: solid walls (class 255) from top to bottom;
//   the throne: kThroneCell, the cell of the villain's marker (row 12,
//           column 9), where the tests place him.
//
// Every frame is 16 x 16 with its hot rect 0 the whole frame, the villain's
// own 48 x 64 (put back afterwards); the boss, projectile, extras, effects,
// lift and mug pools are empty; the hero stands far left on the floor; no
// kept effect; the story globals, the input lock, the random
// seed and the room's place on the screen are put back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace throne {

constexpr SInt16 kFloor = 1, kSolid = 2;
constexpr SInt16 kFloorRow = 13;
constexpr SInt16 kFloorTop = kFloorRow * RoomFixture::kCell;  // 416
constexpr SInt32 kThroneCell = 12 * 20 + 9;
constexpr SInt16 kVillainW = 48, kVillainH = 64;

class ThroneRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(16, 16);
        for (Frame* frames : {mvsitFRAME, mvwalkFRAME, mvdefendFRAME, mvthrowknifeFRAME, mvhitFRAME, mvlungeFRAME,
                              mvshakeFRAME, mvjumpFRAME, mvstandFRAME, mvlaughFRAME})
            frames[0].setFrame(0, 0, kVillainW, kVillainH);
        savedLevel = APPL.level;
        APPL.level = &mainLEVEL;
        savedMasks = mainLEVEL.maskTable;
        std::memcpy(savedName, levelNAME, sizeof savedName);
        savedBuiltIn = mainLEVEL.builtIn;
        std::memcpy(levelNAME, "\x15Morvask's Throne Room", 22);
        mainLEVEL.builtIn = 1;
        room.FillMask(kFloor, 200);
        room.FillMask(kSolid, 255);
        for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, kFloorRow, kFloor);
        for (SInt16 r = 0; r < 15; ++r) {
            room.Put(3, 0, r, kSolid);
            room.Put(3, 19, r, kSolid);
        }
        savedDest = mainLEVEL.destRect;
        mainLEVEL.destRect = Rect{0, 0, 480, 640};
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        PoolsOff();
        HERO.Reset();
        HERO.action = standFRAME_ID;
        HERO.rect = Rect{SInt16(kFloorTop - 48), 40, kFloorTop, 72};
        HERO.realRect = HERO.rect;
        HERO.on = HERO.alive = 1;
        savedSeed = mainSEED;
    }
    void TearDown() override
    {
        gameStepTRACE = nullptr;
        PoolsOff();
        HERO.Reset();
        whiteFade = 0;
        inputsLOCK = 0;
        storyMODE = 0;
        morvaskDEFEAT = 0;
        mvStartStory = mvEndStory = 0;
        storyTextNUM = 0;
        morvaskEndSTAGE = perrinEndSTAGE = 0;
        mainSEED = savedSeed;
        mainLEVEL.maskTable = savedMasks;
        mainLEVEL.builtIn = savedBuiltIn;
        mainLEVEL.destRect = savedDest;
        std::memcpy(levelNAME, savedName, sizeof savedName);
        APPL.level = savedLevel;
    }

    static void PoolsOff()
    {
        herotest::AllOff(_BOSS);
        herotest::AllOff(_BOSSPOW);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_SPEC);
        herotest::AllOff(_LIFT);
        herotest::AllOff(_MUG);
        MORVASK.Reset();
        ALDOUS.Reset();
    }

    RoomFixture room{20, 15};
    SavedFrames savedFrames;  // put back after TearDown
    Level* savedLevel = nullptr;
    decltype(mainLEVEL.maskTable) savedMasks{};
    Str255 savedName{};
    UInt8 savedBuiltIn = 0;
    Rect savedDest{};
    UInt32 savedSeed = 0;
};

}  // namespace throne
