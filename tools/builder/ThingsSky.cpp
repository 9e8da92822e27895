// The sky and what sails, floats or stands in it drawn with the thing kit:
// the sun, the moon, the clouds and the storm cloud with its bolt, the
// telescope's horizon, planet and ship, the ship of the ending, the boat,
// the giant tree and the platforms that ride (the tree and skeleton
// platforms), and the bolt of a door's lock.
#include <algorithm>
#include <cmath>

#include "tools/builder/Drawing.h"
#include "tools/builder/ThingsCreatures.h"

namespace {

using namespace things;

Shades CloudWhite()
{
    return Tones(Rgb15(21, 22, 26), Rgb15(24, 25, 28), Rgb15(27, 28, 30), Rgb15(29, 30, 31), Rgb15(30, 31, 30));
}
Shades StormGrey(bool lit)
{
    return lit ? Tones(Rgb15(7, 7, 14), Rgb15(12, 12, 22), Rgb15(17, 17, 27), Rgb15(22, 22, 30), Rgb15(26, 26, 31))
               : Tones(Rgb15(4, 5, 8), Rgb15(8, 9, 13), Rgb15(12, 13, 18), Rgb15(16, 17, 22), Rgb15(20, 21, 26));
}
Shades Leaves()
{
    return ShadesOf(110, 0.55, 0.42);
}
Shades Bark()
{
    return ShadesOf(25, 0.40, 0.36);
}
Shades SailCloth()
{
    return ShadesOf(42, 0.16, 0.86);
}

// A cloud of puffs, `w` wide, its flat bottom at `bottom`, centred on cx;
// `variant` picks the puffs' sizes.
void Cloud(Painter& p, double cx, double bottom, double w, int variant, const Shades& m)
{
    const double puffs[3][5][3] = {
        {{-0.30, 0.22, 0.20}, {-0.05, 0.36, 0.27}, {0.25, 0.26, 0.22}, {0.0, 0.16, 0.45}, {0.36, 0.14, 0.12}},
        {{-0.34, 0.18, 0.15}, {-0.12, 0.30, 0.22}, {0.14, 0.38, 0.26}, {0.0, 0.15, 0.46}, {0.38, 0.18, 0.11}},
        {{-0.32, 0.26, 0.17}, {-0.02, 0.30, 0.30}, {0.30, 0.20, 0.18}, {0.0, 0.14, 0.44}, {-0.40, 0.12, 0.09}},
    };
    const auto& set = puffs[std::clamp(variant, 0, 2)];
    for (const auto& puff : set) {
        const double r = puff[2] * w, up = puff[1] * w;
        p.Ellipse(cx + puff[0] * w, bottom - up + r * 0.2, puff[2] == set[3][2] ? r : r * 1.05, std::min(r, up), m, 0);
    }
}

// --- Sun and moon ------------------------------------------------------------

void DrawSun(Painter& p, int, int)
{
    const double c = 32, r = 13;
    // Short rays round a halo, then the disc, its rim a deeper gold.
    const UInt16 ray = Rgb15(31, 26, 10), halo = Rgb15(31, 29, 16);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 30.0 + 15;
        const double from = r + 4, to = r + (i % 2 ? 9 : 13);
        const auto [x0, y0] = Toward(c, c, a, from);
        const auto [x1, y1] = Toward(c, c, a, to);
        p.Line(int(x0), int(y0), int(x1), int(y1), ray);
    }
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d > r + 0.5 && d <= r + 2.5) p.Pixel(x, y, halo);
            if (d > r + 2.5 && d <= r + 3.5 && (x + y) % 2 == 0) p.Pixel(x, y, halo);
        }
    p.Ellipse(c, c, r, r,
              Tones(Rgb15(31, 18, 2), Rgb15(31, 22, 4), Rgb15(31, 26, 8), Rgb15(31, 29, 14), Rgb15(31, 31, 22)), 0);
}

