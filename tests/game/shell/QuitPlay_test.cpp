// Quitting from play as a player does it: Ctrl+Q and the window's close box
// ask the quit question as Escape does, and a close request while it is open
// ends the program. The game runs under a virtual X server; the keys are
// pressed with xdotool and the window is shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// The quit box's panel (dark blue, 440 x 200 in the middle of the view)
// covers this band of the room's back wall, between its window and the
// landing where the hero arrives in "Grand Stairway", which nothing crosses
// while he stands there.
constexpr int kWallLeft = 120, kWallTop = 165, kWallWidth = 280, kWallHeight = 70;
constexpr const char* kWall = "280x70+120+165";

// Pixels of the box's panel colour in the band.
int PanelPixels(const Screenshot& shot)
{
    return CountPixels(shot, kWallLeft, kWallTop, kWallLeft + kWallWidth, kWallTop + kWallHeight,
                       [](int r, int g, int b) { return r < 0x30 && g < 0x38 && b > 0x20 && b < 0x50 && b > r + 12; });
}

// Under Xvfb, the game opened in "Grand Stairway" (--start-room), a room where
// quitting loses progress: Ctrl+Q opens the quit question, Escape cancels it
// and play goes on; the window's close box opens it again, and a second
// close request while it is open ends the program with 0. The question is
// shot as test-artifacts/quit-ctrl-q.png and quit-close-box.png.
TEST(ProgramPlay, CtrlQAndTheCloseBoxAskTheQuitQuestionInPlayUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots = ArtifactShots({"quit-ctrl-q", "quit-close-box"});
    ASSERT_EQ(shots.size(), 2u);
    const std::string wall = kWall;
    const std::string script =
        std::string(kPlay) +
        "\"$GH3_PROGRAM\" --start-room 'Grand Stairway' & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        // Play shows the wall still (the opening iris is over).
        "still " + wall + " \"$D/wall.png\"; echo \"play=$?\"\n"
        // Ctrl+Q asks.
        "xdotool key --clearmodifiers ctrl+q\n"
        "hold '' " + wall + " \"$D/wall.png\" 2000 \"$D/quit-ctrl-q\" 60; echo \"asked=$?\"\n"
        // Escape cancels: the wall shows again and the game plays on.
        "xdotool key --clearmodifiers Escape\n"
        "\"$GH3_XHELPER\" until \"$id\" " + wall + " \"$D/wall.png\" matches 200 - 30; echo \"cancelled=$?\"\n"
        "kill -0 $game 2>/dev/null; echo \"playing=$?\"\n"
        // The close box asks the same.
        "\"$GH3_XHELPER\" 'Gloamhold 3' 30 0.5 0.5 >/dev/null\n"
        "hold '' " + wall + " \"$D/wall.png\" 2000 \"$D/quit-close-box\" 60; echo \"closebox=$?\"\n"
        "kill -0 $game 2>/dev/null; echo \"open=$?\"\n"
        // A close request while the question is open quits.
        "\"$GH3_XHELPER\" 'Gloamhold 3' 30 0.5 0.5 >/dev/null\n"
        "rm -f \"$D/wall.png\"\n"
        "waitgame 60\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step :
         {"window=0", "play=0", "asked=0", "cancelled=0", "playing=0", "closebox=0", "open=0", "game=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 2u);
    for (const Screenshot& picture : pictures) {
        ASSERT_EQ(picture.width, 640) << run.output;
        EXPECT_GT(PanelPixels(picture), kWallWidth * kWallHeight / 2) << "the quit box's panel";
    }
}

// Under Xvfb, the game opened in "Grand Stairway" as above: a SIGTERM (what
// a system ending its session sends) ends the program with 0, without the
// quit question the player's own quit request gets.
TEST(ProgramPlay, ASigtermInPlayEndsTheProgramWithoutAskingUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::string script = std::string(kPlay) +
                               "\"$GH3_PROGRAM\" --start-room 'Grand Stairway' & game=$!\n"
                               "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
                               "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
                               "still " +
                               std::string(kWall) +
                               " \"$GH3_HOME/wall.png\"; echo \"play=$?\"\n"
                               "kill -TERM $game\n"
                               "waitgame 60\n";
    ProgramRun run = RunUnderXvfb(script, {}, 300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "play=0", "game=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
}
#endif

}  // namespace
