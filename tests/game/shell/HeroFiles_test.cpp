// Hero files on disk: creating a hero's file under a free name, refusing
// typed names that cannot name a file, a full profile that reloads the same
// in a fresh process, the custom-room save that writes only the preferences,
// and a damaged file that is reported and never saved over.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/core/Crypt.h"
#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/Reporter.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Memory.h"

#include "tests/game/HeroFixture.h"

namespace {

using filetest::P;
using filetest::Text;

constexpr const char* kChildVar = "GH3_HERO_ROUNDTRIP_HOME";

class HeroFilesTest : public herotest::HeroProfileTest {
protected:
    HeroFilesTest() : HeroProfileTest(kSkillBeginner) {}

    void SetUp() override
    {
        HeroProfileTest::SetUp();
        PREFS.Reset();
        gamePLAY = 0;
        mainLEVEL.builtIn = 1;
    }
    void TearDown() override
    {
        CloseFile(&hero);
        gamePLAY = 0;
        HeroProfileTest::TearDown();
    }

    std::string HeroesFolder() const { return home.path() + "/GH3 Heroes"; }

    // Every file of the heroes folder with its bytes.
    std::map<std::string, std::vector<unsigned char>> Disk() const
    {
        std::map<std::string, std::vector<unsigned char>> files;
        for (const std::string& name : filetest::PosixNames(HeroesFolder()))
            files[name] = filetest::ReadPosix(HeroesFolder() + "/" + name);
        return files;
    }

    bool Reported(const std::string& text) const
    {
        for (int i = 0; const mac::ReportRecord* r = mac::ReporterRecent(i); ++i)
            if (Text(r->message).find(text) != std::string::npos) return true;
        return false;
    }

    // Loads the hero file of that name: refused with the one report; neither
    // save changes the heroes folder and a second load says nothing more.
    // The rocks the first load left.
    int LoadRefused(const std::string& name)
    {
        const auto before = Disk();
        mac::ReporterReset();
        HeroFile loaded;
        FileClass folder;
        GetNewFolder(&folder, P("GH3 Heroes"));
        EXPECT_EQ(FindFile(&loaded, P(name.c_str()), kAnyType, kAnyType, folder.spec.vRefNum, folder.dirID, 1),
                  mac::noErr);
        EXPECT_NE(loaded.Load(nullptr, -1, 0), mac::noErr);
        EXPECT_EQ(mac::ReporterCount(), 1);
        if (mac::ReporterCount() > 0) {
            EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "The hero file \"" + name + "\" could not be read.");
        }
        const int rocks = loaded.info.rocks;
        loaded.info.rocks = 1;
        EXPECT_NE(loaded.Save(), mac::noErr);
        EXPECT_NE(loaded.SavePrefs(), mac::noErr);
        loaded.Load(nullptr, -1, 0);
        EXPECT_EQ(mac::ReporterCount(), 1) << "told once; saving says nothing";
        CloseFile(&loaded);
        EXPECT_EQ(Disk(), before);
        return rocks;
    }

    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
};

// A profile with something in every part the file keeps.
void FillProfile(HeroFile& h)
{
    h.New(kSkillIntermediate);
    h.info.rocks = 17;
    h.info.elixirs = 3;
    h.info.warps = 2;
    h.info.keys = 5;
    h.info.bombs = 4;
    h.info.gas = 9;
    h.powers[0] = h.powers[2] = 1;
    h.armor[1] = h.armor[3] = 1;
    h.weapon = kWeaponCrossbow;
    h.gotSword = h.villainDefeated = 1;
    h.SetQuestOrbLocation(P("GH3 Levels"), P("Chapel"), 3);
    h.SetExtraOrbLocation(P("GH3 Levels"), P("Library"), 7);
    h.SaveHint(P("Crypt"), 0, P("Mind the spikes."));
    h.SaveLevelName(P("Crypt"));
    h.keyChar[kKeyJump] = 'k';
    h.keyNum[kKeyJump] = 40;
    h.shirtColor = 0x1234;
    h.hairColor = 0x7C00;
    h.showExitMarker = 0;
    h.trophies[kSkillAdvanced][2] = 1;
    std::memcpy(h.customLevelsName[1], "\x05Vault", 6);
    gameTIME.Set(13, 45, 7);
    h.day = 4;
}

// Everything a reload must give back, as text.
std::string Summary(HeroFile& h)
{
    std::ostringstream s;
    s << int(h.version) << ' ' << int(h.skill) << ' ' << int(h.lives) << ' ' << int(h.info.rocks) << ' '
      << int(h.info.elixirs) << ' ' << int(h.info.warps) << ' ' << int(h.info.keys) << ' ' << int(h.info.bombs) << ' '
      << int(h.info.gas) << " | ";
    for (int i = 0; i < 4; ++i) s << int(h.powers[i]) << int(h.armor[i]);
    s << ' ' << h.weapon << ' ' << int(h.gotSword) << int(h.gotCrossbow) << int(h.witchCaveOpen)
      << int(h.shieldRoomOpen) << int(h.villainDefeated) << int(h.demoComplete) << " | " << int(h.time.hour) << ':'
      << int(h.time.minute) << ':' << int(h.time.second) << ' ' << h.day << " | orbs " << h.CalculateOrbs(-1, 0)
      << " score " << int(h.CalculateScore(-1, 0)) << " hints " << h.NumHints() << " | keys";
    for (UInt32 i = 0; i < kNumHeroKeys; ++i) s << ' ' << int(h.keyChar[i]) << '/' << int(h.keyNum[i]);
    s << " | colours " << h.shirtColor << ' ' << h.pantsColor << ' ' << h.bootsColor << ' ' << h.hairColor << " | "
      << int(h.showExitMarker) << int(h.videoMode) << int(h.videoFlipH) << " | slots";
    for (UInt32 i = 0; i < 4; ++i) s << " '" << Text(h.customLevelsName[i]) << "'";
    for (auto& bySkill : h.trophies)
        for (UInt8 t : bySkill) s << int(t);
    Str255 text, room;
    if (h.GetHintText(0, text, room)) s << " | hint " << Text(room) << ": " << Text(text);
    TextBuffer tree;
    h.heroData.SaveBuffer(&tree);
    s << " | tree " << std::string(reinterpret_cast<const char*>(tree.Start()), size_t(tree.DataSize()));
    return s.str();
}

