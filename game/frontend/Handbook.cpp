// The handbook: its pages, its buttons and its modal loop.
#include "game/frontend/Handbook.h"

#include <algorithm>
#include <cstring>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/app/TextRects.h"
#include "engine/core/Clocks.h"
#include "engine/core/Geometry.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/LessonOnTop.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"

SInt16 handbookSPREAD = -1;
void (*handbookTickTRACE)() = nullptr;
void (*handbookSoundTRACE)(const SndCommand2*) = nullptr;

// ---- The pages ----------------------------------------------------------------

namespace {

std::string Key(HeroKeySlot slot)
{
    Str255 text{};
    heroFILE.GetKeyString(char(slot), text, 1);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string Power(const char* name, int power)
{
    return std::string(name) + (heroFILE.powers[power] ? ": yours" : ": not yet found");
}

}  // namespace

std::vector<std::string> HandbookPage(SInt16 spread, SInt16 side)
{
    switch (spread * 2 + side) {
    case 0:
        return {"Controls",
                "Walk left  " + Key(kKeyLeft),
                "Walk right  " + Key(kKeyRight),
                "Up, climb, go in  " + Key(kKeyUp),
                "Down, climb down  " + Key(kKeyDown),
                "Open, pull, take  " + Key(kKeyAction)};
    case 1:
        return {"More Controls",
                "Duck  " + Key(kKeyDuck),
                "Jump  " + Key(kKeyJump),
                "Teleport  " + Key(kKeyTeleport),
                "Weapon  " + Key(kKeyWeapon),
                "",
                "Change them on your hero's settings screen."};
    case 2:
        return {"Items",
                "Keys open locked doors.",
                "Rocks are thrown, and pay at the slot machines.",
                "Bombs break cracked walls.",
                "Gas fuels the flying machine.",
                "The status bar counts what you carry."};
    case 3:
        return {"Arms", "A weapon is carried in hand.", "The shield stands on its stands until you take it.",
                "Helmet, body armour, gauntlets and boots make a whole suit."};
    case 4:
        return {"Powers", Power("The shield", 0), Power("The fireball", 1), Power("The stoneball", 2),
                Power("The orb", 3)};
    case 5:
        return {"Resting", "The ante rooms keep your progress.", "Your lives fill up again there.",
                "Come back to this stand whenever you like."};
    case 6:
        return {"Training", "Perrin's lessons take you through every control, one at a time.",
                "Your hero trains on a copy of himself: what he finds or loses there is not kept.",
                "When the lesson ends you are back here at the stand."};
    case 7: return {"A Lesson", LessonOnTopAvailable() ? "Press \"Lesson\" to begin." : "No lesson can begin now."};
    default: return {};
    }
}

// ---- The book's looks ---------------------------------------------------------------

namespace {

constexpr mac::RGBColor kCover{0x5800, 0x2400, 0x1400};
constexpr mac::RGBColor kCoverEdge{0x2C00, 0x1000, 0x0800};
constexpr mac::RGBColor kPaper{0xF400, 0xE800, 0xC800};
constexpr mac::RGBColor kPaperShade{0xD800, 0xC800, 0xA000};
constexpr mac::RGBColor kInk{0x3000, 0x1C00, 0x0C00};
constexpr mac::RGBColor kFaded{0x9800, 0x8800, 0x7000};
constexpr mac::RGBColor kTab{0x7800, 0x3400, 0x1C00};
constexpr mac::RGBColor kTabLit{0xB000, 0x5800, 0x2800};
constexpr mac::RGBColor kTabPressed{0x4000, 0x1800, 0x0C00};
constexpr mac::RGBColor kGold{0xFFFF, 0xD800, 0x6000};
constexpr mac::RGBColor kBlack{0, 0, 0};

// The book at rest on the 640 x 480 game screen, and its parts relative to
// its top-left corner.
constexpr SInt16 kBookWidth = 520, kBookHeight = 360;
constexpr SInt16 kRestLeft = 60, kRestTop = 56;
constexpr Rect kLeftPage{14, 14, 306, 258};
constexpr Rect kRightPage{14, 262, 306, 506};
// The tabs: three along the foot, "Lesson" on the right page.
constexpr Rect kTabs[BookButtons::kCount] = {
    {318, 60, 346, 156}, {318, 212, 346, 308}, {318, 364, 346, 460}, {236, 334, 264, 434}};
constexpr const char* kTabNames[BookButtons::kCount] = {"Back", "Close", "Next", "Lesson"};

Rect At(const Rect& r, SInt16 left, SInt16 top)
{
    return Rect{SInt16(r.top + top), SInt16(r.left + left), SInt16(r.bottom + top), SInt16(r.right + left)};
}

Rect TabRect(SInt16 n, SInt16 left, SInt16 top)
{
    return At(kTabs[n], left, top);
}

// Whether tab n shows on the spread, and whether it can be pressed there.
bool TabShown(SInt16 n, SInt16 spread)
{
    return n != BookButtons::kLesson || spread == kTrainingSpread;
}
bool TabEnabled(SInt16 n, SInt16 spread)
{
    switch (n) {
    case BookButtons::kBack: return spread > 0;
    case BookButtons::kNext: return spread < kHandbookSpreads - 1;
    case BookButtons::kLesson: return LessonOnTopAvailable();
    default: return true;
    }
}

void Fill(const Rect& r, const mac::RGBColor& c)
{
    mac::RGBForeColor(&c);
    mac::PaintRect(&r);
}

void Outline(const Rect& r, const mac::RGBColor& c)
{
    mac::RGBForeColor(&c);
    mac::FrameRect(&r);
}

// Text into r in the current port, cut to 255 characters.
void Print(const std::string& text, Rect r, SInt16 font, SInt16 size, mac::Style face, const mac::RGBColor& color,
           SInt16 just)
{
    Str255 p{};
    p[0] = UInt8(std::min<size_t>(text.size(), 255));
    std::memcpy(p + 1, text.data(), p[0]);
    TextStyle style{font, face, 0, size, color};
    DrawText(p, &r, &style, just, false);
}

// One tab: its face by its look (0 plain, 32 highlighted, 1 pressed) and
// its text, greyed when disabled.
void DrawTab(const Rect& r, const char* name, SInt16 look, bool enabled)
{
    Fill(r, look == 1 ? kTabPressed : look == 32 && enabled ? kTabLit : kTab);
    Outline(r, kCoverEdge);
    Rect text = r;
    text.top = SInt16(text.top + 6);
    Print(name, text, newyorkFONT, 12, mac::bold, enabled ? kGold : kFaded, teCenter);
}

void DrawPage(SInt16 spread, SInt16 side, const Rect& r)
{
    const std::vector<std::string> lines = HandbookPage(spread, side);
    if (lines.empty()) return;
    Rect heading = r;
    heading.top = SInt16(heading.top + 14);
    heading.bottom = SInt16(heading.top + 28);
    Print(lines[0], heading, chanceryFONT, 20, mac::normal, kInk, teCenter);
    std::string body;
    for (size_t i = 1; i < lines.size(); ++i) body += (i > 1 ? "\r" : "") + lines[i];
    Rect text{SInt16(r.top + 52), SInt16(r.left + 18), SInt16(r.bottom - 24), SInt16(r.right - 14)};
    Print(body, text, newyorkFONT, 13, mac::normal, kInk, teFlushDefault);
    Rect folio{SInt16(r.bottom - 20), r.left, r.bottom, r.right};
    Print(std::to_string(spread * 2 + side + 1), folio, newyorkFONT, 10, mac::italic, kFaded, teCenter);
}

// The book with its top-left corner at (left, top) over buildPMAP: the
// cover, the two pages of the spread and, with `tabs`, the tabs as they
// stand when the book is not at rest (at rest the buttons draw them).
void DrawBook(SInt16 left, SInt16 top, SInt16 spread, bool tabs)
{
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    const Rect cover{top, left, SInt16(top + kBookHeight), SInt16(left + kBookWidth)};
    Fill(cover, kCover);
    Outline(cover, kCoverEdge);
    for (const Rect& page : {kLeftPage, kRightPage}) {
        const Rect r = At(page, left, top);
        Fill(r, kPaper);
        Outline(r, kPaperShade);
    }
    // The fold between the pages.
    Fill(At(Rect{14, 256, 306, 264}, left, top), kPaperShade);
    DrawPage(spread, 0, At(kLeftPage, left, top));
    DrawPage(spread, 1, At(kRightPage, left, top));
    if (tabs)
        for (SInt16 n = 0; n < BookButtons::kCount; ++n)
            if (TabShown(n, spread)) DrawTab(TabRect(n, left, top), kTabNames[n], 0, TabEnabled(n, spread));
    mac::RGBForeColor(&kBlack);
    PopPort();
}

}  // namespace

// ---- The buttons --------------------------------------------------------------------

void BookButtons::DrawButton(SInt16 n, SInt16 state)
{
    if (n < 0 || n >= Size() || !drawMap) return;
    ButtonText name{};
    GetText(n, name);
    const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    PushPort();
    SetPort_PixMap(drawMap, nullptr);
    DrawTab(GetBounds(n), text.c_str(), state, Enabled(n) != 0);
    mac::RGBForeColor(&kBlack);
    PopPort();
}

UInt8 BookButtons::Enable(SInt16 i, UInt8)
{
    if (i < 0 || i >= Size() || enabled[UInt32(i)]) return 0;
    enabled[UInt32(i)] = 1;
    if (visible[UInt32(i)]) DrawButton(i, 0);
    return 1;
}

UInt8 BookButtons::Disable(SInt16 i)
{
    if (i < 0 || i >= Size() || !enabled[UInt32(i)]) return 0;
    enabled[UInt32(i)] = 0;
    if (visible[UInt32(i)]) DrawButton(i, 0);
    return 1;
}

void BookButtons::Animate(SInt16 i)
{
    if (!AnimateStep(i, &i)) return;
    DrawButton(i, 32);
    if (autoFlush) FlushToScreen();
}

void BookButtons::DrawClicked(SInt16 n, UInt8 flush)
{
    DrawButton(n < 0 ? current : n, 1);
    if (flush) FlushToScreen();
}

void BookButtons::FlushToScreen()
{
    FlushToScreen_GH();
}

// ---- The modal loop -------------------------------------------------------------------

namespace {

constexpr UInt8 kLeftArrow = 0x7B, kRightArrow = 0x7C, kPageUp = 0x74, kPageDown = 0x79, kReturn = 0x24, kEnter = 0x4C,
                kEscape = 0x35;
// While a demo plays the book closes by itself after this many ticks (2 s).
constexpr SInt32 kPlaybackTicks = 120;

void BookSound(SndCommand2* sound)
{
    if (handbookSoundTRACE) handbookSoundTRACE(sound);
    Rect where{kRestTop, kRestLeft, SInt16(kRestTop + kBookHeight), SInt16(kRestLeft + kBookWidth)};
    PlaySound_Stereo(sound, NextChan(), &where, 255, 60, 0, 0);
}

// The book's own music object, made when the book first opens.
Music& BookMusic()
{
    static Music music;
    return music;
}

// The game's music and loop sounds wait while the book's music plays.
class BookAudio {
public:
    BookAudio()
    {
        PauseMusic(&mainMUSIC);
        PauseMusic(&altMUSIC);
        for (MixerChannel* c : Loops()) PauseChannel(c, 1);
        Music& music = BookMusic();
        if (LoadMusicFile(&music, "Handbook.ogg") == 0) {
            music.loop = 1;
            music.SetVolume(256);
            PlayMusic(&music, 1);
        }
    }
    ~BookAudio()
    {
        DisposeMusic(&BookMusic());
        for (MixerChannel* c : Loops()) PauseChannel(c, 0);
        UnPauseMusic(&mainMUSIC);
        UnPauseMusic(&altMUSIC);
    }
    BookAudio(const BookAudio&) = delete;
    BookAudio& operator=(const BookAudio&) = delete;

private:
    static std::vector<MixerChannel*> Loops()
    {
        std::vector<MixerChannel*> loops;
        for (MixerChannel* c : {loopCHAN[0], loopCHAN[1], heroLoopCHAN})
            if (c) loops.push_back(c);
        return loops;
    }
};

bool QuitAsked()
{
    return applQUIT || quitEVENT;
}

// The end of a pass: the system's time, then the wait for the next tick.
void Pass()
{
    SystemIdle();
    WaitTicks(1);
}

// The book glides from `fromTop` to `toTop` (eased, one step a tick), the
// game view under it.
void Slide(const SavedBuildView& view, SInt16 fromTop, SInt16 toTop, SInt16 spread)
{
    MomentumPoint at;
    at.h = kRestLeft;
    at.v = fromTop;
    Point target{toTop, kRestLeft};
    while (!at.Aligned(&target) && !QuitAsked()) {
        if (handbookTickTRACE) handbookTickTRACE();
        at.Update(&target);
        view.Restore();
        DrawBook(at.h, at.v, spread, true);
        FlushToScreen_GH();
        Pass();
    }
}

class Book {
public:
    explicit Book(const SavedBuildView& v) : view(v) {}

