// Traps and hazards. Still to come: most of these bodies do nothing yet.
#include "game/creatures/Traps.h"

#include "engine/sound/SoundAndMusic.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

void MoveTraps() {}
void AnimateTraps() {}
void MoveTrapDoor() {}
void AnimateSpikes() {}
UInt8 ResetTraps()
{
    return 0;
}
void MoveRopes() {}

void ThrowRock()
{
    SpriteGH* rock = HERO.heldSprite;
    HeroInfo& info = heroFILE.info;
    if (!rock || info.rocks < 1) return;
    AlignSpriteToPart(rock, 0, &HERO, 0, 0);
    SInt32 angle = HERO.aimAngle - 90;
    if (HERO.flipH) angle = 180 - angle;
    if (angle < 0)
        angle += 360;
    else if (angle > 359)
        angle -= 360;
    rock->angle = angle;
    rock->speed = 8;
    rock->posH = SInt32(CentreX(rock->rect)) * 256;
    rock->posV = SInt32(CentreY(rock->rect)) * 256;
    rock->on = 1;
    rock->velH = HERO.velH;
    rock->velV = HERO.velV - 2;
    HERO.heldSprite = nullptr;
    rock->held = 0;
    --info.rocks;
    DisplayRocks();
    if (rock->action != stoneballFRAME_ID) return;
    if (info.elixirs > 0) {
        --info.elixirs;
        DisplayElixirs();
        return;
    }
    HeroHealth(-30);
    if (HERO.health > 0)
        PlayLevelSound_GH3(&owSND, NextChan(), &HERO.rect, 255, 60, -1, -1);
    else
        HeroKill(SInt8(-HERO.facing));
}

std::vector<EffectCall> effectCALLS;

void ClearEffectCalls()
{
    effectCALLS.clear();
}

void RecordEffect(const char* name, SInt32 cell, SInt32 value, SInt16 h, SInt16 v, SInt16 arg)
{
    if (effectCALLS.size() < kMaxEffectCalls) effectCALLS.push_back({name, cell, value, h, v, arg});
}

void ActivateMoths(SInt32 cell, UInt16 stamp, SInt16 h, SInt16 v)
{
    RecordEffect("ActivateMoths", cell, stamp, h, v, 0);
}
void ChandelierShake()
{
    RecordEffect("ChandelierShake", -1, 0, 0, 0, 0);
}
void DropWeight(SInt32 cell, UInt16 piece)
{
    RecordEffect("DropWeight", cell, piece, 0, 0, 0);
}

CrashChopperCall lastCrashChopper{};

void CrashChopper(SInt16 h, SInt16 v)
{
    lastCrashChopper.h = h;
    lastCrashChopper.v = v;
    lastCrashChopper.count++;
}

void AlignHeroToBlade(FreeSprite*) {}
void AlignHeroToSwing(FreeSprite*) {}

UInt32 movePounderCALLS = 0;
UInt8 MovePounder(SInt16)
{
    ++movePounderCALLS;
    return 0;
}

UInt32 setCloudDelayCALLS = 0;
void SetCloudDelay(SpriteGH*)
{
    ++setCloudDelayCALLS;
}

void MoveFireballs() {}
void MoveClouds() {}
void MoveMoth() {}
void AnimateWater() {}
void AnimateTorches() {}
void AnimateSlotMachine() {}
