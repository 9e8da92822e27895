// The items, weapons and rolling things: boulders, barrels, logs and drums
// that roll, books and pods, bolts, rocks and bombs, the morning star and the
// swung weapons, orbs, armour, the status bar's power and weapon icons,
// debris, treasure and trophies.
//
// A weapon that a hand holds is drawn about its grip, which lies on the
// array's align point 0 in every frame (resources/frames/layouts.txt), so
// that the game's placement of that point on the hand puts the grip there.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/builder/Drawing.h"
#include "tools/builder/Geometry.h"
#include "tools/builder/ThingKit.h"

namespace {

void Stick(Painter& p, const Turn& ax, double from, double to, double r, const Shades& m, int layer)
{
    const Pt a = ax(from, 0), b = ax(to, 0);
    p.Capsule(a.first, a.second, b.first, b.second, r, r, m, layer);
}

void Dot(Painter& p, const Pt& at, double r, const Shades& m, int layer)
{
    p.Ellipse(at.first, at.second, r, r, m, layer);
}

void PixelAt(Painter& p, const Pt& at, UInt16 colour)
{
    p.Pixel(int(std::floor(at.first)), int(std::floor(at.second)), colour);
}

void LineAt(Painter& p, const Pt& a, const Pt& b, UInt16 colour)
{
    p.Line(int(std::floor(a.first)), int(std::floor(a.second)), int(std::floor(b.first)), int(std::floor(b.second)),
           colour);
}

// This file's own materials, beside the shared ones: hue, saturation, value.
enum Own { kLeather, kSteel, kDarkIron, kBrick };
Shades OwnMaterial(Own m)
{
    constexpr double kTones[][3] = {{22, 0.55, 0.38}, {210, 0.10, 0.72}, {220, 0.12, 0.36}, {10, 0.55, 0.55}};
    return ShadesOf(kTones[m][0], kTones[m][1], kTones[m][2]);
}
Shades Leather()
{
    return OwnMaterial(kLeather);
}
Shades Steel()
{
    return OwnMaterial(kSteel);
}
Shades DarkIron()
{
    return OwnMaterial(kDarkIron);
}

// ---------------------------------------------------------------------------
// Swung weapons, drawn about their grip

void Sword(Painter& p, const Turn& ax)
{
    const Shades gold = materials::Gold(), steel = Steel();
    Dot(p, ax(-5, 0), 1.6, gold, 2);
    Stick(p, ax, -4, 0, 1.1, Leather(), 1);
    p.Polygon(ax({{0, -4}, {1.6, -4}, {1.6, 4}, {0, 4}}), gold, 2);
    p.Polygon(ax({{1.6, -1.9}, {15, -1.7}, {18.5, 0}, {15, 1.7}, {1.6, 1.9}}), steel, 0);
    LineAt(p, ax(3, -0.2), ax(14, -0.2), steel.tone[4]);
}

void Mace(Painter& p, const Turn& ax)
{
    const Shades iron = materials::Iron();
    Stick(p, ax, -4, 9, 1.2, materials::Wood(), 0);
    Dot(p, ax(-4.5, 0), 1.5, iron, 1);
    for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3 + kPi / 6;
        const double ca = std::cos(a), sa = std::sin(a);
        p.Polygon(ax({{12 + 3 * ca - 1.3 * sa, 3 * sa + 1.3 * ca},
                      {12 + 6.2 * ca, 6.2 * sa},
                      {12 + 3 * ca + 1.3 * sa, 3 * sa - 1.3 * ca}}),
                  iron, 1);
    }
    Dot(p, ax(12, 0), 3.8, iron, 2);
}

void Shovel(Painter& p, const Turn& ax)
{
    const Shades iron = DarkIron(), wood = materials::Wood();
    Stick(p, ax, -5, 12, 1.0, wood, 0);
    p.Capsule(ax(-5, -2.4).first, ax(-5, -2.4).second, ax(-5, 2.4).first, ax(-5, 2.4).second, 1, 1, wood, 1);
    p.Polygon(ax({{11, -3.6}, {17, -4}, {20.5, 0}, {17, 4}, {11, 3.6}}), iron, 1);
    Stick(p, ax, 9, 12, 1.6, iron, 2);
}

void Hammer(Painter& p, const Turn& ax)
{
    const Shades iron = materials::Iron();
    Stick(p, ax, -4, 12, 1.2, materials::Wood(), 0);
    p.Polygon(ax({{9.5, -5.5}, {15, -5}, {15, 5}, {9.5, 5.5}}), iron, 1);
    p.Polygon(ax({{10.5, -7.5}, {14, -7.5}, {14, -5}, {10.5, -5}}), iron, 2);
}

using WeaponShape = void (*)(Painter&, const Turn&);

// The grip of the swung weapons (align point 0 of their arrays).
constexpr double kGripX = 9, kGripY = 25;
// In the strike (frame 9) the grip lies at the frame's left edge (its own
// align point 0), so that the whole frame, which the blow hits with, lies
// ahead of the hand: the reach the fights are made for.
constexpr double kStrikeGripX = 0.5;

// The direction each frame points the weapon, from its grip (0 straight
// ahead, -90 straight up): 0 up and 5 half a quarter on, which the game
// turns by quarters for the spin of a dropped weapon; 2 held up before him;
// 3 the same, mirrored into the wind-up behind; 8 raised, 9 the strike,
// 6 and 7 the follow-through; 4 raised behind (a henchman's wind-up); 10 to
// 15 carried on the run and the stairs; 16 lies flat (on its rack or the
// floor where it was left).
constexpr double kWeaponAngles[17] = {-90, -90, -60, -60, -100, -45, 8, 13, -75, 6, -105, -20, -50, -42, -58, -30, 0};

