// What the tests of thrown rocks, bolts and the throw share: a room of 20 x
// 12 cells (640 x 384 px) with mask tiles for solid wall, wood, water and a
// thin wall, the view and the active rect over the whole room, every frame
// 16 x 16, the sine and cosine tables of whole degrees, the rock pool and
// the extras empty, the hero standing far away, and the effect and loop
// voices the fixture's own, so the sounds asked for can be read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/SwitchActions.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Memory.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/SparkBursts.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace projtest {

constexpr SInt16 kColumns = 20, kRows = 12;
// Mask tiles: solid wall, wood, water, and a wall only 4 px thick (x 4 to 7
// of its cell).
constexpr SInt16 kSolid = 1, kWood = 2, kWater = 3, kThin = 4;
constexpr SInt16 kThinFrom = 4, kThinTo = 8;

inline SInt32 Cell(SInt16 column, SInt16 row)
{
    return SInt32(row) * kColumns + column;
}
inline UInt16 At(SInt8 layer, SInt16 column, SInt16 row)
{
    return mainLEVEL.GetPiece(char(layer), Cell(column, row));
}

class ProjectileRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(16, 16);
        APPL.level = &mainLEVEL;
        savedMasks = mainLEVEL.maskTable;
        room.FillMask(kSolid, 255);
        room.FillMask(kWood, 138);
        room.FillMask(kWater, 6);
        room.PaintMask(kThin, [](int x, int) { return UInt8(x >= kThinFrom && x < kThinTo ? 255 : 0); });
        pieceROW = kColumns;
        mainLEVEL.destRect = Rect{0, 0, 384, 640};
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        savedMain = mainRECT;
        savedWarps = {warpRectLEFT, warpRectRIGHT};
        warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
        mainRECT = Rect{0, 0, 480, 640};

        for (int i = 0; i < 360; ++i) {
            cosTable[size_t(i)] = SInt32(std::lround(std::cos(i * M_PI / 180.0) * 256.0));
            sinTable[size_t(i)] = SInt32(std::lround(std::sin(i * M_PI / 180.0) * 256.0));
        }
        savedCos = cos360;
        savedSin = sin360;
        cos360 = cosTable.data();
        sin360 = sinTable.data();

        herotest::AllOff(_ROCK);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_BOSSPOW);
        BARRIER.Reset();
        HERO.Reset();
        HERO.heldSprite = nullptr;
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.action = standFRAME_ID;
        HERO.rect = HERO.realRect = Rect{-500, -500, -440, -470};
        heroFILE.info = HeroInfo{};
        levelEXTRA.fireHeat = 0;
        levelEXTRA.fireCool = 0;
        levelEXTRA.fireCell = 0;
        levelEXTRA.fireRect = Rect{};
        halloweenMODE = 0;
        ClearEffects();
        herotest::AllOff(_EXTRA);

        for (int i = 0; i < kMaxSoundChans; ++i) {
            savedVoices[i] = sndCHAN[i];
            sndCHAN[i] = &voices[size_t(i)];
        }
        savedLoop = loopCHAN[0];
        loopCHAN[0] = &loopVoice;
        savedAudio = audioPREFS;
        audioPREFS.soundOn = 1;
        audioPREFS.numChans = kMaxSoundChans;
        for (SndCommand2* s : Armed()) {
            savedHandles.push_back(s->sampleHandle);
            s->sampleHandle = mac::NewHandleClear(64);
        }
    }
    void TearDown() override
    {
        for (MixerChannel& v : voices) v.Stop();
        loopVoice.Stop();
        for (int i = 0; i < kMaxSoundChans; ++i) sndCHAN[i] = savedVoices[i];
        ForgetVoices(std::data(voices), std::size(voices));
        ForgetVoices(&loopVoice, 1);
        loopCHAN[0] = savedLoop;
        audioPREFS = savedAudio;
        size_t i = 0;
        for (SndCommand2* s : Armed()) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = savedHandles[i++];
            s->param2 = 0;
        }
        savedHandles.clear();
        cos360 = savedCos;
        sin360 = savedSin;
        herotest::AllOff(_ROCK);
        herotest::AllOff(_EXTRA);
        BARRIER.Reset();
        HERO.Reset();
        HERO.heldSprite = nullptr;
        heroFILE.info = HeroInfo{};
        halloweenMODE = 0;
        levelEXTRA.fireHeat = 0;
        ClearEffects();
        mainLEVEL.maskTable = savedMasks;
        mainRECT = savedMain;
        warpRectLEFT = savedWarps[0];
        warpRectRIGHT = savedWarps[1];
    }

    // Layer-4 piece `piece` in cell (column, row), with the mask tile `mask`.
    static void Piece(SInt16 column, SInt16 row, UInt16 piece, SInt16 mask = kSolid)
    {
        mainLEVEL.maskTable[piece] = mask;
        mainLEVEL.SetPiece(4, Cell(column, row), piece);
    }
    // A wall of mask `mask` (layer 3) down column `column`.
    void Wall(SInt16 column, SInt16 mask = kSolid)
    {
        for (SInt16 r = 0; r < kRows; ++r) room.Put(3, column, r, mask);
    }

    // A projectile of `action` in slot `slot`, on and flying, centred on (h,
    // v) at `angle` and `speed`, with no carried motion and no gravity yet.
    static SpriteGH& Launch(SInt16 action, SInt16 h, SInt16 v, SInt32 angle, SInt32 speed = 8, UInt32 slot = 7)
    {
        SpriteGH& s = _ROCK[slot];
        s.Reset();
        StartAction(s, action);
        s.rect = Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
        s.posH = SInt32(h) * 256;
        s.posV = SInt32(v) * 256;
        s.angle = angle;
        s.speed = speed;
        s.Activate();
        return s;
    }

    // The sounds started since the last Hush, first first (voices are taken
    // from the top down).
    std::vector<const SndCommand2*> Heard() const
    {
        std::vector<const SndCommand2*> out;
        for (int i = kMaxSoundChans - 1; i >= 0 && voices[size_t(i)].CurrentSound(); --i)
            out.push_back(voices[size_t(i)].CurrentSound());
        return out;
    }
    bool Played(const SndCommand2& sound) const
    {
        const auto heard = Heard();
        return std::find(heard.begin(), heard.end(), &sound) != heard.end();
    }
    void Hush()
    {
        for (MixerChannel& v : voices) v.Stop();
    }
    // The sparks made since the last ClearEffects, burst by burst: each
    // burst's size.
    static std::vector<int> Sparks() { return sparktest::Counts(); }
    // Forgets the kept effect calls and the sparks made.
    static void ClearEffects()
    {
        sparktest::AllOff();
    }
    // An intact barrier in cell (column, row) marked for switch action
    // `action`: the barrier sprite coming on shows that the action ran.
    static void BarrierFor(SInt16 column, SInt16 row, SInt8 action)
    {
        mainLEVEL.SetPiece(4, Cell(column, row), 285);
        mainLEVEL.SetPiece(8, Cell(column, row), UInt16(kSwitchMarkerFirst + action));
        BARRIER.Reset();
    }

    RoomFixture room{kColumns, kRows};
    herotest::SavedApplRoom savedAppl;
    MixerChannel loopVoice;
    // The splashes on in _EXTRA.
    static int Splashes()
    {
        int n = 0;
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i) n += _EXTRA[i].on && _EXTRA[i].action == splashFRAME_ID;
        return n;
    }

private:
    static std::array<SndCommand2*, 9> Armed()
    {
        return {&rockSND[0], &rockSND[1], &splatSND, &flameSND,    &hiteyeSND,
                &secretSND,  &vibrateSND, &owSND,    &fireplaceSND};
    }

    std::array<SInt32, 360> cosTable{}, sinTable{};
    SInt32 *savedCos = nullptr, *savedSin = nullptr;
    std::array<MixerChannel, kMaxSoundChans> voices;
    MixerChannel* savedVoices[kMaxSoundChans]{};
    MixerChannel* savedLoop = nullptr;
    AudioPrefs savedAudio;
    std::vector<mac::Handle> savedHandles;
    Array<SInt16> savedMasks;
    Rect savedMain{};
    std::array<Rect, 2> savedWarps{};
};

}  // namespace projtest
