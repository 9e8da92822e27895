// The hopping buckets of _ENEMY (16 slots, enemyNum, sprite type 7): a
// bucket rests where its stamp placed it until the hero comes near, then
// hops at him for as long as it exists, sloshing water where it lands; a
// rock or fireball knocks it back and makes it flash (blue and green
// raised); an explosion, thrown weapon or swing smashes it (HitEnemies).
// Buckets belong to no generator and never leave for being far from the
// view: the stamp their activator took out stays out, so a stamp makes one
// bucket a visit to the room.
//
// Field roles: mode 0 resting, 1 hopping; animDir the direction of the next
// hop frame (0..2); glow the flash level (32 none); the hero's pickingUp is
// his kCondUntouchable condition.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of every bucket, slot 15 down to 0 (enemyNum ends at -1).
// A stone bucket falls as stone. A bucket (buckethopFRAME) on a floor is
// lifted out of it 1 px at a time (never past the room's top), its speed
// dies away by 1 a tick and, with its speed 0 and the hero near (his
// groundV from the bucket's bottom to 32 px below it, his centre within
// 128 px) and not taking an item, a resting bucket wakes, a hopping one
// steps a frame toward 0 or 2 and at 2 jumps: 4 to 10 px a tick up and 0 to
// 7 toward him (two draws). In the air it falls 1 px a tick faster. It
// moves with floor tests (landing: the step sound and a small splash that
// moves with it), then sideways, bouncing off walls and the room's edges.
void MoveBuckets();
// One animation tick of the bucket at enemyNum: a flash fades by 2 a tick
// down to 32, blue = glow and green = (glow - 32) / 2 + 32.
void AnimateBucket();
// The bucket bounces back: its horizontal speed negated.
void StopBucket(SpriteClass* bucket);
