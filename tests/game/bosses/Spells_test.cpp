// The spell sprite: the wizard's fireball hovering over the hero, the
// witch's stone ball falling and sliding, the power ring sweeping over the
// hero and lighting his power, and the spell sprite's animation.
#include <gtest/gtest.h>

#include <vector>

#include "game/bosses/Spells.h"
#include "game/hero/HeroControl.h"
#include "tests/game/bosses/SpellRoom.h"

namespace {

using SpellsTest = spellroom::SpellRoom;

// The spell sprite showing `action` (16 x 16) with its top left at
// (left, top), moving at (dh, dv).
void Spell(SInt16 action, SInt16 left, SInt16 top, SInt32 dh, SInt32 dv)
{
    SPELL.Reset();
    StartAction(SPELL, action);
    SPELL.rect = Rect{top, left, SInt16(top + 16), SInt16(left + 16)};
    SPELL.Activate();
    SPELL.velH = dh;
    SPELL.velV = dv;
}

// The fireball follows the hero's column: one that would pass his centre
// is put on it and stops across; it fades in by 4 a tick while a boss holds
// it.
TEST_F(SpellsTest, TheFireballSnapsOntoTheHerosColumnAndFadesInWhileHeld)
{
    StandHero(100);  // centre column 110
    const struct {
        const char* name;
        SInt16 left;
        bool held;
        SInt16 leftAfter;
        SInt32 dhAfter;
        UInt16 alphaAfter;
    } cases[] = {
        {"still right of him", 200, true, 196, -4, 4},
        {"passing his centre", 104, true, 102, 0, 4},
        {"starting left of him", 40, false, 102, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spell(fireballFRAME_ID, c.left, 100, -4, 0);
        SPELL.kind = 1;
        SPELL.spriteColor.alpha = 0;
        Boss& w = Wizard(wizcastFRAME_ID, 1);
        w.heldSprite = c.held ? &SPELL : nullptr;
        MoveSpells();
        EXPECT_EQ(SPELL.rect.left, c.leftAfter);
        EXPECT_EQ(SPELL.rect.top, 100);
        EXPECT_EQ(SPELL.velH, c.dhAfter);
        EXPECT_EQ(SPELL.spriteColor.alpha, c.alphaAfter);
        EXPECT_EQ(bossNum, -1);
    }
}

// Touching the hero's solid area the fireball becomes the fire ring at his
// top, which moves on by its own speed (5 px down) in the same tick.
TEST_F(SpellsTest, AFireballTouchingTheHeroTurnsIntoTheRingAndMovesOnAtOnce)
{
    Size(fbringFRAME, 24, 8);
    StandHero(100);
    Spell(fireballFRAME_ID, 102, 250, 0, 10);
    MoveSpells();
    EXPECT_EQ(SPELL.action, fbringFRAME_ID);
    EXPECT_EQ(SPELL.lookup, fireTABLE);
    EXPECT_EQ(SPELL.rect, (Rect{261, 98, 269, 122}));  // centred on his top, then 5 down
    EXPECT_EQ(HERO.alive, 0);
}

// The stone ball is caught only once its centre is right of the hero's
// (strictly), and then moves no further.
TEST_F(SpellsTest, TheStoneBallIsCaughtOnlyPastTheHerosCentre)
{
    StandHero(100);  // centre column 110
    const struct {
        const char* name;
        SInt16 left;  // before its 4 px move
        bool caught;
    } cases[] = {
        {"left of his centre", 90, false},
        {"level with it", 98, false},
        {"right of it", 99, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spell(stoneballFRAME_ID, c.left, 270, 4, 0);
        MoveSpells();
        EXPECT_EQ(SPELL.action, c.caught ? fbringFRAME_ID : stoneballFRAME_ID);
        if (!c.caught) {
            EXPECT_EQ(SPELL.rect.left, c.left + 4);
        }
    }
}

// Falling, the stone ball gains 1 px a tick up to 8 and is moved in steps
// of at most 8 px, so that a floor 8 px thick stops even a ball falling 20
// px a tick; it is lifted out in 5 px steps and keeps both speeds (it slides
// on). Out of the outer action rect it goes out.
TEST_F(SpellsTest, TheStoneBallFallsInStepsNoFloorEscapesAndSlidesOn)
{
    StandHero(500);
    // A floor 8 px thick: rows 4 to 11 of the cells of row 8 (y 260 to 267).
    constexpr SInt16 kThinFloor = bossanim::kThin + 1;
    room.PaintMask(kThinFloor, [](int, int y) { return UInt8(y >= 4 && y < 12 ? 200 : 0); });
    for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, 8, kThinFloor);
    mainLEVEL.liveRect = mainLEVEL.bounds;
    Spell(stoneballFRAME_ID, 100, 240, 4, 20);
    MoveSpells();
    // 20 is over the limit: no gain. The first 8 px step finds the floor 4 px
    // above its foot (one 20 px move would have passed it); one 5 px lift
    // clears it.
    EXPECT_EQ(SPELL.rect, (Rect{243, 104, 259, 120}));
    EXPECT_EQ(SPELL.velV, 20);
    EXPECT_EQ(SPELL.velH, 4);
    EXPECT_TRUE(SPELL.on);

    // Nothing below: gaining, out of the room's outer action rect below.
    mainLEVEL.liveRect = Rect{0, 0, 240, 640};
    Spell(stoneballFRAME_ID, 300, 100, 0, 7);
    const SInt32 startTop = SPELL.rect.top;
    MoveSpells();
    EXPECT_EQ(SPELL.velV, 8);
    EXPECT_EQ(SPELL.rect.top, startTop + 8);
    for (int i = 0; i < 20 && SPELL.on; ++i) MoveSpells();
    EXPECT_FALSE(SPELL.on);
    EXPECT_GE(SPELL.rect.top, 240);
}

// The ring sweeps over the hero and back; at its turn a splash of its
// colour shows 4 px above his middle (none with _EXTRA full, the turn
// happens anyway); back, it goes out, the hero shakes (30 times, 3 for
// armour) with his hold ended and the power it brings lights up.
TEST_F(SpellsTest, TheRingSweepsOverTheHeroAndBackThenShakesHimAndLightsThePower)
{
    Size(fbringFRAME, 24, 8);
    const struct {
        const char* name;
        void (*start)();
        bool extraFull;
        int power;  // -1 none
        UInt8 shakes;
    } cases[] = {
        {"fireball", HeroGetFireball, false, 1, 30},
        {"stone ball", HeroGetStoneball, false, 2, 30},
        {"armour", HeroGetArmor, false, -1, 3},
        {"fireball, _EXTRA full", HeroGetFireball, true, 1, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        herotest::AllOff(_EXTRA);
        if (c.extraFull)
            for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 1;
        heroFILE.powers[1] = heroFILE.powers[2] = 0;
        statPOW.on = 0;
        StandHero(100);
        HERO.actionCode = kCodeStare;
        c.start();
        const Ptr colour = SPELL.lookup;
        int ticks = 0, turnedAt = -1;
        while (SPELL.on && ticks < 100) {
            MoveSpells();
            ++ticks;
            if (turnedAt < 0 && SPELL.animDir == -1) {
                turnedAt = ticks;
                const SpriteGH& splash = _EXTRA[_EXTRA.Size() - 1];
                if (c.extraFull) {
                    EXPECT_EQ(extraNum, -1);
                } else {
                    EXPECT_EQ(splash.action, splashFRAME_ID);
                    EXPECT_EQ(splash.lookup, colour);
                    EXPECT_EQ(splash.spriteColor.alpha, 16);
                    EXPECT_EQ(splash.kind, 2);
                    EXPECT_EQ(splash.rect, (Rect{268, 102, 284, 118}));
                }
            }
        }
        EXPECT_FALSE(SPELL.on);
        EXPECT_GT(turnedAt, 1);
        EXPECT_LT(ticks, 100);
        EXPECT_EQ(HERO.action, shakeFRAME_ID);
        EXPECT_EQ(HERO.actionCode, 0);
        EXPECT_EQ(HERO.actionFlags[kActShakeCount], c.shakes);
        EXPECT_EQ(HERO.timer2, 22);
        EXPECT_EQ(heroFILE.powers[1], c.power == 1 ? 1 : 0);
        EXPECT_EQ(heroFILE.powers[2], c.power == 2 ? 1 : 0);
    }
}

// The animation: a delay counts down first; the zap fades by 12 and goes
// out below 1 (32, 20, 8, gone); the fireball's and stone ball's frames run
// 0 to 3 and round with their flicker toggled; the cauldron spell only
// flickers.
TEST_F(SpellsTest, TheSpellSpritesAnimation)
{
    Spell(wizzapFRAME_ID, 100, 100, 0, 0);
    SPELL.stepCount = 1;
    std::vector<UInt16> alphas;
    for (int i = 0; i < 4 && SPELL.on; ++i) {
        AnimateSpells();
        alphas.push_back(SPELL.spriteColor.alpha);
    }
    EXPECT_EQ(alphas, (std::vector<UInt16>{32, 20, 8, 0}));
    EXPECT_FALSE(SPELL.on);

    for (SInt16 action : {fireballFRAME_ID, stoneballFRAME_ID, snakefallFRAME_ID}) {
        SCOPED_TRACE(action);
        Spell(action, 100, 100, 0, 0);
        SPELL.wasHit = 4;
        std::vector<SInt8> frames;
        std::vector<UInt8> flicker;
        for (int i = 0; i < 5; ++i) {
            AnimateSpells();
            frames.push_back(SPELL.frameIndex);
            flicker.push_back(SPELL.wasHit);
        }
        const bool ball = action != snakefallFRAME_ID;
        EXPECT_EQ(frames, ball ? (std::vector<SInt8>{1, 2, 3, 0, 1}) : (std::vector<SInt8>{0, 0, 0, 0, 0}));
        EXPECT_EQ(flicker, (std::vector<UInt8>{5, 4, 5, 4, 5}));
    }
}

}  // namespace
