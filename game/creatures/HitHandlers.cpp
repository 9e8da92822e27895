// The creatures' answers to the hero's attacks.
#include "game/creatures/HitHandlers.h"

#include "engine/gfx/Frames.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/FireBlast.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace {

// Hit kinds.
constexpr SInt8 kRock = 0, kFireball = 1, kStoneBall = 2, kExplosion = 3, kMorningStar = 4, kSwing = 5, kBolt = 6,
                kSword = 7;

// Pest kinds.
constexpr UInt8 kBat = 1, kRat = 2, kMosquito = 3, kSnake = 4, kVulture = 5, kBird = 6, kPlantPod = 8, kBottle = 9,
                kSpider = 10, kGrub = 11;

constexpr SInt16 kStonePieces = 333;  // the debris frame array of a stone body
constexpr UInt16 kNeverGetsUp = 65535;
constexpr UInt8 kBossEye = 2;
constexpr SInt16 kFloorClass = 140;

bool IsStone(const SpriteClass& s) { return s.lookup == stoneTABLE; }

// A stone body breaks only under a blow or a blast; rocks, fireballs, stone
// balls and bolts pass through it.
bool Shatters(SInt8 hitKind)
{
    return hitKind == kExplosion || hitKind == kMorningStar || hitKind == kSwing || hitKind == kSword;
}

bool IsFire(SInt8 hitKind) { return hitKind == kFireball || hitKind == kExplosion; }

// The current slot of a pool, or null when its index is off the pool.
template <typename T>
T* Current(Array<T>& pool, SInt8 index)
{
    return index >= 0 && UInt32(index) < pool.Size() ? &pool[UInt32(index)] : nullptr;
}

// Sets the action at frame 0 and fits the rect to the new frame: centred
// both ways, or (keepBottom) centred horizontally with its bottom kept.
void SetAction(SpriteClass& s, SInt16 action, bool keepBottom)
{
    StartAction(s, action);
    if (const Frame* frame = s.CurrentFrame()) SetRectToFrame2(&s, frame, 0, keepBottom ? -1 : 0);
}

void PlayAtDrawRect(SndCommand2* sound, const SpriteClass& s)
{
    PlaySound_GH3(sound, NextChan(), &s.drawRect, 255, 60, -1, -1);
}
void PlayAtRoomRect(SndCommand2* sound, const SpriteClass& s, SInt16 volume = 255, UInt8 note = 60)
{
    PlayLevelSound_GH3(sound, NextChan(), &s.rect, volume, note, -1, -1);
}

// Fire reaches a creature: the small blast at its centre and the fire
// colouring; with `flag` the burning flag is set and the burn counter
// (timer3) restarts, and the creature's animation burns it out.
void Burn(SpriteGH& s, bool flag)
{
    DoSmallFireBlast(CentreX(s.rect), CentreY(s.rect), nullptr);
    s.lookup = fireTABLE;
    if (flag) {
        s.timer3 = 0;
        s.burning = 1;
    }
}

// A stone body breaks into debris: the crumble at its room rect, `count`
// stone pieces thrown about, and it is gone.
void Crumble(SpriteGH& s, SInt16 count, UInt8 allSmall, UInt8 note)
{
    PlayAtRoomRect(&crumbleSND, s, 256, note);
    DoShatter(&s.rect, kStonePieces, count, allSmall, 0, 1);
    EnemyKill(&s, -1);
}

// The stone rule: a stone body shatters under a blow or a blast (1), and
// anything else passes through it (0).
template <typename ShatterFn>
UInt8 StoneRule(SInt8 hitKind, ShatterFn shatter)
{
    if (!Shatters(hitKind)) return 0;
    shatter();
    return 1;
}

