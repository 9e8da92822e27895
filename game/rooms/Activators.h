// The activators: each turns one marker stamp of layer 8 that the view scan
// (ActivateViewSprites) or the room reset (ActivateLevelSprites) hands it
// into a live object. Every one takes the marker cell's room rect, the cell
// and the stamp; the few that need more say so. The view scan decides which
// stamps reach which activator at which skill.
//
// An activator takes the highest free slot of its pool (a full pool makes
// nothing and leaves the stamp for a later scan), makes the object and
// records the stamp in it, taking the stamp out of layer 8 so that it is not
// handed over again while the object lives.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// Items, bats and stalactites.
void ActivateItem(Rect r, SInt32 cell, UInt16 stamp);
// 1 when a bat was made.
UInt8 ActivateBat(Rect r, SInt32 cell, UInt16 stamp);
void ActivateStalactite(SInt32 cell, Rect r, UInt16 stamp);

// Fixtures. A torch's flame, drop and half flags come from its stamp.
void ActivateTorch(Rect r, SInt32 cell, UInt16 stamp, UInt8 flame, SInt8 drop, UInt8 half);
// The orb pedestal pieces 7840 and 7841 of layer 4 (the piece, not a stamp).
void ActivateOrbShine(Rect r, SInt32 cell, UInt16 piece);
void ActivateMace(Rect r, SInt32 cell, UInt16 stamp);
void ActivateCrossbow(Rect r, SInt32 cell, UInt16 stamp);
void ActivateRowBoat(Rect r, SInt32 cell, UInt16 stamp);

// Henchmen and guards. The rock henchmen come at every reset, the others as
// their markers come near the view; `villain` dresses a guard in the
// villain's colours. The slaves hang from piece 4040 of layer 4.
void ActivateWhipHench(Rect r, SInt32 cell, UInt16 stamp);
void ActivateShovHench(Rect r, SInt32 cell, UInt16 stamp);
void ActivateRockHench(Rect r, SInt32 cell, UInt16 stamp);
void ActivateGuard(Rect r, SInt32 cell, UInt16 stamp, UInt8 villain);
void ActivateSlaves(Rect r, SInt32 cell, UInt16 piece);

// Pests. `kind` is the pest made: 2 rat, 4 snake, 11 grub.
void ActivateBook(Rect r, SInt32 cell, UInt16 stamp);
void ActivateBottle(Rect r, SInt32 cell, UInt16 stamp);
void ActivateMosquito(Rect r, SInt32 cell, UInt16 stamp);
void ActivatePlantPod(Rect r, SInt32 cell, UInt16 stamp);
void ActivateCrow(Rect r, SInt32 cell, UInt16 stamp);
void ActivateSpider(Rect r, SInt32 cell, UInt16 stamp);
void ActivateRat(Rect r, SInt32 cell, UInt16 stamp, SInt8 kind);
void ActivateSnake(Rect r, SInt32 cell, UInt16 stamp);
void ActivateGrub(Rect r, SInt32 cell, UInt16 stamp);

// Fighting creatures.
void ActivateMutant(Rect r, SInt32 cell, UInt16 stamp);
void ActivateMutantParachute(Rect r, SInt32 cell, UInt16 stamp);
void ActivateEye(Rect r, SInt32 cell, UInt16 stamp);
void ActivateBroom(Rect r, SInt32 cell, UInt16 stamp);
void ActivateBucket(Rect r, SInt32 cell, UInt16 stamp);
void ActivateWarthog(Rect r, SInt32 cell, UInt16 stamp);
void ActivateFireJet(Rect r, SInt32 cell, UInt16 stamp);

// What the activators share.
class SpriteClass;
class SpriteGH;
class Weapon;
struct Generator;
// The layer of the markers.
constexpr SInt8 kStampLayer = 8;
// Takes a marker out of layer 8 once its object is made; a cell outside the
// room is left alone.
void ClearStampCell(SInt32 cell);
// The object made records its marker (cell and piece), which leaves layer 8.
void TakeStamp(SpriteGH& sprite, SInt32 cell, UInt16 stamp);
void TakeStamp(Weapon& weapon, SInt32 cell, UInt16 stamp);
void TakeStamp(Generator& generator, SInt32 cell, UInt16 stamp);
// The skill level as an index of the per-skill tables, 0..3 (a damaged
// profile's value is taken as the nearest skill).
int ActivatorSkill();
// The sprite's rect at its current frame's size centred on (h, v); left as
// it is without a frame.
void CentreOnFrame(SpriteClass& sprite, SInt16 h, SInt16 v);
// Whether a floor (class 140 or more) lies at most `depth` pixels below the
// rect's bottom.
bool OnFloorWithin(const Rect& r, SInt16 depth);
// The highest free pest, reset; null when the pool is full.
SpriteGH* TakePest();

// The three slaves at their post: one record, set up by ActivateSlaves each
// time their piece is scanned, worked by the whip henchman and moved by the
// slaves' mover.
struct Slaves {
    Rect heads[3]{};    // the heads, room pixels, 40 apart
    Rect trigger{};     // while the hero is alive inside it the slaves watch him
    SInt8 pose{};       // the frame of slaveheadFRAME (0..4) all three heads show
    SInt8 poseDir{};    // +1 or -1: the way the pose moves while they swing
    UInt8 countdown{};  // ticks before the mover acts again
    UInt8 present{};    // the slaves are in the room
    UInt8 swing{};      // the hero stands at a post: the pose swings between 2 and 4
    UInt16 state{};     // 1 while they watch the hero
};
extern Slaves SLAVES;
