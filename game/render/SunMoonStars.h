// The sky objects: the sun and the moon on their arcs by the game clock, the
// clouds scattered when either rises, and the fifty stars that fade in at
// dusk and out at dawn.
#pragma once

#include "game/render/GameView.h"
#include "platform/MacTypes.h"

// A star's fade direction (+1 in, -1 out, 0 still) and fade delay live in
// the two star bytes of its sprite; its kind (0-2) is the sprite's kind.
constexpr int kStarFadeDir = 0;
constexpr int kStarFadeDelay = 1;

// The stars are visible from starShowTIME until starHideTIME.
extern const Time starShowTIME, starHideTIME;
// The picture of each star kind in the sky sheet.
extern const Rect starPICT[3];

// Once, at start-up: the arcs' settings and the star field, which is the
// same in every run and leaves the game's random sequence as it was.
void InitSunMoon();
// Restarts the sun (0) or the moon (1) at its place on the arc and scatters
// the sky clouds afresh.
void ResetSunMoon(char body);
// Shows or hides every star at once by the time of day. Both also clear
// every star's fade delay, so that the twinkle's phase after a room entry
// does not depend on what ran before it (a demo's stars twinkle in its
// playback as they did in its recording).
void ShowHideStars();
void ShowStars();
void HideStars();
// One step of the stars' fading, per animation tick.
void AnimateStars();
// Draws the stars, the sun and the moon behind the room (on the frame as it
// stands outside a game), with the mountains strip or the giant tree of the
// room in front of them; nothing while the "Sky Objects" preference is off.
void DrawSunMoon();

// The ocean of the end rooms and the end screen (endWATER), its six ripple
// bands from the horizon row to the view's bottom: in play behind the room's
// pieces, outside a game straight onto the frame. With `edges` and while
// waterEdgesFIX is set, the edge picture first goes into the ocean's pads
// and the flag is cleared. Nothing before the end water is set up.
void DrawEndWater(UInt8 edges);
