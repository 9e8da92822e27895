// Decoding sound files through libsndfile and FFmpeg.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/engine/OggFixture.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Files.h"
#include "platform/MovieSound.h"

namespace {

std::vector<short> ReadAll(mac::MovieSound& s, SInt32 framesPerRead)
{
    std::vector<short> all;
    std::vector<short> buffer(std::size_t(framesPerRead) * 2 + 8, 0x5A5A);
    for (int calls = 0; calls < 1000000; ++calls) {
        const SInt32 got = s.Read(buffer.data(), framesPerRead);
        EXPECT_GE(got, 0);
        EXPECT_LE(got, framesPerRead);
        const std::size_t used = std::size_t(framesPerRead) * std::size_t(s.Channels());
        for (std::size_t i = used; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0x5A5A) << "written past the frames asked";
        if (got <= 0) break;
        all.insert(all.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(got) * s.Channels());
    }
    return all;
}

class MovieSoundTest : public ::testing::Test {
protected:
    filetest::TempFolder folder;
};

struct PcmCase {
    const char* name;
    int format;
    int channels;
    int rate;
};

TEST_F(MovieSoundTest, SoundFilesGiveTheirSamplesExactly)
{
    const PcmCase cases[] = {
        {"a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 22050},
        {"b.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100},
        {"c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 11025},
    };
    for (const PcmCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<short> samples = oggtest::NumberedSamples(10007, c.channels);
        ASSERT_TRUE(oggtest::WriteSoundFile(folder / c.name, c.format, c.channels, c.rate, samples));
        mac::MovieSound s;
        ASSERT_EQ(s.Open((folder / c.name).c_str()), mac::noErr);
        EXPECT_STREQ(s.DecoderName(), "sndfile");
        EXPECT_EQ(s.Channels(), c.channels);
        EXPECT_EQ(s.SampleSize(), 16);
        EXPECT_EQ(s.Rate(), UInt32(c.rate) << 16);
        EXPECT_EQ(s.TotalFrames(), 10007);
        EXPECT_EQ(ReadAll(s, 1000), samples);
        EXPECT_EQ(s.FramePosition(), 10007);
        ASSERT_EQ(s.Rewind(), mac::noErr);
        EXPECT_EQ(s.FramePosition(), 0);
        EXPECT_EQ(ReadAll(s, 333), samples);
    }
}

TEST_F(MovieSoundTest, EightBitFilesComeOutAsSixteenBits)
{
    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "e.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1, 22050,
                                        {-32768, -256, 0, 256, 32512, -512}));
    mac::MovieSound s;
    ASSERT_EQ(s.Open((folder / "e.aiff").c_str()), mac::noErr);
    EXPECT_EQ(s.SampleSize(), 16);
    EXPECT_EQ(ReadAll(s, 100), (std::vector<short>{-32768, -256, 0, 256, 32512, -512}));
}

TEST_F(MovieSoundTest, FilesBeyondStereoOrSixteenBitRatesAreConverted)
{
    // Four channels: mixed down to two. 96 kHz: resampled to 44100 Hz.
    std::vector<short> four(4 * 4410);
    for (std::size_t i = 0; i < four.size(); ++i) four[i] = short(i % 4 < 2 ? 8000 : 0);
    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 44100, four));
    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "high.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 96000,
                                        std::vector<short>(9600, 1000)));
    const struct {
        const char* name;
        int channels;
        UInt32 rate;
        SInt64 frames;
    } cases[] = {{"quad.wav", 2, 44100, 4410}, {"high.wav", 1, 44100, 4410}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mac::MovieSound s;
        ASSERT_EQ(s.Open((folder / c.name).c_str()), mac::noErr);
        EXPECT_STREQ(s.DecoderName(), "ffmpeg");
        EXPECT_EQ(s.Channels(), c.channels);
        EXPECT_EQ(s.Rate(), c.rate << 16);
        EXPECT_NEAR(double(s.TotalFrames()), double(c.frames), 64);
        const std::vector<short> all = ReadAll(s, 1024);
        EXPECT_NEAR(double(all.size()) / c.channels, double(c.frames), 64);
        EXPECT_EQ(s.TotalFrames(), SInt64(all.size()) / c.channels);  // exact once read
        // Sound came through: the middle of the file is not silent.
        EXPECT_NE(all[all.size() / 2], 0);
        ASSERT_EQ(s.Rewind(), mac::noErr);
        EXPECT_EQ(ReadAll(s, 700), all);
    }
}

