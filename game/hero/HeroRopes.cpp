// Ropes, chains and bars: grabbing a rope or a chain lift, the rope climb
// (shared with the prince), the probes that say where a climbing hero may go,
// keeping him on his rope and out of its stoppers, the jump off a rope
// toward a ledge, and the ends of a bar he hangs from.
//
// Rope marks: layer 4 holds class 41 along a rope; class 139 is a stopper
// that ends a rope or blocks moving along it.
#include <cstdlib>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

bool Solid(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) >= kFloorClass;
}
bool WallStopper(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) == kRopeStopperClass;
}
bool Rope(SInt16 x, SInt16 y)
{
    return RopePixel(x, y) == kRopeClass;
}
bool RopeStopper(SInt16 x, SInt16 y)
{
    return RopePixel(x, y) == kRopeStopperClass;
}
// A wall on one side of the rope with open space on the other.
bool OneSided(SInt16 wall, SInt16 open, SInt16 y)
{
    return Solid(wall, y) && !Solid(open, y);
}
SInt16 Layer4(SInt16 x, SInt16 y)
{
    return SInt16(mainLEVEL.GetMaskPixel8(x, y, 4, 0));
}
bool ValidCell(SInt32 cell)
{
    return cell >= 0 && cell < mainLEVEL.NumPieces();
}
SInt32 PieceOf(char layer, SInt32 cell)
{
    return ValidCell(cell) ? SInt32(mainLEVEL.GetPiece(layer, cell)) : -1;
}
SInt16 Middle(const Rect& r)
{
    return CentreY(r);
}

void Sound(Hero& hero, SndCommand2* sound)
{
    if (IsHero(&hero))
        PlaySound_GH3(sound, heroCHAN, &hero.drawRect, 255, 60, -1, -1);
    else
        PlaySound_GH3(sound, NextChan(), &hero.drawRect, 256, 57, -1, -1);
}

// The rope grab at column x: the rope's line lies 5 pixels right of its
// left edge at his grab height. False when that edge lies beyond the room.
bool GrabRope(Hero& hero, SInt16 x)
{
    const SInt16 y = SInt16(hero.rect.top + 12);
    SInt16 edge = x;
    const bool found = WalkInRoom(mainLEVEL, [&] {
        if (!Rope(edge, y)) return false;
        --edge;
        return true;
    });
    if (!found) return false;
    hero.actionFlags[kActClimbSoundTimer] = 0;
    hero.ropeSegment = SInt16(edge + 5);
    if (hero.action == jumpFRAME_ID && hero.velV > 0) OffsetSprite(hero, 0, SInt16(hero.velV));
    SetHeroAction(hero, ropeclimbFRAME_ID, 0, 0, 0);
    CentreHeroOnRope(hero);
    Sound(hero, &oughSND);
    hero.vDirection = -1;
    if (IsHero(&hero)) HeroAdjustRope();
    hero.velV = hero.velH = 0;
    hero.vMoving = hero.hMoving = 0;
    hero.platform = nullptr;
    hero.actionCode = 0;
    return true;
}

bool GrabChain(Hero& hero, SInt16 x)
{
    const Point hands{SInt16(hero.rect.top + 12), x}, feet{SInt16(hero.rect.bottom - 12), x};
    for (liftNum = 15; liftNum >= 0; --liftNum) {
        if (UInt32(liftNum) >= _LIFT.Size()) continue;
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        if (!lift.on || lift.action != chainliftFRAME_ID || !mac::PtInRect(hands, &lift.realRect) ||
            !mac::PtInRect(feet, &lift.realRect))
            continue;
        SetHeroAction(hero, ropeclimbFRAME_ID, 0, 0, 0);
        CentreHeroAt(hero, SInt16(CentreX(lift.realRect) - 2 * hero.facing), Middle(lift.realRect));
        Sound(hero, &oughSND);
        hero.actionFlags[kActClimbSoundTimer] = 0;
        hero.vDirection = -1;
        hero.velV = hero.velH = 0;
        hero.vMoving = hero.hMoving = 0;
        hero.platform = &lift;
        hero.actionCode = kCodeChainLift;
        hero.ropeSegment = CentreX(lift.realRect);
        return true;
    }
    return false;
}

