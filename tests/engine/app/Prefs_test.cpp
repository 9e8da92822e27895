// The engine preferences file: a first run, the round trip of every key, keys
// of others surviving a save, the signed form of the sample rate, values
// brought into their ranges, damaged and hostile files, a failed save, an
// unwritable folder, the audio record's backup and the music stopped around a
// mixer change.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/app/OpenGL.h"
#include "engine/core/PLISTs.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/core/TextBuffer.h"
#include "tests/Strict.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Reporter.h"
#include "platform/Sound.h"
#include "tests/engine/OggFixture.h"
#include "tests/engine/ResourceFileFixture.h"

namespace {

using filetest::ReadPosix;
using filetest::WritePosix;

// An application's key list: one key, "Game Flag".
const char* GameFlagKey(SInt16 index) { return index == 0 ? "Game Flag" : nullptr; }

int newHookCalls = 0;
int loadHookCalls = 0;
int saveHookCalls = 0;

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        saved = APPL;
        APPL.SetName("Gloamhold 3"_p, "GH3"_p);
        APPL.hasOnlinePrefs = 0;
        APPL.newCustomPrefs = [] { ++newHookCalls; };
        APPL.loadCustomPrefs = [] { ++loadHookCalls; };
        APPL.saveCustomPrefs = [] { ++saveHookCalls; };
        newHookCalls = loadHookCalls = saveHookCalls = 0;
        ResetPrefsForTesting();
    }
    void TearDown() override
    {
        mac::SetSaveHookForTesting(nullptr);
        ResetPrefsForTesting();
        APPL = saved;
    }

    std::string Path() const { return folder / "GH3 Prefs.plist"; }
    std::string FileText() const
    {
        auto bytes = ReadPosix(Path());
        return std::string(bytes.begin(), bytes.end());
    }
    // The tree of the file on disk, read as a stranger would.
    void ReadBack(PlistTag& root) const
    {
        std::string text = FileText();
        TextBuffer buffer;
        buffer.WriteData(text.data(), SInt32(text.size()));
        buffer.SetPos(0);
        ASSERT_EQ(root.LoadBuffer(&buffer), 0) << text;
    }
    static std::string Value(PlistTag* node)
    {
        return node ? std::string(reinterpret_cast<const char*>(node->value + 1), node->value[0]) : "(none)";
    }
    // A file whose root holds `body` (tab-indented lines ending in CR).
    void WriteFile(const std::string& body) { WritePosix(Path(), "<dict>\r" + body + "</dict>\r"); }

    filetest::TempFolder folder;
    filetest::ScopedEnv home{"GH3_HOME", folder.path().c_str()};
    ApplInfo saved;
};

TEST_F(PrefsFile, AFirstRunCreatesTheFileWithTheDefaults)
{
    LoadPrefs();
    EXPECT_EQ(prefsNEW, 1);
    ASSERT_TRUE(filetest::PosixExists(Path()));
    EXPECT_EQ(newHookCalls, 1);
    EXPECT_EQ(loadHookCalls, 1);
    EXPECT_GE(saveHookCalls, 1);

    EXPECT_EQ(monitorMODE, kMonitorAsk);
    EXPECT_EQ(mainPREFS.FullScreen(), 1);
    EXPECT_EQ(mainPREFS.GraphicsMode(), FastOpenGLRenderer() ? 0 : 1);
    EXPECT_EQ(audioPREFS.soundVol, 192);
    EXPECT_EQ(audioPREFS.sampRate, kRate44100);
    EXPECT_EQ(audioPREFS.numChans, 8);
    EXPECT_EQ(audioPREFS.preset, 4);
    EXPECT_EQ(audioPREFS.initialized, 1);
    EXPECT_EQ(audioPREFS.mixerMode, 3);
    EXPECT_EQ(audioPREFS.hwStereo, 1);
    EXPECT_EQ(audioPREFS.hw16Bit, 1);
    EXPECT_EQ(audioPREFS.hwRate, kRate44100);

    PlistTag root;
    ReadBack(root);
    EXPECT_EQ(Value(root.FindNumber("Monitor Mode", 0)), "1");
    EXPECT_EQ(Value(root.FindBoolean("Full Screen", 0)), "true/");
    EXPECT_EQ(root.FindDictionary("Online Prefs", 0), nullptr) << "only with hasOnlinePrefs";
    PlistTag* audio = root.FindDictionary("Audio Prefs", 0);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->NumChildren(), 14);
    EXPECT_EQ(Value(audio->FindNumber("Sample Rate", 0)), "-1404829696");
    EXPECT_EQ(Value(audio->FindNumber("Sound Volume", 0)), "192");
    EXPECT_EQ(Value(audio->FindBoolean("Smoothing", 0)), "false/");
    EXPECT_EQ(Value(audio->FindBoolean("Fake Stereo", 0)), "false/");

    // A second call reads nothing, even when the file has changed.
    WriteFile("\t<key>Monitor Mode</key>\r\t<integer>2</integer>\r");
    LoadPrefs();
    EXPECT_EQ(monitorMODE, kMonitorAsk);
    EXPECT_EQ(loadHookCalls, 1);
}

