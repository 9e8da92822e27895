// The whole lesson as a player takes it: the game started from the built
// data as the program starts it, "Training" chosen on the main screen with
// the arrow and space keys, the hero's run-off opening "Perrin's House", and
// a checked-in input script (data/training-run.txt) played through the
// keyboard and mouse through every stage, each counted stage advanced by
// the hero, room or creature code that counts it, until the teleport ends
// the lesson in "Ante Room ll". A fresh process of this program plays the
// same script again and must see the same state hash after every tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Prefs.h"
#include "engine/app/Screens.h"
#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/core/Files.h"
#include "engine/gfx/ColorTables.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/SpriteMovers.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/MainScreen.h"
#include "game/frontend/Training.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/PieceHash.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "tests/Strict.h"
#include "tests/game/BuiltData.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/rooms/BuiltGame.h"
#include "tests/game/StateHash.h"
#include "tests/platform/FileTestSupport.h"

namespace {

#if defined(GH3_DATA_FOLDER) && defined(GH3_TRAINING_RUN_SCRIPT)

constexpr const char* kTrainingRunFolderVar = "GH3_TRAINING_RUN_FOLDER";
constexpr const char* kTrainingRunChild = "TrainingRunTest.DISABLED_PlaysTheScriptAgainWhenAsked";
constexpr const char* kTrainingRunHashes = "training-run-hashes.txt";
constexpr const char* kTrainingRunOutput = "training-run-output.txt";
constexpr UInt32 kTrainingRunSeed = 0x1D872B41u;
// The last stage the script's run reaches: the whole lesson, stages 0 to 26,
// which ends with the teleport into "Ante Room ll", training off and every
// gate open.
constexpr int kTrainingRunReaches = 26;
// The most frames the whole run may take (the main screen's run-off, the
// lesson and the teleport): a script that stops advancing ends there.
constexpr int kTrainingRunMaxFrames = 60000;

// ---- The script: a line a step, "<keys> <until> [within N]". The keys are
// held from the step's first frame until its condition holds (after a
// frame); a step whose condition has not held within N frames (600 unless
// given) stops the run.

// The keys, by the names the script uses: the profile's default keys of
// the hero, the main screen's arrows and space, and the mouse's button.
struct TrainingRunKey {
    const char* name;
    int scancode;  // 0: the mouse button
};
constexpr TrainingRunKey kTrainingRunKeys[] = {
    {"left", mac::scan::A},     {"right", mac::scan::D}, {"up", mac::scan::W},        {"down", mac::scan::S},
    {"action", mac::scan::Q},   {"duck", 8 /* E */},     {"jump", mac::scan::Space},  {"teleport", mac::scan::Return},
    {"weapon", mac::scan::Tab}, {"arrowright", 79},      {"space", mac::scan::Space}, {"fire", 0},
};
constexpr int kTrainingRunKeyCount = int(std::size(kTrainingRunKeys));

enum class TrainingRunUntil {
    kFrames,   // n frames
    kStage,    // the lesson at stage n
    kShown,    // the current stage's instruction shown
    kRoom,     // the hero in the room named
    kLeftOf,   // the hero's centre at or left of x n
    kRightOf,  // at or right of x n
    kAbove,    // his feet at or above y n
    kBelow,    // at or below y n
    kStands,   // standing still (on foot, not moving)
    kPlay,     // the game screen opened
    kDone,     // training over in "Ante Room ll"
    kCalm,     // no fireball flying (a player waits for one to pass)
    kLeftOfMarker,  // the hero's centre at or left of the marker's centre + n
};

struct TrainingRunStep {
    int line = 0;
    UInt32 keys = 0;  // a bit per kTrainingRunKeys entry
    SInt16 aim = -1;  // the mouse's height in the game's view to steer to; -1 none
    TrainingRunUntil until = TrainingRunUntil::kFrames;
    int n = 0;
    std::string room;  // kRoom's name
    int within = 600;
};

// The script's steps, or an error naming the line it cannot read.
bool ReadTrainingRunScript(const std::string& path, std::vector<TrainingRunStep>* steps, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    static const std::map<std::string, TrainingRunUntil> untils = {
        {"frames", TrainingRunUntil::kFrames},  {"stage", TrainingRunUntil::kStage},
        {"shown", TrainingRunUntil::kShown},    {"room", TrainingRunUntil::kRoom},
        {"left-of", TrainingRunUntil::kLeftOf}, {"right-of", TrainingRunUntil::kRightOf},
        {"above", TrainingRunUntil::kAbove},    {"below", TrainingRunUntil::kBelow},
        {"stands", TrainingRunUntil::kStands},  {"play", TrainingRunUntil::kPlay},
        {"done", TrainingRunUntil::kDone},      {"calm", TrainingRunUntil::kCalm},
        {"left-of-marker", TrainingRunUntil::kLeftOfMarker},
    };
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string keys, until;
        if (!(words >> keys)) continue;
        auto fail = [&](const std::string& why) {
            *error = path + ":" + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        TrainingRunStep step;
        step.line = lineNumber;
        if (keys != "-") {
            std::istringstream names(keys);
            for (std::string name; std::getline(names, name, '+');) {
                if (name.rfind("aim=", 0) == 0) {
                    step.aim = SInt16(std::atoi(name.c_str() + 4));
                    continue;
                }
                int k = 0;
                while (k < kTrainingRunKeyCount && name != kTrainingRunKeys[k].name) ++k;
                if (k == kTrainingRunKeyCount) return fail("no key \"" + name + "\"");
                step.keys |= 1u << k;
            }
        }
        if (!(words >> until) || !untils.count(until)) return fail("no condition");
        step.until = untils.at(until);
        switch (step.until) {
        case TrainingRunUntil::kShown:
        case TrainingRunUntil::kStands:
        case TrainingRunUntil::kPlay:
        case TrainingRunUntil::kDone:
        case TrainingRunUntil::kCalm: break;
        case TrainingRunUntil::kRoom: {
            std::string word;
            while (words >> word && word != "within") step.room += (step.room.empty() ? "" : " ") + word;
            if (step.room.empty()) return fail("no room");
            if (word == "within" && !(words >> step.within)) return fail("no limit");
            steps->push_back(step);
            continue;
        }
        default:
            if (!(words >> step.n)) return fail("no number");
        }
        std::string word;
        if (words >> word) {
            if (word != "within" || !(words >> step.within)) return fail("\"" + word + "\"");
        }
        steps->push_back(step);
    }
    if (steps->empty()) {
        *error = path + ": no steps";
        return false;
    }
    return true;
}

// The bit of the key named as the script names it.
UInt32 TrainingRunKey(const char* name)
{
    UInt32 bit = 0;
    while (bit < UInt32(kTrainingRunKeyCount) && std::strcmp(kTrainingRunKeys[bit].name, name) != 0) ++bit;
    return 1u << bit;
}

// A step made in a test, as a script line gives it.
TrainingRunStep TrainingRunMadeStep(UInt32 keys, TrainingRunUntil until, int n, int within, const char* room = "")
{
    TrainingRunStep s;
    s.keys = keys;
    s.until = until;
    s.n = n;
    s.within = within;
    s.room = room;
    return s;
}

bool TrainingRunInRoom(const std::string& name)
{
    return levelNAME[0] == name.size() && std::memcmp(levelNAME + 1, name.data(), name.size()) == 0;
}

bool TrainingRunHolds(const TrainingRunStep& step, int framesInStep, bool inGame)
{
    const HelpSystem& help = helpSYST;
    switch (step.until) {
    case TrainingRunUntil::kFrames: return framesInStep >= step.n;
    case TrainingRunUntil::kStage: return help.active && help.stage == step.n;
    case TrainingRunUntil::kShown: return help.active && help.shown && help.delay == 0;
    case TrainingRunUntil::kRoom: return inGame && TrainingRunInRoom(step.room);
    case TrainingRunUntil::kLeftOf: return CentreX(HERO.rect) <= step.n;
    case TrainingRunUntil::kRightOf: return CentreX(HERO.rect) >= step.n;
    case TrainingRunUntil::kAbove: return HERO.rect.bottom <= step.n;
    case TrainingRunUntil::kBelow: return HERO.rect.bottom >= step.n;
    case TrainingRunUntil::kStands: return HERO.action == standFRAME_ID && HERO.velH == 0 && HERO.velV == 0;
    case TrainingRunUntil::kPlay: return inGame;
    case TrainingRunUntil::kDone: return inGame && !help.active && TrainingRunInRoom("Ante Room ll");
    case TrainingRunUntil::kLeftOfMarker: return trainMARK.on && CentreX(HERO.rect) <= CentreX(trainMARK.rect) + step.n;
    case TrainingRunUntil::kCalm:
        for (UInt32 i = 0; i < _FIRE.Size(); ++i)
            if (_FIRE[i].on && _FIRE[i].action == fireballFRAME_ID) return false;
        return true;
    }
    return false;
}

// What the run came to.
struct TrainingRunSeen {
    std::vector<int> stages;         // each stage the lesson was at, in order (repeats left out)
    std::vector<std::string> rooms;  // each room entered, in order
    bool viaRunOff = false;          // the main screen's hero ran off with training chosen
    int stoppedAtLine = 0;           // the script line whose condition never held; 0 none
    std::string stoppedState;        // where things stood then
    bool finished = false;           // every step's condition held
    std::vector<SInt16> heroX;       // the hero's centre as each step's condition held
    std::vector<SInt16> stageX;      // the hero's centre as each of `stages` came
    std::vector<SInt16> markerX;     // the marker's centre when each of `stages` ended (0: none)
};

// The game from the built data as the program starts it (without a window:
// nothing is drawn), on a manual clock, the player's folders in a scratch
// home, a hero "Tester" on disk and selected (tests/game/rooms/BuiltGame.h).
class TrainingRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = GH3_DATA_FOLDER;
        if (!std::filesystem::exists(data + "/GH3 Levels")) GH3_MISSING() << "no built data at " << data;
    }

    void TearDown() override
    {
        game.Shutdown();
        // The lesson's marker and state, which the next test's game would
        // draw and run with pictures that are gone.
        trainMARK.Reset();
        trainMARK.on = 0;
        helpSYST = HelpSystem{};
    }

    // Everything the program's start-up loads, in its order.
    void Boot() { ASSERT_TRUE(game.Boot(data)); }

    // The keys of the step held, the others let go; the mouse steered
    // toward the step's aim.
    void Hold(const TrainingRunStep& step)
    {
        for (int k = 0; k < kTrainingRunKeyCount; ++k) {
            const bool want = (step.keys >> k) & 1;
            if (want == bool((held >> k) & 1)) continue;
            if (kTrainingRunKeys[k].scancode)
                mac::InjectKey(kTrainingRunKeys[k].scancode, want);
            else
                mac::InjectMouseButton(1, want, mouse.h, mouse.v);
        }
        held = step.keys;
        if (step.aim >= 0 && step.aim != theMOUSE.v) {
            mouse.v = SInt16(mouse.v + std::clamp<SInt16>(SInt16(step.aim - theMOUSE.v), -40, 40));
            mac::InjectMouseMotion(mouse.h, mouse.v);
        }
        mac::PumpEvents();
    }

    std::string State() const
    {
        std::ostringstream s;
        s << "room \"" << std::string(reinterpret_cast<const char*>(levelNAME + 1), levelNAME[0]) << "\", stage "
          << int(helpSYST.stage) << (helpSYST.active ? "" : " (training off)") << ", shown " << int(helpSYST.shown)
          << ", delay " << helpSYST.delay << ", sub " << int(helpSYST.subCount) << ", hero x " << CentreX(HERO.rect)
          << " feet " << HERO.rect.bottom << " (body " << HERO.realRect.left << "-" << HERO.realRect.right
          << ") action " << HERO.action << " alive " << int(HERO.alive) << " health " << int(HERO.health)
          << (HERO.weapon ? " armed" : "") << ", rocks " << int(heroFILE.info.rocks) << " bombs "
          << int(heroFILE.info.bombs) << " warps " << int(heroFILE.info.warps) << ", mouse " << theMOUSE.h << ","
          << theMOUSE.v;
        for (UInt32 i = 0; i < _ITEM.Size(); ++i)
            if (_ITEM[i].on)
                s << ", item " << _ITEM[i].action << " at " << _ITEM[i].rect.left << "-" << _ITEM[i].rect.right << ","
                  << _ITEM[i].rect.top << "-" << _ITEM[i].rect.bottom;
        for (UInt32 i = 0; i < _ROCK.Size(); ++i)
            if (_ROCK[i].on)
                s << ", rock " << _ROCK[i].action << " at " << CentreX(_ROCK[i].rect) << "," << CentreY(_ROCK[i].rect);
        for (UInt32 i = 0; i < _WEAP.Size(); ++i)
            if (_WEAP[i].on && !_WEAP[i].held)
                s << ", weapon " << _WEAP[i].action << " at " << CentreX(_WEAP[i].rect) << "," << _WEAP[i].rect.bottom;
        for (UInt32 i = 0; i < _FIRE.Size(); ++i)
            if (_FIRE[i].on)
                s << ", fire " << _FIRE[i].action << " at " << CentreX(_FIRE[i].rect) << "," << CentreY(_FIRE[i].rect);
        for (UInt32 i = 0; i < _HENCH.Size(); ++i)
            if (_HENCH[i].on)
                s << ", henchman " << _HENCH[i].action << (_HENCH[i].alive ? " alive" : "") << " health "
                  << int(_HENCH[i].health) << " at " << CentreX(_HENCH[i].rect) << "," << _HENCH[i].rect.bottom
                  << " (body " << _HENCH[i].realRect.left << "-" << _HENCH[i].realRect.right << ")";
        // The ground floor's fighters: mutants, brooms and buckets.
        for (const auto* pool : {&_MUTANT, &_BROOM, &_ENEMY})
            for (UInt32 i = 0; i < pool->Size(); ++i)
                if ((*pool)[i].on)
                    s << ", " << (pool == &_MUTANT ? "mutant " : pool == &_BROOM ? "broom " : "enemy ")
                      << (*pool)[i].action << " at " << CentreX((*pool)[i].rect) << "," << (*pool)[i].rect.bottom;
        for (UInt32 i = 0; i < _PEST.Size(); ++i)
            if (_PEST[i].on)
                s << ", pest " << int(_PEST[i].kind) << " " << _PEST[i].action << (_PEST[i].alive ? " alive" : "")
                  << " at " << CentreX(_PEST[i].rect) << "," << CentreY(_PEST[i].rect);
        return s.str();
    }

    // Plays the script from the main screen: the state hash after every
    // frame.
    std::vector<UInt64> Play(const std::vector<TrainingRunStep>& steps, TrainingRunSeen* seen)
    {
        std::vector<UInt64> hashes;
        mainSEED = kTrainingRunSeed;
        mainSCREEN.Initialize();
        mainSCREEN.Open();
        SetScreenState(1);
        // The screens are switched here, one frame at a time, not by the
        // screen stack's own loops.
        onlyUpdate = 1;
        Screen* screen = &mainSCREEN;
        // GH3_TRAINING_RUN_TRACE set: where things stand every second,
        // every step's end, and every frame from its value's first number
        // to its second ("250-300").
        const char* traceRange = std::getenv("GH3_TRAINING_RUN_TRACE");
        const bool trace = traceRange != nullptr;
        int traceFrom = -1, traceTo = -1;
        if (trace) std::sscanf(traceRange, "%d-%d", &traceFrom, &traceTo);
        size_t at = 0;
        int inStep = 0;
        int lastStage = -1;
        for (int frame = 0; frame < kTrainingRunMaxFrames && at < steps.size(); ++frame) {
            const TrainingRunStep& step = steps[at];
            Hold(step);
            game.Frame(screen);
            if (screen == &mainSCREEN && helpSYST.active && TrainingRunInRoomName(gotoLevelNAME, "Perrin's House")) {
                // The hero's run-off asked for the lesson's room: the game
                // screen opens in the main screen's place, as the screen
                // stack opens it.
                seen->viaRunOff = HERO.entryChoice == 2;
                mainSCREEN.Close();
                FlushScreenEvents();
                gameSCREEN.Initialize();
                gameSCREEN.Open();
                screen = &gameSCREEN;
                inGame = true;
            }
            hashes.push_back(replay::TickHash());
            if (helpSYST.active && helpSYST.stage != lastStage) {
                lastStage = helpSYST.stage;
                seen->stages.push_back(lastStage);
                seen->stageX.push_back(CentreX(HERO.rect));
                seen->markerX.push_back(0);
            }
            if (!seen->markerX.empty() && trainMARK.on) seen->markerX.back() = CentreX(trainMARK.rect);
            if (inGame && (seen->rooms.empty() || !TrainingRunInRoom(seen->rooms.back())))
                seen->rooms.emplace_back(reinterpret_cast<const char*>(levelNAME + 1), levelNAME[0]);
            if (trace && (frame % 15 == 0 || (frame >= traceFrom && frame <= traceTo)))
                std::fprintf(stderr, "frame %d line %d: %s\n", frame, step.line, State().c_str());
            ++inStep;
            if (TrainingRunHolds(step, inStep, inGame)) {
                if (trace) std::fprintf(stderr, "frame %d line %d held: %s\n", frame, step.line, State().c_str());
                seen->heroX.push_back(CentreX(HERO.rect));
                ++at;
                inStep = 0;
            } else if (inStep >= step.within) {
                seen->stoppedAtLine = step.line;
                seen->stoppedState = State();
                break;
            }
        }
        seen->finished = at == steps.size();
        Hold(TrainingRunStep{});
        return hashes;
    }

    // The game started and the checked-in script played: the state hash
    // after every frame.
    void PlayTheScript(TrainingRunSeen* seen, std::vector<UInt64>* hashes)
    {
        std::vector<TrainingRunStep> steps;
        std::string error;
        ASSERT_TRUE(ReadTrainingRunScript(GH3_TRAINING_RUN_SCRIPT, &steps, &error)) << error;
        Boot();
        if (HasFatalFailure()) return;
        *hashes = Play(steps, seen);
    }

    static bool TrainingRunInRoomName(const unsigned char* name, const char* room)
    {
        return name[0] == std::strlen(room) && std::memcmp(name + 1, room, name[0]) == 0;
    }

    std::string data;
    BuiltGame game;
    UInt32 held = 0;
    Point mouse{240, 320};
    bool inGame = false;
};

