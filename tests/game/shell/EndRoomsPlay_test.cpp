// The ending's two rooms as the game shows them: a test run of a copy of
// each built room under a virtual X server, the window shot once the view
// stands still.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// Pixels of the band left..right (rows top..bottom) that differ from the
// band `shift` px to its right in the same shot: the wall behind both is
// the same tile every 32 px, so only what stands in front of one counts.
int EndRoomsStandOut(const Screenshot& shot, int left, int right, int shift, int top, int bottom)
{
    int n = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h) n += shot.At(h, v) != shot.At(h + shift, v) ? 1 : 0;
    return n;
}

// "The End 2" and "The End" in test runs: the hero stands at the room's
// start (cell (8, 12) of the sea wall, (13, 12) of the last room) and the
// room's reset places the prince 32 px right of him on the sea wall and 32
// px left of him in the last room, both on the ground (feet at y 416) over
// the ocean's backdrop. Each room is shot once its view stands still (the
// opening iris over); the band where the two stand differs from an empty
// stretch of the same wall, 128 px away, in many pixels, and in the last
// room the stretch left of the hero (the prince's) differs too.
// test-artifacts/end-rooms-*.png.
TEST(ProgramPlay, TheEndRoomsShowThePrinceBesideTheHeroUnderXvfb)
{
    if (const char* tool = MissingTool()) GTEST_SKIP() << tool << " missing";
    const struct {
        const char* room;
        const char* shot;
        int left, right;  // the band of the hero and the prince
        int shift;        // to an empty stretch of the wall
        int princeLeft, princeRight;
    } rooms[] = {
        {"The End 2", "end-rooms-sea-wall", 240, 344, 192, 296, 336},
        {"The End", "end-rooms-last", 368, 456, -128, 368, 408},
    };
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.room);
        TestRunHome player;
        ASSERT_TRUE(player.ok);
        const std::vector<std::string> shots = ArtifactShots({r.shot});
        ASSERT_EQ(shots.size(), 1u);
        ASSERT_TRUE(CopyBuiltRoom(player, r.room));
        const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
        const std::string script = std::string(kShoot) + kBegin + kPlay + "begin \"" + r.room + "\"\n" +
                                   "shoot \"$D/" + r.shot + "\" '0,300 640,440'; echo \"shown=$?\"\n" +
                                   "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
        const ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
        ASSERT_FALSE(run.timedOut) << run.output;
        for (const char* step : {"window=0", "shown=0"})
            EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
        const std::vector<Screenshot> pictures = ReadShots(shots, 0);
        ASSERT_EQ(pictures.size(), 1u);
        const Screenshot& shot = pictures[0];
        ASSERT_EQ(shot.width, 640) << run.output;
        EXPECT_GT(EndRoomsStandOut(shot, r.left, r.right, r.shift, 368, 416), 1200) << "nobody stands there";
        EXPECT_GT(EndRoomsStandOut(shot, r.princeLeft, r.princeRight, r.shift, 368, 416), 500) << "no prince";
    }
}
#endif

}  // namespace
