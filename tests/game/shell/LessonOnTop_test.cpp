// A lesson on top of a game: the game screen opens itself again over the
// running game in "Perrin's House"; when the lesson's screen closes the game
// underneath opens again in the room it left, the hero where he stood, with
// the profile and the file as they were whatever the lesson did to them.
#include "game/shell/LessonOnTop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/app/Screens.h"
#include "engine/core/PLISTs.h"
#include "engine/core/TextBuffer.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/HeroList.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/SpritesGH.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "tests/Strict.h"
#include "tests/game/GameScreenFixture.h"
#include "tests/game/RoomFiles.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using filetest::Text;

// The game of GameScreenTest with "Perrin's House" and a built-in "Hall"
// (60 x 40) in its levels file, a custom levels file "My Levels" holding
// another "Hall" (50 x 30), and the current hero "Trainee" saved in his own
// file. Each animation tick runs `onTick` first.
class LessonOnTopTest : public GameScreenTest {
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        PushFile();
        SwitchFile(&gh3LevelsFILE);
        ASSERT_EQ(AddCodeRoom(200, "Perrin's House", 60, 40, builtInCryptKEY), 0);
        ASSERT_EQ(AddCodeRoom(140, "Hall", 60, 40, builtInCryptKEY), 0);
        PopFile();
        const FSSpec levels = filetest::SpecIn(customFolder.path(), "My Levels");
        mac::FSpCreateResFile(&levels, kLevelEditorCreator, kCustomLevelsFileType, 0);
        FileClass file;
        file.spec = levels;
        ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);
        AddLevelsOptions("crypt");
        ASSERT_EQ(AddCodeRoom(128, "Hall", 50, 30, "crypt"_p), 0);
        ASSERT_EQ(CloseFile(&file), mac::noErr);
        ASSERT_TRUE(entry.Use(customFolder.path()));

        CopyHeroProfile(heroFILE, savedHero);
        std::memcpy(savedGoto, gotoLevelNAME, sizeof savedGoto);
        heroFILE.New(kSkillNovice);
        NewHeroFile(&heroFILE, "Trainee"_p, 0, nullptr);
        if (heroFILE.open) CloseFile(&heroFILE);
        CopyString("Ante Room ll"_p, gotoLevelNAME);
        helpSYST = HelpSystem{};
        onTick = nullptr;
        gameStepTRACE = [](const char* step) {
            if (onEveryStep) onEveryStep();
            if (std::strcmp(step, "DoSideExit()") == 0 && onTick) onTick();
        };
    }
    void TearDown() override
    {
        onTick = nullptr;
        onEveryStep = nullptr;
        ResetLessonOnTopForTesting();
        CopyHeroProfile(savedHero, heroFILE);
        std::memcpy(gotoLevelNAME, savedGoto, sizeof savedGoto);
        heroLIST = savedList;
        helpSYST = HelpSystem{};
        applQUIT = quitEVENT = 0;
        gameTIME.Set(0, 0, 0);
        // Out of play mode again, and the play-mode menu forgotten.
        EnableAllEvents();
        mac::ResetMenusForTesting();
        mac::ReporterSetEcho(true);
        GameScreenTest::TearDown();
    }

    // The hero's file as it lies on the disk.
    static std::string FileBytes()
    {
        std::ifstream in(PathOfHeroFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The progress tree as text.
    static std::string Progress(HeroFile& hero)
    {
        TextBuffer text;
        hero.heroData.SaveBuffer(&text);
        return text.Start() ? std::string(reinterpret_cast<const char*>(text.Start()), size_t(text.DataSize())) : "";
    }
    // Where the current profile's file lies.
    static std::string PathOfHeroFile()
    {
        char path[mac::kFSRefPathSize];
        return mac::FSpMakePath(&heroFILE.spec, path, sizeof path) == mac::noErr ? path : "";
    }
    // Starts the lesson, seeing where the hero stands as it begins.
    void AskForTheLesson()
    {
        EXPECT_TRUE(StartLessonOnTop());
        EXPECT_FALSE(LessonOnTopAvailable()) << "one lesson at a time";
        onEveryStep = [this] {
            if (LessonOnTopRunning()) return;
            heroAtStart = HERO.rect;
            facingAtStart = HERO.facing;
        };
    }
    // What a lesson may do to the hero: take powers and items, change his
    // clock and lives, file a hint and save, with training on.
    static void PlayTheLesson()
    {
        onEveryStep = nullptr;
        heroFILE.powers[1] = heroFILE.powers[2] = 1;
        heroFILE.info.rocks = 3;
        heroFILE.info.currentLives = 9;
        heroFILE.gotSword = 1;
        heroFILE.weapon = kWeaponSword;
        heroFILE.SaveHint("Perrin's House"_p, 1, "A lesson's hint"_p);
        gameTIME.Set(1, 2, 3);
        gameSAVE = 1;
        EXPECT_EQ(heroFILE.Save(), mac::noErr) << "into the lesson's copy of the file";
        helpSYST.active = 1;
    }

    static inline std::function<void()> onTick, onEveryStep;
    filetest::TempFolder customFolder, heroHome;
    filetest::ScopedEnv home{"GH3_HOME", heroHome.path().c_str()};
    SavedRoomEntry entry;
    HeroFile savedHero;
    Str63 savedGoto{};
    const HeroList savedList = heroLIST;
    Rect heroAtStart{};
    SInt8 facingAtStart = 0;
};

// A clock that looks at the game at every sleep: the steps of the fades and
// the ends of the frames, each of which shows a picture.
class LessonWatchingClock : public PacingClock {
public:
    void SleepUntil(mac::UInt64 t) override
    {
        if (watch) watch();
        PacingClock::SleepUntil(t);
    }
    std::function<void()> watch;
};

// From the stand's room, built-in or custom: the lesson runs on top in
// "Perrin's House"; once its training ends, its screen closes and the game
// underneath is back in its room (custom again for the custom one, though
// the built-in file has a room of that name), the hero where he stood (from
// the first picture of the room's zoom on), with its lives, clock and
// unsaved progress, and the profile and its file as they were.
TEST_F(LessonOnTopTest, ALessonRunsOnTopAndTheGameComesBackInItsRoomWithItsProfile)
{
    struct Case {
        const char* room;
        UInt8 custom;
    };
    LessonWatchingClock watching;
    watching.Advance(clock.Nanoseconds() - watching.Nanoseconds());
    mac::SetClock(&watching);
    for (const Case& c : {Case{"Ante Room ll", 0}, Case{"Hall", 1}}) {
        SCOPED_TRACE(c.room);
        int phase = 0;
        std::string bytes, own, copy;
        HeroFile before;
        int picturesBack = 0, picturesAway = 0;
        onTick = [&] {
            switch (phase) {
            case 0:
                if (c.custom) {
                    ASSERT_TRUE(FindCustomRoom("Hall"_p));
                    GoToLevel("Hall"_p, 0, 1);
                }
                ASSERT_EQ(mainLEVEL.builtIn, c.custom ? 0 : 1);
                // The stand: well left of the room's middle, where an entry
                // without a start would put him.
                OffsetSprite_GH(HERO, -400, 0);
                HERO.facing = -1;
                heroFILE.info.currentLives = 2;
                gameSAVE = 0;  // an entry of a room that is not a save room sets it
                gameTIME.Set(10, 20, 30);
                CopyHeroProfile(heroFILE, before);
                bytes = FileBytes();
                ASSERT_FALSE(bytes.empty());
                own = PathOfHeroFile();
                AskForTheLesson();
                phase = 1;
                break;
            case 1:
                EXPECT_TRUE(LessonOnTopRunning());
                EXPECT_EQ(Text(levelNAME), "Perrin's House");
                EXPECT_EQ(screenSTACK.Size(), 2) << "the game screen over itself";
                // The lesson's profile has a file of its own, a copy.
                copy = PathOfHeroFile();
                EXPECT_NE(copy, own);
                EXPECT_EQ(FileBytes(), bytes);
                EXPECT_EQ(Text(heroFILE.spec.name), "Trainee");
                PlayTheLesson();
                phase = 2;
                break;
            case 2:
                helpSYST.active = 0;  // its last stage ends training
                // Every picture of the room the game comes back to shows the
                // hero at his stand, the zoom's too.
                watching.watch = [&] {
                    // Black (the screen faded out for the entry) shows nothing.
                    if (Text(levelNAME) != c.room || Brightness_GL() == 0) return;
                    ++picturesBack;
                    if (CentreX(HERO.rect) != CentreX(heroAtStart)) ++picturesAway;
                };
                phase = 3;
                break;
            case 3:
                watching.watch = nullptr;
                EXPECT_GT(picturesBack, 1) << "the zoom into the room";
                EXPECT_EQ(picturesAway, 0) << "the hero showed away from his stand";
                EXPECT_FALSE(LessonOnTopRunning());
                EXPECT_EQ(screenSTACK.Size(), 1);
                EXPECT_EQ(Text(levelNAME), c.room);
                EXPECT_EQ(mainLEVEL.builtIn, c.custom ? 0 : 1);
                EXPECT_EQ(mainLEVEL.sizeX, c.custom ? 50 : 60);
                ASSERT_LT(CentreX(heroAtStart), CentreX(mainLEVEL.bounds) - 300);
                EXPECT_EQ(CentreX(HERO.rect), CentreX(heroAtStart));
                EXPECT_EQ(HERO.rect.bottom, heroAtStart.bottom);
                EXPECT_EQ(HERO.facing, facingAtStart);
                EXPECT_EQ(heroFILE.info.currentLives, 2);
                EXPECT_EQ(gameSAVE, 0);
                EXPECT_EQ(gameTIME, (Time{10, 20, 30}));
                EXPECT_EQ(Text(gotoLevelNAME), "Ante Room ll");
                for (int i = 0; i < 4; ++i) EXPECT_EQ(heroFILE.powers[i], before.powers[i]) << i;
                EXPECT_EQ(heroFILE.info.rocks, before.info.rocks);
                EXPECT_EQ(heroFILE.gotSword, before.gotSword);
                EXPECT_EQ(heroFILE.weapon, before.weapon);
                EXPECT_EQ(heroFILE.noSave, 0);
                EXPECT_EQ(Progress(heroFILE), Progress(before));
                EXPECT_EQ(Text(heroFILE.spec.name), "Trainee");
                EXPECT_EQ(heroFILE.spec.parID, before.spec.parID);
                EXPECT_EQ(FileBytes(), bytes) << "the lesson never wrote the hero's own file";
                EXPECT_FALSE(std::filesystem::exists(copy)) << "the copy is gone";
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(copy).parent_path()));
                gameOVER = 1;
                phase = 4;
                break;
            default:
                ADD_FAILURE() << "a tick after the game ended";
                gameOVER = 1;
                break;
            }
        };

        OpenScreen(&gameSCREEN, false);

        EXPECT_EQ(phase, 4);
        EXPECT_EQ(screenSTACK.Size(), 0);
        onTick = nullptr;
        watching.watch = nullptr;
    }
    mac::SetClock(&clock);
}

