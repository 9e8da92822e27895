// The two software mixers: their geometry per output format, building and
// tearing down, the mixing loop (placement, clipping, the click filter,
// interpolation, smoothing, loops, fades, formats a member leaves out), and
// the echo taps with their range checks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Sound.h"

namespace soundtest {

namespace {
AudioPrefs savedPrefs;
bool savedManual = false;

// The song voices idle, unpaused and without a tail to fade out: a song
// played by an earlier test leaves its voices' last values behind, which the
// click filter would mix into the next buffer.
void QuietMusicVoices()
{
    for (MixerChannel& v : musicCHAN) {
        v.Stop();
        v.paused = 0;
        v.leftTail = v.rightTail = 0;
    }
}
}  // namespace

void Begin()
{
    mac::ReporterReset();
    QuietMusicVoices();
    savedPrefs = audioPREFS;
    savedManual = mac::SoundOutputManual();
    mac::SetSoundOutputManual(true);
    audioPREFS.soundOn = 1;
    audioPREFS.musicOn = 1;
    audioPREFS.soundVol = 256;
    audioPREFS.musicVol = 256;
    audioPREFS.sampSize = 16;
    audioPREFS.sampRate = kRate44100;
    audioPREFS.stereo = 1;
    audioPREFS.numChans = 8;
    audioPREFS.interpFilter = 0;
    audioPREFS.smoothFilter = 0;
    audioPREFS.soundEchos = 1;
    audioPREFS.musicEchos = 1;
    audioPREFS.fakeStereo = 0;
}

void End()
{
    DisposeSoundMixer();
    DisposeMusicMixer();
    activeSong = nullptr;
    driverTIME = 0;
    soundECHO = 0;
    musicECHO = 0;
    s_echoINFO = {};
    m_echoINFO = {};
    std::memset(chanRSRV, 0, sizeof chanRSRV);
    _nextChan = 0;
    QuietMusicVoices();
    audioPREFS = savedPrefs;
    mac::SetSoundOutputManual(savedManual);
}

void BuildEffectMixer(UInt32 rate, bool stereo, int bits)
{
    audioPREFS.sampRate = rate;
    audioPREFS.stereo = stereo ? 1 : 0;
    audioPREFS.sampSize = UInt8(bits);
    InitSoundMixer();
}

void MakeSound(SndCommand2& snd, int bits, int channels, UInt32 rateHz, const std::vector<SInt16>& samples,
               UInt32 loopStart, UInt32 loopEnd, UInt32 claimedFrames)
{
    DisposeSound(&snd);
    const UInt32 frames = UInt32(samples.size()) / channels;
    const bool standard = bits == 8 && channels == 1;
    const mac::Size headerSize = standard ? mac::kStandardSoundHeaderSize : mac::kExtendedSoundHeaderSize;
    Handle h = mac::NewHandleClear(headerSize + mac::Size(samples.size()) * (bits / 8));
    auto* data = reinterpret_cast<UInt8*>(*h) + headerSize;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (bits == 8) {
            data[i] = UInt8(SInt8(samples[i]));
        } else {
            SInt16 s = samples[i];
            std::memcpy(data + 2 * i, &s, 2);
        }
    }
    const UInt32 claimed = claimedFrames ? claimedFrames : frames;
    if (standard) {
        mac::SoundHeader hdr{};
        hdr.length = claimed;
        hdr.sampleRate = rateHz << 16;
        hdr.loopStart = loopStart;
        hdr.loopEnd = loopEnd;
        hdr.encode = mac::stdSH;
        hdr.baseFrequency = 60;
        std::memcpy(*h, &hdr, sizeof hdr);
    } else {
        mac::ExtSoundHeader hdr{};
        hdr.numChannels = UInt32(channels);
        hdr.sampleRate = rateHz << 16;
        hdr.loopStart = loopStart;
        hdr.loopEnd = loopEnd;
        hdr.encode = mac::extSH;
        hdr.baseFrequency = 60;
        hdr.numFrames = claimed;
        hdr.sampleSize = UInt16(bits);
        std::memcpy(*h, &hdr, sizeof hdr);
    }
    snd.sampleHandle = h;
}

}  // namespace soundtest

