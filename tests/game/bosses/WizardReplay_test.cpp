// The wizard's and the witch's encounters replay exactly. In the creature
// fights' walled room (tests/game/creatures/CreatureFightRoom.h) the wizard
// or the witch stands as the room's placement leaves them, and the hero
// walks up from the far side:
// - the wizard's chant holds him, the fireball he catches lights the
//   fireball power, the zap that follows makes him vanish, and its 45-tick
//   countdown ends in "Ante Room ll" with no life lost;
// - the witch's chant holds him, the stone ball she flings lights the
//   stone-ball power and her fading cast makes him vanish; he walks up a
//   second time and she goes straight to the fading cast, whose countdown
//   ends in "Ante Room ll" with no life lost.
// The encounters are recorded as demos from the keys the hero's state calls
// for; a fresh process of this test program plays each demo with no input:
// every tick's state hash and the final random seed must be the same.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Traps.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/CreatureFightRoom.h"
#include "tests/game/hero/RoomsToEnter.h"

namespace {

using namespace creaturefight;

const ReplayPlan kWizardPlan{"GH3_WIZARD_REPLAY_FOLDER",
                             "WizardReplayTest.DISABLED_ReplaysTheRecordedWizardWhenAsked",
                             "wizard-hashes.txt",
                             "wizard-replay-output.txt",
                             "Wizard encounter"_p,
                             "Scripted encounter"_p,
                             0x3C6EF372u,
                             0xA54FF53Au};

const ReplayPlan kWitchPlan{"GH3_WITCH_REPLAY_FOLDER",
                            "WizardReplayTest.DISABLED_ReplaysTheRecordedWitchWhenAsked",
                            "witch-hashes.txt",
                            "witch-replay-output.txt",
                            "Witch encounter"_p,
                            "Scripted encounter"_p,
                            0x510E527Fu,
                            0x1F83D9ABu};

// The placement cells (on the ground, row 9): the wizard's lectern right of
// the middle, the witch's cauldron left of it. The hero starts at the far
// side of each.
constexpr SInt16 kWizardColumn = 20, kWitchColumn = 8, kPlaceRow = 9;
constexpr SInt16 kWizardHeroStart = 3 * 32, kWitchHeroStart = 25 * 32;
// The longest an encounter may take.
constexpr int kWizardMaxTicks = 1500;

// What an encounter came to.
struct WizardSeen {
    int chants = 0;             // the boss's chant began
    bool heldAtChant = false;   // the hero was held (turned to the viewer, out of play)
    int heldTicks = 0;          // ticks he stayed held
    int rings = 0;              // power rings started
    UInt8 firePower = 0;        // the fireball power lit
    UInt8 stonePower = 0;       // the stone-ball power lit
    int zaps = 0;               // zaps (the wizard's)
    int zapToRoom = -1;         // ticks from the last zap to the room change
    int vanishes = 0;           // the hero vanished
    int countdownTicks = 0;     // ticks from the vanish (or the countdown's last restart) to the room change
    int cauldronSpells = 0;     // the witch conjured the cauldron spell
    int stoneBalls = 0;         // the stone ball was flung
    int fadingCasts = 0;        // the witch began a cast with no spell
    int secondChantCasts = -1;  // after the second chant: casts begun with a spell
    bool inAnteRoom = false;
    int livesLost = 0;
};

class WizardReplayTest : public CreatureFightFixture {
protected:
    void SetUp() override
    {
        CreatureFightFixture::SetUp();
        // The power rings tell their power by colour: the three tables must
        // differ (the fixture leaves them null, as a fresh process has them).
        fireTABLE = reinterpret_cast<Ptr>(&tables[0]);
        shieldTABLE = reinterpret_cast<Ptr>(&tables[1]);
        purpleTABLE = reinterpret_cast<Ptr>(&tables[2]);
        std::memcpy(savedPowers, heroFILE.powers, sizeof savedPowers);
        savedBuiltIn = mainLEVEL.builtIn;
        savedDest = mainLEVEL.destRect;
    }
    void TearDown() override
    {
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        statPOW.Reset();
        statPOW.on = 0;
        std::memcpy(heroFILE.powers, savedPowers, sizeof savedPowers);
        CreatureFightFixture::TearDown();
        mainLEVEL.builtIn = savedBuiltIn;
        mainLEVEL.destRect = savedDest;
    }

