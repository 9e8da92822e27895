// The golden room: one frame of play, all of it made in code, that the
// golden-frame test compares with its reference picture and the game-tick
// benchmark draws. A 40 x 15 cell room of ruins against a four-picture sky
// at 18:30 with its stars, wrapping in the view; the hero standing before a
// wall whose cells take his shadow or not; the status bar with its icons,
// values and a room name, the lives glowing.
//
// GoldenRoom::Build saves every global it changes and makes the room, its
// sheets, its sky, the status bar and the hero; Dispose frees them and puts
// the globals back. The alpha pixmaps need the home file's grey ramp
// ('clut' 129), which the caller provides. No test framework is needed, so
// that the benchmarks use the same room.
#pragma once

#include <cstdlib>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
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
#include "tests/game/HeroFrames.h"

namespace goldenroom {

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

constexpr UInt16 Rgb15(int r, int g, int b)
{
    return UInt16((r << 10) | (g << 5) | b);
}

// n/d of the way from a to b, channel by channel.
inline UInt16 Mix(UInt16 a, UInt16 b, int n, int d)
{
    auto ch = [&](int s) { return (((a >> s) & 31) * (d - n) + ((b >> s) & 31) * n) / d; };
    return UInt16((ch(10) << 10) | (ch(5) << 5) | ch(0));
}

// A 16-bit pixmap of w x h, optionally with its 8-bit alpha pixmap; null
// when it cannot be made.
inline mac::PixMapHandle NewPixMap(SInt16 w, SInt16 h, bool alpha)
{
    mac::PixMapHandle pm = nullptr;
    const Rect r{0, 0, h, w};
    if ((alpha ? CreatePixMap2(16, &pm, &r, 1, 0, 1) : CreatePixMap(16, &pm, &r, 1, 0, 1)) != 0) return nullptr;
    return pm;
}

inline UInt16& Px(mac::PixMapHandle pm, SInt32 x, SInt32 y)
{
    const mac::PixMap& p = **pm;
    return reinterpret_cast<UInt16*>(p.baseAddr + (y - p.bounds.top) * (p.rowBytes & 0x3FFF))[x - p.bounds.left];
}

inline UInt8& Alpha(mac::PixMapHandle pm, SInt32 x, SInt32 y)
{
    mac::PixMapHandle a = GetPixMapAlpha(pm);
    return reinterpret_cast<UInt8*>((*a)->baseAddr + y * ((*a)->rowBytes & 0x3FFF))[x];
}

inline void Fill(mac::PixMapHandle pm, UInt16 colour)
{
    const Rect& b = (*pm)->bounds;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) Px(pm, x, y) = colour;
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

// A box of one colour in a sheet.
inline void Box(mac::PixMapHandle pm, const Rect& r, UInt16 c)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) Px(pm, x, y) = c;
}

// A scene's sprite switched on in an action and frame at a room rect, alive,
// uncoloured, and clipped to the whole room rather than to the view where it
// was reset.
template <class S>
void StartSprite(S& s, SInt16 action, SInt8 frame, const Rect& r)
{
    s.Reset();
    s.clipRect = Rect{0, 0, kRows * kCell, kColumns * kCell};
    s.action = action;
    s.SetFrame(frameLIST[action]);
    s.frameIndex = frame;
    s.rect = s.oldRect = s.realRect = r;
    s.spriteColor.Reset();
    s.lookup = s.altLookup = nullptr;
    s.Activate();
    s.alive = 1;
}

// A piece's pixel and mask class at (x, y) within it.
inline UInt16 PiecePixel(Piece p, SInt32 x, SInt32 y)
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
inline UInt8 PieceClass(Piece p, SInt32 x, SInt32 y)
{
    switch (p) {
    case kFloor: return 140;
    case kStriped: return kStripes[(x / 2 + y / 2) % 8];
    default: return kSceneryClass;
    }
}
// The piece of each cell of layer 2, -1 for none (the sky shows).
inline SInt32 Layout(SInt32 col, SInt32 row)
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

class GoldenRoom {
public:
    GoldenRoom() = default;
    GoldenRoom(const GoldenRoom&) = delete;
    GoldenRoom& operator=(const GoldenRoom&) = delete;
    ~GoldenRoom() { Dispose(); }

    // Saves the globals and makes the room; false when a pixmap cannot be
    // made (Dispose then still frees what was made and restores them).
    bool Build()
    {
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

        if (!MakeSheets() || !MakeRoom() || !MakeSky() || !MakeStatusBar()) return false;
        MakeHero();
        return true;
    }

