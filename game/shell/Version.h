// The game's names and version.
#pragma once

constexpr const char* kGameName = "Gloamhold 3";
constexpr const char* kGameShortName = "GH3";

// "Gloamhold 3 1.2 (HV Engine 3.0.0)": the game's version is the program's
// own (GetApplicationVersion), the one the main screen shows; there is no
// other.
const char* VersionLine();
