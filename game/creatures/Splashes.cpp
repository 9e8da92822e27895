// Splashes and the effect animators. Still to come: the splash and leaf
// steps keep their calls in effectCALLS ("AnimateSprite_Splash",
// "AnimateSprite_Leaves" with the sprite's top-left corner).
#include "game/creatures/Splashes.h"

#include "game/creatures/Traps.h"
#include "game/shell/GameGlobals.h"

UInt8 DoSplash(SInt16, SInt16, SInt16, SInt16, SInt16, UInt8, SInt32)
{
    return 0;
}
void DoSmallSplash(SInt16, SInt16, SInt16) {}
void DoSplash2(SInt16, SInt16, SInt8) {}
void AnimateSprite_Splash(SpriteClass* s)
{
    RecordEffect("AnimateSprite_Splash", -1, 0, s ? s->rect.left : SInt16(0), s ? s->rect.top : SInt16(0), 0);
}
void AnimateSprite_Leaves(SpriteClass* s)
{
    RecordEffect("AnimateSprite_Leaves", -1, 0, s ? s->rect.left : SInt16(0), s ? s->rect.top : SInt16(0), 0);
}
UInt8 AnimateSprite_Fire(SpriteGH*, UInt8)
{
    return 0;
}
void AnimateSprite_FadeAway(SpriteGH*) {}
