// The hero profile: everything the game keeps about one player's hero (name,
// skill, lives, inventory, powers, armour, weapon, game clock, story flags,
// the nine configured keys, the four clothing colours, the video mode) and,
// per skill level, the progress through the castle in the "Hero Data"
// property-list tree (rooms visited, orbs placed, walls broken, secrets and
// treasures found, hints seen). The rules computed from it (score, lives,
// orb counts) live here too. The global `heroFILE` is the current hero;
// temporary profiles serve the hero list, new heroes and demo files.
//
// The hero's name is the file name kept by the FileClass part. Key names and
// the colour table are built in KeyNames.cpp; reading and writing the file
// (Save, SavePrefs, Load, LoadPrefs) is the hero-file unit's work.
#pragma once

#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/core/Templates.h"
#include "engine/core/TextBuffer.h"
#include "game/shell/GameHooks.h"
#include "platform/MacTypes.h"

namespace mac {
struct MenuRecord;
}

// The game state of the hero kept in the profile. The hero control, the room
// entry and the status bar read and change it; the game screen resets it when
// it opens. Field order is the record's layout.
struct HeroInfo {
    UInt8 score;          // completion percentage of the current skill
    UInt8 throwing;       // a throw of the arm is under way
    UInt8 attackFlag;     // an attack with the held weapon is under way
    SInt8 currentLives;   // lives left in the current game
    SInt8 throwCharge;    // aiming: ticks the fire control has been held with a rock ready
    SInt8 rocks;          // inventory counters
    SInt8 elixirs;
    SInt8 warps;
    SInt8 keys;
    SInt8 bombs;
    SInt8 gas;            // the flying machine's fuel
    UInt8 weaponState;    // the hero holds a weapon in hand; cleared when he drops it
    UInt8 lockMode;       // the door being opened is locked (a key is in use)
    UInt8 weaponTakeOut;  // the next store action takes the stored weapon out
    UInt8 longJump;       // the running jump was started over a gap
    SInt8 customLevelsSlot;  // custom slot chosen at the machines, 0..3, -1 none
    UInt8 spareFlagA;     // kept by Reset; no reader yet
    UInt8 spareFlagB;     // kept by Reset; no reader yet
    UInt16 checkpointCell;   // cell of the last room checkpoint touched
    UInt8 weaponRequest;  // a weapon swap is asked for
    UInt8 storeToggle;    // flipped by the weapon step
    UInt8 shieldSoundOn;  // the shield's loop sound plays
    UInt8 spareFlagC;     // cleared by Reset; no reader yet
    UInt16 exitFromLevel;    // pending exit: the room the hero left
    UInt16 exitCode;         // pending exit: how he left (the stamp), 0 none
    SInt16 exitToLevel;      // pending exit: destination room; nonzero = pending
    UInt8 exitDirection;     // pending side exit's direction, 255 none

    // Zeroes the per-game state (score, the status and aiming bytes, current
    // lives, lockMode, longJump, checkpointCell, the four flags after it and
    // the pending exit words), keeps the counters, weaponState, the other
    // flags and exitDirection, then recomputes score from heroFILE.
    void Reset();
};

// Skill levels.
constexpr SInt8 kSkillNovice = 0;
constexpr SInt8 kSkillBeginner = 1;
constexpr SInt8 kSkillIntermediate = 2;
constexpr SInt8 kSkillAdvanced = 3;
constexpr SInt8 kNumSkills = 4;

// Key slots of keyChar and keyNum.
enum HeroKeySlot : SInt8 {
    kKeyLeft = 0,
    kKeyRight,
    kKeyUp,
    kKeyDown,
    kKeyAction,
    kKeyDuck,
    kKeyJump,
    kKeyTeleport,
    kKeyWeapon,
    kNumHeroKeys
};

// Weapon steps (the frame id of the carried weapon).
constexpr SInt16 kWeaponNone = 0;
constexpr SInt16 kWeaponMorningStar = 262;
constexpr SInt16 kWeaponMace = 320;
constexpr SInt16 kWeaponShovel = 321;
constexpr SInt16 kWeaponHammer = 325;
constexpr SInt16 kWeaponSword = 328;
constexpr SInt16 kWeaponCrossbow = 334;

