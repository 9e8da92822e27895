// The boss projectiles: how they move in the logic tick and age in the
// animation tick.
#include "game/bosses/BossProjectiles.h"

#include <algorithm>
#include <utility>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// A knife travels at most this far between two wall tests.
constexpr SInt16 kKnifeStep = 8;
constexpr SInt32 kKnifeFallLimit = 24;
// Wall classes a knife sticks in: the wooden class and the solid ones.
constexpr SInt16 kWoodClass = 138, kFirstSolidClass = 252;
// whiteFade below this: the explosion and glow shrink three times faster.
constexpr SInt8 kSlowShrinkFade = 17;
constexpr SInt32 kFastShrink = 3000, kSlowShrink = 1000;
// The ship side's push per tick on its bob speed, its creak's odds and pitch.
constexpr SInt32 kBobPush = 32;
constexpr UInt32 kCreakOdds = 20;
constexpr UInt8 kCreakNote = 48;

SpriteGH& Current()
{
    return _BOSSPOW[UInt32(bossPowNum)];
}

SInt16 Width(const Rect& r)
{
    return SInt16(r.right - r.left);
}
SInt16 Height(const Rect& r)
{
    return SInt16(r.bottom - r.top);
}

bool KnifeWall(SInt16 x, SInt16 y)
{
    const SInt16 wall = WallPixel(mainLEVEL, x, y);
    return wall == kWoodClass || wall >= kFirstSolidClass;
}

// The knife's point (sign 1) or its back (sign -1) on its centre row: half
// its width from the centre, the right-hand pixel taken inside the rect.
bool KnifeEndInWall(const SpriteGH& k, SInt8 sign)
{
    const SInt16 half = SInt16(Width(k.rect) / 2);
    const SInt16 inside = k.facing == 1 ? 1 : 0;
    const SInt16 x = SInt16(CentreX(k.rect) + sign * (k.facing * half - inside));
    return KnifeWall(x, CentreY(k.rect));
}

SInt16 StepOf(SInt16 distance)
{
    return std::clamp<SInt16>(distance, -kKnifeStep, kKnifeStep);
}

void MoveKnife()
{
    SpriteGH& k = Current();
    if (k.bounced) {
        if (k.velV < kKnifeFallLimit) ++k.velV;
        if (k.velH > 0) --k.velH;
        if (k.velH < 0) ++k.velH;
    }
    SInt16 dh = SInt16(k.velH), dv = SInt16(k.velV);
    while (dh != 0) {
        const SInt16 step = StepOf(dh);
        OffsetSprite_GH(k, step, 0);
        dh = SInt16(dh - step);
        if (k.bounced || !KnifeEndInWall(k, 1) || KnifeEndInWall(k, -1)) continue;
        // Point in the wall, back free: out until the point is just short of
        // it. The back is free, so the walk ends within the knife's width.
        WalkInRoom(mainLEVEL, [&] {
            if (!KnifeEndInWall(k, 1)) return false;
            OffsetSprite_GH(k, SInt16(-k.facing), 0);
            return true;
        });
        StickKnife();
        break;
    }
    while (dv != 0) {
        const SInt16 step = StepOf(dv);
        OffsetSprite_GH(k, 0, step);
        dv = SInt16(dv - step);
    }
    if (k.heldSprite) AlignSprite(k.heldSprite, 0, &k, 1);
    SetSpriteReal(&k, 0);
    if (!RectsOverlap(k.rect, mainLEVEL.viewRect)) k.on = 0;
}

// The villain's explosion or glow shrinks about its centre.
void ShrinkBlast()
{
    SpriteGH& s = Current();
    s.scale -= SInt8(whiteFade) < kSlowShrinkFade ? kFastShrink : kSlowShrink;
    if (s.scale <= 0) {
        s.on = 0;
        return;
    }
    const Frame* f = s.CurrentFrame();
    if (!f) return;
    const SInt16 w = SInt16(SInt64(Width(f->frameRect)) * s.scale / 65536);
    const SInt16 h = SInt16(SInt64(Height(f->frameRect)) * s.scale / 65536);
    const SInt16 left = SInt16(CentreX(s.rect) - w / 2), top = SInt16(CentreY(s.rect) - h / 2);
    s.rect = Rect{top, left, SInt16(top + h), SInt16(left + w)};
}

// The ship side's bob: the speed is pushed toward the amplitude, whose sign
// turns over once the speed reaches it.
void RockShipSide()
{
    SpriteGH& ship = Current();
    if (ship.speed < 0) {
        ship.velV -= kBobPush;
        if (ship.velV <= ship.speed) ship.speed = -ship.speed;
    } else if (ship.speed > 0) {
        ship.velV += kBobPush;
        if (ship.velV >= ship.speed) ship.speed = -ship.speed;
    }
    ship.posV += ship.velV;
    CentreSprite(ship, SInt16(ship.posH >> 8), SInt16(ship.posV >> 8));
    CalculateMoveDelta(ship);
    if (UInt32(SubRandom()) % kCreakOdds == 0)
        PlayLevelSound_GH3(&logSND, FreeChan(), &ship.rect, 256, kCreakNote, -1, -1);
}

