// The builder's one painting kit, in which the people (Figure.h), the
// things (ThingKit.h) and the room pieces' pictures (Looks*.h) are drawn at
// 1x: shapes filled in a material's tones (Shades), lit from the upper left,
// then a one-pixel outline round every shape in its material's darkest
// tone, onto the key colour.
//
// A painter's coordinates are its picture's, (0, 0) its top-left pixel;
// shapes take doubles, pixel centres at +0.5.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class Canvas;

// A material's five tones (its shades): outline, shadow, middle, light and highlight.
struct Shades {
    std::array<UInt16, 5> tone{};
    UInt16 Outline() const { return tone[0]; }
};
// A material of one hue: its tones from dark to light around `value`, the
// middle tone's value (0..1).
Shades ShadesOf(double hue, double saturation, double value);
// A material of the colour `rgb` (0xRRGGBB), its middle tone's hue,
// saturation and value.
Shades ShadesOfRgb(UInt32 rgb);
// A material of one hue and saturation whose five tones have the values
// given (0..1), outline first.
Shades ShadesOfValues(double hue, double saturation, const std::array<double, 5>& values);
// A material from five 15-bit tones picked one by one (outline first): for
// a cloud, foam, a wing's blur or a fire, whose rims are lighter than the
// castle's outline.
Shades Tones(UInt16 outline, UInt16 shadow, UInt16 middle, UInt16 light, UInt16 highlight);
// How much a surface whose outward normal is (nx, ny) faces the light from
// the upper left: 1 facing it, -1 turned away.
double Lit(double nx, double ny);
// A few of the castle's materials, shared so that one thing looks like the next.
namespace materials {
Shades Iron();
Shades Gold();
Shades Wood();
Shades Stone();
Shades Rope();
Shades Flame();
Shades Glass();
}  // namespace materials

class Painter {
public:
    Painter(int width, int height);
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Filled shapes, shaded by their surface's normal (ellipse, capsule) or
    // by their edges (polygon, box: the upper-left edges lit, the lower-right
    // in shadow). A shape with a higher layer lies over one with a lower; the
    // outline later runs around each layer's pixels where they meet empty
    // space or a lower layer's.
    void Ellipse(double cx, double cy, double rx, double ry, const Shades& m, int layer = 0);
    void Capsule(double ax, double ay, double bx, double by, double ra, double rb, const Shades& m, int layer = 0);
    void Polygon(const std::vector<std::pair<double, double>>& points, const Shades& m, int layer = 0);
    void Box(double left, double top, double right, double bottom, const Shades& m, int layer = 0);
    // Detail drawn over everything after the outline, unshaded: a pixel, a
    // line (Bresenham, both ends drawn).
    void Pixel(int x, int y, UInt16 colour);
    void Line(int x0, int y0, int x1, int y1, UInt16 colour);

    // Outlines the shapes and draws the result (key colour where nothing is
    // drawn) into the canvas's rect `frame`, of the painter's size; a drawn
    // pixel never takes the key colour.
    void Finish(Canvas& c, const Rect& frame);
    // The finished pixels, row by row (for tests and tools).
    std::vector<UInt16> Pixels();
    // Whether a shape covers pixel (x, y): where detail may be painted over a
    // shape (asked before the outline is drawn).
    bool Covered(int x, int y) const;

    // One pixel of a shape, in tone 1 (shadow) .. 4 (highlight) of its
    // material, for shapes shaded by a drawing of their own (the figures').
    // A pixel outside the picture is counted on the edge it fell beyond.
    void Put(int x, int y, const Shades& m, int tone, int layer);
    // Where shapes fell outside the picture: "" when none did, else the
    // edges that cut them and how many of their pixels each cut off.
    std::string Cut() const;
    // Which layers the outline parts: a pixel of layer `lower` beside one of
    // a higher layer `upper` is outlined only where separates(lower, upper)
    // holds (every layer from every other when not set). Empty space beside
    // a shape is always outlined.
    void OutlineBetween(bool (*separates)(int lower, int upper)) { separates_ = separates; }

private:
    struct Cell {
        UInt16 colour = 0;
        UInt16 outline = 0;
        SInt16 layer = -1;  // -1: empty
    };
    struct Detail {
        int x, y;
        UInt16 colour;
    };
    void Outline();
    int w_, h_;
    bool outlined_ = false;
    bool (*separates_)(int lower, int upper) = nullptr;
    int cut_[4] = {};  // pixels fallen beyond the left, right, top and bottom edges
    std::vector<Cell> cells_;
    std::vector<Detail> details_;
};

// The 4 x 4 ordered dither's threshold at (x, y), 0 .. 1: a pixel of
// something that thins out (a glow's rim, smoke) is kept where its density
// is above it.
double Dither(int x, int y);
// A fixed hash of up to three numbers, 0 .. 1: the same pictures on every
// build.
double Noise(int a, int b, int c = 0);
