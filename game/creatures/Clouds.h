// Storm clouds: their drift, their lightning timer and strikes.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
// A storm cloud's delay before its next lightning, by skill: 67-74 logic
// ticks on Novice, 52-59, 37-44, 22-29 on Advanced (one random draw).
void SetCloudDelay(SpriteGH* cloud);
// One logic tick of both storm clouds: at night they sink into the view's
// top and darken, by day they rise out of the room and fade; they drift
// sideways, turn at the view's edges and at reversing markers, and strike a
// floor under them, or a hero under them holding his shield (a raised one
// is charged, a standing one shocks him).
void MoveClouds();

// Where the last bolt traced by LightningRegion ended, and whether it ended
// on the hero's raised shield.
extern Point lightningPOINT;
extern UInt8 hitShield;
// Traces a bolt down from (h, v) in 8-px jagged steps below the cloud at
// cloudNum (which must name a cloud): 1 when it ends on a floor surface at
// least 96 px below the cloud or on the hero's raised, uncharged shield
// (hitShield 1), lightningPOINT then just above its end; 0 when it leaves
// the view, or meets a solid too near the cloud or too thick to stand on.
// Nothing calls it yet.
UInt8 LightningRegion(SInt16 h, SInt16 v);
