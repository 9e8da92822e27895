// The hero's colour chooser on the screen: centred, in the parchment look,
// its preview showing the colour being chosen; worked by the keys, the pad
// and the mouse; the picture under it back afterwards.
#include "game/frontend/ColourChooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/app/Events.h"
#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "game/frontend/WidgetPictures.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "platform/ColorPicker.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/game/frontend/ChooserScript.h"

namespace colourchoosertest {

using enginewindowtest::kWinLeft;
using enginewindowtest::kWinTop;

// SDL scancodes of the arrows and the keypad's Enter.
constexpr int kRightKey = 79, kLeftKey = 80, kDownKey = 81, kUpKey = 82, kEnterKey = 88;

UInt16 Pixel15(const mac::RGBColor& c)
{
    return UInt16((c.red >> 11) << 10 | (c.green >> 11) << 5 | (c.blue >> 11));
}

mac::RGBColor Colour(UInt8 r, UInt8 g, UInt8 b)
{
    return mac::RGBColor{UInt16(r * 0x101), UInt16(g * 0x101), UInt16(b * 0x101)};
}

// The chooser shown in a game window over a build pixmap of a pattern; each
// pass keeps the screen as the pass before left it, then runs the next step
// of `script`.
class ColourChooserTest : public choosertest::ChooserScriptTest {
protected:
    void SetUp() override
    {
        ChooserScriptTest::SetUp();
        if (HasFatalFailure()) return;
        shown.clear();
        colourChooserTickTRACE = [] {
            shown.push_back(Screen());
            Pass();
        };
    }
    void TearDown() override
    {
        colourChooserTickTRACE = nullptr;
        ChooserScriptTest::TearDown();
    }

    static std::vector<UInt16> Screen()
    {
        std::vector<UInt16> out;
        for (int y = 0; y < 480; ++y) {
            const auto* row = reinterpret_cast<const UInt16*>(mac::GetPixBaseAddr(buildPMAP) +
                                                              y * mac::GetPixRowBytes(buildPMAP));
            out.insert(out.end(), row, row + 640);
        }
        return out;
    }
    // Steps: the mouse pressed at (h, v) of the game's screen, dragged to
    // (toH, v) over a few passes and let go there.
    static void Drag(SInt16 h, SInt16 v, SInt16 toH)
    {
        const SInt16 dh = kWinLeft, dv = kWinTop;
        script.push_back([=] {
            mac::InjectMouseMotion(SInt16(h + dh), SInt16(v + dv));
            mac::InjectMouseButton(1, true, SInt16(h + dh), SInt16(v + dv));
        });
        for (int k = 1; k <= 3; ++k)
            script.push_back([=] { mac::InjectMouseMotion(SInt16(h + (toH - h) * k / 3 + dh), SInt16(v + dv)); });
        script.push_back([=] { mac::InjectMouseButton(1, false, SInt16(toH + dh), SInt16(v + dv)); });
        script.push_back([] {});
    }

