// The posable figure of the game's people (Figure.h).
#include "tools/builder/Figure.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <sstream>

#include "tools/builder/Builder.h"
#include "tools/builder/Drawing.h"
#include "tools/builder/Geometry.h"
#include "tools/builder/PaintKit.h"

namespace {

// The costumes table among the pose tables.
constexpr const char* kCostumesFile = "costumes.txt";

void Fail(const std::string& what)
{
    std::fprintf(stderr, "gh3_databuilder: figures: %s\n", what.c_str());
}

// ---------------------------------------------------------------------------
// Colours

enum Material : UInt8 {
    kSkin,
    kHair,
    kShirt,
    kPants,
    kBoots,
    kEye,
    kMetal,
    kWood,
    kCloth,  // a second cloth (a cape, an apron, a robe's trim)
    kStone,
    kCraft,  // the flying machine's hull
    kTrim,   // its brass trim and the lever's knob
    kIron,   // its engine, mast and skid
    kMaterials
};

// A costume: the tones of every material, and which material each part of
// the body wears.
struct Costume {
    std::array<Shades, kMaterials> tones{};
    Material sleeve = kShirt;  // the upper and lower arms
    Material legs = kPants;    // thighs and the upper shins
    Material shoes = kBoots;   // lower shins and feet
    Material belt = kBoots;
    double bootTop = 0.45;  // where on the shin the boots start (0 knee .. 1 ankle)
    bool hood = false;      // hair drawn as a hood over the whole skull
    bool beard = false;
};

// ---------------------------------------------------------------------------
// The pose

struct Vec2 {
    double x = 0, y = 0;
};

// The parts from back to front: the flying machine's engine and mast lie
// behind him, its hull before his legs and body.
enum Part : UInt8 { kCraftBack, kFarArm, kFarLeg, kTorso, kNearLeg, kCraftFront, kHead, kNearArm, kProp, kParts };

struct Limb {
    double a = 0;     // the upper bone's angle
    double bend = 0;  // the joint's bend
    int hand = -1;    // align point the hand reaches, -1 none, kReach the point below
    double reachX = 0, reachY = 0;
};
constexpr int kReach = 8;  // the hand reaches a point of the frame

// The flying machine the figure sits in: a crimson tub on a skid, the
// engine behind his back with its mast rising to the propeller.
struct Craft {
    bool on = false;
    double x = 0, y = 0, tilt = 0;    // the skid's middle, its bottom; tilted forward
    std::string state = "whole";      // whole, or broken (crashed)
    double mastX = -1, mastY = -1;    // the mast's top, -1: no mast
    bool rotor = false;               // the rotor drawn on the mast's top
    double leverX = -1, leverY = -1;  // the lever's knob, -1: no lever
    bool front = false;               // seen from the front (turning)
};

struct FigurePoseData {
    double hipX = -1, hipY = -1;  // -1: the frame's middle / on the ground
    double shoulderX = -1, shoulderY = -1;
    double lean = 0, turn = 0, head = 0;
    std::string view = "profile";
    Limb nearArm{20, 40}, farArm{-15, 30}, nearLeg{8, 6}, farLeg{-6, 4};
    unsigned show = (1u << kParts) - 1;
    std::string prop = "none";
    double aim = 0;
    // The far hand on the prop's shaft, this far from the near hand towards
    // the shaft's end (below 0: towards its head, the blade); none: free.
    std::optional<double> farGrip;
    double scale = 1.0;                // the bones' lengths, for a smaller frame
    std::string body = "side";         // side, front (facing the viewer) or back
    bool mirror = false;               // facing left
    std::map<int, std::string> marks;  // align point -> "near hand" ...
    std::map<int, Vec2> offsets;       // align point -> moved from its joint by
    Craft craft;
};

}  // namespace

struct FigureBook::Array {
    std::string character;
    Costume costume;
    std::vector<FigurePoseData> frames;
    std::vector<bool> given;
};

namespace {

// The bones of the body (pixels); the widths are radii, the outline goes
// outside them.
struct Bones {
    double torso = 11.0, neck = 1.2, headR = 4.4;
    double upperArm = 6.0, foreArm = 5.5, handR = 1.2;
    double thigh = 7.5, shin = 7.2, foot = 3.0;
    double hipR = 2.4, chestR = 3.0, armR = 1.0, foreR = 0.9, thighR = 1.5, shinR = 1.2, footR = 1.0;
};

struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double k)
{
    return {a.x * k, a.y * k};
}
double Len(Vec a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}
// The unit direction of a bone at angle a (0 down, growing forward).
Vec Dir(double a)
{
    return {std::sin(Rad(a)), std::cos(Rad(a))};
}

// Where the joints lie in the frame.
struct Skeleton {
    Vec hip, chest, shoulder, head;
    Vec elbow[2], hand[2];  // [0] far, [1] near
    Vec knee[2], ankle[2], toe[2];
    double bodyAngle = 0;  // the torso's angle from upright (lean + turn)
    double shinAngle[2]{};
};

// The arm from shoulder s: angles, or the hand on a target (the elbow
// bending down and back). False when the target is out of reach.
bool PlaceArm(const Bones& b, Vec s, const Limb& l, double turn, const std::vector<Point>& aligns, Vec* elbow,
              Vec* hand)
{
    if (l.hand < 0) {
        *elbow = s + Dir(l.a - turn) * b.upperArm;
        *hand = *elbow + Dir(l.a + l.bend - turn) * b.foreArm;
        return true;
    }
    Vec t{l.reachX, l.reachY};
    if (l.hand != kReach) {
        const Point p = aligns[std::size_t(l.hand)];
        t = Vec{p.h + 0.5, p.v + 0.5};
    }
    const Vec d = t - s;
    const double dist = Len(d);
    const double u = b.upperArm, f = b.foreArm;
    if (dist > u + f + 0.35 || dist < std::abs(u - f)) return false;
    const double clamped = std::min(dist, u + f - 1e-6);
    const double toward = std::atan2(d.x, d.y) * 180.0 / kPi;
    const double cosA = (u * u + clamped * clamped - f * f) / (2 * u * clamped);
    const double at = std::acos(std::clamp(cosA, -1.0, 1.0)) * 180.0 / kPi;
    // The elbow below the line to the hand when reaching forward or up.
    const double upper = toward >= 0 ? toward - at : toward + at;
    *elbow = s + Dir(upper) * u;
    *hand = t;
    return true;
}

