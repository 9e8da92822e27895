#include "engine/gfx/TextLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ColorTables.h"
#include "platform/Fonts.h"
#include "platform/QuickDraw.h"
#include "platform/Regions.h"

namespace {

SInt32 Len(const char* s) { return SInt32(std::strlen(s)); }

// A 16-bit world filled with white, current while the fixture lives, with the
// monospaced Monaco at 12 points so that widths are whole numbers of columns.
class TextLayoutTest : public ::testing::Test {
protected:
    static constexpr SInt16 kWidth = 240, kHeight = 120;
    static constexpr UInt16 kWhite = 0x7FFF;

    void SetUp() override
    {
        mac::GetGWorld(&savedPort_, &savedDevice_);
        Rect bounds{0, 0, kHeight, kWidth};
        ASSERT_EQ(mac::NewGWorld(&world_, 16, &bounds, nullptr, nullptr, 0), mac::noErr);
        mac::SetGWorld(world_, nullptr);
        for (SInt32 y = 0; y < kHeight; ++y)
            for (SInt32 x = 0; x < kWidth; ++x) Pixel(x, y) = kWhite;
        SInt16 monaco = -1;
        mac::GetFNum(reinterpret_cast<const unsigned char*>("\x06Monaco"), &monaco);
        mac::TextFont(monaco);
        mac::TextSize(12);
        mac::TextFace(mac::normal);
        cw_ = mac::CharWidth('a');
        ASSERT_GT(cw_, 2);
        ASSERT_EQ(mac::CharWidth('W'), cw_);
        ASSERT_EQ(mac::CharWidth(' '), cw_);
        mac::GetFontInfo(&info_);
    }
    void TearDown() override
    {
        mainCLUT = nullptr;
        mac::SetGWorld(savedPort_, savedDevice_);
        if (world_) mac::DisposeGWorld(world_);
    }

    UInt16& Pixel(SInt32 x, SInt32 y) const
    {
        mac::PixMapHandle pm = mac::GetGWorldPixMap(world_);
        auto* row = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm)) + y * mac::GetPixRowBytes(pm);
        return reinterpret_cast<UInt16*>(row)[x];
    }
    SInt32 InkCount() const
    {
        SInt32 n = 0;
        for (SInt32 y = 0; y < kHeight; ++y)
            for (SInt32 x = 0; x < kWidth; ++x) n += Pixel(x, y) != kWhite;
        return n;
    }
    // The wrap width of `columns` characters (and `extra` pixels more).
    SInt16 Cols(SInt32 columns, SInt32 extra = 0) const { return SInt16(columns * cw_ + extra); }

    mac::GWorldPtr world_ = nullptr;
    mac::CGrafPtr savedPort_ = nullptr;
    mac::GDHandle savedDevice_ = nullptr;
    SInt16 cw_ = 0;
    mac::FontInfo info_{};
};

std::vector<SInt32> LineStarts(const char* text, SInt16 width)
{
    SInt32 len = Len(text);
    std::vector<SInt32> starts;
    for (SInt32 line = 0;; ++line) {
        SInt32 start = FindWrapOfLineInString(text, len, line, width);
        if (line > 0 && start == len) break;
        starts.push_back(start);
        if (line > 100) break;
    }
    return starts;
}

// ---------------------------------------------------------------------------
// Line breaking

