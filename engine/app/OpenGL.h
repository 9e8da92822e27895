// Presentation through OpenGL: the context of the game window, each frame
// drawn fitted to the window with its aspect kept (centred, linear
// filtering, black bars), the fader's veil over it, and the mapping of mouse
// points between the window and the game's rect that the fitting needs.
//
// Two paths, chosen by the "Graphics Mode" preference: 0 draws the picture
// into the back buffer and copies it from there into the texture in tiles;
// 1 uploads the tiles from the picture's memory. A window of the picture's
// own size in mode 0 shows the drawn picture pixel for pixel.
#pragma once

#include <vector>

#include "platform/GL.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// How a frame was presented: the picture's size and depth, the drawable's
// size, the graphics mode, the swap interval, the veil, the display's
// transfer and the window's exposure count. Equal settings and equal pixels
// show the same frame.
struct GLPresentation {
    SInt32 srcW = 0, srcH = 0, depth = 0;
    SInt32 winW = 0, winH = 0;
    SInt32 mode = 0;
    SInt32 swapInterval = 0;
    SInt16 veil[4] = {0, 0, 0, 0};
    float transferScale[3] = {1.0f, 1.0f, 1.0f};
    float transferOffset[3] = {0.0f, 0.0f, 0.0f};
    UInt32 exposures = 0;

    bool operator==(const GLPresentation&) const = default;
};

// A window's OpenGL record (its reference constant).
struct GLWindowInfo {
    mac::GLContext context;
    GLuint texture;
    // What the window shows: a frame presented the same way with the same
    // pixels is not drawn and swapped again.
    bool showing = false;
    GLPresentation shown;
    std::vector<char> shownPixels;  // the picture's rows, packed
    // The texture's storage, specified again only when its size or format
    // changes.
    SInt32 texW = 0, texH = 0;
    GLint texFormat = 0;
};

// The veil laid over every presented frame: colour red, green, blue and
// opacity alpha / 255 (each 0..255). Brightness = 255 - alpha.
struct GLFader {
    SInt16 red;
    SInt16 green;
    SInt16 blue;
    SInt16 alpha;

    SInt16 Bright() const { return SInt16(255 - alpha); }
    void SetBright(SInt16 b) { alpha = SInt16(255 - b); }
    // Black veil, full brightness.
    void Reset() { red = green = blue = alpha = 0; }
};

extern GLFader glFADER;

// A context for the window, made current; null on failure.
mac::GLContext SetupAGL(mac::WindowRef window);
// No context current, the context destroyed. Null does nothing.
void CleanupAGL(mac::GLContext context);

// Gives the window its OpenGL record (once), then updates the context for
// the window's present drawable, makes it current and sets the viewport to
// the content size. 0 when the context or the texture cannot be made.
UInt8 HV_BuildGLForWindow(mac::WindowRef window);
// Releases the window's record, texture and context.
void HV_DisposeGLForWindow(mac::WindowRef window);
// The window's record, or null.
GLWindowInfo* GetGLWindowInfo(mac::WindowRef window);

// 0 for a renderer whose name contains "rage 128", else 1 (and 1 without
// asking in a headless run, mac::HeadlessVideo).
UInt8 FastOpenGLRenderer();

// Presents the world's picture in the window (fitted, black bars, veil) and
// swaps; a frame equal to the one the window shows (same pixels, same
// settings, the window not exposed since) is left as it is. False when the
// window has no OpenGL record or the picture is not 16 or 32 bits deep.
Boolean FlushGWorldToWindowGL(mac::GWorldPtr gworld, mac::WindowRef window);

// The video lookup table (grayscale or sepia video modes), or null. When set,
// FlushToScreen converts the build pixmap through it before presenting.
extern Ptr videoTABLE;

// Presents the build pixmap in the main window (through videoTABLE into the
// video pixmap first when that table is set) while the game window is
// locked; does nothing and answers true while it is not.
Boolean FlushToScreen();

// glTexSubImage2D cut to the bound texture's size: nothing when x or y lies
// at or beyond it; the right and bottom edges are cut; a negative x or y
// skips that many source pixels or rows and starts at 0.
void glTexSubImage2DClipped(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                            GLenum format, GLenum type, const GLvoid* pixels);

// Draws the veil over (0, 0)..(r.right, r.bottom) of the picture; nothing
// at brightness 255.
void VisualFXGL(const Rect* r);

void MinBright_GL();
void NormBright_GL();
void MaxBright_GL();
SInt16 Brightness_GL();
void Brighter_GL(UInt8 step);
void Darker_GL(UInt8 step);
// Step the brightness once a tick, presenting each step, until black /
// full brightness.
void FadeOut_GL(UInt8 step);
void FadeIn_GL(UInt8 step);

// The fitted picture's rect in a window of winW x winH for a picture of
// srcW x srcH: edges floored (left, top) and ceiled (right, bottom).
Rect FittedRect(SInt32 srcW, SInt32 srcH, SInt32 winW, SInt32 winH);
// Maps a point from the game rect mainRECT onto the fitted rect of the game
// window (toWindow) or back. A window of no size leaves the point alone.
void ScaleMouseForOpenGL(Point* p, UInt8 toWindow);
