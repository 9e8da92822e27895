// The boss projectiles: knives flying, sticking and knocked away, the
// villain's explosion and glow shrinking, the ship side rocking, and the
// flames and poison gas drifting, shrinking and fading to nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/BossProjectiles.h"
#include "game/hero/HeroShared.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/BossAnimationRoom.h"

namespace {

using namespace bossanim;

class BossProjectiles : public BossAnimationRoom {
protected:
    // A knife flying at `dh` px a tick toward `facing`, its 16 x 16 rect's
    // left edge at `left`, its centre row 100.
    static SpriteGH& Knife(SInt16 left, SInt8 facing, SInt32 dh)
    {
        SpriteGH& k = Put(_BOSSPOW, 40, mvknifeFRAME_ID, 0, SInt16(left + 8), 100);
        k.facing = facing;
        k.velH = dh;
        return k;
    }
    // A flame or gas cloud of `action` as its spawner leaves it, centred on
    // (h, v) with 24.8 speeds, a percentage scale of 100 and `alpha`.
    static SpriteGH& Flame(SInt16 action, SInt16 h, SInt16 v, SInt32 dh, SInt32 dv, UInt16 alpha)
    {
        SpriteGH& s = Put(_BOSSPOW, 60, action, 0, h, v);
        s.posH = SInt32(h) * 256;
        s.posV = SInt32(v) * 256;
        s.velH = dh;
        s.velV = dv;
        s.scale = 100;
        s.spriteColor.alpha = alpha;
        return s;
    }
    static SInt16 Width(const Rect& r) { return SInt16(r.right - r.left); }
    static SInt16 Height(const Rect& r) { return SInt16(r.bottom - r.top); }
};

// A knife's point (its last pixel ahead) that meets a wall whose back is
// free backs out until the point is just short of the wall and the rest of
// its travel is dropped; a floor class is no wall, a wall thinner than a
// step is flown through, and a knife lying inside a wall flies on. The wall
// is column 10 (x 320-351; the thin wall x 324-327) or column 5 (x 160-191)
// for a knife flying left, 20 px a tick in steps of 8.
TEST_F(BossProjectiles, AKnifeSticksWhereItsPointMeetsAWallWithItsBackFree)
{
    const struct {
        const char* what;
        SInt16 column, mask;
        SInt16 left;
        SInt8 facing;
        SInt16 leftAfter;
    } cases[] = {
        {"solid, flying right", 10, bossanim::kSolid, 290, 1, 304},
        {"wood", 10, bossanim::kWood, 290, 1, 304},
        {"the lowest solid class", 10, kLowSolid, 290, 1, 304},
        {"a floor class", 10, bossanim::kFloor, 290, 1, 310},
        {"a thin wall between two tests", 10, bossanim::kThin, 300, 1, 320},
        {"solid, flying left", 5, bossanim::kSolid, 200, -1, 192},
        {"inside the wall", 10, bossanim::kSolid, 322, 1, 342},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (SInt16 col = 0; col < 20; ++col) room.Put(3, col, 3, -1);
        room.Put(3, c.column, 3, c.mask);
        SpriteGH& k = Knife(c.left, c.facing, 20 * c.facing);
        MoveBossProjectiles();
        EXPECT_EQ(k.rect.left, c.leftAfter);
        EXPECT_EQ(k.rect.top, 92) << "no vertical speed, no drop";
        EXPECT_EQ(k.realRect, k.rect);
        EXPECT_EQ(k.moveDeltaH, c.leftAfter - c.left);
        EXPECT_TRUE(k.on);
    }
}

// Knocked away, a knife falls faster by 1 a tick up to 24 while its
// sideways speed runs down to 0, through the wall (column 10, x 320-351)
// its point meets with its back free; its shine rides on it; once it is out
// of the view it is gone.
TEST_F(BossProjectiles, AKnockedAwayKnifeFallsThroughWallsAndGoesOffOutOfTheView)
{
    Wall(10, bossanim::kSolid);
    mvknifeFRAME[0].SetAlignPoint(1, 12, 6);
    orbshineFRAME[0].SetAlignPoint(0, 3, 3);
    SpriteGH& shine = Put(_BOSSPOW, 39, orbshineFRAME_ID, 0, 50, 50);
    SpriteGH& k = Knife(300, 1, 9);
    k.bounced = 1;
    k.velV = 22;
    k.heldSprite = &shine;

    const struct {
        SInt32 dh, dv;
    } speeds[] = {{8, 23}, {7, 24}, {6, 24}};
    SInt16 left = 300, top = 92;
    for (const auto& s : speeds) {
        MoveBossProjectiles();
        left = SInt16(left + s.dh);
        top = SInt16(top + s.dv);
        EXPECT_EQ(k.velH, s.dh);
        EXPECT_EQ(k.velV, s.dv);
        EXPECT_EQ(k.rect.left, left);
        EXPECT_EQ(k.rect.top, top);
        EXPECT_EQ(GetAlignPoint(&shine, 0), GetAlignPoint(&k, 1));
    }
    while (k.on && top < 500) {
        MoveBossProjectiles();
        top = SInt16(top + 24);
    }
    EXPECT_FALSE(k.on);
    EXPECT_EQ(top, 403) << "off on the first tick its rect lies below the view (384)";

    // One flying out sideways goes the same way, whatever lies beyond.
    SpriteGH& out = Knife(620, 1, 20);
    MoveBossProjectiles();
    EXPECT_FALSE(out.on);
}

// The explosion and the glow shrink about their centres, 1000/65536 of
// their size a tick while whiteFade is 17 or more, 3000 while below (read
// as a signed byte), and go off at 0.
TEST_F(BossProjectiles, TheExplosionAndGlowShrinkFasterOnceTheWhiteFlashFades)
{
    Size(mvexplodeFRAME, 40, 20);
    Size(mvglowFRAME, 40, 20);
    const struct {
        SInt16 action;
        UInt8 fade;
        SInt32 scale, scaleAfter;
        SInt16 w, h;
    } cases[] = {
        {mvexplodeFRAME_ID, 17, 65536, 64536, 39, 19}, {mvglowFRAME_ID, 32, 65536, 64536, 39, 19},
        {mvexplodeFRAME_ID, 16, 65536, 62536, 38, 19}, {mvglowFRAME_ID, 200, 65536, 62536, 38, 19},
        {mvexplodeFRAME_ID, 17, 1001, 1, 0, 0},        {mvglowFRAME_ID, 17, 1000, 0, 0, 0},
        {mvexplodeFRAME_ID, 0, 2999, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " at whiteFade " << int(c.fade) << ", scale " << c.scale);
        whiteFade = c.fade;
        SpriteGH& s = Put(_BOSSPOW, 70, c.action, 0, 300, 200);
        s.scale = c.scale;
        MoveBossProjectiles();
        EXPECT_EQ(s.scale, c.scaleAfter);
        EXPECT_EQ(bool(s.on), c.scaleAfter > 0);
        if (!s.on) continue;
        EXPECT_EQ(Width(s.rect), c.w);
        EXPECT_EQ(Height(s.rect), c.h);
        EXPECT_EQ(CentreX(s.rect), 300);
        EXPECT_EQ(CentreY(s.rect), 200);
    }
}

// As placed (bob amplitude 128, speed 16) a ship side's speed swings between
// -144 and 144 in steps of 32, its rect riding on its fixed-point centre;
// each tick draws one number and creaks on an idle voice when it is a
// multiple of 20, an octave down.
TEST_F(BossProjectiles, AShipSideRocksAndCreaksOneTickInTwenty)
{
    TestVoices sounds({&logSND, &dustSND});
    Size(shipsideFRAME, 64, 32);
    SpriteGH& ship = Put(_BOSSPOW, 80, shipsideFRAME_ID, 0, 300, 200);
    ship.speed = 128;
    ship.velV = 16;
    ship.posH = 300 * 256;
    ship.posV = 200 * 256;
    const SInt32 speeds[] = {48, 80, 112, 144, 112, 80, 48, 16, -16, -48, -80, -112, -144, -112, -80};
    const UInt32 seed = drawtest::SeedWhere(int(std::size(speeds)), [](const std::vector<SInt32>& d) {
        return UInt32(d[0]) % 20 != 0 && UInt32(d[1]) % 20 == 0;
    });
    mainSEED = seed;
    const std::vector<SInt32> draws = drawtest::Draws(seed, int(std::size(speeds)));
    SInt32 posV = 200 * 256;
    for (size_t t = 0; t < std::size(speeds); ++t) {
        SCOPED_TRACE(t);
        sounds.Hush();
        ship.oldRect = ship.rect;
        ship.moveDeltaV = 0;
        MoveBossProjectiles();
        posV += speeds[t];
        EXPECT_EQ(ship.velV, speeds[t]);
        EXPECT_EQ(ship.posV, posV);
        EXPECT_EQ(ship.moveDeltaV, (posV >> 8) - CentreY(ship.oldRect));
        EXPECT_EQ(CentreY(ship.rect), posV >> 8);
        EXPECT_EQ(CentreX(ship.rect), 300);
        EXPECT_EQ(sounds.Playing(logSND), UInt32(draws[t]) % 20 == 0);
        EXPECT_EQ(mainSEED, drawtest::After(seed, int(t) + 1)) << "one draw a tick";
    }

    // With every voice busy the creak is not heard.
    mainSEED = drawtest::After(seed, 1);
    for (MixerChannel& v : sounds.voices) PlaySound(&dustSND, &v, 60);
    MoveBossProjectiles();
    EXPECT_FALSE(sounds.Playing(logSND));
}

// Dragon fire, small flames and poison gas drift on their 24.8 centres with
// their speeds damped to 0.85 (truncated toward zero), sized in percent of
// their frame, a quarter turn swapping width and height; the passes draw no
// random numbers. Dragon fire then shrinks by 6 a tick with its alpha
// following its scale, a small flame shrinks by 1 and fades by 2, and gas
// fades and shrinks by 1 while it steps through its frames 3 ticks apart,
// every tick once at frame 7; each goes off when its alpha or scale falls
// below 1.
TEST_F(BossProjectiles, FlamesAndGasDriftShrinkAndFadeToNothing)
{
    Size(dragfireFRAME, 32, 16);
    Size(smallfireFRAME, 32, 16);
    Size(smokecloudFRAME, 40, 20);
    mainSEED = 12345;

    // Two ticks of drift: the first sized at 100, the second after one
    // animation step.
    const struct {
        const char* what;
        SInt16 action;
        UInt16 turns;
        UInt8 variant;
        UInt16 alpha;
        SInt32 dh, dv;
        SInt32 dh1, dv1, dh2, dv2;  // the speeds after each tick
        Rect first, second;
    } drifts[] = {
        // clang-format off
        {"dragon fire sideways", dragfireFRAME_ID, 0, 0, 32, 20 * 256, -1001, 4352, -850, 3699, -722,
         {188, 104, 204, 136}, {185, 122, 200, 152}},
        {"dragon fire upward", dragfireFRAME_ID, 1, 0, 32, 512, -16 * 256, 435, -3481, 369, -2958,
         {168, 94, 200, 110}, {155, 96, 185, 111}},
        {"a small flame", smallfireFRAME_ID, 1, 1, 32, -512, -5 * 256, -435, -1088, -369, -924,
         {179, 90, 211, 106}, {175, 89, 206, 104}},
        {"poison gas", smokecloudFRAME_ID, 0, 0, 14, -6 * 256, 1000, -1305, 850, -1109, 722,
         {193, 74, 213, 114}, {198, 69, 217, 108}},
        // clang-format on
    };
    for (const auto& c : drifts) {
        SCOPED_TRACE(c.what);
        SpriteGH& s = Flame(c.action, 100, 200, c.dh, c.dv, c.alpha);
        s.quarterTurns = c.turns;
        s.variant = c.variant;
        MoveBossProjectiles();
        EXPECT_EQ(s.velH, c.dh1);
        EXPECT_EQ(s.velV, c.dv1);
        EXPECT_EQ(s.rect, c.first);
        AnimateBossProjectiles();
        MoveBossProjectiles();
        EXPECT_EQ(s.velH, c.dh2);
        EXPECT_EQ(s.velV, c.dv2);
        EXPECT_EQ(s.rect, c.second);
    }

    // Aging to nothing: (scale, alpha, frame) after each animation tick
    // until it goes off.
    struct Age {
        SInt32 scale;
        int alpha, frame;
        bool operator==(const Age&) const = default;
    };
    const struct {
        const char* what;
        SInt16 action;
        UInt8 variant;
        UInt16 alpha;
        int ticks;   // the tick it goes off
        Age lastOn;  // after the tick before
        Age first;   // after the first tick
    } ages[] = {
        {"dragon fire", dragfireFRAME_ID, 0, 32, 17, {4, 1, 0}, {94, 30, 0}},
        {"a small flame", smallfireFRAME_ID, 1, 32, 16, {85, 2, 0}, {99, 30, 0}},
        {"poison gas", smokecloudFRAME_ID, 0, 14, 28, {87, 1, 7}, {99, 13, 1}},
    };
    for (const auto& c : ages) {
        SCOPED_TRACE(c.what);
        SpriteGH& s = Flame(c.action, 300, 200, 0, 0, c.alpha);
        s.variant = c.variant;
        std::vector<Age> seen;
        int tick = 0;
        while (s.on && tick < 200) {
            AnimateBossProjectiles();
            ++tick;
            if (s.on) seen.push_back({s.scale, int(SInt16(s.spriteColor.alpha)), s.frameIndex});
        }
        EXPECT_EQ(tick, c.ticks);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(seen.front() == c.first);
        EXPECT_TRUE(seen.back() == c.lastOn);
    }
    // The gas steps to frame 7 three ticks a frame, then ages every tick.
    SpriteGH& gas = Flame(smokecloudFRAME_ID, 300, 200, 0, 0, 14);
    std::vector<int> frameTicks;
    for (int tick = 1; tick <= 22; ++tick) {
        const SInt8 frame = gas.frameIndex;
        AnimateBossProjectiles();
        if (gas.frameIndex != frame) frameTicks.push_back(tick);
    }
    EXPECT_EQ(frameTicks, (std::vector<int>{1, 4, 7, 10, 13, 16, 19}));
    EXPECT_EQ(gas.spriteColor.alpha, 14 - 8) << "seven frame steps, two ticks' wait, then every tick";
    EXPECT_EQ(mainSEED, 12345u) << "no random draws";
}

// A stuck knife stays whole for its delay, then fades by 1 a tick and goes
// off as its alpha reaches 0; armour pieces and anything else unlisted are
// neither moved nor aged, their delays included.
TEST_F(BossProjectiles, AStuckKnifeFadesAfterItsDelayAndUnlistedKindsAreLeftAlone)
{
    SpriteGH& stuck = Put(_BOSSPOW, 20, knifestickFRAME_ID, 0, 300, 100);
    stuck.stepCount = 15;
    SpriteGH& armour = Put(_BOSSPOW, 21, mvarmorFRAME_ID, 3, 200, 100);
    armour.stepCount = 5;
    armour.velH = 8;
    armour.scale = 100;
    armour.spriteColor.alpha = 20;
    const Rect before = armour.rect;
    int goneAt = 0;
    for (int tick = 1; tick <= 60 && !goneAt; ++tick) {
        MoveBossProjectiles();
        AnimateBossProjectiles();
        if (tick <= 15) {
            EXPECT_EQ(stuck.spriteColor.alpha, 32) << tick;
        }
        if (!stuck.on) goneAt = tick;
    }
    EXPECT_EQ(goneAt, 15 + 32);
    EXPECT_EQ(armour.rect, before);
    EXPECT_EQ(armour.stepCount, 5);
    EXPECT_EQ(armour.frameIndex, 3);
    EXPECT_EQ(armour.scale, 100);
    EXPECT_EQ(armour.spriteColor.alpha, 20);
}

}  // namespace
