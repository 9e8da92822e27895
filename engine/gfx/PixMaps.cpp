#include "engine/gfx/PixMaps.h"

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "platform/ColorTables.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"
#include "platform/Resources.h"
#include "platform/Windows.h"

UInt32 PixMapHashProc(const PixMapInfo* info, void*)
{
    return UInt32(reinterpret_cast<uintptr_t>(info->pixMap));
}

unsigned char PixMapCompProc(const PixMapInfo* candidate, const PixMapInfo* key, void*)
{
    return candidate->pixMap == key->pixMap;
}

HashTableTemplate<PixMapInfo> pixmapLIST(PixMapHashProc, nullptr, PixMapCompProc, nullptr, FindPrime(257), 0,
                                         "pixmapLIST"_p);

namespace {

const unsigned char* const kNotLocated = "Pixmap was not located in the list!"_p;
const unsigned char* const kNotInList = "That pixmap was not in the list."_p;

void CopyPStr(const unsigned char* src, unsigned char* dst)
{
    if (!dst) return;
    if (!src) {
        dst[0] = 0;
        return;
    }
    std::memcpy(dst, src, std::size_t(src[0]) + 1);
}

// The record of a pixmap; a missing one is fatal with `message` and `where`.
PixMapInfo* FindOrDie(mac::PixMapHandle pixMap, const unsigned char* message, const unsigned char* where)
{
    PixMapInfo* info = FindPixMapInfo(pixMap);
    if (!info) ErrorDialog(message, where, 0, 1);
    return info;
}

OSErr CreateFailed(OSErr err, mac::PixMapHandle* pixMap, UInt8 report)
{
    if (report) ErrorDialog("Oops.  An error has resulted from a call to NewPixMap()."_p, "CreatePixMap()"_p, 0, 1);
    *pixMap = nullptr;
    return err ? err : OSErr(mac::memFullErr);
}

}  // namespace

PixMapInfo* FindPixMapInfo(mac::PixMapHandle pixMap)
{
    if (!pixMap) return nullptr;
    PixMapInfo key{};
    key.pixMap = pixMap;
    return pixmapLIST.Find(&key);
}

OSErr CreatePixMap(SInt16 depth, mac::PixMapHandle* pixMap, const Rect* rect, UInt8 report, UInt8 align, UInt8 erase)
{
    Rect r = *rect;
    mac::GWorldPtr world = nullptr;
    // Pixels about to be erased are not cleared first.
    const mac::GWorldFlags flags = kPixMapWorldFlags | (erase ? mac::kGWorldPixelsUncleared : 0);
    OSErr err = mac::NewGWorld(&world, depth, &r, mainCLUT, nullptr, flags);
    if (err || !world) return CreateFailed(err, pixMap, report);

    *pixMap = mac::GetGWorldPixMap(world);
    mac::LockPixels(*pixMap);

    Ptr block = nullptr;
    UInt8 alignOffset = 0;
    if (align) {
        UInt32 base = UInt32(reinterpret_cast<uintptr_t>(mac::GetPixBaseAddr(*pixMap)));
        if ((base & 31) != 0 || ((**pixMap)->rowBytes & 31) != 0) {
            SInt32 width = r.right - r.left;
            SInt32 height = r.bottom - r.top;
            if (width < 0) width = 0;
            if (height < 0) height = 0;
            SInt16 pixelSize = (**pixMap)->pixelSize;
            SInt32 rowBytes = (width + 31) / 32 * pixelSize * 4;
            UInt32 pixelFormat = UInt32(pixelSize);

            *pixMap = nullptr;
            mac::DisposeGWorld(world);
            world = nullptr;
            block = mac::NewPtr(mac::Size(height) * rowBytes + 32);
            if (!block) return CreateFailed(mac::MemError(), pixMap, report);
            UInt32 mod = UInt32(reinterpret_cast<uintptr_t>(block) % 32);
            alignOffset = UInt8(mod ? 32 - mod : 0);
            err = mac::NewGWorldFromPtr(&world, pixelFormat, &r, mainCLUT, nullptr, kPixMapWorldFlags,
                                        block + alignOffset, rowBytes);
            if (err || !world) {
                mac::DisposePtr(block);
                return CreateFailed(err, pixMap, report);
            }
            *pixMap = mac::GetGWorldPixMap(world);
        }
    }

    if (erase) {
        mac::CGrafPtr savedPort = nullptr;
        mac::GDHandle savedDevice = nullptr;
        mac::GetGWorld(&savedPort, &savedDevice);
        mac::SetGWorld(world, nullptr);
        mac::EraseRect(&r);
        mac::SetGWorld(savedPort, savedDevice);
    }

    // The blitters scale rows through the scale table: it must cover the widest pixmap.
    EnsureScaleTable(r.right - r.left);

    auto* info = new PixMapInfo{};
    info->pixMap = *pixMap;
    info->world = world;
    info->aligned = align;
    info->alignOffset = alignOffset;
    info->ownBlock = block;
    CopyPStr("(unnamed pixmap)"_p, info->name);
    pixmapLIST.Add(info);
    return 0;
}

