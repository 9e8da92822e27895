#include "engine/gfx/PictureUtils.h"

#include <cstdint>
#include <cstdlib>

#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/blit/TileBlit.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Pictures.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace {

// Clips dst to `limit` and cuts src by the same amounts; false when nothing is left.
bool ClipPair(Rect* dst, Rect* src, const Rect& limit)
{
    const SInt32 cutTop = limit.top > dst->top ? limit.top - dst->top : 0;
    const SInt32 cutLeft = limit.left > dst->left ? limit.left - dst->left : 0;
    const SInt32 cutBottom = dst->bottom > limit.bottom ? dst->bottom - limit.bottom : 0;
    const SInt32 cutRight = dst->right > limit.right ? dst->right - limit.right : 0;
    dst->top = SInt16(dst->top + cutTop);
    dst->left = SInt16(dst->left + cutLeft);
    dst->bottom = SInt16(dst->bottom - cutBottom);
    dst->right = SInt16(dst->right - cutRight);
    src->top = SInt16(src->top + cutTop);
    src->left = SInt16(src->left + cutLeft);
    src->bottom = SInt16(src->bottom - cutBottom);
    src->right = SInt16(src->right - cutRight);
    return dst->right > dst->left && dst->bottom > dst->top;
}

bool SameSize(const Rect& a, const Rect& b)
{
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

UInt8* Row(mac::PixMapHandle pm, SInt32 y)
{
    return reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm)) + (y - (*pm)->bounds.top) * mac::GetPixRowBytes(pm);
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void SetMainClutColor(SInt16 index)
{
    if (mainCLUT && *mainCLUT && index >= 0 && index <= (*mainCLUT)->ctSize) {
        const mac::RGBColor color = (*mainCLUT)->ctTable[index].rgb;
        mac::RGBForeColor(&color);
    }
}

}  // namespace

mac::PicHandle MakePicture(mac::PixMapHandle pixmap, const Rect* rect)
{
    if (!pixmap || !*pixmap || !rect) return nullptr;
    mac::GWorldPtr world = mac::FindGWorldOfPixMap(pixmap);
    if (!world) return nullptr;
    PushPort();
    mac::SetGWorld(world, nullptr);
    mac::PicHandle picture = mac::OpenPicture(rect);
    if (picture) {
        mac::CopyBits(*pixmap, *pixmap, rect, rect, mac::srcCopy, nullptr);
        mac::ClosePicture();
    }
    PopPort();
    return picture;
}

void FlipPixels(mac::PixMapHandle pixmap, const Rect* rect)
{
    if (!pixmap || !*pixmap || !rect || !mac::GetPixBaseAddr(pixmap) || mac::GetPixDepth(pixmap) != 16) return;
    Rect r;
    if (!mac::SectRect(rect, &(*pixmap)->bounds, &r)) return;
    const SInt32 x0 = r.left - (*pixmap)->bounds.left;
    const SInt32 width = r.right - r.left;
    for (SInt32 y = r.top; y < r.bottom; ++y) {
        UInt16* row = reinterpret_cast<UInt16*>(Row(pixmap, y)) + x0;
        for (SInt32 i = 0; i < width / 2; ++i) {
            const UInt16 t = row[i];
            row[i] = row[width - 1 - i];
            row[width - 1 - i] = t;
        }
    }
}

