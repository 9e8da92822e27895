// The snakes: slithering, twisting down ropes, falls, medusa stone balls.
#pragma once

// The snake at pestNum starts to fall: the fall frame about its centre, both
// speeds 0.
void SnakeFall();
// One logic tick of the snake at pestNum, by its action: slithering (6 px a
// tick, turning at walls, ledges and the room's bounds, never at random;
// standing still while it overlaps the living hero, unless it is a medusa
// snake), stepping onto a rope, twisting down it (18 px per 4 ticks, back to
// its column, until the rope and its stoppers end), falling, landing, or
// flying as a medusa snake's stone ball. Every tick ends with the collision
// rect made the whole rect and the pool's bounds check.
void MoveSnakes();
