// The demo recorder's program:
//   gh3_demorecorder <script> <data folder> [<output folder>] [--trace N]
// Brings the game up headless on the built data folder, with the player's
// folders in a temporary folder of its own, on a clock that only the game
// steps (no real-time waits: a minute of play records in seconds). It makes
// the script's demo hero, starts the game's recorder with the script's seed
// and clock, plays the script's keys tick by tick into the game screen and
// saves the recording through the game's own SaveDemo. The demo goes into
// the output folder (the data folder unless given) under the script's file
// name without its ".txt", what the run passed beside it as
// "<name>.checkpoints". A wait not reached within its limit, a game that ends
// before the script, and a route that misses what the script expects (its
// rooms in order, its doors, throws and defeated creatures) are failures,
// named on the error output. --trace N prints the hero's room and place
// every N ticks, for writing scripts. Exits 0 on success, 1 on a failure
// (nothing is left half written), 2 on misuse.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/GameWindow.h"
#include "engine/app/Screens.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "game/frontend/HeroList.h"
#include "game/render/GameView.h"
#include "game/render/ScreenEffects.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/InputHooks.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "tools/demo/DemoScript.h"
#include "tools/demo/HeadlessGame.h"
#include "tools/demo/RouteWatch.h"

namespace {

namespace fs = std::filesystem;

// The run in progress, for the frame driver's step hook.
struct Recording {
    const DemoScript* script = nullptr;
    std::string scriptName;
    RouteWatch watch;
    size_t step = 0;       // the script's step in force
    UInt32 stepTicks = 0;  // the ticks it has been in force
    bool done = false;     // the script has run out, or a wait has failed
    std::string failure;   // why the recording stopped short
    std::vector<int> held;
    bool button = false;
    UInt32 trace = 0;  // print every this many ticks (0: never)
};
Recording run;

// Puts a step's input in force: keys let go and pressed, the mouse moved,
// the button.
void HoldInput(const DemoScript::Step* step)
{
    static const std::vector<int> none;
    const std::vector<int>& keys = step ? step->keys : none;
    for (int k : run.held)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) mac::InjectKey(k, false);
    for (int k : keys)
        if (std::find(run.held.begin(), run.held.end(), k) == run.held.end()) mac::InjectKey(k, true);
    run.held = keys;
    static SInt16 h = 320, v = 240;
    if (step && step->moveMouse) {
        h = step->mouseH;
        v = step->mouseV;
        mac::InjectMouseMotion(h, v);
    }
    const bool button = step && step->button;
    if (button != run.button) mac::InjectMouseButton(1, button, h, v);
    run.button = button;
    mac::PumpEvents();
}

// The room, the hero's place (his rect's left and bottom) and action.
std::string HeroPlace()
{
    char text[160];
    std::snprintf(text, sizeof text, "%.*s, hero at %d,%d action %d", int(levelNAME[0]),
                  reinterpret_cast<const char*>(levelNAME) + 1, int(HERO.rect.left), int(HERO.rect.bottom),
                  int(HERO.action));
    return text;
}

void PrintTrace(UInt32 tick)
{
    std::printf(
        "tick %5u  line %3d  %-20.*s hero %4d,%4d action %4d  lives %d health %d rocks %d  mouse %d,%d  defeated %u  "
        "bosses",
        unsigned(tick), run.step < run.script->steps.size() ? run.script->steps[run.step].line : 0, int(levelNAME[0]),
        reinterpret_cast<const char*>(levelNAME) + 1, int(HERO.rect.left), int(HERO.rect.bottom), int(HERO.action),
        int(heroFILE.info.currentLives), int(HERO.health), int(heroFILE.info.rocks), int(theMOUSE.h), int(theMOUSE.v),
        unsigned(CountCheckpoints(run.watch.Record(), "defeated")));
    for (UInt32 i = 0; i < _BOSS.Size(); ++i)
        if (_BOSS[i].on) std::printf(" %d@%d,%d", int(_BOSS[i].action), int(_BOSS[i].rect.left), int(_BOSS[i].rect.top));
    std::printf("  rocks flying");
    for (UInt32 i = 0; i < _ROCK.Size(); ++i)
        if (_ROCK[i].on) std::printf(" %d,%d", int(_ROCK[i].rect.left), int(_ROCK[i].rect.top));
    std::printf("  demo %d%%  creatures %s\n", int(mainDEMO.PercentUsed()), LivingCreatures().c_str());
}

