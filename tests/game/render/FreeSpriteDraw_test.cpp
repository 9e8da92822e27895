// The free sprites' drawing: the plain texture map against the sprite blit,
// the smoothed drawing's own scratch and its averaging, the half-step turn,
// interpolation and its deltas, the view test, the shadow pass, the
// chandelier's flames, the rope winch and frames drawn for their state only.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Swings.h"
#include "game/render/Drawers.h"
#include "game/render/FreeQuads.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/game/render/TiledRoomFixture.h"

namespace {

using rendertest::Fill;
using rendertest::PixelAt;
using rendertest::Rgb15;

constexpr UInt16 kFreeGround = Rgb15(4, 8, 4);
constexpr UInt16 kBackSheet = Rgb15(9, 9, 9);  // backPMAP, the status bar's source
constexpr UInt16 kPicture = Rgb15(31, 0, 0);
constexpr UInt16 kFlame = Rgb15(31, 24, 0);
constexpr UInt16 kRope = Rgb15(20, 12, 4);
constexpr UInt16 kWinch = Rgb15(0, 31, 0);
constexpr UInt16 kCloud = Rgb15(28, 28, 31);
constexpr UInt16 kFreeKey = 0x7FFF;
constexpr Rect kFull{0, 0, 480, 640};
constexpr Rect kView{0, 0, 440, 640};

std::vector<UInt16> Snapshot(mac::PixMapHandle pm)
{
    std::vector<UInt16> out;
    const Rect& b = (*pm)->bounds;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) out.push_back(PixelAt(pm, x, y));
    return out;
}

// A shape of the texture's rect `tex` on (left, top, right, bottom), turned
// about its centre to `angle` at `scale`.
FreeRect SpriteShape(mac::PixMapHandle texture, const Rect& tex, const Rect& at, float angle, SInt32 scale = 0x10000)
{
    FreeRect r;
    SetFreeRect(r, at.left, at.top, at.right, at.bottom);
    SetTextureRect(r, tex);
    SetFreeRectTexture(r, texture);
    r.scale = scale;
    StartFreeRect(r, SInt16((at.left + at.right) / 2), SInt16((at.top + at.bottom) / 2));
    RotateFreeRect(r, angle);
    return r;
}

// The free sprite on, at rest at `angle`, the whole view its clip.
void Put(FreeSprite& fs, const FreeRect& shape, float angle)
{
    fs.Reset();
    fs.shape = shape;
    fs.StartAngle(angle);
    fs.active = 1;
}

bool SameCorners(const FreeRect& a, const FreeRect& b)
{
    for (int i = 0; i < 4; ++i)
        if (a.corner[i].h != b.corner[i].h || a.corner[i].v != b.corner[i].v) return false;
    return true;
}

