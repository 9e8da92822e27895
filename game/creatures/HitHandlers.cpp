// The creatures' answers to the hero's attacks.
#include "game/creatures/HitHandlers.h"

UInt8 HitGuard(SpriteBaseGH*, SInt8, Rect*)
{
    return 0;
}
UInt8 HitPest(SInt8)
{
    return 0;
}
void GuardShatter(SpriteGH*) {}
void PestShatter(SpriteGH*) {}
void HitBoss(SInt8) {}
UInt8 HitBigBird(SInt8)
{
    return 1;
}
UInt8 HitBroom(SInt8)
{
    return 0;
}
UInt8 HitMutant(SInt8)
{
    return 0;
}
UInt8 HitCrow(SInt8)
{
    return 0;
}
UInt8 HitEye(SInt8)
{
    return 1;
}
void MutantShatter(SpriteGH*) {}
