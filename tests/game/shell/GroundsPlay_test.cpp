// The castle's grounds as a player meets them: the giant tree before the
// hedge maze, the grounds outside the keep with the catapult and the rolling
// boulders, and the courtyard behind the maze with its moat. Test runs of
// copies of the built rooms under a virtual X server, the keys pressed with
// xdotool and the window shot.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/BuiltRoomCopy.h"
#include "tests/game/shell/ProgramRun.h"

namespace {

using namespace programtest;

#ifdef GH3_XHELPER_PATH
// The rooms' creatures, flags, ropes and logs move by themselves: the shots
// wait for the status bar alone to hold still (so the opening iris is over).
constexpr const char* kRoomMoves = "'0,0 640,440'";

struct GroundsPlay {
    ProgramRun run;
    std::vector<Screenshot> pictures;
};

// A test run of the built room `first` copied with the rooms `others` into
// the player's levels (a room with a start: it opens without an alert), then
// the script's `steps`; the shots are the names' test-artifacts paths without
// ending, in $D.
GroundsPlay Play(const TestRunHome& player, const char* first, std::initializer_list<const char*> others,
                 std::initializer_list<const char*> names, const std::string& steps)
{
    GroundsPlay play;
    const std::vector<std::string> shots = ArtifactShots(names);
    if (shots.size() != names.size() || !CopyBuiltRoom(player, first)) return play;
    for (const char* room : others)
        if (!CopyBuiltRoom(player, room)) return play;
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    const std::string script = std::string(kShoot) + kBegin + kPlay + "begin \"" + first + "\"\n" + steps +
                               "rm -f \"$D\"/grounds-*.cut.png\n" +
                               "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    play.run = RunUnderXvfb(script, {"D=" + folder}, 600, player.home.path());
    play.pictures = ReadShots(shots, 0);
    return play;
}

void ExpectPlayed(const GroundsPlay& play, std::initializer_list<const char*> steps)
{
    ASSERT_FALSE(play.run.timedOut) << play.run.output;
    for (const char* step : steps)
        EXPECT_NE(play.run.output.find(step), std::string::npos) << step << "\n" << play.run.output;
    for (const Screenshot& picture : play.pictures) ASSERT_EQ(picture.width, 640) << play.run.output;
}

// "Giant Tree" at its start by the way in from the grounds: the tree with its
// plant pods, the branch with the winch, the hedge's gateway to the maze and
// the maze's hedges far behind (grounds-tree). Walking left he comes out at
// the far end of "Trouble 2", by the garden wall the boulders come over and
// the catapult (grounds-trouble): the shot waits for the tree's crown (the
// top of the view right of the trunk, which nothing crosses) to be gone.
TEST(ProgramPlay, TheGroundsTreeAndTheGroundsBeforeItUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const GroundsPlay play =
        Play(player, "Giant Tree", {"Trouble 2"}, {"grounds-tree", "grounds-trouble"},
             std::string("shoot \"$D/grounds-tree\" ") + kRoomMoves +
                 "; echo \"tree=$?\"\n"
                 "cut \"$D/grounds-tree\" 200x96+420+8 \"$D/grounds-crown.cut.png\"\n"
                 "hold a 200x96+420+8 \"$D/grounds-crown.cut.png\" 4000 \"$D/grounds-leaving\" 60; echo \"left=$?\"\n"
                 "shoot \"$D/grounds-trouble\" " +
                 kRoomMoves + "; echo \"trouble=$?\"\n");
    ExpectPlayed(play, {"window=0", "tree=0", "left=0", "trouble=0"});
}

// "Courtyard" at its start by the hedge's gateway out of the maze: the walk
// over the moat, the castle wall with its flags (grounds-courtyard); the moat
// comes alive under the walk, its logs drifting (a few pixels of their
// drawn pictures) or the tentacle rising (grounds-moat); walking right along the walk the view comes to the shovel
// henchman by his maces, and the hog's pen under the walk (grounds-henchman).
TEST(ProgramPlay, TheCourtyardsMoatAndItsHenchmanUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const GroundsPlay play =
        Play(player, "Courtyard", {}, {"grounds-courtyard", "grounds-moat", "grounds-henchman"},
             std::string("shoot \"$D/grounds-courtyard\" ") + kRoomMoves +
                 "; echo \"courtyard=$?\"\n"
                 "cut \"$D/grounds-courtyard\" 640x72+0+368 \"$D/grounds-water.cut.png\"\n"
                 "hold '' 640x72+0+368 \"$D/grounds-water.cut.png\" 250 \"$D/grounds-moat\" 60; echo \"moat=$?\"\n"
                 "cut \"$D/grounds-courtyard\" 160x160+0+200 \"$D/grounds-gate.cut.png\"\n"
                 "hold d 160x160+0+200 \"$D/grounds-gate.cut.png\" 8000 \"$D/grounds-walking\" 60; echo \"walked=$?\"\n"
                 "grab \"$D/grounds-henchman\"; echo \"henchman=$?\"\n");
    ExpectPlayed(play, {"window=0", "courtyard=0", "moat=0", "walked=0", "henchman=0"});
}

// "Courtyard" again, for the shovel henchman: the hero walks right along the
// walk until the view has moved on to the henchman by his maces, then steps
// up to him a little at a time, the window kept after each step: the
// henchman takes his shovel and swings it at him (people-fight-*). The
// hero's jump is shot in the first room (Program_test).
TEST(ProgramPlay, TheCourtyardsShovelHenchmanFightsTheHeroUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const GroundsPlay play =
        Play(player, "Courtyard", {}, {"people-start", "people-walking"},
             std::string("shoot \"$D/people-start\" ") + kRoomMoves +
                 "; echo \"start=$?\"\n"
                 "cut \"$D/people-start\" 160x160+0+200 \"$D/grounds-gate.cut.png\"\n"
                 "hold d 160x160+0+200 \"$D/grounds-gate.cut.png\" 8000 \"$D/people-walking\" 60; echo \"walked=$?\"\n"
                 "for i in 1 2 3 4 5 6 7 8; do\n"
                 "  xdotool keydown d; sleep 0.15; xdotool keyup d; sleep 0.25; grab \"$D/people-fight-$i\"\n"
                 "done\n");
    ExpectPlayed(play, {"window=0", "start=0", "walked=0"});
}

void CarryBombs(HeroFile& hero) { hero.info.bombs = 5; }

// "Courtyard" once more, the hero carrying five bombs: he walks on to the
// shovel henchman as above and a few steps nearer, ducks ("e" held) and the
// mouse button sets a bomb down at his feet, lit, which the status bar's
// count shows (bomb-set). He runs back left (the left key held from then on,
// however long he takes to stand up from the bomb) until the bomb bursts in
// flame before the henchman (bomb-burst: the first look with the walk
// showing the burst's red and orange), and its flames run along the walk and
// up the wall (bomb-blaze: the first look showing their yellow hearts).
TEST(ProgramPlay, ABombSetDownBeforeTheShovelHenchmanBurstsInFlameUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player(CarryBombs);
    ASSERT_TRUE(player.ok);
    // The walk and the wall over it, y 200..336 of the view; the bomb count
    // at 340..420 x 444..466 of the status bar.
    const GroundsPlay play =
        Play(player, "Courtyard", {}, {"bomb-start", "bomb-set", "bomb-burst", "bomb-blaze"},
             std::string("shoot \"$D/bomb-start\" ") + kRoomMoves +
                 "; echo \"start=$?\"\n"
                 "cut \"$D/bomb-start\" 160x160+0+200 \"$D/grounds-gate.cut.png\"\n"
                 "hold d 160x160+0+200 \"$D/grounds-gate.cut.png\" 8000 \"$D/bomb-walking\" 60; echo \"walked=$?\"\n"
                 "for i in 1 2 3 4 5 6 7; do xdotool keydown d; sleep 0.15; xdotool keyup d; sleep 0.25; done\n"
                 "cut \"$D/bomb-start\" 80x22+340+444 \"$D/grounds-count.cut.png\"\n"
                 "xdotool keydown e; sleep 0.3\n"
                 "xdotool mousemove --window \"$id\" 420 380 mousedown 1; sleep 0.3; xdotool mouseup 1\n"
                 "hold '' 80x22+340+444 \"$D/grounds-count.cut.png\" 10 \"$D/bomb-set\" 30; echo \"set=$?\"\n"
                 "xdotool keyup e; xdotool keydown a\n"
                 "\"$GH3_XHELPER\" sees \"$id\" 640x136+0+200 \"$D/bomb-burst\" 600 '#D64210' '#FF8C18'; "
                 "echo \"burst=$?\"\n"
                 "xdotool keyup a\n"
                 "\"$GH3_XHELPER\" sees \"$id\" 640x136+0+200 \"$D/bomb-blaze\" 600 '#FFBD29'; echo \"blaze=$?\"\n"
                 "rm -f \"$D\"/bomb-walking.*\n");
    ExpectPlayed(play, {"window=0", "start=0", "walked=0", "set=0", "burst=0", "blaze=0"});
    ASSERT_EQ(play.pictures.size(), 4u);
    // Flame, orange to yellow (the hero's hair and a box by the gate have a
    // little of it too): the burst adds a few hundred pixels of it to the
    // walk, the blaze more.
    constexpr HueBand kFlame{15, 55, 0.6, 0.8};
    const int before = FindBand(play.pictures[1], 0, 200, 640, 336, kFlame).count;
    EXPECT_GT(FindBand(play.pictures[2], 0, 200, 640, 336, kFlame).count, before + 150) << "no flame in the burst";
    EXPECT_GT(FindBand(play.pictures[3], 0, 200, 640, 336, kFlame).count, before + 400) << "no blaze";
}
#endif

}  // namespace
