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

// Under Xvfb, the lesson played with the keys as a player presses them: each
// instruction's box dismissed with Return; right held to the first marker,
// left to the second; at the door, short steps right, the action key tried
// after each, until the door opens. The opened door leaves a doorway, dark
// between its jambs (shot as test-artifacts/training-door-open.png). Up held
// at it for six seconds, during the stairs lesson, leaves the hero in the
// house: the room's name on the status bar stays (training-door-held.png).
// Escape then asks the quit question of the course (training-quit.png).
TEST(ProgramPlay, TheTrainingHouseKeepsTheHeroAndItsOpenedDoorIsADoorwayUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots = ArtifactShots({"training-door-open", "training-door-held", "training-quit"});
    ASSERT_EQ(shots.size(), 3u);
    // The box comes up in the middle of the view; the room's name is on the
    // status bar's left; stage 3's marker bobs over the upper floor.
    const std::string middle = "240x100+200+190", plate = "110x34+4+442", marker = "'520,224 600,304'";
    const std::string script =
        std::string(kShoot) + kPlay +
        // boxup NAME [LOOKS]: waits for a box (its dark blue panel) in the
        // middle, kept as NAME; dismiss: once the box stands still, Return
        // tapped until it is gone (one that comes while the box is opening
        // is not taken); next KEYS NAME: the box dismissed, KEYS held until
        // the next comes up.
        "boxup() { \"$GH3_XHELPER\" sees \"$id\" " + middle + " \"$D/$1\" ${2:-1200} '#101831' >/dev/null; }\n"
        "dismiss() {\n"
        "  still " + middle + " \"$D/box.png\" || return 1\n"
        "  press Return " + middle + " \"$D/box.png\" 4000 \"$D/gone\"\n"
        "}\n"
        "next() { dismiss || return 1; xdotool keydown $1; boxup $2; up=$?; xdotool keyup $1; return $up; }\n"
        "step() { xdotool keydown $1; sleep 0.06; xdotool keyup $1; sleep 0.25; }\n"
        "\"$GH3_PROGRAM\" & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' | head -n 1)\n"
        "eval $(xdotool getwindowgeometry --shell \"$id\"); X=$X; Y=$Y; W=$WIDTH; H=$HEIGHT\n"
        "at() { echo $((X + $1 * W / 640)) $((Y + $2 * H / 480)); }\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "xdotool mousemove $(at 168 458); xdotool mousemove_relative 1 0; xdotool mousemove_relative -- -1 0\n"
        "xdotool click 1\n"
        "boxup stage0; echo \"stage0=$?\"\n"
        "next d stage1; echo \"stage1=$?\"\n"
        "next a stage2; echo \"stage2=$?\"\n"
        // The door: a few steps left, then steps right with the action key
        // tried after each until the door lesson's end brings the next box.
        "dismiss; echo \"stage2-read=$?\"\n"
        "for i in 1 2 3 4 5 6 7 8; do step a; done\n"
        "door=1\n"
        "for i in $(seq 1 80); do\n"
        "  step d; step q\n"
        "  if boxup stage3 30 2>/dev/null; then door=0; break; fi\n"
        "done\n"
        "echo \"door=$door\"\n"
        "dismiss; echo \"stage3-read=$?\"\n"
        "shoot \"$D/training-door-open\" " + marker + "; echo \"open=$?\"\n"
        "cut \"$D/training-door-open\" " + plate + " \"$D/plate.png\"\n"
        "xdotool keydown w\n"
        "\"$GH3_XHELPER\" quiet \"$id\" " + plate + " \"$D/plate.png\" 100 \"$D/training-door-left\" 6; "
        "echo \"stayed=$?\"\n"
        "xdotool keyup w\n"
        "shoot \"$D/training-door-held\" " + marker + "; echo \"held=$?\"\n"
        "xdotool key --clearmodifiers Escape\n"
        "boxup asking 600; echo \"asked=$?\"\n"
        "shoot \"$D/training-quit\"; echo \"quit=$?\"\n"
        "rm -f \"$D/box.png\" \"$D/plate.png\" \"$D\"/box.* \"$D\"/gone.* "
        "\"$D\"/stage[0-3].* \"$D\"/asking.* \"$D\"/training-door-left.*\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 400, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "stage0=0", "stage1=0", "stage2=0", "stage2-read=0", "door=0",
                             "stage3-read=0", "open=0", "stayed=0", "held=0", "asked=0", "quit=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 3u);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    const Screenshot &open = pictures[0], &held = pictures[1], &asked = pictures[2];
    // The doorway: columns 3 and 4 of rows 10-12 (x 96-159, y 320-415; the
    // view is not scrolled with the hero at the door), dark between its
    // jambs left of the hero, who stands at its right half.
    auto dark = [](const Screenshot& s) {
        int n = 0;
        for (int v = 336; v < 404; ++v)
            for (int h = 106; h < 128; ++h) {
                const std::uint32_t c = s.At(h, v);
                n += int(c >> 16) < 0x30 && int((c >> 8) & 0xFF) < 0x30 && int(c & 0xFF) < 0x30 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(dark(open), 68 * 22 * 3 / 4) << "no doorway where the door opened";
    // Still in the house at the door: the room's name unchanged, the hero
    // (his green shirt) in the doorway, the doorway as it was.
    EXPECT_LT(Changed(open, held, 4, 442, 114, 476), 50) << "the room's name changed";
    constexpr HueBand kHero{60, 150, 0.25, 0.15};
    EXPECT_GT(FindBand(held, 96, 360, 176, 416, kHero).count, 30) << "the hero is not at the door";
    EXPECT_GT(dark(held), 68 * 22 * 3 / 4);
    EXPECT_GT(Changed(held, asked, 200, 190, 440, 290), 4000) << "no quit question";
}
#endif

}  // namespace