TEST_F(PrefsFile, EveryKeyRoundTrips)
{
    APPL.hasOnlinePrefs = 1;
    LoadPrefs();
    monitorMODE = kMonitorNever;
    mainPREFS.SetFullScreen(0);
    mainPREFS.SetGraphicsMode(1);
    AudioPrefs& a = audioPREFS;
    a.soundOn = 0;
    a.musicOn = 0;
    a.soundVol = 17;
    a.musicVol = 256;
    a.sampSize = 8;
    a.sampRate = kRate22050;
    a.stereo = 0;
    a.preset = 2;
    a.numChans = 6;
    a.interpFilter = 0;
    a.smoothFilter = 1;
    a.soundEchos = 0;
    a.musicEchos = 0;
    a.fakeStereo = 1;
    const AudioPrefs written = a;
    SavePrefs();

    ResetPrefsForTesting();
    LoadPrefs();
    EXPECT_EQ(prefsNEW, 0);
    EXPECT_EQ(newHookCalls, 1) << "only the first run made a new file";
    EXPECT_EQ(monitorMODE, kMonitorNever);
    EXPECT_EQ(mainPREFS.FullScreen(), 0);
    EXPECT_EQ(mainPREFS.GraphicsMode(), 1);
    const AudioPrefs& r = audioPREFS;
    EXPECT_EQ(r.soundOn, written.soundOn);
    EXPECT_EQ(r.musicOn, written.musicOn);
    EXPECT_EQ(r.soundVol, written.soundVol);
    EXPECT_EQ(r.musicVol, written.musicVol);
    EXPECT_EQ(r.sampSize, written.sampSize);
    EXPECT_EQ(r.sampRate, written.sampRate);
    EXPECT_EQ(r.stereo, written.stereo);
    EXPECT_EQ(r.preset, written.preset);
    EXPECT_EQ(r.numChans, written.numChans);
    EXPECT_EQ(r.interpFilter, written.interpFilter);
    EXPECT_EQ(r.smoothFilter, written.smoothFilter);
    EXPECT_EQ(r.soundEchos, written.soundEchos);
    EXPECT_EQ(r.musicEchos, written.musicEchos);
    EXPECT_EQ(r.fakeStereo, written.fakeStereo);
    EXPECT_EQ(r.mixerMode, 0) << "8-bit mono";

    PlistTag root;
    ReadBack(root);
    EXPECT_NE(root.FindDictionary("Online Prefs", 0), nullptr);
}

