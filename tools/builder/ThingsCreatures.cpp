// The creatures and bosses drawn with the thing kit: the dragon, the
// gargoyle, the banshee, the big bird, the hog, the tentacle, vultures,
// crows, moths, the eyes' fire, acid, the wizard's spells and the balls and
// rings of fire, the small creatures of the rooms, and the enchanted brooms,
// buckets and bottles. Each faces right; the game mirrors those that turn.
#include "tools/builder/ThingsCreatures.h"

#include <algorithm>
#include <cmath>

#include "tools/builder/Drawing.h"

namespace things {

void Place::Circle(Painter& p, double cx, double cy, double r, const Shades& m, int layer) const
{
    const auto [px, py] = (*this)(cx, cy);
    p.Ellipse(px, py, r * scale, r * scale, m, layer);
}

void Place::Oval(Painter& p, double cx, double cy, double rx, double ry, const Shades& m, int layer) const
{
    // An oval keeps its axes; turned by a quarter it swaps them.
    const auto [px, py] = (*this)(cx, cy);
    const double s = std::abs(std::sin(Rad(angle)));
    const double w = rx * (1 - s) + ry * s, h = ry * (1 - s) + rx * s;
    p.Ellipse(px, py, w * scale, h * scale, m, layer);
}

void Place::Capsule(Painter& p, double ax, double ay, double bx, double by, double ra, double rb, const Shades& m,
                    int layer) const
{
    const auto [x0, y0] = (*this)(ax, ay);
    const auto [x1, y1] = (*this)(bx, by);
    p.Capsule(x0, y0, x1, y1, ra * scale, rb * scale, m, layer);
}

void Place::Polygon(Painter& p, const Points& points, const Shades& m, int layer) const
{
    Points placed;
    placed.reserve(points.size());
    for (const auto& [x, y] : points) placed.push_back((*this)(x, y));
    p.Polygon(placed, m, layer);
}

void Place::Pixel(Painter& p, double px, double py, UInt16 colour) const
{
    const auto [x, y] = (*this)(px, py);
    p.Pixel(int(std::floor(x)), int(std::floor(y)), colour);
}

void Place::Line(Painter& p, double ax, double ay, double bx, double by, UInt16 colour) const
{
    const auto [x0, y0] = (*this)(ax, ay);
    const auto [x1, y1] = (*this)(bx, by);
    p.Line(int(std::floor(x0)), int(std::floor(y0)), int(std::floor(x1)), int(std::floor(y1)), colour);
}

Shades FireRed()
{
    return ShadesOf(14, 0.92, 0.86);
}
Shades FireCore()
{
    return ShadesOf(52, 0.55, 0.98);
}
Shades Bone()
{
    return ShadesOf(45, 0.18, 0.84);
}

void Lightning(Painter& p, int x0, int y0, int x1, int y1, unsigned seed, bool glow)
{
    // A bolt with its glow is two pixels wide at its core, the glow either
    // side of it (across its run: sideways for a steep bolt, above and below
    // for a flat one); a branch (no glow) is a one-pixel line.
    const UInt16 core = Rgb15(30, 31, 26), halo = Rgb15(18, 22, 31), deep = Rgb15(10, 12, 28);
    const int dy = y1 - y0, dx = x1 - x0;
    const bool steep = std::abs(dy) >= std::abs(dx);
    const int length = std::max(std::abs(dx), std::abs(dy));
    const int steps = std::max(2, length / 8);
    const auto across = [&](int ax, int ay, int bx, int by, int d, UInt16 colour) {
        if (steep)
            p.Line(ax + d, ay, bx + d, by, colour);
        else
            p.Line(ax, ay + d, bx, by + d, colour);
    };
    int px = x0, py = y0;
    for (int i = 1; i <= steps; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int jag = i == steps ? 0 : int((seed >> 16) % 13) - 6;
        const int nx = x0 + dx * i / steps + (steep ? jag : 0);
        const int ny = y0 + dy * i / steps + (steep ? 0 : jag);
        if (glow) {
            if (i % 2) {  // a fainter glow flickers along every other jag
                across(px, py, nx, ny, -2, deep);
                across(px, py, nx, ny, 3, deep);
            }
            across(px, py, nx, ny, -1, halo);
            across(px, py, nx, ny, 2, halo);
            across(px, py, nx, ny, 1, core);
        }
        p.Line(px, py, nx, ny, core);
        px = nx, py = ny;
    }
}

void FlameTongue(Painter& p, double x, double y, double height, double width, double lean, int layer)
{
    // One layer for the whole flame, so that its tones meet without an
    // outline between them: red, then the orange and yellow heart.
    const double w = width / 2;
    p.Polygon({{x - w, y},
               {x - w * 1.05, y - height * 0.3},
               {x - w * 0.5 + lean * 0.4, y - height * 0.7},
               {x + lean, y - height},
               {x + w * 0.6 + lean * 0.5, y - height * 0.55},
               {x + w * 1.05, y - height * 0.25},
               {x + w * 0.8, y}},
              FireRed(), layer);
    if (height > 4)
        p.Polygon({{x - w * 0.6, y - 0.5},
                   {x - w * 0.3 + lean * 0.3, y - height * 0.55},
                   {x + lean * 0.6, y - height * 0.8},
                   {x + w * 0.6, y - 0.5}},
                  materials::Flame(), layer);
    if (height > 6)
        p.Polygon({{x - w * 0.35, y - 0.5}, {x + lean * 0.3, y - height * 0.45}, {x + w * 0.35, y - 0.5}}, FireCore(),
                  layer);
}

void FireBall(Painter& p, double cx, double cy, double r, double phase, double reach, bool trail, int layer)
{
    // Licks of flame curling round the ball as it turns (or streaming back
    // from a flame thrown to the right), all on one layer: red outside,
    // orange within, a yellow heart.
    const int tongues = 7;
    struct Lick {
        double a, len, curl;
    };
    std::vector<Lick> licks;
    for (int i = 0; i < tongues; ++i) {
        double a = (i + phase) * 360.0 / tongues;
        double len = r * reach * (0.7 + 0.3 * std::sin(i * 2.3 + phase * 6.28));
        double curl = 24;
        if (trail) {
            const double k = i - (tongues - 1) / 2.0;
            a = 180 + k * 20 + 8 * std::sin(phase * 6.28 + i);
            len *= 1.25 - 0.1 * std::abs(k);
            curl = (i % 2 ? 12 : -12);
        }
        licks.push_back({a, len, curl});
    }
    for (const Lick& l : licks)
        p.Polygon({Toward(cx, cy, l.a - 30, r * 0.8), Toward(cx, cy, l.a - 8, r + l.len * 0.5),
                   Toward(cx, cy, l.a + l.curl, r + l.len), Toward(cx, cy, l.a + 22, r + l.len * 0.4),
                   Toward(cx, cy, l.a + 30, r * 0.8)},
                  FireRed(), layer);
    p.Ellipse(cx, cy, r, r, FireRed(), layer);
    for (const Lick& l : licks)
        p.Polygon({Toward(cx, cy, l.a - 18, r * 0.5), Toward(cx, cy, l.a + l.curl * 0.6, r + l.len * 0.45),
                   Toward(cx, cy, l.a + 18, r * 0.5)},
                  materials::Flame(), layer);
    p.Ellipse(cx - r * 0.1, cy - r * 0.1, r * 0.72, r * 0.72, materials::Flame(), layer);
    p.Ellipse(cx - r * 0.15, cy - r * 0.15, r * 0.42, r * 0.42, FireCore(), layer);
}

}  // namespace things

