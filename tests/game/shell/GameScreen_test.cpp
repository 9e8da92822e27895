#include "game/shell/GameScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Alerts.h"
#include "engine/core/Clocks.h"
#include "engine/app/Demo.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/rooms/Levels.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Screens.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/ExitZones.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/Camera.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "game/shell/Startup.h"
#include "platform/AppleEvents.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "platform/Time.h"

#include "tests/engine/DialogScript.h"
#include "tests/game/GameScreenFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

// A frame that took several tick lengths: one logic step, or one per tick
// due with "Skip Frames" up to five (its own and four to catch up); a frame
// on which no tick is due still runs one.
TEST_F(GameScreenTest, LogicStepsPerFrameFollowTheClock)
{
    struct Case {
        UInt8 enhanced, skip;
        double elapsedMs;
        int steps;
    };
    const Case cases[] = {
        {0, 0, 3 * 66 + 1, 1},
        {0, 1, 3 * 66 + 1, 3},
        {0, 0, 10, 1},
        {0, 1, 10, 1},
        {0, 1, 66, 1},
        {0, 1, 2 * 66, 1},
        {0, 1, 5 * 66 + 1, 5},
        {1, 1, 3 * 33 + 1, 3},
        {1, 0, 3 * 33 + 1, 1},
        // A stall: five steps, and the rest of the lag is dropped.
        {0, 1, 6 * 66 + 1, 5},
        {0, 1, 2000, 5},
        {0, 1, 60000, 5},
        {1, 1, 2000, 5},
    };
    for (const Case& c : cases) {
        PREFS.enhancedFPS = c.enhanced;
        PREFS.skipFrames = c.skip;
        fpsInterpolate = 1;  // with "Enhanced FPS": a logic frame
        ResetFPSTimer();
        clock.AdvanceMilliseconds(c.elapsedMs);
        trace.clear();
        gameSCREEN.Main();
        EXPECT_EQ(LogicSteps(), c.steps) << int(c.enhanced) << int(c.skip) << " " << c.elapsedMs;
        EXPECT_EQ(Count("HeroActions()"), c.steps);
        EXPECT_EQ(timerLag, 0);
    }
}

// After a stall the lag beyond the catch-up is gone: the next frame, on
// time, runs one step. A demo recorded or played runs one step per frame
// whatever the clock says, so that its stored answers meet the same frames.
TEST_F(GameScreenTest, CatchUpIsCappedAndNeverRunsDuringADemo)
{
    PREFS.skipFrames = 1;
    clock.AdvanceMilliseconds(5000);
    gameSCREEN.Main();
    trace.clear();
    gameSCREEN.Main();  // its sleep ended one frame period after the last one
    EXPECT_EQ(LogicSteps(), 1);

    const SInt32 savedBufferSize = APPL.demoBufferSize;
    APPL.demoBufferSize = 4096;
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "playing" : "recording");
        if (playing) {
            mainDEMO.Stop();
            mainDEMO.Reset();
            mainDEMO.Play();
        } else {
            mainDEMO.Record();
        }
        for (double elapsedMs : {3 * 66 + 1.0, 2000.0}) {
            ResetFPSTimer();
            clock.AdvanceMilliseconds(elapsedMs);
            trace.clear();
            gameSCREEN.Main();
            EXPECT_EQ(LogicSteps(), 1) << elapsedMs;
        }
    }
    mainDEMO.Stop();
    mainDEMO.Reset();
    APPL.demoBufferSize = savedBufferSize;
}

