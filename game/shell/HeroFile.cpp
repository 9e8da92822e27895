// The hero profile: construction, the per-skill progress dictionaries and the
// rules computed from them (orbs, score, lives). Names and values in the tree
// are length-prefixed strings in the game and C strings in the tree's calls;
// the helpers below convert and cut them to the buffers the callers pass.
#include "game/shell/HeroFile.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <tuple>

#include "engine/gfx/ColorTables.h"
#include "engine/app/Demo.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Menus.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFiles.h"
#include "platform/Resources.h"

HeroFile heroFILE;

namespace {

// A length-prefixed name as a C string for the tree (cut at a NUL byte).
struct CName {
    explicit CName(const unsigned char* p)
    {
        UInt8 n = p ? p[0] : 0;
        if (n) std::memcpy(text, p + 1, n);
        text[n] = 0;
    }
    explicit CName(SInt32 n) { std::snprintf(text, sizeof(text), "%ld", long(n)); }
    CName(const char* prefix, SInt32 n) { std::snprintf(text, sizeof(text), "%s%ld", prefix, long(n)); }
    operator const char*() const { return text; }
    char text[256];
};

// Copies a length-prefixed string into a buffer of `capacity` bytes (a
// Str31 holds 32), cutting what does not fit.
void CopyCut(const unsigned char* src, unsigned char* dst, UInt32 capacity)
{
    if (!dst || capacity == 0) return;
    UInt32 n = src ? src[0] : 0;
    if (n > capacity - 1) n = capacity - 1;
    if (n) std::memmove(dst + 1, src + 1, n);
    dst[0] = UInt8(n);
}

// The string child's value into dst (Str255 or Str31); empty without one.
void ReadString(PlistTag* dict, const char* key, unsigned char* dst, UInt32 capacity, bool create)
{
    Str255 value;
    value[0] = 0;
    if (dict) dict->GetString(key, value, create ? 1 : 0);
    CopyCut(value, dst, capacity);
}

bool NonEmptyString(PlistTag* dict, const char* key)
{
    PlistTag* node = dict ? dict->FindString(key, 0) : nullptr;
    return node && node->value[0] != 0;
}

bool ReadFlag(PlistTag* dict, const char* key)
{
    UInt8 b = 0;
    if (dict) dict->GetBoolean(key, &b, 0);
    return b != 0;
}

// Every key under "Orb Locations": the file and room of the inventory orb,
// and per numbered orb of a kind.
constexpr const char* kOrbLocations = "Orb Locations";
constexpr const char* kInventoryFile = "Inventory Orb File";
constexpr const char* kInventoryRoom = "Inventory Orb Room";
struct OrbKeys {
    const char* file;
    const char* room;
};
constexpr OrbKeys kQuestOrb{"Pedestal Orb File ", "Pedestal Orb Room "};
constexpr OrbKeys kExtraOrb{"Library Orb File ", "Library Orb Room "};

}  // namespace

const char* SkillName(SInt8 skill)
{
    static const char* const names[kNumSkills] = {"Novice", "Beginner", "Intermediate", "Advanced"};
    return skill >= 0 && skill < kNumSkills ? names[skill] : nullptr;
}

// ---------------------------------------------------------------------------
// HeroInfo

void HeroInfo::Reset()
{
    score = 0;
    throwing = 0;
    attackFlag = 0;
    currentLives = 0;
    throwCharge = 0;
    lockMode = 0;
    longJump = 0;
    checkpointCell = 0;
    weaponRequest = 0;
    storeToggle = 0;
    shieldSoundOn = 0;
    spareFlagC = 0;
    exitFromLevel = 0;
    exitCode = 0;
    exitToLevel = 0;
    heroFILE.CalculateScore(-1, 0);
}

// ---------------------------------------------------------------------------
// Construction

HeroFile::HeroFile()
    : version(0),
      skill(0),
      lives(0),
      info{},
      keyChar(0, "(unnamed)"_p),
      keyNum(0, "(unnamed)"_p),
      shirtColor(0),
      pantsColor(0),
      bootsColor(0),
      hairColor(0),
      customLevelsName(0, "(unnamed)"_p),
      trophies{},
      gotSword(0),
      gotCrossbow(0),
      witchCaveOpen(0),
      shieldRoomOpen(0),
      villainDefeated(0),
      demoComplete(0),
      videoMode(0),
      videoFlipH(0),
      showExitMarker(0),
      noSave(0),
      powers{},
      armor{},
      weapon(0),
      time{},
      day(0),
      colorTable(nullptr)
{
}

HeroFile::~HeroFile() { DisposeLookupTable(&colorTable); }

HeroFile& HeroFile::operator=(const HeroFile& other)
{
    if (this != &other) FileClass::operator=(other);
    return *this;
}

void HeroFile::New(char newSkill)
{
    NewPrefs();
    version = 1;
    skill = SInt8(newSkill);
    lives = 3;
    info.rocks = 60;
    info.elixirs = 0;
    info.warps = 0;
    info.keys = 0;
    info.bombs = 0;
    info.gas = 0;
    std::memset(powers, 0, sizeof(powers));
    std::memset(armor, 0, sizeof(armor));
    weapon = kWeaponNone;
    time.Set(0, 0, 0);
    day = 1;
    gotSword = gotCrossbow = witchCaveOpen = shieldRoomOpen = villainDefeated = demoComplete = 0;
    noSave = 0;
}

