#include "engine/gfx/ColorTables.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/Sprites.h"
#include "platform/ColorTables.h"
#include "platform/Memory.h"
#include "platform/Resources.h"


namespace {

const unsigned char* const kDisposeMessage = "DisposePtr():  Couldn't dispose the pointer!  File:  HV_ColorTables"_p;

// The entries a colour table's handle has room for.
SInt32 EntryRoom(mac::CTabHandle table)
{
    const mac::Size bytes = mac::GetHandleSize(reinterpret_cast<Handle>(table));
    if (bytes <= mac::kColorTableHeaderBytes) return 0;
    return SInt32((bytes - mac::kColorTableHeaderBytes) / mac::Size(sizeof(mac::ColorSpec)));
}

// The entries a colour table really holds: its count (size + 1), never more
// than its handle has room for.
SInt32 EntryCount(mac::CTabHandle table)
{
    return std::clamp<SInt32>(SInt32((*table)->ctSize) + 1, 0, EntryRoom(table));
}

UInt16 Pack16(const mac::RGBColor& c) { return UInt16((c.blue >> 11) | (c.red >> 11) << 10 | (c.green >> 11) << 5); }

// The common 8-bit recolouring loop: every index 1..254 takes the colour of
// `source(i)` (its own, or the table's entry) as the change leaves it. Then
// the two ends are set to themselves.
template <typename Change>
void Recolour8(UInt8* table, bool fromTable, Change change)
{
    for (SInt32 i = 1; i <= 254; ++i) {
        mac::RGBColor rgb;
        mac::Index2Color(fromTable ? table[i] : i, &rgb);
        change(rgb);
        table[i] = UInt8(mac::Color2Index(&rgb));
    }
    table[0] = 0;
    table[255] = 255;
}

// The HSV colour of every 16-bit pixel, converted once on first use: every
// 16-bit table recoloured in HSV starts from the same 32,768 colours.
const mac::HSVColor* PixelHSV16()
{
    static const std::unique_ptr<mac::HSVColor[]> colours = [] {
        auto hsv = std::make_unique<mac::HSVColor[]>(kLookupEntries16);
        for (SInt32 p = 0; p < kLookupEntries16; ++p) {
            mac::RGBColor rgb;
            IndexToRGB_16(p, rgb);
            mac::RGB2HSV(&rgb, &hsv[p]);
        }
        return hsv;
    }();
    return colours.get();
}

// The 16-bit pixels of HSV colours converted so far in one table. A change
// maps the 32,768 pixels onto far fewer colours (a fixed hue and saturation
// leave only the 32 values of the brightest component), and a colour's
// conversion is the same every time, so each slot keeps the last colour that
// fell into it.
class PixelsOfHSV {
public:
    UInt16 Pixel(const mac::HSVColor& hsv)
    {
        const UInt64 key = kFilled | UInt64(hsv.hue) << 32 | UInt64(hsv.saturation) << 16 | hsv.value;
        Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
        if (slot.key != key) {
            mac::RGBColor rgb;
            mac::HSV2RGB(&hsv, &rgb);
            slot = {key, Pack16(rgb)};
        }
        return slot.pixel;
    }

private:
    static constexpr UInt64 kFilled = 1ull << 48;  // no empty slot matches a colour
    static constexpr int kSlotBits = 8;
    struct Slot {
        UInt64 key = 0;
        UInt16 pixel = 0;
    };
    Slot slots_[1 << kSlotBits];
};

// Runs the change in HSV at the game depth. At 16 bits every pixel
// 1..32,766 takes its own colour changed, and the two ends are set to
// themselves.
template <typename Change>
void RecolourHSV(void* table, Change change)
{
    if (!table) return;
    if (APPL.gameDepth == 8) {
        Recolour8(static_cast<UInt8*>(table), false, [&](mac::RGBColor& rgb) {
            mac::HSVColor hsv;
            mac::RGB2HSV(&rgb, &hsv);
            change(hsv);
            mac::HSV2RGB(&hsv, &rgb);
        });
    } else if (APPL.gameDepth == 16) {
        UInt16* entries = static_cast<UInt16*>(table);
        const mac::HSVColor* colours = PixelHSV16();
        PixelsOfHSV pixels;
        for (SInt32 p = 1; p <= kLookupEntries16 - 2; ++p) {
            mac::HSVColor hsv = colours[p];
            change(hsv);
            entries[p] = pixels.Pixel(hsv);
        }
        entries[0] = 0;
        entries[kLookupEntries16 - 1] = 0x7FFF;
    }
}

// Moves c percent per cent of the way to target, in 16 bits.
UInt16 Toward(UInt16 c, UInt16 target, SInt8 percent)
{
    const SInt32 difference = SInt32(target) - SInt32(c);
    return UInt16(SInt32(c) + (SInt32(percent) * difference) / 100);
}

// A float result kept to 0..65535 (NaN and negatives give 0), truncated.
UInt16 ClampFract(float value)
{
    if (!(value > 0.0f)) return 0;
    if (value > 65535.0f) return 65535;
    return UInt16(value);
}

}  // namespace

