// The room's extra data: the extra text read into the exit tables and
// written back, the older binary form, the room's stair pieces and piece-set
// flags, and the layer check of play.
#include "game/rooms/LevelExtraData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/PLISTs.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/shell/GameRecords.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

// Replaces the room's extra block by `bytes`.
void SetExtra(Level& room, const std::string& bytes)
{
    if (room.extraData) mac::DisposeHandle(room.extraData);
    room.extraData = mac::NewHandleClear(SInt32(bytes.size()));
    if (!bytes.empty()) std::memcpy(*room.extraData, bytes.data(), bytes.size());
}

std::string Extra(const Level& room)
{
    return std::string(*room.extraData, std::size_t(mac::GetHandleSize(room.extraData)));
}

// An extra text as the level editor writes it: a root dictionary, tabs, CR.
std::string DictText(const std::string& body)
{
    return "<dict>\r" + body + "</dict>\r";
}
std::string Int(const char* key, const char* value)
{
    return std::string("\t\t<key>") + key + "</key>\r\t\t<integer>" + value + "</integer>\r";
}
std::string Dict(const char* key, const std::string& body)
{
    return std::string("\t<key>") + key + "</key>\r\t<dict>\r" + body + "\t</dict>\r";
}

class ExtraText : public ::testing::Test {
protected:
    ExtraText() { room.Init(4, 3, 9, 0); }
    ~ExtraText() override { room.Dispose(); }
    Level room;
    LevelExtra extra;
};

// 40000 reads as -25536 and is written out again as 40000; "65535" is -1 and
// comes back as "65535"; a missing "Door5" reads 0 and is written as 0; keys
// the game does not know stay in the text.
TEST_F(ExtraText, RoundTripKeepsUnsignedRoomNumbersAndAddsMissingKeys)
{
    std::string exits;
    for (const char* key : {"Right", "Top", "Bottom", "Door1", "Door2", "Door3", "Left2", "Right2", "Top2", "Bottom2",
                            "Door4", "Door6", "Door7"})
        exits += Int(key, "7");
    std::string text = DictText(Dict("Exits", Int("Left", "40000") + Int("Door0", "65535") + exits) +
                                Dict("Editor", Int("Zoom", "3")) +
                                Dict("Pieces",
                                     "\t\t<key>12</key>\r\t\t<dict>\r"
                                     "\t\t\t<key>Note</key>\r\t\t\t<string>Hello there</string>\r"
                                     "\t\t</dict>\r"));
    SetExtra(room, text);
    extra.doorExit[5] = 99;
    GH3_LoadLevelExtra(&room, &extra);
    EXPECT_EQ(extra.sideExit[0], -25536);
    EXPECT_EQ(extra.doorExit[0], -1);
    EXPECT_EQ(extra.sideExit[1], 7);
    EXPECT_EQ(extra.doorExit[5], 0);
    EXPECT_EQ(extra.doorExit[7], 7);
    ASSERT_NE(extra.piecesTag, nullptr);
    PlistTag* door5 = extra.plist.FindDictionary("Exits", 0)->FindTag("integer", "Door5", 0);
    ASSERT_NE(door5, nullptr);
    EXPECT_EQ(door5->value[0], 1);
    EXPECT_EQ(door5->value[1], '0');

    GH3_SaveLevelExtra(&room, &extra);
    const std::string saved = Extra(room);
    EXPECT_NE(saved.find("<key>Left</key>\r\t\t<integer>40000</integer>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<key>Door0</key>\r\t\t<integer>65535</integer>"), std::string::npos);
    EXPECT_NE(saved.find("<key>Door5</key>\r\t\t<integer>0</integer>"), std::string::npos);
    EXPECT_NE(saved.find("<key>Zoom</key>"), std::string::npos);
    EXPECT_NE(saved.find("<string>Hello there</string>"), std::string::npos);
    EXPECT_NE(saved.find("<key>ResizeOrigin</key>"), std::string::npos);
    EXPECT_EQ(mac::GetHandleSize(room.extraData), SInt32(saved.size()));

    LevelExtra again;
    GH3_LoadLevelExtra(&room, &again);
    for (UInt32 i = 0; i < 4; ++i) {
        EXPECT_EQ(again.sideExit[i], extra.sideExit[i]);
        EXPECT_EQ(again.sideExit2[i], extra.sideExit2[i]);
    }
    for (UInt32 i = 0; i < 8; ++i) EXPECT_EQ(again.doorExit[i], extra.doorExit[i]) << i;
}

