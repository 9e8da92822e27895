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

// ---------------------------------------------------------------------------

Rect livesIconRECT = {0, 0, 0, 0};
Rect scoreIconRECT = {0, 0, 0, 0};
Rect lifePICT = kLifePict;
