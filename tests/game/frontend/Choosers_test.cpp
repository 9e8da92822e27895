// The choosers: the custom-levels chooser worked by keys and pad on the
// screen, the demo chooser answered by the reporter, and a demo recorded from
// the main screen in a chosen room that plays back from "Demos" tick for
// tick.
#include "game/frontend/Choosers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Events.h"
#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PixMaps.h"
#include "game/frontend/HeroList.h"
#include "game/frontend/MainScreen.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/InputHooks.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Menus.h"
#include "platform/Nibs.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/game/GameScreenFixture.h"
#include "tests/game/frontend/ChooserScript.h"
#include "tests/game/ReplayHarness.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

// Key scancodes the platform's names leave out.
constexpr int kDownKey = 81, kEnterKey = 88;  // the down arrow, the keypad's Enter

// A file of `type` in a folder, with an empty resource fork (or, with
// `damaged`, a fork that is not a resource file).
void MakeFileIn(const std::string& folder, const std::string& name, OSType creator, OSType type, bool damaged = false)
{
    const FSSpec spec = filetest::SpecIn(folder, name);
    mac::FSpCreateResFile(&spec, creator, type, 0);
    ASSERT_EQ(mac::ResError(), mac::noErr) << name;
    if (damaged) filetest::DamageResourceFork(folder + "/" + name);
}

// The custom levels name of `slot` in the hero's file on disk, read afresh.
std::string SlotOnDisk(const unsigned char* hero, char slot)
{
    HeroFile h;
    FileClass folder;
    GetNewFolder(&folder, "GH3 Heroes"_p);
    std::string name = "(unreadable)";
    if (FindFile(&h, hero, kAnyType, kAnyType, folder.spec.vRefNum, folder.dirID, 1) == mac::noErr &&
        h.Load(nullptr, -1, 1) == mac::noErr) {
        Str255 text{};
        h.CustomLevelsName(slot, text);
        name = Text(text);
    }
    if (h.open) CloseFile(&h);
    return name;
}

// The messages reported since the reporter's reset, oldest first.
std::vector<std::string> Reports()
{
    std::vector<std::string> out;
    for (int i = mac::ReporterCount() - 1; i >= 0; --i)
        if (const mac::ReportRecord* r = mac::ReporterRecent(i)) out.push_back(Text(r->message));
    return out;
}

// ---- The custom-levels chooser on the screen ---------------------------------

// The chooser shown in a game window (its build pixmap a pattern), over a
// custom levels folder of three custom files and two stray items, for the
// hero "Perrin" whose slot 2 names "Alpha". Each pass of the chooser runs the
// next step of `script`.
class CustomLevelsChooserTest : public choosertest::ChooserScriptTest {
protected:
    void SetUp() override
    {
        ChooserScriptTest::SetUp();
        if (HasFatalFailure()) return;
        mac::ReporterSetEcho(false);
        savedFold = levelsFOLD;
        savedFile = levelsFILE;
        ASSERT_EQ(mac::PathToFSSpec(folder.path().c_str(), &levelsFOLD.spec), mac::noErr);
        levelsFOLD.GetInfo();
        levelsFILE.Init();
        for (const char* name : {"Gamma", "Alpha", "Beta"})
            MakeFileIn(folder.path(), name, kLevelEditorCreator, kCustomLevelsFileType);
        MakeFileIn(folder.path(), "Aardvark notes", kLevelEditorCreator, mac::FourCC("TEXT"));
        MakeFileIn(folder.path(), "Abandoned", kLevelEditorCreator, kCustomLevelsFileType, true);

        heroFILE.New(0);
        NewHeroFile(&heroFILE, "Perrin"_p, 0, nullptr);
        heroFILE.noSave = 0;
        CopyString("Alpha"_p, heroFILE.customLevelsName[2]);
        ASSERT_EQ(heroFILE.SavePrefs(), mac::noErr);
        chooserTickTRACE = Pass;
    }
    void TearDown() override
    {
        chooserTickTRACE = nullptr;
        if (heroFILE.open) CloseFile(&heroFILE);
        heroFILE.New(0);
        if (levelsFILE.open) CloseFile(&levelsFILE);
        levelsFOLD = savedFold;
        levelsFILE = savedFile;
        mac::ReporterSetEcho(true);
        ChooserScriptTest::TearDown();
    }

    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    filetest::TempFolder folder;
    FileClass savedFold, savedFile;
};

