// The handbook: a book of pages on the controls, the items and the powers,
// opened at the handbook stand in the game.
#pragma once

#include <string>
#include <vector>

#include "game/frontend/Widgets.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct SndCommand2;

// The handbook's buttons: "Back", "Close" and "Next" along the foot of the
// book, and "Lesson" on the training page's right side (shown on that page
// only), each a tab in the book's colours with its text; the current one
// highlighted, a disabled one greyed. Worked by the mouse, the keys and the
// pad (GH3Buttons_Base::CheckInputs).
class BookButtons : public GH3Buttons_Base {
public:
    enum : SInt16 { kBack = 0, kClose = 1, kNext = 2, kLesson = 3, kCount = 4 };

    // Draws button n into drawMap; state 32 is the highlighted look, 1 the
    // pressed one.
    void DrawButton(SInt16 n, SInt16 state);
    UInt8 Enable(SInt16 i, UInt8 unused) override;
    UInt8 Disable(SInt16 i) override;
    void Animate(SInt16 i) override;
    void DrawClicked(SInt16 n, UInt8 flush) override;
    // Presents through the game's frame routine.
    void FlushToScreen() override;
};

// The book's spreads of two pages: the controls, the items, the powers,
// and last the training page, whose "Lesson" starts a lesson on top of the
// game (StartLessonOnTop) as the book closes.
constexpr SInt16 kHandbookSpreads = 4;
constexpr SInt16 kTrainingSpread = kHandbookSpreads - 1;

// The lines of one page of a spread (side 0 the left page, 1 the right),
// the first its heading, as the book prints them: the controls name the
// current hero's keys as the configuration screen shows them
// (HeroFile::GetKeyString), the powers say which the hero carries, the
// training page whether a lesson can start now. No line for a page outside
// the book.
std::vector<std::string> HandbookPage(SInt16 spread, SInt16 side);

// Runs the handbook modally from the game and returns once it is closed:
// the book slides up over the game view, its pages turn with the mouse, the
// arrow keys (and the hero's own left and right keys), Page Up and Page Down
// and the pad, and Escape or "Close" shuts it; it slides away and the game
// view is shown as it was. "Lesson" (the training page's current button when
// a lesson can start: Return or the pad's fire press it too) shuts it the
// same way and asks for the lesson. Its music plays meanwhile, the game's music and
// loop sounds wait. Input comes from events and the pad, never through the
// demo recorder; while a demo plays it reads none and closes by itself
// after 2 s. Without a display, or with frames not shown, it returns at
// once. Play resumes without catch-up (ResetFPSTimer). flag1 and flag2
// have no effect.
void ShowHandbook(UInt8 flag1, UInt8 flag2);

// The game view in buildPMAP as a modal view over it found it, put back
// by Restore and when it goes (nothing without a build pixmap).
class SavedBuildView {
public:
    SavedBuildView();
    ~SavedBuildView();
    SavedBuildView(const SavedBuildView&) = delete;
    SavedBuildView& operator=(const SavedBuildView&) = delete;
    void Restore() const;

private:
    static void Copy(mac::PixMapHandle from, mac::PixMapHandle to);
    mac::PixMapHandle copy = nullptr;
};

// Play resumes after a modal view over the game: the events, task keys and
// controller input that came meanwhile dropped, the action key latched (a
// press that closed the view and is still held acts no further) and the
// frame clock restarted, so that no catch-up follows.
void ResumePlay();

// The spread shown, -1 while the book is closed.
extern SInt16 handbookSPREAD;

// For tests: called once a pass of the handbook's and the telescope's loops
// before the pass reads its input, and told each sound the book plays;
// null in the game.
extern void (*handbookTickTRACE)();
extern void (*handbookSoundTRACE)(const SndCommand2* sound);
