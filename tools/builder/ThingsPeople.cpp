// The things the castle's people hold, throw and sit on, drawn with the
// painting kit (PaintKit.h): the villain's throne and its top, the mugs and
// knives he throws, the twelve pieces of his cursed armour, and the bucket
// over the dragon's lair with the water it pours.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/builder/Drawing.h"
#include "tools/builder/Geometry.h"
#include "tools/builder/ThingKit.h"

namespace {

// The villain's colours, blackened steel, his purple and the crimson of his
// velvet, and the water and foam of the bucket and the mugs.
const Shades kDarkSteel = ShadesOf(250, 0.18, 0.42);
const Shades kPurple = ShadesOf(285, 0.6, 0.45);
const Shades kVelvet = ShadesOf(345, 0.65, 0.42);
const Shades kWater = ShadesOf(200, 0.55, 0.78);
const Shades kFoam = ShadesOf(50, 0.12, 0.9);

// ---------------------------------------------------------------------------
// Mugs and knives

// A wooden tankard banded with iron, foam over its brim; frame 1 is the
// tumbling mug turned an eighth round.
void DrawMug(Painter& p, int index, int)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    const Turn turned = TurnBy(Rad(index == 0 ? 0 : 45), cx - 1, cy);
    p.Polygon(turned({{-6, -6}, {6, -6}, {6.5, 8}, {-6.5, 8}}), materials::Wood(), 1);
    for (double y : {-3.5, 5.0})
        p.Polygon(turned({{-6.3, y}, {6.3, y}, {6.4, y + 1.5}, {-6.4, y + 1.5}}), materials::Iron(), 2);
    // The handle: a loop on the far side of the mug, its hole left empty.
    const auto [hx, hy] = turned(8.5, 1);
    p.Ellipse(hx, hy, 3.6, 4.4, materials::Iron(), 0);
    const auto [fx, fy] = turned(0, -7);
    p.Ellipse(fx, fy, 7.2, 2.6, kFoam, 3);
    const auto [ix, iy] = turned(8.6, 1);
    p.Pixel(int(ix), int(iy), materials::Iron().Outline());
}

// A knife: a steel blade with a gold guard and a dark grip, pointing right.
void KnifeAt(Painter& p, double cx, double cy, double turn)
{
    const Turn turned = TurnBy(Rad(turn), cx, cy);
    p.Polygon(turned({{-1, -2}, {11, -1.5}, {15, 0.5}, {11, 2}, {-1, 2}}), materials::Iron(), 1);
    p.Polygon(turned({{-2.5, -4}, {-0.5, -4}, {-0.5, 4}, {-2.5, 4}}), materials::Gold(), 2);
    p.Polygon(turned({{-10, -1.5}, {-2.5, -1.5}, {-2.5, 1.5}, {-10, 1.5}}), kPurple, 1);
    const auto [px, py] = turned(-11, 0);
    p.Ellipse(px, py, 2, 2, materials::Gold(), 2);
}

// The thrown knife, flat (frame 0) or tumbling end over end (frame 1).
void DrawKnife(Painter& p, int index, int)
{
    KnifeAt(p, p.Width() / 2.0 - 1, p.Height() / 2.0, index == 0 ? 0 : -60);
}

// The knife stuck in the wall on its right, its point buried, tilted a
// little where it struck.
void DrawStuckKnife(Painter& p, int, int)
{
    KnifeAt(p, p.Width() - 14.0, p.Height() / 2.0, 10);
}

// ---------------------------------------------------------------------------
// The cursed armour: twelve pieces in blackened steel, trimmed in gold, a
// purple gem on the larger ones. Each lies in the middle of its frame.

void Gem(Painter& p, double x, double y)
{
    p.Ellipse(x, y, 1.6, 1.6, kPurple, 4);
}

