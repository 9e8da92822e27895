// The villain's cursed armour: its pieces in the end rooms and their swarm
// until the game ends.
#include "game/bosses/ArmorChase.h"

#include <algorithm>

#include "engine/app/OpenGL.h"
#include "engine/core/Geometry.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/SpritesGH.h"

Rect armorBounds{};

namespace {

constexpr SInt16 kArmorPieces = 12;
constexpr SInt32 kFullScale = 65536, kHalfScale = 32768;
// "The End 2": half-size pieces wandering slowly in a band near the top left.
constexpr float kTowerSpeedFactor = 0.5f;
// "The End": the swarm's pieces start slow, one every 3 s, and speed up.
constexpr float kSwarmSpeedFactor = 0.25f, kSpeedStep = 0.025f, kTopSpeedFactor = 2.0f;
constexpr UInt16 kSwarmSpacing = 45;
constexpr SInt16 kSwarmRise = 8;
constexpr Rect kSwarmBounds{128, 304, 192, 576};
constexpr UInt16 kOpaque = 32;
// The ending's timeline, in whole seconds of endGameTIME.
constexpr SInt32 kSwarmSecond = 38, kMusicSecond = 40, kFadeAfterSecond = 83;
constexpr UInt8 kFadeStep = 4;
// Each tick a target wanders up to 32 px either way on each axis.
constexpr UInt32 kWanderRange = 65;
constexpr SInt32 kWanderBack = 32;

SInt16 MidH(const Rect& r)
{
    return SInt16(r.left + (r.right - r.left) / 2);
}
SInt16 MidV(const Rect& r)
{
    return SInt16(r.top + (r.bottom - r.top) / 2);
}

// The rect takes the frame's size times the piece's scale, about its centre.
void ScaleAboutCentre(SpriteGH& s)
{
    const Frame* f = s.CurrentFrame();
    if (!f) return;
    const SInt16 w = SInt16(SInt64(s.scale) * (f->frameRect.right - f->frameRect.left) / kFullScale);
    const SInt16 h = SInt16(SInt64(s.scale) * (f->frameRect.bottom - f->frameRect.top) / kFullScale);
    const SInt16 ch = MidH(s.rect), cv = MidV(s.rect);
    s.rect.left = SInt16(ch - w / 2);
    s.rect.right = SInt16(s.rect.left + w);
    s.rect.top = SInt16(cv - h / 2);
    s.rect.bottom = SInt16(s.rect.top + h);
}

// An offset into [0, extent): no draw for a bound without extent.
SInt16 RandomOffset(SInt16 extent)
{
    return extent > 0 ? SInt16(UInt32(SubRandom()) % UInt32(extent)) : 0;
}

void StartSwarm()
{
    armorBounds = kSwarmBounds;
    const SInt16 h = MidH(heroSTART.rect), v = SInt16(MidV(heroSTART.rect) - kSwarmRise);
    for (SInt16 i = 0; i < kArmorPieces; ++i) {
        SpriteGH* s = TakeArmorPiece(i, h, v);
        if (!s) continue;
        s->floatFactor = kSwarmSpeedFactor;
        s->spriteColor.alpha = 0;
        s->timer = UInt16(kSwarmSpacing * i);
        ShowArmorPiece(*s);
    }
    armorChase = 1;
}

void Ease(SpriteGH& s)
{
    SInt16 vh = SInt16(s.velH), vv = SInt16(s.velV);
    SInt8 stateH = SInt8(s.momentumStateH), stateV = SInt8(s.momentumStateV);
    MomentumCoord(MidH(s.rect), SInt16(s.anchorH), &vh, &stateH, &s.momentumLimitH, 1);
    MomentumCoord(MidV(s.rect), SInt16(s.anchorV), &vv, &stateV, &s.momentumLimitV, 1);
    s.velH = vh;
    s.velV = vv;
    s.momentumStateH = UInt8(stateH);
    s.momentumStateV = UInt8(stateV);
    const SInt16 dv = SInt16(s.floatFactor * float(vv));
    const SInt16 dh = SInt16(s.floatFactor * float(vh));
    OffsetSprite_GH(s, dh, dv);

    s.anchorH = s.anchorH - SInt32(UInt32(SubRandom()) % kWanderRange) + kWanderBack;
    s.anchorV = s.anchorV - SInt32(UInt32(SubRandom()) % kWanderRange) + kWanderBack;
    s.anchorH = std::clamp<SInt32>(s.anchorH, armorBounds.left, armorBounds.right);
    s.anchorV = std::clamp<SInt32>(s.anchorV, armorBounds.top, armorBounds.bottom);
    if (s.scale == kFullScale) s.floatFactor = std::min(s.floatFactor + kSpeedStep, kTopSpeedFactor);
    ScaleAboutCentre(s);
}

}  // namespace

