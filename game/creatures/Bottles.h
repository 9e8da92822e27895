// Bottles: pests of kind 9 that a bottle shelf's generator pushes off its
// shelf. A bottle rocks on the edge, slides off (bottleslideFRAME, animated
// by the pest animation), tumbles down through its shelf (bottleFRAME) and
// breaks on the first floor below, or on the hero's head. Nothing hits a
// bottle, and it is never switched off for being far from the view.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// A bottle sliding off its shelf, centred on (h, v), for the bottle
// generator `generator`, whose cell rect becomes the bottle's shelf
// (auxRect): the highest free pest (pestNum on it), alive, kind 9, rocking
// for GameSecs(1.0) animation ticks first; the slide sound plays at its room
// rect and the generator counts it. 1 when made; 0 with pestNum at -1 when
// the pool is full or `generator` names no generator (a bottle needs its
// shelf).
UInt8 NewBottle(SInt16 h, SInt16 v, SInt8 generator);
// The bottle at pestNum breaks: the break sound at its draw rect, eight
// glass pieces from its rect, and its slot free (on cleared; its generator
// keeps counting it: bottle shelves set no limit).
void BreakBottle();
// One logic tick of the bottle at pestNum. A falling bottle (bottleFRAME)
// falls 1 px a tick faster, up to 24: straight through its shelf while it
// overlaps it, else with floor tests (MoveSprite_V, not switched off for
// distance); on a floor it breaks; in water it splashes and goes. A bottle
// that falls with nothing below is switched off (as a break, without glass)
// once its top passes the room's bottom. Its collision rect is hot rect 0
// of its frame. A sliding bottle is left to the animation.
void MoveBottle();