namespace {

using namespace things;

// --- Materials ---------------------------------------------------------

Shades DragonScale()
{
    return ShadesOf(105, 0.55, 0.48);
}
Shades DragonBelly()
{
    return ShadesOf(52, 0.45, 0.78);
}
Shades DragonWing()
{
    return ShadesOf(120, 0.45, 0.34);
}
Shades Horn()
{
    return ShadesOf(38, 0.25, 0.72);
}
Shades MouthRed()
{
    return ShadesOf(355, 0.7, 0.42);
}
Shades GargStone()
{
    return ShadesOf(215, 0.12, 0.52);
}
Shades GargWing()
{
    return ShadesOf(225, 0.14, 0.46);
}
Shades Talon()
{
    return ShadesOf(40, 0.2, 0.45);
}
Shades Charred()
{
    return ShadesOf(20, 0.25, 0.22);
}
Shades Ghost()
{
    return ShadesOf(190, 0.16, 0.84);
}
Shades GhostHair()
{
    return ShadesOf(250, 0.12, 0.62);
}
Shades Acid()
{
    return ShadesOf(95, 0.85, 0.72);
}
Shades Tentacle()
{
    return ShadesOf(290, 0.42, 0.52);
}
Shades Sucker()
{
    return ShadesOf(335, 0.28, 0.86);
}
Shades HogHide()
{
    return ShadesOf(22, 0.45, 0.40);
}
Shades HogSnout()
{
    return ShadesOf(355, 0.35, 0.78);
}
Shades Beak()
{
    return ShadesOf(44, 0.75, 0.82);
}
Shades MothWing()
{
    return ShadesOf(35, 0.35, 0.70);
}
Shades MothBody()
{
    return ShadesOf(30, 0.40, 0.45);
}
Shades Ale()
{
    return ShadesOf(36, 0.80, 0.70);
}

// The same material a step darker: a far wing or leg, in the near one's shade.
Shades Darker(const Shades& m)
{
    return Shades{{m.tone[0], m.tone[0], m.tone[1], m.tone[2], m.tone[3]}};
}

constexpr UInt16 kEyeYellow = Rgb15(31, 27, 4);
constexpr UInt16 kEyeRed = Rgb15(31, 4, 2);
constexpr UInt16 kDark = Rgb15(3, 2, 3);

// --- Wings ---------------------------------------------------------------

// A feathered wing from the shoulder (sx, sy) of a drawing placed by `at`:
// its leading edge points `deg` (the drawing's own degrees), `len` long,
// with feather tips along the trailing edge, which lies towards the tail
// (left).
void FeatherWing(Painter& p, const Place& at, double sx, double sy, double deg, double len, double chord,
                 const Shades& m, int layer)
{
    // The trailing edge is the leading edge's side towards the tail.
    const double back = std::cos(Rad(deg + 90)) < 0 ? deg + 90 : deg - 90;
    Points pts{{sx, sy}};
    const auto [tx, ty] = Toward(sx, sy, deg, len);
    pts.push_back(Toward(sx, sy, deg + (back > deg ? -6 : 6), len * 0.55));
    pts.emplace_back(tx, ty);
    const int feathers = 4;
    for (int i = 1; i <= feathers; ++i) {
        const double t = 1.0 - double(i) / (feathers + 1);
        const auto [bx, by] = Toward(sx, sy, deg, len * t);
        const double depth = chord * (0.55 + 0.45 * std::sin(t * kPi * 0.9 + 0.3));
        pts.push_back(Toward(bx, by, back + (back > deg ? -25 : 25), depth));
        const auto [nx, ny] = Toward(sx, sy, deg, len * (t - 0.5 / (feathers + 1)));
        pts.push_back(Toward(nx, ny, back, depth * 0.7));
    }
    pts.push_back(Toward(sx, sy, back, chord * 0.5));
    at.Polygon(p, pts, m, layer);
}

// A bat's wing: the arm to the wrist, then three fingers spread towards the
// tail with the skin scalloped between them.
void BatWing(Painter& p, const Place& at, double sx, double sy, double deg, double len, const Shades& m, int layer)
{
    const double back = std::cos(Rad(deg + 90)) < 0 ? 1 : -1;
    const auto wrist = Toward(sx, sy, deg, len * 0.5);
    const auto f1 = Toward(sx, sy, deg + back * 4, len);
    const auto f2 = Toward(sx, sy, deg + back * 28, len * 0.92);
    const auto f3 = Toward(sx, sy, deg + back * 55, len * 0.72);
    const auto mid = [&](std::pair<double, double> a, std::pair<double, double> b) {
        return std::pair{sx + ((a.first + b.first) / 2 - sx) * 0.84, sy + ((a.second + b.second) / 2 - sy) * 0.84};
    };
    const auto root = Toward(sx, sy, deg + back * 90, len * 0.3);
    at.Polygon(p, {{sx, sy}, wrist, f1, mid(f1, f2), f2, mid(f2, f3), f3, mid(f3, root), root}, m, layer);
    // The arm and finger bones over the skin.
    at.Line(p, wrist.first, wrist.second, f2.first, f2.second, m.tone[1]);
}

// --- The dragon ----------------------------------------------------------

// The dragon out of its lair, facing right: its head at (hx, hy), its lower
// jaw open by `jaw` degrees, its eye 0 shut, 1 half open, 2 open; `fire`
// lights its mouth.
void Dragon(Painter& p, double hx, double hy, double jaw, int eye, bool fire)
{
    const Shades scale = DragonScale(), belly = DragonBelly(), wing = DragonWing(), horn = Horn();
    // Tail (its end still in the lair), body, haunch and legs.
    p.Capsule(0, 62, 14, 56, 2.5, 5, scale, 0);
    p.Ellipse(30, 50, 24, 14, scale, 1);
    p.Ellipse(33, 57, 17, 6, belly, 2);
    for (int i = 0; i < 5; ++i) p.Line(22 + i * 6, 55, 22 + i * 6, 60, belly.tone[1]);
    p.Capsule(12, 52, 16, 66, 7, 4, scale, 3);
    p.Ellipse(19, 68, 6, 2.5, scale, 3);
    p.Capsule(46, 54, 50, 66, 5, 3.5, scale, 3);
    p.Ellipse(53, 68, 5.5, 2.5, scale, 3);
    for (int c = 0; c < 3; ++c) {
        p.Pixel(22 + c * 2, 70, horn.tone[3]);
        p.Pixel(56 + c * 2 - 2, 70, horn.tone[3]);
    }
    // The folded wing over the back.
    BatWing(p, Place{}, 38, 38, -125, 38, wing, 4);
    // Neck from the shoulders to the head, its throat lighter.
    p.Capsule(44, 46, hx - 6, hy + 2, 10, 7, scale, 5);
    p.Capsule(50, 54, hx - 4, hy + 7, 4, 3, belly, 6);
    // Spines along the neck and back.
    for (int i = 0; i < 6; ++i) {
        const double t = i / 5.0;
        const double x = 16 + t * (hx - 22), y = 38 - t * 2 + (hy - 34) * t * t - 2;
        p.Polygon({{x - 3, y + 3}, {x, y - 4}, {x + 3, y + 3}}, horn, 3);
    }
    // The head: skull, upper jaw, lower jaw opening about its hinge.
    const Shades& head = scale;
    const double jx = hx - 2, jy = hy + 7;  // the jaw's hinge
    const auto tip = Toward(jx, jy, jaw + 4, 22);
    if (jaw > 5) p.Polygon({{jx, jy - 2}, {hx + 21, hy + 4}, tip}, MouthRed(), 6);
    p.Polygon({{jx - 2, jy - 1}, {tip.first, tip.second - 1.5}, {tip.first + 1, tip.second + 1.5}, {jx + 1, jy + 4}},
              head, 7);
    p.Ellipse(hx, hy, 10, 8, head, 8);
    p.Polygon({{hx - 2, hy - 6}, {hx + 14, hy - 3}, {hx + 22, hy + 1}, {hx + 22, hy + 5}, {hx, hy + 6}}, head, 8);
    // Horns sweeping back, the brow over the eye.
    p.Capsule(hx - 4, hy - 5, hx - 17, hy - 13, 3, 1, horn, 9);
    p.Capsule(hx + 1, hy - 6, hx - 9, hy - 17, 2.5, 0.8, horn, 7);
    // Teeth along both jaws.
    for (int i = 0; i < 5; ++i) {
        p.Pixel(int(hx + 5 + i * 3.5), int(hy + 6), Bone().tone[4]);
        if (jaw > 5) {
            const auto t = Toward(jx, jy, jaw + 4, 6 + i * 3.5);
            p.Pixel(int(t.first), int(t.second - 2), Bone().tone[4]);
        }
    }
    if (fire) {  // the breath kindling between the jaws
        const auto [fx, fy] = Toward(jx, jy, jaw / 2, 19);
        FireBall(p, fx, fy, 3.5, 0.4, 0.9, true, 10);
    }
    p.Pixel(int(hx + 20), int(hy), head.Outline());  // nostril
    // The eye: a yellow slit eye, lidded or shut.
    const int ex = int(hx + 3), ey = int(hy - 3);
    if (eye == 2) {
        p.Line(ex - 1, ey, ex + 2, ey, kEyeYellow);
        p.Pixel(ex - 1, ey - 1, kEyeYellow);
        p.Pixel(ex + 1, ey, kDark);
        p.Line(ex - 2, ey - 2, ex + 3, ey - 1, head.Outline());
    } else if (eye == 1) {
        p.Line(ex - 1, ey, ex + 2, ey, kEyeYellow);
        p.Line(ex - 2, ey - 1, ex + 3, ey - 1, head.Outline());
    } else {
        p.Line(ex - 2, ey, ex + 2, ey + 1, head.Outline());
    }
}

void DrawDragon(Painter& p, int index, int)
{
    const double jaw[] = {6, 22, 40};
    Dragon(p, 78, 32, jaw[std::clamp(index, 0, 2)], 2, index >= 2);
}

void DrawDragonAsleep(Painter& p, int index, int)
{
    // Frame 1 sleeps with its head down; frame 0 stirs, head up, eye half open.
    if (index == 0)
        Dragon(p, 78, 44, 3, 1, false);
    else
        Dragon(p, 76, 54, 0, 0, false);
}

// --- Fire ------------------------------------------------------------------

void DrawFireball(Painter& p, int index, int count)
{
    const double c = p.Width() / 2.0;
    FireBall(p, c, c, p.Width() * 0.21, double(index) / std::max(1, count), 0.9, false, 0);
}

void DrawDragonFire(Painter& p, int, int)
{
    FireBall(p, 30, 24, 11, 0.3, 0.95, true, 0);
}

void DrawFireRing(Painter& p, int index, int count)
{
    // Eight fireballs round a flat ring about the hero, turning frame by
    // frame; those behind him darker and under those in front.
    const double turn = double(index) / std::max(1, count) / 8.0;
    const Shades back = ShadesOf(14, 0.9, 0.55);
    for (int i = 0; i < 64; ++i) {  // the ring's glow, fireball to fireball
        const double a = i / 64.0 * 2 * kPi;
        p.Pixel(int(16 + std::cos(a) * 13), int(16 + std::sin(a) * 5), materials::Flame().tone[3]);
    }
    for (int i = 0; i < 8; ++i) {
        const double a = (i / 8.0 + turn) * 2 * kPi;
        const double x = 16 + std::cos(a) * 13, y = 16 + std::sin(a) * 5;
        if (std::sin(a) < 0)
            p.Ellipse(x, y, 2.2, 2.2, back, 0);
        else {
            p.Ellipse(x, y, 2.8, 2.8, FireRed(), 2);
            p.Ellipse(x - 0.5, y - 0.5, 1.4, 1.4, FireCore(), 3);
        }
    }
}

// --- Gargoyle --------------------------------------------------------------

// The gargoyle's body, facing right, its wings at `deg`, `len` long; its
// feet are its claw (a frame of their own drawn under it).
void Gargoyle(Painter& p, double deg, double len, const Shades& stone, const Shades& wing)
{
    const Place at;
    BatWing(p, at, 17, 11, deg - 35, len * 0.8, Darker(wing), 0);
    p.Capsule(10, 20, 3, 25, 2, 1, stone, 1);  // tail
    p.Polygon({{1, 24}, {4, 23}, {3, 27}}, stone, 1);
    p.Ellipse(15, 16, 6, 7, stone, 2);
    p.Capsule(17, 20, 18, 24, 3, 2.5, stone, 2);  // haunch
    p.Capsule(18, 14, 23, 18, 2, 1.5, stone, 3);  // arm
    p.Ellipse(22, 9, 4.5, 4, stone, 4);
    p.Polygon({{24, 8}, {29, 10}, {28, 12}, {23, 13}}, stone, 4);  // snout
    p.Polygon({{18, 7}, {17, 3}, {21, 6}}, stone, 4);              // ear
    p.Capsule(21, 6, 18, 1, 1.5, 0.6, Horn(), 5);
    p.Capsule(24, 6, 24, 2, 1.2, 0.5, Horn(), 5);
    BatWing(p, at, 14, 12, deg, len, wing, 6);
    p.Pixel(24, 8, kEyeRed);
    p.Pixel(28, 12, stone.Outline());
    p.Pixel(26, 12, Bone().tone[4]);
}

void DrawGargoyleFlap(Painter& p, int index, int)
{
    const double deg[] = {-105, -150, 178, 145};
    const double len[] = {11, 15, 15, 14};
    const int k = std::clamp(index, 0, 3);
    Gargoyle(p, deg[k], len[k], GargStone(), GargWing());
}

void DrawGargoyleClaw(Painter& p, int index, int)
{
    // Drawn 4 px right of the body and under it: the leg from the haunch to
    // the talons, spread (frame 0) or clenched (frame 1).
    const Shades stone = GargStone(), talon = Talon();
    p.Capsule(12, 20, 17, 25, 2.6, 2, stone, 0);
    p.Capsule(17, 25, 20, 27, 1.8, 1.6, stone, 0);
    p.Ellipse(21, 27.5, 2.6, 1.8, stone, 1);
    const auto toe = [&](double ax, double ay, double bx, double by, double cx, double cy) {
        p.Capsule(ax, ay, bx, by, 1, 0.8, talon, 2);
        p.Capsule(bx, by, cx, cy, 0.8, 0.5, talon, 2);
    };
    if (index == 0) {
        toe(22, 27, 26, 25, 28, 26.5);
        toe(22.5, 28, 27, 29, 28, 31);
        toe(20, 29, 19.5, 31, 21, 31.5);
    } else {
        toe(22, 27, 25, 28, 24, 30.5);
        toe(22, 28.5, 23.5, 31, 22, 31.5);
        toe(20, 29, 20.5, 31, 22, 31);
    }
}

void DrawGargoyleBurning(Painter& p, int index, int)
{
    // Frames 0-3 catch fire, more with each frame; frame 4 is the charred
    // husk that falls with the last embers.
    const bool charred = index >= 4;
    Gargoyle(p, 165, 15, charred ? Charred() : GargStone(), charred ? Charred() : GargWing());
    if (charred) {
        for (const auto& [x, y] : {std::pair{14, 12}, {20, 9}, {9, 16}, {17, 20}})
            p.Pixel(x, y, materials::Flame().tone[3]);
        FlameTongue(p, 15, 12, 5, 3, 1, 8);
        return;
    }
    const double spots[][2] = {{15, 14}, {22, 8}, {8, 14}, {18, 21}, {11, 10}, {25, 13}};
    const int n = 2 + index;
    for (int i = 0; i < n && i < 6; ++i)
        FlameTongue(p, spots[i][0], spots[i][1] + 3, 5 + index * 2 + (i % 2) * 2, 4 + index * 0.5, (i % 2 ? 1.5 : -1.5),
                    8);
}

// --- Banshee -----------------------------------------------------------------

void DrawBanshee(Painter& p, int index, int)
{
    // A ghost of a woman flying right: her robe and hair stream back in
    // tatters that ripple from frame to frame.
    const Shades robe = Ghost(), hair = GhostHair();
    const double w = index * kPi / 2;
    Points body{{20, 12}, {24, 16}, {22, 22}};
    for (int i = 0; i <= 5; ++i) {
        const double x = 17 - i * 3.2, wave = std::sin(w + i * 1.3) * 2.2;
        body.emplace_back(x, 26 + wave + (i % 2 ? -3 : 1));
    }
    for (int i = 5; i >= 0; --i) {
        const double x = 14 - i * 2.4, wave = std::sin(w + i * 1.1 + 1) * 2;
        body.emplace_back(x - 1, 14 + i * 0.8 + wave + (i % 2 ? 2 : 0));
    }
    p.Polygon(body, robe, 4);
    // Long hair streaming back from her crown in waving strands.
    for (int i = 0; i < 4; ++i) {
        double px = 21, py = 5.5 + i * 0.8;
        for (int k = 1; k <= 4; ++k) {
            const double x = 21 - k * (3.5 + i * 0.4), y = 5 + i * 1.6 + k * 0.6 + std::sin(w + k * 1.2 + i) * 1.3;
            p.Capsule(px, py, x, y, 1.4 - k * 0.2, 1.2 - k * 0.2, hair, i);
            px = x, py = y;
        }
    }
    // Her face turned ahead, hollow-eyed, wailing; her hair over the back
    // of her head.
    p.Ellipse(22.5, 9.5, 3.8, 4.2, robe, 6);
    p.Capsule(21, 6, 17.5, 8.5, 2.4, 1.8, hair, 7);
    p.Line(23, 8, 23, 9, kDark);
    p.Line(25, 8, 25, 9, kDark);
    p.Line(24, 11, 24, 12, kDark);
    // The near sleeve hangs from the shoulder; the arm itself is a part.
    p.Polygon({{18, 13}, {22, 15}, {19, 19}, {15, 18}}, robe, 5);
}

void DrawBansheeArm(Painter& p, int index, int)
{
    // From her shoulder to her hand at the frame's bottom-right corner,
    // where the hero hangs: reaching open (frame 0) or gripping (frame 1).
    const Shades skin = Ghost();
    p.Polygon({{19, 13}, {24, 15}, {24, 19}, {19, 18}}, skin, 0);  // sleeve
    p.Capsule(22, 17, 26, 23, 1.8, 1.4, skin, 1);
    p.Capsule(26, 23, 29, 28, 1.4, 1.2, skin, 1);
    if (index == 0) {
        p.Capsule(29, 28, 31, 30, 0.6, 0.5, skin, 2);
        p.Capsule(29, 28, 29, 31, 0.6, 0.5, skin, 2);
        p.Capsule(29, 28, 27, 31, 0.6, 0.5, skin, 2);
    } else {
        p.Ellipse(29.5, 29.5, 1.8, 1.6, skin, 2);
    }
}

// --- Birds ---------------------------------------------------------------------

struct BirdLook {
    Shades body, wing, head, beak, legs;
    bool hooked = false;  // a raptor's hooked beak
    bool bald = false;    // a vulture's bare neck with a ruff
    double neck = 0;      // how far the head stands out on its neck
};

// A bird in its own coordinates (body centre at the origin, facing right,
// a big bird's size at scale 1), placed by `at`; its near wing at `deg`,
// the far one `farDeg`; `talons` reaches the feet forward; `eye` 0 shut,
// 1 open, 2 a dead cross.
void Bird(Painter& p, const Place& at, const BirdLook& b, double deg, double farDeg, bool talons, bool beakOpen,
          int eye, double nod = 0)
{
    FeatherWing(p, at, 1, -2, farDeg, 14, 6, Darker(b.wing), 0);
    // Tail fan, body, legs.
    at.Polygon(p, {{-5, -1}, {-13, -3}, {-14, 0}, {-13, 3}, {-5, 2}}, b.wing, 1);
    if (talons) {
        at.Capsule(p, 1, 3, 6, 7, 1.2, 0.8, b.legs, 1);
        at.Capsule(p, 6, 7, 8.5, 6.5, 0.7, 0.5, b.legs, 1);
        at.Capsule(p, 6, 7, 8, 8.5, 0.7, 0.5, b.legs, 1);
    } else {
        at.Capsule(p, 0, 3, -2, 7, 1.2, 0.8, b.legs, 1);
        at.Capsule(p, -2, 7, 0, 8, 0.7, 0.5, b.legs, 1);
    }
    at.Capsule(p, -5, 0.5, 3, -1, 4.5, 4.8, b.body, 2);
    const double hx = 8 + b.neck + nod * 0.3, hy = -5 - b.neck * 0.4 + nod;
    if (b.bald) {
        at.Capsule(p, 4, -2, hx, hy, 1.6, 1.3, b.head, 3);
        at.Circle(p, 4.5, -2.5, 2.8, ShadesOf(40, 0.1, 0.88), 4);  // the ruff
    } else {
        at.Capsule(p, 3, -2, hx - 1, hy, 3, 2.6, b.body, 3);
    }
    at.Circle(p, hx, hy, b.bald ? 2.5 : 3.2, b.head, 5);
    // The beak: hooked for raptors, open while it strikes.
    const double bx = hx + 2.5, by = hy;
    if (beakOpen) {
        at.Polygon(p, {{bx, by - 1.5}, {bx + 5, by - 1}, {bx + 4.5, by + 0.5}, {bx, by}}, b.beak, 6);
        at.Polygon(p, {{bx, by + 1}, {bx + 4, by + 3}, {bx, by + 2.5}}, b.beak, 6);
    } else if (b.hooked) {
        at.Polygon(p,
                   {{bx - 0.5, by - 1.5}, {bx + 3.5, by - 1}, {bx + 4.5, by + 2}, {bx + 3, by + 1.5}, {bx, by + 1.5}},
                   b.beak, 6);
    } else {
        at.Polygon(p, {{bx - 0.5, by - 1.5}, {bx + 4, by + 0.2}, {bx - 0.5, by + 1.5}}, b.beak, 6);
    }
    if (eye == 1) {
        at.Pixel(p, hx + 0.5, hy - 1, b.hooked ? kEyeYellow : kDark);
        if (b.hooked) at.Pixel(p, hx + 1.5, hy - 1, kDark);
    } else if (eye == 2) {
        at.Pixel(p, hx, hy - 2, kDark);
        at.Pixel(p, hx + 1, hy - 1, kDark);
    } else {
        at.Pixel(p, hx + 0.5, hy - 1, b.head.Outline());
    }
    FeatherWing(p, at, -1, -2, deg, 15, 6.5, b.wing, 7);
}

BirdLook BigBirdLook()
{
    return {ShadesOf(18, 0.62, 0.50),
            ShadesOf(14, 0.60, 0.42),
            ShadesOf(34, 0.40, 0.82),
            Beak(),
            ShadesOf(44, 0.6, 0.7),
            true,
            false,
            0};
}

void DrawBigBird(Painter& p, int index, int)
{
    // Frame 0 strikes, wings raised and talons forward; frame 1 flies off
    // after the strike, wings beating down.
    Place at{15, 17, 1, 0, false};
    if (index == 0)
        Bird(p, at, BigBirdLook(), -115, -95, true, true, 1);
    else
        Bird(p, at, BigBirdLook(), 150, 165, false, false, 1);
}

void DrawBigBirdFalling(Painter& p, int index, int)
{
    // Struck from the sky: it tumbles over, then drops head first with its
    // wings trailing up.
    const double turn[] = {35, 140, 100};
    const double wing[] = {-150, -120, -100};
    Place at{16, 16, 0.95, turn[std::clamp(index, 0, 2)], false};
    Bird(p, at, BigBirdLook(), wing[std::clamp(index, 0, 2)], wing[std::clamp(index, 0, 2)] + 25, false, true, 2);
}

// A crash of feathers on the floor: the body squashed flat, feathers
// thrown up and drifting down as `t` runs from 0 to 1.
void FeatherSplat(Painter& p, const BirdLook& b, double t, double size, bool keepBody)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, floor = h - 2;
    if (keepBody || t < 0.75) {
        const double flat = 1.0 - t * 0.4;
        p.Polygon({{cx - size * 1.2, floor},
                   {cx - size * 0.4, floor - size * 0.35 * flat},
                   {cx + size * 0.5, floor - size * 0.3 * flat},
                   {cx + size * 1.2, floor}},
                  b.wing, 0);
        p.Ellipse(cx, floor - size * 0.25 * flat, size * 0.6, size * 0.3 * flat + 0.5, b.body, 1);
        p.Ellipse(cx + size * 0.7, floor - 1, size * 0.22, size * 0.2, b.head, 2);
    }
    for (int i = 0; i < 7; ++i) {
        const double a = -160 + i * 23.0;
        const double d = size * (0.6 + 1.1 * t) * (0.8 + 0.2 * (i % 3));
        const double lift = (1 - t) * (1 - t);
        double x = cx + std::cos(Rad(a)) * d, y = floor - 2 + std::sin(Rad(a)) * d * lift * 0.9;
        y = std::min(y, floor - 0.5);
        const double tilt = a + 90 + t * 60 * (i % 2 ? 1 : -1);
        const auto [ex, ey] = Toward(x, y, tilt, 2.2);
        p.Capsule(x, y, ex, ey, 0.9, 0.5, i % 2 ? b.body : b.wing, 3);
    }
}