// Back onto the rope after passing its end: frame 0 with the top (or the
// bottom) kept, on the rope's line, then a pixel at a time down (up) until
// the probe passes; a rope that never lets him back puts him where the
// search began.
void BackOntoRope(SInt8 vAnchor, SInt16 dv, UInt8 (*fits)(SInt16))
{
    Hero& h = HERO;
    h.frameIndex = 0;
    FitRectToFrame(&h.rect, h.CurrentFrame(), 0, vAnchor);
    CentreHeroOnRope(h);
    WalkHero(0, dv, h.rect, [fits] { return !fits(0); });
    h.hMoving = 0;
}

// Frame 0 on the rope's line, the top (or bottom) kept, for the room's edge.
void ClimbFrameZero(Hero& hero, SInt8 vAnchor)
{
    hero.frameIndex = 0;
    FitRectToFrame(&hero.rect, hero.CurrentFrame(), 0, vAnchor);
    CentreHeroOnRope(hero);
}

void ClimbSound(Hero& hero)
{
    UInt8& timer = hero.actionFlags[kActClimbSoundTimer];
    if (timer == 0) {
        hero.channel = FreeChan();
        PlaySound_GH3(&climbSND, hero.channel, &hero.drawRect, 255, 60, -1, -1);
        timer = 10;
    } else {
        --timer;
    }
}

}  // namespace

// ---- Rope and bar attachment

UInt8 HeroCheckRopes(Hero& hero)
{
    const Rect& r = hero.rect;
    const SInt8 f = hero.facing;
    for (int k = 0; k < 2; ++k) {
        SInt16 x = SInt16(CentreX(r) + 8 * f * k);
        if ((f == 1 && hero.ropeHandover > x) || (f == -1 && hero.ropeHandover < x)) x = hero.ropeHandover;
        hero.ropeSegment = x;
        const SInt16 t = r.top, b = r.bottom, c = Middle(r);
        const bool rope = (Rope(x, SInt16(t + 12)) && Rope(x, SInt16(b - 12))) ||
                          (hero.action == runjumpFRAME_ID && hero.frameIndex == 4 && Rope(x, SInt16(t + 4)) &&
                           Rope(x, SInt16(t + 12)));
        if (rope && !RopeStopper(x, SInt16(t + 8)) && !RopeStopper(x, c) && !RopeStopper(x, SInt16(b - 8)) &&
            RopeCheckSide(SInt16(-8 * f)) && GrabRope(hero, x))
            return 1;
        if (GrabChain(hero, x)) return 1;
    }
    return 0;
}

void FindRopeLoc(SInt8 dir)
{
    Hero& h = HERO;
    const SInt16 start = h.ropeSegment, y = SInt16(h.rect.top + 12);
    SInt16 x = SInt16(start + 8 * dir);
    const bool found = WalkInRoom(mainLEVEL, [&] {
        if (Rope(x, y)) return false;
        x = SInt16(x + dir);
        return true;
    });
    if (found)
        h.ropeSegment = SInt16(dir != -1 ? x + 4 : x - 3);
    else
        h.ropeSegment = start;
    h.ropeHandover = h.ropeSegment;
}

void AdjustRopeJump()
{
    Hero& h = HERO;
    const SInt8 f = h.facing;
    const Rect& room = mainLEVEL.bounds;
    SInt16 x = SInt16(h.ropeSegment + 40 * f), y = Middle(h.rect);
    // Down to the floor ahead, then back to the near edge of its ledge.
    while (!Solid(x, y)) {
        y = SInt16(y + 8);
        if (y >= room.bottom) return;
    }
    while (Solid(x, y)) {
        if ((f > 0 && h.ropeSegment >= x) || (f < 0 && h.ropeSegment <= x)) return;
        x = SInt16(x - 4 * f);
        if (x >= room.right || x < room.left) return;
    }
    const SInt32 d = std::abs(h.ropeSegment - x);
    if (d < 17) return;
    if (d <= 24) {
        h.velH += 2 * f;
    } else {
        h.velH += 4 * f;
        h.velV -= 2;
    }
}

