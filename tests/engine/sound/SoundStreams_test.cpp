// Stream channels, the music timer and music objects, heard through the
// platform's manual sound output: the tests make Ogg Vorbis files, play them,
// pull the mix and compare it with what vorbisfile decodes from the same file.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "platform/Sound.h"
#include "platform/Time.h"
#include "tests/engine/OggFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBufferFrames = kStreamBufferBytes / 4;       // one stereo 16-bit buffer
constexpr long kLongFrames = 26 * kBufferFrames;             // more than the channel takes at once
constexpr long kShortFrames = 3000;                          // less than one buffer
constexpr std::size_t kLapSamples = 2 * 256;                 // what a rewind blends at the seam

// Every sample vorbisfile decodes from the file, interleaved, host order.
std::vector<SInt16> DecodeAll(const std::string& path)
{
    std::vector<SInt16> out;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return out;
    char buf[4096];
    int section = 0;
    const int big = std::endian::native == std::endian::big ? 1 : 0;
    for (;;) {
        const long n = ov_read(&vf, buf, sizeof buf, big, 2, 1, &section);
        if (n <= 0) break;
        const std::size_t at = out.size();
        out.resize(at + std::size_t(n) / 2);
        std::memcpy(out.data() + at, buf, std::size_t(n));
    }
    ov_clear(&vf);
    return out;
}

bool Silent(const std::vector<SInt16>& v, std::size_t from = 0, std::size_t to = ~std::size_t(0))
{
    for (std::size_t i = from; i < v.size() && i < to; ++i)
        if (v[i] != 0) return false;
    return true;
}

