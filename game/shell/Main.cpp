// The program: fills the application record, brings the engine up, opens the
// data files, loads the game's resources in a fixed order, plays the intros
// and runs the main screen, inside which the whole game runs, then shuts
// down. --test-run hands the game a level editor's test-run request, as the
// editor's message would; --show-prefs opens the preferences dialog first.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Appl.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/ColorTables.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/LogoScreen.h"
#include "engine/app/Menus.h"
#include "engine/gfx/PixMaps.h"
#include "engine/app/Prefs.h"
#include "engine/app/Screens.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/app/Gamma.h"
#include "engine/app/Keys.h"
#include "engine/rooms/Levels.h"
#include "game/creatures/SpriteMovers.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/PieceHash.h"
#include "game/shell/Startup.h"
#include "game/shell/TestRun.h"
#include "engine/core/Version.h"
#include "game/shell/Version.h"
#include "platform/Events.h"
#include "platform/Nibs.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace {

// The key code of Option.
constexpr SInt16 kOptionKey = 61;

// The henchmen's own lookup tables, made once by MainProgram (through
// PrepareRoomObject). A henchman made in a room is dressed in one of the
// shared henchTABLE tables instead, which DisposeResources frees.
Ptr henchOwnTables[2] = {nullptr, nullptr};

// Releases what start-up made for the game and its rooms, through
// ReleaseRoomObject: the two tables above, the room's pool pixmaps, the
// sky's pixmaps, the fireplace's picture and, by DisposeResources,
// everything LoadResources made. MainProgram calls it once the main screen
// has closed; it is also registered with atexit once the data files are
// open (so it runs before their state is torn down), for the exits that
// skip the end of MainProgram: a fatal error (a damaged data file) ends the
// program from wherever it is found, and what is not released then would
// outlive the registries that hold it. Every part is nulled as it goes, so
// the second call finds nothing left to release. The application record's
// DisposeGlobals hook stays unset.
void ReleaseGameResources() { ReleaseRoomObject(henchOwnTables); }

// The engine logo's passes, counted for the start-up trace: fewer than its
// budget when input ended it.
SInt16 logoPasses = 0;
void CountLogoPass(const LogoPass& pass) { logoPasses = pass.pass; }

// Plays the intros (unless they are switched off, or a test run waits),
// prepares the room object and its sky for every room to come and runs the
// main screen, then saves the preferences and fades out.
void MainProgram(bool showPrefs, bool intros, SInt32 frameLimit)
{
    StartupStep("MainProgram");
    // Hidden once: a second level would outlast every screen that shows it.
    if (mac::CursorIsVisible()) mac::HideCursor();
    if (intros && PREFS.showIntros && !testRunMODE) {
        StartupStep("Intros");
        LumbrelMovie();
        if (startupTRACE) logoPassTRACE = CountLogoPass;
        HVLogoScreen();
        if (startupTRACE) {
            logoPassTRACE = nullptr;
            std::printf("intro logo: %d passes\n", int(logoPasses));
            std::fflush(stdout);
        }
        TitleScreen();
    }
    PrepareRoomObject(henchOwnTables);

    // The dialog runs to its end (or quits the program, as its "Quit" does)
    // before the first screen opens.
    if (showPrefs) MainPrefsDialog(0);
    StartupStep("OpenScreen");
    mainSCREEN.frameLimit = frameLimit;
    OpenScreen(&mainSCREEN, false);
    // Flushed at once: whoever reads it (a test, the start-up benchmark)
    // learns that the frames were shown while the program still quits.
    if (frameLimit > 0) {
        std::printf("%d frames shown\n", int(mainSCREEN.frames));
        std::fflush(stdout);
    }
    SavePrefs();
    // The main screen closes only when the player quits: the window goes
    // at once, without a fade that would keep the program on screen.
    if (IsFrontProcess()) HideInterface();
    StopLoopChannel(loopCHAN[0]);

    // What start-up made for the rooms goes before the engine shuts down.
    ReleaseGameResources();
}

