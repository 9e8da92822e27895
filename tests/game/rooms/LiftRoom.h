// What the tests of the lifts share: a 20 x 15 cell room (640 x 480) with
// mask 1 solid wall and mask 2 water, every frame 32 x 32 but the platforms'
// (large 64 x 16, small 32 x 16), no lift, stopper or piece tags, the hero
// off and riding nothing, and the splashes the lifts spawn kept in `splashes`.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Appl.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/ExitZones.h"
#include "game/rooms/LevelExtraData.h"
#include "game/rooms/Lifts.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace lifttest {

constexpr SInt16 kWall = 1;   // mask: solid wall
constexpr SInt16 kWater = 2;  // mask: water

inline Rect CellRect(SInt16 column, SInt16 row)
{
    return Rect{SInt16(row * 32), SInt16(column * 32), SInt16(row * 32 + 32), SInt16(column * 32 + 32)};
}
inline SInt32 Cell(SInt16 column, SInt16 row)
{
    return SInt32(row) * 20 + column;
}

// A splash in _EXTRA: its centre column and bottom row (the point it stands
// on), kind and scale.
struct Splash {
    SInt16 h, v, kind;
    SInt32 scale;
};

class LiftRoom : public ::testing::Test {
protected:
    // The splashes on in _EXTRA, highest slot (the first made) first.
    static std::vector<Splash> Splashes()
    {
        std::vector<Splash> out;
        for (SInt32 i = SInt32(_EXTRA.Size()) - 1; i >= 0; --i) {
            const SpriteGH& s = _EXTRA[UInt32(i)];
            if (s.on && s.action == splashFRAME_ID)
                out.push_back({CentreX(s.rect), s.rect.bottom, SInt16(s.kind), s.scale});
        }
        return out;
    }

    void SetUp() override
    {
        savedLevel = APPL.level;
        APPL.level = &mainLEVEL;
        SizeEveryFrame(32, 32);
        SizeFrame(platformFRAME[0], 32, 16);
        SizeFrame(platformFRAME[1], 64, 16);
        room.FillMask(kWall, 255);
        room.FillMask(kWater, 6);
        mainLEVEL.SetXY(0, 0);
        herotest::AllOff(_LIFT);
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].Reset();
        ClearStoppers();
        levelEXTRA.plist.DeleteChildren();
        levelEXTRA.piecesTag = nullptr;
        HERO.Reset();
        HERO.on = 0;
        savedSkill = heroFILE.skill;
        herotest::AllOff(_EXTRA);
    }
    void TearDown() override
    {
        herotest::AllOff(_LIFT);
        for (SpriteClass* s = firstSPRITE; s; s = s->links.next)
            if (s->platform) s->platform = nullptr;
        ClearStoppers();
        levelEXTRA.plist.DeleteChildren();
        levelEXTRA.piecesTag = nullptr;
        HERO.Reset();
        HERO.on = 0;
        heroFILE.skill = savedSkill;
        herotest::AllOff(_EXTRA);
        warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
        APPL.level = savedLevel;
    }

    static void SizeFrame(Frame& f, SInt16 w, SInt16 h)
    {
        f.setFrame(0, 0, w, h);
        f.setHotRect(0, 0, 0, w, h);
    }
    // A solid wall column from row `top` to row `bottom` (inclusive).
    void WallColumn(SInt16 column, SInt16 top, SInt16 bottom)
    {
        for (SInt16 r = top; r <= bottom; ++r) room.Put(3, column, r, kWall);
    }
    void WallRow(SInt16 row, SInt16 left, SInt16 right)
    {
        for (SInt16 c = left; c <= right; ++c) room.Put(3, c, row, kWall);
    }
    // The hero on, standing with his feet on the lift's top, riding it.
    static void Ride(SpriteGH& lift)
    {
        HERO.on = 1;
        HERO.rect =
            Rect{SInt16(lift.rect.top - 40), SInt16(lift.rect.left), lift.rect.top, SInt16(lift.rect.left + 24)};
        HERO.platform = &lift;
    }
    // One frame of the game's order: the animation tick, then the logic
    // tick's lifts.
    static void Tick()
    {
        AnimateLifts();
        MoveLifts();
        BounceLifts();
    }

    RoomFixture room{20, 15};
    Level* savedLevel = nullptr;
    SInt8 savedSkill = 0;
};

}  // namespace lifttest