OSErr CreatePixMap2(SInt16 depth, mac::PixMapHandle* pixMap, const Rect* rect, UInt8 report, UInt8 align,
                    UInt8 erase)
{
    OSErr err = CreatePixMap(depth, pixMap, rect, report, align, erase);
    if (err) return err;
    PixMapInfo* info = FindOrDie(*pixMap, kNotLocated, "CreatePixMap2()"_p);
    if (!info) return mac::paramErr;

    mac::PixMapHandle alpha = nullptr;
    err = CreatePixMap(8, &alpha, rect, report, align, erase);
    if (err) {
        DestroyPixMap(pixMap);
        return err;
    }
    info->alphaPixMap = alpha;

    if (TakeHomeColorTable(alpha, 129) != mac::noErr) {
        ErrorDialog("Unable to load the alpha gray ramp colors!"_p, "CreatePixMap2()"_p, 0, 1);
        return mac::resNotFound;
    }
    return 0;
}

OSErr TakeHomeColorTable(mac::PixMapHandle pixMap, SInt16 id)
{
    if (!pixMap || !*pixMap) return mac::paramErr;
    PushFile();
    mac::UseResFile(homeFILE.refNum);
    mac::CTabHandle table = mac::GetCTable(id);
    PopFile();
    if (!table) return mac::resNotFound;
    // The world disposes of the table its pixmap holds when it goes.
    mac::DisposeCTable((**pixMap).pmTable);
    (**pixMap).pmTable = table;
    return mac::noErr;
}

void DestroyPixMap(mac::PixMapHandle* pixMap)
{
    if (!pixMap || !*pixMap) return;
    PixMapInfo* info = FindOrDie(*pixMap, kNotLocated, "DestroyPixMap()"_p);
    if (!info) return;

    DestroyPixMap(&info->alphaPixMap);
    mac::DisposeGWorld(info->world);
    if (info->ownBlock) {
        mac::DisposePtr(info->ownBlock);
        if (mac::MemError())
            ErrorDialog("DisposePtr():  Couldn't dispose the pointer!  File:  HV_PixMaps"_p, nullptr, 0, 1);
    }
    pixmapLIST.Remove(info);
    delete info;
    *pixMap = nullptr;
}

mac::PixMapHandle GetPixMapAlpha(mac::PixMapHandle pixMap)
{
    // A sheet that was never made has no alpha map either.
    if (!pixMap) return nullptr;
    PixMapInfo* info = FindOrDie(pixMap, kNotLocated, "GetPixMapAlpha()"_p);
    return info ? info->alphaPixMap : nullptr;
}

mac::GWorldPtr GetPixMapGWorld(mac::PixMapHandle pixmap)
{
    if (PixMapInfo* info = FindPixMapInfo(pixmap)) return info->world;
    if (pixmap) {
        if (mainWIND && mac::GetPortPixMap(mac::GetWindowPort(mainWIND)) == pixmap)
            return mac::GetWindowPort(mainWIND);
        if (APPL.gameWindow && pixmap == buildPMAP && buildWORLD) return buildWORLD;
        for (mac::WindowRef w = mac::FrontWindow(); w; w = mac::GetNextWindow(w))
            if (mac::GetPortPixMap(mac::GetWindowPort(w)) == pixmap) return mac::GetWindowPort(w);
        // A world made directly (not through the registry) still owns its pixmap.
        if (mac::GWorldPtr world = mac::FindGWorldOfPixMap(pixmap)) return world;
    }
    ErrorDialog("GetPixMapGWorld() failed."_p, nullptr, 0, 1);
    return nullptr;
}

