// The shared movers of small creatures, loose weapons and falling objects,
// the pools' sprite type codes, and the item spawner.
#pragma once

#include "platform/MacTypes.h"

class SpriteBaseGH;
class SpriteClass;

// The sprite types of the pools the movers carry; every other sprite keeps
// the -1 its constructor gives it.
constexpr SInt16 kPestType = 2;
constexpr SInt16 kItemType = 3;
constexpr SInt16 kWeaponType = 4;
constexpr SInt16 kCrowType = 6;
constexpr SInt16 kBucketType = 7;  // the hopping buckets of _ENEMY

// Wood: a wall for creatures and projectiles, not for the hero.
constexpr SInt16 kWoodClass = 138;

// Speeds are applied in steps of at most kMaxMoveStep pixels, each tested
// against the room: the distance of a speed is its low 16 bits, signed, and
// the next step toward the end of distance d is MoveStep(d).
constexpr SInt32 kMaxMoveStep = 8;
inline SInt32 SpeedDistance(SInt32 speed)
{
    return SInt16(UInt16(UInt32(speed) & 0xFFFF));
}
inline SInt32 MoveStep(SInt32 d)
{
    return d > kMaxMoveStep ? kMaxMoveStep : d < -kMaxMoveStep ? -kMaxMoveStep : d;
}

// A sprite that landed is lifted out of the floor, 1 px at a time (not
// counted in its move deltas), while CheckFloors(0, -1, setLift) still
// finds floor; the lift ends where the sprite would leave the room.
void LiftOntoFloor(SpriteBaseGH& sprite, UInt8 setLift);

// The outer action rect: the room's action rect grown by this on every side.
// What leaves it is switched off by its mover.
constexpr SInt16 kOuterActionMargin = 32;
Rect OuterActionRect();
bool InOuterActionRect(const SpriteClass& sprite);
// Switches off a sprite that left the outer action rect, through EnemyOff
// (a creature's generator counts it).
void SwitchOffMoved(SpriteBaseGH* sprite);

// A one-shot input of MoveSprite_V: set just before the call, read and
// cleared by it.
struct MoveSpriteParams {
    UInt8 skipFloorRising = 0;  // a rising sprite passes floors
    void Reset() { skipFloorRising = 0; }
};
extern MoveSpriteParams movePARAMS;

// Gives the item, weapon, pest, crow and hopping-bucket pools their sprite
// type codes (once, at start-up).
void AssignSpriteTypes();
// Applies the horizontal speed in steps of at most 8 px against the walls:
// 1 when the sprite was pushed back from a wall. With `bounds` a sprite that
// leaves the room's outer action rect is switched off.
UInt8 MoveSprite_H(SpriteBaseGH* sprite, UInt8 bounds);
// Applies the vertical speed likewise: 1 when it landed on a floor; 0 when
// the move ended freely, in water or grave dirt, or the sprite is not of a
// movable type.
UInt8 MoveSprite_V(SpriteBaseGH* sprite, UInt8 bounds);
// 1 when the sprite sank into grave dirt (it becomes a mud splash); `frame`
// is unused, `scale` the 16.16 size of the splash.
UInt8 CheckGraveDirt_Self(SpriteBaseGH* sprite, SInt16 frame, SInt32 scale);

// A 16 x 16 item of `kind` centred on (h, v) in the highest free _ITEM
// slot (itemNum on it), switched on; with `fit` it is dropped onto the floor
// below. 1 when made, 0 when the pool is full.
UInt8 NewItem(SInt16 kind, SInt16 h, SInt16 v, UInt8 fit);
