// The program: fills the application record, brings the engine up, runs the
// first screen and shuts down. Until the game's own screens exist the first
// screen shows a colour test frame, redrawn and presented every pass, until a
// quit request (the window's close box, SIGTERM) or Command-Q or Escape
// closes it. With --show-prefs the preferences dialog runs first.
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
#include "engine/PixelTools.h"
#include "engine/Prefs.h"
#include "engine/Screens.h"
#include "engine/SoundAndMusic.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/Version.h"
#include "platform/Events.h"

namespace {

// Key codes (shifted into the event message's second byte) of Q and Escape.
constexpr SInt32 kQuitKey = 0x0C00;
constexpr SInt32 kEscapeKey = 0x3500;

// x-5-5-5 colours of the test frame's bars: white, yellow, cyan, green,
// magenta, red, blue, black.
constexpr UInt16 kBars[8] = {0x7FFF, 0x7FE0, 0x03FF, 0x03E0, 0x7C1F, 0x7C00, 0x001F, 0x0000};

void CustomEvents() { SendScreenEvent(); }

// The Window menu (minimise, full screen) beside the application menu.
void InitLocalMenus() { InsertWindowMenu(FreeMenuID()); }

// The application record as this game fills it.
void FillApplicationRecord()
{
    APPL.SetName("Gloamhold 3"_p, "GH3"_p);
    APPL.SetCreatorCode(kGameCreator);
    APPL.gameWindow = 1;
    APPL.hasGamePrefs = 1;
    APPL.gameDepth = 16;
    APPL.auxDepth = 16;
    APPL.demoBufferSize = 100000;
    APPL.customEvents = CustomEvents;
    APPL.initLocalMenus = InitLocalMenus;
    // The game's own preference keys and its pane of the preferences window.
    APPL.newCustomPrefs = NewCustomPrefs;
    APPL.loadCustomPrefs = LoadCustomPrefs;
    APPL.saveCustomPrefs = SaveCustomPrefs;
    APPL.prefsDialog = PrefsDialog;
}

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

void Usage(const char* program, FILE* out)
{
    std::fprintf(out,
                 "usage: %s [--version] [--help] [--headless] [--frames N] [--show-prefs]\n"
                 "  --headless     run without a display (SDL's offscreen driver, no sound)\n"
                 "  --frames N     quit after N frames (and tell how many were shown)\n"
                 "  --show-prefs   open the preferences dialog once the program is up\n",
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
    FillApplicationRecord();
    Startup();
    LoadPrefs();
    APPL.InitInputNeeds();
    InitGameWindow();
    InitSoundMixer();
    InitMusicMixer();
    InitMusicProcess();
    // The dialog runs to its end (or quits the program, as its "Quit" does)
    // before the first screen opens.
    if (showPrefs) MainPrefsDialog(0);

    testScreen.frameLimit = frameLimit;
    OpenScreen(&testScreen, false);
    if (frameLimit > 0) std::printf("%d frames shown\n", int(testScreen.frames));

    Shutdown(false);
    return 0;
}
