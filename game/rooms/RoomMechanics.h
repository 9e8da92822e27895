// Room mechanics: doors and gates, switches and lifts.
#pragma once

#include <vector>

#include "game/creatures/Breakables.h"
#include "game/rooms/Doors.h"
#include "game/rooms/Gates.h"
#include "game/rooms/HedgeMaze.h"
#include "game/rooms/Labyrinth.h"
#include "game/rooms/Lifts.h"
#include "game/rooms/ProfileChanges.h"
#include "game/rooms/PullSwitches.h"
#include "game/rooms/RoomBuild.h"
#include "game/rooms/SecretPassages.h"
#include "game/rooms/SwitchActions.h"
#include "platform/MacTypes.h"

// An exit zone: where the hero leaves the room sideways or with the flying
// machine, in room pixels; (-1000, -1000, -1000, -1000) when the room has no
// such exit. The room build makes them from the exit stamps.
struct ExitZone {
    Rect rect{-1000, -1000, -1000, -1000};
    UInt8 secret{};  // a secret exit (side exits only)
};
extern ExitZone leftEXIT, rightEXIT, left2EXIT, right2EXIT, chopLeftEXIT, chopRightEXIT;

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