// Paced by its own sleeps for two seconds, the game runs the same number of
// logic steps in both modes; with "Enhanced FPS" on every second frame, and
// while paused on every frame.
TEST_F(GameScreenTest, EnhancedFpsRunsLogicOnAlternateFramesAtTheSameSpeed)
{
    // n frames after one that stores the mode's wake-up time: the logic
    // steps they ran and the clock time they took.
    auto run = [&](UInt8 enhanced, int frames, std::vector<int>* stepsAfterFrame) {
        PREFS.enhancedFPS = enhanced;
        gameSCREEN.Main();
        trace.clear();
        const mac::UInt64 start = clock.Nanoseconds();
        for (int i = 0; i < frames; ++i) {
            gameSCREEN.Main();
            if (stepsAfterFrame) stepsAfterFrame->push_back(LogicSteps());
        }
        return std::pair<int, mac::UInt64>(LogicSteps(), clock.Nanoseconds() - start);
    };
    std::vector<int> stepsAfterFrame;
    const auto normal = run(0, 30, nullptr);
    const auto enhanced = run(1, 60, &stepsAfterFrame);
    EXPECT_EQ(normal.first, 30);
    EXPECT_EQ(enhanced.first, 30);
    EXPECT_EQ(normal.second, 30u * 66666000u);
    EXPECT_EQ(enhanced.second, 60u * 33333000u);
    for (size_t i = 0; i < stepsAfterFrame.size(); ++i) EXPECT_EQ(stepsAfterFrame[i], int(i + 2) / 2) << i;

    gamePAUSE = 1;
    const UInt8 interpolate = fpsInterpolate;
    trace.clear();
    for (int i = 0; i < 4; ++i) gameSCREEN.Main();
    EXPECT_EQ(Count("HandleInputs()"), 4);
    EXPECT_EQ(LogicSteps(), 0);  // the animation is frozen
    EXPECT_EQ(Count("DrawGameView()"), 0);
    EXPECT_EQ(fpsInterpolate, interpolate);
}

// No sleep before the first frame; then each sleep ends one frame period
// after the previous one, whatever the frame's work took.
TEST_F(GameScreenTest, EachWaitEndsOneFramePeriodAfterThePrevious)
{
    for (UInt8 enhanced : {0, 1}) {
        PREFS.enhancedFPS = enhanced;
        nextTime = 0;
        clock.wakes.clear();
        const double work[] = {5.0, 20.0, 1.0, 30.0, 12.5};
        for (double ms : work) {
            clock.AdvanceMilliseconds(ms);
            gameSCREEN.Main();
        }
        ASSERT_EQ(clock.wakes.size(), 4u);
        const mac::UInt64 period = enhanced ? 33333000u : 66666000u;
        for (size_t i = 1; i < clock.wakes.size(); ++i)
            EXPECT_EQ(clock.wakes[i] - clock.wakes[i - 1], period) << int(enhanced) << " " << i;
    }
}

// The frame-rate text is rebuilt once more than 500 ms have passed, from the
// last frame's length.
TEST_F(GameScreenTest, FrameRateTextRefreshesEvery500Milliseconds)
{
    for (UInt8 enhanced : {0, 1}) {
        PREFS.enhancedFPS = enhanced;
        const std::string expected = enhanced ? "30 fps" : "15 fps";
        const double frameMs = enhanced ? 33.333 : 66.666;
        nextTime = 0;
        gameSCREEN.Main();
        std::vector<double> refreshes;
        for (int i = 0; i < 60; ++i) {
            const double before = fpsTimer;
            gameSCREEN.Main();
            if (fpsTimer != before) {
                refreshes.push_back(fpsTimer);
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(fpsSTR + 1), fpsSTR[0]), expected);
            }
        }
        ASSERT_GE(refreshes.size(), 2u);
        for (size_t i = 1; i < refreshes.size(); ++i) {
            EXPECT_GT(refreshes[i] - refreshes[i - 1], 500.0);
            EXPECT_LE(refreshes[i] - refreshes[i - 1], 500.0 + frameMs + 0.01);
        }
    }
}

