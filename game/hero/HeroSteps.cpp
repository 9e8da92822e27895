// The hero's step machine: once per animation tick the step of his current
// action. The short steps live here (the stand, the teeter on an edge,
// getting up, ducking, the rope swing, the slide, the chain and the switch,
// the bar, the ledge descent and the teleport); the others go to the step of
// their family. Beside it the animations the prince shares, which act on the
// Hero they are given: running, jumping and landing, the dizziness, shaking
// it off and the end of the turn to the viewer.
#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Effects.h"
#include "game/creatures/LooseWeapons.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"

namespace {

constexpr UInt8 kChandelier = 100;   // ropeIndex of the chandelier
constexpr UInt8 kLastingPoison = 1;  // poisonKind that leaves him dizzy

// A sound of the hero, or of the prince (on the next free-running voice,
// a little louder and lower).
void HeroSound(Hero& hero, SndCommand2* sound)
{
    if (IsHero(&hero))
        PlaySound_GH3(sound, heroCHAN, &hero.drawRect, 255, 60, 0, 0);
    else
        PlaySound_GH3(sound, NextChan(), &hero.drawRect, 256, 57, 0, 0);
}

// The rect refitted to the frame shown: hA and vA as for SetHeroAction.
void Fit(Hero& hero, SInt8 hA = 0, SInt8 vA = -1)
{
    FitRectToFrame(&hero.rect, hero.CurrentFrame(), hA, vA);
}

// The horizontal speed one nearer 0.
void SlowDown(Hero& hero)
{
    if (hero.velH > 0)
        --hero.velH;
    else if (hero.velH < 0)
        ++hero.velH;
}

// The turn to the viewer from its first frame, his back kept in place.
void TurnToViewer()
{
    SetHeroAction(turnforwFRAME_ID, 0, HERO.facing, -1);
    HERO.animDir = 1;
}

// ---- The short steps

void GiveUpStart()
{
    if (HERO.nextAction != giveupFRAME_ID) return;
    TurnToViewer();
    HERO.nextAction = giveupFRAME_ID;
}

// Three separate tests: more than one may turn him in one tick.
void StandStep()
{
    if (Cond(HERO, kCondDrowned)) {
        // Back after sinking: he turns round and shakes himself.
        TurnToViewer();
        HERO.nextAction = shakeFRAME_ID;
        HERO.timer = 0;
        Act(HERO, kActShakeCount) = 3;
        Act(HERO, kActDizzyRounds) = 0;
        Cond(HERO, kCondDizzyStars) = 0;
        Act(HERO, kActStunned) = 0;
    }
    if (HERO.actionCode == kCodeLastOrb) {
        TurnToViewer();
        HERO.counter = 65535;
        HERO.timer = 15;
    }
    if (HERO.actionCode == kCodeArmourPose) {
        TurnToViewer();
        HERO.subFrame = UInt8(-1);
        HERO.velV = HERO.velH = 0;
        HERO.alive = 0;
        Cond(HERO, kCondScriptedScene) = 1;
    }
}

// Frames 1, 2 (with the whoops) and 1 again, each held five steps; then he
// loses his weapon and falls.
void TeeterStep()
{
    SlowDown(HERO);
    if (HERO.timer) {
        --HERO.timer;
        return;
    }
    if (HERO.animDir < 0) {
        DropWeapon(&HERO, 1, 0, 0);
        HeroFall(1, 0);
        return;
    }
    if (HERO.frameIndex > 1) {
        HERO.frameIndex = 1;
        HERO.animDir = -1;
    } else if (++HERO.frameIndex == 2) {
        HeroSound(HERO, &whoopsSND);
    }
    HERO.timer = 4;
    Fit(HERO);
}

// Each frame shows three ticks; at the last he stands, dusts off or reels.
void GetUpStep()
{
    if (HERO.timer) {
        --HERO.timer;
        return;
    }
    if (HERO.frameIndex == 2) {
        const UInt16 code = HERO.actionCode;
        if (code == kCodeDustOff) {
            HeroDustOff();
            HERO.nextAction = shakeFRAME_ID;
            HERO.actionCode = kCodeDustOff;
        } else if (code != kCodeDizzyGetUp && code != kCodeKnockedOver &&
                   Cond(HERO, kCondPoisonKind) != kLastingPoison) {
            HeroStand();
        } else {
            HeroDizzy(HERO);
        }
        Act(HERO, kActStunned) = 0;
    } else {
        ++HERO.frameIndex;
        Fit(HERO);
    }
    HERO.timer = 2;
}

// The nine points ahead, over and behind the head are no solid wall.
bool HeadroomClear()
{
    const SInt16 c = CentreX(HERO.rect), f = HERO.facing, t = HERO.rect.top;
    for (SInt16 x : {SInt16(c + 14 * f), c, SInt16(c - 6 * f)})
        for (SInt16 y : {SInt16(t - 16), SInt16(t - 8), t})
            if (WallPixel(mainLEVEL, x, y) >= kSolidClass) return false;
    return true;
}

// The carried weapon (not the crossbow, which keeps its frame) follows the
// duck's frames by `step`, held at his hand.
void DuckWeapon(Weapon* w, SInt8 step)
{
    if (!w || w->action == crossbowFRAME_ID) return;
    w->frameIndex = SInt8(w->frameIndex + step);
    AlignSprite(w, 0, &HERO, 4);
}

void DuckStep()
{
    Weapon* w = HERO.HasWeapon(0);
    if (HERO.animDir < 0) {
        if (HERO.frameIndex < 1) {
            OffsetSprite(HERO, SInt16(-2 * HERO.facing), 0);
            HeroStand();
        } else {
            AlignNextStep(&HERO, 6, -1);
        }
        Cond(HERO, kCondBombPlaced) = 0;
    } else {
        if (HERO.frameIndex == 0 || (HERO.frameIndex == 1 && !w)) {
            AlignNextStep(&HERO, 6, -1);
            DuckWeapon(w, 1);
        } else {
            // Held down. The morning star makes him let go of it at once;
            // otherwise he rises when the duck control is released, except
            // on the catapult.
            const bool mace = w && w->action == mstarFRAME_ID;
            const SInt8 key = kKeyDuck < heroFILE.keyNum.Size() ? SInt8(heroFILE.keyNum[kKeyDuck]) : SInt8(-1);
            const bool held = heroINPUT.duck || PlayerKey(key);
            if (mace || (!held && HERO.actionCode != kCodeCatapult)) {
                if (mace) {
                    HeroDuckDropWeapon();
                    AlignNextStep(&HERO, 6, -1);
                    w = nullptr;
                }
                // Under a ceiling only the weapon duck rises.
                if (!mace && (HERO.action == weapduckFRAME_ID || HeadroomClear())) {
                    HERO.animDir = -1;
                    AlignNextStep(&HERO, 6, -1);
                    DuckWeapon(w, -1);
                }
            }
        }
        Fit(HERO, HERO.facing, -1);
    }
    // Ducking in the boat pushes it back.
    if (HERO.platform && HERO.platform->action == boatFRAME_ID && HERO.platform->velH > -4) --HERO.platform->velH;
}

// The swing's frame from the rope's angle and its swing against his facing.
void SwingStep()
{
    const FreeSprite* s = nullptr;
    if (HERO.ropeIndex == kChandelier)
        s = &CHAND;
    else if (HERO.ropeIndex < _ROPE.Size())
        s = &_ROPE[HERO.ropeIndex];
    if (!s) return;
    const float angle = s->Angle(), prev = s->PrevAngle();
    // a: 0 when the rope hangs straight down; d: how far it swung.
    const SInt16 a = SInt16(int(90.0f - angle)), d = SInt16(int(prev - angle));
    const bool with = (angle <= prev && HERO.facing == 1) || (angle > prev && HERO.facing == -1);
    // Mirrored when facing left: aF and dF read as if facing right.
    const SInt16 f = HERO.facing;
    const SInt16 aF = SInt16(a * f), dF = SInt16(d * f);
    SInt8& frame = HERO.frameIndex;
    // Facing neither way, the frame stays.
    if (f != 0) {
        if (aF < 0 && frame > 1) frame = dF > -7 ? 1 : 0;
        if (aF > -35 && with && frame == 0) frame = 1;
        if (aF > 0 && with && dF > 3) frame = 2;
        if (aF > 30 && with) frame = 3;
        if (aF < 50 && !with && frame == 3) frame = 4;
    }
    Fit(HERO, 0, 0);
}

void SlideStep()
{
    SlowDown(HERO);
    if (HERO.timer) {
        --HERO.timer;
        return;
    }
    HERO.velV = std::min<SInt32>(HERO.velV + 8, 48);
}

// The turn back from the wall to standing, played backward from frame 1.
void TurnBackToStand()
{
    SetHeroAction(turnbackFRAME_ID, 1, 0, -1);
    HERO.nextAction = standFRAME_ID;
    HERO.animDir = -1;
}

void PullChainStep()
{
    if (HERO.timer) {
        --HERO.timer;
        return;
    }
    if (HERO.animDir > 0) {
        if (HERO.frameIndex > 1) {
            HERO.animDir = -1;
            HERO.timer = 3;
        } else {
            ++HERO.frameIndex;
        }
        Fit(HERO);
    } else if (HERO.frameIndex < 1) {
        TurnBackToStand();
        HERO.actionCode = 0;
    } else {
        --HERO.frameIndex;
        Fit(HERO);
    }
}

void PullSwitchStep()
{
    if (HERO.timer) {
        --HERO.timer;
        return;
    }
    const SInt16 f = HERO.facing;
    if (HERO.animDir > 0) {
        if (HERO.frameIndex <= 3) {
            ++HERO.frameIndex;
            const SInt16 dx = HERO.frameIndex == 1 ? 10 : HERO.frameIndex == 2 ? 2 : HERO.frameIndex == 4 ? -7 : 0;
            OffsetSprite(HERO, SInt16(dx * f), 0);
        } else {
            HERO.animDir = -1;
        }
        Fit(HERO);
    } else if (HERO.frameIndex == 4) {
        HERO.frameIndex = 3;
        OffsetSprite(HERO, SInt16(7 * f), 0);
        Fit(HERO);
    } else {
        TurnBackToStand();
    }
}

// The legs (part 3) hang, then dangle 0, 1, 0, 1, 2 and rest, two ticks a
// frame; moving along the bar plays the climb sound every eleventh step.
void HangBarStep()
{
    UInt8& soundTimer = Act(HERO, kActClimbSoundTimer);
    if (HERO.hMoving) {
        if (soundTimer) {
            --soundTimer;
        } else {
            HERO.channel = FreeChan();
            PlaySound_GH3(&climbSND, HERO.channel, &HERO.drawRect, 255, 60, 0, 0);
            soundTimer = 10;
        }
        return;
    }
    if (HERO.parts.Size() < 4) return;
    SpritePart& legs = HERO.parts[3];
    if (legs.action == legshangFRAME_ID) {
        HangingLegsStep(HERO);
    } else if (legs.frameIndex < 2) {
        if (HERO.counter && legs.frameIndex == 1) {
            legs.frameIndex = 0;
            --HERO.counter;
        } else {
            ++legs.frameIndex;
        }
        AlignPart(&legs, 3, &HERO, 3);
        HERO.stepCount = 1;
    }
}

// Down from a ledge: forward he hands over to the climb's end, backward he
// crawls back onto the ledge.
void DownClimbStep()
{
    const SInt16 f = HERO.facing;
    if (HERO.animDir < 0) {
        if (HERO.frameIndex < 1) {
            SetHeroAction(crawlFRAME_ID, 0, 0, 0);
            OffsetSprite_GH(HERO, SInt16(-2 * f), -7);
            HERO.animDir = 1;
        } else {
            AlignNextStep(&HERO, 4, -1);
        }
        return;
    }
    if (HERO.frameIndex > 0) {
        SetHeroAction(endclimbFRAME_ID, 0, 0, 0);
        OffsetSprite_GH(HERO, SInt16(-f), 10);
        HERO.animDir = -1;
        return;
    }
    AlignNextStep(&HERO, 4, -1);
    // A boat under him takes him along.
    if (CheckLifts(CentreX(HERO.rect), HERO.rect.bottom) && liftNum >= 0 && UInt32(liftNum) < _LIFT.Size()) {
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        if (HERO.platform != &lift && lift.action == boatFRAME_ID) {
            HERO.platform = &lift;
            HERO.clipRect.bottom = HERO.rect.bottom;
        }
    }
}

void TeleportStep()
{
    if (HERO.animDir < 0) {
        // Arriving: the frames backward, a wait of four steps at frame 0,
        // then he turns to the viewer whole again.
        if (HERO.frameIndex == 11) {
            HeroSound(HERO, &teleportSND[1]);
            AlignNextStep(&HERO, 0, -1);
        } else if (HERO.frameIndex <= 0) {
            if (SInt16(HERO.timer) <= 3) {
                ++HERO.timer;
                return;
            }
            HERO.flipH = 0;
            SetHeroAction(turnforwFRAME_ID, 1, 0, -1);
            HERO.nextAction = standFRAME_ID;
            HERO.alive = 1;
            HERO.spriteColor.Reset();
            ResetHeroColors();
            HERO.alphaPixMap = nullptr;
            helpSYST.EndTraining();
        } else {
            AlignNextStep(&HERO, 0, -1);
        }
        return;
    }
    // Leaving: past frame 10 he is gone and the death countdown runs. The
    // last frame stays shown: the array has no frame past it.
    if (HERO.frameIndex > 10) {
        const Frame* first = HERO.GetFrame(0);
        HERO.frameIndex = SInt8(first ? first->ArraySize() - 1 : 0);
        Cond(HERO, kCondDeathTimer) = 30;
        HERO.on = 0;
    } else if (HERO.timer) {
        --HERO.timer;
    } else {
        AlignNextStep(&HERO, 0, -1);
    }
}

// The step of the current action.
void StepAction()
{
    switch (HERO.action) {
    case kStandWithMaceAction:
    case sidestepFRAME_ID:
    case swingmstarFRAME_ID:
    case putawayFRAME_ID:
    case getweapFRAME_ID:
    case weapswingFRAME_ID:
    case storeweapFRAME_ID:
    case weapblockFRAME_ID: HeroSteps_Weapon(); break;
    case -1: GiveUpStart(); break;
    case chopstrapFRAME_ID:
    case choplandFRAME_ID:
    case chopflyFRAME_ID:
    case chopturnFRAME_ID:
    case chopfallFRAME_ID:
    case chopleanFRAME_ID: HeroSteps_Chopper(); break;
    case standFRAME_ID: StandStep(); break;
    case runFRAME_ID:
    case weaprunFRAME_ID: AnimateHero_Run(HERO); break;
    case runjumpFRAME_ID:
    case landFRAME_ID:
    case jumpFRAME_ID: AnimateHero_Jump(HERO); break;
    case endclimbFRAME_ID:
    case downstairFRAME_ID:
    case upstairFRAME_ID:
    case ropeturnFRAME_ID:
    case ropegrabFRAME_ID: HeroSteps_Climb(); break;
    case midairFRAME_ID: TeeterStep(); break;
    case fallFRAME_ID:
    case fallforwFRAME_ID:
    case fallbackFRAME_ID:
    case rollFRAME_ID:
    case flyingFRAME_ID: HeroSteps_Fall(); break;
    case deadFRAME_ID:
    case bladehangFRAME_ID:
    case weaphitFRAME_ID:
    case shockFRAME_ID:
    case burnFRAME_ID:
    case bonesFRAME_ID: HeroSteps_Death(); break;
    case dizzyFRAME_ID: AnimateHero_Dizzy(HERO); break;
    case shakeFRAME_ID: AnimateHero_Shake(HERO); break;
    case getupFRAME_ID: GetUpStep(); break;
    case duckFRAME_ID:
    case weapduckFRAME_ID: DuckStep(); break;
    case swingFRAME_ID: SwingStep(); break;
    case pickupFRAME_ID:
    case orbgetFRAME_ID:
    case reachFRAME_ID:
    case duckpickupFRAME_ID:
    case placebombFRAME_ID: HeroSteps_Items(); break;
    case slideFRAME_ID: SlideStep(); break;
    case pullchainFRAME_ID: PullChainStep(); break;
    case pullswitchFRAME_ID: PullSwitchStep(); break;
    case turnforwFRAME_ID:
    case turnbackFRAME_ID: HeroSteps_Turn(); break;
    case rolloffFRAME_ID:
    case hitwallFRAME_ID:
    case bumpwallFRAME_ID:
    case bumpheadFRAME_ID:
    case hitheadFRAME_ID: HeroSteps_Walls(); break;
    case shieldstandFRAME_ID:
    case shieldgetFRAME_ID:
    case shieldholdFRAME_ID:
    case shieldturnFRAME_ID:
    case shielduseFRAME_ID: HeroSteps_Shield(); break;
    case hangbarFRAME_ID: HangBarStep(); break;
    case downclimbFRAME_ID: DownClimbStep(); break;
    case stanceFRAME_ID: HeroSteps_Stance(); break;
    case runenterFRAME_ID: HeroSteps_CastleRun(); break;
    case teleportFRAME_ID: TeleportStep(); break;
    default: AnimateHero_(); break;
    }
}

}  // namespace