// Opens the hero file of that name into h and loads it.
void LoadNamed(HeroFile& h, const char* name)
{
    FileClass folder;
    GetNewFolder(&folder, P("GH3 Heroes"));
    ASSERT_EQ(FindFile(&h, P(name), kAnyType, kAnyType, folder.spec.vRefNum, folder.dirID, 1), mac::noErr);
    h.Load(nullptr, -1, 0);
}

void StayRunning(int) {}

std::string SelfPath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

TEST_F(HeroFilesTest, NewHeroFileTakesTheNextFreeName)
{
    Str31 out;
    NewHeroFile(&hero, P("Perrin"), 0, out);
    EXPECT_EQ(Text(out), "Perrin");
    CloseFile(&hero);
    HeroFile second;
    second.New(kSkillNovice);
    NewHeroFile(&second, P("Perrin"), 0, out);
    CloseFile(&second);
    EXPECT_EQ(Text(out), "Perrin 2");
    EXPECT_TRUE(filetest::PosixExists(HeroesFolder() + "/Perrin"));
    EXPECT_TRUE(filetest::PosixExists(HeroesFolder() + "/Perrin 2"));
    EXPECT_EQ(mac::ReporterCount(), 0);

    // A long name is cut so that the number still fits in 31 characters.
    const std::string longName(31, 'x');
    HeroFile third;
    third.New(kSkillNovice);
    NewHeroFile(&third, P(longName), 0, out);
    CloseFile(&third);
    HeroFile fourth;
    fourth.New(kSkillNovice);
    NewHeroFile(&fourth, P(longName), 0, out);
    CloseFile(&fourth);
    EXPECT_EQ(Text(out), std::string(29, 'x') + " 2");
}

TEST_F(HeroFilesTest, TypedNamesThatCannotNameAFileAreRefused)
{
    for (const std::string& name : {std::string("a:b"), std::string(".hidden"), std::string("nul\0x", 5),
                                    std::string(), std::string(32, 'y')}) {
        SCOPED_TRACE(name);
        mac::ReporterReset();
        Str31 out = {3, 'o', 'l', 'd'};
        NewHeroFile(&hero, P(name), 0, out);
        EXPECT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(out), "old");
        EXPECT_FALSE(hero.open);
    }
    EXPECT_TRUE(Disk().empty());
}

