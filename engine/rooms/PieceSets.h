// Piece sets: tile sheets of equal-sized pieces, each covering piecesH x
// piecesV pieces of the global piece space from basePiece, with a mask
// number, a property, a layer and an animation step per piece, and the
// pictures drawn into a pixmap of the room's pool.
//
// Stored as a 'pset' resource (plus the 'PICT' sheet named like the set and
// its alpha picture named set + " (alpha)"), or as a property-list file
// set + ".plist" with the pictures set + ".pct" and set + " (alpha).pct".
//
// The 'pset' record, big-endian, scrambled under the set's key when it has
// one: version (1), pieceW, pieceH, piecesH, piecesV (1 each, signed),
// basePiece (2), in version 1 the layer of every piece (1), hidden (1),
// private (1); then N = piecesH x piecesV mask numbers (2 each), N
// properties (2 each), from version 2 N layers (1 each), from version 3 N
// animation steps (the next piece, 2, and the delay, 1).
//
// Main thread only.
#pragma once

#include "engine/rooms/Levels.h"
#include "engine/core/Templates.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class TextBuffer;

constexpr UInt32 kPieceSetRecordType = mac::FourCC("pset");
constexpr UInt32 kPictureType = mac::FourCC("PICT");

class PieceSet : public RefCount<PieceSet> {
public:
    PieceSet();
    ~PieceSet() = default;
    PieceSet(const PieceSet&) = delete;
    PieceSet& operator=(const PieceSet&) = delete;

    // Frees the piece rects and gives the sheet pixmap back to the pool.
    void Dispose(Level* level);

    // Reads the 'pset' resource `name` from the resource chain and, unless
    // the set is hidden (or with `force`), draws its pictures into `pixmap`.
    // 0; a missing record is fatal; -1 for a damaged record or picture
    // (reported).
    OSErr Load_Resource(const unsigned char* name, mac::PixMapHandle pixmap, Level* level, UInt8 force);
    // Draws the sheet and alpha 'PICT' resources into `pixmap` (a missing
    // alpha picture erases the alpha pixmap), then marks the pixmap in use
    // and takes it as the set's sheet; 0. -1 after the fatal report of a
    // missing sheet, or after the report of a damaged sheet or alpha picture
    // (ReportDamagedPicture): then nothing is recorded, the pixmap is neither
    // marked in use nor kept by the set.
    OSErr LoadPict_Resource(Level* level, mac::PixMapHandle pixmap);
    // Reads an unscrambled record, checking it first: every size against the
    // record, positive geometry, a sheet that fits `pixmap` (when given), the
    // room's piece size (when a room is given), mask numbers inside the mask
    // picture and animation steps inside the set. 0, or -1 with an alert and
    // the set unchanged.
    OSErr ReadRecord(const void* record, SInt32 size, const Level* level, mac::PixMapHandle pixmap);
    // The record Save_Resource writes (version 3, unscrambled; a new Ptr
    // block, null without memory).
    Ptr MakeRecord();

    // The property-list file in the room's folder; -1 without a room or
    // folder, or when the file cannot be read or is damaged, or its pictures
    // are (LoadPict).
    OSErr Load(const unsigned char* name, mac::PixMapHandle pixmap, Level* level, UInt8 force);
    // The picture files name + ".pct" and name + " (alpha).pct" of the room's
    // folder, as LoadPict_Resource draws the resources; a missing sheet file
    // draws nothing. 0 (also without a room or folder), or -1 after the
    // report of a picture file that is damaged, with nothing recorded.
    OSErr LoadPict(Level* level, mac::PixMapHandle pixmap);

    void SetPieceRects();
    OSErr Save_Resource();
    OSErr SavePict_Resource();
    OSErr SaveAlpha_Resource();
    OSErr Save(FileClass* file, FileClass* folder);
    OSErr SavePict(FileClass* folder);
    OSErr SaveAlpha(FileClass* folder);

    // Changes the sheet's grid, keeping each old piece's values at its old
    // column and row where the new grid has room.
    void Resize(SInt16 newPiecesH, SInt16 newPiecesV, Level* level);
    // The property of a piece from its pixels (0 empty, 1 opaque, 2 partly
    // see-through), unless the game's hook has one of its own.
    SInt16 CalcPieceProp(SInt16 localIndex);
    // Removes the definitions of a block of pieces from a text file.
    void ClearPieceDefines(SInt32 start, SInt16 columns, SInt16 rows, FileClass* file, TextBuffer* text);

    // Global number of local index i (wrapping in the piece space).
    UInt16 GetPieceFromIndex(SInt32 i) const;
    UInt16 GlobalPiece(UInt16 local) const;
    UInt16 LocalPiece(UInt16 global) const;
    // Whether the global piece lies inside the set's rectangle of the space.
    bool Covers(UInt16 global) const;
    SInt16 NumPieces() const { return numPieces; }
    Rect PieceRect(SInt32 local) const { return rect[UInt32(local)]; }
    void GetName(unsigned char* out) const;

    Str31 name;
    SInt16 resID;
    SInt16 pieceW, pieceH;
    UInt16 basePiece;
    SInt16 piecesH, piecesV;
    SInt16 numPieces;
    UInt8 hidden;
    Array<Rect> rect;
    Rect pictRect;
    UInt8 version;
    UInt8 isPrivate;
    UInt8 isAssembly;
    UInt8 allLayer;
    Str31 cryptKey;
    mac::PixMapHandle pixmap;
    Ptr baseAddr;
    SInt32 rowBytes;
    mac::PixMapHandle alphaPixmap;
    Ptr alphaBaseAddr;
    SInt32 alphaRowBytes;
    UInt8 hasAlpha;
    Array<SInt16> maskTable;
    Array<SInt16> propTable;
    Array<char> layerTable;
    Array<UInt16> animTable;
    Array<char> animDelay;
    Array<char> curAnimDelay;
    UInt32 dataSize;
    UInt8 builtIn;

private:
    void ReportDamaged(const unsigned char* why) const;
    void RecordPixMaps(mac::PixMapHandle pixmap);
};

// Removes the definition of `piece` (its decimal number as a whole word, and
// the text back to the '#' before it and one character more) from the text
// and saves the text over the file; -1 when the number is not found.
OSErr ClearPieceDefine(UInt16 piece, FileClass* file, TextBuffer* text);
// 2 when every pixel of the rect of a 16-bit pixmap has the colour (and, with
// an alpha pixmap, that alpha), 1 when some do, 0 when none; a nil pixmap is
// fatal.
SInt8 RectHasColorAlpha16(mac::PixMapHandle pixmap, const Rect* rect, UInt16 colour, UInt8 alpha);