    void Furnish() override
    {
        for (SInt16 c = kLedgeFirst; c <= kLedgeLast; ++c) room.Put(3, c, 5, -1);
    }

    // The frames the encounters need beyond the fixture's 20 x 40: the
    // wizard 40 x 64 and the witch 40 x 56 (her spoon, align point 1, at
    // her right shoulder, the cauldron's mouth, align point 4, low in front
    // of her), the balls 16 x 16 held at their centre, the ring flat, the
    // zap 32 x 32.
    static void EncounterFrames()
    {
        for (Frame* frames : {wizreadFRAME, wizpageFRAME, wizchantFRAME, wizcastFRAME})
            for (int i = 0; i < frames[0].FrameCount(); ++i) frames[i].setFrame(0, 0, 40, 64);
        for (Frame* frames : {witchstirFRAME, witchcastFRAME, witchspoonFRAME})
            for (int i = 0; i < frames[0].FrameCount(); ++i) {
                frames[i].setFrame(0, 0, 40, 56);
                frames[i].SetAlignPoint(1, 36, 12);
                frames[i].SetAlignPoint(4, 30, 36);
            }
        for (Frame* frames : {fireballFRAME, stoneballFRAME, snakefallFRAME})
            for (int i = 0; i < frames[0].FrameCount(); ++i) {
                frames[i].setFrame(0, 0, 16, 16);
                frames[i].setHotRect(0, 0, 0, 16, 16);
                frames[i].SetAlignPoint(0, 8, 8);
            }
        for (Frame& f : fbringFRAME) f.setFrame(0, 0, 24, 8);
        for (Frame& f : wizzapFRAME) f.setFrame(0, 0, 32, 32);
    }

    // The room as its entry leaves it: the boss placed as its placement
    // places it (standing on its cell, its zones beside it), the spell
    // sprite off, no power lit, three lives, the room built in.
    static void BeginEncounter(bool witch)
    {
        FreshPools();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        statPOW.Reset();
        statPOW.on = 0;
        heroFILE.powers[1] = heroFILE.powers[2] = 0;
        heroFILE.info.currentLives = 3;
        std::memcpy(levelNAME, "\x0DWizard's Room", 14);
        mainLEVEL.builtIn = 1;
        mainLEVEL.destRect = Rect{0, 0, 384, 640};
        EncounterFrames();
        Boss& b = _BOSS[2];
        b.Reset();
        bossNum = 2;
        const SInt16 column = witch ? kWitchColumn : kWizardColumn;
        Rect r = mainLEVEL.GetPieceRect(Cell(column, kPlaceRow));
        if (witch) {
            StartAction(b, witchstirFRAME_ID);
            b.rect = r;
            FitRectToFrame(&b.rect, b.CurrentFrame(), 0, -1);
            b.Activate();
            b.kind = 13;
            b.zoneRect = r;
            b.zoneRect.top = SInt16(b.zoneRect.top - 32);
            mac::OffsetRect(&b.zoneRect, 96, 0);
        } else {
            mac::OffsetRect(&r, 0, -33);
            StartAction(b, wizreadFRAME_ID);
            b.frameIndex = 1;
            CenterRectToFrame(&b.rect, SInt16(CentreX(r) - 20), CentreY(r), b.CurrentFrame());
            b.Activate();
            b.kind = 12;
            b.animDir = 1;
            b.zoneRect = Rect{r.top, SInt16(r.left - 110), SInt16(r.bottom + 64), SInt16(r.right - 110)};
            b.auxRect = Rect{r.top, SInt16(r.left - 78), SInt16(r.bottom + 32), SInt16(r.right - 78)};
        }
    }

    // One tick of the game in its order: the animation loop's steps (the
    // bosses' with the door's), then the logic loop's with the death
    // countdown before the hero's actions.
    static void EncounterTick()
    {
        SetSpriteOldRects();
        AnimateEnemies();
        AnimateHero();
        AnimateDoor();
        AnimateRocks();
        AnimateStatusSprites();
        MoveVirtualMouse();
        DeathTimer();
        HeroActions();
        CheckGenerators();
        MoveHero();
        MoveWeapons();
        MoveRocks();
        MoveEnemies();
        MoveTraps();
        SetHeroReal();
        HeroCheckHits();
    }

