// One frame of play: the half-step interpolation of "Enhanced FPS", the
// drawing order, the glow panels, the mirror, the black-and-white dither,
// the view's set-up, the frame rate, the presentation switch and the shake.
#include "game/render/GameFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/GameWindow.h"
#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "tests/game/RoomFixture.h"

namespace {

UInt16& FramePixel(mac::PixMapHandle pm, SInt32 x, SInt32 y)
{
    return reinterpret_cast<UInt16*>((*pm)->baseAddr + y * ((*pm)->rowBytes & 0x7FFF))[x];
}

mac::PixMapHandle MakeFramePixMap(SInt16 w, SInt16 h, UInt16 fill)
{
    mac::PixMapHandle pm = nullptr;
    const Rect r{0, 0, h, w};
    CreatePixMap(16, &pm, &r, 1, 0, 1);
    for (SInt32 y = 0; y < h; ++y)
        for (SInt32 x = 0; x < w; ++x) FramePixel(pm, x, y) = fill;
    return pm;
}

UInt16 Rgb(UInt16 r, UInt16 g, UInt16 b)
{
    return UInt16(r << 10 | g << 5 | b);
}

// A 60 x 40 room as mainLEVEL with the camera on the hero, who stands on it;
// a 640 x 480 build pixmap. What the tests change is put back.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        savedBuild = buildPMAP;
        savedBack = backPMAP;
        savedLevel = APPL.level;
        savedPrefs = PREFS;
        savedVideo = heroFILE.videoMode;
        savedFlip = heroFILE.videoFlipH;
        buildPMAP = MakeFramePixMap(640, 480, kGround);
        backPMAP = nullptr;
        mainLEVEL.destRect = viewRECT;
        APPL.level = &mainLEVEL;
        SetCameraView();
        HERO.Reset();
        HERO.alive = 1;
        HERO.rect = HERO.oldRect = HERO.realRect = Rect{568, 784, 632, 816};
        HERO.on = 1;
        CheckHeroScroll(1);
        UpdateScrollView(1);
        PREFS.enhancedFPS = PREFS.spriteShadows = PREFS.showFPS = 0;
        heroFILE.videoMode = 0;
        heroFILE.videoFlipH = 0;
        fpsInterpolate = 0;
    }
    void TearDown() override
    {
        drawStepTRACE = nullptr;
        DestroyPixMap(&buildPMAP);
        DestroyPixMap(&backPMAP);
        buildPMAP = savedBuild;
        backPMAP = savedBack;
        APPL.level = savedLevel;
        mainRECT = savedMain;
        PREFS = savedPrefs;
        heroFILE.videoMode = savedVideo;
        heroFILE.videoFlipH = savedFlip;
        fpsInterpolate = 0;
        HERO.Reset();
        HERO.on = 0;
        statusBAR.Reset();
    }

    static constexpr UInt16 kGround = 0x3DEF;

    RoomFixture room{60, 40};
    mac::PixMapHandle savedBuild = nullptr, savedBack = nullptr;
    Level* savedLevel = nullptr;
    Rect savedMain{};
    Preferences savedPrefs{};
    SInt8 savedVideo = 0;
    UInt8 savedFlip = 0;
};

// ---------------------------------------------------------------------------
// Interpolation

class InterpolationTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ResetAll();
        pest.on = 1;
        pest.rect = pest.oldRect = Rect{600, 700, 616, 716};
    }
    void TearDown() override
    {
        HERO.UnlinkWeapon();
        ResetAll();
        FrameTest::TearDown();
    }
    void ResetAll()
    {
        for (SpriteGH* s : {&pest, &lift, &rock}) {
            s->Reset();
            s->on = 0;
        }
        _WEAP[0].Reset();
        _WEAP[0].on = 0;
    }
    // Where SetDrawRect puts a room rect in the view.
    static Rect InView(Rect r)
    {
        SInt16 x, y;
        mainLEVEL.GetXY(&x, &y);
        mac::OffsetRect(&r, SInt16(viewRECT.left - x), SInt16(viewRECT.top - y));
        return r;
    }
    static Rect Moved(Rect r, SInt16 dh, SInt16 dv)
    {
        mac::OffsetRect(&r, dh, dv);
        return r;
    }

    SpriteGH& pest = _PEST[0];
    SpriteGH& lift = _LIFT[0];
    SpriteGH& rock = _ROCK[0];
};

