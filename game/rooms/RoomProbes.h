// Room mask probes: what the game asks of a room's collision masks. Every
// piece has a mask picture of 8-bit classes (Level::GetMaskPixel8); the game
// never reads those classes directly for walls, exits, doors, ropes, stairs
// and trees, but through these probes, which combine fixed layers:
//
//   class 1, 2     stair, top of a stair       layers 3, 4, 6, 7
//   class 5        door opening                layer 3 (and 2 for DoorPixel_)
//   class 7, 8, 9  exit opening                layers 1, 2, 3
//   class 11       tree                        the wall class, or layer 0
//   class 41       rope                        layer 4
//   class 139      rope stopper                the wall class
//   class 140-251  floor: stood on, passed through sideways
//   class 252-255  solid wall
//
// The wall class of a point is the highest class over layers 2, 3, 4, 6 and
// 7. Layers 5 and 8 are never probed (layer 8 holds the stamps). Points
// outside the room read its nearest edge pixel; a layer the room does not
// have reads 0. Coordinates are signed 16-bit room pixels; the probes without
// a room argument read the current room, mainLEVEL.
#pragma once

#include "engine/gfx/Sprites.h"
#include "platform/MacTypes.h"

class Level;
class SpriteBaseGH;

// Mask classes the probes and their callers test.
constexpr SInt16 kStairClass = 1;
constexpr SInt16 kStairTopClass = 2;
constexpr SInt16 kDoorClass = 5;
constexpr SInt16 kWaterClass = 6;        // a water surface
constexpr SInt16 kSwampWaterClass = 40;  // a swamp's surface
constexpr SInt16 kTreeClass = 11;
constexpr SInt16 kRopeClass = 41;
constexpr SInt16 kRopeStopperClass = 139;
constexpr SInt16 kFloorClass = 140;  // and up
constexpr SInt16 kSolidClass = 252;  // and up

// Areas outside the room in which sprites count as inside (a warp stamp of
// the room sets them); empty otherwise.
extern Rect warpRectLEFT;
extern Rect warpRectRIGHT;

// The wall class at (x, y) of the given room.
SInt16 WallPixel(Level& level, SInt16 x, SInt16 y);
// WallPixel's calls so far, for the benchmarks (one increment a call).
extern UInt32 wallPixelCALLS;
// The highest of layers 1, 2, 3 at (x, y), each counted only when it is 7, 8
// or 9; 0 = no exit.
SInt16 ExitPixel(SInt16 x, SInt16 y);
SInt16 ExitPixel_(Level& level, SInt16 x, SInt16 y);
// 1 when layer 3 of the current room holds the door class at (x, y).
SInt16 DoorPixel(SInt16 x, SInt16 y);
// 5 when layer 3 or layer 2 of the given room holds the door class at (x, y).
SInt16 DoorPixel_(Level& level, SInt16 x, SInt16 y);
// The layer-4 class (41 = rope).
SInt16 RopePixel(SInt16 x, SInt16 y);
// 2 when any of layers 3, 4, 6, 7 holds 2; else 1 when any holds 1; else 0.
SInt16 StairPixel(SInt16 x, SInt16 y);
// 1 when the wall class is 11 or layer 0 holds 11.
SInt16 TreesPixel(SInt16 x, SInt16 y);
// 0 when (x, y) lies inside the current room's bounds, warpRectLEFT or
// warpRectRIGHT (left and top inclusive, right and bottom exclusive); 1
// otherwise.
SInt16 BoundsPixel(SInt16 x, SInt16 y);
// 1 when the sprite's rect overlaps the current room's bounds, warpRectLEFT
// or warpRectRIGHT.
UInt8 InLevelBounds(const SpriteClass& sprite);
// Whether two rects share a pixel (right and bottom edges exclusive): on each
// axis one's start lies in the other's span.
bool RectsOverlap(const Rect& a, const Rect& b);

// The area scans: the exit (or door) opening around a point, and the stamps
// of layer 8 beside it. From (x, y) the scan steps left to the opening's
// first column, giving up once x is more than 8 pixels left of `limit`'s
// left edge or left of the room; it then goes to the opening's left edge
// and top and measures its right and bottom edges (exclusive), none of them
// beyond the room's bounds. 1 with x and y on the opening's top-left pixel
// and *out (when given) its rect; 0 when there is none. x and y move either
// way.
UInt8 FindExitPixels_(Level& level, SInt16& x, SInt16& y, const Rect& limit, Rect* out);
UInt8 FindDoorPixels_(Level& level, SInt16& x, SInt16& y, const Rect& limit, Rect* out);
UInt8 FindExitPixels(SInt16& x, SInt16& y, const Rect& limit, Rect* out);
UInt8 FindDoorPixels(SInt16& x, SInt16& y, const Rect& limit, Rect* out);
// The cell of the exit opening's top-left pixel; -1 when there is none.
SInt32 GetDoorStartPiece(SInt16& x, SInt16& y, const Rect& limit);
// The door stamp (1792-1799) beside the exit opening found from (x, y)
// whose door leads somewhere (its doorExit entry is not 0); failing that,
// from the given (x, y) again, the one beside the door opening. 0 when none.
// The stamps are looked for in layer 8 at nine points: 16 pixels right of
// and below the opening's top-left pixel, moved by 0, 32 and 64 down and by
// -24, 0 and +24 across. x and y move.
UInt16 GetDoorExitPiece(SInt16& x, SInt16& y, const Rect& limit, Rect* out);
// kLockStamp when the lock stamp lies beside the exit opening found from
// (x, y) (the same nine points); 0 otherwise.
constexpr UInt16 kLockStamp = 2886;
UInt16 GetDoorLockPiece(SInt16& x, SInt16& y, const Rect& limit);
constexpr UInt16 kFirstDoorStamp = 1792;
constexpr UInt16 kLastDoorStamp = 1799;

