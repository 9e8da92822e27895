// OpenGL contexts over SDL_GL. The software transfer table of the display
// (platform/Displays) is laid over each finished frame with blending passes
// of the fixed-function pipeline: a multiply by the table's scale, then its
// offset added (or, when negative, subtracted by inverting, adding and
// inverting again).
#include "platform/GL.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Displays.h"
#include "platform/Windows.h"

namespace mac {

struct GLContextRecord {
    SDL_GLContext context;
    WindowRef window;
    SInt32 swapInterval = 0;  // the one last asked for
};

namespace {

GLContext gCurrent = nullptr;
GLSwapHook gSwapHook = nullptr;
void* gSwapHookRefCon = nullptr;

SDL_Window* SDLWindowOf(GLContext context)
{
    return context ? static_cast<SDL_Window*>(WindowSDLHandle(context->window)) : nullptr;
}

void FullQuad(float r, float g, float b)
{
    glColor4f(r, g, b, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

// dst = dst x scale + offset per channel, clamped to 0..1 by the blender.
void ApplyTransfer(GLContext context)
{
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float offset[3] = {0.0f, 0.0f, 0.0f};
    SoftwareTransferLinear(scale, offset);
    SInt32 w = 0, h = 0;
    GetGLDrawableSize(context, &w, &h);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, w, h);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_COLOR_LOGIC_OP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_BLEND);

    float s[3];
    for (int c = 0; c < 3; ++c) s[c] = std::max(scale[c], 0.0f);
    // Multiply by what is below 1 ...
    if (s[0] < 1.0f || s[1] < 1.0f || s[2] < 1.0f) {
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        FullQuad(std::min(s[0], 1.0f), std::min(s[1], 1.0f), std::min(s[2], 1.0f));
    }
    // ... and grow by what is above (dst + dst x (s - 1), at most doubling a pass).
    for (int pass = 0; pass < 8 && (s[0] > 1.0f || s[1] > 1.0f || s[2] > 1.0f); ++pass) {
        float add[3];
        for (int c = 0; c < 3; ++c) {
            float grow = s[c] > 1.0f ? std::min(s[c], 2.0f) : 1.0f;
            add[c] = grow - 1.0f;
            s[c] = s[c] > 1.0f ? s[c] / grow : s[c];
        }
        glBlendFunc(GL_DST_COLOR, GL_ONE);
        FullQuad(add[0], add[1], add[2]);
    }
    float up[3], down[3];
    for (int c = 0; c < 3; ++c) {
        up[c] = std::clamp(offset[c], 0.0f, 1.0f);
        down[c] = std::clamp(-offset[c], 0.0f, 1.0f);
    }
    if (up[0] > 0.0f || up[1] > 0.0f || up[2] > 0.0f) {
        glBlendFunc(GL_ONE, GL_ONE);
        FullQuad(up[0], up[1], up[2]);
    }
    if (down[0] > 0.0f || down[1] > 0.0f || down[2] > 0.0f) {
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
        FullQuad(1.0f, 1.0f, 1.0f);
        glBlendFunc(GL_ONE, GL_ONE);
        FullQuad(down[0], down[1], down[2]);
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
        FullQuad(1.0f, 1.0f, 1.0f);
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace

GLContext CreateGLContext(WindowRef window)
{
    if (HeadlessVideo() || !EnsureVideo()) return nullptr;
    auto* sdl = static_cast<SDL_Window*>(WindowSDLHandle(window));
    if (!sdl) return nullptr;
    SDL_GLContext ctx = SDL_GL_CreateContext(sdl);
    if (!ctx) return nullptr;
    auto* record = new GLContextRecord{ctx, window};
    gCurrent = record;
    SetCurrentGLContext(record);
    return record;
}

void DestroyGLContext(GLContext context)
{
    if (!context) return;
    if (gCurrent == context) {
        SDL_GL_MakeCurrent(SDLWindowOf(context), nullptr);
        gCurrent = nullptr;
    }
    SDL_GL_DeleteContext(context->context);
    delete context;
}

Boolean SetCurrentGLContext(GLContext context)
{
    if (!context) {
        if (gCurrent) SDL_GL_MakeCurrent(SDLWindowOf(gCurrent), nullptr);
        gCurrent = nullptr;
        return kTrue;
    }
    SDL_Window* sdl = SDLWindowOf(context);
    if (!sdl || SDL_GL_MakeCurrent(sdl, context->context) != 0) return kFalse;
    gCurrent = context;
    return kTrue;
}

GLContext GetCurrentGLContext() { return gCurrent; }

void UpdateGLContext(GLContext context)
{
    // SDL follows the window's drawable itself; making the context current
    // again picks up a new size.
    SetCurrentGLContext(context);
}

void SetGLSwapInterval(GLContext context, SInt32 interval)
{
    if (!context || !SetCurrentGLContext(context)) return;
    context->swapInterval = interval ? 1 : 0;
    SDL_GL_SetSwapInterval(context->swapInterval);
}

SInt32 GetGLSwapInterval(GLContext context) { return context ? context->swapInterval : 0; }

void SwapGLBuffers(GLContext context)
{
    SDL_Window* sdl = SDLWindowOf(context);
    if (!sdl) return;
    if (gCurrent != context) SetCurrentGLContext(context);
    if (!SoftwareTransferIsIdentity()) ApplyTransfer(context);
    if (gSwapHook) gSwapHook(context, gSwapHookRefCon);
    SDL_GL_SwapWindow(sdl);
}

void GetGLDrawableSize(GLContext context, SInt32* width, SInt32* height)
{
    int w = 0, h = 0;
    if (SDL_Window* sdl = SDLWindowOf(context)) SDL_GL_GetDrawableSize(sdl, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

WindowRef GetGLContextWindow(GLContext context) { return context ? context->window : nullptr; }

void SetGLSwapHookForTesting(GLSwapHook hook, void* refCon)
{
    gSwapHook = hook;
    gSwapHookRefCon = refCon;
}

}  // namespace mac
