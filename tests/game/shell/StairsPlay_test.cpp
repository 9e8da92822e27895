// The stairs of "Stone Stair" and "Long Hall" as a player walks them: the
// game runs under a virtual X server in a test run of a copy of the room,
// the keys are pressed with xdotool and the window is shot at the stairs'
// foot and at their top, as test-artifacts/stairs-*.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// The room has no start: after the alert the hero comes down in its middle,
// on the ground floor under the stairs' last treads (which end above x 368).
// Right held until he reaches x 352 (the window shot then is the foot), where
// the way up is found, then up and left held: he climbs to the landing, whose part under the stairs' top (x 112-208, y
// 236-300 of the window) changes when he arrives.
TEST(ProgramPlay, StoneStairsAreClimbedFromTheFloorToTheLandingUnderXvfb)
{
    if (const char* tool = MissingTool()) GTEST_SKIP() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Stone Stair"));
    const std::vector<std::string> shots =
        ArtifactShots({"stairs-stone-alert", "stairs-stone-arrived", "stairs-stone-foot", "stairs-stone-top"});
    ASSERT_EQ(shots.size(), 4u);
    // The pool's bat and the ground floor's creatures move: only the room's
    // top rows and the status bar are compared for a still picture, and the
    // hero's step right is watched above the snake's height.
    const std::string script = std::string(kShoot) + kStart + kPlay +
                               "room='0,32 640,440'\n"
                               "start 'Stone Stair' \"$D/stairs-stone-alert\"\n"
                               "shoot \"$D/stairs-stone-arrived\" \"$room\"; echo \"arrived=$?\"\n"
                               "cut \"$D/stairs-stone-arrived\" 16x28+352+352 \"$D/right.png\"\n"
                               "hold d 16x28+352+352 \"$D/right.png\" 60 \"$D/stairs-stone-foot\" 100\n"
                               "echo \"stepped=$?\"\n"
                               "cut \"$D/stairs-stone-arrived\" 96x64+112+236 \"$D/landing.png\"\n"
                               "hold 'w a' 96x64+112+236 \"$D/landing.png\" 300 \"$D/stairs-stone-arriving\" 200\n"
                               "echo \"landed=$?\"\n"
                               "hold w 96x64+112+236 \"$D/landing.png\" 300 \"$D/stairs-stone-arriving\" 20\n"
                               "shoot \"$D/stairs-stone-top\" \"$room\"; echo \"top=$?\"\n"
                               "rm -f \"$D/landing.png\" \"$D/right.png\" \"$D/stairs-stone-arriving\".*\n"
                               "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "alert=0", "arrived=0", "stepped=0", "landed=0", "top=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 2);
    ASSERT_EQ(pictures.size(), 2u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // From the floor under the last treads to the landing.
    EXPECT_GT(Changed(pictures[0], pictures[1], 112, 236, 208, 300), 300);
}

// The room has no start: the hero comes down in its middle, on the upper
// floor's landing at the stairs' top (x 320). Left and down held: he walks
// down to the floor at their foot, whose part (x 96-192, y 364-428 of the
// window) changes when he arrives; then up and right held: he climbs back to
// the landing (x 336-432, y 236-300).
TEST(ProgramPlay, LongHallsStairsAreWalkedDownAndUpAgainUnderXvfb)
{
    if (const char* tool = MissingTool()) GTEST_SKIP() << tool << " missing";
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
