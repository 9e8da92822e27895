// The bosses a room reset places from their marker stamps.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// Loads the named picture of the current resource file into the first boss
// pixmap not in use and returns it (null when both are in use, or were never
// made); its bounds go to `bounds`, or to bossRECT when null. A pixmap in use
// is never shared, not even by two bosses of the same picture.
mac::PixMapHandle BossPixmap(const unsigned char* name, Rect* bounds);
// r is the marker cell's room rect.
void PlaceDragon(Rect r, UInt16 stamp);
void PlaceTentacle(Rect r, UInt16 stamp);
void PlaceGargoyle();
void PlaceBanshee();
void PlaceBigBird(Rect r);
void PlaceVulture(Rect r, SInt32 cell, UInt16 stamp);
