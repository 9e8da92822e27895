// The in-game message box.
#include "game/frontend/HelpBox.h"

#include <cstring>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/app/TextRects.h"
#include "engine/core/Clocks.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/Widgets.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Fonts.h"
#include "platform/Reporter.h"
#include "platform/Time.h"

namespace {

constexpr UInt16 kReturnKey = 0x24, kEnterKey = 0x4C, kEscapeKey = 0x35;
// What the box flushes: the mouse and the keys (a quit request stays).
constexpr UInt16 kMouseAndKeys = mac::mDownMask | mac::mUpMask | mac::keyDownMask | mac::keyUpMask | mac::autoKeyMask;

// The panel, centred in the game view; the text fills it above the button
// row, kMargin from its edges.
constexpr SInt16 kPanelWidth = 440, kPanelHeight = 200;
constexpr SInt16 kMargin = 16;
constexpr SInt16 kButtonWidth = 88, kButtonHeight = 24, kButtonGap = 16, kButtonBottom = 14;
constexpr SInt16 kTextSize = 12, kLabelSize = 12;

constexpr mac::RGBColor kPanelColor{0x1400, 0x1C00, 0x3000};
constexpr mac::RGBColor kFrameColor{0xE000, 0xC400, 0x6800};
constexpr mac::RGBColor kTextColor{0xF800, 0xF000, 0xD800};
constexpr mac::RGBColor kFaceColor{0x2C00, 0x3800, 0x5C00};
constexpr mac::RGBColor kBlack{0, 0, 0};

// A playback's box stays two seconds (ticks of 1/60 s).
constexpr UInt32 kPlaybackTicks = 120;

// The buttons' labels: one "OK", or the quit question's two.
const unsigned char* const kOkLabels[] = {"OK"_p};
const unsigned char* const kQuitLabels[] = {"Quit"_p, "Cancel"_p};

// The build pixmap's pixels as they were, put back byte for byte.
class SavedView {
public:
    explicit SavedView(mac::PixMapHandle pm) : pm_(pm)
    {
        if (!pm_ || !*pm_ || !(*pm_)->baseAddr) return;
        const mac::PixMap& p = **pm_;
        bytes_.assign(p.baseAddr, p.baseAddr + Size(p));
    }
    void Restore() const
    {
        if (bytes_.empty() || !*pm_ || Size(**pm_) != bytes_.size()) return;
        std::memcpy((*pm_)->baseAddr, bytes_.data(), bytes_.size());
    }

private:
    static size_t Size(const mac::PixMap& p)
    {
        return size_t(p.bounds.bottom - p.bounds.top) * size_t(p.rowBytes & 0x3FFF);
    }
    mac::PixMapHandle pm_;
    std::vector<char> bytes_;
};

// The shown box: its faces, its buttons and what it changes of the game's
// input and display state, put back when it ends.
class ShownBox {
public:
    ShownBox(const unsigned char* text, bool quitQuestion)
        : text_(text), labels_(quitQuestion ? kQuitLabels : kOkLabels), count_(quitQuestion ? 2 : 1), view_(buildPMAP),
          savedEvent_(theEVENT), savedEventRec_(gEventREC), allEventsBefore_(AllEventsEnabled())
    {
        // All-events mode, the cursor shown however deep it was hidden, the
        // box's own event record.
        EnableAllEvents();
        cursorLevels_ = mac::ShowCursorFully();
        theEVENT = mac::EventRecord{};
        gEventREC = &theEVENT;
        PaintFaces();
        buttons_.Init(0, nullptr, nullptr, 0);
        buttons_.pictMap = faces_;
        buttons_.QuickClick(0);
        buttons_.TurnOff(1);
        for (SInt16 i = 0; i < count_; ++i) {
            Rect r = HelpBoxButtonRect(i, count_);
            buttons_.Add(&r);
            const Rect face = FaceRect(i);
            buttons_.SetPict(UInt8(i), &face);
        }
        buttons_.TurnOn(0);
    }

    ~ShownBox()
    {
        buttons_.Dispose();
        if (faces_) DestroyPixMap(&faces_);
        // The game view as it was, shown at once.
        view_.Restore();
        if (buildPMAP) FlushToScreen_GH();
        mac::HideCursorLevels(cursorLevels_);
        if (!allEventsBefore_) DisableAllEvents();
        theEVENT = savedEvent_;
        gEventREC = savedEventRec_;
    }
    ShownBox(const ShownBox&) = delete;
    ShownBox& operator=(const ShownBox&) = delete;

