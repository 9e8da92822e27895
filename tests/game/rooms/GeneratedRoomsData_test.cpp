// The labyrinths and the hedge maze generated with the built data's piece
// sets, as the game enters them: every piece placed on its set's layer, none
// left out, every piece of every layer owned by a loaded set, and the lock
// frames the room build makes of the labyrinth's door frames.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/core/TextUtils.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/rooms/HedgeMaze.h"
#include "game/rooms/HedgeMazeSlice.h"
#include "game/rooms/Labyrinth.h"
#include "game/rooms/MazeVars.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/GameRecords.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Pictures.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/Strict.h"
#include "tests/game/BuiltData.h"

namespace {

namespace fs = std::filesystem;
const std::string kGeneratedData = GH3_DATA_FOLDER;
constexpr OSType kPictResType = mac::FourCC("PICT");

class GeneratedRoomsData : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kGeneratedData + "/GH3 Levels")) GH3_MISSING() << "no built data at " << kGeneratedData;
        opened = true;
        savedHome = homeFILE;
        savedGraphics = grafxFILE;
        savedRefNum = builtInRefNUM;
        savedSeed = mainSEED;
        savedSkill = heroFILE.skill;
        std::memcpy(savedName, levelNAME, sizeof savedName);
        // The application's resources hold the alpha ramp the sheets take.
        ASSERT_TRUE(OpenBuiltFile(app, kGeneratedData + "/Gloamhold 3.rsrc"));
        homeFILE = app;
        ASSERT_TRUE(OpenBuiltFile(levels, kGeneratedData + "/GH3 Levels"));
        builtInRefNUM = levels.refNum;
        MakeBuiltInCryptKey(builtInCryptKEY);

        const Rect screen{0, 0, kMaskPictureHeight, kMaskPictureWidth};
        ASSERT_EQ(CreatePixMap(8, &masks, &screen, 1, 0, 1), mac::noErr);
        PushFile();
        SwitchFile(&levels);
        const Rect drawn = PlacePicture_Point(kPictResType, "\xA5 Piece Masks"_p, masks, 0, 0, nullptr, nullptr);
        PopFile();
        ASSERT_FALSE(mac::EmptyRect(&drawn));
        for (int i = 0; i < 8; ++i) {
            mac::PixMapHandle pm = nullptr;
            ASSERT_EQ(CreatePixMap2(16, &pm, &screen, 1, 0, 1), mac::noErr);
            pool.push_back(pm);
            mainLEVEL.pixmapList.AddItem(pm);
        }
        mac::ReporterReset();
    }
    void TearDown() override
    {
        if (!opened) return;
        ExitLabyrinth();
        ExitHedgeMaze();
        mainLEVEL.Dispose();
        mainLEVEL.sky.Dispose();
        mainLEVEL.builtIn = 0;
        for (mac::PixMapHandle& pm : pool) {
            mainLEVEL.pixmapList.RemoveItem(pm);
            DestroyPixMap(&pm);
        }
        DestroyPixMap(&masks);
        builtInRefNUM = savedRefNum;
        CloseFile(&levels);
        homeFILE = savedHome;
        grafxFILE = savedGraphics;
        CloseFile(&app);
        heroFILE.skill = savedSkill;
        std::memcpy(levelNAME, savedName, sizeof savedName);
        mainSEED = savedSeed;
        mac::ReporterReset();
    }

    // Makes the levels file current and names the room, as room entry does
    // before it generates one.
    void Prepare(const unsigned char* name, char skill)
    {
        SwitchFile(&levels);
        CopyString(name, levelNAME);
        mainLEVEL.builtIn = 1;
        heroFILE.skill = skill;
        mainSEED = 0x2545F491;
        mac::ReporterReset();
    }

    // What a room left behind would leave in the extra record: exits, a
    // fall room, piece tags.
    static void LeaveStaleExtra()
    {
        if (levelEXTRA.sideExit.Size() < 4) levelEXTRA.sideExit.Resize(4, 0);
        if (levelEXTRA.sideExit2.Size() < 4) levelEXTRA.sideExit2.Resize(4, 0);
        if (levelEXTRA.doorExit.Size() < 8) levelEXTRA.doorExit.Resize(8, 0);
        levelEXTRA.sideExit[0] = levelEXTRA.sideExit[1] = 130;
        levelEXTRA.sideExit2[3] = 131;
        levelEXTRA.doorExit[2] = levelEXTRA.doorExit[5] = 200;
        CopyString("Long Hall"_p, levelEXTRA.fallRoom);
        levelEXTRA.piecesTag = levelEXTRA.plist.FindDictionary("Pieces", 1);
    }
    // The extra record of a generated room: no exits but its doors'
    // (`door`, `room` pairs), no fall room, no tags.
    static void ExpectFreshExtra(std::initializer_list<std::pair<int, int>> doors)
    {
        for (UInt32 i = 0; i < levelEXTRA.sideExit.Size(); ++i) EXPECT_EQ(levelEXTRA.sideExit[i], 0) << i;
        for (UInt32 i = 0; i < levelEXTRA.sideExit2.Size(); ++i) EXPECT_EQ(levelEXTRA.sideExit2[i], 0) << i;
        for (UInt32 i = 0; i < levelEXTRA.doorExit.Size(); ++i) {
            int expected = 0;
            for (const auto& d : doors)
                if (UInt32(d.first) == i) expected = d.second;
            EXPECT_EQ(levelEXTRA.doorExit[i], expected) << i;
        }
        EXPECT_EQ(levelEXTRA.fallRoom[0], 0);
        EXPECT_EQ(levelEXTRA.piecesTag, nullptr);
    }

    // Every piece of every layer belongs to a loaded set; the first that
    // does not, as "layer:cell=piece" (empty when all do).
    static std::string Unowned()
    {
        for (char layer = 0; layer < 9; ++layer)
            for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
                const UInt16 piece = mainLEVEL.GetPiece(layer, cell);
                if (!piece) continue;
                const UInt8 slot = UInt8(mainLEVEL.psetTable[piece]);
                const PieceSet* set = slot < mainLEVEL.pset.Size() ? mainLEVEL.pset[slot] : nullptr;
                if (!set || !set->Covers(piece))
                    return std::to_string(int(layer)) + ":" + std::to_string(cell) + "=" + std::to_string(piece);
            }
        return "";
    }

    FileClass app, levels, savedHome, savedGraphics;
    SInt16 savedRefNum = 0;
    UInt32 savedSeed = 0;
    char savedSkill = 0;
    Str255 savedName{};
    mac::PixMapHandle masks = nullptr;
    std::vector<mac::PixMapHandle> pool;
    bool opened = false;
};

