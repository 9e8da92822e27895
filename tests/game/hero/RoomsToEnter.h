// Rooms a hero test can walk into: a scratch file standing in for the
// built-in levels file, holding small code-built rooms scrambled under the
// built-in key, and the room entry's state put back afterwards.
//
//   RoomsToEnter rooms({{140, "Laboratory"}});
//   ... the hero leaves for "Laboratory" ...
//   EXPECT_EQ(Text(levelNAME), "Laboratory");
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "engine/core/Files.h"
#include "game/shell/DataFiles.h"
#include "tests/game/RoomFiles.h"
#include "tests/platform/FileTestSupport.h"

class RoomsToEnter {
public:
    // Rooms of 20 x 14 cells by number and name.
    explicit RoomsToEnter(std::initializer_list<std::pair<SInt16, const char*>> rooms)
        : savedLevels(gh3LevelsFILE), savedBuiltIn(builtInRefNUM)
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        gh3LevelsFILE.Init();
        EXPECT_EQ(CreateFile(&gh3LevelsFILE, "GH3 Levels"_p, mac::FourCC("GH3a"), mac::FourCC("GH3l"), 0,
                             filetest::DirIDOf(folder.path()), 0),
                  mac::noErr);
        EXPECT_EQ(OpenFile(&gh3LevelsFILE, 0, 1, 0), mac::noErr);
        builtInRefNUM = gh3LevelsFILE.refNum;
        for (const auto& [id, name] : rooms) EXPECT_EQ(AddCodeRoom(id, name, 20, 14, builtInCryptKEY), 0) << name;
    }
    ~RoomsToEnter()
    {
        if (gh3LevelsFILE.open) CloseFile(&gh3LevelsFILE);
        gh3LevelsFILE = savedLevels;
        builtInRefNUM = savedBuiltIn;
    }
    RoomsToEnter(const RoomsToEnter&) = delete;
    RoomsToEnter& operator=(const RoomsToEnter&) = delete;

private:
    filetest::TempFolder folder;
    SavedRoomEntry entry;
    FileClass savedLevels;
    SInt16 savedBuiltIn;
};