    void Run()
    {
        MakeButtons();
        Draw();
        const bool playback = mainDEMO.GetState() == Demo::kPlaying;
        UInt8 padHeld = 1;  // a pad press held as the book opens is no click
        for (SInt32 pass = 0; !closed; ++pass) {
            if (handbookTickTRACE) handbookTickTRACE();
            if (playback) {
                // A played demo's input stays with the demo: the book reads
                // none and closes by itself.
                if (pass >= kPlaybackTicks || QuitAsked()) break;
                Pass();
                continue;
            }
            GetEvent(mac::everyEvent, nullptr);
            const mac::EventRecord event = theEVENT;
            HandleInputs();
            if (QuitAsked()) {
                QuitApplication();
                break;
            }
            UInt8 click = 0;
            SInt8 dir = 0;
            buttons.CheckInputs(click, dir, 0);
            UInt8 confirm = click && !padHeld ? 1 : 0;
            padHeld = click;
            // A key held down (the hero's own keys from the game) turns no
            // further pages.
            if (event.what == mac::keyDown) confirm |= KeyPress(event);
            if (heroINPUT.escape) closed = true;
            switch (buttons.CheckClick(confirm, nullptr)) {
            case BookButtons::kBack: Turn(-1); break;
            case BookButtons::kNext: Turn(1); break;
            case BookButtons::kClose: closed = true; break;
            case BookButtons::kLesson: closed = lesson = true; break;
            default: break;
            }
            Draw();
            if (!closed) Pass();
        }
        buttons.Dispose();
    }
    // "Lesson" shut the book.
    bool LessonChosen() const { return lesson; }

private:
    void MakeButtons()
    {
        buttons.Init(0, &buttonSND, &buttonSND, 0);
        buttons.QuickClick(1);
        buttons.TurnOff(0);
        for (SInt16 n = 0; n < BookButtons::kCount; ++n) {
            Rect r = TabRect(n, kRestLeft, kRestTop);
            buttons.Add(&r);
            Str31 name{};
            name[0] = UInt8(std::strlen(kTabNames[n]));
            std::memcpy(name + 1, kTabNames[n], name[0]);
            buttons.SetText(n, name);
        }
        buttons.TurnOn(0);
        Enablement();
        buttons.GoTo(BookButtons::kNext, 0);
    }
    // Back and Next only where there is a page to turn to, Lesson on the
    // training page while a lesson can begin, where it takes the focus; a
    // current button disabled or hidden hands the focus to Close.
    void Enablement()
    {
        for (SInt16 n = 0; n < BookButtons::kCount; ++n) {
            if (TabShown(n, handbookSPREAD))
                buttons.Show(n, 0);
            else
                buttons.Hide(n, 0);
            if (TabEnabled(n, handbookSPREAD))
                buttons.Enable(n, 0);
            else
                buttons.Disable(n);
        }
        if (handbookSPREAD == kTrainingSpread) buttons.GoTo(BookButtons::kLesson, 0);
        if (!buttons.Enabled(buttons.Current()) || !buttons.Visible(buttons.Current()))
            buttons.GoTo(BookButtons::kClose, 0);
    }
    void Turn(SInt16 by)
    {
        const SInt16 to = SInt16(handbookSPREAD + by);
        if (to < 0 || to >= kHandbookSpreads) return;
        handbookSPREAD = to;
        BookSound(&pageSND);
        Enablement();
    }
    // A key: the arrows, Page Up and Page Down and the hero's own left and
    // right keys turn the pages, Escape closes; Return and Enter answer 1
    // (they click the current button).
    UInt8 KeyPress(const mac::EventRecord& event)
    {
        const UInt8 code = UInt8((event.message >> 8) & 0xFF);
        const auto heroKey = [&](HeroKeySlot slot) {
            return UInt32(slot) < heroFILE.keyNum.Size() &&
                   SInt16(heroFILE.keyNum[UInt32(slot)]) == KeyNumberFromCode(code);
        };
        if (code == kEscape) {
            closed = true;
        } else if (code == kLeftArrow || code == kPageUp || heroKey(kKeyLeft)) {
            Turn(-1);
        } else if (code == kRightArrow || code == kPageDown || heroKey(kKeyRight)) {
            Turn(1);
        } else if (code == kReturn || code == kEnter) {
            return 1;
        }
        return 0;
    }
    void Draw()
    {
        view.Restore();
        DrawBook(kRestLeft, kRestTop, handbookSPREAD, false);
        buttons.drawMap = buildPMAP;
        DrawListLooks(buttons, [this](SInt16 i) { buttons.DrawButton(i, 32); });
        FlushToScreen_GH();
    }

