// QuickDraw as the engine's drawing code sees it: pixmaps, graphics ports,
// offscreen graphics worlds, the current port and device, the port's text
// settings, rectangles, the pen and its shapes, clipping and CopyBits. Only
// what the engine calls. Regions are in platform/Regions.h, colour tables,
// colour matching and palettes in platform/ColorTables.h.
//
// Pixels: 8-bit pixels are indexes into the pixmap's colour table; 16-bit
// pixels are x-5-5-5 (red in bits 10-14, green 5-9, blue 0-4) and 32-bit
// pixels x-8-8-8 (red in bits 16-23), both in this machine's byte order.
// Other depths are not drawn into or copied.
#pragma once

#include "platform/MacTypes.h"

namespace mac {

struct ColorTable;
using CTabHandle = ColorTable**;
struct Palette;
using PaletteHandle = Palette**;

// A region (platform/Regions.h). The port owns its clip region through an
// OwnedRgn; a null one is the wide-open clip.
struct OpaqueRgnHandle;
using RgnHandle = OpaqueRgnHandle*;
struct RgnDeleter {
    void operator()(OpaqueRgnHandle* rgn) const;
};
// The one owner of a region: deletes it when reset or destroyed; moved, never
// copied. (Written out here so that every user of this header does not pull
// in the standard library's smart pointers for it.)
class OwnedRgn {
public:
    OwnedRgn() = default;
    explicit OwnedRgn(OpaqueRgnHandle* rgn) : rgn_(rgn) {}
    OwnedRgn(OwnedRgn&& other) noexcept : rgn_(other.release()) {}
    OwnedRgn& operator=(OwnedRgn&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    OwnedRgn(const OwnedRgn&) = delete;
    OwnedRgn& operator=(const OwnedRgn&) = delete;
    ~OwnedRgn() { reset(); }

    OpaqueRgnHandle* get() const { return rgn_; }
    OpaqueRgnHandle& operator*() const { return *rgn_; }
    OpaqueRgnHandle* operator->() const { return rgn_; }
    explicit operator bool() const { return rgn_ != nullptr; }
    OpaqueRgnHandle* release()
    {
        OpaqueRgnHandle* rgn = rgn_;
        rgn_ = nullptr;
        return rgn;
    }
    void reset(OpaqueRgnHandle* rgn = nullptr)
    {
        OpaqueRgnHandle* old = rgn_;
        rgn_ = rgn;
        if (old && old != rgn) RgnDeleter{}(old);
    }

private:
    OpaqueRgnHandle* rgn_ = nullptr;
};

// A pixmap: pixels at baseAddr, rows of (rowBytes & 0x7FFF) bytes. The top
// bit of rowBytes marks a pixmap (as opposed to a bitmap).
struct PixMap {
    Ptr baseAddr;
    SInt16 rowBytes;
    Rect bounds;
    SInt16 pixelSize;  // 8, 16 or 32
    ColorTable** pmTable;
};
using PixMapPtr = PixMap*;
using PixMapHandle = PixMap**;
// CopyBits takes what the toolbox calls bitmaps; here every bitmap is a
// pixmap, and its pixelSize says how its pixels are laid out.
using BitMap = PixMap;

constexpr SInt16 kPixMapFlag = SInt16(0x8000);

inline Ptr GetPixBaseAddr(PixMapHandle pm) { return pm ? (*pm)->baseAddr : nullptr; }
inline SInt32 GetPixRowBytes(PixMapHandle pm) { return (*pm)->rowBytes & 0x7FFF; }
inline SInt16 GetPixDepth(PixMapHandle pm) { return (*pm)->pixelSize; }
inline Rect* GetPixBounds(PixMapHandle pm, Rect* bounds)
{
    *bounds = (*pm)->bounds;
    return bounds;
}

// A QuickDraw colour: 16 bits a channel. Construction leaves it unset.
struct RGBColor {
    UInt16 red;
    UInt16 green;
    UInt16 blue;
};

// A graphics device: the pixels it shows and where it lies on the desktop.
struct GDevice {
    PixMapHandle gdPMap;
    Rect gdRect;
};
using GDPtr = GDevice*;
using GDHandle = GDevice**;

using Style = UInt8;  // text face bits: bold 1, italic 2, underline 4 ...
using StyleParameter = SInt16;
constexpr Style normal = 0;

// Transfer modes. CopyBits draws srcCopy, transparent and ditherCopy (which
// is srcCopy here, apart from its averaging halving); the pen draws the
// pattern modes with its solid pattern.
constexpr SInt16 srcCopy = 0;
constexpr SInt16 srcOr = 1;
constexpr SInt16 srcXor = 2;
constexpr SInt16 srcBic = 3;
constexpr SInt16 patCopy = 8;
constexpr SInt16 patOr = 9;
constexpr SInt16 patXor = 10;
constexpr SInt16 patBic = 11;
constexpr SInt16 notPatCopy = 12;
constexpr SInt16 notPatOr = 13;
constexpr SInt16 notPatXor = 14;
constexpr SInt16 notPatBic = 15;
constexpr SInt16 transparent = 36;
constexpr SInt16 ditherCopy = 64;

// A colour graphics port: what it draws into, its text settings and its
// drawing state. A new port starts with font 0 (the system font), plain face,
// mode srcOr and size 0 (the font's default size); a black foreground and a
// white background; the pen at (0, 0), 1 x 1, patCopy and visible; no clip
// limit and no palette.
struct OpaqueGrafPtr {
    PixMapHandle portPixMap;  // null for the screen port
    Rect portRect;
    SInt16 txFont = 0;
    Style txFace = normal;
    SInt16 txMode = srcOr;
    SInt16 txSize = 0;
    RGBColor rgbFgColor{0, 0, 0};
    RGBColor rgbBkColor{0xFFFF, 0xFFFF, 0xFFFF};
    Point pnLoc{0, 0};
    Point pnSize{1, 1};  // v is the pen's height, h its width
    SInt16 pnMode = patCopy;
    SInt16 pnVis = 0;  // the pen draws while this is 0 or more
    OwnedRgn clipRgn{};  // null: nothing is clipped
    PaletteHandle palette = nullptr;
};
using GrafPtr = OpaqueGrafPtr*;
using CGrafPtr = OpaqueGrafPtr*;
using GWorldPtr = OpaqueGrafPtr*;
using GWorldFlags = UInt32;
// NewGWorld leaves the pixels as they are instead of clearing them.
constexpr GWorldFlags kGWorldPixelsUncleared = 1u << 31;
// Where NewGWorld puts the first pixel: a multiple of this many bytes.
constexpr SInt32 kGWorldPixelAlignment = 32;

// A window as QuickDraw sees it: the port its content is drawn through. The
// window manager's record holds one of these.
struct OpaqueWindowPtr {
    CGrafPtr port;
};
using WindowRef = OpaqueWindowPtr*;
inline CGrafPtr GetWindowPort(WindowRef window) { return window ? window->port : nullptr; }

// The main screen's device and the port that is current before any other.
GDHandle GetMainDevice();
CGrafPtr GetScreenPort();

// Creates an offscreen world with a pixmap of `depth` bits (8, 16 or 32)
// covering `bounds` (whose top-left is the pixmap's local origin). Its pixels
// start as zero bytes, unless `flags` holds kGWorldPixelsUncleared (for a
// caller that fills them at once): then they are whatever the memory held.
// The first pixel lies on a 32-byte boundary; rows are 16-byte aligned. An
// 8-bit world gets its own copy of `table` (seed included), or of the
// standard 8-bit table when table is null; deeper worlds have no table. The
// device and the other flags are accepted and not used. Returns paramErr for another depth, an empty bounds or rows longer
// than 0x7FF0 bytes, memFullErr when memory runs out; *world is null then.
OSErr NewGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, CTabHandle table, GDHandle device,
                GWorldFlags flags);
// The same over pixels the caller owns: `pixelFormat` is the depth (8, 16 or
// 32), `rowBytes` the distance between rows (at least a row's pixels, below
// 0x8000). The world never frees the buffer. paramErr for a null buffer, a
// bad depth, bounds or row length.
OSErr NewGWorldFromPtr(GWorldPtr* world, UInt32 pixelFormat, const Rect* bounds, CTabHandle table,
                       GDHandle device, GWorldFlags flags, Ptr buffer, SInt32 rowBytes);
// Releases the world, its pixels (unless the caller owns them), the colour
// table its pixmap holds at that time and its clip region. Disposing the
// current world makes the screen port and the main device current.
void DisposeGWorld(GWorldPtr world);
PixMapHandle GetGWorldPixMap(GWorldPtr world);
GDHandle GetGWorldDevice(GWorldPtr world);
PixMapHandle GetPortPixMap(CGrafPtr port);
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
// Offscreen pixels never move here: locking always succeeds.
inline Boolean LockPixels(PixMapHandle) { return kTrue; }
inline void UnlockPixels(PixMapHandle) {}

// The offscreen world whose pixmap is `pixmap`, or null. (A platform query
// behind the engine's pixmap registry.)
GWorldPtr FindGWorldOfPixMap(PixMapHandle pixmap);

// The current port and device. A null device makes an offscreen world's own
// device current (the main device for other ports); a null port is ignored.
void SetGWorld(CGrafPtr port, GDHandle device);
void GetGWorld(CGrafPtr* port, GDHandle* device);
GDHandle GetGDevice();

// Text settings of the current port, and those of any port.
void TextFont(SInt16 font);
void TextFace(StyleParameter face);
void TextMode(SInt16 mode);
void TextSize(SInt16 size);
SInt16 GetPortTextFont(CGrafPtr port);
Style GetPortTextFace(CGrafPtr port);
SInt16 GetPortTextMode(CGrafPtr port);
SInt16 GetPortTextSize(CGrafPtr port);

// The intersection of a and b in out; false (and an empty out) when they do
// not meet.
bool SectRect(const Rect* a, const Rect* b, Rect* out);
bool EmptyRect(const Rect* r);
void SetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void OffsetRect(Rect* r, SInt16 dh, SInt16 dv);
// Moves the left and right edges in by dh and the top and bottom in by dv
// (negative values grow the rect); a result that is empty becomes (0,0,0,0).
void InsetRect(Rect* r, SInt16 dh, SInt16 dv);
// The smallest left and top and the largest right and bottom of the two (an
// empty rect is not singled out).
void UnionRect(const Rect* a, const Rect* b, Rect* out);
bool EqualRect(const Rect* a, const Rect* b);
// Whether the pixel whose top-left corner is pt lies inside r.
bool PtInRect(Point pt, const Rect* r);
// Maps a point (or a rect's corners) from srcRect onto dstRect, scaling
// linearly: h = dst.left + (h - src.left) x dst width / src width, the
// quotient truncated toward zero; likewise v. Same-sized rects translate.
void MapPt(Point* pt, const Rect* srcRect, const Rect* dstRect);
void MapRect(Rect* r, const Rect* srcRect, const Rect* dstRect);

// ---------------------------------------------------------------------------
// Colours of the current port. The foreground colour is what the pen paints,
// the background colour what erasing paints and what transparent copies skip.
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);