// The steps of one frame, in order; the creature, boss and trap dispatchers'
// steps nested in theirs (no eye, bucket, broom, boss or trap is on).
TEST_F(GameScreenTest, LoopsCallTheirStepsInOrder)
{
    const std::vector<std::string> animation = {
        "DoSideExit()",      "SetSpriteOldRects()", "AnimateEnemies()", "AnimateGuards()",   "AnimateHenchmen()",
        "AnimatePests()",    "AnimateMutants()",    "AnimateCrows()",   "AnimateExtras()",
        "AnimateItems()", "AnimateWeaponSplashes()", "AnimateMugs()", "AnimateRoomExtras()", "AnimateFireSplashes()",
        "AnimateBoulderSplats()", "AnimateBombs()", "AnimateExplosions()", "AnimateSpellSprite()", "AnimateWater()",
        "AnimateStalactites()", "AnimateSpells()", "AnimateStars()", "AnimateTorches()", "AnimateMarker()",
        "AnimateVultures()",
        "AnimateTraps()",    "AnimateHero()",       "AnimateAldous()",  "AnimateDoor()",     "AnimateMorvask()",
        "AnimateBossProjectiles()", "AnimateSwitches()", "AnimateRocks()", "AnimateLifts()",
    };
    const std::vector<std::string> logic = {
        "UpdateSystemActivity(1)", "HandleInputs()",     "ActivateViewSprites(0)", "HealthCountdown()",
        "RefillLives()",           "DayNightProcess()",  "HeroActions()",          "CheckGenerators()",
        "MoveBricks()",            "MoveRopes()",        "MoveHero()",             "MoveWeapons()",
        "MoveRocks()",             "MoveEnemies()",      "MoveBosses()",           "MoveMorvask()",
        "MoveAldous()",            "MoveMorvaskArmor()", "MoveBossProjectiles()",  "MoveCrows()",
        "MoveGuards()",            "MovePests()",        "MoveHenchmen()",         "MoveBoulders()",
        "MoveBuckets()",           "MoveBrooms()",       "MoveMutants()",          "MoveExtras()",
        "MoveMugs()", "MoveRoomExtras()", "CheckTorches()", "MoveItems()", "MoveBombs()", "MoveMoths()",
        "MoveFireballs()", "MoveSpells()", "MoveMarker()", "MoveSparks()", "MoveClouds()", "MoveSpikeWall()",
        "MoveSpecials()",          "MoveEyes()",         "MoveTraps()",
        "MoveLasers()",            "AnimateSpecials()",  "PulseOrb()",             "MoveSlaves()",
        "MoveLifts()",
        "BounceLifts()",           "CheckSpriteWarpExits()", "SetHeroReal()",      "HeroCheckHits()",
        "AnimateLevelPieces()",    "AnimateStoryText()",
    };
    const std::vector<std::string> camera = {"CheckHeroScroll(0)", "UpdateScrollView(0)"};
    const std::vector<std::string> drawing = {"DrawGameView()", "FlushToScreen_GH()"};

    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };

    gameSCREEN.Main();
    EXPECT_EQ(trace, join({animation, logic, camera, camera, drawing}));

    // "Enhanced FPS" steps the camera once per frame; training adds its
    // script right after the activity report.
    PREFS.enhancedFPS = 1;
    fpsInterpolate = 1;
    helpSYST.active = 1;
    trace.clear();
    gameSCREEN.Main();
    std::vector<std::string> training = logic;
    training.insert(training.begin() + 1, "TrainingProcess()");
    EXPECT_EQ(trace, join({animation, training, camera, drawing}));

    // Paused: the animation and the drawing stop, the logic tick only reads
    // the inputs.
    helpSYST.active = 0;
    gamePAUSE = 1;
    trace.clear();
    gameSCREEN.Main();
    EXPECT_EQ(trace, (std::vector<std::string>{"UpdateSystemActivity(1)", "HandleInputs()"}));
}

// Quit requests: while no demo runs, Escape, Command-Q, the quit event and
// the Escape input need ask to quit; during a recording nothing but the
// logic tick's own Escape does; during a playback any input ends the
// playback and locks the input instead.
TEST_F(GameScreenTest, EventLoopQuitsOrInterruptsThePlayback)
{
    EventLoop();
    EXPECT_EQ(gameQUIT, 0);
    quitEVENT = 1;
    EventLoop();
    EXPECT_EQ(gameQUIT, 1);
    quitEVENT = gameQUIT = 0;
    heroINPUT.escape = 1;
    EventLoop();
    EXPECT_EQ(gameQUIT, 1);
    gameQUIT = 0;

    APPL.demoBufferSize = 1000;
    mainDEMO.Record();
    EventLoop();
    EXPECT_EQ(gameQUIT, 0);
    heroINPUT.escape = 0;
    mainDEMO.Stop();
    mainDEMO.Reset();

    struct Case {
        UInt8 appQuit;
        bool keyHeld;
        bool interrupted;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{0, true, true}}) {
        mainDEMO.Play();
        applQUIT = c.appQuit;
        if (c.keyHeld) {
            mac::InjectKey(mac::scan::A, true);
            mac::PumpEvents();
        }
        gameOVER = inputsLOCK = 0;
        EventLoop();
        if (c.keyHeld) {
            mac::InjectKey(mac::scan::A, false);
            mac::PumpEvents();
        }
        EXPECT_EQ(mainDEMO.GetState(), c.interrupted ? Demo::kIdle : Demo::kPlaying);
        EXPECT_EQ(gameOVER, c.interrupted);
        EXPECT_EQ(inputsLOCK, c.interrupted);
        EXPECT_EQ(gameQUIT, 0);
        mainDEMO.Reset();
        applQUIT = 0;
    }
    // A played-out demo ends the game at the next animation tick.
    mainDEMO.Play();
    mainDEMO.Stop();
    gameOVER = 0;
    AnimationLoop();
    EXPECT_EQ(gameOVER, 1);
    EXPECT_EQ(mainDEMO.GetState(), Demo::kIdle);
    EXPECT_EQ(GetScreenState(), 2);
}

