// Explosion arms: spreading, stopping at walls, hitting.
#include "game/creatures/Explosions.h"

#include "game/creatures/Breakables.h"
#include "game/creatures/Creatures.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/GameGlobals.h"

namespace {

constexpr SInt16 kLookAhead = 8;
constexpr SInt8 kExplosionHit = 3;

// Whether the point stops the arm; a stopped arm goes off and breaks a
// breakable wall there.
bool StopsAt(SpriteGH& arm, SInt16 x, SInt16 y)
{
    const UInt8 wall = UInt8(WallPixel(mainLEVEL, x, y));
    if (wall <= 251 && wall != 4) return false;
    arm.alive = 0;
    arm.on = 0;
    const SInt32 cell = mainLEVEL.GetPieceNumber(x, y);
    if (cell >= 0 && cell < mainLEVEL.NumPieces() && IsBreakableWall(mainLEVEL.GetPiece(4, cell))) BlastWall(cell);
    return true;
}

void MoveArm(SpriteGH& arm)
{
    if (arm.marked) {
        arm.marked = 0;
        const SInt8 self = explNum;
        DoExplosion(&arm, arm.facing, arm.vDirection, 0, arm.lookup);
        explNum = self;
    }
    const SInt16 x = CentreX(arm.rect), y = CentreY(arm.rect);
    if (!StopsAt(arm, x, y)) StopsAt(arm, SInt16(x + arm.facing * kLookAhead), SInt16(y + arm.vDirection * kLookAhead));

    if (!HERO.conditionFlags[kCondInHay] && RectsOverlap(arm.rect, HERO.realRect))
        HeroKill(x > CentreX(HERO.realRect) ? -1 : 1);
    HitEnemies(&arm, &arm.rect, kExplosionHit, 1);
}

}  // namespace

void MoveExplosions()
{
    for (explNum = SInt8(_EXPL.Size() - 1); explNum >= 0; --explNum) {
        SpriteGH& arm = _EXPL[UInt32(explNum)];
        if (arm.on) MoveArm(arm);
    }
}
