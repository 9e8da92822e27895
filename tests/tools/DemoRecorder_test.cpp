// The demo recorder run as a program: it records "Classic Demo" from its
// script on the built data the same way every time, its route passes what
// the script expects, and a faulty script is refused with its line named.
#include <gtest/gtest.h>

#include <filesystem>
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

// The built demo enters the rooms the script expects, in that order, and
// defeats as many creatures as it expects, within its ticks; the route has
// a hash for every tick. A logic change that sends the hero elsewhere is
// named here by the checkpoint it missed.
TEST(DemoRecorder, TheShippedDemoPassesTheCheckpointsItsScriptExpects)
{
    DemoScript script;
    std::string error;
    ASSERT_TRUE(ReadDemoScript(GH3_DEMO_SCRIPT, &script, &error)) << error;
    RouteRecord route;
    ASSERT_TRUE(ReadRouteRecord(std::string(GH3_DATA_FOLDER) + "/Classic Demo.checkpoints", &route));
    EXPECT_EQ(route.ticks, script.Ticks());
    EXPECT_EQ(route.route.size(), size_t(route.ticks));
    ASSERT_FALSE(route.checkpoints.empty());
    EXPECT_EQ(route.checkpoints[0].tick, 0u);
    EXPECT_EQ(route.checkpoints[0].name, script.room);

    size_t next = 0;
    UInt32 defeated = 0;
    for (const RouteCheckpoint& c : route.checkpoints) {
        if (c.what == "defeated") ++defeated;
        if (c.what == "room" && next < script.expectRooms.size() && c.name == script.expectRooms[next]) ++next;
    }
    EXPECT_EQ(next, script.expectRooms.size())
        << "the recording never entered \"" << (next < script.expectRooms.size() ? script.expectRooms[next] : "")
        << "\" after the rooms before it";
    EXPECT_GE(defeated, script.expectDefeated) << "creatures defeated";
    EXPECT_LE(script.Ticks(), 60u * 90) << "the demo plays a minute or so";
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
        {"room \"Unclosed", "a quotation is not closed"},
        {"walk 30", "unknown statement \"walk\""},
        {"30", "ticks need"},
        {"expect nothing", "expect needs"},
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

}  // namespace