// Every global the drawers read or write, saved and put back, with the
// pixmaps swapped for 16-bit ones: a 640 x 480 build pixmap, backPMAP and
// the scratch, and the sheets (texture, flames, clouds, winch).
class FreeSpriteScene {
public:
    FreeSpriteScene()
    {
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        depth_ = APPL.gameDepth;
        APPL.gameDepth = 16;
        level_ = APPL.level;
        APPL.level = nullptr;
        view_ = viewRECT;
        viewRECT = kView;
        prefs_ = PREFS;
        PREFS.smoothScaling = 0;
        PREFS.spriteShadows = 1;
        shadowMode_ = shadowMode;
        paint_ = drawPAINT;
        interpolate_ = fpsInterpolate;
        shadowMode = 0;
        drawPAINT = 1;
        fpsInterpolate = 0;
        save_ = savePMAP;
        savePMAP = nullptr;
        heroAction_ = HERO.action;
        heroHold_ = HERO.holdSprite;
        heroOn_ = HERO.on;
        heroRect_ = HERO.rect;
        heroDrawRect_ = HERO.drawRect;
        chand_ = CHAND;
        blade_ = swingBLADE;
        for (int i = 0; i < 2; ++i) ropes_[i] = _ROPE[UInt32(i)];
        for (int k = 0; k < 4; ++k) flames_[k] = flameFRAME[k];
        cloudFrame_ = lightCloudFRAME[0];
        ropeFrame_ = dropropeFRAME[0];
        winchFrame_ = ropewinchFRAME[0];

        build = pixmaps.Make(&buildPMAP, kFull, kFreeGround);
        back = pixmaps.Make(&backPMAP, kFull, kBackSheet);
        pixmaps.Make(&scalePMAP, kFull, 0);
        texture = pixmaps.Make(&texturePMAP, Rect{0, 0, 256, 256}, kPicture);
        for (mac::PixMapHandle* sheet : {&torchPMAP, &skyStuffPMAP, &specPMAP}) {
            pixmaps.MakeWithAlpha(sheet, Rect{0, 0, 64, 64}, kFreeKey);
            rendertest::FillAlpha(*sheet, 32);
        }
        // A 16 x 16 flame with its align point 0 at its bottom centre.
        Fill(torchPMAP, Rect{0, 0, 16, 16}, kFlame);
        for (int k = 0; k < 4; ++k) {
            flameFRAME[k].frameRect = Rect{0, 0, 16, 16};
            flameFRAME[k].SetAlignPoint(0, 8, 16);
        }
        Fill(skyStuffPMAP, Rect{0, 0, 8, 8}, kCloud);
        lightCloudFRAME[0].frameRect = Rect{0, 0, 8, 8};
        Fill(specPMAP, Rect{0, 0, 8, 8}, kWinch);
        Fill(specPMAP, Rect{0, 8, 16, 12}, kRope);
        ropewinchFRAME[0].frameRect = Rect{0, 0, 8, 8};
        dropropeFRAME[0].frameRect = Rect{0, 8, 16, 12};
        ClearSprites();
    }
    ~FreeSpriteScene()
    {
        ClearSprites();
        CHAND = chand_;
        swingBLADE = blade_;
        for (int i = 0; i < 2; ++i) _ROPE[UInt32(i)] = ropes_[i];
        for (int k = 0; k < 4; ++k) flameFRAME[k] = flames_[k];
        lightCloudFRAME[0] = cloudFrame_;
        dropropeFRAME[0] = ropeFrame_;
        ropewinchFRAME[0] = winchFrame_;
        HERO.action = heroAction_;
        HERO.holdSprite = heroHold_;
        HERO.on = heroOn_;
        HERO.rect = heroRect_;
        HERO.drawRect = heroDrawRect_;
        savePMAP = save_;
        fpsInterpolate = interpolate_;
        drawPAINT = paint_;
        shadowMode = shadowMode_;
        PREFS = prefs_;
        viewRECT = view_;
        APPL.level = level_;
        APPL.gameDepth = depth_;
    }

    static void ClearSprites()
    {
        for (FreeSprite* fs : {&CHAND, &swingBLADE, &_ROPE[0], &_ROPE[1]}) fs->Reset();
        for (Array<SpriteGH>* pool : {&_LIFT, &_CLOUD})
            for (UInt32 i = 0; i < pool->Size(); ++i) (*pool)[i].on = 0;
        WINCH.Reset();
        WINCH.on = 0;
        WINCH.marked = 0;
        WINCH.parts.Dispose();
    }

    rendertest::SwappedPixMaps pixmaps;
    mac::PixMapHandle texturePMAP = nullptr;
    mac::PixMapHandle build = nullptr, back = nullptr, texture = nullptr;

private:
    UInt8 depth_{}, shadowMode_{}, paint_{}, interpolate_{}, heroOn_{};
    Level* level_{};
    Rect view_{}, heroRect_{}, heroDrawRect_{};
    Preferences prefs_{};
    mac::PixMapHandle save_{};
    SInt16 heroAction_{};
    FreeSprite* heroHold_{};
    FreeSprite chand_, blade_, ropes_[2];
    Frame flames_[4], cloudFrame_, ropeFrame_, winchFrame_;
};

class FreeSpriteDrawTest : public ::testing::Test {
protected:
    FreeSpriteScene scene;
    FreeSprite fs;
};

// ---------------------------------------------------------------------------
// The plain path

