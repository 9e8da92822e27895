// Everything that hurts the hero by touching him.
#include "game/creatures/HeroHits.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Bottles.h"
#include "game/creatures/Eyes.h"
#include "game/creatures/Henchmen.h"
#include "game/creatures/HitHandlers.h"
#include "game/creatures/Rocks.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

// The armour pieces of heroFILE.armor and statARMOR.
constexpr int kHelmet = 0, kBodyArmour = 1, kBoots = 3;

// Pest kinds.
constexpr UInt8 kBat = 1, kRat = 2, kMosquito = 3, kSnake = 4, kVulture = 5, kBird = 6, kBook = 7, kBottle = 9,
                kSpider = 10, kGrub = 11, kPestKinds = 12;

// The frame ids the tests select by: the villain's lunge and knives, the
// hero's flying, landing, jumping, falling and shield steps, and the hazards.
static_assert(mvknifeFRAME_ID == 18 && mvlungeFRAME_ID == 22 && dragonFRAME_ID == 57 && dragsleepFRAME_ID == 58);
static_assert(guardfallFRAME_ID == 89 && burneyeFRAME_ID == 90 && snakeFRAME_ID == 96 && splatFRAME_ID == 99);
static_assert(barrsplatFRAME_ID == 117 && bigbirdFRAME_ID == 119 && hogrunFRAME_ID == 124);
static_assert(arrowFRAME_ID == 129 && whitebirdFRAME_ID == 131 && medusaFRAME_ID == 132 && bottleFRAME_ID == 139);
static_assert(standFRAME_ID == 154 && runjumpFRAME_ID == 156 && landFRAME_ID == 157 && jumpFRAME_ID == 158);
static_assert(fallFRAME_ID == 164 && deadFRAME_ID == 165 && dizzyFRAME_ID == 166 && shakeFRAME_ID == 167);
static_assert(flyingFRAME_ID == 212 && shielduseFRAME_ID == 234 && splashFRAME_ID == 238 && stalacFRAME_ID == 240);
static_assert(spikesFRAME_ID == 248 && smokecloudFRAME_ID == 267 && spikewallFRAME_ID == 278);
static_assert(henchfallFRAME_ID == 282 && dragfireFRAME_ID == 301 && fireballFRAME_ID == 307);
static_assert(gearsFRAME_ID == 313 && knifeFRAME_ID == 326 && tentacleFRAME_ID == 346);

// A stomp is a hit of the weapon-swing kind.
constexpr SInt8 kStompHit = 5;
// A henchman in this action is only tested when he is of kind 1.
constexpr SInt16 kHenchKind1Action = 1;
// A boulder slot whose action is 0 holds nothing yet.
constexpr SInt16 kNoAction = 0;
// More dragon flames than this on the hero burn him; a flame of scale 49 or
// less has burnt out.
constexpr SInt32 kFlamesToBurn = 9, kWeakFlame = 49;
// A poison cloud past frame 5 or faded to alpha 3 is harmless.
constexpr SInt8 kLastPoisonFrame = 5;
constexpr UInt16 kFadedCloud = 3;
// A blade whose hit rect ends less than this far below the top of the
// hero's rect strikes his head and kills; lower it catches him.
constexpr SInt16 kBladeHeadDepth = 8;
// A guard's crossbow arm fully raised.
constexpr SInt8 kArmRaised = 4;

UInt8& Cond(HeroCondition c) { return HERO.conditionFlags[c]; }
UInt8& Stunned() { return HERO.actionFlags[kActStunned]; }
// The poison-cloud cooldown, counted down by the control tick like hitDelay.
SInt8& GasDelay() { return HERO.hitTimer; }

bool Owns(int piece) { return heroFILE.armor[piece] != 0; }
bool Glowing(int piece) { return statARMOR[piece].on != 0; }

bool Touching(const Rect& r) { return RectsOverlap(r, HERO.realRect); }

// The centre of a rect across, in 32 bits, the half toward zero.
SInt32 CentreH(const Rect& r) { return SInt32(r.left) + (SInt32(r.right) - SInt32(r.left)) / 2; }

