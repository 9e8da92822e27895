// The main screen as a player works it: one animation tick and its order,
// the hero sent into the castle or off to training, the screen opened again
// after a game, the skill pick saved in the hero's file, Escape ignored, the
// quit request in play, the video modes, and the pad.
#include "game/frontend/MainScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/Events.h"
#include "engine/core/Alerts.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Screens.h"
#include "engine/core/ProgramUtils.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameHooks.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/InputHooks.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/OSUtils.h"
#include "platform/Reporter.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/VirtualPad.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

std::vector<std::string> steps;

// The main screen over a player's folders of its own, the frames all of one
// size (no pictures are loaded), with or without the hero "Perrin" on disk.
class MainScreenPlayTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        SizeEveryFrame(20, 32);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        savedList = heroLIST;
        std::memcpy(savedPrev, prevHERO, sizeof savedPrev);
        prevHERO[0] = 0;
        savedSkill = mainSkill;
        savedPrefs = PREFS;
        onlyUpdate = 1;  // the castle run's game screen opens nothing here
        mainSEED = 12345;
        // The screen's first opening starts the sky clock, as the program's does.
        savedTimeInfo = timeINFO;
        savedTime = gameTIME;
        mainSCREEN.Initialize();
        // No event or held input of an earlier test's passes.
        theEVENT = mac::EventRecord{};
        heroINPUT = {};
    }
    void TearDown() override
    {
        gameStepTRACE = nullptr;
        theEVENT = mac::EventRecord{};
        heroINPUT = {};
        if (heroFILE.open) CloseFile(&heroFILE);
        heroFILE.noSave = 0;
        heroLIST = savedList;
        std::memcpy(prevHERO, savedPrev, sizeof savedPrev);
        mainSkill = savedSkill;
        PREFS = savedPrefs;
        applQUIT = gameQUIT = gamePLAY = inputsLOCK = 0;
        mainScreenMode = 0;
        HERO.entryChoice = 0;
        HERO.on = DOOR.on = 0;
        for (UInt32 i = 0; i < _TORCH.Size(); ++i) _TORCH[i].on = 0;
        helpSYST = HelpSystem{};
        onlyUpdate = savedOnlyUpdate;
        mainSEED = savedSeed;
        timeINFO = savedTimeInfo;
        gameTIME = savedTime;
        mainSCREEN.Close();
        mainSCREEN.frameLimit = 0;
        ResetScreensForTesting();
        mac::ResetMenusForTesting();
        mac::ReporterSetEcho(true);
        GameWindowTest::TearDown();
    }

    // Makes the hero "Perrin" at Novice and selects him at the next opening.
    void MakePerrin()
    {
        HeroFile h;
        h.New(0);
        NewHeroFile(&h, reinterpret_cast<const unsigned char*>("\x06Perrin"), 0, nullptr);
        if (h.open) CloseFile(&h);
        std::memcpy(prevHERO, "\x06Perrin", 7);
    }
    // Ticks until `done` holds, at most `limit` of them; the ticks run.
    template <typename Done>
    int TickUntil(Done done, int limit)
    {
        for (int n = 1; n <= limit; ++n) {
            AnimationLoop_Main();
            if (done()) return n;
        }
        return -1;
    }

    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    SavedFrames savedFrames;
    HeroList savedList;
    Str63 savedPrev;
    SInt8 savedSkill = 0;
    Preferences savedPrefs;
    UInt8 savedOnlyUpdate = onlyUpdate;
    UInt32 savedSeed = mainSEED;
    decltype(timeINFO) savedTimeInfo{};
    Time savedTime{};
};