TEST_F(FreeSpriteDrawTest, AnUnturnedShapeAtNaturalSizeDrawsWhatTheKeyedBlitDraws)
{
    for (unsigned seed : {1u, 7u, 42u, 1234u}) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // A noisy sheet with some key-coloured texels, and a noisy ground.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                rendertest::Row(scene.texture, y)[x] = pick(0, 7) == 0 ? kFreeKey : UInt16(pick(0, 0x7FFE));
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) rendertest::Row(scene.build, y)[x] = UInt16(pick(0, 0x7FFF));
        mac::PixMapHandle reference = nullptr;
        ASSERT_EQ(CreatePixMap(16, &reference, &kFull, 1, 0, 1), 0);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) rendertest::Row(reference, y)[x] = PixelAt(scene.build, x, y);

        for (int n = 0; n < 6; ++n) {
            const SInt16 w = SInt16(pick(1, 256)), h = SInt16(pick(1, 256));
            const SInt16 tl = SInt16(pick(0, 256 - w)), tt = SInt16(pick(0, 256 - h));
            const SInt16 l = SInt16(pick(0, 640 - w)), t = SInt16(pick(0, 440 - h));
            const Rect tex{tt, tl, SInt16(tt + h), SInt16(tl + w)};
            const Rect at{t, l, SInt16(t + h), SInt16(l + w)};
            Put(fs, SpriteShape(scene.texture, tex, at, 0.0f), 0.0f);
            DrawFreeSprite(&fs, 1);
            CopySprite(scene.texture, reference, nullptr, &tex, &at, &viewRECT, 1, -1, nullptr, nullptr, 0, 0, 0,
                       nullptr);
        }
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) wrong += PixelAt(scene.build, x, y) != PixelAt(reference, x, y);
        EXPECT_EQ(wrong, 0) << "seed " << seed;
        DestroyPixMap(&reference);
    }
}

TEST_F(FreeSpriteDrawTest, AShapeWithoutItsPictureIsNotDrawnNorIsItsGroundCopied)
{
    // A one-pixel checker: any round trip through the scratch would change it.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) rendertest::Row(scene.build, y)[x] = (x + y) % 2 ? kPicture : kFreeGround;
    const std::vector<UInt16> before = Snapshot(scene.build);
    for (UInt8 smooth : {0, 1}) {
        PREFS.smoothScaling = smooth;
        for (UInt8 shadow : {0, 1}) {
            shadowMode = shadow;
            Put(fs, SpriteShape(scene.texture, Rect{0, 0, 32, 32}, Rect{100, 100, 164, 164}, 30.0f, 0x8000), 30.0f);
            fs.shape.texBase = nullptr;
            DrawFreeSprite(&fs, 1);
            EXPECT_EQ(Snapshot(scene.build), before) << int(smooth) << " " << int(shadow);
        }
    }
    shadowMode = 0;
}

// ---------------------------------------------------------------------------
// The smoothed path

TEST_F(FreeSpriteDrawTest, ATallSmoothedShapeIsDrawnWithoutTouchingBackPMAP)
{
    PREFS.smoothScaling = 1;
    const std::vector<UInt16> backBefore = Snapshot(scene.back);
    // 200 x 400: doubled, it reaches far below the view's 440 rows.
    Put(fs, SpriteShape(scene.texture, Rect{0, 0, 100, 50}, Rect{20, 100, 420, 300}, 0.0f), 0.0f);
    DrawFreeSprite(&fs, 1);
    EXPECT_EQ(Snapshot(scene.back), backBefore);
    // Drawn where its doubled picture fits the view (the top 220 rows) ...
    EXPECT_EQ(PixelAt(scene.build, 200, 30), kPicture);
    EXPECT_EQ(PixelAt(scene.build, 200, 230), kPicture);
    // ... the rest of it lost, its ground kept.
    EXPECT_EQ(PixelAt(scene.build, 200, 250), kFreeGround);
    EXPECT_EQ(PixelAt(scene.build, 200, 410), kFreeGround);
    EXPECT_EQ(PixelAt(scene.build, 50, 30), kFreeGround);
    rendertest::SavePicture(scene.build, kFull, "FreeSpriteSmoothedTall");
}

TEST_F(FreeSpriteDrawTest, SmoothingAveragesEachBlockWherePlainDrawingPicks)
{
    // A half-size shape of a one-texel checker of red and blue.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            rendertest::Row(scene.texture, y)[x] = (x + y) % 2 ? Rgb15(31, 0, 0) : Rgb15(0, 0, 31);
    const UInt16 mean = Rgb15(16, 0, 16);
    for (UInt8 smooth : {0, 1}) {
        Fill(scene.build, kFreeGround);
        PREFS.smoothScaling = smooth;
        Put(fs, SpriteShape(scene.texture, Rect{0, 0, 64, 64}, Rect{100, 100, 164, 164}, 0.0f, 0x8000), 0.0f);
        DrawFreeSprite(&fs, 1);
        int averaged = 0, picked = 0;
        for (int y = 120; y < 144; ++y)
            for (int x = 120; x < 144; ++x) {
                const UInt16 p = PixelAt(scene.build, x, y);
                averaged += p == mean;
                picked += p == Rgb15(31, 0, 0) || p == Rgb15(0, 0, 31);
            }
        EXPECT_EQ(averaged, smooth ? 24 * 24 : 0) << int(smooth);
        EXPECT_EQ(picked, smooth ? 0 : 24 * 24) << int(smooth);
    }
}

