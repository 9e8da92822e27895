#include "platform/QuickDraw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <type_traits>
#include <vector>

#include "platform/ColorTables.h"
#include "platform/PixelMemory.h"
#include "platform/QuickDrawInternal.h"
#include "platform/Regions.h"

namespace mac {
namespace {

// An offscreen world: its port, its pixmap behind a master pointer (so the
// pixmap handle stays valid as long as the world), and its own device.
struct OffscreenWorld : OpaqueGrafPtr {
    PixMap pixMap{};
    PixMap* pixMapMaster = nullptr;
    GDevice device{};
    GDevice* deviceMaster = nullptr;
    Ptr pixelBlock = nullptr;  // the block the pixels lie in, when the world owns them
    OffscreenWorld* next = nullptr;  // live worlds, newest first
};

OffscreenWorld* liveWorlds = nullptr;

GDevice mainDevice{nullptr, Rect{0, 0, 480, 640}};
GDevice* mainDeviceMaster = &mainDevice;
OpaqueGrafPtr screenPort{nullptr, Rect{0, 0, 480, 640}};

CGrafPtr currentPort = &screenPort;
GDHandle currentDevice = &mainDeviceMaster;

OffscreenWorld* AsOffscreen(CGrafPtr port)
{
    for (OffscreenWorld* w = liveWorlds; w; w = w->next)
        if (w == port) return w;
    return nullptr;
}

bool SupportedDepth(SInt32 depth) { return depth == 8 || depth == 16 || depth == 32; }

// Makes the world over `pixels`, which lie in `block` when the world owns
// them (null when the caller does).
OSErr MakeWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, CTabHandle table, Ptr pixels, SInt32 rowBytes,
                Ptr block)
{
    CTabHandle ownTable = nullptr;
    if (depth == 8) {
        ownTable = CopyColorTable(table);
        if (!ownTable) return memFullErr;
    }
    OffscreenWorld* w = new OffscreenWorld;
    w->pixMap.baseAddr = pixels;
    w->pixMap.rowBytes = SInt16(rowBytes | kPixMapFlag);
    w->pixMap.bounds = *bounds;
    w->pixMap.pixelSize = depth;
    w->pixMap.pmTable = ownTable;
    w->pixelBlock = block;
    w->pixMapMaster = &w->pixMap;
    w->portPixMap = &w->pixMapMaster;
    w->portRect = *bounds;
    w->device.gdPMap = w->portPixMap;
    w->device.gdRect = *bounds;
    w->deviceMaster = &w->device;
    w->next = liveWorlds;
    liveWorlds = w;
    *world = w;
    return noErr;
}

}  // namespace

GDHandle GetMainDevice() { return &mainDeviceMaster; }
CGrafPtr GetScreenPort() { return &screenPort; }

OSErr NewGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, CTabHandle table, GDHandle, GWorldFlags flags)
{
    if (!world) return paramErr;
    *world = nullptr;
    if (!bounds || EmptyRect(bounds) || !SupportedDepth(depth)) return paramErr;
    SInt32 width = SInt32(bounds->right) - bounds->left;
    SInt32 height = SInt32(bounds->bottom) - bounds->top;
    SInt32 rowBytes = (width * (depth / 8) + 15) & ~15;
    if (rowBytes > 0x7FF0) return paramErr;

    // The first pixel on a 32-byte boundary, as the blitters' aligned rows
    // want it (so that a caller asking for alignment need not make the
    // pixels again).
    const Size bytes = Size(rowBytes) * height + (kGWorldPixelAlignment - 1);
    Ptr block = NewPixelBlock(bytes, !(flags & kGWorldPixelsUncleared));
    if (!block) return memFullErr;
    const uintptr_t misalign = reinterpret_cast<uintptr_t>(block) % kGWorldPixelAlignment;
    Ptr pixels = block + (misalign ? kGWorldPixelAlignment - misalign : 0);
    OSErr err = MakeWorld(world, depth, bounds, table, pixels, rowBytes, block);
    if (err != noErr) DisposePixelBlock(block);
    return err;
}

OSErr NewGWorldFromPtr(GWorldPtr* world, UInt32 pixelFormat, const Rect* bounds, CTabHandle table, GDHandle,
                       GWorldFlags, Ptr buffer, SInt32 rowBytes)
{
    if (!world) return paramErr;
    *world = nullptr;
    if (!bounds || EmptyRect(bounds) || !buffer || !SupportedDepth(SInt32(pixelFormat))) return paramErr;
    SInt16 depth = SInt16(pixelFormat);
    SInt32 width = SInt32(bounds->right) - bounds->left;
    if (rowBytes < width * (depth / 8) || rowBytes >= 0x8000) return paramErr;
    return MakeWorld(world, depth, bounds, table, buffer, rowBytes, nullptr);
}

