// Presentation of the finished frame through OpenGL, the fader's veil and
// the mouse mapping that the fitting of the picture makes necessary.
#include "engine/app/OpenGL.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "engine/gfx/SpriteDrivers.h"
#include "platform/Displays.h"
#include "platform/Windows.h"

GLFader glFADER{0, 0, 0, 0};

namespace {

// The records handed out, so that a window's reference constant is taken
// for one only when it really is one.
std::vector<GLWindowInfo*> gInfos;

constexpr SInt32 kMaxTexture = 256;

SInt32 TextureSide(SInt32 n)
{
    SInt32 side = 1;
    while (side < n && side < kMaxTexture) side <<= 1;
    return std::max<SInt32>(side, 2);
}

void ContentSize(mac::WindowRef window, SInt32* w, SInt32* h)
{
    Rect r{};
    if (mac::GetWindowBounds(window, mac::kWindowContentRgn, &r) != mac::noErr) r = Rect{};
    *w = r.right - r.left;
    *h = r.bottom - r.top;
}

void Quad(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

void TexQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, t0);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y1);
    glEnd();
}

void NeutralState()
{
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    glPixelTransferf(GL_RED_SCALE, 1.0f);
    glPixelTransferf(GL_GREEN_SCALE, 1.0f);
    glPixelTransferf(GL_BLUE_SCALE, 1.0f);
    glPixelTransferf(GL_ALPHA_SCALE, 1.0f);
    glPixelTransferf(GL_RED_BIAS, 0.0f);
    glPixelTransferf(GL_GREEN_BIAS, 0.0f);
    glPixelTransferf(GL_BLUE_BIAS, 0.0f);
    glPixelTransferf(GL_ALPHA_BIAS, 0.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glShadeModel(GL_FLAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void TextureParameters()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

// Mode 0, first step: the picture unscaled into the back buffer, top-left at
// (rx, ry) of the window (1 on an axis where the window is larger), with a
// one-pixel border repeating its edges where there is room.
void DrawIntoBackBuffer(const char* base, SInt32 rowPixels, SInt32 srcW, SInt32 srcH, SInt32 winW, SInt32 winH,
                        GLenum type, SInt32* rxOut, SInt32* ryOut)
{
    const SInt32 rx = winW > srcW ? 1 : 0;
    const SInt32 ry = winH > srcH ? 1 : 0;
    // Window pixels, y downwards.
    glLoadIdentity();
    glScalef(2.0f / float(winW), -2.0f / float(winH), 1.0f);
    glTranslatef(float(-(winW / 2)), float(-(winH / 2)), 0.0f);
    // With odd sizes the integer halves leave the origin half a pixel off;
    // raster positions are taken at the pixel's corner either way.
    const float fx = float(winW) / 2.0f - float(winW / 2);
    const float fy = float(winH) / 2.0f - float(winH / 2);
    auto rasterPos = [&](SInt32 x, SInt32 y) { glRasterPos2f(float(x) - fx, float(y) - fy); };

    rasterPos(rx, ry);
    glPixelZoom(1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glDrawPixels(srcW, srcH, GL_BGRA, type, base);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelZoom(1.0f, 1.0f);

    // glCopyPixels reads bottom-up window coordinates and writes upwards
    // from the raster position, which is the copy's bottom-left corner.
    auto copy = [&](SInt32 fromX, SInt32 fromY, SInt32 w, SInt32 h, SInt32 toX, SInt32 toY) {
        rasterPos(toX, toY + h);
        glCopyPixels(fromX, winH - fromY - h, w, h, GL_COLOR);
    };
    if (rx) {
        copy(rx, ry, 1, srcH, rx - 1, ry);
        copy(rx + srcW - 1, ry, 1, srcH, rx + srcW, ry);
    }
    if (ry) {
        const SInt32 w = srcW + 2 * rx;
        copy(0, ry, w, 1, 0, ry - 1);
        copy(0, ry + srcH - 1, w, 1, 0, ry + srcH);
    }
    *rxOut = rx;
    *ryOut = ry;
}

// Records the frame about to be presented as the one the window shows.
// False when the window shows it already: same settings, same pixels.
// `rowBytes` apart, `rows` rows of `used` bytes from `base`.
bool StoreShownPicture(GLWindowInfo* info, const GLPresentation& now, const char* base, SInt32 rowBytes, SInt32 used,
                       SInt32 rows)
{
    const size_t size = size_t(used) * size_t(rows);
    bool changed = !info->showing || !(info->shown == now) || info->shownPixels.size() != size;
    if (changed) info->shownPixels.resize(size);
    char* kept = info->shownPixels.data();
    for (SInt32 y = 0; y < rows; ++y) {
        const char* row = base + std::ptrdiff_t(y) * rowBytes;
        char* copy = kept + size_t(y) * size_t(used);
        if (changed || std::memcmp(row, copy, size_t(used)) != 0) {
            std::memcpy(copy, row, size_t(used));
            changed = true;
        }
    }
    info->shown = now;
    info->showing = true;
    return changed;
}

}  // namespace

// ---------------------------------------------------------------------------
// Contexts

mac::GLContext SetupAGL(mac::WindowRef window) { return mac::CreateGLContext(window); }

void CleanupAGL(mac::GLContext context)
{
    if (!context) return;
    if (mac::GetCurrentGLContext() == context) mac::SetCurrentGLContext(nullptr);
    mac::DestroyGLContext(context);
}

GLWindowInfo* GetGLWindowInfo(mac::WindowRef window)
{
    if (!window) return nullptr;
    auto* info = static_cast<GLWindowInfo*>(mac::GetWRefCon(window));
    if (!info || std::find(gInfos.begin(), gInfos.end(), info) == gInfos.end()) return nullptr;
    return info;
}

UInt8 HV_BuildGLForWindow(mac::WindowRef window)
{
    if (!window) return 0;
    GLWindowInfo* info = GetGLWindowInfo(window);
    if (!info) {
        info = new GLWindowInfo{};
        info->context = SetupAGL(window);
        if (!info->context) {
            delete info;
            return 0;
        }
        glGenTextures(1, &info->texture);
        if (info->texture == 0) {
            CleanupAGL(info->context);
            delete info;
            return 0;
        }
        gInfos.push_back(info);
        mac::SetWRefCon(window, info);
    }
    mac::UpdateGLContext(info->context);
    if (!mac::SetCurrentGLContext(info->context)) return 0;
    SInt32 w = 0, h = 0;
    ContentSize(window, &w, &h);
    glViewport(0, 0, w, h);
    // A new drawable shows nothing yet.
    info->showing = false;
    return 1;
}

void HV_DisposeGLForWindow(mac::WindowRef window)
{
    GLWindowInfo* info = GetGLWindowInfo(window);
    if (!info) return;
    mac::SetWRefCon(window, nullptr);
    gInfos.erase(std::find(gInfos.begin(), gInfos.end(), info));
    if (mac::SetCurrentGLContext(info->context)) glDeleteTextures(1, &info->texture);
    CleanupAGL(info->context);
    delete info;
}

UInt8 FastOpenGLRenderer()
{
    // A headless run has no renderer to ask: it takes the fast one's mode.
    if (mac::HeadlessVideo()) return 1;
    mac::GLContext previous = mac::GetCurrentGLContext();
    Rect bounds{0, 0, 1, 1};
    mac::WindowRef window = nullptr;
    UInt8 fast = 1;
    if (mac::CreateNewWindow(mac::kPlainWindowClass, mac::kWindowNoAttributes, &bounds, &window) == mac::noErr) {
        if (HV_BuildGLForWindow(window)) {
            const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            std::string lower = name ? name : "";
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (lower.find("rage 128") != std::string::npos) fast = 0;
            HV_DisposeGLForWindow(window);
        }
        mac::DisposeWindow(window);
    }
    if (previous) mac::SetCurrentGLContext(previous);
    return fast;
}

// ---------------------------------------------------------------------------
// Presentation

void glTexSubImage2DClipped(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                            GLenum format, GLenum type, const GLvoid* pixels)
{
    GLint texW = 0, texH = 0;
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &texW);
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &texH);
    if (x >= texW || y >= texH || !pixels) return;
    GLint rowLength = 0;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    if (rowLength <= 0) rowLength = width;
    const SInt32 bytesPerPixel = type == GL_UNSIGNED_SHORT_1_5_5_5_REV ? 2 : 4;
    const char* p = static_cast<const char*>(pixels);
    // A negative origin skips the source pixels or rows that fall before the
    // texture, and the width or height shrinks by as much (so no more than
    // the given rectangle of the source is ever read).
    if (x < 0) {
        p += std::ptrdiff_t(-x) * bytesPerPixel;
        width += x;
        x = 0;
    }
    if (y < 0) {
        p += std::ptrdiff_t(-y) * rowLength * bytesPerPixel;
        height += y;
        y = 0;
    }
    width = std::min<GLsizei>(width, texW - x);
    height = std::min<GLsizei>(height, texH - y);
    if (width <= 0 || height <= 0) return;
    glTexSubImage2D(target, level, x, y, width, height, format, type, p);
}

Rect FittedRect(SInt32 srcW, SInt32 srcH, SInt32 winW, SInt32 winH)
{
    if (srcW <= 0 || srcH <= 0) return Rect{0, 0, SInt16(winH), SInt16(winW)};
    const float scale = std::min(float(winW) / float(srcW), float(winH) / float(srcH));
    const float offX = (float(winW) - float(srcW) * scale) / 2.0f;
    const float offY = (float(winH) - float(srcH) * scale) / 2.0f;
    return Rect{SInt16(std::floor(offY)), SInt16(std::floor(offX)), SInt16(std::ceil(offY + float(srcH) * scale)),
                SInt16(std::ceil(offX + float(srcW) * scale))};
}

Boolean FlushGWorldToWindowGL(mac::GWorldPtr gworld, mac::WindowRef window)
{
    GLWindowInfo* info = GetGLWindowInfo(window);
    if (!info || !gworld) return mac::kFalse;
    mac::PixMapHandle pm = mac::GetGWorldPixMap(gworld);
    if (!pm || !*pm || !(*pm)->baseAddr) return mac::kFalse;
    const SInt16 depth = (*pm)->pixelSize;
    if (depth != 16 && depth != 32) return mac::kFalse;
    const SInt32 bytesPerPixel = depth / 8;
    const GLenum type = depth == 16 ? GL_UNSIGNED_SHORT_1_5_5_5_REV : GL_UNSIGNED_INT_8_8_8_8_REV;
    const GLint internal = depth == 16 ? GL_RGB5 : GL_RGB8;
    const SInt32 rowPixels = mac::GetPixRowBytes(pm) / bytesPerPixel;

    // 1. Picture and window, both at the origin.
    Rect portBounds{};
    mac::GetPortBounds(gworld, &portBounds);
    const SInt32 srcW = portBounds.right - portBounds.left;
    const SInt32 srcH = portBounds.bottom - portBounds.top;
    SInt32 winW = 0, winH = 0;
    ContentSize(window, &winW, &winH);
    if (srcW <= 0 || srcH <= 0 || winW <= 0 || winH <= 0) return mac::kFalse;
    // The picture is fitted to the pixels really drawn into: the drawable
    // can differ from the content size (a high-density desktop, or an
    // offscreen buffer that cannot follow a resize).
    SInt32 drawW = 0, drawH = 0;
    mac::GetGLDrawableSize(info->context, &drawW, &drawH);
    if (drawW > 0 && drawH > 0) {
        winW = drawW;
        winH = drawH;
    }
    // The picture's top-left pixel (its bounds' top-left).
    const char* base = (*pm)->baseAddr + std::ptrdiff_t(portBounds.top - (*pm)->bounds.top) * mac::GetPixRowBytes(pm) +
                       std::ptrdiff_t(portBounds.left - (*pm)->bounds.left) * bytesPerPixel;

    // An unchanged frame is not drawn again: the window still shows it.
    SInt32 mode = mainPREFS.GraphicsMode() == 0 ? 0 : 1;
    // Mode 0 copies from the back buffer, which must hold the whole picture;
    // a smaller window takes the upload path.
    if (winW < srcW || winH < srcH) mode = 1;
    GLPresentation now;
    now.srcW = srcW;
    now.srcH = srcH;
    now.depth = depth;
    now.winW = winW;
    now.winH = winH;
    now.mode = mode;
    now.swapInterval = VBLSyncEnabled() ? 1 : 0;
    now.veil[0] = glFADER.red;
    now.veil[1] = glFADER.green;
    now.veil[2] = glFADER.blue;
    now.veil[3] = glFADER.alpha;
    if (!mac::SoftwareTransferIsIdentity()) mac::SoftwareTransferLinear(now.transferScale, now.transferOffset);
    now.exposures = mac::GetWindowExposures(window);
    if (!StoreShownPicture(info, now, base, mac::GetPixRowBytes(pm), srcW * bytesPerPixel, srcH)) return mac::kTrue;

    // 2, 3. Texture size and the fitted picture.
    SInt32 texW = TextureSide(srcW);
    SInt32 texH = TextureSide(srcH);
    const float scale = std::min(float(winW) / float(srcW), float(winH) / float(srcH));
    const float offX = (float(winW) - float(srcW) * scale) / 2.0f;
    const float offY = (float(winH) - float(srcH) * scale) / 2.0f;

    // 4. State for the frame.
    if (!mac::SetCurrentGLContext(info->context)) {
        info->showing = false;
        return mac::kFalse;
    }
    mac::SetGLSwapInterval(info->context, now.swapInterval);
    glViewport(0, 0, winW, winH);
    NeutralState();
    glBindTexture(GL_TEXTURE_2D, info->texture);
    TextureParameters();

    glClear(GL_COLOR_BUFFER_BIT);

    // 5. Mode 0: the picture into the back buffer.
    SInt32 rx = 0, ry = 0;
    if (mode == 0) DrawIntoBackBuffer(base, rowPixels, srcW, srcH, winW, winH, type, &rx, &ry);

    // 6. Picture coordinates onto the fitted rect.
    glLoadIdentity();
    glScalef(2.0f / (float(srcW) + 2.0f * offX / scale), -2.0f / (float(srcH) + 2.0f * offY / scale), 1.0f);
    glTranslatef(float(-(srcW / 2)), float(-(srcH / 2)), 0.0f);
    // Integer halves of odd sizes are put right again.
    glTranslatef(float(srcW / 2) - float(srcW) / 2.0f, float(srcH / 2) - float(srcH) / 2.0f, 0.0f);

    // 7. The scaled picture in tiles.
    if (!(mode == 0 && winW == srcW && winH == srcH)) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, info->texture);
        TextureParameters();
        texW = std::min(texW, kMaxTexture);
        texH = std::min(texH, kMaxTexture);
        const SInt32 tileW = texW - 2;
        const SInt32 tileH = texH - 2;
        const SInt32 lastX = (srcW / tileW) * tileW;
        const SInt32 lastY = (srcH / tileH) * tileH;
        // The storage is made once for its size and format; every texel a
        // tile's quad samples is written before it is drawn.
        if (info->texW != texW || info->texH != texH || info->texFormat != internal) {
            glTexImage2D(GL_TEXTURE_2D, 0, internal, texW, texH, 0, GL_BGRA, type, nullptr);
            info->texW = texW;
            info->texH = texH;
            info->texFormat = internal;
        }
        const float tw = float(texW), th = float(texH);

        if (mode == 0) {
            // Last row and column first: a drawn tile lands further right
            // and down than its source, never over pixels still to copy.
            for (SInt32 y = lastY; y >= 0; y -= tileH) {
                for (SInt32 x = lastX; x >= 0; x -= tileW) {
                    if (x >= srcW || y >= srcH) continue;  // an empty last column or row
                    const SInt32 w = x == lastX ? texW - (tileW - (srcW - lastX)) : texW;
                    const SInt32 h = y == lastY ? texH - (tileH - (srcH - lastY)) : texH;
                    // The tile with its border: window (rx + x - 1, ry + y - 1),
                    // w x h, top-down; the back buffer is bottom-up, so its top
                    // row goes to the texture's top row.
                    const SInt32 fromX = rx + x - 1;
                    const SInt32 fromTop = ry + y - 1;
                    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, texH - h, fromX, winH - fromTop - h, w, h);
                    TexQuad(float(x), float(y), float(x + tileW), float(y + tileH), 1.0f / tw, 1.0f - 1.0f / th,
                            float(tileW + 1) / tw, 1.0f - float(tileH + 1) / th);
                }
            }
        } else {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
            for (SInt32 y = 0; y <= lastY && y < srcH; y += tileH) {
                for (SInt32 x = 0; x <= lastX && x < srcW; x += tileW) {
                    // From one pixel above and left of the tile (its border),
                    // except at the picture's top and left edges.
                    const SInt32 sx = x > 0 ? x - 1 : 0;
                    const SInt32 sy = y > 0 ? y - 1 : 0;
                    const SInt32 w = std::min(texW, srcW - sx);
                    const SInt32 h = std::min(texH, srcH - sy);
                    const char* from = base + std::ptrdiff_t(sy) * rowPixels * bytesPerPixel +
                                       std::ptrdiff_t(sx) * bytesPerPixel;
                    glTexSubImage2DClipped(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, type, from);
                    // Where the picture ends inside the texture, repeat its
                    // last column and row once, for the filter.
                    if (w < texW)
                        glTexSubImage2DClipped(GL_TEXTURE_2D, 0, w, 0, 1, h, GL_BGRA, type,
                                               from + std::ptrdiff_t(w - 1) * bytesPerPixel);
                    const char* lastRow = from + std::ptrdiff_t(h - 1) * rowPixels * bytesPerPixel;
                    if (h < texH) glTexSubImage2DClipped(GL_TEXTURE_2D, 0, 0, h, w, 1, GL_BGRA, type, lastRow);
                    if (w < texW && h < texH)
                        glTexSubImage2DClipped(GL_TEXTURE_2D, 0, w, h, 1, 1, GL_BGRA, type,
                                               lastRow + std::ptrdiff_t(w - 1) * bytesPerPixel);
                    const float s0 = float(x - sx) / tw;
                    const float t0 = float(y - sy) / th;
                    TexQuad(float(x), float(y), float(x + tileW), float(y + tileH), s0, t0, s0 + float(tileW) / tw,
                            t0 + float(tileH) / th);
                }
            }
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }

        // The black bars, out to the window's edges.
        glDisable(GL_TEXTURE_2D);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        const float padX = offX / scale + 2.0f;
        const float padY = offY / scale + 2.0f;
        const float w = float(srcW), h = float(srcH);
        Quad(-padX, -padY, 0.0f, h + padY);  // left
        Quad(0.0f, -padY, w, 0.0f);          // above
        Quad(w, -padY, w + padX, h + padY);  // right
        Quad(0.0f, h, w, h + padY);          // below
        glPopAttrib();
    }

    // 8. The veil, then the swap.
    glRasterPos2i(0, srcH);
    glPixelZoom(1.0f, 1.0f);
    Rect src{0, 0, SInt16(srcH), SInt16(srcW)};
    VisualFXGL(&src);
    mac::SwapGLBuffers(info->context);
    return mac::kTrue;
}

