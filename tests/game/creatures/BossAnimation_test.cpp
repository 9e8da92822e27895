// The bosses' animation tick: its order, the dragon's breath, the chants'
// trigger, the tentacle's waving and flash, the dragon's recoil, the burning
// gargoyle and the falling big bird.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/bosses/BossAnimation.h"
#include "game/hero/HeroShared.h"
#include "tests/game/creatures/BossAnimationRoom.h"

namespace {

using bossanim::BossAnimationRoom;

// Each step reported; the slot's steps with the slot.
std::vector<std::string> steps;

void Record(const char* step)
{
    std::string s = step;
    if (s != "AnimateMorvask()" && s != "AnimateBossProjectiles()") s += std::to_string(bossNum);
    steps.push_back(s);
}

class BossAnimation : public BossAnimationRoom {
protected:
    void SetUp() override
    {
        BossAnimationRoom::SetUp();
        steps.clear();
        gameStepTRACE = Record;
    }
    // A boss in `slot` showing frame `frame` of `action`, centred on (300, 200).
    static Boss& Place(UInt32 slot, SInt16 action, SInt8 frame = 0)
    {
        return Put(_BOSS, slot, action, frame, 300, 200);
    }
    static std::vector<std::string> Without(const std::string& name)
    {
        std::vector<std::string> out;
        for (const std::string& s : steps)
            if (s != name) out.push_back(s);
        return out;
    }
    // The smoke clouds made in _EXTRA, as (h, v): centred on their point.
    static std::vector<std::pair<SInt16, SInt16>> SmokeClouds()
    {
        std::vector<std::pair<SInt16, SInt16>> out;
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i)
            if (_EXTRA[i].on && _EXTRA[i].action == smokecloudFRAME_ID)
                out.emplace_back(CentreX(_EXTRA[i].rect), CentreY(_EXTRA[i].rect));
        return out;
    }
};

