// Effect voices: what Setup reads of a sound, taking a voice over, stopping a
// voice from two threads at once, the voice allocators, the voices' own
// creation and disposal, and the play calls with their stereo placement.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

// Shared with SoundMixers_test.cpp.
namespace soundtest {
void Begin();
void End();
void BuildEffectMixer(UInt32 rate, bool stereo, int bits);
// A loaded sound made in memory: 8-bit mono in a standard header, any other
// format in an extended one; samples interleaved. claimedFrames (when not 0)
// is what the header says, whatever the block holds.
void MakeSound(SndCommand2& snd, int bits, int channels, UInt32 rateHz, const std::vector<SInt16>& samples,
               UInt32 loopStart, UInt32 loopEnd, UInt32 claimedFrames);
}  // namespace soundtest

namespace {

using soundtest::MakeSound;

class SoundVoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        soundtest::Begin();
        savedRect = mainRECT;
        mainRECT = {0, 0, 480, 640};
    }
    void TearDown() override
    {
        soundtest::End();
        mainRECT = savedRect;
    }

    Rect savedRect{};
    SndCommand2 a, b;
};

const UInt8* Samples(SndCommand2& snd, int headerSize)
{
    return reinterpret_cast<const UInt8*>(*snd.sampleHandle) + headerSize;
}

TEST_F(SoundVoice, NewVoiceIsIdleAndClear)
{
    MixerChannel v;
    EXPECT_EQ(v.CurrentSound(), nullptr);
    EXPECT_EQ(v.samplePos, nullptr);
    EXPECT_EQ(v.step, 0);
    EXPECT_EQ(v.amplitude, 0);
    EXPECT_EQ(v.repeatAll | v.stereo | v.sustainLoop | v.restarted | v.paused | v.fadeStep, 0);
    EXPECT_EQ(v.leftTail, 0);
}

struct LayoutCase {
    const char* name;
    int bits, channels, frames;
    UInt32 loopStart, loopEnd, claimed;
    int header;
    long endBytes, loopStartBytes, loopEndBytes;  // from the first sample
};

TEST_F(SoundVoice, SetupReadsTheHeader)
{
    const LayoutCase cases[] = {
        {"8-bit mono, odd length", 8, 1, 7, 0, 0, 0, 22, 6, 6, 6},
        {"8-bit mono loop", 8, 1, 100, 10, 50, 0, 22, 100, 10, 50},
        {"16-bit stereo loop", 16, 2, 300, 100, 200, 0, 64, 1200, 400, 800},
        {"8-bit stereo", 8, 2, 10, 0, 0, 0, 64, 20, 20, 20},
        {"16-bit mono", 16, 1, 10, 0, 0, 0, 64, 20, 20, 20},
        {"header claims more than the block holds", 16, 1, 10, 5, 900, 1000, 64, 20, 10, 20},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSound(a, c.bits, c.channels, 22050, std::vector<SInt16>(c.frames * c.channels, 3), c.loopStart, c.loopEnd,
                  c.claimed);
        MixerChannel v;
        v.Setup(&a, kRate44100, 200, 100, 60);
        const UInt8* first = Samples(a, c.header);
        EXPECT_EQ(v.sampleStart, first);
        EXPECT_EQ(v.samplePos, first);
        EXPECT_EQ(v.sampleEnd - first, c.endBytes);
        EXPECT_EQ(v.loopStart - first, c.loopStartBytes);
        EXPECT_EQ(v.loopEnd - first, c.loopEndBytes);
        EXPECT_EQ(v.sampleSize, c.bits);
        EXPECT_EQ(v.stereo, c.channels == 2 ? 1 : 0);
        EXPECT_EQ(v.soundRate, 22050u);
        EXPECT_EQ(v.step, 22050);
        EXPECT_EQ(v.leftVolume, 200);
        EXPECT_EQ(v.rightVolume, 100);
        EXPECT_EQ(v.amplitude, 256);
        EXPECT_EQ(v.restarted, 1);
        EXPECT_EQ(a.useCount, 1);
        EXPECT_EQ(a.param2, reinterpret_cast<std::intptr_t>(*a.sampleHandle));
        // Set up, not yet published.
        EXPECT_EQ(v.CurrentSound(), nullptr);
        v.Start(&a);
        EXPECT_EQ(v.CurrentSound(), &a);
        v.Stop();
        EXPECT_EQ(a.useCount, 0);
    }
}

