#include "game/shell/GameHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/ColorTables.h"
#include "engine/app/Demo.h"
#include "engine/app/Events.h"
#include "engine/core/Files.h"
#include "engine/app/NibDialogs.h"
#include "engine/gfx/PixMaps.h"
#include "engine/app/Prefs.h"
#include "engine/app/Screens.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/core/Version.h"
#include "tests/engine/CursorAndEvents.h"
#include "tests/engine/ResourceFileFixture.h"
#include "tests/engine/PrefsDialogFixture.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "platform/ColorTables.h"
#include "platform/Controls.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Nibs.h"
#include "platform/Reporter.h"

namespace {

using filetest::Text;

// ---------------------------------------------------------------------------
// Time

struct TimeCase {
    Time a, b;
    int order;  // -1: a before b, 0: equal, 1: a after b
};

TEST(Time, ComparesHourThenMinuteThenSecond)
{
    const TimeCase cases[] = {
        {{10, 5, 0}, {10, 30, 0}, -1},  // (10:05:00) >= (10:30:00) is false
        {{10, 30, 0}, {10, 5, 0}, 1},   // (10:30:00) <= (10:05:00) is false
        {{5, 0, 0}, {5, 0, 0}, 0},      // (5:00:00) <= (5:00:00) is true
        {{9, 59, 59}, {10, 0, 0}, -1},  // the hour outweighs minute and second
        {{10, 0, 1}, {10, 0, 0}, 1},    // the second decides last
        {{12, 0, 59}, {12, 1, 0}, -1},  // the minute outweighs the second
        {{-1, 0, 0}, {0, 0, 0}, -1},    // signed bytes
        {{0, 0, 0}, {0, 0, -1}, 1},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.a.hour) << ":" << int(c.a.minute) << ":" << int(c.a.second) << " vs "
                                        << int(c.b.hour) << ":" << int(c.b.minute) << ":" << int(c.b.second));
        EXPECT_EQ(c.a == c.b, c.order == 0);
        EXPECT_EQ(c.a != c.b, c.order != 0);
        EXPECT_EQ(c.a < c.b, c.order < 0);
        EXPECT_EQ(c.a > c.b, c.order > 0);
        EXPECT_EQ(c.a <= c.b, c.order <= 0);
        EXPECT_EQ(c.a >= c.b, c.order >= 0);
    }
    Time t{};
    t.Set(23, 59, char(-2));
    EXPECT_TRUE(t == (Time{23, 59, -2}));
}

// ---------------------------------------------------------------------------
// The event hook

// A screen that counts the events handed to it.
class CountingScreen : public Screen {
public:
    CountingScreen() { wantsSystemEvents = 1; }
    void Events() override { ++events; }
    int events = 0;
};

class CustomEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScreensForTesting();
        screenSTACK.Push(&screen);
        savedCursor = SavedCursorAndEvents{};
        savedEvent = theEVENT;
        savedRec = gEventREC;
        gEventREC = &theEVENT;
        theEVENT = mac::EventRecord{};
        ClearFlags();
    }
    void TearDown() override
    {
        ClearFlags();
        ResetScreensForTesting();
        theEVENT = savedEvent;
        gEventREC = savedRec;
        // Ending a game from the menu can leave play mode's events and cursor.
        savedCursor.Restore();
    }
    static void ClearFlags()
    {
        gamePLAY = gamePAUSE = storyMODE = gameOVER = 0;
        applQUIT = 0;
        quitEVENT = prefsEVENT = fullScreenEVENT = 0;
        menuCLICKED = 0;
        jumpPuzzleREVEAL = 0;
        heroINPUT.pause = 0;
        mainDEMO.state = Demo::kIdle;
    }
    static void Key(SInt32 keyCode, UInt16 modifiers)
    {
        theEVENT.what = mac::keyDown;
        theEVENT.message = UInt32(keyCode);
        theEVENT.modifiers = modifiers;
    }

    CountingScreen screen;
    mac::EventRecord savedEvent{};
    mac::EventRecord* savedRec = nullptr;
    SavedCursorAndEvents savedCursor;
};

constexpr SInt32 kP = 35 << 8;
constexpr SInt32 kQ = 12 << 8;

struct PauseCase {
    const char* what;
    UInt8 play, paused, story, pauseInput;
    SInt16 demo;
    UInt8 reveal;
    SInt32 key;  // -1: no key event
    UInt16 modifiers;
    UInt8 pausedAfter;
    UInt8 revealAfter;
};