// ---------------------------------------------------------------------------
// Turning and moving

// The picture is drawn half a tick further; the shape the logic reads
// (corners, turned points, angle) is the logic's again once drawn.
TEST_F(FreeSpriteDrawTest, TheHalfStepTurnIsDrawnAndTheShapeKept)
{
    const struct {
        float prev, angle, shapeAngle;
        float drawnAt;  // -1: not turned
    } cases[] = {
        {90.0f, 91.0f, 91.0f, -1.0f},                                  // a degree: no half step
        {91.0f, 90.0f, 90.0f, -1.0f},   {90.0f, 92.0f, 92.0f, 93.0f},  // two degrees: one further
        {359.0f, 1.0f, 1.0f, 2.0f},                                    // across 0: +2
        {1.0f, 359.0f, 359.0f, 358.0f},                                // across 0 the other way: -2
        {356.0f, 0.0f, 359.5f, 1.5f},                                  // 361.5 drawn at 1.5
        {2.0f, 0.0f, 0.0f, 359.0f},                                    // -1 drawn at 359
    };
    for (const auto& c : cases) {
        FreeRect shape = SpriteShape(scene.texture, Rect{0, 0, 32, 16}, Rect{100, 100, 164, 132}, c.shapeAngle);
        Put(fs, shape, c.angle);
        fs.prevAngle = c.prev;
        DrawFreeSprite(&fs, 1);
        FreeRect expected = shape;
        if (c.drawnAt >= 0.0f) RotateFreeRect(expected, c.drawnAt);
        EXPECT_TRUE(SameCorners(fs.drawShape, expected)) << c.prev << " -> " << c.angle;
        EXPECT_TRUE(SameCorners(fs.shape, shape)) << c.prev << " -> " << c.angle;
        EXPECT_EQ(fs.shape.angle, c.shapeAngle);
    }
    // Not on an interpolated frame.
    fpsInterpolate = 1;
    FreeRect shape = SpriteShape(scene.texture, Rect{0, 0, 32, 16}, Rect{100, 100, 164, 132}, 100.0f);
    Put(fs, shape, 100.0f);
    fs.prevAngle = 90.0f;
    DrawFreeSprite(&fs, 1);
    EXPECT_TRUE(SameCorners(fs.shape, shape));
}

