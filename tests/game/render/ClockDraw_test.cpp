// The clocks' hands, the laboratory's door signs, the sparks at the view's
// edges, the bomb-fire lights, the fireplace and the dizzy stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "game/render/Drawers.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/render/HeroDraw.h"
#include "game/render/Ripple.h"
#include "game/render/SpriteDraw.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/game/render/TiledRoomFixture.h"

namespace {

using rendertest::Fill;
using rendertest::PixelAt;
using rendertest::Rgb15;
using rendertest::SavePicture;

constexpr UInt16 kClockGround = Rgb15(4, 8, 4);
constexpr UInt16 kFace = Rgb15(28, 28, 24);  // the clock face (not the key colour)

// One frame of `w` x `h` at the sheet's top-left.
struct OneFrame {
    OneFrame(SInt16 w, SInt16 h)
    {
        frame[0].frameRect = Rect{0, 0, h, w};
        frame[0].SetArraySize(1);
        frame[0].SetFrameCount(1);
    }
    Frame frame[1];
};

class ClockDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        pixmaps.Make(&buildPMAP, Rect{0, 0, 120, 160}, kClockGround);
        pixmaps.Make(&backPMAP, Rect{0, 0, 160, 160}, kClockGround);
        savedView = viewRECT;
        viewRECT = Rect{0, 0, 120, 160};
        savedTime = gameTIME;
        savedLevel = APPL.level;
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 0;
        for (UInt32 i = 0; i < _SPEC.Size(); ++i) _SPEC[i].on = 0;
        for (UInt32 i = 0; i < _SPARK.Size(); ++i) _SPARK[i].on = 0;
        clockON = 0;
        shadowMode = 0;
        drawPAINT = 1;
    }
    void TearDown() override
    {
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 0, _EXTRA[i].frame = nullptr;
        for (UInt32 i = 0; i < _SPEC.Size(); ++i) _SPEC[i].on = 0, _SPEC[i].frame = nullptr;
        for (UInt32 i = 0; i < _SPARK.Size(); ++i) _SPARK[i].on = 0;
        clockON = 0;
        drawPAINT = 1;
        gameTIME = savedTime;
        viewRECT = savedView;
        APPL.level = savedLevel;
    }

    rendertest::SwappedPixMaps pixmaps;
    Rect savedView{};
    Time savedTime{};
    Level* savedLevel = nullptr;
};

// Whether a hand darkened the pixel: the face there is no longer as drawn.
bool Hand(int x, int y)
{
    return PixelAt(buildPMAP, x, y) != kFace;
}

