// The ripple copy. Still to come: it only counts its calls.
#include "game/render/Ripple.h"

UInt32 rippleBitsCALLS = 0;

void RippleBits(mac::PixMap**, mac::PixMap**, mac::PixMap**, const Rect*, const Rect*, const Rect*, const RippleInfo*,
                const Rect*, SInt8)
{
    ++rippleBitsCALLS;
}