UInt8 saveDemoCalls = 0;

// A quit ends the game without asking in the save rooms, for a demo hero and
// after a recording was saved; elsewhere the quit box asks, and "Cancel"
// goes on playing. Escape asks to end the game only; a quit request of the
// program (Command-Q, the close box) asks the same and, once the game ends,
// leaves applQUIT set, so that the main screen under it closes and the
// program ends.
TEST_F(GameScreenTest, QuitAsksOnlyWhenProgressWouldBeLost)
{
    struct Case {
        SInt16 room;
        UInt8 noSave;
        bool recording;
        UInt32 answer;  // the box's button: 0 "Quit", 1 "Cancel"
        UInt8 ends;
    };
    const Case cases[] = {
        {129, 0, false, 1, 1}, {160, 0, false, 1, 1}, {172, 0, false, 1, 1}, {12, 0, false, 1, 0},
        {12, 0, false, 0, 1},  {12, 1, false, 1, 1},  {12, 0, true, 1, 1},
    };
    APPL.demoBufferSize = 1000;
    APPL.saveDemo = [] {
        ++saveDemoCalls;
        return UInt8(1);
    };
    for (bool programQuit : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(programQuit ? "program quit" : "Escape") + " room " + std::to_string(c.room) +
                         " answer " + std::to_string(c.answer));
            ResetScreensForTesting();
            levelNUM = c.room;
            room.builtIn = 1;
            heroFILE.noSave = c.noSave;
            saveDemoCalls = 0;
            if (c.recording) mainDEMO.Record();
            mac::ReporterReset();
            mac::ReporterScript(c.answer);
            gameQUIT = 1;
            applQUIT = programQuit ? 1 : 0;
            gameOVER = 0;
            morvaskDEFEAT = 1;
            AnimationLoop();
            EXPECT_EQ(gameOVER, c.ends);
            EXPECT_EQ(saveDemoCalls, c.recording ? 1 : 0);
            EXPECT_EQ(gameQUIT, 0);
            EXPECT_EQ(applQUIT, programQuit && c.ends ? 1 : 0);
            EXPECT_EQ(quitEVENT, 0);
            EXPECT_EQ(confirmQuit, 0);
            EXPECT_EQ(morvaskDEFEAT, c.ends ? 0 : 1);  // a quit never leads to the end screen
            EXPECT_EQ(GetScreenState(), c.ends ? 2 : 0);
            mainDEMO.Stop();
            mainDEMO.Reset();
            applQUIT = 0;
        }
    }
    mac::ReporterReset();
    APPL.saveDemo = nullptr;
    heroFILE.noSave = 0;
    levelNUM = 0;
}

// The quit box's question: outside training it names the way to save, in
// training (which saves nothing) it speaks of the course that quitting ends.
TEST_F(GameScreenTest, TheQuitQuestionSpeaksOfTheCourseInTraining)
{
    const struct {
        UInt8 training;
        const char* question;
    } cases[] = {
        {0,
         "Are you sure you want to quit without saving?  To auto-save your progress, you must return to the "
         "Ante Room ll."},
        {1,
         "Are you sure you want to leave the training course?  Leaving ends the course, and it starts again from "
         "the first lesson next time."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.training ? "training" : "play");
        ResetScreensForTesting();
        levelNUM = 12;
        room.builtIn = 1;
        helpSYST.active = c.training;
        heroFILE.noSave = 0;  // a hero that saves: the box is asked
        mac::ReporterReset();
        mac::ReporterScript(1);  // "Cancel"
        gameQUIT = 1;
        applQUIT = 0;
        gameOVER = 0;
        AnimationLoop();
        ASSERT_NE(mac::ReporterRecent(0), nullptr);
        EXPECT_EQ(filetest::Text(mac::ReporterRecent(0)->message), c.question);
        EXPECT_EQ(gameOVER, 0) << "cancelled";
    }
    helpSYST = HelpSystem{};
    mac::ReporterReset();
    levelNUM = 0;
}

