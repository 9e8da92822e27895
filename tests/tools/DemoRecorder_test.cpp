// The demo recorder run as a program: it records "Classic Demo" from its
// script on the built data the same way every time, its route passes what
// the script expects, a faulty script is refused with its line named, and
// one the game does not follow fails the recording.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/FileTestSupport.h"
#include "tests/tools/ToolRun.h"
#include "tools/demo/DemoScript.h"
#include "tools/demo/RouteWatch.h"

namespace {

namespace fs = std::filesystem;
using filetest::TempFolder;
using tooltest::Outcome;
using tooltest::Quoted;

Outcome RecordDemo(const std::string& script, const std::string& out)
{
    return tooltest::RunCommand("ASAN_OPTIONS=detect_leaks=0 " + Quoted(GH3_DEMORECORDER_PATH) + " " +
                                Quoted(script) + " " + Quoted(GH3_DATA_FOLDER) + " " + Quoted(out));
}

// Recorded twice more into folders of their own, the demo and its
// checkpoints are the bytes the build put into the data folder.
TEST(DemoRecorder, RecordingTwiceGivesIdenticalBytes)
{
    TempFolder first, second;
    for (const TempFolder* out : {&first, &second}) {
        const Outcome run = RecordDemo(GH3_DEMO_SCRIPT, out->path());
        ASSERT_EQ(run.status, 0) << run.output;
        // The build shows this output: it says what the recorder did, and
        // nothing in it reads as a question to answer.
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("gh3_demorecorder: ", 0), 0u) << line;
        EXPECT_NE(run.output.find("gh3_demorecorder: recorded \"Classic Demo\" from Classic Demo.txt: "),
                  std::string::npos)
            << run.output;
    }
    for (const char* name : {"Classic Demo", "Classic Demo.checkpoints"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> built = filetest::ReadPosix(fs::path(GH3_DATA_FOLDER) / name);
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(filetest::ReadPosix(first / name) == built);
        EXPECT_TRUE(filetest::ReadPosix(second / name) == built);
    }
    // Nothing else is left behind.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(first.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left.size(), 2u);
}

// The built demo passes everything its script expects (tools/demo's own
// check, which fails the build otherwise), within the script's ticks, and
// is the walk through the castle the idle demo is meant to be: from
// "Ante Room ll" through at least three rooms, one of them come into
// through a door, a rock thrown and creatures defeated (one by the rock,
// one in a fight), no life lost, in a minute or so.
TEST(DemoRecorder, TheShippedDemoWalksTheCastleAsItsScriptExpects)
{
    DemoScript script;
    std::string error;
    ASSERT_TRUE(ReadDemoScript(GH3_DEMO_SCRIPT, &script, &error)) << error;
    RouteRecord route;
    ASSERT_TRUE(ReadRouteRecord(std::string(GH3_DATA_FOLDER) + "/Classic Demo.checkpoints", &route));
    EXPECT_EQ(RouteMisses(script, route), "");
    // Its ticks: the steps' (each wait at most its limit) and the look that
    // finds the script run out.
    EXPECT_LE(route.ticks, script.MostTicks() + 1);
    EXPECT_EQ(route.route.size(), size_t(route.ticks));
    EXPECT_LE(route.ticks, 60u * 90) << "the demo plays a minute or so";
    ASSERT_FALSE(route.checkpoints.empty());
    EXPECT_EQ(route.checkpoints[0].tick, 0u);
    EXPECT_EQ(route.checkpoints[0].name, "Ante Room ll");

    std::set<std::string> rooms;
    for (const RouteCheckpoint& c : route.checkpoints)
        if (c.what == "room") rooms.insert(c.name);
    EXPECT_GE(rooms.size(), 3u);
    EXPECT_GE(CountCheckpoints(route, "door"), 1u);
    EXPECT_GE(CountCheckpoints(route, "thrown"), 1u);
    EXPECT_GE(CountDefeated(route, ""), 2u);
    EXPECT_EQ(CountCheckpoints(route, "lost"), 0u);
}

// What a record misses of its script's expectations, named: the rooms in
// their order, a door, throws, defeats (of a kind, "pest" any pest) and a
// life lost, which no demo may show.
TEST(DemoRecorder, RouteMissesNamesWhatTheRecordLacks)
{
    DemoScript script;
    script.expectRooms = {"Ante Room ll", "Long Hall", "Stone Stair"};
    script.expectDoors = {"Perrin's House"};
    script.expectThrown = 1;
    script.expectDefeated = {{"bat", 1}, {"pest", 2}};
    const RouteRecord whole{500,
                            {{0, "room", "Ante Room ll"},
                             {100, "room", "Long Hall"},
                             {200, "room", "Stone Stair"},
                             {250, "door", "Perrin's House"},
                             {250, "room", "Perrin's House"},
                             {300, "thrown", ""},
                             {310, "defeated", "bat"},
                             {400, "defeated", "rat"}},
                            {}};
    EXPECT_EQ(RouteMisses(script, whole), "");

    struct Case {
        const char* what;
        void (*change)(RouteRecord&);
        const char* says;
    };
    const Case cases[] = {
        {"rooms out of order", [](RouteRecord& r) { std::swap(r.checkpoints[1].name, r.checkpoints[2].name); },
         "the route never entered \"Stone Stair\" after \"Long Hall\""},
        {"the house come into by its side", [](RouteRecord& r) { r.checkpoints.erase(r.checkpoints.begin() + 3); },
         "never came into \"Perrin's House\" through a door"},
        {"no throw", [](RouteRecord& r) { r.checkpoints.erase(r.checkpoints.begin() + 5); },
         "the hero threw 0 rocks of 1"},
        {"a rat, not the bat", [](RouteRecord& r) { r.checkpoints[6].name = "rat"; },
         "defeated 0 of 1 creatures of the kind bat"},
        {"a crow, not a pest", [](RouteRecord& r) { r.checkpoints[7].name = "crow"; },
         "defeated 1 of 2 creatures of the kind pest"},
        {"a life lost",
         [](RouteRecord& r) {
             r.checkpoints.push_back({450, "lost", ""});
         },
         "the hero lost a life at tick 450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteRecord record = whole;
        c.change(record);
        EXPECT_NE(RouteMisses(script, record).find(c.says), std::string::npos) << RouteMisses(script, record);
    }
}

// A record with every kind of checkpoint is read back as it was written.
TEST(DemoRecorder, RouteRecordReadsBackWhatWasWritten)
{
    TempFolder folder;
    const RouteRecord record{3,
                             {{0, "room", "Perrin's House"},
                              {1, "door", "Stone Stair"},
                              {1, "thrown", ""},
                              {2, "lost", ""},
                              {2, "defeated", "big bird"}},
                             {1u, 0xFFFFFFFFu, 0x12345678u}};
    ASSERT_TRUE(WriteRouteRecord(folder / "r.checkpoints", record));
    RouteRecord read;
    ASSERT_TRUE(ReadRouteRecord(folder / "r.checkpoints", &read));
    EXPECT_EQ(read, record);
}

// A faulty line stops the recorder with its line named and writes nothing.
TEST(DemoRecorder, RefusesAFaultyScriptAndNamesTheLine)
{
    TempFolder sources, out;
    const std::string head =
        "room \"Rampart Walk\"\nhero \"Perrin\" skill 1\nseed 7\n";
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"30 d jump", "unknown key \"jump\""},
        {"hero \"Perrin\" skill 4", "hero needs"},
        {"clock 24 0 0", "clock needs"},
        {"mouse 640 10", "mouse needs"},
        {"prefs 1", "prefs needs"},
        {"rocks 100", "a count needs"},
        {"weapon axe", "weapon needs"},
        {"room \"Unclosed", "a quotation is not closed"},
        {"walk 30", "unknown statement \"walk\""},
        {"30", "ticks need"},
        {"expect nothing", "expect needs"},
        {"expect defeated 2 dragon", "expect needs"},
        {"until somewhere within 30 d", "until needs a state"},
        {"until room \"Long Hall\" 30 d", "until needs a state"},
        {"until x >> 30 within 30 d", "until needs a state"},
        {"until ahead dragon 40 within 30 -", "until needs a state"},
        {"until standing within 0 -", "within needs"},
        {"until standing within 30", "ticks need"},
        {"until standing within 30 d fly", "unknown key \"fly\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string script = sources / "Bad.txt";
        filetest::WritePosix(script, head + c.line + "\n10 -\n");
        const Outcome run = RecordDemo(script, out.path());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("Bad.txt:4: " + std::string(c.says)), std::string::npos) << run.output;
    }
    // Whole statements missing.
    filetest::WritePosix(sources / "Short.txt", "room \"Rampart Walk\"\nseed 7\n10 -\n");
    const Outcome noHero = RecordDemo(sources / "Short.txt", out.path());
    EXPECT_EQ(noHero.status, 2);
    EXPECT_NE(noHero.output.find("no hero"), std::string::npos) << noHero.output;
    EXPECT_TRUE(fs::is_empty(out.path()));
}

