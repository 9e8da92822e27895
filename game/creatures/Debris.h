// Shatter debris: candle, brick, stone, glass and wood pieces that fly,
// bounce, tumble, splash and fade.
#pragma once

#include "platform/MacTypes.h"

// Breaks the rect (room pixels) into up to `count` debris pieces of frame
// array `frames` (25 candles, 319 bricks, 333 stone, 342 glass, 343 wood) in
// _SPEC, each at a random place inside it. Stone pieces are half size when
// `allSmall` is set, else at random; `dark` dims any piece; with `burst` the
// pieces fly up and away from the rect's middle (bricks and small stones
// always do). A piece that finds no free slot is dropped. specNum is left on
// the last piece's slot (or -1).
void DoShatter(const Rect* r, SInt16 frames, SInt16 count, UInt8 allSmall, UInt8 dark, UInt8 burst);
// One logic tick of the debris of _SPEC: each piece flies, bounces off walls,
// ceilings and floors, tumbles in the air, splashes into water, and once at
// rest fades out; a piece that leaves the outer action rect goes. specNum is
// left at -1.
void MoveBricks();
