// Profile-dependent room changes.
#include "game/rooms/ProfileChanges.h"

#include <vector>

#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

// One piece written `dx` columns and `dy` rows from a cell.
struct PieceWrite {
    SInt8 layer;
    SInt16 dx, dy;
    UInt16 piece;
};

void Apply(SInt32 cell, const std::vector<PieceWrite>& writes, UInt8 redraw)
{
    for (const PieceWrite& w : writes) SetPiece_Safe(w.layer, cell, w.dx, w.dy, w.piece, redraw);
}

constexpr UInt16 kPedestal = 18125;    // layer 2: a custom levels pedestal
constexpr UInt16 kStartOnFoot = 3603;  // layer 8
constexpr UInt16 kOrbGate = 168;       // layer 3
constexpr SInt16 kGateOrbs = 5;        // quest orbs that open it
constexpr SInt16 kOrbRoom = 129;       // the room of the quest orbs' homes
constexpr UInt8 kNoCustomSlot = 255;

// The current skill as an index of the per-skill tables, -1 when out of range.
SInt32 SkillIndex()
{
    const SInt32 s = heroFILE.SkillLevel();
    return s >= 0 && s < kNumSkills ? s : -1;
}

// Whether the custom levels folder holds the level editor's file `name`. An
// item whose information cannot be read is reported and does not match; a
// subfolder is no file.
enum class Presence { kFound, kMissing, kUnknown };
Presence CustomFilePresence(const unsigned char* name)
{
    if (levelsFOLD.dirID == 0) return Presence::kUnknown;
    FolderIterator walk;
    if (walk.Init(&levelsFOLD) != mac::noErr) return Presence::kUnknown;
    Presence found = Presence::kMissing;
    FileClass item;
    while (walk.Next(&item) == mac::noErr) {
        mac::FInfo info{};
        const OSErr err = mac::FSpGetFInfo(&item.spec, &info);
        if (err == mac::notAFileErr) continue;
        if (err != mac::noErr) {
            ErrorDialog("Couldn't get file information.  A levels file may be corrupted."_p, "go to custom level"_p, 0,
                        0);
            continue;
        }
        // The walk runs to the end of the folder either way.
        if (info.fdType == kCustomLevelsFileType && info.fdCreator == kLevelEditorCreator &&
            EqualStr(item.spec.name, name, 1, 1))
            found = Presence::kFound;
    }
    return found;
}

// Slots whose file has left the folder lose their name and their trophy at
// the current skill.
void ForgetMissingCustomFiles()
{
    const SInt32 skill = SkillIndex();
    for (SInt8 slot = 0; slot < 4; ++slot) {
        Str255 name;
        heroFILE.CustomLevelsName(slot, name);
        // A folder that cannot be walked says nothing of what is gone.
        if (CustomFilePresence(name) != Presence::kMissing) continue;
        if (UInt32(slot) < heroFILE.customLevelsName.Size()) heroFILE.customLevelsName[UInt32(slot)][0] = 0;
        if (skill >= 0) heroFILE.trophies[skill][slot] = 0;
    }
}

// The pedestals: trophies won, and the start beside the file played.
void PlacePedestalStamps(Level& level)
{
    const SInt32 skill = SkillIndex();
    const UInt8 slot = UInt8(heroFILE.info.customLevelsSlot);
    SInt32 k = 0;
    for (SInt32 n = level.NumPieces() - 1; n >= 0; --n) {
        if (slot != kNoCustomSlot && level.GetPiece(8, n) == kStartOnFoot) SetPiece_Safe(8, n, 0, 0, 0, 0);
        if (level.GetPiece(2, n) != kPedestal) continue;
        // Only four slots have trophies; further pedestals have none.
        if (k < 4 && skill >= 0 && heroFILE.trophies[skill][k]) Apply(n, {{8, 0, -2, 2835}, {8, 0, -1, 10}}, 0);
        if (slot != kNoCustomSlot && slot == k)
            Apply(n, {{8, 1, -2, 3344}, {8, 1, -1, 3088}, {8, 1, 0, kStartOnFoot}}, 0);
        ++k;
    }
}

// The levels file and room an orb was placed in (empty names: not placed).
struct OrbPlace {
    Str255 file;
    Str255 room;
    bool Placed() const { return file[0] != 0 && room[0] != 0; }
};

// Orb n of the 26 in the holders' order: quest orbs 0-9, the carried orb,
// extra orbs 0-14.
constexpr SInt32 kNumOrbs = kNumQuestOrbs + 1 + kNumExtraOrbs;
OrbPlace OrbAt(SInt32 n)
{
    OrbPlace o{};
    if (n < kNumQuestOrbs)
        heroFILE.GetQuestOrbLocation(o.file, o.room, char(n));
    else if (n == kNumQuestOrbs)
        heroFILE.GetInventoryOrbLocation(o.file, o.room);
    else
        heroFILE.GetExtraOrbLocation(o.file, o.room, char(n - kNumQuestOrbs - 1));
    return o;
}

// An empty holder and what it shows with an orb.
struct Holder {
    UInt16 empty;
    std::vector<PieceWrite> filled;
};
const Holder kHolders[] = {
    {8096, {{4, 0, 0, 8352}, {4, 0, -1, 0}}},
    {8097, {{4, 0, 0, 8353}, {4, 0, -1, 0}, {4, 1, 0, 8354}, {4, 1, -1, 0}}},
    {8099, {{4, 0, 0, 8355}, {4, 0, -1, 0}}},
    {8100, {{4, 0, 0, 8356}, {4, 0, -1, 0}, {4, 1, 0, 8357}, {4, 1, -1, 0}}},
    {9120, {{4, 0, 0, 9121}, {4, 0, -1, 8865}}},
};

