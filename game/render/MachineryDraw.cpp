// The room's machinery and the hero's missiles: lifts, traps, specials,
// rocks, bombs, explosions, boulders and laser beams.
//
// Each drawer walks its pool from the top slot down (the laser beams from
// slot 0 up), the pool's index global on the current slot and left at -1
// (the lasers' at 6). The shadow-aware primitives paint a shadow while
// shadowMode is set; the plain blits (CopySprite, CopySpriteRGB,
// TestSpriteFX16) paint the picture in either pass, so a recipe drawn that
// way skips the shadow pass itself where it must not show there.
//
// Fields of the kinds drawn here:
//   trap door       glow level `glow`, wait timer `timer`, variant `kind`
//   chain lift,     clip rect in room pixels `homeRect` (moved into the view
//   pounder         as the draw rects are)
//   floating log    facing `facing`: which end the water strip is trimmed at
//   orb (`ORB`)     held in front of the hero `frontFlag`, glow `fadeLevel`
//   orb glow        its own strength `glow` when `floating` is set (a glow
//                   left on a pedestal), else the orb's glow
//   water column    segment rect `auxRect`, splash flag `marked` (set
//                   while it falls), frame toggle `frameRow`, segment
//                   counter `variant`, segment count `counter` (its linger
//                   counter), full flag `held` (written here)
//   rock            in the hero's hand `held`, egg turns `quarterTurns`
//   bomb            fuse spark flicker (0 or 1) `wasHit`
//   laser           brightness `glow`, tail moving (shrinking) `mode`, step
//                   `velH`
// The slaves' heads (`SLAVES`) are in room pixels as well.
#include <algorithm>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/HeroDraw.h"
#include "game/render/SheetPictures.h"
#include "game/render/SpriteDraw.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/ShadowTable.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "platform/QuickDraw.h"

Rect eggPICT = kEggPict;

