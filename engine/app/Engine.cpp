#include "engine/app/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Whether the program is built with a sanitizer, which checks at exit.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GH3_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(leak_sanitizer)
#define GH3_SANITIZED 1
#endif
#endif
#ifndef GH3_SANITIZED
#define GH3_SANITIZED 0
#endif

#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/app/Dialogs.h"
#include "engine/core/Files.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/app/Menus.h"
#include "engine/app/NibDialogs.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "engine/core/ProgramUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Memory.h"
#include "platform/Menus.h"
#include "platform/OSUtils.h"
#include "platform/Time.h"
#include "platform/Windows.h"

// The allocation operators are in engine/core/Allocation.

// ---------------------------------------------------------------------------
// Globals

UInt8 cursorVIS = 0;
UInt8 animON = 0;
UInt8 shuttingDown = 0;


SInt16 genevaFONT = 0, chicagoFONT = 0, monacoFONT = 0;
UInt8 grayINDEX[16];
UInt16 grayRGBINDEX[16];
UInt8 hasPowerMGR = 0;

namespace {

ExitProc exitProc = nullptr;

// Mouse-down, mouse-up, key-down, key-up and auto-key events.
constexpr UInt16 kFlushMouseAndKeys = 62;

bool toolboxDone = false;
bool startupDone = false;

void CopyPath(char* dst, const std::string& src) { std::snprintf(dst, kFolderPathMax, "%s", src.c_str()); }

// The POSIX path of a folder the platform finds by type; empty on failure.
std::string FolderPath(OSType type)
{
    FSRef ref;
    if (mac::FSFindFolder(mac::kOnAppropriateDisk, type, mac::kDontCreateFolder, &ref) != mac::noErr) return {};
    return ref.path;
}

void SetPattern(UInt8* pat, UInt8 even, UInt8 odd)
{
    for (int i = 0; i < 8; ++i) pat[i] = (i & 1) ? odd : even;
}

// While it is installed, waits on the main thread step the clock instead of
// sleeping (what is waited for is not shown); the clock it replaced comes
// back when it goes.
class UnseenClock : public mac::Clock {
public:
    UnseenClock() : previous(mac::CurrentClock()) { mac::SetClock(this); }
    ~UnseenClock() override { mac::SetClock(&previous); }
    UnseenClock(const UnseenClock&) = delete;
    UnseenClock& operator=(const UnseenClock&) = delete;
    UInt64 Nanoseconds() override { return previous.Nanoseconds() + ahead; }
    void SleepUntil(UInt64 t) override
    {
        const UInt64 now = Nanoseconds();
        if (t > now) ahead += t - now;
    }

private:
    mac::Clock& previous;
    UInt64 ahead = 0;
};

// Leaves the process: status 1 after a fatal error, else 0.
//
// Everything the player keeps is on disk by now: each save writes its file
// whole and flushes it to the disk before it returns, and the file layer
// holds nothing that an exit would still write. What is left is memory,
// threads, the window and the sound device, which the process's end takes
// back at once; the exit handlers and destructors that would free them one
// by one (and close the sound device, which first plays out its buffers)
// only keep the program on screen longer. So the process ends without them,
// its output flushed. Under the sanitizers it ends through exit, where they
// make their final checks (the leak checker's above all).
void EndProcess()
{
    std::fflush(nullptr);
    int status = errorShutdown ? EXIT_FAILURE : EXIT_SUCCESS;
    if (exitProc) {
        exitProc(status);
        return;
    }
#if GH3_SANITIZED
    std::exit(status);
#else
    std::_Exit(status);
#endif
}

}  // namespace

// ---------------------------------------------------------------------------
// Start-up

void ToolBoxInit()
{
    if (toolboxDone) return;
    toolboxDone = true;
    InitTime();
    mac::InitCursor();
    InitGlobals();
}

void InitGlobals()
{
    mainDEVICE = mac::GetMainDevice();
    cursorVIS = 1;
    animON = 1;
    inputMouseON = 1;
    whiteRGB = {65535, 65535, 65535};
    grayRGB = {32768, 32768, 32768};
    greyRGB = {32768, 32768, 32768};
    redRGB = {65535, 0, 0};
    greenRGB = {0, 65535, 0};
    blueRGB = {0, 0, 65535};
    SetPattern(blackPATT, 0xFF, 0xFF);
    SetPattern(whitePATT, 0x00, 0x00);
    SetPattern(grayPATT, 0xAA, 0x55);
    if (curFile) SwitchFile(curFile);
}

void BuildGrayTables(UInt8 depth)
{
    for (int i = 0; i < 16; ++i) {
        grayINDEX[i] = UInt8((i - 8 * (i >= 8)) * 32 + (i >= 8 ? 31 : 0));
        if (depth == 8) {
            grayRGBINDEX[i] = grayINDEX[i];
        } else if (depth == 16) {
            UInt32 c = (65535u - 4369u * UInt32(i)) >> 11;
            grayRGBINDEX[i] = UInt16(c * 1024 + c * 32 + c);
        }
    }
}