// Whether a library whose file name holds `name` is mapped into this process.
bool LibraryMapped(const char* name)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// The first frames of a file only FFmpeg decodes (four channels, mixed down).
std::vector<short> FirstFrames(const std::string& path)
{
    mac::MovieSound s;
    if (s.Open(path.c_str()) != mac::noErr || std::string(s.DecoderName()) != "ffmpeg") return {};
    std::vector<short> first(2 * 512);
    first.resize(std::size_t(s.Read(first.data(), 512)) * 2);
    return first;
}

// FFmpeg is loaded with the movie decoder on first use: a process that
// never opened such a file has not loaded it, and the first movie sound it
// opens decodes as in a process that had it loaded all along. The process
// must be fresh, so the first part runs in a program of its own (the test
// started again up to that point), which works in the first run's folder.
TEST_F(MovieSoundTest, AMovieSoundPlaysWhenItsDecoderIsLoadedOnFirstUse)
{
    constexpr const char* kShared = "GH3_MOVIE_TEST_FOLDER";
    const bool child = std::getenv(kShared) != nullptr;
    if (!child) setenv(kShared, folder.path().c_str(), 1);
    const std::string shared = std::getenv(kShared);
    const std::string path = shared + "/quad.wav";
    const std::string decoded = shared + "/decoded.raw";
    if (!child) {
        std::vector<short> four(4 * 4410);
        for (std::size_t i = 0; i < four.size(); ++i) four[i] = short(i % 4 == 0 ? (i * 37) % 20000 - 10000 : 0);
        ASSERT_TRUE(oggtest::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 44100, four));
    }

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::filesystem::remove_all(folder.path());  // the child's own, unused
            if (mac::MovieDecoderLoaded() || LibraryMapped("libavcodec")) std::exit(2);
            const std::vector<short> first = FirstFrames(path);
            if (!mac::MovieDecoderLoaded() || !LibraryMapped("libavcodec")) std::exit(3);
            std::ofstream out(decoded, std::ios::binary);
            out.write(reinterpret_cast<const char*>(first.data()), std::streamsize(first.size() * sizeof(short)));
            std::exit(out ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv(kShared);

    std::ifstream in(decoded, std::ios::binary);
    std::vector<short> late(2 * 512);
    in.read(reinterpret_cast<char*>(late.data()), std::streamsize(late.size() * sizeof(short)));
    late.resize(std::size_t(in.gcount()) / sizeof(short));
    const std::vector<short> loaded = FirstFrames(path);
    ASSERT_EQ(loaded.size(), 2u * 512);
    EXPECT_EQ(late, loaded);
    EXPECT_NE(loaded[2 * 100], 0);  // sound, not silence
}

TEST_F(MovieSoundTest, BadFilesAreRefusedOrEndEarly)
{
    filetest::WritePosix(folder / "text.aiff", std::string("FORM this is not a sound file at all"));
    filetest::WritePosix(folder / "empty.wav", std::string());
    const std::vector<short> samples = oggtest::NumberedSamples(5000, 2);
    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "whole.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 22050, samples));
    std::vector<unsigned char> bytes = filetest::ReadPosix(folder / "whole.aiff");
    bytes.resize(bytes.size() / 2);
    filetest::WritePosix(folder / "half.aiff", bytes);
    // A rate no sound has (about 1 GHz): refused, not resampled for ages.
    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "absurd.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, samples));
    std::vector<unsigned char> wav = filetest::ReadPosix(folder / "absurd.wav");
    ASSERT_EQ(std::string(wav.begin() + 12, wav.begin() + 16), "fmt ");
    wav[24] = 0x00, wav[25] = 0x77, wav[26] = 0x01, wav[27] = 0x41;
    filetest::WritePosix(folder / "absurd.wav", wav);

    mac::MovieSound s;
    EXPECT_EQ(s.Open((folder / "missing.aiff").c_str()), mac::fnfErr);
    EXPECT_EQ(s.Open(folder.path().c_str()), mac::fnfErr);  // a folder
    EXPECT_EQ(s.Open(nullptr), mac::fnfErr);
    EXPECT_NE(s.Open((folder / "text.aiff").c_str()), mac::noErr);
    EXPECT_NE(s.Open((folder / "empty.wav").c_str()), mac::noErr);
    EXPECT_EQ(s.Open((folder / "absurd.wav").c_str()), mac::invalidMovie);
    EXPECT_FALSE(s.IsOpen());
    short out[16];
    EXPECT_EQ(s.Read(out, 8), 0);
    EXPECT_EQ(s.Channels(), 0);

    // Half a file: what is there, then the end.
    ASSERT_EQ(s.Open((folder / "half.aiff").c_str()), mac::noErr);
    const std::vector<short> got = ReadAll(s, 512);
    ASSERT_LE(got.size(), samples.size());
    EXPECT_GT(got.size(), samples.size() / 3);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), samples.begin()));
}