// Every 16-bit value of every table survives a write and a read.
TEST_F(ExtraText, EveryTableValueSurvivesTheRoundTrip)
{
    const SInt16 values[] = {0, 1, -1, 32767, -32768, -25536, 129};
    SetExtra(room, "");
    GH3_LoadLevelExtra(&room, &extra);
    for (SInt16 v : values) {
        SCOPED_TRACE(v);
        for (UInt32 i = 0; i < 4; ++i) extra.sideExit[i] = extra.sideExit2[i] = SInt16(v + i);
        for (UInt32 i = 0; i < 8; ++i) extra.doorExit[i] = SInt16(v - i);
        extra.originH = v;
        extra.originV = SInt16(-v);
        GH3_SaveLevelExtra(&room, &extra);
        LevelExtra back;
        GH3_LoadLevelExtra(&room, &back);
        for (UInt32 i = 0; i < 4; ++i) {
            EXPECT_EQ(back.sideExit[i], SInt16(v + i));
            EXPECT_EQ(back.sideExit2[i], SInt16(v + i));
        }
        for (UInt32 i = 0; i < 8; ++i) EXPECT_EQ(back.doorExit[i], SInt16(v - i));
        EXPECT_EQ(back.originH, v);
        EXPECT_EQ(back.originV, SInt16(-v));
    }
}

// A text without "Exits" keeps the tables of the room before; one without a
// root dictionary gives an empty tree; the fall room is emptied either way.
TEST_F(ExtraText, RoomsWithoutExitsKeepTheTablesBefore)
{
    SetExtra(room, DictText(Dict("Exits", Int("Left", "5") + Int("Door3", "9"))));
    GH3_LoadLevelExtra(&room, &extra);
    for (const std::string& text :
         {DictText(Dict("Other", Int("Left", "1"))), std::string("no tree at all"), std::string()}) {
        SCOPED_TRACE(text);
        std::strcpy(reinterpret_cast<char*>(extra.fallRoom), "\x04Hall");
        SetExtra(room, text);
        GH3_LoadLevelExtra(&room, &extra);
        EXPECT_EQ(extra.sideExit[0], 5);
        EXPECT_EQ(extra.doorExit[3], 9);
        EXPECT_EQ(extra.piecesTag, nullptr);
        EXPECT_EQ(extra.fallRoom[0], 0);
        EXPECT_EQ(extra.plist.FindDictionary("Exits", 0), nullptr);
    }
    // A key of another kind reads as missing and is added as integer 0.
    SetExtra(room, DictText(Dict("Exits", "\t\t<key>Left</key>\r\t\t<string>12</string>\r")));
    GH3_LoadLevelExtra(&room, &extra);
    EXPECT_EQ(extra.sideExit[0], 0);
}

