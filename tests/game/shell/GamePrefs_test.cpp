// The game preferences through the engine's preference hooks: a first run, a
// file without game keys, partial and damaged values, the round trip, the
// engine's and others' keys surviving a save, the order of the written keys,
// a quit that changes nothing writing nothing, and the "Game Prefs" pane's
// OK and Cancel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/NibDialogs.h"
#include "engine/core/PLISTs.h"
#include "engine/app/Prefs.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/core/TextBuffer.h"
#include "game/shell/GamePrefs.h"
#include "platform/Controls.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Nibs.h"
#include "platform/Reporter.h"
#include "platform/Windows.h"

namespace {

using filetest::Text;

constexpr UInt8 kDefaults[kNumGamePrefs] = {1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0};

class GamePrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        saved = APPL;
        APPL.SetName("Gloamhold 3"_p, "GH3"_p);
        APPL.hasOnlinePrefs = 0;
        APPL.hasGamePrefs = 1;
        APPL.newCustomPrefs = NewCustomPrefs;
        APPL.loadCustomPrefs = LoadCustomPrefs;
        APPL.saveCustomPrefs = SaveCustomPrefs;
        APPL.prefsDialog = PrefsDialog;
        APPL.customPrefsKey = GamePrefsKey;  // as the game installs it
        ResetPrefsForTesting();
        std::memset(&PREFS, 9, sizeof(PREFS));
        std::memcpy(prevHERO, "\x03old", 4);
        std::memcpy(prevLEVEL, "\x03old", 4);
    }
    void TearDown() override
    {
        ResetPrefsForTesting();
        APPL = saved;
    }

    std::string Path() const { return folder / "GH3 Prefs.plist"; }
    std::string FileText() const
    {
        auto bytes = filetest::ReadPosix(Path());
        return std::string(bytes.begin(), bytes.end());
    }
    void WriteFile(const std::string& body) { filetest::WritePosix(Path(), "<dict>\r" + body + "</dict>\r"); }
    static std::string Bool(const char* key, bool on)
    {
        return std::string("\t<key>") + key + "</key>\r\t<" + (on ? "true/" : "false/") + ">\r";
    }
    void ExpectValues(const UInt8 (&want)[kNumGamePrefs])
    {
        for (SInt16 i = 0; i < kNumGamePrefs; ++i) EXPECT_EQ(PREFS[i], want[i]) << GamePrefKey(i);
    }
    // The file's tree, read as a stranger would.
    std::string FileValue(const char* key)
    {
        std::string text = FileText();
        TextBuffer buffer;
        buffer.WriteData(text.data(), SInt32(text.size()));
        buffer.SetPos(0);
        PlistTag root;
        if (root.LoadBuffer(&buffer) != 0) return "(unreadable)";
        PlistTag* node = nullptr;
        for (UInt16 i = 0; !node && i < root.NumChildren(); ++i)
            if (Text(root.GetChild(i)->name) == key) node = root.GetChild(i);
        return node ? Text(node->value) : "(none)";
    }

    filetest::TempFolder folder;
    filetest::ScopedEnv home{"GH3_HOME", folder.path().c_str()};
    ApplInfo saved;
};

TEST_F(GamePrefsTest, AFirstRunWritesTheDefaults)
{
    LoadPrefs();
    ExpectValues(kDefaults);
    for (SInt16 i = 0; i < kNumGamePrefs; ++i)
        EXPECT_EQ(FileValue(GamePrefKey(i)), kDefaults[i] ? "true/" : "false/") << GamePrefKey(i);
    EXPECT_EQ(FileValue("Previous Hero"), "old");
    EXPECT_EQ(FileValue("Full Screen"), "true/") << "the engine's keys are there too";
}

TEST_F(GamePrefsTest, AFileWithoutGameKeysGivesExactlyTheDefaults)
{
    WriteFile("\t<key>Monitor Mode</key>\r\t<integer>2</integer>\r");
    LoadPrefs();
    ExpectValues(kDefaults);
    EXPECT_EQ(Text(prevHERO), "old") << "a missing name keeps its value";
    EXPECT_EQ(Text(prevLEVEL), "old");
    EXPECT_EQ(monitorMODE, kMonitorNever);
}

