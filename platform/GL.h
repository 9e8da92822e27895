// OpenGL contexts of windows (SDL_GL underneath): a double-buffered RGBA
// context with a 16-bit depth buffer and the compatibility profile, so that
// the engine's OpenGL 1.x calls (glDrawPixels, glCopyTexSubImage2D, quads ...)
// work. Engine code makes its OpenGL calls directly through <GL/gl.h>.
//
// The display's transfer table is kept in software (platform/Displays): when
// it is not the identity, SwapGLBuffers lays it over the finished frame
// (out = offset + scale x in, per channel) just before the swap.
#pragma once

#include <GL/gl.h>

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNSIGNED_SHORT_1_5_5_5_REV
#define GL_UNSIGNED_SHORT_1_5_5_5_REV 0x8366
#endif
#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace mac {

struct GLContextRecord;
using GLContext = GLContextRecord*;

// A context drawing into the window; made current. Null when the window
// has no SDL window, SDL cannot make the context, or the run is headless
// (HeadlessVideo, platform/Windows).
GLContext CreateGLContext(WindowRef window);
// Destroys the context (no context is current afterwards if it was). Null
// does nothing.
void DestroyGLContext(GLContext context);
// Makes the context current on its window; null makes no context current.
// False when SDL refuses.
Boolean SetCurrentGLContext(GLContext context);
GLContext GetCurrentGLContext();
// Re-reads the window's drawable (after a move, resize or full-screen
// switch) and makes the context current on it.
void UpdateGLContext(GLContext context);
// 1: swaps wait for the vertical blank; 0: they do not. Drivers that
// cannot honour it are left as they are.
void SetGLSwapInterval(GLContext context, SInt32 interval);
// The interval last asked for (0 for a null context).
SInt32 GetGLSwapInterval(GLContext context);
// Applies the software transfer table (when not the identity), calls the
// test hook (when set), then swaps the window's buffers.
void SwapGLBuffers(GLContext context);
// The drawable's size in pixels.
void GetGLDrawableSize(GLContext context, SInt32* width, SInt32* height);
// The window the context draws into.
WindowRef GetGLContextWindow(GLContext context);

// For tests: called with the context current and the finished frame in the
// back buffer, just before each swap. Null removes the hook.
using GLSwapHook = void (*)(GLContext context, void* refCon);
void SetGLSwapHookForTesting(GLSwapHook hook, void* refCon);

}  // namespace mac