constexpr SInt16 kNumQuestOrbs = 10;   // pedestal orbs, numbered 0..9
constexpr SInt16 kNumExtraOrbs = 15;   // library orbs, numbered 0..14
constexpr SInt8 kMaxHeroLives = 9;

class HeroFile : public FileClass {
public:
    HeroFile();
    ~HeroFile();
    HeroFile(const HeroFile&) = delete;
    // Copies only the file part (which file the profile belongs to).
    HeroFile& operator=(const HeroFile& other);

    // --- construction -------------------------------------------------------
    // NewPrefs, then the defaults of a new hero at that skill (heroData untouched).
    void New(char skill);
    // Sizes and names the arrays, default keys and colours, a fresh colour
    // table, the display flags, empty custom slots and no trophies.
    void NewPrefs();
    void DefaultKeys();
    char SkillLevel() const { return skill; }
    char MaxLives() const { return lives; }
    // Reloads the profile keeping the game clock and noSave.
    void Restore();

    // --- skill dictionaries ------------------------------------------------
    // The dictionary of that skill (-1: the current one), created when
    // missing; an invalid skill alerts and gives the root.
    PlistTag* GetSkillDict(char skill);
    void ResetQuest();
    void ResetOrbs();
    void ResetSecrets();

    // --- orbs ---------------------------------------------------------------
    // Room and file names are Str31 and Str255 (length-prefixed) buffers.
    void GetInventoryOrbLocation(unsigned char* file, unsigned char* room);
    void SetInventoryOrbLocation(const unsigned char* file, const unsigned char* room);
    void GetQuestOrbLocation(unsigned char* file, unsigned char* room, char n);
    void SetQuestOrbLocation(const unsigned char* file, const unsigned char* room, char n);
    void GetExtraOrbLocation(unsigned char* file, unsigned char* room, char n);
    void SetExtraOrbLocation(const unsigned char* file, const unsigned char* room, char n);
    SInt16 QuestOrbCount(char skill);
    SInt16 ExtraOrbCount(char skill);
    SInt16 CalculateOrbs(char skill, unsigned char save);

    // --- score and lives ---------------------------------------------------
    SInt8 CalculateScore(char skill, unsigned char save);
    SInt8 CalculateLives();
    SInt16 TreasureCount(char skill);

    // --- rooms, walls, secrets, hints, treasures (current skill) ------------
    void SaveLevelName(const unsigned char* room);
    Boolean CheckWall(const unsigned char* room, SInt32 n);
    void SaveWall(const unsigned char* room, SInt32 n);
    Boolean CheckSecret(const unsigned char* room, SInt32 n);
    void SaveSecret(const unsigned char* room, SInt32 n);
    void SaveHint(const unsigned char* room, SInt32 n, const unsigned char* text);
    Boolean CheckHint(const unsigned char* room, SInt32 n);
    SInt32 NumHints();
    // The n-th hint (from 0) in stored order: its text (Str255) and room (Str31).
    Boolean GetHintText(SInt16 n, unsigned char* text, unsigned char* room);
    SInt32 NumTreasures();
    Boolean GetTreasureInfo(SInt16 n, unsigned char* name);
    Boolean CheckTreasure(const unsigned char* name);
    void SaveTreasure(const unsigned char* name);

    // --- custom slots ------------------------------------------------------
    // Slot n's levels file name (Str255); empty for n outside 0..3.
    void CustomLevelsName(char n, unsigned char* out);

    // --- keys and colours (KeyNames.cpp) -----------------------------------
    // The slot's key as shown to the player; 1 when shown by a name.
    UInt8 GetKeyString(char slot, unsigned char* text, unsigned char brackets);
    void CalculateColors();
    void DefaultColors();