// One tick runs, in this order, the old rects, the clock and sky, the
// clouds, the hero, the drawbridge, the stars, the torches and the six
// ripple bands; each of them is seen to move.
TEST_F(MainScreenPlayTest, OneTickRunsSkyCloudsHeroDoorStarsTorchesAndTheSixBandsInOrder)
{
    MakePerrin();
    mainSCREEN.Open();
    ASSERT_EQ(heroLIST.current, 0);
    MainScreenChoose(kChoosePlay);
    ASSERT_TRUE(DOOR.on);
    const Time clockBefore = gameTIME;
    const UInt8 facingBefore = HERO.facing;
    SInt8 torchBefore[2] = {_TORCH[0].frameIndex, _TORCH[1].frameIndex};
    ASSERT_TRUE(_TORCH[0].on && _TORCH[1].on);

    steps.clear();
    gameStepTRACE = [](const char* step) { steps.emplace_back(step); };
    AnimationLoop_Main();
    gameStepTRACE = nullptr;

    std::vector<std::string> expected = {"SetSpriteOldRects()", "DayNightProcess()", "ScrollClouds",    "AnimateHero()",
                                         "AnimateDoor()",       "AnimateStars()",    "AnimateTorches()"};
    for (int i = 0; i < kMoatBands; ++i) expected.emplace_back("AdvanceRipple(&band)");
    // The steps the callees report of their own come between; the main
    // screen's are these, in this order.
    std::vector<std::string> own;
    for (const std::string& s : steps)
        if (std::find(expected.begin(), expected.end(), s) != expected.end()) own.push_back(s);
    EXPECT_EQ(own, expected);

    const SInt32 seconds = (gameTIME.minute - clockBefore.minute) * 60 + gameTIME.second - clockBefore.second;
    EXPECT_EQ(seconds, 4) << "the clock";
    EXPECT_NE(HERO.facing, facingBefore) << "the hero's resting frame";
    EXPECT_EQ(DOOR.frameIndex, 1) << "the drawbridge";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(_TORCH[UInt32(i)].frameIndex, (torchBefore[i] + 1) % 4) << "torch " << i;
    const SInt16 targets[kMoatBands] = {1, 2, 3, 4, 5, 5};
    for (int i = 0; i < kMoatBands; ++i) {
        EXPECT_EQ(ripInfo[i].velocity, 1) << "band " << i;
        EXPECT_EQ(std::abs(ripInfo[i].target), targets[i]) << "band " << i;
        EXPECT_EQ(ripInfo[i].scale, 256) << "band " << i;
    }
    // The clouds drift a pixel every few ticks.
    const SInt16 cloudsBefore = mainCLOUDS.position;
    EXPECT_GT(TickUntil([&] { return mainCLOUDS.position != cloudsBefore; }, 16), 0);
}

// Opened from the first second of 25 October to the last of the 31st (local
// time) the screen turns the Halloween eggs on, on any other day off.
TEST_F(MainScreenPlayTest, TheHalloweenWeekRunsFromThe25thToThe31stOfOctober)
{
    struct ClockBack {
        ~ClockBack()
        {
            mac::SetDateTimeForTesting(nullptr);
            halloweenMODE = 0;
        }
    } clockBack;
    const struct {
        SInt16 month, day, hour, minute, second;
        UInt8 on;
    } dates[] = {{10, 24, 23, 59, 59, 0}, {10, 25, 0, 0, 0, 1}, {10, 28, 12, 0, 0, 1}, {10, 31, 23, 59, 59, 1},
                 {11, 1, 0, 0, 0, 0},     {9, 25, 12, 0, 0, 0}, {11, 25, 12, 0, 0, 0}, {12, 31, 12, 0, 0, 0}};
    for (const auto& d : dates) {
        SCOPED_TRACE(testing::Message() << d.month << "/" << d.day << " " << d.hour << ":" << d.minute << ":"
                                        << d.second);
        mac::DateTimeRec date{2026, d.month, d.day, d.hour, d.minute, d.second, 0};
        UInt32 seconds = 0;
        mac::DateToSeconds(&date, &seconds);
        mac::SetDateTimeForTesting(&seconds);
        halloweenMODE = d.on ? 0 : 1;
        mainSCREEN.Open();
        EXPECT_EQ(halloweenMODE, d.on);
        mainSCREEN.Close();
    }
}

