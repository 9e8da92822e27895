// The game clock: 4 game seconds per logic tick, the sky band its hour
// selects, the ordered dissolve that blends the sky pictures into the scene
// and the night and dawn sounds.
#pragma once

#include "game/render/GameView.h"
#include "platform/MacTypes.h"

namespace mac {
struct PixMap;
}

// The sky band: the pictures at its start and end (0 day, 1 dusk, 2 night,
// 3 dawn), its hours (only the hour byte is used) and how far the clock has
// come through it (0..255).
extern Time prevSkyTIME, nextSkyTIME, spanSkyTIME;
extern SInt8 prevSkyNum, nextSkyNum;
extern UInt8 skyFade;
// The last fade value painted by an incremental repaint.
extern SInt32 skyOldFade;
// Logic ticks before the rooster may crow again.
extern UInt16 roosterDelay;

// Once, at the main screen's first set-up: the sky sheet, the strip and the
// night sky pictures loaded, the clock at 00:00:00 and running, the sky
// painted, the stars scattered.
void InitDayNight();
// The blend of two 16-bit pixmaps into a third by an eight-phase ordered
// pattern. fade (taken mod 257) picks the phase written and its weight:
// with full every phase is written (levels fade - 8 .. fade - 1), otherwise
// only level fade - 1, so eight consecutive fades repaint every pixel once.
// Each rect is in its own pixmap's coordinates; nothing is drawn when a
// pixmap is missing, the source and destination sizes differ or the clipped
// rect is empty.
void BlendSprite(mac::PixMap** a, mac::PixMap** b, mac::PixMap** dst, const Rect* aRect, const Rect* bRect,
                 const Rect* dstRect, const Rect* clip, SInt32 fade, UInt8 full);
// The same over 8-bit pixmaps (alpha maps).
void BlendSprite_8(mac::PixMap** a, mac::PixMap** b, mac::PixMap** dst, const Rect* aRect, const Rect* bRect,
                   const Rect* dstRect, const Rect* clip, SInt32 fade, UInt8 full);
// The crickets and the owl at night, the rooster at dawn, in a room that
// asks for them and is not a labyrinth.
void PlayAmbientSounds();
// The clock on a 12-hour dial as a length-prefixed string ("h:mm"); a null
// text does nothing.
void GetRealTime(unsigned char* text);
