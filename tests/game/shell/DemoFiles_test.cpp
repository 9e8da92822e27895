// Demo files: a recording saved into a new demo file holds the stream, the
// information record and the hero's two resources, and replays; a taken
// name is asked again; a failed write is reported and leaves no file; a
// demo of version 1.0 is refused without touching the demo or hero in use;
// a demo without hero copies plays with a new profile's defaults.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/Demo.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "tests/game/shell/HandMadeDemo.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

using filetest::P;
using filetest::Text;
using demotest::MakeDemo;

class DemoFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAppl = APPL;
        APPL.gameDepth = 16;
        APPL.demoBufferSize = 4096;
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        PREFS.Reset();
        mainDEMO.Stop();
        mainDEMO.Reset();
        heroFILE.New(kSkillNovice);
        demoINFO = DemoInfo{};
        std::memcpy(demoINFO.levelName, "\x09" "Ante Room", 10);
        OpenDemoFolder();
    }
    void TearDown() override
    {
        mainDEMO.Stop();
        mainDEMO.Reset();
        CloseFile(&demoFILE);
        CloseFile(&heroFILE);
        heroFILE.Init();
        mac::ReporterSetEcho(true);
        APPL = savedAppl;
    }

    std::string DemosFolder() const { return home.path() + "/GH3 Demos"; }

    bool Reported(const std::string& text, const std::string& detail = std::string()) const
    {
        for (int i = 0; const mac::ReportRecord* r = mac::ReporterRecent(i); ++i)
            if (Text(r->message) == text && (detail.empty() || Text(r->detail) == detail)) return true;
        return false;
    }

    // The raw bytes and name of a resource of the current file.
    static std::vector<unsigned char> Raw(UInt32 type, SInt16 id, std::string* name = nullptr)
    {
        Ptr p = nullptr;
        Str255 resName = {0};
        dataPARAMS.reportErrors = 0;
        if (LoadData_ID(&p, type, id, resName) != mac::noErr || !p) return {};
        std::vector<unsigned char> bytes(p, p + mac::GetPtrSize(p));
        DisposeData(&p);
        if (name) *name = Text(resName);
        return bytes;
    }
    static std::vector<unsigned char> RawNamed(UInt32 type, const char* name)
    {
        Ptr p = nullptr;
        dataPARAMS.reportErrors = 0;
        if (LoadData_Name(&p, type, P(name)) != mac::noErr || !p) return {};
        std::vector<unsigned char> bytes(p, p + mac::GetPtrSize(p));
        DisposeData(&p);
        return bytes;
    }

    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    ApplInfo savedAppl;
};