// The step in force at this look: a step held for its ticks ends after
// them, one held until a state ends when the game has reached it; a wait
// that reaches its limit first ends the run with a failure.
void NextStep()
{
    const std::vector<DemoScript::Step>& steps = run.script->steps;
    while (run.step < steps.size()) {
        const DemoScript::Step& s = steps[run.step];
        const bool waits = s.until.kind != DemoScript::Wait::kNone;
        if (waits ? WaitReached(s.until, run.watch) : run.stepTicks >= s.ticks) {
            ++run.step;
            run.stepTicks = 0;
            continue;
        }
        if (waits && run.stepTicks >= s.ticks)
            run.failure = run.scriptName + ":" + std::to_string(s.line) + ": not reached within " +
                          std::to_string(s.ticks) + " ticks (" + HeroPlace() + ")";
        return;
    }
}

// At the first step of every tick: the tick is watched, and the input of
// the step in force put in force; once the script has run out, or a wait
// has failed, the recording stops (the game screen then closes).
void OnStep(const char* step)
{
    if (std::strcmp(step, "DoSideExit()") != 0 || run.done) return;
    const UInt32 tick = run.watch.Record().ticks;
    run.watch.Look();
    NextStep();
    if (run.trace && tick % run.trace == 0) PrintTrace(tick);
    if (run.step == run.script->steps.size() || !run.failure.empty()) {
        HoldInput(nullptr);
        mainDEMO.Stop();
        run.done = true;
        return;
    }
    if (run.stepTicks++ == 0) HoldInput(&run.script->steps[run.step]);
}

// The demo hero's file, made and saved as the script gives him, and
// selected.
bool MakeDemoHero(const DemoScript& script)
{
    Str255 name;
    CToPStr(script.hero.c_str(), name);
    heroFILE.New(char(script.skill));
    NewHeroFile(&heroFILE, name, 0, nullptr);
    if (!heroFILE.found) return false;
    HeroInfo& info = heroFILE.info;
    info.rocks = script.rocks;
    info.elixirs = script.elixirs;
    info.warps = script.warps;
    info.keys = script.keys;
    info.bombs = script.bombs;
    heroFILE.weapon = script.weapon;
    gameTIME.Set(char(script.hour), char(script.minute), char(script.second));
    if (heroFILE.Save() != mac::noErr) return false;
    // Selected from his file, as the main screen selects a hero: the
    // profile recorded with is the one the demo file keeps a copy of.
    CloseFile(&heroFILE);
    heroFILE.New(char(script.skill));
    BuildHeroList();
    SelectHero(heroLIST.SelectEntryString(name, 0));
    gameTIME.Set(char(script.hour), char(script.minute), char(script.second));
    return heroLIST.current >= 0 && heroFILE.spec.name[0] != 0;
}