namespace {

using soundtest::MakeSound;

// A double buffer of our own, large enough for any format.
struct TestBuffer {
    std::vector<SInt32> storage = std::vector<SInt32>(4 + 2048 + 8, 0);
    mac::SndDoubleBuffer* get() { return reinterpret_cast<mac::SndDoubleBuffer*>(storage.data()); }
    SInt16 S16(int i) { return reinterpret_cast<const SInt16*>(get()->dbSoundData)[i]; }
    UInt8 U8(int i) { return reinterpret_cast<const UInt8*>(get()->dbSoundData)[i]; }
};

class SoundMixer : public ::testing::Test {
protected:
    void SetUp() override { soundtest::Begin(); }
    void TearDown() override { soundtest::End(); }

    void Build(UInt32 rate = kRate44100, bool stereo = true, int bits = 16)
    {
        soundtest::BuildEffectMixer(rate, stereo, bits);
        ASSERT_EQ(s_mixerInited, 1);
    }
    // Mixes one buffer with the installed fill procedure.
    void Mix() { s_mixerHEAD.dbhDoubleBack(soundMixerCHAN, out.get()); }
    // Mixes `buffers` buffers of 16-bit output; returns the left (or mono) channel.
    std::vector<SInt32> MixLeft(int buffers)
    {
        std::vector<SInt32> left;
        const int channels = s_mixerHEAD.dbhNumChannels;
        for (int b = 0; b < buffers; ++b) {
            Mix();
            for (int f = 0; f < out.get()->dbNumFrames; ++f) left.push_back(out.S16(f * channels));
        }
        return left;
    }

    TestBuffer out;
    SndCommand2 a, b;
};

// --- Set-up -----------------------------------------------------------------------

struct GeometryCase {
    UInt32 rate;
    bool stereo;
    int bits;
    SInt8 ratio;
    SInt32 slots;
    mac::Size bufferBytes;
    mac::Size ringBytes;
    UInt16 whole;
    mac::SndDoubleBackProcPtr fill;
};

TEST_F(SoundMixer, GeometryFollowsTheOutputFormat)
{
    const GeometryCase cases[] = {
        {kRate44100, true, 16, 1, 2048, 4116, 131072, 44100, SoundMixer16_Stereo},
        {kRate22050, true, 16, 2, 1024, 2068, 65536, 22050, SoundMixer16_Stereo},
        {0x2B110000u, false, 8, 4, 256, 532, 8192, 11025, SoundMixer8_Mono},
        {kRate44100, false, 16, 1, 1024, 2068, 65536, 44100, SoundMixer16_Mono},
        {kRate22050, true, 8, 2, 1024, 2068, 32768, 22050, SoundMixer8_Stereo},
        // A rate the geometry cannot take runs at 44.1 kHz.
        {48000u << 16, true, 16, 1, 2048, 4116, 131072, 44100, SoundMixer16_Stereo},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rate >> 16) << " Hz, stereo " << c.stereo << ", " << c.bits << " bits");
        Build(c.rate, c.stereo, c.bits);
        EXPECT_EQ(speedRatio, c.ratio);
        EXPECT_EQ(s_bufferSize, c.slots);
        EXPECT_EQ(s_errorSize, c.whole);
        EXPECT_EQ(s_mixerHEAD.dbhSampleRate, UInt32(c.whole) << 16);
        EXPECT_EQ(s_mixerHEAD.dbhNumChannels, c.stereo ? 2 : 1);
        EXPECT_EQ(s_mixerHEAD.dbhSampleSize, c.bits);
        EXPECT_EQ(s_mixerHEAD.dbhDoubleBack, c.fill);
        EXPECT_EQ(mac::GetPtrSize(static_cast<Ptr>(s_largeDATA)), c.ringBytes);
        for (mac::SndDoubleBuffer* buffer : s_doubleBUFF) {
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(mac::GetPtrSize(reinterpret_cast<Ptr>(buffer)), c.bufferBytes);
            // Both were mixed before playback started.
            EXPECT_EQ(buffer->dbFlags & mac::dbBufferReady, mac::dbBufferReady);
            EXPECT_EQ(buffer->dbNumFrames, 1024 / c.ratio);
        }
        EXPECT_TRUE(mac::SndDoubleBufferRunning(soundMixerCHAN));
        DisposeSoundMixer();
    }
}

