// The henchmen who fight with a weapon: the brewery henchman (kind 3) who
// gives up throwing to pick one up, and the shovel henchman (kind 2) who
// rests on his shovel until a weapon lies before him; their shared fight;
// and the death of kinds 2, 3 and 4.
//
// Field roles (docs/names.md): `frameStep` is `animDir`, `delay`
// `stepCount`, `direction` `facing`, `regenDelay` `hitTimer`, `deathCause`
// `killed`, a fighter's swings since his last pause `timer3` (read as
// SInt16); a weapon's front flag is `Weapon::drawPass`.
#include "game/creatures/HenchFighters.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/ProgramUtils.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/HenchRules.h"
#include "game/creatures/HenchThrowers.h"
#include "game/creatures/HitEnemies.h"
#include "game/creatures/LooseWeapons.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"

namespace {

using hench::Fit;
using hench::InHand;

// A kind 3's nextAction once he goes for a weapon, the shovel henchman's
// once he has noticed the hero.
constexpr SInt16 kGoingForWeapon = b_henchgrabFRAME_ID, kLooking = s_henchlookFRAME_ID;
constexpr UInt8 kHenchmanLesson = 22;  // the training stage of the henchman lesson
constexpr UInt8 kFullHealth = 100;

// The fight's actions of one kind.
struct FightActions {
    SInt16 grab, swing, block, hit, hit2, fall;
};
constexpr FightActions kBrewery{b_henchgrabFRAME_ID, b_henchswingFRAME_ID, b_henchblockFRAME_ID,
                                b_henchhitFRAME_ID,  b_henchhit2FRAME_ID,  b_henchfallFRAME_ID};
constexpr FightActions kShovel{s_henchgrabFRAME_ID, s_henchswingFRAME_ID, s_henchblockFRAME_ID,
                               s_henchhitFRAME_ID,  s_henchhit2FRAME_ID,  s_henchfallFRAME_ID};

const FightActions& ActionsOf(const Henchman& h)
{
    return h.kind == 2 ? kShovel : kBrewery;
}

// The first active weapon from slot 9 down that `pick` accepts; null when
// none does. weapNum is left alone: the weapons' own tick walks with it.
template <typename Pick>
Weapon* FindWeapon(Pick pick)
{
    for (SInt32 i = SInt32(_WEAP.Size()) - 1; i >= 0; --i) {
        Weapon& w = _WEAP[UInt32(i)];
        if (w.on && pick(w)) return &w;
    }
    return nullptr;
}

// A loose weapon (carried by nobody) whose rect holds one of the points.
Weapon* LooseWeaponAt(std::initializer_list<Point> points)
{
    return FindWeapon([&](const Weapon& w) {
        if (w.MasterSprite()) return false;
        for (const Point& p : points)
            if (mac::PtInRect(p, &w.rect)) return true;
        return false;
    });
}

void StepWeapon(Weapon* w, SInt8 by)
{
    if (w) w->frameIndex = SInt8(w->frameIndex + by);
}

// How far the hero is from him: across from the centre of the hero's real
// rect to his centre column, and up or down from where the hero last stood
// to his middle.
SInt32 HeroDX(const Henchman& h)
{
    return std::abs(SInt32(CentreX(HERO.realRect)) - CentreX(h.rect));
}
SInt32 HeroDY(const Henchman& h)
{
    return std::abs(HERO.groundV - CentreY(h.rect));
}
bool HeroWithin(const Henchman& h, SInt32 dx, SInt32 dy)
{
    return HeroDX(h) <= dx && HeroDY(h) <= dy;
}

// ---------------------------------------------------------------------------
// The fight's steps

void GrabStep(Henchman& h, const FightActions& a)
{
    Weapon* w = h.weapon;
    if (h.frameIndex > 2) {
        AlignNextAction(&h, a.swing, 1, 6, -1);
        h.animDir = -1;
        if (w) w->frameIndex = 4;
        InHand(w, h);
        h.alive = 1;
        return;
    }
    AlignNextStep(&h, 6, -1);
    switch (h.frameIndex) {
    case 1:
        if (w && IsWeapon(w)) {
            hench::Play(&weapgetSND, h);
            HenchHoldWeapon(w->action);
        }
        h.stepCount = 1;
        h.timer3 = UInt16(-1);
        break;
    case 2:
        StepWeapon(w, 1);
        InHand(w, h);
        break;
    case 3:
        StepWeapon(w, 1);
        if (w) w->drawPass = 1;
        InHand(w, h);
        break;
    default: break;
    }
}

// The swing coming back to its start, where a pause may follow: after every
// swing at skills 0 and 1, every second at 2, every third at 3, and none
// timed while he presses the hero.
void BackSwing(Henchman& h)
{
    static constexpr SInt16 kSwingsBeforePause[4] = {0, 0, 1, 2};
    static constexpr SInt32 kPauseBase[4] = {105, 85, 65, 45};
    Weapon* w = h.weapon;
    AlignNextStep(&h, 7, -1);
    StepWeapon(w, -1);
    InHand(w, h);
    if (w && h.frameIndex == 3) w->drawPass = 0;
    if (w && h.frameIndex == 2) w->drawPass = 1;
    if (h.frameIndex != 0) return;
    const int skill = hench::Skill();
    const SInt16 swings = SInt16(SInt16(h.timer3) + 1);
    h.timer3 = UInt16(swings);
    if (swings > kSwingsBeforePause[skill]) {
        if (h.marked == 0) h.stepCount = GameSecs(float(SubRandom() % 35 + kPauseBase[skill]) / 100.0f);
        h.timer3 = 0;
    } else if (h.marked == 0) {
        h.stepCount = 1;
    }
    h.animDir = 1;
    h.anchorH = CentreX(h.rect) + 6 * h.facing;
}

// The swing going forward: the blow at frame 2, where the hero blocking
// with his weapon stops it.
void ForeSwing(Henchman& h, const FightActions& a)
{
    Weapon* w = h.weapon;
    h.timer = 0;
    AlignNextStep(&h, 7, -1);
    StepWeapon(w, 1);
    InHand(w, h);
    if (h.frameIndex == 2) {
        hench::Play(&swingSND, h);
        Weapon* shield = HERO.weapon;
        if (w && shield && HERO.action == weapblockFRAME_ID) {
            Rect edge = w->rect;
            mac::OffsetRect(&edge, SInt16(-16 * h.facing), 0);
            if (RectsOverlap(edge, shield->rect)) {
                hench::Play(&weapdropSND[0], h);
                HeroHealth(-2);
                if (HERO.health == 0) HeroKill(HERO.facing);
                AlignNextAction(&h, a.block, 0, 7, -1);
                w->frameIndex = 7;
                w->flipH = h.flipH ? 0 : 1;
                InHand(w, h);
                h.stepCount = 5;
                topWEAP = w;
                h.timer3 = 3;  // a pause follows at the next swing start
            }
        }
    }
    if (w && h.frameIndex == 3) w->drawPass = 0;
    if (h.frameIndex == 4) {
        if (w) w->drawPass = 1;
        h.stepCount = 1;
        h.animDir = -1;
        h.marked = 0;
    }
}

// Up from a knock-down: into the swing, facing his way with his weapon at
// frame 4, pressing, with at least the skill's weapon damage in health. With
// no weapon he stands instead: a brewery henchman where he throws or waits
// for a weapon, a shovel henchman back at his rest.
void Rise(Henchman& h, const FightActions& a)
{
    Weapon* w = h.weapon;
    if (w) {
        AlignNextAction(&h, a.swing, 1, 6, -1);
        h.animDir = -1;
        w->frameIndex = 4;
        w->flipH = h.flipH;
        InHand(w, h);
    } else if (h.kind == 2) {
        AlignNextAction(&h, s_henchrestFRAME_ID, 0, 6, -1);
        h.animDir = 1;
        h.alive = 0;
    } else {
        AlignNextAction(&h, henchstandFRAME_ID, 0, 6, -1);
        h.animDir = 1;
    }
    h.marked = 1;
    h.health = std::max<SInt8>(h.health, weaponDAMAGE[hench::Skill()]);
}

}  // namespace

