// The program run as a whole: headless, and in a real window under a virtual
// X server, closed through its close box; its preferences dialog on screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Version.h"
#include "engine/core/Files.h"
#include "engine/gfx/PixMaps.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/render/StatusBar.h"
#include "game/shell/TestRun.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/Strict.h"
#include "tests/game/render/ReferencePictures.h"
#include "tests/game/RoomFiles.h"
#include "tests/game/shell/ProgramRun.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace programtest;

// The lines the program prints for its steps ("step X"), in order.
std::vector<std::string> Steps(const std::string& output)
{
    std::vector<std::string> steps;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("step ", 0) == 0) steps.push_back(line.substr(5));
    return steps;
}

// The reports (errors and alerts) the program wrote: lines such as
// "[alert] ...".
std::vector<std::string> Reports(const std::string& output)
{
    std::vector<std::string> reports;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[", 0) == 0) reports.push_back(line);
    return reports;
}

bool Has(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(Program, StartsUpInOrderOnItsDataAndReachesTheFirstScreenWithoutReports)
{
    ProgramRun run = RunProgram({kProgram, "--headless", "--frames", "30", "--trace-startup"}, {}, 120);
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    // It really ran its frames: it did not stop early after a report.
    EXPECT_NE(run.output.find("30 frames shown"), std::string::npos) << run.output;
    EXPECT_TRUE(Reports(run.output).empty()) << run.output;
    const std::vector<std::string> expected = {
        "Startup", "InitPadwright", "OpenDataFiles", "GH3 Levels beside the program",
        "GH3 Audio.gh3data beside the program", "GH3 Graphics beside the program", "LoadPrefs", "InitInputNeeds",
        "InitGameWindow", "InitSoundMixer", "SetupFrames", "SetRectsRgns", "LoadResources", "LoadSounds",
        "186 effects loaded", "LoadLayouts", "Layouts beside the program", "SetupPieceHash", "AssignSpriteTypes", "MainProgram", "Intros", "OpenScreen", "Shutdown"};
    EXPECT_EQ(Steps(run.output), expected) << run.output;
}

// A headless run, intros included, presents nothing and plays no movie sound
// track: it loads no graphics driver or OpenGL implementation, and neither
// the movie decoder nor FFmpeg. The dynamic loader lists what it loads.
TEST(Program, AHeadlessRunLoadsNoGraphicsDriverAndNoMovieDecoder)
{
    ProgramRun run = RunProgram({kProgram, "--headless", "--frames", "3"}, {"LD_DEBUG=libs"}, 120);
    EXPECT_FALSE(run.timedOut);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("calling init:"), std::string::npos) << "the loader listed nothing";
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("calling init:") == std::string::npos) continue;
        for (const char* library : {"libEGL_mesa", "libGLX_mesa", "_dri.so", "libLLVM", "hvmovie", "libavcodec",
                                    "libavformat", "libswresample"})
            EXPECT_EQ(line.find(library), std::string::npos) << line;
    }
}

// The level editor's request skips the intros; without a selected hero the
// main screen explains why it cannot run it, and the program goes on. A
// request for a levels file the custom levels folder does not hold ends the
// start-up with a message and status 2, as a bad request does.
TEST(Program, TakesATestRunRequestFromItsOptions)
{
    filetest::TempFolder home;
    const std::vector<std::string> args = {kProgram,          "--headless", "--frames",  "5",
                                           "--trace-startup", "--test-run", "My Levels", "Cellar"};
    ProgramRun refused = RunProgram(args, {}, 120, home.path());
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("--test-run: there is no levels file \"My Levels\" in the custom levels folder"),
              std::string::npos)
        << refused.output;
    EXPECT_TRUE(Reports(refused.output).empty()) << refused.output;
    EXPECT_FALSE(Has(Steps(refused.output), "LoadPrefs")) << refused.output;

    ASSERT_TRUE(std::filesystem::is_directory(home / "GH3 Custom Levels"));
    const FSSpec spec = filetest::SpecIn(home / "GH3 Custom Levels", "My Levels");
    mac::FSpCreateResFile(&spec, kCustomLevelsCreator, kCustomLevelsType, 0);
    ASSERT_EQ(mac::ResError(), mac::noErr);
    ProgramRun run = RunProgram(args, {}, 120, home.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("5 frames shown"), std::string::npos) << run.output;
    EXPECT_FALSE(Has(Steps(run.output), "Intros")) << run.output;
    const std::vector<std::string> reports = Reports(run.output);
    ASSERT_EQ(reports.size(), 1u) << run.output;
    EXPECT_NE(reports[0].find("Please select a hero before doing a test run from the Level Editor."),
              std::string::npos)
        << run.output;

    // The file cut short is there: the message says what is wrong with it.
    const std::vector<unsigned char> whole = filetest::ReadPosix(home / "GH3 Custom Levels/My Levels");
    ASSERT_GT(whole.size(), 40u);
    filetest::WritePosix(home / "GH3 Custom Levels/My Levels",
                         std::vector<unsigned char>(whole.begin(), whole.end() - 40));
    ProgramRun cut = RunProgram(args, {}, 120, home.path());
    EXPECT_EQ(cut.status, 2) << cut.output;
    EXPECT_NE(cut.output.find("--test-run: the levels file \"My Levels\" in the custom levels folder cannot be read: "
                              "it is damaged or cut short"),
              std::string::npos)
        << cut.output;
    EXPECT_EQ(cut.output.find("there is no levels file"), std::string::npos) << cut.output;
}

// A headless run ended by itself at its 300-frame limit, having reported
// exactly one thing, which holds `report`.
void ExpectEndedAtFrameLimitWithOneReport(const ProgramRun& run, const std::string& report)
{
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("300 frames shown"), std::string::npos) << run.output;
    const std::vector<std::string> reports = Reports(run.output);
    ASSERT_EQ(reports.size(), 1u) << run.output;
    EXPECT_NE(reports[0].find(report), std::string::npos) << run.output;
}

// A test run whose levels file has no "Options" and not the room: the room
// is reported missing once and play goes on in the built-in "Ante Room ll";
// the frame limit counts the game's frames too, so the run ends by itself.
// The folder walk passes over an item without file information (a folder,
// listed before the file).
TEST(Program, ATestRunOfAnUnreadableFileEndsInTheAnteRoomWithinItsFrames)
{
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::string levels = player.home / "GH3 Custom Levels";
    ASSERT_EQ(mkdir((levels + "/A unreadable").c_str(), 0755), 0);
    ProgramRun run = RunProgram(
        {kProgram, "--headless", "--frames", "300", "--test-run", "My Levels", "Ante Room ll"}, {}, 240,
        player.home.path());
    ExpectEndedAtFrameLimitWithOneReport(run, "The level \"Ante Room ll\" is missing.");
}

// A test run of a levels file that is listed but will not open: it is named
// once, the request is dropped and the main screen stays until the frame
// limit ends the run.
TEST(Program, ATestRunOfALevelsFileThatWillNotOpenIsNamedOnceAndTheScreenStays)
{
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    filetest::DamageResourceFork(player.home / "GH3 Custom Levels/My Levels");
    ProgramRun run = RunProgram(
        {kProgram, "--headless", "--frames", "300", "--test-run", "My Levels", "Ante Room ll"}, {}, 240,
        player.home.path());
    ExpectEndedAtFrameLimitWithOneReport(run, "The file \"My Levels\" could not be opened.");
}

// A test run of a custom room numbered 129 (the number of the built-in room
// with the fireplace, whose objects it then gets) and without a floor: the
// missing start is reported once, the hero falls out of the room until his
// lives are gone, and the game-over sequence, which waits for a key, ends at
// the frame limit as every screen does (it waited for ever before).
TEST(Program, AHeadlessTestRunEndsAtItsFrameLimitThroughAGameOver)
{
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const FSSpec spec = filetest::SpecIn(player.home / "GH3 Custom Levels", "My Levels");
    const SInt16 ref = mac::FSpOpenResFile(&spec, mac::fsRdWrPerm);
    ASSERT_GT(ref, 0);
    mac::UseResFile(ref);
    AddLevelsOptions("key");
    ASSERT_EQ(AddCodeRoom(129, "Fire Room", 20, 14, "key"_p), mac::noErr);
    mac::CloseResFile(ref);
    ProgramRun run = RunProgram(
        {kProgram, "--headless", "--frames", "300", "--test-run", "My Levels", "Fire Room"}, {}, 240,
        player.home.path());
    ExpectEndedAtFrameLimitWithOneReport(run, "The level \"Fire Room\" has no start");
}

// GH3_HOME names the game's own folder; a relative one is taken from the
// working folder. One that cannot be made stops the program at once with a
// message, before it writes anywhere: neither the user's own folders nor the
// game's folder get anything.
TEST(Program, TakesItsFolderFromGH3HomeAndStopsWhenItCannotBeMade)
{
    filetest::TempFolder work, user;
    const std::vector<std::string> env = {"HOME=" + user.path(), "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    auto userFolders = [&] {
        std::vector<std::string> found;
        for (const char* folder : {"/.local/share/gloamhold3", "/.config/gloamhold3", "/.local/share/Trash"})
            if (std::filesystem::exists(user.path() + folder)) found.push_back(folder);
        return found;
    };

    ProgramRun run = RunProgram({kProgram, "--headless", "--frames", "1"}, env, 120, "rel", work.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(work / "rel/GH3 Heroes")) << run.output;
    EXPECT_FALSE(filetest::PosixNames(work / "rel").empty());
    EXPECT_EQ(userFolders(), std::vector<std::string>{});

    std::ofstream(work / "blocker") << "a file, not a folder";
    for (const std::string& home : {std::string("blocker/games"), work / "blocker/games"}) {
        SCOPED_TRACE(home);
        run = RunProgram({kProgram, "--headless", "--frames", "1", "--trace-startup"}, env, 120, home, work.path());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("The game's folder \"" + work / "blocker/games" +
                                  "\" (GH3_HOME) could not be made or written."),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(Has(Steps(run.output), "OpenDataFiles")) << run.output;
        EXPECT_EQ(userFolders(), std::vector<std::string>{});
        EXPECT_EQ(filetest::PosixNames(work.path()), (std::vector<std::string>{"blocker", "rel"}));
    }
}