// Damped to 0.85, truncated toward zero.
SInt32 Damp(SInt32 speed)
{
    return SInt32(double(speed) * 0.85);
}

// Gas and flames drift on their fixed-point centres, slowing down, sized in
// percent of their frame.
void DriftFlame()
{
    SpriteGH& s = Current();
    s.posH += s.velH;
    s.posV += s.velV;
    s.velH = Damp(s.velH);
    s.velV = Damp(s.velV);
    const Frame* f = s.CurrentFrame();
    if (f && s.quarterTurns <= 3) {
        SInt32 fw = Width(f->frameRect), fh = Height(f->frameRect);
        if (s.quarterTurns & 1) std::swap(fw, fh);
        const SInt16 w = SInt16(fw * s.scale / 100), h = SInt16(fh * s.scale / 100);
        const SInt16 left = SInt16((s.posH >> 8) - w / 2), top = SInt16((s.posV >> 8) - h / 2);
        s.rect = Rect{top, left, SInt16(top + h), SInt16(left + w)};
    }
    CalculateMoveDelta(s);
}

// Lowers a fade value by `by`; true once it has fallen below 1 (the caller
// switches the sprite off).
bool RunsOut(SInt32& value, SInt32 by)
{
    value -= by;
    return value < 1;
}
bool AlphaRunsOut(SpriteGH& s, SInt32 by)
{
    SInt32 alpha = SInt16(s.spriteColor.alpha);
    const bool out = RunsOut(alpha, by);
    s.spriteColor.alpha = UInt16(alpha);
    return out;
}

void AgeCloud(SpriteGH& s)
{
    if (AlphaRunsOut(s, 1)) s.on = 0;
    if (RunsOut(s.scale, 1)) s.on = 0;
    if (s.frameIndex < 7) {
        ++s.frameIndex;
        s.stepCount = 2;
    }
}

void AgeFlame(SpriteGH& s)
{
    if (s.variant == 1) {
        if (RunsOut(s.scale, 1)) s.on = 0;
        if (AlphaRunsOut(s, 2)) s.on = 0;
        return;
    }
    if (RunsOut(s.scale, 6)) s.on = 0;
    s.spriteColor.alpha = UInt16(SInt16(s.scale * 32 / 100));
}

// Whether the animation pass ages this action; any other is left alone,
// its delay included (the armour pieces keep theirs for their own mover).
bool Aged(SInt16 action)
{
    switch (action) {
    case mvknifeFRAME_ID:
    case knifestickFRAME_ID:
    case smokecloudFRAME_ID:
    case dragfireFRAME_ID:
    case smallfireFRAME_ID: return true;
    default: return false;
    }
}

static_assert(mvknifeFRAME_ID == 18 && knifestickFRAME_ID == 19 && mvexplodeFRAME_ID == 62 && shipsideFRAME_ID == 71);
static_assert(mvglowFRAME_ID == 72 && smokecloudFRAME_ID == 267 && dragfireFRAME_ID == 301 && smallfireFRAME_ID == 306);

}  // namespace

void MoveBossProjectiles()
{
    for (bossPowNum = SInt8(SInt32(_BOSSPOW.Size()) - 1); bossPowNum >= 0; --bossPowNum) {
        if (!Current().on) continue;
        switch (Current().action) {
        case mvknifeFRAME_ID: MoveKnife(); break;
        case mvexplodeFRAME_ID:
        case mvglowFRAME_ID: ShrinkBlast(); break;
        case shipsideFRAME_ID: RockShipSide(); break;
        case smokecloudFRAME_ID:
        case dragfireFRAME_ID:
        case smallfireFRAME_ID: DriftFlame(); break;
        default: break;
        }
    }
}

void AnimateBossProjectiles()
{
    for (bossPowNum = SInt8(SInt32(_BOSSPOW.Size()) - 1); bossPowNum >= 0; --bossPowNum) {
        SpriteGH& s = Current();
        if (!s.on || !Aged(s.action)) continue;
        if (s.stepCount != 0) {
            --s.stepCount;
            continue;
        }
        switch (s.action) {
        case mvknifeFRAME_ID: AnimateKnife(); break;
        case knifestickFRAME_ID:
            if (AlphaRunsOut(s, 1)) s.on = 0;
            break;
        case smokecloudFRAME_ID: AgeCloud(s); break;
        default: AgeFlame(s); break;
        }
    }
}
