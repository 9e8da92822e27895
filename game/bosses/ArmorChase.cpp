// The villain's cursed armour: its pieces in the end rooms and their swarm
#include "game/bosses/ArmorChase.h"

#include "game/bosses/Bosses.h"

Rect armorBounds{};

void PlaceMorvaskArmor()
{
    bossCALLS.push_back({"PlaceMorvaskArmor", 0, 0});
}
void MoveMorvaskArmor() {}
