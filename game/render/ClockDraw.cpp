// The clocks, the fireplace, sparks, lights and torches.
// Still to come: these bodies draw nothing yet.
#include "game/render/Drawers.h"

#include "game/shell/GameRecords.h"

void DrawTowerClock() {}
void DrawFireplace_A() {}
void DrawFireplace_B() {}
void DrawTorches(Rect*) {}
void DrawSparks() {}
void DrawLights() {}
void DrawClock() {}
void Spark::SetDrawLoc() {}
