// Game view rendering: the time conversions, the clearing of every game
// object and the view's shared state.
#include "game/render/GameView.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "game/rooms/Activators.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "platform/QuickDraw.h"

Rect viewRECT = {0, 0, 440, 640};
SInt16 GameSecs(float seconds)
{
    const float ticks = seconds * 60.0f / 4.0f;
    if (std::isnan(ticks)) return 0;
    if (ticks >= 32767.0f) return 32767;
    if (ticks <= -32767.0f) return -32767;
    return SInt16(ticks);
}

float DelaySecs(SInt32 ticks) { return float(ticks / 15); }

SInt32 SumSpeed(SInt16 limit, SInt8 step)
{
    // The running multiple must stay a signed byte; outside that the sum
    // has no meaning (and would never end for a step of 0 or less).
    if (step <= 0 || limit > 127) return 0;
    SInt32 sum = 0;
    for (SInt32 m = step; m < limit; m += step) sum += m;
    return sum;
}

void ClearSprites(UInt8 keepWeapon)
{
    const UInt8 markerOn = trainMARK.on;
    // The lowest loose weapon the hero dropped to keep.
    Weapon* kept = nullptr;
    if (keepWeapon)
        for (SInt32 w = SInt32(_WEAP.Size()) - 1; w >= 0; --w)
            if (_WEAP[UInt32(w)].on && _WEAP[UInt32(w)].carryOver) kept = &_WEAP[UInt32(w)];
    for (UInt32 r = 0; r < _ROPE.Size(); ++r) _ROPE[r].active = 0;
    for (FreeSprite* f : {&swingBLADE, &CATAPULT, &cataBOWL, &CHAND, &freeCHOP}) f->active = 0;
    SLAVES.present = 0;
    for (UInt32 g = 0; g < _GENER.Size(); ++g) _GENER[g].enabled = 0;
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next) s->on = 0;
    for (UInt32 k = 0; k < _SPARK.Size(); ++k) _SPARK[k].on = 0;
    for (mac::PixMapHandle p : bossPMAP)
        if (p) SetPixMapInUse(p, 0);
    if (kept) kept->on = 1;
    trainMARK.on = markerOn;
}

Rect oldMazePict = {0, 0, 0, 0};

TimeInfo timeINFO = {};

Time gameTIME = {0, 0, 0};