// The way a hazard at `r` throws the hero: away from it.
SInt8 Knock(const Rect& r) { return CentreH(r) > CentreH(HERO.realRect) ? -1 : 1; }

void KillIfTouching(const Rect& r)
{
    if (Touching(r)) HeroKill(Knock(r));
}

// Sounds at the hero: placed by his draw rect, or by his rect in the room.
void SoundAtHero(SndCommand2* sound) { PlaySound_GH3(sound, NextChan(), &HERO.drawRect, 255, 60, -1, -1); }
void SoundAtHeroInRoom(SndCommand2* sound) { PlayLevelSound_GH3(sound, NextChan(), &HERO.rect, 255, 60, -1, -1); }

Rect Inset(const Rect& r, SInt16 h, SInt16 v)
{
    Rect in = r;
    mac::InsetRect(&in, h, v);
    return in;
}

bool OutOfReach()
{
    return HERO.action == flyingFRAME_ID || Cond(kCondInHay) || mac::EmptyRect(&HERO.realRect) || !HERO.on ||
           !HERO.alive || Cond(kCondShieldStruck) || heroFILE.info.exitToLevel != 0;
}

// ---- Blows the body armour turns into a knock-down

// A thrown knife, bolt or boulder. Without the body armour it kills. With
// it he is knocked down (`change` health) and the armour glows; the hit
// sound and, unless `throughGlow`, the blow itself wait while the armour
// glows. The knife and the boulder sound their hit on a bare hero too.
void BodyBlow(SInt8 dir, SInt8 change, bool throughGlow)
{
    const bool armour = Owns(kBodyArmour), glow = Glowing(kBodyArmour);
    if (!glow && (armour || !throughGlow)) SoundAtHeroInRoom(&pummelSND);
    if (!armour) {
        HeroKill(dir);
        return;
    }
    if (glow && !throughGlow) return;
    if (HeroStun(dir, change) == 1) {
        StatusArmor(kBodyArmour, 1, 1);
        Stunned() = 0;
    }
}

// The way the villain's mug or knife throws the hero: its own way while it
// flies, away from it when it lies still.
SInt8 MissileWay(const SpriteGH& missile) { return missile.velH == 0 ? Knock(missile.realRect) : missile.facing; }

// After a mug or knife: the body armour glows while he lives.
void GlowBodyArmourIfAlive() { if (Owns(kBodyArmour) && HERO.health > 0) StatusArmor(kBodyArmour, 1, 1); }

// ---- The tests, in their order

void TouchSpikeWall() { if (BARRIER.on && BARRIER.action == spikewallFRAME_ID) KillIfTouching(BARRIER.realRect); }

void TouchVillain()
{
    SpriteGH& mv = MORVASK;
    if (!mv.on || !mv.alive) return;
    if (mv.action == mvlungeFRAME_ID && mv.velH != 0) {
        const Rect lunge = GetHotRect(&mv, 1);
        if (Touching(lunge)) {
            SoundAtHero(&pummelSND);
            if (Stunned() || !Owns(kBodyArmour)) {
                HeroKill(mv.facing);
            } else {
                StatusArmor(kBodyArmour, 1, 1);
                HeroStun(mv.facing, -45);
            }
            HERO.velH += mv.velH;
        }
    }
    KillIfTouching(mv.realRect);
}

// A mug knocks an armoured hero down (35) and kills a bare one; then no mug
// hurts for 11 ticks. The armour's glow does not ward mugs off.
void TouchMugs()
{
    WalkPool(_MUG, mugNum, [](SpriteGH& mug) {
        if (HERO.hitDelay != 0 || !Touching(mug.realRect)) return;
        const SInt8 way = MissileWay(mug);
        if (Owns(kBodyArmour))
            HeroStun(way, -35);
        else
            HeroKill(way);
        GlowBodyArmourIfAlive();
        BounceMug(0);
        HERO.hitDelay = SInt8(GameSecs(0.75f));
    });
}