// Pixel walks that end on a mask condition (drops onto a floor, rises out of
// one, the scans of an opening) take one step at a time and re-read the
// mask. A walk never takes more steps than it takes a thing as large as the
// room to cross it: `step` is called until it answers false (the walk ended
// on its condition: true) or the budget is spent (false: the caller decides
// what an endless walk means, and puts back what it moved).
SInt32 RoomWalkBudget(const Level& level);
template <typename Step>
bool WalkInRoom(const Level& level, Step step)
{
    for (SInt32 n = RoomWalkBudget(level); n > 0; --n)
        if (!step()) return true;
    return false;
}
// The room's bounds rect.
const Rect& RoomBounds(const Level& level);
// A sprite's walk: while `more` holds the sprite moves by (dh, dv) with its
// parts that are on. True when the walk ended on its condition; false when
// the sprite stopped overlapping the room or the walk found no end (the
// caller puts back what it must).
template <typename More>
bool WalkSpriteInRoom(const Level& level, SpriteClass& sprite, SInt16 dh, SInt16 dv, More more)
{
    bool inside = true;
    const bool ended = WalkInRoom(level, [&] {
        if (!more()) return false;
        OffsetSprite(sprite, dh, dv);
        inside = RectsOverlap(sprite.rect, RoomBounds(level));
        return inside;
    });
    return ended && inside;
}

// Floor fitting. A sprite's foot point for align point n: that align point
// of its current frame (mirrored with the sprite) moved one pixel down; a
// sprite with no action, or a frame whose point n is undefined (0, 0), has
// the middle of its rect's bottom edge (the first row under it).
Point GetSpriteFloorPoint(const SpriteClass& sprite, SInt8 n);
// Settles the sprite on the floor or lift below it, one pixel at a time:
// down while CheckFloors(0, dy) finds nothing, then up while
// CheckFloors(0, dy - 1) finds something, so that its foot rests on the
// surface. The sprite moves with its parts that are on. 1 when it found a
// floor; 0 when it would leave the room or the walk found no end (its rect
// is then put back; the parts stay where the walk left them). With keepLift
// the lift found is kept as the sprite's platform. floorClass is not
// consulted (the floor test is CheckFloors', 140 and up).
UInt8 AdjustSpriteToFloor(SpriteBaseGH& sprite, SInt16 dy, SInt16 floorClass, UInt8 keepLift);
// Hangs the sprite under the ceiling above it, moving it and its parts that
// are on one pixel at a time (x is its rect's horizontal centre, w the wall
// class there): up while w(top + dy) is empty and its top is not above the
// room's top, then down while w(top + dy + 1) is solidClass or more, a stair
// (1) or a stair top (2), or its top is above the room's. Its top ends on
// the lowest row of the first mask above it; under open sky on the room's
// top edge. A walk that finds no end (a column solid down to the room's
// bottom and beyond) puts the sprite back where it was.
void AdjustSpriteToCeiling(SpriteBaseGH& sprite, SInt16 dy, SInt16 solidClass);
// Moves the rect (its top and bottom only) down onto the first floor of
// floorClass or more, or lift top, under its horizontal centre, then up
// while the row above bottom + dy is floorClass or more (lifts are not
// looked at then). 1 when it found a floor; 0, with the rect unchanged, when
// it would stop overlapping the room or the walk found no end.
UInt8 AdjustRectToFloor(Rect* rect, SInt16 dy, SInt16 floorClass);
// As AdjustRectToFloor, but the rect also comes to rest on water (the
// classes 6 and 40) and stops at the room's edges instead of failing: down
// while the class at bottom + dy is below floorClass, neither 6 nor 40, no
// lift is there and its bottom is above the room's bottom; then up while its
// top is below the room's top and the class above bottom + dy is floorClass
// or more, 6, or 40 or more (so it also climbs out of the classes 41 to 139
// that the drop passes through).
void AdjustRectToFloor_Water(Rect* rect, SInt16 dy, SInt16 floorClass);
