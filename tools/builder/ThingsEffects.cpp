// The game's effects drawn as things (ThingKit.h): fire and flames, torches
// and candles, splashes, dust and smoke, explosions and flashes, glows, the
// hero's deaths and his teleport, flying pieces, the markers and icons, and
// the main screen's drawbridge. Every animated array changes over its
// frames as the game plays them: a fire flickers, a burst grows and fades,
// a puff spreads and thins, the bridge comes down.
//
// Fire and light are drawn in one layer per flame, their inner tones over
// the outer ones in the same layer, so that only the flame's edge takes the
// outline; glows and flashes are loose pixels, dithered at their rims, with
// no outline at all (the game paints most of them in one colour, at a
// strength of its own).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/builder/Drawing.h"
#include "tools/builder/Geometry.h"
#include "tools/builder/ThingKit.h"

namespace {

// ---------------------------------------------------------------------------
// Colours

// The fire's tones, from its red edge to its white heart; the outline of
// each is the same deep red, so a flame reads as one shape.
constexpr UInt16 kFireEdge = Rgb15(12, 2, 1);
enum FireTone { kFireRed, kFireOrange, kFireYellow, kFireWhite };
Shades Fire(FireTone which)
{
    static const Shades kTones[] = {
        Tones(kFireEdge, Rgb15(22, 5, 2), Rgb15(26, 8, 2), Rgb15(28, 11, 3), Rgb15(30, 14, 4)),
        Tones(kFireEdge, Rgb15(29, 13, 2), Rgb15(31, 17, 3), Rgb15(31, 20, 5), Rgb15(31, 22, 8)),
        Tones(kFireEdge, Rgb15(31, 23, 5), Rgb15(31, 26, 8), Rgb15(31, 28, 12), Rgb15(31, 30, 18)),
        Tones(kFireEdge, Rgb15(31, 29, 16), Rgb15(31, 30, 22), Rgb15(31, 31, 26), Rgb15(31, 31, 28)),
    };
    return kTones[which];
}
constexpr UInt16 kSpark = Rgb15(31, 29, 12);
constexpr UInt16 kSparkHot = Rgb15(31, 31, 26);
constexpr UInt16 kEmber = Rgb15(28, 10, 2);

// ---------------------------------------------------------------------------
// Numbers

// The share (0 .. 1) of an animation `index` of `count` has run.
double Progress(int index, int count)
{
    return count > 1 ? double(index) / double(count - 1) : 0.0;
}

// A bar of `length` x `width` centred on (cx, cy), turned by `angle`.
Points Bar(double cx, double cy, double length, double width, double angle)
{
    const double l = length / 2, w = width / 2;
    return TurnedAbout({{cx - l, cy - w}, {cx + l, cy - w}, {cx + l, cy + w}, {cx - l, cy + w}}, cx, cy, angle);
}

// ---------------------------------------------------------------------------
// Fire

// The outline of one tongue of flame standing on (cx, base), `w` wide and
// `h` tall: round at its foot, tapering to a tip that leans `sway` pixels
// and waves with `phase`.
Points Tongue(double cx, double base, double w, double h, double sway, double phase)
{
    constexpr int kSteps = 18;
    auto half = [&](double s) {
        const double foot = 0.32;
        if (s < foot) return w / 2 * std::sqrt(std::max(0.0, 1 - std::pow((foot - s) / foot, 2)));
        return w / 2 * std::pow((1 - s) / (1 - foot), 0.85);
    };
    auto mid = [&](double s) { return cx + sway * s * s + std::sin(phase + s * 5.0) * w * 0.12 * s; };
    Points pts;
    for (int k = 0; k <= kSteps; ++k) {
        const double s = double(k) / kSteps;
        pts.emplace_back(mid(s) + half(s), base - h * s);
    }
    for (int k = kSteps - 1; k >= 1; --k) {
        const double s = double(k) / kSteps;
        pts.emplace_back(mid(s) - half(s), base - h * s);
    }
    return pts;
}

// A flame: red at its edge, orange, yellow and a white heart low inside,
// all in one layer.
void Flame(Painter& p, double cx, double base, double w, double h, double sway, double phase, int layer,
           bool heart = true)
{
    p.Polygon(Tongue(cx, base, w, h, sway, phase), Fire(kFireRed), layer);
    p.Polygon(Tongue(cx + sway * 0.1, base - h * 0.02, w * 0.74, h * 0.8, sway * 0.8, phase + 0.6), Fire(kFireOrange),
              layer);
    p.Polygon(Tongue(cx + sway * 0.05, base - h * 0.04, w * 0.48, h * 0.56, sway * 0.5, phase + 1.1), Fire(kFireYellow),
              layer);
    if (heart && w >= 6)
        p.Polygon(Tongue(cx, base - h * 0.06, w * 0.26, h * 0.3, sway * 0.2, phase), Fire(kFireWhite), layer);
}

// A ball of fire of radius r: a ring of tongues pointing outwards round an
// orange and yellow middle; `seed` varies its ragged edge.
void Fireball(Painter& p, double cx, double cy, double r, int seed, int layer)
{
    const int tongues = 7;
    for (int k = 0; k < tongues; ++k) {
        const double a = 2 * kPi * (k + Noise(seed, k) * 0.5) / tongues;
        const double len = r * (0.55 + 0.5 * Noise(seed, k, 1));
        // A tongue pointing along `a` from near the middle.
        Points t = Tongue(cx, cy, r * 0.9, r * 0.45 + len, 0, seed + k);
        p.Polygon(TurnedAbout(t, cx, cy, a + kPi / 2), Fire(kFireRed), layer);
    }
    p.Ellipse(cx, cy, r, r * 0.92, Fire(kFireRed), layer);
    p.Ellipse(cx - r * 0.08, cy - r * 0.08, r * 0.74, r * 0.68, Fire(kFireOrange), layer);
    p.Ellipse(cx - r * 0.12, cy - r * 0.12, r * 0.46, r * 0.42, Fire(kFireYellow), layer);
    if (r >= 5) p.Ellipse(cx - r * 0.14, cy - r * 0.14, r * 0.22, r * 0.2, Fire(kFireWhite), layer);
}

// Sparks and embers flying from (cx, cy): `count` of them out to `reach`.
void Sparks(Painter& p, double cx, double cy, double reach, int count, int seed, bool embers = false)
{
    for (int k = 0; k < count; ++k) {
        const double a = 2 * kPi * Noise(seed, k, 7), d = reach * (0.45 + 0.55 * Noise(seed, k, 8));
        const int x = int(std::lround(cx + std::cos(a) * d)), y = int(std::lround(cy + std::sin(a) * d));
        p.Pixel(x, y, embers ? (k % 2 ? kEmber : kSpark) : (k % 3 ? kSpark : kSparkHot));
    }
}

// ---------------------------------------------------------------------------
// Smoke, dust and light

// The tones of a soft cloud: its rim, shadow, body, lit side and
// highlight; the rim only a little darker than the shadow, so that smoke
// and dust read soft where a solid thing's outline is near black.
struct CloudTones {
    UInt16 rim, shadow, body, light, highlight;
};
CloudTones SmokeTones(double value)
{
    auto g = [&](double v) { return Hsv15(220, 0.07, std::clamp(v, 0.0, 1.0)); };
    return {g(value * 0.62), g(value * 0.82), g(value), g(value * 1.14), g(value * 1.26)};
}
CloudTones DustTones()
{
    auto g = [](double v) { return Hsv15(34, 0.3, v); };
    return {g(0.5), g(0.62), g(0.72), g(0.82), g(0.9)};
}

struct Blob {
    double x, y, r;
};

// Draws what `src` holds over everything drawn on `p` so far (pixels
// drawn later lie over shapes): flames in front of smoke.
void Stamp(Painter& p, Painter& src)
{
    const std::vector<UInt16> px = src.Pixels();
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            if (const UInt16 v = px[std::size_t(y * src.Width() + x)]; v != kKeyColour) p.Pixel(x, y, v);
}

// Draws `src` over `p` with only `keep` (0 .. 1) of its pixels, the others
// dropped in a scattered order; `seed` varies the order.
void Dissolve(Painter& p, Painter& src, double keep, int seed)
{
    const std::vector<UInt16> px = src.Pixels();
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            if (const UInt16 v = px[std::size_t(y * src.Width() + x)]; v != kKeyColour && Noise(x, y, seed) < keep)
                p.Pixel(x, y, v);
}

// A soft cloud of round puffs, each lying over those before it: every
// puff lit from the upper left on its own, a shadow where it meets a puff
// in front of it, the cloud's rim in the rim tone; `thin` (0 .. 1) dithers
// it away, the puffs' edges first, all of it at 1.
void Cloud(Painter& p, const std::vector<Blob>& blobs, const CloudTones& c, double thin)
{
    const int w = p.Width(), h = p.Height();
    // The front puff at each pixel (-1: none) and how far out in it (0 .. 1).
    std::vector<int> owner(std::size_t(w * h), -1);
    std::vector<double> depth(std::size_t(w * h), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < int(blobs.size()); ++k) {
                const Blob& b = blobs[std::size_t(k)];
                const double d = std::hypot(x + 0.5 - b.x, y + 0.5 - b.y) / b.r;
                if (d <= 1.0) owner[std::size_t(y * w + x)] = k, depth[std::size_t(y * w + x)] = d;
            }
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? -1 : owner[std::size_t(y * w + x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = at(x, y);
            if (k < 0) continue;
            const double d = depth[std::size_t(y * w + x)];
            if (thin > 0 && Dither(x, y) < thin * (0.6 + 0.8 * d)) continue;
            const Blob& b = blobs[std::size_t(k)];
            const double nx = (x + 0.5 - b.x) / b.r, ny = (y + 0.5 - b.y) / b.r;
            const double lit = -(nx * 0.62 + ny * 0.78);
            UInt16 colour = lit > 0.62 ? c.highlight : lit > 0.25 ? c.light : lit < -0.45 ? c.shadow : c.body;
            // In the shade of a puff in front, beside it.
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}})
                if (at(x + dx, y + dy) > k) colour = c.shadow;
            if (at(x + 1, y) < 0 || at(x - 1, y) < 0 || at(x, y + 1) < 0 || at(x, y - 1) < 0) colour = c.rim;
            p.Pixel(x, y, colour);
        }
}