TEST_F(BossAnimation, RunsTheVillainThenTheSlotsFromTheTopThenTheProjectiles)
{
    Boss& dragon = Place(2, dragonFRAME_ID, 2);
    dragon.facing = 1;
    dragon.stepCount = 12;
    Place(1, wizreadFRAME_ID).on = 0;
    Boss& wizard = Place(0, wizreadFRAME_ID);
    wizard.kind = 12;
    wizard.zoneRect = Rect{150, 250, 250, 350};
    HERO.action = standFRAME_ID;
    HERO.rect = Rect{180, 290, 240, 310};

    AnimateBosses();
    // The chant gives the wizard a delay of 1: this tick only counts it down.
    const std::vector<std::string> expected = {
        "AnimateMorvask()", "DoDragonFire()2", "DoDragonFire()2",          "DoDragonFire()2",
        "DoDragonFire()2",  "WizardChant()0",  "AnimateBossProjectiles()",
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(dragon.stepCount, 11) << "a slot waiting out its delay only counts it down";
}

// Once the delay has run out each action takes its own step; until then the
// delay only drops by 1.
TEST_F(BossAnimation, EachActionTakesItsFrameStepOnceItsDelayIsOut)
{
    const struct {
        SInt16 action;
        const char* step;  // null: no step
    } cases[] = {
        {splashFRAME_ID, "AnimateSprite_Splash()1"},
        {witchstirFRAME_ID, "AnimateWitch()1"},
        {witchcastFRAME_ID, "AnimateWitch()1"},
        {witchspoonFRAME_ID, "AnimateWitch()1"},
        {wizchantFRAME_ID, "AnimateWizard()1"},
        {wizreadFRAME_ID, "AnimateWizard()1"},
        {wizpageFRAME_ID, "AnimateWizard()1"},
        {wizcastFRAME_ID, "AnimateWizard()1"},
        {tentacleFRAME_ID, "WaveTentacle()1"},
        {dragonFRAME_ID, "DragonRecoil()1"},
        {gargflameFRAME_ID, "BurnGargoyle()1"},
        {bbirddeadFRAME_ID, "DropBigBird()1"},
        {dragsleepFRAME_ID, nullptr},
        {gargflapFRAME_ID, nullptr},
        {hogrunFRAME_ID, nullptr},
        {-3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        for (SInt16 delay : {0, 3}) {
            Boss& b = Place(1, c.action);
            b.stepCount = delay;
            steps.clear();
            AnimateBosses();
            std::vector<std::string> expected = {"AnimateMorvask()"};
            if (c.step && delay == 0) expected.push_back(c.step);
            expected.push_back("AnimateBossProjectiles()");
            EXPECT_EQ(steps, expected) << "delay " << delay;
            if (delay) {
                EXPECT_EQ(b.stepCount, delay - 1);
            }
        }
    }
}

// The wizard and the witch chant at a hero who stands or runs in their zone
// close to its centre column (both bounds strict), and the wizard also at
// one in his near zone; zone (150, 250)-(250, 350), centre column 300, near
// zone (150, 400)-(250, 500).
TEST_F(BossAnimation, TheWizardAndWitchChantAtAHeroStandingOrRunningNearTheirZonesCentre)
{
    const struct {
        const char* what;
        UInt8 kind;
        SInt16 step;
        Rect hero;
        const char* chant;
    } cases[] = {
        {"wizard, hero standing on the centre", 12, standFRAME_ID, {180, 290, 240, 310}, "WizardChant()0"},
        {"witch, hero running on the centre", 13, runFRAME_ID, {180, 290, 240, 310}, "WitchChant()0"},
        {"a jumping hero", 12, jumpFRAME_ID, {180, 290, 240, 310}, nullptr},
        {"a ducking hero", 13, duckFRAME_ID, {180, 290, 240, 310}, nullptr},
        {"left edge just inside", 12, standFRAME_ID, {180, 281, 240, 301}, "WizardChant()0"},
        {"left edge on the bound", 12, standFRAME_ID, {180, 280, 240, 300}, nullptr},
        {"right edge just inside", 13, standFRAME_ID, {180, 299, 240, 319}, "WitchChant()0"},
        {"right edge on the bound", 13, standFRAME_ID, {180, 300, 240, 320}, nullptr},
        {"below the zone", 12, standFRAME_ID, {250, 290, 310, 310}, nullptr},
        {"wizard, hero in the near zone", 12, standFRAME_ID, {180, 440, 240, 460}, "WizardChant()0"},
        {"witch, hero in her spare rect", 13, standFRAME_ID, {180, 440, 240, 460}, nullptr},
        {"no wizard or witch", 0, standFRAME_ID, {180, 290, 240, 310}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Boss& b = Place(0, wizreadFRAME_ID);
        b.stepCount = 5;
        b.kind = c.kind;
        b.zoneRect = Rect{150, 250, 250, 350};
        b.auxRect = Rect{150, 400, 250, 500};
        HERO.action = c.step;
        HERO.rect = c.hero;
        steps.clear();
        AnimateBosses();
        std::vector<std::string> expected = {"AnimateMorvask()"};
        if (c.chant) expected.push_back(c.chant);
        // The witch's chant clears her delay: her step follows at once.
        if (c.chant && c.kind == 13) expected.push_back("AnimateWizard()0");
        expected.push_back("AnimateBossProjectiles()");
        EXPECT_EQ(steps, expected);
    }
}

// At frame 2 the dragon breathes four flames on every tick, whatever its
// delay, the tick its recoil begins included; while the delay is 10 or less
// a smoke cloud follows each flame, 32 to 103 px ahead of its centre and 16
// px below it.
TEST_F(BossAnimation, ABreathingDragonBreathesFourFlamesAndNearTheEndFourSmokeClouds)
{
    const struct {
        SInt8 facing;
        SInt16 delay;
        bool smoke;
    } cases[] = {{1, 11, false}, {1, 10, true}, {-1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << int(c.facing) << ", delay " << c.delay);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_BOSSPOW);
        Boss& dragon = Place(2, dragonFRAME_ID, 2);
        dragon.facing = c.facing;
        dragon.stepCount = c.delay;
        steps.clear();
        AnimateBosses();

        std::vector<std::string> expected = {"AnimateMorvask()"};
        for (int i = 0; i < 4; ++i) {
            expected.push_back("DoDragonFire()2");
            if (c.smoke) expected.push_back("DoSmokeCloud()2");
        }
        if (c.delay == 0) expected.push_back("DragonRecoil()2");
        expected.push_back("AnimateBossProjectiles()");
        EXPECT_EQ(steps, expected);

        const auto clouds = SmokeClouds();
        EXPECT_EQ(clouds.size(), c.smoke ? 4u : 0u);
        for (const auto& [h, v] : clouds) {
            const int ahead = (h - 300) * c.facing;
            EXPECT_GE(ahead, 32);
            EXPECT_LT(ahead, 104);
            EXPECT_EQ(v, 216);
        }
        if (c.delay == 0) {
            EXPECT_EQ(dragon.animDir, -1) << "the breath turned back";
        }
    }
}

// A living tentacle steps every tick, 0 1 2 3 2 1 0 1 ..., its green flash
// running back from 40 to 32; a killed one waits 1, 2, 3 ... ticks longer on
// each frame while its red pulses 38 36 34 40 ...; a flash at 32 or below
// changes nothing.
TEST_F(BossAnimation, TheTentacleWavesBackAndForthWithItsFlashFading)
{
    const struct {
        const char* what;
        bool alive;
        SInt8 flash;
        // (tick, frame, flashed factor) of each step
        std::vector<std::array<int, 3>> stepsSeen;
    } cases[] = {
        {"living, struck",
         true,
         40,
         {{1, 1, 38}, {2, 2, 36}, {3, 3, 34}, {4, 2, 32}, {5, 1, 32}, {6, 0, 32}, {7, 1, 32}}},
        {"killed", false, 40, {{1, 1, 38}, {3, 2, 36}, {6, 3, 34}, {10, 2, 40}, {15, 1, 38}}},
        {"living, at rest", true, 32, {{1, 1, 40}, {2, 2, 40}, {3, 3, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Boss& t = Place(0, tentacleFRAME_ID);
        t.alive = c.alive;
        t.glow = c.flash;
        t.spriteColor.green = t.spriteColor.red = 40;
        std::vector<std::array<int, 3>> seen;
        const int ticks = c.stepsSeen.back()[0];
        for (int tick = 1; tick <= ticks; ++tick) {
            steps.clear();
            AnimateBosses();
            if (std::count(steps.begin(), steps.end(), "WaveTentacle()0"))
                seen.push_back({tick, t.frameIndex, int(c.alive ? t.spriteColor.green : t.spriteColor.red)});
        }
        EXPECT_EQ(seen, c.stepsSeen);
        EXPECT_EQ(t.realRect, t.rect) << "its collision rect follows its frame";
    }
}

// The breath ends in a recoil away from the way it faces; the dragon then
// closes its mouth a frame a tick, its top kept and centred on its column.
TEST_F(BossAnimation, TheDragonRecoilsAndClosesItsMouthFrameByFrame)
{
    dragonFRAME[0].setFrame(0, 0, 40, 30);
    dragonFRAME[1].setFrame(0, 0, 50, 36);
    dragonFRAME[2].setFrame(0, 0, 60, 40);
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(int(facing));
        Boss& d = Place(2, dragonFRAME_ID, 2);
        d.facing = facing;
        ASSERT_EQ(d.rect, (Rect{180, 270, 220, 330}));

        AnimateBosses();
        EXPECT_EQ(d.animDir, -1);
        EXPECT_EQ(d.velH, -2 * facing);
        EXPECT_EQ(d.targetSpeed, -12 * facing);
        EXPECT_EQ(d.timer, 4);
        EXPECT_EQ(d.frameIndex, 2);

        AnimateBosses();
        EXPECT_EQ(d.frameIndex, 1);
        EXPECT_EQ(d.rect, (Rect{180, 275, 216, 325}));
        AnimateBosses();
        AnimateBosses();
        EXPECT_EQ(d.frameIndex, 0);
        EXPECT_EQ(d.rect, (Rect{180, 280, 210, 320}));
    }
}

// A burning gargoyle's flames grow over four frames a tick apart, centred
// where it burns; it burns 10 steps at frame 4, darkens, and only once its
// colour has stopped changing fades out in steps of 2 to exactly 0; the
// step after that puts it back to waiting, still frozen if it was.
TEST_F(BossAnimation, ABurningGargoyleGrowsItsFlamesDarkensFadesAndWaitsAgain)
{
    const SInt16 sizes[5][2] = {{20, 20}, {24, 28}, {28, 32}, {32, 36}, {36, 40}};
    for (int i = 0; i < 5; ++i) gargflameFRAME[i].setFrame(0, 0, sizes[i][0], sizes[i][1]);
    Boss& g = Place(1, gargflameFRAME_ID);
    g.timer2 = 0xFFFF;  // frozen by the villain

    std::vector<int> frameTicks, alphas;
    int lastFrame = 0, burnt = 0, burnTimer = -1;
    UInt16 red = g.spriteColor.red;
    for (int tick = 1; tick <= 100 && g.action == gargflameFRAME_ID; ++tick) {
        const UInt16 alpha = g.spriteColor.alpha;
        AnimateBosses();
        if (g.frameIndex != lastFrame) {
            lastFrame = g.frameIndex;
            frameTicks.push_back(tick);
            if (lastFrame == 4) burnTimer = g.timer;
            EXPECT_EQ(CentreX(g.rect), 300);
            EXPECT_EQ(CentreY(g.rect), 200);
            EXPECT_EQ(g.rect.right - g.rect.left, sizes[lastFrame][0]);
            EXPECT_EQ(g.rect.bottom - g.rect.top, sizes[lastFrame][1]);
        }
        if (g.action == gargflameFRAME_ID && g.spriteColor.alpha != alpha) {
            alphas.push_back(g.spriteColor.alpha);
            EXPECT_EQ(g.spriteColor.red, red) << "tick " << tick << ": faded while it still darkened";
            EXPECT_EQ(g.timer3, 10);
            if (alphas.size() == 1) burnt = tick;
        }
        red = g.spriteColor.red;
    }
    EXPECT_EQ(frameTicks, (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(burnTimer, 50);
    EXPECT_GE(burnt, 18) << "ten burning steps come first";
    EXPECT_EQ(alphas, (std::vector<int>{30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(g.action, -1) << "back to waiting";
    EXPECT_EQ(g.lookup, nullptr);
    EXPECT_EQ(g.timer2, 0xFFFF);

    // An odd alpha stops at 0 too, never wrapping round.
    Boss& odd = Place(1, gargflameFRAME_ID, 4);
    odd.timer3 = 10;
    odd.spriteColor = RGBAColor{};
    odd.spriteColor.red = odd.spriteColor.green = odd.spriteColor.blue = 3;
    odd.spriteColor.alpha = 5;
    alphas.clear();
    for (int tick = 0; tick < 10 && odd.action == gargflameFRAME_ID; ++tick) {
        AnimateBosses();
        if (odd.action == gargflameFRAME_ID) alphas.push_back(odd.spriteColor.alpha);
    }
    EXPECT_EQ(alphas, (std::vector<int>{3, 1, 0}));
    EXPECT_EQ(odd.action, -1);
}

// A hit big bird drops through frames 1 and 2 a tick apart, centred where it
// was hit, lurching 8 px ahead once as frame 2 comes; there it stays.
TEST_F(BossAnimation, AFallingBigBirdStopsAtFrame2AfterOneLurch)
{
    bbirddeadFRAME[0].setFrame(0, 0, 40, 20);
    bbirddeadFRAME[1].setFrame(0, 0, 44, 24);
    bbirddeadFRAME[2].setFrame(0, 0, 48, 28);
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(int(facing));
        Boss& b = Place(0, bbirddeadFRAME_ID);
        b.facing = facing;
        AnimateBosses();
        EXPECT_EQ(b.frameIndex, 1);
        EXPECT_EQ(b.rect, (Rect{188, 278, 212, 322}));
        AnimateBosses();
        EXPECT_EQ(b.frameIndex, 1) << "a tick's wait";
        AnimateBosses();
        EXPECT_EQ(b.frameIndex, 2);
        const Rect landed{186, SInt16(276 + 8 * facing), 214, SInt16(324 + 8 * facing)};
        EXPECT_EQ(b.rect, landed);
        for (int i = 0; i < 4; ++i) AnimateBosses();
        EXPECT_EQ(b.frameIndex, 2);
        EXPECT_EQ(b.rect, landed);
    }
}

}  // namespace
