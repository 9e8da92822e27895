// The free sprites' tick: the ropes swinging between 35 and 145 degrees with
// a pause at each end, the catapult rocking under the hero and throwing him
// at a speed set by its arm, the blade swinging until a switch brings it to
// rest at the top, and the hero pinned to the rope and the blade.
#include "game/creatures/Swings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/HeroHits.h"
#include "game/hero/HeroShared.h"
#include "game/render/FreeQuads.h"
#include "game/rooms/MechanismPlacement.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

// The pictures (sheet coordinates):
// - the rope lies along +x from its pivot (point 0) to its grab point
//   (point 1), so that at 90 degrees it hangs straight down;
// - the blade hangs from its pivot (point 0) with its hand holds (points 4
//   and 5) near its lower edge;
// - the catapult's arm points along +x from its pivot to its seat (point 1);
//   the bowl sits on the seat by its point 1;
// - the hero swings by his hand (point 4 of a 32 x 40 frame), hangs on the
//   blade by his hands (point 3 of a 20 x 32 frame) and flies in a 32 x 32
//   frame.
constexpr Rect kRopeCell{96, 320, 128, 352};
constexpr Rect kBladeCell{96, 160, 128, 192};
constexpr Rect kCatapultCell{256, 320, 288, 352};

class SwingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        for (Frame* f : Frames()) saved.push_back(*f);
        ropeFRAME[0].setFrame(0, 0, 128, 8);
        ropeFRAME[0].SetAlignPoint(0, 0, 4);
        ropeFRAME[0].SetAlignPoint(1, 120, 4);
        swingbladeFRAME[0].setFrame(0, 16, 64, 112);
        swingbladeFRAME[0].SetAlignPoint(0, 32, 16);
        swingbladeFRAME[0].SetAlignPoint(4, 44, 100);
        swingbladeFRAME[0].SetAlignPoint(5, 20, 100);
        catapultFRAME[0].setFrame(0, 112, 96, 128);
        catapultFRAME[0].SetAlignPoint(0, 4, 120);
        catapultFRAME[0].SetAlignPoint(1, 92, 114);
        catabowlFRAME[0].setFrame(0, 128, 24, 144);
        catabowlFRAME[0].SetAlignPoint(1, 12, 142);
        swingFRAME[0].setFrame(0, 0, 32, 40);
        swingFRAME[0].SetAlignPoint(4, 28, 20);
        for (Frame& f : bladehangFRAME) {
            f.setFrame(0, 0, 20, 32);
            f.SetAlignPoint(3, 18, 4);
        }
        flyingFRAME[0].setFrame(0, 0, 32, 32);
        jumpFRAME[0].setFrame(0, 0, 32, 40);

        APPL.level = &mainLEVEL;
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        OffAll();
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.ropeIndex = UInt8(-1);
        HERO.rect = HERO.oldRect = Rect{300, 300, 340, 332};
        inputsLOCK = 0;

        savedLoop = loopCHAN[1];
        loopCHAN[1] = &bladeVoice;
    }
    void TearDown() override
    {
        bladeVoice.Stop();
        loopCHAN[1] = savedLoop;
        OffAll();
        HERO.Reset();
        HERO.ropeIndex = UInt8(-1);
        inputsLOCK = 0;
        size_t i = 0;
        for (Frame* f : Frames()) *f = saved[i++];
    }

    static std::vector<Frame*> Frames()
    {
        std::vector<Frame*> f{&ropeFRAME[0],  &swingbladeFRAME[0], &catapultFRAME[0], &catabowlFRAME[0],
                              &swingFRAME[0], &flyingFRAME[0],     &jumpFRAME[0]};
        for (Frame& hang : bladehangFRAME) f.push_back(&hang);
        return f;
    }
    static void OffAll()
    {
        for (FreeSprite* f : {&_ROPE[0], &_ROPE[1], &swingBLADE, &CATAPULT, &cataBOWL, &CHAND, &freeCHOP}) {
            f->Reset();
            f->active = f->shown = 0;
            f->shape = f->prevShape = f->drawShape = FreeRect{};
        }
    }
    // The sound the blade started this tick, if any (the voice is then
    // silenced for the next).
    const SndCommand2* BladeSound()
    {
        const SndCommand2* s = bladeVoice.CurrentSound();
        bladeVoice.Stop();
        return s;
    }
    // The hero showing frame 0 of `action`.
    static void Show(SInt16 action, SInt8 facing)
    {
        HERO.action = action;
        HERO.SetFrame(frameLIST[action]);
        HERO.frameIndex = 0;
        HERO.facing = facing;
        HERO.flipH = facing < 0 ? 1 : 0;
    }

    RoomFixture room{20, 12};
    herotest::SavedApplRoom savedAppl;
    std::vector<Frame> saved;
    // The blade's sounds play on its loop voice, the catapult's on the
    // effect voices and the hero's.
    TestVoices sounds{{&bladeSND, &gateSND[0], &gateSND[1], &whipSND[0], &pummelSND, &whoaSND[1]}};
    MixerChannel bladeVoice;
    MixerChannel* savedLoop = nullptr;
};