TEST_F(CustomEventsTest, PauseRules)
{
    const UInt16 cmd = mac::cmdKey;
    const UInt16 cmdShift = mac::cmdKey | mac::shiftKey;
    const PauseCase cases[] = {
        {"Command-P in play", 1, 0, 0, 0, Demo::kIdle, 0, kP, cmd, 1, 0},
        {"the pause input in play", 1, 0, 0, 1, Demo::kIdle, 0, -1, 0, 1, 0},
        {"Command-P while paused", 1, 1, 0, 0, Demo::kIdle, 0, kP, cmd, 0, 0},
        {"Command-P while recording", 1, 0, 0, 0, Demo::kRecording, 0, kP, cmd, 0, 0},
        {"P alone", 1, 0, 0, 0, Demo::kIdle, 0, kP, 0, 0, 0},
        {"Command-Shift-P", 1, 0, 0, 0, Demo::kIdle, 0, kP, cmdShift, 0, 0},
        {"Command-Q", 1, 0, 0, 0, Demo::kIdle, 0, kQ, cmd, 0, 0},
        {"Command-P in demo playback", 1, 0, 0, 0, Demo::kPlaying, 0, kP, cmd, 0, 0},
        {"the pause input in demo playback", 1, 0, 0, 1, Demo::kPlaying, 0, -1, 0, 0, 0},
        {"the pause input while recording a demo", 1, 0, 0, 1, Demo::kRecording, 0, -1, 0, 0, 0},
        {"Command-P in story mode", 1, 0, 1, 0, Demo::kIdle, 0, kP, cmd, 0, 0},
        {"the pause input in story mode", 1, 0, 1, 1, Demo::kIdle, 0, -1, 0, 0, 0},
        {"Command-P during the reveal", 1, 0, 0, 0, Demo::kIdle, 1, kP, cmd, 0, 1},
        {"Command-P as the reveal ends", 1, 0, 0, 0, Demo::kIdle, 255, kP, cmd, 0, 0},
        {"Command-P on the main screen", 0, 0, 0, 0, Demo::kIdle, 0, kP, cmd, 0, 0},
        {"the pause input on the main screen", 0, 0, 0, 1, Demo::kIdle, 0, -1, 0, 0, 0},
        {"the reveal ends on the main screen", 0, 0, 0, 0, Demo::kIdle, 255, -1, 0, 0, 0},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFlags();
        theEVENT = mac::EventRecord{};
        gamePLAY = c.play;
        gamePAUSE = c.paused;
        storyMODE = c.story;
        heroINPUT.pause = c.pauseInput;
        mainDEMO.state = c.demo;
        jumpPuzzleREVEAL = c.reveal;
        if (c.key >= 0) Key(c.key, c.modifiers);
        CustomEvents();
        EXPECT_EQ(gamePAUSE, c.pausedAfter);
        EXPECT_EQ(jumpPuzzleREVEAL, c.revealAfter);
    }
}

TEST_F(CustomEventsTest, TheScreenTakesEventsOutsidePlayAndWhilePaused)
{
    struct {
        UInt8 play, paused;
        int events;
    } const cases[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        screen.events = 0;
        gamePLAY = c.play;
        gamePAUSE = c.paused;
        Key(kQ, 0);
        CustomEvents();
        EXPECT_EQ(screen.events, c.events) << "play " << int(c.play) << ", paused " << int(c.paused);
    }
}

TEST_F(CustomEventsTest, QuitRequestAsksTheProgramToQuit)
{
    CustomEvents();
    EXPECT_EQ(applQUIT, 0);
    quitEVENT = 1;
    CustomEvents();
    EXPECT_EQ(applQUIT, 1);
}

// The display-mode switch reloads the main colour table from 'clut' 128.
class FullScreenSwitch : public enginefiletest::ResourceFileTest {};

TEST_F(FullScreenSwitch, ReloadsTheMainColourTable)
{
    // Two entries: black and a red of 0x1234.
    const enginefiletest::Bytes clut = {0, 0, 0, 7, 0, 0, 0, 1,              // seed, flags, entries less one
                                        0, 0, 0, 0, 0, 0, 0, 0,              // entry 0
                                        0, 1, 0x12, 0x34, 0, 0, 0, 0};       // entry 1
    AddRaw(mac::FourCC("clut"), 128, "", clut);
    mac::CTabHandle saved = mainCLUT;
    NewCTable(&mainCLUT);

    fullScreenEVENT = 1;
    CustomEvents();
    fullScreenEVENT = 0;
    ASSERT_NE(mainCLUT, nullptr);
    EXPECT_EQ((*mainCLUT)->ctSize, 1);
    EXPECT_EQ((*mainCLUT)->ctTable[1].rgb.red, 0x1234);

    mac::DisposeCTable(mainCLUT);
    mainCLUT = saved;
}

// The preferences window runs (headless: one report) and the request is
// cleared.
class PrefsRequest : public prefsdialogtest::PrefsDialogTest {
protected:
    void TearDown() override
    {
        prefsEVENT = 0;
        PrefsDialogTest::TearDown();
    }
};

TEST_F(PrefsRequest, RunsThePreferencesWindowOnce)
{
    mac::ReporterScript(kDialogCancel);
    prefsEVENT = 1;
    CustomEvents();
    EXPECT_EQ(prefsEVENT, 0);
    EXPECT_EQ(mac::ReporterCount(), 1);
    CustomEvents();
    EXPECT_EQ(mac::ReporterCount(), 1);
}

