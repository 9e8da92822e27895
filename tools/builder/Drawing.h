// The builder's plain drawing: a 16-bit or 8-bit canvas
// over an offscreen world, a 3 x 5 pixel font, a few shapes, and the canvas
// saved as a 'PICT' resource of the current file.
#pragma once

#include <string>
#include <vector>

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// A 15-bit colour (x-5-5-5) from components 0..31.
constexpr UInt16 Rgb15(int r, int g, int b)
{
    return UInt16((r << 10) | (g << 5) | b);
}

// A 15-bit colour from hue (degrees), saturation and value (0..1), rounded.
UInt16 Hsv15(double hue, double saturation, double value);

constexpr UInt16 kKeyColour = 0x7FFF;  // white at 16 bits: the sprites' transparent colour
constexpr UInt16 kInk = Rgb15(0, 0, 0);

class Canvas {
public:
    Canvas(int width, int height, SInt16 depth);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ok() const { return world_ != nullptr; }
    mac::PixMapHandle PixMap() const;

    // Pixels outside the canvas are left alone (Set) or read as the key colour (Get).
    void Set(int x, int y, UInt16 v);
    UInt16 Get(int x, int y) const;
    void Fill(const Rect& r, UInt16 v);
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    SInt16 depth_;
    mac::GWorldPtr world_ = nullptr;
};

constexpr int kGlyphAdvance = 4;  // three pixels and a gap
constexpr int kLineAdvance = 6;

// Text wrapped to the rect's width, from (x, *y) downwards; *y ends below the
// last line. Lines that would reach past the rect's bottom are left out.
void DrawText(Canvas& c, const Rect& r, const std::string& text, int x, int* y);
// One line of text with its top-left at (x, y), every font pixel drawn as a
// scale x scale block.
void DrawLabel(Canvas& c, const std::string& text, int x, int y, int scale, UInt16 colour);
// The width and height of such a line.
int LabelWidth(const std::string& text, int scale);
inline int LabelHeight(int scale)
{
    return 5 * scale;
}

// A rectangle's outline, `thickness` pixels inside its edges.
void FrameBox(Canvas& c, const Rect& r, int thickness, UInt16 colour);
// A rectangle filled with its corners cut by `radius` pixels (a rounded look).
void FillRounded(Canvas& c, const Rect& r, int radius, UInt16 colour);

// The bounds of the pixels of a width x height picture (row by row) that are
// not the key colour, in the picture's coordinates; the empty rect when
// nothing is drawn.
Rect DrawnBounds(const std::vector<UInt16>& pixels, int width, int height);

// Saves the canvas as a 'PICT' resource of the current resource file.
bool SavePicture(Canvas& c, const std::string& name);
