// The keep's set pieces (LooksSetPiecesB.h): the witch's cauldron, the
// wizard's desk, the library's keyboard, the laboratory's slot signs and
// name boards, the skull and the cold hearth of the fireplace room and the
// cracked stone a bomb blasts.
#include "tools/builder/LooksSetPiecesB.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/builder/Drawing.h"

namespace {

Shades Soot()
{
    return ShadesOf(20, 0.25, 0.16);
}
Shades Brew()
{
    return ShadesOf(105, 0.70, 0.72);
}
Shades Ember()
{
    return ShadesOf(18, 0.90, 0.85);
}
Shades Ivory()
{
    return ShadesOf(45, 0.10, 0.92);
}
Shades Ebony()
{
    return ShadesOf(30, 0.30, 0.14);
}
Shades Hollow()
{
    return ShadesOf(20, 0.35, 0.07);
}

// Text in the builder's 3 x 5 font, each font pixel a scale x scale block,
// its top-left at (x, y) of the painter, painted over the shapes.
void Label(Painter& p, const std::string& text, int x, int y, int scale, UInt16 colour)
{
    const int w = LabelWidth(text, scale), h = LabelHeight(scale);
    Canvas c(w, h, 16);
    if (!c.Ok()) return;
    DrawLabel(c, text, 0, 0, scale, colour);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (c.Get(xx, yy) == colour) p.Pixel(x + xx, y + yy, colour);
}

// A log lying across, its cut end toward the viewer at the right: bark
// over a pale ring.
void Log(Painter& p, double x0, double x1, double y, double r, int layer)
{
    p.Capsule(x0, y, x1, y, r, r, materials::Wood(), layer);
    p.Ellipse(x1, y, r * 0.8, r, ShadesOf(35, 0.35, 0.75), layer + 1);
    p.Pixel(int(x1), int(y), materials::Wood().tone[1]);
}

// Rows of bricks between x0 and x1 from y0 to y1 in the tones `m`, each
// brick a box of its own on a bed of mortar (`layer`), outlined against it.
void Bricks(Painter& p, int x0, int x1, int y0, int y1, const Shades& m, int layer)
{
    p.Box(x0, y0, x1, y1, ShadesOf(30, 0.3, 0.1), layer++);
    for (int y = y0, course = 0; y < y1; y += 8, ++course)
        for (int x = x0 - (course % 2) * 8; x < x1; x += 16)
            p.Box(std::max(x, x0) + 1, y + 1, std::min(x + 16, x1), std::min(y + 8, y1), m, layer);
}

}  // namespace

void PaintCauldron(Painter& p, const Shades& main)
{
    // The embers under the pot and two burnt logs.
    Log(p, 20, 40, 29.5, 1.8, 0);
    Log(p, 26, 46, 28.5, 1.8, 0);
    for (int x = 18; x < 48; x += 3) p.Pixel(x, 30 - (x / 3) % 2, Ember().tone[3 + (x / 5) % 2]);
    // Three legs, the pot's round belly, its ears and its thick rim.
    p.Polygon({{12, 22}, {16, 22}, {13, 31}, {10, 31}}, main, 1);
    p.Polygon({{48, 22}, {52, 22}, {54, 31}, {51, 31}}, main, 1);
    p.Polygon({{30, 24}, {34, 24}, {34, 31}, {31, 31}}, main, 1);
    p.Ellipse(32, 15, 25, 12.5, main, 2);
    p.Ellipse(6.5, 12, 3, 3.5, main, 1);
    p.Ellipse(57.5, 12, 3, 3.5, main, 1);
    p.Box(6, 5, 59, 9, main, 3);
    // The brew, glowing green in the mouth, bubbles bursting on it and a
    // drip running down the belly.
    p.Ellipse(32, 6, 22, 2.6, Brew(), 4);
    const Shades brew = Brew();
    for (const auto& b : {std::pair{20, 5}, {31, 4}, {43, 5}, {37, 6}})
        p.Pixel(b.first, b.second, brew.tone[4]);
    for (int k = 0; k < 3; ++k) p.Pixel(24 + k, 2 - k % 2, brew.tone[3]);
    p.Pixel(45, 1, brew.tone[3]);
    p.Line(15, 10, 15, 14, brew.tone[2]);
    p.Pixel(15, 15, brew.tone[1]);
    // A shine on the belly's upper left.
    p.Line(16, 13, 19, 11, main.tone[4]);
}