// Keys of others survive, whether or not the application names its keys: with
// it naming them, an unknown key is judged damage only when it is one byte
// from a known key of its length, so a key a byte longer or two bytes off, in
// the root or the audio settings, is a stranger's too.
TEST_F(PrefsFile, KeysOfOthersSurviveEverySave)
{
    for (ApplInfo::PrefsKeyProc hook : {ApplInfo::PrefsKeyProc(nullptr), ApplInfo::PrefsKeyProc(GameFlagKey)}) {
        SCOPED_TRACE(hook ? "the application names its keys" : "no keys named");
        ResetPrefsForTesting();
        mac::ReporterReset();
        APPL.customPrefsKey = hook;
        WriteFile(
            "\t<key>Hero Name</key>\r\t<string>Wren</string>\r"
            "\t<key>Game Prefs</key>\r\t<dict>\r\t\t<key>Show Intros</key>\r\t\t<false/>\r\t</dict>\r"
            "\t<key>Monitor Modes</key>\r\t<integer>7</integer>\r"
            "\t<key>Mpnitor Modf</key>\r\t<integer>8</integer>\r"
            "\t<key>Game Flags</key>\r\t<true/>\r"
            "\t<key>Audio Prefs</key>\r\t<dict>\r\t\t<key>Future Key</key>\r\t\t<integer>5</integer>\r"
            "\t\t<key>Sound Volumes</key>\r\t\t<integer>6</integer>\r\t</dict>\r");
        LoadPrefs();
        EXPECT_EQ(prefsNEW, 0);
        EXPECT_EQ(mac::ReporterCount(), 0) << "nothing here is damage";
        SavePrefs();
        PlistTag root;
        ReadBack(root);
        EXPECT_EQ(Value(root.FindString("Hero Name", 0)), "Wren");
        ASSERT_NE(root.FindDictionary("Game Prefs", 0), nullptr);
        EXPECT_EQ(Value(root.FindDictionary("Game Prefs", 0)->FindBoolean("Show Intros", 0)), "false/");
        EXPECT_EQ(Value(root.FindNumber("Monitor Modes", 0)), "7");
        EXPECT_EQ(Value(root.FindNumber("Mpnitor Modf", 0)), "8");
        EXPECT_EQ(Value(root.FindBoolean("Game Flags", 0)), "true/");
        PlistTag* audio = root.FindDictionary("Audio Prefs", 0);
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(Value(audio->FindNumber("Future Key", 0)), "5");
        EXPECT_EQ(Value(audio->FindNumber("Sound Volumes", 0)), "6");
        EXPECT_EQ(Value(audio->FindNumber("Music Volume", 0)), "192");
    }
}

// Quitting saves the preferences: with nothing changed the file is not
// written again; a changed value is. (After a failed save the next one
// writes whatever it holds: AFailedSaveIsReportedOnceAndLeavesTheFileWhole.)
TEST_F(PrefsFile, ASaveThatChangesNothingWritesNothing)
{
    LoadPrefs();
    filetest::CountedSaves saves;
    SavePrefs();
    EXPECT_EQ(saves.Writes(), 0);

    audioPREFS.soundVol = 17;
    SavePrefs();
    EXPECT_EQ(saves.Writes(), 1);
    EXPECT_NE(FileText().find("<integer>17</integer>"), std::string::npos);
    SavePrefs();
    EXPECT_EQ(saves.Writes(), 1);
}

TEST_F(PrefsFile, TheSampleRateIsTheBitPatternAsASignedDecimal)
{
    struct Case {
        const char* text;
        UInt32 expected;
    };
    const Case cases[] = {
        {"-1404829696", kRate44100},  // as written
        {"2890137600", kRate44100},   // the unsigned form is read too
        {"1445068800", kRate22050},
        {"0", kRate22050},            // the nearer of the mixers' two rates
        {"65536", kRate22050},        // 1 Hz
        {"4294967296", kRate44100},   // wider than 32 bits: no rate, the default stays
        {"-2147483649", kRate44100},
        {"44100x", kRate44100},
        {"", kRate44100},
    };
    for (const Case& c : cases) {
        ResetPrefsForTesting();
        WriteFile(std::string("\t<key>Audio Prefs</key>\r\t<dict>\r\t\t<key>Sample Rate</key>\r\t\t<integer>") +
                  c.text + "</integer>\r\t</dict>\r");
        LoadPrefs();
        EXPECT_EQ(audioPREFS.sampRate, c.expected) << c.text;
    }
}

