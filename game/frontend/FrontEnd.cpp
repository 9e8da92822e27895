// The front end: the main and end screens, menus, help boxes, training and
// the story text.
// Still to come: the title sequence, menus, training and the story text do
// nothing yet; the main screen lists the heroes, opens their settings and
// serves test runs.
#include "game/frontend/FrontEnd.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Clocks.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/InputDevices.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixelTools.h"
#include "engine/gfx/Sprites.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/SpriteDrivers.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/Startup.h"
#include "game/shell/TestRun.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Fonts.h"
#include "platform/Memory.h"
#include "platform/OSUtils.h"
#include "platform/QuickDraw.h"
#include "platform/Reporter.h"

EndScreen endSCREEN;
HelpSystem helpSYST;
UInt8 halloweenMODE = 0;
UInt8 waterEdgesFIX = 0;
SInt16 storyTextSIZE = 0;
UInt32 endGameTIME = 0;
UInt8 perrinEndSTAGE = 0, aldousEndSTAGE = 0, endGameSTAGE = 0;
UInt8 morvaskEndSTAGE = 0;
void StoryMode(UInt8 on)
{
    storyMODE = on ? 1 : 0;
}
UInt8 mvStartStory = 0, mvEndStory = 0;
void ClearStoryText() {}
void SetupEndWater() {}

std::vector<UInt8> chooseCustomLevelsCALLS;
void ChooseCustomLevels(UInt8 slot)
{
    chooseCustomLevelsCALLS.push_back(slot);
}
SInt16 storyTextNUM = 0;
UInt8 letterboxOn = 0, storyTextPAUSE = 0;
SInt16 storyTextDELAY = 0;
UInt8 armorChase = 0, whiteFade = 0;

EndScreen::EndScreen()
{
    wantsSystemEvents = 1;
    SetName("EndScreen"_p);
}

namespace {

constexpr mac::RGBColor kBlack{0, 0, 0};
constexpr mac::RGBColor kWhite{65535, 65535, 65535};
constexpr UInt16 kReturnKey = 0x24, kEnterKey = 0x4C, kEscapeKey = 0x35;

// The box: a black panel framed in white with the text, in the middle of the
// game rect, presented at once.
void DrawHelpBox(const unsigned char* text)
{
    if (!buildPMAP) return;
    const SInt16 midH = SInt16((mainRECT.left + mainRECT.right) / 2);
    const SInt16 midV = SInt16((mainRECT.top + mainRECT.bottom) / 2);
    const Rect box{SInt16(midV - 60), SInt16(midH - 200), SInt16(midV + 60), SInt16(midH + 200)};
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    mac::RGBForeColor(&kBlack);
    mac::PaintRect(&box);
    mac::RGBForeColor(&kWhite);
    mac::FrameRect(&box);
    mac::MoveTo(SInt16(box.left + 16), SInt16(box.top + 32));
    mac::DrawString(text);
    mac::RGBForeColor(&kBlack);
    PopPort();
    FlushToScreen();
}

}  // namespace

SInt16 HelpBox(const unsigned char* text, UInt8, UInt8, SInt16 lock)
{
    // With confirmQuit the buttons are "Quit" (0) and "Cancel" (1); else one
    // button (0). Without a display the reporter answers, by default Cancel,
    // so that an unattended run never quits and loses progress.
    const SInt16 cancel = confirmQuit ? 1 : 0;
    SInt16 chosen = cancel;
    if (mac::DialogsHeadless()) {
        const UInt32 answer = mac::Report(mac::ReportKind::kConfirm, text, nullptr, UInt32(cancel));
        chosen = answer <= UInt32(cancel) ? SInt16(answer) : cancel;
    } else {
        DrawHelpBox(text);
        mac::FlushEvents(mac::everyEvent, 0);
        for (SInt32 pass = 0;; ++pass) {
            StartTicks();
            mac::EventRecord e{};
            const bool got = mac::GetNextEvent(mac::everyEvent, &e);
            HandleInputs();
            if (applQUIT) break;
            if (pass < lock || !got) {
                WaitTicks(1);
                continue;
            }
            if (e.what == mac::keyDown) {
                const UInt16 key = UInt16((e.message >> 8) & 0xFF);
                if (key == kEscapeKey) {
                    chosen = cancel;
                    break;
                }
                if (key == kReturnKey || key == kEnterKey || !confirmQuit) {
                    chosen = 0;
                    break;
                }
            } else if (e.what == mac::mouseDown) {
                chosen = 0;
                break;
            }
            WaitTicks(1);
        }
    }
    mac::FlushEvents(mac::everyEvent, 0);
    FlushInputs();
    ResetFPSTimer();
    return chosen;
}
void LumbrelMovie() {}
void TitleScreen() {}
void MainMenus() {}
void TrainingProcess() {}
void AnimateStoryText() {}
void AnimateAldous() {}
void DrawAldous() {}
void DrawLetterbox() {}
void AldousStand() {}
void AldousTurnForward() {}
void ShowHandbook(UInt8, UInt8) {}
void LookTelescope() {}
void AnimateMarker() {}
void MoveMarker() {}