void DrawWeapon(Painter& p, int index, WeaponShape shape, double lyingFirst)
{
    if (index == 16) {
        // Flat along the bottom, its length centred across the frame.
        shape(p, TurnBy(Rad(0), p.Width() / 2.0 - 7.5, p.Height() - 5.5));
        return;
    }
    const double angle = index == 1 ? lyingFirst : kWeaponAngles[index % 17];
    shape(p, TurnBy(Rad(angle), index == 9 ? kStrikeGripX : kGripX, kGripY));
}

void DrawSword(Painter& p, int index, int)
{
    // The sword lies in frame 1 (the others lie in 9): nearly flat.
    DrawWeapon(p, index, Sword, 8);
}
void DrawMace(Painter& p, int index, int)
{
    DrawWeapon(p, index, Mace, -90);
}
void DrawShovel(Painter& p, int index, int)
{
    DrawWeapon(p, index, Shovel, -90);
}
void DrawHammer(Painter& p, int index, int)
{
    DrawWeapon(p, index, Hammer, -90);
}

// The cook's cleaver: frame 1 a half quarter on from frame 0, about the
// frame's centre (the game turns it on by quarters as it flies).
void DrawKnife(Painter& p, int index, int)
{
    const Turn ax = TurnBy(Rad(index == 0 ? 0 : 45), p.Width() / 2.0, p.Height() / 2.0);
    Stick(p, ax, -11, -4, 1.4, materials::Wood(), 0);
    p.Polygon(ax({{-4, -2.5}, {10, -3}, {10.5, 6}, {-4, 5}}), Steel(), 1);
    PixelAt(p, ax(7.5, -0.5), DarkIron().tone[1]);
}

// The crossbow, held level by its stock: its prod across the front, the
// string drawn back. 1 and 3 tip it up and down as he runs; 4 lies flat.
void Crossbow(Painter& p, const Turn& ax, bool flat)
{
    const Shades wood = materials::Wood(), iron = materials::Iron();
    p.Polygon(ax({{-8, -1.5}, {13, -1.2}, {13, 1.2}, {-2, 1.5}, {-5, 3.5}, {-8, 3.5}}), wood, 1);
    Stick(p, ax, 0, 0.5, 1.0, wood, 2);
    const double reach = flat ? 3 : 9;
    const Pt top = ax(11, -reach), bottom = ax(11, reach), mid = ax(13.5, 0);
    p.Capsule(top.first, top.second, mid.first, mid.second, 0.9, 1.4, iron, 0);
    p.Capsule(bottom.first, bottom.second, mid.first, mid.second, 0.9, 1.4, iron, 0);
    const UInt16 string = materials::Rope().tone[3];
    LineAt(p, top, ax(5, -0.5), string);
    LineAt(p, bottom, ax(5, 0.5), string);
    LineAt(p, ax(6, -0.8), ax(12, -0.8), iron.tone[4]);
}

void DrawCrossbow(Painter& p, int index, int)
{
    if (index == 4) {
        Crossbow(p, TurnBy(Rad(0), p.Width() / 2.0 - 2, p.Height() - 6.0), true);
        return;
    }
    constexpr double kTilt[4] = {0, -8, 0, 8};
    Crossbow(p, TurnBy(Rad(kTilt[index % 4]), 10, 18), false);
}

// ---------------------------------------------------------------------------
// The morning star: a short handle in the hand (align point 0, the frame's
// centre), a chain and a spiked ball. 1 hangs from the hand; 3 to 6 swing
// it from behind over the head to the strike in front; 0 and 6 are also
// the low frames of a duck, 7 the ball on the floor as he picks it up.

void SpikedBall(Painter& p, double x, double y, double r)
{
    const Shades iron = DarkIron();
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        const double ca = std::cos(a), sa = std::sin(a);
        p.Polygon({{x + r * 0.6 * ca - sa, y + r * 0.6 * sa + ca},
                   {x + (r + 2.4) * ca, y + (r + 2.4) * sa},
                   {x + r * 0.6 * ca + sa, y + r * 0.6 * sa - ca}},
                  iron, 1);
    }
    p.Ellipse(x, y, r, r, iron, 2);
}

void Chain(Painter& p, double x0, double y0, double x1, double y1)
{
    const Shades iron = materials::Iron();
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int links = std::max(2, int(len / 2.5));
    for (int k = 0; k <= links; ++k) {
        const double t = double(k) / links;
        p.Pixel(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), k % 2 ? iron.tone[4] : iron.tone[1]);
    }
}

void MorningStar(Painter& p, double hx, double hy, double bx, double by)
{
    const double d = std::max(1.0, std::hypot(bx - hx, by - hy));
    const double ux = (bx - hx) / d, uy = (by - hy) / d;
    // The handle points the way the chain leaves it.
    p.Capsule(hx - ux * 3, hy - uy * 3, hx + ux * 3, hy + uy * 3, 1.3, 1.3, materials::Wood(), 0);
    p.Ellipse(hx + ux * 3.5, hy + uy * 3.5, 1.3, 1.3, materials::Iron(), 1);
    Chain(p, hx + ux * 5, hy + uy * 5, bx - ux * 4, by - uy * 4);
    SpikedBall(p, bx, by, 3.6);
}

void DrawMorningStar(Painter& p, int index, int)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    struct Pose {
        double hx, hy, bx, by;
    };
    constexpr Pose kPoses[8] = {
        {0, 0, 6, 9},     // low, the ball by his knee
        {0, 0, 1, 11},    // hanging from the hand
        {0, 0, 4, 10.5},  // swaying forward
        {0, 0, -9, -7},   // behind and up
        {0, 0, 0, -11},   // over his head
        {0, 0, 10, -5},   // coming over in front
        {0, 0, 10, 6},    // the strike, low in front
        {0, 0, 7, 11},    // on the floor before him
    };
    const Pose& k = kPoses[index % 8];
    MorningStar(p, cx + k.hx, cy + k.hy, cx + k.bx, cy + k.by);
}

