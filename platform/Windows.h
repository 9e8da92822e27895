// The window manager: windows over SDL2 windows, each with an OpenGL
// drawable. A window's content rectangle is kept in global coordinates (the
// desktop of display 0 has its top-left at (0, 0)); its port is a graphics
// port whose portRect is the content size at the origin and which has no
// pixmap (the content is drawn through OpenGL). Windows are listed front to
// back; no decorations are drawn by us, so the only parts FindWindow reports
// are the content, the desk and the (undrawn) menu bar.
//
// Video start-up: EnsureVideo starts SDL's video and event subsystems once.
// When neither DISPLAY nor WAYLAND_DISPLAY is set and SDL_VIDEODRIVER is not
// given, it chooses SDL's offscreen driver so that the program runs headless.
#pragma once

#include "platform/ColorTables.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

namespace mac {

using WindowClass = UInt32;
using WindowAttributes = UInt32;
using WindowRegionCode = UInt16;
using WindowPartCode = SInt16;

// Window classes. They all behave alike here: a plain content area.
constexpr WindowClass kAlertWindowClass = 1;
constexpr WindowClass kMovableAlertWindowClass = 2;
constexpr WindowClass kModalWindowClass = 3;
constexpr WindowClass kMovableModalWindowClass = 4;
constexpr WindowClass kFloatingWindowClass = 5;
constexpr WindowClass kDocumentWindowClass = 6;
constexpr WindowClass kUtilityWindowClass = 8;
constexpr WindowClass kHelpWindowClass = 10;
constexpr WindowClass kSheetWindowClass = 11;
constexpr WindowClass kToolbarWindowClass = 12;
constexpr WindowClass kPlainWindowClass = 13;
constexpr WindowClass kOverlayWindowClass = 14;
constexpr WindowClass kSheetAlertWindowClass = 15;
constexpr WindowClass kAltPlainWindowClass = 16;

// Window attributes (recorded; only the close box and resizing are used).
constexpr WindowAttributes kWindowNoAttributes = 0;
constexpr WindowAttributes kWindowCloseBoxAttribute = 1u << 0;
constexpr WindowAttributes kWindowHorizontalZoomAttribute = 1u << 1;
constexpr WindowAttributes kWindowVerticalZoomAttribute = 1u << 2;
constexpr WindowAttributes kWindowFullZoomAttribute = kWindowHorizontalZoomAttribute | kWindowVerticalZoomAttribute;
constexpr WindowAttributes kWindowCollapseBoxAttribute = 1u << 3;
constexpr WindowAttributes kWindowResizableAttribute = 1u << 4;
constexpr WindowAttributes kWindowNoShadowAttribute = 1u << 21;
constexpr WindowAttributes kWindowStandardHandlerAttribute = 1u << 25;
// A window drawn in software: its port is a 32-bit offscreen world of the
// content's size, which PresentWindowPort copies onto the SDL window (no
// OpenGL). Dialog windows are made this way.
constexpr WindowAttributes kWindowSoftwarePortAttribute = 1u << 28;
// With the software port: no SDL window at all (dialogs recorded headlessly
// never appear; the window still has its port, its place and its order).
constexpr WindowAttributes kWindowNoDisplayAttribute = 1u << 29;
constexpr WindowAttributes kWindowStandardDocumentAttributes =
    kWindowCloseBoxAttribute | kWindowFullZoomAttribute | kWindowCollapseBoxAttribute | kWindowResizableAttribute;

// Regions of GetWindowBounds.
constexpr WindowRegionCode kWindowStructureRgn = 32;
constexpr WindowRegionCode kWindowContentRgn = 33;

// Parts of FindWindow.
constexpr WindowPartCode inDesk = 0;
constexpr WindowPartCode inNoWindow = 0;
constexpr WindowPartCode inMenuBar = 1;
constexpr WindowPartCode inContent = 3;
constexpr WindowPartCode inDrag = 4;
constexpr WindowPartCode inGrow = 5;
constexpr WindowPartCode inGoAway = 6;
constexpr WindowPartCode inZoomIn = 7;
constexpr WindowPartCode inZoomOut = 8;
constexpr WindowPartCode inCollapseBox = 11;

constexpr OSStatus errInvalidWindowRef = -5600;
constexpr OSStatus errWindowNotFound = -5604;

// Height of the menu bar at the top of display 0 (never drawn).
constexpr SInt16 kMenuBarHeight = 22;

// A window's colour table: a seed, a reserved word, the index of the last
// entry and five colour specs (the first is the content colour). 48 bytes.
struct WinCTab {
    SInt32 wCSeed;
    SInt16 wCReserved;
    SInt16 ctSize;
    ColorSpec ctTable[5];
};
using WCTabPtr = WinCTab*;
using WCTabHandle = WinCTab**;

// Whether a display was named: SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY
// is set (and not empty). Without one, EnsureVideo runs headless.
bool DisplayAvailable();

// Starts SDL's video and event subsystems once (choosing the offscreen
// driver when there is no display, see above). True when video is running.
bool EnsureVideo();

// A run that nobody watches (the program's --headless): its windows get no
// OpenGL drawable, SDL loads no OpenGL library and CreateGLContext
// (platform/GL) answers null, so nothing is presented and no graphics driver
// is loaded. Set before video starts; tests that present leave it off.
void SetHeadlessVideo(bool headless);
bool HeadlessVideo();

// Creates a hidden window whose content covers `globalContentBounds`. The
// port's portRect is the content size at the origin. paramErr for a null
// out or bounds or an empty rect; errWindowNotFound when SDL cannot make the
// window (*out is null then). The new window is the front window.
OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* globalContentBounds,
                         WindowRef* out);
