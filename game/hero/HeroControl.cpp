// Hero control and movement: player input into hero steps, the hero's motion
// against the room mask, his hit-testable area and the side exits.
// Still to come: these bodies do nothing yet.
#include "game/hero/HeroControl.h"

void HeroActions() {}
void MoveHero() {}
void SetHeroReal() {}
void DoSideExit() {}
UInt8 HeroFellOutOfRoom() { return 0; }
void ResetHero() {}
void ResetHeroColors() {}
