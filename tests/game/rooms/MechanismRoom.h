// A room for the mechanisms the door and barrier sprites show (gates, side
// gates, barriers, spike walls, secret passages): the current room made a
// grid of 20 x 15 empty cells and the application's room, the frame list
// registered with the mechanisms' frames given sizes, DOOR and BARRIER idle,
// and the effect voices the fixture's own, so that the sounds the mechanisms
// start can be read back in order.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "platform/Memory.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace mechtest {

class MechanismRoom : public ::testing::Test {
protected:
    static constexpr SInt16 kColumns = 20, kRows = 15;

    void SetUp() override
    {
        APPL.level = &mainLEVEL;
        SetupFrames();
        gateFRAME[0].setFrame(0, 0, 64, 104);
        sidegateFRAME[0].setFrame(0, 0, 16, 104);
        spikewallFRAME[0].setFrame(0, 0, 24, 60);
        secretdoorFRAME[0].setFrame(0, 0, 32, 64);
        DOOR.Reset();
        BARRIER.Reset();
        jumpPuzzleREVEAL = 0;
        for (int i = 0; i < kMaxSoundChans; ++i) {
            savedVoices[i] = sndCHAN[i];
            sndCHAN[i] = &voices[i];
        }
        savedAudio = audioPREFS;
        audioPREFS.soundOn = 1;
        audioPREFS.numChans = kMaxSoundChans;
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        for (SndCommand2* s : ArmedSounds()) {
            savedHandles.push_back(s->sampleHandle);
            s->sampleHandle = mac::NewHandleClear(64);
        }
    }
    void TearDown() override
    {
        for (MixerChannel& v : voices) v.Stop();
        for (int i = 0; i < kMaxSoundChans; ++i) sndCHAN[i] = savedVoices[i];
        ForgetVoices(std::data(voices), std::size(voices));
        audioPREFS = savedAudio;
        mainRECT = savedMain;
        size_t i = 0;
        for (SndCommand2* s : ArmedSounds()) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = savedHandles[i++];
            s->param2 = 0;
        }
        DOOR.Reset();
        BARRIER.Reset();
        jumpPuzzleREVEAL = 0;
    }

    // The sounds started since the last Hush, first first (a free voice is
    // taken from the top down).
    std::vector<const SndCommand2*> Heard() const
    {
        std::vector<const SndCommand2*> out;
        for (int i = kMaxSoundChans - 1; i >= 0 && voices[i].CurrentSound(); --i)
            out.push_back(voices[i].CurrentSound());
        return out;
    }
    void Hush()
    {
        for (MixerChannel& v : voices) v.Stop();
    }

    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * kColumns + column; }
    static UInt16 At(SInt8 layer, SInt32 cell) { return mainLEVEL.GetPiece(char(layer), cell); }
    static void Set(SInt8 layer, SInt32 cell, UInt16 piece) { mainLEVEL.SetPiece(char(layer), cell, piece); }
    // Three rows of `columns` cells from `cell`, row by row.
    static std::vector<UInt16> Block(SInt8 layer, SInt32 cell, int columns)
    {
        std::vector<UInt16> out;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < columns; ++c) out.push_back(At(layer, cell + r * kColumns + c));
        return out;
    }
    static void SetBlock(SInt8 layer, SInt32 cell, int columns, const std::vector<UInt16>& pieces)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < columns; ++c) Set(layer, cell + r * kColumns + c, pieces[size_t(r * columns + c)]);
    }
    // Runs `tick` until `sprite` goes off; the ticks it took, or -1 when it
    // was still on after `limit`.
    template <typename Tick>
    static int RunUntilOff(const SpriteGH& sprite, Tick tick, int limit = 200)
    {
        for (int n = 1; n <= limit; ++n) {
            tick();
            if (!sprite.on) return n;
        }
        return -1;
    }

    RoomFixture room{kColumns, kRows};
    herotest::SavedApplRoom savedAppl;

private:
    static std::array<SndCommand2*, 6> ArmedSounds()
    {
        return {&gateSND[0], &gateSND[1], &barrierSND[0], &barrierSND[1], &spikewallSND, &slideSND[0]};
    }

    MixerChannel voices[kMaxSoundChans];
    MixerChannel* savedVoices[kMaxSoundChans]{};
    AudioPrefs savedAudio;
    Rect savedMain{};
    std::vector<mac::Handle> savedHandles;
};

}  // namespace mechtest