// The frame driver's half step: with "Enhanced FPS" a sprite moved +5 px is
// drawn 2 px back on the frame that ran the logic, and in place on the next,
// which runs none.
TEST_F(InterpolationTest, AMovedSpriteIsDrawnHalfAStepBackOnTheLogicFrameOnly)
{
    PREFS.enhancedFPS = 1;
    fpsInterpolate = 1;  // the frame driver runs the logic on this frame
    OffsetSprite_GH(pest, 5, 0);
    const Rect placed = InView(pest.rect);
    GraphicsLoop();
    EXPECT_EQ(pest.drawRect.left, placed.left - 2);
    EXPECT_EQ(pest.drawRect.right, placed.right - 2);
    EXPECT_EQ(pest.drawRect.top, placed.top);
    EXPECT_EQ(pest.moveDeltaH, 0);
    EXPECT_EQ(fpsInterpolate, 0);
    GraphicsLoop();
    EXPECT_EQ(pest.drawRect.left, placed.left);
    EXPECT_EQ(fpsInterpolate, 1);

    // Without "Enhanced FPS" nothing is shifted and the deltas stay.
    PREFS.enhancedFPS = 0;
    fpsInterpolate = 0;
    OffsetSprite_GH(pest, 5, -3);
    GraphicsLoop();
    EXPECT_EQ(pest.drawRect.left, InView(pest.rect).left);
    EXPECT_EQ(pest.drawRect.top, InView(pest.rect).top);
    EXPECT_EQ(pest.moveDeltaH, 5);
    EXPECT_EQ(pest.moveDeltaV, -3);
}

TEST_F(InterpolationTest, HalfStepsTruncateTowardZeroAndCarryThePartsOn)
{
    pest.parts[0].on = 1;
    pest.parts[0].rect = Rect{590, 700, 600, 710};
    pest.parts[1].on = 0;
    pest.parts[1].drawRect = Rect{1, 1, 2, 2};
    const struct {
        SInt16 dh, dv, sh, sv;
    } cases[] = {{5, 0, -2, 0}, {-5, 0, 2, 0}, {0, 7, 0, -3}, {-1, 1, 0, 0}, {9, -9, -4, 4}};
    for (const auto& c : cases) {
        pest.moveDeltaH = c.dh;
        pest.moveDeltaV = c.dv;
        fpsInterpolate = 1;
        SetSpriteDrawRects_GH();
        EXPECT_EQ(pest.drawRect, Moved(InView(pest.rect), c.sh, c.sv)) << c.dh << ", " << c.dv;
        EXPECT_EQ(pest.parts[0].drawRect, Moved(InView(pest.parts[0].rect), c.sh, c.sv)) << c.dh << ", " << c.dv;
        EXPECT_EQ(pest.parts[1].drawRect, (Rect{1, 1, 2, 2}));
        EXPECT_EQ(pest.moveDeltaH, 0);
        EXPECT_EQ(pest.moveDeltaV, 0);
    }
}

// The hero's step decides which way he is interpolated.
TEST_F(InterpolationTest, TheHeroIsInterpolatedAsHisStepWants)
{
    // He moved (+4, -8) by his rect's centre since the tick began.
    const Rect now{568, 784, 632, 816};
    const Rect before = Moved(now, -4, 8);
    const struct Case {
        const char* name;
        SInt16 step, prevStep;
        bool onLift;
        SInt8 conveyor;
        SInt16 sh, sv;
    } cases[] = {
        {"rope grab: sideways only", ropegrabFRAME_ID, 0, false, 0, -3, 0},
        {"entering a door: up and down only", enterdoorFRAME_ID, 0, false, 0, 0, -3},
        {"another step: his own deltas", standFRAME_ID, 0, false, 0, -3, -3},
        {"dizzy on a lift: half the lift's speed", dizzyFRAME_ID, 0, true, 0, -5, 2},
        {"dizzy on no lift: still", dizzyFRAME_ID, 0, false, 0, 0, 0},
        {"dizzy on a conveyor: his own deltas", dizzyFRAME_ID, 0, true, 3, -3, -3},
        {"standing with the morning star on a lift", kStandWithMaceAction, 0, true, 0, -5, 2},
        {"swinging the morning star, no lift", swingmstarFRAME_ID, 0, false, 0, 0, 0},
        {"climbing a rope: its centre's move, up and down only", ropeclimbFRAME_ID, 0, false, 0, 0, 4},
        {"climbing on from the grab: still", ropeclimbFRAME_ID, ropegrabFRAME_ID, false, 0, 0, 0},
        {"climbing from the grab on a lift", ropeclimbFRAME_ID, ropegrabFRAME_ID, true, 0, 0, 4},
        {"hanging from a bar: its centre's move", hangbarFRAME_ID, 0, false, 0, -2, 4},
    };
    lift.velH = 10;
    lift.velV = -4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HERO.action = c.step;
        HERO.prevAction = c.prevStep;
        HERO.platform = c.onLift ? &lift : nullptr;
        HERO.conditionFlags[kCondConveyorPush] = UInt8(c.conveyor);
        HERO.rect = now;
        HERO.oldRect = before;
        HERO.moveDeltaH = HERO.moveDeltaV = 6;
        fpsInterpolate = 1;
        SetSpriteDrawRects_GH();
        EXPECT_EQ(HERO.drawRect, Moved(InView(now), c.sh, c.sv));
        EXPECT_EQ(HERO.moveDeltaH, 0);
        EXPECT_EQ(HERO.moveDeltaV, 0);
    }
}

