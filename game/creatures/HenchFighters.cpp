// The henchmen who fight with a weapon: the brewery henchman who picks one
// up, and the shovel henchman.
// Still to come: these bodies do nothing yet.
#include "game/creatures/HenchFighters.h"

void HenchCheckGrabWeapon() {}
void HenchHoldWeapon(SInt16) {}
void AnimateHenchmen_Fighting() {}
void Henchmen_FightMove() {}
void MoveShovelHenchmen() {}
void AnimateShovelHenchmen() {}
void KillShovelHench(SInt8) {}
