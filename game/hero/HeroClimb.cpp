// The up control and the climbing steps: doors, tubes, stairs and ladders
// entered with up; the ladder climb, getting on and off a ladder's top, the
// stair walks, and the top and bottom exits of a climbing hero.
#include "engine/app/Demo.h"
#include "engine/core/Alerts.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "platform/QuickDraw.h"

namespace {

// A cell of the current room under a level pixel: its number, its piece in
// one layer (-1 for a cell outside the room) and its rect.
struct Cell {
    SInt32 cell = -1;
    SInt32 piece = -1;
    Rect rect{};
    SInt16 Centre() const { return CentreX(rect); }
};

bool ValidCell(SInt32 cell)
{
    return cell >= 0 && cell < mainLEVEL.NumPieces();
}

SInt32 PieceOf(char layer, SInt32 cell)
{
    return ValidCell(cell) ? SInt32(mainLEVEL.GetPiece(layer, cell)) : -1;
}

Cell CellAt(char layer, SInt16 x, SInt16 y)
{
    Cell c;
    c.cell = mainLEVEL.GetPieceNumber(x, y);
    c.piece = PieceOf(layer, c.cell);
    c.rect = mainLEVEL.GetPieceRect(c.cell);
    return c;
}

bool Solid(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) >= kFloorClass;
}

// The hero's left and right lie strictly inside (lo, hi).
bool InWindow(SInt16 lo, SInt16 hi)
{
    return HERO.rect.left > lo && HERO.rect.right < hi;
}

bool OneOf(SInt32 piece, std::initializer_list<SInt32> pieces)
{
    for (SInt32 p : pieces)
        if (piece == p) return true;
    return false;
}

// The rect's height becomes `height` around its vertical centre.
void SetHeight(SInt16 height)
{
    Rect& r = HERO.rect;
    r.top = SInt16(r.top + SInt16(r.bottom - r.top) / 2 - height / 2);
    r.bottom = SInt16(r.top + height);
}

void ClimbSound()
{
    HERO.channel = FreeChan();
    PlaySound_GH3(&climbSND, HERO.channel, &HERO.drawRect, 255, 60, -1, -1);
}

// The exit stamp `stamp` in layer 8 of one of the cells at the hero's middle
// height, 32 pixels left, at and 32 pixels right of his centre, arms the
// room's exit `side` when it leads somewhere.
bool ArmExit(UInt16 stamp, UInt32 side)
{
    if (levelEXTRA.sideExit.Size() <= side || levelEXTRA.sideExit[side] == 0) return false;
    for (SInt16 k = -1; k <= 1; ++k) {
        const SInt32 c = mainLEVEL.GetPieceNumber(SInt16(CentreX(HERO.rect) + 32 * k), CentreY(HERO.rect));
        if (PieceOf(8, c) == stamp) {
            heroFILE.info.exitToLevel = levelEXTRA.sideExit[side];
            heroFILE.info.exitCode = stamp;
            return true;
        }
    }
    return false;
}

void ArmBottomExit()
{
    if (HERO.rect.bottom >= mainLEVEL.bounds.bottom - 8) ArmExit(kBottomExitStamp, 3);
}

// ---- The up control's room pieces

// The ladder start: the turn to the ladder, which then climbs it.
void StartLadder(SInt32 piece, SInt16 centre, SInt16 next, bool rungs)
{
    Hero& h = HERO;
    SetHeroAction(turnbackFRAME_ID, 0, h.facing, -1);
    h.animDir = 1;
    h.nextAction = next;
    h.actionCode = 0;
    h.velH = h.velV = 0;
    h.stepCount = 0;
    h.vDirection = -1;
    h.platform = nullptr;
    h.cell = piece;
    CentreHeroAt(HERO, SInt16(centre + 2 * h.facing), CentreY(h.rect));
    Act(kActStepSound) = rungs ? 1 : 0;
}