BirdLook VultureLook()
{
    // Bald pink head on a long neck, a pale ruff, a hooked beak.
    return {ShadesOf(24, 0.45, 0.36),
            ShadesOf(20, 0.40, 0.28),
            ShadesOf(5, 0.42, 0.80),
            ShadesOf(40, 0.30, 0.72),
            ShadesOf(20, 0.30, 0.60),
            true,
            true,
            2};
}

BirdLook CrowLook()
{
    return {ShadesOf(235, 0.25, 0.22), ShadesOf(240, 0.28, 0.18), ShadesOf(235, 0.25, 0.22), ShadesOf(45, 0.22, 0.55),
            ShadesOf(40, 0.2, 0.3)};
}

void DrawVultureSplat(Painter& p, int index, int count)
{
    FeatherSplat(p, VultureLook(), double(index) / std::max(1, count - 1), 9, false);
}

void DrawCrowSplat(Painter& p, int index, int count)
{
    FeatherSplat(p, CrowLook(), double(index) / std::max(1, count - 1), 6, true);
}

void DrawCrowFace(Painter& p, int index, int)
{
    // A crow perched facing the viewer: frames 0-2 turn its head left,
    // ahead and right; frame 3 blinks.
    const BirdLook b = CrowLook();
    const double turn = index == 0 ? -1.5 : index == 2 ? 1.5 : 0;
    p.Capsule(14, 30, 13, 31, 0.6, 0.5, b.legs, 0);
    p.Capsule(18, 30, 19, 31, 0.6, 0.5, b.legs, 0);
    p.Polygon({{14, 26}, {16, 31}, {18, 26}}, b.wing, 0);  // tail below
    p.Ellipse(16, 23, 5, 6.5, b.body, 1);
    p.Ellipse(16, 23.5, 3, 4.5, ShadesOf(235, 0.22, 0.28), 2);  // breast
    const double hx = 16 + turn;
    p.Ellipse(hx, 15, 4, 3.8, b.head, 3);
    p.Polygon({{hx - 1.5 + turn, 15.5}, {hx + 1.5 + turn, 15.5}, {hx + turn * 1.8, 19.5}}, b.beak, 4);
    const int ey = 14;
    for (int side : {-1, 1}) {
        const int ex = int(std::floor(hx + side * 2 + 0.5 * turn));
        if (index == 3)
            p.Pixel(ex, ey, b.head.tone[3]);
        else if (!(turn * side < -1))
            p.Pixel(ex, ey, Rgb15(26, 24, 8));
    }
}

