// The stairs' and the doors' looks (LooksStairsDoors.h).
//
// Each look is worked out over its whole shape (a stair block, a door of
// two by `rows` pieces), one material and one block number per pixel, and
// shaded the same way everywhere: a pixel beside nothing, or beside a
// material lying further back, is the outline; a block's edge toward the
// upper left is lit and toward the lower right in shadow; the rest is the
// middle tone with a little grain. The row under a top outline is the
// highlight.
#include "tools/builder/LooksStairsDoors.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/builder/Geometry.h"
#include "tools/builder/PaintKit.h"

namespace stairsdoors {

namespace {

// Materials, from the furthest back: a pixel is outlined where it meets one
// further back.
enum Stuff : UInt8 { kNone, kDark, kWood, kStone, kIron, kPaint };

struct Cell {
    Stuff stuff = kNone;
    int block = 0;
};

// A shape being worked out: w x h cells.
class Shape {
public:
    Shape(int w, int h) : w_(w), h_(h), cells_(std::size_t(w * h)) {}
    int W() const { return w_; }
    int H() const { return h_; }
    Cell& At(int x, int y) { return cells_[std::size_t(y * w_ + x)]; }
    Cell Get(int x, int y) const { return x < 0 || y < 0 || x >= w_ || y >= h_ ? Cell{} : cells_[std::size_t(y * w_ + x)]; }
    void Put(int x, int y, Stuff s, int block)
    {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) At(x, y) = Cell{s, block};
    }

private:
    int w_, h_;
    std::vector<Cell> cells_;
};

// A small fixed scatter for grain: 0..255 from a pixel and a seed.
int Scatter(int x, int y, int seed)
{
    UInt32 h = UInt32(x) * 374761393u + UInt32(y) * 668265263u + UInt32(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h ^ (h >> 16)) & 0xFF);
}

struct Palette {
    Shades stone, wood, iron, dark, paint;
    const Shades& Of(Stuff s) const
    {
        switch (s) {
        case kDark: return dark;
        case kWood: return wood;
        case kIron: return iron;
        case kPaint: return paint;
        default: return stone;
        }
    }
};

// The tone of a shape's pixel (x, y), lit from the upper left.
UInt16 ShadeAt(const Shape& s, const Palette& p, int x, int y)
{
    const Cell c = s.Get(x, y);
    if (c.stuff == kNone) return kClear;
    const Shades& m = p.Of(c.stuff);
    const Cell up = s.Get(x, y - 1), left = s.Get(x - 1, y), down = s.Get(x, y + 1), right = s.Get(x + 1, y);
    for (const Cell& n : {up, left, down, right})
        if (n.stuff < c.stuff) return m.tone[0];
    if (c.stuff == kDark) return m.tone[c.block];  // the dark inside: its block is its tone
    // The row under a top edge catches the light most.
    if (up.stuff == c.stuff && s.Get(x, y - 2).stuff < c.stuff) return m.tone[4];
    if ((up.stuff == c.stuff && up.block != c.block) || (left.stuff == c.stuff && left.block != c.block))
        return m.tone[3];
    if ((down.stuff == c.stuff && down.block != c.block) || (right.stuff == c.stuff && right.block != c.block))
        return m.tone[1];
    if (up.stuff != c.stuff || left.stuff != c.stuff) return m.tone[3];  // lying on what is further back
    const int grain = c.stuff == kWood ? Scatter(x, y / 3, c.block) : Scatter(x, y, c.block);
    return grain < 18 ? m.tone[1] : (grain > 244 ? m.tone[3] : m.tone[2]);
}

// Copies the piece at (ox, oy) of a shaded shape into a tile.
void CopyPiece(const Shape& s, const Palette& p, int ox, int oy, Tile& t)
{
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) t[std::size_t(y)][std::size_t(x)] = ShadeAt(s, p, ox + x, oy + y);
}

Palette PaletteFor(UInt32 rgb)
{
    Palette p;
    p.stone = ShadesOfRgb(rgb);
    p.wood = materials::Wood();
    p.iron = materials::Iron();
    p.dark = ShadesOf(25, 0.35, 0.22);
    p.paint = ShadesOf(45, 0.20, 0.88);
    return p;
}

// ---------------------------------------------------------------------------
// Stairs

// Coursed stone: blocks 16 wide in courses 8 high, each course's joints
// half a block on, so that neighbouring pieces meet course to course.
int StoneBlock(int x, int y)
{
    const int course = y / 8;
    return course * 64 + (x + (course % 2) * 8) / 16;
}

// Timber: upright boards 8 wide under a rail every 16 rows.
int TimberBlock(int x, int y)
{
    return y % 16 < 2 ? 1000 + y / 16 : (y / 16) * 64 + x / 8;
}

int MassBlock(Material m, int x, int y)
{
    return m == Material::Stone ? StoneBlock(x, y) : TimberBlock(x, y);
}

Stuff MassStuff(Material m)
{
    return m == Material::Stone ? kStone : kWood;
}

Palette StairPalette(Material m, UInt32 rgb)
{
    Palette p = PaletteFor(rgb);
    if (m == Material::Wood) p.wood = ShadesOfRgb(rgb);
    return p;
}

}  // namespace