// A copy of the program and its data in a temporary folder, laid out as an
// install (the program in bin/, its data in share/gloamhold3/) or flat (the
// data beside the program). Items can then be removed or put beside the
// program without touching the build.
class ProgramCopy {
public:
    explicit ProgramCopy(bool installed)
    {
        const std::string built = kProgram.substr(0, kProgram.rfind('/'));
        const std::string bin = installed ? root / "bin" : root.path();
        data = installed ? root / "share/gloamhold3" : root.path();
        program = bin + "/gloamhold3";
        const std::string command = "mkdir -p '" + bin + "' '" + data + "' && (ln '" + kProgram + "' '" + program +
                                    "' 2>/dev/null || cp '" + kProgram + "' '" + program + "') && cd '" + built +
                                    "' && cp -a 'Gloamhold 3.rsrc' 'GH3 Graphics' 'GH3 Levels' 'GH3 Audio.gh3data' "
                                    "Layouts nibs icons '" + data + "' 2>/dev/null; test -f '" + data +
                                    "/GH3 Graphics'";
        ok = std::system(command.c_str()) == 0;
    }
    // Runs a shell command in the data folder.
    bool InData(const std::string& command) const
    {
        return std::system(("cd '" + data + "' && " + command).c_str()) == 0;
    }
    ProgramRun Run() const
    {
        return RunProgram({program, "--headless", "--no-intros", "--frames", "3", "--trace-startup"}, {}, 120);
    }

    filetest::TempFolder root;
    std::string program, data;
    bool ok = false;
};

// Each data file the program cannot go without ends the start-up with its
// own report and status 1.
TEST(Program, EndsWithItsReportWhenADataFileIsMissing)
{
    struct Case {
        const char* item;
        const char* report;
    } cases[] = {
        {"GH3 Graphics", "The file \"GH3 Graphics\" could not be found."},
        {"GH3 Levels", "The file \"GH3 Levels\" could not be found."},
        {"GH3 Audio.gh3data", "Couldn't find the \"GH3 Audio\" file."},
    };
    for (const Case& c : cases) {
        ProgramCopy copy(false);
        ASSERT_TRUE(copy.ok);
        ASSERT_TRUE(copy.InData(std::string("rm -rf '") + c.item + "'"));
        ProgramRun run = copy.Run();
        EXPECT_EQ(run.status, 1) << c.item << ": " << run.output;
        const std::vector<std::string> reports = Reports(run.output);
        ASSERT_FALSE(reports.empty()) << c.item << ": " << run.output;
        EXPECT_EQ(reports.front().rfind("[error]", 0), 0u) << c.item << ": " << run.output;
        EXPECT_NE(reports.front().find(c.report), std::string::npos) << c.item << ": " << run.output;
        EXPECT_FALSE(Has(Steps(run.output), "LoadPrefs")) << c.item << ": it went on: " << run.output;
    }
}

// A missing layout is reported and the start-up goes on to the first screen.
TEST(Program, GoesOnAfterTheAlertOfAMissingLayout)
{
    ProgramCopy copy(false);
    ASSERT_TRUE(copy.ok);
    ASSERT_TRUE(copy.InData("rm -f Layouts/Dragon Layouts/Dragon.plist"));
    ProgramRun run = copy.Run();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("3 frames shown"), std::string::npos) << run.output;
    const std::vector<std::string> reports = Reports(run.output);
    ASSERT_EQ(reports.size(), 1u) << run.output;
    EXPECT_NE(reports[0].find("Dragon"), std::string::npos) << run.output;
}

// Installed: the data comes from the install's data folder, unless a copy
// lies beside the program, which wins. The custom levels folder is made in
// the player's folder, never beside the program.
TEST(Program, FindsItsDataBesideTheProgramFirstThenInTheInstall)
{
    ProgramCopy copy(true);
    ASSERT_TRUE(copy.ok);
    ProgramRun run = copy.Run();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Reports(run.output).empty()) << run.output;
    std::vector<std::string> steps = Steps(run.output);
    for (const char* item : {"GH3 Levels", "GH3 Audio.gh3data", "GH3 Graphics", "Layouts"})
        EXPECT_TRUE(Has(steps, std::string(item) + " in the data folder")) << item << ": " << run.output;

    const std::string bin = copy.root / "bin";
    ASSERT_EQ(std::system(("cp -a '" + copy.data + "/GH3 Graphics' '" + copy.data + "/Layouts' '" + bin + "'").c_str()),
              0);
    // The install's layouts lose one: the copy beside the program has it.
    ASSERT_TRUE(copy.InData("rm -f Layouts/Dragon"));
    run = copy.Run();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Reports(run.output).empty()) << run.output;
    steps = Steps(run.output);
    EXPECT_TRUE(Has(steps, "GH3 Graphics beside the program")) << run.output;
    EXPECT_TRUE(Has(steps, "Layouts beside the program")) << run.output;
    EXPECT_TRUE(Has(steps, "GH3 Levels in the data folder")) << run.output;
    EXPECT_NE(std::system(("test -e '" + bin + "/GH3 Custom Levels'").c_str()), 0);
}

// ---------------------------------------------------------------------------
// Damaged data files: copies of the built files cut short, with bytes
// flipped or with a length field made huge. Each refusal ends the start-up
// with its report, and the run is clean under the sanitizers: no crash, no
// read outside a file's bytes, nothing left unreleased on the way out.

using Bytes = std::vector<unsigned char>;

UInt32 BigLong(const Bytes& b, std::size_t at)
{
    return at + 4 <= b.size() ? (UInt32(b[at]) << 24) | (UInt32(b[at + 1]) << 16) | (UInt32(b[at + 2]) << 8) | b[at + 3]
                              : 0;
}
UInt32 BigShort(const Bytes& b, std::size_t at)
{
    return at + 2 <= b.size() ? (UInt32(b[at]) << 8) | b[at + 1] : 0;
}
void PutLong(Bytes& b, std::size_t at, UInt32 v)
{
    for (int i = 0; i < 4; ++i) b.at(at + std::size_t(i)) = UInt8(v >> (24 - 8 * i));
}
void Flip(Bytes& b, std::size_t at, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) b.at(at + i) ^= 0xA5;
}

// Where the parts of a built data file lie (an AppleSingle file whose
// resource fork holds the resources): the fork, its data and its map, and
// the 4-byte length before a named resource's data. 0 for what is not there.
struct ForkLayout {
    explicit ForkLayout(const Bytes& b) : bytes(b)
    {
        for (UInt32 i = 0, n = BigShort(b, 24); i < n; ++i)
            if (BigLong(b, 26 + 12 * i) == 2) fork = BigLong(b, 30 + 12 * i);
        data = fork + BigLong(b, fork);
        map = fork + BigLong(b, fork + 4);
    }
    std::size_t Resource(const char* type, const std::string& name) const
    {
        const std::size_t types = map + BigShort(bytes, map + 24), names = map + BigShort(bytes, map + 26);
        for (UInt32 t = 0, nt = BigShort(bytes, types) + 1; t < nt; ++t) {
            const std::size_t entry = types + 2 + 8 * t;
            if (std::string(bytes.begin() + long(entry), bytes.begin() + long(entry) + 4) != type) continue;
            for (UInt32 r = 0, nr = BigShort(bytes, entry + 4) + 1; r < nr; ++r) {
                const std::size_t ref = types + BigShort(bytes, entry + 6) + 12 * r;
                const std::size_t at = names + BigShort(bytes, ref + 2);
                if (BigShort(bytes, ref + 2) == 0xFFFF || at >= bytes.size() || at + 1 + bytes[at] > bytes.size())
                    continue;
                if (std::string(bytes.begin() + long(at) + 1, bytes.begin() + long(at) + 1 + bytes[at]) == name)
                    return data + (BigLong(bytes, ref + 4) & 0xFFFFFF);
            }
        }
        return 0;
    }
    const Bytes& bytes;
    std::size_t fork = 0, data = 0, map = 0;
};

struct DamageCase {
    const char* what;
    const char* file;                  // in the data folder
    std::function<void(Bytes&)> harm;  // given the file's bytes
    const char* report;                // the text of the report that ends the run
};

// Runs the program on a copy whose file is harmed as the case says: the run
// ends with status 1 and the case's report first, before any frame, and
// nothing from the sanitizers.
void RunDamaged(const DamageCase& c)
{
    SCOPED_TRACE(c.what);
    ProgramCopy copy(false);
    ASSERT_TRUE(copy.ok);
    const std::string path = copy.data + "/" + c.file;
    Bytes bytes = filetest::ReadPosix(path);
    ASSERT_FALSE(bytes.empty());
    c.harm(bytes);
    filetest::WritePosix(path, bytes);
    ProgramRun run = copy.Run();
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("frames shown"), std::string::npos) << run.output;
    const std::vector<std::string> reports = Reports(run.output);
    ASSERT_FALSE(reports.empty()) << run.output;
    EXPECT_NE(reports.front().find(c.report), std::string::npos) << run.output;
}

TEST(Program, RefusesADamagedGraphicsOrLevelsFileByName)
{
    const char* graphics = "The file \"GH3 Graphics\" is damaged and could not be read.";
    const char* levels = "The file \"GH3 Levels\" is damaged and could not be read.";
    const DamageCase cases[] = {
        {"cut inside its header", "GH3 Graphics", [](Bytes& b) { b.resize(40); }, graphics},
        {"cut in its resource data", "GH3 Graphics", [](Bytes& b) { b.resize(b.size() / 2); }, graphics},
        {"a picture's length made huge", "GH3 Graphics",
         [](Bytes& b) { PutLong(b, ForkLayout(b).Resource("PICT", "Enemies"), 0x7FFFFFF0); }, graphics},
        {"its resource map's type list flipped", "GH3 Graphics", [](Bytes& b) { Flip(b, ForkLayout(b).map + 28, 8); },
         graphics},
        {"cut in its resource data", "GH3 Levels", [](Bytes& b) { b.resize(b.size() / 2); }, levels},
        {"its map's offset made huge", "GH3 Levels", [](Bytes& b) { PutLong(b, ForkLayout(b).fork + 4, 0x7FFFFF00); },
         levels},
    };
    for (const DamageCase& c : cases) RunDamaged(c);
}

