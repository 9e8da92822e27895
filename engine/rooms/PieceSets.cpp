#include "engine/rooms/PieceSets.h"

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/core/Crypt.h"
#include "engine/core/Alerts.h"
#include "engine/core/Clocks.h"
#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelUtils.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextBuffer.h"
#include "engine/core/TextUtils.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"
#include "platform/Resources.h"

namespace {

void CopyStr31(const unsigned char* src, unsigned char* dst)
{
    UInt8 n = src[0] > 31 ? 31 : src[0];
    dst[0] = n;
    std::memcpy(dst + 1, src + 1, n);
}

// name + suffix as a Str255.
void Suffixed(const unsigned char* name, const unsigned char* suffix, unsigned char* out)
{
    CopyString(name, out);
    AddString(suffix, out);
}

// Whether the global piece is one of the pieces of a set of that geometry:
// pieces lie at base + row x 256 + column (wrapping in the piece space) for
// row below piecesV and column below piecesH.
bool CoversPiece(UInt16 base, SInt16 piecesH, SInt16 piecesV, UInt16 global)
{
    const UInt16 d = UInt16(global - base);
    return (d >> 8) < piecesV && (d & 0xFF) < piecesH;
}

// A Ptr copy of a handle's bytes (for the resource savers).
Ptr PtrFromHandle(Handle h)
{
    if (!h) return nullptr;
    const SInt32 n = mac::GetHandleSize(h);
    Ptr p = mac::NewPtr(n);
    if (p && n) std::memcpy(p, *h, std::size_t(n));
    return p;
}

// The whole pixmap erased to byte 0 (white in the alpha ramp).
void EraseAlpha(mac::PixMapHandle pm)
{
    if (!pm || !mac::GetPixBaseAddr(pm)) return;
    Rect b;
    mac::GetPixBounds(pm, &b);
    const SInt32 rowBytes = mac::GetPixRowBytes(pm);
    const SInt32 bytes = SInt32(b.right - b.left) * (**pm).pixelSize / 8;
    for (SInt32 y = 0; y < b.bottom - b.top; ++y)
        std::memset(mac::GetPixBaseAddr(pm) + y * rowBytes, 0, std::size_t(bytes));
}

// A sheet picture drawn at (0, 0) of a pixmap, whole: 0 with the drawn rect.
// A picture that did not draw whole (damaged) has been reported; its error.
OSErr DrawSheet(mac::PicHandle picture, OSType type, const unsigned char* name, mac::PixMapHandle pm, Rect* drawn)
{
    *drawn = PlacePicHandle_Point(picture, pm, 0, 0, 0, nullptr, nullptr);
    const OSErr err = mac::PictError();
    ReportDamagedPicture(type, name, err);
    return err;
}

// The named 'PICT' resource of the chain drawn by DrawSheet; resNotFound,
// nothing drawn and nothing said, when there is none.
OSErr DrawSheetResource(const unsigned char* name, mac::PixMapHandle pm, Rect* drawn)
{
    *drawn = Rect{};
    auto picture = reinterpret_cast<mac::PicHandle>(mac::GetNamedResource(kPictureType, name));
    if (!picture) return mac::resNotFound;
    mac::HNoPurge(reinterpret_cast<Handle>(picture));
    const OSErr err = DrawSheet(picture, kPictureType, name, pm, drawn);
    mac::ReleaseResource(reinterpret_cast<Handle>(picture));
    return err;
}

// The geometry and tables of a record or file before they are taken.
struct Contents {
    SInt16 pieceW = 0, pieceH = 0, piecesH = 0, piecesV = 0;
    UInt16 basePiece = 0;
    Array<SInt16> mask;
    Array<SInt16> prop;
    Array<char> layer;
    Array<UInt16> anim;
    Array<char> delay;
};

// Null when the contents are sound, else why not.
// A checked record's geometry and tables become the set's.
void AdoptGeometry(PieceSet& set, const Contents& c)
{
    set.pieceW = c.pieceW;
    set.pieceH = c.pieceH;
    set.piecesH = c.piecesH;
    set.piecesV = c.piecesV;
    set.basePiece = c.basePiece;
}

void AdoptTables(PieceSet& set, const Contents& c)
{
    set.maskTable = c.mask;
    set.propTable = c.prop;
    set.layerTable = c.layer;
    set.animTable = c.anim;
    set.animDelay = c.delay;
    set.curAnimDelay = c.delay;
}

const unsigned char* CheckContents(const Contents& c, const Level* level, mac::PixMapHandle pixmap)
{
    if (c.pieceW <= 0 || c.pieceH <= 0 || c.piecesH <= 0 || c.piecesV <= 0)
        return "Its piece size or grid is not positive."_p;
    const UInt32 n = UInt32(c.piecesH) * UInt32(c.piecesV);
    if (c.mask.Size() != n || c.prop.Size() != n || c.layer.Size() != n || c.anim.Size() != n ||
        c.delay.Size() != n)
        return "Its tables do not match its grid."_p;
    if (level && level->pieceW > 0 && level->pieceH > 0 && (c.pieceW != level->pieceW || c.pieceH != level->pieceH))
        return "Its piece size differs from the level's."_p;
    if (pixmap) {
        Rect b;
        mac::GetPixBounds(pixmap, &b);
        if (SInt32(c.piecesH) * c.pieceW > b.right - b.left || SInt32(c.piecesV) * c.pieceH > b.bottom - b.top)
            return "Its sheet is larger than the pixmap it is drawn into."_p;
    }
    const UInt32 tiles = UInt32(kMaskPictureWidth / c.pieceW) * UInt32(kMaskPictureHeight / c.pieceH);
    for (UInt32 i = 0; i < n; ++i)
        if (UInt16(c.mask[i]) >= tiles) return "A mask number lies outside the mask picture."_p;
    for (UInt32 i = 0; i < n; ++i)
        if (c.anim[i] && !CoversPiece(c.basePiece, c.piecesH, c.piecesV, c.anim[i]))
            return "An animation leads outside the piece set."_p;
    return nullptr;
}

}  // namespace

