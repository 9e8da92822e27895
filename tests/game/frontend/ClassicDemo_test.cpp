// "Classic Demo", shipped with the game: copied into a player's "GH3 Demos"
// at start-up (a copy the game made replaced by a newer build's, the
// player's own or changed file never touched), and the built demo replayed
// from the main screen's idle timer in fresh processes of this program that
// start the game headless on the built data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "game/frontend/IdleDemo.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFiles.h"
#include "platform/Files.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/StateHash.h"
#include "tests/game/shell/HandMadeDemo.h"
#include "tests/platform/FileTestSupport.h"
#include "tools/demo/HeadlessGame.h"
#include "tools/demo/RouteWatch.h"

namespace {

using filetest::Text;

// ---------------------------------------------------------------------------
// The copy at start-up

class ClassicDemoCopyTest : public ::testing::Test {
public:
    void SetUp() override
    {
        savedAppl = APPL;
        savedLevels = gh3LevelsFILE;
        APPL.demoBufferSize = 1024;
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        // The data folder: "GH3 Levels" (the shipped demos lie beside it).
        gh3LevelsFILE.Init();
        ASSERT_EQ(CreateFile(&gh3LevelsFILE, "GH3 Levels"_p, kGameCreator, mac::FourCC("DATA"), 0,
                             filetest::DirIDOf(data.path()), 0),
                  mac::noErr);
        gh3LevelsFILE.found = 1;
        OpenDemoFolder();
    }
    void TearDown() override
    {
        mac::SetSaveHookForTesting(nullptr);
        mainDEMO.Stop();
        mainDEMO.Reset();
        gh3LevelsFILE = savedLevels;
        mac::ReporterSetEcho(true);
        mac::ReporterReset();
        APPL = savedAppl;
    }

    // The build's "Classic Demo": a stream of `bits` set bits.
    void Ship(int bits)
    {
        std::remove(Shipped().c_str());
        FileClass file;
        const replay::FileCloser closer{file};
        ASSERT_EQ(CreateFile(&file, kIdleDemoName, kGameCreator, kDemoFileType, 0, filetest::DirIDOf(data.path()), 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&file, 0, 1, 1), mac::noErr);
        mainDEMO.Record();
        for (int i = 0; i < bits; ++i) DemoBit(1);
        ASSERT_EQ(mainDEMO.Save(""_p), mac::noErr);
        mainDEMO.Reset();
    }

    std::string Shipped() const { return data / "Classic Demo"; }
    std::string Copy() const { return home.path() + "/GH3 Demos/Classic Demo"; }
    std::vector<unsigned char> Bytes(const std::string& path) const { return filetest::ReadPosix(path); }

