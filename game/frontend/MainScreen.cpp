// The main screen.
#include "game/frontend/MainScreen.h"

#include "game/frontend/FrontEnd.h"
#include "game/frontend/IdleDemo.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/OpenGL.h"
#include "game/render/GameClock.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/Startup.h"
#include "game/shell/TestRun.h"
#include "platform/Fonts.h"
#include "platform/OSUtils.h"

// ---- The main screen --------------------------------------------------------

MainScreen mainSCREEN;

namespace {

constexpr mac::RGBColor kBlack{0, 0, 0};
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
    SetFont(
        "\xA5"
        "BlackChancery"_p,
        56, 0);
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
    CheckIdleDemo();
    if (stale) Draw();
    FlushToScreen();
    WaitTicks(1);
}

void MainScreen::CloseEffect()
{
    AdvanceScreenState();
}

void MainMenus() {}