void HenchCheckGrabWeapon()
{
    Henchman* hp = hench::Current();
    if (!hp) return;
    Henchman& h = *hp;
    Rect wide = h.rect;
    wide.left = SInt16(wide.left - 32);
    wide.right = SInt16(wide.right + 32);
    if (!FindWeapon([&](const Weapon& w) { return RectsOverlap(w.rect, wide); })) return;
    if (h.action != henchstandFRAME_ID || h.kind != 3 || h.frameIndex != 0) return;
    if (HeroDX(h) >= 200 || HeroDY(h) >= 64) return;
    h.facing = CentreX(HERO.realRect) > CentreX(h.rect) ? 1 : -1;
    h.flipH = h.facing == -1 ? 1 : 0;
    h.stepCount = 0;
    h.animDir = 1;
    h.nextAction = kGoingForWeapon;
}

void HenchPickUpWeapon()
{
    Henchman* hp = hench::Current();
    if (!hp) return;
    Henchman& h = *hp;
    if (h.weapon) {
        AlignNextAction(&h, b_henchgrabFRAME_ID, 0, 6, -1);
        return;
    }
    if (h.frameIndex != 0) return;
    Weapon* w = LooseWeaponAt({Point{SInt16(h.rect.bottom - 8), SInt16(CentreX(h.rect) + 32 * h.facing)}});
    if (!w) return;
    AlignNextStep(&h, 6, -1);
    h.LinkWeapon(w);
}

