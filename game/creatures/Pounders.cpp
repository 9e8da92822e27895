// Pounders: rise and crash down with their skill-scaled acceleration.
#include "game/creatures/Pounders.h"

#include <algorithm>

#include "engine/rooms/RoomView.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

UInt8 whichPounderSound = 0;

namespace {

// A strike faster than this is a hard one: it sounds and bounces.
constexpr SInt32 kHardStrike = 12;
// The bounce of a hard strike; the pause at the top of the shaft.
constexpr SInt32 kBounce = -4;
constexpr UInt16 kTopPause = 2;
// Where a rising pounder stops: its bottom this far below the shaft's top.
constexpr SInt16 kRestAboveShaft = 112;
// Its two floor probes: at its bottom and 16 px higher.
constexpr SInt16 kUpperProbe = 16;

bool FloorAt(const SpriteGH& p, SInt16 v)
{
    return WallPixel(mainLEVEL, CentreX(p.rect), v) >= kFloorClass;
}

// The pounder's state: 1 falling or pausing, -1 rising.
SInt8& State(SpriteGH& p)
{
    return p.vDirection;
}

void Rise(SpriteGH& p, SInt32 limit, SInt32 accel)
{
    if (p.velV > -limit) p.velV = std::max(p.velV - accel, -limit);
    const SInt16 rest = SInt16(p.homeRect.top + kRestAboveShaft);
    if (p.rect.bottom >= rest) return;
    OffsetSprite_GH(p, 0, SInt16(rest - p.rect.bottom));
    p.velV = 0;
    State(p) = 1;
    p.timer = kTopPause;
}

// One iteration of the fall; true on a hard strike.
bool Fall(SpriteGH& p, SInt32 limit, SInt32 accel)
{
    if (p.timer > 0) {
        --p.timer;
        return false;
    }
    if (p.velV < limit) p.velV = std::min(p.velV + accel, limit);
    if (!FloorAt(p, p.rect.bottom) && !FloorAt(p, SInt16(p.rect.bottom - kUpperProbe))) return false;
    bool hard = false;
    if (p.velV > kHardStrike) {
        hard = true;
        p.velV = kBounce;
        // The first hard strike on the hero lying dead under it.
        if (!p.marked && !HERO.alive && RectsOverlap(p.rect, HERO.realRect)) {
            PlaySound_GH3(&tripSND, heroCHAN, &HERO.drawRect, 255, 60, -1, -1);
            p.marked = 1;  // crushed
            ShakeScreen(0, 1, 0, 1, 7);
        }
    } else {
        p.velV = 0;
        State(p) = -1;
    }
    // Out of the floor onto its surface.
    WalkInRoom(mainLEVEL, [&p] {
        if (!FloorAt(p, SInt16(p.rect.bottom - 1)) && !FloorAt(p, SInt16(p.rect.bottom - 1 - kUpperProbe)))
            return false;
        OffsetSprite_GH(p, 0, -1);
        return true;
    });
    return hard;
}

}  // namespace

SInt32 PounderMaxSpeed()
{
    const SInt32 skill = heroFILE.SkillLevel();
    return skill >= 0 && skill <= 3 ? 32 : 0;
}

SInt32 PounderMaxAccel()
{
    static const SInt32 kAccel[4] = {2, 3, 5, 8};
    const SInt32 skill = heroFILE.SkillLevel();
    return skill >= 0 && skill <= 3 ? kAccel[skill] : 0;
}

UInt8 MovePounder(SInt16 steps)
{
    SpriteGH& p = _TRAP[UInt32(trapNum)];
    const SInt32 limit = PounderMaxSpeed(), accel = PounderMaxAccel();
    bool struck = false;
    for (SInt16 i = 0; i < steps; ++i) {
        OffsetSprite_GH(p, SInt16(p.velH), SInt16(p.velV));
        if (State(p) == -1)
            Rise(p, limit, accel);
        else if (State(p) == 1)
            struck = Fall(p, limit, accel) || struck;
    }
    return struck;
}
