// The registry of the engine's offscreen pixmaps. Every pixmap the engine and
// the game draw into is an offscreen world made by CreatePixMap or
// CreatePixMap2 and described by one PixMapInfo record in pixmapLIST, keyed by
// its PixMap handle. The rest of the system passes bare handles around and
// asks the registry for the world, the alpha pixmap, the names and the flags.
#pragma once

#include "engine/core/AtomicLists.h"
#include "engine/core/HashTable.h"
#include "platform/ColorTables.h"
#include "platform/MacTypes.h"
#include "platform/Pictures.h"
#include "platform/QuickDraw.h"

// World flags of every pixel world: keepLocal | kNativeEndianPixMap.
constexpr mac::GWorldFlags kPixMapWorldFlags = 264;

struct PixMapInfo {
    AtomicLink link;
    mac::PixMapHandle pixMap;       // the key: the pixmap of world
    mac::PixMapHandle alphaPixMap;  // the 8-bit alpha pixmap (itself registered), or null
    mac::GWorldPtr world;           // the world that owns pixMap
    UInt8 clutUpdate;               // 1: UpdatePixMaps re-derives the colour table
    UInt8 inUse;                    // 1: holds a picture that must not be overwritten
    UInt8 aligned;                  // 1: created with 32-byte alignment requested
    UInt8 alignOffset;              // bytes skipped at the start of the own block (0-31)
    Str255 name;                    // for diagnostics; "(unnamed pixmap)" at creation
    Str255 pictName;                // the picture the pixmap now holds; empty at creation
    mac::GWorldPtr ownWorld;        // while windowBacked: the buffer's own world
    UInt8 windowBacked;             // 1: world lies over the window's own pixels
    Ptr ownBlock;                   // the pixel block of a re-created (aligned) pixmap, or null
};

UInt32 PixMapHashProc(const PixMapInfo* info, void* refcon);
unsigned char PixMapCompProc(const PixMapInfo* candidate, const PixMapInfo* key, void* refcon);

// 257 buckets, no duplicates.
extern HashTableTemplate<PixMapInfo> pixmapLIST;
// The main colour table handed to every new world (loaded at start-up); the
// text layout shades with it too.
extern mac::CTabHandle mainCLUT;

// The record of a registered pixmap, or null.
PixMapInfo* FindPixMapInfo(mac::PixMapHandle pixMap);

// Creates a registered offscreen pixmap of `depth` bits over `rect`. With
// `align` its base address and every row start on a 32-byte boundary; with
// `erase` it is erased to white. Returns 0, or the error (the handle null)
// when `report` is clear; with `report` a failure is fatal.
OSErr CreatePixMap(SInt16 depth, mac::PixMapHandle* pixMap, const Rect* rect, UInt8 report, UInt8 align, UInt8 erase);
// CreatePixMap plus an 8-bit alpha pixmap of the same rect, coloured with the
// home file's alpha grey ramp ('clut' 129).
OSErr CreatePixMap2(SInt16 depth, mac::PixMapHandle* pixMap, const Rect* rect, UInt8 report, UInt8 align,
                    UInt8 erase);
// Gives a pixmap the colour table 'clut' `id` of the application's own
// resource file (its world disposes of the table with it). resNotFound, the
// pixmap's table unchanged, when there is no such table.
OSErr TakeHomeColorTable(mac::PixMapHandle pixMap, SInt16 id);
// Destroys the alpha pixmap, the world and the record; the handle becomes
// null. A null handle does nothing.
void DestroyPixMap(mac::PixMapHandle* pixMap);

// The alpha pixmap of a registered pixmap, or null when it has none; null
// for a null handle. Another unregistered pixmap is fatal.
mac::PixMapHandle GetPixMapAlpha(mac::PixMapHandle pixMap);
// The world that owns a pixmap: a registered pixmap's world; the main
// window's port for its pixmap; the build world for the build pixmap (in
// game-window mode); the port of the frontmost window whose pixmap it is;
// else any offscreen world whose pixmap it is. None is fatal.
mac::GWorldPtr GetPixMapGWorld(mac::PixMapHandle pixmap);
// Lock or unlock the port bits and pixels of every registered pixmap not
// made with alignment, then call the game's hook of the same name.
void LockPixMaps();
void UnlockPixMaps();

// A window-sized buffer world (registered, aligned, erased). Above 8 bits it
// is moved onto the window's own pixels when the window's port has pixels of
// its depth (the record keeps the buffer's own world aside); Realign follows
// the window (result 1 when the world changed: the caller's world and pixmap
// handles change), Save and Restore copy between the window's pixels and the
// own world (1 when they copied), Destroy gives the record its own world back
// and destroys the pixmap. A buffer unknown to the registry is fatal.
mac::GWorldPtr CreateBufferedGWorld(mac::WindowRef window, SInt16 depth, SInt16 width, SInt16 height);
UInt8 RealignBufferedGWorld(mac::GWorldPtr* world, mac::WindowRef window);
UInt8 SaveBufferedGWorld(mac::GWorldPtr world, mac::WindowRef window);
UInt8 RestoreBufferedGWorld(mac::GWorldPtr world, mac::WindowRef window);
void DestroyBufferedGWorld(mac::GWorldPtr* world, mac::WindowRef window);
void SetPixMapName(mac::PixMapHandle pixMap, const unsigned char* name);
void GetPixMapName(mac::PixMapHandle pixMap, unsigned char* name);
void SetPixMapPictName(mac::PixMapHandle pixMap, const unsigned char* name);
void GetPixMapPictName(mac::PixMapHandle pixMap, unsigned char* name);
void SetPixMapInUse(mac::PixMapHandle pixMap, UInt8 flag);
UInt8 GetPixMapInUse(mac::PixMapHandle pixMap);
void SetClutUpdate(mac::PixMapHandle pixMap, UInt8 flag);
UInt8 GetClutUpdate(mac::PixMapHandle pixMap);

