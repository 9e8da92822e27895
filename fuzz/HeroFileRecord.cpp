// Drives the hero-file reader with arbitrary bytes. The first byte splits the
// rest into the text of "Hero Prefs" and of "Hero Data"; each is scrambled
// as the game stores it and written into a hero file, which is then loaded.
// Whatever the bytes, the profile holds a valid skill, video mode, colours
// and key-map bits, and a profile that loaded saves and loads again to the
// same values. A broken check traps.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Crypt.h"
#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "game/shell/DataFiles.h"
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

// The hero file all inputs go through, in a folder of its own.
HeroFile& Hero()
{
    static HeroFile* hero = [] {
        UseScratchHome("hero");
        FileClass heroes;
        GetNewFolder(&heroes, "GH3 Heroes"_p);
        auto* h = new HeroFile;
        Check(CreateFile(h, "Fuzz"_p, kGameCreator, kHeroFileType, heroes.spec.vRefNum, heroes.dirID, 0) ==
              mac::noErr);
        Check(OpenFile(h, 0, 1, 1) == mac::noErr);
        return h;
    }();
    return *hero;
}

void Store(const uint8_t* bytes, size_t size, const unsigned char* name)
{
    Ptr block = mac::NewPtr(SInt32(size ? size : 1));
    Check(block != nullptr);
    if (size) std::memcpy(block, bytes, size);
    CryptData(block, SInt32(size), OptionsCryptKey());
    dataPARAMS.dataSize = UInt32(size);
    Check(SaveData_Name(&block, kHeroDataResType, name) == mac::noErr);
    dataPARAMS.dataSize = 0;
    DisposeData(&block);
}

void CheckSound(HeroFile& h)
{
    Check(h.skill >= 0 && h.skill <= 3);
    Check(h.videoMode >= 0 && h.videoMode <= 3);
    for (UInt16 c : {h.shirtColor, h.pantsColor, h.bootsColor, h.hairColor}) Check(c < 0x8000);
    for (UInt32 i = 0; i < kNumHeroKeys; ++i) Check(h.keyNum[i] >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 15)) return 0;
    HeroFile& hero = Hero();
    const size_t split = 1 + (size - 1) * data[0] / 256;
    PushFile();
    Check(SwitchFile(&hero) == mac::noErr);
    Store(data + 1, split - 1, "Hero Prefs"_p);
    Store(data + split, size - split, "Hero Data"_p);
    PopFile();

    mac::ReporterReset();
    const OSErr loaded = hero.Load(nullptr, -1, 0);
    CheckSound(hero);
    // Refused (a damaged file is reported once a run, so later ones are
    // known by Load's answer alone): nothing to save.
    if (loaded != mac::noErr || mac::ReporterCount() != 0) return 0;

    const SInt8 skill = hero.skill, rocks = hero.info.rocks, mode = hero.videoMode;
    const SInt16 weapon = hero.weapon;
    UInt8 flags[8];
    std::memcpy(flags, hero.powers, 4);
    std::memcpy(flags + 4, hero.armor, 4);
    Check(hero.Save() == mac::noErr);
    hero.Load(nullptr, -1, 0);
    CheckSound(hero);
    Check(hero.skill == skill && hero.info.rocks == rocks && hero.videoMode == mode && hero.weapon == weapon);
    Check(std::memcmp(flags, hero.powers, 4) == 0 && std::memcmp(flags + 4, hero.armor, 4) == 0);
    return 0;
}
