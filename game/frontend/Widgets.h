// The game's widgets: its button rows and check lists, drawn from the
// widget faces and worked with the mouse, the keys and the pad.
#pragma once

#include "engine/app/ButtonLists.h"
#include "platform/MacTypes.h"

// The pad navigation shared by the game's button rows and check lists.
class GH3Buttons_Base : public ButtonList {
public:
    // From heroINPUT: left and right (exchanged with `swap`) move to the
    // previous and next button once per press and put the pointer on it; up
    // or down held sets dir to -1 or +1 (else 0); shoot or action sets click
    // to 1. Returns click.
    UInt8 CheckInputs(UInt8& click, SInt8& dir, UInt8 swap);
    // Puts the pointer on the current button; nothing when there is none.
    void AlignMouse();

protected:
    SInt8 heldH = 0;  // the horizontal direction held at the last call
};

// The game's row of picture buttons, drawn from the "Buttons" picture in
// pictMap: button n's picture is its pict rect there.
class GH3Buttons : public GH3Buttons_Base {
public:
    // Draws button n into drawMap; state 32 is the highlighted look of the
    // current button.
    void DrawButton(SInt16 n, SInt16 state);
    void DrawClicked(SInt16 n, UInt8 flush) override;
    // The plain looks are the faces too (dimmed while disabled), not the
    // pict map under the button.
    UInt8 Enable(SInt16 i, UInt8 unused) override;
    UInt8 Disable(SInt16 i) override;
    // The current button's pulse step draws its highlighted face, never the
    // pict map at the button's place on screen.
    void Animate(SInt16 i) override;
};
// The main screen's button row (null while there is none).
extern GH3Buttons* mainButtons;

// The game's check-box list.
class GH3CheckList : public GH3Buttons_Base {
public:
    void DrawCheckbox(SInt16 n, SInt16 state);
    // The plain looks: the box's face for its state.
    UInt8 Enable(SInt16 i, UInt8 unused) override;
    UInt8 Disable(SInt16 i) override;
    // The pulse step: the highlighted face for its state.
    void Animate(SInt16 i) override;
    UInt8 CheckInputs(UInt8& click, SInt8& dir) { return GH3Buttons_Base::CheckInputs(click, dir, 0); }
};
