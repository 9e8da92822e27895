// Picture, pixel, rectangle and number services of the program utilities
// (HV_ProgramUtils): recording a picture of a pixmap, mirroring, copying,
// masking and tiling pixmaps, keeping rectangles and points inside bounds,
// drawing a string with colour, shadow, background and alignment, and a few
// integer routines.
//
// Pixel routines take rectangles in the pixmap's own coordinates (those of
// its bounds) and never touch a pixel outside the pixmap.
#pragma once

#include "engine/core/Files.h"
#include "platform/MacTypes.h"
#include "platform/Pictures.h"
#include "platform/QuickDraw.h"
#include "platform/Regions.h"
#include "platform/Windows.h"

// Records a picture of `rect` of the pixmap: with the pixmap's world made the
// current port (the port is pushed and popped), opens a picture framed by
// rect, copies rect of the pixmap onto itself and closes it. Null when the
// pixmap has no world or the picture cannot be opened.
mac::PicHandle MakePicture(mac::PixMapHandle pixmap, const Rect* rect);

// Mirrors `rect` of a 16-bit pixmap left to right (clipped to the pixmap; an
// odd width leaves the middle pixel). Nothing for another depth.
void FlipPixels(mac::PixMapHandle pixmap, const Rect* rect);

// Copies the bytes of srcRect of an 8-bit pixmap to dstRect of another. The
// destination rect is clipped to the destination pixmap and to `clip` (when
// not null), the source rect to the source pixmap, each cut as the other is.
// Nothing is copied when the rects differ in size, nothing is left, or either
// pixmap is not 8 bits deep.
void CopyRect(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect, const Rect* clip);

// Makes a one-bit mask of an 8-bit image: every non-zero source byte sets the
// matching bit (most significant first) of the one-bit destination. Mode 0
// first clears the bits of the destination rect, mode 1 adds to them. A
// destination that is not one bit deep, or rects of unequal size, are fatal.
// The destination rect is clipped to the destination pixmap, the source rect
// to the source pixmap. Nothing for a source that is not 8 bits deep.
void CopyBlack(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect,
               unsigned char mode);

// Tiles srcRect of src over dstRect of dst with CopyBits (copy mode), row by
// row from the top-left; a tile is placed while its left (top) edge is inside
// dstRect, so the last column and row may reach past it. Nothing when one tile
// is wider or taller than dstRect.
void ApplyTexture(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect);

// Moves r horizontally, keeping its width, so that it starts no further left
// than bounds and then ends no further right (a rect wider than bounds ends on
// its right edge). True when it moved.
bool ContainRectH(Rect* r, const Rect* bounds);
// The same vertically.
bool ContainRectV(Rect* r, const Rect* bounds);
// Both; true when either moved.
bool ContainRect(Rect* r, const Rect* bounds);
// Clamps h into left .. right - 1 and v into top .. bottom - 1; true when changed.
bool ContainPoint(Point* p, const Rect* bounds);

// r = (left, top) to (left + width, top + height); returns r.
Rect* SetRect2(Rect* r, SInt16 left, SInt16 top, SInt16 width, SInt16 height);

// Separates two overlapping rects along the axis of smaller penetration
// (vertically when the horizontal one is at least the vertical one), towards
// the side needing the smaller move. Mode 0 moves r alone until it touches
// other; any other mode moves r and other apart a pixel at a time,
// alternately (r first), until they no longer overlap. Nothing when they do
// not overlap.
void ForceRect(Rect* r, Rect* other, unsigned char mode);

// Stores a new empty region where `region` points.
void CreateRegion(mac::RgnHandle* region);

// Draws a length-prefixed string in the current port and returns its box.
// With h or v -32768 the text goes at the pen, the box being the text's extent
// grown by margin, and no background is painted; otherwise the box has its
// top-left at (h, v) and the text is inset by margin. justify 1 centres the box
// on h, 2 ends it at h. backColor, textColor and shadowColor are entries of
// mainCLUT, -1 for none: the box is painted in backColor, the text is first
// drawn in shadowColor with outline and condense added to the face, then in
// textColor (the foreground colour is restored afterwards).
Rect DrawString2(const unsigned char* text, SInt16 h, SInt16 v, char justify, SInt16 backColor, SInt16 textColor,
                 SInt16 margin, SInt16 shadowColor);
// The same with the decimal form of `number`.
Rect DrawString2(SInt32 number, SInt16 h, SInt16 v, char justify, SInt16 backColor, SInt16 textColor, SInt16 margin,
                 SInt16 shadowColor);

