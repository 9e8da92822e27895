// The hedge maze's record and its wall grid.
#include "game/rooms/MazeVars.h"

#include <algorithm>

#include "engine/rooms/Levels.h"
#include "game/shell/GameGlobals.h"

MazeVars maze;
SInt16 mazeSLICE = 0;
SInt16 mazeROOM = 0;

namespace {

// Each grid line is stored 20 cells a room wide, so that the lines never
// share a cell (a line reads 19 x across + 1 cells).
UInt32 LineStride()
{
    return UInt32(20) * UInt32(std::max<SInt16>(maze.across, 0));
}

}  // namespace

MazeVars::MazeVars()
{
    access.SetName("(unnamed)"_p, -1);
    data.SetName("(unnamed)"_p, -1);
    stampData.SetName("(unnamed)"_p, -1);
}

MazeVars::~MazeVars()
{
    access.Dispose();
    data.Dispose();
    stampData.Dispose();
}

void MazeVars::SetSize(int skill)
{
    static constexpr SInt16 kAcross[4] = {4, 5, 6, 7};
    static constexpr SInt16 kDown[4] = {4, 5, 7, 9};
    const int k = std::clamp(skill, 0, 3);
    across = kAcross[k];
    down = kDown[k];
    sliceWidth = SInt16(kMazeRoomWidth * across + 1);
    sliceHeight = kMazeRoomHeight;
}

void MazeVars::MakeArrays()
{
    data.ManualInit(UInt32(2 * down + 1) * LineStride());
    data.SetName("maze.data"_p, -1);
    access.ManualInit(UInt32(across) * UInt32(down));
    access.SetName("maze.access"_p, -1);
    stampData.ManualInit(UInt32(sliceHeight) * UInt32(sliceWidth));
    stampData.SetName("maze.stampData"_p, -1);
}

namespace {

// Calls visit(index in stampData, cell of the room or -1 outside it) for
// every cell of the slice that stampData holds.
template <typename Visit>
void EachSliceCell(const MazeVars& m, Visit visit)
{
    const Level& room = mainLEVEL;
    for (SInt32 y = 0; y < m.sliceHeight; ++y)
        for (SInt32 x = 0; x < m.sliceWidth; ++x) {
            const UInt32 i = UInt32(m.sliceWidth * y + x);
            if (i >= m.stampData.Size()) return;
            visit(i, x < room.sizeX && y < room.sizeY ? x + SInt32(room.sizeX) * y : -1);
        }
}

}  // namespace

void MazeVars::SaveStampData()
{
    EachSliceCell(*this, [this](UInt32 i, SInt32 cell) {
        stampData[i] = cell >= 0 ? mainLEVEL.GetPiece(8, cell) : UInt16(65535);
    });
}

void MazeVars::RestoreStampData()
{
    EachSliceCell(*this, [this](UInt32 i, SInt32 cell) {
        if (cell >= 0) mainLEVEL.SetPiece(8, cell, stampData[i]);
    });
}

char MazeData(char c, char r, short dx, short dy, char value)
{
    const SInt32 x = kMazeRoomWidth * SInt32(c) + dx, y = 2 * SInt32(r) + dy;
    if (x < 0 || x > kMazeRoomWidth * maze.across || y < 0 || y > 2 * maze.down) return 1;
    const UInt32 i = UInt32(x) + LineStride() * UInt32(y);
    if (i >= maze.data.Size()) return 1;
    if (value >= 0) maze.data[i] = value;
    return maze.data[i];
}
