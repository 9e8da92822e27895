// The objects' drawers: weapons, water, extras, the door, barrier,
// treasure, items and the switch.
// Still to come: these bodies draw nothing yet.
#include "game/render/Drawers.h"

void DrawTreasure(UInt8) {}
void DrawItems(UInt8) {}
void DrawDoor() {}
void DrawBarrier() {}
void DrawSwitch() {}
void DrawWeaponsA() {}
void DrawWeaponsB() {}
void DrawExtras() {}
void DrawWater() {}
void DrawSkyClouds() {}