void DrawStairPart(Tile& t, bool right, int part, Material m, UInt32 rgb)
{
    // The part's cell with a pixel round it, in the cell's own coordinates
    // shifted by one: the outline looks at the neighbours across its edges.
    Shape s(kTile + 2, kTile + 2);
    const Stuff stuff = MassStuff(m);
    auto body = [&](int x, int y) {
        // Beyond the cell's sides and bottom the flight goes on.
        if (y >= kTile) return true;
        const int mx = right ? kTile - 1 - x : x;
        const int bx = kStairParts[part].column * kTile + mx;
        return kStairParts[part].row * kTile + y >= StairSurface(bx);
    };
    for (int y = -1; y <= kTile; ++y)
        for (int x = -1; x <= kTile; ++x) {
            if (!body(x, y)) continue;
            const int mx = right ? kTile - 1 - x : x;
            const int bx = kStairParts[part].column * kTile + mx;
            const int by = kStairParts[part].row * kTile + y;
            const int depth = by - StairSurface(bx);
            // Each tread is the top of a step block 8 deep; under the steps
            // the coursed mass.
            const int step = (bx + 16 + 1200) / 12;
            const int block = depth < 8 ? 100000 + step : MassBlock(m, x + 64, y + 64);
            s.Put(x + 1, y + 1, stuff, block);
        }
    CopyPiece(s, StairPalette(m, rgb), 1, 1, t);
}

void DrawStairSlope(Tile& t, bool right, Material m, UInt32 rgb)
{
    Shape s(kTile + 2, kTile + 2);
    const Stuff stuff = MassStuff(m);
    for (int y = -1; y <= kTile; ++y)
        for (int x = -1; x <= kTile; ++x) {
            const int mx = right ? kTile - 1 - x : x;  // going down to the right
            const int surface = 8 * ((mx + 4 + 64) / 8) - 64;
            if (y < surface && y < kTile) continue;
            const int depth = y - surface;
            s.Put(x + 1, y + 1, stuff, depth < 8 ? 100000 + (mx + 68) / 8 : MassBlock(m, x + 64, y + 64));
        }
    CopyPiece(s, StairPalette(m, rgb), 1, 1, t);
}

void DrawStairFill(Tile& t, Material m, UInt32 rgb)
{
    Shape s(kTile + 2, kTile + 2);
    for (int y = 0; y < kTile + 2; ++y)
        for (int x = 0; x < kTile + 2; ++x) s.Put(x, y, MassStuff(m), MassBlock(m, x - 1 + 64, y - 1 + 64));
    CopyPiece(s, StairPalette(m, rgb), 1, 1, t);
}

// ---------------------------------------------------------------------------
// Doors

namespace {

// A door two pieces wide and `rows` high: a round-headed stone arch whose
// jambs stand 7 pixels wide on a sill 2 rows high at the bottom.
struct DoorShape {
    int w = 2 * kTile, h;
    double cx = 31.5, cy = 31.0, outer = 31.6, inner = 25.0;

    bool InOuter(int x, int y) const
    {
        if (x < 0 || x >= w || y < 0 || y >= h) return false;
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return dy >= 0 || dx * dx + dy * dy <= outer * outer;
    }
    bool InOpening(int x, int y) const
    {
        if (y >= h - 2) return false;
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return dy >= 0 ? std::abs(dx) < inner : dx * dx + dy * dy < inner * inner;
    }
    // The frame's stone block at (x, y): voussoirs round the arch, courses
    // 9 rows high down the jambs, and the sill.
    int FrameBlock(int x, int y) const
    {
        if (y >= h - 2) return 1;
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dy < 0) return 10 + int(std::atan2(-dy, dx) / (kPi / 7));
        return (x < cx ? 100 : 200) + int(dy + (x < cx ? 0 : 4)) / 9;
    }
};

void FillFrame(Shape& s, const DoorShape& d)
{
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x)
            if (d.InOuter(x, y) && !d.InOpening(x, y)) s.Put(x, y, kStone, d.FrameBlock(x, y));
}

// The dark inside of an open doorway: deepest under the arch, the floor a
// little lit at the bottom, where light falls in.
void FillDark(Shape& s, const DoorShape& d, int fromX, int toX)
{
    for (int y = 0; y < d.h; ++y)
        for (int x = fromX; x < toX; ++x) {
            if (!d.InOpening(x, y)) continue;
            int tone = y < d.cy - 6 ? 0 : 1;
            if (y >= d.h - 7) tone = y == d.h - 7 ? 3 : 2;
            s.Put(x, y, kDark, tone);
        }
}

// The wooden leaf filling the opening: upright planks 10 wide, and iron
// straps across it from the hinge side, nailed.
void FillLeaf(Shape& s, const DoorShape& d, bool fullStraps)
{
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x)
            if (d.InOpening(x, y)) s.Put(x, y, kWood, (x - 7) / 10);
    for (int strapY = d.h - 16; strapY > 10; strapY -= 30) {
        const int end = fullStraps ? 56 : 40;
        for (int y = strapY; y < strapY + 3; ++y)
            for (int x = 7; x <= end; ++x)
                if (d.InOpening(x, y)) s.Put(x, y, kIron, 1);
        if (!fullStraps)  // a round end
            for (int y = strapY - 1; y < strapY + 4; ++y) s.Put(end + 1, y, kIron, 1);
    }
}

