// The hero's drawing.
#include "game/render/HeroDraw.h"

#include <algorithm>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/Drawers.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/render/SheetPictures.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"

Rect headPICT[4] = {HeadPict(0), HeadPict(1), HeadPict(2), HeadPict(3)};
Rect headrollPICT = kHeadRollPict;
Rect headturnPICT[6] = {HeadTurnPict(0), HeadTurnPict(1), HeadTurnPict(2),
                        HeadTurnPict(3), HeadTurnPict(4), HeadTurnPict(5)};
Rect headlookPICT[4] = {HeadLookPict(0), HeadLookPict(1), HeadLookPict(2), HeadLookPict(3)};
Rect headupPICT = kHeadUpPict;
Rect propslowPICT[16] = {PropSlowPict(0),  PropSlowPict(1),  PropSlowPict(2),  PropSlowPict(3),
                         PropSlowPict(4),  PropSlowPict(5),  PropSlowPict(6),  PropSlowPict(7),
                         PropSlowPict(8),  PropSlowPict(9),  PropSlowPict(10), PropSlowPict(11),
                         PropSlowPict(12), PropSlowPict(13), PropSlowPict(14), PropSlowPict(15)};
Rect propfastPICT[16] = {PropFastPict(0),  PropFastPict(1),  PropFastPict(2),  PropFastPict(3),
                         PropFastPict(4),  PropFastPict(5),  PropFastPict(6),  PropFastPict(7),
                         PropFastPict(8),  PropFastPict(9),  PropFastPict(10), PropFastPict(11),
                         PropFastPict(12), PropFastPict(13), PropFastPict(14), PropFastPict(15)};

// ---------------------------------------------------------------------------
// The hero

