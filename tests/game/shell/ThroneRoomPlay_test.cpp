// "Morvask's Throne Room" played as a player meets it: the game runs under a
// virtual X server, opened in "Grand Stairway" (the built-in rooms, so that
// the throne room loads the villain's sheet, sounds and music), the hero goes
// through the door on its gallery into the throne room, and the
// keys are pressed with xdotool while the window is shot.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// Under Xvfb, the game opened in "Grand Stairway" (--start-room), where the
// hero stands on the gallery a few steps left of the throne room's door: he
// steps right and the up key ("w") takes him through the door. In
// the throne room the villain sits on his throne, only turning his head and
// drumming his fingers, while his opening story shows in the letterbox,
// until a key ends it and the bars go; then he drinks and throws a mug at
// the hero, which the parapet by the door stops. The
// hero arrived between the room's two pull chains, which hang in its door;
// the action key ("q") pulls the one before him, and turning about, the
// other: the first shakes the chandelier, the second shakes it loose; it
// falls, and the villain jumps down from his throne to fight. (Left behind
// the parapet, the hero is safe from his knives, which stick in it.)
// The window is shot as test-artifacts/throne-*.png.
TEST(ProgramPlay, TheThroneRoomsChainsDropTheChandelierAndTheVillainJumpsDownUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots =
        ArtifactShots({"throne-stairway-start", "throne-entered", "throne-seated", "throne-story-over", "throne-open",
                       "throne-mug", "throne-shake", "throne-turned", "throne-fall", "throne-jump", "throne-fight"});
    ASSERT_EQ(shots.size(), 11u);
    // In "Grand Stairway" the door is in columns 17 and 18 of the gallery,
    // two columns right of the hero. In the throne room the villain
    // sits in columns 9 and 10 on the floor (his picture in 272..370 x
    // 290..416); the hero comes out of the door in columns 1 and 2, where
    // both chains hang, behind a step (columns 3 and 4) and a parapet
    // (column 5) that stops the mugs; a mug flies towards the parapet
    // (104..254 x 320..416). The chandelier hangs over the step from 112, 44
    // (its picture within 88..136 x 36..92, where bare wall shows once it has
    // fallen, the same bricks as 152..200 x 36..92 two brick widths to the
    // right) and its wreck lands on the step.
    const std::string script =
        std::string(kShoot) + kPlay +
        "throne='260,300 380,420'\n"
        "floor='0,300 640,420'\n"
        "\"$GH3_PROGRAM\" --start-room 'Grand Stairway' & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "shoot \"$D/throne-stairway-start\"; echo \"start=$?\"\n"
        // A short step right, then the up key tapped and let go, until the
        // status bar names the throne room: held on, on the far side, it
        // would take him back.
        "cut \"$D/throne-stairway-start\" 110x36+4+442 \"$D/hall.png\"\n"
        "through=1\n"
        "for i in $(seq 1 20); do\n"
        "  xdotool keydown d; sleep 0.1; xdotool keyup d\n"
        "  xdotool keydown w; sleep 0.3; xdotool keyup w\n"
        "  if hold '' 110x36+4+442 \"$D/hall.png\" 300 \"$D/throne-entered\" 40; then through=0; break; fi\n"
        "done\n"
        "echo \"through=$through\"\n"
        // The opening story holds the villain still but for his head and
        // fingers, which the still shots leave out. Its letterbox's bars
        // cover the view's top and bottom, where the parts compared below
        // lie: any key ends the story, the down key ("s") tapped until the
        // top bar is gone, and the parts are cut from the open view.
        "shoot \"$D/throne-seated\" \"$throne\"; echo \"seated=$?\"\n"
        "cut \"$D/throne-seated\" 640x60+0+4 \"$D/bar.png\"\n"
        "press s 640x60+0+4 \"$D/bar.png\" 10000 \"$D/throne-story-over\"; echo \"story=$?\"\n"
        "shoot \"$D/throne-open\" \"$throne\"; echo \"open=$?\"\n"
        "cut \"$D/throne-open\" 150x96+104+320 \"$D/between.png\"\n"
        "cut \"$D/throne-open\" 96x96+64+20 \"$D/chandelier.png\"\n"
        "cut \"$D/throne-open\" 48x56+152+36 \"$D/wall.png\"\n"
        // Seated again, he drinks and throws a mug.
        "hold '' 150x96+104+320 \"$D/between.png\" 300 \"$D/throne-mug\"; echo \"mug=$?\"\n"
        // The first pull shakes stone from the chandelier.
        "press q 96x96+64+20 \"$D/chandelier.png\" 100 \"$D/throne-shake\"; echo \"shake=$?\"\n"
        // He stands facing the chain he pulled, the one on his right: once
        // he is still, the left key is held until he turns about, and the
        // action key tapped until the other chain's pull shakes the
        // chandelier loose: it falls a second after the pull (its burning
        // wreck lands on the step under it), and the taps go on until its
        // place shows the bare wall that the open view shows two brick widths
        // to the right (not its candles' flicker, nor a fade, which darkens
        // the wall).
        "still 56x52+44+366 \"$D/hero.png\"; echo \"still=$?\"\n"
        "hold a 56x52+44+366 \"$D/hero.png\" 150 \"$D/throne-turned\"; echo \"turned=$?\"\n"
        "\"$GH3_XHELPER\" until \"$id\" 48x56+88+36 \"$D/wall.png\" matches 40 \"$D/throne-fall\" 90 q; "
        "echo \"fall=$?\"\n"
        // He jumped from his throne as it fell; he fights on the floor, where
        // the wreck burns (left out of the still shot).
        "grab \"$D/throne-jump\"\n"
        "shoot \"$D/throne-fight\" \"$floor\"; echo \"fight=$?\"\n"
        "rm -f \"$D/hall.png\" \"$D/bar.png\" "
        "\"$D/between.png\" "
        "\"$D/chandelier.png\" \"$D/wall.png\" \"$D/hero.png\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 900, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "start=0", "through=0", "seated=0", "story=0", "open=0", "mug=0", "shake=0",
                             "still=0", "turned=0", "fall=0", "fight=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 4);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // pictures[1] (the mug), [2] (the first shake), [3] (the turn) and [6]
    // (the fight) are kept to look at.
    const Screenshot &open = pictures[0], &fall = pictures[4], &jump = pictures[5];
    // The chandelier hung in front of the wall and is gone from it, in the
    // open view's light: its place against the bare wall two brick widths
    // to the right (only what stands in front of the wall, or a fade, counts).
    EXPECT_GT(StandsOut(open, 88, 36, 136, 92, 64), 600) << "no chandelier hung";
    EXPECT_LE(Changed(fall, open, 88, 36, 136, 92, 64), 40) << "the chandelier still hangs";
    // His seated figure (and its shadow) gone from the throne.
    EXPECT_GT(Changed(open, jump, 272, 290, 370, 416), 600) << "the villain still sits";
}
#endif

}  // namespace