PieceSet::PieceSet()
    : resID(0), pieceW(0), pieceH(0), basePiece(0), piecesH(0), piecesV(0), numPieces(0), hidden(0),
      rect(0, "this->rect"_p), pictRect{0, 0, 0, 0}, version(0), isPrivate(0), isAssembly(0), allLayer(0),
      pixmap(nullptr), baseAddr(nullptr), rowBytes(0), alphaPixmap(nullptr), alphaBaseAddr(nullptr),
      alphaRowBytes(0), hasAlpha(0), maskTable(0, "this->maskTable"_p), propTable(0, "this->propTable"_p),
      layerTable(0, "this->layerTable"_p), animTable(0, "this->animTable"_p), animDelay(0, "this->animDelay"_p),
      curAnimDelay(0, "this->curAnimDelay"_p), dataSize(0), builtIn(0)
{
    name[0] = 0;
    cryptKey[0] = 0;
}

void PieceSet::Dispose(Level*)
{
    rect.Dispose();
    if (pixmap) SetPixMapInUse(pixmap, 0);
    pixmap = nullptr;
}

void PieceSet::GetName(unsigned char* out) const { CopyString(name, out); }

UInt16 PieceSet::GetPieceFromIndex(SInt32 i) const
{
    if (piecesH == 0) return basePiece;
    return UInt16(basePiece + i % piecesH + (i / piecesH) * 256);
}

UInt16 PieceSet::GlobalPiece(UInt16 local) const
{
    if (piecesH == 0) return basePiece;
    return UInt16(basePiece + (local / piecesH) * 256 + local % piecesH);
}

UInt16 PieceSet::LocalPiece(UInt16 global) const
{
    return UInt16(piecesH * UInt16((global >> 8) - (basePiece >> 8)) + UInt16((global & 0xFF) - (basePiece & 0xFF)));
}

