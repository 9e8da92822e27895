// Picture-button lists: groups of buttons drawn into an offscreen pixmap (by
// default the build pixmap) instead of being system controls.
//
// A list holds any number of buttons, each with a hit rectangle (also where it
// is drawn), a second stored rectangle, a short text, enabled and visible
// flags, a clicked flag and a state value between a minimum and a maximum.
// One button at a time is current: it carries the keyboard and pad focus,
// pulses while the list animates and is the one a click acts on. The list
// follows the mouse, runs a click with press feedback, a minimum press time
// of 8 ticks and a click sound, and leaves the look of every button to the
// virtual Enable and Disable (every redraw goes through Draw, which calls one
// of them).
//
// Owners build a list in this order: construct; Init(0, click, select, 0);
// set pictMap (and copyMap); QuickClick, Sticky; TurnOff(1); Add each button
// and SetText its label; TurnOn(0). Then CheckClick once per frame.
//
// CheckList (check boxes, state 0 or 1) and ThumbList (horizontal sliders
// whose state is the slider's value) refine the list and pulse the current
// button's brightness.
//
// Indices are not checked: callers keep them within 0 .. Size() - 1 (or -1
// where stated). The pixmaps the engine leaves nil (pictMap, copyMap,
// backMap, boxMap, thumbMap) must be set before the first draw that reads
// them; a nil pixmap draws nothing.
#pragma once

#include "engine/core/Templates.h"
#include "platform/Events.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct SndCommand2;

using ButtonText = unsigned char[32];  // length-prefixed, at most 31 characters

class ButtonList {
public:
    using FrameProc = void (*)();

    // The arguments are kept for the calling convention only: Init gives
    // them effect.
    ButtonList(SInt16 count = 0, SndCommand2* clickSound = nullptr, SndCommand2* selectSound = nullptr,
               UInt8 autoFlush = 0);
    // Not virtual: lists are never deleted through a base pointer.
    ~ButtonList();
    ButtonList(const ButtonList&) = delete;
    ButtonList& operator=(const ButtonList&) = delete;

    // --- Virtual operations, in their slot order

    // Draws into buildPMAP from now on, sizes every per-button array to count
    // (enabled, visible, state 0, range 0..1), current and phase 0, turns the
    // list on and takes the mouse as the last position seen.
    virtual void Init(SInt16 count, SndCommand2* clickSound, SndCommand2* selectSound, UInt8 autoFlush);
    // Appends a button whose hit and pict rectangles are *r.
    virtual void Add(Rect* r);
    // The two looks. Each returns 0 when the flag already has that value, sets
    // the flag and draws only a visible button.
    virtual UInt8 Enable(SInt16 i, UInt8 unused);
    virtual UInt8 Disable(SInt16 i);
    // Hide copies the hit rectangle from backMap with `draw`; Show redraws.
    virtual void Hide(SInt16 i, UInt8 draw);
    virtual void Show(SInt16 i, UInt8 draw);
    // A new current button: the pulse restarts at its brightest phase.
    virtual void Choose(SInt16 i);
    // One pulse step every 3 ticks (i = -1: the current button).
    virtual void Animate(SInt16 i);
    // The press of the current button; 1 when it ends on the button.
    virtual UInt8 ClickLoop(UInt8 track);
    // The pressed look.
    virtual void DrawClicked(SInt16 i, UInt8 flush);
    // State operations: nothing in the base (SetState, IncState and DecState
    // answer 0).
    virtual void SetMinState(SInt16 i, SInt16 value);
    virtual void SetMaxState(SInt16 i, SInt16 value);
    virtual UInt8 SetState(SInt16 i, SInt16 value, UInt8 pressed);
    virtual UInt8 IncState(SInt16 i);
    virtual UInt8 DecState(SInt16 i);
    // Presentation and event fetch: the engine's FlushToScreen and GetEvent.
    virtual void FlushToScreen();
    virtual Boolean GetEvent(UInt16 mask, mac::EventRecord* e);

    // --- Contents

    void Dispose();
    SInt16 Size() const { return SInt16(rect.Size()); }
    Rect* operator[](SInt16 i) { return &rect[UInt32(i)]; }
    Rect GetBounds(SInt16 i) const { return rect[UInt32(i)]; }
    void SetBounds(SInt16 i, const Rect* r) { rect[UInt32(i)] = *r; }
    void Offset(SInt16 i, SInt16 dh, SInt16 dv);
    Rect GetPict(UInt8 i) const { return pict[i]; }
    void SetPict(UInt8 i, const Rect* r) { pict[i] = *r; }
    void GetText(SInt16 i, unsigned char* out) const;
    void SetText(SInt16 i, const unsigned char* s);

    void QuickClick(UInt8 on) { quickClick = on; }
    void Sticky(UInt8 on) { sticky = on; }
    UInt8 MouseDown() const { return mouseDown; }
    UInt8 Clicked(SInt16 i) const { return clicked[UInt32(i)]; }
    UInt8 On() const { return on; }
    SInt16 Current() const { return current; }
    UInt8 Enabled(SInt16 i) const { return i < 0 ? 0 : enabled[UInt32(i)]; }
    UInt8 Visible(SInt16 i) const { return i < 0 ? 0 : visible[UInt32(i)]; }
    SInt16 GetState(SInt16 i) const { return state[UInt32(i)]; }
    SInt16 GetMinState(SInt16 i) const { return minState[UInt32(i)]; }
    SInt16 GetMaxState(SInt16 i) const { return maxState[UInt32(i)]; }

    // --- Selection and focus

