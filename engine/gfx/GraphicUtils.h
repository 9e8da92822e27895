// Graphics utilities of the engine: the graphics-port and text-settings
// stacks that bracket every switch of the current port, and the geometry of
// one sprite blit (orientation, clipping of the source, the scale table).
#pragma once

#include "engine/core/Templates.h"
#include "engine/blit/SpriteBlit.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// ---------------------------------------------------------------------------
// Port and text-settings stacks. PushPort before switching the current world
// and PopPort after; PushTextParams before changing the text settings and
// PopTextParams after. Brackets nest; an overflowing push or an unbalanced
// pop is a programming error that ends the program.

struct GWorldInfo {
    mac::OpaqueGrafPtr* port;
    mac::GDevice** device;
};

struct TextParams {
    SInt16 face;
    SInt16 font;
    SInt16 mode;
    SInt16 size;
};

extern Stack<GWorldInfo> gWorldStack;      // 128 entries
extern Stack<TextParams> textParamsSTACK;  // 32 entries

void PushPort();
void PopPort();
// The world current before the latest PushPort, without popping it; false
// (arguments untouched) when the stack is empty. device may be null.
bool GetOldPort(mac::OpaqueGrafPtr** port, mac::GDevice*** device);
short PortStackSize();

void PushTextParams();
void PopTextParams();
// Plain face, the system font, mode srcOr and the font's default size.
void DefaultTextParams();
UInt8 GetTextFace();
SInt16 GetTextFont();
SInt16 GetTextMode();
SInt16 GetTextSize();

// ---------------------------------------------------------------------------
// Blit geometry. Rects are local to their pixmaps (top-left of bounds at 0,0).
//
// Orientation codes 0..3, one meaning per use (row = source row length):
//   code | start corner of S        | column step | row rewind                | row advance
//   0    | (S.left, S.top)          | +1          | S.left - S.right          | +row
//   1    | (S.left, S.bottom - 1)   | -row        | row x (S.bottom - S.top)  | +1
//   2    | (S.right - 1, S.bottom-1)| -1          | S.right - S.left          | -row
//   3    | (S.right - 1, S.top)     | +row        | row x (S.top - S.bottom)  | -1
// The start corner is the source pixel at the destination's top-left; after a
// row of a copy, rewind + advance reach the next row's first pixel; a scaled
// blit moves its row start by the advance alone.

// Orients the source for the flips and quarter turns and trims from S the
// share of the destination rect D that the clip C cuts away (S and the mask
// rect M, when given, are updated in place). Gives the start-corner, column,
// row-rewind and row codes, and whether the turned source is wider or taller
// than D. D must not be empty.
void CalcRectStart(Rect* src, const Rect* dst, const Rect* clip, Rect* mask, UInt8 flipH, UInt8 flipV, SInt8 turns,
                   SInt32* startCode, SInt32* columnCode, SInt32* rewindCode, SInt32* rowCode, UInt8* wider,
                   UInt8* taller);

// Fills the column table of a scaled blit (`step` is what one source pixel
// adds to a source pointer: the column step, or 1) and gives the start value
// of the row error. vis (the visible part of D) null means D. Two forms:
//   per-column: entry i is the source advance, a multiple of step, after
//     visible column i. Used when the turned source is wider than D, and for
//     an enlargement whose left cut must pass two source pixels at the first
//     column.
//   run-length: entry k is the number of destination columns showing source
//     pixel k. Used otherwise.
// Writes up to (visible width + 1) entries. *shrink (when given) is 1 for the
// per-column form; workers take it as their shrink flag.
void BuildScaleTable(const Rect* src, const Rect* dst, const Rect* vis, SInt32 turns, SInt32 step, SInt32* table,
                     SInt32* rowErrorStart, UInt8* shrink = nullptr);

// The scale table is created at start-up with room for the widest pixmap
// (at least 1,024 entries) and released at shut-down. Failures are fatal.
void InitScaleTable();
void DisposeScaleTable();
// Whether a scaled blit with `width` visible columns fits the table (it
// needs width + 1 entries). A program that scales before start-up made the
// table (a tool, a test, an early screen) gets it made here, on first use.
bool ScaleTableFits(SInt32 width);
// Makes sure a scaled blit as wide as `width` pixels fits the table: the
// table keeps at least width + 1 entries from now on. Called for every new
// pixmap.
void EnsureScaleTable(SInt32 width);
