// The tables part of the data check: the lookup tables, colour tables, maths
// tables, busy cursor, hand cursor and logo pictures that start-up loads,
// each read through the engine's (or the platform's) own reader from the file
// the game reads it from.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "engine/gfx/ColorTables.h"
#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "platform/ColorCursors.h"
#include "platform/ColorTables.h"
#include "platform/Events.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"
#include "platform/Resources.h"
#include "tools/check/Check.h"

namespace {

constexpr SInt32 kTableBytes = 65536;
constexpr UInt16 kKey = 0x7FFF;

int Fault(const char* what, const unsigned char* name, const char* detail)
{
    std::printf("fault: %s \"%.*s\": %s\n", what, name[0], reinterpret_cast<const char*>(name + 1), detail);
    return 1;
}

// A resource of the current file: its size on disk, or -1 when it is missing.
SInt32 SizeInCurrentFile(UInt32 type, const unsigned char* name)
{
    SwitchFile(GetCurFile());
    Handle h = mac::Get1NamedResource(type, name);
    if (!h) return -1;
    const SInt32 size = mac::GetResourceSizeOnDisk(h);
    mac::ReleaseResource(h);
    return size;
}

// A lookup table of the current file, loaded as start-up loads it.
int CheckLookupTable(const unsigned char* name)
{
    const SInt32 size = SizeInCurrentFile(mac::FourCC("tabl"), name);
    if (size < 0) return Fault("'tabl'", name, "missing");
    if (size != kTableBytes) return Fault("'tabl'", name, "not 32,768 entries");
    Ptr table = nullptr;
    LoadLookupTable16(&table, name);
    if (!table) return Fault("'tabl'", name, "did not load");
    const UInt16* e = reinterpret_cast<const UInt16*>(table);
    int faults = 0;
    if (e[0] != 0 || e[kKey] != kKey) faults += Fault("'tabl'", name, "black or white is not kept");
    for (SInt32 p = 1; p < kKey && !faults; ++p)
        if (e[p] == kKey) faults += Fault("'tabl'", name, "turns a colour into the transparent white");
    DisposeLookupTable(&table);
    return faults;
}

int CheckMathTable(const unsigned char* name, bool cosine)
{
    const SInt32 size = SizeInCurrentFile(mac::FourCC("math"), name);
    if (size < 0) return Fault("'math'", name, "missing");
    if (size != 360 * 4) return Fault("'math'", name, "not 360 numbers");
    SInt32* table = nullptr;
    if (LoadTable_Long(&table, mac::FourCC("math"), name) != mac::noErr || !table)
        return Fault("'math'", name, "did not load");
    int faults = 0;
    // One is 256: the table's value at 0 and 90 degrees tells both its scale
    // and which function it holds.
    const SInt32 expected[4] = {cosine ? 256 : 0, cosine ? 0 : 256, cosine ? -256 : 0, cosine ? 0 : -256};
    for (int q = 0; q < 4; ++q)
        if (table[q * 90] != expected[q]) {
            faults += Fault("'math'", name, "wrong values at the quarter turns");
            break;
        }
    mac::DisposePtr(reinterpret_cast<Ptr>(table));
    return faults;
}

int CheckColourTable(SInt16 id)
{
    Str255 label = {0};
    label[0] = UInt8(std::snprintf(reinterpret_cast<char*>(label + 1), 250, "%d", int(id)));
    SwitchFile(GetCurFile());
    Handle h = mac::Get1Resource(mac::FourCC("clut"), id);
    if (!h) return Fault("'clut'", label, "missing");
    mac::ReleaseResource(h);
    mac::CTabHandle table = nullptr;
    LoadCTable(&table, id);
    if (!table) return Fault("'clut'", label, "did not load");
    int faults = 0;
    if ((*table)->ctSize != 255) faults += Fault("'clut'", label, "not 256 colours");
    if (id == 131 && !faults) {
        // The shadow colours: 31 distinct 15-bit colours, neither black nor white.
        std::set<UInt32> seen;
        for (int i = 0; i < 31; ++i) {
            const mac::RGBColor& c = (*table)->ctTable[i].rgb;
            const UInt32 pixel = (UInt32(c.red >> 11) << 10) | (UInt32(c.green >> 11) << 5) | UInt32(c.blue >> 11);
            if (pixel == 0 || pixel == kKey || !seen.insert(pixel).second) {
                faults += Fault("'clut'", label, "the shadow colours are not 31 distinct colours");
                break;
            }
        }
    }
    if (id == 129 && !faults)
        for (int i = 0; i < 256; ++i)
            if ((*table)->ctTable[i].rgb.red >> 8 != i) {
                faults += Fault("'clut'", label, "not the grey ramp");
                break;
            }
    mac::DisposeCTable(table);
    return faults;
}

// A colour cursor of the current file, read as start-up reads it.
int CheckColourCursor(SInt16 id)
{
    SwitchFile(GetCurFile());
    Handle h = mac::Get1Resource(mac::FourCC("crsr"), id);
    if (!h) {
        std::printf("fault: 'crsr' %d: missing\n", int(id));
        return 1;
    }
    mac::ReleaseResource(h);
    mac::CCrsrHandle cursor = mac::GetCCursor(id);
    if (!cursor) {
        std::printf("fault: 'crsr' %d: unreadable\n", int(id));
        return 1;
    }
    mac::DisposeCCursor(cursor);
    return 0;
}

int CheckPicture(const unsigned char* name)
{
    SwitchFile(GetCurFile());
    Handle h = mac::Get1NamedResource(mac::FourCC("PICT"), name);
    if (!h) return Fault("'PICT'", name, "missing");
    mac::PicHandle pic = reinterpret_cast<mac::PicHandle>(h);
    Rect frame;
    mac::QDGetPictureBounds(pic, &frame);
    int faults = 0;
    if (frame.right <= frame.left || frame.bottom <= frame.top)
        faults += Fault("'PICT'", name, "empty frame");
    else if (mac::ValidatePicture(pic) != mac::noErr)
        faults += Fault("'PICT'", name, "damaged");
    mac::ReleaseResource(h);
    return faults;
}

// The logo's reflection must hold white pixels: the logo screen's ripple
// moves only those (the rest of the water lies still).
int CheckReflectionWater()
{
    const unsigned char* name = "HV Reflection"_p;
    SwitchFile(GetCurFile());
    Handle h = mac::Get1NamedResource(mac::FourCC("PICT"), name);
    if (!h) return 0;  // CheckPicture names it
    Rect frame;
    mac::QDGetPictureBounds(reinterpret_cast<mac::PicHandle>(h), &frame);
    mac::ReleaseResource(h);
    const Rect bounds{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
    mac::PixMapHandle pm = nullptr;
    if (bounds.bottom <= 0 || bounds.right <= 0 || CreatePixMap(16, &pm, &bounds, 0, 0, 1) != mac::noErr || !pm)
        return Fault("'PICT'", name, "cannot be drawn");
    PlacePicture_Point(mac::FourCC("PICT"), name, pm, 0, 0, nullptr, nullptr);
    int white = 0;
    const mac::PixMap& p = **pm;
    for (int v = 0; v < bounds.bottom; ++v) {
        const auto* row = reinterpret_cast<const UInt16*>(p.baseAddr + std::ptrdiff_t(v) * (p.rowBytes & 0x3FFF));
        for (int x = 0; x < bounds.right; ++x) white += row[x] == kKey;
    }
    DestroyPixMap(&pm);
    return white > 0 ? 0 : Fault("'PICT'", name, "no white water pixels for the ripple to move");
}

// The application's own resource file: the home file.
int CheckApplicationFile()
{
    int faults = 0;
    PushFile();
    SwitchFile(&homeFILE);
    faults += CheckLookupTable("Trans 25%"_p);
    faults += CheckLookupTable("Bomb Mutant"_p);
    faults += CheckMathTable("COS Table"_p, true);
    faults += CheckMathTable("SIN Table"_p, false);
    faults += CheckMathTable("COS Table 360\xA1"_p, true);
    faults += CheckMathTable("SIN Table 360\xA1"_p, false);
    for (SInt16 id : {128, 129, 131, -128}) faults += CheckColourTable(id);
    faults += CheckColourCursor(129);
    PopFile();

    // The engine's own resources come from hvelFILE, a copy of the home file.
    PushFile();
    SwitchFile(&hvelFILE);
    for (SInt16 id = 2000; id < 2004; ++id)
        if (!mac::GetCursor(id)) {
            std::printf("fault: 'CURS' %d: missing\n", int(id));
            ++faults;
        }
    for (const unsigned char* name : {"HV Leaves"_p, "HV Logo"_p, "HV Reflection"_p, "HV Entertainment"_p})
        faults += CheckPicture(name);
    faults += CheckReflectionWater();
    PopFile();
    return faults;
}

int CheckGraphicsFile(const std::string& dataFolder)
{
    const std::string path = dataFolder + "/GH3 Graphics";
    FileClass file;
    FSRef ref;
    if (mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr) != mac::noErr) {
        std::printf("missing: \"GH3 Graphics\"\n");
        return 1;
    }
    if (mac::FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &file.spec, nullptr) != mac::noErr ||
        OpenFile(&file, 0, 0, 1) != mac::noErr) {
        std::printf("fault: \"GH3 Graphics\" does not open as a resource file\n");
        return 1;
    }
    int faults = 0;
    for (const unsigned char* name : {"Fire"_p, "Shield"_p, "Armor"_p, "Laser"_p, "Stone"_p, "Teleport"_p, "Dirt"_p,
                                      "Snakes"_p, "MV Guards"_p, "Sepia"_p, "Grayscale"_p})
        faults += CheckLookupTable(name);
    CloseFile(&file);
    return faults;
}

}  // namespace

int CheckTables(const std::string& dataFolder) { return CheckApplicationFile() + CheckGraphicsFile(dataFolder); }
