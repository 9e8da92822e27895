// Room entry and population: entering and restarting rooms, the object
// markers coming into view, the animated pieces and the warp exits.
#pragma once

#include <functional>

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class Level;
// Room backdrop (game/rooms/RoomBackdrop.cpp): the default day/night sky
// (tall: pictures 64 rows higher, as for the hedge maze; a room whose layer 8
// holds the tall-sky piece gets it anyway) and the background procedures
// that draw the sky behind a cell of the given draw kind.
void SetupDefaultSkyMap(UInt8 tall);
void BackProc_Clip(Level* level, const Rect* tempRect, const Rect* destRect, SInt16 kind);
void BackProc_NoClip(Level* level, const Rect* tempRect, const Rect* destRect, SInt16 kind);

// Enters a room by name (or by resource id when the name is empty), from the
// built-in levels file or, with fromCustom, from the custom levels file in
// use, else from the first custom levels file of the folder that holds it.
// 1 when a room was entered. 0 when it was found nowhere, or when its record
// cannot be played (damaged, or with fewer than the layers play reads), which
// is known before anything of the current room goes: during demo playback
// the recorder stops; otherwise the hero restarts where he was (the first
// room of a game falls back to the built-in "Ante Room ll", whose absence
// from the built-in file is fatal).
// Either way an alert names the room and the current room stays.
SInt32 GoToLevel(const unsigned char* name, SInt16 id, UInt8 fromCustom);
// The name known for a room number (139 "Trouble 2" ...), or empty.
void DemoLevelName(SInt16 id, unsigned char* out);
// 1 when one of the current room's piece sets is named exactly `name`.
UInt8 CheckPieceSet(const unsigned char* name);
// The mountains strip back at its default row (once per room entry).
void CheckScrolling();
// The custom levels files the level editor makes: their type and creator.
constexpr OSType kCustomLevelsFileType = mac::FourCC("CUST");
constexpr OSType kLevelEditorCreator = mac::FourCC("GH3E");
// Walks the custom levels folder (levelsFOLD) in its sorted order, opening
// each custom levels file in turn as levelsFILE and calling `visit` with it
// open and current: true stops the walk with that file left open (the result
// is then true). An item whose information cannot be read, of another type
// or creator, or that does not open is passed over. Without a folder, or
// when no visit stopped it, false with levelsFILE closed.
bool WalkCustomLevelsFiles(const std::function<bool()>& visit);
// Walks the custom levels folder in its sorted order for the first custom
// levels file (type and creator of the level editor) whose "Options" give a
// room key and that holds a room named `room`. True with that file open and
// current as levelsFILE and its options in filePREFS; false with
// levelsFILE closed. An item that cannot be read is passed over.
bool FindCustomRoom(const unsigned char* room);
// The current room's pieces per row.
extern SInt16 pieceROW;

// Hero placement on room entry: the start the hero takes in the room
// entered, and heroSTART, the copy every restart begins from.
// Places the hero at the door whose doorExit names the room left; 1 when one
// did.
UInt8 HeroFindDoor();
// Places the hero at the exit stamp partnering the one he left by (or any
// naming the room left), at a door, at a slide piece when falling, or at a
// flying-machine start; 1 when a start was found. Without one heroSTART is
// the hero as the exit or door put him; when none brought him, an alert says
// so and heroSTART stands on the floor under the room's centre (0 all the
// same).
UInt8 HeroFindStart();
// Puts the hero at a start rect (or where he is, for null); 1 when he starts
// on stairs.
UInt8 HeroStartPosition(const Rect* rect);
// heroSTART sits in the flying machine, airborne.
void HeroStartChopper();
// 1 and the rect of the first centre mark (stamp 3086) overlapping `rect`,
// moved by its offset stamps; else 0 and (-1000, -1000, -1000, -1000).
UInt8 CheckHeroCenterRect(const Rect& rect, Rect* out);
// An exit code 2048-2055 becomes its partner on the other side of the
// passage (2048 with 2049 ...); `side` (when given) receives the partner's
// side index. Any other code is left alone.
void SwapSideExitValues(UInt16* code, SInt8* side);
// The hero slides in from the slide piece of layer 7 at the cell.
void HeroSlide(SInt32 cell);
// The hero materialises at heroSTART.
void HeroTeleportIn();
void HeroMatchExit();
// The hero's arrival once placed: falling, fallen, rolling off, in the
// flying machine, as bones, or `stoned` when the entry began (the entry
// takes the stone off him before this), he slides in from the first slide
// piece of layer 7 (he stays where he was placed when the room has none);
// after a teleport he materialises; otherwise nothing changes.
void HeroArrival(UInt8 stoned);

