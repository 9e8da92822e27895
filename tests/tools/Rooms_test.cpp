// The built rooms as the game meets them (collision classes through the
// piece masks, exits, the built-in key), the check's findings on rooms made
// wrong on purpose, and the builder's refusal of room sources it cannot read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/core/TextBuffer.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "game/shell/DataFiles.h"
#include "tests/Strict.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/IconImages.h"
#include "platform/Pictures.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using filetest::P;
using filetest::TempFolder;

constexpr UInt16 kKeyColour16 = 0x7FFF;  // white: where a sheet draws nothing

// ---------------------------------------------------------------------------
// The rooms of the built data folder, loaded as the game loads them.

class BuiltRooms : public ::testing::Test {
protected:
    void SetUp() override
    {
        const SInt32 dataDir = filetest::DirIDOf(GH3_DATA_FOLDER);
        // The application's resources hold the alpha ramp the sheet pixmaps take.
        ASSERT_EQ(FindFile(&app, P("Gloamhold 3.rsrc"), kAnyType, kAnyType, 0, dataDir, 1), mac::noErr);
        ASSERT_EQ(OpenFile(&app, 0, 0, 0), mac::noErr);
        savedHome = homeFILE;
        homeFILE = app;
        ASSERT_EQ(FindFile(&levels, P("GH3 Levels"), kAnyType, kAnyType, 0, dataDir, 1), mac::noErr);
        ASSERT_EQ(OpenFile(&levels, 0, 0, 0), mac::noErr);
        savedRefNum = builtInRefNUM;
        builtInRefNUM = levels.refNum;
        MakeBuiltInCryptKey(builtInCryptKEY);

        Rect screen{0, 0, kMaskPictureHeight, kMaskPictureWidth};
        ASSERT_EQ(CreatePixMap(8, &masks, &screen, 1, 0, 1), mac::noErr);
        dataPARAMS.allFiles = 0;
        Rect drawn = PlacePicture_Point(kPictureType, P("\xA5 Piece Masks"), masks, 0, 0, nullptr, nullptr);
        ASSERT_FALSE(mac::EmptyRect(&drawn));
        // As many sheet pixmaps as the game makes.
        for (int i = 0; i < 10; ++i) {
            mac::PixMapHandle pm = nullptr;
            ASSERT_EQ(CreatePixMap2(16, &pm, &screen, 1, 0, 1), mac::noErr);
            pool.push_back(pm);
            room.pixmapList.AddItem(pm);
        }
        room.AddAssemblyPieceSet(P("Basic Assembly"));
        mac::ReporterReset();
    }
    void TearDown() override
    {
        room.Dispose();
        room.sky.Dispose();
        for (mac::PixMapHandle& pm : pool) {
            room.pixmapList.RemoveItem(pm);
            DestroyPixMap(&pm);
        }
        DestroyPixMap(&masks);
        builtInRefNUM = savedRefNum;
        CloseFile(&levels);
        homeFILE = savedHome;
        CloseFile(&app);
    }

    // Loads the room by its ID and hands it the piece masks, as room entry does.
    void Load(SInt16 id)
    {
        SwitchFile(&levels);
        ASSERT_EQ(room.Load_Resource(id, 1, 1, nullptr), 0);
        room.SetInfoPmap(0, masks);
        EXPECT_EQ(mac::ReporterCount(), 0);
    }

    // The wall class at a room pixel: the highest mask value over the solid
    // layers, as the game's probes read it.
    UInt8 WallClass(SInt16 x, SInt16 y)
    {
        UInt8 best = 0;
        for (SInt16 layer : {2, 3, 4, 6, 7}) best = std::max(best, room.GetMaskPixel8(x, y, layer, 0));
        return best;
    }

    // The colour the first of `layers` (front first) that draws at a room
    // pixel shows there; the key colour where none does.
    UInt16 DrawnPixel(SInt16 x, SInt16 y, std::initializer_list<char> layers)
    {
        const SInt32 cell = room.GetPieceNumber(x, y);
        if (cell < 0) return kKeyColour16;
        for (char layer : layers) {
            const UInt16 piece = room.GetPiece(layer, cell);
            if (piece == 0) continue;
            for (UInt32 i = 0; i < room.pset.Size(); ++i) {
                const PieceSet* set = room.pset[i];
                if (!set || !set->Covers(piece) || set->hidden || !set->baseAddr) continue;
                const SInt16 local = SInt16(set->LocalPiece(piece));
                if (set->propTable[UInt32(local)] == 0) continue;
                const Rect at = set->PieceRect(local);
                const SInt32 px = at.left + x % 32, py = at.top + y % 32;
                const UInt16 v = reinterpret_cast<const UInt16*>(set->baseAddr + py * set->rowBytes)[px];
                if (v != kKeyColour16) return v;
            }
        }
        return kKeyColour16;
    }

    FileClass app;
    FileClass savedHome;
    FileClass levels;
    SInt16 savedRefNum = 0;
    mac::PixMapHandle masks = nullptr;
    std::vector<mac::PixMapHandle> pool;
    Level room;
};

TEST_F(BuiltRooms, TheFirstRoomIsScrambledWithTheBuiltInKeyAndNamesTheAssemblySet)
{
    Load(129);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(room.name + 1), room.name[0]), "Ante Room ll");
    EXPECT_EQ(room.builtIn, 1);
    ASSERT_NE(room.HasPieceSet(P("Basic Assembly")), nullptr);
    EXPECT_EQ(room.HasPieceSet(P("Basic Assembly"))->isPrivate, 1);

    // The same record read without the key is not a room.
    Ptr raw = nullptr;
    SwitchFile(&levels);
    ASSERT_EQ(LoadData_ID(&raw, kRoomRecordType, 129, nullptr), 0);
    Level plain;
    mac::ReporterSetEcho(false);
    EXPECT_NE(plain.ReadRecord(raw, mac::GetPtrSize(raw), 1), 0);
    mac::ReporterSetEcho(true);
    DisposeData(&raw);
    plain.Dispose();
}

// Floors, walls, stairs and water answer with the classes the hero's movement
// expects, which needs the sets' mask numbers and the mask tiles to agree.
TEST_F(BuiltRooms, PiecesAnswerWithTheirCollisionClasses)
{
    Load(129);
    EXPECT_EQ(WallClass(5, 100), 255) << "the left wall";
    EXPECT_EQ(WallClass(320, 200), 0) << "the open room";
    EXPECT_GE(WallClass(320, 13 * 32 + 2), 140) << "the floor's surface";
    EXPECT_LT(WallClass(320, 13 * 32 + 2), 252);
    EXPECT_EQ(WallClass(320, 13 * 32 + 20), 0) << "under the floor's surface";

    // Long Hall: stairs rising to the right from cell (4, 12) to the landing
    // in cell (9, 9), two rows up for every three columns. The way up (class
    // 1) lies under the treads, the way down (class 2) across the top cell
    // of each flight of three.
    Load(130);
    EXPECT_EQ(WallClass(5 * 32 + 28, 12 * 32 + 31), 1) << "inside the stairs";
    EXPECT_EQ(WallClass(6 * 32 + 16, 11 * 32 + 20), 2) << "the way down at a flight's top";
    EXPECT_EQ(WallClass(5 * 32 + 2, 12 * 32 + 2), 0) << "above the stairs";

    Load(131);  // Stone Stair: water in cells (13..15, 13)
    EXPECT_EQ(WallClass(14 * 32 + 16, 13 * 32 + 16), 6);
    EXPECT_EQ(WallClass(12 * 32 + 16, 13 * 32 + 16), 0) << "left of the pool";
}