// A knife bounces off the body armour (45) and kills a bare hero.
void TouchKnives()
{
    WalkPool(_BOSSPOW, bossPowNum, [](SpriteGH& knife) {
        if (knife.action != mvknifeFRAME_ID || knife.bounced || !Touching(knife.realRect)) return;
        const SInt8 way = MissileWay(knife);
        if (Owns(kBodyArmour)) {
            HeroStun(way, -45);
            BounceKnife(0);
        } else {
            HeroKill(way);
        }
        GlowBodyArmourIfAlive();
    });
}

void TouchThrownKnives()
{
    WalkPool(_WEAP, weapNum, [](Weapon& knife) {
        if (!knife.marked || knife.action != knifeFRAME_ID || knife.harmless) return;
        knife.realRect = Inset(knife.rect, 4, 4);
        if (Touching(knife.realRect)) BodyBlow(knife.velH < 0 ? -1 : 1, -30, false);
    });
}

void TouchCloudsAndFlames()
{
    SInt32 flames = 0;
    WalkPool(_BOSSPOW, bossPowNum, [&flames](SpriteGH& s) {
        if (s.action == smokecloudFRAME_ID) {
            if (s.frameIndex > kLastPoisonFrame || s.spriteColor.alpha <= kFadedCloud || GasDelay() != 0) return;
            if (!Touching(s.rect)) return;
            const bool reeling = IsAction(HERO.action, {dizzyFRAME_ID, shakeFRAME_ID, fallFRAME_ID});
            if (!Cond(kCondPoisonKind) || !reeling) {
                SoundAtHero(&yuckSND);
                HeroPoison(2);
            }
            GasDelay() = SInt8(GameSecs(1.0f));
        } else if (s.action == dragfireFRAME_ID) {
            if (Touching(s.rect) && s.scale > kWeakFlame) ++flames;
        }
    });
    if (flames > kFlamesToBurn) HeroShock(1);
}

// True when the blade caught or killed the hero: the tests end there.
bool TouchSwingBlade()
{
    const FreeSprite& blade = swingBLADE;
    if (!blade.active || SInt8(blade.physFlags[kBladeSpeed]) == 0 || !Touching(blade.hitRect)) return false;
    if (blade.hitRect.bottom < HERO.rect.top + kBladeHeadDepth)
        HeroKill(Knock(blade.hitRect));
    else
        HeroHitSwingBlade();
    return true;
}

void TouchStalactites()
{
    WalkPool(_STALAC, stalacNum, [](SpriteGH& s) {
        if (s.timer != 0 || s.action != stalacFRAME_ID || !Touching(s.rect)) return;
        if (!Owns(kHelmet)) {
            HeroKill(Knock(s.rect));
        } else if (!Glowing(kHelmet)) {
            HeroHitHead(0, -45);
            StatusArmor(kHelmet, 1, 1);
        }
    });
}

void TouchCrows()
{
    WalkPool(_CROW, crowNum, [](SpriteGH& crow) {
        if (crow.alive && crow.action != deadFRAME_ID && crow.action != splashFRAME_ID) KillIfTouching(crow.realRect);
    });
}

// Each guard with his raised crossbow arm, then the bolt of his slot.
void TouchGuards()
{
    const SInt32 top = SInt32(_GUARD.Size()) - 1;
    for (guardNum = SInt8(top); guardNum >= 0; --guardNum) {
        SpriteGH& guard = _GUARD[UInt32(guardNum)];
        if (guard.on && guard.alive && guard.action != guardfallFRAME_ID) {
            const bool armUp =
                guard.parts.Size() > 0 && guard.parts[0].on && guard.marked && SInt8(guard.subFrame) == kArmRaised;
            if (Touching(guard.realRect) || (armUp && Touching(guard.parts[0].rect))) HeroKill(Knock(guard.realRect));
        }
        if (UInt32(guardNum) >= _ARROW.Size()) continue;
        SpriteGH& bolt = _ARROW[UInt32(guardNum)];
        if (bolt.on && bolt.action == arrowFRAME_ID && Touching(bolt.rect)) {
            BodyBlow(bolt.facing, -30, true);
            bolt.on = 0;
        }
    }
}

