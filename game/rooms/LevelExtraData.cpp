#include "game/rooms/LevelExtraData.h"

#include <cstring>

#include "engine/core/Alerts.h"
#include "engine/core/PLISTs.h"
#include "engine/core/TextBuffer.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/shell/GameRecords.h"
#include "game/shell/SpritesGH.h"
#include "platform/Endian.h"
#include "platform/Memory.h"

namespace {

// The extra text's exit keys, each with its table and entry, in the order
// they are read and written.
struct ExitKey {
    const char* name;
    Array<SInt16> LevelExtra::*table;
    UInt32 entry;
};
constexpr ExitKey kExitKeys[] = {
    {"Left", &LevelExtra::sideExit, 0},    {"Right", &LevelExtra::sideExit, 1}, {"Top", &LevelExtra::sideExit, 2},
    {"Bottom", &LevelExtra::sideExit, 3},  {"Door0", &LevelExtra::doorExit, 0}, {"Door1", &LevelExtra::doorExit, 1},
    {"Door2", &LevelExtra::doorExit, 2},   {"Door3", &LevelExtra::doorExit, 3}, {"Left2", &LevelExtra::sideExit2, 0},
    {"Right2", &LevelExtra::sideExit2, 1}, {"Top2", &LevelExtra::sideExit2, 2}, {"Bottom2", &LevelExtra::sideExit2, 3},
    {"Door4", &LevelExtra::doorExit, 4},   {"Door5", &LevelExtra::doorExit, 5}, {"Door6", &LevelExtra::doorExit, 6},
    {"Door7", &LevelExtra::doorExit, 7},
};
constexpr SInt32 kOldExitBytes = 32;
constexpr SInt32 kOldBlockBytes = 36;
// The piece property of a room set's own stair piece.
constexpr SInt16 kStairProperty = 249;

SInt16& ExitEntry(LevelExtra& extra, const ExitKey& key)
{
    return (extra.*key.table)[key.entry];
}

// The room's named sets that are loaded, in the room's order, at most 11.
template <typename Visit>
void ForEachLoadedSet(Level& level, Visit visit)
{
    SInt32 slots = level.numPsets;
    if (slots > SInt32(level.pset.Size())) slots = SInt32(level.pset.Size());
    for (SInt32 s = 0; s < slots; ++s) {
        PieceSet* set = level.pset[UInt32(s)];
        if (set && !visit(*set)) return;
    }
}

void FindStairPieces(Level& level, LevelExtra& extra)
{
    extra.stairPiece[0] = extra.stairPiece[1] = 0;
    ForEachLoadedSet(level, [&](PieceSet& set) {
        UInt32 count = set.NumPieces() > 0 ? UInt32(set.NumPieces()) : 0;
        if (count > set.propTable.Size()) count = set.propTable.Size();
        for (UInt32 p = 0; p < count; ++p) {
            if (set.propTable[p] != kStairProperty) continue;
            extra.stairPiece[0] = set.GlobalPiece(UInt16(p - 1));
            extra.stairPiece[1] = set.GlobalPiece(UInt16(p));
            break;
        }
        return !(extra.stairPiece[0] && extra.stairPiece[1]);
    });
}

}  // namespace

void GH3_LoadLevelExtra(Level* level, LevelExtra* extra)
{
    Handle block = level->extraData;
    const SInt32 size = block ? SInt32(mac::GetHandleSize(block)) : 0;
    TextBuffer& text = extra->text;
    text.Init(size > TextBuffer::kGrowStep ? size : TextBuffer::kGrowStep);
    if (size > 0) {
        mac::HLock(block);
        text.WriteData(*block, size);
        mac::HUnlock(block);
    }
    text.SetPos(0);
    // Keys and values may hold spaces.
    text.RemoveSkipChar(' ');
    text.RemoveSkipChar(202);
    PlistTag& root = extra->plist;
    root.LoadBuffer(&text);

    if (PlistTag* exits = root.FindDictionary("Exits", 0))
        for (const ExitKey& key : kExitKeys) exits->GetShort(key.name, &ExitEntry(*extra, key), 1);
    if (PlistTag* origin = root.FindDictionary("ResizeOrigin", 0)) {
        origin->GetShort("OriginH", &extra->originH, 1);
        origin->GetShort("OriginV", &extra->originV, 1);
    }
    extra->piecesTag = root.FindDictionary("Pieces", 0);
    FindStairPieces(*level, *extra);
    extra->fallRoom[0] = 0;
}

