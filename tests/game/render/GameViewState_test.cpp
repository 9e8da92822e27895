// A frame not shown: GameViewState makes every write the frame's drawing
// makes to state the logic reads (the hero's lookup fade, once per pass, and
// his other writes; the interpolation's cleared deltas), as often as
// DrawGameView does with shadows on, off and in a space room, and paints
// nothing.
#include "game/render/GameFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Appl.h"
#include "engine/blit/SpriteBlit.h"
#include "engine/gfx/ColorTables.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/hero/HeroShared.h"
#include "game/render/Drawers.h"
#include "game/render/FreeQuads.h"
#include "game/render/GameView.h"
#include "game/render/HeroDraw.h"
#include "game/render/SpriteDraw.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using namespace rendertest;

constexpr UInt16 kViewGround = Rgb15(4, 8, 4);
constexpr UInt16 kBody = Rgb15(31, 0, 0);

class GameViewStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(10, 20);
        if (!scaleTABLE) InitScaleTable();
        savedMain = mainRECT;
        savedLevel = APPL.level;
        savedPrefs = PREFS;
        savedSpace = spaceLevel;
        savedWater = waterTABLE;
        mainRECT = Rect{0, 0, 480, 640};
        const Rect screen{0, 0, 480, 640}, sheet{0, 0, 64, 64};
        pixmaps.Make(&buildPMAP, screen, kViewGround);
        for (mac::PixMapHandle* pm : {&heroPMAP, &heroPMAP2, &otherPMAP, &chopperPMAP, &overlayPMAP, &chopOverlayPMAP})
            pixmaps.Make(pm, sheet, kBody);
        NewLookupTable(&wet);
        waterTABLE = wet;
        mainLEVEL.destRect = viewRECT;
        APPL.level = &mainLEVEL;
        SetCameraView();
        PREFS.showFPS = PREFS.skyObjects = 0;
        heroFILE.videoMode = 0;
        heroFILE.videoFlipH = 0;
    }
    void TearDown() override
    {
        ClearSprites();
        mainRECT = savedMain;
        APPL.level = savedLevel;
        PREFS = savedPrefs;
        spaceLevel = savedSpace;
        waterTABLE = savedWater;
        DisposeLookupTable(&wet);
        fpsInterpolate = 0;
        shadowMode = 0;
        drawPAINT = 1;
    }

    static void ClearSprites()
    {
        HERO.UnlinkWeapon();
        HERO.Reset();
        HERO.on = 0;
        SPELL.Reset();
        SPELL.on = 0;
        _WEAP[0].Reset();
        _WEAP[0].on = 0;
        heroFILE.info.weaponState = 0;
    }

    // The hero in view in a step at a frame.
    static void Pose(SInt16 action, SInt8 frame)
    {
        ClearSprites();
        HERO.alive = 1;
        HERO.rect = HERO.oldRect = HERO.realRect = Rect{568, 784, 588, 794};
        HERO.Activate();
        HERO.action = action;
        HERO.SetFrame(frameLIST[action]);
        HERO.frameIndex = frame;
        HERO.pixMap = heroPMAP;
        HERO.lookup = heroFILE.colorTable;
        HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = HERO.spriteColor.alpha = 32;
        CAM.Reset();
        cameraPIN.on = 0;
        scrollDIR = Point{0, 0};
        CheckHeroScroll(1);
        UpdateScrollView(1);
        HERO.ResetClip();  // the view's rect where the camera now has it
    }

    // What the hero's drawing and the draw rects may write: the hero (his
    // colouring, fade, flags, head pose and move deltas), the power ring and
    // the carried weapon.
    static UInt64 Written()
    {
        replay::StateHash s;
        replay::AddSprite(s, HERO);
        replay::AddSprite(s, SPELL);
        replay::AddSprite(s, _WEAP[0]);
        s.All(HERO.fadeAlpha, HERO.moveDeltaH, HERO.moveDeltaV, HERO.conditionFlags, HERO.actionFlags);
        return s.Value();
    }

    // Whether any pixel of the build pixmap is not the ground.
    static bool Painted()
    {
        const Rect& b = (*buildPMAP)->bounds;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                if (PixelAt(buildPMAP, x, y) != kViewGround) return true;
        return false;
    }

    RoomFixture room{60, 40};
    SwappedPixMaps pixmaps;
    Ptr wet = nullptr;
    Rect savedMain{};
    Level* savedLevel = nullptr;
    Preferences savedPrefs{};
    UInt8 savedSpace = 0;
    Ptr savedWater = nullptr;
};

