// A room of 20 x 12 cells for the switch tests: the current room drawn at
// (0, 0) on a 640 x 480 screen, every frame 32 x 32, the switch sprite and
// the mechanisms it reaches idle, every switch action ready, and eight
// voices that play the sounds the switches start (each given a short sample
// for the test), so that a test asks which sound is playing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "engine/rooms/Levels.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/WeightsDropped.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace switchtest {

constexpr SInt16 kColumns = 20;

inline SInt32 Cell(SInt16 column, SInt16 row)
{
    return SInt32(row) * kColumns + column;
}

class SwitchRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        savedLevel = APPL.level;
        APPL.level = &mainLEVEL;
        SizeEveryFrame(32, 32);
        mainLEVEL.SetXY(0, 0);
        sounds = std::make_unique<TestVoices>(Sounds());
        SWITCH.Reset();
        SWITCH.on = 0;
        CHAND.active = 0;
        swingBLADE.active = 0;
        BARRIER.on = 0;
        herotest::AllOff(_LIFT);
        herotest::AllOff(_EXTRA);
        for (UInt32 i = 0; i < levelEXTRA.switchReady.Size(); ++i) levelEXTRA.switchReady[i] = 1;
        levelEXTRA.switchProgress = 0;
        levelEXTRA.comboDone = 0;
        for (UInt32 i = 0; i < 3; ++i) levelEXTRA.comboMatch[i] = char(i);
        jumpPuzzleREVEAL = 0;
        helpSYST.active = 0;
        helpSYST.stage = 0;
        mainDEMO.state = Demo::kIdle;
        HERO.actionCode = 0;
        weightstest::Forget();
    }
    void TearDown() override
    {
        sounds.reset();
        APPL.level = savedLevel;
        SWITCH.on = 0;
        CHAND.active = 0;
        swingBLADE.active = 0;
        herotest::AllOff(_LIFT);
        herotest::AllOff(_EXTRA);
        weightstest::Forget();
        helpSYST.active = 0;
        helpSYST.stage = 0;
        mainDEMO.state = Demo::kIdle;
        mac::ReporterSetEcho(true);
    }

    static std::vector<SndCommand2*> Sounds()
    {
        return {&chainSND,    &switchSND,   &plateSND[0], &plateSND[1], &barrierSND[0], &barrierSND[1], &slotsSND[0],
                &electricSND, &slideSND[0], &slideSND[1], &secretSND,   &morvaskSND[0], &orbSND[1]};
    }
    // Whether a voice (the hero's own among them) plays `sound`.
    bool Playing(const SndCommand2& sound) const { return sounds->Playing(sound); }
    void Hush() { sounds->Hush(); }

    static void Put(SInt8 layer, SInt32 cell, UInt16 piece) { mainLEVEL.SetPiece(char(layer), cell, piece); }
    static UInt16 Get(SInt8 layer, SInt32 cell) { return mainLEVEL.GetPiece(char(layer), cell); }
    // The cells whose hanging weight dropped, in order.
    static std::vector<SInt32> WeightsDropped() { return weightstest::CellsDropped(); }

    RoomFixture room{kColumns, 12};
    std::unique_ptr<TestVoices> sounds;
    Level* savedLevel = nullptr;
};

}  // namespace switchtest