// Damage inside the application's own resource file is found while the
// resources load, after the window and the pixmaps are made: the refusal
// still names what is damaged, and the way out releases what start-up made.
TEST(Program, EndsCleanlyOnADamagedResourceOfItsOwnFile)
{
    const DamageCase cases[] = {
        {"a trigonometry table cut to 4 entries", "Gloamhold 3.rsrc",
         [](Bytes& b) { PutLong(b, ForkLayout(b).Resource("math", "COS Table"), 16); },
         "The table \"COS Table\" is damaged: it holds 4 of its 360 entries."},
        {"a sound's header flipped", "Gloamhold 3.rsrc",
         [](Bytes& b) { Flip(b, ForkLayout(b).Resource("snd ", "Shield") + 4, 24); },
         "The sound resource is damaged! (Shield)"},
    };
    for (const DamageCase& c : cases) RunDamaged(c);
}

TEST(Program, RefusesBadArguments)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--frames"}, 2}, {{"--frames", "0"}, 2}, {{"--frames", "12x"}, 2}, {{"--bogus"}, 2},
        {{"--test-run"}, 2}, {{"--test-run", "My Levels"}, 2}, {{"--test-run", "My:Levels", "Cellar"}, 2},
        {{"--test-run", "My Levels", "A room whose name is longer than 31"}, 2}, {{"--test-run", "", "Cellar"}, 2},
        {{"--start-room"}, 2}, {{"--start-room", ""}, 2}, {{"--start-room", "A room whose name is longer than 31"}, 2},
        {{"--version"}, 0}, {{"--help"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{kProgram};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun run = RunProgram(args, {}, 30);
        EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.output;
    }
}

// --start-room with no hero selected (a new player's folder) opens nothing:
// the program says why on its error output, once, and runs on at the main
// screen.
TEST(Program, SaysThatTheStartRoomWantsASelectedHero)
{
    filetest::TempFolder home;
    ProgramRun run = RunProgram(
        {kProgram, "--headless", "--no-intros", "--frames", "5", "--start-room", "Great Hall"}, {}, 120, home.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("5 frames shown"), std::string::npos) << run.output;
    const std::string line = "gloamhold3: --start-room \"Great Hall\": no hero is selected; make or pick one first\n";
    const std::size_t first = run.output.find(line);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(line, first + 1), std::string::npos) << run.output;
}

// --version prints the version the main screen shows ("Version " and the
// program's own version's short form): one version, told the same way.
TEST(Program, VersionIsTheOneTheMainScreenShows)
{
    Str255 version{};
    GetApplicationVersion(nullptr, version, 0);
    const std::string shown(reinterpret_cast<const char*>(version + 1), version[0]);
    ProgramRun run = RunProgram({kProgram, "--version"}, {}, 30);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind("Gloamhold 3 " + shown + " (", 0), 0u) << run.output;
}

// With no display named and no --headless, the game says so and ends instead
// of running unseen.
TEST(Program, RefusesToRunUnseenWithoutADisplay)
{
    ProgramRun run = RunProgram({kProgram, "--frames", "3"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, 60);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_FALSE(run.timedOut);
    EXPECT_NE(run.output.find("gloamhold3: no display: set DISPLAY or run with --headless\n"), std::string::npos)
        << run.output;
}

// Without a sound device (here ALSA with a configuration that names none) the
// game says once that it plays silently, and the sound library's own
// complaints stay out of its output.
TEST(Program, SaysOnceThatItPlaysSilentlyWithoutASoundDevice)
{
    filetest::TempFolder folder;
    const std::string config = folder.path() + "/asound.conf";
    std::ofstream(config) << "";
    ProgramRun run =
        RunProgram({kProgram, "--no-intros", "--frames", "3"},
                   {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + config}, 120);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string line = "no sound device: playing silently\n";
    const std::size_t first = run.output.find(line);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(line, first + 1), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
}

#ifdef GH3_XHELPER_PATH
// The window helper's looks on pictures on disk, as the scripts under Xvfb
// count on them: a pixel differs when some channel differs by more than the
// fuzz (13 of 255 at 5 %, never the three channels' distance: 12 in each
// does not count), whether in a .png or a .ppm; a picture shows one colour
// when its channels' standard deviation is 0.02 or less; a shot is scaled to
// 640 x 480 by its nearest pixels and cut to a part; pictures of two sizes
// are not compared.
TEST(Program, TheWindowHelperCountsPixelsThatDifferBeyondTheFuzzAndTellsOneColourPictures)
{
    filetest::TempFolder folder;
    const auto path = [&](const char* name) { return folder / name; };
    const auto helper = [](std::vector<std::string> args) {
        args.insert(args.begin(), GH3_XHELPER_PATH);
        return RunProgram(args, {}, 30);
    };
    const auto write = [](const std::string& file, int width, int height, const std::vector<unsigned char>& rgb) {
        std::ofstream out(file, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    };
    // Grey 100 beside its changes, one pixel each.
    const std::vector<std::array<int, 3>> changes = {{12, 0, 0}, {13, 0, 0}, {0, 0, -13}, {12, 12, 12},
                                                     {0, 20, 0}, {0, 21, 0}, {-30, 0, 0}, {0, 0, 0}};
    std::vector<unsigned char> grey, changed;
    for (const auto& c : changes)
        for (int k = 0; k < 3; ++k) {
            grey.push_back(100);
            changed.push_back((unsigned char)(100 + c[std::size_t(k)]));
        }
    write(path("grey.ppm"), 8, 1, grey);
    write(path("changed.ppm"), 8, 1, changed);
    const struct {
        const char* fuzz;
        const char* count;
    } fuzzes[] = {{"5", "5\n"}, {"8", "2\n"}};
    for (const auto& f : fuzzes) {
        const ProgramRun run = helper({"count", path("grey.ppm"), path("changed.ppm"), f.fuzz});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, f.count) << f.fuzz << " %";
    }
    // The tests' own count agrees with the helper's at 5 %: an assertion on
    // a picture a `hold` kept sees the change the helper stopped at.
    EXPECT_EQ(Changed(ReadPPM(path("grey.ppm")), ReadPPM(path("changed.ppm")), 0, 0, 8, 1), 5);
    // Scaled to 640 x 480 (as .png) and cut back to one pixel a column, the
    // changes count alike.
    ASSERT_EQ(helper({"scale", path("changed.ppm"), path("big.png")}).status, 0);
    ASSERT_EQ(helper({"crop", path("big.png"), "640x1+0+0", path("row.png")}).status, 0);
    ProgramRun run = helper({"scale", path("grey.ppm"), path("greybig.ppm")});
    ASSERT_EQ(helper({"crop", path("greybig.ppm"), "640x1+0+0", path("greyrow.ppm")}).status, 0);
    run = helper({"count", path("greyrow.ppm"), path("row.png")});
    EXPECT_EQ(run.output, "400\n") << "five changed pixels, 80 columns each";
    run = helper({"count", path("grey.ppm"), path("row.png")});
    EXPECT_EQ(run.status, 1) << "sizes differ";

    // Nearest pixels: a picture twice as wide and high as 640 x 480 gives
    // each odd column and row; one smaller repeats its pixels.
    std::vector<unsigned char> ramp;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x) ramp.insert(ramp.end(), {(unsigned char)(x % 256), (unsigned char)(y % 256), 0});
    write(path("ramp.ppm"), 1280, 960, ramp);
    ASSERT_EQ(helper({"scale", path("ramp.ppm"), path("half.ppm")}).status, 0);
    const Screenshot half = ReadPPM(path("half.ppm"));
    ASSERT_EQ(half.width, 640);
    ASSERT_EQ(half.height, 480);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {200, 100}, {639, 479}})
        EXPECT_EQ(half.At(x, y), ((std::uint32_t(2 * x + 1) % 256) << 16) | ((std::uint32_t(2 * y + 1) % 256) << 8))
            << x << "," << y;
    const Screenshot big = ReadPPM(path("greybig.ppm"));
    ASSERT_EQ(big.width, 640);
    EXPECT_EQ(big.At(79, 479), 0x646464u);

    // One colour: a flat picture, one with a few bright pixels; not a
    // picture of two halves, one with more bright pixels, or the ramp.
    const auto flat = [&](const char* name, int off, int offValue) {
        std::vector<unsigned char> rgb(100 * 100 * 3, 60);
        for (int i = 0; i < off; ++i) rgb[std::size_t(i) * 3] = (unsigned char)offValue;
        write(path(name), 100, 100, rgb);
        return path(name);
    };
    const struct {
        std::string file;
        const char* several;
    } pictures[] = {
        {flat("flat.ppm", 0, 0), "0\n"},     {flat("few.ppm", 20, 255), "0\n"}, {flat("halves.ppm", 5000, 200), "1\n"},
        {flat("some.ppm", 400, 255), "1\n"}, {path("ramp.ppm"), "1\n"},
    };
    for (const auto& p : pictures) {
        run = helper({"onecolour", p.file});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, p.several) << p.file;
    }
    EXPECT_NE(helper({"count", path("grey.ppm"), path("nothing.ppm")}).status, 0);
    EXPECT_EQ(helper({"crop", path("grey.ppm"), "8x1", path("bad.ppm")}).status, 4);
}

// A binary PPM of `width` x `height` whose pixel at (x, y) is colour(x, y)
// (0xRRGGBB), for the window helper's films.
template <typename Colour>
void WriteFilmPicture(const std::string& path, int width, int height, Colour colour)
{
    std::vector<char> rgb(std::size_t(width) * std::size_t(height) * 3);
    char* at = rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, at += 3) {
            const std::uint32_t c = colour(x, y);
            at[0] = char(c >> 16), at[1] = char((c >> 8) & 0xFF), at[2] = char(c & 0xFF);
        }
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(rgb.data(), std::streamsize(rgb.size()));
}

