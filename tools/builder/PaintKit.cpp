// The painting kit (PaintKit.h).
#include "tools/builder/PaintKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "tools/builder/Drawing.h"

Shades ShadesOf(double hue, double sat, double value)
{
    // The outline darkest and a little more saturated, the highlight paler:
    // hue shifts a few degrees towards the light, as painted tones do.
    const double v = std::clamp(value, 0.12, 0.92);
    Shades m;
    m.tone[0] = Hsv15(hue - 6, std::min(1.0, sat + 0.15), v * 0.32);
    m.tone[1] = Hsv15(hue - 3, std::min(1.0, sat + 0.08), v * 0.72);
    m.tone[2] = Hsv15(hue, sat, v);
    m.tone[3] = Hsv15(hue + 3, sat * 0.85, std::min(1.0, v * 1.22));
    m.tone[4] = Hsv15(hue + 6, sat * 0.55, std::min(1.0, v * 1.45));
    for (UInt16& t : m.tone)
        if (t == kKeyColour) t = Rgb15(30, 30, 30);
    return m;
}

Shades ShadesOfRgb(UInt32 rgb)
{
    const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    const double hi = std::max({r, g, b}), span = hi - std::min({r, g, b});
    double hue = 0;
    if (span > 0) {
        if (hi == r)
            hue = 60 * std::fmod((g - b) / span + 6, 6.0);
        else if (hi == g)
            hue = 60 * ((b - r) / span + 2);
        else
            hue = 60 * ((r - g) / span + 4);
    }
    return ShadesOf(hue, hi > 0 ? span / hi : 0, hi);
}

Shades ShadesOfValues(double hue, double saturation, const std::array<double, 5>& values)
{
    Shades m;
    for (std::size_t k = 0; k < 5; ++k) m.tone[k] = Hsv15(hue, saturation, values[k]);
    for (UInt16& t : m.tone)
        if (t == kKeyColour) t = Rgb15(30, 30, 30);
    return m;
}

Shades Tones(UInt16 outline, UInt16 shadow, UInt16 middle, UInt16 light, UInt16 highlight)
{
    return Shades{{outline, shadow, middle, light, highlight}};
}

double Lit(double nx, double ny)
{
    return -(nx * 0.62 + ny * 0.78);
}

namespace materials {
Shades Iron()
{
    return ShadesOf(215, 0.14, 0.55);
}
Shades Gold()
{
    return ShadesOf(45, 0.75, 0.80);
}
Shades Wood()
{
    return ShadesOf(28, 0.60, 0.52);
}
Shades Stone()
{
    return ShadesOf(35, 0.12, 0.58);
}
Shades Rope()
{
    return ShadesOf(40, 0.45, 0.70);
}
Shades Flame()
{
    return ShadesOf(30, 0.90, 0.92);
}
Shades Glass()
{
    return ShadesOf(190, 0.30, 0.85);
}
}  // namespace materials

Painter::Painter(int width, int height) : w_(std::max(width, 0)), h_(std::max(height, 0)), cells_(std::size_t(w_ * h_))
{
}

namespace {

// Light from the upper left: the tone (1 shadow .. 4 highlight) of a surface
// whose outward normal is (nx, ny).
int ToneOf(double nx, double ny)
{
    const double lit = Lit(nx, ny);
    return lit > 0.8 ? 4 : lit > 0.3 ? 3 : lit < -0.35 ? 1 : 2;
}

}  // namespace

void Painter::Put(int x, int y, const Shades& m, int tone, int layer)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_) {
        ++cut_[x < 0 ? 0 : x >= w_ ? 1 : y < 0 ? 2 : 3];
        return;
    }
    Cell& c = cells_[std::size_t(y * w_ + x)];
    if (c.layer > layer) return;
    c = Cell{m.tone[std::size_t(std::clamp(tone, 1, 4))], m.Outline(), SInt16(layer)};
}

void Painter::Ellipse(double cx, double cy, double rx, double ry, const Shades& m, int layer)
{
    rx = std::max(rx, 0.5);
    ry = std::max(ry, 0.5);
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            const double d = nx * nx + ny * ny;
            if (d > 1.0) continue;
            // The normal tilts out towards the rim: flat (lit) in the middle.
            Put(x, y, m, d < 0.12 ? 3 : ToneOf(nx, ny), layer);
        }
}

void Painter::Capsule(double ax, double ay, double bx, double by, double ra, double rb, const Shades& m, int layer)
{
    const double dx = bx - ax, dy = by - ay, len2 = std::max(1e-9, dx * dx + dy * dy);
    const int x0 = int(std::floor(std::min(ax - ra, bx - rb))), x1 = int(std::ceil(std::max(ax + ra, bx + rb)));
    const int y0 = int(std::floor(std::min(ay - ra, by - rb))), y1 = int(std::ceil(std::max(ay + ra, by + rb)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0);
            const double r = std::max(0.5, ra + (rb - ra) * t);
            const double ox = px - (ax + dx * t), oy = py - (ay + dy * t);
            if (ox * ox + oy * oy > r * r + 0.05) continue;
            Put(x, y, m, ToneOf(ox / r, oy / r), layer);
        }
}

