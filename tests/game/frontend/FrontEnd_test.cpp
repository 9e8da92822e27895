// The front end's least services: the hero list, hero selection, the help box,
// the pad navigation of the game's buttons and the main screen.
#include "game/frontend/FrontEnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/Events.h"
#include "engine/gfx/PixMaps.h"
#include "engine/app/Screens.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/GamePrefs.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "tests/engine/GameWindowFixture.h"

namespace {

using filetest::Text;

void SetName(HeroListEntry& e, const char* name)
{
    e.name[0] = UInt8(std::strlen(name));
    std::memcpy(e.name + 1, name, e.name[0]);
}

class HeroListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = heroLIST;
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
    }
    void TearDown() override
    {
        heroLIST = saved;
        mac::ResetMenusForTesting();  // the menus an alert's game mode added
        mac::ReporterSetEcho(true);
    }
    HeroList saved;
};

TEST_F(HeroListTest, SortsByScoreThenNameAndTheSelectionFollowsItsRow)
{
    heroLIST.Init();
    heroLIST.Resize(4);
    const struct {
        const char* name;
        SInt16 score;
    } rows[] = {{"bram", 50}, {"Alda", 50}, {"Cyr", 900}, {"Dun", -3}};
    for (int i = 0; i < 4; ++i) {
        SetName(heroLIST.entries[size_t(i)], rows[i].name);
        heroLIST.entries[size_t(i)].score = rows[i].score;
    }
    EXPECT_EQ(heroLIST.SelectEntryString("Bram"_p, 0), -1);  // letter case counts
    EXPECT_EQ(heroLIST.current, -1);
    EXPECT_EQ(heroLIST.SelectEntryString("bram"_p, 0), 0);
    heroLIST.Sort(1);
    const char* order[] = {"Cyr", "Alda", "bram", "Dun"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(heroLIST.entries[size_t(i)].name), order[i]);
    EXPECT_EQ(heroLIST.current, 2);
    heroLIST.Resize(2);  // the selected row is gone
    EXPECT_EQ(heroLIST.current, -1);
}

TEST_F(HeroListTest, SelectingAHeroWithoutAFileLeavesNoneSelected)
{
    heroLIST.Init();
    heroLIST.Resize(1);
    SetName(heroLIST.entries[0], "Nobody Here 7");
    heroLIST.current = 0;
    SelectHero(-1);
    EXPECT_EQ(heroLIST.current, -1);
    SelectHero(5);
    EXPECT_EQ(heroLIST.current, -1);
    if (heroFOLD.folder) {
        SelectHero(0);
        EXPECT_EQ(heroLIST.current, -1);
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "The hero \"Nobody Here 7\" could not be found.");
    }
}

TEST_F(HeroListTest, HeadlessHelpBoxAnswersFromTheReporterAndDefaultsToCancel)
{
    struct Case {
        UInt8 confirm;
        int script;  // -1: none
        SInt16 chosen;
    } cases[] = {{1, -1, 1}, {1, 0, 0}, {1, 7, 1}, {0, -1, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        mac::ReporterReset();
        if (c.script >= 0) mac::ReporterScript(UInt32(c.script));
        confirmQuit = c.confirm;
        EXPECT_EQ(HelpBox("Quit the game?"_p, 0, 0, 0), c.chosen) << int(c.confirm) << " " << c.script;
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Quit the game?");
    }
    confirmQuit = 0;
}

class ButtonPadTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        savedInput = heroINPUT;
        heroINPUT = InputData{};
        buttons.Init(0, nullptr, nullptr, 0);
        buttons.TurnOff(1);
        for (int i = 0; i < 3; i++) {
            Rect r{20, SInt16(20 + 120 * i), 60, SInt16(120 + 120 * i)};
            buttons.Add(&r);
        }
        buttons.TurnOn(0);
    }
    void TearDown() override
    {
        heroINPUT = savedInput;
        GameWindowTest::TearDown();
    }
    UInt8 Step(UInt8 left, UInt8 right, UInt8 swap = 0)
    {
        heroINPUT.left = left;
        heroINPUT.right = right;
        UInt8 click = 0;
        SInt8 dir = 0;
        return buttons.CheckInputs(click, dir, swap);
    }
    GH3Buttons buttons;
    InputData savedInput;
};

TEST_F(ButtonPadTest, LeftAndRightMoveOncePerPressAndBringThePointer)
{
    ASSERT_EQ(buttons.Current(), 0);
    Step(0, 1);
    EXPECT_EQ(buttons.Current(), 1);
    const Point at = GetGlobalMouse();
    EXPECT_EQ(at.h, 190 + enginewindowtest::kWinLeft);
    EXPECT_EQ(at.v, 40 + enginewindowtest::kWinTop);
    Step(0, 1);  // still held
    EXPECT_EQ(buttons.Current(), 1);
    Step(0, 0);
    Step(0, 1);
    EXPECT_EQ(buttons.Current(), 2);
    Step(0, 0);
    Step(0, 1);  // no wrap past the last
    EXPECT_EQ(buttons.Current(), 2);
    Step(0, 0);
    Step(0, 1, 1);  // exchanged: right goes back
    EXPECT_EQ(buttons.Current(), 1);
    Step(0, 0);
    Step(1, 0);
    EXPECT_EQ(buttons.Current(), 0);
}