// A puff: a middle blob with `lobes` round it.
// The puffs round the middle come first, the middle one last, in front.
std::vector<Blob> PuffBlobs(double cx, double cy, double r, int lobes, int seed)
{
    std::vector<Blob> blobs;
    for (int k = 0; k < lobes; ++k) {
        const double a = 2 * kPi * (k + 0.4 * Noise(seed, k)) / lobes;
        const double d = r * (0.5 + 0.2 * Noise(seed, k, 1)), lr = r * (0.45 + 0.2 * Noise(seed, k, 2));
        blobs.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d * 0.8, lr});
    }
    blobs.push_back({cx - r * 0.05, cy + r * 0.05, r * 0.6});
    return blobs;
}

// A cloud that spreads and thins as `t` goes from 0 to 1: one dense puff at
// first, its lobes drifting apart and dithering away at the end.
void SpreadingCloud(Painter& p, double cx, double cy, double r0, double r1, double t, int seed, const CloudTones& tones)
{
    const double r = r0 + (r1 - r0) * std::sqrt(t);
    std::vector<Blob> blobs = PuffBlobs(cx, cy, r, 6, seed);
    // Apart: every lobe pushed out from the middle, the middle shrinking.
    const double apart = std::max(0.0, t - 0.45) / 0.55;
    for (std::size_t k = 0; k < blobs.size(); ++k) {
        Blob& b = blobs[k];
        if (k + 1 == blobs.size()) {
            b.r *= 1 - 0.5 * apart;
            continue;
        }
        b.x = cx + (b.x - cx) * (1 + 0.5 * apart);
        b.y = cy + (b.y - cy) * (1 + 0.5 * apart);
        b.r *= 1 - 0.3 * apart;
    }
    Cloud(p, blobs, tones, std::max(0.0, t - 0.5) / 0.5 * 0.8);
}

