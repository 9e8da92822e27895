// Room services of the room entry: the bounded piece write.
#include "game/rooms/RoomEntry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Crypt.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/SpritesGH.h"
#include "tests/engine/ResourceFileFixture.h"
#include "tests/game/RoomFixture.h"

namespace {

// A 5 x 4 cell room: the write lands only on a cell of the room reached
// without leaving the given cell's row sideways.
TEST(SetPieceSafe, WritesOnlyInsideTheRoomAndTheRow)
{
    RoomFixture room(5, 4);
    const struct {
        SInt32 cell;
        SInt16 dx, dy;
        SInt32 target;  // -1: nothing written
    } cases[] = {
        {7, 0, 0, 7},   {7, 1, 0, 8},   {7, -2, 0, 5},
        {7, 0, 1, 12},  {7, 1, -1, 3},  {9, 1, 0, -1},  // past the row's end
        {5, -1, 0, -1},                                 // before its start
        {2, 0, -1, -1},                                 // above the room
        {17, 0, 1, -1},                                 // below it
        {20, 0, 0, -1}, {-1, 1, 0, -1},                 // not a cell of the room
    };
    for (const auto& c : cases) {
        for (SInt32 i = 0; i < mainLEVEL.NumPieces(); ++i) mainLEVEL.SetPiece(6, i, 0);
        SetPiece_Safe(6, c.cell, c.dx, c.dy, 77, 0);
        for (SInt32 i = 0; i < mainLEVEL.NumPieces(); ++i)
            EXPECT_EQ(mainLEVEL.GetPiece(6, i), i == c.target ? 77 : 0) << c.cell << " " << c.dx << "," << c.dy;
    }
    // Redrawing a room that has no view yet writes the piece all the same.
    SetPiece_Safe(6, 7, 0, 0, 5, 1);
    EXPECT_EQ(mainLEVEL.GetPiece(6, 7), 5);
}

}  // namespace

namespace {

// The options record of a custom levels file, stored scrambled as the level
// editor stores it.
class LevelsOptionsTest : public enginefiletest::ResourceFileTest {
protected:
    void Store(enginefiletest::Bytes plain)
    {
        CryptData(reinterpret_cast<char*>(plain.data()), SInt32(plain.size()), OptionsCryptKey());
        AddRaw(mac::FourCC("data"), 128, "Options", plain);
    }
    // A record of `size` bytes: flags 5, the key "KEY" and the first room
    // "Tower" where they fit, the rest zero.
    static enginefiletest::Bytes Record(std::size_t size, UInt8 keyLength = 3, UInt8 roomLength = 5)
    {
        enginefiletest::Bytes b(size, 0);
        const char key[] = "KEY", room[] = "Tower";
        if (size > 0) b[0] = 5;
        if (size > 1) b[1] = keyLength;
        for (std::size_t i = 0; i < 3 && 2 + i < size; ++i) b[2 + i] = UInt8(key[i]);
        if (size > 33) b[33] = roomLength;
        for (std::size_t i = 0; i < 5 && 34 + i < size; ++i) b[34 + i] = UInt8(room[i]);
        return b;
    }
    static std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
};

TEST_F(LevelsOptionsTest, ReadsWhatTheRecordHoldsAndNothingPastIt)
{
    const struct {
        const char* what;
        enginefiletest::Bytes record;
        LevelsOptions result;
        const char* key;
        const char* room;
    } cases[] = {
        {"whole", Record(65), kOptionsComplete, "KEY", "Tower"},
        {"longer", Record(80), kOptionsComplete, "KEY", "Tower"},
        {"40 bytes", Record(40), kOptionsKeyOnly, "KEY", ""},
        {"32 bytes", Record(32), kOptionsUnreadable, "", ""},
        {"room length 200", Record(65, 3, 200), kOptionsKeyOnly, "KEY", ""},
        {"key length 200", Record(65, 200, 5), kOptionsComplete, "", "Tower"},
        {"empty room", Record(65, 3, 0), kOptionsKeyOnly, "KEY", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mac::Handle old = mac::Get1NamedResource(mac::FourCC("data"), "Options"_p);
        if (old) {
            mac::RemoveResource(old);
            mac::DisposeHandle(old);
        }
        Store(c.record);
        EXPECT_EQ(ReadLevelsOptions(), c.result);
        EXPECT_EQ(Text(filePREFS.levelKey), c.key);
        EXPECT_EQ(Text(filePREFS.firstRoom), c.room);
        EXPECT_EQ(filePREFS.flags, c.record.size() ? 5 : 0);
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(LevelsOptionsTest, AFileWithoutTheRecordIsUnreadableSilently)
{
    filePREFS.firstRoom[0] = 3;
    EXPECT_EQ(ReadLevelsOptions(), kOptionsUnreadable);
    EXPECT_EQ(filePREFS.firstRoom[0], 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

}  // namespace

namespace {

// Living mutants and generators are switched off and give their marker
// stamps back to layer 8; a saved cell of 65535 or outside the room gives
// nothing back.
TEST(ReplaceStampsTest, PutsBackTheStampsOfWhatIsOn)
{
    RoomFixture room(5, 4);
    SpriteGH& a = _MUTANT[7];
    SpriteGH& b = _MUTANT[0];
    SpriteGH& off = _MUTANT[3];
    a.on = b.on = 1;
    a.markerCell = 6;
    a.markerPiece = 2060;
    b.markerCell = -1;  // 65535: none
    b.markerPiece = 2061;
    off.on = 0;
    off.markerCell = 7;
    off.markerPiece = 2062;
    Generator& g = _GENER[15];
    Generator& far = _GENER[2];
    g.enabled = far.enabled = 1;
    g.stampCell = 19;
    g.stamp = 1300;
    far.stampCell = 20;  // past the room's 20 cells
    far.stamp = 1301;

    ReplaceStamps();
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
        const UInt16 want = cell == 6 ? 2060 : cell == 19 ? 1300 : 0;
        EXPECT_EQ(mainLEVEL.GetPiece(8, cell), want) << cell;
    }
    EXPECT_EQ(a.on + b.on + g.enabled + far.enabled, 0);
    EXPECT_EQ(mutantNum, -1);
    EXPECT_EQ(generNum, -1);
}

}  // namespace
