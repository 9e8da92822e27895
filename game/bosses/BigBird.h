// The big bird: while the hero stays in the room's trigger area a countdown
// runs; then it calls three times from beyond the screen's edge, sweeps in
// and homes in on the hero. His shield makes it bounce off; a hit drops it
// out of the sky (burning when the hit was fire) into water, through trees
// and out of the view; then it waits off screen again.
//
// Its fields: action -2 off screen (not drawn), 119 flying (frame 0
// attacking, 1 once it struck or bounced), 120 falling; timer the calls
// still to come; facing 1 it comes from the left, -1 from the right; speed
// its cruise speed (px a tick); marked the attack flag; posH, posV its
// centre in 24.8 while it flies; angle its heading in degrees; velV its fall
// speed; mode the landed flag (it came down into water or trees); burning,
// lookup fireTABLE once a fire hit set it burning; clipRect lowered to the
// water's surface as it sinks. The room's levelEXTRA keeps its countdown
// (bigBirdTimer), period and placed flag; flyerZone is its trigger area.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
// The big bird flying or falling, at bossNum (a stone one falls as stone).
void MoveBigBird();
// The big bird off screen, at bossNum: the countdown, the three calls and
// its entry. 1 when the boss tick ends here (a space room whose switch
// action 0 was carried out, at the end of the countdown).
UInt8 MoveBigBirdOffScreen();
// The bird back off screen: three calls to come, not landed, no speed, and
// the room's countdown started again at its period. Its on flag, frame,
// colour table and clip rect stay as they are (its entry sets them).
void ResetBigBird(SpriteGH* bird);