SInt8 Byte(const FreeSprite& f, int i)
{
    return SInt8(f.physFlags[i]);
}

// ---------------------------------------------------------------------------
// Ropes

// A step: 2 + (55 - |90 - angle|) / 3 degrees, at most 9, the way the
// direction says (-1 up, +1 down); reaching 145 or 35 turns it and pauses it.
TEST_F(SwingsTest, ARopeStepsByItsAngleAndTurnsAtTheEndsOfItsSwing)
{
    const struct {
        float angle;
        SInt8 direction;
        float after;
        SInt8 speed, directionAfter, pause;
    } cases[] = {
        {90.0f, -1, 99.0f, 9, -1, 0}, {90.0f, 1, 81.0f, 9, 1, 0},   {145.0f, 1, 143.0f, 2, 1, 0},
        {35.0f, -1, 37.0f, 2, -1, 0}, {45.0f, -1, 50.0f, 5, -1, 0}, {144.0f, -1, 146.0f, 2, 1, 1},
        {36.0f, 1, 34.0f, 2, -1, 1},  {146.0f, 1, 145.0f, 1, 1, 0},
    };
    FreeSprite& rope = _ROPE[0];
    PlaceSwingRope(kRopeCell, 0, 3329);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << int(c.direction));
        rope.StartAngle(c.angle);
        rope.physFlags[kSwingDirection] = UInt8(c.direction);
        RotateFreeRect(rope.shape, c.angle);
        const FreeRect before = rope.shape;
        MoveSprite_Rope(&rope);
        EXPECT_EQ(rope.angle, c.after);
        EXPECT_EQ(rope.prevAngle, c.angle);
        EXPECT_EQ(Byte(rope, kRopeSpeed), c.speed);
        EXPECT_EQ(Byte(rope, kSwingDirection), c.directionAfter);
        EXPECT_EQ(Byte(rope, kRopePause), c.pause);
        EXPECT_EQ(rope.shape.angle, c.after);
        EXPECT_EQ(rope.prevShape.alignPt[1], before.alignPt[1]);
        rope.physFlags[kRopePause] = 0;
    }
}

