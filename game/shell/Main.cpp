// The program: fills the application record, brings the engine up, opens the
// data files, loads the game's resources in a fixed order, runs the first
// screen and shuts down. Until the main screen exists the first screen shows
// a colour test frame, redrawn and presented every pass, until a quit request
// (the window's close box, SIGTERM) or Command-Q or Escape closes it. With
// --show-prefs the preferences dialog runs before it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Appl.h"
#include "engine/Clocks.h"
#include "engine/Engine.h"
#include "engine/Events.h"
#include "engine/GameWindow.h"
#include "engine/Menus.h"
#include "engine/PictureUtils.h"
#include "engine/PixMaps.h"
#include "engine/PixelTools.h"
#include "engine/Prefs.h"
#include "engine/Screens.h"
#include "engine/SoundAndMusic.h"
#include "engine/ColorTables.h"
#include "engine/Gamma.h"
#include "engine/Keys.h"
#include "engine/Levels.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/PieceHash.h"
#include "game/shell/Startup.h"
#include "engine/Version.h"
#include "game/shell/Version.h"
#include "platform/Events.h"
#include "platform/Nibs.h"

namespace {

// Key codes (shifted into the event message's second byte) of Q and Escape.
constexpr SInt32 kQuitKey = 0x0C00;
constexpr SInt32 kEscapeKey = 0x3500;

// x-5-5-5 colours of the test frame's bars: white, yellow, cyan, green,
// magenta, red, blue, black.
constexpr UInt16 kBars[8] = {0x7FFF, 0x7FE0, 0x03FF, 0x03E0, 0x7C1F, 0x7C00, 0x001F, 0x0000};

// Colour bars over the top three quarters, the engine's 16 grey levels below,
// and a white marker that walks along the bottom edge so that a still frame
// shows the program is alive. Only 16-bit build pixmaps are drawn.
void DrawTestFrame(SInt32 frame)
{
    if (!buildPMAP || (*buildPMAP)->pixelSize != 16) return;
    Ptr base = mac::GetPixBaseAddr(buildPMAP);
    SInt32 rowBytes = (*buildPMAP)->rowBytes & 0x7FFF;
    SInt32 width = mainRECT.right - mainRECT.left;
    SInt32 height = mainRECT.bottom - mainRECT.top;
    if (!base || width <= 0 || height <= 0) return;
    SInt32 barsBottom = height * 3 / 4;
    SInt32 markerLeft = SInt32(UInt32(frame) * 4u % UInt32(width));
    for (SInt32 y = 0; y < height; ++y) {
        UInt16* row = reinterpret_cast<UInt16*>(base + y * rowBytes);
        for (SInt32 x = 0; x < width; ++x) {
            UInt16 c = y < barsBottom ? kBars[x * 8 / width] : grayRGBINDEX[x * 16 / width];
            if (y >= height - 8 && x >= markerLeft && x < markerLeft + 16) c = 0x7FFF;
            row[x] = c;
        }
    }
}

class TestScreen : public Screen {
public:
    TestScreen()
    {
        wantsSystemEvents = 1;
        SetName("TestScreen"_p);
    }

    void Main() override
    {
        // Command-Q and Escape quit as well as a quit request does.
        const bool quitKey = KeyEvent(kQuitKey, mac::cmdKey) || KeyEvent(kEscapeKey, -1);
        if (GetScreenState() == 1 && (quitEVENT || quitKey || (frameLimit > 0 && frames >= frameLimit))) {
            CloseScreen();
            return;
        }
        DrawTestFrame(frames);
        FlushToScreen();
        ++frames;
        if (GetScreenState() != 1) AdvanceScreenState();
        WaitTicks(1);
    }
    // Opening and closing take one pass each.
    void OpenEffect() override {}
    void CloseEffect() override { AdvanceScreenState(); }

    SInt32 frameLimit = 0;
    SInt32 frames = 0;
};

TestScreen testScreen;

// The first screen until the main screen exists: the test frame, for
// frameLimit frames when that is above 0.
void OpenTestScreen(SInt32 frameLimit)
{
    testScreen.frameLimit = frameLimit;
    OpenScreen(&testScreen, false);
    if (frameLimit > 0) std::printf("%d frames shown\n", int(testScreen.frames));
}

// The key code of Option.
constexpr SInt16 kOptionKey = 61;

// Prepares the room object for every room to come and runs the first screen,
// then saves the preferences and fades out.
void MainProgram(bool showPrefs, SInt32 frameLimit)
{
    StartupStep("MainProgram");
    mac::HideCursor();
    mainLEVEL.firstLayer = 4;
    mainLEVEL.SetActionHV(64, 64);
    mainLEVEL.transparentBack = 1;
    mainLEVEL.AddAssemblyPieceSet("Basic Assembly"_p);
    NewLookupTable(&_HENCH[1].lookup);
    NewLookupTable(&_HENCH[0].lookup);
    for (int i = 0; i < 10; ++i) mainLEVEL.NewPixMap(640, 480, 1);

    // The dialog runs to its end (or quits the program, as its "Quit" does)
    // before the first screen opens.
    if (showPrefs) MainPrefsDialog(0);
    StartupStep("OpenScreen");
    OpenTestScreen(frameLimit);
    SavePrefs();
    StopLoopChannel(loopCHAN[0]);

    // What start-up made for the rooms goes before the engine shuts down.
    DisposeLookupTable(&_HENCH[0].lookup);
    DisposeLookupTable(&_HENCH[1].lookup);
    // The room's pool pixmaps, without the room's own listing alerts.
    while (mac::PixMapHandle p = mainLEVEL.pixmapList.FirstItem()) {
        if (!mainLEVEL.pixmapList.RemoveItem(p)) break;
        DestroyPixMap(&p);
    }
    DisposeResources();
}

void PrintStep(const char* step) { std::printf("step %s\n", step); }

void Usage(const char* program, FILE* out)
{
    std::fprintf(out,
                 "usage: %s [--version] [--help] [--headless] [--frames N] [--show-prefs] [--trace-startup]\n"
                 "  --headless     run without a display (SDL's offscreen driver, no sound)\n"
                 "  --frames N     quit after N frames (and tell how many were shown)\n"
                 "  --show-prefs   open the preferences dialog once the program is up\n"
                 "  --trace-startup  print each step of the start-up as it begins\n",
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
        if (std::strcmp(argv[i], "--show-prefs") == 0) {
            showPrefs = true;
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
    if (headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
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
    StartupStep("LoadPrefs");
    LoadPrefs();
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
    APPL.frameList = frameLIST;
    APPL.frameCount = &curFrame;
    StartupStep("SetRectsRgns");
    SetRectsRgns();
    StartupStep("LoadResources");
    LoadResources();
    StartupStep("SetupPieceHash");
    SetupPieceHash();

    MainProgram(showPrefs, frameLimit);

    StartupStep("Shutdown");
    if (IsFullScreen()) {
        const mac::RGBColor black{0, 0, 0};
        SetGammaColor(&black, nullptr);
    }
    Shutdown(false);
    return 0;
}
