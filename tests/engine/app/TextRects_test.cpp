// Styled text in rectangles: the style scrap reader, the text-edit model
// (runs through typing, deleting, styling and the edit scrap), line layout,
// DrawText over a picture, PlaceText from resources, the gradients, the
// colour picker's swatches and the editor's event loop.
#include "engine/app/TextRects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/Appl.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "platform/Events.h"
#include "platform/Memory.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace {

constexpr UInt16 kRed = 0x7C00;
constexpr UInt16 kWhite = 0x7FFF;

mac::RGBColor Black() { return mac::RGBColor{0, 0, 0}; }
mac::RGBColor Colour(UInt16 r, UInt16 g, UInt16 b) { return mac::RGBColor{r, g, b}; }

SInt16 Geneva()
{
    SInt16 f = 0;
    mac::GetFNum("Geneva"_p, &f);
    return f;
}

// A 16-bit offscreen port, current for the test's life.
class TextPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rect r{0, 0, 100, 240};
        ASSERT_EQ(CreatePixMap(16, &pm, &r, 1, 0, 1), 0);
        PushPort();
        mac::SetGWorld(GetPixMapGWorld(pm), nullptr);
        PushTextParams();
        mac::TextFont(Geneva());
        mac::TextSize(12);
        mac::TextFace(0);
        mac::RGBColor black = Black(), white = Colour(0xFFFF, 0xFFFF, 0xFFFF);
        mac::RGBForeColor(&black);
        mac::RGBBackColor(&white);
    }
    void TearDown() override
    {
        PopTextParams();
        PopPort();
        DestroyPixMap(&pm);
    }
    void Fill(UInt16 c)
    {
        for (SInt16 v = 0; v < 100; v++)
            for (SInt16 h = 0; h < 240; h++) Row(v)[h] = c;
    }
    UInt16* Row(SInt16 v) { return reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + v * mac::GetPixRowBytes(pm)); }
    // Pixels of r that are not `c`.
    int Changed(const Rect& r, UInt16 c)
    {
        int n = 0;
        for (SInt16 v = r.top; v < r.bottom; v++)
            for (SInt16 h = r.left; h < r.right; h++) n += Row(v)[h] != c;
        return n;
    }
    int Count(const Rect& r, UInt16 c) { return (r.bottom - r.top) * (r.right - r.left) - Changed(r, c); }
    // The leftmost column of r holding a dark pixel, or -1.
    int FirstInk(const Rect& r)
    {
        for (SInt16 h = r.left; h < r.right; h++)
            for (SInt16 v = r.top; v < r.bottom; v++)
                if (((Row(v)[h] >> 10) & 31) < 16) return h;
        return -1;
    }
    TextStyle Plain12()
    {
        return TextStyle{Geneva(), 0, 0, 12, Black()};
    }

    mac::PixMapHandle pm = nullptr;
};

// --- The style scrap

TEST(StyleScrapTest, RoundTripsAndRefusesDamagedScraps)
{
    std::vector<StyleRun> runs = {{0, 3, 0, 12, {1, 2, 3}}, {5, 4, mac::bold, 18, {0xFFFF, 0, 0x8000}}};
    std::vector<UInt8> bytes = MakeStyleScrap(runs);
    ASSERT_EQ(bytes.size(), 2u + 2 * 20);
    std::vector<StyleRun> back;
    ASSERT_TRUE(ParseStyleScrap(bytes.data(), SInt32(bytes.size()), &back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].start, 5);
    EXPECT_EQ(back[1].font, 4);
    EXPECT_EQ(back[1].face, mac::bold);
    EXPECT_EQ(back[1].size, 18);
    EXPECT_EQ(back[1].color.blue, 0x8000);

    struct Case {
        const char* what;
        std::vector<UInt8> bytes;
    };
    std::vector<UInt8> shortByOne(bytes.begin(), bytes.end() - 1);
    std::vector<UInt8> backwards = bytes;
    backwards[2 + 20 + 3] = 0;  // second start 0 ...
    backwards[2 + 3] = 1;       // ... below the first, which is not 0 either
    std::vector<UInt8> firstNotZero = bytes;
    firstNotZero[2 + 3] = 1;
    std::vector<UInt8> hugeCount = bytes;
    hugeCount[0] = 0xFF;
    const Case cases[] = {
        {"empty", {}}, {"one byte", {0}}, {"no runs", {0, 0}}, {"cut short", shortByOne},
        {"count past the end", hugeCount}, {"first start not 0", firstNotZero}, {"starts go backwards", backwards},
    };
    for (const Case& c : cases) {
        std::vector<StyleRun> out = {{0, 9, 0, 9, {}}};
        EXPECT_FALSE(ParseStyleScrap(c.bytes.data(), SInt32(c.bytes.size()), &out)) << c.what;
        EXPECT_EQ(out.size(), 1u) << c.what;  // untouched
    }
    EXPECT_FALSE(ParseStyleScrap(nullptr, 40, &back));
}

