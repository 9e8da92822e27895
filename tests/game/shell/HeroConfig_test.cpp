// The hero configuration screen's rules: name typing, the name commit
// against the heroes folder, key capture with its conflicts, and the slot
// rectangles' one-time mapping.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>
#include <cstdlib>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/Menus.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PixMaps.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/WidgetPictures.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "game/shell/HeroConfig.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/Events.h"
#include "tests/Strict.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/ColorPicker.h"
#include "platform/GL.h"
#include "tests/engine/ShownFrame.h"
#include "platform/Reporter.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/game/HeroFixture.h"
#include "tests/game/VirtualPad.h"
#include "engine/app/InputDevices.h"
#include "engine/gfx/PixelTools.h"
#include "game/shell/InputHooks.h"

namespace {

using filetest::Text;

void SetName(HeroFile& hero, const std::string& s)
{
    hero.spec.name[0] = UInt8(s.size());
    s.copy(reinterpret_cast<char*>(hero.spec.name + 1), s.size());
}

// The slot rectangles are mapped onto the panel once per run of the game:
// a test that maps them puts the unmapped ones back when it ends.
struct ConfigRectsKept {
    ConfigRectsKept()
    {
        std::memcpy(keys, configKeyRECT, sizeof keys);
        std::memcpy(colours, heroColorRECT, sizeof colours);
    }
    ~ConfigRectsKept()
    {
        std::memcpy(configKeyRECT, keys, sizeof keys);
        std::memcpy(heroColorRECT, colours, sizeof colours);
        keyRectsMapped = mapped;
    }
    Rect keys[kNumConfigKeys];
    Rect colours[kNumHeroColors];
    UInt8 mapped = keyRectsMapped;
};

constexpr UInt8 kDelete = 0x33, kReturn = 0x24, kLetterA = 0x00;
constexpr SInt16 kNumberA = 7, kNumberX = 0, kNumberSpace = 54, kNumberCapsLock = 62;

class HeroConfigTest : public herotest::HeroProfileTest {
protected:
    void SetUp() override
    {
        HeroProfileTest::SetUp();
        session.editing = 1;
        session.nameState = kNameEditing;
        configLastSound = nullptr;
    }