void TouchHenchmen()
{
    WalkPool(_HENCH, henchNum, [](Henchman& hench) {
        if (hench.action == henchfallFRAME_ID) return;
        if (hench.action == kHenchKind1Action && hench.kind != 1) return;
        HeroHitHench();
    });
}

void TouchBoulders()
{
    WalkPool(_BOULD, bouldNum, [](SpriteGH& b) {
        if (b.action == barrsplatFRAME_ID || b.action == splashFRAME_ID || b.action == kNoAction) return;
        if (Touching(b.rect)) BodyBlow(b.facing, -45, false);
    });
}

void TouchBuckets()
{
    WalkPool(_ENEMY, enemyNum, [](SpriteGH& bucket) {
        if (!bucket.alive) return;
        bucket.realRect = Inset(bucket.rect, 4, 0);
        KillIfTouching(bucket.realRect);
    });
}

void TouchBrooms()
{
    WalkPool(_BROOM, broomNum, [](SpriteGH& broom) {
        if (!broom.alive) return;
        broom.realRect = Inset(broom.rect, 4, 0);
        if (broom.mode == 0) KillIfTouching(broom.realRect);
    });
}

void TouchMutants()
{
    WalkPool(_MUTANT, mutantNum, [](SpriteGH& mutant) {
        mutant.realRect = Inset(mutant.rect, 4, 0);
        if (mutant.alive) KillIfTouching(mutant.realRect);
    });
}

void TouchEyes()
{
    WalkPool(_EYE, eyeNum, [](SpriteGH& eye) {
        if ((eye.action != burneyeFRAME_ID && eye.action != medusaFRAME_ID) || !eye.alive) return;
        eye.realRect = Inset(eye.rect, 2, 2);
        if (Touching(eye.realRect)) HeroTouchEye();
    });
}

void TouchFirePool()
{
    WalkPool(_FIRE, fireNum, [](SpriteGH& fire) {
        fire.realRect = fire.rect;
        if (fire.action == fireballFRAME_ID) SetSpriteReal(&fire, 0);
        if (Touching(fire.realRect)) HeroTouchFireball();
    });
}

// The lasers are walked upward.
void TouchLasers()
{
    for (laserNum = 0; UInt32(laserNum) < _LASER.Size(); ++laserNum) {
        const SpriteGH& laser = _LASER[UInt32(laserNum)];
        if (laser.on && laser.action != -1 && Touching(laser.realRect)) HeroShock(2);
    }
}

void TouchSpikes()
{
    WalkPool(_TRAP, trapNum, [](SpriteGH& spikes) {
        if (spikes.action != spikesFRAME_ID || spikes.frameIndex <= 1 || !Touching(spikes.rect)) return;
        // Only feet coming down onto them, not a hero rising past them or
        // landing into another jump.
        if (HERO.rect.bottom > spikes.rect.bottom + 1 || HERO.velV < 0) return;
        if (HERO.action == landFRAME_ID && HERO.nextAction == jumpFRAME_ID) return;
        const bool glow = Glowing(kBoots);
        if (!glow) SoundAtHeroInRoom(&spikesSND);
        if (!Owns(kBoots)) {
            HeroKill(Knock(spikes.rect));
        } else if (!glow) {
            HeroHealth(-35);
            if (HERO.health > 0) {
                StatusArmor(kBoots, 1, 1);
                SoundAtHero(&owSND);
            } else {
                HeroKill(Knock(spikes.rect));
            }
        }
    });
}

void TouchGears()
{
    WalkPool(_TRAP, trapNum, [](SpriteGH& gears) {
        if (gears.action == gearsFRAME_ID && Touching(gears.realRect)) HeroKill(0);
    });
}

