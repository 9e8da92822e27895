// Explosion arms: the lines of fire a blast sends out (_EXPL, made by
// DoExplosion in game/creatures/Breakables.h) spread, stop at walls, break
// the breakable ones, and hit the hero and the creatures they touch.
#pragma once

// One logic tick of every arm, from the top slot down (explNum is left at
// -1). A marked arm makes its next generation 18 pixels further along its
// spread direction. An arm whose centre, or the point 8 pixels ahead of it,
// meets solid wall (class above 251, as a byte) or class 4 goes off, and
// breaks the wall when the layer-4 piece there is breakable (BlastWall).
// Every arm, also one that has just gone off, kills the hero it overlaps
// (thrown away from it) unless he hides in hay, and hits every creature in
// its rect with an explosion.
void MoveExplosions();
