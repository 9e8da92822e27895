// The window manager over SDL2 windows. Our record is the source of truth
// for a window's content rectangle, visibility and order; SDL is told of
// every change, and an event watch takes over moves and resizes that the
// desktop makes on its own (a user dragging the window).
#include "platform/Windows.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Displays.h"
#include "platform/Menus.h"
#include "platform/OSUtils.h"

namespace mac {

namespace {

struct WindowRecord : OpaqueWindowPtr {
    SDL_Window* sdl = nullptr;
    UInt32 sdlID = 0;
    WindowClass windowClass = 0;
    WindowAttributes attributes = 0;
    Rect content{};        // global
    Rect windowedContent{};  // where the window was before full screen
    bool visible = false;
    bool fullScreen = false;
    void* refCon = nullptr;
    RGBColor contentColor{0xFFFF, 0xFFFF, 0xFFFF};
    Str255 title{};
    OpaqueGrafPtr portRecord{};
    GWorldPtr softPort = nullptr;  // the port of a software window
    UInt32 exposures = 0;          // see GetWindowExposures
    bool exposed = false;          // shown or uncovered since its port was last put on screen
};

// Front to back.
std::vector<WindowRecord*> gWindows;
bool gVideoStarted = false;
bool gHeadlessVideo = false;
WindowDisposeHook gDisposeHook = nullptr;

WindowRecord* Record(WindowRef window)
{
    if (!window) return nullptr;
    for (WindowRecord* w : gWindows)
        if (w == window) return w;
    return nullptr;
}

void SyncPortRect(WindowRecord* w)
{
    w->portRecord.portRect = Rect{0, 0, SInt16(w->content.bottom - w->content.top),
                                  SInt16(w->content.right - w->content.left)};
    if (!(w->attributes & kWindowSoftwarePortAttribute)) return;
    // A software window's port follows the content's size: a new world, made
    // current in place of the old one when that was current.
    Rect r = w->portRecord.portRect;
    if (w->softPort && EqualRect(&w->softPort->portRect, &r)) return;
    if (r.right <= 0 || r.bottom <= 0) return;
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &r, nullptr, nullptr, 0) != noErr || !world) return;
    CGrafPtr current = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&current, &device);
    GWorldPtr old = w->softPort;
    w->softPort = world;
    w->port = world;
    if (old) {
        world->txFont = old->txFont;
        world->txSize = old->txSize;
        world->txFace = old->txFace;
        world->txMode = old->txMode;
        DisposeGWorld(old);
        if (current == old) SetGWorld(world, nullptr);
    }
}

// Follows moves and resizes the desktop makes (events arrive through SDL's
// queue, whoever pumps it).
int WindowEventWatch(void*, SDL_Event* e)
{
    if (e->type != SDL_WINDOWEVENT) return 1;
    for (WindowRecord* w : gWindows) {
        if (!w->sdl || w->sdlID != e->window.windowID) continue;
        switch (e->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            ++w->exposures;
            w->exposed = true;
            break;
        default: break;
        }
        if (e->window.event == SDL_WINDOWEVENT_MOVED && !w->fullScreen) {
            SInt16 width = SInt16(w->content.right - w->content.left);
            SInt16 height = SInt16(w->content.bottom - w->content.top);
            w->content.left = SInt16(e->window.data1);
            w->content.top = SInt16(e->window.data2);
            w->content.right = SInt16(w->content.left + width);
            w->content.bottom = SInt16(w->content.top + height);
        } else if (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e->window.data1 >= 0 &&
                   e->window.data2 >= 0) {
            // A minimised window may be reported as 0 x 0.
            w->content.right = SInt16(w->content.left + e->window.data1);
            w->content.bottom = SInt16(w->content.top + e->window.data2);
            SyncPortRect(w);
        }
    }
    return 1;
}

void SetGLAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

void MoveToFront(WindowRecord* w)
{
    auto it = std::find(gWindows.begin(), gWindows.end(), w);
    if (it == gWindows.end()) return;
    gWindows.erase(it);
    gWindows.insert(gWindows.begin(), w);
    if (w->sdl && w->visible) SDL_RaiseWindow(w->sdl);
}

}  // namespace