TEST_F(MovieSoundTest, MoviesOpenAndClose)
{
    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "m.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050,
                                        std::vector<short>(22050, 0)));
    filetest::WritePosix(folder / "junk.mov", std::string(300, '\x11'));
    mac::Movie movie = nullptr;
    ASSERT_EQ(mac::NewMovieFromFile(&movie, (folder / "m.aiff").c_str()), mac::noErr);
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->hasSound);
    EXPECT_FALSE(movie->hasVideo);
    EXPECT_NEAR(double(movie->durationMicros), 1e6, 1e4);
    mac::DisposeMovie(movie);

    EXPECT_EQ(mac::NewMovieFromFile(&movie, (folder / "junk.mov").c_str()), mac::invalidMovie);
    EXPECT_EQ(movie, nullptr);
    EXPECT_EQ(mac::NewMovieFromFile(&movie, (folder / "none.mov").c_str()), mac::fnfErr);
}

// How many descriptors this process has open.
std::size_t OpenDescriptors()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Opening a sound file only: what libsndfile reads opens (and reads back
// from the start after a rewind); an Ogg file, a file libsndfile refuses
// and a movie are refused without the movie decoder being loaded (checked
// in a fresh process); no descriptor is left behind, opened or refused.
TEST_F(MovieSoundTest, OpeningASoundFileOnlyNeverLoadsTheMovieDecoderNorKeepsADescriptor)
{
    const std::vector<short> samples = oggtest::NumberedSamples(3001, 2);
    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 22050, samples));
    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 44100,
                                        std::vector<short>(4 * 100, 500)));
    ASSERT_TRUE(oggtest::WriteOggFile(folder / "tone.ogg", 1000, 1, 22050));
    filetest::WritePosix(folder / "text.aiff", std::string("FORM this is not a sound file at all"));

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            mac::MovieSound s;
            for (const char* name : {"quad.wav", "tone.ogg", "text.aiff"})
                if (s.OpenSoundFile((folder / name).c_str()) != mac::invalidMovie) std::exit(2);
            std::exit(mac::MovieDecoderLoaded() || LibraryMapped("libavcodec") ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");

    const std::size_t before = OpenDescriptors();
    for (int round = 0; round < 3; ++round) {
        mac::MovieSound s;
        ASSERT_EQ(s.OpenSoundFile((folder / "a.aiff").c_str()), mac::noErr);
        EXPECT_STREQ(s.DecoderName(), "sndfile");
        EXPECT_EQ(s.TotalFrames(), 3001);
        EXPECT_EQ(ReadAll(s, 1000), samples);
        ASSERT_EQ(s.Rewind(), mac::noErr);
        EXPECT_EQ(ReadAll(s, 777), samples);
        EXPECT_EQ(s.OpenSoundFile((folder / "missing.aiff").c_str()), mac::fnfErr);
        EXPECT_EQ(s.OpenSoundFile(folder.path().c_str()), mac::fnfErr);
        for (const char* name : {"quad.wav", "tone.ogg", "text.aiff"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(s.OpenSoundFile((folder / name).c_str()), mac::invalidMovie);
            EXPECT_FALSE(s.IsOpen());
        }
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace

// --- Movie pictures ---------------------------------------------------------------------

namespace {

// The studio's logo movie the data builder wrote into the built data's
// folder (GH3_BUILT_DATA_FOLDER), "" when it has not been built.
std::filesystem::path BuiltStudioMovie()
{
    const std::filesystem::path movie =
        std::filesystem::path(GH3_BUILT_DATA_FOLDER) / "GH3 Audio.gh3data" / "Music" / "Lumbrel Logo.mov";
    std::error_code ec;
    return std::filesystem::exists(movie, ec) ? movie : std::filesystem::path();
}

// Every frame of a movie, until the end or the error that ends it.
struct MovieFramesRead {
    std::vector<std::vector<UInt16>> pictures;
    std::vector<SInt64> times;
    OSErr end = mac::noErr;
    std::string error;
};

MovieFramesRead ReadFrames(mac::MovieFrames& frames)
{
    MovieFramesRead out;
    for (int n = 0; n < 10000; ++n) {
        const OSErr err = frames.NextFrame();
        if (err != mac::noErr) {
            out.end = err;
            out.error = frames.Error();
            // The end stays the end.
            EXPECT_EQ(frames.NextFrame(), err);
            break;
        }
        const std::size_t size = std::size_t(frames.Width()) * std::size_t(frames.Height());
        out.pictures.emplace_back(frames.Pixels(), frames.Pixels() + size);
        out.times.push_back(frames.TimeMicros());
    }
    return out;
}

// Where each PNG picture starts in the file.
std::vector<std::size_t> PngStarts(const std::vector<unsigned char>& bytes)
{
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::size_t> starts;
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), std::begin(kSignature), std::end(kSignature))) != bytes.end(); ++it)
        starts.push_back(std::size_t(it - bytes.begin()));
    return starts;
}

