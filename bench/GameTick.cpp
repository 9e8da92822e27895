// One full game tick (the animation tick, the logic tick and the drawn frame
// of the frame driver) in a 60 x 40 cell room built in code, with every
// sprite of every pool switched on and the hero running, so that the camera
// moves every step; each tick then draws the room's view, all nine layers,
// into a 640 x 480 16-bit build pixmap. The room has one piece set of 128
// pieces of 32 x 32 pixels: opaque pieces, pieces with key-colour holes and
// empty cells, denser in the layers below the first drawn one (which the
// view caches) than above it. The engine is set up as the game starts it as
// far as the room needs: its home file is the application's resource file
// in the data folder the build makes (GH3_DATA_FOLDER), which holds the
// alpha pixmaps' grey ramp. The counters give the microseconds per tick and
// that time as a share of the 33.3 ms frame period of "Enhanced FPS"
// (percent).
//
// The golden frame: one drawn and presented frame of play (DrawGameView and
// FlushToScreen_GH) of the room the golden-frame test draws
// (tests/game/render/GoldenFrame_test.cpp): a 40 x 15 cell room of ruins
// against a four-picture sky at 18:30 with its stars, wrapping in the view,
// the hero standing, the status bar with a two-line room name and the lives
// glowing. Drawn with "Sprite Shadows" on, off, and in the black-and-white
// video mode, each against the 33.3 ms frame period. The benchmarks do not
// reach the tests' headers, so a builder of that room of their own is kept
// below; it follows the test's room, not to the pixel.
//
// The sky-blend phase: one step of the game clock's incremental sky repaint,
// BlendSprite of one fade value over the 640 x 480 sky rect (one phase of
// the ordered dissolve, 38,400 pixels), in nanoseconds per pixel written.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/render/Drawers.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/render/StatusBar.h"
#include "game/render/SunMoonStars.h"
#include "game/rooms/RoomBackdrop.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/ColorTables.h"
#include "platform/Files.h"
#include "platform/Resources.h"