void DisposeGWorld(GWorldPtr world)
{
    OffscreenWorld* w = AsOffscreen(world);
    if (!w) return;
    for (OffscreenWorld** link = &liveWorlds; *link; link = &(*link)->next) {
        if (*link == w) {
            *link = w->next;
            break;
        }
    }
    if (currentPort == w) {
        currentPort = &screenPort;
        currentDevice = &mainDeviceMaster;
    } else if (currentDevice == &w->deviceMaster) {
        currentDevice = &mainDeviceMaster;
    }
    DisposePixelBlock(w->pixelBlock);
    DisposeCTable(w->pixMap.pmTable);
    delete w;
}

PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world ? world->portPixMap : nullptr; }

GDHandle GetGWorldDevice(GWorldPtr world)
{
    OffscreenWorld* w = AsOffscreen(world);
    return w ? &w->deviceMaster : &mainDeviceMaster;
}

PixMapHandle GetPortPixMap(CGrafPtr port) { return port ? port->portPixMap : nullptr; }

Rect* GetPortBounds(CGrafPtr port, Rect* bounds)
{
    *bounds = port->portRect;
    return bounds;
}

GWorldPtr FindGWorldOfPixMap(PixMapHandle pixmap)
{
    if (!pixmap) return nullptr;
    for (OffscreenWorld* w = liveWorlds; w; w = w->next)
        if (w->portPixMap == pixmap) return w;
    return nullptr;
}

void SetGWorld(CGrafPtr port, GDHandle device)
{
    if (!port) return;
    currentPort = port;
    if (device) {
        currentDevice = device;
    } else {
        OffscreenWorld* w = AsOffscreen(port);
        currentDevice = w ? &w->deviceMaster : &mainDeviceMaster;
    }
}

void GetGWorld(CGrafPtr* port, GDHandle* device)
{
    if (port) *port = currentPort;
    if (device) *device = currentDevice;
}

GDHandle GetGDevice() { return currentDevice; }

void TextFont(SInt16 font) { currentPort->txFont = font; }
void TextFace(StyleParameter face) { currentPort->txFace = Style(face); }
void TextMode(SInt16 mode) { currentPort->txMode = mode; }
void TextSize(SInt16 size) { currentPort->txSize = size; }
SInt16 GetPortTextFont(CGrafPtr port) { return port->txFont; }
Style GetPortTextFace(CGrafPtr port) { return port->txFace; }
SInt16 GetPortTextMode(CGrafPtr port) { return port->txMode; }
SInt16 GetPortTextSize(CGrafPtr port) { return port->txSize; }

bool EmptyRect(const Rect* r) { return r->bottom <= r->top || r->right <= r->left; }

bool SectRect(const Rect* a, const Rect* b, Rect* out)
{
    Rect r;
    r.top = std::max(a->top, b->top);
    r.left = std::max(a->left, b->left);
    r.bottom = std::min(a->bottom, b->bottom);
    r.right = std::min(a->right, b->right);
    if (EmptyRect(&r)) r = Rect{0, 0, 0, 0};
    *out = r;
    return !EmptyRect(out);
}

void SetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) { *r = Rect{top, left, bottom, right}; }

void OffsetRect(Rect* r, SInt16 dh, SInt16 dv)
{
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom + dv);
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right + dh);
}


void InsetRect(Rect* r, SInt16 dh, SInt16 dv)
{
    Rect out{SInt16(r->top + dv), SInt16(r->left + dh), SInt16(r->bottom - dv), SInt16(r->right - dh)};
    *r = EmptyRect(&out) ? Rect{0, 0, 0, 0} : out;
}

void UnionRect(const Rect* a, const Rect* b, Rect* out)
{
    *out = Rect{std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
                std::max(a->right, b->right)};
}

bool EqualRect(const Rect* a, const Rect* b) { return *a == *b; }

bool PtInRect(Point pt, const Rect* r)
{
    return pt.h >= r->left && pt.h < r->right && pt.v >= r->top && pt.v < r->bottom;
}

void MapPt(Point* pt, const Rect* srcRect, const Rect* dstRect)
{
    auto map = [](SInt32 x, SInt32 s0, SInt32 s1, SInt32 d0, SInt32 d1) {
        SInt32 sw = s1 - s0;
        return SInt16(d0 + (sw ? SInt32(SInt64(x - s0) * (d1 - d0) / sw) : x - s0));
    };
    pt->h = map(pt->h, srcRect->left, srcRect->right, dstRect->left, dstRect->right);
    pt->v = map(pt->v, srcRect->top, srcRect->bottom, dstRect->top, dstRect->bottom);
}