void HeroFile::NewPrefs()
{
    keyChar.ManualInit(kNumHeroKeys);
    keyChar.SetName("this->keyChar"_p, -1);
    keyNum.ManualInit(kNumHeroKeys);
    keyNum.SetName("this->keyNum"_p, -1);
    customLevelsName.ManualInit(4);
    customLevelsName.SetName("this->customLevelsName"_p, -1);
    DefaultKeys();
    showExitMarker = 1;
    videoMode = 0;
    videoFlipH = 0;
    std::memset(trophies, 0, sizeof(trophies));
    NewLookupTable(&colorTable);
    DefaultColors();
}

void HeroFile::DefaultKeys()
{
    // Left, right, up, down, action, duck: a d w s q e; jump, teleport and
    // weapon on Space, Return and Tab, which have no character of their own.
    static const char chars[kNumHeroKeys] = {'a', 'd', 'w', 's', 'q', 'e', '_', '_', '_'};
    static const char nums[kNumHeroKeys] = {7, 5, 10, 6, 11, 9, 54, 35, 55};
    for (UInt32 i = 0; i < kNumHeroKeys && i < keyChar.Size() && i < keyNum.Size(); ++i) {
        keyChar[i] = chars[i];
        keyNum[i] = nums[i];
    }
}

void HeroFile::Restore()
{
    const Time clock = gameTIME;
    const UInt8 keepNoSave = noSave;
    if (noSave && mainDEMO.GetState() == Demo::kPlaying)
        Load(&demoFILE, -1, keepNoSave);
    else
        Load(nullptr, -1, 0);
    gameTIME = clock;
    noSave = keepNoSave;
    HERO.lookup = colorTable;
}

char GetNewSkill() { return heroLIST.current >= 0 ? char(heroFILE.skill) : char(mainSkill); }

// ---------------------------------------------------------------------------
// Skill dictionaries

namespace {

// The skill's dictionary (-1: the current skill), made when missing only with
// create; an invalid skill alerts and gives the root.
PlistTag* SkillDict(HeroFile& hero, char skill, bool create)
{
    if (skill == -1) skill = char(hero.skill);
    const char* name = SkillName(SInt8(skill));
    if (!name) {
        AlertDialog("Invalid skill level for hero file."_p, hero.spec.name, "OK"_p);
        return &hero.heroData;
    }
    return hero.heroData.FindDictionary(name, create ? 1 : 0);
}

// A progress dictionary of the skill ("Walls", "Hints" ...), or null.
PlistTag* Progress(HeroFile& hero, char skill, const char* name, bool create)
{
    PlistTag* dict = SkillDict(hero, skill, create);
    return dict ? dict->FindDictionary(name, create ? 1 : 0) : nullptr;
}

// Deletes the named child of the current skill's dictionary when present.
void DeleteProgress(HeroFile& hero, const char* name)
{
    if (PlistTag* dict = SkillDict(hero, -1, false)) dict->DeleteTag(name);
}

}  // namespace

PlistTag* HeroFile::GetSkillDict(char which) { return SkillDict(*this, which, true); }

void HeroFile::ResetQuest()
{
    const char* name = SkillName(skill);
    if (!name) {
        SkillDict(*this, -1, false);  // the invalid-skill alert
        return;
    }
    heroData.DeleteTag(name);
}

void HeroFile::ResetOrbs() { DeleteProgress(*this, kOrbLocations); }

void HeroFile::ResetSecrets()
{
    for (const char* name : {"Walls", "Secrets", "Treasure", "Hints"}) DeleteProgress(*this, name);
}

// ---------------------------------------------------------------------------
// Orbs

void HeroFile::GetInventoryOrbLocation(unsigned char* file, unsigned char* room)
{
    PlistTag* orbs = Progress(*this, -1, kOrbLocations, true);
    ReadString(orbs, kInventoryFile, file, sizeof(Str255), true);
    ReadString(orbs, kInventoryRoom, room, sizeof(Str31), true);
}

void HeroFile::SetInventoryOrbLocation(const unsigned char* file, const unsigned char* room)
{
    if (PlistTag* orbs = Progress(*this, -1, kOrbLocations, true)) {
        orbs->SetString(kInventoryFile, file);
        orbs->SetString(kInventoryRoom, room);
    }
}

namespace {

void GetOrb(HeroFile& hero, const OrbKeys& keys, unsigned char* file, unsigned char* room, char n)
{
    PlistTag* orbs = Progress(hero, -1, kOrbLocations, true);
    ReadString(orbs, CName(keys.file, n), file, sizeof(Str255), true);
    ReadString(orbs, CName(keys.room, n), room, sizeof(Str31), true);
}

void SetOrb(HeroFile& hero, const OrbKeys& keys, const unsigned char* file, const unsigned char* room, char n)
{
    if (PlistTag* orbs = Progress(hero, -1, kOrbLocations, true)) {
        orbs->SetString(CName(keys.file, n), file);
        orbs->SetString(CName(keys.room, n), room);
    }
}

SInt16 CountOrbs(HeroFile& hero, const OrbKeys& keys, SInt16 count, char skill)
{
    PlistTag* orbs = Progress(hero, skill, kOrbLocations, false);
    SInt16 placed = 0;
    for (SInt16 n = 0; orbs && n < count; ++n)
        if (NonEmptyString(orbs, CName(keys.room, n))) ++placed;
    return placed;
}

}  // namespace

