// The game's scrolling lists and the main screen's hero list: the heroes on
// disk, one row each, and the selected one.
#pragma once

#include <vector>

#include "engine/app/ScrollList.h"
#include "platform/Events.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct SndCommand2;

// Installs the mouse-wheel handler of the main screen's hero list on the
// main window again (after a full-screen switch): the list takes the wheel
// before every list made since.
void InstallScrollWheelHandler();
// Gives the main screen's hero list the pixmap it draws into (the new build
// pixmap after a full-screen switch).
void SetHeroListPixMap(mac::PixMapHandle pixMap);

// The game's scrolling list: a panel with a title over rows of one height
// and a scroll bar down its right edge, drawn into an offscreen pixmap (the
// build pixmap) at the place its owner gives it. The owner says how many
// rows there are, which one is selected and how a row looks; the list keeps
// its items (one a row) in step with them before each use, so rows may
// change between calls. Mouse clicks, the wheel and the keys (up and down
// arrows, Return) work it through the engine's list.
//
// Use: SetTitle, SetLook, SetPixMap and Place once; then each frame Events
// and Draw. After a full-screen switch: SetPixMap with the new build pixmap
// and InstallWheel. Hide the list while its screen is not shown: a hidden
// list takes no wheel, no events and draws nothing. A thumb dragged with the
// mouse is presented as the game presents its frames (FlushToScreen_GH).
class GH3List : public ScrollingList {
public:
    GH3List();
    GH3List(const GH3List&) = delete;
    GH3List& operator=(const GH3List&) = delete;

    // --- Set-up

    // The title drawn over the rows (at most 63 characters kept).
    void SetTitle(const unsigned char* title);
    // The list's look: the picture its scroll arrows come from (null: the
    // arrows are drawn plainly) and the arrows' places on it, the sound of a
    // click on a row, the font, and the two display flags: the title shown
    // and the panel painted behind the rows.
    void SetLook(mac::PixMapHandle picture, const Rect* upArrow, const Rect* downArrow, SndCommand2* sound, SInt16 font,
                 UInt8 showTitle, UInt8 showPanel);
    // The pixmap the list draws into. Nothing is drawn while it is null.
    void SetPixMap(mac::PixMapHandle map) { port = map; }
    // Places the list: `frame` is its whole area in that pixmap (the title
    // on top when shown, the rows, the scroll bar along the right edge).
    void Place(const Rect& frame);
    Rect Frame() const { return frame; }
    // Makes the wheel go to this list before every list made since.
    void InstallWheel();

    // --- Rows

    virtual SInt16 Rows() const = 0;
    // The selected row, -1 for none.
    virtual SInt16 Selection() const = 0;
    // Draws row `row` into r (the port is the list's pixmap, the font the
    // list's, clipped to the rows' area).
    virtual void DrawRow(SInt16 row, const Rect& r, UInt8 selected) = 0;
    // The row an item stands for (-1 for none), and the item of a row.
    static SInt16 RowOf(const void* item);
    static void* ItemOf(SInt16 row);

    // --- Each frame

    // One frame's events (mask as ScrollingList::HandleEvents: 6 the mouse,
    // 56 the keys; e null: the engine's record): a ScrollListResult, and in
    // *row (when given) the row the list now has selected, -1 for none. The
    // list does not select it: its owner does (SelectHero for the heroes).
    SInt32 Events(UInt16 mask, mac::EventRecord* e, SInt16* row);
    // Brings the selected row into view.
    SInt32 ScrollToSelection();
    // Draws the list: the panel, the title, the rows and the scroll bar.
    void Draw();
    // The rows alone (over what the panel painted).
    SInt32 DrawEntries();

    SInt16 rowHeight = 22;
    SInt16 titleSize = 24;  // the title's font size; the rows use textSize
    UInt8 showTitle = 1;
    UInt8 showPanel = 1;

protected:
    // Brings the items into step with Rows() and the engine's selection
    // with Selection(); the scroll is held within the rows.
    void Sync();

private:
    static void DrawControl(ScrollingList* list, SInt32 part, UInt8 selected, UInt8 pressed);
    // The engine's wheel handler on items in step with the rows.
    static OSStatus Wheel(ScrollingList* list, UInt16 axis, SInt32 delta, Point globalMouse);

    ItemList items;
    SInt16 synced = 0;  // the rows the items stand for
    SInt16 shown = -1;  // the selection last brought into view
    Str63 title{};
    Rect frame{};
    mac::PixMapHandle picture = nullptr;
    Rect arrowPict[2]{};  // up and down, in picture
};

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

// The main screen's hero list: its rows and the selected one. A copy holds
// the rows and the selection only (the list's place, look and pixmap stay
// with the list copied into).
class HeroList : public GH3List {
public:
    SInt16 current = -1;  // the selected entry, -1 for none
    std::vector<HeroListEntry> entries;

    HeroList() = default;
    HeroList(const HeroList& other);
    HeroList& operator=(const HeroList& other);

    // No rows, nothing selected; the title "Heroes of Merit" and the list's
    // look (the interface pixmap, the check-box sound, the chancery font,
    // title and panel shown).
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

    SInt16 Rows() const override { return Count(); }
    SInt16 Selection() const override { return current; }
    // A row: the name on the left, the score on the right, the selected row
    // on a highlight.
    void DrawRow(SInt16 row, const Rect& r, UInt8 selected) override;
};
extern HeroList heroLIST;
// The skill chosen on the main screen (for a new hero without a selection).
extern SInt8 mainSkill;

// Makes entry n of the hero list the current hero: opens its file in the
// heroes folder into heroFILE, loads it and applies its colours. n < 0, or an
// entry whose file cannot be found or loaded, leaves no hero selected.
void SelectHero(SInt16 n);
