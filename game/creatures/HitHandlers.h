// What each creature kind does when one of the hero's attacks reaches it.
// Hit kinds: 0 thrown rock, 1 fireball, 2 stone ball, 3 explosion, 4 swung
// morning star, 5 weapon swing (also a stomp, a falling weight), 6 crossbow
// bolt, 7 sword. Each handler acts on the current creature of its pool (the
// slot at its index global) and answers non-zero when the hit counts, 0 when
// the attack passes through.
//
// Shared rules: a stone body (colour table stoneTABLE) shatters under kinds
// 3, 4, 5 and 7 (1) and lets 0, 1, 2 and 6 pass (0); a stone ball turns a
// creature to stone and answers whether it did; fire burns (a small fire
// blast, fireTABLE, and for all but pests the burning flag with the burn
// counter timer3 cleared). Sounds play on NextChan() unless named.
#pragma once

#include "platform/MacTypes.h"

class SpriteBaseGH;
class SpriteGH;

// The guard at guardNum, struck over `rect` (null: his own rect) by
// `attacker`. He takes a voice of his own. The villain's guard shrugs off all
// but a stone ball and the sword: a bolt flies back (turned back: its mode
// 1), a swing rebounds. Fire and blasts fell him burning for 30 ticks; other
// blows fell him for 150, 120, 90 or 75 ticks by skill, for good (65535)
// under the morning star, a swing or the sword.
UInt8 HitGuard(SpriteBaseGH* attacker, SInt8 hitKind, Rect* rect);
// The pest at pestNum. White birds, plant pods and bottles are never hit.
UInt8 HitPest(SInt8 hitKind);
// A stone guard breaks (20 pieces) and drops his crossbow into the highest
// free weapon slot (none free: none); the first crossbow a hero ever gets
// plays the secret sound.
void GuardShatter(SpriteGH* guard);
// A stone pest breaks into 3 small pieces.
void PestShatter(SpriteGH* pest);
// The flying gargoyle at bossNum catches fire from a fireball and falls
// (its falling flag is `marked`); other hits do nothing.
void HitBoss(SInt8 hitKind);
// The big bird at bossNum is struck down (in a space level it leaves an item
// of rocks at its centre); a stone ball turns it to stone.
UInt8 HitBigBird(SInt8 hitKind);
// The broom at broomNum stands (mode 1); a large or middle one is to divide
// after 4 ticks (marked), the small one stands 16 ticks.
UInt8 HitBroom(SInt8 hitKind);
// The mutant at mutantNum. A bomb carrier caught in a blast explodes; one
// struck by a projectile of _ROCK (at rockNum) below hot rect 1 of its frame
// sends it back with a taunt (0); a frame without hot rect 1 shields nothing.
// A parachute rips (0).
UInt8 HitMutant(SInt8 hitKind);
// The crow at crowNum falls (its speed limit goalDv 16).
UInt8 HitCrow(SInt8 hitKind);
// The eye at eyeNum shuts: the boss eye (kind 2) when the hit spends its
// health (which stays at 0 once spent), any other at once, looking ahead,
// for 90 ticks (150 at Novice; a negative timer, a disabled eye, is kept
// but at Novice).
UInt8 HitEye(SInt8 hitKind);
// A stone mutant breaks into 8 pieces.
void MutantShatter(SpriteGH* mutant);
