// How deep the cursor is hidden and whether the window takes every event
// (out of play mode), as a test found them, so that a test that opens play,
// ends a game or runs a dialog in between can put both back. A test left in
// play mode hides the cursor once more with every dialog that follows, until
// one of them expects it shown and finds it still hidden.
#pragma once

#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "platform/Events.h"

struct SavedCursorAndEvents {
    SavedCursorAndEvents()
    {
        hidden = mac::ShowCursorFully();
        mac::HideCursorLevels(hidden);
    }
    void Restore() const
    {
        // Found out of play mode, put back out of it. Found in play mode (a
        // test before left it so), it is not entered again: that would make
        // the play-mode menu anew, which nothing after would free.
        if (allEvents && !AllEventsEnabled()) EnableAllEvents();
        mac::ShowCursorFully();
        mac::HideCursorLevels(hidden);
        cursorVIS = visFlag;
    }

    SInt32 hidden = 0;
    bool allEvents = AllEventsEnabled();
    UInt8 visFlag = cursorVIS;
};
