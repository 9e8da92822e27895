// The hero's attacks against the creatures: the villain, the bosses, the
// villain's missiles, the rolling objects and every creature pool, in one
// fixed order. Most reactions are the creature kind's own handler
// (HitHandlers); the villain's, the tentacle's, the hog's, the gargoyle's,
// the rolling objects', the buckets' and the henchmen's are made here.
#include "game/creatures/HitEnemies.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Boulders.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Henchmen.h"
#include "game/creatures/HitHandlers.h"
#include "game/creatures/Rocks.h"
#include "game/creatures/Stone.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/QuickDraw.h"

namespace {

// Hit kinds.
constexpr SInt8 kRock = 0, kFireball = 1, kStoneBall = 2, kExplosion = 3, kThrown = 4, kSwing = 5, kBolt = 6,
                kSword = 7;

// What a step of the walk tells the walk: go on, leave the pool it is in
// (and go on with the next), or end the walk with a result (0 or 1).
constexpr int kGoOn = -1, kLeavePool = -2;

constexpr SInt16 kStonePieces = 333;  // stoneFRAME: the debris of a stone body
constexpr SInt16 kBoards = 343;       // woodFRAME: the boards of a bucket
constexpr SInt16 kSplash = 238;       // splashFRAME
constexpr SInt16 kHeadHeight = 16;    // the villain's head: the top of his real rect
constexpr UInt8 kFlash = 48;          // a struck bucket's glow and blue
constexpr UInt8 kTentacleFlash = 40;

bool IsStone(const SpriteClass& s) { return s.lookup == stoneTABLE; }
bool AliveOrStone(const SpriteClass& s) { return s.alive || IsStone(s); }
// A rock, fireball or stone ball.
bool IsMissile(SInt8 kind) { return kind == kRock || kind == kFireball || kind == kStoneBall; }
// A thrown weapon or a swing: what the villain's missiles are batted away by.
bool IsBlow(SInt8 kind) { return kind == kThrown || kind == kSwing || kind == kSword; }
// What breaks a stone hog or bucket.
bool Breaks(SInt8 kind) { return kind == kExplosion || IsBlow(kind); }

int Skill()
{
    const int skill = heroFILE.SkillLevel();
    return skill >= 0 && skill < 4 ? skill : 0;
}

void PlayAt(SndCommand2* sound, const Rect& r, SInt16 volume = 255, UInt8 note = 60)
{
    PlayLevelSound_GH3(sound, NextChan(), &r, volume, note, -1, -1);
}
void PlayAtDrawRect(SndCommand2* sound, const SpriteClass& s, SInt16 volume = 255, UInt8 note = 60)
{
    PlaySound_GH3(sound, NextChan(), &s.drawRect, volume, note, -1, -1);
}

// The action at frame 0 with the rect refitted to its frame: its centre kept
// on both axes, or with `keepBottom` its centre x and its bottom.
void SetAction(SpriteClass& s, SInt16 action, bool keepBottom)
{
    StartAction(s, action);
    if (const Frame* frame = s.CurrentFrame()) SetRectToFrame2(&s, frame, 0, keepBottom ? -1 : 0);
}

// A stone body breaks into `count` stone pieces and is gone.
void Crumble(SpriteGH& s, SInt16 count)
{
    PlayAt(&crumbleSND, s.rect);
    DoShatter(&s.rect, kStonePieces, count, 0, 0, 1);
    EnemyKill(&s, -1);
}

// The current projectile of the rock pool (rockNum), if any.
SpriteGH* CurrentRock()
{
    return rockNum >= 0 && UInt32(rockNum) < _ROCK.Size() ? &_ROCK[UInt32(rockNum)] : nullptr;
}

// The walk over one pool: from the top slot down with `index` as the loop
// variable (-1 after a full scan). `visit` answers kGoOn, kLeavePool or the
// walk's result; the pool's answer is kGoOn or that result.
template <typename T, typename Index, typename Visit>
int Scan(Array<T>& pool, Index& index, Visit visit)
{
    for (index = Index(SInt32(pool.Size()) - 1); index >= 0; --index) {
        const int answer = visit(pool[UInt32(index)]);
        if (answer == kLeavePool) return kGoOn;
        if (answer != kGoOn) return answer;
    }
    return kGoOn;
}

class HitWalk {
public:
    HitWalk(SpriteBaseGH* attacker, const Rect& rect, SInt8 kind, UInt8 all)
        : attacker(attacker), rect(rect), kind(kind), all(all)
    {
    }