UInt16 ScaleFract(UInt16 component, SInt32 scale)
{
    const SInt32 product = SInt32(UInt32(component) * UInt32(scale));
    return UInt16(product / 65536);
}

// ---------------------------------------------------------------------------
// Colour tables

void NewCTable(mac::CTabHandle* table)
{
    *table = mac::GetCTable(8);
    if (*table) (**table)->ctSeed = mac::GetCTSeed();
}

void LoadCTable(mac::CTabHandle* table, SInt16 id)
{
    if (*table) mac::DisposeCTable(*table);
    *table = mac::GetCTable(id);
    // A table that is there but cannot be read (too short for its count) is
    // said so, rather than passed off as a missing one.
    if (!*table && mac::GetResource(mac::FourCC("clut"), id)) {
        Str255 number = {0};
        AddNumToString(id, number);
        ParamText_(number, nullptr, nullptr, nullptr);
        ErrorDialog("The color table 'clut' ^0 is damaged and could not be loaded."_p, "LoadCTable()"_p, 0, 0);
    }
}

void CopyCTable(mac::CTabHandle source, mac::CTabHandle destination)
{
    if (!source) {
        ErrorDialog("srceClut is nil."_p, "CopyCTable();"_p, 0, 1);
        return;
    }
    if (!destination) {
        ErrorDialog("destClut is nil."_p, "CopyCTable();"_p, 0, 1);
        return;
    }
    const SInt32 sourceCount = EntryCount(source);
    if (EntryRoom(destination) < sourceCount) {
        mac::SetHandleSize(reinterpret_cast<Handle>(destination), mac::ColorTableBytes(sourceCount));
        if (mac::MemError() != mac::noErr) {
            ErrorDialog(kMemoryErrorMessage, "CopyCTable();"_p, 0, 1);
            return;
        }
    }
    const SInt32 count = std::min(sourceCount, EntryRoom(destination));
    for (SInt32 i = 0; i < count; ++i) {
        (*destination)->ctTable[i].rgb = (*source)->ctTable[i].rgb;
        (*destination)->ctTable[i].value = (*source)->ctTable[i].value;
    }
    (*destination)->ctSeed = (*source)->ctSeed;
    (*destination)->ctSize = SInt16(count - 1);
    (*destination)->ctFlags = (*source)->ctFlags;
}

// ---------------------------------------------------------------------------
// Lookup tables

void NewLookupTable(Ptr* table)
{
    DisposeLookupTable(table);
    SInt32 bytes = 0;
    if (APPL.gameDepth == 8)
        bytes = kLookupEntries8;
    else if (APPL.gameDepth == 16)
        bytes = kLookupEntries16 * 2;
    if (!bytes) return;
    *table = mac::NewPtrClear(bytes);
    if (!*table || mac::MemError() != mac::noErr) {
        ErrorDialog(kMemoryErrorMessage, "NewLookupTable()"_p, 0, 1);
        return;
    }
    ResetLookupTable(*table);
}

void ResetLookupTable(void* table)
{
    if (!table) return;
    if (APPL.gameDepth == 8) {
        UInt8* entries = static_cast<UInt8*>(table);
        for (SInt32 i = 0; i < kLookupEntries8; ++i) entries[i] = UInt8(i);
    } else if (APPL.gameDepth == 16) {
        UInt16* entries = static_cast<UInt16*>(table);
        for (SInt32 i = 0; i < kLookupEntries16; ++i) entries[i] = UInt16(i);
    }
}

void DisposeLookupTable(Ptr* table)
{
    if (!table) return;
    if (*table) {
        mac::DisposePtr(*table);
        if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
    }
    *table = nullptr;
}

void CopyLookupTable(const void* source, void* destination)
{
    if (!source || !destination) return;
    if (APPL.gameDepth == 8)
        std::memcpy(destination, source, kLookupEntries8);
    else if (APPL.gameDepth == 16)
        std::memcpy(destination, source, kLookupEntries16 * 2);
}

void ReadLookupTable16(UInt16* entries, const UInt8* bytes, SInt32 size)
{
    const SInt32 count = std::clamp<SInt32>(size, 0, kTablResourceBytes) / 2;
    for (SInt32 p = 0; p < count; ++p) entries[p] = UInt16((bytes[2 * p] << 8) | bytes[2 * p + 1]);
}