void CopyRect(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect, const Rect* clip)
{
    if (!src || !*src || !dst || !*dst || !srcRect || !dstRect) return;
    if (mac::GetPixDepth(src) != 8 || mac::GetPixDepth(dst) != 8) return;
    if (!mac::GetPixBaseAddr(src) || !mac::GetPixBaseAddr(dst)) return;
    Rect s = *srcRect, d = *dstRect;
    if (!SameSize(s, d)) return;
    if (!ClipPair(&d, &s, (*dst)->bounds)) return;
    if (clip && !ClipPair(&d, &s, *clip)) return;
    if (!ClipPair(&s, &d, (*src)->bounds)) return;
    const SInt32 width = d.right - d.left;
    const SInt32 height = d.bottom - d.top;
    auto copyRow = [&](SInt32 fromRow, SInt32 toRow) {
        const UInt8* from = Row(src, s.top + fromRow) + (s.left - (*src)->bounds.left);
        UInt8* to = Row(dst, d.top + toRow) + (d.left - (*dst)->bounds.left);
        SInt32 x = 0;
        for (; x + 4 <= width; x += 4) {
            to[x] = from[x];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x + 2];
            to[x + 3] = from[x + 3];
        }
        for (; x < width; ++x) to[x] = from[x];
    };
    // Interlaced drawing: mode 1 doubles the even rows of the rectangle,
    // modes 2 and 3 draw only the destination rows of parity lineINTERLACE.
    const UInt8 mode = APPL.lineSkipping ? lineSKIPPING : 0;
    for (SInt32 y = 0; y < height; ++y) {
        if (mode == 1) {
            if (y & 1) continue;
            copyRow(y, y);
            if (y + 1 < height) copyRow(y, y + 1);
        } else if (mode == 2 || mode == 3) {
            if (((d.top + y) & 1) != (lineINTERLACE & 1)) continue;
            copyRow(y, y);
        } else {
            copyRow(y, y);
        }
    }
}

void CopyBlack(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect,
               unsigned char mode)
{
    if (!src || !*src || !dst || !*dst || !srcRect || !dstRect) return;
    if (mac::GetPixDepth(dst) != 1) {
        ErrorDialog("Destination must be a one bit PixMap (BitMap)."_p, "CopyBlack()"_p, 0, 1);
        return;
    }
    if (!SameSize(*srcRect, *dstRect)) {
        ErrorDialog("Source & destination rects are not equal size."_p, "CopyBlack()"_p, 0, 1);
        return;
    }
    if (mac::GetPixDepth(src) != 8 || !mac::GetPixBaseAddr(src) || !mac::GetPixBaseAddr(dst)) return;
    Rect s = *srcRect, d = *dstRect;
    if (!ClipPair(&d, &s, (*dst)->bounds)) return;
    if (!ClipPair(&s, &d, (*src)->bounds)) return;
    for (SInt32 y = 0; y < d.bottom - d.top; ++y) {
        const UInt8* from = Row(src, s.top + y) + (s.left - (*src)->bounds.left);
        UInt8* to = Row(dst, d.top + y);
        for (SInt32 x = 0; x < d.right - d.left; ++x) {
            const SInt32 bit = d.left - (*dst)->bounds.left + x;
            const UInt8 mask = UInt8(0x80u >> (bit & 7));
            if (mode == 0) to[bit >> 3] = UInt8(to[bit >> 3] & ~mask);
            if (from[x]) to[bit >> 3] = UInt8(to[bit >> 3] | mask);
        }
    }
}

void ApplyTexture(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect)
{
    if (!src || !*src || !dst || !*dst || !srcRect || !dstRect) return;
    const SInt32 w = srcRect->right - srcRect->left, h = srcRect->bottom - srcRect->top;
    if (w <= 0 || h <= 0) return;
    if (w > dstRect->right - dstRect->left || h > dstRect->bottom - dstRect->top) return;
    for (SInt32 top = dstRect->top; top < dstRect->bottom; top += h) {
        for (SInt32 left = dstRect->left; left < dstRect->right; left += w) {
            const Rect tile{SInt16(top), SInt16(left), SInt16(top + h), SInt16(left + w)};
            mac::CopyBits(*src, *dst, srcRect, &tile, mac::srcCopy, nullptr);
        }
    }
}

