// The spell sprite SPELL: the wizard's and the witch's spells in flight.
#include "game/bosses/Spells.h"

#include "game/bosses/Dragon.h"

void MoveSpells() {}

void AnimateSpells()
{
    AnimateWaterColumns();
}
