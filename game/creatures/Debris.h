// Shatter debris: stone, brick, glass and wood pieces that fly, bounce,
// tumble and fade.
#pragma once

#include <vector>

#include "platform/MacTypes.h"

// Breaks the rect into up to `count` debris sprites of frame array `frames`
// (333 stone, 319 brick, 343 wood), half of them small at random unless
// `allSmall`, darker when `darkened`, thrown about when `scattered`; specNum
// is left on the last piece made. Until the debris is built it makes none;
// each call is kept in shatterCALLS.
void DoShatter(const Rect* r, SInt16 frames, SInt16 count, UInt8 allSmall, UInt8 darkened, UInt8 scattered);
struct ShatterCall {
    Rect rect;
    SInt16 frames;
    SInt16 count;
    UInt8 allSmall, darkened, scattered;
};
extern std::vector<ShatterCall> shatterCALLS;
// One logic tick of the debris of _SPEC.
void MoveBricks();
