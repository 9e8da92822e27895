#include "game/shell/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Appl.h"
#include "engine/rooms/Levels.h"
#include "game/render/GameView.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// A room of cols x rows cells of 32 px, 9 layers, built in code; the hero
// stands in it, alive, with a 32 x 64 rect.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { MakeRoom(60, 40); }

    void TearDown() override
    {
        room.Dispose();
        APPL.level = nullptr;
        cameraPIN.Reset();
        levelEXTRA.heroCarried = 0;
        // The hero and the camera are the game's own: later tests in this
        // program start from them as a fresh program would.
        HERO.Reset();
        static_cast<MomentumPoint&>(CAM).Reset();
        InitCamera();
    }

    void MakeRoom(SInt16 cols, SInt16 rows)
    {
        room.Dispose();
        room.Init(cols, rows, 9, 0);
        room.destRect = viewRECT;
        APPL.level = &room;
        SetCameraView();
        HERO.Reset();
        HERO.alive = 1;
        HERO.action = kStand;
        static_cast<MomentumPoint&>(CAM).Reset();
        InitCamera();
        cameraPIN.Reset();
        levelEXTRA.heroCarried = 0;
        PlaceHero(800, 600);
    }

    // The hero's rect (and collision rect) centred on (h, v).
    static void PlaceHero(SInt16 h, SInt16 v)
    {
        HERO.rect = Rect{SInt16(v - 32), SInt16(h - 16), SInt16(v + 32), SInt16(h + 16)};
        HERO.realRect = HERO.rect;
    }

    static void Snap()
    {
        CheckHeroScroll(1);
        UpdateScrollView(1);
    }
    static void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            CheckHeroScroll(0);
            UpdateScrollView(0);
        }
    }
    Point Origin() const
    {
        Point p;
        room.GetXY(&p.h, &p.v);
        return p;
    }

    static constexpr SInt16 kStand = 154;
    Level room;
};

// Which axes each step follows (the rest keep viewLOC's old value), and the
// rules that override the step.
TEST_F(CameraTest, FollowsTheAxesTheHerosStepAllows)
{
    struct Case {
        SInt16 step;
        SInt8 frame;
        SInt32 velH, velV;
        UInt16 actionCode;
        bool onLift, carried;
        bool followH, followV;
    };
    const Case cases[] = {
        {154, 0, 0, 0, 0, false, false, true, true},    // stand
        {212, 0, 0, 0, 0, false, false, true, true},    // flying
        {158, 0, 0, 0, 0, false, false, true, false},   // a jump keeps the view's height
        {217, 0, 0, 0, 0, false, false, true, false},   // hanging from a bar
        {164, 0, 0, 0, 0, false, false, false, true},   // a fall keeps the view's column
        {159, 0, 0, 0, 0, false, false, false, true},   // climb
        {178, 0, 0, 0, 0, false, false, true, true},    // rope climb, frame 0
        {178, 1, 0, 0, 0, false, false, false, true},   // rope climb, later frames
        {190, 1, 0, 0, 0, false, false, true, false},   // turn back, frame 1 only
        {190, 0, 0, 0, 0, false, false, false, false},
        {47, 0, 3, 0, 0, false, false, true, false},    // machine leaning: by its speeds
        {47, 0, 0, -2, 0, false, false, false, true},
        {300, 0, 0, 0, 0, false, false, false, false},  // any other step
        {300, 0, 0, 0, 228, false, false, true, true},  // queued climb down a ladder
        {164, 0, 0, 0, 0, true, false, true, true},     // riding a lift
        {154, 0, 0, 0, 0, false, true, false, false},   // carried by a creature
    };
    SpriteGH lift;
    for (const Case& c : cases) {
        HERO.action = c.step;
        HERO.frameIndex = c.frame;
        HERO.velH = c.velH;
        HERO.velV = c.velV;
        HERO.actionCode = c.actionCode;
        HERO.platform = c.onLift ? &lift : nullptr;
        levelEXTRA.heroCarried = c.carried;
        viewLOC = Point{7, 5};
        CheckHeroScroll(0);
        EXPECT_EQ(viewLOC.h, c.followH ? 800 : 5) << "step " << c.step << " frame " << int(c.frame);
        EXPECT_EQ(viewLOC.v, c.followV ? 600 : 7) << "step " << c.step << " frame " << int(c.frame);
    }
}

