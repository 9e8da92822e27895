// Colour cursors: the 'crsr' reader and the SDL colour cursor made from it.
#include "platform/ColorCursors.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ColorTables.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

namespace mac {

namespace {

// The header's fields, by offset from the start of the resource.
constexpr std::size_t kMapOffsetAt = 2;
constexpr std::size_t kDataOffsetAt = 6;
constexpr std::size_t k1DataAt = 20;
constexpr std::size_t kMaskAt = 52;
constexpr std::size_t kHotSpotAt = 84;

// The pixmap record's fields, by offset from its start.
constexpr std::size_t kRowBytesAt = 4;
constexpr std::size_t kBoundsAt = 6;
constexpr std::size_t kPixelSizeAt = 32;
constexpr std::size_t kTableOffsetAt = 42;

bool Fits(std::size_t offset, std::size_t length, std::size_t size)
{
    return offset <= size && length <= size - offset;
}

bool MaskBit(const UInt8* bits, int v, int h)
{
    return (bits[v * 2 + (h >> 3)] >> (7 - (h & 7))) & 1;
}

}  // namespace

CCrsrHandle CCursorFromBytes(const void* data, Size size)
{
    if (!data || size < kCCursorHeaderBytes) return nullptr;
    const UInt8* bytes = static_cast<const UInt8*>(data);
    const std::size_t total = std::size_t(size);

    if (SInt16(ReadBE16(bytes)) != kColorCursorType) return nullptr;
    const std::size_t mapAt = ReadBE32(bytes + kMapOffsetAt);
    const std::size_t dataAt = ReadBE32(bytes + kDataOffsetAt);
    if (!Fits(mapAt, std::size_t(kCCursorPixMapBytes), total)) return nullptr;

    const UInt8* map = bytes + mapAt;
    const std::size_t rowBytes = ReadBE16(map + kRowBytesAt) & 0x3FFF;  // the top bits are flags
    const int top = SInt16(ReadBE16(map + kBoundsAt));
    const int left = SInt16(ReadBE16(map + kBoundsAt + 2));
    const int bottom = SInt16(ReadBE16(map + kBoundsAt + 4));
    const int right = SInt16(ReadBE16(map + kBoundsAt + 6));
    const int width = right - left, height = bottom - top;
    const int depth = SInt16(ReadBE16(map + kPixelSizeAt));
    const std::size_t tableAt = ReadBE32(map + kTableOffsetAt);
    if (width < 1 || height < 1 || width > kMaxCCursorSide || height > kMaxCCursorSide) return nullptr;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return nullptr;
    if (rowBytes < (std::size_t(width) * std::size_t(depth) + 7) / 8) return nullptr;
    if (!Fits(dataAt, rowBytes * std::size_t(height), total)) return nullptr;
    if (tableAt >= total) return nullptr;

    CTabHandle table = ColorTableFromClut(bytes + tableAt, Size(total - tableAt));
    if (!table) return nullptr;
    CCrsrHandle cursor = reinterpret_cast<CCrsrHandle>(NewHandleClear(Size(sizeof(CCrsr))));
    if (!cursor) {
        DisposeCTable(table);
        return nullptr;
    }
    CCrsr& c = **cursor;
    c.crsrType = kColorCursorType;
    c.width = SInt16(width);
    c.height = SInt16(height);
    c.pixelSize = SInt16(depth);
    c.colorCount = SInt16((*table)->ctSize + 1);
    for (int i = 0; i < c.colorCount; ++i) c.colors[i] = (*table)->ctTable[i].rgb;
    DisposeCTable(table);
    std::memcpy(c.crsr1Data, bytes + k1DataAt, sizeof c.crsr1Data);
    std::memcpy(c.crsrMask, bytes + kMaskAt, sizeof c.crsrMask);
    c.crsrHotSpot = Point{SInt16(ReadBE16(bytes + kHotSpotAt)), SInt16(ReadBE16(bytes + kHotSpotAt + 2))};

    const unsigned perByte = 8u / unsigned(depth);
    const unsigned valueMask = (1u << depth) - 1;
    for (int v = 0; v < height; ++v) {
        const UInt8* row = bytes + dataAt + std::size_t(v) * rowBytes;
        for (int h = 0; h < width; ++h) {
            const unsigned shift = unsigned(depth) * (perByte - 1 - unsigned(h) % perByte);
            c.pixels[v][h] = UInt8((row[unsigned(h) / perByte] >> shift) & valueMask);
        }
    }
    return cursor;
}

CCrsrHandle GetCCursor(SInt16 id)
{
    // The resource stays loaded: the record is a copy.
    Handle resource = GetResource(FourCC("crsr"), id);
    if (!resource) return nullptr;
    LoadResource(resource);  // when resource loading was off
    if (!*resource) return nullptr;
    return CCursorFromBytes(*resource, GetHandleSize(resource));
}

void CCursorRGBA(const CCrsr& cursor, UInt8* rgba)
{
    for (int v = 0; v < cursor.height; ++v)
        for (int h = 0; h < cursor.width; ++h) {
            UInt8* out = rgba + (std::size_t(v) * std::size_t(cursor.width) + std::size_t(h)) * 4;
            const bool inMask = v < 16 && h < 16;
            if (!inMask || MaskBit(cursor.crsrMask, v, h)) {
                const UInt8 value = cursor.pixels[v][h];
                const RGBColor c = value < cursor.colorCount ? cursor.colors[value] : RGBColor{0, 0, 0};
                out[0] = UInt8(c.red >> 8);
                out[1] = UInt8(c.green >> 8);
                out[2] = UInt8(c.blue >> 8);
                out[3] = 255;
            } else if (MaskBit(cursor.crsr1Data, v, h)) {
                out[0] = out[1] = out[2] = 0;
                out[3] = 255;
            } else {
                out[0] = out[1] = out[2] = out[3] = 0;
            }
        }
}

void SetCCursor(CCrsrHandle cursor)
{
    if (!cursor || !*cursor || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    CCrsr& c = **cursor;
    if (!c.shown) {
        std::vector<UInt8> rgba(std::size_t(c.width) * std::size_t(c.height) * 4);
        CCursorRGBA(c, rgba.data());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), c.width, c.height, 32, c.width * 4,
                                                                   SDL_PIXELFORMAT_RGBA32);
        if (!surface) return;
        const int hotV = std::clamp<int>(c.crsrHotSpot.v, 0, c.height - 1);
        const int hotH = std::clamp<int>(c.crsrHotSpot.h, 0, c.width - 1);
        c.shown = SDL_CreateColorCursor(surface, hotH, hotV);
        SDL_FreeSurface(surface);
        if (!c.shown) return;
    }
    SDL_SetCursor(static_cast<SDL_Cursor*>(c.shown));
}

void DisposeCCursor(CCrsrHandle cursor)
{
    if (!cursor) return;
    if (*cursor && (*cursor)->shown && SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_FreeCursor(static_cast<SDL_Cursor*>((*cursor)->shown));
    DisposeHandle(reinterpret_cast<Handle>(cursor));
}

}  // namespace mac
