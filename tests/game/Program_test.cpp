// The program run as a whole: headless, and in a real window under a virtual
// X server, closed through its close box.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileTestSupport.h"

namespace {

struct ProgramRun {
    int status = -1;  // exit status, or -1 when killed or timed out
    bool timedOut = false;
    std::string output;  // stdout and stderr together
};

// Runs argv with extra environment entries ("NAME=value"), output captured,
// killed after `seconds`. The program's per-user folders (preferences,
// heroes) are a temporary folder of the run's own, never the user's.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, double seconds)
{
    ProgramRun run;
    filetest::TempFolder home;
    const std::string homeSetting = "GH3_HOME=" + home.path();
    char path[] = "/tmp/gh3_program_test_XXXXXX";
    int out = mkstemp(path);
    if (out < 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out, 1);
        dup2(out, 2);
        // A process group of its own, so a timeout kills everything it started.
        setpgid(0, 0);
        putenv(const_cast<char*>(homeSetting.c_str()));
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int wstatus = 0;
    for (;;) {
        pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!run.timedOut && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    close(out);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    unlink(path);
    return run;
}

bool OnPath(const char* tool)
{
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

const std::string kProgram = GH3_PROGRAM_PATH;

TEST(Program, RunsHeadlessForSomeFramesAndQuitsWithZero)
{
    ProgramRun run = RunProgram({kProgram, "--headless", "--frames", "30"}, {}, 120);
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    // It really ran its frames: it did not stop early after a report.
    EXPECT_NE(run.output.find("30 frames shown"), std::string::npos) << run.output;
}

TEST(Program, RefusesBadArguments)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--frames"}, 2}, {{"--frames", "0"}, 2}, {{"--frames", "12x"}, 2}, {{"--bogus"}, 2},
        {{"--version"}, 0}, {{"--help"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{kProgram};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun run = RunProgram(args, {}, 30);
        EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.output;
    }
}

#ifdef GH3_XHELPER_PATH
// Under Xvfb: the window "Gloamhold 3" appears, shows the test frame (the
// magenta bar at 9/16 of the width, mid-height, wherever the frame is fitted),
// and a close request from the window manager ends the program with 0.
TEST(Program, OpensAWindowUnderXvfbAndQuitsOnItsCloseBox)
{
    if (!OnPath("xvfb-run") || !OnPath("xauth")) GTEST_SKIP() << "xvfb-run or xauth missing";
    const std::string script =
        "\"$GH3_PROGRAM\" & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 60 0.5625 0.5; echo \"helper=$?\"\n"
        "for i in $(seq 1 300); do kill -0 $game 2>/dev/null || break; sleep 0.1; done\n"
        "if kill -0 $game 2>/dev/null; then kill -9 $game; echo 'game=timeout'; exit 0; fi\n"
        "wait $game; echo \"game=$?\"\n";
    ProgramRun run = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c", script},
                         {"GH3_PROGRAM=" + kProgram, std::string("GH3_XHELPER=") + GH3_XHELPER_PATH,
                          "SDL_VIDEODRIVER=x11"},
                         180);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_NE(run.output.find("helper=0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("game=0"), std::string::npos) << run.output;

    unsigned r = 0, g = 0, b = 0;
    std::size_t at = run.output.find("pixel ");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "pixel %u %u %u", &r, &g, &b), 3);
    EXPECT_GE(r, 200u) << run.output;  // magenta: red and blue full, no green
    EXPECT_LE(g, 40u) << run.output;
    EXPECT_GE(b, 200u) << run.output;
}
#endif

}  // namespace