bool Pose(const Bones& b, const FigurePoseData& p, int w, int h, const std::vector<Point>& aligns, Skeleton* k,
          std::string* fault)
{
    const double body = p.lean + p.turn;
    k->bodyAngle = body;
    k->hip = {p.hipX < 0 ? w / 2.0 : p.hipX, p.hipY < 0 ? 0.0 : p.hipY};
    // The legs hang from the hip, turned with the body.
    for (int side = 0; side < 2; ++side) {
        const Limb& l = side ? p.nearLeg : p.farLeg;
        const double spread = p.body == "side" ? 0.6 : 2.0 * p.scale;
        const Vec hipJoint = k->hip + Vec{side ? spread : -spread, 0};
        k->knee[side] = hipJoint + Dir(l.a - p.turn) * b.thigh;
        k->shinAngle[side] = l.a - l.bend - p.turn;
        k->ankle[side] = k->knee[side] + Dir(k->shinAngle[side]) * b.shin;
        k->toe[side] = k->ankle[side] + Dir(k->shinAngle[side] + 90) * (p.body == "side" ? b.foot : 0.8);
    }
    const Vec up{std::sin(Rad(body)), -std::cos(Rad(body))};
    k->chest = k->hip + up * b.torso;
    k->shoulder = k->hip + up * (b.torso - 1.5);
    k->head = k->chest + up * (b.neck + b.headR);
    // Standing on the ground: the lowest reach of the legs on the last row.
    if (p.hipY < 0) {
        double lowest = -1e9;
        for (int side = 0; side < 2; ++side)
            for (Vec v : {k->ankle[side], k->toe[side]}) lowest = std::max(lowest, v.y + b.footR);
        // The outline's row is the last one: the fill ends one above it.
        const double dy = (h - 1) - std::floor(lowest + 0.5) + 0.0;
        const Vec shift{0, dy};
        for (Vec* v : {&k->hip, &k->chest, &k->shoulder, &k->head}) *v = *v + shift;
        for (int side = 0; side < 2; ++side)
            for (Vec* v : {&k->knee[side], &k->ankle[side], &k->toe[side]}) *v = *v + shift;
    }
    if (p.shoulderX >= 0) {
        const Vec shift = Vec{p.shoulderX, p.shoulderY} - k->shoulder;
        for (Vec* v : {&k->hip, &k->chest, &k->shoulder, &k->head}) *v = *v + shift;
        for (int side = 0; side < 2; ++side)
            for (Vec* v : {&k->knee[side], &k->ankle[side], &k->toe[side]}) *v = *v + shift;
    }
    for (int side = 0; side < 2; ++side) {
        const Limb& l = side ? p.nearArm : p.farArm;
        const double spread = p.body == "side" ? 0.8 : 3.6 * p.scale;
        const Vec s = k->shoulder + Vec{side ? spread : -spread, 0};
        if (!PlaceArm(b, s, l, p.turn, aligns, &k->elbow[side], &k->hand[side])) {
            char at[64];
            std::snprintf(at, sizeof at, " (from the shoulder at %.1f, %.1f)", s.x, s.y);
            char point[48];
            std::snprintf(point, sizeof point, "the point %.1f, %.1f", l.reachX, l.reachY);
            *fault = std::string(side ? "the near" : "the far") + " hand cannot reach " +
                     (l.hand == kReach ? std::string(point) : "align point " + std::to_string(l.hand)) + at;
            return false;
        }
    }
    // Both hands on the shaft: the far hand reaches down it from the near.
    if (p.farGrip && p.prop != "none") {
        Limb grip = p.farArm;
        const Vec on = k->hand[1] - Dir(p.aim) * *p.farGrip;
        grip.hand = kReach;
        grip.reachX = on.x;
        grip.reachY = on.y;
        const double spread = p.body == "side" ? 0.8 : 3.6 * p.scale;
        if (!PlaceArm(b, k->shoulder + Vec{-spread, 0}, grip, p.turn, aligns, &k->elbow[0], &k->hand[0])) {
            *fault = "the far hand cannot reach the shaft";
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Painting

// Which parts the outline parts where they overlap: the far limbs and the
// machine's back from what lies in front of them, and everything from the
// near arm, a prop or the machine's front lying over it, so that the limbs
// read apart.
bool PartsSeparate(int lower, int upper)
{
    return lower == kFarArm || lower == kFarLeg || lower == kCraftBack || upper == kNearArm || upper == kProp ||
           upper == kCraftFront;
}

// The figure's shapes on the kit's painter: limbs, discs and pixels in the
// costume's materials, each part a layer of its own (the later part lies in
// front), shaded by the figure's light; the painter's outline parts the
// parts as PartsSeparate says.
class FigureBrush {
public:
    FigureBrush(Painter& p, const Costume& costume) : p_(p), costume_(costume) { p.OutlineBetween(PartsSeparate); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < p_.Width() && y < p_.Height(); }

    // Light from the upper left: a pixel whose normal n (unit-ish, from the
    // shape's axis) faces it is lit. Tone 0 (shadow) .. 2 (light), 3
    // highlight.
    static UInt8 Tone(Vec n, bool far, bool shiny, bool lifted = false)
    {
        const double lit = Lit(n.x, n.y);
        int t = lit > 0.78 && shiny ? 3 : lit > 0.3 ? 2 : lit < -0.35 ? 0 : 1;
        if (far) t = std::max(0, std::min(t, 2) - 1);
        if (lifted) t = std::min(2, t + 1);  // the near arm a tone lighter than the body it crosses
        return UInt8(t);
    }

    // A capsule from a (radius ra) to b (radius rb); material by the
    // position along it (before `split` m0, from there m1).
    void Capsule(Vec a, Vec b, double ra, double rb, Material m0, Material m1, double split, Part part, bool far,
                 bool shiny = false)
    {
        const int x0 = int(std::floor(std::min(a.x - ra, b.x - rb))) - 1;
        const int x1 = int(std::ceil(std::max(a.x + ra, b.x + rb))) + 1;
        const int y0 = int(std::floor(std::min(a.y - ra, b.y - rb))) - 1;
        const int y1 = int(std::ceil(std::max(a.y + ra, b.y + rb))) + 1;
        const Vec d = b - a;
        const double len2 = std::max(1e-9, d.x * d.x + d.y * d.y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (!Inside(x, y)) continue;
                const Vec p{x + 0.5, y + 0.5};
                const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0, 1.0);
                const Vec c = a + d * t;
                const double r = ra + (rb - ra) * t;
                const Vec off = p - c;
                const double dist = Len(off);
                if (dist > r + 0.05) continue;
                Put(x, y, t < split ? m0 : m1, part,
                    Tone(off * (1.0 / std::max(r, 0.5)), far, shiny,
                         part == kNearArm && (t < split ? m0 : m1) != kSkin));
            }
    }
    void Disc(Vec c, double r, Material m, Part part, bool far, bool shiny = false)
    {
        Capsule(c, c, r, r, m, m, 2.0, part, far, shiny);
    }
    void Put(int x, int y, Material m, Part part, UInt8 tone) { p_.Put(x, y, costume_.tones[m], 1 + tone, part); }

private:
    Painter& p_;
    const Costume& costume_;
};

// The head: a round skull, the hair over its top and back, an eye and a
// nose in profile, two eyes from the front, hair all over from behind.
void PaintHead(FigureBrush& p, const Bones& b, const Costume& costume, Vec c, double angle, const std::string& view)
{
    const double r = b.headR;
    const double ca = std::cos(Rad(angle)), sa = std::sin(Rad(angle));
    // From frame to head coordinates (x forward, y down, turned with the head).
    auto local = [&](Vec q) {
        const Vec d = q - c;
        return Vec{d.x * ca + d.y * sa, -d.x * sa + d.y * ca};
    };
    auto world = [&](Vec l) { return c + Vec{l.x * ca - l.y * sa, l.x * sa + l.y * ca}; };
    const int x0 = int(std::floor(c.x - r - 2)), x1 = int(std::ceil(c.x + r + 2));
    const int y0 = int(std::floor(c.y - r - 2)), y1 = int(std::ceil(c.y + r + 2));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec l = local(Vec{x + 0.5, y + 0.5});
            if (Len(l) > r + 0.05) continue;
            bool hair = false;
            if (view == "back" || costume.hood)
                hair = l.y < 2.6 || costume.hood;
            else if (view == "front")
                hair = l.y < -1.6 || (std::abs(l.x) > r - 1.2 && l.y < 1.0);
            else
                hair = l.y < -1.4 || (l.x < -0.6 && l.y < 2.2);
            if (costume.hood && view != "back" && l.x > -0.5 && l.y > -2.0 && l.y < 3.5) hair = false;
            if (costume.beard && view != "back" && l.y > 1.2) hair = true;
            const Vec n{(x + 0.5 - c.x) / r, (y + 0.5 - c.y) / r};
            p.Put(x, y, hair ? kHair : kSkin, kHead, FigureBrush::Tone(n, false, hair));
        }
    auto dot = [&](Vec l, Material m, UInt8 tone) {
        const Vec q = world(l);
        p.Put(int(std::floor(q.x)), int(std::floor(q.y)), m, kHead, tone);
    };
    if (view == "profile") {
        dot({2.3, 0.2}, kEye, 1);
        dot({r + 0.6, 0.9}, kSkin, 1);  // the nose
        dot({0.0, 0.8}, kSkin, 0);      // the ear's shadow
    } else if (view == "front") {
        dot({-1.6, 0.2}, kEye, 1);
        dot({1.6, 0.2}, kEye, 1);
        dot({0.0, 2.4}, kSkin, 0);
    }
}

// The things held that the game carries as sprites of their own (a rock or
// a bomb about to be thrown, a henchman's weapon, the guard's crossbow):
// the game touches them by their own rects, not as the holder's body.
bool PropOfItsOwn(const std::string& prop)
{
    return prop == "rock" || prop == "bomb" || prop == "bucket" || prop == "shovel" || prop == "crossbow";
}

// A prop in the near hand, at its aim.
void PaintProp(FigureBrush& p, const std::string& prop, Vec hand, double aim, double scale)
{
    const Vec d = Dir(aim);
    if (prop == "shield") {
        // A round shield face-on, its boss at the hand.
        // (smaller with a smaller figure)
        const double r = std::min(1.0, scale);
        p.Disc(hand + Vec{1.5 * r, 0}, 4.6 * r, kMetal, kProp, false, true);
        p.Disc(hand + Vec{1.5 * r, 0}, 3.4 * r, kCloth, kProp, false);
        p.Disc(hand + Vec{1.5 * r, 0}, 1.0, kMetal, kProp, false, true);
    } else if (prop == "bomb") {
        // A black iron ball held by its top, its fuse up.
        p.Disc(hand + Vec{0.4, 1.6}, 2.2, kStone, kProp, false, true);
        p.Capsule(hand + Vec{1.5, -0.8}, hand + Vec{2.6, -2.2}, 0.4, 0.4, kTrim, kTrim, 2, kProp, false);
    } else if (prop == "rock") {
        p.Disc(hand + Vec{0.5, -1.2}, 1.8, kStone, kProp, false, true);
    } else if (prop == "bucket") {
        p.Capsule(hand + Vec{0, 2}, hand + Vec{0, 6}, 2.6, 2.2, kWood, kWood, 2, kProp, false);
        p.Capsule(hand + Vec{-2.2, 3}, hand + Vec{2.2, 3}, 0.5, 0.5, kMetal, kMetal, 2, kProp, false);
    } else if (prop == "goblet") {
        p.Capsule(hand + Vec{0.5, -3.5}, hand + Vec{0.5, -1.5}, 1.6, 0.7, kMetal, kMetal, 2, kProp, false, true);
        p.Capsule(hand + Vec{0.5, -1.5}, hand + Vec{0.5, 1.0}, 0.5, 0.9, kMetal, kMetal, 2, kProp, false, true);
    } else if (prop == "book") {
        p.Capsule(hand + Vec{-1.5, -1}, hand + Vec{2.5, -1}, 1.6, 1.6, kCloth, kCloth, 2, kProp, false);
    } else if (prop == "spoon") {
        p.Capsule(hand - d * 3, hand + d * 6, 0.5, 0.5, kWood, kWood, 2, kProp, false);
        p.Disc(hand + d * 7, 1.4, kWood, kProp, false);
    } else if (prop == "shovel") {
        // A long ash handle with a grip across its end, and a broad iron
        // blade.
        const Vec across{-d.y, d.x};
        p.Capsule(hand - d * 9, hand + d * 7, 0.6, 0.6, kWood, kWood, 2, kProp, false);
        p.Capsule(hand - d * 9 - across * 1.4, hand - d * 9 + across * 1.4, 0.5, 0.5, kWood, kWood, 2, kProp, false);
        p.Capsule(hand + d * 7.5, hand + d * 12, 2.7, 2.0, kIron, kIron, 2, kProp, false, true);
    } else if (prop == "crossbow") {
        // The stock along the aim, the bow across its end.
        p.Capsule(hand - d * 4, hand + d * 6, 0.7, 0.7, kWood, kWood, 2, kProp, false);
        const Vec across{-d.y, d.x};
        p.Capsule(hand + d * 5 - across * 4, hand + d * 5 + across * 4, 0.5, 0.5, kMetal, kMetal, 2, kProp, false,
                  true);
    } else if (prop == "rope") {
        p.Capsule(hand + Vec{0, -40}, hand + Vec{0, 40}, 0.7, 0.7, kWood, kWood, 2, kFarArm, false);
    }
}

// The flying machine, in the machine's own coordinates: u forward along its
// skid, v down, from the skid's middle at its bottom; tilted forward by its
// tilt. Seen from the side the tub lies before the pilot and the engine
// behind his back; seen from the front the tub is short and the skids two
// stubs either side.
void PaintCraft(FigureBrush& p, const Craft& c)
{
    const Turn tilted = TurnBy(Rad(c.tilt), c.x, c.y);
    auto at = [&](double u, double v) {
        const auto [x, y] = tilted(u, v);
        return Vec{x, y};
    };
    const bool broken = c.state == "broken";
    const Vec engineTop = c.front ? at(0, -17) : at(-6.5, -17);
    if (c.front) {
        for (double side : {-1.0, 1.0}) {
            p.Capsule(at(side * 5, -1.2), at(side * 8, -1.2), 1.0, 1.0, kIron, kIron, 2, kCraftFront, false);
            p.Capsule(at(side * 6, -2), at(side * 5, -4), 0.6, 0.6, kIron, kIron, 2, kCraftFront, false);
        }
        p.Capsule(at(-4.5, -5), at(4.5, -5), 2.4, 2.4, kCraft, kCraft, 2, kCraftFront, false);
        p.Capsule(at(-5.5, -7.4), at(5.5, -7.4), 0.5, 0.5, kTrim, kTrim, 2, kCraftFront, false, true);
        p.Capsule(engineTop, at(0, -9), 2.0, 2.4, kIron, kIron, 2, kCraftBack, false);
    } else {
        // The skid, curled up at its front, and its two struts.
        p.Capsule(at(-12, -1.2), at(broken ? 2 : 9, -1.2), 1.0, 1.0, kIron, kIron, 2, kCraftFront, false);
        if (broken)
            p.Capsule(at(4, -0.8), at(10, 1.5), 1.0, 0.9, kIron, kIron, 2, kCraftFront, false);
        else
            p.Capsule(at(9, -1.2), at(12, -3.6), 1.0, 0.8, kIron, kIron, 2, kCraftFront, false);
        for (double u : {-8.0, 4.0}) p.Capsule(at(u, -2), at(u, -3.6), 0.6, 0.6, kIron, kIron, 2, kCraftFront, false);
        // The tub and its nose, brass along the rim.
        p.Capsule(at(-8, -5), at(7, -5), 2.3, 2.3, kCraft, kCraft, 2, kCraftFront, false);
        p.Capsule(at(7, -5), at(11, -6.8), 2.1, 1.4, kCraft, kCraft, 2, kCraftFront, false);
        p.Capsule(at(-9.5, -7.6), at(8, -7.6), 0.5, 0.5, kTrim, kTrim, 2, kCraftFront, false, true);
        if (broken)
            for (int k = 0; k < 4; ++k) {
                const Vec q = at(-1 + k * 0.7, -6.8 + k * 1.1);
                p.Put(int(std::floor(q.x)), int(std::floor(q.y)), kCraft, kCraftFront, 0);
            }
        // The engine behind his back, its exhaust at the bottom.
        p.Capsule(engineTop, at(-6.5, -9), 2.0, 2.4, kIron, kIron, 2, kCraftBack, false);
        p.Capsule(at(-9.5, -10), at(-11.5, -8), 0.7, 0.7, kIron, kIron, 2, kCraftBack, false);
        if (c.leverX >= 0) {
            const Vec knob{c.leverX, c.leverY};
            p.Capsule(at(5, -7), knob, 0.5, 0.5, kIron, kIron, 2, kCraftFront, false);
            p.Disc(knob, 1.1, kTrim, kCraftFront, false, true);
        }
    }
    if (c.mastX >= 0) {
        const Vec top{c.mastX, c.mastY};
        if (broken) {
            // Snapped halfway and bent over.
            const Vec half = engineTop + (top - engineTop) * 0.5;
            p.Capsule(engineTop, half, 0.6, 0.6, kIron, kIron, 2, kCraftBack, false);
            p.Capsule(half, half + Vec{5, 2}, 0.6, 0.6, kIron, kIron, 2, kCraftBack, false);
        } else {
            p.Capsule(engineTop, top, 0.6, 0.6, kIron, kIron, 2, kCraftBack, false);
            if (c.rotor) {
                p.Capsule(top + Vec{-10.5, 0.5}, top + Vec{10.5, 0.5}, 0.6, 0.6, kIron, kIron, 2, kCraftBack, false);
                p.Disc(top, 1.3, kTrim, kCraftBack, false, true);
            }
        }
    }
}

void PaintFigure(FigureBrush& p, const Bones& b, const Costume& costume, const FigurePoseData& pose, const Skeleton& k)
{
    if (pose.craft.on) PaintCraft(p, pose.craft);
    auto shown = [&](Part part) { return (pose.show >> part) & 1u; };
    const bool sideView = pose.body == "side";
    for (int side = 0; side < 2; ++side) {
        const bool far = side == 0 && pose.body == "side";
        const Part arm = side == 0 ? kFarArm : kNearArm, leg = side == 0 ? kFarLeg : kNearLeg;
        const double hipSpread = pose.body == "side" ? 0.6 : 2.0 * pose.scale;
        const double shoulderSpread = pose.body == "side" ? 0.8 : 3.6 * pose.scale;
        if (shown(leg)) {
            p.Capsule(k.hip + Vec{side == 0 ? -hipSpread : hipSpread, 0}, k.knee[side], b.thighR, b.thighR * 0.9,
                      costume.legs, costume.legs, 2, leg, far);
            p.Capsule(k.knee[side], k.ankle[side], b.thighR * 0.9, b.shinR, costume.legs, costume.shoes,
                      costume.bootTop, leg, far);
            p.Capsule(k.ankle[side], k.toe[side], b.footR + 0.2, b.footR, costume.shoes, costume.shoes, 2, leg, far);
        }
        if (shown(arm)) {
            const Vec sh = k.shoulder + Vec{side == 0 ? -shoulderSpread : shoulderSpread, 0};
            p.Capsule(sh, k.elbow[side], b.armR + 0.2, b.armR, costume.sleeve, costume.sleeve, 2, arm, far);
            p.Capsule(k.elbow[side], k.hand[side], b.armR, b.foreR, costume.sleeve, costume.sleeve, 2, arm, far);
            p.Disc(k.hand[side], b.handR, kSkin, arm, far);
        }
    }
    if (shown(kTorso)) {
        const double broad = sideView ? 1.0 : 1.45;  // seen from the front or back the body is broader
        p.Capsule(k.hip, k.chest, b.hipR * broad, b.chestR * broad, costume.sleeve, costume.sleeve, 2, kTorso, false);
        // The belt across the hip.
        const Vec up{std::sin(Rad(k.bodyAngle)), -std::cos(Rad(k.bodyAngle))};
        const Vec across{-up.y, up.x};
        const Vec belt = k.hip + up * 1.2;
        p.Capsule(belt - across * b.hipR, belt + across * b.hipR, 0.5, 0.5, costume.belt, costume.belt, 2, kTorso,
                  false);
        // The hips in the trousers' cloth.
        p.Capsule(k.hip + up * 0.2 - across * 1.2, k.hip + up * 0.2 + across * 1.2, 1.4, 1.4, costume.legs,
                  costume.legs, 2, kTorso, false);
    }
    if (shown(kHead) && pose.view != "none")
        PaintHead(p, b, costume, k.head, k.bodyAngle * 0.5 + pose.head,
                  sideView               ? pose.view
                  : pose.body == "front" ? "front"
                                         : "back");
    if (pose.prop != "none") PaintProp(p, pose.prop, k.hand[1], pose.aim, pose.scale);
}

// ---------------------------------------------------------------------------
// Reading the tables

std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> w;
    std::stringstream ss(s);
    for (std::string t; ss >> t;) w.push_back(t);
    return w;
}

