// Colour tables and lookup tables.
//
// Small operations on QuickDraw colour tables (for the screen colour-table
// fades and the colour-table command), and the recolouring lookup tables
// through which the sprite blitters map every source pixel to another pixel.
//
// A lookup table's shape follows the game's pixel depth (APPL.gameDepth):
// - 8 bits: 256 bytes, entry i = the colour index that replaces index i;
// - 16 bits: 32,768 native-order UInt16 entries, entry p = the x-5-5-5 pixel
//   that replaces pixel p;
// - any other depth: no table (the pointer stays null).
// Tables are plain zero-filled Ptr blocks owned by the global that holds them.
// Every table built here keeps its two ends: entry 0 (black) maps to 0 and the
// last entry (255, or 0x7FFF, the blitters' key colour) maps to itself.
//
// Reports name the unit HV_ColorTables.
#pragma once

#include "engine/core/Appl.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"


constexpr SInt32 kLookupEntries8 = 256;
constexpr SInt32 kLookupEntries16 = 32768;
// Bytes of a 'tabl' resource: 32,768 big-endian UInt16 entries.
constexpr SInt32 kTablResourceBytes = kLookupEntries16 * 2;

// ---------------------------------------------------------------------------
// Colour tables

// The standard 8-bit colour table with a fresh seed.
void NewCTable(mac::CTabHandle* table);
// Disposes of the table held (if any) and loads 'clut' `id` (or a standard
// table) in its place; null when it cannot be had. A 'clut' that is there
// but damaged (shorter than its count) is reported, not fatally.
void LoadCTable(mac::CTabHandle* table, SInt16 id);
// Copies the entries (colour and value) of source into destination, then the
// seed, size and flags. A destination with fewer entries than the source is
// first grown to hold them all. Null tables are fatal.
void CopyCTable(mac::CTabHandle source, mac::CTabHandle destination);

// ---------------------------------------------------------------------------
// Lookup tables

// Disposes of the old table, allocates one for the game depth and fills it
// with the identity (null at depths without tables).
void NewLookupTable(Ptr* table);
// Identity: entry i = i. Nothing for a null table or at other depths.
void ResetLookupTable(void* table);
// Frees a non-null table and sets the pointer to null.
void DisposeLookupTable(Ptr* table);
// Copies a whole table of the game depth. Nothing for null tables.
void CopyLookupTable(const void* source, void* destination);
// A new 16-bit table (whatever the game depth) from the 'tabl' resource of
// that name, searched in the current resource file or, with
// dataPARAMS.allFiles, the whole chain. A missing resource, or one of any
// size but 65,536 bytes, is fatal (the resource error report); the old table
// is then left as it was.
void LoadLookupTable16(Ptr* table, const unsigned char* name);
// The entries of a 'tabl' resource of `size` bytes: big-endian UInt16s, read
// as far as both the bytes and the 32,768 entries go; the rest of `entries`
// is left as it is.
void ReadLookupTable16(UInt16* entries, const UInt8* bytes, SInt32 size);

// ---------------------------------------------------------------------------
// Recolouring. "Scale" multiplies a 16-bit component, the 32-bit product read
// as signed, divides by 65,536 toward zero and keeps the low 16 bits, so
// 65,536 leaves the component as it is.

UInt16 ScaleFract(UInt16 component, SInt32 scale);

// Game depth (nothing at 32 bits): every colour given the hue, its saturation
// and value scaled.
void MakeHueTable(void* table, UInt16 hue, SInt32 saturationScale, SInt32 valueScale);
// 8-bit table: every colour given the hue.
void MakeHueTable2(void* table8, UInt16 hue);
// Game depth. 8 bits: the hue and the saturation (its low 16 bits) given,
// value scaled. 16 bits: each pixel's hue, saturation and value moved percent
// per cent of the way to the given hue, the given saturation and its own value
// scaled (the hue straight along 0-65535).
void MakeHueTable3(void* table, UInt16 hue, SInt32 saturation, SInt32 valueScale, SInt8 percent);
// 8-bit table: saturation scaled.
void MakeSatTable(void* table8, UInt16 saturationScale);
// 8-bit table: the colour each entry holds lightened by amount (HSL) at full
// saturation.
void BrightenTable(void* table8, UInt16 amount);
// 8-bit table: the value of the colour each entry holds multiplied by factor
// and, for a positive factor, its saturation divided by it (both kept to
// 0..65535). Entries 0 and 255 are left as they are.
void SetTableBrightness(void* table8, float factor);
