// The room's extra data: the property-list text stored behind the grid and
// the piece-set names of a room record (its exits, door destinations, the
// editor's resize origin and the per-cell piece tags), its older binary
// form, and the room checks play makes on entry.
//
// Extra text keys read and written: "Exits" ("Left", "Right", "Top",
// "Bottom", "Door0" .. "Door3", "Left2", "Right2", "Top2", "Bottom2",
// "Door4" .. "Door7", room numbers written as the decimal text of the
// unsigned 16-bit value), "ResizeOrigin" ("OriginH", "OriginV") and
// "Pieces" (one dictionary per tagged cell, read by game/rooms/PieceTags).
// Any other key stays in the tree and is written back unchanged.
//
// Main thread only.
#pragma once

#include "platform/MacTypes.h"

class Level;
class LevelExtra;

// Layers a room must have to be played: the probes read layers 2 to 8
// without checking them.
constexpr SInt16 kPlayLayers = 9;

// Fills `extra` from the room's extra block: the text replaces the tree of
// extra->plist (a text without a root dictionary leaves it empty); with an
// "Exits" dictionary the three exit tables are read from it, a missing or
// non-integer key being added as integer 0 and read as 0 (without one the
// tables keep what they held); "ResizeOrigin" the same way into originH and
// originV; piecesTag is the "Pieces" dictionary or null (never created);
// stairPiece[] from the first property-249 piece of the room's sets (the
// piece before it and it); fallRoom empty. Nothing is reported.
void GH3_LoadLevelExtra(Level* level, LevelExtra* extra);
// The extra data of a room made without a record (a labyrinth, the hedge
// maze), which has no extra block: GH3_LoadLevelExtra of nothing, and the
// three exit tables 0, so that nothing of the room left behind (its exits,
// tags, fall room) stays with the new one.
void GH3_ClearLevelExtra(Level* level, LevelExtra* extra);
// Writes the three exit tables and the resize origin into the tree, drops
// its empty dictionaries and arrays, and replaces the room's extra block by
// the tree's text. Reading it back gives every table value again.
void GH3_SaveLevelExtra(Level* level, LevelExtra* extra);
// Reads the older binary form: sixteen big-endian words (sideExit 0-3,
// doorExit 0-3, sideExit2 0-3, doorExit 4-7), then OriginH and OriginV. Only
// the whole words the block holds are read; the rest keep their values. A
// block of exactly 32 bytes gets both origins 0 and grows by 4 zero bytes.
// fallRoom becomes empty.
void GH3_LoadLevelExtra_Old(Level* level, LevelExtra* extra);
// hasWater and hasTangledRoots from the room's set names ("Water", "Tangled
// Roots", case-sensitive), inLaboratory for the built-in room "Laboratory".
void GH3_CheckPieceSets(Level* level, LevelExtra* extra);

// Whether the room has the kPlayLayers layers play reads: 0 when it has;
// otherwise the damaged-room alert and -1.
OSErr CheckPlayLayers(const Level& level);