TEST_F(DemoFilesTest, ASavedRecordingHoldsItsPartsAndReplays)
{
    NewHeroFile(&heroFILE, P("Aldo"), 0, nullptr);
    PushFile();
    ASSERT_EQ(SwitchFile(&heroFILE), mac::noErr);
    const auto heroData = RawNamed(kHeroDataResType, "Hero Data");
    const auto heroPrefs = RawNamed(kHeroDataResType, "Hero Prefs");
    PopFile();
    ASSERT_FALSE(heroData.empty());

    gameTIME.Set(5, 6, 7);
    mainDEMO.Record();
    SetupDemo();
    EXPECT_EQ(heroFILE.noSave, 1);
    DemoShort(-2);
    DemoBit(1);
    DemoShort(1234);
    EXPECT_EQ(SaveDemo(), 1);
    EXPECT_EQ(mac::ReporterCount(), 1);  // the name asked for
    mainDEMO.Reset();

    ASSERT_EQ(OpenDemoFile(P("New Demo")), 1);
    PushFile();
    ASSERT_EQ(SwitchFile(&demoFILE), mac::noErr);
    EXPECT_FALSE(Raw(kDemoResType, 128).empty());
    PlistTag info;
    ASSERT_EQ(LoadScrambledTree(&info, kDemoInfoResType, nullptr, kDemoInfoID), mac::noErr);
    SInt32 n = 0;
    PlistTag* v = info.FindDictionary("Version", 0);
    ASSERT_NE(v, nullptr);
    const std::pair<const char*, SInt32> version[] = {
        {"Major Rev", 1}, {"Minor Rev", 32}, {"Stage", 128}, {"Non Release", 0}};
    for (auto [key, value] : version) {
        ASSERT_NE(v->GetLong(key, &n, 0), nullptr) << key;
        EXPECT_EQ(n, value) << key;
    }
    DemoInfo loaded{};
    ASSERT_EQ(LoadDemoInfo(&loaded), mac::noErr);
    EXPECT_EQ(Text(loaded.heroName), "Aldo");
    EXPECT_EQ(Text(loaded.levelName), "Ante Room");
    EXPECT_EQ(loaded.hour * 10000 + loaded.minute * 100 + loaded.second, 50607);
    std::string name;
    EXPECT_EQ(Raw(kHeroDataResType, 128, &name), heroData);
    EXPECT_EQ(name, "Hero Data");
    EXPECT_EQ(Raw(kHeroDataResType, 129, &name), heroPrefs);
    EXPECT_EQ(name, "Hero Prefs");

    ASSERT_EQ(mainDEMO.Load(SInt16(128)), mac::noErr);
    PopFile();
    mainDEMO.Play();
    EXPECT_EQ(DemoShort(0), -2);
    EXPECT_EQ(DemoBit(0), 1);
    EXPECT_EQ(DemoShort(0), 1234);
    EXPECT_EQ(mainDEMO.GetState(), Demo::kPlaying);
}

TEST_F(DemoFilesTest, ATakenDemoNameIsAskedAgain)
{
    MakeDemo("New Demo", NumVersion{1, 32, 128, 0});
    mainDEMO.Record();
    mac::ReporterReset();
    mac::ReporterScript(kDialogOK);      // "New Demo"
    mac::ReporterScript(kDialogOK);      // the duplicate-name alert
    mac::ReporterScript(kDialogCancel);  // asked again: cancelled
    EXPECT_EQ(SaveDemo(), 0);
    EXPECT_TRUE(Reported("A demo file named \"New Demo\" already exists.  Please use a different name."));
    EXPECT_EQ(mac::ReporterCount(), 3);
    EXPECT_EQ(mainDEMO.GetState(), Demo::kStopped);

    // Asked again, the free name "New Demo 2" is proposed.
    mainDEMO.Reset();
    mainDEMO.Record();
    mac::ReporterReset();
    EXPECT_EQ(SaveDemo(), 1);
    // This hero has no file: its copies are reported and left out.
    EXPECT_TRUE(Reported("SaveDemo:  Couldn't get hero data."));
    EXPECT_TRUE(Reported("SaveDemo:  Couldn't get hero prefs."));
    EXPECT_EQ(mac::ReporterCount(), 5);
    EXPECT_TRUE(filetest::PosixExists(DemosFolder() + "/New Demo 2"));
}

TEST_F(DemoFilesTest, AFailedWriteIsReportedAndLeavesNoFile)
{
    // Nothing recorded: the stream cannot be written.
    PushFile();
    mainDEMO.Load(SInt16(999));
    PopFile();
    EXPECT_EQ(SaveDemo(), 0);
    EXPECT_TRUE(Reported("The demo failed to be saved to the disk."));
    EXPECT_FALSE(filetest::PosixExists(DemosFolder() + "/New Demo"));
}