// Escape ends the lesson at once, asking nothing (the game underneath loses
// nothing), and the game comes back; a quit of the program ends the lesson
// and the game underneath, which never runs again, and the program goes on
// quitting.
TEST_F(LessonOnTopTest, EscapeReturnsToTheGameAndAQuitOfTheProgramQuitsBoth)
{
    struct Case {
        const char* how;
        bool program;
    };
    for (const Case& c : {Case{"Escape", false}, Case{"quit event", true}}) {
        SCOPED_TRACE(c.how);
        applQUIT = quitEVENT = 0;
        helpSYST = HelpSystem{};
        int phase = 0, gameTicks = 0;
        std::string copy;
        HeroFile before;
        onTick = [&] {
            if (!LessonOnTopRunning()) ++gameTicks;
            switch (phase) {
            case 0:
                CopyHeroProfile(heroFILE, before);
                AskForTheLesson();
                phase = 1;
                break;
            case 1:
                copy = PathOfHeroFile();
                PlayTheLesson();
                if (c.program)
                    quitEVENT = 1;
                else
                    gameQUIT = 1;
                phase = 2;
                break;
            case 2:
                if (LessonOnTopRunning()) break;  // the quit's own tick
                EXPECT_FALSE(c.program) << "the game underneath came back";
                EXPECT_FALSE(LessonOnTopRunning());
                EXPECT_EQ(Text(levelNAME), "Ante Room ll");
                EXPECT_EQ(applQUIT, 0);
                gameOVER = 1;
                phase = 3;
                break;
            default:
                ADD_FAILURE() << "a tick after the game ended";
                gameOVER = 1;
                break;
            }
        };

        OpenScreen(&gameSCREEN, false);

        EXPECT_EQ(phase, c.program ? 2 : 3);
        EXPECT_EQ(gameTicks, c.program ? 1 : 2);
        EXPECT_EQ(applQUIT, c.program ? 1 : 0) << "the screens below close too";
        EXPECT_EQ(heroFILE.powers[1], before.powers[1]);
        EXPECT_EQ(heroFILE.info.rocks, before.info.rocks);
        EXPECT_EQ(gamePLAY, 0);
        EXPECT_FALSE(copy.empty());
        EXPECT_FALSE(std::filesystem::exists(copy)) << "the copy is gone";
        onTick = nullptr;
    }
}

