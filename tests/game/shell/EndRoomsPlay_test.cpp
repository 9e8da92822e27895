// The ending's two rooms as the game shows them: the game opened in each
// room under a virtual X server, the window shot once the view stands still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// "The End 2" and "The End" as the castle's own rooms (--start-room: a test
// run of a copy is a custom room, where the game keeps the ending's people
// out): the hero stands at the room's start (cell (8, 12) of the sea wall,
// (13, 12) of the last room) and the room's reset places the prince beside
// him, right of him on the sea wall and left of him in the last room, both
// on the ground (feet at y 416). Each room is shot once its view stands
// still (the opening iris over): the top rows of the wall and the status
// bar, the sky's twinkling stars and the sea above the wall and the band
// where the two stand left out. The figures' costumes tell the two apart:
// the prince's shirt is blue (the band stops short of the figures' darker
// blue outline), the hero's green (his colour table leaves a new hero's
// shirt so); each shows in the rows over the ground, the prince's on the
// side of the hero his room puts him. test-artifacts/end-rooms-*.png.
TEST(ProgramPlay, TheEndRoomsShowThePrinceBesideTheHeroUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    constexpr HueBand kPrince{195, 232, 0.25, 0.15}, kHero{60, 150, 0.25, 0.15};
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
        const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
        const std::string script =
            std::string(kShoot) + "\"$GH3_PROGRAM\" --start-room '" + r.room + "' & game=$!\n" +
            "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n" +
            "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n" + "shoot \"$D/" +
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
        const BandFound prince = FindBand(shot, 0, 360, 640, 416, kPrince);
        const BandFound hero = FindBand(shot, 0, 360, 640, 416, kHero);
        EXPECT_GT(prince.count, 60) << "no prince";
        EXPECT_GT(hero.count, 60) << "no hero";
        EXPECT_GT((prince.meanX - hero.meanX) * r.side, 8) << "the prince on the wrong side of the hero";
        EXPECT_LT((prince.meanX - hero.meanX) * r.side, 48) << "the prince not beside the hero";
    }
}
#endif

}  // namespace