// Worked by the keys or the pad, the chooser of slot 2 opens on the slot's
// file, lists only the readable custom files in name order, and the file
// taken goes into slot 2 and into the hero's file on disk; Escape, the pad's
// escape and Cancel change nothing. Either way the picture under the panel is
// back as it was, and the custom levels file in use stays in use.
TEST_F(CustomLevelsChooserTest, TheChosenFileGoesIntoTheSlotAndTheHeroPrefs)
{
    const struct {
        const char* way;
        std::function<void()> input;
        UInt8 chosen;
        const char* slot;
    } cases[] = {
        {"Down, Return",
         [] {
             Key(kDownKey);
             Key(mac::scan::Return);
         },
         1, "Beta"},
        {"Down twice, Up, Enter",
         [] {
             Key(kDownKey);
             Key(kDownKey);
             Key(mac::scan::Up);
             Key(kEnterKey);
         },
         1, "Beta"},
        {"past the end",
         [] {
             for (int i = 0; i < 5; ++i) Key(kDownKey);
             Key(mac::scan::Return);
         },
         1, "Gamma"},
        {"pad down, fire",
         [] {
             Pad(&InputData::down);
             Pad(&InputData::shoot);
         },
         1, "Beta"},
        {"pad down, left to Cancel, fire",
         [] {
             Pad(&InputData::down);
             Pad(&InputData::left);
             Pad(&InputData::shoot);
         },
         0, "Alpha"},
        {"Down, Escape",
         [] {
             Key(kDownKey);
             Key(mac::scan::Escape);
         },
         0, "Alpha"},
        {"pad escape", [] { Pad(&InputData::escape); }, 0, "Alpha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        CopyString("Alpha"_p, heroFILE.customLevelsName[2]);
        ASSERT_EQ(heroFILE.SavePrefs(), mac::noErr);
        // "Gamma" in use, as in a custom room.
        levelsFILE.Init();
        ASSERT_EQ(mac::FSMakeFSSpec(0, filetest::DirIDOf(folder.path()), "Gamma"_p, &levelsFILE.spec), mac::noErr);
        ASSERT_EQ(OpenFile(&levelsFILE, 0, 0, 0), mac::noErr);
        const FileClass* current = GetCurFile();
        // No key, pad button or quit left over from the case before.
        mac::ResetEventsForTesting();
        theEVENT = mac::EventRecord{};
        heroINPUT = InputData{};
        applQUIT = 0;
        script.clear();
        passes = 0;
        c.input();
        const size_t steps = script.size();

        EXPECT_EQ(ChooseCustomLevels(2), c.chosen);
        EXPECT_EQ(Text(heroFILE.customLevelsName[2]), c.slot);
        EXPECT_EQ(SlotOnDisk("Perrin"_p, 2), c.slot);
        // It ends as the last key or button goes down.
        EXPECT_GE(passes, int(steps) - 1);
        EXPECT_LT(passes, int(steps) + 20) << "the chooser did not end on its input";
        EXPECT_TRUE(PictureIntact());
        EXPECT_TRUE(levelsFILE.open);
        EXPECT_EQ(Text(levelsFILE.spec.name), "Gamma");
        EXPECT_EQ(GetCurFile(), current);
        EXPECT_TRUE(AllEventsEnabled());
        EXPECT_EQ(mac::ReporterCount(), 0);
        CloseFile(&levelsFILE);
    }
}

// A slot outside 0 to 3 opens nothing.
TEST_F(CustomLevelsChooserTest, ASlotOutOfRangeOpensNothing)
{
    EXPECT_EQ(ChooseCustomLevels(4), 0);
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(SlotOnDisk("Perrin"_p, 2), "Alpha");
}

// ---- The demo chooser, answered by the reporter ----------------------------------

class DemoChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
        saved = demoINFO;
        demoINFO = DemoInfo{};
        CopyString("Earlier"_p, demoINFO.demoName);
        OpenDemoFolder();
        const std::string demos = home.path() + "/GH3 Demos";
        MakeFileIn(demos, "Aardvark notes", kGameCreator, mac::FourCC("TEXT"));
        MakeFileIn(demos, "Bad Demo", kGameCreator, kDemoFileType, true);
        MakeFileIn(demos, "Good Demo", kGameCreator, kDemoFileType);
    }
    void TearDown() override
    {
        CloseFile(&demoFILE);
        demoFILE.Init();
        demoINFO = saved;
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        mac::ReporterSetEcho(true);
    }

    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    DemoInfo saved{};
};

