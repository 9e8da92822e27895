// The set pieces a room reset places: wall clocks, trophies, the room's
// treasure, armour, the witch, the wizard, spike traps and boulder
// generators, and the switch-action stamps. Each placer takes the highest
// free slot of its pool, leaving the pool's index on it; a full pool places
// nothing.
#include "game/rooms/SetPieces.h"

#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/PieceSets.h"
#include "engine/rooms/RoomView.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Effects.h"
#include "game/render/GameView.h"
#include "game/rooms/BossPlacement.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace {

constexpr UInt16 kFirstSwitchActionStamp = 1802;
constexpr UInt16 kLastSwitchActionStamp = 1810;

SInt16 CentreOf(SInt16 low, SInt16 high)
{
    return SInt16(low + SInt16(high - low) / 2);
}

int SkillIndex()
{
    const int skill = heroFILE.SkillLevel();
    return skill < 0 ? 0 : skill > 3 ? 3 : skill;
}

// The highest free slot of a pool, reset with its class's reset; null when
// the pool is full.
template <typename T, typename Index>
T* TakeSlot(Array<T>& pool, Index& index)
{
    if (!FindFreeSlot(pool, index)) return nullptr;
    T& sprite = pool[UInt32(index)];
    sprite.Reset();
    return &sprite;
}

// The sprite stands on `r`: its frame's size, centred on r's centre column,
// its bottom on r's bottom.
void StandOn(SpriteClass& sprite, const Rect& r)
{
    sprite.rect = r;
    FitRectToFrame(&sprite.rect, sprite.CurrentFrame(), 0, -1);
}

// The sprite standing on its cell, moved by the offset stamps above it.
void StandOnCell(SpriteClass& sprite, SInt32 cell)
{
    StandOn(sprite, mainLEVEL.GetPieceRect(cell));
    CheckOffsetStamp(cell, -1, &sprite.rect);
}

// A boss picture loaded from the graphics file.
mac::PixMapHandle GraphicsBossPixmap(const unsigned char* name, Rect* bounds)
{
    PushFile();
    SwitchFile(&grafxFILE);
    mac::PixMapHandle pixmap = BossPixmap(name, bounds);
    PopFile();
    return pixmap;
}

// The treasure's picture is the room's own piece p: its rect in the sheet of
// its piece set is copied to where the treasure frame is drawn from. A piece
// no loaded set holds leaves the picture as it was.
void CopyTreasurePicture(UInt16 p)
{
    const Frame* treasure = frameLIST[treasureFRAME_ID];
    if (!treasure || !specPMAP) return;
    const UInt8 slot = UInt8(mainLEVEL.psetTable[p]);
    if (slot >= mainLEVEL.pset.Size()) return;
    const PieceSet* set = mainLEVEL.pset[slot];
    if (!set || !set->pixmap) return;
    const UInt16 local = set->LocalPiece(p);
    if (local >= set->rect.Size()) return;
    const Rect source = set->PieceRect(local);
    mac::CopyBits(*set->pixmap, *specPMAP, &source, &treasure->frameRect, mac::srcCopy, nullptr);
}

}  // namespace

UInt8 PlaceClock(SInt32 cell)
{
    SpriteGH* clock = TakeSlot(_EXTRA, extraNum);
    if (!clock) return 0;
    StartAction(*clock, wallclockFRAME_ID);
    StandOnCell(*clock, cell);
    clock->homeIndex = cell;
    clock->Activate();
    AdjustSpriteToFloor(*clock, 0, kFloorClass, 0);
    clock->moveDeltaH = clock->moveDeltaV = 0;
    return 1;
}

UInt8 PlaceTrophy(SInt32 cell, SInt16 number)
{
    // The laboratory's trophies are the hero's own; a demo's hero has none.
    const bool laboratory = IsLevel("Laboratory"_p);
    if (laboratory && heroFILE.noSave) return 0;
    ItemGH* trophy = TakeSlot(_ITEM, itemNum);
    if (!trophy) return 0;
    StartAction(*trophy, trophyFRAME_ID);
    StandOnCell(*trophy, cell);
    trophy->homeIndex = cell;
    trophy->on = 1;
    trophy->counter = UInt16(number);
    if (laboratory) {
        // On its shelf, lit.
        trophy->held = 1;
        trophy->glow = 32;
    } else {
        AdjustSpriteToFloor(*trophy, 0, kFloorClass, 0);
    }
    return 1;
}