bool DisplayAvailable()
{
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

void SetHeadlessVideo(bool headless) { gHeadlessVideo = headless; }
bool HeadlessVideo() { return gHeadlessVideo; }

bool EnsureVideo()
{
    if (gVideoStarted) return true;
    if (!DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    if (!gHeadlessVideo) {
        SetGLAttributes();
        // Keep the OpenGL driver loaded for the whole run: SDL would otherwise
        // unload and reload it whenever the last OpenGL window goes.
        SDL_GL_LoadLibrary(nullptr);
    }
    SDL_AddEventWatch(WindowEventWatch, nullptr);
    gVideoStarted = true;
    return true;
}

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* bounds, WindowRef* out)
{
    if (!out) return paramErr;
    *out = nullptr;
    if (!bounds || bounds->right <= bounds->left || bounds->bottom <= bounds->top) return paramErr;
    const bool software = (attributes & kWindowSoftwarePortAttribute) != 0;
    if (!software) attributes &= ~kWindowNoDisplayAttribute;
    if (!(attributes & kWindowNoDisplayAttribute) && !EnsureVideo()) return errWindowNotFound;
    SDL_Window* sdl = nullptr;
    if (!(attributes & kWindowNoDisplayAttribute)) {
        const bool gl = !software && !gHeadlessVideo;
        if (gl) SetGLAttributes();
        Uint32 flags = SDL_WINDOW_HIDDEN | (gl ? SDL_WINDOW_OPENGL : 0);
        if (windowClass == kPlainWindowClass || windowClass == kOverlayWindowClass ||
            windowClass == kAltPlainWindowClass)
            flags |= SDL_WINDOW_BORDERLESS;
        if (attributes & kWindowResizableAttribute) flags |= SDL_WINDOW_RESIZABLE;
        sdl = SDL_CreateWindow("", bounds->left, bounds->top, bounds->right - bounds->left,
                               bounds->bottom - bounds->top, flags);
        if (!sdl) return errWindowNotFound;
    }
    auto* w = new WindowRecord;
    w->sdl = sdl;
    w->sdlID = sdl ? SDL_GetWindowID(sdl) : 0;
    w->windowClass = windowClass;
    w->attributes = attributes;
    w->content = *bounds;
    w->port = &w->portRecord;
    SyncPortRect(w);
    if (software && !w->softPort) {
        if (sdl) SDL_DestroyWindow(sdl);
        delete w;
        return memFullErr;
    }
    gWindows.insert(gWindows.begin(), w);
    *out = w;
    return noErr;
}

void DisposeWindow(WindowRef window)
{
    WindowRecord* w = Record(window);
    if (!w) return;
    if (gDisposeHook) gDisposeHook(w);
    CGrafPtr current = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&current, &device);
    if (current == w->port) SetGWorld(GetScreenPort(), nullptr);
    const bool hadFocus = w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
    gWindows.erase(std::find(gWindows.begin(), gWindows.end(), w));
    if (w->sdl) SDL_DestroyWindow(w->sdl);
    if (w->softPort) DisposeGWorld(w->softPort);
    delete w;
    // The keys go back to the window the player sees in front (a dialog
    // closed over the game window gives the keyboard back to the game), as a
    // window manager would; without one the focus would be left nowhere.
    if (hadFocus) {
        for (WindowRecord* next : gWindows) {
            if (!next->visible || !next->sdl) continue;
            SDL_RaiseWindow(next->sdl);
            SDL_SetWindowInputFocus(next->sdl);
            break;
        }
    }
}

void ShowWindow(WindowRef window)
{
    WindowRecord* w = Record(window);
    if (!w || w->visible) return;
    w->visible = true;
    ++w->exposures;
    if (w->sdl) SDL_ShowWindow(w->sdl);
    PresentWindowPort(w);
}

void HideWindow(WindowRef window)
{
    WindowRecord* w = Record(window);
    if (!w || !w->visible) return;
    w->visible = false;
    if (w->sdl) SDL_HideWindow(w->sdl);
}

Boolean IsWindowVisible(WindowRef window)
{
    WindowRecord* w = Record(window);
    return w && w->visible ? kTrue : kFalse;
}

void SelectWindow(WindowRef window)
{
    WindowRecord* w = Record(window);
    if (!w) return;
    MoveToFront(w);
    if (w->visible && w->sdl) SDL_SetWindowInputFocus(w->sdl);
}

void BringToFront(WindowRef window)
{
    if (WindowRecord* w = Record(window)) MoveToFront(w);
}

