// Traps, hazards and effects.
// Still to come: most of these bodies do nothing yet.
#include "game/creatures/Traps.h"

#include "engine/sound/SoundAndMusic.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

void MoveBricks() {}
void MoveExtras() {}
void MoveSpecials() {}
void AnimateTraps() {}
void AnimateSprite_Fire(SpriteGH*, UInt8) {}
void MoveTraps() {}
void MoveRopes() {}
void DoSmallFlames(Rect*, SInt16) {}
FireSmokeCall lastFireSmoke{};

void DoFireSmoke(Rect* r, SInt16 count)
{
    if (r) lastFireSmoke.rect = *r;
    lastFireSmoke.count = count;
    lastFireSmoke.calls++;
}
void DoDust(SInt16, SInt16, SInt8) {}
UInt8 DoSplash(SInt16, SInt16, SInt16, SInt16, SInt16, UInt8, SInt32) { return 0; }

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
std::vector<ShatterCall> shatterCALLS;

void ClearEffectCalls()
{
    effectCALLS.clear();
    shatterCALLS.clear();
}

namespace {

void RecordEffect(const char* name, SInt32 cell, SInt32 value, SInt16 h, SInt16 v, SInt16 arg)
{
    if (effectCALLS.size() < kMaxEffectCalls) effectCALLS.push_back({name, cell, value, h, v, arg});
}

}  // namespace

void DoSparks(SInt16 count, SInt16, SInt16, const RGBAColor*, SInt16 h, SInt16 v, UInt8, SInt16, SInt16, UInt8)
{
    RecordEffect("DoSparks", -1, 0, h, v, count);
}
void DoLeaf(SInt16 h, SInt16 v, SInt8 direction)
{
    RecordEffect("DoLeaf", -1, 0, h, v, direction);
}
void CandleLight(SInt32 cell, SInt32 value, SInt16 h, SInt16 v, UInt8 transient)
{
    RecordEffect("CandleLight", cell, value, h, v, transient);
    extraNum = -1;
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
void AnimateSprite_Splash(SpriteClass* s)
{
    RecordEffect("AnimateSprite_Splash", -1, 0, s ? s->rect.left : SInt16(0), s ? s->rect.top : SInt16(0), 0);
}

void AnimateSprite_Leaves(SpriteClass* s)
{
    RecordEffect("AnimateSprite_Leaves", -1, 0, s ? s->rect.left : SInt16(0), s ? s->rect.top : SInt16(0), 0);
}

void DoPoisonGas(SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical)
{
    RecordEffect("DoPoisonGas", -1, vertical, h, v, direction);
}

void DoShatter(const Rect* r, SInt16 frames, SInt16 count, UInt8 allSmall, UInt8 darkened, UInt8 scattered)
{
    if (shatterCALLS.size() < kMaxEffectCalls)
        shatterCALLS.push_back({r ? *r : Rect{}, frames, count, allSmall, darkened, scattered});
}

CrashChopperCall lastCrashChopper{};

void CrashChopper(SInt16 h, SInt16 v)
{
    lastCrashChopper.h = h;
    lastCrashChopper.v = v;
    lastCrashChopper.count++;
}

SInt8 beltRollANSWER = 0;
UInt32 beltRollCALLS = 0;

SInt8 CheckBeltRoll(SpriteBaseGH&, UInt8)
{
    ++beltRollCALLS;
    return beltRollANSWER;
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

void DoPlatformCrush(SpriteGH* platform)
{
    RecordEffect("DoPlatformCrush", -1, 0, platform ? platform->rect.left : SInt16(0),
                 platform ? platform->rect.top : SInt16(0), 0);
}

void DoSmallSplash(SInt16, SInt16, SInt16) {}
void AnimateSprite_FadeAway(SpriteGH*) {}
void DoSmokeCloud(SInt16 h, SInt16 v)
{
    RecordEffect("DoSmokeCloud", -1, 0, h, v, 0);
}
UInt8 DoSmokePuff(SInt16 h, SInt16 v)
{
    RecordEffect("DoSmokePuff", -1, 0, h, v, 0);
    return 0;
}
