// The hero's drawing. The hero is composed from several sheets (body, head,
// arms, the flying machine, the shield, worn items), tinted, faded between
// two lookup tables, darkened in doorways or dissolved by the teleport. The
// same call serves the shadow pass and the normal pass: everything goes
// through the shadow-aware primitives below, except the overlays, which are
// plain blits and so appear in both passes. The primitives are those of
// SpriteDraw.h.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class SpriteGH;
class Hero;

// Draws HERO for the current pass (shadowMode): outside the shadow pass the
// flying machine's wreck first when it is on; nothing more for a hero who is
// off. Clears the dizzy-stars flag in every step but dizzy and shake. The
// lookup fade lowers the hero's fadeAlpha once per drawing, so twice a frame
// with shadows on, and resets his colours when it reaches 0.
// Its writes to state the logic reads: that fade and colour reset, the
// dizzy-stars flag, the teleport's lookup table and tint alpha, the doorway
// tint, the weapon re-placed on the raised run frames (HeroAlignWeapon), and
// while the power ring passes over him the ring's rects and his head pose.
// With drawPAINT clear (GameFrame.h) it paints nothing and makes them all
// the same; the drawers it calls for the flying machine, held rocks and
// dizzy stars are called either way.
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

// Drawers of other objects the hero's drawing calls.
void DrawRock(SpriteGH& rock);
void DrawDizzyStars(Hero& hero);
