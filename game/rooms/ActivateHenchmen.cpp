// The henchmen, guards and slaves coming near the view.
//
// Henchmen are drawn from a boss pixmap loaded with their picture; with no
// pixmap to load into the henchman is not made and his marker stays. Every
// henchman made records his marker and takes it out of layer 8.
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/BossPlacement.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

Slaves SLAVES;

namespace {

constexpr UInt8 kFullHealth = 100;
// Training past this stage has no shovel henchman.
constexpr UInt8 kLastShovelStage = 22;
// A rock henchman starts at least this far right of the view's left edge.
constexpr SInt16 kRockHenchMargin = 20;

// The slaves' heads, 8 x 16 pixels, 40 apart, and the area they watch.
constexpr SInt16 kHeadSpacing = 40, kTriggerWidth = 304, kTriggerHeight = 100;

// Loads the henchman's picture into a boss pixmap for him; false when there
// is none to load into.
bool LoadSheet(Henchman& h, const unsigned char* name)
{
    PushFile();
    SwitchFile(&grafxFILE);
    h.pixMap = BossPixmap(name, nullptr);
    PopFile();
    return h.pixMap != nullptr;
}

// A free henchman slot, reset, with his sheet; null when there is no slot
// or no pixmap (a slot taken stays off).
Henchman* NewHenchman(const unsigned char* sheet)
{
    if (!FindFreeSlot(_HENCH, henchNum)) return nullptr;
    Henchman& h = _HENCH[UInt32(henchNum)];
    h.Reset();
    return LoadSheet(h, sheet) ? &h : nullptr;
}

// The whip hangs from the henchman's hand, mirrored, drawn in front of him.
void GiveWhip(Henchman& h)
{
    if (!FindFreeSlot(_WEAP, weapNum)) return;
    Weapon& whip = _WEAP[UInt32(weapNum)];
    whip.Reset();
    StartAction(whip, whipFRAME_ID);
    whip.flipH = h.flipH ? 0 : 1;
    AlignSprite(&whip, 0, &h, 4);
    whip.Activate();
    h.LinkWeapon(&whip);
    whip.drawPass = 1;
}

struct RockHenchLook {
    UInt16 stamp;
    const unsigned char* sheet;
    UInt8 table;  // of henchTABLE
    UInt8 kind;
};
const RockHenchLook kRockHenchmen[] = {{1543, "Rock Henchman"_p, 0, 1},
                                       {1032, "Brewery Henchman"_p, 1, 3},
                                       {1544, "Brewery Henchman"_p, 3, 3},
                                       {1288, "Brewery Henchman"_p, 2, 4}};

// A guard door at (h, v) releasing up to `quota` guards. Guards a door let
// out here before are its own again.
void MakeGuardDoor(SInt32 cell, UInt16 stamp, SInt16 h, SInt16 v, SInt8 quota, UInt8 villain)
{
    if (!FindFreeSlot(_GENER, generNum)) return;
    Generator& g = _GENER[UInt32(generNum)];
    g.Reset();
    g.enabled = 1;
    g.pointH = h;
    g.pointV = v;
    g.spawnType = guardwalkFRAME_ID;
    g.maxCount = quota;
    g.doorTable = villain ? mvguardTABLE : nullptr;
    g.countdown = UInt16(RandomRange(GameSecs(1.0f), GameSecs(3.0f)));
    for (guardNum = SInt8(_GUARD.Size() - 1); guardNum >= 0; --guardNum) {
        SpriteGH& guard = _GUARD[UInt32(guardNum)];
        if (!guard.on || guard.genPointH != h || guard.genPointV != v) continue;
        guard.generator = generNum;
        ++g.count;
    }
    TakeStamp(g, cell, stamp);
}

}  // namespace

void ActivateWhipHench(Rect r, SInt32 cell, UInt16 stamp)
{
    Henchman* made = NewHenchman("Rock Henchman"_p);
    if (!made) return;
    Henchman& h = *made;
    StartAction(h, henchstandFRAME_ID);
    CentreSprite(h, SInt16(CentreX(r) + 2), SInt16(CentreY(r) - 12));
    CheckOffsetStamp(cell, -1, &h.rect);
    h.extraRect = h.rect;
    AdjustSpriteToFloor(h, 0, kFloorClass, 0);
    h.anchorH = CentreX(h.rect);
    h.Activate();
    SetSpriteReal(&h, 0);
    h.flipH = 0;
    h.marked = 1;
    h.timer3 = 2;
    h.facing = 1;
    h.kind = 0;
    h.animDir = 1;
    h.stepCount = 2;
    h.alive = 1;
    h.homeIndex = cell;
    h.lookup = nullptr;
    h.health = kFullHealth;
    GiveWhip(h);
    TakeStamp(h, cell, stamp);
}