namespace {

constexpr double kFramePeriodMicroseconds = 33333.0;

constexpr SInt16 kPiece = 32;
constexpr SInt16 kAcross = 16, kDown = 8;  // the set's sheet, in pieces
constexpr UInt16 kBase = 0x0101;           // the set's first piece: row 1, column 1
constexpr UInt16 kKey = 0x7FFF;
constexpr SInt16 kLayers = 9;

// The piece of local number `local`: its row in the high byte, its column
// in the low one.
UInt16 Global(SInt32 local)
{
    return UInt16(kBase + (local / kAcross) * 256 + local % kAcross);
}

mac::PixMapHandle NewPixMap16(SInt16 w, SInt16 h)
{
    mac::PixMapHandle pm = nullptr;
    const Rect r{0, 0, h, w};
    CreatePixMap(16, &pm, &r, 1, 0, 1);
    return pm;
}

UInt16* Row16(mac::PixMapHandle pm, SInt32 y)
{
    return reinterpret_cast<UInt16*>((*pm)->baseAddr + y * ((*pm)->rowBytes & 0x7FFF));
}

struct RoomPixMaps {
    mac::PixMapHandle sheet = nullptr, build = nullptr, back = nullptr;
};

// The piece set: local pieces 0-63 opaque (property 1), 64-127 with
// key-colour holes (property 2); every pixel a colour of its own.
PieceSet* BuildPieceSet(RoomPixMaps& pm)
{
    auto* set = new PieceSet;
    set->name[0] = 5;
    std::memcpy(set->name + 1, "bench", 5);
    set->pieceW = set->pieceH = kPiece;
    set->basePiece = kBase;
    set->piecesH = kAcross;
    set->piecesV = kDown;
    set->SetPieceRects();
    const UInt32 n = UInt32(set->numPieces);
    set->propTable.ManualInit(n);
    set->maskTable.ManualInit(n);
    for (UInt32 i = 0; i < n; ++i) {
        set->propTable[i] = i < n / 2 ? 1 : 2;
        set->maskTable[i] = SInt16(i);
    }
    pm.sheet = NewPixMap16(kAcross * kPiece, kDown * kPiece);
    for (SInt32 local = 0; local < SInt32(n); ++local) {
        const Rect& r = set->rect[UInt32(local)];
        for (SInt32 y = 0; y < kPiece; ++y) {
            UInt16* row = Row16(pm.sheet, r.top + y) + r.left;
            for (SInt32 x = 0; x < kPiece; ++x) {
                UInt16 c = UInt16((local * 997 + y * 31 + x * 7) & 0x7FFF);
                if (c == kKey || (local >= SInt32(n / 2) && (x / 4 + y / 4 + local) % 3 == 0)) c = kKey;
                row[x] = c;
            }
        }
    }
    set->pixmap = pm.sheet;
    set->baseAddr = (*pm.sheet)->baseAddr;
    set->rowBytes = (*pm.sheet)->rowBytes & 0x7FFF;
    return set;
}

// The application record and the home file, as the game's start-up makes
// them: the program stands in the data folder, as the game does. False when
// the data folder has no application resource file.
bool SetUpEngine()
{
    static bool done = false;
    if (done) return homeFILE.refNum != mac::kSystemResFile;
    done = true;
    const std::string appFile = std::string(GH3_DATA_FOLDER) + "/Gloamhold 3.rsrc";
    if (!std::filesystem::is_regular_file(appFile)) return false;
    mac::SetApplicationPathForTesting(appFile.c_str());
    APPL.SetName("Gloamhold 3"_p, "GH3"_p);
    APPL.SetCreatorCode(kGameCreator);
    APPL.gameDepth = 16;
    APPL.auxDepth = 16;
    SetUpHomeFile();
    return homeFILE.refNum != mac::kSystemResFile;
}

void BuildRoom(RoomPixMaps& pm)
{
    PieceSet* set = BuildPieceSet(pm);
    mainLEVEL.pieceW = mainLEVEL.pieceH = kPiece;
    mainLEVEL.Init(60, 40, kLayers, 1);
    mainLEVEL.psetName.ManualInit(1);
    std::memcpy(mainLEVEL.psetName[0], set->name, std::size_t(set->name[0]) + 1);
    mainLEVEL.pset[0] = set;
    psetLIST.AddItem(set);
    mainLEVEL.SyncPropTable(0);
    mainLEVEL.SyncMaskTable(0);
    mainLEVEL.RebuildPieceSetTable();
    mainLEVEL.propTable[0] = 0;
    mainLEVEL.maskTable[0] = 0;
    mainLEVEL.InitPsets();
    mainLEVEL.firstLayer = 4;
    mainLEVEL.transparentBack = 1;
    // The layers below the first drawn one are mostly filled (the view
    // caches them); above it a piece in one cell of four or so.
    UInt32 seed = 2024;
    for (SInt32 l = 0; l < kLayers; ++l)
        for (SInt32 i = 0; i < mainLEVEL.numPieces; ++i) {
            seed = seed * 1103515245u + 12345u;
            const UInt32 r = (seed >> 16) % 100;
            const SInt32 local = SInt32((seed >> 8) % 64);
            UInt16 p = 0;
            if (r < UInt32(l < 4 ? 25 : 5))
                p = Global(local);
            else if (r < UInt32(l < 4 ? 70 : 25))
                p = Global(64 + local);
            mainLEVEL.piece[UInt32(l)][UInt32(i)] = p;
        }
    pm.build = NewPixMap16(640, 480);
    pm.back = NewPixMap16(640, 480);
    for (SInt32 y = 0; y < 480; ++y) {
        UInt16* row = Row16(pm.back, y);
        for (SInt32 x = 0; x < 640; ++x) row[x] = UInt16((x * 3 + y * 5) & 0x3FFF);
    }
    mainLEVEL.destRect = viewRECT;
    mainLEVEL.SetDestRect(&viewRECT);
    mainLEVEL.SetDestPmap(pm.build);
    mainLEVEL.SetBackPmap(pm.back);
    APPL.level = &mainLEVEL;
    SetCameraView();
    // Every sprite on, spread over the room.
    SInt16 i = 0;
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next, ++i) {
        const SInt16 h = SInt16(32 + (i * 37) % 1800), v = SInt16(32 + (i * 53) % 1200);
        s->rect = Rect{v, h, SInt16(v + 32), SInt16(h + 32)};
        s->on = 1;
    }
    HERO.alive = 1;
    HERO.action = 155;  // running
    HERO.velH = 6;
    HERO.rect = Rect{600, 200, 664, 232};
    CheckHeroScroll(1);
    UpdateScrollView(1);
    PREFS.enhancedFPS = 1;
    gamePAUSE = gameOVER = 0;
}

