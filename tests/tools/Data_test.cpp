// The data builder and its check, run as programs on the sources in
// resources/, and the engine's opening of the application's resource file
// that the built data supplies.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using filetest::TempFolder;

using namespace tooltest;

// Every file under the folder, by its path inside it, in sorted order.
std::vector<std::string> FilesUnder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---------------------------------------------------------------------------
// The programs

TEST(DataCheck, FindsNoFaultOnTheBuiltDataFolder)
{
    const Outcome run = Check(GH3_DATA_FOLDER);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("alert"), std::string::npos) << run.output;
}

TEST(DataBuilder, BuildingTwiceGivesIdenticalBytes)
{
    TempFolder first, second;
    const Outcome a = Build(GH3_RESOURCES_PATH, first.path());
    ASSERT_EQ(a.status, 0) << a.output;
    const Outcome b = Build(GH3_RESOURCES_PATH, second.path());
    ASSERT_EQ(b.status, 0) << b.output;
    const std::vector<std::string> names = FilesUnder(first.path());
    ASSERT_EQ(names, FilesUnder(second.path()));
    for (const char* item :
         {"Gloamhold 3.rsrc", "GH3 Graphics", "GH3 Levels", "GH3 Audio.gh3data/Music/Lumbrel Logo.mov"})
        EXPECT_NE(std::find(names.begin(), names.end(), item), names.end()) << item;
    for (const std::string& name : names)
        EXPECT_TRUE(filetest::ReadPosix(first / name) == filetest::ReadPosix(second / name)) << name;

    // A second build into the same folder replaces what is there: a contact
    // sheet left by an earlier build (a character since renamed) is gone, a
    // file of someone else's in that folder stays.
    filetest::WritePosix(first / "Contact Sheets/Renamed.png", std::string("stale"));
    filetest::WritePosix(first / "Contact Sheets/notes.txt", std::string("mine"));
    const Outcome again = Build(GH3_RESOURCES_PATH, first.path());
    ASSERT_EQ(again.status, 0) << again.output;
    std::vector<std::string> kept = names;
    kept.push_back("Contact Sheets/notes.txt");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FilesUnder(first.path()), kept);
}

// A data folder built from sources that lack one table and the hand cursor,
// with one file taken away afterwards: the check names all three and fails.
TEST(DataCheck, NamesWhatIsMissing)
{
    TempFolder sources, data;
    fs::copy(GH3_RESOURCES_PATH, sources.path(), fs::copy_options::recursive);
    const std::string tables = sources / "tables/tables.txt";
    std::vector<unsigned char> text = filetest::ReadPosix(tables);
    std::string s(text.begin(), text.end());
    const std::size_t at = s.find("\"Bomb Mutant\"");
    ASSERT_NE(at, std::string::npos);
    s.replace(at, 13, "\"Bomb Mutant 2\"");
    const std::size_t hand = s.find("crsr 129 hand");
    ASSERT_NE(hand, std::string::npos);
    s.replace(hand, 13, "crsr 130 hand");
    filetest::WritePosix(tables, s);
    const Outcome built = Build(sources.path(), data.path());
    ASSERT_EQ(built.status, 0) << built.output;
    fs::remove(data / "GH3 Graphics");

    const Outcome run = Check(data.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("'tabl' \"Bomb Mutant\": missing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("'crsr' 129: missing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"GH3 Graphics\""), std::string::npos) << run.output;

    // A hand cursor that is there but damaged is named as unreadable.
    FSSpec spec = filetest::SpecIn(data.path(), "Gloamhold 3.rsrc");
    const SInt16 ref = mac::FSpOpenResFile(&spec, mac::fsRdWrPerm);
    ASSERT_GT(ref, 0);
    Handle damaged = mac::NewHandleClear(120);
    damaged[0][0] = char(0x80);
    damaged[0][1] = 0x01;
    mac::AddResource(damaged, mac::FourCC("crsr"), 129, nullptr);
    EXPECT_EQ(mac::ResError(), mac::noErr);
    mac::CloseResFile(ref);
    const Outcome unreadable = Check(data.path());
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_NE(unreadable.output.find("'crsr' 129: unreadable"), std::string::npos) << unreadable.output;

    fs::remove(data / "Gloamhold 3.rsrc");
    EXPECT_EQ(Check(data.path()).status, 1);
}

