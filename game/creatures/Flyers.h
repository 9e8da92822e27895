// Mosquitoes and birds.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the hovering mosquito at pestNum.
void MoveMosquito();