void HelpSystem::NextStage(SInt16 ticks)
{
    // The stage rises at once, so that the caller reads the new stage in the
    // same call; the delay holds back only what the new stage shows.
    ++stage;
    subCount = 0;
    duckDone = swingDone = blockDone = 0;
    standJumpDone = runJumpDone = duckJumpDone = 0;
    delay = ticks;
}
HelpSystemCalls helpSystemCALLS{};

void CheckTraining_Rocks()
{
    ++helpSystemCALLS.trainingRocks;
}
void HelpSystem::StartTraining()
{
    ++helpSystemCALLS.startTraining;
}
void HelpSystem::EnableAll()
{
    ++helpSystemCALLS.enableAll;
}
void HelpSystem::EndTraining()
{
    ++helpSystemCALLS.endTraining;
}

void InstallScrollWheelHandler() {}
void SetHeroListPixMap(mac::PixMapHandle) {}

HeroList heroLIST;
SInt8 mainSkill = 0;

namespace {

// Mac Roman names compared with case ignored; < 0, 0 or > 0.
int CompareNames(const unsigned char* a, const unsigned char* b)
{
    const int n = std::min(a[0], b[0]);
    for (int i = 1; i <= n; ++i) {
        const int d = int(mac::MacRomanUpper(a[i])) - int(mac::MacRomanUpper(b[i]));
        if (d) return d;
    }
    return int(a[0]) - int(b[0]);
}

}  // namespace

void HeroListEntry::TakeColors(const Ptr table)
{
    colors.clear();
    if (!table) return;
    const mac::Size bytes = mac::GetPtrSize(table);
    if (bytes <= 0) return;
    colors.resize(size_t(bytes) / sizeof(UInt16));
    std::memcpy(colors.data(), table, colors.size() * sizeof(UInt16));
}

void HeroList::Init()
{
    entries.clear();
    current = -1;
}

void HeroList::Resize(SInt16 n)
{
    entries.resize(size_t(std::max<SInt16>(n, 0)));
    if (current >= Count()) current = -1;
}

void HeroList::Sort(UInt8 byScore)
{
    Str31 selected{};
    if (current >= 0) std::memcpy(selected, entries[size_t(current)].name, sizeof selected);
    std::stable_sort(entries.begin(), entries.end(), [byScore](const HeroListEntry& a, const HeroListEntry& b) {
        if (byScore && a.score != b.score) return a.score > b.score;
        return CompareNames(a.name, b.name) < 0;
    });
    if (current >= 0) SelectEntryString(selected, 0);
}

SInt16 HeroList::SelectEntryString(const unsigned char* name, UInt8)
{
    for (SInt16 i = 0; i < Count(); ++i)
        if (std::memcmp(entries[size_t(i)].name, name, size_t(name[0]) + 1) == 0) return current = i;
    return -1;
}

void HeroList::UpdateEntry(SInt16 row, HeroFile* hero)
{
    if (!hero || row < 0 || row >= Count()) return;
    HeroListEntry& entry = entries[size_t(row)];
    entry.score = SInt16(hero->CalculateScore(-1, 0));
    entry.orbs = hero->CalculateOrbs(-1, 0);
    entry.skill = hero->skill;
    entry.time = UInt32(UInt8(hero->time.hour)) << 16 | UInt32(UInt8(hero->time.minute)) << 8 |
                 UInt8(hero->time.second);
}

void SelectHero(SInt16 n)
{
    heroLIST.current = -1;
    if (n < 0 || n >= heroLIST.Count()) return;
    FileClass file;
    const unsigned char* name = heroLIST.entries[size_t(n)].name;
    if (FindFile(&file, name, &heroFOLD, kAnyType, kHeroFileType, 1) != mac::noErr) {
        ParamText_(name, nullptr, nullptr, nullptr);
        AlertDialog("The hero \"^0\" could not be found."_p, nullptr, "OK"_p);
        return;
    }
    static_cast<FileClass&>(heroFILE) = file;
    if (heroFILE.Load(&file, -1, 0) != mac::noErr) return;
    heroFILE.CalculateColors();
    heroLIST.current = n;
    // The profile brought its own time of day.
    CalcSkyColors();
    UpdateSkyColors(1);
}

