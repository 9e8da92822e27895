// The wizard's, the witch's and the spell sprite's tests' room: the bosses'
// animation room (tests/game/creatures/BossAnimationRoom.h: 20 x 12 cells,
// every frame 16 x 16, the boss and extras pools empty), the hero's
// standing, turning and shaking frames 20 x 40, the spell sprite and the
// sparks off, the fire, shield and purple colour tables told apart, no
// power lit; all put back afterwards (the outer action rect too).
#pragma once

#include <gtest/gtest.h>

#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/BossAnimationRoom.h"

namespace spellroom {

// The wizard's zone and near zone, left of him; the witch's zone, right of
// her. The hero is 20 x 40 on the floor line y 300.
constexpr Rect kZone{260, 100, 324, 200}, kNear{260, 200, 300, 240};
constexpr SInt16 kFloorY = 300;

class SpellRoom : public bossanim::BossAnimationRoom {
protected:
    void SetUp() override
    {
        bossanim::BossAnimationRoom::SetUp();
        Size(standFRAME, 20, 40);
        Size(turnforwFRAME, 20, 40);
        Size(shakeFRAME, 20, 40);
        SPELL.Reset();
        SPELL.on = 0;
        ClearSparks();
        savedPowers[1] = heroFILE.powers[1];
        savedPowers[2] = heroFILE.powers[2];
        statPOW.Reset();
        statPOW.on = 0;
        for (int i = 0; i < 3; ++i) {
            savedTables[i] = *kTables[i];
            *kTables[i] = reinterpret_cast<Ptr>(&tableBytes[i]);
        }
        savedLive = mainLEVEL.liveRect;
        bossNum = 0;
    }
    void TearDown() override
    {
        SPELL.Reset();
        SPELL.on = 0;
        ClearSparks();
        heroFILE.powers[1] = savedPowers[1];
        heroFILE.powers[2] = savedPowers[2];
        statPOW.Reset();
        statPOW.on = 0;
        for (int i = 0; i < 3; ++i) *kTables[i] = savedTables[i];
        mainLEVEL.liveRect = savedLive;
        bossanim::BossAnimationRoom::TearDown();
    }

    // The hero standing with his left edge at `left`.
    static void StandHero(SInt16 left)
    {
        HERO.Reset();
        StartAction(HERO, standFRAME_ID);
        HERO.rect = HERO.realRect = Rect{SInt16(kFloorY - 40), left, kFloorY, SInt16(left + 20)};
        HERO.on = HERO.alive = 1;
        HERO.facing = -1;
        HERO.flipH = 1;
        HERO.velH = 3;
        HERO.spriteColor.alpha = 32;
    }
    // The wizard of slot 0 at `action`, frame `frame`, as placement leaves him.
    static Boss& Wizard(SInt16 action, SInt8 frame)
    {
        Boss& w = Put(_BOSS, 0, action, frame, 300, 280);
        w.kind = 12;
        w.animDir = 1;
        w.zoneRect = kZone;
        w.auxRect = kNear;
        return w;
    }
    static Boss& Witch(SInt16 action, SInt8 frame)
    {
        Boss& w = Put(_BOSS, 0, action, frame, 100, 280);
        w.kind = 13;
        w.animDir = 1;
        w.zoneRect = Rect{228, 140, 300, 240};
        return w;
    }
    // A spell sprite in use, such as a power ring.
    static void SpellBusy()
    {
        SPELL.Reset();
        StartAction(SPELL, fbringFRAME_ID);
        SPELL.on = 1;
    }
    static int SparksOn()
    {
        int n = 0;
        for (UInt32 i = 0; i < _SPARK.Size(); ++i) n += _SPARK[i].on ? 1 : 0;
        return n;
    }
    static void ClearSparks()
    {
        for (UInt32 i = 0; i < _SPARK.Size(); ++i) _SPARK[i].on = 0;
    }

    UInt8 savedPowers[4]{};
    static constexpr Ptr* kTables[3] = {&fireTABLE, &shieldTABLE, &purpleTABLE};
    Ptr savedTables[3]{};
    UInt8 tableBytes[3]{};
    Rect savedLive{};
};

}  // namespace spellroom