void HeroFile::GetQuestOrbLocation(unsigned char* file, unsigned char* room, char n)
{
    GetOrb(*this, kQuestOrb, file, room, n);
}
void HeroFile::SetQuestOrbLocation(const unsigned char* file, const unsigned char* room, char n)
{
    SetOrb(*this, kQuestOrb, file, room, n);
}
void HeroFile::GetExtraOrbLocation(unsigned char* file, unsigned char* room, char n)
{
    GetOrb(*this, kExtraOrb, file, room, n);
}
void HeroFile::SetExtraOrbLocation(const unsigned char* file, const unsigned char* room, char n)
{
    SetOrb(*this, kExtraOrb, file, room, n);
}

SInt16 HeroFile::QuestOrbCount(char which) { return CountOrbs(*this, kQuestOrb, kNumQuestOrbs, which); }
SInt16 HeroFile::ExtraOrbCount(char which) { return CountOrbs(*this, kExtraOrb, kNumExtraOrbs, which); }

SInt16 HeroFile::CalculateOrbs(char which, unsigned char)
{
    SInt16 orbs = SInt16(QuestOrbCount(which) + ExtraOrbCount(which));
    if (NonEmptyString(Progress(*this, which, kOrbLocations, false), kInventoryRoom)) ++orbs;
    return orbs;
}

// ---------------------------------------------------------------------------
// Score and lives

SInt8 HeroFile::CalculateScore(char which, unsigned char)
{
    // Byte arithmetic throughout: the parts wrap modulo 256 like the stored byte.
    UInt8 s = UInt8(3 * QuestOrbCount(which));
    s = UInt8(s + 2 * ExtraOrbCount(which));
    s = UInt8(s + 3 * (powers[0] + powers[1] + powers[2]));
    s = UInt8(s + 2 * (armor[0] + armor[1] + armor[2] + armor[3]));
    s = UInt8(s + TreasureCount(which));
    s = UInt8(s + 10 * villainDefeated);
    info.score = s;
    return SInt8(s);
}

SInt8 HeroFile::CalculateLives()
{
    const SInt8 orbs = SInt8(CalculateOrbs(-1, 0));
    SInt8 n = SInt8(2 + orbs / 2);
    if (n > kMaxHeroLives) n = kMaxHeroLives;
    lives = n;
    return lives;
}

SInt16 HeroFile::TreasureCount(char which)
{
    PlistTag* treasure = Progress(*this, which, "Treasure", false);
    return treasure ? SInt16(treasure->NumChildren()) : 0;
}

// ---------------------------------------------------------------------------
// Rooms, walls, secrets, hints, treasures

void HeroFile::SaveLevelName(const unsigned char* room)
{
    if (noSave || !room || room[0] == 0) return;
    if (EqualStr(room, "The End"_p, 1, 1) || EqualStr(room, "The End 2"_p, 1, 1)) return;
    PlistTag* levels = Progress(*this, -1, "Levels", true);
    PlistTag* entry = levels ? levels->FindDictionary(CName(room), 1) : nullptr;
    if (entry) entry->SetBoolean("Visited", 1);
}

namespace {

// "Walls" or "Secrets": a missing dictionary reads false and is not made;
// a missing room dictionary under an existing one is.
Boolean CheckNumbered(HeroFile& hero, const char* kind, const unsigned char* room, SInt32 n)
{
    PlistTag* dict = Progress(hero, -1, kind, false);
    PlistTag* entry = dict ? dict->FindDictionary(CName(room), 1) : nullptr;
    return ReadFlag(entry, CName(n)) ? 1 : 0;
}

void SaveNumbered(HeroFile& hero, const char* kind, const unsigned char* room, SInt32 n)
{
    PlistTag* dict = Progress(hero, -1, kind, true);
    PlistTag* entry = dict ? dict->FindDictionary(CName(room), 1) : nullptr;
    if (entry) entry->SetBoolean(CName(n), 1);
}

}  // namespace

Boolean HeroFile::CheckWall(const unsigned char* room, SInt32 n) { return CheckNumbered(*this, "Walls", room, n); }
void HeroFile::SaveWall(const unsigned char* room, SInt32 n) { SaveNumbered(*this, "Walls", room, n); }
Boolean HeroFile::CheckSecret(const unsigned char* room, SInt32 n) { return CheckNumbered(*this, "Secrets", room, n); }
void HeroFile::SaveSecret(const unsigned char* room, SInt32 n) { SaveNumbered(*this, "Secrets", room, n); }

void HeroFile::SaveHint(const unsigned char* room, SInt32 n, const unsigned char* text)
{
    PlistTag* hints = Progress(*this, -1, "Hints", true);
    PlistTag* entry = hints ? hints->FindDictionary(CName(room), 1) : nullptr;
    if (entry) entry->SetString(CName(n), text);
}

Boolean HeroFile::CheckHint(const unsigned char* room, SInt32 n)
{
    PlistTag* hints = Progress(*this, -1, "Hints", false);
    PlistTag* entry = hints ? hints->FindDictionary(CName(room), 0) : nullptr;
    return entry && entry->FindString(CName(n), 0) ? 1 : 0;
}