bool PieceSet::Covers(UInt16 global) const { return CoversPiece(basePiece, piecesH, piecesV, global); }

void PieceSet::SetPieceRects()
{
    numPieces = SInt16(piecesH * piecesV);
    rect.ManualInit(numPieces > 0 ? UInt32(numPieces) : 0);
    for (SInt16 y = 0; y < piecesV; ++y)
        for (SInt16 x = 0; x < piecesH; ++x)
            rect[UInt32(x + piecesH * y)] =
                Rect{SInt16(y * pieceH), SInt16(x * pieceW), SInt16((y + 1) * pieceH), SInt16((x + 1) * pieceW)};
}

void PieceSet::ReportDamaged(const unsigned char* why) const
{
    ParamText_(name, nullptr, nullptr, nullptr);
    AlertDialog("The piece set \"^0\" is damaged and cannot be loaded."_p, why, "OK"_p);
}

// ---------------------------------------------------------------------------
// The 'pset' record

OSErr PieceSet::ReadRecord(const void* record, SInt32 size, const Level* level, mac::PixMapHandle sheet)
{
    RecordReader in(record, size);
    Contents c;
    UInt8 newVersion = in.Char();
    c.pieceW = SInt8(in.Char());
    c.pieceH = SInt8(in.Char());
    c.piecesH = SInt8(in.Char());
    c.piecesV = SInt8(in.Char());
    c.basePiece = UInt16(in.Short());
    if (!in.Ok()) {
        ReportDamaged("The record is shorter than its header."_p);
        return -1;
    }
    if (SInt8(newVersion) < 1 || newVersion > 3) {
        ParamText_(name, nullptr, nullptr, nullptr);
        Str255 number;
        number[0] = 0;
        AddNumToString(SInt8(newVersion), number);
        AlertDialog("Version is invalid for pset \"^0.\""_p, number, "OK"_p);
        newVersion = 3;
    }
    const UInt8 layerForAll = newVersion == 1 ? in.Char() : 0;
    const UInt8 newHidden = in.Char();
    const UInt8 newPrivate = in.Char();
    if (!in.Ok()) {
        ReportDamaged("The record is shorter than its header."_p);
        return -1;
    }
    if (c.pieceW <= 0 || c.pieceH <= 0 || c.piecesH <= 0 || c.piecesV <= 0) {
        ReportDamaged("Its piece size or grid is not positive."_p);
        return -1;
    }
    const UInt32 n = UInt32(c.piecesH) * UInt32(c.piecesV);
    const SInt64 tableBytes = SInt64(n) * (4 + (newVersion >= 2 ? 1 : 0) + (newVersion >= 3 ? 3 : 0));
    if (!in.Has(tableBytes)) {
        ReportDamaged("Its tables do not fit the record."_p);
        return -1;
    }
    c.mask.ManualInit(n);
    c.prop.ManualInit(n);
    c.layer.ManualInit(n);
    c.anim.ManualInit(n);
    c.delay.ManualInit(n);
    for (UInt32 i = 0; i < n; ++i) c.mask[i] = in.Short();
    for (UInt32 i = 0; i < n; ++i) c.prop[i] = in.Short();
    for (UInt32 i = 0; i < n; ++i) c.layer[i] = char(newVersion >= 2 ? in.Char() : layerForAll);
    if (newVersion >= 3)
        for (UInt32 i = 0; i < n; ++i) {
            c.anim[i] = UInt16(in.Short());
            c.delay[i] = char(in.Char());
        }
    if (const unsigned char* why = CheckContents(c, level, sheet)) {
        ReportDamaged(why);
        return -1;
    }

    version = newVersion;
    AdoptGeometry(*this, c);
    allLayer = layerForAll;
    hidden = newHidden;
    isPrivate = newPrivate;
    SetPieceRects();
    AdoptTables(*this, c);
    return 0;
}