// --- The edit model

TEST_F(TextPortTest, RunsFollowTypingDeletingAndStyling)
{
    TextEditRecord te(Rect{0, 0, 100, 240}, Rect{0, 0, 100, 240});
    te.SetText("hello world", 11);
    EXPECT_EQ(te.selStart, 11);
    TextStyle bold = Plain12();
    bold.tsFace = mac::bold;
    te.SetSelect(6, 11);
    te.SetStyle(doFace, &bold, false);
    ASSERT_EQ(te.runs.size(), 2u);
    EXPECT_EQ(te.runs[1].start, 6);
    EXPECT_EQ(te.StyleAt(5).face, 0);
    EXPECT_EQ(te.StyleAt(6).face, mac::bold);

    // Italic adds to bold; plain clears every face.
    TextStyle italic = bold;
    italic.tsFace = mac::italic;
    te.SetSelect(8, 9);
    te.SetStyle(doFace, &italic, false);
    EXPECT_EQ(te.StyleAt(8).face, mac::bold | mac::italic);
    EXPECT_EQ(te.runs.size(), 4u);
    TextStyle plain = bold;
    plain.tsFace = 0;
    te.SetSelect(8, 9);
    te.SetStyle(doFace, &plain, false);
    EXPECT_EQ(te.StyleAt(8).face, 0);

    // Typing at the start of the bold word takes the style before it.
    te.SetSelect(6, 6);
    te.Key('X');
    EXPECT_EQ(te.text, "hello Xworld");
    EXPECT_EQ(te.StyleAt(6).face, 0);
    EXPECT_EQ(te.StyleAt(7).face, mac::bold);
    te.Key(8);  // backspace
    EXPECT_EQ(te.text, "hello world");
    EXPECT_EQ(te.StyleAt(6).face, mac::bold);
    // Deleting the whole bold word leaves one plain run.
    te.SetSelect(5, 11);
    te.Key(8);
    EXPECT_EQ(te.text, "hello");
    EXPECT_EQ(te.runs.size(), 1u);
    te.SetSelect(0, 0);
    te.Key(8);  // nothing before the caret
    EXPECT_EQ(te.text, "hello");
    te.Key(29);
    te.Key(29);
    EXPECT_EQ(te.selStart, 2);
    te.Key(28);
    EXPECT_EQ(te.selStart, 1);
}

TEST_F(TextPortTest, TheEditScrapKeepsStyles)
{
    TextEditRecord te(Rect{0, 0, 100, 240}, Rect{0, 0, 100, 240});
    te.SetText("ab cd", 5);
    TextStyle red = Plain12();
    red.tsColor = Colour(0xFFFF, 0, 0);
    te.SetSelect(1, 4);
    te.SetStyle(doColor, &red, false);
    te.SetSelect(0, 4);
    te.Cut();
    EXPECT_EQ(te.text, "d");
    EXPECT_EQ(teSCRAP.text, "ab c");
    ASSERT_EQ(teSCRAP.runs.size(), 2u);
    EXPECT_EQ(teSCRAP.runs[1].start, 1);
    te.SetSelect(1, 1);
    te.Paste();
    EXPECT_EQ(te.text, "dab c");
    EXPECT_EQ(te.StyleAt(1).color.red, 0);
    EXPECT_EQ(te.StyleAt(2).color.red, 0xFFFF);
    EXPECT_EQ(te.StyleAt(4).color.red, 0xFFFF);
    EXPECT_EQ(te.selStart, 5);
}