// The hero hanging on a turned shape is drawn pinned to the picture drawn;
// his rect stays where the logic pinned him, and so do the shape's turned
// points that pinned him.
TEST_F(FreeSpriteDrawTest, TheHalfStepTurnDrawsTheHangingHeroOnThePictureAndKeepsHisRect)
{
    // A shape whose frame turns its points 1 (a rope's grab point), 4 and 5
    // (the blade's hand holds); the hero's frame with its points 3 and 4.
    Frame picture;
    picture.setFrame(0, 0, 64, 32);
    picture.SetAlignPoint(1, 60, 30);
    picture.SetAlignPoint(4, 40, 31);
    picture.SetAlignPoint(5, 24, 31);
    const Frame savedSwing = swingFRAME[0], savedHang = bladehangFRAME[0];
    for (Frame* f : {&swingFRAME[0], &bladehangFRAME[0]}) {
        f->setFrame(0, 0, 20, 40);
        f->SetAlignPoint(3, 18, 12);
        f->SetAlignPoint(4, 16, 4);
    }
    const auto shapeAt = [&](float angle) {
        FreeRect r;
        SetFreeRect(r, 100, 100, 164, 132);
        SetTextureRect(r, Rect{0, 0, 32, 64});
        SetFreeRectTexture(r, scene.texture);
        SetRotationPoint(r, &picture, 0);
        RotateFreeRect(r, angle);
        return r;
    };
    const struct {
        FreeSprite* sprite;
        SInt16 action;
        bool holds;
        bool repinned;
    } cases[] = {
        {&swingBLADE, bladehangFRAME_ID, false, true},
        {&fs, bladehangFRAME_ID, false, false},
        {&fs, swingFRAME_ID, true, true},
        {&fs, swingFRAME_ID, false, false},
        {&CHAND, swingFRAME_ID, true, true},
        {&CHAND, noactionFRAME_ID, true, false},
    };
    const Rect heroRect{50, 60, 90, 80};
    Frame* const savedFrames = HERO.frame;
    const SInt8 savedFrame = HERO.frameIndex, savedFacing = HERO.facing;
    const UInt16 savedFlip = HERO.flipH;
    HERO.frameIndex = 0;
    HERO.facing = 1;
    HERO.flipH = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.holds);
        const FreeRect logic = shapeAt(94.0f);
        Put(*c.sprite, logic, 94.0f);
        c.sprite->prevAngle = 90.0f;
        HERO.on = 1;
        HERO.action = c.action;
        HERO.SetFrame(c.action == bladehangFRAME_ID ? bladehangFRAME : swingFRAME);
        HERO.holdSprite = c.holds ? c.sprite : nullptr;
        HERO.rect = heroRect;
        HERO.drawRect = Rect{};
        DrawFreeSprite(c.sprite, 1);
        FreeSprite drawn = *c.sprite;
        drawn.shape = shapeAt(96.0f);
        const Rect pinned = c.action == bladehangFRAME_ID ? HeroRectOnBlade(drawn) : HeroRectOnSwing(drawn);
        EXPECT_NE(pinned, heroRect);
        EXPECT_EQ(HERO.drawRect, c.repinned ? pinned : Rect{});
        EXPECT_EQ(HERO.rect, heroRect);
        for (int n : {1, 4, 5}) EXPECT_EQ(c.sprite->shape.alignPt[n], logic.alignPt[n]) << n;
        // No half step: no re-pin.
        HERO.drawRect = Rect{};
        c.sprite->prevAngle = c.sprite->angle;
        DrawFreeSprite(c.sprite, 1);
        EXPECT_EQ(HERO.drawRect, Rect{});
    }
    // A shadow pass without shadows leaves the shape and the hero alone.
    const FreeRect shape = shapeAt(94.0f);
    Put(swingBLADE, shape, 94.0f);
    swingBLADE.prevAngle = 90.0f;
    HERO.action = bladehangFRAME_ID;
    HERO.drawRect = Rect{};
    PREFS.spriteShadows = 0;
    shadowMode = 1;
    DrawFreeSprite(&swingBLADE, 1);
    shadowMode = 0;
    EXPECT_EQ(HERO.drawRect, Rect{});
    EXPECT_TRUE(SameCorners(swingBLADE.shape, shape));
    HERO.SetFrame(savedFrames);
    HERO.frameIndex = savedFrame;
    HERO.facing = savedFacing;
    HERO.flipH = savedFlip;
    swingFRAME[0] = savedSwing;
    bladehangFRAME[0] = savedHang;
}

