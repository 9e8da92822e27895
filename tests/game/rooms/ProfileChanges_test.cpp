// The room changes the hero profile makes: the Laboratory's custom slots,
// pedestals and start, the orb gate, the orb holders and homes, and what the
// reset's unbuild opens. Each test compares the whole grid before and after,
// so a write anywhere else shows too.
#include "game/rooms/ProfileChanges.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/AppleEvents.h"
#include "platform/Reporter.h"
#include "tests/game/RoomFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

// Every non-empty cell of layers 2 to 8, by (layer, column, row).
using Grid = std::map<std::array<int, 3>, UInt16>;
Grid Snapshot()
{
    Grid out;
    for (int layer = 2; layer <= 8; ++layer)
        for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
            if (const UInt16 p = mainLEVEL.GetPiece(char(layer), c))
                out[{layer, int(c % mainLEVEL.sizeX), int(c / mainLEVEL.sizeX)}] = p;
    return out;
}

// A grid with some cells changed (a piece of 0 empties the cell).
Grid With(Grid g, const Grid& changes)
{
    for (const auto& [at, piece] : changes)
        if (piece)
            g[at] = piece;
        else
            g.erase(at);
    return g;
}

void SetProfilePiece(int layer, int column, int row, UInt16 piece)
{
    mainLEVEL.SetPiece(char(layer), row * mainLEVEL.sizeX + column, piece);
}

SInt32 ProfileCell(int column, int row)
{
    return row * mainLEVEL.sizeX + column;
}

// Records where an orb was placed at the current skill: quest orb n, the
// carried orb, or extra orb n.
enum class Orb { kQuest, kCarried, kExtra };
void PlaceOrb(Orb kind, int n, const char* file, const char* room)
{
    Str255 f, r;
    CToPStr(file, f);
    CToPStr(room, r);
    if (kind == Orb::kQuest)
        heroFILE.SetQuestOrbLocation(f, r, char(n));
    else if (kind == Orb::kCarried)
        heroFILE.SetInventoryOrbLocation(f, r);
    else
        heroFILE.SetExtraOrbLocation(f, r, char(n));
}

// What these passes read of the profile, the hero and the current room, kept
// and put back; each test starts from a profile without progress, a custom
// room "Vault" of the file "My Levels", and no custom levels folder.
class ProfileChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        heroFILE.heroData.CopyTo(&savedData);
        heroFILE.heroData.DeleteChildren();
        savedSkill = heroFILE.skill;
        savedSlot = heroFILE.info.customLevelsSlot;
        if (heroFILE.customLevelsName.Size() < 4) heroFILE.customLevelsName.ManualInit(4);
        savedNames.resize(heroFILE.customLevelsName.Size());
        for (UInt32 i = 0; i < heroFILE.customLevelsName.Size(); ++i)
            savedNames[i] = Text(heroFILE.customLevelsName[i]);
        std::memcpy(savedTrophies, heroFILE.trophies, sizeof savedTrophies);
        savedBoards = heroFILE.shieldRoomOpen;
        savedFireplace = heroFILE.witchCaveOpen;
        savedFold = levelsFOLD;
        savedFile = levelsFILE;
        std::memcpy(savedName, levelNAME, sizeof savedName);
        savedNum = levelNUM;

        heroFILE.skill = 1;
        heroFILE.info.customLevelsSlot = -1;
        heroFILE.shieldRoomOpen = heroFILE.witchCaveOpen = 0;
        Cond(kCondFlyingMachine) = 0;
        levelsFOLD.Init();
        levelsFILE.Init();
        CToPStr("My Levels", levelsFILE.spec.name);
        Room("Vault", 40, false);
    }
    void TearDown() override
    {
        savedData.CopyTo(&heroFILE.heroData);
        heroFILE.skill = savedSkill;
        heroFILE.info.customLevelsSlot = savedSlot;
        for (UInt32 i = 0; i < heroFILE.customLevelsName.Size() && i < savedNames.size(); ++i)
            CToPStr(savedNames[i].c_str(), heroFILE.customLevelsName[i]);
        std::memcpy(heroFILE.trophies, savedTrophies, sizeof savedTrophies);
        heroFILE.shieldRoomOpen = savedBoards;
        heroFILE.witchCaveOpen = savedFireplace;
        Cond(kCondFlyingMachine) = 0;
        levelsFOLD = savedFold;
        levelsFILE = savedFile;
        std::memcpy(levelNAME, savedName, sizeof savedName);
        levelNUM = savedNum;
        mainLEVEL.builtIn = 0;
        mac::ReporterSetEcho(true);
    }
    // The current room's name, number and origin.
    static void Room(const char* name, SInt16 number, bool builtIn)
    {
        CToPStr(name, levelNAME);
        levelNUM = number;
        mainLEVEL.builtIn = builtIn;
    }
    static void Slots(const std::array<const char*, 4>& names)
    {
        for (UInt32 i = 0; i < 4; ++i) CToPStr(names[i], heroFILE.customLevelsName[i]);
    }
    static std::array<std::string, 4> SlotNames()
    {
        std::array<std::string, 4> out;
        for (UInt32 i = 0; i < 4; ++i) out[i] = Text(heroFILE.customLevelsName[i]);
        return out;
    }

    RoomFixture room{12, 6};
    PlistTag savedData;
    SInt8 savedSkill = 0, savedSlot = -1;
    std::vector<std::string> savedNames;
    UInt8 savedTrophies[kNumSkills][4]{};
    UInt8 savedBoards = 0, savedFireplace = 0;
    FileClass savedFold, savedFile;
    Str255 savedName{};
    SInt16 savedNum = 0;
};