    static inline std::vector<std::vector<UInt16>> shown;  // the screen at the start of each pass
};

// Worked by the keys, the pad or the mouse, the chooser gives the colour
// set, and its preview shows that colour once it is set; Escape, the pad's
// escape and Cancel give nothing. The panel is the game's parchment,
// centred on the screen; the picture under it is back afterwards.
TEST_F(ColourChooserTest, ItGivesTheColourSetWhichThePreviewShowsCentredInTheParchmentLook)
{
    const mac::RGBColor start = Colour(64, 128, 192);
    const Rect preview = ColourChooserPreview();
    // The red slider's track runs from value 0 at this column, on this row.
    const Rect panel = ColourChooserPanel();
    const SInt16 redRow = SInt16(panel.top + 52 + 8), redZero = SInt16(panel.left + 88 + 1);
    const struct {
        const char* way;
        std::function<void()> input;
        bool chosen;
        mac::RGBColor colour;
    } cases[] = {
        {"Right twice, Return",
         [] {
             Key(kRightKey);
             Key(kRightKey);
             Key(mac::scan::Return);
         },
         true, Colour(80, 128, 192)},
        {"Down, Left, Enter",
         [] {
             Key(kDownKey);
             Key(kLeftKey);
             Key(kEnterKey);
         },
         true, Colour(64, 120, 192)},
        {"down past the last, Up, Right",
         [] {
             for (int i = 0; i < 4; ++i) Key(kDownKey);
             Key(kUpKey);
             Key(kRightKey);
             Key(mac::scan::Return);
         },
         true, Colour(64, 136, 192)},
        {"pad down, right, fire",
         [] {
             Pad(&InputData::down);
             Pad(&InputData::down);
             Pad(&InputData::right);
             Pad(&InputData::shoot);
         },
         true, Colour(64, 128, 200)},
        {"the red knob dragged to 250, Return",
         [=] {
             Drag(SInt16(redZero + 64), redRow, SInt16(redZero + 250));
             Key(mac::scan::Return);
         },
         true, Colour(250, 128, 192)},
        {"Right, Escape",
         [] {
             Key(kRightKey);
             Key(mac::scan::Escape);
         },
         false, Colour(1, 2, 3)},
        {"pad escape", [] { Pad(&InputData::escape); }, false, Colour(1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        mac::ResetEventsForTesting();
        theEVENT = mac::EventRecord{};
        heroINPUT = InputData{};
        applQUIT = 0;
        script.clear();
        shown.clear();
        passes = 0;
        script.push_back([] {});  // a first pass that only draws
        c.input();
        const size_t steps = script.size();
        mac::RGBColor got = Colour(1, 2, 3);
        EXPECT_EQ(ChooseColour("Choose shirt color"_p, start, &got), c.chosen);
        EXPECT_EQ(got.red, c.colour.red);
        EXPECT_EQ(got.green, c.colour.green);
        EXPECT_EQ(got.blue, c.colour.blue);
        EXPECT_GE(passes, int(steps) - 1);
        EXPECT_LT(passes, int(steps) + 20) << "the chooser did not end on its input";
        EXPECT_TRUE(PictureIntact());
        ASSERT_GE(shown.size(), 2u);

        // The last screen before the confirming key: the preview all in the
        // colour chosen (as the 16-bit screen holds it).
        if (c.chosen) {
            const std::vector<UInt16>& s = shown[shown.size() - 2];
            int wrong = 0;
            for (int v = preview.top; v < preview.bottom; ++v)
                for (int h = preview.left; h < preview.right; ++h) wrong += s[size_t(v) * 640 + h] != Pixel15(c.colour);
            EXPECT_EQ(wrong, 0) << "preview pixels not in the chosen colour";
            EXPECT_GE(preview.bottom - preview.top, 24);
            EXPECT_GE(preview.right - preview.left, 24);
        }
        // The parchment: a field centred on the screen, most of the panel.
        const std::vector<UInt16>& s = shown.back();
        int left = 640, right = 0, top = 480, bottom = 0, count = 0;
        for (int v = 0; v < 480; ++v)
            for (int h = 0; h < 640; ++h)
                if (s[size_t(v) * 640 + h] == kPanelParchment) {
                    left = std::min(left, h), right = std::max(right, h + 1);
                    top = std::min(top, v), bottom = std::max(bottom, v + 1);
                    ++count;
                }
        EXPECT_NEAR((left + right) / 2.0, 320, 1) << "centred across";
        EXPECT_NEAR((top + bottom) / 2.0, 240, 1) << "centred down";
        EXPECT_GT(right - left, 300);
        EXPECT_GT(count, (right - left) * (bottom - top) / 2) << "a parchment field, not scattered pixels";
    }
}

// Without a display the reporter answers, as for the platform's chooser:
// a colour answer is the colour chosen, any other answer cancels.
TEST_F(ColourChooserTest, HeadlessTheReporterAnswers)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    mac::ReporterScript(mac::ColorPickerAnswer(0xFF, 0x80, 0x00));
    mac::RGBColor got = Colour(1, 2, 3);
    EXPECT_TRUE(ChooseColour("Choose hair color"_p, Colour(0, 0, 0), &got));
    EXPECT_EQ(got.red, 0xFFFF);
    EXPECT_EQ(got.green, 0x8080);
    EXPECT_EQ(got.blue, 0);
    mac::ReporterScript(0);
    got = Colour(1, 2, 3);
    EXPECT_FALSE(ChooseColour("Choose hair color"_p, Colour(0, 0, 0), &got));
    EXPECT_EQ(got.red, Colour(1, 2, 3).red);
    EXPECT_EQ(passes, 0) << "nothing shown";
}

}  // namespace colourchoosertest
