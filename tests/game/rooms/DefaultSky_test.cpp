// The default day/night sky of a room without a sky map, and the sky cover
// redrawn over a sky object through the sky's alpha: with the built
// pictures and the home file's alpha ramp.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "game/render/GameClock.h"
#include "game/render/SkyLayers.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomBackdrop.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "platform/Files.h"
#include "tests/Strict.h"
#include "tests/game/BuiltData.h"
#include "tests/game/RoomFixture.h"

namespace {

namespace fs = std::filesystem;
const std::string kData = GH3_DATA_FOLDER;
constexpr OSType kPictType = mac::FourCC("PICT");

class DefaultSky : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kData + "/GH3 Graphics")) GH3_MISSING() << "no built data at " << kData;
        savedGraphics = grafxFILE;
        savedHome = homeFILE;
        savedMain = mainRECT;
        opened = true;
        ASSERT_TRUE(OpenBuiltFile(grafxFILE, kData + "/GH3 Graphics"));
        ASSERT_TRUE(OpenBuiltFile(home, kData + "/Gloamhold 3.rsrc"));
        homeFILE = home;
        mainRECT = Rect{0, 0, 480, 640};
        const Rect screen{0, 0, 480, 640};
        for (mac::PixMapHandle& p : mainLEVEL.sky.skyPmap) ASSERT_EQ(CreatePixMap2(16, &p, &screen, 1, 0, 1), 0);
        ASSERT_EQ(CreatePixMap2(16, &scene, &screen, 1, 0, 1), 0);
        std::swap(scene, scenePMAP);
        ASSERT_EQ(CreatePixMap2(16, &reference, &screen, 1, 0, 1), 0);
        Enter("Somewhere");
    }
    void TearDown() override
    {
        if (!opened) return;
        for (mac::PixMapHandle& p : mainLEVEL.sky.skyPmap) DestroyPixMap(&p);
        for (mac::PixMapHandle& p : mainLEVEL.sky.skyAlphaPmap) p = nullptr;
        std::swap(scene, scenePMAP);
        DestroyPixMap(&scene);
        DestroyPixMap(&reference);
        CloseFile(&grafxFILE);
        grafxFILE = savedGraphics;
        homeFILE = savedHome;
        CloseFile(&home);
        mainRECT = savedMain;
        mainLEVEL.builtIn = 0;
        levelNAME[0] = 0;
        mainLEVEL.SetBackProc_Clip(nullptr);
        mainLEVEL.SetBackProc_NoClip(nullptr);
        mainLEVEL.sky.Init();
    }
    void Enter(const char* name)
    {
        CToPStr(name, levelNAME);
        mainLEVEL.builtIn = 1;
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) mainLEVEL.SetPiece(8, cell, 0);
        for (mac::PixMapHandle p : mainLEVEL.sky.skyPmap) SetPixMapInUse(p, 0);
        const unsigned char none[1] = {0};
        for (mac::PixMapHandle p : mainLEVEL.sky.skyPmap) SetPixMapPictName(p, none);
    }
    static UInt16 Px(mac::PixMapHandle p, SInt32 x, SInt32 y)
    {
        return reinterpret_cast<const UInt16*>(mac::GetPixBaseAddr(p) + y * mac::GetPixRowBytes(p))[x];
    }
    static UInt8 Alpha(mac::PixMapHandle p, SInt32 x, SInt32 y)
    {
        mac::PixMapHandle a = GetPixMapAlpha(p);
        return reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(a) + y * mac::GetPixRowBytes(a))[x];
    }
    // The day sky drawn at its own place, for comparison.
    void DrawReference()
    {
        PushFile();
        SwitchFile(&grafxFILE);
        PlacePicture_Point(kPictType, "Day Sky"_p, reference, 0, 0, nullptr, nullptr);
        PlacePicture_Point(kPictType, "Horizon (alpha)"_p, GetPixMapAlpha(reference), 0, 0, nullptr, nullptr);
        PopFile();
    }

    RoomFixture room{20, 15};
    FileClass home, savedGraphics, savedHome;
    Rect savedMain{};
    bool opened = false;
    mac::PixMapHandle scene = nullptr, reference = nullptr;
};

