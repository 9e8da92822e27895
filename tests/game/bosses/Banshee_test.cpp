// The banshee: held at night, four screeches by day, its swoop at the
// hero's head height, the grab with its arm, and the carry out of the view
// that ends the game in the Ante Room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/Banshee.h"
#include "game/rooms/RoomProbes.h"
#include "tests/game/bosses/FlyerRoom.h"
#include "tests/game/hero/RoomsToEnter.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using flyers::kGroundTop;

constexpr SInt16 kBansheeW = 48, kBansheeH = 40;

class Banshee : public flyers::FlyerRoom {
protected:
    void SetUp() override
    {
        FlyerRoom::SetUp();
        Size(bansheeFRAME, kBansheeW, kBansheeH);
        Size(bansharmFRAME, 16, 16);
        for (Frame& f : bansharmFRAME) f.SetAlignPoint(4, 8, 12);
        for (Frame& f : herohangFRAME) f.SetAlignPoint(0, 8, 0);
        gameTIME.Set(12, 0, 0);
    }

    // A waiting banshee in slot 2, as the room places it.
    static Boss& Waiting()
    {
        Boss& b = _BOSS[2];
        b.Reset();
        b.action = bansheeFRAME_ID;
        b.queuedStep = -1;
        b.facing = 0;
        b.timer3 = b.timer2 = 0xFFFF;
        b.timer = 4;
        b.Activate();
        return b;
    }
    // A banshee that has just shown itself, flying toward `facing`.
    Boss& Shown(SInt8 facing)
    {
        Boss& b = Waiting();
        b.facing = facing;
        b.timer = 1;
        Tick(MoveBanshee);
        voices.Hush();
        return b;
    }
};

// Held from 17:00 to 5:29, even between two screeches (the ones heard stay
// heard); from 5:30 to 16:59 its first screech comes in the same tick.
TEST_F(Banshee, ItComesByDayOnly)
{
    const struct {
        SInt8 hour, minute;
        bool screeches;
    } times[] = {{5, 29, false}, {5, 30, true}, {12, 0, true}, {16, 59, true}, {17, 0, false}, {0, 0, false}};
    for (const auto& t : times) {
        SCOPED_TRACE(std::to_string(t.hour) + ":" + std::to_string(t.minute));
        gameTIME.Set(t.hour, t.minute, 0);
        Boss& b = Waiting();
        voices.Hush();
        Tick(MoveBanshee);
        EXPECT_EQ(Took(bansheeSND) != nullptr, t.screeches);
        EXPECT_EQ(b.timer, t.screeches ? 3 : 4);
        EXPECT_EQ(b.timer2, t.screeches ? 20 : 0xFFFF);
    }

    gameTIME.Set(16, 59, 0);
    Boss& b = Waiting();
    for (int i = 0; i < 5; ++i) Tick(MoveBanshee);
    EXPECT_EQ(b.timer, 3);
    gameTIME.Set(17, 0, 0);
    voices.Hush();
    for (int i = 0; i < 100; ++i) Tick(MoveBanshee);
    EXPECT_EQ(Took(bansheeSND), nullptr);
    EXPECT_EQ(b.timer, 3) << "the screech heard is kept";
    EXPECT_EQ(b.queuedStep, -1);
}

// By day it screeches every 20 ticks, 250 px closer each time to the edge
// away from the hero; with the fourth it shows itself 350 px back from the
// view's centre against its flight, its bottom 56 px above the hero's, its
// arm on.
TEST_F(Banshee, FourScreechesThenItShowsItselfWithItsArm)
{
    const struct {
        SInt16 heroLeft;
        SInt8 facing;
        SInt16 edge, off;
    } sides[] = {{400, 1, 0, -1}, {200, -1, 640, 1}};
    for (const auto& side : sides) {
        SCOPED_TRACE(int(side.facing));
        HeroStandingAt(side.heroLeft);
        Boss& b = Waiting();
        voices.Hush();
        std::vector<int> ticks;
        std::vector<std::pair<SInt16, SInt16>> heard;
        for (int tick = 1; tick <= 80 && b.queuedStep == -1; ++tick) {
            Tick(MoveBanshee);
            if (const MixerChannel* v = Took(bansheeSND)) {
                ticks.push_back(tick);
                heard.emplace_back(v->leftVolume, v->rightVolume);
            }
            voices.Hush();
        }
        EXPECT_EQ(ticks, (std::vector<int>{1, 21, 41, 61}));
        std::vector<std::pair<SInt16, SInt16>> expected;
        for (SInt16 off : {750, 500, 250, 0})
            expected.push_back(HeardAt(bansheeSND, SInt16(side.edge + side.off * off)));
        EXPECT_EQ(heard, expected);
        // Heard from the side she comes from, louder each time, the first
        // already in that ear.
        SInt16 before = 0;
        for (const auto& [left, right] : heard) {
            const SInt16 near = side.facing == 1 ? left : right, far = side.facing == 1 ? right : left;
            EXPECT_GT(near, before);
            EXPECT_GT(near, far);
            before = near;
        }

        EXPECT_EQ(b.queuedStep, 0);
        EXPECT_EQ(b.facing, side.facing);
        EXPECT_EQ(b.velH, 14 * side.facing);
        EXPECT_EQ(b.flipH, side.facing < 0 ? 1 : 0);
        EXPECT_EQ(b.marked, 1);
        EXPECT_EQ(CentreX(b.rect), 320 - 350 * side.facing);
        EXPECT_EQ(b.rect.bottom, kGroundTop - 56);
        EXPECT_EQ(b.parts[0].on, 1);
        EXPECT_EQ(b.parts[0].action, bansharmFRAME_ID);
        EXPECT_EQ(b.parts[0].frameIndex, 0);
    }
}