// What moves with a sprite moves back with it: the hero's rock, and his
// weapon unless he stands on a lift; the sprite a flying creature carries.
TEST_F(InterpolationTest, WhatASpriteCarriesMovesBackWithIt)
{
    HERO.action = standFRAME_ID;
    HERO.heldSprite = &rock;
    HERO.LinkWeapon(&_WEAP[0]);
    const Rect held{10, 10, 20, 20};
    for (bool onLift : {false, true}) {
        SCOPED_TRACE(onLift ? "on a lift" : "on the ground");
        HERO.platform = onLift ? &lift : nullptr;
        rock.drawRect = _WEAP[0].drawRect = held;
        HERO.moveDeltaH = 8;
        HERO.moveDeltaV = 0;
        fpsInterpolate = 1;
        SetSpriteDrawRects_GH();
        EXPECT_EQ(rock.drawRect, Moved(held, -4, 0));
        EXPECT_EQ(_WEAP[0].drawRect, onLift ? held : Moved(held, -4, 0));
    }
    HERO.heldSprite = nullptr;

    for (SInt16 action :
         {SInt16(gargflapFRAME_ID), SInt16(bansheeFRAME_ID), SInt16(mvjumpFRAME_ID), SInt16(batflapFRAME_ID)}) {
        pest.action = action;
        pest.heldSprite = &rock;
        rock.drawRect = held;
        pest.moveDeltaV = -6;
        fpsInterpolate = 1;
        SetSpriteDrawRects_GH();
        EXPECT_EQ(rock.drawRect, action == batflapFRAME_ID ? held : Moved(held, 0, 3)) << action;
    }
    pest.heldSprite = nullptr;
}

// ---------------------------------------------------------------------------
// The drawing order

class DrawOrderTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        steps.clear();
        drawStepTRACE = [](const char* step) { steps.emplace_back(std::string(shadowMode ? "shadow " : "") + step); };
    }
    void TearDown() override
    {
        perrinEndSTAGE = 0;
        HERO.conditionFlags[kCondDrawBehind] = 0;
        CATAPULT.active = cataBOWL.active = 0;
        MORVASK.on = 0;
        FrameTest::TearDown();
    }
    // The step drawn just before the first `step`; "" when it is first or
    // missing.
    static std::string Before(const std::string& step)
    {
        const auto at = std::find(steps.begin(), steps.end(), step);
        return at == steps.end() || at == steps.begin() ? "" : *(at - 1);
    }
    static int Count(const std::string& step) { return int(std::count(steps.begin(), steps.end(), step)); }

    static inline std::vector<std::string> steps;
};

