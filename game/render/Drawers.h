// The per-kind drawers the frame calls: free sprites, lifts and traps,
// creatures, objects, clocks, fires, sparks and lights. Each walks its pool
// and draws every sprite that is on into buildPMAP through the primitives of
// SpriteDraw.h, so that the one routine serves the shadow pass too.
// The free sprites are in FreeSpriteDraw.cpp, the lifts, traps, rocks and
// boulders in MachineryDraw.cpp, the creatures in
// CreatureDraw.cpp, the objects in ObjectDraw.cpp, the clocks, fires, sparks
// and lights in ClockDraw.cpp. Bodies still to come draw nothing; the frame
// already calls each in its place.
#pragma once

#include "platform/MacTypes.h"

struct FreeSprite;
class Weapon;

// Free sprites: one free sprite (its shadow in the shadow pass), with
// clearDeltas its move deltas cleared afterwards; the chandelier or throne
// with its flames; the two ropes, the blade and the markers; the storm
// clouds; the rope winch.
void DrawFreeSprite(FreeSprite* sprite, UInt8 clearDeltas);
void DrawChandelier();
void DrawRopes();
void DrawClouds();
void DrawRopeWinch();
// The smoothed drawing's scratch (scalePMAP, DataFiles.h): its first pixel
// and row bytes, set by every DrawFreeSprite of a visible shape.
extern Ptr scaleBASE;
extern SInt32 scaleROWB;

// Lifts, traps (pass 0 behind the hero, 1 in front), thrown rocks and
// rolling boulders.
void DrawLifts();
void DrawTraps(UInt8 pass);
void DrawRocks();
void DrawBoulders();
// The egg thrown in place of a rock in Halloween week, on the hero's sheet.
extern Rect eggPICT;

// Creatures.
void DrawWizard();
void DrawSkullJaw();
void DrawHenchmen();
void DrawEnemies();
void DrawGuards();
void DrawMutants();
void DrawGargoyle();
void DrawEyes();
// The walking rats of the game over (pests in action ratwalkFRAME), at the
// opacity alpha (0..32).
void DrawDeathRats(SInt8 alpha);
// The bosses of the common pool (DrawEnemies draws them first) and the
// brooms.
void DrawBosses();
void DrawBrooms();

// Objects: treasure and items by layer (0 behind the hero, 1 in front), the
// door, the barrier, the switch, the two weapon passes, extras, water and
// the clouds of the sky. A weapon carried in front of its bearer (its
// drawPass 1) is drawn by DrawWeaponsB after every creature, topWEAP last of
// all; one with drawPass 0 by DrawWeaponsA before them. A switch in an
// action other than -1, chainFRAME and eswitchFRAME is a fatal error.
void DrawTreasure(UInt8 layer);
void DrawItems(UInt8 layer);
void DrawDoor();
void DrawBarrier();
void DrawSwitch();
void DrawWeaponsA();
void DrawWeaponsB();
void DrawExtras();
void DrawWater();
void DrawSkyClouds();
// The weapon drawn over every other one (null: none).
extern Weapon* topWEAP;
// The gate's pictures on the other-stuff sheet: the mask of the opening it
// slides through (moved with the gate) and the arch drawn over it. Empty
// until the sheet carries them: the gate is then drawn unmasked, without
// its arch.
extern Rect doormaskPICT, doormaskUpPICT;

// Clocks, fires, sparks and lights: the tower clock, the fireplace behind
// (A) and in front of (B) layer 6, the torches clipped to `clip`, the sparks
// and the lights.
void DrawTowerClock();
void DrawFireplace_A();
void DrawFireplace_B();
void DrawTorches(Rect* clip);
void DrawSparks();
void DrawLights();
// The wall clocks (extras in wallclockFRAME) with their hands; DrawSwitch
// calls it.
void DrawClock();
// The dizzy stars' three pictures on the hero's sheet (DrawDizzyStars,
// HeroDraw.h); empty until the sheet carries them, drawing nothing.
extern Rect starsPICT[3];

// ---------------------------------------------------------------------------
// The status bar's icons in screen coordinates that the glow panels centre
// on (set when the bar is laid out), and the life icon on the other-stuff
// sheet (game/render/SheetPictures.h).
extern Rect livesIconRECT, scoreIconRECT;
extern Rect lifePICT;