// Whether out[outAt..] holds `count` samples of ref[refAt..] scaled by
// level/256, within one step of rounding.
::testing::AssertionResult Matches(const std::vector<SInt16>& out, std::size_t outAt, const std::vector<SInt16>& ref,
                                   std::size_t refAt, std::size_t count, int level = 256)
{
    if (outAt + count > out.size() || refAt + count > ref.size())
        return ::testing::AssertionFailure() << "too few samples";
    for (std::size_t i = 0; i < count; ++i) {
        const int want = ref[refAt + i] * level / 256;
        if (std::abs(out[outAt + i] - want) > 1)
            return ::testing::AssertionFailure() << "sample " << i << ": " << out[outAt + i] << " for " << want;
    }
    return ::testing::AssertionSuccess();
}

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPrefs = audioPREFS;
        audioPREFS.musicOn = 1;
        audioPREFS.musicVol = 256;
        std::memcpy(savedFolder, musicFoldURL, sizeof savedFolder);
        mac::SetSoundOutputManual(true);
        dir = (fs::temp_directory_path() /
               ("gh3-streams-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        fs::create_directories(dir);
        std::snprintf(musicFoldURL, sizeof musicFoldURL, "%s", dir.c_str());
    }

    void TearDown() override
    {
        audioPREFS = savedPrefs;
        std::memcpy(musicFoldURL, savedFolder, sizeof savedFolder);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string MakeOgg(const char* name, long frames, oggtest::Wave wave = oggtest::Wave::kSine)
    {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(oggtest::WriteOggFile(path, frames, 2, 44100, wave));
        return path;
    }

    // Opens `name` (made by MakeOgg) as a stream.
    void Open(CompressedSound& s, const char* name) { ASSERT_EQ(s.Load(name, dir.c_str()), 1) << name; }

    static std::vector<SInt16> Render(int frames)
    {
        std::vector<SInt16> out(std::size_t(frames) * 2);
        EXPECT_EQ(mac::RenderSoundOutput(out.data(), frames), frames);
        return out;
    }

    // Renders `frames` frames a quarter buffer at a time, idling the channel
    // between steps as the timer would.
    static std::vector<SInt16> Pump(CompressedSoundChannel& ch, long frames)
    {
        std::vector<SInt16> out;
        for (long done = 0; done < frames;) {
            const int n = int(std::min<long>(kBufferFrames / 4, frames - done));
            std::vector<SInt16> part = Render(n);
            out.insert(out.end(), part.begin(), part.end());
            ch.Idle();
            done += n;
        }
        return out;
    }

    AudioPrefs savedPrefs{};
    char savedFolder[kFolderPathMax]{};
    std::string dir;
};

// --- Stream channels ------------------------------------------------------------

using StreamChannel = StreamTest;

TEST_F(StreamChannel, InitSetsUpTheChannelAndDisposeUndoesIt)
{
    CompressedSoundChannel a, b;
    EXPECT_EQ(a.Init(), 1);
    EXPECT_EQ(b.Init(), 1);
    ASSERT_NE(a.chan, nullptr);
    EXPECT_NE(a.clock, nullptr);
    EXPECT_NE(MusicProcessRef, nullptr);
    EXPECT_EQ(compressedSoundChannels.FirstItem(), &b);  // newest first
    EXPECT_EQ(compressedSoundChannels.NextItem(&b), &a);
    EXPECT_EQ(a.Init(), 1);  // again: listed once, at the front
    EXPECT_EQ(compressedSoundChannels.FirstItem(), &a);
    EXPECT_EQ(compressedSoundChannels.NextItem(&a), &b);

    a.SetVolume(10, 0);
    a.Loop(1);
    a.Dispose();
    EXPECT_EQ(a.chan, nullptr);
    EXPECT_EQ(a.buffers, nullptr);
    EXPECT_EQ(a.GetVolume(), 256);
    EXPECT_FALSE(a.Looping());
    EXPECT_EQ(a.GetDuration(), 2229.0f);  // the longest stream a channel describes
    EXPECT_EQ(compressedSoundChannels.FindItem(&a), nullptr);
    EXPECT_EQ(compressedSoundChannels.FindItem(&b), &b);
}

TEST_F(StreamChannel, AChannelWithoutSoundDoesNothing)
{
    MakeOgg("a.ogg", kShortFrames);
    CompressedSound s;
    Open(s, "a.ogg");
    CompressedSoundChannel ch;  // never set up
    ch.Play(&s, 1);
    ch.Idle();
    EXPECT_TRUE(ch.Stopped());
    EXPECT_EQ(s.Position(), 0);
    ch.SetVolume(100, 0);
    EXPECT_EQ(ch.GetVolume(), 100);
    EXPECT_EQ(ch.GetTime(), 0.0);
}

TEST_F(StreamChannel, TheRenderedStreamIsTheDecodedStream)
{
    const std::string path = MakeOgg("a.ogg", 3 * kBufferFrames + 777, oggtest::Wave::kRamp);
    const std::vector<SInt16> ref = DecodeAll(path);
    ASSERT_EQ(ref.size(), std::size_t(3 * kBufferFrames + 777) * 2);
    CompressedSound s;
    Open(s, "a.ogg");
    CompressedSoundChannel ch;
    ch.Init();
    ch.Play(&s, 1);
    EXPECT_TRUE(ch.Stopped());  // the whole stream went into the queue at once
    const std::vector<SInt16> out = Render(5 * kBufferFrames);
    EXPECT_TRUE(Matches(out, 0, ref, 0, ref.size()));
    EXPECT_TRUE(Silent(out, ref.size()));
    EXPECT_EQ(s.Position(), 0);  // rewound at its end
}

TEST_F(StreamChannel, AStreamShorterThanABufferPlaysOnceOrLoops)
{
    const std::string path = MakeOgg("short.ogg", kShortFrames, oggtest::Wave::kRamp);
    const std::vector<SInt16> ref = DecodeAll(path);
    const std::size_t n = ref.size();
    for (UInt8 loop : {0, 1}) {
        SCOPED_TRACE(int(loop));
        CompressedSound s;
        Open(s, "short.ogg");
        CompressedSoundChannel ch;
        ch.Init();
        ch.Loop(loop);
        ch.Play(&s, 1);
        EXPECT_EQ(ch.Playing(), loop == 1);
        EXPECT_EQ(mac::SndQueuedCommands(ch.chan), loop ? kStreamQueueLength : 1);
        const std::vector<SInt16> out = Pump(ch, 3 * kShortFrames);
        EXPECT_TRUE(Matches(out, 0, ref, 0, n));
        if (loop) {
            // The stream again, straight after; a rewind blends the first
            // moments of the new pass with the end of the last one.
            EXPECT_TRUE(Matches(out, n + kLapSamples, ref, kLapSamples, n - kLapSamples));
            EXPECT_TRUE(Matches(out, 2 * n + kLapSamples, ref, kLapSamples, n - kLapSamples));
            EXPECT_FALSE(Silent(out, n, n + kLapSamples));
        } else {
            EXPECT_TRUE(Silent(out, n));
        }
    }
}

TEST_F(StreamChannel, AStreamPlayedWithoutRestartFollowsTheCurrentOne)
{
    const std::string pathB = MakeOgg("b.ogg", kShortFrames, oggtest::Wave::kRamp);
    MakeOgg("a.ogg", kLongFrames);
    const std::vector<SInt16> refB = DecodeAll(pathB);
    for (UInt8 loop : {0, 1}) {
        SCOPED_TRACE(int(loop));
        CompressedSound a, b;
        Open(a, "a.ogg");
        Open(b, "b.ogg");
        CompressedSoundChannel ch;
        ch.Init();
        ch.Loop(loop);
        ch.Play(&a, 1);
        ch.Play(&b, 0);
        EXPECT_EQ(ch.Sound(), &a);
        EXPECT_EQ(ch.nextSound, &b);
        const std::vector<SInt16> out = Pump(ch, kLongFrames + 2 * kBufferFrames);
        EXPECT_EQ(ch.Sound(), &b);
        EXPECT_EQ(ch.nextSound, nullptr);
        if (loop) {
            EXPECT_TRUE(ch.Playing());
            EXPECT_TRUE(Matches(out, std::size_t(kLongFrames) * 2, refB, 0, refB.size()));
        } else {
            EXPECT_TRUE(ch.Stopped());
            EXPECT_EQ(b.Position(), 0);
            EXPECT_TRUE(Silent(out, std::size_t(kLongFrames) * 2));
        }
    }
}

TEST_F(StreamChannel, PauseAndUnPauseActOnlyInTheirStates)
{
    MakeOgg("a.ogg", kLongFrames);
    CompressedSound s;
    Open(s, "a.ogg");
    CompressedSoundChannel ch;
    ch.Init();
    ch.Play(&s, 1);
    ch.Stop();
    ch.Pause();  // stopped: nothing
    EXPECT_TRUE(ch.Stopped());

    ch.Play(nullptr, 1);
    Pump(ch, kBufferFrames);
    const SInt32 at = s.Position();
    ch.UnPause();  // playing: nothing
    EXPECT_TRUE(ch.Playing());
    EXPECT_EQ(s.Position(), at);

    ch.Pause();
    EXPECT_TRUE(ch.Paused());
    const double t = ch.GetTime();
    EXPECT_TRUE(Silent(Pump(ch, kBufferFrames)));
    EXPECT_EQ(ch.GetTime(), t);
    EXPECT_EQ(s.Position(), at);

    ch.UnPause();
    EXPECT_TRUE(ch.Playing());
    EXPECT_FALSE(Silent(Pump(ch, kBufferFrames)));
    EXPECT_GT(ch.GetTime(), t);
}

TEST_F(StreamChannel, AVolumeRampRunsOnTheChannelClock)
{
    MakeOgg("a.ogg", kLongFrames);
    CompressedSound s;
    Open(s, "a.ogg");
    CompressedSoundChannel ch;
    ch.Init();
    ch.SetVolume(0, 0);
    ch.Play(&s, 1);
    EXPECT_TRUE(Silent(Render(kBufferFrames)));
    ch.SetVolume(256, 2.0f);
    EXPECT_EQ(ch.GetVolume(), 0);  // nothing happens before the next idle
    Render(44100);
    ch.Idle();
    EXPECT_NEAR(ch.GetVolume(), 128, 3);
    ch.SetVolume(40, 0);  // at once, ending the ramp
    Pump(ch, kBufferFrames);
    EXPECT_EQ(ch.GetVolume(), 40);
    ch.SetVolume(256, 0.1f);
    Pump(ch, 44100 / 5);
    EXPECT_EQ(ch.GetVolume(), 256);  // a ramp ends on its target
}

TEST_F(StreamChannel, ARampWithNoLengthSetsTheVolumeAtOnce)
{
    MakeOgg("a.ogg", kLongFrames);
    CompressedSound s;
    Open(s, "a.ogg");
    CompressedSoundChannel ch;
    ch.Init();
    ch.Play(&s, 1);
    Pump(ch, kBufferFrames);  // the clock has left zero
    ASSERT_GT(ch.GetTime(), 0.0);
    for (float seconds : {-1.0f, 1e-20f}) {
        SCOPED_TRACE(seconds);
        ch.SetVolume(0, 0);
        ch.SetVolume(200, seconds);
        EXPECT_EQ(ch.GetVolume(), 200);
        Pump(ch, kBufferFrames);
        EXPECT_EQ(ch.GetVolume(), 200);
    }
}

TEST_F(StreamChannel, TheMusicVolumePreferenceScalesWhatIsSent)
{
    const std::string path = MakeOgg("a.ogg", kLongFrames, oggtest::Wave::kRamp);
    const std::vector<SInt16> ref = DecodeAll(path);
    CompressedSound s;
    Open(s, "a.ogg");
    CompressedSoundChannel ch;
    ch.Init();
    audioPREFS.musicVol = 192;
    ch.SetVolume(256, 0);
    ch.Play(&s, 1);
    const std::vector<SInt16> out = Render(kBufferFrames);
    EXPECT_EQ(ch.GetVolume(), 256);
    EXPECT_TRUE(Matches(out, 0, ref, 0, out.size(), 192));
}

TEST_F(StreamChannel, BrokenStreamsEndThePlay)
{
    // A stream cut short plays what it holds and stops.
    const std::string cut = MakeOgg("cut.ogg", 8 * kBufferFrames, oggtest::Wave::kRamp);
    ASSERT_TRUE(oggtest::TruncateFile(cut, oggtest::FileSize(cut) * 3 / 4));
    // A stream with no sound in it stops even when looping.
    MakeOgg("empty.ogg", 0);
    struct Case {
        const char* name;
        UInt8 loop;
    } cases[] = {{"cut.ogg", 0}, {"empty.ogg", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompressedSound s;
        Open(s, c.name);
        CompressedSoundChannel ch;
        ch.Init();
        ch.Loop(c.loop);
        ch.Play(&s, 1);
        const std::vector<SInt16> out = Pump(ch, 10 * kBufferFrames);
        EXPECT_TRUE(ch.Stopped());
        EXPECT_EQ(Silent(out), c.loop == 1);  // what the cut stream holds is heard
        EXPECT_TRUE(Silent(out, 8 * kBufferFrames * 2));
        ch.Stop();  // and stopping it again is harmless
        EXPECT_TRUE(ch.Stopped());
    }
}

// The timer idles every channel from the main loop's event fetch, at once
// and then every 30 ms.
TEST_F(StreamChannel, TheTimerFeedsChannelsFromTheMainLoop)
{
    mac::ManualClock clock;
    mac::SetClock(&clock);
    struct Restore {
        ~Restore()
        {
            DisposeMusicProcess();
            mac::SetClock(nullptr);
        }
    } restore;
    DisposeMusicProcess();
    MakeOgg("a.ogg", kLongFrames);
    CompressedSound s;
    Open(s, "a.ogg");
    CompressedSoundChannel ch;
    ch.Init();
    ASSERT_NE(MusicProcessRef, nullptr);
    ch.Loop(1);
    ch.Play(&s, 1);
    ASSERT_EQ(mac::SndQueuedCommands(ch.chan), kStreamQueueLength);
    mac::EventRecord e;
    for (int round = 0; round < 2; ++round) {
        Render(4 * kBufferFrames);
        ASSERT_LT(mac::SndQueuedCommands(ch.chan), kStreamQueueLength);
        if (round == 1) {
            mac::WaitNextEvent(0, &e, 0, nullptr);  // not due yet
            EXPECT_LT(mac::SndQueuedCommands(ch.chan), kStreamQueueLength);
            clock.AdvanceMilliseconds(31);
        }
        mac::WaitNextEvent(0, &e, 0, nullptr);
        EXPECT_EQ(mac::SndQueuedCommands(ch.chan), kStreamQueueLength) << round;
    }
    DisposeMusicProcess();
    EXPECT_EQ(MusicProcessRef, nullptr);
}

// --- Music objects ----------------------------------------------------------------

using MusicObject = StreamTest;

TEST_F(MusicObject, MusicObjectsListThemselvesInOrder)
{
    const auto listed = musicLIST.Size();
    {
        Music first, second;
        EXPECT_EQ(musicLIST.NextItem(&first), &second);
        EXPECT_NE(musicLIST.FindItem(&first), nullptr);
        EXPECT_EQ(compressedSoundChannels.FirstItem(), &second.channel);
        EXPECT_TRUE(first.loop);
        EXPECT_FALSE(first.IsActive());
        EXPECT_EQ(first.name[0], 0);
    }
    EXPECT_EQ(musicLIST.Size(), listed);
}

TEST_F(MusicObject, LoadingReplacesTheStream)
{
    MakeOgg("Main.ogg", kLongFrames);
    Music m;
    m.SetVolume(10);
    m.loop = 0;
    ASSERT_EQ(LoadMusicFile(&m, "Main.ogg"), 0);
    EXPECT_EQ(m.Format(), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.name + 1), m.name[0]), "Main.ogg");
    EXPECT_TRUE(m.loop);
    EXPECT_FALSE(m.IsActive());
    EXPECT_EQ(m.Volume(), 256);
    EXPECT_FALSE(m.Playing());  // loading does not play

    PlayMusic(&m, 1);
    EXPECT_TRUE(m.Playing());
    EXPECT_EQ(LoadMusicFile(&m, "Missing.ogg"), -1);
    EXPECT_FALSE(m.Playing());
    EXPECT_EQ(m.Format(), 0);  // the old stream is closed
    PlayMusic(&m, 1);
    EXPECT_FALSE(m.Playing());

    ASSERT_EQ(LoadMusicFile(&m, "Main.ogg"), 0);
    PlayMusic(&m, 1);
    DisposeMusic(&m);
    EXPECT_FALSE(m.Playing());
    EXPECT_FALSE(m.IsActive());
    EXPECT_EQ(m.Format(), 0);
    EXPECT_EQ(m.name[0], 0);
}

