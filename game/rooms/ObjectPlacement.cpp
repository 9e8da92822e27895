// The placement pass of a room reset: every object whose marker the room
// holds, made afresh from the markers alone; the offset stamps; the pieces
// written with their wall joins kept; the parked flying machine.
#include "game/rooms/ObjectPlacement.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/BossPlacement.h"
#include "game/rooms/MechanismPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SetPieces.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "platform/QuickDraw.h"

void CentreSprite(SpriteClass& sprite, SInt16 h, SInt16 v)
{
    const Frame* frame = sprite.CurrentFrame();
    if (!frame) return;
    const Rect old = sprite.rect;
    CenterRectToFrame(&sprite.rect, h, v, frame);
    sprite.shiftH = SInt16(sprite.rect.left - old.left);
    sprite.shiftV = SInt16(sprite.rect.top - old.top);
    for (UInt32 i = 0; i < sprite.parts.Size(); ++i)
        if (sprite.parts[i].on) mac::OffsetRect(&sprite.parts[i].rect, sprite.shiftH, sprite.shiftV);
}

Rect clockRECT{};
UInt8 clockON = 0;
UInt8 vultCount = 0;
SInt16 vultMaxLeft = 0, vultMaxRight = 0, vultMaxBottom = 0;

namespace {

// Markers read by the scans (layer 8 unless said otherwise).
constexpr UInt16 kTrophyStamp = 10;
constexpr UInt16 kTrophyPiece = 17869;        // layer 2: one trophy of the room
constexpr UInt16 kTrapDoorPiece = 1320;       // layer 3
constexpr UInt16 kFirstTreasurePiece = 3920;  // layer 4, to 3939
constexpr UInt16 kLastTreasurePiece = 3939;
constexpr UInt16 kVillainPiece = 12080;    // layer 6
constexpr UInt16 kCatapultPiece = 2445;    // layer 6
constexpr UInt16 kTowerClockPiece = 4238;  // layer 7
constexpr UInt16 kFirstLaserStamp = 3591;  // and 3592
constexpr UInt16 kLastLaserStamp = 3592;
constexpr UInt16 kThroneStamp = 13359;
constexpr UInt16 kFlyingMachineStamp = 3589;
constexpr UInt16 kClockLoopStamp = 1553;
constexpr UInt16 kWindLoopStamp = 1555;
constexpr UInt16 kLeftWarpStamp = 1800;
constexpr UInt16 kRightWarpStamp = 1801;
constexpr UInt16 kRockLiftStamp = 3590;
constexpr UInt16 kPrinceShipStamp = 19125;
constexpr UInt8 kVultureKind = 5;  // a vulture's kind in _PEST

// A warp zone reaches 320 pixels beyond the cell next to its stamp.
constexpr SInt16 kWarpReach = 320;

// Every vulture placed at reset backs off 40 pixels a pass on both axes, so
// it leaves any view within a few passes; one standing still in view would
// keep the back-off going for ever, so it ends after this many passes
// (2,560 pixels at that speed).
constexpr int kVultureBackOffPasses = 64;

bool In(UInt16 value, UInt16 first, UInt16 last)
{
    return value >= first && value <= last;
}

// The piece of a cell of the current room; 0 for a layer the room lacks.
UInt16 PieceAt(char layer, SInt32 cell)
{
    if (UInt32(layer) >= mainLEVEL.piece.Size()) return 0;
    return mainLEVEL.GetPiece(layer, cell);
}

SInt16 FrameWidth(const Frame* f)
{
    return f ? SInt16(f->frameRect.right - f->frameRect.left) : 0;
}

// The shift an offset stamp gives, or false when the piece is none. The
// stamps lie in piece rows 10 to 13 (4, 8, 16, 32 pixels) and columns 16 to
// 19 (left, right, up, down).
bool OffsetOf(UInt16 stamp, SInt16& dh, SInt16& dv)
{
    const SInt16 row = SInt16(stamp >> 8), column = SInt16(stamp & 0xFF);
    if (row < 10 || row > 13 || column < 16 || column > 19) return false;
    const SInt16 distance = SInt16(4 << (row - 10));
    dh = column == 16 ? SInt16(-distance) : column == 17 ? distance : 0;
    dv = column == 18 ? SInt16(-distance) : column == 19 ? distance : 0;
    return true;
}

// The switch action read beside a cell: the neighbour above it (below it in
// the top row), failing that the one below.
SInt8 SwitchActionBeside(SInt32 cell)
{
    const SInt8 action = CheckSwitchActionStamp(cell, -1);
    return action ? action : CheckSwitchActionStamp(cell, 1);
}

// A lift waits, halted, until switch action `action` fires.
void HoldForSwitch(SpriteGH& lift, SInt8 action)
{
    lift.switchNumber = UInt16(action);
    lift.mode = 0;
    lift.held = 1;
}

// What a pass keeps while it scans.
struct PassState {
    SInt16 trophyIndex = -1;
    bool backgroundLoop = false;
    bool leftWarpMet = false;
    bool rightWarpMet = false;
};

void PlaceSkullJaw()
{
    if (!FindFreeSlot(_BOSS, bossNum)) return;
    Boss& jaw = _BOSS[UInt32(bossNum)];
    jaw.Reset();
    PushFile();
    SwitchFile(&grafxFILE);
    jaw.pixMap = BossPixmap("Skull Jaw"_p, nullptr);
    PopFile();
    StartAction(jaw, skulljawFRAME_ID);
    if (const Frame* f = jaw.CurrentFrame()) CenterRectToFrame(&jaw.rect, 320, 264, f);
    jaw.Activate();
    jaw.auxRect = jaw.rect;
    jaw.vDirection = 1;
    // With every orb on its pedestal the jaw hangs open, lower, over the
    // two pieces of the opened passage.
    if (IsLevel("Ante Room ll"_p) && CheckAllOrbs()) {
        OffsetSprite(jaw, 0, 74);
        const SInt32 cell = mainLEVEL.GetPieceNumber(SInt16(jaw.rect.left + 16), SInt16(jaw.rect.top + 16));
        SetPiece_Safe(3, cell, 0, 0, 17893, 1);
        SetPiece_Safe(3, cell, 1, 0, 17894, 1);
    }
}

void SetWarpZone(Rect& zone, bool& met, const Rect& r, SInt16 toward)
{
    if (!met) {
        met = true;
        zone = r;
        mac::OffsetRect(&zone, SInt16(32 * toward), 0);
        if (toward < 0)
            zone.left = SInt16(zone.left - kWarpReach);
        else
            zone.right = SInt16(zone.right + kWarpReach);
    }
    zone.top = std::min(zone.top, r.top);
    zone.bottom = std::max(zone.bottom, r.bottom);
}

void PlaceLift(SInt32 cell, const Rect& r, UInt16 stamp)
{
    NewLift(cell, CentreX(r), r.top, SInt16(stamp));
    if (liftNum < 0) return;
    SpriteGH& lift = _LIFT[UInt32(liftNum)];
    Rect q = r;
    CheckOffsetStamp(cell, -1, &q);
    const SInt16 width = FrameWidth(GetArrayFrame(platformFRAME_ID, 1, 0, 0));
    if (lift.facing == 1 || lift.facing == -1) {
        if (lift.facing == 1) {
            lift.rect.left = q.left;
            lift.rect.right = SInt16(q.left + width);
        } else {
            lift.rect.right = q.right;
            lift.rect.left = SInt16(q.right - width);
        }
        FitRectToFrame(&lift.rect, lift.CurrentFrame(), 0, 0);
    }
    SetSpriteReal(&lift, 0);
}

void PlaceSlidingPlatform(SInt32 cell, const Rect& r, UInt16 stamp)
{
    const SInt8 action = SwitchActionBeside(cell);
    const SInt16 shift = (stamp == 2827 || stamp == 2830) ? -2 : (stamp == 2828 || stamp == 2831) ? 2 : 0;
    const UInt8 extended = stamp <= 2828 ? 1 : 0;
    SlidePlatform(cell, r, 1, extended, shift);
    if (liftNum >= 0 && action != 0) HoldForSwitch(_LIFT[UInt32(liftNum)], action);
}

void PlaceRockLift(SInt32 cell, const Rect& r)
{
    if (!FindFreeSlot(_LIFT, liftNum)) return;
    SpriteGH& lift = _LIFT[UInt32(liftNum)];
    lift.Reset();
    StartAction(lift, rockliftFRAME_ID);
    lift.rect = r;
    FitRectToFrame(&lift.rect, lift.CurrentFrame(), 0, -1);
    CheckOffsetStamp(cell, -1, &lift.rect);
    lift.clipRect = lift.rect;
    lift.Activate();
    // Held by a switch it starts sunk by its own height and rises to its
    // place (its clip rect) once the switch fires.
    if (const SInt8 action = SwitchActionBeside(cell)) {
        OffsetSprite(lift, 0, SInt16(lift.rect.bottom - lift.rect.top));
        HoldForSwitch(lift, action);
    }
    lift.solid = 0;
}

void PlacePrinceShip(const Rect& r)
{
    if (!FindFreeSlot(_BOSSPOW, bossPowNum)) return;
    SpriteGH& ship = _BOSSPOW[UInt32(bossPowNum)];
    ship.Reset();
    StartAction(ship, shipsideFRAME_ID);
    ship.rect = r;
    FitRectToFrame(&ship.rect, ship.CurrentFrame(), -1, -1);
    mac::OffsetRect(&ship.rect, 0, -8);
    ship.Activate();
    ship.pixMap = aldousPMAP;
    ship.alphaPixMap = aldousPMAP ? GetPixMapAlpha(aldousPMAP) : nullptr;
    ship.timer2 = 1;
    // The bob: the vertical speed swings between plus and minus the
    // amplitude, 24.8 like the centre it moves (the rest of the state is
    // left at its reset 0).
    ship.speed = 128;
    ship.velV = 16;
    ship.posH = SInt32(CentreX(ship.rect)) * 256;
    ship.posV = SInt32(CentreY(ship.rect)) * 256;
}

// One stamp of the main scan.
void PlaceStamp(UInt16 stamp, SInt32 cell, const Rect& r, PassState& pass)
{
    const char skill = heroFILE.SkillLevel();
    switch (stamp) {
    case kTrophyStamp: PlaceTrophy(cell, pass.trophyIndex); break;
    case 263:
    case 264: PlaceVulture(r, cell, stamp); break;
    case 519:
    case 520:
        if (skill >= 2) PlaceVulture(r, cell, stamp);
        break;
    case 775:
    case 776:
        if (skill >= 3) PlaceVulture(r, cell, stamp);
        break;
    case 1024: PlaceSpikes(r, cell); break;
    case 1035:
    case 1036:
    case 1037: levelEXTRA.flyerKind[stamp - 1035] = 1; break;
    case 1280:
        if (skill >= 2) PlaceSpikes(r, cell);
        break;
    case 1289:
    case 1290: PlaceDragon(r, stamp); break;
    case 1291: PlaceGargoyle(); break;
    case 1292: PlaceBanshee(); break;
    case 1293: PlaceBigBird(r); break;
    case 1295: PlaceTentacle(r, stamp); break;
    case 1298: PlaceLogGenerator(cell, r); break;
    case 1299: PlaceBoulderGenerator(cell, r); break;
    case 1536:
        if (skill >= 3) PlaceSpikes(r, cell);
        break;
    case 1551: levelEXTRA.ambientOn = 1; break;
    case 1552: levelEXTRA.bigEcho = 1; break;
    case kClockLoopStamp:
        LoadBackgroundSound("Loops/Clock.aiff");
        pass.backgroundLoop = true;
        break;
    case 1554: levelEXTRA.smallEcho = 1; break;
    case kWindLoopStamp:
        LoadBackgroundSound("Loops/Wind.aiff");
        pass.backgroundLoop = true;
        break;
    case kLeftWarpStamp: SetWarpZone(warpRectLEFT, pass.leftWarpMet, r, -1); break;
    case kRightWarpStamp: SetWarpZone(warpRectRIGHT, pass.rightWarpMet, r, 1); break;
    case 2566: levelEXTRA.flyerZone.left = r.left; break;
    case 2567: levelEXTRA.flyerZone.right = r.right; break;
    case 2821:
    case 2822:
    case 2823: {
        Rect q = r;
        CheckOffsetStamp(cell, -1, &q);
        if (stamp == 2821) vultMaxLeft = q.left;
        if (stamp == 2822) vultMaxRight = q.right;
        if (stamp == 2823) vultMaxBottom = q.bottom;
        break;
    }
    case 3332: PlaceChains(cell, r); break;
    case 3333: PlaceGears(cell, r); break;
    case 3334: PlaceClock(cell); break;
    case 3584: PlaceFlag(r, cell); break;
    case 3585: PlaceCloud(r); break;
    case 3587: PlaceSwingBlade(r, cell); break;
    case 3588: PlaceCogwheel(r, cell); break;
    case kRockLiftStamp: PlaceRockLift(cell, r); break;
    case 3593: CheckLaserTimerTags(cell); break;
    case 8614: PlaceWizard(r, cell); break;
    case 10051:
    case 10052: PlacePounder(cell, r, stamp); break;
    case 13358: PlaceChandelier(r, cell); break;
    case 15243: PlaceWitch(r, cell); break;
    case kPrinceShipStamp: PlacePrinceShip(r); break;
    default:
        if (In(stamp, 2304, 2309) || In(stamp, 2560, 2565))
            PlaceLift(cell, r, stamp);
        else if (In(stamp, 2826, 2831))
            PlaceSlidingPlatform(cell, r, stamp);
        else if (In(stamp, 3328, 3331))
            PlaceSwingRope(r, cell, stamp);
        else if (const unsigned char* drop = DropRoomOf(stamp))
            CopyString(drop, levelEXTRA.fallRoom);
        break;
    }
}

// One cell of the main scan: a thing per layer, layers 2 to 8 in order.
void PlaceCell(SInt32 cell, SInt32 row, PassState& pass)
{
    const Rect r = mainLEVEL.GetPieceRect(cell);
    if (PieceAt(2, cell) == kTrophyPiece) ++pass.trophyIndex;
    if (PieceAt(3, cell) == kTrapDoorPiece) PlaceTrapDoor(r, cell);
    if (In(PieceAt(4, cell), kFirstTreasurePiece, kLastTreasurePiece)) PlaceTreasure(cell);
    // Secrets the hero has found in this room stay open.
    if (PieceAt(5, cell) != 0 && heroFILE.CheckSecret(levelNAME, cell))
        RevealSecret(SInt16(cell % row), SInt16(cell / row), nullptr);
    const UInt16 p6 = PieceAt(6, cell);
    if (p6 == kVillainPiece)
        PlaceMorvask(cell);
    else if (p6 == kCatapultPiece)
        PlaceCatapult(r, cell);
    if (PieceAt(7, cell) == kTowerClockPiece) {
        const SInt16 left = SInt16(CentreX(r) - 28 + 16), top = SInt16(CentreY(r) - 28);
        clockRECT = Rect{top, left, SInt16(top + 56), SInt16(left + 56)};
        clockON = 1;
    }
    PlaceStamp(PieceAt(8, cell), cell, r, pass);
}

// Vultures in view when play starts back out along their flight lines, a
// pass at a time, until none is in view.
void BackOffVultures()
{
    for (int pass = 0; pass < kVultureBackOffPasses; ++pass) {
        bool inView = false;
        for (pestNum = SInt8(_PEST.Size() - 1); pestNum >= 0; --pestNum) {
            SpriteGH& v = _PEST[UInt32(pestNum)];
            if (!v.on || v.kind != kVultureKind) continue;
            const SInt16 dh = SInt16(v.velH), dv = SInt16(v.velV);
            v.rect.left = SInt16(v.rect.left - dh);
            v.rect.right = SInt16(v.rect.right - dh);
            v.rect.top = SInt16(v.rect.top - dv);
            v.rect.bottom = SInt16(v.rect.bottom - dv);
            if (RectsOverlap(v.rect, mainLEVEL.viewRect)) inView = true;
            v.alive = 0;
        }
        if (!inView) return;
    }
}

}  // namespace