    filetest::TempFolder folder;
    filetest::ScopedEnv home{"GH3_HOME", folder.path().c_str()};
    ConfigSession session;
};

TEST_F(HeroConfigTest, CommittingTheNameOfAnExistingHeroIsRefused)
{
    HeroFile perrin;
    perrin.New(kSkillNovice);
    NewHeroFile(&perrin, "Perrin"_p, 0, nullptr);
    CloseFile(&perrin);  // no dangling record in the open-file list
    ASSERT_EQ(mac::ReporterCount(), 0);

    SetName(hero, "Perrin");
    session.result = kConfigSave;  // "Save" clicked while editing
    EXPECT_FALSE(ConfigCommitName(session, hero));
    EXPECT_EQ(configLastSound, &barrierSND[0]) << "the refusal sound";
    EXPECT_EQ(session.nameState, kNameRed);
    EXPECT_EQ(session.result, kConfigNone) << "the screen stays open";
    EXPECT_EQ(session.editing, 1);

    for (const char* bad : {"", ".hidden"}) {
        SetName(hero, bad);
        configLastSound = nullptr;
        EXPECT_FALSE(ConfigCommitName(session, hero)) << bad;
        EXPECT_EQ(configLastSound, &barrierSND[0]) << bad;
    }

    SetName(hero, "Perrin the Bold");
    EXPECT_TRUE(ConfigCommitName(session, hero));
    EXPECT_EQ(configLastSound, &barrierSND[1]) << "the accept sound";
    EXPECT_EQ(session.editing, 0);
    EXPECT_EQ(session.nameState, kNameBlack);

    // Not editing: Return selects "Save" for the next pass.
    EXPECT_FALSE(ConfigCommitName(session, hero));
    EXPECT_EQ(session.pendingClick, 1);
    EXPECT_EQ(session.keyboardExit, 1);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(HeroConfigTest, TypingTheName)
{
    SetName(hero, "");
    EXPECT_TRUE(ConfigTypeKey(session, hero, 0, kDelete, 0));
    EXPECT_EQ(configLastSound, nullptr) << "deleting from an empty name does nothing";
    EXPECT_EQ(hero.spec.name[0], 0);

    const SInt32 beeps = mac::SysBeepCount();
    EXPECT_TRUE(ConfigTypeKey(session, hero, '.', 0x2F, 0)) << "a leading '.' is refused";
    EXPECT_TRUE(ConfigTypeKey(session, hero, 'P', kLetterA, mac::shiftKey));
    EXPECT_TRUE(ConfigTypeKey(session, hero, ':', 0x29, mac::shiftKey));
    EXPECT_FALSE(ConfigTypeKey(session, hero, 'q', 0x0C, mac::cmdKey));
    EXPECT_FALSE(ConfigTypeKey(session, hero, 'q', 0x0C, mac::alphaLock));
    EXPECT_FALSE(ConfigTypeKey(session, hero, '\r', kReturn, 0)) << "left to the commit";
    EXPECT_EQ(Text(hero.spec.name), "P");
    EXPECT_EQ(mac::SysBeepCount() - beeps, 2);
    ASSERT_NE(configLastSound, nullptr);
    EXPECT_TRUE(configLastSound >= configPencilSND && configLastSound < configPencilSND + 4) << "a pencil stroke";

    SetName(hero, std::string(31, 'n'));
    EXPECT_TRUE(ConfigTypeKey(session, hero, 'z', 0x06, 0));
    EXPECT_EQ(hero.spec.name[0], 31) << "a full name takes no more";
    EXPECT_EQ(mac::SysBeepCount() - beeps, 3);
    EXPECT_TRUE(ConfigTypeKey(session, hero, 0, kDelete, 0));
    EXPECT_EQ(hero.spec.name[0], 30);
    EXPECT_EQ(configLastSound, &configEraserSND);

    session.editing = 0;  // an existing hero: typing does nothing
    EXPECT_FALSE(ConfigTypeKey(session, hero, 'z', 0x06, 0));
    EXPECT_EQ(hero.spec.name[0], 30);
}

// A new hero's name opens selected: the first character typed replaces the
// whole of it, Delete empties it, and a refused character leaves it as it was.
TEST_F(HeroConfigTest, TypingReplacesASelectedName)
{
    session.editing = 1;
    SetName(hero, "Perrin");
    session.nameSelected = 1;
    const SInt32 beeps = mac::SysBeepCount();
    EXPECT_TRUE(ConfigTypeKey(session, hero, ':', 0x29, mac::shiftKey));
    EXPECT_TRUE(ConfigTypeKey(session, hero, '.', 0x2F, 0)) << "it would begin the name";
    EXPECT_EQ(mac::SysBeepCount() - beeps, 2);
    EXPECT_EQ(Text(hero.spec.name), "Perrin");
    EXPECT_EQ(session.nameSelected, 1);
    EXPECT_TRUE(ConfigTypeKey(session, hero, 'B', 0x0B, mac::shiftKey));
    EXPECT_TRUE(ConfigTypeKey(session, hero, 'o', 0x1F, 0));
    EXPECT_EQ(Text(hero.spec.name), "Bo");
    EXPECT_EQ(session.nameSelected, 0);

    session.nameSelected = 1;
    EXPECT_TRUE(ConfigTypeKey(session, hero, 0, kDelete, 0));
    EXPECT_EQ(hero.spec.name[0], 0);
    EXPECT_EQ(configLastSound, &configEraserSND);
    EXPECT_EQ(session.nameSelected, 0);
}

TEST_F(HeroConfigTest, AKeyUsedByAnotherSlotIsRefused)
{
    ASSERT_EQ(SInt16(hero.keyNum[UInt32(kKeyLeft)]), kNumberA);
    UInt16 conflicts = 0;
    EXPECT_FALSE(ConfigAssignKey(hero, kKeyRight, kNumberA, &conflicts));
    EXPECT_EQ(conflicts, 1u << kKeyLeft);
    EXPECT_EQ(configLastSound, &barrierSND[0]);
    EXPECT_NE(SInt16(hero.keyNum[UInt32(kKeyRight)]), kNumberA) << "the slot keeps its key";

    // The slot's own key is no conflict.
    EXPECT_TRUE(ConfigAssignKey(hero, kKeyLeft, kNumberA, &conflicts));
    EXPECT_EQ(conflicts, 0u);
    EXPECT_EQ(configLastSound, &checkboxSND);

    EXPECT_TRUE(ConfigAssignKey(hero, kKeyRight, kNumberX, nullptr));
    EXPECT_EQ(hero.keyNum[UInt32(kKeyRight)], char(kNumberX));
    EXPECT_EQ(hero.keyChar[UInt32(kKeyRight)], 'x');

    // Two slots already share space after a hand-edited file: both flash.
    hero.keyNum[UInt32(kKeyUp)] = char(kNumberSpace);
    EXPECT_FALSE(ConfigAssignKey(hero, kKeyDown, kNumberSpace, &conflicts));
    EXPECT_EQ(conflicts, (1u << kKeyUp) | (1u << kKeyJump));

    configLastSound = nullptr;
    EXPECT_FALSE(ConfigAssignKey(hero, kKeyDown, kNumberCapsLock, &conflicts)) << "Caps Lock is never captured";
    EXPECT_FALSE(ConfigAssignKey(hero, kNumConfigKeys, kNumberX, &conflicts));
    EXPECT_EQ(configLastSound, nullptr);
}

TEST(HeroConfigRects, MappedOnceOnly)
{
    const ConfigRectsKept kept;
    const Rect before = configKeyRECT[kKeyJump];
    MapConfigRects(100, 40);
    MapConfigRects(100, 40);
    EXPECT_EQ(configKeyRECT[kKeyJump].left, before.left + 100);
    EXPECT_EQ(configKeyRECT[kKeyJump].top, before.top + 40);
    EXPECT_EQ(heroColorRECT[3].left, 272 + 100);
    EXPECT_STREQ(HeroColorWord(3), "hair");
}

TEST_F(HeroConfigTest, CaptureScanColoursCaretAndDefaults)
{
    mac::KeyMap keys = {};
    auto bytes = reinterpret_cast<UInt8*>(keys);
    EXPECT_EQ(ConfigHeldKey(keys), -1);
    bytes[62 >> 3] |= UInt8(0x80 >> (62 & 7));  // Caps Lock alone: nothing
    bytes[120 >> 3] |= UInt8(0x80 >> (120 & 7));
    EXPECT_EQ(ConfigHeldKey(keys), -1);
    bytes[121 >> 3] |= UInt8(0x80 >> (121 & 7));
    bytes[kNumberA >> 3] |= UInt8(0x80 >> (kNumberA & 7));
    EXPECT_EQ(ConfigHeldKey(keys), kNumberA) << "the lowest number wins";

    EXPECT_EQ(PackPickedColor({0xFFFF, 0, 0}), 0x7C00);
    EXPECT_EQ(PackPickedColor({0x0800, 0x07FF, 0xFFFF}), (1 << 10) | 31);

    SInt8 counter = 0;
    std::string shown;
    for (int i = 0; i < 18; ++i) shown += CaretShown(counter) ? '|' : ' ';
    EXPECT_EQ(shown, "||||     ||||     ");

    ASSERT_TRUE(ConfigAssignKey(hero, kKeyWeapon, kNumberX, nullptr));
    hero.hairColor = 0;
    ConfigDefaults(hero);
    HeroFile fresh;
    fresh.New(kSkillNovice);
    for (UInt32 i = 0; i < UInt32(kNumConfigKeys); ++i) EXPECT_EQ(hero.keyNum[i], fresh.keyNum[i]) << i;
    EXPECT_EQ(hero.hairColor, fresh.hairColor);
}

#ifdef GH3_PROGRAM_PATH
// The screen's own sounds come from the built game's data beside the program.
TEST(HeroConfigSounds, LoadedFromTheBuiltDataAndReleased)
{
    const auto sounds = std::filesystem::path(GH3_PROGRAM_PATH).parent_path() / "GH3 Audio.gh3data" / "Sounds";
    if (!std::filesystem::exists(sounds / "Interface" / "Eraser.aiff")) GH3_MISSING() << "no built data at " << sounds;
    char savedSounds[sizeof soundsFoldURL];
    std::memcpy(savedSounds, soundsFoldURL, sizeof soundsFoldURL);
    const auto savedPrefs = audioPREFS;
    audioPREFS.sampRate = 44100u << 16;
    audioPREFS.sampSize = 16;
    audioPREFS.stereo = 1;
    audioPREFS.initialized = 1;
    std::snprintf(soundsFoldURL, sizeof soundsFoldURL, "%s", sounds.c_str());

    LoadConfigSounds();
    for (SndCommand2& s : configPencilSND) EXPECT_NE(s.sampleHandle, nullptr);
    EXPECT_NE(configEraserSND.sampleHandle, nullptr);
    DisposeConfigSounds();
    for (SndCommand2& s : configPencilSND) EXPECT_EQ(s.sampleHandle, nullptr);
    EXPECT_EQ(configEraserSND.sampleHandle, nullptr);

    audioPREFS = savedPrefs;
    std::memcpy(soundsFoldURL, savedSounds, sizeof soundsFoldURL);
}

// The panel is the built "Hero Config" picture, centred on (320, 200).
TEST(HeroConfigPanel, FrameFromTheBuiltGraphics)
{
    const auto graphics = std::filesystem::path(GH3_PROGRAM_PATH).parent_path() / "GH3 Graphics";
    if (!std::filesystem::exists(graphics)) GH3_MISSING() << "no built data at " << graphics;
    mac::FSRef ref{};
    ASSERT_EQ(mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(graphics.c_str()), &ref, nullptr), mac::noErr);
    FileClass saved;
    saved = grafxFILE;
    grafxFILE.Init();
    ASSERT_EQ(mac::FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &grafxFILE.spec, nullptr), mac::noErr);
    ASSERT_EQ(OpenFile(&grafxFILE, 0, 0, 0), mac::noErr);