TEST_F(ButtonPadTest, UpDownGiveTheDirectionAndShootOrActionClick)
{
    struct Case {
        UInt8 up, down, shoot, action;
        SInt8 dir;
        UInt8 click;
    } cases[] = {{1, 0, 0, 0, -1, 0}, {0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, {0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        heroINPUT.up = c.up;
        heroINPUT.down = c.down;
        heroINPUT.shoot = c.shoot;
        heroINPUT.action = c.action;
        UInt8 click = 0;
        SInt8 dir = 5;
        EXPECT_EQ(buttons.CheckInputs(click, dir, 0), c.click);
        EXPECT_EQ(click, c.click);
        EXPECT_EQ(dir, c.dir);
    }
    EXPECT_EQ(buttons.Current(), 0);
}

// The main screen over a player's folders of its own.
class MainScreenTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        savedList = heroLIST;
        std::memcpy(savedPrev, prevHERO, sizeof savedPrev);
        prevHERO[0] = 0;
        // No event or held input of an earlier test's passes.
        theEVENT = mac::EventRecord{};
        heroINPUT = {};
    }
    void TearDown() override
    {
        if (heroFILE.open) CloseFile(&heroFILE);
        heroLIST = savedList;
        theEVENT = mac::EventRecord{};
        heroINPUT = {};
        std::memcpy(prevHERO, savedPrev, sizeof savedPrev);
        applQUIT = 0;
        mainSCREEN.frameLimit = 0;
        ResetScreensForTesting();
        mac::ResetMenusForTesting();
        mac::ReporterSetEcho(true);
        GameWindowTest::TearDown();
    }

    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    HeroList savedList;
    Str63 savedPrev;
};

TEST_F(MainScreenTest, ServesAPendingTestRunAndClosesOnQuit)
{
    testRunMODE = 1;
    applQUIT = 1;
    OpenScreen(&mainSCREEN, false);
    EXPECT_EQ(testRunMODE, 0);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "Please select a hero before doing a test run from the Level Editor.");
    EXPECT_FALSE(CheckScreenOpen(&mainSCREEN));
}

// The heroes on disk are listed by score and name, the last one played is
// selected again, and the arrow keys move the selection (which the next
// start remembers).
TEST_F(MainScreenTest, ListsTheHeroesOnDiskAndTheArrowsSelectOne)
{
    for (const char* name : {"Bo", "Ada"}) {
        HeroFile h;
        h.New(0);
        Str31 pname{};
        pname[0] = UInt8(std::strlen(name));
        std::memcpy(pname + 1, name, pname[0]);
        NewHeroFile(&h, pname, 0, nullptr);
        if (h.open) CloseFile(&h);
    }
    std::memcpy(prevHERO,
                "\x03"
                "Ada",
                4);
    // The screen's passes, each on the event it would have fetched.
    auto pass = [](UInt16 what, SInt32 keyCode) {
        theEVENT = mac::EventRecord{what, UInt32(keyCode), 0, Point{0, 0}, 0};
        mainSCREEN.Main();
    };
    mainSCREEN.Open();
    EXPECT_EQ(heroLIST.current, 0);
    pass(mac::keyDown, 0x7D00);  // down arrow
    pass(mac::nullEvent, 0);
    ASSERT_EQ(heroLIST.Count(), 2);
    EXPECT_EQ(Text(heroLIST.entries[0].name), "Ada");
    EXPECT_EQ(Text(heroLIST.entries[1].name), "Bo");
    EXPECT_EQ(heroLIST.current, 1);
    EXPECT_EQ(Text(prevHERO), "Bo");
    EXPECT_EQ(Text(heroFILE.spec.name), "Bo");
    pass(mac::keyDown, 0x7E00);  // up arrow
    EXPECT_EQ(Text(prevHERO), "Ada");
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// A hero whose file was damaged on the disk after the list was built is
// refused when selected: reported once, and no hero is selected, so nothing
// saves over the file.
TEST_F(MainScreenTest, ADamagedHeroFileIsRefusedOnceAndNotSelected)
{
    HeroFile made;
    made.New(0);
    NewHeroFile(&made, "Dara"_p, 0, nullptr);
    if (made.open) CloseFile(&made);
    BuildHeroList();
    ASSERT_EQ(heroLIST.SelectEntryString("Dara"_p, 0), 0);
    SelectHero(0);
    ASSERT_EQ(heroLIST.current, 0);
    if (heroFILE.open) CloseFile(&heroFILE);

    // The resource fork's data length made far too large (the fork is entry
    // 2 of the file's container: 12-byte entries from byte 26).
    const std::string path = home.path() + "/GH3 Heroes/Dara";
    std::vector<unsigned char> bytes = filetest::ReadPosix(path);
    auto be32 = [&](size_t at) {
        return size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    size_t fork = 0;
    for (size_t e = 0; e < size_t(bytes[24] << 8 | bytes[25]); ++e)
        if (be32(26 + 12 * e) == 2) fork = be32(30 + 12 * e);
    ASSERT_GT(fork, 0u);
    for (size_t i = 0; i < 4; ++i) bytes[fork + 8 + i] = i < 3 ? 0xFF : 0xF0;
    filetest::WritePosix(path, bytes);

    mac::ReporterReset();
    for (int pick = 0; pick < 2; ++pick) {
        SelectHero(0);
        EXPECT_EQ(heroLIST.current, -1) << pick;
    }
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "The hero file \"Dara\" could not be read.");
    EXPECT_EQ(filetest::ReadPosix(path), bytes);
}

}  // namespace
