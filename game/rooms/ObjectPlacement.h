// The placement pass of a room reset: the room's live objects made afresh
// from its marker stamps, and the small services of the markers.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// Places every object whose marker the room holds (the per-room flags,
// zones and sounds first reset). Expects every sprite pool off and the hero
// placed.
void PlaceObjects();
// Writes `piece` into the cell of `layer` and marks it for redrawing,
// keeping the wall joins the door pieces sit in whole.
void ApplyPiece(SInt8 layer, SInt32 cell, UInt16 piece);
// The parked flying machine's pieces put back at its stamps.
void ResetObjects();

// The tower clock's rect and whether the room has one.
extern Rect clockRECT;
extern UInt8 clockON;
// Vultures placed, and the limits of their flight in room pixels.
extern UInt8 vultCount;
extern SInt16 vultMaxLeft, vultMaxRight, vultMaxBottom;