TEST(DataBuilder, FailsOnABadSourceLineAndNamesIt)
{
    TempFolder sources, data;
    fs::create_directories(sources / "tables");
    struct Case {
        const char* line;
    } cases[] = {{"tabl app tint 1 2 \"Short\""},
                 {"tabl nowhere shade 24 \"Trans\""},
                 {"tabl app shade 40 \"Too deep\""},
                 {"clut 128 spiral"},
                 {"math tan 256 \"TAN Table\""},
                 {"tabl app shade 24 \"Unterminated"},
                 {"curs 2000 0"},
                 {"crsr 129 spiral"},
                 {"crsr 12x hand"},
                 {"crsr 129 hand \"Named\""}};
    for (const Case& c : cases) {
        filetest::WritePosix(sources / "tables/tables.txt", std::string("# a comment\n") + c.line + "\n");
        const Outcome run = Build(sources.path(), data.path());
        EXPECT_EQ(run.status, 1) << c.line << "\n" << run.output;
        EXPECT_NE(run.output.find("tables.txt:2:"), std::string::npos) << c.line << "\n" << run.output;
    }
    EXPECT_EQ(Build(sources / "absent", data.path()).status, 2);
}

// A pose table the builder cannot draw from fails the build and says why: a
// line that does not read (naming the file and the line, and saying what it
// expected: a setting it does not know, one with the wrong values, a frame
// index that is no number, a character line without its costume, a costume
// the costumes table does not give), an array with a frame left without a
// pose, a hand sent to a point out of its reach, an array that is not in the
// frame list, a pose that reaches out of the frame (by its left, top or
// bottom edge).
TEST(DataBuilder, FailsOnAPoseTableItCannotDrawFrom)
{
    TempFolder sources, data;
    fs::copy(GH3_RESOURCES_PATH, sources.path(), fs::copy_options::recursive);
    const std::string table = sources / "frames/figures/test.txt";
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"character Test | costume hero\narray bucketFRAME | wave 3\n0-6\n",
         "test.txt:2: cannot read \"array bucketFRAME | wave 3\": unknown setting \"wave\""},
        {"character Test | costume hero\narray bucketFRAME | unmark 4\n0-6\n",
         "test.txt:2: cannot read \"array bucketFRAME | unmark 4\": unknown setting \"unmark\""},
        {"character Test | costume hero\narray bucketFRAME\n0-6 | near arm 20\n",
         "test.txt:3: cannot read \"0-6 | near arm 20\": the setting \"near arm 20\" does not read: expected "
         "\"near arm <degrees> <elbow degrees>\""},
        {"character Test | costume hero\narray bucketFRAME\n0-6 | hold sword\n",
         "test.txt:3: cannot read \"0-6 | hold sword\": the setting \"hold sword\" does not read: expected \"hold "
         "none|shield|"},
        {"character Test | costume hero\n# a comment\narray bucketFRAME\nzero\n",
         "test.txt:4: cannot read \"zero\": expected a frame \"<index>\" or \"<first>-<last>\""},
        {"character Test | costume hero\narray bucketFRAME\n0-6\n3 | lean 4\n",
         "test.txt:4: cannot read \"3 | lean 4\": frame 3 is posed twice"},
        {"character Test\narray bucketFRAME\n0-6\n",
         "test.txt:1: cannot read \"character Test\": expected \"character <name> | costume <costume>\""},
        {"character Test | costume jester\narray bucketFRAME\n0-6\n",
         "test.txt:1: cannot read \"character Test | costume jester\": unknown costume \"jester\" (not in "
         "costumes.txt)"},
        {"character Test | costume hero\narray drawbridgeFRAME\n0-6 | lean 4\n8-10\n", "has no pose for frame 7"},
        {"character Test | costume hero\narray bucketFRAME | near hand 4\n0-6\n", "cannot reach align point 4"},
        {"character Test | costume hero\narray nosuchFRAME\n0\n", "not in the frame list"},
        {"character Test | costume hero\narray bucketFRAME | hip 2 ground\n0-6\n",
         "bucketFRAME[0]: the figure is cut by the frame's left edge"},
        {"character Test | costume hero\narray bucketFRAME | hip 20 2\n0-6\n",
         "bucketFRAME[0]: the figure is cut by the frame's top edge"},
        {"character Test | costume hero\narray bucketFRAME | hip 20 60\n0-6\n",
         "bucketFRAME[0]: the figure is cut by the frame's bottom edge"},
    };
    for (const auto& c : cases) {
        filetest::WritePosix(table, std::string(c.text));
        const Outcome run = Build(sources.path(), data.path());
        EXPECT_EQ(run.status, 1) << c.text << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.text << "\n" << run.output;
    }
}

