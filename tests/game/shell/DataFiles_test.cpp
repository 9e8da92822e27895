#include "game/shell/DataFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Crypt.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "engine/core/Files.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/PieceSets.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "game/render/GameView.h"
#include "game/shell/FrameList.h"
#include "game/shell/Startup.h"
#include "platform/Reporter.h"
#include "platform/Memory.h"
#include "platform/Resources.h"
#include "tests/engine/ResourceFileFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

const std::string kGameProgram = GH3_PROGRAM_PATH;
// The built data beside the program.
const std::string kBuiltData = kGameProgram.substr(0, kGameProgram.rfind('/'));
const std::string kBuiltSounds = kBuiltData + "/GH3 Audio.gh3data/Sounds";

bool IsFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A sound that is missing stays unloaded without a word, so a wrong path
// would only show as silence: every effect LoadSounds asks for is in the
// built audio package, each asked for once.
TEST(DataFiles, EveryEffectIsInTheBuiltAudioPackageOnce)
{
    std::set<std::string> seen;
    int count = 0;
    for (const char* path; (path = GameSoundPath(count)) != nullptr; ++count) {
        EXPECT_TRUE(IsFile(kBuiltSounds + "/" + path + ".aiff")) << path;
        EXPECT_TRUE(seen.insert(path).second) << path << " twice";
    }
    EXPECT_EQ(count, 186);
}

TEST(DataFiles, EveryLayoutIsInTheBuiltLayoutsFolder)
{
    ASSERT_EQ(kGameLayoutCount, 29);
    for (int i = 0; i < kGameLayoutCount; ++i) {
        const std::string path = kBuiltData + "/Layouts/" + kGameLayoutNames[i];
        EXPECT_TRUE(IsFile(path) || IsFile(path + ".plist")) << kGameLayoutNames[i];
    }
}

class SoundsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = soundsFoldURL;
        savedAudio = audioPREFS;
        std::snprintf(soundsFoldURL, kFolderPathMax, "%s", kBuiltSounds.c_str());
        // The mixer plays 44.1 kHz 16-bit stereo, as the default preferences say.
        audioPREFS.sampRate = 44100u << 16;
        audioPREFS.sampSize = 16;
        audioPREFS.stereo = 1;
        mac::ReporterReset();
    }
    void TearDown() override
    {
        std::snprintf(soundsFoldURL, kFolderPathMax, "%s", saved.c_str());
        audioPREFS = savedAudio;
    }
    std::string saved;
    AudioPrefs savedAudio;
};