namespace {

// The pour-water column's segments are 16 pixels high.
constexpr SInt16 kSegment = 16;
// The orb's stand glow is painted in this colour.
constexpr SInt32 kOrbGlowColour = 0x1DFF;
// The floating log's water: the water class in the mask of layer 6.
constexpr SInt16 kWaterLayer = 6;
// The laser's two brightnesses, swapped every frame it is drawn.
constexpr SInt8 kLaserDim = 32, kLaserBright = 40;

const Rect* Pict(const SpriteBase& s)
{
    return SpriteFrameRect(s);
}

UInt8 H(const SpriteClass& s)
{
    return UInt8(s.flipH);
}

// The raw blits (SpriteDraw.h's PaintSprite, PaintSpriteRGB) in the forms
// the machinery uses: no mask, no vertical flip, no turns.
void Copy(mac::PixMapHandle src, const Rect* srcRect, const Rect* dstRect, const Rect* clip, SInt32 mode,
          const void* lookup = nullptr, const void* trans = nullptr, UInt8 flipH = 0)
{
    PaintSprite(src, nullptr, srcRect, dstRect, clip, mode, -1, lookup, trans, flipH, 0, 0, nullptr);
}

void CopyRGB(mac::PixMapHandle src, const Rect* srcRect, const Rect* dstRect, const Rect* clip, SInt32 mode,
             SInt32 colour, const void* lookup, const RGBAColor* rgba, UInt8 flipH, mac::PixMapHandle alphaMap)
{
    PaintSpriteRGB(src, nullptr, srcRect, dstRect, clip, mode, colour, lookup, rgba, flipH, 0, 0, nullptr, alphaMap);
}

// The scaled blit (it tests drawPAINT itself).
void ScaleRGB(mac::PixMapHandle src, const Rect* srcRect, const Rect* dstRect, const Rect* clip, SInt32 mode,
              const void* lookup, const RGBAColor* rgba, UInt8 flipH, SInt8 turns, mac::PixMapHandle alphaMap)
{
    CopyScaleSpriteRGB(src, buildPMAP, nullptr, srcRect, dstRect, clip, mode, -1, lookup, rgba, flipH, 0, turns,
                       nullptr, alphaMap, nullptr);
}

// A rect in room pixels moved into the build pixmap, as the sprites' draw
// rects are made from their room rects.
Rect ToDest(const Rect& roomRect)
{
    SInt16 x = 0, y = 0;
    Rect dest{0, 0, 0, 0};
    mainLEVEL.GetXY(&x, &y);
    mainLEVEL.GetDestRect(&dest);
    Rect r = roomRect;
    mac::OffsetRect(&r, SInt16(dest.left - x), SInt16(dest.top - y));
    return r;
}

// The orb's picture brightens blue-white with its glow a (0 .. 32).
RGBAColor* OrbTint(SInt32 a)
{
    return TempRGBA(UInt16(SInt32(float(a) * 0.7f + 32)), UInt16(SInt32(float(a) * 0.9f + 32)), UInt16(a + 32), 32);
}

SInt32 OrbGlow()
{
    return SInt8(ORB.fadeLevel);
}

// ---------------------------------------------------------------------------
// Lifts

// The translucent band of water over the floating log's lowest 8 rows,
// trimmed at its leading end to where the room has water under it.
void DrawWaterStrip(const SpriteGH& log)
{
    Rect w = log.drawRect;
    w.top = std::max<SInt16>(w.top, SInt16(log.drawClipRect.bottom - 8));
    Rect s = log.rect;
    if (log.facing == -1) {
        while (mainLEVEL.GetMaskPixel8(SInt16(s.left + 16), s.bottom, kWaterLayer, 0) != kWaterClass &&
               s.left < s.right) {
            ++s.left;
            ++w.left;
        }
    } else if (log.facing == 1) {
        while (mainLEVEL.GetMaskPixel8(SInt16(s.right - 17), s.bottom, kWaterLayer, 0) != kWaterClass &&
               s.right > s.left) {
            --s.right;
            --w.right;
        }
    }
    if (w.left >= w.right) return;
    CopyRGB(backPMAP, &w, &w, &log.drawClipRect, 0, 0, nullptr, TempRGBA(0, 0, 48, 12), 0, nullptr);
}

void DrawLift(SpriteGH& s)
{
    switch (s.action) {
    case chainliftFRAME_ID: {
        const Rect clip = ToDest(s.homeRect);
        DrawSprite(otherPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &clip, 1, -1, nullptr, nullptr, 0, 0, 0);
        break;
    }
    case chandcrashFRAME_ID:  // the chandelier's drawer draws it
    case mvthroneTopFRAME_ID: break;
    case splashFRAME_ID: DrawSprite_Splash(s); break;
    case slideplatFRAME_ID:
        // It shades what lies behind it through shadTABLE.
        if (!spaceLevel && !shadowMode && drawPAINT && otherPMAP && buildPMAP && Pict(s))
            TestSpriteFX16(otherPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 2, -1, shadTABLE, nullptr, 0,
                           0, 0, nullptr);
        break;
    case logfloatFRAME_ID:
    case logfallFRAME_ID:
        if (shadowMode) break;
        DrawSprite(otherPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &s.drawClipRect, 1, -1, nullptr, nullptr, H(s),
                   0, 0);
        if (s.action == logfloatFRAME_ID) DrawWaterStrip(s);
        break;
    case boatFRAME_ID:
        DrawSprite(specPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &s.drawClipRect, 1, -1, nullptr, nullptr, 0, 0,
                   0);
        break;
    case tombstoneFRAME_ID:
        if (shadowMode) break;
        [[fallthrough]];
    default:
        DrawSprite(otherPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &s.drawClipRect, 1, -1, nullptr, &s.spriteColor,
                   0, 0, 0);
        break;
    }
}

// ---------------------------------------------------------------------------
// Traps

void DrawTrap(SpriteGH& s, bool front)
{
    switch (s.action) {
    case weightFRAME_ID:
        if (front)
            DrawSprite(otherPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, -1, nullptr, nullptr, 0, 0,
                       0);
        break;
    case spikesFRAME_ID:
        if (front)
            DrawSpriteAlpha(otherPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 0, -1, nullptr,
                            &s.spriteColor, 0, 0, 0, nullptr, s.alphaPixMap);
        break;
    case trapdoorFRAME_ID:
        // While it waits the closed door is part of the room; once open it
        // darkens step by step with its glow level.
        if (front && s.kind == 0 && s.timer == 0) {
            const UInt16 k = UInt16(std::max(0, s.glow * 32 / 24));
            CopyRGB(otherPMAP, Pict(s), &s.drawRect, &viewRECT, 1, -1, nullptr, TempRGBA(k, k, k, 32), 0, nullptr);
        }
        break;
    case bucketFRAME_ID:
        if (front) Copy(s.pixMap, Pict(s), &s.drawRect, &viewRECT, 1);
        break;
    case gearsFRAME_ID:
        if (!front)
            DrawSprite(specPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, -1, nullptr, nullptr, 0, 0, 0);
        break;
    case pounderFRAME_ID:
        if (front) {
            const Rect clip = ToDest(s.homeRect);
            DrawSprite(s.pixMap, buildPMAP, nullptr, Pict(s), &s.drawRect, &clip, 1, -1, nullptr, nullptr, 0, 0, 0);
        }
        break;
    case flagFRAME_ID:
        if (!front) Copy(specPMAP, Pict(s), &s.drawRect, &viewRECT, 1, nullptr, nullptr, H(s));
        break;
    default: break;
    }
}

// The orb's glow on its stand, with the orb drawn over it.
void DrawOrbGlow(const SpriteGH& s)
{
    const SInt32 a = s.floating ? s.glow / 2 : OrbGlow();
    CopyRGB(skyStuffPMAP, Pict(s), &s.drawRect, &viewRECT, 0, kOrbGlowColour, nullptr, TempRGBA(32, 32, 32, UInt16(a)),
            0, AlphaOf(skyStuffPMAP));
    const Rect* orb = FrameRectAt(orbFRAME, 0);
    if (!orb) return;
    rectW = SInt16(orb->right - orb->left);
    rectH = SInt16(orb->bottom - orb->top);
    const Rect r = CentredRect(s.drawRect, rectW, rectH);
    Rect clip = r;
    clip.bottom = SInt16(clip.bottom - 3);
    ScaleRGB(skyStuffPMAP, orb, &r, &clip, 0, nullptr, OrbTint(a), 0, 0, AlphaOf(skyStuffPMAP));
}

// The specials behind the hero: the orb's glows, its shines and the
// villain's candles.
void DrawBackSpecial(SpriteGH& s)
{
    switch (s.action) {
    case glowFRAME_ID: DrawOrbGlow(s); break;
    case orbshineFRAME_ID:
        if (shadowMode || s.kind != 0) break;
        s.spriteColor.alpha = UInt16(std::max<SInt16>(0, s.glow));
        ScaleRGB(skyStuffPMAP, Pict(s), &s.drawRect, &viewRECT, 0, nullptr, &s.spriteColor, 0, 0,
                 AlphaOf(skyStuffPMAP));
        break;
    case candleFRAME_ID:
        DrawScaleSprite(morvaskPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, -1, s.lookup,
                        &s.spriteColor, H(s), UInt8(s.flipV), SInt8(s.quarterTurns), nullptr, nullptr);
        break;
    default: break;
    }
}

// The column of water poured from a bucket, segment by segment from its
// bottom up: its bottom piece while it falls (the splash flag is its falling
// flag), alternating middle sections, the top section where the column ends.
// Its writes happen in every pass, painted or not. Once it has landed its
// sections alternate from one frame to the next: the toggle flips in the
// main pass only, as the shadow pass flipping it too would set it back every
// frame and stop the water.
void DrawPourWater(SpriteGH& s)
{
    Rect& segment = s.auxRect;
    segment = s.drawRect;
    segment.top = SInt16(segment.bottom - kSegment);
    auto section = [&](SInt32 n) {
        CopyRGB(s.pixMap, FrameRectAt(s.frame, n), &segment, &viewRECT, 1, -1, nullptr, &s.spriteColor, 0, nullptr);
    };
    if (!s.marked) {
        if (!shadowMode) s.frameRow ^= 1;
    } else {
        section(3);
    }
    s.frameIndex = SInt8(s.frameRow);
    s.variant = UInt8(s.counter);
    while (s.drawRect.top < segment.top && s.variant != 0) {
        mac::OffsetRect(&segment, 0, -kSegment);
        --s.variant;
        if (s.variant == 0) {
            section(0);
            s.drawRect.top = segment.top;
        } else {
            section(s.frameIndex + 1);
        }
        s.frameIndex = SInt8(s.frameIndex ^ 1);
    }
    if (s.variant == 1) s.held = 1;
}

// The specials in front of the hero; the candles and the orb's glows and
// shines are drawn behind.
void DrawFrontSpecial(SpriteGH& s)
{
    switch (s.action) {
    case pourwaterFRAME_ID: DrawPourWater(s); break;
    case firefaceFRAME_ID:
        if (!shadowMode)
            CopyRGB(morvaskPMAP, Pict(s), &s.drawRect, &viewRECT, 0, -1, nullptr, &s.spriteColor, H(s),
                    AlphaOf(morvaskPMAP));
        break;
    case candleFRAME_ID:
    case glowFRAME_ID:
    case orbshineFRAME_ID: break;
    case puffFRAME_ID:
        // Two rows of four: a row per kind.
        if (!shadowMode)
            CopyRGB(otherPMAP, FrameRectAt(puffFRAME, s.frameIndex + 4 * s.kind), &s.drawRect, &viewRECT, 1, -1,
                    nullptr, &s.spriteColor, H(s), nullptr);
        break;
    case bombfireFRAME_ID:
        if (!shadowMode)
            CopyRGB(otherPMAP, Pict(s), &s.drawRect, &viewRECT, 1, -1, nullptr, &s.spriteColor, 0, s.alphaPixMap);
        break;
    case splashFRAME_ID:
        switch (s.kind) {
        case 0:
        case 1:
            CopyScaleSprite(otherPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, -1, s.lookup, nullptr, 0,
                            0, 0, nullptr);
            break;
        case 2: Copy(otherPMAP, Pict(s), &s.drawRect, &viewRECT, 1, fireTABLE, otherTABLE); break;
        case 3:
            CopyScaleSprite(otherPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, -1, nullptr, transTABLE,
                            0, 0, 0, nullptr);
            break;
        default: break;
        }
        break;
    case smokepuffFRAME_ID:
    case smokecloudFRAME_ID:
        if (!shadowMode)
            CopyRGB(otherPMAP, Pict(s), &s.drawRect, &viewRECT, 0, -1, nullptr, &s.spriteColor, H(s), s.alphaPixMap);
        break;
    case brickFRAME_ID:
    case stoneFRAME_ID:
    case glassFRAME_ID:
    case woodFRAME_ID:
        DrawScaleSprite(specPMAP, buildPMAP, nullptr, Pict(s), &s.drawRect, &viewRECT, 1, -1, s.lookup, &s.spriteColor,
                        H(s), UInt8(s.flipV), SInt8(s.quarterTurns), nullptr, nullptr);
        break;
    case hayFRAME_ID: DrawSprite_Leaves(s); break;
    default: Copy(specPMAP, Pict(s), &s.drawRect, &viewRECT, 1); break;
    }
}

// ---------------------------------------------------------------------------
// Bombs and lasers

bool IsBombEffect(SInt16 action)
{
    return action == bombexplFRAME_ID || action == splashFRAME_ID || action == hayFRAME_ID;
}

// The spark at a lit bomb's fuse tip (align point 0 of its frame, from the
// frame's right side when the bomb is flipped), at alpha 8 or 32 as it
// flickers.
void DrawFuseSpark(const SpriteGH& bomb)
{
    const Frame* frame = FrameAt(bomb.frame, bomb.frameIndex);
    const Rect* spark = FrameRectAt(bombfireFRAME, 0);
    if (!frame || !spark) return;
    const Point tip = frame->AlignPoint(0);
    const Rect& f = frame->frameRect;
    const SInt16 v = SInt16(bomb.rect.top + (tip.v - f.top));
    const SInt16 h = SInt16(bomb.flipH ? bomb.rect.left + (f.right - tip.h) : bomb.rect.left + (tip.h - f.left));
    rectW = SInt16(((spark->right - spark->left) / 4) * 3);
    rectH = SInt16(((spark->bottom - spark->top) / 4) * 3);
    Rect r;
    r.left = SInt16(h - rectW / 2);
    r.top = SInt16(v - rectH / 2 - 2);
    r.right = SInt16(r.left + rectW);
    r.bottom = SInt16(r.top + rectH);
    r = ToDest(r);
    if (fpsInterpolate) mac::OffsetRect(&r, SInt16(-bomb.velH / 2), SInt16(-bomb.velV / 2));
    ScaleRGB(otherPMAP, spark, &r, &viewRECT, 1, nullptr, TempRGBA(32, 32, 32, UInt16(bomb.wasHit * 24 + 8)), 0,
             SInt8(bomb.quarterTurns), AlphaOf(otherPMAP));
}

// `r` made `w` wide at the end `facing` points away from: centred for
// facing 0, its right edge kept for facing below 0, its left above.
void SizeAtEnd(Rect& r, SInt16 w, SInt32 facing)
{
    if (facing == 0) {
        r.left = SInt16(r.left + (r.right - r.left) / 2 - w / 2);
        r.right = SInt16(r.left + w);
    } else if (facing < 0) {
        r.left = SInt16(r.right - w);
    } else {
        r.right = SInt16(r.left + w);
    }
}

// A laser beam: an end cap at each end and beam segments between, in its
// flickering brightness. Between two logic ticks its moving end is pushed
// one step on.
void DrawLaser(SpriteGH& laser)
{
    laser.spriteColor.red = laser.spriteColor.green = laser.spriteColor.blue = UInt16(laser.glow);
    if (!fpsInterpolate) {
        bool rightEnd = laser.facing == 1;
        if (laser.mode) rightEnd = !rightEnd;
        const SInt16 step = SInt16(laser.mode ? -laser.velH : laser.velH);
        if (rightEnd)
            laser.drawRect.right = SInt16(laser.drawRect.right + step);
        else
            laser.drawRect.left = SInt16(laser.drawRect.left - step);
    }
    const Rect* end = FrameRectAt(laser.frame, 0);
    const Rect* beam = FrameRectAt(laserFRAME, 1);
    const Rect* endSize = FrameRectAt(laserFRAME, 0);
    if (endSize && beam) {
        const SInt32 facing = laser.facing;
        const Rect& d = laser.drawRect;
        const SInt16 w = SInt16(endSize->right - endSize->left), w2 = SInt16(beam->right - beam->left);
        mac::PixMapHandle skyAlpha = AlphaOf(skyStuffPMAP);
        Rect r = d;
        SizeAtEnd(r, w, facing);
        CopyRGB(skyStuffPMAP, end, &r, &viewRECT, 1, -1, nullptr, &laser.spriteColor, H(laser), skyAlpha);
        if (facing == 1)
            r.left = r.right;
        else
            r.right = r.left;
        SizeAtEnd(r, w2, facing);
        const SInt32 segments = (d.right - d.left - 32) / 8;
        for (SInt32 n = 0; n < segments; ++n) {
            CopyRGB(skyStuffPMAP, beam, &r, &viewRECT, 0, -1, nullptr, &laser.spriteColor, 0, skyAlpha);
            mac::OffsetRect(&r, SInt16(facing * w2), 0);
        }
        if (facing == 1)
            r.right = d.right;
        else
            r.left = d.left;
        SizeAtEnd(r, w, -facing);
        CopyRGB(skyStuffPMAP, end, &r, &viewRECT, 1, -1, nullptr, &laser.spriteColor, UInt8(!laser.flipH), skyAlpha);
    }
    laser.glow = laser.glow == kLaserDim ? kLaserBright : kLaserDim;
}

void DrawLasers()
{
    for (laserNum = 0; laserNum < SInt8(std::min<UInt32>(_LASER.Size(), 6)); ++laserNum) {
        SpriteGH& laser = _LASER[UInt32(laserNum)];
        if (laser.on && laser.action == laserFRAME_ID) DrawLaser(laser);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The drawers

void DrawLifts()
{
    WalkPool(_LIFT, liftNum, DrawLift);
}

void DrawTraps(UInt8 pass)
{
    const bool front = pass != 0;
    WalkPool(_TRAP, trapNum, [&](SpriteGH& s) { DrawTrap(s, front); });
    if (!front) {
        if (SLAVES.present) {
            for (const Rect& room : SLAVES.heads) {
                const Rect head = ToDest(room);
                Copy(enemyPMAP, FrameRectAt(slaveheadFRAME, SLAVES.pose), &head, &viewRECT, 1);
            }
        }
        if (ORB.on && !ORB.frontFlag)
            ScaleRGB(skyStuffPMAP, Pict(ORB), &ORB.drawRect, &viewRECT, 0, nullptr, nullptr, 0, 0,
                     AlphaOf(skyStuffPMAP));
        WalkPool(_SPEC, specNum, DrawBackSpecial);
        return;
    }
    if (SPELL.on && SPELL.action == glowFRAME_ID)
        CopyRGB(skyStuffPMAP, Pict(SPELL), &SPELL.drawRect, &viewRECT, 0, kOrbGlowColour, nullptr,
                TempRGBA(32, 32, 32, UInt16(OrbGlow())), 0, AlphaOf(skyStuffPMAP));
    if (ORB.on && ORB.frontFlag)
        ScaleRGB(skyStuffPMAP, Pict(ORB), &ORB.drawRect, &viewRECT, 0, nullptr, OrbTint(OrbGlow()), 0, 0,
                 AlphaOf(skyStuffPMAP));
    WalkPool(_SPEC, specNum, DrawFrontSpecial);
}

void DrawRock(SpriteGH& rock)
{
    if (!rock.on) return;
    switch (rock.action) {
    case rockFRAME_ID:
        // In Halloween week the hero throws eggs, turning as they fly.
        if (halloweenMODE)
            DrawSprite(heroPMAP, buildPMAP, nullptr, &eggPICT, &rock.drawRect, &viewRECT, 1, -1, nullptr, nullptr, 0, 0,
                       SInt8(rock.quarterTurns));
        else
            DrawSprite(heroPMAP, buildPMAP, nullptr, FrameRectAt(rockFRAME, 0), &rock.drawRect, &viewRECT, 1, -1,
                       nullptr, nullptr, 0, 0, 0);
        break;
    case splatFRAME_ID: DrawSprite_Splat(rock); break;
    case arrowFRAME_ID:
    case arrowstickFRAME_ID:
        DrawSprite(enemyPMAP, buildPMAP, nullptr, Pict(rock), &rock.drawRect, &viewRECT, 1, -1, nullptr, nullptr,
                   H(rock), 0, 0);
        break;
    case fireballFRAME_ID: DrawSprite_Fireball(rock); break;
    case stoneballFRAME_ID: DrawSprite_Stoneball(rock, 0); break;
    case splashFRAME_ID: DrawSprite_Splash(rock); break;
    default: break;
    }
}

void DrawRocks()
{
    // A rock in the hero's hand is drawn with him.
    WalkPool(_ROCK, rockNum, [](SpriteGH& rock) {
        if (!rock.held) DrawRock(rock);
    });
    WalkPool(_BOMB, bombNum, [](SpriteGH& bomb) {
        switch (bomb.action) {
        case bombexplFRAME_ID:
            CopyRGB(otherPMAP, Pict(bomb), &bomb.drawRect, &viewRECT, 1, -1, bomb.lookup, nullptr, H(bomb),
                    bomb.alphaPixMap);
            break;
        case hayFRAME_ID: DrawSprite_Leaves(bomb); break;
        case splashFRAME_ID: DrawSprite_Splash(bomb); break;
        default: break;  // DrawBoulders draws the lit bombs
        }
    });
    WalkPool(_EXPL, explNum, [](SpriteGH& e) {
        if (!shadowMode)
            ScaleRGB(otherPMAP, Pict(e), &e.drawRect, &viewRECT, 1, e.lookup, nullptr, H(e), 0, e.alphaPixMap);
    });
}

void DrawBoulders()
{
    WalkPool(_BOULD, bouldNum, [](SpriteGH& b) {
        if (b.action == splashFRAME_ID)
            DrawSprite_Splash(b);
        else
            DrawSprite(b.action == steelballFRAME_ID ? specPMAP : enemyPMAP, buildPMAP, nullptr, Pict(b), &b.drawRect,
                       &viewRECT, 1, -1, nullptr, nullptr, H(b), 0, 0);
    });
    if (!shadowMode) DrawLasers();
    WalkPool(_BOMB, bombNum, [](SpriteGH& bomb) {
        if (IsBombEffect(bomb.action)) return;
        Copy(otherPMAP, Pict(bomb), &bomb.drawRect, &viewRECT, 1, nullptr, nullptr, H(bomb));
        DrawFuseSpark(bomb);
    });
}
