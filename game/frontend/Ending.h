// The ending: the prince and the script that leads him and the hero from
// the throne room to the end screen.
#pragma once

#include "platform/MacTypes.h"

// The ending's state, cleared when a game starts.
extern UInt32 endGameTIME;
extern UInt8 perrinEndSTAGE, aldousEndSTAGE, endGameSTAGE;
// The villain's part of the ending script; the throne room's stories clear it.
extern UInt8 morvaskEndSTAGE;
// The villain's story scenes of the throne room and of the ending: set while
// one is to run.
extern UInt8 mvStartStory, mvEndStory;
extern UInt8 armorChase;

// One animation tick of the prince.
void AnimateAldous();
// The prince in the game view (his shadow in the shadow pass). Still to
// come: draws nothing yet.
void DrawAldous();
// The prince stands (frame array 60), re-centred on his feet.
void AldousStand();
// The prince turns toward the hero (action 189, turning forward).
void AldousTurnForward();
