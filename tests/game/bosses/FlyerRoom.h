// What the tests of the big bird, the banshee and the skull jaw share: the
// bosses' test room (640 x 384, all in view, tests/game/creatures/
// BossAnimationRoom.h) with the game view on the screen at (0, 0), voices of
// the test's own for their sounds, the hero standing on the bottom row, and
// every room extra, clock, colour table and flag they read or write put back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

#include "game/bosses/Bosses.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameScreen.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/BossAnimationRoom.h"

namespace flyers {

constexpr SInt16 kGroundTop = 352;  // the bottom row's top
constexpr SInt16 kHeroW = 16, kHeroH = 40;

class FlyerRoom : public bossanim::BossAnimationRoom {
protected:
    void SetUp() override
    {
        BossAnimationRoom::SetUp();
        saved.view = viewRECT;
        viewRECT = Rect{0, 0, 440, 640};
        saved.time = gameTIME;
        saved.carried = levelEXTRA.heroCarried;
        saved.birdTimer = levelEXTRA.bigBirdTimer;
        saved.birdPeriod = levelEXTRA.bigBirdPeriod;
        saved.birdPlaced = levelEXTRA.bigBirdPlaced;
        saved.zone = levelEXTRA.flyerZone;
        saved.switchZero = levelEXTRA.switchReady[0];
        saved.space = spaceLevel;
        saved.over = gameOVER;
        saved.tables = {stoneTABLE, fireTABLE, swampTABLE};
        stoneTABLE = fireTABLE = swampTABLE = nullptr;
        std::memcpy(saved.levelName, levelNAME, sizeof saved.levelName);
        levelEXTRA.heroCarried = 0;
        levelEXTRA.flyerZone = mainLEVEL.bounds;
        levelEXTRA.switchReady[0] = 1;
        spaceLevel = 0;
        gameOVER = 0;
        herotest::AllOff(_SPEC);
        HeroStandingAt(400);
    }
    void TearDown() override
    {
        voices.Hush();
        herotest::AllOff(_SPEC);
        std::memcpy(levelNAME, saved.levelName, sizeof saved.levelName);
        stoneTABLE = saved.tables[0];
        fireTABLE = saved.tables[1];
        swampTABLE = saved.tables[2];
        gameOVER = saved.over;
        spaceLevel = saved.space;
        levelEXTRA.switchReady[0] = saved.switchZero;
        levelEXTRA.flyerZone = saved.zone;
        levelEXTRA.bigBirdPlaced = saved.birdPlaced;
        levelEXTRA.bigBirdPeriod = saved.birdPeriod;
        levelEXTRA.bigBirdTimer = saved.birdTimer;
        levelEXTRA.heroCarried = saved.carried;
        gameTIME = saved.time;
        viewRECT = saved.view;
        BossAnimationRoom::TearDown();
    }

    // The hero standing on the bottom row with his left edge at `left`, in
    // play.
    static void HeroStandingAt(SInt16 left)
    {
        HERO.Reset();
        StartAction(HERO, standFRAME_ID);
        HERO.rect = HERO.realRect = Rect{SInt16(kGroundTop - kHeroH), left, kGroundTop, SInt16(left + kHeroW)};
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
    }
    // One logic tick of boss slot 2, a new tick for every sprite.
    static void Tick(void (*move)())
    {
        SetSpriteOldRects();
        bossNum = 2;
        move();
    }
    // The voice playing `sound`, or null.
    const MixerChannel* Took(const SndCommand2& sound) const
    {
        for (const MixerChannel& v : voices.voices)
            if (v.CurrentSound() == &sound) return &v;
        return nullptr;
    }
    // The left and right volumes of `sound` played at a 1 x 1 screen rect
    // whose left is at h, 32 px down the game view.
    static std::pair<SInt16, SInt16> HeardAt(SndCommand2& sound, SInt16 h)
    {
        MixerChannel ear;
        const Rect at{32, h, 33, SInt16(h + 1)};
        PlaySound_GH3(&sound, &ear, &at, 255, 60, 0, 0);
        const std::pair<SInt16, SInt16> heard{ear.leftVolume, ear.rightVolume};
        ear.Stop();
        return heard;
    }

    TestVoices voices{{&bigbirdSND, &bansheeSND, &doorRumbleSND, &splashSND[0], &dragonSND}};
    struct {
        Rect view{}, zone{};
        Time time{};
        UInt8 carried = 0, birdPlaced = 0, switchZero = 0, space = 0, over = 0;
        UInt16 birdTimer = 0, birdPeriod = 0;
        std::array<Ptr, 3> tables{};
        Str255 levelName{};
    } saved;
};

}  // namespace flyers
