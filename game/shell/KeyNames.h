// Key names and hero colours.
//
// Key names: a configured key is stored as a key number (a bit index of the
// system key map counted from the high bit of each byte: key code k has number
// (k & ~7) | (7 - (k & 7))) and a display character ('_' for keys without one);
// HeroFile::GetKeyString turns a slot into the text players see ([Q], [spc]).
//
// Hero colours: the hero sprite draws through a 32,768-entry 16-bit lookup
// table; AdjustLookupHue recolours the colours of one hue window of it to a
// chosen colour, keeping each colour's own brightness relative to the chosen
// one. HeroFile::CalculateColors rebuilds the hero's table from the profile's
// four clothing colours (HeroFile.h declares both member functions).
#pragma once

#include "engine/app/Keys.h"  // KeyNumberFromCode
#include "platform/ColorTables.h"
#include "platform/MacTypes.h"


// 1 for the sixteen keys shown by a name ("spc", "rtn" ...), else 0.
UInt8 SpecialKey(char keyNumber);
// The key's name ("del" ...), or null for a key without one.
const char* SpecialKeyName(char keyNumber);
// The unshifted US character of the key ('=' gives '+'), '_' when it has none.
char GetCharCode(char keyNumber);

SInt32 Minimum(SInt32 a, SInt32 b, SInt32 c);
SInt32 Maximum(SInt32 a, SInt32 b, SInt32 c);

// Hexcone conversions on 16-bit components (hue 65536 = a full turn); the
// program's own, used in place of the system's for speed.
void RGBToHSV(const mac::RGBColor* rgb, mac::HSVColor* hsv);
void HSVToRGB(const mac::HSVColor* hsv, mac::RGBColor* rgb);

// Recolours every entry n (1..32,767) of a 16-bit lookup table whose source
// colour (entry n of origTable) has a hue within hueCentre +- 8 degrees: it
// takes the hue and saturation of `colour` and a value shifted by the
// difference between the colour's value and one half. Others are kept.
void AdjustLookupHue(UInt16* table, SInt16 hueCentre, UInt16 colour);

// The source colours AdjustLookupHue reads: an identity table made on its
// first call and kept for the run.
extern Ptr origTable;
// 1: AdjustLookupHue converts with RGBToHSV rather than the system's routine.
extern UInt8 fastHsv;

// The default clothing colours (15-bit RGB) and the hue centre, in degrees,
// of each part's window in the hero's pictures.
constexpr UInt16 kDefaultShirtColor = 13801;
constexpr UInt16 kDefaultPantsColor = 12548;
constexpr UInt16 kDefaultBootsColor = 14563;
constexpr UInt16 kDefaultHairColor = 15744;
constexpr SInt16 kShirtHue = 75;
constexpr SInt16 kPantsHue = 13;
constexpr SInt16 kBootsHue = 0;
constexpr SInt16 kHairHue = 48;
