// Doors, locks and moon gates, and the door animation that runs every
// mechanism shown by the door, bolt and barrier sprites.
//
// At rest every door is room pieces: a starter takes the moving part's
// pieces out of the room at once and the sprite writes the final pieces when
// it comes to rest, so the collision masks always follow the pieces.
#include "game/rooms/Doors.h"

#include <span>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/rooms/Gates.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SecretPassages.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

// The door pieces the starters look for (layer 3): the handle in the
// lock-side cell of a two- or three-wide door or of a square door, and the
// top-left piece of a closed door.
constexpr UInt16 kTwoWideHandle = 3399;
constexpr UInt16 kThreeWideHandle = 3403;
constexpr UInt16 kSquareHandle = 11096;
constexpr UInt16 kTwoWideTopLeft = 3142;
constexpr UInt16 kThreeWideTopLeft = 3145;
// Layer 4 beside a locked door: the first rail of each form.
constexpr UInt16 kTwoWideRail = 2952;
constexpr UInt16 kThreeWideRail = 3465;
// The layer-4 wall ends the rails of a two-wide door merge with, and what
// each goes back to when the rails are taken off.
constexpr UInt16 kWallEnd = 276, kWallEndThin = 532;
constexpr UInt16 kRailOverWall = 2440, kRailOverThinWall = 2439, kLowRailOverWall = 2696;
// Layer 8: a lock opens only for the room's chosen lock (marker - first).
constexpr UInt16 kFirstLockChoice = 2058, kLastLockChoice = 2062;
constexpr UInt16 kFirstSwitchAction = 1802, kLastSwitchAction = 1809;
// The hero's action code that queues his give-up after a refused key.
constexpr UInt16 kGiveUpCode = 202;

constexpr SInt8 kDoorShut = 7;     // doorFRAME: 0 open .. 7 closed
constexpr SInt8 kBoltShut = 8;     // boltFRAME: 0 open .. 8 shut
constexpr SInt8 kBoltHandle = 7;   // the locking bolt's handle sound
constexpr SInt8 kMoonGateLast = 11;  // moongateFRAME: 0 closed .. 11 open
constexpr SInt8 kMoonGateCloseSound = 2;
constexpr SInt8 kBridgeSlam = 9;   // drawbridgeFRAME: 0 .. 10, the slam at 9

// A piece at (column, row) from a cell; merged pieces go through ApplyPiece
// (joined with the wall piece already there), the others are written as
// they are. Piece 0 empties the cell.
struct Place {
    SInt8 column, row;
    UInt16 piece;
    bool merged = false;
};

// From the lock-side cell c.
constexpr Place kTwoWideClosed[] = {{-1, -1, 3142}, {0, -1, 3143}, {-1, 0, 3398},
                                    {0, 0, 3399},   {-1, 1, 3654}, {0, 1, 3655}};
constexpr Place kThreeWideClosed[] = {{-2, -1, 3145}, {-1, -1, 3146}, {0, -1, 3147}, {-2, 0, 3401}, {-1, 0, 3402},
                                      {0, 0, 3403},   {-2, 1, 3657},  {-1, 1, 3658}, {0, 1, 3659}};
constexpr Place kTwoWideOpen[] = {{-1, -1, 3144}, {-1, 0, 3400}, {-1, 1, 3656}};
constexpr Place kThreeWideOpen[] = {{-2, -1, 3148}, {-2, 0, 3404}, {-1, 0, 3405}, {-2, 1, 3660}, {-1, 1, 3661}};
constexpr Place kSquareOpen[] = {{-1, -1, 10841}, {-1, 0, 11097}, {-1, 1, 11353}};
// Layer 4: the door opened with a key, its lock left open beside it.
constexpr Place kTwoWideKeyed[] = {{-2, -2, 2949}, {-2, -1, 3205}, {-2, 0, 3461}, {-1, -2, 2950},
                                   {-1, -1, 3206}, {-1, 0, 3462},  {-1, 1, 3718}};
constexpr Place kThreeWideKeyed[] = {{-2, -2, 2951}, {-2, -1, 3207}, {-2, 0, 3463}, {-2, 1, 3719},
                                     {-1, -1, 3208}, {-1, 0, 3464},  {-1, 1, 3720}};
// Layer 4: the rails of a locked door go, the open lock takes their place.
constexpr Place kTwoWideUnlocked[] = {{-2, 0, 0},    {-1, 0, 0},    {-1, 1, 0},          {0, 0, 2441},
                                      {1, 0, 2442, true}, {0, 1, 2697}, {1, 1, 2698, true}};
