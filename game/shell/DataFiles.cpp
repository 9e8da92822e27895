// Data files and resource loading: the game's pixmaps, sounds, voices and
// music. Still to come: the loading itself.
#include "game/shell/DataFiles.h"

mac::PixMapHandle savePMAP = nullptr;
MixerChannel* loopCHAN[2] = {nullptr, nullptr};
SndCommand2* loopSND[2] = {nullptr, nullptr};
MixerChannel* heroCHAN = nullptr;
MixerChannel* heroLoopCHAN = nullptr;
SndCommand2 secretSND;
SndCommand2 fireplaceSND;
Music mainMUSIC;
Music altMUSIC;

Ptr waterTABLE = nullptr;
Ptr poisonTABLE = nullptr;
UInt8 musicFade = 0;
