// A drum room: sprites walking out through one side into its warp zone come
// back in through the other, with what rides them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"

namespace {

// A 20 x 15 cell room (640 x 480) whose zones differ in height: the left one
// 96 px tall with its bottom at 420, the right one 160 px tall with its
// bottom at 400. Every frame is 32 x 32; every sprite but the test's is off.
class WarpExits : public ::testing::Test {
protected:
    static constexpr Rect kLeftZone{324, -352, 420, 0};
    static constexpr Rect kRightZone{240, 640, 400, 992};

    void SetUp() override
    {
        SizeEveryFrame(32, 32);
        for (SpriteClass* s = firstSPRITE; s; s = s->links.next) {
            saved.emplace_back(s, s->on);
            s->on = 0;
        }
        warpRectLEFT = kLeftZone;
        warpRectRIGHT = kRightZone;
    }
    void TearDown() override
    {
        for (auto& [s, on] : saved) {
            s->on = on;
            if (s->platform == &_LIFT[kLift]) s->platform = nullptr;
        }
        warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
    }

    // The sprite on in frame 0 of `action` at `at`, having moved (dh, 0)
    // this tick, with no lift under it, its real rect 4 px in from its rect
    // and its part 0 on, 10 px above it.
    static void Walking(SpriteClass& s, SInt16 action, const Rect& at, SInt16 dh)
    {
        StartAction(s, action);
        s.on = 1;
        s.platform = nullptr;
        s.rect = at;
        s.oldRect = at;
        mac::OffsetRect(&s.oldRect, SInt16(-dh), 0);
        s.realRect = at;
        mac::InsetRect(&s.realRect, 4, 4);
        s.parts[0].on = 1;
        s.parts[0].rect = at;
        mac::OffsetRect(&s.parts[0].rect, 0, -10);
        s.posH = s.posV = 0;
    }
    static SInt16 MidH(const Rect& r) { return SInt16(r.left + (r.right - r.left) / 2); }
    static SInt16 MidV(const Rect& r) { return SInt16(r.top + (r.bottom - r.top) / 2); }
    // The sprite drawn from where it is now: its 24.8 centre and the rect it
    // began the tick with follow its rect.
    static void ExpectSettled(const SpriteClass& s, const char* what)
    {
        EXPECT_EQ(s.posH, SInt32(MidH(s.rect)) * 256) << what;
        EXPECT_EQ(s.posV, SInt32(MidV(s.rect)) * 256) << what;
        EXPECT_EQ(s.oldRect, s.rect) << what;
    }

    static constexpr UInt32 kLift = 6;
    RoomFixture room{20, 15};
    std::vector<std::pair<SpriteClass*, UInt8>> saved;
};

// Out through the left edge, he reappears with his left edge on the right
// zone's left edge, as far above its bottom (400) as he was above the left
// zone's (420): 24 px. Walking on left then takes him into the room.
TEST_F(WarpExits, TheHeroLeavingLeftReappearsAtTheRightZoneAsHighAboveItsBottom)
{
    Walking(HERO, standFRAME_ID, Rect{380, -40, 412, -8}, -3);
    CheckSpriteWarpExits();
    EXPECT_EQ(HERO.rect, (Rect{360, 640, 392, 672}));
    EXPECT_EQ(HERO.realRect, (Rect{364, 644, 388, 668}));
    EXPECT_EQ(HERO.parts[0].rect, (Rect{350, 640, 382, 672}));
    ExpectSettled(HERO, "hero");

    HERO.oldRect = HERO.rect;
    mac::OffsetRect(&HERO.rect, -8, 0);
    CheckSpriteWarpExits();
    EXPECT_EQ(HERO.rect, (Rect{360, 632, 392, 664}));
}

// The other way the right edge lands on the left zone's right edge; a
// floating log takes its water line (fallTop) along and is cut 8 px below
// it.
TEST_F(WarpExits, ALogLeavingRightComesBackAtTheLeftZoneWithItsWaterLine)
{
    SpriteGH& log = _LIFT[kLift];
    Walking(log, logfloatFRAME_ID, Rect{300, 644, 332, 676}, 2);
    log.fallTop = 320;
    CheckSpriteWarpExits();
    // 84 px above the right zone's bottom, so centre row 420 - 84.
    EXPECT_EQ(log.rect, (Rect{320, -32, 352, 0}));
    EXPECT_EQ(log.fallTop, 340);
    EXPECT_EQ(log.clipRect, (Rect{0, 0, 348, 640}));
    ExpectSettled(log, "log");
}

// What rides a lift is skipped by the walk, even outside the room, and
// arrives with its lift, keeping its place on it.
TEST_F(WarpExits, ALiftCarriesItsRidersAcross)
{
    SpriteGH& lift = _LIFT[kLift];
    Walking(lift, platformFRAME_ID, Rect{390, -40, 422, -8}, -2);
    Walking(HERO, standFRAME_ID, Rect{358, -44, 390, -12}, -2);
    HERO.platform = &lift;
    CheckSpriteWarpExits();
    // 14 px above the zones' bottoms: the lift's centre moved from (-24, 406)
    // to (656, 386).
    EXPECT_EQ(lift.rect, (Rect{370, 640, 402, 672}));
    const SInt16 dh = 680, dv = -20;
    Rect carried{358, -44, 390, -12};
    mac::OffsetRect(&carried, dh, dv);
    EXPECT_EQ(HERO.rect, carried);
    Rect part{348, -44, 380, -12};
    mac::OffsetRect(&part, dh, dv);
    EXPECT_EQ(HERO.parts[0].rect, part);
    EXPECT_EQ(HERO.platform, &lift);
    ExpectSettled(HERO, "rider");
    ExpectSettled(lift, "lift");
}

// A sprite is warped only wholly outside the room, inside a zone and moving
// away from the room.
TEST_F(WarpExits, OnlyASpriteWalkingOutOfTheRoomIntoAZoneIsWarped)
{
    const struct {
        const char* name;
        Rect at;
        SInt16 dh;
        bool zones;
    } cases[] = {
        {"one pixel still in the room", Rect{380, -31, 412, 1}, -3, true},
        {"standing in the zone", Rect{380, -40, 412, -8}, 0, true},
        {"walking back toward the room", Rect{380, -40, 412, -8}, 3, true},
        {"walking left in the right zone", Rect{300, 644, 332, 676}, -3, true},
        {"above the left zone", Rect{200, -40, 232, -8}, -3, true},
        {"a room without warp stamps", Rect{380, -40, 412, -8}, -3, false},
    };
    for (const auto& c : cases) {
        if (!c.zones) warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
        Walking(HERO, standFRAME_ID, c.at, c.dh);
        const Rect old = HERO.oldRect;
        CheckSpriteWarpExits();
        EXPECT_EQ(HERO.rect, c.at) << c.name;
        EXPECT_EQ(HERO.oldRect, old) << c.name;
        EXPECT_EQ(HERO.posH, 0) << c.name;
    }
    // A sprite that is off stays where it is.
    warpRectLEFT = kLeftZone;
    Walking(HERO, standFRAME_ID, Rect{380, -40, 412, -8}, -3);
    HERO.on = 0;
    CheckSpriteWarpExits();
    EXPECT_EQ(HERO.rect, (Rect{380, -40, 412, -8}));
}

}  // namespace
