// The crows: the spawner, hops, take-off and flight, the fall after a hit,
// and leaving the activity rect.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Crows.h"
#include "game/creatures/HitHandlers.h"
#include "game/rooms/Activators.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/FlierRoom.h"

namespace {

using drawtest::After;
using drawtest::Draws;
using drawtest::SeedWhere;

constexpr SInt16 kCrowFloorTop = 256;  // the floor along row 8

class Crows : public fliertest::FlierRoom {
protected:
    void SetUp() override
    {
        FlierRoom::SetUp();
        Row(8, 0, 19, movertest::kFloor);
    }
    std::vector<SndCommand2*> Sounds() const override { return {&crowSND[0], &crowSND[1], &splatSND}; }

    // The crow in the top slot showing `action` at `frame`, centred on h
    // with its bottom at `bottom`, facing `facing`, alive.
    static SpriteGH& Crow(SInt16 action, SInt8 frame, SInt16 h, SInt16 bottom, SInt8 facing)
    {
        SpriteGH& c = Placed(_CROW, 15, action, frame, h, bottom, facing);
        OffsetSprite(c, 0, SInt16(bottom - c.rect.bottom));
        c.oldRect = c.rect;
        return c;
    }
    static void Ticks(int n = 1) { FlierRoom::Ticks(_CROW, MoveCrows, n); }
    // A seed whose next n draws are none of them 1 in 100.
    static UInt32 NoChanceFor(int n)
    {
        return SeedWhere(n, [](const auto& d) {
            for (SInt32 x : d)
                if (x % 100 == 0) return false;
            return true;
        });
    }
};

// kind 145 makes a face crow (drawing its frame), a perched marker a profile
// crow standing on the floor (frame, then facing drawn), anything else a
// still flyer without facing. A full pool makes none.
TEST_F(Crows, TheSpawnerMakesFaceProfileAndFlyingCrows)
{
    struct Case {
        SInt16 kind;
        UInt8 perched;
        SInt16 action;
        int draws;
    } cases[] = {{crowfaceFRAME_ID, 0, crowfaceFRAME_ID, 1},
                 {crowfaceFRAME_ID, 1, crowfaceFRAME_ID, 1},
                 {0, 1, crowsitFRAME_ID, 2},
                 {0, 0, crowflyFRAME_ID, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.perched);
        herotest::AllOff(_CROW);
        const UInt32 seed = 777;
        mainSEED = seed;
        ASSERT_EQ(NewCrow(176, 200, -1, c.kind, c.perched), 1);
        EXPECT_EQ(crowNum, 15);
        const SpriteGH& crow = _CROW[15];
        const auto d = Draws(seed, 2);
        EXPECT_EQ(mainSEED, After(seed, c.draws));
        EXPECT_EQ(crow.action, c.action);
        EXPECT_TRUE(crow.on);
        EXPECT_TRUE(crow.alive);
        EXPECT_EQ(CentreX(crow.rect), 176);
        EXPECT_EQ(crow.frameIndex, c.action == crowflyFRAME_ID ? 1 : d[0] % 3);
        EXPECT_EQ(crow.facing, c.action == crowsitFRAME_ID ? ((d[1] & 1) ? -1 : 1) : 0);
        EXPECT_EQ(crow.flipH, crow.facing == -1 ? 1 : 0);
        if (c.perched)
            EXPECT_EQ(crow.rect.bottom, kCrowFloorTop);
        else
            EXPECT_EQ(CentreY(crow.rect), 200);
    }
    for (UInt32 i = 0; i < _CROW.Size(); ++i) _CROW[i].on = 1;
    EXPECT_EQ(NewCrow(176, 200, -1, 0, 0), 0);
    EXPECT_EQ(crowNum, -1);
}

// A profile crow hops: 4 px a tick forward, rising at 4 and falling 3 px a
// tick faster each tick, back on the floor after four ticks, then hops again
// until its hops are spent and it stands still.
TEST_F(Crows, AProfileCrowHopsAlongTheFloor)
{
    SpriteGH& crow = Crow(crowsitFRAME_ID, 0, 176, kCrowFloorTop, 1);
    crow.timer = 100;  // no head turns: three draws a tick
    crow.goalDh = 1;
    crow.velH = 4;
    crow.velV = -4;
    mainSEED = NoChanceFor(3 * 9);
    std::vector<SInt16> bottoms;
    for (int t = 0; t < 9; ++t) {
        Ticks();
        bottoms.push_back(crow.rect.bottom);
    }
    EXPECT_EQ(bottoms, (std::vector<SInt16>{252, 251, 253, 256, 252, 251, 253, 256, 256}));
    EXPECT_EQ(crow.action, crowsitFRAME_ID);
    EXPECT_EQ(CentreX(crow.rect), 176 + 8 * 4);
    EXPECT_EQ(crow.velH, 0);
    EXPECT_EQ(crow.velV, 0);
    EXPECT_EQ(crow.goalDh, 0);
}

// A crow facing left takes off with its call, 8 px up: it drifts left by 1
// px, then speeds up to the right toward 5..8 px a tick.
TEST_F(Crows, ACrowTakingOffLeftDriftsThenFliesRight)
{
    SpriteGH& crow = Crow(crowsitFRAME_ID, 0, 300, kCrowFloorTop, -1);
    crow.timer = 100;
    // The take-off draw hits; the flyer's draws after it do not.
    const UInt32 seed = SeedWhere(3 + 2 * 12, [](const auto& d) {
        if (d[0] % 100 != 0) return false;
        for (size_t i = 3; i < d.size(); ++i)
            if (d[i] % 100 == 0) return false;
        return true;
    });
    const auto d = Draws(seed, 3);
    mainSEED = seed;
    Ticks();
    ASSERT_EQ(crow.action, crowflyFRAME_ID);
    EXPECT_EQ(crow.frameIndex, 1);
    EXPECT_EQ(crow.rect.bottom, kCrowFloorTop - 8);
    EXPECT_EQ(crow.goalDh, 5 + (d[1] & 3));
    EXPECT_EQ(crow.goalDv, -1 - (d[2] & 3));
    EXPECT_EQ(crow.velH, -1);
    EXPECT_NE(VoiceOf(crowSND[0]), nullptr);
    const SInt16 x0 = CentreX(crow.rect);
    Ticks();
    EXPECT_EQ(CentreX(crow.rect), x0 - 1);
    Ticks(10);
    EXPECT_GT(CentreX(crow.rect), x0 + 10);
    EXPECT_EQ(crow.facing, 1);
    EXPECT_EQ(crow.velH, crow.goalDh);
}

// A flying crow blocked by a wall turns back at the same wanted speed.
TEST_F(Crows, AFlyingCrowTurnsBackAtAWall)
{
    Column(12, 0, 7, movertest::kSolid);  // x 384 .. 415
    SpriteGH& crow = Crow(crowflyFRAME_ID, 0, 340, 150, 1);
    crow.goalDh = 10;
    crow.velH = 10;
    mainSEED = NoChanceFor(2 * 30);
    SInt16 right = 0;
    for (int t = 0; t < 30; ++t) {
        Ticks();
        right = std::max(right, crow.rect.right);
    }
    EXPECT_LE(right, 384);
    EXPECT_EQ(crow.goalDh, -10);
    EXPECT_EQ(crow.velH, -10);
    EXPECT_EQ(crow.facing, -1);
    EXPECT_EQ(crow.flipH, 1);
    EXPECT_LT(CentreX(crow.rect), 200);
    EXPECT_EQ(crow.rect.bottom, 150);
}

// A hit crow tumbles down at 4, 8, 12, then 16 px a tick, mirrored every
// tick, splats on the floor and is gone after its three splat frames.
TEST_F(Crows, AHitCrowTumblesSplatsAndGoes)
{
    SpriteGH& crow = Crow(crowfaceFRAME_ID, 0, 176, 100, 0);
    crowNum = 15;
    ASSERT_EQ(HitCrow(0), 1);
    std::vector<SInt32> speeds;
    std::vector<UInt16> flips;
    for (int t = 0; t < 30 && crow.action == crowfallFRAME_ID; ++t) {
        Ticks();
        speeds.push_back(crow.velV);
        flips.push_back(crow.flipH);
    }
    ASSERT_EQ(crow.action, crowsplatFRAME_ID);
    EXPECT_EQ(std::vector<SInt32>(speeds.begin(), speeds.begin() + 5), (std::vector<SInt32>{4, 8, 12, 16, 16}));
    for (size_t i = 1; i + 1 < flips.size(); ++i) EXPECT_NE(flips[i], flips[i - 1]);
    EXPECT_EQ(crow.rect.bottom, kCrowFloorTop);
    EXPECT_NE(VoiceOf(splatSND), nullptr);
    AnimateCrows();
    AnimateCrows();
    EXPECT_EQ(crow.frameIndex, 2);
    EXPECT_TRUE(crow.on);
    AnimateCrows();
    EXPECT_FALSE(crow.on);
}

// A perched crow whose rect leaves the activity rect goes, and its marker
// is written back to make it again.
TEST_F(Crows, ACrowOutOfTheActivityRectGivesBackItsMarker)
{
    SpriteGH& crow = Crow(crowfaceFRAME_ID, 0, 176, kCrowFloorTop, 0);
    crow.held = 1;
    crow.markerCell = 7 * 20 + 5;
    crow.markerPiece = 1547;
    mainLEVEL.liveRect = Rect{0, 300, 384, 640};
    Ticks();
    EXPECT_FALSE(crow.on);
    EXPECT_EQ(mainLEVEL.GetPiece(kStampLayer, 7 * 20 + 5), 1547);
}

}  // namespace
