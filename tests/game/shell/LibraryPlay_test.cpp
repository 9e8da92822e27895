// "Library" as a player meets it: the game runs under a virtual X server in a
// test run of a copy of the room, the keys are pressed with xdotool and the
// window is shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/HeroFile.h"
#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
void Intermediate(HeroFile& hero)
{
    hero.New(kSkillIntermediate);
}

// The hero, at Intermediate (a book over him lets go at 1 in 110 a tick
// there, so that the wait does not run out), starts on the ground floor left
// of the stairs, under the shelf and its two books (shot still as he
// arrives); he walks right until he stands at the foot of the stairs, left
// of the first book and within its reach but not under it (out of the
// second's reach). He waits there until it shakes loose (shot as the
// shelf's part of the picture changes) and until it has come down to the
// floor beside him (shot as the floor under the shelf changes), then walks
// on under the gallery to the two empty orb homes (shot as he reaches them
// and again still), as test-artifacts/library-*.png.
TEST(ProgramPlay, LibrarysBooksFallAsTheHeroWalksToTheOrbHomesUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player(Intermediate);
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Library"));
    const std::vector<std::string> shots =
        ArtifactShots({"library-arrived", "library-books", "library-landed", "library-homes", "library-still"});
    ASSERT_EQ(shots.size(), 5u);
    // The books sit in columns 6 and 8 of row 5, the first at x 200 to 216
    // (their colours differ from run to run); the homes stand in columns 13
    // and 15 of the ground floor, whose surface is the picture's row 416.
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        "begin 'Library'\n"
        "shoot \"$D/library-arrived\"; echo \"arrived=$?\"\n"
        "cut \"$D/library-arrived\" 48x48+144+370 \"$D/foot.png\"\n"
        "hold d 48x48+144+370 \"$D/foot.png\" 300 \"$D/library-foot\" 40; echo \"foot=$?\"\n"
        "cut \"$D/library-arrived\" 128x48+176+150 \"$D/shelf.png\"\n"
        "hold '' 128x48+176+150 \"$D/shelf.png\" 40 \"$D/library-books\" 100; echo \"books=$?\"\n"
        "[ -f \"$D/library-books.ppm\" ] || grab \"$D/library-books\"\n"
        "cut \"$D/library-books\" 64x24+184+392 \"$D/floor.png\"\n"
        "hold '' 64x24+184+392 \"$D/floor.png\" 60 \"$D/library-landed\" 20; echo \"landed=$?\"\n"
        "[ -f \"$D/library-landed.ppm\" ] || grab \"$D/library-landed\"\n"
        "cut \"$D/library-arrived\" 128x48+400+370 \"$D/homes.png\"\n"
        "hold d 128x48+400+370 \"$D/homes.png\" 200 \"$D/library-homes\" 100; echo \"walked=$?\"\n"
        "shoot \"$D/library-still\"; echo \"still=$?\"\n"
        "rm -f \"$D/foot.png\" \"$D/shelf.png\" \"$D/floor.png\" \"$D/homes.png\" \"$D/library-foot\".*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "arrived=0", "foot=0", "books=0", "landed=0", "walked=0", "still=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 5u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &arrived = pictures[0], &books = pictures[1], &landed = pictures[2], &still = pictures[4];
    // He waits left of the book's column, so that what changes under the
    // shelf is the book alone.
    EXPECT_LT(Changed(arrived, books, 184, 360, 248, 416), 40) << "he stands under the book";
    // The book came down to the floor (he stood elsewhere as he arrived).
    EXPECT_GT(Changed(arrived, landed, 184, 392, 248, 416), 60);
    // It has left its shelf for good: at the end the book's place on the
    // shelf is bare wall and plank, as the wall one brick to its left is; as
    // he arrived the book stood out there.
    EXPECT_GT(StandsOut(arrived, 196, 172, 222, 196, -32), 100);
    EXPECT_LT(StandsOut(still, 196, 172, 222, 196, -32), 10);
    // He has left his start and stands by the homes.
    EXPECT_GT(Changed(arrived, still, 48, 370, 112, 416), 100);
    EXPECT_GT(Changed(arrived, still, 400, 370, 528, 416), 100);
}

// A test run of "Fireball 2": the hero starts on the floor near the jump
// puzzle's chain, the view at the room's right end (shot still: the medusa
// eye under the ceiling, the chain, the barred door, no platform to be
// seen). He walks right with the action key held
// and pulls the chain; the hidden platforms show for a moment (shot as the
// field's part of the picture changes) and are hidden again as the chain
// goes back up (shot still), as test-artifacts/fireball-*.png.
TEST(ProgramPlay, FireballsChainShowsTheHiddenJumpPuzzleUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Fireball 2"));
    const std::vector<std::string> shots =
        ArtifactShots({"fireball-arrived", "fireball-shown", "fireball-hidden"});
    ASSERT_EQ(shots.size(), 3u);
    // The view shows columns 4 to 23: the field fills the left of the
    // picture above the floor. The medusa eye there moves by itself, far
    // less than the platforms change the picture.
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        "begin 'Fireball 2'\n"
        "shoot \"$D/fireball-arrived\"; echo \"arrived=$?\"\n"
        "cut \"$D/fireball-arrived\" 384x256+32+96 \"$D/field.png\"\n"
        "hold 'd q' 384x256+32+96 \"$D/field.png\" 2000 \"$D/fireball-shown\" 40; echo \"shown=$?\"\n"
        "cut \"$D/fireball-shown\" 384x256+32+96 \"$D/shown.png\"\n"
        "hold '' 384x256+32+96 \"$D/shown.png\" 2000 \"$D/fireball-hiding\" 20; echo \"hiding=$?\"\n"
        "shoot \"$D/fireball-hidden\"; echo \"hidden=$?\"\n"
        "rm -f \"$D/field.png\" \"$D/shown.png\" \"$D/fireball-hiding\".*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "arrived=0", "shown=0", "hiding=0", "hidden=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 3u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // Shown, the platforms change the field; hidden again, it is as before
    // but for the eye.
    const int shown = Changed(pictures[0], pictures[1], 32, 96, 416, 352);
    EXPECT_GT(shown, 2000);
    EXPECT_LT(Changed(pictures[0], pictures[2], 32, 96, 416, 352), shown / 4);
}
#endif

}  // namespace
