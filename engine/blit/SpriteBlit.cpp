#include "engine/blit/SpriteBlit.h"

// The scaled workers' column table; the graphic utilities make and grow it
// (InitScaleTable).
SInt32* scaleTABLE = nullptr;
SInt32 scaleTABLESize = 0;
