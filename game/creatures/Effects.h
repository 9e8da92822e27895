// The effect spawners: dust, leaves, smoke puffs and clouds, flashes, the
// wizard's fires, candle glows, platform shards, fire smoke, small flames,
// dragon fire and poison gas. A spawner only makes the effect with its
// starting values, in the highest free slot of its pool (_EXTRA, or _BOSSPOW
// for the flames, dragon fire and gas) and leaves the pool's index on it, -1
// when the pool is full (then nothing is made and no random number drawn);
// the pools' drivers move, animate and end it. Coordinates are room pixels.
// "Centred" puts the rect of the effect's first frame centred on the point,
// halves toward zero; "standing" centres it on h with its bottom on v.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class SpriteGH;

// A dust puff (puffFRAME, row 0) centred on (h, v - 3), drifting 3 px a tick
// toward `direction` (-1 left, drawn mirrored; +1 right) in 24.8 fixed
// point from its centre, alpha 16, delay 1; 1 when made, 0 when _EXTRA is
// full. No draw.
UInt8 DoDust(SInt16 h, SInt16 v, SInt8 direction);
// A falling leaf centred on (h, v): 0 to 3 px a tick toward `direction`
// (one draw), falling 2; sway speed 4 (targetSpeed), fall speed 2
// (targetDV); 1 or 0 as DoDust.
UInt8 DoLeaf(SInt16 h, SInt16 v, SInt8 direction);
// A smoke puff standing on (h, v), colour (16, 16, 16, 16); 1 or 0 as DoDust.
// No draw.
UInt8 DoSmokePuff(SInt16 h, SInt16 v);
// A smoke cloud centred on (h, v) rising 1 or 2 px a tick (one draw),
// drifting for 2 animation steps (counter), delay 4, colour (12, 12, 12, 16).
void DoSmokeCloud(SInt16 h, SInt16 v);
// A flash of light standing on (h, v). No draw.
void DoFlash(SInt16 h, SInt16 v);
// A fire of the wizard's hearth centred on (h, v) at a random frame of four
// (one draw, before the rect is sized by that frame), delay 1, drawn in the
// earlier pass.
void NewFire(SInt16 h, SInt16 v);
// A glow centred on (h, v). With `flash`: brightness 16, counter 1 (it
// fades), light colour (31, 24, 15). Without: a candle, brightness 10,
// counter 0, light colour (31, 23, 9), that takes over the cell's marker: the
// cell and the low 16 bits of `value` become its marker cell and piece, and
// layer 8 at the cell is cleared when the cell lies in the room. Nothing
// when _EXTRA is full (extraNum -1). No draw.
void CandleLight(SInt32 cell, SInt32 value, SInt16 h, SInt16 v, UInt8 flash);
// The shards of a platform crushed by a stalactite, across its middle row:
// 3 spaced 12 px when it is narrower than 48 px, else 4 spaced 13 px. Each
// falls 1 to 3 px a tick and may be mirrored (two draws); one that finds no
// slot is left out. Nothing for a null platform.
void DoPlatformCrush(SpriteGH* platform);
// Up to `count` fire-smoke puffs (_EXTRA) / small flames (_BOSSPOW) rising
// from a random column of `r` (its left edge, with no draw, when it has no
// width), 8 px above its bottom; each effect searches a slot of its own.
// A puff takes five draws (column, two speeds, two flips) and fades in; a
// flame six (two speeds, column, red and green, two flips), at scale 100
// (percent), turned a quarter. Nothing for a null rect.
void DoFireSmoke(Rect* r, SInt16 count);
void DoSmallFlames(Rect* r, SInt16 count);
// One blob of dragon fire / poison gas centred on (h, v), in _BOSSPOW, its
// scale a percentage. `vertical` 0 blasts it sideways toward `direction`,
// 1 up (-1) or down (+1), turned a quarter; any other value leaves it still.
void DoDragonFire(SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical);
void DoPoisonGas(SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical);
// One logic tick of the smoke clouds of _SPEC: each moves by its speeds in
// whole pixels. Nothing else in the pool moves; specNum is left at -1.
void MoveSpecials();

struct GradientRGB;
// Paints `rect` of the pixmap with the gradient, one line at a time from its
// top: between each pair of stops (their positions in percent of the rect's
// height) the colour runs from the one stop's to the next's. No line is
// painted below the rect; a gradient with no positions paints nothing. The
// current port is kept; the fore colour is black afterwards.
void DrawGradientRGB(GradientRGB* gradient, mac::PixMapHandle pixmap, Rect* rect);
