// Feeds a room's extra block from the input through the extra-text reader,
// every piece-tag reader, the writer and the older binary reader. Input: one
// byte of skill (low 2 bits) and laser count (next 3 bits), then the block.
// Every reader must end; the written text read back must give the same exit
// tables; the laser order must name lasers of the room. A sanitizer report or
// a broken check is a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/PLISTs.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/LevelExtraData.h"
#include "game/rooms/PieceTags.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

void SetBlock(Level& room, const uint8_t* data, size_t size)
{
    if (room.extraData) mac::DisposeHandle(room.extraData);
    room.extraData = mac::NewHandleClear(SInt32(size));
    if (size) std::memcpy(*room.extraData, data, size);
}

// Every reader on one cell, each output starting from a marker value.
void ReadTags(SInt32 cell)
{
    SInt16 d1 = -7, d2 = -7, d3 = -7;
    UInt8 option = 7, a = 7, b = 7, c = 7, e = 7;
    SInt8 count = -7;
    CheckTimingTags(cell, &d1);
    CheckTiming2Tags(cell, &d1, &d2);
    CheckTiming3Tags(cell, &d1, &d2, &d3, &option);
    CheckBasicTimingTag(cell, &d1);
    CheckGeneratorTags(cell, &count, &option);
    CheckMultiGeneratorTags(cell, &count, &d1, &d2, &a, &b, &option);
    CheckPlatformTags(cell, &a, &b, &c, &e);
    CheckOptionTags(cell, "Stopper", "Enabled", &a);
    CheckOptionTags(cell, "Bomb Wall", "Enabled", &a);
    CheckBasicOptionTags(cell, "Henchman", "Lob Boulders", &a);
    CheckBasicOptionTags(cell, "Flies", "Use Light", &a);
    Str255 note;
    GetNoteText(cell, note);
    if (CheckLaserTimerTags(cell)) {
        Check(laserTIMER.on == 1);
        for (UInt8 laser : laserTIMER.order) Check(laser < 6);
        Check(laserTIMER.current >= 0 && (laserTIMER.count <= 0 || laserTIMER.current < laserTIMER.count));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16)) return 0;
    static Level* room = [] {
        mac::ReporterSetEcho(false);
        auto* r = new Level;
        r->Init(40, 30, 9, 0);
        return r;
    }();
    heroFILE.skill = SInt8(data[0] & 3);
    const SInt8 lasers = SInt8((data[0] >> 2) & 7);
    ++data;
    --size;

    SetBlock(*room, data, size);
    GH3_LoadLevelExtra(room, &levelEXTRA);
    // The tagged cells the text names, and a few it may not.
    if (PlistTag* pieces = levelEXTRA.piecesTag)
        for (UInt16 i = 0; i < pieces->NumChildren() && i < 64; ++i) {
            Str255 name;
            pieces->GetChild(i)->GetName(name);
            name[name[0] + 1 < 256 ? name[0] + 1 : 255] = 0;
            laserTIMER = LaserTimer{};
            laserTIMER.count = lasers > 6 ? 6 : lasers;
            ReadTags(SInt32(std::strtol(reinterpret_cast<char*>(name + 1), nullptr, 10)));
        }
    for (SInt32 cell : {-1, 0, 1, 1199, 40000}) ReadTags(cell);

    // Written and read back, the tables stay.
    SInt16 tables[18];
    for (UInt32 i = 0; i < 4; ++i) tables[i] = levelEXTRA.sideExit[i], tables[4 + i] = levelEXTRA.sideExit2[i];
    for (UInt32 i = 0; i < 8; ++i) tables[8 + i] = levelEXTRA.doorExit[i];
    tables[16] = levelEXTRA.originH;
    tables[17] = levelEXTRA.originV;
    GH3_SaveLevelExtra(room, &levelEXTRA);
    GH3_LoadLevelExtra(room, &levelEXTRA);
    for (UInt32 i = 0; i < 4; ++i)
        Check(tables[i] == levelEXTRA.sideExit[i] && tables[4 + i] == levelEXTRA.sideExit2[i]);
    for (UInt32 i = 0; i < 8; ++i) Check(tables[8 + i] == levelEXTRA.doorExit[i]);
    Check(tables[16] == levelEXTRA.originH && tables[17] == levelEXTRA.originV);

    // The same bytes as the older binary form.
    SetBlock(*room, data, size);
    GH3_LoadLevelExtra_Old(room, &levelEXTRA);
    Check(mac::GetHandleSize(room->extraData) == (size == 32 ? 36 : SInt32(size)));
    return 0;
}
