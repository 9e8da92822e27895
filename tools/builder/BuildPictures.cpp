// The pictures of game/render/SheetPictures.h, painted into free parts of
// their sheets by BuildFrames.
//
// "Other Stuff": the item icons (a rock, a flask of elixir, a warp swirl, a
// bottle of poison, a bomb, a heart, a can of gas, a scroll, a key, and
// three marked tags for the kinds without a picture of their own), the sun
// and moon of the bar's day, the life icon (the face's outline, which the
// game fills with one colour), the score's star with a soft halo that the
// sheet's alpha map makes partly see-through, and the four skill plates.
// "Hero Animations": the hero's heads in profile (facing right, like his
// frames), turned away, turned towards the viewer and looking up, and the
// bar's face; their hair has the hue the hero's colour table recolours with
// his hair colour, and their skin a hue it leaves alone; the dizzy stars.
// "Other Stuff" also holds the gate's wall, its opening and its arch, and
// the pause banner; "Sky Stuff" the night stars. "Chopper Pack": the
// propeller seen from the side in sixteen steps of a half turn, slow and
// blurred fast. (The fireplace's pictures are drawn with the rooms.)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/render/SheetPictures.h"
#include "tools/builder/Drawing.h"
#include "tools/builder/Geometry.h"
#include "tools/builder/Pictures.h"