// A song that is there but does not load (an Ogg file cut inside its header,
// bytes that are no sound at all) plays nothing and is told once a run, by
// name; a missing one stays quiet, as the game may ship without it.
TEST_F(MusicObject, ADamagedSongIsToldOnceAndPlaysNothing)
{
    ResetDamagedSoundsForTesting();
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    std::vector<char> whole;
    {
        const std::string path = MakeOgg("Whole.ogg", kLongFrames);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        whole.resize(200);
        whole.resize(std::fread(whole.data(), 1, whole.size(), f));
        std::fclose(f);
    }
    auto write = [this](const char* name, const char* bytes, std::size_t size) {
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes, 1, size, f);
        std::fclose(f);
    };
    write("Cut.ogg", whole.data(), 40);
    const std::string noise(4000, 'x');
    write("Noise.ogg", noise.data(), noise.size());

    Music m;
    EXPECT_EQ(LoadMusicFile(&m, "Missing.ogg"), -1);
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EQ(LoadMusicFile(&m, "Cut.ogg"), -1);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mac::ReporterRecent(0)->message + 1),
                          mac::ReporterRecent(0)->message[0]),
              "The sound file \"Cut.ogg\" is damaged: the game plays on without it.");
    PlayMusic(&m, 1);
    EXPECT_FALSE(m.Playing());
    EXPECT_EQ(LoadMusicFile(&m, "Noise.ogg"), -1);
    EXPECT_EQ(mac::ReporterCount(), 1) << "told once a run";
    ASSERT_EQ(LoadMusicFile(&m, "Whole.ogg"), 0);
    EXPECT_EQ(mac::ReporterCount(), 1);
    mac::ReporterSetEcho(true);
    ResetDamagedSoundsForTesting();
}