// Placed at 45 degrees swinging up, a rope crosses the middle at 9 a tick,
// passes 145, holds there a tick and comes back; the other slot swings on
// its own, slot 1 first.
TEST_F(SwingsTest, ARopeSwingsThroughAndPausesATickAtTheEnd)
{
    PlaceSwingRope(kRopeCell, 0, 3330);  // slot 1: 145 degrees, down
    PlaceSwingRope(kRopeCell, 0, 3329);  // slot 0: 45 degrees, up
    std::vector<float> angles, other;
    for (int t = 0; t < 17; ++t) {
        MoveRopes();
        angles.push_back(_ROPE[0].angle);
        other.push_back(_ROPE[1].angle);
    }
    const std::vector<float> expected{50, 57, 66, 75, 84, 93, 102, 111, 120, 129, 136, 141, 144, 146, 146, 145, 143};
    EXPECT_EQ(angles, expected);
    EXPECT_EQ(other[0], 143.0f);
    EXPECT_EQ(ropeNum, -1);
    // The grab point hangs straight under the pivot at 90 degrees, at half
    // the picture's size.
    FreeSprite& rope = _ROPE[0];
    rope.StartAngle(81.0f);
    rope.physFlags[kSwingDirection] = UInt8(-1);
    MoveSprite_Rope(&rope);
    ASSERT_EQ(rope.angle, 90.0f);
    const Point pivot = rope.shape.alignPt[0], grab = rope.shape.alignPt[1];
    EXPECT_EQ(grab.h, pivot.h);
    EXPECT_EQ(grab.v, pivot.v + 60);
}

// The hero on the rope he holds has his hand (point 4) on its grab point,
// his facing mirroring the hand's offset; holding none he stays.
TEST_F(SwingsTest, TheHeroHangsByHisHandFromTheRopeHeHolds)
{
    PlaceSwingRope(kRopeCell, 0, 3330);
    PlaceSwingRope(Rect{96, 480, 128, 512}, 0, 3329);
    for (SInt8 facing : {1, -1}) {
        for (UInt8 index : {0, 1, 255}) {
            SCOPED_TRACE(testing::Message() << int(facing) << " rope " << int(index));
            Show(swingFRAME_ID, facing);
            HERO.ropeIndex = index;
            HERO.holdSprite = index < 2 ? &_ROPE[index] : nullptr;
            HERO.rect = Rect{300, 300, 340, 332};
            MoveRopes();
            if (index > 1) {
                EXPECT_EQ(HERO.rect, (Rect{300, 300, 340, 332}));
                continue;
            }
            const Point grab = _ROPE[index].shape.alignPt[1];
            // The frame's centre is 12 px behind the hand and level with it.
            const SInt16 centre = SInt16(grab.h - 12 * facing);
            EXPECT_EQ(HERO.rect,
                      (Rect{SInt16(grab.v - 20), SInt16(centre - 16), SInt16(grab.v + 20), SInt16(centre + 16)}));
        }
    }
}

// ---------------------------------------------------------------------------
// Catapult