// The window helper run on its own, no X server: its output, killed after
// 30 s.
ProgramRun RunHelper(std::vector<std::string> args, const std::vector<std::string>& env = {})
{
    args.insert(args.begin(), GH3_XHELPER_PATH);
    return RunProgram(args, env, 30);
}

// A room's opening in a film (see the helper's usage), 640 x 480: six steps
// of its iris 0.3 s apart, black with a grey disc growing in the middle, then
// the room, its ceiling white and its floor blue, from 1.8 s; in "moving" a
// square moves to and fro in the room's middle at every look until 4 s,
// then the room holds; in "held" the room holds at once. Returns the film's
// path.
std::string WriteOpeningFilm(const filetest::TempFolder& folder, const std::string& name, bool moving)
{
    std::ostringstream film;
    for (int k = 1; k <= 6; ++k) {
        const std::string step = "step" + std::to_string(k) + ".ppm";
        const int r = 25 + 25 * k;
        WriteFilmPicture(folder / step, 640, 480, [r](int x, int y) {
            return (x - 320) * (x - 320) + (y - 240) * (y - 240) <= r * r ? 0x666666u : 0u;
        });
        film << 0.3 * (k - 1) << " " << step << "\n";
    }
    for (const int left : {190, 380})
        WriteFilmPicture(folder / ("room" + std::to_string(left) + ".ppm"), 640, 480, [left](int x, int y) {
            if (y < 64) return 0xFFFFFFu;
            if (y >= 416) return 0x0000FFu;
            return x >= left && x < left + 50 && y >= 190 && y < 240 ? 0xFFFFFFu : 0x666666u;
        });
    for (int look = 0; look < (moving ? 22 : 1); ++look)
        film << 1.8 + 0.1 * look << (look % 2 ? " room380.ppm\n" : " room190.ppm\n");
    std::ofstream(folder / name) << film.str();
    return folder / name;
}

// A shot that leaves a part out is still only when the whole picture, over
// the looks where the rest agreed, changed ten times or more, or never. The
// steps of a room's opening iris, slowed by a busy machine, grow in the part
// left out while the rest stays black: they were once shot as the room.
// Shown in films, whose clock is virtual, the steps give the same verdict on
// any machine: both shots are the room, the one whose square moves at every
// look and the one held at once. (Without the count of the whole picture's
// changes either shot is the iris's fourth step, at 1 s.)
TEST(Program, TheWindowHelpersStillShotOutlastsAnOpeningIris)
{
    filetest::TempFolder folder;
    for (const bool moving : {true, false}) {
        const std::string name = moving ? "moving" : "held";
        SCOPED_TRACE(name);
        const std::string film = WriteOpeningFilm(folder, name + ".film", moving);
        const ProgramRun run = RunHelper({"shoot", "film:" + film, folder / name, "0,64 639,415"});
        EXPECT_EQ(run.status, 0) << run.output;
        const Screenshot shot = ReadPPM(folder / (name + ".ppm"));
        ASSERT_EQ(shot.width, 640);
        EXPECT_EQ(shot.At(10, 10), 0xFFFFFFu) << "a step of the iris, not the room";
        EXPECT_EQ(Changed(shot, ReadPPM(folder / "room190.ppm"), 0, 0, 640, 64), 0);
    }
}

// The helper's waits end at their own limit or at the test's deadline
// ($GH3_DEADLINE), whichever comes first, and then say on stderr what they
// waited for and why they stopped; each wait is told in the log
// $GH3_WAIT_LOG as it begins and ends. Looked at in a film of a picture
// whose left half flickers at every look (its clock virtual: a limit of 3 s
// is 30 looks however long they take), and with no X server at all.
TEST(Program, TheWindowHelpersWaitsStopAtTheirLimitOrTheTestsDeadlineAndSaySo)
{
    filetest::TempFolder folder;
    WriteFilmPicture(folder / "dark.ppm", 640, 480, [](int x, int) { return x < 320 ? 0x202020u : 0x808080u; });
    WriteFilmPicture(folder / "light.ppm", 640, 480, [](int x, int) { return x < 320 ? 0xE0E0E0u : 0x808080u; });
    {
        std::ofstream film(folder / "flicker.film");
        film << "# the left half flickers\n\n";
        for (int look = 0; look < 200; ++look) film << look * 0.1 << (look % 2 ? " light.ppm\n" : " dark.ppm\n");
    }
    const std::string film = "film:" + folder / "flicker.film", dark = folder / "dark.ppm";
    const std::string log = folder / "waits.log";
    const std::string past = "GH3_DEADLINE=1000", future = "GH3_DEADLINE=" + std::to_string(time(nullptr) + 3600);
    const struct {
        std::vector<std::string> args, env;
        int status;
        std::string what, why;  // what it waited for, why it stopped (none: it saw it)
    } cases[] = {
        // The films' time waited is their clock's; a window's ("?") the real
        // clock's, not compared.
        {{"shoot", film, folder / "flicker"},
         {"GH3_LOOK_SECONDS=3", future},
         1,
         "shoot " + film + " " + folder / "flicker" + ": a still picture",
         "after 3.0 s: its own limit (3.0 s)"},
        {{"shoot", film, folder / "flicker"},
         {"GH3_LOOK_SECONDS=3", past},
         1,
         "shoot " + film + " " + folder / "flicker" + ": a still picture",
         "after 0.1 s: the test's deadline"},
        {{"until", film, "640x480+0+0", dark, "moves", "1000000", "-", "2"},
         {},
         1,
         "until " + film + " -: the part 640x480+0+0 to differ from " + dark + " in more than 1000000 pixels (moves)",
         "after 2.0 s: its own limit (2.0 s)"},
        {{"sees", film, "640x480+0+0", "-", "5", "#FF0000"},
         {},
         1,
         "sees " + film + " -: the part 640x480+0+0 to show one of #FF0000",
         "after 0.4 s: its own limit (5 looks)"},
        // `quiet` waits for its time to pass: the deadline cuts it short.
        {{"quiet", film, "640x480+0+0", dark, "200000", "-", "10"},
         {},
         0,
         "quiet " + film + " -: the part 640x480+0+0 to keep within 200000 pixels of " + dark + " for 10 s",
         ""},
        {{"quiet", film, "640x480+0+0", dark, "200000", "-", "10"},
         {past},
         1,
         "quiet " + film + " -: the part 640x480+0+0 to keep within 200000 pixels of " + dark + " for 10 s",
         "after 0.1 s: the test's deadline"},
        {{"shoot", "0x400001", folder / "flicker"},
         {"DISPLAY"},
         3,
         "shoot 0x400001 " + folder / "flicker" + ": a still picture",
         "after ? s: no display"},
        {{"Gloamhold 3", "5", "0.5", "0.5", "keep"},
         {"DISPLAY"},
         3,
         "a window titled 'Gloamhold 3'",
         "after ? s: no display"},
        {{"shoot", film + "s", folder / "flicker"},
         {},
         6,
         "shoot " + film + "s " + folder / "flicker" + ": a still picture",
         "after ? s: the film not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what + (c.env.empty() ? "" : ", " + c.env.back()));
        std::remove(log.c_str());
        std::vector<std::string> env = c.env;
        env.push_back("GH3_WAIT_LOG=" + log);
        ProgramRun run = RunHelper(c.args, env);
        EXPECT_EQ(run.status, c.status) << run.output;
        const std::string stopped = "gh3_xwindow: stopped waiting for " + c.what + " " + c.why;
        std::ifstream in(log);
        std::string began, ended;
        std::getline(in, began);
        std::getline(in, ended);
        if (c.why.rfind("after ? s", 0) == 0)
            for (std::string* line : {&run.output, &ended}) {
                const std::size_t at = line->rfind(" after ");
                if (at != std::string::npos) line->replace(at + 7, line->find(" s:", at) - at - 7, "?");
            }
        EXPECT_EQ(run.output, c.why.empty() ? "" : stopped + "\n");
        EXPECT_EQ(began, "waiting for " + c.what);
        if (c.why.empty())
            EXPECT_EQ(ended, "done waiting for " + c.what + " after 10.0 s");
        else
            EXPECT_EQ(ended, stopped);
    }
}

// A script run by RunScript (as RunUnderXvfb runs the play scripts) waits
// under the test's deadline, and when its time limit still kills it, its
// output ends saying so, with the last wait that its log tells of. Here the
// shared shell function `waitgame` waits for a "game" (a sleep) to end: once
// until its own limit, once until the deadline (two seconds before the time
// limit); then the script sleeps past the limit. The limit leaves the first
// wait's ten looks (each a `date` and a `sleep`) many seconds before the
// deadline even on a machine so busy that a process takes a second to start.
TEST(Program, AScriptKilledAtItsTimeLimitSaysTheDeadlinePassedAndWhatItWaitedFor)
{
    const ProgramRun run =
        RunScript({"sh", "-c",
                   std::string(kWaits) + "sleep 60 & game=$!; echo \"first $game\"; waitgame 1; echo \"first=$?\"\n"
                                            "sleep 60 & game=$!; echo \"second $game\"; waitgame; echo \"second=$?\"\n"
                                            "sleep 30\n"},
                  {}, 20);
    EXPECT_TRUE(run.timedOut);
    std::string first, second;
    std::istringstream(run.output.substr(run.output.find("first ") + 6)) >> first;
    std::istringstream(run.output.substr(run.output.find("second ") + 7)) >> second;
    const std::string waited = "waiting for the game's end (process ";
    for (const std::string& said :
         {"stopped " + waited + first + ") after 1 s: its own limit (1 s)\ngame=timeout\nfirst=1\n",
          std::string(": the test's deadline\ngame=timeout\nsecond=1\n"),
          "the test's deadline passed: its waits ended 2 s before its time limit of 20 s, which killed the script\n"
          "the last wait: " +
              waited + second + ")\n  its end: stopped " + waited + second + ") after "})
        EXPECT_NE(run.output.find(said), std::string::npos) << said << "\n" << run.output;
}
#endif

#ifdef GH3_XHELPER_PATH
// Shell functions for the intros' scripts under Xvfb, after `shoot`: `look
// CROP FX` prints 1 when the expression FX of the means of the red, green
// and blue channels (0..1; "mean.r", "mean.g", "mean.b") over the part CROP
// ("WxH+X+Y") of the window's picture at 640 x 480 is true, else 0;
// `showing CROP FX` looks again and again (for 90 s, as `waitfor` waits)
// until the expression is 1, as said below, and gives 1 when it never is;
// `freeze NAME [KEY]` stops the game, shoots its window
// (still, then) as NAME, presses KEY if given (the game meets it first thing
// when it goes on) and lets the game go on.
constexpr const char* kIntroTools =
    "look() { e=$(echo \"$2\" | sed 's/mean\\.//g'); \"$GH3_XHELPER\" means \"$id\" \"$1\" 2>/dev/null | "
    "awk \"{ r = \\$1; g = \\$2; b = \\$3; print (($e) ? 1 : 0) }\"; }\n"
    // `showing CROP TEST` looks with the game stopped and, until the part
    // CROP passes TEST, lets it run a fifth of a second (a `sleep`) between
    // looks; it leaves the game stopped, for the `freeze` or the key (and
    // `kill -CONT`) that follows. Without a sound device the intros count
    // their passes, so the game moves on only while it runs, and only
    // that slice: nothing a busy machine does between looks (the script's
    // own processes, its deadline's clock) lets an intro run out unseen.
    "stoppedlook() { kill -STOP $game; [ \"$(look \"$1\" \"$2\")\" = 1 ] && return 0\n"
    "  kill -CONT $game; sleep 0.2; kill -STOP $game; return 1; }\n"
    "showing() { waitfor 90 \"the part $1 of the window to show $2\" stoppedlook \"$1\" \"$2\"; }\n"
    "freeze() { kill -STOP $game; shoot \"$1\"; r=$?; [ -z \"$2\" ] || xdotool key --clearmodifiers \"$2\"; "
    "kill -CONT $game; return $r; }\n";

// Under Xvfb, as the README runs it: the window "Gloamhold 3" shows the engine
// logo after the studio's movie, a key skips it and one more the title to the
// main screen, and a close request from the window
// manager ends the program with 0. Both screens are kept in the build folder
// as test-artifacts/logo-screen.png and main-screen.png.
TEST(Program, ShowsTheLogoThenTheMainScreenUnderXvfbAndQuitsOnItsCloseBox)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    const std::vector<std::string> shots = ArtifactShots({"logo-screen", "main-screen"});
    ASSERT_EQ(shots.size(), 2u);
    // The logo lies mid-screen; the main screen's sky reaches the
    // top edge. The main screen's scene moves by itself (the clouds, the
    // torches, the moat and the hero): the band it fills is left out of the
    // stillness test.
    const std::string script = std::string(kShoot) + kIntroTools +
        "\"$GH3_PROGRAM\" & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.4 keep; echo \"logo=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        // The studio's movie comes first: the logo shows once its title is lit.
        // It is shot stopped, so that it cannot run out while a busy
        // machine shoots it and the key skip the title instead.
        "showing 304x32+168+250 'mean.r>0.12'\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        "freeze \"$SHOT0\" space; echo \"shot0=$?\"\n"
        // The title's dusk sky, skipped too.
        "showing 640x36+0+0 'mean.b>0.2'; xdotool key --clearmodifiers space; kill -CONT $game\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 60 0.02 0.02 keep; echo \"main=$?\"\n"
        "eval $(xdotool getwindowgeometry --shell \"$id\")\n"
        "shoot \"$SHOT1\" \"0,$((24 * HEIGHT / 480)) $WIDTH,$((432 * HEIGHT / 480))\"; echo \"shot1=$?\"\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 30 0.5 0.5; echo \"helper=$?\"\n"
        "waitgame || exit 0\n";
    // The looks run the game a slice at a time: on two cores shared with
    // busy loops the sanitizer tree's start-up and movie take minutes so.
    ProgramRun run = RunUnderXvfb(script, {"SHOT0=" + shots[0], "SHOT1=" + shots[1]}, 600);
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"logo=0", "shot0=0", "main=0", "shot1=0", "helper=0", "game=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;

    Screenshot logo = ReadPPM(shots[0] + ".ppm"), main = ReadPPM(shots[1] + ".ppm");
    std::remove((shots[0] + ".ppm").c_str());
    std::remove((shots[1] + ".ppm").c_str());
    ASSERT_GE(logo.width, 640) << run.output;
    ASSERT_GE(main.width, 640) << run.output;
    ASSERT_EQ(logo.width, main.width);
    ASSERT_EQ(logo.height, main.height);
    // Pixels of a region that pass a test of their colour.
    auto count = [](const Screenshot& shot, double top, double bottom, auto test) {
        int n = 0;
        for (int v = int(shot.height * top); v < int(shot.height * bottom); ++v)
            for (int h = 0; h < shot.width; ++h) {
                const std::uint32_t c = shot.At(h, v);
                n += test(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)) ? 1 : 0;
            }
        return n;
    };
    auto black = [](int r, int g, int b) { return r + g + b < 24; };
    auto blueish = [](int r, int g, int b) { return b > 40 && b > r + 20 && b > g + 20; };
    auto gold = [](int r, int g, int b) { return r > 180 && g > 120 && b < 140 && r > b + 80; };
    const int band = main.width * int(main.height * 0.1);

    // The logo: black above, the logo's gold emblem and name and their
    // reflection on the blue water in the middle.
    EXPECT_EQ(count(logo, 0.0, 0.1, black), band);
    EXPECT_GT(count(logo, 0.25, 0.55, blueish), logo.width * logo.height / 50);
    EXPECT_GT(count(logo, 0.25, 0.55, gold), logo.width * logo.height / 200);
    // The main screen: the night sky across the top (with its stars, the
    // clouds and the version), the title in gold.
    auto night = [](int r, int g, int b) { return b > r && b > g && r + g + b < 120; };
    EXPECT_GT(count(main, 0.0, 0.1, night), band / 2);
    EXPECT_GT(count(main, 0.05, 0.25, gold), main.width * main.height / 200);
}