// LoadGHSound finds "<path>.aiff" in the sounds folder; a missing effect is
// -43 and the sound stays unloaded. Playing that one in a loop does nothing:
// no report, the voice untouched.
TEST_F(SoundsFolder, LoadsAnEffectAndSkipsAMissingOneQuietly)
{
    SndCommand2 jump, missing;
    EXPECT_EQ(LoadGHSound(&jump, "Hero/Jump"), 0);
    EXPECT_NE(jump.sampleHandle, nullptr);
    EXPECT_EQ(LoadGHSound(&missing, "Hero/No Such Sound"), -43);
    EXPECT_EQ(missing.sampleHandle, nullptr);

    MixerChannel voice;
    StartLoopSound(&missing, &voice, 100);
    StartLoopSound(nullptr, &voice, 100);
    EXPECT_EQ(voice.CurrentSound(), nullptr);
    EXPECT_EQ(voice.repeatAll, 0);
    EXPECT_EQ(voice.sustainLoop, 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// Every effect damaged (each file there, its bytes no sound): none loads, and
// the player is told once, in one alert that counts them. A damaged effect
// loaded later (a room's) adds nothing; in a run not yet told, one is told by
// its name.
TEST_F(SoundsFolder, EveryEffectDamagedIsToldOnceInOneAlert)
{
    filetest::TempFolder damaged;
    int count = 0;
    for (const char* path; (path = GameSoundPath(count)) != nullptr; ++count) {
        const std::string file = damaged / (std::string(path) + ".aiff");
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        filetest::WritePosix(file, std::string(600, char('a' + count % 26)));
    }
    std::snprintf(soundsFoldURL, kFolderPathMax, "%s", damaged.path().c_str());
    ResetDamagedSoundsForTesting();
    mac::ReporterSetEcho(false);
    LoadEffects();
    std::vector<std::string> told;
    for (int i = 0; i < mac::ReporterCount() && i < 16; ++i)
        if (Text(mac::ReporterRecent(i)->message).find("sound file") != std::string::npos)
            told.push_back(Text(mac::ReporterRecent(i)->message));
    EXPECT_EQ(told, std::vector<std::string>{std::to_string(count) + " sound files are damaged, \"" +
                                             GameSoundPath(0) + ".aiff\" among them: the game plays on without them."});
    EXPECT_EQ(stepSND[0].sampleHandle, nullptr);
    EXPECT_EQ(dbridgeSND[1].sampleHandle, nullptr);

    mac::ReporterReset();
    SndCommand2 later;
    EXPECT_EQ(LoadGHSound(&later, "Hero/Jump"), -43);
    EXPECT_EQ(mac::ReporterCount(), 0) << "told once a run";
    ResetDamagedSoundsForTesting();
    EXPECT_EQ(LoadGHSound(&later, "Hero/Jump"), -43);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "The sound file \"Hero/Jump.aiff\" is damaged: the game plays on without it.");
    EXPECT_EQ(LoadGHSound(&later, "Hero/No Such Sound"), -43);
    EXPECT_EQ(mac::ReporterCount(), 1);
    mac::ReporterSetEcho(true);
    ResetDamagedSoundsForTesting();
}

// The trigonometry tables of the current file: an entry a degree; a table
// with more entries gives its first 360, one with fewer is refused as damaged.
class TrigTables : public enginefiletest::ResourceFileTest {
protected:
    // A 'math' table of `count` entries i x 1000 - 7, and `stray` bytes more.
    static void AddTable(const char* name, int count, int stray = 0, SInt16 id = 128)
    {
        enginefiletest::Bytes bytes;
        for (int i = 0; i < count; ++i) {
            const UInt32 v = UInt32(i * 1000 - 7);
            bytes.insert(bytes.end(), {UInt8(v >> 24), UInt8(v >> 16), UInt8(v >> 8), UInt8(v)});
        }
        bytes.insert(bytes.end(), std::size_t(stray), 0xAB);
        AddRaw(kTrigTableType, id, name, bytes);
    }
};
using TrigTablesDeathTest = TrigTables;

TEST_F(TrigTables, AWholeTableGivesItsEntries)
{
    AddTable("COS Table", 361);
    SInt32* table = nullptr;
    ASSERT_EQ(LoadTrigTable(&table, "COS Table"_p), 0);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], -7);
    EXPECT_EQ(table[359], 358993);
    EXPECT_EQ(mac::ReporterCount(), 0);
    Ptr block = reinterpret_cast<Ptr>(table);
    DisposeData(&block);
}

TEST_F(TrigTablesDeathTest, AShortTableIsRefusedAsDamagedWithItsName)
{
    struct Case {
        const char* name;
        int count, stray;
    } const cases[] = {{"Empty", 0, 0}, {"SIN Table", 4, 0}, {"Nearly", 359, 3}};
    SInt16 id = 130;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddTable(c.name, c.count, c.stray, id++);
        SInt32* table = nullptr;
        const std::string report = std::string("The table \"") + c.name + "\" is damaged: it holds " +
                                   std::to_string(c.count) + " of its 360 entries\\.";
        Str255 name;
        CToPStr(c.name, name);
        EXPECT_EXIT(LoadTrigTable(&table, name), ::testing::ExitedWithCode(1), report);
    }
}

// Hero files and the built data are scrambled with the two keys; files
// written by earlier builds must still read, so each key's scrambling of a
// known record is pinned here byte for byte, and the two keys differ.
TEST(DataFiles, EachKeyScramblesAsStoredFilesExpect)
{
    const std::string plain = "<plist><dict/></plist>";
    const struct {
        void (*make)(unsigned char*);
        const char* scrambled;
    } keys[] = {
        {MakeBuiltInCryptKey, "eb35215fb9ba43ffb4da6f3232417c5116502bc5e501"},
        {MakeOptionsCryptKey, "3a434d947dd745069394bb0fd304fdde438675ced0e7"},
    };
    for (const auto& k : keys) {
        unsigned char key[32] = {};
        k.make(key);
        std::string bytes = plain;
        CryptData(bytes.data(), SInt32(bytes.size()), key);
        std::string hex;
        for (unsigned char c : bytes) {
            static const char digits[] = "0123456789abcdef";
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        EXPECT_EQ(hex, k.scrambled);
        CryptData(bytes.data(), SInt32(bytes.size()), key);
        EXPECT_EQ(bytes, plain);
    }
}

}  // namespace

