#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/QuickDraw.h"
#include "platform/Regions.h"

namespace {

std::string Pascal(const std::string& s) { return std::string(1, char(s.size())) + s; }
const unsigned char* PascalBytes(const std::string& pascal)
{
    return reinterpret_cast<const unsigned char*>(pascal.data());
}

const std::vector<std::string> kFontNames = {
    "Chicago", "Geneva", "New York", "Monaco", "Apple Chancery", "Blackmoor LET",
    "\xA5" "BlackChancery", "\xA5" "Berlin", "\xA5" "Hobo", "\xA5" "Park Avenue", "GH Dialog Font",
};

SInt16 FontNumber(const std::string& name)
{
    SInt16 num = -1;
    std::string p = Pascal(name);
    mac::GetFNum(PascalBytes(p), &num);
    return num;
}

TEST(FontNames, EveryNameHasItsOwnNumberAndComesBack)
{
    std::vector<SInt16> seen;
    for (const std::string& name : kFontNames) {
        SInt16 num = FontNumber(name);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), num), 0) << name;
        seen.push_back(num);
        mac::Str255 back;
        mac::GetFontName(num, back);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back + 1), back[0]), name);
    }
    EXPECT_EQ(FontNumber("Chicago"), mac::systemFont);
    EXPECT_EQ(FontNumber("monaco"), FontNumber("Monaco"));
    EXPECT_EQ(FontNumber("No Such Font"), mac::systemFont);
    mac::Str255 none;
    none[0] = 9;
    mac::GetFontName(12345, none);
    EXPECT_EQ(none[0], 0);
}

// A 16-bit world filled with one colour, current while the fixture lives.
class TextWorld : public ::testing::Test {
protected:
    static constexpr SInt16 kWidth = 260, kHeight = 60;
    static constexpr UInt16 kBackground = 0x7FFF;

    void SetUp() override { Make(16); }
    void TearDown() override
    {
        mac::SetGWorld(savedPort_, savedDevice_);
        if (world_) mac::DisposeGWorld(world_);
    }

    void Make(SInt16 depth)
    {
        if (world_) {
            mac::SetGWorld(savedPort_, savedDevice_);
            mac::DisposeGWorld(world_);
        } else {
            mac::GetGWorld(&savedPort_, &savedDevice_);
        }
        Rect bounds{0, 0, kHeight, kWidth};
        ASSERT_EQ(mac::NewGWorld(&world_, depth, &bounds, nullptr, nullptr, 0), mac::noErr);
        mac::SetGWorld(world_, nullptr);
        if (depth == 16) Fill(kBackground);
    }

    void Fill(UInt16 value)
    {
        for (SInt32 y = 0; y < kHeight; ++y)
            for (SInt32 x = 0; x < kWidth; ++x) Pixel16(x, y) = value;
    }

    UInt8* Row(SInt32 y) const
    {
        mac::PixMapHandle pm = mac::GetGWorldPixMap(world_);
        return reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm)) + y * mac::GetPixRowBytes(pm);
    }
    UInt16& Pixel16(SInt32 x, SInt32 y) const { return reinterpret_cast<UInt16*>(Row(y))[x]; }

    mac::GWorldPtr world_ = nullptr;
    mac::CGrafPtr savedPort_ = nullptr;
    mac::GDHandle savedDevice_ = nullptr;
};

struct Box {
    SInt32 left, top, right, bottom;
    bool Near(SInt32 x, SInt32 y, SInt32 margin) const
    {
        return x >= left - margin && x < right + margin && y >= top - margin && y < bottom + margin;
    }
};

// Draws s at (10, 40) and returns the box the text should occupy.
Box DrawAt(const std::string& s)
{
    std::string p = Pascal(s);
    mac::MoveTo(10, 40);
    mac::FontInfo info{};
    mac::GetFontInfo(&info);
    SInt16 width = mac::StringWidth(PascalBytes(p));
    mac::DrawString(PascalBytes(p));
    return Box{10, 40 - info.ascent, 10 + width, 40 + info.descent};
}

struct FaceCase {
    const char* font;
    mac::Style face;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.font << " face " << int(c.face); }