TEST_F(TextPortTest, LinesBreakAtSpacesReturnsAndOverlongWords)
{
    const SInt16 w = mac::TextWidth("word ", 0, 5);
    TextEditRecord te(Rect{0, 0, 100, SInt16(2 * w + 2)}, Rect{0, 0, 100, 240});
    te.SetText("word word word\rx", 16);
    auto lines = te.Layout();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].start, 0);
    EXPECT_EQ(lines[0].end, 10);  // two words and their spaces
    EXPECT_EQ(lines[1].end, 15);  // up to and with the return
    EXPECT_EQ(lines[2].start, 15);
    EXPECT_GT(lines[1].top, lines[0].top);

    // A word wider than the rect is cut where it stops fitting; a zero width
    // still gives one byte a line.
    TextEditRecord narrow(Rect{0, 0, 100, 0}, Rect{0, 0, 100, 240});
    narrow.SetText("abc", 3);
    EXPECT_EQ(narrow.Layout().size(), 3u);

    // Points map to the nearest boundary.
    EXPECT_EQ(te.OffsetOf(Point{-5, 0}), 0);
    EXPECT_EQ(te.OffsetOf(Point{2, 0}), 0);
    EXPECT_EQ(te.OffsetOf(Point{2, SInt16(w)}), 5);
    EXPECT_EQ(te.OffsetOf(Point{99, 0}), 16);
}

// --- Drawing

TEST_F(TextPortTest, DrawTextKeepsOrErasesTheBackgroundAndNeedsAStyle)
{
    Rect rect{10, 10, 40, 200};
    const Rect corner{10, 10, 11, 11};  // in the line band, above every glyph
    TextStyle style = Plain12();

    Fill(kRed);
    DrawText("i i"_p, &rect, nullptr, teFlushDefault, true);
    EXPECT_EQ(Changed(Rect{0, 0, 100, 240}, kRed), 0);  // no style: nothing drawn

    Fill(kRed);
    DrawText("i i"_p, &rect, &style, teFlushDefault, false);
    EXPECT_EQ(Count(corner, kRed), 1);  // the picture shows between the letters
    EXPECT_GT(Changed(rect, kRed), 0);  // the letters are drawn
    EXPECT_EQ(Changed(Rect{0, 0, 10, 240}, kRed), 0);  // nothing outside

    Fill(kRed);
    DrawText("i i"_p, &rect, &style, teFlushDefault, true);
    EXPECT_EQ(Count(corner, kWhite), 1);  // erased
    EXPECT_EQ(Changed(Rect{0, 0, 10, 240}, kRed), 0);

    // Justification moves the text.
    Fill(kWhite);
    DrawText("l"_p, &rect, &style, teFlushDefault, true);
    int left = FirstInk(rect);
    Fill(kWhite);
    DrawText("l"_p, &rect, &style, teCenter, true);
    int centre = FirstInk(rect);
    Fill(kWhite);
    DrawText("l"_p, &rect, &style, teFlushRight, true);
    int right = FirstInk(rect);
    ASSERT_GE(left, 10);
    EXPECT_LT(left, 20);
    EXPECT_NEAR(centre, 105, 6);
    EXPECT_GT(right, 185);
}

// --- Gradients

TEST(GradientTest, OneCharacterTakesTheFirstColourAndWordsRestart)
{
    const mac::RGBColor a = Colour(0, 1000, 60000), b = Colour(4000, 0, 0);
    mac::RGBColor c = GradientColor(a, b, 0, 1);
    EXPECT_EQ(c.red, 0);
    EXPECT_EQ(c.green, 1000);
    EXPECT_EQ(c.blue, 60000);
    c = GradientColor(a, b, 1, 3);
    EXPECT_EQ(c.red, 1333);    // truncated
    EXPECT_EQ(c.green, 667);   // 1000 - 1000 / 3, truncated towards zero
    EXPECT_EQ(c.blue, 40000);
}