// Reports a named picture that could not be loaded (fatal); nothing when the
// last resource call succeeded.
void ReportPictError(OSType type, const unsigned char* name);

// Reports a picture that could not be drawn whole (damaged data, or a codec
// error; `err` is the drawing's PictError): the error "The picture "<name>" is
// damaged and could not be drawn whole." with the number as the detail line,
// not fatal. Nothing for err 0.
void ReportDamagedPicture(OSType type, const unsigned char* name, OSErr err);

// Draws the named picture from the current file at its own size, top-left at
// the data-parameter position, into the pixmap's world, unless the pixmap is
// in use (result 0). A picture of the name the pixmap already holds is not
// drawn again. The pixmap is then marked in use; result 1. A missing picture
// goes to ReportPictError; a damaged one is drawn as far as it reads and
// reported (ReportDamagedPicture). Either way the result is 0, the bounds are
// empty and nothing is recorded: the pixmap keeps the name it had and is not
// marked in use, so a later call draws it again.
unsigned char PlacePicture_Smart(OSType type, const unsigned char* name, mac::PixMapHandle pixMap,
                                 mac::WindowRef window, Rect* boundsOut);

// The palette shared by every 8-bit colour-table reset, made on first use.
extern mac::PaletteHandle worldPLTT;

// Gives an 8-bit (or shallower) pixmap the colours of mainCLUT through
// worldPLTT and attaches the palette to its world. Null handles and deeper
// pixmaps are left alone.
void ResetPmapClut(mac::PixMapHandle pixMap);
// ResetPmapClut for every registered pixmap marked for colour-table updates.
void UpdatePixMaps();

// The PlacePicHandle_ calls leave the drawing's result in mac::PictError():
// noErr when the whole picture was drawn, else the error of a picture drawn
// only as far as it reads (they report nothing).
//
// Draws a picture scaled to the given rect into the pixmap's world; a null
// picture draws nothing. The picture's own frame goes to boundsOut (may be
// null). Returns the rect drawn to.
Rect PlacePicHandle_Coord(mac::PicHandle picture, mac::PixMapHandle pixMap, SInt16 left, SInt16 top, SInt16 right,
                          SInt16 bottom, mac::WindowRef window, Rect* boundsOut);
Rect PlacePicHandle_Rect(mac::PicHandle picture, mac::PixMapHandle pixMap, const Rect* rect, mac::WindowRef window,
                         Rect* boundsOut);

// Width and height of the last picture placed centred.
extern SInt16 rectW;
extern SInt16 rectH;

// Draws a picture at its own size into the current port, centred
// horizontally in *rect with its bottom on the rect's bottom; *rect becomes
// the drawn rect (untouched for a null picture). Sets rectW and rectH.
Rect PlacePicHandle_Base(mac::PicHandle picture, mac::PixMapHandle pixMap, Rect* rect, mac::WindowRef window,
                         Rect* boundsOut);
// Draws a picture at its own size into the pixmap's world with its top-left
// at (h, v), or, with `centre`, centred on the window's port rect (the main
// window's when `window` is null; an empty rect at the origin without any
// window) and moved by (h, v) (then rectW and
// rectH are set). The drawn rect goes to rectOut (may
// be null) and is returned; a null picture draws nothing and gives the empty
// rect.
Rect PlacePicHandle_Point(mac::PicHandle picture, mac::PixMapHandle pixMap, SInt16 h, SInt16 v, UInt8 centre,
                          mac::WindowRef window, Rect* rectOut);

// The same with named picture resources of the current file. _Point and
// _Rect take the data-parameter options (search the whole chain, report,
// and for _Point centre); with reporting off a missing picture draws nothing
// (_Point then returns the empty rect, _Rect the rect). Otherwise a missing
// picture is fatal. A damaged picture is drawn as far as it reads and
// reported (ReportDamagedPicture), whatever the options.
Rect PlacePicture_Base(OSType type, const unsigned char* name, mac::PixMapHandle pixMap, Rect* rect,
                       mac::WindowRef window, Rect* boundsOut);
Rect PlacePicture_Point(OSType type, const unsigned char* name, mac::PixMapHandle pixMap, SInt16 h, SInt16 v,
                        mac::WindowRef window, Rect* rectOut);
Rect PlacePicture_Coord(OSType type, const unsigned char* name, mac::PixMapHandle pixMap, SInt16 left, SInt16 top,
                        SInt16 right, SInt16 bottom, mac::WindowRef window, Rect* boundsOut);
Rect PlacePicture_Rect(OSType type, const unsigned char* name, mac::PixMapHandle pixMap, const Rect* rect,
                       mac::WindowRef window, Rect* boundsOut);
