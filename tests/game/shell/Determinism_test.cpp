// The game's logic does not depend on how its frames are paced or drawn: a
// session of 1,000 ticks recorded at night with "Enhanced FPS", "Sprite
// Shadows" and "Skip Frames" on, frames of 5 to 150 ms, scripted keys and
// mouse, the stars coming out, a change of sky band, ambient sounds drawing
// random numbers and the hero's lookup fade running, is saved as a demo file
// and replayed in a fresh process with the three preferences off and other
// frame times, once showing every frame and once showing none. Every tick's
// state hash and the final seed agree with the recording, the playback runs
// with the demo's preferences, and a key that ends it gives the player's
// back. (The code-built room has no start and no floor: the entry stands the
// hero under its centre, from where he would fall, so the fixture puts him
// back at rest where his drawing runs the fade.) A blade and a
// rope swing beside him, moved by their own tick, and from tick 500 he
// hangs on the blade: their drawing turns them half a tick further and
// draws the hero pinned to the picture drawn, which changes nothing the
// logic reads. Water pours beside him, its drawing finding the column full.
//
// Also here: the frame driver's frame that is not shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Events.h"
#include "engine/app/Screens.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/ColorTables.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/FreeQuads.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/render/SunMoonStars.h"
#include "game/rooms/MechanismPlacement.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/InputHooks.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "tests/game/GameScreenFixture.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using replay::InputScript;
using replay::TickHash;

constexpr int kDeterminismTicks = 1000;
// The replaying process runs only when this names the recording's folder.
constexpr const char* kFolderVar = "GH3_DETERMINISM_FOLDER";
constexpr const char* kShownChild = "DeterminismTest.DISABLED_ReplaysShowingEveryFrameWhenAsked";
constexpr const char* kUnshownChild = "DeterminismTest.DISABLED_ReplaysShowingNoFrameWhenAsked";
constexpr UInt32 kDeterminismRecordSeed = 0x13579BDFu;
constexpr UInt32 kDeterminismOtherSeed = 0x2468ACE0u;

// Frame lengths from a seed, 5 to 150 ms.
class FrameTimes {
public:
    explicit FrameTimes(UInt32 seed) : state(seed) {}
    double Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return 5.0 + double(state % 146);
    }

private:
    UInt32 state;
};