// Lying on the floor: the handle and chain along it, the ball at rest.
void DrawMorningStarFloor(Painter& p, int, int)
{
    const double y = p.Height() - 6.0;
    p.Capsule(6, y + 1.5, 11, y + 1.5, 1.3, 1.3, materials::Wood(), 0);
    p.Ellipse(12, y + 1.5, 1.3, 1.3, materials::Iron(), 1);
    Chain(p, 13.5, y + 2, 19, y + 2);
    SpikedBall(p, 23, y - 0.5, 3.6);
}

// The whip: a handle in the hand (align point 0) and a lash of leather
// drawn as a chain of beads along a curve. 0 hangs at rest, 1 to 6 wind up
// overhead and crack forward, 7 lashes out straight, 8 falls loose, 9 to 15
// lie and curl as its owner gets up.
void Lash(Painter& p, const Points& points)
{
    const Shades leather = Leather();
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double r0 = 1.3 - 0.8 * double(i) / double(n - 1), r1 = 1.3 - 0.8 * double(i + 1) / double(n - 1);
        p.Capsule(points[i].first, points[i].second, points[i + 1].first, points[i + 1].second, r0, r1, leather, 0);
    }
}

void DrawWhip(Painter& p, int index, int)
{
    const double hx = 8, hy = 12;
    // Each frame's lash: the turn of each segment from the one before, from
    // the handle's own direction.
    struct Curve {
        double start, bend;
        int segments;
        double length;
    };
    constexpr Curve kCurves[16] = {{100, -12, 6, 3.2}, {140, -14, 6, 3.2}, {-160, -10, 6, 3.3}, {-120, -8, 6, 3.4},
                                   {-90, 12, 6, 3.5},  {-50, 14, 6, 3.6},  {-20, 8, 7, 3.6},    {-4, 1, 8, 3.0},
                                   {60, 25, 6, 3.2},   {80, -30, 6, 3.0},  {70, -35, 6, 3.0},   {60, -40, 6, 3.0},
                                   {50, -35, 6, 3.0},  {40, -30, 6, 3.0},  {30, -20, 6, 3.2},   {20, -10, 6, 3.4}};
    const Curve& c = kCurves[index % 16];
    const Turn handle = TurnBy(Rad(c.start), hx, hy);
    Stick(p, handle, -4, 1, 1.5, ShadesOf(28, 0.6, 0.30), 1);
    Points pts{handle(1, 0)};
    double angle = c.start;
    for (int k = 0; k < c.segments; ++k) {
        angle += c.bend;
        const double a = angle * kPi / 180.0;
        Pt next{pts.back().first + std::cos(a) * c.length, pts.back().second + std::sin(a) * c.length};
        next.first = std::clamp(next.first, 2.0, p.Width() - 3.0);
        next.second = std::clamp(next.second, 2.0, p.Height() - 3.0);
        pts.push_back(next);
    }
    Lash(p, pts);
    if (index == 7) {
        // The crack at its tip.
        const int x = int(pts.back().first), y = int(pts.back().second);
        const UInt16 white = Rgb15(31, 31, 28);
        p.Pixel(x + 1, y - 1, white), p.Pixel(x + 2, y - 2, white), p.Pixel(x + 1, y + 1, white);
    }
}

// ---------------------------------------------------------------------------
// Rolling things: seen from the end as they roll, each frame turning its
// marks on by a share of the pattern's repeat, clockwise (rolling right; the
// game mirrors them rolling left).

void DrawBoulder(Painter& p, int index, int)
{
    const Shades stone = materials::Stone();
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0 + 0.5, r = std::min(cx, cy) - 1.6;
    // A lumpy outline: its bumps turn with it (four-fold, a quarter over
    // the four frames).
    Points rim;
    const double turn = index * kPi / 8;
    for (int k = 0; k < 24; ++k) {
        const double a = k * 2 * kPi / 24;
        const double bump = 1.0 - 0.07 * (0.5 + 0.5 * std::cos(4 * (a - turn))) - 0.03 * (k % 3 == 0);
        rim.push_back({cx + std::cos(a) * r * bump, cy + std::sin(a) * r * bump});
    }
    p.Polygon(rim, stone, 0);
    p.Ellipse(cx - 1, cy - 1, r * 0.82, r * 0.82, stone, 1);
    for (int k = 0; k < 4; ++k) {
        const double a = turn + k * kPi / 2;
        const Turn ax = TurnBy(Rad(a * 180 / kPi), cx, cy);
        LineAt(p, ax(r * 0.25, 0), ax(r * 0.7, r * 0.18), stone.tone[0]);
        PixelAt(p, ax(r * 0.45, -r * 0.35), stone.tone[1]);
        PixelAt(p, ax(r * 0.46, -r * 0.34), stone.tone[1]);
    }
}

// A round end with a rim: staves or rings within, turning.
void RollingEnd(Painter& p, const Shades& rim, const Shades& face)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0 + 0.5, r = std::min(cx, cy) - 1.6;
    p.Ellipse(cx, cy, r, r, rim, 0);
    p.Ellipse(cx - 0.5, cy - 0.5, r - 3, r - 3, face, 1);
}

void DrawBarrel(Painter& p, int index, int)
{
    const Shades wood = materials::Wood(), iron = DarkIron();
    RollingEnd(p, iron, wood);
    const double cx = p.Width() / 2.0 - 0.5, cy = p.Height() / 2.0, r = std::min(cx, cy) - 4.5;
    // The lid's planks, a half turn over the four frames.
    const Turn ax = TurnBy(Rad(90 + index * 45.0), cx, cy);
    for (const double across : {-r * 0.55, 0.0, r * 0.55}) {
        const double half = std::sqrt(std::max(0.0, r * r - (across + r * 0.27) * (across + r * 0.27)));
        LineAt(p, ax(-half, across + r * 0.27), ax(half, across + r * 0.27), wood.tone[0]);
    }
    // The bung and a nail head turn with it.
    Dot(p, ax(r * 0.5, -r * 0.45), 1.4, iron, 2);
    PixelAt(p, ax(-r * 0.6, -r * 0.3), iron.tone[4]);
}