void ActivateShovHench(Rect r, SInt32 cell, UInt16 stamp)
{
    if (helpSYST.active == 1 && helpSYST.stage > kLastShovelStage) return;
    Henchman* made = NewHenchman("Shovel Henchman"_p);
    if (!made) return;
    Henchman& h = *made;
    StartAction(h, s_henchrestFRAME_ID);
    CentreSprite(h, CentreX(r), SInt16(CentreY(r) - 10));
    CheckOffsetStamp(cell, -1, &h.rect);
    h.anchorH = CentreX(h.rect);
    h.Activate();
    h.facing = 1;
    h.animDir = 1;
    h.stepCount = GameSecs(2.0f);
    h.extraRect = r;
    // He rests until his behaviour wakes him.
    h.alive = 0;
    h.health = kFullHealth;
    h.kind = 2;
    h.lookup = henchTABLE[1];
    TakeStamp(h, cell, stamp);
}

void ActivateRockHench(Rect r, SInt32 cell, UInt16 stamp)
{
    const RockHenchLook* look = nullptr;
    for (const RockHenchLook& l : kRockHenchmen)
        if (l.stamp == stamp) look = &l;
    if (!look || !FindFreeSlot(_HENCH, henchNum)) return;
    Henchman& h = _HENCH[UInt32(henchNum)];
    h.Reset();
    CheckBasicOptionTags(cell, "Henchman", "Lob Boulders", &h.lobBoulders);
    CheckBasicOptionTags(cell, "Henchman", "Pass Floors", &h.passFloors);
    if (!LoadSheet(h, look->sheet)) return;
    StartAction(h, henchstandFRAME_ID);
    CentreSprite(h, CentreX(r), SInt16(CentreY(r) - 11));
    CheckOffsetStamp(cell, -1, &h.rect);
    AdjustSpriteToFloor(h, 0, kFloorClass, 0);
    const SInt16 push = SInt16(viewRECT.left + kRockHenchMargin - h.rect.left);
    if (push > 0) OffsetSprite(h, push, 0);
    h.anchorH = CentreX(h.rect);
    h.Activate();
    h.timer = 2;
    h.marked = 1;
    h.facing = 1;
    h.animDir = 1;
    h.extraRect = r;
    h.homeIndex = cell;
    h.alive = 1;
    h.lookup = henchTABLE[look->table];
    h.kind = look->kind;
    h.health = kFullHealth;
    SetSpriteReal(&h, 0);
    TakeStamp(h, cell, stamp);
}

void ActivateGuard(Rect r, SInt32 cell, UInt16 stamp, UInt8 villain)
{
    const SInt16 h = CentreX(r), v = CentreY(r);
    SInt8 count = 0;
    const bool tagged = CheckGeneratorTags(cell, &count, nullptr) != 0;
    // Tags that give this skill no guards keep the marker unused.
    if (tagged && count == 0) return;
    const Rect& room = mainLEVEL.bounds;
    if (tagged || r.left == room.left || r.right == room.right) {
        MakeGuardDoor(cell, stamp, h, v, count ? count : SInt8(1), villain);
        return;
    }
    if (!NewGuard(h, v, -1, villain)) return;
    TakeStamp(_GUARD[UInt32(guardNum)], cell, stamp);
}

void ActivateSlaves(Rect r, SInt32, UInt16)
{
    for (SInt16 i = 0; i < 3; ++i) {
        const SInt16 left = SInt16(r.right + kHeadSpacing * i - 12);
        SLAVES.heads[i] = Rect{SInt16(r.bottom - 6), left, SInt16(r.bottom + 10), SInt16(left + 8)};
    }
    SLAVES.present = 1;
    SLAVES.state = 0;
    SLAVES.pose = 0;
    SLAVES.poseDir = -1;
    const Rect& middle = SLAVES.heads[1];
    const SInt16 left = SInt16(CentreX(middle) - kTriggerWidth / 2), top = SInt16(middle.bottom - kTriggerHeight / 2);
    SLAVES.trigger = Rect{top, left, SInt16(top + kTriggerHeight), SInt16(left + kTriggerWidth)};
}