namespace {

// Every picture of the hero goes through Paint, Put or Overlay: with
// drawPAINT clear (a frame not shown) none is painted, while the writes
// around them are made all the same.
template <typename F>
void Paint(F&& draw)
{
    if (drawPAINT) draw();
}

// The common arguments: into buildPMAP, mode 1, no colour, no vertical
// flip, the hero's horizontal flip.
void Put(mac::PixMapHandle sheet, const Rect* src, const Rect* dst, const Rect* clip, const void* lookup,
         const RGBAColor* tint, UInt8 flip, SInt8 turns = 0)
{
    Paint([&] { DrawSprite(sheet, buildPMAP, nullptr, src, dst, clip, 1, -1, lookup, tint, flip, 0, turns); });
}

// The plain overlay blit: in both passes, without a lookup.
void Overlay(mac::PixMapHandle sheet, const Rect* src, const Rect* dst, const Rect* clip, UInt8 flip)
{
    Paint([&] { CopySprite(sheet, buildPMAP, nullptr, src, dst, clip, 1, -1, nullptr, nullptr, flip, 0, 0, nullptr); });
}

const Rect* FrameRect(const Frame* f)
{
    return f ? &f->frameRect : nullptr;
}

UInt8 Flip()
{
    return UInt8(HERO.flipH ? 1 : 0);
}

// A picture of a table by number; null outside the table or for an empty
// place.
template <std::size_t N>
const Rect* Picture(const Rect (&table)[N], SInt32 n)
{
    if (n < 0 || n >= SInt32(N) || mac::EmptyRect(&table[n])) return nullptr;
    return &table[n];
}

// A 12 x 12 head rect.
Rect HeadRect(SInt16 left, SInt16 top)
{
    return Rect{top, left, SInt16(top + 12), SInt16(left + 12)};
}

SInt16 CentreH(const Rect& r)
{
    return SInt16(r.left + (r.right - r.left) / 2);
}
SInt16 CentreV(const Rect& r)
{
    return SInt16(r.top + (r.bottom - r.top) / 2);
}

// One of the hero's parts (arms, legs) from its own frame into its own rect.
void DrawPart(mac::PixMapHandle sheet, SInt32 n, const void* lookup, const RGBAColor* tint)
{
    if (n < 0 || UInt32(n) >= HERO.parts.Size()) return;
    SpritePart& part = HERO.parts[UInt32(n)];
    if (!part.on) return;
    if (const Rect* src = FrameRect(part.CurrentFrame()))
        Put(sheet, src, &part.drawRect, &viewRECT, lookup, tint, Flip());
}

// The rocks in the hero's hand, from slot 7 down.
void DrawHeldRocks()
{
    for (SInt32 r = std::min<SInt32>(7, SInt32(_ROCK.Size()) - 1); r >= 0; --r)
        if (_ROCK[UInt32(r)].on && _ROCK[UInt32(r)].held) DrawRock(_ROCK[UInt32(r)]);
}

SInt8 HeadPose()
{
    return SInt8(HERO.subFrame);
}

void DrawChopperArm(SInt32 n)
{
    if (n < 0 || UInt32(n) >= HERO.parts.Size()) return;
    SpritePart& part = HERO.parts[UInt32(n)];
    if (!part.on) return;
    const Rect* src = FrameRect(part.CurrentFrame());
    if (!src) return;
    if (part.action == armleverFRAME_ID || part.action == armleanFRAME_ID || part.action == armbombFRAME_ID) {
        Put(chopperPMAP, src, &part.drawRect, &viewRECT, HERO.lookup, nullptr, Flip());
        Overlay(chopOverlayPMAP, src, &part.drawRect, &viewRECT, Flip());
    } else {
        Put(heroPMAP, src, &part.drawRect, &viewRECT, HERO.lookup, nullptr, Flip());
    }
}

void DrawRunning(const Rect* src)
{
    const bool raised = HERO.frameIndex == 1 || HERO.frameIndex == 5;
    if (raised) {
        mac::OffsetRect(&HERO.drawRect, 0, -2);
        HeroAlignWeapon();
    }
    if (HERO.action == runFRAME_ID && !gamePLAY)
        Paint([&] {
            DrawSprite2(heroPMAP, buildPMAP, nullptr, src, &HERO.drawRect, &viewRECT, 1, -1, HERO.lookup,
                        &HERO.spriteColor, Flip(), 0, 0);
        });
    else
        Put(heroPMAP, src, &HERO.drawRect, &viewRECT, HERO.lookup, &HERO.spriteColor, Flip());
    if (raised) mac::OffsetRect(&HERO.drawRect, 0, 2);
}

void DrawDoorway(const Rect* src)
{
    // A darkened hero casts no shadow.
    const SInt8 level = SInt8(HERO.fadeLevel);
    if (shadowMode && level != 32) return;
    HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = UInt16(level);
    Put(heroPMAP, src, &HERO.drawRect, &HERO.drawClipRect, HERO.lookup, &HERO.spriteColor, 0);
}

void DrawTeleport(const Rect* src)
{
    if (HERO.frameIndex > 11) return;
    RGBAColor& tint = HERO.spriteColor;
    if (HERO.stepCount != 0) {
        tint.alpha = UInt16(std::clamp((4 - SInt32(HERO.stepCount)) * 31 / 4, 0, 32));
        Put(otherPMAP, src, &HERO.drawRect, &viewRECT, heroFILE.colorTable, nullptr, Flip());
        if (!shadowMode)
            Paint([&] {
                CopySpriteRGB(otherPMAP, buildPMAP, nullptr, src, &HERO.drawRect, &viewRECT, 0, -1, teleportTABLE,
                              &tint, Flip(), 0, 0, nullptr, HERO.alphaPixMap, nullptr);
            });
        return;
    }
    tint.alpha = UInt16(std::clamp((12 - SInt32(HERO.frameIndex)) * 31 / 12, 0, 32));
    HERO.lookup = teleportTABLE;
    Paint([&] {
        DrawSpriteAlpha(otherPMAP, buildPMAP, nullptr, src, &HERO.drawRect, &viewRECT, 1, -1, HERO.lookup, &tint,
                        Flip(), 0, 0, nullptr, HERO.alphaPixMap);
    });
}

void DrawPropeller()
{
    if (HERO.parts.Size() < 3) return;
    SpritePart& prop = HERO.parts[2];
    if (!prop.on || CHOP.liftOff > 1) return;
    const SInt32 n = SInt32(CHOP.propView) * 4 + prop.frameIndex;
    const Rect* src = CHOP.liftOff == 0 ? Picture(propslowPICT, n) : Picture(propfastPICT, n);
    if (src) Put(chopperPMAP, src, &prop.drawRect, &viewRECT, nullptr, nullptr, Flip());
}

}  // namespace