bool Number(const std::string& s, double* out)
{
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v) || std::abs(v) > 4096) return false;
    *out = v;
    return true;
}

// Applies one setting ("near arm 20 40") to the pose.
bool Apply(const std::vector<std::string>& w, FigurePoseData* p)
{
    if (w.empty()) return false;
    const std::string& k = w[0];
    auto num = [&](std::size_t i, double* v) { return i < w.size() && Number(w[i], v); };
    if ((k == "near" || k == "far") && w.size() >= 3) {
        if (w[1] == "grip") {
            if (k != "far" || w.size() != 3) return false;
            if (w[2] == "free") {
                p->farGrip.reset();
                return true;
            }
            double v = 0;
            if (!num(2, &v)) return false;
            p->farGrip = v;
            return true;
        }
        const bool near = k == "near";
        Limb* l = w[1] == "arm"                       ? (near ? &p->nearArm : &p->farArm)
                  : w[1] == "leg"                     ? (near ? &p->nearLeg : &p->farLeg)
                  : w[1] == "hand" || w[1] == "reach" ? (near ? &p->nearArm : &p->farArm)
                                                      : nullptr;
        if (!l) return false;
        if (w[1] == "reach") {
            if (w.size() != 4 || !num(2, &l->reachX) || !num(3, &l->reachY)) return false;
            l->hand = kReach;
            return true;
        }
        if (w[1] == "hand") {
            if (w.size() != 3) return false;
            if (w[2] == "free") {
                l->hand = -1;
                return true;
            }
            double v = 0;
            if (!num(2, &v) || v < 0 || v > 7 || v != std::floor(v)) return false;
            l->hand = int(v);
            return true;
        }
        if (w.size() != 4 || !num(2, &l->a) || !num(3, &l->bend)) return false;
        if (w[1] == "arm") l->hand = -1;
        return true;
    }
    if (k == "hip" && w.size() == 3) {
        if (!num(1, &p->hipX)) return false;
        if (w[2] == "ground") {
            p->hipY = -1;
            return true;
        }
        return num(2, &p->hipY) && p->hipY >= 0;
    }
    if (k == "craft") {
        Craft& c = p->craft;
        if (w.size() == 2 && w[1] == "none") {
            c = Craft{};
            return true;
        }
        if (w.size() == 3 && w[1] == "state") {
            c.state = w[2];
            return w[2] == "whole" || w[2] == "broken";
        }
        if (w.size() == 3 && w[1] == "view") {
            c.front = w[2] == "front";
            return w[2] == "front" || w[2] == "side";
        }
        c.on = true;
        return w.size() == 4 && num(1, &c.x) && num(2, &c.y) && num(3, &c.tilt);
    }
    if ((k == "mast" || k == "lever") && w.size() >= 2) {
        double* x = k == "mast" ? &p->craft.mastX : &p->craft.leverX;
        double* y = k == "mast" ? &p->craft.mastY : &p->craft.leverY;
        if (w.size() == 2 && w[1] == "none") {
            *x = *y = -1;
            return true;
        }
        return w.size() == 3 && num(1, x) && num(2, y) && *x >= 0 && *y >= 0;
    }
    if (k == "rotor" && w.size() == 2) {
        p->craft.rotor = w[1] == "yes";
        return w[1] == "yes" || w[1] == "no";
    }
    if (k == "shoulder" && w.size() == 3) return num(1, &p->shoulderX) && num(2, &p->shoulderY);
    if (k == "lean" && w.size() == 2) return num(1, &p->lean);
    if (k == "turn" && w.size() == 2) return num(1, &p->turn);
    if (k == "head" && w.size() == 2) return num(1, &p->head);
    if (k == "aim" && w.size() == 2) return num(1, &p->aim);
    if (k == "body" && w.size() == 2) {
        p->body = w[1];
        return w[1] == "side" || w[1] == "front" || w[1] == "back";
    }
    if (k == "mirror" && w.size() == 2) {
        p->mirror = w[1] == "yes";
        return w[1] == "yes" || w[1] == "no";
    }
    if (k == "scale" && w.size() == 2) return num(1, &p->scale) && p->scale >= 0.5 && p->scale <= 1.5;
    if (k == "view" && w.size() == 2) {
        p->view = w[1];
        return w[1] == "profile" || w[1] == "front" || w[1] == "back" || w[1] == "none";
    }
    if (k == "hold" && w.size() == 2) {
        static const char* const kProps[] = {"none",  "shield", "rock", "bucket",   "goblet", "book",
                                             "spoon", "shovel", "rope", "crossbow", "bomb"};
        p->prop = w[1];
        return std::find_if(std::begin(kProps), std::end(kProps), [&](const char* s) { return w[1] == s; }) !=
               std::end(kProps);
    }
    if (k == "show" && w.size() >= 2) {
        unsigned show = 0;
        for (std::size_t i = 1; i < w.size(); ++i) {
            // "none": the props and the flying machine alone.
            static const std::pair<const char*, unsigned> kShown[] = {
                {"all", (1u << kParts) - 1}, {"head", 1u << kHead},
                {"torso", 1u << kTorso},     {"narm", 1u << kNearArm},
                {"farm", 1u << kFarArm},     {"nleg", 1u << kNearLeg},
                {"fleg", 1u << kFarLeg},     {"none", 0u}};
            const auto it =
                std::find_if(std::begin(kShown), std::end(kShown), [&](const auto& e) { return w[i] == e.first; });
            if (it != std::end(kShown))
                show |= it->second;
            else
                return false;
        }
        p->show = show | 1u << kProp;
        return true;
    }
    if (k == "mark" && w.size() == 4) {
        double v = 0;
        if (!num(1, &v) || v < 0 || v > 7 || v != std::floor(v)) return false;
        const std::string what = w[2] + " " + w[3];
        if (w[2] != "near" && w[2] != "far") return false;
        if (w[3] != "hand" && w[3] != "shoulder" && w[3] != "foot") return false;
        p->marks[int(v)] = what;
        return true;
    }
    if (k == "offset" && w.size() == 4) {
        double v = 0;
        Vec2 d;
        if (!num(1, &v) || v < 0 || v > 7 || v != std::floor(v) || !num(2, &d.x) || !num(3, &d.y)) return false;
        p->offsets[int(v)] = d;
        return true;
    }
    return false;
}