// "Play" lowers the drawbridge to its last frame, where it stays, and the
// hero, turned to the castle, runs in; "Training" turns him left and he runs
// off. Meanwhile the input is locked: a second choice does nothing. Without
// a hero neither starts, and each says how to get one.
TEST_F(MainScreenPlayTest, PlayLowersTheBridgeAndSendsTheHeroInTrainingSendsHimOff)
{
    struct Case {
        const char* what;
        bool hero;
        SInt16 choice;
        UInt8 mode;
        SInt16 action;
        bool bridge;
    } const cases[] = {
        {"play", true, kChoosePlay, 1, runenterFRAME_ID, true},
        {"training", true, kChooseTraining, 2, runFRAME_ID, false},
        {"play without a hero", false, kChoosePlay, 0, stanceFRAME_ID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hero) MakePerrin();
        mainSCREEN.Open();
        mac::ReporterReset();
        MainScreenChoose(c.choice);
        MainScreenChoose(c.choice == kChoosePlay ? kChooseTraining : kChoosePlay);  // locked out
        EXPECT_EQ(mac::ReporterCount(), c.hero ? 0 : 2);
        if (!c.hero) {
            const mac::ReportRecord* said = mac::ReporterRecent(0);
            ASSERT_NE(said, nullptr);
            EXPECT_EQ(said->kind, mac::ReportKind::kAlert);
            const std::string text(reinterpret_cast<const char*>(said->message + 1), said->message[0]);
            EXPECT_NE(text.find("New Hero"), std::string::npos) << text;
        }
        const int ticks = TickUntil([] { return mainScreenMode != 0; }, 60);
        EXPECT_EQ(mainScreenMode, c.mode);
        EXPECT_EQ(HERO.action, c.action);
        EXPECT_EQ(HERO.entryChoice, c.mode);
        EXPECT_EQ(DOOR.on, c.bridge ? 1 : 0);
        if (c.bridge) {
            EXPECT_EQ(DOOR.frameIndex, 10);
            EXPECT_GE(ticks, 11) << "the hero waits for the bridge";
            TickUntil([] { return false; }, 5);
            EXPECT_EQ(DOOR.frameIndex, 10) << "it stays down";
        }
        if (!c.hero) {
            EXPECT_EQ(ticks, -1);
        }
        mainSCREEN.Close();
        mainScreenMode = 0;
        if (heroFILE.open) CloseFile(&heroFILE);
        if (c.hero) std::remove((home.path() + "/GH3 Heroes/Perrin").c_str());
        prevHERO[0] = 0;
    }
}

// Opened again after a game: the input unlocked, the hero back in his
// stance, the drawbridge up and the hero's row read again from his file.
TEST_F(MainScreenPlayTest, OpenedAgainAfterAGameTheHeroStandsTheBridgeIsUpAndTheRowIsRead)
{
    MakePerrin();
    mainSCREEN.Open();
    MainScreenChoose(kChoosePlay);
    ASSERT_GT(TickUntil([] { return mainScreenMode == 1; }, 60), 0);
    // The game changed the hero's file behind the list.
    ASSERT_EQ(heroFILE.Load(nullptr, 3, 0), mac::noErr);
    ASSERT_EQ(heroFILE.Save(), mac::noErr);
    mainSCREEN.Close();

    mainSCREEN.Open();
    EXPECT_EQ(inputsLOCK, 0);
    EXPECT_EQ(HERO.action, stanceFRAME_ID);
    EXPECT_EQ(HERO.entryChoice, 0);
    EXPECT_EQ(mainScreenMode, 0);
    EXPECT_EQ(DOOR.on, 0);
    ASSERT_EQ(heroLIST.current, 0);
    EXPECT_EQ(heroLIST.entries[0].skill, 3);
    EXPECT_EQ(mainRadios ? mainRadios->Checked() : -2, 3);
    MainScreenChoose(kChooseTraining);
    EXPECT_EQ(HERO.entryChoice, 2) << "the choices answer again";
}