void HenchHoldWeapon(SInt16 action)
{
    Henchman* h = hench::Current();
    if (!h || weapNum < 0 || UInt32(weapNum) >= _WEAP.Size()) return;
    Weapon& w = _WEAP[UInt32(weapNum)];
    w.Reset();
    StartAction(w, action);
    w.Activate();
    w.kind = 0;
    w.marked = 0;
    w.flipH = h->flipH;
    w.facing = h->facing;
    w.drawPass = 0;
    h->LinkWeapon(&w);
    InHand(&w, *h);
}

void AnimateHenchmen_Fighting()
{
    Henchman* hp = hench::Current();
    if (!hp) return;
    Henchman& h = *hp;
    const FightActions& a = ActionsOf(h);
    const SInt16 act = h.action;
    if (act == a.grab) {
        GrabStep(h, a);
    } else if (act == a.swing) {
        if (h.animDir == -1)
            BackSwing(h);
        else
            ForeSwing(h, a);
    } else if (act == a.block) {
        AlignNextAction(&h, a.swing, 1, 7, -1);
        if (Weapon* w = h.weapon) {
            w->frameIndex = 4;
            w->flipH = h.flipH;
        }
        InHand(h.weapon, h);
        h.animDir = -1;
        h.marked = 0;
    } else if (act == a.hit) {
        AlignNextAction(&h, a.swing, 0, 6, -1);
        InHand(h.weapon, h);
        // Only the first stagger after a forward swing step holds him.
        if (h.timer == 0) {
            h.stepCount = 5;
            h.timer = 1;
        }
    } else if (act == a.hit2) {
        AlignNextAction(&h, a.fall, 0, 6, -1);
        InHand(h.weapon, h);
    } else if (act == a.fall) {
        if (h.alive || h.frameIndex >= 4) return;
        ++h.frameIndex;
        Fit(h);
        if (h.frameIndex == 3) hench::Play(&hlandSND, h);
        h.stepCount = 1;
    }
}

void Henchmen_FightMove()
{
    Henchman* hp = hench::Current();
    if (!hp) return;
    Henchman& h = *hp;
    const FightActions& a = ActionsOf(h);
    if (IsAction(h.action, {s_henchswingFRAME_ID, s_henchstandFRAME_ID, b_henchswingFRAME_ID})) SetSpriteReal(&h, 0);
    // Knocked down in the middle of a throw, he lets the object go.
    if (h.heldSprite && (h.action == a.hit2 || h.action == a.fall)) HenchDropBoulder(&h);
    if (!h.alive) return;
    if (h.hitTimer > 0) {
        --h.hitTimer;
        return;
    }
    if (h.marked == 0 && h.health < kFullHealth) ++h.health;
    if (h.action == a.fall) Rise(h, a);
}

void MoveShovelHenchmen()
{
    Henchman* hp = hench::Current();
    if (!hp) return;
    Henchman& h = *hp;
    if (HeroWithin(h, 349, 115)) {
        if (h.action == s_henchrestFRAME_ID) {
            h.nextAction = kLooking;
            h.stepCount = 0;
            h.facing = CentreX(HERO.realRect) < CentreX(h.rect) ? -1 : 1;
            h.flipH = h.facing == -1 ? 1 : 0;
        }
    } else if (h.action == s_henchlookFRAME_ID) {
        StartAction(h, s_henchrestFRAME_ID);
        h.frameIndex = 3;
        Fit(h);
        h.animDir = -1;
        h.stepCount = 1;
    }
    Henchmen_FightMove();
}

