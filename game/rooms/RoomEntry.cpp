// Room entry and population: entering and restarting rooms, the object
// markers coming into view and the animated pieces (the warp exits are in
// WarpExits.cpp).
#include "game/rooms/RoomEntry.h"

#include <cstring>

#include "engine/core/Crypt.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/shell/HeroFiles.h"
#include "platform/Memory.h"
#include "game/shell/GameGlobals.h"

LevelsOptions ReadLevelsOptions()
{
    filePREFS = FilePrefs{};
    Ptr block = nullptr;
    const UInt8 report = dataPARAMS.reportErrors;
    dataPARAMS.reportErrors = 0;
    const OSErr err = LoadData_Name(&block, mac::FourCC("data"), "Options"_p);
    dataPARAMS.reportErrors = report;
    const SInt32 size = block ? SInt32(mac::GetPtrSize(block)) : 0;
    if (err != mac::noErr || size < 1) {
        DisposeData(&block);
        return kOptionsUnreadable;
    }
    CryptData(block, size, OptionsCryptKey());
    const auto* bytes = reinterpret_cast<const UInt8*>(block);
    filePREFS.flags = bytes[0];
    // A length-prefixed name of 32 bytes at `at`, when the record holds it
    // and its length fits.
    auto name = [&](SInt32 at, unsigned char* out) {
        if (size < at + 32 || bytes[at] > 31) return false;
        std::memcpy(out, bytes + at, 32);
        return true;
    };
    LevelsOptions result = kOptionsUnreadable;
    if (name(1, filePREFS.levelKey)) result = kOptionsKeyOnly;
    if (name(33, filePREFS.firstRoom) && filePREFS.firstRoom[0] > 0) result = kOptionsComplete;
    DisposeData(&block);
    return result;
}

void ReplaceStamps()
{
    auto putBack = [](SInt32 cell, UInt16 stamp) {
        if (cell >= 0 && cell < mainLEVEL.NumPieces()) mainLEVEL.SetPiece(8, cell, stamp);
    };
    for (mutantNum = 7; mutantNum >= 0; --mutantNum) {
        SpriteGH& m = _MUTANT[UInt32(mutantNum)];
        if (!m.on) continue;
        m.on = 0;
        putBack(m.markerCell, m.markerPiece);
    }
    for (generNum = 15; generNum >= 0; --generNum) {
        Generator& g = _GENER[UInt32(generNum)];
        if (!g.enabled) continue;
        g.enabled = 0;
        putBack(g.stampCell, g.stamp);
    }
}

void SetPiece_Safe(SInt8 layer, SInt32 cell, SInt16 dx, SInt16 dy, UInt16 piece, UInt8 redraw)
{
    const SInt32 row = mainLEVEL.sizeX;
    const SInt32 cells = mainLEVEL.NumPieces();
    if (row <= 0 || cell < 0 || cell >= cells) return;
    const SInt32 column = cell % row + dx;
    if (column < 0 || column >= row) return;
    const SInt32 target = cell + dx + row * SInt32(dy);
    if (target < 0 || target >= cells) return;
    mainLEVEL.SetPiece(char(layer), target, piece);
    if (redraw) mainLEVEL.UpdatePiece(SInt16(target % row), SInt16(target / row), 0);
}

Str255 levelNAME;
SInt16 levelNUM;

Str63 gotoLevelNAME;