void DrawArmour(Painter& p, int index, int)
{
    const double cx = p.Width() / 2.0, cy = p.Height() / 2.0;
    const Shades steel = kDarkSteel, gold = materials::Gold();
    const double side = index % 2 == 0 ? 1 : -1;  // pairs of pieces mirror each other
    switch (index) {
    case 0:  // the helmet, a crest on top, the visor's slit
        p.Ellipse(cx, cy - 1, 9, 10, steel, 1);
        p.Box(cx - 9, cy + 2, cx + 9, cy + 9, steel, 1);
        p.Polygon({{cx - 2, cy - 15}, {cx + 2, cy - 15}, {cx + 1, cy - 9}, {cx - 1, cy - 9}}, gold, 2);
        p.Box(cx - 9, cy + 1, cx + 9, cy + 2.5, gold, 2);
        p.Line(int(cx) - 6, int(cy) + 5, int(cx) + 6, int(cy) + 5, Rgb15(2, 1, 4));
        break;
    case 1:  // the breastplate
        p.Polygon({{cx - 11, cy - 12},
                   {cx - 4, cy - 9},
                   {cx + 4, cy - 9},
                   {cx + 11, cy - 12},
                   {cx + 9, cy + 4},
                   {cx + 5, cy + 12},
                   {cx - 5, cy + 12},
                   {cx - 9, cy + 4}},
                  steel, 1);
        p.Line(int(cx), int(cy) - 8, int(cx), int(cy) + 10, kDarkSteel.tone[3]);
        p.Box(cx - 7, cy + 9, cx + 7, cy + 11, gold, 2);
        Gem(p, cx, cy - 2);
        break;
    case 2:
    case 3:  // the pauldrons, shells of three plates
        for (int k = 2; k >= 0; --k) p.Ellipse(cx - side * k, cy - 2 + 4 * k, 10 - k, 6 - k * 0.5, steel, 1 + 2 - k);
        p.Box(cx - 10, cy + 1, cx + 10, cy + 2.5, gold, 4);
        break;
    case 4:
    case 5:  // the gauntlets: a cuff, the back of the hand, four fingers
        p.Box(cx - 6, cy - 10, cx + 6, cy - 2, steel, 1);
        p.Box(cx - 6, cy - 3, cx + 6, cy - 1.5, gold, 2);
        p.Ellipse(cx, cy + 3, 6.5, 5, steel, 2);
        for (int f = 0; f < 4; ++f) p.Capsule(cx - 4.5 + f * 3, cy + 6, cx - 4.5 + f * 3, cy + 11, 1.3, 1.1, steel, 1);
        p.Capsule(cx + side * 7, cy + 1, cx + side * 9, cy + 5, 1.4, 1.2, steel, 1);  // the thumb
        break;
    case 6:
    case 7:  // the vambraces: a tapering tube for the forearm
        p.Polygon({{cx - 6, cy - 11}, {cx + 6, cy - 11}, {cx + 4.5, cy + 11}, {cx - 4.5, cy + 11}}, steel, 1);
        p.Box(cx - 6, cy - 11, cx + 6, cy - 9, gold, 2);
        p.Box(cx - 4.5, cy + 9, cx + 4.5, cy + 11, gold, 2);
        break;
    case 8:
    case 9:  // the greaves, a knee cop over a shin guard
        p.Polygon({{cx - 5, cy - 8}, {cx + 5, cy - 8}, {cx + 4, cy + 15}, {cx - 4, cy + 15}}, steel, 1);
        p.Ellipse(cx + side, cy - 10, 6.5, 5, steel, 2);
        Gem(p, cx + side, cy - 10);
        break;
    case 10:  // the tassets: a skirt of hanging plates on a gold belt
        for (int k = 0; k < 4; ++k)
            p.Polygon({{cx - 12 + k * 6, cy - 4},
                       {cx - 6 + k * 6, cy - 4},
                       {cx - 6.5 + k * 6, cy + 9},
                       {cx - 11.5 + k * 6, cy + 9}},
                      steel, 1 + k % 2);
        p.Box(cx - 13, cy - 7, cx + 13, cy - 3, gold, 3);
        Gem(p, cx, cy - 5);
        break;
    default:  // the sabatons: an iron shoe of overlapping plates
        p.Polygon(
            {{cx - 7, cy - 8}, {cx + 1, cy - 8}, {cx + 2, cy}, {cx + 11, cy + 3}, {cx + 12, cy + 7}, {cx - 7, cy + 7}},
            steel, 1);
        for (int k = 0; k < 3; ++k)
            p.Line(int(cx) + 2 + 3 * k, int(cy) + 1 + k, int(cx) + 2 + 3 * k, int(cy) + 6, steel.tone[1]);
        p.Box(cx - 7, cy - 8, cx + 1, cy - 6, gold, 2);
        break;
    }
}