// No lesson starts out of play, during a demo recorded or played, in a
// story, or while one runs: the handbook's "Lesson" is then greyed.
TEST_F(LessonOnTopTest, NoLessonOutsidePlayInADemoOrAStory)
{
    gamePLAY = 1;
    heroFILE.noSave = storyMODE = 0;
    const SInt32 savedBuffer = APPL.demoBufferSize;
    APPL.demoBufferSize = 4096;
    EXPECT_TRUE(LessonOnTopAvailable());
    const std::function<void(bool)> changes[] = {
        [](bool on) { gamePLAY = on ? 0 : 1; },
        [](bool on) { storyMODE = on ? 1 : 0; },
        [](bool on) { helpSYST.active = on ? 1 : 0; },
        [](bool on) { heroFILE.noSave = on ? 1 : 0; },
        [](bool on) {
            if (on)
                mainDEMO.Record();
            else
                mainDEMO.Reset();
        },
    };
    for (const auto& change : changes) {
        const int row = int(&change - changes);
        change(true);
        EXPECT_FALSE(LessonOnTopAvailable()) << row;
        EXPECT_FALSE(StartLessonOnTop()) << row;
        change(false);
        EXPECT_TRUE(LessonOnTopAvailable()) << row;
    }
    APPL.demoBufferSize = savedBuffer;
    gamePLAY = 0;
}

