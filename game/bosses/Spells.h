// The spell sprite SPELL: the wizard's and the witch's spells in flight.
#pragma once

#include "platform/MacTypes.h"

// One logic tick of the spell sprite SPELL (still to come: does nothing yet).
void MoveSpells();
// One animation tick of the spell sprite and of the water columns.
void AnimateSpells();