// A PNG picture of one grey level, its pixel data stored uncompressed.
std::vector<unsigned char> GreyPng(UInt32 width, UInt32 height, unsigned char grey)
{
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto put32 = [](std::vector<unsigned char>& v, UInt32 x) {
        for (int shift = 24; shift >= 0; shift -= 8) v.push_back((unsigned char)(x >> shift));
    };
    const auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        std::vector<unsigned char> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        UInt32 crc = 0xFFFFFFFFu;
        for (unsigned char b : body) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
        put32(out, UInt32(data.size()));
        out.insert(out.end(), body.begin(), body.end());
        put32(out, ~crc);
    };
    std::vector<unsigned char> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey
    chunk("IHDR", header);
    std::vector<unsigned char> raw;
    for (UInt32 y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), width, grey);
    }
    std::vector<unsigned char> z = {0x78, 0x01, 0x01};  // one stored, final block
    z.push_back((unsigned char)(raw.size() & 0xFF));
    z.push_back((unsigned char)(raw.size() >> 8));
    z.push_back((unsigned char)(~raw.size() & 0xFF));
    z.push_back((unsigned char)((~raw.size() >> 8) & 0xFF));
    z.insert(z.end(), raw.begin(), raw.end());
    UInt32 a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    chunk("IDAT", z);
    chunk("IEND", {});
    return out;
}

class MovieFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        movie = BuiltStudioMovie();
        if (movie.empty()) GH3_MISSING() << "the game's data has not been built (target gh3_data)";
        bytes = filetest::ReadPosix(movie);
    }
    std::string Write(const char* name, const std::vector<unsigned char>& data)
    {
        const std::string path = folder / name;
        filetest::WritePosix(path, std::string(data.begin(), data.end()));
        return path;
    }
    filetest::TempFolder folder;
    std::filesystem::path movie;
    std::vector<unsigned char> bytes;
};

}  // namespace

// The built movie: 60 frames of 320 x 240 at 15 a second, each at its time,
// the picture changing as the logo comes in; then the end, for good.
TEST_F(MovieFramesTest, TheBuiltMovieGivesItsFramesAtTheirTimes)
{
    mac::MovieFrames frames;
    ASSERT_EQ(frames.Open(movie.c_str()), mac::noErr);
    EXPECT_EQ(frames.Width(), 320);
    EXPECT_EQ(frames.Height(), 240);
    EXPECT_EQ(frames.StatedFrames(), 60);
    const MovieFramesRead read = ReadFrames(frames);
    EXPECT_EQ(read.end, mac::eofErr) << read.error;
    EXPECT_TRUE(read.error.empty()) << read.error;
    ASSERT_EQ(read.pictures.size(), 60u);
    for (std::size_t n = 0; n < read.times.size(); ++n) EXPECT_NEAR(double(read.times[n]), n * 1e6 / 15, 1) << n;
    // The x bit is clear; the middle frame shows the moon (near white)
    // where the first, still dark, does not.
    const std::size_t moon = std::size_t(76) * 320 + 160;
    int lit = 0;
    for (UInt16 p : read.pictures[24]) {
        EXPECT_EQ(p & 0x8000, 0);
        lit += ((p >> 10) & 31) > 20;
    }
    EXPECT_GT(lit, 500);
    EXPECT_NE(read.pictures[0], read.pictures[24]);
    EXPECT_GT((read.pictures[24][moon] >> 10) & 31, (read.pictures[0][moon] >> 10) & 31);
    frames.Close();
    EXPECT_EQ(frames.NextFrame(), mac::paramErr);
    EXPECT_EQ(frames.Width(), 0);
}