void MoveWindow(WindowRef window, SInt16 h, SInt16 v, Boolean front)
{
    WindowRecord* w = Record(window);
    if (!w) return;
    OffsetRect(&w->content, SInt16(h - w->content.left), SInt16(v - w->content.top));
    if (!w->fullScreen && w->sdl) SDL_SetWindowPosition(w->sdl, h, v);
    if (front) MoveToFront(w);
}

void SizeWindow(WindowRef window, SInt16 width, SInt16 height, Boolean)
{
    WindowRecord* w = Record(window);
    if (!w || width <= 0 || height <= 0) return;
    w->content.right = SInt16(w->content.left + width);
    w->content.bottom = SInt16(w->content.top + height);
    ++w->exposures;
    SyncPortRect(w);
    if (!w->fullScreen && w->sdl) SDL_SetWindowSize(w->sdl, width, height);
}

void SetWTitle(WindowRef window, ConstStr255Param title)
{
    WindowRecord* w = Record(window);
    if (!w) return;
    if (!title) {
        w->title[0] = 0;
    } else {
        std::memcpy(w->title, title, size_t(title[0]) + 1);
    }
    // The title is Mac Roman; SDL wants UTF-8.
    const std::string utf8 = MacRomanToUTF8(w->title + 1, w->title[0]);
    if (w->sdl) SDL_SetWindowTitle(w->sdl, utf8.c_str());
}

void GetWTitle(WindowRef window, Str255 title)
{
    WindowRecord* w = Record(window);
    if (!title) return;
    if (!w) {
        title[0] = 0;
        return;
    }
    std::memcpy(title, w->title, size_t(w->title[0]) + 1);
}

void SetWRefCon(WindowRef window, void* refCon)
{
    if (WindowRecord* w = Record(window)) w->refCon = refCon;
}

void* GetWRefCon(WindowRef window)
{
    WindowRecord* w = Record(window);
    return w ? w->refCon : nullptr;
}

OSStatus SetWindowContentColor(WindowRef window, const RGBColor* color)
{
    WindowRecord* w = Record(window);
    if (!w) return errInvalidWindowRef;
    if (!color) return paramErr;
    w->contentColor = *color;
    return noErr;
}

OSStatus GetWindowContentColor(WindowRef window, RGBColor* color)
{
    WindowRecord* w = Record(window);
    if (!w) return errInvalidWindowRef;
    if (!color) return paramErr;
    *color = w->contentColor;
    return noErr;
}

OSStatus GetWindowBounds(WindowRef window, WindowRegionCode region, Rect* bounds)
{
    WindowRecord* w = Record(window);
    if (!w) return errInvalidWindowRef;
    if (!bounds || (region != kWindowContentRgn && region != kWindowStructureRgn)) return paramErr;
    *bounds = w->content;
    return noErr;
}

WindowClass GetWindowClass(WindowRef window)
{
    WindowRecord* w = Record(window);
    return w ? w->windowClass : 0;
}

WindowRef FrontWindow() { return gWindows.empty() ? nullptr : gWindows.front(); }

WindowRef GetNextWindow(WindowRef window)
{
    auto it = std::find(gWindows.begin(), gWindows.end(), window);
    if (it == gWindows.end() || ++it == gWindows.end()) return nullptr;
    return *it;
}

Boolean IsWindowCollapsed(WindowRef window)
{
    WindowRecord* w = Record(window);
    return w && w->visible && w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED) ? kTrue : kFalse;
}

WindowPartCode FindWindow(Point pt, WindowRef* window)
{
    if (window) *window = nullptr;
    if (IsMenuBarVisible()) {
        Rect screen = MainScreenBounds();
        Rect bar{screen.top, screen.left, SInt16(screen.top + kMenuBarHeight), screen.right};
        if (PtInRect(pt, &bar)) return inMenuBar;
    }
    for (WindowRecord* w : gWindows) {
        if (w->visible && PtInRect(pt, &w->content)) {
            if (window) *window = w;
            return inContent;
        }
    }
    return inDesk;
}

void DragWindow(WindowRef window, Point, const Rect*) { SelectWindow(window); }
Boolean TrackGoAway(WindowRef, Point) { return kTrue; }
Boolean TrackBox(WindowRef, Point, WindowPartCode) { return kTrue; }