void Ring(Shape& s, int cx, int cy)
{
    for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x) {
            const int r2 = x * x + y * y;
            if (r2 >= 8 && r2 <= 16) s.Put(cx + x, cy + y, kIron, 2);
        }
    s.Put(cx, cy - 4, kIron, 3);  // where it hangs
    s.Put(cx, cy - 5, kIron, 3);
}

void LockPlate(Shape& s, int cx, int cy)
{
    for (int y = -6; y <= 6; ++y)
        for (int x = -4; x <= 4; ++x) s.Put(cx + x, cy + y, kIron, 4);
    for (int y = -2; y <= 2; ++y) s.Put(cx, cy + y, kNone, 0);  // the keyhole
    s.Put(cx - 1, cy - 2, kNone, 0);
    s.Put(cx + 1, cy - 2, kNone, 0);
}

// An arrow painted on the leaf's upper half, pointing in: the door is a
// way in only.
void Arrow(Shape& s, int cx, int top)
{
    for (int y = 0; y < 7; ++y)
        for (int x = -y; x <= y; ++x) s.Put(cx + x, top + y, kPaint, 1);
    for (int y = 7; y < 14; ++y)
        for (int x = -2; x <= 2; ++x) s.Put(cx + x, top + y, kPaint, 1);
}

// The leaf swung open into the room behind, against the left jamb, seen
// edge on: a thin upright of wood along the jamb, leaving the doorway open.
void FillSwung(Shape& s, const DoorShape& d)
{
    for (int y = 0; y < d.h; ++y)
        for (int x = 7; x < 12; ++x)
            if (d.InOpening(x, y) && y > d.cy - 14 + (x - 7)) s.Put(x, y, kWood, x < 9 ? 0 : 1);  // edge, face
}

}  // namespace

void DrawDoorPart(Tile& t, DoorKind kind, int column, int row, int rows, UInt32 rgb)
{
    DoorShape d;
    d.h = rows * kTile;
    // The arch of a taller door stands higher over its leaf.
    Shape s(d.w, d.h);
    if (kind != DoorKind::Leaf && kind != DoorKind::Swung) FillFrame(s, d);
    const int handleY = d.h - 30;
    switch (kind) {
    case DoorKind::Plain:
        FillLeaf(s, d, false);
        Ring(s, 48, handleY);
        break;
    case DoorKind::Locked:
        FillLeaf(s, d, true);
        LockPlate(s, 48, handleY);
        break;
    case DoorKind::OneWay:
        FillLeaf(s, d, false);
        Arrow(s, 32, int(d.cy) - 14);
        break;
    case DoorKind::Open: FillDark(s, d, 0, d.w); break;
    case DoorKind::Leaf: FillLeaf(s, d, false); break;
    case DoorKind::Swung: FillSwung(s, d); break;
    }
    CopyPiece(s, PaletteFor(rgb), column * kTile, row * kTile, t);
}

void DrawDoorBar(Tile& t, UInt32 rgb)
{
    Shape s(kTile + 2, kTile + 2);
    for (int y = 12; y < 20; ++y)
        for (int x = 0; x < kTile + 2; ++x) s.Put(x, y + 1, kIron, y < 14 ? 1 : 2);
    for (int x = 4; x < kTile; x += 9) {  // rivets
        s.Put(x + 1, 16, kIron, 3);
        s.Put(x + 1, 17, kIron, 4);
    }
    Palette p = PaletteFor(rgb);
    p.iron = ShadesOfRgb(rgb);
    CopyPiece(s, p, 1, 1, t);
}

void DrawMoonGatePart(Tile& t, bool open, int column, int row, UInt32 rgb)
{
    const int w = open ? 2 * kTile : 3 * kTile, h = 3 * kTile;
    const double cx = open ? 16.0 : 48.0, cy = 48.0, r = 47.5;
    Shape s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            // A rim, the face in rings of dressed stone, a boss in the middle.
            const int ring = d > r - 5 ? 0 : (d < 8 ? 3 : (d < 26 ? 2 : 1));
            const int segment = ring == 1 ? int((std::atan2(dy, dx) + kPi) / (kPi / 6)) : 0;
            s.Put(x, y, kStone, ring * 16 + segment);
        }
    // The crescent, lit on its outer edge: a disc less a disc beside it.
    for (int y = -12; y <= 12; ++y)
        for (int x = -12; x <= 12; ++x)
            if (x * x + y * y <= 121 && (x - 5) * (x - 5) + (y + 2) * (y + 2) > 81)
                s.Put(int(cx) + x - 2, int(cy) + y, kPaint, 1);
    Palette p = PaletteFor(rgb);
    CopyPiece(s, p, column * kTile, row * kTile, t);
}

}  // namespace stairsdoors
