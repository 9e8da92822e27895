// The draw primitives, the shadow pass and the shared sprite effects.
#include "game/render/SpriteDraw.h"

#include <algorithm>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomSprites.h"
#include "game/bosses/Bosses.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/Drawers.h"
#include "game/render/HeroDraw.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "platform/QuickDraw.h"

UInt8 shadowMode = 0;
UInt8 drawPAINT = 1;
SInt8 shadOffsH = 6, shadOffsV = 6;
Rect shadowRect = {0, 0, 0, 0};
void (*drawStepTRACE)(const char* step) = nullptr;

namespace {

// The shadow's strength when nothing else is asked: half opaque.
constexpr SInt16 kShadowAlpha = 16;
// Splashes are drawn three quarters opaque.
constexpr UInt16 kSplashAlpha = 24;
// Mode 17 with the cached cell pictures as the mask: only where the room's
// tile is opaque.
constexpr SInt8 kOnOpaqueTiles = 17;

bool CanDraw(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect)
{
    return drawPAINT && src && dst && srcRect && dstRect;
}

// The silhouette of the sprite, black at alpha/32, moved by the shadow
// offset and laid through the room's cache only on opaque tiles, less the
// pieces whose mask classes maskTABLE leaves out. A masked sprite's shadow
// is cut by its mask as the sprite is, the mask moving with the shadow.
void RoomShadow(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect,
                const Rect* clip, UInt8 flipH, UInt8 flipV, SInt8 turns, SInt16 alpha, mac::PixMapHandle mask,
                const Rect* maskRect, mac::PixMapHandle alphaMap)
{
    shadowRect = *dstRect;
    mac::OffsetRect(&shadowRect, shadOffsH, shadOffsV);
    mainLEVEL.CopyTempSpriteRGB(src, dst, mask, srcRect, &shadowRect, clip, kOnOpaqueTiles, 0, nullptr,
                                TempRGBA(32, 32, 32, UInt16(alpha)), flipH, flipV, turns, maskRect, alphaMap, nullptr,
                                maskLAYERS, maskTABLE, 1);
}

template <typename F>
inline void Step(const char* name, F&& f)
{
    if (drawStepTRACE) drawStepTRACE(name);
    f();
}

#define DRAW_STEP(call) Step(#call, [&] { call; })

// The halo of glowFRAME's first picture at `scale` of its size, centred on
// the sprite, in its glow colour with the strength of `rgba`.
void DrawHalo(const SpriteGH& sprite, float scale, const RGBAColor* rgba)
{
    const Rect* glow = FrameRectAt(glowFRAME, 0);
    if (!glow) return;
    rectW = SInt16(float(glow->right - glow->left) * scale);
    rectH = SInt16(float(glow->bottom - glow->top) * scale);
    const Rect halo = CentredRect(sprite.drawRect, rectW, rectH);
    // The glow colour is always a colour, never the value for none.
    CopyScaleSpriteRGB(skyStuffPMAP, buildPMAP, nullptr, glow, &halo, &viewRECT, 0, SInt32(sprite.glowColor), nullptr,
                       rgba, 0, 0, 0, nullptr, AlphaOf(skyStuffPMAP), nullptr);
}

// Three quarters of the picture: the sprites' halos.
constexpr float kHaloScale = 0.75f;

bool IsTable(Ptr lookup, Ptr table)
{
    return lookup && lookup == table;
}

}  // namespace

// ---------------------------------------------------------------------------
// Checked frame and picture access

mac::PixMapHandle AlphaOf(mac::PixMapHandle pixMap)
{
    return pixMap ? GetPixMapAlpha(pixMap) : nullptr;
}

const Frame* FrameAt(const Frame* first, SInt32 index)
{
    if (!first || index < 0) return nullptr;
    const SInt32 size = first->FrameCount() > 0 ? first->FrameCount() : first->ArraySize();
    return index < size ? first + index : nullptr;
}

