// The villain's way as a player meets it: the game runs under a virtual X
// server, opened in the castle's own "Great Hall" and then "Grand Stairway"
// (--start-room), the keys are pressed with xdotool and the window is shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// In "Great Hall" the hero stands at the left end of the floor, the hall's
// pillars, banners and candelabra behind him and the villain's guards,
// blue-armoured, on the floor right of him (shot still but for the floor's
// band, where the guards walk); he stands while they walk (shot as the floor
// right of him has changed twice over). The game is opened again in "Grand Stairway", on
// the gallery by the throne room's door (shot still but for the torches'
// band); the hero walks right along the gallery to its far end, where the
// boss eye, magenta, comes out over the armour (shot six times, half a
// second apart: the eye never keeps still). The shots are
// test-artifacts/villain-*.png.
TEST(ProgramPlay, TheVillainsWayShowsItsGuardsAndTheStairwaysBossEyeUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots =
        ArtifactShots({"villain-hall", "villain-guards", "villain-stairway", "villain-eye-1", "villain-eye-2",
                       "villain-eye-3", "villain-eye-4", "villain-eye-5", "villain-eye-6"});
    ASSERT_EQ(shots.size(), 9u);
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
        "cut \"$D/villain-hall\" 496x64+144+356 \"$D/floor.png\"\n"
        "rm -f \"$D/villain-step\".*\n"
        "hold '' 496x64+144+356 \"$D/floor.png\" 400 \"$D/villain-step\" 60; echo \"step=$?\"\n"
        "[ -f \"$D/villain-step.ppm\" ] || grab \"$D/villain-step\"\n"
        "cut \"$D/villain-step\" 496x64+144+356 \"$D/step.png\"\n"
        "hold '' 496x64+144+356 \"$D/step.png\" 400 \"$D/villain-guards\" 60; echo \"walking=$?\"\n"
        "[ -f \"$D/villain-guards.ppm\" ] || grab \"$D/villain-guards\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null\n"
        "open 'Grand Stairway'\n"
        "shoot \"$D/villain-stairway\" '0,100 640,200'; echo \"stairway=$?\"\n"
        "xdotool keydown d; sleep 4; xdotool keyup d\n"
        "for i in 1 2 3 4 5 6; do grab \"$D/villain-eye-$i\"; sleep 0.5; done\n"
        "rm -f \"$D/floor.png\" \"$D/step.png\" \"$D/villain-step\".*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "hall=0", "step=0", "walking=0", "stairway=0", "done"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 9u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &hall = pictures[0], &guards = pictures[1], &stairway = pictures[2];
    // The guards' blue armour on the floor right of the hero, where nothing
    // else is blue; as he stands they walk on (a few pixels each time the
    // floor has changed, looked at twice), or off the view.
    constexpr HueBand kArmour{200, 235, 0.3, 0.2};
    const BandFound before = FindBand(hall, 144, 356, 640, 420, kArmour);
    const BandFound after = FindBand(guards, 144, 356, 640, 420, kArmour);
    EXPECT_GT(before.count, 40) << "no guard on the hall's floor";
    EXPECT_TRUE(after.count < before.count / 2 || std::abs(after.meanX - before.meanX) >= 4)
        << "the guards stand still: " << before.count << " at x " << before.meanX << ", then " << after.count
        << " at x " << after.meanX;
    // The hall and the stairway are rooms apart; along the gallery the view
    // has moved on to its far end.
    EXPECT_GT(Changed(hall, stairway, 0, 40, 640, 420), 5000);
    EXPECT_GT(Changed(stairway, pictures[3], 0, 40, 640, 420), 5000);
    // The boss eye, magenta, over the armour at the gallery's far end in one
    // of the shots at least; none of that colour in the stairway's view.
    constexpr HueBand kEye{300, 345, 0.3, 0.2};
    EXPECT_EQ(FindBand(stairway, 0, 40, 640, 420, kEye).count, 0);
    int eye = 0;
    for (std::size_t i = 3; i < pictures.size(); ++i)
        eye = std::max(eye, FindBand(pictures[i], 440, 160, 640, 320, kEye).count);
    EXPECT_GT(eye, 60) << "no boss eye at the gallery's far end";
}
#endif

}  // namespace