    // The tick hash with the room entered and the lives.
    static UInt64 EncounterHash()
    {
        replay::StateHash s;
        s.Add(replay::TickHash());
        for (int i = 0; i <= levelNAME[0]; ++i) s.Add(levelNAME[i]);
        s.Add(heroFILE.info.currentLives);
        return s.Value();
    }

    static bool InAnteRoom() { return levelNAME[0] == 12 && std::memcmp(levelNAME + 1, "Ante Room ll", 12) == 0; }

    // The encounter, live (keys chosen from the hero's state and pressed) or
    // replayed; the state hash after each tick. The hero walks up to the boss
    // (towards the wizard rightwards, the witch leftwards) whenever he stands
    // or walks; the witch's encounter places him at his start again once she
    // has faded him and gone back to stirring, for the second approach. It
    // ends a little after the Ante Room is entered.
    std::vector<UInt64> Play(bool witch, bool live, WizardSeen* seen)
    {
        std::vector<UInt64> hashes;
        PushFile();
        const SInt16 start = witch ? kWitchHeroStart : kWizardHeroStart;
        PlaceHero(start, kGround, witch ? -1 : 1);
        BeginEncounter(witch);
        const SInt8 lives = heroFILE.info.currentLives;
        const UInt8 walk = witch ? kLeft : kRight;
        const Boss& b = _BOSS[2];
        int endAt = -1, approach = 1, vanishedAt = -1, zapAt = -1, countdownAt = -1;
        SInt16 bossBefore = b.action;
        bool heldBefore = false, ringBefore = false, spellBefore = false, zapBefore = false, bossHeld = false;
        for (int tick = 0; tick < kWizardMaxTicks && (endAt < 0 || tick < endAt); ++tick) {
            if (live) {
                const bool free = HERO.on && (HERO.action == standFRAME_ID || HERO.action == runFRAME_ID);
                pad.Hold(free && !InAnteRoom() ? walk : 0);
            }
            EncounterTick();
            hashes.push_back(EncounterHash());
            if (endAt < 0 && InAnteRoom()) endAt = tick + 10;
            const bool inRoom = !InAnteRoom();
            // The witch's second approach: once she stirs again after fading
            // him, he walks up anew.
            if (witch && inRoom && approach == 1 && !HERO.on && b.action == witchstirFRAME_ID && b.nextAction == 0 &&
                b.mode == 1) {
                approach = 2;
                PlaceHero(start, kGround, -1);
                if (seen) seen->secondChantCasts = 0;
            }
            if (seen && inRoom) {
                WizardSeen& s = *seen;
                const bool held = HERO.action == turnforwFRAME_ID && HERO.actionCode == kCodeStare;
                if (held && !heldBefore) {
                    ++s.chants;
                    s.heldAtChant = HERO.alive == 0 && Cond(kCondScriptedScene) == 1;
                }
                if (held) ++s.heldTicks;
                heldBefore = held;
                const bool ring = SPELL.on && SPELL.action == fbringFRAME_ID;
                if (ring && !ringBefore) ++s.rings;
                ringBefore = ring;
                s.firePower |= heroFILE.powers[1];
                s.stonePower |= heroFILE.powers[2];
                const bool spell = SPELL.on && SPELL.action == snakefallFRAME_ID;
                if (spell && !spellBefore) ++s.cauldronSpells;
                spellBefore = spell;
                if (b.action == witchcastFRAME_ID && bossBefore != witchcastFRAME_ID) {
                    if (!b.heldSprite) ++s.fadingCasts;
                    if (b.heldSprite && s.secondChantCasts >= 0) ++s.secondChantCasts;
                }
                // Flung: she lets go of the ball at spoon frame 4, sent right.
                if (b.action == witchspoonFRAME_ID && b.frameIndex == 4 && bossHeld && !b.heldSprite &&
                    SPELL.action == stoneballFRAME_ID && SPELL.velH == 4)
                    ++s.stoneBalls;
                const bool zap = SPELL.on && SPELL.action == wizzapFRAME_ID;
                if (zap && !zapBefore) {
                    ++s.zaps;
                    zapAt = tick;
                }
                zapBefore = zap;
                if (!HERO.on && HERO.actionCode == kCodeVanish && vanishedAt < 0) {
                    ++s.vanishes;
                    vanishedAt = tick;
                }
                if (HERO.on) vanishedAt = -1;
                // The witch's fading cast sets his countdown afresh on every
                // tick it holds him vanished.
                if (witch && !HERO.on && HERO.actionCode == kCodeVanish && Cond(kCondDeathTimer) == 30)
                    countdownAt = tick;
            }
            if (seen && InAnteRoom() && !seen->inAnteRoom) {
                seen->inAnteRoom = true;
                seen->countdownTicks = tick - (countdownAt >= 0 ? countdownAt : vanishedAt);
                if (zapAt >= 0) seen->zapToRoom = tick - zapAt;
                seen->livesLost = lives - heroFILE.info.currentLives;
            }
            bossBefore = b.action;
            bossHeld = b.heldSprite != nullptr;
        }
        if (live) pad.ReleaseAll();
        PopFile();
        return hashes;
    }