UInt8 AdjustHeroToBar()
{
    Hero& h = HERO;
    const SInt32 cell = mainLEVEL.GetPieceNumber(CentreX(h.rect), SInt16(h.rect.bottom - 40));
    const Rect r = mainLEVEL.GetPieceRect(cell);
    const SInt32 p = PieceOf(4, cell);
    const bool leftEnd = (p == 2068 || p == 2580 || p == 2071) && h.rect.left < r.left + 12;
    const bool rightEnd = (p == 2070 || p == 2582 || p == 2073) && h.rect.right > r.right - 12;
    if (!leftEnd && !rightEnd) return 0;
    // The last hanging frame, its legs following.
    h.frameIndex = 2;
    h.animDir = -1;
    FitRectToFrame(&h.rect, h.CurrentFrame(), SInt8(-h.facing), 0);
    h.hMoving = 0;
    if (h.parts.Size() > 3) AlignPart(&h.parts[3], 3, &h, 3);
    SInt16 shift = 0;
    if (leftEnd && h.rect.left < r.left + 12) shift = SInt16(r.left + 12 - h.rect.left);
    if (rightEnd && h.rect.right > r.right - 12) shift = SInt16(r.right - 12 - h.rect.right);
    if (shift == 0) return 0;
    OffsetSprite(h, shift, 0);
    h.velH = 0;
    return 1;
}

// ---- Ropes

void AnimateHero_RopeClimb(Hero& hero)
{
    // Greased rope is the hero's: the prince's climb leaves the hero alone.
    const UInt8 greased = IsHero(&hero) ? CheckGreasedRope(1) : 0;
    if (hero.action == fallFRAME_ID) return;
    if (hero.timer) --hero.timer;
    if (!hero.vMoving) return;
    const SInt32 c0 = mainLEVEL.GetPieceNumber(CentreX(hero.rect), Middle(hero.rect));
    hero.prevAction = ropeclimbFRAME_ID;
    // Four frames climb 30 pixels, the feet swaying 2 pixels each way.
    static constexpr SInt8 kUp[4][2] = {{0, -4}, {-2, -8}, {0, -8}, {2, -10}};
    static constexpr SInt8 kDown[4][2] = {{0, 4}, {2, 8}, {0, 8}, {-2, 10}};
    const SInt16 f = hero.facing;
    const SInt8 frame = SInt8(hero.frameIndex & 3);
    if (hero.vDirection == -1) {
        hero.frameIndex = SInt8((frame + 1) & 3);
        OffsetSprite_GH(hero, SInt16(kUp[hero.frameIndex][0] * f), kUp[hero.frameIndex][1]);
    } else if (hero.vDirection == 1) {
        OffsetSprite_GH(hero, SInt16(kDown[frame][0] * f), kDown[frame][1]);
        hero.frameIndex = SInt8((frame + 3) & 3);
    }
    FitRectToFrame(&hero.rect, hero.CurrentFrame(), 0, 1);

    if (IsHero(&hero)) {
        // Out through the top of the room.
        if (hero.vDirection == -1 && hero.rect.top < viewRECT.top) {
            ClimbFrameZero(hero, 1);
            OffsetSprite(hero, 0, SInt16(viewRECT.top - hero.rect.top));
            if (c0 + 1 >= 0 && c0 + 1 < mainLEVEL.NumPieces() && mainLEVEL.GetPiece(4, c0 + 1) == kTopExitStamp &&
                levelEXTRA.sideExit.Size() > 2 && levelEXTRA.sideExit[2]) {
                heroFILE.info.exitToLevel = levelEXTRA.sideExit[2];
                heroFILE.info.exitCode = kTopExitStamp;
            }
            return;
        }
        // Held at the room's bottom.
        const SInt16 floor = SInt16(mainLEVEL.bounds.bottom - 8);
        for (SInt16 k = -1; k <= 1; ++k) {
            const SInt32 c = mainLEVEL.GetPieceNumber(SInt16(CentreX(hero.rect) + 32 * k), Middle(hero.rect));
            if (hero.vDirection != 1 || hero.rect.bottom < floor) continue;
            ClimbFrameZero(hero, -1);
            if (hero.rect.bottom > floor) OffsetSprite(hero, 0, SInt16(floor - hero.rect.bottom));
            if (PieceOf(8, c) == kBottomExitStamp && levelEXTRA.sideExit.Size() > 3 && levelEXTRA.sideExit[3]) {
                heroFILE.info.exitToLevel = levelEXTRA.sideExit[3];
                heroFILE.info.exitCode = kBottomExitStamp;
                break;
            }
        }
        if (CheckEndOfRope(greased) || HeroAdjustRope()) return;
    }
    ClimbSound(hero);
}

