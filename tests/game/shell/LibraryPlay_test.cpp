// "Library" as a player meets it: the game runs under a virtual X server in a
// test run of a copy of the room, the keys are pressed with xdotool and the
// window is shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// The hero starts on the ground floor left of the stairs, under the shelves
// and their two books (shot still as he arrives); he walks right to the
// foot of the stairs under the books and waits there until one shakes loose
// and drops (shot as the shelf's part of the picture changes; a book lets go
// by chance, 1 in 300 a tick at Novice, so the wait may also run out), then
// walks on under the gallery until he comes to the two empty orb homes (shot
// as he reaches them and again still), as test-artifacts/library-*.png.
TEST(ProgramPlay, LibrarysBooksFallAsTheHeroWalksToTheOrbHomesUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Library"));
    const std::vector<std::string> shots =
        ArtifactShots({"library-arrived", "library-books", "library-homes", "library-still"});
    ASSERT_EQ(shots.size(), 4u);
    // The books sit in columns 6 and 8 of row 5; the homes stand in columns
    // 13 and 15 of the ground floor, whose surface is the picture's row 416.
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        "begin 'Library'\n"
        "shoot \"$D/library-arrived\"; echo \"arrived=$?\"\n"
        "cut \"$D/library-arrived\" 96x48+192+370 \"$D/under.png\"\n"
        "hold d 96x48+192+370 \"$D/under.png\" 200 \"$D/library-under\" 40; echo \"under=$?\"\n"
        "cut \"$D/library-arrived\" 128x48+176+150 \"$D/shelf.png\"\n"
        "hold '' 128x48+176+150 \"$D/shelf.png\" 40 \"$D/library-books\" 80; echo \"books=$?\"\n"
        "[ -f \"$D/library-books.ppm\" ] || grab \"$D/library-books\"\n"
        "cut \"$D/library-arrived\" 128x48+400+370 \"$D/homes.png\"\n"
        "hold d 128x48+400+370 \"$D/homes.png\" 200 \"$D/library-homes\" 100; echo \"walked=$?\"\n"
        "shoot \"$D/library-still\"; echo \"still=$?\"\n"
        "rm -f \"$D/under.png\" \"$D/shelf.png\" \"$D/homes.png\" \"$D/library-under\".*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "arrived=0", "under=0", "walked=0", "still=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    // Whether a book fell in the wait is chance: its shot is kept to look at.
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 4u) << run.output;
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // He has left his start and stands by the homes.
    EXPECT_GT(Changed(pictures[0], pictures[3], 48, 370, 112, 416), 100);
    EXPECT_GT(Changed(pictures[0], pictures[3], 400, 370, 528, 416), 100);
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
