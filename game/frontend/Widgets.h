// The game's widgets: its button rows, check lists and radio groups, drawn
// from the widget faces, worked with the mouse, the keys and the pad and
// presented through the game's frame routine (FlushToScreen_GH); and the
// front end's drawing of the hero.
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
    // Presents through the game's frame routine.
    void FlushToScreen() override;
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
    // Presents through the game's frame routine.
    void FlushToScreen() override;
    UInt8 CheckInputs(UInt8& click, SInt8& dir) { return GH3Buttons_Base::CheckInputs(click, dir, 0); }
};

// A radio group: check boxes of which at most one is on. Clicking one turns
// it on and the others off (clicking the one that is on leaves it on);
// SetState and IncState do the same. Each button is its box, drawn from the
// check box's faces in pictMap (its pict rect unchecked, one box further
// right checked), with its text to the right of the box in `font`.
class GH3Radios : public CheckList {
public:
    // The four skill levels, in skill order.
    static constexpr int kSkills = 4;
    static const unsigned char* const kSkillNames[kSkills];

    // The one that is on, -1 for none.
    SInt16 Checked() const;
    // Turns i on and every other off (i = -1: all off), redrawing those that
    // changed; 1 when any changed.
    UInt8 Check(SInt16 i);

    // Draws radio n into drawMap: its face for its state, highlighted with
    // state 32, and its text.
    void DrawRadio(SInt16 n, SInt16 state);
    UInt8 Enable(SInt16 i, UInt8 unused) override;
    UInt8 Disable(SInt16 i) override;
    void Animate(SInt16 i) override;
    UInt8 ClickLoop(UInt8 track) override;
    void DrawClicked(SInt16 i, UInt8 flush) override;
    UInt8 SetState(SInt16 i, SInt16 value, UInt8 pressed) override;
    void FlushToScreen() override;
    // The pad, as for the game's button rows (GH3Buttons_Base::CheckInputs).
    UInt8 CheckInputs(UInt8& click, SInt8& dir, UInt8 swap);
    void AlignMouse();

    SInt16 font = 0;  // the texts' font (0: the list leaves the port's)
    SInt16 fontSize = 14;
    SInt16 textGap = 6;  // between the box and its text

private:
    SInt8 heldH = 0;
};
// The main screen's skill radios (null while there are none).
extern GH3Radios* mainRadios;

// Draws HERO with his shadow into the build pixmap: the shadow pass, then
// the hero over it. Off the game screen the stance and the run cast the
// floor shadow (the picture upside down and squashed under his feet).
void DrawHero2();

// A widget list's looks for this frame: every button plain but the current
// one, which shows pressed while clicked, plain while the mouse is held,
// and otherwise highlighted by `highlight(i)`.
template <typename List, typename Highlight>
void DrawListLooks(List& list, Highlight highlight)
{
    for (SInt16 i = 0; i < list.Size(); ++i) {
        if (i != list.Current())
            list.Draw(i);
        else if (list.Clicked(i))
            list.DrawClicked(i, 0);
        else if (list.MouseDown())
            list.Draw(i);
        else
            highlight(i);
    }
}