// --- Hog -----------------------------------------------------------------------

void DrawHog(Painter& p, int index, int count)
{
    // A wild hog at full gallop, facing right: legs in a four-beat cycle.
    const Shades hide = HogHide(), dark = ShadesOf(20, 0.45, 0.28);
    const double phase = double(index) / std::max(1, count);
    const double bob = std::sin(phase * 2 * kPi) * 0.8;
    const double hips[4][2] = {{7, 21}, {11, 21}, {20, 21}, {23, 21}};
    const double lag[4] = {0.0, 0.18, 0.5, 0.68};
    for (int leg = 0; leg < 4; ++leg) {
        // Each leg swings through its stride, its lower leg folding back as
        // it lifts.
        const double swing = std::sin((phase + lag[leg]) * 2 * kPi);
        const double a = 90 + 40 * swing;
        const auto [kx, ky] = Toward(hips[leg][0], hips[leg][1] + bob, a, 4.5);
        const auto [fx, fy] = Toward(kx, ky, 90 + (a - 90) * 0.2 - (swing < 0 ? 35 * swing : 0), 4.2);
        const Shades& m = leg % 2 ? hide : dark;
        const int layer = leg % 2 ? 3 : 0;
        p.Capsule(hips[leg][0], hips[leg][1] + bob, kx, ky, 1.8, 1.3, m, layer);
        p.Capsule(kx, ky, fx, std::min(fy, 30.5), 1.2, 1, m, layer);
    }
    p.Capsule(6, 16 + bob, 19, 16 + bob, 7, 7.5, hide, 1);
    // Bristles along the back.
    for (int i = 0; i < 6; ++i)
        p.Polygon({{7.0 + i * 2.5, 10 + bob}, {8.5 + i * 2.5, 7 + bob}, {10.0 + i * 2.5, 10 + bob}}, dark, 0);
    p.Capsule(21, 15 + bob, 27, 19 + bob, 5, 3, hide, 2);  // head
    p.Ellipse(29, 19.5 + bob, 1.6, 2.2, HogSnout(), 3);
    p.Polygon({{20, 11 + bob}, {23, 7 + bob}, {24, 12 + bob}}, hide, 3);  // ear
    p.Capsule(26, 22 + bob, 28.5, 18.5 + bob, 0.9, 0.5, Bone(), 4);       // tusk
    p.Pixel(25, int(15 + bob), kDark);
    p.Pixel(2, int(13 + bob), dark.Outline());
    p.Pixel(1, int(12 + bob), dark.Outline());
}