// What each setting looks like, by its name (the first word, or the first
// two of a limb's): told when a setting does not read.
const std::map<std::string, std::string>& SettingForms()
{
    static const std::map<std::string, std::string> forms = {
        {"hip", "hip <x> <y>|ground"},
        {"lean", "lean <degrees>"},
        {"turn", "turn <degrees>"},
        {"head", "head <degrees>"},
        {"view", "view profile|front|back|none"},
        {"near arm", "near arm <degrees> <elbow degrees>"},
        {"far arm", "far arm <degrees> <elbow degrees>"},
        {"near leg", "near leg <degrees> <knee degrees>"},
        {"far leg", "far leg <degrees> <knee degrees>"},
        {"near hand", "near hand <align point 0-7>|free"},
        {"far hand", "far hand <align point 0-7>|free"},
        {"near reach", "near reach <x> <y>"},
        {"far reach", "far reach <x> <y>"},
        {"far grip", "far grip <pixels>|free"},
        {"shoulder", "shoulder <x> <y>"},
        {"show", "show all|none|<parts: head torso narm farm nleg fleg>"},
        {"hold", "hold none|shield|rock|bucket|goblet|book|spoon|shovel|rope|crossbow|bomb"},
        {"craft", "craft <x> <y> <tilt>|none, craft state whole|broken or craft view side|front"},
        {"mast", "mast <x> <y>|none"},
        {"lever", "lever <x> <y>|none"},
        {"rotor", "rotor yes|no"},
        {"aim", "aim <degrees>"},
        {"scale", "scale <0.5 to 1.5>"},
        {"body", "body side|front|back"},
        {"mirror", "mirror yes|no"},
        {"mark", "mark <align point 0-7> near|far hand|shoulder|foot"},
        {"offset", "offset <align point 0-7> <dx> <dy>"},
    };
    return forms;
}