// A soft round light of radius r: solid to 70% of it, then dithered ever
// more thinly to its rim; no outline.
void Halo(Painter& p, double cx, double cy, double rx, double ry, UInt16 inner, UInt16 middle, UInt16 outer)
{
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0) continue;
            // Dithered: the rim keeps fewer pixels the further out.
            const double keep = d < 0.7 ? 1.0 : (1.0 - d) / 0.3;
            if (keep <= Dither(x, y)) continue;
            p.Pixel(x, y, d < 0.35 ? inner : d < 0.7 ? middle : outer);
        }
}

// A burst of light: a white heart, rays of `rays` points, a dithered rim.
void Starburst(Painter& p, double cx, double cy, double r, int rays, double turn, UInt16 heart, UInt16 body, UInt16 rim)
{
    Halo(p, cx, cy, r * 0.62, r * 0.62, heart, body, rim);
    for (int k = 0; k < rays; ++k) {
        const double a = turn + 2 * kPi * k / rays;
        const double len = r * (k % 2 ? 0.75 : 1.0);
        for (double s = r * 0.3; s < len; s += 0.5) {
            const int x = int(std::floor(cx + std::cos(a) * s)), y = int(std::floor(cy + std::sin(a) * s));
            p.Pixel(x, y, s < len * 0.6 ? heart : body);
        }
    }
}

// ---------------------------------------------------------------------------
// The hero's figure, as the effects show him: standing, facing right,
// about 30 pixels tall on a 32-pixel frame (his colours in the hue bands his
// colour table recolours: shirt 75, trousers 13, boots 3, hair 48).

struct HeroLook {
    Shades skin, hair, shirt, pants, boots;
};

HeroLook HeroColours()
{
    return {ShadesOf(28, 0.42, 0.88), ShadesOf(48, 0.95, 0.55), ShadesOf(75, 0.6, 0.55), ShadesOf(13, 0.66, 0.5),
            ShadesOf(3, 0.7, 0.45)};
}

// The hero standing with his feet on `floor`, his middle at cx, squeezed
// sideways to `sx` of his width; `armsUp` raises his arms.
void HeroFigure(Painter& p, double cx, double floor, double sx, const HeroLook& c, bool armsUp, int layer)
{
    auto X = [&](double dx) { return cx + dx * sx; };
    const double top = floor - 29;
    // Far leg and arm first, then the body, the near limbs and the head;
    // with his arms flung up his feet stand apart.
    const double stance = armsUp ? 2.0 : 0.0;
    p.Capsule(X(-1), top + 17, X(-2 - stance), floor - 4, 2.2 * sx + 0.5, 1.8 * sx + 0.5, c.pants, layer);
    p.Capsule(X(-2 - stance), floor - 4, X(-1 - stance), floor - 1.5, 1.8 * sx + 0.5, 1.6 * sx + 0.5, c.boots, layer);
    if (armsUp)
        p.Capsule(X(-2), top + 9, X(-7), top + 1, 1.6 * sx + 0.4, 1.4 * sx + 0.4, c.shirt, layer);
    else
        p.Capsule(X(-1), top + 9, X(-2), top + 17, 1.6 * sx + 0.4, 1.4 * sx + 0.4, c.shirt, layer);
    p.Capsule(X(0), top + 9, X(0), top + 16, 3.6 * sx + 0.5, 3.2 * sx + 0.5, c.shirt, layer + 1);
    p.Capsule(X(1), top + 17, X(2 + stance), floor - 4, 2.2 * sx + 0.5, 1.8 * sx + 0.5, c.pants, layer + 1);
    p.Capsule(X(2 + stance), floor - 4, X(3.5 + stance), floor - 1.5, 1.8 * sx + 0.5, 1.6 * sx + 0.5, c.boots,
              layer + 1);
    if (armsUp) {
        p.Capsule(X(2), top + 9, X(7), top + 1, 1.6 * sx + 0.4, 1.4 * sx + 0.4, c.shirt, layer + 2);
        p.Ellipse(X(7.5), top + 0.5 + 1, 1.3 * sx + 0.5, 1.3, c.skin, layer + 2);
    } else {
        p.Capsule(X(1), top + 9, X(3), top + 17, 1.6 * sx + 0.4, 1.4 * sx + 0.4, c.shirt, layer + 2);
        p.Ellipse(X(3.2), top + 18, 1.3 * sx + 0.5, 1.3, c.skin, layer + 2);
    }
    p.Ellipse(X(0.8), top + 4.5, 3.4 * sx + 0.4, 3.6, c.skin, layer + 3);
    p.Ellipse(X(-0.4), top + 2.8, 3.2 * sx + 0.4, 2.4, c.hair, layer + 3);
}

// ---------------------------------------------------------------------------
// The drawers

