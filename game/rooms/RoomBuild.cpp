// The room build.
#include "game/rooms/RoomBuild.h"

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/render/SkyLayers.h"
#include "game/rooms/ExitZones.h"
#include "game/rooms/JumpPuzzle.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/ProfileChanges.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/RoomStructures.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr OSType kPict = mac::FourCC("PICT");
constexpr UInt16 kEdgeStamps[] = {1548, 1549};
constexpr UInt16 kLockFrameStamp = 2886;
constexpr UInt16 kMazeBackdropStamp = 5575;
constexpr UInt16 kEndWaterStamp = 19124;
constexpr UInt8 kMountainsStrip = 2, kMazeStrip = 3, kEndWaterStrip = 4;

// Stone decoration of layer 6 into layer 7: a random 2 x 2 block under the
// marked stone pieces that stand on the marked stone below.
void DecorateStone(Level& level)
{
    const SInt32 row = level.sizeX;
    for (SInt32 n = level.NumPieces() - 1; n >= 0; --n) {
        const UInt16 p = level.GetPiece(6, n), q = level.GetPiece(6, n + row);
        if (q != 17229 && q != 17230 && q != 17740 && q != 17743) continue;
        SInt32 left;
        if (p == 17228 || p == 17484)
            left = n - 1;
        else if (p == 17231 || p == 17487)
            left = n;
        else
            continue;
        const UInt16 r = UInt16((SubRandom() & 7) * 2);
        level.SetPiece(7, left, UInt16(17468 + r));
        level.SetPiece(7, left + 1, UInt16(17469 + r));
        level.SetPiece(7, left + row, UInt16(17724 + r));
        level.SetPiece(7, left + row + 1, UInt16(17725 + r));
    }
}

// Stone texturing of layer 6: the marked pieces become variants that run
// diagonally, from the cell index (not the column) mod 20.
void TextureStone(Level& level)
{
    const SInt32 row = level.sizeX;
    for (SInt32 n = level.NumPieces() - 1; n >= 0; --n) {
        const SInt32 a = (n / row + n % 20) % 20, b = (n / row - n % 20 + 19) % 20;
        SInt32 piece;
        switch (level.GetPiece(6, n)) {
        case 17228: piece = 16719 - b; break;
        case 17229: piece = 15695 - b; break;
        case 17230: piece = 15420 + a; break;
        case 17231: piece = 16188 + a; break;
        case 17484: piece = 16975 - b; break;
        case 17487: piece = 16444 + a; break;
        case 17740: piece = 18255 - b; break;
        case 17743: piece = 17980 + a; break;
        default: continue;
        }
        level.SetPiece(6, n, UInt16(piece));
    }
}

// Draws pictures of the graphics file (when it is open) between PushFile
// and PopFile.
template <typename Draw>
void WithGraphicsFile(Draw draw)
{
    if (!grafxFILE.open) return;
    PushFile();
    SwitchFile(&grafxFILE);
    draw();
    PopFile();
}

void LoadMountains(LevelExtra& extra)
{
    if (extra.backStripLoaded) return;
    WithGraphicsFile([&] {
        if (extra.backStripKind == kEndWaterStrip && enemyPMAP)
            PlacePicture_Rect(kPict, "Enemies"_p, enemyPMAP, &mainRECT, nullptr, nullptr);
        if (backStripPMAP)
            extra.backStripRect = PlacePicture_Point(kPict, "Mountains"_p, backStripPMAP, 0, 0, nullptr, nullptr);
    });
    extra.backStripKind = kMountainsStrip;
    extra.backStripLoaded = 1;
}

void LoadMazeBackdrop(LevelExtra& extra)
{
    WithGraphicsFile([&] {
        if (backStripPMAP) {
            extra.backStripRect = PlacePicture_Point(kPict, "Maze"_p, backStripPMAP, 0, 0, nullptr, nullptr);
            if (mac::PixMapHandle alpha = GetPixMapAlpha(backStripPMAP))
                PlacePicture_Point(kPict, "Maze (alpha)"_p, alpha, 0, 0, nullptr, nullptr);
        }
        if (IsLevel("Hedge Maze"_p) && forePMAP) {
            PlacePicture_Point(kPict, "Giant Tree"_p, forePMAP, 0, 0, nullptr, nullptr);
            if (mac::PixMapHandle alpha = GetPixMapAlpha(forePMAP))
                PlacePicture_Point(kPict, "Giant Tree (alpha)"_p, alpha, 0, 0, nullptr, nullptr);
        }
    });
    extra.backStripKind = kMazeStrip;
    extra.backStripLoaded = 0;
    backSCROLL.pict = extra.backStripRect;
    Rect screen = extra.backStripRect;
    screen.right = SInt16(screen.left + 640);
    mac::OffsetRect(&screen, 0, 280);
    backSCROLL.dest = screen;
    backSCROLL.Init(0);
}

