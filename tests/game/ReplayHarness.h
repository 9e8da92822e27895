// Replaying a recorded session in a fresh process, for the game's tests: a
// hash of the game's state after each tick, scripted live input from a seed,
// and running this test program again on one test (the replaying child).
//
// A replay test records ticks with the recorder on, saves the demo, runs
// itself again with RunChild on its replaying test (which finds the demo's
// folder in its environment) and compares the per-tick hashes and the final
// random seed of both processes. With GH3_REPLAY_PROGRAMS naming the test
// programs' folder of another build tree (one made by another compiler),
// that tree's program of the same name replays instead.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Events.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "platform/Events.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/StateHash.h"
#include "tests/platform/FileTestSupport.h"

extern char** environ;

namespace replay {

// Every frame of the game's frame arrays registered and empty (as no
// picture data is loaded) for the life of this object, in the recording
// process and the replaying one alike, and as it was afterwards: the frames'
// sizes steer the logic, and other tests of the recording process may have
// sized them.
class FreshFrames {
public:
    FreshFrames()
    {
#define GH3_EMPTY_FRAME_ARRAY(name, count) std::fill_n(name, count, Frame());
        GH3_FRAME_ARRAYS(GH3_EMPTY_FRAME_ARRAY)
#undef GH3_EMPTY_FRAME_ARRAY
    }

private:
    // Registered before they are saved, so that the saving covers them all.
    struct Registered {
        Registered() { SetupFrames(); }
    } registered;
    SavedFrames saved;
};

// The hero alive and at rest at the same place of the fixture's room, the
// view snapped onto him.
inline void HeroAtRest()
{
    HERO.Reset();
    HERO.alive = 1;
    HERO.rect = HERO.realRect = Rect{568, 784, 632, 816};
    CheckHeroScroll(1);
    UpdateScrollView(1);
}

// The input, camera, view, hero and game flags as a fresh process has them
// (earlier tests of the program may have left them otherwise), the hero
// at rest at the same place of the fixture's room.
inline void FreshPlayState()
{
    mac::ResetEventsForTesting();
    skipMouse = 0;
    CAM.Reset();
    cameraPIN.on = 0;
    scrollDIR = Point{0, 0};
    HeroAtRest();
    heroINPUT = InputData{};
    theMOUSE = oldMOUSE = Point{0, 0};
    shakeCOUNT = 0;
    shakeDIR = Point{0, 0};
    deathExtend = confirmQuit = 0;
}

// Everything the hash covers as a fresh process has it (earlier tests of the
// program may have left it otherwise).
inline void FreshGameWorld()
{
    FreshPlayState();
    // The clock, the clouds, the stars, the sun and the moon as a fresh
    // process has them (an earlier test may have run the clock and
    // scattered the stars; the moon's restart scatters the clouds keeping
    // each one's size); a playback takes the demo's time.
    gameTIME.Set(0, 0, 0);
    timeINFO.running = timeINFO.starsShown = 0;
    roosterDelay = 0;
    for (Array<SpriteGH>* pool : {&skyCLOUD, &_STAR})
        for (UInt32 i = 0; i < pool->Size(); ++i) {
            (*pool)[i].Reset();
            (*pool)[i].on = 0;
            (*pool)[i].rect = Rect{0, 0, 0, 0};
        }
    for (SpriteGH& body : SUNMOON) {
        body.Reset();
        body.on = 0;
        body.rect = Rect{0, 0, 0, 0};
    }
}

// FreshGameWorld, then the game screen opened on the demo's room, the
// fixture's built-in "Ante Room": the recorder's state decides how it opens.
inline void StartDemoRoomGame()
{
    FreshGameWorld();
    std::memcpy(demoINFO.levelName,
                "\x09"
                "Ante Room",
                10);
    // A new profile, as the playback's loading of the demo's hero (this
    // demo carries none) gives it.
    heroFILE.New(1);
    gameSCREEN.Open();
}

// Live input from a fixed seed: the pointer wanders in small steps, and with
// `keys` movement and action keys go down and up. Escape is never pressed:
// it would end the recording.
class InputScript {
public:
    InputScript(UInt32 seed, SInt16 step, bool keys) : state(seed), step(step), keys(keys) {}