namespace {

// The colours of the pictures, none of them the key colour.
struct Ink {
    char key;
    UInt16 colour;
};
constexpr Ink kInks[] = {
    {'o', Rgb15(8, 8, 12)},                                                        // outline
    {'w', Rgb15(30, 31, 31)},                                                      // highlight
    {'L', Rgb15(22, 21, 20)}, {'G', Rgb15(16, 15, 14)}, {'D', Rgb15(10, 9, 9)},    // rock
    {'c', Rgb15(20, 12, 5)},                                                       // cork
    {'q', Rgb15(24, 28, 30)},                                                      // glass
    {'b', Rgb15(8, 12, 30)},  {'B', Rgb15(4, 6, 20)},                              // elixir
    {'v', Rgb15(8, 24, 6)},   {'V', Rgb15(4, 14, 3)},                              // poison
    {'K', Rgb15(3, 3, 5)},    {'f', Rgb15(24, 20, 12)}, {'y', Rgb15(31, 29, 8)},   // bomb, fuse, spark
    {'R', Rgb15(28, 4, 4)},   {'P', Rgb15(18, 2, 3)},                              // heart
    {'j', Rgb15(30, 10, 4)},  {'J', Rgb15(20, 6, 2)},   {'m', Rgb15(20, 20, 22)},  // gas can, spout
    {'S', Rgb15(29, 26, 18)}, {'s', Rgb15(24, 20, 12)}, {'i', Rgb15(10, 6, 3)},    // scroll
    {'Y', Rgb15(31, 26, 6)},  {'Z', Rgb15(22, 16, 2)},                             // gold
};

// The head's colours: the hair at hue 48 (the hue the hero's colour table
// gives his hair colour; this is the default hair colour), the skin at hue
// 28, which no colour of his table changes, the eyes blue-black and the
// mouth at hue 351.
constexpr UInt16 kHair = Rgb15(15, 12, 0);
constexpr UInt16 kHairShade = Rgb15(10, 8, 0);
constexpr UInt16 kSkin = Rgb15(31, 24, 18);
constexpr UInt16 kSkinShade = Rgb15(27, 20, 14);
constexpr UInt16 kEye = Rgb15(3, 3, 8);
constexpr UInt16 kMouth = Rgb15(22, 8, 10);
constexpr UInt16 kHeadOutline = Rgb15(8, 8, 12);

constexpr UInt16 InkOf(char k)
{
    if (k == 'H') return kHair;
    if (k == 'h') return kHairShade;
    if (k == 'e') return kSkin;
    if (k == 'E') return kSkinShade;
    if (k == 'x') return kEye;
    if (k == 'M') return kMouth;
    for (const Ink& i : kInks)
        if (i.key == k) return i.colour;
    return kKeyColour;
}

using Art16 = std::array<const char*, 16>;

// clang-format off
constexpr Art16 kRockArt = {
    "................",
    "................",
    "................",
    "......oooo......",
    "....ooLLLLoo....",
    "...oLLLwLLGGo...",
    "..oLLwLLLGGGGo..",
    "..oLLLLGGGGGGo..",
    ".oLLLGGGGGGGDDo.",
    ".oLGGGGGGGGGDDo.",
    ".oGGGGGGGGGDDDo.",
    ".oGGGGGGGDDDDDo.",
    "..oDGGDDDDDDDo..",
    "...ooDDDDDDoo...",
    ".....oooooo.....",
    "................",
};
constexpr Art16 kElixirArt = {
    "................",
    "......oooo......",
    "......occo......",
    "......occo......",
    "......oqqo......",
    "......oqqo......",
    ".....oqqqqo.....",
    "....oqbbbbqo....",
    "...obbwbbbbbo...",
    "...obwbbbbbbo...",
    "...obbbbbbbbo...",
    "...obbbbbbBBo...",
    "...oBbbbbbBBo...",
    "....oBBBBBBo....",
    ".....oooooo.....",
    "................",
};
constexpr Art16 kPoisonArt = {
    "................",
    "......oooo......",
    "......occo......",
    "......oqqo......",
    "......oqqo......",
    "....ooqqqqoo....",
    "...ovvvvvvvvo...",
    "...ovvwwwwvvo...",
    "...ovwKwwKwvo...",
    "...ovwwwwwwvo...",
    "...ovvwKKwvvo...",
    "...ovvwwwwvvo...",
    "...oVvvvvvvVo...",
    "...oVVVVVVVVo...",
    "....oooooooo....",
    "................",
};
constexpr Art16 kBombArt = {
    "...........y..y.",
    "............yy..",
    "..........ffyy..",
    ".........f..y.y.",
    "........f.......",
    "......oofo......",
    "....ooKKKKoo....",
    "...oKKKKKKKKo...",
    "..oKwwKKKKKKKo..",
    "..oKwKKKKKKKKo..",
    "..oKKKKKKKKKKo..",
    "..oKKKKKKKKKKo..",
    "..oKKKKKKKKKKo..",
    "...oKKKKKKKKo...",
    "....ooKKKKoo....",
    "......oooo......",
};
constexpr Art16 kHeartArt = {
    "................",
    "................",
    "...ooo....ooo...",
    "..oRRRo..oRRRo..",
    ".oRwwRRooRRRRRo.",
    ".oRwRRRRRRRRRRo.",
    ".oRRRRRRRRRRRRo.",
    ".oRRRRRRRRRRRPo.",
    "..oRRRRRRRRRPo..",
    "...oRRRRRRRPo...",
    "....oRRRRRPo....",
    ".....oRRRPo.....",
    "......oRPo......",
    ".......oo.......",
    "................",
    "................",
};
constexpr Art16 kGasArt = {
    "................",
    ".oo.............",
    "ommo...oooooo...",
    ".ommo..oj..jo...",
    "..ommooojjjjooo.",
    "...ojjjjjjjjjjo.",
    "...ojJjjjjjjJjo.",
    "...ojjJjjjjJjjo.",
    "...ojjjJjjJjjjo.",
    "...ojjjjJJjjjjo.",
    "...ojjjJjjJjjjo.",
    "...ojjJjjjjJjjo.",
    "...ojJjjjjjjJjo.",
    "...ojjjjjjjjjjo.",
    "....oooooooooo..",
    "................",
};
constexpr Art16 kScrollArt = {
    "................",
    "..oooooooooooo..",
    ".osssssssssssso.",
    ".oSSSSSSSSSSSSo.",
    "..oSSSSSSSSSSo..",
    "..oSiiiiiiiSSo..",
    "..oSSSSSSSSSSo..",
    "..oSiiiiiSSSSo..",
    "..oSSSSSSSSSSo..",
    "..oSiiiiiiiSSo..",
    "..oSSSSSSSSSSo..",
    "..oSiiiiSSSSSo..",
    "..oSSSSSSSSSSo..",
    ".osssssssssssso.",
    ".oSSSSSSSSSSSSo.",
    "..oooooooooooo..",
};
constexpr Art16 kKeyArt = {
    "................",
    "................",
    "................",
    "................",
    "..oooo..........",
    ".oYYYYo.........",
    "oYZooYYoooooooo.",
    "oYo..oYYYYYYYYYo",
    "oYo..oYZZZZZZZYo",
    "oYYooYYoooooYoYo",
    ".oZYYZo....oYoYo",
    "..oooo.....oZoZo",
    "............o.o.",
    "................",
    "................",
    "................",
};
// The hero's face, facing the viewer.
constexpr Art16 kFaceArt = {
    "................",
    ".....oooooo.....",
    "...ooHHHHHHoo...",
    "..oHHHHHHHHHho..",
    ".oHHHHHHHHHHHho.",
    "oHHHeeeHHHeeeHho",
    "oHeeeeeeeeeeeeho",
    "oeeexeeeeexeeeEo",
    "oeeexeeeeexeeeEo",
    ".oeeeeeeeeeeeEo.",
    ".oeeeMeeeeeMeEo.",
    "..oeeeeMMMeeEo..",
    "...oeeeeeeeEo...",
    "....ooeeeEoo....",
    "......oooo......",
    "................",
};
// clang-format on

// The picture of item n (item kind - 1); null for the kinds marked with a number.
const Art16* ItemArt(int n)
{
    static const Art16* const kArts[] = {&kRockArt,  &kElixirArt, nullptr,     &kPoisonArt, &kBombArt,
                                         &kHeartArt, &kGasArt,    &kScrollArt, &kKeyArt};
    return n >= 0 && n < int(std::size(kArts)) ? kArts[n] : nullptr;
}

void PaintArt(Canvas& c, const Rect& r, const Art16& art)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 && art[std::size_t(y)][x]; ++x)
            if (const UInt16 ink = InkOf(art[std::size_t(y)][x]); ink != kKeyColour) c.Set(r.left + x, r.top + y, ink);
}

