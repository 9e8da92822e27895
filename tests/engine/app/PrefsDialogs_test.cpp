// The preferences dialogs, headless, on the engine's window descriptions in
// resources/nibs: the preferences window and its optional buttons, the
// graphics radio pair, OK saving what the window shows, and the audio
// settings' controls driving the audio record and the mixers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/DialogUtils.h"
#include "engine/core/Files.h"
#include "engine/app/Dialogs.h"
#include "engine/app/NibDialogs.h"
#include "engine/core/PLISTs.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/AppleEvents.h"
#include "platform/Controls.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Nibs.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "platform/SoundResources.h"
#include "platform/Windows.h"
#include "engine/app/InputDevices.h"
#include "tests/engine/DialogScript.h"
#include "tests/engine/PrefsDialogFixture.h"

namespace {

mac::ControlRef Find(mac::WindowRef w, const char (&command)[5]) { return GetControlByCommand(w, mac::FourCC(command)); }

std::string ControlText(mac::ControlRef c)
{
    Str255 text;
    GetControlText(c, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

using PrefsDialogs = prefsdialogtest::PrefsDialogTest;

TEST_F(PrefsDialogs, EachOptionalButtonWidensTheWindowByItsRoom)
{
    mac::WindowRef plain = NewMainPrefsWindow();
    ASSERT_NE(plain, nullptr) << mac::NibLastError();
    Rect plainBounds{};
    mac::GetWindowBounds(plain, mac::kWindowContentRgn, &plainBounds);
    EXPECT_EQ(Find(plain, "onln"), nullptr);
    EXPECT_FALSE(mac::IsControlVisible(Find(plain, "quit")));
    EXPECT_FALSE(mac::IsControlEnabled(Find(plain, "rumb")));
    Str255 title;
    mac::GetWTitle(plain, title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Gloamhold 3 Preferences");
    DisposePrefsWindow(plain);

    APPL.hasOnlinePrefs = APPL.hasGamePrefs = APPL.hasKeyboardPrefs = 1;
    mac::WindowRef all = NewMainPrefsWindow();
    ASSERT_NE(all, nullptr);
    Rect allBounds{};
    mac::GetWindowBounds(all, mac::kWindowContentRgn, &allBounds);
    EXPECT_EQ((allBounds.right - allBounds.left) - (plainBounds.right - plainBounds.left), 192);
    Rect audio{}, previous{};
    mac::GetControlBounds(Find(all, "audi"), &audio);
    previous = audio;
    for (mac::ControlRef extra : {Find(all, "onln"), Find(all, "game"), Find(all, "keys")}) {
        ASSERT_NE(extra, nullptr);
        Rect r{};
        mac::GetControlBounds(extra, &r);
        EXPECT_EQ(r.left, previous.right + 8);
        EXPECT_EQ(r.right - r.left, audio.right - audio.left);
        EXPECT_EQ(r.top, audio.top);
        previous = r;
    }
    DisposePrefsWindow(all);
}

TEST_F(PrefsDialogs, TheGraphicsRadiosShowTheModeAndExcludeEachOther)
{
    mainPREFS.SetGraphicsMode(1);
    mac::WindowRef w = NewMainPrefsWindow();
    ASSERT_NE(w, nullptr);
    mac::ControlRef group = Find(w, "graf");
    mac::ControlRef first = nullptr, second = nullptr;
    ASSERT_EQ(mac::GetIndexedSubControl(group, 1, &first), mac::noErr);
    ASSERT_EQ(mac::GetIndexedSubControl(group, 2, &second), mac::noErr);
    EXPECT_EQ(mac::GetControl32BitValue(first), 0);
    EXPECT_EQ(mac::GetControl32BitValue(second), 1);
    mac::SetControl32BitValue(first, 1);
    mac::SendControlHit(first, mac::kControlButtonPart);
    EXPECT_EQ(mac::GetControl32BitValue(second), 0);
    DisposePrefsWindow(w);
}

TEST_F(PrefsDialogs, OKSavesWhatTheWindowShowsAndKeepsTheMonitorMode)
{
    mainPREFS.SetFullScreen(0);
    mainPREFS.SetGraphicsMode(1);
    monitorMODE = kMonitorNever;
    mac::ReporterScript(kDialogOK);
    EXPECT_EQ(MainPrefsDialog(0), kDialogOK);
    EXPECT_EQ(mainPREFS.FullScreen(), 0);
    EXPECT_EQ(mainPREFS.GraphicsMode(), 1);
    EXPECT_EQ(monitorMODE, kMonitorNever);

    PlistTag root;
    ASSERT_TRUE(LoadPrefsTree(root));
    PlistTag* full = root.FindBoolean("Full Screen", 0);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(full->value + 1), full->value[0]), "false/");
    PlistTag* monitor = root.FindNumber("Monitor Mode", 0);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(monitor->value + 1), monitor->value[0]), "2");
}