void DrawHero()
{
    if (!shadowMode && freeCHOP.active) DrawFreeSprite(&freeCHOP, 1);
    if (!HERO.on) return;
    const SInt16 step = HERO.action;
    const Rect* src = FrameRect(HERO.CurrentFrame());
    const Rect* dst = &HERO.drawRect;
    const Rect* own = &HERO.drawClipRect;
    RGBAColor* tint = &HERO.spriteColor;
    switch (step) {
    case -130:
    case -1:
    case standFRAME_ID: DrawHeroStand(); break;
    case chopgetFRAME_ID:
    case chopstrapFRAME_ID:
    case chopturnFRAME_ID:
    case chopfallFRAME_ID:
        Put(chopperPMAP, src, dst, own, HERO.lookup, nullptr, Flip());
        Overlay(chopOverlayPMAP, src, dst, own, Flip());
        break;
    case choplandFRAME_ID:
    case chopflyFRAME_ID:
    case chopleanFRAME_ID: DrawHeroChopFly(); break;
    case runFRAME_ID:
    case weaprunFRAME_ID:
        if (src) DrawRunning(src);
        break;
    case climbFRAME_ID:
    case fallforwFRAME_ID:
    case fallbackFRAME_ID: Put(heroPMAP, src, dst, own, HERO.lookup, nullptr, Flip()); break;
    case fallFRAME_ID:
        Put(heroPMAP, src, dst, own, HERO.lookup, nullptr, Flip());
        // Sliding down a tube, a pale second drawing.
        if (HERO.actionCode == 9 && !shadowMode)
            Put(heroPMAP, src, dst, own, HERO.lookup, TempRGBA(36, 40, 40, 32), Flip());
        break;
    case shakeFRAME_ID:
        if (HERO.fadeAlpha)
            DrawHeroLookupFade();
        else
            Paint([&] {
                DrawSpriteAlpha(heroPMAP, buildPMAP, nullptr, src, dst, &viewRECT, 1, -1, HERO.lookup, tint, Flip(), 0,
                                0, nullptr, HERO.alphaPixMap);
            });
        break;
    case rollFRAME_ID:
        Put(heroPMAP, src, dst, &viewRECT, HERO.lookup, nullptr, Flip(), SInt8(HERO.quarterTurns));
        break;
    case crawlenterFRAME_ID:
    case enterdoorFRAME_ID:
        if (src) DrawDoorway(src);
        break;
    case turnforwFRAME_ID: DrawHeroTurnForw(); break;
    case turnbackFRAME_ID: DrawHeroTurnBack(); break;
    case hangbarFRAME_ID:
        // The dangling legs, then as the shield steps.
        if (HERO.parts.Size() > 3 && HERO.parts[3].on)
            if (const Rect* legs = FrameRect(HERO.parts[3].CurrentFrame()))
                Put(heroPMAP2, legs, &HERO.parts[3].drawRect, &viewRECT, HERO.lookup, nullptr, Flip());
        [[fallthrough]];
    case shieldstandFRAME_ID:
    case shieldgetFRAME_ID:
    case shieldholdFRAME_ID:
    case bladehangFRAME_ID:
    case bumpheadFRAME_ID:
    case hitheadFRAME_ID:
    case shieldturnFRAME_ID:
    case usekeyFRAME_ID:
    case placebombFRAME_ID:
        Put(heroPMAP2, src, dst, own, HERO.lookup, tint, Flip());
        Overlay(overlayPMAP, src, dst, own, Flip());
        break;
    case stanceFRAME_ID:
        if (const Rect* stance = FrameRect(HERO.GetFrame(HERO.frameIndex + 5 * HERO.facing)))
            Paint([&] {
                DrawSprite2(heroPMAP2, buildPMAP, nullptr, stance, dst, &viewRECT, 1, -1, HERO.lookup, tint, 0, 0, 0);
            });
        break;
    case runenterFRAME_ID:
        Paint([&] {
            DrawSprite2(heroPMAP2, buildPMAP, nullptr, src, dst, &mainRECT, 1, -1, HERO.lookup, tint, 0, 0, 0);
        });
        break;
    case shielduseFRAME_ID:
        Paint([&] {
            CopySpriteRGB(shieldPMAP, buildPMAP, nullptr, src, dst, &viewRECT, 0, -1, nullptr, nullptr, Flip(), 0, 0,
                          nullptr, GetPixMapAlpha(shieldPMAP), nullptr);
        });
        break;
    case shockFRAME_ID: Put(otherPMAP, src, dst, &viewRECT, HERO.lookup, tint, Flip()); break;
    case burnFRAME_ID:
        Paint([&] {
            DrawSpriteAlpha(otherPMAP, buildPMAP, nullptr, src, dst, &viewRECT, 0, -1, HERO.lookup, tint, Flip(), 0, 0,
                            nullptr, HERO.alphaPixMap);
        });
        break;
    case bonesFRAME_ID: Put(otherPMAP, src, dst, own, nullptr, nullptr, Flip()); break;
    case teleportFRAME_ID:
        if (src) DrawTeleport(src);
        break;
    default:
        if (HERO.fadeAlpha)
            DrawHeroLookupFade();
        else
            Put(HERO.pixMap, src, dst, own, HERO.lookup, tint, Flip());
        break;
    }
    if (step != dizzyFRAME_ID && step != shakeFRAME_ID) Cond(kCondDizzyStars) = 0;
    if (Cond(kCondDizzyStars) && !shadowMode) DrawDizzyStars(HERO);
    DrawPropeller();
}

