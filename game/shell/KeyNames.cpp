// Key names and hero colours: the key character table, the named keys, the
// key text of a profile slot, the hexcone conversions and the hue-window
// recolouring of the hero's lookup table.
#include "game/shell/KeyNames.h"

#include <cstring>

#include "engine/gfx/ColorTables.h"
#include "engine/gfx/Sprites.h"
#include "engine/core/TextUtils.h"
#include "game/shell/HeroFile.h"

Ptr origTable = nullptr;
UInt8 fastHsv = 1;

namespace {

// Keys without a character of their own, by key number.
struct NamedKey {
    SInt16 number;
    const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {52, "del"}, {64, "clr"}, {55, "tab"}, {62, "cap"}, {35, "rtn"}, {63, "sft"}, {60, "ctl"},  {61, "opt"},
    {48, "cmd"}, {54, "spc"}, {50, "esc"}, {124, "lft"}, {123, "rgt"}, {122, "dwn"}, {121, "up"}, {75, "ent"},
};

// The unshifted US character of each key number below 96 ('_': none).
constexpr char kCharTable[96] = {
    'x', 'z', 'g', 'h', 'f', 'd', 's', 'a',   // 0-7
    'r', 'e', 'w', 'q', 'b', '_', 'v', 'c',   // 8-15
    '5', '6', '4', '3', '2', '1', 't', 'y',   // 16-23
    'o', ']', '0', '8', '-', '7', '9', '+',   // 24-31
    '\'', 'j', 'l', '_', 'p', 'i', '[', 'u',  // 32-39
    '.', 'm', 'n', '/', ',', '\\', ';', 'k',  // 40-47
    '_', '_', '_', '_', '_', '`', '_', '_',   // 48-55
    '_', '_', '_', '_', '_', '_', '_', '_',   // 56-63
    '_', '_', '+', '_', '*', '_', '.', '_',   // 64-71 (keypad)
    '_', '-', '_', '_', '/', '_', '_', '_',   // 72-79
    '5', '4', '3', '2', '1', '0', '=', '_',   // 80-87
    '_', '_', '_', '9', '8', '_', '7', '6',   // 88-95
};

constexpr double kSixth = 10922.667;

}  // namespace

const char* SpecialKeyName(char keyNumber)
{
    for (const NamedKey& key : kNamedKeys)
        if (key.number == keyNumber) return key.name;
    return nullptr;
}

UInt8 SpecialKey(char keyNumber) { return SpecialKeyName(keyNumber) ? 1 : 0; }

char GetCharCode(char keyNumber)
{
    const SInt16 n = SInt8(keyNumber);
    return n >= 0 && n < SInt16(sizeof(kCharTable)) ? kCharTable[n] : '_';
}

UInt8 HeroFile::GetKeyString(char slot, unsigned char* text, unsigned char brackets)
{
    const bool valid = slot >= 0 && UInt32(slot) < keyChar.Size() && UInt32(slot) < keyNum.Size();
    const char c = valid ? keyChar[UInt32(slot)] : '_';
    const bool named = c == '_';
    Str255 out;
    out[0] = 0;
    if (brackets) AddCharToString('[', out);
    if (named) {
        const char* name = valid ? SpecialKeyName(keyNum[UInt32(slot)]) : nullptr;
        if (!name) name = "???";
        for (const char* p = name; *p; ++p) AddCharToString(*p, out);
    } else {
        AddCharToString(c, out);
    }
    if (brackets) AddCharToString(']', out);
    if (!named) UppercaseString(out);
    if (text) CopyString(out, text);
    return named ? 1 : 0;
}

SInt32 Minimum(SInt32 a, SInt32 b, SInt32 c)
{
    SInt32 m = a < b ? a : b;
    return m < c ? m : c;
}

SInt32 Maximum(SInt32 a, SInt32 b, SInt32 c)
{
    SInt32 m = a > b ? a : b;
    return m > c ? m : c;
}

