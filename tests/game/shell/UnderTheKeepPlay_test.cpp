// The rooms under the keep as a player meets them: a test run of a copy of
// "Cave Dungeon" under a virtual X server, the keys pressed with xdotool and
// the window shot.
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
// Pixels of a region within 24 of `colour` (0xRRGGBB) in each channel.
int NearColour(const Screenshot& shot, int left, int top, int right, int bottom, std::uint32_t colour)
{
    int n = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h) {
            const std::uint32_t p = shot.At(h, v);
            bool near = true;
            for (int s : {0, 8, 16})
                near = near && std::abs(int((p >> s) & 0xFF) - int((colour >> s) & 0xFF)) <= 24;
            n += near ? 1 : 0;
        }
    return n;
}

// A test run's hero starts at the left end of the cave's upper floor, by the
// door into the west labyrinth (the view shows rows 5.5 to 19: the room's
// row r is at y 32 r - 176). The trap door in the floor (cells (12, 13) and
// (13, 13), y 240..272) falls open as he comes in; a mutant walks the floor
// right of it and now and then climbs down its rope (column 14, 448..480)
// into the lower cave; the slime eye in the ceiling over column 15 glides
// toward him along the ceiling (row 5, y -16..16), dripping acid. The window
// is shot still (all but the status bar left out of the comparison, where
// the creatures move by themselves) as he arrives, when the trap door has
// fallen open, when the rope's part of the lower cave first changes (a
// mutant on the rope) and when the eye has come over the left end of the
// floor. test-artifacts/keep-*.png.
TEST(ProgramPlay, TheCaveDungeonsTrapsAndCreaturesAreMetOnItsUpperFloorUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    ASSERT_TRUE(CopyBuiltRoom(player, "Cave Dungeon"));
    const std::vector<std::string> shots = ArtifactShots({"keep-arrived", "keep-open", "keep-rope", "keep-eye"});
    ASSERT_EQ(shots.size(), 4u);
    const std::string script =
        std::string(kShoot) + kBegin + kPlay +
        "room='0,0 640,440'\n"
        "begin 'Cave Dungeon'\n"
        "shoot \"$D/keep-arrived\" \"$room\"; echo \"arrived=$?\"\n"
        "cut \"$D/keep-arrived\" 64x32+384+240 \"$D/door.cut.png\"\n"
        "hold '' 64x32+384+240 \"$D/door.cut.png\" 200 \"$D/keep-opening\" 30\n"
        "shoot \"$D/keep-open\" \"$room\"; echo \"open=$?\"\n"
        "rm -f \"$D/keep-opening\".*\n"
        "cut \"$D/keep-arrived\" 32x160+448+272 \"$D/rope.cut.png\"\n"
        "hold '' 32x160+448+272 \"$D/rope.cut.png\" 60 \"$D/keep-rope\" 100; echo \"rope=$?\"\n"
        "cut \"$D/keep-arrived\" 160x16+0+0 \"$D/eye.cut.png\"\n"
        "hold '' 160x16+0+0 \"$D/eye.cut.png\" 60 \"$D/keep-eye\" 100; echo \"eye=$?\"\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run =
        RunUnderXvfb(script + "rm -f \"$D\"/*.cut.png\nkill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n",
                     {"D=" + folder}, 600, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "arrived=0", "open=0", "rope=0", "eye=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 4u);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // The trap door, shut as he came in, has fallen open: its two cells show
    // the dark pit.
    EXPECT_LT(NearColour(pictures[0], 384, 240, 448, 272, 0x100C08), 1000) << "the trap door was open at once";
    EXPECT_GT(NearColour(pictures[1], 384, 240, 448, 272, 0x100C08), 1000) << "the trap door is not open";
}
#endif

}  // namespace
