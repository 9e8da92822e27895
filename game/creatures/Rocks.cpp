// Thrown rocks, stone balls and fireballs, and loose bricks.
//
// A projectile flies in four sub-steps a tick along its angle (degrees, 0
// right, 90 down) at its speed, with its falling speed (gravity, in 1/256
// px) and a quarter of the hero's motion at the release added each
// sub-step; its centre is kept in 24.8 fixed point (posH, posV). A wall
// makes it glance off (`dropping`: speed 1, level, falling ever faster,
// testing nothing more), stone balls and eggs burst into a splat instead.
//
//   rock field   role
//   dropping     glanced off a wall or a creature
//   held         lies in the hero's hand (HERO.heldSprite links it)
//   wasHit       a fireball's or stone ball's flicker (0 or 1)
//   quarterTurns an egg's wobble (0..3)
//   spriteColor  the splat's tint; its alpha fades from 10
#include "game/creatures/Rocks.h"

#include <algorithm>

#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Bolts.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Explosions.h"
#include "game/creatures/Stalactites.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/Gates.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Startup.h"

namespace {

constexpr int kSubSteps = 4;
constexpr SInt8 kRockHit = 0, kFireballHit = 1, kStoneballHit = 2;
constexpr float kDropGravity = 100.0f, kFlightGravity = 30.0f;
constexpr SInt32 kSplashScale = 21845;  // a third, 16.16
constexpr UInt16 kSplatAlpha = 10;

// Layer-4 pieces a rock acts on (and the barrier's).
constexpr SInt32 kLooseBrick = 149;
constexpr SInt32 kFireplaceLow = 7782, kFireplaceHigh = 8038;

// The fireplace: heat up to this still takes a fireball; above it the fire
// has caught.
constexpr SInt8 kFireplaceCold = 11;
constexpr SInt8 kFireballHeat = 10;

bool IsEffect(SInt16 action)
{
    return action == splashFRAME_ID || action == splatFRAME_ID;
}

// The sprite becomes a splat where it is: its previous action kept, frame
// 0, its parts off, resized about its centre; it stops and glows at alpha
// 10 through `table`.
void BecomeSplat(SpriteGH& s, SndCommand2& sound, Ptr table, bool glow)
{
    PlayLevelSound_GH3(&sound, NextChan(), &s.rect, 255, 60, -1, -1);
    StartAction(s, splatFRAME_ID);
    if (const Frame* frame = s.CurrentFrame()) SetRectToFrame2(&s, frame, 0, 0);
    s.speed = 0;
    if (glow) s.spriteColor.alpha = kSplatAlpha;
    s.lookup = table;
}

// A fireball struck a fireplace piece: the fireplace's cell and rect are
// kept for the heat, the fireball goes out in flames and smoke, and a cold
// fireplace warms; the second fireball lights it with its crackle.
void LightFireplace(SpriteGH& ball, SInt32 cell, SInt32 piece)
{
    Rect r = mainLEVEL.GetPieceRect(cell);
    SInt32 fireCell = cell;
    if (piece == kFireplaceLow) {
        r.bottom = SInt16(r.bottom + 32);
        fireCell += pieceROW;
    } else {
        r.top = SInt16(r.top - 32);
    }
    mac::InsetRect(&r, 8, 8);
    r.right = SInt16(r.right + 16);
    levelEXTRA.fireCell = UInt16(fireCell);
    levelEXTRA.fireRect = r;
    DoSmallFlames(&ball.realRect, 4);
    DoFireSmoke(&ball.realRect, 4);
    ball.on = 0;
    SInt8& heat = levelEXTRA.fireHeat;
    if (heat > kFireplaceCold) return;
    heat = SInt8(heat + kFireballHeat);
    if (heat <= kFireplaceCold) return;
    PlayLevelSound_GH3(&flameSND, NextChan(), &levelEXTRA.fireRect, 255, 60, -1, -1);
    LoadGHSound(&fireplaceSND, "Loops/Fireplace");
    StartLoopSound(&fireplaceSND, loopCHAN[0], 320);
}

// The projectile's centre met a wood or solid wall pixel.
void HitWall(SpriteGH& s, SInt8 hitKind, SInt16 x, SInt16 y, UInt8 wall)
{
    SInt32 cell = -1;
    const SInt32 piece = ProjectilePieceAt(x, y, cell);
    if (hitKind == kFireballHit && (piece == kFireplaceLow || piece == kFireplaceHigh)) LightFireplace(s, cell, piece);
    if (piece == kLooseBrick && BreakBrick(cell)) s.on = 0;
    if (IsBarrierPiece(piece))
        DoBarrier(cell, UInt16(piece), 0, 1);
    else if (piece >= 0)
        PlaySound_GH3(&rockSND[wall == kWoodClass ? 1 : 0], NextChan(), &s.drawRect, 255, 60, -1, -1);
    if (!DoSplat(&s) && s.action != splatFRAME_ID) {
        // It flies back level, away from the wall.
        s.dropping = 1;
        s.speed = 1;
        s.angle = s.angle > 90 && s.angle < 270 ? 0 : 180;
    }
}

void EmitSparks(const SpriteGH& s)
{
    const SInt16 h = CentreX(s.realRect), v = CentreY(s.realRect);
    if (s.action == fireballFRAME_ID)
        DoSparks(1, 1, 1, TempRGBA(31, 24, 12, 32), h, v, 0, -1, -1, 1);
    else if (s.action == stoneballFRAME_ID)
        DoSparks(5, 1, 1, TempRGBA(16, 31, 0, 32), h, v, 0, -1, -1, 1);
}

// One sub-step of a flight; it ends the flight by switching the projectile
// off or turning it into a splat or a splash.
void SubStep(SpriteGH& s, SInt8 hitKind)
{
    s.posH += s.speed * Cos360(s.angle);
    s.posV += s.speed * Sin360(s.angle);
    s.posV = SInt32(float(s.posV) + s.gravity);
    s.posH += s.velH * 256 / kSubSteps;
    s.posV += s.velV * 256 / kSubSteps;
    if (const Frame* frame = s.CurrentFrame())
        CenterRectToFrame(&s.rect, SInt16(s.posH / 256), SInt16(s.posV / 256), frame);
    if (s.action == fireballFRAME_ID || s.action == stoneballFRAME_ID)
        SetSpriteReal(&s, 0);
    else
        s.realRect = s.rect;

    if (s.on && !s.dropping) {
        const SInt16 x = CentreX(s.realRect), y = CentreY(s.realRect);
        const UInt8 wall = UInt8(WallPixel(mainLEVEL, x, y));
        if (StopsProjectile(wall)) HitWall(s, hitKind, x, y, wall);
    }
    // Into water (or swamp) it goes off behind a splash, glancing or not.
    if (s.on) CheckWaterSplash_Self(s, 0, kSplashScale, nullptr, 1);
    if (!s.on || IsEffect(s.action)) return;

    if (!s.dropping && HitEnemies(&s, &s.realRect, hitKind, 0)) {
        // Spent on the creature, unless it burst or the creature sent it
        // away.
        if (!DoSplat(&s) && !s.dropping && s.action != splatFRAME_ID) s.on = 0;
    }
    EmitSparks(s);
}

void Fly(SpriteGH& s)
{
    const SInt8 hitKind = s.action == fireballFRAME_ID    ? kFireballHit
                          : s.action == stoneballFRAME_ID ? kStoneballHit
                                                          : kRockHit;
    for (int n = 0; n < kSubSteps && s.on && !IsEffect(s.action); ++n) SubStep(s, hitKind);
    s.gravity += s.dropping ? kDropGravity : kFlightGravity;
    if (!RectsOverlap(s.rect, mainLEVEL.actionRect)) s.on = 0;
    CalculateMoveDelta(s);
}

// A projectile in the hero's hand rides it while he stands or flies the
// flying machine; in any other step it is gone.
void KeepInHand(SpriteGH& s)
{
    const bool linked = HERO.heldSprite == &s;
    if (linked && IsAction(HERO.action, {standFRAME_ID, chopflyFRAME_ID, choplandFRAME_ID})) {
        HeroAlignRock();
        return;
    }
    if (linked) HERO.heldSprite = nullptr;
    s.held = 0;
    s.on = 0;
}

}  // namespace

