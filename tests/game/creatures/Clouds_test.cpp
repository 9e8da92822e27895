// Storm clouds in the logic tick: their lightning timer by skill, the
// strike's frames with its sparks and flash, the hero's shield drawing the
// bolt, day and dusk, the turns, and the bolt tracer.
#include <gtest/gtest.h>

#include <vector>

#include "game/creatures/Clouds.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/MechanismPlacement.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/HazardRoom.h"

namespace {

// A cloud 64 px wide; its bolt (frame 2) reaches 328 px down from its top,
// onto the floor whose top is at 320.
constexpr SInt16 kWidth = 64, kPlainHeight = 24, kFlashHeight = 200, kBoltReach = 328;

// What one logic tick showed of a cloud.
struct Step {
    SInt8 frame;
    std::vector<sparktest::Burst> sparks;
    std::vector<Point> flashes;  // each flash's foot: centre column, bottom
};

class Clouds : public hazardtest::HazardRoom {
protected:
    void SetUp() override
    {
        HazardRoom::SetUp();
        const SInt16 heights[3] = {kPlainHeight, kFlashHeight, kBoltReach};
        for (int i = 0; i < 3; ++i) SizeFrame(lightCloudFRAME, i, kWidth, heights[i]);
        savedSkill = heroFILE.skill;
        HERO.action = standFRAME_ID;
    }
    void TearDown() override
    {
        heroFILE.skill = savedSkill;
        HazardRoom::TearDown();
    }
    // A cloud placed as a room reset places it, over cell (column, 3), its
    // drift stopped unless `drifting`.
    static SpriteGH& Place(SInt16 column, bool drifting = false)
    {
        PlaceCloud(blasttest::CellRect(column, 3));
        SpriteGH& cloud = _CLOUD[UInt32(cloudNum)];
        if (!drifting) cloud.velH = 0;
        return cloud;
    }
    // One tick of the cloud, with the sparks and flashes it made.
    static Step TickAndSee(const SpriteGH& cloud)
    {
        sparktest::AllOff();
        herotest::AllOff(_EXTRA);
        Tick();
        Step s{cloud.frameIndex, sparktest::Bursts(), {}};
        for (UInt32 i = _EXTRA.Size(); i-- > 0;)
            if (_EXTRA[i].on && _EXTRA[i].action == flashFRAME_ID)
                s.flashes.push_back(Point{_EXTRA[i].rect.bottom, CentreX(_EXTRA[i].rect)});
        return s;
    }
    // The hero `w` px wide standing on the floor with his left edge at `left`.
    static void HeroAt(SInt16 left, SInt16 action, SInt16 w = 16)
    {
        HERO.rect = HERO.realRect =
            Rect{SInt16(hazardtest::kFloorTop - 40), left, hazardtest::kFloorTop, SInt16(left + w)};
        HERO.action = action;
        HERO.frameIndex = 2;
    }

    SInt8 savedSkill = 0;
};

// At night a cloud over the floor strikes whenever its timer has run out:
// frames 1, 2, 1, 2, 2, 0, sparks at the bolt's end on the second tick, a
// flash there on the fifth, and a new timer drawn at the strike, so strikes
// come that timer + 6 ticks apart.
TEST_F(Clouds, AtNightGroundStrikesComeTheirSkillsDelayPlusSixTicksApart)
{
    const struct {
        SInt8 skill;
        UInt16 low, high;  // the timer's range
    } skills[] = {{0, 67, 74}, {3, 22, 29}};
    for (const auto& s : skills) {
        SCOPED_TRACE(int(s.skill));
        heroFILE.skill = s.skill;
        Off();
        SpriteGH& cloud = Place(8);
        const SInt16 c = CentreX(cloud.rect), end = SInt16(c + 24);
        ASSERT_EQ(cloud.rect.top, 0);
        cloud.timer = 0;
        std::vector<int> strikes;
        std::vector<UInt16> timers;
        for (int tick = 0; tick < 400; ++tick) {
            Silence();
            const bool before = cloud.wasHit;
            const Step first = TickAndSee(cloud);
            if (before || !cloud.wasHit) continue;
            // A strike starts: its sound, its new timer, its six ticks.
            EXPECT_TRUE(Played(lightningSND));
            strikes.push_back(tick);
            timers.push_back(cloud.timer);
            EXPECT_GE(cloud.timer, s.low);
            EXPECT_LE(cloud.timer, s.high);
            std::vector<Step> steps{first};
            for (int i = 0; i < 5; ++i) steps.push_back(TickAndSee(cloud));
            tick += 5;
            const SInt8 frames[6] = {1, 2, 1, 2, 2, 0};
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(steps[i].frame, frames[i]) << i;
                EXPECT_EQ(steps[i].sparks.empty(), i != 1) << i;
                EXPECT_EQ(steps[i].flashes.empty(), i != 4) << i;
            }
            const std::vector<sparktest::Burst> boltSparks{{end, SInt16(kBoltReach - 16), 16}};
            EXPECT_EQ(steps[1].sparks, boltSparks);
            ASSERT_EQ(steps[4].flashes.size(), 1u);
            EXPECT_EQ(steps[4].flashes[0], (Point{SInt16(kBoltReach + 2), end}));
            EXPECT_EQ(cloud.rect, (Rect{0, SInt16(c - 32), kPlainHeight, SInt16(c + 32)})) << "back to frame 0";
            EXPECT_EQ(cloud.wasHit, 0);
        }
        ASSERT_GE(strikes.size(), 3u);
        for (std::size_t i = 1; i < strikes.size(); ++i) EXPECT_EQ(strikes[i] - strikes[i - 1], timers[i - 1] + 6) << i;
    }
}