void UpLadders()
{
    if (!helpSYST.canLadders || HERO.HasWeapon(0)) return;
    SInt16 c = CentreX(HERO.rect), b = HERO.rect.bottom;
    const Cell over = CellAt(4, c, SInt16(b - 8));
    if (OneOf(over.piece, {3192, 3195, 3448, 3451, 3704, 3707, 3198, 3454, 3710}) &&
        InWindow(SInt16(over.Centre() - 24), SInt16(over.Centre() + 24)))
        StartLadder(over.piece, over.Centre(), climbFRAME_ID, OneOf(over.piece, {3198, 3454, 3710}));

    c = CentreX(HERO.rect);
    b = HERO.rect.bottom;
    const Cell left = CellAt(4, SInt16(c - 16), SInt16(b - 8));
    const Cell ledge = CellAt(3, SInt16(c - 16), SInt16(b - 16));
    const SInt16 mid = SInt16(ledge.Centre() + 16);
    if ((OneOf(left.piece, {3193, 3196, 3449, 3452, 3705, 3708, 3199, 3455, 3711}) || ledge.piece == 17893) &&
        InWindow(SInt16(mid - 24), SInt16(mid + 24)))
        StartLadder(left.piece, mid, ledge.piece == 17893 ? endclimbFRAME_ID : climbFRAME_ID,
                    OneOf(left.piece, {3199, 3455, 3711}));
}

// A door marked by exit pixels in the mask, at least 32 pixels tall at his
// feet: he walks in, up or down the stair behind it when the exit classes
// on both sides say so.
void UpDoorByExits()
{
    Hero& h = HERO;
    if (!helpSYST.canDoors || h.HasWeapon(0) || DOOR.on) return;
    const SInt16 c = CentreX(h.rect), b = h.rect.bottom;
    const SInt16 y = SInt16(b - 8);
    SInt16 x = c;
    for (SInt16 dy : {0, 32})
        for (SInt16 dx : {-8, 8}) {
            const SInt16 e = ExitPixel(SInt16(x + dx), SInt16(y - dy));
            if (e < 7 || e > 9 || DoorPixel(SInt16(x + dx), SInt16(y - dy))) return;
        }
    const SInt16 e1 = ExitPixel(SInt16(x - 8), y), e2 = ExitPixel(SInt16(x + 8), y);
    while (ExitPixel(x, y) && x > mainLEVEL.bounds.left) x = SInt16(x - 1);
    x = SInt16(x + 17);
    // The scan moves the point it is given; x stays the door's centre.
    const SInt32 r2 = mainLEVEL.GetPieceNumber(SInt16(c - 16), SInt16(b - 40));
    SInt16 sx = x, sy = y;
    const UInt16 door = GetDoorExitPiece(sx, sy, mainLEVEL.GetPieceRect(r2), nullptr);
    if (!door) return;
    HeroEnterDoor(x, door);
    if (e1 == 7 && e2 == 7) {
        h.actionCode = upstairFRAME_ID;
        h.startDV = -6;
    } else if (e1 == 9 && e2 == 9) {
        h.actionCode = downstairFRAME_ID;
        h.startDV = 6;
    }
    Rect clip = h.rect;
    clip.left = SInt16(clip.left - 16);
    clip.right = SInt16(clip.right + 16);
    clip.top = SInt16(clip.top - 32);
    if (PieceOf(3, r2 - mainLEVEL.sizeX + 1) == 2895) clip.top = SInt16(clip.top + 11);
    h.SetClip(&clip);
}

void UpDoorPieces()
{
    if (!helpSYST.canDoors || HERO.HasWeapon(0)) return;
    const SInt16 c = CentreX(HERO.rect), b = HERO.rect.bottom;
    const Cell door = CellAt(3, SInt16(c - 16), SInt16(b - 32));
    const SInt16 mid = SInt16(door.Centre() + 16);
    if ((door.piece == 4545 || door.piece == 4541) && InWindow(SInt16(mid - 24), SInt16(mid + 24)))
        HeroEnterDoor(mid, door.piece == 4541 ? 1795 : -1);
}

void UpStampedDoor()
{
    const SInt16 c = CentreX(HERO.rect), b = HERO.rect.bottom;
    const SInt32 above = mainLEVEL.GetPieceNumber(c, SInt16(b - 40)) - 2 * mainLEVEL.sizeX;
    if (above <= 0 || above >= mainLEVEL.NumPieces()) return;
    const Cell door = CellAt(3, SInt16(c - 16), SInt16(b - 24));
    const SInt32 stamp = PieceOf(8, door.cell - 2 * mainLEVEL.sizeX);
    const SInt16 mid = SInt16(door.Centre() + 16);
    if (door.piece != 9594 || !InWindow(SInt16(mid - 24), SInt16(mid + 24)) || stamp < 1792 || stamp > 1799) return;
    const UInt32 n = UInt32(stamp - 1792);
    if (levelEXTRA.doorExit.Size() <= n || levelEXTRA.doorExit[n] == 0 || DOOR.on) return;
    const Cell front = CellAt(3, SInt16(c + 16), SInt16(b - 12));
    HeroEnterDoor(front.rect.left, stamp);
}