// Under Xvfb, as a new player starts the game (the intros on): the studio's
// movie, the engine logo and the title in turn, a key skipping each, then the
// main screen, which its close box closes. Each intro is shot while the game is
// stopped (a still picture of a moving one): a frame of the movie with the
// studio's name, the logo twice with its reflection rippling under the name
// in between, the title with the castle and the name; then the main screen,
// as test-artifacts/intro-<step>.png. The trace says each intro was skipped
// and the title left the fader as it found it.
TEST(Program, ANewPlayerSeesTheIntrosAndSkipsEachWithAKeyUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    const std::vector<std::string> shots =
        ArtifactShots({"intro-movie", "intro-logo", "intro-logo-rippled", "intro-title", "intro-main"});
    ASSERT_EQ(shots.size(), 5u);
    const std::string script = std::string(kShoot) + kIntroTools +
        // `rippled CROP REF` waits until the part CROP differs from the
        // picture REF (of that part) in more than 8 pixels, looking with the
        // game stopped and letting it run a slice between looks, as
        // `showing` does (the logo counts its passes: they must not run out
        // while a busy machine compares), and leaves it stopped;
        // `changedshot CROP REF NAME KEY` waits so, then shoots the stopped
        // game as NAME, again until the shot's part differs too, and lets
        // it go on after KEY.
        "differs() { moved=$(\"$GH3_XHELPER\" count \"$1\" \"$2\")\n"
        "  case \"$moved\" in ''|*[!0-9]*) moved=0;; esac; [ \"$moved\" -gt 8 ]; }\n"
        "stoppeddiffers() { kill -STOP $game\n"
        "  \"$GH3_XHELPER\" grab \"$id\" look && \"$GH3_XHELPER\" crop look.ppm \"$1\" part.png && "
        "differs part.png \"$2\" && return 0\n"
        "  kill -CONT $game; sleep 0.2; kill -STOP $game; return 1; }\n"
        "rippled() { waitfor 150 \"the part $1 of the window to differ from $2\" stoppeddiffers \"$1\" \"$2\"; }\n"
        "changedshot() { for k in $(seq 1 20); do rippled \"$1\" \"$2\" || return 1\n"
        "  shoot \"$3\"\n"
        "  \"$GH3_XHELPER\" crop \"$3.ppm\" \"$1\" shot.png\n"
        "  if differs shot.png \"$2\"; then xdotool key --clearmodifiers \"$4\"; kill -CONT $game; return 0; fi\n"
        "  done; return 1; }\n"
        "cd \"$GH3_HOME\"\n"
        "\"$GH3_PROGRAM\" --trace-startup & game=$!\n"
        // The helper stops the game the moment its window lights up, so
        // that finding and focusing the window cannot outlast the four
        // seconds of the movie on a busy machine; `showing` then lets it run
        // a slice at a time.
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep $game; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        "xdotool windowfocus \"$id\" 2>/dev/null\n"
        // The movie, once the studio's name is lit.
        "showing 400x60+120+316 'mean.r>0.3'; echo \"movie=$?\"\n"
        "freeze \"$S0\" space; echo \"shot0=$?\"\n"
        // The logo, once the leaf has landed and its title is lit; again
        // when the water under the name has moved.
        "showing 304x32+168+250 'mean.r>0.08'; echo \"logo=$?\"\n"
        "shoot \"$S1\"; echo \"shot1=$?\"\n"
        "water=138x36+320+210\n"
        "\"$GH3_XHELPER\" crop \"$S1.ppm\" $water water.png\n"
        "changedshot $water water.png \"$S2\" space; echo \"shot2=$?\"\n"
        // The title, once its name shows in gold and the flash is over: the
        // dusk at its top has faded down to its own green (0.126 of full).
        "showing 640x36+0+0 'mean.b>0.2'; echo \"title=$?\"\n"
        "showing 480x60+80+68 'mean.r-mean.b>0.1'\n"
        "showing 640x36+0+0 'mean.g<0.13'\n"
        "freeze \"$S3\" space; echo \"shot3=$?\"\n"
        "eval $(xdotool getwindowgeometry --shell \"$id\")\n"
        "shoot \"$S4\" \"0,$((24 * HEIGHT / 480)) $WIDTH,$((432 * HEIGHT / 480))\"; echo \"shot4=$?\"\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 30 0.5 0.5; echo \"helper=$?\"\n"
        "waitgame || exit 0\n";
    filetest::TempFolder home;
    // Its waits stop at one deadline: on two cores shared with two busy
    // loops the movie's and the logo's have taken nearly five minutes.
    ProgramRun run = RunUnderXvfb(
        script, {"S0=" + shots[0], "S1=" + shots[1], "S2=" + shots[2], "S3=" + shots[3], "S4=" + shots[4]}, 600,
        home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "movie=0", "shot0=0", "logo=0", "shot1=0", "shot2=0",
                             "title=0", "shot3=0", "shot4=0", "helper=0", "game=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    EXPECT_EQ(run.output.find("unstable"), std::string::npos) << run.output;
    // Each intro ended by the key (the logo before its budget of 176
    // passes ran out); the title left the fader reset.
    const auto line = [&run](const char* start) {
        const std::size_t at = run.output.find(start);
        return at == std::string::npos ? std::string() : run.output.substr(at, run.output.find('\n', at) - at);
    };
    const std::string movieLine = line("intro movie: "), logoLine = line("intro logo: ");
    EXPECT_NE(movieLine.find(" frames, skipped"), std::string::npos) << run.output;
    ASSERT_FALSE(logoLine.empty()) << run.output;
    EXPECT_LT(std::atoi(logoLine.c_str() + 12), 176) << logoLine;
    EXPECT_NE(line("intro title: ").find(" frames, skipped, fader 0 0 0 0"), std::string::npos) << run.output;
    EXPECT_TRUE(Reports(run.output).empty()) << run.output;
    EXPECT_NE(run.output.find("step OpenScreen"), std::string::npos) << run.output;

    std::vector<Screenshot> shot = ReadShots(shots, 0);
    ASSERT_EQ(shot.size(), 5u);
    for (const Screenshot& s : shot) ASSERT_EQ(s.width, 640) << run.output;
    const Screenshot &movie = shot[0], &logo1 = shot[1], &logo2 = shot[2], &title = shot[3], &main = shot[4];
    auto pale = [](int r, int g, int b) { return r > 180 && g > 160 && b > 110; };
    auto gold = [](int r, int g, int b) { return r > 180 && g > 120 && b < 140 && r > b + 80; };
    auto navy = [](int r, int g, int b) { return b > r + 10 && r + g + b < 160; };
    // The movie, fitted to the screen: the moon and the studio's name, pale
    // on the night.
    EXPECT_GT(CountPixels(movie, 240, 60, 400, 220, pale), 3000);
    EXPECT_GT(CountPixels(movie, 120, 316, 520, 376, pale), 3000);
    EXPECT_GT(CountPixels(movie, 0, 0, 640, 40, navy), 640 * 40 * 9 / 10);
    // The logo: its gold emblem and name, and the water under the name
    // moved between the two shots.
    EXPECT_GT(CountPixels(logo1, 176, 144, 464, 224, gold), 1500);
    EXPECT_GT(Changed(logo1, logo2, 320, 210, 458, 246), 8);
    // The title: the name in gold over the dusk, the castle's lit windows.
    EXPECT_GT(CountPixels(title, 64, 56, 576, 152, gold), 4000);
    EXPECT_GT(CountPixels(title, 0, 0, 640, 36, navy), 640 * 36 / 2);
    EXPECT_GT(Changed(title, main, 0, 0, 640, 480), 640 * 480 / 2) << "the main screen after the title";
}

// Under Xvfb: Ctrl+Q (the application menu's Quit) on the main screen ends the
// program with 0, as the close box does.
TEST(Program, QuitsOnControlQFromTheMainScreenUnderXvfb)
{
    if (const char* tool = MissingTool({"xvfb-run", "xauth", "xdotool"})) GH3_MISSING() << tool << " missing";
    // The intros are left out (a new player's start tries them).
    const std::string script =
        "\"$GH3_PROGRAM\" --no-intros & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.02 0.02 keep; echo \"main=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        "xdotool windowfocus \"$id\" 2>/dev/null; xdotool key --clearmodifiers ctrl+q\n"
        "waitgame || exit 0\n";
    ProgramRun run = RunUnderXvfb(script, {}, 180);
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"main=0", "game=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
}

// Under Xvfb, as a level designer tries a room: a test run of "Ante Room ll"
// from a levels file that lacks it shows the alert inside the window; after
// Return play begins in the built-in room, the hero standing at its start on
// the floor, and the status bar matches tests/data/render/status-bar.png
// outside its text boxes and health bar. Held down, the right key ("d") runs
// him to the right end of the room, and on through its side exit into
// "Long Hall", where he is drawn where he came in. Before he walks he jumps
// where he stands: the jump key is held until the wall over his head shows
// him (test-run-jump.png), and the wall is bare again once he has landed
// (test-run-landed.png). In play the cursor is hidden. The screen with the
// alert and then the window are shot once still (the fireplace's flames left
// out of that test) as test-artifacts/test-run-alert.png, test-run-start.png,
// test-run-walk.png, test-run-next.png (the next room) and test-run-on.png
// (walked on).
// The back wall over the standing hero's head at the Ante Room's start (his
// head's top is at 375), which he crosses only in a jump.
constexpr const char* kOverHead = "120x72+90+300";

TEST(Program, ATestRunShowsTheHeroAtTheStartAndTheRightKeyWalksHimRightUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    TestRunHome player;
    ASSERT_TRUE(player.ok);
    const std::vector<std::string> shots =
        ArtifactShots({"test-run-alert", "test-run-start", "test-run-walk", "test-run-next", "test-run-on",
                       "test-run-jump", "test-run-landed"});
    ASSERT_EQ(shots.size(), 7u);
    const std::string &alert = shots[0], &start = shots[1], &walk = shots[2], &next = shots[3], &on = shots[4];
    const std::string &jump = shots[5], &landed = shots[6];
    // The right key is held until the right end of the floor (right of the
    // fireplace) no longer looks as it did, then let go.
    const std::string script = std::string(kShoot) + kPlay +
        "flames='200,240 440,440'\n"
        "\"$GH3_PROGRAM\" --test-run 'My Levels' 'Ante Room ll' & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
        "shoot root \"$ALERT\"; echo \"alert=$?\"\n"
        "xdotool windowfocus \"$id\" 2>/dev/null; xdotool key --clearmodifiers Return\n"
        "shoot \"$START\" \"$flames\"; echo \"start=$?\"\n"
        "xdotool mousemove --window \"$id\" 600 100; echo \"play-$(\"$GH3_XHELPER\" --cursor)\"\n"
        // The jump: the wall over his head, where nothing else moves, shows
        // him while he is up; the landing is shot once all is still.
        "cut \"$START\" " + std::string(kOverHead) + " \"$START.air.png\"\n"
        "hold space " + kOverHead + " \"$START.air.png\" 150 \"$JUMP\" 100; echo \"jumped=$?\"\n"
        "shoot \"$LANDED\" \"$flames\"; echo \"landed=$?\"\n"
        "rm -f \"$START.air.png\"\n"
        "\"$GH3_XHELPER\" crop \"$START.ppm\" 200x100+440+340 \"$START.end.png\"\n"
        "xdotool keydown d\n"
        "\"$GH3_XHELPER\" until \"$id\" 200x100+440+340 \"$START.end.png\" moves 300 - 150 && echo 'arrived'\n"
        "xdotool keyup d\n"
        "rm -f \"$START.end.png\"\n"
        "shoot \"$WALK\" \"$flames\"; echo \"walk=$?\"\n"
        // On through the exit at the right end: the key is held until the
        // room's upper left (bare wall in the Ante Room) is another room's,
        // then let go and the new room shot still.
        "\"$GH3_XHELPER\" crop \"$WALK.ppm\" 200x200+0+60 \"$WALK.wall.png\"\n"
        "xdotool keydown d\n"
        "\"$GH3_XHELPER\" until \"$id\" 200x200+0+60 \"$WALK.wall.png\" differs-part 4000 - 150 && echo 'next room'\n"
        "xdotool keyup d\n"
        "rm -f \"$WALK.wall.png\"\n"
        "shoot \"$NEXT\"; echo \"next=$?\"\n"
        // Then on into the room until the floor where he came in looks
        // otherwise: he was drawn there.
        "\"$GH3_XHELPER\" crop \"$NEXT.ppm\" 360x100+0+340 \"$NEXT.door.png\"\n"
        "xdotool keydown d\n"
        "\"$GH3_XHELPER\" until \"$id\" 360x100+0+340 \"$NEXT.door.png\" moves 300 - 150 && echo 'walked on'\n"
        "xdotool keyup d\n"
        "rm -f \"$NEXT.door.png\"\n"
        "shoot \"$ON\"; echo \"on=$?\"\n"
        "kill -9 $game 2>/dev/null; wait $game 2>/dev/null; echo done\n";
    ProgramRun run =
        RunUnderXvfb(script,
                     {"ALERT=" + alert, "START=" + start, "WALK=" + walk, "NEXT=" + next, "ON=" + on, "JUMP=" + jump,
                      "LANDED=" + landed},
                     300, player.home.path());
    ASSERT_FALSE(run.timedOut) << run.output;
    for (const char* step : {"window=0", "alert=0", "start=0", "play-cursor hidden", "jumped=0", "landed=0",
                             "arrived", "walk=0", "next room", "next=0", "walked on", "on=0"})
        EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
    const Screenshot before = ReadPPM(start + ".ppm"), after = ReadPPM(walk + ".ppm");
    const Screenshot arrived = ReadPPM(next + ".ppm"), walkedOn = ReadPPM(on + ".ppm");
    const Screenshot up = ReadPPM(jump + ".ppm"), down = ReadPPM(landed + ".ppm");
    for (const std::string& shot : shots) std::remove((shot + ".ppm").c_str());
    for (const Screenshot* shot : {&before, &after, &arrived, &walkedOn, &up, &down})
        ASSERT_EQ(shot->width, 640) << run.output;

    // The jump took him up the wall over his head, and he came down again: the
    // wall over the floor, from the start to the fireplace, is bare.
    EXPECT_GT(Changed(before, up, 90, 300, 210, 372), 150) << "not up in the air";
    EXPECT_LT(Changed(before, down, 90, 300, 250, 372), 20) << "still in the air";

    // Where he stood and the right end of the floor: each shows him in one
    // picture and not in the other.
    EXPECT_GT(Changed(before, after, 96, 340, 200, 440), 300) << "no hero at the start";
    EXPECT_GT(Changed(before, after, 440, 340, 640, 440), 300) << "no hero at the right end";
    // Through the exit: much of the view is another room (the two share their
    // brick walls), and the floor where he came in showed him until he
    // walked on.
    EXPECT_GT(Changed(after, arrived, 0, 0, 640, 440), 640 * 440 / 8) << "still in the first room";
    // Under load the key is let go late and he walks in further before the
    // shot: the floor is looked at up to the gate (x 384).
    EXPECT_GT(Changed(arrived, walkedOn, 0, 340, 360, 440), 300) << "no hero where he came in";

    // The bar, at the reference's 15 bits a channel (a step off allowed for
    // the presentation's rounding), but for its text and the health bar,
    // which fills towards the hero's health over a few frames.
    SetupStatusBar();
    const Rect& bar = statusBAR.barRect;
    const Rect& health = statusBAR.healthRect;
    const int w = bar.right - bar.left, h = bar.bottom - bar.top;
    const std::vector<UInt16> expected = refpicture::ReadPng(refpicture::ReferencePath("status-bar"), w, h);
    ASSERT_EQ(expected.size(), std::size_t(w) * std::size_t(h));
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = bar.left + x, sy = bar.top + y;
            if (refpicture::InStatusTextBox(sx, sy) ||
                (sx >= health.left && sx < health.right && sy >= health.top && sy < health.bottom))
                continue;
            const std::uint32_t c = before.At(sx, sy);
            const UInt16 e = expected[std::size_t(y * w + x)];
            for (int ch = 0; ch < 3; ++ch)
                if (std::abs(int((c >> (16 - 8 * ch)) & 0xFF) / 8 - int((e >> (10 - 5 * ch)) & 31)) > 1) {
                    ++wrong;
                    break;
                }
        }
    EXPECT_EQ(wrong, 0) << "pixels of the bar unlike status-bar.png; see " << start << ".png";
    DestroyPixMap(&statusPMAP);
}

