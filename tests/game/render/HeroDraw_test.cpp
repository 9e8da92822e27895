// The hero's drawing: the lookup fade's count over both passes, the
// darkened doorway, the teleport's alphas, the raised run frames, the
// overlays that show in the shadow pass too, and the standing hero's head.
#include "game/render/HeroDraw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/ColorTables.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Files.h"
#include "tests/Strict.h"
#include "tests/game/BuiltData.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using namespace rendertest;

constexpr UInt16 kHeroGround = Rgb15(4, 8, 4);
constexpr UInt16 kHeroBody = Rgb15(31, 0, 0);  // every sheet's pixels
constexpr UInt16 kOverlay = Rgb15(0, 0, 31);
constexpr SInt16 kHeroLeft = 100, kHeroTop = 100;  // the hero's draw rect, 10 x 20

class HeroDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(10, 20);
        const Rect screen{0, 0, 480, 640}, sheet{0, 0, 64, 64};
        pixmaps.Make(&buildPMAP, screen, kHeroGround);
        for (mac::PixMapHandle* pm : {&heroPMAP, &heroPMAP2, &otherPMAP, &chopperPMAP})
            pixmaps.Make(pm, sheet, kHeroBody);
        pixmaps.Make(&chopOverlayPMAP, sheet, kOverlay);
        pixmaps.Make(&overlayPMAP, sheet, kOverlay);
        saved = Saved{HERO.action, HERO.frameIndex, HERO.on,        HERO.drawRect,  HERO.drawClipRect,
                      HERO.lookup, HERO.altLookup,  HERO.fadeAlpha, HERO.fadeLevel, HERO.spriteColor,
                      HERO.flipH,  HERO.stepCount,  HERO.pixMap,    gamePLAY};
        HERO.on = 1;
        HERO.flipH = 0;
        HERO.fadeAlpha = 0;
        HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = HERO.spriteColor.alpha = 32;
        HERO.lookup = HERO.altLookup = nullptr;
        HERO.pixMap = heroPMAP;
        shadowMode = 0;
    }
    void TearDown() override
    {
        HERO.action = saved.action;
        HERO.frameIndex = saved.frameIndex;
        HERO.on = saved.on;
        HERO.drawRect = saved.drawRect;
        HERO.drawClipRect = saved.drawClipRect;
        HERO.lookup = saved.lookup;
        HERO.altLookup = saved.altLookup;
        HERO.fadeAlpha = saved.fadeAlpha;
        HERO.fadeLevel = saved.fadeLevel;
        HERO.spriteColor = saved.tint;
        HERO.flipH = saved.flipH;
        HERO.stepCount = saved.stepCount;
        HERO.pixMap = saved.pixMap;
        gamePLAY = saved.gamePlay;
        shadowMode = 0;
    }

    // The hero in a step at a frame, drawn at (kHeroLeft, kHeroTop).
    void Pose(SInt16 action, SInt8 frame)
    {
        HERO.action = action;
        HERO.SetFrame(frameLIST[action]);
        HERO.frameIndex = frame;
        HERO.drawRect = Rect{kHeroTop, kHeroLeft, SInt16(kHeroTop + 20), SInt16(kHeroLeft + 10)};
        HERO.drawClipRect = viewRECT;
    }

    // One frame: the shadow pass (when asked), then the normal one.
    static void DrawFrame(bool shadows)
    {
        if (shadows) {
            shadowMode = 1;
            DrawHero();
            shadowMode = 0;
        }
        DrawHero();
    }

    struct Saved {
        SInt16 action;
        SInt8 frameIndex;
        UInt8 on;
        Rect drawRect, drawClipRect;
        Ptr lookup, altLookup;
        UInt8 fadeAlpha, fadeLevel;
        RGBAColor tint;
        UInt16 flipH;
        SInt16 stepCount;
        mac::PixMapHandle pixMap;
        UInt8 gamePlay;
    } saved{};
    SwappedPixMaps pixmaps;
};

