// The room view: the part of a room that is seen, where it lies in the
// destination pixmap, and the cache pixmap that holds the composed lower
// layers (0 to firstLayer) of every visible cell.
//
// The cache is a wrap-around store: room cell (x, y) always lives in slot
// (x mod tempCols, y mod tempRows), so scrolling never moves cached pixels; it
// only recomposes the slots whose cell changed. tempCols and tempRows are one
// more than the view needs when aligned to the cell grid, so an unaligned view
// is covered too.
//
// The Level methods of the view are declared in Levels.h; here are the free
// functions that work on the current room (the one APPL.level points to) and
// the view's globals. Main thread only.
#pragma once

#include "engine/rooms/Levels.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct SndCommand2;
struct MixerChannel;

// The view position before the most recent SetXY of any room.
extern SInt16 levelOldX;
extern SInt16 levelOldY;
// Interlaced drawing on, and the parity of the rows drawn while it is on; read
// by the tile blitters and the rect copies. Both stay 0 in this game.
extern UInt8 lineSKIPPING;
extern UInt8 lineINTERLACE;

// Level::UpdatePiece of the current room for cell n.
Rect UpdatePiece(UInt16 n, UInt8 drawNow);
// Stores a piece in cell n (or x + y x sizeX) of a layer of the current room
// and refreshes the cell. A cell or layer outside the room stores nothing,
// refreshes nothing and gives (0, 0, 0, 0).
Rect SetUpdatePiece(SInt8 layer, SInt32 n, UInt16 number);
Rect SetUpdatePiece(SInt8 layer, SInt32 x, SInt16 y, UInt16 number);

// Offsets a rect in place from room pixels to destination coordinates.
void MapLevelRect(const Level* level, Rect* r);
// The same through the current room, on a copy.
Rect GetLevelRect(const Rect* r);
SInt16 GetLevelLocH(SInt16 h);
SInt16 GetLevelLocV(SInt16 v);
// Frames a copy of r, mapped through the current room, in the current port.
void FrameLevelRect(const Rect* r);

// Plays a sound placed at a rect in room pixels (mapped through the current
// room, or the given one); volume, note and the last two go on unchanged.
void PlayLevelSound(SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume, UInt8 note, SInt16 a,
                    SInt16 b);
void PlayLevelSound_(const Level* level, SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume,
                     UInt8 note, SInt16 a, SInt16 b);

// Prepares the room's sky pictures (drawn into the sky map's pixmaps) and
// installs the room's background procedures.
void SetupSkyMap(Level* level, LevelBackProc clipProc, LevelBackProc noClipProc);
// Realign of every room in levelList.
void RealignLevels();