const Rect* FrameRectAt(const Frame* first, SInt32 index)
{
    const Frame* frame = FrameAt(first, index);
    return frame ? &frame->frameRect : nullptr;
}

const Rect* SpriteFrameRect(const SpriteBase& sprite)
{
    return FrameRectAt(sprite.frame, sprite.frameIndex);
}

Rect CentredRect(const Rect& on, SInt16 w, SInt16 h)
{
    Rect r;
    r.left = SInt16(on.left + (on.right - on.left) / 2 - w / 2);
    r.top = SInt16(on.top + (on.bottom - on.top) / 2 - h / 2);
    r.right = SInt16(r.left + w);
    r.bottom = SInt16(r.top + h);
    return r;
}

const Rect* PictRectAt(const Rect* table, std::size_t count, SInt32 n)
{
    if (!table || n < 0 || std::size_t(n) >= count) return nullptr;
    return table + n;
}

// ---------------------------------------------------------------------------
// Shadow-aware primitives

void DrawSprite(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns)
{
    DrawSpriteFadeShadow(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, rgba, flipH, flipV, turns,
                         kShadowAlpha);
}

void DrawSpriteAlpha(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                     const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                     const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                     mac::PixMapHandle alphaMap)
{
    // A faded sprite casts a shadow no stronger than itself.
    const SInt16 alpha = rgba && SInt16(rgba->alpha) <= 15 ? SInt16(rgba->alpha) : kShadowAlpha;
    DrawSpriteAlphaShadow(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, rgba, flipH, flipV, turns,
                          maskRect, alphaMap, SInt8(alpha));
}

void DrawSpriteFadeShadow(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                          const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                          const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, SInt8 shadowAlpha)
{
    if (!CanDraw(src, dst, srcRect, dstRect)) return;
    if (shadowMode) {
        RoomShadow(src, dst, srcRect, dstRect, clip, flipH, flipV, turns, shadowAlpha, nullptr, nullptr, nullptr);
        return;
    }
    CopySpriteRGB(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, rgba, flipH, flipV, turns, nullptr,
                  nullptr, nullptr);
}

void DrawSpriteAlphaShadow(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                           const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                           const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                           mac::PixMapHandle alphaMap, SInt8 shadowAlpha)
{
    if (!CanDraw(src, dst, srcRect, dstRect)) return;
    if (shadowMode) {
        RoomShadow(src, dst, srcRect, dstRect, clip, flipH, flipV, turns, shadowAlpha, mask, maskRect, alphaMap);
        return;
    }
    CopySpriteRGB(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, rgba, flipH, flipV, turns, maskRect,
                  alphaMap, nullptr);
}

void DrawScaleSprite(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                     const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                     const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                     mac::PixMapHandle alphaMap)
{
    if (!CanDraw(src, dst, srcRect, dstRect)) return;
    if (shadowMode) {
        RoomShadow(src, dst, srcRect, dstRect, clip, flipH, flipV, turns, kShadowAlpha, nullptr, nullptr, nullptr);
        return;
    }
    CopyScaleSpriteRGB(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, rgba, flipH, flipV, turns, maskRect,
                       alphaMap, nullptr);
}