TEST_F(PrefsFile, ValuesOutsideTheirSetsAreBroughtIntoThem)
{
    struct Case {
        const char* key;
        bool audio;  // in "Audio Prefs", else at the root
        const char* text;
        SInt64 (*read)();
        SInt64 expected;
    };
    auto monitor = [] { return SInt64(monitorMODE); };
    auto sound = [] { return SInt64(audioPREFS.soundVol); };
    auto music = [] { return SInt64(audioPREFS.musicVol); };
    auto size = [] { return SInt64(audioPREFS.sampSize); };
    auto voices = [] { return SInt64(audioPREFS.numChans); };
    auto rate = [] { return SInt64(audioPREFS.sampRate); };
    auto preset = [] { return SInt64(audioPREFS.preset); };
    const Case cases[] = {
        {"Monitor Mode", false, "7", monitor, kMonitorNever},
        {"Monitor Mode", false, "-3", monitor, kMonitorSwitch},
        {"Monitor Mode", false, "0", monitor, kMonitorSwitch},
        {"Sound Volume", true, "300", sound, 256},
        {"Sound Volume", true, "-5", sound, 0},
        {"Sound Volume", true, "99999999999999999999", sound, 256},
        {"Music Volume", true, "-99999999999", music, 0},
        {"Music Volume", true, "256", music, 256},
        {"Sample Size", true, "12", size, 16},
        {"Sample Size", true, "-8", size, 16},
        {"Sample Size", true, "8", size, 8},
        {"Num Channels", true, "200", voices, 8},
        {"Num Channels", true, "0", voices, 2},
        {"Num Channels", true, "-3", voices, 2},
        {"Num Channels", true, "5", voices, 4},
        {"Num Channels", true, "7", voices, 6},
        {"Num Channels", true, "4", voices, 4},
        {"Sample Rate", true, "722534400", rate, kRate22050},    // 11025 Hz
        {"Sample Rate", true, "-1149239296", rate, kRate44100},  // 48000 Hz
        {"Sample Rate", true, "2167603199", rate, kRate22050},   // just under 33075 Hz
        {"Sample Rate", true, "2167603200", rate, kRate44100},   // 33075 Hz
        {"Preset", true, "99999999999", preset, 127},
        {"Preset", true, "-5", preset, 0},
    };
    for (const Case& c : cases) {
        ResetPrefsForTesting();
        const std::string entry = std::string("<key>") + c.key + "</key>\r\t<integer>" + c.text + "</integer>\r";
        WriteFile(c.audio ? "\t<key>Audio Prefs</key>\r\t<dict>\r\t\t" + entry + "\t</dict>\r" : "\t" + entry);
        LoadPrefs();
        EXPECT_EQ(c.read(), c.expected) << c.key << " " << c.text;
    }
    // The mixer mode follows the corrected size.
    EXPECT_EQ(audioPREFS.mixerMode, 3);
}

