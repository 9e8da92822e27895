// What the tests of the throwing, cooking and fighting henchmen and of the
// rolling objects share: a room of 20 x 14 cells with the view over all of
// it, every frame 32 x 48 (a henchman's size), the henchmen, weapons and
// rolling objects off, the hero alive far away, voices of the test's own for
// the henchmen's sounds, and the skill, seed and training put back after
// the test. A henchman is placed in slot 1 with henchNum on him; his
// animation runs as the pool's animation tick runs it (a delay is counted
// down instead of a step).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "game/creatures/Boulders.h"
#include "game/creatures/Henchmen.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/render/Drawers.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace henchtest {

constexpr SInt16 kWidth = 32, kHeight = 48;  // every frame
constexpr SInt16 kFloorY = 320;              // where henchmen stand

class HenchWorkersRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(kWidth, kHeight);
        room = std::make_unique<RoomFixture>(20, 14);
        APPL.level = &mainLEVEL;
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        savedSkill = heroFILE.skill;
        savedSeed = mainSEED;
        savedHelp = helpSYST;
        heroFILE.skill = 0;
        heroFILE.weapon = 0;
        heroFILE.info.weaponRequest = 0;
        helpSYST = HelpSystem{};
        sounds = std::make_unique<TestVoices>(std::vector<SndCommand2*>{
            &hthrowSND, &weapgetSND, &swingSND, &weapdropSND[0], &hkillSND, &hlandSND, &whipSND[0]});
        PoolsOff();
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.rect = HERO.realRect = Rect{-500, -500, -452, -468};
        HERO.groundV = -452;
    }
    void TearDown() override
    {
        PoolsOff();
        HERO.Reset();
        sounds.reset();
        heroFILE.skill = savedSkill;
        heroFILE.weapon = 0;
        heroFILE.info.weaponRequest = 0;
        mainSEED = savedSeed;
        helpSYST = savedHelp;
        room.reset();
    }
    static void PoolsOff()
    {
        HERO.UnlinkWeapon();
        for (UInt32 i = 0; i < _HENCH.Size(); ++i) _HENCH[i].UnlinkWeapon();
        herotest::AllOff(_HENCH);
        herotest::AllOff(_WEAP);
        herotest::AllOff(_BOULD);
        topWEAP = nullptr;
    }

    // A henchman of `kind` in slot 1 (henchNum on him) in `action`, his
    // feet at (centre, bottom), facing right, alive with full health.
    static Henchman& Hench(UInt8 kind, SInt16 action, SInt16 centre = 320, SInt16 bottom = kFloorY)
    {
        Henchman& h = _HENCH[1];
        h.UnlinkWeapon();
        h.Reset();
        StartAction(h, action);
        h.rect = Rect{SInt16(bottom - kHeight), SInt16(centre - kWidth / 2), bottom, SInt16(centre + kWidth / 2)};
        h.realRect = h.extraRect = h.rect;
        h.anchorH = centre;
        h.on = h.alive = 1;
        h.health = 100;
        h.kind = kind;
        h.facing = 1;
        h.animDir = 1;
        henchNum = 1;
        return h;
    }
    // A loose weapon of `action` in `slot`, its rect 32 x 16 centred on x
    // with its bottom at `bottom`.
    static Weapon& Loose(UInt8 slot, SInt16 action, SInt16 x, SInt16 bottom)
    {
        Weapon& w = _WEAP[slot];
        w.Reset();
        StartAction(w, action);
        w.rect = Rect{SInt16(bottom - 16), SInt16(x - 16), bottom, SInt16(x + 16)};
        w.on = 1;
        return w;
    }
    // The hero standing with his feet at (x, bottom), 16 x 48.
    static void HeroAt(SInt16 x, SInt16 bottom = kFloorY)
    {
        HERO.rect = HERO.realRect = Rect{SInt16(bottom - 48), SInt16(x - 8), bottom, SInt16(x + 8)};
        HERO.groundV = bottom;
    }
    // One animation tick of the henchman at henchNum as the pool runs it.
    template <typename Step>
    static void Tick(Step step)
    {
        Henchman& h = _HENCH[UInt32(henchNum)];
        if (h.stepCount > 0)
            --h.stepCount;
        else
            step();
    }
    // Layer-4 piece of the cell holding room pixel (x, y).
    static void Piece(SInt16 x, SInt16 y, UInt16 piece)
    {
        mainLEVEL.SetPiece(4, mainLEVEL.GetPieceNumber(x, y), piece);
    }

    std::unique_ptr<RoomFixture> room;
    std::unique_ptr<TestVoices> sounds;
    char savedSkill{};
    UInt32 savedSeed{};
    HelpSystem savedHelp{};
};

}  // namespace henchtest