// The smallest x from a x c / b on with b x x / c == a: the value on a scale of
// c that maps back to a on a scale of b. When there is none (or b or c is not
// positive), a x c / b (0 for a zero b).
SInt16 StretchNum(SInt16 a, SInt16 b, SInt16 c);
// Adds delta to *n and wraps the result once into low .. high.
void LoopNumber(SInt32* n, SInt32 delta, SInt32 low, SInt32 high);
// 2 to the power n - 1 as a signed 16-bit number for n in 1 .. 16; else 0.
SInt16 DoubleNum(SInt16 n);
// 1 + the halvings that bring n down to 1, for n >= 1; 0 for n <= 0.
SInt16 UnDoubleNum(SInt32 n);
// True when n <= low + |high - low| / 2.
bool LowNumCloser(SInt16 n, SInt16 low, SInt16 high);

// The address of the pixel at local (0, 0) of the window's port pixmap: the
// base address less top x row bytes less left x bytes per pixel. Null for a
// null window or port. The address may lie outside the pixels; only offsets
// that land inside the port's bounds may be used through it.
Ptr GetWindowBufferBaseAddr(mac::WindowRef window);

// Kept for the engine's interface; they draw nothing.
void FlushBufferedGWorld(mac::CGrafPtr world, mac::WindowRef window, mac::RgnHandle region);
void FlushBufferedGWorld(mac::CGrafPtr world, mac::WindowRef window, const Rect* rect);

// Saves the default volume and folder in *oldVRefNum and *oldDirID (either may
// be null) and makes the given ones the default. Returns HGetVol's error, and
// then changes nothing.
OSErr SetDefault(SInt16 vRefNum, SInt32 dirID, SInt16* oldVRefNum, SInt32* oldDirID);
// Makes the given volume and folder the default again.
void RestoreDefault(SInt16 vRefNum, SInt32 dirID);

// ---------------------------------------------------------------------------
// Frame presentation and windows.

// FlushToScreen and the video table, which present the build pixmap, are
// with the OpenGL presentation (engine/app/OpenGL).

// Centres the main window of width x height on the main device, storing its
// corner in offsH, offsV and windCORN. Without a main window the program
// stops.
void SetMainWindow(SInt16 width, SInt16 height);
// Gives the window (and its colour table) a black or white content colour.
// Either on blackWind is fatal.
void BlackenWindow(mac::WindowRef window, mac::WCTabHandle table);
void UnBlackenWindow(mac::WindowRef window, mac::WCTabHandle table);
// Blackens, shows and un-blackens the window (no white flash).
void ShowWindowBlack(mac::WindowRef window, mac::WCTabHandle table);
void LockWindow(mac::WindowRef window);
void UnlockWindow(mac::WindowRef window);
// The number of windows in the window list.
SInt16 CountWindows();

// ---------------------------------------------------------------------------
// Picture files and the busy cursor.

// Reads a picture file (a ".pct" file) into a new picture handle; 0, or the
// error with *picture null.
OSErr LoadPictFile(mac::PicHandle* picture, FileClass* file);
// The same for `path` inside `folder` (null: the resources folder; when that
// is unknown too nothing happens and 0 is returned). A path that names no
// file gives -1. `bounds`, when not null, receives the picture's frame.
OSErr LoadPictFile(mac::PicHandle* picture, const char* path, Rect* bounds, const char* folder);
// Load a picture file from the resources folder and draw it with the
// matching picture placer, then release it; they return the rect drawn (an
// empty rect when the file cannot be read). _Point takes the data-parameter
// centre flag and resets the data parameters.
Rect PlacePictFile_Rect(const char* path, mac::PixMapHandle pixMap, const Rect* rect, mac::WindowRef window,
                        Rect* bounds);
Rect PlacePictFile_Coord(const char* path, mac::PixMapHandle pixMap, SInt16 left, SInt16 top, SInt16 right,
                         SInt16 bottom, mac::WindowRef window, Rect* bounds);
Rect PlacePictFile_Point(const char* path, mac::PixMapHandle pixMap, SInt16 h, SInt16 v, mac::WindowRef window,
                         Rect* drawn);
Rect PlacePictFile_Base(const char* path, mac::PixMapHandle pixMap, Rect* rect, mac::WindowRef window, Rect* bounds);

// Animates the engine's busy cursors ('CURS' 2000 to 2003 of the engine's
// resource file) for `ticks` ticks, one step every delay + 1 ticks. A
// missing cursor is fatal.
void BeachballCursor(SInt32 ticks, char delay);