void TouchStormClouds()
{
    WalkPool(_CLOUD, cloudNum, [](SpriteGH& cloud) {
        if (cloud.frameIndex != 0 && !Cond(kCondShieldStruck) && Touching(cloud.realRect)) HeroShock(0);
    });
}

// The big bird strikes once: it shows its second frame (of two) from then
// on, however long the contact lasts, and the hero dies unless he holds up
// his shield.
void BigBirdStrike(Boss& bird)
{
    bird.frameIndex = 1;
    FitRectToFrame(&bird.rect, bird.CurrentFrame(), 0, 0);
    bird.marked = 0;
    if (HERO.action != shielduseFRAME_ID) HeroKill(0);
}

void TouchBosses()
{
    WalkPool(_BOSS, bossNum, [](Boss& boss) {
        if (!boss.alive) return;
        switch (boss.action) {
        case bigbirdFRAME_ID:
            if (Touching(boss.rect)) BigBirdStrike(boss);
            break;
        case dragonFRAME_ID:
        case dragsleepFRAME_ID:
            if (!mac::EmptyRect(&boss.realRect)) KillIfTouching(boss.realRect);
            break;
        case hogrunFRAME_ID:
            boss.realRect = Inset(boss.rect, 4, 4);
            KillIfTouching(boss.realRect);
            break;
        case tentacleFRAME_ID: KillIfTouching(boss.realRect); break;
        default: break;
        }
    });
}

// ---- Pests

// A bat's or rat's bite: an elixir is used up in place of the health.
void Bite(const SpriteGH& pest)
{
    if (heroFILE.info.elixirs > 0) {
        SoundAtHero(&elixirSND);
        --heroFILE.info.elixirs;
        DisplayElixirs();
        HERO.hitDelay = 25;
        return;
    }
    HeroHealth(-20);
    HERO.hitDelay = 10;
    if (HERO.health <= 0)
        HeroKill(Knock(pest.realRect));
    else
        SoundAtHero(&owSND);
}

// After a sting, which takes its health on every tick of contact: death
// when it took the last, else the ouch, which waits for hitDelay.
void AfterSting(const SpriteGH& pest)
{
    if (HERO.health <= 0) {
        HeroKill(Knock(pest.realRect));
    } else if (HERO.hitDelay == 0) {
        SoundAtHero(&owSND);
        HERO.hitDelay = SInt8(GameSecs(0.75f));
    }
}

// A snake on the hero turns to face him.
void FaceHero(SpriteGH& snake)
{
    const SInt32 hero = CentreH(HERO.realRect), own = CentreH(snake.realRect);
    if ((hero < own && !snake.flipH) || (hero > own && snake.flipH)) {
        snake.facing = hero < own ? -1 : 1;
        snake.flipH = hero < own ? 1 : 0;
        snake.velH = -snake.velH;
    }
}

// A mosquito or bird splats against the flying machine.
void SplatOnMachine(SpriteGH& pest)
{
    PlaySound_GH3(&splatSND, NextChan(), &pest.drawRect, 255, 60, -1, -1);
    StartAction(pest, splatFRAME_ID);
    FitRectToFrame(&pest.rect, pest.CurrentFrame(), 0, 0);
    pest.velH = pest.velV = 0;
    pest.alive = 0;
    if (pest.kind == kMosquito) pest.lookup = splatTABLE;
}

// A blow on the hero's head from a book or bottle; the helmet takes
// `helmetSaves` off it and keeps him from getting dizzy.
void HeadBlow(SInt8 change, SInt8 helmetSaves)
{
    const bool helmet = Owns(kHelmet);
    if (HeroHitHead(0, SInt8(change + (helmet ? helmetSaves : 0))) == 1 && helmet) {
        StatusArmor(kHelmet, 1, 1);
        HERO.nextAction = standFRAME_ID;
    }
}

// A falling book that struck him is knocked aside, dead.
void KnockBookAside(SpriteGH& book)
{
    while (Touching(book.rect)) OffsetSprite_GH(book, 0, -1);
    book.alive = 0;
    book.velH = (SubRandom() & 1) ? 2 : -2;
    book.velV = -book.velV / 2;
}