// Applies the settings fields[from..] to the pose; the fault of the first
// that does not read ("" when all do).
std::string ApplyAll(const std::vector<std::string>& fields, std::size_t from, FigurePoseData* p)
{
    for (std::size_t i = from; i < fields.size(); ++i) {
        const std::vector<std::string> w = Words(fields[i]);
        if (Apply(w, p)) continue;
        if (w.empty()) return "an empty setting";
        const bool limb = (w[0] == "near" || w[0] == "far") && w.size() > 1;
        const std::string name = limb ? w[0] + " " + w[1] : w[0];
        const auto form = SettingForms().find(name);
        if (form == SettingForms().end()) return "unknown setting \"" + name + "\"";
        return "the setting \"" + fields[i] + "\" does not read: expected \"" + form->second + "\"";
    }
    return "";
}

// The costumes' materials by the names the costumes table gives them.
const std::map<std::string, Material>& MaterialNames()
{
    static const std::map<std::string, Material> names = {
        {"skin", kSkin},   {"hair", kHair},   {"shirt", kShirt}, {"pants", kPants}, {"boots", kBoots},
        {"eye", kEye},     {"metal", kMetal}, {"wood", kWood},   {"cloth", kCloth}, {"stone", kStone},
        {"craft", kCraft}, {"trim", kTrim},   {"iron", kIron},
    };
    return names;
}