    // --- the file (hero-file unit) -----------------------------------------
    // The file holds two scrambled property-list trees as 'data' resources:
    // "Hero Prefs" (keys, colours, display, custom slots) and "Hero Data"
    // (the progress). Save brings the progress up to date and writes both in
    // one save of the file (in a custom room, the preferences alone);
    // SavePrefs writes the preferences. Nothing is written for a noSave
    // profile (0). A file found damaged by Load is never written: ioErr,
    // without a word; a file that cannot be opened gives the alert "Couldn't
    // save hero file." and its error. Otherwise 0 or the save's error (the
    // file on disk unchanged then).
    OSErr Save();
    OSErr SavePrefs();
    // Loads the profile from `from` (null: its own file); skill -1 keeps the
    // stored skill. Without noSave the file becomes the profile's own. Its
    // own file when it is there but will not open, or lacks a readable
    // "Hero Data", or holds an unreadable "Hero Prefs", is damaged: reported
    // once (ReportDamagedHeroFile), what could be read is loaded over the
    // defaults, and its error (ioErr when none) is returned. Otherwise 0.
    OSErr Load(FileClass* from, char skill, unsigned char noSave);
    OSErr LoadPrefs(FileClass* from);
    // The "Hero Prefs" tree of the profile.
    void PrefsTree(PlistTag* tree);
    void GetLevelsList(mac::MenuRecord* menu);

    // --- the configuration screen (HeroConfig.cpp) ---------------------------
    // Runs the hero configuration screen on this profile until Save or
    // Cancel; newHero names a fresh profile and creates its file on Save.
    void Configure(unsigned char newHero, unsigned char alignMouse);
    // Redraws key slot 0..8 of the screen: state 0 plain, 1 framed black,
    // 2 framed red; presented at once with flush.
    void DrawKey(char slot, char state, unsigned char flush);

    // --- fields, in order ----------------------------------------------------
    PlistTag heroData;   // the "Hero Data" tree
    TextBuffer fileImage;
    SInt8 version;
    SInt8 skill;         // 0 Novice .. 3 Advanced
    SInt8 lives;         // maximum lives
    HeroInfo info;
    Array<char> keyChar;  // character shown for each key slot
    Array<char> keyNum;   // key-map bit number of each key slot
    UInt16 shirtColor;
    UInt16 pantsColor;
    UInt16 bootsColor;
    UInt16 hairColor;
    Array<Str255> customLevelsName;
    UInt8 trophies[kNumSkills][4];  // by skill, then slot
    UInt8 gotSword;
    UInt8 gotCrossbow;
    UInt8 witchCaveOpen;
    UInt8 shieldRoomOpen;
    UInt8 villainDefeated;
    UInt8 demoComplete;
    SInt8 videoMode;     // 0 normal, 1 grayscale, 2 sepia, 3 black and white
    UInt8 videoFlipH;
    UInt8 showExitMarker;
    UInt8 noSave;        // a demo's profile: nothing is written
    UInt8 powers[4];     // shield, fireball, stoneball, orb carried
    UInt8 armor[4];      // helmet, body armour, gauntlets, boots
    SInt16 weapon;       // step of the carried weapon, 0 none
    Time time;           // game clock when last saved
    SInt32 day;
    Ptr colorTable;      // the hero's lookup table
};

// The current hero.
extern HeroFile heroFILE;

// Marks the hero file damaged, so that no save writes over it, and tells
// the player once a run: "The hero file "<name>" could not be read." A
// later Load that reads it whole clears the mark.
void ReportDamagedHeroFile(const FileClass& file);
// Clears the mark and the report of that name: a new file took it.
void ForgetDamagedHeroFile(const FileClass& file);

// The hero's progress (SaveHeroReported: HeroFile::Save) or his settings
// (SaveHeroPrefsReported: HeroFile::SavePrefs) saved from play or the main
// screen. A save that does not reach the disk (a full disk) is told to the
// player in the game's words: in play in the help box, after which play goes
// on; elsewhere in an alert. It is told once until a save succeeds again, so
// that a full disk does not stop the game at every room; a file found
// damaged when it was read was reported then. The save's result.
OSErr SaveHeroReported(HeroFile& hero);
OSErr SaveHeroPrefsReported(HeroFile& hero);

// The skill for a new hero: the selected hero's, else the main screen's choice.
char GetNewSkill();

// The name of a skill level ("Novice" ...), or null outside 0..3.
const char* SkillName(SInt8 skill);