TEST_F(SoundMixer, SoundOffBuildsNothing)
{
    audioPREFS.soundOn = 0;
    MixerChannel* client = nullptr;
    SndNewChannel2(&client, 5, 0, nullptr);
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(100, 1), 0, 0, 0);
    client->Setup(&a, kRate44100, 256, 256, 60);
    client->Start(&a);

    InitSoundMixer();
    EXPECT_EQ(s_mixerInited, 0);
    EXPECT_EQ(soundMixerCHAN, nullptr);
    for (MixerChannel* v : sndCHAN) EXPECT_EQ(v, nullptr);
    QuietAllChans();
    EXPECT_EQ(client->CurrentSound(), &a);
    SndDisposeChannel2(client, 1);
}

TEST_F(SoundMixer, RebuildKeepsClientVoicesAndFreesEverything)
{
    // A first build and tear-down, so that what the output device makes once
    // for the whole run is not counted.
    Build();
    DisposeSoundMixer();
    const long blocksBefore = mac::LiveBlockCount();
    const SInt32 listed = s_channelLIST.Size();
    MixerChannel* client = nullptr;
    SndNewChannel2(&client, 5, 0, nullptr);
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(5000, 1), 0, 0, 0);
    audioPREFS.numChans = 12;  // more than there are entries: 8 voices
    Build();
    client->Setup(&a, kRate44100, 256, 256, 60);
    client->Start(&a);
    Build();  // a second build tears the first down
    EXPECT_EQ(s_channelLIST.Size(), listed + 9);
    for (MixerChannel* v : sndCHAN) EXPECT_NE(v, nullptr);
    EXPECT_TRUE(s_channelLIST.FindItem(client));
    EXPECT_EQ(client->CurrentSound(), nullptr);  // quieted, not disposed
    EXPECT_EQ(a.useCount, 0);

    DisposeSoundMixer();
    EXPECT_EQ(s_mixerInited, 0);
    EXPECT_EQ(errorSize, 0);
    EXPECT_EQ(s_largeDATA, nullptr);
    EXPECT_EQ(soundMixerCHAN, nullptr);
    EXPECT_EQ(s_channelLIST.Size(), listed + 1);
    EXPECT_EQ(SndDisposeChannel2(client, 1), 0);
    EXPECT_EQ(SndDisposeChannel2(nullptr, 1), 1);
    DisposeSound(&a);
    EXPECT_EQ(mac::LiveBlockCount(), blocksBefore);
}

TEST_F(SoundMixer, MusicMixerWaitsForASong)
{
    audioPREFS.sampRate = kRate22050;
    audioPREFS.stereo = 0;
    InitMusicMixer();
    ASSERT_EQ(m_mixerInited, 1);
    EXPECT_EQ(m_mixerHEAD.dbhDoubleBack, MusicMixer16_Mono);
    EXPECT_EQ(m_bufferSize, 512);
    EXPECT_EQ(tempINFO, tempPART);
    // No song: the buffers stay unready and the ring does not move.
    EXPECT_EQ(m_doubleBUFF[0]->dbFlags & mac::dbBufferReady, 0);
    void* segment = m_tempDATA;
    MusicMixer16_Mono(musicMixerCHAN, out.get());
    EXPECT_EQ(out.get()->dbFlags, 0);
    EXPECT_EQ(m_tempDATA, segment);

    // With a song the song voices are mixed; pausing one changes nothing.
    DAZAVavu song;
    activeSong = &song;
    MakeSound(a, 16, 1, 22050, std::vector<SInt16>(600, 700), 0, 0, 0);
    musicCHAN[5].Setup(&a, m_mixerHEAD.dbhSampleRate, 256, 256, 60);
    musicCHAN[5].Start(&a);
    PauseChannel(&musicCHAN[5], 1);
    MusicMixer16_Mono(musicMixerCHAN, out.get());
    EXPECT_EQ(out.get()->dbFlags & mac::dbBufferReady, mac::dbBufferReady);
    EXPECT_EQ(out.get()->dbNumFrames, 512);
    EXPECT_EQ(out.S16(0), 700);
    EXPECT_EQ(out.S16(511), 700);
    musicCHAN[5].Stop();
    activeSong = nullptr;
    DisposeMusicMixer();
    EXPECT_EQ(m_mixerInited, 0);
}