void DrawMoon(Painter& p, int, int)
{
    const double c = 32, r = 14;
    const Shades moon =
        Tones(Rgb15(13, 14, 18), Rgb15(20, 21, 24), Rgb15(25, 26, 27), Rgb15(28, 28, 29), Rgb15(30, 30, 30));
    const UInt16 glow = Rgb15(16, 18, 24);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d > r + 1.5 && d <= r + 3.5 && (x + y) % 2 == 0) p.Pixel(x, y, glow);
        }
    p.Ellipse(c, c, r, r, moon, 0);
    // Craters and seas, in the disc's shadow tones.
    const Shades sea =
        Tones(Rgb15(19, 20, 23), Rgb15(20, 21, 24), Rgb15(22, 23, 25), Rgb15(23, 24, 26), Rgb15(24, 25, 26));
    p.Ellipse(c - 4, c - 3, 4.5, 3.5, sea, 1);
    p.Ellipse(c + 5, c + 4, 3.5, 3, sea, 1);
    p.Ellipse(c - 2, c + 7, 2, 1.6, sea, 1);
    p.Ellipse(c + 6, c - 6, 1.6, 1.6, sea, 1);
}

// --- Clouds ---------------------------------------------------------------------

void DrawSkyCloud(Painter& p, int index, int)
{
    Cloud(p, 24, 34, 44, index, CloudWhite());
}

void DrawStormCloud(Painter& p, int index, int)
{
    // The cloud sits in a 48-wide square at the frame's top; a discharge
    // lights it (frames 1, 2), and frame 2 hangs the bolt from it, 24 px
    // right of the frame's centre, down to the frame's bottom: the bolt's
    // reach, which must end in a floor for the cloud to strike.
    const double cx = p.Width() / 2.0;
    const bool lit = index > 0;
    Cloud(p, cx, 38, 46, 1, StormGrey(lit));
    if (index == 1) {
        Lightning(p, int(cx) - 6, 30, int(cx) - 12, 44, 5u, false);
        Lightning(p, int(cx) + 8, 31, int(cx) + 12, 45, 9u, false);
    }
    if (index >= 2) {
        const int column = int(cx) + 24;
        Lightning(p, int(cx) + 10, 32, column, 48, 13u);
        Lightning(p, column, 48, column, p.Height() - 1, 21u);
    }
}

// --- The telescope's view ------------------------------------------------------------

void DrawHorizon(Painter& p, int, int)
{
    // Hills at night along the bottom of the view, repeating every 200 px
    // so that the pictures laid side by side join; a far ridge behind.
    const double w = p.Width(), h = p.Height();
    const auto ridge = [&](double base, double a, double k) {
        Points pts{{-4, h + 2}};
        for (int x = -4; x <= int(w) + 4; x += 2) {
            const double t = x / w * 2 * kPi;
            pts.emplace_back(
                x, base - a * (std::sin(t + k) * 0.6 + std::sin(3 * t + k * 2) * 0.3 + std::sin(7 * t + k) * 0.1));
        }
        pts.emplace_back(w + 4, h + 2);
        return pts;
    };
    p.Polygon(ridge(20, 10, 1.0), ShadesOf(225, 0.35, 0.28), 0);
    p.Polygon(ridge(32, 9, 2.5), ShadesOf(160, 0.35, 0.18), 1);
    // A few dark pines on the near hills.
    for (int i = 0; i < 6; ++i) {
        const double x = 14 + i * 33.0, t = x / w * 2 * kPi;
        const double top = 32 - 9 * (std::sin(t + 2.5) * 0.6 + std::sin(3 * t + 5) * 0.3 + std::sin(7 * t + 2.5) * 0.1);
        p.Polygon({{x - 3, top + 2}, {x, top - 7}, {x + 3, top + 2}}, ShadesOf(150, 0.4, 0.14), 2);
    }
}

void DrawPlanet(Painter& p, int, int)
{
    // A banded planet in a tilted ring: the ring's far half behind it, its
    // near half in front.
    const double c = 48, r = 24;
    const Shades body = ShadesOf(28, 0.50, 0.68), ring = ShadesOf(45, 0.25, 0.75);
    const auto annulus = [&](double from, double to) {
        Points pts;
        for (int i = 0; i <= 24; ++i) {
            const double a = Rad(from + (to - from) * i / 24);
            pts.emplace_back(c + std::cos(a) * 44, c + std::sin(a) * 11);
        }
        for (int i = 24; i >= 0; --i) {
            const double a = Rad(from + (to - from) * i / 24);
            pts.emplace_back(c + std::cos(a) * 32, c + std::sin(a) * 7);
        }
        return pts;
    };
    p.Polygon(annulus(180, 360), ring, 0);
    p.Ellipse(c, c, r, r, body, 1);
    for (const auto& [row, colour] :
         {std::pair{c - 12, body.tone[1]}, {c - 3, body.tone[3]}, {c + 6, body.tone[1]}, {c + 14, body.tone[1]}}) {
        const double half = std::sqrt(std::max(0.0, r * r - (row - c) * (row - c))) - 2;
        p.Line(int(c - half), int(row), int(c + half), int(row), colour);
    }
    p.Polygon(annulus(0, 180), ring, 2);
}

