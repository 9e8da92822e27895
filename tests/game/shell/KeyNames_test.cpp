// Key names for every key code, the key text of a profile slot, the hexcone
// conversions, and the recolouring of the hero's table by hue windows.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/ColorTables.h"
#include "engine/gfx/Sprites.h"
#include "game/shell/HeroFile.h"
#include "game/shell/KeyNames.h"
#include "platform/Reporter.h"
#include "tests/game/HeroFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

// What a player sees for each virtual key code of a US keyboard, written by
// key code (not by key number), bracketed; codes not listed show "[???]".
const std::map<int, std::string>& ExpectedByCode()
{
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        const char* letters = "ASDFHGZXCV";  // 0x00..0x09
        for (int i = 0; i < 10; ++i) t[i] = std::string("[") + letters[i] + "]";
        const std::pair<int, const char*> rest[] = {
            {0x0B, "[B]"}, {0x0C, "[Q]"}, {0x0D, "[W]"}, {0x0E, "[E]"}, {0x0F, "[R]"}, {0x10, "[Y]"},
            {0x11, "[T]"}, {0x12, "[1]"}, {0x13, "[2]"}, {0x14, "[3]"}, {0x15, "[4]"}, {0x16, "[6]"},
            {0x17, "[5]"}, {0x18, "[+]"}, {0x19, "[9]"}, {0x1A, "[7]"}, {0x1B, "[-]"}, {0x1C, "[8]"},
            {0x1D, "[0]"}, {0x1E, "[]]"}, {0x1F, "[O]"}, {0x20, "[U]"}, {0x21, "[[]"}, {0x22, "[I]"},
            {0x23, "[P]"}, {0x24, "[rtn]"}, {0x25, "[L]"}, {0x26, "[J]"}, {0x27, "[']"}, {0x28, "[K]"},
            {0x29, "[;]"}, {0x2A, "[\\]"}, {0x2B, "[,]"}, {0x2C, "[/]"}, {0x2D, "[N]"}, {0x2E, "[M]"},
            {0x2F, "[.]"}, {0x30, "[tab]"}, {0x31, "[spc]"}, {0x32, "[`]"}, {0x33, "[del]"}, {0x35, "[esc]"},
            {0x37, "[cmd]"}, {0x38, "[sft]"}, {0x39, "[cap]"}, {0x3A, "[opt]"}, {0x3B, "[ctl]"}, {0x41, "[.]"},
            {0x43, "[*]"}, {0x45, "[+]"}, {0x47, "[clr]"}, {0x4B, "[/]"}, {0x4C, "[ent]"}, {0x4E, "[-]"},
            {0x51, "[=]"}, {0x52, "[0]"}, {0x53, "[1]"}, {0x54, "[2]"}, {0x55, "[3]"}, {0x56, "[4]"},
            {0x57, "[5]"}, {0x58, "[6]"}, {0x59, "[7]"}, {0x5B, "[8]"}, {0x5C, "[9]"}, {0x7B, "[lft]"},
            {0x7C, "[rgt]"}, {0x7D, "[dwn]"}, {0x7E, "[up]"},
        };
        for (const auto& [code, text] : rest) t[code] = text;
        return t;
    }();
    return table;
}

class KeyNamesTest : public herotest::HeroProfileTest {
protected:
    // Puts the key of `code` into a slot as the configuration screen does:
    // its number and its character.
    void Assign(char slot, int code)
    {
        const char number = char(KeyNumberFromCode(SInt16(code)));
        hero.keyNum[UInt32(slot)] = number;
        hero.keyChar[UInt32(slot)] = GetCharCode(number);
    }
};

TEST_F(KeyNamesTest, EveryKeyCodeHasItsText)
{
    const auto& expected = ExpectedByCode();
    for (int code = 0; code < 128; ++code) {
        Assign(kKeyAction, code);
        Str255 text;
        const UInt8 named = hero.GetKeyString(kKeyAction, text, 1);
        auto it = expected.find(code);
        const std::string want = it == expected.end() ? "[???]" : it->second;
        EXPECT_EQ(Text(text), want) << "key code " << code;
        const bool isName = want == "[???]" || (want.size() > 3 && std::islower(UInt8(want[1])));
        EXPECT_EQ(named, isName ? 1 : 0) << "key code " << code;
        EXPECT_EQ(SpecialKey(char(KeyNumberFromCode(SInt16(code)))),
                  isName && want != "[???]" ? 1 : 0)
            << "key code " << code;
    }
}