void LockPixMaps()
{
    for (PixMapInfo* info = pixmapLIST.First(); info; info = pixmapLIST.Next(info)) {
        if (info->aligned) continue;
        mac::LockPortBits(info->world);
        mac::LockPixels(info->pixMap);
    }
    APPL.LockLocalPixMaps();
}

void UnlockPixMaps()
{
    for (PixMapInfo* info = pixmapLIST.First(); info; info = pixmapLIST.Next(info)) {
        if (info->aligned) continue;
        mac::UnlockPixels(info->pixMap);
        mac::UnlockPortBits(info->world);
    }
    APPL.UnlockLocalPixMaps();
}

// ---------------------------------------------------------------------------
// The window-sized buffer world. Above 8 bits it can lie directly on the
// window's own pixels when the window's port has pixels of the buffer's
// depth; a window presented through OpenGL has none, and the buffer then
// keeps its own world.

namespace {

const unsigned char* const kPixMapMissing = "Could not find the pixmap!"_p;

SInt16 WorldDepth(mac::GWorldPtr world)
{
    mac::PixMapHandle pm = world ? mac::GetGWorldPixMap(world) : nullptr;
    return pm ? SInt16((*pm)->pixelSize) : 0;
}

PixMapInfo* BufferRecord(mac::GWorldPtr world)
{
    PixMapInfo* info = world ? FindPixMapInfo(mac::GetGWorldPixMap(world)) : nullptr;
    if (!info) ErrorDialog(kPixMapMissing, nullptr, 0, 1);
    return info;
}

// The address of the window's pixel at its local (0, 0), or null when its
// port has no pixels.
Ptr WindowPixels(mac::WindowRef window, SInt16* depth, SInt32* rowBytes)
{
    mac::PixMapHandle pm = window ? mac::GetPortPixMap(mac::GetWindowPort(window)) : nullptr;
    *depth = 0;
    *rowBytes = 0;
    if (!pm || !(*pm)->baseAddr) return nullptr;
    *depth = SInt16((*pm)->pixelSize);
    *rowBytes = (*pm)->rowBytes & 0x7FFF;
    return (*pm)->baseAddr + SInt32(-(*pm)->bounds.top) * *rowBytes + SInt32(-(*pm)->bounds.left) * (*depth / 8);
}

// Takes the record out of the registry, gives it `world`'s pixmap and puts
// it back.
void Rekey(PixMapInfo* info, mac::GWorldPtr world)
{
    pixmapLIST.Remove(info);
    info->world = world;
    info->pixMap = mac::GetGWorldPixMap(world);
    pixmapLIST.Add(info);
}

mac::GWorldPtr WorldOverWindow(PixMapInfo* info, Ptr pixels, SInt32 rowBytes)
{
    mac::PixMapHandle own = mac::GetGWorldPixMap(info->ownWorld);
    Rect bounds = (*own)->bounds;
    mac::GWorldPtr world = nullptr;
    if (mac::NewGWorldFromPtr(&world, UInt32((*own)->pixelSize), &bounds, nullptr, mainDEVICE, kPixMapWorldFlags,
                              pixels, rowBytes) != mac::noErr)
        return nullptr;
    return world;
}

}  // namespace

mac::GWorldPtr CreateBufferedGWorld(mac::WindowRef window, SInt16 depth, SInt16 width, SInt16 height)
{
    const Rect r{0, 0, height, width};
    mac::PixMapHandle pm = nullptr;
    if (CreatePixMap(depth, &pm, &r, 1, 1, 1) != 0 || !pm) return nullptr;
    mac::GWorldPtr world = GetPixMapGWorld(pm);
    if (WorldDepth(world) > 8) {
        PixMapInfo* info = BufferRecord(world);
        if (!info) return nullptr;
        info->ownWorld = nullptr;
        info->windowBacked = 0;
    }
    RealignBufferedGWorld(&world, window);
    return world;
}