void PrintStep(const char* step) { std::printf("step %s\n", step); }

// At the first step of every game tick: the room, printed when it is not
// the one printed last (a game, a demo playback or a test run entering it).
void PrintRoom(const char* step)
{
    static Str255 printed = {0};
    if (std::strcmp(step, "DoSideExit()") != 0 || EqualStr(printed, levelNAME, 1, 1)) return;
    std::memcpy(printed, levelNAME, size_t(levelNAME[0]) + 1);
    std::printf("room \"%.*s\"\n", int(levelNAME[0]), reinterpret_cast<const char*>(levelNAME) + 1);
    std::fflush(stdout);
}

void Usage(const char* program, FILE* out)
{
    std::fprintf(out,
                 "usage: %s [--version] [--help] [--headless] [--frames N] [--no-intros] [--show-prefs]\n"
                 "          [--trace-startup] [--trace-rooms] [--test-run LEVELS-FILE ROOM] [--start-room ROOM]\n"
                 "  --headless     run without a display (SDL's offscreen driver, no sound)\n"
                 "  --frames N     quit after N frames of every screen together (and tell how many were shown)\n"
                 "  --no-intros    go straight to the main screen this time\n"
                 "  --show-prefs   open the preferences dialog once the program is up\n"
                 "  --trace-startup  print each step of the start-up as it begins\n"
                 "  --trace-rooms  print each room the game enters, as it enters it: room \"NAME\"\n"
                 "  --test-run LEVELS-FILE ROOM  play ROOM of the custom levels file LEVELS-FILE (in\n"
                 "                 \"GH3 Custom Levels\") with the selected hero, as the level editor asks\n"
                 "  --start-room ROOM  open the game in the castle's room ROOM with the selected hero\n",
                 program);
}

}  // namespace

// When the program is built with the leak checker: allocations that system
// libraries keep until the process ends are not ours (SDL's session-bus
// connection under X11).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus\n"; }

