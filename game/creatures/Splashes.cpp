// Splashes, bursts of leaves and the small animators many pools share.
#include "game/creatures/Splashes.h"

#include <cstdlib>

#include "engine/gfx/Frames.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/hero/HeroShared.h"
#include "game/render/WaterSplash.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt8 kOwnPitch = 60;
constexpr SInt16 kFullVolume = 255;
constexpr SInt32 kHalfSize = 0x8000;
constexpr SInt8 kLastSplashFrame = 7;
constexpr SInt8 kLastLeavesFrame = 4;
// A splash is three quarters opaque; the small burst of leaves is dimmed.
constexpr UInt16 kSplashAlpha = 24;
constexpr UInt16 kSmallLeavesTint = 16;
// A burning sprite darkens by this each tick, down to the floor.
constexpr SInt32 kFireStep = 4;
constexpr UInt16 kFireFloor = 3;
constexpr UInt16 kFadeStep = 4;

// The rect fitted to the sprite's current frame, scaled unless the scale is
// 0, on the same centre column and bottom edge.
void FitStanding(SpriteClass& s)
{
    FitToScaledFrame(s, s.scale ? s.scale : 0x10000);
}

// The rect of the sprite's current frame, unscaled, standing on (h, v).
void StandOn(SpriteClass& s, SInt16 h, SInt16 v)
{
    s.rect = Rect{v, h, v, h};
    FitToScaledFrame(s, 0x10000);
}

// The slot starts over as an effect of frame array `frames`.
void StartEffect(SpriteGH& s, SInt16 frames)
{
    s.Reset();
    StartAction(s, frames);
    s.frameIndex = 0;
    s.stepCount = 0;
    s.DisableParts();
}

// One frame further, refitted; false once `last` was shown.
bool NextFrame(SpriteClass& s, SInt8 last)
{
    if (s.frameIndex >= last) return false;
    ++s.frameIndex;
    FitStanding(s);
    return true;
}

}  // namespace

UInt8 DoSplash(SInt16 frames, SInt16 h, SInt16 v, SInt16 kind, SInt16 frame, UInt8 sound, SInt32 scale)
{
    const bool splash = frames == splashFRAME_ID;
    if (sound) {
        const Rect at{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
        const SInt16 volume = SInt16(SInt64(scale) * 256 / 65535);
        if (!splash)
            PlayLevelSound_GH3(&leavesSND, NextChan(), &at, kFullVolume, kOwnPitch, 0, 0);
        else if (scale < kHalfSize)
            PlayLevelSound_GH3(&bloopSND, NextChan(), &at, volume, kOwnPitch, 0, 0);
        else
            PlayLevelSound_GH3(&splashSND[frame > 0 ? 1 : 0], NextChan(), &at, volume, kOwnPitch, 0, 0);
    }
    if (!FindFreeSlot(_EXTRA, extraNum)) return 0;
    SpriteGH& s = _EXTRA[UInt32(extraNum)];
    StartEffect(s, frames);
    s.frameIndex = SInt8(std::abs(frame));
    StandOn(s, h, v);
    s.scale = scale;
    FitStanding(s);
    s.Activate();
    if (splash && kind == 1) s.lookup = swampTABLE;
    s.kind = UInt8(kind);
    if (splash)
        s.spriteColor.alpha = kSplashAlpha;
    else
        s.stepCount = 1;
    return 1;
}

void DoSmallSplash(SInt16 frames, SInt16 h, SInt16 v)
{
    if (!FindFreeSlot(_SPEC, specNum)) return;
    SpriteGH& s = _SPEC[UInt32(specNum)];
    StartEffect(s, frames);
    StandOn(s, h, v);
    s.Activate();
    if (frames == hayFRAME_ID) {
        PlaySound_GH3(&leavesSND, NextChan(), &s.drawRect, kFullVolume, kOwnPitch, 0, 0);
        s.lookup = slimeTABLE[0];
        s.spriteColor.red = s.spriteColor.green = s.spriteColor.blue = kSmallLeavesTint;
    } else {
        PlaySound_GH3(&splashSND[0], NextChan(), &s.drawRect, kFullVolume, kOwnPitch, 0, 0);
    }
}

void DoSplash2(SInt16 h, SInt16 v, SInt8 kind)
{
    SInt8 slot = -1;
    if (!FindFreeSlot(_SPEC, slot)) return;
    SpriteGH& s = _SPEC[UInt32(slot)];
    StartEffect(s, splashFRAME_ID);
    StandOn(s, h, v);
    s.Activate();
    if (kind == 1) s.lookup = swampTABLE;
    s.kind = UInt8(kind);
    s.scale = 0;
    PlaySound_GH3(&splashSND[0], NextChan(), &s.rect, kFullVolume, kOwnPitch, 0, 0);
}

void AnimateSprite_Splash(SpriteClass* s)
{
    if (!NextFrame(*s, kLastSplashFrame)) EnemyOff(s, -1);
}

void AnimateSprite_Leaves(SpriteClass* s)
{
    if (NextFrame(*s, kLastLeavesFrame))
        s->stepCount = 1;
    else
        s->on = 0;
}

UInt8 AnimateSprite_Fire(SpriteGH* sprite, UInt8)
{
    RGBAColor& c = sprite->spriteColor;
    UInt8 changed = 0;
    for (UInt16* channel : {&c.red, &c.green, &c.blue}) {
        const UInt16 was = *channel;
        *channel = SInt32(was) - kFireStep > kFireFloor ? UInt16(was - kFireStep) : kFireFloor;
        changed |= *channel != was;
    }
    return changed;
}

void AnimateSprite_FadeAway(SpriteGH* sprite)
{
    if (!sprite->blastFlag) return;
    if (SInt32(sprite->spriteColor.alpha) - kFadeStep > 0)
        sprite->spriteColor.alpha = UInt16(sprite->spriteColor.alpha - kFadeStep);
    else
        EnemyOff(sprite, -1);
}