// The motion in force: the defaults halved and raised to at least 2.
TEST_F(CameraTest, MotionParametersByStepAndState)
{
    struct Case {
        SInt16 step;
        bool inMachine, alive;
        SInt16 accelH, accelV, limit, lookMaxH, lookMaxV;
    };
    const Case cases[] = {
        {154, false, true, 2, 2, 16, 72, 0},  {164, false, true, 3, 3, 32, 72, 0},
        {48, false, true, 3, 3, 32, 72, 0},   {212, false, true, 5, 5, 64, 72, 0},
        {44, true, true, 2, 2, 16, 192, 128}, {154, false, false, 2, 2, 16, 0, 0},
    };
    for (const Case& c : cases) {
        HERO.action = c.step;
        HERO.conditionFlags[kCondFlyingMachine] = c.inMachine;
        HERO.alive = c.alive;
        CheckHeroScroll(0);
        EXPECT_EQ(CAM.accelH, c.accelH) << c.step;
        EXPECT_EQ(CAM.accelV, c.accelV) << c.step;
        EXPECT_EQ(CAM.speedLimit, c.limit) << c.step;
        EXPECT_EQ(CAM.lookMaxH, c.lookMaxH) << c.step;
        EXPECT_EQ(CAM.lookMaxV, c.lookMaxV) << c.step;
        EXPECT_EQ(CAM.lookGainH, 1);
    }
}

// The view leads in the direction of motion, up to 72 px, and keeps leading
// while the hero stands still; a dead hero's lead drops to 0 at once.
TEST_F(CameraTest, LookAheadLeadsHoldsAndShrinksForADeadHero)
{
    Snap();
    HERO.velH = 5;
    Steps(10);
    EXPECT_EQ(CAM.lookH, 50);
    Steps(10);
    EXPECT_EQ(CAM.lookH, 72);
    HERO.velH = 0;
    Steps(5);
    EXPECT_EQ(CAM.lookH, 72);
    HERO.velH = -3;
    Steps(1);
    EXPECT_EQ(CAM.lookH, 69);

    HERO.alive = 0;
    Steps(1);
    EXPECT_EQ(CAM.lookH, 0);
}

// The eased camera reaches the followed point plus the lead and stops there.
TEST_F(CameraTest, GlidesOntoItsTarget)
{
    Snap();
    PlaceHero(1000, 700);
    Steps(100);
    EXPECT_EQ(CAM.h, 1000);
    EXPECT_EQ(CAM.v, 700);
    EXPECT_EQ(Origin().h, 1000 - 320);
    EXPECT_EQ(Origin().v, 700 - 220);
    EXPECT_EQ(CAM.velH, 0);
}

// The view stays inside the room, never shows its bottom 16 px, and in a
// room narrower than the view the upper limit wins.
TEST_F(CameraTest, ViewStaysInsideTheRoomWithoutItsBottomStrip)
{
    struct Case {
        SInt16 cols, rows, heroH, heroV;
        SInt16 camH, camV;  // the camera's centre after a snap
    };
    const Case cases[] = {
        {60, 40, 10, 10, 320, 220},                             // top-left corner
        {60, 40, 1910, 1270, 1920 - 320, 1280 - 16 - 220},      // bottom-right corner
        {10, 40, 100, 600, 320 - 320, 600},                     // narrower than the view
        {60, 10, 800, 100, 800, 320 - 16 - 220},                // lower than the view
    };
    for (const Case& c : cases) {
        MakeRoom(c.cols, c.rows);
        PlaceHero(c.heroH, c.heroV);
        Snap();
        EXPECT_EQ(CAM.h, c.camH) << c.cols << " x " << c.rows;
        EXPECT_EQ(CAM.v, c.camV) << c.cols << " x " << c.rows;
        Steps(20);
        EXPECT_EQ(CAM.h, c.camH) << c.cols << " x " << c.rows;
        EXPECT_EQ(CAM.v, c.camV) << c.cols << " x " << c.rows;
    }
    MakeRoom(60, 40);
    PlaceHero(800, 1270);
    Snap();
    EXPECT_EQ(Origin().v + 440, 40 * 32 - 16);
}

// A snap lands exactly on the target and leaves the motion state's speed for
// the next eased step.
TEST_F(CameraTest, SnapLandsExactlyAndKeepsTheSpeed)
{
    CAM.velH = 9;
    CAM.velV = -4;
    CAM.lookH = 30;
    CAM.lookMaxH = 72;
    Snap();
    EXPECT_EQ(CAM.h, 800 + 30);
    EXPECT_EQ(CAM.v, 600);
    EXPECT_EQ(viewLOC.h, 800);
    EXPECT_EQ(CAM.velH, 9);
    EXPECT_EQ(CAM.velV, -4);
    EXPECT_EQ(Origin().h, 830 - 320);
    EXPECT_EQ(scrollDIR.h, 1);
    EXPECT_EQ(scrollDIR.v, 1);
    Snap();
    EXPECT_EQ(scrollDIR.h, 0);
}