// The wizard's fire on the floor: two crossed logs and three tongues of
// flame flickering through four frames.
void DrawFire(Painter& p, int index, int)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, base = h - 5;
    p.Capsule(cx - 11, h - 3, cx + 8, h - 6, 2.2, 2.2, materials::Wood(), 0);
    p.Capsule(cx - 8, h - 6, cx + 11, h - 3, 2.2, 2.2, materials::Wood(), 1);
    const double ph = index * 1.7;
    const double tall = h * (0.62 + 0.1 * std::sin(index * 1.9));
    Flame(p, cx - 6, base, 9, tall * 0.55, -1.5 + index % 2, ph + 2, 2, false);
    Flame(p, cx + 6, base, 9, tall * 0.6, 1.5 - (index % 3), ph + 4, 3, false);
    Flame(p, cx, base + 1, 13, tall, (index % 2 ? 2 : -2), ph, 4);
    Sparks(p, cx, base - tall * 0.8, 6, 3, index + 11, true);
}

// A splash of water: a crown rising round a column, the drops thrown out
// and falling back, rings on the water at the end.
void DrawSplash(Painter& p, int index, int count)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, base = h - 3;
    const double t = Progress(index, count);
    const Shades water = ShadesOf(198, 0.45, 0.90);
    // The ring where the water was struck, spreading.
    const double ring = 4 + t * (w / 2 - 5);
    p.Ellipse(cx, base, ring, 1.6 + t, water, 0);
    // The column: up to its full height by the middle, then sinking.
    const double column = (h - 10) * std::sin(kPi * std::min(1.0, t * 1.25)) * (1 - 0.3 * t);
    if (column > 2) p.Capsule(cx, base - 1, cx, base - column, 2.2 - t, 1.2, water, 1);
    // The drops: thrown up and out in a fan, the outer ones lower, all
    // falling back by the end.
    for (int k = 0; k < 8; ++k) {
        const double side = k % 2 ? 1 : -1, spread = 0.25 + 0.75 * Noise(7, k);
        const double x = cx + side * (2 + spread * (w / 2 - 4) * std::min(1.0, t * 1.4));
        const double peak = (h - 8) * (1 - 0.55 * spread) * (0.8 + 0.3 * Noise(7, k, 1));
        const double y = base - 2 - peak * 4 * t * (1 - t) * 1.1;
        if (t > 0 && y > base - 2) continue;
        const double r = 1.5 - 0.5 * t * Noise(7, k, 2);
        p.Ellipse(x, y, r, r + (t > 0.5 ? 0.6 : 0), water, 2);
    }
    if (t < 0.4) {
        // The crown's two walls.
        const double hc = 6 + 14 * t;
        p.Polygon({{cx - ring, base}, {cx - ring - 3, base - hc}, {cx - ring + 3, base - 2}}, water, 1);
        p.Polygon({{cx + ring, base}, {cx + ring + 3, base - hc}, {cx + ring - 3, base - 2}}, water, 1);
    }
    p.Pixel(int(cx) - 1, int(base - column) + 1, water.tone[4]);
}

// Dust (frames 0-3) and smoke (4-7): a puff that spreads and thins.
void DrawPuff(Painter& p, int index, int)
{
    const double w = p.Width(), h = p.Height();
    const bool smoke = index >= 4;
    const double t = Progress(index % 4, 4);
    SpreadingCloud(p, w / 2, h / 2 + (smoke ? -t * 4 : 2), 5, w / 2 - 4, t, smoke ? 31 : 17,
                   smoke ? SmokeTones(0.6) : DustTones());
}

// Killed by a shock: his body lit blue-white, his bones showing through,
// sparks jumping round him (the game flickers the frame's brightness).
void DrawShock(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, floor = h - 1;
    const Shades glow = ShadesOf(195, 0.45, 0.92);
    HeroFigure(p, cx, floor, 1.0, {glow, glow, glow, glow, glow}, true, 0);
    const UInt16 bone = Rgb15(6, 10, 20), top = UInt16(floor - 29);
    // Skull (eye holes, teeth), spine, ribs, arms and legs.
    for (const int x : {0, 1, 3}) p.Pixel(int(cx) + x, top + 4, bone);
    p.Pixel(int(cx) + 3, top + 3, bone);
    for (int x = 0; x <= 3; x += 1) p.Pixel(int(cx) + x, top + 7, x % 2 ? bone : Rgb15(31, 31, 31));
    p.Line(int(cx), top + 8, int(cx), top + 17, bone);
    for (int r = 0; r < 3; ++r) p.Line(int(cx) - 2, top + 10 + 2 * r, int(cx) + 2, top + 10 + 2 * r, bone);
    p.Line(int(cx) - 2, top + 8, int(cx) - 6, top + 2, bone);
    p.Line(int(cx) + 2, top + 8, int(cx) + 6, top + 2, bone);
    p.Line(int(cx) - 1, top + 18, int(cx) - 4, int(floor) - 3, bone);
    p.Line(int(cx) + 1, top + 18, int(cx) + 4, int(floor) - 3, bone);
    // Jagged sparks at both sides.
    const UInt16 arc = Rgb15(31, 31, 20);
    for (int side : {-1, 1}) {
        int x = int(cx) + side * 9, y = top + 4;
        for (int k = 0; k < 6; ++k) {
            const int nx = x + side * (k % 2 ? -2 : 2), ny = y + 3;
            p.Line(x, y, nx, ny, arc);
            x = nx, y = ny;
        }
    }
}

// Burnt: his shape charred black, flames licking up it, embers round him.
void DrawBurn(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, floor = h - 1;
    const Shades ash = ShadesOf(20, 0.35, 0.22);
    HeroFigure(p, cx, floor, 1.0, {ash, ash, ash, ash, ash}, true, 0);
    Flame(p, cx - 3, floor - 2, 7, 14, -1, 0.5, 6, false);
    Flame(p, cx + 3, floor - 10, 7, 16, 1, 2.0, 7, false);
    Flame(p, cx - 1, floor - 16, 6, 12, 2, 4.0, 8, false);
    Sparks(p, cx, floor - 14, 12, 8, 5, true);
}