struct WrapCase {
    const char* text;
    SInt32 columns;  // wrap width in character columns
    SInt32 extra;    // and pixels
    std::vector<SInt32> starts;
};

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFits)
{
    const WrapCase cases[] = {
        {"aaa bbb ccc dd", 14, 0, {0}},
        {"aaa bbb ccc dd", 13, 5, {0, 12}},  // one pixel short of the whole text
        {"aaa bbb ccc dd", 11, 0, {0, 12}},  // "aaa bbb ccc" fits exactly; its space stays on the line
        {"aaa bbb ccc dd", 10, 0, {0, 8}},
        {"aaa bbb ccc dd", 7, 0, {0, 8}},
        {"aaa bbb ccc dd", 6, 0, {0, 4, 8}},
        {"aaa bbb ccc dd", 3, 0, {0, 4, 8, 12}},
        // Words wider than the line take a line each.
        {"aaa bbb ccc dd", 1, 0, {0, 4, 8, 12}},
        {"aaa bbb ccc dd", 0, 0, {0, 4, 8, 12}},
        {"aaa bbb ccc dd", 0, -40, {0, 4, 8, 12}},
        // No break opportunity: the rest stays on one line.
        {"abcdefghijklmnop", 3, 0, {0}},
        {"abcdefghij klm", 3, 0, {0, 11}},
        // Runs of spaces stay at the end of their line; leading spaces belong to the first word.
        {"aa   bb", 3, 0, {0, 5}},
        {"  aa bb", 4, 0, {0, 5}},
        {"aa bb   ", 2, 0, {0, 3}},
        {"    ", 1, 0, {0}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.columns) + " columns + " +
                     std::to_string(c.extra));
        SInt16 width = Cols(c.columns, c.extra);
        EXPECT_EQ(LineStarts(c.text, width), c.starts);
        EXPECT_EQ(MeasureStringLines(c.text, Len(c.text), width), SInt32(c.starts.size()));
        // DrawStringInRect wraps at the rect's width less both margins.
        Rect rect{0, 30, 0, SInt16(30 + width + 2 * 4)};
        EXPECT_EQ(DrawStringInRect(c.text, Len(c.text), &rect, 0, 0, 0, mac::kTrue, 4, -1), SInt32(c.starts.size()));
    }
    EXPECT_EQ(InkCount(), 0);
}

// In any font every line is as long as it can be: its words fit the width and
// the next line's first word would not.
TEST_F(TextLayoutTest, EveryLineHoldsTheMostWordsThatFit)
{
    const char* text = "The quick brown fox jumps over the lazy dog while a very long word "
                       "Supercalifragilistic passes by, and then the text ends.";
    const SInt32 len = Len(text);
    for (const char* font : {"\x06Monaco", "\x06Geneva"}) {
        SInt16 number = -1;
        mac::GetFNum(reinterpret_cast<const unsigned char*>(font), &number);
        mac::TextFont(number);
        for (SInt16 width : {SInt16(40), SInt16(95), SInt16(150), SInt16(233)}) {
            SCOPED_TRACE(std::string(font + 1) + " at " + std::to_string(width));
            const std::vector<SInt32> starts = LineStarts(text, width);
            for (size_t i = 0; i < starts.size(); ++i) {
                const SInt32 start = starts[i];
                const SInt32 end = i + 1 < starts.size() ? starts[i + 1] : len;
                ASSERT_LT(start, end);
                SInt32 textEnd = end;
                while (textEnd > start && text[textEnd - 1] == ' ') --textEnd;
                const bool oneWord = std::string(text + start, text + textEnd).find(' ') == std::string::npos;
                if (!oneWord) {
                    EXPECT_LE(mac::TextWidth(text, SInt16(start), SInt16(textEnd - start)), width);
                }
                if (end < len) {
                    EXPECT_EQ(text[end - 1], ' ');
                    SInt32 nextWordEnd = end;
                    while (nextWordEnd < len && text[nextWordEnd] != ' ') ++nextWordEnd;
                    EXPECT_GT(mac::TextWidth(text, SInt16(start), SInt16(nextWordEnd - start)), width);
                }
            }
        }
    }
}

TEST_F(TextLayoutTest, EmptyTextHasNoLinesAndDrawsNothing)
{
    Rect rect{10, 10, 100, 200};
    EXPECT_EQ(DrawStringInRect("abc", 0, &rect, 14, 0, 0, mac::kFalse, 0, -1), 0);
    EXPECT_EQ(DrawStringInRect("abc", 0, &rect, -1, 0, 0, mac::kTrue, 2, -1), 0);
    EXPECT_EQ(InkCount(), 0);
    EXPECT_EQ(MeasureStringLines("", 0, 100), 0);
    EXPECT_EQ(FindLineOfCharInString("", 0, 5, 100), 0);
    EXPECT_EQ(FindWrapOfCharInString("", 0, 5, 100), 0);
    EXPECT_EQ(FindColumnOfCharInString("", 0, 5, 100), 0);
    EXPECT_EQ(FindWrapOfLineInString("", 0, 3, 100), 0);
    EXPECT_EQ(FindCharByPointInString("", 0, Point{50, 50}, &rect, 14, 0, 0, 0), 0);
    Rect bounds{};
    FindBoundsOfCharInString("", 0, 0, &rect, 14, 0, 0, 0, &bounds);
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.right, 10);
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.bottom, 24);
}