// Once the music mixer is gone (the music switched off), the notes' pitch
// follows the effects mixer's rate, not the rate the music mixer had.
TEST_F(SoundMixer, NotesTakeTheEffectsRateOnceTheMusicMixerIsGone)
{
    audioPREFS.sampRate = kRate22050;
    InitMusicMixer();
    ASSERT_EQ(m_mixerInited, 1);
    EXPECT_EQ(GetNotePitch(72), 44100);
    DisposeMusicMixer();
    Build(kRate44100);
    EXPECT_EQ(GetNotePitch(72), 88200);
}

// --- Mixing -----------------------------------------------------------------------

std::vector<SInt16> Ramp(int n, int from, int by)
{
    std::vector<SInt16> s(n);
    for (int i = 0; i < n; ++i) s[i] = SInt16(from + i * by);
    return s;
}

TEST_F(SoundMixer, FullVolumeWritesEachSampleToBothChannels)
{
    Build();
    const std::vector<SInt16> samples = Ramp(1024, -30000, 58);
    MakeSound(a, 16, 1, 44100, samples, 0, 0, 0);
    for (bool fake : {false, true}) {
        SCOPED_TRACE(fake ? "fake stereo" : "plain");
        audioPREFS.fakeStereo = fake;
        PlaySound(&a, sndCHAN[0], 60);
        Mix();
        ASSERT_EQ(out.get()->dbNumFrames, 1024);
        for (int i = 0; i < 1024; ++i) {
            ASSERT_EQ(out.S16(2 * i), samples[i]) << i;
            ASSERT_EQ(out.S16(2 * i + 1), fake ? -samples[i] : samples[i]) << i;
        }
    }
}

TEST_F(SoundMixer, VolumesPlaceTheSoundAndMonoOutputAveragesThem)
{
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(2000, 1000), 0, 0, 0);
    Build();
    PlaySound_StereoLR(&a, 256, 0, sndCHAN[0]);
    Mix();
    for (int i = 0; i < 1024; ++i) {
        ASSERT_EQ(out.S16(2 * i), 1000);
        ASSERT_EQ(out.S16(2 * i + 1), 0);
    }
    Build(kRate44100, false, 16);
    PlaySound_StereoLR(&a, 256, 0, sndCHAN[0]);
    Mix();
    EXPECT_EQ(out.S16(0), 500);
    EXPECT_EQ(out.S16(1023), 500);
}

TEST_F(SoundMixer, EachSourceFormatReachesItsSlots)
{
    struct Row {
        int outBits;
        bool outStereo;
        int bits, channels;
        std::vector<SInt16> frame;
        int left, right;  // the first output frame (8-bit output: unsigned)
    };
    const Row rows[] = {
        {16, true, 16, 2, {1000, -2000}, 1000, -1000},
        {16, true, 8, 1, {100, 0}, 25600, 12800},  // standard headers hold an even length
        {16, true, 8, 2, {100, -50}, 25600, -6400},
        {16, false, 8, 1, {100, 0}, 19200, 19200},
        {8, true, 8, 2, {100, -50}, 228, 103},
        {8, true, 8, 1, {100, 0}, 228, 178},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.bits << "-bit " << r.channels << "-channel source into " << r.outBits
                                        << "-bit " << (r.outStereo ? "stereo" : "mono"));
        Build(kRate44100, r.outStereo, r.outBits);
        MakeSound(a, r.bits, r.channels, 44100, r.frame, 0, 0, 0);
        PlaySound_StereoLR(&a, 256, 128, sndCHAN[0]);
        Mix();
        const int c = r.outStereo ? 2 : 1;
        if (r.outBits == 16) {
            EXPECT_EQ(out.S16(0), r.left);
            EXPECT_EQ(out.S16(c - 1), r.right);
        } else {
            EXPECT_EQ(out.U8(0), r.left);
            EXPECT_EQ(out.U8(c - 1), r.right);
        }
    }
}