namespace {

bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The fixed rects and the regions over them; a second call reuses the
// regions.
TEST(DataFiles, FixedRectsAndRegions)
{
    SetRectsRgns();
    const mac::RgnHandle first = viewRGN;
    const mac::PixMapHandle bar = statusPMAP;
    SetRectsRgns();
    EXPECT_EQ(viewRGN, first);
    // The status bar's pixmap is made once, over the bar.
    ASSERT_NE(statusPMAP, nullptr);
    EXPECT_EQ(statusPMAP, bar);
    EXPECT_TRUE(SameRect((*statusPMAP)->bounds, Rect{440, 0, 480, 640}));
    DestroyPixMap(&statusPMAP);
    EXPECT_TRUE(SameRect(viewRECT, Rect{0, 0, 440, 640}));
    EXPECT_TRUE(SameRect(viewWaterRECT, Rect{0, 0, 440, 680}));
    const struct {
        mac::RgnHandle rgn;
        Rect bounds;
    } regions[] = {{viewRGN, viewRECT}, {viewWaterRGN, viewWaterRECT}, {mainRGN, mainRECT}};
    for (const auto& r : regions) {
        ASSERT_NE(r.rgn, nullptr);
        Rect bounds{};
        mac::GetRegionBounds(r.rgn, &bounds);
        EXPECT_TRUE(SameRect(bounds, r.bounds));
    }
    EXPECT_TRUE(SameRect(guardarmPICT[0], Rect{56, 128, 88, 160}));
    EXPECT_TRUE(SameRect(guardarmPICT[4], Rect{56, 256, 88, 288}));
    EXPECT_TRUE(SameRect(barrierPICT, Rect{0, 632, 80, 640}));
    EXPECT_TRUE(SameRect(bossRECT, Rect{0, 0, 240, 320}));
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// The loaders on damaged copies of the built data files: a copy in a scratch
// folder, some of its resources harmed through the resource layer (cut short,
// bytes flipped) and written back, then opened read-only as the game opens
// it. Every harmed picture is reported by name, the rest draw without a
// word, and nothing reads outside a resource's bytes.
class DamagedDataCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        Rect r{0, 0, 480, 680};
        ASSERT_EQ(CreatePixMap(16, &pm, &r, 1, 0, 1), 0);
    }
    void TearDown() override
    {
        if (file.open) CloseFile(&file);
        DestroyPixMap(&pm);
        mac::ReporterSetEcho(true);
    }

    struct Harm {
        const char* name;           // a 'PICT' of the file
        std::size_t keep;           // bytes kept (0: all)
        std::size_t flipAt, flips;  // bytes flipped
    };
    // Copies the built file, harms its pictures and opens it, current.
    void Open(const char* name, std::initializer_list<Harm> harms)
    {
        filetest::WritePosix(folder / name, filetest::ReadPosix(kBuiltData + "/" + name));
        file.Init();
        file.spec = filetest::SpecIn(folder.path(), name);
        ASSERT_EQ(OpenFile(&file, 0, 1, 0), mac::noErr);
        for (const Harm& h : harms) {
            Str255 pictName;
            CToPStr(h.name, pictName);
            Handle pict = mac::Get1NamedResource(mac::FourCC("PICT"), pictName);
            ASSERT_NE(pict, nullptr) << h.name;
            if (h.keep) mac::SetHandleSize(pict, mac::Size(h.keep));
            for (std::size_t i = h.flipAt; i < h.flipAt + h.flips; ++i) (*pict)[i] = char((*pict)[i] ^ 0xA5);
            mac::ChangedResource(pict);
            mac::WriteResource(pict);
            mac::ReleaseResource(pict);
        }
        ASSERT_EQ(CloseFile(&file), mac::noErr);
        file.Init();
        file.spec = filetest::SpecIn(folder.path(), name);
        ASSERT_EQ(OpenFile(&file, 0, 0, 0), mac::noErr);
    }
    static std::string Damaged(const std::string& name)
    {
        return "Error:  The picture \"" + name + "\" is damaged and could not be drawn whole.";
    }
    static std::string Message(int n)
    {
        const mac::ReportRecord* r = mac::ReporterRecent(n);
        return r ? std::string(reinterpret_cast<const char*>(r->message + 1), r->message[0]) : "";
    }

    filetest::TempFolder folder;
    FileClass file;
    mac::PixMapHandle pm = nullptr;
};

