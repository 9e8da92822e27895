// The game screen's frame driver over a room built in code (60 x 40 cells as
// mainLEVEL, the hero standing in it, the camera snapped onto him; a
// built-in levels file of rooms of that size for the game screen to enter,
// "Ante Room ll" and "Ante Room"), on a
// manual clock that keeps the times slept until, with every step of the three
// loops traced. Everything it changes is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/app/Demo.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/OpenGL.h"
#include "engine/rooms/Levels.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Screens.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/Camera.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/InputHooks.h"
#include "game/shell/Startup.h"
#include "platform/Time.h"
#include "tests/engine/CursorAndEvents.h"
#include "tests/game/RoomFiles.h"
#include "tests/platform/FileTestSupport.h"

namespace {

// A manual clock that keeps the times slept until.
class PacingClock : public mac::ManualClock {
public:
    void SleepUntil(mac::UInt64 t) override
    {
        wakes.push_back(t);
        ManualClock::SleepUntil(t);
    }
    std::vector<mac::UInt64> wakes;
};

class GameScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::SetClock(&clock);
        ResetTimeCalibration();
        InitTime();
        clock.wakes.clear();
        mainRECT = Rect{0, 0, 480, 640};
        savedCursor = SavedCursorAndEvents{};

        savedLevels = gh3LevelsFILE;
        savedBuiltIn = builtInRefNUM;
        gh3LevelsFILE.Init();
        ASSERT_EQ(CreateFile(&gh3LevelsFILE, "GH3 Levels"_p, mac::FourCC("GH3a"), mac::FourCC("GH3l"), 0,
                             filetest::DirIDOf(levelsFolder.path()), 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&gh3LevelsFILE, 0, 1, 0), mac::noErr);
        builtInRefNUM = gh3LevelsFILE.refNum;
        const struct {
            SInt16 id;
            const char* name;
        } rooms[] = {{130, "Ante Room ll"}, {131, "Ante Room"}};
        for (const auto& r : rooms) ASSERT_EQ(AddCodeRoom(r.id, r.name, 60, 40, builtInCryptKEY), 0);

        room.Init(60, 40, 9, 0);
        room.destRect = viewRECT;
        APPL.level = &room;
        SetCameraView();
        HERO.Reset();
        HERO.alive = 1;
        HERO.rect = HERO.realRect = Rect{568, 784, 632, 816};
        CheckHeroScroll(1);
        UpdateScrollView(1);

        savedPlay = gamePLAY;
        savedFader = glFADER;  // the game screen fades out as it opens and closes
        PREFS.enhancedFPS = 0;
        PREFS.skipFrames = 0;
        gamePAUSE = gameOVER = gameQUIT = 0;
        applQUIT = quitEVENT = 0;
        inputsLOCK = 0;
        fpsInterpolate = 0;
        fpsTimer = grafxTimer = 0.0;
        nextTime = 0;
        helpSYST.active = 0;
        heroINPUT.Reset();
        mainDEMO.Reset();
        ResetFPSTimer();

        trace.clear();
        gameStepTRACE = [](const char* step) { trace.emplace_back(step); };
    }

    void TearDown() override
    {
        gameStepTRACE = nullptr;
        gamePLAY = savedPlay;  // a test that opens the game screen leaves it in play
        glFADER = savedFader;
        mainDEMO.Reset();
        room.Dispose();
        APPL.level = nullptr;
        CloseFile(&gh3LevelsFILE);
        gh3LevelsFILE = savedLevels;
        levelEXTRA.bombWall.ManualInit(0);
        levelEXTRA.bombWall.SetName("(unnamed)"_p, -1);
        builtInRefNUM = savedBuiltIn;
        ResetScreensForTesting();
        mac::SetClock(nullptr);
        ResetTimeCalibration();
        mainRECT = savedMainRect;
        savedCursor.Restore();
    }

    static int Count(const char* step) { return int(std::count(trace.begin(), trace.end(), step)); }
    // Logic steps run: one animation tick each.
    static int LogicSteps() { return Count("DoSideExit()"); }

    // The steps run since the last clear, by name.
    static inline std::vector<std::string> trace;

    PacingClock clock;
    filetest::TempFolder levelsFolder;
    FileClass savedLevels;
    SInt16 savedBuiltIn = 0;
    UInt8 savedPlay = 0;
    GLFader savedFader{};
    SavedCursorAndEvents savedCursor;
    Level& room = mainLEVEL;
    Rect savedMainRect = mainRECT;
};

}  // namespace
