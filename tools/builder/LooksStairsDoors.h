// The looks of the stairs and the doors: flights of treads and risers over a
// filled mass, and doors in their frames, each drawn a 32 x 32 piece at a
// time. A drawing fills a tile of 16-bit pixels; the pixels it leaves alone
// keep the key colour, through which what lies behind the piece shows.
//
// The stairs' geometry (StairSurface, StairBodyAt) is shared with the piece
// masks, so that the drawn treads are where the hero walks.
#pragma once

#include <array>

#include "platform/MacTypes.h"

namespace stairsdoors {

constexpr int kTile = 32;
constexpr UInt16 kClear = 0x7FFF;  // the key colour

using Tile = std::array<std::array<UInt16, kTile>, kTile>;  // [y][x]

// Stairs at the hero's own slope. A walk on stairs goes 12 pixels across
// for every 8 up or down, so the stairs are treads 12 pixels wide and 8 high:
// two rows down for every three columns, a block of 96 x 64 pixels that
// repeats. Going down to the right, the surface under block column bx (from
// the block's left edge) lies StairSurface(bx) pixels under the block's top;
// the treads sit between the hero's paths down and up, which lie 14 pixels
// apart. The surface crosses four cells of a block, its parts: 0 the cell
// left of its top row (the last treads of the block above), 1 its top-left
// cell, 2 and 3 the middle and right cells of its second row. A staircase
// rising to the right is the mirror image, its parts to the left of its top
// cell.
struct StairPart {
    int column, row;
};
constexpr StairPart kStairParts[4] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}};

constexpr int StairSurface(int bx)
{
    const int n = bx + 16;
    return 8 * (n >= 0 ? n / 12 : -((11 - n) / 12));
}

// Whether pixel (x, y) of a part's cell lies on or under the drawn stairs;
// `right`: rising to the right (the mirror image). `tread` says whether it
// is the tread's top row.
constexpr bool StairBodyAt(bool right, int part, int x, int y, bool* tread = nullptr)
{
    const int bx = kStairParts[part].column * kTile + (right ? kTile - 1 - x : x);
    const int by = kStairParts[part].row * kTile + y;
    const int s = StairSurface(bx);
    if (tread) *tread = by == s;
    return by >= s;
}

enum class Material { Stone, Wood };

// A part (0-3) of a flight at the hero's slope: the treads and risers
// outlined and lit from the upper left, the mass under them coursed stone
// or boarded timber down to the cell's bottom.
void DrawStairPart(Tile& t, bool right, int part, Material m, UInt32 rgb);
// A stair of one tread per 8 pixels filling the triangle under the cell's
// diagonal (rising to the right or to the left).
void DrawStairSlope(Tile& t, bool right, Material m, UInt32 rgb);
// The mass under a flight: a whole cell of the stairs' stone or timber.
void DrawStairFill(Tile& t, Material m, UInt32 rgb);

// The kinds of door told apart.
enum class DoorKind {
    Plain,    // a wooden door with a ring handle
    Locked,   // a wooden door barred with iron, a lock plate and keyhole
    OneWay,   // a wooden door with no handle and an arrow over it: in only
    Open,     // an open doorway, dark inside
    Leaf,     // a door's wooden leaf alone, no frame (laid over a frame)
    Swung,    // a door swung open against its left jamb, the doorway dark
};

// Part (column, row) of a door two pieces wide and `rows` high, standing on
// the floor under its bottom row: a stone arch (frame colour `rgb`) round
// the leaf or the opening.
void DrawDoorPart(Tile& t, DoorKind kind, int column, int row, int rows, UInt32 rgb);
// An iron bar laid across a locked door.
void DrawDoorBar(Tile& t, UInt32 rgb);
// A moon gate: a round stone door with a crescent on it standing in a round
// opening, three pieces by three when shut; rolled open, the disc stands
// in the two columns left of its opening, its right part showing.
void DrawMoonGatePart(Tile& t, bool open, int column, int row, UInt32 rgb);

}  // namespace stairsdoors

namespace stairsdoors {

// The looks as the sheet's look table names them: one function a piece.
template <bool kRight, int kPart, Material kMaterial>
void StairPartLook(Tile& t, UInt32 rgb)
{
    DrawStairPart(t, kRight, kPart, kMaterial, rgb);
}
template <bool kRight>
void StairSlopeLook(Tile& t, UInt32 rgb)
{
    DrawStairSlope(t, kRight, Material::Stone, rgb);
}
template <Material kMaterial>
void StairFillLook(Tile& t, UInt32 rgb)
{
    DrawStairFill(t, kMaterial, rgb);
}
template <DoorKind kKind, int kColumn, int kRow, int kRows>
void DoorLook(Tile& t, UInt32 rgb)
{
    DrawDoorPart(t, kKind, kColumn, kRow, kRows, rgb);
}
inline void DoorBarLook(Tile& t, UInt32 rgb)
{
    DrawDoorBar(t, rgb);
}
template <bool kOpen, int kColumn, int kRow>
void MoonGateLook(Tile& t, UInt32 rgb)
{
    DrawMoonGatePart(t, kOpen, kColumn, kRow, rgb);
}

}  // namespace stairsdoors
