// The big bird: its flight, its fall and its return off screen.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
// The big bird flying or falling (still to come: nothing yet).
void MoveBigBird();
// The big bird off screen: 1 ends MoveBosses for the tick.
UInt8 MoveBigBirdOffScreen();
// A big bird that left the view is put back off screen (still to come:
// its calls are kept in bossCALLS as "ResetBigBird").
void ResetBigBird(SpriteGH* bird);