// The demos in name order, the folder's other files left out: a demo that
// will not open is named in one alert and the chooser asks again; the good
// one chosen then is open as demoFILE under its name.
TEST_F(DemoChooserTest, ADemoThatWillNotOpenGivesOneAlertAndTheChooserStaysOpen)
{
    mac::ReporterScript(1);  // "Bad Demo"
    mac::ReporterScript(kDialogOK);
    mac::ReporterScript(2);  // "Good Demo"
    EXPECT_EQ(ChooseDemo(mainWIND, &demoINFO), 1);
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"Demos", "The demo file \"Bad Demo\" could not be opened.", "Demos"}));
    EXPECT_EQ(Text(demoINFO.demoName), "Good Demo");
    EXPECT_TRUE(demoFILE.open);
    EXPECT_EQ(Text(demoFILE.spec.name), "Good Demo");
}

// Cancel, or an answer past the list, chooses nothing and changes nothing.
TEST_F(DemoChooserTest, CancelChangesNothing)
{
    for (UInt32 answer : {0u, 3u}) {
        SCOPED_TRACE(answer);
        mac::ReporterReset();
        mac::ReporterScript(answer);
        EXPECT_EQ(ChooseDemo(mainWIND, &demoINFO), 0);
        EXPECT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(demoINFO.demoName), "Earlier");
        EXPECT_FALSE(demoFILE.open);
    }
}

// ---- Recorded from the main screen, played from "Demos" ----------------------------

constexpr int kDemoRoadTicks = 80;