// The child half of the round trip: loads the file the parent saved and
// writes what it got.
TEST_F(HeroFilesTest, DISABLED_ReloadsTheSavedProfileWhenAsked)
{
    const char* folder = std::getenv(kChildVar);
    ASSERT_TRUE(folder && folder[0]) << "run by ASavedProfileReloadsTheSameInAFreshProcess";
    filetest::ScopedEnv childHome("GH3_HOME", folder);
    LoadNamed(hero, "Roundtrip");
    std::ofstream(std::string(folder) + "/summary.txt") << Summary(hero);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(HeroFilesTest, ASavedProfileReloadsTheSameInAFreshProcess)
{
    FillProfile(hero);
    NewHeroFile(&hero, P("Roundtrip"), 0, nullptr);
    CloseFile(&hero);
    hero.time = gameTIME;
    const std::string expected = Summary(hero);

    const std::string command =
        "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_OUTPUT " + std::string(kChildVar) + "='" +
        home.path() + "' '" + SelfPath() +
        "' --gtest_also_run_disabled_tests --gtest_filter=HeroFilesTest.DISABLED_ReloadsTheSavedProfileWhenAsked > '" +
        home.path() + "/child.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(home.path() + "/summary.txt");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), expected);
}

TEST_F(HeroFilesTest, SavingInACustomRoomWritesOnlyThePreferences)
{
    NewHeroFile(&hero, P("Custom"), 0, nullptr);
    hero.info.rocks = 99;
    hero.keyChar[kKeyLeft] = 'j';
    gamePLAY = 1;
    mainLEVEL.builtIn = 0;
    EXPECT_EQ(hero.Save(), mac::noErr);
    gamePLAY = 0;
    CloseFile(&hero);

    HeroFile reloaded;
    LoadNamed(reloaded, "Custom");
    CloseFile(&reloaded);
    EXPECT_EQ(reloaded.keyChar[kKeyLeft], 'j');
    EXPECT_EQ(reloaded.info.rocks, 60);
}

// Where a hero file keeps its resource fork: the offset and length of the
// container's entry 2.
std::pair<size_t, size_t> ResourceForkOf(const std::vector<unsigned char>& file)
{
    auto be32 = [&](size_t at) {
        return at + 4 <= file.size() ? size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 |
                                           size_t(file[at + 3])
                                     : 0;
    };
    const size_t count = file.size() >= 26 ? size_t(file[24]) << 8 | file[25] : 0;
    for (size_t i = 0; i < count; ++i)
        if (be32(26 + 12 * i) == 2) return {be32(26 + 12 * i + 4), be32(26 + 12 * i + 8)};
    return {0, 0};
}

void PutBE32(std::vector<unsigned char>& bytes, size_t at, UInt32 value)
{
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = UInt8(value >> (24 - 8 * i));
}

// A hero file that is there but cannot be read whole (its progress missing
// or unreadable, its preferences unreadable, its resource fork refused) is
// reported once when it is loaded; no save writes over it, and saving says
// nothing more.
TEST_F(HeroFilesTest, ADamagedHeroFileIsReportedOnceAndLeftOnDisk)
{
    enum Damage { kDataMissing, kDataGarbled, kPrefsGarbled, kForkRefused };
    for (Damage damage : {kDataMissing, kDataGarbled, kPrefsGarbled, kForkRefused}) {
        const std::string name = "Damaged " + std::to_string(int(damage));
        SCOPED_TRACE(name);
        HeroFile made;
        FillProfile(made);
        NewHeroFile(&made, P(name), 0, nullptr);
        PushFile();
        ASSERT_EQ(SwitchFile(&made), mac::noErr);
        if (damage == kDataMissing) {
            ASSERT_EQ(DeleteData_Name(kHeroDataResType, P("Hero Data")), mac::noErr);
        } else if (damage != kForkRefused) {
            Ptr junk = mac::NewPtr(40);
            std::memset(junk, 0x5A, 40);
            ASSERT_EQ(SaveData_Name(&junk, kHeroDataResType, P(damage == kDataGarbled ? "Hero Data" : "Hero Prefs")),
                      mac::noErr);
            DisposeData(&junk);
        }
        PopFile();
        CloseFile(&made);
        if (damage == kForkRefused) {
            std::vector<unsigned char> bytes = filetest::ReadPosix(HeroesFolder() + "/" + name);
            const size_t fork = ResourceForkOf(bytes).first;
            ASSERT_GT(fork, 0u);
            PutBE32(bytes, fork + 4, 0xFFFFFF00);  // the map's offset
            filetest::WritePosix(HeroesFolder() + "/" + name, bytes);
        }
        EXPECT_EQ(LoadRefused(name), damage == kPrefsGarbled ? 17 : 60) << "the progress, if it was read";
    }

    // Once the damaged file is gone, a new hero may take its name and save.
    std::remove((HeroesFolder() + "/Damaged 0").c_str());
    HeroFile fresh;
    fresh.New(kSkillNovice);
    NewHeroFile(&fresh, P("Damaged 0"), 0, nullptr);
    fresh.info.rocks = 3;
    EXPECT_EQ(fresh.Save(), mac::noErr);
    CloseFile(&fresh);
    HeroFile reloaded;
    LoadNamed(reloaded, "Damaged 0");
    EXPECT_EQ(reloaded.info.rocks, 3);
}

// Rewrites the text of one record of the hero's file and closes it.
void RewriteRecord(HeroFile& made, const char* record, const std::function<void(std::string&)>& change)
{
    if (!made.open) {
        ASSERT_EQ(OpenFile(&made, 0, 1, 0), mac::noErr);
    }
    PushFile();
    ASSERT_EQ(SwitchFile(&made), mac::noErr);
    Ptr bytes = nullptr;
    ASSERT_EQ(LoadData_Name(&bytes, kHeroDataResType, P(record)), mac::noErr);
    std::string text(bytes, size_t(mac::GetPtrSize(bytes)));
    DisposeData(&bytes);
    CryptData(text.data(), SInt32(text.size()), OptionsCryptKey());
    change(text);
    CryptData(text.data(), SInt32(text.size()), OptionsCryptKey());
    bytes = mac::NewPtr(SInt32(text.size()));
    std::memcpy(bytes, text.data(), text.size());
    dataPARAMS.dataSize = UInt32(text.size());
    ASSERT_EQ(SaveData_Name(&bytes, kHeroDataResType, P(record)), mac::noErr);
    dataPARAMS.dataSize = 0;
    DisposeData(&bytes);
    PopFile();
    CloseFile(&made);
}

// A record whose text is damaged where the reader or the game can see it (a
// misspelt or unknown tag, a key that is no key of the record, an element
// left open, the text cut short) makes the file damaged: reported once, the
// file left as it is, never loaded with values shifted or missing.
TEST_F(HeroFilesTest, AHeroFileWithAMalformedRecordIsReportedOnceAndLeftOnDisk)
{
    struct Damage {
        const char* what;
        std::function<void(std::string&, const char* record)> apply;
    };
    auto replaceFirst = [](std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    const Damage damages[] = {
        {"a misspelt kind", [&](std::string& t, const char*) { replaceFirst(t, "<integer>", "<7nteger>"); }},
        {"a misspelt key tag", [&](std::string& t, const char*) { replaceFirst(t, "<key>", "<keY>"); }},
        {"an unknown element", [&](std::string& t, const char*) { replaceFirst(t, "\r", "\r\t<date>1</date>\r"); }},
        {"a bad key",
         [&](std::string& t, const char* record) {
             if (std::string(record) == "Hero Prefs")
                 replaceFirst(t, "KeyChar 7", "KeyCha\xC1 7");
             else
                 replaceFirst(t, "<key>hour</key>", "<key>ho\x8Ar</key>");
         }},
        {"an element left open", [&](std::string& t, const char*) { replaceFirst(t, "</integer>", ""); }},
        {"the root left open", [&](std::string& t, const char*) { t.resize(t.rfind("</dict>")); }},
        {"the text cut short", [&](std::string& t, const char*) { t.resize(t.size() / 2); }},
        {"a true left unclosed", [&](std::string& t, const char*) { replaceFirst(t, "<true/>", "<true>"); }},
        {"a false left unclosed", [&](std::string& t, const char*) { replaceFirst(t, "<false/>", "<false>"); }},
    };
    int n = 0;
    for (const char* record : {"Hero Prefs", "Hero Data"})
        for (const Damage& damage : damages) {
            const std::string name = "Marred " + std::to_string(n++);
            SCOPED_TRACE(std::string(record) + ": " + damage.what);
            HeroFile made;
            FillProfile(made);
            NewHeroFile(&made, P(name.c_str()), 0, nullptr);
            RewriteRecord(made, record, [&](std::string& text) { damage.apply(text, record); });
            const int rocks = LoadRefused(name);
            if (std::string(record) == "Hero Data") {
                EXPECT_EQ(rocks, 60) << "the defaults, not shifted values";
            }
        }
}

// Older builds wrote a skill's "100%" that a save had only looked up as
// "<false>" (and, once read and saved again, "<false></false>"): such a file
// loads whole, without a word, and its next save writes well-formed text.
TEST_F(HeroFilesTest, AnOlderBuildsUnsetCompletionFlagStillLoads)
{
    int n = 0;
    for (const char* old : {"\t\t<key>100%</key>\r\t\t<false>\r", "\t\t<key>100%</key>\r\t\t<false></false>\r"}) {
        SCOPED_TRACE(old);
        const std::string name = "Elder " + std::to_string(n++);
        HeroFile made;
        FillProfile(made);
        NewHeroFile(&made, P(name.c_str()), 0, nullptr);
        RewriteRecord(made, "Hero Data", [&](std::string& text) {
            const std::string skill = "<key>Intermediate</key>\r\t<dict>\r";
            const size_t at = text.find(skill);
            ASSERT_NE(at, std::string::npos) << text;
            text.insert(at + skill.size(), old);
        });
        mac::ReporterReset();
        HeroFile loaded;
        FileClass folder;
        GetNewFolder(&folder, P("GH3 Heroes"));
        ASSERT_EQ(FindFile(&loaded, P(name.c_str()), kAnyType, kAnyType, folder.spec.vRefNum, folder.dirID, 1),
                  mac::noErr);
        ASSERT_EQ(loaded.Load(nullptr, -1, 0), mac::noErr);
        EXPECT_EQ(mac::ReporterCount(), 0);
        EXPECT_EQ(loaded.info.rocks, 17);
        ASSERT_EQ(loaded.Save(), mac::noErr);
        RewriteRecord(loaded, "Hero Data", [](std::string& text) {
            EXPECT_EQ(text.find("<false>"), std::string::npos) << text;
            EXPECT_EQ(text.find("</false>"), std::string::npos) << text;
        });
    }
}

// The save numbers the two records of a hero file hold (see below), read
// without loading the profile.
struct SaveNumbers {
    SInt32 data = -1;
    std::string prefs = "none";
};
SaveNumbers ReadSaveNumbers(const std::string& folder, const char* name)
{
    SaveNumbers numbers;
    FileClass file;
    file.spec = filetest::SpecIn(folder, name);
    PushFile();
    // A file open already is read through its open record.
    FileClass* open = OpenRecordFor(file.spec);
    if (open ? SwitchFile(open) == mac::noErr : OpenFile(&file, 0, 0, 0) == mac::noErr) {
        PlistTag data, prefs;
        if (LoadScrambledTree(&data, kHeroDataResType, P("Hero Data"), 0) == mac::noErr)
            if (PlistTag* clock = data.FindDictionary("Time", 0)) clock->GetLong("day", &numbers.data, 0);
        Str255 slot;
        if (LoadScrambledTree(&prefs, kHeroDataResType, P("Hero Prefs"), 0) == mac::noErr)
            if (PlistTag* custom = prefs.FindDictionary("Custom Levels", 0))
                if (custom->GetString("Custom Levels 0", slot, 0)) numbers.prefs = Text(slot);
        if (!open) CloseFile(&file);
    }
    PopFile();
    return numbers;
}

// A save killed at any moment leaves the hero file whole and from one save:
// both records carry the same save's number. A child process saves in a
// loop and is killed, in turn, by the parent after a delay that varies from
// round to round, or by itself at a chosen step of a save (before writing,
// or with the temporary file complete). The temporary file a kill leaves is
// gone after the next save into the folder.
TEST_F(HeroFilesTest, ASaveKilledAtAnyMomentLeavesBothRecordsOfOneSave)
{
    NewHeroFile(&hero, P("Kilroy"), 0, nullptr);
    CloseFile(&hero);
    // The save's number goes into "Hero Data" as the clock's day and into
    // "Hero Prefs" as the first custom slot's name.
    auto numberSave = [](HeroFile& h, SInt32 n) {
        h.day = n;
        const std::string text = std::to_string(n);
        std::memcpy(h.customLevelsName[0], P(text), text.size() + 1);
        return h.Save();
    };
    HeroFile saver;
    LoadNamed(saver, "Kilroy");
    CloseFile(&saver);

    static int killAtStep;  // the child's save step that kills it; 0: none
    static int steps;
    constexpr int kRounds = 24;
    int leftovers = 0;
    SInt32 last = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Even rounds: killed by the parent once the first save is done.
        // Odd rounds: by itself at a step of its first or second save.
        const bool timed = round % 2 == 0;
        killAtStep = timed ? 0 : 1 + round / 2 % 4;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            steps = 0;
            mac::SetSaveHookForTesting([](mac::SaveStep, const char*) -> OSErr {
                if (++steps == killAtStep) raise(SIGKILL);
                return mac::noErr;
            });
            if (OpenFile(&saver, 0, 1, 1) != mac::noErr) _exit(2);
            for (SInt32 n = 1; n < 100000; ++n) {
                if (numberSave(saver, round * 100000 + n) != mac::noErr) _exit(3);
                if (n == 1 && write(ready[1], "r", 1) != 1) _exit(4);
            }
            _exit(0);
        }
        close(ready[1]);
        char c = 0;
        const ssize_t got = read(ready[0], &c, 1);
        close(ready[0]);
        if (timed) {
            usleep(useconds_t(round * 397 % 5000));
            kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << ", status " << status;
        if (timed) {
            ASSERT_EQ(got, 1) << "round " << round;
        }

        for (const std::string& name : filetest::PosixNames(HeroesFolder()))
            if (name.rfind(".gh3save-", 0) == 0) ++leftovers;
        const SaveNumbers numbers = ReadSaveNumbers(HeroesFolder(), "Kilroy");
        EXPECT_EQ(std::to_string(numbers.data), numbers.prefs) << "round " << round;
        EXPECT_GE(numbers.data, last) << "round " << round;
        last = numbers.data;
    }
    EXPECT_GT(leftovers, 0) << "some kills fell between writing and renaming";

    // The next save clears what the killed saves left.
    EXPECT_EQ(numberSave(saver, 1), mac::noErr);
    CloseFile(&saver);
    EXPECT_EQ(filetest::PosixNames(HeroesFolder()), std::vector<std::string>{"Kilroy"});
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// A new hero's file appears whole or not at all: the process making it is
// killed at each of its writes in turn (before each write and before each
// rename into place). The heroes folder then shows no such hero, or one that
// loads with everything the profile had; the hero list is built without a
// word either way.
TEST_F(HeroFilesTest, ANewHeroFileKilledAtAnyStepIsWholeOrNotThere)
{
    static int killAt;  // the heroes folder's save step that kills the child
    static int steps;
    int whole = 0;
    for (killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        for (const std::string& name : filetest::PosixNames(HeroesFolder()))
            std::remove((HeroesFolder() + "/" + name).c_str());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            steps = 0;
            mac::SetSaveHookForTesting([](mac::SaveStep, const char* path) -> OSErr {
                if (std::strstr(path, "/GH3 Heroes/") && ++steps == killAt) raise(SIGKILL);
                return mac::noErr;
            });
            HeroFile made;
            FillProfile(made);
            NewHeroFile(&made, P("Vera"), 0, nullptr);
            _exit(made.open ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

        const bool there = filetest::PosixExists(HeroesFolder() + "/Vera");
        mac::ReporterReset();
        BuildHeroList();
        EXPECT_EQ(mac::ReporterCount(), 0);
        EXPECT_EQ(heroLIST.Count(), there ? 1 : 0) << "a hero file on disk is a hero of the list";
        if (there) {
            HeroFile loaded;
            LoadNamed(loaded, "Vera");
            EXPECT_EQ(loaded.info.rocks, 17);
            EXPECT_EQ(loaded.weapon, kWeaponCrossbow);
            CloseFile(&loaded);
            ++whole;
        }
        if (!killed) {
            EXPECT_TRUE(there) << "a creation that ran through leaves its hero";
            break;
        }
        ASSERT_LT(killAt, 20) << "the creation never ends";
    }
    EXPECT_GE(whole, 1);
}

// What a creation cut short by an older build left (an empty file of the
// hero's type, or one with an empty resource fork and nothing else) holds no
// hero: it is removed when the heroes are listed, and said once. A file with
// anything in it (a record of no bytes, too) or of another type stays.
TEST_F(HeroFilesTest, AHeroFileLeftUnfinishedIsRemovedAndToldOnce)
{
    NewHeroFile(&hero, P("Kept"), 0, nullptr);
    CloseFile(&hero);
    const SInt16 volume = heroFOLD.spec.vRefNum;
    const SInt32 dirID = heroFOLD.dirID;
    ASSERT_EQ(mac::HCreate(volume, dirID, P("Bare"), kGameCreator, kHeroFileType), mac::noErr);
    FileClass made;
    ASSERT_EQ(CreateFile(&made, P("Forked"), kGameCreator, kHeroFileType, volume, dirID, 0), mac::noErr);
    ASSERT_EQ(CreateFile(&made, P("Record"), kGameCreator, kHeroFileType, volume, dirID, 0), mac::noErr);
    ASSERT_EQ(OpenFile(&made, 0, 1, 1), mac::noErr);
    mac::Handle nothing = mac::NewHandle(0);
    mac::AddResource(nothing, kHeroDataResType, 128, P("Hero Data"));
    ASSERT_EQ(mac::ResError(), mac::noErr);
    ASSERT_EQ(CloseFile(&made), mac::noErr);
    ASSERT_EQ(mac::HCreate(volume, dirID, P("Notes"), kGameCreator, mac::FourCC("TEXT")), mac::noErr);

    SetShutdownExitForTesting(StayRunning);
    mac::ReporterReset();
    BuildHeroList();
    for (const char* gone : {"Bare", "Forked"}) {
        EXPECT_TRUE(Reported("The hero file \"" + std::string(gone) +
                             "\" was left unfinished by an earlier run and held nothing: it has been removed."))
            << gone;
        EXPECT_FALSE(filetest::PosixExists(HeroesFolder() + "/" + gone)) << gone;
    }
    for (const char* kept : {"Kept", "Record", "Notes"})
        EXPECT_TRUE(filetest::PosixExists(HeroesFolder() + "/" + kept)) << kept;
    ASSERT_EQ(heroLIST.Count(), 1);
    EXPECT_EQ(Text(heroLIST.entries[0].name), "Kept");
    const int told = mac::ReporterCount();
    BuildHeroList();
    EXPECT_EQ(mac::ReporterCount(), told) << "told once";
    EXPECT_EQ(errorShutdown, 0);
    SetShutdownExitForTesting(nullptr);
    ResetStartupForTesting();
}

// A save the disk refuses leaves the file as it was, on disk and in the open
// file's records, and the next save writes both records.
TEST_F(HeroFilesTest, AFailedSaveKeepsTheFileAndTheRecordsAsTheyWere)
{
    NewHeroFile(&hero, P("Dorn"), 0, nullptr);
    ASSERT_TRUE(hero.open);
    const auto before = Disk();
    const SaveNumbers made = ReadSaveNumbers(HeroesFolder(), "Dorn");
    hero.day = 77;
    std::memcpy(hero.customLevelsName[0], "\x05Moors", 6);
    mac::SetSaveHookForTesting(
        [](mac::SaveStep step, const char*) -> OSErr { return step == mac::kSaveBeforeRename ? mac::dskFulErr : 0; });
    EXPECT_EQ(hero.Save(), mac::dskFulErr);
    mac::SetSaveHookForTesting(nullptr);
    EXPECT_EQ(Disk(), before);
    const SaveNumbers kept = ReadSaveNumbers(HeroesFolder(), "Dorn");
    EXPECT_EQ(kept.data, made.data);
    EXPECT_EQ(kept.prefs, made.prefs);

    EXPECT_EQ(hero.Save(), mac::noErr);
    CloseFile(&hero);
    const SaveNumbers saved = ReadSaveNumbers(HeroesFolder(), "Dorn");
    EXPECT_EQ(saved.data, 77);
    EXPECT_EQ(saved.prefs, "Moors");
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// A save the disk refuses is told, in play in the game's help box (a box
// with one button, after which play goes on), once until a save succeeds
// again; on the main screen in an alert. The file stays as it was.
TEST_F(HeroFilesTest, AFailedSaveIsToldOnceUntilASaveSucceedsAgain)
{
    NewHeroFile(&hero, P("Dorn"), 0, nullptr);
    ASSERT_TRUE(hero.open);
    ASSERT_EQ(SaveHeroReported(hero), mac::noErr);
    const auto before = Disk();
    const mac::SaveHook full = [](mac::SaveStep step, const char*) -> OSErr {
        return step == mac::kSaveWriting ? mac::dskFulErr : mac::noErr;
    };
    mac::ReporterReset();
    gamePLAY = 1;
    hero.day = 9;
    mac::SetSaveHookForTesting(full);
    EXPECT_EQ(SaveHeroReported(hero), mac::dskFulErr);
    EXPECT_EQ(SaveHeroPrefsReported(hero), mac::dskFulErr);
    EXPECT_EQ(SaveHeroReported(hero), mac::dskFulErr);
    mac::SetSaveHookForTesting(nullptr);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(mac::ReporterRecent(0)->kind, mac::ReportKind::kConfirm);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "Your progress could not be saved.  The disk is full.  You can play on: the game saves again at the "
              "next chance.");
    EXPECT_EQ(Disk(), before);
    EXPECT_TRUE(hero.open);
    EXPECT_EQ(FileListCount(), 1);

    // Room again: the save goes through without a word, and the next
    // failure, off play, is an alert.
    EXPECT_EQ(SaveHeroReported(hero), mac::noErr);
    EXPECT_EQ(ReadSaveNumbers(HeroesFolder(), "Dorn").data, 9);
    gamePLAY = 0;
    mac::SetSaveHookForTesting(full);
    EXPECT_EQ(SaveHeroPrefsReported(hero), mac::dskFulErr);
    mac::SetSaveHookForTesting(nullptr);
    ASSERT_EQ(mac::ReporterCount(), 2);
    EXPECT_EQ(mac::ReporterRecent(0)->kind, mac::ReportKind::kAlert);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Your progress could not be saved.");
    EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), "The disk is full.");
    EXPECT_EQ(SaveHeroReported(hero), mac::noErr);
}

// A disk that refuses a new hero's file (its resource fork, or the save of
// its records) costs that hero only: one report, no file left, the profile's
// file record and the hero list as they were, and the program runs on.
TEST_F(HeroFilesTest, ANewHeroFileTheDiskRefusesIsReportedOnceAndLeavesNothing)
{
    NewHeroFile(&hero, P("Kept"), 0, nullptr);
    CloseFile(&hero);
    const auto disk = Disk();
    ASSERT_EQ(heroLIST.Count(), 1);
    static int failAt;  // the new file's write that the disk refuses
    static int writes;
    SetShutdownExitForTesting([](int) {});  // a fatal stop shows as errorShutdown
    for (int write : {1, 2}) {
        SCOPED_TRACE(write == 1 ? "the file with its resource fork" : "the records");
        failAt = write;
        writes = 0;
        mac::ReporterReset();
        mac::SetSaveHookForTesting([](mac::SaveStep step, const char* path) -> OSErr {
            if (step != mac::kSaveWriting || !std::strstr(path, "/GH3 Heroes/")) return mac::noErr;
            return ++writes == failAt ? mac::dskFulErr : mac::noErr;
        });
        HeroFile lost;
        lost.New(kSkillNovice);
        Str31 out = {3, 'o', 'l', 'd'};
        NewHeroFile(&lost, P("Lost"), 0, out);
        mac::SetSaveHookForTesting(nullptr);
        EXPECT_EQ(writes, failAt);
        EXPECT_EQ(errorShutdown, 0);
        EXPECT_EQ(mac::ReporterCount(), 1);
        EXPECT_FALSE(lost.open);
        EXPECT_EQ(lost.spec.name[0], 0);
        EXPECT_EQ(Text(out), "old");
        EXPECT_EQ(Disk(), disk);
        ASSERT_EQ(heroLIST.Count(), 1);
        EXPECT_EQ(Text(heroLIST.entries[0].name), "Kept");
        errorShutdown = 0;
    }
    SetShutdownExitForTesting(nullptr);
    ResetStartupForTesting();
}

}  // namespace