TEST_F(PrefsDialogs, TheAudioControlsDriveTheRecordAndTheMixers)
{
    audioPREFS.soundVol = 192;
    InitSoundMixer();
    mac::WindowRef w = NewAudioPrefsWindow();
    ASSERT_NE(w, nullptr) << mac::NibLastError();
    EXPECT_EQ(mac::GetControl32BitValue(Find(w, "svol")), 75);
    EXPECT_EQ(ControlText(Find(w, "sprc")), "75");
    EXPECT_EQ(mac::GetControl32BitValue(Find(w, "chan")), 4);

    mac::SetControl32BitValue(Find(w, "svol"), 1);
    mac::SendControlHit(Find(w, "svol"), mac::kControlIndicatorPart);
    EXPECT_EQ(audioPREFS.soundVol, 3) << "the smallest volume that shows as 1%";
    EXPECT_EQ(ControlText(Find(w, "sprc")), "1");

    // A typed percentage counts when the field loses the focus, kept to 0..100.
    SetControlText(Find(w, "mprc"), "250"_p);
    mac::SetKeyboardFocus(w, Find(w, "mprc"), mac::kControlEditTextPart);
    mac::SetKeyboardFocus(w, Find(w, "sprc"), mac::kControlEditTextPart);
    EXPECT_EQ(ControlText(Find(w, "mprc")), "100");
    EXPECT_EQ(audioPREFS.musicVol, 256);
    EXPECT_EQ(mac::GetControl32BitValue(Find(w, "mvol")), 100);

    mac::SetControl32BitValue(Find(w, "schk"), 0);
    mac::SendControlHit(Find(w, "schk"), mac::kControlCheckBoxPart);
    EXPECT_EQ(audioPREFS.soundOn, 0);
    EXPECT_EQ(s_mixerInited, 0);
    EXPECT_FALSE(mac::IsControlActive(Find(w, "svol")));
    EXPECT_FALSE(mac::IsControlActive(Find(w, "sprc")));

    mac::SetControl32BitValue(Find(w, "chan"), 2);
    mac::SendControlHit(Find(w, "chan"), mac::kControlButtonPart);
    EXPECT_EQ(audioPREFS.numChans, 4);
    DisposePrefsWindow(w);
}

// Makes the engine's resource file a scratch file holding the audio
// settings' test sound, which the dialog loads on opening. The record is a
// fresh one: an earlier test may have left the real one open.
void OpenEngineFileWithTestSound(const std::string& folder)
{
    hvelFILE = FileClass();
    const SInt32 dirID = filetest::DirIDOf(folder);
    ASSERT_EQ(CreateFile(&hvelFILE, filetest::P("HV Engine"), mac::FourCC("GH3a"), mac::FourCC("rsrc"), 0, dirID, 0),
              mac::noErr);
    ASSERT_EQ(OpenFile(&hvelFILE, 0, 1, 0), mac::noErr);
    const UInt32 frames = 64;
    Handle snd = mac::NewHandleClear(42 + frames);
    SInt16 headerLen = 0;
    ASSERT_EQ(mac::SetupSndHeader(snd, 1, 22050u << 16, 8, mac::FourCC("NONE"), 60, frames, &headerLen), mac::noErr);
    mac::AddResource(snd, mac::FourCC("snd "), 128, "Piano/Guitar (sharp)"_p);
    ASSERT_EQ(mac::ResError(), mac::noErr);
}

TEST_F(PrefsDialogs, CancelInTheAudioSettingsKeepsTheOpeningValues)
{
    const FileClass engineFile = hvelFILE;
    OpenEngineFileWithTestSound(folder.path());
    struct RestoreEngineFile {
        const FileClass& saved;
        ~RestoreEngineFile()
        {
            CloseFile(&hvelFILE);
            hvelFILE = saved;
        }
    } restoreEngineFile{engineFile};
    audioPREFS.musicVol = 64;
    mac::ReporterScript(kDialogCancel);
    EXPECT_EQ(AudioPrefsDialog(nullptr), kDialogCancel);
    EXPECT_EQ(audioPREFS.musicVol, 64);
    EXPECT_EQ(m_mixerInited, 1) << "music is on, so its mixer runs";

    mac::ReporterScript(kDialogOK);
    EXPECT_EQ(AudioPrefsDialog(nullptr), kDialogOK);
    PlistTag root;
    ASSERT_TRUE(LoadPrefsTree(root));
    PlistTag* audio = root.FindDictionary("Audio Prefs", 0);
    ASSERT_NE(audio, nullptr);
    PlistTag* vol = audio->FindNumber("Music Volume", 0);
    ASSERT_NE(vol, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(vol->value + 1), vol->value[0]), "64");
}