// The skull jaw of "Ante Room ll" writes the opened mouth's pieces 17893
// and 17894 as it comes to rest: the room loads a set that covers them, and
// they are a landing, a floor 4 pixels into the cell with nothing under it
// (the hero climbs into the mouth from the ledge a row lower and stands
// there, at its door); the set is not hidden, so its sheet is loaded and
// they draw.
TEST_F(BuiltRooms, TheAnteRoomCoversTheSkullsOpenedMouth)
{
    Load(129);
    const PieceSet* mouth = room.HasPieceSet(P("Skull Mouth"));
    ASSERT_NE(mouth, nullptr);
    EXPECT_EQ(mouth->hidden, 0) << "a hidden set's sheet is never loaded, so its pieces would not draw";
    for (const UInt16 piece : {17893, 17894}) {
        EXPECT_TRUE(mouth->Covers(piece)) << piece;
        room.SetPiece(3, 4 * room.sizeX + 5, piece);
        EXPECT_EQ(room.GetMaskPixel8(5 * 32 + 16, 4 * 32 + 3, 3, 0), 0) << piece;
        EXPECT_EQ(room.GetMaskPixel8(5 * 32 + 16, 4 * 32 + 4, 3, 0), 160) << piece;
        EXPECT_EQ(room.GetMaskPixel8(5 * 32 + 16, 4 * 32 + 16, 3, 0), 0) << piece;
    }
}

// "Long Hall" holds a pull chain with switch action 0 beside a gate marked
// with the same action; the shut gate is solid inside an exit opening (layer
// 1), which the switch's marker finds, and its raised pieces stop nothing;
// its stalactite's fall time is the room's own "Timing" tag, which the room's
// extra text carries with its exits.
TEST_F(BuiltRooms, LongHallHoldsAChainItsGateAndATimedStalactite)
{
    Load(130);
    const SInt32 w = room.sizeX;
    EXPECT_EQ(room.GetPiece(4, 10 * w + 11), 538);
    EXPECT_EQ(room.GetPiece(4, 11 * w + 11), 794);
    EXPECT_EQ(room.GetPiece(8, 10 * w + 11), 1802);
    EXPECT_EQ(room.GetPiece(8, 10 * w + 12), 1802);
    EXPECT_EQ(room.GetPiece(3, 10 * w + 12), 3150);
    for (SInt16 y : {10 * 32 + 4, 11 * 32 + 16, 12 * 32 + 28})
        for (SInt16 x : {12 * 32 + 2, 13 * 32 + 30}) {
            EXPECT_EQ(WallClass(x, y), 255) << x << ", " << y;
            EXPECT_EQ(room.GetMaskPixel8(x, y, 1, 0), 8) << x << ", " << y;
        }
    room.SetPiece(3, 10 * w + 12, 2894);
    room.SetPiece(3, 10 * w + 13, 2895);
    for (SInt32 cell : {11 * w + 12, 11 * w + 13, 12 * w + 12, 12 * w + 13}) room.SetPiece(3, cell, 0);
    EXPECT_EQ(WallClass(12 * 32 + 16, 10 * 32 + 16), 0) << "the raised gate";
    EXPECT_EQ(WallClass(13 * 32 + 16, 12 * 32 + 16), 0) << "the passage under it";

    EXPECT_EQ(room.GetPiece(8, 1 * w + 5), 1025);
    ASSERT_NE(room.extraData, nullptr);
    TextBuffer text;
    const SInt32 size = SInt32(mac::GetHandleSize(room.extraData));
    text.Init(size);
    text.WriteData(*room.extraData, size);
    text.SetPos(0);
    text.RemoveSkipChar(' ');
    PlistTag extra;
    ASSERT_EQ(extra.LoadBuffer(&text), 0);
    PlistTag* pieces = extra.FindDictionary("Pieces", 0);
    ASSERT_NE(pieces, nullptr);
    PlistTag* stalactite = pieces->FindDictionary("25", 0);
    PlistTag* timing = stalactite ? stalactite->FindDictionary("Timing", 0) : nullptr;
    PlistTag* beginner = timing ? timing->FindDictionary("Beginner", 0) : nullptr;
    ASSERT_NE(beginner, nullptr);
    SInt32 delay = 0;
    EXPECT_NE(beginner->GetNumber("Delay", &delay, 0), nullptr);
    EXPECT_EQ(delay, 12);
    EXPECT_NE(extra.FindDictionary("Exits", 0), nullptr);
}

