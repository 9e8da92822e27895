// The henchmen who throw: the rock henchmen's piles and throws, and the cook.
// Still to come: these bodies do nothing yet.
#include "game/creatures/HenchThrowers.h"

void AnimateHenchmen_Throwing() {}
void HenchCheckThrowType(SpriteGH*, SInt8*, UInt16*) {}
void HenchThrowBoulder(Henchman*) {}
void HenchDropBoulder(Henchman*) {}
void AnimateCookHenchmen() {}
