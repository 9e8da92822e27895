// Storm clouds: their drift, their lightning timer and strikes.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
// A storm cloud's delay before its next lightning, by skill. Until the
// clouds are built it sets nothing; its calls are counted.
void SetCloudDelay(SpriteGH* cloud);
extern UInt32 setCloudDelayCALLS;
// One logic tick of both storm clouds (still to come: does nothing yet).
void MoveClouds();