void Startup()
{
    if (startupDone) return;
    startupDone = true;
    UInt32 secs = 0;
    mac::GetDateTime(&secs);
    mainSEED = secs;

    InitAppleEvents();
    InitAllEvents();
    InitDialogs();

    // A game folder of its own (GH3_HOME) that cannot be made or written
    // stops the program here, before anything is written anywhere else.
    std::string portable;
    if (OSErr err = mac::CheckPortableHome(&portable)) {
        Str255 folder;
        folder[0] = UInt8(portable.size() < 255 ? portable.size() : 255);
        std::memcpy(folder + 1, portable.data(), folder[0]);
        ParamText_(folder, nullptr, nullptr, nullptr);
        ErrorDialog("The game's folder \"^0\" (GH3_HOME) could not be made or written."_p, err, 0, 1);
        return;
    }

    SetUpHomeFile();
    if (!desktopFOLD.found) FindDesktopFolder(&desktopFOLD);

    if (homeFILE.found) {
        if (APPL.bundleResources) ActivateBundleResources(nullptr);
        mac::GetFNum("Geneva"_p, &genevaFONT);
        mac::GetFNum("Chicago"_p, &chicagoFONT);
        mac::GetFNum("Monaco"_p, &monacoFONT);
    } else {
        AlertDialog("Fonts could not be activated in the home file."_p, ""_p, "OK"_p);
    }

    RegisterIconCode(APPL.creator, 128);
    PushFile();
    SwitchFile(&hvelFILE);
    RegisterIconCode(mac::FourCC("gmpd"), 2015);
    RegisterIconCode(mac::FourCC("fdbk"), 2019);
    RegisterIconCode(mac::FourCC("audi"), 2017);
    RegisterIconCode(mac::FourCC("kbrd"), 2023);
    RegisterIconCode(mac::FourCC("onln"), 2024);
    PopFile();

    BuildGrayTables(APPL.gameDepth);

    CheckSystemVersion();
    SetupProcessInfo();
    InitScaleTable();
    if (APPL.keyTask) InstallTaskKeys();

    // There is no power manager to tell about user activity.
    hasPowerMGR = 0;

    mac::FlushEvents(kFlushMouseAndKeys, 0);
    UpdateTime();
}

void InitWindowGL(SInt16 width, SInt16 height)
{
    mainRECT = Rect{0, 0, height, width};
    Rect screen = mac::MainScreenBounds();
    SInt16 left = SInt16(screen.left + (screen.right - screen.left) / 2 - width / 2);
    SInt16 top = SInt16(screen.top + (screen.bottom - screen.top) / 2 - height / 2);
    offsH = left;
    offsV = top;
    windCORN = Point{top, left};
    windSIZE = Point{height, width};

    Rect bounds{top, left, SInt16(top + height), SInt16(left + width)};
    mac::WindowRef window = nullptr;
    if (mac::CreateNewWindow(mac::kMovableAlertWindowClass, mac::kWindowCloseBoxAttribute, &bounds, &window) !=
            mac::noErr ||
        !window) {
        ErrorDialog("Failed to create the game window."_p, "WindowInitGL()"_p, 0, 1);
        return;
    }
    mainWIND = window;
    mac::SetWTitle(window, APPL.name);
    mac::SetWindowContentColor(window, &APPL.contentColor);
    mac::ShowWindow(window);
    mac::LockPortBits(mac::GetWindowPort(window));

    if (APPL.gameWindow) {
        CreatePixMap(APPL.gameDepth, &buildPMAP, &mainRECT, 1, 1, 1);
        if (!buildPMAP) {
            ErrorDialog("Failed to create the buildPMAP."_p, "WindowInitGL()"_p, 0, 1);
            return;
        }
        buildWORLD = GetPixMapGWorld(buildPMAP);
        buildBASE = mac::GetPixBaseAddr(buildPMAP);
        buildROWB = (*buildPMAP)->rowBytes & 0x7FFF;
        mac::CGrafPtr savePort = nullptr;
        mac::GDHandle saveDevice = nullptr;
        mac::GetGWorld(&savePort, &saveDevice);
        mac::SetGWorld(buildWORLD, nullptr);
        mac::RGBForeColor(&APPL.contentColor);
        mac::PaintRect(&mainRECT);
        const mac::RGBColor black{0, 0, 0};
        mac::RGBForeColor(&black);
        mac::SetGWorld(savePort, saveDevice);
        LockGameWindow();
        FullScreenMode(mainPREFS.FullScreen());
    }

    // A headless run presents nothing: its window has no OpenGL.
    if (!mac::HeadlessVideo() && !HV_BuildGLForWindow(window)) {
        ErrorDialog("Error:  BuildGLForWindow()"_p, "WindowInitGL()"_p, 0, 1);
        return;
    }
    // The window is on screen: it shows the build pixmap (its content colour)
    // at once, not whatever the new drawable holds until the first frame.
    if (APPL.gameWindow) FlushToScreen();
    mac::TextFont(chicagoFONT);
}

