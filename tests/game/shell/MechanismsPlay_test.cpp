// The room mechanisms of "Long Hall" played as a player meets them: the game
// runs under a virtual X server in a test run, and the keys are pressed with
// xdotool while the window is shot.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// Under Xvfb, from the game's start: the hero walks from "Ante Room ll" into
// "Long Hall", under the stalactite that hangs from the ceiling near the
// door, on to the pull chain beside the shut gate under the upper floor,
// where he runs into the gate. The action key ("q"), pressed until he can
// use it, pulls the chain and the gate rises out of the passage, its bars
// left in the top of the opening. The platform over the upper floor glides
// by itself. The stalactite falls to the floor 12 s after he came in (when
// he reaches the chain depends on how fast the machine runs, so the test
// does not ask which comes first), and he walks through the open gate to the
// end of the passage. The window is shot still (but for the platform's band) in the
// hall, with the gate open and after the fall, and as it is when he reached
// the chain, when the gate has risen, twice a second apart over the
// platform, when the stalactite stirs under the ceiling (it shakes, then
// falls; its crash on the floor plays out and fades within a second, so the
// floor is not watched) and when he reaches the passage's end,
// as test-artifacts/hall-*.png.
TEST(ProgramPlay, TheHallsChainOpensItsGateItsPlatformGlidesAndItsStalactiteFallsUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots =
        ArtifactShots({"hall-alert", "hall-start", "hall-leaving", "hall-entered", "hall-at-chain", "hall-gate-risen",
                       "hall-gate-open", "hall-platform-1", "hall-platform-2", "hall-stalactite-lands",
                       "hall-after-fall", "hall-at-end"});
    ASSERT_EQ(shots.size(), 12u);
    // The stalactite hangs in column 5 (160..192) from the ceiling (32) and
    // falls to the floor (416); the chain hangs in column 11, beside the
    // gate's opening 384..448 x 320..416 (cells (12, 10) to (13, 12)); the
    // passage ends at column 18. The platform glides over the upper floor,
    // in the band left out of the still shots.
    const std::string script =
        std::string(kShoot) + kStart + kPlay +
        "flames='200,240 440,440'\n"
        "platform='300,100 640,180'\n"
        "start 'Ante Room ll' \"$D/hall-alert\"\n"
        "shoot \"$D/hall-start\" \"$flames\"; echo \"start=$?\"\n"
        "cut \"$D/hall-start\" 200x200+0+60 \"$D/wall.png\"\n"
        "hold d 200x200+0+60 \"$D/wall.png\" 4000 \"$D/hall-leaving\"; echo \"left=$?\"\n"
        "shoot \"$D/hall-entered\" \"$platform\"; echo \"entered=$?\"\n"
        "cut \"$D/hall-entered\" 32x86+352+330 \"$D/chain.png\"\n"
        "cut \"$D/hall-entered\" 64x64+384+352 \"$D/gate.png\"\n"
        "cut \"$D/hall-entered\" 32x40+160+32 \"$D/ceiling.png\"\n"
        "hold d 32x86+352+330 \"$D/chain.png\" 500 \"$D/hall-at-chain\"; echo \"at-chain=$?\"\n"
        "press q 64x64+384+352 \"$D/gate.png\" 1000 \"$D/hall-gate-risen\"; echo \"risen=$?\"\n"
        "shoot \"$D/hall-gate-open\" \"$platform\"; echo \"open=$?\"\n"
        "grab \"$D/hall-platform-1\"; sleep 1; grab \"$D/hall-platform-2\"\n"
        "hold '' 32x40+160+32 \"$D/ceiling.png\" 100 \"$D/hall-stalactite-lands\"; echo \"lands=$?\"\n"
        // The first change under the ceiling can be the stalactite stirring
        // in its place: the still shot after the fall is taken once the
        // ceiling shows it gone.
        "for i in $(seq 1 50); do\n"
        "  shoot \"$D/hall-after-fall\" \"$platform\"; after=$?\n"
        "  cut \"$D/hall-after-fall\" 32x40+160+32 \"$D/now.png\"\n"
        "  gone=$(\"$GH3_XHELPER\" count \"$D/now.png\" \"$D/ceiling.png\")\n"
        "  case \"$gone\" in ''|*[!0-9]*) gone=0;; esac\n"
        "  [ \"$gone\" -gt 600 ] && break\n"
        "done; echo \"after=$after\"\n"
        "cut \"$D/hall-after-fall\" 40x86+568+330 \"$D/end.png\"\n"
        "hold d 40x86+568+330 \"$D/end.png\" 150 \"$D/hall-at-end\"; echo \"at-end=$?\"\n"
        "rm -f \"$D/wall.png\" \"$D/chain.png\" \"$D/gate.png\" \"$D/ceiling.png\" \"$D/now.png\" \"$D/end.png\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "alert=0", "start=0", "left=0", "entered=0", "at-chain=0", "risen=0", "open=0",
                             "lands=0", "after=0", "at-end=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 3);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // pictures[1], where he reached the chain, and [6], the stalactite
    // stirring, are kept to look at.
    const Screenshot &hall = pictures[0], &gateRisen = pictures[2], &gateOpen = pictures[3];
    const Screenshot &glide1 = pictures[4], &glide2 = pictures[5], &after = pictures[7];
    const Screenshot& atEnd = pictures[8];

    // The gate's lower two rows of bars are gone from the passage; its top
    // row, where the raised gate rests, still shows bars.
    EXPECT_GT(Changed(hall, gateRisen, 384, 352, 448, 416), 1000) << "the gate did not rise";
    EXPECT_GT(Changed(hall, gateOpen, 384, 352, 448, 416), 1000) << "the gate did not stay open";
    EXPECT_LT(Changed(hall, gateOpen, 384, 320, 448, 352), 200) << "the raised gate is not in the opening's top";
    // The platform moves by itself.
    EXPECT_GT(Changed(glide1, glide2, 300, 100, 640, 180), 100) << "the platform stands still";
    // The stalactite has left its place under the ceiling.
    EXPECT_GT(Changed(hall, after, 160, 32, 192, 72), 200) << "the stalactite still hangs";
    // Through the open gate he reached the passage's end.
    EXPECT_GT(Changed(after, atEnd, 568, 330, 608, 416), 150) << "the hero is not at the passage's end";
}
#endif

}  // namespace
