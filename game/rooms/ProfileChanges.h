// Rooms that look as the hero's profile says: the Laboratory's pedestals and
// start, the orb gate, the orb holders and homes, the boards, the fireplace
// and the flying machine's bay.
//
// Each reads the given room (the current room, mainLEVEL) and writes into the
// current room only inside it and never across the end of a row.
#pragma once

#include "platform/MacTypes.h"

class Level;
class LevelExtra;

// In the built-in "Laboratory": first each custom slot whose file is not in
// the custom levels folder (a 'CUST' file of the level editor, its name equal
// to the slot's, case counting) loses its name and its trophy at the current
// skill; an item whose information cannot be read is reported ("Couldn't get
// file information.  A levels file may be corrupted.") and does not match.
// Without a readable folder the profile is left alone. Then, walking the
// cells from the last, pedestal k (layer 2, 18125; k from 0) gets a trophy
// stamp above it when slot k's trophy is won at the current skill, and while
// a custom slot is in use every on-foot start (layer 8, 3603) is removed and
// one is placed beside that slot's pedestal (48 pixels left, by offset
// stamps). Written without redraw.
// In every built-in room the custom slot then becomes none (-1).
void BuildLaboratory(Level& level);
// The orb gate (layer 3, 168) at `cell` opens when five or more quest orbs
// are placed at the current skill: its top becomes the open gate and the
// four rows below it empty. Any other cell is left alone. Without redraw.
void CheckOrbGate(Level& level, SInt32 cell);
// Each empty orb holder (layer 4: 8096, 8097, 8099, 8100, 9120) shows an orb
// when one of the 26 orbs of the profile (quest, carried, extra) is placed in
// this room of this levels file ("GH3 Levels" for a built-in room, else
// levelsFILE's name, and levelNAME; both compared case-sensitively). Then, in
// the built-in room 129 (quest orbs) and "Library" (extra orbs), the k-th
// home holder from the first cell shows empty when orb k is placed anywhere.
// Redraws the cells it changes.
void BuildOrbHolders(Level& level);
// What the profile has already opened: the flying machine's bay while the
// hero flies it, the boards once broken, the fireplace once out. Walks the
// given room from its last cell and writes, with redraw, into the current
// room; the extra record is not used.
void UnbuildLevelObjects(Level& level, LevelExtra& extra);