// Seated, the hero rocks with the arm for six ticks (down a pixel as it
// tips up a degree, up as it tips back); then the arm swings forward 10
// degrees a tick and throws him at 315 up and to the left at 4 plus one and
// a half times its angle above 315, his input his again, the bowl gone. On
// the way he rides the seat, sunk 8 px into the bowl.
TEST_F(SwingsTest, TheCatapultThrowsTheHeroFasterTheHigherItsArm)
{
    const struct {
        float arm;
        SInt32 speed;
        int throwTick;
    } cases[] = {{315.0f, 4, 6}, {355.0f, 64, 9}, {334.0f, 33, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arm);
        OffAll();
        PlaceCatapult(kCatapultCell, 0);
        RotateFreeRect(CATAPULT.shape, c.arm);
        AlignCatapultBowl();
        Show(jumpFRAME_ID, 1);
        HERO.actionCode = kCodeCatapult;
        inputsLOCK = 1;
        CATAPULT.physFlags[kCatapultState] = kCatapultLoaded;
        CATAPULT.physFlags[kCatapultWobble] = 6;
        cataBOWL.active = 1;

        std::vector<float> arms;
        std::vector<SInt16> tops;
        int thrown = 0, whipped = 0;
        for (int t = 1; t <= 10 && !thrown; ++t) {
            const SInt16 top = HERO.rect.top;
            sounds.Hush();
            MoveRopes();
            if (sounds.Playing(whipSND[0])) whipped = t;
            arms.push_back(CATAPULT.shape.angle);
            tops.push_back(SInt16(HERO.rect.top - top));
            const Point seat = CATAPULT.shape.alignPt[1];
            EXPECT_EQ(cataBOWL.shape.centerH >> 8, seat.h);
            EXPECT_EQ(cataBOWL.shape.centerV >> 8, seat.v);
            EXPECT_EQ(cataBOWL.shape.angle, CATAPULT.shape.angle);
            if (HERO.action == flyingFRAME_ID) {
                thrown = t;
            } else if (t >= 6) {
                EXPECT_EQ(CentreX(HERO.rect), seat.h - 2);
                EXPECT_EQ(CentreY(HERO.rect), seat.v - 8);
                EXPECT_EQ(HERO.clipRect.bottom, HERO.rect.bottom - 8);
            }
        }
        const std::vector<float> wobble{c.arm + 1, c.arm, c.arm + 1, c.arm, c.arm + 1};
        ASSERT_GE(arms.size(), 5u);
        EXPECT_EQ(std::vector<float>(arms.begin(), arms.begin() + 5), wobble);
        EXPECT_EQ(std::vector<SInt16>(tops.begin(), tops.begin() + 5), (std::vector<SInt16>{1, -1, 1, -1, 1}));
        EXPECT_EQ(thrown, c.throwTick);
        EXPECT_EQ(whipped, 6);
        EXPECT_TRUE(sounds.Playing(pummelSND));
        EXPECT_TRUE(sounds.Playing(whoaSND[1]));
        EXPECT_EQ(Byte(CATAPULT, kCatapultLaunch), c.speed);
        EXPECT_EQ(HERO.velH, -c.speed);
        EXPECT_EQ(HERO.velV, -c.speed);
        EXPECT_EQ(HERO.facing, -1);
        EXPECT_EQ(HERO.flipH, 1);
        EXPECT_EQ(HERO.actionCode, 0);
        EXPECT_EQ(HERO.clipRect, mainLEVEL.bounds);
        EXPECT_EQ(inputsLOCK, 0);
        EXPECT_EQ(cataBOWL.active, 0);
        EXPECT_EQ(CATAPULT.shape.angle, 315.0f);
        EXPECT_EQ(CATAPULT.physFlags[kCatapultState], kCatapultIdle);
        // Idle, the arm stays and the hero is left alone.
        const Rect flying = HERO.rect;
        MoveRopes();
        EXPECT_EQ(CATAPULT.shape.angle, 315.0f);
        EXPECT_EQ(HERO.rect, flying);
    }
}

// ---------------------------------------------------------------------------
// Blade

// Unswitched, the blade swings between about 52 and 128 degrees, 17 a tick
// through the middle, its sound at every pass; its hit area hangs 32 x 22
// under the middle of its hand holds.
TEST_F(SwingsTest, TheBladeSwingsFastestThroughTheMiddleAndSwishesEachPass)
{
    PlaceSwingBlade(kBladeCell, 0);
    float low = 360.0f, high = 0.0f;
    SInt8 fastest = 0;
    int swishes = 0;
    for (int t = 0; t < 60; ++t) {
        MoveRopes();
        const FreeSprite& b = swingBLADE;
        low = std::min(low, b.angle);
        high = std::max(high, b.angle);
        fastest = std::max(fastest, Byte(b, kBladeSpeed));
        swishes += BladeSound() == &bladeSND;
        EXPECT_EQ(b.shape.angle, b.angle < 90.0f ? b.angle + 270.0f : b.angle - 90.0f);
        const Point p4 = b.shape.alignPt[4], p5 = b.shape.alignPt[5];
        const SInt16 h = SInt16((p4.h + p5.h) / 2), v = SInt16((p4.v + p5.v) / 2);
        EXPECT_EQ(b.hitRect, (Rect{v, SInt16(h - 16), SInt16(v + 22), SInt16(h + 16)}));
    }
    EXPECT_GE(low, 48.0f);
    EXPECT_LE(low, 52.0f);
    EXPECT_GE(high, 128.0f);
    EXPECT_LE(high, 131.0f);
    EXPECT_GE(fastest, 13);
    EXPECT_GE(swishes, 4);
    EXPECT_EQ(swingBLADE.physFlags[kBladeStopState], 0);

    // The speed: (40 - |90 - angle|) / 2.5 + 1, whole degrees.
    const struct {
        float angle;
        SInt8 speed;
    } speeds[] = {{90.0f, 17}, {70.0f, 9}, {128.0f, 1}, {52.0f, 1}, {100.0f, 13}};
    for (const auto& c : speeds) {
        swingBLADE.StartAngle(c.angle);
        MoveRopes();
        EXPECT_EQ(Byte(swingBLADE, kBladeSpeed), c.speed) << c.angle;
    }
}