constexpr Place kThreeWideUnlocked[] = {{-2, 0, 0}, {-1, 0, 0}, {-2, 1, 0}, {-1, 1, 0}, {0, 0, 2443}, {0, 1, 2699}};
// From the top-left cell e of the door's exit opening: the open lock of a
// door closing behind the hero.
constexpr Place kTwoWideLockWaiting[] = {{1, 1, 2441}, {2, 1, 2442, true}, {1, 2, 2697}, {2, 2, 2698, true}};
constexpr Place kThreeWideLockWaiting[] = {{1, 1, 2443}, {1, 2, 2699}};
// From the bolt's cell b (the door's top-left cell): the rails of the
// locked door.
constexpr Place kTwoWideRails[] = {{-1, 1, 2952}, {0, 1, 2953}, {1, 1, 2954}, {2, 1, 2955, true},
                                   {0, 2, 3209},  {1, 2, 3210}, {2, 2, 3211, true}};
constexpr Place kThreeWideRails[] = {{0, 1, 3465}, {1, 1, 3466}, {2, 1, 3467, true},
                                     {0, 2, 3721}, {1, 2, 3722}, {2, 2, 3723, true}};
// From the moon gate's anchor cell.
constexpr Place kMoonGateClosed[] = {{0, 0, 5852}, {1, 0, 5853}, {2, 0, 5854}, {0, 1, 6108}, {1, 1, 6109},
                                     {2, 1, 6110}, {0, 2, 6364}, {1, 2, 6365}, {2, 2, 6366}};
constexpr Place kMoonGateOpen[] = {{-1, 0, 5855}, {0, 0, 5856}, {-1, 1, 6111},
                                   {0, 1, 6112},  {-1, 2, 6367}, {0, 2, 6368}};

SInt32 At(SInt32 cell, SInt32 column, SInt32 row)
{
    return cell + row * mainLEVEL.sizeX + column;
}

// Writes the places from `cell` into a layer of the room, redrawing them;
// cells outside the room are skipped.
void Lay(SInt8 layer, SInt32 cell, std::span<const Place> places)
{
    for (const Place& p : places) {
        const SInt32 c = At(cell, p.column, p.row);
        if (p.merged)
            ApplyPiece(layer, c, p.piece);
        else
            SetUpdatePiece(layer, c, p.piece);
    }
}

// Empties the cells of columns [left, right] and rows [top, bottom] around
// `cell` in a layer.
void Clear(SInt8 layer, SInt32 cell, SInt32 left, SInt32 right, SInt32 top, SInt32 bottom)
{
    for (SInt32 row = top; row <= bottom; ++row)
        for (SInt32 column = left; column <= right; ++column) SetUpdatePiece(layer, At(cell, column, row), 0);
}

// The doors', locks' and moon gates' starters show their sprite at once.
void PlaceSprite(SpriteGH& s, SInt16 step, SInt8 frame, SInt16 h, SInt16 v)
{
    PlaceMechanismSprite(s, step, frame, h, v);
    s.Activate();
}

// The next frame in the sprite's direction, keeping align point 0 where it
// is.
void AlignStep(SpriteGH& s)
{
    const SInt8 next = SInt8(s.frameIndex + s.animDir);
    AlignNextStep(&s, 0, -1);
    s.frameIndex = next;
}

void PlayHere(SndCommand2* sound, const Rect& roomRect)
{
    PlayLevelSound_GH3(sound, NextChan(), &roomRect, 255, 60, -1, -1);
}

void PlayOnScreen(SndCommand2* sound, const Rect& viewRect)
{
    PlaySound_GH3(sound, NextChan(), &viewRect, 255, 60, -1, -1);
}

// The key does not fit this lock: the hero turns back and gives up.
void RefuseKey()
{
    HERO.nextAction = standFRAME_ID;
    HERO.prevAction = reachpocketFRAME_ID;
    HERO.animDir = -1;
    HERO.stepCount = 0;
    HERO.actionCode = kGiveUpCode;
}

// Clears the closing door's cells in layer 3; every switch-action marker on
// them has its action carried out by the next room reset.
void TakeDoorCells(SInt32 d, SInt32 columns)
{
    for (SInt32 row = 0; row < 3; ++row)
        for (SInt32 column = 0; column < columns; ++column) {
            const SInt32 c = At(d, column, row);
            const UInt16 marker = mainLEVEL.GetPiece(8, c);
            const UInt32 action = UInt32(marker - kFirstSwitchAction);
            if (marker >= kFirstSwitchAction && marker <= kLastSwitchAction && action < levelEXTRA.startSwitch.Size())
                levelEXTRA.startSwitch[action] = 1;
            SetUpdatePiece(3, c, 0);
        }
}

