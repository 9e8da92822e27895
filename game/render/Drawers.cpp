// The per-kind drawers. Still to come: each body draws nothing yet.
#include "game/render/Drawers.h"

#include "game/render/SheetPictures.h"

void DrawFreeSprite(FreeSprite*, UInt8) {}
void DrawChandelier() {}
void DrawRopes() {}
void DrawClouds() {}
void DrawRopeWinch() {}

void DrawLifts() {}
void DrawTraps(UInt8) {}
void DrawRocks() {}
void DrawBoulders() {}

void DrawWizard() {}
void DrawSkullJaw() {}
void DrawHenchmen() {}
void DrawEnemies() {}
void DrawGuards() {}
void DrawMutants() {}
void DrawGargoyle() {}
void DrawEyes() {}
void DrawDeathRats(SInt8) {}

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

void DrawTowerClock() {}
void DrawFireplace_A() {}
void DrawFireplace_B() {}
void DrawTorches(Rect*) {}
void DrawSparks() {}
void DrawLights() {}

// ---------------------------------------------------------------------------

Rect livesIconRECT = {0, 0, 0, 0};
Rect scoreIconRECT = {0, 0, 0, 0};
Rect lifePICT = kLifePict;
