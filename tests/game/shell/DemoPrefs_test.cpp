// The player's "Enhanced FPS" and "Sprite Shadows" around a demo: a
// recording stores them as they were when it started and leaves them alone;
// a playback plays with the demo's (the player's for one it lacks), and
// whichever way it ends, the player's come back once, the frame driver's
// pacing starting afresh; the preferences file never gets the demo's.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/Demo.h"
#include "engine/app/Events.h"
#include "engine/app/Prefs.h"
#include "engine/app/Screens.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "tests/platform/FileTestSupport.h"

#include "tests/game/GameScreenFixture.h"

namespace {

struct Pair {
    UInt8 enhancedFPS, spriteShadows;
    bool operator==(const Pair&) const = default;
};

Pair Current()
{
    return Pair{PREFS.enhancedFPS, PREFS.spriteShadows};
}
void SetCurrent(Pair p)
{
    PREFS.enhancedFPS = p.enhancedFPS;
    PREFS.spriteShadows = p.spriteShadows;
}

class DemoPrefsTest : public GameScreenTest {
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        savedAppl = APPL;
        APPL.SetName("Gloamhold 3"_p, "GH3"_p);
        APPL.hasOnlinePrefs = 0;
        APPL.hasGamePrefs = 1;
        APPL.newCustomPrefs = NewCustomPrefs;
        APPL.loadCustomPrefs = LoadCustomPrefs;
        APPL.saveCustomPrefs = SavePlayerPrefs;
        APPL.saveDemoPrefs = SaveDemoPrefs;
        APPL.restoreDemoPrefs = RestoreDemoPrefs;
        APPL.demoBufferSize = 4096;
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        mac::ResetEventsForTesting();
        ResetPrefsForTesting();
        demoINFO = DemoInfo{};
        std::memcpy(demoINFO.levelName,
                    "\x09"
                    "Ante Room",
                    10);
        ASSERT_EQ(CreateFile(&file, "Demo"_p, kGameCreator, kDemoFileType, 0, filetest::DirIDOf(folder.path()), 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);
    }
    void TearDown() override
    {
        mainDEMO.Stop();  // a playback a failed check left running
        mainDEMO.Reset();
        demoINFO = DemoInfo{};
        CloseFile(&file);
        ResetPrefsForTesting();
        // Out of play mode again, and the play-mode menu released.
        EnableAllEvents();
        mac::ResetMenusForTesting();
        mac::ResetEventsForTesting();
        mac::ReporterSetEcho(true);
        APPL = savedAppl;
        GameScreenTest::TearDown();
    }

    // The information record written into the test's file and read back
    // into a record that holds other values first.
    DemoInfo SavedAndLoaded()
    {
        PushFile();
        EXPECT_EQ(SwitchFile(&file), mac::noErr);
        EXPECT_EQ(SaveDemoInfo(nullptr), mac::noErr);  // the hero copies are reported and left out
        DemoInfo info{};
        info.enhancedFPS = info.spriteShadows = 7;
        EXPECT_EQ(LoadDemoInfo(&info), mac::noErr);
        PopFile();
        return info;
    }

    // A stream of that many "nothing pressed" bits, ready to play.
    static void MakeStream(int bits)
    {
        mainDEMO.Record();
        for (int i = 0; i < bits; ++i) DemoBit(0);
        mainDEMO.Stop();
        mainDEMO.Reset();
    }

    // The player's values as the preferences file holds them.
    static Pair FileValues()
    {
        PlistTag root;
        Pair p{9, 9};
        EXPECT_TRUE(LoadPrefsTree(root));
        root.GetBoolean(GamePrefKey(kPrefEnhancedFPS), &p.enhancedFPS, 0);
        root.GetBoolean(GamePrefKey(kPrefSpriteShadows), &p.spriteShadows, 0);
        return p;
    }