TEST_F(DefaultSky, RoomsGetTheDriftingDaySkyWithTheHorizonAlphaAtTheirRow)
{
    DrawReference();
    const struct {
        const char* room;
        UInt8 tall;
        bool tallPiece;
        SInt16 horizon;
        SInt16 alphaRow;
        SInt16 pictureShift;
    } cases[] = {
        {"Somewhere", 0, false, 440, 96, 0},
        {"Somewhere", 0, true, 426, 10, 64},  // the tall-sky piece asks for it
        {"Somewhere", 1, false, 426, 10, 64},
        {"Hedge Maze", 1, false, 416, 0, 64},
    };
    for (const auto& c : cases) {
        Enter(c.room);
        if (c.tallPiece) mainLEVEL.SetPiece(8, 17, kTallSkyPiece);
        SkyMap& sky = mainLEVEL.sky;
        sky.driftOffH = 12345;
        sky.driftOffV = sky.driftPosV = 999;
        sky.scrollH = sky.scrollV = 0.7;
        inLABY = 1;
        mac::PixMapHandle alpha1 = GetPixMapAlpha(sky.skyPmap[1]);
        mac::GetPixBaseAddr(alpha1)[320] = 77;  // to be painted over
        SetupDefaultSkyMap(c.tall);
        const std::string what = std::string(c.room) + " tall " + std::to_string(c.tall);
        EXPECT_EQ(sky.horizon, c.horizon) << what;
        // The pictures, 64 rows higher for the tall sky, whose bottom 64 rows
        // repeat the 64 above them.
        for (SInt16 y : {0, 100, 351})
            EXPECT_EQ(Px(sky.skyPmap[0], 320, y), Px(reference, 320, y + c.pictureShift)) << what << " row " << y;
        if (c.pictureShift) {
            EXPECT_EQ(Px(sky.skyPmap[0], 7, 470), Px(sky.skyPmap[0], 7, 406)) << what;
        }
        // The horizon alpha starts at its row over the painted alpha.
        const UInt8 painted = Alpha(sky.skyPmap[1], 320, 0);
        EXPECT_NE(painted, 77) << what;
        for (SInt16 k : {0, 50, 100, 150})
            EXPECT_EQ(Alpha(sky.skyPmap[0], 320, c.alphaRow + k), Alpha(reference, 320, k)) << what << " row " << k;
        EXPECT_NE(Alpha(reference, 320, 100), painted);
        if (c.alphaRow > 0) {
            EXPECT_EQ(Alpha(sky.skyPmap[0], 320, c.alphaRow - 1), painted) << what;
        }
        EXPECT_EQ(sky.hasAlpha[0], 1);
        EXPECT_EQ(sky.hasAlpha[1] + sky.hasAlpha[2] + sky.hasAlpha[3], 0);
        EXPECT_EQ(sky.wrapW, 640);
        EXPECT_EQ(sky.wrapH, 480);
        EXPECT_EQ(sky.skyRect, (Rect{0, 0, 480, 640}));
        EXPECT_EQ(sky.scrollH, 0.0);
        EXPECT_EQ(sky.scrollV, 0.0);
        EXPECT_EQ(sky.driftH, -0.5);
        EXPECT_EQ(sky.driftV, 0.0);
        EXPECT_EQ(sky.driftOffH, 12345) << "the x drift carries on from room to room";
        EXPECT_EQ(sky.driftOffV, 0);
        EXPECT_EQ(sky.driftPosV, 0);
        EXPECT_EQ(sky.multi, 1);
        EXPECT_EQ(sky.dayCycle, 1);
        EXPECT_EQ(inLABY, 0);
        EXPECT_EQ(mainLEVEL.backProcClip, &BackProc_Clip);
        EXPECT_EQ(mainLEVEL.backProcNoClip, &BackProc_NoClip);
    }
}

TEST_F(DefaultSky, APictureInUseKeepsItsAlphaButTheHorizonIsStillDrawn)
{
    SetupDefaultSkyMap(0);
    // Mark the alpha, then enter again with the day pixmap in use.
    mac::PixMapHandle alpha = GetPixMapAlpha(mainLEVEL.sky.skyPmap[0]);
    reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(alpha))[5] = 77;
    const UInt8 otherAlpha = Alpha(mainLEVEL.sky.skyPmap[1], 5, 0);
    SetPixMapInUse(mainLEVEL.sky.skyPmap[0], 1);
    SetupDefaultSkyMap(0);
    EXPECT_EQ(Alpha(mainLEVEL.sky.skyPmap[0], 5, 0), 77) << "no alpha painted";
    EXPECT_EQ(Alpha(mainLEVEL.sky.skyPmap[1], 5, 0), otherAlpha);
    EXPECT_EQ(mainLEVEL.sky.hasAlpha[0], 1);
    EXPECT_EQ(mainLEVEL.sky.horizon, 440);
}

