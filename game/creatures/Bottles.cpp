// Bottles: the spawner, the fall and the break.
#include "game/creatures/Bottles.h"

#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Pests.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Traps.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr SInt32 kMaxFall = 24;
constexpr SInt16 kGlassPieces = 8;
enum BottleSound { kSlideSound = 0, kBreakSound = 1 };

SpriteGH* CurrentBottle()
{
    return pestNum >= 0 && UInt32(pestNum) < _PEST.Size() ? &_PEST[UInt32(pestNum)] : nullptr;
}

}  // namespace

UInt8 NewBottle(SInt16 h, SInt16 v, SInt8 generator)
{
    if (generator < 0 || UInt32(generator) >= _GENER.Size()) {
        pestNum = -1;
        return 0;
    }
    if (!FindFreeSlot(_PEST, pestNum)) return 0;
    Generator& shelf = _GENER[UInt32(generator)];
    SpriteGH& bottle = _PEST[UInt32(pestNum)];
    bottle.Reset();
    StartAction(bottle, bottleslideFRAME_ID);
    CenterRectToFrame(&bottle.rect, h, v, bottle.CurrentFrame());
    bottle.Activate();
    bottle.alive = 1;
    bottle.realRect = bottle.rect;
    bottle.kind = kPestBottle;
    bottle.timer = UInt16(GameSecs(1.0f));
    bottle.auxRect = shelf.cellRect;
    PlayLevelSound_GH3(&bottleSND[kSlideSound], NextChan(), &bottle.rect, 255, 60, -1, -1);
    bottle.generator = generator;
    ++shelf.count;
    return 1;
}

void BreakBottle()
{
    SpriteGH* b = CurrentBottle();
    if (!b) return;
    PlaySound_GH3(&bottleSND[kBreakSound], NextChan(), &b->drawRect, 255, 60, -1, -1);
    DoShatter(&b->rect, glassFRAME_ID, kGlassPieces, 1, 0, 1);
    b->on = 0;
}

void MoveBottle()
{
    SpriteGH* b = CurrentBottle();
    if (!b || b->action != bottleFRAME_ID) return;
    SpriteGH& bottle = *b;
    if (bottle.velV < kMaxFall) ++bottle.velV;
    if (RectsOverlap(bottle.rect, bottle.auxRect)) {
        OffsetSprite_GH(bottle, 0, SInt16(bottle.velV));
    } else if (MoveSprite_V(&bottle, 0)) {
        BreakBottle();
        return;
    }
    // Nothing below it: gone once it has fallen out of the room, before its
    // rect could run past the 16-bit coordinates.
    if (bottle.rect.top >= RoomBounds(mainLEVEL).bottom) bottle.on = 0;
    bottle.realRect = GetHotRect(&bottle, 0);
}