// The shattered guard's crossbow falls from the highest free weapon slot. A
// local index: the weapons' own loop may be running (a swung morning star).
void DropCrossbow(const SpriteGH& guard)
{
    for (SInt32 i = SInt32(_WEAP.Size()) - 1; i >= 0; --i) {
        Weapon& w = _WEAP[UInt32(i)];
        if (w.on) continue;
        w.Reset();
        StartAction(w, crossbowFRAME_ID);
        if (const Frame* frame = w.CurrentFrame())
            CenterRectToFrame(&w.rect, CentreX(guard.rect), CentreY(guard.rect), frame);
        w.Activate();
        if (!heroFILE.gotCrossbow) {
            PlaySound(&secretSND, NextChan(), 60);
            heroFILE.gotCrossbow = 1;
        }
        return;
    }
}

// How long a felled guard lies, by skill: 10, 8, 6 or 5 seconds.
UInt16 GuardDownTime()
{
    static constexpr float kSeconds[4] = {10.0f, 8.0f, 6.0f, 5.0f};
    const int skill = heroFILE.SkillLevel();
    return UInt16(GameSecs(kSeconds[skill >= 0 && skill < 4 ? skill : 0]));
}

// The villain's guard shrugs the hit off: a bolt flies back, a swing
// rebounds.
UInt8 GuardOfVillainHit(SpriteGH& guard, SpriteBaseGH* attacker, SInt8 hitKind)
{
    PlaySound_GH3(&guardhitSND, guard.channel, &guard.drawRect, 255, 60, -1, -1);
    if (hitKind == kBolt && attacker) {
        attacker->velH = -attacker->velH;
        attacker->facing = SInt8(-attacker->facing);
        attacker->flipH ^= 1;
        attacker->mode = 1;  // turned back: it no longer dies on the next creature
    }
    if (hitKind == kSwing) HeroReverseWeaponSwing();
    return 1;
}

// The guard goes down where he stands, his fall sound to play at frame 3.
void FellGuard(SpriteGH& guard)
{
    if (guard.action == guardwalkFRAME_ID) guard.frameIndex = 0;
    const SInt8 frame = guard.frameIndex;
    StartAction(guard, guardfallFRAME_ID);
    guard.frameIndex = frame;
    if (const Frame* f = guard.CurrentFrame()) SetRectToFrame2(&guard, f, 0, -1);
    guard.animDir = 1;
    guard.fallSound = 1;
}

bool VultureLeft()
{
    for (UInt32 i = 0; i < _PEST.Size(); ++i) {
        const SpriteGH& p = _PEST[i];
        if (p.on && p.alive && p.kind == kVulture) return true;
    }
    return false;
}

// The pest's reaction by kind, once it is neither immune nor stone.
void KillPest(SpriteGH& pest, SInt8 hitKind)
{
    const bool fire = hitKind == kFireball;
    switch (pest.kind) {
    case kBat:
        PlayAtDrawRect(&batSND[1], pest);
        SetAction(pest, bathangFRAME_ID, false);
        pest.velH = 0;
        pest.velV = 12;
        if (fire) Burn(pest, false);
        break;
    case kRat:
        PlayAtRoomRect(&ratSND[1], pest);
        if (fire) DoSmallFireBlast(CentreX(pest.rect), CentreY(pest.rect), nullptr);
        if (hitKind == kSwing) {
            SetAction(pest, splatFRAME_ID, false);
            pest.velH = pest.velV = 0;
        } else {
            EnemyKill(&pest, -1);
        }
        break;
    case kMosquito:
    case kBird:
    case kSnake:
    case kGrub:
        PlayAtDrawRect(&splatSND, pest);
        SetAction(pest, splatFRAME_ID, false);
        pest.velH = pest.velV = 0;
        if (pest.kind == kMosquito || pest.kind == kGrub) pest.lookup = splatTABLE;
        if (fire) Burn(pest, false);
        break;
    case kVulture:
        PlayAtDrawRect(&birdSND[2], pest);
        CheckTraining_Rocks();
        if (fire) {
            Burn(pest, false);
            pest.spriteColor.Reset();
            pest.spriteColor.red = 40;
            pest.spriteColor.green = 36;
        }
        SetAction(pest, vultfallFRAME_ID, false);
        pest.velH = pest.velV = 0;
        pest.angle = 0;
        if (spaceLevel) {
            pest.alive = 0;
            if (!VultureLeft()) {
                PlaySound(&secretSND, NextChan(), 60);
                DoSwitchAction(0, -1, 0);
            }
        }
        break;
    case kSpider:
        PlayAtDrawRect(&spiderSND[1], pest);
        SetAction(pest, spiderfallFRAME_ID, false);
        pest.velH = 0;
        pest.velV = 8;
        if (fire) Burn(pest, false);
        break;
    default:
        break;
    }
    pest.alive = 0;
}

