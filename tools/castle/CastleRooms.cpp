// The rooms of a levels file read for the castle check (Castle.h): each
// 'levl' record loaded as the game loads it, under the built-in key, its
// grid and the exits of its extra text kept.
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/core/TextBuffer.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/shell/DataFiles.h"
#include "platform/Memory.h"
#include "platform/Resources.h"
#include "tools/castle/Castle.h"

namespace castle {

namespace {

std::string Text(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

}  // namespace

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

std::map<SInt16, std::string> RoomList(FileClass& levels)
{
    std::map<SInt16, std::string> rooms;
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
        rooms[id] = Text(name);
        mac::ReleaseResource(h);
    }
    mac::SetResLoad(true);
    return rooms;
}

std::vector<Room> ReadRooms(FileClass& levels)
{
    std::vector<Room> rooms;
    PushFile();
    const SInt16 savedRefNum = builtInRefNUM;
    Str31 savedKey;
    CopyString(builtInCryptKEY, savedKey);
    builtInRefNUM = levels.refNum;
    MakeBuiltInCryptKey(builtInCryptKEY);

    const std::map<SInt16, std::string> list = RoomList(levels);

    Level* level = new Level;
    for (const auto& [id, name] : list) {
        SwitchFile(&levels);
        Room room;
        room.id = id;
        room.name = name;
        // A room that does not load keeps no pieces and no exits: the rooms
        // part of the data check names it.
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
        // Each record loads its room's sky map, which the room object does
        // not free.
        level->sky.Dispose();
        rooms.push_back(std::move(room));
    }
    level->Dispose();
    delete level;
    builtInRefNUM = savedRefNum;
    CopyString(savedKey, builtInCryptKEY);
    PopFile();
    return rooms;
}

}  // namespace castle
