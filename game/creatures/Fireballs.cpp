// The projectiles of _FIRE: fireballs, acid drops and their puddles, thrown rocks, stone balls.
//
// Random draws, in this order: a puddle's spark chance every tick (and the
// spark's column and the spark's own draws when it sparkles); a landing
// drop's (AcidPuddle's and its sparks').
#include "game/creatures/Fireballs.h"

#include <algorithm>
#include <limits>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "game/creatures/Eyes.h"
#include "game/creatures/Sparks.h"
#include "game/hero/HeroShared.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/Lifts.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

static_assert(eyefireFRAME_ID == 93 && aciddropFRAME_ID == 115 && acidpuddleFRAME_ID == 116);
static_assert(rockFRAME_ID == 207 && splashFRAME_ID == 238 && fireballFRAME_ID == 307 && stoneballFRAME_ID == 308);

namespace {

constexpr UInt8 kAlongAngle = 255, kDropsOntoHero = 1;
constexpr SInt32 kSubSteps = 4;
constexpr SInt32 kMaxAcidSpeed = 16, kFallStep = 8;
constexpr SInt32 kSplashScale = 21845;  // a third, 16.16
constexpr float kLobGain = 10.0f, kFastLobGain = 100.0f;
// A puddle stops sparkling at this much life and fades over its last 31
// ticks (alpha is its life).
constexpr UInt16 kSparkleLife = 8, kFadeLife = 32;
// Probe rows above a puddle's bottom: 2 px into the ground it lies in, 4 px
// into the lift it lies on.
constexpr SInt16 kGroundProbe = 6, kLiftProbe = 4;

bool Solid(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) >= kFloorClass;
}

void SwitchOff(SpriteGH& p)
{
    p.on = 0;
    p.fireLink = nullptr;
}

// The rect at its frame's size centred on (h, v); the parts that are on
// follow it sideways, and with `partsVertically` up and down too.
void CentreOnFrame(SpriteGH& p, SInt16 h, SInt16 v, bool partsVertically)
{
    const Frame* frame = p.CurrentFrame();
    if (!frame) return;
    Rect r = p.rect;
    CenterRectToFrame(&r, h, v, frame);
    const SInt16 dh = SInt16(r.left - p.rect.left), dv = partsVertically ? SInt16(r.top - p.rect.top) : SInt16(0);
    for (UInt32 i = 0; i < p.parts.Size(); ++i)
        if (p.parts[i].on) mac::OffsetRect(&p.parts[i].rect, dh, dv);
    p.rect = r;
}

// One step along the angle at the sprite's step length, plus a quarter of
// its straight speed; `lob` is added to the height in floating point.
void StepAlongAngle(SpriteGH& p, bool lob)
{
    p.posH += p.speed * Cos360(p.angle);
    p.posV += p.speed * Sin360(p.angle);
    if (lob) p.posV = SInt32(float(p.posV) + p.floatSpeed);
    p.posH += p.velH * 256 / kSubSteps;
    p.posV += p.velV * 256 / kSubSteps;
    CentreOnFrame(p, SInt16(p.posH >> 8), SInt16(p.posV >> 8), true);
}

// Whether a floor's surface (a class from the floor's up to the solid
// walls', which the eyes shoot out of) lies in the centre column of a
// falling ball between its bottom before the move and its bottom now.
bool FellOntoFloor(const SpriteGH& ball, SInt16 bottomBefore)
{
    for (SInt16 y = SInt16(bottomBefore + 1); y <= ball.rect.bottom; ++y) {
        const SInt16 c = WallPixel(mainLEVEL, CentreX(ball.rect), y);
        if (c >= kFloorClass && c < kSolidClass) return true;
    }
    return false;
}

void MoveFireball(SpriteGH& ball)
{
    const SInt16 bottomBefore = ball.rect.bottom;
    if (ball.kind != kAlongAngle) {
        OffsetSprite_GH(ball, SInt16(ball.velH), SInt16(ball.velV));
        // Past the hero it drops straight onto him.
        if (ball.kind == kDropsOntoHero && CentreX(ball.rect) < CentreX(HERO.rect)) {
            CentreOnFrame(ball, CentreX(HERO.rect), CentreY(ball.rect), false);
            ball.velH = 0;
        }
    } else {
        StepAlongAngle(ball, false);
        if (!RectsOverlap(ball.rect, mainLEVEL.viewRect)) SwitchOff(ball);
        CalculateMoveDelta(ball);
    }
    // A ball falling onto a floor goes out there: it does not sink through
    // the floor (under the room's lowest floor lies the status bar's edge).
    if (ball.on && FellOntoFloor(ball, bottomBefore)) SwitchOff(ball);
    if (ball.on) CheckWaterSplash_Self(ball, 0, kSplashScale, nullptr, 0);
}

// The puddle slides a pixel at a time by dh while `more` holds. A slide
// that has not stopped after `limit` pixels, or that would take it out of
// the room, is taken back: the puddle stays where it was.
template <typename More>
void Slide(SpriteGH& puddle, SInt16 dh, SInt32 limit, More more)
{
    const SInt16 from = puddle.rect.left;
    bool spent = false;
    const bool ended = WalkSpriteInRoom(mainLEVEL, puddle, dh, 0, [&] {
        if (!more()) return false;
        spent = limit-- <= 0;
        return !spent;
    });
    if (!ended || spent) OffsetSprite(puddle, SInt16(from - puddle.rect.left), 0);
}

