// The main screen left alone under Xvfb, as a new player's first start
// leaves it: the game has copied "Classic Demo" into his "GH3 Demos", and a
// minute later plays it, through the castle from room to room; a key brings
// the main screen back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace programtest;

// A file the build put beside the program.
std::string Shipped(const char* name)
{
    return std::string(GH3_PROGRAM_PATH).substr(0, std::string(GH3_PROGRAM_PATH).rfind('/')) + "/" + name;
}

// The rooms of the shipped demo's route in their order, as its checkpoints
// give them.
std::vector<std::string> RecordedRooms()
{
    std::ifstream in(Shipped("Classic Demo.checkpoints"));
    std::vector<std::string> rooms;
    for (std::string line; std::getline(in, line);) {
        const size_t open = line.find('"'), close = line.rfind('"');
        if (line.rfind("room ", 0) == 0 && open != close) rooms.push_back(line.substr(open + 1, close - open - 1));
    }
    return rooms;
}

// The room names a trace of the game printed ("room \"NAME\"" lines).
std::vector<std::string> TracedRooms(const std::string& text)
{
    std::vector<std::string> rooms;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find('"'), close = line.rfind('"');
        if (line.rfind("room \"", 0) == 0 && open != close) rooms.push_back(line.substr(open + 1, close - open - 1));
    }
    return rooms;
}

// Three starts of the program, headless: a new player's start copies the
// shipped "Classic Demo" into his "GH3 Demos" byte for byte; a "Classic Demo"
// of his own there survives a start untouched, and so does the game's copy
// once he has changed it.
TEST(ProgramStart, ANewPlayerGetsTheClassicDemoAndHisOwnIsKept)
{
    const std::string shipped = Shipped("Classic Demo");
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

// Left alone headless (the clock steps with the frames), the main screen
// plays the demo after its minute: the game's room trace lists the route's
// rooms in their order, from "Ante Room ll" through at least three rooms.
TEST(ProgramStart, LeftAloneTheIdleDemoWalksTheRoutesRooms)
{
    const std::vector<std::string> recorded = RecordedRooms();
    filetest::TempFolder home;
    // The limit only stops a hung game: the sanitizer build, unoptimised, on
    // a loaded machine, has taken more than two minutes over these frames.
    const ProgramRun run =
        RunProgram({kProgram, "--headless", "--no-intros", "--trace-rooms", "--frames", "5000"}, {}, 900, home.path());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> rooms = TracedRooms(run.output);
    ASSERT_GE(rooms.size(), recorded.size()) << run.output;
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), rooms.begin())) << run.output;
    ASSERT_FALSE(rooms.empty());
    EXPECT_EQ(rooms.front(), "Ante Room ll");
    EXPECT_GE(std::set<std::string>(rooms.begin(), rooms.end()).size(), 3u) << run.output;
}

