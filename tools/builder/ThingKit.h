// Drawing the game's things (creatures, machinery, items, effects, the sky)
// at 1x in the figures' style (Figure.h): shapes filled in a material's
// tones, lit from the upper left, then a one-pixel outline around every
// shape in its material's darkest tone, onto the key colour.
//
// A file of drawn things registers a drawer per frame array with a
// ThingRegistrar at start-up; the frames builder draws each frame of an
// array that has one with it, in place of the labelled shape:
//
//   namespace {
//   void DrawBarrel(ThingPainter& p, int index, int count) { ... }
//   const ThingRegistrar kBarrels{{"barrelFRAME", DrawBarrel}};
//   }
//
// A painter's coordinates are the frame's, (0, 0) its top-left pixel;
// shapes take doubles, pixel centres at +0.5.
#pragma once

#include <array>
#include <initializer_list>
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

class ThingPainter {
public:
    ThingPainter(int width, int height);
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
    void Put(int x, int y, const Shades& m, int tone, int layer);
    void Outline();
    int w_, h_;
    bool outlined_ = false;
    std::vector<Cell> cells_;
    std::vector<Detail> details_;
};

using ThingDrawer = void (*)(ThingPainter& painter, int index, int count);

// Where the game touches the frames a drawer draws (their hot rect 0): the
// whole frame (machinery, items, effects), or what is drawn (a creature's
// body, which touches where its pixels are).
enum class ThingTouch { frame, drawn };

// Registers drawers of frame arrays (the array's name as the frame list names
// it, e.g. "barrelFRAME"); an array registered twice stops the builder.
class ThingRegistrar {
public:
    ThingRegistrar(std::initializer_list<std::pair<const char*, ThingDrawer>> drawers,
                   ThingTouch touch = ThingTouch::frame);
};

// The drawer of an array, or null.
ThingDrawer FindThingDrawer(const std::string& array);
// How the game touches an array's frames (frame for an array without a drawer).
ThingTouch ThingTouchOf(const std::string& array);
// The arrays registered twice (empty when none).
std::vector<std::string> ThingsRegisteredTwice();

// The 4 x 4 ordered dither's threshold at (x, y), 0 .. 1: a pixel of
// something that thins out (a glow's rim, smoke) is kept where its density
// is above it.
double Dither(int x, int y);
// A fixed hash of up to three numbers, 0 .. 1: the same pictures on every
// build.
double Noise(int a, int b, int c = 0);