// ---------------------------------------------------------------------------
// Menus

TEST_F(CustomEventsTest, FileMenuFirstItemEndsTheGameOrQuits)
{
    struct {
        const char* what;
        UInt8 clicked;
        SInt16 menu, item;
        UInt8 play, paused;
        UInt8 overAfter, pausedAfter, quitAfter;
    } const cases[] = {
        {"in play", 1, 129, 1, 1, 0, 1, 0, 0},
        {"paused in play", 1, 129, 1, 1, 1, 1, 0, 0},
        {"on the main screen", 1, 129, 1, 0, 0, 0, 0, 1},
        {"another item", 1, 129, 2, 1, 0, 0, 0, 0},
        {"menu 130", 1, 130, 1, 0, 0, 0, 0, 0},
        {"menu 131", 1, 131, 1, 1, 0, 0, 0, 0},
        {"no menu chosen", 0, 129, 1, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFlags();
        menuCLICKED = c.clicked;
        theMENU = c.menu;
        theITEM = c.item;
        gamePLAY = c.play;
        gamePAUSE = c.paused;
        CustomMenus();
        EXPECT_EQ(gameOVER, c.overAfter);
        EXPECT_EQ(gamePAUSE, c.pausedAfter);
        EXPECT_EQ(applQUIT, c.quitAfter);
    }
}

// ---------------------------------------------------------------------------
// The About box

class About : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedNibFolder = mac::GetNibFolder();
        mac::SetNibFolder(filetest::SourceNibFolder().c_str());
        mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
        mac::ReporterReset();
    }
    void TearDown() override
    {
        if (mainNIB) mac::DisposeNibReference(mainNIB);
        mainNIB = nullptr;
        mac::SetNibFolder(savedNibFolder.c_str());
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
    }
    std::string savedNibFolder;
};

TEST_F(About, ShowsTheVersion)
{
    ASSERT_EQ(mac::CreateNibReference("Main", &mainNIB), mac::noErr);
    Str255 version;
    GetApplicationVersion(nullptr, version, 0);
    AboutDialog();
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Gloamhold 3");
    EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), "Version " + Text(version));
}

TEST_F(About, WithoutTheNibAlertsInstead)
{
    AboutDialog();
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "CreateWindowFromNib() failed.");
}

// ---------------------------------------------------------------------------
// The room-name export

class LevelListExport : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        for (const char* name : {"Zeta Tower", "Ante Room ll", "Courtyard"})
            AddRaw(mac::FourCC("levl"), nextID++, name, {1, 2, 3});
        savedLevels = gh3LevelsFILE;
        gh3LevelsFILE = file;
        savedDesktop = desktopFOLD;
        FindDesktopFolder(&desktopFOLD);
        mac::ReporterReset();
    }
    void TearDown() override
    {
        gh3LevelsFILE = savedLevels;
        desktopFOLD = savedDesktop;
        ResourceFileTest::TearDown();
    }
    std::string ListPath() const { return desktop / "GH3 Level List"; }
    std::string ListText() const
    {
        std::vector<unsigned char> bytes = filetest::ReadPosix(ListPath());
        return std::string(bytes.begin(), bytes.end());
    }

    filetest::TempFolder desktop;
    filetest::ScopedEnv desktopEnv{"XDG_DESKTOP_DIR", desktop.path().c_str()};
    SInt16 nextID = 128;
    FileClass savedLevels;
    FileClass savedDesktop;
};

TEST_F(LevelListExport, WritesTheSortedNamesReplacingAnOldList)
{
    ExportLevelList();
    EXPECT_EQ(ListText(), "Ante Room ll\rCourtyard\rZeta Tower\r");
    ASSERT_GE(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Level list exported.");

    FileClass list;
    ASSERT_EQ(FindFile(&list, "GH3 Level List"_p, &desktopFOLD, kAnyType, mac::FourCC("TEXT"), 1), mac::noErr);

    AddRaw(mac::FourCC("levl"), nextID++, "Bell Tower", {1});
    mac::ReporterReset();
    ExportLevelList();
    EXPECT_EQ(ListText(), "Ante Room ll\rBell Tower\rCourtyard\rZeta Tower\r");
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Level list exported.");
}

TEST_F(LevelListExport, AListHeldOpenIsKeptAndNothingIsAnnounced)
{
    filetest::WritePosix(ListPath(), std::string("old"));
    FileClass held;
    ASSERT_EQ(FindFile(&held, "GH3 Level List"_p, &desktopFOLD, kAnyType, kAnyType, 1), mac::noErr);
    ASSERT_EQ(OpenFile(&held, 1, 0, 0), mac::noErr);

    ExportLevelList();
    CloseFile(&held);
    EXPECT_EQ(ListText(), "old");
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Error:  Unable to create an output file.");
}

}  // namespace
