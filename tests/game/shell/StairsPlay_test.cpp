// The stairs of "Long Hall" as a player walks them: the game runs under a
// virtual X server in a test run of a copy of the room, the keys are pressed
// with xdotool and the window is shot at the stairs' foot and at their top,
// as test-artifacts/stairs-*.png. (The stairs of every built room are walked
// both ways headless, tests/game/rooms/BuiltStairs_test.cpp; "Stone Stair"'s
// foot is guarded by a snake whose bite, now and then, ends a test run there.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// The room has no start: the hero comes down in its middle, on the upper
// floor's landing at the stairs' top (x 320). Left and down held: he walks
// down to the floor at their foot, whose part (x 96-192, y 364-428 of the
// window) changes when he arrives; then up and right held: he climbs back to
// the landing (x 336-432, y 236-300).
TEST(ProgramPlay, LongHallsStairsAreWalkedDownAndUpAgainUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Long Hall"));
    const std::vector<std::string> shots =
        ArtifactShots({"stairs-hall-alert", "stairs-hall-top", "stairs-hall-foot", "stairs-hall-back"});
    ASSERT_EQ(shots.size(), 4u);
    const std::string script =
        std::string(kShoot) + kStart + kPlay +
        "room='0,32 640,440'\n"
        "start 'Long Hall' \"$D/stairs-hall-alert\"\n"
        "shoot \"$D/stairs-hall-top\" \"$room\"; echo \"top=$?\"\n"
        "cut \"$D/stairs-hall-top\" 96x64+96+364 \"$D/foot.png\"\n"
        "hold 'a s' 96x64+96+364 \"$D/foot.png\" 300 \"$D/stairs-hall-arriving\" 200\n"
        "echo \"arrived=$?\"\n"
        "hold s 96x64+96+364 \"$D/foot.png\" 300 \"$D/stairs-hall-arriving\" 20\n"
        "shoot \"$D/stairs-hall-foot\" \"$room\"; echo \"foot=$?\"\n"
        "cut \"$D/stairs-hall-foot\" 96x64+336+236 \"$D/top.png\"\n"
        "hold 'w d' 96x64+336+236 \"$D/top.png\" 300 \"$D/stairs-hall-climbing\" 200\n"
        "echo \"climbed=$?\"\n"
        "hold w 96x64+336+236 \"$D/top.png\" 300 \"$D/stairs-hall-climbing\" 20\n"
        "shoot \"$D/stairs-hall-back\" \"$room\"; echo \"back=$?\"\n"
        "rm -f \"$D/foot.png\" \"$D/top.png\" \"$D/stairs-hall-arriving\".* \"$D/stairs-hall-climbing\".*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "alert=0", "top=0", "arrived=0", "foot=0", "climbed=0", "back=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 1);
    ASSERT_EQ(pictures.size(), 3u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // At the foot, then back on the landing right of the stairs' top.
    EXPECT_GT(Changed(pictures[0], pictures[1], 96, 364, 192, 428), 300);
    EXPECT_GT(Changed(pictures[1], pictures[2], 336, 236, 432, 300), 300);
}
#endif

}  // namespace
