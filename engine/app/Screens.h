// The screen stack. The whole game runs inside it: a screen is an object with
// a fixed set of operations, and OpenScreen pushes one and drives it, pass
// after pass, until it reports that it has closed. A screen opens another from
// inside its own Main, so nesting is the call stack as much as the screen
// stack; the screen below is closed (with its closing effect) while the new
// one runs and re-opened (with its opening effect) when the new one ends.
//
// The state of the current screen (one value for the whole stack): 0 opening,
// 1 running, 2 closing, 3 closed. It is reset to 0 whenever a screen becomes
// current. While a screen's Events handles an update of the main window
// (onlyUpdate), state changes and stack operations are ignored.
#pragma once

#include "engine/core/Templates.h"
#include "platform/MacTypes.h"

class Screen {
public:
    Screen();
    // Screens are global objects and are never deleted through a base pointer.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void SetName(const unsigned char* newName);

    virtual void Initialize();   // once, when first pushed
    virtual void Open();         // each time it becomes current
    virtual void OpenEffect();   // while opening (state 0)
    virtual void Main();         // every pass until closed
    virtual void CloseEffect();  // while closing (state 2)
    virtual void Close();        // each time it stops being current
    virtual void Dispose();      // once, when popped for good
    virtual void Events();       // the current event (SendScreenEvent)

    UInt8 wantsSystemEvents;  // engine event handling and all-events mode for this screen
    UInt8 getsEvents;         // the loop fetches events and polls input devices
    Str255 name;
};

constexpr short kScreenStackSize = 20;

extern Stack<Screen*> screenSTACK;
extern UInt8 onlyUpdate;
extern UInt8 backEVENTS;  // run the engine's event handling for every screen
extern Screen* closeCurrentRemember;
extern Screen* previousSCREEN;
extern Screen* nextSCREEN;

// Runs `screen` until it closes. With `replace` and a current screen, the
// current screen is asked to close and `screen` opens in its place.
void OpenScreen(Screen* screen, bool replace);
// Asks the current screen to close (state 2).
void CloseScreen();
// One pass of the current screen; true while it is not closed.
bool MaintainScreen();
void AdvanceScreenState();
SInt16 GetScreenState();
void SetScreenState(SInt16 s);
Screen* GetCurrentScreen();
bool CheckScreenOpen(Screen* screen);
Screen* GetPreviousScreen();
Screen* GetNextScreen();
// Discards pending input between screens.
void FlushScreenEvents();
// Hands the current event to the current screen's Events; the game's
// CustomEvents hook calls it.
bool SendScreenEvent();
void DrawScreenStatus(short, short);

// For tests: empties the stack and resets every global of the stack.
void ResetScreensForTesting();
