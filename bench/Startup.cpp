// The program's start-up and quit, timed from outside: the game is started as
// a child process with --frames 1, so that it shows its first main-screen
// frame and then quits as the player's quit would. Start-up runs from the
// launch to the line "1 frames shown", which the program prints (and
// flushes) once that frame is done; quit runs from that line to the end of
// the process. Each iteration is one launch, all of them on one folder of
// preferences and heroes, made by an untimed first launch, so the runs are
// those of a player who has played before.
//
// Variants: headless (SDL's offscreen driver, no sound), headless with the
// intros as a new player's preferences ask, and, when a display is named,
// in a window. The iteration time is the start-up; the counter quit_s the
// quit, both in seconds (the goal is 0.3 s each); cpu_s is the processor time
// of the whole run, which a loaded machine changes less than the wall clock. Run it on one core
// (taskset -c 0) with --benchmark_repetitions=3 for the medians.
// GH3_STARTUP_PROGRAM names another build of the program to time (one kept
// from before a change, placed beside the data files).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Windows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
    double startup = 0;  // seconds from the launch to the first frame
    double quit = 0;     // seconds from the first frame to the process's end
    double cpu = 0;      // the process's processor time, user and system, in seconds
    bool ok = false;
    std::string error;
};

// A folder of the runs' own for preferences and heroes, removed at the end.
struct Home {
    std::string path;
    Home()
    {
        char pattern[] = "/tmp/gh3_bench_startup_XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~Home()
    {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// Launches the program with `args`, reads its output until the first-frame
// line and waits for its end.
Timing Launch(const std::vector<std::string>& args, const std::string& home)
{
    Timing t;
    int out[2];
    if (pipe(out) != 0) {
        t.error = "no pipe";
        return t;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> env = {"GH3_HOME=" + home};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "GH3_HOME=", 9) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore = args;
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        t.error = "the program could not be started";
        return t;
    }
    std::string text;
    Clock::time_point frame{};
    bool framed = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
        if (!framed && text.find("1 frames shown\n") != std::string::npos) {
            frame = Clock::now();
            framed = true;
        }
    }
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const Clock::time_point end = Clock::now();
    if (!framed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        t.error = "the program did not show its first frame and end well";
        return t;
    }
    t.startup = std::chrono::duration<double>(frame - start).count();
    t.quit = std::chrono::duration<double>(end - frame).count();
    t.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    t.ok = true;
    return t;
}

void Startup(benchmark::State& state, std::vector<std::string> options, bool needsDisplay)
{
    if (needsDisplay && !mac::DisplayAvailable()) {
        state.SkipWithError("no display named");
        return;
    }
    const char* program = std::getenv("GH3_STARTUP_PROGRAM");
    std::vector<std::string> args = {program && *program ? program : GH3_PROGRAM_PATH, "--frames", "1"};
    args.insert(args.end(), options.begin(), options.end());
    Home home;
    // The first launch makes the preferences; it is not timed.
    Timing first = Launch(args, home.path);
    if (!first.ok) {
        state.SkipWithError(first.error.c_str());
        return;
    }
    double quit = 0;
    double cpu = 0;
    for (auto _ : state) {
        Timing t = Launch(args, home.path);
        if (!t.ok) {
            state.SkipWithError(t.error.c_str());
            return;
        }
        state.SetIterationTime(t.startup);
        quit += t.quit;
        cpu += t.cpu;
    }
    state.counters["quit_s"] = benchmark::Counter(quit, benchmark::Counter::kAvgIterations);
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(Startup, headless, {"--headless", "--no-intros"}, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Startup, headless_intros, {"--headless"}, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Startup, windowed, {"--no-intros"}, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
