// Storm clouds: their drift, their lightning timer and strikes.
//
// A cloud is a _CLOUD sprite in lightCloudFRAME: frame 0 the plain cloud,
// frames 1 and 2 a discharge whose frame 2 reaches down to the bolt's end.
// Its own fields: wasHit (striking), timer (ticks before it may strike the
// ground), timer2 (the flashes of a strike on the hero), counter (the step
// of the strike, 0 to 6), the alpha of its colour (0 unseen, 32 opaque).
#include "game/creatures/Clouds.h"

#include <algorithm>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Effects.h"
#include "game/creatures/Sparks.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

Point lightningPOINT{};
UInt8 hitShield = 0;

namespace {

constexpr UInt16 kReverseMarker = 2312;
constexpr SInt16 kOpaque = 32;
constexpr SInt16 kBoltColumn = 24;                 // the bolt hangs this far right of the centre
constexpr SInt16 kBandLeft = 14, kBandRight = 26;  // the hero's rect must lie inside c - 14 .. c + 26
constexpr UInt16 kHeroFlashes = 4;
constexpr SInt16 kBoltMinDrop = 96;  // a traced bolt strikes no floor nearer the cloud
// The seconds of a lightning delay by skill: low and high (excluded).
constexpr float kDelaySecs[4][2] = {{4.5f, 5.0f}, {3.5f, 4.0f}, {2.5f, 3.0f}, {1.5f, 2.0f}};

bool Night()
{
    const SInt8 hour = gameTIME.hour, minute = gameTIME.minute;
    return (hour > 17 && minute > 14) || hour > 18 || hour <= 4;
}

bool Solid(SInt16 h, SInt16 v)
{
    return WallPixel(mainLEVEL, h, v) >= kFloorClass;
}

SInt16 CloudFrameHeight(SInt8 frame)
{
    const Frame* f = GetArrayFrame(lightCloudFRAME_ID, frame, 0, 0);
    return f ? SInt16(f->frameRect.bottom - f->frameRect.top) : 0;
}

bool ShieldCharged()
{
    return Cond(kCondShieldStruck) != 0;
}

RGBAColor* LightningSparkColour()
{
    return TempRGBA(24, 31, 31, 32);
}

// Every third tick (the room's step counter, shared by both clouds) a
// cloud sinks a pixel toward the room's top and darkens at night, or rises
// out of the room and fades by day.
void DayAndNight(SpriteGH& cloud)
{
    UInt8& steps = levelEXTRA.lightningCount;
    if (steps != 0) {
        --steps;
        return;
    }
    steps = 2;
    const SInt16 roomTop = mainLEVEL.bounds.top;
    UInt16& alpha = cloud.spriteColor.alpha;
    if (Night()) {
        if (cloud.rect.top < roomTop) OffsetSprite_GH(cloud, 0, 1);
        if (alpha < kOpaque) ++alpha;
    } else {
        if (!cloud.wasHit && cloud.rect.top > roomTop - CloudFrameHeight(0)) OffsetSprite_GH(cloud, 0, -1);
        // An odd alpha (a dawn before it was fully dark) stops at 0.
        if (alpha > 0) alpha = UInt16(std::max(0, alpha - 2));
    }
}

void Turn(SpriteGH& cloud)
{
    cloud.facing = SInt8(-cloud.facing);
    cloud.velH = -cloud.velH;
}

// Sideways drift, turning at the view's edges and at a reversing marker
// 32 px ahead of its centre.
void Drift(SpriteGH& cloud)
{
    if (!cloud.wasHit) OffsetSprite_GH(cloud, SInt16(cloud.velH), 0);
    if (cloud.rect.left < viewRECT.left || cloud.rect.right > viewRECT.right) {
        while (cloud.rect.left < viewRECT.left) OffsetSprite_GH(cloud, 1, 0);
        while (cloud.rect.right > viewRECT.right) OffsetSprite_GH(cloud, -1, 0);
        Turn(cloud);
    }
    const SInt16 c = CentreX(cloud.rect);
    const SInt32 cell = mainLEVEL.GetPieceNumber(SInt16(c + cloud.facing * 32), SInt16(cloud.rect.top + 24));
    if (cell >= 0 && cell < mainLEVEL.NumPieces() && mainLEVEL.GetPiece(8, cell) == kReverseMarker) Turn(cloud);
}

void StartStrike(SpriteGH& cloud)
{
    PlayLevelSound_GH3(&lightningSND, NextChan(), &cloud.rect, 255, 60, -1, -1);
    cloud.wasHit = 1;
    cloud.counter = 0;
    cloud.stepCount = 0;
}

// A hero holding his shield under the cloud draws its bolt: raised (216)
// it charges the shield, standing (214) it shocks him. True when a shield
// caught it.
bool StrikeHero(SpriteGH& cloud)
{
    StartStrike(cloud);
    cloud.timer2 = kHeroFlashes;
    if (HERO.action != shieldholdFRAME_ID) {
        HeroShock(0);
        return false;
    }
    PlaySound_GH3(&shieldgetSND, heroCHAN, &HERO.drawRect, 255, 60, -1, -1);
    FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), 0, -1);
    HERO.timer2 = kHeroFlashes;
    HERO.animDir = -1;
    HERO.lookup = shieldTABLE;
    Cond(kCondShieldStruck) = 1;
    return true;
}