#ifdef GH3_XHELPER_PATH
// Under Xvfb, as a player: the hero walks from the start of "Ante Room ll"
// to the handbook stand with the action key held and the book opens; the
// right arrow turns to the training page (three turns) and Return presses
// its "Lesson": the book shuts and "Perrin's House" shows; Escape leaves the
// lesson and the stand's room is back, the hero at the stand (while
// "Perrin's House" has no start of its own, an alert says so as the lesson
// opens; it is answered with Return). The window is
// shot still (the fire's flames left out in the Ante Room) at the start, on
// the training page, in the lesson and back, as test-artifacts/lesson-*.png.
TEST(ProgramPlay, ALessonFromTheHandbooksTrainingPageRunsOnTopAndLeavesBackToTheStandUnderXvfb)
{
    using namespace programtest;
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots =
        ArtifactShots({"lesson-alert", "lesson-start", "lesson-training", "lesson-perrin", "lesson-back"});
    ASSERT_EQ(shots.size(), 5u);
    // The book rests at 60..580 x 56..416: its right page at 322..566 x
    // 70..362. The room's name shows at the status bar's left, whose first
    // 56 columns the book never covers as it slides.
    const std::string script =
        std::string(kShoot) + kStart + kPlay +
        // `renamed REF` is true once the room's name at the left of the
        // status bar (56x40+0+440, which the sliding book never covers)
        // differs from the picture REF while the gold line over the name
        // (54x1+2+442, the same in every room) keeps its brightness: a fade
        // darkens it all; a new name, sized to fit its box, changes the
        // letters only, and may well change their mean brightness.
        "renamed() {\n"
        "  grab \"$D/look\" && cut \"$D/look\" 56x40+0+440 \"$D/look.png\" || return 1\n"
        "  cut \"$D/look\" 54x1+2+442 \"$D/edge.png\" || return 1\n"
        "  a=$(\"$GH3_XHELPER\" mean \"$D/edge.png\"); b=$(\"$GH3_XHELPER\" mean \"$D/gold.png\")\n"
        "  awk -v a=\"$a\" -v b=\"$b\" 'BEGIN { d = a - b; exit !(d < 0.01 && d > -0.01) }' || return 1\n"
        "  moved=$(\"$GH3_XHELPER\" count \"$D/look.png\" \"$1\")\n"
        "  case \"$moved\" in ''|*[!0-9]*) return 1;; esac\n"
        "  [ \"$moved\" -gt 100 ]\n"
        "}\n"
        "flames='200,240 440,440'\n"
        "start 'Ante Room ll' \"$D/lesson-alert\"\n"
        "shoot \"$D/lesson-start\" \"$flames\"; echo \"start=$?\"\n"
        "cut \"$D/lesson-start\" 200x200+90+100 \"$D/left.png\"\n"
        "hold 'd q' 200x200+90+100 \"$D/left.png\" 20000 \"$D/lesson-opening\"; echo \"opened=$?\"\n"
        "for turn in 1 2 3; do\n"
        "  shoot \"$D/lesson-page\"\n"
        "  cut \"$D/lesson-page\" 200x200+340+100 \"$D/right.png\"\n"
        "  xdotool key --clearmodifiers Right\n"
        "  hold '' 200x200+340+100 \"$D/right.png\" 500 \"$D/lesson-turning\" 100 || echo \"unturned=$turn\"\n"
        "done\n"
        "shoot \"$D/lesson-training\"; echo \"training=$?\"\n"
        "cut \"$D/lesson-start\" 56x40+0+440 \"$D/name.png\"\n"
        "cut \"$D/lesson-start\" 54x1+2+442 \"$D/gold.png\"\n"
        "xdotool key --clearmodifiers Return\n"
        "found=1\n"
        "begun() {\n"
        "  w=$(xdotool search --onlyvisible --pid $game 2>/dev/null | grep -v \"^$id$\" | head -n 1)\n"
        "  if [ -n \"$w\" ]; then\n"
        "    shoot root \"$D/lesson-nostart\"\n"
        "    xdotool windowfocus \"$id\" 2>/dev/null; xdotool key --clearmodifiers Return\n"
        "  fi\n"
        "  renamed \"$D/name.png\"\n"
        "}\n"
        "waitfor 60 'the status bar to name the lesson room' begun && found=0\n"
        "echo \"lesson=$found\"\n"
        "shoot \"$D/lesson-perrin\"; echo \"perrin=$?\"\n"
        "cut \"$D/lesson-perrin\" 56x40+0+440 \"$D/house.png\"\n"
        "xdotool keydown Escape; sleep 0.3; xdotool keyup Escape\n"
        "found=1\n"
        "waitfor 60 'the status bar to name another room than the lesson room' renamed \"$D/house.png\" && found=0\n"
        "echo \"left=$found\"\n"
        "shoot \"$D/lesson-back\" \"$flames\"; echo \"back=$?\"\n"
        "rm -f \"$D/left.png\" \"$D/right.png\" \"$D/name.png\" \"$D/house.png\" \"$D\"/lesson-opening.* "
        "\"$D\"/lesson-page.* \"$D\"/lesson-turning.* \"$D\"/look.* \"$D/edge.png\" \"$D/gold.png\" "
        "\"$D\"/lesson-nostart.ppm\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step :
         {"window=0", "alert=0", "start=0", "opened=0", "training=0", "lesson=0", "perrin=0", "left=0", "back=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    EXPECT_EQ(run.output.find("unturned"), std::string::npos) << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 1);
    ASSERT_EQ(pictures.size(), 4u);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &start = pictures[0], &training = pictures[1], &perrin = pictures[2], &back = pictures[3];
    // The training page's right side differs from the room under it; the
    // lesson's room is another room; back, the wall above the fire is as it
    // was, and the hero stands at the stand (x 512..544), no longer at the
    // start left of the fireplace.
    EXPECT_GT(Changed(start, training, 340, 100, 540, 300), 20000);
    EXPECT_GT(Changed(start, perrin, 60, 56, 580, 416), 60000);
    EXPECT_LT(Changed(start, back, 60, 56, 580, 230), 200);
    EXPECT_GT(Changed(start, back, 490, 360, 570, 420), 300);
    EXPECT_GT(Changed(start, back, 120, 370, 190, 420), 300);
}
#endif

}  // namespace