UInt8 RopeCheckUp(SInt16 dx)
{
    const Hero& h = HERO;
    const SInt16 x = SInt16(h.ropeSegment + dx), f = h.facing;
    const SInt16 up = SInt16(h.rect.top - 4), down = SInt16(h.rect.top + 4);
    const SInt16 near = SInt16(x - 8 * f), far = SInt16(x - 14 * f);
    if (!Rope(x, down)) return 0;
    if (RopeStopper(near, down) || RopeStopper(far, up) || RopeStopper(far, down)) return 0;
    if (OneSided(near, SInt16(x + 8 * f), down) || OneSided(far, SInt16(x + 14 * f), up) ||
        OneSided(far, SInt16(x + 14 * f), down))
        return 0;
    return 1;
}

UInt8 RopeCheckDown(SInt16 dx)
{
    const Hero& h = HERO;
    const SInt16 x = SInt16(h.ropeSegment + dx), f = h.facing, b = h.rect.bottom;
    const SInt16 near = SInt16(x - 8 * f), far = SInt16(x - 14 * f);
    const SInt16 nearOpen = SInt16(x + 8 * f), farOpen = SInt16(x + 14 * f);
    if (!Rope(x, SInt16(b - 4))) return 0;
    if (RopeStopper(x, SInt16(b - 14)) || RopeStopper(near, SInt16(b - 4)) || RopeStopper(near, SInt16(b - 14)) ||
        RopeStopper(far, SInt16(b - 2)) || RopeStopper(far, SInt16(b - 8)))
        return 0;
    if (OneSided(near, nearOpen, SInt16(b - 4)) || OneSided(near, nearOpen, SInt16(b - 14)) ||
        OneSided(far, farOpen, SInt16(b - 2)) || OneSided(far, farOpen, SInt16(b - 8)))
        return 0;
    return 1;
}

namespace {
// The five heights at which a climbing hero tests beside him.
template <typename Test>
bool AnyHeight(const Rect& r, Test test)
{
    const SInt16 t = r.top, b = r.bottom;
    for (SInt16 y : {SInt16(t + 10), SInt16(t + 18), Middle(r), SInt16(b - 10), SInt16(b - 18)})
        if (test(y)) return true;
    return false;
}
}  // namespace

UInt8 RopeCheckSide(SInt16 dx)
{
    const Hero& h = HERO;
    const SInt16 there = SInt16(h.ropeSegment + dx), away = SInt16(h.ropeSegment - dx);
    if (AnyHeight(h.rect, [&](SInt16 y) { return WallStopper(there, y); })) return 0;
    if (AnyHeight(h.rect, [&](SInt16 y) { return OneSided(there, away, y); })) return 0;
    return 1;
}

UInt8 RopeCheckSwap(SInt16 dx)
{
    const Hero& h = HERO;
    const SInt16 x = SInt16(h.ropeSegment + dx), f = h.facing;
    if (!Rope(x, SInt16(h.rect.top + 12)) || !Rope(x, SInt16(h.rect.bottom - 12))) return 0;
    if (AnyHeight(h.rect, [&](SInt16 y) { return OneSided(SInt16(x + 8 * f), SInt16(x - 8 * f), y); })) return 0;
    return 1;
}

