// Frames for tests that run the game's sprites without its pictures: every
// frame of every registered array gets one size, with its solid area the
// whole frame (so a sprite's foot is the middle of its bottom edge).
//
// It needs no test framework, so that fuzz targets use it too.
#pragma once

#include <algorithm>
#include <vector>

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

// Every registered frame as it was when made, put back when it goes: for
// tests that size or align the shared frame arrays.
class SavedFrames {
public:
    SavedFrames()
    {
#define GH3_SAVE_FRAME_ARRAY(name, count) saved.insert(saved.end(), name, name + count);
        GH3_FRAME_ARRAYS(GH3_SAVE_FRAME_ARRAY)
#undef GH3_SAVE_FRAME_ARRAY
    }
    ~SavedFrames()
    {
        auto from = saved.cbegin();
#define GH3_RESTORE_FRAME_ARRAY(name, count) \
    std::copy_n(from, count, name);          \
    from += count;
        GH3_FRAME_ARRAYS(GH3_RESTORE_FRAME_ARRAY)
#undef GH3_RESTORE_FRAME_ARRAY
    }
    SavedFrames(const SavedFrames&) = delete;
    SavedFrames& operator=(const SavedFrames&) = delete;

private:
    std::vector<Frame> saved;
};