// --- Small things ---------------------------------------------------------------

void DrawAcidDrop(Painter& p, int index, int)
{
    // A drop of acid, wobbling as it falls.
    const double s = 1.0 + 0.12 * std::sin(index * kPi / 2);
    const double cx = 16, cy = 18;
    p.Polygon({{cx - 3.2 / s, cy}, {cx, cy - 8 * s}, {cx + 3.2 / s, cy}}, Acid(), 0);
    p.Ellipse(cx, cy, 3.6 / s, 3.4 * s, Acid(), 0);
    p.Pixel(int(cx - 1), int(cy - 1), Acid().tone[4]);
}

void DrawAcidPuddle(Painter& p, int index, int)
{
    // A puddle of acid on the floor (its frame's bottom lies 8 px under the
    // floor's surface), bubbling.
    const Shades acid = Acid();
    p.Ellipse(16, 24, 12, 2.8, acid, 0);
    p.Ellipse(9, 23.5, 4, 2, acid, 1);
    const double bubbles[4][3] = {{10, 21, 1.6}, {19, 22, 1.2}, {14, 20, 2.0}, {23, 21.5, 1.4}};
    for (int i = 0; i < 4; ++i) {
        if ((i + index) % 4 == 3) continue;
        const double grow = 0.6 + 0.4 * ((i + index) % 3);
        p.Ellipse(bubbles[i][0], bubbles[i][1] - grow, bubbles[i][2] * grow, bubbles[i][2] * grow, acid, 2);
    }
    p.Pixel(12 + index * 2, 17 - index % 2, acid.tone[3]);  // a rising fleck
}

void DrawBarrelSplat(Painter& p, int index, int count)
{
    // A barrel smashed by a blow: staves and hoops fly apart, the ale
    // splashes out and falls.
    const double t = double(index) / std::max(1, count - 1);
    const Shades wood = materials::Wood(), iron = materials::Iron(), ale = Ale();
    const double cx = 16, cy = 18;
    if (index == 0) {
        // The blow lands: the barrel cracks down its staves, ale spurting out
        // of its top.
        p.Polygon({{10, 11}, {22, 11}, {24.5, 15}, {24.5, 26}, {22, 30}, {10, 30}, {7.5, 26}, {7.5, 15}}, wood, 0);
        for (int x = 11; x <= 21; x += 5) p.Line(x, 12, x, 29, wood.tone[1]);
        p.Line(8, 15, 24, 15, iron.tone[3]);
        p.Line(8, 26, 24, 26, iron.tone[3]);
        p.Line(16, 12, 18, 19, wood.Outline());
        p.Line(18, 19, 15, 27, wood.Outline());
        for (int i = 0; i < 4; ++i) p.Ellipse(11 + i * 3.5, 8 - (i % 2) * 3, 1.3, 1.6, ale, 1);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        const double a = -150 + i * 24.0;
        const double d = 2 + t * 11;
        const double x = cx + std::cos(Rad(a)) * d * 1.1, y = cy + std::sin(Rad(a)) * d + t * t * 10;
        const double tilt = 90 + a * 0.3 + t * (i % 2 ? 120 : -120);
        const auto [ax, ay] = Toward(x, y, tilt, 4);
        const auto [bx, by] = Toward(x, y, tilt + 180, 4);
        p.Capsule(ax, ay, bx, by, 1.3, 1.3, wood, 1);
    }
    // The hoops spring open and drop.
    p.Ellipse(cx - 6 * t, cy + 7 + t * 4, 6 - t, 1, iron, 0);
    if (t < 0.9) p.Ellipse(cx + 5 * t, cy - 6 + t * 14, 5.5 - t, 1, iron, 2);
    // The splash of ale.
    for (int i = 0; i < 4; ++i) {
        const double a = -150 + i * 40.0;
        const double d = 4 + t * 12;
        const double x = cx + std::cos(Rad(a)) * d * 0.8,
                     y = std::min(30.0, cy - 2 + std::sin(Rad(a)) * d + t * t * 14);
        p.Ellipse(x, y, 1.4, 1.4, ale, 3);
    }
    p.Ellipse(cx, 29, 4 + t * 8, 1.5, ale, 0);
}

void DrawMoth(Painter& p, int index, int)
{
    // A small moth seen from above: wings spread (frame 0) or raised, seen
    // narrow (frame 1).
    const Shades wing = MothWing(), hind = ShadesOf(30, 0.35, 0.58), body = MothBody();
    const double span = index == 0 ? 8 : 4.5;
    for (int side : {-1, 1}) {
        p.Polygon({{16 + side * 1.0, 13}, {16 + side * span, 10}, {16 + side * (span + 1), 15}, {16 + side * 1.0, 17}},
                  wing, 1);
        p.Polygon(
            {{16 + side * 1.0, 16}, {16 + side * span * 0.75, 17}, {16 + side * span * 0.6, 21}, {16 + side * 0.5, 19}},
            hind, 0);
        p.Pixel(int(16 + side * span * 0.6), 13, wing.tone[1]);
        p.Line(16 + side, 11, 16 + side * 3, 8, body.Outline());  // feelers
    }
    p.Capsule(16, 12, 16, 19, 1.4, 1, body, 2);
}

// --- Tentacle -------------------------------------------------------------------

void DrawTentacle(Painter& p, int index, int)
{
    // A tentacle rising out of the water, waving over its four frames, its
    // tip curling; suckers along its inner side.
    const Shades skin = Tentacle(), sucker = Sucker();
    const double sway = (index - 1.5) / 1.5;  // -1 .. 1
    const int n = 22;
    double px = 0, py = 0, pr = 0;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;  // 0 at the root, 1 at the tip
        double x = 24 + sway * 10 * t * t + std::sin(t * kPi * 1.3 + index * 0.7) * 4 * t;
        double y = 95 - t * 82;
        if (t > 0.8) {  // the tip curls over towards the sway
            const double c = (t - 0.8) / 0.2;
            x += (sway >= 0 ? 1 : -1) * c * 8;
            y += c * c * 8;
        }
        const double r = 9.5 - t * 8;
        if (i > 0) p.Capsule(px, py, x, y, pr, r, skin, 0);
        if (i > 1 && i < n - 1 && i % 2 == 0) {
            const double side = sway >= 0 ? 1 : -1;
            p.Ellipse(x + side * r * 0.55, y, std::max(1.0, r * 0.3), std::max(1.0, r * 0.25), sucker, 1);
        }
        px = x, py = y, pr = r;
    }
}

// --- The wizard's spells ----------------------------------------------------------

void DrawWizardZap(Painter& p, int, int)
{
    // The zap that takes the hero: a forked bolt down and to the left.
    Lightning(p, 31, 3, 6, 52, 7u);
    Lightning(p, 22, 20, 30, 44, 3u, false);
    Lightning(p, 14, 34, 3, 40, 11u, false);
}

void DrawWizardMagic(Painter& p, int index, int count)
{
    // Sparkles of magic winding round a column, turning with the frames.
    const UInt16 colours[] = {Rgb15(26, 14, 31), Rgb15(14, 26, 31), Rgb15(31, 28, 14)};
    for (int i = 0; i < 9; ++i) {
        const double a = (i * 0.7 + double(index) / std::max(1, count)) * 2 * kPi;
        const int x = int(18 + std::cos(a) * 12), y = 6 + i * 5 + int(std::sin(a) * 2);
        const UInt16 c = colours[i % 3];
        const int arm = 1 + (i + index) % 2;
        p.Pixel(x, y, Rgb15(30, 30, 31));
        for (int k = 1; k <= arm; ++k) {
            p.Pixel(x - k, y, c);
            p.Pixel(x + k, y, c);
            p.Pixel(x, y - k, c);
            p.Pixel(x, y + k, c);
        }
    }
}

void DrawEyeFire(Painter& p, int index, int count)
{
    const double c = p.Width() / 2.0;
    FireBall(p, c, c, 5, double(index) / std::max(1, count), 0.8, false, 0);
}

// --- The small creatures of the rooms ------------------------------------------------

Shades RatFur()
{
    return ShadesOf(28, 0.22, 0.46);
}
Shades SnakeSkin()
{
    return ShadesOf(95, 0.60, 0.45);
}
Shades BatSkin()
{
    return ShadesOf(280, 0.28, 0.30);
}
Shades GrubSkin()
{
    return ShadesOf(50, 0.35, 0.86);
}
Shades SpiderBody()
{
    return ShadesOf(15, 0.35, 0.24);
}
Shades Goo()
{
    return ShadesOf(352, 0.78, 0.58);
}
Shades Pink()
{
    return ShadesOf(355, 0.35, 0.78);
}

