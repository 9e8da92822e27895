// The pest pool _PEST.
// Still to come: the spawner makes bare pests; the rest does nothing yet.
#include "game/creatures/Pests.h"

#include "game/creatures/Creatures.h"

UInt8 NewRat(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor, UInt8 kind)
{
    return NewBarePest("NewRat", kind, h, v, generator, onFloor);
}
UInt8 NewSnake(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    return NewRat(h, v, generator, onFloor, 4);
}
UInt8 NewGrub(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    return NewRat(h, v, generator, onFloor, 11);
}
void CheckPestBounds() {}
UInt8 CheckPestExit(SpriteGH*)
{
    return 0;
}
void PestReverse() {}
UInt8 CheckBombWalls(SpriteGH*)
{
    return 0;
}
void MovePests() {}
void AnimatePests() {}