// "Morvask's Throne Room" and "Grand Stairway" join by a door each way (the
// stairway's on its gallery); the throne
// room seats the villain on its floor and hangs the chandelier under the
// ceiling, a parapet shelters its door, and each of its two chains fires a switch action whose other
// marker lies in the chandelier's upper half (it hangs from a point 16 px
// right of its stamp cell's left edge and 20 px above its top, reaching 24 px
// right of it: half its 48-px frame).
TEST_F(BuiltRooms, TheThroneRoomsChainsReachItsChandelierAndItsDoorLeadsToTheGrandStairway)
{
    Load(150);
    SInt32 w = room.sizeX;
    EXPECT_EQ(room.GetPiece(8, 8 * w + 17), 1792);
    for (SInt16 x : {17 * 32 + 8, 18 * 32 + 24})
        for (SInt16 y : {7 * 32 + 8, 8 * 32 + 24}) EXPECT_EQ(room.GetMaskPixel8(x, y, 1, 0), 8) << x << ", " << y;

    Load(133);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(room.name + 1), room.name[0]), "Morvask's Throne Room");
    w = room.sizeX;
    EXPECT_EQ(room.GetPiece(6, 12 * w + 9), 12080);
    EXPECT_GE(WallClass(9 * 32 + 16, 13 * 32 + 2), 140) << "the floor under the throne";
    EXPECT_EQ(room.GetPiece(8, 2 * w + 3), 13358) << "the chandelier over the step";
    EXPECT_EQ(room.GetPiece(8, 12 * w + 1), 1792);
    EXPECT_EQ(room.GetMaskPixel8(2 * 32 + 24, 11 * 32 + 8, 1, 0), 8) << "the door's opening";
    EXPECT_EQ(room.GetPiece(8, 11 * w + 6), 3603) << "the start on the plinth";
    // The villain's alcove, two columns between plinths a row high: he lands
    // in it and paces between their faces.
    for (SInt16 column : {6, 7, 10}) EXPECT_EQ(WallClass(SInt16(column * 32 + 16), 12 * 32 + 16), 255) << column;
    for (SInt16 column : {8, 9}) EXPECT_EQ(WallClass(SInt16(column * 32 + 16), 12 * 32 + 16), 0) << column;
    // A parapet shelters the door from the villain's mugs and knives; a step
    // two pieces wide before it climbs it (one piece wide, the hero standing
    // on it stood against the parapet, and his jump met its face).
    EXPECT_EQ(WallClass(5 * 32 + 16, 11 * 32 + 16), 255);
    for (SInt16 column : {3, 4}) {
        EXPECT_EQ(WallClass(SInt16(column * 32 + 16), 12 * 32 + 16), 255) << column;
        EXPECT_EQ(WallClass(SInt16(column * 32 + 16), 11 * 32 + 16), 0) << column;
    }
    const SInt16 pivotX = 3 * 32 + 16, pivotY = 2 * 32 - 20;
    for (SInt16 chain : {1, 2}) {
        EXPECT_EQ(room.GetPiece(4, 10 * w + chain), 538) << chain;
        EXPECT_EQ(room.GetPiece(4, 11 * w + chain), 794) << chain;
        const UInt16 action = room.GetPiece(8, 10 * w + chain);
        EXPECT_TRUE(action == 1802 || action == 1803) << chain;
        SInt32 other = -1;
        for (SInt32 cell = 0; cell < room.NumPieces(); ++cell)
            if (cell != 10 * w + chain && room.GetPiece(8, cell) == action) other = cell;
        ASSERT_GE(other, 0) << chain;
        const Rect r = room.GetPieceRect(other);
        EXPECT_TRUE(r.left < pivotX + 24 && r.right > pivotX && r.top <= pivotY && r.bottom > pivotY) << chain;
    }
    EXPECT_NE(room.GetPiece(8, 10 * w + 1), room.GetPiece(8, 10 * w + 2)) << "one action shakes it once";
}

// The hedge maze's sets give its generated pieces the layers the maze and the
// hero read them back from: the doorways of the doors down on layer 7 (the
// exit's lower arch 5316 beside it, not over it), the opening up's 4545 on
// layer 1 (no bush grows there), the entrance's door 4541 on layer 3 (where
// the hero's up looks for it: the way back to the tree), the backdrop stamp
// on layer 8; the lawn is a floor and the bushes are foliage.
TEST_F(BuiltRooms, TheHedgeMazeSetsPutItsPiecesOnTheLayersItReads)
{
    Load(174);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(room.name + 1), room.name[0]), "Hedge Maze");
    const struct {
        UInt16 piece;
        int layer;
    } cases[] = {{4549, 7}, {5313, 7}, {5316, 4}, {4545, 1}, {4541, 3}, {4548, 4}, {5575, 8}, {7976, 3}, {5318, 5}, {10040, 6}};
    for (const auto& c : cases) {
        const UInt8 slot = UInt8(room.psetTable[c.piece]);
        ASSERT_LT(slot, room.pset.Size()) << c.piece;
        const PieceSet* set = room.pset[slot];
        ASSERT_NE(set, nullptr) << c.piece;
        EXPECT_EQ(set->layerTable[set->LocalPiece(c.piece)], c.layer) << c.piece;
    }
    room.SetPiece(3, 13 * room.sizeX + 2, 7976);
    room.SetPiece(5, 12 * room.sizeX + 4, 5318);
    EXPECT_GE(WallClass(2 * 32 + 16, 13 * 32 + 2), 140) << "the lawn's surface";
    EXPECT_EQ(room.GetMaskPixel8(4 * 32 + 16, 12 * 32 + 16, 5, 0), 11) << "a bush";
}

// A maze room's side, rows 10-12 of its first column as the slice build lays
// it on layer 4: closed (4799, 5055, 5311), a wall of hedge the hero cannot
// walk through, solid across every cell; open (5562, 5818, 6074), nothing
// in his way.
TEST_F(BuiltRooms, TheHedgeMazesClosedSideIsSolidAndItsOpenSideIsNot)
{
    Load(174);
    const struct {
        SInt16 column;
        UInt16 top;
        bool solid;
    } sides[] = {{6, 4799, true}, {10, 5562, false}};
    for (const auto& side : sides)
        for (SInt16 row = 10; row <= 12; ++row) {
            const UInt16 piece = UInt16(side.top + 256 * (row - 10));
            room.SetPiece(4, row * room.sizeX + side.column, piece);
            for (SInt16 dx : {0, 16, 31})
                for (SInt16 dy : {0, 16, 31}) {
                    const UInt8 wall = WallClass(SInt16(side.column * 32 + dx), SInt16(row * 32 + dy));
                    EXPECT_EQ(wall > 139, side.solid) << piece << " at " << dx << ", " << dy << ": class " << int(wall);
                }
        }
}

// Courtyard's walk runs over the moat: under it, and in the opening where
// the boat lies, the water comes up to the walk's underside, so that no sky
// shows between the walk and the water and the boat floats on it.
TEST_F(BuiltRooms, TheCourtyardsMoatComesUpToTheWalk)
{
    Load(176);
    for (SInt16 column = 0; column <= 16; ++column)
        for (SInt16 y = 13 * 32 + 8; y < 14 * 32; y += 4) {
            const SInt16 x = SInt16(column * 32 + 16);
            EXPECT_NE(DrawnPixel(x, y, {4, 3, 2, 1}), kKeyColour16) << "sky under the walk at " << x << ", " << y;
        }
}