TEST_F(KeyNamesTest, KeyStringsWithAndWithoutBrackets)
{
    struct Case {
        int code;
        UInt8 brackets;
        const char* text;
        UInt8 named;
    };
    const Case cases[] = {
        {0x31, 1, "[spc]", 1}, {0x0C, 1, "[Q]", 0}, {0x0D, 0, "W", 0},
        {0x7A, 1, "[???]", 1},  // F1: no character, no name
        {0x7E, 0, "up", 1},     {0x2A, 0, "\\", 0},
    };
    for (const Case& c : cases) {
        Assign(kKeyJump, c.code);
        Str255 text;
        EXPECT_EQ(hero.GetKeyString(kKeyJump, text, c.brackets), c.named) << c.text;
        EXPECT_EQ(Text(text), c.text);
    }
    // The default keys, as the hints and the configuration screen show them.
    hero.DefaultKeys();
    const char* defaults[] = {"A", "D", "W", "S", "Q", "E", "spc", "rtn", "tab"};
    for (char slot = 0; slot < kNumHeroKeys; ++slot) {
        Str255 text;
        hero.GetKeyString(slot, text, 0);
        EXPECT_EQ(Text(text), defaults[int(slot)]);
    }
    Str255 text;
    EXPECT_EQ(hero.GetKeyString(9, text, 1), 1) << "a slot past the nine";
    EXPECT_EQ(Text(text), "[???]");
}

TEST_F(KeyNamesTest, CharacterTableEdges)
{
    const std::pair<int, char> cases[] = {{17, '6'}, {31, '+'}, {13, '_'}, {53, '`'}, {95, '6'}, {96, '_'},
                                          {127, '_'}, {-1, '_'}, {-128, '_'}, {54, '_'}, {45, '\\'}, {32, '\''}};
    for (const auto& [number, c] : cases) EXPECT_EQ(GetCharCode(char(number)), c) << number;
    EXPECT_EQ(SpecialKeyName(54), std::string("spc"));
    EXPECT_EQ(SpecialKeyName(7), nullptr);
    EXPECT_EQ(SpecialKey(char(-4)), 0);
    EXPECT_EQ(Minimum(3, -7, 5), -7);
    EXPECT_EQ(Maximum(3, -7, 5), 5);
}

TEST_F(KeyNamesTest, RGBToHSVFollowsTheHexcone)
{
    struct Case {
        UInt16 r, g, b;
        UInt16 hue, saturation, value;
    };
    const Case cases[] = {
        {65535, 0, 0, 0, 65535, 65535},          // red
        {0, 65535, 0, 21845, 65535, 65535},      // green
        {0, 0, 65535, 43690, 65535, 65535},      // blue
        {0, 0, 0, 0, 0, 0},                      // black
        {30000, 30000, 30000, 0, 0, 30000},      // grey
        {65535, 65535, 0, 10922, 65535, 65535},  // yellow: r wins the tie
        {65535, 0, 1000, 65370, 65535, 65535},   // r max and g < b: wraps below 65536
        {32768, 16384, 0, 5461, 65535, 32768},   // orange
        {40000, 20000, 30000, 60075, 32767, 40000},
    };
    for (const Case& c : cases) {
        const mac::RGBColor rgb{c.r, c.g, c.b};
        mac::HSVColor hsv{1, 1, 1};
        RGBToHSV(&rgb, &hsv);
        EXPECT_EQ(hsv.hue, c.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsv.saturation, c.saturation) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsv.value, c.value) << c.r << "," << c.g << "," << c.b;
    }
}

TEST_F(KeyNamesTest, HSVToRGBComesBackCloseToTheSource)
{
    const mac::RGBColor colours[] = {{65535, 0, 0},     {0, 65535, 0},     {0, 0, 65535},    {30000, 30000, 30000},
                                     {65535, 65535, 0}, {40000, 20000, 30000}, {1234, 50000, 20000}, {0, 0, 0}};
    for (const mac::RGBColor& c : colours) {
        mac::HSVColor hsv;
        RGBToHSV(&c, &hsv);
        mac::RGBColor back;
        HSVToRGB(&hsv, &back);
        EXPECT_NEAR(back.red, c.red, 8) << c.red << "," << c.green << "," << c.blue;
        EXPECT_NEAR(back.green, c.green, 8) << c.red << "," << c.green << "," << c.blue;
        EXPECT_NEAR(back.blue, c.blue, 8) << c.red << "," << c.green << "," << c.blue;
    }
    const mac::HSVColor grey{12345, 0, 777};
    mac::RGBColor out;
    HSVToRGB(&grey, &out);
    EXPECT_EQ(out.red, 777);
    EXPECT_EQ(out.green, 777);
    EXPECT_EQ(out.blue, 777);
}

// The hue of a 15-bit colour in whole degrees, as the recolouring sees it.
int Degrees(UInt16 pixel)
{
    mac::RGBColor rgb;
    IndexToRGB_16(pixel, rgb);
    mac::HSVColor hsv;
    RGBToHSV(&rgb, &hsv);
    return int((UInt32(hsv.hue) * 360u) >> 16);
}

// The first non-black colour with that hue in degrees.
UInt16 ColourAt(int degrees)
{
    for (UInt16 n = 1; n < 0x8000; ++n)
        if (Degrees(n) == degrees) return n;
    ADD_FAILURE() << "no colour at " << degrees << " degrees";
    return 0;
}