void PaintWizardsDesk(Painter& p, const Shades& main)
{
    // The top: a thick board over the whole width, the legs at the ends
    // and the middle, an apron of drawers between them.
    p.Box(0, 0, 96, 5, main, 3);
    for (double x : {2.0, 45.0, 88.0}) {
        p.Box(x + 1, 5, x + 6, 29, main, 1);
        p.Box(x, 28, x + 7, 32, main, 2);
    }
    p.Box(8, 5, 45, 18, main, 1);
    p.Box(52, 5, 88, 18, main, 1);
    const Shades brass = materials::Gold();
    for (double x : {10.0, 27.0, 54.0, 71.0}) {
        p.Box(x, 7, x + 16, 16, main, 2);
        p.Box(x + 6.5, 10, x + 9.5, 13, brass, 3);
    }
    // The iron pan set into the top's right end, where the fire burns.
    p.Box(66, 0, 88, 3, materials::Iron(), 4);
    p.Line(68, 1, 86, 1, Soot().tone[1]);
    // The grain of the top.
    p.Line(4, 2, 30, 2, main.tone[3]);
    p.Line(36, 3, 60, 3, main.tone[1]);
}

void PaintKeyboard(Painter& p, const Shades& main)
{
    // The lid raised behind the keys, a sheet of music on its stand.
    p.Polygon({{5, 4}, {25, 2}, {27, 12}, {5, 12}}, main, 0);
    p.Box(10, 5, 21, 12, Ivory(), 1);
    for (int y = 7; y < 12; y += 2) p.Line(11, y, 19, y, Ebony().tone[2]);
    // The case and its legs.
    p.Box(2, 12, 30, 21, main, 2);
    p.Box(4, 21, 7, 31, main, 1);
    p.Box(25, 21, 28, 31, main, 1);
    p.Box(3, 29, 8, 32, main, 2);
    p.Box(24, 29, 29, 32, main, 2);
    // The keys: white keys over the case's front, black ones between them.
    p.Box(4, 13, 28, 18, Ivory(), 3);
    for (int x = 7; x < 28; x += 3) p.Line(x, 14, x, 17, Ivory().tone[1]);
    for (int x : {6, 9, 15, 18, 21}) p.Line(x, 13, x, 15, Ebony().tone[1]), p.Line(x + 1, 13, x + 1, 15, Ebony().tone[1]);
    p.Line(4, 19, 27, 19, main.tone[1]);
}

template <int kNumber>
void PaintSlotSign(Painter& p, const Shades& main)
{
    // Two chains from the ceiling, a brass frame round a pale plate.
    for (int x : {9, 22})
        for (int y = 0; y < 6; ++y) p.Pixel(x, y, y % 3 == 2 ? materials::Iron().tone[1] : materials::Iron().tone[3]);
    p.Box(4, 5, 28, 30, materials::Gold(), 0);
    p.Box(7, 8, 25, 27, main, 1);
    // The number, large and dark, its shadow under it.
    const std::string number = std::to_string(kNumber);
    const int x = 16 - LabelWidth(number, 3) / 2 + 1, y = 10;
    Label(p, number, x + 1, y + 1, 3, main.tone[1]);
    Label(p, number, x, y, 3, Hollow().tone[1]);
    p.Pixel(6, 7, materials::Gold().tone[4]);
}

template void PaintSlotSign<1>(Painter&, const Shades&);
template void PaintSlotSign<2>(Painter&, const Shades&);
template void PaintSlotSign<3>(Painter&, const Shades&);
template void PaintSlotSign<4>(Painter&, const Shades&);

void PaintNameBoard(Painter& p, const Shades& main)
{
    // The frame, the glass a name is written on (dark, a glint at its upper
    // left) and the plate under it.
    p.Box(1, 1, 63, 62, materials::Wood(), 0);
    p.Box(4, 4, 60, 44, main, 1);
    p.Line(6, 6, 14, 6, main.tone[3]);
    p.Line(6, 7, 6, 10, main.tone[3]);
    // Faint streaks of reflection across the glass, darker toward its foot.
    for (int y = 5; y < 43; ++y)
        for (int x = 5; x < 59; ++x) {
            if (Dither(x, y) < 0.15 + 0.45 * (y - 5) / 38.0)
                p.Pixel(x, y, main.tone[1]);
            else if ((x + 2 * y) % 11 == 0)
                p.Pixel(x, y, main.tone[3]);
        }
    p.Box(13, 48, 51, 58, materials::Gold(), 1);
    Label(p, "LEVELS", 32 - LabelWidth("LEVELS", 1) / 2, 51, 1, materials::Gold().tone[0]);
    for (int x : {4, 59}) p.Pixel(x, 53, materials::Iron().tone[3]);
}