UInt8 CheckOffsetStamp(SInt32 cell, SInt8 dir, Rect* r)
{
    const SInt32 row = mainLEVEL.sizeX, cells = mainLEVEL.NumPieces();
    if (!r || row <= 0 || cell < 0 || cell >= cells) return 0;
    if (dir == -1 && cell < row) dir = 1;
    SInt32 n = cell + row * dir;
    SInt16 dh = 0, dv = 0;
    if (n < 0 || n >= cells || !OffsetOf(PieceAt(8, n), dh, dv)) return 0;
    mac::OffsetRect(r, dh, dv);
    // The stack above the first stamp, each cell once: it ends at the room's
    // top row and never comes back to the marker's own cell.
    for (n -= row; n >= 0 && n != cell && OffsetOf(PieceAt(8, n), dh, dv); n -= row) mac::OffsetRect(r, dh, dv);
    return 1;
}

UInt16 WallEndPiece(UInt16 old, UInt16 piece)
{
    if (old == 276 || old == 2440 || old == 2696) {
        if (piece == 2955 || piece == 2442) return 2440;
        if (piece == 3211 || piece == 2698) return 2696;
    } else if (old == 532 || old == 2439) {
        if (piece == 2955 || piece == 2442) return 2439;
    }
    return piece;
}

