// The colour chooser shown in a real window (SDL's offscreen driver when
// there is no display): it draws its prompt and controls where the player
// sees them, a click on a slider sets that channel, OK confirms and Cancel
// leaves the colour alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/ColorPicker.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "platform/Windows.h"
#include "tests/platform/ActionScript.h"

namespace {

using namespace mac;
using actionscript::script;

class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEventsForTesting();
        ResetControlsForTesting();
        ReporterReset();
        ReporterSetEcho(false);
        SetDialogDisplay(DialogDisplay::kShown);
        script.clear();
        InstallEventLoopTimer(GetCurrentEventLoop(), 0.02, 0.02, actionscript::RunNextAction, nullptr, &timer);
    }
    void TearDown() override
    {
        RemoveEventLoopTimer(timer);
        script.clear();
        SetDialogDisplay(DialogDisplay::kAuto);
        ResetControlsForTesting();
        ReporterSetEcho(true);
    }
    // A click at a point of the front window's content.
    static void ClickAt(SInt16 h, SInt16 v)
    {
        Rect content{};
        GetWindowBounds(FrontWindow(), kWindowContentRgn, &content);
        InjectMouseButton(1, true, SInt16(content.left + h), SInt16(content.top + v));
        InjectMouseButton(1, false, SInt16(content.left + h), SInt16(content.top + v));
    }
    EventLoopTimerRef timer = nullptr;
};

// The chooser's window is 320 x 176: the red slider spans h 80-304 at v 52-72,
// OK and Cancel sit at its foot (v 144-164; OK h 224-304, Cancel h 132-212).
constexpr SInt16 kRedSliderV = 62, kSliderRightH = 303, kButtonV = 154, kOKH = 264, kCancelH = 172;

TEST_F(ColorPickerTest, AShownChooserDrawsItselfAndTakesClicks)
{
    std::string title;
    UInt32 face = 0, okFrame = 0, promptRow = 0;
    script.push_back([&] {
        WindowRef w = FrontWindow();
        Str255 t{};
        GetWTitle(w, t);
        title.assign(reinterpret_cast<const char*>(t + 1), t[0]);
        // The window's own port holds what the player sees of it.
        CGrafPtr port = GetWindowPort(w);
        if (!port || !port->portPixMap) return;
        const PixMap* pm = *port->portPixMap;
        auto pixel = [&](int h, int v) {
            return reinterpret_cast<const UInt32*>(pm->baseAddr + v * (pm->rowBytes & 0x7FFF))[h] & 0xFFFFFF;
        };
        face = pixel(4, 4);
        okFrame = pixel(kOKH, 144);
        for (int h = 16; h < 200; ++h) promptRow += pixel(h, 22) != face ? 1 : 0;
    });
    script.push_back([] { ClickAt(kSliderRightH, kRedSliderV); });
    script.push_back([] { ClickAt(kOKH, kButtonV); });

    const RGBColor start{0x1000, 0x8080, 0x4040};
    RGBColor picked{};
    ParamText("shirt"_p, nullptr, nullptr, nullptr);
    EXPECT_TRUE(GetColor(Point{320, 240}, "Choose ^0 color\xC9"_p, &start, &picked));
    ParamText(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(title, "Choose shirt color\xC9") << "the prompt names the window";
    EXPECT_NE(okFrame, face) << "the OK button is drawn";
    EXPECT_GT(promptRow, 0u) << "the prompt is drawn";
    EXPECT_EQ(picked.red, 0xFFFF) << "the click at the slider's right end";
    EXPECT_EQ(picked.green, 0x8080);
    EXPECT_EQ(picked.blue, 0x4040);
    EXPECT_EQ(ReporterCount(), 0) << "no reporter stood in for the window";

    // Cancel: false, and the colour given back untouched.
    script.push_back([] { ClickAt(kSliderRightH, kRedSliderV); });
    script.push_back([] { ClickAt(kCancelH, kButtonV); });
    RGBColor untouched{1, 2, 3};
    EXPECT_FALSE(GetColor(Point{320, 240}, "Pick"_p, &start, &untouched));
    EXPECT_EQ(untouched.red, 1);
    EXPECT_EQ(untouched.blue, 3);
}

}  // namespace