void DrawHeroLookupFade()
{
    // The first table's picture under the second's at the counter's alpha:
    // the hero fades from the second table's colours to the first's.
    const Rect* src = FrameRect(HERO.CurrentFrame());
    Put(heroPMAP, src, &HERO.drawRect, &HERO.drawClipRect, HERO.lookup, &HERO.spriteColor, Flip());
    Put(heroPMAP, src, &HERO.drawRect, &HERO.drawClipRect, HERO.altLookup, TempRGBA(32, 32, 32, HERO.fadeAlpha),
        Flip());
    if (HERO.fadeAlpha && --HERO.fadeAlpha == 0) ResetHeroColors();
}

void DrawHeroStand()
{
    const Rect head = HeadRect(SInt16(CentreH(HERO.drawRect) + 2 * HERO.facing - 6), SInt16(HERO.drawRect.top - 2));
    const bool rolled = (SInt8(Cond(kCondConveyorPush)) != 0 && HERO.aimTimer == 0) ||
                        (MORVASK.on && MORVASK.action == mvlaughFRAME_ID);
    const Rect* headPic =
        rolled ? (mac::EmptyRect(&headrollPICT) ? nullptr : &headrollPICT) : Picture(headPICT, HeadPose());
    const Rect* body = &standFRAME[0].frameRect;
    const void* lookup = HERO.lookup;
    RGBAColor* tint = &HERO.spriteColor;
    auto drawBody = [&] { Put(heroPMAP, body, &HERO.drawRect, &viewRECT, lookup, tint, Flip()); };
    auto drawHead = [&] {
        if (headPic) Put(heroPMAP, headPic, &head, &viewRECT, lookup, tint, Flip());
    };
    if (!HERO.flipH) {
        if (!shadowMode) DrawPart(heroPMAP, 1, lookup, tint);
        drawBody();
        drawHead();
        DrawPart(heroPMAP, 0, lookup, tint);
        DrawHeldRocks();
    } else {
        DrawPart(heroPMAP, 0, lookup, tint);
        DrawHeldRocks();
        drawBody();
        drawHead();
        if (!shadowMode) DrawPart(heroPMAP, 1, lookup, tint);
    }
}

void DrawHeroChopFly()
{
    const SInt16 step = HERO.action;
    const Rect* src = FrameRect(HERO.CurrentFrame());
    const bool flipped = HERO.flipH != 0;
    DrawChopperArm(flipped ? 0 : 1);
    if (flipped) DrawHeldRocks();
    if (src) {
        Put(chopperPMAP, src, &HERO.drawRect, &viewRECT, HERO.lookup, nullptr, Flip());
        Overlay(chopOverlayPMAP, src, &HERO.drawRect, &viewRECT, Flip());
    }
    if (step != chopleanFRAME_ID) {
        const Rect head = HeadRect(SInt16(CentreH(HERO.drawRect) + 2 * HERO.facing - 6),
                                   SInt16(HERO.drawRect.top + 14 + (step == chopflyFRAME_ID ? 1 : 0)));
        if (const Rect* pic = Picture(headPICT, HeadPose()))
            Put(heroPMAP, pic, &head, &viewRECT, HERO.lookup, nullptr, Flip());
    }
    DrawChopperArm(flipped ? 1 : 0);
    if (!flipped) DrawHeldRocks();
}

void DrawHeroTurnBack()
{
    Put(heroPMAP, FrameRect(HERO.CurrentFrame()), &HERO.drawRect, &HERO.drawClipRect, HERO.lookup, nullptr, Flip());
    SInt16 left = SInt16(CentreH(HERO.drawRect) - 6);
    if (HERO.frameIndex == 1) left = SInt16(left + 2 * HERO.facing);
    const Rect head = HeadRect(left, SInt16(HERO.drawRect.top + 2));
    const SInt32 m = HERO.nextAction == sidestepFRAME_ID || HERO.nextAction == -130 ? 1 : 0;
    if (const Rect* pic = Picture(headturnPICT, 2 * m + HERO.frameIndex))
        Put(heroPMAP, pic, &head, &HERO.drawClipRect, HERO.lookup, nullptr, Flip());
}