namespace {

// Keeps [*lo, *hi) inside [min, max): first no lower than min, then no higher than max.
bool ContainSpan(SInt16* lo, SInt16* hi, SInt16 min, SInt16 max)
{
    const SInt16 oldLo = *lo;
    if (*lo < min) {
        *hi = SInt16(*hi + (min - *lo));
        *lo = min;
    }
    if (*hi > max) {
        *lo = SInt16(*lo - (*hi - max));
        *hi = max;
    }
    return *lo != oldLo;
}

}  // namespace

bool ContainRectH(Rect* r, const Rect* bounds) { return ContainSpan(&r->left, &r->right, bounds->left, bounds->right); }

bool ContainRectV(Rect* r, const Rect* bounds) { return ContainSpan(&r->top, &r->bottom, bounds->top, bounds->bottom); }

bool ContainRect(Rect* r, const Rect* bounds)
{
    const bool h = ContainRectH(r, bounds);
    const bool v = ContainRectV(r, bounds);
    return h || v;
}

bool ContainPoint(Point* p, const Rect* bounds)
{
    const Point old = *p;
    if (p->h >= bounds->right) p->h = SInt16(bounds->right - 1);
    if (p->h < bounds->left) p->h = bounds->left;
    if (p->v >= bounds->bottom) p->v = SInt16(bounds->bottom - 1);
    if (p->v < bounds->top) p->v = bounds->top;
    return p->h != old.h || p->v != old.v;
}

Rect* SetRect2(Rect* r, SInt16 left, SInt16 top, SInt16 width, SInt16 height)
{
    r->left = left;
    r->top = top;
    r->right = SInt16(left + width);
    r->bottom = SInt16(top + height);
    return r;
}

void ForceRect(Rect* r, Rect* other, unsigned char mode)
{
    if (!Overlap(*r, *other)) return;
    const SInt32 toLeft = r->right - other->left, toRight = other->right - r->left;
    const SInt32 toUp = r->bottom - other->top, toDown = other->bottom - r->top;
    const SInt32 penH = toLeft < toRight ? toLeft : toRight;
    const SInt32 penV = toUp < toDown ? toUp : toDown;
    SInt16 dh = 0, dv = 0;  // r's direction of travel
    SInt32 distance;
    if (penH >= penV) {
        dv = toUp < toDown ? -1 : 1;
        distance = penV;
    } else {
        dh = toLeft < toRight ? -1 : 1;
        distance = penH;
    }
    if (mode == 0) {
        mac::OffsetRect(r, SInt16(dh * distance), SInt16(dv * distance));
        return;
    }
    for (bool moveR = true; Overlap(*r, *other); moveR = !moveR) {
        if (moveR)
            mac::OffsetRect(r, dh, dv);
        else
            mac::OffsetRect(other, SInt16(-dh), SInt16(-dv));
    }
}

void CreateRegion(mac::RgnHandle* region)
{
    if (region) *region = mac::NewRgn();
}