    UInt8 Run()
    {
        for (int (HitWalk::*step)() : {&HitWalk::Villain, &HitWalk::Bosses, &HitWalk::Mugs, &HitWalk::Knives,
                                       &HitWalk::CookKnives, &HitWalk::Boulders, &HitWalk::Buckets, &HitWalk::Crows,
                                       &HitWalk::Guards, &HitWalk::Pests, &HitWalk::Henchmen, &HitWalk::Brooms,
                                       &HitWalk::Mutants, &HitWalk::Eyes}) {
            const int answer = (this->*step)();
            if (answer != kGoOn) return UInt8(answer);
        }
        return hit;
    }

private:
    bool Over(const Rect& target) const { return RectsOverlap(rect, target); }
    // A hit is reported: the walk ends here (1) unless every target is
    // wanted.
    int Report()
    {
        hit = 1;
        return all ? kGoOn : 1;
    }

    // ---- The villain, once he has come down to fight (his `marked`).
    int Villain()
    {
        SpriteGH& mv = MORVASK;
        if (!mv.on || !mv.marked) return kGoOn;
        if (mv.alive && Over(GetHotRect(&mv, 1))) {
            if (kind == kRock || kind == kFireball) {
                BounceRock(&mv.rect);
                PlayAt(&guardhitSND, mv.rect);
                return Report();
            }
            if (kind == kStoneBall) return Report();
        }
        if (!Over(mv.realRect)) return kGoOn;
        if (kind == kSwing || kind == kSword) {
            HitMorvask_Weapon();
            return kGoOn;
        }
        if (!mv.alive) return kGoOn;
        if (IsStone(mv)) return 0;
        if (!IsMissile(kind)) return kGoOn;

        Rect head = mv.realRect;
        head.bottom = SInt16(head.top + kHeadHeight);
        const bool onHead = Over(head) && mv.action != mvjumpFRAME_ID && mv.action != mvstandFRAME_ID;
        if (onHead && kind == kFireball) {
            BurnVillainsFace(mv, head);
        } else if (onHead && kind == kStoneBall) {
            if (HitEnemy_Stone(&mv, 0, nullptr)) {
                mv.velV = 0;
                mv.timer2 = UInt16(GameSecs(6));
            }
        } else {
            BounceRock(&mv.rect);
            PlayAt(&guardhitSND, mv.rect);
        }
        return Report();
    }

    // A fireball in the villain's face: he reels, the fireball bursts in
    // flames on his face, which burns, and he loses health but cannot fall.
    static void BurnVillainsFace(SpriteGH& mv, const Rect& head)
    {
        PlayAt(&groanSND, head);
        PlayAt(&pummelSND, head);
        if (MV_CheckRangeV()) MV_FaceHero();
        if (mv.action == mvwalkFRAME_ID)
            SetAction(mv, mvhitFRAME_ID, true);
        else
            AlignNextAction(&mv, mvhitFRAME_ID, 0, 6, -1);
        if (SpriteGH* rock = CurrentRock()) {
            SplatFireball(rock);
            const SInt16 x = SInt16(CentreX(head) - 4 * mv.facing);
            mac::OffsetRect(&rock->rect, SInt16(x - CentreX(rock->rect)), 0);
            DoSmallFlames(&rock->rect, 4);
        }
        mv.stepCount = 2;
        SInt8 slot = -1;
        if (FindFreeSlot(_SPEC, slot)) {
            SpriteGH& face = _SPEC[UInt32(slot)];
            face.Reset();
            StartAction(face, firefaceFRAME_ID);
            face.flipH = mv.flipH;
            AlignSprite(&face, 2, &mv, 2);
            face.Activate();
            mv.heldSprite = &face;
        }
        MV_Health(SInt8(-fireballDAMAGE[Skill()]), 1);
        ++mv.timer3;
    }

