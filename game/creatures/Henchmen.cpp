// The henchmen: the pool's ticks, falls and bodies, the whip henchman; their
// blows and the swinging blade against the hero.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Henchmen.h"

void MoveHenchmen() {}
void AnimateHenchmen() {}
void MoveRockHenchmen() {}
void HenchFall() {}
void MoveWhipHench() {}
void KillWhipHench(UInt8) {}
UInt8 CheckHenchmanPosition(Rect*)
{
    return 0;
}
void HeroHitHench() {}
void HeroHitSwingBlade() {}