// The laboratory's tubes lead into the hero's custom levels files. True
// when he steps into one (the handler then ends); under a tube that leads
// nowhere he shrugs.
bool UpTube()
{
    if (!helpSYST.canDoors || HERO.HasWeapon(0)) return false;
    Hero& h = HERO;
    const Cell tube = CellAt(3, CentreX(h.rect), SInt16(h.rect.bottom - 72));
    if (tube.piece != 16331 || !InWindow(SInt16(tube.Centre() - 24), SInt16(tube.Centre() + 24))) return false;
    bool go = true;
    SInt8& slot = heroFILE.info.customLevelsSlot;
    slot = -1;
    if (IsLevel("Laboratory"_p)) {
        switch (PieceOf(3, tube.cell - 3 * mainLEVEL.sizeX)) {
        case 15563: slot = 1; break;
        case 15564: slot = 2; break;
        case 15565: slot = 3; break;
        case 16073: slot = 0; break;
        default: break;
        }
    } else {
        DebugDialog("Not in laboratory!"_p, ""_p, 0);
    }
    Str255 name{};
    if (slot >= 0) heroFILE.CustomLevelsName(char(slot), name);
    if (name[0] == 0) go = false;
    const SInt16 demo = mainDEMO.GetState();
    if (demo == 1 || demo == 2) go = false;
    if (demo == 1) HelpBox("These tubes are not used during demo recording."_p, 0, 0, 0);
    if (!go) {
        HeroGiveUp();
        CentreHeroAt(HERO, SInt16(tube.Centre() + 2 * h.facing), CentreY(h.rect));
        return false;
    }
    SetHeroAction(turnforwFRAME_ID, 0, h.facing, -1);
    h.animDir = 1;
    h.subFrame = UInt8(-1);
    h.velH = h.velV = 0;
    h.alive = 0;
    CentreHeroAt(HERO, SInt16(tube.Centre() + 2 * h.facing), CentreY(h.rect));
    Rect clip = tube.rect;
    clip.top = SInt16(clip.top - 54);
    clip.bottom = SInt16(clip.bottom + 64);
    h.SetClip(&clip);
    h.actionCode = kCodeTube;
    h.timer = 4;
    PlaySound_GH3(&tubeSND[0], NextChan(), &h.drawRect, 64, 60, -1, -1);
    return true;
}

void UpFlyingMachine()
{
    Hero& h = HERO;
    if (h.action == choplandFRAME_ID && !CHOP.liftOff && CHOP.engineOn && heroFILE.info.gas && !CHOP.broken) {
        for (UInt32 i = 0; i < 2 && i < h.parts.Size(); ++i) {
            SpritePart& part = h.parts[i];
            if (i == 0 && part.action != armleverFRAME_ID) continue;
            part.SetFrame(frameLIST[armleverFRAME_ID]);
            part.action = armleverFRAME_ID;
            part.frameIndex = 1;
            part.stepCount = 0;
            part.spare = 0;
            AlignPart(&part, 0, &h, 0);
        }
        CHOP.liftOff = 1;
        StopLoopChannel(heroLoopCHAN);
        StartLoopSound(&chopperSND[1], heroLoopCHAN, 320);
        h.timer = 8;
    }
    if ((h.action == chopflyFRAME_ID || h.action == chopturnFRAME_ID || h.action == chopleanFRAME_ID) &&
        CHOP.driftTarget == 0 && CHOP.engineOn) {
        if (h.velV > -10) h.velV = h.velV - 3 < -10 ? -10 : h.velV - 3;
        h.vMoving = 1;
    }
}

// A stair run in one mask layer: x moves by `dir` while `more(x)` holds.
// False when the run found no end inside the room.
template <typename More>
bool StairRun(SInt16& x, SInt16 dir, More more)
{
    return WalkInRoom(mainLEVEL, [&] {
        if (!more(x)) return false;
        x = SInt16(x + dir);
        return true;
    });
}

SInt16 Mask(SInt16 layer, SInt16 x, SInt16 y)
{
    return SInt16(mainLEVEL.GetMaskPixel8(x, y, layer, 0));
}

