// The shared movers, the pools' sprite types and the item spawner.
#include "game/creatures/SpriteMovers.h"

#include "game/creatures/Creatures.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

MoveSpriteParams movePARAMS;

void AssignSpriteTypes() {}
UInt8 MoveSprite_H(SpriteBaseGH*, UInt8)
{
    return 0;
}
UInt8 MoveSprite_V(SpriteBaseGH*, UInt8)
{
    movePARAMS.Reset();
    return 0;
}
UInt8 CheckGraveDirt_Self(SpriteBaseGH*, SInt16, SInt32)
{
    return 0;
}

UInt8 NewItem(SInt16 kind, SInt16 h, SInt16 v, UInt8 fit)
{
    const bool made = FindFreeSlot(_ITEM, itemNum);
    if (spawnCALLS.size() < kMaxSpawnCalls) spawnCALLS.push_back({"NewItem", 0, h, v, -1, fit, made, kind});
    if (!made) return 0;
    ItemGH& item = _ITEM[UInt32(itemNum)];
    item.Reset();
    item.rect = Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
    item.kind = UInt8(kind);
    item.Activate();
    return 1;
}
