// Decodable sound files (Ogg Vorbis and, through the movie-sound decoder,
// everything else), the 'snd ' image builder and the movie and file loaders.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "tests/engine/OggFixture.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Memory.h"
#include "platform/MovieSound.h"
#include "platform/Reporter.h"
#include "platform/SoundResources.h"

namespace {

class CompressedSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        std::memcpy(savedSounds, soundsFoldURL, sizeof savedSounds);
        std::memcpy(savedMusic, musicFoldURL, sizeof savedMusic);
        std::snprintf(soundsFoldURL, sizeof soundsFoldURL, "%s", (folder / "Sounds").c_str());
        std::snprintf(musicFoldURL, sizeof musicFoldURL, "%s", (folder / "Music").c_str());
        ASSERT_EQ(mkdir(soundsFoldURL, 0755), 0);
        ASSERT_EQ(mkdir(musicFoldURL, 0755), 0);
        ASSERT_EQ(mkdir((Sounds() + "/Misc").c_str(), 0755), 0);
    }
    void TearDown() override
    {
        std::memcpy(soundsFoldURL, savedSounds, sizeof savedSounds);
        std::memcpy(musicFoldURL, savedMusic, sizeof savedMusic);
    }
    static std::string Sounds() { return soundsFoldURL; }

    // Everything left to decode, in calls of `size` bytes; each call is
    // checked to stay within `size` (a guard zone after it must stay intact).
    static std::vector<UInt8> DecodeAll(CompressedSound& s, int size)
    {
        std::vector<UInt8> all;
        std::vector<UInt8> buffer(std::size_t(size) + 64, 0xA5);
        for (int calls = 0; calls < 100000; ++calls) {
            const SInt32 got = s.GetNextBuffer(buffer.data(), size);
            EXPECT_GE(got, 0);
            EXPECT_LE(got, size);
            for (std::size_t i = std::size_t(size); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xA5) << "past " << size;
            if (got <= 0) break;
            all.insert(all.end(), buffer.begin(), buffer.begin() + got);
        }
        return all;
    }

    filetest::TempFolder folder;
    char savedSounds[kFolderPathMax];
    char savedMusic[kFolderPathMax];
};

struct OggCase {
    int channels;
    long rate;
    long frames;
};

TEST_F(CompressedSoundTest, OggStreamsDecodeToTheirLengthAndAgainAfterReset)
{
    const OggCase cases[] = {{2, 44100, 50000}, {1, 22050, 30001}, {2, 11025, 1}};
    for (const OggCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch, " << c.rate << " Hz, " << c.frames << " frames");
        ASSERT_TRUE(oggtest::WriteOggFile(Sounds() + "/Misc/Tone.ogg", c.frames, c.channels, c.rate));
        CompressedSound s;
        ASSERT_EQ(s.Load("Misc/Tone.ogg", nullptr), 1);
        EXPECT_EQ(s.Format(), 2);
        EXPECT_EQ(s.Channels(), c.channels);
        EXPECT_EQ(s.Rate(), UInt32(c.rate) << 16);
        EXPECT_EQ(s.GetBufferSize(), 16384);
        const SInt32 length = SInt32(c.frames * c.channels * 2);
        EXPECT_EQ(s.Length(), length);
        EXPECT_EQ(s.Position(), 0);

        const std::vector<UInt8> first = DecodeAll(s, 16384);
        EXPECT_EQ(SInt32(first.size()), length);
        EXPECT_EQ(s.Position(), length);
        char spare[2048];
        EXPECT_EQ(s.GetNextBuffer(spare, sizeof spare), 0);

        s.Reset();
        EXPECT_EQ(s.Position(), 0);
        const std::vector<UInt8> again = DecodeAll(s, 5000);
        ASSERT_EQ(again.size(), first.size());
        // The rewind is cross-faded with what played last over the first
        // block; from there on the stream decodes exactly as before.
        const std::size_t lap = std::min<std::size_t>(first.size(), 4096 * std::size_t(c.channels));
        EXPECT_TRUE(std::equal(first.begin() + lap, first.end(), again.begin() + lap));
    }
}

TEST_F(CompressedSoundTest, OggBuffersAreFullUnlessTheStreamEnds)
{
    ASSERT_TRUE(oggtest::WriteOggFile(Sounds() + "/Long.ogg", 100000, 2, 44100));
    CompressedSound s;
    ASSERT_EQ(s.Load("Long.ogg", nullptr), 1);
    std::vector<char> buffer(16384);
    SInt32 total = 0;
    for (;;) {
        const SInt32 got = s.GetNextBuffer(buffer.data(), 16384);
        ASSERT_LE(got, 16384);
        total += got;
        if (total < s.Length()) {
            EXPECT_GT(got, 16384 - 1024);
        } else {
            break;
        }
    }
    EXPECT_EQ(total, s.Length());
    // Less room than one read: nothing is written.
    EXPECT_EQ(s.GetNextBuffer(buffer.data(), 1023), 0);
}

