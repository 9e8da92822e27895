// Full screen and back in play as a player switches it: in play the keys go
// to the hero and the menus are off, so the Window menu's Ctrl+\ works while
// the game is paused (Ctrl+P). The game runs under a virtual X server; the
// keys are pressed with xdotool, the window's size is read back and the
// window is shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// A strip of the back wall of "Grand Stairway" over the hero's head where he
// arrives, which the pause banner (dark red, in the middle of the view)
// covers.
constexpr int kStripLeft = 250, kStripTop = 228, kStripWidth = 150, kStripHeight = 14;
constexpr const char* kStrip = "150x14+250+228";

// Pixels of the banner's red in the strip.
int BannerPixels(const Screenshot& shot)
{
    return CountPixels(shot, kStripLeft, kStripTop, kStripLeft + kStripWidth, kStripTop + kStripHeight,
                       [](int r, int g, int b) { return r > 0x50 && r < 0x80 && g < 0x28 && b < 0x30; });
}

// Under Xvfb, the game opened in "Grand Stairway" (--start-room) in a window,
// as the player's preferences ask: Ctrl+P pauses, and Ctrl+\, held down for a
// second as a player presses it, switches the window to full screen (its size
// read back is the screen's, 1024 x 768) with the paused frame drawn again in
// it, and the preferences file says "Full Screen" true; held again, it
// switches back to the 640 x 480 window and the file says false; Ctrl+P then
// resumes play. The paused frame is shot in the window, full screen and in
// the window again as test-artifacts/full-screen-*.png.
TEST(ProgramPlay, CtrlBackslashSwitchesFullScreenAndBackWhilePausedUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots =
        ArtifactShots({"full-screen-paused", "full-screen-on", "full-screen-off"});
    ASSERT_EQ(shots.size(), 3u);
    const std::string strip = kStrip;
    const std::string script =
        std::string(kShoot) + kPlay +
        "prefs() { grep -o '<key>Full Screen</key>[[:space:]]*<[a-z]*' \"$GH3_HOME/GH3 Prefs.plist\" | "
        "sed 's/.*</prefs=/'; }\n"
        "size() { eval $(xdotool getwindowgeometry --shell \"$id\"); echo \"$WIDTH $HEIGHT\"; }\n"
        "sized() { [ \"$(size)\" = \"$1 $2\" ]; }\n"
        // Ctrl+\ down for a second, then up.
        "switch() { xdotool keydown ctrl backslash; sleep 1; xdotool keyup backslash ctrl; }\n"
        "\"$GH3_PROGRAM\" --start-room 'Grand Stairway' & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "echo \"start $(size)\"\n"
        "still " + strip + " \"$D/strip.png\"; echo \"play=$?\"\n"
        "xdotool key --clearmodifiers ctrl+p\n"
        "hold '' " + strip + " \"$D/strip.png\" 1000 \"$D/full-screen-pausing\" 60; echo \"paused=$?\"\n"
        "shoot \"$D/full-screen-paused\"; echo \"shot0=$?\"\n"
        "switch\n"
        "waitfor 30 'the full screen' sized 1024 768; echo \"full=$?\"\n"
        "shoot \"$D/full-screen-on\"; echo \"shot1=$?\"\n"
        "echo \"on $(size) $(prefs)\"\n"
        // The player looks at the full screen a moment before switching
        // back: a press within a second of the keyboard's return is taken
        // for the key held through the switch, and a slow build (the
        // sanitizers') or a loaded machine gives the keyboard back late. A
        // press the game has not answered after 15 s is made again, as a
        // player would.
        "sleep 2\n"
        "windowed=1\n"
        "for try in 1 2 3; do\n"
        "  switch\n"
        "  waitfor 15 'the window' sized 640 480 && { windowed=0; break; }\n"
        "done\n"
        "echo \"windowed=$windowed\"\n"
        "shoot \"$D/full-screen-off\"; echo \"shot2=$?\"\n"
        "echo \"off $(size) $(prefs)\"\n"
        // Play goes on: the banner leaves the strip.
        "xdotool key --clearmodifiers ctrl+p\n"
        "\"$GH3_XHELPER\" until \"$id\" " + strip + " \"$D/strip.png\" matches 200 - 30; echo \"resumed=$?\"\n"
        "rm -f \"$D/strip.png\" \"$D/full-screen-pausing\".*\n"
        "kill -TERM $game\n"
        "waitgame 60\n"
        "echo \"end $(prefs)\"\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 400, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "start 640 480", "play=0", "paused=0", "shot0=0", "full=0", "shot1=0",
                             "on 1024 768 prefs=true", "windowed=0", "shot2=0", "off 640 480 prefs=false",
                             "resumed=0", "game=0", "end prefs=false"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    EXPECT_EQ(run.output.find("unstable"), std::string::npos) << run.output;

    // The paused frame, at 640 x 480: the banner over the wall in each, the
    // full screen's the window's own picture scaled up.
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 3u);
    for (const Screenshot& picture : pictures) {
        ASSERT_EQ(picture.width, 640) << run.output;
        EXPECT_GT(BannerPixels(picture), kStripWidth * kStripHeight / 2) << "the pause banner";
    }
    const Screenshot &paused = pictures[0], &on = pictures[1], &off = pictures[2];
    EXPECT_LT(Changed(paused, on, 0, 0, 640, 480), 640 * 480 / 10) << "the paused frame full screen";
    EXPECT_LT(Changed(paused, off, 0, 0, 640, 480), 640 * 480 / 100) << "the paused frame in the window again";
}
#endif

}  // namespace
