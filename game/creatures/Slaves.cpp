// The slave heads: they watch the hero, warn him at the trapped key holder
// and flinch at the whip.
//
// SLAVES (game/rooms/Activators.h) is one record for the three heads, which
// all show the same frame of slaveheadFRAME: 0 not watching, 1 flinching
// from the whip, 2, 3, 4 looking left, ahead and right. While the living
// hero is inside their zone (`trigger`) they follow him (`state` 1); while
// he stands at the key holder on the room's trap side
// (levelEXTRA.trapKeySide) they shake their heads instead (`swing`), the
// shake turning by `poseDir`. A lash of the whip henchman freezes them for
// `countdown` ticks.
#include "game/creatures/Slaves.h"

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"

namespace {

static_assert(standFRAME_ID == 154 && runFRAME_ID == 155);

constexpr SInt8 kIdle = 0, kLookLeft = 2, kLookAhead = 3, kLookRight = 4;

// The key holders (layer 4): the left pair drops the weight when the trap
// side is 0, the right pair when it is 1.
constexpr UInt16 kLeftHolderA = 1304, kLeftHolderB = 1560;
constexpr UInt16 kRightHolderA = 1305, kRightHolderB = 1561;
// The hero's head is probed this far either side of his centre; he is at a
// holder while his whole rect lies within kNearHolder of a point kHolderInset
// inside the holder's inner edge.
constexpr SInt16 kHeadProbe = 8, kHolderInset = 5, kNearHolder = 32;

// One frame a tick between looking left and right, turning at either end.
void Shake()
{
    if (SLAVES.poseDir == -1) {
        if (SLAVES.pose == kLookLeft) {
            SLAVES.poseDir = 1;
            SLAVES.pose = kLookAhead;
        } else {
            --SLAVES.pose;
        }
    } else {
        if (SLAVES.pose == kLookRight) {
            SLAVES.poseDir = -1;
            SLAVES.pose = kLookAhead;
        } else {
            ++SLAVES.pose;
        }
    }
}

// The heads turn to the centre of the hero's collision rect.
void Follow()
{
    const SInt16 x = CentreX(HERO.realRect);
    if (x < CentreX(SLAVES.heads[0])) {
        SLAVES.pose = kLookLeft;
        SLAVES.poseDir = -1;
    } else if (x > CentreX(SLAVES.heads[2])) {
        SLAVES.pose = kLookRight;
        SLAVES.poseDir = 1;
    } else {
        SLAVES.pose = kLookAhead;
    }
}

bool WithinHolder(SInt16 point)
{
    return HERO.rect.left > point - kNearHolder && HERO.rect.right < point + kNearHolder;
}

// Whether the hero stands, runs or reaches for a key with his head on the
// trap-side holder and close to its inner edge.
bool AtTrappedHolder()
{
    if (HERO.action != standFRAME_ID && HERO.action != runFRAME_ID && HERO.actionCode != kCodeKeyReach) return false;
    const SInt16 x = CentreX(HERO.rect), top = HERO.rect.top;
    const SInt32 left = mainLEVEL.GetPieceNumber(SInt16(x - kHeadProbe), top);
    const UInt16 leftPiece = mainLEVEL.GetPiece(4, left);
    if ((leftPiece == kLeftHolderA || leftPiece == kLeftHolderB) && levelEXTRA.trapKeySide == 0 &&
        WithinHolder(SInt16(mainLEVEL.GetPieceRect(left).right - kHolderInset)))
        return true;
    const SInt32 right = mainLEVEL.GetPieceNumber(SInt16(x + kHeadProbe), top);
    const UInt16 rightPiece = mainLEVEL.GetPiece(4, right);
    return (rightPiece == kRightHolderA || rightPiece == kRightHolderB) && levelEXTRA.trapKeySide == 1 &&
           WithinHolder(SInt16(mainLEVEL.GetPieceRect(right).left + kHolderInset));
}

}  // namespace

void MoveSlaves()
{
    if (SLAVES.countdown > 0) {
        --SLAVES.countdown;
        return;
    }
    if (!SLAVES.present) return;
    if (HERO.alive && RectsOverlap(HERO.rect, SLAVES.trigger)) {
        if (SLAVES.state != 1) {
            SLAVES.state = 1;
            SLAVES.pose = kLookLeft;
        }
    } else {
        SLAVES.state = 0;
        SLAVES.pose = kIdle;
    }
    if (SLAVES.state != 1) return;
    if (SLAVES.swing)
        Shake();
    else
        Follow();
    // Read on the next tick.
    SLAVES.swing = AtTrappedHolder() ? 1 : 0;
}
