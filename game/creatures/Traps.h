// Traps, hazards and effects.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/MacTypes.h"

struct RGBAColor;

// One logic tick of the shatter debris, the traps and the free sprites.
void MoveBricks();
// One logic tick of the extras (mugs, items, torches, bombs, moths,
// fireballs, spells, sparks, clouds) and of the special effects; one
// animation tick of the traps.
void MoveExtras();
void MoveSpecials();
void AnimateTraps();
void MoveTraps();
void MoveRopes();
// Spawn `count` small flames / smoke puffs in the rect.
void DoSmallFlames(Rect* r, SInt16 count);
void DoFireSmoke(Rect* r, SInt16 count);
// Until the effects are built: the latest DoFireSmoke call and the number
// of calls.
struct FireSmokeCall {
    Rect rect;
    SInt16 count;
    SInt32 calls;
};
extern FireSmokeCall lastFireSmoke;
// A dust puff at (h, v) drifting toward `direction` (-1 left, +1 right).
void DoDust(SInt16 h, SInt16 v, SInt8 direction);
// A splash of frame array `frames` centred on (h, v), scale in 16.16; 1 when
// one was spawned.
UInt8 DoSplash(SInt16 frames, SInt16 h, SInt16 v, SInt16 kind, SInt16 frame, UInt8 sound, SInt32 scale);

// Releases the rock or ball in the hero's hand: put on his throwing arm, it
// flies at his aim angle - 90 (mirrored, 180 - that, facing left) at speed
// 8 with his motion (2 px a tick more lift) and costs a rock; a stone ball
// also costs an elixir or, with none, 30 health ("Hero/Ow", or his death at
// 0). Nothing without a rock in his hand or in his pocket.
void ThrowRock();

// `count` sparks thrown from (h, v) at random speeds and angles in the given
// ranges (degrees), in `color`; `fade` and `gravity` as the sparks take them.
void DoSparks(SInt16 count, SInt16 speedMin, SInt16 speedMax, const RGBAColor* color, SInt16 h, SInt16 v, UInt8 fade,
              SInt16 angleMin, SInt16 angleMax, UInt8 gravity);
// The flying machine crashes at (h, v) with the hero in it.
void CrashChopper(SInt16 h, SInt16 v);
// Until the wreck's mover is built: the latest CrashChopper call and the
// number of calls.
struct CrashChopperCall {
    SInt16 h;
    SInt16 v;
    SInt32 count;
};
extern CrashChopperCall lastCrashChopper;

// A falling leaf from (h, v) drifting toward `direction` (-1 left, +1 right).
void DoLeaf(SInt16 h, SInt16 v, SInt8 direction);
// A candle glow in _EXTRA centred on (h, v); extraNum is left on its slot,
// -1 when the pool is full. Unless `transient`, the glow takes the cell's
// marker: the cell and value become its stamp index and stamp piece and
// layer 8 at the cell is cleared.
void CandleLight(SInt32 cell, SInt32 value, SInt16 h, SInt16 v, UInt8 transient);
// A moth generator at (h, v) with the "Flies" tags of the cell, and its
// moths.
void ActivateMoths(SInt32 cell, UInt16 stamp, SInt16 h, SInt16 v);
// Until the effects are built these three make nothing (CandleLight leaves
// extraNum at -1). Each of their calls, and each DoSparks call, is kept here,
// oldest first: the name, the cell and value (stamp) where given, else -1
// and 0, the point, and the direction (DoLeaf), flag (CandleLight) or count
// (DoSparks). Only the first kMaxEffectCalls are kept.
struct EffectCall {
    const char* name;
    SInt32 cell;
    SInt32 value;
    SInt16 h;
    SInt16 v;
    SInt16 arg;
};
extern std::vector<EffectCall> effectCALLS;
constexpr std::size_t kMaxEffectCalls = 16384;
// Forgets the kept calls (effectCALLS and shatterCALLS).
void ClearEffectCalls();

