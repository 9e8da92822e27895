// The villain's behaviour: his logic tick and the actions it starts.
//
// The villain is the single sprite MORVASK. Besides the common sprite fields
// his behaviour keeps (see docs/names.md, "villain"):
//   marked        fighting: 0 on his throne, 1 from the top of his jump on
//   frontFlag     drawn after the hero (1) or before him (0)
//   stepCount     animation ticks before his animation steps him again
//   timer         the shake and laugh countdowns (animation ticks), the
//                 landing countdown (logic ticks)
//   timer2        knife timer (signed): ticks to the next knife; while he is
//                 stone, the ticks left in stone
//   timer3        hit count (signed): fireball hits since his last walk,
//                 shake or lunge; while seated, picks the reach-down throw
//   cooldown      shake cool-down (signed): ticks before a shake may come
//   mode          mug phase while seated: 0 reaching and drinking, 1 throwing
//   counter       aim sector 0..7 toward the hero while seated
//   fallTop       his rect's bottom when he jumped
//   heldSprite    the effect that follows him: the fire face, the knife's
//                 shine or the alert mark
#pragma once

#include "platform/MacTypes.h"

// Logic ticks before the next bat is woken.
extern SInt16 batDelay;
// The villain's logic tick: the jump and landing, the patrol walk, the
// defence with its knives, the lunge, the recovery from stone, the bats.
void MoveMorvask();
// The centres of the hero's and the villain's real rects are at most 96 px
// apart horizontally / the bottoms of the two real rects at most 40 px apart
// vertically.
UInt8 MV_CheckRangeH();
UInt8 MV_CheckRangeV();
// While the hero is far above or below him (and not on a rope) and no
// gargoyle flies or is about to, a bat is hung from the ceiling now and
// then.
void MV_CheckBats();
// The shake test of the walk and the defence: true when he started a shake.
UInt8 MV_CheckShake();
// Moves him by his horizontal speed, stopped by walls (wooden class 138 or
// solid); while he walks out of the hero's vertical range he turns at the
// ends of his patrol (x 191 and 448). At a wall: he is pushed out of it,
// strikes sparks with a clang when `strike`, turns about when `turn`; true.
UInt8 MV_CheckWalls(UInt8 turn, UInt8 strike);
// The villain turns to face the hero (his speed keeps its size).
void MV_FaceHero();
// The fire face on him follows his face.
void MV_AlignFireFace();
// His actions.
void MV_Walk();
void MV_Defend();
void MV_Shake();
void MV_Lunge();
void MV_Sit();
// He jumps down from his throne: the fight starts.
void MV_Jump();
// He laughs at his defeat below the top skill; the closing story follows.
void MV_Laugh();
// The knife leaves his hand, taking the shine along.
void MV_ThrowKnife();