TEST_F(CompressedSoundTest, OtherSoundFilesDecodeThroughTheMovieDecoder)
{
    const std::vector<short> samples = oggtest::NumberedSamples(20000, 2);
    ASSERT_TRUE(oggtest::WriteSoundFile(Sounds() + "/Misc/Dust.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 22050,
                                        samples));
    CompressedSound s;
    ASSERT_EQ(s.Load("Misc/Dust.aiff", nullptr), 1);
    EXPECT_EQ(s.Format(), 1);
    EXPECT_EQ(s.Channels(), 2);
    EXPECT_EQ(s.Rate(), 22050u << 16);
    EXPECT_EQ(s.GetBufferSize(), 16384);
    EXPECT_EQ(s.Length(), 20000 * 4);

    // Odd sizes: whole frames only, never past the size.
    for (int size : {16384, 4099, 3}) {
        SCOPED_TRACE(size);
        s.Reset();
        const std::vector<UInt8> bytes = DecodeAll(s, size);
        if (size < 4) {
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        ASSERT_EQ(bytes.size(), samples.size() * 2);
        EXPECT_EQ(std::memcmp(bytes.data(), samples.data(), bytes.size()), 0);
        EXPECT_EQ(s.Position(), s.Length());
    }
}

TEST_F(CompressedSoundTest, AnOggFileTakesTheOggDecoderWhateverItsName)
{
    ASSERT_TRUE(oggtest::WriteOggFile(Sounds() + "/Tone.aiff", 2000, 1, 22050));
    CompressedSound s;
    ASSERT_EQ(s.Load("Tone.aiff", nullptr), 1);
    EXPECT_EQ(s.Format(), 2);
}

TEST_F(CompressedSoundTest, PathsAreLookedUpInTheFolderOnly)
{
    ASSERT_TRUE(oggtest::WriteOggFile(Sounds() + "/Misc/Tone.ogg", 100, 1, 22050));
    ASSERT_TRUE(oggtest::WriteOggFile(folder / "Outside.ogg", 100, 1, 22050));
    filetest::WritePosix(Sounds() + "/Junk.ogg", std::string(3000, 'x'));
    const std::string outside = folder / "Outside.ogg";
    const std::string misc = Sounds() + "/Misc";
    const struct {
        const char* path;
        const char* folder;
        UInt8 loads;
    } cases[] = {
        {"Misc/Tone.ogg", nullptr, 1},
        {"misc/TONE.OGG", nullptr, 1},  // names ignore case, as on the Mac
        {"Tone.ogg", misc.c_str(), 1},
        {"Missing.ogg", nullptr, 0},
        {"Junk.ogg", nullptr, 0},
        {"Misc", nullptr, 0},
        {"../Outside.ogg", nullptr, 0},
        {"Misc/../../Outside.ogg", nullptr, 0},
        {outside.c_str(), nullptr, 0},
        {"", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CompressedSound s;
        ASSERT_EQ(s.Load("Misc/Tone.ogg", nullptr), 1);
        EXPECT_EQ(s.Load(c.path, c.folder), c.loads);
        EXPECT_EQ(s.Format(), c.loads ? 2 : 0);  // a failed load leaves it closed
        if (!c.loads) {
            EXPECT_EQ(s.Length(), 0);
            EXPECT_EQ(s.GetNextBuffer(nullptr, 0), 0);
        }
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(CompressedSoundTest, NamesResolveToTheFileTheFileLayerPicks)
{
    // Names that differ only in case, each file a different length.
    const struct {
        const char* disk;
        long frames;
    } files[] = {{"boom.OGG", 100}, {"Boom.ogg", 200}, {"BOOM.ogg", 300}, {"bOOm.ogg", 400},
                 {"\xC3\x89t\xC3\xA9.ogg", 500}};  // "Été.ogg"
    for (const auto& f : files) ASSERT_TRUE(oggtest::WriteOggFile(Sounds() + "/" + f.disk, f.frames, 1, 22050));
    const SInt32 sounds = filetest::DirIDOf(Sounds());
    // The accented names are Mac Roman: "été.ogg", "ÉTÉ.ogg".
    for (const char* asked : {"boom.ogg", "BOOM.OGG", "Boom.ogg", "\x8Et\x8E.ogg", "\x83T\x83.ogg"}) {
        SCOPED_TRACE(asked);
        FSSpec spec;
        ASSERT_EQ(mac::FSMakeFSSpec(0, sounds, filetest::P(asked), &spec), mac::noErr);
        char path[1024];
        ASSERT_EQ(mac::FSpMakePath(&spec, path, sizeof path), mac::noErr);
        long frames = 0;
        for (const auto& f : files)
            if (Sounds() + "/" + f.disk == path) frames = f.frames;
        ASSERT_NE(frames, 0) << path;
        CompressedSound s;
        ASSERT_EQ(s.Load(asked, nullptr), 1);
        EXPECT_EQ(s.Length(), SInt32(frames * 2));
    }
}

TEST_F(CompressedSoundTest, TruncatedFilesDecodeWhatTheyHaveAndEnd)
{
    ASSERT_TRUE(oggtest::WriteOggFile(Sounds() + "/Whole.ogg", 60000, 2, 44100));
    const std::vector<short> samples = oggtest::NumberedSamples(20000, 2);
    ASSERT_TRUE(oggtest::WriteSoundFile(Sounds() + "/Whole.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 22050,
                                        samples));
    for (const char* name : {"Whole.ogg", "Whole.aiff"}) {
        const std::uintmax_t size = oggtest::FileSize(Sounds() + "/" + name);
        for (double part : {0.6, 0.2, 0.05, 0.01}) {
            SCOPED_TRACE(testing::Message() << name << " cut to " << part);
            const std::string cut = Sounds() + "/Cut";
            filetest::WritePosix(cut, filetest::ReadPosix(Sounds() + "/" + name));
            ASSERT_TRUE(oggtest::TruncateFile(cut, std::uintmax_t(double(size) * part)));
            CompressedSound s;
            if (!s.Load("Cut", nullptr)) continue;  // too little left to open: refused
            const std::vector<UInt8> bytes = DecodeAll(s, 16384);
            EXPECT_LT(bytes.size(), std::size_t(size) * 40);
            char spare[4096];
            EXPECT_EQ(s.GetNextBuffer(spare, sizeof spare), 0);
        }
    }
}

TEST_F(CompressedSoundTest, BuildSoundHandleMakesAResourceImage)
{
    const std::vector<UInt8> data = {1, 2, 3, 4, 5, 6, 7, 8};
    Handle h = nullptr;
    ASSERT_EQ(BuildSoundHandle(&h, 2, mac::Fixed(22050u << 16), 16, 60, data.data(), 8), mac::noErr);
    ASSERT_NE(h, nullptr);
    mac::SoundHeaderInfo info;
    ASSERT_EQ(mac::ReadSoundHeader(reinterpret_cast<const UInt8*>(*h), mac::GetHandleSize(h), &info), mac::noErr);
    EXPECT_EQ(info.numChannels, 2);
    EXPECT_EQ(info.sampleSize, 16);
    EXPECT_EQ(info.sampleRate, 22050u << 16);
    EXPECT_EQ(info.numFrames, 2u);
    EXPECT_EQ(info.baseNote, 60);
    EXPECT_EQ(mac::GetHandleSize(h), info.samplesOffset + 8);
    EXPECT_EQ(std::vector<UInt8>(*h + info.samplesOffset, *h + info.samplesOffset + 8), data);
    mac::DisposeHandle(h);

    // No data: room for it, zero-filled.
    ASSERT_EQ(BuildSoundHandle(&h, 1, mac::Fixed(11025u << 16), 8, 60, nullptr, 5), mac::noErr);
    EXPECT_EQ(mac::GetHandleSize(h), 42 + 5);
    EXPECT_EQ(std::vector<UInt8>(*h + 42, *h + 47), std::vector<UInt8>(5, 0));
    mac::DisposeHandle(h);

    h = reinterpret_cast<Handle>(1);
    EXPECT_NE(BuildSoundHandle(&h, 3, mac::Fixed(22050u << 16), 16, 60, nullptr, 4), mac::noErr);
    EXPECT_EQ(h, nullptr);
}

TEST_F(CompressedSoundTest, LoadMovieFileOpensAMovieOfTheMusicFolder)
{
    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "Music/Logo.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050,
                                        oggtest::NumberedSamples(2205, 1)));
    mac::Movie movie = nullptr;
    ASSERT_EQ(LoadMovieFile(&movie, "Logo.aiff"), mac::noErr);
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->hasSound);
    mac::DisposeMovie(movie);

    filetest::WritePosix(folder / "Music/Broken.mov", std::string(500, '\0'));
    EXPECT_EQ(LoadMovieFile(&movie, "Broken.mov"), mac::invalidMovie);
    EXPECT_EQ(movie, nullptr);

    EXPECT_EXIT(LoadMovieFile(&movie, "Intro.logo.mov"), ::testing::ExitedWithCode(1),
                "Unable to locate the music file \"Intro\"\\..*LoadMusicFile\\(\\)");

    musicFoldURL[0] = 0;
    EXPECT_EQ(LoadMovieFile(&movie, "Logo.aiff"), mac::fnfErr);
    EXPECT_EQ(movie, nullptr);
}

TEST_F(CompressedSoundTest, LoadFileDataReadsAWholeDataFork)
{
    const std::string text = "line one\rline two\r";
    filetest::WritePosix(folder / "Import.txt", text);
    FileClass f;
    f.spec = filetest::SpecIn(folder.path(), "Import.txt");
    ASSERT_EQ(OpenFile(&f, 1, 0, 0), mac::noErr);
    Handle h = nullptr;
    EXPECT_EQ(LoadFileData(&f, &h), mac::noErr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(*h, std::size_t(mac::GetHandleSize(h))), text);
    mac::DisposeHandle(h);
    CloseFile(&f);

    EXPECT_EXIT(LoadFileData(&f, &h), ::testing::ExitedWithCode(1), "The import text file is closed\\.");
    EXPECT_EXIT(LoadFileData(nullptr, &h), ::testing::ExitedWithCode(1), "The import text file is \"nil\\.\"");
}

}  // namespace