TEST_F(SoundMixer, OutputClipsAndConverts)
{
    // 16-bit output.
    Build();
    MakeSound(a, 16, 1, 44100, {30000, -30000, 5}, 0, 0, 0);
    PlaySound(&a, sndCHAN[0], 60);
    PlaySound(&a, sndCHAN[1], 60);
    Mix();
    EXPECT_EQ(out.S16(0), 32767);
    EXPECT_EQ(out.S16(2), -32768);
    EXPECT_EQ(out.S16(4), 10);
    EXPECT_EQ(out.S16(6), 0);

    // 8-bit output: unsigned with 128 for silence.
    Build(kRate44100, false, 8);
    MakeSound(b, 8, 1, 44100, {127, -128, 0, 64}, 0, 0, 0);
    struct Row {
        int voices;
        UInt8 expected[5];
    };
    for (const Row& row : {Row{1, {255, 0, 128, 192, 128}}, Row{2, {255, 0, 128, 255, 128}}}) {
        for (int v = 0; v < row.voices; ++v) PlaySound(&b, sndCHAN[v], 60);
        Mix();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(out.U8(i), row.expected[i]) << row.voices << " voices, frame " << i;
    }
}

TEST_F(SoundMixer, ShortSoundStopsWithoutRamp)
{
    Build();
    MakeSound(a, 16, 1, 44100, {100, 200, 300, 400}, 0, 0, 0);
    MixerChannel* v = sndCHAN[0];
    PlaySound(&a, v, 60);
    EXPECT_EQ(a.useCount, 1);
    std::vector<SInt32> left = MixLeft(2);
    EXPECT_EQ(std::vector<SInt32>(left.begin(), left.begin() + 5), (std::vector<SInt32>{100, 200, 300, 400, 0}));
    EXPECT_EQ(v->CurrentSound(), nullptr);
    EXPECT_EQ(a.useCount, 0);
    EXPECT_EQ(v->leftTail, 0);
    for (size_t i = 4; i < left.size(); ++i) ASSERT_EQ(left[i], 0) << i;
}

TEST_F(SoundMixer, ClickFilterFadesAVoiceThatWasCut)
{
    Build();
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(5000, 1600), 0, 0, 0);
    MakeSound(b, 16, 1, 44100, std::vector<SInt16>(5000, 0), 0, 0, 0);
    enum Cut { kTakenOver, kQuieted, kGoesOn };
    for (Cut cut : {kTakenOver, kQuieted, kGoesOn}) {
        SCOPED_TRACE(cut);
        MixerChannel* v = sndCHAN[0];
        PlaySound_StereoLR(&a, 256, 128, v);
        Mix();
        ASSERT_EQ(v->leftTail, 1600);
        ASSERT_EQ(v->rightTail, 800);
        if (cut == kTakenOver) PlaySound_StereoLR(&b, 256, 128, v);
        if (cut == kQuieted) QuietChannel(v);
        Mix();
        for (int k = 0; k < 18; ++k) {
            const int left = cut == kGoesOn ? 1600 : (k < 16 ? 1600 - 100 * k : 0);
            const int right = cut == kGoesOn ? 800 : (k < 16 ? 800 - 50 * k : 0);
            ASSERT_EQ(out.S16(2 * k), left) << k;
            ASSERT_EQ(out.S16(2 * k + 1), right) << k;
        }
        QuietChannel(v);
        Mix();
    }
}

TEST_F(SoundMixer, InterpolationAtHalfTheOutputRate)
{
    Build(kRate22050, true, 16);
    MakeSound(a, 16, 1, 11025, {3000, 6000, 0, 9000}, 0, 0, 0);
    struct Row {
        UInt8 interpolate;
        std::vector<SInt32> expected;
    };
    const Row rows[] = {
        {1, {0, 0, 3000, 4000, 6000, 4000, 0, 3000, 0, 0}},
        {0, {3000, 3000, 6000, 6000, 0, 0, 9000, 9000, 0, 0}},
    };
    for (const Row& row : rows) {
        audioPREFS.interpFilter = row.interpolate;
        PlaySound(&a, sndCHAN[0], 60);
        ASSERT_EQ(sndCHAN[0]->step, 11025);
        std::vector<SInt32> left = MixLeft(1);
        EXPECT_EQ(std::vector<SInt32>(left.begin(), left.begin() + 10), row.expected)
            << "interpolate " << int(row.interpolate);
    }
}

