// The ripple copy: a picture copied band by band with each band shifted by
// its oscillator, for water and flames.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct RippleInfo;

// Copies srcRect of src to dstRect of dst, clipped to `clip`, rippled by
// `info` (read, never written), through the mask pixmap's maskRect when one
// is given. Until the ripple copy is built it copies nothing and only counts
// its calls.
void RippleBits(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                const Rect* clip, const RippleInfo* info, const Rect* maskRect, SInt8 mode);
extern UInt32 rippleBitsCALLS;
