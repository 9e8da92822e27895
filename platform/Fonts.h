// Text in QuickDraw ports: font numbers and names, drawing text at the pen
// and measuring it. Glyphs come from FreeType and Debian's DejaVu fonts, which
// stand in for the system's fonts through one table:
//
//   Chicago (0, the system font)      DejaVu Sans Bold
//   Geneva (3; 1, the application font) DejaVu Sans
//   New York (2)                      DejaVu Serif
//   Monaco (4)                        DejaVu Sans Mono
//   Apple Chancery, \xA5Park Avenue   DejaVu Serif Italic
//   Blackmoor LET, \xA5BlackChancery  DejaVu Serif Bold (Italic)
//   \xA5Berlin, \xA5Hobo              DejaVu Sans Bold (Oblique)
//   GH Dialog Font                    DejaVu Sans
//
// (\xA5 is the Mac Roman bullet.) Font files are found at their usual paths
// under /usr/share/fonts, else through fontconfig by family name. Text is Mac
// Roman bytes. A size of 0 is 12 points; a point is a pixel.
//
// Drawing works on the current port: glyphs are placed with their origin at
// the pen on the baseline, the pen moves right by the text's width, and the
// pixels are limited to the pixmap, the port rect and the clip region. The
// text is antialiased and painted in the foreground colour: srcOr (and any
// other mode) blends it over the pixels, srcCopy first fills the text's box
// (pen to pen + width, baseline - ascent to baseline + descent) with the
// background colour. Face bits: bold and italic choose the font's bold and
// oblique faces (or embolden and slant the outlines), underline draws a line
// one pixel under the baseline; the other bits are ignored. Pixmaps of 8, 16
// and 32 bits are drawn into.
//
// When no font file can be found, or FreeType fails, nothing is drawn (the
// pen still moves) and measures come from a fixed fallback: every character
// is size / 2 pixels wide (at least 1), the ascent is size - size / 4, the
// descent size / 4 and the leading 0.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

namespace mac {

constexpr SInt16 systemFont = 0;
constexpr SInt16 applFont = 1;

constexpr Style bold = 1;
constexpr Style italic = 2;
constexpr Style underline = 4;
constexpr Style outline = 8;
constexpr Style shadow = 16;
constexpr Style condense = 32;
constexpr Style extend = 64;

struct FontInfo {
    SInt16 ascent;
    SInt16 descent;
    SInt16 widMax;
    SInt16 leading;
};

// The number of the font named `name` (ignoring case); 0 (the system font)
// when no font has that name.
void GetFNum(ConstStr255Param name, SInt16* familyID);
// The name of font `familyID`; an empty string when there is no such font.
void GetFontName(SInt16 familyID, Str255 name);

// Drawing at the current port's pen.
void DrawString(ConstStr255Param s);
void DrawText(const void* textBuf, SInt16 firstByte, SInt16 byteCount);
void DrawChar(SInt16 ch);

// Widths in pixels in the current port's font, size and face.
SInt16 StringWidth(ConstStr255Param s);
SInt16 TextWidth(const void* textBuf, SInt16 firstByte, SInt16 byteCount);
SInt16 CharWidth(SInt16 ch);
// Ascent and descent of the font's box, its widest advance and the gap
// between lines.
void GetFontInfo(FontInfo* info);

}  // namespace mac