namespace {

bool IsKind(const PlistTag* node, const char* kind)
{
    const size_t n = std::strlen(kind);
    return node->kind[0] == n && std::memcmp(node->kind + 1, kind, n) == 0;
}

// Calls visit(room, hint) for every hint string in stored order until it
// returns true; whether one did.
template <typename Visit>
bool ForEachHint(PlistTag* hints, Visit visit)
{
    if (!hints) return false;
    for (UInt16 r = 0; r < hints->NumChildren(); ++r) {
        PlistTag* room = hints->GetChild(r);
        for (UInt16 i = 0; room && i < room->NumChildren(); ++i) {
            PlistTag* hint = room->GetChild(i);
            if (hint && IsKind(hint, "string") && visit(room, hint)) return true;
        }
    }
    return false;
}

}  // namespace

SInt32 HeroFile::NumHints()
{
    SInt32 count = 0;
    ForEachHint(Progress(*this, -1, "Hints", false), [&](PlistTag*, PlistTag*) {
        ++count;
        return false;
    });
    return count;
}

Boolean HeroFile::GetHintText(SInt16 n, unsigned char* text, unsigned char* room)
{
    // The running count is as wide as the number of hints can grow, so every
    // stored hint can be reached.
    SInt32 count = 0;
    const bool found = ForEachHint(Progress(*this, -1, "Hints", false), [&](PlistTag* r, PlistTag* hint) {
        if (count++ != n) return false;
        if (text) CopyCut(hint->value, text, sizeof(Str255));
        if (room) CopyCut(r->name, room, sizeof(Str31));
        return true;
    });
    return found ? 1 : 0;
}

SInt32 HeroFile::NumTreasures()
{
    PlistTag* treasure = Progress(*this, -1, "Treasure", false);
    return treasure ? treasure->NumChildren() : 0;
}

Boolean HeroFile::GetTreasureInfo(SInt16 n, unsigned char* name)
{
    PlistTag* treasure = Progress(*this, -1, "Treasure", false);
    PlistTag* child = treasure && n >= 0 ? treasure->GetChild(UInt16(n)) : nullptr;
    if (name) CopyCut(child ? child->name : nullptr, name, sizeof(Str31));
    return child ? 1 : 0;
}

Boolean HeroFile::CheckTreasure(const unsigned char* name)
{
    return ReadFlag(Progress(*this, -1, "Treasure", false), CName(name)) ? 1 : 0;
}

void HeroFile::SaveTreasure(const unsigned char* name)
{
    if (PlistTag* treasure = Progress(*this, -1, "Treasure", true)) treasure->SetBoolean(CName(name), 1);
}

// ---------------------------------------------------------------------------
// Custom slots

void HeroFile::CustomLevelsName(char n, unsigned char* out)
{
    if (!out) return;
    if (n >= 0 && n < 4 && UInt32(n) < customLevelsName.Size())
        CopyCut(customLevelsName[UInt32(n)], out, sizeof(Str255));
    else
        out[0] = 0;
}

// ---------------------------------------------------------------------------
// The file: "Hero Prefs" and "Hero Data", scrambled property-list text.