// Every write of a demo is checked: the new file with its resource fork, and
// the one save of the stream, the information record and the two hero copies.
// When the disk
// refuses one of them once, or from it on (the closing of the file then
// finds the disk full too), the failure is reported, the program goes on,
// the half-made demo is removed and no record of it stays open.
TEST_F(DemoFilesTest, EachWriteOfADemoThatFailsIsReportedAndLeavesNoFile)
{
    NewHeroFile(&heroFILE, P("Aldo"), 0, nullptr);
    CloseFile(&heroFILE);
    static int failAt;      // the demo file's save that fails first
    static bool failAfter;  // and every save after it
    static int saves;
    SetShutdownExitForTesting([](int) {});  // a fatal stop shows as errorShutdown
    constexpr const char* kWrites[] = {"new file with its resource fork", "its records"};
    for (int write = 1; write <= 2; ++write) {
        for (bool after : {false, true}) {
            SCOPED_TRACE(std::string(kWrites[write - 1]) + (after ? " and every later one" : " once"));
            failAt = write;
            failAfter = after;
            saves = 0;
            mainDEMO.Reset();
            mainDEMO.Record();
            DemoBit(1);
            const SInt16 openBefore = FileListCount();
            mac::ReporterReset();
            mac::SetSaveHookForTesting([](mac::SaveStep step, const char* path) -> OSErr {
                if (step != mac::kSaveWriting || !std::strstr(path, "/GH3 Demos/")) return mac::noErr;
                ++saves;
                return saves == failAt || (failAfter && saves > failAt) ? mac::dskFulErr : mac::noErr;
            });
            const UInt8 saved = SaveDemo();
            mac::SetSaveHookForTesting(nullptr);
            EXPECT_EQ(saved, 0);
            EXPECT_EQ(errorShutdown, 0);
            EXPECT_TRUE(write == 1
                            ? Reported("Error:  An error occured while trying to create the new demo file.", "-34")
                            : Reported("The demo failed to be saved to the disk.", "-34   (disk full)"));
            EXPECT_EQ(filetest::PosixNames(DemosFolder()), std::vector<std::string>{});
            EXPECT_EQ(FileListCount(), openBefore);
            errorShutdown = 0;
        }
    }
    SetShutdownExitForTesting(nullptr);
    ResetStartupForTesting();
}

