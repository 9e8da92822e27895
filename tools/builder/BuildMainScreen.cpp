// The main screen's pictures in "GH3 Graphics", placeholders in the style of
// the others (a few flat colours, outlined shapes): the castle over its moat,
// a strip of clouds and the faces of the screen's buttons.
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

constexpr UInt16 kStone = Rgb15(14, 13, 12);
constexpr UInt16 kStoneDark = Rgb15(9, 8, 8);
constexpr UInt16 kStoneLight = Rgb15(19, 18, 16);
constexpr UInt16 kRoof = Rgb15(12, 4, 4);
constexpr UInt16 kWindow = Rgb15(28, 22, 8);
constexpr UInt16 kGateDark = Rgb15(2, 2, 3);
constexpr UInt16 kWater = Rgb15(3, 7, 14);
constexpr UInt16 kWaterLight = Rgb15(8, 14, 22);
constexpr UInt16 kGrass = Rgb15(6, 13, 5);
constexpr UInt16 kGrassDark = Rgb15(4, 9, 3);
constexpr UInt16 kPath = Rgb15(15, 11, 6);
constexpr UInt16 kCloud = Rgb15(29, 29, 30);
constexpr UInt16 kCloudShade = Rgb15(23, 23, 26);

Rect R(int top, int left, int bottom, int right)
{
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

// A stone block with its outline and a merlon row along its top.
void Tower(Canvas& c, int left, int top, int right, int bottom, bool roof)
{
    c.Fill(R(top, left, bottom, right), kStone);
    for (int y = top + 8; y < bottom; y += 12)
        for (int x = left + ((y / 12) % 2 ? 0 : 8); x < right; x += 16) c.Set(x, y, kStoneDark);
    FrameBox(c, R(top, left, bottom, right), 1, kStoneDark);
    if (roof) {
        // A pointed roof rising from the top edge.
        const int mid = (left + right) / 2, h = (right - left) * 3 / 4;
        for (int y = 0; y < h; ++y) {
            const int half = (right - left) / 2 * (h - y) / h + 2;
            c.Fill(R(top - y - 1, mid - half, top - y, mid + half), y == 0 ? kStoneDark : kRoof);
        }
    } else {
        for (int x = left; x + 8 <= right; x += 12) {
            c.Fill(R(top - 8, x, top, x + 8), kStone);
            FrameBox(c, R(top - 8, x, top, x + 8), 1, kStoneDark);
        }
    }
}

void Window(Canvas& c, int x, int y)
{
    c.Fill(R(y, x, y + 14, x + 8), kWindow);
    FrameBox(c, R(y - 1, x - 1, y + 15, x + 9), 1, kStoneDark);
}

// The castle: a wall between two towers, the keep behind its gate, on the
// key colour where the sky shows; the moat under it and the near bank with
// the path to the gate.
bool BuildCastle()
{
    Canvas c(kMainCastleWidth, kMainCastleHeight, 16);
    if (!c.Ok()) return Fail("no memory for the castle");
    c.Fill(R(0, 0, kMainCastleHeight, kMainCastleWidth), kKeyColour);
    // The far bank and the ground the castle stands on.
    c.Fill(R(kMainMoatTop - 14, 0, kMainMoatTop, kMainCastleWidth), kGrassDark);
    Tower(c, 250, 120, 390, kMainMoatTop - 4, true);   // the keep
    Tower(c, 150, 190, 490, kMainMoatTop - 4, false);  // the wall
    Tower(c, 120, 130, 190, kMainMoatTop - 2, true);
    Tower(c, 450, 130, 520, kMainMoatTop - 2, true);
    for (int x : {140, 162, 470, 492}) Window(c, x, 170);
    for (int x : {286, 346}) Window(c, x, 150);
    // The gate: a dark arch the drawbridge stands in front of.
    const int gateTop = kMainMoatTop - 60, gateLeft = kMainGateLeft + 4, gateRight = kMainGateLeft + 60;
    c.Fill(R(gateTop, gateLeft, kMainMoatTop - 4, gateRight), kGateDark);
    for (int y = 0; y < 12; ++y) {
        const int cut = int(28 - std::sqrt(double(28 * 28 - (12 - y) * (12 - y) * 5)));
        c.Fill(R(gateTop + y - 12, gateLeft + cut, gateTop + y - 11, gateRight - cut), kGateDark);
    }
    FrameBox(c, R(gateTop - 13, gateLeft - 2, kMainMoatTop - 4, gateRight + 2), 2, kStoneLight);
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
        c.Fill(R(y, kMainGateLeft + 8 - spread, y + 1, kMainGateLeft + 56 + spread), kPath);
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