    filetest::TempFolder home, data;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    ApplInfo savedAppl;
    FileClass savedLevels;
};

TEST_F(ClassicDemoCopyTest, ANewPlayerGetsTheShippedDemoAndANewerBuildReplacesTheGamesCopy)
{
    // No shipped demo: nothing to copy, nothing said.
    CopyShippedDemos();
    EXPECT_FALSE(filetest::PosixExists(Copy()));
    EXPECT_FALSE(filetest::PosixExists(home / "Shipped Demos"));

    Ship(3);
    CopyShippedDemos();
    ASSERT_TRUE(filetest::PosixExists(Copy()));
    EXPECT_TRUE(Bytes(Copy()) == Bytes(Shipped()));
    EXPECT_TRUE(filetest::PosixExists(home / "Shipped Demos"));
    // The copy is a demo the game opens.
    EXPECT_EQ(OpenDemoFile(kIdleDemoName), 1);
    CloseFile(&demoFILE);

    // The same build starts again: the copy stays as it is.
    CopyShippedDemos();
    EXPECT_TRUE(Bytes(Copy()) == Bytes(Shipped()));

    // A newer build ships another demo: the game's own copy is replaced.
    const std::vector<unsigned char> older = Bytes(Copy());
    Ship(40);
    ASSERT_FALSE(Bytes(Shipped()) == older);
    CopyShippedDemos();
    EXPECT_TRUE(Bytes(Copy()) == Bytes(Shipped()));
    // And again for the build after it: the record followed the copy.
    Ship(9);
    CopyShippedDemos();
    EXPECT_TRUE(Bytes(Copy()) == Bytes(Shipped()));
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// A "Classic Demo" the player made, one he changed after the game copied
// it, and a copy whose record is gone all stay as they are when a new build
// ships another demo.
TEST_F(ClassicDemoCopyTest, APlayersOwnOrChangedClassicDemoIsNeverTouched)
{
    struct Case {
        const char* what;
        std::function<void(ClassicDemoCopyTest&)> before;
    };
    const Case cases[] = {
        {"the player's own", [](ClassicDemoCopyTest&) { demotest::MakeDemo("Classic Demo", {1, 32, 128, 0}); }},
        {"a copy he changed",
         [](ClassicDemoCopyTest& t) {
             t.Ship(3);
             CopyShippedDemos();
             std::remove(t.Copy().c_str());
             demotest::MakeDemo("Classic Demo", {1, 32, 128, 0});
         }},
        {"a copy whose record is gone",
         [](ClassicDemoCopyTest& t) {
             t.Ship(3);
             CopyShippedDemos();
             std::remove((t.home / "Shipped Demos").c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(Copy().c_str());
        std::remove((home / "Shipped Demos").c_str());
        c.before(*this);
        const std::vector<unsigned char> mine = Bytes(Copy());
        ASSERT_FALSE(mine.empty());
        Ship(40);
        ASSERT_FALSE(Bytes(Shipped()) == mine);
        CopyShippedDemos();
        EXPECT_TRUE(Bytes(Copy()) == mine);
        EXPECT_EQ(mac::ReporterCount(), 0);
    }
}

// A disk that refuses the copy: reported plainly, the game goes on, no half
// copy is left, and the next start copies it.
TEST_F(ClassicDemoCopyTest, AFailedCopyIsReportedAndTriedAgainAtTheNextStart)
{
    Ship(3);
    mac::SetSaveHookForTesting([](mac::SaveStep step, const char*) -> OSErr {
        return step == mac::kSaveWriting ? OSErr(mac::dskFulErr) : OSErr(mac::noErr);
    });
    CopyShippedDemos();
    mac::SetSaveHookForTesting(nullptr);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "Error:  The demo \"Classic Demo\" could not be copied into \"GH3 Demos\".");
    EXPECT_FALSE(filetest::PosixExists(Copy()));

    mac::ReporterReset();
    CopyShippedDemos();
    EXPECT_TRUE(Bytes(Copy()) == Bytes(Shipped()));
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// A small disk: every save fails once the files under `smallDiskHome` would
// take more than `smallDiskFree` bytes beyond what they took when it was set.
// Checked just before a save's temporary file replaces the old one, when both
// are on the disk, as a full disk would refuse the write.
std::string smallDiskHome;
long long smallDiskBase = 0, smallDiskFree = 0;

long long BytesUnder(const std::string& folder)
{
    long long total = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    while (struct dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (lstat((folder + "/" + name).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) total += 512 + BytesUnder(folder + "/" + name);
        if (S_ISREG(st.st_mode)) total += 64 + st.st_size;  // an entry and its bytes
    }
    closedir(dir);
    return total;
}

OSErr SmallDisk(mac::SaveStep step, const char*)
{
    if (step != mac::kSaveBeforeRename) return mac::noErr;
    return BytesUnder(smallDiskHome) - smallDiskBase > smallDiskFree ? OSErr(mac::dskFulErr) : OSErr(mac::noErr);
}

// The start-up copy on a disk that fills at every point of it: nothing
// half-made is left (a copy is whole or not there, the record is not left
// empty), the file list keeps no record of the copy, at most one message is
// shown, and the next start, with room, copies the demo and records it. What
// an earlier full disk left (an empty copy, an empty record) is made again.
TEST_F(ClassicDemoCopyTest, AFullDiskAtStartUpLeavesNothingHalfMadeAndTheNextStartRepairsIt)
{
    Ship(3);
    const std::string record = home / "Shipped Demos";
    const UInt32 listed = FileListCount();
    CopyShippedDemos();
    ASSERT_TRUE(Bytes(Copy()) == Bytes(Shipped()));
    const long long whole = BytesUnder(home.path());
    auto clean = [&] {
        std::remove(Copy().c_str());
        std::remove(record.c_str());
    };
    auto nextStart = [&](const std::string& what) {
        SCOPED_TRACE(what);
        mac::ReporterReset();
        CopyShippedDemos();
        EXPECT_TRUE(Bytes(Copy()) == Bytes(Shipped()));
        EXPECT_FALSE(Bytes(record).empty());
        EXPECT_EQ(mac::ReporterCount(), 0);
        // The copy is the game's: a newer build's demo replaces it.
        Ship(5);
        CopyShippedDemos();
        EXPECT_TRUE(Bytes(Copy()) == Bytes(Shipped()));
        Ship(3);
    };

    smallDiskHome = home.path();
    for (long long free = 0; free <= whole + 256; free += 32) {
        SCOPED_TRACE("bytes free: " + std::to_string(free));
        clean();
        mac::ReporterReset();
        smallDiskBase = BytesUnder(home.path());
        smallDiskFree = free;
        mac::SetSaveHookForTesting(SmallDisk);
        CopyShippedDemos();
        mac::SetSaveHookForTesting(nullptr);
        // No record of the copy stays listed (a walk of the list would
        // reach a record that has gone out of scope).
        EXPECT_EQ(FileListCount(), listed);
        EXPECT_EQ(OpenRecordFor(filetest::SpecIn(home.path(), "Shipped Demos")), nullptr);
        EXPECT_LE(mac::ReporterCount(), 1);
        if (filetest::PosixExists(Copy())) {
            EXPECT_TRUE(Bytes(Copy()) == Bytes(Shipped()));
        }
        if (filetest::PosixExists(record)) {
            EXPECT_FALSE(Bytes(record).empty());
        }
        EXPECT_EQ(filetest::PosixExists(Copy()), filetest::PosixExists(record));
        nextStart("the next start");
    }

    // What the game left before it cleaned up after itself.
    clean();
    filetest::WritePosix(Copy(), "");
    filetest::WritePosix(record, "");
    nextStart("an empty copy and record left earlier");
    clean();
    CopyShippedDemos();
    filetest::WritePosix(record, "");
    nextStart("a whole copy and an empty record left earlier");
}

// ---------------------------------------------------------------------------
// The built demo replayed from the idle timer

// The replaying process runs only when this names its folder; "mode" in the
// folder says how it plays: "plain" (the player's preferences as the demo
// keeps them, even frames, every frame shown) or "flipped" ("Enhanced FPS"
// and "Sprite Shadows" the other way, frames of 5 to 60 ms, none shown).
constexpr const char* kClassicReplayFolderVar = "GH3_CLASSIC_DEMO_FOLDER";
constexpr const char* kClassicReplayChild = "ClassicDemoReplayTest.DISABLED_ReplaysTheShippedDemoWhenAsked";

// A manual clock whose sleeps overshoot by a drawn amount (uneven frames).
class UnevenClock : public mac::ManualClock {
public:
    void SleepUntil(mac::UInt64 t) override
    {
        ManualClock::SleepUntil(t);
        if (!uneven) return;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        AdvanceMilliseconds(double(state % 56));
    }
    bool uneven = false;

private:
    UInt32 state = 0x9E3779B9u;
};

std::string ShippedPath(const char* name) { return std::string(GH3_DATA_FOLDER) + "/" + name; }

class ClassicDemoReplayTest : public ::testing::Test {
protected:
    // Plays the shipped demo in a fresh process in the given mode: its
    // per-tick hashes and route.
    void Replay(const char* mode, std::vector<UInt64>* hashes, RouteRecord* route)
    {
        filetest::TempFolder folder;
        filetest::WritePosix(folder / "mode", std::string(mode));
        const replay::ChildRun child = replay::RunChild(folder.path(), kClassicReplayChild, kClassicReplayFolderVar,
                                                        "output.txt", 600.0);
        SCOPED_TRACE(std::string(mode) + ", replayed by " + child.program);
        ASSERT_FALSE(child.timedOut) << child.output;
        EXPECT_EQ(child.status, 0) << child.output;
        ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
        const replay::ReplayedRun run = replay::ReadReplayedRun(folder / "hashes.txt");
        ASSERT_TRUE(run.seedSeen) << child.output;
        *hashes = run.hashes;
        ASSERT_TRUE(ReadRouteRecord(folder / "route.txt", route)) << child.output;
    }
};

// The idle timer plays the shipped demo (PlayDemo reads its information
// record: its room, clock and preferences) in two fresh processes, once as
// the demo keeps its preferences with even frames and every frame shown,
// once with both preferences flipped, uneven frames and none shown. Both
// pass the recording's checkpoints on the recording's ticks and follow its
// route tick for tick (the first tick that leaves it is named), and their
// state hashes agree on every tick.
TEST_F(ClassicDemoReplayTest, RecordedClassicDemoReplaysFromTheIdleTimerInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    RouteRecord recorded;
    ASSERT_TRUE(ReadRouteRecord(ShippedPath("Classic Demo.checkpoints"), &recorded));
    const std::vector<UInt64> recordedRoute(recorded.route.begin(), recorded.route.end());
    // The children's leftovers at exit are the game's, which a program
    // releases at its end.
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string childOptions = std::string(options && options[0] ? options : "") +
                                     (options && options[0] ? ":" : "") + "detect_leaks=0";
    filetest::ScopedEnv asan{"ASAN_OPTIONS", childOptions.c_str()};

    std::vector<UInt64> hashes[2];
    for (int i = 0; i < 2; ++i) {
        const char* mode = i == 0 ? "plain" : "flipped";
        SCOPED_TRACE(mode);
        RouteRecord played;
        Replay(mode, &hashes[i], &played);
        if (HasFatalFailure()) return;
        ASSERT_GE(played.ticks, recorded.ticks);
        const std::vector<UInt64> route(played.route.begin(), played.route.begin() + recorded.ticks);
        const int diff = replay::FirstDifference(recordedRoute, route);
        EXPECT_EQ(diff, -1) << "the replay leaves the recorded route at tick " << diff;
        std::vector<RouteCheckpoint> passed;
        for (const RouteCheckpoint& c : played.checkpoints)
            if (c.tick < recorded.ticks) passed.push_back(c);
        EXPECT_EQ(passed, recorded.checkpoints);
        hashes[i].resize(std::min(hashes[i].size(), size_t(recorded.ticks)));
    }
    EXPECT_EQ(hashes[0].size(), size_t(recorded.ticks));
    const int diff = replay::FirstDifference(hashes[0], hashes[1]);
    EXPECT_EQ(diff, -1) << "the two replays part at tick " << diff;
}

// The replaying half: the game started headless on the built data, as a new
// player (no hero chosen), "Classic Demo" copied in at start-up, the main
// screen left alone until its idle timer plays the demo. Every tick of the
// playback is hashed and watched.
TEST_F(ClassicDemoReplayTest, DISABLED_ReplaysTheShippedDemoWhenAsked)
{
    const char* folder = std::getenv(kClassicReplayFolderVar);
    ASSERT_TRUE(folder && folder[0]) << "run by RecordedClassicDemoReplaysFromTheIdleTimerInAFreshProcess";
    std::ifstream modeFile(std::string(folder) + "/mode");
    std::string mode;
    modeFile >> mode;
    const bool flipped = mode == "flipped";

    setenv("GH3_HOME", (std::string(folder) + "/home").c_str(), 1);
    static UnevenClock clock;
    StartHeadlessGame(GH3_DATA_FOLDER, &clock);
    CopyShippedDemos();
    ASSERT_TRUE(filetest::PosixExists(std::string(folder) + "/home/GH3 Demos/Classic Demo"));

    DemoInfo info{};
    {
        OpenDemoFolder();
        ASSERT_EQ(OpenDemoFile(kIdleDemoName), 1);
        PushFile();
        ASSERT_EQ(SwitchFile(&demoFILE), mac::noErr);
        ASSERT_EQ(LoadDemoInfo(&info), mac::noErr);
        PopFile();
        CloseFile(&demoFILE);
        ASSERT_TRUE(info.hasEnhancedFPS && info.hasSpriteShadows);
    }
    PREFS.enhancedFPS = flipped ? !info.enhancedFPS : info.enhancedFPS;
    PREFS.spriteShadows = flipped ? !info.spriteShadows : info.spriteShadows;
    clock.uneven = flipped;
    frameSHOWN = flipped ? 0 : 1;

    static RouteWatch watch;
    static std::vector<UInt64> hashes;
    watch.Reset();
    gameStepTRACE = [](const char* step) {
        if (std::strcmp(step, "DoSideExit()") != 0 || mainDEMO.GetState() != Demo::kPlaying) return;
        watch.Look();
        hashes.push_back(replay::TickHash());
    };
    int playedAt = -1;
    for (int ms = 0; ms <= 70000 && playedAt < 0; ms += 500) {
        clock.AdvanceMilliseconds(500);
        if (CheckIdleDemo()) playedAt = ms;
    }
    gameStepTRACE = nullptr;
    EXPECT_GE(playedAt, 59000);
    EXPECT_LE(playedAt, 61000);
    // The player's preferences are back.
    EXPECT_EQ(PREFS.enhancedFPS, flipped ? !info.enhancedFPS : info.enhancedFPS);
    for (int i = 0; const mac::ReportRecord* r = mac::ReporterRecent(i); ++i)
        ADD_FAILURE() << "reported: " << Text(r->message);

    ASSERT_TRUE(replay::WriteReplayedRun(std::string(folder) + "/hashes.txt", hashes, mainSEED));
    ASSERT_TRUE(WriteRouteRecord(std::string(folder) + "/route.txt", watch.Record()));
}

}  // namespace
