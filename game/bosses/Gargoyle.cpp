// The gargoyle: waits unseen while its screech comes closer, swoops in at
// the hero's head height, grabs him and carries him off, or drops him into a
// pit it flew over; a fireball sets it burning. The random draws are made in
// the order written here: recorded demos replay only when they are.
#include "game/bosses/Gargoyle.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/bosses/Bosses.h"
#include "game/bosses/Swoopers.h"
#include "game/creatures/Effects.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/Lifts.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

static_assert(gargflapFRAME_ID == 104 && gargflameFRAME_ID == 114 && fallFRAME_ID == 164 && herohangFRAME_ID == 187);

namespace {

constexpr SInt16 kWaiting = -1;
constexpr UInt16 kFrozen = 0xFFFF;  // a second timer of -1
constexpr UInt16 kScreeches = 4;    // before it shows itself
constexpr UInt16 kScreechGap = 20;  // ticks between screeches, counted down to 0
constexpr SInt16 kClawReach = 12;   // the real rect ahead of its centre
constexpr SInt16 kStartBack = 25;   // ticks of flight it starts back from the view's centre
constexpr UInt16 kStepsToPit = 10;  // steps flown after turning back before it looks for the pit
constexpr SInt32 kMaxFall = 24;     // a burning gargoyle's fall speed
constexpr UInt16 kVolume = 255;
constexpr UInt8 kNote = 60;

constexpr UInt8 kHasPit = 1;

void Screech(const SpriteGH& g)
{
    PlayLevelSound_GH3(&gargoyleSND[0], NextChan(), &g.rect, kVolume, kNote, 0, 0);
}

// The waiting gargoyle counts down to its next screech; at the fourth it
// shows itself beside the view, level with the hero's head.
void Wait(Boss& g)
{
    const SInt16 countdown = SInt16(g.timer2);
    if (countdown > 0) {
        --g.timer2;
        return;
    }
    if (countdown < 0) return;
    g.timer2 = kScreechGap;
    g.timer = UInt16(g.timer - 1);

    // It comes from the side of the view away from the hero; the screech on
    // the screen comes closer by 250 px each time: 750, 500, 250 and 0 px
    // off the edge it comes from.
    if (g.facing == 0) g.facing = SideAwayFromHero();
    ScreechOffScreen(&gargoyleSND[0], g.facing, g.timer);
    if (SInt16(g.timer) > 0) return;

    ShowOverHero(g, gargflapFRAME_ID);
    g.animDir = SInt8(1 - 2 * (SubRandom() & 1));
    g.held = 0;
    g.platform = nullptr;
    g.marked = 1;
    OffsetSprite_GH(g, SInt16(-kStartBack * g.velH), 0);
    g.realRect = g.rect;
    g.spriteColor.Reset();
    g.moveDeltaH = g.moveDeltaV = 0;
}

// The wings: frames 0 to 3 and back, a step a tick, the flap heard at the top.
void Flap(Boss& g)
{
    if (g.animDir == -1) {
        if (g.frameIndex > 0) --g.frameIndex;
        if (g.frameIndex == 0) g.animDir = 1;
    } else if (g.animDir == 1) {
        if (g.frameIndex < 3) ++g.frameIndex;
        if (g.frameIndex == 3) {
            PlayLevelSound_GH3(&gargoyleSND[1], NextChan(), &g.rect, kVolume, kNote, 0, 0);
            g.animDir = -1;
        }
    }
    FitRectToFrame(&g.rect, g.CurrentFrame(), 0, 0);
}

// The claws close on the hero: he hangs from them, out of play.
void Grab(Boss& g)
{
    OffsetSprite_GH(g, 0, -4);
    Screech(g);
    HangHero(g, false);
    g.mode = 0;
}

// Carrying the hero past the edge of the view after it saw a pit: back
// inside the view and about. False when it turned (the rest of the tick's
// flight is dropped).
bool TurnOverPit(Boss& g)
{
    const Rect& view = mainLEVEL.viewRect;
    if (g.mode || g.zoneFlag != kHasPit || (g.rect.left >= view.left && g.rect.right <= view.right)) return true;
    if (g.rect.left < view.left) OffsetSprite_GH(g, SInt16(view.left - g.rect.left), 0);
    if (g.rect.right > view.right) OffsetSprite_GH(g, SInt16(view.right - g.rect.right), 0);
    g.facing = SInt8(-g.facing);
    g.velH = -g.velH;
    g.flipH = g.facing == -1 ? 1 : 0;
    g.mode = 1;
    g.timer = kStepsToPit;
    return false;
}

// Out of the view with the hero carried: the gargoyle is gone, and the hero
// it holds reaches the fall destination; a room without one kills him as a
// fall out of its bottom would.
void Leave(Boss& g)
{
    g.on = 0;
    if (!g.held) return;
    HERO.action = fallFRAME_ID;
    if (levelEXTRA.fallRoom[0])
        GoToLevel(levelEXTRA.fallRoom, 0, mainLEVEL.builtIn ? 0 : 1);
    else
        HeroDeath();
}

void Fly(Boss& g, SInt32 distance)
{
    Flap(g);
    if (!g.held && HERO.alive) {
        CentreSpriteOn(g, CentreX(g.rect), SInt16(HERO.rect.top - 16));
        CalculateMoveDeltaV(g);
    }
    const Rect& view = mainLEVEL.viewRect;
    while (distance != 0) {
        const SInt32 step = SwoopStep(distance);
        OffsetSprite_GH(g, SInt16(step), 0);
        distance -= step;
        GargoyleCheckPit();

        if (g.marked && !g.held && ClawPassedHero(g)) {
            if (HERO.alive || HeroUsingShield())
                Grab(g);
            else
                g.marked = 0;  // no grab on this flight
        }
        if (g.held) {
            if (!TurnOverPit(g)) distance = 0;
            if (g.mode) {
                if (g.timer > 0) {
                    --g.timer;
                } else if (GargoyleCheckPit()) {
                    HeroFall(1, 0);
                    g.held = 0;
                    g.heldSprite = nullptr;
                }
            }
        }
        if (!RectsOverlap(g.rect, view) && levelEXTRA.heroCarried) {
            Leave(g);
            return;
        }
    }
    if (g.held) CentreSpriteOn(HERO, ClawPoint(g), SInt16(g.rect.bottom + 24));
    g.realRect = g.rect;
    if (g.facing >= 0)
        g.realRect.right = SInt16(g.realRect.right + kClawReach);
    else
        g.realRect.left = SInt16(g.realRect.left - kClawReach);
}

bool Solid(SInt16 h, SInt16 v)
{
    return WallPixel(mainLEVEL, h, v) >= kFloorClass;
}

bool InRect(SInt16 h, SInt16 v, const Rect& r)
{
    return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

// Raised a pixel at a time while `sunk` holds; a rise that finds no end
// within the room is taken back. Then it has come to rest with a puff.
template <typename Sunk>
void SettleBurning(Boss& g, Sunk sunk)
{
    SInt16 raised = 0;
    const bool ended = WalkInRoom(mainLEVEL, [&] {
        if (!sunk()) return false;
        OffsetSprite_GH(g, 0, -1);
        ++raised;
        return true;
    });
    if (!ended) OffsetSprite_GH(g, 0, raised);
    DoSmokePuff(CentreX(g.rect), g.rect.bottom);
    g.velV = 0;
    g.marked = 0;
}

// A burning gargoyle drifts to a stop and falls until it lands on a floor or
// a lift; its flames die down as its colour fades.
void Burn(Boss& g)
{
    // A fireball thrown before the grab can reach it after: it lets go of
    // the hero as over a pit, rather than hold him, out of play, for good.
    if (g.held) {
        HeroFall(1, 0);
        g.held = 0;
        g.heldSprite = nullptr;
    }
    ShedFire(g.rect, g.spriteColor.alpha);

    if (g.marked && g.velV < kMaxFall) ++g.velV;
    if (g.stepCount == 0) g.velH += g.velH > 0 ? -1 : g.velH < 0 ? 1 : 0;
    OffsetSprite_GH(g, SInt16(g.velH), 0);

    for (SInt32 d = g.velV; d != 0;) {
        const SInt32 step = SwoopStep(d);
        OffsetSprite_GH(g, 0, SInt16(step));
        d -= step;
        const SInt16 centre = CentreX(g.rect);
        const SInt16 feet[2] = {SInt16(centre - 8), SInt16(centre + 8)};
        auto inFloor = [&](SInt16 foot) { return Solid(foot, SInt16(g.rect.bottom - 2)); };
        auto onFloor = [&](SInt16 foot) { return inFloor(foot) && !Solid(foot, SInt16(g.rect.bottom - 10)); };
        if (onFloor(feet[0]) || onFloor(feet[1])) {
            SettleBurning(g, [&] { return inFloor(feet[0]) || inFloor(feet[1]); });
            return;
        }
        if (CheckLifts(feet[0], g.rect.bottom) || CheckLifts(feet[1], g.rect.bottom)) {
            SpriteGH& lift = _LIFT[UInt32(liftNum)];
            SettleBurning(g, [&] {
                const SInt16 v = SInt16(g.rect.bottom - 1);
                return InRect(feet[0], v, lift.rect) || InRect(feet[1], v, lift.rect);
            });
            g.platform = &lift;
            return;
        }
    }
}

}  // namespace

void MoveGargoyle()
{
    Boss* boss = FlierToMove();
    if (!boss) return;
    Boss& g = *boss;
    const SInt32 distance = g.velH;
    switch (g.action) {
    case kWaiting: Wait(g); break;
    case gargflapFRAME_ID: Fly(g, distance); break;
    case gargflameFRAME_ID: Burn(g); break;
    default: break;
    }
}

UInt8 GargoyleCheckPit()
{
    Boss* boss = BossAtIndex();
    if (!boss) return 0;
    Boss& g = *boss;
    const SInt16 claw = ClawPoint(g);
    const SInt32 cell = mainLEVEL.GetPieceNumber(claw, SInt16(mainLEVEL.viewRect.bottom - 12));
    const Rect r = mainLEVEL.GetPieceRect(cell);
    const SInt8 behind = SInt8(-32 * g.facing), ahead = SInt8(24 * g.facing);
    for (const SInt16 h : {SInt16(claw + behind), claw, SInt16(claw + ahead)})
        for (const SInt16 dv : {4, 12, 20, 28})
            if (Solid(h, SInt16(r.top + dv))) return 0;
    g.zoneFlag = kHasPit;
    return 1;
}

void ResetGargoyle(SpriteGH* gargoyle)
{
    if (!gargoyle) return;
    SpriteGH& g = *gargoyle;
    g.action = kWaiting;
    g.timer2 = g.period;
    g.timer = kScreeches;
    g.on = 1;
    g.spriteColor.Reset();
    g.lookup = nullptr;
    g.facing = 0;
    if (MORVASK.on) g.timer2 = UInt16(g.timer2 + GameSecs(10.0f));
}

void EnableGargoyle()
{
    for (bossNum = SInt8(_BOSS.Size() - 1); bossNum >= 0; --bossNum) {
        Boss& b = _BOSS[UInt32(bossNum)];
        if (b.on && b.action == kWaiting) {
            ResetGargoyle(&b);
            return;
        }
    }
}

void DisableGargoyle()
{
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
        Boss& b = _BOSS[i];
        if (!b.on) continue;
        if (b.action == kWaiting || b.action == gargflameFRAME_ID) b.timer2 = kFrozen;
        if (b.action == gargflapFRAME_ID || b.action == gargflameFRAME_ID) b.marked = 0;
    }
}

void SendGargoyle()
{
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
        Boss& b = _BOSS[i];
        if (!b.on || b.action != kWaiting) continue;
        b.timer2 = 0;
        b.timer = 1;
        b.marked = 1;
    }
}
