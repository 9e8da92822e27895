// What the hero's unit tests share when they set up a room: switching a
// pool off, emptying every cell, standing the hero, and putting back the
// application record's room and frame list when the test ends.
#pragma once

#include "engine/core/Appl.h"
#include "engine/core/Templates.h"
#include "engine/gfx/Frames.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroStates.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace herotest {

template <typename T>
void AllOff(Array<T>& pool)
{
    for (UInt32 i = 0; i < pool.Size(); ++i) pool[i].on = 0;
}

// Every cell of every layer of the current room empty.
inline void ClearRoomPieces()
{
    for (char layer = 0; layer < 9; ++layer)
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) mainLEVEL.SetPiece(layer, cell, 0);
}

// The hero standing in `at` (the standing frame's size, centre and bottom
// kept), playing forward.
inline void StandHeroAt(const Rect& at)
{
    HERO.rect = at;
    SetHeroAction(standFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
}

// The room and frame list of the application record as a fixture found
// them, put back when the fixture goes.
struct SavedApplRoom {
    Level* level = APPL.level;
    Frame** frameList = APPL.frameList;
    SInt16* frameCount = APPL.frameCount;
    ~SavedApplRoom()
    {
        APPL.level = level;
        APPL.frameList = frameList;
        APPL.frameCount = frameCount;
    }
};

}  // namespace herotest
