// The special effects' animation tick.
#include "game/creatures/SpecialFX.h"

#include <algorithm>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Splashes.h"
#include "game/render/GameView.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// Resizes to the shown frame about the rect's centre, or standing (centre
// column and bottom kept).
void ResizeCentred(SpriteGH& s) { FitRectToFrame(&s.rect, s.CurrentFrame(), 0, 0); }
void ResizeStanding(SpriteGH& s) { FitRectToFrame(&s.rect, s.CurrentFrame(), 0, -1); }

// The frame's size times the 16.16 scale (toward zero), about the centre.
void ResizeScaled(SpriteGH& s)
{
    const Frame* f = s.CurrentFrame();
    if (!f) return;
    const auto scaled = [&s](SInt32 size) { return SInt16(SInt64(s.scale) * size / 65536); };
    const SInt16 w = scaled(f->frameRect.right - f->frameRect.left);
    const SInt16 h = scaled(f->frameRect.bottom - f->frameRect.top);
    Rect& r = s.rect;
    r.left = SInt16(r.left + SInt16(r.right - r.left) / 2 - w / 2);
    r.top = SInt16(r.top + SInt16(r.bottom - r.top) / 2 - h / 2);
    r.right = SInt16(r.left + w);
    r.bottom = SInt16(r.top + h);
}

SInt16 Alpha(const SpriteGH& s) { return SInt16(s.spriteColor.alpha); }
void SetAlpha(SpriteGH& s, SInt32 alpha) { s.spriteColor.alpha = UInt16(alpha); }

// Smoke: one frame per `timer` + 1 ticks up to frame 7, then off. A puff
// rises 4 px a frame from frame 3 on.
void StepSmoke(SpriteGH& s, bool puff)
{
    s.stepCount = SInt16(s.timer);
    if (s.frameIndex >= 7) {
        s.on = 0;
        return;
    }
    ++s.frameIndex;
    if (!puff) {
        ResizeCentred(s);
        return;
    }
    ResizeStanding(s);
    if (s.frameIndex >= 3) OffsetSprite_GH(s, 0, -4);
}

void StepDust(SpriteGH& s)
{
    if (s.frameIndex >= 3) {
        s.on = 0;
        return;
    }
    ++s.frameIndex;
    ResizeStanding(s);
    SetAlpha(s, std::max(0, Alpha(s) - 2));
    s.stepCount = 2;
}

// A flame grows to frame 4 and shrinks back to 0, dimming at every step,
// and goes at frame 0.
void StepFlame(SpriteGH& s)
{
    if (s.animDir == -1) {
        if (s.frameIndex <= 0) {
            s.on = 0;
            return;
        }
        --s.frameIndex;
    } else if (s.animDir == 1) {
        if (s.frameIndex >= 4) return;
        ++s.frameIndex;
        if (s.frameIndex == 4) s.animDir = -1;
    } else {
        return;
    }
    s.glow = SInt8(s.glow - 2);
    ResizeCentred(s);
}

// The orb's glow pulses between 12 and 24; each peak uses one of its
// counter's peaks (0: no limit) and the last ends it.
void StepOrbGlow(SpriteGH& s)
{
    if (s.glow == 0) {
        s.glow = 1;
        s.animDir = 1;
    } else if (s.animDir == -1) {
        if (s.glow > 12) s.glow = SInt8(s.glow - 1);
        if (s.glow < 13) {
            s.glow = 12;
            s.animDir = 1;
        }
    } else if (s.animDir == 1) {
        if (s.glow < 24) s.glow = SInt8(s.glow + 1);
        if (s.glow > 23) {
            s.glow = 24;
            s.animDir = -1;
            if (s.counter && --s.counter == 0) s.on = 0;
        }
    }
}

// The orb's twinkle waits (dark and falling) for a 1-in-20 chance, brightens
// by 6 a tick to 32, dims back to 0 and rests a second; sub-kinds 1 to 3
// twinkle once.
void StepTwinkle(SpriteGH& s)
{
    if (s.glow == 0 && UInt8(s.animDir) == 255) {
        if (UInt32(SubRandom()) % 20 == 0) s.animDir = 1;
    } else {
        const SInt32 glow = s.glow + 6 * s.animDir;
        if (glow > 31) {
            s.glow = 32;
            s.animDir = SInt8(-s.animDir);
        } else if (glow < 1) {
            s.glow = 0;
            s.stepCount = SInt16(GameSecs(1.0f));
            const SInt8 kind = SInt8(s.kind);
            if (kind >= 1 && kind <= 3) s.on = 0;
        } else {
            s.glow = SInt8(glow);
        }
    }
    ResizeScaled(s);
}

void StepEffect(SpriteGH& s)
{
    switch (s.action) {
    case smokecloudFRAME_ID: StepSmoke(s, false); break;
    case smokepuffFRAME_ID: StepSmoke(s, true); break;
    case puffFRAME_ID: StepDust(s); break;
    case bombfireFRAME_ID: StepFlame(s); break;
    case glowFRAME_ID: StepOrbGlow(s); break;
    case orbshineFRAME_ID: StepTwinkle(s); break;
    case splashFRAME_ID: AnimateSprite_Splash(&s); break;
    case hayFRAME_ID: AnimateSprite_Leaves(&s); break;
    case firefaceFRAME_ID:
        SetAlpha(s, Alpha(s) - 4);
        if (Alpha(s) < 1) s.on = 0;
        break;
    // Debris, candle pieces and poured water have movers of their own.
    case candleFRAME_ID:
    case pourwaterFRAME_ID:
    case brickFRAME_ID:
    case stoneFRAME_ID:
    case glassFRAME_ID:
    case woodFRAME_ID: break;
    default:
        // Any other glow fades 4 a tick and goes below 12.
        s.glow = SInt8(s.glow - 4);
        if (s.glow < 12) s.on = 0;
        break;
    }
}

// The status bar's glows: 255 fades one out 3 a tick; 1 fades the power
// glow in 3 a tick, or dims an armour glow 1 a tick down to 32.
void FadeStatusGlow(SpriteGH& s, bool armour)
{
    if (!s.on) return;
    if (UInt8(s.animDir) == 255) {
        SetAlpha(s, Alpha(s) - 3);
        if (Alpha(s) <= 0) s.on = 0;
    } else if (s.animDir == 1) {
        if (armour) {
            s.glow = SInt8(s.glow - 1);
            if (s.glow <= 32) {
                s.glow = 32;
                s.on = 0;
            }
        } else {
            SetAlpha(s, Alpha(s) + 3);
            if (Alpha(s) > 31) s.on = 0;
        }
    }
}

}  // namespace

void AnimateSpecials()
{
    for (specNum = SInt8(_SPEC.Size() - 1); specNum >= 0; --specNum) {
        SpriteGH& s = _SPEC[UInt32(specNum)];
        if (!s.on) continue;
        // The fade-away may end the effect; its step still runs this tick.
        AnimateSprite_FadeAway(&s);
        if (s.stepCount != 0) {
            --s.stepCount;
            continue;
        }
        StepEffect(s);
    }
    FadeStatusGlow(statPOW, false);
    for (SpriteGH& armour : statARMOR) FadeStatusGlow(armour, true);
}
