// Falls that end in water or in tree tops. The movers of falling things
// (rocks, bombs, weapons, mutants, pests, bricks, lifts, items) ask each tick
// whether the point under the sprite (its rect's horizontal centre, on its
// bottom edge) is water, swamp water or a tree; on a hit the sprite climbs
// to the surface (never past the room's top) and the fall becomes an
// effect: a splash spawned on the surface in place of the sprite, or the
// sprite itself turned into a splash or a burst of leaves. The effect
// movers animate them and the object drawers draw them.
#pragma once

#include "platform/MacTypes.h"

class SpriteClass;
class SpriteBaseGH;
struct MixerChannel;

// Water or swamp water under the sprite: it climbs to the surface, a splash
// (swamp-coloured over swamp water) is spawned there with the given frame,
// scale (16.16) and, with `sound`, its sound, and the sprite is removed
// through EnemyOff (a creature's generator counts it). 1 when it fell in, whether or
// not the effects pool had room for the splash; 0, nothing changed,
// otherwise. The channel is not used.
UInt8 CheckWaterSplash_Self(SpriteBaseGH& sprite, SInt8 frame, SInt32 scale, MixerChannel* channel, UInt8 sound);
// A tree under the sprite: it climbs to the tree's top edge and becomes a
// dimmed burst of leaves in the slime colours at the given frame and scale,
// playing the leaves sound (with `sound`) on `channel`, or on the next free
// voice when that is null, louder the larger it is (256 at full size). 1
// when it hit a tree; 0, nothing changed, otherwise.
UInt8 CheckTreesCrash_Self(SpriteBaseGH& sprite, SInt8 frame, SInt32 scale, MixerChannel* channel, UInt8 sound);
// The sprite becomes a splash where it stands (grave dirt): the given frame
// and scale, its bottom 4 pixels lower, its generator kept.
void DoSplash_Self(SpriteBaseGH& sprite, SInt8 frame, SInt32 scale);

// The sprite's rect at its current frame's size times `scale` (16.16; 32-bit
// products, truncated), keeping its horizontal centre and its bottom; the
// size is left in rectW and rectH. Without a frame the rect stays.
void FitToScaledFrame(SpriteClass& sprite, SInt32 scale);
