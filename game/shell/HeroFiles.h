// Hero files on disk: the per-user folders of heroes and demos, the
// scrambled property-list resources the hero and demo files hold, the names
// the player types for them, and the creation of a new hero's file.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/MacTypes.h"

class HeroFile;

constexpr OSType kHeroFileType = mac::FourCC("HERO");
constexpr UInt32 kHeroDataResType = mac::FourCC("data");

// The key the hero files, the demo information and the custom levels
// options are scrambled with (a length-prefixed string of nine letters).
// Every build that shares hero files must keep its letters.
const unsigned char* OptionsCryptKey();

// Whether a name the player typed (or a file gave) may name a file in one
// of the game's folders: 1 to 31 characters, no ':' and no NUL, and not
// beginning with '.'.
Boolean ValidFileName(const unsigned char* name);

// The open record of the file list (resource fork) that names this file, or
// null. Two records opened on one file share its resource map, so a reader
// goes through the open one rather than opening and closing a second.
FileClass* OpenRecordFor(const FSSpec& spec);

// Finds or creates the named folder in the game's per-user data folder and
// fills the folder record. Failures are fatal reports.
void GetNewFolder(FileClass* folder, const unsigned char* name);

// Reads the resource of that type, found by name (non-empty) or else by id,
// in the current resource file, unscrambles it and parses it into tree
// (whose children are replaced). 0; the resource error (tree untouched);
// or -1 when the bytes hold no tree. oldUnsetKeys: as for
// PlistTag::LoadBuffer.
OSErr LoadScrambledTree(PlistTag* tree, UInt32 type, const unsigned char* name, SInt16 id,
                        std::span<const char* const> oldUnsetKeys = {});
// Writes the tree as text, scrambles it and saves it in the current resource
// file, replacing the resource of that name (non-empty) or else that id.
// 0 or the save's error (the file on disk unchanged then).
OSErr SaveScrambledTree(PlistTag* tree, UInt32 type, const unsigned char* name, SInt16 id);

// The tree as text, scrambled with the options key: the bytes of its
// resource.
std::vector<UInt8> ScrambledTreeBytes(PlistTag* tree);

// One resource of a save that writes several, its bytes as stored.
struct ResourceBlock {
    UInt32 type;
    SInt16 id;                  // the ID of a new resource; 0: the lowest free one
    const unsigned char* name;  // the resource's name; null or empty: none
    std::vector<UInt8> bytes;
};
// Puts each block into the current resource file's map, replacing the
// resource of that type and name (a name given) or else of that ID, and
// saves the file once: on disk it then holds all of them. 0, or the first
// error; the file on disk is unchanged then, and the old resources are back
// in its map.
OSErr SaveResourceBlocks(const ResourceBlock* blocks, UInt32 count);

// One tree of a save that writes several.
struct NamedTree {
    const unsigned char* name;  // the resource's name, not empty
    PlistTag* tree;
};
// Writes each tree as SaveScrambledTree does, as the resource of that type
// and name in the current resource file (replaced in place, or added under
// the lowest free ID), and saves the file once: on disk it then holds all of
// them. 0, or the first error; the file on disk is unchanged then, and the
// old resources are back in its map.
OSErr SaveScrambledTrees(const NamedTree* trees, UInt32 count, UInt32 type);

// The name (into out, a Str31) with " 2", " 3" ... appended while an item of
// that name is in the folder (volume, dirID); cut so that the whole stays
// within 31 characters.
void FreeFileName(unsigned char* out, const unsigned char* name, SInt16 volume, SInt32 dirID);

// Gives up a file made in this run: an open resource fork is closed without
// writing its changed map, then the file is removed from disk.
void DiscardNewFile(FileClass* file);

// Removes each file of that type in the folder that holds nothing
// (EmptyFile: what a creation cut short by an older build left), with the
// alert (^0: the file's name) for each file removed. A file with anything in
// it is never touched.
void RemoveUnfinishedFiles(FileClass* folder, OSType type, const unsigned char* alert);

// Creates and saves the file of a configured new hero in "GH3 Heroes": the
// name gets " 2", " 3" ... appended while a file of that name exists. The
// third argument has no effect; the hero list is built again and the final
// name goes to outName (a Str31) when given. A name that cannot name a file
// is refused with an alert and nothing is created. A file the disk refuses
// to make, open or save is reported once and removed: the profile's file
// record is as it was, outName and the hero list are unchanged.
void NewHeroFile(HeroFile* hero, const unsigned char* name, char, unsigned char* outName);

// Fills the main screen's hero list (heroLIST) with a row for every 'HERO'
// file in "GH3 Heroes" that reads whole, in folder order: name, score, orbs,
// skill, clock. A hero file that cannot be read (damaged, cut short, its
// resource fork refused) is left out and reported once a run
// (ReportDamagedHeroFile); it is only read, never changed; but one that
// holds nothing is removed first, and said (RemoveUnfinishedFiles). Other
// files and folders are left out. A hero with "100%" at a skill switches that skill's
// video-mode unlock on in the game preferences (Novice: sepia, Beginner:
// grayscale, Intermediate: mirror, Advanced: black and white).
void ScanHeroFiles();
// Finds or creates the heroes folder, scans it and sorts the list by score,
// highest first, equal scores by name; no hero is selected afterwards.
void BuildHeroList();

// Starts a new hero: a fresh profile named "Perrin" at the skill for a new
// hero (the game clock back to 00:00:00 when a hero is selected) goes to the
// configuration screen, which names it and creates its file on "Save".
// arg: the pointer follows the screen's buttons (pad navigation).
void NewHero(unsigned char arg);
// Asks whether to delete the selected hero ("Delete" or Cancel); when
// confirmed his file goes to the trash, the list is built again, no hero is
// selected and the trash sound plays. Nothing without a selection.
void DeleteHero();
// The sound of a hero file going to the trash.
extern SndCommand2 trashSnd;