// ---------------------------------------------------------------------------
// The throne

// The throne, seen from the side as he sits facing right, its foot on the
// frame's bottom and its middle under his: a tall back of dark wood carved
// with a gold crest and lined with purple velvet, the seat as high as the
// seated villain's thighs (17 px over the floor, his back 43 px from the
// frame's left), an armrest behind his hand, and a low stone step under the
// throne and his feet, which hang 7 px over the floor.
void DrawThrone(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    const Shades wood = ShadesOf(15, 0.55, 0.32), gold = materials::Gold(), stone = materials::Stone();
    const double seat = h - 17, backL = 33, backR = 43, front = 66, top = h - 92;
    // The step.
    p.Box(backL - 5, h - 7, std::min(w - 4, front + 10), h - 1, stone, 0);
    // The back: its pointed crest, the velvet lining, the gold boss.
    p.Polygon({{backL, top + 10}, {(backL + backR) / 2, top}, {backR, top + 10}, {backR, seat}, {backL, seat}}, wood, 1);
    p.Box(backL + 2.5, top + 14, backR - 2.5, seat - 6, kVelvet, 2);
    p.Ellipse((backL + backR) / 2, top + 8, 3, 3, gold, 3);
    p.Ellipse((backL + backR) / 2, top + 8, 1.2, 1.2, kPurple, 4);
    // The legs, the seat and its cushion, a gold rail along its front.
    p.Box(backL + 1, seat, backL + 5, h - 7, wood, 1);
    p.Box(front - 5, seat, front - 1, h - 7, wood, 1);
    p.Box(backL, seat - 1, front, seat + 4, wood, 2);
    p.Box(backR, seat - 4, front - 2, seat, kVelvet, 3);
    p.Box(backL, seat + 2, front, seat + 3, gold, 3);
    // The armrest, on its post at the seat's front, ending in a gold knob.
    p.Box(backR, seat - 15, front, seat - 12, wood, 2);
    p.Box(front - 4, seat - 13, front - 1, seat - 1, wood, 2);
    p.Ellipse(front, seat - 13.5, 2.5, 2.5, gold, 3);
}

// The canopy over the seated villain, a ledge one can stand on: a flat
// cornice of dark wood trimmed in gold along the frame's top, a scalloped
// valance under it, and the velvet cloth of state hanging behind him with
// his gold emblem, drawn back at both sides, its fringe at the frame's foot.
void DrawThroneTop(Painter& p, int, int)
{
    const double w = p.Width(), h = p.Height();
    const Shades wood = ShadesOf(15, 0.55, 0.32), gold = materials::Gold();
    // The cloth of state and the two drapes gathered at its sides.
    p.Box(26, 12, w - 26, h - 4, kVelvet, 0);
    for (double x : {6.0, w - 22})
        p.Polygon({{x, 10}, {x + 16, 10}, {x + 12, h - 20}, {x + 14, h - 3}, {x + 2, h - 3}, {x + 4, h - 20}}, kVelvet,
                  1);
    for (double x : {12.0, w - 12}) p.Ellipse(x, h - 20, 4.5, 1.6, gold, 2);  // the tie-backs
    p.Box(26, h - 5, w - 26, h - 3, gold, 1);                                 // the fringe
    // His emblem: a gold ring round a purple gem.
    p.Ellipse(w / 2, h / 2 + 4, 7, 7, gold, 1);
    p.Ellipse(w / 2, h / 2 + 4, 4.4, 4.4, kVelvet, 2);
    p.Ellipse(w / 2, h / 2 + 4, 2.2, 2.2, kPurple, 3);
    // The valance, scalloped, and the cornice over it.
    for (double x = 4; x < w - 8; x += 11) p.Ellipse(x + 5.5, 11, 6, 4, kVelvet, 3);
    p.Box(2, 3, w - 2, 10, wood, 4);
    p.Box(2, 9, w - 2, 10.6, gold, 5);
    for (double x : {4.5, w - 4.5}) p.Ellipse(x, 6.5, 2.6, 2.6, gold, 5);
}

// ---------------------------------------------------------------------------
// The bucket over the dragon's lair, tipping to pour, and its water

