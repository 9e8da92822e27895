// The main screen.
#include "game/frontend/MainScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/app/Demo.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/Keys.h"
#include "engine/app/OpenGL.h"
#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/core/Version.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/frontend/Choosers.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/IdleDemo.h"
#include "game/frontend/WidgetPictures.h"
#include "game/creatures/PouringWater.h"
#include "game/hero/HeroStates.h"
#include "game/render/Drawers.h"
#include "game/render/GameClock.h"
#include "game/render/GameFrame.h"
#include "game/render/HeroDraw.h"
#include "game/render/Ripple.h"
#include "game/render/ScreenEffects.h"
#include "game/render/SunMoonStars.h"
#include "game/rooms/Doors.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomChooser.h"
#include "game/frontend/Training.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "game/shell/TestRun.h"
#include "platform/Fonts.h"
#include "platform/OSUtils.h"
#include "platform/Time.h"

// ---- The main screen --------------------------------------------------------

MainScreen mainSCREEN;
UInt8 recordDEMO = 0;
RippleInfo ripInfo[kMoatBands];
ScrollLayer mainCLOUDS{};

namespace {

constexpr mac::RGBColor kBlack{0, 0, 0};

constexpr const unsigned char* kNoHeroText =
    "There is no hero to play with.  Select one in the list, or make one with \"New Hero\"."_p;
constexpr mac::RGBColor kPanel{0x1000, 0x1400, 0x2C00};
constexpr mac::RGBColor kGold{0xF000, 0xC800, 0x5000};
constexpr mac::RGBColor kPale{0xD000, 0xD800, 0xF000};

// Where the scene's pictures wait in the effects pixmap, which nothing else
// uses outside play: the drawbridge's sheet at the top, the clouds and the
// button faces below it.
constexpr SInt16 kCloudsTop = 240;
constexpr SInt16 kButtonFacesTop = kCloudsTop + kMainCloudsHeight + 4;
// The clouds show across the upper sky; they drift a pixel every few ticks.
constexpr Rect kCloudsDest{24, 0, 24 + kMainCloudsHeight, 640};
constexpr UInt8 kCloudTicks = 4;
// The drawbridge stands in the gate and comes down across the moat.
constexpr SInt16 kBridgeWidth = 64, kBridgeHeight = 96;
constexpr Rect kBridgeRect{kMainMoatBottom - kBridgeHeight, kMainGateLeft, kMainMoatBottom,
                           kMainGateLeft + kBridgeWidth};
// The title hero stands on the path before the bridge.
constexpr SInt16 kHeroCentre = 304, kHeroFeet = 420;
// The two torches beside the gate.
constexpr Point kTorchPlaces[2] = {{262, 266}, {262, 374}};
// The panels: the heroes on the left, the skills on the right, the buttons
// along the bottom.
constexpr Rect kListPanel{104, 8, 300, 252};
constexpr Rect kSkillPanel{104, 476, 216, 628};
constexpr SInt16 kSkillTop = 134, kSkillPitch = 20;
constexpr SInt16 kButtonsTop = 446, kButtonsLeft = 20;
// Under the skills: the "Record Demo" box and, below it, "Demos".
constexpr Rect kDemoPanel{228, 476, 300, 628};
constexpr Rect kRecordBox{240, 488, 256, 504};
constexpr SInt16 kDemosTop = 266;

// Key codes as key events carry them (in the message's second byte).
constexpr SInt32 kUpArrowKeyCode = 0x7E00, kDownArrowKeyCode = 0x7D00, kLeftArrowKeyCode = 0x7B00,
                 kRightArrowKeyCode = 0x7C00;
constexpr SInt32 kNKeyCode = 0x2D00, kReturnKeyCode = 0x2400, kEnterKeyCode = 0x4C00, kDeleteKeyCode = 0x3300,
                 kForwardDeleteKeyCode = 0x7500, kSpaceKeyCode = 0x3100, kGKeyCode = 0x0500, kHKeyCode = 0x0400,
                 kDKeyCode = 0x0200, kRKeyCode = 0x0F00;

GH3Buttons mainRow;
GH3Radios skillRadios;
GH3Buttons demosRow;
GH3CheckList recordBox;
UInt8 cloudTick = 0;
UInt8 lastPadUp = 0, lastPadDown = 0, lastPadClick = 0, lastPadJump = 0;

void SetFont(const unsigned char* name, SInt16 size, mac::StyleParameter face)
{
    SInt16 font = 0;
    mac::GetFNum(name, &font);
    mac::TextFont(font);
    mac::TextSize(size);
    mac::TextFace(face);
}

void DrawCentred(const unsigned char* text, SInt16 h, SInt16 v)
{
    mac::MoveTo(SInt16(h - mac::StringWidth(text) / 2), v);
    mac::DrawString(text);
}

Rect Shifted(const Rect& r)
{
    Rect out = r;
    mac::OffsetRect(&out, mainRECT.left, mainRECT.top);
    return out;
}

void PlaceMainPictures()
{
    if (!grafxFILE.open) return;
    PushFile();
    SwitchFile(&grafxFILE);
    Str255 name;
    const auto place = [&name](const char* sheet, mac::PixMapHandle pixMap, SInt16 v) {
        CToPStr(sheet, name);
        PlaceSheet(name, pixMap, 0, v);
    };
    place(kMainCastlePict, backPMAP, 0);
    place("Drawbridge", fxStuffPMAP, 0);
    place(kMainCloudsPict, fxStuffPMAP, kCloudsTop);
    place(kMainButtonsPict, fxStuffPMAP, kButtonFacesTop);
    PopFile();
}

// The scene's sprites as the screen opens: the torches lit, the drawbridge
// raised (off; the frame draws its first picture), the hero in his stance.
void SetUpScene()
{
    for (SInt8 n = 0; n < SInt8(std::size(kTorchPlaces)); ++n) {
        SpriteGH& torch = _TORCH[UInt32(n)];
        torch.Reset();
        StartAction(torch, flameFRAME_ID);
        torch.frameIndex = SInt8(n % 3);
        CentreSprite(torch, kTorchPlaces[n].h, kTorchPlaces[n].v);
        torch.clipRect = mainRECT;
        torch.Activate();
    }
    DOOR.Reset();
    StartAction(DOOR, drawbridgeFRAME_ID);
    DOOR.pixMap = fxStuffPMAP;
    DOOR.rect = kBridgeRect;
    DOOR.clipRect = mainRECT;
    DOOR.on = 0;

    Hero& hero = HERO;
    hero.Reset();
    hero.on = 1;
    hero.rect = Rect{SInt16(kHeroFeet - 32), SInt16(kHeroCentre - 10), kHeroFeet, SInt16(kHeroCentre + 10)};
    hero.clipRect = mainRECT;
    hero.entryChoice = 0;
    hero.stanceTarget = 2;
    hero.fadeLevel = 32;
    hero.stepVolume = 255;
    hero.spriteColor.Reset();
    SetHeroAction(stanceFRAME_ID, 2, 0, -1);
    hero.facing = 0;
    hero.lookup = heroFILE.colorTable;
    hero.Activate();
    mainScreenMode = 0;

    for (int i = 0; i < kMoatBands; ++i) {
        ripInfo[i].Init();
        ripInfo[i].target = SInt16(i < 5 ? i + 1 : 5);
        ripInfo[i].scale = 256;
    }
    mainCLOUDS.pict = Rect{kCloudsTop, 0, SInt16(kCloudsTop + kMainCloudsHeight), kMainCloudsWidth};
    mainCLOUDS.dest = kCloudsDest;
    mainCLOUDS.Init(mainCLOUDS.position);
}

void MakeWidgets()
{
    mainRow.Init(0, &buttonSND, &buttonSND, 0);
    mainRow.pictMap = fxStuffPMAP;
    mainRow.QuickClick(0);
    mainRow.Sticky(1);
    mainRow.TurnOff(0);
    for (SInt16 i = 0; i < kMainButtonCount; ++i) {
        Rect r{kButtonsTop, SInt16(kButtonsLeft + i * kMainButtonPitch), SInt16(kButtonsTop + kMainButtonHeight),
               SInt16(kButtonsLeft + i * kMainButtonPitch + kMainButtonWidth)};
        r = Shifted(r);
        mainRow.Add(&r);
        Rect face = MainButtonPict(i);
        mac::OffsetRect(&face, 0, kButtonFacesTop);
        mainRow.SetPict(UInt8(i), &face);
        Str255 word;
        CToPStr(kMainButtonWords[i], word);
        mainRow.SetText(i, word);
    }
    mainRow.TurnOn(0);
    mainRow.GoTo(kChoosePlay, 0);
    mainButtons = &mainRow;

    skillRadios.Init(0, &checkboxSND, &checkboxSND, 0);
    skillRadios.pictMap = specPMAP;
    skillRadios.font = genevaFONT;
    skillRadios.fontSize = 12;
    skillRadios.TurnOff(0);
    for (SInt16 i = 0; i < GH3Radios::kSkills; ++i) {
        Rect box{SInt16(kSkillTop + i * kSkillPitch), SInt16(kSkillPanel.left + 8),
                 SInt16(kSkillTop + i * kSkillPitch + 16), SInt16(kSkillPanel.right - 8)};
        box = Shifted(box);
        skillRadios.Add(&box);
        skillRadios.SetPict(UInt8(i), &kCheckboxPict);
        skillRadios.SetText(i, GH3Radios::kSkillNames[i]);
    }
    skillRadios.TurnOn(0);
    skillRadios.Deselect();
    mainRadios = &skillRadios;

    // "Record Demo" as it was left, and "Demos" under it.
    recordBox.Init(0, &checkboxSND, &checkboxSND, 0);
    recordBox.pictMap = specPMAP;
    recordBox.TurnOff(0);
    Rect box = Shifted(kRecordBox);
    recordBox.Add(&box);
    recordBox.SetPict(0, &kCheckboxPict);
    recordBox.SetText(0, "Record Demo"_p);
    recordBox.state[0] = recordDEMO;
    recordBox.TurnOn(0);
    recordBox.Deselect();
    demosRow.Init(0, &buttonSND, &buttonSND, 0);
    demosRow.pictMap = otherPMAP;
    demosRow.QuickClick(0);
    demosRow.Sticky(1);
    demosRow.TurnOff(0);
    const SInt16 demosLeft = SInt16((kDemoPanel.left + kDemoPanel.right - kMainButtonWidth) / 2);
    Rect demos = Shifted(
        Rect{kDemosTop, demosLeft, SInt16(kDemosTop + kMainButtonHeight), SInt16(demosLeft + kMainButtonWidth)});
    demosRow.Add(&demos);
    demosRow.SetPict(0, &kDemosButtonPict);
    demosRow.SetText(0, "Demos"_p);
    demosRow.TurnOn(0);
    demosRow.Deselect();

    // The hero list on its panel, drawn into the build pixmap.
    heroLIST.SetPixMap(buildPMAP);
    heroLIST.Place(Shifted(kListPanel));
}

// The selected hero's skill, or mainSkill without one.
SInt8 CurrentSkill()
{
    return heroLIST.current >= 0 ? heroFILE.skill : mainSkill;
}

// The skill boxes show the current skill.
void ShowSkill()
{
    const SInt8 skill = CurrentSkill();
    for (SInt16 i = 0; i < skillRadios.Size(); ++i) skillRadios.state[UInt32(i)] = i == skill ? 1 : 0;
}

void StartMusic()
{
    static const unsigned char kTrack[] = "\x08Main.ogg";
    if (mainMUSIC.Playing() && std::memcmp(mainMUSIC.name, kTrack, sizeof kTrack - 1) == 0) return;
    if (!PlayScreenMusic("Main.ogg", 1)) return;
    // The track goes with the picture when a game fades the screen out
    // (FadeOut_GH stops the music only once it follows the fader).
    musicFade = 1;
}

void DrawSkills()
{
    for (const Rect& r : {kSkillPanel, kDemoPanel}) {
        const Rect panel = Shifted(r);
        mac::RGBForeColor(&kPanel);
        mac::PaintRect(&panel);
        mac::RGBForeColor(&kGold);
        mac::FrameRect(&panel);
    }
    // The record box's words, right of it.
    const Rect box = Shifted(kRecordBox);
    SetFont("Geneva"_p, 12, 0);
    mac::RGBForeColor(&kPale);
    mac::MoveTo(SInt16(box.right + 6), SInt16(box.bottom - 3));
    mac::DrawString("Record Demo"_p);
}

void DrawWidgets()
{
    if (!buildPMAP) return;
    PushTextParams();
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    mac::RGBForeColor(&kGold);
    SetFont(
        "\xA5"
        "BlackChancery"_p,
        48, 0);
    DrawCentred("Gloamhold 3"_p, SInt16((mainRECT.left + mainRECT.right) / 2), SInt16(mainRECT.top + 72));
    DrawSkills();
    // The version, small, in the corner.
    Str255 version{}, text{};
    NumVersion number{};
    GetApplicationVersion(&number, version, 0);
    CopyString("Version "_p, text);
    AddString(version, text);
    SetFont("Geneva"_p, 9, 0);
    mac::RGBForeColor(&kPale);
    mac::MoveTo(SInt16(mainRECT.right - 8 - mac::StringWidth(text)), SInt16(mainRECT.top + 14));
    mac::DrawString(text);
    mac::RGBForeColor(&kBlack);
    PopPort();
    PopTextParams();
    heroLIST.SetPixMap(buildPMAP);
    heroLIST.Draw();
    if (heroLIST.Count() == 0) {
        PushTextParams();
        PushPort();
        SetPort_PixMap(buildPMAP, nullptr);
        SetFont("Geneva"_p, 12, 0);
        mac::RGBForeColor(&kPale);
        const Rect panel = Shifted(kListPanel);
        DrawCentred("No heroes yet."_p, SInt16((panel.left + panel.right) / 2), SInt16(panel.top + 56));
        mac::RGBForeColor(&kBlack);
        PopPort();
        PopTextParams();
    }
    mainRow.drawMap = skillRadios.drawMap = demosRow.drawMap = recordBox.drawMap = buildPMAP;
    DrawListLooks(mainRow, [](SInt16 i) { mainRow.DrawButton(i, 32); });
    DrawListLooks(skillRadios, [](SInt16 i) { skillRadios.DrawRadio(i, 32); });
    DrawListLooks(demosRow, [](SInt16 i) { demosRow.DrawButton(i, 32); });
    DrawListLooks(recordBox, [](SInt16 i) { recordBox.DrawCheckbox(i, 32); });
}

// A picture of a pixmap over the frame, the key colour left out.
void Over(mac::PixMapHandle from, const Rect& src, const Rect& dst)
{
    if (!from || !buildPMAP || src.right <= src.left) return;
    CopySprite(from, buildPMAP, nullptr, &src, &dst, &mainRECT, 1, -1, nullptr, nullptr, 0, 0, 0, nullptr);
}

// "Record Demo" on or off.
void ToggleRecordDemo()
{
    recordDEMO = recordDEMO ? 0 : 1;
    if (recordBox.Size() > 0) {
        recordBox.state[0] = recordDEMO;
        recordBox.Draw(0);
    }
}

// The hero list from the keyboard and the pad: one step up or down.
void StepHero(SInt16 dir)
{
    if (heroLIST.Count() == 0) return;
    const SInt16 pick = SInt16(std::clamp<SInt16>(SInt16(heroLIST.current + dir), 0, SInt16(heroLIST.Count() - 1)));
    if (pick == heroLIST.current) return;
    SelectHero(pick);
    mainSCREEN.RememberSelectedHero();
    ShowSkill();
}

// The hero list's mouse (clicks, its arrows and bar; the wheel comes through
// its handler): a row it selects becomes the selected hero.
void HeroListMouse()
{
    SInt16 row = -1;
    heroLIST.Events(6, nullptr, &row);
    if (row < 0 || row == heroLIST.current) return;
    SelectHero(row);
    mainSCREEN.RememberSelectedHero();
    ShowSkill();
}

// "Play" with "Record Demo" on: the room chosen, the game recorded there,
// the demo saved.
void RecordDemo()
{
    Str255 room{};
    CopyString(demoINFO.levelName, room);
    if (!GoToLevelDialog(room)) return;
    const UInt8 n = std::min<UInt8>(room[0], sizeof demoINFO.levelName - 1);
    std::memcpy(demoINFO.levelName + 1, room + 1, n);
    demoINFO.levelName[0] = n;
    HideInterface();
    FadeOut_GH(1);
    mainDEMO.Record();
    OpenScreen(&gameSCREEN, false);
    // The game's quit has saved it (or the player declined) unless it ended
    // otherwise.
    if (mainDEMO.GetState() == Demo::kRecording) SaveDemo();
    mainDEMO.Stop();
    mainDEMO.Reset();
}

// "Demos": one chosen and played; the hero selected before comes back.
void PlayChosenDemo()
{
    OpenDemoFolder();
    if (!ChooseDemo(mainWIND, &demoINFO)) return;
    PlayDemo();
    CloseFile(&demoFILE);
    RestoreHeroAfterDemo();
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
    inputsLOCK = 0;
    gamePLAY = 0;
    lastPadUp = lastPadDown = lastPadClick = lastPadJump = 0;
    UInt32 now = 0;
    mac::GetDateTime(&now);
    mac::DateTimeRec today{};
    mac::SecondsToDate(now, &today);
    halloweenMODE = today.month == 10 && today.day >= 25 ? 1 : 0;
    // The heroes on disk with their scores, the last one played selected
    // again (also after a demo, whose profile heroFILE then holds).
    BuildHeroList();
    if (prevHERO[0]) {
        const SInt16 n = heroLIST.SelectEntryString(prevHERO, 0);
        if (n >= 0) SelectHero(n);
    }
    // The widgets of the screens opened from here draw from the sheets.
    PlaceGamePictures();
    PlaceMainPictures();
    // The sky of every room outside: the four skies blended by the clock.
    mainLEVEL.SetXY(0, 0);
    SetupDefaultSkyMap(0);
    SetUpScene();
    MakeWidgets();
    ShowSkill();
    StartMusic();
    GraphicsLoop_Main();
}

void MainScreen::OpenEffect()
{
    // Fades in from wherever the intros or the game left the brightness.
    FadeScreenIn();
}

void MainScreen::RememberSelectedHero()
{
    if (heroLIST.current >= 0)
        std::memcpy(prevHERO, heroLIST.entries[size_t(heroLIST.current)].name, sizeof(Str31));
    else
        prevHERO[0] = 0;
}

void MainScreenChoose(SInt16 choice)
{
    if (inputsLOCK) return;
    switch (choice) {
    case kChoosePlay:
    case kChooseTraining:
        if (choice == kChoosePlay && recordDEMO && heroLIST.current >= 0 && !HERO.entryChoice) {
            mainSCREEN.RememberSelectedHero();
            RecordDemo();
            break;
        }
        // A game needs a hero: without one the player is told how to get
        // one. The hero turns and goes, the input locked meanwhile (a second
        // press then does nothing). For play the drawbridge comes down first.
        if (heroLIST.current < 0) {
            Beep();
            AlertDialog(kNoHeroText, nullptr, "OK"_p);
            ResetFPSTimer();
            return;
        }
        if (HERO.entryChoice) return;
        mainSCREEN.RememberSelectedHero();
        inputsLOCK = 1;
        HERO.entryChoice = choice == kChoosePlay ? 1 : 2;
        if (choice == kChoosePlay) {
            DOOR.frameIndex = 0;
            DOOR.stepCount = 0;
            DOOR.on = 1;
            DOOR.Activate();
        }
        break;
    case kChooseNewHero:
        NewHero(0);
        mainSCREEN.RememberSelectedHero();
        break;
    case kChooseHeroPrefs:
        if (heroLIST.current >= 0) heroFILE.Configure(0, 0);
        break;
    case kChooseDelete:
        if (heroLIST.current >= 0) {
            DeleteHero();
            mainSCREEN.RememberSelectedHero();
        }
        break;
    case kChooseQuit:
        mainSCREEN.RememberSelectedHero();
        CloseScreen();
        break;
    case kChooseDemos: PlayChosenDemo(); break;
    default: break;
    }
    HERO.lookup = heroFILE.colorTable;
    ShowSkill();
    // Back from a screen of its own: the frame clock starts afresh.
    ResetFPSTimer();
}

void PickMainSkill(SInt8 skill)
{
    if (skill < 0 || skill > 3) return;
    if (heroLIST.current < 0) {
        mainSkill = skill;
    } else if (skill != heroFILE.skill && !heroFILE.noSave) {
        // The profile at the new skill, saved; its row follows.
        heroFILE.Load(nullptr, char(skill), 0);
        SaveHeroReported(heroFILE);
        heroLIST.UpdateEntry(heroLIST.current, &heroFILE);
        HERO.lookup = heroFILE.colorTable;
    }
    ShowSkill();
}

void NextVideoMode()
{
    if (heroLIST.current < 0 || heroFILE.noSave) return;
    // Normal, grayscale, sepia, black and white; then the same mirrored.
    const UInt8 unlocked[4] = {1, PREFS.grayscaleUnlock, PREFS.sepiaUnlock, PREFS.blackWhiteUnlock};
    SInt32 n = heroFILE.videoMode + (heroFILE.videoFlipH ? 4 : 0);
    const SInt32 count = PREFS.mirrorUnlock ? 8 : 4;
    for (SInt32 tries = 0; tries < count; ++tries) {
        n = (n + 1) % count;
        if (unlocked[n % 4]) break;
    }
    const SInt8 mode = SInt8(n % 4);
    const UInt8 flip = n >= 4 ? 1 : 0;
    if (mode == heroFILE.videoMode && flip == heroFILE.videoFlipH) return;
    heroFILE.videoMode = mode;
    heroFILE.videoFlipH = flip;
    SaveHeroPrefsReported(heroFILE);
}

void MainScreen::Main()
{
    // A test run plays from here, between two frames.
    ServeTestRun(&gameSCREEN);
    // So does the room asked for on the command line, once.
    if (startRoomNAME[0] && heroLIST.current >= 0) {
        CopyString(startRoomNAME, gotoLevelNAME);
        startRoomNAME[0] = 0;
        helpSYST.EnableAll();
        OpenScreen(&gameSCREEN, false);
    } else if (startRoomNAME[0]) {
        // No hero to play it with: the request is dropped with a word,
        // rather than waiting unseen for the player to pick one.
        std::fprintf(stderr, "gloamhold3: --start-room \"%.*s\": no hero is selected; make or pick one first\n",
                     int(startRoomNAME[0]), reinterpret_cast<const char*>(startRoomNAME + 1));
        startRoomNAME[0] = 0;
    }
    if (CountFrame() || applQUIT) {
        CloseScreen();
        return;
    }
    BeginScreenFrame();

    // The keys: the arrows select a hero (up and down) or a button (left and
    // right), N makes a new hero, Return opens the selected hero's settings,
    // Delete removes him, Space presses the current button; G and H held
    // together switch the video mode. Escape does nothing here.
    SInt16 choice = -1;
    UInt8 press = 0;
    if (!inputsLOCK) {
        if (AutoKeyEvent(kUpArrowKeyCode)) StepHero(-1);
        if (AutoKeyEvent(kDownArrowKeyCode)) StepHero(1);
        if (AutoKeyEvent(kLeftArrowKeyCode) && mainRow.Previous()) mainRow.AlignMouse();
        if (AutoKeyEvent(kRightArrowKeyCode) && mainRow.Next()) mainRow.AlignMouse();
        if (KeyEvent(kNKeyCode, 0) || KeyEvent(kNKeyCode, mac::shiftKey))
            choice = kChooseNewHero;
        else if (KeyEvent(kReturnKeyCode, -1) || KeyEvent(kEnterKeyCode, -1))
            choice = kChooseHeroPrefs;
        else if (KeyEvent(kDeleteKeyCode, -1) || KeyEvent(kForwardDeleteKeyCode, -1))
            choice = kChooseDelete;
        else if (KeyEvent(kSpaceKeyCode, -1))
            press = 1;
        else if (KeyEvent(kDKeyCode, 0) || KeyEvent(kDKeyCode, mac::shiftKey))
            choice = kChooseDemos;
        if (KeyEvent(kRKeyCode, 0) || KeyEvent(kRKeyCode, mac::shiftKey)) ToggleRecordDemo();
        if ((KeyEvent(kGKeyCode, -1) && KeyDown(KeyNumberFromCode(kHKeyCode >> 8))) ||
            (KeyEvent(kHKeyCode, -1) && KeyDown(KeyNumberFromCode(kGKeyCode >> 8))))
            NextVideoMode();
        // The pad: left and right move along the row, up and down through
        // the heroes (once per push), fire or action presses the button,
        // jump picks the next skill.
        SInt8 dir = 0;
        UInt8 padClick = 0;
        mainRow.CheckInputs(padClick, dir, 0);
        if (padClick && !lastPadClick) press = 1;
        lastPadClick = padClick;
        if (dir < 0 && !lastPadUp) StepHero(-1);
        if (dir > 0 && !lastPadDown) StepHero(1);
        lastPadUp = dir < 0;
        lastPadDown = dir > 0;
        // The pad's jump button steps to the next skill, once a push.
        if (heroINPUT.jump && !lastPadJump) PickMainSkill(SInt8((CurrentSkill() + 1) % 4));
        lastPadJump = heroINPUT.jump;
        HeroListMouse();
        const SInt16 clicked = mainRow.CheckClick(press, nullptr);
        if (choice < 0 && clicked >= 0) choice = clicked;
        const SInt16 skill = skillRadios.CheckClick(0, nullptr);
        if (skill >= 0) PickMainSkill(SInt8(skill));
        if (recordBox.CheckClick(0, nullptr) == 0) ToggleRecordDemo();
        if (choice < 0 && demosRow.CheckClick(0, nullptr) == 0) choice = kChooseDemos;
    }
    if (choice >= 0) MainScreenChoose(choice);
    // Asked to quit while the hero settings were open: they ended as Cancel
    // and the screen closes at once.
    if (applQUIT || GetScreenState() != 1) {
        if (applQUIT) CloseScreen();
        return;
    }

    ScreenAnimationTick(AnimationLoop_Main);
    CheckIdleDemo();
    GraphicsLoop_Main();
    FinishScreenFrame();
}

void MainScreen::CloseEffect()
{
    AdvanceScreenState();
}

void MainScreen::Close()
{
    // The widgets go; the screen opens them again.
    mainButtons = nullptr;
    mainRadios = nullptr;
    mainRow.Dispose();
    skillRadios.Dispose();
    demosRow.Dispose();
    recordBox.Dispose();
}

void MainScreen::Events()
{
    SInt16 menu = 0, item = 0;
    if (MenuEvent(&menu, &item) || applQUIT) MainMenus();
}

void MainMenus()
{
    SInt16 menu = 0, item = 0;
    const bool chosen = MenuEvent(&menu, &item);
    if (gamePLAY) {
        // In play the game asks before it ends.
        if (applQUIT) gameQUIT = 1;
        return;
    }
    if (applQUIT) {
        if (GetCurrentScreen() == &mainSCREEN) CloseScreen();
        return;
    }
    if (!chosen || menu != 129 || GetCurrentScreen() != &mainSCREEN) return;
    switch (item) {
    case 1: MainScreenChoose(kChooseNewHero); break;
    case 2: MainScreenChoose(kChooseHeroPrefs); break;
    case 3: MainScreenChoose(kChooseDelete); break;
    default: break;
    }
}

void AnimationLoop_Main()
{
    STEP(SetSpriteOldRects());
    STEP(DayNightProcess());
    TraceStep("ScrollClouds", [] {
        if (++cloudTick < kCloudTicks) return;
        cloudTick = 0;
        mainCLOUDS.Scroll(1, 0);
    });
    STEP(AnimateHero());
    STEP(AnimateDoor());
    STEP(AnimateStars());
    STEP(AnimateTorches());
    for (RippleInfo& band : ripInfo) STEP(AdvanceRipple(&band));
}

void GraphicsLoop_Main()
{
    if (!buildPMAP) return;
    const Rect screen = mainRECT;
    const Rect sky{0, 0, SInt16(screen.bottom - screen.top), SInt16(screen.right - screen.left)};
    DrawScreenSky();
    if (mainCLOUDS.src1.right > mainCLOUDS.src1.left) Over(fxStuffPMAP, mainCLOUDS.src1, Shifted(mainCLOUDS.dst1));
    if (mainCLOUDS.src2.right > mainCLOUDS.src2.left) Over(fxStuffPMAP, mainCLOUDS.src2, Shifted(mainCLOUDS.dst2));
    Over(backPMAP, sky, screen);
    // The moat in six bands, each bent by its own ripple.
    if (backPMAP) {
        const SInt16 band = (kMainMoatBottom - kMainMoatTop) / kMoatBands;
        for (int i = 0; i < kMoatBands; ++i) {
            const Rect src{SInt16(kMainMoatTop + i * band), 0, SInt16(kMainMoatTop + (i + 1) * band), sky.right};
            const Rect dst = Shifted(src);
            RippleBits(backPMAP, buildPMAP, nullptr, &src, &dst, &screen, &ripInfo[i], nullptr, 0);
        }
    }
    SetSpriteDrawRects_GH();
    if (DOOR.on) {
        DrawDoor();
    } else if (const Frame* raised = frameLIST[drawbridgeFRAME_ID]) {
        Over(fxStuffPMAP, raised->frameRect, Shifted(kBridgeRect));
    }
    Rect clip = screen;
    DrawTorches(&clip);
    DrawHero();
    DrawWidgets();
    CheckMainDate();
    FlushToScreen_GH();
}