// ---- The game's buttons -----------------------------------------------------

GH3Buttons* mainButtons = nullptr;

UInt8 GH3Buttons_Base::CheckInputs(UInt8& click, SInt8& dir, UInt8 swap)
{
    SInt8 h = SInt8(SInt8(heroINPUT.right ? 1 : 0) - SInt8(heroINPUT.left ? 1 : 0));
    if (swap) h = SInt8(-h);
    if (h != heldH && h != 0 && (h > 0 ? Next() : Previous())) AlignMouse();
    heldH = h;
    dir = heroINPUT.up ? SInt8(-1) : heroINPUT.down ? SInt8(1) : SInt8(0);
    if (heroINPUT.shoot || heroINPUT.action) click = 1;
    return click;
}

void GH3Buttons_Base::AlignMouse()
{
    if (current < 0 || current >= Size()) return;
    const Rect r = GetBounds(current);
    SetMouse(Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)});
}

void GH3Buttons::DrawButton(SInt16 n, SInt16 state)
{
    if (n < 0 || n >= Size() || !pictMap || !drawMap) return;
    const Rect src = GetPict(UInt8(n));
    const Rect dst = GetBounds(n);
    // The highlighted look: the picture brightened.
    const UInt16 f = state == 32 ? 40 : Enabled(n) ? 32 : 20;
    CopySpriteRGB(pictMap, drawMap, nullptr, &src, &dst, nullptr, 0, -1, nullptr, TempRGBA(f, f, f, 32), 0, 0, 0,
                  nullptr, nullptr, nullptr);
}

void GH3Buttons::DrawClicked(SInt16 n, UInt8 flush)
{
    DrawButton(n < 0 ? current : n, 32);
    if (flush) FlushToScreen();
}

void GH3Buttons::Animate(SInt16 i)
{
    if (!AnimateStep(i, &i)) return;
    DrawButton(i, Enabled(i) ? 32 : 0);
    if (autoFlush) FlushToScreen();
}

void GH3CheckList::Animate(SInt16 i)
{
    if (!AnimateStep(i, &i)) return;
    DrawCheckbox(i, 32);
    if (autoFlush) FlushToScreen();
}

namespace {

// A button list's plain look from its faces: the enabled flag set to `on`
// and, for a visible button, `draw` run (and presented with the list's
// automatic flushing). 0 when the flag had that value already.
template <typename List, typename DrawFace>
UInt8 SetFaceLook(List& list, SInt16 i, UInt8 on, DrawFace draw)
{
    if (i < 0 || i >= list.Size() || list.enabled[UInt32(i)] == on) return 0;
    list.enabled[UInt32(i)] = on;
    if (list.visible[UInt32(i)]) {
        draw(i);
        if (list.autoFlush) list.FlushToScreen();
    }
    return 1;
}

}  // namespace

UInt8 GH3Buttons::Enable(SInt16 i, UInt8)
{
    return SetFaceLook(*this, i, 1, [this](SInt16 n) { DrawButton(n, 0); });
}

UInt8 GH3Buttons::Disable(SInt16 i)
{
    return SetFaceLook(*this, i, 0, [this](SInt16 n) { DrawButton(n, 0); });
}

UInt8 GH3CheckList::Enable(SInt16 i, UInt8)
{
    return SetFaceLook(*this, i, 1, [this](SInt16 n) { DrawCheckbox(n, 0); });
}

UInt8 GH3CheckList::Disable(SInt16 i)
{
    return SetFaceLook(*this, i, 0, [this](SInt16 n) { DrawCheckbox(n, 0); });
}

void GH3CheckList::DrawCheckbox(SInt16 n, SInt16 state)
{
    if (n < 0 || n >= Size() || !pictMap || !drawMap) return;
    // The box's picture: unchecked at the pict rect, checked one box further right.
    Rect src = GetPict(UInt8(n));
    if (GetState(n)) {
        const SInt16 w = SInt16(src.right - src.left);
        src.left = SInt16(src.left + w);
        src.right = SInt16(src.right + w);
    }
    const Rect dst = GetBounds(n);
    const UInt16 f = state == 32 ? 40 : 32;
    CopySpriteRGB(pictMap, drawMap, nullptr, &src, &dst, nullptr, 0, -1, nullptr, TempRGBA(f, f, f, 32), 0, 0, 0,
                  nullptr, nullptr, nullptr);
}

