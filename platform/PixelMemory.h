// Inside the platform's QuickDraw: the memory that offscreen worlds keep their
// pixels in. Not for the engine.
//
// A large block (a frame-sized pixmap) comes from a few big regions that the
// system backs with huge pages: the first write to fresh memory then costs
// one fault per two megabytes instead of one per page, which is most of what
// making the game's pixmaps at start-up costs. Small blocks are ordinary
// pointer blocks.
#pragma once

#include <cstddef>

#include "platform/MacTypes.h"

namespace mac {

// A block of at least `bytes` bytes, zero when `clear` is set; null when
// memory runs out.
Ptr NewPixelBlock(Size bytes, bool clear);
// Releases a block from NewPixelBlock; null is ignored.
void DisposePixelBlock(Ptr block);

}  // namespace mac