void VisualFXGL(const Rect* r)
{
    if (!r || glFADER.Bright() >= 255) return;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(float(glFADER.red) / 255.0f, float(glFADER.green) / 255.0f, float(glFADER.blue) / 255.0f,
              float(glFADER.alpha) / 255.0f);
    Quad(0.0f, 0.0f, float(r->right), float(r->bottom));
    glDisable(GL_BLEND);
}

// ---------------------------------------------------------------------------
// The fader

void MinBright_GL() { glFADER.SetBright(0); }
void NormBright_GL() { glFADER.SetBright(255); }
void MaxBright_GL() { glFADER.SetBright(255); }
SInt16 Brightness_GL() { return glFADER.Bright(); }
void Brighter_GL(UInt8 step) { glFADER.SetBright(SInt16(std::min(255, glFADER.Bright() + step))); }
void Darker_GL(UInt8 step) { glFADER.SetBright(SInt16(std::max(0, glFADER.Bright() - step))); }

namespace {
template <bool kOut>
void Fade(UInt8 step)
{
    // A step of 0 would never arrive: go straight to the end.
    if (step == 0) step = 255;
    while (kOut ? Brightness_GL() > 0 : Brightness_GL() < 255) {
        StartTicks();
        if (kOut) {
            Darker_GL(step);
        } else {
            Brighter_GL(step);
        }
        FlushToScreen();
        WaitTicks(1);
    }
}
}  // namespace

