// The villain's behaviour: his logic tick and the actions it starts.
#include "game/bosses/MorvaskMoves.h"

SInt16 batDelay = 0;

void MoveMorvask() {}
UInt8 MV_CheckRangeH()
{
    return 0;
}
UInt8 MV_CheckRangeV()
{
    return 0;
}
void MV_FaceHero() {}
void MV_AlignFireFace() {}
void MV_Walk() {}
void MV_Defend() {}
void MV_Shake() {}
void MV_Lunge() {}
void MV_Sit() {}
void MV_Jump() {}
void MV_Laugh() {}
void MV_ThrowKnife() {}