// The bones: a skeleton standing where he was, whose knees give, which
// tumbles and lies in a heap by the last frame.
void DrawBones(Painter& p, int index, int count)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, floor = h - 2;
    const double t = std::pow(Progress(index, count), 1.3);
    const Shades bone = ShadesOf(45, 0.16, 0.86);
    // Each bone from its standing place to its place in the heap.
    struct Piece {
        double ax, ay, bx, by;  // standing, from the frame's centre and floor
        double hx, hy, ha;      // in the heap: middle and angle (degrees)
    };
    static constexpr Piece kPieces[] = {
        {-1, -16, -2, -27, -4, -3, 80},  // far arm
        {-2, -4, -1, -13, 5, -2, 170},   // far leg
        {0, -12, 0, -22, 0, -3, 10},     // spine
        {1, -4, 2, -13, -7, -2, 20},     // near leg
        {1, -16, 3, -24, 8, -5, 140},    // near arm
        {-1, -13, 1, -13, -2, -5, 95},   // hips
    };
    int layer = 0;
    for (const Piece& b : kPieces) {
        const double mx = (b.ax + b.bx) / 2, my = (b.ay + b.by) / 2;
        const double len = std::hypot(b.bx - b.ax, b.by - b.ay) / 2;
        const double a0 = std::atan2(b.by - b.ay, b.bx - b.ax), a1 = b.ha * kPi / 180;
        // Slumping first, then falling apart.
        const double x = cx + mx + (b.hx - mx) * t, y = floor + my + (b.hy - my) * t;
        const double a = a0 + (a1 - a0) * t;
        p.Capsule(x - std::cos(a) * len, y - std::sin(a) * len, x + std::cos(a) * len, y + std::sin(a) * len, 1.0, 1.0,
                  bone, layer++);
    }
    // The ribs ride on the spine, the skull on top of it all.
    const double ribX = cx + (0 - 0) * t, ribY = floor - 17 + (17 - 6) * t;
    p.Ellipse(ribX, ribY, 3.2, 3.4 - 1.2 * t, bone, layer++);
    const double skX = cx + 1 + 2 * t, skY = floor - 26 + (26 - 7) * t;
    p.Ellipse(skX, skY, 3.2, 3.0, bone, layer++);
    const UInt16 hollow = bone.Outline();
    p.Pixel(int(skX) + 1, int(skY), hollow);
    p.Pixel(int(skX) + 1, int(skY) + 2, hollow);
    p.Line(int(ribX) - 2, int(ribY), int(ribX) + 2, int(ribY), hollow);
}

// The teleport: the hero drawn thinner and thinner into a column of light
// and a cloud of glints (the game runs it backwards for the arrival).
void DrawTeleport(Painter& p, int index, int count)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, floor = h - 1;
    const double t = Progress(index, count);
    const UInt16 light = Rgb15(28, 30, 31), glint = Rgb15(31, 31, 24);
    // He breaks up into scattered pixels, fewer every frame.
    Painter hero(p.Width(), p.Height());
    HeroFigure(hero, cx, floor, 1.0, HeroColours(), false, 0);
    Dissolve(p, hero, 1.0 - std::pow(t, 0.8) * 1.05, 3);
    // The column of light: widest in the middle of the change.
    const double beam = std::sin(kPi * std::min(1.0, t * 1.2)) * 1.6;
    if (beam > 0.4) {
        const double reach = 30 * (1 - std::max(0.0, t - 0.6) * 1.5);
        for (int y = int(floor - reach); y < int(floor); ++y)
            for (int x = int(cx - beam); x <= int(cx + beam); ++x)
                if (Dither(x, y + index) < 0.5 || std::fabs(x + 0.5 - cx) < beam * 0.4) p.Pixel(x, y, light);
    }
    const int glints = int(10 + 12 * std::sin(kPi * std::min(1.0, t * 1.1)));
    for (int k = 0; k < glints; ++k) {
        const double gx = cx + (Noise(index, k) - 0.5) * (8 + 14 * t), gy = floor - 1 - Noise(index, k, 1) * 29;
        p.Pixel(int(gx), int(gy), k % 3 ? glint : light);
    }
}

// An explosion's arm of flame: a spark, a growing ball, its full burst, the
// ball breaking into flames and smoke, last smoke and embers.
void DrawBombFire(Painter& p, int index, int)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, cy = h / 2;
    switch (index) {
    case 0:
        Fireball(p, cx, cy, 4, 3, 0);
        Sparks(p, cx, cy, 8, 6, 1);
        break;
    case 1: Fireball(p, cx, cy, 8, 5, 0); break;
    case 2:
        Fireball(p, cx, cy, 12, 9, 0);
        Sparks(p, cx, cy, 15, 6, 2);
        break;
    case 3:
        Cloud(p, PuffBlobs(cx + 2, cy - 4, 9, 5, 4), SmokeTones(0.4), 0);
        {
            Painter flames(p.Width(), p.Height());
            Flame(flames, cx - 5, cy + 9, 9, 14, -2, 1, 1);
            Flame(flames, cx + 5, cy + 8, 8, 12, 2, 3, 2);
            Stamp(p, flames);
        }
        Sparks(p, cx, cy, 14, 5, 3, true);
        break;
    default:
        Cloud(p, PuffBlobs(cx, cy - 3, 11, 6, 6), SmokeTones(0.5), 0.45);
        Sparks(p, cx, cy + 4, 12, 6, 4, true);
        break;
    }
}