namespace {

// A hero file that could not be read stays as it is on disk: saving over it
// would replace the player's progress by the defaults. The files so marked,
// and those the player was told about, by volume, folder and name.
struct FileKey {
    SInt16 volume;
    SInt32 parent;
    std::string name;
    bool operator<(const FileKey& o) const
    {
        return std::tie(volume, parent, name) < std::tie(o.volume, o.parent, o.name);
    }
};
std::set<FileKey>& DamagedFiles()
{
    static std::set<FileKey> files;
    return files;
}
std::set<FileKey>& ReportedFiles()
{
    static std::set<FileKey> files;
    return files;
}
FileKey KeyOf(const FileClass& f)
{
    return {f.spec.vRefNum, f.spec.parID, std::string(reinterpret_cast<const char*>(f.spec.name + 1), f.spec.name[0])};
}

// Whether the record names a file that is there (its fork may still be
// unreadable).
bool FileIsThere(const FileClass& f)
{
    FInfo info;
    return f.spec.name[0] != 0 && mac::FSpGetFInfo(&f.spec, &info) == mac::noErr;
}

// Makes a file current for the scope: the current file is kept on the file
// stack; a file no record holds open is opened (and closed again at the end
// of the scope).
class CurrentFile {
public:
    explicit CurrentFile(FileClass* f) : file(f), opened(false)
    {
        PushFile();
        if (file->open) {
            err = SwitchFile(file);
        } else if (FileClass* shared = OpenRecordFor(file->spec)) {
            err = SwitchFile(shared);
        } else {
            err = OpenFile(file, 0, 1, 0);
            opened = err == mac::noErr;
        }
    }
    ~CurrentFile()
    {
        if (opened) CloseFile(file);
        PopFile();
    }
    CurrentFile(const CurrentFile&) = delete;
    CurrentFile& operator=(const CurrentFile&) = delete;
    FileClass* file;
    bool opened;
    OSErr err;
};

// Writes the trees as the named 'data' resources of the hero's own file, in
// one save. A file found damaged when it was read is left alone (the player
// was told then). Callers in play tell the player of a failure
// (SaveHeroReported).
OSErr WriteHeroResources(HeroFile& hero, const NamedTree* trees, UInt32 count)
{
    if (DamagedFiles().count(KeyOf(hero))) return mac::ioErr;
    CurrentFile current(&hero);
    if (current.err != mac::noErr) return current.err;
    return SaveScrambledTrees(trees, count, kHeroDataResType);
}

struct WeaponName {
    SInt16 step;
    const char* name;
};
constexpr WeaponName kWeaponNames[] = {
    {kWeaponMorningStar, "mstar"}, {kWeaponMace, "mace"},  {kWeaponHammer, "hammer"},  {kWeaponShovel, "shovel"},
    {kWeaponSword, "sword"},       {kWeaponCrossbow, "crossbow"},
};

constexpr const char* kSpecialKeys[6] = {"Got Sword",   "Got Crossbow", "Witch Cave Open",
                                         "GH Shield Open", "MV Defeated", "Demo Complete"};
UInt8* SpecialFlag(HeroFile& h, int i)
{
    UInt8* flags[6] = {&h.gotSword, &h.gotCrossbow, &h.witchCaveOpen, &h.shieldRoomOpen, &h.villainDefeated,
                       &h.demoComplete};
    return flags[i];
}

constexpr const char* kCounterKeys[6] = {"Rocks", "Elixirs", "Warps", "Keys", "Bombs", "Gas"};
SInt8* Counter(HeroFile& h, int i)
{
    SInt8* counters[6] = {&h.info.rocks, &h.info.elixirs, &h.info.warps, &h.info.keys, &h.info.bombs, &h.info.gas};
    return counters[i];
}

struct ItemHint {
    const char* name;
    const char* text;
};
constexpr ItemHint kArmorHints[4] = {
    {"Magic Helmet",
     "The magic helmet offers some protection against falling objects like books, bottles, and stalactites."},
    {"Magic Body Armor",
     "The magic body armor offers some protection against hurled objects and projectiles like arrows and "
     "boulders."},
    {"Magic Gauntlets",
     "The magic gauntlets provide additional gripping strength.  They can be used to climb some ropes that are "
     "otherwise impossible to grasp."},
    {"Magic Boots",
     "The magic boots allow you to stomp on smaller enemies like rats and snakes.  They also offer some "
     "protection against traps like floor spikes."},
};

// A C string as a length-prefixed one (cut at 255 characters).
struct PName {
    explicit PName(const std::string& s)
    {
        const size_t n = s.size() < 255 ? s.size() : 255;
        text[0] = UInt8(n);
        std::memcpy(text + 1, s.data(), n);
    }
    operator const unsigned char*() const { return text; }
    unsigned char text[256];
};

// The text of a newly won power's help box.
std::string PowerText(HeroFile& hero, int power)
{
    switch (power) {
    case 0: {
        Str255 key;
        key[0] = 0;
        hero.GetKeyString(kKeyAction, key, 0);
        return "The shield power can temporarily protect you from most enemies and harmful objects!  Hold the " +
               std::string(reinterpret_cast<const char*>(key + 1), key[0]) + " key to use the shield.";
    }
    case 1:
        return "Your rocks have been turned into powerful fireballs!  Most enemies dispatched with fireballs will "
               "take longer to re-spawn.";
    default:
        return "The stoneball power can permanently freeze most enemies, but at the cost of one elixir per use!  "
               "Hold down the mouse button to charge the stoneball.";
    }
}

// Shows the item's help box and files it as hint 0 when the hero now has
// the item and the stored flag says he had not.
void HintNewItem(HeroFile& hero, PlistTag* dict, const char* key, UInt8 has, const std::string& name,
                 const std::string& text)
{
    UInt8 stored = 0;
    dict->GetBoolean(key, &stored, 1);
    if (!has || stored) return;
    const PName pText(text);
    HelpBox(pText, 0, 0, 0);
    hero.SaveHint(PName(name), 0, pText);
}

}  // namespace