void AnimateHero()
{
    // The shield's loop sound stops once he no longer turns or uses it, even
    // while he is off or stone.
    if (heroFILE.info.shieldSoundOn && HERO.action != shieldturnFRAME_ID && HERO.action != shielduseFRAME_ID) {
        StopLoopChannel(heroLoopCHAN);
        heroFILE.info.shieldSoundOn = 0;
    }
    if (!HERO.on || (stoneTABLE && HERO.lookup == stoneTABLE)) return;
    Act(HERO, kActJustLanded) = 0;
    if (HERO.stepCount)
        --HERO.stepCount;
    else
        StepAction();
    AnimateHeroParts();
    // The stars cycle through pictures 0, 1, 2, flipping at each wrap.
    if (Cond(HERO, kCondDizzyStars)) {
        UInt8& frame = Cond(HERO, kCondStarsFrame);
        if (SInt8(frame) > 1) {
            frame = 0;
            Cond(HERO, kCondStarsFlip) ^= 1;
        } else {
            ++frame;
        }
    }
}

// ---- Animations shared with the prince

void HeroDizzy(Hero& hero)
{
    DropWeapon(&hero, 1, 0, 0);
    // No health left: the hero dies instead. The prince has no health to
    // lose, so he always reels.
    if (IsHero(&hero) && hero.health == 0) {
        HeroKill(SInt8(-hero.facing));
        return;
    }
    hero.wallOffset = CentreX(hero.rect);
    SetHeroAction(hero, dizzyFRAME_ID, 6, hero.facing, -1);
    hero.animDir = 1;
    Cond(hero, kCondDizzySoundTimer) = 0;
    hero.timer = 1;
    Act(hero, kActDizzyRounds) = 2;
    Cond(hero, kCondStarsFlip) = 0;
    Cond(hero, kCondStarsFrame) = 0;
    Cond(hero, kCondDizzyStars) = 1;
    hero.counter = 3;  // dizzy sounds to play
    hero.velV = hero.velH = 0;
    OffsetSprite_GH(hero, SInt16(-8 * hero.facing), 0);
}