void MoveRocks()
{
    for (rockNum = SInt8(_ROCK.Size() - 1); rockNum >= 0; --rockNum) {
        SpriteGH& s = _ROCK[UInt32(rockNum)];
        if (!s.on || IsEffect(s.action)) continue;
        if (s.action == arrowFRAME_ID || s.action == arrowstickFRAME_ID)
            MoveSprite_Arrow(&s, 1);
        else if (s.held)
            KeepInHand(s);
        else
            Fly(s);
    }
    MoveStalactites();
    MoveExplosions();
}

void AnimateRocks()
{
    for (rockNum = SInt8(_ROCK.Size() - 1); rockNum >= 0; --rockNum) {
        SpriteGH& s = _ROCK[UInt32(rockNum)];
        if (!s.on) continue;
        if (s.stepCount) {
            --s.stepCount;
            continue;
        }
        switch (s.action) {
        case splashFRAME_ID: AnimateSprite_Splash(&s); break;
        case fireballFRAME_ID:
        case stoneballFRAME_ID:
            s.frameIndex = SInt8((s.frameIndex + 1) % 4);
            s.wasHit ^= 1;
            break;
        case splatFRAME_ID:
            if (s.frameIndex >= 4)
                s.on = 0;
            else
                ++s.frameIndex;
            s.spriteColor.alpha = UInt16(std::max(0, SInt16(s.spriteColor.alpha) - 2));
            break;
        case rockFRAME_ID:
            if (halloweenMODE) s.quarterTurns = UInt16((s.quarterTurns + 1) % 4);
            break;
        default: break;
        }
    }
}

