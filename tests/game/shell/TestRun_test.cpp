// The level editor's test-run request: the message, its handler and the main
// screen's handling of a pending request.
#include "game/shell/TestRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "tests/game/GameScreenFixture.h"
#include "tests/game/RoomFiles.h"
#include "game/frontend/FrontEnd.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Startup.h"
#include "platform/AppleEvents.h"
#include "platform/Events.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

namespace {

using filetest::Text;

// A test-run event carrying `size` bytes of `message` (null: no parameter).
mac::AppleEvent MakeEvent(const UInt8* message, mac::Size size)
{
    mac::AppleEvent event;
    EXPECT_EQ(mac::AECreateAppleEvent(kGameCreator, kTestRunEventID, nullptr, mac::kAutoGenerateReturnID,
                                      mac::kAnyTransactionID, &event),
              mac::noErr);
    if (message) mac::AEPutParamPtr(&event, mac::keyDirectObject, mac::typeChar, message, size);
    return event;
}

class TestRunRequest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testRunMODE = 0;
        std::memset(testRunFileNAME, 0, sizeof testRunFileNAME);
        std::memset(testRunLevelNAME, 0, sizeof testRunLevelNAME);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        InitLocalAppleEvents();
    }
    void TearDown() override
    {
        mac::AERemoveEventHandler(kGameCreator, kTestRunEventID, AETestRunHandler, false);
        mac::FlushPendingAppleEvents();
        mac::ReporterSetEcho(true);
        testRunMODE = 0;
    }
};

TEST_F(TestRunRequest, TheOptionTravelsAsTheEventAndIsRecorded)
{
    UInt8 message[kTestRunMessageSize];
    std::string error;
    ASSERT_TRUE(MakeTestRunMessage("Caf\xC3\xA9 Levels", "Cellar", message, &error)) << error;
    EXPECT_EQ(message[0], 11);
    EXPECT_EQ(message[4], 0x8E);  // e acute in Mac Roman
    EXPECT_EQ(message[kTestRunRoomOffset], 6);

    mac::ResetEventsForTesting();
    ASSERT_EQ(QueueTestRunRequest(message), mac::noErr);
    mac::EventRecord rec{};
    ASSERT_TRUE(mac::GetNextEvent(mac::highLevelEventMask, &rec));
    EXPECT_EQ(mac::AEProcessAppleEvent(&rec), mac::noErr);
    EXPECT_EQ(testRunMODE, 1);
    EXPECT_EQ(Text(testRunFileNAME), "Caf\x8E Levels");
    EXPECT_EQ(Text(testRunLevelNAME), "Cellar");
    EXPECT_EQ(mac::ReporterCount(), 0);
    mac::ResetEventsForTesting();
}

