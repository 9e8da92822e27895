// Petrification, shared by every creature and the hero: the turn to stone
// and the stone body's fall and break; and the small fire blast a burning
// creature sets off.
#pragma once

#include <vector>

#include "platform/MacTypes.h"

class SpriteGH;
struct MixerChannel;

// Turns a creature (or the hero) to stone: both colour tables become the
// stone table, it is no longer alive and `freezeSND` plays at its rect. 1, or
// 0 when it was stone already (then nothing happens). The hit's flag and rect
// are not used. Until the stone bodies' motion is built the statue keeps
// still; the calls are kept in a list.
UInt8 HitEnemy_Stone(SpriteGH* sprite, UInt8 flag, Rect* rect);
const std::vector<const SpriteGH*>& HitEnemyStoneCalls();
void ClearHitEnemyStoneCalls();
// One logic tick of a stone body (the hero's, a creature's or a boss's);
// `scale` is the 16.16 size of its splash in water (65536 full). Until the
// stone bodies' motion is built the statue keeps still; the calls are kept
// in a list (the first kMaxSpawnCalls).
void MoveEnemy_Stoned(SpriteGH* sprite, SInt32 scale);
struct MoveStonedCall {
    const SpriteGH* sprite;
    SInt32 scale;
};
const std::vector<MoveStonedCall>& MoveEnemyStonedCalls();
void ClearMoveEnemyStonedCalls();
// A fire flash and a smoke cloud at the level point (h, v) with `flameSND`
// on `voice` (null: the next free one). Until it is built it shows nothing.
void DoSmallFireBlast(SInt16 h, SInt16 v, MixerChannel* voice);
