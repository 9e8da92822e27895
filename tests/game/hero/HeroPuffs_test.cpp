// The smoke the hero leaves: the puffs of his vanishing and the smoke of his
// collapsing bones.
#include <gtest/gtest.h>

#include <vector>

#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/creatures/EffectRoom.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

// The hero, 30 x 60, standing on the effect room's floor (its top at 320)
// with his centre at x 200, clear of the pool; every frame 30 x 60, the puffs' 10 x 8.
class HeroPuffs : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        for (Frame& f : puffFRAME) f.setFrame(0, 0, 10, 8);
        for (Frame& f : smokepuffFRAME) f.setFrame(0, 0, 10, 8);
        herotest::AllOff(_EXTRA);
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.facing = 1;
        HERO.animDir = 1;
        HERO.rect = Rect{260, 185, 320, 215};
    }
    void TearDown() override
    {
        herotest::AllOff(_EXTRA);
        HERO.Reset();
    }
    // The effects of `action` in _EXTRA, oldest (highest slot) first.
    static std::vector<const SpriteGH*> Made(SInt16 action)
    {
        std::vector<const SpriteGH*> out;
        for (UInt32 i = _EXTRA.Size(); i-- > 0;)
            if (_EXTRA[i].on && _EXTRA[i].action == action) out.push_back(&_EXTRA[i]);
        return out;
    }

    EffectRoom room;
};

// Vanishing, he fades 12 a step from 32: at 20 a smoke puff rises where he
// stands and two dust puffs drift out 12 px to either side; at 8 nothing
// more, then he is gone.
TEST_F(HeroPuffs, TheVanishShowsItsPuffsOnce)
{
    HERO.actionCode = kCodeVanish;
    HERO.timer = 5;  // not consulted
    std::vector<int> alphas, smoke;
    while (HERO.on && alphas.size() < 5) {
        AnimateHero_Shake(HERO);
        alphas.push_back(SInt16(HERO.spriteColor.alpha));
        smoke.push_back(int(Made(smokepuffFRAME_ID).size()));
    }
    EXPECT_EQ(alphas, (std::vector<int>{20, 8, -4}));
    EXPECT_EQ(smoke, (std::vector<int>{0, 1, 1}));
    EXPECT_FALSE(HERO.on);
    EXPECT_EQ(HERO.timer, 5);

    const auto puff = Made(smokepuffFRAME_ID);
    ASSERT_EQ(puff.size(), 1u);
    EXPECT_EQ(puff[0]->rect, (Rect{312, 195, 320, 205})) << "standing where he stood";
    const auto dust = Made(puffFRAME_ID);
    ASSERT_EQ(dust.size(), 2u);
    // Centred 3 px above his feet, 12 px out, drifting outward.
    EXPECT_EQ(dust[0]->rect, (Rect{313, 207, 321, 217}));
    EXPECT_EQ(dust[0]->velH, 768);
    EXPECT_EQ(dust[1]->rect, (Rect{313, 183, 321, 193}));
    EXPECT_EQ(dust[1]->velH, -768);
    EXPECT_EQ(dust[1]->flipH, 1);
}

// Collapsing bones smoke once, on reaching frame 4, from their centre and
// bottom; bones that sank do not; falling bones smoke where they land.
TEST_F(HeroPuffs, CollapsingBonesSmokeAtFrameFour)
{
    const struct {
        const char* name;
        bool sank, falling;
        int steps;     // short of frame 7, where he dies
        int puffTick;  // the step that made the one puff; 0 none
    } cases[] = {
        {"on the floor", false, false, 6, 4},
        {"sank", true, false, 6, 0},
        {"landing", false, true, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetHeroAction(bonesFRAME_ID, 0, 0, -1);
        HERO.alive = 0;
        HERO.rect = Rect{260, 185, 320, 215};
        HERO.conditionFlags[kCondDrowned] = c.sank;
        if (c.falling) {
            HERO.frameIndex = 3;
            HERO.animDir = -1;
        }
        int puffTick = 0, puffs = 0;
        for (int tick = 1; tick <= c.steps; ++tick) {
            HeroSteps_Death();
            const int now = int(Made(smokepuffFRAME_ID).size());
            if (now > puffs && !puffTick) puffTick = tick;
            puffs = now;
        }
        EXPECT_EQ(puffTick, c.puffTick);
        EXPECT_EQ(puffs, c.puffTick ? 1 : 0);
        if (puffs) {
            EXPECT_EQ(Made(smokepuffFRAME_ID)[0]->rect, (Rect{312, 195, 320, 205}));
        }
    }
}

}  // namespace