// Copies the file into place under a temporary name first, so that the
// output folder never holds half a file.
bool PlaceFile(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    const fs::path part = to.string() + ".part";
    fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, to, ec);
    if (ec) {
        std::fprintf(stderr, "gh3_demorecorder: cannot write %s: %s\n", to.c_str(), ec.message().c_str());
        fs::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0 && i + 1 < argc) {
            run.trace = UInt32(std::strtoul(argv[++i], nullptr, 10));
            continue;
        }
        args.push_back(argv[i]);
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: %s <script> <data folder> [<output folder>] [--trace N]\n", argv[0]);
        return 2;
    }
    const std::string scriptPath = args[0], data = args[1], out = args.size() == 3 ? args[2] : args[1];
    DemoScript script;
    std::string error;
    if (!ReadDemoScript(scriptPath, &script, &error)) {
        std::fprintf(stderr, "gh3_demorecorder: %s\n", error.c_str());
        return 2;
    }
    std::string demoName = fs::path(scriptPath).stem().string();
    if (demoName.empty() || demoName.size() > 31) {
        std::fprintf(stderr, "gh3_demorecorder: the script's name does not make a demo name\n");
        return 2;
    }
    if (!fs::is_regular_file(fs::path(data) / "GH3 Levels")) {
        std::fprintf(stderr, "gh3_demorecorder: no built data in %s\n", data.c_str());
        return 2;
    }

    const std::string home = MakePrivateHome("gh3-demo");
    if (home.empty()) {
        std::fprintf(stderr, "gh3_demorecorder: cannot make a temporary folder\n");
        return 1;
    }
    static mac::ManualClock clock;
    StartHeadlessGame(data, &clock);
    // Nobody watches: the frames are run but not drawn (the logic runs the
    // same either way).
    frameSHOWN = 0;

    bool ok = MakeDemoHero(script);
    if (!ok) std::fprintf(stderr, "gh3_demorecorder: the demo hero \"%s\" could not be made\n", script.hero.c_str());
    if (ok) {
        PREFS.enhancedFPS = script.enhancedFPS;
        PREFS.spriteShadows = script.spriteShadows;
        CToPStr(script.room.c_str(), demoINFO.levelName);
        mainSEED = script.seed;
        run.script = &script;
        run.scriptName = fs::path(scriptPath).filename().string();
        run.watch.Reset();
        HoldInput(nullptr);
        gameStepTRACE = OnStep;
        // As the main screen records a demo: the recorder on, the game
        // screen run until it closes, the recording saved.
        HideInterface();
        FadeOut_GH(1);
        mainDEMO.Record();
        OpenScreen(&gameSCREEN, false);
        gameStepTRACE = nullptr;
        HoldInput(nullptr);
        if (!run.done) {
            run.failure = run.scriptName + ": the game ended after " + std::to_string(run.watch.Record().ticks) +
                          " ticks, in the step of line " + std::to_string(run.script->steps[run.step].line) + " (" +
                          HeroPlace() + ")";
        }
        if (run.failure.empty()) {
            const std::string missed = RouteMisses(script, run.watch.Record());
            if (!missed.empty()) run.failure = run.scriptName + ": " + missed;
        }
        if (!run.failure.empty()) {
            std::fprintf(stderr, "gh3_demorecorder: %s\n", run.failure.c_str());
            ok = false;
        }
    }
    // Headless, the name asked for is the one proposed: "New Demo". The
    // question is answered here, not by whoever reads the build's output:
    // it is not echoed, and only a report of a failure is passed on.
    if (ok) {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        ok = SaveDemo() == 1;
        mac::ReporterSetEcho(true);
        for (int n = mac::ReporterCount() - 1; !ok && n >= 0; --n)
            if (const mac::ReportRecord* r = mac::ReporterRecent(n); r && r->kind != mac::ReportKind::kInput)
                std::fprintf(stderr, "gh3_demorecorder: %.*s\n", int(r->message[0]), r->message + 1);
    }
    mainDEMO.Reset();
    const fs::path saved = fs::path(home) / "GH3 Demos" / "New Demo";
    ok = ok && PlaceFile(saved, fs::path(out) / demoName);
    if (ok) {
        const std::string checkpoints = (fs::path(out) / (demoName + ".checkpoints")).string();
        const std::string part = checkpoints + ".part";
        std::error_code ec;
        ok = WriteRouteRecord(part, run.watch.Record());
        if (ok) fs::rename(part, checkpoints, ec);
        if (!ok || ec) {
            std::fprintf(stderr, "gh3_demorecorder: cannot write %s\n", checkpoints.c_str());
            ok = false;
        }
    }
    std::error_code ec;
    fs::remove_all(home, ec);
    if (!ok) {
        std::fprintf(stderr, "gh3_demorecorder: no demo was made from %s\n", scriptPath.c_str());
        return 1;
    }
    std::printf("gh3_demorecorder: recorded \"%s\" from %s: %u ticks, %zu checkpoints\n", demoName.c_str(),
                fs::path(scriptPath).filename().c_str(), unsigned(run.watch.Record().ticks),
                run.watch.Record().checkpoints.size());
    return 0;
}
