// Free quadrilaterals: the shapes that free sprites are drawn on (the record
// FreeRect and its first setters are in GameView.h). Building, moving and
// turning a shape with its frame's align points; clipping it against a rect
// into a convex polygon of up to 8 vertices; and the scan-line rasterisers
// that fill that polygon.
//
// Numbers: positions and corners are 24.8 fixed point (v >> 8 is the whole
// pixel, rounding toward minus infinity), the scale 16.16, angles degrees
// growing clockwise on screen.
#pragma once

#include "game/render/GameView.h"
#include "platform/MacTypes.h"

namespace mac {
struct PixMap;
}
class Frame;

// ---------------------------------------------------------------------------
// Geometry

// How many of the frame's eight align points are defined: a point counts
// unless both its coordinates are negative. 0 for a null frame.
SInt8 FrameAlignPointCount(const Frame* frame);

// Corners 0..3 = (left, top), (right, top), (right, bottom), (left, bottom),
// as 24.8 and as drawn corners; the texture, the centre and the scale stay.
void SetFreeRect(FreeRect& r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
// One corner (0-3; any other index changes nothing) at (h, v).
void SetFreeRectCorn(FreeRect& r, SInt8 i, SInt16 h, SInt16 v);
// The rotation centre on align point n of the frame, placed as the frame's
// picture lies with its top-left on the shape's top-left at natural size;
// the frame's align points turn with the shape from now on. Nothing turns.
void SetRotationPoint(FreeRect& r, Frame* frame, SInt8 n);
// Moves the shape so that its rotation centre lands on (h, v); the drawn
// corners show the unrotated shape until the next rotation.
void MoveFreeRectTo(FreeRect& r, SInt16 h, SInt16 v);
// Turns and scales the master shape about the centre into the drawn corners,
// and the frame's defined align points into alignPt. The whole-degree form
// reads cos360/sin360 at the angle taken modulo 360 (floored: -1 is 359);
// without those tables it turns as the float form does. The float form takes
// any angle. Both store the angle and clear polyClip.
void RotateFreeRect(FreeRect& r, SInt16 degrees);
void RotateFreeRect(FreeRect& r, float degrees);

// ---------------------------------------------------------------------------
// Clipping and rasterising

// The transparent texel: 0 at 8 bits, 0x7FFF at 16, 0xFFFFFF otherwise (the
// game's pixel depth, APPL.gameDepth).
UInt32 FreeKeyColour();

// Clips the drawn corners against clip (right and bottom inclusive) into
// poly, texture points interpolated along the cuts; sets polyCount (fewer
// than 3: nothing to draw) and polyClip = clip. A null clip changes nothing.
void ClipFreeRect(FreeRect& r, const Rect* clip);

// The rasterisers re-clip only when clip is not the rect the polygon was made
// for. They draw each row from an edge's top down to one above its bottom, a
// span from column xLeft >> 8, (xRight - xLeft) >> 8 pixels long: a polygon
// whose corners run counter-clockwise draws nothing. The destination is given
// by its first pixel and row bytes, and clip must lie inside it. Texels
// outside the texture pixmap are never read (the pixel stays as it was); a
// shape without texture draws nothing.

// 16-bit texture into a 16-bit destination: mode 0 copies every texel, mode 1
// all but the key colour, other modes draw nothing.
void TextureFreeRect(Ptr dst, UInt32 dstRowBytes, FreeRect& r, const Rect* clip, UInt8 mode);
// The shape's shadow: under every texel but the key colour the 16-bit
// destination pixel is halved per channel ((p >> 1) & 0x3DEF); mode 0 darkens
// nothing. With saveRect, the box of the drawn corners goes there, that area
// of buildPMAP is saved to savePMAP first and, once darkened, put back where
// the room's cached tiles are see-through, so the shadow stays on the room's
// opaque tiles only. A polygon of fewer than 3 vertices saves but neither
// draws nor restores.
void ShadowFreeRect(Ptr dst, UInt32 dstRowBytes, FreeRect& r, const Rect* clip, UInt8 mode, Rect* saveRect);
// Outlines the polygon with the current port's pen (when it has 3 or more
// vertices): FrameFreeRect its positions, FrameTextureRect its texture points.
void FrameFreeRect(FreeRect& r, const Rect* clip);
void FrameTextureRect(FreeRect& r, const Rect* clip);
// 8-bit fill of the polygon as the last clip left it (no clipping here), each
// span one pixel longer than the texture mapper's.
void FillFreeRect(Ptr dst, UInt32 rowBytes, FreeRect& r, UInt8 colour);
// 8-bit fill after clipping, spans as the texture mapper's.
void FillPolygon(Ptr dst, UInt32 rowBytes, FreeRect& r, const Rect* clip, UInt8 colour);
// 8-bit copy of src's pixels under the polygon into dst at the same
// positions, each in its own pixmap's coordinates; pixels outside either
// pixmap are left alone, other depths draw nothing.
void CopyFreeRect(mac::PixMap** src, mac::PixMap** dst, FreeRect& r, const Rect* clip);