OSErr PieceSet::Load_Resource(const unsigned char* setName, mac::PixMapHandle sheet, Level* level, UInt8 force)
{
    Str255 loadName;
    CopyString(setName, loadName);
    SwitchFile(GetCurFile());
    mac::SetResLoad(false);
    Handle h = mac::GetNamedResource(kPieceSetRecordType, setName);
    mac::SetResLoad(true);
    if (h) {
        SInt16 id = 0;
        mac::ResType type = 0;
        Str255 exact;
        mac::GetResInfo(h, &id, &type, exact);
        resID = id;
        CopyString(exact, loadName);
        mac::ReleaseResource(h);
    }
    CopyStr31(loadName, name);

    Ptr record = nullptr;
    dataPARAMS.allFiles = 1;
    dataPARAMS.reportErrors = 0;
    OSErr err = LoadData_Name(&record, kPieceSetRecordType, loadName);
    if (err || !record) {
        DisposeData(&record);
        CopyStr31(setName, name);
        ParamText_(setName, nullptr, nullptr, nullptr);
        ErrorDialog("Failed to load piece set \"^0.\""_p, ""_p, 0, 1);
        return -1;
    }
    const SInt32 size = mac::GetPtrSize(record);
    dataSize = UInt32(size);
    if (builtInRefNUM != 0 && dataPARAMS.homeFile == builtInRefNUM) {
        CopyString(builtInCryptKEY, cryptKey);
        builtIn = 1;
    } else {
        builtIn = 0;
    }
    if (cryptKey[0]) CryptData(record, size, cryptKey);
    err = ReadRecord(record, size, level, sheet);
    DisposeData(&record);
    if (err) return -1;
    if (sheet && (!hidden || force)) return LoadPict_Resource(level, sheet);
    return 0;
}

void PieceSet::RecordPixMaps(mac::PixMapHandle sheet)
{
    pixmap = sheet;
    baseAddr = mac::GetPixBaseAddr(sheet);
    rowBytes = sheet ? mac::GetPixRowBytes(sheet) : 0;
    hasAlpha = 0;
    alphaPixmap = sheet ? GetPixMapAlpha(sheet) : nullptr;
    alphaBaseAddr = mac::GetPixBaseAddr(alphaPixmap);
    alphaRowBytes = alphaPixmap ? mac::GetPixRowBytes(alphaPixmap) : 0;
}

OSErr PieceSet::LoadPict_Resource(Level*, mac::PixMapHandle sheet)
{
    SwitchFile(GetCurFile());
    Handle h = mac::GetNamedResource(kPictureType, name);
    if (!h) {
        ErrorDialog("Unable to load the 'PICT' resource."_p, "PieceSet::Load()"_p, 0, 1);
        return -1;
    }
    SInt16 id = 0;
    mac::ResType type = 0;
    Str255 exact;
    mac::GetResInfo(h, &id, &type, exact);
    resID = id;
    mac::ReleaseResource(h);
    if (!sheet) return 0;

    // Both pictures are drawn before anything is recorded: a damaged one
    // (reported) leaves the set without a sheet and the pixmap free.
    Rect drawn;
    if (DrawSheetResource(name, sheet, &drawn) != mac::noErr) return -1;
    UInt8 alphaDrawn = 0;
    if (mac::PixMapHandle alpha = GetPixMapAlpha(sheet)) {
        Str255 alphaName;
        Suffixed(name, " (alpha)"_p, alphaName);
        Rect alphaRect;
        const OSErr err = DrawSheetResource(alphaName, alpha, &alphaRect);
        if (err != mac::noErr && err != mac::resNotFound) return -1;
        if (mac::EmptyRect(&alphaRect))
            EraseAlpha(alpha);
        else
            alphaDrawn = 1;
    }
    SetPixMapInUse(sheet, 1);
    pictRect = drawn;
    RecordPixMaps(sheet);
    hasAlpha = alphaDrawn;
    return 0;
}