TEST_F(MusicObject, OnlyLoopingMusicIsStartedAgain)
{
    MakeOgg("Loop.ogg", kShortFrames);
    for (UInt8 loop : {0, 1}) {
        SCOPED_TRACE(int(loop));
        Music m;
        ASSERT_EQ(LoadMusicFile(&m, "Loop.ogg"), 0);
        m.loop = loop;
        PlayMusic(&m, 1);
        EXPECT_EQ(m.IsActive(), loop == 1);
        EXPECT_EQ(m.channel.Looping(), loop == 1);
        StopMusic(&m);
        UnPauseMusic(&m);
        EXPECT_EQ(m.Playing(), loop == 1);
    }
}

TEST_F(MusicObject, MusicOffOnlyMarksItActive)
{
    MakeOgg("Main.ogg", kLongFrames);
    Music m;
    ASSERT_EQ(LoadMusicFile(&m, "Main.ogg"), 0);
    audioPREFS.musicOn = 0;
    PlayMusic(&m, 1);
    EXPECT_TRUE(m.IsActive());
    EXPECT_FALSE(m.Playing());
    UnPauseMusic(&m);
    EXPECT_FALSE(m.Playing());
    audioPREFS.musicOn = 1;
    UnPauseMusic(&m);
    EXPECT_TRUE(m.Playing());
    EXPECT_FALSE(Silent(Render(kBufferFrames)));
}

