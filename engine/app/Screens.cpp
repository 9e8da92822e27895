#include "engine/app/Screens.h"

#include <cstring>

#include "engine/app/Dialogs.h"
#include "engine/core/Clocks.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/app/Menus.h"
#include "engine/gfx/PixelTools.h"

Stack<Screen*> screenSTACK(kScreenStackSize);
UInt8 onlyUpdate = 0;
UInt8 backEVENTS = 0;
Screen* closeCurrentRemember = nullptr;
Screen* previousSCREEN = nullptr;
Screen* nextSCREEN = nullptr;

namespace {

// The state of the current screen: 0 opening, 1 running, 2 closing, 3 closed.
SInt16 state = 0;

// Mouse-down, mouse-up, key-down, key-up and auto-key events.
constexpr UInt16 kFlushMouseAndKeys = 62;

}  // namespace

Screen::Screen() : wantsSystemEvents(0), getsEvents(1), name{0} {}

void Screen::SetName(const unsigned char* newName)
{
    if (!newName) {
        name[0] = 0;
        return;
    }
    std::memcpy(name, newName, std::size_t(newName[0]) + 1);
}

void Screen::Initialize() {}
void Screen::Open() {}
void Screen::OpenEffect() { AdvanceScreenState(); }
void Screen::Main() { AdvanceScreenState(); }
void Screen::CloseEffect() { AdvanceScreenState(); }
void Screen::Close() {}
void Screen::Dispose() {}
void Screen::Events() {}

namespace {

// Hides the menu bar for a screen that does not want system events when the
// display is full screen or the bar lies over the game window.
void HideMenuBarFor(Screen* screen)
{
    if (screen->wantsSystemEvents) return;
    GlobalizeMenuBar();
    Rect content = mainWIND ? GetWindowPortRect(mainWIND) : mainRECT;
    if (IsFullScreen() || MenuBarOverlaps(&gMenuBarRECT, &content)) HV_HideMenuBar();
}

bool Push(Screen* screen)
{
    if (screenSTACK.Push(screen)) return true;
    ErrorDialog("The screen stack is full."_p, "OpenScreen()"_p, 0, 0);
    return false;
}

}  // namespace

void FlushScreenEvents()
{
    mac::FlushEvents(kFlushMouseAndKeys, 0);
    FlushTaskKeys();
    FlushInputs();
    theEVENT = mac::EventRecord{0, 0, 0, Point{-32768, -32768}, 0};
    menuCLICKED = 0;
    quitEVENT = 0;
    prefsEVENT = 0;
}

void CloseScreen()
{
    if (onlyUpdate) return;
    FlushScreenEvents();
    if (state != 3) state = 2;
}

void AdvanceScreenState()
{
    if (onlyUpdate) return;
    switch (state) {
    case 0:
        state = 1;
        break;
    case 1:
        FlushScreenEvents();
        state = 2;
        break;
    case 2:
        state = 3;
        break;
    default:
        break;
    }
}

SInt16 GetScreenState() { return state; }

void SetScreenState(SInt16 s)
{
    if (!onlyUpdate) state = s;
}

Screen* GetCurrentScreen()
{
    Screen* s = nullptr;
    screenSTACK.Top(&s);
    return s;
}

bool CheckScreenOpen(Screen* screen) { return screen && screenSTACK.Contains(screen); }
Screen* GetPreviousScreen() { return previousSCREEN; }
Screen* GetNextScreen() { return nextSCREEN; }

bool MaintainScreen()
{
    StartTicks();
    Screen* screen = GetCurrentScreen();
    if (!screen) return false;
    if (state == 0) screen->OpenEffect();
    if (state == 2) screen->CloseEffect();
    if (screen->getsEvents && state != 3) {
        GetEvent(mac::everyEvent, nullptr);
        HandleInputs();
        if (backEVENTS || screen->wantsSystemEvents) HandleEvents();
    }
    if (state != 3) screen->Main();
    return state != 3;
}

void OpenScreen(Screen* screen, bool replace)
{
    if (onlyUpdate || !screen) return;
    Screen* current = GetCurrentScreen();
    if (replace && current) {
        closeCurrentRemember = screen;
        CloseScreen();
        return;
    }

    FlushScreenEvents();
    nextSCREEN = screen;
    if (current) {
        CloseScreen();
        while (MaintainScreen()) {
        }
        current->Close();
    }

    // `current` is the screen that was current before each push: the one
    // closed to make room, then, after a replace, the replaced screen.
    for (;;) {
        previousSCREEN = current;
        nextSCREEN = GetCurrentScreen();
        bool alreadyOpen = CheckScreenOpen(screen);
        if (!Push(screen)) break;
        state = 0;
        FlushScreenEvents();
        HideMenuBarFor(screen);
        if (!alreadyOpen) screen->Initialize();
        if (screen->wantsSystemEvents && AllEventsEnabled())
            EnableAllEvents();
        else
            DisableAllEvents();
        screen->Open();
        while (MaintainScreen()) {
        }

        Screen* done = GetCurrentScreen();
        done->Close();
        if (!alreadyOpen) done->Dispose();
        screenSTACK.Pop(nullptr);
        previousSCREEN = done;
        current = done;

        if (!closeCurrentRemember) break;
        screen = closeCurrentRemember;
        closeCurrentRemember = nullptr;
    }

    // Re-open the screen below.
    Screen* below = nullptr;
    if (!screenSTACK.Pop(&below)) {
        nextSCREEN = nullptr;
        return;
    }
    nextSCREEN = GetCurrentScreen();
    screenSTACK.Push(below);
    state = 0;
    FlushScreenEvents();
    HideMenuBarFor(below);
    if (below->wantsSystemEvents)
        EnableAllEvents();
    else
        DisableAllEvents();
    below->Open();
}

bool SendScreenEvent()
{
    Screen* screen = GetCurrentScreen();
    if (!screen) return false;
    mac::WindowRef window = nullptr;
    Rect r{0, 0, 0, 0};
    bool update = UpdateEvent(&window, &r);
    if (screen->wantsSystemEvents) {
        if (update && window != mainWIND) return false;
        if (update) onlyUpdate = 1;
        screen->Events();
        onlyUpdate = 0;
        return true;
    }
    if (!update || window != mainWIND) return false;
    onlyUpdate = 1;
    screen->Events();
    onlyUpdate = 0;
    return true;
}

void DrawScreenStatus(short, short) {}

void ResetScreensForTesting()
{
    while (screenSTACK.Pop(nullptr)) {
    }
    state = 0;
    onlyUpdate = 0;
    backEVENTS = 0;
    closeCurrentRemember = previousSCREEN = nextSCREEN = nullptr;
}
