// A play test on a machine without its tools: under GH3_STRICT=1 (as CI runs
// the tests) it fails and names the tool, so that CI never counts a game it
// did not play as a pass; without it, it skips, as on a developer's machine
// without the tool.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/game/shell/ProgramRun.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace programtest;

// This test program's own file.
std::string ThisTestProgram()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

TEST(StrictRuns, APlayTestWithoutItsToolsFailsNamingThemUnderGH3StrictAndSkipsWithout)
{
    // An empty folder for the PATH: no xvfb-run, the first tool a play test
    // looks for. The play test runs alone, unsharded, and reports nowhere.
    filetest::TempFolder noTools;
    const std::vector<std::string> env = {"PATH=" + noTools.path(), "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS",
                                          "GTEST_OUTPUT", "GTEST_FILTER"};
    const auto run = [&](const char* strict) {
        std::vector<std::string> withStrict = env;
        withStrict.push_back(strict ? std::string("GH3_STRICT=") + strict : "GH3_STRICT");
        return RunProgram({ThisTestProgram(), "--gtest_brief=0",
                           "--gtest_filter=Program.ShowsThePreferencesDialogWithItsControlsAndIconsUnderXvfb"},
                          withStrict, 120);
    };

    const ProgramRun strict = run("1");
    EXPECT_EQ(strict.status, 1) << strict.output;
    EXPECT_NE(strict.output.find("GH3_STRICT is set and this test cannot run: xvfb-run missing"), std::string::npos)
        << strict.output;
    EXPECT_NE(strict.output.find("[  FAILED  ] 1 test"), std::string::npos) << strict.output;

    for (const char* lenient : {static_cast<const char*>(nullptr), "0"}) {
        SCOPED_TRACE(lenient ? std::string("GH3_STRICT=") + lenient : "no GH3_STRICT");
        const ProgramRun skipped = run(lenient);
        EXPECT_EQ(skipped.status, 0) << skipped.output;
        EXPECT_NE(skipped.output.find("xvfb-run missing"), std::string::npos) << skipped.output;
        EXPECT_NE(skipped.output.find("[  SKIPPED ] 1 test"), std::string::npos) << skipped.output;
    }
}

#ifndef GH3_XHELPER_PATH
// Without the X11 and XFixes headers the window helper is not built, and the
// play tests that need it are left out of this program: that is a lack of
// this machine, as a missing tool is.
TEST(StrictRuns, TheWindowHelperIsBuilt)
{
    GH3_MISSING() << "the window helper was not built (the X11 or XFixes headers are missing), so most play tests "
                     "were left out";
}
#endif

}  // namespace