TEST_F(SoundVoice, SetupTakesAVoiceOver)
{
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(100, 1), 0, 0, 0);
    MakeSound(b, 8, 1, 11025, std::vector<SInt16>(100, 1), 0, 0, 0);
    MixerChannel v;
    v.Setup(&a, kRate44100, 256, 256, 60);
    v.Start(&a);
    v.repeatAll = 1;
    v.paused = 1;
    v.sustainLoop = 1;
    v.fadeStep = 4;
    v.phase = 77;
    v.leftValue = v.rightSlope = 9;
    v.Setup(&b, kRate44100, 256, 256, 60);
    EXPECT_EQ(a.useCount, 0);
    EXPECT_EQ(b.useCount, 1);
    EXPECT_EQ(v.CurrentSound(), nullptr);
    EXPECT_EQ(v.repeatAll, 1);
    EXPECT_EQ(v.paused, 1);
    EXPECT_EQ(v.sustainLoop, 0);
    EXPECT_EQ(v.fadeStep, 0);
    EXPECT_EQ(v.phase, 0);
    EXPECT_EQ(v.leftValue, 0);
    EXPECT_EQ(v.rightSlope, 0);
    EXPECT_EQ(v.step, 11025);
    // A rate of 0 leaves the step and the sound's rate alone.
    v.Start(&b);
    v.step = 1234;
    v.Setup(&a, 0, 256, 256, 60);
    EXPECT_EQ(v.step, 1234);
    EXPECT_EQ(v.soundRate, 11025u);
    EXPECT_EQ(b.useCount, 0);
    v.Stop();
}

TEST_F(SoundVoice, StoppingFromTwoThreadsCountsOnce)
{
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(100, 1), 0, 0, 0);
    MixerChannel v;
    // Each round starts the voice and lets two threads stop it at once. The
    // threads spin for the round so that they leave together (a sleeping
    // wait wakes them one after the other and never races). On two cores
    // busy with other tests each round waits for the scheduler instead, and
    // 20000 rounds took minutes there: the rounds then end after two seconds.
    constexpr int kRounds = 20000, kLeastRounds = 200;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::atomic<int> round{0};
    std::atomic<int> stopped{0};
    std::atomic<bool> over{false};
    auto stopper = [&] {
        for (int r = 1;; ++r) {
            while (round.load() < r) {
                if (over.load()) return;
                std::this_thread::yield();
            }
            v.Stop();
            stopped.fetch_add(1);
        }
    };
    std::thread one(stopper), two(stopper);
    int wrong = 0;
    for (int r = 1; r <= kRounds && (r <= kLeastRounds || std::chrono::steady_clock::now() < deadline); ++r) {
        v.Setup(&a, kRate44100, 256, 256, 60);
        v.Start(&a);
        round.store(r);
        while (stopped.load() < 2 * r) std::this_thread::yield();
        if (a.useCount != 0) {
            ++wrong;
            a.useCount = 0;
        }
    }
    over.store(true);
    one.join();
    two.join();
    EXPECT_EQ(wrong, 0);
}

using SoundVoiceDeathTest = SoundVoice;

TEST_F(SoundVoiceDeathTest, PlayingAnUnloadedSoundIsFatal)
{
    MixerChannel v;
    EXPECT_EXIT(v.Setup(&a, kRate44100, 256, 256, 60), ::testing::ExitedWithCode(1),
                "Tried to play a sound that wasn't loaded!");
}