// Breaks the rect into `count` debris sprites of frame array `frames` (333
// stone, 319 brick, 343 wood), half of them small at random unless
// `allSmall`, darker when `darkened`, thrown about when `scattered`. Until
// the debris is built it makes none; each call is kept in shatterCALLS.
void DoShatter(const Rect* r, SInt16 frames, SInt16 count, UInt8 allSmall, UInt8 darkened, UInt8 scattered);
struct ShatterCall {
    Rect rect;
    SInt16 frames;
    SInt16 count;
    UInt8 allSmall, darkened, scattered;
};
extern std::vector<ShatterCall> shatterCALLS;
// Shakes the active chandelier (CHAND of kind 1); it falls at the second
// shake. Releases the hanging weight whose layer-7 piece (4048, 4303, 4305)
// is at the cell. Advances a splash by one frame, off after its last.
// Until these traps are built they change nothing; each call is kept in
// effectCALLS ("ChandelierShake"; "DropWeight" with its cell and piece;
// "AnimateSprite_Splash" with the sprite's top-left corner).
void ChandelierShake();
void DropWeight(SInt32 cell, UInt16 piece);
class SpriteClass;
void AnimateSprite_Splash(SpriteClass* s);
// Advances a burst of leaves by one frame, off after its last. Until it is
// built each call is kept in effectCALLS ("AnimateSprite_Leaves" with the
// sprite's top-left corner).
void AnimateSprite_Leaves(SpriteClass* s);

struct FreeSprite;
class SpriteGH;
// The hero pinned to the swinging blade, or to a rope or the chandelier he
// swings on. Until the swings are built they move nothing.
void AlignHeroToBlade(FreeSprite* blade);
void AlignHeroToSwing(FreeSprite* swing);
// Runs `steps` ticks of the current pounder's (trapNum) motion; 0 runs none.
// Until the pounders are built it moves nothing and answers 0; its calls
// are counted.
UInt8 MovePounder(SInt16 steps);
extern UInt32 movePounderCALLS;
// A storm cloud's delay before its next lightning, by skill. Until the
// clouds are built it sets nothing; its calls are counted.
void SetCloudDelay(SpriteGH* cloud);
extern UInt32 setCloudDelayCALLS;

class SpriteBaseGH;
// The conveyor belt's direction under the sprite's bottom centre (-1, 0 or
// 1); with `move` set the sprite is also carried 3 pixels along it. Until the
// belts are built it answers beltRollANSWER (0 unless a caller sets it) and
// moves nothing; its calls are counted.
SInt8 CheckBeltRoll(SpriteBaseGH& sprite, UInt8 move);
extern SInt8 beltRollANSWER;
extern UInt32 beltRollCALLS;

// The debris of a platform crushed by a stalactite. Until the debris is
// built it makes none; each call is kept in effectCALLS ("DoPlatformCrush"
// with the platform's top-left corner).
void DoPlatformCrush(SpriteGH* platform);

// Poison gas puffed from (h, v) toward `direction` (upward when `vertical`).
// Until the gas is built it makes none; each call is kept in effectCALLS
// ("DoPoisonGas" with the direction as arg and the vertical flag as value).
void DoPoisonGas(SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical);
// One animation tick of a burning sprite: it darkens.
void AnimateSprite_Fire(SpriteGH* sprite, UInt8 flag);
// A small burst of frame array `frames` (315 leaves) at (h, v).
void DoSmallSplash(SInt16 frames, SInt16 h, SInt16 v);
// One fade step of a sprite whose fade-away flag (blastFlag) is set; until the fade is built it does nothing.
void AnimateSprite_FadeAway(SpriteGH* sprite);
// A rising smoke cloud centred on (h, v), and a smoke puff in _EXTRA standing
// on (h, v) (1 with extraNum on it). Until the effects are built they make
// none (DoSmokePuff answers 0); each call is kept in effectCALLS
// ("DoSmokeCloud", "DoSmokePuff").
void DoSmokeCloud(SInt16 h, SInt16 v);
UInt8 DoSmokePuff(SInt16 h, SInt16 v);
