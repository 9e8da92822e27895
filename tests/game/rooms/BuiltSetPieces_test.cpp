// The keep's set pieces and the fills round them as the built game loads
// them: each is drawn as a shaded picture (the loaded sheet's pixels of the
// piece: several tones, no one tone over most of it), and the witch's
// cauldron stands on the floor beside her, where the game places her.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {

#if defined(GH3_DATA_FOLDER)

namespace setpieces {

// The loaded set of the current room that covers the piece, or null.
PieceSet* SetOf(UInt16 piece)
{
    for (SInt16 slot = 0; slot < mainLEVEL.numPsets; ++slot) {
        PieceSet* set = mainLEVEL.pset[UInt32(slot)];
        if (set && set->Covers(piece)) return set;
    }
    return nullptr;
}

// The drawn pixels of a piece in its set's loaded sheet (the key colour left
// out); none when the set's sheet is not loaded.
std::vector<UInt16> DrawnPixels(UInt16 piece)
{
    std::vector<UInt16> out;
    PieceSet* set = SetOf(piece);
    if (!set || !set->pixmap || set->hidden) return out;
    const Rect r = set->PieceRect(set->LocalPiece(piece));
    const auto* base = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(set->pixmap));
    const SInt32 rowBytes = mac::GetPixRowBytes(set->pixmap);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const UInt16 p = reinterpret_cast<const UInt16*>(base + SInt32(y) * rowBytes)[x] & 0x7FFF;
            if (p != 0x7FFF) out.push_back(p);
        }
    return out;
}

}  // namespace setpieces

struct SetPieceRoom {
    const char* room;
    std::vector<UInt16> pieces;
};

class BuiltSetPiecesTest : public BuiltRoomTest<SetPieceRoom> {
protected:
    const char* Room() const override { return GetParam().room; }
};

// Each piece shows a picture: a good part of its cell drawn, in four tones
// or more, and no one tone over three quarters of what is drawn (a flat
// fill, a plain block of one colour with a lit edge, reads as no thing at
// all).
TEST_P(BuiltSetPiecesTest, EachPieceIsAShadedPictureNotAFlatFill)
{
    for (const UInt16 piece : GetParam().pieces) {
        const std::vector<UInt16> drawn = setpieces::DrawnPixels(piece);
        EXPECT_GE(drawn.size(), 32u * 32u / 8) << "piece " << piece << " is not drawn (or its set not loaded)";
        if (drawn.empty()) continue;
        std::map<UInt16, std::size_t> tones;
        for (const UInt16 p : drawn) ++tones[p];
        std::size_t most = 0;
        UInt16 flat = 0;
        for (const auto& [tone, count] : tones)
            if (count > most) most = count, flat = tone;
        EXPECT_GE(tones.size(), 4u) << "piece " << piece;
        EXPECT_LE(most * 4, drawn.size() * 3) << "piece " << piece << ": the tone " << std::hex << flat << std::dec << " over " << most << " of "
                                          << drawn.size() << " drawn pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(
    KeepRooms, BuiltSetPiecesTest,
    ::testing::Values(SetPieceRoom{"Cauldron Room", {15244, 15245}}, SetPieceRoom{"Wizard's Study", {8615, 8616, 8617}},
                      SetPieceRoom{"Library", {8138}},
                      SetPieceRoom{"Laboratory", {16073, 15563, 15564, 15565, 15561, 15817, 16074, 16075}},
                      SetPieceRoom{"Ante Room ll",
                                   {17124, 17125, 17126, 17127, 17381, 17382, 7782, 7783, 8038, 8039,
                                    8040, 8809, 9065}},
                      SetPieceRoom{"Stone Stair", {1408}}, SetPieceRoom{"Skull Passage", {18316, 18317, 18318}},
                      SetPieceRoom{"Trouble 2", {7720, 7721, 7976, 7977}}, SetPieceRoom{"Perrin's House", {20999}}),
    [](const ::testing::TestParamInfo<SetPieceRoom>& info) {
        std::string name;
        for (const char* c = info.param.room; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

class BuiltCauldronTest : public BuiltRoomTest<int> {
protected:
    const char* Room() const override { return "Cauldron Room"; }
};

// The witch stirs her cauldron: cells of the set "Cauldron" drawn on the
// room's layers right beside her, on her floor, their pictures reaching
// down to it, and the set's sheet loaded (a hidden set's never is).
TEST_F(BuiltCauldronTest, TheWitchsCauldronStandsOnTheFloorBesideHer)
{
    game.PlayUntil({}, 30, [] { return false; });
    const Boss* witch = nullptr;
    for (UInt32 i = 0; i < _BOSS.Size(); ++i)
        if (_BOSS[i].kind == 13) witch = &_BOSS[i];
    ASSERT_NE(witch, nullptr) << "no witch in the room";
    const SInt16 floorY = witch->rect.bottom;
    int cauldronCells = 0;
    for (SInt16 x = SInt16(witch->rect.right + 4); x < witch->rect.right + 4 + 64; x += 32) {
        const SInt32 cell = mainLEVEL.GetPieceNumber(x, SInt16(floorY - 4));
        UInt16 piece = 0;
        for (char layer = 1; layer <= 7 && piece == 0; ++layer) {
            const UInt16 p = mainLEVEL.GetPiece(layer, cell);
            const PieceSet* set = p ? setpieces::SetOf(p) : nullptr;
            if (set && set->name[0] == 8 && std::memcmp(set->name + 1, "Cauldron", 8) == 0) piece = p;
        }
        if (piece == 0) continue;
        ++cauldronCells;
        EXPECT_EQ(setpieces::SetOf(piece)->hidden, 0) << "a hidden set's sheet is never loaded";
        EXPECT_GE(setpieces::DrawnPixels(piece).size(), 32u * 32u / 4) << piece;
        EXPECT_GE(mainLEVEL.GetMaskPixel8(x, SInt16(floorY + 2), 4, 0), 140) << "no floor under the cauldron at x " << x;
    }
    EXPECT_EQ(cauldronCells, 2) << "the cauldron's two pieces beside the witch (her right edge at "
                                << witch->rect.right << ", feet at " << floorY << ")";
}

#endif

}  // namespace