// Numbers from the words of a field, each within [low, high].
bool Numbers(const std::vector<std::string>& w, std::size_t from, std::size_t count, double low, double high,
             double* out)
{
    if (w.size() != from + count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!Number(w[from + i], &out[i]) || out[i] < low || out[i] > high) return false;
    return true;
}

// Applies one line of the costumes table (its fields) to the costume; the
// fault ("" when it reads).
std::string ApplyCostumeLine(const std::vector<std::string>& f, Costume* c)
{
    const std::vector<std::string> head = Words(f[0]);
    const auto material = [&](const std::string& name, Material* m) {
        const auto it = MaterialNames().find(name);
        if (it == MaterialNames().end()) return false;
        *m = it->second;
        return true;
    };
    if (head.size() == 1 && MaterialNames().count(head[0])) {
        double hs[2], v[5], highlight[3];
        const bool ok = (f.size() == 3 || f.size() == 4) && Numbers(Words(f[1]), 0, 2, 0, 360, hs) &&
                        hs[1] <= 1 && Numbers(Words(f[2]), 0, 5, 0, 1, v) &&
                        (f.size() == 3 || (Words(f[3]).size() == 4 && Words(f[3])[0] == "highlight" &&
                                           Numbers(Words(f[3]), 1, 3, 0, 360, highlight) && highlight[1] <= 1 &&
                                           highlight[2] <= 1));
        if (!ok)
            return "expected \"" + head[0] +
                   " | <hue> <saturation> | <outline> <shadow> <middle> <light> <highlight>\" (hue 0 to 360, the "
                   "others 0 to 1), then \"| highlight <hue> <saturation> <value>\" or nothing";
        Shades& t = c->tones[MaterialNames().at(head[0])];
        t = ShadesOfValues(hs[0], hs[1], {v[0], v[1], v[2], v[3], v[4]});
        if (f.size() == 4) {
            t.tone[4] = Hsv15(highlight[0], highlight[1], highlight[2]);
            if (t.tone[4] == kKeyColour) t.tone[4] = Rgb15(30, 30, 30);  // never the key colour
        }
        return "";
    }
    if (f.size() != 1) return "expected one field";
    if (!head.empty() && (head[0] == "sleeve" || head[0] == "legs" || head[0] == "shoes" || head[0] == "belt")) {
        Material* worn = head[0] == "sleeve" ? &c->sleeve
                         : head[0] == "legs" ? &c->legs
                         : head[0] == "shoes" ? &c->shoes
                                              : &c->belt;
        if (head.size() != 2) return "expected \"" + head[0] + " <material>\"";
        if (!material(head[1], worn)) return "unknown material \"" + head[1] + "\"";
        return "";
    }
    if (head.size() >= 2 && head[0] == "boot" && head[1] == "top") {
        if (!Numbers(head, 2, 1, 0, 1, &c->bootTop)) return "expected \"boot top <0 to 1>\"";
        return "";
    }
    if (!head.empty() && (head[0] == "hood" || head[0] == "beard")) {
        if (head.size() != 2 || (head[1] != "yes" && head[1] != "no")) return "expected \"" + head[0] + " yes|no\"";
        (head[0] == "hood" ? c->hood : c->beard) = head[1] == "yes";
        return "";
    }
    return "unknown setting \"" + (head.empty() ? std::string() : head[0]) + "\"";
}

// ---------------------------------------------------------------------------
// The contact sheet

constexpr UInt16 kSheetGround = Rgb15(19, 21, 23);
constexpr UInt16 kSheetBox = Rgb15(15, 17, 19);
constexpr UInt16 kSheetText = Rgb15(3, 4, 6);

}  // namespace