// A table in which only one window was recoloured.
std::vector<UInt16> OneWindow(SInt16 centre, UInt16 colour)
{
    std::vector<UInt16> table(kLookupEntries16);
    for (SInt32 i = 0; i < kLookupEntries16; ++i) table[i] = UInt16(i);
    AdjustLookupHue(table.data(), centre, colour);
    return table;
}

TEST_F(KeyNamesTest, DefaultColoursRecolourOnlyTheFourWindows)
{
    const UInt16* table = reinterpret_cast<const UInt16*>(hero.colorTable);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], 0);
    int outside = 0, changed = 0;
    for (UInt16 n = 1; n < 0x8000; ++n) {
        const int d = Degrees(n);
        const bool inWindow = d <= 8 || (d >= 5 && d <= 21) || (d >= 40 && d <= 56) || (d >= 67 && d <= 83);
        if (!inWindow) {
            ++outside;
            if (table[n] != n) ADD_FAILURE() << "colour " << n << " at " << d << " degrees changed";
        } else if (table[n] != n) {
            ++changed;
        }
    }
    EXPECT_GT(outside, 10000);
    EXPECT_GT(changed, 1000);

    // Inside a window a colour takes the part's hue and saturation, its value
    // moved by the part's value less one half: a grey (hue 0) takes the boots'.
    const UInt16 grey = (16 << 10) | (16 << 5) | 16;
    mac::RGBColor bootsRGB;
    IndexToRGB_16(hero.bootsColor, bootsRGB);
    mac::HSVColor boots;
    RGBToHSV(&bootsRGB, &boots);
    const mac::HSVColor want{boots.hue, boots.saturation, UInt16(boots.value - 32768 + (16 * 2114 + 1))};
    mac::RGBColor rgb;
    mac::HSV2RGB(&want, &rgb);
    EXPECT_EQ(table[grey], UInt16(((rgb.red >> 11) << 10) | ((rgb.green >> 11) << 5) | (rgb.blue >> 11)));

    // Hues near 360 degrees (r the maximum, g below b) are outside the boots' window.
    const UInt16 nearFull = (31 << 10) | (0 << 5) | 1;
    ASSERT_GE(Degrees(nearFull), 350);
    EXPECT_EQ(table[nearFull], nearFull);
}

TEST_F(KeyNamesTest, WindowsAreInclusiveAndTheLaterSlotWins)
{
    // Shirt window 67..83: 83 is in, 84 is out.
    const UInt16 edge = ColourAt(kShirtHue + 8), past = ColourAt(kShirtHue + 9);
    const auto shirtOnly = OneWindow(kShirtHue, hero.shirtColor);
    EXPECT_NE(shirtOnly[edge], edge);
    EXPECT_EQ(shirtOnly[past], past);
    EXPECT_EQ(shirtOnly[ColourAt(kShirtHue - 8)] == ColourAt(kShirtHue - 8), false);
    EXPECT_EQ(shirtOnly[ColourAt(kShirtHue - 9)], ColourAt(kShirtHue - 9));

    // Hues 5 to 8 lie in both the pants' and the boots' windows: the boots,
    // applied later, win; hue 10 is the pants' alone.
    const UInt16* table = reinterpret_cast<const UInt16*>(hero.colorTable);
    const auto bootsOnly = OneWindow(kBootsHue, hero.bootsColor);
    const auto pantsOnly = OneWindow(kPantsHue, hero.pantsColor);
    for (int d : {5, 8}) {
        const UInt16 n = ColourAt(d);
        EXPECT_EQ(table[n], bootsOnly[n]) << d;
        EXPECT_NE(table[n], pantsOnly[n]) << d;
    }
    const UInt16 ten = ColourAt(10);
    EXPECT_EQ(table[ten], pantsOnly[ten]);
}

TEST_F(KeyNamesTest, TheTableDependsOnlyOnTheFourColours)
{
    const std::vector<UInt16> before(reinterpret_cast<const UInt16*>(hero.colorTable),
                                     reinterpret_cast<const UInt16*>(hero.colorTable) + kLookupEntries16);
    hero.shirtColor = 0x001F;
    hero.hairColor = 0x7C00;
    hero.CalculateColors();
    const UInt16* table = reinterpret_cast<const UInt16*>(hero.colorTable);
    EXPECT_NE(std::memcmp(before.data(), table, kLookupEntries16 * 2), 0);
    hero.DefaultColors();
    EXPECT_EQ(std::memcmp(before.data(), table, kLookupEntries16 * 2), 0);

    // Nothing to recolour: no table, or a depth without 16-bit tables.
    AdjustLookupHue(nullptr, kBootsHue, hero.bootsColor);
    APPL.gameDepth = 8;
    std::vector<UInt16> untouched(kLookupEntries16, 5);
    AdjustLookupHue(untouched.data(), kBootsHue, hero.bootsColor);
    EXPECT_EQ(untouched[ColourAt(0)], 5);
}

}  // namespace
