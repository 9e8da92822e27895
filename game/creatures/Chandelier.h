// The chandelier and the villain's throne (CHAND): swinging, shaken loose,
// falling and crashing; the throne rocking and crumbling.
#pragma once

#include "platform/MacTypes.h"

// One logic tick of CHAND, the chandelier or the throne, run by MoveRopes
// (still to come: nothing yet).
void MoveChandelier();
// The chandelier breaks loose and falls (the villain jumps down); it hits
// the floor at `r` (room pixels) and becomes a burning wreck with a sword.
// Still to come: nothing yet.
void ChandelierFall();
void ChandelierCrash(Rect r);
// Shakes the active chandelier (CHAND of kind 1); it falls at the second
// shake. Until the chandelier is built it changes nothing; each call is
// kept in effectCALLS ("ChandelierShake").
void ChandelierShake();
