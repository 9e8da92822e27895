// The handbook and the telescope as a player meets them: the game runs under
// a virtual X server from a start in a built room, the keys are pressed with
// xdotool and the window is shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// Under Xvfb, from the game's start left of the fireplace: the hero walks
// right to the handbook stand (column 16, x 512..544 of the room) with the
// action key ("q") held, which opens the book as he reaches it; the book
// slides up over the room and the keys are let go. The right arrow turns its page; Escape
// shuts it, it slides away and the room is as it was. The window is shot still (the fire's flames left out) at the
// start, with the book open, after the page turned and once it has gone, as test-artifacts/book-*.png.
TEST(ProgramPlay, TheHandbookOpensAtItsStandTurnsAPageAndClosesUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots =
        ArtifactShots({"book-alert", "book-start", "book-open", "book-turned", "book-closed"});
    ASSERT_EQ(shots.size(), 5u);
    // The book rests at 60..580 x 56..416 of the 640 x 480 picture: its left
    // page at 74..316 x 70..362, its right page at 322..566.
    const std::string script =
        std::string(kShoot) + kStart + kPlay +
        "flames='200,240 440,440'\n"
        "start 'Ante Room ll' \"$D/book-alert\"\n"
        "shoot \"$D/book-start\" \"$flames\"; echo \"start=$?\"\n"
        "cut \"$D/book-start\" 200x200+90+100 \"$D/left.png\"\n"
        "hold 'd q' 200x200+90+100 \"$D/left.png\" 20000 \"$D/book-opening\"; echo \"opened=$?\"\n"
        "shoot \"$D/book-open\"; echo \"open=$?\"\n"
        "cut \"$D/book-open\" 200x200+340+100 \"$D/right.png\"\n"
        "xdotool key --clearmodifiers Right\n"
        "hold '' 200x200+340+100 \"$D/right.png\" 500 \"$D/book-turning\" 100; echo \"turned=$?\"\n"
        "shoot \"$D/book-turned\"; echo \"turned-shot=$?\"\n"
        "xdotool keydown Escape; sleep 0.3; xdotool keyup Escape\n"
        "cut \"$D/book-turned\" 200x200+90+100 \"$D/page.png\"\n"
        "hold '' 200x200+90+100 \"$D/page.png\" 20000 \"$D/book-gone\" 100; echo \"gone=$?\"\n"
        "shoot \"$D/book-closed\" \"$flames\"; echo \"closed=$?\"\n"
        "rm -f \"$D/left.png\" \"$D/right.png\" \"$D/page.png\" "
        "\"$D\"/book-opening.* \"$D\"/book-turning.* \"$D\"/book-gone.*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step :
         {"window=0", "alert=0", "start=0", "opened=0", "open=0", "turned=0", "turned-shot=0", "gone=0", "closed=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 1);
    ASSERT_EQ(pictures.size(), 4u);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &start = pictures[0], &open = pictures[1], &turned = pictures[2], &closed = pictures[3];
    // The book covers the room's wall; its pages turn in its still cover;
    // once it has gone the wall above the fire is as it was.
    EXPECT_GT(Changed(start, open, 90, 100, 290, 230), 20000);
    EXPECT_GT(Changed(open, turned, 340, 100, 540, 300), 500);
    EXPECT_LT(Changed(open, turned, 60, 56, 72, 416), 20);
    EXPECT_LT(Changed(start, closed, 60, 56, 580, 230), 200);
}

// Under Xvfb, a test run of "Rampart Walk" at the game clock's midnight (a
// new hero's time): the hero starts at the telescope in the middle of the
// walk, and the action key ("q") has him look through it. The view fades to
// the night sky, its horizon along the bottom where the status bar was, and after its five seconds fades back to the
// walk. Shot still (the sky with its clouds and bird left out) before and after, and once the horizon has held
// still, as test-artifacts/scope-*.png.
TEST(ProgramPlay, TheTelescopeOnTheRampartShowsTheNightSkyAndGivesTheWalkBackUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Rampart Walk"));
    const std::vector<std::string> shots = ArtifactShots({"scope-walk", "scope-sky", "scope-back"});
    ASSERT_EQ(shots.size(), 3u);
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        // `horizon NAME` counts the pixels of the bottom rows of the picture
        // NAME.ppm that differ from the walk's (its status bar there): the
        // horizon's hills stand where the bar was while the sky shows.
        "horizon() { cut \"$1\" 640x40+0+440 \"$D/bottom.png\"; \"$GH3_XHELPER\" count \"$D/bottom.png\" "
        "\"$D/bar.png\"; }\n"
        "sky='0,0 640,250'\n"
        "begin 'Rampart Walk'\n"
        "shoot \"$D/scope-walk\" \"$sky\"; echo \"walk=$?\"\n"
        "cut \"$D/scope-walk\" 640x40+0+440 \"$D/bar.png\"\n"
        "xdotool keydown q; sleep 0.3; xdotool keyup q\n"
        "horizonshown() { grab \"$D/scope-sky\" && [ \"$(horizon \"$D/scope-sky\")\" -gt 5000 ]; }\n"
        "horizongone() { grab \"$D/scope-gone\" && [ \"$(horizon \"$D/scope-gone\")\" -lt 60 ]; }\n"
        // The horizon's rows first differ from the bar while the walk fades
        // out; the sky is shot once they have held still for a second, its
        // fade in done.
        "waitfor 60 'the horizon in the telescope' horizonshown && still 640x40+0+440 \"$D/horizon.png\" && "
        "grab \"$D/scope-sky\" && echo 'looked=0'\n"
        "waitfor 60 'the horizon gone from the window' horizongone && echo 'gone=0'\n"
        "shoot \"$D/scope-back\" \"$sky\"; echo \"back=$?\"\n"
        "rm -f \"$D\"/scope-gone.* \"$D/bottom.png\" \"$D/bar.png\" \"$D/horizon.png\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "walk=0", "looked=0", "gone=0", "back=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 3u);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &walk = pictures[0], &sky = pictures[1], &back = pictures[2];
    // The sky covers the walk, which is back as it was afterwards either
    // side of the hero (he stepped up to the eyepiece and turned).
    EXPECT_GT(Changed(walk, sky, 0, 250, 640, 440), 40000);
    EXPECT_LT(Changed(walk, back, 0, 250, 280, 440), 100);
    EXPECT_LT(Changed(walk, back, 400, 250, 640, 440), 100);
}
#endif

}  // namespace