TEST_F(HeroDrawTest, LookupFadeDropsOncePerDrawingSoShadowsHalveIt)
{
    Ptr table = nullptr;
    NewLookupTable(&table);
    for (bool shadows : {true, false}) {
        Pose(jumpFRAME_ID, 0);
        HERO.altLookup = table;
        HERO.lookup = table;
        HERO.fadeAlpha = 32;
        const int frames = shadows ? 16 : 32;
        for (int f = 1; f < frames; ++f) DrawFrame(shadows);
        EXPECT_EQ(HERO.fadeAlpha, shadows ? 2 : 1) << "shadows " << shadows;
        EXPECT_EQ(HERO.lookup, table);
        DrawFrame(shadows);
        EXPECT_EQ(HERO.fadeAlpha, 0) << "shadows " << shadows;
        // At the end the hero's own colours are back.
        EXPECT_EQ(HERO.lookup, Ptr(heroFILE.colorTable));
    }
    DisposeLookupTable(&table);
}

TEST_F(HeroDrawTest, DoorwayDarkensTheHeroAndDropsHisShadow)
{
    Pose(enterdoorFRAME_ID, 0);
    HERO.fadeLevel = 1;
    DrawHero();
    EXPECT_EQ(HERO.spriteColor.red, 1);
    EXPECT_EQ(PixelAt(buildPMAP, kHeroLeft + 5, kHeroTop + 10), 0) << "drawn almost black";

    Fill(buildPMAP, kHeroGround);
    HERO.fadeLevel = 32;
    DrawHero();
    EXPECT_EQ(PixelAt(buildPMAP, kHeroLeft + 5, kHeroTop + 10), kHeroBody);

    // A darkened hero leaves his tint alone in the shadow pass: nothing is
    // drawn for him there.
    HERO.fadeLevel = 5;
    shadowMode = 1;
    DrawHero();
    EXPECT_EQ(HERO.spriteColor.red, 32);
}

TEST_F(HeroDrawTest, TeleportAlphaFollowsCounterThenFrame)
{
    const struct {
        SInt16 counter;
        SInt8 frame;
        UInt16 alpha;
    } cases[] = {{4, 0, 0}, {1, 0, 23}, {3, 5, 7}, {0, 0, 31}, {0, 11, 2}, {9, 0, 0}};
    for (const auto& c : cases) {
        Pose(teleportFRAME_ID, c.frame);
        HERO.stepCount = c.counter;
        HERO.spriteColor.alpha = 32;
        DrawHero();
        EXPECT_EQ(HERO.spriteColor.alpha, c.alpha) << c.counter << " " << int(c.frame);
    }
    // Arriving (counter 0) draws through the teleport colours.
    EXPECT_EQ(HERO.lookup, Ptr(teleportTABLE));
    // Past frame 11 nothing is drawn nor changed.
    Pose(teleportFRAME_ID, 11);
    HERO.frameIndex = 12;
    HERO.spriteColor.alpha = 32;
    DrawHero();
    EXPECT_EQ(HERO.spriteColor.alpha, 32);
}

TEST_F(HeroDrawTest, RunFramesOneAndFiveAreDrawnTwoPixelsHigher)
{
    gamePLAY = 1;
    for (SInt8 frame : {0, 1, 2, 5}) {
        Fill(buildPMAP, kHeroGround);
        Pose(runFRAME_ID, frame);
        DrawHero();
        const bool raised = frame == 1 || frame == 5;
        EXPECT_EQ(PixelAt(buildPMAP, kHeroLeft + 5, kHeroTop - 2), raised ? kHeroBody : kHeroGround) << int(frame);
        EXPECT_EQ(PixelAt(buildPMAP, kHeroLeft + 5, kHeroTop + 19), raised ? kHeroGround : kHeroBody) << int(frame);
        EXPECT_EQ(HERO.drawRect.top, kHeroTop) << "the draw rect is put back";
    }
    SavePicture(buildPMAP, Rect{90, 90, 130, 120}, "hero-run");
}

