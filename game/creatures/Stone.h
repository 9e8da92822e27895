// Petrification, shared by every creature and the hero: the turn to stone
// and the stone body's fall and break; and the small fire blast a burning
// creature sets off.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
struct MixerChannel;

// Turns a creature (or the hero) to stone: both colour tables become the
// stone table, it is no longer alive, it shakes for 10 ticks and `freezeSND`
// plays at its rect. 1, or 0 when it was stone already (then nothing
// happens). The hit's flag and rect are not used.
UInt8 HitEnemy_Stone(SpriteGH* sprite, UInt8 flag, Rect* rect);
// One logic tick of a stone body (the hero's, a creature's or a boss's):
// it shakes, falls under gravity (4 px a tick more, up to 48) in steps of at
// most 8 px, splashes into water at `scale` (16.16), breaks or bounces where
// it lands, slides on with its horizontal speed slowed to three quarters
// each tick, and leaves play past the outer action rect.
void MoveEnemy_Stoned(SpriteGH* sprite, SInt32 scale);
// A fire flash and a smoke cloud at the level point (h, v) with `flameSND`
// on `voice` (null: the next free one).
void DoSmallFireBlast(SInt16 h, SInt16 v, MixerChannel* voice);