// A quit the system orders (SIGTERM) ends the game and the program without
// the quit box, where the player's own quit request would be asked about:
// nobody may be there to answer.
TEST_F(GameScreenTest, ASigtermInPlayEndsTheProgramWithoutAsking)
{
    ResetScreensForTesting();
    levelNUM = 12;
    room.builtIn = 1;
    mac::InstallTerminationSignal();
    std::raise(SIGTERM);
    mac::ReporterReset();
    mac::ReporterScript(1);  // "Cancel", had the box been shown
    gameQUIT = applQUIT = 1;
    gameOVER = 0;
    AnimationLoop();
    EXPECT_EQ(mac::ReporterCount(), 0) << "the quit box was shown";
    EXPECT_EQ(gameOVER, 1);
    EXPECT_EQ(applQUIT, 1) << "the main screen under the game closes too";
    std::signal(SIGTERM, SIG_DFL);
    mac::ResetEventsForTesting();
    mac::FlushPendingAppleEvents();  // the quit the signal queued for the program
    mac::ReporterReset();
    applQUIT = gameQUIT = 0;
    levelNUM = 0;
}

// The fireplace: below 12 it cools by one every second tick; from 12 it
// burns up to 80 in 68 ticks and opens the witch's cave on the next one.
TEST_F(GameScreenTest, FireplaceCoolsBurnsAndOpensTheCave)
{
    levelEXTRA.fireHeat = 3;
    levelEXTRA.fireCool = 0;
    std::vector<int> heat;
    for (int i = 0; i < 8; ++i) {
        GameLoop();
        heat.push_back(levelEXTRA.fireHeat);
    }
    EXPECT_EQ(heat, (std::vector<int>{2, 2, 1, 1, 0, 0, 0, 0}));

    const SInt32 cell = 20 * 60 + 10;
    levelEXTRA.fireCell = UInt16(cell);
    room.SetPiece(4, cell + 1, 77);
    heroFILE.witchCaveOpen = 0;
    levelEXTRA.fireHeat = 12;
    for (int i = 0; i < 68; ++i) GameLoop();
    EXPECT_EQ(levelEXTRA.fireHeat, 80);
    EXPECT_EQ(heroFILE.witchCaveOpen, 0);
    GameLoop();
    EXPECT_EQ(levelEXTRA.fireHeat, 0);
    EXPECT_EQ(heroFILE.witchCaveOpen, 1);
    EXPECT_EQ(room.GetPiece(4, cell - 60), 8809);
    EXPECT_EQ(room.GetPiece(4, cell), 9065);
    EXPECT_EQ(room.GetPiece(4, cell + 1), 0);
    heroFILE.witchCaveOpen = 0;
}

// A hero dying on a conveyor belt (or rolling off) gets his death timer
// extended once to GameSecs(5.0).
TEST_F(GameScreenTest, DeathOnAConveyorIsExtendedOnce)
{
    HERO.conditionFlags[kCondDeathTimer] = 2;
    HERO.conditionFlags[kCondConveyorPush] = UInt8(-3);
    deathExtend = 0;
    GameLoop();
    EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer], 74);
    EXPECT_EQ(deathExtend, 1);
    GameLoop();
    EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer], 73);
    HERO.conditionFlags[kCondDeathTimer] = 0;
    HERO.conditionFlags[kCondConveyorPush] = 0;
    deathExtend = 0;
}