TEST_F(DrawOrderTest, AFrameIsDrawnBackToFront)
{
    const std::vector<std::string> expected = {"SetSpriteDrawRects_GH()",
                                               "DrawLayer(0)",
                                               "DrawLayer(1)",
                                               "DrawLayer(2)",
                                               "DrawLayer(3)",
                                               "DrawLayer(4)",
                                               "DrawSunMoon()",
                                               "shadow DrawTreasure(0)",
                                               "DrawTreasure(0)",
                                               "DrawLayer(5)",
                                               "DrawFireplace_A()",
                                               "DrawShadows()",
                                               "DrawRopeWinch()",
                                               "DrawMorvask_Sitting()",
                                               "DrawChandelier()",
                                               "DrawItems(0)",
                                               "DrawLayer(6)",
                                               "DrawFireplace_B()",
                                               "DrawTorches(&viewRECT)",
                                               "DrawWizard()",
                                               "DrawTraps(0)",
                                               "DrawDoor()",
                                               "DrawBarrier()",
                                               "DrawSwitch()",
                                               "DrawClouds()",
                                               "DrawSkullJaw()",
                                               "DrawWeaponsA()",
                                               "DrawLifts()",
                                               "DrawHenchmen()",
                                               "DrawEnemies()",
                                               "DrawRopes()",
                                               "DrawAldous()",
                                               "DrawMorvask_Back()",
                                               "DrawMugs()",
                                               "DrawHero()",
                                               "DrawTreasure(1)",
                                               "DrawItems(1)",
                                               "DrawMorvask()",
                                               "DrawBoulders()",
                                               "DrawGargoyle()",
                                               "DrawExtras()",
                                               "DrawTraps(1)",
                                               "DrawEyes()",
                                               "DrawWeaponsB()",
                                               "DrawWater()",
                                               "DrawRocks()",
                                               "DrawLights()",
                                               "DrawSparks()",
                                               "DrawSkyClouds()",
                                               "DrawScrollingForeground()",
                                               "DrawLayer(7)",
                                               "DrawTowerClock()",
                                               "DrawLetterbox()",
                                               "DrawFPS()"};
    DrawGameView();
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(shadowMode, 0);

    // With shadows on, the shadow pass runs in its place.
    PREFS.spriteShadows = 1;
    steps.clear();
    DrawGameView();
    EXPECT_EQ(Before("shadow DrawDoor()"), "DrawShadows()");
    EXPECT_EQ(Before("DrawRopeWinch()"), "shadow DrawGargoyle()");
}

// The hero is drawn exactly once: early with the nephew stage at 1 (after
// the prince), behind the creatures with his draw-behind flag, else in front
// of them.
TEST_F(DrawOrderTest, TheHeroIsDrawnOnceInThePlaceHisStateAsks)
{
    const struct {
        UInt8 stage, behind;
        const char* heroAfter;
        const char* princeAfter;
    } cases[] = {{0, 0, "DrawMugs()", "DrawRopes()"},
                 {0, 1, "DrawFireplace_B()", "DrawRopes()"},
                 {1, 0, "DrawAldous()", "DrawRopeWinch()"},
                 {1, 1, "DrawAldous()", "DrawRopeWinch()"}};
    for (const auto& c : cases) {
        perrinEndSTAGE = c.stage;
        HERO.conditionFlags[kCondDrawBehind] = c.behind;
        steps.clear();
        DrawGameView();
        EXPECT_EQ(Count("DrawHero()"), 1) << int(c.stage) << int(c.behind);
        EXPECT_EQ(Count("DrawAldous()"), 1) << int(c.stage) << int(c.behind);
        EXPECT_EQ(Before("DrawHero()"), c.heroAfter) << int(c.stage) << int(c.behind);
        EXPECT_EQ(Before("DrawAldous()"), c.princeAfter) << int(c.stage) << int(c.behind);
    }
}

TEST_F(DrawOrderTest, OptionalStepsTakeTheirPlaces)
{
    CATAPULT.active = cataBOWL.active = 1;
    MORVASK.on = 1;
    heroFILE.videoFlipH = 1;
    statusBAR.blink[0] = statusBAR.blink[1] = 3;
    DrawGameView();
    const std::string catapult = "DrawFreeSprite(&CATAPULT, 1)";
    EXPECT_EQ(Before("shadow " + catapult), "DrawLayer(5)");
    EXPECT_EQ(Before(catapult), "shadow " + catapult);
    EXPECT_EQ(Before("DrawFreeSprite(&cataBOWL, 1)"), "DrawMorvask()");
    EXPECT_EQ(Before("DrawGlowPanel(SInt8(statusBAR.blink[0]), livesIconRECT, true)"), "DrawLayer(6)");
    EXPECT_EQ(Before("DrawFireplace_B()"), "DrawGlowPanel(SInt8(statusBAR.blink[1]), scoreIconRECT, false)");
    // The mirror comes after the tower clock and before the villain's health
    // bar, the letterbox and the frame rate.
    EXPECT_EQ(Before("FlipPixels(buildPMAP, &viewRECT)"), "DrawTowerClock()");
    EXPECT_EQ(Before("DrawMVHealth()"), "FlipPixels(buildPMAP, &viewRECT)");
    EXPECT_EQ(Before("DrawLetterbox()"), "DrawMVHealth()");
}

