// The action key's uses of the room's mechanisms, tried after the pick-ups:
// wall chains to reach up for, doors and locks, pull chains, wall switches,
// the bucket, the shield stands, the coded pieces (keyboard, groan door,
// arcade machine, telescope, handbook stand), the catapult's cogwheel, the
// coin slot and the shield power. Each one that applies turns the hero to
// the thing used, puts him in front of it and queues the action that works
// it; the steps then do the work.
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"

namespace heroitems {

namespace {

// Set action n from frame 0, the bottom kept; no motion, played forward.
void BeginAction(SInt16 action, SInt8 hAnchor)
{
    SetHeroAction(action, 0, hAnchor, -1);
    HERO.velH = HERO.velV = 0;
    HERO.animDir = 1;
}

// The side to stand on beside something to pull at x = c, so as not to
// stand over a gap: -1 or +1 when only that side of him has floor toward c,
// else 0.
SInt8 SideOf(SInt16 c)
{
    const SInt16 cx = CentreX(HERO.rect);
    if (cx <= c && !CheckFloors(HERO, -4, 0, 1) && CheckFloors(HERO, 4, 0, 1)) return -1;
    if (cx >= c && !CheckFloors(HERO, 4, 0, 1) && CheckFloors(HERO, -4, 0, 1)) return 1;
    return 0;
}

// He faces the thing at c (from the side found before the set action) and
// stands m pixels from it.
void StandBeside(SInt16 c, SInt8 side, SInt16 cx, SInt16 m)
{
    SetFacing(side ? side : (c < cx ? SInt8(-1) : SInt8(1)));
    PlaceAt(SInt16(c - m * HERO.facing));
}

// ---- Wall chains and pull chains

bool ReachForWallChain()
{
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 56);
    const SInt8 facing = HERO.facing;
    for (SInt8 s : {facing, SInt8(-facing)}) {
        const Probe right = ProbeAt(2, SInt16(cx - 6 * s + 5), y);
        const Probe left = ProbeAt(2, SInt16(cx - 6 * s - 5), y);
        const struct {
            bool found;
            SInt32 cell;
            SInt16 t, c;
        } chains[] = {
            {right.piece == 1817, right.cell, SInt16(right.pcx - 5 + 6 * s), SInt16(right.pcx - 5)},
            {left.piece == 1816, left.cell, SInt16(left.pcx + 5 + 6 * s), SInt16(left.pcx + 5)},
            {PieceIn(4, left.cell) == 10028, left.cell, SInt16(left.pcx + 5 + 6 * s), SInt16(left.pcx + 5)},
        };
        for (const auto& chain : chains) {
            if (!chain.found || !InWindow(chain.t, 24)) continue;
            const SInt8 side = SideOf(chain.c);
            BeginAction(turnbackFRAME_ID, 0);
            HERO.actionCode = 0;
            HERO.nextAction = reachFRAME_ID;
            HERO.timer = 1;
            HERO.cell = chain.cell;
            StandBeside(chain.c, side, cx, 6);
            return true;
        }
    }
    return false;
}

bool PullChain()
{
    if (SWITCH.on) return false;
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 40);
    const SInt8 facing = HERO.facing;
    for (UInt16 piece : {UInt16(794), UInt16(795)}) {
        // The second chain piece hangs 16 pixels right of its cell's centre.
        const SInt16 shift = piece == 795 ? 16 : 0;
        for (SInt8 s : {facing, SInt8(-facing)}) {
            const Probe p = ProbeAt(4, SInt16(cx + 9 * s - shift), y);
            const SInt16 c = SInt16(p.pcx + shift);
            if (p.piece != piece || !InWindow(SInt16(c - 9 * s), 28)) continue;
            const SInt8 side = SideOf(c);
            BeginAction(turnbackFRAME_ID, 0);
            HERO.nextAction = pullchainFRAME_ID;
            HERO.timer = 1;
            HERO.cell = p.cell;
            StandBeside(c, side, cx, 9);
            return true;
        }
    }
    return false;
}

// ---- Doors and locks, wall switches