void DrawLogRoll(Painter& p, int index, int)
{
    const Shades bark = ShadesOf(25, 0.45, 0.34), grain = ShadesOf(36, 0.45, 0.72);
    RollingEnd(p, bark, grain);
    const double cx = p.Width() / 2.0 - 0.5, cy = p.Height() / 2.0, r = std::min(cx, cy) - 4.5;
    // Tree rings round the heart, and a split that turns with the log.
    for (const double k : {0.35, 0.7}) {
        const int n = 20;
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * kPi / n;
            p.Pixel(int(cx + std::cos(a) * r * k), int(cy + std::sin(a) * r * k), grain.tone[1]);
        }
    }
    const Turn ax = TurnBy(Rad(index * 45.0 + 20), cx, cy);
    LineAt(p, ax(r * 0.1, 0), ax(r * 0.95, 0.5), bark.tone[0]);
    LineAt(p, ax(-r * 0.2, 0), ax(-r * 0.6, -0.8), grain.tone[1]);
    PixelAt(p, ax(0, 0), bark.tone[1]);
}

void DrawDrum(Painter& p, int index, int)
{
    const Shades iron = materials::Iron(), rim = DarkIron();
    RollingEnd(p, rim, iron);
    const double cx = p.Width() / 2.0 - 0.5, cy = p.Height() / 2.0, r = std::min(cx, cy) - 4.5;
    // Rivets round the rim and a dent: a quarter turn over the frames.
    for (int k = 0; k < 8; ++k) {
        const Turn ax = TurnBy(Rad(index * 11.25 + k * 45.0), cx, cy);
        PixelAt(p, ax(r + 1.6, 0), iron.tone[4]);
    }
    const Turn ax = TurnBy(Rad(index * 22.5 - 30), cx, cy);
    Dot(p, ax(r * 0.45, 0), 1.5, rim, 2);
    LineAt(p, ax(-r * 0.6, -r * 0.3), ax(-r * 0.1, -r * 0.6), iron.tone[4]);
}

void DrawSteelBall(Painter& p, int index, int)
{
    const Shades steel = Steel();
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0 + 0.5, r = std::min(cx, cy) - 2;
    p.Ellipse(cx, cy, r, r, steel, 0);
    // A band of rivets round it turns as it rolls; the shine stays.
    for (int k = 0; k < 4; ++k) {
        const Turn ax = TurnBy(Rad(index * 22.5 + k * 90.0), cx, cy);
        Dot(p, ax(r * 0.62, 0), 1.2, DarkIron(), 1);
    }
    p.Ellipse(cx - r * 0.38, cy - r * 0.4, r * 0.22, r * 0.16, ShadesOf(210, 0.05, 0.92), 2);
}

// The stone ball a spell makes of a rock: grey, veined, turning.
void DrawStoneBall(Painter& p, int index, int)
{
    const Shades stone = ShadesOf(120, 0.10, 0.58);
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0, r = 10;
    p.Ellipse(cx, cy, r, r, stone, 0);
    for (int k = 0; k < 3; ++k) {
        const Turn ax = TurnBy(Rad(index * 30.0 + k * 120.0), cx, cy);
        LineAt(p, ax(2, 0), ax(r - 1.5, 2), stone.tone[1]);
        PixelAt(p, ax(r * 0.5, -r * 0.35), stone.tone[4]);
    }
}

// ---------------------------------------------------------------------------
// Books and pods

// 0 and 1 stand on their shelf (two bindings), 2 tips and falls, its covers
// flapping, 3 lies open on the floor.
void DrawBook(Painter& p, int index, int)
{
    const Shades cover = index == 1 ? ShadesOf(130, 0.55, 0.40) : ShadesOf(355, 0.60, 0.45);
    const Shades paper = ShadesOf(45, 0.15, 0.88);
    const double w = p.Width(), h = p.Height();
    if (index <= 1) {
        p.Box(w / 2 - 5, h - 21, w / 2 + 5, h - 1.5, cover, 0);
        const UInt16 gold = materials::Gold().tone[3];
        p.Line(int(w / 2 - 3), int(h - 17), int(w / 2 + 3), int(h - 17), gold);
        p.Line(int(w / 2 - 3), int(h - 6), int(w / 2 + 3), int(h - 6), gold);
        return;
    }
    if (index == 2) {
        // Falling: spine down, covers spread in a V with the pages between.
        const double sx = w / 2, sy = h - 6;
        p.Polygon({{sx, sy}, {sx - 11, sy - 10}, {sx - 9, sy - 13}, {sx, sy - 3}}, cover, 0);
        p.Polygon({{sx, sy}, {sx + 11, sy - 10}, {sx + 9, sy - 13}, {sx, sy - 3}}, cover, 0);
        p.Polygon({{sx, sy - 2}, {sx - 7, sy - 10}, {sx, sy - 6}, {sx + 7, sy - 10}}, paper, 1);
        return;
    }
    // Open, face down, a tent of covers on the floor.
    const double y = h - 1.5;
    p.Polygon({{w / 2 - 12, y}, {w / 2, y - 7}, {w / 2 + 12, y}}, cover, 0);
    p.Polygon({{w / 2 - 10, y}, {w / 2, y - 4}, {w / 2 + 10, y}}, paper, 1);
}