// A puddle's ends over ground: its left end first, then its right.
void SlideOntoGround(SpriteGH& puddle)
{
    constexpr SInt32 kNoLimit = std::numeric_limits<SInt32>::max();
    Slide(puddle, 1, kNoLimit, [&] { return !Solid(puddle.rect.left, SInt16(puddle.rect.bottom - kGroundProbe)); });
    Slide(puddle, -1, kNoLimit,
          [&] { return !Solid(SInt16(puddle.rect.right - 1), SInt16(puddle.rect.bottom - kGroundProbe)); });
}

// A puddle's ends onto the lift it fell on. A slide that can reach the lift
// does so within the lift's and the puddle's widths together; one that
// cannot (the lift thinner than the puddle lies deep, or the puddle beyond
// its end) stops there and is taken back.
void SlideOntoLift(SpriteGH& puddle, const SpriteGH& lift)
{
    const Rect& l = lift.rect;
    const auto inLift = [&l](SInt16 h, SInt16 v) { return h >= l.left && h < l.right && v >= l.top && v < l.bottom; };
    const SInt32 limit = SInt32(l.right - l.left) + (puddle.rect.right - puddle.rect.left);
    Slide(puddle, 1, limit, [&] { return !inLift(puddle.rect.left, SInt16(puddle.rect.bottom - kLiftProbe)); });
    Slide(puddle, -1, limit,
          [&] { return !inLift(SInt16(puddle.rect.right - 1), SInt16(puddle.rect.bottom - kLiftProbe)); });
}

// The drop falls ever faster, in steps of at most 8 px, until it lands on a
// floor (raised out of it first) or a lift and becomes a puddle there.
void MoveAcidDrop(SpriteGH& drop)
{
    if (drop.velV < kMaxAcidSpeed) ++drop.velV;
    for (SInt32 left = drop.velV; left != 0;) {
        const SInt32 step = std::clamp(left, -kFallStep, kFallStep);
        left -= step;
        OffsetSprite_GH(drop, 0, SInt16(step));
        if (Solid(CentreX(drop.rect), drop.rect.bottom)) {
            WalkSpriteInRoom(mainLEVEL, drop, 0, -1, [&] { return Solid(CentreX(drop.rect), drop.rect.bottom); });
            AcidPuddle(&drop);
            SlideOntoGround(drop);
            return;
        }
        if (CheckLifts(SInt16(CentreX(drop.rect) - 8), drop.rect.bottom) && liftNum >= 0 &&
            UInt32(liftNum) < _LIFT.Size()) {
            AcidPuddle(&drop);
            SlideOntoLift(drop, _LIFT[UInt32(liftNum)]);
            return;
        }
    }
}

// One green spark now and then while the puddle is fresh.
void SparklePuddle(SpriteGH& puddle)
{
    if (SubRandom() % 3 != 0 || puddle.timer3 <= kSparkleLife) return;
    const SInt16 h = SInt16(CentreX(puddle.rect) + (SubRandom() & 31) - 16);
    DoSparks(1, 1, 5, TempRGBA(8, 31, 0, 32), h, SInt16(CentreY(puddle.rect) - 9), 0, -1, -1, 1);
}

// A rock waits out its timer, then flies four sub-steps a tick along its
// angle with its lob pulling it, which weakens every tick until it falls.
void MoveRock(SpriteGH& rock)
{
    if (rock.timer > 0) {
        --rock.timer;
        return;
    }
    for (SInt32 n = 0; n < kSubSteps; ++n) {
        StepAlongAngle(rock, true);
        if (!RectsOverlap(rock.rect, mainLEVEL.actionRect)) SwitchOff(rock);
    }
    rock.floatSpeed += rock.variant == 1 ? kFastLobGain : kLobGain;
    CalculateMoveDelta(rock);
}

void Move(SpriteGH& p)
{
    switch (p.action) {
    case eyefireFRAME_ID:
    case fireballFRAME_ID: MoveFireball(p); break;
    case aciddropFRAME_ID: MoveAcidDrop(p); break;
    case acidpuddleFRAME_ID: SparklePuddle(p); break;
    case rockFRAME_ID: MoveRock(p); break;
    case stoneballFRAME_ID:
        OffsetSprite_GH(p, SInt16(p.velH), SInt16(p.velV));
        ++p.velV;
        break;
    default: break;
    }
}

// A puddle stands on its frame's bottom, lives out its counter and fades
// with it.
void AgePuddle(SpriteGH& puddle)
{
    FitRectToFrame(&puddle.rect, puddle.CurrentFrame(), 0, -1);
    if (puddle.timer3 > 0) {
        --puddle.timer3;
        if (puddle.timer3 < kFadeLife) puddle.spriteColor.alpha = puddle.timer3;
    }
    if (puddle.timer3 == 0) SwitchOff(puddle);
}

void Animate(SpriteGH& p)
{
    switch (p.action) {
    case eyefireFRAME_ID:
    case fireballFRAME_ID:
    case acidpuddleFRAME_ID:
        // A frame every second tick.
        if (p.timer > 0) {
            --p.timer;
        } else {
            p.frameIndex = SInt8((p.frameIndex + 1) % 4);
            if (p.action == fireballFRAME_ID) p.wasHit ^= 1;
            p.timer = 1;
        }
        if (p.action == acidpuddleFRAME_ID) AgePuddle(p);
        break;
    case rockFRAME_ID:
    case splashFRAME_ID: break;
    default: p.frameIndex = SInt8((p.frameIndex + 1) % 4); break;
    }
}

}  // namespace

void MoveFireballs()
{
    for (fireNum = SInt8(_FIRE.Size() - 1); fireNum >= 0; --fireNum) {
        SpriteGH& p = _FIRE[UInt32(fireNum)];
        if (!p.on) continue;
        Move(p);
        if (!p.on) continue;
        Animate(p);
        if (p.on && !RectsOverlap(p.rect, mainLEVEL.actionRect)) SwitchOff(p);
    }
}