// The lock frame of a door: the wall pieces around the lock beside the exit
// opening found from the stamp's cell.
void BuildLockFrame(Level& level, SInt32 n)
{
    const Rect rect = level.GetPieceRect(n);
    SInt16 h = rect.right, v = rect.top;
    if (!FindExitPixels_(level, h, v, rect, nullptr)) return;
    const SInt32 c = level.GetPieceNumber(SInt16(h - 8), v);
    const UInt16 frame = level.GetPiece(3, c);
    if (frame == 3142) {
        ApplyPiece_(level, 4, c - 1, 1, 2952);
        ApplyPiece_(level, 4, c, 1, 2953);
        ApplyPiece_(level, 4, c + 1, 1, 2954);
        ApplyPiece_(level, 4, c + 2, 1, 2955);
        ApplyPiece_(level, 4, c, 2, 3209);
        ApplyPiece_(level, 4, c + 1, 2, 3210);
        ApplyPiece_(level, 4, c + 2, 2, 3211);
    } else if (frame == 3145) {
        for (SInt32 k = 0; k < 3; ++k) {
            ApplyPiece_(level, 4, c + k, 1, UInt16(3465 + k));
            ApplyPiece_(level, 4, c + k, 2, UInt16(3721 + k));
        }
    }
}

// Stamps 15480 .. 15485 and their skill forms: the cover of layer 3 off,
// a piece of layer 6.
void SetSkillCover(Level& level, SInt32 n, UInt16 k)
{
    static constexpr UInt16 kCovers[] = {2424, 2425, 2426, 2680, 2681, 2682};
    level.SetPiece(3, n, 0);
    level.SetPiece(6, n, kCovers[k]);
}

// Stamps 16248 .. 16257 (k = stamp - 16248) for the skills that take them.
void SetSkillPiece(Level& level, SInt32 n, UInt16 k)
{
    const UInt16 old = level.GetPiece(3, n);
    switch (k) {
    case 0: level.SetPiece(3, n, 0); break;
    case 1: level.SetPiece(3, n, 286); break;
    case 2: level.SetPiece(3, n, 288); break;
    case 3: level.SetPiece(3, n, 33); break;
    case 4: level.SetPiece(3, n, 34); break;
    case 5:
        if (old == 41) level.SetPiece(3, n, 553);
        if (old == 1069) level.SetPiece(3, n, 555);
        break;
    case 6:
        if (old == 41) level.SetPiece(3, n, 552);
        if (old == 1069) level.SetPiece(3, n, 554);
        break;
    case 8:
    case 9:
        level.SetPiece(3, n, 0);
        level.SetPiece(8, n, k == 8 ? 2827 : 2828);
        break;
    default: break;
    }
}