TEST_F(GamePrefsTest, MissingOrUnreadableValuesKeepTheirDefaults)
{
    WriteFile(Bool("Grayscale Unlock", true) + Bool("Enhanced FPS", false) +
              "\t<key>Show Intros</key>\r\t<boolean>maybe</boolean>\r" +  // neither true nor false
              "\t<key>Skip Frames</key>\r\t<integer>1</integer>\r" +  // not a boolean
              "\t<key>Previous Hero</key>\r\t<string>Tamsin of the Long Road, Keeper of Seven Keys, " +
              "Warden of the Gate</string>\r" + "\t<key>Previous Level</key>\r\t<string>Stair Hall</string>\r");
    LoadPrefs();
    UInt8 want[kNumGamePrefs];
    std::memcpy(want, kDefaults, sizeof(want));
    want[kPrefGrayscaleUnlock] = 1;
    want[kPrefEnhancedFPS] = 0;
    ExpectValues(want);
    EXPECT_EQ(PREFS.sepiaUnlock, 0);
    EXPECT_EQ(Text(prevHERO),
              std::string("Tamsin of the Long Road, Keeper of Seven Keys, Warden of the Gate").substr(0, 63));
    EXPECT_EQ(Text(prevLEVEL), "Stair Hall");
}

// The preferences file the program writes, damaged: cut short, its bytes
// flipped, garbage, numbers past every range, nesting past the reader's
// limit. Each is read without harm: a game value it does not hold readably
// keeps its default, and every engine and audio value stays in its range.
TEST_F(GamePrefsTest, ADamagedFileIsReadWithoutHarm)
{
    LoadPrefs();
    const std::string whole = FileText();
    ASSERT_NE(whole.find("<key>Audio Prefs</key>"), std::string::npos);
    std::string huge = whole, flipped = whole, garbage(2000, '\0');
    for (std::size_t at = 0; (at = huge.find("<integer>", at)) != std::string::npos; at += 9)
        huge.replace(at + 9, huge.find('<', at + 9) - at - 9, at % 2 ? "2147483647" : "-99999999999");
    for (std::size_t i = whole.size() / 3; i < whole.size() / 3 + 40; ++i) flipped[i] = char(flipped[i] ^ 0x20);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919 + 13) % 251);
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<dict><key>k</key>";
    struct Case {
        const char* what;
        std::string text;
        bool gameDefaults;  // nothing of the game's keys is readable
    } const cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2), false},
        {"bytes flipped", flipped, false},
        {"numbers past every range", huge, false},
        {"garbage", garbage, true},
        {"nesting past the limit", deep, true},
        {"nothing", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPrefsForTesting();
        std::memset(&PREFS, 9, sizeof(PREFS));
        filetest::WritePosix(Path(), c.text);
        LoadPrefs();
        for (SInt16 i = 0; i < kNumGamePrefs; ++i) {
            EXPECT_LE(PREFS[i], 1) << GamePrefKey(i);
            if (c.gameDefaults) {
                EXPECT_EQ(PREFS[i], kDefaults[i]) << GamePrefKey(i);
            }
        }
        EXPECT_GE(monitorMODE, kMonitorSwitch);
        EXPECT_LE(monitorMODE, kMonitorNever);
        EXPECT_GE(audioPREFS.soundVol, 0);
        EXPECT_LE(audioPREFS.soundVol, 256);
        EXPECT_GE(audioPREFS.musicVol, 0);
        EXPECT_LE(audioPREFS.musicVol, 256);
        EXPECT_TRUE(audioPREFS.sampSize == 8 || audioPREFS.sampSize == 16) << int(audioPREFS.sampSize);
        EXPECT_TRUE(audioPREFS.numChans == 2 || audioPREFS.numChans == 4 || audioPREFS.numChans == 6 ||
                    audioPREFS.numChans == 8)
            << int(audioPREFS.numChans);
    }
}

