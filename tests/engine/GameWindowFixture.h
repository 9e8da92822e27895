// A test fixture for the engine's widgets: a 640 x 480 game window on the
// offscreen display at (kWinLeft, kWinTop) as the main window, game-window
// and all-events mode, the engine's event record cleared and the manual
// clock running. Everything it changes is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/PixelTools.h"
#include "platform/Events.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace enginewindowtest {

constexpr SInt16 kWinLeft = 30, kWinTop = 40;  // the game window's place on the screen

// A rectangle from its left, top, right and bottom.
inline Rect R(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    return Rect{top, left, bottom, right};
}

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mac::EnsureVideo());
        mac::SetClock(&clock);
        mac::ResetEventsForTesting();
        savedAppl = APPL;
        APPL.gameWindow = 1;
        allEvents = 1;
        theEVENT = mac::EventRecord{};
        gEventREC = &theEVENT;
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        Rect bounds{kWinTop, kWinLeft, SInt16(kWinTop + 480), SInt16(kWinLeft + 640)};
        ASSERT_EQ(mac::CreateNewWindow(mac::kPlainWindowClass, 0, &bounds, &mainWIND), mac::noErr);
    }
    void TearDown() override
    {
        mac::ResetEventsForTesting();
        mac::DisposeWindow(mainWIND);
        mainWIND = nullptr;
        mainRECT = savedMain;
        APPL = savedAppl;
        mac::SetClock(nullptr);
    }

    mac::ManualClock clock;
    ApplInfo savedAppl;
    Rect savedMain{};
};

}  // namespace enginewindowtest
