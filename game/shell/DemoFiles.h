// Demo files: the demo in use, its information and hero copy.
#pragma once

#include "engine/Version.h"
#include "platform/MacTypes.h"

// The demo in use.
struct DemoInfo {
    Str31 demoName;
    Str63 levelName;
    SInt8 hour, minute, second;
    NumVersion version;
};
extern DemoInfo demoINFO;

// At the game screen's opening while a demo plays or records: loads the
// demo's hero, or records the clock.
void SetupDemo();