void BM_GameTick(benchmark::State& state)
{
    if (!SetUpEngine()) {
        state.SkipWithError("no application resource file in " GH3_DATA_FOLDER " (build the target gh3_data)");
        return;
    }
    RoomPixMaps pixmaps;
    BuildRoom(pixmaps);
    double seconds = 0.0;
    SInt64 ticks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        AnimationLoop();
        GameLoop();
        GraphicsLoop();
        for (SInt16 layer = 0; layer < kLayers; ++layer) mainLEVEL.Draw(layer);
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++ticks;
        // Keep the hero inside the room: run back and forth.
        OffsetSprite(HERO, SInt16(HERO.velH), 0);
        if (HERO.rect.right > 1880 || HERO.rect.left < 40) HERO.velH = -HERO.velH;
    }
    const double us = ticks ? seconds * 1e6 / double(ticks) : 0.0;
    state.counters["us_per_tick"] = us;
    state.counters["frame_share_pct"] = 100.0 * us / kFramePeriodMicroseconds;
    mainLEVEL.Dispose();
    APPL.level = nullptr;
    DestroyPixMap(&pixmaps.sheet);
    DestroyPixMap(&pixmaps.build);
    DestroyPixMap(&pixmaps.back);
}
BENCHMARK(BM_GameTick);

// ---------------------------------------------------------------------------
// The golden frame

constexpr SInt16 kGoldenColumns = 40, kGoldenRows = 15, kGroundRow = 14;
constexpr Rect kHeroRect{kGroundRow * kPiece - 64, 630, kGroundRow* kPiece, 630 + 44};
constexpr Rect kSunPict{0, 0, 64, 64}, kMoonPict{0, 64, 48, 112}, kGlowPict{0, 128, 32, 160};

UInt16 Rgb15(int r, int g, int b)
{
    return UInt16((r << 10) | (g << 5) | b);
}

UInt16 Mix(UInt16 a, UInt16 b, int n, int d)
{
    auto ch = [&](int s) { return (((a >> s) & 31) * (d - n) + ((b >> s) & 31) * n) / d; };
    return UInt16((ch(10) << 10) | (ch(5) << 5) | ch(0));
}

mac::PixMapHandle NewPixMapAlpha16(SInt16 w, SInt16 h)
{
    mac::PixMapHandle pm = nullptr;
    const Rect r{0, 0, h, w};
    CreatePixMap2(16, &pm, &r, 1, 0, 1);
    return pm;
}

UInt8* Row8(mac::PixMapHandle pm, SInt32 y)
{
    return reinterpret_cast<UInt8*>((*pm)->baseAddr + y * ((*pm)->rowBytes & 0x7FFF));
}

// A disc in a sheet with an alpha pixmap (alpha 0..32), key colour outside.
void Disc(mac::PixMapHandle pm, const Rect& box, int r, UInt16 colour)
{
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    mac::PixMapHandle alpha = GetPixMapAlpha(pm);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const bool in = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
            Row16(pm, y)[x] = in ? colour : kKey;
            if (alpha) Row8(alpha, y)[x] = UInt8(in ? 32 : 0);
        }
}

struct GoldenPixMaps {
    mac::PixMapHandle sheet = nullptr, masks = nullptr, sky[4] = {};
    mac::PixMapHandle saved[7] = {};  // build, back, scene, sky stuff, other, hero, status
};

mac::PixMapHandle* const kGoldenGlobals[7] = {&buildPMAP, &backPMAP, &scenePMAP, &skyStuffPMAP,
                                              &otherPMAP, &heroPMAP, &statusPMAP};