SpriteGH* TakeArmorPiece(SInt16 i, SInt16 h, SInt16 v)
{
    if (!FindFreeSlot(_BOSSPOW, bossPowNum)) return nullptr;
    SpriteGH& s = _BOSSPOW[UInt32(bossPowNum)];
    s.Reset();
    StartAction(s, mvarmorFRAME_ID);
    s.frameIndex = SInt8(i);
    CenterRectToFrame(&s.rect, h, v, s.CurrentFrame());
    s.alphaPixMap = morvaskPMAP ? GetPixMapAlpha(morvaskPMAP) : nullptr;
    return &s;
}

void ShowArmorPiece(SpriteGH& s)
{
    s.Activate();
    s.pixMap = morvaskPMAP;
    s.alphaPixMap = morvaskPMAP ? GetPixMapAlpha(morvaskPMAP) : nullptr;
}

void PlaceMorvaskArmor()
{
    if (!IsLevel("The End 2"_p)) return;
    SetRect2(&armorBounds, 16, 48, 252, 64);
    const SInt16 width = SInt16(armorBounds.right - armorBounds.left);
    const SInt16 height = SInt16(armorBounds.bottom - armorBounds.top);
    for (SInt16 i = 0; i < kArmorPieces; ++i) {
        SpriteGH* s = TakeArmorPiece(i, 0, 0);
        if (!s) continue;
        const SInt16 v = SInt16(armorBounds.top + RandomOffset(height));
        const SInt16 h = SInt16(armorBounds.left + RandomOffset(width));
        CenterRectToFrame(&s->rect, h, v, s->CurrentFrame());
        s->floatFactor = kTowerSpeedFactor;
        s->scale = kHalfScale;
        ShowArmorPiece(*s);
        ScaleAboutCentre(*s);
        s->anchorH = MidH(s->rect);
        s->anchorV = MidV(s->rect);
    }
}

void MoveMorvaskArmor()
{
    const SInt32 seconds = SInt32(DelaySecs(SInt32(endGameTIME)));
    // The picture and the music fade to black; at black the game is over.
    if (morvaskDEFEAT && seconds > kFadeAfterSecond) {
        Darker_GL(kFadeStep);
        SetMusicVolume(&mainMUSIC, Brightness_GL());
        SetMusicVolume(&altMUSIC, Brightness_GL());
        if (Brightness_GL() == 0) {
            gameOVER = 1;
            return;
        }
    }
    if (morvaskDEFEAT && IsLevel("The End"_p)) {
        // Each holds for a whole second: the music starts once, as it then
        // plays, and the swarm comes once, as armorChase is then set.
        if (seconds == kMusicSecond && !mainMUSIC.Playing()) {
            altMUSIC.FadeOut(1.0f);
            mainMUSIC.MinVolume();
            PlayMusic(&mainMUSIC, 1);
            mainMUSIC.FadeIn(1.0f);
        }
        if (seconds == kSwarmSecond && !armorChase) StartSwarm();
    }
    for (SInt32 i = SInt32(_BOSSPOW.Size()) - 1; i >= 0; --i) {
        SpriteGH& s = _BOSSPOW[UInt32(i)];
        if (!s.on || s.action != mvarmorFRAME_ID) continue;
        if (s.timer > 0) {
            --s.timer;
        } else if (s.spriteColor.alpha < kOpaque) {
            ++s.spriteColor.alpha;
        } else {
            Ease(s);
        }
    }
}
