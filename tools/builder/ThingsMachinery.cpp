// The castle's machinery, fixtures and traps: switches, chains, doors and
// gates, lifts and platforms, stalactites, spikes, weights, pounders, gears,
// the winch, the catapult, the swinging blade, the chandelier, clocks and
// slot machines. Each is drawn frame by frame as it moves: opening stages,
// a swing, a turn, a fall. Stone and wood take the rooms' warm greys and
// browns, iron their cold blue-grey.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/builder/Drawing.h"
#include "tools/builder/Geometry.h"
#include "tools/builder/ThingKit.h"

namespace {

// ---------------------------------------------------------------------------
// Materials beside the kit's, matched to the rooms' pieces.

Shades CastleStone()
{
    return ShadesOf(32, 0.24, 0.52);
}
Shades CaveRock()
{
    return ShadesOf(28, 0.20, 0.46);
}
Shades GateIron()
{
    return ShadesOf(222, 0.20, 0.62);
}
Shades DarkIron()
{
    return ShadesOf(220, 0.16, 0.36);
}
Shades DarkWood()
{
    return ShadesOf(24, 0.62, 0.38);
}
Shades Bone()
{
    return ShadesOf(44, 0.20, 0.84);
}
Shades Wax()
{
    return ShadesOf(48, 0.16, 0.92);
}
Shades RedCloth()
{
    return ShadesOf(356, 0.70, 0.62);
}
Shades Straw()
{
    return ShadesOf(48, 0.62, 0.84);
}
Shades LaserRed()
{
    return ShadesOf(0, 0.85, 0.95);
}
Shades Magic()
{
    return ShadesOf(280, 0.45, 0.90);
}
Shades ClockFace()
{
    return ShadesOf(45, 0.12, 0.90);
}

// A cog: `teeth` square teeth round a disc of radius r, turned by `a`, a hub
// and an axle hole.
void Cog(Painter& p, double cx, double cy, double r, int teeth, double a, const Shades& m, int layer)
{
    Points pts;
    const double step = 2 * kPi / teeth, tooth = std::max(1.5, r * 0.28);
    for (int t = 0; t < teeth; ++t) {
        const double b = a + t * step;
        pts.emplace_back(cx + r * std::cos(b), cy + r * std::sin(b));
        pts.emplace_back(cx + (r + tooth) * std::cos(b + step * 0.12), cy + (r + tooth) * std::sin(b + step * 0.12));
        pts.emplace_back(cx + (r + tooth) * std::cos(b + step * 0.45), cy + (r + tooth) * std::sin(b + step * 0.45));
        pts.emplace_back(cx + r * std::cos(b + step * 0.57), cy + r * std::sin(b + step * 0.57));
    }
    p.Polygon(pts, m, layer);
    p.Ellipse(cx, cy, r * 0.45, r * 0.45, m, layer + 1);
    p.Pixel(int(cx), int(cy), m.Outline());
}

// A chain of links from (x0, y0) to (x1, y1), face-on and edge-on links in
// turn, `phase` pixels along (a pulled chain runs through).
void Chain(Painter& p, double x0, double y0, double x1, double y1, const Shades& m, int layer, double phase = 0)
{
    const double len = std::hypot(x1 - x0, y1 - y0), pitch = 4.0;
    if (len < 1) return;
    const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    int n = int(std::floor(-phase / pitch));
    for (double d = phase + n * pitch; d < len + pitch; d += pitch, ++n) {
        const double a = std::clamp(d - 2.5, 0.0, len), b = std::clamp(d + 2.5, 0.0, len);
        if (b - a < 1) continue;
        const double ax = x0 + ux * a, ay = y0 + uy * a, bx = x0 + ux * b, by = y0 + uy * b;
        if (n % 2 == 0) {
            p.Capsule(ax, ay, bx, by, 1.6, 1.6, m, layer);
            p.Pixel(int((ax + bx) / 2), int((ay + by) / 2), m.Outline());
        } else {
            p.Capsule(ax, ay, bx, by, 0.7, 0.7, m, layer + 1);
        }
    }
}

// A twisted rope from (x, y0) down to y1.
void Rope(Painter& p, double x, double y0, double y1, double r = 1.4)
{
    const Shades rope = materials::Rope();
    p.Capsule(x, y0, x, y1, r, r, rope);
    for (int y = int(y0) + 1; y < int(y1); y += 3) p.Pixel(int(x + ((y / 3) % 2 ? 0 : -1)), y, rope.tone[1]);
}

// A box of planks: joints every `plank` pixels across (or down), grain in
// the wood's dark tone, nails at the ends.
void Planks(Painter& p, double l, double t, double r, double b, int plank, bool across, const Shades& m, int layer)
{
    p.Box(l, t, r, b, m, layer);
    if (across) {
        for (int y = int(t) + plank; y < int(b) - 1; y += plank) p.Line(int(l) + 1, y, int(r) - 2, y, m.tone[1]);
    } else {
        for (int x = int(l) + plank; x < int(r) - 1; x += plank) p.Line(x, int(t) + 1, x, int(b) - 2, m.tone[1]);
    }
}

// A block of castle stone, its courses and joints in mortar.
void Masonry(Painter& p, double l, double t, double r, double b, const Shades& m, int layer, int course = 8)
{
    p.Box(l, t, r, b, m, layer);
    for (int y = int(t) + course, row = 1; y < int(b) - 1; y += course, ++row)
        p.Line(int(l) + 1, y, int(r) - 2, y, m.tone[1]);
    for (int y = int(t), row = 0; y < int(b) - 1; y += course, ++row)
        for (int x = int(l) + (row % 2 ? 6 : 12); x < int(r) - 2; x += 12)
            p.Line(x, y + 1, x, std::min(y + course - 1, int(b) - 2), m.tone[1]);
}

// A wax candle standing on (x, y) with its wick's top at (x, top - 1).
void Candle(Painter& p, double x, double y, double top, int layer)
{
    const Shades wax = Wax();
    p.Box(x - 2, top, x + 2, y, wax, layer);
    p.Pixel(int(x) - 1, int(top) + 1, wax.tone[4]);
    p.Pixel(int(x), int(top) - 1, Rgb15(6, 4, 3));
}

// ---------------------------------------------------------------------------
// The chandelier (drawn at half size, turning about its chain's top: align
// point 0): an iron crown of six candles on a hoop, hanging by a chain; the
// hero grabs the ring under it (point 1); the candles' flames stand on their
// wicks (points 2 to 7). layouts.txt holds the points.

constexpr int kChandCandles = 6;
struct Cup {
    double x, y;
    bool front;
};
Cup ChandelierCup(int n)
{
    const double a = kPi / 12 + n * 2 * kPi / kChandCandles;
    return {48 + 38 * std::cos(a), 52 + 7 * std::sin(a), std::sin(a) > 0};
}

void DrawChandelier(Painter& p, int, int)
{
    const Shades iron = DarkIron(), gold = materials::Gold();
    Chain(p, 48, 0, 48, 28, iron, 0);
    // The hoop, its back half behind the crown, its front half before it.
    for (int back = 1; back >= 0; --back)
        for (int s = 0; s < 24; ++s) {
            const double a0 = s * 2 * kPi / 24, a1 = (s + 1) * 2 * kPi / 24;
            if ((std::sin((a0 + a1) / 2) < 0) != bool(back)) continue;
            p.Capsule(48 + 38 * std::cos(a0), 52 + 7 * std::sin(a0), 48 + 38 * std::cos(a1), 52 + 7 * std::sin(a1), 2,
                      2, gold, back ? 1 : 6);
        }
    // The crown: a boss, the stem and the arms out to the cups.
    p.Ellipse(48, 32, 6, 5, gold, 4);
    p.Capsule(48, 32, 48, 62, 3, 2.5, gold, 4);
    for (int n = 0; n < kChandCandles; ++n) {
        const Cup c = ChandelierCup(n);
        p.Capsule(48, 40, c.x, c.y - 1, 1.5, 1.5, iron, c.front ? 5 : 2);
    }
    for (int n = 0; n < kChandCandles; ++n) {
        const Cup c = ChandelierCup(n);
        p.Ellipse(c.x, c.y - 1, 4.5, 2.5, gold, c.front ? 7 : 3);
        Candle(p, c.x, c.y - 2, c.y - 14, c.front ? 8 : 3);
    }
    // The pendant and the ring the hero grabs.
    p.Capsule(48, 62, 48, 70, 2.5, 1, gold, 4);
    p.Ellipse(48, 74, 4.5, 4.5, iron, 5);
    p.Ellipse(48, 74, 1.6, 1.6, iron, 6);
    p.Pixel(48, 74, kKeyColour);
}

// The fallen chandelier: the hoop bent flat on the floor, arms twisted, the
// chain in a heap; the candles stand again on align points 0 to 5.
void DrawChandelierWreck(Painter& p, int, int)
{
    const Shades iron = DarkIron(), gold = materials::Gold();
    Chain(p, 50, 30, 62, 22, iron, 0);
    Chain(p, 44, 30, 58, 27, iron, 0, 2);
    p.Polygon({{2, 26}, {10, 21}, {24, 23}, {31, 19}, {44, 22}, {58, 20}, {62, 25}, {52, 30}, {30, 30}, {8, 30}}, gold,
              2);
    p.Line(6, 27, 58, 24, gold.tone[1]);
    p.Capsule(20, 26, 14, 14, 1.5, 1.2, iron, 3);
    p.Capsule(36, 25, 44, 12, 1.5, 1.2, iron, 3);
    p.Capsule(28, 26, 24, 18, 1.5, 1.2, iron, 1);
    p.Ellipse(30, 25, 6, 4, gold, 4);
    p.Ellipse(14, 14, 3, 1.5, gold, 4);
    p.Ellipse(44, 12, 3, 1.5, gold, 4);
    // Broken candle stubs lying about.
    p.Capsule(50, 18, 55, 16, 1.5, 1.5, Wax(), 5);
    p.Capsule(6, 22, 9, 19, 1.5, 1.5, Wax(), 5);
}

// ---------------------------------------------------------------------------
// Switches.

// A pull chain hanging down the cell with an iron ring at its end, pulled
// down 3 pixels a frame (frames 0 at rest to 2 pulled).
void DrawPullChain(Painter& p, int index, int)
{
    const double pull = 3.0 * index, ring = 19 + pull;
    const Shades iron = ShadesOf(222, 0.10, 0.62);
    Chain(p, 14, 0, 14, ring - 3, iron, 0, pull);
    p.Ellipse(14, ring + 1, 4.5, 4.5, iron, 2);
    p.Ellipse(14, ring + 1, 2, 2, iron, 3);
    p.Pixel(14, int(ring + 1), kKeyColour);
    p.Pixel(13, int(ring + 1), kKeyColour);
}

// An electric wall switch: a lever on an iron plate between two brass
// contacts, thrown from up (frame 0) to down (4), sparking at the bottom.
void DrawWallSwitch(Painter& p, int index, int count)
{
    const Shades plate = DarkIron(), brass = materials::Gold(), lever = materials::Iron();
    p.Box(9, 4, 23, 28, plate);
    for (int y : {6, 25})
        for (int x : {11, 20}) p.Pixel(x, y, plate.tone[3]);
    p.Box(13, 6, 19, 9, brass, 1);
    p.Box(13, 23, 19, 26, brass, 1);
    const double t = count > 1 ? double(index) / (count - 1) : 0;
    const double a = (35 + 110 * t) * kPi / 180;  // from upright
    const double ex = 16 + 11 * std::sin(a), ey = 16 - 11 * std::cos(a);
    p.Capsule(16, 16, ex, ey, 1.5, 1.5, lever, 2);
    p.Ellipse(16, 16, 2.5, 2.5, brass, 3);
    p.Ellipse(ex, ey, 2.5, 2.5, RedCloth(), 3);
    if (index == count - 1)
        for (const auto& [x, y] : Points{{12, 28}, {21, 29}, {10, 27}, {23, 26}, {16, 30}})
            p.Pixel(int(x), int(y), Rgb15(31, 30, 12));
}

// ---------------------------------------------------------------------------
// Doors.

// A door leaf of planks with two iron bands, seen swinging on its hinge at
// the left: `open` 0 shut (flat, the frame's width) to 1 wide open (turned
// towards the viewer: narrow, its free edge reaching the frame's top). The
// leaf stands on the frame's bottom row; its hinge edge is `hinge` pixels
// tall.
void DoorLeaf(Painter& p, double open, double hinge, bool ring)
{
    const double h = p.Height(), l = 1, r = p.Width() - 2;
    const double hingeTop = std::max(1.0, h - hinge), freeTop = open > 0 ? 1.0 : hingeTop;
    const auto edge = [&](double x, double f) {  // the leaf's row f (0 top, 1 bottom) at x
        const double top = hingeTop + (freeTop - hingeTop) * (x - l) / (r - l);
        return top + (h - 2 - top) * f;
    };
    const Shades wood = materials::Wood(), iron = DarkIron();
    p.Polygon({{l, hingeTop}, {r + 1, freeTop}, {r + 1, h - 1}, {l, h - 1}}, wood);
    for (int k = 1; k < 4; ++k) {
        const double x = l + (r - l) * k / 4;
        p.Line(int(x), int(edge(x, 0)) + 2, int(x), int(h) - 3, wood.tone[1]);
    }
    for (double f : {0.2, 0.78}) p.Capsule(l + 1, edge(l, f), r - 1, edge(r, f), 1.5, 1.5, iron, 1);
    if (ring) {
        p.Ellipse(r - 6, edge(r, 0.5) + 4, 3, 3, iron, 2);
        p.Pixel(int(r - 6), int(edge(r, 0.5) + 4), wood.tone[1]);
    }
}

// The castle door: frames 0 wide open (towards the viewer) to 7 shut, each
// frame sized to its stage in layouts.txt.
void DrawDoor(Painter& p, int index, int count)
{
    const double open = count > 1 ? 1.0 - double(index) / (count - 1) : 0;
    DoorLeaf(p, open, std::min(88, p.Height()) - 1, index == count - 1);
}

// The square door: frames 0 open to 7 shut, swinging on its left edge
// inside its frame.
void DrawSquareDoor(Painter& p, int index, int count)
{
    const double shut = count > 1 ? double(index) / (count - 1) : 1;
    const double w = 4 + 27 * shut, leafTop = 4 - 3 * (1 - shut);
    const Shades wood = DarkWood(), iron = DarkIron();
    p.Polygon({{1, 4}, {w, leafTop}, {w, 29 + 2 * (1 - shut)}, {1, 29}}, wood);
    for (int k = 1; k < 3; ++k) {
        const int x = int(1 + (w - 1) * k / 3);
        p.Line(x, 6, x, 28, wood.tone[1]);
    }
    p.Capsule(2, 9, w - 1, 9 - (1 - shut) * 2, 1.2, 1.2, iron, 1);
    p.Capsule(2, 25, w - 1, 25 + (1 - shut) * 2, 1.2, 1.2, iron, 1);
    if (shut > 0.5) p.Ellipse(w - 5, 17, 2, 2, materials::Gold(), 2);
}

// The moon gate: a round stone door in an iron rim that rolls aside into
// the wall on the left, frames 0 shut to 11 open, leaving a waning sliver.
void DrawMoonGate(Painter& p, int index, int count)
{
    const double shift = count > 1 ? 30.0 * index / (count - 1) : 0;
    const double cx = 16 - shift;
    const Shades stone = CastleStone(), iron = GateIron();
    p.Ellipse(cx, 16, 15, 15, iron);
    p.Ellipse(cx, 16, 12.5, 12.5, stone, 1);
    // The rolling stone's spokes turn as it rolls.
    const double a = -shift / 12.5;
    for (int k = 0; k < 4; ++k) {
        const auto [x, y] = TurnedAbout(cx + 11, 16, cx, 16, a + k * kPi / 2);
        p.Line(int(cx), 16, int(x), int(y), stone.tone[1]);
    }
    p.Ellipse(cx, 16, 3, 3, iron, 2);
    // The wall's edge the gate slides behind.
    p.Box(0, 0, 2, 32, CastleStone(), 3);
}

// The door lock: a heavy iron padlock, its shackle closed.
void DrawLock(Painter& p, int, int)
{
    const Shades iron = materials::Iron(), brass = materials::Gold();
    for (int s = 0; s < 8; ++s) {
        const double a0 = kPi + s * kPi / 8, a1 = kPi + (s + 1) * kPi / 8;
        p.Capsule(16 + 7 * std::cos(a0), 14 + 8 * std::sin(a0), 16 + 7 * std::cos(a1), 14 + 8 * std::sin(a1), 1.8, 1.8,
                  iron);
    }
    p.Capsule(9, 14, 9, 17, 1.8, 1.8, iron);
    p.Capsule(23, 14, 23, 17, 1.8, 1.8, iron);
    p.Polygon({{6, 16}, {26, 16}, {27, 29}, {5, 29}}, brass, 1);
    p.Ellipse(16, 21, 2, 2, DarkIron(), 2);
    p.Box(15, 21, 17, 26, DarkIron(), 2);
}

// The secret passage's sliding block (the room's own wall is copied over
// it when a passage opens): two courses of castle stone, a cell wide and
// two cells high.
void DrawSecretDoor(Painter& p, int, int)
{
    Masonry(p, 0, 0, p.Width(), p.Height(), ShadesOf(32, 0.22, 0.44), 0);
}

// ---------------------------------------------------------------------------
// Gates and walls.

// Portcullis bars every 8 pixels with pointed feet, crossed by rails, as
// the rooms' gate pieces.
void Portcullis(Painter& p, double l, double r)
{
    const Shades iron = GateIron();
    for (double y : {6.5, 22.5}) p.Box(l, y, r, y + 3, iron, 0);
    for (double x = l + 3; x < r - 1; x += 8) {
        p.Box(x, 0, x + 3, 28, iron, 1);
        p.Polygon({{x, 28}, {x + 3, 28}, {x + 1.5, 31}}, iron, 1);
    }
}
void DrawGate(Painter& p, int, int)
{
    Portcullis(p, 0, 32);
}
void DrawSideGate(Painter& p, int, int)
{
    Portcullis(p, 4, 28);
}

// The spike wall: an iron plate with points jutting out on both sides.
void DrawSpikeWall(Painter& p, int, int)
{
    const Shades iron = DarkIron(), points = materials::Iron();
    for (int y = 2; y < 32; y += 8) {
        p.Polygon({{11, double(y)}, {2, y + 3.5}, {11, y + 7.0}}, points, 0);
        p.Polygon({{21, double(y)}, {30, y + 3.5}, {21, y + 7.0}}, points, 0);
    }
    p.Box(10, 0, 22, 32, iron, 1);
    for (int y = 4; y < 32; y += 8) p.Pixel(16, y, iron.tone[3]);
}

// ---------------------------------------------------------------------------
// Lifts and platforms.

// Frame 0 the small platform, a plank deck on a braced frame; frame 1 the
// large, a block of dressed stone.
void DrawPlatform(Painter& p, int index, int)
{
    if (index == 0) {
        const Shades wood = materials::Wood(), dark = DarkWood();
        p.Capsule(4, 10, 27, 29, 1.5, 1.5, dark, 0);
        p.Capsule(27, 10, 4, 29, 1.5, 1.5, dark, 0);
        p.Box(2, 10, 6, 31, dark, 1);
        p.Box(25, 10, 29, 31, dark, 1);
        Planks(p, 0, 1, 32, 11, 8, false, wood, 2);
        return;
    }
    Masonry(p, 0, 0, 32, 32, CastleStone(), 0);
    p.Line(1, 1, 30, 1, CastleStone().tone[4]);
}

// The lift hanging on two chains: a plank deck at the bottom of the frame.
void DrawChainLift(Painter& p, int, int)
{
    const Shades iron = ShadesOf(222, 0.10, 0.50);
    Chain(p, 5, 0, 5, 22, iron, 0);
    Chain(p, 26, 0, 26, 22, iron, 0);
    Planks(p, 0, 22, 32, 31, 8, false, materials::Wood(), 2);
    p.Box(0, 21, 32, 24, DarkIron(), 3);
}

// The rock lift: a rough slab of rock whose top is flat to stand on.
void DrawRockLift(Painter& p, int, int)
{
    const Shades rock = CaveRock();
    p.Polygon({{0, 2}, {31, 2}, {30, 12}, {27, 20}, {22, 27}, {14, 30}, {7, 25}, {2, 16}}, rock);
    p.Line(1, 2, 30, 2, rock.tone[4]);
    p.Line(10, 6, 12, 14, rock.tone[1]);
    p.Line(14, 20, 18, 25, rock.tone[1]);
    p.Line(22, 8, 20, 12, rock.tone[1]);
}

// A tombstone that gives way under the hero: a rounded slab on its plinth.
void DrawTombstone(Painter& p, int, int)
{
    const Shades stone = ShadesOf(40, 0.08, 0.58);
    p.Box(3, 26, 29, 31, stone, 0);
    p.Polygon({{7, 28}, {7, 10}, {9, 5}, {16, 2}, {23, 5}, {25, 10}, {25, 28}}, stone, 1);
    // A carved cross and a crack.
    p.Line(16, 8, 16, 20, stone.tone[1]);
    p.Line(12, 12, 20, 12, stone.tone[1]);
    p.Line(22, 18, 20, 22, stone.tone[1]);
    p.Line(20, 22, 21, 25, stone.tone[1]);
}

// The sliding platform: a stone slab pushed out of its sleeve on the left,
// frames 0 retracted to 6 extended. The sleeve, a dressed block set in the
// wall with a dark slot in its right face, is there in every frame, so that
// the retracted slab reads as the end of a stone tongue in its housing.
void DrawSlidePlatform(Painter& p, int index, int count)
{
    const double out = count > 1 ? 4 + 27.0 * index / (count - 1) : 31;
    const Shades stone = CastleStone();
    p.Box(0, 0, 9, 14, stone);
    p.Line(1, 0, 7, 0, stone.tone[4]);
    p.Line(0, 1, 0, 12, stone.tone[3]);
    p.Line(8, 1, 8, 13, stone.tone[1]);
    p.Line(1, 7, 7, 7, stone.tone[1]);  // the joint between its two stones
    if (out > 9) {
        p.Box(8, 2, out, 11, stone, 1);
        p.Line(9, 2, int(out) - 1, 2, stone.tone[4]);
        for (int x = 18; x < int(out) - 2; x += 10) p.Line(x, 4, x, 9, stone.tone[1]);
    } else {
        // The slab's end face deep in the slot.
        for (int y = 3; y < 11; ++y) p.Pixel(7, y, stone.tone[0]);
        for (int y = 4; y < 10; ++y) p.Pixel(6, y, stone.tone[2]);
    }
}

// A shard of a crushed platform tumbling down: a broken stone chunk turned
// a further eighth each frame.
void DrawPlatformShard(Painter& p, int index, int count)
{
    const double a = 2 * kPi * index / std::max(count, 1);
    Points chunk;
    for (const auto& [x, y] : Points{{5, 11}, {22, 8}, {27, 14}, {24, 22}, {12, 24}, {6, 19}})
        chunk.push_back(TurnedAbout(x, y, 16, 16, a));
    p.Polygon(chunk, CastleStone());
    const auto [x0, y0] = TurnedAbout(9, 13, 16, 16, a);
    const auto [x1, y1] = TurnedAbout(20, 18, 16, 16, a);
    p.Line(int(x0), int(y0), int(x1), int(y1), CastleStone().tone[1]);
}

// ---------------------------------------------------------------------------
// Stalactites.

// Frame 0 one long spike of rock, frame 1 a pair, hanging from the ceiling.
void DrawStalactite(Painter& p, int index, int)
{
    const Shades rock = CaveRock();
    if (index == 0) {
        p.Polygon({{5, 0}, {27, 0}, {24, 6}, {21, 14}, {18, 24}, {16, 31}, {13, 21}, {10, 10}}, rock);
        p.Line(12, 2, 14, 16, rock.tone[3]);
    } else {
        p.Polygon({{3, 0}, {21, 0}, {17, 9}, {13, 20}, {11, 27}, {8, 15}}, rock);
        p.Polygon({{18, 0}, {30, 0}, {27, 8}, {24, 17}, {21, 9}}, rock, 1);
        p.Line(9, 2, 10, 12, rock.tone[3]);
    }
}

// A stalactite broken on the floor: frame 0 split in two, then in pieces
// spreading and settling into low rubble (frame 3 fades away).
void DrawStalactiteCrush(Painter& p, int index, int)
{
    const Shades rock = CaveRock();
    const double spread = 3.0 * index, low = 2.5 * index;
    p.Polygon({{9 - spread, 31}, {12 - spread, 18 + low}, {16 - spread / 2, 31}}, rock, 0);
    p.Polygon({{15 + spread / 2, 31}, {20 + spread, 20 + low}, {23 + spread, 31}}, rock, 1);
    if (index > 0) {
        p.Ellipse(4 - spread / 2 + 4, 30, 2, 1.5, rock, 2);
        p.Ellipse(26 + spread / 2 - 2, 30, 2.5, 1.5, rock, 2);
        p.Ellipse(16, 30, 2, 1.5, rock, 2);
    }
    if (index > 1) {
        p.Pixel(3, 29, rock.tone[1]);
        p.Pixel(29, 28, rock.tone[1]);
    }
}

// ---------------------------------------------------------------------------
// Traps.

// Floor spikes rising from their slot: frames 0 sunk (tips) to 7 all out.
void DrawSpikes(Painter& p, int index, int count)
{
    const double h = 2 + 24.0 * index / std::max(count - 1, 1);
    const Shades steel = ShadesOf(210, 0.10, 0.74);
    const double base = p.Height() - 4;
    for (int k = 0; k < 4; ++k) {
        const double x = 4.5 + 7.5 * k;
        p.Polygon({{x - 3.5, base + 1}, {x - 0.5, base - h}, {x + 0.5, base - h}, {x + 3.5, base + 1}}, steel, 0);
        p.Line(int(x) - 1, int(base - h) + 2, int(x) - 1, int(base) - 1, steel.tone[3]);
    }
    p.Box(0, base, 32, p.Height() - 1, DarkIron(), 1);
}

// The trap door, shut: two wooden leaves in the floor over the join of two
// cells, hung on iron hinges at their far ends.
void DrawTrapDoor(Painter& p, int, int)
{
    const Shades wood = materials::Wood(), iron = DarkIron();
    Planks(p, 0, 12, 15.5, 20, 5, false, wood, 0);
    Planks(p, 16.5, 12, 32, 20, 5, false, wood, 0);
    p.Box(0, 12, 5, 15, iron, 1);
    p.Box(27, 12, 32, 15, iron, 1);
}

// The falling weight: a tapered iron block with a ring on top.
void DrawWeight(Painter& p, int, int)
{
    const Shades iron = DarkIron();
    p.Ellipse(16, 6, 4.5, 4.5, iron, 0);
    p.Ellipse(16, 6, 2, 2, iron, 1);
    p.Pixel(16, 6, kKeyColour);
    p.Polygon({{6, 10}, {26, 10}, {30, 30}, {2, 30}}, iron, 2);
    p.Line(7, 13, 25, 13, iron.tone[3]);
    p.Line(4, 26, 28, 26, iron.tone[1]);
}

// The pounder: a heavy iron ram on a thick shaft, its face studded; it
// drops out of its shaft onto the floor.
void DrawPounder(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    const Shades iron = DarkIron(), shaft = materials::Iron();
    p.Box(w / 2 - 6, 0, w / 2 + 6, h - 30, shaft, 0);
    for (int y = 6; y < int(h) - 32; y += 10) p.Line(int(w / 2) - 5, y, int(w / 2) + 4, y, shaft.tone[1]);
    p.Box(w / 2 - 10, h - 34, w / 2 + 10, h - 28, iron, 1);
    p.Box(1, h - 29, w - 2, h - 1, iron, 2);
    for (int x = 6; x < int(w) - 4; x += 9) p.Pixel(x, int(h) - 25, iron.tone[4]);
    p.Line(2, int(h) - 3, int(w) - 3, int(h) - 3, iron.tone[1]);
}

// The laser: frame 0 the beam's glowing end, frame 1 a piece of the beam,
// a band across the middle of the frame.
void DrawLaser(Painter& p, int index, int)
{
    const double w = p.Width(), cy = p.Height() / 2;
    const Shades red = LaserRed();
    if (index == 0) {
        p.Capsule(w / 2, cy, w - 1, cy, 4, 2.5, red);
        p.Ellipse(w / 2, cy, 6, 6, red, 1);
        p.Ellipse(w / 2 - 1.5, cy - 1.5, 2.5, 2.5, ShadesOf(40, 0.3, 1.0), 2);
    } else {
        p.Box(0, cy - 2.5, w, cy + 2.5, red);
        p.Line(0, int(cy) - 1, int(w) - 1, int(cy) - 1, red.tone[4]);
    }
}

// The gears that kill on contact: a big cog and a small one meshing, hung
// from a bracket, turning a quarter tooth a frame.
void DrawGears(Painter& p, int index, int count)
{
    const double t = double(index) / std::max(count, 1);
    const Shades iron = DarkIron(), bright = materials::Iron();
    p.Box(11, 0, 15, 10, iron, 0);
    Cog(p, 13, 18, 9, 10, t * 2 * kPi / 10, bright, 1);
    Cog(p, 26, 7, 3.6, 6, -t * 2 * kPi / 6, bright, 3);
}

// The catapult's winding cog, a third of a tooth further each frame.
void DrawCogwheel(Painter& p, int index, int count)
{
    const double t = double(index) / std::max(count, 1);
    Cog(p, 16, 16, 10, 8, t * 2 * kPi / 8, materials::Wood(), 0);
    p.Ellipse(16, 16, 2, 2, DarkIron(), 3);
}

// ---------------------------------------------------------------------------
// The swinging blade (drawn at half size, turning about align point 0 on
// its top edge): an iron rod, a cross-bar with the two hand holds (points
// 4 and 5) and a steel crescent under it, where its hit area hangs.
void DrawSwingBlade(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height(), cx = w / 2, bar = 20, top = bar + 4;
    const Shades iron = DarkIron(), steel = ShadesOf(210, 0.10, 0.78), wood = materials::Wood();
    p.Ellipse(cx, 3.5, 3.5, 3.5, iron, 0);
    p.Capsule(cx, 3.5, cx, top + 4, 2.5, 2.5, iron, 1);
    p.Capsule(16, bar, w - 16, bar, 2.5, 2.5, wood, 2);
    p.Ellipse(cx, bar, 3, 3, iron, 3);
    // The crescent: the inner curve cut out of a wide half disc.
    const double deep = h - 2 - top, inner = deep * 0.5;
    Points blade;
    for (int k = 0; k <= 16; ++k) {
        const double a = kPi * k / 16;
        blade.emplace_back(cx - (cx - 1.5) * std::cos(a), top + deep * std::sin(a));
    }
    for (int k = 16; k >= 0; --k) {
        const double a = kPi * k / 16;
        blade.emplace_back(cx - (cx - 9) * std::cos(a), top + inner * std::sin(a));
    }
    p.Polygon(blade, steel, 1);
    p.Box(cx - 4, top - 2, cx + 4, top + inner + 2, iron, 2);
    // The cutting edge, bright along the bottom of the curve.
    for (int k = 2; k <= 14; ++k) {
        const double a = kPi * k / 16;
        p.Pixel(int(cx - (cx - 2.5) * std::cos(a)), int(top + (deep - 1) * std::sin(a)) - 1, steel.tone[4]);
    }
}

// The catapult's arm (half size): a beam banded in iron along the frame's
// top, turning on its pivot at the top-left corner (align point 0); the
// bowl sits on its middle (point 1).
void DrawCatapult(Painter& p, int, int)
{
    const double w = p.Width();
    const Shades wood = materials::Wood(), iron = DarkIron();
    p.Polygon({{1, 1}, {w - 2, 1}, {w - 2, 6}, {1, 9}}, wood);
    p.Line(3, 5, int(w) - 4, 3, wood.tone[1]);
    for (double x : {9.0, w - 9}) p.Box(x, 0.5, x + 3, 8, iron, 1);
    p.Ellipse(3, 3, 2.5, 2.5, iron, 2);
}

// The catapult's bowl: a wooden cup on a block, sitting on the arm by the
// middle of its bottom (align point 1).
void DrawCatapultBowl(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    const Shades wood = materials::Wood();
    Points cup;
    for (int k = 0; k <= 12; ++k) {
        const double a = kPi * k / 12;
        cup.emplace_back(w / 2 - (w / 2 - 1) * std::cos(a), 4 + (h - 10) * std::sin(a));
    }
    p.Polygon(cup, wood);
    p.Ellipse(w / 2, 4, w / 2 - 1, 2.5, DarkWood(), 1);
    p.Box(w / 2 - 4, h - 6, w / 2 + 4, h - 1, DarkIron(), 2);
}

// ---------------------------------------------------------------------------
// The rope winch: a wooden drum wound with rope on an A-frame, its crank
// turning an eighth a frame; the rope runs off the drum's bottom.
void DrawRopeWinch(Painter& p, int index, int count)
{
    const Shades wood = materials::Wood(), dark = DarkWood(), rope = materials::Rope();
    p.Capsule(4, 30, 16, 12, 2, 2, dark, 0);
    p.Capsule(28, 30, 16, 12, 2, 2, dark, 0);
    p.Ellipse(16, 14, 10, 10, wood, 1);
    p.Ellipse(16, 14, 7, 7, rope, 2);
    const double a = 2 * kPi * index / std::max(count, 1);
    for (int k = 0; k < 4; ++k) {
        const auto [x, y] = TurnedAbout(16 + 9, 14, 16, 14, a / 2 + k * kPi / 4);
        p.Line(16, 14, int(x), int(y), rope.tone[1]);
    }
    p.Ellipse(16, 14, 2.5, 2.5, DarkIron(), 3);
    const auto [hx, hy] = TurnedAbout(16 + 7, 14, 16, 14, a);
    p.Capsule(16, 14, hx, hy, 1.2, 1.2, DarkIron(), 4);
    p.Ellipse(hx, hy, 1.8, 1.8, dark, 5);
    Rope(p, 16, 22, 31, 1.2);
}

// The rope the winch lets down, hanging from its frame's left edge.
void DrawDropRope(Painter& p, int, int)
{
    Rope(p, 2.5, 0, p.Height() - 1, 1.5);
}

// ---------------------------------------------------------------------------
// Fixtures.

// The wall clock: a wooden case with a round face whose centre is the
// frame's (the game draws the hands on it), a pendulum window below.
void DrawWallClock(Painter& p, int, int)
{
    const Shades wood = DarkWood(), face = ClockFace(), brass = materials::Gold();
    p.Polygon({{5, 8}, {9, 3}, {16, 1}, {23, 3}, {27, 8}, {27, 31}, {5, 31}}, wood);
    p.Ellipse(15.5, 16, 10, 10, brass, 1);
    p.Ellipse(15.5, 16, 8.5, 8.5, face, 2);
    for (int k = 0; k < 12; ++k) {
        const double a = k * kPi / 6;
        p.Pixel(int(15.5 + 7 * std::cos(a)), int(16 + 7 * std::sin(a)), face.tone[0]);
    }
    p.Box(13, 27, 18, 31, ShadesOf(30, 0.3, 0.2), 2);
    p.Ellipse(15.5, 29, 1.5, 1.5, brass, 3);
}

// A slot machine's reels turning, drawn over the three reels of its cabinet
// (the room's pieces, whose cards lie 11 pixels apart from the frame's left
// edge, rows 4 to 15): the cards with their symbols smeared by the spin,
// running down 4 rows a frame, darker where the drum turns away.
void DrawSlots(Painter& p, int index, int)
{
    const Shades card = ClockFace();
    const UInt16 streak[3] = {Rgb15(27, 4, 4), Rgb15(30, 23, 3), Rgb15(6, 13, 28)};
    for (int r = 0; r < 3; ++r) {
        const int x = 11 * r;
        p.Box(x, 4, x + 10, 16, card);
        for (int s = 0; s < 2; ++s) {
            // A symbol smeared down four rows, its ends thinned out; the
            // smears wrap round the card's 12 rows.
            const int base = s * 6 + index * 4 + r * 3;
            for (int row = 0; row < 4; ++row)
                for (int k = 2; k < 8; ++k)
                    if (row == 1 || row == 2 || (k + row + index) % 2 == 0)
                        p.Pixel(x + k, 4 + (base + row) % 12, streak[(s + 2 * r) % 3]);
        }
        for (int k = 0; k < 10; ++k) {
            p.Pixel(x + k, 4, card.tone[1]);
            p.Pixel(x + k, 15, card.tone[1]);
        }
    }
}

// A brick knocked out of a wall, fading where it broke.
void DrawBreakBrick(Painter& p, int, int)
{
    const Shades brick = CastleStone();
    p.Polygon({{2, 9}, {29, 8}, {30, 22}, {20, 24}, {12, 21}, {2, 23}}, brick);
    p.Line(4, 16, 14, 15, brick.tone[1]);
    p.Line(20, 11, 24, 18, brick.tone[1]);
}

// The flag on its pole, waving: a ripple runs along the cloth over the ten
// frames of its loop.
void DrawFlag(Painter& p, int index, int count)
{
    const double phase = 2 * kPi * index / std::max(count, 1);
    const Shades cloth = RedCloth();
    p.Capsule(3, 2, 3, 31, 1.2, 1.2, materials::Wood(), 0);
    p.Ellipse(3, 2, 1.8, 1.8, materials::Gold(), 1);
    Points top, bottom;
    for (int k = 0; k <= 8; ++k) {
        const double x = 4 + 3.2 * k, wave = std::sin(phase - k * 0.9) * 1.8 * k / 8;
        top.emplace_back(x, 4 + wave);
        bottom.emplace_back(x, 18 + wave - (k == 8 ? 2 : 0));
    }
    Points flag = top;
    flag.insert(flag.end(), bottom.rbegin(), bottom.rend());
    p.Polygon(flag, cloth, 2);
    for (int k = 0; k < 8; ++k) {
        const double x = 4 + 3.2 * k, wave = std::sin(phase - k * 0.9) * 1.8 * k / 8;
        p.Pixel(int(x) + 1, int(11 + wave), materials::Gold().tone[3]);
        if (std::sin(phase - k * 0.9) < -0.3) p.Pixel(int(x) + 1, int(7 + wave), cloth.tone[1]);
    }
}

// A burst of straw flung out of a haystack: stalks flying out and falling
// apart over the frames.
void DrawHay(Painter& p, int index, int count)
{
    const double t = double(index + 1) / std::max(count, 1);
    const Shades straw = Straw();
    for (int k = 0; k < 12; ++k) {
        const double a = -kPi + (k + 0.5) * kPi / 12 + 0.3 * std::sin(k * 7.0);
        const double r = (4 + 10 * t) * (0.6 + 0.4 * ((k * 5) % 3) / 2.0);
        const double x = 16 + r * std::cos(a), y = 20 + r * std::sin(a) + 8 * t * t;
        const double b = a + kPi / 2 + k + index * 0.7;
        p.Capsule(x - 2 * std::cos(b), y - 2 * std::sin(b), x + 2 * std::cos(b), y + 2 * std::sin(b), 0.6, 0.6, straw,
                  k % 3);
    }
}

// A broom dividing by magic: a flash that swells into a ring of sparkles
// (the new brooms fly out at frame 4) and fades.
void DrawDivide(Painter& p, int index, int count)
{
    const double t = double(index) / std::max(count - 1, 1);
    const Shades glow = Magic();
    const double r = 3 + 10 * t;
    if (index < 4) p.Ellipse(16, 16, r * 0.8, r * 0.8, glow, 0);
    if (index < 3) p.Ellipse(16, 16, r * 0.4, r * 0.4, ShadesOf(300, 0.2, 1.0), 1);
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4 + t;
        const double x = 16 + (r + 2) * std::cos(a), y = 16 + (r + 2) * std::sin(a);
        const UInt16 c = glow.tone[k % 2 ? 4 : 3];
        p.Pixel(int(x), int(y), c);
        if (index < 5) {
            p.Pixel(int(x) + 1, int(y), c);
            p.Pixel(int(x) - 1, int(y), c);
            p.Pixel(int(x), int(y) + 1, c);
            p.Pixel(int(x), int(y) - 1, c);
        }
    }
}

