// Splashes, leaf bursts and the effect animators of burning and fading
// sprites.
#pragma once

#include "platform/MacTypes.h"

class SpriteClass;
class SpriteGH;

// A splash (frame array 238) or a burst of leaves (any other, in practice
// 315) in _EXTRA standing on (h, v), showing frame |frame| (its sign picks
// the splash sound, played when `sound` is set), scale in 16.16; 1 when one
// was made, 0 when _EXTRA is full.
UInt8 DoSplash(SInt16 frames, SInt16 h, SInt16 v, SInt16 kind, SInt16 frame, UInt8 sound, SInt32 scale);
// A small splash (238) or small burst of leaves (315) at (h, v) in _SPEC.
void DoSmallSplash(SInt16 frames, SInt16 h, SInt16 v);
// A full-size splash in _SPEC at (h, v); specNum is left alone.
void DoSplash2(SInt16 h, SInt16 v, SInt8 kind);
// Advances a splash / a burst of leaves by one frame, off after its last.
void AnimateSprite_Splash(SpriteClass* s);
void AnimateSprite_Leaves(SpriteClass* s);
// One animation tick of a burning sprite: it darkens; 1 while its colour
// still changed, 0 once it reached its floor. `flag` is not read.
UInt8 AnimateSprite_Fire(SpriteGH* sprite, UInt8 flag);
// One fade step of a sprite whose fade-away flag (blastFlag) is set.
void AnimateSprite_FadeAway(SpriteGH* sprite);