// The labyrinth's sets give its generated pieces the layers the generator,
// the texturing and the ropes read them back from, and the classes play
// needs: ropes on layer 4 are class 41 (also under a locked door's bars),
// the tunnel's upper row is open over its solid floor, the tunnel chamber's
// centre is open (a crawling hero climbs down into it), the tunnel stairs rise towards either mouth, and the
// door frame is an exit opening whose left edge lies 8 pixels into its left
// column, where the lock frame's search expects it.
TEST_F(BuiltRooms, TheLabyrinthSetsPutItsPiecesOnTheLayersItReadsWithTheirClasses)
{
    for (SInt16 id : {136, 137}) {
        SCOPED_TRACE(id);
        Load(id);
        const struct {
            UInt16 piece;
            int layer;
        } cases[] = {{15757, 1}, {16014, 1}, {16015, 1}, {16268, 1}, {16270, 1}, {16524, 1}, {16525, 1},
                     {16780, 1}, {16781, 1}, {33, 1},    {15500, 1}, {17558, 3}, {17814, 3}, {3142, 3},
                     {3143, 3},  {3398, 3},  {3399, 3},  {3654, 3},  {3655, 3},  {15501, 3}, {1792, 8},
                     {2886, 8},  {3089, 8},  {3603, 8},  {258, 8},   {265, 8},   {1545, 8},  {1, 8},
                     {20, 4},    {276, 4},   {532, 4},   {1560, 4},  {2878, 4},  {2936, 2},  {2955, 4}};
        for (const auto& c : cases) {
            const UInt8 slot = UInt8(room.psetTable[c.piece]);
            ASSERT_LT(slot, room.pset.Size()) << c.piece;
            const PieceSet* set = room.pset[slot];
            ASSERT_NE(set, nullptr) << c.piece;
            EXPECT_EQ(set->layerTable[set->LocalPiece(c.piece)], c.layer) << c.piece;
        }
    }
    // The classes, each piece alone in a cell of layer 3 (ropes: layer 4) of
    // the west room, read at (dx, dy) within the cell.
    const struct {
        UInt16 piece;
        int layer, dx, dy, wall;
    } classes[] = {
        {276, 4, 16, 16, 41},   {20, 4, 16, 2, 41},    {532, 4, 16, 30, 41},   {17558, 3, 16, 16, 0},
        {17814, 3, 16, 2, 255}, {17815, 3, 16, 16, 0}, {17816, 3, 16, 30, 0},  {18071, 3, 16, 16, 0},
        {18072, 3, 16, 30, 0},  {17045, 3, 2, 31, 1},  {17045, 3, 2, 29, 2},   {17048, 3, 29, 31, 1},
        {17048, 3, 29, 29, 2},  {17300, 3, 2, 29, 2},  {17305, 3, 29, 29, 2},  {17046, 3, 16, 2, 255},
        {15503, 3, 16, 2, 160}, {15503, 3, 16, 20, 0}, {16785, 3, 16, 2, 255}, {15757, 1, 16, 16, 0},
        {2440, 4, 16, 16, 41},  {2696, 4, 16, 16, 41}, {2439, 4, 16, 30, 41},  {3211, 4, 16, 16, 0},
        {276, 4, 4, 16, 0},     {276, 4, 27, 16, 0},
    };
    int cell = 0;
    for (const auto& c : classes) {
        const SInt16 x = SInt16(cell % 20), y = SInt16(cell / 20);
        room.SetPiece(char(c.layer), SInt32(y) * room.sizeX + x, c.piece);
        EXPECT_EQ(WallClass(SInt16(x * 32 + c.dx), SInt16(y * 32 + c.dy)) |
                      room.GetMaskPixel8(SInt16(x * 32 + c.dx), SInt16(y * 32 + c.dy), 1, 0),
                  c.wall)
            << c.piece << " at " << c.dx << ", " << c.dy;
        ++cell;
    }
    // The door frame: a room door's exit class 8 (walked through on the
    // level) from 8 pixels into its left column, through its right column.
    room.SetPiece(3, 5 * room.sizeX + 4, 3142);
    room.SetPiece(3, 5 * room.sizeX + 5, 3143);
    EXPECT_EQ(room.GetMaskPixel8(4 * 32 + 7, 5 * 32 + 10, 3, 0), 0);
    EXPECT_EQ(room.GetMaskPixel8(4 * 32 + 8, 5 * 32 + 10, 3, 0), 8);
    EXPECT_EQ(room.GetMaskPixel8(5 * 32 + 31, 5 * 32 + 10, 3, 0), 8);
}

// A picture as the engine draws it: into a 32-bit world of its own size.
class DrawnPicture {
public:
    explicit DrawnPicture(mac::PicHandle picture)
    {
        Rect bounds{};
        mac::QDGetPictureBounds(picture, &bounds);
        width = bounds.right - bounds.left;
        height = bounds.bottom - bounds.top;
        Rect world{0, 0, SInt16(height), SInt16(width)};
        if (width <= 0 || height <= 0 || mac::NewGWorld(&gworld, 32, &world, nullptr, nullptr, 0) != mac::noErr) {
            gworld = nullptr;
            return;
        }
        mac::CGrafPtr oldPort = nullptr;
        mac::GDHandle oldDevice = nullptr;
        mac::GetGWorld(&oldPort, &oldDevice);
        mac::SetGWorld(gworld, nullptr);
        mac::DrawPicture(picture, &world);
        mac::SetGWorld(oldPort, oldDevice);
        error = mac::PictError();
    }
    ~DrawnPicture()
    {
        if (gworld) mac::DisposeGWorld(gworld);
    }
    DrawnPicture(const DrawnPicture&) = delete;
    DrawnPicture& operator=(const DrawnPicture&) = delete;

    bool Ok() const { return gworld != nullptr; }
    // The pixel's red, green and blue (8 bits each, red highest).
    UInt32 At(int x, int y) const
    {
        mac::PixMapHandle pm = mac::GetGWorldPixMap(gworld);
        const auto* row =
            reinterpret_cast<const UInt32*>(mac::GetPixBaseAddr(pm) + std::ptrdiff_t(y) * mac::GetPixRowBytes(pm));
        return row[x] & 0xFFFFFF;
    }

    int width = 0, height = 0;
    OSErr error = mac::noErr;

private:
    mac::GWorldPtr gworld = nullptr;
};

// The largest difference between a drawn pixel's channels and 8-bit red,
// green and blue.
int ChannelDifference(UInt32 ours, const UInt8* rgb)
{
    return std::max({std::abs(int(ours >> 16) - rgb[0]), std::abs(int((ours >> 8) & 0xFF) - rgb[1]),
                     std::abs(int(ours & 0xFF) - rgb[2])});
}