    // The room the countdown sends him to, in a built-in levels file.
    RoomsToEnter rooms{{{130, "Ante Room ll"}}};
    UInt8 tables[3]{};
    UInt8 savedPowers[4]{};
    UInt8 savedBuiltIn = 0;
    Rect savedDest{};
};

TEST_F(WizardReplayTest, RecordedWizardReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    WizardSeen seen;
    RecordAndReplayInChild(
        kWizardPlan, [&] { return Play(false, true, &seen); },
        [&] {
            EXPECT_EQ(seen.chants, 1);
            EXPECT_TRUE(seen.heldAtChant) << "the chant holds him out of play";
            EXPECT_GT(seen.heldTicks, 20);
            EXPECT_EQ(seen.rings, 1) << "the fireball he catches becomes the ring";
            EXPECT_EQ(seen.firePower, 1) << "the ring lights the fireball power";
            EXPECT_EQ(seen.stonePower, 0);
            EXPECT_EQ(seen.zaps, 1);
            // 45 ticks of countdown, the zap's own tick among them.
            EXPECT_EQ(seen.zapToRoom, 44);
            EXPECT_EQ(seen.vanishes, 1);
            EXPECT_TRUE(seen.inAnteRoom) << "the countdown did not end in \"Ante Room ll\"";
            EXPECT_LE(seen.countdownTicks, 45);
            EXPECT_EQ(seen.livesLost, 0);
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(WizardReplayTest, DISABLED_ReplaysTheRecordedWizardWhenAsked)
{
    const char* folder = ReplayFolder(kWizardPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedWizardReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kWizardPlan, folder, [&] { return Play(false, false, nullptr); });
}

TEST_F(WizardReplayTest, RecordedWitchReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    WizardSeen seen;
    RecordAndReplayInChild(
        kWitchPlan, [&] { return Play(true, true, &seen); },
        [&] {
            EXPECT_EQ(seen.chants, 2) << "both approaches are held";
            EXPECT_TRUE(seen.heldAtChant);
            EXPECT_EQ(seen.cauldronSpells, 1);
            EXPECT_EQ(seen.stoneBalls, 1);
            EXPECT_EQ(seen.rings, 1) << "the stone ball he catches becomes the ring";
            EXPECT_EQ(seen.stonePower, 1) << "the ring lights the stone-ball power";
            EXPECT_EQ(seen.firePower, 0);
            EXPECT_EQ(seen.fadingCasts, 2);
            EXPECT_EQ(seen.secondChantCasts, 0) << "the second approach goes straight to the fading cast";
            EXPECT_EQ(seen.vanishes, 2);
            EXPECT_TRUE(seen.inAnteRoom) << "the countdown did not end in \"Ante Room ll\"";
            EXPECT_EQ(seen.countdownTicks, 30) << "30 ticks once her cast lets go of him";
            EXPECT_EQ(seen.livesLost, 0);
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(WizardReplayTest, DISABLED_ReplaysTheRecordedWitchWhenAsked)
{
    const char* folder = ReplayFolder(kWitchPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedWitchReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kWitchPlan, folder, [&] { return Play(true, false, nullptr); });
}

}  // namespace