    // ---- The bosses, by action.
    int Bosses()
    {
        return Scan(_BOSS, bossNum, [this](Boss& b) {
            if (!b.on) return kGoOn;
            switch (b.action) {
            case bigbirdFRAME_ID:
                b.realRect = b.rect;
                mac::InsetRect(&b.realRect, 4, 4);
                if (!Over(b.realRect)) return kGoOn;
                HitBigBird(kind);
                return Report();
            case gargflapFRAME_ID:
                if (!Over(b.realRect)) return kGoOn;
                if (kind == kFireball) {
                    HitBoss(kind);
                    return Report();
                }
                if (kind == kStoneBall && HitEnemy_Stone(&b, 0, nullptr)) {
                    b.velV = 0;
                    return Report();
                }
                return kGoOn;
            case hogrunFRAME_ID: return Hog(b);
            case tentacleFRAME_ID: return Tentacle(b);
            default: return kGoOn;
            }
        });
    }

    int Hog(Boss& hog)
    {
        hog.realRect = hog.rect;
        mac::InsetRect(&hog.realRect, 4, 4);
        if (!Over(hog.realRect)) return kGoOn;
        if (IsStone(hog)) {
            if (!Breaks(kind)) return 0;
            Crumble(hog, 24);
            return 1;
        }
        if (kind == kRock || kind == kFireball) {
            BounceRock(&hog.realRect);
            PlayAt(&warthogSND[1], hog.rect);
            return Report();
        }
        if (kind == kStoneBall) {
            if (HitEnemy_Stone(&hog, 0, nullptr)) hog.velH *= hog.facing;
            return Report();
        }
        return kGoOn;
    }

    // Missiles bounce off the tentacle; blows and thrown weapons hurt it and
    // are sent back, without a hit that would stop them. Its death opens the
    // way and changes the music.
    int Tentacle(Boss& t)
    {
        if (!t.alive || !Over(t.realRect)) return kGoOn;
        if (IsMissile(kind)) {
            PlayAt(&rockSND[0], t.rect);
            BounceRock(&t.realRect);
            return Report();
        }
        if (!IsBlow(kind)) return kGoOn;
        PlayAt(&pummelSND, t.rect);
        t.glow = kTentacleFlash;
        t.health = SInt8(t.health - mvWeaponDAMAGE[Skill()]);
        if (t.health <= 0) {
            PlayAt(&tentacleSND[1], t.rect);
            PlaySound(&secretSND, NextChan(), 60);
            DoSwitchPiece(0, 1);
            t.health = 0;
            t.alive = 0;
            t.spriteColor.red = kTentacleFlash;
            mainMUSIC.FadeOut(1.0f);
            altMUSIC.loop = 1;
            altMUSIC.MinVolume();
            PlayMusic(&altMUSIC, 1);
            altMUSIC.FadeIn(1.0f);
        } else {
            PlayAt(&tentacleSND[0], t.rect);
            t.spriteColor.green = kTentacleFlash;
        }
        HeroReverseWeaponSwing();
        return kGoOn;
    }

    // ---- The villain's mugs and knives and the cook's knives, batted away.
    int Mugs()
    {
        if (!IsBlow(kind)) return kGoOn;
        return Scan(_MUG, mugNum, [this](SpriteGH& m) {
            if (!m.on || m.bounced || !Over(m.realRect)) return kGoOn;
            BounceMug(1);
            return Report();
        });
    }
    int Knives()
    {
        if (!IsBlow(kind)) return kGoOn;
        return Scan(_BOSSPOW, bossPowNum, [this](SpriteGH& k) {
            if (!k.on || k.action != mvknifeFRAME_ID || k.bounced || !Over(k.realRect)) return kGoOn;
            BounceKnife(0);
            return Report();
        });
    }
    // A local index: weapNum stays on the attacking weapon.
    int CookKnives()
    {
        if (!IsBlow(kind)) return kGoOn;
        for (SInt32 i = SInt32(_WEAP.Size()) - 1; i >= 0; --i) {
            Weapon& w = _WEAP[UInt32(i)];
            // Only a knife in flight: not one in the cook's hand or spent.
            if (!w.on || w.action != knifeFRAME_ID || !w.marked || w.harmless || !Over(w.rect)) continue;
            BounceCleaver(&w, nullptr, 1);
            if (Report() != kGoOn) return 1;
        }
        return kGoOn;
    }