void MapRect(Rect* r, const Rect* srcRect, const Rect* dstRect)
{
    Point topLeft{r->top, r->left}, bottomRight{r->bottom, r->right};
    MapPt(&topLeft, srcRect, dstRect);
    MapPt(&bottomRight, srcRect, dstRect);
    *r = Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

// ---------------------------------------------------------------------------
// Drawing into the current port.

namespace {

// Where a port's drawing lands: its pixmap, limited to the pixmap's bounds
// and the port rect, and to its clip region when it has one.
struct DrawTarget {
    PixMap* pm = nullptr;
    Rect limit{};
    const Region* clip = nullptr;
};

bool TargetOf(CGrafPtr port, DrawTarget* t)
{
    if (!port || !port->portPixMap || !*port->portPixMap) return false;
    PixMap* pm = *port->portPixMap;
    if (!pm->baseAddr || !SupportedDepth(pm->pixelSize)) return false;
    if (!SectRect(&pm->bounds, &port->portRect, &t->limit)) return false;
    t->pm = pm;
    t->clip = port->clipRgn.get();
    return true;
}

SInt32 RowBytesOf(const PixMap* pm) { return pm->rowBytes & 0x7FFF; }

UInt8* RowAddress(const PixMap* pm, SInt32 y)
{
    return reinterpret_cast<UInt8*>(pm->baseAddr) + SInt64(y - pm->bounds.top) * RowBytesOf(pm);
}

// The bits that carry colour in a pixel of the depth.
UInt32 ColorMask(SInt16 depth) { return depth == 8 ? 0xFF : depth == 16 ? 0x7FFF : 0xFFFFFF; }

enum class Paint { kFore, kBack, kInvert, kNothing };

Paint PenPaint(SInt16 mode)
{
    SInt16 m = mode >= 0 && mode < 8 ? SInt16(mode + 8) : mode;
    switch (m) {
    case patXor: return Paint::kInvert;
    case patBic:
    case notPatCopy: return Paint::kBack;
    case notPatOr:
    case notPatXor:
    case notPatBic: return Paint::kNothing;
    default: return Paint::kFore;
    }
}

template <typename P>
void FillSpan(UInt8* row, SInt32 from, SInt32 to, bool invert, UInt32 value)
{
    P* p = reinterpret_cast<P*>(row);
    if (invert) {
        for (SInt32 x = from; x < to; ++x) p[x] = P(p[x] ^ value);
    } else if (sizeof(P) == 1) {
        std::memset(p + from, int(value), std::size_t(to - from));
    } else {
        // Wide pixels go through the C library's 32-bit fill, which is
        // vectorised where a plain loop is not: pixmaps are erased whole when
        // they are made, and the window's back buffer on every frame.
        if (sizeof(P) == 2 && from < to && (reinterpret_cast<std::uintptr_t>(p + from) & 2)) p[from++] = P(value);
        const std::size_t wide = std::size_t(to - from) * sizeof(P) / sizeof(wchar_t);
        const UInt32 pattern = sizeof(P) == 2 ? (value & 0xFFFF) * 0x10001u : value;
        std::wmemset(reinterpret_cast<wchar_t*>(p + from), wchar_t(pattern), wide);
        from += SInt32(wide * sizeof(wchar_t) / sizeof(P));
        if (from < to) p[from] = P(value);
    }
}
static_assert(sizeof(wchar_t) == 4, "the wide fill writes 32-bit patterns");

// Paints the shape's pixels inside the target: invert XORs value, else value
// is stored.
void FillRegion(const DrawTarget& t, const Region& shape, bool invert, UInt32 value)
{
    Region clipped;
    const Region* area = &shape;
    if (t.clip) {
        RegionCombine(shape, *t.clip, clipped, kRgnSect);
        area = &clipped;
    }
    const Rect& lim = t.limit;
    SInt16 depth = t.pm->pixelSize;
    for (const RgnBand& band : area->bands) {
        SInt32 top = std::max<SInt32>(band.top, lim.top), bottom = std::min<SInt32>(band.bottom, lim.bottom);
        const SInt32* xs = area->Spans(band);
        for (SInt32 y = top; y < bottom; ++y) {
            UInt8* row = RowAddress(t.pm, y);
            for (UInt32 i = 0; i < band.count; i += 2) {
                SInt32 from = std::max<SInt32>(xs[i], lim.left) - t.pm->bounds.left;
                SInt32 to = std::min<SInt32>(xs[i + 1], lim.right) - t.pm->bounds.left;
                if (from >= to) continue;
                if (depth == 8)
                    FillSpan<UInt8>(row, from, to, invert, value);
                else if (depth == 16)
                    FillSpan<UInt16>(row, from, to, invert, value);
                else
                    FillSpan<UInt32>(row, from, to, invert, value);
            }
        }
    }
}

void DrawShape(const Region& shape, Paint paint)
{
    CGrafPtr port = currentPort;
    DrawTarget t;
    if (paint == Paint::kNothing || port->pnVis < 0 || !TargetOf(port, &t)) return;
    SInt16 depth = t.pm->pixelSize;
    switch (paint) {
    case Paint::kInvert: FillRegion(t, shape, true, ColorMask(depth)); break;
    case Paint::kBack: FillRegion(t, shape, false, PixelOfColor(depth, t.pm->pmTable, port->rgbBkColor)); break;
    default: FillRegion(t, shape, false, PixelOfColor(depth, t.pm->pmTable, port->rgbFgColor)); break;
    }
}

Region RectShape(const Rect* r)
{
    Region shape;
    RegionSetRect(shape, r->left, r->top, r->right, r->bottom);
    return shape;
}

Region RoundRectShape(const Rect* r, SInt32 ovalWidth, SInt32 ovalHeight)
{
    Region shape;
    RegionRoundRect(shape, *r, ovalWidth, ovalHeight);
    return shape;
}

Region OvalShape(const Rect* r) { return RoundRectShape(r, SInt32(r->right) - r->left, SInt32(r->bottom) - r->top); }

// The outline of a round rect (an oval, a plain rect) drawn inside it by the
// current pen: the shape less the same shape inset by the pen.
void FrameShape(const Rect* r, SInt32 ovalWidth, SInt32 ovalHeight, bool oval)
{
    if (!r) return;
    CGrafPtr port = currentPort;
    Region outer = oval ? OvalShape(r) : RoundRectShape(r, ovalWidth, ovalHeight);
    if (RegionRecording()) {
        RecordRegionShape(outer);
        return;
    }
    SInt16 pw = port->pnSize.h, ph = port->pnSize.v;
    if (pw <= 0 || ph <= 0 || port->pnVis < 0) return;
    Rect inner{SInt16(r->top + ph), SInt16(r->left + pw), SInt16(r->bottom - ph), SInt16(r->right - pw)};
    Region hole;
    if (!EmptyRect(&inner))
        hole = oval ? OvalShape(&inner) : RoundRectShape(&inner, ovalWidth - 2 * pw, ovalHeight - 2 * ph);
    RegionCombine(outer, hole, outer, kRgnDiff);
    DrawShape(outer, PenPaint(port->pnMode));
}

// A line drawn by the pen: its top-left corner steps along the line from one
// end point to the other, both included.
void DrawLine(Point from, Point to)
{
    CGrafPtr port = currentPort;
    SInt32 pw = port->pnSize.h, ph = port->pnSize.v;
    if (pw <= 0 || ph <= 0 || port->pnVis < 0) return;
    SInt32 x = from.h, y = from.v;
    SInt32 dx = std::abs(SInt32(to.h) - x), dy = -std::abs(SInt32(to.v) - y);
    SInt32 sx = x < to.h ? 1 : -1, sy = y < to.v ? 1 : -1;
    SInt32 err = dx + dy;
    std::vector<RowSpan> spans;
    for (;;) {
        for (SInt32 row = 0; row < ph; ++row) spans.push_back(RowSpan{y + row, x, x + pw});
        if (x == to.h && y == to.v) break;
        SInt32 e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    Region shape;
    RegionFromSpans(spans, shape);
    DrawShape(shape, PenPaint(port->pnMode));
}

}  // namespace

void RGBForeColor(const RGBColor* color)
{
    if (color) currentPort->rgbFgColor = *color;
}

void RGBBackColor(const RGBColor* color)
{
    if (color) currentPort->rgbBkColor = *color;
}

void GetForeColor(RGBColor* color)
{
    if (color) *color = currentPort->rgbFgColor;
}

void GetBackColor(RGBColor* color)
{
    if (color) *color = currentPort->rgbBkColor;
}

void SetCPixel(SInt16 h, SInt16 v, const RGBColor* color)
{
    DrawTarget t;
    if (!color || !TargetOf(currentPort, &t)) return;
    Point pt{v, h};
    if (!PtInRect(pt, &t.limit) || (t.clip && !PtInRgn(pt, const_cast<Region*>(t.clip)))) return;
    UInt32 value = PixelOfColor(t.pm->pixelSize, t.pm->pmTable, *color);
    UInt8* row = RowAddress(t.pm, v);
    SInt32 x = h - t.pm->bounds.left;
    switch (t.pm->pixelSize) {
    case 8: row[x] = UInt8(value); break;
    case 16: reinterpret_cast<UInt16*>(row)[x] = UInt16(value); break;
    default: reinterpret_cast<UInt32*>(row)[x] = value; break;
    }
}

void GetCPixel(SInt16 h, SInt16 v, RGBColor* color)
{
    if (!color) return;
    *color = RGBColor{0, 0, 0};
    CGrafPtr port = currentPort;
    if (!port->portPixMap || !*port->portPixMap) return;
    const PixMap* pm = *port->portPixMap;
    if (!pm->baseAddr || !SupportedDepth(pm->pixelSize) || !PtInRect(Point{v, h}, &pm->bounds)) return;
    const UInt8* row = RowAddress(pm, v);
    SInt32 x = h - pm->bounds.left;
    UInt32 pixel = pm->pixelSize == 8    ? row[x]
                   : pm->pixelSize == 16 ? reinterpret_cast<const UInt16*>(row)[x]
                                         : reinterpret_cast<const UInt32*>(row)[x];
    *color = ColorOfPixel(pm->pixelSize, pm->pmTable, pixel);
}

// ---------------------------------------------------------------------------
// The pen.

void MoveTo(SInt16 h, SInt16 v) { currentPort->pnLoc = Point{v, h}; }

void Move(SInt16 dh, SInt16 dv)
{
    Point& loc = currentPort->pnLoc;
    MoveTo(SInt16(loc.h + dh), SInt16(loc.v + dv));
}

void LineTo(SInt16 h, SInt16 v)
{
    Point from = currentPort->pnLoc, to{v, h};
    if (RegionRecording())
        RecordRegionLine(from, to);
    else
        DrawLine(from, to);
    currentPort->pnLoc = to;
}

void Line(SInt16 dh, SInt16 dv)
{
    Point loc = currentPort->pnLoc;
    LineTo(SInt16(loc.h + dh), SInt16(loc.v + dv));
}

void GetPen(Point* pt)
{
    if (pt) *pt = currentPort->pnLoc;
}

void PenSize(SInt16 width, SInt16 height) { currentPort->pnSize = Point{height, width}; }
void PenMode(SInt16 mode) { currentPort->pnMode = mode; }

void PenNormal()
{
    currentPort->pnSize = Point{1, 1};
    currentPort->pnMode = patCopy;
}

void HidePen() { --currentPort->pnVis; }
void ShowPen() { ++currentPort->pnVis; }

// ---------------------------------------------------------------------------
// Shapes.

void PaintRect(const Rect* r)
{
    if (r) DrawShape(RectShape(r), PenPaint(currentPort->pnMode));
}

void EraseRect(const Rect* r)
{
    if (r) DrawShape(RectShape(r), Paint::kBack);
}

void InvertRect(const Rect* r)
{
    if (r) DrawShape(RectShape(r), Paint::kInvert);
}

void FrameRect(const Rect* r) { FrameShape(r, 0, 0, false); }

void PaintOval(const Rect* r)
{
    if (r) DrawShape(OvalShape(r), PenPaint(currentPort->pnMode));
}

void EraseOval(const Rect* r)
{
    if (r) DrawShape(OvalShape(r), Paint::kBack);
}

void InvertOval(const Rect* r)
{
    if (r) DrawShape(OvalShape(r), Paint::kInvert);
}

void FrameOval(const Rect* r) { FrameShape(r, 0, 0, true); }

void PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    if (r) DrawShape(RoundRectShape(r, ovalWidth, ovalHeight), PenPaint(currentPort->pnMode));
}

void EraseRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    if (r) DrawShape(RoundRectShape(r, ovalWidth, ovalHeight), Paint::kBack);
}

void InvertRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    if (r) DrawShape(RoundRectShape(r, ovalWidth, ovalHeight), Paint::kInvert);
}

void FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight) { FrameShape(r, ovalWidth, ovalHeight, false); }

void PaintRgn(RgnHandle rgn)
{
    if (rgn) DrawShape(*rgn, PenPaint(currentPort->pnMode));
}

void EraseRgn(RgnHandle rgn)
{
    if (rgn) DrawShape(*rgn, Paint::kBack);
}

void InvertRgn(RgnHandle rgn)
{
    if (rgn) DrawShape(*rgn, Paint::kInvert);
}

// ---------------------------------------------------------------------------
// Clipping.

RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle rgn)
{
    if (!port || !rgn) return rgn;
    if (port->clipRgn)
        *rgn = *port->clipRgn;
    else
        RegionSetRect(*rgn, -32768, -32768, 32767, 32767);
    return rgn;
}

void SetPortClipRegion(CGrafPtr port, RgnHandle rgn)
{
    if (!port || !rgn) return;
    if (port->clipRgn)
        *port->clipRgn = *rgn;
    else
        port->clipRgn.reset(new OpaqueRgnHandle(*rgn));
}

void SetClip(RgnHandle rgn) { SetPortClipRegion(currentPort, rgn); }
void GetClip(RgnHandle rgn) { GetPortClipRegion(currentPort, rgn); }

