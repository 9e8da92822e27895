// The villain's cursed armour: its pieces in the end rooms and their swarm
// until the game ends.
#pragma once

#include "platform/MacTypes.h"

// The bounds the armour pieces' wandering targets are kept in.
extern Rect armorBounds;
// The armour pieces of "The End 2". Until they are built each call is kept
// in bossCALLS ("PlaceMorvaskArmor").
void PlaceMorvaskArmor();
// The armour's chase and the ending's fade: one logic tick (still to come:
// nothing yet).
void MoveMorvaskArmor();