void Painter::Polygon(const std::vector<std::pair<double, double>>& pts, const Shades& m, int layer)
{
    if (pts.size() < 3) return;
    double top = pts[0].second, bottom = top;
    for (const auto& p : pts) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    auto inside = [&](double px, double py) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto& a = pts[i];
            const auto& b = pts[j];
            if ((a.second > py) != (b.second > py) &&
                px < (b.first - a.first) * (py - a.second) / (b.second - a.second) + a.first)
                in = !in;
        }
        return in;
    };
    double left = pts[0].first, right = left;
    for (const auto& p : pts) left = std::min(left, p.first), right = std::max(right, p.first);
    for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y)
        for (int x = int(std::floor(left)); x <= int(std::ceil(right)); ++x) {
            if (!inside(x + 0.5, y + 0.5)) continue;
            // Edge light: a pixel whose upper-left neighbours lie outside is lit,
            // one whose lower-right neighbours do lies in shadow.
            const bool ul = !inside(x - 0.5, y + 0.5) || !inside(x + 0.5, y - 0.5);
            const bool lr = !inside(x + 1.5, y + 0.5) || !inside(x + 0.5, y + 1.5);
            Put(x, y, m, ul && !lr ? 3 : lr && !ul ? 1 : 2, layer);
        }
}

void Painter::Box(double left, double top, double right, double bottom, const Shades& m, int layer)
{
    Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, m, layer);
}

void Painter::Pixel(int x, int y, UInt16 colour)
{
    if (x >= 0 && y >= 0 && x < w_ && y < h_) details_.push_back(Detail{x, y, colour});
}

void Painter::Line(int x0, int y0, int x1, int y1, UInt16 colour)
{
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int err = dx + dy;;) {
        Pixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Painter::Outline()
{
    if (outlined_) return;
    outlined_ = true;
    std::vector<Cell> out = cells_;
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Cell& c = cells_[std::size_t(y * w_ + x)];
            const Cell* best = nullptr;  // the topmost neighbour above this pixel's layer
            bool separate = false;       // a neighbour above it that the outline parts it from
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                const Cell& n = cells_[std::size_t(ny * w_ + nx)];
                if (n.layer <= c.layer) continue;
                if (!best || n.layer > best->layer) best = &n;
                if (!separates_ || separates_(c.layer, n.layer)) separate = true;
            }
            if (!best) continue;
            // Empty space beside a shape takes its outline; a lower layer's
            // pixel beside a higher one is outlined in its own dark tone, so
            // that the shapes read apart.
            Cell& o = out[std::size_t(y * w_ + x)];
            if (c.layer < 0)
                o = Cell{best->outline, best->outline, best->layer};
            else if (separate)
                o.colour = c.outline;
        }
    cells_ = std::move(out);
}

std::vector<UInt16> Painter::Pixels()
{
    Outline();
    std::vector<UInt16> px(cells_.size(), kKeyColour);
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].layer >= 0) px[i] = cells_[i].colour;
    for (const Detail& d : details_)
        px[std::size_t(d.y * w_ + d.x)] = d.colour == kKeyColour ? Rgb15(30, 30, 30) : d.colour;
    return px;
}

std::string Painter::Cut() const
{
    static const char* const kEdges[] = {"left", "right", "top", "bottom"};
    std::string edges;
    for (int e = 0; e < 4; ++e)
        if (cut_[e] > 0)
            edges +=
                std::string(edges.empty() ? "" : ", ") + kEdges[e] + " edge (" + std::to_string(cut_[e]) + " pixels)";
    return edges;
}

bool Painter::Covered(int x, int y) const
{
    return x >= 0 && y >= 0 && x < w_ && y < h_ && cells_[std::size_t(y * w_ + x)].layer >= 0;
}

void Painter::Finish(Canvas& c, const Rect& frame)
{
    const std::vector<UInt16> px = Pixels();
    for (int y = 0; y < h_ && frame.top + y < frame.bottom; ++y)
        for (int x = 0; x < w_ && frame.left + x < frame.right; ++x)
            c.Set(frame.left + x, frame.top + y, px[std::size_t(y * w_ + x)]);
}

double Dither(int x, int y)
{
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

double Noise(int a, int b, int c)
{
    std::uint32_t h = std::uint32_t(a) * 0x9E3779B1u ^ std::uint32_t(b) * 0x85EBCA77u ^ std::uint32_t(c) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return double(h & 0xFFFFFF) / double(0xFFFFFF);
}