TEST_F(SoundMixer, SmoothingIsAOnePoleFilterAcrossBuffers)
{
    std::vector<SInt16> pulseAtEnd(1025, 0);
    pulseAtEnd[1023] = 1000;
    for (bool stereo : {false, true}) {
        SCOPED_TRACE(stereo ? "stereo" : "mono");
        Build(kRate44100, stereo, 16);
        audioPREFS.smoothFilter = 1;
        const int c = stereo ? 2 : 1;
        MakeSound(a, 16, 1, 44100, {1000}, 0, 0, 0);
        PlaySound(&a, sndCHAN[0], 60);
        Mix();
        const SInt16 expected[] = {500, 250, 125, 62, 31};
        for (int k = 0; k < 5; ++k)
            for (int ch = 0; ch < c; ++ch) EXPECT_EQ(out.S16(k * c + ch), expected[k]) << k;

        // The first frame of a buffer goes on from the last of the one before.
        MakeSound(a, 16, 1, 44100, pulseAtEnd, 0, 0, 0);
        PlaySound(&a, sndCHAN[0], 60);
        Mix();
        EXPECT_EQ(out.S16(1023 * c), 500);
        Mix();
        EXPECT_EQ(out.S16(0), 250);
        EXPECT_EQ(out.S16(c), 125);
        audioPREFS.smoothFilter = 0;
    }
}

TEST_F(SoundMixer, LoopsRepeatAndFadesEndAVoice)
{
    Build();
    MakeSound(a, 16, 1, 44100, Ramp(10, 0, 100), 2, 5, 0);
    MakeSound(b, 16, 1, 44100, {0, 100, 200}, 0, 0, 0);
    MixerChannel* v = sndCHAN[0];

    PlaySound(&a, v, 60);
    v->sustainLoop = 1;
    std::vector<SInt32> left = MixLeft(1);
    EXPECT_EQ(std::vector<SInt32>(left.begin(), left.begin() + 9),
              (std::vector<SInt32>{0, 100, 200, 300, 400, 200, 300, 400, 200}));
    EXPECT_EQ(v->CurrentSound(), &a);
    QuietChannel(v);
    Mix();  // the cut voice's ramp

    // A fade leaves the sustain loop; the voice then plays to the end.
    PlaySound(&a, v, 60);
    v->sustainLoop = 1;
    v->fadeStep = 1;
    left = MixLeft(1);
    EXPECT_EQ(left[5], 500);
    EXPECT_EQ(left[10], 0);

    // repeatAll survives Setup and repeats every later sound.
    v->repeatAll = 1;
    PlaySound(&b, v, 60);
    left = MixLeft(1);
    EXPECT_EQ(std::vector<SInt32>(left.begin(), left.begin() + 7), (std::vector<SInt32>{0, 100, 200, 0, 100, 200, 0}));
    EXPECT_EQ(v->CurrentSound(), &b);
    v->repeatAll = 0;
    QuietChannel(v);
}

TEST_F(SoundMixer, FadeLowersAmplitudeEachBufferThenStops)
{
    Build();
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(10000, 1000), 0, 0, 0);
    MixerChannel* v = sndCHAN[0];
    PlaySound(&a, v, 60);
    v->fadeStep = 128;
    const struct {
        SInt16 heard;
        SInt16 amplitudeAfter;
    } steps[] = {{1000, 128}, {500, 0}, {0, 0}};
    for (const auto& s : steps) {
        Mix();
        EXPECT_EQ(out.S16(100), s.heard);
        EXPECT_EQ(v->amplitude, s.amplitudeAfter);
    }
    EXPECT_EQ(v->CurrentSound(), nullptr);
    EXPECT_EQ(a.useCount, 0);
}

TEST_F(SoundMixer, FormatsAMemberLeavesOutKeepTheirPlace)
{
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(3000, 1000), 0, 0, 0);
    MakeSound(b, 16, 2, 44100, std::vector<SInt16>(6000, 1000), 0, 0, 0);
    struct Row {
        bool stereo;
        int bits;
        SndCommand2* snd;
    };
    for (const Row& row : {Row{false, 8, &a}, Row{false, 16, &b}, Row{true, 8, &b}}) {
        SCOPED_TRACE(testing::Message() << row.bits << "-bit " << (row.stereo ? "stereo" : "mono") << " output");
        Build(kRate44100, row.stereo, row.bits);
        MixerChannel* v = sndCHAN[0];
        PlaySound(row.snd, v, 60);
        const UInt8* start = v->samplePos;
        Mix();
        EXPECT_EQ(v->samplePos, start);
        EXPECT_EQ(v->CurrentSound(), row.snd);
        EXPECT_EQ(v->leftTail, 0);
        if (row.bits == 8)
            EXPECT_EQ(out.U8(0), 128);
        else
            EXPECT_EQ(out.S16(0), 0);
    }
}

