// The free sprites: ropes, blade, chandelier or throne, catapult, flying
// machine, with the storm clouds and the rope winch.
#include "game/render/Drawers.h"

void DrawFreeSprite(FreeSprite*, UInt8) {}
void DrawChandelier() {}
void DrawRopes() {}
void DrawClouds() {}
void DrawRopeWinch() {}