// Exits and doors name their rooms by number, and room entry reads a number
// that has a name of its own (139 "Trouble 2" ...) by that name: a built
// room given such a number is never found through its exits. Every built
// room's number reads as its own name or as none.
TEST_F(GeneratedRoomsData, EveryBuiltRoomIsFoundByItsNumber)
{
    SwitchFile(&levels);
    const SInt16 count = mac::Count1Resources(kRoomRecordType);
    ASSERT_GT(count, 10);
    for (SInt16 i = 1; i <= count; ++i) {
        Handle room = mac::Get1IndResource(kRoomRecordType, i);
        ASSERT_NE(room, nullptr) << i;
        SInt16 id = 0;
        Str255 name{}, known{};
        mac::GetResInfo(room, &id, nullptr, name);
        DemoLevelName(id, known);
        EXPECT_TRUE(!known[0] || std::memcmp(known, name, known[0] + 1u) == 0)
            << std::string(reinterpret_cast<const char*>(name + 1), name[0]) << " (" << id << ") is read as "
            << std::string(reinterpret_cast<const char*>(known + 1), known[0]);
    }
}

// Both labyrinths at every skill: the six sets load, the generator places
// every piece (no alert), the key lies on layer 4, and the room build turns
// both door frames into locked doors (their bars on layer 4 under the lock
// stamp), which needs the frame's exit opening where the search looks. The
// extra record holds the doors' rooms and nothing of the room left behind.
TEST_F(GeneratedRoomsData, TheLabyrinthsBuildFromTheBuiltSetsWithNothingLeftOut)
{
    for (char skill = 0; skill < 4; ++skill)
        for (UInt8 west : {0, 1}) {
            SCOPED_TRACE(std::to_string(int(skill)) + (west ? " west" : " east"));
            Prepare(west ? "West Labyrinth"_p : "East Labyrinth"_p, skill);
            LeaveStaleExtra();
            LoadLabyrinth(west);
            EXPECT_EQ(mac::ReporterCount(), 0);
            if (west)
                ExpectFreshExtra({{0, 147}, {1, 134}});
            else
                ExpectFreshExtra({{0, 148}, {1, 141}});
            ASSERT_EQ(mainLEVEL.numPsets, 6);
            for (SInt16 s = 0; s < 6; ++s) EXPECT_NE(mainLEVEL.pset[UInt32(s)], nullptr) << s;
            EXPECT_EQ(Unowned(), "");
            EXPECT_TRUE(inLABY);
            int keys = 0, ropes = 0;
            for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
                const UInt16 p = mainLEVEL.GetPiece(4, cell);
                keys += p == 1560 || p == 1561;
                ropes += p == 276;
            }
            EXPECT_EQ(keys, 1);
            EXPECT_GT(ropes, 0);

            mainLEVEL.SetInfoPmap(0, masks);
            BuildLevelObjects(mainLEVEL, levelEXTRA);
            for (int door = 0; door < 2; ++door) {
                const SInt16 x0 = SInt16(21 * doorRoom[door] + 8);
                const SInt16 y0 = SInt16(door == 0 ? 3 : 14 * (labySizeV - 1) + 9);
                EXPECT_EQ(LabyPiece(8, SInt16(x0 + 1), SInt16(y0 + 1)), 2886) << door;
                EXPECT_EQ(LabyPiece(4, x0, SInt16(y0 + 1)), 2953) << door;
                // A rope hanging through the doorway keeps its rope under the bar.
                const UInt16 bar = LabyPiece(4, SInt16(x0 + 2), SInt16(y0 + 2));
                EXPECT_TRUE(bar == 3211 || bar == 2696) << door << ": " << bar;
            }
            EXPECT_EQ(mac::ReporterCount(), 0);
            ExitLabyrinth();
            mainLEVEL.Dispose();
        }
}