class TextInEveryFont : public TextWorld, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(TextInEveryFont, PaintsInsideItsBoxOnly)
{
    mac::TextFont(FontNumber(GetParam().font));
    mac::TextSize(14);
    mac::TextFace(GetParam().face);
    Box box = DrawAt("Hag Wiq");
    ASSERT_GT(box.right - box.left, 20);
    SInt32 inside = 0, outside = 0;
    for (SInt32 y = 0; y < kHeight; ++y)
        for (SInt32 x = 0; x < kWidth; ++x) {
            if (Pixel16(x, y) == kBackground) continue;
            if (box.Near(x, y, 0)) ++inside;
            if (!box.Near(x, y, 2)) ++outside;
        }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
}

std::vector<FaceCase> FaceCases()
{
    std::vector<FaceCase> cases;
    for (const std::string& name : kFontNames) cases.push_back({name.c_str(), mac::normal});
    for (mac::Style face : {mac::bold, mac::italic, mac::Style(mac::bold | mac::italic), mac::underline}) {
        cases.push_back({"Geneva", face});
        cases.push_back({"Monaco", face});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextInEveryFont, ::testing::ValuesIn(FaceCases()));

TEST_F(TextWorld, ProportionalFontsMeasureNarrowLettersNarrowerThanMonaco)
{
    std::string narrow = Pascal("iii"), wide = Pascal("WWW");
    for (const char* font : {"Geneva", "New York", "Chicago"}) {
        mac::TextFont(FontNumber(font));
        EXPECT_LT(mac::StringWidth(PascalBytes(narrow)), mac::StringWidth(PascalBytes(wide))) << font;
    }
    mac::TextFont(FontNumber("Monaco"));
    for (SInt16 size : {9, 12, 24}) {
        mac::TextSize(size);
        EXPECT_EQ(mac::StringWidth(PascalBytes(narrow)), mac::StringWidth(PascalBytes(wide)));
        EXPECT_GT(mac::StringWidth(PascalBytes(narrow)), 0);
    }
}

TEST_F(TextWorld, FaceBitsChooseTheBoldAndItalicFaces)
{
    std::string p = Pascal("Wide words");
    mac::TextFont(FontNumber("Geneva"));
    SInt16 plain = mac::StringWidth(PascalBytes(p));
    mac::TextFace(mac::bold);
    SInt16 heavy = mac::StringWidth(PascalBytes(p));
    EXPECT_GT(heavy, plain);
    mac::TextFont(FontNumber("Chicago"));
    mac::TextFace(mac::normal);
    EXPECT_EQ(mac::StringWidth(PascalBytes(p)), heavy);

    // The italic face draws other pixels than the plain one.
    auto pixels = [this] {
        std::vector<UInt16> all;
        for (SInt32 y = 0; y < kHeight; ++y)
            for (SInt32 x = 0; x < kWidth; ++x) all.push_back(Pixel16(x, y));
        return all;
    };
    mac::TextFont(FontNumber("Monaco"));
    DrawAt("lll");
    std::vector<UInt16> upright = pixels();
    Fill(kBackground);
    mac::TextFace(mac::italic);
    DrawAt("lll");
    EXPECT_NE(pixels(), upright);
}

TEST_F(TextWorld, WidthsAddUpAndGrowWithSize)
{
    mac::TextFont(FontNumber("Geneva"));
    const char text[] = "xxHello, World\xA5xx";
    SInt16 sum = 0;
    for (SInt16 i = 2; i < 16; ++i) sum = SInt16(sum + mac::CharWidth(SInt16(UInt8(text[i]))));
    std::string p = Pascal(std::string(text + 2, 14));
    EXPECT_EQ(mac::TextWidth(text, 2, 14), sum);
    EXPECT_EQ(mac::StringWidth(PascalBytes(p)), sum);
    EXPECT_EQ(mac::TextWidth(text, 2, 0), 0);

    mac::FontInfo small{}, standard{}, large{};
    mac::TextSize(0);
    mac::GetFontInfo(&standard);
    SInt16 standardWidth = mac::StringWidth(PascalBytes(p));
    mac::TextSize(12);
    mac::GetFontInfo(&small);
    EXPECT_EQ(mac::StringWidth(PascalBytes(p)), standardWidth);
    EXPECT_EQ(small.ascent, standard.ascent);
    mac::TextSize(36);
    mac::GetFontInfo(&large);
    EXPECT_GT(mac::StringWidth(PascalBytes(p)), 2 * standardWidth);
    EXPECT_GT(large.ascent, 2 * small.ascent);
    EXPECT_GT(large.descent, small.descent);
    EXPECT_GE(large.widMax, mac::CharWidth('W'));
    EXPECT_GE(large.leading, 0);
}

TEST_F(TextWorld, DrawingMovesThePenByTheWidth)
{
    mac::TextFont(FontNumber("New York"));
    mac::TextFace(mac::bold);
    std::string p = Pascal("Pen moves");
    Point pen;
    mac::MoveTo(5, 30);
    mac::DrawString(PascalBytes(p));
    mac::GetPen(&pen);
    EXPECT_EQ(pen.h, 5 + mac::StringWidth(PascalBytes(p)));
    EXPECT_EQ(pen.v, 30);
    mac::DrawText("abcdef", 1, 3);
    mac::GetPen(&pen);
    EXPECT_EQ(pen.h, 5 + mac::StringWidth(PascalBytes(p)) + mac::TextWidth("bcd", 0, 3));
    SInt16 before = pen.h;
    mac::DrawChar('Q');
    mac::GetPen(&pen);
    EXPECT_EQ(pen.h, before + mac::CharWidth('Q'));
    // Text off the pixmap moves the pen all the same.
    mac::MoveTo(-500, -500);
    mac::DrawString(PascalBytes(p));
    mac::GetPen(&pen);
    EXPECT_EQ(pen.h, -500 + mac::StringWidth(PascalBytes(p)));
}

TEST_F(TextWorld, ClipRegionLimitsTheText)
{
    // Two windows with a gap between them.
    mac::RgnHandle a = mac::NewRgn(), b = mac::NewRgn();
    mac::SetRectRgn(a, 0, 0, 40, kHeight);
    mac::SetRectRgn(b, 60, 0, kWidth, kHeight);
    mac::UnionRgn(a, b, a);
    mac::SetClip(a);
    mac::TextFont(FontNumber("Monaco"));
    mac::TextSize(18);
    mac::TextMode(mac::srcCopy);
    mac::RGBColor red{0xFFFF, 0, 0};
    mac::RGBBackColor(&red);
    Box box = DrawAt("MMMMMMMMMMMM");
    ASSERT_GT(box.right, 70);
    SInt32 left = 0, right = 0;
    for (SInt32 y = 0; y < kHeight; ++y)
        for (SInt32 x = 0; x < kWidth; ++x) {
            if (Pixel16(x, y) == kBackground) continue;
            EXPECT_FALSE(x >= 40 && x < 60) << x << "," << y;
            (x < 40 ? left : right)++;
        }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    mac::DisposeRgn(a);
    mac::DisposeRgn(b);
}

TEST_F(TextWorld, SourceCopyFillsTheBoxWithTheBackground)
{
    mac::RGBColor blue{0, 0, 0xFFFF};
    mac::RGBBackColor(&blue);
    mac::TextMode(mac::srcCopy);
    Box box = DrawAt("a b");
    EXPECT_EQ(Pixel16(box.left, box.top), 0x001F);
    EXPECT_EQ(Pixel16(box.right - 1, box.bottom - 1), 0x001F);
    EXPECT_EQ(Pixel16(box.left - 1, box.top), kBackground);
    EXPECT_EQ(Pixel16(box.right, box.bottom - 1), kBackground);
    EXPECT_EQ(Pixel16(box.left, box.bottom), kBackground);
}

// Text keeps its colour at every depth: some pixel is fully covered, and the
// others blend between the background and the foreground.
TEST_F(TextWorld, TextIsDrawnInTheForeColourAtEveryDepth)
{
    mac::RGBColor red{0xFFFF, 0, 0};
    for (SInt16 depth : {8, 16, 32}) {
        Make(depth);
        mac::TextSize(20);
        mac::RGBForeColor(&red);
        mac::RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
        for (SInt32 y = 0; y < kHeight; ++y)
            for (SInt32 x = 0; x < kWidth; ++x) mac::SetCPixel(SInt16(x), SInt16(y), &white);
        Box box = DrawAt("IIII");
        bool full = false;
        for (SInt32 y = box.top; y < box.bottom; ++y)
            for (SInt32 x = box.left; x < box.right; ++x) {
                mac::RGBColor c;
                mac::GetCPixel(SInt16(x), SInt16(y), &c);
                EXPECT_GE(c.red, 0xF000) << depth;
                EXPECT_EQ(c.green, c.blue) << depth;
                if (c.green < 0x1000) full = true;
            }
        EXPECT_TRUE(full) << depth;
    }
}

}  // namespace