bool OpenDoorOrLock()
{
    if (!helpSYST.canUse || DOOR.on || BOLT.on) return false;
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 40);
    const struct {
        SInt16 dx;
        char layer;
        UInt16 piece, refusedUnder;  // refused with that layer-4 piece over it
        bool locked;
    } doors[] = {
        {0, 3, 3399, 2954, false}, {16, 3, 3403, 3467, false}, {-12, 4, 2954, 0, true},
        {4, 4, 3467, 0, true},     {0, 3, 11096, 2954, false},
    };
    for (const auto& d : doors) {
        const Probe p = ProbeAt(d.layer, SInt16(cx + d.dx), y);
        const SInt16 t = SInt16(p.pcx - d.dx);
        if (p.piece != d.piece || (d.refusedUnder && PieceIn(4, p.cell) == d.refusedUnder) || !InWindow(t, 24))
            continue;
        HeroStand();
        CentreHeroAt(HERO, t, CentreY(HERO.rect));
        heroFILE.info.lockMode = d.locked ? 1 : 0;
        BeginAction(turnbackFRAME_ID, HERO.facing);
        // A lock wants a key from the pocket first.
        HERO.nextAction = d.locked ? reachpocketFRAME_ID : opendoorFRAME_ID;
        HERO.actionCode = 0;
        HERO.fadeLevel = 1;
        HERO.cell = p.cell;
        HERO.doorPiece = d.piece;
        return true;
    }
    return false;
}

bool PullWallSwitch()
{
    if (!helpSYST.canUse || SWITCH.on) return false;
    const SInt16 cx = CentreX(HERO.rect);
    // The near switches are pulled from 16 pixels beside the cell's centre,
    // the far ones from 32.
    const struct {
        SInt16 dx;
        UInt16 piece;
        SInt16 dt;
        SInt8 facing;
    } switches[] = {{-11, 1556, 16, -1}, {11, 1557, -16, 1}, {-27, 1558, 32, -1}, {27, 1559, -32, 1}};
    for (const auto& sw : switches) {
        const Probe p = ProbeAt(4, SInt16(cx + sw.dx), HERO.rect.top);
        const SInt16 t = SInt16(p.pcx + sw.dt);
        if (p.piece != sw.piece || !InWindow(t, 28)) continue;
        BeginAction(turnbackFRAME_ID, HERO.facing);
        HERO.nextAction = pullswitchFRAME_ID;
        HERO.timer = 1;
        HERO.cell = p.cell;
        HERO.counter = sw.piece;
        SetFacing(sw.facing);
        PlaceAt(SInt16(t + 2 * HERO.facing));
        return true;
    }
    return false;
}

// ---- The bucket and the shield stands

bool TipBucket()
{
    const SInt16 o = SInt16(2 * HERO.facing + 16);
    const Probe p = ProbeAt(7, SInt16(CentreX(HERO.rect) - o), SInt16(HERO.rect.bottom - 24));
    const SInt16 t = SInt16(p.pcx + o);
    if (p.piece != 2956 || !InWindow(t, 24) || WATER.on) return false;
    BeginAction(turnforwFRAME_ID, 0);
    PlaceAt(t);
    HERO.nextAction = liftFRAME_ID;
    HERO.cell = p.cell;
    levelEXTRA.bucketPouring = 1;
    return true;
}

// The take-shield animation backward from its last frame: the shield goes
// back on the stand.
void PutShieldBack(SInt32 cell, SInt8 facing)
{
    SetHeroAction(shieldgetFRAME_ID, 3, 0, -1);
    OffsetSprite(HERO, SInt16(2 * facing * HERO.facing), 0);
    HERO.animDir = -1;
    HERO.velH = HERO.velV = 0;
    HERO.cell = cell;
    SetFacing(facing);
    EnableEyes();
}

void TakeShield(SInt16 t, SInt32 cell, SInt8 facing)
{
    BeginAction(turnbackFRAME_ID, 0);
    PlaceAt(t);
    HERO.nextAction = shieldgetFRAME_ID;
    HERO.cell = cell;
    SetFacing(facing);
}

bool ShieldStands()
{
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 16);
    const Probe a = ProbeAt(4, SInt16(cx - 24), y), b = ProbeAt(4, SInt16(cx + 24), y);
    const SInt16 ta = SInt16(a.pcx + 16), tb = SInt16(b.pcx - 16);
    const bool holding = HERO.action == shieldstandFRAME_ID;
    if (a.piece == 8360 && InWindow(ta, 28)) {
        TakeShield(ta, a.cell, -1);
    } else if (a.piece == 8358 && holding && !Cond(kCondShieldStruck)) {
        // A struck shield is not put back on the left stand.
        PutShieldBack(a.cell, -1);
    } else if (b.piece == 8361 && InWindow(tb, 28)) {
        TakeShield(tb, b.cell, 1);
    } else if (b.piece == 8359 && holding) {
        PutShieldBack(b.cell, 1);
    } else {
        return false;
    }
    return true;
}

// ---- Coded pieces, the cogwheel, the coin slot