struct FigureBook::Wardrobe {
    std::map<std::string, Costume> costumes;
};

FigureBook::FigureBook() = default;
FigureBook::~FigureBook() = default;

bool FigureBook::ReadCostumes(const std::string& path, Wardrobe* wardrobe)
{
    // A costume of its own (not like another) gives every material: the
    // line each starts on and the materials it gives.
    struct Whole {
        std::string name, line;
        int lineNo = 0;
        std::array<bool, kMaterials> given{};
    };
    std::deque<Whole> wholes;  // (which keeps `whole` where it is)
    Costume* current = nullptr;
    Whole* whole = nullptr;  // the costume read, when one of its own
    const bool read = ReadTable(
        path,
        [&](int lineNo, const std::vector<std::string>& f) -> std::string {
            const std::vector<std::string> head = Words(f[0]);
            if (!head.empty() && head[0] == "costume") {
                const std::vector<std::string> like = f.size() == 2 ? Words(f[1]) : std::vector<std::string>{};
                if (head.size() != 2 || f.size() > 2 || (f.size() == 2 && (like.size() != 2 || like[0] != "like")))
                    return "expected \"costume <name>\" or \"costume <name> | like <costume>\"";
                if (wardrobe->costumes.count(head[1])) return "the costume \"" + head[1] + "\" is given twice";
                Costume c;
                whole = nullptr;
                if (f.size() == 2) {
                    const auto base = wardrobe->costumes.find(like[1]);
                    if (base == wardrobe->costumes.end()) return "unknown costume \"" + like[1] + "\"";
                    c = base->second;
                } else {
                    whole = &wholes.emplace_back(Whole{head[1], f[0], lineNo, {}});
                }
                current = &wardrobe->costumes.emplace(head[1], c).first->second;
                return "";
            }
            if (!current) return "expected a \"costume\" line first";
            if (std::string fault = ApplyCostumeLine(f, current); !fault.empty()) return fault;
            const auto m = head.size() == 1 ? MaterialNames().find(head[0]) : MaterialNames().end();
            if (whole && m != MaterialNames().end()) whole->given[m->second] = true;
            return "";
        },
        Fail);
    if (!read) return false;
    for (const Whole& w : wholes)
        for (const auto& [material, m] : MaterialNames())
            if (!w.given[m]) {
                Fail(path + ":" + std::to_string(w.lineNo) + ": cannot read \"" + w.line + "\": the costume \"" +
                     w.name + "\" gives no tones for \"" + material + "\"");
                return false;
            }
    return true;
}

bool FigureBook::ReadFile(const std::string& path, const Wardrobe& wardrobe)
{
    std::string character, costume;
    Array* current = nullptr;
    FigurePoseData last;
    return ReadTable(
        path,
        [&](int, const std::vector<std::string>& f) -> std::string {
            const std::vector<std::string> head = Words(f[0]);
            std::string fault;
            if (!head.empty() && head[0] == "character") {
                const std::vector<std::string> c = f.size() == 2 ? Words(f[1]) : std::vector<std::string>{};
                if (head.size() != 2 || f.size() != 2 || c.size() != 2 || c[0] != "costume") {
                    fault = "expected \"character <name> | costume <costume>\"";
                } else {
                    character = head[1];
                    costume = c[1];
                    characters_.push_back({character, {}});
                    if (!wardrobe.costumes.count(costume))
                        fault = "unknown costume \"" + costume + "\" (not in " + kCostumesFile + ")";
                }
            } else if (!head.empty() && head[0] == "array") {
                if (head.size() != 2) {
                    fault = "expected \"array <name> | <settings>...\"";
                } else if (character.empty()) {
                    fault = "an array before the file's \"character\" line";
                } else if (arrays_.count(head[1])) {
                    fault = "the array \"" + head[1] + "\" is posed twice";
                } else {
                    auto a = std::make_unique<Array>();
                    a->character = character;
                    a->costume = wardrobe.costumes.at(costume);
                    last = FigurePoseData{};
                    fault = ApplyAll(f, 1, &last);
                    current = a.get();
                    characters_.back().arrays.push_back(head[1]);
                    arrays_[head[1]] = std::move(a);
                }
            } else if (head.size() == 1 && current) {
                int first = 0, lastIndex = 0;
                const std::size_t dash = head[0].find('-');
                bool ok = false;
                try {
                    first = std::stoi(head[0].substr(0, dash));
                    lastIndex = dash == std::string::npos ? first : std::stoi(head[0].substr(dash + 1));
                    ok = first >= 0 && lastIndex >= first && lastIndex < 64 &&
                         head[0].find_first_not_of("0123456789-") == std::string::npos;
                } catch (...) {
                    ok = false;
                }
                if (!ok) fault = "expected a frame \"<index>\" or \"<first>-<last>\" (0 to 63, first to last)";
                if (fault.empty()) fault = ApplyAll(f, 1, &last);
                if (fault.empty()) {
                    if (int(current->frames.size()) <= lastIndex) {
                        current->frames.resize(std::size_t(lastIndex + 1));
                        current->given.resize(std::size_t(lastIndex + 1), false);
                    }
                    for (int i = first; i <= lastIndex; ++i) {
                        if (current->given[std::size_t(i)] && fault.empty())
                            fault = "frame " + std::to_string(i) + " is posed twice";
                        current->frames[std::size_t(i)] = last;
                        current->given[std::size_t(i)] = true;
                    }
                }
            } else {
                fault = current
                            ? "expected a frame line \"<index> | <settings>...\", an \"array\" or a \"character\" line"
                            : "expected a \"character\" line, then \"array\" lines";
            }
            return fault;
        },
        Fail);
}

bool FigureBook::Read(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt" && e.path().filename() != kCostumesFile)
            files.push_back(e.path().string());
    if (ec) {
        Fail("cannot list " + folder);
        return false;
    }
    std::sort(files.begin(), files.end());
    Wardrobe wardrobe;
    if (!ReadCostumes(folder + "/" + kCostumesFile, &wardrobe)) return false;
    for (const std::string& f : files)
        if (!ReadFile(f, wardrobe)) return false;
    return true;
}

bool FigureBook::CheckOne(const std::string& name, int count) const
{
    const Array& a = *arrays_.at(name);
    if (count < 0) {
        Fail("the array \"" + name + "\" is not in the frame list");
        return false;
    }
    if (int(a.frames.size()) != count) {
        Fail("\"" + name + "\" has " + std::to_string(count) + " frames; its table poses " +
             std::to_string(a.frames.size()));
        return false;
    }
    for (std::size_t i = 0; i < a.given.size(); ++i)
        if (!a.given[i]) {
            Fail("\"" + name + "\" has no pose for frame " + std::to_string(i));
            return false;
        }
    return true;
}