    const SavedBuildView& view;
    BookButtons buttons;
    bool closed = false;
    bool lesson = false;
};

}  // namespace

void ShowHandbook(UInt8, UInt8)
{
    if (!mac::DialogsHeadless() && frameSHOWN && buildPMAP) {
        const UInt8 wasAllEvents = allEvents;
        if (!wasAllEvents) EnableAllEvents();
        const SInt32 cursorLevels = mac::ShowCursorFully();
        mac::FlushEvents(mac::everyEvent, 0);
        {
            BookAudio audio;
            SavedBuildView view;
            handbookSPREAD = 0;
            StartTicks();
            BookSound(&bookSlideSND);
            Slide(view, mainRECT.bottom, kRestTop, handbookSPREAD);
            BookSound(&bookSND[0]);
            bool lesson = false;
            if (!QuitAsked()) {
                Book book(view);
                book.Run();
                lesson = book.LessonChosen();
            }
            BookSound(&bookSND[1]);
            if (!QuitAsked()) {
                BookSound(&bookSlideSND);
                Slide(view, kRestTop, mainRECT.bottom, handbookSPREAD);
            }
            handbookSPREAD = -1;
            if (lesson && !QuitAsked()) StartLessonOnTop();
        }
        // The game view again, as it was.
        FlushToScreen_GH();
        mac::HideCursorLevels(cursorLevels);
        if (!wasAllEvents) DisableAllEvents();
    }
    ResumePlay();
}

// ---- Shared with the telescope -------------------------------------------------------

SavedBuildView::SavedBuildView()
{
    if (!buildPMAP || CreatePixMap(SInt16((*buildPMAP)->pixelSize), &copy, &mainRECT, 0, 0, 0) != 0) copy = nullptr;
    if (copy) Copy(buildPMAP, copy);
}

SavedBuildView::~SavedBuildView()
{
    Restore();
    DestroyPixMap(&copy);
}

void SavedBuildView::Restore() const
{
    if (copy) Copy(copy, buildPMAP);
}

void SavedBuildView::Copy(mac::PixMapHandle from, mac::PixMapHandle to)
{
    CopySprite(from, to, nullptr, &mainRECT, &mainRECT, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
}

void ResumePlay()
{
    mac::FlushEvents(mac::everyEvent, 0);
    FlushTaskKeys();
    FlushInputs();
    // A press that closed the view and is still held acts no further.
    heroINPUT.actionLatch = 1;
    ResetFPSTimer();
}
