// The bosses a room reset places: the boss pictures, the dragon, the
// tentacle, the gargoyle, the banshee, the big bird and the vultures. Each
// placer takes the highest free slot of its pool, leaving the pool's index
// on it; a full pool places nothing. The random draws of each placer are
// part of a recorded demo: they are made in the order written here.
#include "game/rooms/BossPlacement.h"

#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace {

SInt16 CentreOf(SInt16 low, SInt16 high)
{
    return SInt16(low + SInt16(high - low) / 2);
}

// The skill as an index of the per-skill tables (a damaged profile's value
// is taken as the nearest skill).
int SkillIndex()
{
    const int skill = heroFILE.SkillLevel();
    return skill < 0 ? 0 : skill > 3 ? 3 : skill;
}

// The highest free boss slot, reset; null when the pool is full.
Boss* TakeBossSlot()
{
    if (!FindFreeSlot(_BOSS, bossNum)) return nullptr;
    Boss& boss = _BOSS[UInt32(bossNum)];
    boss.Reset();
    return &boss;
}

// A boss picture loaded from the graphics file.
mac::PixMapHandle GraphicsBossPixmap(const unsigned char* name)
{
    PushFile();
    SwitchFile(&grafxFILE);
    mac::PixMapHandle pixmap = BossPixmap(name, nullptr);
    PopFile();
    return pixmap;
}

constexpr UInt16 kRightDragonStamp = 1289;

}  // namespace

mac::PixMapHandle BossPixmap(const unsigned char* name, Rect* bounds)
{
    Rect* out = bounds ? bounds : &bossRECT;
    // A pixmap in use is not shared, not even with a boss of the same
    // picture; one that was never made is not there to load into.
    for (mac::PixMapHandle pixmap : bossPMAP)
        if (pixmap && PlacePicture_Smart(mac::FourCC("PICT"), name, pixmap, nullptr, out)) return pixmap;
    return nullptr;
}

void PlaceDragon(Rect r, UInt16 stamp)
{
    Boss* boss = TakeBossSlot();
    if (!boss) return;
    mac::PixMapHandle sheet = GraphicsBossPixmap("Dragon"_p);
    if (!sheet) return;  // the slot stays reset and off
    Boss& b = *boss;
    StartAction(b, dragonFRAME_ID);
    b.pixMap = sheet;
    b.facing = stamp == kRightDragonStamp ? 1 : -1;
    b.flipH = b.facing == -1 ? 1 : 0;

    // Out of the lair's wall: a right-facing dragon ends at the stamp cell's
    // left edge, a left-facing one begins at its right edge; 8 px up.
    b.rect = r;
    FitRectToFrame(&b.rect, b.CurrentFrame(), b.facing > 0 ? 1 : -1, -1);
    mac::OffsetRect(&b.rect, SInt16(-b.facing * (b.rect.right - b.rect.left)), -8);
    // Home is where it was placed; the spare rect spans that width from 64 px
    // above the stamp cell to its bottom.
    b.homeRect = b.rect;
    b.auxRect = b.rect;
    b.auxRect.top = SInt16(r.top - 64);
    b.auxRect.bottom = r.bottom;

    b.Activate();
    b.velH = 12 * b.facing;
    b.targetSpeed = SInt8(2 * b.facing);
    b.timer2 = 5;
    b.timer = 25;
    b.animDir = 1;  // coming out; its asleep and bouncing bytes stay 0 from the reset
    b.alive = 1;
}

void PlaceTentacle(Rect r, UInt16)
{
    Boss* boss = TakeBossSlot();
    if (!boss) return;
    PushFile();
    SwitchFile(&grafxFILE);
    mac::PixMapHandle sheet = BossPixmap("Tentacle"_p, nullptr);
    if (!sheet) {
        PopFile();
        return;
    }
    mac::PixMapHandle alpha = GetPixMapAlpha(sheet);
    if (alpha) PlacePicture_Point(mac::FourCC("PICT"), "Tentacle (alpha)"_p, alpha, 0, 0, nullptr, nullptr);
    PopFile();

    Boss& b = *boss;
    StartAction(b, tentacleFRAME_ID);
    b.pixMap = sheet;
    b.alphaPixMap = alpha;
    // Risen: centred on the stamp cell, 16 px above its bottom.
    b.rect = r;
    FitRectToFrame(&b.rect, b.CurrentFrame(), 0, -1);
    mac::OffsetRect(&b.rect, 0, -16);
    // It travels between the risen top and bottom, 96 px either side of the
    // stamp cell.
    b.auxRect = b.rect;
    b.auxRect.left = SInt16(r.left - 96);
    b.auxRect.right = SInt16(r.right + 96);
    // The swamp's surface hides whatever lies 12 px above the risen bottom.
    b.clipRect = mainLEVEL.bounds;
    b.clipRect.bottom = SInt16(b.rect.bottom - 12);

    b.Activate();
    SetSpriteReal(&b, 0);
    OffsetSprite(b, 0, SInt16(b.rect.bottom - b.rect.top));  // submerged

    const Rect& travel = b.auxRect;
    const UInt32 width = UInt32(SInt32(travel.right) - SInt32(travel.left));
    const SInt16 h = width ? SInt16(travel.left + SInt32(UInt32(SubRandom()) % width)) : travel.left;
    CentreSprite(b, h, CentreOf(b.rect.top, b.rect.bottom));

    b.held = 0;
    b.health = 100;
    b.timer = UInt16(GameSecs(float(RandomRange(3, 4))));  // always 45 ticks, one draw all the same
    b.alive = 1;
    b.glow = 32;
}

