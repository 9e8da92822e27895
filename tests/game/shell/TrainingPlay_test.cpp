// The training lesson as a new player meets it: the game runs under a
// virtual X server from its main screen, "Training" is clicked and the
// window is shot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// Under Xvfb, from the main screen with the hero "Tester" selected and the
// intros off: "Training" sends the hero running off to the left, and
// "Perrin's House" opens with the first instruction in the help box over the
// room; Return dismisses it, and the gold marker stands on the ground floor
// where the instruction points. Shot still on the main screen (its moving
// scene left out), with the box, and after it as test-artifacts/training-*.png.
TEST(ProgramPlay, TrainingFromTheMainScreenShowsTheFirstInstructionAndTheMarkerUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots = ArtifactShots({"training-main", "training-box", "training-room"});
    ASSERT_EQ(shots.size(), 3u);
    const std::string script =
        std::string(kShoot) + kPlay +
        "\"$GH3_PROGRAM\" & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' | head -n 1)\n"
        "eval $(xdotool getwindowgeometry --shell \"$id\"); X=$X; Y=$Y; W=$WIDTH; H=$HEIGHT\n"
        "at() { echo $((X + $1 * W / 640)) $((Y + $2 * H / 480)); }\n"
        "shoot \"$D/training-main\" \"0,$((24 * H / 480)) $W,$((432 * H / 480))\"; echo \"main=$?\"\n"
        "cut \"$D/training-main\" 240x100+200+190 \"$D/middle.png\"\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "xdotool mousemove $(at 168 458); xdotool mousemove_relative 1 0; xdotool mousemove_relative -- -1 0\n"
        "xdotool click 1\n"
        // The box comes up in the middle of the view once the room has opened.
        "hold '' 240x100+200+190 \"$D/middle.png\" 8000 \"$D/training-opening\" 600; echo \"opened=$?\"\n"
        "shoot \"$D/training-box\"; echo \"box=$?\"\n"
        "xdotool key --clearmodifiers Return\n"
        "cut \"$D/training-box\" 240x100+200+190 \"$D/box.png\"\n"
        "hold '' 240x100+200+190 \"$D/box.png\" 4000 \"$D/training-closing\" 200; echo \"closed=$?\"\n"
        "shoot \"$D/training-room\"; echo \"room=$?\"\n"
        "rm -f \"$D/middle.png\" \"$D/box.png\" \"$D\"/training-opening.* \"$D\"/training-closing.*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "main=0", "opened=0", "box=0", "closed=0", "room=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 3u);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &main = pictures[0], &box = pictures[1], &room = pictures[2];
    EXPECT_GT(Changed(main, box, 200, 190, 440, 290), 4000) << "the room and its box in place of the main screen";
    EXPECT_GT(Changed(box, room, 200, 190, 440, 290), 4000) << "the box over the room, gone once dismissed";
    // The gold marker the lesson names stands on the ground floor at x 560
    // of the room, the view not yet scrolled; under the box too.
    auto markerPixels = [](const Screenshot& s) {
        int n = 0;
        for (int v = 360; v < 420; ++v)
            for (int h = 530; h < 590; ++h) {
                const std::uint32_t c = s.At(h, v);
                const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
                n += r > 180 && g > 130 && b < 120 && r > b + 100 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(markerPixels(box), 60);
    EXPECT_GT(markerPixels(room), 60);
    EXPECT_LT(markerPixels(main), 20);
}
#endif

}  // namespace
