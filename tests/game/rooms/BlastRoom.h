// What the tests of explosions, breakables and stalactites share: a room of
// 20 x 12 cells (640 x 384 px) with mask tiles for solid wall, a floor, water
// and the class that only stops explosions; every frame 16 x 16; the view
// over the whole room; the blast pools, the lifts and the effects empty; the
// hero far away; two effect voices of the test's own, so a sound asked for
// shows on them; the profile's walls and secrets, the skill, the seed and
// the room's name put back after the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/core/Appl.h"
#include "engine/core/PLISTs.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Breakables.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Explosions.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/PieceHash.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/SparkBursts.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace blasttest {

constexpr SInt16 kColumns = 20, kRows = 12;
// Mask tiles (a piece of mask m is numbered m + 1 unless a test maps it).
constexpr SInt16 kSolid = 1, kFloor = 2, kWater = 3, kBlastStop = 4;

inline SInt32 Cell(SInt16 column, SInt16 row)
{
    return SInt32(row) * mainLEVEL.sizeX + column;
}
inline Rect CellRect(SInt16 column, SInt16 row)
{
    return Rect{SInt16(row * 32), SInt16(column * 32), SInt16(row * 32 + 32), SInt16(column * 32 + 32)};
}
inline UInt16 At(SInt8 layer, SInt16 column, SInt16 row)
{
    return mainLEVEL.GetPiece(char(layer), Cell(column, row));
}
inline void Set(SInt8 layer, SInt16 column, SInt16 row, UInt16 piece)
{
    mainLEVEL.SetPiece(char(layer), Cell(column, row), piece);
}
// How many sprites of the pool are on (in `action`, when given).
template <typename T>
int CountOn(Array<T>& pool, SInt16 action = -1)
{
    int n = 0;
    for (UInt32 i = 0; i < pool.Size(); ++i)
        if (pool[i].on && (action < 0 || pool[i].action == action)) ++n;
    return n;
}

class BlastRoom : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetupPieceHash(); }

    void SetUp() override
    {
        SizeEveryFrame(16, 16);
        savedSkill = heroFILE.skill;
        savedSeed = mainSEED;
        heroFILE.heroData.DeleteChildren();
        heroFILE.shieldRoomOpen = 0;
        heroFILE.skill = 0;
        CopyString("Blast Room"_p, levelNAME);
        mainLEVEL.builtIn = 0;
        levelEXTRA.piecesTag = nullptr;
        levelEXTRA.backStripLoaded = 1;
        helpSYST.active = 0;
        gameSAVE = 0;
        mainSEED = 4242;
        Fresh(kColumns, kRows);

        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        std::fill(std::begin(HERO.conditionFlags), std::end(HERO.conditionFlags), 0);
        HERO.rect = HERO.realRect = Rect{-500, -500, -440, -470};

        for (int i = 0; i < 2; ++i) {
            savedVoices[i] = sndCHAN[i];
            sndCHAN[i] = &voices[i];
        }
        savedAudio = audioPREFS;
        audioPREFS.soundOn = 1;
        audioPREFS.numChans = 2;
        // A stand-in for the secret's sound; a loaded one (a built game's
        // tests load them all) is put back after.
        savedSecret = secretSND.sampleHandle;
        secretSND.sampleHandle = mac::NewHandleClear(64);
    }
    void TearDown() override
    {
        PoolsOff();
        _BOMB[0].Reset();
        for (int i = 0; i < 2; ++i) {
            voices[i].Stop();
            sndCHAN[i] = savedVoices[i];
        }
        ForgetVoices(std::data(voices), std::size(voices));
        audioPREFS = savedAudio;
        mac::DisposeHandle(secretSND.sampleHandle);
        secretSND.sampleHandle = savedSecret;
        secretSND.param2 = 0;
        heroFILE.heroData.DeleteChildren();
        heroFILE.shieldRoomOpen = 0;
        heroFILE.skill = savedSkill;
        mainSEED = savedSeed;
        HERO.Reset();
        levelNAME[0] = 0;
        gameSAVE = 0;
        room.reset();
    }

    // A new empty room of the given size with the mask tiles painted, the
    // view over all of it and its bomb-wall marks cleared.
    void Fresh(SInt16 columns, SInt16 rows)
    {
        room.reset();
        room = std::make_unique<RoomFixture>(columns, rows);
        room->FillMask(kSolid, 255);
        room->FillMask(kFloor, 140);
        room->FillMask(kWater, 6);
        room->FillMask(kBlastStop, 4);
        APPL.level = &mainLEVEL;
        pieceROW = columns;
        mainLEVEL.destRect = Rect{0, 0, rows * 32 < 480 ? SInt16(rows * 32) : SInt16(480), 640};
        mainLEVEL.viewRect = mainLEVEL.bounds;
        levelEXTRA.bombWall.ManualInit(UInt32(mainLEVEL.NumPieces()));
        PoolsOff();
    }
    static void PoolsOff()
    {
        herotest::AllOff(_EXPL);
        herotest::AllOff(_STALAC);
        herotest::AllOff(_LIFT);
        herotest::AllOff(_SPEC);
        herotest::AllOff(_EXTRA);
        sparktest::AllOff();
    }
    // A blast's centre: a 16 x 16 bomb (in _BOMB slot 0, left off) on (h, v)
    // with `spread` further generations of its arms.
    static SpriteGH& Bomb(SInt16 h, SInt16 v, UInt16 spread = 4)
    {
        SpriteGH& bomb = _BOMB[0];
        bomb.Reset();
        bomb.rect = Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
        bomb.counter = spread;
        return bomb;
    }
    // Logic ticks of the explosion arms, each arm that has spread left
    // marked once first, as the effects animation does when the arm's frames
    // reach frame 2 (the arm is moved on to that frame here).
    static void SpreadAndMove(int ticks)
    {
        for (int t = 0; t < ticks; ++t) {
            for (UInt32 i = 0; i < _EXPL.Size(); ++i) {
                SpriteGH& arm = _EXPL[i];
                if (!arm.on || arm.frameIndex >= 2) continue;
                arm.frameIndex = 2;
                if (arm.counter > 0) {
                    --arm.counter;
                    arm.marked = 1;
                }
            }
            MoveExplosions();
        }
    }
    // Layer-2 cells (column, row) .. (to, row) of mask `mask`.
    void Fill(SInt16 row, SInt16 from, SInt16 to, SInt16 mask, SInt8 layer = 2)
    {
        for (SInt16 c = from; c <= to; ++c) room->Put(layer, c, row, mask);
    }
    // The piece number `piece` takes mask `mask`.
    static void MaskPiece(UInt16 piece, SInt16 mask) { mainLEVEL.maskTable[piece] = mask; }
    bool Played(const SndCommand2& sound) const
    {
        return voices[0].CurrentSound() == &sound || voices[1].CurrentSound() == &sound;
    }

    std::unique_ptr<RoomFixture> room;
    MixerChannel voices[2];
    MixerChannel* savedVoices[2]{};
    AudioPrefs savedAudio{};
    Handle savedSecret = nullptr;
    SInt8 savedSkill{};
    UInt32 savedSeed{};
};

}  // namespace blasttest