void FadeOut_GL(UInt8 step) { Fade<true>(step); }
void FadeIn_GL(UInt8 step) { Fade<false>(step); }

// ---------------------------------------------------------------------------
// The mouse

void ScaleMouseForOpenGL(Point* p, UInt8 toWindow)
{
    if (!p || !mainWIND) return;
    SInt32 winW = 0, winH = 0;
    ContentSize(mainWIND, &winW, &winH);
    // A minimised window can report no size: nothing to map through.
    if (winW <= 0 || winH <= 0 || APPL.gameWidth <= 0 || APPL.gameHeight <= 0) return;
    if (mainRECT.right <= mainRECT.left || mainRECT.bottom <= mainRECT.top) return;
    const Rect fitted = FittedRect(APPL.gameWidth, APPL.gameHeight, winW, winH);
    if (toWindow) {
        mac::MapPt(p, &mainRECT, &fitted);
    } else {
        mac::MapPt(p, &fitted, &mainRECT);
    }
}

// ---------------------------------------------------------------------------
// Frame presentation

Ptr videoTABLE = nullptr;

Boolean FlushToScreen()
{
    if (!GameWindowLocked()) return mac::kTrue;
    if (videoTABLE && videoPMAP && buildPMAP) {
        CopySprite(buildPMAP, videoPMAP, nullptr, &mainRECT, &mainRECT, &mainRECT, 0, -1, videoTABLE, nullptr, 0, 0, 0,
                   nullptr);
        return FlushGWorldToWindowGL(videoWORLD, mainWIND);
    }
    return FlushGWorldToWindowGL(buildWORLD, mainWIND);
}
