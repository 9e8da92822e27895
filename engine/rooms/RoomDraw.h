// Room drawing: the walk over the visible cells that copies each cell's
// cached picture (layers 0 to firstLayer, composed once into the room's cache
// pixmap) to the destination with the room background behind its key-colour
// pixels, the per-piece drawing of the layers above firstLayer, and the
// composition of one cell into its cache slot.
//
// How a piece is drawn depends on its property (the room's propTable):
//   0 and 10..255  nothing
//   1              opaque copy; hides every layer below it
//   2              key colour left out
//   3, 4           darkened through transTable (solid, or key colour left
//                  out); above firstLayer only where the cell's cached
//                  picture is not key colour
//   5, 6           the same through transTable2, without the cache mask
//   7, 8           blended through the set's alpha map
//   9              alpha overlay: merged into the piece directly below it in
//                  the cache; drawn with the key colour left out above
//
// The per-cell templates take two parameters: DrawMode (0 "Chars", 4-byte
// moves; 1 "Doubles", 8-byte moves) for the opaque copies and fills, and
// Clipped (0 for cells wholly inside the view, 1 for the border ring).
//
// Main thread only, inside the frame's drawing.
#pragma once

#include "engine/rooms/Levels.h"
#include "platform/MacTypes.h"

// One cell carried through the per-cell templates.
struct LevelDrawLocals {
    SInt16 layer;        // the layer being drawn
    SInt16 startH;       // destination h of the current row's first column
    SInt16 v;            // destination v of the current row
    SInt16 h;            // destination h of the current cell
    SInt16 slotH, slotV;  // top-left of the target slot (cache composition)
    SInt16 col0, row0;   // first column and row of the cache window
    UInt16 piece;        // scratch: the piece looked at
    SInt16 psetIndex;    // scratch: its set slot
    SInt16 localPiece;   // scratch: its local index in the set
    Rect clip;           // the view in destination-pixmap coordinates
    SInt16 cacheH;       // h of the current cell's slot in tempPmap
    SInt16 cacheStartH;  // cacheH of the current row's first column
    SInt16 cacheV;       // v of the current row's slots in tempPmap
    SInt32 cell;         // row x sizeX + column of the current cell
};

// The room's background procedure of a clipping kind, or null.
template <int Clipped>
struct BackProc {
    static LevelBackProc Func(const Level* level)
    {
        return Clipped ? level->backProcClip : level->backProcNoClip;
    }
};

// The current cell's cached picture to the destination, its key-colour
// pixels showing the background.
template <int DrawMode, int Clipped>
void BlitTempRect(Level* level, LevelDrawLocals& d);
// The current cell's piece of d.layer (its animation frame) to the
// destination.
template <int DrawMode, int Clipped>
void BlitRect(Level* level, LevelDrawLocals& d);
// Composes layers 0 to firstLayer of cell d.cell into the cache slot at
// (d.slotH, d.slotV). Only DrawMode 1, Clipped 0 exists.
template <int DrawMode, int Clipped>
void BlitTempUpdateRect(Level* level, LevelDrawLocals& d);

extern template void BlitTempRect<0, 0>(Level*, LevelDrawLocals&);
extern template void BlitTempRect<0, 1>(Level*, LevelDrawLocals&);
extern template void BlitTempRect<1, 0>(Level*, LevelDrawLocals&);
extern template void BlitTempRect<1, 1>(Level*, LevelDrawLocals&);
extern template void BlitRect<0, 0>(Level*, LevelDrawLocals&);
extern template void BlitRect<0, 1>(Level*, LevelDrawLocals&);
extern template void BlitRect<1, 0>(Level*, LevelDrawLocals&);
extern template void BlitRect<1, 1>(Level*, LevelDrawLocals&);
extern template void BlitTempUpdateRect<1, 0>(Level*, LevelDrawLocals&);

// The key colour of the game pixel depth: 0 at 8 bits, 0x7FFF at 16 bits,
// 0x00FFFFFF otherwise.
UInt32 GameKeyColour();