    // Frees what Build made and puts the globals back; nothing when Build
    // has not run.
    void Dispose()
    {
        if (!saved_) return;
        saved_ = false;
        NormBright_GL();
        mainLEVEL.Dispose();
        mainLEVEL.SetInfoPmap(0, nullptr);
        mainLEVEL.SetDestPmap(nullptr);
        mainLEVEL.SetBackPmap(nullptr);
        for (int i = 0; i < SkyMap::kPictures; ++i) DestroyPixMap(&mainLEVEL.sky.skyPmap[i]);
        DestroyPixMap(&masks_);
        DestroyPixMap(&sheet_);
        mac::DisposeCTable(mainCLUT);
        HERO.Reset();
        HERO.on = 0;
        ClearSprites(0);
        statusBAR.Reset();
        RestoreGlobals();
        shadowMode = 0;
    }

    // Readies a frame as a room reset does: a cleared build pixmap, the
    // seed of the random effects, the view set up.
    static void PrepareFrame()
    {
        Fill(buildPMAP, 0);
        mainSEED = 1999;
        SetupGameView();
    }

private:
    // The pixmap globals the room draws with, replaced by its own.
    static constexpr int kSwapped = 9;
    static mac::PixMapHandle* Swapped(int i)
    {
        mac::PixMapHandle* const globals[kSwapped] = {&buildPMAP, &backPMAP,   &scenePMAP, &heroPMAP, &skyStuffPMAP,
                                                      &otherPMAP, &statusPMAP, &savePMAP,  &scalePMAP};
        return globals[i];
    }

    // Every global the room sets, and the copies they are saved in, in the
    // same order.
    static auto Globals()
    {
        return std::tie(PREFS, APPL.level, APPL.gameDepth, mainRECT, mainCLUT, mainSEED, timeINFO, gameTIME, maskTABLE,
                        maskLAYERS, mainLEVEL.sky, mainLEVEL.destRect, mainLEVEL.name, heroFILE.videoMode,
                        heroFILE.videoFlipH, heroFILE.info, heroFILE.skill, heroFILE.day, heroFILE.weapon,
                        heroFILE.powers, heroFILE.armor, itemPICT, skillPICT, scorePICT, facePICT, sunmoonPICT,
                        lifePICT, gamePLAY, levelEXTRA.backStripKind, levelEXTRA.scrollForeground,
                        levelEXTRA.ambientOn);
    }
    auto Saved()
    {
        return std::tie(savedPrefs_, savedLevel_, savedDepth_, savedMain_, savedClut_, savedSeed_, savedTime_,
                        savedGameTime_, savedMaskTable_, savedMaskLayers_, savedSky_, savedDestRect_, savedName_,
                        savedVideo_, savedFlip_, savedInfo_, savedSkill_, savedDay_, savedWeapon_, savedPowers_,
                        savedArmor_, savedItems_, savedSkills_, savedScore_, savedFace_, savedSunMoon_, savedLife_,
                        savedPlay_, savedExtra_[0], savedExtra_[1], savedExtra_[2]);
    }
    // Copies each of `from` into the same place of `to`; arrays byte by byte.
    template <class... T>
    static void CopyEach(std::tuple<T&...> to, std::tuple<T&...> from)
    {
        std::apply([&](auto&... t) { std::apply([&](auto&... f) { (Put(t, f), ...); }, from); }, to);
    }
    template <class T>
    static void Put(T& to, const T& from)
    {
        if constexpr (std::is_array_v<T>)
            std::memcpy(&to, &from, sizeof to);
        else
            to = from;
    }

    // The pixmap globals and the sky's pictures are left empty for the room's
    // own.
    void SaveGlobals()
    {
        saved_ = true;
        CopyEach(Saved(), Globals());
        for (int i = 0; i < kSwapped; ++i) {
            savedPixMaps_[i] = *Swapped(i);
            *Swapped(i) = nullptr;
        }
        for (int i = 0; i < SkyMap::kPictures; ++i) mainLEVEL.sky.skyPmap[i] = nullptr;
    }

    void RestoreGlobals()
    {
        for (int i = 0; i < kSwapped; ++i) {
            DestroyPixMap(Swapped(i));
            *Swapped(i) = savedPixMaps_[i];
        }
        CopyEach(Globals(), Saved());
        fpsInterpolate = 0;
    }

    // The sky sheet (sun, moon, stars, glow, with their alpha), the sheet of
    // the bar's icons and the hero's sheet.
    static bool MakeSheets()
    {
        // The screens, and the scratches the free sprites' shadows and
        // smoothed drawing use.
        for (mac::PixMapHandle* screen : {&buildPMAP, &backPMAP, &scenePMAP, &savePMAP, &scalePMAP}) {
            if (!(*screen = NewPixMap(640, 480, false))) return false;
            Fill(*screen, 0);
        }

        skyStuffPMAP = NewPixMap(320, 64, true);
        if (!skyStuffPMAP) return false;
        mac::PixMapHandle sky = skyStuffPMAP;
        Fill(sky, kKey);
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

        otherPMAP = NewPixMap(128, 64, true);
        if (!otherPMAP) return false;
        Fill(otherPMAP, kKey);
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

        heroPMAP = NewPixMap(64, 64, false);
        if (!heroPMAP) return false;
        Fill(heroPMAP, kKey);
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
        return true;
    }