// ---- Shown in real windows, driven by scripted clicks and keys ---------------

using dialogscript::Click;
using dialogscript::ClickTitled;
using dialogscript::Do;
using dialogscript::Key;
using dialogscript::WaitFor;

bool PrefsInFront()
{
    Str255 title;
    mac::GetWTitle(mac::FrontWindow(), title);
    return dialogscript::S(title) == "Gloamhold 3 Preferences";
}

// A pane of the game's own, as a sheet on the preferences: OK and Cancel.
std::vector<UInt32> paneResults;
UInt32 RunTestPane(mac::WindowRef parent)
{
    Rect rect = DlogPosition(300, 100, 0);
    mac::WindowRef w = NewStandardDialog(&rect, "Pane"_p, parent != nullptr);
    Rect ok = ButtonPosition_Dlog(&rect, 0), cancel = ButtonPosition_Dlog(&rect, 1);
    SetDefaultControl(NewDialogControl(w, &ok, kControlPushButtonProc, "OK"_p, 0, 0, 1), true);
    SetCancelControl(NewDialogControl(w, &cancel, kControlPushButtonProc, "Cancel"_p, 0, 0, 1), true);
    const UInt32 result = RunStandardDialog(w, parent, parent != nullptr);
    if (parent) mac::HideSheetWindow(w);
    mac::DisposeWindow(w);
    paneResults.push_back(result);
    return result;
}

class PrefsShown : public PrefsDialogs {
protected:
    void SetUp() override
    {
        PrefsDialogs::SetUp();
        mac::ResetEventsForTesting();
        mac::ResetControlsForTesting();
        dialogscript::script.clear();
        paneResults.clear();
        savedEngineFile = hvelFILE;
        OpenEngineFileWithTestSound(folder.path());
        mac::SetDialogDisplay(mac::DialogDisplay::kShown);
        mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0.02, 0.02, dialogscript::RunNextAction, nullptr,
                                   &timer);
    }
    void TearDown() override
    {
        mac::RemoveEventLoopTimer(timer);
        dialogscript::script.clear();
        mac::FlushPendingAppleEvents();
        mac::ResetEventsForTesting();
        CloseFile(&hvelFILE);
        hvelFILE = savedEngineFile;
        ispREADY = 0;
        PrefsDialogs::TearDown();
    }
    FileClass savedEngineFile;
    mac::EventLoopTimerRef timer = nullptr;
};

// Each pane opens over the preferences; its OK, Cancel, Return and Escape end
// the pane alone and the preferences stay open until their own Cancel.
enum class Ending { kCancel, kOK, kReturn, kEscape, kLater };
struct PaneCase {
    const char* name;
    OSType command;
    std::vector<Ending> endings;
    std::vector<UInt32> paneResults;  // what a pane of the game's own ended with
};

