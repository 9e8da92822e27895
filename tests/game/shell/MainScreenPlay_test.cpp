// The main screen under Xvfb as a new player meets it, intros off: a new
// hero made, a skill picked, a game played and left, and the program quit;
// and the same road with a game controller only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "game/shell/HeroFile.h"
#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace programtest;

// Shell functions besides `shoot`: `at X Y` turns a point of the 640 x 480
// game into the window's pixels ($X $Y $W $H its place and size), `click X
// Y` clicks there, `same CROP REF` waits (up to 300 s) until the part CROP
// ("WxH+X+Y" of the 640 x 480 picture) looks like the picture REF again,
// `keep CROP NAME` keeps that part of the window now as NAME; and the steps
// of the road, below.
constexpr const char* kMainScreenTools =
    "at() { echo $((X + $1 * W / 640)) $((Y + $2 * H / 480)); }\n"
    "click() { xdotool mousemove $(at $1 $2); xdotool mousemove_relative 1 0; "
    "xdotool mousemove_relative -- -1 0; xdotool click 1; }\n"
    "keep() { \"$GH3_XHELPER\" grab \"$id\" \"$2.shot\" && \"$GH3_XHELPER\" crop \"$2.shot.ppm\" \"$1\" \"$2\"; "
    "rm -f \"$2.shot.png\" \"$2.shot.ppm\"; }\n"
    "same() { \"$GH3_XHELPER\" until \"$id\" \"$1\" \"$2\" matches 40 - 300; }\n"
    // `opened` waits for the game's window, started before with its process
    // id in $game, and finds its place ($id, $X $Y $W $H, the moving band of
    // the scene in $scene), shoots the main screen still as $S0 ("empty=0"),
    // and keeps a part of the hero list's title where the hero settings'
    // panel lies over it ($title, as $S0.title.png): the main screen is back
    // when it looks as it did.
    "opened() {\n"
    "  \"$GH3_XHELPER\" 'Gloamhold 3' 120 0.02 0.02 keep; echo \"window=$?\"\n"
    "  id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' | head -n 1)\n"
    "  eval $(xdotool getwindowgeometry --shell \"$id\"); X=$X; Y=$Y; W=$WIDTH; H=$HEIGHT\n"
    "  scene=\"0,$((24 * H / 480)) $W,$((432 * H / 480))\"\n"
    "  title='90x20+130+106'\n"
    "  shoot \"$S0\" \"$scene\"; echo \"empty=$?\"\n"
    "  keep \"$title\" \"$S0.title.png\"\n"
    "}\n"
    // `settings` waits until the hero settings' panel shows.
    "settings() {\n"
    "  \"$GH3_XHELPER\" bright \"$id\" 80x30+150+100 - 1500 above 200\n"
    "}\n"
    // `made` waits for Perrin's file and the main screen back ("made=0").
    "made() {\n"
    "  waitfor 30 'the hero file Perrin' test -e \"$GH3_HOME/GH3 Heroes/Perrin\"\n"
    "  same \"$title\" \"$S0.title.png\"; echo \"made=$?\"\n"
    "}\n"
    // `playing NAME` waits until play has begun, the status bar come in place
    // of the part kept as $S0.bottom.png, and shoots the view still as NAME
    // (the fireplace's flames left out; "play=0").
    "playing() {\n"
    "  \"$GH3_XHELPER\" until \"$id\" 640x40+0+440 \"$S0.bottom.png\" differs 8000 - 300\n"
    "  shoot \"$1\" \"$((200 * W / 640)),$((240 * H / 480)) $((440 * W / 640)),$((440 * H / 480))\"; "
    "echo \"play=$?\"\n"
    "}\n"
    // `ended` waits for the game to end ("game=" its status) and prints the
    // "Previous Hero" it saved ("previous=NAME").
    "ended() {\n"
    "  waitgame || exit 0\n"
    "  rm -f \"$S0\".*.png\n"
    "  grep -o '<key>Previous Hero</key>[[:space:]]*<string>[^<]*' \"$GH3_HOME/GH3 Prefs.plist\" | "
    "sed 's/.*<string>/previous=/'\n"
    "}\n";