// As the program runs (the application record naming the game's keys), a
// game key name damaged on the disk is told once and its value takes its
// default; the other values are read.
TEST_F(GamePrefsTest, ADamagedKeyNameIsToldAndItsValueTakesTheDefault)
{
    UInt8 chosen[kNumGamePrefs];
    for (SInt16 i = 0; i < kNumGamePrefs; ++i) chosen[i] = kDefaults[i] ? 0 : 1;
    for (SInt16 damaged = 0; damaged < kNumGamePrefs; ++damaged) {
        const std::string key = GamePrefKey(damaged);
        SCOPED_TRACE(key);
        ResetPrefsForTesting();
        std::remove(Path().c_str());
        LoadPrefs();
        for (SInt16 i = 0; i < kNumGamePrefs; ++i) PREFS[i] = chosen[i];
        SavePrefs();
        std::string text = FileText();
        const size_t at = text.find("<key>" + key + "</key>");
        ASSERT_NE(at, std::string::npos);
        text[at + 5 + key.size() - 1] ^= 0x20;  // the key's last letter in the other case
        filetest::WritePosix(Path(), text);

        ResetPrefsForTesting();
        std::memset(&PREFS, 9, sizeof(PREFS));
        mac::ReporterReset();
        LoadPrefs();
        EXPECT_EQ(mac::ReporterCount(), 1);
        UInt8 want[kNumGamePrefs];
        std::memcpy(want, chosen, sizeof(want));
        want[damaged] = kDefaults[damaged];
        ExpectValues(want);
    }
    // The two names are damaged the same way ("Previous HerO" is told), and
    // the name is not read.
    for (const char* key : {"Previous Hero", "Previous Level"}) {
        SCOPED_TRACE(key);
        ResetPrefsForTesting();
        std::remove(Path().c_str());
        std::memcpy(prevHERO, "\x03old", 4);
        std::memcpy(prevLEVEL, "\x03old", 4);
        LoadPrefs();  // a first run: writes "old" for both
        std::string text = FileText();
        const size_t at = text.find(std::string("<key>") + key + "</key>");
        ASSERT_NE(at, std::string::npos);
        text[at + 5 + std::strlen(key) - 1] ^= 0x20;
        filetest::WritePosix(Path(), text);

        ResetPrefsForTesting();
        std::memcpy(prevHERO, "\x04kept", 5);
        std::memcpy(prevLEVEL, "\x04kept", 5);
        mac::ReporterReset();
        LoadPrefs();
        EXPECT_EQ(mac::ReporterCount(), 1);
        const bool hero = std::string(key) == "Previous Hero";
        EXPECT_EQ(Text(prevHERO), hero ? "kept" : "old");
        EXPECT_EQ(Text(prevLEVEL), hero ? "old" : "kept");
    }
}