// Every picture of the built data, read by ImageMagick (a PICT reader of its
// own), shows the pixels the engine draws from it: the same size, and each
// pixel's channels within the rounding of widening 5-bit channels to 8.
TEST_F(BuiltRooms, EveryPictureShowsTheSamePixelsInAnIndependentReader)
{
    if (std::system("convert -version > /dev/null 2>&1") != 0) GH3_MISSING() << "ImageMagick is not installed";
    FileClass graphics;
    ASSERT_EQ(FindFile(&graphics, P("GH3 Graphics"), kAnyType, kAnyType, 0, filetest::DirIDOf(GH3_DATA_FOLDER), 1),
              mac::noErr);
    ASSERT_EQ(OpenFile(&graphics, 0, 0, 0), mac::noErr);
    TempFolder out;
    const SInt32 outDir = filetest::DirIDOf(out.path());
    int compared = 0;
    for (FileClass* file : {&app, &levels, &graphics}) {
        SwitchFile(file);
        const SInt16 count = mac::Count1Resources(kPictureType);
        for (SInt16 i = 1; i <= count; ++i) {
            Handle h = mac::Get1IndResource(kPictureType, i);
            ASSERT_NE(h, nullptr);
            SInt16 id = 0;
            mac::ResType type = 0;
            Str255 name;
            mac::GetResInfo(h, &id, &type, name);
            const std::string label = std::string(reinterpret_cast<const char*>(name + 1), name[0]);
            SCOPED_TRACE(label);
            auto* picture = reinterpret_cast<mac::PicHandle>(h);

            // The engine's pixels.
            const DrawnPicture ours(picture);
            ASSERT_TRUE(ours.Ok());
            EXPECT_EQ(ours.error, mac::noErr);
            const int w = ours.width, h8 = ours.height;

            // ImageMagick's pixels, from the picture saved as a file.
            const std::string path = out.path() + "/picture " + std::to_string(compared++);
            ASSERT_EQ(mac::SavePictureFile(picture, P(path.substr(path.rfind('/') + 1)), 0, outDir), mac::noErr);
            mac::ReleaseResource(h);
            FILE* pipe = popen(("convert 'PICT:" + path + ".pct' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            std::vector<UInt8> rgb(std::size_t(w) * std::size_t(h8) * 3 + 1);
            const std::size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
            EXPECT_EQ(pclose(pipe), 0);
            ASSERT_EQ(got, rgb.size() - 1) << "ImageMagick read another size";

            int wrong = 0, lit = 0;
            std::string first;
            for (int v = 0; v < h8; ++v)
                for (int x = 0; x < w; ++x) {
                    const UInt8* theirs = &rgb[(std::size_t(v) * std::size_t(w) + std::size_t(x)) * 3];
                    const UInt32 pixel = ours.At(x, v);
                    lit += pixel != 0;
                    if (ChannelDifference(pixel, theirs) > 8 && wrong++ == 0)
                        first = std::to_string(x) + "," + std::to_string(v) + ": ours " + std::to_string(pixel) +
                                " theirs " + std::to_string(theirs[0]) + " " + std::to_string(theirs[1]) + " " +
                                std::to_string(theirs[2]);
                }
            EXPECT_EQ(wrong, 0) << "first at " << first;
            EXPECT_GT(lit, 0) << "the engine drew nothing";
        }
    }
    EXPECT_GE(compared, 6);
    CloseFile(&graphics);
}

// A set whose source names a PNG sheet shows that picture's pixels: each
// opaque pixel within the rounding of its 5-bit channels, each see-through
// one in the key colour.
TEST_F(BuiltRooms, ASetDrawnFromAPNGSheetShowsItsPixels)
{
    std::ifstream in(fs::path(GH3_RESOURCES_PATH) / "rooms" / "sets" / "Perrin's Wood.png", std::ios::binary);
    const std::vector<UInt8> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    mac::IconImage png;
    ASSERT_EQ(mac::DecodePNG(bytes.data(), bytes.size(), 640, &png), mac::noErr);

    SwitchFile(&levels);
    auto* picture = reinterpret_cast<mac::PicHandle>(mac::Get1NamedResource(kPictureType, P("Perrin's Wood")));
    ASSERT_NE(picture, nullptr);
    const DrawnPicture drawn(picture);
    mac::ReleaseResource(reinterpret_cast<Handle>(picture));
    ASSERT_TRUE(drawn.Ok());
    ASSERT_EQ(drawn.width, png.width);
    ASSERT_EQ(drawn.height, png.height);

    int wrong = 0, clear = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const UInt8* p = &png.rgba[(std::size_t(y) * std::size_t(png.width) + std::size_t(x)) * 4];
            const UInt32 ours = drawn.At(x, y);
            if (p[3] < 128) {
                ++clear;
                wrong += ours != 0xFFFFFF;
                continue;
            }
            wrong += ChannelDifference(ours, p) > 8 || ours == 0xFFFFFF;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(clear, 0);
}

// The mountains strip: 640 x 320, its peaks on the key colour within the top
// 40 rows (which the sky drawing lays over the sky skipping that colour),
// solid below them (drawn opaque), and its two ends meeting.
TEST_F(BuiltRooms, TheMountainsStripHasItsPeaksOnTheKeyColourAndIsSolidBelow)
{
    FileClass graphics;
    ASSERT_EQ(FindFile(&graphics, P("GH3 Graphics"), kAnyType, kAnyType, 0, filetest::DirIDOf(GH3_DATA_FOLDER), 1),
              mac::noErr);
    ASSERT_EQ(OpenFile(&graphics, 0, 0, 0), mac::noErr);
    SwitchFile(&graphics);
    auto* picture = reinterpret_cast<mac::PicHandle>(mac::Get1NamedResource(kPictureType, P("Mountains")));
    ASSERT_NE(picture, nullptr);
    const DrawnPicture drawn(picture);
    mac::ReleaseResource(reinterpret_cast<Handle>(picture));
    CloseFile(&graphics);
    ASSERT_TRUE(drawn.Ok());
    EXPECT_EQ(drawn.width, 640);
    EXPECT_EQ(drawn.height, 320);
    EXPECT_EQ(drawn.error, mac::noErr);

    int keyAbove = 0, solidAbove = 0, keyBelow = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const bool key = drawn.At(x, y) == 0xFFFFFF;
            if (y < 40)
                (key ? keyAbove : solidAbove) += 1;
            else
                keyBelow += key;
        }
    EXPECT_GT(keyAbove, 640 * 4) << "sky between the peaks";
    EXPECT_GT(solidAbove, 640 * 4) << "peaks";
    EXPECT_EQ(keyBelow, 0);
    for (int x = 0; x < 640; ++x) EXPECT_EQ(drawn.At(x, 0), 0xFFFFFFu) << "the strip's top row is sky, column " << x;
    // The ridge wraps: the ends differ by little in height.
    auto ridge = [&](int x) {
        int y = 0;
        while (y < 40 && drawn.At(x, y) == 0xFFFFFF) ++y;
        return y;
    };
    EXPECT_LE(std::abs(ridge(0) - ridge(639)), 1);
}

// The textured pieces of the grounds and the labyrinths: the giant tree's
// bark, its edges and its crown, the maze's hedge and the labyrinths' rock
// are whole textures, not flat fills; each tuft of grass stands on its
// piece's bottom row, where the lawn under it begins, and no two tufts are
// alike.
TEST_F(BuiltRooms, TheTreeAndTheRockAreTexturedAndTheGrassStandsOnTheGround)
{
    SwitchFile(&levels);
    // The pixels of piece `index` of a set's sheet (`across` pieces a row),
    // row by row; none when the sheet is missing.
    auto piece = [&](const char* set, int across, int index) {
        std::vector<UInt32> pixels;
        auto* picture = reinterpret_cast<mac::PicHandle>(mac::Get1NamedResource(kPictureType, P(set)));
        if (!picture) return pixels;
        const DrawnPicture drawn(picture);
        mac::ReleaseResource(reinterpret_cast<Handle>(picture));
        if (!drawn.Ok() || drawn.width != across * 32) return pixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) pixels.push_back(drawn.At(index % across * 32 + x, index / across * 32 + y));
        return pixels;
    };
    const struct {
        const char* set;
        int across, index;
        const char* what;
    } textures[] = {
        {"Forest Stuff", 20, 2, "bark"},
        {"Forest Stuff", 20, 3, "crown"},
        {"Forest Stuff", 20, 5, "bark's left edge"},
        {"Forest Stuff", 20, 6, "bark's right edge"},
        {"Labyrinths", 14, 1, "rock"},
        {"Labyrinths", 14, 58, "rock"},
        {"Labyrinths", 14, 59, "rock"},
        {"Labyrinths", 14, 72, "rock"},
        {"Labyrinths", 14, 73, "rock"},
        {"Hedge Maze", 20, 79, "hedge"},
        {"Hedge Maze", 20, 99, "hedge"},
        {"Hedge Maze", 20, 71, "closed side's hedge"},
        {"Hedge Maze", 20, 91, "closed side's hedge"},
        {"Hedge Maze", 20, 111, "closed side's hedge"},
    };
    for (const auto& t : textures) {
        const std::vector<UInt32> pixels = piece(t.set, t.across, t.index);
        ASSERT_EQ(pixels.size(), 32u * 32u) << t.set;
        const std::set<UInt32> colours(pixels.begin(), pixels.end());
        EXPECT_EQ(colours.count(0xFFFFFF), 0u) << t.what << " " << t.index << " has see-through holes";
        EXPECT_GE(colours.size(), 4u) << t.what << " " << t.index << " is a flat fill";
    }
    // The labyrinths' rock: any two pieces join without a seam (the same
    // rim: the same outer rows and columns), and their insides differ.
    const std::vector<UInt32> firstRock = piece("Labyrinths", 14, 1);
    std::set<std::vector<UInt32>> rocks;
    for (int index : {1, 58, 59, 72, 73}) {
        const std::vector<UInt32> pixels = piece("Labyrinths", 14, index);
        ASSERT_EQ(pixels.size(), firstRock.size());
        for (int k = 0; k < 32; ++k)
            for (const int i : {k, 31 * 32 + k, k * 32, k * 32 + 31})
                ASSERT_EQ(pixels[std::size_t(i)], firstRock[std::size_t(i)]) << "rock " << index << " at " << i;
        rocks.insert(pixels);
    }
    EXPECT_EQ(rocks.size(), 5u) << "rock pieces drawn alike";
    // The crown's rim (Forest Stuff 28-35: corners top-left, top-right,
    // bottom-left, bottom-right at 28, 30, 33, 35, sides between): each part
    // see-through beyond the rim and full along the one edge a side shares
    // with the crown's inside, so that the crown is round and has no holes.
    const struct {
        int index;
        bool fullLeft, fullRight, fullTop, fullBottom;
        int innerX, innerY;  // a pixel by the crown's inside: leaves
    } rims[] = {{28, false, false, false, false, 31, 31}, {29, false, false, false, true, 16, 31},
                {30, false, false, false, false, 0, 31},  {31, false, true, false, false, 31, 16},
                {32, true, false, false, false, 0, 16},   {33, false, false, false, false, 31, 0},
                {34, false, false, true, false, 16, 0},   {35, false, false, false, false, 0, 0}};
    for (const auto& r : rims) {
        const std::vector<UInt32> pixels = piece("Forest Stuff", 20, r.index);
        ASSERT_EQ(pixels.size(), 32u * 32u);
        const auto full = [&](bool column, int at) {
            for (int k = 0; k < 32; ++k)
                if (pixels[std::size_t(column ? k * 32 + at : at * 32 + k)] == 0xFFFFFF) return false;
            return true;
        };
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), 32) << "rim " << r.index << " is square";
        EXPECT_EQ(full(true, 0), r.fullLeft) << "rim " << r.index;
        EXPECT_EQ(full(true, 31), r.fullRight) << "rim " << r.index;
        EXPECT_EQ(full(false, 0), r.fullTop) << "rim " << r.index;
        EXPECT_EQ(full(false, 31), r.fullBottom) << "rim " << r.index;
        EXPECT_NE(pixels[std::size_t(r.innerY * 32 + r.innerX)], 0xFFFFFFu) << "rim " << r.index;
    }
    std::set<std::vector<UInt32>> tufts;
    for (int index = 196; index < 200; ++index) {
        const std::vector<UInt32> pixels = piece("Forest Stuff", 20, index);
        ASSERT_EQ(pixels.size(), 32u * 32u);
        int high = 0, bottom = 0;
        for (int i = 0; i < 32 * 32; ++i)
            if (pixels[std::size_t(i)] != 0xFFFFFF) {
                high += i / 32 < 12;
                bottom += i / 32 == 31;
            }
        EXPECT_EQ(high, 0) << "tuft " << index << " reaches up into the air";
        EXPECT_GT(bottom, 0) << "tuft " << index << " floats over the ground";
        tufts.insert(pixels);
    }
    EXPECT_EQ(tufts.size(), 4u);
}