void AnimateHero_Dizzy(Hero& hero)
{
    // Three dizzy sounds, 13 steps apart.
    if (hero.counter) {
        UInt8& soundTimer = Cond(hero, kCondDizzySoundTimer);
        if (soundTimer == 0) {
            HeroSound(hero, &dizzySND);
            soundTimer = 12;
            --hero.counter;
        } else {
            --soundTimer;
        }
    }
    if (hero.timer) {
        --hero.timer;
        return;
    }
    if (hero.frameIndex == 7) {
        SetHeroAction(hero, shakeFRAME_ID, 0, 0, -1);
        hero.animDir = 1;
        hero.timer = 1;
        if (Act(hero, kActDizzyRounds) == 0) HeroShake(hero);
        return;
    }
    ++hero.frameIndex;
    Fit(hero);
    // He sways by the frame shown.
    const SInt16 f = hero.facing;
    static constexpr SInt8 kSway[8] = {0, 4, -6, 0, 2, -2, -2, 4};
    const SInt8 frame = hero.frameIndex;
    if (frame >= 0 && frame < 8) OffsetSprite_GH(hero, SInt16(kSway[frame] * f), 0);
    hero.timer = frame % 3 == 0 ? 2 : 1;
    if (frame == 3) OffsetSprite_GH(hero, SInt16(-12 * f), 0);
    if (frame == 5) OffsetSprite_GH(hero, SInt16(12 * f), 0);
}