// A picture worked out pixel by pixel: `ink` gets (x, y) from the rect's
// top-left and returns the pixel's colour, the key colour to leave it.
template <typename F>
void PaintPixels(Canvas& c, const Rect& r, F&& ink)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (const UInt16 v = ink(x - r.left, y - r.top); v != kKeyColour) c.Set(x, y, v);
}

// A swirl of violet and cyan bands in a dark ring, white at its heart.
void PaintWarp(Canvas& c, const Rect& r)
{
    constexpr UInt16 bands[] = {Rgb15(18, 6, 26), Rgb15(24, 14, 31), Rgb15(12, 26, 31)};
    PaintPixels(c, r, [&](int x, int y) {
        const double dx = x + 0.5 - 8, dy = y + 0.5 - 8, d = std::hypot(dx, dy);
        if (d > 7.5) return kKeyColour;
        if (d > 6.5) return Rgb15(8, 2, 12);
        if (d < 1.5) return Rgb15(30, 30, 31);
        const double turn = (std::atan2(dy, dx) + kPi) / (2 * kPi);
        return bands[int(std::floor(d * 0.45 + turn * 3)) % 3];
    });
}

// A tag marked with the item kind's number.
void PaintMarkedTag(Canvas& c, const Rect& r, int kind)
{
    const Rect tag{SInt16(r.top + 2), SInt16(r.left + 1), SInt16(r.bottom - 2), SInt16(r.right - 1)};
    c.Fill(tag, Rgb15(24, 24, 24));
    FrameBox(c, tag, 1, InkOf('o'));
    const std::string text = std::to_string(kind);
    DrawLabel(c, text, r.left + (16 - LabelWidth(text, 1)) / 2, r.top + (16 - LabelHeight(1)) / 2, 1, InkOf('o'));
}

