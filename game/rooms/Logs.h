// Floating logs: lifts that drift across the water at 2 pixels a tick,
// bobbing about their water line (fallTop), and carry the hero. Over a lip
// piece (layer 6, 16188-16207 or 16700-16719) a log tips over, throwing the
// hero off, falls, plunges into the water below with a splash, bobs back up
// and floats on at the new water line. A floating log is action 270
// (logfloatFRAME, solid); a falling or resurfacing one action 271
// (logfallFRAME, not solid) with animDir 1 while it falls and -1 while it
// comes back up. Its clip rect cuts it 8 pixels below its water line.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// Pulls the log at liftNum toward its water line: above it the vertical
// speed grows by 1 (or becomes -1 when it was rising faster), below it falls
// by 1 (by 2 while above 1); on the line it is kept.
void BobLog();
// The log's own step of a logic tick, before the lifts' common move.
void MoveLog(SpriteGH& log);
// After the common move: a falling log that reached water or swamp climbs
// to its surface (never past the room's top), splashes, takes the surface
// as its new water line and starts back up.
void PlungeLog(SpriteGH& log);
// A falling log's animation tick: its frames forward while it falls; back
// two at a time while it resurfaces, floating again after frame 0.
void AnimateLog(SpriteGH& log);