// Under Xvfb, as a player works the hero settings with the mouse (xdotool),
// full screen, in a window and in a window scaled to 960 x 720: N opens them for a new hero; a click on the
// shirt swatch opens the colour chooser, a parchment panel centred on the
// game's screen whose preview shows the shirt's colour, then the colour its
// red slider sets, and whose "Choose" recolours the swatch; a click on DUCK captures the key held into DUCK and no other slot;
// the check box, Defaults and Save answer; Return opens the saved hero's
// settings and Cancel closes them. The cursor the X server shows (XFixes) is
// visible on the main screen, in the settings and over the chooser. Each picture is shot once the screen is
// still (two shots in a row agree); they are kept in the build folder as
// test-artifacts/hero-settings-<mode>-<step>.png.
TEST(Program, TheHeroSettingsAnswerTheMouseFullScreenAndInAWindowUnderXvfb)
{
    if (const char* tool = MissingTool()) GH3_MISSING() << tool << " missing";
    std::string folder = kProgram.substr(0, kProgram.rfind('/'));
    folder = folder.substr(0, folder.rfind('/')) + "/test-artifacts";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    // The clicks go to the centres of the controls, in game coordinates (the
    // panel picture centred on (320, 200)), the pointer moved there first.
    const std::string script = std::string(kShoot) +
        "at() { echo $((X + $1 * W / 640)) $((Y + $2 * H / 480)); }\n"
        "click() { xdotool mousemove $(at $1 $2); xdotool mousemove_relative 1 0; xdotool mousemove_relative -- -1 0;"
        " xdotool click 1; }\n"
        // Waits (150 s at most) for the part at game coordinates ($1, $2),
        // $3 x $4 large, to differ in more than $5 pixels from the same part
        // of the shot $6: a click's answer drawn before the next shot.
        "moved() { p=$(at $1 $2); c=\"$(($3 * W / 640))x$(($4 * H / 480))+${p% *}+${p#* }\";"
        " \"$GH3_XHELPER\" crop \"$6.ppm\" \"$c\" \"$S-ref.png\";"
        " \"$GH3_XHELPER\" until root \"$c\" \"$S-ref.png\" moves $5 - 150; rm -f \"$S-ref.png\"; }\n"
        "S=\"$SHOTS-$MODE\"\n"
        "if [ \"$MODE\" != full ]; then\n"
        "  \"$GH3_PROGRAM\" --headless --frames 1 >/dev/null 2>&1\n"
        "  sed -i 's|<key>Full Screen</key>\\([[:space:]]*\\)<true/>|<key>Full Screen</key>\\1<false/>|' "
        "\"$GH3_HOME/GH3 Prefs.plist\"\n"
        "fi\n"
        "\"$GH3_PROGRAM\" --no-intros & game=$!\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 120 0.02 0.02 keep; echo \"main=$?\"\n"
        "id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' | head -n 1)\n"
        // Scaled: the window made half as large again (as a desktop that
        // scales its windows does), the picture stretched to fill it.
        "if [ \"$MODE\" = scaled ]; then\n"
        "  xdotool windowsize \"$id\" 960 720; xdotool windowmove \"$id\" 32 24\n"
        "  resized() { eval $(xdotool getwindowgeometry --shell \"$id\"); [ \"$WIDTH\" = 960 ] && [ \"$X\" = 32 ]; }\n"
        "  waitfor 10 'the window 960 px wide at x 32' resized\n"
        "fi\n"
        "eval $(xdotool getwindowgeometry --shell \"$id\"); X=$X; Y=$Y; W=$WIDTH; H=$HEIGHT\n"
        "echo \"geometry $X $Y $W $H\"\n"
        // The main screen's scene moves by itself: its band is left out of
        // the stillness test of the main screen's shots.
        "scene=\"$X,$((Y + 24 * H / 480)) $((X + W)),$((Y + 432 * H / 480))\"\n"
        "shoot root \"$S-main\" \"$scene\"\n"
        // The cursor the X server shows at the pointer, over the screen.
        "xdotool mousemove $(at 600 440); echo \"main-$(\"$GH3_XHELPER\" --cursor)\"\n"
        "xdotool windowfocus \"$id\"; xdotool key --clearmodifiers n\n"
        "shoot root \"$S-opened\"\n"
        "xdotool mousemove $(at 600 440); echo \"settings-$(\"$GH3_XHELPER\" --cursor)\"\n"
        // The colour chooser opens in the game's screen, over the panel:
        // its preview's part changes from the settings' look.
        "click 432 80\n"
        "moved 465 201 58 50 200 \"$S-opened\" && echo picker=0\n"
        "shoot root \"$S-picker\"\n"
        "xdotool mousemove $(at 150 300); echo \"picker-$(\"$GH3_XHELPER\" --cursor)\"\n"
        // The red slider's right end, then "Choose".
        "click 440 208\n"
        "moved 465 201 58 50 200 \"$S-picker\"\n"
        "shoot root \"$S-picked\"\n"
        "click 488 306\n"
        "moved 104 160 8 160 200 \"$S-picked\" && echo pickerclosed=0\n"
        "shoot root \"$S-coloured\"\n"
        "click 340 152\n"
        "xdotool keydown x\n"
        "shoot root \"$S-capturing\"\n"
        "xdotool keyup x\n"
        // The capture ends once the game has seen the key go up, and it
        // drops the input queued until then: the next click waits for the
        // key's box to lose its held look.
        "set -- $(at 326 138); crop=\"$((28 * W / 640))x$((28 * H / 480))+$1+$2\"\n"
        "\"$GH3_XHELPER\" crop \"$S-capturing.ppm\" \"$crop\" \"$S-held.png\"\n"
        "\"$GH3_XHELPER\" until root \"$crop\" \"$S-held.png\" moves 20 - 150\n"
        "rm -f \"$S-held.png\"\n"
        "click 152 308\n"
        "moved 145 301 14 14 4 \"$S-capturing\"\n"
        "shoot root \"$S-changed\"\n"
        "click 180 336\n"
        "moved 427 75 10 10 20 \"$S-changed\"\n"
        "shoot root \"$S-defaults\"\n"
        "click 464 336\n"
        // Save writes the hero, then closes the settings: a still screen
        // before the file is there may still show them, and so may one shot
        // while a busy machine has not yet let the game draw the main screen
        // again: the shot waits for the panel's part to change.
        "waitfor 10 'the hero file Perrin' test -e \"$GH3_HOME/GH3 Heroes/Perrin\"\n"
        "moved 150 100 80 30 200 \"$S-defaults\"\n"
        "shoot root \"$S-saved\" \"$scene\"\n"
        "echo \"heroes=$(ls \"$GH3_HOME/GH3 Heroes\" | tr '\\n' ' ')\"\n"
        "xdotool key --clearmodifiers Return\n"
        "moved 150 100 80 30 200 \"$S-saved\"\n"
        "shoot root \"$S-reopened\"\n"
        "click 379 336\n"
        "moved 150 100 80 30 200 \"$S-reopened\"\n"
        "shoot root \"$S-cancelled\" \"$scene\"\n"
        "\"$GH3_XHELPER\" 'Gloamhold 3' 30 0.5 0.5; echo \"helper=$?\"\n"
        "waitgame || exit 0\n";
    for (const std::string mode : {"full", "window", "scaled"}) {
        SCOPED_TRACE(mode);
        const std::string shots = folder + "/hero-settings";
        // One deadline for a mode's waits, which on two cores shared with two
        // busy loops have come within seconds of five minutes.
        ProgramRun run = RunUnderXvfb(script, {"SHOTS=" + shots, "MODE=" + mode}, 600);
        ASSERT_FALSE(run.timedOut) << run.output;
        for (const char* step : {"main=0", "picker=0", "pickerclosed=0", "heroes=Perrin ", "helper=0", "game=0"})
            EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << run.output;
        // The cursor shows on the main screen, in the settings and over the
        // colour chooser.
        for (const char* seen : {"main-cursor shown", "settings-cursor shown", "picker-cursor shown"})
            EXPECT_NE(run.output.find(seen), std::string::npos) << seen << "\n" << run.output;
        EXPECT_EQ(run.output.find("unstable"), std::string::npos) << run.output;
        int x = 0, y = 0, w = 0, h = 0;
        const std::size_t at = run.output.find("geometry ");
        ASSERT_NE(at, std::string::npos) << run.output;
        std::istringstream(run.output.substr(at + 9)) >> x >> y >> w >> h;
        ASSERT_GT(w, 0);
        EXPECT_EQ(w, mode == "full" ? 1024 : mode == "window" ? 640 : 960) << "the window's width";

        std::map<std::string, Screenshot> shot;
        for (const char* name : {"opened", "picker", "picked", "coloured", "capturing", "changed", "defaults",
                                 "saved", "reopened", "cancelled"}) {
            const std::string base = shots + "-" + mode + "-" + name;
            shot[name] = ReadPPM(base + ".ppm");
            std::remove((base + ".ppm").c_str());
            ASSERT_EQ(shot[name].width, 1024) << name;
        }
        // The mean colour of a rectangle given in game coordinates (its
        // place on the screen through the window's place and scale).
        struct Mean {
            int r, g, b;
        };
        auto mean = [&](const Screenshot& s, int left, int top, int right, int bottom) {
            long sum[3] = {0, 0, 0}, n = 0;
            for (int v = y + top * h / 480; v < y + bottom * h / 480; ++v)
                for (int hh = x + left * w / 640; hh < x + right * w / 640; ++hh, ++n) {
                    const std::uint32_t c = s.At(hh, v);
                    sum[0] += c >> 16;
                    sum[1] += (c >> 8) & 0xFF;
                    sum[2] += c & 0xFF;
                }
            return n ? Mean{int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)} : Mean{0, 0, 0};
        };
        auto same = [](Mean a, Mean b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 12;
        };
        auto parchment = [](Mean m) { return m.r > 200 && m.g > 180 && m.b > 110 && m.r > m.b + 40; };
        auto swatch = [&](const Screenshot& s) { return mean(s, 427, 75, 437, 85); };
        auto duck = [&](const Screenshot& s) { return mean(s, 326, 138, 354, 166); };
        auto left = [&](const Screenshot& s) { return mean(s, 242, 190, 270, 218); };
        // The check box's tick: its red pixels.
        auto ticked = [&](const Screenshot& s) {
            int n = 0;
            for (int v = y + 301 * h / 480; v < y + 315 * h / 480; ++v)
                for (int hh = x + 145 * w / 640; hh < x + 159 * w / 640; ++hh) {
                    const std::uint32_t c = s.At(hh, v);
                    n += (c >> 16) > 150 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90 ? 1 : 0;
                }
            return n > 4;
        };
        auto panel = [&](const Screenshot& s) { return mean(s, 150, 100, 230, 130); };

        EXPECT_TRUE(parchment(panel(shot["opened"])));
        // The chooser in the game's screen: a parchment panel centred on it,
        // across (on the middle row) and down (on a column left of the
        // settings' own panel, which is parchment too).
        auto parchmentAt = [&](const Screenshot& s, int gh, int gv) {
            const std::uint32_t c = s.At(x + gh * w / 640, y + gv * h / 480);
            const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            return std::abs(r - 238) < 10 && std::abs(g - 213) < 10 && std::abs(b - 156) < 10;
        };
        auto extent = [&](const Screenshot& s, bool across, int at) {
            int first = -1, last = -1;
            for (int k = 0; k < (across ? 640 : 480); ++k)
                if (across ? parchmentAt(s, k, at) : parchmentAt(s, at, k)) {
                    if (first < 0) first = k;
                    last = k;
                }
            return std::pair{first, last};
        };
        const auto [chooserLeft, chooserRight] = extent(shot["picker"], true, 240);
        const auto [chooserTop, chooserBottom] = extent(shot["picker"], false, 104);
        EXPECT_NEAR((chooserLeft + chooserRight) / 2.0, 319.5, 2) << chooserLeft << ".." << chooserRight;
        EXPECT_NEAR((chooserTop + chooserBottom) / 2.0, 239.5, 2) << chooserTop << ".." << chooserBottom;
        EXPECT_GT(chooserRight - chooserLeft, 400) << "the chooser is wider than the settings' panel";
        // Its preview shows the shirt's colour, then the colour chosen.
        auto preview = [&](const Screenshot& s) { return mean(s, 470, 206, 518, 244); };
        EXPECT_TRUE(same(preview(shot["picker"]), swatch(shot["opened"])));
        EXPECT_GT(preview(shot["picked"]).r, 230) << "red to the full in the preview";
        EXPECT_TRUE(same(preview(shot["picked"]), swatch(shot["coloured"]))) << "the preview is the colour chosen";
        EXPECT_GT(swatch(shot["coloured"]).r, 230) << "red to the full";
        EXPECT_FALSE(same(swatch(shot["coloured"]), swatch(shot["opened"])));
        EXPECT_FALSE(same(duck(shot["capturing"]), duck(shot["coloured"]))) << "DUCK shows the key held";
        EXPECT_TRUE(same(left(shot["capturing"]), left(shot["coloured"]))) << "LEFT untouched";
        EXPECT_TRUE(ticked(shot["capturing"]));
        EXPECT_FALSE(ticked(shot["changed"])) << "the check box answers";
        EXPECT_TRUE(same(swatch(shot["defaults"]), swatch(shot["opened"]))) << "Defaults: the colour back";
        EXPECT_TRUE(same(duck(shot["defaults"]), duck(shot["opened"]))) << "Defaults: the key back";
        EXPECT_FALSE(parchment(panel(shot["saved"]))) << "Save closes the settings";
        EXPECT_TRUE(parchment(panel(shot["reopened"])));
        EXPECT_FALSE(ticked(shot["reopened"])) << "the saved check box";
        EXPECT_FALSE(parchment(panel(shot["cancelled"]))) << "Cancel closes the settings";
    }
}