// One pixel of the current port, in local coordinates. SetCPixel paints the
// colour (matched to the pixmap's depth and table) unless the pixel lies
// outside the port's pixmap, port rect or clip region; GetCPixel gives the
// colour of the pixel, black outside the pixmap.
void SetCPixel(SInt16 h, SInt16 v, const RGBColor* color);
void GetCPixel(SInt16 h, SInt16 v, RGBColor* color);

// ---------------------------------------------------------------------------
// The pen of the current port. Lines are drawn with the pen's top-left corner
// following the line, both end points included, so a w x h pen paints w x h
// rects along it; a pen of zero width or height draws nothing.
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
void LineTo(SInt16 h, SInt16 v);
void Line(SInt16 dh, SInt16 dv);
void GetPen(Point* pt);
void PenSize(SInt16 width, SInt16 height);
// patCopy and patOr paint the foreground colour, patXor inverts the pixels'
// colour bits, patBic and notPatCopy paint the background colour; the other
// notPat modes leave the pixels (the pen's pattern is solid). Modes 0-7 act
// as the pattern modes 8-15; any other mode acts as patCopy.
void PenMode(SInt16 mode);
// 1 x 1, patCopy; the location and the visibility stay.
void PenNormal();
void HidePen();
void ShowPen();

// Shapes in the current port, in local coordinates, limited to the port's
// pixmap, port rect and clip region. Paint uses the pen's mode, Erase paints
// the background colour, Invert inverts the colour bits (8 bits of an index,
// the 15 of a 16-bit pixel, the 24 of a 32-bit one). Frame draws an outline
// inside the shape, as wide as the pen is wide and as tall as it is tall.
// Nothing is drawn while the pen is hidden (as it is while a region is being
// recorded: then the frames and lines add their outlines to the region).
// Ovals and round-rect corners fill the pixels whose row centre lies inside
// the ellipse, rounded to the nearest column, symmetric on both axes.
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void InvertRect(const Rect* r);
void FrameRect(const Rect* r);
void PaintOval(const Rect* r);
void EraseOval(const Rect* r);
void InvertOval(const Rect* r);
void FrameOval(const Rect* r);
// ovalWidth and ovalHeight are the diameters of the corners' ovals (limited to
// the rect's size; a zero diameter makes square corners).
void PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void EraseRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void InvertRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);