// A bomb going off: the flash that breaks it with its pieces, the ball of
// fire, the smoke left hanging.
void DrawBombExpl(Painter& p, int index, int)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, cy = h / 2 + 2;
    if (index == 0) {
        Fireball(p, cx, cy, 7, 21, 0);
        const Shades iron = ShadesOf(220, 0.1, 0.25);
        for (int k = 0; k < 5; ++k) {
            const double a = 2 * kPi * (k + 0.3) / 5;
            p.Polygon(Bar(cx + std::cos(a) * 11, cy + std::sin(a) * 10, 3.5, 2.5, a), iron, 1);
        }
        Starburst(p, cx, cy, 6, 8, 0.2, kSparkHot, kSpark, Rgb15(31, 22, 6));
    } else if (index == 1) {
        Fireball(p, cx, cy - 1, 13, 23, 0);
        Sparks(p, cx, cy, 15, 8, 9);
    } else {
        Cloud(p, PuffBlobs(cx, cy - 4, 12, 6, 25), SmokeTones(0.35), 0);
        Painter flame(p.Width(), p.Height());
        Flame(flame, cx, cy + 9, 8, 10, 1, 2, 7, false);
        Stamp(p, flame);
        Sparks(p, cx, cy, 14, 6, 13, true);
    }
}

// A fuse fizzling out: sparks spitting from a point, a thread of smoke.
void DrawFizzle(Painter& p, int index, int count)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, cy = h / 2 + 4;
    const double t = Progress(index, count);
    const double r = 3.0 - 1.6 * t;
    Flame(p, cx, cy + r, r * 2 + 1, r * 3, index % 2 ? 1 : -1, index, 1, false);
    Sparks(p, cx, cy, 7 - 3 * t, 7 - index, 40 + index);
    // The smoke curling up.
    const CloudTones tones = SmokeTones(0.6);
    const UInt16 smoke = tones.body, smokeDark = tones.shadow;
    for (int k = 0; k < 6 + index * 2; ++k) {
        const int y = int(cy - 4 - k);
        const int x = int(cx + std::sin(k * 0.7 + index) * 2.0);
        if (y >= 1) p.Pixel(x, y, k % 3 ? smoke : smokeDark);
    }
}

// A rising puff of smoke: small and dark, then larger, paler and thin.
void DrawSmokePuff(Painter& p, int index, int count)
{
    const double w = p.Width(), h = p.Height();
    const double t = Progress(index, count);
    SpreadingCloud(p, w / 2, h - 9 - t * 6, 4, w / 2 - 5, t, 51, SmokeTones(0.55 + 0.12 * t));
}

// A drifting smoke cloud, dense for six frames and then breaking up.
void DrawSmokeCloud(Painter& p, int index, int count)
{
    const double w = p.Width(), h = p.Height();
    const double t = Progress(index, count);
    SpreadingCloud(p, w / 2, h / 2, 7, w / 2 - 3, t * 0.85 + (index >= count - 2 ? 0.15 : 0), 61,
                   SmokeTones(0.6 + 0.1 * t));
}

// A flash of light: a white heart and eight rays.
void DrawFlash(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    Starburst(p, w / 2, h / 2, std::min(w, h) / 2 - 1, 8, kPi / 8, Rgb15(31, 31, 31), Rgb15(31, 31, 22),
              Rgb15(31, 28, 14));
}

// The halo round a light (the game paints it in the light's colour): a round
// glow fading out at its rim.
void DrawGlow(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    Halo(p, w / 2, h / 2, w / 2 - 1, h / 2 - 1, Rgb15(31, 31, 24), Rgb15(31, 29, 16), Rgb15(30, 24, 10));
}

// A small flame drifting in the air.
void DrawSmallFire(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    Flame(p, w / 2 - 6, h - 12, 9, 14, -2, 2.5, 0, false);
    Flame(p, w / 2 + 6, h - 12, 9, 16, 2, 4.5, 1, false);
    Flame(p, w / 2, h - 9, 16, h * 0.6, 1, 1.0, 2);
    Sparks(p, w / 2, h * 0.35, 8, 4, 71, true);
}

// Pieces of a broken bottle: four shards of glass.
void DrawGlass(Painter& p, int index, int)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    static const Points kShards[] = {
        {{-6, -6}, {6, -3}, {-1, 6}},
        {{-7, 0}, {-2, -6}, {7, -2}, {1, 5}},
        {{-4, -7}, {3, -4}, {4, 7}, {-2, 3}},
        {{-7, 3}, {0, -5}, {6, 5}},
    };
    Points shard;
    for (const auto& [x, y] : kShards[index % 4]) shard.emplace_back(cx + x, cy + y);
    const Shades glass = materials::Glass();
    p.Polygon(shard, glass, 0);
    // A glint along its lit edge.
    p.Line(int(cx + kShards[index % 4][0].first * 0.6), int(cy + kShards[index % 4][0].second * 0.6), int(cx), int(cy),
           glass.tone[4]);
    p.Pixel(int(cx) - 1, int(cy) - 1, Rgb15(31, 31, 31));
}

// Broken boards: four splinters of wood at different turns.
void DrawWood(Painter& p, int index, int)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    const double angle = index * kPi / 4 + 0.2, len = 18 - (index % 2) * 5;
    Points board = Bar(cx, cy, len, 5, angle);
    // A ragged end where it broke.
    const double ex = cx + std::cos(angle) * (len / 2 + 2), ey = cy + std::sin(angle) * (len / 2 + 2);
    board.insert(board.begin() + 2, {ex, ey});
    p.Polygon(board, materials::Wood(), 0);
    const Shades wood = materials::Wood();
    p.Line(int(cx - std::cos(angle) * len / 3), int(cy - std::sin(angle) * len / 3),
           int(cx + std::cos(angle) * len / 4), int(cy + std::sin(angle) * len / 4), wood.tone[1]);
}

