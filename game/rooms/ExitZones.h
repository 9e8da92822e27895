// Exit zones and lift stoppers of the room build. The exit zones (leftEXIT
// ... chopRightEXIT, game/rooms/RoomMechanics.h) are the rects the hero
// leaves the room through sideways or with the flying machine; the stoppers
// of stopLIST (engine/rooms/Levels.h) are where moving platforms turn back.
// Both are made afresh at every build.
#pragma once

#include "platform/MacTypes.h"

struct ExitZone;

// Every exit zone empty (-1000, -1000, -1000, -1000), the side exits not
// secret.
void ClearExitZones();
// Adds the stamp cell's rect to the zone: moved by the offset stamps beside
// the cell; the first stamp gives the zone, later ones (met higher up) only
// raise its top. With `fit` (cleared over a barrier piece, 541 or 797) the
// zone is then fitted to the floor or water below it.
void SetExitRect(Rect* zone, Rect* cellRect, UInt8 fit);
// The zone of exit stamp 2048, 2049, 2052, 2053 (side exits) or 2056, 2057
// (flying-machine exits); null for any other stamp.
ExitZone* ExitZoneOfStamp(UInt16 stamp);
// After the stamp pass: the side exits' outer edges 16 pixels further out
// (left edges of the left exits, right edges of the right exits).
void WidenExitZones();
// Every stopper of stopLIST deleted and the list left empty.
void ClearStoppers();
// The stopper of the stopper stamp at `cell` of the current room, appended
// to stopLIST: one cell's rect, moved by the offset stamps beside it, split
// into the zone that stops lifts moving left (leftStop) and the one that
// stops lifts moving right (rightStop) by the stamp's shifts, each trimmed
// to 16 pixels. 2568 makes only leftStop, 2569 only rightStop.
void SetupStopper(SInt32 cell);