    // The game view as it was with the markers over it, the panel, the text
    // and the buttons; presented.
    void Draw()
    {
        if (!buildPMAP) return;
        view_.Restore();
        SetSpriteDrawRects_GH();
        DrawMarker();
        const Rect panel = HelpBoxPanel();
        PushPort();
        SetPort_PixMap(buildPMAP, nullptr);
        mac::RGBForeColor(&kPanelColor);
        mac::PaintRect(&panel);
        mac::RGBForeColor(&kFrameColor);
        Rect frame = panel;
        mac::FrameRect(&frame);
        mac::InsetRect(&frame, 3, 3);
        mac::FrameRect(&frame);
        // Wrapped to the text rect and clipped to it: any text of up to 255
        // characters stays on the panel.
        Rect textRect = HelpBoxTextRect();
        TextStyle style{genevaFONT, 0, 0, kTextSize, kTextColor};
        DrawText(text_, &textRect, &style, teFlushLeft, false);
        mac::RGBForeColor(&kBlack);
        PopPort();
        for (SInt16 i = 0; i < count_; ++i) buttons_.DrawButton(i, i == buttons_.Current() ? 32 : 0);
        FlushToScreen_GH();
    }

    GH3Buttons& Buttons() { return buttons_; }

private:
    static Rect FaceRect(SInt16 i)
    {
        return Rect{0, SInt16(i * kButtonWidth), kButtonHeight, SInt16((i + 1) * kButtonWidth)};
    }

    // Each button's face: its label centred on a framed plate.
    void PaintFaces()
    {
        const Rect all{0, 0, kButtonHeight, SInt16(count_ * kButtonWidth)};
        if (CreatePixMap(16, &faces_, &all, 0, 0, 1) != 0) {
            faces_ = nullptr;
            return;
        }
        PushPort();
        SetPort_PixMap(faces_, nullptr);
        PushTextParams();
        mac::TextFont(genevaFONT);
        mac::TextFace(mac::bold);
        mac::TextSize(kLabelSize);
        mac::TextMode(mac::srcOr);
        mac::FontInfo fi{};
        mac::GetFontInfo(&fi);
        for (SInt16 i = 0; i < count_; ++i) {
            Rect face = FaceRect(i);
            mac::RGBForeColor(&kFaceColor);
            mac::PaintRect(&face);
            mac::RGBForeColor(&kFrameColor);
            mac::FrameRect(&face);
            mac::RGBForeColor(&kTextColor);
            const SInt16 w = mac::StringWidth(labels_[i]);
            mac::MoveTo(SInt16(face.left + (kButtonWidth - w) / 2),
                        SInt16(face.top + (kButtonHeight + fi.ascent - fi.descent) / 2));
            mac::DrawString(labels_[i]);
        }
        mac::RGBForeColor(&kBlack);
        PopTextParams();
        PopPort();
    }