// --- Allocators -------------------------------------------------------------------

// The effect mixer filling buffers on a thread of its own, as the sound
// device's thread does, until stopped (or destroyed).
class MixerOnAThread {
public:
    MixerOnAThread()
        : thread_([this] {
              std::vector<SInt32> storage(4 + 2048, 0);
              auto* buffer = reinterpret_cast<mac::SndDoubleBuffer*>(storage.data());
              while (!done_.load()) SoundMixer16_Stereo(soundMixerCHAN, buffer);
          })
    {
    }
    ~MixerOnAThread() { Stop(); }
    void Stop()
    {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class SoundVoices : public SoundVoice {
protected:
    void SetUp() override
    {
        SoundVoice::SetUp();
        soundtest::BuildEffectMixer(kRate44100, true, 16);
        MakeSound(a, 16, 1, 44100, std::vector<SInt16>(100, 1), 0, 0, 0);
    }
    void Busy(int count)
    {
        for (int i = 0; i < count; ++i) {
            sndCHAN[i]->Setup(&a, kRate44100, 256, 256, 60);
            sndCHAN[i]->Start(&a);
        }
    }
    int Index(MixerChannel* v)
    {
        for (int i = 0; i < kMaxSoundChans; ++i)
            if (v && sndCHAN[i] == v) return i;
        return -1;
    }
};

TEST_F(SoundVoices, IdleVoicesAreFoundFromTheTop)
{
    EXPECT_EQ(NextChan(), sndCHAN[7]);
    EXPECT_EQ(FreeChan(), sndCHAN[7]);
    sndCHAN[7]->Start(&a);
    sndCHAN[5]->Start(&a);
    EXPECT_EQ(NextChan(), sndCHAN[6]);
    Busy(8);
    EXPECT_EQ(FreeChan(), nullptr);
}

TEST_F(SoundVoices, BusyVoicesAreTakenOverInTurnSkippingReservedOnes)
{
    Busy(8);
    chanRSRV[0] = 1;
    _nextChan = 0;
    std::vector<int> taken;
    for (int i = 0; i < 9; ++i) taken.push_back(Index(NextChan()));
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));

    // A turn left beyond a smaller voice count starts again at voice 0.
    audioPREFS.numChans = 4;
    _nextChan = 6;
    EXPECT_EQ(Index(NextChan()), 1);
}

TEST_F(SoundVoices, NoVoiceToHandOut)
{
    struct Row {
        UInt8 voices;
        int reserved;  // voices 0 .. reserved - 1
    };
    for (const Row& r : {Row{1, 1}, Row{0, 0}, Row{8, 8}}) {
        SCOPED_TRACE(testing::Message() << int(r.voices) << " voices");
        Busy(8);
        for (int i = 0; i < r.reserved; ++i) chanRSRV[i] = 1;
        audioPREFS.numChans = r.voices;
        EXPECT_EQ(NextChan(), nullptr);
        EXPECT_EQ(FreeChan(), nullptr);
    }
}

TEST_F(SoundVoices, VolumeAmplitudePauseAndQuiet)
{
    MixerChannel* v = sndCHAN[0];
    SetChanVolume(v, 400, -3);
    EXPECT_EQ(v->leftVolume, 400);
    EXPECT_EQ(v->rightVolume, -3);
    for (auto [in, stored] : {std::pair<SInt16, SInt16>{300, 256}, {-5, 0}, {100, 100}}) {
        SetChanAmplitude(v, in);
        EXPECT_EQ(v->amplitude, stored) << in;
    }
    PauseChannel(v, 1);
    EXPECT_EQ(v->paused, 1);
    Busy(1);
    QuietChannel(v);
    EXPECT_EQ(v->CurrentSound(), nullptr);
    EXPECT_EQ(a.useCount, 0);
    // Nil voices are ignored.
    SetChanVolume(nullptr, 1, 1);
    SetChanAmplitude(nullptr, 1);
    PauseChannel(nullptr, 1);
    QuietChannel(nullptr);
}

