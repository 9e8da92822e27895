// The ending: the prince's animation and drawing.
// Still to come: the prince does nothing and draws nothing yet.
#include "game/frontend/Ending.h"

UInt32 endGameTIME = 0;
UInt8 perrinEndSTAGE = 0, aldousEndSTAGE = 0, endGameSTAGE = 0;
UInt8 morvaskEndSTAGE = 0;
UInt8 mvStartStory = 0, mvEndStory = 0;
UInt8 armorChase = 0;

void AnimateAldous() {}
void DrawAldous() {}
void AldousStand() {}
void AldousTurnForward() {}