// The mirror turns the game view over and leaves the status bar alone.
TEST_F(DrawOrderTest, TheMirrorLeavesTheStatusBar)
{
    for (SInt32 y = 0; y < 480; ++y)
        for (SInt32 x = 0; x < 640; ++x) FramePixel(buildPMAP, x, y) = UInt16(x < 100 ? 0x7C00 : kGround);
    heroFILE.videoFlipH = 1;
    DrawGameView();
    EXPECT_EQ(FramePixel(buildPMAP, 639, 10), 0x7C00);
    EXPECT_EQ(FramePixel(buildPMAP, 10, 439), kGround);
    EXPECT_EQ(FramePixel(buildPMAP, 10, 440), 0x7C00);
    EXPECT_EQ(FramePixel(buildPMAP, 639, 479), kGround);
}

// ---------------------------------------------------------------------------
// Glow panels

class GlowPanelTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        saved = {otherPMAP, skyStuffPMAP};
        savedGlow = glowFRAME[0].frameRect;
        savedIcons[0] = livesIconRECT;
        savedIcons[1] = scoreIconRECT;
        savedLife = lifePICT;
        // No bar laid out: the lives and score the panels redraw go nowhere.
        savedBar = statusBAR;
        statusBAR = StatusBar{};
        backPMAP = MakeFramePixMap(640, 480, kBack);
        otherPMAP = MakeFramePixMap(64, 64, 0x001F);
        FramePixel(otherPMAP, 0, 0) = 0x7FFF;  // the icon's see-through corner
        skyStuffPMAP = MakeFramePixMap(64, 64, 0x001F);
        glowFRAME[0].frameRect = Rect{0, 0, 32, 32};
        lifePICT = Rect{0, 0, 16, 16};
        livesIconRECT = Rect{444, 180, 460, 196};
        scoreIconRECT = Rect{456, 120, 480, 144};
    }
    void TearDown() override
    {
        DestroyPixMap(&otherPMAP);
        DestroyPixMap(&skyStuffPMAP);
        otherPMAP = saved[0];
        skyStuffPMAP = saved[1];
        glowFRAME[0].frameRect = savedGlow;
        livesIconRECT = savedIcons[0];
        scoreIconRECT = savedIcons[1];
        lifePICT = savedLife;
        statusBAR = savedBar;
        FrameTest::TearDown();
    }
    // What a blit of the panel's colour at alpha/32 leaves on `ground`.
    static UInt16 Glow(UInt16 ground, SInt16 alpha)
    {
        mac::PixMapHandle one = MakeFramePixMap(1, 1, 0), under = MakeFramePixMap(1, 1, ground);
        const Rect r{0, 0, 1, 1};
        CopySpriteRGB(one, under, nullptr, &r, &r, nullptr, 0, kPanelColor, nullptr,
                      TempRGBA(32, 32, 32, UInt16(alpha)), 0, 0, 0, nullptr, nullptr, nullptr);
        const UInt16 out = FramePixel(under, 0, 0);
        DestroyPixMap(&one);
        DestroyPixMap(&under);
        return out;
    }

    static constexpr UInt16 kBack = 0x0C63;
    static constexpr SInt32 kPanelColor = (31 << 10) | (31 << 5) | 24;
    std::vector<mac::PixMapHandle> saved;
    Rect savedGlow{}, savedIcons[2]{}, savedLife{};
    StatusBar savedBar{};
};

// The panel (the glow picture at 24 x 24 centred on the lives icon) is
// restored from the back picture, the icon drawn as a solid white-yellow
// shape at the counter's strength and the glow at half of it.
TEST_F(GlowPanelTest, StrengthFollowsTheCounter)
{
    const Rect panel{440, 176, 464, 200};
    const struct {
        UInt8 counter;
        UInt16 icon, corner, rim;
    } cases[] = {{32, Glow(Glow(kBack, 32), 16), Glow(kBack, 16), Glow(kBack, 16)},
                 {1, Glow(kBack, 1), kBack, kBack},
                 {0, kGround, kGround, kGround}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.counter));
        for (SInt32 y = 430; y < 480; ++y)
            for (SInt32 x = 160; x < 220; ++x) FramePixel(buildPMAP, x, y) = kGround;
        statusBAR.blink[0] = c.counter;
        DrawGameView();
        EXPECT_EQ(FramePixel(buildPMAP, 185, 450), c.icon);
        EXPECT_EQ(FramePixel(buildPMAP, 180, 444), c.corner);  // the icon's key pixel
        EXPECT_EQ(FramePixel(buildPMAP, panel.left, panel.top), c.rim);
        EXPECT_EQ(FramePixel(buildPMAP, panel.right - 1, panel.bottom - 1), c.rim);
        EXPECT_EQ(FramePixel(buildPMAP, panel.left - 1, panel.top + 5), kGround);
        EXPECT_EQ(FramePixel(buildPMAP, panel.right, panel.top + 5), kGround);
    }
    // The score's panel: the glow over its 24 x 24 icon, no icon of its own.
    statusBAR.blink[0] = 0;
    statusBAR.blink[1] = 32;
    DrawGameView();
    EXPECT_EQ(FramePixel(buildPMAP, 132, 468), Glow(kBack, 16));
    EXPECT_EQ(FramePixel(buildPMAP, 150, 468), kGround);
}