TEST_F(PrefsFile, MalformedValuesKeepTheDefaults)
{
    WriteFile(
        "\t<key>Monitor Mode</key>\r\t<integer>1.5</integer>\r"
        "\t<key>Full Screen</key>\r\t<integer>0</integer>\r"  // wrong kind
        "\t<key>Graphics Mode</key>\r\t<maybe/>\r"
        "\t<key>Audio Prefs</key>\r\t<dict>\r"
        "\t\t<key>Num Channels</key>\r\t\t<integer></integer>\r"
        "\t\t<key>Sound Volume</key>\r\t\t<integer>12a</integer>\r"
        "\t\t<key>Music Volume</key>\r\t\t<string>5</string>\r"
        "\t\t<key>Sample Size</key>\r\t\t<integer>-</integer>\r"
        "\t\t<key>Sample Rate</key>\r\t\t<integer>1e5</integer>\r"
        "\t\t<key>Stereo</key>\r\t\t<string>true/</string>\r"
        "\t\t<key>Smoothing</key>\r\t\t<true/>\r"  // the one good key
        "\t</dict>\r");
    LoadPrefs();
    EXPECT_EQ(monitorMODE, kMonitorAsk);
    EXPECT_EQ(mainPREFS.FullScreen(), 1);
    EXPECT_EQ(audioPREFS.numChans, 8);
    EXPECT_EQ(audioPREFS.soundVol, 192);
    EXPECT_EQ(audioPREFS.musicVol, 192);
    EXPECT_EQ(audioPREFS.sampSize, 16);
    EXPECT_EQ(audioPREFS.sampRate, kRate44100);
    EXPECT_EQ(audioPREFS.stereo, 1);
    // Malformed values make the text malformed: the file is refused whole,
    // its one good key with it, and the player is told once.
    EXPECT_EQ(audioPREFS.smoothFilter, 0);
    EXPECT_EQ(mac::ReporterCount(), 1);
}

TEST_F(PrefsFile, AFailedSaveIsReportedOnceAndLeavesTheFileWhole)
{
    LoadPrefs();
    const std::string before = FileText();
    ASSERT_NE(before.find("<integer>1</integer>"), std::string::npos);
    mac::ReporterReset();
    mac::SetSaveHookForTesting(enginefiletest::FailEveryWrite);
    monitorMODE = kMonitorNever;
    audioPREFS.soundVol = 17;

    SavePrefs();  // several writes, one report
    EXPECT_EQ(FileText(), before);
    ASSERT_EQ(mac::ReporterCount(), 1);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    const std::string message(reinterpret_cast<const char*>(r->message + 1), r->message[0]);
    EXPECT_NE(message.find("The file \"GH3 Prefs.plist\" could not be saved."), std::string::npos) << message;

    audioPREFS.Save();  // the audio settings' OK alone
    EXPECT_EQ(mac::ReporterCount(), 2);
    EXPECT_EQ(FileText(), before);

    // Once writing works again, the next save writes everything.
    mac::SetSaveHookForTesting(nullptr);
    SavePrefs();
    EXPECT_EQ(mac::ReporterCount(), 2);
    PlistTag root;
    ReadBack(root);
    EXPECT_EQ(Value(root.FindNumber("Monitor Mode", 0)), "2");
    ASSERT_NE(root.FindDictionary("Audio Prefs", 0), nullptr);
    EXPECT_EQ(Value(root.FindDictionary("Audio Prefs", 0)->FindNumber("Sound Volume", 0)), "17");
}

TEST_F(PrefsFile, DamagedFilesAreReportedOnceAndGiveTheDefaults)
{
    struct Case {
        const char* name;
        std::string bytes;
        SInt16 soundVol;  // what the file could still give
    };
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage.push_back(char((i * 131 + 7) & 0xFF));
    const Case cases[] = {
        {"empty", "", 192},
        {"binary", garbage, 192},
        {"truncated", "<dict>\r\t<key>Audio Prefs</key>\r\t<dict>\r\t\t<key>Sound Volume</key>\r\t\t<integer>77</integer>\r\t\t<key>Mus",
         192},
        {"unclosed tags", "<dict><dict><dict><key>Sound Volume</key><integer>5", 192},
        {"deep", std::string(3000, '<') + "dict>", 192},
        {"huge", "<dict>\r" + std::string(kMaxPrefsFileSize + 10, ' ') + "</dict>", 192},
    };
    for (const Case& c : cases) {
        ResetPrefsForTesting();
        WritePosix(Path(), c.bytes);
        mac::ReporterReset();
        LoadPrefs();
        EXPECT_EQ(mac::ReporterCount(), 1) << c.name << ": the player is told once";
        EXPECT_EQ(prefsNEW, 0) << c.name;
        EXPECT_EQ(audioPREFS.soundVol, c.soundVol) << c.name;
        EXPECT_EQ(audioPREFS.initialized, 1) << c.name;
        SavePrefs();
        PlistTag root;
        ReadBack(root);
        EXPECT_NE(root.FindDictionary("Audio Prefs", 0), nullptr) << c.name << ": rewritten whole";
        EXPECT_EQ(mac::ReporterCount(), 1) << c.name << ": and only when it is read";
    }
}