    // ---- Rolling objects: a barrel bursts, anything else is stopped as by a
    // wall, unless a blast or a blow from behind it (the hero facing its way).
    int Boulders()
    {
        if (!Breaks(kind)) return kGoOn;
        return Scan(_BOULD, bouldNum, [this](SpriteGH& b) {
            if (!b.on || b.velH == 0 || !Over(b.rect)) return kGoOn;
            if (b.action == barrelFRAME_ID) {
                PlayAtDrawRect(&splatSND, b, 256, 54);
                SetAction(b, barrsplatFRAME_ID, false);
                b.velH = b.velV = 0;
                b.animDir = 1;
            } else if (kind != kExplosion && HERO.facing != b.facing) {
                BoulderHitWall(0, 0);
            }
            return Report();
        });
    }

    // ---- Hopping buckets.
    int Buckets()
    {
        return Scan(_ENEMY, enemyNum, [this](SpriteGH& b) {
            if (!b.on || !AliveOrStone(b) || b.action != buckethopFRAME_ID || !Over(b.rect)) return kGoOn;
            if (IsStone(b)) {
                if (!Breaks(kind)) return 0;
                Crumble(b, 8);
                return 1;
            }
            switch (kind) {
            case kStoneBall: return int(HitEnemy_Stone(&b, 0, nullptr));
            case kRock:
            case kFireball:
                PlayAt(&broomSND[0], b.rect);
                BounceRock(&b.rect);
                b.facing = SInt8(CentreX(b.rect) < CentreX(HERO.rect) ? -1 : 1);
                b.velH = 8 * b.facing;
                b.glow = SInt8(kFlash);
                b.spriteColor.blue = kFlash;
                b.spriteColor.green = (kFlash - 32) / 2 + 32;
                return Report();
            case kBolt: return kGoOn;
            default: SmashBucket(&b); return Report();
            }
        });
    }

    // ---- Crows, guards and pests: their own handlers decide.
    int Crows()
    {
        return Scan(_CROW, crowNum, [this](SpriteGH& c) {
            if (!c.on || !AliveOrStone(c) || !Over(c.realRect) || HitCrow(kind) != 1) return kGoOn;
            return Report();
        });
    }
    int Guards()
    {
        return Scan(_GUARD, guardNum, [this](SpriteGH& g) {
            if (!g.on || g.action != guardwalkFRAME_ID || !Over(g.realRect)) return kGoOn;
            if (HitGuard(attacker, kind, &rect) != 1) return kGoOn;
            if (g.lookup == mvguardTABLE && (kind == kRock || kind == kFireball)) BounceRock(&g.realRect);
            return Report();
        });
    }
    int Pests()
    {
        return Scan(_PEST, pestNum, [this](SpriteGH& p) {
            if (!p.on || !AliveOrStone(p) || !Over(p.realRect) || HitPest(kind) != 1) return kGoOn;
            return Report();
        });
    }

    // ---- Henchmen.
    int Henchmen()
    {
        return Scan(_HENCH, henchNum, [this](Henchman& h) {
            if (!h.on || !h.alive || !Over(h.realRect)) return kGoOn;
            switch (kind) {
            case kBolt:
            case kSword: KillHench(h); break;
            case kThrown: {
                const Weapon* w = weapNum >= 0 && UInt32(weapNum) < _WEAP.Size() ? &_WEAP[UInt32(weapNum)] : nullptr;
                if (w && w->timer > 1 && (h.kind <= 1 || HERO.frameIndex == 2)) KillHench(h);
                break;
            }
            case kSwing: return Swing(h);
            case kRock:
            case kFireball:
                PlayAtDrawRect(&hgroanSND, h);
                BounceRock(&h.realRect);
                break;
            default: break;
            }
            return Report();
        });
    }

    void KillHench(const Henchman& h) const
    {
        if (h.kind <= 1)
            KillWhipHench(UInt8(kind));
        else
            KillShovelHench(kind);
    }

    // A swing of a held weapon: the henchman loses health and a fighter
    // staggers or is knocked down; the swing is sent back while he lives.
    // Either way the swing reaches no other henchman and is no hit.
    int Swing(Henchman& h)
    {
        const int skill = Skill();
        PlayAtDrawRect(&pummelSND, h);
        h.health = SInt8(h.health > weaponDAMAGE[skill] ? h.health - weaponDAMAGE[skill] : 0);
        h.hitTimer = SInt8(std::clamp((100 - h.health) / 3, 10, 20));  // regenDelay
        if (h.health == 0) {
            KillHench(h);
            return kLeavePool;
        }
        PlayAtDrawRect(&hgroanSND, h);
        if (h.kind == 2 || h.kind == 3) Stagger(h, skill);
        HeroReverseWeaponSwing();
        return kLeavePool;
    }