    Rect panel{};
    ASSERT_EQ(ConfigPanelFrame(&panel), mac::noErr);
    EXPECT_GT(panel.right - panel.left, 0);
    EXPECT_GT(panel.bottom - panel.top, 0);
    EXPECT_LE(std::abs((panel.left + panel.right) - 640), 1);
    EXPECT_LE(std::abs((panel.top + panel.bottom) - 400), 1);
    ConfigLayoutBoxes(panel);
    EXPECT_EQ(configBOX.nameRect.left, panel.left + 10);
    EXPECT_EQ(configBOX.nameRect.bottom - configBOX.nameRect.top, 26);
    EXPECT_EQ(configBOX.skillRect.top, configBOX.nameRect.bottom);

    CloseFile(&grafxFILE);
    grafxFILE = saved;
}

// ---- The screen's loop, driven tick by tick on the built graphics ----------

using enginewindowtest::kWinLeft;
using enginewindowtest::kWinTop;

// What the player does, one step per tick the screen waits; with no step
// left the program is asked to quit after a while, so no loop runs away.
std::vector<std::function<void()>> playerScript;
int idleTicks = 0;
void RunStep()
{
    if (playerScript.empty()) {
        if (++idleTicks > 400) applQUIT = 1;
        return;
    }
    idleTicks = 0;
    auto step = playerScript.front();
    playerScript.erase(playerScript.begin());
    step();
}