Ptr PieceSet::MakeRecord()
{
    const SInt32 n = SInt32(piecesH) * piecesV;
    Ptr record = mac::NewPtrClear(9 + 8 * (n > 0 ? n : 0));
    if (!record) {
        ErrorDialog(kMemoryErrorMessage, "PieceSet.Save()"_p, 0, 1);
        return nullptr;
    }
    char* p = record;
    PtrWrite_Char(p, 3);
    PtrWrite_Char(p, char(pieceW));
    PtrWrite_Char(p, char(pieceH));
    PtrWrite_Char(p, char(piecesH));
    PtrWrite_Char(p, char(piecesV));
    PtrWrite_Short(p, SInt16(basePiece));
    PtrWrite_Char(p, char(hidden));
    PtrWrite_Char(p, char(isPrivate));
    auto at = [](auto& table, SInt32 i) { return UInt32(i) < table.Size() ? table[UInt32(i)] : 0; };
    for (SInt32 i = 0; i < n; ++i) PtrWrite_Short(p, SInt16(at(maskTable, i)));
    for (SInt32 i = 0; i < n; ++i) PtrWrite_Short(p, SInt16(at(propTable, i)));
    for (SInt32 i = 0; i < n; ++i) PtrWrite_Char(p, char(at(layerTable, i)));
    for (SInt32 i = 0; i < n; ++i) {
        PtrWrite_Short(p, SInt16(at(animTable, i)));
        PtrWrite_Char(p, char(at(animDelay, i)));
    }
    return record;
}

OSErr PieceSet::Save_Resource()
{
    version = 3;
    Ptr record = MakeRecord();
    if (!record) return mac::memFullErr;
    bool alphaProps = false;
    for (UInt32 i = 0; i < propTable.Size() && SInt32(i) < SInt32(piecesH) * piecesV; ++i)
        if (propTable[i] >= 7 && propTable[i] <= 9) alphaProps = true;
    if (cryptKey[0]) CryptData(record, mac::GetPtrSize(record), cryptKey);
    Str255 resName;
    CopyString(name, resName);
    OSErr err = SaveData_ID(&record, kPieceSetRecordType, resID, resName);
    DisposeData(&record);
    if (hasAlpha && !alphaProps) {
        Str255 alphaName;
        Suffixed(name, " (alpha)"_p, alphaName);
        dataPARAMS.reportErrors = 0;
        DeleteResource(kPictureType, alphaName, 0);
    }
    SystemIdle();
    return err;
}

namespace {

// A picture of the sheet's grid of a pixmap.
mac::PicHandle SheetPicture(const PieceSet& set, mac::PixMapHandle pm)
{
    if (!pm) return nullptr;
    Rect r{0, 0, SInt16(set.pieceH * set.piecesV), SInt16(set.pieceW * set.piecesH)};
    return MakePicture(pm, &r);
}

}  // namespace

OSErr PieceSet::SavePict_Resource()
{
    mac::PicHandle pic = SheetPicture(*this, pixmap);
    if (!pic) return mac::paramErr;
    Ptr block = PtrFromHandle(reinterpret_cast<Handle>(pic));
    mac::KillPicture(pic);
    Str255 resName;
    CopyString(name, resName);
    OSErr err = SaveData_ID(&block, kPictureType, resID, resName);
    DisposeData(&block);
    return err;
}

OSErr PieceSet::SaveAlpha_Resource()
{
    mac::PicHandle pic = SheetPicture(*this, alphaPixmap);
    if (!pic) return mac::paramErr;
    Ptr block = PtrFromHandle(reinterpret_cast<Handle>(pic));
    mac::KillPicture(pic);
    Str255 alphaName;
    Suffixed(name, " (alpha)"_p, alphaName);
    OSErr err = SaveData_Name(&block, kPictureType, alphaName);
    DisposeData(&block);
    return err;
}

OSErr PieceSet::SavePict(FileClass* folder)
{
    mac::PicHandle pic = SheetPicture(*this, pixmap);
    if (!pic) return mac::paramErr;
    OSErr err = SavePictFile(reinterpret_cast<Handle>(pic), name, folder);
    mac::KillPicture(pic);
    return err;
}