// ---------------------------------------------------------------------------
// Black and white

TEST(DitherRect, ChannelSumsBecomeBlackOrWhiteWithTheErrorPassedOnByAddress)
{
    // 16 x 3 pixels, the rect columns 13-14 of rows 0-1, every channel sum
    // 45: each turns white, its error (45 - 93) / 8 and onward going to the
    // neighbours by address up to the end of the rect's last row: also to
    // the pixel right of the rect, to the one left of it in the next row and
    // round to the start of the next row.
    const UInt16 grey = Rgb(15, 15, 15);
    mac::PixMapHandle pm = MakeFramePixMap(16, 3, grey);
    ASSERT_EQ((*pm)->rowBytes & 0x7FFF, 32);
    const Rect r{0, 13, 2, 15};
    DitherRect(pm, &r, 2);
    const UInt16 white = 0x7FFF;
    for (SInt32 y = 0; y < 3; ++y)
        for (SInt32 x = 0; x < 16; ++x) {
            UInt16 expected = grey;
            if (y < 2 && (x == 13 || x == 14)) expected = white;
            if (y == 0 && x == 15) expected = UInt16(grey - 12);
            if (y == 1 && (x == 0 || x == 12)) expected = UInt16(grey - 6);
            EXPECT_EQ(FramePixel(pm, x, y), expected) << x << ", " << y;
        }
    DestroyPixMap(&pm);

    // The threshold: a sum above 3 x 2 is white, 6 or less black. Black
    // stays black and white stays white (white carries no error).
    const struct {
        UInt16 in[3];
        UInt16 out[3];
    } rows[] = {{{Rgb(2, 2, 2), Rgb(3, 2, 2), Rgb(0, 0, 0)}, {0, white, 0}},
                {{0, 0, 0}, {0, 0, 0}},
                {{white, white, white}, {white, white, white}},
                {{Rgb(31, 31, 31), Rgb(2, 2, 3), 0}, {white, white, 0}}};
    for (const auto& row : rows) {
        mac::PixMapHandle line = MakeFramePixMap(3, 1, 0);
        for (SInt32 x = 0; x < 3; ++x) FramePixel(line, x, 0) = row.in[x];
        const Rect all{0, 0, 1, 3};
        DitherRect(line, &all, 2);
        for (SInt32 x = 0; x < 3; ++x)
            EXPECT_EQ(FramePixel(line, x, 0), row.out[x]) << std::hex << row.in[0] << " " << x;
        DestroyPixMap(&line);
    }
}