// A sun with its rays at the top-left, a crescent moon over it at the
// bottom-right.
void PaintSunMoon(Canvas& c, const Rect& r)
{
    PaintPixels(c, r, [](int x, int y) {
        const double px = x + 0.5, py = y + 0.5;
        const double sun = std::hypot(px - 6, py - 6);
        const double moon = std::hypot(px - 10.5, py - 10.5), bite = std::hypot(px - 13, py - 8.5);
        if (moon <= 5 && bite > 4) return moon > 4.2 || bite < 4.8 ? Rgb15(12, 13, 20) : Rgb15(26, 27, 31);
        if (sun <= 3.6) return sun > 2.8 ? Rgb15(28, 16, 2) : Rgb15(31, 27, 6);
        const double angle = std::atan2(py - 6, px - 6) * 4 / kPi;  // eighths of a turn
        if (sun >= 4.4 && sun <= 6 && std::abs(angle - std::round(angle)) < 0.18) return Rgb15(31, 22, 4);
        return kKeyColour;
    });
}

// Whether the face's art covers (x, y) of its 16 x 16 rect: the life icon's shape.
bool InFace(int x, int y)
{
    return x >= 0 && y >= 0 && x < 16 && y < 16 && kFaceArt[std::size_t(y)][x] != '.';
}

// Whether (x, y), from the rect's top-left, lies in the score's five-pointed
// star, its points every fifth of a turn from straight up.
bool InStar(double x, double y)
{
    constexpr double cx = 12, cy = 12.8, outer = 10.8, inner = 4.4;
    double vx[10], vy[10];
    for (int k = 0; k < 10; ++k) {
        const double a = k * kPi / 5, radius = k % 2 ? inner : outer;
        vx[k] = cx + radius * std::sin(a);
        vy[k] = cy - radius * std::cos(a);
    }
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((vy[i] > y) != (vy[j] > y) && x < (vx[j] - vx[i]) * (y - vy[i]) / (vy[j] - vy[i]) + vx[i]) in = !in;
    return in;
}

constexpr UInt8 kHaloAlpha = 13;  // in 32nds, as the blitters weigh the sheet's alpha map

// The star's halo: the pixels beside the star (diagonals too) outside it.
bool InHalo(int x, int y)
{
    if (InStar(x + 0.5, y + 0.5)) return false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx * dx + dy * dy <= 2 && InStar(x + dx + 0.5, y + dy + 0.5)) return true;
    return false;
}

void PaintScoreStar(Canvas& c, const Rect& r)
{
    PaintPixels(c, r, [](int x, int y) {
        if (InHalo(x, y)) return Rgb15(31, 30, 20);
        if (!InStar(x + 0.5, y + 0.5)) return kKeyColour;
        const bool edge = !InStar(x - 0.5, y + 0.5) || !InStar(x + 1.5, y + 0.5) || !InStar(x + 0.5, y - 0.5) ||
                          !InStar(x + 0.5, y + 1.5);
        if (edge) return Rgb15(22, 14, 1);
        // Lit from the top-left.
        return x + y < 22 ? Rgb15(31, 29, 12) : Rgb15(31, 24, 4);
    });
}

// Skill plate n: four diamonds, the first n + 1 of them gold, the others
// dark sockets.
void PaintSkill(Canvas& c, const Rect& r, int n)
{
    for (int k = 0; k < 4; ++k) {
        const double cx = 6 + 12 * k, cy = 8;
        const bool lit = k <= n;
        PaintPixels(c, r, [&](int x, int y) {
            const double d = std::abs(x + 0.5 - cx) + std::abs(y + 0.5 - cy);
            if (d > 5.5) return kKeyColour;
            if (d > 4.5) return InkOf('o');
            if (!lit) return Rgb15(9, 6, 4);
            return x + 0.5 < cx && y + 0.5 < cy ? Rgb15(31, 29, 12) : Rgb15(31, 24, 4);
        });
    }
}

