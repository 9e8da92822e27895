// The effect spawners: dust, leaves, smoke puffs and clouds, flashes, the
// wizard's fires, candle glows, platform shards, fire smoke, small flames,
// dragon fire and poison gas. A spawner only makes the effect with its
// starting values, in the highest free slot of its pool (_EXTRA, or _BOSSPOW
// for the flames, dragon fire and gas) and leaves the pool's index on it, -1
// when the pool is full; the pools' drivers move, animate and end it.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class SpriteGH;

// A dust puff centred 3 px above (h, v), drifting toward `direction` (-1
// left, +1 right); 1 when made, 0 when _EXTRA is full.
UInt8 DoDust(SInt16 h, SInt16 v, SInt8 direction);
// A falling leaf from (h, v) drifting toward `direction`; 1 or 0 as DoDust.
UInt8 DoLeaf(SInt16 h, SInt16 v, SInt8 direction);
// A smoke puff in _EXTRA standing on (h, v); 1 or 0 as DoDust.
UInt8 DoSmokePuff(SInt16 h, SInt16 v);
// A rising smoke cloud centred on (h, v).
void DoSmokeCloud(SInt16 h, SInt16 v);
// A flash of light standing on (h, v).
void DoFlash(SInt16 h, SInt16 v);
// A fire of the wizard's hearth centred on room point (h, v).
void NewFire(SInt16 h, SInt16 v);
// A candle glow in _EXTRA centred on (h, v); extraNum is left on its slot,
// -1 when the pool is full. Unless `flash`, the glow takes the cell's
// marker: the cell and value become its marker cell and piece and layer 8
// at the cell is cleared.
void CandleLight(SInt32 cell, SInt32 value, SInt16 h, SInt16 v, UInt8 flash);
// The shards of a platform crushed by a stalactite.
void DoPlatformCrush(SpriteGH* platform);
// Up to `count` smoke puffs / small flames rising from the bottom of `r`.
void DoFireSmoke(Rect* r, SInt16 count);
void DoSmallFlames(Rect* r, SInt16 count);
// One blob of dragon fire / poison gas from (h, v) toward `direction`
// (along the vertical axis when `vertical` is 1).
void DoDragonFire(SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical);
void DoPoisonGas(SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical);
// One logic tick of the smoke clouds of _SPEC.
void MoveSpecials();

struct GradientRGB;
// Paints the gradient into `rect` of the pixmap, one line at a time.
void DrawGradientRGB(GradientRGB* gradient, mac::PixMapHandle pixmap, Rect* rect);
