// The frame the player sees, read back from the game window's back buffer
// just before each swap (install CaptureFrame with
// mac::SetGLSwapHookForTesting(CaptureFrame, &frame)). Rows top first.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/GL.h"
#include "platform/MacTypes.h"

struct RGB8 {
    int r, g, b;
};

struct ShownFrame {
    SInt32 width = 0, height = 0;
    std::vector<unsigned char> rgba;
    int swaps = 0;

    RGB8 At(SInt32 x, SInt32 y) const
    {
        const std::size_t i = Index(x, y);
        return RGB8{rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // The pixel as a 16-bit pixel (5 bits a channel).
    UInt16 At16(SInt32 x, SInt32 y) const
    {
        const std::size_t i = Index(x, y);
        return UInt16(((rgba[i] >> 3) << 10) | ((rgba[i + 1] >> 3) << 5) | (rgba[i + 2] >> 3));
    }

private:
    std::size_t Index(SInt32 x, SInt32 y) const
    {
        return (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4;
    }
};

inline void CaptureFrame(mac::GLContext context, void* refCon)
{
    auto* frame = static_cast<ShownFrame*>(refCon);
    mac::GetGLDrawableSize(context, &frame->width, &frame->height);
    frame->rgba.assign(std::size_t(frame->width) * std::size_t(frame->height) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, frame->width, frame->height, GL_RGBA, GL_UNSIGNED_BYTE, frame->rgba.data());
    ++frame->swaps;
}
