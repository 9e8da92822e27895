#include "engine/blit/PixelMasks.h"

// ---------------------------------------------------------------------------
// Rotate masks

UInt32 rlMask[32][32];

MaskTableConstructor::MaskTableConstructor()
{
    for (UInt32 mb = 0; mb < 32; ++mb) {
        for (UInt32 me = 0; me < 32; ++me) {
            const UInt32 fromBegin = 0xFFFFFFFFu >> mb;         // bits mb to 31
            const UInt32 toEnd = 0xFFFFFFFFu << (31 - me);      // bits 0 to me
            rlMask[mb][me] = mb <= me ? (fromBegin & toEnd) : (fromBegin | toEnd);
        }
    }
}

static MaskTableConstructor maskTableConstructor;