// A sailing ship side on, bow to the right, in its own coordinates (the
// waterline's middle at the origin, 1 px a unit at scale 1), placed by `at`.
void ShipHull(Painter& p, const Place& at, const Shades& wood, int layer)
{
    at.Polygon(p, {{-30, -10}, {-24, -8}, {20, -8}, {30, -12}, {24, 0}, {18, 4}, {-20, 4}, {-27, -2}}, wood, layer);
    at.Polygon(p, {{-30, -16}, {-20, -16}, {-20, -8}, {-30, -10}}, wood, layer);  // the stern castle
}

void DrawVillainShip(Painter& p, int index, int)
{
    // The villain's dark ship sailing through the night sky, its lanterns
    // blinking from frame to frame.
    const Place at{48, 66, 1.3, 0, false};
    const Shades hull = ShadesOf(280, 0.25, 0.26), sail = ShadesOf(265, 0.22, 0.34), mast = ShadesOf(25, 0.3, 0.3);
    at.Capsule(p, -4, -8, -4, -44, 1, 0.8, mast, 0);
    at.Capsule(p, 12, -8, 12, -36, 1, 0.8, mast, 0);
    at.Polygon(p, {{-16, -40}, {6, -40}, {8, -26}, {6, -14}, {-15, -14}, {-12, -26}}, sail, 1);
    at.Polygon(p, {{2, -33}, {22, -33}, {23, -24}, {21, -14}, {3, -14}, {5, -24}}, sail, 1);
    at.Polygon(p, {{14, -30}, {32, -12}, {14, -12}}, sail, 1);
    // Tatters along the sails' feet.
    for (int i = 0; i < 5; ++i) at.Pixel(p, -13 + i * 4, -13, sail.Outline());
    ShipHull(p, at, hull, 2);
    at.Capsule(p, -4, -46, -4, -50, 0.6, 0.6, mast, 0);
    at.Polygon(p, {{-4, -50}, {4, -48}, {-4, -46}}, ShadesOf(355, 0.7, 0.45), 0);  // pennant
    const UInt16 on = Rgb15(31, 28, 10), off = Rgb15(12, 8, 4);
    const double lamps[3][2] = {{-27, -17}, {28, -13}, {-4, -45}};
    for (int i = 0; i < 3; ++i) {
        const bool lit = (i + index) % 2 == 0;
        at.Pixel(p, lamps[i][0], lamps[i][1], lit ? on : off);
        if (lit) at.Pixel(p, lamps[i][0] + 1, lamps[i][1], Rgb15(31, 20, 4));
    }
    for (int i = 0; i < 4; ++i) at.Pixel(p, -14 + i * 8, -4, Rgb15(29, 22, 8));  // lit ports
}

// --- The ship of the ending: four layers of one ship, drawn over each other
// with their bottoms' centres together (hull and masts, rigging, sails,
// spray).

const Place kEndShip{32, 58, 1, 0, false};

void DrawEndShip(Painter& p, int, int)
{
    const Shades wood = materials::Wood(), mast = ShadesOf(28, 0.5, 0.45);
    kEndShip.Capsule(p, -6, -8, -6, -52, 1.2, 0.9, mast, 0);
    kEndShip.Capsule(p, 12, -8, 12, -42, 1.1, 0.8, mast, 0);
    kEndShip.Capsule(p, 22, -10, 31, -18, 0.8, 0.6, mast, 0);  // bowsprit
    ShipHull(p, kEndShip, wood, 1);
    kEndShip.Line(p, -26, -7, 26, -7, wood.tone[4]);  // the rail
    for (int i = 0; i < 5; ++i) kEndShip.Pixel(p, -16 + i * 8, -3, wood.Outline());
}

void DrawEndShipRopes(Painter& p, int, int)
{
    const UInt16 rope = materials::Rope().tone[1];
    kEndShip.Line(p, -6, -52, -28, -16, rope);
    kEndShip.Line(p, -6, -52, 12, -42, rope);
    kEndShip.Line(p, 12, -42, 31, -18, rope);
    kEndShip.Line(p, -6, -40, -20, -9, rope);
    kEndShip.Line(p, 12, -34, 20, -9, rope);
    kEndShip.Line(p, -6, -40, 4, -9, rope);
}

