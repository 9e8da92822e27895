// Profile-dependent room changes. Still to come: these bodies change nothing
// yet.
#include "game/rooms/ProfileChanges.h"

#include "game/rooms/RoomMechanics.h"

void BuildLaboratory(Level&) {}
void CheckOrbGate(Level&, SInt32) {}
void BuildOrbHolders(Level&) {}

void UnbuildLevelObjects(Level&, LevelExtra&)
{
    mechanicsCALLS.push_back({"UnbuildLevelObjects", 0, 0});
}