bool StopsProjectile(UInt8 wallClass)
{
    return wallClass > 251 || wallClass == kWoodClass;
}

SInt32 ProjectilePieceAt(SInt16 x, SInt16 y, SInt32& cell)
{
    const Rect& b = RoomBounds(mainLEVEL);
    cell = -1;
    if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return -1;
    cell = mainLEVEL.GetPieceNumber(x, y);
    return mainLEVEL.GetPiece(4, cell);
}

bool IsBarrierPiece(SInt32 piece)
{
    return piece == kBarrierTop || piece == kBarrierMiddle || piece == kBarrierBottom;
}

UInt8 DoSplat(SpriteGH* sprite)
{
    if (!sprite) return 0;
    SpriteGH& s = *sprite;
    const bool medusa = s.lookup && s.lookup == medusaTABLE;
    if (s.action == stoneballFRAME_ID || medusa) {
        BecomeSplat(s, splatSND, medusa ? medusaTABLE : glowTABLE, true);
        return 1;
    }
    if (halloweenMODE && s.action != fireballFRAME_ID) {
        // An egg.
        BecomeSplat(s, splatSND, eggTable, false);
        return 1;
    }
    return 0;
}

UInt8 SplatFireball(SpriteGH* sprite)
{
    if (!sprite || sprite->action != fireballFRAME_ID) return 0;
    BecomeSplat(*sprite, flameSND, fireTABLE, true);
    return 1;
}

UInt8 BounceRock(Rect* rect)
{
    if (rockNum < 0 || UInt32(rockNum) >= _ROCK.Size()) return 1;
    SpriteGH& s = _ROCK[UInt32(rockNum)];
    if (DoSplat(&s)) return 1;
    s.dropping = 1;
    s.angle = rect && CentreX(s.rect) > CentreX(*rect) ? 0 : 180;
    s.speed = 1;
    return 1;
}

UInt8 BreakBrick(SInt32 cell)
{
    if (!FindFreeSlot(_EXTRA, extraNum)) return 0;
    SpriteGH& brick = _EXTRA[UInt32(extraNum)];
    brick.Reset();
    StartAction(brick, breakbrickFRAME_ID);
    brick.rect = mainLEVEL.GetPieceRect(cell);
    PlayLevelSound_GH3(&hiteyeSND, NextChan(), &brick.rect, 256, 66, -1, -1);
    // The extras' animation fades it by 8 a tick from here.
    brick.spriteColor.SetBright(48);
    brick.spriteColor.alpha = 32;
    brick.cell = cell;
    SetUpdatePiece(4, cell, 0);
    brick.Activate();

    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
        if (mainLEVEL.GetPiece(4, c) == kLooseBrick) return 1;
    PlaySound(&secretSND, NextChan(), 60);
    DoSwitchAction(0, -1, 0);
    return 1;
}
