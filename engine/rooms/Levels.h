// The room: a grid of cells in several layers, each cell a 16-bit global
// piece number (row x 256 + column in a 256 x 256 piece space, 0 = empty),
// the piece sets that give the pieces their pictures, the per-piece tables
// built from those sets, the room's sky map and its stored forms (the 'levl'
// resource and the property-list room file). Also the lift stopper record,
// the big-endian record writers shared by the room, piece-set and sky-map
// records, and the bounded reader the three record readers use.
//
// A room has `numPieces` cells in each layer (its width in cells times its
// height in cells); `piece` holds one array of 16-bit piece numbers per
// layer. A cell's index is its row times the room's width in cells plus its
// column.
//
// Main thread only.
#pragma once

#include "engine/core/AtomicLists.h"
#include "engine/core/LinkedList.h"
#include "engine/rooms/SkyMap.h"
#include "engine/core/Templates.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class FileClass;
class Level;
class PieceSet;
struct RGBAColor;

constexpr UInt32 kRoomRecordType = mac::FourCC("levl");
// Piece-set slots of a room, assembly sets included.
constexpr UInt32 kMaxPieceSets = 11;
// Assembly set names a room object keeps.
constexpr UInt32 kMaxAssemblySets = 10;
// Entries of the per-piece tables: one per global piece number.
constexpr UInt32 kPieceSpace = 65536;
// The piece-to-set table's entry for a piece no loaded set covers.
constexpr UInt8 kNoPieceSet = 255;
// The mask picture (the room's info pixmap 0) the mask numbers index: tiles
// of one piece each, laid out row by row over 640 x 480 pixels.
constexpr SInt16 kMaskPictureWidth = 640;
constexpr SInt16 kMaskPictureHeight = 480;

// The largest room the readers take: at most this many cells, and its pixel
// bounds (cells x piece size) at most kMaxRoomPixels across and down.
constexpr SInt32 kMaxRoomCells = 65535;
constexpr SInt32 kMaxRoomPixels = 32767;
// The piece size a room takes when it has none.
constexpr SInt16 kDefaultPieceSize = 32;

// Why a room of this many cells, at this piece size (0 or less: the default),
// cannot be taken: no cells, more than kMaxRoomCells, or bounds past
// kMaxRoomPixels. Null when it can. Negative sizes are the caller's to refuse.
const unsigned char* CheckRoomSize(SInt16 cellsX, SInt16 cellsY, SInt16 pieceWidth, SInt16 pieceHeight);

// ---------------------------------------------------------------------------
// Shared, counted objects: one count, 1 at construction; the release that
// takes it below 1 destroys the object.

template <typename T>
class RefCount {
public:
    RefCount() : refCount(1) {}
    T* Acquire()
    {
        ++refCount;
        return static_cast<T*>(this);
    }
    void Release()
    {
        if (--refCount < 1) delete static_cast<T*>(this);
    }
    SInt32 Count() const { return refCount; }

protected:
    ~RefCount() = default;

private:
    SInt32 refCount;
};

// ---------------------------------------------------------------------------
// Record writers: each writes at the cursor and moves it on. The _Auto forms
// write when `write` is set, and otherwise only add to `count` the bytes they
// would write, so that one sequence first measures a record and then fills it.

void PtrWrite_Char(char*& p, char c);
void PtrWrite_Short(char*& p, SInt16 s);
// (PtrWrite_Long belongs to the program utilities.)
// The eight bytes of an IEEE 754 double, most significant first.
void PtrWrite_Double(char*& p, double d);
// The 32 bytes of a Str31; nothing for a null string.
void PtrWrite_Str31(char*& p, const unsigned char* s);
// n bytes from src; nothing for n 0 or a null src.
void PtrWrite_Block(char*& p, const void* src, SInt32 n);

