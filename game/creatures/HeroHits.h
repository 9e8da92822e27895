// Everything that hurts the hero by touching him, tested once per logic tick,
// and the hero's stomping of the small creatures.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// The hero against every hazard, in a fixed order.
void HeroCheckHits();
// The hero against the pests (_PEST): bites, stings, books and bottles.
void HeroTouchPests();
// A pest the hero may have landed on: with `landing` set, a pest under his
// feet is stomped.
void CheckPestStomp(SpriteGH& pest, UInt8 landing);