bool CodedPiece()
{
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 24);
    const struct {
        SInt16 dx;
        char layer;
        UInt16 piece, code;
        bool turnsLeft;
    } pieces[] = {
        {8, 4, 8138, kCodeKeyboard, true},
        {12, 4, 1461, kCodeGiveUpGroan, true},
        {0, kArcadeLayer, kArcadePiece, kCodeArcade, true},
        {0, 4, 20010, kCodeTelescope, true},
        {0, 6, 8136, kCodeHandbook, false},
    };
    for (const auto& c : pieces) {
        const Probe p = ProbeAt(c.layer, SInt16(cx + c.dx), y);
        const SInt16 t = SInt16(p.pcx - c.dx);
        if (p.piece != c.piece || !InWindow(t, 28)) continue;
        BeginAction(turnbackFRAME_ID, HERO.facing);
        HERO.nextAction = opendoorFRAME_ID;
        HERO.actionCode = c.code;
        HERO.timer = 1;
        HERO.cell = p.cell;
        HERO.doorPiece = c.piece;
        if (c.turnsLeft) SetFacing(-1);
        PlaceAt(SInt16(t + 2 * HERO.facing));
        return true;
    }
    return false;
}

bool SpansMeet(SInt16 a0, SInt16 a1, SInt16 b0, SInt16 b1)
{
    return (a0 >= b0 && a0 < b1) || (b0 >= a0 && b0 < a1);
}

bool TurnCogwheel()
{
    const Rect& real = HERO.realRect;
    const SInt16 cx = CentreX(HERO.rect), rcx = CentreX(real);
    for (extraNum = SInt8(_EXTRA.Size() - 1); extraNum >= 0; --extraNum) {
        const SpriteGH& e = _EXTRA[UInt32(extraNum)];
        const SInt16 ecx = CentreX(e.rect);
        if (!e.on || e.action != cogwheelFRAME_ID) continue;
        if (!SpansMeet(e.rect.left, e.rect.right, real.left, real.right) ||
            !SpansMeet(e.rect.top, e.rect.bottom, real.top, real.bottom))
            continue;
        // Only a wheel above his feet, near his middle.
        if (ecx <= rcx - 32 || ecx >= rcx + 32 || HERO.rect.bottom <= e.rect.bottom) continue;
        BeginAction(turnbackFRAME_ID, HERO.facing);
        HERO.nextAction = opendoorFRAME_ID;
        HERO.actionCode = kCodeCogwheel;
        HERO.counter = UInt16(extraNum);
        PlaceAt(SInt16(ecx + 12 * (cx < ecx ? -1 : 1)));
        return true;
    }
    return false;
}

bool CoinSlot()
{
    const Probe p = ProbeAt(4, SInt16(CentreX(HERO.rect) - 4), SInt16(HERO.rect.bottom - 24));
    const SInt16 t = SInt16(p.pcx + 4);
    if (p.piece != 1759 || !InWindow(t, 28)) return false;
    BeginAction(turnbackFRAME_ID, HERO.facing);
    // He pays from his pocket first.
    HERO.nextAction = reachpocketFRAME_ID;
    HERO.actionCode = kCodeCoinSlot;
    HERO.timer = 1;
    HERO.cell = p.cell;
    HERO.doorPiece = 1759;
    PlaceAt(SInt16(t + 2 * HERO.facing));
    return true;
}

// ---- The shield power

bool RaiseShieldPower()
{
    if (!heroFILE.powers[0] || HERO.action != standFRAME_ID || !helpSYST.canShield || levelEXTRA.noMarkers)
        return false;
    const Point feet = GetSpriteFloorPoint(HERO, 6);
    SetHeroAction(shieldturnFRAME_ID, 0, HERO.facing, -1);
    // Over a gap in the new pose his middle goes where his feet were.
    if (!CheckFloors(HERO, 0, 0, 0)) PlaceAt(feet.h);
    HERO.velH = HERO.velV = 0;
    HERO.animDir = 1;
    HERO.alive = 0;
    Cond(kCondShieldTicks) = 0;
    StartLoopSound(&shieldSND, heroLoopCHAN, CentreX(HERO.drawRect));
    heroFILE.info.shieldSoundOn = 1;
    return true;
}

}  // namespace

bool MechanismCases()
{
    if (ReachForWallChain() || OpenDoorOrLock() || PullChain() || PullWallSwitch() || TipBucket() || ShieldStands() ||
        CodedPiece() || TurnCogwheel() || CoinSlot() || RaiseShieldPower()) {
        heroINPUT.actionLatch = 1;
        return true;
    }
    return false;
}

}  // namespace heroitems
