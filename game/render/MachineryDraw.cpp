// The room's machinery and the hero's missiles: lifts, traps, specials,
// rocks, bombs, explosions, boulders and laser beams.
#include "game/render/Drawers.h"
#include "game/render/HeroDraw.h"

void DrawLifts() {}
void DrawTraps(UInt8) {}
void DrawRocks() {}
void DrawBoulders() {}
void DrawRock(SpriteGH&) {}