// By day a cloud never strikes, even sunk into the view at full alpha: it
// rises out of the room by frame 0's height and fades, a step every third
// tick.
TEST_F(Clouds, ByDayACloudNeverStrikesAndRisesAndFadesOut)
{
    gameTIME.Set(12, 0, 0);
    SpriteGH& cloud = Place(8);
    cloud.rect.top = 0;
    cloud.rect.bottom = kPlainHeight;
    cloud.spriteColor.alpha = 32;
    cloud.timer = 0;
    Tick();
    EXPECT_EQ(cloud.rect.top, -1);
    EXPECT_EQ(cloud.spriteColor.alpha, 30);
    for (int tick = 1; tick < 300; ++tick) {
        Tick();
        ASSERT_EQ(cloud.wasHit, 0) << tick;
    }
    EXPECT_EQ(cloud.rect.top, -kPlainHeight);
    EXPECT_EQ(cloud.spriteColor.alpha, 0);
    EXPECT_EQ(cloud.frameIndex, 0);
}

// A cloud placed by day, above the room and unseen, sinks to the view's top
// at dusk a pixel and an alpha step every third tick: it may strike only
// once its alpha is full (32 steps, 96 ticks), whatever its timer. An odd
// alpha at dawn fades to 0, not below.
TEST_F(Clouds, AtDuskACloudStrikesOnlyOnceSunkAndOpaque)
{
    gameTIME.Set(18, 14, 0);
    SpriteGH& cloud = Place(8);
    ASSERT_EQ(cloud.rect.top, -kPlainHeight);
    ASSERT_EQ(cloud.spriteColor.alpha, 0);
    gameTIME.Set(18, 15, 0);
    cloud.timer = 0;
    int firstStrike = -1;
    for (int tick = 1; tick <= 120 && firstStrike < 0; ++tick) {
        Tick();
        if (cloud.wasHit) firstStrike = tick;
        if (tick == 3 * kPlainHeight - 2) {
            EXPECT_EQ(cloud.rect.top, 0) << "sunk after 24 steps";
        }
    }
    EXPECT_EQ(firstStrike, 3 * 31 + 1) << "on the 32nd step's tick";

    // Dawn with the alpha odd.
    cloud.wasHit = 0;
    cloud.spriteColor.alpha = 3;
    gameTIME.Set(5, 0, 0);
    Tick(6);
    EXPECT_EQ(cloud.spriteColor.alpha, 0);
}

// Holding his shield up (216, at any of its frames) under a cloud at night,
// the hero draws its bolt at once whatever its timer: the shield is charged (its sound, his
// second timer 4, his animation backward, the shield's colours), the
// cloud flashes on him (frames 1, 0, 1, 0, sparks and a flash on him first)
// and plays the rest of a strike without sparks or flash at its end, and
// both clouds wait 45 ticks more. Charged, he draws no further strike.
TEST_F(Clouds, ARaisedShieldUnderACloudIsChargedAndBothTimersGrowBy45)
{
    SpriteGH& other = Place(2);
    other.timer = 100;
    SpriteGH& cloud = Place(9);
    cloud.timer = 50;
    const SInt16 c = CentreX(cloud.rect);
    HeroAt(SInt16(c - 13), shieldholdFRAME_ID, 38);  // left > c - 14, right < c + 26
    HERO.frameIndex = 0;                             // still raising it: the bolt needs no frame
    HERO.animDir = 1;
    std::vector<Step> steps;
    steps.push_back(TickAndSee(cloud));
    EXPECT_TRUE(PlayedOnHero(shieldgetSND));
    EXPECT_TRUE(Played(lightningSND));
    EXPECT_EQ(Cond(kCondShieldStruck), 1);
    EXPECT_EQ(HERO.timer2, 4);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(HERO.lookup, shieldTABLE);
    EXPECT_EQ(cloud.timer, 50 + 45);
    EXPECT_EQ(other.timer, 100 + 45);
    for (int i = 0; i < 8; ++i) steps.push_back(TickAndSee(cloud));
    const SInt8 frames[9] = {1, 0, 1, 0, 2, 1, 2, 2, 0};
    const SInt16 heroH = CentreX(HERO.rect);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].frame, frames[i]);
        if (i == 0) {
            const std::vector<sparktest::Burst> onHim{{heroH, SInt16(HERO.rect.top - 4), 16}};
            EXPECT_EQ(steps[i].sparks, onHim);
            EXPECT_EQ(steps[i].flashes, (std::vector<Point>{{SInt16(HERO.rect.top + 14), SInt16(heroH + 2)}}));
        } else {
            EXPECT_TRUE(steps[i].sparks.empty());
            EXPECT_TRUE(steps[i].flashes.empty());
        }
    }
    // Charged, no cloud strikes, even with its timer run out.
    HERO.action = standFRAME_ID;
    cloud.timer = other.timer = 0;
    for (int tick = 0; tick < 100; ++tick) {
        Tick();
        ASSERT_EQ(cloud.wasHit | other.wasHit, 0) << tick;
    }
}