OSErr LockPortBits(GrafPtr) { return noErr; }
OSErr UnlockPortBits(GrafPtr) { return noErr; }

WindowRef GetWindowFromPort(CGrafPtr port)
{
    if (!port) return nullptr;
    for (WindowRecord* w : gWindows)
        if (w->port == port) return w;
    return nullptr;
}

namespace {
WindowRecord* CurrentPortWindow()
{
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    return static_cast<WindowRecord*>(GetWindowFromPort(port));
}
}  // namespace

void GlobalToLocal(Point* point)
{
    WindowRecord* w = CurrentPortWindow();
    if (!point || !w) return;
    point->h = SInt16(point->h - w->content.left);
    point->v = SInt16(point->v - w->content.top);
}

void LocalToGlobal(Point* point)
{
    WindowRecord* w = CurrentPortWindow();
    if (!point || !w) return;
    point->h = SInt16(point->h + w->content.left);
    point->v = SInt16(point->v + w->content.top);
}

WindowRef WindowFromSDLID(UInt32 sdlWindowID)
{
    for (WindowRecord* w : gWindows)
        if (w->sdl && w->sdlID == sdlWindowID) return w;
    return nullptr;
}

void* WindowSDLHandle(WindowRef window)
{
    WindowRecord* w = Record(window);
    return w ? w->sdl : nullptr;
}

void SetFullScreenWindow(WindowRef window, bool on)
{
    WindowRecord* w = Record(window);
    if (!w || !w->sdl || w->fullScreen == on) return;
    ++w->exposures;
    if (on) {
        w->windowedContent = w->content;
        w->fullScreen = true;
        SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        w->content = MainScreenBounds();
    } else {
        w->fullScreen = false;
        SDL_SetWindowFullscreen(w->sdl, 0);
        // The caller places the window again; until then it is where it was.
        w->content = w->windowedContent;
        SDL_SetWindowSize(w->sdl, w->content.right - w->content.left, w->content.bottom - w->content.top);
        SDL_SetWindowPosition(w->sdl, w->content.left, w->content.top);
    }
    SyncPortRect(w);
}

bool IsFullScreenWindow(WindowRef window)
{
    WindowRecord* w = Record(window);
    return w && w->fullScreen;
}

void PostWindowSizeEventForTesting(WindowRef window, SInt32 width, SInt32 height)
{
    WindowRecord* w = Record(window);
    if (!w) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = w->sdlID;
    e.window.data1 = width;
    e.window.data2 = height;
    SDL_PushEvent(&e);
}

void SetWindowDisposeHook(WindowDisposeHook hook) { gDisposeHook = hook; }

UInt32 GetWindowExposures(WindowRef window)
{
    WindowRecord* w = Record(window);
    return w ? w->exposures : 0;
}

void PresentExposedWindows()
{
    for (WindowRecord* w : gWindows)
        if (w->exposed) PresentWindowPort(w);
}

void PresentWindowPort(WindowRef window)
{
    WindowRecord* w = Record(window);
    if (!w || !w->sdl || !w->softPort || !w->visible) return;
    w->exposed = false;
    SDL_Surface* surface = SDL_GetWindowSurface(w->sdl);
    if (!surface) return;
    const PixMap* pm = *w->softPort->portPixMap;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        pm->baseAddr, pm->bounds.right - pm->bounds.left, pm->bounds.bottom - pm->bounds.top, 32,
        pm->rowBytes & 0x7FFF, SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    SDL_BlitSurface(source, nullptr, surface, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(w->sdl);
}

const char* VideoDriverName()
{
    if (!gVideoStarted) return "";
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

Rect MainScreenBounds()
{
    CGDirectDisplayID ids[1] = {0};
    UInt32 count = 0;
    if (GetActiveDisplayList(1, ids, &count) == kCGErrorSuccess && count > 0) {
        Rect r = DisplayBoundsRect(ids[0]);
        if (r.right > r.left && r.bottom > r.top) return r;
    }
    SDL_Rect b;
    if (EnsureVideo() && SDL_GetDisplayBounds(0, &b) == 0 && b.w > 0 && b.h > 0)
        return Rect{SInt16(b.y), SInt16(b.x), SInt16(b.y + b.h), SInt16(b.x + b.w)};
    return Rect{0, 0, 480, 640};
}

}  // namespace mac