// Pins: the area is resized about its centre, the marker is taken out of the
// object layer, and while the hero overlaps the pin the held axes stay on its
// centre with no lead.
TEST_F(CameraTest, CameraPinsHoldTheirAxes)
{
    struct Case {
        SInt8 kind;
        SInt16 w, h;
        bool holdsH, holdsV;
    };
    const Case cases[] = {{0, 640, 448, true, false}, {1, 640, 448, false, true}, {2, 512, 320, true, true}};
    const SInt32 cell = 20 * 60 + 25;  // cell (25, 20): pixels (800, 640)
    for (const Case& c : cases) {
        room.SetPiece(8, cell, UInt16(3595 + c.kind));
        ActivateCameraPin(Rect{640, 800, 672, 832}, cell, UInt16(3595 + c.kind), c.kind);
        EXPECT_EQ(cameraPIN.rect.right - cameraPIN.rect.left, c.w);
        EXPECT_EQ(cameraPIN.rect.bottom - cameraPIN.rect.top, c.h);
        EXPECT_EQ(cameraPIN.rect.left + c.w / 2, 816);
        EXPECT_EQ(cameraPIN.rect.top + c.h / 2, 656);
        EXPECT_TRUE(cameraPIN.on);
        EXPECT_EQ(cameraPIN.markerCell, cell);
        EXPECT_EQ(cameraPIN.markerPiece, 3595 + c.kind);
        EXPECT_EQ(room.GetPiece(8, cell), 0);

        PlaceHero(850, 690);  // inside every pin size, off its centre
        CheckHeroScroll(0);
        EXPECT_EQ(viewLOC.h, c.holdsH ? 816 : 850) << int(c.kind);
        EXPECT_EQ(viewLOC.v, c.holdsV ? 656 : 690) << int(c.kind);
        EXPECT_EQ(CAM.lookMaxH, c.holdsH ? 0 : 72);

        PlaceHero(1500, 1200);  // outside: the hero is followed
        CheckHeroScroll(0);
        EXPECT_EQ(viewLOC.h, 1500);
        EXPECT_EQ(viewLOC.v, 1200);
    }
    cameraPIN.on = 0;  // disarmed: not held
    PlaceHero(850, 690);
    CheckHeroScroll(0);
    EXPECT_EQ(viewLOC.h, 850);
}

// The parallax values follow the view: the mountains, the giant tree and the
// drifting sky.
TEST_F(CameraTest, ParallaxLayersFollowTheView)
{
    PlaceHero(800, 1270);
    Snap();
    EXPECT_EQ(mountainsOffset, 0);
    EXPECT_EQ(mountainsLOC, 344);
    PlaceHero(800, 1280 - 16 - 220 - 32);
    Snap();  // the view rises 32 px: the strip moves down 4 px
    EXPECT_EQ(mountainsOffset, -28);
    EXPECT_EQ(mountainsLOC, 348);

    TREE.floatFactor = 0.5f;
    TREE.posH = 1000;
    PlaceHero(800, 600);
    Snap();  // view x 480
    EXPECT_EQ(SInt16(TREE.counter), SInt16(0.5f * (480 - 1000) - 480));

    room.sky.driftH = -0.5;
    room.sky.driftV = 0.0;
    room.sky.driftPosH = 640 * 256 - 40;
    room.sky.driftOffV = 777;
    Snap();
    EXPECT_EQ(room.sky.driftPosH, 24);  // +64 (a quarter pixel), wrapped
    EXPECT_EQ(room.sky.driftOffH, 24);
    EXPECT_EQ(room.sky.driftOffV, 777);  // no vertical drift: offset kept
    room.sky.driftV = 1.0;
    room.sky.driftPosV = 0;
    Snap();
    EXPECT_EQ(room.sky.driftPosV, 480 * 256 - 128);
}

TEST_F(CameraTest, FlyingMachineViewJumpsAhead)
{
    HERO.facing = -1;
    CheckHeroScroll(1);
    AdvanceCameraForChopper();
    EXPECT_EQ(CAM.lookH, -128);
    EXPECT_EQ(CAM.h, 800 - 128);
}

TEST_F(CameraTest, InitKeepsTheMotionState)
{
    CAM.lookH = 40;
    CAM.velH = 6;
    CAM.h = 123;
    viewLOC = Point{9, 9};
    InitCamera();
    EXPECT_EQ(CAM.lookH, 0);
    EXPECT_EQ(CAM.lookMaxH, 0);
    EXPECT_EQ(viewLOC.h, 0);
    EXPECT_EQ(CAM.velH, 6);
    EXPECT_EQ(CAM.h, 123);
    EXPECT_EQ(CAM.bounds.bottom, 40 * 32 - 16);
    EXPECT_EQ(CAM.bounds.right, 60 * 32);
}

}  // namespace
