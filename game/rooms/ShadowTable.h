// The shadow table: which 16-bit pixel values are the 31 shadow colours, and
// how much each one darkens what lies beneath it; and the game's hook that
// derives a piece's mask property from its pixels.
//
// Main thread only.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class PieceSet;

// 32,768 16-bit entries indexed by an x-5-5-5 pixel value: bit 15 clear, the
// value itself (drawn as is); bit 15 set, a shadow colour that darkens the
// destination by (entry & 0x7FFF) / 32. Built once at start-up; every room
// shares it.
extern Ptr shadTABLE;
// The shadow colours ('clut' 131): entry i shades by (i + 1) / 32.
extern mac::CTabHandle shadowsCLUT;
constexpr SInt16 kShadowColours = 31;
constexpr SInt16 kShadowsClutID = 131;

// Makes *table a new block (the old one freed) with every entry its own
// index, then paints each shadow colour of `clut` (at most 31, as many as it
// has) into the first row of the 16-bit `pixmap`, reads back the value the
// pixmap stored and marks that entry 0x8000 | (i + 1): the later of two
// colours that encode alike wins. Leaves 31 painted pixels in the pixmap's
// first row. Null pixmap or clut: the identity table only.
void BuildShadowTable(Ptr* table, mac::PixMapHandle pixmap, mac::CTabHandle clut);

// The piece-property hook (APPL's calcCustomPieceProp): for local piece
// `piece` of the set, -1 without a picture or for a piece the set does not
// have; with an alpha picture, no alpha pixel of 32 in the piece gives 7 and
// some give 9 when the piece has a 32767 pixel of alpha 32, else 7; when
// that decides nothing, shadow pixels (16 bits: through shadTABLE; 8 and 32
// bits: values 1 to 31) give 3 without a key-colour pixel and 4 with one;
// otherwise -1.
SInt16 CalcCustomPieceProp(PieceSet* set, UInt16 piece);
