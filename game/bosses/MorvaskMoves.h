// The villain's behaviour: his logic tick and the actions it starts.
#pragma once

#include "platform/MacTypes.h"

// Logic ticks before the next bat is woken.
extern SInt16 batDelay;
// The villain's logic tick (still to come: does nothing yet).
void MoveMorvask();
// The hero and the villain within 96 px horizontally / 40 px vertically.
// Until the villain is built he is never in range.
UInt8 MV_CheckRangeH();
UInt8 MV_CheckRangeV();
// The villain turns to face the hero.
void MV_FaceHero();
// The fire face on him follows his face.
void MV_AlignFireFace();
// His actions (still to come: they do nothing yet).
void MV_Walk();
void MV_Defend();
void MV_Shake();
void MV_Lunge();
void MV_Sit();
// He jumps down from his throne: the fight starts.
void MV_Jump();
// He laughs at his defeat below the top skill.
void MV_Laugh();
void MV_ThrowKnife();
