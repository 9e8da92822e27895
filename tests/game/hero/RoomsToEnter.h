// Rooms a hero test can walk into: a scratch file standing in for the
// built-in levels file, holding small code-built rooms scrambled under the
// built-in key, and the room entry's state put back afterwards.
//
//   RoomsToEnter rooms({{140, "Laboratory"}});
//   ... the hero leaves for "Laboratory" ...
//   EXPECT_EQ(Text(levelNAME), "Laboratory");
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/Files.h"
#include "game/shell/DataFiles.h"
#include "tests/game/RoomFiles.h"
#include "tests/platform/FileTestSupport.h"

class RoomsToEnter {
public:
    using Rooms = std::initializer_list<std::pair<SInt16, const char*>>;
    // Rooms of 20 x 14 cells by number and name; `custom` ones go into a
    // custom levels file "Custom" (room key "key"), the only one of the
    // custom levels folder and the custom file in use.
    explicit RoomsToEnter(Rooms rooms, Rooms custom = {})
        : savedLevels(gh3LevelsFILE), savedBuiltIn(builtInRefNUM)
    {
        if (custom.size() != 0) {
            const std::string levels = folder.path() + "/Levels";
            EXPECT_EQ(::mkdir(levels.c_str(), 0755), 0);
            EXPECT_TRUE(entry.Use(levels));
            FileClass file;
            file.Init();
            EXPECT_EQ(CreateFile(&file, "Custom"_p, kLevelEditorCreator, kCustomLevelsFileType, 0,
                                 filetest::DirIDOf(levels), 0),
                      mac::noErr);
            EXPECT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);
            AddLevelsOptions("key");
            for (const auto& [id, name] : custom) EXPECT_EQ(AddCodeRoom(id, name, 20, 14, "key"_p), 0) << name;
            EXPECT_EQ(CloseFile(&file), mac::noErr);
            // The custom file in use, as after entering one of its rooms.
            Str255 first{};
            CToPStr(custom.begin()->second, first);
            EXPECT_TRUE(FindCustomRoom(first));
        }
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
