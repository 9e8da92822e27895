// Lasers: the beams of _LASER fire in their room's order and timing.
//
// laserTIMER (game/rooms/PieceTags.h) fires one beam each time its countdown
// runs out: the slot its order holds at `current`, then `current` moves by
// `step` and wraps, with the longer cycle pause after the last entry. A beam
// is shot from its emitter piece (layer 7) toward the emitter opposite, four
// steps a tick, until the far end's piece is found; then its tail follows
// to the far end and it goes idle (action -1).
//
// Field roles (docs/names.md): emitter cell `homeIndex`, lane (0 or 1, 16 px
// apart) `counter`, emitter piece `period`, direction `facing` (1 grows to
// the right, -1 to the left), step `velH`, shrinking flag `mode`,
// brightness `glow`. realRect, the rect the hero is burnt by, follows rect
// every tick, lit or idle.
#include "game/creatures/Lasers.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/PieceTags.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

static_assert(laserFRAME_ID == 305);

constexpr int kStepsPerTick = 4;
constexpr SInt16 kEmitterReach = 12;  // the beam starts this far out of the emitter's centre
constexpr SInt16 kLaneSpacing = 16;
constexpr SInt16 kShiftedEmitter = 16;  // pieces 911 and 912 fire from one cell further in
// The far-end probes: this far in from the leading end, and above the centre.
constexpr SInt16 kNearProbe = 8, kFarProbe = 24, kProbeRise = 8;
constexpr SInt16 kHitInsetH = 4, kHitInsetV = 6;
constexpr UInt8 kDim = 32;

// Emitter pieces (layer 7): a beam growing left stops at 140 or 908 (911
// one cell further), one growing right at 141 or 909 (912).
constexpr UInt16 kLeftEnd = 140, kLeftEndB = 908, kLeftEndShifted = 911;
constexpr UInt16 kRightEnd = 141, kRightEndB = 909, kRightEndShifted = 912;

SInt16 FrameWidth(SInt8 f)
{
    const Frame* frame = GetArrayFrame(laserFRAME_ID, f, 0, 0);
    return frame ? SInt16(frame->frameRect.right - frame->frameRect.left) : SInt16(0);
}

// r made w wide, keeping its left edge (keep > 0), its right edge (keep < 0)
// or its centre (keep 0).
void SetWidth(Rect& r, SInt16 w, SInt32 keep)
{
    const SInt16 left = keep > 0 ? r.left : keep < 0 ? SInt16(r.right - w) : SInt16(CentreX(r) - w / 2);
    r.left = left;
    r.right = SInt16(left + w);
}

UInt16 EmitterPieceAt(SInt16 x, SInt16 y)
{
    return mainLEVEL.GetPiece(7, mainLEVEL.GetPieceNumber(x, y));
}

// The piece of the emitter opposite lies under the beam's leading end.
bool AtFarEnd(const SpriteGH& laser)
{
    const bool right = laser.facing == 1;
    const SInt16 y = SInt16(CentreY(laser.rect) - kProbeRise);
    const SInt16 near = right ? SInt16(laser.rect.right - kNearProbe) : SInt16(laser.rect.left + kNearProbe);
    const SInt16 far = right ? SInt16(laser.rect.right - kFarProbe) : SInt16(laser.rect.left + kFarProbe);
    const UInt16 a = EmitterPieceAt(near, y), b = EmitterPieceAt(far, y);
    if (laser.facing == -1) return a == kLeftEnd || a == kLeftEndB || b == kLeftEndShifted;
    if (right) return a == kRightEnd || a == kRightEndB || b == kRightEndShifted;
    return false;
}

