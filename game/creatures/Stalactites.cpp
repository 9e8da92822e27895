// Stalactites: shaking, falling and breaking.
#include "game/creatures/Stalactites.h"

#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace {

constexpr SInt16 kShakeTicks = 21;      // the last 20 ticks of the timer shake
constexpr SInt32 kFallGain = 4;         // pixels per tick gained each tick
constexpr SInt32 kFallMax = 24;         // pixels per tick
constexpr SInt16 kFallStep = 8;         // the fall is tested every 8 pixels
constexpr SInt16 kFootRaise = 2;        // the point tested: 2 px above the bottom
constexpr SInt32 kSplashScale = 49152;  // 0.75 in 16.16
constexpr SInt16 kLogDip = 4;           // a floating log's dip when hit

Point Foot(const SpriteGH& s)
{
    return Point{SInt16(s.rect.bottom - kFootRaise), CentreX(s.rect)};
}

bool Holds(const Rect& r, Point p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// The first lift on, from slot 15 down, whose rect holds the point.
SpriteGH* LiftAt(Point p)
{
    for (SInt32 i = SInt32(_LIFT.Size()) - 1; i >= 0; --i) {
        SpriteGH& lift = _LIFT[UInt32(i)];
        if (lift.on && Holds(lift.rect, p)) return &lift;
    }
    return nullptr;
}

// Lifts the stalactite one pixel at a time while `inside` holds for its
// foot point, never with that point above the room's top.
template <typename Inside>
void RaiseWhile(SpriteGH& s, Inside inside)
{
    const SInt16 top = RoomBounds(mainLEVEL).top;
    WalkSpriteInRoom(mainLEVEL, s, 0, -1, [&] {
        const Point p = Foot(s);
        return p.v > top && inside(p);
    });
}

// It breaks where it is: the crunch, its crushed frames with its bottom
// kept, and no more fall.
void Crush(SpriteGH& s)
{
    PlaySound_GH3(&stalacSND, NextChan(), &s.drawRect, 255, 60, -1, -1);
    StartAction(s, stalcrushFRAME_ID);
    s.stepCount = 0;
    if (const Frame* frame = s.CurrentFrame()) SetRectToFrame2(&s, frame, 0, -1);
    s.velV = 0;
}

void HitLift(SpriteGH& s, SpriteGH& lift)
{
    RaiseWhile(s, [&](Point p) { return Holds(lift.rect, p); });
    Crush(s);
    s.platform = &lift;
    s.heldSprite = &lift;
    s.alive = 0;
    if (lift.action == platformFRAME_ID) {
        // A health of -1 never reaches 0: that platform never breaks.
        if (lift.health > 0 && --lift.health == 0) {
            DoPlatformCrush(&lift);
            lift.velH = lift.velV = 0;
            lift.solid = 0;
        }
    } else if (lift.action == logfloatFRAME_ID) {
        DoSplash(splashFRAME_ID, SInt16(CentreX(lift.rect) + 2), SInt16(lift.rect.bottom + 8), 0, 5, 1, 65536);
        lift.velV = kLogDip;
    }
}

bool OnFloor(Point p)
{
    return WallPixel(mainLEVEL, p.h, p.v) >= kFloorClass;
}

// The fall of one tick, step by step.
void Fall(SpriteGH& s)
{
    SInt16 left = SInt16(s.velV);
    while (left > 0) {
        const SInt16 step = left > kFallStep ? kFallStep : left;
        left = SInt16(left - step);
        OffsetSprite_GH(s, 0, step);
        if (s.alive) {
            if (SpriteGH* lift = LiftAt(Foot(s))) {
                HitLift(s, *lift);
                return;
            }
        }
        if (CheckWaterSplash_Self(s, 0, kSplashScale, nullptr, 1)) {
            OffsetSprite_GH(s, 0, 4);
            return;
        }
        if (OnFloor(Foot(s))) {
            RaiseWhile(s, OnFloor);
            Crush(s);
            return;
        }
    }
}

void MoveStalactite(SpriteGH& s)
{
    if (s.timer) {
        if (s.timer < kShakeTicks) {
            const SInt16 d = (s.timer & 1) ? -1 : 1;
            s.rect.left = SInt16(s.rect.left + d);
            s.rect.right = SInt16(s.rect.right + d);
        }
        --s.timer;
        return;
    }
    if (s.action == stalacFRAME_ID && s.velV < kFallMax) s.velV += kFallGain;
    Fall(s);
    if (s.rect.top > mainLEVEL.viewRect.bottom || s.rect.top >= RoomBounds(mainLEVEL).bottom) s.on = 0;
}

}  // namespace

void MoveStalactites()
{
    for (stalacNum = SInt8(_STALAC.Size() - 1); stalacNum >= 0; --stalacNum) {
        SpriteGH& s = _STALAC[UInt32(stalacNum)];
        if (s.on) MoveStalactite(s);
    }
}