// At 3:00 and 15:00 the hour hand points right and the minute hand up (the
// hour hand runs on a twelve-hour dial); at 9:30 the hour hand points left
// and a little up, the minute hand down. Both clocks: the wall clock's
// hands are lines of 10 and 15 doubled pixels, the tower clock's triangles
// of 40 and 56.
TEST_F(ClockDrawTest, HandsPointAtTheTime)
{
    mac::PixMapHandle faces = pixmaps.Make(&otherPMAP, Rect{0, 0, 64, 64}, kFace);
    OneFrame face(32, 32);
    const struct Case {
        const char* name;
        SInt8 hour, minute;
        bool tower;
        // Offsets from the face's centre (in the face's pixels) that the
        // hands cover and that they leave.
        std::pair<int, int> covered[2], left[2];
    } cases[] = {
        {"wall 3:00", 3, 0, false, {{4, 0}, {-1, -6}}, {{-4, 0}, {0, 5}}},
        {"wall 15:00", 15, 0, false, {{4, 0}, {-1, -6}}, {{-4, 0}, {0, 5}}},
        {"wall 9:30", 9, 30, false, {{-3, -1}, {-1, 6}}, {{4, 0}, {0, -6}}},
        {"tower 3:00", 3, 0, true, {{15, 0}, {0, -22}}, {{-8, 0}, {0, 8}}},
        {"tower 15:00", 15, 0, true, {{15, 0}, {0, -22}}, {{-8, 0}, {0, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(buildPMAP, kFace);
        gameTIME.Set(c.hour, c.minute, 0);
        int ch, cv;
        if (c.tower) {
            clockRECT = Rect{20, 40, 84, 104};  // 64 x 64
            clockON = 1;
            DrawTowerClock();
            clockON = 0;
            ch = 72;
            cv = 52;
        } else {
            SpriteGH& clock = _EXTRA[12];
            clock.Reset();
            clock.action = wallclockFRAME_ID;
            clock.frame = face.frame;
            clock.pixMap = faces;
            clock.drawRect = Rect{40, 60, 72, 92};
            clock.drawClipRect = viewRECT;
            clock.on = 1;
            DrawClock();
            clock.on = 0;
            EXPECT_EQ(extraNum, -1);
            ch = 76;
            cv = 56;
        }
        SavePicture(buildPMAP, Rect{0, 0, 120, 160}, std::string("clock ") + c.name);
        for (auto [dh, dv] : c.covered) EXPECT_TRUE(Hand(ch + dh, cv + dv)) << dh << ", " << dv;
        for (auto [dh, dv] : c.left) EXPECT_FALSE(Hand(ch + dh, cv + dv)) << dh << ", " << dv;
        // Nothing outside the face.
        EXPECT_EQ(PixelAt(buildPMAP, 10, 10), kFace);
    }
}

// The shadow pass draws the face's shadow only, never the hands.
TEST_F(ClockDrawTest, NoHandsInTheShadowPass)
{
    OneFrame face(32, 32);
    SpriteGH& clock = _EXTRA[3];
    clock.Reset();
    clock.action = wallclockFRAME_ID;
    clock.frame = face.frame;
    clock.pixMap = nullptr;  // no sheet: no face, nothing to shade
    clock.drawRect = Rect{40, 60, 72, 92};
    clock.on = 1;
    Fill(buildPMAP, kFace);
    gameTIME.Set(3, 0, 0);
    shadowMode = 1;
    DrawClock();
    shadowMode = 0;
    for (int x = 60; x < 92; ++x) ASSERT_EQ(PixelAt(buildPMAP, x, 56), kFace) << x;
}

// A spark on the view's left or top edge is drawn; one on its right or
// bottom edge (outside) dies, drawn or not.
TEST_F(ClockDrawTest, SparksDieOnTheViewsRightAndBottomEdges)
{
    APPL.level = nullptr;  // room pixels are view pixels
    viewRECT = Rect{10, 20, 50, 60};
    const UInt16 white = Rgb15(31, 31, 31);
    const struct Case {
        const char* name;
        SInt16 h, v;
        bool lives;
    } cases[] = {
        {"left edge", 20, 30, true},   {"top edge", 40, 10, true},     {"inside", 59, 49, true},
        {"right edge", 60, 30, false}, {"bottom edge", 40, 50, false}, {"beyond the left", 19, 30, false},
    };
    for (UInt8 paint : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (paint ? "" : ", not painted"));
            Fill(buildPMAP, kClockGround);
            Spark& s = _SPARK[UInt32(1000)];
            s.on = 1;
            s.h = (SInt32(c.h) << 8) | 0x80;  // the fraction is dropped
            s.v = (SInt32(c.v) << 8) | 0xFF;
            s.color.red = s.color.green = s.color.blue = 31;
            s.color.alpha = 32;
            drawPAINT = paint;
            DrawSparks();
            drawPAINT = 1;
            EXPECT_EQ(s.on, c.lives ? 1 : 0);
            EXPECT_EQ(s.drawH, c.h);
            EXPECT_EQ(s.drawV, c.v);
            EXPECT_EQ(PixelAt(buildPMAP, c.h, c.v), c.lives && paint ? white : kClockGround);
            EXPECT_EQ(sparkNum, -1);
        }
    }
    // Half its alpha: blended half way.
    Spark& s = _SPARK[UInt32(0)];
    s.on = 1;
    s.h = 30 << 8;
    s.v = 20 << 8;
    s.color.red = 31;
    s.color.green = s.color.blue = 0;
    s.color.alpha = 16;
    Fill(buildPMAP, Rgb15(1, 8, 4));
    DrawSparks();
    EXPECT_EQ(PixelAt(buildPMAP, 30, 20), Rgb15(16, 4, 2));
}

// A bomb fire lights up from its third picture on, brighter from its
// fourth; its hit flag follows.
TEST_F(ClockDrawTest, BombFiresLightUpFromTheirThirdPicture)
{
    pixmaps.MakeWithAlpha(&skyStuffPMAP, Rect{0, 0, 64, 64}, Rgb15(31, 31, 31));
    {
        mac::PixMapHandle alpha = GetPixMapAlpha(skyStuffPMAP);
        const mac::PixMap& a = **alpha;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) a.baseAddr[y * (a.rowBytes & 0x3FFF) + x] = 32;
    }
    const Rect savedGlow = glowFRAME[0].frameRect;
    glowFRAME[0].frameRect = Rect{0, 0, 40, 40};
    const struct Case {
        SInt8 frame;
        UInt8 hit;     // afterwards
        SInt16 alpha;  // -1: no light
    } cases[] = {{1, 7, -1}, {2, 0, 8}, {3, 1, 16}, {5, 1, 16}};
    for (const Case& c : cases) {
        Fill(buildPMAP, kClockGround);
        SpriteGH& fire = _SPEC[9];
        fire.Reset();
        StartAction(fire, bombfireFRAME_ID);
        fire.frameIndex = c.frame;
        fire.wasHit = 7;
        fire.glowColor = 0;
        fire.drawRect = Rect{40, 60, 60, 80};
        fire.on = 1;
        DrawLights();
        EXPECT_EQ(fire.wasHit, c.hit) << int(c.frame);
        // The 30 x 30 halo centred on the fire: (55, 35) to (85, 65).
        UInt16 lit = kClockGround;
        if (c.alpha >= 0) {
            mac::PixMapHandle one = nullptr;
            const Rect r{0, 0, 1, 1};
            CreatePixMap(16, &one, &r, 1, 0, 1);
            Fill(one, kClockGround);
            mac::PixMapHandle src = nullptr;
            CreatePixMap(16, &src, &r, 1, 0, 1);
            Fill(src, 0);
            CopySpriteRGB(src, one, nullptr, &r, &r, nullptr, 0, 0, nullptr, TempRGBA(32, 32, 32, UInt16(c.alpha)), 0,
                          0, 0, nullptr, nullptr, nullptr);
            lit = PixelAt(one, 0, 0);
            DestroyPixMap(&one);
            DestroyPixMap(&src);
        }
        EXPECT_EQ(PixelAt(buildPMAP, 56, 50), lit) << int(c.frame);
        EXPECT_EQ(PixelAt(buildPMAP, 54, 50), kClockGround) << int(c.frame);
        fire.on = 0;
    }
    EXPECT_EQ(specNum, -1);
    glowFRAME[0].frameRect = savedGlow;
}

