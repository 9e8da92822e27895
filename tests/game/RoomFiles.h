// Levels files for tests: rooms built in code and the options record of a
// custom levels file, written into the current resource file as the level
// editor writes them.
//
//   AddLevelsOptions("key");              // "Options", scrambled
//   AddCodeRoom(200, "Hall", 6, 3, "key"); // a 'levl' room of 6 x 3 cells
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Crypt.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/AppleEvents.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

// A room of columns x rows empty cells in nine layers, scrambled under `key`
// (a C string; the built-in key is builtInCryptKEY). 0 or the save's error.
inline OSErr AddCodeRoom(SInt16 id, const char* name, SInt16 columns, SInt16 rows, const unsigned char* key)
{
    Level maker;
    maker.Init(columns, rows, 9, 0);
    CToPStr(name, maker.name);
    maker.SetCryptKey(key);
    const OSErr err = maker.Save_Resource(id);
    maker.Dispose();
    return err;
}

// The 'data' "Options" of a custom levels file: a byte, the room key, an
// empty first room, `size` bytes in all (the editor writes 65).
inline void AddLevelsOptions(const std::string& key, size_t size = 65)
{
    std::vector<unsigned char> b(size, 0);
    if (size > 1) b[1] = UInt8(key.size());
    for (size_t i = 0; i < key.size() && 2 + i < size; ++i) b[2 + i] = UInt8(key[i]);
    CryptData(reinterpret_cast<char*>(b.data()), SInt32(b.size()), OptionsCryptKey());
    mac::Handle h = nullptr;
    if (mac::PtrToHand(b.data(), &h, mac::Size(b.size())) != mac::noErr) return;
    mac::AddResource(h, mac::FourCC("data"), 128, "Options"_p);
}

// What a room entry changes, saved while it lives and put back after: the
// custom levels folder and file, the hero profile's room words, the room's
// name and number, the options read. Use() makes `folder` the custom levels
// folder, with no custom file open, and the current room a code-built "Old
// Room" (number 5, a mark at cell 1 of layer 3); it reports nothing aloud.
class SavedRoomEntry {
public:
    SavedRoomEntry()
        : fold(levelsFOLD), file(levelsFILE), info(heroFILE.info), num(levelNUM)
    {
        std::memcpy(name, levelNAME, sizeof name);
    }
    ~SavedRoomEntry()
    {
        if (levelsFILE.open) CloseFile(&levelsFILE);
        levelsFOLD = fold;
        levelsFILE = file;
        heroFILE.info = info;
        levelNUM = num;
        std::memcpy(levelNAME, name, sizeof name);
        filePREFS = FilePrefs{};
        mac::ReporterSetEcho(true);
    }
    SavedRoomEntry(const SavedRoomEntry&) = delete;
    SavedRoomEntry& operator=(const SavedRoomEntry&) = delete;

    bool Use(const std::string& folder)
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        if (mac::PathToFSSpec(folder.c_str(), &levelsFOLD.spec) != mac::noErr) return false;
        levelsFOLD.GetInfo();
        levelsFILE.Init();
        std::memcpy(mainLEVEL.name, "\x08Old Room", 9);
        mainLEVEL.SetPiece(3, 1, 4321);
        levelNUM = 5;
        std::memcpy(levelNAME, "\x08Old Room", 9);
        return true;
    }

private:
    FileClass fold, file;
    HeroInfo info;
    SInt16 num;
    Str255 name{};
};