TEST_F(SoundVoices, ClientVoicesOutliveTheVoiceTable)
{
    MixerChannel* client = nullptr;
    ASSERT_EQ(SndNewChannel2(&client, 5, 0, nullptr), 0);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(s_channelLIST.LastItem(), client);
    Busy(2);
    client->Setup(&a, kRate44100, 256, 256, 60);
    client->Start(&a);
    QuietAllChans();
    EXPECT_EQ(a.useCount, 0);
    EXPECT_EQ(client->CurrentSound(), nullptr);

    DisposeSoundChans();
    for (MixerChannel* v : sndCHAN) EXPECT_EQ(v, nullptr);
    EXPECT_TRUE(s_channelLIST.FindItem(client));
    InitSoundChans();
    EXPECT_NE(sndCHAN[7], nullptr);
    EXPECT_EQ(SndDisposeChannel2(client, 0), 0);
    EXPECT_FALSE(s_channelLIST.FindItem(client));
}

// The mixer runs on its own thread while the main thread keeps making,
// playing and freeing client voices: no voice may be freed under a pass
// (the address sanitizer sees any such use), and the in-use count ends at 0.
TEST_F(SoundVoices, VoicesComeAndGoWhileTheMixerRuns)
{
    MakeSound(a, 16, 1, 44100, std::vector<SInt16>(300, 500), 0, 0, 0);
    MixerOnAThread mixer;
    for (int round = 0; round < 3000; ++round) {
        MixerChannel* v = nullptr;
        SndNewChannel2(&v, 5, 0, nullptr);
        PlaySound(&a, v, 60);
        PlaySound(&a, sndCHAN[round % 8], 60);
        if (round % 3 == 0) std::this_thread::yield();
        SndDisposeChannel2(v, 1);
    }
    mixer.Stop();
    QuietAllChans();
    EXPECT_EQ(a.useCount, 0);
}

// A sound freed while the mixer plays it on its own thread (as a dialog frees
// its test sound when it closes) is stopped first: the mixer never reads the
// freed samples (either sanitizer sees such a read).
TEST_F(SoundVoices, ASoundFreedWhileTheMixerPlaysItIsStoppedFirst)
{
    MixerOnAThread mixer;
    for (int round = 0; round < 300; ++round) {
        MakeSound(a, 16, 1, 44100, std::vector<SInt16>(4000, 500), 0, 0, 0);
        PlaySound(&a, sndCHAN[round % 8], 60);
        if (round % 2 == 0) std::this_thread::yield();
        DisposeSound(&a);
        EXPECT_EQ(sndCHAN[round % 8]->CurrentSound(), nullptr);
    }
    mixer.Stop();
    EXPECT_EQ(a.useCount, 0);
}

TEST_F(SoundVoices, SoundMemoryIsUnlockedOnlyWhenUnused)
{
    MakeSound(b, 16, 1, 44100, std::vector<SInt16>(100, 1), 0, 0, 0);
    soundLIST.AddLastItem(&a);
    soundLIST.AddLastItem(&b);
    Busy(1);  // a is playing
    b.TempLock();
    UnlockSoundMemory();
    EXPECT_NE(a.param2, 0);
    EXPECT_EQ(b.param2, 0);
    EXPECT_EQ(mac::HGetState(b.sampleHandle) & mac::kHandleLockedBit, 0);
    RealignSoundMemory();
    EXPECT_EQ(b.param2, reinterpret_cast<std::intptr_t>(*b.sampleHandle));
    soundLIST.RemoveItem(&a);
    soundLIST.RemoveItem(&b);
}

// --- Playing ----------------------------------------------------------------------