    const unsigned char* text_;
    const unsigned char* const* labels_;
    SInt16 count_;
    SavedView view_;
    mac::EventRecord savedEvent_;
    mac::EventRecord* savedEventRec_;
    bool allEventsBefore_;
    SInt32 cursorLevels_ = 0;
    mac::PixMapHandle faces_ = nullptr;
    GH3Buttons buttons_;
};

bool QuitRequested()
{
    return applQUIT || quitEVENT;
}

// A playback's box: shown for two seconds, or until the player presses a key
// or clicks, which is left queued for the frame driver to end the playback
// with.
void PlaybackPasses()
{
    const UInt32 start = mac::TickCount();
    mac::EventRecord e{};
    while (mac::TickCount() - start < kPlaybackTicks && !QuitRequested()) {
        StartTicks();
        mac::RunEventLoopTimers();
        if (mac::EventAvail(mac::mDownMask | mac::keyDownMask, &e)) return;
        HandleInputs();
        WaitTicks(1);
    }
}

// The box's passes until a button is chosen; its number.
SInt16 ChoosingPasses(ShownBox& box, SInt16 cancel, SInt16 lock)
{
    GH3Buttons& buttons = box.Buttons();
    // A pad press held as the box opens (the pad's Escape that asked the
    // quit question) chooses nothing.
    UInt8 padHeld = 1, escapeHeld = 1;
    for (SInt32 pass = 0;; ++pass) {
        StartTicks();
        // The event-loop timers (the music's feed) run while the box waits,
        // whichever way the events are fetched.
        mac::RunEventLoopTimers();
        GetEvent(mac::everyEvent, nullptr);
        const mac::EventRecord e = theEVENT;
        HandleInputs();
        // Command-Q here is the menu's Quit, as in play: a quit request.
        if (mac::IsQuitKey(e)) QuitApplication();
        // Asked to quit (the close box, Command-Q) while the box is open: the
        // quit question is answered "Quit", any other box closes.
        if (QuitRequested()) return confirmQuit ? 0 : cancel;
        if (pass < lock) {
            WaitTicks(1);
            continue;
        }
        const SInt16 before = buttons.Current();
        UInt8 click = 0;
        SInt8 dir = 0;
        buttons.CheckInputs(click, dir, 0);
        UInt8 confirm = click && !padHeld ? 1 : 0;
        padHeld = click;
        if (heroINPUT.escape && !escapeHeld) {
            buttons.GoTo(cancel, 0);
            confirm = 1;
        }
        escapeHeld = heroINPUT.escape;
        if (e.what == mac::keyDown) {
            const UInt16 key = UInt16((e.message >> 8) & 0xFF);
            if (key == kReturnKey || key == kEnterKey) {
                buttons.GoTo(0, 0);
                confirm = 1;
            } else if (key == kEscapeKey) {
                buttons.GoTo(cancel, 0);
                confirm = 1;
            }
        }
        const SInt16 chosen = buttons.CheckClick(confirm, nullptr);
        if (chosen >= 0) return chosen;
        if (buttons.Current() != before) box.Draw();
        WaitTicks(1);
    }
}

}  // namespace

Rect HelpBoxPanel()
{
    const SInt16 left = SInt16((viewRECT.left + viewRECT.right - kPanelWidth) / 2);
    const SInt16 top = SInt16((viewRECT.top + viewRECT.bottom - kPanelHeight) / 2);
    return Rect{top, left, SInt16(top + kPanelHeight), SInt16(left + kPanelWidth)};
}

Rect HelpBoxButtonRect(SInt16 n, SInt16 count)
{
    const Rect panel = HelpBoxPanel();
    const SInt16 row = SInt16(count * kButtonWidth + (count - 1) * kButtonGap);
    const SInt16 left = SInt16((panel.left + panel.right - row) / 2 + n * (kButtonWidth + kButtonGap));
    const SInt16 bottom = SInt16(panel.bottom - kButtonBottom);
    return Rect{SInt16(bottom - kButtonHeight), left, bottom, SInt16(left + kButtonWidth)};
}

Rect HelpBoxTextRect()
{
    const Rect panel = HelpBoxPanel();
    const SInt16 bottom = SInt16(panel.bottom - kButtonBottom - kButtonHeight - 8);
    return Rect{SInt16(panel.top + kMargin), SInt16(panel.left + kMargin), bottom, SInt16(panel.right - kMargin)};
}

SInt16 HelpBox(const unsigned char* text, UInt8, UInt8, SInt16 lock)
{
    // With confirmQuit the buttons are "Quit" (0) and "Cancel" (1); else one
    // button (0).
    const SInt16 cancel = confirmQuit ? 1 : 0;
    SInt16 chosen = cancel;
    bool leaveQueued = false;
    if (mac::DialogsHeadless()) {
        const UInt32 answer = mac::Report(mac::ReportKind::kConfirm, text, nullptr, UInt32(cancel));
        chosen = answer <= UInt32(cancel) ? SInt16(answer) : cancel;
    } else {
        ShownBox box(text ? text : ""_p, confirmQuit != 0);
        box.Draw();
        mac::FlushEvents(kMouseAndKeys, 0);
        FlushTaskKeys();
        if (mainDEMO.GetState() == Demo::kPlaying) {
            // Whatever the player does ends the playback, not the box; the
            // recorded stream knows nothing of the box.
            PlaybackPasses();
            chosen = 0;
            mac::EventRecord e{};
            leaveQueued = mac::EventAvail(mac::mDownMask | mac::keyDownMask, &e);
        } else {
            chosen = ChoosingPasses(box, cancel, lock);
        }
    }
    if (!leaveQueued) mac::FlushEvents(kMouseAndKeys, 0);
    FlushTaskKeys();
    FlushInputs();
    ResetFPSTimer();
    return chosen;
}
