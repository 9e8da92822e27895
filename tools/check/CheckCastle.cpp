// The castle part of the data check (gh3_datacheck --castle): every room of
// "GH3 Levels" read as the game reads it, then the castle check of
// tools/castle against the plan file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "platform/Files.h"
#include "tools/castle/Castle.h"
#include "tools/check/Check.h"

namespace {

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
    rooms = castle::ReadRooms(levels);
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
