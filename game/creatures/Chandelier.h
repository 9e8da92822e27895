// The chandelier and the villain's throne (CHAND): swinging, shaken loose,
// falling and crashing; the throne rocking, tilting, crumbling and falling.
#pragma once

#include "platform/MacTypes.h"

// One logic tick of CHAND, run by MoveRopes: the chandelier (kind 1) swings,
// shakes and falls, pinning the hero who rides it; the throne (kind 31)
// rocks, topples and falls out of view. Nothing while CHAND is off.
void MoveChandelier();
// The chandelier breaks loose: stone and dust fly, it turns about a point
// near its middle from now on, spins as it falls and the villain jumps down.
// Nothing unless CHAND is on and a chandelier.
void ChandelierFall();
// The falling chandelier hits the floor at `r` (room pixels): a burning
// wreck in the lift pool with its candles standing on it and a sword
// springing out of it; CHAND goes off and the screen shakes.
void ChandelierCrash(Rect r);
// A switch shakes the chandelier: 4 ticks of shaking, 15 when it has been
// shaken once already (it falls when they end); stone, dust and the shake
// sound, and an alert mark over the villain when he is on. Nothing unless
// CHAND is on and a chandelier.
void ChandelierShake();
