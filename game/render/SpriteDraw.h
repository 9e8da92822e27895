// The draw primitives every game object goes through, the shadow pass, and
// the small effect drawers the per-kind drawers share (halos, fireballs,
// stone balls, splats, the two markers).
//
// Each shadow-aware primitive has two behaviours, chosen by shadowMode: it
// draws the sprite as asked, or (while shadowMode is set) a black
// silhouette of it at half opacity, moved right by shadOffsH and down by
// shadOffsV and laid only on the room's opaque tiles, never on the backdrop
// nor on the mask classes maskTABLE leaves out (stairs, floors, walls). One
// drawing routine thus serves both passes. The plain blits (CopySprite,
// CopySpriteRGB, CopyScaleSpriteRGB ...) and the splash and leaf drawers
// ignore shadowMode: a drawer running in the shadow pass either tests
// shadowMode itself or paints such a picture in both passes.
//
// Argument order of every primitive (that of CopySpriteRGB): source, destination
// and mask pixmaps, source rect, destination rect, clip rect, transfer mode,
// solid colour (-1 none), lookup table, RGBA factors, horizontal and vertical
// flip, quarter turns, then the extras each one names. A null source or
// destination pixmap, or a null source or destination rect, draws nothing
// (the frame and picture-table accessors below give null for an index
// outside its array).
//
// Main thread only; nothing is allocated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>

#include "platform/MacTypes.h"

namespace mac {
struct PixMap;
}
class Frame;
class SpriteBase;
class SpriteClass;
class SpriteGH;
struct RGBAColor;

// 1 while a shadow is drawn: set and cleared by DrawShadows and, around
// single calls, by DrawGameView. No primitive changes it.
extern UInt8 shadowMode;
// 1 while the drawers paint; 0 while GameViewState (GameFrame.h) runs them
// for their writes to state alone. Every primitive here paints nothing
// while it is clear; a drawer's own blits test it themselves.
extern UInt8 drawPAINT;
// The shadow's offset to the right and downward (6 and 6); a drawer that
// changes them for one drawing restores them.
extern SInt8 shadOffsH, shadOffsV;
// The destination rect of the last shadow drawn (scratch).
extern Rect shadowRect;

// When set, each step of the frame's drawing and of the shadow pass is
// reported by name before it runs (for tests that check the drawing order).
extern void (*drawStepTRACE)(const char* step);

// ---------------------------------------------------------------------------
// Checked frame and picture access: the one way a drawer picks its picture.

// Frame `index` of the frame array whose first frame is `first`: null for a
// null array, or for an index below 0 or at or past the array's size (its
// registered frame count when it has one).
const Frame* FrameAt(const Frame* first, SInt32 index);
// The frame rect of FrameAt(first, index); null when there is no such frame.
const Rect* FrameRectAt(const Frame* first, SInt32 index);
// The frame rect of the sprite's current frame; null when it shows none.
const Rect* SpriteFrameRect(const SpriteBase& sprite);
// The alpha pixmap of a sheet; null for a null sheet.
mac::PixMap** AlphaOf(mac::PixMap** pixMap);
// The drawers' pool walk: `draw` for every sprite of the pool that is on,
// from the top slot down, with the pool's index global on its slot; the
// index ends at -1 (it is the current-object global of the pool's logic).
template <typename Pool, typename Index, typename F>
void WalkPool(Pool& pool, Index& index, F&& draw)
{
    const SInt32 top = std::min<SInt32>(SInt32(pool.Size()) - 1, std::numeric_limits<Index>::max());
    for (index = Index(top); index >= 0; --index) {
        auto& sprite = pool[UInt32(index)];
        if (sprite.on) draw(sprite);
    }
    index = -1;
}

// A rect w wide and h high centred on `on` (halves toward zero): where
// halos, glow panels, pupils and orbs sit.
Rect CentredRect(const Rect& on, SInt16 w, SInt16 h);

// Element n of a fixed table of picture rects; null outside 0 .. count - 1.
const Rect* PictRectAt(const Rect* table, std::size_t count, SInt32 n);
template <std::size_t N>
const Rect* PictRectAt(const Rect (&table)[N], SInt32 n)
{
    return PictRectAt(table, N, n);
}

// ---------------------------------------------------------------------------
// Shadow-aware primitives

// CopySpriteRGB with the thirteen arguments; in the shadow pass the
// room-masked shadow at alpha 16.
void DrawSprite(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                const Rect* clip, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba, UInt8 flipH,
                UInt8 flipV, SInt8 turns);
