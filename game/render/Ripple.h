// The ripple copy: a picture copied row by row with each row shifted sideways
// along a wave, for water (the title screen's moat, the end screen's ocean,
// the logo's reflection) and for the heat haze over the fireplace.
//
// The wave comes from one oscillator per band (RippleInfo, GameView.h):
// target (its size is the wave's strength, its sign flips at each turn),
// velocity (moves one unit a step toward the target), phase (the offset of
// the band's first row) and scale (sideways shift per unit of offset, in
// 1/256 pixel). AdvanceRipple steps it once per animation tick; the copy
// steps a local copy of it once per row, so the wave climbs the band by one
// row a tick.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct RippleInfo;

// One oscillator step in 16-bit arithmetic: the velocity moves one unit
// toward the target (the target's sign flips when the velocity reaches it;
// equal, nothing changes), then the phase grows by the velocity. A null
// record is left alone.
void AdvanceRipple(RippleInfo* info);

// n + (n - 1) + ... + 1 for n > 0, n + (n + 1) + ... + (-1) for n < 0, 0 for
// 0: sign(n) x |n|(|n| + 1) / 2, as a 16-bit value.
SInt16 BuildVelocity(SInt16 n);

// Copies srcRect of src into dstRect of dst, drawing only inside dstRect ∩
// clip ∩ dst's bounds (a null clip: the bounds alone). Row k of dstRect takes
// row k of srcRect shifted by d = (scale x offset) >> 8 columns (source
// column = destination column + d); the first row's offset is phase - C with
// C = BuildVelocity(|target|) - |target| / 2, and after each row a local copy
// of the oscillator steps as AdvanceRipple does and the offset grows by its
// velocity. `info` is read, never written; clipping never changes what a
// drawn pixel receives.
//   mode 0: every pixel takes the source; mode 1: source pixels of the key
//   colour (8-bit 0, 16-bit 0x7FFF, 32-bit 0x00FFFFFF) are left out; any
//   other mode draws nothing.
//   mask (may be null): a pixmap of the destination's depth; only pixels
//   whose mask pixel is the key colour are drawn. With maskRect (taken in the
//   destination's local coordinates, like dstRect) the first pixel of dstRect
//   reads the mask at maskRect's top-left and the mask then moves with the
//   destination; without it the mask is read at the destination pixel's
//   window position, counted from the mask's first pixel.
// Draws nothing when srcRect and dstRect differ in width or height, when a
// pointer it needs (src, dst, the rects, info) is null or a pixmap has no
// pixels, or when the source or mask is not of the destination's depth. A
// destination pixel whose source pixel or mask pixel would lie outside its
// pixmap stays unchanged: nothing is ever read outside the source or mask.
// Dispatches on the destination's pixel size: 8, 16, anything else 32.
void RippleBits(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode);
// The members for one destination depth (8-bit, 16-bit, 32-bit pixels), with
// RippleBits' arguments; each takes the destination's pixels at its own size.
void RippleBits8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                 const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode);
void RippleBits16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode);
void RippleBits32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode);
// Installs the ripple copy and the oscillator step in the application record,
// through which the engine's logo screen ripples its reflections.
void InstallRippleHooks();