TEST_F(FreeSpriteDrawTest, InterpolationDrawsHalfTheDeltasBackAndClearsThemOutsideTheShadowPass)
{
    const FreeRect shape = SpriteShape(scene.texture, Rect{0, 0, 32, 16}, Rect{100, 100, 164, 132}, 0.0f);
    const struct {
        UInt8 interpolate, clearDeltas, shadow;
        SInt16 dh, dv;  // drawn moved by
        bool cleared;
    } cases[] = {
        {1, 1, 0, -2, 3, true},
        {1, 0, 0, -2, 3, false},
        {1, 1, 1, -2, 3, false},
        {0, 1, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        fpsInterpolate = c.interpolate;
        shadowMode = c.shadow;
        Put(fs, shape, 0.0f);
        fs.moveDeltaH = 5;
        fs.moveDeltaV = -7;
        DrawFreeSprite(&fs, c.clearDeltas);
        FreeRect expected = shape;
        OffsetFreeRect(expected, c.dh, c.dv);
        EXPECT_TRUE(SameCorners(fs.drawShape, expected)) << int(c.interpolate) << int(c.clearDeltas) << int(c.shadow);
        EXPECT_EQ(fs.moveDeltaH == 0 && fs.moveDeltaV == 0, c.cleared);
        EXPECT_EQ(fs.moveDeltaH == 5 && fs.moveDeltaV == -7, !c.cleared);
    }
    shadowMode = 0;
}

TEST_F(FreeSpriteDrawTest, OnlyAShapeWhoseBoxMeetsTheViewIsDrawn)
{
    // The view inside the build pixmap, the clip all of it: a shape beside
    // the view would paint there if it were drawn.
    viewRECT = Rect{100, 100, 300, 400};
    Rect everything = kFull;
    const struct {
        Rect at;  // the box's right and bottom are its last drawn column and row + 1
        bool drawn;
    } cases[] = {
        {{150, 60, 180, 100}, false},                                 // ends at the view's left
        {{150, 60, 180, 101}, true},  {{60, 150, 100, 200}, false},   // ends at its top
        {{60, 150, 101, 200}, true},  {{150, 400, 180, 440}, false},  // begins at its right
        {{150, 399, 180, 440}, true}, {{300, 150, 340, 200}, false},  // begins at its bottom
        {{299, 150, 340, 200}, true}, {{50, 50, 350, 450}, true},     // larger on every side
    };
    for (const auto& c : cases) {
        Fill(scene.build, kFreeGround);
        Put(fs, SpriteShape(scene.texture, Rect{0, 0, 16, 16}, c.at, 0.0f), 0.0f);
        fs.clip = &everything;
        DrawFreeSprite(&fs, 1);
        int painted = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) painted += PixelAt(scene.build, x, y) != kFreeGround;
        EXPECT_EQ(painted > 0, c.drawn) << c.at.left << "," << c.at.top << "," << c.at.right << "," << c.at.bottom;
    }
}

TEST_F(FreeSpriteDrawTest, AClipReachingPastTheBuildPixMapIsCutToIt)
{
    // A shape hanging over the pixmap's bottom right corner, its clip far
    // larger than the pixmap: only the pixmap's own pixels are written.
    viewRECT = kFull;
    Rect huge{-200, -200, 900, 1000};
    for (UInt8 shadow : {0, 1}) {
        shadowMode = shadow;
        Put(fs, SpriteShape(scene.texture, Rect{0, 0, 64, 64}, Rect{440, 600, 560, 720}, 0.0f), 0.0f);
        fs.clip = &huge;
        DrawFreeSprite(&fs, 1);
    }
    shadowMode = 0;
    EXPECT_EQ(PixelAt(scene.build, 639, 479), UInt16((kPicture >> 1) & 0x3DEF));
}

// ---------------------------------------------------------------------------
// The shadow pass

TEST_F(FreeSpriteDrawTest, TheShadowIsLaidOffsetAndOnlyWhenShadowsAreOn)
{
    const FreeRect shape = SpriteShape(scene.texture, Rect{0, 0, 32, 32}, Rect{100, 100, 132, 132}, 0.0f);
    shadowMode = 1;
    fpsInterpolate = 1;
    for (UInt8 shadows : {0, 1}) {
        PREFS.spriteShadows = shadows;
        Fill(scene.build, kFreeGround);
        Put(fs, shape, 0.0f);
        fs.moveDeltaH = 4;
        fs.moveDeltaV = 6;
        const FreeRect before = fs.drawShape;
        DrawFreeSprite(&fs, 1);
        const UInt16 dark = UInt16((kFreeGround >> 1) & 0x3DEF);
        // Moved back (2, 3) by the interpolation, out by the shadow offset.
        const int x = 100 - 2 + shadOffsH + 31, y = 100 - 3 + shadOffsV + 31;
        EXPECT_EQ(PixelAt(scene.build, x, y), shadows ? dark : kFreeGround) << int(shadows);
        EXPECT_EQ(PixelAt(scene.build, x + 4, y), kFreeGround);
        // The deltas stay for the main pass.
        EXPECT_EQ(fs.moveDeltaH, 4);
        EXPECT_EQ(fs.moveDeltaV, 6);
        if (!shadows) {
            EXPECT_TRUE(SameCorners(fs.drawShape, before));
        }
    }
    shadowMode = 0;
}

// ---------------------------------------------------------------------------
// The chandelier, the winch and the clouds