TEST_F(TextLayoutTest, WrapOfLineZeroOrLessLooksAtNoText)
{
    // Line 0 never breaks a line, so not even a null text is read.
    EXPECT_EQ(FindWrapOfLineInString(nullptr, 500, 0, 10), 0);
    EXPECT_EQ(FindWrapOfLineInString(nullptr, 500, -4, 10), 0);
    const char* text = "aaa bbb ccc";
    EXPECT_EQ(FindWrapOfLineInString(text, Len(text), 1, Cols(7)), 8);
    EXPECT_EQ(FindWrapOfLineInString(text, Len(text), 2, Cols(7)), 11);
    EXPECT_EQ(FindWrapOfLineInString(text, Len(text), 40, Cols(7)), 11);
}

// ---------------------------------------------------------------------------
// Offsets, lines and columns

TEST_F(TextLayoutTest, LineWrapAndColumnOfEveryByte)
{
    const char* text = "aaa bbb ccc";  // at 7 columns: "aaa bbb " and "ccc"
    struct Case {
        SInt32 index, line, wrap, column;
    };
    const Case cases[] = {
        {-5, 0, 0, 0}, {0, 0, 0, 0}, {3, 0, 0, 3}, {7, 0, 0, 7},
        {8, 1, 8, 0},  // the first byte of a line is on that line
        {10, 1, 8, 2}, {11, 1, 8, 3},  // the end of the text is on the last line
        {99, 1, 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(FindLineOfCharInString(text, Len(text), c.index, Cols(7)), c.line);
        EXPECT_EQ(FindWrapOfCharInString(text, Len(text), c.index, Cols(7)), c.wrap);
        EXPECT_EQ(FindColumnOfCharInString(text, Len(text), c.index, Cols(7)), c.column);
    }
}

// ---------------------------------------------------------------------------
// Character rectangles and points

TEST_F(TextLayoutTest, BoundsOfCharFollowTheLayout)
{
    const char* text = "aaa bbb ccc";
    const SInt16 margin = 3;
    Rect rect{10, 20, 110, SInt16(20 + Cols(7) + 2 * margin)};
    Rect b{};
    FindBoundsOfCharInString(text, Len(text), 9, &rect, 15, 2, 4, margin, &b);
    EXPECT_EQ(b.left, 20 + margin + cw_ - 2);
    EXPECT_EQ(b.right, 20 + margin + 2 * cw_ - 2);
    EXPECT_EQ(b.top, 10 + 15 + margin - 4);
    EXPECT_EQ(b.bottom, 10 + 30 - margin - 4);

    // The end of the text has no width.
    FindBoundsOfCharInString(text, Len(text), 50, &rect, 15, 0, 0, margin, &b);
    EXPECT_EQ(b.left, 20 + margin + 3 * cw_);
    EXPECT_EQ(b.right, b.left);

    // A negative line height is the font's height with both margins.
    const SInt32 height = info_.ascent + info_.descent + 2 * margin;
    FindBoundsOfCharInString(text, Len(text), 8, &rect, -1, 0, 0, margin, &b);
    EXPECT_EQ(b.left, 20 + margin);
    EXPECT_EQ(b.top, 10 + height + margin);
    EXPECT_EQ(b.bottom, 10 + 2 * height - margin);
}

TEST_F(TextLayoutTest, CharByPointFindsTheNearestBoundary)
{
    const char* text = "aaa bbb ccc";  // lines "aaa bbb " (0-8) and "ccc" (8-11)
    const SInt32 len = Len(text);
    const SInt16 margin = 2;
    Rect rect{10, 20, 110, SInt16(20 + Cols(7) + 2 * margin)};
    const SInt16 x0 = 20 + margin;
    struct Case {
        SInt16 v, h;
        SInt32 expected;
    };
    const Case cases[] = {
        {9, SInt16(x0 + cw_), 0},          // above the rect
        {12, 0, 0},                        // left of line 0
        {12, SInt16(x0 + 200), 8},         // right of line 0: its last offset
        {30, 0, 8},                        // left of line 1
        {30, SInt16(x0 + 200), 11},        // right of the last line
        {80, SInt16(x0 + cw_), 11},        // below the last line
        {12, SInt16(x0 + cw_ + cw_ * 2 / 5), 1},  // nearer the shorter prefix
        {12, SInt16(x0 + cw_ + cw_ * 3 / 5 + 1), 2},
        {30, SInt16(x0 + 2 * cw_), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + "," + std::to_string(c.h));
        EXPECT_EQ(FindCharByPointInString(text, len, Point{c.v, c.h}, &rect, 16, 0, 0, margin), c.expected);
    }
    // Scrolling moves the point into the layout.
    EXPECT_EQ(FindCharByPointInString(text, len, Point{15, SInt16(x0 - 10)}, &rect, 16, 10 + cw_, 20, margin), 9);
}

TEST_F(TextLayoutTest, PointAtEachCharsBoundsFindsThatChar)
{
    const char* text = "one two three four five six";
    const SInt32 len = Len(text);
    const SInt16 margin = 4;
    Rect rect{5, 7, 115, SInt16(7 + Cols(9) + 2 * margin)};
    for (SInt16 lineHeight : {SInt16(-1), SInt16(17)}) {
        for (SInt32 index = 0; index <= len; ++index) {
            SCOPED_TRACE(std::to_string(lineHeight) + " " + std::to_string(index));
            Rect b{};
            FindBoundsOfCharInString(text, len, index, &rect, lineHeight, 3, 6, margin, &b);
            EXPECT_EQ(b.right - b.left, index < len ? cw_ : 0);
            Point pt{SInt16((b.top + b.bottom) / 2), b.left};
            EXPECT_EQ(FindCharByPointInString(text, len, pt, &rect, lineHeight, 3, 6, margin), index);
        }
    }
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(TextLayoutTest, DrawnTextLiesInsideItsCharacterBoxes)
{
    const char* text = "aaa bbb ccc dd";
    const SInt32 len = Len(text);
    const SInt16 margin = 3;
    Rect rect{4, 6, 110, SInt16(6 + Cols(7) + 2 * margin)};
    ASSERT_EQ(DrawStringInRect(text, len, &rect, -1, 0, 0, mac::kTrue, margin, -1), 2);

    // The box of each line: from its first character's left to its last one's right.
    std::vector<Rect> boxes;
    for (SInt32 line = 0; line < 2; ++line) {
        SInt32 first = FindWrapOfLineInString(text, len, line, Cols(7));
        SInt32 last = FindWrapOfLineInString(text, len, line + 1, Cols(7));
        Rect a{}, z{};
        FindBoundsOfCharInString(text, len, first, &rect, -1, 0, 0, margin, &a);
        FindBoundsOfCharInString(text, len, last - 1, &rect, -1, 0, 0, margin, &z);
        boxes.push_back(Rect{a.top, a.left, z.bottom, z.right});
    }
    std::vector<SInt32> inkPerLine(boxes.size(), 0);
    SInt32 outside = 0;
    for (SInt32 y = 0; y < kHeight; ++y)
        for (SInt32 x = 0; x < kWidth; ++x) {
            if (Pixel(x, y) == kWhite) continue;
            bool inside = false;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (y >= boxes[i].top && y < boxes[i].bottom && x >= boxes[i].left - 1 && x < boxes[i].right + 1) {
                    inside = true;
                    ++inkPerLine[i];
                }
            outside += !inside;
        }
    EXPECT_EQ(outside, 0);
    for (SInt32 ink : inkPerLine) EXPECT_GT(ink, 20);
}

TEST_F(TextLayoutTest, ClipKeepsInkInsideTheRectAndRestoresTheClip)
{
    const char* text = "abcdefghijklmnopqrstuvwxyz abc";
    Rect rect{10, 10, 40, 60};
    Rect wide{0, 0, 100, 200};
    mac::ClipRect(&wide);
    EXPECT_EQ(DrawStringInRect(text, Len(text), &rect, -1, 0, 0, mac::kTrue, 0, -1), 2);
    SInt32 inside = 0, outside = 0;
    for (SInt32 y = 0; y < kHeight; ++y)
        for (SInt32 x = 0; x < kWidth; ++x) {
            if (Pixel(x, y) == kWhite) continue;
            if (mac::PtInRect(Point{SInt16(y), SInt16(x)}, &rect)) ++inside;
            else ++outside;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    mac::RgnHandle clip = mac::NewRgn();
    mac::GetClip(clip);
    Rect clipBounds{};
    mac::GetRegionBounds(clip, &clipBounds);
    EXPECT_TRUE(mac::EqualRect(&clipBounds, &wide));
    mac::DisposeRgn(clip);

    // Unclipped, the long first line runs past the rect.
    DrawStringInRect(text, Len(text), &rect, -1, 0, 0, mac::kFalse, 0, -1);
    SInt32 past = 0;
    for (SInt32 y = rect.top; y < rect.bottom; ++y)
        for (SInt32 x = rect.right + 2; x < kWidth; ++x) past += Pixel(x, y) != kWhite;
    EXPECT_GT(past, 20);
}

TEST_F(TextLayoutTest, ClippedLinesOutOfViewAreCountedNotDrawn)
{
    const char* text = "aaa bbb ccc";
    Rect rect{10, 10, 60, SInt16(10 + Cols(3))};
    // No line height: nothing is drawn with clip, every line lands on the first without it.
    EXPECT_EQ(DrawStringInRect(text, Len(text), &rect, 0, 0, 0, mac::kTrue, 0, -1), 3);
    EXPECT_EQ(InkCount(), 0);
    EXPECT_EQ(DrawStringInRect(text, Len(text), &rect, 0, 0, 0, mac::kFalse, 0, -1), 3);
    EXPECT_GT(InkCount(), 20);
}

TEST_F(TextLayoutTest, ScrollingShiftsTheDrawing)
{
    const char* text = "abc";
    Rect rect{20, 20, 100, 200};
    DrawStringInRect(text, Len(text), &rect, -1, 8, 5, mac::kFalse, 0, -1);
    // Ink lies in the line's band shifted left by 8 and up by 5.
    SInt32 inside = 0, outside = 0;
    for (SInt32 y = 0; y < kHeight; ++y)
        for (SInt32 x = 0; x < kWidth; ++x) {
            if (Pixel(x, y) == kWhite) continue;
            bool in = x >= 12 - 1 && x < 12 + 3 * cw_ + 1 && y >= 15 && y < 15 + info_.ascent + info_.descent;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextLayoutTest, ShadowIsDrawnInItsTableColourAndSettingsAreRestored)
{
    // White text on white shows only its shadow.
    const mac::RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    mac::RGBForeColor(&white);
    const char* text = "Wide Mow";
    Rect rect{10, 10, 100, 200};

    mac::CTabHandle table = mac::GetCTable(8);
    ASSERT_NE(table, nullptr);
    const SInt16 red = 35;  // FF0000 in the standard table
    ASSERT_EQ((*table)->ctTable[red].rgb.red, 0xFFFF);
    ASSERT_EQ((*table)->ctTable[red].rgb.green, 0);

    // Without a table, or with an index past its end, the shadow takes the current colour.
    DrawStringInRect(text, Len(text), &rect, -1, 0, 0, mac::kTrue, 0, red);
    mainCLUT = table;
    DrawStringInRect(text, Len(text), &rect, -1, 0, 0, mac::kTrue, 0, 300);
    DrawStringInRect(text, Len(text), &rect, -1, 0, 0, mac::kTrue, 0, -1);
    EXPECT_EQ(InkCount(), 0);

    mac::TextFace(mac::bold);
    DrawStringInRect(text, Len(text), &rect, -1, 0, 0, mac::kTrue, 0, red);
    SInt32 reddish = 0;
    for (SInt32 y = 0; y < kHeight; ++y)
        for (SInt32 x = 0; x < kWidth; ++x) {
            UInt16 p = Pixel(x, y);
            if (p != kWhite && (p >> 10 & 31) == 31) ++reddish;
        }
    EXPECT_GT(reddish, 0);
    EXPECT_EQ(mac::GetPortTextFace(world_), mac::bold);
    mac::RGBColor fore{};
    mac::GetForeColor(&fore);
    EXPECT_EQ(fore.red, white.red);
    EXPECT_EQ(fore.green, white.green);
    EXPECT_EQ(fore.blue, white.blue);
    mainCLUT = nullptr;
    mac::DisposeCTable(table);
}

TEST_F(TextLayoutTest, FontHeightIsAscentDescentAndLeading)
{
    EXPECT_EQ(FontHeight(), info_.ascent + info_.descent + info_.leading);
    EXPECT_GT(FontHeight(), 10);
}

}  // namespace
