// The henchmen: whip, throwers, fighters, shovel and cook; their blows on the hero.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Henchmen.h"

void MoveHenchmen() {}
void AnimateHenchmen() {}
void KillWhipHench(UInt8) {}
void KillShovelHench(SInt8) {}
void HeroHitHench() {}
void HeroHitSwingBlade() {}
