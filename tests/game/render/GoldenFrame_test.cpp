// A whole frame of play against a reference picture: a room, its sky, its
// sheets and the hero all made here, drawn headless as a room reset draws it
// (SetupGameView, then DrawGameView and the presentation's FlushToScreen_GH).
// Then what the frame's switches change: the hero's shadow, the mirror and
// the black-and-white mode.
//
// The reference is tests/data/render/golden-frame.png. To make it again
// after a deliberate change to the drawing, run this program with
// GH3_UPDATE_GOLDEN=1 in the environment, look at the picture and commit it.
// On a mismatch the frame and a diff picture (differing pixels red, the rest
// dimmed, the boxes left out blue) are written to the folder named by
// GH3_TEST_PICTURES, else the test framework's temporary folder; the failure
// message gives the paths.
//
// Text is drawn with the system's fonts (platform/Fonts.h), whose glyphs may
// differ from machine to machine, so the boxes that hold text are left out
// of the comparison: the room name's box and the parts of the status bar's
// value boxes right of their icons. A check shows that, on the machine
// running it, every pixel the text colours reach lies in those boxes.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/app/OpenGL.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/render/Drawers.h"
#include "game/render/GameClock.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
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
#include "tests/engine/OnePieceSetRoom.h"
#include "tests/engine/ResourceFileFixture.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using rendertest::PixelAt;
using rendertest::Rgb15;

constexpr UInt16 kKey = 0x7FFF;
constexpr SInt16 kCell = 32;
constexpr SInt16 kColumns = 40, kRows = 15;
constexpr UInt16 kBase = 0x0101;  // the set's first piece

// The set's pieces (local numbers) and the mask class each pixel has.
enum Piece : UInt16 { kStone, kFloor, kStriped, kWindow, kPieces };
constexpr UInt8 kSceneryClass = 50;
// The striped piece: diagonal stripes, 2 pixels wide, of these classes.
constexpr UInt8 kStripes[8] = {kSceneryClass, 1, 2, 32, 141, 142, 255, 140};
constexpr UInt8 kNoShadowClasses[] = {1, 2, 32, 140, 141, 142, 255};

// The hero: 44 x 64, standing with his feet on the ground row.
constexpr SInt16 kHeroW = 44, kHeroH = 64;
constexpr SInt16 kGroundRow = 14;
constexpr Rect kHeroRect{kGroundRow * kCell - kHeroH, 630, kGroundRow* kCell, 630 + kHeroW};

// The sheets' pictures.
constexpr Rect kSunPict{0, 0, 64, 64}, kMoonPict{0, 64, 48, 112}, kGlowPict{0, 128, 32, 160};
constexpr Rect kLifePict{0, 112, 16, 128}, kSkillPict{16, 0, 32, 48}, kScorePict{16, 48, 40, 72};
constexpr Rect kSunMoonIcon{32, 0, 48, 16};

UInt16 Mix(UInt16 a, UInt16 b, int n, int d)
{
    auto ch = [&](int s) { return (((a >> s) & 31) * (d - n) + ((b >> s) & 31) * n) / d; };
    return UInt16((ch(10) << 10) | (ch(5) << 5) | ch(0));
}

// A 16-bit pixmap of w x h, optionally with its 8-bit alpha pixmap.
mac::PixMapHandle NewPixMap(SInt16 w, SInt16 h, bool alpha)
{
    mac::PixMapHandle pm = nullptr;
    const Rect r{0, 0, h, w};
    EXPECT_EQ(alpha ? CreatePixMap2(16, &pm, &r, 1, 0, 1) : CreatePixMap(16, &pm, &r, 1, 0, 1), 0);
    return pm;
}

UInt16& Px(mac::PixMapHandle pm, SInt32 x, SInt32 y)
{
    return rendertest::Row(pm, y)[x - (*pm)->bounds.left];
}

UInt8& Alpha(mac::PixMapHandle pm, SInt32 x, SInt32 y)
{
    mac::PixMapHandle a = GetPixMapAlpha(pm);
    return reinterpret_cast<UInt8*>((*a)->baseAddr + y * ((*a)->rowBytes & 0x3FFF))[x];
}

// A disc of radius r about (cx, cy) in a sheet: colour(dx, dy) inside, the
// key colour and alpha 0 outside; alpha (0..32) falls to half over the rim.
template <class Colour>
void Disc(mac::PixMapHandle pm, const Rect& box, int r, Colour colour)
{
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            const bool in = d2 <= r * r;
            Px(pm, x, y) = in ? colour(x - cx, y - cy) : kKey;
            if (GetPixMapAlpha(pm)) Alpha(pm, x, y) = UInt8(in ? (d2 >= (r - 2) * (r - 2) ? 16 : 32) : 0);
        }
}

