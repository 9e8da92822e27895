// The draw primitives and their shadows, the shadow pass, the checked frame
// and picture access, and the shared sprite effects.
#include "game/render/SpriteDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "tests/game/render/TiledRoomFixture.h"

namespace {

using tiledroom::kGround;
using tiledroom::kKey;
using tiledroom::MakePixMap;
using tiledroom::Pixel;

constexpr UInt16 kSpriteBlue = 0x001F;

// What a 16-bit RGB blit of one source pixel (or of the solid colour, when
// not -1) at alpha/32 with neutral factors leaves on `ground`.
UInt16 Blended(UInt16 ground, UInt16 source, SInt32 solid, SInt16 alpha)
{
    mac::PixMapHandle src = MakePixMap(16, 1, 1), dst = MakePixMap(16, 1, 1);
    Pixel(src, 0, 0) = source;
    Pixel(dst, 0, 0) = ground;
    const Rect r{0, 0, 1, 1};
    CopySpriteRGB(src, dst, nullptr, &r, &r, nullptr, 0, solid, nullptr, TempRGBA(32, 32, 32, UInt16(alpha)), 0, 0, 0,
                  nullptr, nullptr, nullptr);
    const UInt16 out = Pixel(dst, 0, 0);
    DestroyPixMap(&src);
    DestroyPixMap(&dst);
    return out;
}
// A black shadow at alpha/32 over `ground`.
UInt16 Shaded(UInt16 ground, SInt16 alpha)
{
    return Blended(ground, kSpriteBlue, 0, alpha);
}

// A frame array of one frame at `rect` on its sheet.
struct OneSpriteFrame {
    explicit OneSpriteFrame(Rect rect)
    {
        frame[0].frameRect = rect;
        frame[0].SetArraySize(1);
        frame[0].SetFrameCount(1);
    }
    Frame frame[1];
};

// The primitives over the tiled room: a 100 x 60 blue sprite with a key
// coloured band (columns 40-49) drawn at (10, 10).
class PrimitivesTest : public tiledroom::TiledRoomTest {
public:
    void SetUp() override
    {
        TiledRoomTest::SetUp();
        if (!scaleTABLE) InitScaleTable();
        sprite = MakePixMap(16, 100, 60);
        for (SInt32 y = 0; y < 60; ++y)
            for (SInt32 x = 0; x < 100; ++x) Pixel(sprite, x, y) = x >= 40 && x < 50 ? kKey : kSpriteBlue;
    }
    void TearDown() override
    {
        DestroyPixMap(&sprite);
        shadowMode = 0;
        shadOffsH = shadOffsV = 6;
        TiledRoomTest::TearDown();
    }
    bool SpritePixel(SInt32 x, SInt32 y) const
    {
        return x >= 0 && x < 100 && y >= 0 && y < 60 && Pixel(sprite, x, y) != kKey;
    }