// The virtual mouse follows the aim inputs and stays inside the game rect.
TEST_F(GameScreenTest, VirtualMouseFollowsTheAimAndStaysInTheGameRect)
{
    struct Case {
        Point start;
        UInt8 up, down;
        SInt16 step;
        SInt16 v;
    };
    const Case cases[] = {
        {{100, 50}, 1, 0, 0, 84}, {{100, 50}, 0, 1, 0, 116}, {{100, 50}, 0, 0, -7, 93},
        {{5, 50}, 1, 0, 0, 0},    {{470, 50}, 0, 1, 0, 479},
    };
    for (const Case& c : cases) {
        theMOUSE = c.start;
        heroINPUT.aimUp = c.up;
        heroINPUT.aimDown = c.down;
        heroINPUT.aimStep = c.step;
        GameLoop();
        EXPECT_EQ(theMOUSE.v, c.v);
        EXPECT_EQ(theMOUSE.h, 50);
    }
    heroINPUT.Reset();
    heroINPUT.aimStep = 0;
}

// Opening resets everything a game uses (a lesson re-opens the screen over a
// running game); closing and disposing put back what the main screen expects.
TEST_F(GameScreenTest, OpenStartsAFreshGameAndDisposeEndsIt)
{
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    gameOVER = gamePAUSE = gameQUIT = gameSAVE = morvaskDEFEAT = storyMODE = 1;
    recordBlink = 7;
    fpsInterpolate = 1;
    statusBAR.blink[0] = 3;
    // The room state a previous game left.
    levelEXTRA.fireHeat = 40;
    levelEXTRA.fallRoom[0] = 3;
    levelEXTRA.trapKeySide = levelEXTRA.heroCarried = levelEXTRA.switchProgress = levelEXTRA.lockCount = 1;
    levelEXTRA.bigBirdTimer = 300;
    levelEXTRA.stairPiece[1] = 900;
    levelEXTRA.comboSwitch[2] = 2;
    heroFILE.info.currentLives = 0;
    heroSTART.facing = -1;
    heroSTART.velH = 5;
    CAM.lookH = 50;
    viewLOC = Point{3, 4};
    HERO.on = 1;
    Str63 savedGoto;
    std::memcpy(savedGoto, gotoLevelNAME, sizeof savedGoto);
    std::memcpy(gotoLevelNAME,
                "\x09"
                "Ante Room",
                10);

    gameSCREEN.Open();
    std::memcpy(gotoLevelNAME, savedGoto, sizeof savedGoto);
    EXPECT_EQ(gamePLAY, 1);
    // The room's reset marks a game outside the save rooms for saving and
    // draws the trapped key hook again.
    for (UInt8 flag : {gameOVER, gamePAUSE, gameQUIT, morvaskDEFEAT, storyMODE, recordBlink, fpsInterpolate})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(gameSAVE, 1);
    EXPECT_EQ(statusBAR.blink[0], 0);
    for (SInt32 v : {SInt32(levelEXTRA.fireHeat), SInt32(levelEXTRA.fallRoom[0]), SInt32(levelEXTRA.heroCarried),
                     SInt32(levelEXTRA.switchProgress), SInt32(levelEXTRA.lockCount), SInt32(levelEXTRA.bigBirdTimer),
                     SInt32(levelEXTRA.stairPiece[1]), SInt32(levelEXTRA.comboSwitch[2])})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(heroFILE.info.currentLives, heroFILE.MaxLives());
    // The room entered has no start (it is said once): the hero stands
    // under its centre, the restart copy is he, visible, and the camera
    // follows him from there.
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_NE(filetest::Text(mac::ReporterRecent(0)->message).find("has no start"), std::string::npos);
    EXPECT_EQ(heroSTART.facing, HERO.facing);
    EXPECT_EQ(heroSTART.velH, 0);
    EXPECT_EQ(heroSTART.on, 1);
    EXPECT_EQ(HERO.on, 1);
    // His stand fits his frame, keeping the centre and the bottom.
    EXPECT_EQ(HERO.rect.bottom, heroSTART.rect.bottom);
    EXPECT_EQ(CentreX(HERO.rect), CentreX(heroSTART.rect));
    EXPECT_EQ(CentreX(HERO.rect), CentreX(room.bounds));
    EXPECT_EQ(CAM.lookH, 0);
    EXPECT_EQ(viewLOC.h, CentreX(HERO.rect));
    EXPECT_EQ(filetest::Text(room.name), "Ante Room");

    HERO.conditionFlags[kCondFlyingMachine] = 1;
    inLABY = 1;
    labyAccess.ManualInit(24);
    gameSCREEN.Close();
    EXPECT_EQ(HERO.conditionFlags[kCondFlyingMachine], 0);
    // Leaving the game in the labyrinth frees its memory.
    EXPECT_EQ(inLABY, 0);
    EXPECT_EQ(labyAccess.Size(), 0u);
    EXPECT_EQ(room.sky.dayCycle, 1);
    EXPECT_EQ(room.sky.horizon, 440);
    // A room's stoppers (a gliding platform's turning points) go with the
    // game, where a program that ends in the room would leak them.
    SetupStopper(0);
    ASSERT_EQ(stopLIST.Count(), 1);
    gameSCREEN.Dispose();
    EXPECT_EQ(gamePLAY, 0);
    EXPECT_EQ(levelNUM, 0);
    EXPECT_EQ(stopLIST.Count(), 0);

    // Out of play mode again (the main screen's part), and the play-mode
    // menu forgotten.
    EnableAllEvents();
    mac::ResetMenusForTesting();
    mac::ReporterSetEcho(true);
}

