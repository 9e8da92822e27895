// The hedge maze's wall generator and its reachability repair.
#include "game/rooms/MazeGenerator.h"

#include "engine/core/Alerts.h"
#include "engine/core/ProgramUtils.h"
#include "game/rooms/MazeVars.h"

namespace {

constexpr char kRead = -1;

bool WallOpen(SInt16 c, SInt16 r, short dx, short dy)
{
    return MazeData(char(c), char(r), dx, dy, kRead) == 0;
}
void OpenWall(SInt16 c, SInt16 r, short dx, short dy)
{
    MazeData(char(c), char(r), dx, dy, 0);
}

bool Reached(SInt16 c, SInt16 r)
{
    return maze.access[maze.AccessIndex(c, r)] != 0;
}

// Every line between two rows of rooms closed; on the lines of the rooms only
// the maze's two outer walls, so each row starts as one corridor.
void ResetWalls()
{
    const SInt16 width = SInt16(kMazeRoomWidth * maze.across);
    for (SInt16 y = 0; y <= 2 * maze.down; ++y)
        for (SInt16 x = 0; x <= width; ++x) {
            const bool wall = y % 2 == 0 || x == 0 || x == width;
            MazeData(0, 0, x, y, wall ? 1 : 0);
        }
}

// A draw of a column other than `avoid` and `prev`.
SInt16 DrawColumn(SInt16 avoid, SInt16 prev)
{
    for (;;) {
        const SInt16 c = SInt16(UInt32(SubRandom()) % UInt32(maze.across));
        if (c != avoid && c != prev) return c;
    }
}

}  // namespace

void BuildNewHedgeMaze(UInt8 fromFarSide)
{
    const SInt16 across = maze.across, down = maze.down;
    // Every boundary's column must be able to differ from two others.
    if (across < 3 || down < 2 || maze.data.Size() == 0 || maze.access.Size() < UInt32(across * down)) {
        ErrorDialog("The hedge maze has no room to be built in."_p, "BuildNewHedgeMaze()"_p, 0, 0);
        return;
    }
    Array<SInt16> passageColumn(UInt32(down - 1), "passageColumn"_p);
    ResetWalls();
    for (UInt32 i = 0; i < maze.access.Size(); ++i) maze.access[i] = 0;

    maze.entryColumn = SInt16(UInt32(SubRandom()) % UInt32(across));
    maze.exitColumn = SInt16(UInt32(SubRandom()) % UInt32(across));

    // One passage down through each boundary between two rows; the first
    // avoids the entrance's column, the last the exit's, and no two
    // neighbouring boundaries share a column.
    SInt16 prev = -1;
    for (SInt16 b = 0; b <= down - 2; ++b) {
        SInt16 avoid = -1;
        if (b == 0)
            avoid = maze.entryColumn;
        else if (b == down - 2)
            avoid = maze.exitColumn;
        prev = passageColumn[UInt32(b)] = DrawColumn(avoid, prev);
    }

    for (SInt16 r = 0; r < down; ++r)
        for (SInt16 c = 0; c < across; ++c)
            if (r < down - 1 && c == passageColumn[UInt32(r)]) OpenWall(c, r, 9, 2);
    OpenWall(maze.entryColumn, 0, 9, 0);
    OpenWall(maze.exitColumn, SInt16(down - 1), 9, 2);

    // Extra passages down from rooms closed above whose room below is closed
    // beneath; the last row draws too but never opens.
    for (SInt16 r = 0; r < down; ++r)
        for (SInt16 c = 0; c < across; ++c) {
            if (WallOpen(c, r, 9, 0)) continue;
            if (r != down - 1 && WallOpen(c, r, 9, 4)) continue;
            const SInt32 t = SubRandom() % 3;
            if (t == 0 && r < down - 1) OpenWall(c, r, 9, 2);
        }

    CheckMazeAccess(maze.entryColumn, 0);

    passageColumn.Dispose();
    mazeROOM = fromFarSide ? maze.exitColumn : maze.entryColumn;
    maze.seed = mainSEED;
}

void CheckMazeRoomAccess(SInt16 c, SInt16 r)
{
    if (c < 0 || c >= maze.across || r < 0 || r >= maze.down || Reached(c, r)) return;
    maze.access[maze.AccessIndex(c, r)] = 1;
    if (c > 0 && WallOpen(c, r, 0, 1)) CheckMazeRoomAccess(SInt16(c - 1), r);
    if (c < maze.across - 1 && WallOpen(c, r, 19, 1)) CheckMazeRoomAccess(SInt16(c + 1), r);
    if (r > 0 && WallOpen(c, r, 9, 0)) CheckMazeRoomAccess(c, SInt16(r - 1));
    if (r < maze.down - 1 && WallOpen(c, r, 9, 2)) CheckMazeRoomAccess(c, SInt16(r + 1));
}

void CheckMazeAccess(SInt16 c0, SInt16 r0)
{
    CheckMazeRoomAccess(c0, r0);
    for (SInt16 r = 0; r < maze.down; ++r)
        for (SInt16 c = 0; c < maze.across; ++c) {
            if (Reached(c, r)) continue;
            bool opened = false;
            if (c < maze.across - 1 && Reached(SInt16(c + 1), r) && !WallOpen(c, r, 19, 1)) {
                OpenWall(c, r, 19, 1);
                opened = true;
            } else if (c >= 1 && Reached(SInt16(c - 1), r) && !WallOpen(c, r, 0, 1)) {
                OpenWall(c, r, 0, 1);
                opened = true;
            }
            if (opened) {
                CheckMazeRoomAccess(c, r);
                c = -1;  // the row is scanned again from its first room
            }
        }
}