// Only a level editor's custom levels file of the slot's very name keeps
// the slot; the others lose their name and their trophy at the current
// skill (the other skills' stay). A subfolder is no error. Without a
// custom levels folder nothing can be known to be gone, and nothing is.
TEST_F(ProfileChanges, TheLaboratoryForgetsTheSlotsWhoseFileLeftTheFolder)
{
    filetest::TempFolder folder;
    const SInt32 dirID = filetest::DirIDOf(folder.path());
    const struct {
        const char* name;
        OSType creator, type;
    } files[] = {{"Alpha", mac::FourCC("GH3E"), mac::FourCC("CUST")},
                 {"Beta", mac::FourCC("GH3E"), mac::FourCC("TEXT")},
                 {"Gamma", mac::FourCC("ttxt"), mac::FourCC("CUST")}};
    for (const auto& f : files) {
        FileClass made;
        Str255 name;
        CToPStr(f.name, name);
        ASSERT_EQ(CreateFile(&made, name, f.creator, f.type, 0, dirID, 0), mac::noErr);
    }
    std::filesystem::create_directory(folder.path() + "/Delta");
    Room("Laboratory", 20, true);
    std::memset(heroFILE.trophies, 1, sizeof heroFILE.trophies);

    // No folder yet.
    Slots({"Alpha", "Beta", "Gamma", "alpha"});
    BuildLaboratory(mainLEVEL);
    EXPECT_EQ(SlotNames(), (std::array<std::string, 4>{"Alpha", "Beta", "Gamma", "alpha"}));
    EXPECT_EQ(heroFILE.trophies[1][3], 1);

    ASSERT_EQ(mac::PathToFSSpec(folder.path().c_str(), &levelsFOLD.spec), mac::noErr);
    levelsFOLD.GetInfo();
    Slots({"Alpha", "Beta", "Delta", "alpha"});
    BuildLaboratory(mainLEVEL);
    EXPECT_EQ(SlotNames(), (std::array<std::string, 4>{"Alpha", "", "", ""}));
    for (int skill = 0; skill < kNumSkills; ++skill)
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(heroFILE.trophies[skill][slot], skill != 1 || slot == 0 ? 1 : 0) << skill << " " << slot;
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// Walking from the last cell, pedestal k carries a trophy when slot k's is
// won at the current skill; a fifth pedestal has no slot and no trophy. A
// hero back from slot 2 loses every on-foot start and gets one beside the
// third pedestal, moved 48 pixels left. Then no custom slot is in use.
TEST_F(ProfileChanges, TheLaboratoryPutsTrophiesOnPedestalsAndTheStartBesideTheSlotPlayed)
{
    Room("Laboratory", 20, true);
    heroFILE.skill = 0;
    std::memset(heroFILE.trophies, 0, sizeof heroFILE.trophies);
    heroFILE.trophies[0][0] = heroFILE.trophies[0][3] = 1;
    heroFILE.trophies[1][0] = 1;  // the next skill's first: what a fifth slot would read
    heroFILE.info.customLevelsSlot = 2;
    for (const auto& [column, row] : {std::pair{10, 4}, {7, 4}, {4, 4}, {1, 4}, {2, 2}})
        SetProfilePiece(2, column, row, 18125);
    SetProfilePiece(8, 5, 0, 3603);
    SetProfilePiece(8, 11, 5, 3603);
    SetProfilePiece(8, 9, 5, 3602);
    const Grid before = Snapshot();

    BuildLaboratory(mainLEVEL);
    EXPECT_EQ(Snapshot(), With(before, {
                                           {{8, 10, 2}, 2835},
                                           {{8, 10, 3}, 10},  // slot 0
                                           {{8, 1, 2}, 2835},
                                           {{8, 1, 3}, 10},  // slot 3
                                           {{8, 5, 2}, 3344},
                                           {{8, 5, 3}, 3088},  // beside slot 2
                                           {{8, 5, 4}, 3603},
                                           {{8, 5, 0}, 0},
                                           {{8, 11, 5}, 0},
                                       }));
    EXPECT_EQ(heroFILE.info.customLevelsSlot, -1);
}

// Outside the Laboratory the pedestals and starts stay; any built-in room
// ends the custom slot, a custom room keeps it.
TEST_F(ProfileChanges, OnlyABuiltInRoomEndsTheCustomSlot)
{
    const struct {
        const char* room;
        bool builtIn;
        SInt8 slotAfter;
    } cases[] = {{"Hall", true, -1}, {"Laboratory", false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        Room(c.room, 20, c.builtIn);
        heroFILE.info.customLevelsSlot = 2;
        heroFILE.trophies[1][0] = 1;
        SetProfilePiece(2, 3, 3, 18125);
        SetProfilePiece(8, 8, 3, 3603);
        const Grid before = Snapshot();
        BuildLaboratory(mainLEVEL);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(heroFILE.info.customLevelsSlot, c.slotAfter);
    }
}

// Five quest orbs placed at the current skill open the gate; four do not,
// nor do orbs placed at another skill. A cell without the gate is left.
TEST_F(ProfileChanges, TheOrbGateOpensAtFiveQuestOrbsOfTheCurrentSkill)
{
    const struct {
        int orbs, otherSkill;
        bool open;
    } cases[] = {{4, 0, false}, {4, 3, false}, {5, 0, true}, {10, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orbs << " + " << c.otherSkill);
        heroFILE.heroData.DeleteChildren();
        heroFILE.skill = 2;
        for (int n = 0; n < c.otherSkill; ++n) PlaceOrb(Orb::kQuest, n, "GH3 Levels", "Hall");
        heroFILE.skill = 1;
        for (int n = 0; n < c.orbs; ++n) PlaceOrb(Orb::kQuest, n, "GH3 Levels", "Hall");
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 12; ++column) SetProfilePiece(3, column, row, 0);
        SetProfilePiece(3, 4, 0, 168);
        for (int row = 0; row < 6; ++row) SetProfilePiece(3, 5, row, 170);  // the gate's right column
        for (int row = 1; row < 6; ++row) SetProfilePiece(3, 4, row, 171);  // its bars
        const Grid before = Snapshot();

        CheckOrbGate(mainLEVEL, ProfileCell(5, 0));
        EXPECT_EQ(Snapshot(), before);
        CheckOrbGate(mainLEVEL, ProfileCell(4, 0));
        const Grid open = With(before, {{{3, 4, 0}, 1448},
                                        {{3, 5, 0}, 1449},
                                        {{3, 4, 1}, 1704},
                                        {{3, 5, 1}, 1705},
                                        {{3, 4, 2}, 0},
                                        {{3, 5, 2}, 0},
                                        {{3, 4, 3}, 0},
                                        {{3, 5, 3}, 0},
                                        {{3, 4, 4}, 0},
                                        {{3, 5, 4}, 0}});
        EXPECT_EQ(Snapshot(), c.open ? open : before);
    }
}

// Every empty holder shows an orb when one of the 26 is placed in this room
// of this levels file ("GH3 Levels" for a built-in room), names compared
// with case; an orb in another file's room of the same name fills none. A
// two-cell holder on the last column fills no cell of the next row.
TEST_F(ProfileChanges, HoldersShowTheOrbsPlacedInThisRoomOfThisFile)
{
    const struct {
        bool builtIn;
        Orb kind;
        int n;
        const char* file;
        const char* room;
        bool filled;
    } cases[] = {
        {false, Orb::kQuest, 3, "My Levels", "Vault", true},  {false, Orb::kQuest, 3, "Other Levels", "Vault", false},
        {false, Orb::kQuest, 0, "My Levels", "vault", false}, {false, Orb::kCarried, 0, "My Levels", "Vault", true},
        {false, Orb::kExtra, 14, "My Levels", "Vault", true}, {true, Orb::kQuest, 9, "GH3 Levels", "Vault", true},
        {true, Orb::kQuest, 9, "My Levels", "Vault", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " / " << c.room << " orb " << int(c.kind) << " " << c.n);
        heroFILE.heroData.DeleteChildren();
        PlaceOrb(c.kind, c.n, c.file, c.room);
        Room("Vault", 40, c.builtIn);
        for (int column = 0; column < 12; ++column) SetProfilePiece(4, column, 0, 77);
        SetProfilePiece(4, 0, 1, 8096);
        SetProfilePiece(4, 2, 1, 8097);
        SetProfilePiece(4, 3, 1, 8098);
        SetProfilePiece(4, 5, 1, 8099);
        SetProfilePiece(4, 7, 1, 8100);
        SetProfilePiece(4, 8, 1, 8098);
        SetProfilePiece(4, 10, 1, 9120);
        SetProfilePiece(4, 11, 1, 8097);
        const Grid before = Snapshot();

        BuildOrbHolders(mainLEVEL);
        const Grid filled = With(before, {
                                             {{4, 0, 1}, 8352},
                                             {{4, 0, 0}, 0},  // 8096
                                             {{4, 2, 1}, 8353},
                                             {{4, 2, 0}, 0},  // 8097
                                             {{4, 3, 1}, 8354},
                                             {{4, 3, 0}, 0},  //
                                             {{4, 5, 1}, 8355},
                                             {{4, 5, 0}, 0},  // 8099
                                             {{4, 7, 1}, 8356},
                                             {{4, 7, 0}, 0},  // 8100
                                             {{4, 8, 1}, 8357},
                                             {{4, 8, 0}, 0},  //
                                             {{4, 10, 1}, 9121},
                                             {{4, 10, 0}, 8865},  // 9120
                                             {{4, 11, 1}, 8353},
                                             {{4, 11, 0}, 0},  // last column
                                         });
        EXPECT_EQ(Snapshot(), c.filled ? filled : before);
    }
}

// In room 129 (quest orbs) and the "Library" (extra orbs) the k-th home
// holder, counted from the first cell over full and empty ones, shows empty
// once orb k is placed anywhere; an empty holder stays as it is. Elsewhere,
// or with the other kind of orbs placed, nothing changes.
TEST_F(ProfileChanges, HomeHoldersShowEmptyOnceTheirOrbIsPlaced)
{
    const struct {
        const char* room;
        SInt16 number;
        Orb placed;
        bool emptied;
    } cases[] = {
        {"Orb Room", 129, Orb::kQuest, true}, {"Library", 12, Orb::kExtra, true}, {"Orb Room", 129, Orb::kExtra, false},
        {"Library", 12, Orb::kQuest, false},  {"Tower", 12, Orb::kQuest, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        heroFILE.heroData.DeleteChildren();
        for (int n : {0, 1, 2}) PlaceOrb(c.placed, n, "GH3 Levels", "Hall");
        Room(c.room, c.number, true);
        for (int column = 0; column < 12; ++column) SetProfilePiece(4, column, 0, 77);
        SetProfilePiece(4, 0, 1, 8352);  // orb 0
        SetProfilePiece(4, 2, 1, 8096);  // orb 1, shown empty already
        SetProfilePiece(4, 4, 1, 8353);  // orb 2
        SetProfilePiece(4, 5, 1, 8354);
        SetProfilePiece(4, 7, 1, 8352);  // orb 3, not placed
        const Grid before = Snapshot();

        BuildOrbHolders(mainLEVEL);
        const Grid emptied = With(before, {{{4, 0, 1}, 8096},
                                           {{4, 0, 0}, 7840},
                                           {{4, 4, 1}, 8097},
                                           {{4, 4, 0}, 7841},
                                           {{4, 5, 1}, 8098},
                                           {{4, 5, 0}, 7842}});
        EXPECT_EQ(Snapshot(), c.emptied ? emptied : before);
    }
}

// Each lasting change shows only with its own flag (the hero flying the
// machine, the boards broken, the fireplace out); the others set change
// nothing. Pieces beside the marked one never spill into the next row.
TEST_F(ProfileChanges, UnbuildShowsWhatTheProfileHasOpened)
{
    enum Flag { kFlying, kBoards, kFireplace };
    const std::function<void(UInt8)> setFlag[] = {
        [](UInt8 on) { Cond(kCondFlyingMachine) = on; },
        [](UInt8 on) { heroFILE.shieldRoomOpen = on; },
        [](UInt8 on) { heroFILE.witchCaveOpen = on; },
    };
    const struct {
        int layer;
        UInt16 piece;
        Flag flag;
        int column;
        Grid writes;  // (layer, dx, dy) from the marked cell
    } cases[] = {
        {3, 5774, kFlying, 4, {{{3, 0, 0}, 5773}, {{3, 0, -1}, 5517}, {{3, 0, -2}, 5261}}},
        {3, 5779, kFlying, 4, {{{3, 0, 0}, 5773}, {{3, 0, -1}, 5524}, {{3, 0, -2}, 5268}}},
        {3,
         1867,
         kBoards,
         4,
         {{{3, 0, -1}, 1099},
          {{3, 1, -1}, 1100},
          {{3, 2, -1}, 1101},
          {{3, 0, 0}, 1355},
          {{3, 1, 0}, 1356},
          {{3, 2, 0}, 1357}}},
        {3, 1867, kBoards, 10, {{{3, 0, -1}, 1099}, {{3, 1, -1}, 1100}, {{3, 0, 0}, 1355}, {{3, 1, 0}, 1356}}},
        {4, 2965, kFlying, 4, {{{4, 0, 0}, 2964}, {{4, 0, -1}, 0}}},
        {4, 2960, kFlying, 4, {{{4, 0, 0}, 2961}, {{4, 0, -1}, 0}}},
        {4,
         8038,
         kFireplace,
         4,
         {{{4, 0, -1}, 8809}, {{4, 0, 0}, 9065}, {{4, 1, -1}, 0}, {{4, 1, 0}, 0}, {{4, 2, 0}, 0}}},
        {4, 8038, kFireplace, 11, {{{4, 0, -1}, 8809}, {{4, 0, 0}, 9065}}},
    };
    for (const auto& c : cases) {
        for (UInt8 own : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.piece << " at column " << c.column << " flag " << int(own));
            for (int layer : {3, 4})
                for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) mainLEVEL.SetPiece(char(layer), cell, 55);
            SetProfilePiece(c.layer, c.column, 3, c.piece);
            for (int f = 0; f < 3; ++f) setFlag[f](f == c.flag ? own : 1 - own);
            const Grid before = Snapshot();

            LevelExtra& extra = levelEXTRA;
            UnbuildLevelObjects(mainLEVEL, extra);
            Grid expected = before;
            if (own)
                for (const auto& [at, piece] : c.writes)
                    expected = With(expected, {{{at[0], c.column + at[1], 3 + at[2]}, piece}});
            EXPECT_EQ(Snapshot(), expected);
        }
    }
}

}  // namespace