// A pod on its stalk, facing right: 0 shut, then its lips part wider frame
// by frame until 5 gapes open.
void DrawPlantPod(Painter& p, int index, int count)
{
    const Shades stalk = ShadesOf(100, 0.55, 0.40), pod = ShadesOf(85, 0.60, 0.55), mouth = ShadesOf(345, 0.60, 0.55);
    const double w = p.Width(), h = p.Height();
    p.Capsule(w / 2 - 2, h - 2, w / 2 - 1, h - 12, 1.5, 1.3, stalk, 0);
    p.Polygon({{w / 2 - 2, h - 4}, {w / 2 - 9, h - 8}, {w / 2 - 3, h - 7}}, stalk, 0);
    const double open = count > 1 ? double(index) / double(count - 1) : 0;
    const double cx = w / 2, cy = h - 18;
    const double gape = open * 45;  // degrees each lip turns from shut
    for (const int side : {-1, 1}) {
        const Turn ax = TurnBy(Rad(side * gape * 0.9), cx - 4, cy);
        p.Polygon(ax({{0, 0}, {6, side * 7.5}, {13, side * 3}, {14, 0}}), pod, 1);
    }
    if (index > 0) p.Ellipse(cx - 1, cy, 2 + open * 4, 1 + open * 4, mouth, 0);
    for (int k = 0; k < 3 && index > 1; ++k)
        p.Pixel(int(cx + 2 + k * 3), int(cy - 1 - open * 4 + k), ShadesOf(50, 0.2, 0.95).tone[2]);
}

// ---------------------------------------------------------------------------
// Bolts, rocks and bombs

void Bolt(Painter& p, double x0, double y, double x1)
{
    const Shades wood = materials::Wood(), iron = materials::Iron(), vane = ShadesOf(0, 0.60, 0.60);
    p.Capsule(x0, y, x1 - 3, y, 0.8, 0.8, wood, 0);
    p.Polygon({{x1 - 4, y - 2}, {x1, y}, {x1 - 4, y + 2}}, iron, 1);
    p.Polygon({{x0 - 1, y - 3}, {x0 + 4, y - 0.5}, {x0 + 4, y + 0.5}, {x0 - 1, y + 3}}, vane, 1);
}

void DrawArrow(Painter& p, int, int)
{
    Bolt(p, 4, p.Height() / 2.0, p.Width() - 3);
}

// Stuck in a wall ahead (its point sunk at the frame's right edge), the tail
// quivering: up, level, down.
void DrawArrowStick(Painter& p, int index, int)
{
    const double y = p.Height() / 2.0, tail = (index == 0 ? -2.0 : index == 2 ? 2.0 : 0.0);
    const Shades wood = materials::Wood(), vane = ShadesOf(0, 0.60, 0.60);
    const double x0 = 8, x1 = p.Width() - 2;
    p.Capsule(x0, y + tail, x1, y, 0.8, 0.8, wood, 0);
    p.Polygon({{x0 - 1, y + tail - 3}, {x0 + 4, y + tail - 0.5}, {x0 + 4, y + tail + 0.5}, {x0 - 1, y + tail + 3}},
              vane, 1);
}

void DrawRock(Painter& p, int, int)
{
    const Shades stone = materials::Stone();
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    p.Polygon({{cx - 4, cy - 1},
               {cx - 2, cy - 4},
               {cx + 2, cy - 4.5},
               {cx + 4.5, cy - 1.5},
               {cx + 4, cy + 3},
               {cx - 1, cy + 4},
               {cx - 4.5, cy + 2}},
              stone, 0);
    p.Pixel(int(cx - 1), int(cy - 2), stone.tone[4]);
    p.Pixel(int(cx + 1), int(cy + 1), stone.tone[1]);
}

// The bomb: a black iron ball, its fuse rising from the neck to the tip at
// the frame's top (align point 0, where the sparks fly). The lit bomb's
// frames are shorter as the fuse burns down (their bottoms kept), so the
// tip comes down with the frame's top.
void Bomb(Painter& p, double cx, double bottom, double fuseTop, double lean)
{
    const Shades body = ShadesOf(230, 0.25, 0.30), fuse = materials::Rope(), iron = materials::Iron();
    const double r = 7;
    const double cy = bottom - r - 0.5;
    p.Ellipse(cx, cy, r, r, body, 0);
    p.Box(cx - 2.5, cy - r - 2, cx + 2.5, cy - r + 1.5, iron, 1);
    const double neck = cy - r - 2;
    if (fuseTop < neck - 0.5) {
        const double mid = (neck + fuseTop) / 2;
        p.Capsule(cx, neck, cx + lean, mid, 0.8, 0.8, fuse, 0);
        p.Capsule(cx + lean, mid, cx, fuseTop, 0.8, 0.8, fuse, 0);
    }
    p.Ellipse(cx - 3, cy - 3, 1.6, 1.2, ShadesOf(230, 0.1, 0.75), 2);
    // The burning tip.
    p.Pixel(int(cx), int(fuseTop), Rgb15(31, 26, 8));
}

// The bomb's fuse tip (its arrays' align point 0), from the frame's top-left.
constexpr double kFuseX = 16, kFuseY = 2;

void DrawBomb(Painter& p, int, int)
{
    Bomb(p, kFuseX, p.Height() - 1.5, kFuseY, 1.5);
}

// Falling, the fuse streams back above it, flicking from side to side.
void DrawBombFall(Painter& p, int index, int)
{
    Bomb(p, kFuseX, p.Height() - 1.5, kFuseY, index == 0 ? 2.5 : -2.5);
}

// ---------------------------------------------------------------------------
// Orbs and shine

