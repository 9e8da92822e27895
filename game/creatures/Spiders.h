// The spiders: pests of kind 10 that walk under a ceiling, flee thrown
// rocks, drop on a thread at a hero below them, swing, climb back and rest;
// struck, they fall, lie dead and fade.
//
// Field roles (docs/names.md): the thread's top is (anchorH, anchorV); the
// swing speed (px a tick, a float) is floatSpeed; the walk-off flag set over
// an exit stamp is `leaving`; the rest after a climb is timer3; the scare
// run's full-speed ticks are timer; vDirection is 1 lowering, -1 climbing,
// 0 under the ceiling.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the spider at pestNum (on and not stone; the pest
// dispatcher hands it over), frames included:
// - under the ceiling (spiderFRAME): a scare run of 8 px a tick lasts 16
//   ticks, then brakes by 2 a tick; standing still it looks for rocks in
//   flight within 96 px (it runs away from the lowest-numbered one), draws
//   a 1-in-100 squeak with a turn and a 1-in-100 run in its facing, and,
//   its rest over, drops when it touches the hero or, with the hero wholly
//   below it, overlaps the area 192 px wide over his centre from the view's
//   top to 96 px under his centre at 1 in 10; it turns at a wall or the end
//   of its ceiling (not once it walks off) and steps its two frames while
//   it moves;
// - on its thread (spiderdropFRAME): it swings about the thread's top,
//   0.5 px a tick nearer each tick, and lowers 1, 3, 5 ... 15, then 16 px a
//   tick (MoveSprite_V re-runs the tick's travel from its old rect) until a
//   floor or the view's bottom, then climbs up to 8 px a tick until a wall
//   12 px under its top or the room's top, where it hangs under the ceiling
//   again and rests 30 ticks of standing still;
// - struck (spiderfallFRAME): falls 2 px a tick faster up to 24 and lies
//   dead (spiderdeadFRAME) where it lands;
// - dead: fades one alpha step a tick, then EnemyKill.
// Its collision rect is hot rect 0 of its frame after every tick.
void MoveSpider();
// A spider (pest kind 10) hanging under the ceiling above (h, v), facing
// right, or left when its one draw is even: the highest free pest (pestNum
// on it), alive, its collision rect hot rect 0. 1 when made; 0 with pestNum
// at -1 when the pool is full. `generator` is not used: a spider belongs
// to its stamp.
UInt8 NewSpider(SInt16 h, SInt16 v, SInt8 generator);
