// The main screen's hero list: the heroes on disk, one row each, and the
// selected one.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// Installs the mouse-wheel handler on the main window again (after a
// full-screen switch).
void InstallScrollWheelHandler();
// Gives the main screen's hero list the pixmap it draws into (the new build
// pixmap after a full-screen switch).
void SetHeroListPixMap(mac::PixMapHandle pixMap);

#include <vector>

#include "engine/app/ButtonLists.h"

// One row of the main screen's hero list.
struct HeroListEntry {
    Str31 name{};  // the hero's file name
    SInt16 score = 0;
    SInt16 orbs = 0;
    SInt8 skill = 0;
    UInt32 time = 0;  // the game clock when last saved
    // The row's own copy of the hero's colour lookup table (empty: none).
    std::vector<UInt16> colors;
    // Copies a lookup table into colors (a null table empties it).
    void TakeColors(const Ptr table);
};

class HeroFile;

// The main screen's hero list: its rows and the selected one.
struct HeroList {
    SInt16 current = -1;  // the selected entry, -1 for none
    std::vector<HeroListEntry> entries;

    // No rows, nothing selected.
    void Init();
    // n rows (new ones empty); a selection past the end is dropped.
    void Resize(SInt16 n);
    SInt16 Count() const { return SInt16(entries.size()); }
    // With byScore: score descending, equal scores by name (Mac Roman order,
    // case ignored); else by name. The selection follows its row.
    void Sort(UInt8 byScore);
    // Selects the entry whose name equals `name` exactly; its index, or -1
    // (the selection unchanged) when there is none. `flag` is kept for the
    // callers' convention.
    SInt16 SelectEntryString(const unsigned char* name, UInt8 flag);
    // Refreshes row's score, orbs, skill and clock from a loaded profile
    // (nothing for a row outside the list or no profile).
    void UpdateEntry(SInt16 row, HeroFile* hero);
};
extern HeroList heroLIST;
// The skill chosen on the main screen (for a new hero without a selection).
extern SInt8 mainSkill;

// Makes entry n of the hero list the current hero: opens its file in the
// heroes folder into heroFILE, loads it and applies its colours. n < 0, or an
// entry whose file cannot be found or loaded, leaves no hero selected.
void SelectHero(SInt16 n);