// ---------------------------------------------------------------------------
// Heads: drawn into a 12 x 12 grid, then onto the sheet (mirrored for a
// profile facing left).

enum class View { profile, threeQuarterAway, back, threeQuarterFront, front };

struct HeadLook {
    View view = View::profile;
    int tilt = 0;           // -2 far up .. +1 down: the features move up or down
    bool startled = false;  // a round open mouth and a wide eye
    bool mouthOpen = false;
    bool mirrored = false;
};

using Grid = std::array<std::array<UInt16, kHeadPictSize>, kHeadPictSize>;

bool InSkull(int x, int y)
{
    const double dx = x + 0.5 - 6, dy = y + 0.5 - 6.3;
    return dx * dx + dy * dy <= 5.5 * 5.5;
}

bool IsHair(View view, int x, int y, int tilt)
{
    const int fringe = 4 + std::min(tilt, 0) / 2;  // looking up shows less hair
    switch (view) {
    case View::profile: return y < fringe || (x < 5 && y < 8);
    case View::threeQuarterAway: return !(x >= 8 && y >= 5) && y < 10;
    case View::back: return y < 10 && !((x <= 1 || x >= 10) && y >= 5 && y <= 7);
    case View::threeQuarterFront: return y < fringe || (x < 3 && y < 8);
    case View::front: return y < fringe || ((x < 2 || x > 9) && y < 6);
    }
    return false;
}

Grid DrawHeadGrid(const HeadLook& look)
{
    Grid g;
    for (auto& row : g) row.fill(kKeyColour);
    auto set = [&](int x, int y, UInt16 v) {
        if (x >= 0 && y >= 0 && x < kHeadPictSize && y < kHeadPictSize) g[std::size_t(y)][std::size_t(x)] = v;
    };
    for (int y = 0; y < kHeadPictSize; ++y)
        for (int x = 0; x < kHeadPictSize; ++x) {
            if (!InSkull(x, y)) continue;
            const bool edge = !InSkull(x - 1, y) || !InSkull(x + 1, y) || !InSkull(x, y - 1) || !InSkull(x, y + 1);
            if (edge)
                set(x, y, kHeadOutline);
            else if (IsHair(look.view, x, y, look.tilt))
                set(x, y, (x + y) % 5 == 0 ? kHairShade : kHair);
            else
                set(x, y, x >= 8 && y >= 8 ? kSkinShade : kSkin);
        }
    const int t = look.tilt;
    switch (look.view) {
    case View::profile:
        // The nose juts out on the right.
        set(10, 6 + t, kSkin);
        set(10, 7 + t, kSkinShade);
        set(11, 6 + t, kSkin);
        if (look.startled) {
            set(8, 4 + t, kEye);
            set(8, 5 + t, kEye);
            for (int y = 8; y <= 9; ++y)
                for (int x = 8; x <= 9; ++x) set(x, y + t, kMouth);
        } else {
            set(8, 5 + t, kEye);
            set(8, 9 + t, kMouth);
            set(9, 9 + t, kMouth);
        }
        break;
    case View::threeQuarterAway:
        set(9, 6, kSkinShade);  // the ear
        break;
    case View::back: break;
    case View::threeQuarterFront:
        set(6, 6 + t, kEye);
        set(9, 6 + t, kEye);
        set(10, 7 + t, kSkinShade);
        set(7, 9 + t, kMouth);
        set(8, 9 + t, kMouth);
        break;
    case View::front:
        set(4, 6 + t, kEye);
        set(7, 6 + t, kEye);
        set(5, 9 + t, kMouth);
        set(6, 9 + t, kMouth);
        if (look.mouthOpen) {
            set(5, 10 + t, kMouth);
            set(6, 10 + t, kMouth);
        }
        break;
    }
    return g;
}

