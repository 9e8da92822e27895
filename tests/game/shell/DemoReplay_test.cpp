// A recorded session replays bit for bit: 2,000 ticks of the game screen are
// played with scripted keys and mouse while the input recorder records, the
// demo is saved as a resource, and a fresh process of this test program loads
// it and plays it with other live input. Every tick's state hash and the
// final random seed must be the same in both processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Events.h"
#include "engine/core/Files.h"
#include "engine/app/GameWindow.h"
#include "engine/core/ProgramUtils.h"
#include "engine/app/Screens.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/shell/Camera.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "platform/Events.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Menus.h"

#include "tests/game/GameScreenFixture.h"
#include "tests/game/ReplayHarness.h"

namespace {

using replay::InputScript;
using replay::TickHash;

constexpr int kTicks = 2000;
// The replaying process runs only when this names the folder of the demo.
constexpr const char* kReplayFolderVar = "GH3_DEMO_REPLAY_FOLDER";
constexpr const char* kChildTest = "DemoReplayTest.DISABLED_ReplaysTheSavedSessionWhenAsked";
constexpr const char* kHashFile = "replay-hashes.txt";
constexpr const char* kChildOutput = "replay-output.txt";
const unsigned char* const kFileName = "Sessions"_p;
const unsigned char* const kDemoName = "Scripted session"_p;
constexpr UInt32 kCreator = mac::FourCC("GH3a");
constexpr UInt32 kFileType = mac::FourCC("GH3d");
constexpr UInt32 kRecordSeed = 0x2468ACE1u;
constexpr UInt32 kOtherSeed = 0x0BADF00Du;

class DemoReplayTest : public GameScreenTest {
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        savedBufferSize = APPL.demoBufferSize;
        APPL.demoBufferSize = 32 * 1024;
        mac::ResetEventsForTesting();
    }
    void TearDown() override
    {
        // Out of play mode again (the main screen's part), and the play-mode
        // menu released.
        EnableAllEvents();
        mac::ResetMenusForTesting();
        mac::ResetEventsForTesting();
        APPL.demoBufferSize = savedBufferSize;
        GameScreenTest::TearDown();
    }

    // Frames of one logic step each (the clock moves on by one tick length,
    // and the frame's own sleep), with the script's live input before each:
    // the state hash after each.
    std::vector<UInt64> RunTicks(int ticks, InputScript& script)
    {
        std::vector<UInt64> hashes;
        replay::StepCounter counter;
        for (int i = 0; i < ticks; ++i) {
            script.Tick();
            clock.AdvanceMilliseconds(TickMilliseconds());
            gameSCREEN.Main();
            if (const int steps = counter.Take(); steps != 1) {
                ADD_FAILURE() << "tick " << i << " ran " << steps << " logic steps";
                break;
            }
            hashes.push_back(TickHash());
            mousePlaces.insert(UInt32(UInt16(theMOUSE.h)) << 16 | UInt16(theMOUSE.v));
        }
        return hashes;
    }

    SInt32 savedBufferSize = 0;
    replay::FreshFrames frames;
    std::set<UInt32> mousePlaces;  // where the virtual mouse has been
};

TEST_F(DemoReplayTest, RecordedSessionReplaysBitForBitInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    filetest::TempFolder folder;
    FileClass file;
    const replay::FileCloser closer{file};
    ASSERT_EQ(CreateFile(&file, kFileName, kCreator, kFileType, 0, filetest::DirIDOf(folder.path()), 0), mac::noErr);
    ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);

    mainSEED = kRecordSeed;
    mainDEMO.Record();
    replay::StartDemoRoomGame();
    InputScript script(0x5EED1234u, 6, true);
    const std::vector<UInt64> recorded = RunTicks(kTicks, script);
    script.ReleaseKeys();
    ASSERT_EQ(recorded.size(), size_t(kTicks));
    ASSERT_EQ(mainDEMO.GetState(), Demo::kRecording);
    const UInt32 finalSeed = mainSEED;
    // The scripted mouse really moved the game's mouse: a replay that took
    // the live input instead of the stored one could not match.
    EXPECT_GT(mousePlaces.size(), 500u);

    // The room entry left another file current.
    ASSERT_EQ(SwitchFile(&file), mac::noErr);
    ASSERT_EQ(mainDEMO.Save(kDemoName), mac::noErr);
    ASSERT_EQ(CloseFile(&file), mac::noErr);

    replay::ExpectChildReplays(folder.path(), kChildTest, kReplayFolderVar, kChildOutput, kHashFile, recorded,
                               finalSeed);
}

