// Drives the room record reader with arbitrary (unscrambled) 'levl' bytes.
// A record is either refused, leaving the room as it was, or taken whole: the
// room then has exactly the layers and cells its header states, at most 11
// named sets with names that fit a Str31, and writing the room back and
// reading that again gives the same cells. A broken check traps.
#include <cstdint>
#include <cstring>

#include "engine/rooms/Levels.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

void CheckShape(const Level& room, SInt32 layers, SInt32 cells)
{
    Check(room.numLayers == layers);
    Check(room.piece.Size() == UInt32(layers));
    Check(room.numPieces == cells);
    for (UInt32 l = 0; l < room.piece.Size(); ++l) Check(room.piece[l].Size() == UInt32(cells));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    static Level* room = [] {
        mac::ReporterSetEcho(false);
        return new Level;
    }();
    static Level* copy = new Level;

    // A fresh room takes the whole record.
    if (room->ReadRecord(data, SInt32(size), 1) == 0) {
        const SInt32 cells = SInt32(room->sizeX) * room->sizeY;
        CheckShape(*room, room->numLayers, cells);
        Check(room->numPsets >= 0 && room->numPsets <= SInt16(kMaxPieceSets));
        Check(room->psetName.Size() == UInt32(room->numPsets));
        for (UInt32 i = 0; i < room->psetName.Size(); ++i) Check(room->psetName[i][0] <= 31);
        Check(room->extraData != nullptr);

        Ptr written = room->MakeRecord();
        Check(written != nullptr);
        Check(copy->ReadRecord(written, mac::GetPtrSize(written), 1) == 0);
        mac::DisposePtr(written);
        CheckShape(*copy, room->numLayers, cells);
        for (UInt32 l = 0; l < room->piece.Size(); ++l)
            Check(cells == 0 || std::memcmp(room->piece[l].Data(), copy->piece[l].Data(), std::size_t(cells) * 2) == 0);
        Check(copy->numPsets == room->numPsets);
        Check(mac::GetHandleSize(copy->extraData) == mac::GetHandleSize(room->extraData));
        copy->Dispose();
    }
    room->Dispose();

    // A room of its own size takes only the grid; any other is refused.
    room->Init(2, 1, 1, 0);
    room->piece[0][0] = 0x1234;
    if (room->ReadRecord(data, SInt32(size), 0) != 0) Check(room->piece[0][0] == 0x1234);
    CheckShape(*room, 1, 2);
    room->Dispose();
    room->sky.Dispose();
    return 0;
}