namespace {

// The hero list: every hero file, best score first, equal scores by name;
// other files are left out; a hero who completed a skill unlocks its video
// mode.
TEST_F(HeroFilesTest, TheHeroListRanksTheHeroFilesAndAppliesUnlocks)
{
    struct Hero {
        const char* name;
        int powers;
        bool noviceComplete;
    };
    for (Hero h : {Hero{"Bram", 1, false}, Hero{"Cole", 2, true}, Hero{"Abel", 1, false}}) {
        HeroFile made;
        made.New(kSkillNovice);
        for (int i = 0; i < h.powers; ++i) made.powers[i] = 1;
        if (h.noviceComplete) made.GetSkillDict(kSkillNovice)->SetBoolean("100%", 1);
        if (h.noviceComplete) made.shirtColor = 0x7C00;  // Cole wears red
        made.CalculateColors();
        NewHeroFile(&made, P(h.name), 0, nullptr);
        CloseFile(&made);
    }
    filetest::WritePosix(HeroesFolder() + "/notes", std::string("not a hero"));
    PREFS.Reset();

    BuildHeroList();
    const std::vector<HeroListEntry>& rows = heroLIST.entries;
    EXPECT_EQ(heroLIST.current, -1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Text(rows[0].name), "Cole");
    EXPECT_EQ(rows[0].score, 6);
    EXPECT_EQ(Text(rows[1].name), "Abel");
    EXPECT_EQ(Text(rows[2].name), "Bram");
    EXPECT_EQ(rows[2].score, 3);
    // Each row keeps its own copy of its hero's colours.
    ASSERT_EQ(rows[0].colors.size(), 32768u);
    EXPECT_EQ(rows[1].colors, rows[2].colors);
    EXPECT_NE(rows[0].colors, rows[1].colors);
    EXPECT_EQ(PREFS.sepiaUnlock, 1);
    EXPECT_EQ(PREFS.grayscaleUnlock + PREFS.mirrorUnlock + PREFS.blackWhiteUnlock, 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// The hero list is built from the files that read whole, whatever state
// the others are in: a hero file cut short, with a byte flipped, or with a
// length in it far too large never stops the program, is never changed, and
// is either read (a flip the records survive) or left out and reported once.
// A folder among the heroes is passed over.
TEST_F(HeroFilesTest, TheHeroListIsBuiltPastDamagedHeroFiles)
{
    HeroFile made;
    made.New(kSkillNovice);
    NewHeroFile(&made, P("Abel"), 0, nullptr);
    CloseFile(&made);
    FillProfile(made);
    NewHeroFile(&made, P("Cato"), 0, nullptr);
    CloseFile(&made);
    const std::vector<unsigned char> whole = filetest::ReadPosix(HeroesFolder() + "/Cato");
    std::remove((HeroesFolder() + "/Cato").c_str());
    std::filesystem::create_directory(HeroesFolder() + "/Attic");  // no hero, and no harm
    const auto [fork, forkLength] = ResourceForkOf(whole);
    ASSERT_GT(fork, 0u);
    ASSERT_LE(fork + forkLength, whole.size());
    auto be32 = [&](size_t at) {
        return size_t(whole[at]) << 24 | size_t(whole[at + 1]) << 16 | size_t(whole[at + 2]) << 8 | whole[at + 3];
    };
    const size_t map = fork + be32(fork + 4);

    std::vector<std::pair<std::string, std::vector<unsigned char>>> variants;
    for (size_t n : {size_t(0), size_t(1), size_t(5), size_t(8), size_t(20), size_t(26), size_t(50), fork, fork + 8,
                     fork + forkLength / 2, whole.size() - 1})
        variants.push_back({"cut at " + std::to_string(n), {whole.begin(), whole.begin() + long(n)}});
    for (size_t k = 0; k < 16; ++k) {
        const size_t at = 8 + k * (whole.size() - 8) / 16;
        std::vector<unsigned char> bytes = whole;
        bytes[at] ^= 0xFF;
        variants.push_back({"byte " + std::to_string(at) + " flipped", bytes});
    }
    const std::pair<const char*, size_t> lengths[] = {
        {"the container's first entry's length", 26 + 8},
        {"the container's first entry's offset", 26 + 4},
        {"the resource data's offset", fork},
        {"the resource map's offset", fork + 4},
        {"the resource data's length", fork + 8},
        {"the resource map's length", fork + 12},
        {"the first resource's length", fork + be32(fork)},
        {"the map's type list offset and name list offset", map + 24},
    };
    for (const auto& [what, at] : lengths) {
        std::vector<unsigned char> bytes = whole;
        PutBE32(bytes, at, 0xFFFFFFF0);
        variants.push_back({std::string("huge: ") + what, bytes});
    }
    std::vector<unsigned char> entries = whole;
    entries[24] = entries[25] = 0xFF;
    variants.push_back({"huge: the container's entry count", entries});

    SetShutdownExitForTesting(StayRunning);
    int reported = 0;
    for (size_t i = 0; i < variants.size(); ++i) {
        const auto& [what, bytes] = variants[i];
        SCOPED_TRACE(what);
        const std::string name = "Cato " + std::to_string(i);
        const std::string path = HeroesFolder() + "/" + name;
        filetest::WritePosix(path, bytes);
        mac::ReporterReset();

        BuildHeroList();
        ASSERT_EQ(errorShutdown, 0) << "the program went on";
        bool listed = false;
        for (const HeroListEntry& row : heroLIST.entries) listed = listed || Text(row.name) == name;
        EXPECT_GE(heroLIST.SelectEntryString(P("Abel"), 0), 0);
        const bool told = Reported("The hero file \"" + name + "\" could not be read.");
        EXPECT_EQ(mac::ReporterCount(), told ? 1 : 0);
        FSSpec spec = filetest::SpecIn(HeroesFolder(), name);
        mac::FInfo info{};
        ASSERT_EQ(mac::FSpGetFInfo(&spec, &info), mac::noErr);
        if (info.fdType == kHeroFileType) {
            EXPECT_NE(listed, told) << "a hero file is listed or reported";
        } else {
            // It shows no hero's type: reported when it does not read as a
            // Mac file (a damaged or cut-short one), else someone else's.
            EXPECT_FALSE(listed);
            EXPECT_EQ(told, mac::FSpCheckMacFile(&spec) == mac::ioErr);
        }
        reported += told;
        EXPECT_EQ(filetest::ReadPosix(path), bytes) << "left as it was";

        if (told && i == 0) {
            BuildHeroList();
            EXPECT_EQ(mac::ReporterCount(), 1) << "reported once";
        }
        std::remove(path.c_str());
    }
    SetShutdownExitForTesting(nullptr);
    errorShutdown = 0;
    ResetStartupForTesting();
    EXPECT_GT(reported, int(variants.size()) / 2);
}

// Deleting the selected hero: declined keeps the file; confirmed sends it to
// the trash (the game's own, in its GH3_HOME folder, never the user's),
// rebuilds the list and leaves no hero selected; without a selection nothing
// is asked.
TEST_F(HeroFilesTest, DeletingTheSelectedHero)
{
    filetest::TempFolder data;
    filetest::ScopedEnv xdg{"XDG_DATA_HOME", data.path().c_str()};
    for (const char* name : {"Abel", "Bram"}) {
        HeroFile made;
        made.New(kSkillNovice);
        NewHeroFile(&made, P(name), 0, nullptr);
        CloseFile(&made);
    }
    heroLIST.current = -1;
    DeleteHero();
    EXPECT_EQ(mac::ReporterCount(), 0) << "no selection: nothing asked";

    ASSERT_GE(heroLIST.SelectEntryString(P("Bram"), 0), 0);
    mac::ReporterScript(kDialogCancel);
    DeleteHero();
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Are you sure you want to delete the hero \"Bram?\"");
    EXPECT_EQ(Disk().count("Bram"), 1u) << "declined: kept";

    ASSERT_GE(heroLIST.SelectEntryString(P("Bram"), 0), 0);
    mac::ReporterScript(kDialogOK);
    DeleteHero();
    EXPECT_EQ(Disk().count("Bram"), 0u);
    EXPECT_EQ(Disk().count("Abel"), 1u);
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/Trash/files/Bram")) << "in the trash, not destroyed";
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/Trash")) << "the user's trash untouched";
    ASSERT_EQ(heroLIST.Count(), 1);
    EXPECT_EQ(Text(heroLIST.entries[0].name), "Abel");
    EXPECT_EQ(heroLIST.current, -1);
    EXPECT_EQ(mac::ReporterCount(), 2);
}

// A row refreshed from a loaded profile; rows outside the list are left.
TEST_F(HeroFilesTest, UpdateEntryTakesTheProfilesColumns)
{
    heroLIST.Init();
    heroLIST.Resize(2);
    hero.powers[0] = hero.powers[1] = 1;
    hero.SetQuestOrbLocation(P("GH3 Levels"), P("Chapel"), 3);
    hero.time.hour = 5;
    hero.time.minute = 6;
    hero.time.second = 7;
    heroLIST.UpdateEntry(1, &hero);
    heroLIST.UpdateEntry(2, &hero);
    heroLIST.UpdateEntry(0, nullptr);
    const HeroListEntry& row = heroLIST.entries[1];
    EXPECT_EQ(row.score, hero.CalculateScore(-1, 0));
    EXPECT_GT(row.score, 0);
    EXPECT_EQ(row.orbs, hero.CalculateOrbs(-1, 0));
    EXPECT_EQ(row.skill, kSkillBeginner);
    EXPECT_EQ(row.time, (5u << 16) | (6u << 8) | 7u);
    EXPECT_EQ(heroLIST.entries[0].score, 0);
}

}  // namespace