OSErr PieceSet::SaveAlpha(FileClass* folder)
{
    mac::PicHandle pic = SheetPicture(*this, alphaPixmap);
    if (!pic) return mac::paramErr;
    Str255 alphaName;
    Suffixed(name, " (alpha)"_p, alphaName);
    OSErr err = SavePictFile(reinterpret_cast<Handle>(pic), alphaName, folder);
    mac::KillPicture(pic);
    return err;
}

// ---------------------------------------------------------------------------
// The property-list form

OSErr PieceSet::Load(const unsigned char* setName, mac::PixMapHandle sheet, Level* level, UInt8 force)
{
    if (!level || !level->folder) return -1;
    CopyStr31(setName, name);
    Str255 fileName;
    Suffixed(name, ".plist"_p, fileName);
    FileClass file;
    if (FindFile(&file, fileName, level->folder, kAnyType, kAnyType, 1) != 0) return -1;
    if (OpenFile(&file, 1, 0, 0) != 0) return -1;
    PlistTag root;
    OSErr err = root.LoadFile(&file);
    CloseFile(&file);
    if (err) return -1;

    Contents c;
    c.pieceW = pieceW;
    c.pieceH = pieceH;
    c.piecesH = piecesH;
    c.piecesV = piecesV;
    c.basePiece = basePiece;
    SInt32 base = basePiece;
    UInt8 newHidden = hidden, newPrivate = isPrivate;
    root.GetShort("Piece Width", &c.pieceW, 0);
    root.GetShort("Piece Height", &c.pieceH, 0);
    root.GetShort("Pieces H", &c.piecesH, 0);
    root.GetShort("Pieces V", &c.piecesV, 0);
    root.GetNumber("Base Piece", &base, 0);
    c.basePiece = UInt16(base);
    root.GetBoolean("Hidden", &newHidden, 0);
    root.GetBoolean("Private", &newPrivate, 0);
    root.LoadArray("Mask Table", &c.mask);
    root.LoadArray("Prop Table", &c.prop);
    root.LoadArray("Layer Table", &c.layer);
    root.LoadArray("Anim Table", &c.anim);
    root.LoadArray("Anim Delay", &c.delay);
    if (const unsigned char* why = CheckContents(c, level, sheet)) {
        ReportDamaged(why);
        return -1;
    }
    AdoptGeometry(*this, c);
    hidden = newHidden;
    isPrivate = newPrivate;
    if (sheet && (!hidden || force) && LoadPict(level, sheet) != 0) return -1;
    SetPieceRects();
    AdoptTables(*this, c);
    return 0;
}

OSErr PieceSet::LoadPict(Level* level, mac::PixMapHandle sheet)
{
    if (!sheet || !level || !level->folder) return 0;
    // The picture file of the set's name and a suffix drawn whole into pm:
    // 0 with the drawn rect (empty when there is no such file); a file that
    // cannot be read as a picture, or draws only in part, is reported and
    // gives its error.
    auto drawFile = [&](const unsigned char* suffix, mac::PixMapHandle pm, Rect* drawn) -> OSErr {
        *drawn = Rect{};
        Str255 fileName;
        Suffixed(name, suffix, fileName);
        FileClass file;
        if (FindFile(&file, fileName, level->folder, kAnyType, kAnyType, 1) != 0) return mac::noErr;
        mac::PicHandle pic = nullptr;
        OSErr err = mac::ReadPictureFile(&file.spec, &pic);
        if (err != mac::noErr) {
            ReportDamagedPicture(kPictureType, fileName, err);
            return err;
        }
        err = DrawSheet(pic, kPictureType, fileName, pm, drawn);
        mac::KillPicture(pic);
        return err;
    };
    // As for the resource form: nothing is recorded unless both draw.
    Rect drawn;
    if (drawFile(".pct"_p, sheet, &drawn) != mac::noErr) return -1;
    UInt8 alphaDrawn = 0;
    if (mac::PixMapHandle alpha = GetPixMapAlpha(sheet)) {
        Rect alphaRect;
        if (drawFile(" (alpha).pct"_p, alpha, &alphaRect) != mac::noErr) return -1;
        if (mac::EmptyRect(&alphaRect))
            EraseAlpha(alpha);
        else
            alphaDrawn = 1;
    }
    SetPixMapInUse(sheet, 1);
    pictRect = drawn;
    RecordPixMaps(sheet);
    hasAlpha = alphaDrawn;
    return 0;
}

