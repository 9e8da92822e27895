// The villain on his throne: his sounds and music, his placement, his
// drawing, his health bar and his defeat.
#pragma once

#include "platform/MacTypes.h"

// The villain's sounds and music are loaded (LoadMorvask sets it,
// DisposeMorvask clears it).
extern UInt8 mvLoaded;
// The health bar's blink counter, 0..6, advanced each animation tick.
extern UInt8 mvhealthBlink;
// Loads the villain's sounds and music (still to come: nothing yet).
void LoadMorvask();
// Disposes the villain's sounds when they are loaded.
void DisposeMorvask();
// The throne-topple sound of "Morvask 3".
void LoadMVThrone();
void DisposeMVThrone();
// The villain on his throne at the cell (layer-6 piece 12080). Until he is
// built each call is kept in bossCALLS ("PlaceMorvask" with its cell).
void PlaceMorvask(SInt32 cell);

// The villain and his mugs in the game view, through the draw primitives (so
// they cast shadows in the shadow pass): sitting on his throne, behind the
// hero, in front of him. Still to come: they draw nothing yet.
void DrawMorvask_Sitting();
void DrawMorvask_Back();
void DrawMorvask();
void DrawMugs();
// The villain's health bar over the top-left corner of the view (never
// mirrored). Still to come: it draws nothing yet.
void DrawMVHealth();

// The villain's health changes by `delta`; with `flag` 1 (a fireball) the
// blow cannot bring him down, with 5 (the sword) it can.
void MV_Health(SInt8 delta, SInt8 flag);
// The villain is beaten: the profile saved, then he laughs, or on the top
// skill the prince is freed (still to come: nothing yet).
void MV_Defeat();
// The prince stands dizzy where the villain was, the armour bursts apart.
void ActivateAldous();
