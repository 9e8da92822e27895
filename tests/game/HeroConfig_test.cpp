// The hero configuration screen's rules: name typing, the name commit
// against the heroes folder, key capture with its conflicts, and the slot
// rectangles' one-time mapping.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Appl.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/SoundAndMusic.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroConfig.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/Events.h"
#include "platform/FileTestSupport.h"
#include "platform/Reporter.h"

namespace {

std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetName(HeroFile& hero, const std::string& s)
{
    hero.spec.name[0] = UInt8(s.size());
    s.copy(reinterpret_cast<char*>(hero.spec.name + 1), s.size());
}

constexpr UInt8 kDelete = 0x33, kReturn = 0x24, kLetterA = 0x00;
constexpr SInt16 kNumberA = 7, kNumberX = 0, kNumberSpace = 54, kNumberCapsLock = 62;

class HeroConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = APPL;
        APPL.gameDepth = 16;
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        hero.New(kSkillNovice);
        session.editing = 1;
        session.nameState = kNameEditing;
        configLastSound = nullptr;
    }
    void TearDown() override
    {
        mac::ReporterSetEcho(true);
        APPL = saved;
    }

    filetest::TempFolder folder;
    filetest::ScopedEnv home{"GH3_HOME", folder.path().c_str()};
    ApplInfo saved;
    HeroFile hero;
    ConfigSession session;
};

TEST_F(HeroConfigTest, CommittingTheNameOfAnExistingHeroIsRefused)
{
    HeroFile perrin;
    perrin.New(kSkillNovice);
    NewHeroFile(&perrin, "Perrin"_p, 0, nullptr);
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
    EXPECT_EQ(Str(hero.spec.name), "P");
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
    if (!std::filesystem::exists(sounds / "Interface" / "Eraser.aiff")) GTEST_SKIP() << "no built data at " << sounds;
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
    if (!std::filesystem::exists(graphics)) GTEST_SKIP() << "no built data at " << graphics;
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
#endif

}  // namespace