void DrawHeroTurnForw()
{
    Put(heroPMAP, FrameRect(HERO.CurrentFrame()), &HERO.drawRect, &viewRECT, HERO.lookup, nullptr, Flip());
    const bool looking = HERO.actionCode == 5 || HERO.actionCode == 12;
    const bool ring = SPELL.on && SPELL.action == fbringFRAME_ID;
    Rect ringClip = {0, 0, 0, 0};
    if (looking && ring) {
        // The part of the hero the ring has passed takes the ring's colour.
        const SInt16 ringV = CentreV(SPELL.rect);
        ringClip = HERO.drawRect;
        if (SPELL.lookup == shieldTABLE || SPELL.lookup == purpleTABLE)
            ringClip.top = ringV;
        else
            ringClip.bottom = ringV;
        ringClip.bottom = std::min(ringClip.bottom, HERO.rect.bottom);
        ringClip.top = std::max(ringClip.top, HERO.rect.top);
        if (!mac::EmptyRect(&ringClip))
            Put(heroPMAP, &turnforwFRAME[1].frameRect, &HERO.drawRect, &ringClip, SPELL.lookup, nullptr, Flip());

        // The ring narrows at the hero's head and feet as it passes him.
        const SInt32 n = (ringV - HERO.rect.top) / 8;
        const Rect& first = fbringFRAME[0].frameRect;
        SInt16 w = SInt16(first.right - first.left), h = SInt16(first.bottom - first.top);
        if (n == 0 || n == 6) {
            w = SInt16(w - 16);
            h = SInt16(h - 2);
        } else if (n == 1 || n == 4 || n == 5) {
            w = SInt16(w - 8);
            h = SInt16(h - 1);
        }
        HERO.subFrame = UInt8(n < 3 ? 1 : 2);
        const Rect before = SPELL.rect;
        CenterRectToFrame(&SPELL.rect, CentreH(HERO.rect), CentreV(SPELL.rect), SPELL.CurrentFrame());
        const SInt16 dh = SInt16(SPELL.rect.left - before.left), dv = SInt16(SPELL.rect.top - before.top);
        for (UInt32 p = 0; p < SPELL.parts.Size(); ++p)
            if (SPELL.parts[p].on) mac::OffsetRect(&SPELL.parts[p].rect, dh, dv);
        const SInt16 ch = CentreH(SPELL.rect), cv = CentreV(SPELL.rect);
        SPELL.rect = Rect{SInt16(cv - h / 2), SInt16(ch - w / 2), SInt16(cv - h / 2 + h), SInt16(ch - w / 2 + w)};
        SPELL.SetDrawRect();
    }
    if (HERO.frameIndex == 1) {
        const Rect head = HeadRect(SInt16(CentreH(HERO.drawRect) - 6), SInt16(HERO.drawRect.top + 2));
        if (HERO.actionCode == 9) {
            if (!mac::EmptyRect(&headupPICT))
                Put(heroPMAP, &headupPICT, &head, &viewRECT, heroFILE.colorTable, nullptr, Flip());
        } else if (looking && HERO.subFrame != 255) {
            if (const Rect* pic = Picture(headlookPICT, HeadPose())) {
                Put(heroPMAP, pic, &head, &viewRECT, heroFILE.colorTable, nullptr, Flip());
                if (SPELL.on) Put(heroPMAP, pic, &head, &ringClip, SPELL.lookup, nullptr, Flip());
            }
        } else {
            const UInt16 code = HERO.actionCode;
            const bool up = code == 5 || code == 7 || code == 210 || code == 12;
            if (const Rect* pic = Picture(headturnPICT, up ? 4 : 5))
                Put(heroPMAP, pic, &head, &viewRECT, HERO.lookup, nullptr, Flip());
        }
    }
    if (!shadowMode && ring)
        if (const Rect* ringSrc = FrameRect(SPELL.CurrentFrame()))
            Paint([&] {
                ScaleSpriteRGB(SPELL.pixMap, buildPMAP, nullptr, ringSrc, &SPELL.drawRect, &viewRECT, 1, -1,
                               SPELL.lookup, TempRGBA(32, 32, 32, 16), 0, 0, 0, nullptr, nullptr, nullptr);
            });
}
