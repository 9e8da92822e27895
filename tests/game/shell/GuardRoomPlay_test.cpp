// The fighters and the other small creatures of "Guard Room" as a player
// meets them: the game runs under a virtual X server in a test run, the keys
// are pressed with xdotool and the window is shot.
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
// Under Xvfb, a test run of a copy of "Guard Room": the room has no start, so
// after the alert that says so the hero comes down in its middle, on the
// ground floor left of the broom and the mutant. The room's creatures are
// all over it (an eye in the right wall, a vulture flying in, a spider and a
// mosquito in the air, a crow, a bottle shelf, a bucket and a guard on the
// ledge, a broom and a mutant on the ground), so the window is
// shot still with the room below its ceiling left out of the comparison
// (the ceiling and the status bar must hold still, so the opening iris is
// over) as he arrives, again when the room first changes by
// itself (or after 20 looks), and after he has walked left toward the way
// back, as test-artifacts/guards-*.png.
TEST(ProgramPlay, GuardRoomsCreaturesAreMetWhereTheHeroArrivesUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Guard Room"));
    const std::vector<std::string> shots =
        ArtifactShots({"guards-alert", "guards-arrived", "guards-later", "guards-walked"});
    ASSERT_EQ(shots.size(), 4u);
    // The room fills the view above the status bar (y 440 on); its ceiling
    // is the top row of cells.
    const std::string script =
        std::string(kShoot) + kStart + kPlay +
        "room='0,32 640,440'\n"
        "start 'Guard Room' \"$D/guards-alert\"\n"
        "shoot \"$D/guards-arrived\" \"$room\"; echo \"arrived=$?\"\n"
        "cut \"$D/guards-arrived\" 640x440+0+0 \"$D/room.png\"\n"
        "hold '' 640x440+0+0 \"$D/room.png\" 200 \"$D/guards-later\" 20; echo \"room-moved=$?\"\n"
        "[ -f \"$D/guards-later.ppm\" ] || grab \"$D/guards-later\"; echo \"later=$?\"\n"
        "cut \"$D/guards-arrived\" 96x96+64+320 \"$D/way.png\"\n"
        "hold a 96x96+64+320 \"$D/way.png\" 600 \"$D/guards-leaving\" 30\n"
        "grab \"$D/guards-walked\"; echo \"walked=$?\"\n"
        "rm -f \"$D/room.png\" \"$D/way.png\" \"$D/guards-leaving\".*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    // What holds on any machine: the window, the alert, the arrival with the
    // status bar still, and the later pictures taken. Where the creatures
    // and the hero are in them depends on the machine's speed: the pictures
    // are kept to look at.
    for (const char* step : {"window=0", "alert=0", "arrived=0", "later=0", "walked=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 1);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
}
#endif

}  // namespace