TEST_F(MusicObject, PauseResumesWhereItStoppedAndPlayingMusicGoesOn)
{
    MakeOgg("Main.ogg", kLongFrames);
    Music m;
    ASSERT_EQ(LoadMusicFile(&m, "Main.ogg"), 0);
    PlayMusic(&m, 1);
    Pump(m.channel, kBufferFrames);
    const SInt32 at = m.Position();
    UnPauseMusic(&m);  // playing: it goes on, not from the start
    EXPECT_TRUE(m.Playing());
    EXPECT_EQ(m.Position(), at);
    PauseMusic(&m);
    EXPECT_TRUE(m.channel.Paused());
    UnPauseMusic(&m);
    EXPECT_TRUE(m.Playing());
    EXPECT_EQ(m.Position(), at);
}

TEST_F(MusicObject, AFadeIsDrivenByTheTimer)
{
    MakeOgg("Main.ogg", kLongFrames);
    Music m;
    ASSERT_EQ(LoadMusicFile(&m, "Main.ogg"), 0);
    PlayMusic(&m, 1);
    m.FadeOut(0.5f);
    Render(44100 / 4);
    ProcessCompressedSoundChannels();
    EXPECT_NEAR(m.Volume(), 128, 3);
    Render(44100 / 4 + 100);
    ProcessCompressedSoundChannels();
    EXPECT_EQ(m.Volume(), 0);
    EXPECT_TRUE(m.Playing());  // silent, still playing
    EXPECT_TRUE(Silent(Render(kBufferFrames)));

    m.MinVolume();
    m.FadeIn(0.5f);
    Pump(m.channel, 44100 / 2 + kBufferFrames);
    EXPECT_EQ(m.Volume(), 256);
}

TEST_F(MusicObject, AChangedMusicVolumeReachesPlayingMusic)
{
    const std::string path = MakeOgg("Main.ogg", kLongFrames, oggtest::Wave::kRamp);
    const std::vector<SInt16> ref = DecodeAll(path);
    audioPREFS.musicVol = 192;
    Music m;
    ASSERT_EQ(LoadMusicFile(&m, "Main.ogg"), 0);
    PlayMusic(&m, 1);
    const std::vector<SInt16> before = Render(kBufferFrames);
    EXPECT_TRUE(Matches(before, 0, ref, 0, before.size(), 192));
    audioPREFS.musicVol = 96;
    UpdateMusicVolume();
    EXPECT_EQ(m.Volume(), 256);
    const std::vector<SInt16> after = Render(kBufferFrames);
    EXPECT_TRUE(Matches(after, 0, ref, before.size(), after.size(), 96));
}

}  // namespace