UInt8 RealignBufferedGWorld(mac::GWorldPtr* world, mac::WindowRef window)
{
    if (!world || WorldDepth(*world) <= 8) return 0;
    PixMapInfo* info = BufferRecord(*world);
    if (!info) return 0;
    SInt16 windowDepth = 0;
    SInt32 rowBytes = 0;
    Ptr pixels = WindowPixels(window, &windowDepth, &rowBytes);
    const bool same = pixels && windowDepth == WorldDepth(*world);

    if (same && !info->windowBacked) {
        info->ownWorld = *world;
        mac::GWorldPtr backed = WorldOverWindow(info, pixels, rowBytes);
        if (!backed) {
            info->ownWorld = nullptr;
            return 0;
        }
        info->windowBacked = 1;
        Rekey(info, backed);
    } else if (!same && info->windowBacked) {
        mac::GWorldPtr backed = info->world;
        Rekey(info, info->ownWorld);
        mac::DisposeGWorld(backed);
        info->windowBacked = 0;
        info->ownWorld = nullptr;
    } else if (same && info->windowBacked) {
        if (mac::GetPixBaseAddr(info->pixMap) == pixels) return 0;
        mac::GWorldPtr old = info->world;
        mac::GWorldPtr backed = WorldOverWindow(info, pixels, rowBytes);
        if (!backed) return 0;
        Rekey(info, backed);
        mac::DisposeGWorld(old);
    } else {
        return 0;
    }
    *world = info->world;
    return 1;
}

namespace {

UInt8 CopyBuffer(mac::GWorldPtr world, bool save)
{
    if (WorldDepth(world) <= 8) return 0;
    PixMapInfo* info = BufferRecord(world);
    if (!info || !info->windowBacked || !info->ownWorld) return 0;
    mac::PixMapHandle own = mac::GetGWorldPixMap(info->ownWorld);
    const Rect r = (*own)->bounds;
    const mac::BitMap* window = *info->pixMap;
    const mac::BitMap* buffer = *own;
    mac::CopyBits(save ? window : buffer, save ? buffer : window, &r, &r, mac::srcCopy, nullptr);
    return 1;
}

}  // namespace

UInt8 SaveBufferedGWorld(mac::GWorldPtr world, mac::WindowRef) { return CopyBuffer(world, true); }
UInt8 RestoreBufferedGWorld(mac::GWorldPtr world, mac::WindowRef) { return CopyBuffer(world, false); }

void DestroyBufferedGWorld(mac::GWorldPtr* world, mac::WindowRef)
{
    if (!world || !*world) return;
    if (WorldDepth(*world) > 8) {
        PixMapInfo* info = BufferRecord(*world);
        if (!info) return;
        if (info->windowBacked) {
            mac::GWorldPtr backed = info->world;
            Rekey(info, info->ownWorld);
            mac::DisposeGWorld(backed);
            info->windowBacked = 0;
            info->ownWorld = nullptr;
        }
        *world = info->world;
    }
    mac::PixMapHandle pm = mac::GetGWorldPixMap(*world);
    DestroyPixMap(&pm);
    *world = nullptr;
}

void SetPixMapName(mac::PixMapHandle pixMap, const unsigned char* name)
{
    if (PixMapInfo* info = FindOrDie(pixMap, kNotLocated, "SetPixMapName()"_p)) CopyPStr(name, info->name);
}

void GetPixMapName(mac::PixMapHandle pixMap, unsigned char* name)
{
    if (PixMapInfo* info = FindOrDie(pixMap, kNotInList, "GetPixMapName()"_p)) CopyPStr(info->name, name);
}

void SetPixMapPictName(mac::PixMapHandle pixMap, const unsigned char* name)
{
    if (PixMapInfo* info = FindOrDie(pixMap, kNotLocated, "SetPixMapPictName()"_p)) CopyPStr(name, info->pictName);
}

void GetPixMapPictName(mac::PixMapHandle pixMap, unsigned char* name)
{
    if (PixMapInfo* info = FindOrDie(pixMap, kNotInList, "GetPixMapPictName()"_p)) CopyPStr(info->pictName, name);
}