// The chandelier with its candles at (h, v) + (20 n, 0), n = 2 .. 7.
void PutChandelier(mac::PixMapHandle texture, SInt16 kind, SInt16 h, SInt16 v)
{
    Put(CHAND, SpriteShape(texture, Rect{0, 0, 32, 32}, Rect{v, h, SInt16(v + 32), SInt16(h + 140)}, 0.0f), 0.0f);
    CHAND.state[0] = kind;
    for (SInt8 n = 2; n < 8; ++n) CHAND.shape.alignPt[n] = Point{v, SInt16(h + 20 * n)};
}

// The flames found: the 8 x 8 flame's bottom centre on each candle.
int FlamesAt(mac::PixMapHandle build, SInt16 h, SInt16 v)
{
    int found = 0;
    for (int n = 2; n < 8; ++n) {
        const int x = h + 20 * n;
        found += PixelAt(build, x - 4, v - 8) == kFlame && PixelAt(build, x + 3, v - 1) == kFlame &&
                 PixelAt(build, x - 5, v - 1) != kFlame && PixelAt(build, x, v) != kFlame;
    }
    return found;
}

TEST_F(FreeSpriteDrawTest, FlamesBurnOnAChandelierThatIsOnNotOnTheThrone)
{
    const struct {
        UInt8 on;
        SInt16 kind;
        int flames;
    } cases[] = {{1, 1, 6}, {1, 31, 0}, {0, 1, 0}};  // the last: crashed, switched off
    for (const auto& c : cases) {
        Fill(scene.build, kFreeGround);
        PutChandelier(scene.texture, c.kind, 100, 200);
        CHAND.active = c.on;
        DrawChandelier();
        EXPECT_EQ(FlamesAt(scene.build, 100, 200), c.flames) << c.kind << " " << int(c.on);
    }
    // No flames in the shadow pass.
    Fill(scene.build, kFreeGround);
    PutChandelier(scene.texture, 1, 100, 200);
    shadowMode = 1;
    DrawChandelier();
    shadowMode = 0;
    EXPECT_EQ(FlamesAt(scene.build, 100, 200), 0);
}

TEST_F(FreeSpriteDrawTest, TheChandelierClearsItsDeltasAfterItsFlamesAreMovedBack)
{
    fpsInterpolate = 1;
    PutChandelier(scene.texture, 1, 100, 200);
    CHAND.moveDeltaH = 8;
    CHAND.moveDeltaV = 6;
    DrawChandelier();
    EXPECT_EQ(FlamesAt(scene.build, 96, 197), 6);
    EXPECT_EQ(CHAND.moveDeltaH, 0);
    EXPECT_EQ(CHAND.moveDeltaV, 0);
}

TEST_F(FreeSpriteDrawTest, AFallenChandeliersPlatformIsDrawnFromItsOwnSheet)
{
    SpriteGH& wreck = _LIFT[3];
    wreck.Reset();
    wreck.action = chandcrashFRAME_ID;
    wreck.frame = ropewinchFRAME;
    wreck.frameIndex = 0;
    wreck.pixMap = specPMAP;
    wreck.drawRect = Rect{40, 40, 48, 48};
    wreck.drawClipRect = viewRECT;
    wreck.on = 1;
    SpriteGH& other = _LIFT[4];
    other.Reset();
    other.action = noactionFRAME_ID;
    other.frame = ropewinchFRAME;
    other.frameIndex = 0;
    other.pixMap = specPMAP;
    other.drawRect = Rect{40, 80, 48, 88};
    other.drawClipRect = viewRECT;
    other.on = 1;
    DrawChandelier();
    EXPECT_EQ(PixelAt(scene.build, 44, 44), kWinch);
    EXPECT_EQ(PixelAt(scene.build, 84, 44), kFreeGround);
    EXPECT_EQ(liftNum, -1);
}

// The rope winch, spent or not: the winch at (100, 100), its rope below.
void PutWinch(UInt8 spent)
{
    WINCH.Reset();
    WINCH.action = ropewinchFRAME_ID;
    WINCH.frame = ropewinchFRAME;
    WINCH.frameIndex = 0;
    WINCH.drawRect = Rect{100, 100, 108, 108};
    WINCH.drawClipRect = viewRECT;
    WINCH.parts.Dispose();
    WINCH.parts.Init(1);
    WINCH.parts[0].on = 1;
    WINCH.parts[0].drawRect = Rect{104, 102, 120, 106};
    WINCH.marked = spent;
    WINCH.on = 1;
}