void PtrWrite_Char_Auto(char*& p, char c, UInt8 write, SInt32& count);
void PtrWrite_Short_Auto(char*& p, SInt16 s, UInt8 write, SInt32& count);
void PtrWrite_Long_Auto(char*& p, SInt32 l, UInt8 write, SInt32& count);
void PtrWrite_Double_Auto(char*& p, double d, UInt8 write, SInt32& count);
void PtrWrite_Block_Auto(char*& p, const void* src, SInt32 n, UInt8 write, SInt32& count);

// The reading side: big-endian fields taken from a block of known size. A
// read that would pass the end takes nothing, gives 0 and marks the reader
// failed; every later read then fails too, so a reader checks Ok() once.
class RecordReader {
public:
    RecordReader(const void* data, SInt32 size);
    UInt8 Char();
    SInt16 Short();
    SInt32 Long();
    double Double();
    // 32 bytes into a Str31; a length byte above 31 fails the reader.
    void Str31(unsigned char* out);
    // n bytes (n >= 0) copied to out (may be null: skipped).
    void Block(void* out, SInt32 n);
    // Whether n more bytes are there (n >= 0).
    bool Has(SInt64 n) const { return ok && n >= 0 && n <= Left(); }
    const UInt8* Here() const { return cursor; }
    SInt32 Position() const { return SInt32(cursor - start); }
    SInt32 Left() const { return SInt32(end - cursor); }
    bool Ok() const { return ok; }
    void Fail() { ok = false; }

private:
    bool Take(SInt32 n);
    const UInt8* start;
    const UInt8* cursor;
    const UInt8* end;
    bool ok;
};

// ---------------------------------------------------------------------------
// The room

// A background procedure of the room drawing: the room, the cell's rect in
// the cache pixmap, its rect in the destination, the cell's draw kind.
using LevelBackProc = void (*)(Level* level, const Rect* tempRect, const Rect* destRect, SInt16 kind);

class Level {
public:
    // An empty room: 11 empty set slots, the four piece tables (shown-piece
    // table the identity), no layers, piece size 0 x 0, first layer 1.
    Level();
    // Frees the tables, the layers and the extra data; does not run Dispose
    // (the room stays in levelList: dispose a room before destroying it).
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Re-creates an empty room of sizeX x sizeY cells in `layers` layers
    // (negative sizes count as 0). A piece size of 0 becomes 32; another
    // stays. The room joins levelList.
    void Init(SInt16 sizeX, SInt16 sizeY, SInt16 layers, SInt16 numPsets);
    // Frees the layers, the cache bookkeeping, the extra data and the piece
    // sets; leaves levelList. The names, tables, pool and sky map stay.
    void Dispose();
    // Re-creates infoPmap, infoBase and infoRow with numInfo entries.
    void InitPsets();
    void SetCryptKey(const unsigned char* key);
    // When the last loaded resource came from the built-in levels file: the
    // built-in key and the built-in flag; otherwise only the flag is cleared.
    void CheckBuiltIn();
    UInt32 GetMemSize() const { return memSize; }

    // Stores `number` in cell `cell` of layer `layer`. A cell outside 0 ..
    // numPieces - 1, or a layer the room does not have, changes nothing.
    void SetPiece(char layer, SInt32 cell, UInt16 number);

    // --- piece sets ---------------------------------------------------------
    // Appends a set name unless the same name (case-sensitive) is already
    // among the room's sets, or all 11 slots are named. 1 when appended.
    UInt8 AddPieceSet(const unsigned char* name);
    // Loads (or shares) every named set; 0, or the failing result when the
    // user keeps a set that cannot be read.
    OSErr LoadPieceSets();
    // Takes the named set (a loaded one, or else an empty slot of that name)
    // out of the room; with `check` clears the cells no set covers. An
    // unknown name is fatal.
    void RemovePieceSet(const unsigned char* name, UInt8 check);
    void DisposePieceSet(SInt16 slot);
    void DisposePieceSets();
    // Rebuilds the piece-to-set table and empties every cell whose piece no
    // loaded set covers; 1 when a cell was emptied (with `alert`, reported).
    UInt8 CheckPieceRanges(UInt8 alert);
    void RebuildPieceSetTable();
    void SyncMaskTable(SInt16 slot);
    void SyncPropTable(SInt16 slot);
    // The loaded set of the first slot named `name` (case ignored), or null.
    PieceSet* HasPieceSet(const unsigned char* name);
    UInt8 PieceSetsReady();
    void StripBasePiece(UInt16* piece, SInt16 slot);
    mac::PixMapHandle GetPieceSetPixMap(SInt16 slot);
    void InitPieceSetTables(SInt16) {}
    // Adds an assembly set name (first free entry); 1 when added.
    UInt8 AddAssemblyPieceSet(const unsigned char* name);