// The replaying half, run in a process of its own by the test above: the
// same room, the saved demo, and live input of another script (mouse only:
// a key would interrupt the playback) with another seed in mainSEED.
TEST_F(DemoReplayTest, DISABLED_ReplaysTheSavedSessionWhenAsked)
{
    const char* folder = std::getenv(kReplayFolderVar);
    ASSERT_TRUE(folder && folder[0]) << "run by RecordedSessionReplaysBitForBitInAFreshProcess";

    FileClass file;
    const replay::FileCloser closer{file};
    ASSERT_EQ(FindFile(&file, kFileName, kCreator, kFileType, 0, filetest::DirIDOf(folder), 1), mac::noErr);
    ASSERT_EQ(OpenFile(&file, 0, 0, 0), mac::noErr);
    ASSERT_EQ(mainDEMO.Load(kDemoName), mac::noErr);
    const UInt32 length = mainDEMO.length;

    mainSEED = kOtherSeed;
    mainDEMO.Play();
    EXPECT_EQ(mainSEED, kRecordSeed);
    replay::StartDemoRoomGame();
    InputScript script(0xC0FFEE99u, 40, false);
    const std::vector<UInt64> hashes = RunTicks(kTicks, script);
    // Every stored bit was asked for, and no more.
    EXPECT_EQ(mainDEMO.GetState(), Demo::kPlaying);
    EXPECT_EQ(mainDEMO.position, length);

    ASSERT_TRUE(replay::WriteReplayedRun(std::string(folder) + "/" + kHashFile, hashes, mainSEED));

    // Played out: the next tick finds the stream empty and the one after
    // ends the game.
    RunTicks(2, script);
    EXPECT_EQ(mainDEMO.GetState(), Demo::kIdle);
    EXPECT_EQ(gameOVER, 1);
    EXPECT_EQ(inputsLOCK, 0);
}

// A key pressed during a playback ends it on that very frame: the recorder
// is idle before the frame's first stored answer is read, the game ends and
// the input is locked. Up to then the playback repeats the recording.
TEST_F(DemoReplayTest, KeyDuringPlaybackEndsItAndLocksInput)
{
    mainSEED = kRecordSeed;
    mainDEMO.Record();
    replay::StartDemoRoomGame();
    InputScript recording(0x5EED1234u, 6, true);
    const std::vector<UInt64> recorded = RunTicks(60, recording);
    recording.ReleaseKeys();
    mainDEMO.Stop();
    mainDEMO.Reset();

    mainSEED = kOtherSeed;
    mainDEMO.Play();
    replay::StartDemoRoomGame();
    InputScript live(0xC0FFEE99u, 40, false);
    const std::vector<UInt64> replayed = RunTicks(30, live);
    EXPECT_EQ(replay::FirstDifference(replayed, std::vector<UInt64>(recorded.begin(), recorded.begin() + 30)), -1);
    ASSERT_EQ(mainDEMO.GetState(), Demo::kPlaying);
    EXPECT_EQ(gameOVER, 0);
    EXPECT_EQ(inputsLOCK, 0);

    const UInt32 position = mainDEMO.position;
    mac::InjectKey(mac::scan::Space, true);
    mac::PumpEvents();
    trace.clear();
    gameSCREEN.Main();
    mac::InjectKey(mac::scan::Space, false);
    mac::PumpEvents();
    EXPECT_EQ(mainDEMO.GetState(), Demo::kIdle);
    EXPECT_EQ(mainDEMO.position, position);
    EXPECT_EQ(gameOVER, 1);
    EXPECT_EQ(inputsLOCK, 1);
    EXPECT_EQ(GetScreenState(), 2);  // the game screen is asked to close
}

}  // namespace
