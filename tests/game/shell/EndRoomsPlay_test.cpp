// The ending's two rooms as the game shows them: a test run of a copy of
// each built room under a virtual X server, the window shot once the view
// stands still.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// The pixels within 24 of `colour` (0xRRGGBB) in each channel in rows
// top..bottom: their count and the mean of their columns.
struct EndRoomsShade {
    int count = 0;
    double meanX = 0;
};
EndRoomsShade EndRoomsFind(const Screenshot& shot, std::uint32_t colour, int top, int bottom)
{
    EndRoomsShade found;
    double sum = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = 0; h < shot.width; ++h) {
            const std::uint32_t p = shot.At(h, v);
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 24;
            if (!near) continue;
            ++found.count;
            sum += h;
        }
    if (found.count) found.meanX = sum / found.count;
    return found;
}

// "The End 2" and "The End" in test runs: the hero stands at the room's
// start (cell (8, 12) of the sea wall, (13, 12) of the last room) and the
// room's reset places the prince beside him, right of him on the sea wall
// and left of him in the last room, both on the ground (feet at y 416).
// Each room is shot once its view stands still (the opening iris over):
// the top rows of the wall and the status bar, the sky's twinkling stars
// and the sea above the wall and the band where the two stand left out.
// The placeholder pictures tell the two apart: the prince's sheet is light
// orange (0xFFB552), the hero's dark orange (0xBD5A21); each shows in the
// rows over the ground, the prince's on the side of the hero his room puts
// him. test-artifacts/end-rooms-*.png.
TEST(ProgramPlay, TheEndRoomsShowThePrinceBesideTheHeroUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    constexpr std::uint32_t kPrince = 0xFFB552, kHero = 0xBD5A21;
    const struct {
        const char* room;
        const char* shot;
        int side;  // +1 the prince right of the hero, -1 left
    } rooms[] = {
        {"The End 2", "end-rooms-sea-wall", 1},
        {"The End", "end-rooms-last", -1},
    };
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.room);
        TestRunHome player;
        ASSERT_TRUE(player.ok);
        const std::vector<std::string> shots = ArtifactShots({r.shot});
        ASSERT_EQ(shots.size(), 1u);
        ASSERT_TRUE(CopyBuiltRoom(player, r.room));
        const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
        const std::string script = std::string(kShoot) + kBegin + kPlay + "begin \"" + r.room + "\"\n" + "shoot \"$D/" +
                                   r.shot + "\" '0,0 640,290 rectangle 0,300 640,440'; echo \"shown=$?\"\n" +
                                   "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
        const ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
        ASSERT_FALSE(run.timedOut) << run.output;
        for (const char* step : {"window=0", "shown=0"})
            EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
        const std::vector<Screenshot> pictures = ReadShots(shots, 0);
        ASSERT_EQ(pictures.size(), 1u);
        const Screenshot& shot = pictures[0];
        ASSERT_EQ(shot.width, 640) << run.output;
        const EndRoomsShade prince = EndRoomsFind(shot, kPrince, 360, 420);
        const EndRoomsShade hero = EndRoomsFind(shot, kHero, 360, 420);
        EXPECT_GT(prince.count, 200) << "no prince";
        EXPECT_GT(hero.count, 150) << "no hero";
        EXPECT_GT((prince.meanX - hero.meanX) * r.side, 8) << "the prince on the wrong side of the hero";
        EXPECT_LT((prince.meanX - hero.meanX) * r.side, 48) << "the prince not beside the hero";
    }
}
#endif

}  // namespace