namespace {

// The keys of the dictionaries whose keys the game fixes: a key is either
// named in full or, when the pattern ends in '#', the pattern's text and a
// decimal number. A key outside them is damage the reader cannot see (a
// byte changed inside a key): the file is refused as damaged rather than
// read with that value missing. Dictionaries keyed by rooms or treasures
// take any key.
bool KeyMatches(const unsigned char* key, const char* pattern)
{
    const std::size_t n = std::strlen(pattern);
    const bool numbered = n && pattern[n - 1] == '#';
    const std::size_t fixed = numbered ? n - 1 : n;
    if (key[0] < fixed || std::memcmp(key + 1, pattern, fixed) != 0) return false;
    if (!numbered) return key[0] == fixed;
    if (key[0] == fixed) return false;
    for (std::size_t i = fixed + 1; i <= key[0]; ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

// Every key of the dictionary (none: true) matches a pattern of either list.
bool KeysKnown(const PlistTag* dict, std::initializer_list<const char*> patterns,
               std::span<const char* const> more = {})
{
    for (UInt16 i = 0; dict && i < dict->NumChildren(); ++i) {
        const unsigned char* key = dict->GetChild(i)->name;
        bool known = false;
        for (const char* pattern : patterns) known = known || KeyMatches(key, pattern);
        for (const char* pattern : more) known = known || KeyMatches(key, pattern);
        if (!known) return false;
    }
    return true;
}

// The "Hero Prefs" keys below the root (also found in an old file's "Hero
// Data").
bool PrefsKeysKnown(PlistTag& tree)
{
    return KeysKnown(tree.FindDictionary("Custom Keys", 0), {"KeyChar #", "KeyNum #"}) &&
           KeysKnown(tree.FindDictionary("Colors", 0), {"Shirt", "Pants", "Boots", "Hair"}) &&
           KeysKnown(tree.FindDictionary("Custom Levels", 0), {"Custom Levels #", "Novice Trophy #", "Beginner Trophy #",
                                                                "Intermediate Trophy #", "Advanced Trophy #"});
}

constexpr const char* kPrefsRootKeys[] = {"Custom Keys", "Colors",      "Show Exit Marker",
                                          "Video Mode",  "Video FlipH", "Custom Levels"};

bool HeroPrefsKeysKnown(PlistTag& tree) { return KeysKnown(&tree, {}, kPrefsRootKeys) && PrefsKeysKnown(tree); }

bool HeroDataKeysKnown(PlistTag& tree)
{
    if (!KeysKnown(&tree, {"Version", "Skill", "Time", "Novice", "Beginner", "Intermediate", "Advanced"},
                   kPrefsRootKeys) ||
        !PrefsKeysKnown(tree) || !KeysKnown(tree.FindDictionary("Time", 0), {"hour", "minute", "second", "day"}))
        return false;
    for (SInt8 skill = 0; skill < kNumSkills; ++skill) {
        PlistTag* dict = tree.FindDictionary(SkillName(skill), 0);
        if (!KeysKnown(dict, {"Lives", "Rocks", "Elixirs", "Warps", "Keys", "Bombs", "Gas", "Power #", "Armor #",
                              "Weapon", "Special", "100%", "Levels", "Orb Locations", "Walls", "Secrets", "Hints",
                              "Treasure"}) ||
            !KeysKnown(dict ? dict->FindDictionary("Special", 0) : nullptr,
                       {kSpecialKeys[0], kSpecialKeys[1], kSpecialKeys[2], kSpecialKeys[3], kSpecialKeys[4],
                        kSpecialKeys[5]}) ||
            !KeysKnown(dict ? dict->FindDictionary("Orb Locations", 0) : nullptr,
                       {"Inventory Orb File", "Inventory Orb Room", "Pedestal Orb File #", "Pedestal Orb Room #",
                        "Library Orb File #", "Library Orb Room #"}))
            return false;
    }
    return true;
}

}  // namespace

void ReportDamagedHeroFile(const FileClass& file)
{
    const FileKey key = KeyOf(file);
    DamagedFiles().insert(key);
    if (!ReportedFiles().insert(key).second) return;
    ParamText_(file.spec.name, nullptr, nullptr, nullptr);
    AlertDialog("The hero file \"^0\" could not be read."_p,
                "It is left as it is on the disk, and this hero's progress will not be saved."_p, "OK"_p);
}

void ForgetDamagedHeroFile(const FileClass& file)
{
    DamagedFiles().erase(KeyOf(file));
    ReportedFiles().erase(KeyOf(file));
}

namespace {

// Whether the player was told of a failed save that no save has mended since.
bool saveFailureTold = false;

OSErr ReportedSave(HeroFile& hero, OSErr err)
{
    if (err == mac::noErr) {
        saveFailureTold = false;
        return err;
    }
    if (saveFailureTold || DamagedFiles().count(KeyOf(hero))) return err;
    saveFailureTold = true;
    const std::string why = err == mac::dskFulErr ? "The disk is full." : "Error " + std::to_string(err) + ".";
    if (gamePLAY) {
        HelpBox(PName("Your progress could not be saved.  " + why +
                      "  You can play on: the game saves again at the next chance."),
                0, 0, 0);
    } else {
        AlertDialog("Your progress could not be saved."_p, PName(why), "OK"_p);
    }
    return err;
}

}  // namespace

OSErr SaveHeroReported(HeroFile& hero) { return ReportedSave(hero, hero.Save()); }
OSErr SaveHeroPrefsReported(HeroFile& hero) { return ReportedSave(hero, hero.SavePrefs()); }

OSErr HeroFile::Save()
{
    // Both records go to the file in one save, so that the file on disk is
    // always one save's whole. In a custom room only the preferences are.
    PlistTag prefs;
    PrefsTree(&prefs);
    const NamedTree both[2] = {{"Hero Prefs"_p, &prefs}, {"Hero Data"_p, &heroData}};
    if (gamePLAY && !mainLEVEL.builtIn) return noSave ? mac::noErr : WriteHeroResources(*this, both, 1);

    heroData.SetNumber("Version", version);
    heroData.SetNumber("Skill", skill);
    PlistTag* dict = SkillDict(*this, -1, true);
    if (!dict) return noSave ? mac::noErr : WriteHeroResources(*this, both, 1);
    dict->SetNumber("Lives", lives);
    for (int i = 0; i < 6; ++i) dict->SetNumber(kCounterKeys[i], *Counter(*this, i));

    if (gamePLAY) {
        static const char* const powerNames[3] = {"Shield", "Fireball", "Stoneball"};
        for (int i = 0; i < 3; ++i)
            HintNewItem(*this, dict, CName("Power ", i), powers[i], powerNames[i], PowerText(*this, i));
        for (int i = 0; i < 4; ++i)
            HintNewItem(*this, dict, CName("Armor ", i), armor[i], kArmorHints[i].name, kArmorHints[i].text);
        UInt8 complete = 0;
        dict->GetBoolean("100%", &complete, 1);
        const char* skillName = SkillName(skill);
        if (info.score == 100 && !complete && skillName) {
            const PName text("Congratulations!  You have achieved 100% completion on " + std::string(skillName) +
                             " skill level and unlocked a special video mode:  Hold down the keys 'G' and 'H' on "
                             "the main screen...");
            HelpBox(text, 0, 0, MORVASK.on ? 60 : 0);
            SaveHint(PName("100% " + std::string(skillName)), 0, text);
            dict->SetBoolean("100%", 1);
        }
    }

    for (int i = 0; i < 4; ++i) {
        dict->SetBoolean(CName("Power ", i), powers[i]);
        dict->SetBoolean(CName("Armor ", i), armor[i]);
    }
    const char* weaponName = "none";
    for (const WeaponName& w : kWeaponNames)
        if (w.step == weapon) weaponName = w.name;
    dict->SetString("Weapon", PName(weaponName));

    time = gameTIME;
    if (PlistTag* clock = heroData.FindDictionary("Time", 1)) {
        clock->SetNumber("hour", time.hour);
        clock->SetNumber("minute", time.minute);
        clock->SetNumber("second", time.second);
        clock->SetNumber("day", day);
    }
    if (PlistTag* special = dict->FindDictionary("Special", 1))
        for (int i = 0; i < 6; ++i) special->SetBoolean(kSpecialKeys[i], *SpecialFlag(*this, i));

    heroData.Cleanup();
    if (noSave) return mac::noErr;
    return WriteHeroResources(*this, both, 2);
}

OSErr HeroFile::SavePrefs()
{
    PlistTag tree;
    PrefsTree(&tree);
    if (noSave) return mac::noErr;
    const NamedTree prefs{"Hero Prefs"_p, &tree};
    return WriteHeroResources(*this, &prefs, 1);
}

void HeroFile::PrefsTree(PlistTag* tree)
{
    static const char* const trophyNames[kNumSkills] = {"Novice Trophy ", "Beginner Trophy ",
                                                        "Intermediate Trophy ", "Advanced Trophy "};
    if (PlistTag* keys = tree->FindDictionary("Custom Keys", 1))
        for (UInt32 i = 0; i < kNumHeroKeys && i < keyChar.Size() && i < keyNum.Size(); ++i) {
            keys->SetNumber(CName("KeyChar ", SInt32(i)), keyChar[i]);
            keys->SetNumber(CName("KeyNum ", SInt32(i)), keyNum[i]);
        }
    if (PlistTag* colors = tree->FindDictionary("Colors", 1)) {
        colors->SetNumber("Shirt", shirtColor);
        colors->SetNumber("Pants", pantsColor);
        colors->SetNumber("Boots", bootsColor);
        colors->SetNumber("Hair", hairColor);
    }
    tree->SetBoolean("Show Exit Marker", showExitMarker);
    tree->SetNumber("Video Mode", videoMode);
    tree->SetBoolean("Video FlipH", videoFlipH);
    if (PlistTag* custom = tree->FindDictionary("Custom Levels", 1))
        for (SInt32 slot = 0; slot < 4; ++slot) {
            Str255 name;
            CustomLevelsName(char(slot), name);
            custom->SetString(CName("Custom Levels ", slot), name);
            for (int s = 0; s < kNumSkills; ++s) custom->SetBoolean(CName(trophyNames[s], slot), trophies[s][slot]);
        }
    if (!SkillName(skill)) AlertDialog("Invalid skill level for hero file."_p, spec.name, "OK"_p);
    tree->Cleanup();
}

OSErr HeroFile::Load(FileClass* from, char newSkill, unsigned char newNoSave)
{
    FileClass* source = from ? from : static_cast<FileClass*>(this);
    New(1);
    if (newSkill != -1) skill = SInt8(newSkill);
    heroData.DeleteChildren();
    OSErr err;
    bool opened;
    bool prefsReadable = true;
    {
        CurrentFile current(source);
        opened = current.err == mac::noErr;
        // Older builds wrote a skill's "100%" that a save had only looked up
        // as "<false>"; their files are read as they were meant.
        static constexpr const char* kOldUnsetKeys[] = {"100%"};
        err = opened ? LoadScrambledTree(&heroData, kHeroDataResType, "Hero Data"_p, 0, kOldUnsetKeys) : current.err;
        if (err == mac::noErr && !HeroDataKeysKnown(heroData)) err = mac::ioErr;
        if (opened) {
            // Preferences may be missing (the progress then stands for them),
            // but not unreadable.
            PlistTag prefs;
            const OSErr prefsErr = LoadScrambledTree(&prefs, kHeroDataResType, "Hero Prefs"_p, 0);
            prefsReadable = prefsErr == mac::resNotFound || (prefsErr == mac::noErr && HeroPrefsKeysKnown(prefs));
        }
    }
    if (err != mac::noErr) heroData.DeleteChildren();
    OSErr result = mac::noErr;
    if (!from || !newNoSave) {
        // The profile's own file must hold its progress: one that is there
        // but will not open, or opens without readable records, is reported
        // (once) and never saved over. (A profile without a file of its own
        // keeps the defaults; saving it fails on its own.)
        if (opened ? err != mac::noErr || !prefsReadable : FileIsThere(*source)) {
            ReportDamagedHeroFile(*source);
            result = err != mac::noErr ? err : OSErr(mac::ioErr);
        } else if (opened) {
            ForgetDamagedHeroFile(*source);
        }
    }

    noSave = newNoSave;
    LoadPrefs(from);

    char value = 0;
    if (heroData.GetChar("Version", &value, 0)) version = SInt8(value);
    if (newSkill == -1 && heroData.GetChar("Skill", &value, 0) && SkillName(SInt8(value))) skill = SInt8(value);
    PlistTag* dict = SkillDict(*this, -1, true);
    if (dict) {
        if (dict->GetChar("Lives", &value, 1)) lives = SInt8(value);
        for (int i = 0; i < 6; ++i)
            if (dict->GetChar(kCounterKeys[i], &value, 0)) *Counter(*this, i) = SInt8(value);
        for (int i = 0; i < 4; ++i) {
            dict->GetBoolean(CName("Power ", i), &powers[i], 0);
            dict->GetBoolean(CName("Armor ", i), &armor[i], 0);
        }
        Str255 weaponName;
        weaponName[0] = 0;
        dict->GetString("Weapon", weaponName, 0);
        for (const WeaponName& w : kWeaponNames)
            if (EqualStr(weaponName, PName(w.name), 1, 1)) weapon = w.step;
        if (PlistTag* special = dict->FindDictionary("Special", 0))
            for (int i = 0; i < 6; ++i) special->GetBoolean(kSpecialKeys[i], SpecialFlag(*this, i), 0);
    }
    if (PlistTag* clock = heroData.FindDictionary("Time", 0)) {
        if (clock->GetChar("hour", &value, 0)) time.hour = SInt8(value);
        if (clock->GetChar("minute", &value, 0)) time.minute = SInt8(value);
        if (clock->GetChar("second", &value, 0)) time.second = SInt8(value);
        clock->GetLong("day", &day, 0);
    }

    if (from) {
        // The profile now belongs to that file; the copy is not the handle
        // that keeps it open.
        FileClass::operator=(*from);
        open = 0;
    }
    CalculateLives();
    CalculateScore(-1, 0);
    gameTIME = time;
    CalcSkyColors();
    UpdateSkyColors(1);
    return result;
}

OSErr HeroFile::LoadPrefs(FileClass* from)
{
    static const char* const trophyNames[kNumSkills] = {"Novice Trophy ", "Beginner Trophy ",
                                                        "Intermediate Trophy ", "Advanced Trophy "};
    NewPrefs();
    FileClass* source = from ? from : static_cast<FileClass*>(this);
    PlistTag tree;
    OSErr err;
    {
        CurrentFile current(source);
        err = current.err;
        if (err == mac::noErr) {
            err = LoadScrambledTree(&tree, kHeroDataResType, "Hero Prefs"_p, 0);
            if (err != mac::noErr) err = LoadScrambledTree(&tree, kHeroDataResType, "Hero Data"_p, 0);
        }
    }
    if (err != mac::noErr) return err;

    SInt32 n = 0;
    char c = 0;
    if (PlistTag* keys = tree.FindDictionary("Custom Keys", 0))
        for (UInt32 i = 0; i < kNumHeroKeys && i < keyChar.Size() && i < keyNum.Size(); ++i) {
            if (keys->GetChar(CName("KeyChar ", SInt32(i)), &c, 0)) keyChar[i] = c;
            // A key-map bit outside the map keeps the default key.
            if (keys->GetLong(CName("KeyNum ", SInt32(i)), &n, 0) && n >= 0 && n < 128) keyNum[i] = char(n);
        }
    if (PlistTag* colors = tree.FindDictionary("Colors", 0)) {
        UInt16* fields[4] = {&shirtColor, &pantsColor, &bootsColor, &hairColor};
        static const char* const names[4] = {"Shirt", "Pants", "Boots", "Hair"};
        for (int i = 0; i < 4; ++i)
            if (colors->GetLong(names[i], &n, 0)) *fields[i] = UInt16(n & 0x7FFF);
        CalculateColors();
    }
    tree.GetBoolean("Show Exit Marker", &showExitMarker, 1);
    if (tree.GetLong("Video Mode", &n, 0)) videoMode = n >= 0 && n <= 3 ? SInt8(n) : 0;
    tree.GetBoolean("Video FlipH", &videoFlipH, 0);
    if (!noSave) {
        if ((videoMode == 1 && !PREFS.grayscaleUnlock) || (videoMode == 2 && !PREFS.sepiaUnlock) ||
            (videoMode == 3 && !PREFS.blackWhiteUnlock))
            videoMode = 0;
        if (videoFlipH && !PREFS.mirrorUnlock) videoFlipH = 0;
    }
    if (PlistTag* custom = tree.FindDictionary("Custom Levels", 0))
        for (SInt32 slot = 0; slot < 4 && UInt32(slot) < customLevelsName.Size(); ++slot) {
            custom->GetString(CName("Custom Levels ", slot), customLevelsName[UInt32(slot)], 0);
            for (int s = 0; s < kNumSkills; ++s)
                custom->GetBoolean(CName(trophyNames[s], slot), &trophies[s][slot], 0);
        }
    return mac::noErr;
}

void HeroFile::GetLevelsList(mac::MenuRecord* menu)
{
    SaveLevelName("Ante Room ll"_p);
    PlistTag* levels = Progress(*this, -1, "Levels", false);
    if (!levels || levels->NumChildren() == 0) return;
    Array<Str255> names(levels->NumChildren(), "levelsList"_p);
    for (UInt16 i = 0; i < levels->NumChildren(); ++i) {
        PlistTag* room = levels->GetChild(i);
        std::memcpy(names[i], room->name, size_t(room->name[0]) + 1);
    }
    BuildMenuAlphabetic(menu, names);
}