UInt8 HeroFindRope(SInt16 dx, Rect* out)
{
    const Hero& h = HERO;
    const SInt16 x = SInt16(CentreX(h.rect) + dx), c = Middle(h.rect);
    if (out) *out = mainLEVEL.GetPieceRect(mainLEVEL.GetPieceNumber(x, SInt16(c - 20)));
    return Layer4(x, SInt16(c - 20)) == kRopeClass && Layer4(x, c) == kRopeClass ? 1 : 0;
}

UInt8 CheckEndOfRope(UInt8 below)
{
    Hero& h = HERO;
    const SInt16 c = Middle(h.rect);
    const SInt16 hands = Layer4(h.ropeSegment, SInt16(c + 4));
    const SInt16 tested = below ? Layer4(h.ropeSegment, SInt16(c + 12)) : hands;
    if (tested == kRopeClass || hands == kRopeStopperClass) return 0;
    HeroRopeDefault();
    SetHeroAction(jumpFRAME_ID, 5, 0, 0);
    OffsetSprite_GH(h, 0, 6);
    h.fallTop = h.rect.bottom;
    return 1;
}

UInt8 CheckGreasedRope(UInt8 act)
{
    Hero& h = HERO;
    const SInt16 cx = CentreX(h.rect);
    for (SInt16 y = SInt16(h.rect.bottom - 32); y <= h.rect.bottom - 8; y = SInt16(y + 4)) {
        const SInt32 p = PieceOf(4, mainLEVEL.GetPieceNumber(cx, y));
        if (p != 24 && p != 280 && p != 536) continue;
        if (!act) return 1;
        if (!heroFILE.armor[2]) {
            HeroFall(1, 0);
            return 1;
        }
        // The magic gauntlets hold on, their icon glowing: he slides.
        StatusArmor(2, 1, 1);
        OffsetSprite_GH(h, 0, 5);
        if (CheckEndOfRope(1)) HeroFall(1, 0);
        return 1;
    }
    return 0;
}

UInt8 HeroAdjustRope()
{
    if (!RopeCheckUp(0)) {
        BackOntoRope(1, 1, RopeCheckUp);
        return 1;
    }
    if (!RopeCheckDown(0)) {
        BackOntoRope(-1, -1, RopeCheckDown);
        return 1;
    }
    return 0;
}

void HeroRopeDefault()
{
    Hero& h = HERO;
    if (h.action != ropeclimbFRAME_ID) return;
    const SInt8 frame = h.frameIndex;
    if (frame == 1 || frame == 2) OffsetSprite(h, SInt16(2 * h.facing), 0);
    SetHeroAction(ropeclimbFRAME_ID, 0, 0, frame == 3 ? 0 : 1);
}

void AdjustRopeStoppers()
{
    Hero& h = HERO;
    const SInt16 top = h.rect.top, bottom = h.rect.bottom;
    for (SInt16 y = SInt16(top + 4); y < bottom - 4; y = SInt16(y + 8)) {
        WalkHero(1, 0, h.rect,
                 [&] { return WallStopper(SInt16(h.rect.left + 2), y) || WallStopper(SInt16(h.rect.left + 10), y); });
        WalkHero(-1, 0, h.rect,
                 [&] { return WallStopper(SInt16(h.rect.right - 3), y) || WallStopper(SInt16(h.rect.right - 11), y); });
    }
}

UInt8 RopeWinchTouchFloor()
{
    if (WINCH.parts.Size() == 0) return 0;
    const Rect& p = WINCH.parts[0].rect;
    const SInt16 cx = CentreX(p);
    for (SInt16 dy : {16, 24, 32, 40})
        if (Solid(cx, SInt16(p.bottom + dy))) return 1;
    return p.bottom > mainLEVEL.bounds.bottom ? 1 : 0;
}
