// The henchmen who throw: a whole throw from a pile (speeds by skill and
// chance, the random draws it takes, the object his pile gives), waiting
// while the rolling objects are all in use, letting go of what he carries,
// and the cook's knives.
#include "game/creatures/HenchThrowers.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/HenchWorkersRoom.h"

namespace {

using henchtest::HenchWorkersRoom;
using henchtest::kFloorY;

constexpr UInt16 kBarrelPile = 3348, kBoulderPile = 3092;

class HenchThrowersTest : public HenchWorkersRoom {
protected:
    // Animation ticks of the thrower until he lets go of what he picked up;
    // the object thrown, or null when nothing was within `ticks`.
    static SpriteGH* ThrowOnce(int ticks = 60)
    {
        SpriteGH* picked = nullptr;
        for (int t = 0; t < ticks; ++t) {
            Tick(AnimateHenchmen_Throwing);
            SpriteGH* held = _HENCH[1].heldSprite;
            if (held) picked = held;
            if (picked && !held) return picked;
        }
        return nullptr;
    }
};

struct BarrelCase {
    const char* name;
    char skill;
    bool chance1, chance2;  // the two draws of the launch: SubRandom() % 3 == 0
    UInt8 lob;
    SInt16 centre;  // his centre column: 296 puts the pile probe on the pile's edge
    SInt32 velH;
    float gravity, bounce;
};

// A brewery henchman with a barrel pile on his left picks a barrel up,
// turns about and throws it to the right; how fast depends on the skill and
// on two draws of 1 in 3; the skills 2 and 3 draw the next wait first.
TEST_F(HenchThrowersTest, ABreweryHenchmanThrowsABarrelRightBySkillAndChance)
{
    const BarrelCase cases[] = {
        {"novice", 0, true, true, 0, 320, 2611, 170.0f, 0.65f},
        {"beginner", 1, true, true, 0, 320, 2611, 170.0f, 0.65f},
        {"intermediate, first chance", 2, true, false, 0, 320, 3123, 170.0f, 0.65f},
        {"intermediate, second chance only", 2, false, true, 0, 320, 2611, 170.0f, 0.65f},
        {"advanced, first chance", 3, true, false, 0, 320, 3123, 170.0f, 0.65f},
        {"advanced, second chance", 3, false, true, 0, 320, 2355, 155.0f, 0.57f},
        {"advanced, both chances", 3, true, true, 0, 320, 2355, 155.0f, 0.57f},
        {"lobbing", 2, true, false, 1, 320, 3123 - 1280, 200.0f, 0.74f},
        {"standing where his step takes the pile out of reach", 0, false, false, 0, 296, 2611, 170.0f, 0.65f},
    };
    for (const BarrelCase& c : cases) {
        SCOPED_TRACE(c.name);
        PoolsOff();
        heroFILE.skill = c.skill;
        const int waitDraws = c.skill >= 2 ? 1 : 0;
        const UInt32 seed = drawtest::SeedWhere(waitDraws + 2, [&](const std::vector<SInt32>& d) {
            return (d[waitDraws] % 3 == 0) == c.chance1 && (d[waitDraws + 1] % 3 == 0) == c.chance2;
        });
        mainSEED = seed;
        Piece(SInt16(c.centre - 40), SInt16(kFloorY - 16), kBarrelPile);
        Henchman& h = Hench(3, henchstandFRAME_ID, c.centre);
        h.lobBoulders = c.lob;
        h.passFloors = 1;

        SpriteGH* o = ThrowOnce();
        Piece(SInt16(c.centre - 40), SInt16(kFloorY - 16), 0);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->action, barrelFRAME_ID);
        EXPECT_EQ(o->velH, c.velH);
        EXPECT_EQ(o->velV, -1024);
        EXPECT_EQ(o->gravity, c.gravity);
        EXPECT_EQ(o->floatFactor, c.bounce);
        EXPECT_EQ(o->facing, 1);
        EXPECT_EQ(o->mode, 1);  // passes floors, as his marker's tag says
        EXPECT_EQ(o->posH, CentreX(o->rect) * 256);
        EXPECT_EQ(o->posV, CentreY(o->rect) * 256);
        EXPECT_EQ(h.facing, 1);
        EXPECT_EQ(h.action, henchstandFRAME_ID);
        EXPECT_EQ(mainSEED, drawtest::After(seed, waitDraws + 2));
        EXPECT_GT(h.cooldown, 0);
        EXPECT_TRUE(sounds->Playing(hthrowSND));
    }
}

// The rock henchman takes from the left when piles lie on both sides, throws
// boulders whatever his pile holds, and comes back to rest facing where he
// threw.
TEST_F(HenchThrowersTest, ARockHenchmanThrowsBouldersFromHisLeftPile)
{
    Piece(280, kFloorY - 16, kBarrelPile);
    Piece(360, kFloorY - 16, kBoulderPile);
    Henchman& h = Hench(1, henchstandFRAME_ID);
    SpriteGH* o = ThrowOnce();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->action, boulderFRAME_ID);
    EXPECT_GT(o->velH, 0);
    EXPECT_TRUE(o->velV == -512 || o->velV == -256) << o->velV;
    for (int t = 0; t < 4; ++t) Tick(AnimateHenchmen_Throwing);
    EXPECT_EQ(h.frameIndex, 0);
    EXPECT_EQ(h.animDir, 1);
    EXPECT_EQ(h.flipH, 0);
}