void ApplyPiece(SInt8 layer, SInt32 cell, UInt16 piece)
{
    SetUpdatePiece(layer, cell, WallEndPiece(mainLEVEL.GetPiece(char(layer), cell), piece));
}

void ResetObjects()
{
    const SInt32 row = mainLEVEL.sizeX;
    for (SInt32 cell = mainLEVEL.NumPieces() - 1; cell >= 0; --cell) {
        if (PieceAt(8, cell) != kFlyingMachineStamp) continue;
        if (cell - row >= 0) mainLEVEL.SetPiece(4, cell - row, 2709);
        mainLEVEL.SetPiece(4, cell, 2965);
    }
}

void PlaceObjects()
{
    const SInt32 cells = mainLEVEL.NumPieces(), row = mainLEVEL.sizeX;
    const Rect& bounds = mainLEVEL.bounds;
    laserTIMER.on = 0;
    laserTIMER.current = 0;
    laserTIMER.count = 0;
    clockON = 0;
    levelEXTRA.ambientOn = levelEXTRA.bigEcho = levelEXTRA.smallEcho = 0;
    vultCount = 0;
    vultMaxLeft = bounds.left;
    vultMaxRight = bounds.right;
    vultMaxBottom = bounds.bottom;
    std::fill(std::begin(levelEXTRA.flyerKind), std::end(levelEXTRA.flyerKind), UInt8(0));
    levelEXTRA.flyerZone = bounds;
    PassState pass;

    if (FPLACE.on) PlaceSkullJaw();
    warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};

    // Lasers from the first cell up, so that the laser pool fills in the
    // room's order.
    for (SInt32 cell = 0; cell < cells; ++cell)
        if (In(PieceAt(8, cell), kFirstLaserStamp, kLastLaserStamp)) PlaceLaser(cell, PieceAt(8, cell));
    // The throne before any chandelier, whose record it shares.
    for (SInt32 cell = cells - 1; cell >= 0; --cell)
        if (PieceAt(8, cell) == kThroneStamp) PlaceThrone(mainLEVEL.GetPieceRect(cell), cell);
    if (row > 0)
        for (SInt32 cell = cells - 1; cell >= 0; --cell) PlaceCell(cell, row, pass);

    // A room without a loop of its own silences the previous room's.
    if (!pass.backgroundLoop) {
        StopLoopChannel(loopCHAN[0]);
        DisposeSound(&backgroundSND);
    }
    if (levelEXTRA.bigEcho) {
        SoundEchoParams(17000, 25, 11000, 15);
        soundECHO = 1;
    } else if (levelEXTRA.smallEcho) {
        SoundEchoParams(11000, 20, 5000, 15);
        soundECHO = 1;
    } else {
        soundECHO = 0;
    }
    if (!inMAZE) BackOffVultures();
    MoveRopes();
    ResetObjects();
}