TEST_F(TextPortTest, GradientsColourTheSelection)
{
    const mac::RGBColor a = Colour(0, 0, 0), b = Colour(40000, 0, 0);
    TextEditRecord te(Rect{0, 0, 100, 240}, Rect{0, 0, 100, 240});
    te.SetText("xab cdef", 8);
    te.SetSelect(1, 2);
    ApplyGradient(te, b, a);
    EXPECT_EQ(te.StyleAt(1).color.red, 40000);  // one character: the first colour
    EXPECT_EQ(te.StyleAt(0).color.red, 0);

    te.SetSelect(1, 8);
    ApplyWordGradient(te, a, b);
    const UInt16 expected[8] = {0, 0, 20000, 0, 0, 10000, 20000, 30000};
    for (SInt32 i = 1; i < 8; i++) {
        if (te.text[size_t(i)] == ' ') continue;
        EXPECT_EQ(te.StyleAt(i).color.red, expected[i]) << i;
    }

    // Stopping after the first word leaves the second alone.
    te.SetSelect(1, 8);
    ApplyGradient(te, b, b);
    te.SetSelect(1, 8);
    ApplyWordGradient(te, a, b, [] { return true; });
    EXPECT_EQ(te.StyleAt(1).color.red, 0);
    EXPECT_EQ(te.StyleAt(4).color.red, 40000);
}

// --- The colour picker's swatches

TEST(ColorSwatchTest, ThirtyTwoColumnsOfEightRowsHalfOpen)
{
    Rect r = ColorSwatchRect(33);
    EXPECT_EQ(r.top, 14);
    EXPECT_EQ(r.left, 14);
    EXPECT_EQ(r.bottom, 26);
    EXPECT_EQ(r.right, 26);
    r = ColorSwatchRect(255);
    EXPECT_EQ(r.top, 86);
    EXPECT_EQ(r.left, 374);
    EXPECT_EQ(ColorSwatchAt(Point{14, 14}), 33);
    EXPECT_EQ(ColorSwatchAt(Point{13, 13}), 0);
    EXPECT_EQ(ColorSwatchAt(Point{2, 386}), -1);  // right edge of the last column
    EXPECT_EQ(ColorSwatchAt(Point{98, 5}), -1);   // below the last row
    EXPECT_EQ(ColorSwatchAt(Point{1, 1}), -1);
}

// --- Resources

class PlaceTextTest : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        if (HasFatalFailure()) return;
        Rect r{0, 0, 60, 200};
        ASSERT_EQ(CreatePixMap(16, &pm, &r, 1, 0, 1), 0);
        PushPort();
        mac::SetGWorld(GetPixMapGWorld(pm), nullptr);
    }
    void TearDown() override
    {
        PopPort();
        DestroyPixMap(&pm);
        ResourceFileTest::TearDown();
    }
    mac::PixMapHandle pm = nullptr;
};

TEST_F(PlaceTextTest, DrawsTheStoredTextInItsStyleAndStopsWithoutIt)
{
    const std::string text = "Hi";
    AddRaw(mac::FourCC("TEXT"), 128, "Help", enginefiletest::Bytes(text.begin(), text.end()));
    std::vector<StyleRun> runs = {{0, Geneva(), 0, 14, {0xFFFF, 0, 0}}};
    AddRaw(mac::FourCC("styl"), 128, "Help", MakeStyleScrap(runs));
    Rect rect{0, 0, 60, 200};
    PlaceText("Help"_p, &rect);
    // Red letters on the erased background.
    int red = 0;
    for (SInt16 v = 0; v < 60; v++) {
        const UInt16* row = reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + v * mac::GetPixRowBytes(pm));
        for (SInt16 h = 0; h < 200; h++) red += ((row[h] >> 10) & 31) > 20 && (row[h] & 31) < 8;
    }
    EXPECT_GT(red, 0);

    AddRaw(mac::FourCC("TEXT"), 129, "Bare", enginefiletest::Bytes(text.begin(), text.end()));
    EXPECT_DEATH(PlaceText("Bare"_p, &rect), "could not be found");
}