void AnimateShovelHenchmen()
{
    Henchman* hp = hench::Current();
    if (!hp) return;
    Henchman& h = *hp;
    const bool noticed = h.nextAction == kLooking;
    switch (h.action) {
    case s_henchrestFRAME_ID:
        if (h.animDir == -1) {
            --h.frameIndex;
            Fit(h);
            h.stepCount = 1;
            if (h.frameIndex == 0) {
                h.animDir = 1;
                h.stepCount = GameSecs(2.0f);
            }
        } else {
            ++h.frameIndex;
            Fit(h);
            if (!noticed) h.stepCount = 1;
            if (h.frameIndex == 3) {
                if (!noticed)
                    h.animDir = -1;
                else
                    hench::Switch(h, s_henchlookFRAME_ID);
            }
        }
        break;
    case s_henchlookFRAME_ID:
        if (HERO.conditionFlags[kCondFlyingMachine]) break;
        if (!HeroWithin(h, 299, 99)) {
            if (h.frameIndex > 0) {
                --h.frameIndex;
                Fit(h);
                h.stepCount = 1;
            }
        } else if (h.frameIndex == 0) {
            h.frameIndex = 1;
            Fit(h);
        } else {
            h.frameIndex = CentreY(HERO.realRect) < h.rect.top ? 2 : 3;
            Fit(h);
            if (h.frameIndex != 3 || !HeroWithin(h, 249, 82)) break;
            if (helpSYST.active && helpSYST.stage < kHenchmanLesson) break;
            const SInt16 x = CentreX(h.rect), y = h.rect.bottom;
            Weapon* w = LooseWeaponAt({Point{y, SInt16(x + 32 * h.facing)}, Point{y, SInt16(x + 16 * h.facing)}});
            if (!w) break;
            hench::Switch(h, s_henchstandFRAME_ID);
            OffsetSprite(h, 0, 5);
            h.alive = 1;
            h.LinkWeapon(w);
        }
        break;
    case s_henchstandFRAME_ID:
        // Standing up: on to frame 1 and a step forward, then into the grab
        // and a further step.
        if (h.frameIndex == 0) {
            AlignNextStep(&h, 6, 1);
            OffsetSprite(h, SInt16(8 * h.facing), 0);
        } else {
            AlignNextAction(&h, s_henchgrabFRAME_ID, 0, 6, -1);
            OffsetSprite(h, SInt16(10 * h.facing), 0);
        }
        break;
    default:
        if (h.action == b_henchgrabFRAME_ID || (h.action >= s_henchgrabFRAME_ID && h.action <= s_henchhit2FRAME_ID))
            AnimateHenchmen_Fighting();
        break;
    }
    SetSpriteReal(&h, 0);
}

void KillShovelHench(SInt8 hitKind)
{
    Henchman* hp = hench::Current();
    if (!hp) return;
    Henchman& h = *hp;
    // The cook's knife drops out of his hand; he holds nothing after it.
    if (Weapon* knife = h.HasWeapon(knifeFRAME_ID); knife && h.kind == 4) {
        DropKnife(knife);
        h.UnlinkWeapon();
    }
    HenchDropBoulder(&h);
    hench::Switch(h, h.kind == 2 ? s_henchfallFRAME_ID : b_henchfallFRAME_ID);
    CenterRectToFrame(&h.rect, SInt16(h.anchorH), CentreY(h.rect), h.CurrentFrame());
    hench::Play(&hkillSND, h);
    h.alive = 0;
    h.stepCount = 1;
    h.killed = UInt8(hitKind);
    if (h.HasWeapon(0)) DropWeapon(&h, 1, 0, -6);
    // The hero puts his weapon away, unless it is the crossbow, one is kept
    // in store already, or training runs.
    const Weapon* heroWeapon = HERO.weapon;
    if (heroWeapon && !helpSYST.active && heroWeapon->action != crossbowFRAME_ID && heroFILE.weapon == 0) {
        heroFILE.info.weaponRequest = 1;
        HERO.timer = 1;
    }
    if (helpSYST.active && helpSYST.stage == kHenchmanLesson) {
        TrainingSignal();
        helpSYST.NextStage(GameSecs(1.0f));
        if (HERO.action == runFRAME_ID || HERO.action == weaprunFRAME_ID) {
            HeroStand();
            HERO.velH = 0;
        }
        helpSYST.canRun = helpSYST.canJump = helpSYST.canCrawl = helpSYST.canAim = helpSYST.canUse = 0;
    }
}
