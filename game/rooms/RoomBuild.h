// The room build: a room's marker stamps become its walls, ladders, stairs,
// exits and stoppers, its skill changes and its backdrop.
#pragma once

#include "platform/MacTypes.h"

class Level;
class LevelExtra;

// Builds the room's objects from its stamps, at entry and at a rebuilding
// reset.
void BuildLevelObjects(Level& level, LevelExtra& extra);