void HeroShake(Hero& hero)
{
    SetHeroAction(hero, shakeFRAME_ID, 0, 0, -1);
    hero.animDir = 1;
    Act(hero, kActShakeCount) = 3;
    hero.velH = hero.velV = 0;
}

namespace {

// Every boss slot, from the top, holds an active boss casting; bossNum is
// left at the first slot that does not.
bool AllBossesCasting()
{
    for (bossNum = 2; bossNum >= 0; --bossNum) {
        if (UInt32(bossNum) >= _BOSS.Size()) return false;
        const Boss& b = _BOSS[UInt32(bossNum)];
        if (!b.on || b.action != wizcastFRAME_ID) return false;
    }
    return true;
}

}  // namespace

void AnimateHero_Shake(Hero& hero)
{
    if (hero.actionCode == kCodeVanish) {
        // He fades out in smoke, 12 a step: at 20 a smoke puff rises where
        // he stands, with a dust puff drifting out to either side.
        if (hero.spriteColor.alpha == 20) {
            const SInt16 h = CentreX(hero.rect), v = hero.rect.bottom;
            DoSmokePuff(h, v);
            DoDust(SInt16(h + 12), v, 1);
            DoDust(SInt16(h - 12), v, -1);
        }
        hero.spriteColor.alpha = UInt16(hero.spriteColor.alpha - 12);
        if (SInt16(hero.spriteColor.alpha) <= 0) hero.on = 0;
        return;
    }
    if (hero.timer) {
        --hero.timer;
        return;
    }
    UInt8& rounds = Act(hero, kActDizzyRounds);
    if (rounds) {
        // Another dizzy round, the other way.
        SetHeroAction(hero, dizzyFRAME_ID, 0, 0, -1);
        hero.timer = 1;
        hero.facing = SInt8(-hero.facing);
        hero.flipH ^= 1;
        --rounds;
        return;
    }
    Cond(hero, kCondDizzyStars) = 0;
    Act(hero, kActStunned) = 0;
    UInt8& shakes = Act(hero, kActShakeCount);
    // Each shake-off shows 0, 1, 0, 2 and back to 0; the frames keep the rect.
    if (hero.animDir < 0) {
        if (hero.frameIndex == 2) {
            hero.frameIndex = 0;
            hero.animDir = 1;
            if (--shakes == 2) {
                if (IsHero(&hero)) ResetHeroColors();
                if (Cond(hero, kCondPoisonKind) == kLastingPoison) Cond(hero, kCondPoisonKind) = 0;
            }
        } else {
            hero.frameIndex = 2;
        }
    } else if (shakes == 0) {
        // Held while all three wizards cast, unless in the armour pose.
        const bool held = AllBossesCasting() && hero.actionCode != kCodeArmourPose;
        if (held) return;
        if (IsHero(&hero))
            SetHeroAction(hero, turnforwFRAME_ID, 1, 0, -1);
        else
            AldousTurnForward();
        hero.nextAction = standFRAME_ID;
        hero.animDir = -1;
        Cond(hero, kCondDrowned) = 0;
        if (hero.actionCode == kCodeArmourPose) hero.alive = 1;
    } else if (hero.frameIndex == 1) {
        if (shakes == 3) HeroSound(hero, &shakeSND);
        hero.frameIndex = 0;
        hero.animDir = -1;
    } else {
        hero.frameIndex = 1;
    }
}

