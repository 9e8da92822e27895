// The hedge maze's record: its size, its wall grid, the reach of every room,
// the stamps of the row built and the generator state every row starts from.
#pragma once

#include "engine/core/Templates.h"
#include "platform/MacTypes.h"

// Rooms are 19 x 14 cells; a row of rooms is built side by side as one room.
constexpr SInt16 kMazeRoomWidth = 19;
constexpr SInt16 kMazeRoomHeight = 14;
constexpr SInt16 kMazeRoomPixels = kMazeRoomWidth * 32;

struct MazeVars {
    MazeVars();
    ~MazeVars();
    MazeVars(const MazeVars&) = delete;
    MazeVars& operator=(const MazeVars&) = delete;

    // Sets the maze's size for a skill level (0 Novice .. 3 Advanced; other
    // values take the nearest) and the slice size that follows from it.
    void SetSize(int skill);
    // Sizes the wall grid, the reach marks and the stamp copy for the current
    // size (their earlier blocks freed), all cleared.
    void MakeArrays();
    // Layer 8 of the current room's slice into stampData (65535 for a cell
    // outside the room), and back.
    void SaveStampData();
    void RestoreStampData();

    // Index of room (c, r) in `access`.
    UInt32 AccessIndex(SInt16 c, SInt16 r) const { return UInt32(c) * UInt32(down) + UInt32(r); }

    SInt16 across = 0;            // rooms per row
    SInt16 down = 0;              // rows of rooms
    Array<unsigned char> access;  // 1: reached by the flood fill
    Array<char> data;             // the wall grid: 1 wall, 0 opening
    Array<UInt16> stampData;      // layer 8 of the slice as built
    UInt32 seed = 0;              // mainSEED at the end of generation
    SInt16 sliceWidth = 0;        // across x 19 + 1 cells
    SInt16 sliceHeight = 0;       // 14 cells
    SInt16 entryColumn = 0;       // the room of row 0 open towards "Giant Tree"
    SInt16 exitColumn = 0;        // the room of the last row open towards "Courtyard"
    UInt8 itemDelay = 0;          // item spacing while a slice is built
};

extern MazeVars maze;
// The row built as the current room (0: the "Giant Tree" side) and the room
// column the hero is in.
extern SInt16 mazeSLICE;
extern SInt16 mazeROOM;

// The wall-grid cell (19c + dx, 2r + dy): room (c, r) has its left wall at
// dx 0, dy 1, its right wall at dx 19, dy 1, its top wall at dx 9, dy 0 and
// its bottom wall at dx 9, dy 2. A value of 0 or more is stored first; the
// cell's value is returned. A cell outside the grid reads as a wall and is
// never written.
char MazeData(char c, char r, short dx, short dy, char value);
