// Explosions and breakables: the explosion arms' spawner, the blast's smoke
// and sparks, bomb walls and secret walls, tombstones, boards, crosses and
// the secret covers that explosions uncover.
#include "game/creatures/Breakables.h"

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"

namespace {

constexpr SInt8 kFloorLayer = 3;   // tombstones, crosses, boards
constexpr SInt8 kWallLayer = 4;    // breakable walls
constexpr SInt8 kCoverLayer = 5;   // secret cover
constexpr SInt8 kMarkerLayer = 8;  // bomb-wall markers

constexpr UInt16 kTombstoneTop = 4832, kTombstoneBottom = 5088, kTombstoneBroken = 5344;
constexpr UInt16 kCrossTop = 4833, kCrossBottom = 5089, kCrossBroken = 5345;
constexpr UInt16 kBoardsLeft = 1867, kBoardsRight = 1868;
constexpr UInt16 kBrokenBoardsTop = 1099, kBrokenBoardsBottom = 1355;
constexpr UInt16 kSecretOpening = 8237;
constexpr SInt16 kTrainingBombStage = 21;

bool IsBombWallMarker(UInt16 piece)
{
    switch (piece) {
    case 274: case 275: case 530: case 531: case 786: case 787: return true;
    default: return false;
    }
}

SInt32 Row()
{
    return pieceROW;
}

UInt16 Piece(SInt8 layer, SInt32 cell)
{
    return mainLEVEL.GetPiece(char(layer), cell);
}

void LevelSound(SndCommand2* sound, const Rect& r)
{
    PlayLevelSound_GH3(sound, NextChan(), &r, 255, 60, -1, -1);
}

// The breakable-wall piece at the cell, as the wall breaker reads it.
struct BrokenWall {
    bool secret = false;
    bool onePiece = false;
    SInt16 bricks = 16;
    SInt16 clouds = 4;
};

void Put(SInt32 cell, SInt16 dx, SInt16 dy, UInt16 piece)
{
    SetPiece_Safe(kWallLayer, cell, dx, dy, piece, 1);
}

// The pieces of a broken wall, for the wall piece p at the cell; false for a
// piece that is no breakable wall. The upper row of a wall is touched only
// when the wall is two pieces tall, so a one-piece wall never clears what
// stands above it.
bool BreakWallPieces(UInt16 p, SInt32 cell, BrokenWall& w)
{
    const UInt16 above = Piece(kWallLayer, cell - Row());
    switch (p) {
    case 1408:
        w.onePiece = above != 1152;
        if (!w.onePiece) Put(cell, 0, -1, 1413);
        Put(cell, 0, 0, 1669);
        return true;
    case 1409:
        w.onePiece = above != 1153;
        if (!w.onePiece) Put(cell, 1, -1, 0);
        Put(cell, 1, 0, 0);
        if (!w.onePiece) Put(cell, 0, -1, 1414);
        Put(cell, 0, 0, 1670);
        return true;
    case 2176:
        Put(cell, 0, -2, 1415);
        Put(cell, 0, -1, 1669);
        Put(cell, 0, 0, 1671);
        return true;
    case 2177:
        for (SInt16 dy = -2; dy <= 0; ++dy) Put(cell, 1, dy, 0);
        Put(cell, 0, -2, 1416);
        Put(cell, 0, -1, 1670);
        Put(cell, 0, 0, 1672);
        return true;
    case 896:
    case 897:
        w.onePiece = above != p;
        if (!w.onePiece) Put(cell, 0, -1, 0);
        Put(cell, 0, 0, 0);
        w.secret = true;
        heroFILE.SaveWall(levelNAME, cell);
        return true;
    default: return false;
    }
}

// The first bomb-wall marker cell from `cell` up its column; -1 when the
// column holds none.
SInt32 MarkerAbove(SInt32 cell)
{
    if (Row() <= 0) return -1;
    for (SInt32 n = cell; n >= 0; n -= Row())
        if (IsBombWallMarker(Piece(kMarkerLayer, n))) return n;
    return -1;
}

// The bomb lesson of the training ends with a blasted wall.
void TrainingWallBlasted()
{
    if (!helpSYST.active || helpSYST.stage != kTrainingBombStage) return;
    TrainingSignal();
    helpSYST.NextStage(GameSecs(1.0f));
    helpSYST.canAim = 0;
    helpSYST.canWeapon = 0;
}

}  // namespace

void DoExplosion(SpriteGH* source, SInt8 dx, SInt8 dy, SInt16 delay, Ptr table)
{
    if (!source || !FindFreeSlot(_EXPL, explNum)) return;
    SpriteGH& arm = _EXPL[UInt32(explNum)];
    arm.Reset();
    StartAction(arm, bombfireFRAME_ID);
    arm.stepCount = 0;
    CentreOnFrame(arm, SInt16(CentreX(source->rect) + dx * kExplosionStep),
                  SInt16(CentreY(source->rect) + dy * kExplosionStep));
    arm.Activate();
    arm.facing = dx;
    arm.vDirection = dy;
    arm.velH = arm.velV = 0;
    arm.alive = 1;
    arm.animDir = 1;
    arm.counter = source->counter;
    arm.stepCount = delay;
    arm.lookup = table;
    arm.flipH = source->flipH;
    arm.flipV = source->flipV;
}