void RGBToHSV(const mac::RGBColor* rgb, mac::HSVColor* hsv)
{
    const SInt32 r = rgb->red, g = rgb->green, b = rgb->blue;
    const SInt32 max = Maximum(r, g, b);
    const SInt32 min = Minimum(r, g, b);
    const SInt32 delta = max - min;
    hsv->value = UInt16(max);
    if (max == 0) {
        hsv->hue = 0;
        hsv->saturation = 0;
        return;
    }
    hsv->saturation = UInt16(UInt32(delta) * 65535u / UInt32(max));
    if (delta == 0) {
        hsv->hue = 0;
        return;
    }
    double h;
    if (r == max)
        h = double(g - b) * kSixth / double(delta);
    else if (g == max)
        h = 21845.0 + double(b - r) * kSixth / double(delta);
    else
        h = 43690.0 + double(r - g) * kSixth / double(delta);
    SInt32 hue = SInt32(h);  // toward zero
    if (hue > 65535) hue -= 65536;
    if (hue < 0) hue += 65536;
    hsv->hue = UInt16(hue);
}

void HSVToRGB(const mac::HSVColor* hsv, mac::RGBColor* rgb)
{
    const UInt32 h = hsv->hue, s = hsv->saturation, v = hsv->value;
    if (s == 0) {
        rgb->red = rgb->green = rgb->blue = UInt16(v);
        return;
    }
    const UInt32 f = UInt32(double(h) * 65536.0 / kSixth);
    const UInt32 sector = f >> 16;
    const UInt32 fraction = f & 0xFFFF;
    const UInt16 p = UInt16(v * (65535 - s) >> 16);
    const UInt16 q = UInt16(v * (65535 - (s * fraction >> 16)) >> 16);
    const UInt16 t = UInt16(v * (65535 - (s * (65535 - fraction) >> 16)) >> 16);
    const UInt16 vv = UInt16(v);
    UInt16 r, g, b;
    switch (sector) {
        case 0: r = vv, g = t, b = p; break;
        case 1: r = q, g = vv, b = p; break;
        case 2: r = p, g = vv, b = t; break;
        case 3: r = p, g = q, b = vv; break;
        case 4: r = t, g = p, b = vv; break;
        default: r = vv, g = p, b = q; break;
    }
    rgb->red = r;
    rgb->green = g;
    rgb->blue = b;
}

namespace {

void PixelToHSV(UInt16 pixel, mac::HSVColor* hsv)
{
    mac::RGBColor rgb;
    IndexToRGB_16(pixel, rgb);
    if (fastHsv)
        RGBToHSV(&rgb, hsv);
    else
        mac::RGB2HSV(&rgb, hsv);
}

}  // namespace

void AdjustLookupHue(UInt16* table, SInt16 hueCentre, UInt16 colour)
{
    if (!origTable) NewLookupTable(&origTable);
    // Only 16-bit tables are recoloured; other depths have none.
    if (!table || !origTable || APPL.gameDepth != 16) return;
    const UInt16* source = reinterpret_cast<const UInt16*>(origTable);

    mac::HSVColor target;
    PixelToHSV(colour, &target);
    const SInt32 low = (hueCentre - 8) % 360;
    const SInt32 high = (hueCentre + 8) % 360;

    for (SInt32 n = 1; n < kLookupEntries16; ++n) {
        mac::HSVColor hsv;
        PixelToHSV(source[n], &hsv);
        const SInt32 degrees = SInt32((UInt32(hsv.hue) * 360u) >> 16);
        if (degrees < low || degrees > high) continue;
        SInt32 value = SInt32(target.value) - 32768 + SInt32(hsv.value);
        if (value < 0) value = 0;
        if (value > 65535) value = 65535;
        const mac::HSVColor out{target.hue, target.saturation, UInt16(value)};
        mac::RGBColor rgb;
        mac::HSV2RGB(&out, &rgb);
        table[n] = UInt16(((rgb.red >> 11) << 10) | ((rgb.green >> 11) << 5) | (rgb.blue >> 11));
    }
}

void HeroFile::CalculateColors()
{
    ResetLookupTable(colorTable);
    auto* table = reinterpret_cast<UInt16*>(colorTable);
    AdjustLookupHue(table, kShirtHue, shirtColor);
    AdjustLookupHue(table, kPantsHue, pantsColor);
    AdjustLookupHue(table, kBootsHue, bootsColor);
    AdjustLookupHue(table, kHairHue, hairColor);
}

void HeroFile::DefaultColors()
{
    shirtColor = kDefaultShirtColor;
    pantsColor = kDefaultPantsColor;
    bootsColor = kDefaultBootsColor;
    hairColor = kDefaultHairColor;
    CalculateColors();
}