void DrawEndShipSails(Painter& p, int, int)
{
    const Shades cloth = SailCloth();
    kEndShip.Polygon(p, {{-18, -48}, {5, -48}, {7, -36}, {5, -24}, {-17, -24}, {-14, -36}}, cloth, 0);
    kEndShip.Polygon(p, {{-16, -22}, {4, -22}, {6, -16}, {4, -11}, {-15, -11}, {-13, -16}}, cloth, 0);
    kEndShip.Polygon(p, {{3, -40}, {21, -40}, {22, -30}, {20, -20}, {4, -20}, {6, -30}}, cloth, 1);
    kEndShip.Polygon(p, {{14, -36}, {30, -19}, {14, -18}}, cloth, 2);
}

void DrawEndShipSplash(Painter& p, int, int)
{
    // Foam along the waterline and the bow wave.
    const Shades foam =
        Tones(Rgb15(16, 20, 24), Rgb15(22, 26, 28), Rgb15(26, 29, 30), Rgb15(28, 30, 31), Rgb15(30, 31, 30));
    kEndShip.Oval(p, -2, 4, 24, 1.6, foam, 0);
    kEndShip.Circle(p, 22, 1, 3, foam, 1);
    kEndShip.Circle(p, 26, 3, 2, foam, 1);
    kEndShip.Circle(p, -24, 3, 2, foam, 1);
}

void DrawShipSide(Painter& p, int, int)
{
    // The side of a ship at its stern, rocking on the water: planks, a rail
    // and a lit port.
    const Shades wood = materials::Wood();
    p.Polygon({{2, 14}, {30, 10}, {30, 47}, {8, 47}, {3, 34}}, wood, 0);
    p.Capsule(2, 13, 30, 9, 1.5, 1.5, ShadesOf(28, 0.6, 0.40), 1);
    for (int y = 20; y < 46; y += 6) p.Line(4, y + 2 - (y - 20) / 12, 29, y - 2, wood.tone[1]);
    p.Ellipse(18, 26, 3.5, 3.5, materials::Iron(), 2);
    p.Ellipse(18, 26, 2, 2, ShadesOf(45, 0.8, 0.85), 3);
}

void DrawBoat(Painter& p, int, int)
{
    // A rowing boat, its gunwale at the frame's top where its rider stands;
    // the water cuts it below the waterline.
    const Shades wood = materials::Wood();
    p.Polygon({{1, 3}, {31, 2}, {28, 12}, {22, 20}, {8, 20}, {3, 12}}, wood, 0);
    p.Capsule(1, 3, 31, 2, 1.3, 1.3, ShadesOf(28, 0.6, 0.40), 1);
    for (int y = 8; y < 20; y += 4) p.Line(4, y, 28, y - 1, wood.tone[1]);
    p.Capsule(6, 4, 1, 15, 0.8, 0.8, ShadesOf(35, 0.4, 0.6), 2);  // an oar
    p.Ellipse(1, 16, 1.2, 2.5, ShadesOf(35, 0.4, 0.6), 2);
}

// --- Trees and platforms ----------------------------------------------------------------

void DrawGiantTree(Painter& p, int, int)
{
    // The giant tree beyond the hedge maze, farthest (smallest) in frame 0,
    // each frame nearer and larger, as wide as its frame (the tree is 114
    // wide at scale 1), all standing on the frame's bottom: the game draws a
    // frame from the top of the view down, and its bottom lies on the maze
    // backdrop's tree line (resources/frames/layouts.txt).
    const double s = (p.Width() - 4) / 114.0;
    const Place at{p.Width() / 2.0, double(p.Height() - 2), s, 0, false};
    const Shades bark = Bark(), leaf = Leaves(), leafDark = ShadesOf(115, 0.55, 0.32);
    at.Polygon(p, {{-22, 0}, {-10, -8}, {-8, -70}, {8, -70}, {10, -8}, {24, 0}, {6, -3}, {-4, -3}}, bark, 0);
    at.Capsule(p, -4, -60, -34, -96, 5, 2.5, bark, 0);
    at.Capsule(p, 4, -66, 36, -100, 5, 2.5, bark, 0);
    at.Capsule(p, 0, -68, -4, -124, 5, 3, bark, 0);
    // Furrows up the trunk, a ridge lit beside each on its left.
    for (const double x : {-5.0, -1.0, 3.0, 6.5}) {
        at.Line(p, x * 1.25, -3, x, -64, bark.tone[1]);
        at.Line(p, x * 1.25 - 1 / s, -3, x - 1 / s, -64, bark.tone[3]);
    }
    const double crown[][3] = {{-36, -100, 20}, {34, -104, 20}, {-4, -128, 24}, {-20, -120, 18},
                               {18, -124, 18},  {-42, -86, 12}, {44, -88, 12},  {0, -104, 18}};
    for (int i = 0; i < 8; ++i) at.Circle(p, crown[i][0], crown[i][1], crown[i][2], i < 3 ? leafDark : leaf, 1 + i % 2);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 30.0;
        const auto [x, y] = Toward(0, -112, a, 30);
        at.Pixel(p, x, y, leaf.tone[4]);
    }
}