// The dither on noise against its rule taken literally, pixel by pixel in
// address order with every neighbour checked against the end: the whole
// pixmap (errors running round to the next row's start), an inset rect
// (errors landing outside it), one column, one row, a rect cut by the
// pixmap, rows of the game's width, whole rows below the top and pixmaps two
// and three pixels wide, at several thresholds; and dim noise (channels cut
// to a few low values) over whole rows, where a row's errors walked again
// from the true start often meet the guessed ones one at a time before both
// do.
TEST(DitherRect, MatchesItsRuleByAddressOnNoise)
{
    const struct {
        SInt16 w, h;
        Rect r;
        SInt16 threshold;
        UInt16 mask = 0x7FFF;  // the channels' bits kept from the noise
    } cases[] = {{16, 8, {0, 0, 8, 16}, 15},  {20, 9, {2, 3, 7, 17}, 15},   {16, 6, {1, 5, 6, 6}, 10},
                 {16, 4, {2, 0, 3, 16}, 20},  {12, 5, {-3, -2, 9, 20}, 31}, {640, 6, {0, 0, 6, 640}, 15},
                 {640, 6, {1, 1, 6, 639}, 0}, {640, 7, {2, 0, 7, 640}, 12}, {2, 6, {0, 0, 6, 2}, 15},
                 {3, 5, {1, 0, 5, 3}, 5},     {640, 4, {0, 0, 4, 640}, 31},
                 {640, 40, {0, 0, 40, 640}, 8, 0x1CE7}, {640, 40, {0, 0, 40, 640}, 20, 0x3DEF}};
    UInt32 seed = 99;
    for (const auto& c : cases) {
        mac::PixMapHandle pm = MakeFramePixMap(c.w, c.h, 0);
        const SInt32 row = ((*pm)->rowBytes & 0x7FFF) / 2;
        UInt16* const base = reinterpret_cast<UInt16*>((*pm)->baseAddr);
        std::vector<UInt16> model(std::size_t(row) * std::size_t(c.h));
        for (UInt16& p : model) {
            seed = seed * 1103515245u + 12345u;
            p = UInt16((seed >> 12) & c.mask);
        }
        std::copy(model.begin(), model.end(), base);

        Rect r;
        const Rect bounds{0, 0, c.h, c.w};
        ASSERT_TRUE(mac::SectRect(&c.r, &bounds, &r));
        for (SInt32 y = r.top; y < r.bottom; ++y)
            for (SInt32 x = r.left; x < r.right; ++x) {
                UInt16& p = model[std::size_t(y * row + x)];
                p = UInt16(((p >> 10) & 31) + ((p >> 5) & 31) + (p & 31));
            }
        const SInt32 end = (r.bottom - 1) * row + r.right;
        for (SInt32 y = r.top; y < r.bottom; ++y)
            for (SInt32 x = r.left; x < r.right; ++x) {
                const SInt32 at = y * row + x;
                const SInt32 v = SInt16(model[std::size_t(at)]);
                const bool white = v > 3 * c.threshold;
                model[std::size_t(at)] = white ? 0x7FFF : 0;
                const SInt32 error = (white ? v - 93 : v) / 8;
                for (SInt32 n : {at + 1, at + 2, at + row - 1, at + row, at + row + 1, at + 2 * row})
                    if (n < end) model[std::size_t(n)] = UInt16(model[std::size_t(n)] + error);
            }

        DitherRect(pm, &c.r, c.threshold);
        EXPECT_TRUE(std::equal(model.begin(), model.end(), base))
            << c.w << " x " << c.h << ", rect " << c.r.left << ", " << c.r.top << ", " << c.r.right << ", "
            << c.r.bottom << ", threshold " << c.threshold;
        DestroyPixMap(&pm);
    }
}

// Video mode 3 turns the whole frame, status bar included, into black and
// white on its way to the screen; the other modes leave it.
TEST_F(FrameTest, TheBlackAndWhiteModeDithersTheWholeFrame)
{
    for (SInt8 mode : {SInt8(0), SInt8(1), SInt8(3)}) {
        for (SInt32 y = 0; y < 480; ++y)
            for (SInt32 x = 0; x < 640; ++x) FramePixel(buildPMAP, x, y) = Rgb(UInt16(x % 32), UInt16(y % 32), 9);
        heroFILE.videoMode = mode;
        FlushToScreen_GH();
        int blackOrWhite = 0, blackInBar = 0;
        for (SInt32 y = 0; y < 480; ++y)
            for (SInt32 x = 0; x < 640; ++x) {
                const UInt16 p = FramePixel(buildPMAP, x, y);
                blackOrWhite += p == 0 || p == 0x7FFF;
                blackInBar += y >= 440 && p == 0;
            }
        if (mode == 3) {
            EXPECT_EQ(blackOrWhite, 640 * 480);
            EXPECT_GT(blackInBar, 0);
        } else {
            EXPECT_LT(blackOrWhite, 100) << int(mode);
        }
    }
}

// ---------------------------------------------------------------------------
// Set-up, frame rate, presentation and shake