void SmokeAndSparks(const Rect* rect, SInt16 count, UInt8 dark)
{
    if (!rect) return;
    const Rect r = *rect;
    const UInt32 height = UInt32(SInt32(r.bottom) - r.top), width = UInt32(SInt32(r.right) - r.left);
    for (SInt16 i = 0; i < count; ++i) {
        if (!FindFreeSlot(_SPEC, specNum)) continue;
        SpriteGH& cloud = _SPEC[UInt32(specNum)];
        cloud.Reset();
        StartAction(cloud, smokecloudFRAME_ID);
        cloud.stepCount = 0;
        const UInt32 down = height ? UInt32(SubRandom()) % height : 0;
        const UInt32 across = width ? UInt32(SubRandom()) % width : 0;
        CentreOnFrame(cloud, SInt16(r.left + SInt32(across)), SInt16(r.top + SInt32(down)));
        cloud.Activate();
        cloud.velH = SubRandom() & 1;
        if ((SubRandom() & 1) == 0) cloud.velH = -cloud.velH;
        cloud.velV = -1;
        cloud.spriteColor.alpha = 20;
        cloud.animDir = 1;
        cloud.stepCount = 0;
        if (dark) cloud.spriteColor.SetBright(16);
    }
    DoSparks(50, 1, 20, TempRGBA(31, 24, 12, 32), CentreX(r), CentreY(r), 1, -1, -1, 1);
}

UInt8 RevealSecret(SInt16 column, SInt16 row, Rect* rect)
{
    const SInt32 columns = mainLEVEL.sizeX, rows = mainLEVEL.sizeY;
    const auto cover = [&](SInt32 c, SInt32 r) {
        return c >= 0 && c < columns && r >= 0 && r < rows && Piece(kCoverLayer, r * columns + c) != 0;
    };
    if (!cover(column, row)) return 0;

    // Depth first, in the order left, right, up, down, as a recursion would
    // visit them; the stack holds cells still to look at.
    std::vector<SInt32> pending{SInt32(row) * columns + column};
    while (!pending.empty()) {
        const SInt32 cell = pending.back();
        pending.pop_back();
        const SInt32 c = cell % columns, r = cell / columns;
        if (!cover(c, r)) continue;
        SetUpdatePiece(kCoverLayer, cell, 0);
        // A layer the room lacks keeps its reading: nothing more to clear.
        if (Piece(kCoverLayer, cell) != 0) continue;
        if (rect) {
            const Rect piece = mainLEVEL.GetPieceRect(cell);
            mac::UnionRect(rect, &piece, rect);
        }
        if (r < rows - 1) pending.push_back(cell + columns);
        if (r > 0) pending.push_back(cell - columns);
        if (c < columns - 1) pending.push_back(cell + 1);
        if (c > 0) pending.push_back(cell - 1);
    }
    return 1;
}

void BombPassages(SpriteGH* bomb)
{
    if (!bomb || Row() <= 0) return;
    const SInt32 cell = mainLEVEL.GetPieceNumber(CentreX(bomb->rect), CentreY(bomb->rect));
    Rect r = bomb->rect;
    if (RevealSecret(SInt16(cell % Row()), SInt16(cell / Row()), &r)) {
        PlaySound(&secretSND, NextChan(), 60);
        r.top += 24;
        DoShatter(&r, brickFRAME_ID, 16, 0, 1, 1);
        SmokeAndSparks(&r, 4, 0);
    }
    switch (Piece(kFloorLayer, cell)) {
    case kTombstoneTop: BreakTombstone(cell + Row(), 0); break;
    case kTombstoneBottom: BreakTombstone(cell, 0); break;
    case kCrossTop: BreakCross(cell + Row()); break;
    case kCrossBottom: BreakCross(cell); break;
    case kBoardsLeft: BreakBoards(cell, kBoardsLeft); break;
    case kBoardsRight: BreakBoards(cell, kBoardsRight); break;
    default: break;
    }
}