void PlaceGargoyle()
{
    Boss* boss = TakeBossSlot();
    if (!boss) return;
    Boss& b = *boss;
    b.action = -1;  // waiting, no frame
    b.facing = 0;
    // Whole seconds before it comes, [low, high).
    static const SInt32 kWait[4][2] = {{32, 37}, {27, 30}, {15, 19}, {12, 17}};
    const SInt32* wait = kWait[SkillIndex()];
    // Its initial delay: kept apart from the burn counter (timer3), so that
    // a burnt gargoyle waits as long again before it comes back.
    b.period = UInt16(GameSecs(float(RandomRange(wait[0], wait[1]))));
    b.timer2 = b.period;
    b.timer = 4;
    b.Activate();
}

void PlaceBanshee()
{
    Boss* boss = TakeBossSlot();
    if (!boss) return;
    Boss& b = *boss;
    b.action = bansheeFRAME_ID;  // the action only: no frame until she shows
    b.queuedStep = -1;           // not drawn
    b.facing = 0;
    b.timer3 = 65535;
    b.timer2 = 65535;
    b.timer = 4;
    b.Activate();
}

void PlaceBigBird(Rect r)
{
    Boss* boss = TakeBossSlot();
    if (!boss) return;
    Boss& b = *boss;
    b.action = -2;  // calling off screen, no frame
    const Rect& room = mainLEVEL.bounds;
    b.facing = CentreOf(r.left, r.right) < SInt16(room.left + SInt16(room.right - room.left) / 2) ? 1 : -1;

    // The countdown to its call is set once per room entry; a restart keeps
    // what is left of it unless that is 20 ticks or less.
    if (!levelEXTRA.bigBirdPlaced) {
        static const float kPeriod[4] = {35.0f, 30.0f, 25.0f, 15.0f};
        levelEXTRA.bigBirdPeriod = UInt16(GameSecs(kPeriod[SkillIndex()]));
        levelEXTRA.bigBirdTimer = UInt16(levelEXTRA.bigBirdPeriod + GameSecs(5.0f));
        levelEXTRA.bigBirdPlaced = 1;
    } else if (SInt16(levelEXTRA.bigBirdTimer) <= 20) {
        levelEXTRA.bigBirdTimer = levelEXTRA.bigBirdPeriod;
    }
    b.timer = 3;
    b.Activate();
}

void PlaceVulture(Rect r, SInt32 cell, UInt16 stamp)
{
    if (helpSYST.active && SInt8(helpSYST.stage) > 17) return;
    if (!FindFreeSlot(_PEST, pestNum)) return;
    SpriteGH& v = _PEST[UInt32(pestNum)];
    v.Reset();
    StartAction(v, vultdiveFRAME_ID);
    CentreSprite(v, CentreOf(r.left, r.right), CentreOf(r.top, r.bottom));
    CheckOffsetStamp(cell, -1, &v.rect);
    v.anchorH = CentreOf(v.rect.left, v.rect.right);
    v.anchorV = CentreOf(v.rect.top, v.rect.bottom);

    // Stamps 263, 519 and 775 fly in from the left, 264, 520 and 776 from
    // the right; both speeds are never 0, so the back-off out of the view
    // always ends.
    v.facing = (stamp & 0xFF) == 7 ? 1 : -1;
    v.targetSpeed = v.facing;
    v.velH = 40 * v.facing;
    v.velV = 40;
    v.flipH = v.facing == -1 ? 1 : 0;

    v.Activate();
    v.alive = 1;
    v.kind = 5;
    v.wasHit = 0;
    v.marked = 0;
    v.quarterTurns = 0;

    // Whether it dives at the hero as soon as it reaches its perch.
    UInt8 attack = (UInt32(SubRandom()) % 3 == 0 && !spaceLevel) ? 1 : 0;
    if (heroFILE.SkillLevel() == 0 && UInt32(SubRandom()) % 100 < 75) attack = 0;
    if (helpSYST.active) attack = 0;
    v.diveState = attack;

    if (inMAZE) {
        // Perched from the start, flapping.
        StartAction(v, vultflapFRAME_ID);
        v.frameIndex = SInt8(UInt32(SubRandom()) % 6);
        CentreSprite(v, SInt16(v.anchorH), SInt16(v.anchorV));
        v.velH = v.velV = 0;
        v.flipH = 0;
        v.quarterTurns = 0;
    }
    ++vultCount;
}