// The skull's lower jaw: a great bone mandible with its row of teeth.
void DrawSkullJaw(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    const Shades bone = Bone();
    Points jaw{{2, 10},         {w - 3, 10}, {w - 4, h * 0.45}, {w - 10, h * 0.72},
               {w - 20, h - 6}, {20, h - 6}, {10, h * 0.72},    {3, h * 0.45}};
    p.Polygon(jaw, bone);
    // The hollow between the jaw's branches, in shadow.
    p.Polygon({{14, 16}, {w - 15, 16}, {w - 18, h * 0.5}, {w / 2, h * 0.62}, {18, h * 0.5}}, ShadesOf(30, 0.3, 0.25),
              1);
    for (int k = 0; k < 8; ++k) {
        const double x = 5 + k * (w - 10) / 8;
        p.Polygon({{x, 11}, {x + 1, 1}, {x + 5.5, 1}, {x + 6.5, 11}}, bone, 2);
    }
    p.Line(int(w / 2), int(h * 0.64), int(w / 2), int(h) - 8, bone.tone[1]);
}

const ThingRegistrar kMachinery{
    {"chandelierFRAME", DrawChandelier},
    {"chandcrashFRAME", DrawChandelierWreck},
    {"chainFRAME", DrawPullChain},
    {"eswitchFRAME", DrawWallSwitch},
    {"doorFRAME", DrawDoor},
    {"stalacFRAME", DrawStalactite},
    {"stalcrushFRAME", DrawStalactiteCrush},
    {"platformFRAME", DrawPlatform},
    {"lockFRAME", DrawLock},
    {"spikesFRAME", DrawSpikes},
    {"chainliftFRAME", DrawChainLift},
    {"divideFRAME", DrawDivide},
    {"trapdoorFRAME", DrawTrapDoor},
    {"slideplatFRAME", DrawSlidePlatform},
    {"weightFRAME", DrawWeight},
    {"platcrushFRAME", DrawPlatformShard},
    {"gateFRAME", DrawGate},
    {"sidegateFRAME", DrawSideGate},
    {"spikewallFRAME", DrawSpikeWall},
    {"wallclockFRAME", DrawWallClock},
    {"rockliftFRAME", DrawRockLift},
    {"skulljawFRAME", DrawSkullJaw},
    {"laserFRAME", DrawLaser},
    {"flagFRAME", DrawFlag},
    {"gearsFRAME", DrawGears},
    {"ropewinchFRAME", DrawRopeWinch},
    {"dropropeFRAME", DrawDropRope},
    {"swingbladeFRAME", DrawSwingBlade},
    {"catapultFRAME", DrawCatapult},
    {"cogwheelFRAME", DrawCogwheel},
    {"catabowlFRAME", DrawCatapultBowl},
    {"squaredoorFRAME", DrawSquareDoor},
    {"moongateFRAME", DrawMoonGate},
    {"secretdoorFRAME", DrawSecretDoor},
    {"breakbrickFRAME", DrawBreakBrick},
    {"slotsFRAME", DrawSlots},
    {"pounderFRAME", DrawPounder},
    {"tombstoneFRAME", DrawTombstone},
    {"hayFRAME", DrawHay},
};

}  // namespace
