// The holders of the wall lights (LooksLights.h): a sconce for a candle and
// a bracket for a torch.
#include "tools/builder/Drawing.h"
#include "tools/builder/LooksLights.h"

namespace {

// The middle column of a piece, over which a torch stamp's flame stands.
constexpr double kMiddle = 16.5;

// The wax of a candle and the pitch wrapped round a torch's head.
Shades Wax()
{
    return ShadesOf(45, 0.22, 0.88);
}
Shades Pitch()
{
    return ShadesOf(20, 0.45, 0.26);
}

// A plate fixed to the wall, two rivets down its middle.
void WallPlate(Painter& p, double top, double bottom, double half, int layer)
{
    p.Box(kMiddle - half, top, kMiddle + half, bottom, materials::Iron(), layer);
    for (double y : {top + 2.5, bottom - 2.5}) p.Pixel(int(kMiddle), int(y), materials::Iron().tone[4]);
}

}  // namespace

void PaintSconce(Painter& p)
{
    const Shades iron = materials::Iron();
    // The plate on the wall and the arm curling up from it to the pan.
    WallPlate(p, 26, 31, 2.5, 0);
    p.Capsule(kMiddle, 30, kMiddle - 4, 28, 1.1, 1.1, iron, 1);
    p.Capsule(kMiddle - 4, 28, kMiddle, 27, 1.1, 1.1, iron, 1);
    // The drip pan and the socket holding the candle.
    p.Polygon({{kMiddle - 7, 25}, {kMiddle + 7, 25}, {kMiddle + 5, 28}, {kMiddle - 5, 28}}, iron, 2);
    p.Box(kMiddle - 3.5, 22.5, kMiddle + 3.5, 25.5, iron, 3);
    // The candle, burnt down to a stub, wax run down its side.
    p.Box(kMiddle - 2.5, 19.5, kMiddle + 2.5, 23.5, Wax(), 4);
    p.Pixel(int(kMiddle) + 1, 22, Wax().tone[1]);
    p.Pixel(int(kMiddle), 19, Rgb15(4, 3, 3));  // the wick
}

void PaintTorchBracket(Painter& p)
{
    const Shades iron = materials::Iron();
    // The plate on the wall behind the handle.
    WallPlate(p, 9, 25, 3.5, 0);
    // The handle, thinning to its foot, and the head wrapped in pitch, as
    // wide as the flame's base, its top on the piece's top.
    p.Capsule(kMiddle, 6, kMiddle, 29, 2.6, 1.8, materials::Wood(), 1);
    p.Polygon({{kMiddle - 6, 0}, {kMiddle + 6, 0}, {kMiddle + 4, 7}, {kMiddle - 4, 7}}, Pitch(), 2);
    p.Line(int(kMiddle) - 4, 3, int(kMiddle) + 4, 3, Pitch().tone[1]);
    // The two rings holding it.
    p.Box(kMiddle - 4.5, 10, kMiddle + 4.5, 12.5, iron, 3);
    p.Box(kMiddle - 4, 20, kMiddle + 4, 22.5, iron, 3);
}
