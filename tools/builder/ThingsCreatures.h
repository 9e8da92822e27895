// Drawing helpers shared by the creatures' and the sky's drawers
// (ThingsCreatures.cpp, ThingsSky.cpp): a placement that moves, turns,
// scales and mirrors a drawing made in its own coordinates, and the
// lightning, fire and feathers that both use.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "tools/builder/Geometry.h"
#include "tools/builder/ThingKit.h"

namespace things {

// The point `d` from (x, y) in the direction `degrees`.
inline std::pair<double, double> Toward(double x, double y, double degrees, double d)
{
    return {x + std::cos(Rad(degrees)) * d, y + std::sin(Rad(degrees)) * d};
}

// A drawing's own coordinates placed in the frame: mirrored (x negated)
// first, then turned by `angle` degrees about its origin, scaled and moved
// to (x, y). Circles stay circles; capsules and polygons turn with it.
struct Place {
    double x = 0, y = 0, scale = 1, angle = 0;
    bool mirror = false;
    std::pair<double, double> operator()(double px, double py) const
    {
        if (mirror) px = -px;
        const double c = std::cos(Rad(angle)), s = std::sin(Rad(angle));
        return {x + (px * c - py * s) * scale, y + (px * s + py * c) * scale};
    }
    // A direction of the drawing (degrees) in the frame.
    double Dir(double degrees) const { return (mirror ? 180.0 - degrees : degrees) + angle; }
    void Circle(Painter& p, double cx, double cy, double r, const Shades& m, int layer) const;
    void Oval(Painter& p, double cx, double cy, double rx, double ry, const Shades& m, int layer) const;
    void Capsule(Painter& p, double ax, double ay, double bx, double by, double ra, double rb, const Shades& m,
                 int layer) const;
    void Polygon(Painter& p, const Points& points, const Shades& m, int layer) const;
    void Pixel(Painter& p, double px, double py, UInt16 colour) const;
    void Line(Painter& p, double ax, double ay, double bx, double by, UInt16 colour) const;
};

// Materials of living and burning things shared by the two files.
Shades FireRed();
Shades FireCore();
Shades Bone();

// A jagged bolt of lightning from (x0, y0) to (x1, y1) in detail pixels: a
// pale core with a blue glow either side; `seed` picks its jags.
void Lightning(Painter& p, int x0, int y0, int x1, int y1, unsigned seed, bool glow = true);
// A tongue of flame rising from its base (x, y): `height` tall, `width`
// wide, leaning by `lean` pixels at its tip; red outside, yellow within.
void FlameTongue(Painter& p, double x, double y, double height, double width, double lean, int layer);
// A ball of fire of radius r whose tongues turn with `phase` (0..1), the
// tongues reaching out `reach` times r; with `trail` set they stream back
// (to the left) from a flame thrown to the right.
void FireBall(Painter& p, double cx, double cy, double r, double phase, double reach, bool trail, int layer);

}  // namespace things