void Orb(Painter& p, double cx, double cy, double r)
{
    const Shades glass = ShadesOf(205, 0.45, 0.80), core = ShadesOf(195, 0.25, 0.95);
    p.Ellipse(cx, cy, r, r, glass, 0);
    p.Ellipse(cx + r * 0.1, cy + r * 0.1, r * 0.55, r * 0.55, core, 1);
    p.Ellipse(cx - r * 0.45, cy - r * 0.45, r * 0.2, r * 0.14, ShadesOf(190, 0.05, 0.98), 2);
    // A swirl inside.
    const Turn ax = TurnBy(Rad(0), cx, cy);
    for (int k = 0; k < 10; ++k) {
        const double a = k * 0.55, rr = r * (0.25 + 0.05 * k);
        PixelAt(p, ax(std::cos(a) * rr, std::sin(a) * rr), glass.tone[4]);
    }
}

void DrawOrb(Painter& p, int, int)
{
    Orb(p, p.Width() / 2.0, p.Height() / 2.0, std::min(p.Width(), p.Height()) / 2.0 - 2);
}

// Half an orb: its lower half gone, the cut face flat.
void DrawHalfOrb(Painter& p, int, int)
{
    const double cx = p.Width() / 2.0, r = p.Width() / 2.0 - 3, base = p.Height() - 6.0;
    Points dome;
    for (int k = 0; k <= 16; ++k) {
        const double a = kPi + k * kPi / 16;
        dome.push_back({cx + std::cos(a) * r, base + std::sin(a) * r});
    }
    p.Polygon(dome, ShadesOf(205, 0.45, 0.80), 0);
    p.Ellipse(cx, base, r, 3, ShadesOf(195, 0.25, 0.95), 1);
    p.Ellipse(cx - r * 0.45, base - r * 0.5, r * 0.18, r * 0.12, ShadesOf(190, 0.05, 0.98), 2);
}

// A twinkle: a four-pointed star of light, unoutlined, brightest at its
// heart.
void DrawOrbShine(Painter& p, int, int)
{
    const int cx = p.Width() / 2, cy = p.Height() / 2, l = std::min(cx, cy) - 2;
    const UInt16 pale = Rgb15(20, 26, 31), bright = Rgb15(27, 30, 31), white = Rgb15(31, 31, 31);
    p.Line(cx - l, cy, cx + l, cy, pale);
    p.Line(cx, cy - l, cx, cy + l, pale);
    p.Line(cx - l / 2, cy, cx + l / 2, cy, bright);
    p.Line(cx, cy - l / 2, cx, cy + l / 2, bright);
    for (const int d : {-1, 1}) {
        p.Line(cx - 3, cy + d, cx + 3, cy + d, bright);
        p.Line(cx + d, cy - 3, cx + d, cy + 3, bright);
        p.Line(cx - l / 4, cy - d * l / 4, cx + l / 4, cy + d * l / 4, pale);
    }
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) p.Pixel(cx + x, cy + y, white);
}

// ---------------------------------------------------------------------------
// Floating and falling logs: a log lying across the frame, its cut end to
// the right; falling, it tips its far end down and plunges.

void Log(Painter& p, const Turn& ax, double half, double r)
{
    const Shades bark = ShadesOf(25, 0.45, 0.34), grain = ShadesOf(36, 0.45, 0.72);
    p.Polygon(ax({{-half, -r}, {half, -r}, {half, r}, {-half, r}}), bark, 0);
    const Pt end = ax(half, 0);
    // The cut end, seen a little from the side.
    Points face;
    for (int k = 0; k < 16; ++k) {
        const double a = k * 2 * kPi / 16;
        face.push_back(ax(half + std::cos(a) * r * 0.35, std::sin(a) * r));
    }
    p.Polygon(face, grain, 1);
    PixelAt(p, end, grain.tone[1]);
    for (const double across : {-r * 0.5, r * 0.1, r * 0.6})
        LineAt(p, ax(-half + 2, across), ax(half - 4, across + 0.5), bark.tone[1]);
    PixelAt(p, ax(-half * 0.3, -r * 0.2), bark.tone[0]);
    PixelAt(p, ax(-half * 0.3 + 1, -r * 0.2), bark.tone[0]);
}

void DrawLogFloat(Painter& p, int, int)
{
    Log(p, TurnBy(Rad(0), p.Width() / 2.0, p.Height() / 2.0), p.Width() / 2.0 - 3, 8);
}

void DrawLogFall(Painter& p, int index, int)
{
    constexpr double kTilt[10] = {6, 14, 24, 36, 50, 64, 76, 84, 88, 90};
    constexpr double kSink[10] = {0, 0, 0, 1, 2, 3, 4, 6, 8, 10};
    const double half = p.Width() / 2.0 - 3;
    Log(p, TurnBy(Rad(kTilt[index % 10]), p.Width() / 2.0, p.Height() / 2.0 + kSink[index % 10]),
        half * (1 - 0.25 * std::sin(kTilt[index % 10] * kPi / 180)), 8);
}

// ---------------------------------------------------------------------------
// Armour, powers and the status bar's weapons

