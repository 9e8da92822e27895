// The labyrinths: rooms of rock chambers generated anew at every entry, with
// shafts, side passages, crawl tunnels, ropes, items and one key.
#pragma once

#include "engine/core/Templates.h"
#include "game/rooms/LabyRopes.h"
#include "game/rooms/LabyTexture.h"
#include "platform/MacTypes.h"

// The size of the labyrinth being built, set by LoadLabyrinth from the skill
// level: chambers across and down, cells across and down.
extern SInt8 labySizeH, labySizeV;
extern SInt16 labyWidth, labyHeight;
// A side passage is cut with chance 1 in roomRandH; a connecting cut is a
// crawl tunnel with chance tunnelPerc in 100.
extern UInt8 roomRandH;
extern SInt8 tunnelPerc;
// The chamber columns of the door rooms: [0] in the top row, [1] in the
// bottom row.
extern SInt16 doorRoom[2];
// The chamber of the key (row set by the generator, column by the texturing).
extern SInt8 keysRoomV, keysRoomH;
// The pest of each chamber column's ropes: 2 rats, 4 snakes.
extern Array<char> labyPestType;
// Reached flag per chamber, at h * labySizeV + v; re-made at every entry and
// freed on leaving.
extern Array<UInt8> labyAccess;

// Layers of the labyrinth room.
enum : char {
    kLabyBack = 1,    // background
    kLabyLedge = 2,   // ledges and trim
    kLabyRock = 3,    // rock and every solid piece
    kLabyShade = 4,   // keys and shading
    kLabyStamps = 8,  // object markers
};
// What a read outside the labyrinth gives: none of the named pieces, not empty.
constexpr UInt16 kLabyOutside = 65535;

// The piece of `layer` at cell (x, y); kLabyOutside off the grid.
UInt16 LabyPiece(char layer, SInt16 x, SInt16 y);
// Writes `piece` into `layer` at cell (x, y); nothing off the grid.
void SetLabyPiece(char layer, SInt16 x, SInt16 y, UInt16 piece);

// The size settings of a skill level (0 Novice .. 3 Advanced; others are
// taken as the nearest).
void SizeLabyrinth(char skill);
// Generates the east (west 0) or west labyrinth as the current room.
void LoadLabyrinth(UInt8 west);
// Frees the reached flags and leaves the labyrinth; harmless when already
// left.
void ExitLabyrinth();

// Fills the current room, created empty with the labyrinth's size, its piece
// sets and the globals above set: carving, access, tunnel chambers, then the
// ropes, the texture and the key. Sets inLABY.
void BuildNewLabyrinth(UInt8 west);
// The carving steps of a build, in order (BuildNewLabyrinth runs them all):
// stamps, pests, rock and interiors, door rooms, routes down, side passages
// and shafts.
void CarveLabyrinth(UInt8 west);
// Marks every chamber reachable from (h, v) in labyAccess, then cuts
// passages or tunnels until every chamber of the inner rows is reached.
void CheckLabyAccess(SInt16 h, SInt16 v);
// Turns chambers with a tunnel through each side wall and no shaft into
// tunnel chambers, and widens most tunnels between ordinary chambers into
// passages.
void MakeTunnelChambers();
// The wall between chambers (h, v) and (h + 1, v): opened over the whole
// interior height, or cut through by a crawl tunnel. CutTunnelLeft cuts the
// tunnel through chamber (h, v)'s left wall.
void CutPassageH(SInt8 h, SInt8 v);
void CutTunnelRight(SInt8 h, SInt8 v);
void CutTunnelLeft(SInt8 h, SInt8 v);
// Marks every chamber reachable from (h, v) in labyAccess.
void CheckRoomAccess(SInt16 h, SInt16 v);