// The cursor as a player meets it, read back from the platform: shown on the
// main screen with the mouse absolute, and in a dialog over it; hidden in play
// with the mouse relative, shown for a dialog in play and hidden after it;
// shown again when the main screen comes back after the game. The start is
// what start-up leaves: game mode, the cursor hidden while the engine's
// record still says shown.
TEST_F(GameScreenTest, TheCursorShowsOnTheMainScreenAndInDialogsAndHidesInPlay)
{
    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    const HeroList savedList = heroLIST;
    Str63 savedPrev, savedGoto;
    std::memcpy(savedPrev, prevHERO, sizeof savedPrev);
    std::memcpy(savedGoto, gotoLevelNAME, sizeof savedGoto);
    prevHERO[0] = 0;
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    mac::ResetEventsForTesting();
    mac::EventLoopTimerRef timer = nullptr;
    mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0.05, 0.05, dialogscript::RunNextAction, nullptr, &timer);
    dialogscript::script.clear();

    struct Seen {
        bool visible, relative;
    };
    auto now = [] { return Seen{mac::CursorIsVisible() != 0, mac::MouseIsRelative() != 0}; };
    // A dialog shown in a window, its state read from inside, then answered.
    auto dialog = [&] {
        Seen inside{false, true};
        dialogscript::Do([&] { inside = now(); });
        dialogscript::Key(mac::scan::Return);
        mac::SetDialogDisplay(mac::DialogDisplay::kShown);
        AlertDialog("Look"_p, ""_p, "OK"_p);
        mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
        EXPECT_TRUE(dialogscript::script.empty());
        return inside;
    };

    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    mac::InitCursor();
    cursorVIS = 1;
    allEvents = 1;
    DisableAllEvents();
    ASSERT_FALSE(now().visible);

    mainSCREEN.Open();
    EXPECT_TRUE(now().visible) << "the main screen";
    EXPECT_FALSE(now().relative);
    EXPECT_TRUE(AllEventsEnabled());
    Seen d = dialog();
    EXPECT_TRUE(d.visible) << "a dialog over the main screen";
    EXPECT_FALSE(d.relative);
    EXPECT_TRUE(now().visible) << "the main screen after its dialog";

    std::memcpy(gotoLevelNAME, "\x09" "Ante Room", 10);
    gameSCREEN.Open();
    EXPECT_FALSE(now().visible) << "play";
    EXPECT_TRUE(now().relative);
    d = dialog();
    EXPECT_TRUE(d.visible) << "a dialog in play";
    EXPECT_FALSE(d.relative);
    EXPECT_FALSE(now().visible) << "play after its dialog";
    EXPECT_TRUE(now().relative);
    gameSCREEN.Close();
    gameSCREEN.Dispose();

    mainSCREEN.Open();
    EXPECT_TRUE(now().visible) << "the main screen after the game";
    EXPECT_FALSE(now().relative);

    mac::RemoveEventLoopTimer(timer);
    mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
    if (heroFILE.open) CloseFile(&heroFILE);
    heroLIST = savedList;
    std::memcpy(prevHERO, savedPrev, sizeof savedPrev);
    std::memcpy(gotoLevelNAME, savedGoto, sizeof savedGoto);
    mac::AssociateMouseAndMouseCursorPosition(mac::kTrue);
    mac::InitCursor();
    mac::ResetMenusForTesting();
    mac::ResetEventsForTesting();
    mac::ReporterSetEcho(true);
}

}  // namespace