// 0 the helmet, 1 the breastplate, 2 the gauntlets, 3 the boots.
void DrawArmor(Painter& p, int index, int)
{
    const Shades steel = Steel(), gold = materials::Gold();
    const double cx = p.Width() / 2.0, w = p.Width(), h = p.Height();
    switch (index % 4) {
    case 0:
        p.Polygon({{cx - 9, h - 6}, {cx - 9, 12}, {cx - 5, 5}, {cx, 3}, {cx + 5, 5}, {cx + 9, 12}, {cx + 9, h - 6}},
                  steel, 0);
        p.Box(cx - 7, 14, cx + 7, 17, DarkIron(), 1);
        p.Box(cx - 1, 17, cx + 1, h - 8, steel, 1);
        p.Capsule(cx, 3, cx, 9, 1.5, 1, gold, 2);
        break;
    case 1:
        p.Polygon({{cx - 11, 5},
                   {cx - 5, 3},
                   {cx, 6},
                   {cx + 5, 3},
                   {cx + 11, 5},
                   {cx + 10, 17},
                   {cx + 7, h - 3},
                   {cx - 7, h - 3},
                   {cx - 10, 17}},
                  steel, 0);
        p.Polygon({{cx - 5, 3}, {cx, 6}, {cx + 5, 3}, {cx + 4, 2}, {cx - 4, 2}}, gold, 1);
        p.Line(int(cx), 8, int(cx), int(h - 5), steel.tone[1]);
        p.Line(int(cx - 7), int(h - 8), int(cx + 7), int(h - 8), gold.tone[2]);
        break;
    case 2:
        for (const int side : {-1, 1}) {
            const double x = cx + side * 6.5;
            p.Box(x - 4.5, 6, x + 4.5, 14, steel, 0);
            p.Polygon({{x - 5, 14}, {x + 5, 14}, {x + 4.5, 23}, {x - 4.5, 23}}, steel, 1);
            for (int f = 0; f < 3; ++f) p.Box(x - 4.5 + f * 3.2, 23, x - 2 + f * 3.2, h - 4, steel, 2);
            p.Line(int(x - 4), 14, int(x + 4), 14, gold.tone[3]);
        }
        break;
    default:
        for (const int side : {-1, 1}) {
            const double x = cx + side * 6.5 - 2;
            p.Box(x - 3.5, 5, x + 3, h - 9, steel, 0);
            p.Polygon({{x - 3.5, h - 10}, {x + 3, h - 10}, {x + 7.5, h - 6}, {x + 7.5, h - 3}, {x - 3.5, h - 3}}, steel,
                      1);
            p.Line(int(x - 3), 8, int(x + 2), 8, gold.tone[3]);
        }
        break;
    }
    (void)w;
}

// The status bar's powers: 0 the shield's, 1 fire, 2 stone, 3 the orb.
void DrawPower(Painter& p, int index, int)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    switch (index % 4) {
    case 0: {
        const Shades face = ShadesOf(215, 0.55, 0.55), rim = materials::Gold();
        p.Polygon({{cx - 11, cy - 11}, {cx + 11, cy - 11}, {cx + 10, cy + 2}, {cx, cy + 13}, {cx - 10, cy + 2}}, rim,
                  0);
        p.Polygon({{cx - 8, cy - 8.5}, {cx + 8, cy - 8.5}, {cx + 7.5, cy + 1}, {cx, cy + 9.5}, {cx - 7.5, cy + 1}},
                  face, 1);
        p.Box(cx - 1.2, cy - 7, cx + 1.2, cy + 7, rim, 2);
        p.Box(cx - 6, cy - 3, cx + 6, cy - 0.6, rim, 2);
        break;
    }
    case 1: {
        const Shades flame = materials::Flame(), core = ShadesOf(50, 0.55, 0.98);
        p.Polygon({{cx, cy - 13},
                   {cx + 4, cy - 5},
                   {cx + 9, cy - 8},
                   {cx + 9, cy + 4},
                   {cx + 5, cy + 11},
                   {cx - 5, cy + 11},
                   {cx - 9, cy + 4},
                   {cx - 8, cy - 6},
                   {cx - 4, cy - 2}},
                  flame, 0);
        p.Polygon({{cx, cy - 4}, {cx + 4, cy + 3}, {cx + 2, cy + 9}, {cx - 2, cy + 9}, {cx - 4, cy + 3}}, core, 1);
        break;
    }
    case 2: {
        const Shades stone = ShadesOf(120, 0.10, 0.58), glow = ShadesOf(120, 0.45, 0.75);
        p.Ellipse(cx, cy, 11, 11, glow, 0);
        p.Ellipse(cx, cy, 8.5, 8.5, stone, 1);
        p.Line(int(cx - 4), int(cy - 2), int(cx + 3), int(cy + 4), stone.tone[1]);
        p.Line(int(cx + 1), int(cy - 6), int(cx + 4), int(cy - 1), stone.tone[1]);
        break;
    }
    default: Orb(p, cx, cy, 11); break;
    }
}

// The stored weapon's icon, upright (the bar's slot is narrower than the
// frame): 0 the morning star, 1 mace, 2 hammer, 3 shovel, 4 sword, 5
// crossbow.
void DrawWeaponIcon(Painter& p, int index, int)
{
    const double cx = p.Width() / 2.0, bottom = p.Height() - 5.0;
    switch (index % 6) {
    case 0:
        p.Capsule(cx, bottom, cx, bottom - 7, 1.4, 1.4, materials::Wood(), 0);
        Chain(p, cx, bottom - 9, cx, bottom - 15);
        SpikedBall(p, cx, bottom - 20, 3.8);
        break;
    case 1: Mace(p, TurnBy(Rad(-90), cx, bottom - 1)); break;
    case 2: Hammer(p, TurnBy(Rad(-90), cx, bottom - 1)); break;
    case 3: Shovel(p, TurnBy(Rad(-90), cx, bottom + 1)); break;
    case 4: Sword(p, TurnBy(Rad(-90), cx, bottom - 1)); break;
    default: Crossbow(p, TurnBy(Rad(-90), cx, bottom - 2), false); break;
    }
}

// ---------------------------------------------------------------------------
// Debris, the rope, treasure and trophies

