// Frames for tests that run the game's sprites without its pictures: every
// frame of every registered array gets one size, with its solid area the
// whole frame (so a sprite's foot is the middle of its bottom edge).
//
// It needs no test framework, so that fuzz targets use it too.
#pragma once

#include "game/shell/FrameList.h"

inline void SizeEveryFrame(SInt16 width, SInt16 height)
{
    SetupFrames();
#define GH3_SIZE_FRAME_ARRAY(name, count)     \
    for (Frame & f : name) {                  \
        f.setFrame(0, 0, width, height);      \
        f.setHotRect(0, 0, 0, width, height); \
    }
    GH3_FRAME_ARRAYS(GH3_SIZE_FRAME_ARRAY)
#undef GH3_SIZE_FRAME_ARRAY
}