// The game's sheets as the game places them: one cut to half its bytes, one
// with its first opcodes flipped, beside two whole ones.
TEST_F(DamagedDataCopy, EachDamagedPictureOfTheGraphicsFileIsReportedByName)
{
    Open("GH3 Graphics", {{"Enemies", 192358 / 2, 0, 0}, {"Sky Stuff", 0, 40, 8}});
    struct Case {
        const char* name;
        bool damaged;
    } const cases[] = {{"Enemies", true}, {"Status Bar", false}, {"Sky Stuff", true}, {"Hero Shield", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mac::ReporterReset();
        Str255 name;
        CToPStr(c.name, name);
        PlacePicture_Point(mac::FourCC("PICT"), name, pm, 0, 0, nullptr, nullptr);
        ASSERT_EQ(mac::ReporterCount(), c.damaged ? 1 : 0) << Message(0);
        if (c.damaged) {
            EXPECT_EQ(Message(0), Damaged(c.name));
        }
    }
}

// A room's piece set whose sheet in the built levels file is cut short is
// refused with the sheet's report and leaves the pixmap free; a whole one
// loads into it.
TEST_F(DamagedDataCopy, APieceSetWhoseSheetIsDamagedIsRefusedByName)
{
    Open("GH3 Levels", {{"Castle Stone", 5622 / 2, 0, 0}});
    const SInt16 savedRef = builtInRefNUM;
    Str31 savedKey;
    std::memcpy(savedKey, builtInCryptKEY, sizeof savedKey);
    builtInRefNUM = file.refNum;
    MakeBuiltInCryptKey(builtInCryptKEY);

    PieceSet torn;
    EXPECT_EQ(torn.Load_Resource("Castle Stone"_p, pm, nullptr, 0), -1);
    EXPECT_EQ(GetPixMapInUse(pm), 0);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Message(0), Damaged("Castle Stone"));
    torn.Dispose(nullptr);

    mac::ReporterReset();
    PieceSet whole;
    EXPECT_EQ(whole.Load_Resource("Perrin's Wood"_p, pm, nullptr, 0), 0);
    EXPECT_EQ(GetPixMapInUse(pm), 1);
    EXPECT_EQ(mac::ReporterCount(), 0) << Message(0);
    whole.Dispose(nullptr);

    builtInRefNUM = savedRef;
    std::memcpy(builtInCryptKEY, savedKey, sizeof savedKey);
}

// The built layouts folder, copied, with three layouts harmed: one file cut
// short, one whose record is cut inside its header, one whose frame count is
// made past its records. Loading the game's layouts reports each of them by
// name, and only them.
TEST_F(DamagedDataCopy, EachDamagedLayoutIsReportedByName)
{
    const std::string copy = folder / "Layouts";
    std::filesystem::copy(kBuiltData + "/Layouts", copy);
    std::filesystem::resize_file(copy + "/Dragon", 300);
    auto harm = [&](const char* name, auto change) {
        FileClass layout;
        layout.Init();
        layout.spec = filetest::SpecIn(copy, name);
        ASSERT_EQ(OpenFile(&layout, 0, 1, 0), mac::noErr);
        Str255 resName;
        CToPStr(name, resName);
        Handle h = mac::Get1NamedResource(mac::FourCC("layo"), resName);
        ASSERT_NE(h, nullptr) << name;
        change(h);
        mac::ChangedResource(h);
        mac::WriteResource(h);
        mac::ReleaseResource(h);
        ASSERT_EQ(CloseFile(&layout), mac::noErr);
    };
    harm("Torches", [](Handle h) { mac::SetHandleSize(h, 20); });
    harm("Skull Jaw", [](Handle h) {
        (*h)[42] = char(0x7F);
        (*h)[43] = char(0xFF);
    });

    const FileClass savedFolder = layoutsFOLD;
    const ApplInfo savedAppl = APPL;
    SetupFrames();
    layoutsFOLD.Init();
    layoutsFOLD.spec = filetest::SpecIn(folder.path(), "Layouts");
    layoutsFOLD.GetInfo();
    mac::ReporterReset();
    LoadLayouts();
    std::set<std::string> reported;
    for (int i = 0; i < mac::ReporterCount() && i < 16; ++i) reported.insert(Message(i));
    EXPECT_EQ(reported, (std::set<std::string>{"The layout resource \"Dragon\" could not be loaded.",
                                               "The layout \"Torches\" is damaged: some of its frames were not loaded.",
                                               "The layout \"Skull Jaw\" is damaged: some of its frames were not "
                                               "loaded."}));
    EXPECT_EQ(mac::ReporterCount(), 3);
    layoutsFOLD = savedFolder;
    APPL = savedAppl;
}

}  // namespace
