#include "game/rooms/ShadowTable.h"

#include <cstring>

#include "engine/core/Alerts.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelUtils.h"
#include "engine/rooms/PieceSets.h"
#include "platform/ColorTables.h"
#include "platform/Memory.h"

Ptr shadTABLE = nullptr;
mac::CTabHandle shadowsCLUT = nullptr;

namespace {

constexpr SInt32 kEntries = 32768;
constexpr UInt16 kShadowBit = 0x8000;
constexpr SInt32 kFullAlpha = 32;

}  // namespace

void BuildShadowTable(Ptr* table, mac::PixMapHandle pixmap, mac::CTabHandle clut)
{
    if (*table) mac::DisposePtr(*table);
    *table = mac::NewPtr(kEntries * 2);
    if (!*table) {
        ErrorDialog(kMemoryErrorMessage, "BuildShadowTable()"_p, 0, 1);
        return;
    }
    auto* entries = reinterpret_cast<UInt16*>(*table);
    for (SInt32 i = 0; i < kEntries; ++i) entries[i] = UInt16(i);
    if (!pixmap || !clut || (**pixmap).pixelSize != 16) return;

    mac::CGrafPtr savedPort = nullptr;
    mac::GDHandle savedDevice = nullptr;
    mac::GetGWorld(&savedPort, &savedDevice);
    mac::SetGWorld(GetPixMapGWorld(pixmap), nullptr);
    const mac::PixMap& pm = **pixmap;
    const SInt32 width = pm.bounds.right - pm.bounds.left;
    SInt32 colours = SInt32((**clut).ctSize) + 1;
    if (colours > kShadowColours) colours = kShadowColours;
    if (colours > width) colours = width;
    const auto* row = reinterpret_cast<const UInt8*>(pm.baseAddr);
    for (SInt32 i = 0; i < colours; ++i) {
        const mac::RGBColor rgb = (**clut).ctTable[i].rgb;
        mac::SetCPixel(SInt16(pm.bounds.left + i), pm.bounds.top, &rgb);
        UInt16 value;
        std::memcpy(&value, row + i * 2, 2);
        entries[value & 0x7FFF] = UInt16(kShadowBit | (i + 1));
    }
    mac::SetGWorld(savedPort, savedDevice);
}

SInt16 CalcCustomPieceProp(PieceSet* set, UInt16 piece)
{
    if (!set || !set->pixmap || piece >= set->rect.Size()) return -1;
    Rect r = set->rect[piece];
    const SInt16 depth = (**set->pixmap).pixelSize;
    if (set->alphaPixmap) {
        const SInt8 opaque = RectHasColor(set->alphaPixmap, &r, kFullAlpha);
        if (opaque == 0) return 7;
        if (opaque == 1) {
            // A white pixel shown whole marks the piece.
            const bool white = depth == 16 && RectHasColorAlpha16(set->pixmap, &r, 0x7FFF, kFullAlpha) != 0;
            return white ? 9 : 7;
        }
    }
    UInt8 noKey = 0;
    const UInt16* table = depth == 16 ? reinterpret_cast<const UInt16*>(shadTABLE) : nullptr;
    if (!RectContainsColors(set->pixmap, &r, 1, kShadowColours, &noKey, table)) return -1;
    return noKey ? 3 : 4;
}
