#include "game/shell/FrameList.h"

#include "engine/core/Appl.h"
#include "game/render/SheetPictures.h"

#define GH3_DEFINE_FRAME_ARRAY(name, count) Frame name[count];
GH3_FRAME_ARRAYS(GH3_DEFINE_FRAME_ARRAY)
#undef GH3_DEFINE_FRAME_ARRAY

static_assert(kFrameArrayCount == 358 && kFrameTotal == 1309, "the frame ids are fixed: 358 arrays, 1309 frames");
static_assert(kFrameArrayCount <= kFrameListSize);

Frame* frameLIST[kFrameListSize];
SInt16 curFrame;

void SetupFrames()
{
    // Ids are positions in the list, so a second registration must reuse
    // them rather than run on past the list's end.
    curFrame = 0;
#define GH3_REGISTER_FRAME_ARRAY(name, count) RegisterFrameArray(frameLIST, &curFrame, name, #name ""_p);
    GH3_FRAME_ARRAYS(GH3_REGISTER_FRAME_ARRAY)
#undef GH3_REGISTER_FRAME_ARRAY
    // The engine's sprite code finds frames by id through these; the layouts
    // hold each frame to its sheet but those cut from another.
    APPL.frameList = frameLIST;
    APPL.frameCount = &curFrame;
    APPL.frameOnOtherSheet = FrameOnOtherSheet;
}