// However late in its swing the switch is worked, the blade opens the gate
// at its low end, slows down, closes the gate at the top, swings back a
// little and comes to rest at 128 or just past it, and stays.
TEST_F(SwingsTest, ASwitchedBladeComesToRestAtTheTop)
{
    for (int switchedAt : {0, 3, 7, 12, 20}) {
        SCOPED_TRACE(switchedAt);
        OffAll();
        PlaceSwingBlade(kBladeCell, 0);
        std::vector<const SndCommand2*> gates;
        int slowed = 0, t = 0;
        SInt8 last = 0;
        for (; t < 200; ++t) {
            if (t == switchedAt) swingBLADE.moreFlags[kBladeStopFlag] = 1;
            MoveRopes();
            const SndCommand2* s = BladeSound();
            if (s == &gateSND[0] || s == &gateSND[1]) gates.push_back(s);
            const SInt8 speed = Byte(swingBLADE, kBladeSpeed);
            if (swingBLADE.physFlags[kBladeStopState] >= 2 && speed < last && speed > 0) ++slowed;
            last = speed;
            if (t >= switchedAt && speed == 0) break;
        }
        ASSERT_LT(t, 200) << "the blade never came to rest";
        EXPECT_GE(swingBLADE.angle, 128.0f);
        EXPECT_LT(swingBLADE.angle, 133.0f);
        EXPECT_GT(slowed, 0);
        EXPECT_EQ(gates, (std::vector<const SndCommand2*>{&gateSND[0], &gateSND[1]}));
        const float rest = swingBLADE.angle;
        for (int more = 0; more < 20; ++more) MoveRopes();
        EXPECT_EQ(swingBLADE.angle, rest);
        EXPECT_EQ(Byte(swingBLADE, kBladeSpeed), 0);
        EXPECT_EQ(BladeSound(), nullptr);
    }
}

// Hanging on the blade he holds on by his hands (point 3): on its hold 5,
// or 4 when he is flipped; at the first frame of the hang the other one.
TEST_F(SwingsTest, TheHeroHangsOnTheBladeByTheHoldOnHisSide)
{
    PlaceSwingBlade(kBladeCell, 0);
    const struct {
        SInt8 facing, frame;
        int hold;
    } cases[] = {{1, 1, 5}, {-1, 1, 4}, {1, 0, 4}, {-1, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.facing) << " frame " << int(c.frame));
        Show(bladehangFRAME_ID, c.facing);
        HERO.frameIndex = c.frame;
        MoveRopes();
        const Point p = swingBLADE.shape.alignPt[c.hold];
        // The frame's centre is 8 px behind the hands and 12 below them.
        const SInt16 left = SInt16(p.h - 8 * c.facing - 10), top = SInt16(p.v + 12 - 16);
        EXPECT_EQ(HERO.rect, (Rect{top, left, SInt16(top + 32), SInt16(left + 20)}));
    }
}

}  // namespace