// The back fire is copied onto the fireplace grown by 8 px left, right
// and up, its white left out, once the stage is above 1; the flames are
// rippled and drawn a quarter turn round.
TEST_F(ClockDrawTest, FireplaceBackFireAndRippledFlames)
{
    pixmaps.MakeWithAlpha(&tempPMAP, Rect{0, 0, 64, 64}, Rgb15(31, 31, 31));
    const Fireplace saved = FPLACE;
    const UInt16 fire = Rgb15(31, 12, 0), flames = Rgb15(31, 28, 0);
    Fill(tempPMAP, Rect{0, 0, 26, 36}, fire);  // the back fire, its last row and column white
    Fill(tempPMAP, Rect{40, 0, 60, 10}, flames);
    FPLACE.on = 1;
    FPLACE.flameRect = Rect{40, 60, 60, 80};   // 20 x 20 in the view
    FPLACE.backFireRect = Rect{0, 0, 28, 36};  // 36 x 28, as big as the grown rect
    FPLACE.rippleRect = Rect{40, 0, 60, 20};   // lying on its side: 20 wide, 20 high
    FPLACE.alphaPixMap = nullptr;
    for (UInt8 stage : {1, 2}) {
        Fill(buildPMAP, kClockGround);
        FPLACE.stage = stage;
        DrawFireplace_A();
        EXPECT_EQ(PixelAt(buildPMAP, 52, 32), stage > 1 ? fire : kClockGround);  // the grown rect's top-left
        EXPECT_EQ(PixelAt(buildPMAP, 87, 57), stage > 1 ? fire : kClockGround);
        EXPECT_EQ(PixelAt(buildPMAP, 87, 59), kClockGround);  // its white bottom rows
        EXPECT_EQ(PixelAt(buildPMAP, 51, 32), kClockGround);
        EXPECT_EQ(PixelAt(buildPMAP, 88, 40), kClockGround);
        const Rect unchanged{40, 60, 60, 80};
        EXPECT_TRUE(mac::EqualRect(&FPLACE.flameRect, &unchanged));
    }
    Fill(buildPMAP, kClockGround);
    DrawFireplace_B();
    SavePicture(buildPMAP, Rect{0, 0, 120, 160}, "fireplace flames");
    // The source's left ten columns (flames) turned a quarter round
    // clockwise become the top ten rows.
    EXPECT_EQ(PixelAt(buildPMAP, 70, 42), flames);
    EXPECT_EQ(PixelAt(buildPMAP, 70, 57), Rgb15(31, 31, 31));
    FPLACE = saved;
}