// The skill in the file of the hero "Perrin" in the player's folders `home`,
// read in this process; -1 when it cannot be read.
int PerrinsSkillOnDisk(const filetest::TempFolder& home)
{
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    const ApplInfo saved = APPL;
    APPL.gameDepth = 16;
    HeroFile hero;
    FileClass folder;
    GetNewFolder(&folder, "GH3 Heroes"_p);
    int skill = -1;
    if (FindFile(&hero, "Perrin"_p, kAnyType, kAnyType, folder.spec.vRefNum, folder.dirID, 1) == mac::noErr &&
        hero.Load(nullptr, -1, 1) == mac::noErr)
        skill = hero.skill;
    if (hero.open) CloseFile(&hero);
    APPL = saved;
    return skill;
}

// Under Xvfb, as a new player with the intros off: the main screen shows
// "No heroes yet."; "New Hero" opens the hero settings, whose Save makes
// "Perrin", who then shows selected in the list; "Beginner" picked writes
// his file at skill 1 (read back here, in another process); "Play" sends
// him over the lowered drawbridge into the castle, and play starts in
// "Ante Room ll" (its fireplace burns in the view, the status bar lies
// below it); Escape there returns to the main screen without a question,
// Perrin's row still there; "Quit" ends the program and saves him as the
// "Previous Hero". Each screen is shot once still (the scene's moving band
// left out) as test-artifacts/main-road-<step>.png.
TEST(MainScreenPlay, ANewPlayerMakesAHeroPicksASkillPlaysAndQuitsUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    filetest::TempFolder home;
    filetest::WritePosix(home / "GH3 Prefs.plist", "<dict>\r\t<key>Show Intros</key>\r\t<false/>\r</dict>\r");
    const std::vector<std::string> shots =
        ArtifactShots({"main-road-empty", "main-road-made", "main-road-skill", "main-road-play", "main-road-back"});
    ASSERT_EQ(shots.size(), 5u);
    const std::string script = std::string(kShoot) + kMainScreenTools +
                               "\"$GH3_PROGRAM\" & game=$!\n"
                               "opened\n"
                               "xdotool windowfocus \"$id\" 2>/dev/null\n"
                               "click 268 458\n"  // New Hero
                               "settings\n"
                               "click 464 336\n"  // the settings' Save
                               "made\n"
                               "shoot \"$S1\" \"$scene\"\n"
                               "click 530 162\n"  // Beginner
                               "shoot \"$S2\" \"$scene\"\n"
                               "keep 640x40+0+440 \"$S0.bottom.png\"\n"
                               "click 68 458\n"  // Play
                               "playing \"$S3\"\n"
                               "xdotool key --clearmodifiers Escape\n"
                               "same \"$title\" \"$S0.title.png\"; echo \"back=$?\"\n"
                               "shoot \"$S4\" \"$scene\"\n"
                               "click 568 458\n"  // Quit
                               "ended\n";
    ProgramRun run =
        RunUnderXvfb(script, {"S0=" + shots[0], "S1=" + shots[1], "S2=" + shots[2], "S3=" + shots[3], "S4=" + shots[4]},
                     420, home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "empty=0", "made=0", "play=0", "back=0", "game=0", "previous=Perrin"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    EXPECT_EQ(run.output.find("unstable"), std::string::npos) << run.output;

    // The shots at 640 x 480.
    std::vector<Screenshot> shot = ReadShots(shots, 0);
    ASSERT_EQ(shot.size(), 5u);
    for (const Screenshot& s : shot) ASSERT_EQ(s.width, 640) << run.output;
    const Screenshot &empty = shot[0], &made = shot[1], &skill = shot[2], &play = shot[3], &back = shot[4];
    // The first row of the hero list: Perrin shows there once made, and
    // again after the game.
    EXPECT_GT(Changed(empty, made, 20, 138, 200, 156), 100) << "Perrin's row";
    EXPECT_LT(Changed(made, back, 20, 138, 200, 156), 40) << "his row after the game";
    // The skill boxes: Novice's tick went to Beginner's.
    EXPECT_GT(Changed(made, skill, 484, 134, 500, 170), 20);
    // In play: the ante room's fire burns in the view, the status bar below.
    auto fire = [](int r, int g, int b) { return r > 200 && g > 90 && b < 90; };
    EXPECT_GT(CountPixels(play, 200, 240, 440, 440, fire), 1500);
    EXPECT_LT(CountPixels(back, 200, 240, 440, 440, fire), 400) << "the main screen again";
    EXPECT_GT(Changed(skill, play, 0, 440, 640, 480), 8000) << "the status bar";

    // The hero's file at the skill picked, read in this process.
    EXPECT_EQ(PerrinsSkillOnDisk(home), 1);
}

// The same road with a game controller only: the game's one controller is
// the scripted one of GH3_VIRTUAL_PAD, fed through a FIFO, and after the
// window shows no key or mouse event reaches it. `tap B...` pushes and lets
// go of each button B in turn (the game meets each change on a look at the
// controller of its own, in the menus one a frame). The pad's right twice and
// X press "New Hero"; the settings offer the name "Perrin", and X presses
// their "Save", the current button (no name can be typed with a pad); left to
// "Play" and X send him into the castle, and play starts in "Ante Room ll";
// Back, held until the main screen shows, returns to it; right to "Quit" and
// X end the program, which saves him as the "Previous Hero". A before "Play"
// picks the next skill, "Beginner", which his file keeps. Each screen is shot
// still as test-artifacts/main-pad-<step>.png.
// Play looks at the controller once a frame before its test for a quit and
// once in each step of the game after it: a tap of Back whose push a step's
// look took would be let go by the next look, before any quit test saw it,
// and play would go on.
TEST(MainScreenPlay, ANewPlayerMakesAHeroPlaysAndQuitsWithAControllerOnlyUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    filetest::TempFolder home;
    filetest::WritePosix(home / "GH3 Prefs.plist", "<dict>\r\t<key>Show Intros</key>\r\t<false/>\r</dict>\r");
    const std::vector<std::string> shots =
        ArtifactShots({"main-pad-empty", "main-pad-settings", "main-pad-made", "main-pad-play", "main-pad-back"});
    ASSERT_EQ(shots.size(), 5u);
    const std::string script =
        std::string(kShoot) + kMainScreenTools +
        "pad=\"$GH3_HOME/pad\"; mkfifo \"$pad\" && exec 3<>\"$pad\"\n"
        "tap() { for b in \"$@\"; do echo \"button $b 1\" >&3; echo \"button $b 0\" >&3; done; }\n"
        "GH3_VIRTUAL_PAD=\"$pad\" \"$GH3_PROGRAM\" & game=$!\n"
        "opened\n"
        "tap dpright dpright x\n"  // New Hero
        "settings\n"
        "shoot \"$S1\"; echo \"settings=$?\"\n"
        "tap x\n"  // the settings' Save
        "made\n"
        "shoot \"$S2\" \"$scene\"\n"
        "keep 640x40+0+440 \"$S0.bottom.png\"\n"
        "tap a\n"                                     // Beginner
        "tap dpleft dpleft dpleft dpleft dpleft x\n"  // Play
        "playing \"$S3\"\n"
        "echo 'button back 1' >&3\n"  // held until the main screen is back
        "same \"$title\" \"$S0.title.png\"; echo \"back=$?\"\n"
        "echo 'button back 0' >&3\n"
        "shoot \"$S4\" \"$scene\"\n"
        "tap dpright dpright dpright dpright dpright dpright x\n"  // Quit
        "ended\n"
        "rm -f \"$pad\"\n";
    ProgramRun run =
        RunUnderXvfb(script, {"S0=" + shots[0], "S1=" + shots[1], "S2=" + shots[2], "S3=" + shots[3], "S4=" + shots[4]},
                     420, home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step :
         {"window=0", "empty=0", "settings=0", "made=0", "play=0", "back=0", "game=0", "previous=Perrin"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    EXPECT_EQ(run.output.find("unstable"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("GH3_VIRTUAL_PAD"), std::string::npos) << "every line taken\n" << run.output;

    std::vector<Screenshot> shot = ReadShots(shots, 0);
    ASSERT_EQ(shot.size(), 5u);
    for (const Screenshot& s : shot) ASSERT_EQ(s.width, 640) << run.output;
    const Screenshot &empty = shot[0], &settings = shot[1], &made = shot[2], &play = shot[3], &back = shot[4];
    auto fire = [](const Screenshot& s) {
        int n = 0;
        for (int v = 240; v < 440; ++v)
            for (int h = 200; h < 440; ++h) {
                const std::uint32_t c = s.At(h, v);
                n += (c >> 16) > 200 && ((c >> 8) & 0xFF) > 90 && (c & 0xFF) < 90 ? 1 : 0;
            }
        return n;
    };
    // The settings' panel over the hero list, gone again once he is made.
    EXPECT_GT(Changed(empty, settings, 130, 106, 220, 126), 600) << "the settings";
    EXPECT_GT(Changed(empty, made, 20, 138, 200, 156), 100) << "Perrin's row";
    EXPECT_LT(Changed(made, back, 20, 138, 200, 156), 40) << "his row after the game";
    EXPECT_GT(fire(play), 1500) << "the ante room's fire";
    EXPECT_LT(fire(back), 400) << "the main screen again";
    EXPECT_GT(Changed(made, play, 0, 440, 640, 480), 8000) << "the status bar";
    EXPECT_EQ(PerrinsSkillOnDisk(home), 1) << "Beginner, picked with the pad";
}

// Under Xvfb, the hero "Tester" selected, intros off: "Record Demo" ticked,
// "Play" asks for the room in the window "Choose a Room", whose Return takes
// the first of the rooms he has visited, "Ante Room ll"; the game there is
// recorded while the hero walks right a little (the playback walks him
// there too), and Escape asks for the demo's name ("Walk" typed over the
// one offered) and saves it in the demos folder. Back on the main screen "Demos" lists it on its panel; Down and
// Return play it in the game screen, a key ends the playback, and "Quit"
// ends the program. Shots as test-artifacts/demo-road-<step>.png.
TEST(MainScreenPlay, ADemoIsRecordedInAChosenRoomAndPlayedFromDemosUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots =
        ArtifactShots({"demo-road-main", "demo-road-ticked", "demo-road-room", "demo-road-recording",
                       "demo-road-chooser", "demo-road-playback", "demo-road-back", "demo-road-name",
                      "demo-road-walked"});
    ASSERT_EQ(shots.size(), 9u);
    const std::string script =
        std::string(kShoot) + kMainScreenTools +
        // `other` waits for a window of the game besides the main one and
        // prints its id.
        "othershown() {\n"
        "  w=$(xdotool search --onlyvisible --pid $game 2>/dev/null | grep -v \"^$id$\" | head -n 1)\n"
        "  [ -n \"$w\" ] && echo \"$w\"\n"
        "}\n"
        "other() { waitfor 30 'another window of the game' othershown; }\n"
        "\"$GH3_PROGRAM\" & game=$!\n"
        "opened\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "keep 640x40+0+440 \"$S0.bottom.png\"\n"
        "click 496 248\n"  // Record Demo
        "shoot \"$S1\" \"$scene\"\n"
        "click 68 458\n"  // Play
        "other >/dev/null; echo \"room=$?\"; shoot root \"$S2\"\n"
        "xdotool key --clearmodifiers Return\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "playing \"$S3\"\n"
        // The hero's own key for right: he walks, and the view is shot
        // once he stands again; the floor left of the fire is kept.
        "xdotool keydown d; sleep 0.6; xdotool keyup d\n"
        "shoot \"$S8\" \"$((200 * W / 640)),$((240 * H / 480)) $((440 * W / 640)),$((440 * H / 480))\"\n"
        "keep 200x80+0+340 \"$S8.hero.png\"\n"
        // Escape held for a few ticks: the recorder reads the key's state.
        "xdotool keydown Escape; sleep 0.3; xdotool keyup Escape\n"
        // The name asked for, shown still before it is typed.
        "name=$(other); echo \"named=$?\"; shoot root \"$S7\"\n"
        "xdotool windowfocus --sync \"$name\" 2>/dev/null; xdotool type --delay 50 Walk; "
        "xdotool key --clearmodifiers Return\n"
        "same \"$title\" \"$S0.title.png\"; echo \"back=$?\"\n"
        // The shipped "Classic Demo" the game copied in at start-up goes, so
        // that the chooser holds the one demo recorded here.
        "rm -f \"$GH3_HOME/GH3 Demos/Classic Demo\"\n"
        "ls \"$GH3_HOME/GH3 Demos\" | sed 's/^/demo=/'\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "click 552 278\n"  // Demos
        "shoot \"$S4\" \"$scene\"\n"
        "xdotool key --clearmodifiers Down Return\n"
        "playing \"$S5\"\n"
        // The playback walks him to where he stood.
        "same 200x80+0+340 \"$S8.hero.png\"; echo \"replayed=$?\"; rm -f \"$S8.hero.png\"\n"
        "xdotool key --clearmodifiers space\n"
        "same \"$title\" \"$S0.title.png\"; echo \"after=$?\"\n"
        "shoot \"$S6\" \"$scene\"\n"
        "click 568 458\n"  // Quit
        "ended\n";
    std::vector<std::string> env;
    for (size_t i = 0; i < shots.size(); ++i) env.push_back("S" + std::to_string(i) + "=" + shots[i]);
    ProgramRun run = RunUnderXvfb(script, env, 420, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "empty=0", "room=0", "play=0", "named=0", "back=0", "demo=Walk", "replayed=0", "after=0",
                             "game=0", "previous=Tester"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    EXPECT_EQ(run.output.find("unstable"), std::string::npos) << run.output;

    std::vector<Screenshot> shot = ReadShots(shots, 0);
    ASSERT_EQ(shot.size(), 9u);
    const Screenshot &main = shot[0], &ticked = shot[1], &recording = shot[3], &chooser = shot[4], &playback = shot[5],
                     &back = shot[6], &walked = shot[8];
    for (const Screenshot* s : {&main, &ticked, &recording, &chooser, &playback, &back, &walked})
        ASSERT_EQ(s->width, 640) << run.output;
    // The record box's tick.
    EXPECT_GT(Changed(main, ticked, 488, 240, 504, 256), 20) << "the tick";
    // In play, recording and playing back: the status bar below the view.
    EXPECT_GT(Changed(main, recording, 0, 440, 640, 480), 8000) << "the status bar while recording";
    EXPECT_GT(Changed(recording, walked, 0, 340, 200, 420), 200) << "the hero walked while recording";
    EXPECT_GT(Changed(main, playback, 0, 440, 640, 480), 8000) << "the status bar in the playback";
    // The chooser's panel over the middle of the main screen: its title
    // "Demos" in gold, its one row (the demo's name) in pale letters; gone
    // again after the playback.
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && g < 230 && b < 120; };
    auto pale = [](int r, int g, int b) { return r > 170 && g > 170 && b > 200; };
    EXPECT_GT(CountPixels(chooser, 260, 104, 380, 134, gold), 40) << "the chooser's title";
    EXPECT_GT(CountPixels(chooser, 176, 138, 206, 156, pale), 20) << "the demo's row";
    for (const Screenshot* s : {&main, &back}) {
        EXPECT_LT(CountPixels(*s, 260, 104, 380, 134, gold), 10) << "no chooser";
        EXPECT_LT(CountPixels(*s, 176, 138, 206, 156, pale), 10) << "no chooser";
    }
}

}  // namespace