// The older binary form: sixteen words, then the origin in a block of 36
// bytes; a block of 32 bytes grows to 36 with the origin 0; a shorter block
// gives only the whole words it holds.
TEST_F(ExtraText, OldBinaryFormReadsOnlyWhatTheBlockHolds)
{
    auto block = [](int bytes) {
        std::string b;
        for (int i = 0; i < bytes; ++i) b += char(i % 2 ? i / 2 + 1 : 0);  // word n reads n + 1
        return b;
    };
    struct Case {
        int bytes;
        int words;    // exit words read
        bool origin;  // origin read from the block
        int grownTo;
    } const cases[] = {{36, 16, true, 36},  {40, 16, true, 40}, {32, 16, false, 36},
                       {34, 16, false, 34}, {11, 5, false, 11}, {0, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        for (UInt32 i = 0; i < 4; ++i) extra.sideExit[i] = extra.sideExit2[i] = -7;
        for (UInt32 i = 0; i < 8; ++i) extra.doorExit[i] = -7;
        extra.originH = extra.originV = -7;
        extra.fallRoom[0] = 3;
        SetExtra(room, block(c.bytes));
        GH3_LoadLevelExtra_Old(&room, &extra);
        const SInt16 order[16] = {extra.sideExit[0],  extra.sideExit[1],  extra.sideExit[2],  extra.sideExit[3],
                                  extra.doorExit[0],  extra.doorExit[1],  extra.doorExit[2],  extra.doorExit[3],
                                  extra.sideExit2[0], extra.sideExit2[1], extra.sideExit2[2], extra.sideExit2[3],
                                  extra.doorExit[4],  extra.doorExit[5],  extra.doorExit[6],  extra.doorExit[7]};
        for (int w = 0; w < 16; ++w) EXPECT_EQ(order[w], w < c.words ? w + 1 : -7) << w;
        EXPECT_EQ(extra.originH, c.origin ? 17 : c.bytes == 32 ? 0 : -7);
        EXPECT_EQ(extra.originV, c.origin ? 18 : c.bytes == 32 ? 0 : -7);
        EXPECT_EQ(mac::GetHandleSize(room.extraData), c.grownTo);
        EXPECT_EQ(extra.fallRoom[0], 0);
    }
}

// A loaded piece set of `count` pieces from basePiece, 16 to a row, with the
// given property at `stairAt` (-1: none).
PieceSet* StairSet(UInt16 basePiece, SInt16 count, SInt16 stairAt)
{
    auto* set = new PieceSet;
    set->basePiece = basePiece;
    set->piecesH = 16;
    set->piecesV = SInt16((count + 15) / 16);
    set->numPieces = count;
    set->propTable.ManualInit(UInt32(count));
    for (SInt16 i = 0; i < count; ++i) set->propTable[UInt32(i)] = 1;
    if (stairAt >= 0) set->propTable[UInt32(stairAt)] = 249;
    return set;
}

// The stair pieces are the piece before the first property-249 piece and that
// piece, from the first set in the room's order that has one.
TEST_F(ExtraText, StairPiecesComeFromTheFirstSetWithAStairPiece)
{
    struct Case {
        const char* what;
        SInt16 stairs[3];  // per set: index of its 249 piece, -1 none
        UInt16 first, second;
    } const cases[] = {
        {"none", {-1, -1, -1}, 0, 0},
        {"second set", {-1, 20, 5}, 0x0303, 0x0304},  // indexes 19 and 20 of the set at 0x0200: row 1
        {"first set wins", {3, 20, -1}, 0x0102, 0x0103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room.numPsets = 3;
        for (UInt32 s = 0; s < 3; ++s) room.pset[s] = StairSet(UInt16(0x0100 * (s + 1)), 40, c.stairs[s]);
        extra.stairPiece[0] = extra.stairPiece[1] = 77;
        SetExtra(room, "");
        GH3_LoadLevelExtra(&room, &extra);
        EXPECT_EQ(extra.stairPiece[0], c.first);
        EXPECT_EQ(extra.stairPiece[1], c.second);
        for (UInt32 s = 0; s < 3; ++s) {
            room.pset[s]->Release();
            room.pset[s] = nullptr;
        }
    }
    room.numPsets = 0;
}

TEST_F(ExtraText, PieceSetNamesSetTheRoomFlagsCaseSensitively)
{
    struct Case {
        std::vector<const char*> sets;
        UInt8 water, roots;
    } const cases[] = {
        {{"Castle", "Water"}, 1, 0},
        {{"water", "Tangled roots"}, 0, 0},
        {{"Tangled Roots"}, 0, 1},
        {{"Water", "Tangled Roots"}, 1, 1},
    };
    for (const Case& c : cases) {
        room.psetName.ManualInit(UInt32(c.sets.size()));
        for (UInt32 i = 0; i < c.sets.size(); ++i) {
            room.psetName[i][0] = UInt8(std::strlen(c.sets[i]));
            std::memcpy(room.psetName[i] + 1, c.sets[i], room.psetName[i][0]);
        }
        room.numPsets = SInt16(c.sets.size());
        extra.inLaboratory = 1;
        GH3_CheckPieceSets(&room, &extra);
        EXPECT_EQ(extra.hasWater, c.water) << c.sets[0];
        EXPECT_EQ(extra.hasTangledRoots, c.roots) << c.sets[0];
        EXPECT_EQ(extra.inLaboratory, 0);
    }
    room.numPsets = 0;
}

// Play reads layers 2 to 8 unchecked: a room with fewer than nine is refused
// with the damaged-room alert.
TEST(PlayLayers, RoomsWithFewerThanNineLayersAreRefused)
{
    for (SInt16 layers : {0, 1, 8, 9, 10}) {
        Level room;
        room.Init(2, 2, layers, 0);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        EXPECT_EQ(CheckPlayLayers(room), layers >= 9 ? 0 : -1) << layers;
        mac::ReporterSetEcho(true);
        EXPECT_EQ(mac::ReporterCount(), layers >= 9 ? 0 : 1) << layers;
        room.Dispose();
    }
}

}  // namespace
