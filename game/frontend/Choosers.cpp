// The choosers.
#include "game/frontend/Choosers.h"

std::vector<UInt8> chooseCustomLevelsCALLS;
void ChooseCustomLevels(UInt8 slot)
{
    chooseCustomLevelsCALLS.push_back(slot);
}