// Standing with his shield (214) under a cloud at night, the hero is
// shocked at once, and the bolt then plays with its sparks and flash.
TEST_F(Clouds, AStandingShieldUnderACloudShocksTheHero)
{
    SpriteGH& cloud = Place(9);
    cloud.timer = 50;
    const SInt16 c = CentreX(cloud.rect);
    HeroAt(c, shieldstandFRAME_ID);
    std::vector<Step> steps;
    for (int i = 0; i < 9; ++i) steps.push_back(TickAndSee(cloud));
    EXPECT_EQ(HERO.action, shockFRAME_ID);
    EXPECT_EQ(Cond(kCondShieldStruck), 0);
    EXPECT_EQ(cloud.timer, 50) << "no delay drawn, none added";
    const SInt8 frames[9] = {1, 0, 1, 0, 2, 1, 2, 2, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(steps[i].frame, frames[i]) << i;
    EXPECT_EQ(steps[5].sparks.size(), 0u);
    EXPECT_EQ(steps[4].sparks, (std::vector<sparktest::Burst>{{SInt16(c + 24), SInt16(kBoltReach - 16), 16}}));
    EXPECT_EQ(steps[7].flashes, (std::vector<Point>{{SInt16(kBoltReach + 2), SInt16(c + 24)}}));
}

// The hero holding his shield outside a cloud's band (his rect within
// c - 14 .. c + 26, exclusive) draws nothing, and meanwhile the clouds'
// timers stand still.
TEST_F(Clouds, AShieldOutsideTheBandDrawsNothingAndStopsTheTimers)
{
    SpriteGH& cloud = Place(9);
    const SInt16 c = CentreX(cloud.rect);
    const struct {
        SInt16 left, width, action;
    } outside[] = {
        {SInt16(c - 14), 16, shieldholdFRAME_ID},  // left on the band's edge
        {SInt16(c + 10), 16, shieldholdFRAME_ID},  // right on the other edge
        {SInt16(c - 200), 16, shieldstandFRAME_ID},
    };
    for (const auto& o : outside) {
        SCOPED_TRACE(o.left - c);
        cloud.timer = 5;
        HeroAt(o.left, o.action, o.width);
        Tick(20);
        EXPECT_EQ(cloud.wasHit, 0);
        EXPECT_EQ(cloud.timer, 5);
        EXPECT_EQ(HERO.action, o.action);
    }
}

// A cloud turns at the view's edges, pushed back inside, and when a 2312
// marker lies 32 px ahead of its centre, 24 px below its top.
TEST_F(Clouds, ACloudTurnsAtTheViewsEdgesAndAtAReversingMarker)
{
    SpriteGH& cloud = Place(3, true);
    cloud.timer = 1000;
    cloud.facing = -1;
    cloud.velH = -4;
    mac::OffsetRect(&cloud.rect, SInt16(2 - cloud.rect.left), 0);
    Tick();
    EXPECT_EQ(cloud.rect.left, 0) << "pushed back into the view";
    EXPECT_EQ(cloud.facing, 1);
    EXPECT_EQ(cloud.velH, 4);

    mac::OffsetRect(&cloud.rect, SInt16(640 - 3 - cloud.rect.right), 0);
    Tick();
    EXPECT_EQ(cloud.rect.right, 640);
    EXPECT_EQ(cloud.facing, -1);
    EXPECT_EQ(cloud.velH, -4);

    // The marker at (c - 32, 24) after the move: in cell (column 5, row 0).
    mac::OffsetRect(&cloud.rect, SInt16(6 * 32 + 8 + 4 - CentreX(cloud.rect)), 0);
    blasttest::Set(8, 5, 0, 2312);
    Tick();
    EXPECT_EQ(CentreX(cloud.rect), 6 * 32 + 8);
    EXPECT_EQ(cloud.facing, 1);
    EXPECT_EQ(cloud.velH, 4);
}

// A bolt whose end would hang in mid-air or sink into a thick solid makes
// no strike: the drifting cloud strikes only once the floor is under it.
TEST_F(Clouds, ACloudStrikesOnlyWhereItsBoltMeetsAFloorSurface)
{
    // No floor under columns 4 to 9; a wall from the top down under 13 to 19.
    Row(hazardtest::kFloorRow, 4, 9, -1);
    for (SInt16 col = 13; col < 20; ++col) Column(col, 0, hazardtest::kFloorRow, blasttest::kSolid);
    // Its bolt's column over the gap, then inside the wall.
    for (SInt16 column : {4, 12}) {
        SCOPED_TRACE(column);
        Off();
        SpriteGH& cloud = Place(column);
        cloud.timer = 0;
        Tick(30);
        EXPECT_EQ(cloud.wasHit, 0);
        // Drifting left it reaches the floor left of the gap, or right of
        // the wall's edge on the floor between.
        cloud.velH = -3;
        int ticks = 0;
        while (!cloud.wasHit && ticks < 200) {
            Tick();
            ++ticks;
        }
        ASSERT_TRUE(cloud.wasHit);
        const SInt16 end = SInt16(CentreX(cloud.rect) + 24);
        EXPECT_TRUE(end < 4 * 32 || (end >= 10 * 32 && end < 13 * 32)) << end;
    }
}

// The bolt tracer: down in 8-px steps from the point, jittered sideways,
// it strikes a floor surface at least 96 px below the cloud, or the hero's
// raised shield; it gives up on a solid too near the cloud or too thick,
// and below the view.
TEST_F(Clouds, TheBoltTracerStrikesAFloorOrTheRaisedShield)
{
    Place(9);                           // cloudNum on it, its bottom at 24
    const Rect wide{100, 0, 160, 640};  // across the whole room
    HERO.alive = 1;

    // The floor at 320: the point just above its surface.
    EXPECT_EQ(LightningRegion(320, 0), 1);
    EXPECT_EQ(lightningPOINT.v, hazardtest::kFloorTop - 1);
    EXPECT_EQ(hitShield, 0);

    // The raised shield at frame 2 across the room: the bolt ends 16 px
    // below his top at his centre column.
    HeroAt(0, shieldholdFRAME_ID, 640);
    HERO.realRect = wide;
    EXPECT_EQ(LightningRegion(320, 0), 1);
    EXPECT_EQ(hitShield, 1);
    EXPECT_EQ(lightningPOINT, (Point{SInt16(100 + 16 - 1), 320}));
    // Not at another frame, nor charged, nor dead: on to the floor.
    for (int k = 0; k < 3; ++k) {
        HeroAt(0, shieldholdFRAME_ID, 640);
        HERO.realRect = wide;
        HERO.alive = k != 2;
        if (k == 0) HERO.frameIndex = 1;
        Cond(kCondShieldStruck) = k == 1;
        EXPECT_EQ(LightningRegion(320, 0), 1) << k;
        EXPECT_EQ(hitShield, 0) << k;
        EXPECT_EQ(lightningPOINT.v, hazardtest::kFloorTop - 1) << k;
    }
    Cond(kCondShieldStruck) = 0;
    HERO.alive = 1;
    HERO.action = standFRAME_ID;

    // A floor less than 96 px below the cloud's bottom (24): none.
    Row(2, 0, blasttest::kColumns - 1, blasttest::kFloor);  // top 64
    EXPECT_EQ(LightningRegion(320, 0), 0);
    // Inside a thick solid: none.
    Row(2, 0, blasttest::kColumns - 1, -1);
    for (SInt16 row = 4; row <= 7; ++row) Row(row, 0, blasttest::kColumns - 1, blasttest::kSolid);
    EXPECT_EQ(LightningRegion(320, 150), 0);
    // Nothing below: it leaves the view.
    for (SInt16 row = 4; row <= 7; ++row) Row(row, 0, blasttest::kColumns - 1, -1);
    Row(hazardtest::kFloorRow, 0, blasttest::kColumns - 1, -1);
    const UInt32 seed = mainSEED;
    EXPECT_EQ(LightningRegion(320, 0), 0);
    EXPECT_EQ(mainSEED, drawtest::After(seed, 2 * 56)) << "two draws a step down to 448";
}

}  // namespace