// A skill picked with a hero selected is saved in his file (a fresh load
// reads it back) and his row; with none it is the next new hero's skill; a
// demo's profile is never written.
TEST_F(MainScreenPlayTest, ASkillPickIsSavedInTheHerosFileOrKeptForTheNextNewHero)
{
    MakePerrin();
    mainSCREEN.Open();
    ASSERT_EQ(heroLIST.current, 0);
    PickMainSkill(1);
    EXPECT_EQ(heroLIST.entries[0].skill, 1);
    EXPECT_EQ(mainRadios->Checked(), 1);
    SelectHero(-1);
    SelectHero(0);
    EXPECT_EQ(heroFILE.skill, 1) << "read back from the file";
    EXPECT_EQ(mainSkill, 0);

    heroFILE.noSave = 1;
    PickMainSkill(3);
    heroFILE.noSave = 0;
    SelectHero(0);
    EXPECT_EQ(heroFILE.skill, 1) << "a demo's profile is not saved";

    SelectHero(-1);
    PickMainSkill(2);
    EXPECT_EQ(mainSkill, 2);
    EXPECT_EQ(mainRadios->Checked(), 2);
    SelectHero(0);
    EXPECT_EQ(heroFILE.skill, 1);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// Escape on the main screen asks nothing and closes nothing: the screen
// runs on.
TEST_F(MainScreenPlayTest, EscapeAsksNothingAndTheScreenStays)
{
    MakePerrin();
    onlyUpdate = 0;
    mainSCREEN.Open();
    SetScreenState(1);
    for (UInt16 what : {mac::keyDown, mac::nullEvent}) {
        theEVENT = mac::EventRecord{what, 0x351B, 0, Point{0, 0}, 0};
        mainSCREEN.Events();
        mainSCREEN.Main();
        EXPECT_EQ(GetScreenState(), 1);
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EQ(gameQUIT, 0);
    EXPECT_EQ(HERO.entryChoice, 0);
}

// The quit request in play asks the game to quit (through its question);
// on the main screen it closes it.
TEST_F(MainScreenPlayTest, AQuitRequestInPlayGoesThroughTheGamesQuit)
{
    applQUIT = 1;
    gamePLAY = 1;
    MainMenus();
    EXPECT_EQ(gameQUIT, 1);
}

// The File menu's "Delete Hero…" (Command-Delete) on the main screen asks
// to delete the selected hero: declined, he stays; confirmed, he is gone
// from the disk and the list. The key goes through the engine's event
// handling and the game's hooks to the current screen, as in the program.
TEST_F(MainScreenPlayTest, TheFileMenusDeleteHeroAsksAndDeletesTheSelectedHero)
{
    MakePerrin();
    InitLocalMenus();
    const ApplInfo savedAppl = APPL;
    APPL.customEvents = CustomEvents;
    ASSERT_TRUE(screenSTACK.Push(&mainSCREEN));
    mainSCREEN.Open();
    ASSERT_EQ(heroLIST.current, 0);
    for (const UInt32 answer : {kDialogCancel, kDialogOK}) {
        SCOPED_TRACE(answer == kDialogOK ? "confirmed" : "declined");
        mac::ReporterReset();
        mac::ReporterScript(answer);
        theEVENT = mac::EventRecord{mac::keyDown, 8, 0, Point{0, 0}, mac::cmdKey};
        HandleEvents();
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Are you sure you want to delete the hero \"Perrin?\"");
        EXPECT_EQ(heroLIST.Count(), answer == kDialogOK ? 0 : 1);
    }
    APPL = savedAppl;
}

// G and H held together step through the unlocked video modes, then the
// same mirrored when the mirror is unlocked, and save them; with nothing
// unlocked nothing changes.
TEST_F(MainScreenPlayTest, GAndHStepThroughTheUnlockedVideoModesOnly)
{
    MakePerrin();
    mainSCREEN.Open();
    struct Case {
        const char* what;
        UInt8 gray, sepia, blackWhite, mirror;
        std::vector<std::pair<int, int>> modes;  // video mode, mirrored, after each step
    } const cases[] = {
        {"none", 0, 0, 0, 0, {{0, 0}, {0, 0}}},
        {"sepia", 0, 1, 0, 0, {{2, 0}, {0, 0}, {2, 0}}},
        {"all", 1, 1, 1, 0, {{1, 0}, {2, 0}, {3, 0}, {0, 0}}},
        {"mirror", 0, 0, 1, 1, {{3, 0}, {0, 1}, {3, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PREFS.grayscaleUnlock = c.gray;
        PREFS.sepiaUnlock = c.sepia;
        PREFS.blackWhiteUnlock = c.blackWhite;
        PREFS.mirrorUnlock = c.mirror;
        heroFILE.videoMode = 0;
        heroFILE.videoFlipH = 0;
        for (const auto& [mode, flip] : c.modes) {
            NextVideoMode();
            EXPECT_EQ(heroFILE.videoMode, mode);
            EXPECT_EQ(heroFILE.videoFlipH, flip);
        }
    }
    // Saved with the hero's preferences.
    PREFS.sepiaUnlock = 1;
    heroFILE.videoMode = 0;
    heroFILE.videoFlipH = 0;
    NextVideoMode();
    SelectHero(0);
    EXPECT_EQ(heroFILE.videoMode, 2);
}

// The main screen with a virtual game controller only: the pad's left and
// right move along the buttons, down selects the next hero, and the shoot
// button presses the current button: "Play" lowers the drawbridge.
class MainScreenPadTest : public MainScreenPlayTest {
protected:
    void SetUp() override
    {
        MainScreenPlayTest::SetUp();
        if (HasFatalFailure()) return;
        savedAppl2 = APPL;
        ResetInputDevicesForTesting();
        heroINPUT = InputData();
        InstallInputHooks();
        pad.Attach();
        if (HasFatalFailure()) return;
        ISpReset();
    }
    void TearDown() override
    {
        pad.Detach();
        DisposeNeeds();
        ResetInputDevicesForTesting();
        APPL = savedAppl2;
        MainScreenPlayTest::TearDown();
    }
    // A button pushed and let go, one screen pass on each.
    void Push(int button)
    {
        for (int down : {1, 0}) {
            pad.Press(button, down != 0);
            theEVENT = mac::EventRecord{};
            HandleInputs();
            mainSCREEN.Main();
        }
    }
    static constexpr int kJump = 0, kShoot = 2, kDown = 12, kLeft = 13, kRight = 14;  // A, X, the d-pad

    ApplInfo savedAppl2;
    VirtualPad pad;
};

TEST_F(MainScreenPadTest, ThePadMovesAlongTheButtonsSelectsAHeroAndPressesPlay)
{
    for (const char* name : {"\x03"
                             "Ada",
                             "\x02"
                             "Bo"}) {
        HeroFile h;
        h.New(0);
        NewHeroFile(&h, reinterpret_cast<const unsigned char*>(name), 0, nullptr);
        if (h.open) CloseFile(&h);
    }
    std::memcpy(prevHERO,
                "\x03"
                "Ada",
                4);
    mainSCREEN.Open();
    ASSERT_NE(mainButtons, nullptr);
    ASSERT_EQ(heroLIST.current, 0);
    EXPECT_EQ(mainButtons->Current(), kChoosePlay);
    Push(kRight);
    Push(kRight);
    EXPECT_EQ(mainButtons->Current(), kChooseNewHero);
    Push(kLeft);
    Push(kLeft);
    EXPECT_EQ(mainButtons->Current(), kChoosePlay);
    Push(kDown);
    EXPECT_EQ(heroLIST.current, 1);
    EXPECT_EQ(Text(prevHERO), "Bo");
    // Jump picks the next skill, saved in his file.
    Push(kJump);
    EXPECT_EQ(heroFILE.skill, 1);
    Push(kShoot);
    EXPECT_EQ(HERO.entryChoice, 1);
    EXPECT_EQ(DOOR.on, 1);
    EXPECT_EQ(inputsLOCK, 1);
}

}  // namespace
