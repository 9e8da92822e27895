// A fixture for the modal views over the game (the handbook, the telescope):
// the game window with a 640 x 480 build pixmap holding a plain game view
// (kViewGround), the views' shown path forced, no input, frames shown, the
// frame clock just restarted, and a counter of the views' passes
// (handbookTickTRACE) that runs the test's step first. A view that a failing
// test never ends is ended as the program quits after 3000 passes.
// Everything it changes is put back afterwards.
#pragma once

#include <functional>

#include "engine/core/Appl.h"
#include "game/frontend/Handbook.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/game/render/RenderPixMaps.h"

namespace modalviewtest {

constexpr UInt16 kViewGround = rendertest::Rgb15(4, 20, 8);

class ModalViewTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        APPL.gameDepth = 16;
        pixmaps.Make(&buildPMAP, mainRECT, kViewGround);
        mac::SetDialogDisplay(mac::DialogDisplay::kShown);
        heroINPUT = InputData{};
        applQUIT = quitEVENT = 0;
        frameSHOWN = 1;
        passes = 0;
        step = nullptr;
        handbookTickTRACE = [] {
            if (step) step(passes);
            if (++passes > 3000) applQUIT = 1;
        };
        ResetFPSTimer();
    }
    void TearDown() override
    {
        handbookTickTRACE = nullptr;
        step = nullptr;
        heroINPUT = InputData{};
        applQUIT = quitEVENT = 0;
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        GameWindowTest::TearDown();
    }

    static inline int passes = 0;
    // Run at the start of each pass with the pass's number (from 0).
    static inline std::function<void(int)> step;
    rendertest::SwappedPixMaps pixmaps;
};

}  // namespace modalviewtest