void PaintHead(Canvas& c, const Rect& r, const HeadLook& look)
{
    const Grid g = DrawHeadGrid(look);
    for (int y = 0; y < kHeadPictSize; ++y)
        for (int x = 0; x < kHeadPictSize; ++x) {
            const UInt16 v = g[std::size_t(y)][std::size_t(look.mirrored ? kHeadPictSize - 1 - x : x)];
            if (v != kKeyColour) c.Set(r.left + x, r.top + y, v);
        }
}

// ---------------------------------------------------------------------------
// The propeller: two blades on a mast, seen from the side. Picture n of a
// table turns the blades by (n mod 4) quarters plus (n / 4) sixteenths of a
// half turn: a row of four steps round the half turn, each row a sixteenth
// further on.

void PaintPropeller(Canvas& c, const Rect& r, int n, bool fast)
{
    constexpr UInt16 kNear = Rgb15(7, 7, 9), kFar = Rgb15(15, 15, 17), kMast = Rgb15(5, 5, 6);
    constexpr UInt16 kBlur = Rgb15(23, 23, 25);
    const double angle = (n % 4) * kPi / 4 + (n / 4) * kPi / 16;
    // Over a half turn the first blade is the near one (lower and darker),
    // its tip swinging from right to left; the far blade mirrors it.
    const double reach = 13 * std::cos(angle);
    const int mid = kPropPictWidth / 2;
    if (fast) {
        // The blurred disc the turning blades sweep.
        for (int x = 1; x < kPropPictWidth - 1; ++x)
            for (int y = 3; y <= 4; ++y)
                if ((x + y) % 2 == 0) c.Set(r.left + x, r.top + y, kBlur);
    }
    auto line = [&](int y, double length, UInt16 ink) {
        const int to = int(std::lround(mid + length));
        for (int x = std::min(mid, to); x <= std::max(mid, to); ++x)
            if (x >= 0 && x < kPropPictWidth) c.Set(r.left + x, r.top + y, ink);
    };
    line(3, -reach, fast ? kBlur : kFar);
    line(4, reach, fast ? kFar : kNear);
    // The near blade's face, broader the more it turns towards the viewer.
    line(5, reach * std::sin(angle) / 2, fast ? kFar : kNear);
    if (std::abs(reach) < 2) {
        // Seen end on, the blade is a blob under the mast.
        line(5, 1, fast ? kFar : kNear);
        line(5, -1, fast ? kFar : kNear);
    }
    // The mast and its cap.
    for (int y = 2; y < kPropPictHeight; ++y) c.Set(r.left + mid, r.top + y, kMast);
    c.Set(r.left + mid - 1, r.top + 2, kMast);
    c.Set(r.left + mid + 1, r.top + 2, kMast);
    c.Set(r.left + mid, r.top + 1, kMast);
}

// The egg: an upright oval, broader below, white with a grey rim (no hue,
// so the hero's colour table leaves it alone).
void PaintEgg(Canvas& c, const Rect& r)
{
    constexpr UInt16 kShell = Rgb15(29, 29, 29), kRim = Rgb15(16, 16, 16);
    const double cx = (r.right - r.left) / 2.0, cy = (r.bottom - r.top) / 2.0;
    auto inside = [&](double x, double y) {
        const double dy = (y - cy) / (cy - 0.5);
        const double half = (cx - 2.0) * (dy < 0 ? 0.85 : 1.0);
        const double dx = (x - cx) / half;
        return dx * dx + dy * dy <= 1.0;
    };
    PaintPixels(c, r, [&](int x, int y) {
        const double px = x + 0.5, py = y + 0.5;
        if (!inside(px, py)) return kKeyColour;
        const bool rim = !inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) || !inside(px, py + 1);
        return rim ? kRim : kShell;
    });
}

// A star of five points centred at (cx, cy) with outer radius `r`, turned
// by `turn` radians.
bool InStarShape(double x, double y, double cx, double cy, double r, double turn)
{
    const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
    if (d > r) return false;
    const double a = std::atan2(dy, dx) - turn;
    const double sector = std::fmod(std::fmod(a, 2 * kPi / 5) + 2 * kPi / 5, 2 * kPi / 5) / (2 * kPi / 5);
    const double edge = r * (0.45 + 0.55 * std::abs(sector - 0.5) * 2);  // points at the sector's ends
    return d <= edge;
}