// --- The editor's loop

// A manual clock that types a script the first time someone sleeps on it:
// the editor flushes pending keys when it starts, and its event fetch sleeps
// when nothing is waiting.
class TypingClock : public mac::ManualClock {
public:
    void SleepUntil(UInt64 t) override
    {
        ManualClock::SleepUntil(t);
        if (typing) {
            auto f = typing;
            typing = nullptr;
            f();
        }
    }
    void (*typing)() = nullptr;
};

class EditInfoTextTest : public TextPortTest {
protected:
    void SetUp() override
    {
        TextPortTest::SetUp();
        mac::SetClock(&clock);
        mac::ResetEventsForTesting();
    }
    void TearDown() override
    {
        mac::ResetEventsForTesting();
        mac::SetClock(nullptr);
        TextPortTest::TearDown();
    }
    static void Type()
    {
        constexpr int kH = 11, kI = 12, kB = 5, kC = 6, kKeypadEnter = 88;
        Tap(kH);
        Tap(kI);
        CommandTap(mac::scan::A);
        CommandTap(kB);
        CommandTap(kC);
        Tap(kKeypadEnter);
    }
    static void Tap(int scancode)
    {
        mac::InjectKey(scancode, true);
        mac::InjectKey(scancode, false);
    }
    static void CommandTap(int scancode)
    {
        mac::InjectKey(mac::scan::LCtrl, true);
        Tap(scancode);
        mac::InjectKey(mac::scan::LCtrl, false);
    }
    TypingClock clock;
};

TEST_F(EditInfoTextTest, TypedTextIsStyledAndCopiedUntilEnter)
{
    teSCRAP = TextScrap{};
    Tap(mac::scan::A);  // pending before the editor starts: flushed
    clock.typing = Type;
    Rect rect{10, 10, 50, 200};
    unsigned char name[] = "\x04Help";
    EditInfoText(&rect, name);
    EXPECT_EQ(teSCRAP.text, "hi");
    ASSERT_EQ(teSCRAP.runs.size(), 1u);
    EXPECT_EQ(teSCRAP.runs[0].face & mac::bold, mac::bold);
}

}  // namespace

namespace {

// --- The colour picker's loop

class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mac::EnsureVideo());
        mac::SetClock(&clock);
        mac::ResetEventsForTesting();
    }
    void TearDown() override
    {
        mac::ResetEventsForTesting();
        mac::SetClock(nullptr);
    }
    // A click at a point of the picker (its front window's coordinates).
    static void ClickInPicker(SInt16 h, SInt16 v)
    {
        Rect content{};
        mac::GetWindowBounds(mac::FrontWindow(), mac::kWindowContentRgn, &content);
        const SInt16 gh = SInt16(content.left + h), gv = SInt16(content.top + v);
        mac::InjectMouseMotion(gh, gv);
        mac::InjectMouseButton(1, true, gh, gv);
        mac::InjectMouseButton(1, false, gh, gv);
    }
    static void Escape()
    {
        mac::InjectKey(mac::scan::Escape, true);
        mac::InjectKey(mac::scan::Escape, false);
    }
    TypingClock clock;
};

TEST_F(ColorPickerTest, ASwatchIsChosenEscapeCancelsAndOtherClicksBeep)
{
    clock.typing = [] { ClickInPicker(104, 20); };  // swatch 40: column 8, row 1
    EXPECT_EQ(GetColorDialog(3), 40);

    // Beside the swatches (where the Cancel button is, too): a beep, and the
    // picker stays open until Escape.
    const SInt32 beeps = mac::SysBeepCount();
    clock.typing = [] {
        ClickInPicker(20, 112);
        Escape();
    };
    EXPECT_EQ(GetColorDialog(3), -1);
    EXPECT_EQ(mac::SysBeepCount(), beeps + 1);
}

}  // namespace