TEST_F(FrameTest, SetUpBlanksTheFramePutsTheBarBelowAndTheCameraOnTheHero)
{
    mac::PixMapHandle savedBar = statusPMAP;
    statusPMAP = MakeFramePixMap(640, 40, 0x03E0);
    SkyMap& sky = mainLEVEL.sky;
    const SkyMap savedSky = sky;
    sky.driftPosH = 1234;
    sky.driftPosV = 567;
    sky.driftOffH = sky.driftOffV = 0;
    sky.driftH = sky.driftV = 0.0;  // no drift: the view's set-up alone places the sky
    sky.dayCycle = 1;
    mainLEVEL.SetXY(0, 0);
    HERO.rect = HERO.realRect = Rect{968, 1584, 1032, 1616};  // far into the room

    SetupGameView();
    EXPECT_EQ(FramePixel(buildPMAP, 0, 0), 0);
    EXPECT_EQ(FramePixel(buildPMAP, 639, 439), 0);
    EXPECT_EQ(FramePixel(buildPMAP, 0, 440), 0x03E0);
    EXPECT_EQ(FramePixel(buildPMAP, 639, 479), 0x03E0);
    EXPECT_EQ(Brightness_GL(), 0);
    EXPECT_EQ(sky.driftOffH, 1234);
    EXPECT_EQ(sky.driftOffV, 567);
    SInt16 x, y;
    mainLEVEL.GetXY(&x, &y);
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
    EXPECT_LT(x, 1584);
    EXPECT_GT(x + 640, 1616);

    // Without the reset flag the drift offsets stay.
    sky.dayCycle = 0;
    sky.driftPosH = 99;
    SetupGameView();
    EXPECT_EQ(sky.driftOffH, 1234);

    NormBright_GL();
    sky = savedSky;
    DestroyPixMap(&statusPMAP);
    statusPMAP = savedBar;
}

TEST_F(FrameTest, TheFrameRateShowsWhenAskedAndNotPaused)
{
    const unsigned char text[] =
        "\x06"
        "30 fps";
    std::copy(text, text + 7, fpsSTR);
    const struct {
        UInt8 show, paused;
        bool drawn;
    } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
    for (const auto& c : cases) {
        for (SInt32 y = 0; y < 30; ++y)
            for (SInt32 x = 0; x < 60; ++x) FramePixel(buildPMAP, x, y) = kGround;
        PREFS.showFPS = c.show;
        gamePAUSE = c.paused;
        DrawFPS();
        int changed = 0;
        for (SInt32 y = 0; y < 30; ++y)
            for (SInt32 x = 0; x < 60; ++x) changed += FramePixel(buildPMAP, x, y) != kGround;
        EXPECT_EQ(changed > 0, c.drawn) << int(c.show) << int(c.paused);
        EXPECT_EQ(FramePixel(buildPMAP, 0, 0), kGround);  // the text starts at (6, 4)
    }
    gamePAUSE = 0;
}

TEST(Flushing, SwitchesAreIdempotent)
{
    const bool wasLocked = GameWindowLocked();
    if (wasLocked) UnlockGameWindow();
    EnableFlushing();
    EnableFlushing();  // locking twice would be fatal
    EXPECT_TRUE(FlushingEnabled());
    DisableFlushing();
    DisableFlushing();
    EXPECT_FALSE(FlushingEnabled());
    if (wasLocked) LockGameWindow();
}

TEST_F(FrameTest, ShakeCopiesTheBackPictureAndEndsADeathWhenItStops)
{
    backPMAP = MakeFramePixMap(640, 480, 0x001F);
    shakeDIR = Point{-4, -6};  // v, h
    shakeCOUNT = 2;
    BackToBuild();  // an even count: the right edge moves by -6, the bottom by -4
    EXPECT_EQ(FramePixel(buildPMAP, 633, 10), 0x001F);
    EXPECT_EQ(FramePixel(buildPMAP, 634, 10), kGround);
    EXPECT_EQ(FramePixel(buildPMAP, 10, 435), 0x001F);
    EXPECT_EQ(FramePixel(buildPMAP, 10, 436), kGround);
    shakeCOUNT = 3;
    BackToBuild();  // an odd one: the whole view
    EXPECT_EQ(FramePixel(buildPMAP, 639, 439), 0x001F);
    EXPECT_EQ(FramePixel(buildPMAP, 639, 440), kGround);

    shakeCOUNT = 2;
    HERO.alive = 0;
    HERO.conditionFlags[kCondDeathTimer] = 0;
    BuildToScreen();
    EXPECT_EQ(shakeCOUNT, 1);
    EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer], 0);
    BuildToScreen();
    EXPECT_EQ(shakeCOUNT, 0);
    EXPECT_NE(HERO.conditionFlags[kCondDeathTimer], 0);  // his death goes on
    BuildToScreen();
    EXPECT_EQ(shakeCOUNT, 0);
    shakeDIR = Point{0, 0};
}

}  // namespace
