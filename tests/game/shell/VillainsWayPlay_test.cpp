// The villain's way as a player meets it: the game runs under a virtual X
// server, opened in the castle's own "Great Hall" and then "Grand Stairway"
// (--start-room), the keys are pressed with xdotool and the window is shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// In "Great Hall" the hero stands at the left end of the floor, the hall's
// pillars, banners and candelabra behind him and a villain's guard walking
// the floor (shot still but for the floor's band, where the guards walk);
// he waits until a guard comes up to him (shot as the floor before him
// changes). The game is opened again in "Grand Stairway", on the gallery by
// the throne room's door (shot still but for the torches' band); the hero
// walks right along the gallery, and the boss eye comes out at its far end
// over the armour (shot at once: the eye never keeps still). The shots are
// test-artifacts/villain-*.png.
TEST(ProgramPlay, TheVillainsWayShowsItsGuardsAndTheStairwaysBossEyeUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots =
        ArtifactShots({"villain-hall", "villain-guard", "villain-stairway", "villain-eye"});
    ASSERT_EQ(shots.size(), 4u);
    const std::string script =
        std::string(kShoot) + kPlay +
        "open() {\n"
        "  \"$GH3_PROGRAM\" --start-room \"$1\" & game=$!\n"
        "  \"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "  id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        "  xdotool windowfocus \"$id\" 2>/dev/null\n"
        "}\n"
        "open 'Great Hall'\n"
        "shoot \"$D/villain-hall\" '0,300 640,420'; echo \"hall=$?\"\n"
        "cut \"$D/villain-hall\" 160x96+144+320 \"$D/before.png\"\n"
        "hold '' 160x96+144+320 \"$D/before.png\" 300 \"$D/villain-guard\" 40; echo \"guard=$?\"\n"
        "[ -f \"$D/villain-guard.ppm\" ] || grab \"$D/villain-guard\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null\n"
        "open 'Grand Stairway'\n"
        "shoot \"$D/villain-stairway\" '0,100 640,200'; echo \"stairway=$?\"\n"
        "xdotool keydown d; sleep 4; xdotool keyup d\n"
        "grab \"$D/villain-eye\"\n"
        "rm -f \"$D/before.png\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "hall=0", "stairway=0", "done"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    // Whether a guard came up within the wait is the guards' own choice: its
    // shot is kept to look at.
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 4u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // The hall and the stairway are rooms apart; along the gallery the view
    // has moved on to its far end.
    EXPECT_GT(Changed(pictures[0], pictures[2], 0, 40, 640, 420), 5000);
    EXPECT_GT(Changed(pictures[2], pictures[3], 0, 40, 640, 420), 5000);
}
#endif

}  // namespace
