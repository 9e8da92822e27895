// The choosers: the hero's custom levels files and the recorded demos.
#pragma once

#include <vector>

#include "platform/MacTypes.h"

// Opens the chooser of the hero's custom levels file `slot` (0 to 3). Until
// the chooser is built it opens nothing; the slots asked for are kept in
// chooseCustomLevelsCALLS.
void ChooseCustomLevels(UInt8 slot);
extern std::vector<UInt8> chooseCustomLevelsCALLS;