UInt16 PixelValue(mac::PixMapHandle pm, SInt16 h, SInt16 v)
{
    return reinterpret_cast<UInt16*>((*pm)->baseAddr + v * ((*pm)->rowBytes & 0x7FFF))[h];
}
bool IsRed(UInt16 p) { return ((p >> 10) & 31) >= 20 && ((p >> 5) & 31) < 8 && (p & 31) < 8; }
int RedPixels(mac::PixMapHandle pm, const Rect& r)
{
    int n = 0;
    for (SInt16 v = std::max<SInt16>(r.top, 0); v < std::min<SInt16>(r.bottom, 480); ++v)
        for (SInt16 h = std::max<SInt16>(r.left, 0); h < std::min<SInt16>(r.right, 640); ++h)
            n += IsRed(PixelValue(pm, h, v));
    return n;
}

class ConfigScreenTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        const auto graphics = std::filesystem::path(GH3_PROGRAM_PATH).parent_path() / "GH3 Graphics";
        if (!std::filesystem::exists(graphics)) GH3_MISSING() << "no built data at " << graphics;
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        mac::FSRef ref{};
        ASSERT_EQ(mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(graphics.c_str()), &ref, nullptr), mac::noErr);
        savedGrafx = grafxFILE;
        grafxFILE.Init();
        ASSERT_EQ(mac::FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &grafxFILE.spec, nullptr), mac::noErr);
        ASSERT_EQ(OpenFile(&grafxFILE, 0, 0, 0), mac::noErr);
        opened = true;

        APPL.gameDepth = 16;
        for (auto* p : {&buildPMAP, &backPMAP, &savePMAP, &specPMAP, &otherPMAP}) saved.push_back(*p);
        // The other-stuff pixmap is as big as its sheet, whose button faces
        // lie below the screen's height.
        const Rect otherSheet{0, 0, 600, 680};
        for (auto* p : {&buildPMAP, &backPMAP, &savePMAP, &specPMAP, &otherPMAP}) {
            ASSERT_EQ(CreatePixMap(16, p, p == &otherPMAP ? &otherSheet : &mainRECT, 1, 0, 1), 0);
            made.push_back(*p);
        }
        savedView = viewRECT;
        viewRECT = mainRECT;
        savedList = heroLIST;
        savedLookup = HERO.lookup;
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        PREFS.Reset();
        gamePLAY = gamePAUSE = 0;
        applQUIT = 0;
        heroINPUT.Reset();
        mainLEVEL.builtIn = 1;
        playerScript.clear();
        idleTicks = 0;
        configTickTRACE = RunStep;
        MoveMouse(630, 470);  // away from every button
    }
    void TearDown() override
    {
        if (!opened) return;
        configTickTRACE = nullptr;
        playerScript.clear();
        applQUIT = 0;
        if (heroFILE.open) CloseFile(&heroFILE);
        heroLIST = savedList;
        HERO.lookup = savedLookup;
        viewRECT = savedView;
        mac::PixMapHandle* globals[] = {&buildPMAP, &backPMAP, &savePMAP, &specPMAP, &otherPMAP};
        for (size_t i = 0; i < made.size(); ++i) DestroyPixMap(&made[i]);
        for (size_t i = 0; i < saved.size(); ++i) *globals[i] = saved[i];
        CloseFile(&grafxFILE);
        grafxFILE = savedGrafx;
        mac::ReporterSetEcho(true);
        GameWindowTest::TearDown();
    }

    static void MoveMouse(SInt16 h, SInt16 v)
    {
        mac::InjectMouseMotion(SInt16(h + kWinLeft), SInt16(v + kWinTop));
        mac::PumpEvents();
    }
    // A click (press and release) at the centre of a rect in game coordinates.
    static void Click(const Rect& r)
    {
        const SInt16 h = SInt16((r.left + r.right) / 2), v = SInt16((r.top + r.bottom) / 2);
        mac::InjectMouseMotion(SInt16(h + kWinLeft), SInt16(v + kWinTop));
        mac::InjectMouseButton(1, true, SInt16(h + kWinLeft), SInt16(v + kWinTop));
        mac::InjectMouseButton(1, false, SInt16(h + kWinLeft), SInt16(v + kWinTop));
    }
    // Steps: a key pressed on one tick and let go on the next.
    static void Key(int scancode, bool shift = false)
    {
        playerScript.push_back([=] {
            if (shift) mac::InjectKey(mac::scan::LShift, true);
            mac::InjectKey(scancode, true);
        });
        playerScript.push_back([=] {
            mac::InjectKey(scancode, false);
            if (shift) mac::InjectKey(mac::scan::LShift, false);
        });
    }
    static void Type(const std::string& text)
    {
        for (char c : text) Key(4 + (std::tolower(c) - 'a'), std::isupper(static_cast<unsigned char>(c)) != 0);
    }
    // A step that clicks button n of the row (its place is known once open).
    static void ClickButton(SInt16 n)
    {
        playerScript.push_back([=] { Click(configButtons.GetBounds(n)); });
    }
    static void Do(std::function<void()> f) { playerScript.push_back(std::move(f)); }
    // Ticks in which the screen takes what is queued (one event a pass: a
    // click's release comes a pass after its press).
    static void Idle(int n)
    {
        for (int i = 0; i < n; ++i) playerScript.push_back([] {});
    }

    // An existing hero's file, opened and loaded into h.
    void MakeHero(HeroFile& h, const char* name)
    {
        HeroFile made;
        made.New(kSkillNovice);
        NewHeroFile(&made, reinterpret_cast<const unsigned char*>((std::string(1, char(std::strlen(name))) + name).c_str()),
                    0, nullptr);
        CloseFile(&made);
        BuildHeroList();
        ASSERT_GE(heroLIST.SelectEntryString(made.spec.name, 0), 0);
        FileClass folder;
        GetNewFolder(&folder, "GH3 Heroes"_p);
        ASSERT_EQ(FindFile(&h, made.spec.name, kAnyType, kAnyType, folder.spec.vRefNum, folder.dirID, 1), mac::noErr);
        h.Load(nullptr, -1, 0);
    }

    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    ConfigRectsKept rects;  // the screen maps them
    bool opened = false;
    FileClass savedGrafx;
    std::vector<mac::PixMapHandle> saved, made;
    Rect savedView{};
    HeroList savedList;
    Ptr savedLookup = nullptr;
};