TEST_F(TrainingRunTest, RecordedLessonRunReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    TrainingRunSeen seen;
    std::vector<UInt64> hashes;
    PlayTheScript(&seen, &hashes);
    ASSERT_FALSE(HasFatalFailure());
    const UInt32 finalSeed = mainSEED;

    EXPECT_TRUE(seen.viaRunOff) << "the lesson did not start from the main screen's run-off";
    EXPECT_EQ(seen.stoppedAtLine, 0) << "the script stopped at line " << seen.stoppedAtLine << ": "
                                     << seen.stoppedState;
    EXPECT_TRUE(seen.finished);
    std::vector<int> stages(kTrainingRunReaches + 1);
    for (int s = 0; s <= kTrainingRunReaches; ++s) stages[size_t(s)] = s;
    EXPECT_EQ(seen.stages, stages) << "the stages did not come one by one from 0";
    if (kTrainingRunReaches == kTeleportStage) {
        EXPECT_TRUE(TrainingRunInRoom("Ante Room ll"));
        EXPECT_EQ(helpSYST.active, 0);
        EXPECT_EQ(OpenTrainingGates(helpSYST), kTrainingGates);
    } else {
        EXPECT_EQ(helpSYST.active, 1) << "the lesson runs on where the script stops";
    }
    std::string rooms;
    for (const std::string& r : seen.rooms) rooms += "\"" + r + "\" ";
    SCOPED_TRACE("rooms: " + rooms);

    // The second run takes as long as the first: longer than the harness's
    // usual wait for a replay.
    filetest::TempFolder folder;
    const replay::ChildRun child =
        replay::RunChild(folder.path(), kTrainingRunChild, kTrainingRunFolderVar, kTrainingRunOutput, 1500.0);
    ASSERT_FALSE(child.timedOut) << child.output;
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    const replay::ReplayedRun again = replay::ReadReplayedRun(folder.path() + "/" + kTrainingRunHashes);
    ASSERT_TRUE(again.seedSeen) << child.output;
    EXPECT_EQ(again.hashes.size(), hashes.size());
    const int diff = replay::FirstDifference(hashes, again.hashes);
    EXPECT_EQ(diff, -1) << "the second run leaves the first at frame " << diff;
    EXPECT_EQ(again.seed, finalSeed);
}

