// Drives the piece-set record reader with arbitrary (unscrambled) 'pset'
// bytes, for a room of 32 x 32 pieces. A record is either refused, leaving the
// set as it was, or taken whole: positive geometry, every table one entry per
// piece, mask numbers inside the mask picture, animation steps inside the set,
// and writing the set back and reading that again gives the same tables. A
// broken check traps.
#include <cstdint>

#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

template <typename T>
bool Same(const Array<T>& a, const Array<T>& b)
{
    if (a.Size() != b.Size()) return false;
    for (UInt32 i = 0; i < a.Size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    static Level* room = [] {
        mac::ReporterSetEcho(false);
        Level* level = new Level;
        level->pieceW = 32;
        level->pieceH = 32;
        return level;
    }();

    for (const Level* level : {static_cast<const Level*>(nullptr), static_cast<const Level*>(room)}) {
        PieceSet set;
        if (set.ReadRecord(data, SInt32(size), level, nullptr) != 0) {
            Check(set.numPieces == 0 && set.maskTable.Size() == 0);
            continue;
        }
        Check(set.pieceW > 0 && set.pieceH > 0 && set.piecesH > 0 && set.piecesV > 0);
        if (level) Check(set.pieceW == 32 && set.pieceH == 32);
        const UInt32 n = UInt32(set.numPieces);
        Check(n == UInt32(set.piecesH) * UInt32(set.piecesV));
        Check(set.rect.Size() == n && set.maskTable.Size() == n && set.propTable.Size() == n &&
              set.layerTable.Size() == n && set.animTable.Size() == n && set.animDelay.Size() == n &&
              set.curAnimDelay.Size() == n);
        const UInt32 tiles = UInt32(kMaskPictureWidth / set.pieceW) * UInt32(kMaskPictureHeight / set.pieceH);
        for (UInt32 i = 0; i < n; ++i) {
            Check(UInt16(set.maskTable[i]) < tiles);
            Check(set.animTable[i] == 0 || set.Covers(set.animTable[i]));
            Check(set.Covers(set.GlobalPiece(UInt16(i))));
        }

        Ptr written = set.MakeRecord();
        Check(written != nullptr);
        PieceSet again;
        Check(again.ReadRecord(written, mac::GetPtrSize(written), level, nullptr) == 0);
        mac::DisposePtr(written);
        Check(again.basePiece == set.basePiece && again.hidden == set.hidden && again.isPrivate == set.isPrivate);
        Check(Same(again.maskTable, set.maskTable) && Same(again.propTable, set.propTable) &&
              Same(again.layerTable, set.layerTable) && Same(again.animTable, set.animTable) &&
              Same(again.animDelay, set.animDelay));
    }
    return 0;
}