// The rails of a locked two-wide door at its top-left cell d come off; the
// wall ends they were merged with come back.
void RemoveTwoWideRails(SInt32 d)
{
    const SInt32 upper = At(d, 2, 1), lower = At(d, 2, 2);
    const UInt16 upperEnd = mainLEVEL.GetPiece(4, upper), lowerEnd = mainLEVEL.GetPiece(4, lower);
    Clear(4, d, -1, 1, 1, 1);
    Clear(4, d, 0, 1, 2, 2);
    SetUpdatePiece(4, upper, upperEnd == kRailOverThinWall ? kWallEndThin
                             : upperEnd == kRailOverWall   ? kWallEnd
                                                           : 0);
    SetUpdatePiece(4, lower, lowerEnd == kLowRailOverWall ? kWallEnd : 0);
}

void AnimateBolt()
{
    if (BOLT.animDir == -1) {
        if (BOLT.frameIndex > 0) {
            --BOLT.frameIndex;
            AlignSpriteToCoord(&BOLT, 0, SInt16(BOLT.posH), SInt16(BOLT.posV));
        } else {
            // Again every tick until the door sprite is free to take it.
            OpenDoor(BOLT.cell, 1);
        }
    } else if (BOLT.animDir == 1) {
        if (BOLT.frameIndex < kBoltShut) {
            ++BOLT.frameIndex;
            AlignSpriteToCoord(&BOLT, 0, SInt16(BOLT.posH), SInt16(BOLT.posV));
            if (BOLT.frameIndex == kBoltHandle) PlayOnScreen(&handleSND, BOLT.drawRect);
        } else {
            BOLT.SetOn(0);
            const UInt16 door = mainLEVEL.GetPiece(3, BOLT.cell);
            if (door == kTwoWideTopLeft)
                Lay(4, BOLT.cell, kTwoWideRails);
            else if (door == kThreeWideTopLeft)
                Lay(4, BOLT.cell, kThreeWideRails);
        }
    }
}

// A door (239) steps one frame, its rect refitted keeping its left and
// bottom edges.
void DoorFrame(SInt8 frame)
{
    DOOR.frameIndex = frame;
    FitRectToFrame(&DOOR.rect, DOOR.CurrentFrame(), 1, -1);
}

void CloseDoorStep()
{
    if (DOOR.frameIndex < kDoorShut) {
        DoorFrame(SInt8(DOOR.frameIndex + 1));
        if (DOOR.frameIndex == 1 || DOOR.frameIndex == 2) OffsetSprite_GH(DOOR, 4, 0);
        if (DOOR.frameIndex == 6) PlayOnScreen(&doorSND[1], DOOR.drawRect);
        return;
    }
    const SInt32 c = mainLEVEL.GetPieceNumber(DOOR.rect.right, SInt16(DOOR.rect.bottom - 40));
    Lay(3, c, DOOR.variant ? std::span<const Place>(kThreeWideClosed) : std::span<const Place>(kTwoWideClosed));
    DOOR.SetOn(0);
    if (DOOR.marked) BOLT.animDir = 1;
}

void OpenDoorStep()
{
    if (DOOR.frameIndex > 0) {
        if (DOOR.action == squaredoorFRAME_ID) {
            AlignStep(DOOR);
        } else {
            DoorFrame(SInt8(DOOR.frameIndex - 1));
            if (DOOR.frameIndex <= 1) OffsetSprite_GH(DOOR, -4, 0);
        }
        return;
    }
    const SInt32 c = DOOR.cell;
    const bool keyed = heroFILE.info.lockMode != 0;
    if (DOOR.action == squaredoorFRAME_ID) {
        Lay(3, c, kSquareOpen);
    } else if (keyed) {
        Lay(4, c, DOOR.variant ? std::span<const Place>(kThreeWideKeyed) : std::span<const Place>(kTwoWideKeyed));
        BOLT.SetOn(0);
    } else {
        Lay(3, c, DOOR.variant ? std::span<const Place>(kThreeWideOpen) : std::span<const Place>(kTwoWideOpen));
    }
    DOOR.SetOn(0);
}