// ---- The climbing steps

void LadderStep()
{
    Hero& h = HERO;
    if (!h.vMoving) return;
    const SInt8 dir = h.vDirection;
    UInt8& soundTimer = Act(kActClimbSoundTimer);
    const UInt8 rungs = Act(kActStepSound);
    if (rungs == 0) {
        if (soundTimer == 0) {
            ClimbSound();
            soundTimer = 10;
        } else {
            --soundTimer;
        }
    }
    if (dir == -1) {
        // The hands above the top floor: he climbs off.
        const SInt16 x = CentreX(h.realRect);
        if (!Solid(x, SInt16(h.realRect.top + 16)) && Solid(x, SInt16(h.realRect.top + 24))) {
            const SInt16 bottom = h.rect.bottom;
            SetHeroAction(endclimbFRAME_ID, 0, 0, -1);
            if (rungs == 0 && soundTimer == 0) ClimbSound();
            h.animDir = 1;
            CentreHeroAt(HERO, x, SInt16(bottom - 30));
            return;
        }
        h.frameIndex = SInt8(h.frameIndex >= 2 ? 0 : h.frameIndex + 1);
    } else if (dir == 1) {
        h.frameIndex = SInt8(h.frameIndex <= 0 ? 2 : h.frameIndex - 1);
    }
    if (rungs == 1 && h.frameIndex == 0)
        PlaySound_GH3(&rungSND, heroCHAN, &h.drawRect, 256, UInt8(47 + (SubRandom() & 1)), -1, -1);
    SetHeight(h.frameIndex == 1 ? 48 : 56);
    for (SInt16 left = SInt16(8 * dir); left != 0;) {
        const SInt16 piece = left > 8 ? 8 : left < -8 ? -8 : left;
        OffsetSprite_GH(h, 0, piece);
        left = SInt16(left - piece);
        if (dir == 1 && HeroCheckFloors(1, 6, 0, 0)) {
            // Down on a floor: he turns about to stand.
            HeroAdjustFloors(6);
            SetHeroAction(turnbackFRAME_ID, 0, 0, -1);
            h.animDir = -1;
            h.nextAction = standFRAME_ID;
            h.prevAction = climbFRAME_ID;
            break;
        }
    }
    CheckExitUpDown();
}

// Stepping off the ladder's top beside an orb pedestal picks the orb up.
void PedestalCheck()
{
    Hero& h = HERO;
    if (heroFILE.powers[3] || IsLevel(SInt16(129))) return;
    const SInt16 cx = CentreX(h.rect), y = SInt16(h.rect.bottom - 16);
    const Cell tests[2] = {CellAt(4, cx, y), CellAt(4, SInt16(cx - 16), y)};
    const bool found[2] = {
        OneOf(tests[0].piece, {8099, 8096}) && InWindow(SInt16(tests[0].Centre() - 24), SInt16(tests[0].Centre() + 24)),
        OneOf(tests[1].piece, {8100, 8097}) && InWindow(SInt16(tests[1].Centre() - 8), SInt16(tests[1].Centre() + 40)),
    };
    for (int i = 0; i < 2; ++i) {
        if (!found[i]) continue;
        h.nextAction = orbgetFRAME_ID;
        h.velV = h.velH = 0;
        h.animDir = 1;
        h.timer = 1;
        h.cell = tests[i].cell;
        h.actionCode = 0;
    }
}