// Under Xvfb: the preferences dialog ("<name> Preferences") opened by --show-prefs
// is shot by the window helper once it holds still; the picture is kept in
// the build folder as test-artifacts/main-prefs.png. Where the nib puts the check box,
// the radio buttons, the push buttons and the icons of the bevel buttons, the
// picture differs from the dialog's face; each bevel button's icon shows
// several colours (a picture, not a one-colour badge). Escape then cancels
// the dialog and the program runs its frames and ends.
TEST(Program, ShowsThePreferencesDialogWithItsControlsAndIconsUnderXvfb)
{
    if (const char* tool = MissingTool({"xvfb-run", "xauth", "xdotool", "convert"}))
        GH3_MISSING() << tool << " missing";
    const std::vector<std::string> shots = ArtifactShots({"main-prefs"});
    ASSERT_EQ(shots.size(), 1u);
    const std::string ppm = shots[0] + ".ppm";
    const std::string script =
        "\"$GH3_PROGRAM\" --show-prefs --frames 5 & game=$!\n"
        "dialogshown() { id=$(xdotool search --onlyvisible --name 'Preferences$' 2>/dev/null | head -n 1); "
        "[ -n \"$id\" ]; }\n"
        "waitfor 60 'the preferences dialog' dialogshown\n"
        "if [ -z \"$id\" ]; then echo 'dialog=missing'; kill -9 $game; exit 0; fi\n"
        // Shot once it is drawn and holds still, kept at its own size.
        "\"$GH3_XHELPER\" shoot \"$id\" \"$SHOT\" && convert \"$SHOT.png\" -depth 8 \"$SHOT_PPM\"; echo \"shot=$?\"\n"
        "xdotool windowfocus \"$id\" 2>/dev/null; xdotool key --clearmodifiers Escape\n"
        "waitgame || exit 0\n";
    ProgramRun run = RunUnderXvfb(script, {"SHOT=" + shots[0], "SHOT_PPM=" + ppm}, 240);
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(run.output.find("dialog=missing"), std::string::npos) << run.output;
    ASSERT_NE(run.output.find("shot=0"), std::string::npos) << run.output;
    Screenshot shot = ReadPPM(ppm);
    std::remove(ppm.c_str());
    ASSERT_GE(shot.width, 300) << run.output;  // the nib's size, wider for the optional buttons
    ASSERT_GE(shot.height, 236) << run.output;

    const std::uint32_t face = shot.At(4, 4);
    auto differing = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int v = top; v < bottom; ++v)
            for (int h = left; h < right; ++h) n += shot.At(h, v) != face ? 1 : 0;
        return n;
    };
    auto colours = [&](int left, int top, int right, int bottom) {
        std::set<std::uint32_t> seen;
        for (int v = top; v < bottom; ++v)
            for (int h = left; h < right; ++h) seen.insert(shot.At(h, v));
        return seen.size();
    };
    struct Place {
        const char* what;
        int left, top, right, bottom;  // in the window, from the nib
    } controls[] = {
        {"Full Screen check box", 20, 16, 120, 36}, {"first radio button", 32, 64, 200, 84},
        {"second radio button", 32, 86, 200, 106},  {"Cancel button", 132, 200, 202, 220},
        {"OK button", 212, 200, 282, 220},
    };
    for (const Place& p : controls) EXPECT_GT(differing(p.left, p.top, p.right, p.bottom), 40) << p.what;
    // The bevel buttons' icons, above their titles.
    Place icons[] = {{"Inputs icon", 24, 128, 72, 160}, {"Feedback icon", 88, 128, 136, 160},
                     {"Audio icon", 152, 128, 200, 160}};
    for (const Place& p : icons) {
        EXPECT_GT(differing(p.left, p.top, p.right, p.bottom), 200) << p.what;
        EXPECT_GE(colours(p.left, p.top, p.right, p.bottom), 4u) << p.what;
    }
    // Away from the controls: only the face.
    EXPECT_EQ(differing(290, 4, 298, 12), 0);
    EXPECT_NE(run.output.find("game=0"), std::string::npos) << "Escape did not end the dialog: " << run.output;
}
#endif

}  // namespace

