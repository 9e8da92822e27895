// The spell sprite SPELL: the wizard's and the witch's spells in flight.
#pragma once

#include "platform/MacTypes.h"

// One logic tick of the spell sprite SPELL, by its action: the fireball
// (307) follows the hero and becomes the fire ring when it touches him; the
// stone ball (308) falls and slides until it reaches him (the shield ring);
// the zap (356) moves by its speeds; the power ring (133) sweeps over the
// hero and back, then shakes him and lights its power. Nothing while it is
// off or carried by the witch (95). Leaves bossNum at -1 after a fireball,
// extraNum on the ring's splash (or -1).
void MoveSpells();
// One animation tick of the spell sprite (a delay counts down first; the
// zap fades out, the balls' frames run round and flicker) and of the water
// columns.
void AnimateSpells();