void LadderTopStep()
{
    Hero& h = HERO;
    const SInt8 f = h.facing;
    if (h.animDir == -1) {
        if (h.actionCode == kCodeSecretLadder) {
            const SpriteClass* lift = h.platform;
            if (!lift || lift->action != boatFRAME_ID) {
                SetHeroAction(reachFRAME_ID, 1, 0, 1);
                OffsetSprite_GH(h, SInt16(-4 * f), 8);
            } else {
                SetHeroAction(duckFRAME_ID, 0, 0, -1);
                OffsetSprite_GH(h, 0, -4);
                h.animDir = 1;
            }
        } else if (h.frameIndex == 0) {
            SetHeroAction(climbFRAME_ID, 0, 0, 0);
            OffsetSprite_GH(h, 0, 2);
            h.vMoving = 0;
            h.vDirection = 1;
            ArmBottomExit();
        } else {
            --h.frameIndex;
            OffsetSprite_GH(h, 0, 8);
            SetHeight(h.frameIndex == 1 ? 40 : 48);
        }
        return;
    }
    if (h.animDir != 1) return;
    if (h.actionCode == kCodeSecretLadder) {
        SetHeroAction(downclimbFRAME_ID, 1, 0, 1);
        OffsetSprite_GH(h, 0, -9);
        h.animDir = -1;
    } else if (h.frameIndex < 2) {
        ++h.frameIndex;
        OffsetSprite_GH(h, 0, -8);
        SetHeight(h.frameIndex == 1 ? 40 : 48);
    } else if (h.frameIndex == 2) {
        h.ResetClip();
        SetHeroAction(turnbackFRAME_ID, 0, 0, -1);
        OffsetSprite(h, SInt16(2 * f), 0);
        OffsetSprite_GH(h, 0, -8);
        AdjustSpriteToFloor(h, 0, kFloorClass, 0);
        h.animDir = -1;
        h.nextAction = standFRAME_ID;
        h.prevAction = climbFRAME_ID;
        PedestalCheck();
        Act(kActAutoClimb) = 0;
    }
}

void StairStep()
{
    Hero& h = HERO;
    if (!h.hMoving && !h.vMoving) return;
    const bool down = h.action == downstairFRAME_ID;
    const SInt16 f = h.facing;
    h.frameIndex = SInt8(h.frameIndex >= 7 ? 0 : h.frameIndex + 1);
    // Four frames make a stair: 12 pixels on and 8 down or up.
    static constexpr SInt8 kDown[4][2] = {{4, 0}, {4, 2}, {0, 3}, {4, 3}};
    static constexpr SInt8 kUp[4][2] = {{3, -2}, {4, -3}, {4, -1}, {1, -2}};
    const SInt8* move = (down ? kDown : kUp)[h.frameIndex & 3];
    OffsetSprite_GH(h, SInt16(move[0] * f), move[1]);
    if ((h.frameIndex & 3) == 3) {
        const UInt8 sound = Act(kActStepSound);
        if (sound < 5) PlaySound_GH3(&stepSND[sound], down ? FreeChan() : heroCHAN, &h.drawRect, 255, 60, -1, -1);
        h.hMoving = h.vMoving = 0;
        const SInt16 cx = CentreX(h.rect), b = h.rect.bottom;
        if (down) {
            if (WallPixel(mainLEVEL, cx, SInt16(b - 3)) == 0 && Solid(cx, SInt16(b - 2)) &&
                (Solid(SInt16(cx - 16), SInt16(b - 2)) || Solid(SInt16(cx + 16), SInt16(b - 2)))) {
                OffsetSprite_GH(h, 0, -2);
                Act(kActStepSound) = 0;
                HeroStand();
            }
        } else if (!Solid(cx, SInt16(b - 7)) && Solid(cx, SInt16(b - 6)) &&
                   (Solid(SInt16(cx - 16), SInt16(b - 6)) || Solid(SInt16(cx + 16), SInt16(b - 6)))) {
            OffsetSprite_GH(h, SInt16(2 * f), -6);
            Act(kActStepSound) = 0;
            HeroStand();
            Act(kActAutoClimb) = 0;
        }
    }
    h.vDirection = down ? 1 : -1;
    CheckExitUpDown();
}

void RopeTurnStep()
{
    Hero& h = HERO;
    SetHeroAction(ropeclimbFRAME_ID, 0, 0, 0);
    h.facing = SInt8(-h.facing);
    h.flipH ^= 1;
    OffsetSprite(h, SInt16(-2 * h.facing), 0);
    h.timer = 1;
    if (h.actionCode != kCodeChainLift) HeroAdjustRope();
}

void RopeGrabStep()
{
    Hero& h = HERO;
    SetHeroAction(ropeclimbFRAME_ID, 0, 0, 0);
    CentreHeroOnRope(h);
    OffsetSprite(h, 0, -6);
    h.timer = 1;
    h.vDirection = -1;
    if (h.actionCode != kCodeChainLift)
        HeroAdjustRope();
    else if (h.platform)
        CentreHeroAt(h, SInt16(CentreX(h.platform->realRect) - 2 * h.facing), CentreY(h.platform->realRect));
}

}  // namespace

// ---- Up key

