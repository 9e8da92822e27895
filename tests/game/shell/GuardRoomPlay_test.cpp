// The fighters and the other small creatures of "Guard Room" as a player
// meets them: the game runs under a virtual X server, opened in the room,
// the keys are pressed with xdotool and the window is shot.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// Under Xvfb, the game opened in "Guard Room" (--start-room): with no alert
// the hero stands at its start on the ground floor, by the way in from the
// stair room (x 48), left of the stairs' foot. The room's creatures are all
// over it (an eye in the right wall, a vulture flying in, a spider and a
// mosquito in the air, a crow, a bottle shelf, a bucket and a guard on the
// ledge, a broom and a mutant on the ground), so the window is shot still
// with the room below its ceiling left out of the comparison (the ceiling
// and the status bar must hold still, so the opening iris is over) as he
// arrives, again when the room first changes by itself (or after 20 looks),
// and after he has walked right along the ground floor toward the broom, as
// test-artifacts/guards-*.png. The creatures must move about the room while
// he stands at his start.
TEST(ProgramPlay, GuardRoomsCreaturesAreMetWhereTheHeroStartsUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots = ArtifactShots({"guards-arrived", "guards-later", "guards-walked"});
    ASSERT_EQ(shots.size(), 3u);
    // The room fills the view above the status bar (y 440 on); its ceiling
    // is the top row of cells.
    const std::string script =
        std::string(kShoot) + kPlay +
        "room='0,32 640,440'\n"
        "\"$GH3_PROGRAM\" --start-room 'Guard Room' & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "shoot \"$D/guards-arrived\" \"$room\"; echo \"arrived=$?\"\n"
        "cut \"$D/guards-arrived\" 640x440+0+0 \"$D/room.png\"\n"
        "hold '' 640x440+0+0 \"$D/room.png\" 200 \"$D/guards-later\" 20; echo \"room-moved=$?\"\n"
        "[ -f \"$D/guards-later.ppm\" ] || grab \"$D/guards-later\"; echo \"later=$?\"\n"
        "cut \"$D/guards-arrived\" 96x96+128+320 \"$D/way.png\"\n"
        "hold d 96x96+128+320 \"$D/way.png\" 600 \"$D/guards-walking\" 30\n"
        "grab \"$D/guards-walked\"; echo \"walked=$?\"\n"
        "rm -f \"$D/room.png\" \"$D/way.png\" \"$D/guards-walking\".*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    // The window, the arrival with the status bar still, the room moving by
    // itself while he stands, and the later pictures taken. Where the
    // creatures are depends on the machine's speed: the pictures are kept to
    // look at.
    for (const char* step : {"window=0", "arrived=0", "room-moved=0", "later=0", "walked=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 3u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // His green shirt on the floor by the way in (a room without a start
    // puts him in its middle; the green mutant walks in from the right).
    constexpr HueBand kHero{60, 150, 0.25, 0.15};
    const BandFound start = FindBand(pictures[0], 0, 360, 128, 416, kHero);
    EXPECT_GT(start.count, 60) << "the hero does not stand at the start";
    EXPECT_LT(std::abs(start.meanX - 48), 16) << start.meanX;
    // While he stands at the start, the creatures move about the room right
    // of him: on the ground floor, on the ledge and in the air above the
    // stairs, two of these at least; where he stands nothing changes.
    const Screenshot &arrived = pictures[0], &later = pictures[1];
    EXPECT_LT(Changed(arrived, later, 0, 300, 112, 424), 20) << "the hero moved";
    EXPECT_GT(Changed(arrived, later, 112, 32, 640, 440), 200);
    const struct {
        const char* name;
        int left, top, right, bottom;
    } parts[] = {{"the ground floor", 352, 300, 640, 424},
                 {"the ledge", 352, 150, 608, 232},
                 {"the air above the stairs", 112, 32, 352, 232}};
    int moving = 0;
    std::string changes;
    for (const auto& part : parts) {
        const int n = Changed(arrived, later, part.left, part.top, part.right, part.bottom);
        moving += n > 50 ? 1 : 0;
        changes += std::string(" ") + part.name + " " + std::to_string(n);
    }
    EXPECT_GE(moving, 2) << "pixels changed:" << changes;
}
#endif

}  // namespace