    // --- stored forms -------------------------------------------------------
    // Reads the 'levl' resource `name` (when given and not empty) or `id`.
    // 0; -1 when there is no record, or a damaged one (reported; the room is
    // then as it was); or LoadPieceSets' failure (the room is disposed).
    OSErr Load_Resource(SInt16 id, UInt8 loadSets, UInt8 init, const unsigned char* name);
    OSErr Revert_Resource();
    // Writes the room as a 'levl' resource of the current file.
    OSErr Save_Resource(SInt16 id);
    // Reads an unscrambled room record: the header and grid always; with
    // `init` the room is re-made and takes the set names, the sky map and
    // the extra data. Every size is checked first: 0, or -1 with an alert
    // and the room unchanged. Without `init` the record must have the
    // room's own size and layers.
    OSErr ReadRecord(const void* record, SInt32 size, UInt8 init);
    // The room's record, unscrambled (a new Ptr block; null without memory).
    Ptr MakeRecord();

    // The property-list room file. Load checks every number first, as
    // ReadRecord does: a size CheckRoomSize refuses, a "Pieces" block of another length than the grid, or
    // with `init` a non-empty grid and no "Pieces", is refused with -1, an
    // alert and the room unchanged. Without `init` the file must have the
    // room's own size and layers (a file without "Pieces" then keeps the
    // cells).
    OSErr Load(FileClass* file, UInt8 loadSets, UInt8 init, const unsigned char* name);
    OSErr Revert(FileClass* file);
    OSErr Save(FileClass* file, FileClass* folder);

    // --- queries ----------------------------------------------------------
    // Room pixels: (0, 0) is the room's top-left corner. None of these checks
    // the layer it is given; callers pass layers the room has.
    SInt32 NumPieces() const { return numPieces; }
    void GetName(unsigned char* out) const;
    void GetPieceSetName(SInt16 slot, unsigned char* out);
    // The piece of a cell; 65535 for a cell outside 0 .. numPieces - 1 or a
    // layer the room lacks.
    UInt16 GetPiece(char layer, SInt32 cell);
    // The collision-mask value at a room pixel of a layer: the byte of the
    // mask picture (info pixmap 0) in the tile of the cell's mask number. A
    // point outside the room answers for the nearest edge pixel; an empty
    // cell answers 0, and so does a tile outside the mask picture. With
    // `useAnim` the piece shown in the cell's place decides.
    UInt8 GetMaskPixel8(SInt16 x, SInt16 y, SInt16 layer, UInt8 useAnim);
    // 1-bit and 4-bit masks are not supported: always 0.
    UInt8 GetMaskPixel1(SInt16, SInt16, SInt16, UInt8) { return 0; }
    UInt8 GetMaskPixel4(SInt16, SInt16, SInt16, UInt8) { return 0; }
    // The mask number of a cell's piece (through animTable with `useAnim`).
    SInt16 PieceMask(SInt16 layer, SInt32 cell, UInt8 useAnim);
    // A piece's whole 16-bit property as its piece set holds it (propTable
    // keeps only the low byte, which is all drawing needs); for a piece no
    // loaded set covers, propTable's byte.
    SInt16 PieceProperty(UInt16 number) const;
    // The cell under a room pixel, the pixel clamped into the room (32-bit:
    // rooms have up to 65,535 cells).
    SInt32 GetPieceNumber(SInt16 x, SInt16 y);
    // A cell's rect in room pixels.
    Rect GetPieceRect(SInt32 cell);