// Room music and special objects.
// Chooses and starts the room's music from its music stamps and its name.
void SetLevelMusic();
// Loads the room's loop sounds, boss sounds, pictures and foreground.
void LoadSpecialObjects();
// Makes the sound file at `path` the room's first loop sound.
void LoadBackgroundSound(const char* path);
// The room's sounds (loaded by LoadSpecialObjects, or disposed when the room
// has no use for them), the fireplace's picture with its alpha, and whether
// the room is "Invaders".
struct SndCommand2;
extern SndCommand2 engineSND, riverSND, ambientSND, witchSND[2], stirSND, witchTeleSND, pounderSND[2], firejetSND,
    doorRumbleSND, deepSlamSND, backgroundSND;
extern mac::PixMapHandle tempPMAP;
extern UInt8 spaceLevel;
// The longest SetLevelMusic waits for the old music to fade out.
constexpr UInt32 kMusicFadeWaitTicks = 120;
// Starts the current room afresh: at the end of every entry (0, 0) and after
// a lost life (1, 1). `restart` fades out, clears the sprites (all but the
// weapon the hero dropped to keep) and reads the room's grid again (not in a
// labyrinth or the hedge maze); `rebuild` builds the room's objects again.
// The hero comes back from heroSTART, the doors close, the objects are
// placed and activated and the view is drawn.
void ResetLevel(UInt8 restart, UInt8 rebuild);
// Closes every open door of the room: the door's pieces, and its lock stamp
// below its top-left piece. Writes outside the room are skipped.
void CloseDoors();
// A new switch combination in levelEXTRA.comboMatch, a permutation of 0, 1,
// 2, with its progress cleared. Draws exactly two SubRandom values.
void NewSwitchCombo();
// The room's two sky-scroll offsets back to 0.
void ResetScrolling();
// Hands the markers near the view to their activators: each tick (all 0)
// those in the band round the view, at a reset (all 1) those in view
// too (game/rooms/ViewActivation.h).
// With orbShineNow set the orb shines start brightening at once; every room
// reset clears it.
extern UInt8 orbShineNow;
void ActivateViewSprites(UInt8 all);
// Fires the room's self-acting switches after a (re)start: every self-acting
// switch piece whose cell, or else the cell above it, holds a switch stamp,
// then the switch actions the room starts with (levelEXTRA.startSwitch).
void AutoSwitchActions();
// One logic tick of the room's animated pieces: each piece heading a chain
// counts its delay down and then shows the next link of its chain, whose
// own delay it takes.
void AnimateLevelPieces();
// Wraps sprites walking into one warp rect over to the other.
void CheckSpriteWarpExits();
// Puts back the marker stamps that living mutants and generators took: each
// active one (mutants from slot 7 down, then generators from 15 down) is
// switched off and, when its saved cell is a cell of the room (-1 none),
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
// Moves r by the offset stamps (layer 8: 4, 8, 16 or 32 pixels left, right,
// up or down) beside the marker at `cell`: the first is read from the cell
// above it for dir -1 (below it when the marker lies in the top row) or
// below it for dir 1, and the stamps stacked above that one add up. Each
// cell counts once: a stack ends at the room's top row, so a top-row marker
// takes at most one. 1 when the first neighbour held an offset stamp; 0, r
// unchanged, otherwise (a neighbour outside the room holds none).
UInt8 CheckOffsetStamp(SInt32 cell, SInt8 dir, Rect* r);

// The current room: its name and its resource id (0 before the first room of
// a game).
extern Str255 levelNAME;
extern SInt16 levelNUM;

// The room a new game enters first.
extern Str63 gotoLevelNAME;