UInt8 PlaceTreasure(SInt32 cell)
{
    if (heroFILE.CheckTreasure(levelNAME)) {
        SetUpdatePiece(4, cell, 0);
        return 0;
    }
    CopyTreasurePicture(mainLEVEL.GetPiece(4, cell));
    // The piece is gone from the room either way: the sprite stands for it.
    mainLEVEL.SetPiece(4, cell, 0);
    ItemGH* treasure = TakeSlot(_ITEM, itemNum);
    if (!treasure) return 0;
    StartAction(*treasure, treasureFRAME_ID);
    treasure->rect = mainLEVEL.GetPieceRect(cell);
    CheckOffsetStamp(cell, -1, &treasure->rect);
    treasure->kind = 255;
    treasure->homeIndex = cell;
    treasure->on = 1;
    AdjustSpriteToFloor(*treasure, 0, kFloorClass, 0);
    return 1;
}

UInt8 PlaceArmor(SInt32 cell, SInt16 piece)
{
    if (piece < 0 || piece > 3) return 0;
    if (heroFILE.armor[piece]) {
        // Owned already: it never shows in this room again.
        SetUpdatePiece(8, cell, 0);
        return 0;
    }
    Rect r = mainLEVEL.GetPieceRect(cell);
    CheckOffsetStamp(cell, -1, &r);
    ItemGH* armour = TakeSlot(_ITEM, itemNum);
    if (!armour) return 0;
    StartAction(*armour, armorFRAME_ID);
    armour->frameIndex = SInt8(piece);
    CentreSprite(*armour, CentreOf(r.left, r.right), CentreOf(r.top, r.bottom));
    armour->kind = 255;
    armour->homeIndex = cell;
    armour->extraFlags[0] = UInt8(SInt8(-1));  // bob target
    // On the villain's throne it sits 8 px below the throne's middle, lit.
    if (CHAND.active && CHAND.state[0] == 31) {
        const Rect throne = CHAND.GetBounds();
        CentreSprite(*armour, CentreOf(throne.left, throne.right), SInt16(CentreOf(throne.top, throne.bottom) + 8));
        armour->held = 1;
        armour->glow = 32;
    }
    if (armour->held != 1) AdjustSpriteToFloor(*armour, 0, kFloorClass, 0);
    armour->Activate();
    return 1;
}

void PlaceWitch(Rect r, SInt32)
{
    Boss* witch = TakeSlot(_BOSS, bossNum);
    if (!witch) return;
    AdjustRectToFloor(&r, 0, kFloorClass);
    Rect bounds{0, 0, 480, 640};
    mac::PixMapHandle sheet = GraphicsBossPixmap("Witch"_p, &bounds);
    if (!sheet) return;  // the slot stays off
    StartAction(*witch, witchstirFRAME_ID);
    witch->pixMap = sheet;
    StandOn(*witch, r);
    witch->Activate();
    witch->kind = 13;
    // She catches the hero right of her cauldron.
    witch->zoneRect = r;
    witch->zoneRect.top = SInt16(witch->zoneRect.top - 32);
    mac::OffsetRect(&witch->zoneRect, 96, 0);
}

void PlaceWizard(Rect r, SInt32)
{
    Boss* wizard = TakeSlot(_BOSS, bossNum);
    if (!wizard) return;
    AdjustRectToFloor(&r, 0, kFloorClass);
    // His desk, written before his picture is loaded (it stays without him).
    const SInt32 cell = mainLEVEL.GetPieceNumber(CentreOf(r.left, r.right), CentreOf(r.top, r.bottom));
    SetPiece_Safe(4, cell, -1, 0, 8615, 0);
    SetPiece_Safe(4, cell, 0, 0, 8616, 0);
    SetPiece_Safe(4, cell, 1, 0, 8617, 0);
    mac::PixMapHandle sheet = GraphicsBossPixmap("Wizard"_p, nullptr);
    if (!sheet) return;

    mac::OffsetRect(&r, 0, -33);
    StartAction(*wizard, wizreadFRAME_ID);
    wizard->pixMap = sheet;
    wizard->frameIndex = 1;
    CentreSprite(*wizard, SInt16(CentreOf(r.left, r.right) - 20), CentreOf(r.top, r.bottom));
    wizard->Activate();
    wizard->kind = 12;
    wizard->animDir = 1;
    wizard->heldSprite = nullptr;
    wizard->homeIndex = cell;
    // He catches the hero left of him, and at once in the nearer zone
    // (the spare rect). From cell 262 on both stay as the reset left them.
    if (cell + 17 < 279) {
        wizard->zoneRect = Rect{r.top, SInt16(r.left - 110), SInt16(r.bottom + 64), SInt16(r.right - 110)};
        wizard->auxRect = Rect{r.top, SInt16(r.left - 78), SInt16(r.bottom + 32), SInt16(r.right - 78)};
    }
    NewFire(SInt16(CentreOf(r.left, r.right) + 24), SInt16(CentreOf(r.top, r.bottom) + 4));
}

