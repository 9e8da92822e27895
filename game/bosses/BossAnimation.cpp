// The bosses' animation tick: the villain, the boss slots, the projectiles.
#include "game/bosses/BossAnimation.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/bosses/BossProjectiles.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Effects.h"
#include "game/creatures/Splashes.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt8 kWizardKind = 12, kWitchKind = 13;
// How close to the zone's centre column the hero must stand to be chanted at.
constexpr SInt16 kChantReach = 20;
// A tentacle's resting flash, and the pulse a killed one glows back to.
constexpr SInt8 kFlashRest = 32, kFlashKilled = 40;
// The burning gargoyle: flame frames before it darkens, its wait at frame 4,
// and the steps it burns at full flame before it darkens.
constexpr SInt8 kGargoyleFlameFrame = 4;
constexpr UInt16 kGargoyleBurnTimer = 50;
constexpr UInt16 kGargoyleBurnSteps = 10;
constexpr UInt16 kFrozen = 0xFFFF;  // a second timer of -1: frozen until enabled
constexpr SInt8 kBirdLastFrame = 2;

Boss& Current()
{
    return _BOSS[UInt32(bossNum)];
}

// The rect takes the size of the shown frame; align 0 keeps the centre, 1
// the top (FitRectToFrame).
void FitToFrame(Boss& b, SInt8 vAlign)
{
    FitRectToFrame(&b.rect, b.CurrentFrame(), 0, vAlign);
}

// A dragon at frame 2 of its breath: four flames ahead of its mouth, and
// near the end of the frame's delay a smoke cloud after each.
void DragonBreath()
{
    const Boss& dragon = Current();
    const SInt16 h = CentreX(dragon.rect), v = CentreY(dragon.rect);
    for (int i = 0; i < 4; ++i) {
        TraceStep("DoDragonFire()",
                  [&] { DoDragonFire(SInt16(h + dragon.facing * 24), SInt16(v + 12), dragon.facing, 0); });
        if (dragon.stepCount > 10) continue;
        TraceStep("DoSmokeCloud()", [&] {
            const SInt16 ahead = SInt16(UInt32(SubRandom()) % 72 + 32);
            DoSmokeCloud(SInt16(h + dragon.facing * ahead), SInt16(v + 16));
        });
    }
}

// The hero, standing or running, inside the zone near its centre column, or
// inside the wizard's near zone.
bool HeroInChantZone(const Boss& b)
{
    if (HERO.action != standFRAME_ID && HERO.action != runFRAME_ID) return false;
    const SInt16 centre = CentreX(b.zoneRect);
    if (RectsOverlap(HERO.rect, b.zoneRect) && centre - kChantReach < HERO.rect.left &&
        HERO.rect.right < centre + kChantReach)
        return true;
    return b.kind == kWizardKind && RectsOverlap(HERO.rect, b.auxRect);
}

// The tentacle waves its four frames back and forth; a killed one waits a
// tick longer on each frame than on the last. A flash above rest fades by 2
// a step into the green of a living tentacle; a killed one's red pulses.
void WaveTentacle()
{
    Boss& t = Current();
    AlignNextStep(&t, 0, -1);
    if (t.frameIndex == 3 && t.animDir == 1)
        t.animDir = -1;
    else if (t.frameIndex == 0 && t.animDir == -1)
        t.animDir = 1;
    if (!t.alive) ++t.timer2;
    t.stepCount = SInt16(t.timer2);
    SetSpriteReal(&t, 0);
    if (t.glow > kFlashRest) {
        t.glow = SInt8(t.glow - 2);
        if (t.glow <= kFlashRest) t.glow = t.alive ? kFlashRest : kFlashKilled;
        (t.alive ? t.spriteColor.green : t.spriteColor.red) = UInt16(t.glow);
    }
}

// The end of a dragon's breath: it turns its animation back and recoils
// away from the way it faces, then closes its mouth a frame at a time.
void DragonRecoil()
{
    Boss& d = Current();
    if (d.animDir == 1 && d.frameIndex == 2) {
        d.animDir = -1;
        d.velH = -2 * d.facing;
        d.targetSpeed = SInt8(-12 * d.facing);
        d.timer = 4;
    } else if (d.animDir == -1 && d.frameIndex > 0) {
        --d.frameIndex;
        FitToFrame(d, 1);
    }
}

