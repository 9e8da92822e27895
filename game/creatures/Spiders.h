// The spiders.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the spider at pestNum.
void MoveSpider();
