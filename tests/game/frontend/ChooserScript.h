// A fixture for the modal choosers' tests (the files', the demos' and the
// hero's colour chooser): the game window with a 640 x 480 build pixmap
// holding a pattern, the choosers' shown path forced, no pad input, and a
// script of steps that the chooser's tick hook runs one a pass (Pass). A
// chooser that a failing test never ends is ended as the program quits
// after 600 passes. Everything it changes is put back afterwards.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "engine/app/Events.h"
#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "tests/engine/GameWindowFixture.h"

namespace choosertest {

class ChooserScriptTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        mac::ReporterReset();
        mac::SetDialogDisplay(mac::DialogDisplay::kShown);
        APPL.gameDepth = 16;
        heroINPUT = InputData{};
        savedBuild = buildPMAP;
        ASSERT_EQ(CreatePixMap(16, &buildPMAP, &mainRECT, 1, 0, 1), mac::noErr);
        auto* bytes = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(buildPMAP));
        const size_t size = size_t(mac::GetPixRowBytes(buildPMAP)) * 480;
        for (size_t i = 0; i < size; ++i) bytes[i] = UInt8(i * 7 + i / 1280);
        picture.assign(bytes, bytes + size);
        script.clear();
        passes = 0;
    }
    void TearDown() override
    {
        script.clear();
        applQUIT = 0;
        heroINPUT = InputData{};
        if (buildPMAP != savedBuild) DestroyPixMap(&buildPMAP);
        buildPMAP = savedBuild;
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        EnableAllEvents();
        GameWindowTest::TearDown();
    }

    // A pass of the chooser, for its tick hook: counted, the next step run.
    static void Pass()
    {
        if (++passes > 600) applQUIT = 1;
        if (!script.empty()) {
            script.front()();
            script.erase(script.begin());
        }
        mac::PumpEvents();
    }
    // Steps: a key pressed on one pass and let go on the next.
    static void Key(int scancode)
    {
        script.push_back([scancode] { mac::InjectKey(scancode, true); });
        script.push_back([scancode] { mac::InjectKey(scancode, false); });
    }
    // Steps: one of the pad's buttons held for a pass, then let go.
    static void Pad(UInt8 InputData::*button)
    {
        script.push_back([button] { heroINPUT.*button = 1; });
        script.push_back([button] { heroINPUT.*button = 0; });
    }
    bool PictureIntact() const
    {
        const auto* bytes = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(buildPMAP));
        return std::memcmp(bytes, picture.data(), picture.size()) == 0;
    }

    mac::PixMapHandle savedBuild = nullptr;
    std::vector<UInt8> picture;
    static inline std::vector<std::function<void()>> script;
    static inline int passes = 0;
};

}  // namespace choosertest