// ---- The main screen --------------------------------------------------------

MainScreen mainSCREEN;

namespace {

constexpr mac::RGBColor kNight{0x1000, 0x1800, 0x4000};
constexpr mac::RGBColor kGold{0xF000, 0xC800, 0x5000};
constexpr mac::RGBColor kPale{0xD000, 0xD800, 0xF000};
constexpr mac::RGBColor kSelected{0x3000, 0x4000, 0x9000};
constexpr SInt16 kListTop = 176, kRowHeight = 22, kVisibleRows = 10;
// Key codes as key events carry them (in the message's second byte).
constexpr SInt32 kEscapeKeyCode = 0x3500, kUpArrowKeyCode = 0x7E00, kDownArrowKeyCode = 0x7D00;
constexpr SInt32 kNKeyCode = 0x2D00, kReturnKeyCode = 0x2400, kEnterKeyCode = 0x4C00, kDeleteKeyCode = 0x3300,
                 kForwardDeleteKeyCode = 0x7500;

// A line of text centred on h with its baseline at v, in the current font.
void DrawCentred(const unsigned char* text, SInt16 h, SInt16 v)
{
    mac::MoveTo(SInt16(h - mac::StringWidth(text) / 2), v);
    mac::DrawString(text);
}

void SetFont(const unsigned char* name, SInt16 size, mac::StyleParameter face)
{
    SInt16 font = 0;
    mac::GetFNum(name, &font);
    mac::TextFont(font);
    mac::TextSize(size);
    mac::TextFace(face);
}

}  // namespace

MainScreen::MainScreen()
{
    wantsSystemEvents = 1;
    SetName("MainScreen"_p);
}

void MainScreen::Initialize()
{
    // The sky clock starts at midnight, once, before any game; the frame
    // count runs on through the games played from here.
    InitDayNight();
    frames = 0;
}

void MainScreen::Open()
{
    // The screen is worked with the mouse and the menus: the all-events mode
    // and the cursor, shown however deep play or the start left it hidden
    // (a hidden cursor keeps the mouse relative, parked at the window's centre).
    EnableAllEvents();
    mac::ShowCursorFully();
    cursorVIS = 1;
    UInt32 now = 0;
    mac::GetDateTime(&now);
    mac::DateTimeRec today{};
    mac::SecondsToDate(now, &today);
    halloweenMODE = today.month == 10 && today.day >= 25 ? 1 : 0;
    // The heroes on disk, the last one played selected again.
    BuildHeroList();
    if (prevHERO[0]) {
        const SInt16 n = heroLIST.SelectEntryString(prevHERO, 0);
        if (n >= 0) SelectHero(n);
    }
    // The widgets of the screens opened from here draw from the sheets.
    PlaceGamePictures();
    Draw();
}

void MainScreen::Draw()
{
    stale = 0;
    if (!buildPMAP) return;
    PushTextParams();
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    // A night sky darkening towards the ground.
    const SInt16 height = SInt16(mainRECT.bottom - mainRECT.top);
    for (SInt16 band = 0; band < 16; ++band) {
        const mac::RGBColor c{UInt16(kNight.red * (16 - band) / 16), UInt16(kNight.green * (16 - band) / 16),
                              UInt16(kNight.blue * (16 - band) / 16)};
        const Rect r{SInt16(mainRECT.top + height * band / 16), mainRECT.left,
                     SInt16(mainRECT.top + height * (band + 1) / 16), mainRECT.right};
        mac::RGBForeColor(&c);
        mac::PaintRect(&r);
    }
    const SInt16 midH = SInt16((mainRECT.left + mainRECT.right) / 2);

    mac::RGBForeColor(&kGold);
    SetFont("\xA5" "BlackChancery"_p, 56, 0);
    DrawCentred("Gloamhold 3"_p, midH, SInt16(mainRECT.top + 96));

    SetFont("Apple Chancery"_p, 24, 0);
    DrawCentred("Heroes of Merit"_p, midH, SInt16(mainRECT.top + kListTop - 16));
    SetFont("Geneva"_p, 14, 0);
    const SInt16 first = SInt16(std::max(0, heroLIST.current - kVisibleRows + 1));
    for (SInt16 i = first; i < heroLIST.Count() && i < first + kVisibleRows; ++i) {
        const HeroListEntry& e = heroLIST.entries[size_t(i)];
        const SInt16 top = SInt16(mainRECT.top + kListTop + (i - first) * kRowHeight);
        if (i == heroLIST.current) {
            const Rect row{top, SInt16(midH - 180), SInt16(top + kRowHeight), SInt16(midH + 180)};
            mac::RGBForeColor(&kSelected);
            mac::PaintRect(&row);
        }
        mac::RGBForeColor(&kPale);
        mac::MoveTo(SInt16(midH - 168), SInt16(top + 16));
        mac::DrawString(e.name);
        Str255 score{};
        AddNumToString(e.score, score);
        mac::MoveTo(SInt16(midH + 168 - mac::StringWidth(score)), SInt16(top + 16));
        mac::DrawString(score);
    }
    if (heroLIST.Count() == 0) {
        mac::RGBForeColor(&kPale);
        DrawCentred("No heroes yet."_p, midH, SInt16(mainRECT.top + kListTop + 16));
    }

    SetFont("Geneva"_p, 12, 0);
    mac::RGBForeColor(&kPale);
    DrawCentred("N  new hero      Return  hero settings      Delete  remove hero      Esc  quit"_p, midH,
                SInt16(mainRECT.bottom - 24));
    mac::RGBForeColor(&kBlack);
    PopPort();
    PopTextParams();
}