void HeroActionUp()
{
    upKey = 1;
    if (!helpSYST.canUp) return;
    Hero& h = HERO;
    if (h.action == standFRAME_ID || h.action == runFRAME_ID) {
        UpDoorByExits();
        UpDoorPieces();
        UpStampedDoor();
        if (UpTube()) return;
        if (helpSYST.canStairs && !h.conditionFlags[kCondDrowned]) CheckStairsUp();
        UpLadders();
    }
    if (!h.hMoving && !h.vMoving && h.action == downstairFRAME_ID) TurnOnStairs(SInt8(-h.facing), upstairFRAME_ID);
    if (h.action == upstairFRAME_ID) h.vMoving = 1;
    if ((h.action == climbFRAME_ID || h.action == ropeclimbFRAME_ID) && h.actionCode != kCodeChainLift) {
        h.vMoving = 1;
        h.vDirection = -1;
    }
    UpFlyingMachine();
    if (h.action == turnbackFRAME_ID && h.actionCode == kCodeSecretLadder) {
        h.nextAction = reachFRAME_ID;
        h.animDir = 1;
    }
}

void CheckStairsUp()
{
    // Class 2 marks stairs that lead off to the left of their entry, class 1
    // those that lead off to the right; the first layer with any wins.
    const SInt16 c = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 4);
    for (SInt16 layer : {4, 8, 3}) {
        auto is = [&](SInt16 x, SInt16 cls) { return Mask(layer, x, y) == cls; };
        SInt16 xl = SInt16(c - 16), xr = SInt16(c - 8);
        if (is(xl, kStairTopClass) || is(xr, kStairTopClass)) {
            SInt16 x = is(xl, kStairTopClass) ? xl : xr;
            if (StairRun(x, 1, [&](SInt16 at) { return is(at, kStairTopClass); })) HeroUpStairs2(-1, x);
            return;
        }
        xl = SInt16(c + 8);
        xr = SInt16(c + 16);
        if (is(xl, kStairClass) || is(xr, kStairClass)) {
            SInt16 x = is(xl, kStairClass) ? xl : xr;
            if (StairRun(x, -1, [&](SInt16 at) { return is(at, kStairClass); })) HeroUpStairs2(1, x);
            return;
        }
    }
}

void CheckStairsDown()
{
    const SInt16 c = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom + 8);
    for (SInt16 layer : {4, 8, 3}) {
        auto is = [&](SInt16 x, SInt16 cls) { return Mask(layer, x, y) == cls; };
        SInt16 xl = SInt16(c - 12), xr = SInt16(c - 4);
        if (is(xl, kStairTopClass) || is(xr, kStairTopClass)) {
            // To the rightmost pixel of the run, less 4.
            SInt16 x = is(xl, kStairTopClass) ? xl : xr;
            if (StairRun(x, -1, [&](SInt16 at) { return !is(SInt16(at + 4), kStairTopClass); }) &&
                StairRun(x, 1, [&](SInt16 at) { return is(SInt16(at + 5), kStairTopClass); }))
                HeroDownStairs2(-1, x);
            return;
        }
        xl = SInt16(c + 4);
        xr = SInt16(c + 12);
        if (is(xl, kStairClass) || is(xr, kStairClass)) {
            SInt16 x = is(xl, kStairClass) ? xl : xr;
            if (StairRun(x, 1, [&](SInt16 at) { return !is(SInt16(at - 4), kStairClass); }) &&
                StairRun(x, -1, [&](SInt16 at) { return is(SInt16(at - 5), kStairClass); }))
                HeroDownStairs2(1, x);
            return;
        }
    }
}

// ---- Ladders and stairs

void HeroSteps_Climb()
{
    switch (HERO.action) {
    case climbFRAME_ID: LadderStep(); break;
    case endclimbFRAME_ID: LadderTopStep(); break;
    case downstairFRAME_ID:
    case upstairFRAME_ID: StairStep(); break;
    case ropeclimbFRAME_ID: AnimateHero_RopeClimb(HERO); break;
    case ropeturnFRAME_ID: RopeTurnStep(); break;
    case ropegrabFRAME_ID: RopeGrabStep(); break;
    default: break;
    }
}

void CheckExitUpDown()
{
    if (HERO.vDirection == -1 && HERO.rect.top < mainLEVEL.bounds.top)
        ArmExit(kTopExitStamp, 2);
    else if (HERO.vDirection == 1)
        ArmBottomExit();
}
