// The PowerPC-style rotate operations the blitters use to split 16-bit
// colours into channels and join them again, with their mask table, and the
// spread form of a 16-bit pixel.
#pragma once

#include <bit>

#include "platform/MacTypes.h"

// ---------------------------------------------------------------------------
// Rotate masks and the rotate operations
// ---------------------------------------------------------------------------

// rlMask[mb][me] has the bits mb to me set, bits numbered from the most
// significant (bit 0 = 0x80000000) to the least (bit 31 = 1); when mb > me
// the run wraps: bits mb to 31 and 0 to me. Filled during static
// initialisation by the one MaskTableConstructor object, before main runs.
extern UInt32 rlMask[32][32];

class MaskTableConstructor {
public:
    MaskTableConstructor();
};

// value rotated left by shift (modulo 32), AND rlMask[mb][me].
// __rlwinm(0x7C00, 22, 27, 31) == 0x1F takes the red channel out of a pixel.
// mb and me are 0 to 31; larger values are taken modulo 32.
inline UInt32 __rlwinm(UInt32 value, UInt8 shift, UInt8 mb, UInt8 me)
{
    return std::rotl(value, shift & 31) & rlMask[mb & 31][me & 31];
}

// b rotated left by shift (modulo 32), inserted into a under rlMask[mb][me]:
// the mask's bits come from the rotated b, all others from a.
// __rlwimi(0x7FFF, 0, 10, 17, 21) == 0x03FF clears the red channel.
inline UInt32 __rlwimi(UInt32 a, UInt32 b, UInt8 shift, UInt8 mb, UInt8 me)
{
    const UInt32 mask = rlMask[mb & 31][me & 31];
    return (std::rotl(b, shift & 31) & mask) | (a & ~mask);
}

// The spread form of a 16-bit pixel: blue in bits 0-4, red in 10-14 and
// green moved up to bits 21-25, so that one 32-bit multiplication scales all
// three channels without carries between them.
inline UInt32 SpreadPixel16(UInt32 pixel) { return __rlwimi(pixel, pixel, 16, 6, 10) & ~UInt32(0x03E0); }
constexpr UInt32 kSpreadChannels16 = 0x03E07C1F;
// Back from the spread form: green returns to bits 5-9; the low 16 bits.
inline UInt16 GatherPixel16(UInt32 spread) { return UInt16(__rlwimi(spread, spread, 16, 22, 26)); }