bool FigureBook::Draw(const std::string& array, int index, int width, int height, const std::vector<Point>& aligns,
                      FigurePicture* out) const
{
    const Array& a = *arrays_.at(array);
    const FigurePoseData& pose = a.frames.at(std::size_t(index));
    const Costume& costume = a.costume;
    Bones bones;
    for (double* len :
         {&bones.torso, &bones.neck, &bones.upperArm, &bones.foreArm, &bones.thigh, &bones.shin, &bones.foot})
        *len *= pose.scale;
    // A smaller figure keeps a bigger head on shorter legs, as small
    // figures are drawn, so that his face still reads.
    if (pose.scale < 1) {
        for (double* len : {&bones.thigh, &bones.shin}) *len *= 0.4 + 0.6 * pose.scale;
        bones.neck = 0;
    }
    bones.headR *= std::sqrt(pose.scale);
    bones.hipR *= std::sqrt(pose.scale);
    bones.chestR *= std::sqrt(pose.scale);
    // A bigger person has stouter limbs; a smaller one keeps them wide
    // enough to read.
    if (pose.scale > 1)
        for (double* r : {&bones.armR, &bones.foreR, &bones.thighR, &bones.shinR, &bones.footR, &bones.handR})
            *r *= std::sqrt(pose.scale);
    Skeleton k;
    std::string fault;
    if (!Pose(bones, pose, width, height, aligns, &k, &fault)) {
        Fail(array + "[" + std::to_string(index) + "]: " + fault);
        return false;
    }
    Painter p(width, height);
    FigureBrush brush(p, costume);
    PaintFigure(brush, bones, costume, pose, k);
    // A pose that reaches out of the frame would be drawn cut off: the
    // frame's picture must hold the whole figure.
    if (const std::string cut = p.Cut(); !cut.empty()) {
        Fail(array + "[" + std::to_string(index) + "]: the figure is cut by the frame's " + cut);
        return false;
    }
    out->width = width;
    out->height = height;
    out->pixels = p.Pixels();
    if (pose.mirror)
        for (int y = 0; y < height; ++y)
            std::reverse(out->pixels.begin() + y * width, out->pixels.begin() + (y + 1) * width);
    out->body = DrawnBounds(out->pixels, width, height);
    if (PropOfItsOwn(pose.prop)) {
        // The body alone, in the same pose: what lies under the thing he
        // holds is his, the thing is not.
        FigurePoseData bare = pose;
        bare.prop = "none";
        Painter b(width, height);
        FigureBrush bareBrush(b, costume);
        PaintFigure(bareBrush, bones, costume, bare, k);
        const Rect r = DrawnBounds(b.Pixels(), width, height);
        out->body = pose.mirror ? Rect{r.top, SInt16(width - r.right), r.bottom, SInt16(width - r.left)} : r;
    }
    out->marks.clear();
    for (const auto& [point, what] : pose.marks) {
        const bool near = what.rfind("near", 0) == 0;
        const int side = near ? 1 : 0;
        Vec v = k.hand[side];
        if (what.find("shoulder") != std::string::npos) v = k.shoulder;
        if (what.find("foot") != std::string::npos) v = Vec{k.ankle[side].x, double(height - 1)};
        if (const auto o = pose.offsets.find(point); o != pose.offsets.end()) v = v + Vec{o->second.x, o->second.y};
        if (pose.mirror) v.x = width - v.x;
        const int h = std::clamp(int(std::floor(v.x)), 1, width);
        const int vv = std::clamp(int(std::floor(v.y)), 0, height);
        out->marks[point] = Point{SInt16(vv), SInt16(h)};
    }
    return true;
}

bool WriteContactSheet(const std::string& path, const std::vector<std::string>& names,
                       const std::vector<std::vector<FigurePicture>>& arrays)
{
    constexpr int kGap = 4, kLabel = 8, kMaxWidth = 640;
    // Rows of frames, wrapped at the sheet's width.
    struct Placed {
        const FigurePicture* pic;
        int x, y, index;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> titles;  // each array's name and the row it heads
    int x = kGap, y = kGap, rowHeight = 0, width = 0;
    for (std::size_t a = 0; a < arrays.size(); ++a) {
        const auto& frames = arrays[a];
        titles.emplace_back(a < names.size() ? names[a] : std::string(), y);
        y += kLabel;
        x = kGap;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const FigurePicture& f = frames[i];
            if (x + f.width + kGap > kMaxWidth && x > kGap) {
                x = kGap;
                y += rowHeight + kLabel + kGap;
                rowHeight = 0;
            }
            placed.push_back({&f, x, y, int(i)});
            x += std::max(f.width, 12) + kGap;
            width = std::max(width, x);
            rowHeight = std::max(rowHeight, f.height);
        }
        y += rowHeight + kLabel + kGap;
        rowHeight = 0;
    }
    const int height = std::max(y, 1);
    width = std::max(width, 1);
    std::vector<UInt16> sheet(std::size_t(width * height), kSheetGround);
    auto set = [&](int px, int py, UInt16 v) {
        if (px >= 0 && py >= 0 && px < width && py < height) sheet[std::size_t(py * width + px)] = v;
    };
    auto text = [&](const std::string& s, int tx, int ty) {
        const int w = std::max(1, LabelWidth(s, 1));
        Canvas label(w, 5, 16);
        if (!label.Ok()) return;
        label.Fill(Rect{0, 0, 5, SInt16(w)}, kSheetGround);
        DrawLabel(label, s, 0, 0, 1, kSheetText);
        for (int ly = 0; ly < 5; ++ly)
            for (int lx = 0; lx < w; ++lx)
                if (label.Get(lx, ly) == kSheetText) set(tx + lx, ty + ly, kSheetText);
    };
    for (const Placed& p : placed) {
        const FigurePicture& f = *p.pic;
        for (int fy = -1; fy <= f.height; ++fy)
            for (int fx = -1; fx <= f.width; ++fx) {
                const bool border = fx < 0 || fy < 0 || fx == f.width || fy == f.height;
                if (border) {
                    set(p.x + fx, p.y + fy, kSheetBox);
                    continue;
                }
                const UInt16 v = f.pixels[std::size_t(fy * f.width + fx)];
                if (v != kKeyColour) set(p.x + fx, p.y + fy, v);
            }
        // The index under the frame, in the builder's small font.
        text(std::to_string(p.index), p.x, p.y + f.height + 2);
    }
    for (const auto& [name, top] : titles) text(name, kGap, top);
    std::vector<UInt8> rgb(std::size_t(width * height * 3));
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const UInt16 v = sheet[i];
        auto expand = [](int c) { return UInt8((c << 3) | (c >> 2)); };
        rgb[i * 3] = expand((v >> 10) & 31);
        rgb[i * 3 + 1] = expand((v >> 5) & 31);
        rgb[i * 3 + 2] = expand(v & 31);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!ok) Fail("cannot write " + path);
    return ok;
}