// A bomb carrier struck by a projectile below its hot rect 1 (the bomb it
// holds up) sends it back with a taunt. A frame without hot rect 1 shields
// nothing.
bool Deflects(SpriteGH& mutant)
{
    SetSpriteReal(&mutant, 0);
    mutant.realRect.left = SInt16(mutant.realRect.left + 4);
    mutant.realRect.right = SInt16(mutant.realRect.right - 4);
    const Rect shield = GetHotRect(&mutant, 1);
    const SpriteGH* projectile = Current(_ROCK, rockNum);
    if (!projectile || mac::EmptyRect(&shield) || projectile->realRect.top <= shield.bottom) return false;
    BounceRock(&mutant.realRect);
    PlaySound_GH3(&mutantSND[0], FreeChan(), &mutant.drawRect, 255, 60, -1, -1);
    return true;
}

// The mutant dies on the spot, or falls dead where there is no floor to die
// on (always from a rope, a slide or a fall).
void MutantDies(SpriteGH& mutant, SInt8 hitKind)
{
    if (mutant.action == mutjumpFRAME_ID) AdjustSpriteToFloor(mutant, 0, kFloorClass, 0);
    const SInt16 action = mutant.action;
    const bool climbing = action == mutclimbFRAME_ID;
    bool onTheSpot = false;
    if (!climbing && action != mutslideFRAME_ID && action != mutfallFRAME_ID) {
        const SInt16 x = CentreX(mutant.rect);
        const SInt16 below = WallPixel(mainLEVEL, x, SInt16(mutant.rect.bottom + 16));
        const SInt16 under = WallPixel(mainLEVEL, x, SInt16(mutant.rect.bottom + 4));
        onTheSpot = below <= 139 && under != 142 && under != 254;
    }
    if (onTheSpot) {
        SetAction(mutant, mutdieFRAME_ID, true);
    } else {
        if (!climbing) OffsetSprite_GH(mutant, SInt16(mutant.facing * 4), 8);
        StartAction(mutant, mutfallFRAME_ID);
        mutant.frameIndex = 2;
        if (const Frame* f = mutant.CurrentFrame()) SetRectToFrame2(&mutant, f, 0, -1);
    }
    PlayAtDrawRect(&mutantSND[1], mutant);
    mutant.alive = 0;
    if (IsFire(hitKind))
        Burn(mutant, true);
    else
        mutant.burning = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shatter routines

void GuardShatter(SpriteGH* guard)
{
    if (!guard) return;
    PlaySound_GH3(&crumbleSND, guard->channel, &guard->drawRect, 256, 72, -1, -1);
    DoShatter(&guard->rect, kStonePieces, 20, 0, 0, 1);
    EnemyKill(guard, -1);
    DropCrossbow(*guard);
}

void PestShatter(SpriteGH* pest)
{
    if (pest) Crumble(*pest, 3, 1, 72);
}

void MutantShatter(SpriteGH* mutant)
{
    if (mutant) Crumble(*mutant, 8, 0, 72);
}

// ---------------------------------------------------------------------------
// Guards and pests

UInt8 HitGuard(SpriteBaseGH* attacker, SInt8 hitKind, Rect* rect)
{
    SpriteGH* g = Current(_GUARD, guardNum);
    if (!g) return 0;
    SpriteGH& guard = *g;
    guard.channel = NextChan();
    const bool villains = guard.lookup == mvguardTABLE;
    if (villains && hitKind != kStoneBall && hitKind != kSword) return GuardOfVillainHit(guard, attacker, hitKind);
    if (IsStone(guard)) return StoneRule(hitKind, [&] { GuardShatter(&guard); });
    if (hitKind == kStoneBall) {
        if (!HitEnemy_Stone(&guard, 0, rect)) return 0;
        if (villains) guard.spriteColor.SetBright(16);
        return 1;
    }
    const Rect struck = rect ? *rect : guard.rect;
    if (IsFire(hitKind)) {
        PlaySound_GH3(&blastSND, guard.channel, &guard.drawRect, 255, 60, -1, -1);
        FireBlast(&guard, 0, 20, 0, rect);
        DoSmallFireBlast(CentreX(struck), CentreY(struck), nullptr);
        guard.lookup = fireTABLE;
        guard.timer3 = 0;
        guard.burning = 1;
        guard.timer = UInt16(GameSecs(2.0f));
    } else {
        PlaySound_GH3(&guardhitSND, guard.channel, &guard.drawRect, 255, 60, -1, -1);
        guard.timer3 = 0;
        guard.burning = 0;
        const bool forGood = hitKind == kMorningStar || hitKind == kSwing || hitKind == kSword;
        guard.timer = forGood ? kNeverGetsUp : GuardDownTime();
    }
    FellGuard(guard);
    return 1;
}

UInt8 HitPest(SInt8 hitKind)
{
    SpriteGH* p = Current(_PEST, pestNum);
    if (!p) return 0;
    SpriteGH& pest = *p;
    if (pest.action == whitebirdFRAME_ID || pest.kind == kPlantPod || pest.kind == kBottle) return 0;
    if (IsStone(pest)) return StoneRule(hitKind, [&] { PestShatter(&pest); });
    if (hitKind == kStoneBall && pest.lookup != medusaTABLE) {
        if (!HitEnemy_Stone(&pest, 0, nullptr)) return 0;
        if (pest.kind == kVulture) CheckTraining_Rocks();
        pest.spriteColor.SetBright(36);
        return 1;
    }
    KillPest(pest, hitKind);
    return 1;
}

// ---------------------------------------------------------------------------
// Bosses, brooms, mutants, crows and eyes

void HitBoss(SInt8 hitKind)
{
    Boss* b = Current(_BOSS, bossNum);
    if (!b || hitKind != kFireball) return;
    Boss& gargoyle = *b;
    PlayAtDrawRect(&dragonSND, gargoyle);
    SetAction(gargoyle, gargflameFRAME_ID, true);
    gargoyle.velH = gargoyle.facing * 8;
    gargoyle.velV = 0;
    gargoyle.stepCount = 1;
    gargoyle.marked = 1;  // falling until it lands
    gargoyle.timer3 = 0;
    gargoyle.lookup = fireTABLE;
    gargoyle.burning = 1;
}

UInt8 HitBigBird(SInt8 hitKind)
{
    Boss* b = Current(_BOSS, bossNum);
    if (!b) return 0;
    Boss& bird = *b;
    if (hitKind == kStoneBall) return HitEnemy_Stone(&bird, 0, nullptr);
    SetAction(bird, bbirddeadFRAME_ID, false);
    bird.velH = bird.velV = 0;
    bird.stepCount = 1;
    if (IsFire(hitKind)) {
        PlayAtDrawRect(&dragonSND, bird);
        bird.lookup = fireTABLE;
        bird.timer3 = 0;
        bird.burning = 1;
    } else {
        PlayAtDrawRect(&bigbirdSND, bird);
    }
    if (spaceLevel) NewItem(1, CentreX(bird.rect), CentreY(bird.rect), 0);
    return 1;
}

UInt8 HitBroom(SInt8 hitKind)
{
    SpriteGH* b = Current(_BROOM, broomNum);
    if (!b) return 0;
    SpriteGH& broom = *b;
    // The broom's size (0 large, 1 middle, 2 small) is its frame row.
    const SInt8 size = SInt8(broom.frameRow);
    if (IsStone(broom)) return StoneRule(hitKind, [&] { Crumble(broom, SInt16((3 - size) * 3), 0, 72); });
    if (hitKind == kStoneBall) return HitEnemy_Stone(&broom, 0, nullptr);
    if (const Frame* frame = broom.GetFrame(4 * size)) SetRectToFrame2(&broom, frame, 0, 0);
    broom.frameIndex = 0;
    broom.mode = 1;  // stands after the hit
    if (size < 2) {
        PlayAtDrawRect(&broomSND[1], broom);
        broom.timer = 4;
        broom.marked = 1;  // divides when the standing is over
    } else {
        PlayAtDrawRect(&broomSND[0], broom);
        broom.timer = 16;
        broom.marked = 0;
    }
    return 1;
}

UInt8 HitMutant(SInt8 hitKind)
{
    SpriteGH* m = Current(_MUTANT, mutantNum);
    if (!m) return 0;
    SpriteGH& mutant = *m;
    if (IsStone(mutant)) return StoneRule(hitKind, [&] { MutantShatter(&mutant); });
    const bool bomb = bombMutantTABLE && mutant.lookup == bombMutantTABLE;
    if (bomb && hitKind == kExplosion) {
        mutant.channel = NextChan();
        ExplodeBomb(&mutant, 1, purpleTABLE);
        UpdateGenerator_MutantParachute();
        return 1;
    }
    const bool projectile = hitKind == kRock || hitKind == kFireball || hitKind == kStoneBall || hitKind == kBolt;
    if (bomb && projectile && Deflects(mutant)) return 0;
    if (mutant.action == mutchuteFRAME_ID || mutant.action == mutchutefloatFRAME_ID) {
        PlayAtDrawRect(&ripSND, mutant);
        SetAction(mutant, mutchuteripFRAME_ID, true);
        mutant.alive = 0;
        return 0;
    }
    if (mutant.action == mutchuteripFRAME_ID) return 0;
    if (hitKind == kStoneBall && !bomb) return HitEnemy_Stone(&mutant, 0, nullptr);
    MutantDies(mutant, hitKind);
    return 1;
}

UInt8 HitCrow(SInt8 hitKind)
{
    SpriteGH* c = Current(_CROW, crowNum);
    if (!c) return 0;
    SpriteGH& crow = *c;
    if (IsStone(crow)) return StoneRule(hitKind, [&] { Crumble(crow, 8, 1, 78); });
    if (hitKind == kStoneBall) return HitEnemy_Stone(&crow, 1, nullptr);
    PlayAtRoomRect(&crowSND[1], crow);
    SetAction(crow, crowfallFRAME_ID, true);
    crow.goalDh = 0;
    crow.velH = crow.velV = 0;
    crow.goalDv = 16;  // the fall's speed limit
    crow.timer = 0;
    crow.alive = 0;
    if (IsFire(hitKind))
        Burn(crow, true);
    else
        crow.burning = 0;
    return 1;
}

UInt8 HitEye(SInt8 hitKind)
{
    SpriteGH* e = Current(_EYE, eyeNum);
    if (!e) return 0;
    SpriteGH& eye = *e;
    if (hitKind == kStoneBall && eye.action != medusaFRAME_ID) return HitEnemy_Stone(&eye, 0, nullptr);
    PlayAtDrawRect(&hiteyeSND, eye);
    if (eye.kind == kBossEye) {
        // Health stays at 0 once spent, so later hits keep it shut.
        if (eye.health > 0) --eye.health;
        if (eye.health == 0) {
            eye.pupilState = 1;
            eye.alive = 0;
            eye.velV = 0;
        }
        return 1;
    }
    eye.velH = eye.velV = 0;
    eye.targetColumn = 0;
    eye.lookH = 0;
    eye.gazeColumn = 0;
    eye.targetRow = 1;
    eye.gazeRow = 1;
    eye.facing = 1;
    eye.flipH = 0;
    eye.pupilState = 1;
    eye.alive = 0;
    if (heroFILE.SkillLevel() == 0)
        eye.timer2 = UInt16(GameSecs(10.0f));
    else if (SInt16(eye.timer2) >= 0)
        eye.timer2 = UInt16(GameSecs(6.0f));
    return 1;
}
