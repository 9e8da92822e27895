// The henchmen who fight with a weapon: the brewery henchman's decision and
// grab, the swing with its pauses and the hero's block, staggers,
// knock-downs and rising, deaths, and the shovel henchman waking, arming and
// standing in the hero's way.
#include "game/creatures/HenchFighters.h"

#include <gtest/gtest.h>

#include "game/creatures/HitEnemies.h"
#include "game/hero/HeroStates.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/HenchWorkersRoom.h"

namespace {

using henchtest::HenchWorkersRoom;
using henchtest::kFloorY;

constexpr SInt8 kSwingHit = 5;

class HenchFightersTest : public HenchWorkersRoom {
protected:
    // The animation tick of a brewery henchman as the pool dispatches it.
    static void AnimateBrewery()
    {
        const SInt16 a = _HENCH[1].action;
        if (a == henchstandFRAME_ID || a == henchthrowFRAME_ID)
            AnimateHenchmen_Throwing();
        else if (a >= b_henchgrabFRAME_ID && a <= b_henchfallFRAME_ID)
            AnimateHenchmen_Fighting();
    }
    // A brewery henchman in his swing at `frame`, the weapon going
    // `animDir`, holding a mace in slot 0.
    static Henchman& Fighter(SInt8 frame, SInt8 animDir, UInt8 kind = 3)
    {
        Henchman& h = Hench(kind, kind == 2 ? s_henchswingFRAME_ID : b_henchswingFRAME_ID);
        h.frameIndex = frame;
        h.animDir = animDir;
        Weapon& w = Loose(0, maceFRAME_ID, 320, kFloorY);
        w.frameIndex = SInt8(frame + 3);
        h.LinkWeapon(&w);
        return h;
    }
    // The hero's swing strikes the henchman's real rect.
    static void Strike(const Henchman& h)
    {
        Rect r = h.realRect;
        HitEnemies(&HERO, &r, kSwingHit, 0);
    }
};

// He notices a weapon within 32 px beside him, loose or in the hero's hand,
// only while he stands at rest and the hero is near.
TEST_F(HenchFightersTest, TheBreweryHenchmanGoesForAWeaponOnlyAtRestWithTheHeroNear)
{
    struct Case {
        const char* name;
        UInt8 kind;
        SInt8 frame;
        SInt16 weaponX;  // centre of a loose weapon; 0 puts the hero's in reach
        SInt16 heroX, heroGround;
        bool decides;
    } cases[] = {
        {"a loose weapon beside him", 3, 0, 360, 420, kFloorY, true},
        {"the hero's weapon beside him", 3, 0, 0, 350, kFloorY, true},
        {"a weapon beyond 32 px", 3, 0, 385, 420, kFloorY, false},
        {"in the pose before a throw", 3, 1, 360, 420, kFloorY, false},
        {"the hero 200 px away", 3, 0, 360, 520, kFloorY, false},
        {"the hero's ground 64 px below his middle", 3, 0, 360, 420, SInt16(kFloorY - 24 + 64), false},
        {"a rock henchman", 1, 0, 360, 420, kFloorY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PoolsOff();
        Henchman& h = Hench(c.kind, henchstandFRAME_ID);
        h.frameIndex = c.frame;
        h.facing = -1;
        HeroAt(c.heroX);
        HERO.groundV = c.heroGround;
        if (c.weaponX)
            Loose(5, maceFRAME_ID, c.weaponX, kFloorY);
        else
            HERO.LinkWeapon(&Loose(5, maceFRAME_ID, 350, kFloorY));
        HenchCheckGrabWeapon();
        EXPECT_EQ(h.nextAction, c.decides ? b_henchgrabFRAME_ID : 0);
        EXPECT_EQ(h.facing, c.decides ? 1 : -1);
    }
}

// Decided, he throws no more; he picks up a loose weapon lying in front of
// him, grabs it and swings at the hero.
TEST_F(HenchFightersTest, TheBreweryHenchmanPicksUpALooseWeaponAndSwings)
{
    Piece(280, kFloorY - 16, 3348);  // a barrel pile on his left
    Henchman& h = Hench(3, henchstandFRAME_ID);
    HeroAt(420);
    Weapon& hers = Loose(5, maceFRAME_ID, 352, kFloorY);  // in his way, but not loose
    HERO.LinkWeapon(&hers);
    HenchCheckGrabWeapon();
    ASSERT_EQ(h.nextAction, b_henchgrabFRAME_ID);
    for (int t = 0; t < 30; ++t) Tick(AnimateBrewery);
    EXPECT_EQ(h.action, henchstandFRAME_ID) << "no loose weapon: he waits";
    EXPECT_EQ(h.frameIndex, 0);
    EXPECT_EQ(h.heldSprite, nullptr);
    for (UInt32 i = 0; i < _BOULD.Size(); ++i) EXPECT_FALSE(_BOULD[i].on) << "he threw";

    Weapon& w = Loose(2, swordFRAME_ID, 352, kFloorY);  // holds (352, bottom - 8)
    w.frameIndex = 9;
    int ticks = 0;
    while (h.action != b_henchswingFRAME_ID && ticks < 20) {
        Tick(AnimateBrewery);
        ++ticks;
    }
    EXPECT_EQ(ticks, 7);
    EXPECT_TRUE(sounds->Playing(weapgetSND));
    EXPECT_EQ(h.weapon, &w);
    EXPECT_EQ(w.MasterSprite(), &h);
    EXPECT_EQ(w.action, swordFRAME_ID);
    EXPECT_EQ(w.frameIndex, 4);
    EXPECT_EQ(w.drawPass, 1);
    EXPECT_EQ(h.frameIndex, 1);
    EXPECT_EQ(h.animDir, -1);
    EXPECT_TRUE(h.alive);

    // The swing: back to its start, then forward to the blow.
    for (int t = 0; t < 6; ++t) Tick(AnimateBrewery);
    EXPECT_EQ(h.action, b_henchswingFRAME_ID);
    EXPECT_TRUE(sounds->Playing(swingSND));
}

// At the swing's start a pause follows after every swing at skills 0 and 1,
// every second at 2 and every third at 3, lasting 15-20, 12-17, 9-14 or
// 6-11 ticks from one draw; while he presses the hero none is timed.
TEST_F(HenchFightersTest, PausesBetweenSwingsGoBySkillAndNotWhilePressing)
{
    struct Case {
        char skill;
        UInt8 marked;
        SInt16 swings;  // since the last pause
        SInt16 lo, hi;  // the delay set; lo 0 with hi 0: none
        SInt16 swingsAfter;
    } cases[] = {
        {0, 0, 0, 15, 20, 0}, {1, 0, 0, 12, 17, 0}, {2, 0, 0, 1, 1, 1}, {2, 0, 1, 9, 14, 0}, {3, 0, 1, 1, 1, 2},
        {3, 0, 2, 6, 11, 0},  {0, 1, 0, 0, 0, 0},   {3, 1, 0, 0, 0, 1}, {3, 0, -1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << int(c.skill) << " marked " << int(c.marked) << " swings "
                                        << c.swings);
        PoolsOff();
        heroFILE.skill = c.skill;
        Henchman& h = Fighter(1, -1);
        h.marked = c.marked;
        h.timer3 = UInt16(c.swings);
        const UInt32 seed = mainSEED;
        AnimateHenchmen_Fighting();
        EXPECT_EQ(h.frameIndex, 0);
        EXPECT_GE(h.stepCount, c.lo);
        EXPECT_LE(h.stepCount, c.hi);
        EXPECT_EQ(SInt16(h.timer3), c.swingsAfter);
        EXPECT_EQ(h.animDir, 1);
        EXPECT_EQ(h.anchorH, CentreX(h.rect) + 6);
        const bool timed = c.hi > 1;
        EXPECT_EQ(mainSEED, drawtest::After(seed, timed ? 1 : 0));
    }
}

// A blow that meets the blocking hero's weapon costs him 2 health and sends
// the henchman into his block, after which a pause always follows.
TEST_F(HenchFightersTest, TheHerosBlockStopsTheBlow)
{
    for (bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking" : "standing");
        PoolsOff();
        heroFILE.skill = 3;
        HERO.health = 100;
        Henchman& h = Fighter(1, 1);
        HeroAt(330);
        StartAction(HERO, blocking ? weapblockFRAME_ID : standFRAME_ID);
        HERO.LinkWeapon(&Loose(6, swordFRAME_ID, 300, kFloorY));
        AnimateHenchmen_Fighting();
        Weapon& w = *h.weapon;
        if (!blocking) {
            EXPECT_EQ(h.action, b_henchswingFRAME_ID);
            EXPECT_EQ(h.frameIndex, 2);
            EXPECT_EQ(HERO.health, 100);
            continue;
        }
        EXPECT_TRUE(sounds->Playing(weapdropSND[0]));
        EXPECT_EQ(HERO.health, 98);
        EXPECT_EQ(h.action, b_henchblockFRAME_ID);
        EXPECT_EQ(w.frameIndex, 7);
        EXPECT_EQ(w.flipH, 1);
        EXPECT_EQ(h.stepCount, 5);
        EXPECT_EQ(topWEAP, &w);
        h.stepCount = 0;
        AnimateHenchmen_Fighting();  // out of the block
        EXPECT_EQ(h.action, b_henchswingFRAME_ID);
        EXPECT_EQ(h.frameIndex, 1);
        EXPECT_EQ(h.animDir, -1);
        EXPECT_EQ(w.frameIndex, 4);
        AnimateHenchmen_Fighting();  // back to the start: the pause
        EXPECT_GE(h.stepCount, 6);
    }
}

// Struck at his swing's start he staggers, held 5 ticks only by the first
// stagger after a forward step; struck low he is knocked down, lies at fall
// frame 0 while he regains his breath and rises into the swing with at
// least the skill's weapon damage in health.
TEST_F(HenchFightersTest, StruckHeStaggersOrIsKnockedDownAndRises)
{
    Henchman& h = Fighter(0, 1);
    Weapon& w = *h.weapon;
    // Struck, then his next animation step once the blow's delay is over.
    auto struck = [&h](SInt16 hitAction) {
        Strike(h);
        ASSERT_EQ(h.action, hitAction);
        h.stepCount = 0;
        AnimateHenchmen_Fighting();
    };
    struck(b_henchhitFRAME_ID);
    EXPECT_EQ(h.health, 70);
    EXPECT_EQ(h.action, b_henchswingFRAME_ID);
    EXPECT_EQ(h.frameIndex, 0);
    EXPECT_EQ(h.stepCount, 5);
    h.health = 100;
    struck(b_henchhitFRAME_ID);  // a second stagger before he swings forward again
    EXPECT_EQ(h.action, b_henchswingFRAME_ID);
    EXPECT_EQ(h.stepCount, 0);

    h.health = 40;  // 30 of damage leaves 10: down
    struck(b_henchhit2FRAME_ID);
    EXPECT_EQ(h.health, 10);
    EXPECT_EQ(h.action, b_henchfallFRAME_ID);
    int ticks = 0;
    while (ticks < 40) {
        Henchmen_FightMove();
        ++ticks;
        if (h.action != b_henchfallFRAME_ID) break;
        Tick(AnimateHenchmen_Fighting);
        EXPECT_EQ(h.frameIndex, 0);
    }
    EXPECT_EQ(ticks, 21);  // regenDelay 20 (the most), then up
    EXPECT_EQ(h.action, b_henchswingFRAME_ID);
    EXPECT_EQ(h.frameIndex, 1);
    EXPECT_EQ(h.animDir, -1);
    EXPECT_EQ(h.health, weaponDAMAGE[0]);
    EXPECT_EQ(h.marked, 1);
    EXPECT_EQ(w.frameIndex, 4);
}

// Knocked down in the middle of a throw, before he ever had a weapon, he
// lets the object go and rises into standing.
TEST_F(HenchFightersTest, AThrowerKnockedDownDropsHisObjectAndRisesStanding)
{
    Henchman& h = Hench(3, henchthrowFRAME_ID);
    h.frameIndex = 2;
    h.facing = -1;
    h.health = 40;
    SpriteGH* barrel = NewBoulder(300, 250);
    ASSERT_NE(barrel, nullptr);
    StartAction(*barrel, barrelFRAME_ID);
    h.heldSprite = barrel;
    Strike(h);
    ASSERT_EQ(h.action, b_henchhit2FRAME_ID);
    for (int t = 0; t < 40 && h.action != henchstandFRAME_ID; ++t) {
        Henchmen_FightMove();
        Tick(AnimateBrewery);
    }
    EXPECT_EQ(h.heldSprite, nullptr);
    EXPECT_EQ(barrel->velH, -1024);
    EXPECT_EQ(h.action, henchstandFRAME_ID);
    EXPECT_EQ(h.frameIndex, 0);
    EXPECT_EQ(h.animDir, 1);
    EXPECT_EQ(h.weapon, nullptr);
    EXPECT_TRUE(h.alive);
}

// Killed, he falls centred on his home column, his weapon flies up out of
// his hand, the fall plays to frame 4 with its thud at 3 and he stays down;
// the hero puts his own weapon away unless it is the crossbow.
TEST_F(HenchFightersTest, KilledHeFallsAndStaysDownAndTheHeroPutsHisWeaponAway)
{
    for (SInt16 heroWeapon : {maceFRAME_ID, crossbowFRAME_ID}) {
        SCOPED_TRACE(heroWeapon);
        PoolsOff();
        heroFILE.info.weaponRequest = 0;
        Henchman& h = Fighter(3, 1);
        Weapon& w = *h.weapon;
        h.anchorH = 300;
        HERO.LinkWeapon(&Loose(7, heroWeapon, 100, kFloorY));
        KillShovelHench(kSwingHit);
        EXPECT_EQ(h.action, b_henchfallFRAME_ID);
        EXPECT_EQ(CentreX(h.rect), 300);
        EXPECT_EQ(h.rect.bottom, kFloorY);
        EXPECT_FALSE(h.alive);
        EXPECT_EQ(h.killed, kSwingHit);
        EXPECT_TRUE(sounds->Playing(hkillSND));
        EXPECT_EQ(h.weapon, nullptr);
        EXPECT_EQ(w.MasterSprite(), nullptr);
        EXPECT_EQ(w.velV, -6);
        EXPECT_EQ(heroFILE.info.weaponRequest, heroWeapon == maceFRAME_ID ? 1 : 0);

        for (int t = 0; t < 40; ++t) {
            Henchmen_FightMove();
            Tick(AnimateHenchmen_Fighting);
        }
        EXPECT_EQ(h.action, b_henchfallFRAME_ID);
        EXPECT_EQ(h.frameIndex, 4);
        EXPECT_TRUE(sounds->Playing(hlandSND));
    }
}

// A cook killed with a knife in his hand lets it go; a kill in the
// henchman lesson moves training on and takes away running and jumping.
TEST_F(HenchFightersTest, ACooksKnifeIsLetGoAndTheLessonMovesOn)
{
    helpSYST.active = 1;
    helpSYST.stage = 22;
    Henchman& h = Hench(4, henchstandFRAME_ID);
    Weapon& knife = Loose(3, knifeFRAME_ID, 320, kFloorY);
    h.LinkWeapon(&knife);
    KillShovelHench(6);
    EXPECT_EQ(h.weapon, nullptr);
    EXPECT_EQ(knife.MasterSprite(), nullptr);
    EXPECT_NE(knife.velV, -6) << "the knife is not thrown up like a weapon";
    EXPECT_EQ(knife.velH, -4 * h.facing) << "it hops away from the way he faces";
    EXPECT_EQ(knife.harmless, 1);
    EXPECT_EQ(h.action, b_henchfallFRAME_ID);
    EXPECT_EQ(helpSYST.stage, 23);
    EXPECT_EQ(helpSYST.delay, 15);
    EXPECT_EQ(helpSYST.canRun, 0);
    EXPECT_EQ(helpSYST.canJump, 0);
    EXPECT_EQ(heroFILE.info.weaponRequest, 0);
}

// ---------------------------------------------------------------------------
// The shovel henchman

// He notices the hero within 349 px across and 115 px up or down (from
// where the hero last stood) and turns to him.
TEST_F(HenchFightersTest, TheShovelHenchmanNoticesTheHeroNearOnly)
{
    struct Case {
        SInt16 dx, dy;
        bool notices;
    } cases[] = {{-349, 0, true}, {-350, 0, false}, {200, 115, true}, {200, 116, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        PoolsOff();
        Henchman& h = Hench(2, s_henchrestFRAME_ID);
        h.alive = 0;
        h.stepCount = 7;
        HeroAt(SInt16(320 + c.dx));
        HERO.groundV = CentreY(h.rect) + c.dy;
        MoveShovelHenchmen();
        EXPECT_EQ(h.nextAction, c.notices ? s_henchlookFRAME_ID : 0);
        EXPECT_EQ(h.stepCount, c.notices ? 0 : 7);
        EXPECT_EQ(h.facing, c.notices && c.dx < 0 ? -1 : 1);
    }
}

// Looking at a hero within reach, he takes a loose weapon lying 16 or 32 px
// in front of his feet (not before the henchman lesson), stands up and
// grabs it into the fight.
TEST_F(HenchFightersTest, TheShovelHenchmanArmsHimselfAndStandsUpToFight)
{
    for (UInt8 stage : {21, 22}) {
        SCOPED_TRACE(int(stage));
        PoolsOff();
        helpSYST.active = 1;
        helpSYST.stage = stage;
        Henchman& h = Hench(2, s_henchlookFRAME_ID);
        h.alive = 0;
        h.frameIndex = 2;
        h.nextAction = s_henchlookFRAME_ID;
        HeroAt(500);
        // Covers only the point 16 px in front: x 336, y his bottom.
        Weapon& w = Loose(1, maceFRAME_ID, 330, SInt16(kFloorY + 8));
        w.rect.right = 340;
        AnimateShovelHenchmen();
        if (stage == 21) {
            EXPECT_EQ(h.action, s_henchlookFRAME_ID);
            EXPECT_EQ(h.frameIndex, 3);
            EXPECT_EQ(h.weapon, nullptr);
            continue;
        }
        ASSERT_EQ(h.action, s_henchstandFRAME_ID);
        EXPECT_TRUE(h.alive);
        EXPECT_EQ(h.weapon, &w);
        EXPECT_EQ(h.rect.bottom, kFloorY + 5);
        const SInt16 left = h.rect.left;
        AnimateShovelHenchmen();
        EXPECT_EQ(h.frameIndex, 1);
        EXPECT_EQ(h.rect.left, left + 8);
        AnimateShovelHenchmen();
        EXPECT_EQ(h.action, s_henchgrabFRAME_ID);
        EXPECT_EQ(h.rect.left, left + 18);
        for (int t = 0; t < 12 && h.action == s_henchgrabFRAME_ID; ++t) Tick(AnimateShovelHenchmen);
        EXPECT_EQ(h.action, s_henchswingFRAME_ID);
        EXPECT_EQ(w.MasterSprite(), &h);
        EXPECT_EQ(w.frameIndex, 4);
        EXPECT_EQ(h.realRect, h.rect);  // refreshed from the frame after each step
    }
}

// A hero walking into a fighting shovel henchman is bounced back and ends
// touching the henchman's real rect, refreshed by the henchman's own step.
TEST_F(HenchFightersTest, AHeroWalkingIntoAShovelHenchmanEndsTouchingHisRealRect)
{
    Henchman& h = Fighter(0, 1, 2);
    h.realRect = Rect{};
    Tick(AnimateShovelHenchmen);
    Henchmen_FightMove();
    ASSERT_EQ(h.realRect, h.rect);
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(int(facing));
        HeroAt(SInt16(facing == 1 ? h.realRect.left + 3 : h.realRect.right - 3));
        StartAction(HERO, runFRAME_ID);
        HERO.facing = facing;
        HERO.flipH = facing == -1 ? 1 : 0;
        const Rect before = HERO.rect;
        henchNum = 1;
        HeroHitHench();
        // The contact moves him or changes what he does: a hero left running
        // where he was has walked through the henchman.
        ASSERT_FALSE(HERO.rect == before && HERO.action == runFRAME_ID) << "no contact with the henchman";
        if (facing == 1)
            EXPECT_EQ(HERO.realRect.right, h.realRect.left);
        else
            EXPECT_EQ(HERO.realRect.left, h.realRect.right);
        HERO.alive = 1;
    }
}

}  // namespace