// Destroys the window and its port. Null does nothing.
void DisposeWindow(WindowRef window);

void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
Boolean IsWindowVisible(WindowRef window);
// SelectWindow brings the window to the front and gives it the input focus.
void SelectWindow(WindowRef window);
void BringToFront(WindowRef window);
// Moves the content's top-left to global (h, v); with `front` also brings it
// to the front.
void MoveWindow(WindowRef window, SInt16 h, SInt16 v, Boolean front);
// Resizes the content to width x height (the top-left stays); the port's
// portRect follows. Non-positive sizes are ignored.
void SizeWindow(WindowRef window, SInt16 width, SInt16 height, Boolean update);
void SetWTitle(WindowRef window, ConstStr255Param title);
void GetWTitle(WindowRef window, Str255 title);
// The reference constant: any pointer, at full width.
void SetWRefCon(WindowRef window, void* refCon);
void* GetWRefCon(WindowRef window);
OSStatus SetWindowContentColor(WindowRef window, const RGBColor* color);
OSStatus GetWindowContentColor(WindowRef window, RGBColor* color);
// The content (and, without decorations, the structure) rectangle in global
// coordinates. errInvalidWindowRef for a null window, paramErr for a null
// rect or another region code.
OSStatus GetWindowBounds(WindowRef window, WindowRegionCode region, Rect* bounds);
// The window class given at creation.
WindowClass GetWindowClass(WindowRef window);

// The window list, front to back, hidden windows included.
WindowRef FrontWindow();
WindowRef GetNextWindow(WindowRef window);
Boolean IsWindowCollapsed(WindowRef window);

// Which part of which window lies under a global point: inMenuBar within the
// top 22 pixels of display 0 while the menu bar is shown, else inContent for
// the frontmost visible window whose content holds the point, else inDesk
// (with *window null).
WindowPartCode FindWindow(Point globalPoint, WindowRef* window);
// The desktop's window manager moves windows; these only select the window
// and report the click as done.
void DragWindow(WindowRef window, Point startPoint, const Rect* boundsRect);
Boolean TrackGoAway(WindowRef window, Point startPoint);
Boolean TrackBox(WindowRef window, Point startPoint, WindowPartCode part);

// A window's pixels never move: these succeed and do nothing.
OSErr LockPortBits(GrafPtr port);
OSErr UnlockPortBits(GrafPtr port);

// Between global coordinates and those of the current port's window
// (unchanged when the current port is no window's).
void GlobalToLocal(Point* point);
void LocalToGlobal(Point* point);
// The window whose port is `port`, or null.
WindowRef GetWindowFromPort(CGrafPtr port);

// The window of an SDL window ID (from SDL events), or null.
WindowRef WindowFromSDLID(UInt32 sdlWindowID);
// The SDL_Window* of a window, or null.
void* WindowSDLHandle(WindowRef window);
// Switches the window to the desktop's full screen (SDL's desktop full
// screen: the display mode is never changed) and back. The content rectangle
// follows the window's real size.
void SetFullScreenWindow(WindowRef window, bool on);
bool IsFullScreenWindow(WindowRef window);
// For tests: posts the size-changed event the desktop sends for the window
// (0 x 0 for a minimised window on some desktops) through SDL's queue.
void PostWindowSizeEventForTesting(WindowRef window, SInt32 width, SInt32 height);

// Counts the times the window's content may have been lost: shown, resized,
// switched to or from full screen, uncovered or restored (as the desktop
// reports through SDL's queue, whoever pumps it). A presenter that skips
// frames equal to the last one shown draws again when this has changed.
UInt32 GetWindowExposures(WindowRef window);

// Called by DisposeWindow before a window goes (the control toolkit forgets
// the window's controls and handlers). One hook; null removes it.
using WindowDisposeHook = void (*)(WindowRef window);
void SetWindowDisposeHook(WindowDisposeHook hook);

// Copies a software window's port onto its SDL window (nothing for other
// windows or without an SDL window).
void PresentWindowPort(WindowRef window);
// Puts the ports of the windows the display has shown or uncovered since
// (their pixels are not kept by the display) on screen again; the event pump
// calls it.
void PresentExposedWindows();
// The name of SDL's video driver ("x11", "offscreen" ...), or "" when video
// is not running.
const char* VideoDriverName();

// The desktop of display 0 in global coordinates (640 x 480 when video
// cannot start).
Rect MainScreenBounds();

}  // namespace mac