// A falling leaf, with its stalk and middle vein.
void DrawLeaf(Painter& p, int, int)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    const Shades leaf = ShadesOf(88, 0.62, 0.62);
    Points shape;
    for (int k = 0; k < 16; ++k) {
        const double a = 2 * kPi * k / 16;
        const double r = 1 - 0.35 * std::fabs(std::sin(a));  // pointed at both ends
        shape.emplace_back(cx + std::cos(a) * 6 * r, cy + std::sin(a) * 3.2 * r);
    }
    p.Polygon(TurnedAbout(shape, cx, cy, -0.5), leaf, 0);
    p.Line(int(cx - 5), int(cy + 3), int(cx + 4), int(cy - 2), leaf.tone[1]);
    p.Line(int(cx - 8), int(cy + 4), int(cx - 6), int(cy + 3), leaf.Outline());
}

// The training's marker: a gold arrow pointing down at the place, turning
// about its upright axis over its sixteen frames.
void DrawMarker(Painter& p, int index, int count)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    const double turn = std::cos(2 * kPi * index / std::max(count, 1));
    const double sx = std::max(0.12, std::fabs(turn));
    const Shades gold = turn >= 0 ? materials::Gold() : ShadesOf(42, 0.75, 0.62);
    auto X = [&](double dx) { return cx + dx * sx; };
    if (sx < 0.3) {
        // Edge on: a thin gold blade.
        p.Capsule(cx, cy - 9.5, cx, cy + 9, 1.2, 0.8, gold, 0);
        return;
    }
    p.Polygon({{X(-4), cy - 10},
               {X(4), cy - 10},
               {X(4), cy - 1},
               {X(9), cy - 1},
               {X(0), cy + 10},
               {X(-9), cy - 1},
               {X(-4), cy - 1}},
              gold, 0);
    if (sx > 0.5) p.Line(int(X(-2)), int(cy - 8), int(X(-2)), int(cy - 2), gold.tone[4]);
}

// The exit marker: a green arrow pointing the way out (right; the game
// mirrors it for a left exit).
void DrawExitMark(Painter& p, int, int)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    const Shades green = ShadesOf(115, 0.65, 0.78);
    p.Polygon({{cx - 10, cy - 4},
               {cx + 1, cy - 4},
               {cx + 1, cy - 10},
               {cx + 11, cy},
               {cx + 1, cy + 10},
               {cx + 1, cy + 4},
               {cx - 10, cy + 4}},
              green, 0);
    p.Line(int(cx - 8), int(cy - 2), int(cx), int(cy - 2), green.tone[4]);
}

// The cancel icon: a red ring crossed by a bar.
void DrawCancelIcon(Painter& p, int, int)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0, r = std::min(p.Width(), p.Height()) / 2.0 - 4;
    const Shades red = ShadesOf(2, 0.8, 0.78);
    // The ring: its outer circle and its inner one in a single outline
    // (the inner one cuts the hole).
    Points ring;
    for (int k = 0; k <= 32; ++k) {
        const double a = 2 * kPi * k / 32;
        ring.emplace_back(cx + std::cos(a) * (r + 2), cy + std::sin(a) * (r + 2));
    }
    for (int k = 32; k >= 0; --k) {
        const double a = 2 * kPi * k / 32;
        ring.emplace_back(cx + std::cos(a) * (r - 2), cy + std::sin(a) * (r - 2));
    }
    p.Polygon(ring, red, 0);
    p.Polygon(Bar(cx, cy, 2 * r - 2, 4, kPi / 4), red, 0);
}

// A torch on the wall: its iron cup on a wooden handle, the flame flickering.
void DrawTorch(Painter& p, int index, int)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2;
    p.Capsule(cx, h - 3, cx, h - 15, 1.8, 2.2, materials::Wood(), 0);
    p.Box(cx - 5, h - 19, cx + 5, h - 14, materials::Iron(), 1);
    p.Box(cx - 3, h - 14, cx + 3, h - 12, materials::Iron(), 1);
    const double sway = std::sin(index * 1.6) * 2.5;
    Flame(p, cx, h - 18, 11, h * 0.5 + (index % 2) * 2, sway, index * 1.3, 2);
}

// A flame alone (a torch's in the castle wall, a candle's): standing on its
// base, the middle of the frame's bottom, flickering.
void DrawFlame(Painter& p, int index, int)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2;
    const double sway = std::sin(index * 1.6 + 0.5) * 3;
    Flame(p, cx, h - 2, 14, h - 6 - (index % 2) * 3, sway, index * 1.3 + 0.4, 0);
}

// The candles on the villain's chandelier: one upright with its wick on
// frame 0, then turned over as they fly from the crash; each lies on the
// frame's bottom.
void DrawCandle(Painter& p, int index, int)
{
    const double w = p.Width(), h = p.Height();
    const double angle = index * kPi / 4;
    const double len = 20, thick = 6;
    const Shades wax = ShadesOf(48, 0.22, 0.90);
    // The middle, so that the lowest corner touches the bottom row.
    const double reach =
        (len / 2) * std::fabs(std::cos(angle - kPi / 2)) + (thick / 2) * std::fabs(std::sin(angle - kPi / 2));
    const double cx = w / 2, cy = h - 1 - reach;
    p.Polygon(Bar(cx, cy, len, thick, angle - kPi / 2), wax, 0);
    // The wick at the top end, a drip of wax down its side.
    const double tx = cx + std::cos(angle - kPi / 2) * (len / 2 + 1),
                 ty = cy + std::sin(angle - kPi / 2) * (len / 2 + 1);
    p.Pixel(int(tx), int(ty), Rgb15(4, 3, 3));
    p.Pixel(int((cx + tx) / 2) + 1, int((cy + ty) / 2), wax.tone[4]);
}