void SetPixMapInUse(mac::PixMapHandle pixMap, UInt8 flag)
{
    if (PixMapInfo* info = FindOrDie(pixMap, kNotLocated, "SetPixMapInUse()"_p)) info->inUse = flag;
}

UInt8 GetPixMapInUse(mac::PixMapHandle pixMap)
{
    PixMapInfo* info = FindOrDie(pixMap, kNotInList, "GetInUse()"_p);
    return info ? info->inUse : 0;
}

void SetClutUpdate(mac::PixMapHandle pixMap, UInt8 flag)
{
    if (PixMapInfo* info = FindOrDie(pixMap, kNotLocated, "SetClutUpdate()"_p)) info->clutUpdate = flag;
}

UInt8 GetClutUpdate(mac::PixMapHandle pixMap)
{
    PixMapInfo* info = FindOrDie(pixMap, kNotLocated, "GetClutUpdate()"_p);
    return info ? info->clutUpdate : 0;
}

void ReportPictError(OSType type, const unsigned char* name)
{
    OSErr err = mac::ResError();
    if (err == mac::resNotFound) {
        unsigned char text[256];
        GetStringFromCode(text, type);
        unsigned char n = text[0];
        auto put = [&](unsigned char c) {
            if (n < 255) text[++n] = c;
        };
        for (int i = 0; i < 4; ++i) put(' ');
        put('"');
        for (int i = 1; name && i <= name[0]; ++i) put(name[i]);
        put('"');
        text[0] = n;
        ReportResError(text);
    } else if (err) {
        ErrorDialog(kMemoryErrorMessage, "PlacePicture_xxxx()"_p, 0, 1);
    }
}

void ReportDamagedPicture(OSType, const unsigned char* name, OSErr err)
{
    if (!err) return;
    ParamText_(name, nullptr, nullptr, nullptr);
    ErrorDialog("The picture \"^0\" is damaged and could not be drawn whole."_p, SInt16(err), 0, 0);
}

unsigned char PlacePicture_Smart(OSType type, const unsigned char* name, mac::PixMapHandle pixMap, mac::WindowRef,
                                 Rect* boundsOut)
{
    SwitchFile(GetCurFile());
    SInt16 h = dataPARAMS.placeH;
    SInt16 v = dataPARAMS.placeV;
    dataPARAMS.Reset();
    if (boundsOut) *boundsOut = Rect{};

    if (GetPixMapInUse(pixMap)) return 0;

    Str255 held;
    GetPixMapPictName(pixMap, held);
    bool same = name && held[0] == name[0] && std::memcmp(held + 1, name + 1, held[0]) == 0;
    if (!same) {
        auto picture = reinterpret_cast<mac::PicHandle>(mac::Get1NamedResource(type, name));
        if (!picture) {
            ReportPictError(type, name);
            return 0;
        }
        mac::HNoPurge(reinterpret_cast<Handle>(picture));
        mac::HLock(reinterpret_cast<Handle>(picture));
        Rect frame;
        mac::QDGetPictureBounds(picture, &frame);
        Rect dst = {v, h, SInt16(v + (frame.bottom - frame.top)), SInt16(h + (frame.right - frame.left))};
        PushPort();
        mac::SetGWorld(GetPixMapGWorld(pixMap), nullptr);
        mac::DrawPicture(picture, &dst);
        const OSErr err = mac::PictError();
        PopPort();
        mac::HUnlock(reinterpret_cast<Handle>(picture));
        mac::ReleaseResource(reinterpret_cast<Handle>(picture));
        // A picture drawn only in part is not the pixmap's picture: the
        // pixmap stays free and keeps the name it had, so that the next call
        // draws it again.
        if (err) {
            ReportDamagedPicture(type, name, err);
            return 0;
        }
        if (boundsOut) *boundsOut = frame;
        SetPixMapPictName(pixMap, name);
    }
    SetPixMapInUse(pixMap, 1);
    return 1;
}

mac::CTabHandle mainCLUT = nullptr;
mac::PaletteHandle worldPLTT = nullptr;