// A wooden bucket with iron hoops hanging on its pivot, tipped `degrees`
// forward (towards the right).
void BucketAt(Painter& p, double cx, double cy, double degrees)
{
    const Shades wood = materials::Wood(), iron = materials::Iron();
    const Turn turned = TurnBy(Rad(degrees), cx, cy);
    p.Polygon(turned({{-8, -8}, {8, -8}, {6.5, 9}, {-6.5, 9}}), wood, 1);
    for (double y : {-6.0, 5.0})
        p.Polygon(turned({{-8 + (y + 8) * 0.09, y},
                          {8 - (y + 8) * 0.09, y},
                          {7.8 - (y + 9.5) * 0.09, y + 1.5},
                          {-7.8 + (y + 9.5) * 0.09, y + 1.5}}),
                  iron, 2);
    // The water inside, its surface level while the bucket tips.
    if (std::abs(degrees) < 50) {
        const auto [lx, ly] = turned(-7.5, -7.5);
        const auto [rx, ry] = turned(7.5, -7.5);
        const double level = std::max(ly, ry);
        p.Ellipse((lx + rx) / 2, level, std::abs(rx - lx) / 2 - 1, 1.4, kWater, 3);
    }
    // The pivot on its side, and the beam it hangs from.
    p.Ellipse(cx, cy, 2, 2, iron, 4);
}

void DrawBucket(Painter& p, int index, int count)
{
    const double tip = count > 1 ? 120.0 * index / (count - 1) : 0;
    BucketAt(p, p.Width() / 2.0, p.Height() / 2.0 + 2, -tip);
}

// The water leaving the bucket in one mass as it tips to the left: a wave
// curling over the bucket's lip that falls as a widening tongue, left of
// the middle where the column it feeds starts, drops thrown off its sides.
void DrawBulkWater(Painter& p, int index, int count)
{
    const double w = p.Width(), h = p.Height();
    const double t = count > 1 ? double(index) / (count - 1) : 0;
    const Shades water = kWater;
    const double lipX = w / 2 + 2, lipY = 5;
    const double endX = 16 - t * 2, endY = 8 + t * (h - 12);
    // The wave over the lip, then the tongue falling from it.
    p.Ellipse(lipX - 3, lipY + 1, 7 - t * 2, 3.5, water, 1);
    p.Capsule(lipX - 6, lipY + 2, endX, endY, 3.2, 3.5 + t * 3, water, 1);
    for (int k = 0; k < 3; ++k) {
        const double y = lipY + 4 + (endY - lipY) * (0.3 + 0.3 * k);
        p.Ellipse(endX - 7 - t * 3 - k, y, 1.3, 1.7, water, 2);
        if (t > 0.2) p.Ellipse(endX + 8 + t * 2 + k, y + 3, 1.3, 1.7, water, 2);
    }
    p.Line(int(lipX) - 6, int(lipY) + 1, int(endX) - 1, int(endY) - 2, water.tone[4]);
}

// The column of falling water, its streaks running down frame by frame.
void DrawPouringWater(Painter& p, int index, int count)
{
    const double w = p.Width(), h = p.Height();
    const Shades water = kWater;
    p.Box(w / 2 - 6, 0, w / 2 + 6, h - 1, water, 1);
    const int step = count > 0 ? 8 / count : 2;
    const UInt16 light = water.tone[4], dark = water.tone[1];
    for (int y = -16 + index * step; y < h; y += 8) {
        p.Line(int(w / 2) - 3, y, int(w / 2) - 3, y + 4, light);
        p.Line(int(w / 2) + 2, y + 4, int(w / 2) + 2, y + 7, light);
        p.Line(int(w / 2) + 4, y, int(w / 2) + 4, y + 2, dark);
    }
}

const ThingRegistrar kPeopleThings{
    {"mugFRAME", DrawMug},        {"mvknifeFRAME", DrawKnife},         {"knifestickFRAME", DrawStuckKnife},
    {"mvarmorFRAME", DrawArmour}, {"mvthroneTopFRAME", DrawThroneTop}, {"mvthroneFRAME", DrawThrone},
    {"bucketFRAME", DrawBucket},  {"bulkwaterFRAME", DrawBulkWater},   {"pourwaterFRAME", DrawPouringWater},
};

}  // namespace
