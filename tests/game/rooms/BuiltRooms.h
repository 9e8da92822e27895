// Reading the built rooms as the game holds them, for the tests that walk the
// castle: the rooms of the built levels file by number and name, and the
// doors of the room entered (its layer-8 door stamps and the rooms their
// "Door<n>" names).
//
//   for (const BuiltRoomName& r : BuiltRoomNames()) ...   // the file's 'levl' records
//   GoToLevel(...);
//   for (const BuiltDoor& d : DoorsOfThisRoom()) ...
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/GameGlobals.h"
#include "platform/Resources.h"

// A room of the built levels file.
struct BuiltRoomName {
    SInt16 id = 0;
    std::string name;
};

// Every 'levl' record of the built levels file ("GH3 Levels", open as the
// game opens it), in the file's order. The current resource file is put
// back.
inline std::vector<BuiltRoomName> BuiltRoomNames()
{
    std::vector<BuiltRoomName> rooms;
    PushFile();
    SwitchFile(&gh3LevelsFILE);
    const SInt16 count = mac::Count1Resources(kRoomRecordType);
    for (SInt16 i = 1; i <= count; ++i) {
        mac::Handle room = mac::Get1IndResource(kRoomRecordType, i);
        if (!room) continue;
        SInt16 id = 0;
        Str255 name{};
        mac::GetResInfo(room, &id, nullptr, name);
        rooms.push_back({id, std::string(reinterpret_cast<const char*>(name + 1), name[0])});
        mac::ReleaseResource(room);
    }
    PopFile();
    return rooms;
}

// The current room's name.
inline std::string ThisRoom()
{
    return std::string(reinterpret_cast<const char*>(levelNAME + 1), levelNAME[0]);
}

// A door of the current room: its stamp's cell (the bottom-left cell of
// the opening) and number, and the room its "Door<n>" names (0 none).
struct BuiltDoor {
    std::string room;
    SInt16 roomId = 0;
    SInt16 n = 0;
    SInt16 column = 0, row = 0;
    SInt16 to = 0;
};

// The door stamps 1792 to 1799 of the current room's layer 8, in cell order.
inline std::vector<BuiltDoor> DoorsOfThisRoom()
{
    std::vector<BuiltDoor> doors;
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
        const UInt16 stamp = mainLEVEL.GetPiece(8, cell);
        if (stamp < kFirstDoorStamp || stamp > kFirstDoorStamp + 7) continue;
        BuiltDoor d;
        d.room = ThisRoom();
        d.roomId = levelNUM;
        d.n = SInt16(stamp - kFirstDoorStamp);
        d.column = SInt16(cell % mainLEVEL.sizeX);
        d.row = SInt16(cell / mainLEVEL.sizeX);
        d.to = UInt32(d.n) < levelEXTRA.doorExit.Size() ? levelEXTRA.doorExit[UInt32(d.n)] : 0;
        doors.push_back(d);
    }
    return doors;
}
