// Storm clouds: their drift, their lightning timer and strikes.
#include "game/creatures/Clouds.h"

UInt32 setCloudDelayCALLS = 0;
void SetCloudDelay(SpriteGH*)
{
    ++setCloudDelayCALLS;
}

void MoveClouds() {}