void PlaceSpikes(Rect r, SInt32 cell)
{
    SpriteGH* spikes = TakeSlot(_TRAP, trapNum);
    if (!spikes) return;
    StartAction(*spikes, spikesFRAME_ID);
    StandOn(*spikes, r);
    CheckOffsetStamp(cell, -1, &spikes->rect);
    spikes->Activate();

    // Seconds down between two rises, [low, high), by skill.
    static const float kDown[4][2] = {{5.0f, 7.0f}, {4.0f, 6.0f}, {4.0f, 5.0f}, {3.0f, 4.0f}};
    const float* down = kDown[SkillIndex()];
    SInt16 wait = SInt16(RandomRange(GameSecs(1.0f), GameSecs(3.0f)));
    SInt16 up = GameSecs(0.5f);
    SInt16 period = SInt16(RandomRange(GameSecs(down[0]), GameSecs(down[1])));
    CheckTiming3Tags(cell, &wait, &up, &period, nullptr);
    spikes->stepCount = wait;
    spikes->timer = UInt16(up);
    spikes->period = UInt16(period);

    spikes->homeIndex = cell;
    spikes->animDir = 1;  // rising
    AdjustSpriteToFloor(*spikes, 0, kFloorClass, 0);
}

void PlaceBoulderGenerator(SInt32 cell, Rect r)
{
    if (!FindFreeSlot(_GENER, generNum)) return;
    Generator& g = _GENER[UInt32(generNum)];
    g.Reset();
    CheckOffsetStamp(cell, -1, &r);
    // A stamp on the room's side releases its boulders from just outside.
    const Rect& room = mainLEVEL.bounds;
    if (r.left == room.left) mac::OffsetRect(&r, -32, 0);
    if (r.right == room.right) mac::OffsetRect(&r, 32, 0);

    g.enabled = 1;
    g.pointH = CentreOf(r.left, r.right);
    g.pointV = CentreOf(r.top, r.bottom);
    g.spawnType = boulderFRAME_ID;
    g.facing = g.pointH < CentreOf(room.left, room.right) ? 1 : -1;  // rolling toward the middle

    static const float kInterval[4][2] = {{2.0f, 4.0f}, {1.0f, 3.0f}, {1.0f, 2.5f}, {0.5f, 2.0f}};
    const float* interval = kInterval[SkillIndex()];
    SInt16 shortest = GameSecs(interval[0]);
    SInt16 longest = GameSecs(interval[1]);
    CheckTiming2Tags(cell, &shortest, &longest);
    g.minDelay = shortest;
    g.maxDelay = longest;
    g.countdown = 0;  // the first boulder at the generators' next run
}

SInt8 CheckSwitchActionStamp(SInt32 cell, SInt8 dir)
{
    const SInt64 across = mainLEVEL.sizeX;
    // The top row has nothing above it: its objects read the row below.
    if (dir == -1 && cell < across) dir = 1;
    const SInt64 n = SInt64(cell) + across * dir;
    if (n < 0 || n >= mainLEVEL.NumPieces()) return 0;
    const UInt16 stamp = mainLEVEL.GetPiece(8, SInt32(n));
    if (stamp < kFirstSwitchActionStamp || stamp > kLastSwitchActionStamp) return 0;
    return SInt8(stamp - kFirstSwitchActionStamp + 1);
}