// A damaged or cut short copy gives its good frames exactly as the intact
// movie does and stops at the first bad one with an error that says so;
// nothing of a damaged frame comes out.
TEST_F(MovieFramesTest, DamagedMoviesStopAtTheFirstBadFrame)
{
    mac::MovieFrames intact;
    ASSERT_EQ(intact.Open(movie.c_str()), mac::noErr);
    const MovieFramesRead good = ReadFrames(intact);
    ASSERT_EQ(good.pictures.size(), 60u);
    const std::vector<std::size_t> pngs = PngStarts(bytes);
    ASSERT_EQ(pngs.size(), 60u);

    std::vector<unsigned char> flipped = bytes;
    flipped[pngs[10] + 80] ^= 0x5A;  // inside frame 11's picture data
    std::vector<unsigned char> header = bytes;
    header[pngs[20] + 1] = 'Q';  // frame 21 is no picture at all
    const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(pngs[30] + 200));
    const std::vector<unsigned char> cutBetween(bytes.begin(), bytes.begin() + std::ptrdiff_t(pngs[40]));
    const struct {
        const char* name;
        const std::vector<unsigned char>& data;
        std::size_t goodFrames;
    } cases[] = {{"flipped.mov", flipped, 10},
                 {"header.mov", header, 20},
                 {"cut.mov", cut, 30},
                 {"between.mov", cutBetween, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mac::MovieFrames frames;
        ASSERT_EQ(frames.Open(Write(c.name, c.data).c_str()), mac::noErr);
        const MovieFramesRead read = ReadFrames(frames);
        EXPECT_EQ(read.end, mac::badMovieFrameErr);
        EXPECT_FALSE(read.error.empty());
        ASSERT_EQ(read.pictures.size(), c.goodFrames) << read.error;
        for (std::size_t n = 0; n < read.pictures.size(); ++n) EXPECT_EQ(read.pictures[n], good.pictures[n]) << n;
    }
}

// Frames beyond the bounds are refused: a movie whose pictures are larger
// when it opens, a larger picture later in a stream when it comes. Files
// without pictures are refused at once.
TEST_F(MovieFramesTest, OversizedFramesAndFilesWithoutPicturesAreRefused)
{
    mac::MovieFrames frames;
    EXPECT_EQ(frames.Open(movie.c_str(), 160, 120), mac::movieTooLargeErr);
    EXPECT_FALSE(frames.IsOpen());

    // A stream of two pictures whose second is wider than the bounds: the
    // first comes out, the second is refused when it is decoded.
    std::vector<unsigned char> pair = GreyPng(16, 16, 40);
    const std::vector<unsigned char> wide = GreyPng(2000, 4, 200);
    pair.insert(pair.end(), wide.begin(), wide.end());
    ASSERT_EQ(frames.Open(Write("pair.png", pair).c_str()), mac::noErr);
    EXPECT_EQ(frames.Width(), 16);
    ASSERT_EQ(frames.NextFrame(), mac::noErr);
    EXPECT_EQ(frames.Pixels()[0], (5 << 10) | (5 << 5) | 5);  // grey 40 in five bits
    EXPECT_EQ(frames.NextFrame(), mac::movieTooLargeErr);
    EXPECT_NE(frames.Error().find("2000 x 4"), std::string::npos) << frames.Error();
    EXPECT_EQ(frames.NextFrame(), mac::movieTooLargeErr);

    ASSERT_TRUE(oggtest::WriteSoundFile(folder / "s.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050,
                                        std::vector<short>(2205, 0)));
    EXPECT_EQ(frames.Open((folder / "s.aiff").c_str()), mac::noVideoTrackErr);
    EXPECT_EQ(frames.Open(Write("junk.mov", std::vector<unsigned char>(300, 0x11)).c_str()), mac::invalidMovie);
    EXPECT_EQ(frames.Open((folder / "none.mov").c_str()), mac::fnfErr);
}