constexpr int kBackspace = 42;

// A new hero: Return on the name of an existing hero file is refused (red
// name, refusal sound, the screen stays open); Return on a fresh name fixes
// it and presses the default button, "Save": the hero is saved as the
// selected one.
TEST_F(ConfigScreenTest, ANewHeroIsNamedThenSaved)
{
    HeroFile perrin;
    perrin.New(kSkillNovice);
    NewHeroFile(&perrin, "Perrin"_p, 0, nullptr);
    CloseFile(&perrin);

    SndCommand2* refusal = nullptr;
    Type("Perrin");  // the offered name is selected: the "P" replaces it, and "Perrin" is typed again
    Key(mac::scan::Return);
    Do([&] { refusal = configLastSound; });  // during the red flash
    Idle(10);
    for (int i = 0; i < 6; ++i) Key(kBackspace);
    Type("Brom");
    Key(mac::scan::Return);

    NewHero(0);
    EXPECT_EQ(refusal, &barrierSND[0]);
    EXPECT_EQ(configLastSound, &barrierSND[1]) << "the accept sound";
    EXPECT_EQ(applQUIT, 0) << "the script ran to its end";
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/GH3 Heroes/Brom"));
    ASSERT_GE(heroLIST.current, 0);
    EXPECT_EQ(Text(heroLIST.entries[size_t(heroLIST.current)].name), "Brom");
    EXPECT_EQ(Text(heroFILE.spec.name), "Brom");
    EXPECT_EQ(HERO.lookup, heroFILE.colorTable) << "the sprite is never left on the dropped profile's table";
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// With a controller only: the shoot button held as the screen opens (the
// press that opened it) clicks nothing; up goes to the check box, where a
// press ticks it; down comes back to the row (on "Defaults"), right
// (the row's directions exchanged) twice reaches "Save", and a press there
// makes the hero under the name offered, "Perrin".
TEST_F(ConfigScreenTest, ThePadSavesANewHeroUnderTheOfferedName)
{
    const ApplInfo savedAppl = APPL;
    ResetInputDevicesForTesting();
    InstallInputHooks();
    VirtualPad pad;
    pad.Attach();
    ASSERT_FALSE(HasFatalFailure());
    ISpReset();
    constexpr int kShoot = 2, kUp = 11, kDown = 12, kRight = 14;  // X, the d-pad
    const std::string made = home.path() + "/GH3 Heroes/Perrin";
    bool savedWhileHeld = true;
    SInt32 marker = -1, ticked = -1;
    pad.Press(kShoot);
    Idle(5);
    Do([&] {
        savedWhileHeld = std::filesystem::exists(made);
        marker = configCheckList.state[0];
        pad.Press(kShoot, false);
    });
    for (int button : {kUp, kShoot, kDown, kRight, kRight}) {
        Do([&pad, button] { pad.Press(button); });
        Do([&pad, button] { pad.Press(button, false); });
    }
    Do([&] {
        ticked = configCheckList.state[0];
        pad.Press(kShoot);
    });

    NewHero(0);
    DisposeScratchPixMaps();  // the check box's pressed look made them
    pad.Detach();
    DisposeNeeds();
    ResetInputDevicesForTesting();
    APPL = savedAppl;
    heroINPUT.Reset();
    EXPECT_FALSE(savedWhileHeld);
    EXPECT_NE(ticked, marker) << "the check box";
    EXPECT_EQ(applQUIT, 0) << "saved before the script ran out";
    EXPECT_TRUE(std::filesystem::exists(made));
    ASSERT_GE(heroLIST.current, 0);
    EXPECT_EQ(Text(heroLIST.entries[size_t(heroLIST.current)].name), "Perrin");
}

// Capture: a key another slot holds is refused with that slot framed red;
// a free key is taken, and Save keeps it in the file.
TEST_F(ConfigScreenTest, CaptureRefusesAKeyOfAnotherSlot)
{
    HeroFile h;
    MakeHero(h, "Aldo");
    int redOnLeft = 0;
    SInt8 rightDuringConflict = -1;
    Do([] { Click(configKeyRECT[kKeyRight]); });
    Idle(1);
    Do([] { mac::InjectKey(mac::scan::A, true); });
    Do([&] {  // waiting for the key to be let go
        redOnLeft = RedPixels(buildPMAP, configKeyRECT[kKeyLeft]);
        rightDuringConflict = SInt8(configLastSound == &barrierSND[0] ? 1 : 0);
        mac::InjectKey(mac::scan::A, false);
    });
    Do([] { mac::InjectKey(27, true); });  // x
    Do([] { mac::InjectKey(27, false); });
    ClickButton(0);

    h.Configure(0, 0);
    EXPECT_GT(redOnLeft, 0) << "the slot holding the key flashes red";
    EXPECT_EQ(rightDuringConflict, 1) << "the refusal sound";
    EXPECT_EQ(SInt16(h.keyNum[UInt32(kKeyRight)]), kNumberX);
    EXPECT_EQ(SInt16(h.keyNum[UInt32(kKeyLeft)]), kNumberA);
    h.keyNum[UInt32(kKeyRight)] = char(kNumberA + 1);
    h.Load(nullptr, -1, 0);
    EXPECT_EQ(SInt16(h.keyNum[UInt32(kKeyRight)]), kNumberX) << "Save wrote the preferences";
    CloseFile(&h);
}

// Colours: a confirmed choice is stored as 15 bits, a cancelled one leaves
// the colour; Escape then reloads the old keys and colours.
TEST_F(ConfigScreenTest, ColoursAndEscapeOnAnExistingHero)
{
    HeroFile h;
    MakeHero(h, "Aldo");
    const UInt16 shirt = h.shirtColor, pants = h.pantsColor;
    UInt16 picked = 0, afterCancel = 0;
    std::string prompt;
    Do([] {
        mac::ReporterScript(mac::ColorPickerAnswer(0xFF, 0x80, 0x00));
        Click(heroColorRECT[0]);
    });
    Idle(1);
    Do([&] {
        picked = h.shirtColor;
        if (const mac::ReportRecord* r = mac::ReporterRecent(0)) prompt = Text(r->message);
        Click(heroColorRECT[1]);  // no answer scripted: cancelled
    });
    Idle(1);
    Do([&] { afterCancel = h.pantsColor; });
    Do([] { Click(configKeyRECT[kKeyJump]); });
    Idle(1);
    Do([] { mac::InjectKey(29, true); });  // z
    Do([] { mac::InjectKey(29, false); });
    Do([&] { EXPECT_NE(SInt16(h.keyNum[UInt32(kKeyJump)]), kNumberSpace); });
    Key(mac::scan::Escape);

    h.Configure(0, 0);
    EXPECT_EQ(picked, (31 << 10) | (16 << 5) | 0);
    EXPECT_EQ(prompt, "Choose shirt color\xC9");
    EXPECT_EQ(afterCancel, pants);
    EXPECT_EQ(h.shirtColor, shirt) << "Escape reloads the old colours";
    EXPECT_EQ(SInt16(h.keyNum[UInt32(kKeyJump)]), kNumberSpace) << "and the old keys";
    EXPECT_EQ(HERO.lookup, h.colorTable);
    CloseFile(&h);
}

// "Defaults" restores the keys and colours; a second opening leaves the slot
// rectangles where the first put them.
TEST_F(ConfigScreenTest, DefaultsAndASecondOpening)
{
    HeroFile h;
    MakeHero(h, "Aldo");
    h.keyNum[UInt32(kKeyWeapon)] = char(kNumberX);
    h.hairColor = 0;
    ClickButton(2);
    ClickButton(0);
    h.Configure(0, 0);
    HeroFile fresh;
    fresh.New(kSkillNovice);
    for (UInt32 i = 0; i < UInt32(kNumConfigKeys); ++i) EXPECT_EQ(h.keyNum[i], fresh.keyNum[i]) << i;
    EXPECT_EQ(h.hairColor, fresh.hairColor);

    Rect keys[kNumConfigKeys], colours[kNumHeroColors];
    std::memcpy(keys, configKeyRECT, sizeof keys);
    std::memcpy(colours, heroColorRECT, sizeof colours);
    Key(mac::scan::Escape);
    h.Configure(0, 0);
    EXPECT_EQ(std::memcmp(keys, configKeyRECT, sizeof keys), 0);
    EXPECT_EQ(std::memcmp(colours, heroColorRECT, sizeof colours), 0);
    EXPECT_EQ(applQUIT, 0);
    CloseFile(&h);
}

// How many pixels of r differ (by more than one step in a channel) between
// the shown frame and a pixmap.
int Differing(const ShownFrame& frame, mac::PixMapHandle pm, const Rect& r)
{
    int n = 0;
    for (SInt16 v = r.top; v < r.bottom; ++v)
        for (SInt16 h = r.left; h < r.right; ++h) {
            const UInt16 a = frame.At16(h, v), b = PixelValue(pm, h, v);
            for (int shift : {0, 5, 10})
                if (std::abs(int((a >> shift) & 31) - int((b >> shift) & 31)) > 1) {
                    ++n;
                    break;
                }
        }
    return n;
}

// After a new hero's name is fixed with Return (which then presses "Save"),
// the three buttons on screen show their own faces (plain, or highlighted
// for the current one), never what the sheet of faces holds at the buttons'
// places: the last frame the screen shows is looked at.
TEST_F(ConfigScreenTest, TheButtonsShowTheirFacesAfterTheNameIsFixed)
{
    // The build pixmap presented through OpenGL, read back at every swap.
    mac::GWorldPtr world = nullptr;
    ASSERT_EQ(mac::NewGWorld(&world, 16, &mainRECT, nullptr, nullptr, 0), mac::noErr);
    const mac::PixMapHandle fixtureBuild = buildPMAP;
    mac::GWorldPtr savedWorld = buildWORLD;
    buildWORLD = world;
    buildPMAP = mac::GetGWorldPixMap(world);
    ASSERT_EQ(HV_BuildGLForWindow(mainWIND), 1);
    ShownFrame frame;
    mac::SetGLSwapHookForTesting(CaptureFrame, &frame);
    LockGameWindow();
    PlaceGamePictures();

    // The buttons pulse every few passes: the Return lands on each step of
    // the pulse in one of three openings, each saving a hero of its own.
    std::vector<std::array<int, 3>> wrong;
    const char* const names[3] = {"Brom", "Cato", "Dunn"};
    for (int offset = 0; offset < 3; ++offset) {
        // Each button's two looks, drawn aside while the screen is up.
        mac::PixMapHandle plain = nullptr, lit = nullptr;
        ASSERT_EQ(CreatePixMap(16, &plain, &mainRECT, 1, 0, 1), 0);
        ASSERT_EQ(CreatePixMap(16, &lit, &mainRECT, 1, 0, 1), 0);
        std::array<Rect, 3> bounds{};
        Type(names[offset]);
        Do([&] {
            const mac::PixMapHandle drawMap = configButtons.drawMap;
            for (SInt16 n = 0; n < 3; ++n) {
                configButtons.drawMap = plain;
                configButtons.DrawButton(n, 0);
                configButtons.drawMap = lit;
                configButtons.DrawButton(n, 32);
                bounds[size_t(n)] = configButtons.GetBounds(n);
            }
            configButtons.drawMap = drawMap;
        });
        Idle(offset);
        Key(mac::scan::Return);
        NewHero(0);
        EXPECT_TRUE(std::filesystem::exists(home.path() + "/GH3 Heroes/" + names[offset])) << "Return saved";
        ASSERT_GT(frame.swaps, 0);
        std::array<int, 3> counts{};
        for (size_t n = 0; n < 3; ++n)
            counts[n] = std::min(Differing(frame, plain, bounds[n]), Differing(frame, lit, bounds[n]));
        DestroyPixMap(&plain);
        DestroyPixMap(&lit);
        wrong.push_back(counts);
    }

    UnlockGameWindow();
    mac::SetGLSwapHookForTesting(nullptr, nullptr);
    HV_DisposeGLForWindow(mainWIND);
    buildPMAP = fixtureBuild;
    buildWORLD = savedWorld;
    mac::DisposeGWorld(world);
    EXPECT_EQ(applQUIT, 0) << "the script ran to its end";
    ASSERT_EQ(wrong.size(), 3u);
    for (size_t offset = 0; offset < 3; ++offset)
        for (size_t n = 0; n < 3; ++n) EXPECT_EQ(wrong[offset][n], 0) << "button " << n << ", opening " << offset;
}

// Opened from play's state (the mouse detached, the cursor hidden twice over,
// as the main program and game mode left it), the settings show the cursor
// and take the mouse as it points: a click on DUCK captures into DUCK. On
// leaving, the cursor is hidden again just as deep.
TEST_F(ConfigScreenTest, TheCursorShowsHoweverDeepItWasHiddenAndGoesBackAsDeep)
{
    HeroFile h;
    MakeHero(h, "Aldo");
    mac::InitCursor();
    mac::AssociateMouseAndMouseCursorPosition(mac::kFalse);
    mac::HideCursor();
    mac::HideCursor();
    bool shown = false, relative = true;
    Do([&] {
        shown = mac::CursorIsVisible();
        relative = mac::MouseIsRelative();
        Click(configKeyRECT[kKeyDuck]);
    });
    Idle(1);
    Do([] { mac::InjectKey(27, true); });  // x
    Do([] { mac::InjectKey(27, false); });
    SInt16 duck = -1, left = -1;
    Do([&] {
        duck = SInt16(h.keyNum[UInt32(kKeyDuck)]);
        left = SInt16(h.keyNum[UInt32(kKeyLeft)]);
    });
    Key(mac::scan::Escape);

    h.Configure(0, 0);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(relative);
    EXPECT_EQ(duck, kNumberX);
    EXPECT_EQ(left, kNumberA) << "no other slot captured the key";
    EXPECT_TRUE(playerScript.empty());
    EXPECT_FALSE(mac::CursorIsVisible());
    EXPECT_TRUE(mac::MouseIsRelative()) << "play's relative mouse again";
    mac::ShowCursor();
    EXPECT_FALSE(mac::CursorIsVisible()) << "hidden two levels deep, as it came";
    mac::AssociateMouseAndMouseCursorPosition(mac::kTrue);
    mac::InitCursor();
    CloseFile(&h);
}

// A click on each key slot captures the key then pressed into that slot and
// leaves every other slot as it was (a slot's rectangle mapped wrong, or a
// click taken by its neighbour, shows here).
TEST_F(ConfigScreenTest, EachKeySlotCapturesIntoItselfAndNoOther)
{
    HeroFile h;
    MakeHero(h, "Aldo");
    using Keys = std::array<SInt16, kNumConfigKeys>;
    auto keys = [&h] {
        Keys k{};
        for (SInt16 i = 0; i < kNumConfigKeys; ++i) k[size_t(i)] = SInt16(h.keyNum[UInt32(i)]);
        return k;
    };
    const Keys before = keys();
    for (SInt16 slot = 0; slot < kNumConfigKeys; ++slot) {
        SCOPED_TRACE(slot);
        Keys during{};
        Do([slot] { Click(configKeyRECT[slot]); });
        Idle(1);
        Do([] { mac::InjectKey(27, true); });  // x, no slot's key
        Do([] { mac::InjectKey(27, false); });
        Do([&] { during = keys(); });
        Key(mac::scan::Escape);  // Cancel: the keys as they were, for the next slot
        h.Configure(0, 0);
        EXPECT_TRUE(playerScript.empty());
        Keys expected = before;
        expected[size_t(slot)] = kNumberX;
        EXPECT_EQ(during, expected);
        ASSERT_EQ(keys(), before) << "Cancel put the keys back";
    }
    CloseFile(&h);
}

// A quit request (the window's close box) while the hero settings run ends
// them as Cancel: the new hero named there is not made, and the program is
// set to quit.
TEST_F(ConfigScreenTest, AQuitRequestEndsTheSettingsAsCancel)
{
    InitAppleEvents();
    quitEVENT = 0;
    Type("Brom");
    Do([] { mac::InjectWindowClose(); });
    NewHero(0);
    const UInt8 quitSeen = quitEVENT;
    const bool scriptDone = playerScript.empty();
    quitEVENT = 0;
    RemoveAppleEvents();
    EXPECT_EQ(quitSeen, 1);
    EXPECT_EQ(applQUIT, 1) << "the screens under the settings close at once";
    EXPECT_TRUE(scriptDone);
    EXPECT_LT(idleTicks, 400) << "ended by the quit, not by the test's guard";
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/GH3 Heroes/Brom")) << "nothing saved";
}

// The red looks: a key slot framed red, the refused name drawn red; the
// plain looks restore the slot and the box from the back pixmap.
TEST_F(ConfigScreenTest, RedFramesAndRedNames)
{
    HeroFile h;
    h.New(kSkillNovice);
    SetName(h, "Perrin");
    configBOX.hero = &h;
    configBOX.nameRect = Rect{100, 100, 126, 400};
    const Rect slot = configKeyRECT[kKeyLeft];
    ASSERT_GE(slot.top, 0);

    h.DrawKey(kKeyLeft, 2, 0);
    const int framed = RedPixels(buildPMAP, slot);
    h.DrawKey(kKeyLeft, 1, 0);
    const int black = RedPixels(buildPMAP, slot);
    configBOX.DrawName(kNameRed);
    const int redName = RedPixels(buildPMAP, configBOX.nameRect);
    configBOX.DrawName(kNameBlack);
    const int blackName = RedPixels(buildPMAP, configBOX.nameRect);
    configBOX.hero = nullptr;

    EXPECT_GT(framed, 0);
    EXPECT_EQ(black, 0);
    EXPECT_GT(redName, 0);
    EXPECT_EQ(blackName, 0);
    h.DrawKey(kNumConfigKeys, 2, 0);  // outside 0..8: nothing, no fault
}

// Without the panel's picture the screen does not open: an alert, and the
// profile is left as it was.
TEST_F(ConfigScreenTest, AMissingPanelPictureIsReported)
{
    CloseFile(&grafxFILE);
    grafxFILE.Init();
    HeroFile h;
    h.New(kSkillNovice);
    SetName(h, "Nobody");
    h.Configure(1, 0);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_NE(Text(mac::ReporterRecent(0)->message).find("Hero Config"), std::string::npos);
    EXPECT_EQ(Text(h.spec.name), "Nobody");
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/GH3 Heroes/Nobody"));
    opened = true;
}
#endif

}  // namespace