// One cell's stamp of the main pass.
void BuildStamp(Level& level, LevelExtra& extra, SInt32 n)
{
    const UInt16 s = level.GetPiece(8, n);
    Rect rect = level.GetPieceRect(n);
    const SInt8 skill = heroFILE.SkillLevel();
    switch (s) {
    case 18: case 19: case 274: case 275: case 530: case 531: case 786: case 787:
        BuildWall(level, s, n, 0);
        return;
    case 1042: case 1043:
        BuildWall(level, s, n, 1);
        return;
    case 1547: {
        // The share of crows taken out, in percent, by the skill.
        static constexpr UInt32 kThinned[] = {80, 50, 40, 30};
        const UInt32 r = UInt32(SubRandom()) % 100;
        if (r < kThinned[skill < 0 ? 0 : skill > 3 ? 3 : skill]) level.SetPiece(8, n, 0);
        return;
    }
    case 2048: case 2049: case 2052: case 2053: {
        ExitZone& zone = *ExitZoneOfStamp(s);
        SetExitRect(&zone.rect, &rect, 1);
        CheckBasicOptionTags(n, "Exit Options", "Secret Exit", &zone.secret);
        return;
    }
    case 2056: case 2057:
        SetExitRect(&ExitZoneOfStamp(s)->rect, &rect, 0);
        return;
    case 2058: case 2059: case 2060: case 2061: case 2062:
        if (extra.lockCount < s - 2057) extra.lockCount = UInt8(s - 2057);
        return;
    case 2312: case 2313: case 2568: case 2569: case 2824: case 2825: case 3080: case 3081: case 3336: case 3337: {
        UInt8 enabled = 1;
        CheckOptionTags(n, "Stopper", "Enabled", &enabled);
        if (enabled) SetupStopper(n);
        return;
    }
    case 2816: case 2817: case 2818: case 2819:
        BuildLadder(level, s, n);
        return;
    case kLockFrameStamp:
        BuildLockFrame(level, n);
        return;
    case 3072: case 3073: case 3074: case 3075: case 3076: case 3077: case 3078: case 3079: {
        static constexpr SInt8 kKind[] = {0, 0, 0, 0, 1, 1, -1, -1};
        const UInt16 k = UInt16(s - 3072);
        BuildStairs(level, extra, n, (k & 1) ? 1 : -1, kKind[k], k == 2 || k == 3);
        return;
    }
    case 3339:
        BuildJumpPuzzle(level, n);
        return;
    case kMazeBackdropStamp:
        LoadMazeBackdrop(extra);
        return;
    case kEndWaterStamp:
        SetupEndWater();
        extra.backStripKind = kEndWaterStrip;
        extra.backStripLoaded = 0;
        return;
    default: break;
    }
    if (s >= 15480 && s <= 15485) SetSkillCover(level, n, UInt16(s - 15480));
    if (s >= 15736 && s <= 15741 && skill >= 2) SetSkillCover(level, n, UInt16(s - 15736));
    if (s >= 15992 && s <= 15997 && skill >= 3) SetSkillCover(level, n, UInt16(s - 15992));
    if (s >= 16248 && s <= 16257 && s != 16255 && skill >= 2) SetSkillPiece(level, n, UInt16(s - 16248));
    if (s >= 16504 && s <= 16513 && s != 16511 && skill >= 3) SetSkillPiece(level, n, UInt16(s - 16504));
}

// The checks every cell gets after its stamp.
void CheckCell(Level& level, SInt32 n)
{
    if (level.GetPiece(4, n) == 19430 && IsLevel("Grand Stairway"_p)) {
        SetPiece_Safe(8, n, 0, -2, 2835, 0);
        SetPiece_Safe(8, n, 0, -1, 15, 0);
    }
    const UInt16 l3 = level.GetPiece(3, n);
    if (l3 == 168) CheckOrbGate(level, n);
    if (l3 == 5852 && gameTIME.hour == 0 && gameTIME.minute <= 14) SetMoonGatePieces(n, 1, 1);
}

}  // namespace

void ApplyPiece_(Level& level, SInt8 layer, SInt32 cell, SInt32 rows, UInt16 piece)
{
    const SInt32 target = cell + rows * level.sizeX;
    if (target < 0 || target >= level.NumPieces()) return;
    level.SetPiece(char(layer), target, WallEndPiece(level.GetPiece(char(layer), target), piece));
}

void FillEdgeStamps(SInt32 cell, Rect rect, UInt16 stamp)
{
    Level& level = mainLEVEL;
    const SInt32 row = level.sizeX, cells = level.NumPieces();
    if (row <= 0) return;
    for (SInt32 guard = cells + 1; guard > 0; --guard) {
        if (cell >= 0 && level.GetPiece(8, cell) == 0) level.SetPiece(8, cell, stamp);
        cell += row;
        if (cell >= cells || level.GetPiece(8, cell) == stamp) return;
        rect = level.GetPieceRect(cell);
        const SInt16 x = SInt16(rect.left + (rect.right - rect.left) / 2);
        for (SInt16 up : {4, 12, 20, 28}) {
            const SInt16 c = WallPixel(level, x, SInt16(rect.bottom - up));
            if (c >= kFloorClass || c == kStairClass || c == kStairTopClass) return;
        }
    }
}

void BuildLevelObjects(Level& level, LevelExtra& extra)
{
    extra.lockCount = 0;
    if (!IsLevel("Hedge Maze"_p)) TREE.on = 0;
    ClearStoppers();

    BuildLaboratory(level);
    DecorateStone(level);
    TextureStone(level);
    LoadMountains(extra);
    ClearExitZones();

    for (SInt32 n = level.NumPieces() - 1; n >= 0; --n) {
        BuildStamp(level, extra, n);
        CheckCell(level, n);
    }

    WidenExitZones();
    BuildOrbHolders(level);
    for (SInt32 n = level.NumPieces() - 1; n >= 0; --n) {
        const UInt16 s = level.GetPiece(8, n);
        if (s == kEdgeStamps[0] || s == kEdgeStamps[1]) FillEdgeStamps(n, level.GetPieceRect(n), s);
    }
    extra.rightLock = extra.lockCount ? SInt8(UInt32(SubRandom()) % extra.lockCount) : SInt8(0);
}
