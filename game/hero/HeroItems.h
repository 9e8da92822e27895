// What the action key, the pick-ups and the turns into and out of the screen
// share: the probes of the room around the hero, his placement in front of
// what he uses, and their sounds.
#pragma once

#include "engine/sound/SoundAndMusic.h"
#include "platform/MacTypes.h"

// The last sound the action key, the pick-ups or the turns asked for (null
// before the first), whether or not sound is on: what the player hears of
// a refusal or a key is checked through it.
extern SndCommand2* heroUseSOUND;

namespace heroitems {

// The piece of layer `layer` of the current room at a cell; 65535 for a cell
// outside the room.
UInt16 PieceIn(char layer, SInt32 cell);

// The cell that holds a level pixel, its piece in `layer` (65535 outside the
// room), the cell's rect and its centre x.
struct Probe {
    SInt32 cell = -1;
    UInt16 piece = 65535;
    Rect r{};
    SInt16 pcx = 0;
};
Probe ProbeAt(char layer, SInt16 x, SInt16 y);

// The hero's left and right lie strictly inside (t - w, t + w).
bool InWindow(SInt16 t, SInt16 w);
// Facing and the drawing's flip together.
void SetFacing(SInt8 facing);
// After a set action: the rect centred on x, its bottom kept.
void PlaceAt(SInt16 x);
// The hero's one-shot sound at his drawn rect; a level sound at his rect.
void HeroSound(SndCommand2* sound, SInt16 volume = 255, UInt8 note = 60);
void LevelSound(SndCommand2* sound, MixerChannel* voice);
// The training success signal with the next stage a second later.
void TrainingSuccess();

// The action key's uses of the room's mechanisms, in their order: wall
// chains, doors and locks, pull chains, wall switches, the bucket, the
// shield stands, the coded pieces, the catapult's cogwheel, the coin slot
// and the shield power. The first that applies starts (the key's latch set)
// and the result is true; false when none applies, nothing changed.
bool MechanismCases();

}  // namespace heroitems