// Whether the cloud may strike now, and whether a shield caught its bolt.
bool Lightning(SpriteGH& cloud)
{
    if (cloud.rect.top != viewRECT.top || !Night() || cloud.wasHit || ShieldCharged() ||
        cloud.spriteColor.alpha != kOpaque)
        return false;
    const SInt16 c = CentreX(cloud.rect);
    if (HERO.action == shieldstandFRAME_ID || HERO.action == shieldholdFRAME_ID) {
        // The timer waits while the hero holds his shield anywhere.
        if (HERO.rect.left > c - kBandLeft && HERO.rect.right < c + kBandRight) return StrikeHero(cloud);
        return false;
    }
    if (cloud.timer != 0) {
        --cloud.timer;
        return false;
    }
    // The bolt's end must meet a floor surface: solid 4 px above its end,
    // clear 12 px above.
    const SInt16 reach = CloudFrameHeight(2), h = SInt16(c + kBoltColumn);
    if (Solid(h, SInt16(cloud.rect.top + reach - 4)) && !Solid(h, SInt16(cloud.rect.top + reach - 12))) {
        StartStrike(cloud);
        SetCloudDelay(&cloud);
    }
    return false;
}

SInt8 StrikeFrame(UInt16 step, SpriteGH& cloud)
{
    switch (step) {
    case 0:
    case 2: return 1;
    case 1:
    case 3:
    case 4: return 2;
    case 5: cloud.wasHit = 0; return 0;
    default: return cloud.frameIndex;
    }
}

// One step of a strike: the flashes on the hero first, then the bolt's
// frames with its sparks and flash at the bolt's end.
void AnimateStrike(SpriteGH& cloud)
{
    if (cloud.stepCount != 0) {
        --cloud.stepCount;
        return;
    }
    if (cloud.timer2 != 0) {
        if (cloud.timer2 == kHeroFlashes) {
            const SInt16 h = CentreX(HERO.rect);
            DoFlash(SInt16(h + 2), SInt16(HERO.rect.top + 14));
            DoSparks(16, 15, 16, LightningSparkColour(), h, SInt16(HERO.rect.top - 4), 1, -1, -1, 1);
        }
        cloud.frameIndex = cloud.frameIndex == 0 ? 1 : 0;
        --cloud.timer2;
    } else {
        cloud.frameIndex = StrikeFrame(cloud.counter, cloud);
    }
    FitRectToFrame(&cloud.rect, cloud.CurrentFrame(), 0, 1);
    if (cloud.timer2 != 0) return;
    const SInt16 end = SInt16(CentreX(cloud.rect) + kBoltColumn);
    if (cloud.counter == 1 && !ShieldCharged())
        DoSparks(16, 15, 16, LightningSparkColour(), end, SInt16(cloud.rect.bottom - 16), 1, -1, -1, 1);
    if (cloud.counter == 4 && !ShieldCharged()) DoFlash(end, SInt16(cloud.rect.bottom + 2));
    ++cloud.counter;
}

}  // namespace

void SetCloudDelay(SpriteGH* cloud)
{
    if (!cloud) return;
    const int skill = ActivatorSkill();
    cloud->timer = UInt16(RandomRange(GameSecs(kDelaySecs[skill][0]), GameSecs(kDelaySecs[skill][1])));
}

void MoveClouds()
{
    bool caught = false;
    for (cloudNum = SInt8(SInt32(_CLOUD.Size()) - 1); cloudNum >= 0; --cloudNum) {
        SpriteGH& cloud = _CLOUD[UInt32(cloudNum)];
        if (!cloud.on) continue;
        DayAndNight(cloud);
        Drift(cloud);
        if (Lightning(cloud)) caught = true;
        if (cloud.wasHit) AnimateStrike(cloud);
        SetSpriteReal(&cloud, 0);
    }
    if (!caught) return;
    // A charged shield holds the storm off for three seconds more.
    for (UInt32 i = 0; i < _CLOUD.Size(); ++i)
        if (_CLOUD[i].on) _CLOUD[i].timer = UInt16(_CLOUD[i].timer + GameSecs(3.0f));
}

UInt8 LightningRegion(SInt16 h, SInt16 v)
{
    hitShield = 0;
    if (cloudNum < 0 || UInt32(cloudNum) >= _CLOUD.Size()) return 0;
    const SpriteGH& cloud = _CLOUD[UInt32(cloudNum)];
    for (;;) {
        SInt16 jitter = SInt16((UInt32(SubRandom()) & 7) + 1);
        if ((SubRandom() & 1) == 0) jitter = SInt16(-jitter);
        h = SInt16(h + jitter);
        v = SInt16(v + 8);
        if (v > viewRECT.bottom) return 0;
        if (Solid(h, SInt16(v - 1))) {
            if (v < cloud.rect.bottom + kBoltMinDrop || Solid(h, SInt16(v - 9))) return 0;
            // Clear 8 px higher: at most eight steps up to the surface.
            while (Solid(h, SInt16(v - 1))) --v;
            lightningPOINT = Point{SInt16(v - 1), h};
            return 1;
        }
        const Rect& body = HERO.realRect;
        const Rect box{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
        if (HERO.alive && HERO.action == shieldholdFRAME_ID && HERO.frameIndex == 2 && !ShieldCharged() &&
            RectsOverlap(box, body)) {
            h = CentreX(body);
            v = SInt16(body.top + 16);
            lightningPOINT = Point{SInt16(v - 1), h};
            hitShield = 1;
            return 1;
        }
    }
}
