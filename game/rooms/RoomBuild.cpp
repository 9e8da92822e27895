// The room build. Still to come: the body does nothing yet but note the call.
#include "game/rooms/RoomBuild.h"

#include "game/rooms/RoomMechanics.h"

void BuildLevelObjects(Level&, LevelExtra&)
{
    mechanicsCALLS.push_back({"BuildLevelObjects", 0, 0});
}