void PaintSkull(Painter& p, const Shades& main)
{
    // The throat behind the jaw: dark, its walls the skull's cheeks.
    p.Box(36, 40, 92, 96, Hollow(), 0);
    for (int y = 48; y < 96; ++y)
        for (int x = 37; x < 91; ++x)
            if (Dither(x, y) < 0.5 - std::abs(x - 64) / 60.0 - (y - 48) / 110.0) p.Pixel(x, y, Hollow().tone[3]);
    // The cranium, its top under the gallery, narrowing to the cheekbones
    // and the upper jaw.
    p.Ellipse(64, 14, 46, 24, main, 1);
    p.Polygon({{22, 22}, {106, 22}, {96, 40}, {92, 46}, {36, 46}, {32, 40}}, main, 1);
    // The eye sockets and the nose.
    p.Ellipse(45, 24, 10, 8, Hollow(), 2);
    p.Ellipse(83, 24, 10, 8, Hollow(), 2);
    p.Polygon({{64, 29}, {69, 38}, {64, 36}, {59, 38}}, Hollow(), 2);
    // The upper teeth, which meet the jaw's.
    for (int k = 0; k < 8; ++k) p.Box(37 + 7 * k, 39, 43 + 7 * k, 47, Ivory(), 3);
    // The bone's shading: darker toward the lower right, lighter toward the
    // brow's upper left, round the sockets and the nose.
    auto bone = [&p](int x, int y) {
        const double cx = x + 0.5, cy = y + 0.5;
        const bool socket = std::hypot((cx - 45) / 10, (cy - 24) / 8) <= 1.15 || std::hypot((cx - 83) / 10, (cy - 24) / 8) <= 1.15;
        const bool nose = cy > 28 && cy < 39 && std::abs(cx - 64) < 7;
        return p.Covered(x, y) && !socket && !nose;
    };
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 128; ++x) {
            if (!bone(x, y)) continue;
            // Bands of tones from the upper left's light to the lower
            // right's shadow, checkered where one band meets the next.
            const double level = 3.0 - 1.9 * std::clamp((x - 22) / 110.0 + y / 80.0, 0.0, 1.0);
            const double frac = level - std::floor(level);
            const int tone = std::clamp(int(level) + (frac > 0.7 || (frac > 0.3 && (x + y) % 2 == 0) ? 1 : 0), 1, 4);
            p.Pixel(x, y, main.tone[std::size_t(tone)]);
        }
    // A glint deep in each socket, the brow's light and its cracks.
    p.Pixel(42, 22, Ember().tone[3]);
    p.Pixel(80, 22, Ember().tone[3]);
    p.Line(30, 12, 44, 6, main.tone[4]);
    // The temples' ridges: lit on the left, a glow of reflected light on
    // the shadowed right.
    p.Line(26, 16, 32, 30, main.tone[4]);
    p.Line(100, 6, 104, 18, main.tone[2]);
    p.Line(104, 18, 99, 30, main.tone[2]);
    p.Line(101, 6, 105, 18, main.tone[3]);
    p.Line(70, 8, 74, 12, main.tone[0]);
    p.Line(74, 12, 73, 15, main.tone[0]);
}