// What a tick left behind: the hero, the pointer, the random seed and the
// recorder's place in its stream.
struct TickState {
    Rect hero;
    SInt16 action, frame;
    Point mouse;
    UInt32 seed, position;
    bool operator==(const TickState& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

TickState Now()
{
    TickState t{};
    std::memset(&t, 0, sizeof t);
    t.hero = HERO.realRect;
    t.action = HERO.action;
    t.frame = HERO.frameIndex;
    t.mouse = theMOUSE;
    t.seed = mainSEED;
    t.position = mainDEMO.position;
    return t;
}

// The game screen over the fixture's built-in rooms, with a player's folders
// of his own: the hero "Aldo" selected as the main screen selects him, who
// has visited "Ante Room" at his skill; the rooms' chooser from the source
// tree's nibs; the dialogs answered by the reporter.
class MainScreenDemoTest : public GameScreenTest {
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        savedAppl = APPL;
        savedList = heroLIST;
        savedInfo = demoINFO;
        std::memcpy(savedPrev, prevHERO, sizeof savedPrev);
        APPL.demoBufferSize = 32 * 1024;
        APPL.saveDemo = SaveDemo;
        mac::ResetEventsForTesting();
        theEVENT = mac::EventRecord{};
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
        savedNibFolder = mac::GetNibFolder();
        mac::SetNibFolder(filetest::SourceNibFolder().c_str());
        demoINFO = DemoInfo{};
        CopyString("Ante Room"_p, demoINFO.levelName);
        OpenDemoFolder();

        heroFILE.New(kSkillNovice);
        NewHeroFile(&heroFILE, "Aldo"_p, 0, nullptr);
        heroFILE.SaveLevelName("Ante Room"_p);
        ASSERT_EQ(heroFILE.Save(), mac::noErr);
        CloseFile(&heroFILE);
        heroLIST.Init();
        BuildHeroList();
        SelectHero(heroLIST.SelectEntryString("Aldo"_p, 0));
        ASSERT_EQ(heroLIST.current, 0);
    }
    void TearDown() override
    {
        gameStepTRACE = nullptr;
        recordDEMO = 0;
        mainDEMO.Stop();
        mainDEMO.Reset();
        CloseFile(&demoFILE);
        demoFILE.Init();
        if (heroFILE.open) CloseFile(&heroFILE);
        heroFILE.New(0);
        heroLIST = savedList;
        demoINFO = savedInfo;
        std::memcpy(prevHERO, savedPrev, sizeof savedPrev);
        heroINPUT = InputData{};
        inputsLOCK = 0;
        EnableAllEvents();
        mac::ResetMenusForTesting();
        mac::ResetEventsForTesting();
        theEVENT = mac::EventRecord{};
        mac::SetNibFolder(savedNibFolder.c_str());
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        mac::ReporterSetEcho(true);
        APPL = savedAppl;
        GameScreenTest::TearDown();
    }

    // The world as a fresh game finds it, the same seed.
    static void Fresh()
    {
        replay::FreshGameWorld();
        mainSEED = 0x5EED;
        gameOVER = gameQUIT = 0;
    }

    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    replay::FreshFrames frames;
    std::string savedNibFolder;
    ApplInfo savedAppl;
    HeroList savedList;
    DemoInfo savedInfo{};
    Str63 savedPrev{};

    static inline std::vector<TickState> ticks;
    static inline replay::InputScript* input = nullptr;
};

// "Record Demo" on, "Play" asks for the room ("Ante Room", offered first as
// the last recorded one) and records the game there with live keys and
// mouse until Escape, whose quit saves the demo under the name the player
// gives ("New Demo"). "Demos" then lists it, and the game screen plays it:
// every tick leaves the hero, the pointer, the seed and the recorder's place
// as the recording did. Afterwards Aldo is selected again, his own file
// loaded.
TEST_F(MainScreenDemoTest, ADemoRecordedInAChosenRoomPlaysBackFromDemos)
{
    // Recording: the room's dialog and the demo's name are confirmed.
    mac::ReporterScript(kDialogOK);
    mac::ReporterScript(kDialogOK);
    recordDEMO = 1;
    Fresh();
    ticks.clear();
    replay::InputScript script(0xC0FFEEu, 6, true);
    input = &script;
    gameStepTRACE = [](const char* step) {
        if (std::strcmp(step, "DoSideExit()") != 0) return;
        ticks.push_back(Now());
        if (ticks.size() < size_t(kDemoRoadTicks)) {
            input->Tick();
        } else if (ticks.size() == size_t(kDemoRoadTicks)) {
            input->ReleaseKeys();
            mac::InjectKey(mac::scan::Escape, true);
            mac::PumpEvents();
        }
    };
    MainScreenChoose(kChoosePlay);
    gameStepTRACE = nullptr;
    input = nullptr;
    mac::InjectKey(mac::scan::Escape, false);
    mac::ResetEventsForTesting();
    theEVENT = mac::EventRecord{};
    const std::vector<TickState> recorded = ticks;

    // (The fixture's room has no start, and says so at each entry.)
    const std::string noStart = "The level \"Ante Room\" has no start: the hero starts in the middle of the room.";
    ASSERT_EQ(Reports(), (std::vector<std::string>{"Start the recording in:", noStart, "Save demo as:"}));
    EXPECT_EQ(Text(demoINFO.levelName), "Ante Room");
    EXPECT_EQ(mainDEMO.GetState(), Demo::kIdle);
    ASSERT_GE(recorded.size(), size_t(kDemoRoadTicks));
    // Something moved: the recording is no still picture.
    EXPECT_NE(recorded.front().mouse.h, recorded[kDemoRoadTicks - 1].mouse.h);

    // Playback from "Demos": the one demo chosen.
    mac::ReporterReset();
    mac::ReporterScript(1);
    Fresh();
    ticks.clear();
    gameStepTRACE = [](const char* step) {
        if (std::strcmp(step, "DoSideExit()") == 0) ticks.push_back(Now());
    };
    MainScreenChoose(kChooseDemos);
    gameStepTRACE = nullptr;

    EXPECT_EQ(Reports(), (std::vector<std::string>{"Demos", noStart}));
    EXPECT_EQ(Text(demoINFO.demoName), "New Demo");
    ASSERT_GE(ticks.size(), recorded.size() - 1);
    for (size_t i = 0; i + 1 < recorded.size(); ++i) ASSERT_EQ(ticks[i], recorded[i]) << "tick " << i;
    EXPECT_EQ(heroFILE.noSave, 0);
    EXPECT_EQ(Text(heroFILE.spec.name), "Aldo");
}

}  // namespace