void BlastWall(SInt32 cell)
{
    if (cell < 0 || cell >= mainLEVEL.NumPieces() || Row() <= 0) return;
    const UInt16 p = Piece(kWallLayer, cell);
    Rect r = mainLEVEL.GetPieceRect(cell);
    if (p == kSecretOpening) {
        Put(cell, 0, 0, 0);
        PlaySound(&secretSND, NextChan(), 60);
        LevelSound(&boardsSND, r);
        DoShatter(&r, woodFRAME_ID, 8, 0, 0, 1);
        return;
    }
    BrokenWall w;
    if (!BreakWallPieces(p, cell, w)) return;

    if (p == 1408 || p == 2176 || p == 896)
        r.right -= 16;
    else
        r.left += 16;
    if (w.onePiece) {
        w.bricks = 8;
        w.clouds = 2;
    } else {
        r.top -= 32;
    }
    if (p == 2176 || p == 2177) mac::OffsetRect(&r, 0, -16);

    // A plain bomb wall stays open across rebuilds through its marker; one
    // with no marker above it keeps nothing and uncovers nothing.
    SInt32 revealAt = cell;
    if (!w.secret) {
        revealAt = MarkerAbove(cell);
        Array<UInt8>& blasted = levelEXTRA.bombWall;
        if (revealAt >= 0 && UInt32(revealAt) < blasted.Size()) blasted[UInt32(revealAt)] = 1;
    }

    LevelSound(&crumbleSND, r);
    DoShatter(&r, brickFRAME_ID, w.bricks, 0, 0, 1);
    SmokeAndSparks(&r, w.clouds, 0);
    if (w.secret) PlaySound(&secretSND, NextChan(), 60);

    if (revealAt >= 0 && RevealSecret(SInt16(revealAt % Row()), SInt16(revealAt / Row()), nullptr))
        heroFILE.SaveSecret(levelNAME, revealAt);
    TrainingWallBlasted();
}

bool IsBreakableWall(UInt16 piece)
{
    switch (piece) {
    case 896: case 897: case 1408: case 1409: case 2176: case 2177: case kSecretOpening: return true;
    default: return false;
    }
}

void BreakTombstone(SInt32 cell, UInt8 onHero)
{
    // A base outside the room holds no tombstone.
    if (cell < 0 || cell >= mainLEVEL.NumPieces() || !FindFreeSlot(_LIFT, liftNum)) return;
    const Rect r = mainLEVEL.GetPieceRect(cell);
    SpriteGH& stone = _LIFT[UInt32(liftNum)];
    stone.Reset();
    StartAction(stone, tombstoneFRAME_ID);
    stone.stepCount = 0;
    CentreOnFrame(stone, SInt16(r.left + 13), SInt16(r.top + 9));
    stone.Activate();
    stone.solid = 1;
    SetSpriteReal(&stone, 0);

    SetUpdatePiece(kFloorLayer, cell - Row(), 0);
    SetUpdatePiece(kFloorLayer, cell, kTombstoneBroken);
    LevelSound(&crackingSND, stone.rect);
    DoShatter(&stone.realRect, stoneFRAME_ID, 4, 1, 0, 1);

    // It trembles for a while before it sinks: less long at higher skills.
    constexpr float kTremble[4] = {2.5f, 2.0f, 1.5f, 1.0f};
    stone.timer = UInt16(GameSecs(kTremble[ActivatorSkill()]));
    // It sinks into the ground: clipped 4 pixels above its bottom.
    Rect clip = stone.rect;
    clip.left -= 8;
    clip.right += 8;
    clip.bottom -= 4;
    stone.SetClip(&clip);
    if (onHero) HERO.platform = &stone;
}

void BreakBoards(SInt32 cell, UInt16 piece)
{
    const SInt32 c = piece == kBoardsRight ? cell - 1 : cell;
    Rect r = mainLEVEL.GetPieceRect(c);
    for (SInt16 i = 0; i < 3; ++i) {
        SetUpdatePiece(kFloorLayer, c - Row() + i, UInt16(kBrokenBoardsTop + i));
        SetUpdatePiece(kFloorLayer, c + i, UInt16(kBrokenBoardsBottom + i));
    }
    LevelSound(&boardsSND, r);
    // The four cells c, c + 1, c - row, c - row + 1.
    constexpr SInt16 kMoves[4][2] = {{0, 0}, {32, 0}, {-32, -32}, {32, 0}};
    for (const auto& m : kMoves) {
        mac::OffsetRect(&r, m[0], m[1]);
        DoShatter(&r, woodFRAME_ID, 4, 0, 0, 1);
    }
    heroFILE.shieldRoomOpen = 1;
    gameSAVE = 1;
}

void BreakCross(SInt32 cell)
{
    Rect r = mainLEVEL.GetPieceRect(cell);
    SetUpdatePiece(kFloorLayer, cell - Row(), 0);
    SetUpdatePiece(kFloorLayer, cell, kCrossBroken);
    r.top -= 16;
    LevelSound(&crumbleSND, r);
    DoShatter(&r, stoneFRAME_ID, 16, 0, 0, 1);
    if (CheckAllCrosses()) {
        PlaySound(&secretSND, NextChan(), 60);
        DoSwitchPiece(0, 1);
    }
}

UInt8 CheckAllCrosses()
{
    for (SInt32 n = 0; n < mainLEVEL.NumPieces(); ++n)
        if (Piece(kFloorLayer, n) == kCrossBottom) return 0;
    return 1;
}