TEST_F(TestRunRequest, BadMessagesAreIgnoredWithAReply)
{
    UInt8 good[300] = {};
    ASSERT_TRUE(MakeTestRunMessage("Levels", "Room", good, nullptr));
    UInt8 longRoom[kTestRunMessageSize];
    std::memcpy(longRoom, good, sizeof longRoom);
    longRoom[kTestRunRoomOffset] = 32;
    struct Case {
        const UInt8* bytes;
        mac::Size size;
        UInt8 accepted;
    } cases[] = {{good, 287, 0}, {good, 0, 0}, {longRoom, kTestRunMessageSize, 0}, {good, 300, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        testRunMODE = 0;
        mac::AppleEvent event = MakeEvent(c.bytes, c.size);
        mac::AppleEvent reply;
        ASSERT_EQ(mac::AECreateAppleEvent(mac::FourCC("aevt"), mac::FourCC("ansr"), nullptr, 0, 0, &reply),
                  mac::noErr);
        const OSErr err = mac::AEDispatchAppleEvent(&event, &reply);
        SInt32 number = 0;
        mac::DescType type;
        mac::Size actual;
        const OSErr got =
            mac::AEGetParamPtr(&reply, mac::keyErrorNumber, mac::typeSInt32, &type, &number, sizeof number, &actual);
        EXPECT_EQ(testRunMODE, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(err, mac::noErr);
            EXPECT_NE(got, mac::noErr);  // no error in the reply
            EXPECT_EQ(Text(testRunLevelNAME), "Room");
        } else {
            EXPECT_EQ(err, mac::paramErr);
            EXPECT_EQ(got, mac::noErr);
            EXPECT_EQ(number, mac::paramErr);
        }
        mac::AEDisposeDesc(&event);
        mac::AEDisposeDesc(&reply);
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(TestRunRequest, AnEventWithoutTheMessageIsFatal)
{
    EXPECT_EXIT(
        {
            mac::ReporterSetEcho(true);
            mac::AppleEvent event = MakeEvent(nullptr, 0);
            mac::AEDispatchAppleEvent(&event, nullptr);
        },
        ::testing::ExitedWithCode(1), "AEGetParamPtr\\(\\) failed\\.");
}

TEST(TestRunOption, RefusesNamesNoMessageCanCarry)
{
    const std::string room32(32, 'r'), file256(256, 'f'), file255(255, 'f'), room31(31, 'r');
    struct Case {
        const char* file;
        const char* room;
        bool ok;
    } cases[] = {{file255.c_str(), room31.c_str(), true},
                 {file256.c_str(), "Room", false},
                 {"Levels", room32.c_str(), false},
                 {"", "Room", false},
                 {"Levels", "", false},
                 {"Lev:els", "Room", false},
                 {"Levels", "\xE6\x97\xA5", false}};  // no Mac Roman form
    for (const Case& c : cases) {
        UInt8 message[kTestRunMessageSize];
        std::string error;
        EXPECT_EQ(MakeTestRunMessage(c.file, c.room, message, &error), c.ok) << c.file << " / " << c.room;
        EXPECT_EQ(error.empty(), c.ok);
    }
}

// A screen standing in for the game screen's run: opens the real game
// screen's state and closes at once.
class PlayProbe : public Screen {
public:
    void Open() override
    {
        modeDuringPlay = testRunMODE;
        gameSCREEN.Open();
    }
    void OpenEffect() override { AdvanceScreenState(); }
    void Main() override { CloseScreen(); }
    void CloseEffect() override { AdvanceScreenState(); }
    int runs() const { return modeDuringPlay >= 0; }
    int modeDuringPlay = -1;
};

class TestRunServed : public GameScreenTest {
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        savedFold = levelsFOLD;
        savedFile = levelsFILE;
        savedCurrent = heroLIST.current;
        ASSERT_EQ(mac::PathToFSSpec(folder.path().c_str(), &levelsFOLD.spec), mac::noErr);
        levelsFOLD.GetInfo();
        levelsFILE.Init();
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        // The probe screen runs without game mode's menu changes.
        savedAllEvents = allEvents;
        allEvents = 0;
    }
    void TearDown() override
    {
        if (levelsFILE.open) CloseFile(&levelsFILE);
        levelsFOLD = savedFold;
        levelsFILE = savedFile;
        heroLIST.current = savedCurrent;
        testRunMODE = 0;
        allEvents = savedAllEvents;
        mac::ResetMenusForTesting();  // the menus the alert's game mode added
        mac::ReporterSetEcho(true);
        GameScreenTest::TearDown();
    }
    void MakeFile(const std::string& name, OSType type, OSType creator)
    {
        const FSSpec spec = filetest::SpecIn(folder.path(), name);
        mac::FSpCreateResFile(&spec, creator, type, 0);
    }
    // "My Levels" as the editor writes it: its options with the room key
    // "crypt" and the room "Crypt Entrance".
    void MakeCryptLevels()
    {
        MakeFile("My Levels", kCustomLevelsType, kCustomLevelsCreator);
        FileClass levels;
        levels.spec = filetest::SpecIn(folder.path(), "My Levels");
        ASSERT_EQ(OpenFile(&levels, 0, 1, 0), mac::noErr);
        AddLevelsOptions("crypt");
        ASSERT_EQ(AddCodeRoom(200, "Crypt Entrance", 60, 40, "crypt"_p), 0);
        ASSERT_EQ(CloseFile(&levels), mac::noErr);
    }
    void Request(const char* file, const char* room)
    {
        UInt8 message[kTestRunMessageSize];
        ASSERT_TRUE(MakeTestRunMessage(file, room, message, nullptr));
        mac::AppleEvent event = MakeEvent(message, kTestRunMessageSize);
        ASSERT_EQ(mac::AEDispatchAppleEvent(&event, nullptr), mac::noErr);
        mac::AEDisposeDesc(&event);
        ASSERT_EQ(testRunMODE, 1);
    }

    filetest::TempFolder folder;
    FileClass savedFold, savedFile;
    SInt16 savedCurrent = -1;
    UInt8 savedAllEvents = 0;
    PlayProbe probe;
};

// The option's check of the levels file, before anything plays: only a
// custom levels file of exactly the requested name counts, as for the play;
// one of that name cut short is there, unreadable.
TEST_F(TestRunServed, TheOptionsLevelsFileMustBeInTheCustomLevelsFolder)
{
    using State = TestRunFileState;
    MakeFile("my levels", kCustomLevelsType, kCustomLevelsCreator);
    MakeFile("Text Levels", mac::FourCC("TEXT"), kCustomLevelsCreator);
    MakeFile("Foreign Levels", kCustomLevelsType, mac::FourCC("ABCD"));
    MakeFile("Caf\x8E", kCustomLevelsType, kCustomLevelsCreator);
    MakeFile("Cut Levels", kCustomLevelsType, kCustomLevelsCreator);
    const std::vector<unsigned char> whole = filetest::ReadPosix(folder / "Cut Levels");
    filetest::WritePosix(folder / "Cut Levels", std::vector<unsigned char>(whole.begin(), whole.end() - 40));
    filetest::WritePosix(folder / "Empty Levels", "");
    struct Case {
        const char* file;
        State state;
    } const cases[] = {{"my levels", State::kThere},        {"My Levels", State::kMissing},
                       {"Text Levels", State::kMissing},    {"Foreign Levels", State::kMissing},
                       {"Caf\xC3\xA9", State::kThere},      {"Nowhere", State::kMissing},
                       {"Cut Levels", State::kUnreadable},  {"cut levels", State::kMissing},
                       {"Empty Levels", State::kUnreadable}};
    for (const Case& c : cases) {
        UInt8 message[kTestRunMessageSize];
        ASSERT_TRUE(MakeTestRunMessage(c.file, "Start", message, nullptr)) << c.file;
        EXPECT_EQ(TestRunFileStateOf(message), c.state) << c.file;
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(TestRunServed, WithoutAHeroTheRequestIsRefusedOnce)
{
    InitLocalAppleEvents();
    MakeFile("Mine", kCustomLevelsType, kCustomLevelsCreator);
    heroLIST.current = -1;
    Request("Mine", "Start");
    const SInt32 beeps = mac::SysBeepCount();
    EXPECT_EQ(ServeTestRun(&probe), 0);
    EXPECT_EQ(mac::SysBeepCount(), beeps + 1);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "Please select a hero before doing a test run from the Level Editor.");
    EXPECT_EQ(testRunMODE, 0);
    EXPECT_EQ(ServeTestRun(&probe), 0);  // forgotten: no second alert
    EXPECT_EQ(mac::ReporterCount(), 1);
    EXPECT_FALSE(probe.runs());
    mac::AERemoveEventHandler(kGameCreator, kTestRunEventID, AETestRunHandler, false);
}

TEST_F(TestRunServed, OnlyAnExactlyNamedCustomLevelsFileIsPlayed)
{
    InitLocalAppleEvents();
    heroLIST.current = 0;
    MakeFile("my levels", kCustomLevelsType, kCustomLevelsCreator);  // differs in case only
    MakeFile("My Levels", mac::FourCC("TEXT"), kCustomLevelsCreator);
    MakeFile("Other", kCustomLevelsType, kCustomLevelsCreator);
    Str255 before{};
    mainLEVEL.GetName(before);
    Request("My Levels", "Start");
    EXPECT_EQ(ServeTestRun(&probe), 0);
    EXPECT_FALSE(probe.runs());
    EXPECT_EQ(testRunMODE, 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
    Str255 after{};
    mainLEVEL.GetName(after);
    EXPECT_EQ(Text(after), Text(before));  // no room entered

    mac::FSSpec spec = filetest::SpecIn(folder.path(), "My Levels");
    mac::FSpDelete(&spec);
    MakeCryptLevels();
    Request("My Levels", "Crypt Entrance");
    EXPECT_EQ(ServeTestRun(&probe), 1);
    EXPECT_EQ(probe.modeDuringPlay, 1);  // the game screen ran in test-run mode
    EXPECT_EQ(Text(levelsFILE.spec.name), "My Levels");
    EXPECT_EQ(Text(mainLEVEL.name), "Crypt Entrance");  // entered, read with the file's own key
    EXPECT_EQ(mainLEVEL.sizeX, 60);
    EXPECT_EQ(Text(filePREFS.levelKey), "crypt");
    EXPECT_EQ(testRunMODE, 0);  // dropped after the play
    mac::AERemoveEventHandler(kGameCreator, kTestRunEventID, AETestRunHandler, false);
}

// The folder walk passes over an item without file information (a folder,
// listed first) and the request plays. A levels file of the requested name
// that will not open is named once; the request is dropped and the program
// goes on.
TEST_F(TestRunServed, AnUnreadableItemIsPassedOverAndAFileThatWillNotOpenIsNamedOnce)
{
    InitLocalAppleEvents();
    SetShutdownExitForTesting([](int) {});  // a fatal stop shows as errorShutdown
    heroLIST.current = 0;
    ASSERT_EQ(mkdir((folder / "A unreadable").c_str(), 0755), 0);
    MakeCryptLevels();
    Request("My Levels", "Crypt Entrance");
    EXPECT_EQ(ServeTestRun(&probe), 1);
    EXPECT_EQ(Text(mainLEVEL.name), "Crypt Entrance");
    EXPECT_EQ(errorShutdown, 0);
    for (int i = 0; const mac::ReportRecord* r = mac::ReporterRecent(i); ++i)
        EXPECT_EQ(Text(r->message),
                  "The level \"Crypt Entrance\" has no start: the hero starts in the middle of the room.");

    mac::ReporterReset();
    CloseFile(&levelsFILE);
    filetest::DamageResourceFork(folder / "My Levels");
    probe.modeDuringPlay = -1;
    Request("My Levels", "Crypt Entrance");
    UInt8 message[kTestRunMessageSize];
    ASSERT_TRUE(MakeTestRunMessage("My Levels", "Crypt Entrance", message, nullptr));
    EXPECT_EQ(TestRunFileStateOf(message), TestRunFileState::kThere);  // listed: the option takes it
    EXPECT_EQ(ServeTestRun(&probe), 0);
    EXPECT_FALSE(probe.runs());
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "The file \"My Levels\" could not be opened.");
    EXPECT_EQ(testRunMODE, 0);
    EXPECT_EQ(ServeTestRun(&probe), 0);  // dropped: no second alert
    EXPECT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(errorShutdown, 0);
    SetShutdownExitForTesting(nullptr);
    ResetStartupForTesting();
    mac::AERemoveEventHandler(kGameCreator, kTestRunEventID, AETestRunHandler, false);
}

}  // namespace