void MainScreen::RememberSelectedHero()
{
    if (heroLIST.current >= 0)
        std::memcpy(prevHERO, heroLIST.entries[size_t(heroLIST.current)].name, sizeof(Str31));
    else
        prevHERO[0] = 0;
}

void MainScreen::OpenEffect()
{
    // Fades in from wherever the intros left the brightness.
    if (Brightness_GL() < 255) {
        Brighter_GL(16);
        FlushToScreen();
        WaitTicks(1);
        return;
    }
    AdvanceScreenState();
}

void MainScreen::Main()
{
    // A game, the hero settings or a question draw over the screen: it is
    // painted again afterwards, and otherwise only when its list changes.
    if (ServeTestRun(&gameSCREEN)) stale = 1;
    if (CountFrame() || applQUIT || KeyEvent(kEscapeKeyCode, -1)) {
        CloseScreen();
        return;
    }
    // The hero list from the keyboard: the arrows select, N makes a new hero,
    // Return opens the selected hero's settings, Delete removes it.
    SInt16 pick = heroLIST.current;
    if (AutoKeyEvent(kUpArrowKeyCode)) pick = SInt16(pick <= 0 ? 0 : pick - 1);
    if (AutoKeyEvent(kDownArrowKeyCode))
        pick = SInt16(std::min<SInt16>(SInt16(pick + 1), SInt16(heroLIST.Count() - 1)));
    if (pick != heroLIST.current && pick >= 0) {
        SelectHero(pick);
        RememberSelectedHero();
        stale = 1;
    }
    if (KeyEvent(kNKeyCode, 0) || KeyEvent(kNKeyCode, mac::shiftKey)) {
        NewHero(0);
        RememberSelectedHero();
        stale = 1;
    } else if (heroLIST.current >= 0 && (KeyEvent(kReturnKeyCode, -1) || KeyEvent(kEnterKeyCode, -1))) {
        heroFILE.Configure(0, 0);
        stale = 1;
    } else if (heroLIST.current >= 0 && (KeyEvent(kDeleteKeyCode, -1) || KeyEvent(kForwardDeleteKeyCode, -1))) {
        DeleteHero();
        RememberSelectedHero();
        stale = 1;
    }
    // Asked to quit while the hero settings were open: they ended as Cancel
    // and the screen closes at once.
    if (applQUIT) {
        CloseScreen();
        return;
    }
    if (stale) Draw();
    FlushToScreen();
    WaitTicks(1);
}

void MainScreen::CloseEffect() { AdvanceScreenState(); }

// ---- Colour cursors ---------------------------------------------------------

void SetCCursor2(mac::CCrsrHandle cursor, UInt8 force)
{
    if (!cursor) return;
    if (cursor == currentCURS && force) {
        // Through the arrow, so the window system takes the cursor afresh; it
        // is shown however many levels it was hidden.
        if (mac::CursorIsVisible()) mac::HideCursor();
        mac::SetThemeCursor(mac::kThemeArrowCursor);
        mac::SetCCursor(cursor);
        while (!mac::CursorIsVisible()) mac::ShowCursor();
        return;
    }
    mac::SetCCursor(cursor);
    currentCURS = cursor;
}

void AnimateEndWater() {}