    // --- the view (RoomView.cpp) -------------------------------------------
    // The piece number of cell (x, y) of a layer, x and y clamped into the
    // grid.
    UInt16* operator()(SInt16 x, SInt16 y, SInt16 layer);
    // Moves the view to room pixel (x, y), clamped so that the view stays in
    // the room, and derives viewRect, actionRect and liveRect. On an axis
    // where the room is smaller than the view, the view is pinned at 0. The
    // cache follows at the next drawing.
    void SetXY(SInt16 x, SInt16 y);
    void GetXY(SInt16* x, SInt16* y) const;
    // The view position before the latest SetXY of any room.
    void GetOldXY(SInt16* x, SInt16* y) const;
    void GetDestRect(Rect* out) const;
    // Places the view in the destination pixmap, clamps the view position as
    // SetXY does (without deriving the rects) and re-makes the cache for its
    // size; every slot is redrawn at the next PrepareTempPmap.
    void SetDestRect(const Rect* r);
    void GetLevelCorners(SInt16* w, SInt16* h) const;
    // Crops the grid to cells left .. right - 1, top .. bottom - 1.
    void SetLevelCorners(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
    void SetActionHV(SInt16 h, SInt16 v);
    void SetInfoPmap(UInt8 i, mac::PixMapHandle p);
    void SetBackPmap(mac::PixMapHandle p);
    void SetDestPmap(mac::PixMapHandle p);
    void SetBackProc_Clip(LevelBackProc proc) { backProcClip = proc; }
    void SetBackProc_NoClip(LevelBackProc proc) { backProcNoClip = proc; }
    // 1 and the cache slot of cell (x, y) when the cell is in the grid and
    // in the cache window of the current view; else 0, `out` untouched.
    UInt8 GetTempRect(SInt16 x, SInt16 y, Rect* out) const;
    // The cached pixel shown at (h, v) of the view, or -1 outside the view
    // or the cache.
    SInt32 GetTempPixel(SInt16 h, SInt16 v) const;
    // Composes every slot of the cache window whose cell changed since it was
    // composed (with `force`, or after a jump, every slot).
    void PrepareTempPmap(UInt8 force);
    // Stores a piece (coordinates clamped) and, for a layer up to firstLayer
    // and a cell in the cache window, recomposes its slot: the slot rect, or
    // (0, 0, 0, 0).
    Rect SetTempPiece(SInt16 x, SInt16 y, SInt16 layer, UInt16 number);
    // Recomposes the cell's slot and, with `drawNow`, draws the cell into the
    // destination; the cell's rect in the destination pixmap. A cell outside
    // the grid changes and draws nothing.
    Rect UpdatePiece(SInt16 x, SInt16 y, UInt8 drawNow);
    // A pool pixmap of the game depth for piece-set sheets.
    mac::PixMapHandle NewPixMap(SInt16 w, SInt16 h, UInt8 withAlpha);
    void DisposePixMaps();
    // Refreshes the cached base addresses after pixmaps moved.
    void Realign();

    // --- drawing (RoomDraw.cpp) ---------------------------------------------
    // Draws one layer of the view into destPmap: nothing below firstLayer;
    // at firstLayer the cached cells with their background; above it the
    // pieces one by one. Cells under an opaque piece are skipped.
    void Draw(SInt16 layer);
    void DrawLevel_Chars(SInt16 layer);
    void DrawLevel_Doubles(SInt16 layer);

    // --- sprites behind the room (RoomSprites.cpp) ---------------------------
    // Draws a sprite cell by cell with each cell's cached picture as its
    // mask; with a layer set, the mask has holes where the translation table
    // maps those layers' collision masks to a non-key value. Each cell shows
    // its share of the whole sprite's blit. `spare` is not read.
    void CopyTempSprite(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle spare, const Rect* srcRect,
                        const Rect* dstRect, const Rect* clip, SInt8 mode, SInt16 colour, const void* lookup1,
                        const void* lookup2, UInt8 flipH, UInt8 flipV, SInt8 rotation, UInt32 layerMask,
                        const void* table, UInt8 useAnim);
    // The same with the RGB blitter, scaled when the (turned) source and the
    // destination differ in size. A sprite mask (`mask`, null for none, laid
    // as the blitters lay it: `maskRect`'s top-left under the destination
    // rect's, else at the destination's local coordinates) cuts it further:
    // it shows only where its mask pixel is the key colour, as a masked
    // sprite drawn in a mode below 16 does. `useAnim` is not read.
    void CopyTempSpriteRGB(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                           const Rect* dstRect, const Rect* clip, SInt8 mode, SInt16 colour, const void* lookup,
                           const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 rotation, const Rect* maskRect,
                           mac::PixMapHandle alphaMap, const Rect* alphaRect, UInt32 layerMask, const void* table,
                           UInt8 useAnim);

    FileClass* folder;
    Array<PieceSet*> pset;
    Rect bounds;
    Rect viewRect, actionRect, liveRect;
    SInt32 numPieces;
    Handle extraData;
    Ptr transTable, transTable2;
    Array<Str31> psetName;
    Str31 cryptKey;
    AtomicItemListTemplate<mac::PixMapHandle> pixmapList;
    SInt16 pieceW, pieceH;
    SInt16 sizeX, sizeY;
    Array<mac::PixMapHandle> infoPmap;
    mac::PixMapHandle backPmap, tempPmap, destPmap, scratchPmap;
    Array<UInt16> animTable;
    Array<char> propTable;
    Array<SInt16> maskTable;
    Array<Array<UInt16>> piece;  // one element per layer
    Array<char> psetTable;
    UInt16 firstLayer;
    Str31 name;
    SInt16 resID;
    SInt16 actionH, actionV;
    UInt32 memSize;
    LevelBackProc backProcClip, backProcNoClip;
    Array<Rect> tempRect;
    SInt16 tempCols, tempRows;
    Array<SInt16> tempSourceX, tempSourceY;
    SInt16 levelX, levelY, oldX, oldY, tempX, tempY;
    Rect destRect;
    SInt16 numPsets;
    SInt16 numLayers;
    Array<UInt8> visLayer;
    UInt8 tempMade, scratchMade;
    UInt8 numInfo;
    Array<UInt8*> infoBase;
    Ptr backBase, tempBase, destBase, scratchBase, scratchAlphaBase;
    Array<SInt16> infoRow;
    UInt16 backRow, tempRow, destRow, scratchRow, scratchAlphaRow;
    UInt8 builtIn;
    UInt8 modified;
    Array<Str31> assemblyPset;
    SInt8 numAssembly;
    UInt8 version;
    UInt8 compressed;
    SkyMap sky;
    UInt8 transparentBack;

private:
    void RemoveSlot(SInt16 slot);
    void ReportDamaged(const unsigned char* why);
};

// Every loaded piece set, and every initialised room.
extern LinkedList<PieceSet*> psetLIST;
extern LinkedList<Level*> levelList;
// The key of the built-in levels file and that file's resource reference.
extern Str31 builtInCryptKEY;
extern SInt16 builtInRefNUM;
// Selects the cached drawing path; 1.
extern UInt8 hasCACHE;

void AddLevel(Level* level);
void RemoveLevel(Level* level);
void CheckHasCache();

// item, or null when it is the list's end marker.
inline void* SafeElem_(void* item, void* end) { return item == end ? nullptr : item; }

// The zones, in room pixels, at which the lift logic reverses a lift: the
// first for a lift moving left, the second for one moving right. A zone its
// maker does not fill stays (0, 0, 0, 0), an empty rectangle. A plain record:
// freed with delete, no destructor needed.
struct Stopper {
    Stopper() { Reset(); }
    // Both zones back to (0, 0, 0, 0).
    void Reset();

    Rect leftStop;
    Rect rightStop;
};

// The stoppers of the current room.
extern LinkedList<Stopper*> stopLIST;