void ClipRect(const Rect* r)
{
    if (!r) return;
    Region rect = RectShape(r);
    SetPortClipRegion(currentPort, &rect);
}

// ---------------------------------------------------------------------------
// CopyBits.

PictureRecorderProc gPictureRecorder = nullptr;

const BitMap* GetPortBitMapForCopyBits(CGrafPtr port)
{
    return port && port->portPixMap ? *port->portPixMap : nullptr;
}

namespace {

// The pixels a copy reads: a pixmap's, or a snapshot of them.
struct PixelSource {
    const UInt8* base;
    SInt32 rowBytes;
    Rect bounds;
    SInt16 depth;
    CTabHandle table;

    const UInt8* Row(SInt32 y) const { return base + SInt64(y - bounds.top) * rowBytes; }
};

struct CopyJob {
    PixelSource src;
    const PixMap* dst;
    Rect srcRect, dstRect;
    const Region* area;            // destination pixels to write
    std::vector<SInt32> columns;   // scaled copies: source column of each destination column, or -1
    SInt32 firstColumn = 0;        // the destination column of columns[0]
    bool scaled = false;
    bool transparent = false;
    UInt32 key = 0;                // the source pixel a transparent copy skips
    UInt32 keyMask = 0;
};

struct RawPixel {
    UInt32 operator()(UInt32 p) const { return p; }
};
struct TableLookup {
    const UInt32* table;
    UInt32 operator()(UInt32 p) const { return table[p & 0xFF]; }
};
struct Widen16To32 {
    UInt32 operator()(UInt32 p) const
    {
        auto c8 = [](UInt32 c) { return (c << 3) | (c >> 2); };
        return (c8((p >> 10) & 31) << 16) | (c8((p >> 5) & 31) << 8) | c8(p & 31);
    }
};
struct Narrow32To16 {
    UInt32 operator()(UInt32 p) const { return (((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 3) & 31); }
};
// 16-bit pixels to the nearest index of a table, each colour matched once.
struct Match16To8 {
    std::vector<UInt16>* matched;  // 0xFFFF: not yet matched
    CTabHandle table;
    UInt32 operator()(UInt32 p) const
    {
        UInt16& m = (*matched)[p & 0x7FFF];
        if (m == 0xFFFF) m = UInt16(NearestColorIndex(table, ColorOfPixel(16, nullptr, p & 0x7FFF)));
        return m;
    }
};
// 32-bit pixels to the nearest index of a table, through a small cache.
struct Match32To8 {
    struct Entry {
        UInt32 pixel;
        UInt32 index;  // 0x100 and up: empty
    };
    std::vector<Entry>* cache;
    CTabHandle table;
    UInt32 operator()(UInt32 p) const
    {
        p &= 0xFFFFFF;
        Entry& e = (*cache)[(p ^ (p >> 12)) & 0xFFF];
        if (e.index > 0xFF || e.pixel != p) e = Entry{p, NearestColorIndex(table, ColorOfPixel(32, nullptr, p))};
        return e.index;
    }
};

template <typename S, typename D, typename Convert>
void CopyPixels(const CopyJob& job, Convert convert)
{
    constexpr bool kRaw = std::is_same_v<Convert, RawPixel> && sizeof(S) == sizeof(D);
    const PixelSource& src = job.src;
    const PixMap* dst = job.dst;
    SInt32 dh = SInt32(job.dstRect.bottom) - job.dstRect.top, sh = SInt32(job.srcRect.bottom) - job.srcRect.top;
    SInt32 offset = SInt32(job.srcRect.left) - job.dstRect.left;  // unscaled: source column - destination column
    for (const RgnBand& band : job.area->bands) {
        const SInt32* xs = job.area->Spans(band);
        for (SInt32 y = band.top; y < band.bottom; ++y) {
            SInt32 sy = job.srcRect.top + SInt32(SInt64(y - job.dstRect.top) * sh / dh);
            if (sy < src.bounds.top || sy >= src.bounds.bottom) continue;
            const S* in = reinterpret_cast<const S*>(src.Row(sy)) - src.bounds.left;
            D* out = reinterpret_cast<D*>(RowAddress(dst, y)) - dst->bounds.left;
            for (UInt32 i = 0; i < band.count; i += 2) {
                SInt32 from = xs[i], to = xs[i + 1];
                if (!job.scaled) {
                    from = std::max(from, src.bounds.left - offset);
                    to = std::min(to, src.bounds.right - offset);
                    if (from >= to) continue;
                    if constexpr (kRaw) {
                        if (!job.transparent) {
                            std::memcpy(out + from, in + from + offset, std::size_t(to - from) * sizeof(D));
                            continue;
                        }
                    }
                    for (SInt32 x = from; x < to; ++x) {
                        S p = in[x + offset];
                        if (job.transparent && (p & job.keyMask) == job.key) continue;
                        out[x] = D(convert(p));
                    }
                } else {
                    for (SInt32 x = from; x < to; ++x) {
                        SInt32 sx = job.columns[std::size_t(x - job.firstColumn)];
                        if (sx < 0) continue;
                        S p = in[sx];
                        if (job.transparent && (p & job.keyMask) == job.key) continue;
                        out[x] = D(convert(p));
                    }
                }
            }
        }
    }
}

// A dither copy to exactly half the size in both directions, within one
// direct-colour depth: each destination pixel is the rounded mean, channel by
// channel, of its 2 x 2 source block (16 bits: three 5-bit channels, the top
// bit taken from the block's first pixel; 32 bits: all four bytes). A block
// reaching past the source's bounds gives its first pixel when that one lies
// inside, else nothing.
template <typename P>
void HalvePixels(const CopyJob& job)
{
    const PixelSource& src = job.src;
    auto mean = [](const P(&q)[4]) {
        if constexpr (sizeof(P) == 2) {
            UInt32 out = q[0] & 0x8000u;
            for (int shift : {0, 5, 10}) {
                UInt32 sum = 0;
                for (P p : q) sum += (UInt32(p) >> shift) & 31u;
                out |= ((sum + 2) / 4) << shift;
            }
            return P(out);
        } else {
            UInt32 out = 0;
            for (int shift : {0, 8, 16, 24}) {
                UInt32 sum = 0;
                for (P p : q) sum += (UInt32(p) >> shift) & 255u;
                out |= ((sum + 2) / 4) << shift;
            }
            return P(out);
        }
    };
    auto inside = [&](SInt32 x, SInt32 y) {
        return x >= src.bounds.left && x < src.bounds.right && y >= src.bounds.top && y < src.bounds.bottom;
    };
    auto at = [&](SInt32 x, SInt32 y) { return reinterpret_cast<const P*>(src.Row(y))[x - src.bounds.left]; };
    for (const RgnBand& band : job.area->bands) {
        const SInt32* xs = job.area->Spans(band);
        for (SInt32 y = band.top; y < band.bottom; ++y) {
            const SInt32 sy = job.srcRect.top + 2 * (y - job.dstRect.top);
            P* out = reinterpret_cast<P*>(RowAddress(job.dst, y)) - job.dst->bounds.left;
            for (UInt32 i = 0; i < band.count; i += 2)
                for (SInt32 x = xs[i]; x < xs[i + 1]; ++x) {
                    const SInt32 sx = job.srcRect.left + 2 * (x - job.dstRect.left);
                    if (!inside(sx, sy)) continue;
                    if (!inside(sx + 1, sy + 1)) {
                        out[x] = at(sx, sy);
                        continue;
                    }
                    const P block[4] = {at(sx, sy), at(sx + 1, sy), at(sx, sy + 1), at(sx + 1, sy + 1)};
                    out[x] = mean(block);
                }
        }
    }
}

template <typename S>
void CopyFrom(const CopyJob& job)
{
    SInt16 sd = job.src.depth, dd = job.dst->pixelSize;
    CTabHandle dstTable = job.dst->pmTable;
    if (sd == 8 && (dd != 8 || ColorTableSeed(job.src.table) != ColorTableSeed(dstTable))) {
        UInt32 lookup[256];
        for (UInt32 i = 0; i < 256; ++i) lookup[i] = PixelOfColor(dd, dstTable, ColorTableEntry(job.src.table, i));
        if (dd == 8)
            CopyPixels<S, UInt8>(job, TableLookup{lookup});
        else if (dd == 16)
            CopyPixels<S, UInt16>(job, TableLookup{lookup});
        else
            CopyPixels<S, UInt32>(job, TableLookup{lookup});
        return;
    }
    if (sd == dd) {
        CopyPixels<S, S>(job, RawPixel{});
    } else if (sd == 16 && dd == 32) {
        CopyPixels<S, UInt32>(job, Widen16To32{});
    } else if (sd == 32 && dd == 16) {
        CopyPixels<S, UInt16>(job, Narrow32To16{});
    } else if (sd == 16) {
        std::vector<UInt16> matched(0x8000, 0xFFFF);
        CopyPixels<S, UInt8>(job, Match16To8{&matched, dstTable});
    } else {
        std::vector<Match32To8::Entry> cache(0x1000, Match32To8::Entry{0, 0x100});
        CopyPixels<S, UInt8>(job, Match32To8{&cache, dstTable});
    }
}

bool Overlap(const PixMap* a, const PixMap* b)
{
    const char* a0 = a->baseAddr;
    const char* a1 = a0 + SInt64(RowBytesOf(a)) * (SInt32(a->bounds.bottom) - a->bounds.top);
    const char* b0 = b->baseAddr;
    const char* b1 = b0 + SInt64(RowBytesOf(b)) * (SInt32(b->bounds.bottom) - b->bounds.top);
    return a0 < b1 && b0 < a1;
}

}  // namespace

void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn)
{
    if (gPictureRecorder) gPictureRecorder(srcBits, dstBits, srcRect, dstRect, mode, maskRgn);
    if (!srcBits || !dstBits || !srcRect || !dstRect || !srcBits->baseAddr || !dstBits->baseAddr) return;
    if (!SupportedDepth(srcBits->pixelSize) || !SupportedDepth(dstBits->pixelSize)) return;
    if (EmptyRect(srcRect) || EmptyRect(dstRect)) return;

    // The destination pixels: the rect within the pixmap, the mask, and the
    // current port's limits when the copy lands in its pixmap.
    Rect limit;
    if (!SectRect(dstRect, &dstBits->bounds, &limit)) return;
    CGrafPtr port = currentPort;
    bool intoPort = port->portPixMap && *port->portPixMap == dstBits;
    if (intoPort && !SectRect(&limit, &port->portRect, &limit)) return;
    Region area;
    RegionSetRect(area, limit.left, limit.top, limit.right, limit.bottom);
    if (maskRgn) RegionCombine(area, *maskRgn, area, kRgnSect);
    if (intoPort && port->clipRgn) RegionCombine(area, *port->clipRgn, area, kRgnSect);
    if (area.bands.empty()) return;

    CopyJob job;
    job.src = PixelSource{reinterpret_cast<const UInt8*>(srcBits->baseAddr), RowBytesOf(srcBits), srcBits->bounds,
                          srcBits->pixelSize, srcBits->pmTable};
    job.dst = dstBits;
    job.srcRect = *srcRect;
    job.dstRect = *dstRect;
    job.area = &area;

    // Copies within the same pixels read a snapshot of the source.
    std::vector<UInt8> snapshot;
    if (Overlap(srcBits, dstBits)) {
        Rect used;
        if (!SectRect(srcRect, &srcBits->bounds, &used)) return;
        SInt32 bytes = srcBits->pixelSize / 8;
        SInt32 rowBytes = (SInt32(used.right) - used.left) * bytes;
        snapshot.resize(std::size_t(rowBytes) * std::size_t(SInt32(used.bottom) - used.top));
        for (SInt32 y = used.top; y < used.bottom; ++y)
            std::memcpy(snapshot.data() + std::size_t(y - used.top) * rowBytes,
                        job.src.Row(y) + SInt32(used.left - srcBits->bounds.left) * bytes, std::size_t(rowBytes));
        job.src.base = snapshot.data();
        job.src.rowBytes = rowBytes;
        job.src.bounds = used;
    }

    SInt32 dw = SInt32(dstRect->right) - dstRect->left, sw = SInt32(srcRect->right) - srcRect->left;
    SInt32 dh = SInt32(dstRect->bottom) - dstRect->top, sh = SInt32(srcRect->bottom) - srcRect->top;
    job.scaled = dw != sw || dh != sh;
    if (job.scaled) {
        job.firstColumn = limit.left;
        job.columns.resize(std::size_t(SInt32(limit.right) - limit.left));
        for (SInt32 x = limit.left; x < limit.right; ++x) {
            SInt32 sx = srcRect->left + SInt32(SInt64(x - dstRect->left) * sw / dw);
            bool inside = sx >= job.src.bounds.left && sx < job.src.bounds.right;
            job.columns[std::size_t(x - limit.left)] = inside ? sx : -1;
        }
    }

    SInt16 baseMode = SInt16(mode & ~ditherCopy);
    if (baseMode == transparent) {
        job.transparent = true;
        job.keyMask = ColorMask(job.src.depth);
        job.key = PixelOfColor(job.src.depth, job.src.table, port->rgbBkColor) & job.keyMask;
    }

    const bool halves = mode == ditherCopy && sw == 2 * dw && sh == 2 * dh && job.src.depth == dstBits->pixelSize;
    if (halves && job.src.depth == 16) return HalvePixels<UInt16>(job);
    if (halves && job.src.depth == 32) return HalvePixels<UInt32>(job);

    switch (job.src.depth) {
    case 8: CopyFrom<UInt8>(job); break;
    case 16: CopyFrom<UInt16>(job); break;
    default: CopyFrom<UInt32>(job); break;
    }
}

}  // namespace mac