// A save killed at any of its writes (before each write and before each
// rename into place) leaves no demo, or a whole one: the stream that
// replays, its information and both hero copies. Never a file of the name
// that is empty or holds only a resource fork without records.
TEST_F(DemoFilesTest, ASaveKilledAtAnyStepLeavesNoDemoOrAWholeOne)
{
    NewHeroFile(&heroFILE, P("Aldo"), 0, nullptr);
    CloseFile(&heroFILE);
    static int killAt;  // the demo folder's save step that kills the child
    static int steps;
    int whole = 0;
    for (killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        for (const std::string& name : filetest::PosixNames(DemosFolder()))
            std::remove((DemosFolder() + "/" + name).c_str());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            steps = 0;
            mac::SetSaveHookForTesting([](mac::SaveStep, const char* path) -> OSErr {
                if (std::strstr(path, "/GH3 Demos/") && ++steps == killAt) raise(SIGKILL);
                return mac::noErr;
            });
            mainDEMO.Record();
            DemoShort(-2);
            DemoShort(1234);
            _exit(SaveDemo() == 1 ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

        FileClass demo;
        const bool there = filetest::PosixExists(DemosFolder() + "/New Demo");
        const bool opens = FindFile(&demo, P("New Demo"), &demoFOLD, kAnyType, kAnyType, 1) == mac::noErr &&
                           OpenFile(&demo, 0, 0, 1) == mac::noErr;
        EXPECT_EQ(opens, there) << "a demo on disk opens";
        if (opens) {
            PushFile();
            SwitchFile(&demo);
            const bool stream = !Raw(kDemoResType, 128).empty();
            const bool info = !Raw(kDemoInfoResType, kDemoInfoID).empty();
            const bool data = !RawNamed(kHeroDataResType, "Hero Data").empty();
            const bool prefs = !RawNamed(kHeroDataResType, "Hero Prefs").empty();
            EXPECT_TRUE(stream && info && data && prefs)
                << "stream " << stream << ", info " << info << ", hero data " << data << ", hero prefs " << prefs;
            if (stream) {
                ++whole;
                ASSERT_EQ(mainDEMO.Load(SInt16(128)), mac::noErr);
                mainDEMO.Play();
                EXPECT_EQ(DemoShort(0), -2);
                EXPECT_EQ(DemoShort(0), 1234);
                mainDEMO.Stop();
                mainDEMO.Reset();
            }
            PopFile();
            CloseFile(&demo);
        }
        if (!killed) {
            EXPECT_TRUE(opens) << "a save that ran through leaves its demo";
            break;
        }
        ASSERT_LT(killAt, 20) << "the save never ends";
    }
    EXPECT_GE(whole, 1) << "a save that runs through leaves the whole demo";
}

// What a save cut short by an older build left (an empty demo file, or one
// with an empty resource fork and nothing else) is removed at start-up, and
// said once; a demo with anything in it, or a file of another type, stays.
TEST_F(DemoFilesTest, ADemoFileLeftUnfinishedIsRemovedAtStartUp)
{
    MakeDemo("Whole", NumVersion{1, 32, 128, 0});
    const SInt16 volume = demoFOLD.spec.vRefNum;
    const SInt32 dirID = demoFOLD.dirID;
    ASSERT_EQ(mac::HCreate(volume, dirID, P("Bare"), kGameCreator, kDemoFileType), mac::noErr);
    FileClass made;
    ASSERT_EQ(CreateFile(&made, P("Forked"), kGameCreator, kDemoFileType, volume, dirID, 0), mac::noErr);
    ASSERT_EQ(mac::HCreate(volume, dirID, P("Notes"), kGameCreator, mac::FourCC("TEXT")), mac::noErr);

    mac::ReporterReset();
    CopyShippedDemos();
    EXPECT_EQ(mac::ReporterCount(), 2);
    for (const char* gone : {"Bare", "Forked"}) {
        EXPECT_TRUE(Reported("The demo file \"" + std::string(gone) +
                             "\" was left unfinished by an earlier run and held nothing: it has been removed."))
            << gone;
    }
    EXPECT_EQ(filetest::PosixNames(DemosFolder()), (std::vector<std::string>{"Notes", "Whole"}));
    CopyShippedDemos();
    EXPECT_EQ(mac::ReporterCount(), 2) << "told once";
}

TEST_F(DemoFilesTest, ADemoOfVersionOneZeroIsRefusedAndChangesNothing)
{
    MakeDemo("Old", NumVersion{1, 0, 128, 0});
    MakeDemo("Fix", NumVersion{1, 1, 128, 0});
    std::memcpy(heroFILE.spec.name, "\x06Keeper", 7);
    std::memcpy(demoINFO.demoName, "\x03" "Fix", 4);

    ASSERT_EQ(OpenDemoFile(P("Old")), 1);
    mac::ReporterReset();
    PlayDemo();
    EXPECT_TRUE(Reported("The demo file \"Old\" is not compatible with this build of GH3.", "1.0"));
    EXPECT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(heroFILE.spec.name), "Keeper");
    EXPECT_EQ(Text(demoINFO.levelName), "Ante Room");
    EXPECT_EQ(mainDEMO.GetState(), Demo::kIdle);

    // 1.0.1 is not 1.0: it goes on to look for its room.
    ASSERT_EQ(OpenDemoFile(P("Fix")), 1);
    mac::ReporterReset();
    PlayDemo();
    EXPECT_TRUE(Reported("The demo \"Fix\" can't be played because the level \"Crypt\" is missing."));
    EXPECT_EQ(Text(heroFILE.spec.name), "Keeper");
}