void PrintTo(const PaneCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrefsPanes : public PrefsShown, public ::testing::WithParamInterface<PaneCase> {};

TEST_P(PrefsPanes, EachEndsAloneAndThePreferencesStayOpen)
{
    const PaneCase& c = GetParam();
    APPL.hasGamePrefs = APPL.hasKeyboardPrefs = 1;
    APPL.prefsDialog = [](mac::WindowRef parent) { return SInt8(RunTestPane(parent) == kDialogOK ? ' ' : '!'); };
    APPL.keyboardDialog = [] { RunTestPane(nullptr); };
    ispREADY = 0;  // the input devices' pane is the helper's download offer

    int opened = 0, stayed = 0;
    std::vector<std::string> unfit;  // button titles wider than their buttons, in any window shown
    auto checkTitles = [&] {
        for (const std::string& t : dialogscript::TitlesThatDoNotFit(mac::FrontWindow())) unfit.push_back(t);
    };
    for (Ending ending : c.endings) {
        Click(c.command);
        WaitFor([] { return !PrefsInFront(); });
        Do([&] {
            opened += PrefsInFront() ? 0 : 1;
            checkTitles();
        });
        switch (ending) {
        case Ending::kCancel: ClickTitled("Cancel"); break;
        case Ending::kOK: ClickTitled("OK"); break;
        case Ending::kLater: ClickTitled("Later"); break;
        case Ending::kReturn: Key(mac::scan::Return); break;
        case Ending::kEscape: Key(mac::scan::Escape); break;
        }
        WaitFor(PrefsInFront);
        Do([&] {
            stayed += PrefsInFront() ? 1 : 0;
            checkTitles();
        });
    }
    Click(kDialogCancel);
    EXPECT_EQ(MainPrefsDialog(0), kDialogCancel);
    EXPECT_TRUE(dialogscript::script.empty());
    EXPECT_EQ(opened, int(c.endings.size())) << "the pane opens over the preferences";
    EXPECT_EQ(stayed, int(c.endings.size())) << "the preferences stay open behind it";
    EXPECT_EQ(paneResults, c.paneResults);
    EXPECT_EQ(unfit, std::vector<std::string>{}) << "every button title fits its button";
}

const UInt32 kOK = kDialogOK, kCancel = kDialogCancel;
INSTANTIATE_TEST_SUITE_P(
    Panes, PrefsPanes,
    ::testing::Values(
        PaneCase{"Inputs", mac::FourCC("inpu"), {Ending::kLater, Ending::kReturn}, {}},
        PaneCase{"Audio", mac::FourCC("audi"), {Ending::kCancel, Ending::kOK, Ending::kReturn, Ending::kEscape}, {}},
        PaneCase{"Game",
                 mac::FourCC("game"),
                 {Ending::kCancel, Ending::kOK, Ending::kReturn, Ending::kEscape},
                 {kCancel, kOK, kOK, kCancel}},
        PaneCase{"Keys", mac::FourCC("keys"), {Ending::kCancel, Ending::kOK, Ending::kReturn}, {kCancel, kOK, kOK}}),
    [](const ::testing::TestParamInfo<PaneCase>& info) { return std::string(info.param.name); });

// Tab moves the keyboard focus through the audio settings' fields in order
// and round again; typing goes into the field that has it.
TEST_F(PrefsShown, TabMovesTheFocusBetweenTheFields)
{
    std::vector<std::string> focused;
    auto record = [&] {
        Do([&] {
            mac::ControlRef c = nullptr;
            mac::GetKeyboardFocus(mac::FrontWindow(), &c);
            UInt32 command = 0;
            if (c) mac::GetControlCommandID(c, &command);
            const char code[] = {char(command >> 24), char(command >> 16), char(command >> 8), char(command), 0};
            focused.push_back(command ? code : "none");
        });
    };
    record();
    for (int i = 0; i < 3; ++i) {
        Key(mac::scan::Tab);
        record();
    }
    dialogscript::Type("5");  // replaces the selected text of the focused field
    Do([&] { focused.push_back(ControlText(GetControlByCommand(mac::FrontWindow(), mac::FourCC("sprc")))); });
    Click(kDialogCancel);
    EXPECT_EQ(AudioPrefsDialog(nullptr), kDialogCancel);
    EXPECT_EQ(focused, (std::vector<std::string>{"none", "sprc", "mprc", "sprc", "5"}));
}

// A quit request (here the window's close box) while the preferences and
// their audio sheet are up ends both as Cancel: nothing changed in them is
// kept, and the quit event stays queued for the program to quit at once.
TEST_F(PrefsShown, AQuitRequestEndsTheOpenDialogsAsCancel)
{
    mainPREFS.SetFullScreen(1);
    audioPREFS.soundVol = 192;
    SInt32 opened = 0;
    Click(mac::FourCC("full"));  // switched off, not yet saved
    Click(mac::FourCC("audi"));
    WaitFor([] { return !PrefsInFront(); });
    Do([&] {
        opened = PrefsInFront() ? 0 : 1;
        mac::ControlRef slider = GetControlByCommand(mac::FrontWindow(), mac::FourCC("svol"));
        mac::SetControl32BitValue(slider, 10);
        mac::SendControlHit(slider, mac::kControlIndicatorPart);  // the volume follows at once
    });
    Do([] { mac::InjectWindowClose(); });
    EXPECT_EQ(MainPrefsDialog(0), kDialogCancel);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(dialogscript::script.empty()) << "nothing waited for another step";
    EXPECT_EQ(mainPREFS.FullScreen(), 1);
    EXPECT_EQ(audioPREFS.soundVol, 192) << "the sheet's Cancel put the volume back";
    mac::EventRecord e{};
    EXPECT_TRUE(mac::EventAvail(mac::highLevelEventMask, &e)) << "the quit event is left for the program";
    EXPECT_TRUE(mac::LastModalLoopEndedByQuit());

    // A plain alert ends the same way.
    EXPECT_EQ(ConfirmDialog("Keep going?"_p, 1), kDialogCancel);
}

TEST(PrefsVolumes, PercentagesAndVolumes)
{
    EXPECT_EQ(VolumeToPercent(192), 75);
    EXPECT_EQ(VolumeToPercent(256), 100);
    EXPECT_EQ(PercentToVolume(75), 192);
    EXPECT_EQ(PercentToVolume(100), 256);
    EXPECT_EQ(PercentToVolume(0), 0);
    for (SInt16 p = 0; p <= 100; ++p) {
        SInt16 v = PercentToVolume(p);
        EXPECT_EQ(VolumeToPercent(v), p);
        if (v > 0) {
            EXPECT_NE(VolumeToPercent(SInt16(v - 1)), p) << "smallest";
        }
    }
}

}  // namespace