// The clip region of the current port (SetClip copies the region in, GetClip
// copies it out; a port without a limit gives the rect -32768..32767), and of
// any port.
void SetClip(RgnHandle rgn);
void GetClip(RgnHandle rgn);
void ClipRect(const Rect* r);
RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle rgn);
void SetPortClipRegion(CGrafPtr port, RgnHandle rgn);

// ---------------------------------------------------------------------------
// CopyBits: copies srcRect of src onto dstRect of dst (each in its pixmap's
// coordinates), scaling by the nearest pixel when the rects differ in size
// (destination pixel x takes source column srcRect.left + (x - dstRect.left) x
// source width / destination width, truncated; rows likewise). Only source
// pixels inside src's bounds are read; destination pixels whose source pixel
// lies outside are left alone. The destination is limited to dst's bounds, to
// maskRgn (destination coordinates) when given and, when dst is the current
// port's pixmap, to the port rect and clip region. The rects may overlap in
// one pixmap: the source is read as it was before the copy.
//
// Modes: srcCopy and ditherCopy copy; a ditherCopy to exactly half the
// source's width and height between two 16-bit or two 32-bit pixmaps makes
// each destination pixel the rounded mean, channel by channel, of its 2 x 2
// source block (16 bits: the top bit from the block's first pixel; a block
// reaching past the source's bounds gives its first pixel, or nothing when
// that lies outside too). transparent copies every source pixel
// except those of the current port's background colour (compared in the
// source's colour bits). Other modes copy as srcCopy does.
//
// Depths: 16- and 32-bit pixels copy to their own depth bit for bit; 16 to 32
// bits widens each 5-bit channel c to (c << 3) | (c >> 2), 32 to 16 keeps each
// channel's top 5 bits; 8-bit pixels take their colour from the source's
// table, and pixels become 8-bit through the nearest colour of the
// destination's table. Between two 8-bit pixmaps indexes are copied as they
// are when the tables' seeds are equal, else matched by colour. A null table
// is the standard 8-bit table (seed 8).
void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn);
// The port's pixmap as CopyBits takes it (null for the screen port).
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);

// Called at the start of every CopyBits while set, with CopyBits' arguments:
// the pictures unit records the copy into the picture open on the current
// port. CopyBits still draws afterwards.
using PictureRecorderProc = void (*)(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect,
                                     const Rect* dstRect, SInt16 mode, RgnHandle maskRgn);
extern PictureRecorderProc gPictureRecorder;

}  // namespace mac