void DrawSprite2(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                 const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                 const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns)
{
    if (!CanDraw(src, dst, srcRect, dstRect)) return;
    if (!shadowMode) {
        CopyScaleSpriteRGB(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, rgba, flipH, flipV, turns,
                           nullptr, nullptr, nullptr);
        return;
    }
    // The floor shadow: its top 2 pixels above the sprite's bottom, half the
    // sprite's height, the picture upside down.
    shadowRect = *dstRect;
    mac::OffsetRect(&shadowRect, 0, SInt16(dstRect->bottom - dstRect->top - 2));
    rectH = SInt16((shadowRect.bottom - shadowRect.top) / 2);
    shadowRect.bottom = SInt16(shadowRect.top + rectH);
    CopyScaleSpriteRGB(src, dst, nullptr, srcRect, &shadowRect, clip, 1, 0, nullptr, TempRGBA(32, 32, 32, kShadowAlpha),
                       flipH, flipV ? 0 : 1, turns, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Raw blits

void PaintSprite(mac::PixMapHandle src, mac::PixMapHandle mask, const Rect* srcRect, const Rect* dstRect,
                 const Rect* clip, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                 UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    if (!CanDraw(src, buildPMAP, srcRect, dstRect)) return;
    CopySprite(src, buildPMAP, mask, srcRect, dstRect, clip, mode, color, lookup, trans, flipH, flipV, turns, maskRect);
}

void PaintSpriteRGB(mac::PixMapHandle src, mac::PixMapHandle mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clip, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba, UInt8 flipH,
                    UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMapHandle alphaMap)
{
    if (!CanDraw(src, buildPMAP, srcRect, dstRect)) return;
    CopySpriteRGB(src, buildPMAP, mask, srcRect, dstRect, clip, mode, color, lookup, rgba, flipH, flipV, turns,
                  maskRect, alphaMap, nullptr);
}

// ---------------------------------------------------------------------------
// Plain or scaled

void CopyScaleSprite(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                     const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                     const void* trans, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    if (!CanDraw(src, dst, srcRect, dstRect)) return;
    if (SameTurnedSize(srcRect, dstRect, turns))
        CopySprite(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, trans, flipH, flipV, turns, maskRect);
    else
        ScaleSprite(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, trans, flipH, flipV, turns, maskRect);
}

void CopyScaleSpriteRGB(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                        const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                        const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                        mac::PixMapHandle alphaMap, const Rect* alphaRect)
{
    if (!CanDraw(src, dst, srcRect, dstRect)) return;
    if (SameTurnedSize(srcRect, dstRect, turns))
        CopySpriteRGB(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, rgba, flipH, flipV, turns, maskRect,
                      alphaMap, alphaRect);
    else
        ScaleSpriteRGB(src, dst, mask, srcRect, dstRect, clip, mode, color, lookup, rgba, flipH, flipV, turns, maskRect,
                       alphaMap, alphaRect);
}

void DrawSprite_Splash(const SpriteClass& sprite)
{
    CopyScaleSpriteRGB(otherPMAP, buildPMAP, nullptr, SpriteFrameRect(sprite), &sprite.drawRect, &viewRECT, 1, -1,
                       sprite.lookup, TempRGBA(32, 32, 32, kSplashAlpha), 0, 0, 0, nullptr, nullptr, nullptr);
}

void DrawSprite_Leaves(const SpriteGH& sprite)
{
    CopyScaleSpriteRGB(specPMAP, buildPMAP, nullptr, SpriteFrameRect(sprite), &sprite.drawRect, &viewRECT, 1, -1,
                       sprite.lookup, &sprite.spriteColor, 0, 0, 0, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// The shadow pass

bool ShadowPassOn()
{
    return PREFS.spriteShadows && !spaceLevel;
}

void DrawShadows()
{
    if (!ShadowPassOn()) return;
    shadowMode = 1;
    DRAW_STEP(DrawDoor());
    DRAW_STEP(DrawRopeWinch());
    DRAW_STEP(DrawSwitch());
    DRAW_STEP(DrawTraps(0));
    DRAW_STEP(DrawTraps(1));
    DRAW_STEP(DrawMorvask_Sitting());
    DRAW_STEP(DrawMorvask_Back());
    DRAW_STEP(DrawMorvask());
    DRAW_STEP(DrawAldous());
    DRAW_STEP(DrawMugs());
    DRAW_STEP(DrawItems(0));
    DRAW_STEP(DrawLifts());
    DRAW_STEP(DrawRopes());
    DRAW_STEP(DrawChandelier());
    DRAW_STEP(DrawWeaponsA());
    DRAW_STEP(DrawWeaponsB());
    DRAW_STEP(DrawRocks());
    DRAW_STEP(DrawBoulders());
    DRAW_STEP(DrawHero());
    DRAW_STEP(DrawHenchmen());
    DRAW_STEP(DrawSkullJaw());
    // The creatures drawer draws the guards and mutants too: their shadows
    // are laid twice and come out darker.
    DRAW_STEP(DrawEnemies());
    DRAW_STEP(DrawGuards());
    DRAW_STEP(DrawMutants());
    DRAW_STEP(DrawGargoyle());
    shadowMode = 0;
}

// ---------------------------------------------------------------------------
// Effects

void DrawSprite_Glow(const SpriteGH& sprite)
{
    if (shadowMode) return;
    const SInt16 alpha = sprite.action == splatFRAME_ID ? SInt16(std::max(0, 12 - 2 * sprite.frameIndex))
                                                        : SInt16(10 + 2 * sprite.wasHit);
    DrawHalo(sprite, kHaloScale, TempRGBA(32, 32, 32, UInt16(alpha)));
}

void DrawRockGlow(const SpriteGH& sprite)
{
    if (shadowMode) return;
    DrawHalo(sprite, kHaloScale, &sprite.spriteColor);
}

void DrawSpriteHalo(const SpriteGH& sprite, float scale, UInt16 alpha)
{
    DrawHalo(sprite, scale, TempRGBA(32, 32, 32, alpha));
}

void DrawSprite_Fireball(const SpriteGH& sprite)
{
    PaintSpriteRGB(skyStuffPMAP, nullptr, SpriteFrameRect(sprite), &sprite.drawRect, &viewRECT, 0, -1, sprite.lookup,
                   &sprite.spriteColor, UInt8(sprite.flipH), 0, 0, nullptr, sprite.alphaPixMap);
    if (shadowMode) return;
    DrawHalo(sprite, kHaloScale, TempRGBA(32, 32, 32, UInt16(6 + 2 * sprite.wasHit)));
}

void DrawSprite_Stoneball(SpriteGH& sprite, UInt8)
{
    sprite.pixMap = sprite.action == stoneballFRAME_ID ? skyStuffPMAP : enemyPMAP;
    PaintSpriteRGB(sprite.pixMap, nullptr, SpriteFrameRect(sprite), &sprite.drawRect, &sprite.drawClipRect, 1, -1,
                   sprite.lookup, &sprite.spriteColor, 0, 0, 0, nullptr, nullptr);
    DrawSprite_Glow(sprite);
}

void DrawSprite_Splat(const SpriteGH& sprite)
{
    RGBAColor color;
    if (IsTable(sprite.lookup, medusaTABLE)) color.SetBright(20);
    DrawSprite(enemyPMAP, buildPMAP, nullptr, FrameRectAt(splatFRAME, sprite.frameIndex), &sprite.drawRect, &viewRECT,
               1, -1, sprite.lookup, &color, 0, 0, 0);
    if (IsTable(sprite.lookup, stoneTABLE) || IsTable(sprite.lookup, glowTABLE) || IsTable(sprite.lookup, fireTABLE))
        DrawSprite_Glow(sprite);
}

void DrawMarker()
{
    if (trainMARK.on)
        DrawSpriteAlphaShadow(specPMAP, buildPMAP, nullptr, SpriteFrameRect(trainMARK), &trainMARK.drawRect, &viewRECT,
                              1, -1, nullptr, &trainMARK.spriteColor, 0, 0, 0, nullptr, trainMARK.alphaPixMap,
                              SInt8(SInt16(trainMARK.spriteColor.alpha) / 2));
    if (exitMARK.on)
        DrawSpriteFadeShadow(specPMAP, buildPMAP, nullptr, SpriteFrameRect(exitMARK), &exitMARK.drawRect, &viewRECT, 1,
                             -1, nullptr, &exitMARK.spriteColor, UInt8(exitMARK.flipH), 0, 0,
                             SInt8(SInt16(exitMARK.spriteColor.alpha) / 2));
}
