// Program start-up and shut-down, the quit request and the loop sounds.
// Still to come: most of these bodies do nothing yet.
#include "game/shell/Startup.h"

UInt8 applQUIT = 0;
UInt8 testRunMODE = 0;
Str63 testRunLevelNAME;

void QuitApplication() { applQUIT = 1; }
void StopLoopChannel(MixerChannel*) {}

mac::IBNibRef mainNIB = nullptr;