    static void Stagger(Henchman& h, int skill)
    {
        const bool shovel = h.kind == 2;
        const SInt16 fall = shovel ? s_henchfallFRAME_ID : b_henchfallFRAME_ID;
        const SInt16 swing = shovel ? s_henchswingFRAME_ID : b_henchswingFRAME_ID;
        Weapon* w = h.HasWeapon(0);
        if (h.health <= 62 - 12 * skill) {
            h.marked = 0;
            SetAction(h, fall, true);
            mac::OffsetRect(&h.rect, SInt16(h.anchorH - CentreX(h.rect)), 0);
            if (w) {
                w->frameIndex = 15;
                AlignSprite(w, 0, &h, 0);
            }
        }
        bool staggered = false;
        if (h.action == swing && h.frameIndex == 0) {
            AlignNextAction(&h, shovel ? s_henchhitFRAME_ID : b_henchhitFRAME_ID, 0, 6, -1);
            staggered = true;
        } else if (h.action == fall && h.frameIndex == 0) {
            AlignNextAction(&h, shovel ? s_henchhit2FRAME_ID : b_henchhit2FRAME_ID, 0, 6, -1);
            staggered = true;
        }
        if (staggered) {
            if (w) AlignSprite(w, 0, &h, 4);
            h.stepCount = 1;
        }
    }

    // ---- Brooms, mutants and wall eyes: their real rects refreshed, then
    // their own handlers.
    int Brooms()
    {
        return Scan(_BROOM, broomNum, [this](SpriteGH& b) {
            if (!b.on || b.mode != 0 || !AliveOrStone(b)) return kGoOn;
            b.realRect = b.rect;
            mac::InsetRect(&b.realRect, 4, 0);
            if (!Over(b.realRect) || HitBroom(kind) != 1) return kGoOn;
            return Report();
        });
    }
    int Mutants()
    {
        return Scan(_MUTANT, mutantNum, [this](SpriteGH& m) {
            if (!m.on || !AliveOrStone(m)) return kGoOn;
            m.realRect = m.rect;
            mac::InsetRect(&m.realRect, 4, 0);
            if (!Over(m.realRect) || HitMutant(kind) != 1) return kGoOn;
            return Report();
        });
    }
    // An eye's open part: the lower half of its frame for an eye of kind 1
    // (it looks down), the rest 16 px below its top.
    int Eyes()
    {
        return Scan(_EYE, eyeNum, [this](SpriteGH& e) {
            if (!e.on || (e.action != burneyeFRAME_ID && e.action != medusaFRAME_ID)) return kGoOn;
            e.realRect = e.rect;
            mac::InsetRect(&e.realRect, 2, 2);
            if (e.kind == 1)
                e.realRect.bottom = SInt16(e.realRect.bottom - 16);
            else
                e.realRect.top = SInt16(e.realRect.top + 16);
            if (!Over(e.realRect)) return kGoOn;
            HitEye(kind);
            return Report();
        });
    }

    SpriteBaseGH* attacker;
    Rect rect;
    SInt8 kind;
    UInt8 all;
    UInt8 hit = 0;
};

}  // namespace

UInt8 HitEnemies(SpriteBaseGH* attacker, Rect* rect, SInt8 hitKind, UInt8 all)
{
    if (!rect) return 0;
    return HitWalk(attacker, *rect, hitKind, all).Run();
}

void HitMorvask_Weapon()
{
    const Weapon* w = HERO.HasWeapon(0);
    if (!w) return;
    if (w->action == swordFRAME_ID) {
        MV_Health(SInt8(-mvWeaponDAMAGE[Skill()]), 5);
        if (MORVASK.health > 0) {
            PlayAt(&pummelSND, MORVASK.rect);
            PlayAt(&hgroanSND, MORVASK.rect);
        }
    } else {
        PlayAt(&guardhitSND, MORVASK.rect, 256, 58);
    }
    HeroReverseWeaponSwing();
}

void SmashBucket(SpriteGH* bucket)
{
    if (!bucket) return;
    PlayAt(&boardsSND, bucket->rect);
    DoShatter(&bucket->rect, kBoards, 8, 0, 0, 1);
    DoSplash(kSplash, CentreX(bucket->rect), SInt16(CentreY(bucket->rect) + 12), 0, 0, 1, 0x10000);
    bucket->on = 0;
}
