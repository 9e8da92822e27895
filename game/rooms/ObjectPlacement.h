// The placement pass of a room reset: the room's live objects made afresh
// from its marker stamps, and the small services of the markers.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// Places every object whose marker the room holds. The per-room state
// (flyer kinds and zone, ambience, echoes, the clock, the warp zones, the
// vultures' count and limits, the laser timer's run) starts from its
// defaults each pass; the fall room keeps its value. In order: the skull jaw
// of the fireplace room, the lasers from the first cell up, the throne, then
// every cell from the last down (layers 2 to 8, one thing per layer); the
// previous room's loop stops unless a loop stamp was met; the echo; the
// vultures in view back out along their flight lines (not in the hedge
// maze); one tick of the free sprites; ResetObjects. Every scan visits each
// cell once. Expects every sprite pool off and the hero placed.
void PlaceObjects();
// Writes `piece` into the cell of `layer` and marks it for redrawing,
// keeping the wall joins the door pieces sit in whole: over 276, 2440 or
// 2696 the pieces 2955 and 2442 become 2440, 3211 and 2698 become 2696; over
// 532 or 2439 the pieces 2955 and 2442 become 2439. A cell outside the room
// is not written.
void ApplyPiece(SInt8 layer, SInt32 cell, UInt16 piece);
// The piece ApplyPiece writes over `old`: the wall-join substitution above,
// or `piece` itself.
UInt16 WallEndPiece(UInt16 old, UInt16 piece);
// The parked flying machine's pieces put back at its stamps (3589): 2965 in
// layer 4 of the stamp's cell, 2709 in the cell above it when there is one.
// No redraw is asked for.
void ResetObjects();

// The sprite's rect centred on (h, v) at the size of its current frame (left
// as it is without one); the parts that are on move with it, and the move is
// left in shiftH and shiftV.
class SpriteClass;
void CentreSprite(SpriteClass& sprite, SInt16 h, SInt16 v);

// The tower clock's rect and whether the room has one.
extern Rect clockRECT;
extern UInt8 clockON;
// Vultures placed, and the limits of their flight in room pixels.
extern UInt8 vultCount;
extern SInt16 vultMaxLeft, vultMaxRight, vultMaxBottom;