class DeterminismTest : public GameScreenTest {
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        savedBufferSize = APPL.demoBufferSize;
        savedDepth = APPL.gameDepth;
        savedPrefs = PREFS;
        savedWater = waterTABLE;
        APPL.demoBufferSize = 32 * 1024;
        mac::ResetEventsForTesting();
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        savedSaveHook = APPL.saveDemoPrefs;
        savedRestoreHook = APPL.restoreDemoPrefs;
        APPL.saveDemoPrefs = SaveDemoPrefs;
        APPL.restoreDemoPrefs = RestoreDemoPrefs;
        if (!waterTABLE) {
            NewLookupTable(&wet);
            waterTABLE = wet;
        }
        gameStepTRACE = [](const char* step) {
            trace.emplace_back(step);
            HangOnTheBladeOnTheRopesStep(step);
        };
    }
    void TearDown() override
    {
        // The swingers' shapes hold textures of sheets this test may free.
        for (FreeSprite* f : {&swingBLADE, &_ROPE[0], &_ROPE[1]}) {
            f->active = 0;
            f->shape = f->prevShape = f->drawShape = FreeRect{};
        }
        frameSHOWN = 1;
        timeINFO.running = 0;
        levelEXTRA.ambientOn = 0;
        mainDEMO.Stop();
        mainDEMO.Reset();
        CloseFile(&demoFILE);
        CloseFile(&heroFILE);
        heroFILE.Init();
        waterTABLE = savedWater;
        if (wet) DisposeLookupTable(&wet);
        EnableAllEvents();
        mac::ResetMenusForTesting();
        mac::ResetEventsForTesting();
        mac::ReporterSetEcho(true);
        APPL.demoBufferSize = savedBufferSize;
        APPL.gameDepth = savedDepth;
        APPL.saveDemoPrefs = savedSaveHook;
        APPL.restoreDemoPrefs = savedRestoreHook;
        PREFS = savedPrefs;
        GameScreenTest::TearDown();
    }

    // Puts everything the hash covers into the same state in any process,
    // then opens the game screen at night: the clock runs (the recording
    // starts it at 18:05, a playback takes the demo's time), the sky's
    // objects are placed, the room has ambient sounds, and the hero fades
    // out of the water's colours.
    static void StartGame(bool sunUp)
    {
        replay::FreshPlayState();
        SetupFrames();
        for (UInt32 i = 0; i < _STAR.Size(); ++i) _STAR[i].Reset();
        // The sun and the moon as the session before left them: the
        // recording follows a day's play (both up at 18:05), the playback a
        // main screen showing another hour (the sun down). The opening takes
        // every sprite off, so both rise again alike at the first step.
        for (SpriteGH& body : SUNMOON) body.Reset();
        SUNMOON[0].on = sunUp ? 1 : 0;
        SUNMOON[1].on = 1;
        InitSunMoon();
        timeINFO.running = 1;
        timeINFO.starsShown = 0;
        roosterDelay = 0;
        std::memcpy(demoINFO.levelName,
                    "\x09"
                    "Ante Room",
                    10);
        gameSCREEN.Open();
        replay::HeroAtRest();
        HERO.Activate();
        levelEXTRA.ambientOn = 1;
        HERO.altLookup = waterTABLE;
        HERO.fadeAlpha = 32;
        PlaceSwingers();
    }

    // The blade and a rope over the hero and a column of pouring water, from
    // pictures of their own (the fresh frames are empty).
    static void PlaceSwingers()
    {
        swingbladeFRAME[0].setFrame(0, 0, 96, 64);
        swingbladeFRAME[0].SetAlignPoint(0, 48, 4);
        ropeFRAME[0].setFrame(96, 0, 104, 128);
        ropeFRAME[0].SetAlignPoint(0, 100, 2);
        PlaceSwingBlade(Rect{480, 720, 512, 752}, 0);
        PlaceSwingRope(Rect{480, 848, 512, 880}, 0, 3329);
        ropeSteps = 0;

        // Water pouring beside him: five 16-pixel segments, falling from a
        // column 64 high that grows a segment on the first tick, so that its
        // drawing finds it full (the logic then reads that).
        for (SInt16 f = 0; f < 4; ++f) pourwaterFRAME[f].setFrame(SInt16(112 + 8 * f), 0, SInt16(120 + 8 * f), 16);
        SpriteGH& water = _SPEC[5];
        water.Reset();
        water.action = pourwaterFRAME_ID;
        water.SetFrame(frameLIST[pourwaterFRAME_ID]);
        water.rect = water.oldRect = water.realRect = Rect{500, 740, 564, 748};
        water.pixMap = specPMAP;
        water.counter = 5;
        water.marked = 1;
        water.Activate();
        columnFull = false;
    }

    // From the 500th tick the hero hangs on the blade, which the ropes'
    // step then pins him to.
    static inline int ropeSteps = 0;
    static inline bool columnFull = false;
    static void HangOnTheBladeOnTheRopesStep(const char* step)
    {
        if (std::strcmp(step, "MoveRopes()") != 0) return;
        if (++ropeSteps == 500) SetHeroActionAt(bladehangFRAME_ID, 0, CentreX(HERO.rect), CentreY(HERO.rect));
    }

    // Frames with the script's live input before each and the clock moved
    // on by the next frame time, until `ticks` logic steps have run: the
    // state hash after each frame that ran one. No frame may run two.
    std::vector<UInt64> RunTicks(int ticks, InputScript& script, FrameTimes& times)
    {
        std::vector<UInt64> hashes;
        replay::StepCounter counter(HangOnTheBladeOnTheRopesStep);
        for (int frame = 0; int(hashes.size()) < ticks && frame < 4 * ticks; ++frame) {
            script.Tick();
            clock.AdvanceMilliseconds(times.Next());
            gameSCREEN.Main();
            const int steps = counter.Take();
            if (steps > 1) {
                ADD_FAILURE() << "frame " << frame << " ran " << steps << " logic steps";
                break;
            }
            if (steps == 0) continue;
            hashes.push_back(TickHash());
            Observe();
        }
        return hashes;
    }

    // What the recording went through, to show it covers what it should.
    void Observe()
    {
        mousePlaces.insert(UInt32(UInt16(theMOUSE.h)) << 16 | UInt16(theMOUSE.v));
        bands.insert(prevSkyNum * 16 + nextSkyNum);
        if (timeINFO.starsShown && starsOnAt < 0) starsOnAt = steps;
        if (HERO.fadeAlpha == 0 && fadeEndedAt < 0) fadeEndedAt = steps;
        if (gameTIME.hour >= 19 && mainSEED != lastSeed) ++nightDraws;
        const SpriteGH& water = _SPEC[5];
        columnFull = columnFull || (water.on && water.action == pourwaterFRAME_ID && water.held);
        lastSeed = mainSEED;
        ++steps;
    }

    // The replaying half: the saved demo file of the recording's folder,
    // played with the three preferences off, other frame times and other
    // live input (mouse only: a key would end the playback), frames shown
    // or not. Writes the hashes and the final seed for the recording.
    void Replay(bool shown, const char* hashFile)
    {
        const char* folder = std::getenv(kFolderVar);
        ASSERT_TRUE(folder && folder[0]) << "run by RecordedSessionReplaysInAFreshProcess";
        const filetest::ScopedEnv home{"GH3_HOME", folder};
        OpenDemoFolder();
        ASSERT_EQ(OpenDemoFile("New Demo"_p), 1);
        PushFile();
        ASSERT_EQ(SwitchFile(&demoFILE), mac::noErr);
        ASSERT_EQ(mainDEMO.Load(SInt16(128)), mac::noErr);
        PopFile();
        const UInt32 length = mainDEMO.length;

        PREFS.enhancedFPS = PREFS.spriteShadows = PREFS.skipFrames = 0;
        mainSEED = kDeterminismOtherSeed;
        mainDEMO.Play();
        EXPECT_EQ(mainSEED, kDeterminismRecordSeed);
        StartGame(false);
        frameSHOWN = shown ? 1 : 0;
        // Shown frames are painted for real, into a build pixmap and from
        // hero sheets of one colour; a room entered then makes its cell
        // cache at the game's depth, as the program sets it.
        rendertest::SwappedPixMaps pixmaps;
        if (shown) {
            APPL.gameDepth = 16;
            pixmaps.Make(&buildPMAP, mainRECT, rendertest::Rgb15(4, 8, 4));
            for (mac::PixMapHandle* sheet : {&heroPMAP, &heroPMAP2, &otherPMAP, &overlayPMAP, &specPMAP})
                pixmaps.Make(sheet, Rect{0, 0, 256, 256}, rendertest::Rgb15(31, 0, 0));
        }
        InputScript script(0xC0FFEE99u, 40, false);
        FrameTimes times(shown ? 0x77777777u : 0x31415926u);
        const std::vector<UInt64> hashes = RunTicks(kDeterminismTicks, script, times);
        // Every stored bit was asked for, and no more.
        EXPECT_EQ(mainDEMO.GetState(), Demo::kPlaying);
        EXPECT_EQ(mainDEMO.position, length);
        ASSERT_TRUE(replay::WriteReplayedRun(std::string(folder) + "/" + hashFile, hashes, mainSEED));

        // The demo's preferences were in force; a key ends the playback and
        // gives the player's back.
        EXPECT_EQ(PREFS.enhancedFPS, 1);
        EXPECT_EQ(PREFS.spriteShadows, 1);
        mac::InjectKey(mac::scan::Space, true);
        mac::PumpEvents();
        gameSCREEN.Main();
        mac::InjectKey(mac::scan::Space, false);
        mac::PumpEvents();
        EXPECT_EQ(mainDEMO.GetState(), Demo::kIdle);
        EXPECT_EQ(PREFS.enhancedFPS, 0);
        EXPECT_EQ(PREFS.spriteShadows, 0);
        EXPECT_EQ(PREFS.skipFrames, 0);
    }

    SInt32 savedBufferSize = 0;
    UInt8 savedDepth = 0;
    replay::FreshFrames frames;
    decltype(APPL.saveDemoPrefs) savedSaveHook = nullptr;
    decltype(APPL.restoreDemoPrefs) savedRestoreHook = nullptr;
    Preferences savedPrefs{};
    Ptr savedWater = nullptr;
    Ptr wet = nullptr;
    std::set<UInt32> mousePlaces;
    std::set<int> bands;
    int starsOnAt = -1, fadeEndedAt = -1, nightDraws = 0, steps = 0;
    UInt32 lastSeed = 0;
};

