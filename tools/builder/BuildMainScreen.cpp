// The main screen's pictures in "GH3 Graphics": the castle over its moat
// (coursed stone lit from the upper left, slate roofs, lit windows, the
// arched gate the drawbridge shuts, the torches' brackets), a strip of
// clouds and the faces of the screen's buttons.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Files.h"
#include "game/frontend/WidgetPictures.h"
#include "tools/builder/Builder.h"
#include "tools/builder/Drawing.h"
#include "tools/builder/Widgets.h"

namespace {

bool Fail(const std::string& what)
{
    std::fprintf(stderr, "gh3_databuilder: main screen: %s\n", what.c_str());
    return false;
}

// The castle's stone in four tones (mortar, shadow, face, lit), the roofs'
// slate, the lit windows, the gate's dark and the iron of its fittings.
constexpr UInt16 kMortar = Rgb15(7, 7, 7);
constexpr UInt16 kStoneDark = Rgb15(11, 10, 10);
constexpr UInt16 kStone = Rgb15(14, 13, 12);
constexpr UInt16 kStoneMid = Rgb15(16, 15, 14);
constexpr UInt16 kStoneLight = Rgb15(19, 18, 16);
constexpr UInt16 kRoofDark = Rgb15(7, 3, 4);
constexpr UInt16 kRoof = Rgb15(12, 5, 5);
constexpr UInt16 kRoofLight = Rgb15(16, 7, 6);
constexpr UInt16 kWindow = Rgb15(28, 22, 8);
constexpr UInt16 kWindowGlow = Rgb15(31, 28, 14);
constexpr UInt16 kGateDark = Rgb15(2, 2, 3);
constexpr UInt16 kIron = Rgb15(6, 6, 8);
constexpr UInt16 kIronLight = Rgb15(12, 12, 14);
constexpr UInt16 kWood = Rgb15(12, 7, 3);
constexpr UInt16 kWater = Rgb15(3, 7, 14);
constexpr UInt16 kWaterLight = Rgb15(8, 14, 22);
constexpr UInt16 kGrass = Rgb15(6, 13, 5);
constexpr UInt16 kGrassDark = Rgb15(4, 9, 3);
constexpr UInt16 kPath = Rgb15(15, 11, 6);
constexpr UInt16 kPathDark = Rgb15(11, 8, 4);
constexpr UInt16 kCloud = Rgb15(29, 29, 30);
constexpr UInt16 kCloudShade = Rgb15(23, 23, 26);

Rect R(int top, int left, int bottom, int right)
{
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

// A fixed hash of a brick's place: its shade, the same on every build.
int Pick(int a, int b, int n)
{
    unsigned h = unsigned(a) * 73856093u ^ unsigned(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return int(h % unsigned(n));
}

// Courses of stone blocks 12 x 6 over a rect, every other course moved
// half a block, each block a shade of its own with a lit top-left edge; a
// band of shadow down the right side (the light comes from the upper left).
void Masonry(Canvas& c, int left, int top, int right, int bottom)
{
    constexpr UInt16 kFaces[] = {kStoneDark, kStone, kStone, kStoneMid};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const int course = (y - top) / 6, shift = course % 2 ? 6 : 0;
            const int bx = (x - left + shift) % 12, by = (y - top) % 6, block = (x - left + shift) / 12;
            UInt16 v = kFaces[Pick(course, block, 4)];
            if (by == 5 || bx == 11)
                v = kMortar;
            else if (by == 0 || bx == 0)
                v = kStoneLight;
            if (x >= right - 4 && v != kMortar) v = kStoneDark;
            c.Set(x, y, v);
        }
    FrameBox(c, R(top, left, bottom, right), 1, kMortar);
}

// A tower or a wall: its stones, and merlons along its top or a pointed
// slate roof.
void Tower(Canvas& c, int left, int top, int right, int bottom, bool roof)
{
    Masonry(c, left, top, right, bottom);
    if (roof) {
        // Courses of slates, lit on the left half; the eaves overhang.
        const int mid = (left + right) / 2, h = (right - left) * 3 / 4;
        for (int y = 0; y < h; ++y) {
            const int half = ((right - left) / 2 + 4) * (h - y) / h + 1;
            const int row = top - y - 1;
            for (int x = mid - half; x < mid + half; ++x) {
                UInt16 v = x < mid - half / 3 ? kRoofLight : x < mid + half / 3 ? kRoof : kRoofDark;
                if (y % 4 == 0 || (x + (y / 4) * 3) % 6 == 0) v = kRoofDark;
                if (x == mid - half || x == mid + half - 1) v = kMortar;
                c.Set(x, row, v);
            }
        }
        c.Fill(R(top - h - 8, mid, top - h, mid + 1), kIron);  // the spike
    } else {
        for (int x = left; x + 8 <= right; x += 12) Masonry(c, x, top - 8, x + 8, top);
    }
}

// A lit window in an arched frame of stone.
void Window(Canvas& c, int x, int y)
{
    c.Fill(R(y - 2, x - 1, y + 16, x + 9), kMortar);
    c.Fill(R(y, x, y + 14, x + 8), kWindow);
    c.Fill(R(y + 2, x + 1, y + 8, x + 3), kWindowGlow);
    c.Fill(R(y - 1, x + 1, y, x + 7), kWindow);
    c.Fill(R(y, x + 3, y + 14, x + 5), kMortar);  // the mullion
    c.Fill(R(y + 6, x, y + 7, x + 8), kMortar);
}

// An iron bracket on the wall under a torch's flame (the flames are the
// screen's sprites, burning above these).
void TorchBracket(Canvas& c, int x, int y)
{
    c.Fill(R(y, x - 4, y + 3, x + 4), kIron);  // the cup
    c.Fill(R(y, x - 3, y + 1, x + 3), kIronLight);
    c.Fill(R(y + 3, x - 2, y + 14, x + 2), kWood);  // the handle
    c.Fill(R(y + 3, x - 2, y + 14, x - 1), kPathDark);
    c.Fill(R(y + 10, x - 5, y + 12, x + 5), kIron);  // the ring round it
    c.Fill(R(y + 12, x - 1, y + 18, x + 1), kIron);  // the plate it hangs from
}

// The castle: a wall between two towers, the keep behind its gate, on the
// key colour where the sky shows; the moat under it and the near bank with
// the path to the gate. The gate's opening lies inside the raised
// drawbridge (the screen's sprite, kMainGateLeft .. + 64 across, its bottom
// on the moat's top), so that the bridge shuts it.
bool BuildCastle()
{
    Canvas c(kMainCastleWidth, kMainCastleHeight, 16);
    if (!c.Ok()) return Fail("no memory for the castle");
    c.Fill(R(0, 0, kMainCastleHeight, kMainCastleWidth), kKeyColour);
    // The far bank and the ground the castle stands on.
    c.Fill(R(kMainMoatTop - 14, 0, kMainMoatTop, kMainCastleWidth), kGrassDark);
    for (int x = 3; x < kMainCastleWidth; x += 7) c.Set(x, kMainMoatTop - 14 - (x % 3 == 0), kGrassDark);
    Tower(c, 250, 120, 390, kMainMoatTop - 4, true);   // the keep
    Tower(c, 150, 190, 490, kMainMoatTop - 4, false);  // the wall
    Tower(c, 120, 130, 190, kMainMoatTop - 2, true);
    Tower(c, 450, 130, 520, kMainMoatTop - 2, true);
    for (int x : {140, 162, 470, 492}) Window(c, x, 170);
    for (int x : {286, 346}) Window(c, x, 150);
    // The gate: an arch of wedge stones round a dark opening.
    const int gateLeft = kMainGateLeft + 6, gateRight = kMainGateLeft + 58, gateBottom = kMainMoatTop - 4;
    const int springing = kMainMoatTop - 34, rise = 10;
    const int mid = (gateLeft + gateRight) / 2, half = (gateRight - gateLeft) / 2;
    auto archTop = [&](int x, int grow) {
        const double u = double(x - mid) / (half + grow);
        return springing - int(std::lround((rise + grow) * std::sqrt(std::max(0.0, 1 - u * u))));
    };
    for (int x = gateLeft - 5; x < gateRight + 5; ++x) {
        const int outer = archTop(x, 5);
        for (int y = outer; y < gateBottom; ++y) {
            const bool opening = x >= gateLeft && x < gateRight && y >= archTop(x, 0);
            if (opening) {
                c.Set(x, y, kGateDark);
                continue;
            }
            // The voussoirs: wedges split along lines from the arch's middle.
            const double a = std::atan2(double(springing - y), double(x - mid));
            const bool joint = y < springing && int(std::lround(a * 12 / 3.14159)) % 2 == 0 &&
                               std::fabs(a * 12 / 3.14159 - std::lround(a * 12 / 3.14159)) < 0.12;
            c.Set(x, y, joint || y == outer ? kMortar : x < mid ? kStoneLight : kStoneMid);
        }
    }
    // A hint of the portcullis raised in the opening's top.
    for (int x = gateLeft + 3; x < gateRight; x += 6) c.Fill(R(archTop(x, 0), x, springing + 2, x + 1), kIron);
    c.Fill(R(springing + 1, gateLeft, springing + 2, gateRight), kIron);
    // The torch brackets beside the gate.
    TorchBracket(c, 266, 277);
    TorchBracket(c, 374, 277);
    // The moat: dark water with lighter streaks for the ripple to bend.
    c.Fill(R(kMainMoatTop, 0, kMainMoatBottom, kMainCastleWidth), kWater);
    for (int y = kMainMoatTop + 2; y < kMainMoatBottom; y += 4)
        for (int x = (y * 37) % 50; x < kMainCastleWidth; x += 50) c.Fill(R(y, x, y + 1, x + 18), kWaterLight);
    // The near bank, the path to the bridge.
    c.Fill(R(kMainMoatBottom, 0, kMainCastleHeight, kMainCastleWidth), kGrass);
    for (int y = kMainMoatBottom + 3; y < kMainCastleHeight; y += 7)
        for (int x = (y * 13) % 23; x < kMainCastleWidth; x += 23) c.Set(x, y, kGrassDark);
    for (int y = kMainMoatBottom; y < kMainCastleHeight; ++y) {
        const int spread = (y - kMainMoatBottom) / 3;
        const int l = kMainGateLeft + 8 - spread, r = kMainGateLeft + 56 + spread;
        c.Fill(R(y, l, y + 1, r), kPath);
        c.Set(l, y, kPathDark);
        c.Set(r - 1, y, kPathDark);
        for (int x = l + (y * 7) % 11; x < r; x += 11) c.Set(x, y, kPathDark);
    }
    return SavePicture(c, kMainCastlePict);
}

// White clouds on the key colour, repeating across the strip's width.
bool BuildClouds()
{
    Canvas c(kMainCloudsWidth, kMainCloudsHeight, 16);
    if (!c.Ok()) return Fail("no memory for the clouds");
    c.Fill(R(0, 0, kMainCloudsHeight, kMainCloudsWidth), kKeyColour);
    struct Puff {
        int x, y, rx, ry;
    };
    const Puff puffs[] = {{60, 40, 40, 14},  {90, 32, 26, 14},  {250, 64, 50, 16}, {290, 56, 30, 14},
                          {420, 30, 36, 12}, {450, 24, 22, 10}, {560, 70, 44, 14}, {600, 62, 24, 12}};
    for (const Puff& p : puffs)
        for (int y = p.y - p.ry; y <= p.y + p.ry; ++y)
            for (int dx = -p.rx; dx <= p.rx; ++dx) {
                const double e = double(dx * dx) / (p.rx * p.rx) + double((y - p.y) * (y - p.y)) / (p.ry * p.ry);
                if (e > 1.0) continue;
                // Wrapped, so that the strip's two ends meet.
                const int x = (p.x + dx + kMainCloudsWidth) % kMainCloudsWidth;
                c.Set(x, y, y > p.y + p.ry / 3 ? kCloudShade : kCloud);
            }
    return SavePicture(c, kMainCloudsPict);
}

bool BuildButtons()
{
    Canvas c(kMainButtonPitch * kMainButtonCount, kMainButtonHeight, 16);
    if (!c.Ok()) return Fail("no memory for the buttons");
    c.Fill(R(0, 0, kMainButtonHeight, kMainButtonPitch * kMainButtonCount), kKeyColour);
    for (int i = 0; i < kMainButtonCount; ++i) DrawButtonFace(c, MainButtonPict(i), kMainButtonWords[i]);
    return SavePicture(c, kMainButtonsPict);
}

}  // namespace

bool BuildMainScreen(BuildContext& ctx)
{
    PushFile();
    bool ok = SwitchFile(&ctx.graphicsFile) == 0 || Fail("cannot make \"GH3 Graphics\" current");
    ok = ok && BuildCastle() && BuildClouds() && BuildButtons();
    PopFile();
    return ok;
}
