#include "engine/rooms/Levels.h"

#include <cstring>

#include "engine/core/Crypt.h"
#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/rooms/PieceSets.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"

LinkedList<Stopper*> stopLIST("stopLIST"_p);
LinkedList<PieceSet*> psetLIST;
LinkedList<Level*> levelList;
Str31 builtInCryptKEY;
SInt16 builtInRefNUM = 0;
UInt8 hasCACHE = 1;

namespace {

// A length-prefixed name cut to a Str31.
void CopyStr31(const unsigned char* src, unsigned char* dst)
{
    if (!src) {
        dst[0] = 0;
        return;
    }
    UInt8 n = src[0] > 31 ? 31 : src[0];
    dst[0] = n;
    std::memcpy(dst + 1, src + 1, n);
}

// The name as a C string, for the property-list keys.
void ToCString(const unsigned char* p, char* out)
{
    std::memcpy(out, p + 1, p[0]);
    out[p[0]] = 0;
}

// Sprites read the current room's view through this.
void ReadLevelView(const Level* level, SInt16* x, SInt16* y, Rect* dest)
{
    level->GetXY(x, y);
    level->GetDestRect(dest);
}

Rect ReadLevelBounds(const Level* level) { return level->bounds; }

const RoomAccess levelACCESS{ReadLevelView, ReadLevelBounds};
struct LevelAccessInstaller {
    LevelAccessInstaller() { SetRoomAccess(&levelACCESS); }
} levelAccessInstaller;

}  // namespace

// ---------------------------------------------------------------------------
// Record writers

namespace {

template <typename Plain, typename... Args>
void WriteAuto(Plain plain, SInt32 bytes, char*& p, UInt8 write, SInt32& count, Args... args)
{
    if (write)
        plain(p, args...);
    else
        count += bytes;
}

}  // namespace

void PtrWrite_Char(char*& p, char c) { *p++ = c; }

void PtrWrite_Short(char*& p, SInt16 s)
{
    mac::WriteBE16(p, UInt16(s));
    p += 2;
}

void PtrWrite_Double(char*& p, double d)
{
    UInt64 bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 7; i >= 0; --i) *p++ = char(UInt8(bits >> (i * 8)));
}

void PtrWrite_Str31(char*& p, const unsigned char* s)
{
    if (!s) return;
    std::memcpy(p, s, 32);
    p += 32;
}

void PtrWrite_Block(char*& p, const void* src, SInt32 n)
{
    if (n <= 0 || !src) return;
    std::memcpy(p, src, std::size_t(n));
    p += n;
}

void PtrWrite_Char_Auto(char*& p, char c, UInt8 write, SInt32& count) { WriteAuto(PtrWrite_Char, 1, p, write, count, c); }
void PtrWrite_Short_Auto(char*& p, SInt16 s, UInt8 write, SInt32& count)
{
    WriteAuto(PtrWrite_Short, 2, p, write, count, s);
}
void PtrWrite_Long_Auto(char*& p, SInt32 l, UInt8 write, SInt32& count)
{
    WriteAuto(PtrWrite_Long, 4, p, write, count, l);
}
void PtrWrite_Double_Auto(char*& p, double d, UInt8 write, SInt32& count)
{
    WriteAuto(PtrWrite_Double, 8, p, write, count, d);
}
void PtrWrite_Block_Auto(char*& p, const void* src, SInt32 n, UInt8 write, SInt32& count)
{
    WriteAuto(PtrWrite_Block, (n > 0 && src) ? n : 0, p, write, count, src, n);
}

// ---------------------------------------------------------------------------
// Record reader

RecordReader::RecordReader(const void* data, SInt32 size)
    : start(static_cast<const UInt8*>(data)), cursor(start), end(start ? start + (size > 0 ? size : 0) : start),
      ok(data != nullptr || size == 0)
{
}

bool RecordReader::Take(SInt32 n)
{
    if (!Has(n)) {
        ok = false;
        return false;
    }
    return true;
}

UInt8 RecordReader::Char()
{
    if (!Take(1)) return 0;
    return *cursor++;
}

SInt16 RecordReader::Short()
{
    if (!Take(2)) return 0;
    SInt16 v = SInt16(mac::ReadBE16(cursor));
    cursor += 2;
    return v;
}

SInt32 RecordReader::Long()
{
    if (!Take(4)) return 0;
    SInt32 v = SInt32(mac::ReadBE32(cursor));
    cursor += 4;
    return v;
}

