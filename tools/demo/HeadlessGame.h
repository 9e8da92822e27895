// The game brought up as its program brings it up, without a display or
// sound, on a clock its caller steps: the data from a built data folder, the
// player's folders where GH3_HOME points. For the demo recorder, which plays
// the game at build time, and for the tests that replay what it recorded.
#pragma once

#include <string>

#include "platform/Time.h"

// A new temporary folder whose name begins with `stem`, made the player's
// folder (GH3_HOME) of this process; its path, empty when none could be
// made. The caller removes it at the end.
std::string MakePrivateHome(const std::string& stem);

// Starts the engine and loads the game's data from `dataFolder` (the
// folder "GH3 Levels" lies in), with `clock` as the clock. Once a process.
void StartHeadlessGame(const std::string& dataFolder, mac::Clock* clock);
