// The stairs of "Long Hall" as a player walks them: the game runs under a
// virtual X server, opened in the room, the keys are pressed with xdotool
// and the window is shot at the start, at the stairs' top and at their foot,
// as test-artifacts/stairs-*.png. (The stairs of every built room are walked
// both ways headless, tests/game/rooms/BuiltStairs_test.cpp; "Stone Stair"'s
// foot is guarded by a snake whose bite, now and then, ends a test run there.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// The game opened in the room (--start-room): the hero stands at its start,
// on the ground floor left of the stairs' foot (x 80), with no alert; shot
// once the ceiling and the status bar hold still. Up and right held: he
// walks to the stairs and climbs them to the upper floor's landing, whose
// part right of their top (x 336-432, y 236-300 of the window) changes when
// he arrives; then left and down held: he walks back down to the floor at
// their foot (x 96-192, y 364-428).
TEST(ProgramPlay, LongHallsStairsAreWalkedUpAndDownAgainUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots = ArtifactShots({"stairs-hall-start", "stairs-hall-top", "stairs-hall-foot"});
    ASSERT_EQ(shots.size(), 3u);
    const std::string script =
        std::string(kShoot) + kPlay +
        "room='0,32 640,440'\n"
        "\"$GH3_PROGRAM\" --start-room 'Long Hall' & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "shoot \"$D/stairs-hall-start\" \"$room\"; echo \"start=$?\"\n"
        "cut \"$D/stairs-hall-start\" 96x64+336+236 \"$D/top.png\"\n"
        "hold 'w d' 96x64+336+236 \"$D/top.png\" 300 \"$D/stairs-hall-climbing\" 200\n"
        "echo \"climbed=$?\"\n"
        "hold w 96x64+336+236 \"$D/top.png\" 300 \"$D/stairs-hall-climbing\" 20\n"
        "shoot \"$D/stairs-hall-top\" \"$room\"; echo \"top=$?\"\n"
        "cut \"$D/stairs-hall-top\" 96x64+96+364 \"$D/foot.png\"\n"
        "hold 'a s' 96x64+96+364 \"$D/foot.png\" 300 \"$D/stairs-hall-arriving\" 200\n"
        "echo \"arrived=$?\"\n"
        "hold s 96x64+96+364 \"$D/foot.png\" 300 \"$D/stairs-hall-arriving\" 20\n"
        "shoot \"$D/stairs-hall-foot\" \"$room\"; echo \"foot=$?\"\n"
        "rm -f \"$D/foot.png\" \"$D/top.png\" \"$D/stairs-hall-arriving\".* \"$D/stairs-hall-climbing\".*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "start=0", "climbed=0", "top=0", "arrived=0", "foot=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 3u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // At the start: the hero (his green shirt) on the floor by the way in
    // from the left, none in the room's middle, where a room without a
    // start puts him.
    constexpr HueBand kHero{60, 150, 0.25, 0.15};
    const BandFound start = FindBand(pictures[0], 0, 360, 200, 416, kHero);
    EXPECT_GT(start.count, 60) << "the hero does not stand at the start";
    EXPECT_LT(std::abs(start.meanX - 80), 16) << start.meanX;
    EXPECT_LT(FindBand(pictures[0], 240, 0, 400, 440, kHero).count, 20) << "the hero in the room's middle";
    // On the landing right of the stairs' top, then back at their foot.
    EXPECT_GT(Changed(pictures[0], pictures[1], 336, 236, 432, 300), 300);
    EXPECT_GT(Changed(pictures[1], pictures[2], 96, 364, 192, 428), 300);
}
#endif

}  // namespace