// With the application naming its keys, a key name damaged on the disk (in
// the root or the audio settings) is damage: the player is told once, the
// setting it named takes its default while the others are read, and the next
// save writes the file without it. Keys of the application are kept.
TEST_F(PrefsFile, ADamagedKeyNameIsReportedAndItsSettingTakesTheDefault)
{
    APPL.customPrefsKey = GameFlagKey;
    const std::string good =
        "\t<key>Monitor Mode</key>\r\t<integer>1</integer>\r"
        "\t<key>Game Flag</key>\r\t<true/>\r"
        "\t<key>Audio Prefs</key>\r\t<dict>\r"
        "\t\t<key>Sound Volume</key>\r\t\t<integer>77</integer>\r"
        "\t\t<key>Music Volume</key>\r\t\t<integer>55</integer>\r"
        "\t</dict>\r";
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        SInt8 monitor;
        SInt16 soundVol;
    };
    const Case cases[] = {
        {"an engine key", "Monitor Mode", "Monitor Modf", kMonitorAsk, 77},
        {"an audio key", "Sound Volume", "Sound Vmlume", 1, 192},
        {"the audio dictionary", "Audio Prefs", "Audio Prefz", 1, 192},
        {"an application key", "Game Flag", "Game Flap", 1, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPrefsForTesting();
        std::string body = good;
        body.replace(body.find(c.from), std::strlen(c.from), c.to);
        WriteFile(body);
        mac::ReporterReset();
        LoadPrefs();
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_NE(std::string(reinterpret_cast<const char*>(mac::ReporterRecent(0)->message + 1),
                              mac::ReporterRecent(0)->message[0])
                      .find("is damaged or could not be read"),
                  std::string::npos);
        EXPECT_EQ(monitorMODE, c.monitor);
        EXPECT_EQ(audioPREFS.soundVol, c.soundVol);
        EXPECT_EQ(audioPREFS.musicVol, std::string(c.from) == "Audio Prefs" ? 192 : 55);
        SavePrefs();
        EXPECT_EQ(FileText().find(c.to), std::string::npos) << FileText();
        EXPECT_EQ(FileText().find("Game Flag") != std::string::npos, std::string(c.from) != "Game Flag");
        // Read again: nothing more to say.
        ResetPrefsForTesting();
        mac::ReporterReset();
        LoadPrefs();
        EXPECT_EQ(mac::ReporterCount(), 0);
    }
}

TEST_F(PrefsFile, AnUnwritableFolderRunsOnTheDefaultsAndSavesNothing)
{
    // A folder nobody may write into; /sys refuses even the superuser.
    std::string locked = folder / "locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    if (geteuid() == 0) locked = "/sys";
    filetest::ScopedEnv lockedHome("GH3_HOME", locked.c_str());
    const std::string probe = locked + "/.probe";
    if (int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0644); fd >= 0) {
        close(fd);
        unlink(probe.c_str());
        GH3_MISSING() << locked << " takes a new file: this machine has no folder that refuses writing";
    }

    LoadPrefs();
    EXPECT_FALSE(filetest::PosixExists(locked + "/GH3 Prefs.plist"));
    EXPECT_EQ(prefsFILE.open, 0);
    EXPECT_EQ(monitorMODE, kMonitorAsk);
    EXPECT_EQ(mainPREFS.FullScreen(), 1);
    EXPECT_EQ(audioPREFS.initialized, 1) << "sounds can still be loaded";
    EXPECT_EQ(audioPREFS.soundVol, 192);
    EXPECT_EQ(newHookCalls, 1);
    EXPECT_EQ(loadHookCalls, 0);
    saveHookCalls = 0;
    SavePrefs();
    EXPECT_EQ(saveHookCalls, 0);
    EXPECT_FALSE(filetest::PosixExists(locked + "/GH3 Prefs.plist"));

    // Confirming the preferences warns once per run.
    mac::ReporterReset();
    CheckPrefsLockedVolume();
    CheckPrefsLockedVolume();
    ASSERT_EQ(mac::ReporterCount(), 1);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->message + 1), r->message[0]),
              "Your preferences cannot be saved because the volume is locked.  It is recommended that you copy "
              "Gloamhold 3 to your hard drive.");
}