// --- pictures ----------------------------------------------------------------

// 5-bit channels to 8 bits and back, losslessly: c << 3 | c >> 2.
std::vector<UInt8> ToRgb(const std::vector<UInt16>& px)
{
    std::vector<UInt8> rgb(px.size() * 3);
    for (std::size_t i = 0; i < px.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            const int v = (px[i] >> (10 - 5 * c)) & 31;
            rgb[i * 3 + std::size_t(c)] = UInt8(v << 3 | v >> 2);
        }
    return rgb;
}

bool WritePng(const std::string& path, const std::vector<UInt8>& rgb, int w, int h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// The 15-bit pixels of a 640 x 480 PNG file; empty when it cannot be read.
std::vector<UInt16> ReadPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    if (image.width != 640 || image.height != 480) {
        png_image_free(&image);
        return {};
    }
    std::vector<UInt8> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    std::vector<UInt16> px(640 * 480);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = UInt16((rgb[i * 3] >> 3) << 10 | (rgb[i * 3 + 1] >> 3) << 5 | rgb[i * 3 + 2] >> 3);
    return px;
}

std::string OutputFolder()
{
    const char* dir = std::getenv("GH3_TEST_PICTURES");
    return dir && *dir ? std::string(dir) : ::testing::TempDir();
}

const std::string kReference = std::string(GH3_TEST_DATA_FOLDER) + "/render/golden-frame.png";

// A frame of play in a room made here. What the fixture changes is put back
// by TearDown.
class GoldenFrameTest : public enginefiletest::ResourceFileTest {
protected:
    struct Frame16 {
        std::vector<UInt16> px;
        UInt16 at(int x, int y) const { return px[std::size_t(y) * 640 + std::size_t(x)]; }
    };

    void SetUp() override
    {
        ResourceFileTest::SetUp();
        // The alpha pixmaps' grey ramp, as the home file holds it.
        savedHome = homeFILE;
        homeFILE = file;
        enginefiletest::Bytes ramp = {0, 0, 0, 129, 0, 0, 0, 255};
        for (int i = 0; i < 256; ++i) {
            const UInt8 level = UInt8(255 - i);
            ramp.insert(ramp.end(), {UInt8(i >> 8), UInt8(i), level, level, level, level, level, level});
        }
        AddRaw(mac::FourCC("clut"), 129, "", ramp);
        SaveGlobals();
        APPL.gameDepth = 16;
        APPL.level = &mainLEVEL;
        mainRECT = Rect{0, 0, 480, 640};
        if (!scaleTABLE) InitScaleTable();
        SizeEveryFrame(16, 16);
        ClearSprites(0);
        mainSEED = 1999;
        for (UInt16& entry : maskTABLE) entry = kKey;
        for (UInt8 c : kNoShadowClasses) maskTABLE[c] = 0;
        maskLAYERS = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 6);
        mainCLUT = mac::GetCTable(8);

        PREFS.enhancedFPS = PREFS.showFPS = 0;
        PREFS.spriteShadows = PREFS.skyObjects = 1;
        fpsInterpolate = 0;
        gamePLAY = 1;
        gamePAUSE = gameOVER = 0;
        shakeCOUNT = 0;
        levelEXTRA.backStripKind = 0;
        levelEXTRA.scrollForeground = 0;
        levelEXTRA.ambientOn = 0;
        heroFILE.videoMode = 0;
        heroFILE.videoFlipH = 0;

