// Room mechanics: doors and gates, switches and lifts.
#pragma once

#include <vector>

#include "game/rooms/HedgeMaze.h"
#include "game/rooms/Labyrinth.h"
#include "game/rooms/ProfileChanges.h"
#include "game/rooms/RoomBuild.h"
#include "platform/MacTypes.h"

// One animation tick of the doors and gates (ending with the bosses').
void AnimateDoor();
void AnimateSwitches();
void AnimateLifts();
// An exit zone: where the hero leaves the room sideways or with the flying
// machine, in room pixels; (-1000, -1000, -1000, -1000) when the room has no
// such exit. The room build makes them from the exit stamps.
struct ExitZone {
    Rect rect{-1000, -1000, -1000, -1000};
    UInt8 secret{};  // a secret exit (side exits only)
};
extern ExitZone leftEXIT, rightEXIT, left2EXIT, right2EXIT, chopLeftEXIT, chopRightEXIT;

// What the hero's steps start in the room. Until the room mechanics are
// built these do nothing and report nothing done; each call of the six
// below is kept in mechanicsCALLS, in order.
// The switch-action stamp (1802-1809) of layer 8 at the cell: starts its
// action and toggles the switch piece; nonzero when it did.
UInt8 DoSwitchPiece(UInt16 cell, UInt8 force);
void DoPullChain(SInt32 cell);
void DoPullSwitch(SInt32 cell);
void OpenDoor(SInt32 cell, UInt8 flag);
void OpenSquareDoor(SInt32 cell, UInt8 flag);
void OpenLock(SInt32 cell);
// One recorded call: the starter's name ("OpenDoor", "OpenSquareDoor",
// "OpenLock", "DoSwitchPiece", "DoPullChain", "DoPullSwitch"), its cell and
// its flag (0 for the starters that take none).
struct MechanicsCall {
    const char* name;
    SInt32 cell;
    SInt32 flag;
};
extern std::vector<MechanicsCall> mechanicsCALLS;
// Forgets the recorded calls.
void ClearMechanicsCalls();
// What room entry asks of the room mechanics; until they are built each call
// is kept in mechanicsCALLS too ("CloseDoor" with its cell and lock,
// "CloseSecret" with its cell and layer, "CloseGate" and "CloseMoonGate"
// with their cells).
// Closes at once the door, secret passage, gate or moon gate at the cell
// that the hero came in through.
void CloseDoor(SInt32 cell, UInt16 lock);
void CloseSecret(SInt32 cell, SInt16 layer);
void CloseGate(SInt32 cell);
void CloseMoonGate(SInt32 cell);
// Breaks the barrier of kind `piece` (285, 541, 797) at the cell.
void DoBarrier(SInt32 cell, UInt16 piece, UInt8 sound, UInt8 flag);

// What a room reset and the placement pass ask of the room mechanics; until
// they are built each call is kept in mechanicsCALLS ("DoSwitchAction" with
// the action as cell and the piece as flag; "OpenMoonGate" and
// "RevealSecret" with their cells; "NewLift" and "SlidePlatform" with their
// cells and stamps or shifts).
// Starts switch action `action` (from the switch piece at `piece`, -1 for
// none); `force` acts even on a switch not ready.
void DoSwitchAction(SInt8 action, SInt32 piece, UInt8 force);
// The moon gate at the cell opens.
void OpenMoonGate(SInt32 cell);
// Clears the moon gate's area around the gate piece at `cell` and, with
// `place`, lays the gate closed (`open` 0) or open (1). Until the gates are
// built it changes nothing.
void SetMoonGatePieces(SInt32 cell, UInt8 open, UInt8 place);
// Opens the secret passage at (column, row); `rect` (may be null) receives
// the opened area.
void RevealSecret(SInt16 column, SInt16 row, Rect* rect);
// Makes a lift from its marker stamp at (centreX, top); liftNum is left at
// its slot, -1 when none was made. Until the lifts are built none is.
void NewLift(SInt32 cell, SInt16 centreX, SInt16 top, SInt16 stamp);
// Makes a sliding platform at the cell (a lift; liftNum as for NewLift).
void SlidePlatform(SInt32 cell, Rect r, SInt8 subKind, UInt8 extended, SInt16 shift);

// 1 when (h, v), or the point 8 pixels above it, lies in the real rect of an
// active, solid lift (so a point up to 7 pixels below the rect still stands
// on it). The 16 slots are searched from 15 down; liftNum is left at the
// lift found, -1 when none.
UInt8 CheckLifts(SInt16 h, SInt16 v);
// One logic tick of lift motion and of lift collisions.
void MoveLifts();
void BounceLifts();

// The jump puzzle's reveal: 0 after a room reset, 1 while the switch shows
// the platforms, 255 once they are hidden again (the event hook then sets
// it back to 0).
extern unsigned char jumpPuzzleREVEAL;

// The hedge maze and the labyrinth, the orbs and the secrets.
extern UInt8 inMAZE;
extern UInt8 inLABY;
extern UInt8 mazeSliceCHANGE;
extern UInt8 allORBS;
extern SInt16 secretDelay;