    // Makes i current (1), playing the select sound when asked and the list is
    // on; 0 for the current button, an index out of range, or a button not
    // both enabled and visible. Always sets `moved`.
    UInt8 GoTo(SInt16 i, UInt8 sound);
    // The next (previous) enabled visible button; no wrap.
    UInt8 Next();
    UInt8 Previous();
    // On with the former current button (button 0 when none) re-selected.
    UInt8 TurnOn(UInt8 sound);
    // Off; the current button is kept with `keep`.
    void TurnOff(UInt8 keep);
    void Deselect();

    // --- Drawing

    // Redraws button i through Enable or Disable; nothing for -1 or a hidden
    // button.
    void Draw(SInt16 i);

    // --- Clicks

    // Mouse-over selection: 1 when the mouse moved (or a click, or `force`)
    // onto a selectable button that became current.
    UInt8 CheckMouse(UInt8 force);
    // Clicks button i (-1: the current one). Without tracking the press is
    // shown for 8 ticks; with tracking only a click inside the button counts,
    // and the press lasts at least 8 ticks.
    UInt8 Click(SInt16 i, UInt8 track);
    // Once per frame: the index of the clicked button, or -1. `confirm` clicks
    // the current button (keyboard or pad); `hit` receives CheckMouse's
    // answer.
    SInt16 CheckClick(UInt8 confirm, UInt8* hit);

    // --- Fields (the owner sets the pixmaps and frameProc directly)

    FrameProc frameProc = nullptr;
    mac::PixMapHandle pictMap = nullptr;
    mac::PixMapHandle drawMap = nullptr;
    mac::PixMapHandle backMap = nullptr;
    mac::PixMapHandle copyMap = nullptr;
    SndCommand2* clickSound = nullptr;
    SndCommand2* selectSound = nullptr;
    SInt16 phase = 0;
    SInt16 current = 0;
    UInt32 lastTick = 0;
    Point lastMouse{};
    Array<UInt8> enabled;
    Array<UInt8> visible;
    UInt8 on = 0;
    Array<SInt16> state;
    Array<SInt16> minState;
    Array<SInt16> maxState;
    Array<Rect> rect;
    Array<Rect> pict;
    Array<ButtonText> text;
    UInt8 quickClick = 0;
    UInt8 sticky = 0;
    UInt8 mouseDown = 0;
    Array<UInt8> clicked;
    UInt8 autoFlush = 0;
    UInt8 moved = 0;

protected:
    // The step shared by every Animate: nothing (false) without a button, for
    // a hidden one or within 3 ticks of the last step; else the step is taken
    // (lastTick, phase) and *index receives the button.
    bool AnimateStep(SInt16 i, SInt16* index);
    // Plays a sound panned at button i's hit rectangle.
    void PlayAt(SndCommand2* sound, SInt16 i);
    // After a tracked press: the held events are dropped and the event record
    // reads as a null event.
    static void EndTracking();
};

// The pulse of the current button as a brightness level (24 = unchanged):
// phases 0..11 rise to 30 and fall back for an enabled button, half as far
// for a disabled one.
SInt16 PulseLevel(SInt16 phase, UInt8 isEnabled);

// The mouse in game coordinates, read in the main window's port.
Point ButtonListMouse();

// Check boxes: each button is a label picture with a two-state box drawn at
// its left edge; a press released on the box toggles it.
class CheckList : public ButtonList {
public:
    CheckList();

    UInt8 Enable(SInt16 i, UInt8 unused) override;
    UInt8 Disable(SInt16 i) override;
    void Choose(SInt16 i) override;
    void Animate(SInt16 i) override;
    UInt8 ClickLoop(UInt8 track) override;
    void DrawClicked(SInt16 i, UInt8 flush) override;
    // Clamped to the button's range, stored and redrawn; 1 when it changed.
    UInt8 SetState(SInt16 i, SInt16 value, UInt8 pressed) override;
    UInt8 IncState(SInt16 i) override;  // check
    UInt8 DecState(SInt16 i) override;  // uncheck

    // Where button i's box goes: its hit rectangle cut to the box's width.
    Rect BoxDest(SInt16 i) const;

    mac::PixMapHandle boxMap = nullptr;
    Rect boxRect[2]{};  // the box pictures for state 0 and state 1 in boxMap
};

// Horizontal sliders: the hit rectangle of a slider is its thumb's current
// place on its track, and the state is the slider's value.
class ThumbList : public ButtonList {
public:
    using ChangeProc = void (*)(ThumbList* list);

    ThumbList();

    void Init(SInt16 count, SndCommand2* clickSound, SndCommand2* selectSound, UInt8 autoFlush) override;
    void Add(Rect* r) override;
    UInt8 Enable(SInt16 i, UInt8 unused) override;
    UInt8 Disable(SInt16 i) override;
    void Choose(SInt16 i) override;
    void Animate(SInt16 i) override;
    // Drags the current thumb; always 1.
    UInt8 ClickLoop(UInt8 track) override;
    void DrawClicked(SInt16 i, UInt8 flush) override;
    // On a list without sliders (i = 0) a first slider is added.
    void SetMinState(SInt16 i, SInt16 value) override;
    void SetMaxState(SInt16 i, SInt16 value) override;
    // Erases the thumb, clamps and stores the value and places the thumb on
    // its track; 1 when the value changed.
    UInt8 SetState(SInt16 i, SInt16 value, UInt8 pressed) override;
    UInt8 IncState(SInt16 i) override;
    UInt8 DecState(SInt16 i) override;

    mac::PixMapHandle thumbMap = nullptr;
    Rect thumbRect{};
    Array<Rect> track;
    ChangeProc changeProc = nullptr;

private:
    // Value under the mouse for a thumb grabbed `grab` pixels from its left.
    SInt16 ValueAt(SInt16 i, SInt16 mouseH, SInt16 grab) const;
};