// The costumes table (frames/figures/costumes.txt) fails the build on a
// line it cannot read, naming the file and the line and saying what it
// expected: an unknown setting or material, a costume like one it does not
// know, tones out of range or missing, a costume given twice, a costume of
// its own that leaves a material out.
TEST(DataBuilder, FailsOnACostumesTableItCannotRead)
{
    TempFolder sources, data;
    fs::copy(GH3_RESOURCES_PATH, sources.path(), fs::copy_options::recursive);
    const std::string table = sources / "frames/figures/costumes.txt";
    std::string original;
    {
        std::ifstream in(table);
        std::stringstream text;
        text << in.rdbuf();
        original = text.str();
    }
    const struct {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"hood yes\n", "hood yes\ncape red\n", "cannot read \"cape red\": unknown setting \"cape\""},
        {"legs shirt\nbeard yes", "legs robe\nbeard yes",
         "cannot read \"legs robe\": unknown material \"robe\""},
        {"costume prince | like hero", "costume prince | like king",
         "cannot read \"costume prince | like king\": unknown costume \"king\""},
        {"costume prince | like hero", "costume prince | as hero",
         "expected \"costume <name>\" or \"costume <name> | like <costume>\""},
        {"hood yes\n", "hood maybe\n", "cannot read \"hood maybe\": expected \"hood yes|no\""},
        {"boot top 0\n", "boot top 2\n", "cannot read \"boot top 2\": expected \"boot top <0 to 1>\""},
        {"eye   | 235 0.6  | 0.2 0.2 0.25 0.25 0.3", "eye | 235 0.6 | 0.2 0.2 0.25 0.25",
         "cannot read \"eye | 235 0.6 | 0.2 0.2 0.25 0.25\": expected \"eye | <hue> <saturation> | <outline> "
         "<shadow> <middle> <light> <highlight>\""},
        {"eye   | 235 0.6  |", "eye | 235 1.6 |", "expected \"eye | <hue> <saturation> |"},
        {"eye   | 235 0.6  | 0.2 0.2 0.25 0.25 0.3\n", "",
         "cannot read \"costume hero\": the costume \"hero\" gives no tones for \"eye\""},
        {"costume prince | like hero", "costume slave | like hero",
         "cannot read \"costume slave | like hero\": the costume \"slave\" is given twice"},
        {"costume hero\n", "hood yes\ncostume hero\n", "cannot read \"hood yes\": expected a \"costume\" line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = original;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        filetest::WritePosix(table, text);
        const Outcome run = Build(sources.path(), data.path());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("costumes.txt:"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

// Changes the frame rect of the first record of the layout `layout` (in the
// data folder's "Layouts") whose name starts with `frame`.
void ChangeLayoutRect(const std::string& dataFolder, const char* layout, const std::string& frame,
                      const std::function<Rect(Rect)>& change)
{
    FileClass file;
    file.Init();
    file.spec = filetest::SpecIn(dataFolder + "/Layouts", layout);
    ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);
    Str255 name;
    name[0] = UInt8(std::strlen(layout));
    std::memcpy(name + 1, layout, name[0]);
    Handle h = mac::Get1NamedResource(mac::FourCC("layo"), name);
    ASSERT_NE(h, nullptr) << layout;
    auto* bytes = reinterpret_cast<UInt8*>(*h);
    const std::size_t size = std::size_t(mac::GetHandleSize(h));
    auto word = [&](std::size_t at) { return SInt16(UInt16((bytes[at] << 8) | bytes[at + 1])); };
    auto put = [&](std::size_t at, SInt16 v) {
        bytes[at] = UInt8(UInt16(v) >> 8);
        bytes[at + 1] = UInt8(v);
    };
    // Each record: a Str31 name, a flag and its three dimensions, the rect,
    // then three counted lists (entries of 5, 8 and 4 bytes).
    bool found = false;
    for (std::size_t at = 44; at + 32 < size && !found;) {
        const std::string recordName(reinterpret_cast<const char*>(bytes + at + 1), bytes[at]);
        at += 32;
        at += bytes[at] ? 4 : 1;
        if (recordName.compare(0, frame.size(), frame) == 0) {
            const Rect r = change(Rect{word(at), word(at + 2), word(at + 4), word(at + 6)});
            put(at, r.top);
            put(at + 2, r.left);
            put(at + 4, r.bottom);
            put(at + 6, r.right);
            found = true;
        }
        at += 8;
        for (std::size_t item : {5, 8, 4}) at += 1 + item * bytes[at];
    }
    ASSERT_TRUE(found) << frame << " in " << layout;
    mac::ChangedResource(h);
    mac::WriteResource(h);
    mac::ReleaseResource(h);
    ASSERT_EQ(CloseFile(&file), mac::noErr);
}

// The census against the placeholder list: an array drawn but still listed
// fails the check, and so does an array neither drawn nor listed. Every array
// is drawn, so the list holds only its heading (it only shrinks).
TEST(DataCheck, HoldsThePlaceholderListToWhatIsDrawn)
{
    TempFolder lists;
    const std::string list = lists / "placeholders.txt";
    std::vector<unsigned char> bytes =
        filetest::ReadPosix(std::string(GH3_RESOURCES_PATH) + "/frames/placeholders.txt");
    const std::string text(bytes.begin(), bytes.end());
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        ASSERT_TRUE(line.empty() || line[0] == '#') << "an array is listed: " << line;
    auto check = [&](const std::string& listed, const std::string& dataFolder = GH3_DATA_FOLDER) {
        filetest::WritePosix(list, listed);
        return RunCommand("ASAN_OPTIONS=detect_leaks=0 " + Quoted(GH3_DATACHECK_PATH) + " --placeholders " +
                          Quoted(list) + " " + Quoted(dataFolder));
    };
    const Outcome listed = check(text + "runFRAME\n");
    EXPECT_EQ(listed.status, 1);
    EXPECT_NE(listed.output.find("runFRAME is drawn but still listed"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("arrays drawn: "), std::string::npos) << listed.output;
    // The list as it is passes, and says every array is drawn.
    const Outcome all = check(text);
    EXPECT_EQ(all.status, 0) << all.output;
    const std::size_t census = all.output.find("arrays drawn: ");
    ASSERT_NE(census, std::string::npos) << all.output;
    int drawn = -1, total = -2;
    std::sscanf(all.output.c_str() + census, "arrays drawn: %d of %d", &drawn, &total);
    EXPECT_EQ(drawn, total) << all.output;
    // An array whose poses are taken out of its table is built as labelled
    // shapes, and the check names it.
    TempFolder sources, data;
    fs::copy(GH3_RESOURCES_PATH, sources.path(), fs::copy_options::recursive);
    const std::string table = sources / "frames/figures/wizard.txt";
    bytes = filetest::ReadPosix(table);
    std::string poses(bytes.begin(), bytes.end());
    const std::size_t from = poses.find("array wizreadFRAME");
    ASSERT_NE(from, std::string::npos);
    poses.erase(from, poses.find("array ", from + 1) - from);
    filetest::WritePosix(table, poses);
    ASSERT_EQ(Build(sources.path(), data.path()).status, 0);
    const Outcome labelled = check(text, data.path());
    EXPECT_EQ(labelled.status, 1);
    EXPECT_NE(labelled.output.find("wizreadFRAME frame 0 still holds its label"), std::string::npos) << labelled.output;
    EXPECT_NE(labelled.output.find("arrays drawn: " + std::to_string(total - 1) + " of "), std::string::npos)
        << labelled.output;
    // A frame holding only a little of its label (its shape's middle,
    // 10 x 10), and a frame with nothing in it, are not drawn either.
    ChangeLayoutRect(data.path(), "Wizard", "wizreadFRAME", [](Rect r) {
        const SInt16 h = SInt16((r.left + r.right) / 2), v = SInt16((r.top + r.bottom) / 2);
        return Rect{SInt16(v - 5), SInt16(h - 5), SInt16(v + 5), SInt16(h + 5)};
    });
    const Outcome little = check(text, data.path());
    EXPECT_NE(little.output.find("wizreadFRAME frame 0 still holds its label"), std::string::npos) << little.output;
    ChangeLayoutRect(data.path(), "Wizard", "wizreadFRAME", [](Rect r) { return Rect{r.top, r.left, r.top, r.left}; });
    const Outcome empty = check(text, data.path());
    EXPECT_NE(empty.output.find("wizreadFRAME frame 0 is empty"), std::string::npos) << empty.output;
}

// ---------------------------------------------------------------------------
// The application's resource file at start-up

class ApplicationResFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        filetest::WritePosix(folder / "game", "program");
        mac::SetApplicationPathForTesting((folder / "game").c_str());
        APPL.SetName("Test Game"_p, "TG"_p);
        before = mac::CurResFile();
    }
    void TearDown() override
    {
        if (opened > 0) mac::CloseResFile(opened);
        mac::UseResFile(before);
        mac::SetApplicationPathForTesting(nullptr);
        APPL.SetName(""_p, ""_p);
    }

    // "Test Game.rsrc" in the folder, holding one 'tabl' named "Marker".
    void MakeResourceFile(const std::string& where)
    {
        const FSSpec spec = filetest::SpecIn(where, "Test Game.rsrc");
        mac::FSpCreateResFile(&spec, mac::FourCC("TGam"), mac::FourCC("rsrc"), 0);
        ASSERT_EQ(mac::ResError(), mac::noErr);
        const SInt16 ref = mac::FSpOpenResFile(&spec, mac::fsRdWrPerm);
        ASSERT_NE(ref, -1);
        Handle h = mac::NewHandle(4);
        mac::AddResource(h, mac::FourCC("tabl"), 128, "Marker"_p);
        mac::CloseResFile(ref);
        ASSERT_EQ(mac::ResError(), mac::noErr);
    }

    TempFolder folder;
    SInt16 before = 0;
    SInt16 opened = -1;
};

TEST_F(ApplicationResFile, OpensBesideTheProgramAsTheCurrentFile)
{
    MakeResourceFile(folder.path());
    opened = OpenApplicationResFile();
    ASSERT_GT(opened, 0);
    EXPECT_EQ(mac::CurResFile(), opened);
    Handle h = mac::Get1NamedResource(mac::FourCC("tabl"), "Marker"_p);
    EXPECT_NE(h, nullptr);
    mac::ReleaseResource(h);
    // Read-only: the program never changes its own data.
    Handle added = mac::NewHandle(2);
    mac::AddResource(added, mac::FourCC("tabl"), 200, "Added"_p);
    EXPECT_NE(mac::ResError(), mac::noErr);
    if (mac::ResError() != mac::noErr) mac::DisposeHandle(added);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(ApplicationResFile, PrefersTheDataFolder)
{
    fs::create_directories(folder / "Resources");
    MakeResourceFile(folder / "Resources");
    opened = OpenApplicationResFile();
    ASSERT_GT(opened, 0);
    EXPECT_NE(mac::Get1NamedResource(mac::FourCC("tabl"), "Marker"_p), nullptr);
}

TEST_F(ApplicationResFile, MissingOrNamelessLeavesTheCurrentFileAlone)
{
    EXPECT_EQ(OpenApplicationResFile(), -1);
    MakeResourceFile(folder.path());
    APPL.SetName(""_p, ""_p);
    EXPECT_EQ(OpenApplicationResFile(), -1);
    EXPECT_EQ(mac::CurResFile(), before);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(ApplicationResFile, ADamagedFileIsReportedAndLeftShut)
{
    filetest::WritePosix(folder / "Test Game.rsrc", std::string(300, 'x'));
    EXPECT_EQ(OpenApplicationResFile(), -1);
    EXPECT_EQ(mac::CurResFile(), before);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(mac::ReporterRecent(0)->kind, mac::ReportKind::kAlert);
}

}  // namespace