TEST_F(SoundMixer, PausedVoicesAndLostSamples)
{
    Build();
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(3000, 1000), 0, 0, 0);
    MixerChannel* v = sndCHAN[0];
    PlaySound(&a, v, 60);
    PauseChannel(v, 1);
    Mix();
    EXPECT_EQ(out.S16(0), 0);
    EXPECT_EQ(v->samplePos, v->sampleStart);
    EXPECT_EQ(v->restarted, 1);
    PauseChannel(v, 0);
    Mix();
    EXPECT_EQ(out.S16(0), 1000);
    EXPECT_EQ(v->restarted, 0);

    // A sound whose samples went away stops its voice.
    Handle h = a.sampleHandle;
    a.sampleHandle = nullptr;
    Mix();
    EXPECT_EQ(v->CurrentSound(), nullptr);
    EXPECT_EQ(a.useCount, 0);
    a.sampleHandle = h;
}

TEST_F(SoundMixer, NoChannelLeavesTheBufferAlone)
{
    Build();
    out.get()->dbNumFrames = -7;
    void* segment = s_tempDATA;
    SoundMixer16_Stereo(nullptr, out.get());
    EXPECT_EQ(out.get()->dbNumFrames, -7);
    EXPECT_EQ(out.get()->dbFlags, 0);
    EXPECT_EQ(s_tempDATA, segment);
    // A mixer with nothing playing still produces buffers, and moves round the ring.
    for (int i = 0; i < 16; ++i) Mix();
    EXPECT_EQ(s_tempDATA, segment);
    EXPECT_EQ(out.get()->dbFlags & mac::dbBufferReady, mac::dbBufferReady);
}

// --- Echoes -----------------------------------------------------------------------

struct EchoCase {
    const char* name;
    UInt32 rate;
    bool stereo;
    SInt32 delay1;
    char power1;
    SInt32 delay2;
    char power2;
    SInt32 tapDelay1;
    SInt16 tapPower1;
    SInt16 tapPower2;
    int frames1;  // frames from a pulse to its first echo of each tap
    int frames2;
};

TEST_F(SoundMixer, EchoTapsRepeatAPulseAtTheirDelayAndLevel)
{
    const EchoCase cases[] = {
        {"large", kRate44100, true, 17000, 25, 11000, 15, 17000, 64, 38, 8500, 5500},
        {"small", kRate44100, true, 11000, 20, 5000, 15, 11000, 51, 38, 5500, 2500},
        {"large mono", kRate44100, false, 17000, 25, 11000, 15, 17000, 64, 38, 8500, 5500},
        {"large 22 kHz", kRate22050, true, 17000, 25, 11000, 15, 8500, 64, 38, 2125, 1375},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.rate, c.stereo, 16);
        soundECHO = 1;
        SoundEchoParams(c.delay1, c.power1, c.delay2, c.power2);
        EXPECT_EQ(s_echoINFO.tapDelay1, c.tapDelay1);
        EXPECT_EQ(s_echoINFO.tapPower1, c.tapPower1);
        EXPECT_EQ(s_echoINFO.tapPower2, c.tapPower2);
        EXPECT_EQ(mac::ReporterCount(), 0);

        MakeSound(a, 16, 1, c.rate >> 16, {25600}, 0, 0, 0);
        PlaySound(&a, sndCHAN[0], 60);
        const int perBuffer = 1024 / speedRatio;
        std::vector<SInt32> left = MixLeft(c.frames1 / perBuffer + 2);
        EXPECT_EQ(left[0], 25600);
        EXPECT_EQ(left[c.frames2], c.tapPower2 * 25600 / 256);
        EXPECT_EQ(left[c.frames1], c.tapPower1 * 25600 / 256);
        EXPECT_EQ(left[c.frames1 - 1], 0);
        EXPECT_EQ(left[c.frames1 + 1], 0);
        EXPECT_EQ(left[1], 0);
    }
}