// A slice of the hedge maze at every skill, entered from either side and
// changed to the next row: every piece placed, every piece owned; nothing
// of the room left behind stays in the extra record.
TEST_F(GeneratedRoomsData, TheHedgeMazeSlicesBuildFromTheBuiltSetsWithNothingLeftOut)
{
    for (char skill = 0; skill < 4; ++skill)
        for (UInt8 far : {0, 1}) {
            SCOPED_TRACE(std::to_string(int(skill)) + (far ? " far" : " near"));
            Prepare("Hedge Maze"_p, skill);
            inMAZE = 0;
            LeaveStaleExtra();
            GoToHedgeMaze(far);
            EXPECT_EQ(mac::ReporterCount(), 0);
            // Only row 0 holds the entrance, whose door table entry is 3.
            if (far)
                ExpectFreshExtra({});
            else
                ExpectFreshExtra({{3, 175}});
            ASSERT_EQ(mainLEVEL.numPsets, 6);
            for (SInt16 s = 0; s < 6; ++s) EXPECT_NE(mainLEVEL.pset[UInt32(s)], nullptr) << s;
            EXPECT_EQ(Unowned(), "");
            EXPECT_EQ(mainLEVEL.GetPiece(8, 0), 5575);
            BuildHedgeMazeSlice(char(far ? mazeSLICE - 1 : mazeSLICE + 1), far);
            EXPECT_EQ(mac::ReporterCount(), 0);
            EXPECT_EQ(Unowned(), "");
            ExitHedgeMaze();
            mainLEVEL.Dispose();
        }
}

}  // namespace
