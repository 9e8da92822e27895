// The end of a quest as a player meets it: the hero loses his last life in
// "Guard Room" while the player holds a key, the game-over sequence stands
// until a key is pressed, and play goes on in "Ante Room ll". The game runs
// under a virtual X server in a test run; the keys are pressed with xdotool
// and the window is shot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// "Your quest has ended...": its letters' colour and the box they lie in,
// centred on the frame with their baseline at its middle height.
constexpr int kMessageR = 0x9C, kMessageB = 0x9C;  // and no green
constexpr int kMessageLeft = 160, kMessageTop = 218, kMessageRight = 480, kMessageBottom = 250;

bool NearBlack(int r, int g, int b) { return r < 16 && g < 16 && b < 16; }

// Under Xvfb, a test run of a copy of "Guard Room" (the hero, with the two
// lives of a new one, stands at its start by the way in from the stair
// room): the player ducks and holds the key down while the room's creatures
// take his lives one after another. When the last goes,
// "Your quest has ended..." fades in and the frame goes black, and with the
// key still held the sequence stands: the message, the fallen hero and the
// rats walking by him on black, the status bar gone. Let go, and a key
// pressed, play goes on in "Ante Room ll", whose fire burns in the view.
// The standing sequence and the ante room are shot as
// test-artifacts/gameover-*.png.
TEST(ProgramPlay, TheLastLifeLostShowsTheGameOverUntilAKeyUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Guard Room"));
    const std::vector<std::string> shots = ArtifactShots({"gameover-standing", "gameover-ante"});
    ASSERT_EQ(shots.size(), 2u);
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        "begin 'Guard Room'\n"
        "sleep 1; xdotool keydown e\n"
        // The message comes once the last life is gone.
        "\"$GH3_XHELPER\" sees \"$id\" 320x32+160+218 - 3000 '#9C009C'; echo \"message=$?\"\n"
        // With the key still down, the sequence stands, black.
        "shoot \"$D/gameover-standing\" dark; echo \"standing=$?\"\n"
        "xdotool keyup e\n"
        "cut \"$D/gameover-standing\" 240x200+200+240 \"$D/hearth.png\"\n"
        "hold space 240x200+200+240 \"$D/hearth.png\" 1500 \"$D/gameover-leaving\" 100; echo \"answered=$?\"\n"
        "shoot \"$D/gameover-ante\" '200,240 440,440'; echo \"ante=$?\"\n"
        "rm -f \"$D/hearth.png\" \"$D/gameover-leaving\".*\n"
        "kill -TERM $game\n"
        "waitgame 60\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "message=0", "standing=0", "answered=0", "ante=0", "game=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    EXPECT_EQ(run.output.find("unstable"), std::string::npos) << run.output;

    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 2u);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &over = pictures[0], &ante = pictures[1];
    // The message in its colour, on black above it and where the status bar
    // was; the hero and the rats below it.
    auto message = [](int r, int g, int b) {
        return std::abs(r - kMessageR) < 24 && g < 24 && std::abs(b - kMessageB) < 24;
    };
    EXPECT_GT(CountPixels(over, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom, message), 800)
        << "the message";
    EXPECT_EQ(CountPixels(over, 0, 0, 640, 200, NearBlack), 640 * 200) << "black above it";
    EXPECT_EQ(CountPixels(over, 0, 444, 640, 480, NearBlack), 640 * 36) << "the status bar gone";
    EXPECT_GT(640 * 190 - CountPixels(over, 0, 250, 640, 440, NearBlack), 150) << "the hero and the rats";
    // The ante room: its fire in the view, the status bar below.
    auto fire = [](int r, int g, int b) { return r > 200 && g > 90 && b < 90; };
    EXPECT_GT(CountPixels(ante, 200, 240, 440, 440, fire), 1500) << "the ante room's fire";
    EXPECT_GT(Changed(over, ante, 0, 444, 640, 480), 8000) << "the status bar";
}
#endif

}  // namespace
