// What each creature kind does when one of the hero's attacks reaches it.
// Hit kinds: 0 thrown rock, 1 fireball, 2 stone ball, 3 explosion, 4 swung
// morning star, 5 weapon swing (also a stomp, a falling weight), 6 crossbow
// bolt, 7 sword. Each handler acts on the current creature of its pool (the
// slot at its index global) and answers non-zero when the hit counts, 0 when
// the attack passes through. Until they are built every hit passes through.
#pragma once

#include "platform/MacTypes.h"

class SpriteBaseGH;
class SpriteGH;

UInt8 HitGuard(SpriteBaseGH* attacker, SInt8 hitKind, Rect* rect);
UInt8 HitPest(SInt8 hitKind);
void GuardShatter(SpriteGH* guard);
void PestShatter(SpriteGH* pest);
void HitBoss(SInt8 hitKind);
UInt8 HitBigBird(SInt8 hitKind);
UInt8 HitBroom(SInt8 hitKind);
UInt8 HitMutant(SInt8 hitKind);
UInt8 HitCrow(SInt8 hitKind);
UInt8 HitEye(SInt8 hitKind);
void MutantShatter(SpriteGH* mutant);
