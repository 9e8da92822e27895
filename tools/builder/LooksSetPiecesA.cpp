// The set pieces' pictures over several pieces (LooksSetPiecesA.h).
#include "tools/builder/LooksSetPiecesA.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "tools/builder/Figure.h"

namespace setpieces {

namespace {

// A chain's links from (x0, y0) to (x1, y1), one every 3 pixels, each an
// outlined ring turned alternately along and across the chain.
void Chain(Painter& p, double x0, double y0, double x1, double y1, const Shades& iron, int layer)
{
    const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    const int links = std::max(1, int(length / 3));
    const bool across = std::abs(dy) > std::abs(dx);
    for (int k = 0; k <= links; ++k) {
        const double t = double(k) / links, x = x0 + dx * t, y = y0 + dy * t;
        const bool along = k % 2 == 0;
        const double rx = (along != across) ? 1.8 : 1.0, ry = (along != across) ? 1.0 : 1.8;
        p.Ellipse(x, y, rx, ry, iron, layer);
    }
}

std::string& FiguresFolder()
{
    static std::string folder;
    return folder;
}

}  // namespace

void PaintSlaves(Painter& p, UInt32)
{
    const Shades rags = ShadesOf(40, 0.22, 0.5), skin = ShadesOf(25, 0.3, 0.74), iron = ShadesOf(215, 0.08, 0.42);
    // Their chain comes down the wall from the ring above (the piece over
    // the picture's left end) and runs along the ground through the
    // shackles on their ankles.
    Chain(p, 10, 0, 10, 27, iron, 0);
    Chain(p, 10, 29, 112, 29, iron, 5);
    for (int i = 0; i < 3; ++i) {
        const double cx = 24 + 40 * i;  // under the game's head
        // Kneeling, seen from the front: the thighs down to the knees on
        // the ground, a ragged tunic over the body, bare arms hanging to
        // the hands held together in front, in manacles.
        p.Capsule(cx - 3.5, 22, cx - 4.5, 29.5, 2.6, 2.4, skin, 0);
        p.Capsule(cx + 3.5, 22, cx + 4.5, 29.5, 2.6, 2.4, skin, 0);
        p.Polygon({{cx - 6.5, 10}, {cx + 6.5, 10}, {cx + 6, 19}, {cx + 7, 25}, {cx + 4, 24}, {cx + 2, 26},
                   {cx - 1, 24}, {cx - 3, 26}, {cx - 5, 24}, {cx - 7, 25}, {cx - 6, 19}},
                  rags, 1);
        p.Ellipse(cx, 10.5, 7, 2.5, rags, 1);
        p.Capsule(cx - 6.5, 11.5, cx - 1.5, 20.5, 1.9, 1.6, skin, 2);
        p.Capsule(cx + 6.5, 11.5, cx + 1.5, 20.5, 1.9, 1.6, skin, 2);
        p.Box(cx - 3, 19, cx + 3, 21, iron, 3);
        p.Box(cx - 7.5, 27, cx - 2.5, 29, iron, 4);
        p.Box(cx + 2.5, 27, cx + 7.5, 29, iron, 4);
        // A belt of rope and the tunic's folds, the light from the left.
        p.Line(int(cx) - 6, 18, int(cx) + 5, 18, rags.tone[1]);
        p.Line(int(cx) - 4, 12, int(cx) - 4, 16, rags.tone[3]);
        p.Line(int(cx) + 2, 13, int(cx) + 2, 17, rags.tone[1]);
        p.Pixel(int(cx) - 2, 20, iron.tone[4]);
    }
}

void PaintSlavesRing(Painter& p, UInt32)
{
    const Shades iron = ShadesOf(215, 0.08, 0.42);
    // An iron plate bolted to the wall, its ring and the chain hanging from
    // it down out of the piece towards the slaves.
    p.Box(5, 5, 13, 13, iron, 0);
    p.Ellipse(9, 15.5, 3.2, 3.2, iron, 1);
    p.Pixel(9, 15, iron.Outline());
    p.Pixel(6, 6, iron.tone[4]);
    p.Pixel(11, 11, iron.tone[1]);
    Chain(p, 9.5, 20, 10, 31, iron, 2);
}

void UseFiguresFolder(const std::string& folder)
{
    FiguresFolder() = folder;
}

std::vector<UInt16> FlyingMachinePicture()
{
    static std::shared_ptr<std::vector<UInt16>> cached;
    if (cached) return *cached;
    cached = std::make_shared<std::vector<UInt16>>();
    FigureBook figures;
    FigurePicture frame;
    // The empty machine of the hero's flying frames, 36 x 40, its skid on
    // the frame's bottom row: stood on the picture's bottom row and moved
    // 2 px left, which keeps the rotor and the nose on the picture.
    constexpr int kFrameWidth = 36, kFrameHeight = 40, kShiftLeft = 2;
    if (FiguresFolder().empty() || !figures.Read(FiguresFolder()) ||
        !figures.Draw("choplostFRAME", 0, kFrameWidth, kFrameHeight, std::vector<Point>(8), &frame)) {
        std::fprintf(stderr, "gh3_databuilder: rooms: the flying machine's frame cannot be drawn\n");
        return *cached;
    }
    const int width = kPieceSize, height = 2 * kPieceSize, top = height - frame.height;
    cached->assign(std::size_t(width * height), kSeeThrough);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < width; ++x) {
            const int fx = x + kShiftLeft;
            if (fx >= frame.width) continue;
            (*cached)[std::size_t((top + y) * width + x)] = frame.pixels[std::size_t(y * frame.width + fx)];
        }
    return *cached;
}

}  // namespace setpieces