TEST_F(DeterminismTest, RecordedSessionReplaysInAFreshProcessShownOrNot)
{
    if (replay::RerunInAFreshProcess()) return;
    filetest::TempFolder folder;
    const filetest::ScopedEnv home{"GH3_HOME", folder.path().c_str()};
    OpenDemoFolder();
    heroFILE.New(kSkillNovice);
    NewHeroFile(&heroFILE, "Aldo"_p, 0, nullptr);

    PREFS.enhancedFPS = PREFS.spriteShadows = PREFS.skipFrames = 1;
    gameTIME.Set(18, 5, 0);
    mainSEED = kDeterminismRecordSeed;
    mainDEMO.Record();
    StartGame(true);
    lastSeed = mainSEED;
    InputScript script(0x5EED1234u, 6, true);
    FrameTimes times(0xF00DF00Du);
    const std::vector<UInt64> recorded = RunTicks(kDeterminismTicks, script, times);
    script.ReleaseKeys();
    ASSERT_EQ(recorded.size(), size_t(kDeterminismTicks));
    ASSERT_EQ(mainDEMO.GetState(), Demo::kRecording);
    const UInt32 finalSeed = mainSEED;

    // The session went through what it is meant to: the mouse moved, the
    // stars came out, the sky changed band, the night's sounds drew random
    // numbers and the hero's fade ran out.
    EXPECT_GT(mousePlaces.size(), 200u);
    EXPECT_GE(starsOnAt, 0);
    EXPECT_GE(bands.size(), 2u);
    EXPECT_EQ(gameTIME.hour, 19);
    EXPECT_GT(nightDraws, 0);
    EXPECT_GT(fadeEndedAt, 0);
    EXPECT_EQ(HERO.action, bladehangFRAME_ID);
    EXPECT_TRUE(columnFull) << "the water column was never drawn full";
    EXPECT_TRUE(swingBLADE.active);
    EXPECT_TRUE(_ROPE[0].active || _ROPE[1].active);

    ASSERT_EQ(SaveDemo(), 1);
    mainDEMO.Reset();
    const std::string path = folder.path();
    replay::ExpectChildReplays(path, kShownChild, kFolderVar, "shown-output.txt", "shown-hashes.txt", recorded,
                               finalSeed);
    replay::ExpectChildReplays(path, kUnshownChild, kFolderVar, "unshown-output.txt", "unshown-hashes.txt", recorded,
                               finalSeed);
}