        MakeSheets();
        MakeRoom();
        MakeSky();
        MakeStatusBar();
        MakeHero();
    }

    void TearDown() override
    {
        NormBright_GL();
        mainLEVEL.Dispose();
        mainLEVEL.SetInfoPmap(0, nullptr);
        mainLEVEL.SetDestPmap(nullptr);
        mainLEVEL.SetBackPmap(nullptr);
        for (int i = 0; i < SkyMap::kPictures; ++i) DestroyPixMap(&mainLEVEL.sky.skyPmap[i]);
        mainLEVEL.sky = savedSky;
        mainLEVEL.destRect = savedDestRect;
        std::memcpy(mainLEVEL.name, savedName, sizeof savedName);
        DestroyPixMap(&masks);
        DestroyPixMap(&sheet);
        DestroyPixMap(&statusPMAP);
        DestroyPixMap(&skyStuffPMAP);
        skyStuffPMAP = savedSkyStuff;
        DestroyPixMap(&otherPMAP);
        otherPMAP = savedOther;
        mac::DisposeCTable(mainCLUT);
        HERO.Reset();
        HERO.on = 0;
        ClearSprites(0);
        statusBAR.Reset();
        timeINFO = savedTime;
        RestoreGlobals();
        shadowMode = 0;
        homeFILE = savedHome;
        ResourceFileTest::TearDown();
    }

    // --- the pieces of the set-up -----------------------------------------

    void SaveGlobals()
    {
        savedPrefs = PREFS;
        savedLevel = APPL.level;
        savedDepth = APPL.gameDepth;
        savedMain = mainRECT;
        savedClut = mainCLUT;
        savedSeed = mainSEED;
        savedTime = timeINFO;
        savedGameTime = gameTIME;
        std::memcpy(savedMaskTable, maskTABLE, sizeof maskTABLE);
        savedMaskLayers = maskLAYERS;
        savedSky = mainLEVEL.sky;
        savedDestRect = mainLEVEL.destRect;
        std::memcpy(savedName, mainLEVEL.name, sizeof savedName);
        savedStatus = statusPMAP;
        statusPMAP = nullptr;
        savedVideo = heroFILE.videoMode;
        savedFlip = heroFILE.videoFlipH;
        savedInfo = heroFILE.info;
        savedSkill = heroFILE.skill;
        savedDay = heroFILE.day;
        savedWeapon = heroFILE.weapon;
        std::memcpy(savedPowers, heroFILE.powers, 4);
        std::memcpy(savedArmor, heroFILE.armor, 4);
        std::memcpy(savedItems, itemPICT, sizeof itemPICT);
        std::memcpy(savedSkills, skillPICT, sizeof skillPICT);
        savedPicts[0] = scorePICT;
        savedPicts[1] = facePICT;
        savedPicts[2] = sunmoonPICT;
        savedPicts[3] = lifePICT;
        savedPlay = gamePLAY;
        savedExtra[0] = levelEXTRA.backStripKind;
        savedExtra[1] = levelEXTRA.scrollForeground;
        savedExtra[2] = levelEXTRA.ambientOn;
    }

    void RestoreGlobals()
    {
        PREFS = savedPrefs;
        APPL.level = savedLevel;
        APPL.gameDepth = savedDepth;
        mainRECT = savedMain;
        mainCLUT = savedClut;
        mainSEED = savedSeed;
        gameTIME = savedGameTime;
        std::memcpy(maskTABLE, savedMaskTable, sizeof maskTABLE);
        maskLAYERS = savedMaskLayers;
        statusPMAP = savedStatus;
        heroFILE.videoMode = savedVideo;
        heroFILE.videoFlipH = savedFlip;
        heroFILE.info = savedInfo;
        heroFILE.skill = savedSkill;
        heroFILE.day = savedDay;
        heroFILE.weapon = savedWeapon;
        std::memcpy(heroFILE.powers, savedPowers, 4);
        std::memcpy(heroFILE.armor, savedArmor, 4);
        std::memcpy(itemPICT, savedItems, sizeof itemPICT);
        std::memcpy(skillPICT, savedSkills, sizeof skillPICT);
        scorePICT = savedPicts[0];
        facePICT = savedPicts[1];
        sunmoonPICT = savedPicts[2];
        lifePICT = savedPicts[3];
        gamePLAY = savedPlay;
        levelEXTRA.backStripKind = savedExtra[0];
        levelEXTRA.scrollForeground = savedExtra[1];
        levelEXTRA.ambientOn = savedExtra[2];
        fpsInterpolate = 0;
    }

    // The sky sheet (sun, moon, stars, glow, with their alpha), the sheet of
    // the bar's icons and the hero's sheet.
    void MakeSheets()
    {
        const Rect screen{0, 0, 480, 640};
        pixmaps.Make(&buildPMAP, screen, 0);
        pixmaps.Make(&backPMAP, screen, 0);
        pixmaps.Make(&scenePMAP, screen, 0);

        savedSkyStuff = skyStuffPMAP;
        skyStuffPMAP = NewPixMap(320, 64, true);
        mac::PixMapHandle sky = skyStuffPMAP;
        rendertest::Fill(sky, kKey);
        Disc(sky, kSunPict, 28, [](int dx, int dy) { return Rgb15(31, 24 - (dx + dy + 60) / 10, 6); });
        Disc(sky, kMoonPict, 22, [](int dx, int dy) {
            const bool crater = (dx - 6) * (dx - 6) + (dy + 4) * (dy + 4) < 30 || (dx + 8) * (dx + 8) + dy * dy < 12;
            return crater ? Rgb15(20, 20, 22) : Rgb15(28, 28, 26);
        });
        Disc(sky, kGlowPict, 16, [](int dx, int dy) { return Rgb15(31, 31, 20 + (dx * dx + dy * dy) / 40); });
        for (int kind = 0; kind < 3; ++kind) {
            const Rect& r = starPICT[kind];
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) {
                    const int dx = x - 6, dy = y - 6;
                    const bool arm = (dx == 0 || dy == 0) && dx * dx + dy * dy <= (kind + 3) * (kind + 3);
                    const bool core = dx * dx + dy * dy <= 2 + kind;
                    Px(sky, r.left + x, r.top + y) = core || arm ? Rgb15(31, 31, 31 - 6 * kind) : kKey;
                    Alpha(sky, r.left + x, r.top + y) = UInt8(core ? 32 : arm ? 20 : 0);
                }
        }

        savedOther = otherPMAP;
        otherPMAP = NewPixMap(128, 64, true);
        rendertest::Fill(otherPMAP, kKey);
        const UInt16 iconColours[9] = {Rgb15(18, 16, 12), Rgb15(10, 28, 12), Rgb15(20, 8, 28), 0,
                                       Rgb15(6, 6, 8),    Rgb15(30, 6, 6),   Rgb15(28, 24, 4), 0,
                                       Rgb15(30, 26, 8)};
        for (int i = 0; i < 9; ++i) {
            itemPICT[i] = Rect{};
            if (!iconColours[i]) continue;
            const SInt16 left = SInt16(16 * (i < 3 ? i : i < 7 ? i - 1 : i - 2));
            itemPICT[i] = Rect{0, left, 16, SInt16(left + 16)};
            Disc(otherPMAP, itemPICT[i], 6 + i % 2,
                 [&](int dx, int) { return Mix(iconColours[i], 0x7BDE, dx + 7, 28); });
        }
        lifePICT = kLifePict;
        Disc(otherPMAP, kLifePict, 7, [](int, int dy) { return Rgb15(30, 10 + dy, 12); });
        for (int i = 0; i < 4; ++i) skillPICT[i] = kSkillPict;
        for (int y = kSkillPict.top + 3; y < kSkillPict.bottom - 3; ++y)
            for (int x = kSkillPict.left + 2; x < kSkillPict.right - 2; x += 1)
                Px(otherPMAP, x, y) = (x / 6) % 2 ? Rgb15(24, 20, 6) : Rgb15(14, 10, 2);
        scorePICT = kScorePict;
        Disc(otherPMAP, kScorePict, 10, [](int dx, int dy) { return Rgb15(31, 26 - (dx + dy) / 3, 4); });
        sunmoonPICT = kSunMoonIcon;
        Disc(otherPMAP, kSunMoonIcon, 7, [](int dx, int) { return dx < 0 ? Rgb15(31, 28, 8) : Rgb15(24, 24, 26); });
        facePICT = Rect{};

        pixmaps.Make(&heroPMAP, Rect{0, 0, 64, 64}, kKey);
        for (int y = 0; y < kHeroH; ++y)
            for (int x = 0; x < kHeroW; ++x) {
                const int cx = x - kHeroW / 2;
                UInt16 c = kKey;
                if (y < 16 && cx * cx + (y - 8) * (y - 8) <= 49)
                    c = Rgb15(29, 22, 16);  // head
                else if (y >= 16 && y < 44 && std::abs(cx) <= 8 + (y - 16) / 3)
                    c = Rgb15(6, 18, 8);  // tunic
                else if (y >= 18 && y < 40 && std::abs(cx) > 12 && std::abs(cx) <= 18)
                    c = Rgb15(29, 22, 16);  // arms
                else if (y >= 44 && std::abs(cx) >= 3 && std::abs(cx) <= 10)
                    c = Rgb15(12, 8, 4);  // legs
                if (c != kKey && (x + y) % 7 == 0) c = Mix(c, 0, 1, 3);
                Px(heroPMAP, x, y) = c;
            }
        standFRAME[0].setFrame(0, 0, kHeroW, kHeroH);
        standFRAME[0].setHotRect(0, 0, 0, kHeroW, kHeroH);
        sunFRAME[0].setFrame(kSunPict.left, kSunPict.top, kSunPict.right, kSunPict.bottom);
        moonFRAME[0].setFrame(kMoonPict.left, kMoonPict.top, kMoonPict.right, kMoonPict.bottom);
        glowFRAME[0].setFrame(kGlowPict.left, kGlowPict.top, kGlowPict.right, kGlowPict.bottom);
    }

    // The piece set and the room: sky above, a stone ruin, the ground.
    void MakeRoom()
    {
        set = new PieceSet;
        set->name[0] = 6;
        std::memcpy(set->name + 1, "golden", 6);
        set->pieceW = set->pieceH = kCell;
        set->basePiece = kBase;
        set->piecesH = kPieces;
        set->piecesV = 1;
        set->SetPieceRects();
        set->propTable.ManualInit(kPieces);
        set->maskTable.ManualInit(kPieces);
        for (UInt32 i = 0; i < kPieces; ++i) {
            set->propTable[i] = i == kWindow ? 2 : 1;  // opaque, or with see-through holes
            set->maskTable[i] = SInt16(i);
        }
        sheet = NewPixMap(kPieces * kCell, kCell, false);
        masks = nullptr;
        const Rect mr{0, 0, kMaskPictureHeight, kMaskPictureWidth};
        ASSERT_EQ(CreatePixMap(8, &masks, &mr, 1, 0, 1), 0);
        for (SInt32 p = 0; p < kPieces; ++p)
            for (SInt32 y = 0; y < kCell; ++y)
                for (SInt32 x = 0; x < kCell; ++x) {
                    Px(sheet, p * kCell + x, y) = PiecePixel(Piece(p), x, y);
                    MaskPixel(p * kCell + x, y) = PieceClass(Piece(p), x, y);
                }
        set->pixmap = sheet;
        set->baseAddr = (*sheet)->baseAddr;
        set->rowBytes = (*sheet)->rowBytes & 0x7FFF;

        UseOnePieceSet(mainLEVEL, set, kCell, kColumns, kRows);
        mainLEVEL.SetInfoPmap(0, masks);
        for (SInt16 row = 0; row < kRows; ++row)
            for (SInt16 col = 0; col < kColumns; ++col)
                if (const SInt32 p = Layout(col, row); p >= 0)
                    mainLEVEL.SetPiece(2, row * kColumns + col, UInt16(kBase + p));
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
        SetCameraView();
    }

    UInt8& MaskPixel(SInt32 x, SInt32 y)
    {
        return reinterpret_cast<UInt8*>((*masks)->baseAddr)[y * ((*masks)->rowBytes & 0x7FFF) + x];
    }

    static UInt16 PiecePixel(Piece p, SInt32 x, SInt32 y)
    {
        const bool mortar = y % 16 == 15 || (x + (y / 16) * 16) % 32 == 31;
        switch (p) {
        case kStone: return mortar ? Rgb15(9, 8, 7) : Rgb15(UInt16(16 + (x * y) % 3), 14, 11);
        case kFloor: return y < 4 ? Rgb15(10, 20, 6) : Rgb15(UInt16(13 + (x / 4) % 2), 10, 6);
        case kStriped: return Rgb15(UInt16(10 + ((x / 2 + y / 2) % 8) * 2), 12, UInt16(20 - ((x / 2 + y / 2) % 8) * 2));
        case kWindow: return (x / 8 + y / 8) % 2 && x > 3 && x < 28 && y > 3 && y < 28 ? kKey : Rgb15(18, 15, 12);
        default: return kKey;
        }
    }
    static UInt8 PieceClass(Piece p, SInt32 x, SInt32 y)
    {
        switch (p) {
        case kFloor: return 140;
        case kStriped: return kStripes[(x / 2 + y / 2) % 8];
        default: return kSceneryClass;
        }
    }
    // The piece of each cell of layer 2, -1 for none (the sky shows).
    static SInt32 Layout(SInt32 col, SInt32 row)
    {
        if (row == kGroundRow) return kFloor;
        // The wall behind the hero: his shadow falls on stone, on the
        // stripes of every class, on the window's holes and on the sky.
        if (row == 12 && col == 19) return kStone;
        if (row == 13 && col == 19) return kStone;
        if (row == 12 && col == 20) return kWindow;
        if (row == 13 && col == 20) return kStriped;
        if (row == 13 && col == 21) return kStriped;
        // A ruined tower to the left and arches to the right.
        if (col >= 12 && col <= 14 && row >= 7) return (col + row) % 5 == 0 ? kWindow : kStone;
        if (col >= 25 && col <= 29 && row == 9) return kStone;
        if ((col == 25 || col == 29) && row > 9) return kStone;
        if (col == 27 && row == 8) return kWindow;
        return -1;
    }

    // The four sky pictures: a gradient each, a grid and a seam marker at
    // the picture's edges that show where the sky wraps; hills at the
    // bottom, which picture 0's alpha puts in front of the sky objects.
    void MakeSky()
    {
        SkyMap& sky = mainLEVEL.sky;
        const UInt16 tops[4] = {Rgb15(8, 16, 30), Rgb15(12, 6, 20), Rgb15(1, 2, 8), Rgb15(10, 10, 24)};
        const UInt16 bottoms[4] = {Rgb15(20, 26, 31), Rgb15(31, 16, 6), Rgb15(4, 6, 14), Rgb15(31, 22, 14)};
        for (int i = 0; i < SkyMap::kPictures; ++i) {
            sky.skyPmap[i] = NewPixMap(640, 480, i == 0);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    const int hill = 380 + int(24.0 * ((x % 160) < 80 ? (x % 80) : 80 - (x % 80)) / 80.0);
                    UInt16 c = Mix(tops[i], bottoms[i], y, 480);
                    if (x % 64 == 0 || y % 64 == 0) c = Mix(c, 0x7FFF, 1, 6);
                    if (x < 2) c = Mix(c, 0x7FFF, 1, 2);
                    if (y >= hill) c = Mix(Rgb15(2, 10, 4), Rgb15(1, 4, 2), y - hill, 100);
                    Px(sky.skyPmap[i], x, y) = c;
                    if (i == 0) Alpha(sky.skyPmap[i], x, y) = UInt8(y >= hill ? 32 : 0);
                }
        }
        sky.multi = 1;
        sky.hasAlpha[0] = 1;
        sky.name[0] = 0;
        for (int i = 0; i < SkyMap::kPictures; ++i) {
            sky.alphaPict[i] = nullptr;
            sky.alphaSize[i] = 0;
        }
        sky.skyRect = Rect{0, 0, 480, 640};
        sky.wrapW = 640;
        sky.wrapH = 480;
        sky.scrollH = sky.scrollV = 0.0;
        sky.dayCycle = 1;
        // The sky is shifted so that it wraps right of the middle of the
        // view, through the cells of a column.
        sky.driftPosH = 220 * 256;
        sky.driftPosV = 0;
        sky.driftOffH = sky.driftOffV = 0;

        // 18:30: dusk to night, half way; the stars shown.
        InitSunMoon();
        // A higher horizon, so that the sun and the moon stand above the
        // ground near it.
        sky.horizon = 380;
        gameTIME.Set(18, 30, 0);
        timeINFO.running = 1;
        CalcSkyColors();
        UpdateSkyColors(1);
    }

    // The bar's face, made here, with the icons on it; the values.
    void MakeStatusBar()
    {
        SetupStatusBar();
        const Rect& bar = statusBAR.barRect;
        for (int y = bar.top; y < bar.bottom; ++y)
            for (int x = bar.left; x < bar.right; ++x) {
                const int row = y - bar.top;
                UInt16 c = Mix(Rgb15(14, 10, 6), Rgb15(6, 4, 2), row, 40);
                if (row < 2 || x < 2) c = Rgb15(22, 17, 10);
                if (row >= 38 || x >= 638) c = Rgb15(3, 2, 1);
                for (int divider : {120, 218, 314, 408, 518, 540})
                    if (x == divider)
                        c = Rgb15(3, 2, 1);
                    else if (x == divider + 1)
                        c = Rgb15(20, 15, 9);
                Px(statusPMAP, x, y) = c;
            }
        BuildStatusBar();
        // The bar's picture below the view in the back pixmap, which the
        // values restore their boxes from.
        mac::CopyBits(*statusPMAP, *backPMAP, &bar, &bar, mac::srcCopy, nullptr);
        heroFILE.info.rocks = 3;
        heroFILE.info.elixirs = 1;
        heroFILE.info.warps = 2;
        heroFILE.info.gas = 7;
        heroFILE.info.bombs = 4;
        heroFILE.info.keys = 1;
        heroFILE.info.currentLives = 3;
        heroFILE.info.score = 42;
        heroFILE.skill = 1;
        heroFILE.day = 12;
        heroFILE.weapon = 0;
        for (int i = 0; i < 4; ++i) heroFILE.powers[i] = heroFILE.armor[i] = 0;
        statusBAR.blink[0] = 32;
        statusBAR.blink[1] = 0;
    }

    void MakeHero()
    {
        HERO.Reset();
        HERO.alive = 1;
        HERO.on = 1;
        HERO.action = standFRAME_ID;
        HERO.SetFrame(frameLIST[standFRAME_ID]);
        HERO.frameIndex = 0;
        HERO.subFrame = 0;
        HERO.flipH = 0;
        HERO.fadeAlpha = 0;
        HERO.lookup = HERO.altLookup = nullptr;
        HERO.pixMap = heroPMAP;
        HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = HERO.spriteColor.alpha = 32;
        HERO.rect = HERO.oldRect = HERO.realRect = kHeroRect;
        HERO.health = 50;
    }

    // One frame as a room reset draws and presents it.
    Frame16 Render()
    {
        rendertest::Fill(buildPMAP, 0);
        mainSEED = 1999;
        SetupGameView();
        DrawGameView();
        FlushToScreen_GH();
        Frame16 f;
        f.px.resize(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) f.px[std::size_t(y) * 640 + std::size_t(x)] = PixelAt(buildPMAP, x, y);
        return f;
    }

    // The boxes that hold text.
    static std::vector<Rect> TextBoxes()
    {
        const StatusBar& b = statusBAR;
        std::vector<Rect> boxes = {b.nameRect};
        for (const Rect* r : {&b.rocksRect, &b.livesRect, &b.elixirsRect, &b.warpsRect, &b.gasRect, &b.bombsRect,
                              &b.keysRect, &b.scoreRect, &b.dayRect})
            boxes.push_back(Rect{r->top, SInt16(r->left + 15), r->bottom, SInt16(r->right + 4)});
        return boxes;
    }
    static bool InTextBox(int x, int y)
    {
        static const std::vector<Rect> boxes = TextBoxes();
        for (const Rect& r : boxes)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    }

    // The room's cell picture and mask class at a view pixel.
    bool OnOpaqueTile(int x, int y) const
    {
        const SInt32 p = mainLEVEL.GetTempPixel(SInt16(x), SInt16(y));
        return p >= 0 && p != kKey;
    }
    SInt32 ClassAt(int x, int y) const
    {
        SInt16 vx, vy;
        mainLEVEL.GetXY(&vx, &vy);
        const SInt32 rx = vx + x, ry = vy + y;
        const SInt32 p = Layout(rx / kCell, ry / kCell);
        return p < 0 ? -1 : PieceClass(Piece(p), rx % kCell, ry % kCell);
    }

    rendertest::SwappedPixMaps pixmaps;
    mac::PixMapHandle savedSkyStuff = nullptr, savedOther = nullptr;
    PieceSet* set = nullptr;
    mac::PixMapHandle sheet = nullptr, masks = nullptr;

    FileClass savedHome;
    Preferences savedPrefs{};
    Level* savedLevel = nullptr;
    UInt8 savedDepth = 0;
    Rect savedMain{}, savedDestRect{};
    mac::CTabHandle savedClut = nullptr;
    UInt32 savedSeed = 0;
    TimeInfo savedTime{};
    Time savedGameTime{};
    UInt16 savedMaskTable[256]{};
    UInt32 savedMaskLayers = 0;
    SkyMap savedSky;
    Str31 savedName{};
    mac::PixMapHandle savedStatus = nullptr;
    SInt8 savedVideo = 0;
    UInt8 savedFlip = 0;
    HeroInfo savedInfo{};
    SInt8 savedSkill = 0;
    SInt32 savedDay = 0;
    SInt16 savedWeapon = 0;
    UInt8 savedPowers[4]{}, savedArmor[4]{};
    Rect savedItems[9]{}, savedSkills[4]{}, savedPicts[4]{};
    UInt8 savedPlay = 0;
    UInt8 savedExtra[3]{};
};