// The door lesson (stage 2) as a player takes it: the checked-in script up
// to its instruction shown, then the hero walked left with the left key, let
// go as he comes under the marker (its right edge), and the action key
// tapped where he comes to a stand, under the marker's middle. The door
// opens: the lesson goes on to stage 3.
TEST_F(TrainingRunTest, DoorLessonOpensTheDoorFromUnderTheMarkerWithTheActionKey)
{
    std::vector<TrainingRunStep> steps;
    std::string error;
    ASSERT_TRUE(ReadTrainingRunScript(GH3_TRAINING_RUN_SCRIPT, &steps, &error)) << error;
    // The script's steps up to the door lesson's instruction shown.
    size_t at = 0;
    while (at < steps.size() && !(steps[at].until == TrainingRunUntil::kStage && steps[at].n == 2)) ++at;
    ASSERT_LT(at + 1, steps.size());
    ASSERT_EQ(steps[at + 1].until, TrainingRunUntil::kShown);
    steps.resize(at + 2);
    steps.push_back(TrainingRunMadeStep(TrainingRunKey("left"), TrainingRunUntil::kLeftOfMarker, 16, 200));
    steps.push_back(TrainingRunMadeStep(0, TrainingRunUntil::kStands, 0, 60));
    steps.push_back(TrainingRunMadeStep(TrainingRunKey("action"), TrainingRunUntil::kFrames, 2, 600));
    steps.push_back(TrainingRunMadeStep(0, TrainingRunUntil::kStage, 3, 60));
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    TrainingRunSeen seen;
    Play(steps, &seen);
    // Where he stood for the action key: under the marker's middle.
    ASSERT_GE(seen.heroX.size(), 3u) << seen.stoppedState;
    const size_t stood = seen.heroX.size() - (seen.finished ? 3 : 2);
    ASSERT_FALSE(seen.markerX.empty());
    const SInt16 marker = seen.markerX.back() ? seen.markerX.back() : seen.markerX[seen.markerX.size() - 2];
    EXPECT_LE(std::abs(seen.heroX[stood] - marker), 8)
        << "he stood at x " << seen.heroX[stood] << ", the marker at " << marker;
    EXPECT_TRUE(seen.finished) << "the door did not open for a hero standing at x " << seen.heroX[stood]
                               << " under the marker at " << marker << ": " << seen.stoppedState;
}

