// The dragon in its lair and the bucket of water that puts it to sleep.
#pragma once

#include "platform/MacTypes.h"

// The bucket whose left piece is at the cell tips: a trap of _TRAP in
// bucketFRAME (the highest free slot, left in trapNum; a full pool makes
// none) centred 16 px right of and 4 px above the cell's centre, drawn from
// the sheet of the highest boss slot holding a dragon (with none, from no
// sheet); the cell and the one right of it take the tipped bucket's pieces
// (2700, 2701) in layer 7.
void DoBucket(SInt32 cell);
// One logic tick of the dragon of slot bossNum. A rest (timer) only keeps
// its real rect up. Coming out (animDir 1) it slides one body length out of
// its lair, 12 px a tick slowing to 2, its front kept out of walls, and
// opens its jaws within 16 px of the end (the breath's sound and 15
// animation ticks of fire); a dragon at home stays in while the bucket is
// busy. Going back (animDir -1) it speeds up from 2 to 12 and, once a move
// has brought it home, rests by skill (15-36, 10-24, 6-12, 5-14 ticks).
// Asleep (mode 1) it drops and bounces to rest (bounced), sleeps its
// second timer out stirring at 20, 12 and 8, wakes at 0, rises to the
// lair's height and goes back. The real rect is the part out of the lair.
void MoveDragon();
// One animation tick of the water columns poured from the bucket (specials
// in pourwaterFRAME), slot 31 down: a falling column grows a segment a tick
// and splashes on the first floor (not in its first two ticks); one that
// has landed lingers six ticks. A falling column that reaches an awake
// dragon puts it to sleep (150, 129 or 124 ticks by skill); a landed one
// presses it down. The bucket's water goes once a column has been drawn
// whole; a column below the view goes. A column with nothing under it
// stops at the room's bottom.
void AnimateWaterColumns();