    mac::PixMapHandle sprite = nullptr;
    const Rect src{0, 0, 60, 100};
    const Rect dst{10, 10, 70, 110};
    const Rect clip{0, 0, 96, 128};
};

// Every room-masked primitive: the sprite itself in the normal pass; in the
// shadow pass its silhouette, black at the primitive's alpha, moved by the
// shadow offset, only on the opaque scenery tiles: not on the floor class
// (column 2) nor on the backdrop (column 3).
TEST_F(PrimitivesTest, ShadowFallsOffsetOnTheSceneryTilesOnly)
{
    using Draw = void (*)(PrimitivesTest&, const RGBAColor&);
    const Draw plain = [](PrimitivesTest& t, const RGBAColor& c) {
        DrawSprite(t.sprite, t.dest, nullptr, &t.src, &t.dst, &t.clip, 1, -1, nullptr, &c, 0, 0, 0);
    };
    const Draw alpha = [](PrimitivesTest& t, const RGBAColor& c) {
        DrawSpriteAlpha(t.sprite, t.dest, nullptr, &t.src, &t.dst, &t.clip, 1, -1, nullptr, &c, 0, 0, 0, nullptr,
                        nullptr);
    };
    const struct Case {
        const char* name;
        Draw draw;
        UInt16 spriteAlpha;  // the RGBA factors' alpha the sprite is drawn with
        SInt16 shadowAlpha;
        SInt8 offset;
    } cases[] = {
        {"DrawSprite", plain, 32, 16, 6},
        {"DrawSprite at (4, 4)", plain, 32, 16, 4},
        {"DrawSpriteAlpha faded to 8", alpha, 8, 8, 6},
        {"DrawSpriteAlpha opaque", alpha, 32, 16, 6},
        {"DrawSpriteFadeShadow",
         [](PrimitivesTest& t, const RGBAColor& c) {
             DrawSpriteFadeShadow(t.sprite, t.dest, nullptr, &t.src, &t.dst, &t.clip, 1, -1, nullptr, &c, 0, 0, 0, 10);
         },
         32, 10, 6},
        {"DrawSpriteAlphaShadow",
         [](PrimitivesTest& t, const RGBAColor& c) {
             DrawSpriteAlphaShadow(t.sprite, t.dest, nullptr, &t.src, &t.dst, &t.clip, 1, -1, nullptr, &c, 0, 0, 0,
                                   nullptr, nullptr, 12);
         },
         32, 12, 6},
        {"DrawScaleSprite",
         [](PrimitivesTest& t, const RGBAColor& c) {
             DrawScaleSprite(t.sprite, t.dest, nullptr, &t.src, &t.dst, &t.clip, 1, -1, nullptr, &c, 0, 0, 0, nullptr,
                             nullptr);
         },
         32, 16, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shadOffsH = shadOffsV = c.offset;
        RGBAColor rgba;
        rgba.alpha = c.spriteAlpha;
        const UInt16 drawn =
            c.spriteAlpha == 32 ? kSpriteBlue : Blended(kGround, kSpriteBlue, -1, SInt16(c.spriteAlpha));
        tiledroom::Fill(dest, kGround);
        c.draw(*this, rgba);
        for (SInt32 y = 0; y < 96; ++y)
            for (SInt32 x = 0; x < 128; ++x)
                ASSERT_EQ(Pixel(dest, x, y), SpritePixel(x - 10, y - 10) ? drawn : kGround) << x << ", " << y;

        tiledroom::Fill(dest, kGround);
        shadowMode = 1;
        c.draw(*this, rgba);
        shadowMode = 0;
        const UInt16 shade = Shaded(kGround, c.shadowAlpha);
        const SInt32 at = 10 + c.offset;
        for (SInt32 y = 0; y < 96; ++y)
            for (SInt32 x = 0; x < 128; ++x) {
                const bool shadow = SpritePixel(x - at, y - at) && x < 2 * tiledroom::kCell;
                ASSERT_EQ(Pixel(dest, x, y), shadow ? shade : kGround) << x << ", " << y;
            }
        EXPECT_EQ(shadowRect.left, at);
        EXPECT_EQ(shadowRect.top, at);
        EXPECT_EQ(shadOffsH, c.offset);  // no primitive changes the offset
        EXPECT_EQ(shadowMode, 0);
    }
}

// The shadow is the outline the sprite itself shows, moved by the offset: a
// sprite drawn at half size casts its half-size outline, and a masked one
// (mode 1: it shows where its mask is the key colour) is cut as the sprite
// is, its mask moving with the shadow. Still only on the scenery tiles.
TEST_F(PrimitivesTest, TheShadowIsTheOutlineTheSpriteShows)
{
    // The mask: key colour left of its column 60, blue right of it; its
    // rect puts its column 20 under the sprite's left edge, so the sprite is
    // cut 40 pixels in.
    mac::PixMapHandle mask = MakePixMap(16, 200, 100);
    for (SInt32 y = 0; y < 100; ++y)
        for (SInt32 x = 0; x < 200; ++x) Pixel(mask, x, y) = x < 60 ? kKey : kSpriteBlue;
    const Rect maskRect{5, 20, 65, 120};
    using Draw = void (*)(PrimitivesTest&, mac::PixMapHandle, const Rect*);
    const struct Case {
        const char* name;
        Draw draw;
    } cases[] = {
        {"half size",
         [](PrimitivesTest& t, mac::PixMapHandle, const Rect*) {
             const Rect to{10, 10, 40, 60};
             DrawScaleSprite(t.sprite, t.dest, nullptr, &t.src, &to, &t.clip, 1, -1, nullptr, nullptr, 0, 0, 0,
                             nullptr, nullptr);
         }},
        {"masked",
         [](PrimitivesTest& t, mac::PixMapHandle m, const Rect* r) {
             DrawSpriteAlphaShadow(t.sprite, t.dest, m, &t.src, &t.dst, &t.clip, 1, -1, nullptr, nullptr, 0, 0, 0, r,
                                   nullptr, 16);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiledroom::Fill(dest, kGround);
        c.draw(*this, mask, &maskRect);
        std::vector<bool> shows(128 * 96);
        SInt32 shown = 0;
        for (SInt32 y = 0; y < 96; ++y)
            for (SInt32 x = 0; x < 128; ++x) shown += shows[std::size_t(y * 128 + x)] = Pixel(dest, x, y) != kGround;
        ASSERT_GT(shown, 200);
        auto showsAt = [&](SInt32 x, SInt32 y) { return x >= 0 && y >= 0 && shows[std::size_t(y * 128 + x)]; };

        tiledroom::Fill(dest, kGround);
        shadowMode = 1;
        c.draw(*this, mask, &maskRect);
        shadowMode = 0;
        const UInt16 shade = Shaded(kGround, 16);
        for (SInt32 y = 0; y < 96; ++y)
            for (SInt32 x = 0; x < 128; ++x) {
                const bool shadow = showsAt(x - 6, y - 6) && x < 2 * tiledroom::kCell;
                ASSERT_EQ(Pixel(dest, x, y), shadow ? shade : kGround) << x << ", " << y;
            }
    }
    DestroyPixMap(&mask);
}

// The floor shadow lies below the feet, not masked by the room: the sprite
// upside down at half its height, its top 2 pixels above the sprite's
// bottom. The sprite's top rows (the only opaque ones) come out at the
// shadow's bottom.
TEST_F(PrimitivesTest, FloorShadowIsAHalfHeightMirrorBelowTheFeet)
{
    mac::PixMapHandle tall = MakePixMap(16, 40, 40);
    for (SInt32 y = 0; y < 40; ++y)
        for (SInt32 x = 0; x < 40; ++x) Pixel(tall, x, y) = y < 10 ? kSpriteBlue : kKey;
    const Rect from{0, 0, 40, 40};
    const Rect to{20, 70, 60, 110};  // over the floor tile and the backdrop
    shadowMode = 1;
    DrawSprite2(tall, dest, nullptr, &from, &to, &clip, 1, -1, nullptr, nullptr, 0, 0, 0);
    shadowMode = 0;
    EXPECT_EQ(shadowRect.top, 58);
    EXPECT_EQ(shadowRect.bottom, 78);
    const UInt16 shade = Shaded(kGround, 16);
    for (SInt32 x : {70, 90, 100, 109}) {
        std::string column;
        for (SInt32 y = 50; y < 85; ++y)
            column += Pixel(dest, x, y) == shade ? '#' : Pixel(dest, x, y) == kGround ? '.' : '?';
        EXPECT_EQ(column, std::string(23, '.') + "#####" + std::string(7, '.')) << x;
    }
    EXPECT_EQ(Pixel(dest, 69, 75), kGround);
    EXPECT_EQ(Pixel(dest, 110, 75), kGround);

    tiledroom::Fill(dest, kGround);
    DrawSprite2(tall, dest, nullptr, &from, &to, &clip, 1, -1, nullptr, nullptr, 0, 0, 0);
    EXPECT_EQ(Pixel(dest, 80, 25), kSpriteBlue);
    EXPECT_EQ(Pixel(dest, 80, 75), kGround);
    DestroyPixMap(&tall);
}

// The two markers cast shadows at half their own alpha.
TEST_F(PrimitivesTest, MarkersCastShadowsAtHalfTheirAlpha)
{
    mac::PixMapHandle savedSpec = specPMAP, savedBuild = buildPMAP;
    specPMAP = sprite;
    buildPMAP = dest;
    OneSpriteFrame picture(Rect{0, 0, 10, 10});
    for (SpriteGH* m : {&trainMARK, &exitMARK}) {
        m->Reset();
        m->frame = picture.frame;
        m->on = 1;
    }
    trainMARK.drawRect = Rect{10, 10, 20, 20};
    trainMARK.spriteColor.alpha = 20;
    exitMARK.drawRect = Rect{40, 10, 50, 20};
    exitMARK.spriteColor.alpha = 31;

    shadowMode = 1;
    DrawMarker();
    shadowMode = 0;
    EXPECT_EQ(Pixel(dest, 20, 20), Shaded(kGround, 10));
    EXPECT_EQ(Pixel(dest, 20, 50), Shaded(kGround, 15));
    EXPECT_EQ(Pixel(dest, 12, 12), kGround);  // no marker in the shadow pass

    trainMARK.on = exitMARK.on = 0;
    tiledroom::Fill(dest, kGround);
    shadowMode = 1;
    DrawMarker();
    shadowMode = 0;
    EXPECT_EQ(Pixel(dest, 20, 20), kGround);
    for (SpriteGH* m : {&trainMARK, &exitMARK}) {
        m->Reset();
        m->frame = nullptr;
    }
    specPMAP = savedSpec;
    buildPMAP = savedBuild;
}

// A missing sheet (a skull jaw placed without a boss pixmap) or a missing
// picture (a frame index past its array) draws nothing in either pass.
TEST_F(PrimitivesTest, MissingSheetOrPictureDrawsNothing)
{
    for (UInt8 pass : {0, 1}) {
        shadowMode = pass;
        DrawSprite(nullptr, dest, nullptr, &src, &dst, &clip, 1, -1, nullptr, nullptr, 0, 0, 0);
        DrawSpriteAlpha(sprite, dest, nullptr, nullptr, &dst, &clip, 1, -1, nullptr, nullptr, 0, 0, 0, nullptr,
                        nullptr);
        DrawSprite2(nullptr, dest, nullptr, &src, &dst, &clip, 1, -1, nullptr, nullptr, 0, 0, 0);
        CopyScaleSpriteRGB(sprite, dest, nullptr, FrameRectAt(splatFRAME, 5), &dst, &clip, 0, -1, nullptr, nullptr, 0,
                           0, 0, nullptr, nullptr, nullptr);
    }
    shadowMode = 0;
    for (SInt32 y = 0; y < 96; ++y)
        for (SInt32 x = 0; x < 128; ++x) ASSERT_EQ(Pixel(dest, x, y), kGround) << x << ", " << y;
}

TEST(CheckedFrames, AnIndexOutsideItsArrayGivesNothing)
{
    SetupFrames();
    // splatFRAME has 5 frames.
    EXPECT_EQ(FrameAt(splatFRAME, 0), &splatFRAME[0]);
    EXPECT_EQ(FrameAt(splatFRAME, 4), &splatFRAME[4]);
    EXPECT_EQ(FrameAt(splatFRAME, 5), nullptr);
    EXPECT_EQ(FrameAt(splatFRAME, -1), nullptr);
    EXPECT_EQ(FrameAt(nullptr, 0), nullptr);
    EXPECT_EQ(FrameRectAt(splatFRAME, 2), &splatFRAME[2].frameRect);
    EXPECT_EQ(FrameRectAt(splatFRAME, 127), nullptr);

    SpriteGH s;
    EXPECT_EQ(SpriteFrameRect(s), nullptr);  // no array yet
    StartAction(s, splatFRAME_ID);
    s.frameIndex = 4;
    EXPECT_EQ(SpriteFrameRect(s), &splatFRAME[4].frameRect);
    s.frameIndex = 5;
    EXPECT_EQ(SpriteFrameRect(s), nullptr);

    const Rect table[3] = {{0, 0, 1, 1}, {0, 1, 1, 2}, {0, 2, 1, 3}};
    EXPECT_EQ(PictRectAt(table, 2), &table[2]);
    EXPECT_EQ(PictRectAt(table, 3), nullptr);
    EXPECT_EQ(PictRectAt(table, -1), nullptr);
    EXPECT_EQ(PictRectAt(nullptr, 4, 0), nullptr);
}

// ---------------------------------------------------------------------------
// Drawing on a plain destination: the splash and leaf drawers, the shadow
// pass and the effects.

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        saved = {buildPMAP, otherPMAP, specPMAP, skyStuffPMAP, enemyPMAP};
        savedGlow = glowFRAME[0].frameRect;
        buildPMAP = MakePixMap(16, 128, 96);
        sheet = MakePixMap(16, 64, 64);
        tiledroom::Fill(buildPMAP, kGround);
        tiledroom::Fill(sheet, kSpriteBlue);
        otherPMAP = specPMAP = skyStuffPMAP = enemyPMAP = sheet;
        glowFRAME[0].frameRect = Rect{0, 0, 40, 40};
        sprite.Reset();
        sprite.frame = ball.frame;
        sprite.drawRect = Rect{40, 40, 60, 60};
        sprite.drawClipRect = viewRECT;
        sprite.glowColor = 0;  // a halo in black still shows
    }
    void TearDown() override
    {
        shadowMode = 0;
        DestroyPixMap(&buildPMAP);
        DestroyPixMap(&sheet);
        buildPMAP = saved[0];
        otherPMAP = saved[1];
        specPMAP = saved[2];
        skyStuffPMAP = saved[3];
        enemyPMAP = saved[4];
        glowFRAME[0].frameRect = savedGlow;
        drawStepTRACE = nullptr;
    }
    // The halo of a 20 x 20 sprite at (40, 40): the 40 x 40 glow picture at
    // three quarters, centred.
    static bool InHalo(SInt32 x, SInt32 y) { return x >= 35 && x < 65 && y >= 35 && y < 65; }

    std::vector<mac::PixMapHandle> saved;
    Rect savedGlow{};
    mac::PixMapHandle sheet = nullptr;
    OneSpriteFrame ball{Rect{0, 0, 20, 20}};
    SpriteGH sprite;
};

TEST_F(EffectsTest, HaloStrengthFollowsTheSpriteAndSkipsTheShadowPass)
{
    const struct Case {
        const char* name;
        SInt16 action;
        SInt8 frameIndex;
        UInt8 wasHit;
        UInt8 shadow;
        SInt16 alpha;  // -1: no halo
    } cases[] = {
        {"glow", 0, 0, 0, 0, 10},
        {"glow", 0, 0, 1, 0, 12},
        {"glow", splatFRAME_ID, 0, 0, 0, 12},
        {"glow", splatFRAME_ID, 2, 1, 0, 8},
        {"glow", splatFRAME_ID, 6, 0, 0, 0},
        {"glow", splatFRAME_ID, 9, 0, 0, 0},
        {"glow", 0, 0, 0, 1, -1},
        {"fireball", 0, 0, 0, 0, 6},
        {"fireball", 0, 0, 1, 0, 8},
        {"fireball", 0, 0, 0, 1, -1},
        {"rock", 0, 0, 0, 0, 20},
        {"rock", 0, 0, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " action " + std::to_string(c.action) + " frame " +
                     std::to_string(c.frameIndex) + " hit " + std::to_string(c.wasHit) + " shadow " +
                     std::to_string(c.shadow));
        tiledroom::Fill(buildPMAP, kGround);
        sprite.action = c.action;
        sprite.frameIndex = c.action == splatFRAME_ID ? c.frameIndex : 0;
        sprite.wasHit = c.wasHit;
        sprite.spriteColor.alpha = std::string(c.name) == "rock" ? 20 : 32;
        rectW = rectH = 0;
        shadowMode = c.shadow;
        if (std::string(c.name) == "glow")
            DrawSprite_Glow(sprite);
        else if (std::string(c.name) == "fireball")
            DrawSprite_Fireball(sprite);
        else
            DrawRockGlow(sprite);
        shadowMode = 0;
        const bool ball = std::string(c.name) == "fireball";
        for (SInt32 y = 30; y < 70; ++y)
            for (SInt32 x = 30; x < 70; ++x) {
                const bool inBall = ball && x >= 40 && x < 60 && y >= 40 && y < 60;
                const UInt16 under = inBall ? kSpriteBlue : kGround;
                const UInt16 expected = c.alpha >= 0 && InHalo(x, y) ? Blended(under, kSpriteBlue, 0, c.alpha) : under;
                ASSERT_EQ(Pixel(buildPMAP, x, y), expected) << x << ", " << y;
            }
        if (c.alpha >= 0) {
            EXPECT_EQ(rectW, 30);
        }
    }
}

TEST_F(EffectsTest, StoneBallKeepsTheSheetItWasDrawnFrom)
{
    for (SInt16 action : {SInt16(stoneballFRAME_ID), SInt16(snakefallFRAME_ID)}) {
        mac::PixMapHandle stones = MakePixMap(16, 64, 64);
        tiledroom::Fill(stones, 0x7C00);
        (action == stoneballFRAME_ID ? skyStuffPMAP : enemyPMAP) = stones;
        sprite.action = action;
        sprite.pixMap = nullptr;
        tiledroom::Fill(buildPMAP, kGround);
        shadowMode = 1;  // painted in the shadow pass too, without its halo
        DrawSprite_Stoneball(sprite, 1);
        shadowMode = 0;
        EXPECT_EQ(sprite.pixMap, stones) << action;
        EXPECT_EQ(Pixel(buildPMAP, 50, 50), 0x7C00) << action;
        EXPECT_EQ(Pixel(buildPMAP, 36, 36), kGround) << action;
        skyStuffPMAP = enemyPMAP = sheet;
        DestroyPixMap(&stones);
    }
}

// On a frame not shown the fireball and the stone ball paint nothing, in
// either pass, halo included; the stone ball still takes its sheet.
TEST_F(EffectsTest, AFrameNotShownPaintsNoFireballOrStoneBall)
{
    const struct Case {
        const char* name;
        SInt16 action;
        void (*draw)(SpriteGH&);
    } cases[] = {
        {"fireball", 0, [](SpriteGH& s) { DrawSprite_Fireball(s); }},
        {"stone ball", SInt16(stoneballFRAME_ID), [](SpriteGH& s) { DrawSprite_Stoneball(s, 1); }},
        {"stoned snake", SInt16(snakefallFRAME_ID), [](SpriteGH& s) { DrawSprite_Stoneball(s, 1); }},
    };
    for (const Case& c : cases)
        for (UInt8 pass : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " shadow pass " + std::to_string(pass));
            tiledroom::Fill(buildPMAP, kGround);
            sprite.action = c.action;
            sprite.pixMap = nullptr;
            drawPAINT = 0;
            shadowMode = pass;
            c.draw(sprite);
            shadowMode = 0;
            drawPAINT = 1;
            if (c.action) {
                EXPECT_EQ(sprite.pixMap, sheet);
            }
            for (SInt32 y = 0; y < 96; ++y)
                for (SInt32 x = 0; x < 128; ++x) ASSERT_EQ(Pixel(buildPMAP, x, y), kGround) << x << ", " << y;
        }
}

// A splat shows frame `frameIndex` of splatFRAME, whatever its own array, and
// nothing past that array's end.
TEST_F(EffectsTest, SplatDrawsFromTheSplatFrames)
{
    const Rect savedSplat = splatFRAME[3].frameRect;
    mac::PixMapHandle creatures = MakePixMap(16, 64, 64);
    tiledroom::Fill(creatures, kKey);
    for (SInt32 y = 20; y < 40; ++y)
        for (SInt32 x = 20; x < 40; ++x) Pixel(creatures, x, y) = 0x03E0;
    enemyPMAP = creatures;
    splatFRAME[3].frameRect = Rect{20, 20, 40, 40};
    sprite.action = splatFRAME_ID;
    for (SInt8 index : {SInt8(3), SInt8(5)}) {
        tiledroom::Fill(buildPMAP, kGround);
        sprite.frameIndex = index;
        DrawSprite_Splat(sprite);
        EXPECT_EQ(Pixel(buildPMAP, 50, 50), index == 3 ? 0x03E0 : kGround) << int(index);
    }
    splatFRAME[3].frameRect = savedSplat;
    enemyPMAP = sheet;
    DestroyPixMap(&creatures);
}

// Splashes and leaves ignore the shadow pass: painted in full, splashes at
// three quarters, leaves at their own alpha.
TEST_F(EffectsTest, SplashesAndLeavesPaintThemselvesInEitherPass)
{
    mac::PixMapHandle leaves = MakePixMap(16, 64, 64);
    tiledroom::Fill(leaves, 0x7C00);
    specPMAP = leaves;
    sprite.spriteColor.alpha = 20;
    for (UInt8 pass : {0, 1}) {
        tiledroom::Fill(buildPMAP, kGround);
        shadowMode = pass;
        DrawSprite_Splash(sprite);
        EXPECT_EQ(Pixel(buildPMAP, 45, 45), Blended(kGround, kSpriteBlue, -1, 24)) << int(pass);
        DrawSprite_Leaves(sprite);
        EXPECT_EQ(Pixel(buildPMAP, 45, 45), Blended(Blended(kGround, kSpriteBlue, -1, 24), 0x7C00, -1, 20))
            << int(pass);
        EXPECT_EQ(Pixel(buildPMAP, 60, 45), kGround) << int(pass);
    }
    specPMAP = sheet;
    DestroyPixMap(&leaves);
}

TEST_F(EffectsTest, ShadowPassRunsTheCastersInOrderWhenShadowsAreOn)
{
    const std::vector<std::string> casters = {"DrawDoor()",         "DrawRopeWinch()",  "DrawSwitch()",
                                              "DrawTraps(0)",       "DrawTraps(1)",     "DrawMorvask_Sitting()",
                                              "DrawMorvask_Back()", "DrawMorvask()",    "DrawAldous()",
                                              "DrawMugs()",         "DrawItems(0)",     "DrawLifts()",
                                              "DrawRopes()",        "DrawChandelier()", "DrawWeaponsA()",
                                              "DrawWeaponsB()",     "DrawRocks()",      "DrawBoulders()",
                                              "DrawHero()",         "DrawHenchmen()",   "DrawSkullJaw()",
                                              "DrawEnemies()",      "DrawGuards()",     "DrawMutants()",
                                              "DrawGargoyle()"};
    static std::vector<std::string> steps;
    static bool allInShadow;
    drawStepTRACE = [](const char* step) {
        steps.emplace_back(step);
        allInShadow = allInShadow && shadowMode == 1;
    };
    const UInt8 savedShadows = PREFS.spriteShadows, savedSpace = spaceLevel;
    const struct {
        UInt8 shadows, space;
        bool runs;
    } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
    for (const auto& c : cases) {
        steps.clear();
        allInShadow = true;
        PREFS.spriteShadows = c.shadows;
        spaceLevel = c.space;
        DrawShadows();
        EXPECT_EQ(steps, c.runs ? casters : std::vector<std::string>{}) << int(c.shadows) << int(c.space);
        EXPECT_TRUE(allInShadow);
        EXPECT_EQ(shadowMode, 0);
    }
    PREFS.spriteShadows = savedShadows;
    spaceLevel = savedSpace;
}

}  // namespace