void ResetPmapClut(mac::PixMapHandle pixMap)
{
    if (!pixMap || mac::GetPixDepth(pixMap) >= 9) return;
    PushPort();
    mac::GWorldPtr world = GetPixMapGWorld(pixMap);
    mac::SetGWorld(world, nullptr);
    if (worldPLTT)
        mac::CTab2Palette(mainCLUT, worldPLTT, mac::pmExplicit, 0);
    else
        worldPLTT = mac::NewPalette(256, mainCLUT, mac::pmExplicit, 0);
    mac::CTabHandle table = (*pixMap)->pmTable;
    if (table) {
        mac::Palette2CTab(worldPLTT, table);
        (*table)->ctFlags = SInt16(UInt16((*table)->ctFlags) | 0x8000);
    }
    mac::SetPalette(world, worldPLTT, 0);
    PopPort();
}

void UpdatePixMaps()
{
    for (PixMapInfo* info = pixmapLIST.First(); info; info = pixmapLIST.Next(info))
        if (info->clutUpdate) ResetPmapClut(info->pixMap);
}

namespace {

// Draws the picture into the pixmap's world, scaled to dst; the picture's
// frame goes to boundsOut.
void DrawPictureInto(mac::PicHandle picture, mac::PixMapHandle pixMap, const Rect* dst, Rect* boundsOut)
{
    if (!picture) return;
    auto handle = reinterpret_cast<Handle>(picture);
    mac::HNoPurge(handle);
    mac::MoveHHi(handle);
    mac::HLock(handle);
    if (boundsOut) mac::QDGetPictureBounds(picture, boundsOut);
    PushPort();
    mac::SetGWorld(GetPixMapGWorld(pixMap), nullptr);
    mac::DrawPicture(picture, dst);
    PopPort();
    mac::HUnlock(handle);
}

}  // namespace

Rect PlacePicHandle_Coord(mac::PicHandle picture, mac::PixMapHandle pixMap, SInt16 left, SInt16 top, SInt16 right,
                          SInt16 bottom, mac::WindowRef, Rect* boundsOut)
{
    Rect dst = {top, left, bottom, right};
    DrawPictureInto(picture, pixMap, &dst, boundsOut);
    return dst;
}

Rect PlacePicHandle_Rect(mac::PicHandle picture, mac::PixMapHandle pixMap, const Rect* rect, mac::WindowRef,
                         Rect* boundsOut)
{
    Rect dst = *rect;
    DrawPictureInto(picture, pixMap, &dst, boundsOut);
    return dst;
}

SInt16 rectW = 0;
SInt16 rectH = 0;

namespace {

Rect PictureFrame(mac::PicHandle picture)
{
    Rect frame{};
    mac::QDGetPictureBounds(picture, &frame);
    return frame;
}

// The named picture of the current file (or of the whole chain with
// `search`), or null.
mac::PicHandle LoadPicture(OSType type, const unsigned char* name, bool search)
{
    Handle h = search ? mac::GetNamedResource(type, name) : mac::Get1NamedResource(type, name);
    return reinterpret_cast<mac::PicHandle>(h);
}

// Gives a drawn picture back to its file, then reports it when it could not
// be drawn whole (the drawing's PictError, read before anything else runs).
void ReleaseDrawnPicture(mac::PicHandle picture, OSType type, const unsigned char* name)
{
    if (!picture) return;
    const OSErr err = mac::PictError();
    mac::ReleaseResource(reinterpret_cast<Handle>(picture));
    ReportDamagedPicture(type, name, err);
}

}  // namespace

Rect PlacePicHandle_Base(mac::PicHandle picture, mac::PixMapHandle, Rect* rect, mac::WindowRef, Rect* boundsOut)
{
    if (!picture) return *rect;
    Rect frame = PictureFrame(picture);
    SInt16 width = SInt16(frame.right - frame.left);
    SInt16 height = SInt16(frame.bottom - frame.top);
    rectW = width;
    rectH = height;
    rect->left = SInt16(rect->left + (rect->right - rect->left) / 2 - width / 2);
    rect->right = SInt16(rect->left + width);
    rect->top = SInt16(rect->bottom - height);

    auto handle = reinterpret_cast<Handle>(picture);
    mac::HNoPurge(handle);
    mac::MoveHHi(handle);
    mac::HLock(handle);
    if (boundsOut) *boundsOut = frame;
    mac::DrawPicture(picture, rect);
    mac::HUnlock(handle);
    return *rect;
}