// Whether one of the 26 orbs is placed in this room of this levels file.
bool OrbPlacedHere()
{
    Str255 fileName;
    if (mainLEVEL.builtIn)
        CopyString("GH3 Levels"_p, fileName);
    else
        CopyString(levelsFILE.spec.name, fileName);
    for (SInt32 orb = 0; orb < kNumOrbs; ++orb) {
        const OrbPlace o = OrbAt(orb);
        if (o.Placed() && EqualStr(o.file, fileName, 1, 1) && EqualStr(o.room, levelNAME, 1, 1)) return true;
    }
    return false;
}

void FillOrbHolders(Level& level)
{
    if (!OrbPlacedHere()) return;
    for (SInt32 n = 0; n < level.NumPieces(); ++n) {
        const UInt16 p = level.GetPiece(4, n);
        for (const Holder& h : kHolders)
            if (h.empty == p) Apply(n, h.filled, 1);
    }
}

// The home holders of room 129 (quest orbs) and the "Library" (extra orbs)
// show empty once their orb is placed somewhere.
void EmptyOrbHomes(Level& level)
{
    const bool questRoom = IsLevel(kOrbRoom);
    if (!questRoom && !IsLevel("Library"_p)) return;
    const SInt32 orbs = questRoom ? kNumQuestOrbs : kNumExtraOrbs;
    SInt32 k = 0;
    for (SInt32 n = 0; n < level.NumPieces(); ++n) {
        const UInt16 p = level.GetPiece(4, n);
        if (p != 8096 && p != 8097 && p != 8352 && p != 8353) continue;
        // A holder past the profile's orbs has none.
        const SInt32 orb = k++;
        if (orb >= orbs || (p != 8352 && p != 8353)) continue;
        if (!OrbAt(questRoom ? orb : kNumQuestOrbs + 1 + orb).Placed()) continue;
        if (p == 8352)
            Apply(n, {{4, 0, 0, 8096}, {4, 0, -1, 7840}}, 1);
        else
            Apply(n, {{4, 0, 0, 8097}, {4, 0, -1, 7841}, {4, 1, 0, 8098}, {4, 1, -1, 7842}}, 1);
    }
}

// A lasting change of the profile: the piece that shows where, and what it
// becomes.
struct Unbuild {
    SInt8 layer;
    UInt16 piece;
    UInt8 (*opened)();
    std::vector<PieceWrite> writes;
};
UInt8 Flying()
{
    return Cond(kCondFlyingMachine);
}
UInt8 BoardsBroken()
{
    return heroFILE.shieldRoomOpen;
}
UInt8 FireplaceOut()
{
    return heroFILE.witchCaveOpen;
}
const Unbuild kUnbuilds[] = {
    {3, 5774, Flying, {{3, 0, 0, 5773}, {3, 0, -1, 5517}, {3, 0, -2, 5261}}},
    {3, 5779, Flying, {{3, 0, 0, 5773}, {3, 0, -1, 5524}, {3, 0, -2, 5268}}},
    {3,
     1867,
     BoardsBroken,
     {{3, 0, -1, 1099}, {3, 1, -1, 1100}, {3, 2, -1, 1101}, {3, 0, 0, 1355}, {3, 1, 0, 1356}, {3, 2, 0, 1357}}},
    {4, 2965, Flying, {{4, 0, 0, 2964}, {4, 0, -1, 0}}},
    {4, 2960, Flying, {{4, 0, 0, 2961}, {4, 0, -1, 0}}},
    {4, 8038, FireplaceOut, {{4, 0, -1, 8809}, {4, 0, 0, 9065}, {4, 1, -1, 0}, {4, 1, 0, 0}, {4, 2, 0, 0}}},
};

}  // namespace

void BuildLaboratory(Level& level)
{
    if (IsLevel("Laboratory"_p)) {
        ForgetMissingCustomFiles();
        PlacePedestalStamps(level);
    }
    if (mainLEVEL.builtIn) heroFILE.info.customLevelsSlot = -1;
}

void CheckOrbGate(Level& level, SInt32 cell)
{
    if (level.GetPiece(3, cell) != kOrbGate || heroFILE.QuestOrbCount(-1) < kGateOrbs) return;
    Apply(cell,
          {{3, 0, 0, 1448},
           {3, 1, 0, 1449},
           {3, 0, 1, 1704},
           {3, 1, 1, 1705},
           {3, 0, 2, 0},
           {3, 1, 2, 0},
           {3, 0, 3, 0},
           {3, 1, 3, 0},
           {3, 0, 4, 0},
           {3, 1, 4, 0}},
          0);
}

void BuildOrbHolders(Level& level)
{
    FillOrbHolders(level);
    EmptyOrbHomes(level);
}

void UnbuildLevelObjects(Level& level, LevelExtra&)
{
    for (SInt32 n = level.NumPieces() - 1; n >= 0; --n)
        for (const Unbuild& u : kUnbuilds)
            if (level.GetPiece(u.layer, n) == u.piece && u.opened()) Apply(n, u.writes, 1);
}