// The stars hover over the hero's head, swaying with his staggering
// frames; with drawPAINT clear nothing is painted.
TEST_F(ClockDrawTest, DizzyStarsSwayOverTheHead)
{
    pixmaps.Make(&heroPMAP, Rect{0, 0, 64, 64}, Rgb15(31, 31, 31));
    Rect savedStars[3];
    std::copy(std::begin(starsPICT), std::end(starsPICT), savedStars);
    const UInt16 colours[3] = {Rgb15(31, 0, 0), Rgb15(0, 31, 0), Rgb15(0, 0, 31)};
    for (int k = 0; k < 3; ++k) {
        starsPICT[k] = Rect{0, SInt16(16 * k), 12, SInt16(16 * k + 16)};
        Fill(heroPMAP, starsPICT[k], colours[k]);
    }
    Hero hero;
    hero.drawRect = Rect{60, 100, 80, 110};  // 10 x 20: stars at (97, 46) to (113, 58)
    const struct Case {
        SInt8 frame, facing, picture;
        UInt8 paint;
        int left;  // -1: none
    } cases[] = {
        {0, 1, 0, 1, 97}, {1, 1, 1, 1, 99}, {1, -1, 2, 1, 95}, {5, 1, 0, 1, 95}, {6, -1, 1, 1, 99}, {0, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + " facing " + std::to_string(c.facing));
        Fill(buildPMAP, kClockGround);
        hero.frameIndex = c.frame;
        hero.facing = c.facing;
        hero.conditionFlags[kCondStarsFrame] = UInt8(c.picture);
        drawPAINT = c.paint;
        DrawDizzyStars(hero);
        drawPAINT = 1;
        if (c.left < 0) {
            EXPECT_EQ(PixelAt(buildPMAP, 105, 50), kClockGround);
            continue;
        }
        EXPECT_EQ(PixelAt(buildPMAP, c.left, 46), colours[c.picture]);
        EXPECT_EQ(PixelAt(buildPMAP, c.left + 15, 57), colours[c.picture]);
        EXPECT_EQ(PixelAt(buildPMAP, c.left - 1, 50), kClockGround);
        EXPECT_EQ(PixelAt(buildPMAP, c.left + 16, 50), kClockGround);
        EXPECT_EQ(PixelAt(buildPMAP, c.left + 5, 58), kClockGround);
    }
    std::copy(std::begin(savedStars), std::end(savedStars), starsPICT);
}

// ---------------------------------------------------------------------------
// The door signs, in the tiled room: layer 3's sign pieces name the custom
// levels slots.