Rect PlacePicHandle_Point(mac::PicHandle picture, mac::PixMapHandle pixMap, SInt16 h, SInt16 v, UInt8 centre,
                          mac::WindowRef window, Rect* rectOut)
{
    Rect dst{};
    if (!picture) return dst;
    Rect frame = PictureFrame(picture);
    SInt16 width = SInt16(frame.right - frame.left);
    SInt16 height = SInt16(frame.bottom - frame.top);
    if (centre) {
        Rect port{};
        if (mac::CGrafPtr p = mac::GetWindowPort(window ? window : mainWIND)) mac::GetPortBounds(p, &port);
        rectW = width;
        rectH = height;
        dst.left = SInt16(port.left + (port.right - port.left) / 2 + h - width / 2);
        dst.top = SInt16(port.top + (port.bottom - port.top) / 2 + v - height / 2);
    } else {
        dst.left = h;
        dst.top = v;
    }
    dst.right = SInt16(dst.left + width);
    dst.bottom = SInt16(dst.top + height);
    DrawPictureInto(picture, pixMap, &dst, nullptr);
    if (rectOut) *rectOut = dst;
    return dst;
}

Rect PlacePicture_Base(OSType type, const unsigned char* name, mac::PixMapHandle pixMap, Rect* rect,
                       mac::WindowRef window, Rect* boundsOut)
{
    SwitchFile(GetCurFile());
    mac::PicHandle picture = LoadPicture(type, name, false);
    if (!picture) ReportPictError(type, name);
    Rect result = PlacePicHandle_Base(picture, pixMap, rect, window, boundsOut);
    ReleaseDrawnPicture(picture, type, name);
    return result;
}

Rect PlacePicture_Point(OSType type, const unsigned char* name, mac::PixMapHandle pixMap, SInt16 h, SInt16 v,
                        mac::WindowRef window, Rect* rectOut)
{
    SwitchFile(GetCurFile());
    bool search = dataPARAMS.allFiles != 0;
    bool report = dataPARAMS.reportErrors != 0;
    UInt8 centre = dataPARAMS.centerPicture;
    dataPARAMS.Reset();
    mac::PicHandle picture = LoadPicture(type, name, search);
    if (!picture) {
        if (!report) return Rect{};
        ReportPictError(type, name);
    }
    Rect result = PlacePicHandle_Point(picture, pixMap, h, v, centre, window, nullptr);
    ReleaseDrawnPicture(picture, type, name);
    if (rectOut) *rectOut = result;
    return result;
}

Rect PlacePicture_Coord(OSType type, const unsigned char* name, mac::PixMapHandle pixMap, SInt16 left, SInt16 top,
                        SInt16 right, SInt16 bottom, mac::WindowRef window, Rect* boundsOut)
{
    SwitchFile(GetCurFile());
    mac::PicHandle picture = LoadPicture(type, name, false);
    if (!picture) ReportPictError(type, name);
    Rect result = PlacePicHandle_Coord(picture, pixMap, left, top, right, bottom, window, boundsOut);
    ReleaseDrawnPicture(picture, type, name);
    return result;
}

Rect PlacePicture_Rect(OSType type, const unsigned char* name, mac::PixMapHandle pixMap, const Rect* rect,
                       mac::WindowRef window, Rect* boundsOut)
{
    SwitchFile(GetCurFile());
    bool search = dataPARAMS.allFiles != 0;
    bool report = dataPARAMS.reportErrors != 0;
    dataPARAMS.Reset();
    mac::PicHandle picture = LoadPicture(type, name, search);
    if (!picture) {
        if (!report) return *rect;
        ReportPictError(type, name);
    }
    Rect result = PlacePicHandle_Rect(picture, pixMap, rect, window, boundsOut);
    ReleaseDrawnPicture(picture, type, name);
    return result;
}