Rect DrawString2(const unsigned char* text, SInt16 h, SInt16 v, char justify, SInt16 backColor, SInt16 textColor,
                 SInt16 margin, SInt16 shadowColor)
{
    const SInt16 w = mac::StringWidth(text);
    mac::FontInfo info{};
    mac::GetFontInfo(&info);
    Rect box;
    Point pen;
    const bool atPen = h == -32768 || v == -32768;
    if (atPen) {
        mac::GetPen(&pen);
        box = Rect{SInt16(pen.v - info.ascent - margin), SInt16(pen.h - margin), SInt16(pen.v + info.descent + margin),
                   SInt16(pen.h + w + margin)};
    } else {
        box = Rect{v, h, SInt16(v + info.ascent + info.descent + 2 * margin), SInt16(h + w + 2 * margin)};
        pen.h = SInt16(h + margin);
        pen.v = SInt16(v + margin + info.ascent);
    }
    SInt16 shift = 0;
    if (justify == 1) shift = SInt16((box.right - box.left) / 2);
    if (justify == 2) shift = SInt16(box.right - box.left);
    mac::OffsetRect(&box, SInt16(-shift), 0);
    pen.h = SInt16(pen.h - shift);

    mac::RGBColor fore;
    mac::GetForeColor(&fore);
    if (!atPen && backColor != -1 && mainCLUT && *mainCLUT) {
        SetMainClutColor(backColor);
        mac::PaintRect(&box);
        mac::RGBForeColor(&fore);
    }
    if (shadowColor != -1) {
        mac::CGrafPtr port;
        mac::GDHandle device;
        mac::GetGWorld(&port, &device);
        const mac::Style face = mac::GetPortTextFace(port);
        SetMainClutColor(shadowColor);
        mac::TextFace(mac::StyleParameter(face | mac::outline | mac::condense));
        mac::MoveTo(pen.h, pen.v);
        mac::DrawString(text);
        mac::TextFace(face);
        mac::RGBForeColor(&fore);
    }
    if (textColor != -1) SetMainClutColor(textColor);
    mac::MoveTo(pen.h, pen.v);
    mac::DrawString(text);
    mac::RGBForeColor(&fore);
    return box;
}

Rect DrawString2(SInt32 number, SInt16 h, SInt16 v, char justify, SInt16 backColor, SInt16 textColor, SInt16 margin,
                 SInt16 shadowColor)
{
    unsigned char text[256] = {0};
    AddNumToString(number, text);
    return DrawString2(text, h, v, justify, backColor, textColor, margin, shadowColor);
}

SInt16 StretchNum(SInt16 a, SInt16 b, SInt16 c)
{
    if (b == 0) return 0;
    const SInt32 start = SInt32(a) * c / b;
    if (b < 0 || c <= 0) return SInt16(start);
    // b x x / c never falls as x grows, so stop once it passes a.
    for (SInt32 x = start;; ++x) {
        const SInt32 back = SInt32(b) * x / c;
        if (back == a) return SInt16(x);
        if (back > a) return SInt16(start);
    }
}

void LoopNumber(SInt32* n, SInt32 delta, SInt32 low, SInt32 high)
{
    const SInt32 size = high - low + 1;
    *n += delta;
    if (*n > high)
        *n -= size;
    else if (*n < low)
        *n += size;
}

SInt16 DoubleNum(SInt16 n)
{
    if (n < 1 || n > 16) return 0;
    return SInt16(UInt16(1u << (n - 1)));
}

SInt16 UnDoubleNum(SInt32 n)
{
    if (n < 1) return 0;
    SInt16 count = 1;
    while (n > 1) {
        n >>= 1;
        ++count;
    }
    return count;
}

bool LowNumCloser(SInt16 n, SInt16 low, SInt16 high) { return n <= low + std::abs(high - low) / 2; }

Ptr GetWindowBufferBaseAddr(mac::WindowRef window)
{
    mac::CGrafPtr port = mac::GetWindowPort(window);
    if (!port) return nullptr;
    mac::PixMapHandle pm = mac::GetPortPixMap(port);
    if (!pm || !*pm || !mac::GetPixBaseAddr(pm)) return nullptr;
    const std::intptr_t offset = std::intptr_t((*pm)->bounds.top) * mac::GetPixRowBytes(pm) +
                                 std::intptr_t((*pm)->bounds.left) * (mac::GetPixDepth(pm) / 8);
    // Computed as an integer: the address may fall outside the block.
    return reinterpret_cast<Ptr>(reinterpret_cast<std::uintptr_t>(mac::GetPixBaseAddr(pm)) - std::uintptr_t(offset));
}

void FlushBufferedGWorld(mac::CGrafPtr, mac::WindowRef, mac::RgnHandle) {}

void FlushBufferedGWorld(mac::CGrafPtr, mac::WindowRef, const Rect*) {}

