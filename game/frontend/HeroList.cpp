// The main screen's hero list and the selection of a hero.
#include "game/frontend/HeroList.h"

#include <algorithm>
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/OSUtils.h"

void InstallScrollWheelHandler() {}
void SetHeroListPixMap(mac::PixMapHandle) {}

HeroList heroLIST;
SInt8 mainSkill = 0;

namespace {

// Mac Roman names compared with case ignored; < 0, 0 or > 0.
int CompareNames(const unsigned char* a, const unsigned char* b)
{
    const int n = std::min(a[0], b[0]);
    for (int i = 1; i <= n; ++i) {
        const int d = int(mac::MacRomanUpper(a[i])) - int(mac::MacRomanUpper(b[i]));
        if (d) return d;
    }
    return int(a[0]) - int(b[0]);
}

}  // namespace

void HeroListEntry::TakeColors(const Ptr table)
{
    colors.clear();
    if (!table) return;
    const mac::Size bytes = mac::GetPtrSize(table);
    if (bytes <= 0) return;
    colors.resize(size_t(bytes) / sizeof(UInt16));
    std::memcpy(colors.data(), table, colors.size() * sizeof(UInt16));
}

void HeroList::Init()
{
    entries.clear();
    current = -1;
}

void HeroList::Resize(SInt16 n)
{
    entries.resize(size_t(std::max<SInt16>(n, 0)));
    if (current >= Count()) current = -1;
}

void HeroList::Sort(UInt8 byScore)
{
    Str31 selected{};
    if (current >= 0) std::memcpy(selected, entries[size_t(current)].name, sizeof selected);
    std::stable_sort(entries.begin(), entries.end(), [byScore](const HeroListEntry& a, const HeroListEntry& b) {
        if (byScore && a.score != b.score) return a.score > b.score;
        return CompareNames(a.name, b.name) < 0;
    });
    if (current >= 0) SelectEntryString(selected, 0);
}

SInt16 HeroList::SelectEntryString(const unsigned char* name, UInt8)
{
    for (SInt16 i = 0; i < Count(); ++i)
        if (std::memcmp(entries[size_t(i)].name, name, size_t(name[0]) + 1) == 0) return current = i;
    return -1;
}

void HeroList::UpdateEntry(SInt16 row, HeroFile* hero)
{
    if (!hero || row < 0 || row >= Count()) return;
    HeroListEntry& entry = entries[size_t(row)];
    entry.score = SInt16(hero->CalculateScore(-1, 0));
    entry.orbs = hero->CalculateOrbs(-1, 0);
    entry.skill = hero->skill;
    entry.time =
        UInt32(UInt8(hero->time.hour)) << 16 | UInt32(UInt8(hero->time.minute)) << 8 | UInt8(hero->time.second);
}

void SelectHero(SInt16 n)
{
    heroLIST.current = -1;
    if (n < 0 || n >= heroLIST.Count()) return;
    FileClass file;
    const unsigned char* name = heroLIST.entries[size_t(n)].name;
    if (FindFile(&file, name, &heroFOLD, kAnyType, kHeroFileType, 1) != mac::noErr) {
        ParamText_(name, nullptr, nullptr, nullptr);
        AlertDialog("The hero \"^0\" could not be found."_p, nullptr, "OK"_p);
        return;
    }
    static_cast<FileClass&>(heroFILE) = file;
    if (heroFILE.Load(&file, -1, 0) != mac::noErr) return;
    heroFILE.CalculateColors();
    heroLIST.current = n;
    // The profile brought its own time of day.
    CalcSkyColors();
    UpdateSkyColors(1);
}
