// The data check: loads every item the game's start-up and first game need
// from the built data folder, through the engine's own readers, and reports
// what is missing or wrong. Each part checks the items its builder part made;
// it prints one line per fault and returns the number of faults.
#pragma once

#include <string>

int CheckTables(const std::string& dataFolder);
int CheckFrames(const std::string& dataFolder);
int CheckAudio(const std::string& dataFolder);
int CheckRooms(const std::string& dataFolder);
