// A built room copied into a test-run player's levels file, for the play
// tests that start the game in a test run of one of the built rooms.
#pragma once

#include <string>

#include "game/shell/DataFiles.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "tests/game/RoomFiles.h"
#include "tests/game/shell/ProgramRun.h"
#include "tests/platform/FileTestSupport.h"

namespace programtest {

// The player's "My Levels" made to hold the built room `room` under the
// built-in rooms' key, so that a test run starts in it (its piece sets come
// from the built levels file beside the program). False when a step fails.
inline bool CopyBuiltRoom(const TestRunHome& player, const char* room)
{
    Str255 name;
    CToPStr(room, name);
    const std::string data = kProgram.substr(0, kProgram.rfind('/'));
    const FSSpec builtSpec = filetest::SpecIn(data, "GH3 Levels");
    const SInt16 built = mac::FSpOpenResFile(&builtSpec, mac::fsRdPerm);
    if (built <= 0) return false;
    mac::UseResFile(built);
    mac::Handle record = mac::Get1NamedResource(kRoomRecordType, name);
    SInt16 id = 0;
    mac::ResType type = 0;
    Str255 stored;
    if (record) {
        mac::GetResInfo(record, &id, &type, stored);
        mac::DetachResource(record);
    }
    mac::CloseResFile(built);
    if (!record) return false;

    const FSSpec spec = filetest::SpecIn(player.home.path() + "/GH3 Custom Levels", "My Levels");
    const SInt16 levels = mac::FSpOpenResFile(&spec, mac::fsRdWrPerm);
    if (levels <= 0) return false;
    mac::UseResFile(levels);
    Str31 key;
    MakeBuiltInCryptKey(key);
    AddLevelsOptions(std::string(reinterpret_cast<const char*>(key + 1), key[0]));
    mac::AddResource(record, kRoomRecordType, id, stored);
    const bool ok = mac::ResError() == mac::noErr;
    mac::CloseResFile(levels);
    return ok;
}

}  // namespace programtest
