// The spiders.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the spider at pestNum.
void MoveSpider();
// A spider (pest kind 10) at (h, v) for `generator`.
UInt8 NewSpider(SInt16 h, SInt16 v, SInt8 generator);