TEST_F(SoundMixer, EchoStageRunsOnlyWhenSwitchedOnWithSomePower)
{
    struct Row {
        const char* name;
        UInt8 pref;
        UInt8 room;
        char power1;
        char power2;
        SInt32 heardAt5500;
        SInt32 heardAt8500;
    };
    const Row rows[] = {
        {"both taps", 1, 1, 25, 15, 3800, 6400},
        {"first tap only", 1, 1, 25, 0, 0, 6400},
        {"no power", 1, 1, 0, 0, 0, 0},
        {"room without echo", 1, 0, 25, 15, 0, 0},
        {"echoes off in the preferences", 0, 1, 25, 15, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Build();
        audioPREFS.soundEchos = r.pref;
        soundECHO = r.room;
        SoundEchoParams(17000, r.power1, 11000, r.power2);
        MakeSound(a, 16, 1, 44100, {25600}, 0, 0, 0);
        PlaySound(&a, sndCHAN[0], 60);
        std::vector<SInt32> left = MixLeft(9);
        EXPECT_EQ(left[5500], r.heardAt5500);
        EXPECT_EQ(left[8500], r.heardAt8500);
    }
}

TEST_F(SoundMixer, EchoParametersAreConvertedAtEveryBuild)
{
    SoundEchoParams(17000, 25, 11000, 15);  // no mixer yet: kept, not converted
    EXPECT_EQ(s_echoINFO.delay1, 17000);
    EXPECT_EQ(s_echoINFO.tapPower1, 0);
    Build(kRate22050, true, 16);
    EXPECT_EQ(s_echoINFO.tapDelay1, 8500);
    EXPECT_EQ(s_echoINFO.tapDelay2, 5500);
    EXPECT_EQ(s_echoINFO.tapPower1, 64);
    Build();
    EXPECT_EQ(s_echoINFO.tapDelay1, 17000);

    // A music mixer whose echoes were never set converts zeros silently.
    InitMusicMixer();
    EXPECT_EQ(m_echoINFO.tapDelay1, 0);
    EXPECT_EQ(m_echoINFO.tapPower1, 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// A room sets its echo while the mixer fills buffers on the device's thread,
// which copies the echo record for each buffer: the record is never seen
// half written (the thread sanitizer's tree sees any unguarded write).
TEST_F(SoundMixer, EchoParametersChangeWhileTheMixerRuns)
{
    Build();
    soundECHO = 1;
    std::atomic<bool> done{false};
    std::thread device([&] {
        TestBuffer buffer;
        while (!done.load()) SoundMixer16_Stereo(soundMixerCHAN, buffer.get());
    });
    for (int round = 0; round < 300; ++round) {
        SoundEchoParams(round % 2 ? 17000 : 11000, char(round % 50), 5000, 15);
        if (round % 3 == 0) std::this_thread::yield();
    }
    done = true;
    device.join();
    EXPECT_EQ(s_echoINFO.tapDelay1, 17000);
    EXPECT_EQ(s_echoINFO.tapPower2, 38);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

using SoundMixerDeathTest = SoundMixer;

TEST_F(SoundMixerDeathTest, EchoValuesOutOfRangeAreFatal)
{
    Build();
    InitMusicMixer();
    struct Row {
        void (*set)();
        const char* message;
    };
    const Row rows[] = {
        {[] { SoundEchoParams(70000, 25, 0, 0); }, "Sound echo delay #1 is out of range \\( 70000 of 32767 \\)"},
        {[] { SoundEchoParams(0, 25, -2, 0); }, "Sound echo delay #2 is out of range \\( -2 of 32767 \\)"},
        {[] { SoundEchoParams(0, 101, 0, 0); }, "Sound echo power #1 is out of range \\( 101 of 0 to 100 \\)"},
        {[] { SoundEchoParams(0, 0, 0, -1); }, "Sound echo power #2 is out of range \\( -1 of 0 to 100 \\)"},
        {[] { MusicEchoParams(40000, 0, 0, 0); }, "Music echo delay #1 is out of range \\( 0 - 32767 \\)"},
        {[] { MusicEchoParams(0, 0, 0, 101); }, "Music echo power #2 is out of range \\( 0 - 100 \\)"},
    };
    for (const Row& r : rows) EXPECT_EXIT(r.set(), ::testing::ExitedWithCode(1), r.message);
    // The largest distance inside the ring is accepted.
    SoundEchoParams(32767, 100, 0, 100);
    EXPECT_EQ(s_echoINFO.tapPower1, 256);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

}  // namespace
