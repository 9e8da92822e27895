// The castle part of the data check (gh3_datacheck --castle): every room of
// "GH3 Levels" read as the game reads it (its grid under the built-in key,
// its exits from its extra text), then the castle check of tools/castle
// against the plan file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/core/TextBuffer.h"
#include "engine/rooms/Levels.h"
#include "game/shell/DataFiles.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tools/castle/Castle.h"
#include "tools/check/Check.h"

namespace {

std::string Text(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The exits of the room's extra text, by key.
std::map<std::string, SInt16> ExitsOf(Level& room)
{
    std::map<std::string, SInt16> out;
    if (!room.extraData) return out;
    TextBuffer text;
    const SInt32 size = mac::GetHandleSize(room.extraData);
    text.Init(size + 1);
    text.WriteData(*room.extraData, size);
    text.SetPos(0);
    text.RemoveSkipChar(' ');
    PlistTag extra;
    extra.LoadBuffer(&text);
    PlistTag* exits = extra.FindDictionary("Exits", 0);
    for (UInt16 i = 0; exits && i < exits->NumChildren(); ++i) {
        PlistTag* exit = exits->GetChild(i);
        Str255 name, value;
        exit->GetName(name);
        exit->GetValue(value);
        // Written as the unsigned 16-bit value: 65535 reads back as -1.
        out[Text(name)] = SInt16(UInt16(std::atol(Text(value).c_str())));
    }
    return out;
}

// Every room of the levels file in the data folder; false when the file
// does not open.
bool ReadRooms(const std::string& folder, std::vector<castle::Room>& rooms)
{
    FSRef ref;
    Boolean isFolder = 0;
    mac::FSCatalogInfo info;
    if (mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.c_str()), &ref, &isFolder) != mac::noErr ||
        !isFolder ||
        mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoVolume | mac::kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr) !=
            mac::noErr)
        return false;
    FileClass levels;
    if (FindFile(&levels, PStr("GH3 Levels"), kAnyType, mac::FourCC("DATA"), info.volume, SInt32(info.nodeID), 1) !=
            0 ||
        OpenFile(&levels, 0, 0, 0) != 0)
        return false;
    const SInt16 savedRefNum = builtInRefNUM;
    Str31 savedKey;
    CopyString(builtInCryptKEY, savedKey);
    builtInRefNUM = levels.refNum;
    MakeBuiltInCryptKey(builtInCryptKEY);

    std::vector<std::pair<SInt16, std::string>> list;
    SwitchFile(&levels);
    mac::SetResLoad(false);
    const SInt16 count = mac::Count1Resources(kRoomRecordType);
    for (SInt16 i = 1; i <= count; ++i) {
        Handle h = mac::Get1IndResource(kRoomRecordType, i);
        if (!h) continue;
        SInt16 id = 0;
        mac::ResType type = 0;
        Str255 name;
        mac::GetResInfo(h, &id, &type, name);
        list.emplace_back(id, Text(name));
        mac::ReleaseResource(h);
    }
    mac::SetResLoad(true);

    Level* level = new Level;
    for (const auto& [id, name] : list) {
        SwitchFile(&levels);
        castle::Room room;
        room.id = id;
        room.name = name;
        // A room that does not load keeps no pieces and no exits: the rooms
        // part of the check names it.
        if (level->Load_Resource(id, 0, 1, nullptr) == 0) {
            room.cells = level->NumPieces();
            room.layers.resize(std::size_t(level->numLayers < 0 ? 0 : level->numLayers));
            for (std::size_t layer = 0; layer < room.layers.size(); ++layer) {
                room.layers[layer].resize(std::size_t(room.cells));
                for (SInt32 cell = 0; cell < room.cells; ++cell)
                    room.layers[layer][std::size_t(cell)] = level->GetPiece(char(layer), cell);
            }
            room.exits = ExitsOf(*level);
        }
        rooms.push_back(std::move(room));
    }
    level->Dispose();
    delete level;
    builtInRefNUM = savedRefNum;
    CopyString(savedKey, builtInCryptKEY);
    CloseFile(&levels);
    return true;
}

}  // namespace

int CheckCastle(const std::string& dataFolder, const std::string& planFile, bool census)
{
    std::ifstream in(planFile);
    if (!in) {
        std::printf("castle: cannot read the plan file %s\n", planFile.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const castle::Plan plan = castle::ReadPlan(text.str());

    std::vector<castle::Room> rooms;
    PushFile();
    const bool read = ReadRooms(dataFolder, rooms);
    PopFile();
    if (!read) {
        std::printf("castle: cannot open \"GH3 Levels\" in %s\n", dataFolder.c_str());
        return 1;
    }
    if (census) std::printf("%s", castle::Census(rooms, plan).c_str());
    const std::vector<std::string> faults = castle::CheckCastle(rooms, plan);
    for (const std::string& f : faults) std::printf("castle: %s\n", f.c_str());
    return int(faults.size());
}