// A game (and the main screen) places the sheets the screen's widgets draw
// from: the button faces on the other stuff, the check box on the special
// stuff, and the torches' sheet, where the pixmaps were blank before.
TEST_F(ConfigScreenTest, TheSheetsPlacedForAGameCarryTheWidgetFaces)
{
    auto drawn = [](mac::PixMapHandle pm, const Rect& r) {
        int n = 0;
        for (SInt16 v = r.top; v < r.bottom; ++v)
            for (SInt16 h = r.left; h < r.right; ++h) n += PixelValue(pm, h, v) != 0x7FFF ? 1 : 0;
        return n;
    };
    // The torches' sheet, in a pixmap of its size (the game's has an alpha
    // map as well, placed from "Torches (alpha)": the torches in the built
    // rooms' play test show it).
    const mac::PixMapHandle savedTorch = torchPMAP;
    torchPMAP = nullptr;
    const Rect torchSheet{0, 0, 72, 128};
    ASSERT_EQ(CreatePixMap(16, &torchPMAP, &torchSheet, 1, 0, 1), 0);
    ASSERT_EQ(drawn(otherPMAP, kSaveButtonPict), 0);
    ASSERT_EQ(drawn(specPMAP, kCheckboxPict), 0);
    ASSERT_EQ(drawn(torchPMAP, torchSheet), 0);
    PlaceGamePictures();
    EXPECT_GT(drawn(otherPMAP, kSaveButtonPict), 80 * 24 / 2);
    EXPECT_GT(drawn(otherPMAP, kDefaultsButtonPict), 88 * 24 / 2);
    EXPECT_GT(drawn(specPMAP, kCheckboxPict), 16);
    EXPECT_GT(drawn(torchPMAP, torchSheet), 100);
    DestroyPixMap(&torchPMAP);
    torchPMAP = savedTorch;
    EXPECT_EQ(mac::ReporterCount(), 0);
}
