// Splashes, leaf bursts and the effect animators of burning and fading
// sprites.
#pragma once

#include "platform/MacTypes.h"

class SpriteClass;
class SpriteGH;

// A splash (frame array 238) or a burst of leaves (any other, in practice
// 315) in _EXTRA standing on (h, v): centred on column h, its bottom edge on
// row v. It shows frame |frame|, is sized by `scale` (16.16; 0 unscaled) and,
// with `sound`, plays its sound first (even when _EXTRA is full): a splash
// under half size bloops, a larger one plays the second splash sound when
// `frame` is above 0 and the first otherwise, at a volume of scale x 256 /
// 65535; leaves crash at 255. A swamp splash (kind 1) wears the swamp
// colours; a splash is three quarters opaque, a burst waits one tick on each
// frame. 1 when one was made, 0 when _EXTRA is full; extraNum is left on the
// new slot (or -1).
UInt8 DoSplash(SInt16 frames, SInt16 h, SInt16 v, SInt16 kind, SInt16 frame, UInt8 sound, SInt32 scale);
// A small splash (238) or a small, dimmed burst of leaves (315) in _SPEC
// standing on (h, v), from frame 0, with its sound at 255; nothing, not even
// the sound, when _SPEC is full. specNum is left on the new slot (or -1).
void DoSmallSplash(SInt16 frames, SInt16 h, SInt16 v);
// An unscaled splash in _SPEC standing on (h, v), swamp-coloured for kind 1,
// with the first splash sound; specNum is left alone.
void DoSplash2(SInt16 h, SInt16 v, SInt8 kind);
// A splash shows its next frame (keeping its centre column and bottom) up to
// frame 7 and is taken out of play (EnemyOff) on the call after it. A burst
// of leaves does the same up to frame 4, waiting one tick on each, and is
// simply switched off after it.
void AnimateSprite_Splash(SpriteClass* s);
void AnimateSprite_Leaves(SpriteClass* s);
// One animation tick of a burning sprite: red, green and blue each darken by
// 4, down to 3; 1 while any of them still changed, 0 once all reached 3.
// `flag` is not read.
UInt8 AnimateSprite_Fire(SpriteGH* sprite, UInt8 flag);
// One fade step of a sprite whose fade-away flag (blastFlag) is set: its
// alpha drops by 4 while that leaves it above 0; otherwise it is taken out
// of play (EnemyOff). From 32 it goes on the 8th step.
void AnimateSprite_FadeAway(SpriteGH* sprite);
