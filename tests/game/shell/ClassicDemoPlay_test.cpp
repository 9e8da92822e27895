// The main screen left alone under Xvfb, as a new player's first start
// leaves it: the game has copied "Classic Demo" into his "GH3 Demos", and a
// minute later plays it; a key brings the main screen back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace programtest;

// Three starts of the program, headless: a new player's start copies the
// shipped "Classic Demo" into his "GH3 Demos" byte for byte; a "Classic Demo"
// of his own there survives a start untouched, and so does the game's copy
// once he has changed it.
TEST(ProgramStart, ANewPlayerGetsTheClassicDemoAndHisOwnIsKept)
{
    const std::string shipped =
        std::string(GH3_PROGRAM_PATH).substr(0, std::string(GH3_PROGRAM_PATH).rfind('/')) + "/Classic Demo";
    const std::vector<unsigned char> bytes = filetest::ReadPosix(shipped);
    ASSERT_FALSE(bytes.empty()) << shipped;
    filetest::TempFolder home;
    const std::string copy = home / "GH3 Demos/Classic Demo";
    const std::vector<std::string> args = {kProgram, "--headless", "--no-intros", "--frames", "3"};

    ProgramRun run = RunProgram(args, {}, 120, home.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(filetest::ReadPosix(copy) == bytes);

    // Changed by the player (a byte of the stream), and a start later.
    std::vector<unsigned char> changed = filetest::ReadPosix(copy);
    changed[changed.size() / 2] ^= 1;
    filetest::WritePosix(copy, changed);
    run = RunProgram(args, {}, 120, home.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(filetest::ReadPosix(copy) == changed);

    // The player's own, where the game never copied one.
    filetest::TempFolder other;
    std::filesystem::create_directories(other / "GH3 Demos");
    filetest::WritePosix(other / "GH3 Demos/Classic Demo", std::string("mine"));
    run = RunProgram(args, {}, 120, other.path());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<unsigned char> mine = filetest::ReadPosix(other / "GH3 Demos/Classic Demo");
    EXPECT_EQ(std::string(mine.begin(), mine.end()), "mine");
}

#ifdef GH3_XHELPER_PATH
// Intros off, no hero: the main screen is shot still (its moving scene left
// out), then nothing is touched until the middle of the window changes (the
// demo's room in place of the main screen, about a minute later); the demo
// is shot as it first shows and again once its picture has moved on, then a
// key ends it and the main screen's middle comes back. The pictures are kept
// as test-artifacts/classic-demo-*.png.
TEST(ProgramPlay, LeftAloneTheMainScreenPlaysTheClassicDemoUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    filetest::TempFolder home;
    const std::vector<std::string> shots =
        ArtifactShots({"classic-demo-main", "classic-demo-playing", "classic-demo-later", "classic-demo-back"});
    ASSERT_EQ(shots.size(), 4u);
    const std::string script =
        std::string(kShoot) + kPlay +
        "\"$GH3_PROGRAM\" --no-intros & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' | head -n 1)\n"
        "eval $(xdotool getwindowgeometry --shell \"$id\"); X=$X; Y=$Y; W=$WIDTH; H=$HEIGHT\n"
        "shoot \"$D/classic-demo-main\" \"0,$((24 * H / 480)) $W,$((432 * H / 480))\"; echo \"main=$?\"\n"
        "cut \"$D/classic-demo-main\" 240x100+200+190 \"$D/middle.png\"\n"
        // Up to three minutes of looks: the demo starts a minute after the
        // last input, and the window's opening was the last.
        "hold '' 240x100+200+190 \"$D/middle.png\" 8000 \"$D/changing\" 1800; echo \"changing=$?\"\n"
        // The main screen fades out and the demo's room fades in: the demo
        // shows once the status bar under its view has stood still.
        "shoot \"$D/classic-demo-playing\" \"0,0 $W,$((440 * H / 480))\"; echo \"playing=$?\"\n"
        "cut \"$D/classic-demo-playing\" 640x400+0+40 \"$D/view.png\"\n"
        "hold '' 640x400+0+40 \"$D/view.png\" 3000 \"$D/classic-demo-later\" 600; echo \"later=$?\"\n"
        // A key ends the demo: the main screen's middle is back (but for 2000
        // pixels), looked for 0.1 s apart; a key the game has not seen after
        // 20 s is pressed again.
        "back=1\n"
        "for i in $(seq 1 15); do\n"
        "  xdotool windowfocus \"$id\" 2>/dev/null; xdotool key --clearmodifiers space\n"
        "  \"$GH3_XHELPER\" until \"$id\" 240x100+200+190 \"$D/middle.png\" matches 2000 \"$D/classic-demo-back\" 20 "
        "&& "
        "{ back=0; break; }\n"
        "done\n"
        "echo \"back=$back\"\n"
        "rm -f \"$D/middle.png\" \"$D/view.png\" \"$D/changing.png\" \"$D/changing.ppm\"\n"
        "ls \"$HOME_FOLDER/GH3 Demos\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder, "HOME_FOLDER=" + home.path()}, 600, home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "main=0", "changing=0", "playing=0", "later=0", "back=0", "Classic Demo"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 4u);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &main = pictures[0], &playing = pictures[1], &later = pictures[2], &back = pictures[3];
    EXPECT_GT(Changed(main, playing, 200, 190, 440, 290), 8000) << "the demo's room in place of the main screen";
    EXPECT_GT(Changed(playing, later, 0, 40, 640, 440), 3000) << "the demo plays on";
    EXPECT_LT(Changed(main, back, 200, 190, 440, 290), 2000) << "the main screen back after the key";
}
#endif

}  // namespace
