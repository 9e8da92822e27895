// Whole-screen brightness: 49 levels from 0 (black) through 24 (normal) to 48
// (white), shown by replacing the screen's colour table (8 bits or fewer) or
// the display's gamma table (direct colour), with the tables of every level
// built in advance; level changes, steps and fades; the main colour table and
// its palette; four-entry colour cycling; and the black backdrop that hides
// the screen while its colour table changes.
//
// The game fades through the OpenGL fader; these routines are engine
// interface. Reports name the unit HV_Bright&Tables.
#pragma once

#include "engine/app/Gamma.h"
#include "platform/ColorTables.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

constexpr SInt32 kBrightLevels = 49;
constexpr SInt8 kBrightBlack = 0;
constexpr SInt8 kBrightNormal = 24;
constexpr SInt8 kBrightWhite = 48;

// Colour-table ids of the build routines.
constexpr SInt16 kCurrentClutID = -1;  // the current table (mainCLUT kept, oldAnimCLUT[0] copied)
constexpr SInt16 kStartupClutID = -2;  // the screen's start-up table (BuildDarkFader only)

constexpr SInt32 kAnimTables = 4;

extern SInt8 mainBRIGHT;
extern mac::CTabHandle brightCLUT[kBrightLevels];
extern GammaHandle brightGAMMA[kBrightLevels];
extern Ptr brightTABLE[kBrightLevels];
// The colour request list: a 16-bit count (255), then the indexes 0..255.
extern Ptr colorRCRD;
extern mac::PaletteHandle mainPLTT;
extern SInt32 clutSEED;
// The colour-cycling tables. Created on first use (by the -1 builds and
// CycleEntries) as four copies of mainCLUT, or of the standard 8-bit table
// when there is no mainCLUT.
extern mac::CTabHandle oldAnimCLUT[kAnimTables];
extern GammaHandle changeScreenGamma;
extern UInt8 bs_menuBarVis;

// Creates the four animation tables when missing (see oldAnimCLUT).
void InitAnimCLUTs();
// (For tests and restarts) disposes of them.
void DisposeAnimCLUTs();

void PrepAnimation();
void StopAnimation();

void SetBright(SInt8 level);
void SetFastBright(SInt8 level);
void MinBright();
void NormBright();
void MaxBright();
void FadeIn();
void FadeOut();
void WhiteIn();
void WhiteOut();
void Brighter();
void Darker();

void BuildBrightGammas(GammaHandle base);
void BuildDarkFader(SInt16 id);
void BuildBrightCluts(SInt16 id);
void SetScreenClut(SInt16 id);
void ChangeScreenClut(SInt16 id, UInt8 build);
void SetWindowClut(SInt16 id, mac::WindowRef window);
void CycleEntries(UInt8 a, UInt8 b, UInt8 c, UInt8 d, UInt8 first, UInt8 unused);

void BlackenScreen();
void UnBlackenScreen();
void DisableEntries(mac::PixMapHandle pixMap, UInt8 flag);
void EnableEntries(mac::PixMapHandle pixMap);