// The room of the golden-frame test: sky above, a ruined tower, arches and
// a wall behind the hero on the ground row; pieces of the bench's set
// (opaque ones, and ones with holes where the sky shows).
void BuildGoldenFrame(GoldenPixMaps& pm)
{
    for (int i = 0; i < 7; ++i) {
        pm.saved[i] = *kGoldenGlobals[i];
        *kGoldenGlobals[i] = nullptr;
    }
    SetupFrames();
    if (!scaleTABLE) InitScaleTable();
    ClearSprites(0);
    mainSEED = 1999;
    mainRECT = Rect{0, 0, 480, 640};
    for (UInt16& entry : maskTABLE) entry = kKey;
    for (int c : {1, 2, 32, 140, 141, 142, 255}) maskTABLE[c] = 0;
    maskLAYERS = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 6);
    if (!mainCLUT) mainCLUT = mac::GetCTable(8);

    buildPMAP = NewPixMap16(640, 480);
    backPMAP = NewPixMap16(640, 480);
    scenePMAP = NewPixMap16(640, 480);

    // The sky sheet: sun, moon, glow and the three stars.
    skyStuffPMAP = NewPixMapAlpha16(320, 64);
    Disc(skyStuffPMAP, kSunPict, 28, Rgb15(31, 18, 6));
    Disc(skyStuffPMAP, kMoonPict, 22, Rgb15(28, 28, 26));
    Disc(skyStuffPMAP, kGlowPict, 16, Rgb15(31, 31, 24));
    for (int kind = 0; kind < 3; ++kind) Disc(skyStuffPMAP, starPICT[kind], 3 + kind, Rgb15(31, 31, 28));
    sunFRAME[0].setFrame(kSunPict.left, kSunPict.top, kSunPict.right, kSunPict.bottom);
    moonFRAME[0].setFrame(kMoonPict.left, kMoonPict.top, kMoonPict.right, kMoonPict.bottom);
    glowFRAME[0].setFrame(kGlowPict.left, kGlowPict.top, kGlowPict.right, kGlowPict.bottom);

    // The bar's icons and the hero.
    otherPMAP = NewPixMapAlpha16(128, 64);
    for (int i = 0; i < 9; ++i) {
        itemPICT[i] = Rect{0, SInt16(12 * i), 12, SInt16(12 * i + 12)};
        Disc(otherPMAP, itemPICT[i], 5, Rgb15(10 + 2 * i, 20 - i, 8));
    }
    lifePICT = Rect{16, 0, 32, 16};
    Disc(otherPMAP, lifePICT, 7, Rgb15(30, 10, 12));
    scorePICT = Rect{16, 16, 40, 40};
    Disc(otherPMAP, scorePICT, 10, Rgb15(31, 24, 4));
    for (Rect& r : skillPICT) r = Rect{40, 0, 56, 48};
    heroPMAP = NewPixMap16(64, 64);
    for (SInt32 y = 0; y < 64; ++y)
        for (SInt32 x = 0; x < 64; ++x) {
            const int cx = x - 22;
            const bool body = x < 44 && ((y < 16 && cx * cx + (y - 8) * (y - 8) <= 49) ||
                                         (y >= 16 && y < 44 && std::abs(cx) <= 8 + (y - 16) / 3) ||
                                         (y >= 44 && std::abs(cx) >= 3 && std::abs(cx) <= 10));
            Row16(heroPMAP, y)[x] = body ? Rgb15(6 + y / 4, 18, 8) : kKey;
        }
    standFRAME[0].setFrame(0, 0, 44, 64);
    standFRAME[0].setHotRect(0, 0, 0, 44, 64);

    // The room: pieces 0-63 of the set are opaque, 64-127 have holes. Every
    // piece's mask tile has its own class: scenery, or one that takes no
    // shadow.
    RoomPixMaps roomPixMaps;
    PieceSet* set = BuildPieceSet(roomPixMaps);
    pm.sheet = roomPixMaps.sheet;
    mainLEVEL.pieceW = mainLEVEL.pieceH = kPiece;
    mainLEVEL.Init(kGoldenColumns, kGoldenRows, kLayers, 1);
    mainLEVEL.psetName.ManualInit(1);
    std::memcpy(mainLEVEL.psetName[0], set->name, std::size_t(set->name[0]) + 1);
    mainLEVEL.pset[0] = set;
    psetLIST.AddItem(set);
    mainLEVEL.SyncPropTable(0);
    mainLEVEL.SyncMaskTable(0);
    mainLEVEL.RebuildPieceSetTable();
    mainLEVEL.propTable[0] = 0;
    mainLEVEL.maskTable[0] = 0;
    mainLEVEL.InitPsets();
    mainLEVEL.firstLayer = 4;
    mainLEVEL.transparentBack = 1;
    const Rect mr{0, 0, kMaskPictureHeight, kMaskPictureWidth};
    CreatePixMap(8, &pm.masks, &mr, 1, 0, 1);
    const UInt8 classes[8] = {50, 1, 2, 32, 141, 142, 255, 140};
    for (SInt32 tile = 0; tile < 128; ++tile)
        for (SInt32 y = 0; y < kPiece; ++y)
            for (SInt32 x = 0; x < kPiece; ++x)
                Row8(pm.masks, (tile / 20) * kPiece + y)[(tile % 20) * kPiece + x] =
                    tile % 4 ? 50 : classes[(x / 2 + y / 2) % 8];
    mainLEVEL.SetInfoPmap(0, pm.masks);
    auto layout = [](SInt32 col, SInt32 row) -> SInt32 {
        if (row == kGroundRow) return 1;
        if (row >= 12 && col >= 19 && col <= 21) return col == 20 && row == 12 ? 64 + 5 : (col + row) % 4 ? 6 : 8;
        if (col >= 12 && col <= 14 && row >= 7) return (col + row) % 5 ? 9 : 64 + 9;
        if (col >= 25 && col <= 29 && row == 9) return 10;
        if ((col == 25 || col == 29) && row > 9) return 11;
        return -1;
    };
    for (SInt16 row = 0; row < kGoldenRows; ++row)
        for (SInt16 col = 0; col < kGoldenColumns; ++col)
            if (const SInt32 p = layout(col, row); p >= 0) mainLEVEL.SetPiece(2, row * kGoldenColumns + col, Global(p));
    const unsigned char name[] =
        "\x0F"
        "The Sunken Hall";
    std::memcpy(mainLEVEL.name, name, sizeof name);
    mainLEVEL.destRect = viewRECT;
    mainLEVEL.SetDestRect(&viewRECT);
    mainLEVEL.SetDestPmap(buildPMAP);
    mainLEVEL.SetBackPmap(scenePMAP);
    mainLEVEL.SetBackProc_Clip(BackProc_Clip);
    mainLEVEL.SetBackProc_NoClip(BackProc_NoClip);
    APPL.level = &mainLEVEL;
    SetCameraView();

    // The sky: four gradients with hills, picture 0's alpha keeping the
    // hills in front of the sky objects; shifted so that it wraps in the
    // view. 18:30, dusk to night, the stars out.
    SkyMap& sky = mainLEVEL.sky;
    const UInt16 tops[4] = {Rgb15(8, 16, 30), Rgb15(12, 6, 20), Rgb15(1, 2, 8), Rgb15(10, 10, 24)};
    const UInt16 bottoms[4] = {Rgb15(20, 26, 31), Rgb15(31, 16, 6), Rgb15(4, 6, 14), Rgb15(31, 22, 14)};
    for (int i = 0; i < 4; ++i) {
        pm.sky[i] = i == 0 ? NewPixMapAlpha16(640, 480) : NewPixMap16(640, 480);
        sky.skyPmap[i] = pm.sky[i];
        for (SInt32 y = 0; y < 480; ++y)
            for (SInt32 x = 0; x < 640; ++x) {
                const int hill = 380 + 24 * ((x % 160) < 80 ? (x % 80) : 80 - (x % 80)) / 80;
                Row16(pm.sky[i], y)[x] = y >= hill ? Rgb15(2, 10, 4) : Mix(tops[i], bottoms[i], y, 480);
                if (i == 0) Row8(GetPixMapAlpha(pm.sky[i]), y)[x] = UInt8(y >= hill ? 32 : 0);
            }
    }
    sky.multi = 1;
    sky.hasAlpha[0] = 1;
    sky.name[0] = 0;
    sky.skyRect = Rect{0, 0, 480, 640};
    sky.wrapW = 640;
    sky.wrapH = 480;
    sky.scrollH = sky.scrollV = 0.0;
    sky.dayCycle = 1;
    sky.driftPosH = 220 * 256;
    sky.driftPosV = 0;
    InitSunMoon();
    sky.horizon = 380;
    gameTIME.Set(18, 30, 0);
    timeINFO.running = 1;
    CalcSkyColors();
    UpdateSkyColors(1);

    // The status bar: a plain face with the icons, the values, the lives
    // glowing.
    SetupStatusBar();
    const Rect& bar = statusBAR.barRect;
    for (SInt32 y = bar.top; y < bar.bottom; ++y)
        for (SInt32 x = bar.left; x < bar.right; ++x)
            Row16(statusPMAP, y - bar.top)[x] = Mix(Rgb15(14, 10, 6), Rgb15(6, 4, 2), y - bar.top, 40);
    BuildStatusBar();
    mac::CopyBits(*statusPMAP, *backPMAP, &bar, &bar, mac::srcCopy, nullptr);
    heroFILE.info.rocks = 3;
    heroFILE.info.currentLives = 3;
    heroFILE.info.score = 42;
    heroFILE.skill = 1;
    heroFILE.day = 12;
    heroFILE.weapon = 0;
    heroFILE.videoMode = 0;
    heroFILE.videoFlipH = 0;
    statusBAR.blink[0] = 32;
    statusBAR.blink[1] = 0;

    HERO.Reset();
    HERO.alive = HERO.on = 1;
    HERO.action = standFRAME_ID;
    HERO.SetFrame(frameLIST[standFRAME_ID]);
    HERO.frameIndex = 0;
    HERO.pixMap = heroPMAP;
    HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = HERO.spriteColor.alpha = 32;
    HERO.rect = HERO.oldRect = HERO.realRect = kHeroRect;
    HERO.health = 50;

    PREFS.enhancedFPS = PREFS.showFPS = 0;
    PREFS.spriteShadows = PREFS.skyObjects = 1;
    fpsInterpolate = 0;
    gamePLAY = 1;
    gamePAUSE = gameOVER = 0;
    shakeCOUNT = 0;
    levelEXTRA.backStripKind = 0;
    levelEXTRA.scrollForeground = 0;
    levelEXTRA.ambientOn = 0;
    SetupGameView();
    NormBright_GL();
}