// The house keeps the hero until its lessons are done. The checked-in
// script is played with up held for four seconds at two points: at the
// opened door (stage 3, his back to it where he opened it), and, once the
// door lesson has begun (stage 10), at door 1 under the upper floor, which
// leads out of the course. He stays in the house both times, at the stage he
// was at; then up at door 0 takes him onto the stair room's landing, the
// lesson's way on.
TEST_F(TrainingRunTest, TheHouseIsLeftOnlyThroughTheDoorOfTheDoorLesson)
{
    std::vector<TrainingRunStep> script;
    std::string error;
    ASSERT_TRUE(ReadTrainingRunScript(GH3_TRAINING_RUN_SCRIPT, &script, &error)) << error;
    // The index of the step that waits for the stage's instruction shown.
    auto shownAt = [&](int stage) {
        size_t at = 0;
        while (at < script.size() && !(script[at].until == TrainingRunUntil::kStage && script[at].n == stage)) ++at;
        while (at < script.size() && script[at].until != TrainingRunUntil::kShown) ++at;
        return at;
    };
    const size_t door = shownAt(3), out = shownAt(10);
    ASSERT_LT(out, script.size());
    const int held = GameSecs(4.0f);
    std::vector<TrainingRunStep> steps(script.begin(), script.begin() + long(door) + 1);
    const size_t heldAtDoor = steps.size();
    steps.push_back(TrainingRunMadeStep(TrainingRunKey("up"), TrainingRunUntil::kFrames, held, held + 1));
    steps.push_back(TrainingRunMadeStep(0, TrainingRunUntil::kRoom, 0, 1, "Perrin's House"));
    steps.push_back(TrainingRunMadeStep(0, TrainingRunUntil::kStage, 3, 1));
    steps.insert(steps.end(), script.begin() + long(door) + 1, script.begin() + long(out) + 1);
    // Door 1: columns 20 and 21 of the ground floor.
    steps.push_back(TrainingRunMadeStep(TrainingRunKey("right"), TrainingRunUntil::kRightOf, 660, 400));
    steps.push_back(TrainingRunMadeStep(0, TrainingRunUntil::kStands, 0, 60));
    const size_t heldAtDoor1 = steps.size();
    steps.push_back(TrainingRunMadeStep(TrainingRunKey("up"), TrainingRunUntil::kFrames, held, held + 1));
    steps.push_back(TrainingRunMadeStep(0, TrainingRunUntil::kRoom, 0, 1, "Perrin's House"));
    steps.push_back(TrainingRunMadeStep(0, TrainingRunUntil::kStage, 10, 1));
    // Back to door 0, as the lesson says: up there leads on.
    steps.push_back(TrainingRunMadeStep(TrainingRunKey("left"), TrainingRunUntil::kLeftOf, 142, 600));
    steps.push_back(TrainingRunMadeStep(0, TrainingRunUntil::kStands, 0, 60));
    steps.push_back(TrainingRunMadeStep(TrainingRunKey("up"), TrainingRunUntil::kRoom, 0, 300, "Stone Stair"));
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    TrainingRunSeen seen;
    Play(steps, &seen);
    ASSERT_GT(seen.heroX.size(), heldAtDoor1) << "the script stopped before door 1: " << seen.stoppedState;
    // Up takes a hero through a door when the opening lies 8 px either side
    // of his middle: door 0's is x 96-159, door 1's 640-703.
    EXPECT_LE(std::abs(seen.heroX[heldAtDoor] - 128), 23) << "up was held away from the opened door";
    EXPECT_LE(std::abs(seen.heroX[heldAtDoor1] - 672), 23) << "up was held away from door 1";
    EXPECT_TRUE(seen.finished) << "stopped at line " << seen.stoppedAtLine << " of the steps: " << seen.stoppedState;
    std::string rooms;
    for (const std::string& r : seen.rooms) rooms += "\"" + r + "\" ";
    EXPECT_EQ(rooms, "\"Perrin's House\" \"Stone Stair\" ");
}

// The second run, in a process of its own started by the test above.
TEST_F(TrainingRunTest, DISABLED_PlaysTheScriptAgainWhenAsked)
{
    const char* folder = std::getenv(kTrainingRunFolderVar);
    ASSERT_TRUE(folder && folder[0]) << "run by RecordedLessonRunReplaysTickForTickInAFreshProcess";
    TrainingRunSeen seen;
    std::vector<UInt64> hashes;
    PlayTheScript(&seen, &hashes);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(replay::WriteReplayedRun(std::string(folder) + "/" + kTrainingRunHashes, hashes, mainSEED));
}

#endif

}  // namespace