class DoorSignTest : public tiledroom::TiledRoomTest {
protected:
    void SetUp() override
    {
        TiledRoomTest::SetUp();
        savedBuild = buildPMAP;
        buildPMAP = dest;
        savedLab = levelEXTRA.inLaboratory;
        savedNoSave = heroFILE.noSave;
        savedMirror = heroFILE.videoFlipH;
        if (heroFILE.customLevelsName.Size() < 4) heroFILE.customLevelsName.ManualInit(4);
        std::copy(heroFILE.customLevelsName[1], heroFILE.customLevelsName[1] + sizeof(Str255), savedName);
        const unsigned char name[] = "\x08MY ROOMS";
        std::copy(name, name + 9, heroFILE.customLevelsName[1]);
        room.SetPiece(3, 4, 15563);  // slot 1, beside the cell at (0, 32)
        clockON = 0;
    }
    void TearDown() override
    {
        std::copy(savedName, savedName + sizeof(savedName), heroFILE.customLevelsName[1]);
        levelEXTRA.inLaboratory = savedLab;
        heroFILE.noSave = savedNoSave;
        heroFILE.videoFlipH = savedMirror;
        buildPMAP = savedBuild;
        TiledRoomTest::TearDown();
    }
    // The sign's text rect: 4 px right of the cell, 25 above its top.
    static constexpr Rect kText{7, 36, 39, 92};
    int GreenPixels() const
    {
        int n = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x) {
                const UInt16 p = tiledroom::Pixel(dest, x, y);
                if (p == tiledroom::kGround) continue;
                EXPECT_TRUE(x >= kText.left && x < kText.right && y >= kText.top && y < kText.bottom) << x << ", " << y;
                if (((p >> 10) & 31) == 0 && (p & 31) == 0 && ((p >> 5) & 31) >= 19) ++n;
            }
        return n;
    }

    rendertest::SwappedPixMaps pixmaps;
    mac::PixMapHandle savedBuild = nullptr;
    UInt8 savedLab = 0, savedNoSave = 0, savedMirror = 0;
    Str255 savedName{};
};

TEST_F(DoorSignTest, SignsShowInTheLaboratoryOutsideDemosAndLeaveTheSeed)
{
    const struct Case {
        const char* name;
        UInt8 lab, noSave;
        bool shown;
    } cases[] = {
        {"laboratory", 1, 0, true},
        {"another room", 0, 0, false},
        {"a demo records or plays", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiledroom::Fill(dest, tiledroom::kGround);
        levelEXTRA.inLaboratory = c.lab;
        heroFILE.noSave = c.noSave;
        mainSEED = 12345;
        DrawTowerClock();
        DrawTowerClock();
        EXPECT_EQ(mainSEED, 12345u);
        EXPECT_EQ(GreenPixels() > 0, c.shown);
        if (c.shown) SavePicture(dest, Rect{0, 0, 96, 128}, "door sign");
    }
}

// In the mirror mode the sign is drawn turned round, so that it reads
// right once the whole view is mirrored.
TEST_F(DoorSignTest, MirroredSignIsTurnedRound)
{
    pixmaps.Make(&savePMAP, Rect{0, 0, 96, 128}, 0);
    const Rect savedMain = mainRECT;
    mainRECT = Rect{0, 0, 480, 640};  // the copies are clipped to the screen
    levelEXTRA.inLaboratory = 1;
    heroFILE.noSave = 0;
    auto shape = [&] {
        std::string s;
        for (int y = kText.top; y < kText.bottom; ++y)
            for (int x = kText.left; x < kText.right; ++x)
                s += tiledroom::Pixel(dest, x, y) == tiledroom::kGround ? '.' : '#';
        return s;
    };
    tiledroom::Fill(dest, tiledroom::kGround);
    heroFILE.videoFlipH = 0;
    DrawTowerClock();
    const std::string plain = shape();
    tiledroom::Fill(dest, tiledroom::kGround);
    heroFILE.videoFlipH = 1;
    DrawTowerClock();
    const std::string mirrored = shape();
    const int w = kText.right - kText.left;
    std::string turned = plain;
    for (int y = 0; y < kText.bottom - kText.top; ++y)
        for (int x = 0; x < w; ++x) turned[std::size_t(y * w + x)] = plain[std::size_t(y * w + (w - 1 - x))];
    EXPECT_NE(plain.find('#'), std::string::npos);
    EXPECT_EQ(mirrored, turned);
    mainRECT = savedMain;
}

}  // namespace