// With the game's key hook installed: a stranger's key survives the save,
// and so do keys that merely look like the game's (a letter more, two letters
// changed), in the root and the audio settings; nothing is told.
TEST_F(GamePrefsTest, SavedValuesComeBackAndOtherKeysSurvive)
{
    const char* const strangers[] = {"Stranger", "Show FPS Twice", "Shew FPX", "Previous Heroes"};
    std::string body;
    for (const char* key : strangers) body += std::string("\t<key>") + key + "</key>\r\t<string>keep me</string>\r";
    WriteFile(body + "\t<key>Audio Prefs</key>\r\t<dict>\r\t\t<key>Voice Count</key>\r\t\t<integer>3</integer>\r\t</dict>\r");
    LoadPrefs();
    const UInt8 chosen[kNumGamePrefs] = {0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 1};
    for (SInt16 i = 0; i < kNumGamePrefs; ++i) PREFS[i] = chosen[i];
    std::memcpy(prevHERO, "\x06Perrin", 7);
    std::memcpy(prevLEVEL, "\x0AGreat Hall", 11);
    SavePrefs();

    for (const char* key : strangers) EXPECT_EQ(FileValue(key), "keep me") << key;
    EXPECT_NE(FileText().find("<key>Voice Count</key>"), std::string::npos);
    EXPECT_EQ(FileValue("Monitor Mode"), "1");
    EXPECT_NE(FileValue("Audio Prefs"), "(none)");

    // The writing order: the unlocks from grayscale to black and white.
    const std::string text = FileText();
    const char* order[] = {"Enhanced FPS", "Skip Frames",      "Show FPS",     "Smooth Scaling",
                           "Sprite Shadows", "Sky Objects",    "Show Intros",  "Grayscale Unlock",
                           "Sepia Unlock",   "BlackWhite Unlock", "Mirror Unlock", "Previous Hero",
                           "Previous Level"};
    size_t last = 0;
    for (const char* key : order) {
        const size_t at = text.find(std::string("<key>") + key + "</key>");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }

    ResetPrefsForTesting();
    std::memset(&PREFS, 9, sizeof(PREFS));
    prevHERO[0] = prevLEVEL[0] = 0;
    LoadPrefs();
    ExpectValues(chosen);
    EXPECT_EQ(Text(prevHERO), "Perrin");
    EXPECT_EQ(Text(prevLEVEL), "Great Hall");
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// The quit saves the preferences, the game's with the engine's: with nothing
// changed the file is not written at all (no write, no flush to the disk for
// the quit to wait on); a changed game value is written, once.
TEST_F(GamePrefsTest, AQuitWithNothingChangedWritesNothing)
{
    LoadPrefs();
    filetest::CountedSaves saves;
    SavePrefs();
    EXPECT_EQ(saves.Writes(), 0);

    PREFS[kPrefShowIntros] = 0;
    SavePrefs();
    EXPECT_EQ(saves.Writes(), 1);
    EXPECT_EQ(FileValue("Show Intros"), "false/");
    SavePrefs();
    EXPECT_EQ(saves.Writes(), 1);
}

TEST_F(GamePrefsTest, NewPrefsResetsAndSaves)
{
    LoadPrefs();
    for (SInt16 i = 0; i < kNumGamePrefs; ++i) PREFS[i] = UInt8(1 - kDefaults[i]);
    NewCustomPrefs();
    ExpectValues(kDefaults);
    EXPECT_EQ(FileValue("Skip Frames"), "false/");
    EXPECT_EQ(FileValue("Enhanced FPS"), "true/");
}

TEST_F(GamePrefsTest, WithoutAFileTheDefaultsHoldAndNothingIsWritten)
{
    // Not loaded: the preferences file is closed.
    LoadCustomPrefs();
    ExpectValues(kDefaults);
    SaveCustomPrefs();
    EXPECT_FALSE(filetest::PosixExists(Path()));
}

class GamePrefsPane : public GamePrefsTest {
protected:
    void SetUp() override
    {
        GamePrefsTest::SetUp();
        savedNibFolder = mac::GetNibFolder();
        mac::SetNibFolder(filetest::SourceNibFolder().c_str());
        mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
        PREFS.Reset();
    }
    void TearDown() override
    {
        mac::SetNibFolder(savedNibFolder.c_str());
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        GamePrefsTest::TearDown();
    }
    static mac::ControlRef Box(mac::WindowRef w, const char* command)
    {
        const OSType code = (OSType(UInt8(command[0])) << 24) | (OSType(UInt8(command[1])) << 16) |
                            (OSType(UInt8(command[2])) << 8) | UInt8(command[3]);
        return GetControlByCommand(w, code);
    }

    std::string savedNibFolder;
};

constexpr const char* kBoxes[] = {"30fp", "skip", "sfps", "smot", "shad", "sobj", "intr"};

TEST_F(GamePrefsPane, TheBoxesShowTheSevenVisibleValues)
{
    PREFS.skipFrames = 1;
    PREFS.skyObjects = 0;
    mac::WindowRef w = NewGamePrefsWindow();
    ASSERT_NE(w, nullptr) << mac::NibLastError();
    for (SInt16 i = 0; i < 7; ++i) {
        mac::ControlRef box = Box(w, kBoxes[i]);
        ASSERT_NE(box, nullptr) << kBoxes[i];
        EXPECT_EQ(mac::GetControl32BitValue(box), PREFS[i]) << kBoxes[i];
    }
    mac::DisposeWindow(w);
}

TEST_F(GamePrefsPane, OKTakesTheBoxesAndCancelChangesNothing)
{
    PREFS.blackWhiteUnlock = 1;
    for (UInt32 command : {kDialogCancel, mac::FourCC("clos"), kDialogOK}) {
        PREFS.Reset();
        PREFS.blackWhiteUnlock = 1;
        mac::WindowRef w = NewGamePrefsWindow();
        ASSERT_NE(w, nullptr) << mac::NibLastError();
        // Every box is flipped before the pane closes.
        for (const char* name : kBoxes) {
            mac::ControlRef box = Box(w, name);
            mac::SetControl32BitValue(box, 1 - mac::GetControl32BitValue(box));
        }
        ApplyGamePrefsWindow(w, command);
        mac::DisposeWindow(w);
        UInt8 want[kNumGamePrefs];
        std::memcpy(want, kDefaults, sizeof(want));
        want[kPrefBlackWhiteUnlock] = 1;
        if (command == kDialogOK)
            for (SInt16 i = 0; i < 7; ++i) want[i] = UInt8(1 - kDefaults[i]);
        ExpectValues(want);
    }
}

TEST_F(GamePrefsPane, ThePaneAnswersSpaceForOKAndBangOtherwise)
{
    mac::ReporterScript(kDialogOK);
    EXPECT_EQ(PrefsDialog(nullptr), ' ');
    mac::ReporterScript(kDialogCancel);
    EXPECT_EQ(PrefsDialog(nullptr), '!');
    ExpectValues(kDefaults);
    mac::ReporterScript(kDialogCancel);
    EXPECT_EQ(APPL.PrefsDialog(nullptr), '!') << "through the application record's hook";
    EXPECT_FALSE(filetest::PosixExists(Path())) << "the pane writes nothing";
}

}  // namespace