void MoveMoonGate()
{
    if (DOOR.animDir == 1) {
        if (DOOR.frameIndex >= kMoonGateLast) {
            SetMoonGatePieces(DOOR.cell, 1, 1);
            DOOR.SetOn(0);
        } else {
            AlignStep(DOOR);
        }
    } else if (DOOR.animDir == -1) {
        if (DOOR.frameIndex <= 0) {
            SetMoonGatePieces(DOOR.cell, 0, 1);
            DOOR.SetOn(0);
        } else {
            AlignStep(DOOR);
            if (DOOR.frameIndex == kMoonGateCloseSound) PlayHere(&gateSND[1], DOOR.rect);
        }
    }
}

// The main screen's drawbridge comes down: it creaks at the start and slams
// at frame 9, then rests at frame 10.
void LowerDrawbridge()
{
    if (DOOR.frameIndex == 0) PlayOnScreen(&dbridgeSND[0], DOOR.rect);
    if (DOOR.frameIndex == kBridgeSlam) PlayOnScreen(&dbridgeSND[1], DOOR.rect);
    if (DOOR.frameIndex <= kBridgeSlam) ++DOOR.frameIndex;
}

void AnimateDoorSprite()
{
    if (DOOR.stepCount > 0) {
        --DOOR.stepCount;
        return;
    }
    switch (DOOR.action) {
    case gateFRAME_ID:
    case sidegateFRAME_ID: MoveGate(); break;
    case drawbridgeFRAME_ID: LowerDrawbridge(); break;
    case moongateFRAME_ID: MoveMoonGate(); break;
    case secretdoorFRAME_ID: SlideSecret(); break;
    case doorFRAME_ID:
    case squaredoorFRAME_ID:
        if (DOOR.animDir == 1)
            CloseDoorStep();
        else if (DOOR.animDir == -1)
            OpenDoorStep();
        break;
    default: break;
    }
}

}  // namespace

void PlaceMechanismSprite(SpriteGH& s, SInt16 step, SInt8 frame, SInt16 h, SInt16 v)
{
    s.Reset();
    StartAction(s, step);
    s.action = step;
    s.frameIndex = frame;
    s.stepCount = 0;
    // The frames the sprite showed before are no measure of this step's.
    if (step >= 0 && step < kFrameListSize && frameLIST[step])
        CentreSprite(s, h, v);
    else
        s.rect = Rect{v, h, v, h};
}

void OpenDoor(SInt32 cell, UInt8 /*flag: no effect*/)
{
    if (DOOR.on) return;
    const Rect r = mainLEVEL.GetPieceRect(cell);
    const UInt16 p = mainLEVEL.GetPiece(3, cell);
    UInt8 wide = 0;
    if (p == kTwoWideHandle) {
        Clear(3, cell, -1, 0, -1, 1);
    } else if (p == kThreeWideHandle) {
        Clear(3, cell, -2, 0, -1, 1);
        wide = 1;
    }
    PlaceSprite(DOOR, doorFRAME_ID, kDoorShut, SInt16(r.left - 1 - 16 * wide), SInt16(r.top + 20));
    DOOR.variant = wide;
    PlayHere(&doorSND[0], DOOR.rect);
    DOOR.animDir = -1;
    DOOR.cell = cell;
}

void OpenSquareDoor(SInt32 cell, UInt8 /*flag: no effect*/)
{
    if (DOOR.on) return;
    const Rect r = mainLEVEL.GetPieceRect(cell);
    if (mainLEVEL.GetPiece(3, cell) == kSquareHandle) Clear(3, cell, -1, 0, 0, 1);
    PlaceSprite(DOOR, squaredoorFRAME_ID, kDoorShut, SInt16(r.left + 1), SInt16(r.top + 30));
    PlayHere(&doorSND[0], DOOR.rect);
    DOOR.animDir = -1;
    DOOR.cell = cell;
}