// The frame equals the reference outside the text boxes, and is the same
// every time it is drawn.
TEST_F(GoldenFrameTest, FrameMatchesTheReferencePicture)
{
    const Frame16 frame = Render();
    EXPECT_EQ(Render().px, frame.px) << "a second drawing differs";

    // The sky wraps inside the view, across cells: the cells of the
    // wrapping column straddle the sky picture's right edge.
    SInt16 vx, vy;
    mainLEVEL.GetXY(&vx, &vy);
    const SkyMap& sky = mainLEVEL.sky;
    EXPECT_NE((640 - (sky.driftOffH >> 8) + vx) % kCell, 0) << "the sky's seam lies on a cell edge";

    if (const char* update = std::getenv("GH3_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        ASSERT_TRUE(WritePng(kReference, ToRgb(frame.px), 640, 480)) << kReference;
        std::printf("golden frame written to %s\n", kReference.c_str());
    }
    const std::vector<UInt16> reference = ReadPng(kReference);
    ASSERT_EQ(reference.size(), frame.px.size()) << "no 640 x 480 reference picture at " << kReference;

    // Every pixel the text colours reach lies in the boxes left out: the
    // frame drawn again with other text colours differs only there.
    mac::CTabHandle textColours = mac::GetCTable(8);
    for (SInt16 entry : {SInt16(0), SInt16(104), SInt16(105)}) (*textColours)->ctTable[entry].rgb = {0xFFFF, 0, 0xFFFF};
    std::swap(mainCLUT, textColours);
    const Frame16 recoloured = Render();
    std::swap(mainCLUT, textColours);
    mac::DisposeCTable(textColours);
    int textPixels = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (recoloured.at(x, y) != frame.at(x, y)) {
                ++textPixels;
                ASSERT_TRUE(InTextBox(x, y)) << "text at (" << x << ", " << y << ") outside the boxes left out";
            }
    EXPECT_GT(textPixels, 0);

    int wrong = 0;
    std::vector<UInt16> diff(frame.px.size());
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
            const bool skipped = InTextBox(x, y);
            const bool differs = !skipped && frame.px[i] != reference[i];
            wrong += differs;
            diff[i] = differs ? Rgb15(31, 0, 0) : skipped ? Rgb15(0, 0, 16) : Mix(frame.px[i], 0, 2, 3);
        }
    if (wrong) {
        const std::string folder = OutputFolder();
        const std::string got = folder + "/golden-frame-actual.png", marked = folder + "/golden-frame-diff.png";
        WritePng(got, ToRgb(frame.px), 640, 480);
        WritePng(marked, ToRgb(diff), 640, 480);
        ADD_FAILURE() << wrong << " pixels differ from " << kReference << "; the frame is in " << got
                      << " and the differences (red) in " << marked << " (GH3_UPDATE_GOLDEN=1 rewrites the reference)";
    }
}