// The stairs and the doors are drawn as what they are: each piece of a
// flight, of its filled mass and of a door in several tones, lit (a tone
// lighter than its middle) and, but for the mass under a flight, outlined
// (a tone far darker than its bright parts along its edges); and every door
// stamp of every room stands in cells that hold a door's drawn pieces.
TEST_F(BuiltRooms, StairsAndDoorsAreOutlinedAndLitAndEveryDoorIsDrawn)
{
    SwitchFile(&levels);
    auto luma = [](UInt32 c) { return 0.30 * double(c >> 16) + 0.59 * double((c >> 8) & 0xFF) + 0.11 * double(c & 0xFF); };
    // Piece `number` of a set (its first piece `base`), its sheet as many
    // pieces across as the set's rows are long.
    struct Set {
        const char* name;
        int base;
    };
    const Set stone{"Castle Stone", 20480}, doors{"Doors & Windows", 2878}, basic{"Castle Basic", 2424},
        moon{"Moon Gate", 5852};
    auto pixels = [&](const Set& set, int number) {
        std::vector<UInt32> out;
        auto* picture = reinterpret_cast<mac::PicHandle>(mac::Get1NamedResource(kPictureType, P(set.name)));
        if (!picture) return out;
        const DrawnPicture drawn(picture);
        mac::ReleaseResource(reinterpret_cast<Handle>(picture));
        const int across = drawn.width / 32, index = (number - set.base) / 256 * across + (number - set.base) % 256;
        if (!drawn.Ok() || across == 0) return out;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) out.push_back(drawn.At(index % across * 32 + x, index / across * 32 + y));
        return out;
    };
    const struct {
        const Set& set;
        std::vector<int> numbers;
        bool outlined;
        const char* what;
    } pieces[] = {
        {stone, {20483, 20484, 20488, 20489, 20490, 20491, 20492, 20493, 20494, 20495}, true, "stone stairs"},
        {stone, {20751, 20752, 20753, 20754}, true, "wooden stairs"},
        {stone, {20750, 20755}, false, "the mass under stairs"},
        {stone, {20496, 20497, 20498, 20499, 20736, 20742, 20743, 20744, 20745, 20746, 20747, 20748, 20749}, true,
         "a room door"},
        {doors, {3142, 3143, 3398, 3399, 3654, 3655}, true, "a door of the door mechanism"},
        {doors, {3144, 3400, 3656, 2878, 2879, 3134, 3135}, true, "a door's leaf, shut or swung open"},
        {basic, {2952, 2953, 2954, 2955, 3209, 3210, 3211}, true, "a locked door's bar"},
        {moon, {5852, 5853, 5854, 6108, 6109, 6110, 6364, 6365, 6366, 5855, 5856, 6111, 6112, 6367, 6368}, true,
         "a moon gate, shut or rolled open"},
    };
    for (const auto& kind : pieces)
        for (int number : kind.numbers) {
            SCOPED_TRACE(std::string(kind.what) + " " + std::to_string(number));
            std::vector<UInt32> drawn;
            for (UInt32 c : pixels(kind.set, number))
                if (c != 0xFFFFFF) drawn.push_back(c);
            EXPECT_GE(drawn.size(), 32u) << "hardly drawn";
            if (drawn.size() < 32) continue;
            const std::set<UInt32> colours(drawn.begin(), drawn.end());
            EXPECT_GE(colours.size(), kind.outlined ? 4u : 3u) << "a flat fill";
            std::vector<double> l;
            for (UInt32 c : drawn) l.push_back(luma(c));
            std::sort(l.begin(), l.end());
            const double middle = l[l.size() / 2];
            const double bright = l[l.size() * 9 / 10];
            const auto dark = std::count_if(l.begin(), l.end(), [&](double v) { return v < bright * 0.4; });
            const auto light = std::count_if(l.begin(), l.end(), [&](double v) { return v > middle * 1.12; });
            EXPECT_GT(light, 0) << "not lit";
            if (kind.outlined) {
                EXPECT_GE(dark * 50, std::ptrdiff_t(drawn.size())) << "no dark outline";
            }
        }

    // The drawn pieces of doors: the room doors of "Castle Stone", the door
    // mechanism's frames and leaves, and the timber doorway of "Perrin's Wood".
    const std::set<UInt16> doorPieces = {20496, 20497, 20498, 20499, 20736, 20742, 20743, 20744, 20745, 20746, 20747,
                                         20748, 20749, 3142,  3143,  3398,  3399,  3654,  3655,  2878,  2879,  3134,
                                         3135,  21000, 21001, 21256, 21257, 21512, 21513};
    // Doors drawn by other pieces: the hedge gateways, an open arch in the
    // hedge drawn by the hedge's set over the opening, the sky showing
    // through it, and the way in at the back of the fireplace skull's mouth,
    // which the skull's jaw shows when it opens.
    const std::set<std::pair<std::string, int>> gateways = {
        {"Courtyard", 0}, {"Giant Tree", 3}, {"Ante Room ll", 0}};
    std::vector<SInt16> ids;
    const SInt16 count = mac::Count1Resources(kRoomRecordType);
    for (SInt16 i = 1; i <= count; ++i) {
        Handle h = mac::Get1IndResource(kRoomRecordType, i);
        SInt16 id = 0;
        mac::GetResInfo(h, &id, nullptr, nullptr);
        mac::ReleaseResource(h);
        ids.push_back(id);
    }
    int doorsSeen = 0;
    for (SInt16 id : ids) {
        Load(id);
        const std::string name(reinterpret_cast<char*>(room.name + 1), room.name[0]);
        for (SInt32 cell = 0; cell < room.NumPieces(); ++cell) {
            const UInt16 stamp = room.GetPiece(8, cell);
            if (stamp < 1792 || stamp > 1799 || gateways.count({name, stamp - 1792})) continue;
            ++doorsSeen;
            // The stamp lies in the opening's bottom-left cell. Each of the
            // four cells shows a part of a door, and they are four parts, not
            // one piece four times over (a jumble that reads as a cabinet).
            std::set<UInt16> parts;
            for (SInt32 c : {cell, cell + 1, cell - room.sizeX, cell - room.sizeX + 1}) {
                UInt16 drawn = 0;
                for (char layer = 2; layer <= 7; ++layer)
                    if (doorPieces.count(room.GetPiece(layer, c))) drawn = room.GetPiece(layer, c);
                EXPECT_NE(drawn, 0) << name << " door " << stamp - 1792 << ": cell (" << c % room.sizeX << ", "
                                    << c / room.sizeX << ") shows no door";
                parts.insert(drawn);
            }
            EXPECT_EQ(parts.size(), 4u) << name << " door " << stamp - 1792 << ": its cells repeat a piece";
        }
        room.Dispose();
    }
    EXPECT_GE(doorsSeen, 15);
}

