// View activation: the creatures, items and most fixtures of a room wait as
// marker stamps in layer 8 until their cell comes near the view, and are
// handed to their activators (game/rooms/Activators.h) then; a sprite that
// wanders far out of sight goes back into its stamp.
//
// The rects of the current room (mainLEVEL, room pixels): the view rect; the
// action rect, the view grown by the action margins (64 px each way) and
// clamped into the room; the activity rect (Level::liveRect), the action
// rect grown by 32 px on every side, not clamped. Two rects overlap as
// RectsOverlap says: touching edges do not.
//
// ActivateViewSprites(all) (declared in game/rooms/RoomEntry.h) is the scan:
// the game loop runs it once per logic tick with all = 0, a room reset with
// all = 1 after the placement pass, the hero's orb step with all = 1. It
// visits each cell of the action rect once, rows from the top, each row from
// the left, in 32-pixel cells: moon gates open and close by the game clock,
// water drips and root leaves fall, and a cell's stamp is dispatched by the
// activation table. With all = 0 a cell whose rect overlaps the view stops
// after the leaves: what lies in view is activated only by a scan with all
// set, so a stamp jumping straight into view (a sudden camera move) waits
// for the band between view and action rect or for a reset. Creature stamps
// come in three rows of 256: the first acts at every skill, the second at
// skill 2 or more, the third at skill 3. Rats and snakes drop in at the
// view's top (or bottom) edge, grubs from tangled roots, and flocks of
// mosquitoes or birds fly in while the hero stands in levelEXTRA.flyerZone.
// Every SubRandom draw is made in a fixed order (demos replay them).
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
// At every reset, before the placement pass: the rock henchmen of the whole
// room (stamps 1032, 1288, 1543, 1544), cells from the last to the first.
void ActivateLevelSprites();
// For a sprite whose rect no longer overlaps the activity rect and that is
// on and alive: switched off, and its stamp piece written back into layer 8
// at its stamp cell when that is a cell of the room (so the scan makes it
// again, at its cell, when the cell next comes near the view). A null
// sprite, or one still near, is left alone.
void CheckSpriteBounds(SpriteGH* sprite);

// Ticks before the next grub may drop from tangled roots; counted down at
// the start of every scan.
extern UInt16 grubDelay;
// The Christmas decorations are on (the "Great Hall" candles light).
extern UInt8 christmasMODE;
