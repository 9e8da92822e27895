// The small creatures of "Stone Stair" as a player meets them: the game runs
// under a virtual X server in a test run, the keys are pressed with xdotool
// and the window is shot.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// Under Xvfb, a test run of a copy of "Stone Stair": the hero starts on the
// landing, at the top of the stairs, away from the creatures of the ground
// floor: a rat hole under the landing, two grubs under the stairs and a
// snake at their foot, and a bat hanging from the ceiling over the pool.
// The window is shot still (the ground floor and the bat's place left out of
// the comparison, where the creatures move by themselves) as he arrives,
// again when the ground floor first changes by itself (within 20 looks) and
// after he has gone down the stairs toward the snake, as
// test-artifacts/pests-*.png.
TEST(ProgramPlay, StoneStairsSmallCreaturesAreMetOnItsGroundFloorUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Stone Stair"));
    const std::vector<std::string> shots = ArtifactShots({"pests-arrived", "pests-ground-moved", "pests-walked"});
    ASSERT_EQ(shots.size(), 3u);
    // Stone Stair's ground floor lies under y 288 (the landing's floor), the
    // bat hangs in cell (14, 1); the hero starts on the landing about x 186,
    // and the stairs go down to the right from x 192 to the floor at x 384.
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        "creatures='0,290 640,448 rectangle 400,0 560,140'\n"
        "begin 'Stone Stair'\n"
        "shoot \"$D/pests-arrived\" \"$creatures\"; echo \"arrived=$?\"\n"
        "cut \"$D/pests-arrived\" 608x128+16+290 \"$D/ground.png\"\n"
        "hold '' 608x128+16+290 \"$D/ground.png\" 60 \"$D/pests-ground-moved\" 20; echo \"moved=$?\"\n"
        "[ -f \"$D/pests-ground-moved.ppm\" ] || grab \"$D/pests-ground-moved\"\n"
        "cut \"$D/pests-arrived\" 64x64+256+300 \"$D/stairs.png\"\n"
        "hold 's d' 64x64+256+300 \"$D/stairs.png\" 300 \"$D/pests-leaving\"; echo \"down=$?\"\n"
        "shoot \"$D/pests-walked\" \"$creatures\"; echo \"walked=$?\"\n"
        "rm -f \"$D/ground.png\" \"$D/stairs.png\" \"$D/pests-leaving\".*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    // The creatures move by themselves: the ground floor changes while he
    // stands. Down the stairs he meets the snake at their foot, which bites
    // and holds its place, so how far he gets is not asked.
    for (const char* step : {"window=0", "arrived=0", "moved=0", "down=0", "walked=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // The pictures are kept to look at: how far the hero gets past the
    // biting snake, and where the creatures are then, varies with the speed
    // of the machine.
}
#endif

}  // namespace