void DrawTreeLift(Painter& p, int, int)
{
    // A platform of bark and branches hung with leaves; its top is where
    // the hero stands.
    const Shades bark = Bark(), leaf = Leaves();
    for (int i = 0; i < 5; ++i) p.Ellipse(5 + i * 5.5, 9 + (i % 2) * 2, 4, 3.2, leaf, 0);
    p.Capsule(3, 9, 2, 15, 1, 0.6, leaf, 0);
    p.Capsule(28, 9, 29, 14, 1, 0.6, leaf, 0);
    p.Capsule(3, 4, 29, 4, 2.8, 2.8, bark, 1);
    p.Line(6, 4, 26, 4, bark.tone[1]);
    p.Capsule(22, 5, 27, 1.5, 0.9, 0.6, bark, 2);  // a twig
}

void DrawSkeletonLift(Painter& p, int, int)
{
    // The bones of a great beast that carry the hero: a flat spine (its
    // top where he stands), ribs hanging below and the skull ahead.
    const Shades bone = Bone();
    for (int i = 0; i < 6; ++i) {
        const double x = 6 + i * 3.6;
        p.Capsule(x, 5, x - 3 + i * 0.3, 15 - std::abs(i - 2.5), 1, 0.8, bone, 0);
    }
    p.Capsule(1, 3.5, 24, 3.5, 2, 2, bone, 1);
    for (int i = 0; i < 7; ++i) p.Pixel(3 + i * 3, 4, bone.tone[1]);
    p.Ellipse(26.5, 4.5, 3.8, 3.3, bone, 2);
    p.Polygon({{27, 6}, {31, 7}, {29, 9}, {25, 8}}, bone, 2);  // jaw
    p.Pixel(27, 3, kInk);
    p.Pixel(28, 3, kInk);
    p.Pixel(29, 7, bone.Outline());
}

void DrawLockBolt(Painter& p, int index, int count)
{
    // A door's lock bolt on its iron plate: drawn back (frame 0, open) and
    // sliding out frame by frame to shut (the last frame).
    const Shades iron = materials::Iron(), dark = ShadesOf(215, 0.14, 0.40);
    const double t = double(index) / std::max(1, count - 1);
    const double end = 21 - t * 17;
    p.Box(19, 9, 30, 23, dark, 0);
    p.Capsule(end, 16, 27, 16, 2.2, 2.2, iron, 1);
    p.Capsule(end + 5, 16, end + 5, 11, 1.2, 1.6, iron, 2);  // the handle
    for (const auto& [x, y] : {std::pair{21, 11}, {28, 11}, {21, 21}, {28, 21}}) p.Pixel(x, y, iron.tone[4]);
}

const ThingRegistrar kSky{
    {"sunFRAME", DrawSun},
    {"moonFRAME", DrawMoon},
    {"cloudFRAME", DrawSkyCloud},
    {"lightCloudFRAME", DrawStormCloud},
    {"horizonFRAME", DrawHorizon},
    {"planetFRAME", DrawPlanet},
    {"shipFRAME", DrawVillainShip},
    {"endshipFRAME", DrawEndShip},
    {"shipropesFRAME", DrawEndShipRopes},
    {"sailsFRAME", DrawEndShipSails},
    {"hullsplashFRAME", DrawEndShipSplash},
    {"shipsideFRAME", DrawShipSide},
    {"boatFRAME", DrawBoat},
    {"gianttreeFRAME", DrawGiantTree},
    {"treeliftFRAME", DrawTreeLift},
    {"skeletonFRAME", DrawSkeletonLift},
    {"boltFRAME", DrawLockBolt},
};

}  // namespace