// A face of flame on the villain's head (it fades out in the game).
void DrawFireFace(Painter& p, int, int)
{
    const double cx = 22, base = 24;
    Flame(p, cx - 7, base, 10, 16, -3, 0.5, 0, false);
    Flame(p, cx + 7, base - 1, 10, 18, 3, 2.5, 1, false);
    Flame(p, cx, base + 2, 16, 24, 1, 1.2, 2);
    Sparks(p, cx, base - 16, 9, 6, 81, true);
}

// The armour bursting off the freed prince: a burst of white and gold light
// with pieces flying.
void DrawMvExplode(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    Starburst(p, w / 2, h / 2, std::min(w, h) / 2 - 1, 12, 0.1, Rgb15(31, 31, 31), Rgb15(31, 28, 16), Rgb15(30, 22, 8));
    const Shades steel = ShadesOf(215, 0.18, 0.7);
    // Plates of armour thrown out, each a bent shard.
    for (int k = 0; k < 6; ++k) {
        const double a = 2 * kPi * (k + 0.5) / 6, x = w / 2 + std::cos(a) * 11, y = h / 2 + std::sin(a) * 17;
        p.Polygon(TurnedAbout({{x - 3, y - 2}, {x + 3, y - 1}, {x + 2, y + 2}, {x - 2, y + 2}}, x, y, a + k), steel, 0);
    }
}

// The glow over the beaten villain: a pale violet light.
void DrawMvGlow(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    Halo(p, w / 2, h / 2, w / 2 - 1, h / 2 - 1, Rgb15(30, 28, 31), Rgb15(24, 18, 30), Rgb15(18, 10, 26));
}

// The main screen's drawbridge, hinged at the foot of the gate: raised in
// frame 0 (its planks upright, the lower half of the frame empty over the
// moat), lowered across the moat by frame 10, foreshortened on the way and
// wider at its near end, hung on two chains from the gate.
void DrawDrawbridge(Painter& p, int index, int count)
{
    const double w = p.Width(), h = p.Height();
    const double hinge = h / 2, length = h / 2 - 1;
    const double theta = Progress(index, count) * kPi / 2;
    // The far end: up the gate when raised, down the moat when lowered.
    const double end = hinge - length * std::cos(theta) + length * std::sin(theta);
    const double nearW = (w - 8) / 2, farW = nearW + 3 * std::sin(theta);
    const double cx = w / 2;
    const Shades wood = materials::Wood(), iron = materials::Iron();
    // Seen almost edge-on halfway: a thin board.
    double top = std::min(hinge, end), bottom = std::max(hinge, end);
    if (bottom - top < 3) top = hinge - 2, bottom = hinge + 2;
    const double wTop = end < hinge ? farW : nearW, wBottom = end < hinge ? nearW : farW;
    p.Polygon({{cx - wTop, top}, {cx + wTop, top}, {cx + wBottom, bottom}, {cx - wBottom, bottom}}, wood, 0);
    // The planks' seams, and two iron bands across them.
    const int planks = 6;
    for (int k = 1; k < planks; ++k) {
        const double f = double(k) / planks;
        p.Line(int(cx - wTop + 2 * wTop * f), int(top) + 1, int(cx - wBottom + 2 * wBottom * f), int(bottom) - 1,
               wood.tone[1]);
    }
    if (bottom - top >= 8)
        for (double f : {0.25, 0.75}) {
            const double y = top + (bottom - top) * f, hw = wTop + (wBottom - wTop) * f;
            p.Box(cx - hw + 1, y - 1, cx + hw - 1, y + 1, iron, 1);
        }
    // The chains from the gate's top corners to the far corners.
    const UInt16 chain = iron.tone[1], link = iron.tone[3];
    for (int side : {-1, 1}) {
        const int x0 = int(cx + side * (nearW - 2)), y0 = 1;
        const int x1 = int(cx + side * (farW - 2)), y1 = int(end) + (end < hinge ? 1 : -1);
        if (y1 <= y0 + 1) continue;
        const int steps = std::max(1, std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const int x = x0 + (x1 - x0) * s / steps, y = y0 + (y1 - y0) * s / steps;
            p.Pixel(x, y, s % 2 ? link : chain);
        }
    }
}

const ThingRegistrar kEffects{
    {"fireFRAME", DrawFire},
    {"splashFRAME", DrawSplash},
    {"puffFRAME", DrawPuff},
    {"shockFRAME", DrawShock},
    {"burnFRAME", DrawBurn},
    {"bonesFRAME", DrawBones},
    {"teleportFRAME", DrawTeleport},
    {"bombfireFRAME", DrawBombFire},
    {"bombexplFRAME", DrawBombExpl},
    {"fizzleFRAME", DrawFizzle},
    {"smokepuffFRAME", DrawSmokePuff},
    {"smokecloudFRAME", DrawSmokeCloud},
    {"flashFRAME", DrawFlash},
    {"glowFRAME", DrawGlow},
    {"smallfireFRAME", DrawSmallFire},
    {"glassFRAME", DrawGlass},
    {"woodFRAME", DrawWood},
    {"leafFRAME", DrawLeaf},
    {"markerFRAME", DrawMarker},
    {"exitmarkFRAME", DrawExitMark},
    {"canceliconFRAME", DrawCancelIcon},
    {"torchFRAME", DrawTorch},
    {"flameFRAME", DrawFlame},
    {"candleFRAME", DrawCandle},
    {"firefaceFRAME", DrawFireFace},
    {"mvexplodeFRAME", DrawMvExplode},
    {"mvglowFRAME", DrawMvGlow},
    {"drawbridgeFRAME", DrawDrawbridge},
};

}  // namespace
