// The villain's cursed armour: its pieces in the end rooms and their swarm
// until the game ends.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// The bounds the armour pieces' wandering targets are kept in.
extern Rect armorBounds;
// The twelve armour pieces of "The End 2" (nothing in any other room): half
// size, at random points of the band left 16, top 48, 252 x 64 (vertical
// draw first), each its own target, speed factor 0.5. A full _BOSSPOW loses
// the pieces that find no slot.
void PlaceMorvaskArmor();
// One logic tick of the ending and the armour (an action-24 slot of
// _BOSSPOW): with morvaskDEFEAT set, past 83 s of endGameTIME the picture and
// both musics fade 4 a tick and gameOVER is set at black; in "The End" the
// main music starts at 40 s (when it is not playing) and the swarm of twelve
// comes at 38 s (once: armorChase). Each piece waits out its timer, fades in
// to alpha 32, then eases toward its wandering target (two draws), which is
// kept inside armorBounds; a full-size piece speeds up to 2.0.
void MoveMorvaskArmor();
// Armour piece i (frame i of mvarmorFRAME) in the highest free slot of
// _BOSSPOW, reset and centred on (h, v), with the alpha map of the villain's
// sheet; not yet on. Null, with bossPowNum -1, when the pool is full.
SpriteGH* TakeArmorPiece(SInt16 i, SInt16 h, SInt16 v);
// Switches the piece on, drawn from the villain's sheet with its alpha map.
void ShowArmorPiece(SpriteGH& s);
