// Rooms that look as the hero's profile says: the Laboratory's pedestals and
// start, the orb gate, the orb holders and homes, the boards, the fireplace
// and the flying machine's bay.
#pragma once

#include "platform/MacTypes.h"

class Level;
class LevelExtra;

// The Laboratory's custom-levels pedestals and the hero's start beside the
// file he comes back from; then, for a built-in room, no custom slot.
void BuildLaboratory(Level& level);
// The orb gate whose piece is at `cell` opens when enough quest orbs are
// placed.
void CheckOrbGate(Level& level, SInt32 cell);
// Orb holders show the orbs placed in this room; the homes of placed orbs
// show empty.
void BuildOrbHolders(Level& level);
// Undoes, after the room's build, what the hero profile already opened.
void UnbuildLevelObjects(Level& level, LevelExtra& extra);