TEST_F(HeroDrawTest, OverlaysShowInTheShadowPassToo)
{
    const struct {
        SInt16 step;
    } cases[] = {{chopgetFRAME_ID}, {shieldstandFRAME_ID}, {usekeyFRAME_ID}};
    for (const auto& c : cases) {
        Fill(buildPMAP, kHeroGround);
        Pose(c.step, 0);
        shadowMode = 1;
        DrawHero();
        shadowMode = 0;
        EXPECT_EQ(PixelAt(buildPMAP, kHeroLeft + 5, kHeroTop + 10), kOverlay) << c.step;
    }
    // A plain step paints nothing of its own in the shadow pass.
    Fill(buildPMAP, kHeroGround);
    Pose(climbFRAME_ID, 0);
    shadowMode = 1;
    DrawHero();
    EXPECT_EQ(PixelAt(buildPMAP, kHeroLeft + 5, kHeroTop + 10), kHeroGround);
}

// The standing hero wears the head of his pose from the built sheet: 12 x 12,
// its left at his centre + 2 x facing - 6, its top 2 px above his; facing
// left (flipped), the head is mirrored and faces left too.
TEST_F(HeroDrawTest, TheStandingHeroWearsHisHeadFromTheBuiltSheet)
{
    const std::string data = GH3_DATA_FOLDER;
    if (!std::filesystem::exists(data + "/GH3 Graphics")) GH3_MISSING() << "no built data at " << data;
    FileClass graphics;
    ASSERT_TRUE(OpenBuiltFile(graphics, data + "/GH3 Graphics"));
    const Rect sheetBounds{0, 0, 480, 640};
    mac::PixMapHandle sheet = nullptr;
    ASSERT_EQ(CreatePixMap(16, &sheet, &sheetBounds, 1, 0, 1), 0);
    PushFile();
    SwitchFile(&graphics);
    PlacePicture_Point(mac::FourCC("PICT"), "Hero Animations"_p, sheet, 0, 0, nullptr, nullptr);
    PopFile();
    CloseFile(&graphics);
    const mac::PixMapHandle savedSheet = heroPMAP;
    heroPMAP = sheet;
    const UInt8 savedPose = HERO.subFrame;
    const SInt8 savedFacing = HERO.facing;
    const UInt8 savedPush = Cond(kCondConveyorPush);
    Cond(kCondConveyorPush) = 0;
    HERO.subFrame = 1;
    for (const SInt8 facing : {SInt8(1), SInt8(-1)}) {
        SCOPED_TRACE(testing::Message() << "facing " << int(facing));
        Fill(buildPMAP, kHeroGround);
        Pose(standFRAME_ID, 0);
        HERO.facing = facing;
        HERO.flipH = facing < 0;
        for (UInt32 i = 0; i < HERO.parts.Size(); ++i) HERO.parts[i].on = 0;
        DrawHero();
        const Rect& pict = headPICT[1];
        const int left = kHeroLeft + 5 + 2 * facing - 6, top = kHeroTop - 2;
        int drawn = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const UInt16 src = PixelAt(sheet, facing > 0 ? pict.left + x : pict.right - 1 - x, pict.top + y);
                if (src == 0x7FFF) continue;
                ++drawn;
                ASSERT_EQ(PixelAt(buildPMAP, left + x, top + y), src) << x << ", " << y;
            }
        EXPECT_GT(drawn, 80);
        SavePicture(buildPMAP,
                    Rect{SInt16(kHeroTop - 4), SInt16(kHeroLeft - 8), SInt16(kHeroTop + 22), SInt16(kHeroLeft + 18)},
                    facing > 0 ? "hero-stand-right" : "hero-stand-left");
    }
    HERO.subFrame = savedPose;
    HERO.facing = savedFacing;
    Cond(kCondConveyorPush) = savedPush;
    heroPMAP = savedSheet;
    DestroyPixMap(&sheet);
}

TEST_F(HeroDrawTest, AnInactiveHeroDrawsNothing)
{
    Pose(climbFRAME_ID, 0);
    HERO.on = 0;
    DrawHero();
    EXPECT_EQ(PixelAt(buildPMAP, kHeroLeft + 5, kHeroTop + 10), kHeroGround);
}

}  // namespace