double RecordReader::Double()
{
    if (!Take(8)) return 0.0;
    UInt64 bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | cursor[i];
    cursor += 8;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

void RecordReader::Str31(unsigned char* out)
{
    if (!Take(32)) {
        if (out) out[0] = 0;
        return;
    }
    if (cursor[0] > 31) {
        ok = false;
        if (out) out[0] = 0;
        return;
    }
    if (out) std::memcpy(out, cursor, 32);
    cursor += 32;
}

void RecordReader::Block(void* out, SInt32 n)
{
    if (!Take(n)) return;
    if (out && n) std::memcpy(out, cursor, std::size_t(n));
    cursor += n;
}

// ---------------------------------------------------------------------------
// Room lists

void AddLevel(Level* level)
{
    bool present = false;
    for (bool more = levelList.StartLoop(); more; more = levelList.NextLoop())
        if (levelList.CurItem() == level) present = true;
    if (!present && !errorShutdown) levelList.AddItem(level);
}

void RemoveLevel(Level* level)
{
    for (bool more = levelList.StartLoop(); more; more = levelList.NextLoop())
        if (levelList.CurItem() == level) {
            levelList.RemoveItem(level);  // clears the cursor: the walk ends
            return;
        }
}

void CheckHasCache() { hasCACHE = 1; }

// ---------------------------------------------------------------------------
// The room object

Level::Level()
    : folder(nullptr), pset(kMaxPieceSets, "this->pset"_p), bounds{0, 0, 0, 0}, viewRect{0, 0, 0, 0},
      actionRect{0, 0, 0, 0}, liveRect{0, 0, 0, 0}, numPieces(0), extraData(nullptr), transTable(nullptr),
      transTable2(nullptr), psetName(0, "psetName"_p), pieceW(0), pieceH(0), sizeX(0), sizeY(0),
      infoPmap(0, "infoPmap"_p), backPmap(nullptr), tempPmap(nullptr), destPmap(nullptr), scratchPmap(nullptr),
      animTable(kPieceSpace, "this->animTable"_p), propTable(kPieceSpace, "this->propTable"_p),
      maskTable(kPieceSpace, "this->maskTable"_p), piece(0, "piece"_p), psetTable(kPieceSpace, "this->psetTable"_p),
      firstLayer(1), resID(0), actionH(0), actionV(0), memSize(0), backProcClip(nullptr), backProcNoClip(nullptr),
      tempCols(0), tempRows(0), levelX(0), levelY(0), oldX(0), oldY(0), tempX(0), tempY(0), destRect{0, 0, 0, 0},
      numPsets(0), numLayers(0), tempMade(0), scratchMade(0), numInfo(1), infoBase(0, "infoBase"_p),
      backBase(nullptr), tempBase(nullptr), destBase(nullptr), scratchBase(nullptr), scratchAlphaBase(nullptr),
      infoRow(0, "infoRow"_p), backRow(0), tempRow(0), destRow(0), scratchRow(0), scratchAlphaRow(0), builtIn(0),
      modified(0), assemblyPset(kMaxAssemblySets, "this->assemblyPset"_p), numAssembly(0), version(0),
      compressed(0), transparentBack(0)
{
    cryptKey[0] = 0;
    name[0] = 0;
    for (UInt32 p = 0; p < kPieceSpace; ++p) animTable[p] = UInt16(p);
}

Level::~Level()
{
    // levelList is not touched here: a room object may outlive it at exit.
    // Owners Dispose a room before destroying it.
    if (extraData) mac::DisposeHandle(extraData);
    extraData = nullptr;
}

void Level::Init(SInt16 newSizeX, SInt16 newSizeY, SInt16 layers, SInt16 newNumPsets)
{
    Dispose();
    if (newSizeX < 0) newSizeX = 0;
    if (newSizeY < 0) newSizeY = 0;
    if (layers < 0) layers = 0;
    memSize = sizeof(Level);
    numLayers = layers;
    if (pieceW == 0) pieceW = kDefaultPieceSize;
    if (pieceH == 0) pieceH = kDefaultPieceSize;
    const UInt32 cells = UInt32(newSizeX) * UInt32(newSizeY);
    piece.ManualInit(UInt32(layers));
    for (UInt32 l = 0; l < UInt32(layers); ++l) {
        piece[l].SetName("ArrayPart1( piece, countA )"_p, -1);
        piece[l].ManualInit(cells);
    }
    sizeX = newSizeX;
    sizeY = newSizeY;
    levelX = levelY = oldX = oldY = 0;
    bounds = Rect{0, 0, SInt16(newSizeY * pieceH), SInt16(newSizeX * pieceW)};
    numPieces = SInt32(cells);
    numPsets = newNumPsets;
    AddLevel(this);
}

void Level::Dispose()
{
    RemoveLevel(this);
    piece.Dispose();
    visLayer.Dispose();
    tempRect.Dispose();
    tempSourceX.Dispose();
    tempSourceY.Dispose();
    if (tempMade) DestroyPixMap(&tempPmap);
    tempMade = 0;
    if (scratchMade) DestroyPixMap(&scratchPmap);
    scratchMade = 0;
    // No cached address may outlive its pixmap, and no cache geometry its
    // bookkeeping arrays: until the next SetDestRect the room has no cache.
    tempBase = scratchBase = scratchAlphaBase = nullptr;
    tempRow = scratchRow = scratchAlphaRow = 0;
    tempCols = tempRows = 0;
    if (extraData) mac::DisposeHandle(extraData);
    extraData = nullptr;
    DisposePieceSets();
    numLayers = 0;
    memSize = 0;
    numPsets = 0;
}

void Level::InitPsets()
{
    infoPmap.ManualInit(numInfo);
    infoBase.ManualInit(numInfo);
    infoRow.ManualInit(numInfo);
}

void Level::SetCryptKey(const unsigned char* key) { CopyStr31(key, cryptKey); }

void Level::CheckBuiltIn()
{
    if (builtInRefNUM != 0 && dataPARAMS.homeFile == builtInRefNUM) {
        CopyString(builtInCryptKEY, cryptKey);
        builtIn = 1;
    } else {
        builtIn = 0;
    }
}

void Level::SetPiece(char layer, SInt32 cell, UInt16 number)
{
    if (cell < 0 || cell >= numPieces) return;
    // The layer comes from a room's markers: one the room lacks is ignored,
    // as is a layer array shorter than the room.
    const SInt8 index = static_cast<SInt8>(layer);
    if (index < 0 || UInt32(index) >= piece.Size()) return;
    Array<UInt16>& cells = piece[UInt32(index)];
    if (UInt32(cell) >= cells.Size()) return;
    cells[UInt32(cell)] = number;
}

void Level::GetName(unsigned char* out) const { CopyString(name, out); }

void Level::GetPieceSetName(SInt16 slot, unsigned char* out) { pset[UInt32(slot)]->GetName(out); }

UInt16 Level::GetPiece(char layer, SInt32 cell)
{
    // Like SetPiece: a layer the room lacks, or a cell past its layer array,
    // reads as no piece.
    if (cell < 0 || cell >= numPieces) return 65535;
    const SInt8 index = static_cast<SInt8>(layer);
    if (index < 0 || UInt32(index) >= piece.Size()) return 65535;
    const Array<UInt16>& cells = piece[UInt32(index)];
    if (UInt32(cell) >= cells.Size()) return 65535;
    return cells[UInt32(cell)];
}

namespace {

// A room pixel clamped into the room, in 16-bit arithmetic.
inline void ClampToRoom(const Rect& bounds, SInt16& x, SInt16& y)
{
    if (x < 0) x = 0;
    if (x >= bounds.right) x = SInt16(bounds.right - 1);
    if (y < 0) y = 0;
    if (y >= bounds.bottom) y = SInt16(bounds.bottom - 1);
}

}  // namespace

UInt8 Level::GetMaskPixel8(SInt16 x, SInt16 y, SInt16 layer, UInt8 useAnim)
{
    ClampToRoom(bounds, x, y);
    const SInt32 w = UInt16(pieceW), h = UInt16(pieceH);
    if (w == 0 || h == 0 || infoBase.Size() == 0 || !infoBase[0]) return 0;
    const SInt32 cell = x / w + (y / h) * sizeX;
    UInt16 number = piece[UInt32(layer)][UInt32(cell)];
    if (number == 0) return 0;
    if (useAnim) number = animTable[number];
    const UInt16 m = UInt16(maskTable[number]);
    const mac::PixMap& mask = **infoPmap[0];
    const SInt32 columns = (mask.bounds.right - mask.bounds.left) / w;
    if (columns <= 0) return 0;
    const SInt16 mx = SInt16(x % w + w * (m % columns));
    const SInt16 my = SInt16((m / columns) * h + y % h);
    // A mask number past the picture (a smaller mask picture than the sets
    // were made for) reads nothing outside it.
    if (mx < 0 || my < 0 || my >= mask.bounds.bottom - mask.bounds.top) return 0;
    return infoBase[0][SInt32(my) * infoRow[0] + mx];
}

SInt16 Level::PieceMask(SInt16 layer, SInt32 cell, UInt8 useAnim)
{
    UInt16 number = piece[UInt32(layer)][UInt32(cell)];
    if (useAnim) number = animTable[number];
    return maskTable[number];
}

SInt16 Level::PieceProperty(UInt16 number) const
{
    if (number >= propTable.Size()) return 0;
    const UInt8 slot = number < psetTable.Size() ? UInt8(psetTable[number]) : kNoPieceSet;
    const PieceSet* set = slot != kNoPieceSet && slot < pset.Size() ? pset[slot] : nullptr;
    if (set && set->Covers(number)) {
        const UInt16 local = set->LocalPiece(number);
        if (SInt32(local) < set->numPieces && local < set->propTable.Size()) return set->propTable[local];
    }
    return SInt16(UInt8(propTable[number]));
}

SInt32 Level::GetPieceNumber(SInt16 x, SInt16 y)
{
    ClampToRoom(bounds, x, y);
    const UInt16 w = UInt16(pieceW), h = UInt16(pieceH);
    if (w == 0 || h == 0) return 0;
    return SInt32(y / h) * sizeX + x / w;
}

Rect Level::GetPieceRect(SInt32 cell)
{
    if (sizeX == 0) return Rect{0, 0, 0, 0};
    const SInt32 column = cell % sizeX, row = cell / sizeX;
    const SInt16 left = SInt16(column * pieceW), top = SInt16(row * pieceH);
    return Rect{top, left, SInt16(top + pieceH), SInt16(left + pieceW)};
}

// ---------------------------------------------------------------------------
// Piece sets of a room

namespace {

// The slots a room's loops may visit: those named, at most 11.
SInt16 SlotCount(const Level& level)
{
    SInt32 n = level.numPsets;
    if (n > SInt32(level.psetName.Size())) n = SInt32(level.psetName.Size());
    if (n > SInt32(kMaxPieceSets)) n = kMaxPieceSets;
    return n < 0 ? 0 : SInt16(n);
}

}  // namespace

UInt8 Level::AddPieceSet(const unsigned char* setName)
{
    const SInt16 slots = SlotCount(*this);
    for (SInt16 i = 0; i < slots; ++i)
        if (EqualStr(psetName[UInt32(i)], setName, 1, 1)) return 0;
    // Every set needs a slot of its own.
    if (slots >= SInt16(kMaxPieceSets)) return 0;
    psetName.Resize(UInt32(slots + 1), 0);
    CopyStr31(setName, psetName[UInt32(slots)]);
    numPsets = SInt16(slots + 1);
    return 1;
}

UInt8 Level::AddAssemblyPieceSet(const unsigned char* setName)
{
    for (UInt32 i = 0; i < kMaxAssemblySets; ++i)
        if (assemblyPset[i][0] == 0) {
            CopyStr31(setName, assemblyPset[i]);
            if (numAssembly < SInt8(i + 1)) numAssembly = SInt8(i + 1);
            return 1;
        }
    return 0;
}

OSErr Level::LoadPieceSets()
{
    Array<Str255> removeList(0, "removeList"_p);

    // The pool's pixmaps are free again, except those that sets still alive
    // (shared with another room) draw from.
    for (auto* l = pixmapList.First(); l; l = pixmapList.Next(l)) SetPixMapInUse(l->item, 0);
    for (bool more = psetLIST.StartLoop(); more; more = psetLIST.NextLoop())
        if (PieceSet* set = psetLIST.CurItem(); set && set->pixmap) SetPixMapInUse(set->pixmap, 1);

    OSErr result = 0;
    const SInt16 slots = SlotCount(*this);
    for (SInt16 i = 0; i < slots; ++i) {
        unsigned char* setName = psetName[UInt32(i)];
        if (setName[0] == 0) {
            ParamText_(name, nullptr, nullptr, nullptr);
            AlertDialog("Unnamed pset in level \"^0\"."_p, ""_p, "OK"_p);
            continue;
        }
        PieceSet* set = nullptr;
        for (bool more = psetLIST.StartLoop(); more; more = psetLIST.NextLoop())
            if (EqualStr(psetLIST.CurItem()->name, setName, 1, 1)) {
                set = psetLIST.CurItem();
                psetLIST.EndLoop();
                break;
            }
        if (set) {
            set->Acquire();
            result = 0;
        } else {
            mac::PixMapHandle pixmap = nullptr;
            for (auto* l = pixmapList.First(); l; l = pixmapList.Next(l))
                if (l->item && !GetPixMapInUse(l->item)) {
                    pixmap = l->item;
                    break;
                }
            if (!pixmap) {
                ErrorDialog("No more available PixMaps!"_p, "Level.LoadPieceSets(}"_p, 0, 1);
                return -1;
            }
            set = new PieceSet;
            CopyString(cryptKey, set->cryptKey);
            result = set->Load_Resource(setName, pixmap, this, 0);
            if (result != 0) result = set->Load(setName, pixmap, this, 0);
            set->isAssembly = 0;
            for (UInt32 a = 0; a < kMaxAssemblySets; ++a)
                if (assemblyPset[a][0] && EqualStr(setName, assemblyPset[a], 1, 1)) set->isAssembly = 1;
            if (result == 0 && set->isPrivate && !set->isAssembly && !builtIn) {
                bool listed = false;
                for (SInt32 a = 0; a < numAssembly && a < SInt32(kMaxAssemblySets); ++a)
                    if (EqualStr(assemblyPset[UInt32(a)], set->name, 1, 1)) listed = true;
                if (!listed) {
                    ParamText_(set->name, nullptr, nullptr, nullptr);
                    AlertDialog("This is not an assembly piece set!"_p, "^0"_p, "OK"_p);
                    result = -1;
                }
            }
            if (result == 0) {
                psetLIST.AddItem(set);
            } else {
                // A set that could not be read or is refused is never listed,
                // so no later room can share it.
                set->Dispose(this);
                set->Release();
                set = nullptr;
            }
        }
        if (result != 0) {
            ParamText_(setName, name, nullptr, nullptr);
            if (ConfirmDialog(
                    "The piece set \"^0\" could not be found.  Would you like to remove it from the level \"^1?\""_p,
                    0) != kDialogOK)
                return result;
            removeList.Resize(removeList.Size() + 1, 0);
            CopyString(setName, removeList[removeList.Size() - 1]);
            result = 0;
        }
        pset[UInt32(i)] = set;
        SyncMaskTable(i);
        SyncPropTable(i);
    }

    if (removeList.Size()) {
        for (UInt32 r = 0; r < removeList.Size(); ++r) RemovePieceSet(removeList[r], 0);
        modified = 1;
    }
    // Pieces no loaded set covers: their cells are emptied and their table
    // entries put back to those of no piece, then the sets' own values are
    // written again slot by slot (a later slot wins).
    CheckPieceRanges(1);
    for (UInt32 p = 0; p < kPieceSpace; ++p)
        if (UInt8(psetTable[p]) == kNoPieceSet) {
            propTable[p] = 0;
            maskTable[p] = 0;
            animTable[p] = UInt16(p);
        }
    for (SInt16 s = 0; s < SlotCount(*this); ++s) {
        SyncMaskTable(s);
        SyncPropTable(s);
    }
    propTable[0] = 0;
    maskTable[0] = 0;
    return result;
}

void Level::RemoveSlot(SInt16 slot)
{
    DisposePieceSet(slot);
    if (UInt32(slot) < psetName.Size()) psetName.RemoveEntries(UInt32(slot), 1);
    pset.RemoveEntries(UInt32(slot), 1);
    pset.Resize(kMaxPieceSets, 0);
    --numPsets;
}

void Level::RemovePieceSet(const unsigned char* setName, UInt8 check)
{
    const SInt16 slots = SlotCount(*this);
    SInt16 found = -1;
    for (SInt16 s = 0; s < slots && found < 0; ++s)
        if (pset[UInt32(s)] && EqualStr(pset[UInt32(s)]->name, setName, 1, 1)) found = s;
    // A set that failed to load left its slot empty under its name.
    for (SInt16 s = 0; s < slots && found < 0; ++s)
        if (!pset[UInt32(s)] && EqualStr(psetName[UInt32(s)], setName, 1, 1)) found = s;
    if (found < 0) {
        ParamText_(setName, name, nullptr, nullptr);
        ErrorDialog("Failed to remove the piece set \"^0\" from the level \"^1.\""_p, ""_p, 0, 1);
        return;
    }
    RemoveSlot(found);
    if (check) CheckPieceRanges(0);
}

void Level::DisposePieceSet(SInt16 slot)
{
    if (slot < 0 || UInt32(slot) >= pset.Size()) return;
    PieceSet* set = pset[UInt32(slot)];
    if (!set) return;
    if (set->Count() == 1) {
        psetLIST.RemoveItem(set);
        set->Dispose(this);
    }
    set->Release();
    pset[UInt32(slot)] = nullptr;
}

void Level::DisposePieceSets()
{
    // Every slot: a room re-read from a file may name fewer sets than it held.
    for (SInt16 s = 0; UInt32(s) < pset.Size(); ++s)
        if (pset[UInt32(s)]) DisposePieceSet(s);
    infoPmap.Dispose();
    infoBase.Dispose();
    infoRow.Dispose();
}

void Level::RebuildPieceSetTable()
{
    std::memset(psetTable.Data(), kNoPieceSet, kPieceSpace);
    for (SInt16 s = 0; s < SlotCount(*this); ++s) {
        PieceSet* set = pset[UInt32(s)];
        if (!set) continue;
        for (SInt32 i = 0; i < set->numPieces; ++i) psetTable[set->GlobalPiece(UInt16(i))] = char(s);
    }
}

UInt8 Level::CheckPieceRanges(UInt8 alert)
{
    RebuildPieceSetTable();
    bool cleared = false;
    for (UInt32 l = 0; l < piece.Size() && SInt32(l) < numLayers; ++l) {
        Array<UInt16>& cells = piece[l];
        for (UInt32 c = 0; c < cells.Size() && SInt32(c) < numPieces; ++c)
            if (cells[c] && UInt8(psetTable[cells[c]]) == kNoPieceSet) {
                cells[c] = 0;
                cleared = true;
            }
    }
    if (!cleared) return 0;
    modified = 1;
    if (alert)
        AlertDialog("Some pieces were removed because their parent piece sets are not available."_p, ""_p, "OK"_p);
    return 1;
}

void Level::SyncMaskTable(SInt16 slot)
{
    PieceSet* set = pset[UInt32(slot)];
    if (!set) return;
    for (SInt32 i = 0; i < set->numPieces && UInt32(i) < set->maskTable.Size(); ++i)
        maskTable[set->GetPieceFromIndex(i)] = set->maskTable[UInt32(i)];
}

void Level::SyncPropTable(SInt16 slot)
{
    PieceSet* set = pset[UInt32(slot)];
    if (!set) return;
    for (SInt32 i = 0; i < set->numPieces && UInt32(i) < set->propTable.Size(); ++i)
        propTable[set->GlobalPiece(UInt16(i))] = char(set->propTable[UInt32(i)] & 0xFF);
}

PieceSet* Level::HasPieceSet(const unsigned char* setName)
{
    for (SInt16 s = 0; s < SlotCount(*this); ++s)
        if (EqualStr(psetName[UInt32(s)], setName, 0, 0)) return pset[UInt32(s)];
    return nullptr;
}

UInt8 Level::PieceSetsReady()
{
    if (numPsets < 1) return 1;
    if (numPsets > SlotCount(*this)) return 0;
    for (SInt16 s = 0; s < numPsets; ++s) {
        PieceSet* set = pset[UInt32(s)];
        if (!set || set->name[0] == 0) return 0;
    }
    return 1;
}

void Level::StripBasePiece(UInt16* p, SInt16 slot) { *p = UInt16(*p - pset[UInt32(slot)]->basePiece); }

mac::PixMapHandle Level::GetPieceSetPixMap(SInt16 slot) { return pset[UInt32(slot)]->pixmap; }

// ---------------------------------------------------------------------------
// The 'levl' record

constexpr UInt8 kNewestRoomVersion = 2;

const unsigned char* CheckRoomSize(SInt16 cellsX, SInt16 cellsY, SInt16 pieceWidth, SInt16 pieceHeight)
{
    if (cellsX <= 0 || cellsY <= 0) return "The room has no cells."_p;
    if (SInt32(cellsX) * cellsY > kMaxRoomCells) return "It has more than 65,535 cells."_p;
    // Pixel coordinates in the room are 16-bit: its bounds must not wrap.
    const SInt32 w = pieceWidth > 0 ? pieceWidth : kDefaultPieceSize;
    const SInt32 h = pieceHeight > 0 ? pieceHeight : kDefaultPieceSize;
    if (SInt32(cellsX) * w > kMaxRoomPixels || SInt32(cellsY) * h > kMaxRoomPixels)
        return "It is more than 32,767 pixels wide or high."_p;
    return nullptr;
}

void Level::ReportDamaged(const unsigned char* why)
{
    ParamText_(name, nullptr, nullptr, nullptr);
    AlertDialog("The level \"^0\" is damaged and cannot be loaded."_p, why, "OK"_p);
}

OSErr Level::ReadRecord(const void* record, SInt32 size, UInt8 init)
{
    RecordReader in(record, size);
    const UInt8 newVersion = in.Char();
    const UInt8 newCompressed = in.Char();
    const SInt32 gridBytes = in.Long();
    const SInt16 newSizeX = in.Short();
    const SInt16 newSizeY = in.Short();
    const SInt16 layers = in.Short();
    if (!in.Ok()) {
        ReportDamaged("The record is shorter than its header."_p);
        return -1;
    }
    // Versions 1 and 2 are the record's forms (2 adds the sky map's name); a
    // room never loaded writes 0, read as 1. Any other is not a form this
    // program knows how to read: refused, not read as something else.
    if (newVersion > kNewestRoomVersion) {
        Str255 why;
        CopyString("The record's version, "_p, why);
        AddNumToString(newVersion, why);
        AddString(", is not one this game can read."_p, why);
        ReportDamaged(why);
        return -1;
    }
    if (newSizeX < 0 || newSizeY < 0 || layers < 0) {
        ReportDamaged("The room's size is negative."_p);
        return -1;
    }
    if (const unsigned char* why = CheckRoomSize(newSizeX, newSizeY, pieceW, pieceH)) {
        ReportDamaged(why);
        return -1;
    }
    const SInt64 cells = SInt64(newSizeX) * newSizeY;
    const SInt64 gridLength = cells * layers * 2;
    if (!init && (newSizeX != sizeX || newSizeY != sizeY || layers != numLayers || SInt32(piece.Size()) != layers)) {
        ReportDamaged("The record's size differs from the room's."_p);
        return -1;
    }

    const UInt8* grid = nullptr;
    Handle expanded = nullptr;
    if (newCompressed) {
        if (gridBytes < 4 || !in.Has(gridBytes) || gridLength > 0x7FFFFFFF) {
            ReportDamaged("The compressed grid does not fit the record."_p);
            return -1;
        }
        expanded = ExpandData(in.Here(), gridBytes, SInt32(gridLength));
        if (!expanded || mac::GetHandleSize(expanded) != gridLength) {
            if (expanded) mac::DisposeHandle(expanded);
            ReportDamaged("The compressed grid is damaged."_p);
            return -1;
        }
        if (gridLength > 2) SwapShortBytes(*expanded, SInt32(gridLength));
        grid = reinterpret_cast<const UInt8*>(*expanded);
        in.Block(nullptr, gridBytes);
    } else {
        // A plain grid is read from the cells themselves; the stored size
        // does not position the rest.
        if (!in.Has(gridLength)) {
            ReportDamaged("The grid does not fit the record."_p);
            return -1;
        }
        grid = in.Here();
        in.Block(nullptr, SInt32(gridLength));
    }

    SInt8 setCount = 0;
    Array<Str31> names(0, "psetName"_p);
    Str31 skyName;
    skyName[0] = 0;
    if (init) {
        setCount = SInt8(in.Char());
        if (in.Ok() && setCount < 0) {
            if (expanded) mac::DisposeHandle(expanded);
            ReportDamaged("It names a negative number of piece sets."_p);
            return -1;
        }
        if (in.Has(SInt64(setCount) * 32)) {
            names.ManualInit(UInt32(setCount));
            for (SInt8 i = 0; i < setCount; ++i) in.Str31(names[UInt32(i)]);
        } else {
            in.Fail();
        }
        if (newVersion > 1) in.Str31(skyName);
        if (!in.Ok()) {
            if (expanded) mac::DisposeHandle(expanded);
            ReportDamaged("Its piece-set names do not fit the record."_p);
            return -1;
        }
        // Its own sets and the assembly sets share the 11 slots.
        SInt32 total = setCount;
        for (UInt32 a = 0; a < kMaxAssemblySets; ++a) {
            if (!assemblyPset[a][0]) continue;
            bool own = false;
            for (SInt8 i = 0; i < setCount; ++i)
                if (EqualStr(names[UInt32(i)], assemblyPset[a], 1, 1)) own = true;
            if (!own) ++total;
        }
        if (total > SInt32(kMaxPieceSets)) {
            if (expanded) mac::DisposeHandle(expanded);
            ReportDamaged("It uses more than 11 piece sets."_p);
            return -1;
        }
    }

    // Everything checked: the room takes the record.
    const SInt32 extraSize = in.Left();
    version = newVersion;
    compressed = newCompressed;
    if (init) Init(newSizeX, newSizeY, layers, 0);
    numPieces = SInt32(cells);
    bounds = Rect{0, 0, SInt16(newSizeY * pieceH), SInt16(newSizeX * pieceW)};
    for (SInt16 l = 0; l < layers; ++l) {
        Array<UInt16>& row = piece[UInt32(l)];
        const UInt8* src = grid + SInt64(l) * cells * 2;
        for (SInt64 c = 0; c < cells; ++c) row[UInt32(c)] = mac::ReadBE16(src + c * 2);
    }
    if (expanded) mac::DisposeHandle(expanded);

    if (init) {
        numPsets = setCount;
        psetName = names;
        psetName.SetName("psetName"_p, -1);
        if (skyName[0] == 0) {
            sky.name[0] = 0;
        } else {
            // The previous room's pictures go once the new map has been read;
            // without one the previous sky stays.
            mac::PicHandle old[2 * SkyMap::kPictures];
            for (int i = 0; i < SkyMap::kPictures; ++i) {
                old[i] = sky.pict[i];
                old[SkyMap::kPictures + i] = sky.alphaPict[i];
            }
            if (sky.Load(skyName) == 0)
                for (mac::PicHandle p : old)
                    if (p) mac::KillPicture(p);
        }
        extraData = mac::NewHandleClear(extraSize);
        if (!extraData) {
            ErrorDialog(kMemoryErrorMessage, "Level.Load_Resource()"_p, 0, 1);
            return -1;
        }
        if (extraSize) std::memcpy(*extraData, in.Here(), std::size_t(extraSize));
        for (UInt32 a = 0; a < kMaxAssemblySets; ++a)
            if (assemblyPset[a][0]) AddPieceSet(assemblyPset[a]);
        InitPsets();
    }
    numLayers = layers;
    return 0;
}

OSErr Level::Load_Resource(SInt16 id, UInt8 loadSets, UInt8 init, const unsigned char* newName)
{
    // A record that is missing or refused leaves the room as it was, its
    // name, id and origin included.
    Str31 keptName;
    CopyStr31(name, keptName);
    const SInt16 keptID = resID;
    const UInt8 keptBuiltIn = builtIn;
    auto refuse = [&] {
        CopyStr31(keptName, name);
        resID = keptID;
        builtIn = keptBuiltIn;
        return OSErr(-1);
    };
    name[0] = 0;
    resID = id;
    if (newName && newName[0]) CopyStr31(newName, name);

    Str255 resName;
    CopyString(name, resName);
    Ptr record = nullptr;
    OSErr err = LoadData(&record, kRoomRecordType, resName, &resID);
    if (err || !record) {
        DisposeData(&record);
        return refuse();
    }
    CopyStr31(resName, name);
    CheckBuiltIn();
    const SInt32 size = mac::GetPtrSize(record);
    if (cryptKey[0]) CryptData(record, size, cryptKey);
    err = ReadRecord(record, size, init);
    DisposeData(&record);
    if (err) return refuse();

    if (loadSets) {
        OSErr result = LoadPieceSets();
        if (result) {
            Dispose();
            return result;
        }
    }
    return 0;
}

OSErr Level::Revert_Resource() { return Load_Resource(resID, 0, 0, nullptr); }

Ptr Level::MakeRecord()
{
    const SInt32 cells = SInt32(sizeX) * sizeY;
    const SInt32 layers = SInt32(piece.Size()) < numLayers ? SInt32(piece.Size()) : numLayers;
    const SInt32 extraSize = extraData ? mac::GetHandleSize(extraData) : 0;
    const SInt32 slots = SlotCount(*this);
    SInt32 gridBytes = layers * cells * 2;
    const SInt32 namesSize = slots * 32 + (version >= 2 ? 33 : 1);

    // The grid, big-endian, layer after layer.
    Ptr cellsBlock = mac::NewPtrClear(gridBytes);
    if (!cellsBlock && gridBytes) {
        ErrorDialog(kMemoryErrorMessage, "Save Level"_p, 0, 1);
        return nullptr;
    }
    char* w = cellsBlock;
    for (SInt32 l = 0; l < layers; ++l)
        for (SInt32 c = 0; c < cells; ++c)
            PtrWrite_Short(w, SInt16(UInt32(c) < piece[UInt32(l)].Size() ? piece[UInt32(l)][UInt32(c)] : 0));
    Handle packed = nullptr;
    if (compressed) {
        if (gridBytes > 2) SwapShortBytes(cellsBlock, gridBytes);
        packed = CompressData(cellsBlock, gridBytes);
        if (!packed) {
            if (cellsBlock) mac::DisposePtr(cellsBlock);
            ErrorDialog(kMemoryErrorMessage, "Save Level"_p, 0, 1);
            return nullptr;
        }
        gridBytes = mac::GetHandleSize(packed);
    }

    Ptr record = mac::NewPtrClear(12 + gridBytes + namesSize + extraSize);
    if (!record) {
        if (cellsBlock) mac::DisposePtr(cellsBlock);
        if (packed) mac::DisposeHandle(packed);
        ErrorDialog(kMemoryErrorMessage, "Level.Save()"_p, 0, 1);
        return nullptr;
    }
    char* p = record;
    PtrWrite_Char(p, char(version));
    PtrWrite_Char(p, char(compressed));
    PtrWrite_Long(p, gridBytes);
    PtrWrite_Short(p, sizeX);
    PtrWrite_Short(p, sizeY);
    PtrWrite_Short(p, SInt16(layers));
    PtrWrite_Block(p, packed ? *packed : cellsBlock, gridBytes);
    PtrWrite_Char(p, char(slots));
    for (SInt32 s = 0; s < slots; ++s) PtrWrite_Str31(p, psetName[UInt32(s)]);
    if (version > 1) PtrWrite_Str31(p, sky.name);
    if (extraSize) PtrWrite_Block(p, *extraData, extraSize);
    if (cellsBlock) mac::DisposePtr(cellsBlock);
    if (packed) mac::DisposeHandle(packed);
    return record;
}

OSErr Level::Save_Resource(SInt16 id)
{
    Ptr record = MakeRecord();
    if (!record) return mac::memFullErr;
    if (cryptKey[0]) CryptData(record, mac::GetPtrSize(record), cryptKey);
    Str255 resName;
    CopyString(name, resName);
    OSErr err = id == 0 ? SaveData(&record, kRoomRecordType, resName, nullptr)
                        : SaveData_ID(&record, kRoomRecordType, id, resName);
    DisposeData(&record);
    return err;
}

// ---------------------------------------------------------------------------
// The property-list room file

OSErr Level::Load(FileClass* file, UInt8 loadSets, UInt8 init, const unsigned char* newName)
{
    if (!file) return -1;
    OSErr err = OpenFile(file, 1, 0, 0);
    if (err) return err;
    // A file that cannot be read or is refused leaves the room as it was,
    // its name and origin included.
    Str31 keptName;
    CopyStr31(name, keptName);
    const UInt8 keptBuiltIn = builtIn;
    auto keep = [&] {
        CopyStr31(keptName, name);
        builtIn = keptBuiltIn;
    };
    name[0] = 0;
    if (newName && newName[0]) CopyStr31(newName, name);
    PlistTag root;
    err = root.LoadFile(file);
    if (err) {
        keep();
        CloseFile(file);
        return err;
    }
    CheckBuiltIn();

    SInt16 newPieceW = pieceW, newPieceH = pieceH, newSizeX = sizeX, newSizeY = sizeY, layers = numLayers;
    root.GetShort("Piece Width", &newPieceW, 0);
    root.GetShort("Piece Height", &newPieceH, 0);
    root.GetShort("Size X", &newSizeX, 0);
    root.GetShort("Size Y", &newSizeY, 0);
    root.GetShort("Layers", &layers, 0);
    PlistTag* sets = root.FindDictionary("Piece Sets", 0);
    const UInt16 setCount = sets ? sets->NumChildren() : 0;
    void* block = nullptr;
    SInt32 blockSize = 0;
    const bool hasPieces = root.GetData("Pieces", &block, &blockSize) == 0;
    const SInt64 cells = SInt64(newSizeX) * newSizeY;
    const SInt64 gridLength = cells * layers * 2;

    const unsigned char* why = nullptr;
    if (newPieceW < 0 || newPieceH < 0 || newSizeX < 0 || newSizeY < 0 || layers < 0)
        why = "The room's size is negative."_p;
    else if (const unsigned char* size = CheckRoomSize(newSizeX, newSizeY, newPieceW, newPieceH))
        why = size;
    else if (setCount > kMaxPieceSets)
        why = "It uses more than 11 piece sets."_p;
    else if (!init && (newSizeX != sizeX || newSizeY != sizeY || layers != numLayers ||
                       SInt32(piece.Size()) != layers))
        why = "The file's size differs from the room's."_p;
    else if (hasPieces && blockSize != gridLength)
        why = "Its pieces do not match its size."_p;
    else if (!hasPieces && init && gridLength > 0)
        // As a 'levl' grid must fit its record, a new grid must be held by the
        // file: without "Pieces" only an empty one is made, so the numbers
        // alone never size an allocation.
        why = "It has no pieces for its size."_p;
    if (why) {
        if (block) mac::DisposePtr(static_cast<Ptr>(block));
        ReportDamaged(why);
        keep();
        CloseFile(file);
        return -1;
    }

    pieceW = newPieceW;
    pieceH = newPieceH;
    sizeX = newSizeX;
    sizeY = newSizeY;
    numLayers = layers;
    psetName.ManualInit(setCount);
    for (UInt16 i = 0; i < setCount; ++i) {
        Str255 key;
        sets->GetChild(i)->GetName(key);
        CopyStr31(key, psetName[i]);
    }
    numPsets = SInt16(setCount);
    numPieces = SInt32(cells);
    bounds = Rect{0, 0, SInt16(sizeY * pieceH), SInt16(sizeX * pieceW)};
    if (init) Init(sizeX, sizeY, numLayers, numPsets);
    if (hasPieces) {
        const UInt8* src = static_cast<const UInt8*>(block);
        for (SInt16 l = 0; l < layers; ++l)
            for (SInt64 c = 0; c < cells; ++c)
                piece[UInt32(l)][UInt32(c)] = mac::ReadBE16(src + (SInt64(l) * cells + c) * 2);
    }
    if (block) mac::DisposePtr(static_cast<Ptr>(block));
    if (init) InitPsets();
    OSErr result = 0;
    if (loadSets) {
        result = LoadPieceSets();
        if (result) Dispose();
    }
    CloseFile(file);
    return result;
}

OSErr Level::Revert(FileClass* file) { return Load(file, 0, 0, nullptr); }

OSErr Level::Save(FileClass* file, FileClass* folder)
{
    if (!file || !folder) return -1;
    Str255 fileName;
    CopyString(name, fileName);
    AddString(".plist"_p, fileName);
    OSErr err = FindNewFile(file, fileName, folder, kAnyType, kAnyType, 0, nullptr);
    if (err) return err;
    err = OpenFile(file, 1, 1, 0);
    if (err) return err;
    PlistTag root;
    root.LoadFile(file);  // keys the room does not write stay

    root.SetNumber("Piece Width", pieceW);
    root.SetNumber("Piece Height", pieceH);
    root.SetNumber("Size X", sizeX);
    root.SetNumber("Size Y", sizeY);
    root.SetNumber("Layers", numLayers);
    const SInt32 cells = SInt32(sizeX) * sizeY;
    const SInt32 layers = SInt32(piece.Size()) < numLayers ? SInt32(piece.Size()) : numLayers;
    Ptr grid = mac::NewPtrClear(layers * cells * 2 + 1);
    char* w = grid;
    for (SInt32 l = 0; l < layers; ++l)
        for (SInt32 c = 0; c < cells; ++c)
            PtrWrite_Short(w, SInt16(UInt32(c) < piece[UInt32(l)].Size() ? piece[UInt32(l)][UInt32(c)] : 0));
    root.SetData("Pieces", grid, layers * cells * 2);
    mac::DisposePtr(grid);
    PlistTag* sets = root.FindDictionary("Piece Sets", 1);
    if (sets) {
        sets->DeleteChildren();
        for (SInt16 s = 0; s < SlotCount(*this); ++s) {
            char key[32];
            ToCString(psetName[UInt32(s)], key);
            sets->SetString(key, ""_p);
        }
    }
    root.SetString("Sky Map", sky.name);
    err = root.SaveFile(file);
    OSErr closeErr = CloseFile(file);
    return err ? err : closeErr;
}

// ---------------------------------------------------------------------------

void Stopper::Reset()
{
    leftStop = Rect{0, 0, 0, 0};
    rightStop = Rect{0, 0, 0, 0};
}