int main(int argc, char** argv)
{
    bool headless = false;
    bool showPrefs = false;
    bool intros = true;
    const char* testRunFile = nullptr;
    const char* testRunRoom = nullptr;
    SInt32 frameLimit = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            Usage(argv[0], stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", VersionLine());
            return 0;
        }
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
            continue;
        }
        if (std::strcmp(argv[i], "--trace-startup") == 0) {
            startupTRACE = PrintStep;
            continue;
        }
        if (std::strcmp(argv[i], "--trace-rooms") == 0) {
            gameStepTRACE = PrintRoom;
            continue;
        }
        if (std::strcmp(argv[i], "--show-prefs") == 0) {
            showPrefs = true;
            continue;
        }
        if (std::strcmp(argv[i], "--no-intros") == 0) {
            intros = false;
            continue;
        }
        if (std::strcmp(argv[i], "--test-run") == 0) {
            if (i + 2 >= argc) {
                std::fprintf(stderr, "%s: --test-run needs a levels file and a room\n", argv[0]);
                return 2;
            }
            testRunFile = argv[i + 1];
            testRunRoom = argv[i + 2];
            i += 2;
            continue;
        }
        if (std::strcmp(argv[i], "--start-room") == 0) {
            const size_t length = i + 1 < argc ? std::strlen(argv[i + 1]) : 0;
            if (length == 0 || length > 31) {
                std::fprintf(stderr, "%s: --start-room needs a room name of 1 to 31 characters\n", argv[0]);
                return 2;
            }
            CToPStr(argv[i + 1], startRoomNAME);
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--frames") == 0) {
            char* end = nullptr;
            errno = 0;
            long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (i + 1 >= argc || errno || !end || *end || end == argv[i + 1] || n < 1 || n > 0x7FFFFFFF) {
                std::fprintf(stderr, "%s: --frames needs a whole number from 1 up\n", argv[0]);
                return 2;
            }
            frameLimit = SInt32(n);
            ++i;
            continue;
        }
        std::fprintf(stderr, "%s: unknown option '%s' (try --help)\n", argv[0], argv[i]);
        return 2;
    }
    // The request is checked before anything starts, so a bad one costs
    // nothing.
    UInt8 testRunMessage[kTestRunMessageSize];
    if (testRunFile) {
        std::string error;
        if (!MakeTestRunMessage(testRunFile, testRunRoom, testRunMessage, &error)) {
            std::fprintf(stderr, "%s: --test-run: %s\n", argv[0], error.c_str());
            return 2;
        }
    }
    // Without a display the game would run unseen: that needs asking for.
    if (!headless && !mac::DisplayAvailable()) {
        std::fprintf(stderr, "gloamhold3: no display: set DISPLAY or run with --headless\n");
        return 1;
    }
    if (headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Nobody watches: the main thread's waits and fades step the clock
        // instead of sleeping.
        static mac::SteppedClock steppedClock;
        mac::SetClock(&steppedClock);
        // Nothing is presented: no OpenGL is loaded at all.
        mac::SetHeadlessVideo(true);
    }

    ToolBoxInit();
    mac::InstallTerminationSignal();
    CheckMainDate();
    FillApplicationRecord();
    StartupStep("Startup");
    Startup();
    // A program installed where the player cannot write is fine: everything
    // the game writes goes to the player's own folders.
    for (int i = 0; i < 10; ++i) GetEvent(mac::everyEvent);
    mac::CreateNibReference("Main", &mainNIB);
    StartupStep("InitPadwright");
    InitPadwright();
    StartupStep("OpenDataFiles");
    OpenDataFiles();
    // Registered once the resource chain and the data files are open, so
    // that it runs before their state is torn down at exit.
    std::atexit(ReleaseGameResources);
    // A request for a levels file the custom levels folder does not hold, or
    // holds damaged past reading, would be dropped without a word: it is
    // refused here with what is wrong, as a bad request is.
    const TestRunFileState testRunState =
        testRunFile ? TestRunFileStateOf(testRunMessage) : TestRunFileState::kThere;
    if (testRunState != TestRunFileState::kThere) {
        if (testRunState == TestRunFileState::kMissing)
            std::fprintf(stderr, "%s: --test-run: there is no levels file \"%s\" in the custom levels folder\n",
                         argv[0], testRunFile);
        else
            std::fprintf(stderr,
                         "%s: --test-run: the levels file \"%s\" in the custom levels folder cannot be read: it is "
                         "damaged or cut short\n",
                         argv[0], testRunFile);
        Shutdown(true);
        return 2;
    }
    StartupStep("LoadPrefs");
    LoadPrefs();
    CopyShippedDemos();
    StartupStep("InitInputNeeds");
    APPL.InitInputNeeds();
    if (KeyDown(kOptionKey)) MainPrefsDialog(0);
    StartupStep("InitGameWindow");
    EnableVBLSync();
    InitFading();
    InitGameWindow();
    RestoreGamma();
    StartupStep("InitSoundMixer");
    InitSoundMixer();
    InitMusicMixer();
    InitMusicProcess();
    StartupStep("SetupFrames");
    SetupFrames();
    StartupStep("SetRectsRgns");
    SetRectsRgns();
    StartupStep("LoadResources");
    LoadResources();
    StartupStep("SetupPieceHash");
    SetupPieceHash();
    StartupStep("AssignSpriteTypes");
    AssignSpriteTypes();

    // The request arrives as the editor's event would, before the intros
    // (which a pending test run skips).
    if (testRunFile) {
        if (QueueTestRunRequest(testRunMessage) != mac::noErr)
            std::fprintf(stderr, "%s: --test-run: the request could not be delivered\n", argv[0]);
        for (int i = 0; i < 10 && !testRunMODE; ++i) GetEvent(mac::everyEvent);
    }
    MainProgram(showPrefs, intros, frameLimit);

    StartupStep("Shutdown");
    if (IsFullScreen()) {
        const mac::RGBColor black{0, 0, 0};
        SetGammaColor(&black, nullptr);
    }
    Shutdown(false);
    return 0;
}
