// The villain on his throne: his sounds and music, his placement, his
// drawing, his health bar and his defeat.
#pragma once

#include "platform/MacTypes.h"

// The villain's sounds and music are loaded (LoadMorvask sets it,
// DisposeMorvask clears it).
extern UInt8 mvLoaded;
// The health bar's blink counter, 0..6, advanced each animation tick.
extern UInt8 mvhealthBlink;
// Loads the villain's sounds (throw, mug bounce, both footsteps, the
// explosion, and "MV Armor" at the top skill or "MV Wins" below it) and his
// music: the main music "Morvask.ogg" in his throne room, "Armor Chase.ogg"
// in the end rooms; the second music "The End.ogg", played once. Failures
// are silent: what did not load plays nothing.
void LoadMorvask();
// Releases what LoadMorvask loaded and the throne topple, only when
// mvLoaded is set.
void DisposeMorvask();
// The throne-topple sound of "Morvask 3" (slot 0 of morvaskSND).
void LoadMVThrone();
void DisposeMVThrone();
// The throne's sheet of the throne room (mvthronePMAP, as large as the
// throne's frame reaches), drawn from the picture "Morvask's Throne" of the
// graphics file; kept when already made. Nothing without the frame.
void LoadMVThroneSheet();
// The villain seated on his throne at the cell (layer-6 piece 12080), head
// and drumming fingers on, health 100, and the throne's top in the highest
// free lift slot (none when _LIFT is full). Locks the input unless the
// opening story has started.
void PlaceMorvask(SInt32 cell);

// The villain and his mugs in the game view, through the draw primitives (so
// they cast shadows in the shadow pass). Sitting: the throne tops (lifts
// showing mvthroneTopFRAME), each with the throne standing on the floor under
// it (while mvthronePMAP holds the throne's sheet), and, before his jump, the
// seated villain with his head and fingers, neither coloured nor shaded. Back / front: the
// fighting villain, with his colour table and colour, before or after the
// hero by his front flag. The mugs: each with its flips and quarter turn.
void DrawMorvask_Sitting();
void DrawMorvask_Back();
void DrawMorvask();
void DrawMugs();
// The villain's health bar over the top-left corner of the view (never
// mirrored): a black rounded box the size of the hero's health bar, its
// fill (mainCLUT entry 3) as long as his health, its border entry 9, or
// entry 10 on 3 of every 7 blink ticks while he is at 0.
void DrawMVHealth();

// The villain's health changes by `delta`, kept within 0..100; with `flag` 1
// (a fireball) the blow cannot bring him down, with any other (the sword
// passes 5) a blow that leaves him at 0 calls MV_Defeat.
void MV_Health(SInt8 delta, SInt8 flag);
// The villain is beaten: the profile saved with the sword and the defeat,
// then on the top skill the prince is freed (ActivateAldous) with an
// explosion, below it he laughs (MV_Laugh) in a glow; the gargoyles are
// disabled, a white flash, the status bar kept in savePMAP, the input locked.
void MV_Defeat();
// The prince stands dizzy where the villain was (the hero brought to his
// floor), the twelve armour pieces burst from the villain's middle (two draws
// each), the villain is switched off and morvaskDEFEAT set.
void ActivateAldous();