TEST_F(GameViewStateTest, AFrameNotShownWritesWhatADrawnFrameWritesAndPaintsNothing)
{
    const struct {
        const char* name;
        std::function<void()> pose;
    } cases[] = {
        {"lookup fade",
         [] {
             // Wet colours fading to his own, as after leaving water: the
             // fade runs out within the frames.
             Pose(jumpFRAME_ID, 0);
             HERO.lookup = waterTABLE;
             HERO.altLookup = heroFILE.colorTable;
             HERO.fadeAlpha = 32;
         }},
        {"lookup fade while shaken",
         [] {
             Pose(shakeFRAME_ID, 0);
             HERO.altLookup = waterTABLE;
             HERO.fadeAlpha = 7;
         }},
        {"dizzy stars flag",
         [] {
             Pose(climbFRAME_ID, 0);
             HERO.conditionFlags[kCondDizzyStars] = 1;
         }},
        {"teleport arrival",
         [] {
             Pose(teleportFRAME_ID, 3);
             HERO.stepCount = 0;
             HERO.lookup = waterTABLE;
         }},
        {"doorway",
         [] {
             Pose(enterdoorFRAME_ID, 0);
             HERO.fadeLevel = 5;
         }},
        {"raised run frame re-places the weapon",
         [] {
             Pose(weaprunFRAME_ID, 1);
             Weapon& w = _WEAP[0];
             w.Reset();
             StartAction(w, kWeaponSword);
             w.rect = Rect{0, 0, 20, 10};
             w.Activate();
             HERO.LinkWeapon(&w);
             heroFILE.info.weaponState = 1;
         }},
        {"power ring over the hero",
         [] {
             Pose(turnforwFRAME_ID, 1);
             HERO.actionCode = 5;
             SPELL.Reset();
             StartAction(SPELL, fbringFRAME_ID);
             SPELL.rect = Rect{580, 770, 584, 810};
             SPELL.Activate();
         }},
        {"interpolated half step",
         [] {
             Pose(climbFRAME_ID, 0);
             HERO.moveDeltaH = 6;
             HERO.moveDeltaV = -4;
             fpsInterpolate = 1;
         }},
    };
    constexpr int kFrames = 20;
    const struct {
        const char* name;
        UInt8 shadows, space;
    } passes[] = {{"shadows on", 1, 0}, {"shadows off", 0, 0}, {"space room", 1, 1}};

    for (const auto& p : passes) {
        PREFS.spriteShadows = p.shadows;
        spaceLevel = p.space;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + p.name);
            c.pose();
            const UInt64 before = Written();
            Fill(buildPMAP, kViewGround);
            for (int f = 0; f < kFrames; ++f) DrawGameView();
            const UInt64 shown = Written();
            EXPECT_NE(shown, before) << "the drawing wrote nothing";
            EXPECT_TRUE(Painted());

            c.pose();
            ASSERT_EQ(Written(), before);
            Fill(buildPMAP, kViewGround);
            for (int f = 0; f < kFrames; ++f) GameViewState();
            EXPECT_EQ(Written(), shown);
            EXPECT_FALSE(Painted());
            EXPECT_EQ(drawPAINT, 1);
            fpsInterpolate = 0;
        }
    }
}

// The fade's count shows the passes: 32 drawings end it after 16 frames
// with the shadow pass and 32 without, whether shown or not.
TEST_F(GameViewStateTest, TheLookupFadeEndsAfterAsManyFramesShownOrNot)
{
    for (UInt8 shadows : {1, 0}) {
        PREFS.spriteShadows = shadows;
        for (bool shown : {true, false}) {
            SCOPED_TRACE(std::string(shadows ? "shadows" : "no shadows") + (shown ? ", shown" : ", not shown"));
            Pose(jumpFRAME_ID, 0);
            HERO.lookup = waterTABLE;
            HERO.fadeAlpha = 32;
            const int frames = shadows ? 16 : 32;
            for (int f = 1; f < frames; ++f) shown ? DrawGameView() : GameViewState();
            EXPECT_EQ(HERO.lookup, waterTABLE);
            shown ? DrawGameView() : GameViewState();
            EXPECT_EQ(HERO.fadeAlpha, 0);
            EXPECT_EQ(HERO.lookup, Ptr(heroFILE.colorTable));
        }
    }
}

}  // namespace

namespace {

// The other drawers' writes: an eye's pupil rect, the gargoyle's claw rect,
// the wizard's magic, a white bird's opacity, the gate's mask, a bomb fire's
// light, an armour icon's colour and a spark leaving the view are made the
// same by a frame not shown, which paints nothing.
class OtherDrawersStateTest : public GameViewStateTest {
protected:
    void SetUp() override
    {
        GameViewStateTest::SetUp();
        for (mac::PixMapHandle* pm : {&enemyPMAP, &specPMAP, &skyStuffPMAP, &backPMAP})
            pixmaps.Make(pm, Rect{0, 0, 64, 64}, kBody);
        savedMask = doormaskPICT;
        doormaskPICT = Rect{0, 0, 20, 10};
    }
    void TearDown() override
    {
        doormaskPICT = savedMask;
        ::ClearSprites(0);
        GameViewStateTest::TearDown();
    }