// Broken pieces, one shape a frame (the game turns and scales them).
void Chip(Painter& p, int index, const Shades& m, bool brick)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    constexpr double kShapes[4][6][2] = {
        {{-6, -3}, {2, -5}, {6, -1}, {5, 4}, {-3, 5}, {-6, 1}},
        {{-4, -5}, {4, -4}, {5, 2}, {1, 5}, {-5, 3}, {-5, -1}},
        {{-7, -2}, {-1, -4}, {7, -3}, {6, 2}, {0, 3}, {-6, 3}},
        {{-3, -6}, {3, -5}, {4, 0}, {3, 6}, {-2, 5}, {-4, 0}},
    };
    Points pts;
    for (const auto& k : kShapes[index % 4]) pts.push_back({cx + k[0], cy + k[1]});
    p.Polygon(pts, m, 0);
    if (brick) {
        // A line of mortar across the piece.
        p.Line(int(cx - 5), int(cy + 2), int(cx + 4), int(cy + 2), ShadesOf(40, 0.10, 0.80).tone[2]);
        p.Pixel(int(cx), int(cy - 3), ShadesOf(40, 0.10, 0.80).tone[2]);
        p.Pixel(int(cx), int(cy - 2), ShadesOf(40, 0.10, 0.80).tone[2]);
    } else {
        p.Pixel(int(cx - 2), int(cy - 2), m.tone[4]);
        p.Pixel(int(cx + 1), int(cy + 1), m.tone[1]);
    }
}

void DrawStone(Painter& p, int index, int)
{
    Chip(p, index, materials::Stone(), false);
}
void DrawBrick(Painter& p, int index, int)
{
    Chip(p, index, OwnMaterial(kBrick), true);
}

// A rope, hanging from its pivot at the frame's top-left (the game turns it
// about that point: lying along the top edge, it hangs straight down at a
// quarter turn).
void DrawRope(Painter& p, int, int)
{
    const Shades rope = materials::Rope();
    const double y = 2.5;
    p.Capsule(1.5, y, p.Width() - 3.0, y, 1.4, 1.4, rope, 0);
    for (int x = 3; x < p.Width() - 3; x += 3) p.Pixel(x, int(y) - 1 + (x / 3) % 2, rope.tone[1]);
    p.Ellipse(p.Width() - 3.0, y, 1.8, 1.8, rope, 1);
}

// An open chest spilling gold and a gem.
void DrawTreasure(Painter& p, int, int)
{
    const Shades wood = materials::Wood(), gold = materials::Gold(), gem = ShadesOf(350, 0.70, 0.75);
    const double cx = p.Width() / 2.0, h = p.Height();
    p.Polygon({{cx - 11, h - 18}, {cx - 9, h - 26}, {cx + 9, h - 26}, {cx + 11, h - 18}}, wood, 0);
    p.Box(cx - 12, h - 14, cx + 12, h - 1.5, wood, 0);
    for (int k = 0; k < 6; ++k) p.Ellipse(cx - 8 + k * 3.2, h - 15 - (k % 2) * 1.5, 2.2, 1.6, gold, 1);
    p.Ellipse(cx + 1, h - 18, 1.8, 1.8, gem, 2);
    p.Box(cx - 12, h - 11, cx + 12, h - 9, gold, 2);
    p.Box(cx - 1.5, h - 11, cx + 1.5, h - 6, gold, 3);
}

// A golden cup on its foot; frame 1 catches the light.
void DrawTrophy(Painter& p, int index, int)
{
    const Shades gold = materials::Gold();
    const double cx = p.Width() / 2.0, h = p.Height();
    p.Box(cx - 7, h - 4.5, cx + 7, h - 1.5, gold, 1);
    p.Capsule(cx, h - 5, cx, h - 12, 1.3, 1.8, gold, 0);
    p.Polygon({{cx - 9, 6}, {cx + 9, 6}, {cx + 7, 14}, {cx + 2, h - 12}, {cx - 2, h - 12}, {cx - 7, 14}}, gold, 1);
    for (const int side : {-1, 1}) {
        p.Capsule(cx + side * 9, 8, cx + side * 12, 11, 1.1, 1.1, gold, 0);
        p.Capsule(cx + side * 12, 11, cx + side * 7, 16, 1.1, 1.1, gold, 0);
    }
    if (index == 1) {
        const UInt16 white = Rgb15(31, 31, 29);
        p.Pixel(int(cx - 4), 8, white), p.Pixel(int(cx - 4), 7, white), p.Pixel(int(cx - 4), 9, white);
        p.Pixel(int(cx - 5), 8, white), p.Pixel(int(cx - 3), 8, white);
        p.Pixel(int(cx - 5), 11, white), p.Pixel(int(cx - 5), 12, white);
    }
}

const ThingRegistrar kItems{
    {"boulderFRAME", DrawBoulder},
    {"barrelFRAME", DrawBarrel},
    {"bookFRAME", DrawBook},
    {"plantpodFRAME", DrawPlantPod},
    {"arrowFRAME", DrawArrow},
    {"arrowstickFRAME", DrawArrowStick},
    {"logrollFRAME", DrawLogRoll},
    {"drumFRAME", DrawDrum},
    {"rockFRAME", DrawRock},
    {"bombFRAME", DrawBomb},
    {"bombfallFRAME", DrawBombFall},
    {"mstarFRAME", DrawMorningStar},
    {"mstarfloorFRAME", DrawMorningStarFloor},
    {"halforbFRAME", DrawHalfOrb},
    {"orbFRAME", DrawOrb},
    {"orbshineFRAME", DrawOrbShine},
    {"logfloatFRAME", DrawLogFloat},
    {"logfallFRAME", DrawLogFall},
    {"weaponFRAME", DrawWeaponIcon},
    {"armorFRAME", DrawArmor},
    {"powerFRAME", DrawPower},
    {"stoneballFRAME", DrawStoneBall},
    {"steelballFRAME", DrawSteelBall},
    {"stoneFRAME", DrawStone},
    {"brickFRAME", DrawBrick},
    {"whipFRAME", DrawWhip},
    {"maceFRAME", DrawMace},
    {"shovelFRAME", DrawShovel},
    {"ropeFRAME", DrawRope},
    {"hammerFRAME", DrawHammer},
    {"knifeFRAME", DrawKnife},
    {"swordFRAME", DrawSword},
    {"crossbowFRAME", DrawCrossbow},
    {"treasureFRAME", DrawTreasure},
    {"trophyFRAME", DrawTrophy},
};

}  // namespace
