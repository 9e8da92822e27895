// The villain on his throne: his sounds and music, his placement, his
#include "game/bosses/Villain.h"

#include "game/bosses/Bosses.h"

UInt8 mvLoaded = 0;
UInt8 mvhealthBlink = 0;

void LoadMorvask() {}
void DisposeMorvask() {}
void LoadMVThrone() {}
void DisposeMVThrone() {}

void PlaceMorvask(SInt32 cell)
{
    bossCALLS.push_back({"PlaceMorvask", cell, 0});
}

void DrawMorvask_Sitting() {}
void DrawMorvask_Back() {}
void DrawMorvask() {}
void DrawMugs() {}
void DrawMVHealth() {}

void MV_Health(SInt8, SInt8) {}
void MV_Defeat() {}
void ActivateAldous() {}