OSErr SetDefault(SInt16 vRefNum, SInt32 dirID, SInt16* oldVRefNum, SInt32* oldDirID)
{
    SInt16 oldVol = 0;
    SInt32 oldDir = 0;
    const OSErr err = mac::HGetVol(nullptr, &oldVol, &oldDir);
    if (err != mac::noErr) return err;
    if (oldVRefNum) *oldVRefNum = oldVol;
    if (oldDirID) *oldDirID = oldDir;
    return mac::HSetVol(nullptr, vRefNum, dirID);
}

void RestoreDefault(SInt16 vRefNum, SInt32 dirID) { mac::HSetVol(nullptr, vRefNum, dirID); }

// ---------------------------------------------------------------------------
// Frame presentation and windows.

void SetMainWindow(SInt16 width, SInt16 height)
{
    if (!mainWIND) {
        ErrorDialog("Program Error:  InitWindow() must be called once before SetMainWindow()."_p, ""_p, 0, 1);
        return;
    }
    const Rect device = (*mac::GetMainDevice())->gdRect;
    offsH = SInt16(device.left + (device.right - device.left) / 2 - width / 2);
    offsV = SInt16(device.top + (device.bottom - device.top) / 2 - height / 2);
    windCORN = Point{offsV, offsH};
    mac::SizeWindow(mainWIND, width, height, mac::kTrue);
    mac::MoveWindow(mainWIND, offsH, offsV, mac::kFalse);
}

namespace {
void SetWindowColour(mac::WindowRef window, mac::WCTabHandle table, const mac::RGBColor& colour)
{
    if (table && *table) {
        (*table)->wCSeed = 0;
        (*table)->wCReserved = 0;
        (*table)->ctSize = 0;
        (*table)->ctTable[0].value = 0;
        (*table)->ctTable[0].rgb = colour;
    }
    mac::SetWindowContentColor(window, &colour);
}
}  // namespace

void BlackenWindow(mac::WindowRef window, mac::WCTabHandle table)
{
    if (blackWind && window == blackWind) {
        ErrorDialog("screenWIND or blackWind is already black"_p, "BlackenWindow()"_p, 0, 1);
        return;
    }
    if (!window) return;
    SetWindowColour(window, table, mac::RGBColor{0, 0, 0});
}

void UnBlackenWindow(mac::WindowRef window, mac::WCTabHandle table)
{
    if (blackWind && window == blackWind) {
        ErrorDialog("screenWIND or blackWind is black"_p, "UnBlackenWindow()"_p, 0, 1);
        return;
    }
    if (!window) return;
    SetWindowColour(window, table, whiteRGB);
}

void ShowWindowBlack(mac::WindowRef window, mac::WCTabHandle table)
{
    BlackenWindow(window, table);
    mac::ShowWindow(window);
    UnBlackenWindow(window, table);
}

void LockWindow(mac::WindowRef window)
{
    mac::CGrafPtr port = mac::GetWindowPort(window);
    if (!port) return;
    mac::LockPortBits(port);
    mac::LockPixels(mac::GetPortPixMap(port));
}

void UnlockWindow(mac::WindowRef window)
{
    mac::CGrafPtr port = mac::GetWindowPort(window);
    if (!port) return;
    mac::UnlockPixels(mac::GetPortPixMap(port));
    mac::UnlockPortBits(port);
}