// A shot from the emitter: two end widths long, its first frame, one sound.
void Fire(SpriteGH& laser)
{
    StartAction(laser, laserFRAME_ID);
    const Rect cell = mainLEVEL.GetPieceRect(laser.homeIndex);
    CenterRectToFrame(&laser.rect, SInt16(CentreX(cell) + laser.facing * kEmitterReach),
                      SInt16(CentreY(cell) + SInt16(laser.counter) * kLaneSpacing), laser.CurrentFrame());
    if (laser.period == kLeftEndShifted) mac::OffsetRect(&laser.rect, SInt16(-kShiftedEmitter), 0);
    if (laser.period == kRightEndShifted) mac::OffsetRect(&laser.rect, kShiftedEmitter, 0);
    PlayLevelSound_GH3(&laserSND, NextChan(), &laser.rect, 255, 60, -1, -1);
    laser.velH = FrameWidth(1);
    laser.flipH = laser.facing == -1 ? 1 : 0;
    laser.mode = 0;
    laser.glow = kDim;
    SetWidth(laser.rect, SInt16(2 * FrameWidth(0)), laser.facing);
}

// The timer's next shot, when its countdown has run out: the slot its order
// holds at `current`, or -1 for none. A slot the room did not place (outside
// 0 .. count - 1, or past the pool) fires nothing.
SInt32 NextShot()
{
    LaserTimer& t = laserTIMER;
    if (t.countdown > 0) {
        --t.countdown;
        return -1;
    }
    t.countdown = t.spacing;
    const SInt32 entries = SInt32(sizeof t.order / sizeof t.order[0]);
    const SInt32 slot = t.current >= 0 && t.current < entries ? SInt32(t.order[t.current]) : -1;
    t.current = SInt8(t.current + t.step);
    if (t.current >= t.count) {
        t.current = 0;
        t.countdown = t.cyclePause;
    } else if (t.current < 0) {
        t.current = SInt8(t.count - 1);
        t.countdown = t.cyclePause;
    }
    const bool placed = slot >= 0 && slot < t.count && UInt32(slot) < _LASER.Size();
    return placed ? slot : -1;
}

void Grow(SpriteGH& laser)
{
    if (laser.frameIndex == 0) {
        laser.frameIndex = 1;
        return;
    }
    for (int i = 0; i < kStepsPerTick; ++i) {
        if (AtFarEnd(laser)) {
            laser.mode = 1;
            return;
        }
        // A beam that finds no far end grows on, but not past the room's
        // edge, where its rect would in the end run out of 16-bit numbers.
        Rect& r = laser.rect;
        const Rect& room = mainLEVEL.bounds;
        if (laser.facing == 1) {
            if (r.right < room.right) r.right = SInt16(std::min<SInt32>(r.right + laser.velH, room.right));
        } else if (r.left > room.left) {
            r.left = SInt16(std::max<SInt32>(r.left - laser.velH, room.left));
        }
    }
}

void Shrink(SpriteGH& laser)
{
    if (laser.frameIndex == 0) {
        laser.action = -1;
        return;
    }
    const SInt16 shortest = SInt16(2 * FrameWidth(0));
    for (int i = 0; i < kStepsPerTick; ++i) {
        if (laser.rect.right - laser.rect.left == shortest) {
            laser.frameIndex = 0;
            return;
        }
        if (laser.facing == 1)
            laser.rect.left = SInt16(laser.rect.left + laser.velH);
        else
            laser.rect.right = SInt16(laser.rect.right - laser.velH);
        if (laser.rect.right - laser.rect.left < shortest) SetWidth(laser.rect, shortest, -laser.facing);
    }
}

}  // namespace

void MoveLasers()
{
    if (laserTIMER.count == 0) laserTIMER.on = 0;
    if (laserTIMER.on) {
        const SInt32 slot = NextShot();
        if (slot >= 0) Fire(_LASER[UInt32(slot)]);
    }
    for (UInt32 i = 0; i < _LASER.Size(); ++i) {
        SpriteGH& laser = _LASER[i];
        if (!laser.on) continue;
        if (laser.action == laserFRAME_ID) {
            if (laser.mode == 0)
                Grow(laser);
            else
                Shrink(laser);
        }
        laser.realRect = laser.rect;
        mac::InsetRect(&laser.realRect, kHitInsetH, kHitInsetV);
    }
}