void OpenLock(SInt32 cell)
{
    if (BOLT.on) return;
    const UInt16 choice = mainLEVEL.GetPiece(8, At(cell, -1, -1));
    if (choice >= kFirstLockChoice && choice <= kLastLockChoice && choice - kFirstLockChoice != levelEXTRA.rightLock) {
        RefuseKey();
        return;
    }
    UInt8 wide = 0;
    const UInt16 p = mainLEVEL.GetPiece(3, cell);
    if (p == kTwoWideHandle || p == kThreeWideHandle) {
        wide = p == kThreeWideHandle ? 1 : 0;
        Lay(4, cell, wide ? std::span<const Place>(kThreeWideUnlocked) : std::span<const Place>(kTwoWideUnlocked));
        // The lock's marker goes without a redraw: nothing shows it.
        mainLEVEL.SetPiece(8, cell, 0);
    }
    const Rect r = mainLEVEL.GetPieceRect(cell);
    const SInt16 h = SInt16(r.left - 29 - 16 * wide), v = SInt16(r.top + 24);
    PlaceSprite(BOLT, boltFRAME_ID, kBoltShut, h, v);
    BOLT.posH = h;
    BOLT.posV = v;
    BOLT.facing = 1;
    BOLT.vDirection = 1;
    BOLT.animDir = -1;
    BOLT.cell = cell;
}

void CloseLock(SInt32 cell, UInt8 wide)
{
    if (BOLT.on) return;
    BOLT.Reset();
    const Rect r = mainLEVEL.GetPieceRect(cell);
    SInt16 h = r.right, v = r.top;
    if (!FindExitPixels(h, v, r, nullptr)) return;
    const SInt32 e = mainLEVEL.GetPieceNumber(h, v);
    const SInt16 three = wide ? 1 : 0;
    Lay(4, e, three ? std::span<const Place>(kThreeWideLockWaiting) : std::span<const Place>(kTwoWideLockWaiting));
    const SInt16 ch = SInt16(r.left + 32 * (three + 1) - 29 - 16 * three), cv = SInt16(r.top + 32 + 24);
    PlaceSprite(BOLT, boltFRAME_ID, 0, ch, cv);
    BOLT.posH = ch;
    BOLT.posV = cv;
    BOLT.facing = 1;
    BOLT.vDirection = 1;
    // It waits for the door to shut.
    BOLT.animDir = 0;
    BOLT.cell = three ? e - 1 : e;
    AlignSpriteToCoord(&BOLT, 0, ch, cv);
}

void CloseDoor(SInt32 cell, UInt16 lock)
{
    if (DOOR.on) return;
    const Rect r = mainLEVEL.GetPieceRect(cell);
    const UInt16 p = mainLEVEL.GetPiece(3, cell);
    UInt8 wide = 0;
    if (p == kTwoWideTopLeft) {
        TakeDoorCells(cell, 2);
        if (mainLEVEL.GetPiece(4, At(cell, -1, 1)) == kTwoWideRail) RemoveTwoWideRails(cell);
    } else if (p == kThreeWideTopLeft) {
        TakeDoorCells(cell, 3);
        if (mainLEVEL.GetPiece(4, At(cell, 0, 1)) == kThreeWideRail) Clear(4, cell, 0, 2, 1, 2);
        wide = 1;
    }
    PlaceSprite(DOOR, doorFRAME_ID, 0, SInt16(r.left + 11 + 16 * wide), SInt16(r.top + 48));
    DOOR.variant = wide;
    DOOR.animDir = 1;
    DOOR.marked = lock ? 1 : 0;
    if (lock) CloseLock(cell, wide);
}

void SetMoonGatePieces(SInt32 cell, UInt8 open, UInt8 place)
{
    Clear(3, cell, -1, 2, 0, 2);
    if (!place) return;
    if (open == 0)
        Lay(3, cell, kMoonGateClosed);
    else if (open == 1)
        Lay(3, cell, kMoonGateOpen);
}

void OpenMoonGate(SInt32 cell)
{
    if (DOOR.on) return;
    SetMoonGatePieces(cell, 0, 0);
    const Rect r = mainLEVEL.GetPieceRect(cell);
    PlaceSprite(DOOR, moongateFRAME_ID, 0, SInt16(r.left + 50), SInt16(r.top + 58));
    PlayHere(&gateSND[0], DOOR.rect);
    DOOR.animDir = 1;
    DOOR.cell = cell;
}

void CloseMoonGate(SInt32 cell)
{
    if (DOOR.on) return;
    SetMoonGatePieces(cell, 1, 0);
    const Rect r = mainLEVEL.GetPieceRect(cell);
    PlaceSprite(DOOR, moongateFRAME_ID, kMoonGateLast, SInt16(r.left + 6), SInt16(r.top + 54));
    DOOR.animDir = -1;
    DOOR.cell = cell;
}

void AnimateDoor()
{
    if (BOLT.on) AnimateBolt();
    if (DOOR.on) AnimateDoorSprite();
    if (BARRIER.on) AnimateBarrier();
    AnimateBosses();
}