TEST_F(DeterminismTest, DISABLED_ReplaysShowingEveryFrameWhenAsked)
{
    Replay(true, "shown-hashes.txt");
}

TEST_F(DeterminismTest, DISABLED_ReplaysShowingNoFrameWhenAsked)
{
    Replay(false, "unshown-hashes.txt");
}

// A frame not shown runs what the logic depends on (the shake count, the
// camera's steps, the "Enhanced FPS" toggle, the drawers' writes) and
// neither draws nor presents.
class FrameNotShownTest : public GameScreenTest {};

TEST_F(FrameNotShownTest, AFrameNotShownRunsWhatTheLogicDependsOnAndDrawsNothing)
{
    for (UInt8 enhanced : {0, 1}) {
        SCOPED_TRACE(enhanced ? "Enhanced FPS" : "plain");
        PREFS.enhancedFPS = enhanced;
        fpsInterpolate = 0;
        shakeCOUNT = 3;
        frameSHOWN = 0;
        trace.clear();
        GraphicsLoop();
        frameSHOWN = 1;
        EXPECT_EQ(shakeCOUNT, 2);
        EXPECT_EQ(Count("CheckHeroScroll(0)"), enhanced ? 1 : 2);
        EXPECT_EQ(Count("UpdateScrollView(0)"), enhanced ? 1 : 2);
        EXPECT_EQ(Count("GameViewState()"), 1);
        EXPECT_EQ(Count("DrawGameView()"), 0);
        EXPECT_EQ(Count("FlushToScreen_GH()"), 0);
        EXPECT_EQ(fpsInterpolate, enhanced);

        trace.clear();
        GraphicsLoop();
        EXPECT_EQ(Count("GameViewState()"), 0);
        EXPECT_EQ(Count("DrawGameView()"), 1);
        EXPECT_EQ(Count("FlushToScreen_GH()"), 1);
    }
    shakeCOUNT = 0;
    fpsInterpolate = 0;
}

}  // namespace