void DisposeGoldenFrame(GoldenPixMaps& pm)
{
    HERO.Reset();
    HERO.on = 0;
    ClearSprites(0);
    statusBAR.Reset();
    mainLEVEL.Dispose();
    mainLEVEL.SetInfoPmap(0, nullptr);
    mainLEVEL.SetDestPmap(nullptr);
    mainLEVEL.SetBackPmap(nullptr);
    for (int i = 0; i < 4; ++i) {
        mainLEVEL.sky.skyPmap[i] = nullptr;
        DestroyPixMap(&pm.sky[i]);
    }
    APPL.level = nullptr;
    DestroyPixMap(&pm.sheet);
    DestroyPixMap(&pm.masks);
    for (int i = 0; i < 7; ++i) {
        DestroyPixMap(kGoldenGlobals[i]);
        *kGoldenGlobals[i] = pm.saved[i];
    }
}

// variant 0: "Sprite Shadows" on; 1: off; 2: the black-and-white video mode
// (shadows on).
void BM_GoldenFrame(benchmark::State& state, int variant)
{
    if (!SetUpEngine()) {
        state.SkipWithError("no application resource file in " GH3_DATA_FOLDER " (build the target gh3_data)");
        return;
    }
    GoldenPixMaps pixmaps;
    BuildGoldenFrame(pixmaps);
    PREFS.spriteShadows = variant == 1 ? 0 : 1;
    heroFILE.videoMode = variant == 2 ? 3 : 0;
    double seconds = 0.0;
    SInt64 frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawGameView();
        FlushToScreen_GH();
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    const double us = frames ? seconds * 1e6 / double(frames) : 0.0;
    state.counters["us_per_frame"] = us;
    state.counters["frame_share_pct"] = 100.0 * us / kFramePeriodMicroseconds;
    heroFILE.videoMode = 0;
    DisposeGoldenFrame(pixmaps);
}
BENCHMARK_CAPTURE(BM_GoldenFrame, shadows_on, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoldenFrame, shadows_off, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoldenFrame, black_and_white, 2)->Unit(benchmark::kMicrosecond);