void TouchPest(SpriteGH& pest)
{
    const bool novice = heroFILE.SkillLevel() == 0;
    switch (pest.kind) {
    case kBat:
        if (!pest.marked) break;
        [[fallthrough]];
    case kRat:
        if (Touching(pest.realRect) && !CheckPestStomp(0) && HERO.hitDelay == 0) Bite(pest);
        break;
    case kMosquito:
    case kVulture:
    case kBird:
        if (!Touching(pest.realRect)) break;
        if (pest.kind != kVulture && Cond(kCondFlyingMachine)) SplatOnMachine(pest);
        HeroKill(Knock(pest.realRect));
        break;
    case kSnake:
    case kGrub:
        if (!Touching(pest.realRect)) break;
        if (!CheckPestStomp(0)) {
            if (pest.lookup && pest.lookup == medusaTABLE) {
                HeroStone();
                DoSplat(&pest);
                pest.alive = 0;
                break;
            }
            HeroHealth(pest.kind == kGrub ? (novice ? -2 : -3) : (novice ? -3 : -5));
            AfterSting(pest);
        }
        if (pest.kind == kSnake && pest.alive && pest.action == snakeFRAME_ID) FaceHero(pest);
        break;
    case kBook:
        if (pest.frameIndex != 2 || !Touching(pest.rect)) break;
        HeadBlow(-15, 10);
        KnockBookAside(pest);
        break;
    case kBottle:
        if (pest.action != bottleFRAME_ID || !Touching(pest.realRect)) break;
        HeadBlow(-30, 20);
        BreakBottle();
        break;
    case kSpider:
        if (!Touching(pest.realRect)) break;
        HeroHealth(novice ? -3 : -5);
        HERO.lookup = poisonTABLE;
        Cond(kCondPoisonKind) = 2;
        AfterSting(pest);
        break;
    default: break;
    }
}

}  // namespace

void HeroCheckHits()
{
    if (OutOfReach()) return;
    TouchSpikeWall();
    TouchVillain();
    TouchMugs();
    TouchKnives();
    TouchThrownKnives();
    TouchCloudsAndFlames();
    if (TouchSwingBlade()) return;
    TouchStalactites();
    TouchCrows();
    TouchGuards();
    HeroTouchPests();
    TouchHenchmen();
    TouchBoulders();
    TouchBuckets();
    TouchBrooms();
    TouchMutants();
    TouchEyes();
    TouchFirePool();
    TouchLasers();
    TouchSpikes();
    TouchGears();
    TouchStormClouds();
    TouchBosses();
}

void HeroTouchPests()
{
    WalkPool(_PEST, pestNum, [](SpriteGH& pest) {
        if (pest.alive && pest.action != whitebirdFRAME_ID && pest.kind < kPestKinds) TouchPest(pest);
    });
}

UInt8 CheckPestStomp(UInt8 standing)
{
    if (pestNum < 0 || UInt32(pestNum) >= _PEST.Size()) return 0;
    SpriteGH& pest = _PEST[UInt32(pestNum)];
    if (!pest.on || !pest.alive || !Touching(pest.realRect)) return 0;
    if (pest.kind != kBat && pest.kind != kRat && pest.kind != kSnake && pest.kind != kGrub) return 0;
    if (!Owns(kBoots) || pest.rect.bottom < HERO.rect.bottom) return 0;
    const SInt8 frame = HERO.frameIndex;
    bool landing = false;
    switch (HERO.action) {
    case jumpFRAME_ID:
    case runjumpFRAME_ID: landing = frame > 3; break;
    case landFRAME_ID: landing = HERO.vDirection > 0; break;
    case fallFRAME_ID: landing = frame == 0; break;
    case standFRAME_ID: landing = standing != 0; break;
    default: break;
    }
    if (!landing) return 0;
    StatusArmor(kBoots, 1, 1);
    HitPest(kStompHit);
    return 1;
}