TEST_F(SoundVoices, LocationSetsTheStereoVolumes)
{
    const struct {
        SInt16 h, v, left, right;
    } points[] = {
        {320, 240, 170, 170}, {0, 240, 256, 85},    {640, 240, 85, 256}, {160, 240, 213, 128},
        {480, 240, 128, 213}, {320, 0, 142, 142},   {-100, 240, 229, 58},
    };
    for (const auto& p : points) {
        MixerChannel* v = sndCHAN[0];
        PlayLocationSound(&a, v, p.h, p.v, 256, 60);
        EXPECT_EQ(v->CurrentSound(), &a) << p.h << "," << p.v;
        EXPECT_EQ(v->leftVolume, p.left) << p.h << "," << p.v;
        EXPECT_EQ(v->rightVolume, p.right) << p.h << "," << p.v;
    }
    Rect screen{0, 0, 480, 640};
    PlaySound_Stereo(&a, sndCHAN[1], &screen, 256, 60, -1, -1);
    EXPECT_EQ(sndCHAN[1]->leftVolume, 170);
    EXPECT_EQ(sndCHAN[1]->rightVolume, 170);
}

TEST_F(SoundVoices, CallsThatPlayNothingLeaveTheVoiceAlone)
{
    SndCommand2 unloaded;
    MixerChannel* v = sndCHAN[0];
    Busy(1);
    const UInt8* pos = v->samplePos;
    v->samplePos = pos + 2;
    const struct {
        const char* name;
        void (*play)(SndCommand2* snd, SndCommand2* unloaded, MixerChannel* v);
    } calls[] = {
        {"far right",
         [](SndCommand2* s, SndCommand2*, MixerChannel* v) { PlayLocationSound(s, v, 2000, 240, 256, 60); }},
        {"far below",
         [](SndCommand2* s, SndCommand2*, MixerChannel* v) { PlayLocationSound(s, v, 320, 1800, 256, 60); }},
        {"sound off", [](SndCommand2* s, SndCommand2*, MixerChannel* v) {
             audioPREFS.soundOn = 0;
             PlaySound(s, v, 60);
             PlaySound_Stereo(s, v, &mainRECT, 256, 60, -1, -1);
             audioPREFS.soundOn = 1;
         }},
        {"unloaded", [](SndCommand2*, SndCommand2* u, MixerChannel* v) {
             PlaySound(u, v, 60);
             PlaySound_StereoLR(u, 256, 256, v);
             PlayLocationSound(u, v, 320, 240, 256, 60);
         }},
        {"nil", [](SndCommand2* s, SndCommand2*, MixerChannel* v) {
             PlaySound(nullptr, v, 60);
             PlaySound(s, nullptr, 60);
             PlaySound_StereoLR(nullptr, 256, 256, v);
         }},
    };
    for (const auto& c : calls) {
        c.play(&a, &unloaded, v);
        EXPECT_EQ(v->CurrentSound(), &a) << c.name;
        EXPECT_EQ(v->samplePos, pos + 2) << c.name;
        EXPECT_EQ(a.useCount, 1) << c.name;
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(SoundVoices, NotesScaleTheSoundsRate)
{
    MakeSound(b, 16, 1, 22050, std::vector<SInt16>(100, 1), 0, 0, 0);
    MixerChannel* v = sndCHAN[0];
    PlaySound(&b, v, 60);
    EXPECT_EQ(v->step, 22050);
    EXPECT_EQ(v->leftVolume, 256);
    EXPECT_EQ(v->rightVolume, 256);
    PlaySound(&b, v, 72);
    EXPECT_EQ(v->step, 44100);
    PlaySoundRate(&b, v, 2);  // note 48
    EXPECT_NEAR(v->step, 11025, 4);
    PlaySoundRate(&b, v, 1);  // note 60
    EXPECT_EQ(v->step, 22050);
    PlayLocationSound(&b, v, 320, 240, 256, 72);
    EXPECT_EQ(v->step, 44100);
}

}  // namespace
