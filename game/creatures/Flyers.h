// Mosquitoes and birds.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the hovering mosquito at pestNum.
void MoveMosquito();
// A mosquito (kind 3) or a bird (any other kind) centred on (h, v).
UInt8 NewMosquitoBird(UInt8 kind, SInt16 h, SInt16 v);