// One fade value of the incremental sky repaint: one phase of the dissolve
// over the whole sky rect, from the dusk and night pictures of the golden
// frame's sky into the scene.
void BM_SkyBlendPhase(benchmark::State& state)
{
    if (!SetUpEngine()) {
        state.SkipWithError("no application resource file in " GH3_DATA_FOLDER " (build the target gh3_data)");
        return;
    }
    GoldenPixMaps pixmaps;
    BuildGoldenFrame(pixmaps);
    const Rect screen{0, 0, 480, 640};
    constexpr double kPixelsPerPhase = 640.0 * 480.0 / 8.0;
    SInt32 fade = 0;
    double seconds = 0.0;
    SInt64 phases = 0;
    for (auto _ : state) {
        fade = fade % 255 + 1;  // 1..255: fade 0 paints nothing
        const auto start = std::chrono::steady_clock::now();
        BlendSprite(pixmaps.sky[1], pixmaps.sky[2], scenePMAP, &screen, &screen, &screen, &screen, fade, 0);
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++phases;
    }
    state.counters["ns_per_pixel"] = phases ? seconds * 1e9 / (double(phases) * kPixelsPerPhase) : 0.0;
    state.counters["us_per_phase"] = phases ? seconds * 1e6 / double(phases) : 0.0;
    DisposeGoldenFrame(pixmaps);
}
BENCHMARK(BM_SkyBlendPhase)->Unit(benchmark::kMicrosecond);

}  // namespace