SInt16 CountWindows()
{
    SInt16 n = 0;
    for (mac::WindowRef w = mac::FrontWindow(); w; w = mac::GetNextWindow(w)) ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Picture files and the busy cursor.

OSErr LoadPictFile(mac::PicHandle* picture, FileClass* file)
{
    if (!picture) return mac::paramErr;
    *picture = nullptr;
    if (!file) return mac::paramErr;
    return mac::ReadPictureFile(&file->spec, picture);
}

OSErr LoadPictFile(mac::PicHandle* picture, const char* path, Rect* bounds, const char* folder)
{
    if (!picture) return mac::paramErr;
    *picture = nullptr;
    if (!folder) folder = resourcesFoldURL;
    if (!folder || !folder[0] || !path) return 0;
    std::string full = std::string(folder) + "/" + path;
    mac::FSRef ref;
    Boolean isFolder = 0;
    if (mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(full.c_str()), &ref, &isFolder) != mac::noErr || isFolder)
        return -1;
    mac::FSSpec spec;
    OSErr err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNone, nullptr, nullptr, &spec, nullptr);
    if (err != mac::noErr) return err;
    err = mac::ReadPictureFile(&spec, picture);
    if (err == mac::noErr && bounds) mac::QDGetPictureBounds(*picture, bounds);
    return err;
}

namespace {

// Loads a picture file of the resources folder, hands it to `place` and
// releases it; an empty rect when the file cannot be read.
template <typename Place>
Rect PlaceFile(const char* path, Place place)
{
    mac::PicHandle picture = nullptr;
    if (LoadPictFile(&picture, path, nullptr, nullptr) != 0 || !picture) return Rect{0, 0, 0, 0};
    Rect drawn = place(picture);
    mac::KillPicture(picture);
    return drawn;
}

}  // namespace

Rect PlacePictFile_Rect(const char* path, mac::PixMapHandle pixMap, const Rect* rect, mac::WindowRef window,
                        Rect* bounds)
{
    return PlaceFile(path, [&](mac::PicHandle p) { return PlacePicHandle_Rect(p, pixMap, rect, window, bounds); });
}

Rect PlacePictFile_Coord(const char* path, mac::PixMapHandle pixMap, SInt16 left, SInt16 top, SInt16 right,
                         SInt16 bottom, mac::WindowRef window, Rect* bounds)
{
    return PlaceFile(path, [&](mac::PicHandle p) {
        return PlacePicHandle_Coord(p, pixMap, left, top, right, bottom, window, bounds);
    });
}

Rect PlacePictFile_Point(const char* path, mac::PixMapHandle pixMap, SInt16 h, SInt16 v, mac::WindowRef window,
                         Rect* drawn)
{
    const UInt8 centre = dataPARAMS.centerPicture;
    dataPARAMS.Reset();
    return PlaceFile(path,
                     [&](mac::PicHandle p) { return PlacePicHandle_Point(p, pixMap, h, v, centre, window, drawn); });
}

Rect PlacePictFile_Base(const char* path, mac::PixMapHandle pixMap, Rect* rect, mac::WindowRef window, Rect* bounds)
{
    return PlaceFile(path, [&](mac::PicHandle p) { return PlacePicHandle_Base(p, pixMap, rect, window, bounds); });
}

void BeachballCursor(SInt32 ticks, char delay)
{
    constexpr SInt16 kFirstCursor = 2000;
    constexpr int kSteps = 4;
    mac::CursHandle cursors[kSteps] = {};
    PushFile();
    SwitchFile(&hvelFILE);
    for (int i = 0; i < kSteps; ++i) {
        cursors[i] = mac::GetCursor(SInt16(kFirstCursor + i));
        if (!cursors[i]) {
            PopFile();
            Str255 id = {0};
            AddNumToString(kFirstCursor + i, id);
            ParamText_(id, nullptr, nullptr, nullptr);
            ErrorDialog("Failed to load cursor resource #^0."_p, "BeachballCursor()"_p, 0, 1);
            return;
        }
    }
    PopFile();
    const UInt32 step = UInt32(UInt8(delay)) + 1;
    const UInt32 start = mac::TickCount();
    UInt32 next = start;
    int frame = 0;
    while (mac::TickCount() - start < UInt32(ticks > 0 ? ticks : 0)) {
        if (mac::TickCount() >= next) {
            mac::SetCursor(*cursors[frame]);
            frame = (frame + 1) % kSteps;
            next += step;
        }
        SystemIdle();
    }
}
