// The hero's drawing. The hero is composed from several sheets (body, head,
// arms, the flying machine, the shield, worn items), tinted, faded between
// two lookup tables, darkened in doorways or dissolved by the teleport. The
// same call serves the shadow pass and the normal pass: everything goes
// through the shadow-aware primitives below, except the overlays, which are
// plain blits and so appear in both passes.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct RGBAColor;
struct FreeSprite;
class SpriteGH;
class Hero;

// Draws HERO for the current pass (shadowMode): outside the shadow pass the
// flying machine's wreck first when it is on; nothing more for a hero who is
// off. Clears the dizzy-stars flag in every step but dizzy and shake. The
// lookup fade lowers the hero's fadeAlpha once per drawing, so twice a frame
// with shadows on, and resets his colours when it reaches 0.
void DrawHero();
// The composed drawings DrawHero chooses by step.
void DrawHeroStand();
void DrawHeroChopFly();
void DrawHeroTurnBack();
void DrawHeroTurnForw();
void DrawHeroLookupFade();

// Where the hero's extra pictures lie on their sheets (heroPMAP, the
// propellers on chopperPMAP). An empty rect draws nothing.
extern Rect headPICT[4];       // the four head poses
extern Rect headrollPICT;      // pushed by a conveyor, or the villain laughs
extern Rect headturnPICT[6];   // the turning heads
extern Rect headlookPICT[4];   // looking up at the power ring, by pose
extern Rect headupPICT;        // looking up in a tube
extern Rect propslowPICT[16];  // rows of four, by the propeller's view
extern Rect propfastPICT[16];

// ---------------------------------------------------------------------------
// Sprite draw primitives: with shadowMode set they lay the sprite's shadow
// instead of drawing it. Arguments in the blitters' order: source,
// destination, mask, source rect, destination rect, clip, mode, colour (-1
// none), lookup, RGBA factors, flips, quarter turns.

extern UInt8 shadowMode;
extern SInt8 shadOffsH, shadOffsV;  // the shadow's offset, 6 and 6
extern Rect shadowRect;

// The sprite, or its shadow at alpha 16 on the room's opaque tiles.
void DrawSprite(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns);
// The same with a mask rect and an alpha map; the shadow takes the RGBA
// alpha when it is 15 or less, else 16.
void DrawSpriteAlpha(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                     const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                     const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                     mac::PixMapHandle alphaMap);
// Plain or scaled as the rects ask; its shadow is a half-height mirror image
// just below the sprite's feet, not masked by the room.
void DrawSprite2(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                 const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                 const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns);
// CopySpriteRGB when the rects have one size (turned for odd quarter
// turns), else ScaleSpriteRGB; never a shadow.
void CopyScaleSpriteRGB(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                        const Rect* dstRect, const Rect* clip, SInt32 mode, SInt32 color, const void* lookup,
                        const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                        mac::PixMapHandle alphaMap, const Rect* finalRect);

// Drawers of other objects the hero's drawing calls.
void DrawFreeSprite(FreeSprite& sprite, UInt8 shadow);
void DrawRock(SpriteGH& rock);
void DrawDizzyStars(Hero& hero);