// With no pile beside him, or every rolling object in use, he stands at rest
// whatever his wait says.
TEST_F(HenchThrowersTest, WithoutAPileOrAFreeRollingObjectHeStaysAtRest)
{
    for (bool pile : {false, true}) {
        SCOPED_TRACE(pile ? "pool full" : "no pile");
        PoolsOff();
        Piece(280, kFloorY - 16, pile ? kBarrelPile : 0);
        if (pile)
            for (UInt32 i = 0; i < _BOULD.Size(); ++i) _BOULD[i].on = 1;
        Henchman& h = Hench(3, henchstandFRAME_ID);
        const UInt32 seed = mainSEED;
        EXPECT_EQ(ThrowOnce(40), nullptr);
        EXPECT_EQ(h.action, henchstandFRAME_ID);
        EXPECT_EQ(h.frameIndex, 0);
        EXPECT_EQ(h.facing, pile ? -1 : 0);
        EXPECT_EQ(h.cooldown, 0);
        EXPECT_EQ(mainSEED, seed);
    }
}

// A felled henchman lets go of whatever he holds, a steel ball as well:
// launched as a throw, then rolling off at 4 px per tick his way, and he
// holds nothing afterwards.
TEST_F(HenchThrowersTest, AFelledHenchmanLetsGoOfEveryObject)
{
    for (SInt16 object : {boulderFRAME_ID, barrelFRAME_ID, logrollFRAME_ID, drumFRAME_ID, steelballFRAME_ID}) {
        SCOPED_TRACE(object);
        PoolsOff();
        Henchman& h = Hench(3, henchthrowFRAME_ID);
        h.facing = -1;
        SpriteGH* o = NewBoulder(300, 250);
        ASSERT_NE(o, nullptr);
        StartAction(*o, object);
        h.heldSprite = o;

        HenchDropBoulder(&h);
        EXPECT_EQ(h.heldSprite, nullptr);
        EXPECT_EQ(o->velH, -1024);
        EXPECT_EQ(o->facing, -1);
        EXPECT_LT(o->velV, 0);
        EXPECT_GT(o->gravity, 0.0f);
        EXPECT_EQ(o->posH, CentreX(o->rect) * 256);
    }
    Henchman& h = Hench(3, henchstandFRAME_ID);
    const UInt32 seed = mainSEED;
    HenchDropBoulder(&h);
    EXPECT_EQ(mainSEED, seed);
}

// ---------------------------------------------------------------------------
// The cook

class CookTest : public HenchThrowersTest {
protected:
    // Animation ticks of the cook: the tick on which each knife left his
    // hand, and the knives.
    struct Release {
        int tick;
        Weapon* knife;
    };
    static std::vector<Release> Run(int ticks)
    {
        std::vector<Release> out;
        for (int t = 1; t <= ticks; ++t) {
            Weapon* held = _HENCH[1].weapon;
            Tick(AnimateCookHenchmen);
            if (held && !_HENCH[1].weapon) out.push_back({t, held});
        }
        return out;
    }
};

// He throws one knife every 51 animation ticks, each a weapon record of its
// own flying level at 16 px per tick toward the middle of the view (to the
// left when he stands exactly there).
TEST_F(CookTest, TheCookThrowsAKnifeEvery51TicksTowardTheViewsMiddle)
{
    for (SInt16 centre : {200, 320, 500}) {
        SCOPED_TRACE(centre);
        PoolsOff();
        sounds->Hush();
        Hench(4, henchstandFRAME_ID, centre);
        const std::vector<Release> knives = Run(200);
        ASSERT_EQ(knives.size(), 4u);
        const SInt32 d = centre < 320 ? 1 : -1;
        for (size_t i = 0; i < knives.size(); ++i) {
            const Weapon& k = *knives[i].knife;
            if (i > 0) {
                EXPECT_EQ(knives[i].tick - knives[i - 1].tick, 51);
                EXPECT_NE(knives[i].knife, knives[i - 1].knife);
            }
            EXPECT_TRUE(k.on);
            EXPECT_EQ(k.action, knifeFRAME_ID);
            EXPECT_EQ(k.marked, 1);
            EXPECT_EQ(k.velH, 16 * d);
            EXPECT_EQ(k.velV, 0);
            EXPECT_EQ(k.harmless, 0);
            EXPECT_EQ(k.MasterSprite(), nullptr);
            EXPECT_EQ(k.frameIndex, 1);
            EXPECT_EQ(k.quarterTurns, 0);
        }
        EXPECT_TRUE(sounds->Playing(whipSND[0]));
    }
}

// With every weapon record in use he waits at stand frame 0 without a knife
// and throws as soon as one is free.
TEST_F(CookTest, WithoutAFreeWeaponRecordTheCookWaitsAtStandFrameZero)
{
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 1;
    Henchman& h = Hench(4, henchstandFRAME_ID, 200);
    int away = 0;
    for (int t = 0; t < 60; ++t) {
        Tick(AnimateCookHenchmen);
        if (h.action != henchstandFRAME_ID || h.frameIndex != 0 || h.weapon) ++away;
    }
    EXPECT_EQ(away, 0);

    _WEAP[4].on = 0;
    const std::vector<Release> knives = Run(30);
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_EQ(knives[0].knife, &_WEAP[4]);
    EXPECT_EQ(knives[0].knife->velH, 16);
}

}  // namespace
