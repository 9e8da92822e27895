// What the activators share.
#include "game/rooms/Activators.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

void ClearStampCell(SInt32 cell)
{
    if (cell >= 0 && cell < mainLEVEL.NumPieces()) mainLEVEL.SetPiece(kStampLayer, cell, 0);
}

void TakeStamp(SpriteGH& sprite, SInt32 cell, UInt16 stamp)
{
    sprite.markerCell = cell;
    sprite.markerPiece = stamp;
    ClearStampCell(cell);
}
void TakeStamp(Weapon& weapon, SInt32 cell, UInt16 stamp)
{
    weapon.markerCell = cell;
    weapon.markerPiece = stamp;
    ClearStampCell(cell);
}
void TakeStamp(Generator& generator, SInt32 cell, UInt16 stamp)
{
    generator.stampCell = cell;
    generator.stamp = stamp;
    ClearStampCell(cell);
}

int ActivatorSkill()
{
    return std::clamp(int(heroFILE.SkillLevel()), 0, 3);
}

void CentreOnFrame(SpriteClass& sprite, SInt16 h, SInt16 v)
{
    if (const Frame* frame = sprite.CurrentFrame()) CenterRectToFrame(&sprite.rect, h, v, frame);
}

bool OnFloorWithin(const Rect& r, SInt16 depth)
{
    Rect copy = r;
    return AdjustRectToFloor(&copy, 0, kFloorClass) && copy.bottom - r.bottom <= depth;
}

SpriteGH* TakePest()
{
    if (!FindFreeSlot(_PEST, pestNum)) return nullptr;
    SpriteGH& pest = _PEST[UInt32(pestNum)];
    pest.Reset();
    return &pest;
}