    // The piece set and the room: sky above, a stone ruin, the ground.
    bool MakeRoom()
    {
        sheet_ = NewPixMap(kPieces * kCell, kCell, false);
        const Rect mr{0, 0, kMaskPictureHeight, kMaskPictureWidth};
        if (!sheet_ || CreatePixMap(8, &masks_, &mr, 1, 0, 1) != 0) return false;
        PieceSet* set = NewPieceSet("golden", kCell, kBase, kPieces, 1, sheet_);
        set->propTable[kWindow] = 2;  // see-through holes; the others opaque
        UInt8* const maskBase = reinterpret_cast<UInt8*>((*masks_)->baseAddr);
        const SInt32 maskRow = (*masks_)->rowBytes & 0x7FFF;
        for (SInt32 p = 0; p < kPieces; ++p)
            for (SInt32 y = 0; y < kCell; ++y)
                for (SInt32 x = 0; x < kCell; ++x) {
                    Px(sheet_, p * kCell + x, y) = PiecePixel(Piece(p), x, y);
                    maskBase[y * maskRow + p * kCell + x] = PieceClass(Piece(p), x, y);
                }

        UseOnePieceSet(mainLEVEL, set, kCell, kColumns, kRows);
        mainLEVEL.SetInfoPmap(0, masks_);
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
        return true;
    }

    // The four sky pictures: a gradient each, a grid and a seam marker at
    // the picture's edges that show where the sky wraps; hills at the
    // bottom, which picture 0's alpha puts in front of the sky objects.
    static bool MakeSky()
    {
        SkyMap& sky = mainLEVEL.sky;
        // A still sky of its own, whatever an earlier room left in the map
        // (a room entry leaves the default sky drifting): the saved map,
        // pictures and all, is put back by Dispose.
        sky.Init();
        sky.keepDriftH = sky.keepDriftV = 0;
        const UInt16 tops[4] = {Rgb15(8, 16, 30), Rgb15(12, 6, 20), Rgb15(1, 2, 8), Rgb15(10, 10, 24)};
        const UInt16 bottoms[4] = {Rgb15(20, 26, 31), Rgb15(31, 16, 6), Rgb15(4, 6, 14), Rgb15(31, 22, 14)};
        for (int i = 0; i < SkyMap::kPictures; ++i) {
            sky.skyPmap[i] = NewPixMap(640, 480, i == 0);
            if (!sky.skyPmap[i]) return false;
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
        return true;
    }

    // The bar's face, made here, with the icons on it; the values.
    static bool MakeStatusBar()
    {
        SetupStatusBar();
        if (!statusPMAP) return false;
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
        return true;
    }

    static void MakeHero()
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

    bool saved_ = false;
    mac::PixMapHandle sheet_ = nullptr, masks_ = nullptr;

    mac::PixMapHandle savedPixMaps_[kSwapped] = {};
    Preferences savedPrefs_{};
    Level* savedLevel_ = nullptr;
    decltype(APPL.gameDepth) savedDepth_{};
    Rect savedMain_{}, savedDestRect_{};
    mac::CTabHandle savedClut_ = nullptr;
    decltype(mainSEED) savedSeed_{};
    TimeInfo savedTime_{};
    Time savedGameTime_{};
    decltype(maskTABLE) savedMaskTable_{};
    decltype(maskLAYERS) savedMaskLayers_{};
    SkyMap savedSky_;
    decltype(mainLEVEL.name) savedName_{};
    decltype(heroFILE.videoMode) savedVideo_{};
    decltype(heroFILE.videoFlipH) savedFlip_{};
    HeroInfo savedInfo_{};
    decltype(heroFILE.skill) savedSkill_{};
    decltype(heroFILE.day) savedDay_{};
    decltype(heroFILE.weapon) savedWeapon_{};
    decltype(heroFILE.powers) savedPowers_{};
    decltype(heroFILE.armor) savedArmor_{};
    decltype(itemPICT) savedItems_{};
    decltype(skillPICT) savedSkills_{};
    Rect savedScore_{}, savedFace_{}, savedSunMoon_{}, savedLife_{};
    decltype(gamePLAY) savedPlay_{};
    UInt8 savedExtra_[3]{};
};

}  // namespace goldenroom