// The claw point passing the hero grabs him when he is in play or holds up
// his shield: he hangs from the arm (its second frame), out of play, and a
// flying machine he flew tumbles away. A hurt hero is let pass for the
// whole flight.
TEST_F(Banshee, ItGrabsAHeroInPlayOrShieldingButLetsAHurtOnePass)
{
    const struct {
        const char* what;
        UInt8 alive;
        SInt16 action;
        bool grabbed;
    } cases[] = {
        {"in play", 1, standFRAME_ID, true},
        {"shielding", 0, shieldholdFRAME_ID, true},
        {"flying the machine", 1, chopflyFRAME_ID, true},
        {"hurt", 0, standFRAME_ID, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeroStandingAt(400);
        levelEXTRA.heroCarried = 0;
        freeCHOP.state[0] = 0;
        Boss& b = Shown(1);
        HERO.alive = c.alive;
        HERO.action = c.action;
        for (int tick = 0; tick < 40 && b.marked; ++tick) Tick(MoveBanshee);
        EXPECT_EQ(b.held, c.grabbed ? 1 : 0);
        EXPECT_EQ(levelEXTRA.heroCarried, c.grabbed ? 1 : 0);
        if (c.grabbed) {
            EXPECT_EQ(HERO.action, herohangFRAME_ID);
            EXPECT_EQ(HERO.alive, 0);
            EXPECT_EQ(b.heldSprite, &HERO);
            EXPECT_EQ(b.parts[0].frameIndex, 1);
            EXPECT_NE(Took(bansheeSND), nullptr);
            EXPECT_EQ(freeCHOP.state[0], c.action == chopflyFRAME_ID ? choplostFRAME_ID : 0);
            // He hangs by his hands (align point 0) from the arm's hand.
            Tick(MoveBanshee);
            const Point hand = GetAlignPoint(&b.parts[0], 4);
            EXPECT_EQ(HERO.rect.left + 8, hand.h);
            EXPECT_EQ(HERO.rect.top, hand.v);
            continue;
        }
        HERO.alive = 1;
        for (int i = 0; i < 40; ++i) Tick(MoveBanshee);
        EXPECT_EQ(b.held, 0) << "no second chance on this flight";
        EXPECT_TRUE(b.on) << "flying on";
    }
}

// A player sees what takes the hero: she comes into the view from beside it
// and is in it for a second or more before she reaches him, holds him at
// her hand in every tick of the carry, and the room changes only on the
// tick in which she has left the view with him: for a hero by the door at
// the view's left edge (she comes from the right), in the middle, and at the
// right edge (she comes from the left).
TEST_F(Banshee, SheIsInSightComingForTheHeroAndCarriesHimOutOfTheViewBeforeTheRoomChanges)
{
    for (SInt16 heroLeft : {40, 300, 584}) {
        SCOPED_TRACE(heroLeft);
        RoomsToEnter rooms({{130, "Ante Room ll"}});
        const std::string room = filetest::Text(levelNAME);
        HeroStandingAt(heroLeft);
        levelEXTRA.heroCarried = 0;
        Boss& b = Waiting();
        for (int tick = 0; tick < 80 && b.queuedStep == -1; ++tick) Tick(MoveBanshee);
        ASSERT_EQ(b.queuedStep, 0);
        int comingInSight = 0, carriedInSight = 0;
        for (int tick = 0; tick < 200 && b.on; ++tick) {
            Tick(MoveBanshee);
            const bool inSight = RectsOverlap(b.rect, mainLEVEL.viewRect);
            if (!b.on) {
                EXPECT_FALSE(inSight) << "tick " << tick;
                break;
            }
            EXPECT_EQ(filetest::Text(levelNAME), room) << "tick " << tick;
            if (!b.held) {
                comingInSight += inSight ? 1 : 0;
                continue;
            }
            carriedInSight += inSight ? 1 : 0;
            const Point hand = GetAlignPoint(&b.parts[0], 4);
            EXPECT_EQ(GetAlignPoint(&HERO, 0).h, hand.h) << "tick " << tick;
            EXPECT_EQ(GetAlignPoint(&HERO, 0).v, hand.v) << "tick " << tick;
        }
        EXPECT_FALSE(b.on);
        EXPECT_GE(comingInSight, 15) << "in sight for a second at least before she has him";
        EXPECT_GE(carriedInSight, 1);
        EXPECT_EQ(filetest::Text(levelNAME), "Ante Room ll");
    }
}

// Out of the view with the hero it is gone and the game is over: he comes
// to in the Ante Room, lying on the floor to dust himself off.
TEST_F(Banshee, CarryingTheHeroOutOfTheViewEndsTheGameInTheAnteRoom)
{
    RoomsToEnter rooms({{130, "Ante Room ll"}});
    HeroStandingAt(400);
    Boss& b = Shown(1);
    for (int tick = 0; tick < 120 && b.on; ++tick) Tick(MoveBanshee);
    EXPECT_FALSE(b.on);
    EXPECT_EQ(filetest::Text(levelNAME), "Ante Room ll");
    EXPECT_EQ(HERO.action, fallforwFRAME_ID);
    EXPECT_EQ(HERO.actionCode, kCodeDustOff);
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(levelEXTRA.heroCarried, 0);
    EXPECT_EQ(gameOVER, 0) << "taken by the room's entry";
}

}  // namespace