// With a mask rect and an alpha map; the shadow takes the RGBA's alpha when
// it is 15 or less (a faded sprite casts a faded shadow), else 16, and the
// mask rect and alpha map go along.
void DrawSpriteAlpha(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clip, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap);
// As DrawSprite; the shadow at the given alpha.
void DrawSpriteFadeShadow(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect,
                          const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                          const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, SInt8 shadowAlpha);
// As DrawSpriteAlpha; the shadow at the given alpha.
void DrawSpriteAlphaShadow(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect,
                           const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                           const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                           mac::PixMap** alphaMap, SInt8 shadowAlpha);
// CopyScaleSpriteRGB with all fifteen; the shadow at alpha 16 without the
// mask rect and alpha map.
void DrawScaleSprite(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clip, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap);
// CopyScaleSpriteRGB with the thirteen. Its shadow is a floor shadow, not
// masked by the room: the sprite upside down (vertical flip inverted), squashed to
// half its height, black at alpha 16, its top 2 pixels above the sprite's
// bottom.
void DrawSprite2(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                 const Rect* clip, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba, UInt8 flipH,
                 UInt8 flipV, SInt8 turns);

// ---------------------------------------------------------------------------
// The drawers' raw blits into buildPMAP: CopySprite and CopySpriteRGB with
// their arguments, the destination left out; nothing while drawPAINT is
// clear, nor without a sheet, a picture, a destination rect or buildPMAP.

void PaintSprite(mac::PixMap** src, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect, const Rect* clip,
                 SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH, UInt8 flipV,
                 SInt8 turns, const Rect* maskRect);
void PaintSpriteRGB(mac::PixMap** src, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect, const Rect* clip,
                    SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba, UInt8 flipH, UInt8 flipV,
                    SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap);

// ---------------------------------------------------------------------------
// Plain or scaled (not shadow-aware): the plain copy when the turned source
// has the destination's size (width and height exchanged for an odd number
// of quarter turns), else the scaled one; the arguments pass unchanged.

void CopyScaleSprite(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clip, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                     UInt8 flipV, SInt8 turns, const Rect* maskRect);
void CopyScaleSpriteRGB(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect,
                        const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                        const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                        mac::PixMap** alphaMap, const Rect* alphaRect);

// A splash: the sprite's current frame from otherPMAP onto its draw rect in
// buildPMAP, clipped to viewRECT, keying out white, through its own lookup
// table, 75 % opaque. Painted in either pass. Any sprite (weapons too).
void DrawSprite_Splash(const SpriteClass& sprite);
// A leaf: the same from specPMAP with the sprite's own RGBA factors.
void DrawSprite_Leaves(const SpriteGH& sprite);

// Whether a frame has a shadow pass: "Sprite Shadows" on, outside space
// rooms.
bool ShadowPassOn();
// The shadow pass, once per frame after layer 5: when ShadowPassOn, the
// shadow-casting drawers run with shadowMode set (the guards and mutants
// twice, so their shadows come out darker).
void DrawShadows();

// ---------------------------------------------------------------------------
// Effects shared by the per-kind drawers. Each leaves the halo size in rectW
// and rectH.

// The halo of a glowing sprite: glowFRAME's first picture at 3/4 size,
// centred on the draw rect, in the sprite's glow colour through the alpha
// map of skyStuffPMAP; alpha 12 - 2 x frame (not below 0) for a splat, else
// 10 + 2 x hit flag. Nothing in the shadow pass.
void DrawSprite_Glow(const SpriteGH& sprite);
// The same halo with the sprite's own RGBA factors as its strength.
void DrawRockGlow(const SpriteGH& sprite);
// The halo of glowFRAME's first picture at `scale` of its size (0.75 for
// the halos above, 1 for a fire), centred on the draw rect, in the
// sprite's glow colour at `alpha`; in either pass.
void DrawSpriteHalo(const SpriteGH& sprite, float scale, UInt16 alpha);
// The ball from skyStuffPMAP (painted in either pass), then outside the
// shadow pass its halo at alpha 6 + 2 x hit flag.
void DrawSprite_Fireball(const SpriteGH& sprite);
// A stone ball from skyStuffPMAP (a sprite of any other action from
// enemyPMAP: that sheet stays in the sprite), painted in either pass, then
// outside the shadow pass its halo. The flag does not change the drawing.
void DrawSprite_Stoneball(SpriteGH& sprite, UInt8 flag);
// A splat: frame `frameIndex` of splatFRAME from enemyPMAP through
// DrawSprite (darkened for a creature of medusaTABLE); a halo for one of
// stoneTABLE, glowTABLE or fireTABLE.
void DrawSprite_Splat(const SpriteGH& sprite);
// The training marker and the exit marker, each with a shadow at half its
// alpha.
void DrawMarker();