void PaintColdHearth(Painter& p, const Shades& main)
{
    // The back: sooty bricks, the iron fireback in its lower half.
    Bricks(p, 0, 32, 0, 64, Soot(), 0);
    p.Polygon({{5, 38}, {16, 33}, {27, 38}, {27, 63}, {5, 63}}, materials::Iron(), 2);
    p.Line(10, 45, 22, 45, materials::Iron().tone[1]);
    p.Ellipse(16, 52, 4, 4, materials::Iron(), 3);
    // The hood over the grate: stone courses slanting down to a mantel on a
    // corbel.
    p.Polygon({{32, 0}, {52, 0}, {64, 20}, {32, 20}}, main, 1);
    for (int y = 1; y < 20; ++y)
        for (int x = 33; x < 51 + y * 12 / 20; ++x) {
            if (y % 5 == 0 || (x + (y / 5) * 7) % 14 == 0)
                p.Pixel(x, y, main.tone[1]);
            else if (Dither(x, y) < (x - 33) / 40.0)
                p.Pixel(x, y, main.tone[1]);
            else if (Dither(x, y) > 0.7 + (x - 33) / 40.0)
                p.Pixel(x, y, main.tone[3]);
        }
    p.Box(32, 20, 64, 25, main, 2);
    p.Box(58, 25, 64, 31, main, 2);
    // The grate with cold logs and grey ash, and the firewood stacked
    // beside the hearth.
    p.Box(36, 60, 60, 63, materials::Iron(), 2);
    for (double x : {38.0, 56.0}) p.Box(x, 54, x + 2, 63, materials::Iron(), 3);
    Log(p, 37, 57, 56.5, 2.5, 4);
    Log(p, 40, 55, 51.5, 2.5, 4);
    for (int x = 38; x < 58; x += 2) p.Pixel(x, 59, ShadesOf(0, 0, 0.6).tone[2 + x % 3]);
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3 - row; ++k) {
            const double cx = 72 + row * 5 + k * 10, cy = 59.5 - row * 5;
            p.Ellipse(cx, cy, 5, 2.5, materials::Wood(), 5 + row);
            p.Ellipse(cx + 4, cy, 1.8, 2.5, ShadesOf(35, 0.35, 0.75), 5 + row);
        }
}

void PaintOpenHearth(Painter& p, const Shades& main)
{
    // Sooty bricks round a ragged hole, the passage dark beyond it.
    Bricks(p, 0, 32, 0, 64, Soot(), 0);
    p.Polygon({{3, 64}, {3, 30}, {8, 22}, {14, 18}, {20, 19}, {26, 24}, {30, 32}, {30, 64}}, main, 2);
    // The dark deepening into the passage, and broken bricks fallen on its
    // floor.
    const std::pair<double, double> rubble[] = {{6, 60}, {13, 61}, {22, 59}, {27, 61.5}, {9, 56.5}};
    auto onRubble = [&](int x, int y) {
        for (const auto& b : rubble)
            if (x >= b.first - 1 && x < b.first + 6 && y >= b.second - 1 && y < b.second + 4) return true;
        return false;
    };
    for (int y = 26; y < 64; ++y)
        for (int x = 4; x < 30; ++x)
            if (!onRubble(x, y) && Dither(x, y) < 0.55 - (y - 26) / 90.0 && p.Covered(x, y)) p.Pixel(x, y, main.tone[3]);
    for (const auto& b : rubble) p.Box(b.first, b.second, b.first + 5, b.second + 3, Soot(), 3);
}

void PaintCrackedStone(Painter& p, const Shades& main)
{
    // Four bricks of the wall's stone, the crack zigzagging across them.
    Bricks(p, 0, 32, 0, 32, main, 0);
    const UInt16 crack = main.Outline();
    const int pts[][2] = {{3, 2}, {9, 9}, {7, 14}, {15, 18}, {14, 23}, {22, 27}, {28, 31}};
    for (std::size_t k = 0; k + 1 < std::size(pts); ++k)
        p.Line(pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], crack);
    p.Line(15, 18, 22, 15, crack);
    p.Line(22, 15, 27, 16, crack);
    p.Line(10, 10, 11, 10, main.tone[4]);
    p.Line(16, 19, 17, 19, main.tone[4]);
}

namespace {

// Courses of dressed blocks `length` wide and `height` high over the rect,
// each course's joints moved half a block on, chisel marks here and there.
void Ashlar(Painter& p, const Shades& main, int width, int top, int bottom, int length, int height)
{
    p.Box(0, top, width, bottom, ShadesOf(30, 0.3, 0.12), 0);
    for (int y = top, course = 0; y < bottom; y += height, ++course)
        for (int x = -(course % 2) * length / 2; x < width; x += length)
            p.Box(std::max(x, 0) + 1, y + 1, std::min(x + length, width), std::min(y + height, bottom), main, 1);
    for (int y = top + 3; y < bottom - 2; ++y)
        for (int x = 3; x < width - 2; ++x)
            if (Noise(x, y, 7) > 0.93) p.Pixel(x, y, main.tone[1]);
}

}  // namespace