    void Tick()
    {
        h = Wander(h, 640);
        v = Wander(v, 480);
        mac::InjectMouseMotion(h, v);
        if (keys && Next() % 4 == 0) {
            const size_t k = Next() % std::size(kKeys);
            down[k] = !down[k];
            mac::InjectKey(kKeys[k], down[k]);
        }
        mac::PumpEvents();
    }

    void ReleaseKeys()
    {
        for (size_t k = 0; k < std::size(kKeys); ++k)
            if (down[k]) mac::InjectKey(kKeys[k], false);
        mac::PumpEvents();
        std::fill(std::begin(down), std::end(down), false);
    }

private:
    static constexpr int kKeys[] = {mac::scan::A,     mac::scan::D,    mac::scan::W,  mac::scan::S,
                                    mac::scan::Space, mac::scan::Left, mac::scan::Up, mac::scan::LShift};

    UInt32 Next()
    {
        // xorshift32
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    SInt16 Wander(SInt16 at, SInt16 limit)
    {
        const SInt32 moved = at + SInt32(Next() % UInt32(2 * step + 1)) - step;
        return SInt16(moved < 0 ? 0 : moved >= limit ? limit - 1 : moved);
    }

    UInt32 state;
    SInt16 step;
    bool keys;
    SInt16 h = 320, v = 240;
    bool down[std::size(kKeys)] = {};
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Closes a file on every way out of a test (closing a closed file does
// nothing), so that no failed assertion leaves a dead file in the file list.
struct FileCloser {
    FileClass& file;
    ~FileCloser() { CloseFile(&file); }
};

// The first tick at which two hash lists differ, or -1.
inline int FirstDifference(const std::vector<UInt64>& a, const std::vector<UInt64>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return int(i);
    return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

// The replaying process's results, as it writes them for the recording one:
// a hash a line (hex), then "seed " and the final seed.
struct ReplayedRun {
    std::vector<UInt64> hashes;
    UInt32 seed = 0;
    bool seedSeen = false;
};

inline bool WriteReplayedRun(const std::string& path, const std::vector<UInt64>& hashes, UInt32 seed)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    for (UInt64 h : hashes) std::fprintf(out, "%016llx\n", static_cast<unsigned long long>(h));
    std::fprintf(out, "seed %08x\n", unsigned(seed));
    return std::fclose(out) == 0;
}

inline ReplayedRun ReadReplayedRun(const std::string& path)
{
    ReplayedRun run;
    std::istringstream lines(ReadText(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("seed ", 0) == 0) {
            run.seed = UInt32(std::stoul(line.substr(5), nullptr, 16));
            run.seedSeen = true;
        } else if (!line.empty()) {
            run.hashes.push_back(std::stoull(line, nullptr, 16));
        }
    }
    return run;
}

// The frame driver's step hook while a replay runs: counts the logic steps
// (one "DoSideExit()" a tick) and hands every step to `also` when given. It
// keeps nothing per step, as a replay runs thousands of steps a second; the
// hook it replaces comes back with its end.
class StepCounter {
public:
    explicit StepCounter(void (*also)(const char* step) = nullptr) : saved(gameStepTRACE)
    {
        alsoStep = also;
        steps = 0;
        gameStepTRACE = Count;
    }
    ~StepCounter() { gameStepTRACE = saved; }
    StepCounter(const StepCounter&) = delete;
    StepCounter& operator=(const StepCounter&) = delete;

    // The logic steps run since the last call.
    int Take()
    {
        const int n = steps;
        steps = 0;
        return n;
    }

private:
    static void Count(const char* step)
    {
        if (std::strcmp(step, "DoSideExit()") == 0) ++steps;
        if (alsoStep) alsoStep(step);
    }
    static inline int steps = 0;
    static inline void (*alsoStep)(const char*) = nullptr;
    void (*saved)(const char*);
};

// The program that replays a recording: this one, or with
// GH3_REPLAY_PROGRAMS set, the program of this one's name in that folder.
inline std::string ReplayingProgram()
{
    const char* peer = std::getenv("GH3_REPLAY_PROGRAMS");
    if (!peer || !peer[0]) return "/proc/self/exe";
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "/proc/self/exe";
    const std::string path(self, size_t(n));
    return std::string(peer) + "/" + path.substr(path.rfind('/') + 1);
}

struct ChildRun {
    int status = -1;  // exit status; -1 when it was killed, timed out or never ran
    bool timedOut = false;
    std::string output;
    std::string program;  // what ran
};

// Runs this test program again (or its peer, ReplayingProgram), alone, on
// the test `childTest`, with `folderVar`=folder in its environment (so the
// child knows it is the replaying one); its output goes into the file
// `outputName` of the folder. Killed by its pid after `timeoutSeconds`.
inline ChildRun RunChild(const std::string& folder, const char* childTest, const char* folderVar,
                         const char* outputName, double timeoutSeconds = 120.0, const std::string& program = "")
{
    ChildRun run;
    const std::string outPath = folder + "/" + outputName;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // A sharded or reporting parent must not make the child skip its
        // test or overwrite the parent's report.
        const std::string entry = *e;
        if (entry.rfind("GTEST_", 0) == 0 || entry.rfind(folderVar, 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back(std::string(folderVar) + "=" + folder);
    const std::string filter = std::string("--gtest_filter=") + childTest;
    run.program = program.empty() ? ReplayingProgram() : program;
    const char* exe = run.program.c_str();
    // The replaying halves are disabled tests (DISABLED_...), so that a run
    // of the whole program neither runs them nor counts them as skipped.
    static const char kAlsoDisabled[] = "--gtest_also_run_disabled_tests";
    std::vector<char*> argv = {const_cast<char*>(exe), const_cast<char*>(kAlsoDisabled),
                               const_cast<char*>(filter.c_str()), nullptr};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int err = posix_spawn(&pid, exe, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        run.output = "posix_spawn " + run.program + ": " + std::strerror(err);
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int wstatus = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (done < 0) return run;
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!run.timedOut && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    run.output = ReadText(outPath);
    return run;
}

// The tests begun in this process so far, the current one included.
inline int testsBegun = 0;
struct CountTestsBegun : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ++testsBegun; }
};
inline const bool countingTestsBegun = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CountTestsBegun);
    return true;
}();

// A recording that a fresh process replays must be recorded in a fresh
// process too: what an earlier test left in the game's globals (the camera,
// the seed, the demo's place, the mouse) would shape the recording and not
// the replay. CTest runs each such test alone. Run after other tests in one
// process (a whole or shuffled run of the program), the test calls this
// first: it runs the test again, alone, in a new process of this program
// (not the peer tree's), makes the child's verdict the test's, and gives
// true, for the test to end there.
inline bool RerunInAFreshProcess()
{
    if (testsBegun <= 1) return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const filetest::TempFolder folder;  // the child's output, removed with it
    const ChildRun child =
        RunChild(folder.path(), name.c_str(), "GH3_FRESH_RERUN", "output.txt", 1800, "/proc/self/exe");
    SCOPED_TRACE("run again alone in a fresh process");
    EXPECT_FALSE(child.timedOut) << child.output;
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    return true;
}

// The recording process's half of a replay test, once its demo is saved:
// runs this program again on `childTest` (which replays the demo and writes
// its hashes and final seed to `hashFile` of the folder) and expects the same
// hash on every tick and the same final seed as were recorded.
inline void ExpectChildReplays(const std::string& folder, const char* childTest, const char* folderVar,
                               const char* outputName, const char* hashFile, const std::vector<UInt64>& recorded,
                               UInt32 finalSeed)
{
    const ChildRun child = RunChild(folder, childTest, folderVar, outputName);
    SCOPED_TRACE("replayed by " + child.program);
    ASSERT_FALSE(child.timedOut) << child.output;
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;

    const ReplayedRun played = ReadReplayedRun(folder + "/" + hashFile);
    ASSERT_TRUE(played.seedSeen) << child.output;
    EXPECT_EQ(played.hashes.size(), recorded.size());
    const int diff = FirstDifference(recorded, played.hashes);
    EXPECT_EQ(diff, -1) << "the replay leaves the recording at tick " << diff;
    EXPECT_EQ(played.seed, finalSeed);
}

}  // namespace replay