    // A sprite of the pool on in the hero's view, in the action.
    template <typename S>
    static S& Place(S& s, SInt16 action, SInt8 frame = 0)
    {
        s.Reset();
        StartAction(s, action);
        s.frameIndex = frame;
        s.rect = s.oldRect = Rect{560, 760, 580, 770};
        s.pixMap = enemyPMAP;
        s.Activate();
        return s;
    }

    static UInt64 Written()
    {
        replay::StateHash s;
        const SpriteGH* const written[] = {&_EYE[1],   &_BOSS[2],     &_BOSS[1],  &_PEST[35], &DOOR,
                                           &_SPEC[31], &statARMOR[0], &_SPEC[30], &_LASER[0]};
        for (const SpriteGH* sp : written) {
            replay::AddSprite(s, *sp);
            s.All(sp->auxRect, sp->clipRect, sp->timer2, sp->extraFlags, sp->wasHit, sp->glow);
        }
        for (const FreeVertex& v : swingBLADE.shape.corner) s.All(v.h, v.v);
        for (UInt32 k = 0; k < 4; ++k) s.All(_SPARK[k].on, _SPARK[k].drawH, _SPARK[k].drawV);
        return s.Value();
    }

    Rect savedMask{};
};

}  // namespace

TEST_F(OtherDrawersStateTest, FrameNotShownMakesTheDrawersWrites)
{
    // The blade's half-step turn is the exception: it changes only what is
    // drawn, so neither kind of frame writes its shape.
    const struct {
        const char* name;
        std::function<void()> pose;
        bool writes = true;
    } cases[] = {
        {"eye's pupil",
         [] {
             SpriteGH& eye = Place(_EYE[1], burneyeFRAME_ID);
             eye.gazeColumn = 2;
             eye.gazeRow = 1;
         }},
        {"gargoyle's claw", [] { Place(_BOSS[2], gargflapFRAME_ID).held = 1; }},
        {"wizard's magic", [] { Place(_BOSS[1], wizcastFRAME_ID); }},
        {"white bird", [] { Place(_PEST[35], whitebirdFRAME_ID).spriteColor.alpha = 32; }},
        {"gate's mask", [] { Place(DOOR, gateFRAME_ID).doorValues[0] = 566; }},
        {"bomb fire's light", [] { Place(_SPEC[31], bombfireFRAME_ID, 3); }},
        {"armour icon",
         [] {
             SpriteGH& icon = Place(statARMOR[0], armorFRAME_ID);
             icon.rect = Rect{445, 500, 461, 516};
             icon.glow = 48;
         }},
        {"pouring water found full",
         [] {
             SpriteGH& water = Place(_SPEC[30], pourwaterFRAME_ID);
             water.rect = water.oldRect = Rect{500, 760, 580, 768};
             water.counter = 5;
         }},
        {"laser's flicker", [] { Place(_LASER[0], laserFRAME_ID).glow = 32; }},
        {"blade turned half a step further",
         [] {
             FreeSprite& blade = swingBLADE;
             blade.Reset();
             blade.shape = FreeRect{};
             SetFreeRect(blade.shape, 760, 540, 800, 580);
             blade.shape.centerH = 780 << 8;
             blade.shape.centerV = 540 << 8;
             blade.Activate();
             blade.prevAngle = 0.0f;
             blade.angle = 10.0f;
             RotateFreeRect(blade.shape, 10.0f);
         },
         false},
        {"spark leaving the view",
         [] {
             SInt16 vx, vy;
             mainLEVEL.GetXY(&vx, &vy);
             _SPARK[0] = Spark{};
             _SPARK[0].on = 1;
             _SPARK[0].h = SInt32(vx + 640) * 256;
             _SPARK[0].v = SInt32(vy + 100) * 256;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::ClearSprites(0);
        Pose(standFRAME_ID, 0);
        c.pose();
        const UInt64 before = Written();
        Fill(buildPMAP, kViewGround);
        DrawGameView();
        const UInt64 shown = Written();
        if (c.writes)
            EXPECT_NE(shown, before) << "the drawing wrote nothing";
        else
            EXPECT_EQ(shown, before) << "the drawing wrote what the logic reads";

        ::ClearSprites(0);
        Pose(standFRAME_ID, 0);
        c.pose();
        ASSERT_EQ(Written(), before);
        Fill(buildPMAP, kViewGround);
        GameViewState();
        EXPECT_EQ(Written(), shown);
        EXPECT_FALSE(Painted());
    }
}
