// The wizard and the witch: the chants that hold the hero, the wizard's
// book, chant, fireball and zap, the witch's stirring, cauldron spell, stone
// ball and fading cast, and both waiting while the spell sprite is busy.
#include <gtest/gtest.h>

#include <vector>

#include "game/bosses/Wizard.h"
#include "game/hero/HeroShared.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/bosses/SpellRoom.h"

namespace {

using spellroom::kFloorY;
using WizardTest = spellroom::SpellRoom;

// ---- The chants

// Both chants freeze the hero facing the viewer, out of play, turned to the
// boss; one caught in the wizard's near zone stays where he is, every other
// is put on the zone's centre column.
TEST_F(WizardTest, TheChantsHoldTheHeroTurnedToTheBossOnTheZonesCentre)
{
    const struct {
        const char* name;
        bool witch;
        SInt16 left;
        SInt16 heldLeft;
        SInt8 facing;
    } cases[] = {
        {"wizard, near zone: held where he stands", false, 212, 212, 1},
        {"wizard, zone: centred on it", false, 160, 140, 1},
        {"witch: centred on her zone", true, 215, 180, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandHero(c.left);
        if (c.witch) {
            Witch(witchstirFRAME_ID, 3).stepCount = 1;
            WitchChant();
        } else {
            Wizard(wizreadFRAME_ID, 1).timer2 = 1;
            WizardChant();
        }
        EXPECT_EQ(HERO.action, turnforwFRAME_ID);
        EXPECT_EQ(HERO.rect, (Rect{260, c.heldLeft, kFloorY, SInt16(c.heldLeft + 20)}));
        EXPECT_EQ(HERO.facing, c.facing);
        EXPECT_EQ(HERO.flipH, c.facing < 0 ? 1 : 0);
        EXPECT_EQ(HERO.actionCode, kCodeStare);
        EXPECT_EQ(HERO.alive, 0);
        EXPECT_EQ(SInt8(HERO.subFrame), -1);
        EXPECT_EQ(HERO.velH, 0);
        EXPECT_EQ(Cond(kCondScriptedScene), 1);
        const Boss& b = _BOSS[0];
        if (c.witch) {
            // She stirs on, now towards her cast.
            EXPECT_EQ(b.action, witchstirFRAME_ID);
            EXPECT_EQ(b.nextAction, witchcastFRAME_ID);
            EXPECT_EQ(b.counter, 2);
            EXPECT_EQ(b.stepCount, 0);
        } else {
            EXPECT_EQ(b.action, wizchantFRAME_ID);
            EXPECT_EQ(b.frameIndex, 0);
            EXPECT_EQ(b.stepCount, 1);
            EXPECT_EQ(b.extraFlags[0], 0);
            EXPECT_EQ(b.extraFlags[1], 2);
            EXPECT_EQ(b.timer2, 0);
        }
    }
}

// ---- The wizard's book

// Reading, the book's frames run 1, 2, 1, 0, 1 with a delay of 2, and only
// at frame 1 is a number drawn; one divisible by 15 turns a page, whose
// frames run one a tick, and after its last one in four turns another.
TEST_F(WizardTest, TheBooksFramesAndPagesDrawOnlyAtFrameOneAndAfterTheLastPage)
{
    // Reading on: no draw at frames 2 and 0, one at each frame 1.
    mainSEED = drawtest::SeedWhere(
        3, [](const std::vector<SInt32>& d) { return d[0] % 15 != 0 && d[1] % 15 != 0 && d[2] % 15 != 0; });
    const UInt32 seed = mainSEED;
    Boss& w = Wizard(wizreadFRAME_ID, 1);
    std::vector<SInt8> frames;
    for (int i = 0; i < 5; ++i) {
        AnimateWizard();
        EXPECT_EQ(w.stepCount, 2);
        frames.push_back(w.frameIndex);
    }
    EXPECT_EQ(frames, (std::vector<SInt8>{2, 1, 0, 1, 2}));
    EXPECT_EQ(mainSEED, drawtest::After(seed, 3));

    // A page: frame 0 at once, then a frame a tick; after frame 7 a draw
    // with a non-zero low pair goes back to reading at frame 1.
    mainSEED = drawtest::SeedWhere(2, [](const std::vector<SInt32>& d) { return d[0] % 15 == 0 && (d[1] & 3) != 0; });
    Wizard(wizreadFRAME_ID, 1);
    AnimateWizard();
    EXPECT_EQ(w.action, wizpageFRAME_ID);
    EXPECT_EQ(w.frameIndex, 0);
    for (int i = 0; i < 7; ++i) AnimateWizard();
    EXPECT_EQ(w.frameIndex, 7);
    EXPECT_EQ(w.stepCount, 0);
    AnimateWizard();
    EXPECT_EQ(w.frameIndex, 0);
    EXPECT_EQ(w.animDir, -1);
    AnimateWizard();
    EXPECT_EQ(w.action, wizreadFRAME_ID);
    EXPECT_EQ(w.frameIndex, 1);
    EXPECT_EQ(w.animDir, 1);
    EXPECT_EQ(w.stepCount, 2);

    // One time in four another page.
    mainSEED = drawtest::SeedWhere(1, [](const std::vector<SInt32>& d) { return (d[0] & 3) == 0; });
    Wizard(wizpageFRAME_ID, 7);
    AnimateWizard();
    AnimateWizard();
    EXPECT_EQ(w.action, wizpageFRAME_ID);
    EXPECT_EQ(w.frameIndex, 1);
}

// ---- The chant and the cast

// Forward, the chant conjures the fireball at frame 3 (fading in, sent left
// at 4 px a tick, following the hero), lasts 4 ticks a frame from there and
// goes into the cast at frame 8, held 20 ticks with the fireball.
TEST_F(WizardTest, TheChantConjuresTheFireballAtFrameThreeAndCastsAfterFrameEight)
{
    Boss& w = Wizard(wizchantFRAME_ID, 2);
    AnimateWizard();
    EXPECT_EQ(w.frameIndex, 3);
    EXPECT_EQ(w.stepCount, 3);
    ASSERT_TRUE(SPELL.on);
    EXPECT_EQ(w.heldSprite, &SPELL);
    EXPECT_EQ(SPELL.action, fireballFRAME_ID);
    EXPECT_EQ(SPELL.rect, (Rect{284, 324, 300, 340}));  // centred 32 right of and 12 below him
    EXPECT_EQ(SPELL.velH, -4);
    EXPECT_EQ(SPELL.velV, 0);
    EXPECT_EQ(SPELL.kind, 1);
    EXPECT_EQ(SPELL.spriteColor.alpha, 0);
    EXPECT_EQ(SPELL.wasHit, 4);
    EXPECT_EQ(SPELL.glowColor, 0x76A1);
    w.frameIndex = 8;
    AnimateWizard();
    EXPECT_EQ(w.action, wizcastFRAME_ID);
    EXPECT_EQ(w.frameIndex, 1);
    EXPECT_EQ(w.stepCount, 20);
    EXPECT_EQ(w.animDir, 1);
}

// The spell sprite busy (a power ring still running) when the chant would
// conjure: the chant holds at frame 2 until it is off, then conjures.
TEST_F(WizardTest, AChantDuringAPowerRingWaitsAtFrameTwoThenConjures)
{
    Boss& w = Wizard(wizchantFRAME_ID, 2);
    SpellBusy();
    for (int i = 0; i < 5; ++i) AnimateWizard();
    EXPECT_EQ(w.frameIndex, 2);
    EXPECT_EQ(SPELL.action, fbringFRAME_ID);
    EXPECT_EQ(w.heldSprite, nullptr);
    SPELL.on = 0;
    AnimateWizard();
    EXPECT_EQ(w.frameIndex, 3);
    EXPECT_EQ(SPELL.action, fireballFRAME_ID);
    EXPECT_TRUE(SPELL.on);
}

// Backward (the hero was gone at the cast) the chant runs 8, 7, 6, then
// straight to 0, turns a page and returns to reading.
TEST_F(WizardTest, WithTheHeroOffTheCastWindsBackThroughTheChantToReading)
{
    Boss& w = Wizard(wizcastFRAME_ID, 1);
    HERO.on = 0;
    std::vector<SInt8> frames;
    AnimateWizard();
    EXPECT_EQ(w.action, wizchantFRAME_ID);
    EXPECT_EQ(w.animDir, -1);
    for (int i = 0; i < 4; ++i) {
        frames.push_back(w.frameIndex);
        AnimateWizard();
    }
    EXPECT_EQ(frames, (std::vector<SInt8>{8, 7, 6, 0}));
    EXPECT_EQ(w.action, wizpageFRAME_ID);
    AnimateWizard();
    EXPECT_EQ(w.action, wizreadFRAME_ID);
    EXPECT_EQ(w.frameIndex, 1);
}

// The cast lifts the fireball at frame 1 (the hero looks up), stops it at
// frame 4, drops it at 10 px a tick on the way back, and at frame 0 waits
// 10 ticks while the fireball is still about.
TEST_F(WizardTest, TheCastLiftsStopsAndDropsTheFireball)
{
    StandHero(160);
    Boss& w = Wizard(wizchantFRAME_ID, 2);
    AnimateWizard();  // the fireball
    Wizard(wizcastFRAME_ID, 1).heldSprite = &SPELL;
    std::vector<SInt32> speeds;
    std::vector<SInt8> frames;
    for (int i = 0; i < 8; ++i) {
        AnimateWizard();
        speeds.push_back(SPELL.velV);
        frames.push_back(w.frameIndex);
    }
    EXPECT_EQ(frames, (std::vector<SInt8>{2, 3, 4, 3, 2, 1, 0, 1}));
    EXPECT_EQ(speeds, (std::vector<SInt32>{-4, -4, 0, 10, 10, 10, 10, 10}));
    EXPECT_EQ(SInt8(HERO.subFrame), 0);
    EXPECT_EQ(SPELL.action, fireballFRAME_ID);  // no zap while it is on
    EXPECT_EQ(HERO.actionCode, 0);
    // The 10 ticks at frame 0 were taken before the last step.
    EXPECT_EQ(w.animDir, 1);
}

// Back at cast frame 0 with the spell sprite out and the hero in play, the
// wizard zaps him: the zap beside the wizard (8 px nearer a hero in the
// zone) on the wizard's sheet, 32 sparks on the hero, the hero white with
// action code 356 and his countdown at 45 (afresh on every zap); the next
// cycle then starts after 4 ticks. A ring just caught makes the next step
// wait 15.
TEST_F(WizardTest, BackAtFrameZeroWithTheSpellOutTheWizardZapsTheHero)
{
    int dummy = 0;
    const auto sheet = reinterpret_cast<mac::PixMapHandle>(&dummy);
    const struct {
        const char* name;
        SInt16 heroLeft;
        Rect zap;
    } cases[] = {
        {"in the zone", 160, Rect{308, 256, 324, 272}},
        {"outside it", 400, Rect{300, 248, 316, 264}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSparks();
        StandHero(c.heroLeft);
        Cond(kCondDeathTimer) = 7;
        Boss& w = Wizard(wizcastFRAME_ID, 0);
        w.pixMap = sheet;
        w.animDir = -1;
        w.heldSprite = &SPELL;
        SPELL.on = 0;
        AnimateWizard();
        ASSERT_TRUE(SPELL.on);
        EXPECT_EQ(SPELL.action, wizzapFRAME_ID);
        EXPECT_EQ(SPELL.rect, c.zap);
        EXPECT_EQ(SPELL.pixMap, sheet);
        EXPECT_EQ(HERO.actionCode, kCodeVanish);
        EXPECT_EQ(Cond(kCondDeathTimer), 45);
        EXPECT_EQ(HERO.spriteColor.red, 63);
        EXPECT_EQ(HERO.spriteColor.blue, 63);
        EXPECT_EQ(SparksOn(), 32);
        EXPECT_EQ(w.animDir, 1);
        EXPECT_EQ(w.stepCount, 4);
    }
    // The hero caught the fireball: the ring shows, the step to frame 1
    // waits 15 ticks.
    Boss& w = Wizard(wizcastFRAME_ID, 0);
    w.heldSprite = &SPELL;
    SpellBusy();
    AnimateWizard();
    EXPECT_EQ(w.frameIndex, 1);
    EXPECT_EQ(w.stepCount, 15);
}

// ---- The witch

// Stirring: frames 0 to 4 and back, one every second tick, a number drawn
// at each frame 0; an even one with nothing to do pauses her 15 or 30
// ticks (a second draw) with 2 cycles to wait.
TEST_F(WizardTest, TheWitchStirsAndPausesOnlyOnEvenDrawsWithNothingToDo)
{
    Boss& w = Witch(witchstirFRAME_ID, 0);
    mainSEED = drawtest::SeedWhere(1, [](const std::vector<SInt32>& d) { return (d[0] & 1) != 0; });
    UInt32 seed = mainSEED;
    std::vector<SInt8> frames;
    for (int i = 0; i < 8; ++i) {
        AnimateWitch();
        frames.push_back(w.frameIndex);
        EXPECT_EQ(w.stepCount, 1);
    }
    EXPECT_EQ(frames, (std::vector<SInt8>{1, 2, 3, 4, 3, 2, 1, 0}));
    EXPECT_EQ(mainSEED, drawtest::After(seed, 1));

    mainSEED = drawtest::SeedWhere(2, [](const std::vector<SInt32>& d) { return (d[0] & 1) == 0 && (d[1] & 1); });
    seed = mainSEED;
    Witch(witchstirFRAME_ID, 1).animDir = -1;
    AnimateWitch();
    EXPECT_EQ(w.frameIndex, 0);
    EXPECT_EQ(w.stepCount, 30);
    EXPECT_EQ(w.counter, 2);
    EXPECT_EQ(mainSEED, drawtest::After(seed, 2));
}

// The first approach: the chant's 2 cycles, then at a rising frame 2 the
// cast with the cauldron spell (above the rim, held 15 ticks), back to
// stirring towards the spoon; the stone ball shows on the spoon at frame 2
// and is flung at frame 4 (held 30 ticks); she stirs on with the fading
// cast next, which holds 60 ticks and conjures nothing.
TEST_F(WizardTest, TheWitchCastsTheCauldronSpellSpoonsTheStoneBallThenCastsToFade)
{
    StandHero(180);
    Boss& w = Witch(witchstirFRAME_ID, 0);
    WitchChant();
    // The chant's 2 cycles run out at a rising frame 2 and at frame 0: the
    // cast comes at the next rising frame 2.
    int steps = 0;
    while (w.action == witchstirFRAME_ID && steps < 40) {
        AnimateWitch();
        w.stepCount = 0;
        ++steps;
    }
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(w.action, witchcastFRAME_ID);
    ASSERT_TRUE(SPELL.on);
    EXPECT_EQ(SPELL.action, snakefallFRAME_ID);
    EXPECT_EQ(w.heldSprite, &SPELL);
    EXPECT_EQ(SPELL.lookup, shieldTABLE);
    EXPECT_EQ(SPELL.flipV, 1);
    EXPECT_EQ(SPELL.glowColor, 0x3205);
    // Widened 8 px a side, top 32 and bottom 18 px up.
    EXPECT_EQ(SPELL.clipRect.right - SPELL.clipRect.left, 32);
    EXPECT_EQ(SPELL.clipRect.bottom - SPELL.clipRect.top, 30);

    for (int i = 0; i < 3; ++i) AnimateWitch();
    EXPECT_EQ(w.frameIndex, 3);
    EXPECT_EQ(w.animDir, -1);
    EXPECT_EQ(w.stepCount, 15);
    for (int i = 0; i < 4; ++i) AnimateWitch();
    EXPECT_EQ(w.action, witchstirFRAME_ID);
    EXPECT_EQ(w.frameIndex, 3);
    EXPECT_EQ(w.counter, 1);
    EXPECT_EQ(w.nextAction, witchspoonFRAME_ID);
    EXPECT_FALSE(SPELL.on);

    // Stirring on to frame 0, where she laughs and takes the spoon.
    steps = 0;
    while (w.action == witchstirFRAME_ID && steps < 20) {
        AnimateWitch();
        w.stepCount = 0;
        ++steps;
    }
    EXPECT_EQ(w.action, witchspoonFRAME_ID);
    AnimateWitch();
    AnimateWitch();
    EXPECT_EQ(SPELL.action, stoneballFRAME_ID);
    EXPECT_TRUE(SPELL.on);
    AnimateWitch();
    AnimateWitch();
    EXPECT_EQ(w.frameIndex, 4);
    EXPECT_EQ(w.heldSprite, nullptr);
    EXPECT_EQ(SPELL.velH, 4);
    EXPECT_EQ(SPELL.velV, -4);
    EXPECT_EQ(w.stepCount, 30);
    SPELL.on = 0;  // it flew off
    for (int i = 0; i < 5; ++i) AnimateWitch();
    EXPECT_EQ(w.action, witchstirFRAME_ID);
    EXPECT_EQ(w.mode, 1);
    EXPECT_EQ(w.nextAction, witchcastFRAME_ID);

    // The fading cast at the next rising frame 2: no spell, 60 ticks.
    steps = 0;
    while (w.action == witchstirFRAME_ID && steps < 20) {
        AnimateWitch();
        w.stepCount = 0;
        ++steps;
    }
    EXPECT_EQ(w.action, witchcastFRAME_ID);
    EXPECT_FALSE(SPELL.on);
    for (int i = 0; i < 3; ++i) AnimateWitch();
    EXPECT_EQ(w.frameIndex, 3);
    EXPECT_EQ(w.stepCount, 60);
    for (int i = 0; i < 4; ++i) AnimateWitch();
    EXPECT_EQ(w.action, witchstirFRAME_ID);
    EXPECT_EQ(w.nextAction, 0);
}

// Her cast due while the spell sprite is busy: she stirs on, and casts at
// a later rising frame 2 once it is off.
TEST_F(WizardTest, TheWitchStirsOnWhileTheSpellSpriteIsBusy)
{
    Boss& w = Witch(witchstirFRAME_ID, 1);
    w.nextAction = witchcastFRAME_ID;
    SpellBusy();
    AnimateWitch();
    EXPECT_EQ(w.action, witchstirFRAME_ID);
    EXPECT_EQ(w.frameIndex, 2);
    EXPECT_EQ(SPELL.action, fbringFRAME_ID);
    SPELL.on = 0;
    for (int i = 0; i < 8; ++i) AnimateWitch();
    EXPECT_EQ(w.action, witchcastFRAME_ID);
    EXPECT_EQ(SPELL.action, snakefallFRAME_ID);
}

}  // namespace