void AnimateHero_TurnForw(Hero& hero)
{
    if (hero.animDir != -1) return;
    if (hero.frameIndex > 0) {
        --hero.frameIndex;
        Fit(hero, SInt8(-hero.facing), -1);
        return;
    }
    // The turn hands over to the queued action, the rect left as it is.
    const SInt16 next = hero.nextAction;
    SetHeroActionUnsized(hero, next, 0);
    if (next == standFRAME_ID || next == kStandWithMaceAction) {
        if (IsHero(&hero))
            HeroStand();
        else
            AldousStand();
        OffsetSprite(hero, SInt16(-2 * hero.facing), 0);
        if (hero.actionCode == kCodeLastOrb) {
            hero.actionCode = 0;
            hero.alive = 1;
            mainMUSIC.FadeIn(2.0f);
        }
        if (hero.actionCode == kCodeTeleported || hero.actionCode == kCodeDustOff) {
            hero.actionCode = 0;
            // Standing as he is now, he restarts here.
            if (IsHero(&hero)) heroSTART.SetTo(hero);
        }
    }
    hero.prevAction = 0;
    hero.aimTimer = 0;
    if (IsHero(&hero)) oldMOUSE = theMOUSE;
}

void AnimateHero_Run(Hero& hero)
{
    const SInt16 f = hero.facing;
    if (gamePLAY) {
        if (hero.frameIndex == 1 || hero.frameIndex == 5) {
            // The footstep by the floor under him; other floors keep the
            // last one.
            UInt8& step = Act(hero, kActStepSound);
            switch (UInt8(WallPixel(mainLEVEL, CentreX(hero.rect), hero.rect.bottom))) {
            case 140:
            case 255: step = 0; break;
            case 141: step = 3; break;
            case 142:
            case 254: step = 2; break;
            default: break;
            }
            if (step < 5) PlayLevelSound_GH3(&stepSND[step], FreeChan(), &hero.rect, 255, 60, 0, 0);
        }
    } else {
        // On the main screen he runs off into training.
        HeroRunOff(hero);
    }
    hero.frameIndex = hero.frameIndex >= 7 ? 0 : SInt8(hero.frameIndex + 1);
    Fit(hero);
    OffsetSprite_GH(hero, SInt16((hero.frameIndex % 2 == 0 ? 2 : -2) * f), 0);
}