TEST_F(FreeSpriteDrawTest, ASpentWinchStillShowsItsRope)
{
    for (UInt8 spent : {0, 1}) {
        Fill(scene.build, kFreeGround);
        PutWinch(spent);
        DrawRopeWinch();
        EXPECT_EQ(PixelAt(scene.build, 101, 101), spent ? kFreeGround : kWinch) << int(spent);
        EXPECT_EQ(PixelAt(scene.build, 104, 115), kRope) << int(spent);
    }
    // In the shadow pass only the rope casts a shadow.
    Fill(scene.build, kFreeGround);
    PutWinch(0);
    shadowMode = 1;
    DrawRopeWinch();
    shadowMode = 0;
    EXPECT_EQ(PixelAt(scene.build, 101, 101), kFreeGround);
    EXPECT_EQ(PixelAt(scene.build, 101 + shadOffsH, 101 + shadOffsV), kFreeGround);
}

// ---------------------------------------------------------------------------
// A frame not shown

TEST_F(FreeSpriteDrawTest, WithoutPaintingNothingIsDrawnButTheDeltasAreCleared)
{
    fpsInterpolate = 1;
    const FreeRect rope = SpriteShape(scene.texture, Rect{0, 0, 32, 32}, Rect{300, 300, 340, 340}, 0.0f);
    for (UInt8 paint : {1, 0}) {
        Fill(scene.build, kFreeGround);
        drawPAINT = paint;
        for (UInt8 smooth : {0, 1}) {
            PREFS.smoothScaling = smooth;
            Put(_ROPE[SInt32(smooth)], rope, 0.0f);
            OffsetFreeRect(_ROPE[SInt32(smooth)].shape, SInt16(60 * smooth), 0);
            _ROPE[SInt32(smooth)].moveDeltaH = 4;
            DrawRopes();
        }
        PutChandelier(scene.texture, 1, 100, 200);
        CHAND.moveDeltaV = 2;
        DrawChandelier();
        PutWinch(0);
        DrawRopeWinch();
        SpriteGH& cloud = _CLOUD[1];
        cloud.Reset();
        cloud.frameIndex = 0;
        cloud.drawRect = Rect{20, 20, 28, 28};
        cloud.on = 1;
        DrawClouds();

        int painted = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) painted += PixelAt(scene.build, x, y) != kFreeGround;
        if (paint) {
            EXPECT_EQ(PixelAt(scene.build, 310, 310), kPicture);
            EXPECT_EQ(PixelAt(scene.build, 370, 310), kPicture);
            EXPECT_EQ(FlamesAt(scene.build, 100, 199), 6);  // moved back half its deltas
            EXPECT_EQ(PixelAt(scene.build, 101, 101), kWinch);
            EXPECT_EQ(PixelAt(scene.build, 22, 22), kCloud);
        } else {
            EXPECT_EQ(painted, 0);
        }
        for (const FreeSprite* s : {&_ROPE[0], &_ROPE[1], &CHAND}) {
            EXPECT_EQ(s->moveDeltaH, 0) << int(paint);
            EXPECT_EQ(s->moveDeltaV, 0) << int(paint);
        }
        EXPECT_EQ(ropeNum, -1);
        EXPECT_EQ(cloudNum, -1);
    }
}

// ---------------------------------------------------------------------------
// In a room whose view is not at the destination's origin

class FreeSpriteInRoomTest : public tiledroom::TiledRoomTest {
protected:
    void SetUp() override
    {
        TiledRoomTest::SetUp();
        scene = std::make_unique<FreeSpriteScene>();
        APPL.level = &room;
        // The room's view shown 32 px right and 16 px down.
        const Rect shown{16, 32, 16 + 3 * tiledroom::kCell, 32 + 4 * tiledroom::kCell};
        room.SetDestRect(&shown);
    }
    void TearDown() override
    {
        scene.reset();
        TiledRoomTest::TearDown();
    }
    std::unique_ptr<FreeSpriteScene> scene;
};

TEST_F(FreeSpriteInRoomTest, TheFlamesStayOnTheChandelierInTheView)
{
    PutChandelier(scene->texture, 1, 100, 200);
    DrawChandelier();
    EXPECT_EQ(FlamesAt(scene->build, 132, 216), 6);
    EXPECT_EQ(FlamesAt(scene->build, 100, 200), 0);
    // The shape itself went the same way.
    EXPECT_EQ(PixelAt(scene->build, 133, 217), kPicture);
}

}  // namespace
