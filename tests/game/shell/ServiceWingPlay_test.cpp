// The service wing's brewery and kitchen as a player meets them: the game
// runs under a virtual X server in a test run, the keys are pressed with
// xdotool and the window is shot.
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
// Under Xvfb, a test run of copies of "Brewery" and "Kitchen": the hero
// starts by the brewery's left side, left of its pit, with the stairs up to
// the gallery beyond it; the rock henchman throws boulders from his pile
// under the gallery, the brewery man lobs barrels from the gallery and the
// sliding mutants come down over the stairs. The window is shot still, the
// room below its ceiling left out of the comparison (the ceiling and the
// status bar must hold still, so the opening iris is over), as he arrives
// and again once the room has changed by itself (the throws). Then he walks
// left out of the brewery into the kitchen, where he comes in by its right
// side, the view at the kitchen's right end: the brewery man with his mace
// and barrels left of him, the hearth, and the cook throwing knives from his
// gallery over the far side. It is shot as he arrives and once the room has
// changed by itself, as test-artifacts/wing-*.png.
TEST(ProgramPlay, TheServiceWingsHenchmenThrowAndTheHeroWalksIntoTheKitchenUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Brewery"));
    ASSERT_TRUE(CopyBuiltRoom(player, "Kitchen"));
    const std::vector<std::string> shots =
        ArtifactShots({"wing-brewery", "wing-brewery-later", "wing-leaving", "wing-kitchen", "wing-kitchen-later"});
    ASSERT_EQ(shots.size(), 5u);
    // The room fills the view above the status bar (y 440 on); its ceiling
    // is the top row of cells. The brewery's back wall at the view's right
    // (x 604..636, y 96..160, at the brewery's left end) is the kitchen's
    // right wall once he is in the kitchen, its view at the room's right end.
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        "room='0,32 640,440'\n"
        "begin 'Brewery'\n"
        "shoot \"$D/wing-brewery\" \"$room\"; echo \"brewery=$?\"\n"
        "cut \"$D/wing-brewery\" 640x440+0+0 \"$D/room.png\"\n"
        "hold '' 640x440+0+0 \"$D/room.png\" 300 \"$D/wing-brewery-later\" 30; echo \"thrown=$?\"\n"
        "cut \"$D/wing-brewery\" 32x64+604+96 \"$D/wall.png\"\n"
        "hold a 32x64+604+96 \"$D/wall.png\" 1200 \"$D/wing-leaving\" 60; echo \"left=$?\"\n"
        "shoot \"$D/wing-kitchen\" \"$room\"; echo \"kitchen=$?\"\n"
        "cut \"$D/wing-kitchen\" 640x440+0+0 \"$D/room.png\"\n"
        "hold '' 640x440+0+0 \"$D/room.png\" 300 \"$D/wing-kitchen-later\" 30; echo \"kitchen-later=$?\"\n"
        "rm -f \"$D/room.png\" \"$D/wall.png\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "brewery=0", "thrown=0", "left=0", "kitchen=0", "kitchen-later=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // The kitchen shows its own right wall where the brewery showed its
    // back wall.
    EXPECT_GT(Changed(pictures[0], pictures[3], 604, 96, 636, 160), 1200) << "not in the kitchen";
}
#endif

}  // namespace
