// Falls into water and tree tops turned into splashes and bursts of leaves.
#include "game/render/WaterSplash.h"

#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// An effect made of the sprite sits this much lower than the sprite stood.
constexpr SInt16 kEffectDrop = 4;
// The leaves burst is drawn at half brightness.
constexpr UInt16 kLeavesTint = 16;
constexpr UInt8 kOwnPitch = 60;

// The product of two 32-bit values as 32-bit arithmetic leaves it.
SInt32 Mul32(SInt32 a, SInt32 b)
{
    return SInt32(UInt32(a) * UInt32(b));
}

bool IsWater(SInt16 c)
{
    return c == kWaterClass || c == kSwampWaterClass;
}

// The rect climbs one pixel at a time while `in` holds on the row under it
// at column x; the probed row never goes above the room's top row, where the
// mask would read the same for ever.
template <typename In>
void ClimbOut(SpriteClass& s, SInt16 x, In in)
{
    const SInt16 top = RoomBounds(mainLEVEL).top;
    WalkInRoom(mainLEVEL, [&] {
        if (s.rect.bottom <= top || !in(x, s.rect.bottom)) return false;
        s.rect.top = SInt16(s.rect.top - 1);
        s.rect.bottom = SInt16(s.rect.bottom - 1);
        return true;
    });
}

// The sprite starts over as an effect of frame array `action` where it
// stands: its frame and scale given, fitted to that frame, a little lower,
// and on.
void BecomeEffect(SpriteBaseGH& s, SInt16 action, SInt8 frame, SInt32 scale)
{
    const Rect r = s.rect;
    s.Reset();
    StartAction(s, action);
    s.frameIndex = frame;
    s.stepCount = 0;
    s.DisableParts();
    s.scale = scale;
    s.rect = r;
    FitToScaledFrame(s, scale);
    OffsetSprite_GH(s, 0, kEffectDrop);
    s.Activate();
}

}  // namespace

void FitToScaledFrame(SpriteClass& sprite, SInt32 scale)
{
    const Frame* frame = sprite.CurrentFrame();
    if (!frame) return;
    const Rect& f = frame->frameRect;
    rectW = SInt16(Mul32(scale, f.right - f.left) / 65536);
    rectH = SInt16(Mul32(scale, f.bottom - f.top) / 65536);
    Rect& r = sprite.rect;
    r.left = SInt16(CentreX(r) - rectW / 2);
    r.right = SInt16(r.left + rectW);
    r.top = SInt16(r.bottom - rectH);
}

UInt8 CheckWaterSplash_Self(SpriteBaseGH& sprite, SInt8 frame, SInt32 scale, MixerChannel*, UInt8 sound)
{
    const SInt16 x = CentreX(sprite.rect);
    const SInt16 c = WallPixel(mainLEVEL, x, sprite.rect.bottom);
    if (!IsWater(c)) return 0;
    ClimbOut(sprite, x, [](SInt16 h, SInt16 v) { return IsWater(WallPixel(mainLEVEL, h, v)); });
    const UInt8 spawned =
        DoSplash(splashFRAME_ID, x, CentreY(sprite.rect), c == kSwampWaterClass ? 1 : 0, frame, sound, scale);
    if (spawned && extraNum >= 0 && UInt32(extraNum) < _EXTRA.Size()) {
        SpriteGH& splash = _EXTRA[UInt32(extraNum)];
        splash.rect.bottom = sprite.rect.bottom;
        FitToScaledFrame(splash, splash.scale);
        OffsetSprite_GH(splash, 0, kEffectDrop);
    }
    EnemyOff(&sprite, -1);
    return 1;
}

UInt8 CheckTreesCrash_Self(SpriteBaseGH& sprite, SInt8 frame, SInt32 scale, MixerChannel* channel, UInt8 sound)
{
    const SInt16 x = CentreX(sprite.rect);
    if (!TreesPixel(x, sprite.rect.bottom)) return 0;
    ClimbOut(sprite, x, [](SInt16 h, SInt16 v) { return TreesPixel(h, v) != 0; });
    MixerChannel* voice = channel ? channel : NextChan();
    if (sound) {
        // Full size (0x10000) plays at 256.
        const SInt16 volume = SInt16(Mul32(scale, 256) / 65535);
        PlaySound_GH3(&leavesSND, voice, &sprite.drawRect, volume, kOwnPitch, 0, 0);
    }
    BecomeEffect(sprite, hayFRAME_ID, frame, scale);
    sprite.lookup = slimeTABLE[0];
    sprite.spriteColor.red = sprite.spriteColor.green = sprite.spriteColor.blue = kLeavesTint;
    return 1;
}

void DoSplash_Self(SpriteBaseGH& sprite, SInt8 frame, SInt32 scale)
{
    const SInt8 generator = sprite.generator;
    BecomeEffect(sprite, splashFRAME_ID, frame, scale);
    sprite.generator = generator;
}