// A rat running right in its own coordinates (its middle at the origin,
// 24 x 12 at scale 1), its legs at step `k` of 4.
void Rat(Painter& p, const Place& at, int k)
{
    const Shades fur = RatFur(), dark = Darker(fur);
    for (int leg = 0; leg < 4; ++leg) {
        const double hx = leg < 2 ? -5 : 2.5, swing = ((k + leg) % 4 < 2 ? 1.8 : -1.8) * (leg % 2 ? -1 : 1);
        at.Capsule(p, hx + leg % 2, 1.5, hx + leg % 2 + swing, 5, 0.9, 0.6, leg % 2 ? fur : dark, leg % 2 ? 3 : 0);
    }
    at.Capsule(p, -6, 0, 1.5, -0.5, 3, 3.1, fur, 1);
    at.Capsule(p, 3, -0.5, 10, 1.2, 2.4, 0.8, fur, 2);
    at.Circle(p, 3.5, -3, 1.6, Pink(), 3);  // ear
    at.Pixel(p, 6, -0.5, kDark);
    at.Pixel(p, 10.5, 1, Pink().tone[1]);
    for (int i = 0; i < 5; ++i) at.Pixel(p, -9 - i, 1 + (i > 2 ? i - 2 : 0), Pink().tone[1]);  // tail
}

void DrawRatWalk(Painter& p, int index, int)
{
    Rat(p, Place{12, 6, 1, 0, false}, index);
}

void DrawRatFall(Painter& p, int index, int)
{
    // Upright, head down: hanging from a rope or falling.
    Rat(p, Place{6, 11.5, 1, 90, false}, index * 2);
}

// A snake along its spine (tail first), its head at the last point facing
// `headDeg`; `tongue` flicks it out.
void Snake(Painter& p, const Points& spine, double headDeg, bool tongue)
{
    const Shades skin = SnakeSkin();
    const std::size_t n = spine.size();
    for (std::size_t i = 1; i < n; ++i) {
        const double t0 = double(i - 1) / (n - 1), t1 = double(i) / (n - 1);
        p.Capsule(spine[i - 1].first, spine[i - 1].second, spine[i].first, spine[i].second, 0.6 + t0 * 1.5,
                  0.6 + t1 * 1.5, skin, 0);
        if (i % 3 == 0) p.Pixel(int(spine[i].first), int(spine[i].second), skin.tone[1]);
    }
    const auto [hx, hy] = spine.back();
    const auto [cx, cy] = Toward(hx, hy, headDeg, 1.5);
    p.Ellipse(cx, cy, 2.8, 2.8, skin, 1);
    const auto [ex, ey] = Toward(cx, cy, headDeg - 60, 1.4);
    p.Pixel(int(ex), int(ey), kEyeYellow);
    if (tongue) {
        const auto [t0x, t0y] = Toward(cx, cy, headDeg, 3.5);
        const auto [t1x, t1y] = Toward(cx, cy, headDeg, 5.5);
        p.Line(int(t0x), int(t0y), int(t1x), int(t1y), kEyeRed);
    }
}

// A snake slithering right along the frame, waving by `phase`.
void DrawSnakeFlat(Painter& p, int index, int)
{
    const double w = p.Width(), h = p.Height(), amp = h > 10 ? 2.4 : 1.5;
    Points spine;
    for (double x = 1.5; x <= w - 6; x += 1.5)
        spine.emplace_back(x, h / 2 + amp * std::sin(x * 0.42 + index * 2.1) * std::min(1.0, (w - 6 - x) / 5 + 0.3));
    Snake(p, spine, 0, index == 2);
}

// A snake upright, its head at the bottom: twisting down a rope or falling.
void DrawSnakeUpright(Painter& p, int index, int)
{
    const double w = p.Width(), h = p.Height();
    Points spine;
    for (double y = 1.5; y <= h - 5; y += 1.5)
        spine.emplace_back(w / 2 + (w / 2 - 3.5) * std::sin(y * 0.5 + index * 1.6), y);
    Snake(p, spine, 90, false);
}

void DrawGrub(Painter& p, int, int)
{
    // A grub bunched or stretched to its frame's width, head to the right.
    const double w = p.Width(), h = p.Height();
    const int segments = std::max(3, int(w / 4.5));
    const double step = (w - 6) / segments;
    const Shades skin = GrubSkin();
    for (int i = 0; i < segments; ++i) {
        const double r = std::min(h * 0.42, step * 0.75 + 0.8) * (i == 0 ? 0.8 : 1);
        p.Ellipse(2.5 + step * (i + 0.5), h - 1 - r, r, r, skin, i);
    }
    p.Ellipse(w - 3.2, h - 4, 2.4, 2.4, ShadesOf(30, 0.55, 0.45), segments);
    p.Pixel(int(w - 2), int(h - 3), kDark);
}

void DrawGrubFalling(Painter& p, int, int)
{
    // Curled up as it drops.
    const Shades skin = GrubSkin();
    for (int i = 0; i < 5; ++i) {
        const double a = 200 + i * 50.0;
        const auto [x, y] = Toward(7, 6, a, 3.2);
        p.Ellipse(x, y, 2.2, 2.2, skin, i);
    }
    const auto [hx, hy] = Toward(7, 6, 200 + 5 * 50.0, 3.2);
    p.Ellipse(hx, hy, 1.8, 1.8, ShadesOf(30, 0.55, 0.45), 6);
}

// A bat's wing seen from ahead: from the shoulder along the arm to the tip,
// then scalloped back to the hip.
void FrontWing(Painter& p, const Place& at, double sx, double sy, double deg, double len, double hipY, const Shades& m,
               int layer)
{
    const auto wrist = Toward(sx, sy, deg, len * 0.55);
    const auto tip = Toward(sx, sy, deg, len);
    const std::pair<double, double> hip{sx, hipY};
    Points pts{{sx, sy}, wrist, tip};
    for (int i = 1; i <= 2; ++i) {
        const double t = i / 3.0;
        const double x = tip.first + (hip.first - tip.first) * t, y = tip.second + (hip.second - tip.second) * t;
        pts.emplace_back(x + (wrist.first - x) * 0.35, y + (wrist.second - y) * 0.35);
        pts.emplace_back(tip.first + (hip.first - tip.first) * (t + 0.17),
                         tip.second + (hip.second - tip.second) * (t + 0.17) + 1);
    }
    pts.push_back(hip);
    at.Polygon(p, pts, m, layer);
}

void DrawBatFlap(Painter& p, int index, int count)
{
    // Seen from ahead, wings up, level or down by the frame; a dead bat lies
    // with its wings spread flat.
    const Shades skin = BatSkin();
    const double w = p.Width(), h = p.Height();
    const double lift = count == 1 ? 5 : index == 0 ? 40 : index == 1 ? 5 : -30;
    for (bool mirror : {false, true}) {
        const Place at{w / 2, 0, 1, 0, mirror};
        FrontWing(p, at, -1.5, h / 2 - 1, 180 + lift, w / 2 - 1, h / 2 + 2, skin, 0);
        at.Polygon(p, {{-1.8, h / 2 - 3}, {-3, h / 2 - 6.5}, {-0.5, h / 2 - 4}}, skin, 1);  // ear
    }
    p.Ellipse(w / 2, h / 2, 2.6, 3.2, skin, 1);
    if (count == 1) {
        p.Pixel(int(w / 2) - 1, int(h / 2) - 1, skin.Outline());
        p.Pixel(int(w / 2) + 1, int(h / 2) - 1, skin.Outline());
    } else {
        p.Pixel(int(w / 2) - 1, int(h / 2) - 1, kEyeRed);
        p.Pixel(int(w / 2) + 1, int(h / 2) - 1, kEyeRed);
    }
}

void DrawBatHang(Painter& p, int index, int)
{
    // Hanging head down from the ceiling wrapped in its wings; in frame 1 it
    // stirs, a wing loosening.
    const Shades skin = BatSkin();
    const double w = p.Width();
    p.Line(int(w / 2) - 2, 0, int(w / 2) - 1, 2, skin.Outline());  // feet
    p.Line(int(w / 2) + 2, 0, int(w / 2) + 1, 2, skin.Outline());
    p.Ellipse(w / 2, 9, 5, 7, skin, 0);
    p.Ellipse(w / 2 + (index ? 2.5 : 0), 10, 3, 5.5, Darker(skin), 1);  // the folded wing
    p.Ellipse(w / 2, 16, 3, 2.6, skin, 2);
    p.Polygon({{w / 2 - 3, 17}, {w / 2 - 3.5, 19.5}, {w / 2 - 1, 18}}, skin, 2);
    p.Polygon({{w / 2 + 3, 17}, {w / 2 + 3.5, 19.5}, {w / 2 + 1, 18}}, skin, 2);
    p.Pixel(int(w / 2) - 1, 16, kEyeRed);
    p.Pixel(int(w / 2) + 1, 16, kEyeRed);
}

void DrawVultureDive(Painter& p, int index, int)
{
    // 0 gliding to its perch, 1 braking to settle, 2 straight down its
    // dive, 3 turning in its loop.
    const double turn[] = {6, -28, 40, -65};
    const double wing[] = {-172, -100, 168, -135};
    const int k = std::clamp(index, 0, 3);
    Bird(p, Place{16, 16, 0.92, turn[k], false}, VultureLook(), wing[k], wing[k] + 18, k == 1, k == 2, 1);
}

void DrawVultureFlap(Painter& p, int index, int)
{
    // Perched, hunched, beating its wings up and down over six frames.
    const double wing[] = {172, -150, -115, -95, -120, -158};
    const double w = wing[std::clamp(index, 0, 5)];
    Bird(p, Place{15, 18, 0.92, -32, false}, VultureLook(), w, w + 15, false, false, 1, 1);
}

void DrawVultureFall(Painter& p, int, int)
{
    Bird(p, Place{16, 16, 0.92, 150, false}, VultureLook(), -105, -80, false, true, 2);
}