// A gargoyle on fire: its flames grow over frames 1 to 4, it burns ten
// steps, darkens, fades out in steps of 2 and goes back to waiting. A frozen
// gargoyle stays frozen through the reset.
void BurnGargoyle()
{
    Boss& g = Current();
    if (g.frameIndex < kGargoyleFlameFrame) {
        ++g.frameIndex;
        FitToFrame(g, 0);
        if (g.frameIndex < kGargoyleFlameFrame)
            g.stepCount = 1;
        else
            g.timer = kGargoyleBurnTimer;
        return;
    }
    if (g.timer3 < kGargoyleBurnSteps) {
        ++g.timer3;
        return;
    }
    if (AnimateSprite_Fire(&g, 0)) return;
    const SInt16 alpha = SInt16(g.spriteColor.alpha);
    if (alpha > 0) {
        // Down by 2, never past 0 (an odd alpha would wrap round).
        g.spriteColor.alpha = UInt16(alpha > 2 ? alpha - 2 : 0);
        return;
    }
    const UInt16 frozen = g.timer2;
    ResetGargoyle(&g);
    if (frozen == kFrozen) g.timer2 = kFrozen;
}

// A hit big bird drops through its frames to 2, lurching 8 px ahead as it
// reaches the last.
void DropBigBird()
{
    Boss& b = Current();
    if (b.frameIndex >= kBirdLastFrame) return;
    ++b.frameIndex;
    FitToFrame(b, 0);
    if (b.frameIndex == kBirdLastFrame) OffsetSprite_GH(b, SInt16(8 * b.facing), 0);
    b.stepCount = 1;
}

// The frame step of the slot's action once its delay has run out.
void FrameStep()
{
    switch (Current().action) {
    case splashFRAME_ID: TraceStep("AnimateSprite_Splash()", [] { AnimateSprite_Splash(&Current()); }); break;
    case witchstirFRAME_ID:
    case witchcastFRAME_ID:
    case witchspoonFRAME_ID: STEP(AnimateWitch()); break;
    case wizchantFRAME_ID:
    case wizreadFRAME_ID:
    case wizpageFRAME_ID:
    case wizcastFRAME_ID: STEP(AnimateWizard()); break;
    case tentacleFRAME_ID: STEP(WaveTentacle()); break;
    case dragonFRAME_ID: STEP(DragonRecoil()); break;
    case gargflameFRAME_ID: STEP(BurnGargoyle()); break;
    case bbirddeadFRAME_ID: STEP(DropBigBird()); break;
    default: break;  // the sleeping dragon and every other action rest
    }
}

static_assert(dragonFRAME_ID == 57 && gargflameFRAME_ID == 114 && bbirddeadFRAME_ID == 120 && splashFRAME_ID == 238);
static_assert(tentacleFRAME_ID == 346 && witchstirFRAME_ID == 349 && witchspoonFRAME_ID == 351);
static_assert(wizchantFRAME_ID == 352 && wizcastFRAME_ID == 355);
static_assert(standFRAME_ID == 154 && runFRAME_ID == 155);

}  // namespace

void AnimateBosses()
{
    STEP(AnimateMorvask());
    for (bossNum = SInt8(SInt32(_BOSS.Size()) - 1); bossNum >= 0; --bossNum) {
        Boss& b = Current();
        if (!b.on) continue;
        if (b.action == dragonFRAME_ID && b.frameIndex == 2) DragonBreath();
        if ((b.kind == kWizardKind || b.kind == kWitchKind) && HeroInChantZone(b)) {
            if (b.kind == kWizardKind)
                STEP(WizardChant());
            else
                STEP(WitchChant());
        }
        if (b.stepCount != 0) {
            --b.stepCount;
            continue;
        }
        FrameStep();
    }
    STEP(AnimateBossProjectiles());
}