// The slaves of "Trouble 3": the game draws their three heads 40 px apart
// from the marker 4040 (8 px wide, their middles 8 px left of its cell's
// right edge and on, their bottoms 10 px into the row below it); under each
// head lies a piece of their bodies, its shoulders drawn in the head's column
// just under it, the picture of bodies more than one flat colour.
TEST_F(BuiltRooms, TheSlavesKneelUnderTheHeadsTheGameHangsFromTheirMarker)
{
    Load(148);
    SInt32 marker = -1;
    for (SInt32 cell = 0; cell < room.sizeX * room.sizeY; ++cell)
        if (room.GetPiece(4, cell) == 4040) marker = cell;
    ASSERT_GE(marker, 0);
    SwitchFile(&levels);
    auto* picture = reinterpret_cast<mac::PicHandle>(mac::Get1NamedResource(kPictureType, P("Slaves")));
    ASSERT_NE(picture, nullptr);
    const DrawnPicture sheet(picture);
    mac::ReleaseResource(reinterpret_cast<Handle>(picture));
    ASSERT_TRUE(sheet.Ok());
    ASSERT_EQ(sheet.width, 4 * 32);
    const int row = marker / room.sizeX + 1, right = (marker % room.sizeX + 1) * 32;
    std::set<UInt32> colours;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "slave " << i);
        const int middle = right + 40 * i - 8;
        const UInt16 body = room.GetPiece(4, row * room.sizeX + middle / 32);
        ASSERT_GE(body, 4296);
        ASSERT_LE(body, 4299);
        const int x = (body - 4296) * 32 + middle % 32;
        for (int y = 32 + 10; y < 32 + 14; ++y) EXPECT_NE(sheet.At(x, y), 0xFFFFFFu) << "no shoulders at row " << y;
        for (int y = 32; y < 64; ++y)
            for (int dx = -6; dx <= 6; ++dx) colours.insert(sheet.At(x + dx, y));
    }
    EXPECT_GE(colours.size(), 6u);
}

