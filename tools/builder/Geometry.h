// The builder's plane geometry, shared by everything it draws: pi, degrees
// to radians, points, and turning them. The frame's y grows down, so a
// positive angle turns clockwise on the screen.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

constexpr double kPi = 3.14159265358979323846;

// Degrees to radians.
constexpr double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}

using Pt = std::pair<double, double>;
using Points = std::vector<Pt>;

// A turn by an angle and a move: a point given in its own coordinates (x
// along the turned axis, y across it, to its right) placed in the frame,
// its origin on (ox, oy).
struct Turn {
    double ox = 0, oy = 0, c = 1, s = 0;
    Pt operator()(double x, double y) const { return {ox + x * c - y * s, oy + x * s + y * c}; }
    Points operator()(const Points& shape) const
    {
        Points out;
        out.reserve(shape.size());
        for (const auto& [x, y] : shape) out.push_back((*this)(x, y));
        return out;
    }
};

// The turn by `radians` whose origin lies on (ox, oy).
inline Turn TurnBy(double radians, double ox = 0, double oy = 0)
{
    return Turn{ox, oy, std::cos(radians), std::sin(radians)};
}

// The point (x, y) turned by `radians` about (cx, cy).
inline Pt TurnedAbout(double x, double y, double cx, double cy, double radians)
{
    return TurnBy(radians, cx, cy)(x - cx, y - cy);
}
// The points turned by `radians` about (cx, cy).
inline Points TurnedAbout(const Points& points, double cx, double cy, double radians)
{
    const Turn t = TurnBy(radians, cx, cy);
    Points out;
    out.reserve(points.size());
    for (const auto& [x, y] : points) out.push_back(t(x - cx, y - cy));
    return out;
}
