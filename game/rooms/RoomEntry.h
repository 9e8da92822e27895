// Room entry and population: entering and restarting rooms, the object
// markers coming into view, the animated pieces and the warp exits.
#pragma once

#include "platform/MacTypes.h"

// Enters a room by name (or by resource id when the name is empty), from the
// built-in levels file or, with fromCustom, from the custom levels file.
void GoToLevel(const unsigned char* name, SInt16 id, UInt8 fromCustom);
// Until room entry is built: the latest GoToLevel call and the number of calls.
struct GoToLevelCall {
    Str255 name;
    SInt16 id;
    UInt8 fromCustom;
    SInt32 count;
};
extern GoToLevelCall lastGoToLevel;
// Restarts the current room.
void ResetLevel(UInt8 fade, UInt8 rebuild);
// Creates the sprites of the markers coming into view (all with `all`).
// With orbShineNow set the orb shines start brightening at once; every room
// reset clears it.
extern UInt8 orbShineNow;
void ActivateViewSprites(UInt8 all);
// Fires the room's self-acting switches after a (re)start.
void AutoSwitchActions();
// One tick of the room's animated pieces.
void AnimateLevelPieces();
// Wraps sprites walking into one warp rect over to the other.
void CheckSpriteWarpExits();
// Puts back the marker stamps that living mutants and generators took: each
// active one (mutants from slot 7 down, then generators from 15 down) is
// switched off and, when its saved cell is a cell of the room (65535 none),
// its saved stamp is written back into layer 8 there. mutantNum and
// generNum end at -1.
void ReplaceStamps();
// Writes `piece` into layer `layer` of the current room at the cell `dx`
// columns and `dy` rows from `cell`. Nothing is written when `cell` is not a
// cell of the room, when the column offset leaves the cell's row, or when
// the target lies outside the room. With `redraw` the cell is recomposed in
// the view cache (not drawn).
void SetPiece_Safe(SInt8 layer, SInt32 cell, SInt16 dx, SInt16 dy, UInt16 piece, UInt8 redraw);
// How much of a custom levels file's options record could be read.
enum LevelsOptions : UInt8 {
    kOptionsUnreadable,  // no "Options" record, or not even its first byte
    kOptionsKeyOnly,     // the level key, but no usable first room
    kOptionsComplete     // a usable first room (the key may still be empty)
};
// Reads the 'data' resource "Options" of the current resource file,
// deciphered with the options key, into filePREFS: byte 0, the level key from
// bytes 1-32 (in a record of 33 bytes or more) and the first room's name from
// bytes 33-64 (in one of 65 or more). A part that is missing, or whose length
// byte is above 31, is left empty. Nothing is reported.
LevelsOptions ReadLevelsOptions();
// Moves r by the offset stamps next to the piece of `cell` (below it, or
// above it for dir -1); 1 when one was found.
UInt8 CheckOffsetStamp(SInt32 cell, SInt8 dir, Rect* r);

// The current room: its name and its resource id (0 before the first room of
// a game).
extern Str255 levelNAME;
extern SInt16 levelNUM;

// The room a new game enters first.
extern Str63 gotoLevelNAME;