void LoadLookupTable16(Ptr* table, const unsigned char* name)
{
    const bool allFiles = dataPARAMS.allFiles;
    dataPARAMS.Reset();
    SwitchFile(GetCurFile());
    const UInt32 type = mac::FourCC("tabl");
    Handle h = allFiles ? mac::GetNamedResource(type, name) : mac::Get1NamedResource(type, name);
    if (!h) {
        ReportResError("LoadLookupTable16()"_p);
        return;
    }

    // A table is all 32,768 entries or none: a resource of any other size is
    // damaged, and refused before the old table is touched.
    mac::LoadResource(h);
    const SInt32 onDisk = std::max<SInt32>(mac::GetResourceSizeOnDisk(h), 0);
    const SInt32 held = std::max<SInt32>(SInt32(mac::GetHandleSize(h)), 0);
    if (onDisk != kTablResourceBytes || held != kTablResourceBytes) {
        mac::ReleaseResource(h);
        ReportResError("LoadLookupTable16()"_p);
        return;
    }

    // The table is a 16-bit one whatever the game depth, so it is sized here
    // rather than by NewLookupTable.
    DisposeLookupTable(table);
    *table = mac::NewPtrClear(kLookupEntries16 * 2);
    if (!*table || mac::MemError() != mac::noErr) {
        mac::ReleaseResource(h);
        ErrorDialog(kMemoryErrorMessage, "NewLookupTable()"_p, 0, 1);
        return;
    }
    mac::HLock(h);
    ReadLookupTable16(reinterpret_cast<UInt16*>(*table), reinterpret_cast<const UInt8*>(*h), kTablResourceBytes);
    mac::HUnlock(h);
    dataPARAMS.homeFile = mac::HomeResFile(h);
    mac::ReleaseResource(h);
}

// ---------------------------------------------------------------------------
// Recolouring

void MakeHueTable(void* table, UInt16 hue, SInt32 saturationScale, SInt32 valueScale)
{
    RecolourHSV(table, [&](mac::HSVColor& hsv) {
        hsv.hue = hue;
        hsv.saturation = ScaleFract(hsv.saturation, saturationScale);
        hsv.value = ScaleFract(hsv.value, valueScale);
    });
}

void MakeHueTable2(void* table8, UInt16 hue)
{
    if (!table8) return;
    Recolour8(static_cast<UInt8*>(table8), false, [&](mac::RGBColor& rgb) {
        mac::HSVColor hsv;
        mac::RGB2HSV(&rgb, &hsv);
        hsv.hue = hue;
        mac::HSV2RGB(&hsv, &rgb);
    });
}

void MakeHueTable3(void* table, UInt16 hue, SInt32 saturation, SInt32 valueScale, SInt8 percent)
{
    const UInt16 targetSaturation = UInt16(saturation);
    // At 8 bits the colours go all the way; so does a percent of 100, whose
    // blend would give the targets themselves.
    if (APPL.gameDepth == 8 || percent == 100) {
        RecolourHSV(table, [&](mac::HSVColor& hsv) {
            hsv.hue = hue;
            hsv.saturation = targetSaturation;
            hsv.value = ScaleFract(hsv.value, valueScale);
        });
        return;
    }
    RecolourHSV(table, [&](mac::HSVColor& hsv) {
        const UInt16 targetValue = ScaleFract(hsv.value, valueScale);
        hsv.hue = Toward(hsv.hue, hue, percent);
        hsv.saturation = Toward(hsv.saturation, targetSaturation, percent);
        hsv.value = Toward(hsv.value, targetValue, percent);
    });
}

void MakeSatTable(void* table8, UInt16 saturationScale)
{
    if (!table8) return;
    Recolour8(static_cast<UInt8*>(table8), false, [&](mac::RGBColor& rgb) {
        mac::HSVColor hsv;
        mac::RGB2HSV(&rgb, &hsv);
        hsv.saturation = ScaleFract(hsv.saturation, saturationScale);
        mac::HSV2RGB(&hsv, &rgb);
    });
}

void BrightenTable(void* table8, UInt16 amount)
{
    if (!table8) return;
    Recolour8(static_cast<UInt8*>(table8), true, [&](mac::RGBColor& rgb) {
        mac::HSLColor hsl;
        mac::RGB2HSL(&rgb, &hsl);
        hsl.lightness = UInt16(std::min<SInt32>(SInt32(hsl.lightness) + amount, 65535));
        hsl.saturation = 65535;
        mac::HSL2RGB(&hsl, &rgb);
    });
}

void SetTableBrightness(void* table8, float factor)
{
    if (!table8) return;
    UInt8* table = static_cast<UInt8*>(table8);
    for (SInt32 i = 1; i <= 254; ++i) {
        mac::RGBColor rgb;
        mac::Index2Color(table[i], &rgb);
        mac::HSVColor hsv;
        mac::RGB2HSV(&rgb, &hsv);
        hsv.value = ClampFract(float(hsv.value) * factor);
        if (factor > 0.0f) hsv.saturation = ClampFract(float(hsv.saturation) / factor);
        mac::HSV2RGB(&hsv, &rgb);
        table[i] = UInt8(mac::Color2Index(&rgb));
    }
}