void ActivateBundleResources(void*)
{
    std::string app = FolderPath(mac::kThisApplicationFolderType);
    if (app.empty()) {
        ErrorDialog("CFBundleGetMainBundle() failed."_p, "ActivateBundleResources()"_p, 0, 1);
        return;
    }
    // Without an installed data folder (a build tree, tests) the
    // application's own folder stands in for it: whoever needs a data file
    // reports its absence.
    std::string res = FolderPath(mac::kThisApplicationResourcesFolderType);
    if (res.empty()) res = app;
    CopyPath(appFolderURL, app);
    CopyPath(resourcesFoldURL, res);
    CopyPath(fontsFoldURL, res + "/Fonts");
    CopyPath(soundsFoldURL, res + "/Sounds");
    CopyPath(musicFoldURL, res + "/Music");
    CopyPath(layoutsFoldURL, res + "/Layouts");
    LoadHVEngineNib();
}

void DeactivateBundleResources()
{
    for (char* p : {appFolderURL, resourcesFoldURL, fontsFoldURL, soundsFoldURL, musicFoldURL, layoutsFoldURL})
        p[0] = 0;
}

void SetupProcessInfo() {}
void CheckSystemVersion() {}

mac::CCrsrHandle currentCURS = nullptr;

void SetApplCursor()
{
    if (currentCURS)
        mac::SetCCursor(currentCURS);
    else
        mac::SetThemeCursor(mac::kThemeArrowCursor);
}

mac::PixMapHandle GetGWorldPixMap2(mac::CGrafPtr port) { return port ? mac::GetPortPixMap(port) : nullptr; }

void ClearWindowUpdate()
{
    mac::CGrafPtr port = nullptr;
    mac::GDHandle device = nullptr;
    mac::GetGWorld(&port, &device);
    mac::SetGWorld(port, device);
}

// ---------------------------------------------------------------------------
// Shut-down

void Shutdown(bool returnAfter)
{
    // A fatal error raised by the shut-down itself ends the process at once.
    if (shuttingDown) {
        if (!returnAfter) EndProcess();
        return;
    }
    shuttingDown = 1;
    // When the process ends here, the game window and its OpenGL context go
    // with it: the window system takes a process's windows away the moment
    // it ends, whereas hiding or disposing of a full-screen window first
    // takes it out of full screen and waits for the window manager's answer.
    // Returning, the player sees the window go at once; the rest is taken
    // down behind it.
    const bool windowGoes = returnAfter;
    if (mainWIND && windowGoes) mac::HideWindow(mainWIND);
    DisposeSoundMixer();
    DisposeMusicMixer();
    DisposeMusicProcess();

    RemoveTaskKeys();
    DisposeScaleTable();

    if (APPL.bundleResources) DeactivateBundleResources();

    if (GameWindowLocked()) UnlockGameWindow();
    if (mainWIND && windowGoes) {
        HV_DisposeGLForWindow(mainWIND);
        mac::UnlockPortBits(mac::GetWindowPort(mainWIND));
        mac::DisposeWindow(mainWIND);
        mainWIND = nullptr;
    }
    if (buildPMAP) {
        DestroyPixMap(&buildPMAP);
        buildWORLD = nullptr;
        buildBASE = nullptr;
        buildROWB = 0;
    }
    // The highlight's tiles, made at the first pressed button.
    DisposeScratchPixMaps();
    if (APPL.gameWindow) {
        if (blackWind) {
            mac::DisposeWindow(blackWind);
            blackWind = nullptr;
        }
        // The fades are made on the game window's frames: none is presented
        // any more, so nobody sees this one, and its waits pass at once
        // rather than keep the program from ending.
        UnseenClock unseen;
        APPL.VideoFadeIn();
    }
    DisposeGameWindow();
    mac::DisposeAllMenus();
    menuBarINIT = 0;

    mac::SetThemeCursor(mac::kThemeArrowCursor);
    if (!cursorVIS) {
        mac::ShowCursor();
        cursorVIS = 1;
    }

    DisposeInputSprockets();
    APPL.DisposeGlobals();
    mac::FlushEvents(kFlushMouseAndKeys, 0);

    if (!returnAfter) EndProcess();
}

void SetShutdownExitForTesting(ExitProc proc) { exitProc = proc; }

void ResetStartupForTesting()
{
    toolboxDone = false;
    startupDone = false;
    shuttingDown = 0;
}
