// Replaying a recorded session in a fresh process, for the game's tests: a
// hash of the game's state after each tick, scripted live input from a seed,
// and running this test program again on one test (the replaying child).
//
// A replay test records ticks with the recorder on, saves the demo, runs
// itself again with RunChild on its replaying test (which finds the demo's
// folder in its environment) and compares the per-tick hashes and the final
// random seed of both processes.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Events.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "platform/Events.h"

extern char** environ;

namespace replay {

// FNV-1a (64-bit) over the little-endian bytes of fixed-width values, so
// that no padding and no byte order enters the hash.
class StateHash {
public:
    template <typename T>
        requires std::is_integral_v<T>
    void Add(T v)
    {
        using U = std::make_unsigned_t<T>;
        const U u = U(v);
        for (size_t i = 0; i < sizeof(T); ++i) Byte(UInt8(u >> (8 * i)));
    }
    void Add(float f) { Add(std::bit_cast<UInt32>(f)); }
    void Add(Point p)
    {
        Add(p.v);
        Add(p.h);
    }
    void Add(const Rect& r)
    {
        Add(r.top);
        Add(r.left);
        Add(r.bottom);
        Add(r.right);
    }
    template <typename T, size_t N>
    void Add(const T (&values)[N])
    {
        for (const T& v : values) Add(v);
    }
    template <typename... T>
    void All(const T&... values)
    {
        (Add(values), ...);
    }
    UInt64 Value() const { return h; }

private:
    void Byte(UInt8 b)
    {
        h ^= b;
        h *= 0x100000001B3ull;
    }
    UInt64 h = 0xCBF29CE484222325ull;
};

// A lookup table by what it is rather than by its address (which another
// process does not share): 0 for none, then the tables a sprite is drawn
// through in the order below (the first that matches), 255 for another.
inline UInt8 LookupId(const void* table)
{
    if (!table) return 0;
    const void* const known[] = {heroFILE.colorTable, poisonTABLE, waterTABLE, teleportTABLE, shieldTABLE,
                                 purpleTABLE,         stoneTABLE,  fireTABLE,  glowTABLE,     medusaTABLE};
    for (size_t i = 0; i < std::size(known); ++i)
        if (known[i] == table) return UInt8(i + 1);
    return 255;
}

// A sprite's place, step and motion, its colouring and its parts that are
// on. The pouring water's frame is its drawer's own animation, which no logic
// reads: it flips with every frame drawn and is left out.
inline void AddSprite(StateHash& s, const SpriteClass& sp)
{
    const SInt8 frame = sp.action == pourwaterFRAME_ID ? 0 : sp.frameIndex;
    s.All(sp.on, sp.action, frame, sp.stepCount, sp.rect, sp.realRect, sp.flipH, sp.flipV, sp.quarterTurns, sp.facing,
          sp.alive, sp.health, sp.animDir, sp.timer, sp.counter, sp.posH, sp.posV, sp.velH, sp.velV, sp.anchorH,
          sp.anchorV, LookupId(sp.lookup), LookupId(sp.altLookup), sp.spriteColor.red, sp.spriteColor.green,
          sp.spriteColor.blue, sp.spriteColor.alpha);
    for (UInt32 i = 0; i < sp.parts.Size(); ++i)
        if (sp.parts[i].on) s.All(i, sp.parts[i].action, sp.parts[i].frameIndex, sp.parts[i].rect);
}
inline void AddSprite(StateHash& s, const SpriteGH& sp)
{
    AddSprite(s, static_cast<const SpriteClass&>(sp));
    s.All(sp.subFrame, sp.fadeLevel, sp.drawPass, sp.held, sp.tint.red, sp.tint.green, sp.tint.blue, sp.tint.alpha);
}
// A pool's sprites that are on, each with its slot.
template <typename T>
void AddPool(StateHash& s, const Array<T>& pool)
{
    for (UInt32 i = 0; i < pool.Size(); ++i)
        if (pool[i].on) {
            s.Add(i);
            AddSprite(s, pool[i]);
        }
}

// A free sprite's logic state: on, its state words and bytes, its angles and
// rotation centre. Its drawn corners are left out: the drawing leaves them
// at half a tick's turn ahead, on the frame without interpolation, which
// comes before or after the hash as "Enhanced FPS" is off or on; the mover
// turns them afresh before anything reads them. Its move deltas are the
// interpolation's and are cleared by the drawing alone.
inline void AddFreeSprite(StateHash& s, const FreeSprite& f)
{
    s.All(f.active, f.shown);
    if (!f.active) return;
    s.All(f.state, f.motion, f.physFlags, f.moreFlags, f.hitRect, f.angularSpeed, f.angle, f.prevAngle, f.shape.angle,
          f.shape.centerH, f.shape.centerV, f.shape.scale);
}

// What the game holds after a tick: the seed, the recorder's place in its
// stream (the questions asked so far), the virtual mouse, the camera and the
// view, the inputs, the game flags, the hero (with his colouring, fade and
// move deltas), the sprite pools, single sprites and free sprites, the clock (time, day,
// sky band, stars) and the room's own counters.
// The recording banner's blink is left out: it runs only while recording.
inline UInt64 TickHash()
{
    StateHash s;
    s.All(mainSEED, mainDEMO.position, theMOUSE, oldMOUSE);

    s.All(Point(CAM), CAM.limitH, CAM.limitV, CAM.velH, CAM.velV, CAM.stateH, CAM.stateV, CAM.accelH, CAM.accelV,
          CAM.speedLimit, CAM.lookMaxH, CAM.lookMaxV, CAM.lookH, CAM.lookV, CAM.lookGainH, CAM.lookGainV, CAM.bounds);
    SInt16 viewX = 0, viewY = 0;
    mainLEVEL.GetXY(&viewX, &viewY);
    s.All(viewLOC, scrollDIR, mountainsLOC, mountainsOffset, viewX, viewY);

    const InputData& in = heroINPUT;
    s.All(in.left, in.right, in.up, in.down, in.jump, in.shoot, in.action, in.actionLatch, in.duck, in.aimUp,
          in.aimDown, in.aimStep, in.teleport, in.weapon, in.pause, in.escape, in.aimV, in.aimH);

    s.All(gamePLAY, gameOVER, gamePAUSE, gameQUIT, gameSAVE, inputsLOCK, confirmQuit, morvaskDEFEAT, storyMODE,
          shakeCOUNT, shakeDIR, deathExtend);

    const Hero& hero = HERO;
    s.All(hero.rect, hero.realRect, hero.oldRect, hero.action, hero.prevAction, hero.queuedStep, hero.stepCount,
          hero.frameIndex, hero.facing, hero.flipH, hero.on, hero.alive, hero.health, hero.velH, hero.velV, hero.posH,
          hero.posV, hero.gravity, hero.conditionFlags, hero.actionFlags);

    // His move deltas too (the interpolation's): unlike other sprites' they
    // start from 0 in every room.
    AddSprite(s, hero);
    s.All(hero.fadeAlpha, hero.moveDeltaH, hero.moveDeltaV);
    for (const SpriteGH* single : {&SPELL, &ORB, &MORVASK, &SUNMOON[0], &SUNMOON[1], &DOOR, &SWITCH, &TREE}) {
        s.Add(single->on);
        if (single->on) AddSprite(s, *single);
    }
    AddPool(s, _PEST);
    AddPool(s, _ITEM);
    AddPool(s, _WEAP);
    AddPool(s, _MUG);
    AddPool(s, _HENCH);
    AddPool(s, _EXTRA);
    AddPool(s, _TRAP);
    AddPool(s, _GUARD);
    AddPool(s, _ENEMY);
    AddPool(s, _LIFT);
    AddPool(s, _ROCK);
    AddPool(s, _FIRE);
    AddPool(s, _BOMB);
    AddPool(s, _POWUP);
    AddPool(s, _BOSS);
    AddPool(s, _STAR);
    AddPool(s, skyCLOUD);
    AddPool(s, _SPEC);
    for (UInt32 i = 0; i < _ROPE.Size(); ++i) AddFreeSprite(s, _ROPE[i]);
    for (const FreeSprite* f : {&swingBLADE, &CHAND, &CATAPULT, &cataBOWL, &freeCHOP}) AddFreeSprite(s, *f);

    s.All(gameTIME.hour, gameTIME.minute, gameTIME.second, heroFILE.day, timeINFO.running, timeINFO.starsShown,
          prevSkyNum, nextSkyNum, skyFade, roosterDelay);

    // Lives lost rather than lives left: the profile's maximum is not part
    // of the session.
    s.All(SInt8(heroFILE.MaxLives() - heroFILE.info.currentLives), levelEXTRA.fireHeat, levelEXTRA.fireCool,
          statusBAR.blink);
    return s.Value();
}

// Every frame of the game's frame arrays registered and empty (as no
// picture data is loaded) for the life of this object, in the recording
// process and the replaying one alike, and as it was afterwards: the frames'
// sizes steer the logic, and other tests of the recording process may have
// sized them.
class FreshFrames {
public:
    FreshFrames()
    {
        SetupFrames();
#define GH3_FRESH_FRAME_ARRAY(name, count) \
    for (Frame & f : name) {               \
        saved.push_back(f);                \
        f = Frame();                       \
    }
        GH3_FRAME_ARRAYS(GH3_FRESH_FRAME_ARRAY)
#undef GH3_FRESH_FRAME_ARRAY
    }
    ~FreshFrames()
    {
        size_t i = 0;
#define GH3_RESTORE_FRAME_ARRAY(name, count) \
    for (Frame & f : name) f = saved[i++];
        GH3_FRAME_ARRAYS(GH3_RESTORE_FRAME_ARRAY)
#undef GH3_RESTORE_FRAME_ARRAY
    }
    FreshFrames(const FreshFrames&) = delete;
    FreshFrames& operator=(const FreshFrames&) = delete;

private:
    std::vector<Frame> saved;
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

struct ChildRun {
    int status = -1;  // exit status; -1 when it was killed, timed out or never ran
    bool timedOut = false;
    std::string output;
};

// Runs this test program again, alone, on the test `childTest`, with
// `folderVar`=folder in its environment (so the child knows it is the
// replaying one); its output goes into the file `outputName` of the folder.
// Killed by its pid after `timeoutSeconds`.
inline ChildRun RunChild(const std::string& folder, const char* childTest, const char* folderVar,
                         const char* outputName, double timeoutSeconds = 120.0)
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
    const char* exe = "/proc/self/exe";
    std::vector<char*> argv = {const_cast<char*>(exe), const_cast<char*>(filter.c_str()), nullptr};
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
        run.output = std::string("posix_spawn: ") + std::strerror(err);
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

// The recording process's half of a replay test, once its demo is saved:
// runs this program again on `childTest` (which replays the demo and writes
// its hashes and final seed to `hashFile` of the folder) and expects the same
// hash on every tick and the same final seed as were recorded.
inline void ExpectChildReplays(const std::string& folder, const char* childTest, const char* folderVar,
                               const char* outputName, const char* hashFile, const std::vector<UInt64>& recorded,
                               UInt32 finalSeed)
{
    const ChildRun child = RunChild(folder, childTest, folderVar, outputName);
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
