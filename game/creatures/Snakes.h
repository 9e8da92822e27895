// The snakes: slithering, twisting down ropes, falls, medusa stone balls.
#pragma once

// The snake at pestNum starts to fall.
void SnakeFall();
// One logic tick of the snake at pestNum.
void MoveSnakes();