#ifdef GH3_XHELPER_PATH
// Intros off, no hero, the game printing the rooms it enters: the main
// screen is shot still (its moving scene left out), then nothing is touched
// until the middle of the window changes (the demo's room in place of the
// main screen, about a minute later). The demo walks from room to room: each
// time the room's name on the status bar has stood still it is kept, with
// the window as it shows then and the room the game says it is in, and the
// next is waited for, until the main screen is back when the demo runs out.
// The rooms read so are the route's, at least three of them, and the names
// on the screen agree with them: the same room shows the same name, another
// room another. A minute later the idle timer plays the demo again; a key
// ends it and the main screen's middle comes back. The pictures are kept as
// test-artifacts/classic-demo-*.png.
TEST(ProgramPlay, LeftAloneTheMainScreenPlaysTheClassicDemoThroughTheCastleUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    const std::vector<std::string> recorded = RecordedRooms();
    ASSERT_GE(recorded.size(), 3u);
    filetest::TempFolder home;
    const std::vector<std::string> shots =
        ArtifactShots({"classic-demo-main", "classic-demo-again", "classic-demo-back"});
    ASSERT_EQ(shots.size(), 3u);
    const std::string folder = shots[0].substr(0, shots[0].rfind('/'));
    const std::string script =
        std::string(kShoot) + kPlay +
        "rm -f \"$D\"/classic-demo-room-*.png \"$D\"/name-*.ppm\n"
        "\"$GH3_PROGRAM\" --no-intros --trace-rooms >\"$D/rooms.txt\" & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' | head -n 1)\n"
        "eval $(xdotool getwindowgeometry --shell \"$id\"); X=$X; Y=$Y; W=$WIDTH; H=$HEIGHT\n"
        "shoot \"$D/classic-demo-main\" \"0,$((24 * H / 480)) $W,$((432 * H / 480))\"; echo \"main=$?\"\n"
        "cut \"$D/classic-demo-main\" 240x100+200+190 \"$D/middle.png\"\n"
        // Up to three minutes of looks: the demo starts a minute after the
        // last input, and the window's opening was the last.
        "hold '' 240x100+200+190 \"$D/middle.png\" 8000 \"$D/changing\" 1800; echo \"changing=$?\"\n"
        // The rooms. The status bar's name box (120 x 40 at its left end)
        // once it has stood still for a second, and not cut by the black of
        // the iris that opens on a room (which can stall that long while
        // the room is made): else it is looked at again once it has changed.
        // Then the window, and the room the game said last. The main
        // screen's middle back ends the walk; else the next name (the name
        // box changed, in a picture that is not one colour: a fade between
        // rooms is no name) is waited for; twelve rooms at most.
        "readname() {\n"
        "  for t in 1 2 3 4 5 6; do\n"
        "    still 120x40+0+440 \"$D/name-$1.ppm\" || return 1\n"
        "    [ \"$(\"$GH3_XHELPER\" near \"$D/name-$1.ppm\" 120x40+0+0 3 '#000000')\" -le 40 ] && return 0\n"
        "    \"$GH3_XHELPER\" until \"$id\" 120x40+0+440 \"$D/name-$1.ppm\" differs 100 - 10\n"
        "  done\n"
        "  return 1\n"
        "}\n"
        "over=1; i=0\n"
        "while [ $i -lt 12 ]; do\n"
        "  readname $i || break\n"
        "  grab \"$D/classic-demo-room-$i\"\n"
        "  cut \"$D/classic-demo-room-$i\" 240x100+200+190 \"$D/now.png\"\n"
        "  if [ \"$(\"$GH3_XHELPER\" count \"$D/now.png\" \"$D/middle.png\")\" -lt 2000 ]; then\n"
        "    rm -f \"$D/name-$i.ppm\" \"$D/classic-demo-room-$i.png\" \"$D/classic-demo-room-$i.ppm\"; over=0; break\n"
        "  fi\n"
        "  echo \"seen $i $(tail -n 1 \"$D/rooms.txt\")\"\n"
        "  \"$GH3_XHELPER\" until \"$id\" 120x40+0+440 \"$D/name-$i.ppm\" differs 100 - 30 || break\n"
        "  i=$((i + 1))\n"
        "done\n"
        "echo \"over=$over\"\n"
        // The next playback a minute later, shot once the status bar under
        // its view has stood still (the main screen has faded out and the
        // demo's room in); a key ends it: the main screen's middle is back
        // (but for 2000 pixels), looked for 0.1 s apart; a key the game has
        // not seen after 20 s is pressed again.
        "hold '' 240x100+200+190 \"$D/middle.png\" 8000 \"$D/changing\" 1800; echo \"again=$?\"\n"
        "shoot \"$D/classic-demo-again\" \"0,0 $W,$((440 * H / 480))\"; echo \"playing=$?\"\n"
        "back=1\n"
        "for i in $(seq 1 15); do\n"
        "  xdotool windowfocus \"$id\" 2>/dev/null; xdotool key --clearmodifiers space\n"
        "  \"$GH3_XHELPER\" until \"$id\" 240x100+200+190 \"$D/middle.png\" matches 2000 \"$D/classic-demo-back\" 20 "
        "&& { back=0; break; }\n"
        "done\n"
        "echo \"back=$back\"\n"
        "rm -f \"$D/middle.png\" \"$D/now.png\" \"$D/changing.png\" \"$D/changing.ppm\"\n"
        "ls \"$HOME_FOLDER/GH3 Demos\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    ProgramRun run = RunUnderXvfb(script, {"D=" + folder, "HOME_FOLDER=" + home.path()}, 900, home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step :
         {"window=0", "main=0", "changing=0", "over=0", "again=0", "playing=0", "back=0", "Classic Demo"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;

    // The game's trace: the route's rooms in order (the first playback, and
    // the second as far as it went).
    std::ifstream traced(folder + "/rooms.txt");
    std::stringstream text;
    text << traced.rdbuf();
    const std::vector<std::string> rooms = TracedRooms(text.str());
    ASSERT_GE(rooms.size(), recorded.size()) << text.str();
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), rooms.begin())) << text.str();

    // The rooms read, each with its name as the screen showed it.
    std::vector<std::string> seen;
    std::vector<Screenshot> names;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("seen ", 0) != 0) continue;
        const std::vector<std::string> room = TracedRooms(line.substr(line.find(' ', 5) + 1));
        ASSERT_EQ(room.size(), 1u) << line;
        seen.push_back(room[0]);
        names.push_back(ReadPPM(folder + "/name-" + std::to_string(seen.size() - 1) + ".ppm"));
        ASSERT_EQ(names.back().width, 120) << line;
        std::remove((folder + "/name-" + std::to_string(seen.size() - 1) + ".ppm").c_str());
    }
    std::string list;
    for (const std::string& room : seen) list += "\n  " + room;
    std::printf("[          ] the rooms read from the screen:%s\n", list.c_str());
    ASSERT_FALSE(seen.empty()) << run.output;
    EXPECT_EQ(seen.front(), recorded.front());
    EXPECT_GE(std::set<std::string>(seen.begin(), seen.end()).size(), 3u) << list;
    // In the route's order: each room read is one the route enters after the
    // one read before it.
    size_t at = 0;
    for (const std::string& room : seen) {
        while (at < recorded.size() && recorded[at] != room) ++at;
        EXPECT_LT(at, recorded.size()) << room << " read out of the route's order:" << list;
    }
    // The names on the screen: the same room's alike, another room's not.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            const int changed = Changed(names[i], names[j], 0, 0, 120, 40);
            if (seen[i] == seen[j])
                EXPECT_LT(changed, 40) << seen[i] << " shown twice differently (" << i << ", " << j << ")";
            else
                EXPECT_GT(changed, 150) << seen[i] << " and " << seen[j] << " shown alike (" << i << ", " << j << ")";
        }

    const std::vector<Screenshot> pictures = ReadShots(shots, 0);
    ASSERT_EQ(pictures.size(), 3u);
    const Screenshot &main = pictures[0], &again = pictures[1], &back = pictures[2];
    for (const Screenshot& picture : pictures) ASSERT_EQ(picture.width, 640) << run.output;
    EXPECT_GT(Changed(main, again, 200, 190, 440, 290), 8000) << "the demo's room in place of the main screen";
    EXPECT_LT(Changed(main, back, 200, 190, 440, 290), 2000) << "the main screen back after the key";
}
#endif

}  // namespace