TEST_F(DemoFilesTest, ADemoWithoutHeroCopiesPlaysWithTheDefaults)
{
    MakeDemo("Bare", NumVersion{1, 32, 128, 0});
    ASSERT_EQ(OpenDemoFile(P("Bare")), 1);
    PushFile();
    ASSERT_EQ(SwitchFile(&demoFILE), mac::noErr);
    ASSERT_EQ(mainDEMO.Load(SInt16(128)), mac::noErr);
    PopFile();
    heroFILE.info.rocks = 5;
    heroFILE.powers[1] = 1;
    mac::ReporterReset();
    mainDEMO.Play();
    SetupDemo();
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EQ(heroFILE.info.rocks, 60);
    EXPECT_EQ(heroFILE.powers[1], 0);
    EXPECT_EQ(heroFILE.noSave, 1);
    EXPECT_EQ(Text(heroFILE.spec.name), "Someone");
    EXPECT_EQ(gameTIME.hour * 10000 + gameTIME.minute * 100 + gameTIME.second, 20304);
}

// A demo that is missing is told from one that is refused: OpenDemoFile and
// PlayDemo say nothing of a missing one, and name a refused one in their
// alert, once, and the program goes on.
TEST_F(DemoFilesTest, AMissingDemoIsToldFromARefusedOne)
{
    SetShutdownExitForTesting([](int) {});  // a fatal stop shows as errorShutdown
    MakeDemo("Broken", NumVersion{1, 32, 128, 0});
    filetest::DamageResourceFork(DemosFolder() + "/Broken");
    MakeDemo("Old", NumVersion{1, 0, 128, 0});
    FileClass bare;
    ASSERT_EQ(CreateFile(&bare, P("Bare"), kGameCreator, kDemoFileType, demoFOLD.spec.vRefNum, demoFOLD.dirID, 0),
              mac::noErr);
    struct Case {
        const char* name;
        UInt8 opened, refusedOpening;
        UInt8 refusedPlaying;  // when opened
        const char* alert;     // "": none
    } const cases[] = {
        {"Nowhere", 0, 0, 0, ""},
        {"Broken", 0, 1, 0, "The demo file \"Broken\" could not be opened."},
        {"Bare", 1, 0, 1, "The demo file \"Bare\" could not be read."},
        {"Old", 1, 0, 1, "The demo file \"Old\" is not compatible with this build of GH3."},
        {"Fix", 1, 0, 1, "The demo \"Fix\" can't be played because the level \"Crypt\" is missing."},
    };
    MakeDemo("Fix", NumVersion{1, 32, 128, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mac::ReporterReset();
        std::memcpy(demoINFO.demoName, P(c.name), std::strlen(c.name) + 1);
        UInt8 refused = 9;
        EXPECT_EQ(OpenDemoFile(P(c.name), &refused), c.opened);
        EXPECT_EQ(refused, c.refusedOpening);
        EXPECT_EQ(demoFILE.open, c.opened);
        if (c.opened) {
            refused = 9;
            EXPECT_EQ(PlayDemo(&refused), 0);
            EXPECT_EQ(refused, c.refusedPlaying);
        }
        EXPECT_EQ(mac::ReporterCount(), *c.alert ? 1 : 0);
        EXPECT_TRUE(!*c.alert || Reported(c.alert)) << c.alert;
        EXPECT_EQ(errorShutdown, 0);
    }
    // Without an open demo there is nothing to play, and nothing to say.
    CloseFile(&demoFILE);
    mac::ReporterReset();
    UInt8 refused = 9;
    EXPECT_EQ(PlayDemo(&refused), 0);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
    SetShutdownExitForTesting(nullptr);
    ResetStartupForTesting();
}

TEST_F(DemoFilesTest, OpenDemoFileFindsOnlyDemosByExactName)
{
    MakeDemo("Exact", NumVersion{1, 32, 128, 0});
    EXPECT_EQ(OpenDemoFile(P("exact")), 0);
    EXPECT_EQ(OpenDemoFile(P("../Exact")), 0);
    EXPECT_EQ(OpenDemoFile(P("Exact")), 1);
}

}  // namespace