    filetest::TempFolder folder;
    filetest::ScopedEnv home{"GH3_HOME", folder.path().c_str()};
    FileClass file;
    ApplInfo savedAppl;
};

// A recording stores the values of its start under the preferences file's
// keys, and neither its start nor its end changes what the player has (here
// he changes them while it runs).
TEST_F(DemoPrefsTest, ARecordingStoresItsStartValuesAndLeavesThePlayers)
{
    for (Pair start : {Pair{1, 0}, Pair{0, 1}}) {
        SetCurrent(start);
        mainDEMO.Record();
        EXPECT_EQ(Current(), start);
        const Pair changed{UInt8(!start.enhancedFPS), UInt8(!start.spriteShadows)};
        SetCurrent(changed);
        mainDEMO.Stop();
        EXPECT_EQ(Current(), changed);
        const DemoInfo info = SavedAndLoaded();
        EXPECT_EQ((Pair{info.enhancedFPS, info.spriteShadows}), start);
        EXPECT_EQ(info.hasEnhancedFPS, 1);
        EXPECT_EQ(info.hasSpriteShadows, 1);
        EXPECT_EQ(Current(), changed);
        mainDEMO.Reset();
    }
}

// Any number reads as a clear truth value (not 0: on), as does a boolean;
// a key missing or of another kind is absent, also over a record that had
// it from an earlier demo. A boolean holding neither true nor false is not
// written at all: absent too.
TEST_F(DemoPrefsTest, StoredValuesReadAsOnOffOrAbsent)
{
    struct Case {
        const char* kind;  // null: no such key
        const char* text;
        UInt8 present, value;
    };
    const Case cases[] = {
        {"integer", "1", 1, 1},      {"integer", "0", 1, 0}, {"integer", "2", 1, 1},     {"integer", "-1", 1, 1},
        {"integer", "300", 1, 1},    {"integer", "", 1, 0},  {"boolean", "true/", 1, 1}, {"boolean", "false/", 1, 0},
        {"boolean", "maybe/", 0, 0}, {"string", "1", 0, 0},  {nullptr, nullptr, 0, 0},
    };
    PushFile();
    ASSERT_EQ(SwitchFile(&file), mac::noErr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind ? c.kind : "none") + " " + (c.text ? c.text : ""));
        PlistTag tree;
        if (c.kind) {
            ASSERT_NE(tree.NewTag(c.kind, "Enhanced FPS", c.text), nullptr);
            ASSERT_NE(tree.NewTag(c.kind, "Sprite Shadows", c.text), nullptr);
        }
        ASSERT_EQ(SaveScrambledTree(&tree, kDemoInfoResType, nullptr, kDemoInfoID), mac::noErr);
        DemoInfo info{};
        info.enhancedFPS = info.spriteShadows = info.hasEnhancedFPS = info.hasSpriteShadows = 1;
        ASSERT_EQ(LoadDemoInfo(&info), mac::noErr);
        EXPECT_EQ(info.hasEnhancedFPS, c.present);
        EXPECT_EQ(info.hasSpriteShadows, c.present);
        if (c.present) {
            EXPECT_EQ(info.enhancedFPS, c.value);
            EXPECT_EQ(info.spriteShadows, c.value);
        }
    }
    PopFile();
}

// A playback plays with the demo's values, or the player's for those it
// lacks; a save of the preferences meanwhile writes the player's. A key
// that interrupts it, or its stream running out, gives the player's back on
// that frame, and a change of "Enhanced FPS" starts the frame driver afresh:
// the frame that ends the playback catches up on no ticks. Nothing later
// gives them back again.
TEST_F(DemoPrefsTest, APlaybackPlaysWithTheDemosValuesAndEveryEndRestoresThePlayers)
{
    const Pair player{0, 1};
    const Pair stored{1, 0};
    struct Case {
        const char* name;
        bool keys;      // the demo stores the two values
        bool playsOut;  // else a key ends it
    };
    const Case cases[] = {
        {"key", true, false},
        {"key, demo without the values", false, false},
        {"played out", true, true},
    };
    LoadPrefs();  // a first run: the file is written
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScreensForTesting();
        PREFS.skipFrames = 1;
        SetCurrent(player);
        SavePrefs();
        MakeStream(c.playsOut ? 64 : 4000);
        demoINFO.enhancedFPS = stored.enhancedFPS;
        demoINFO.spriteShadows = stored.spriteShadows;
        demoINFO.hasEnhancedFPS = demoINFO.hasSpriteShadows = c.keys;
        const Pair during = c.keys ? stored : player;

        mainDEMO.Play();
        gameSCREEN.Open();
        EXPECT_EQ(Current(), during);
        SavePrefs();
        EXPECT_EQ(FileValues(), player);
        EXPECT_EQ(Current(), during);

        if (c.playsOut) {
            for (int frame = 0; frame < 8 && mainDEMO.GetState() != Demo::kIdle; ++frame) {
                clock.AdvanceMilliseconds(TickMilliseconds());
                gameSCREEN.Main();
            }
        } else {
            for (int frame = 0; frame < 3; ++frame) {
                clock.AdvanceMilliseconds(TickMilliseconds());
                gameSCREEN.Main();
            }
            ASSERT_EQ(mainDEMO.GetState(), Demo::kPlaying);
            EXPECT_EQ(Current(), during);
            // Ten ticks late, with "Skip Frames" on.
            clock.AdvanceMilliseconds(10 * 66);
            mac::InjectKey(mac::scan::Space, true);
            mac::PumpEvents();
            trace.clear();
            gameSCREEN.Main();
            mac::InjectKey(mac::scan::Space, false);
            mac::PumpEvents();
            // Back to the player's "Enhanced FPS": no catch-up on the new
            // pacing (the stored one is the player's in the other case).
            if (c.keys) {
                EXPECT_EQ(LogicSteps(), 1);
            }
        }
        EXPECT_EQ(mainDEMO.GetState(), Demo::kIdle);
        EXPECT_EQ(gameOVER, 1);
        EXPECT_EQ(Current(), player);

        // Once: the player's later change stays through PlayDemo's own stop
        // and any further restore.
        const Pair later{1, 1};
        SetCurrent(later);
        mainDEMO.Stop();
        RestoreDemoPrefs();
        EXPECT_EQ(Current(), later);
        mainDEMO.Reset();
        gameSCREEN.Close();
        gameSCREEN.Dispose();
    }
}

}  // namespace