// The hero's shadow: his silhouette moved 6 right and 6 down, at half
// strength, only where the room's cell picture is opaque and its mask class
// takes shadows. Switching "Sprite Shadows" off changes exactly those pixels.
TEST_F(GoldenFrameTest, TheHerosShadowFallsOnlyOnSceneryTiles)
{
    const Frame16 lit = Render();
    PREFS.spriteShadows = 0;
    const Frame16 plain = Render();

    // The shade a black silhouette at alpha 16 leaves on a pixel.
    auto shaded = [](UInt16 ground) {
        mac::PixMapHandle one = NewPixMap(1, 1, false), under = NewPixMap(1, 1, false);
        Px(one, 0, 0) = 0x001F;
        Px(under, 0, 0) = ground;
        const Rect r{0, 0, 1, 1};
        CopySpriteRGB(one, under, nullptr, &r, &r, nullptr, 0, 0, nullptr, TempRGBA(32, 32, 32, 16), 0, 0, 0, nullptr,
                      nullptr, nullptr);
        const UInt16 out = Px(under, 0, 0);
        DestroyPixMap(&one);
        DestroyPixMap(&under);
        return out;
    };
    const Rect& hero = HERO.drawRect;
    auto heroPixel = [&](int x, int y) {
        const int hx = x - hero.left, hy = y - hero.top;
        return hx >= 0 && hy >= 0 && hx < kHeroW && hy < kHeroH && Px(heroPMAP, hx, hy) != kKey;
    };
    int shadowed = 0, onSky = 0, onHoles = 0, onClass[256] = {};
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool silhouette = heroPixel(x - 6, y - 6);
            const SInt32 cls = ClassAt(x, y);
            const bool takes = silhouette && OnOpaqueTile(x, y) && cls >= 0 && maskTABLE[cls] == kKey;
            // The hero is drawn over his own shadow.
            const bool expected = takes && !heroPixel(x, y);
            if (silhouette && !heroPixel(x, y)) {
                onSky += cls < 0;
                onHoles += cls >= 0 && !OnOpaqueTile(x, y);
                if (cls >= 0 && OnOpaqueTile(x, y)) ++onClass[cls];
            }
            ASSERT_EQ(lit.at(x, y), expected ? shaded(plain.at(x, y)) : plain.at(x, y))
                << "(" << x << ", " << y << ") class " << cls << (expected ? " shadowed" : " unshadowed");
            shadowed += expected;
        }
    // The room puts the silhouette over every kind of ground.
    EXPECT_GT(shadowed, 40);
    EXPECT_GT(onSky, 0);
    EXPECT_GT(onHoles, 0);
    for (UInt8 c : kNoShadowClasses) EXPECT_GT(onClass[c], 0) << "class " << int(c);
    // The status bar is the same either way.
    for (int y = 440; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(lit.at(x, y), plain.at(x, y)) << x << ", " << y;
}

// The mirror turns the game view over and leaves the status bar as it is.
TEST_F(GoldenFrameTest, TheMirrorLeavesTheStatusBar)
{
    const Frame16 straight = Render();
    heroFILE.videoFlipH = 1;
    const Frame16 mirrored = Render();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(mirrored.at(x, y), y < 440 ? straight.at(639 - x, y) : straight.at(x, y)) << x << ", " << y;
}

// Video mode 3 leaves only black and white, both of them.
TEST_F(GoldenFrameTest, BlackAndWhiteLeavesOnlyBlackAndWhite)
{
    heroFILE.videoMode = 3;
    const Frame16 frame = Render();
    int black = 0, white = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const UInt16 p = frame.at(x, y);
            ASSERT_TRUE(p == 0 || p == 0x7FFF) << x << ", " << y << ": " << p;
            black += p == 0;
            white += p == 0x7FFF;
        }
    EXPECT_GT(black, 1000);
    EXPECT_GT(white, 1000);
    rendertest::SavePicture(buildPMAP, mainRECT, "golden-frame-black-and-white");
}

}  // namespace