// The dizzy stars: three small stars (a white heart, yellow arms and
// points between them) on an ellipse, turned a third of the way round from
// one picture to the next.
void PaintDizzyStars(Canvas& c, const Rect& r, int n)
{
    for (int k = 0; k < 3; ++k) {
        const double a = (k + n / 3.0) * 2 * kPi / 3;
        const int cx = r.left + int(std::lround(7.5 + 5.0 * std::cos(a)));
        const int cy = r.top + int(std::lround(5.5 + 3.0 * std::sin(a)));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int ax = std::abs(dx), ay = std::abs(dy);
                const bool arm = (ax == 0 || ay == 0) && ax + ay <= 2;
                const bool point = ax == 1 && ay == 1;
                if (arm || point) c.Set(cx + dx, cy + dy, ax + ay == 0 ? InkOf('w') : InkOf('y'));
            }
    }
}

// The gate's opening: the key colour inside a round-topped arch, dark stone
// round it; the wall above it is solid stone.
bool InOpening(int x, int y, int w, int h)
{
    if (x < 3 || x >= w - 3 || y < 3 || y >= h) return false;
    const double r = (w - 6) / 2.0, cx = w / 2.0, cy = 3 + r;
    return y + 0.5 >= cy || std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r;
}

void PaintGateWall(Canvas& c, const Rect& r)
{
    PaintPixels(c, r, [](int x, int y) {
        const bool mortar = y % 8 == 7 || (x + (y / 8 % 2) * 8) % 16 == 15;
        return mortar ? Rgb15(9, 8, 7) : Rgb15(15, 14, 12);
    });
}

void PaintDoorMask(Canvas& c, const Rect& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    PaintPixels(c, r, [&](int x, int y) { return InOpening(x, y, w, h) ? kKeyColour : Rgb15(15, 14, 12); });
}

// The arch over the opening: a rim of light stone just inside it and a
// keystone at its crown, drawn in front of the gate.
void PaintDoorArch(Canvas& c, const Rect& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    PaintPixels(c, r, [&](int x, int y) {
        if (!InOpening(x, y, w, h)) return kKeyColour;
        const bool rim = !InOpening(x - 2, y, w, h) || !InOpening(x + 2, y, w, h) || !InOpening(x, y - 2, w, h);
        const bool keystone = std::abs(x + 0.5 - w / 2.0) < 3 && y < 9;
        if (keystone) return x == w / 2 - 3 || x == w / 2 + 2 ? InkOf('o') : Rgb15(26, 24, 20);
        return rim ? Rgb15(24, 22, 18) : kKeyColour;
    });
}

// The banner "GAME PAUSED": gold letters on a dark red plate with a gold
// rim and rounded corners.
void PaintPausedBanner(Canvas& c, const Rect& r)
{
    FillRounded(c, r, 6, InkOf('Z'));
    const Rect plate{SInt16(r.top + 2), SInt16(r.left + 2), SInt16(r.bottom - 2), SInt16(r.right - 2)};
    FillRounded(c, plate, 5, Rgb15(12, 2, 3));
    const std::string text = "GAME PAUSED";
    constexpr int scale = 3;
    DrawLabel(c, text, r.left + (r.right - r.left - LabelWidth(text, scale)) / 2,
              r.top + (r.bottom - r.top - LabelHeight(scale)) / 2, scale, InkOf('Y'));
}

// A night star: a small white star with a pale blue rim, a different
// shape for each kind.
void PaintNightStar(Canvas& c, const Rect& r, int kind)
{
    PaintPixels(c, r, [&](int x, int y) {
        const double px = x + 0.5, py = y + 0.5, d = std::hypot(px - 6, py - 6);
        const bool in = kind == 0   ? InStarShape(px, py, 6, 6, 5.5, -kPi / 2)
                        : kind == 1 ? (std::abs(px - 6) < 1 || std::abs(py - 6) < 1) && d < 5.5
                                    : d < 3.0;
        if (!in) return kKeyColour;
        return d < 2.0 ? Rgb15(31, 31, 31) : Rgb15(22, 26, 31);
    });
}

