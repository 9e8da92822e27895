// What the tests of the creature activators share: a room of 20 x 30 cells
// (640 x 960 px) with no mask until a test paints one, every frame 32 x 32,
// the view at (0, 240) so that rows 5, 6, 23 and 24 lie in the band between
// the view and the action rect, every pool the activators fill off, no piece
// tags, and the skill, the random seed and the hero's rects put back after
// the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/PLISTs.h"
#include "engine/core/ProgramUtils.h"
#include "game/creatures/Creatures.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace activatortest {

constexpr SInt16 kColumns = 20, kRows = 30;

inline SInt32 Cell(SInt16 column, SInt16 row)
{
    return SInt32(row) * kColumns + column;
}
inline Rect CellRect(SInt16 column, SInt16 row)
{
    return Rect{SInt16(row * 32), SInt16(column * 32), SInt16(row * 32 + 32), SInt16(column * 32 + 32)};
}
inline SInt16 CentreH(const Rect& r)
{
    return SInt16(r.left + (r.right - r.left) / 2);
}
inline SInt16 CentreV(const Rect& r)
{
    return SInt16(r.top + (r.bottom - r.top) / 2);
}

// Every pool an activator fills empty, the generators off, the slaves gone.
inline void AllPoolsOff()
{
    herotest::AllOff(_PEST);
    herotest::AllOff(_CROW);
    herotest::AllOff(_MUTANT);
    herotest::AllOff(_EYE);
    herotest::AllOff(_BROOM);
    herotest::AllOff(_ENEMY);
    herotest::AllOff(_BOSS);
    herotest::AllOff(_HENCH);
    herotest::AllOff(_GUARD);
    herotest::AllOff(_STALAC);
    herotest::AllOff(_TORCH);
    herotest::AllOff(_WEAP);
    herotest::AllOff(_LIFT);
    herotest::AllOff(_SPEC);
    herotest::AllOff(_ITEM);
    herotest::AllOff(_EXTRA);
    herotest::AllOff(_FLY);
    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
    SLAVES.present = 0;
}

// The n draws SubRandom makes next from the current seed, without making them.
inline std::vector<UInt32> NextDraws(int n)
{
    UInt32 seed = mainSEED;
    std::vector<UInt32> draws;
    for (int i = 0; i < n; ++i) draws.push_back(UInt32(SubRandom_Seed(&seed)));
    return draws;
}

class ActivatorRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPL.level = &mainLEVEL;
        SizeEveryFrame(32, 32);
        mainLEVEL.destRect = Rect{0, 0, 480, 640};
        mainLEVEL.SetActionHV(64, 64);
        mainLEVEL.SetXY(0, 240);
        pieceROW = kColumns;
        AllPoolsOff();
        LevelExtra& extra = levelEXTRA;
        extra.snakeTimer = extra.creatureTimer = 0;
        extra.hasWater = extra.hasTangledRoots = 0;
        std::memset(extra.flyerKind, 0, sizeof extra.flyerKind);
        extra.piecesTag = &pieces;
        heroFILE.skill = 0;
        HERO.rect = HERO.realRect = Rect{0, 0, 10, 10};
        mainSEED = 12345;
    }
    void TearDown() override
    {
        AllPoolsOff();
        levelEXTRA.piecesTag = nullptr;
        heroFILE.skill = savedSkill;
        mainSEED = savedSeed;
        HERO.rect = savedHeroRect;
        HERO.realRect = savedHeroReal;
        pieceROW = savedPieceRow;
    }
    // Every slot of the pool on, so that nothing more fits.
    template <typename T>
    static void Fill(Array<T>& pool)
    {
        for (UInt32 i = 0; i < pool.Size(); ++i) pool[i].on = 1;
    }
    static void FillGenerators()
    {
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 1;
    }

    static void Stamp(SInt16 column, SInt16 row, UInt16 stamp) { mainLEVEL.SetPiece(8, Cell(column, row), stamp); }
    static UInt16 StampAt(SInt16 column, SInt16 row) { return mainLEVEL.GetPiece(8, Cell(column, row)); }
    // Cell (column, row) of layer 3 solid (class 255) from `top` pixels below
    // its top edge down: the floor's surface lies at row * 32 + top.
    void Floor(SInt16 column, SInt16 row, SInt16 top = 0)
    {
        const SInt16 tile = SInt16(10 + top);
        room.PaintMask(tile, [top](int, int y) { return UInt8(y >= top ? 255 : 0); });
        room.Put(3, column, row, tile);
    }
    // A solid floor along the whole of `row`.
    void FloorRow(SInt16 row)
    {
        for (SInt16 c = 0; c < kColumns; ++c) Floor(c, row);
    }
    // The "Generator" group of the cell's tags, with a dictionary for the
    // skill when `skillDict` is set ("Count" in it when count >= 0).
    PlistTag* GeneratorTags(SInt32 cell, bool skillDict = true, int count = -1)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%d", int(cell));
        PlistTag* group = pieces.NewDictionary(name)->NewDictionary("Generator");
        if (skillDict) {
            PlistTag* skill = group->NewDictionary("Beginner");
            if (count >= 0) {
                char value[16];
                std::snprintf(value, sizeof value, "%d", count);
                skill->NewTag("integer", "Count", value);
            }
        }
        return group;
    }
    // The generators that are on.
    static std::vector<Generator*> Generators()
    {
        std::vector<Generator*> out;
        for (UInt32 i = 0; i < _GENER.Size(); ++i)
            if (_GENER[i].enabled) out.push_back(&_GENER[i]);
        return out;
    }
    template <typename T>
    static int CountOn(Array<T>& pool)
    {
        int n = 0;
        for (UInt32 i = 0; i < pool.Size(); ++i) n += pool[i].on ? 1 : 0;
        return n;
    }

    herotest::SavedApplRoom savedAppl;
    RoomFixture room{kColumns, kRows};
    PlistTag pieces;
    SInt8 savedSkill = heroFILE.skill;
    UInt32 savedSeed = mainSEED;
    Rect savedHeroRect = HERO.rect, savedHeroReal = HERO.realRect;
    SInt16 savedPieceRow = pieceROW;
};

}  // namespace activatortest