void PaintAshlar(Painter& p, const Shades& main)
{
    Ashlar(p, main, 64, 0, 32, 32, 16);
}

void PaintVaultCourse(Painter& p, const Shades& main)
{
    Ashlar(p, main, 32, 0, 16, 32, 16);
    // The voussoirs, their joints leaning as an arch's, and the shadow the
    // band casts at its foot.
    p.Box(0, 16, 32, 30, ShadesOf(30, 0.3, 0.12), 0);
    for (int k = 0; k < 4; ++k) {
        const double x = 8 * k;
        p.Polygon({{x + 1, 17}, {x + 8, 17}, {x + 7, 29}, {x + 2, 29}}, main, 1);
    }
    p.Line(0, 30, 31, 30, main.tone[0]);
    p.Line(0, 31, 31, 31, ShadesOf(30, 0.3, 0.12).tone[1]);
}

void PaintLawn(Painter& p, const Shades& main)
{
    // The soil, darker with depth, stones and roots in it.
    const Shades soil = ShadesOf(28, 0.45, 0.36);
    p.Box(-2, 7, 66, 34, soil, 0);
    for (int y = 8; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            if (Dither(x, y) < (y - 8) / 40.0) p.Pixel(x, y, soil.tone[1]);
    for (const auto& s : {std::pair{9.0, 17.0}, {30.0, 24.0}, {47.0, 14.0}, {58.0, 26.0}, {20.0, 28.0}})
        p.Ellipse(s.first, s.second, 2.6, 1.8, materials::Stone(), 1);
    p.Line(14, 9, 17, 13, soil.tone[3]);
    p.Line(17, 13, 16, 16, soil.tone[3]);
    p.Line(40, 9, 38, 12, soil.tone[3]);
    // The grass: a band over the soil's top, light along its top edge.
    p.Box(-2, 0, 66, 8, main, 2);
    for (int x = 0; x < 64; ++x) {
        p.Pixel(x, 0, (x * 7) % 5 < 2 ? main.tone[4] : main.tone[3]);
        if ((x * 5) % 7 < 3) p.Pixel(x, 1, main.tone[3]);
        if ((x * 3) % 7 == 0) p.Pixel(x, 5, main.tone[1]);
        if ((x * 11) % 9 < 4) p.Pixel(x, 7, main.tone[1]);
    }
}

template <bool kFade>
void PaintSootyBricks(Painter& p, const Shades& main)
{
    // A plume of soot two pieces high over a fire: kFade its upper piece,
    // thinning out and spreading upward, the other its lower, densest at its
    // top where the flames' tips reach and licked cleaner towards its foot.
    // The soot darkens the wall's bricks in three steps, a brick at a time
    // where the plume's edge crosses it (courses of 8 rows, joints every 16
    // pixels staggered by 8, as the back wall's), its mortar darker still; a
    // curl or two in the plume, and no pixel drawn past its soft rim.
    const int top = kFade ? 0 : 32;  // the piece's rows in the plume of 64
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int py = top + y, course = y / 8, joint = (x + (course % 2) * 8) % 16;
            const bool mortar = y % 8 == 7 || joint == 15;
            const double rise = (64 - py) / 64.0;  // 0 at the foot, 1 at the top
            const double centre = 15.5 + 2.5 * std::sin(py / 7.0) * rise;
            const double half = 4 + 11 * rise;  // narrow over the fire, spreading up
            const double across = std::abs(x + 0.5 - centre) / half;
            const double along = py < 44 ? std::pow(py / 44.0, 1.4) : 1 - 0.8 * (py - 44) / 20.0;
            const double brick = Noise(x / 16 + (course % 2) * 7, py / 8, 31) - 0.5;  // each brick a little its own
            const double soot = along * std::max(0.0, 1 - across * across) + 0.16 * brick;
            const int level = soot > 0.72 ? 3 : soot > 0.42 ? 2 : soot > 0.14 ? 1 : 0;
            if (level == 0) continue;
            if (mortar)
                p.Pixel(x, y, level >= 2 ? main.tone[0] : main.tone[1]);
            else
                p.Pixel(x, y, main.tone[std::size_t(5 - level)]);
        }
}

template void PaintSootyBricks<false>(Painter&, const Shades&);
template void PaintSootyBricks<true>(Painter&, const Shades&);