TEST_F(DefaultSky, TheSkyCoverRedrawsTheDriftedSkyAndWrapsAtItsEdges)
{
    SetupDefaultSkyMap(0);
    SkyMap& sky = mainLEVEL.sky;
    mac::PixMapHandle alpha = GetPixMapAlpha(sky.skyPmap[0]);
    for (SInt32 y = 0; y < 480; ++y)
        std::memset(mac::GetPixBaseAddr(alpha) + y * mac::GetPixRowBytes(alpha), 32, 640);  // opaque
    for (SInt32 y = 0; y < 480; ++y)
        for (SInt32 x = 0; x < 640; ++x)
            reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(scenePMAP) + y * mac::GetPixRowBytes(scenePMAP))[x] =
                UInt16(((y & 31) << 10) | x);
    mac::PixMapHandle build = nullptr;
    const Rect screen{0, 0, 480, 640};
    ASSERT_EQ(CreatePixMap(16, &build, &screen, 1, 0, 0), 0);
    std::swap(build, buildPMAP);
    const auto savedDepth = APPL.gameDepth;
    APPL.gameDepth = 16;
    mainLEVEL.levelX = mainLEVEL.levelY = 0;
    mainLEVEL.SetDestRect(&viewRECT);
    mainLEVEL.PrepareTempPmap(1);
    auto scene = [](SInt32 x, SInt32 y) { return UInt16(((y & 31) << 10) | x); };

    const struct {
        Rect r;
        SInt32 driftH, driftV;
        SInt16 x, y;    // a pixel of r
        SInt16 sx, sy;  // the sky pixel it shows
    } cases[] = {
        {{100, 200, 110, 210}, 100, 0, 205, 105, 305, 105},
        {{50, 630, 60, 640}, 5, 0, 632, 55, 637, 55},  // before the right edge
        {{50, 630, 60, 640}, 5, 0, 637, 55, 2, 55},    // past it: from column 0
        {{0, 630, 10, 640}, 5, 475, 637, 7, 2, 2},     // past the corner
        {{0, 630, 10, 640}, 5, 475, 632, 2, 637, 477},
        {{0, 630, 10, 640}, 5, 475, 637, 2, 2, 477},
        {{0, 630, 10, 640}, 5, 475, 632, 7, 637, 2},
    };
    for (const auto& c : cases) {
        sky.driftOffH = c.driftH * 256;
        sky.driftOffV = c.driftV * 256;
        reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(buildPMAP) + c.y * mac::GetPixRowBytes(buildPMAP))[c.x] = 0;
        DrawSkyAlpha(&c.r);
        EXPECT_EQ(Px(buildPMAP, c.x, c.y), scene(c.sx, c.sy)) << c.x << ", " << c.y;
    }
    // A sky map whose other pictures carry alpha draws through the scene's
    // alpha, blended afresh from the band's two alpha pictures: both
    // transparent here, so the cover leaves the frame even where the scene's
    // alpha was opaque, and the scene's alpha is rewritten only near the
    // object.
    {
        const Rect r{100, 200, 110, 210};
        sky.driftOffH = sky.driftOffV = 0;
        mac::PixMapHandle sceneAlpha = GetPixMapAlpha(scenePMAP);
        sky.sceneAlphaPmap = sceneAlpha;
        for (int pict : {1, 2}) {
            mac::PixMapHandle a = GetPixMapAlpha(sky.skyPmap[pict]);
            for (SInt32 y = 0; y < 480; ++y) std::memset(mac::GetPixBaseAddr(a) + y * mac::GetPixRowBytes(a), 0, 640);
        }
        for (SInt32 y = 0; y < 480; ++y)
            std::memset(mac::GetPixBaseAddr(sceneAlpha) + y * mac::GetPixRowBytes(sceneAlpha), 32, 640);
        Handle marker = mac::NewHandle(4);
        sky.alphaPict[1] = reinterpret_cast<mac::PicHandle>(marker);
        sky.name[0] = 1;
        sky.name[1] = 'X';
        const SInt8 savedPrev = prevSkyNum, savedNext = nextSkyNum;
        const UInt8 savedFade = skyFade;
        prevSkyNum = 1;
        nextSkyNum = 2;
        skyFade = 128;
        reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(buildPMAP) + 105 * mac::GetPixRowBytes(buildPMAP))[205] = 0;
        DrawSkyAlpha(&r);
        EXPECT_EQ(Px(buildPMAP, 205, 105), 0);
        EXPECT_EQ(mac::GetPixBaseAddr(sceneAlpha)[105 * mac::GetPixRowBytes(sceneAlpha) + 205], 0);
        EXPECT_EQ(mac::GetPixBaseAddr(sceneAlpha)[300 * mac::GetPixRowBytes(sceneAlpha) + 400], 32);
        prevSkyNum = savedPrev;
        nextSkyNum = savedNext;
        skyFade = savedFade;
        sky.alphaPict[1] = nullptr;
        sky.name[0] = 0;
        sky.sceneAlphaPmap = nullptr;
        mac::DisposeHandle(marker);
    }
    // Without picture 0's alpha nothing is drawn.
    sky.hasAlpha[0] = 0;
    reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(buildPMAP))[3] = 0;
    const Rect r{0, 0, 10, 10};
    DrawSkyAlpha(&r);
    EXPECT_EQ(Px(buildPMAP, 3, 0), 0);

    std::swap(build, buildPMAP);
    DestroyPixMap(&build);
    APPL.gameDepth = savedDepth;
}

}  // namespace