// A script the game does not follow fails the recording (the build), named,
// and writes nothing: a wait that runs out names its line and where the
// hero stands, and a route that misses what the script expects says what.
// The same script with the wait reached and the route passed records.
TEST(DemoRecorder, AScriptTheGameDoesNotFollowFailsTheRecording)
{
    TempFolder sources, out;
    const std::string head = "room \"Ante Room ll\"\nhero \"Perrin\" skill 0\nseed 7\n20 -\n";
    const struct {
        const char* what;
        const char* body;
        int status;
        const char* says;
    } cases[] = {
        {"a wait that runs out", "until room \"Long Hall\" within 30 -\n", 1,
         "Walk.txt:5: not reached within 30 ticks (Ante Room ll, hero at "},
        {"a room not entered", "until x > 300 within 120 d\nexpect room \"Long Hall\"\n", 1,
         "Walk.txt: the route never entered \"Long Hall\""},
        {"the walk as it goes", "until room \"Long Hall\" within 300 d\nexpect room \"Long Hall\"\n", 0,
         "gh3_demorecorder: recorded \"Walk\" from Walk.txt: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        filetest::WritePosix(sources / "Walk.txt", head + c.body);
        const Outcome run = RecordDemo(sources / "Walk.txt", out.path());
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(fs::is_empty(out.path()), c.status != 0);
    }
}

}  // namespace
