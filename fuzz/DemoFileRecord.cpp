// Drives the demo-file reader with arbitrary bytes. The first byte splits the
// rest into the text of the demo's information (scrambled as the game stores
// it, 'demx' 128) and the recorder's saved form ('demo' 128) of a demo file,
// which is then played and set up as the game screen does. Whatever the
// bytes: the names read fit their records, the selected hero's name is never
// changed by a playback, a refused demo leaves the demo information in use
// as it was, and a demo that loads sets up a profile that is never saved.
// A broken check traps.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Crypt.h"
#include "engine/app/Demo.h"
#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "fuzz/ScratchHome.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

const unsigned char* const kName = "Fuzz"_p;

// The demo file all inputs go through, in a folder of its own.
FileClass& DemoFile()
{
    static FileClass* file = [] {
        UseScratchHome("demo");
        OpenDemoFolder();
        auto* f = new FileClass;
        Check(CreateFile(f, kName, kGameCreator, kDemoFileType, demoFOLD.spec.vRefNum, demoFOLD.dirID, 0) ==
              mac::noErr);
        return f;
    }();
    return *file;
}

void Store(const uint8_t* bytes, size_t size, UInt32 type, bool scramble)
{
    Ptr block = mac::NewPtr(SInt32(size ? size : 1));
    Check(block != nullptr);
    if (size) std::memcpy(block, bytes, size);
    if (scramble) CryptData(block, SInt32(size), OptionsCryptKey());
    dataPARAMS.dataSize = UInt32(size);
    Check(SaveData_ID(&block, type, 128, nullptr) == mac::noErr);
    dataPARAMS.dataSize = 0;
    DisposeData(&block);
}

void CheckNames()
{
    Check(demoINFO.levelName[0] <= 63 && demoINFO.heroName[0] <= 31 && demoINFO.demoName[0] <= 31);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 15)) return 0;
    FileClass& file = DemoFile();
    const size_t split = 1 + (size - 1) * data[0] / 256;
    PushFile();
    Check(OpenFile(&file, 0, 1, 1) == mac::noErr);
    Store(data + 1, split - 1, kDemoInfoResType, true);
    Store(data + split, size - split, kDemoResType, false);
    Check(CloseFile(&file) == mac::noErr);
    PopFile();
    Check(OpenDemoFile(kName) == 1);

    heroFILE.Init();
    std::memcpy(heroFILE.spec.name, "\x06Keeper", 7);
    demoINFO = DemoInfo{};
    std::memcpy(demoINFO.levelName, "\x06" "Before", 7);
    std::memcpy(demoINFO.demoName, kName, kName[0] + 1);
    const DemoInfo before = demoINFO;

    mac::ReporterReset();
    PlayDemo();
    CheckNames();
    Check(std::memcmp(heroFILE.spec.name, "\x06Keeper", 7) == 0);
    const mac::ReportRecord* last = mac::ReporterRecent(0);
    const bool refused = last && ::memmem(last->message + 1, last->message[0], "not compatible", 14) != nullptr;
    if (refused) Check(std::memcmp(&before, &demoINFO, sizeof before) == 0);
    mainDEMO.Stop();
    mainDEMO.Reset();

    // Set up as the opening game screen does while the demo plays.
    PushFile();
    Check(SwitchFile(&demoFILE) == mac::noErr);
    const OSErr err = mainDEMO.Load(SInt16(128));
    PopFile();
    if (err == mac::noErr) {
        mainDEMO.Play();
        SetupDemo();
        CheckNames();
        Check(heroFILE.noSave == 1 && heroFILE.videoMode >= 0 && heroFILE.videoMode <= 3);
        Check(heroFILE.skill >= 0 && heroFILE.skill <= 3);
        mainDEMO.Stop();
        mainDEMO.Reset();
    }
    heroFILE.Init();
    CloseFile(&demoFILE);
    return 0;
}
