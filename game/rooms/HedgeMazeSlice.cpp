// The hedge maze's slice build.
#include "game/rooms/HedgeMazeSlice.h"

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/AutoPiece.h"
#include "game/rooms/Labyrinth.h"
#include "game/rooms/MazeVars.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/GameGlobals.h"

namespace {

constexpr SInt16 kPathRow = 10;   // the path's top row; the hedge's foot is row 12
constexpr SInt16 kFloorRow = 12;  // where stamps, items and plants stand
constexpr SInt16 kLawnRow = 13;

UInt16 Piece(char layer, SInt16 x, SInt16 y)
{
    if (x < 0 || x >= mainLEVEL.sizeX || y < 0 || y >= mainLEVEL.sizeY) return 65535;
    return mainLEVEL.GetPiece(layer, SInt32(x) + SInt32(pieceROW) * y);
}
bool Empty(char layer, SInt16 x, SInt16 y)
{
    return Piece(layer, x, y) == 0;
}

// Three rows (10, 11, 12) of `width` pieces from x: first + i in row 10 and
// 256 higher each row down.
void PlaceBlock(SInt16 x, UInt16 first, SInt16 width)
{
    for (SInt16 j = 0; j < 3; ++j)
        for (SInt16 i = 0; i < width; ++i)
            SetAutoPiece(SInt16(x + i), SInt16(kPathRow + j), UInt16(first + i + 256 * j));
}

// The lawn and the path of column x (the path's pieces repeat every 8).
void LawnAndPath(SInt16 x)
{
    SetAutoPiece(x, kLawnRow, UInt16(7976 + x % 2));
    SetAutoPiece(x, kLawnRow, UInt16(7720 + x % 2));
    for (SInt16 j = 0; j < 3; ++j) SetAutoPiece(x, SInt16(kPathRow + j), UInt16(4020 + 256 * j + x % 8));
}

// A room's left side at column x, rows 10-12 from `first` (5562: an opening,
// 4799: the hedge), with the shade 1317 in the column left of it.
void SideHedge(SInt16 x, UInt16 first, bool shade)
{
    for (SInt16 j = 0; j < 3; ++j) SetAutoPiece(x, SInt16(kPathRow + j), UInt16(first + 256 * j));
    if (shade)
        for (SInt16 j = 0; j < 3; ++j) SetAutoPiece(SInt16(x - 1), SInt16(kPathRow + j), 1317);
}

bool BushFree(SInt16 x)
{
    return x >= 0 && x < mainLEVEL.sizeX && Empty(7, x, kFloorRow) && Empty(3, x, kFloorRow) &&
           Piece(1, x, kFloorRow) != 4545;
}

void BuildRoom(SInt16 c, SInt16 r)
{
    const SInt16 x0 = SInt16(kMazeRoomWidth * c);
    const bool heroRoom = c == mazeROOM;
    for (SInt16 x = x0; x < x0 + kMazeRoomWidth; ++x) LawnAndPath(x);

    // Left side: an opening into the room on the left, or the hedge.
    SideHedge(x0, MazeData(char(c), char(r), 0, 1, -1) == 0 ? 5562 : 4799, c > 0);
    SetAutoPiece(SInt16(x0 + 1), 10, 38);
    SetAutoPiece(SInt16(x0 + 1), 11, 294);
    SetAutoPiece(SInt16(x0 + 1), 12, 286);

    const SInt16 x = SInt16(x0 + 8);
    if (MazeData(char(c), char(r), 9, 0, -1) == 0) {
        if (r > 0) {
            PlaceBlock(x, 4032, 4);
            SetAutoPiece(SInt16(x + 1), 10, 4806);
            SetAutoPiece(SInt16(x + 2), 10, 4807);
        } else {
            // The entrance, towards the giant tree: its gate, a guard and maces.
            PlaceBlock(x, 4028, 4);
            SetAutoPiece(SInt16(x + 3), 11, 5062);
            SetAutoPiece(SInt16(x + 4), 11, 5063);
            SetAutoPiece(x, 12, 2075);
            SetAutoPiece(SInt16(x + 1), 12, 2076);
            if (!heroRoom) {
                SetAutoPiece(x, 11, 3089);
                SetAutoPiece(x, 12, 1287);
            }
            SetAutoPiece(SInt16(x - 1), 11, 3345);
            SetAutoPiece(SInt16(x - 1), 12, 12);
            SetAutoPiece(SInt16(x + 1), 12, 13);
            SetAutoPiece(SInt16(x - 5), 12, 13);
            SetAutoPiece(SInt16(x + 5), 12, 12);
            if (levelEXTRA.doorExit.Size() > kMazeEntranceDoor)
                levelEXTRA.doorExit[kMazeEntranceDoor] = kMazeNearRoomID;
        }
    }
    if (MazeData(char(c), char(r), 9, 2, -1) == 0) {
        if (r < maze.down - 1) {
            PlaceBlock(x, 4036, 4);
        } else {
            // The exit, towards the courtyard.
            PlaceBlock(x, 4800, 4);
            SetAutoPiece(SInt16(x + 1), 10, 4804);
            SetAutoPiece(SInt16(x + 2), 10, 4805);
            SetAutoPiece(SInt16(x + 1), 11, 5060);
            SetAutoPiece(SInt16(x + 2), 11, 5061);
            SetAutoPiece(SInt16(x + 1), 12, 5316);
            SetAutoPiece(SInt16(x + 2), 12, 5317);
        }
    }

    for (SInt16 i = x0; i < x0 + kMazeRoomWidth; ++i)
        if (Empty(3, i, kFloorRow) && Empty(7, i, kFloorRow)) PlaceLabyItem(i, kFloorRow, &maze.itemDelay);

    // Creatures: vultures in the air, snakes and mutants on the path.
    for (SInt16 i = SInt16(x0 + 1); i < x0 + kMazeRoomWidth; ++i) {
        if (SubRandom() % 10 == 0 && i % 2 == 0 && !heroRoom) SetAutoPiece(i, 6, 263);
        if (SubRandom() % 15 == 0 && Empty(3, i, kFloorRow) && Empty(7, i, kFloorRow) && Empty(8, i, kFloorRow)) {
            const SInt32 kind = SubRandom() & 3;
            if (!heroRoom) SetAutoPiece(i, kFloorRow, kind != 0 ? 258 : 267);
        }
    }

    // Bushes in pairs of cells: a pair started on its left cell is closed on
    // its right one.
    for (SInt16 i = x0; i < x0 + kMazeRoomWidth; i = SInt16(i + 2)) {
        bool started = false;
        if (SubRandom() % 4 == 0 && BushFree(i)) {
            SetAutoPiece(i, kFloorRow, 5318);
            started = true;
        }
        if (SubRandom() % (started ? 1 : 4) == 0 && BushFree(SInt16(i + 1)))
            SetAutoPiece(SInt16(i + 1), kFloorRow, started ? 5319 : UInt16(5318 + (SubRandom() & 1)));
    }

    for (SInt16 i = x0; i < x0 + kMazeRoomWidth; ++i)
        if (Empty(7, i, kFloorRow)) {
            const UInt16 tuft = (SubRandom() & 1) == 0 ? 10040 : 10042;
            SetAutoPiece(i, kFloorRow, UInt16(tuft + i % 2));
        }

    if ((SubRandom() & 3) == 0) {
        const SInt16 left = SInt16(x0 + ((SubRandom() & 1) == 0 ? 2 : 12));
        for (SInt16 j = 0; j < 4; ++j)
            for (SInt16 i = 0; i < 6; ++i) SetAutoPiece(SInt16(left + i), SInt16(9 + j), UInt16(5556 + i + 256 * j));
    }

    if (heroRoom) {
        SetAutoPiece(SInt16(x0 + 10), 12, 3603);
        SetAutoPiece(SInt16(x0 + 10), 11, 3088);
    }
}

}  // namespace

void BuildHedgeMazeSlice(char slice, UInt8)
{
    BeginAutoPieceBuild();
    mainSEED = maze.seed;
    maze.itemDelay = 0;

    // Everything of the row before goes, the closing column too: the last
    // room's bushes reach into it, and a bush left there would change the
    // next build's draws.
    Level& room = mainLEVEL;
    for (char layer = 0; layer < char(room.piece.Size()); ++layer)
        for (SInt16 y = 0; y < kMazeRoomHeight; ++y)
            for (SInt16 x = 0; x < maze.sliceWidth && x < room.sizeX; ++x)
                room.SetPiece(layer, SInt32(x) + SInt32(pieceROW) * y, 0);

    SetAutoPiece(0, 0, 5575);
    SetAutoPiece(0, 1, 1037);
    SetAutoPiece(0, 2, 1551);
    SetAutoPiece(0, 3, 2321);
    for (SInt16 c = 0; c < maze.across; ++c) BuildRoom(c, slice);

    const SInt16 x = SInt16(maze.sliceWidth - 1);
    LawnAndPath(x);
    SideHedge(x, 4799, true);

    maze.SaveStampData();
    if (inMAZE) mazeSliceCHANGE = 1;
}