TEST_F(PrefsFile, RevertGoesBackToTheLastBackup)
{
    LoadPrefs();
    audioPREFS.soundVol = 40;
    audioPREFS.Backup();
    audioPREFS.soundVol = 250;  // changed live by a slider
    audioPREFS.musicOn = 0;
    audioPREFS.sampSize = 8;
    audioPREFS.Revert();
    EXPECT_EQ(audioPREFS.soundVol, 40);
    EXPECT_EQ(audioPREFS.musicOn, 1);
    EXPECT_EQ(audioPREFS.sampSize, 16);
    EXPECT_EQ(audioPREFS.mixerMode, 3);

    // Save keeps what it wrote as the new backup.
    audioPREFS.musicVol = 3;
    audioPREFS.Save();
    audioPREFS.musicVol = 100;
    audioPREFS.Revert();
    EXPECT_EQ(audioPREFS.musicVol, 3);
}

TEST(AudioPrefsInit, TheMixerModeFollowsSizeAndStereo)
{
    struct Case {
        UInt8 size, stereo, before, mode;
    };
    const Case cases[] = {{8, 0, 9, 0}, {8, 1, 9, 1}, {16, 0, 9, 2}, {16, 1, 9, 3}, {12, 1, 9, 9}};
    for (const Case& c : cases) {
        AudioPrefs a{};
        a.sampSize = c.size;
        a.stereo = c.stereo;
        a.mixerMode = c.before;
        a.Init();
        EXPECT_EQ(a.mixerMode, c.mode) << int(c.size) << " " << int(c.stereo);
        EXPECT_EQ(a.initialized, 1);
    }
}

TEST(ActiveMusic, OnlyWhatPlayedPlaysAgain)
{
    // Music plays only with a stream loaded: both load a looping Ogg file from
    // a music folder of the test's own; the sound is pulled by hand.
    mac::SetSoundOutputManual(true);
    const std::string folder = std::string(::testing::TempDir()) + "gh3-active-music-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(oggtest::WriteOggFile(folder + "/Loop.ogg", 8192, 2, 44100));
    char savedFolder[kFolderPathMax];
    std::memcpy(savedFolder, musicFoldURL, sizeof savedFolder);
    std::snprintf(musicFoldURL, sizeof musicFoldURL, "%s", folder.c_str());
    const UInt8 savedOn = audioPREFS.musicOn;
    audioPREFS.musicOn = 1;
    {
        Music first, second;
        ASSERT_EQ(LoadMusicFile(&first, "Loop.ogg"), 0);
        ASSERT_EQ(LoadMusicFile(&second, "Loop.ogg"), 0);
        PlayMusic(&first, false);
        ASSERT_TRUE(first.Playing());
        StopActiveMusic();
        EXPECT_FALSE(first.Playing());
        EXPECT_FALSE(second.Playing());
        StartActiveMusic();
        EXPECT_TRUE(first.Playing());
        EXPECT_TRUE(first.channel.Looping());
        EXPECT_FALSE(second.Playing());
    }
    audioVars.musicWasPlaying.Dispose();
    audioPREFS.musicOn = savedOn;
    std::memcpy(musicFoldURL, savedFolder, sizeof savedFolder);
    std::filesystem::remove_all(folder);
}

}  // namespace
