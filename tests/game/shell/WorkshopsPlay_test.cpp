// The Foundry of the workshops played as a player meets it: the game runs
// under a virtual X server in a test run of a copy of the room, the keys are
// pressed with xdotool and the window is shot.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// Under Xvfb, a test run of a copy of "Foundry": the hero starts at the pull
// chain (column 19) before the energy barrier (column 20), with the room's
// right part in view: the fire jets of the floor at its left edge, the key
// hooks under their weights, the chain, the barrier, the chain beyond it and
// the way out. The window is shot still with the jets' side left out of the
// comparison; the action key ("q"), tapped until he pulls, breaks the
// barrier, which is shot again once still; then he walks right through the
// gap it left until he comes into the column beyond it, as
// test-artifacts/works-*.png.
TEST(ProgramPlay, TheFoundrysChainBreaksItsBarrierUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Foundry"));
    const std::vector<std::string> shots =
        ArtifactShots({"works-foundry", "works-pulled", "works-broken", "works-through"});
    ASSERT_EQ(shots.size(), 4u);
    // The view shows columns 6 to 25 of the room (its left edge at x 192):
    // the jets' flames rise in columns 6 and 10 (x 0..32 and 128..160 of the
    // view), the barrier stands in column 20 (x 448..480), rows 10 to 12.
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        "jets='0,0 200,440'\n"
        "begin 'Foundry'\n"
        "shoot \"$D/works-foundry\" \"$jets\"; echo \"foundry=$?\"\n"
        "cut \"$D/works-foundry\" 32x96+448+320 \"$D/barrier.png\"\n"
        "press q 32x96+448+320 \"$D/barrier.png\" 600 \"$D/works-pulled\"; echo \"pulled=$?\"\n"
        "shoot \"$D/works-broken\" \"$jets\"; echo \"broken=$?\"\n"
        "cut \"$D/works-broken\" 32x96+480+320 \"$D/beyond.png\"\n"
        "hold d 32x96+480+320 \"$D/beyond.png\" 300 \"$D/works-through\" 20; echo \"through=$?\"\n"
        "rm -f \"$D/barrier.png\" \"$D/beyond.png\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "foundry=0", "pulled=0", "broken=0", "through=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 4u);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &whole = pictures[0], &broken = pictures[2];
    // The barrier's bars are gone from its column; the hooks, their weights
    // and the far chain are as they were (the orb on its stand beyond the
    // chain twinkles now and then, so its columns are left out).
    EXPECT_GT(Changed(whole, broken, 448, 320, 480, 416), 1000);
    EXPECT_LT(Changed(whole, broken, 220, 300, 400, 400), 100);
    EXPECT_LT(Changed(whole, broken, 500, 300, 540, 400), 100);
}
#endif

}  // namespace