OSErr PieceSet::Save(FileClass* file, FileClass* folder)
{
    if (!file || !folder) return -1;
    Str255 fileName;
    Suffixed(name, ".plist"_p, fileName);
    if (FindNewFile(file, fileName, folder, kAnyType, kAnyType, 0, nullptr) != 0) return -1;
    OSErr err = OpenFile(file, 1, 1, 0);
    if (err) {
        Str255 number;
        number[0] = 0;
        AddNumToString(err, number);
        ParamText_(number, nullptr, nullptr, nullptr);
        ErrorDialog("^0\t\rFailed to open piece set file."_p, "PieceSet.Save()"_p, 0, 1);
        return err;
    }
    PlistTag root;
    root.LoadFile(file);
    root.SetNumber("Piece Width", pieceW);
    root.SetNumber("Piece Height", pieceH);
    root.SetNumber("Pieces H", piecesH);
    root.SetNumber("Pieces V", piecesV);
    root.SetNumber("Base Piece", basePiece);
    root.SetBoolean("Hidden", hidden);
    root.SetBoolean("Private", isPrivate);
    root.SaveArray("Mask Table", maskTable);
    root.SaveArray("Prop Table", propTable);
    root.SaveArray("Layer Table", layerTable);
    root.SaveArray("Anim Table", animTable);
    root.SaveArray("Anim Delay", animDelay);
    err = root.SaveFile(file);
    OSErr closeErr = CloseFile(file);
    return err ? err : closeErr;
}

// ---------------------------------------------------------------------------
// Editing

void PieceSet::Resize(SInt16 newPiecesH, SInt16 newPiecesV, Level* level)
{
    const SInt16 oldH = piecesH, oldV = piecesV;
    const UInt32 oldN = maskTable.Size();
    Array<SInt16> prevMask(0, "prevMask"_p), prevProp(0, "prevProp"_p);
    Array<char> prevLayer(0, "prevLayer"_p), prevDelay(0, "prevAnimDelay"_p);
    Array<UInt16> prevAnim(0, "prevAnimTable"_p);
    prevMask = maskTable;
    prevProp = propTable;
    prevLayer = layerTable;
    prevAnim = animTable;
    prevDelay = animDelay;

    piecesH = newPiecesH;
    piecesV = newPiecesV;
    numPieces = SInt16(piecesH * piecesV);
    const UInt32 n = numPieces > 0 ? UInt32(numPieces) : 0;
    maskTable.ManualInit(n);
    propTable.ManualInit(n);
    layerTable.ManualInit(n);
    animTable.ManualInit(n);
    animDelay.ManualInit(n);
    rect.Resize(n, 0);
    for (SInt16 y = 0; y < piecesV; ++y)
        for (SInt16 x = 0; x < piecesH; ++x)
            rect[UInt32(x + piecesH * y)] =
                Rect{SInt16(y * pieceH), SInt16(x * pieceW), SInt16((y + 1) * pieceH), SInt16((x + 1) * pieceW)};
    for (SInt16 y = 0; y < oldV; ++y)
        for (SInt16 x = 0; x < oldH; ++x) {
            const SInt32 to = x + SInt32(piecesH) * y;
            const SInt32 from = x + SInt32(oldH) * y;
            if (to < 0 || UInt32(to) >= n || UInt32(from) >= oldN) continue;
            maskTable[UInt32(to)] = prevMask[UInt32(from)];
            propTable[UInt32(to)] = prevProp[UInt32(from)];
            layerTable[UInt32(to)] = UInt32(from) < prevLayer.Size() ? prevLayer[UInt32(from)] : 0;
            animTable[UInt32(to)] = UInt32(from) < prevAnim.Size() ? prevAnim[UInt32(from)] : 0;
            animDelay[UInt32(to)] = UInt32(from) < prevDelay.Size() ? prevDelay[UInt32(from)] : 0;
        }
    if (level) level->RebuildPieceSetTable();
}