// A picture's name: its table, with its place in it.
std::string PictureName(const SheetPicture& p)
{
    return std::string(p.table) + (p.index >= 0 ? "[" + std::to_string(p.index) + "]" : "");
}

void PaintPicture(Canvas& c, const SheetPicture& p)
{
    const std::string_view table = p.table;
    const Rect& r = p.rect;
    if (table == "itemPICT") {
        if (const Art16* art = ItemArt(p.index))
            PaintArt(c, r, *art);
        else if (p.index == 2)
            PaintWarp(c, r);
        else
            PaintMarkedTag(c, r, p.index + 1);
    } else if (table == "sunmoonPICT") {
        PaintSunMoon(c, r);
    } else if (table == "lifePICT") {
        PaintPixels(c, r, [](int x, int y) { return InFace(x, y) ? Rgb15(31, 31, 20) : kKeyColour; });
    } else if (table == "scorePICT") {
        PaintScoreStar(c, r);
    } else if (table == "skillPICT") {
        PaintSkill(c, r, p.index);
    } else if (table == "headPICT") {
        const HeadLook poses[kHeadPicts] = {
            {View::profile, -1}, {View::profile, 0}, {View::profile, 1}, {View::profile, 0, false, false, true}};
        PaintHead(c, r, poses[p.index]);
    } else if (table == "headrollPICT") {
        PaintHead(c, r, {View::profile, -1, true});
    } else if (table == "headupPICT") {
        PaintHead(c, r, {View::front, -2, false, true});
    } else if (table == "headturnPICT") {
        const HeadLook turns[kHeadTurnPicts] = {{View::threeQuarterAway},  {View::back},
                                                {View::threeQuarterFront}, {View::front},
                                                {View::front, -1},         {View::front}};
        PaintHead(c, r, turns[p.index]);
    } else if (table == "headlookPICT") {
        const int tilts[kHeadLookPicts] = {-2, -1, 0, 1};
        PaintHead(c, r, {View::front, tilts[p.index]});
    } else if (table == "facePICT") {
        PaintArt(c, r, kFaceArt);
    } else if (table == "eggPICT") {
        PaintEgg(c, r);
    } else if (table == "starsPICT") {
        PaintDizzyStars(c, r, p.index);
    } else if (table == "gate wall") {
        PaintGateWall(c, r);
    } else if (table == "doormaskPICT") {
        PaintDoorMask(c, r);
    } else if (table == "doormaskUpPICT") {
        PaintDoorArch(c, r);
    } else if (table == "pausedPICT") {
        PaintPausedBanner(c, r);
    } else if (table == "starPICT") {
        PaintNightStar(c, r, p.index);
    } else if (table == "propslowPICT" || table == "propfastPICT") {
        PaintPropeller(c, r, p.index, table == "propfastPICT");
    }
}

}  // namespace

std::vector<WidgetFace> SheetPicturesOn(const std::string& sheet)
{
    std::vector<WidgetFace> pictures;
    for (const SheetPicture& p : SheetPictureList())
        if (sheet == p.sheet) pictures.push_back({PictureName(p), p.rect});
    return pictures;
}

void DrawSheetPictures(Canvas& c, const std::string& sheet)
{
    for (const SheetPicture& p : SheetPictureList())
        if (sheet == p.sheet) PaintPicture(c, p);
}

void ShadeSheetPictureAlpha(Canvas& alpha, const std::string& sheet)
{
    if (sheet != kIconPictSheet) return;
    const Rect& r = kScorePict;
    for (int y = 0; y < r.bottom - r.top; ++y)
        for (int x = 0; x < r.right - r.left; ++x)
            if (InHalo(x, y)) alpha.Set(r.left + x, r.top + y, kHaloAlpha);
}
