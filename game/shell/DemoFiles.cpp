// Demo files: the demo in use, its information and hero copy.
// Still to come: most of these bodies do nothing yet.
#include "game/shell/DemoFiles.h"

DemoInfo demoINFO;

void SetupDemo() {}