namespace {

// The crouch before a take-off or after a landing.
void LandStep(Hero& hero)
{
    if (hero.nextAction != standFRAME_ID) {
        SetHeroActionUnsized(hero, hero.nextAction, 0);
    } else {
        // Landed: the lasting poison leaves him reeling. The prince stands
        // and reels by himself.
        const bool poisoned = Cond(hero, kCondPoisonKind) == kLastingPoison;
        if (poisoned)
            HeroDizzy(hero);
        else if (IsHero(&hero))
            HeroStand();
        else
            AldousStand();
    }
    const SInt16 f = hero.facing;
    if (hero.action == standFRAME_ID) {
        Act(hero, kActJustLanded) = 1;
    } else if (hero.action == jumpFRAME_ID) {
        // Take-off of the standing jump.
        Fit(hero, 0, 0);
        OffsetSprite_GH(hero, SInt16(3 * f), -2);
        if (Act(hero, kActLowJump)) {
            hero.velH = 11 * f;
            hero.velV = -8;
        } else {
            hero.velH = 10 * f;
            hero.velV = -12;
        }
        hero.platform = nullptr;
        Cond(hero, kCondConveyorPush) = 0;
    }
}

// Lands from a jump: the crouch, then standing; moved by (dx, dy).
void StartLanding(Hero& hero, SInt16 dx, SInt16 dy)
{
    SetHeroAction(hero, landFRAME_ID, 0, 0, -1);
    hero.nextAction = standFRAME_ID;
    OffsetSprite_GH(hero, dx, dy);
    hero.velH = 0;
    hero.stepCount = 2;
    hero.vDirection = 1;
}

void StandingJumpStep(Hero& hero)
{
    const SInt16 f = hero.facing;
    if (hero.frameIndex > 4) {
        StartLanding(hero, SInt16(2 * f), 4);
        return;
    }
    const bool low = Act(hero, kActLowJump) != 0;
    hero.frameIndex = low && hero.frameIndex == 0 ? 2 : SInt8(hero.frameIndex + 1);
    Fit(hero, 0, 0);
    switch (hero.frameIndex) {
    case 1:
        OffsetSprite_GH(hero, SInt16(-4 * f), -4);
        hero.velV -= 7;
        break;
    case 2:
        if (low)
            OffsetSprite_GH(hero, SInt16(-2 * f), -8);
        else
            OffsetSprite_GH(hero, SInt16(4 * f), -6);
        break;
    case 3: OffsetSprite_GH(hero, 0, -4); break;
    case 4: OffsetSprite_GH(hero, 0, 9); break;
    case 5: OffsetSprite_GH(hero, SInt16(-6 * f), 5); break;
    default: break;
    }
    if (hero.frameIndex == 4 || (hero.frameIndex == 3 && !low)) hero.stepCount = 1;
}

void RunningJumpStep(Hero& hero)
{
    const SInt16 f = hero.facing;
    if (hero.frameIndex > 3) {
        StartLanding(hero, SInt16(10 * f), 11);
        return;
    }
    ++hero.frameIndex;
    Fit(hero, 0, 0);
    switch (hero.frameIndex) {
    case 1:
        OffsetSprite_GH(hero, 0, -2);
        // The flight: a little shorter over a gap he can clear.
        hero.velH = (heroFILE.info.longJump ? 22 : 25) * f;
        hero.velV = -8;
        break;
    case 2: OffsetSprite_GH(hero, SInt16(2 * f), -6); break;
    case 3:
        OffsetSprite_GH(hero, SInt16(-2 * f), 4);
        hero.stepCount = 1;
        break;
    case 4: OffsetSprite_GH(hero, 0, 10); break;
    default: break;
    }
}

}  // namespace

void AnimateHero_Jump(Hero& hero)
{
    switch (hero.action) {
    case landFRAME_ID: LandStep(hero); break;
    case jumpFRAME_ID: StandingJumpStep(hero); break;
    case runjumpFRAME_ID: RunningJumpStep(hero); break;
    default: break;
    }
}