void DrawCrowSit(Painter& p, int index, int)
{
    // Perched in profile, its feet on the frame's bottom: pecking, still,
    // looking up, and about to hop with its wings loosened.
    const double nod[] = {4, 0, -2, 0};
    const int k = std::clamp(index, 0, 3);
    Bird(p, Place{15, 22, 0.72, -18, false}, CrowLook(), k == 3 ? -165 : 176, k == 3 ? -155 : 174, false, false, 1,
         nod[k]);
}

void DrawCrowFly(Painter& p, int index, int)
{
    Bird(p, Place{16, 17, 0.7, 0, false}, CrowLook(), index == 0 ? -105 : 150, index == 0 ? -90 : 165, false, false, 1);
}

void DrawCrowFall(Painter& p, int, int)
{
    Bird(p, Place{16, 16, 0.7, 155, false}, CrowLook(), -110, -85, false, true, 2);
}

BirdLook SmallBirdLook(bool white)
{
    // A red-brown bird of prey, or a pale one of the far sky.
    if (white)
        return {ShadesOf(210, 0.06, 0.88), ShadesOf(210, 0.08, 0.80), ShadesOf(210, 0.06, 0.88), Beak(),
                ShadesOf(30, 0.4, 0.5)};
    return {ShadesOf(15, 0.55, 0.45), ShadesOf(20, 0.45, 0.35), ShadesOf(10, 0.6, 0.5), Beak(), ShadesOf(30, 0.4, 0.5)};
}

void DrawKillBird(Painter& p, int index, int)
{
    Bird(p, Place{16, 17, 0.55, 8, false}, SmallBirdLook(false), index == 0 ? -105 : 150, index == 0 ? -90 : 165, false,
         true, 1);
}

void DrawWhiteBird(Painter& p, int index, int)
{
    Bird(p, Place{16, 17, 0.5, 0, false}, SmallBirdLook(true), index == 0 ? -105 : 150, index == 0 ? -90 : 165, false,
         false, 1);
}

void DrawMosquito(Painter& p, int index, int)
{
    // A big mosquito facing right: long legs dangling, its belly red with
    // blood, its wings a blur up (frame 0) or back (frame 1).
    const Shades body = ShadesOf(25, 0.45, 0.32), belly = ShadesOf(355, 0.7, 0.55);
    const Shades wing =
        Tones(Rgb15(14, 17, 21), Rgb15(20, 23, 26), Rgb15(24, 27, 29), Rgb15(27, 29, 30), Rgb15(29, 30, 30));
    for (int i = 0; i < 3; ++i) {
        const int x = 13 + i * 3;
        p.Line(x, 17, x - 3 + i, 23, body.Outline());
        p.Line(x - 3 + i, 23, x - 4 + i * 2, 28, body.Outline());
    }
    p.Capsule(13, 17, 5, 21, 2.8, 1.6, belly, 0);
    for (int x = 7; x < 13; x += 2) p.Pixel(x, 19 - (x - 7) / 3, belly.tone[1]);
    p.Ellipse(16, 15, 3.2, 2.7, body, 1);
    p.Ellipse(20.5, 13.5, 2, 2, body, 2);
    p.Line(22, 14, 28, 17, body.Outline());  // the proboscis
    p.Pixel(21, 13, kEyeRed);
    if (index == 0)
        p.Polygon({{15, 13}, {10, 5}, {14, 4}, {17, 12}}, wing, 3);
    else
        p.Polygon({{14, 13}, {5, 11}, {6, 14}, {14, 15}}, wing, 3);
}

// A spider in front view in its own coordinates, legs bent out to both
// sides; `curl` draws the legs in (a fall, a dead one), `k` steps them.
void Spider(Painter& p, const Place& at, double curl, int k)
{
    // The legs are thin dark lines, bent at the knee, so that the eight read
    // apart at this size.
    const Shades body = SpiderBody();
    for (bool mirror : {false, true}) {
        Place side = at;
        side.mirror = at.mirror != mirror;
        for (int leg = 0; leg < 4; ++leg) {
            const double hy = -2 + leg * 1.4, step = (leg + k) % 2 ? 1 : -1;
            const double kx = 7 + leg * 0.4 - curl * 3.5, ky = -7 + leg * 3.2 + step + curl * 4;
            const double fx = 10 + leg * 0.8 - curl * 6, fy = -1 + leg * 4.2 - curl * 6;
            side.Line(p, 2, hy, kx, ky, body.Outline());
            side.Line(p, kx, ky, fx, fy, body.Outline());
        }
    }
    at.Oval(p, 0, -3, 4.5, 5, body, 1);
    at.Circle(p, 0, 3, 2.8, body, 2);
    at.Pixel(p, -1, 3, kEyeRed);
    at.Pixel(p, 1, 3, kEyeRed);
    at.Pixel(p, 0, -5, ShadesOf(5, 0.7, 0.6).tone[2]);  // the mark on its back
    at.Pixel(p, 0, -4, ShadesOf(5, 0.7, 0.6).tone[2]);
}

void DrawSpider(Painter& p, int index, int)
{
    Spider(p, Place{16, 15, 1, 0, false}, 0, index);
}
void DrawSpiderDrop(Painter& p, int, int)
{
    Spider(p, Place{16, 15, 1, 0, false}, 0.25, 0);
}
void DrawSpiderFall(Painter& p, int, int)
{
    Spider(p, Place{16, 16, 1, 180, false}, 0.6, 1);
}
void DrawSpiderDead(Painter& p, int, int)
{
    Spider(p, Place{16, 22, 1, 180, false}, 0.9, 0);
}

void DrawSplat(Painter& p, int, int)
{
    // A splash of goo, a size for each frame.
    const double w = p.Width(), c = w / 2;
    const Shades goo = Goo();
    p.Ellipse(c, c, w * 0.3, w * 0.27, goo, 0);
    for (int i = 0; i < 6; ++i) {
        const double a = i * 60.0 + 20, d = w * (i % 2 ? 0.38 : 0.3);
        const auto [x, y] = Toward(c, c, a, d);
        p.Ellipse(x, y, w * 0.08 + 0.5, w * 0.08 + 0.5, goo, 0);
    }
}

// An eye's socket: the eyeball low in a rocky lid (the pupil is drawn over
// it 10 px below the frame's centre), crowned by flames or writhing snakes
// that move through the four frames.
void EyeSocket(Painter& p, int k, bool snakes)
{
    const Shades rock = ShadesOf(25, 0.2, 0.32), ball = ShadesOf(40, 0.1, 0.90);
    if (snakes) {
        for (int s = 0; s < 4; ++s) {
            Points spine;
            const double base = 7 + s * 6;
            for (int i = 0; i <= 8; ++i) {
                const double t = i / 8.0;
                spine.emplace_back(base + std::sin(t * 5 + k * 1.57 + s * 1.3) * 2.5, 21 - t * 14 - (s % 2) * 2);
            }
            Snake(p, spine, -90 + std::sin(k * 1.57 + s) * 30, (k + s) % 4 == 0);
        }
    } else {
        for (int f = 0; f < 3; ++f) {
            const double h = 9 + 4 * std::sin((k + f * 1.3) * kPi / 2) + (f == 1 ? 4 : 0);
            FlameTongue(p, 10 + f * 6, 21, h, 6, std::sin((k + f) * kPi / 2) * 2, 0);
        }
    }
    p.Ellipse(16, 25, 9.5, 6.5, rock, 2);
    p.Ellipse(16, 25.5, 7, 4.6, ball, 3);
    p.Line(10, 24, 12, 25, ShadesOf(0, 0.6, 0.7).tone[2]);  // veins
    p.Line(21, 26, 23, 25, ShadesOf(0, 0.6, 0.7).tone[2]);
}

void DrawBurnEye(Painter& p, int index, int)
{
    EyeSocket(p, index, false);
}
void DrawMedusaEye(Painter& p, int index, int)
{
    EyeSocket(p, index, true);
}

void DrawPupil(Painter& p, int index, int)
{
    // A red iris round a black pupil, the pupil shifted a little towards
    // the gaze (nine frames: three across by three down).
    const Shades iris = ShadesOf(8, 0.8, 0.6);
    p.Ellipse(4, 4, 3.4, 3.4, iris, 0);
    const int dx = index % 3 - 1, dy = index / 3 - 1;
    p.Pixel(3 + dx, 3 + dy, kDark);
    p.Pixel(4 + dx, 3 + dy, kDark);
    p.Pixel(3 + dx, 4 + dy, kDark);
    p.Pixel(4 + dx, 4 + dy, kDark);
    p.Pixel(2, 2, iris.tone[4]);
}

void DrawPupilShut(Painter& p, int, int)
{
    // The lid closed over the iris.
    const Shades lid = ShadesOf(20, 0.35, 0.62);
    p.Ellipse(4, 4, 3.6, 2.4, lid, 0);
    p.Line(1, 4, 6, 4, lid.Outline());
}

void DrawPupilStaring(Painter& p, int, int)
{
    // Wide open: a bright iris round a pinprick.
    const Shades iris = ShadesOf(40, 0.85, 0.85);
    p.Ellipse(4, 4, 3.6, 3.6, iris, 0);
    p.Pixel(3, 3, kDark);
    p.Pixel(2, 2, iris.tone[4]);
}

// --- The enchanted household: brooms, buckets and bottles ----------------------