// Every flame a torch stamp lights on the wall stands on what holds it: a
// small flame (stamp 14) has its base 8 pixels above its cell's foot, a big
// one (15) on the foot, both over the cell's middle column, and the pixels
// just under that base are drawn by a piece over the wall (a sconce, a
// torch in its bracket, a post), not the bare bricks. A torch of stamp 16
// brings its own handle.
TEST_F(BuiltRooms, EveryTorchFlameStandsOnItsHolder)
{
    // The colour a drawn layer over the wall shows at a room pixel.
    auto holderPixel = [&](SInt16 x, SInt16 y) { return DrawnPixel(x, y, {7, 6, 5, 4, 3}); };
    int torches = 0;
    SwitchFile(&levels);
    const SInt16 count = mac::Count1Resources(kRoomRecordType);
    std::vector<SInt16> ids;
    for (SInt16 i = 1; i <= count; ++i) {
        mac::Handle record = mac::Get1IndResource(kRoomRecordType, i);
        if (!record) continue;
        SInt16 id = 0;
        mac::GetResInfo(record, &id, nullptr, nullptr);
        mac::ReleaseResource(record);
        ids.push_back(id);
    }
    for (const SInt16 id : ids) {
        Load(id);
        const std::string name(reinterpret_cast<char*>(room.name + 1), room.name[0]);
        for (SInt32 cell = 0; cell < room.NumPieces(); ++cell) {
            const UInt16 stamp = room.GetPiece(8, cell);
            if (stamp != 14 && stamp != 15) continue;
            ++torches;
            const SInt16 left = SInt16(cell % room.sizeX * 32), top = SInt16(cell / room.sizeX * 32);
            const SInt16 base = SInt16(top + (stamp == 14 ? 24 : 32));
            int held = 0;
            for (SInt16 y = base; y < base + 3; ++y)
                for (SInt16 x = SInt16(left + 14); x <= left + 18; ++x) held += holderPixel(x, y) != kKeyColour16;
            EXPECT_GE(held, 10) << name << ": the flame of the torch stamp " << stamp << " in cell ("
                                << cell % room.sizeX << ", " << cell / room.sizeX << ") has nothing under it";
        }
    }
    EXPECT_GE(torches, 20) << "the castle's torches";
}

// ---------------------------------------------------------------------------
// The programs on sources changed on purpose

using namespace tooltest;

// A copy of the resources whose room "Long Hall" has `from` replaced by `to`.
class ChangedSources : public ::testing::Test {
protected:
    // Replaces `from` with `to` in a source under resources/rooms/ (by
    // default the room "Long Hall").
    void Change(const std::string& from, const std::string& to, const std::string& file = "levels/Long Hall.plist")
    {
        if (!copied) fs::copy(GH3_RESOURCES_PATH, resources.path(), fs::copy_options::recursive);
        copied = true;
        const fs::path room = fs::path(resources.path()) / "rooms" / file;
        std::ifstream in(room);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const std::size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        std::ofstream(room, std::ios::trunc) << s;
    }
    Outcome Build()
    {
        return RunCommand("ASAN_OPTIONS=detect_leaks=0 " + Quoted(GH3_DATABUILDER_PATH) + " " +
                          Quoted(resources.path()) + " " + Quoted(data.path()));
    }
    Outcome Check() { return RunCommand(Quoted(GH3_DATACHECK_PATH) + " " + Quoted(data.path())); }

    TempFolder resources;
    TempFolder data;
    bool copied = false;
};

TEST_F(ChangedSources, TheCheckFindsAnUncoveredPieceAndAnExitToNowhere)
{
    // Piece 0x5300 lies past every set; room 999 does not exist.
    Change("<key>Right</key>\n\t\t<integer>131</integer>",
           "<key>Right</key>\n\t\t<integer>999</integer>");
    Change("<key>S</key>", "<key>V</key>\n\t\t<integer>21248</integer>\n\t\t<key>S</key>");
    Change("<string>#...........---....#</string>", "<string>#...........---..V.#</string>");
    ASSERT_EQ(Build().status, 0);
    const Outcome run = Check();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("Long Hall\": no loaded piece set covers piece 21248"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("leads to room 999"), std::string::npos) << run.output;
}

TEST_F(ChangedSources, TheCheckFindsADoorDrawnARowAboveItsFloor)
{
    // "Stone Stair"'s door as it once was: one door piece in the top row of
    // its opening, the row under it open air over the landing.
    Change("<string>...cd...............</string>\n\t\t<string>...ef...............</string>",
           "<string>...c................</string>\n\t\t<string>....................</string>",
           "levels/Stone Stair.plist");
    ASSERT_EQ(Build().status, 0);
    const Outcome run = Check();
    EXPECT_NE(run.status, 0);
    for (const char* cell : {"(3, 8)", "(4, 8)"})
        EXPECT_NE(run.output.find(std::string("\"Stone Stair\": door 0 (stamp in (3, 8)) stands above its floor: its "
                                              "bottom row is 7 and cell ") +
                                  cell + " under it is no floor"),
                  std::string::npos)
            << run.output;
}

struct BadSource {
    const char* from;
    const char* to;
    const char* message;
    const char* file = "levels/Long Hall.plist";
};

class RefusedSources : public ChangedSources, public ::testing::WithParamInterface<BadSource> {};

TEST_P(RefusedSources, TheBuilderFailsAndSaysWhy)
{
    Change(GetParam().from, GetParam().to, GetParam().file);
    const Outcome run = Build();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, RefusedSources,
    ::testing::Values(BadSource{"<string>#...........---....#</string>", "<string>#...........---...#</string>",
                                "Layer 4 is not 20 x 14 cells"},
                      BadSource{"<string>#...........---....#</string>", "<string>#...........---..?.#</string>",
                                "'?' in layer 4 is not in the legend"},
                      BadSource{"<key>Resource ID</key>\n\t<integer>130</integer>",
                                "<key>Resource ID</key>\n\t<integer>12</integer>", "needs a resource ID from 128"},
                      // A set's PNG sheet: missing, outside the set's folder, not a PNG of the sheet's size.
                      BadSource{"<string>Perrin's Wood.png</string>", "<string>Perrin's Birch.png</string>",
                                "the sheet \"Perrin's Birch.png\" is missing or empty", "sets/Perrin's Wood.plist"},
                      BadSource{"<string>Perrin's Wood.png</string>", "<string>../sets/Perrin's Wood.png</string>",
                                "\"Sheet\" must name a file beside the set", "sets/Perrin's Wood.plist"},
                      BadSource{"<string>Perrin's Wood.png</string>", "<string>Perrin's Wood.plist</string>",
                                "is not a PNG image of 320 x 96 pixels", "sets/Perrin's Wood.plist"}));

}  // namespace