SInt16 PieceSet::CalcPieceProp(SInt16 localIndex)
{
    SInt16 derived = 0;
    if (pixmap && localIndex >= 0 && UInt32(localIndex) < rect.Size()) {
        const SInt16 depth = (**pixmap).pixelSize;
        const SInt32 key = depth == 8 ? 0 : depth == 16 ? 0x7FFF : 0xFFFFFF;
        const SInt8 has = RectHasColor(pixmap, &rect[UInt32(localIndex)], key);
        derived = has == 0 ? 1 : has == 1 ? 2 : 0;
    }
    const SInt16 custom = APPL.CalcCustomPieceProp(this, UInt16(localIndex));
    return custom != -1 ? custom : derived;
}

OSErr ClearPieceDefine(UInt16 pieceNumber, FileClass* file, TextBuffer* text)
{
    Str255 number;
    number[0] = 0;
    AddNumToString(pieceNumber, number);
    text->SetPos(0);
    const SInt32 end = text->FindText(number, 1, 1, 1);
    if (end < 0) return -1;
    SInt32 pos = end - number[0];
    while (pos > 0 && text->Start()[pos] != '#') --pos;
    if (pos > 0) --pos;
    text->SetPos(pos);
    text->DeleteChars(end - pos);
    return text->SaveFile(file);
}

void PieceSet::ClearPieceDefines(SInt32 start, SInt16 columns, SInt16 rows, FileClass* file, TextBuffer* text)
{
    for (SInt16 r = 0; r < rows; ++r)
        for (SInt16 c = 0; c < columns; ++c)
            ClearPieceDefine(GlobalPiece(UInt16(c + start + piecesH * r)), file, text);
    SystemIdle();
}

SInt8 RectHasColorAlpha16(mac::PixMapHandle pm, const Rect* r, UInt16 colour, UInt8 alpha)
{
    if (!pm) {
        ErrorDialog("Tried to pass a nil pixmap to RectHasColorAlpha"_p, "2"_p, 0, 1);
        return 0;
    }
    mac::PixMapHandle alphaPm = GetPixMapAlpha(pm);
    Rect b;
    mac::GetPixBounds(pm, &b);
    // Memory coordinates, kept inside the pixmap.
    const SInt32 width = b.right - b.left, height = b.bottom - b.top;
    const SInt32 left = r->left < 0 ? 0 : r->left, top = r->top < 0 ? 0 : r->top;
    const SInt32 right = r->right > width ? width : r->right, bottom = r->bottom > height ? height : r->bottom;
    SInt32 total = 0, counted = 0;
    const UInt8* base = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(pm));
    const SInt32 rowBytesPm = mac::GetPixRowBytes(pm);
    const UInt8* alphaBase = alphaPm ? reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(alphaPm)) : nullptr;
    const SInt32 alphaRow = alphaPm ? mac::GetPixRowBytes(alphaPm) : 0;
    for (SInt32 y = top; y < bottom; ++y)
        for (SInt32 x = left; x < right; ++x) {
            ++total;
            UInt16 pixel;
            std::memcpy(&pixel, base + y * rowBytesPm + x * 2, 2);
            if (pixel != colour) continue;
            if (alphaBase && alphaBase[y * alphaRow + x] != alpha) continue;
            ++counted;
        }
    if (counted == total) return 2;
    return counted ? 1 : 0;
}
