// The extras' drivers: one logic tick and one animation tick of the room's
// small things that have no dispatcher of their own, and the movers and
// animators they call. Each step is reported to gameStepTRACE by name
// before it runs.
//
// Field roles (docs/names.md): an item's float flag is `held` (1: it does
// not fall; below full brightness it also brightens), its bob bytes are
// extraFlags[0] (target), [1] (offset, drawn that much lower), [2] (speed)
// and extraFlag4 (wait); a leaf's sway and fall speeds are targetSpeed and
// targetDV; a fire's flicker is wasHit; a dividing broom's size is
// frameRow and its flicker timer2; an explosion's chain count is counter
// and its spread mark marked; a cog's turn request is animDir; the spike
// wall's saved rect is clipRect; the fireplace's flame frame is
// FPLACE.stage. Delays are stepCount.
#pragma once

// One logic tick, in this order: MoveMugs; the room extras of _EXTRA
// (shards, smoke puffs and clouds move by their speeds, a shard is clipped
// at water, a cog goes in front of the hero while his feet are above its
// middle + 8, a leaf sways, falls and fades once it lies on a floor or a
// stair); the torches' bounds; the items (bobbing, sparkles of treasures,
// trophies and armour, belts, falling, a space level's floating line, an
// item of kind 5 landing at full speed explodes); the bombs (belts,
// falling in steps of 8 px and exploding where they land, water and
// trees, the blast's second hit); the moths; then MoveFireballs,
// MoveSpells, MoveMarker, MoveSparks, MoveClouds; then the spike wall
// (shakes, sinks, ends once out of its place). A walk out of a floor that
// finds no end (a solid column to the room's edge) stops at the room's
// edge and the extra goes on as if it had come free.
void MoveExtras();
// One animation tick, in this order: items (splashes; brightening, which
// ends by letting them fall), weapon splashes, the mugs' spin, every extra
// of _EXTRA by its action (fires, splashes, the villain's alert, dividing
// brooms with the brooms they release, dust, smoke, shards, flashes,
// glows, hay, the catapult's cog, brick dust, slot machines), fireball
// splashes, barrel splats, AnimateBombs, explosions (growing to frame 4
// and back, asking the next link of a chain at frame 2), the spell
// sprite's ring and zap, AnimateWater, stalactite crashes, AnimateSpells,
// AnimateStars, AnimateTorches, AnimateMarker, the ocean in play
// (AnimateEndWater) and the fireplace's flames, ripple and embers.
void AnimateExtras();