Shades Straw()
{
    return ShadesOf(44, 0.62, 0.74);
}
Shades Water()
{
    return ShadesOf(205, 0.62, 0.72);
}
Shades BottleGlass()
{
    return ShadesOf(135, 0.62, 0.48);
}

// An enchanted broom standing on its bristles, placed by `at` (the
// bristles' foot at the origin, 30 px tall at scale 1), with two glowing
// eyes under the binding.
void Broom(Painter& p, const Place& at)
{
    const Shades straw = Straw();
    at.Capsule(p, 0, -11, 0, -28, 1.3, 1.1, materials::Wood(), 0);
    at.Polygon(p, {{-3, -12}, {3, -12}, {7.5, 0}, {-7.5, 0}}, straw, 1);
    at.Polygon(p, {{-3.5, -13}, {3.5, -13}, {3.8, -10}, {-3.8, -10}}, materials::Rope(), 2);
    for (const double x : {-4.5, 4.5}) at.Line(p, x * 0.45, -8, x, -1, straw.tone[1]);
    for (const double x : {-1.2, 1.8}) {
        at.Pixel(p, x, -8.6, kEyeYellow);
        at.Pixel(p, x, -7.6, kDark);
    }
}

// broomFRAME: three rows of four frames, a row per size (large, middle,
// small); along a row the broom sweeps, its bristles swinging from behind
// it (frame 0) to ahead of it (frame 3), where it raises dust.
void DrawBroom(Painter& p, int index, int)
{
    const int size = std::clamp(index / 4, 0, 2), k = index % 4;
    const double scale = size == 0 ? 1.0 : size == 1 ? 0.75 : 0.5;
    const double foot = p.Height() - 1.5;
    Broom(p, Place{p.Width() / 2.0 + (k - 1.5) * 4 * scale, foot - (k == 1 || k == 2 ? 0 : scale), scale,
                   18.0 - 12.0 * k, false});
}

// buckethopFRAME: a wooden bucket full of water with eyes that hops: frame 0
// crouched, 1 at rest, 2 stretched for the jump.
void DrawHoppingBucket(Painter& p, int index, int)
{
    const double stretch = index == 0 ? 0.8 : index == 2 ? 1.15 : 1.0;
    const double widen = index == 0 ? 1.12 : index == 2 ? 0.92 : 1.0;
    const double cx = p.Width() / 2.0, bottom = p.Height() - 1.5, height = 17 * stretch;
    const double top = bottom - height, half = 10 * widen, foot = 8 * widen;
    const Shades wood = materials::Wood(), iron = materials::Iron();
    p.Polygon({{cx - half, top}, {cx + half, top}, {cx + foot, bottom}, {cx - foot, bottom}}, wood, 1);
    for (const double t : {0.22, 0.78}) {  // the iron hoops
        const double y = top + height * t, w = half + (foot - half) * t;
        p.Box(cx - w - 0.2, y - 1, cx + w + 0.2, y + 1, iron, 2);
    }
    p.Ellipse(cx, top, half, 2.6, Darker(wood), 2);  // the rim
    p.Ellipse(cx, top + 0.4, half - 2, 1.6, Water(), 3);
    for (const double s : {-1.0, 1.0}) {  // the staves' joints
        const double x0 = cx + s * half * 0.45, x1 = cx + s * foot * 0.45;
        p.Line(int(x0), int(top + 3), int(x1), int(bottom - 1), wood.tone[1]);
    }
    // The handle, an iron arc over the rim.
    int lastX = int(cx - half + 1), lastY = int(top);
    for (int i = 1; i <= 8; ++i) {
        const double a = kPi * (1 - i / 8.0);
        const int x = int(cx + std::cos(a) * (half - 1)), y = int(top - std::sin(a) * 6 * stretch);
        p.Line(lastX, lastY, x, y, iron.tone[1]);
        lastX = x;
        lastY = y;
    }
    const double eyes = top + height * 0.45;  // eyes, looking the way it hops
    for (const double dx : {1.5, 5.5}) {
        p.Pixel(int(cx + dx), int(eyes), kEyeYellow);
        p.Pixel(int(cx + dx), int(eyes) + 1, kDark);
    }
}

// A corked green bottle placed by `at` (its middle at the origin, 22 px
// long at scale 1, upright at angle 0).
void Bottle(Painter& p, const Place& at)
{
    const Shades glass = BottleGlass();
    at.Capsule(p, 0, -1, 0, 6.5, 4.3, 4.3, glass, 0);
    at.Polygon(p, {{-4.2, -1}, {4.2, -1}, {1.6, -6}, {-1.6, -6}}, glass, 0);
    at.Capsule(p, 0, -5, 0, -9, 1.6, 1.6, glass, 1);
    at.Polygon(p, {{-1.5, -9}, {1.5, -9}, {1.5, -11.5}, {-1.5, -11.5}}, materials::Wood(), 2);
    at.Polygon(p, {{-3.6, 1}, {3.6, 1}, {3.6, 6}, {-3.6, 6}}, materials::Rope(), 1);  // the label
    at.Line(p, -2.5, -1, -2.5, 0, glass.tone[4]);
    at.Line(p, -2.5, 7, -2.5, 9, glass.tone[4]);
}

// bottleFRAME: the bottle tumbling as it falls, a quarter turn a frame.
void DrawBottleFalling(Painter& p, int index, int count)
{
    Bottle(p, Place{p.Width() / 2.0, p.Height() / 2.0, 1, 360.0 * index / std::max(1, count), false});
}

// bottleslideFRAME: the bottle tipping over its shelf's edge, ahead of it,
// further each frame.
void DrawBottleSliding(Painter& p, int index, int count)
{
    const double t = double(index) / std::max(1, count - 1);
    Bottle(p, Place{p.Width() / 2.0 - 2 + 3 * t, p.Height() - 12.5 + 4 * t, 1, 75 * t, false});
}

// The creatures, the household things that come alive and what they breathe,
// spit and leave behind are touched where they are drawn.
const ThingRegistrar kHousehold{{
    {"broomFRAME", DrawBroom},
    {"buckethopFRAME", DrawHoppingBucket},
    {"bottleFRAME", DrawBottleFalling},
    {"bottleslideFRAME", DrawBottleSliding},
}, ThingTouch::drawn};

const ThingRegistrar kSmallCreatures{{
    {"ratwalkFRAME", DrawRatWalk},         {"ratfallFRAME", DrawRatFall},
    {"snakeFRAME", DrawSnakeFlat},         {"snakelandFRAME", DrawSnakeFlat},
    {"snaketwistFRAME", DrawSnakeUpright}, {"snakefallFRAME", DrawSnakeUpright},
    {"snakeclimbFRAME", DrawSnakeUpright}, {"grubFRAME", DrawGrub},
    {"grubfallFRAME", DrawGrubFalling},    {"batflapFRAME", DrawBatFlap},
    {"batdeadFRAME", DrawBatFlap},         {"bathangFRAME", DrawBatHang},
    {"vultdiveFRAME", DrawVultureDive},    {"vultflapFRAME", DrawVultureFlap},
    {"vultfallFRAME", DrawVultureFall},    {"crowsitFRAME", DrawCrowSit},
    {"crowflyFRAME", DrawCrowFly},         {"crowfallFRAME", DrawCrowFall},
    {"killbirdFRAME", DrawKillBird},       {"whitebirdFRAME", DrawWhiteBird},
    {"mosquitoFRAME", DrawMosquito},       {"spiderFRAME", DrawSpider},
    {"spiderdropFRAME", DrawSpiderDrop},   {"spiderfallFRAME", DrawSpiderFall},
    {"spiderdeadFRAME", DrawSpiderDead},   {"splatFRAME", DrawSplat},
    {"burneyeFRAME", DrawBurnEye},         {"medusaFRAME", DrawMedusaEye},
    {"eyelookFRAME", DrawPupil},           {"eyeblinkFRAME", DrawPupilShut},
    {"eyeopenFRAME", DrawPupilStaring},
}, ThingTouch::drawn};

const ThingRegistrar kCreatures{{
    {"dragonFRAME", DrawDragon},
    {"dragsleepFRAME", DrawDragonAsleep},
    {"dragfireFRAME", DrawDragonFire},
    {"eyefireFRAME", DrawEyeFire},
    {"fireballFRAME", DrawFireball},
    {"fbringFRAME", DrawFireRing},
    {"gargflapFRAME", DrawGargoyleFlap},
    {"gargclawFRAME", DrawGargoyleClaw},
    {"gargflameFRAME", DrawGargoyleBurning},
    {"bansheeFRAME", DrawBanshee},
    {"bansharmFRAME", DrawBansheeArm},
    {"bigbirdFRAME", DrawBigBird},
    {"bbirddeadFRAME", DrawBigBirdFalling},
    {"vultsplatFRAME", DrawVultureSplat},
    {"crowsplatFRAME", DrawCrowSplat},
    {"crowfaceFRAME", DrawCrowFace},
    {"hogrunFRAME", DrawHog},
    {"aciddropFRAME", DrawAcidDrop},
    {"acidpuddleFRAME", DrawAcidPuddle},
    {"barrsplatFRAME", DrawBarrelSplat},
    {"mothFRAME", DrawMoth},
    {"tentacleFRAME", DrawTentacle},
    {"wizzapFRAME", DrawWizardZap},
    {"wizmagicFRAME", DrawWizardMagic},
}, ThingTouch::drawn};

}  // namespace