void GH3_ClearLevelExtra(Level* level, LevelExtra* extra)
{
    Handle block = level->extraData;
    level->extraData = nullptr;
    GH3_LoadLevelExtra(level, extra);
    level->extraData = block;
    for (Array<SInt16>* table : {&extra->sideExit, &extra->sideExit2, &extra->doorExit})
        for (UInt32 i = 0; i < table->Size(); ++i) (*table)[i] = 0;
}

void GH3_SaveLevelExtra(Level* level, LevelExtra* extra)
{
    PlistTag& root = extra->plist;
    if (PlistTag* exits = root.FindDictionary("Exits", 1))
        for (const ExitKey& key : kExitKeys) exits->SetNumber(key.name, UInt16(ExitEntry(*extra, key)));
    if (PlistTag* origin = root.FindDictionary("ResizeOrigin", 1)) {
        origin->SetShort("OriginH", extra->originH);
        origin->SetShort("OriginV", extra->originV);
    }
    root.Cleanup();
    // Cleanup may have taken the "Pieces" dictionary with it.
    extra->piecesTag = root.FindDictionary("Pieces", 0);
    root.SaveBuffer(&extra->text);
    const SInt32 size = extra->text.DataSize();
    Handle block = mac::NewHandleClear(size);
    if (!block) {
        ErrorDialog(kMemoryErrorMessage, "GH3_SaveLevelExtra()"_p, 0, 1);
        return;
    }
    if (size > 0) std::memcpy(*block, extra->text.Start(), std::size_t(size));
    if (level->extraData) mac::DisposeHandle(level->extraData);
    level->extraData = block;
}

void GH3_LoadLevelExtra_Old(Level* level, LevelExtra* extra)
{
    Handle block = level->extraData;
    const SInt32 size = block ? SInt32(mac::GetHandleSize(block)) : 0;
    if (block) {
        const auto* bytes = reinterpret_cast<const UInt8*>(*block);
        // The words in stored order: sideExit, doorExit 0-3, sideExit2,
        // doorExit 4-7, as the key table lists them.
        UInt32 word = 0;
        for (const ExitKey& key : kExitKeys) {
            if (SInt32(word * 2 + 2) > size) break;
            ExitEntry(*extra, key) = SInt16(mac::ReadBE16(bytes + word * 2));
            ++word;
        }
        if (size >= kOldBlockBytes) {
            extra->originH = SInt16(mac::ReadBE16(bytes + kOldExitBytes));
            extra->originV = SInt16(mac::ReadBE16(bytes + kOldExitBytes + 2));
        } else if (size == kOldExitBytes) {
            extra->originH = extra->originV = 0;
            mac::SetHandleSize(block, kOldBlockBytes);
        }
    }
    extra->fallRoom[0] = 0;
}

void GH3_CheckPieceSets(Level* level, LevelExtra* extra)
{
    extra->inLaboratory = extra->hasWater = extra->hasTangledRoots = 0;
    SInt32 count = SInt8(level->numPsets);
    if (count > SInt32(level->psetName.Size())) count = SInt32(level->psetName.Size());
    for (SInt32 i = 0; i < count; ++i) {
        const unsigned char* name = level->psetName[UInt32(i)];
        if (EqualStr(name, "Water"_p, 1, 1)) extra->hasWater = 1;
        if (EqualStr(name, "Tangled Roots"_p, 1, 1)) extra->hasTangledRoots = 1;
    }
    if (IsLevel("Laboratory"_p)) extra->inLaboratory = 1;
}

OSErr CheckPlayLayers(const Level& level)
{
    if (level.numLayers >= kPlayLayers && SInt32(level.piece.Size()) >= kPlayLayers) return 0;
    ParamText_(level.name, nullptr, nullptr, nullptr);
    AlertDialog("The level \"^0\" is damaged and cannot be loaded."_p, "It has fewer than 9 layers."_p, "OK"_p);
    return -1;
}
