// "Morvask's Throne Room" played as a player meets it: the game runs under a
// virtual X server, the hero walks from "Ante Room ll" through "Long Hall"
// and its gated passage into the throne room, and the keys are pressed with
// xdotool while the window is shot.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// Under Xvfb, from the game's start (the built-in rooms, so that the throne
// room loads the villain's sheet, sounds and music): the hero walks right
// into "Long Hall", pulls its chain, walks through the raised gate to the
// door at the passage's end and goes through it with the up key ("w"). In
// the throne room the villain sits on his throne, only turning his head and
// drumming his fingers, while his opening story shows in the letterbox,
// until a key ends it and the bars go; then he drinks and throws a mug at
// the hero, which the parapet by the door stops. The
// hero arrived between the room's two pull chains, which hang in its door;
// the action key ("q") pulls the one before him, and turning about, the
// other: the first shakes the chandelier, the second shakes it loose; it
// falls, and the villain jumps down from his throne to fight.
// The window is shot as test-artifacts/throne-*.png.
TEST(ProgramPlay, TheThroneRoomsChainsDropTheChandelierAndTheVillainJumpsDownUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots = ArtifactShots(
        {"throne-alert", "throne-hall-start", "throne-hall-leaving", "throne-hall-entered", "throne-hall-at-chain",
         "throne-hall-gate-risen", "throne-hall-at-door", "throne-entered", "throne-seated", "throne-story-over",
         "throne-open", "throne-mug", "throne-shake", "throne-turned", "throne-fall", "throne-jump", "throne-fight"});
    ASSERT_EQ(shots.size(), 17u);
    // In "Long Hall" the chain hangs in column 11 beside the gate's opening
    // (384..448 x 320..416), the door at the passage's end in columns 17
    // and 18, where the right wall stops him. In the throne room the villain
    // sits in columns 9 and 10 on the floor (his picture in 272..370 x
    // 290..416), the chandelier hangs from 432, 44 and its wreck lands under
    // it (400..496 x 320..416); the hero comes out of the door in columns 1
    // and 2, where both chains hang, behind a step and a parapet (columns 3
    // and 4) that stop the mugs; a mug flies past the parapet (104..254 x
    // 320..416).
    const std::string script =
        std::string(kShoot) + kStart + kPlay +
        "flames='200,240 440,440'\n"
        "platform='300,100 640,180'\n"
        "throne='260,300 380,420'\n"
        "floor='0,300 640,420'\n"
        "start 'Ante Room ll' \"$D/throne-alert\"\n"
        "shoot \"$D/throne-hall-start\" \"$flames\"; echo \"start=$?\"\n"
        "cut \"$D/throne-hall-start\" 200x200+0+60 \"$D/wall.png\"\n"
        "hold d 200x200+0+60 \"$D/wall.png\" 4000 \"$D/throne-hall-leaving\"; echo \"left=$?\"\n"
        "shoot \"$D/throne-hall-entered\" \"$platform\"; echo \"entered=$?\"\n"
        "cut \"$D/throne-hall-entered\" 32x86+352+330 \"$D/chain.png\"\n"
        "cut \"$D/throne-hall-entered\" 64x64+384+352 \"$D/gate.png\"\n"
        "cut \"$D/throne-hall-entered\" 16x64+584+352 \"$D/door.png\"\n"
        "hold d 32x86+352+330 \"$D/chain.png\" 500 \"$D/throne-hall-at-chain\"; echo \"at-chain=$?\"\n"
        "press q 64x64+384+352 \"$D/gate.png\" 1000 \"$D/throne-hall-gate-risen\"; echo \"risen=$?\"\n"
        "press d 16x64+584+352 \"$D/door.png\" 100 \"$D/throne-hall-at-door\"; echo \"at-door=$?\"\n"
        // The up key is tapped and let go until the status bar names the
        // throne room: tapped again on the far side, it would take him back.
        "cut \"$D/throne-hall-at-door\" 110x36+4+442 \"$D/hall.png\"\n"
        "through=1\n"
        "for i in $(seq 1 20); do\n"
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
        "cut \"$D/throne-open\" 96x96+400+20 \"$D/chandelier.png\"\n"
        "cut \"$D/throne-open\" 96x96+400+320 \"$D/under.png\"\n"
        // Seated again, he drinks and throws a mug.
        "hold '' 150x96+104+320 \"$D/between.png\" 300 \"$D/throne-mug\"; echo \"mug=$?\"\n"
        // The first pull shakes stone from the chandelier.
        "press q 96x96+400+20 \"$D/chandelier.png\" 100 \"$D/throne-shake\"; echo \"shake=$?\"\n"
        // He stands facing the chain he pulled, the one on his right: once
        // he is still, the left key is held until he turns about, and the
        // action key tapped until the other chain's pull shakes the
        // chandelier loose: it falls a second after the pull and its burning
        // wreck lands on the floor under it.
        "still 56x52+44+366 \"$D/hero.png\"; echo \"still=$?\"\n"
        "hold a 56x52+44+366 \"$D/hero.png\" 150 \"$D/throne-turned\"; echo \"turned=$?\"\n"
        "press q 96x96+400+320 \"$D/under.png\" 2500 \"$D/throne-fall\"; echo \"fall=$?\"\n"
        // He jumped from his throne as it fell; he fights on the floor, where
        // the wreck burns (left out of the still shot).
        "grab \"$D/throne-jump\"\n"
        "shoot \"$D/throne-fight\" \"$floor\"; echo \"fight=$?\"\n"
        "rm -f \"$D/wall.png\" \"$D/chain.png\" \"$D/gate.png\" \"$D/door.png\" \"$D/hall.png\" \"$D/bar.png\" "
        "\"$D/between.png\" "
        "\"$D/chandelier.png\" \"$D/under.png\" \"$D/hero.png\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder}, 900, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step :
         {"window=0", "alert=0", "start=0", "left=0", "entered=0", "at-chain=0", "risen=0", "at-door=0", "through=0",
          "seated=0", "story=0", "open=0", "mug=0", "shake=0", "still=0", "turned=0", "fall=0", "fight=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const std::vector<Screenshot> pictures = ReadShots(shots, 10);
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    // pictures[1] (the mug), [2] (the first shake), [3] (the turn) and [4]
    // (the fall) are kept to look at.
    const Screenshot &open = pictures[0], &jump = pictures[5], &fight = pictures[6];
    EXPECT_GT(Changed(open, jump, 272, 290, 370, 416), 1000) << "the villain still sits";
    EXPECT_GT(Changed(open, fight, 420, 40, 480, 110), 300) << "the chandelier still hangs";
}
#endif

}  // namespace
