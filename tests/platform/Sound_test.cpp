// Sound channels: what a bufferCmd produces at the output (rate, sample size,
// channel count and volume), the command queue, pause and the clock, the
// double-buffer kit's fill calls and stream end, disposal; and, in the
// SoundDevice suites, the real device threads (null device and SDL's dummy
// driver) running while the main thread changes channels, and the output's
// end when the program quits.
#include "platform/Sound.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Events.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using Bytes = std::vector<UInt8>;
using Frames = std::vector<SInt16>;  // interleaved left, right

constexpr mac::OSType kChan = mac::FourCC("chan");

// A buffer as a bufferCmd plays it: a header in host order, samples right after.
template <class Sample>
Bytes MakeBuffer(SInt32 channels, UInt32 rateHz, const std::vector<Sample>& samples, bool standard = false)
{
    Bytes out;
    auto append = [&](const void* p, size_t n) {
        out.insert(out.end(), static_cast<const UInt8*>(p), static_cast<const UInt8*>(p) + n);
    };
    if (standard) {
        mac::SoundHeader h{};
        h.length = UInt32(samples.size());
        h.sampleRate = rateHz << 16;
        h.encode = mac::stdSH;
        h.baseFrequency = 60;
        append(&h, sizeof h);
    } else {
        mac::ExtSoundHeader h{};
        h.numChannels = UInt32(channels);
        h.sampleRate = rateHz << 16;
        h.encode = mac::extSH;
        h.baseFrequency = 60;
        h.numFrames = UInt32(samples.size() / size_t(channels));
        h.sampleSize = UInt16(sizeof(Sample) * 8);
        append(&h, sizeof h);
    }
    append(samples.data(), samples.size() * sizeof(Sample));
    return out;
}

Bytes Stereo16(const Frames& samples) { return MakeBuffer<SInt16>(2, 44100, samples); }

mac::SndCommand Cmd(UInt16 cmd, SInt16 param1 = 0, std::intptr_t param2 = 0) { return {cmd, param1, param2}; }
mac::SndCommand BufferCmd(const Bytes& b) { return Cmd(mac::bufferCmd, 0, reinterpret_cast<std::intptr_t>(b.data())); }
mac::SndCommand Volume(SInt32 left, SInt32 right) { return Cmd(mac::volumeCmd, 0, std::intptr_t(left | (right << 16))); }

Frames Render(SInt32 frames)
{
    Frames out(size_t(frames) * 2, SInt16(0x5555));
    EXPECT_EQ(mac::RenderSoundOutput(out.data(), frames), frames);
    return out;
}

Frames Silence(SInt32 frames) { return Frames(size_t(frames) * 2, 0); }

SInt64 ClockMicros(mac::ComponentInstance clock)
{
    mac::TimeRecord t{};
    EXPECT_EQ(mac::ClockGetTime(clock, &t), mac::noErr);
    EXPECT_EQ(t.scale, 1000000);
    return t.value;
}

// Manual output: every test pulls the mix itself and sees exact values.
class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::SetSoundOutputManual(true);
        chan = NewChannel();
    }
    void TearDown() override
    {
        for (mac::SndChannelPtr c : made) mac::SndDisposeChannel(c, true);
        EXPECT_STREQ(mac::SoundOutputName(), "");
        mac::SetSoundOutputManual(false);
    }
    mac::SndChannelPtr NewChannel()
    {
        mac::SndChannelPtr c = nullptr;
        EXPECT_EQ(mac::SndNewChannel(&c, mac::sampledSynth, 0, nullptr), mac::noErr);
        made.push_back(c);
        return c;
    }
    void Dispose(mac::SndChannelPtr c)
    {
        EXPECT_EQ(mac::SndDisposeChannel(c, true), mac::noErr);
        std::erase(made, c);
    }
    void Queue(const Bytes& b, mac::SndChannelPtr c = nullptr)
    {
        mac::SndCommand cmd = BufferCmd(b);
        ASSERT_EQ(mac::SndDoCommand(c ? c : chan, &cmd, true), mac::noErr);
    }
    OSErr Now(const mac::SndCommand& cmd) { return mac::SndDoImmediate(chan, &cmd); }

    mac::SndChannelPtr chan = nullptr;
    std::vector<mac::SndChannelPtr> made;
};

TEST_F(Sound, BufferComesOutConvertedToTheOutputFormat)
{
    struct Case {
        const char* name;
        Bytes buffer;
        SInt32 volLeft, volRight;
        Frames expected;  // then silence
    };
    const Case cases[] = {
        {"16-bit stereo at 44100 Hz is unchanged", Stereo16({100, -100, 32767, -32768, 5, 6}), 256, 256,
         {100, -100, 32767, -32768, 5, 6}},
        {"volume 128 halves the left side only", Stereo16({100, -100, 32767, -32768, 5, 6}), 128, 256,
         {50, -100, 16383, -32768, 2, 6}},
        {"22050 Hz mono lasts twice as long, in between interpolated", MakeBuffer<SInt16>(1, 22050, {1000, 2000, -400}),
         256, 256, {1000, 1000, 1500, 1500, 2000, 2000, 800, 800, -400, -400, -400, -400}},
        {"8-bit standard header is unsigned, 128 silent", MakeBuffer<UInt8>(1, 44100, {128, 255, 0, 192}, true), 256,
         256, {0, 0, 32512, 32512, -32768, -32768, 16384, 16384}},
        {"8-bit stereo extended header", MakeBuffer<UInt8>(2, 44100, {128, 0, 255, 128}), 256, 256,
         {0, -32768, 32512, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mac::SndCommand vol = Volume(c.volLeft, c.volRight);
        ASSERT_EQ(Now(vol), mac::noErr);
        Queue(c.buffer);
        SInt32 frames = SInt32(c.expected.size() / 2);
        Frames want = c.expected;
        want.resize(want.size() + 4, 0);
        EXPECT_EQ(Render(frames + 2), want);
    }
}

TEST_F(Sound, ChannelsAreSummedWithSaturation)
{
    mac::SndChannelPtr other = NewChannel();
    Bytes a = Stereo16({30000, -30000, 30000, 100});
    Bytes b = Stereo16({30000, -30000, -1000, 100});
    Queue(a);
    Queue(b, other);
    EXPECT_EQ(Render(2), (Frames{32767, -32768, 29000, 200}));
}

TEST_F(Sound, QueuedCommandsRunInOrderWhenReached)
{
    Bytes a = Stereo16({1000, 1000, 1000, 1000});
    Bytes b = Stereo16({1000, 1000, 1000, 1000});
    Queue(a);
    mac::SndCommand half = Volume(128, 128);
    ASSERT_EQ(mac::SndDoCommand(chan, &half, true), mac::noErr);
    Queue(b);
    EXPECT_EQ(mac::SndQueuedCommands(chan), 3);
    EXPECT_EQ(Render(1), (Frames{1000, 1000}));
    EXPECT_EQ(mac::SndQueuedCommands(chan), 2);
    EXPECT_EQ(Render(3), (Frames{1000, 1000, 500, 500, 500, 500}));
    EXPECT_EQ(mac::SndQueuedCommands(chan), 0);
}

TEST_F(Sound, FullQueueRefusesUntilTheRenderTakesACommand)
{
    EXPECT_EQ(mac::SndSetQueueLength(chan, 0), mac::paramErr);
    EXPECT_EQ(mac::SndSetQueueLength(chan, mac::kDefaultQueueLength + 1), mac::paramErr);
    ASSERT_EQ(mac::SndSetQueueLength(chan, 2), mac::noErr);
    Bytes a = Stereo16({1, 1, 2, 2}), b = Stereo16({3, 3}), c = Stereo16({4, 4});
    Queue(a);
    Queue(b);
    mac::SndCommand third = BufferCmd(c);
    EXPECT_EQ(mac::SndDoCommand(chan, &third, true), mac::queueFull);
    // On manual output nothing would ever make room, so waiting is refused too.
    EXPECT_EQ(mac::SndDoCommand(chan, &third, false), mac::queueFull);
    EXPECT_EQ(Render(1), (Frames{1, 1}));  // a is taken from the queue
    EXPECT_EQ(mac::SndDoCommand(chan, &third, true), mac::noErr);
    EXPECT_EQ(Render(4), (Frames{2, 2, 3, 3, 4, 4, 0, 0}));
}

TEST_F(Sound, PauseHoldsOutputAndClockUntilResume)
{
    mac::ComponentInstance clock = nullptr;
    ASSERT_EQ(Now(Cmd(mac::clockComponentCmd, 1)), mac::noErr);
    ASSERT_EQ(Now(Cmd(mac::getClockComponentCmd, 0, reinterpret_cast<std::intptr_t>(&clock))), mac::noErr);
    ASSERT_NE(clock, nullptr);
    Bytes a = Stereo16({1, 1, 2, 2, 3, 3, 4, 4});
    Queue(a);
    EXPECT_EQ(Render(2), (Frames{1, 1, 2, 2}));
    ASSERT_EQ(Now(Cmd(mac::pauseCmd)), mac::noErr);
    EXPECT_EQ(Render(3), Silence(3));
    EXPECT_EQ(ClockMicros(clock), 2 * 1000000 / 44100);
    ASSERT_EQ(Now(Cmd(mac::resumeCmd)), mac::noErr);
    EXPECT_EQ(Render(3), (Frames{3, 3, 4, 4, 0, 0}));

    // A queued pause stops the channel where it is reached.
    Bytes b = Stereo16({5, 5}), c = Stereo16({6, 6});
    Queue(b);
    mac::SndCommand pause = Cmd(mac::pauseCmd);
    ASSERT_EQ(mac::SndDoCommand(chan, &pause, true), mac::noErr);
    Queue(c);
    EXPECT_EQ(Render(3), (Frames{5, 5, 0, 0, 0, 0}));
    EXPECT_EQ(ClockMicros(clock), 6 * 1000000 / 44100);  // 2 + 3 + 1 frames before the pause
    ASSERT_EQ(Now(Cmd(mac::resumeCmd)), mac::noErr);
    EXPECT_EQ(Render(2), (Frames{6, 6, 0, 0}));
}

TEST_F(Sound, ClockCountsOutputFramesWhileSwitchedOn)
{
    mac::ComponentInstance clock = nullptr;
    ASSERT_EQ(Now(Cmd(mac::getClockComponentCmd, 0, reinterpret_cast<std::intptr_t>(&clock))), mac::noErr);
    Render(441);
    EXPECT_EQ(ClockMicros(clock), 0);  // not switched on yet
    ASSERT_EQ(Now(Cmd(mac::clockComponentCmd, 1)), mac::noErr);
    Bytes a = Stereo16(Frames(200, 7));
    Queue(a);
    Render(44100);  // a buffer, then silence: both count
    EXPECT_EQ(ClockMicros(clock), 1000000);
    Render(441);
    EXPECT_EQ(ClockMicros(clock), 1010000);
    ASSERT_EQ(Now(Cmd(mac::clockComponentCmd, 0)), mac::noErr);
    Render(441);
    EXPECT_EQ(ClockMicros(clock), 1010000);
    mac::TimeRecord t;
    EXPECT_EQ(mac::ClockGetTime(nullptr, &t), mac::paramErr);
}

TEST_F(Sound, FlushEmptiesTheQueueAndQuietStopsTheBuffer)
{
    Bytes a = Stereo16({1, 1, 2, 2, 3, 3}), b = Stereo16({11, 11, 12, 12}), c = Stereo16({21, 21});
    Queue(a);
    Queue(b);
    Queue(c);
    EXPECT_EQ(Render(1), (Frames{1, 1}));
    ASSERT_EQ(Now(Cmd(mac::flushCmd)), mac::noErr);
    EXPECT_EQ(mac::SndQueuedCommands(chan), 0);
    EXPECT_EQ(Render(3), (Frames{2, 2, 3, 3, 0, 0}));  // the playing buffer goes on

    Queue(a);
    Queue(b);
    EXPECT_EQ(Render(1), (Frames{1, 1}));
    ASSERT_EQ(Now(Cmd(mac::quietCmd)), mac::noErr);
    EXPECT_EQ(Render(3), (Frames{11, 11, 12, 12, 0, 0}));  // the queue goes on

    // An immediate bufferCmd replaces what plays.
    Queue(a);
    EXPECT_EQ(Render(1), (Frames{1, 1}));
    ASSERT_EQ(Now(BufferCmd(c)), mac::noErr);
    EXPECT_EQ(Render(2), (Frames{21, 21, 0, 0}));
}

TEST_F(Sound, BadCommandsHeadersAndChannelsAreRefused)
{
    struct Case {
        const char* name;
        void (*spoil)(mac::ExtSoundHeader&);
    };
    const Case cases[] = {
        {"compressed header", [](mac::ExtSoundHeader& h) { h.encode = mac::cmpSH; }},
        {"three channels", [](mac::ExtSoundHeader& h) { h.numChannels = 3; }},
        {"no channel", [](mac::ExtSoundHeader& h) { h.numChannels = 0; }},
        {"12-bit samples", [](mac::ExtSoundHeader& h) { h.sampleSize = 12; }},
        {"rate 0", [](mac::ExtSoundHeader& h) { h.sampleRate = 0; }},
        {"sample pointer set", [](mac::ExtSoundHeader& h) { h.samplePtr = 64; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = Stereo16({1, 1});
        mac::ExtSoundHeader h;
        std::memcpy(&h, b.data(), sizeof h);
        c.spoil(h);
        std::memcpy(b.data(), &h, sizeof h);
        mac::SndCommand cmd = BufferCmd(b);
        EXPECT_EQ(mac::SndDoCommand(chan, &cmd, true), mac::badFormat);
        EXPECT_EQ(Now(cmd), mac::badFormat);
    }
    EXPECT_EQ(mac::SndQueuedCommands(chan), 0);
    EXPECT_EQ(Now(Cmd(mac::bufferCmd)), mac::paramErr);
    EXPECT_EQ(Now(Cmd(mac::noteCmd)), mac::paramErr);
    EXPECT_EQ(Now(Cmd(mac::getClockComponentCmd)), mac::paramErr);
    EXPECT_EQ(mac::SndDoImmediate(chan, nullptr), mac::paramErr);

    SInt16 count = 0, size = 0;
    mac::UnsignedFixed rate = 0;
    EXPECT_EQ(mac::SndGetInfo(chan, kChan, &count), mac::noErr);
    EXPECT_EQ(mac::SndGetInfo(chan, mac::FourCC("ssiz"), &size), mac::noErr);
    EXPECT_EQ(mac::SndGetInfo(chan, mac::FourCC("srat"), &rate), mac::noErr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(rate, 0xAC440000u);
    EXPECT_EQ(mac::SndGetInfo(chan, mac::FourCC("xxxx"), &count), mac::paramErr);

    mac::SndChannelPtr c = nullptr;
    EXPECT_EQ(mac::SndNewChannel(&c, 3, 0, nullptr), mac::badChannel);
    EXPECT_EQ(mac::SndNewChannel(nullptr, mac::sampledSynth, 0, nullptr), mac::paramErr);
    mac::SndChannelPtr gone = NewChannel();
    Dispose(gone);
    mac::SndCommand quiet = Cmd(mac::quietCmd);
    EXPECT_EQ(mac::SndDoCommand(gone, &quiet, true), mac::badChannel);
    EXPECT_EQ(mac::SndDoImmediate(gone, &quiet), mac::badChannel);
    EXPECT_EQ(mac::MySndDoImmediate(gone, &quiet), mac::badChannel);
    EXPECT_EQ(mac::SndGetInfo(gone, kChan, &count), mac::badChannel);
    EXPECT_EQ(mac::SndDisposeChannel(gone, true), mac::badChannel);
}

// The system alert: a 0.1 s tone mixed over what plays, in both channels,
// starting again at a second beep and ending by itself.
TEST_F(Sound, TheAlertToneIsMixedOverWhatPlays)
{
    const SInt32 beeps = mac::SysBeepCount();
    Bytes level = Stereo16(Frames(2 * 10, 100));
    Queue(level);
    mac::SysBeep(1);
    EXPECT_EQ(mac::SysBeepCount(), beeps + 1);
    EXPECT_STREQ(mac::SoundOutputName(), "manual");  // opened by the beep
    EXPECT_EQ(mac::AlertSoundFramesLeft(), 4410);

    Frames out = Render(4000);
    // The buffer's level lies under the tone's first frames (which fade in from 0).
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], 100);
    int peak = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        EXPECT_EQ(out[i], out[i + 1]) << i;
        peak = std::max(peak, std::abs(int(out[i])));
    }
    EXPECT_GT(peak, 3000);
    mac::SysBeep(1);  // again from the start
    EXPECT_EQ(mac::AlertSoundFramesLeft(), 4410);
    Render(4410);
    EXPECT_EQ(mac::AlertSoundFramesLeft(), 0);
    EXPECT_EQ(Render(64), Silence(64));
}

// No channel, no sound in use: a beep opens no output and is silent.
TEST(SoundAlert, WithoutChannelsTheBeepOpensNothing)
{
    mac::SetSoundOutputManual(true);
    const SInt32 beeps = mac::SysBeepCount();
    mac::SysBeep(1);
    EXPECT_EQ(mac::SysBeepCount(), beeps + 1);
    EXPECT_STREQ(mac::SoundOutputName(), "");
    EXPECT_EQ(mac::AlertSoundFramesLeft(), 0);
    mac::SetSoundOutputManual(false);
}

TEST_F(Sound, DisposingAPlayingChannelLetsGoOfItsBuffers)
{
    mac::SndChannelPtr other = NewChannel();
    auto a = std::make_unique<Bytes>(Stereo16({1, 1, 2, 2, 3, 3}));
    auto b = std::make_unique<Bytes>(Stereo16({4, 4}));
    Queue(*a, other);
    EXPECT_STREQ(mac::SoundOutputName(), "manual");  // opened by the first thing to play
    Queue(*b, other);
    EXPECT_EQ(Render(1), (Frames{1, 1}));
    Dispose(other);
    a.reset();  // the address sanitizer catches any later read
    b.reset();
    EXPECT_EQ(Render(4), Silence(4));
    Dispose(chan);
    EXPECT_STREQ(mac::SoundOutputName(), "");  // the last channel closes the output
}

// --- Double-buffered playback on manual output ---------------------------------------------

// Two mono 16-bit double buffers of four frames, and a fill procedure that
// logs its calls and (when told) refills the buffer with the next values.
struct FillLog {
    std::vector<mac::SndDoubleBuffer*> calls;
    bool refill = true;
    SInt16 next = 100;
};
FillLog* gFill = nullptr;

constexpr SInt32 kDbFrames = 4;

void FillNext(mac::SndDoubleBuffer* b)
{
    auto* s = reinterpret_cast<SInt16*>(b->dbSoundData);
    for (SInt32 i = 0; i < kDbFrames; i++) s[i] = gFill->next++;
    b->dbNumFrames = kDbFrames;
    b->dbFlags |= mac::dbBufferReady;
}

void LoggingFill(mac::SndChannelPtr, mac::SndDoubleBuffer* b)
{
    gFill->calls.push_back(b);
    if (gFill->refill) FillNext(b);
}

class SoundDoubleBuffer : public Sound {
protected:
    void SetUp() override
    {
        Sound::SetUp();
        gFill = &log;
        for (int i = 0; i < 2; i++) {
            storage[i].assign(sizeof(mac::SndDoubleBuffer) + kDbFrames * 2, 0);
            buf[i] = reinterpret_cast<mac::SndDoubleBuffer*>(storage[i].data());
            header.dbhBufferPtr[i] = buf[i];
        }
        header.dbhNumChannels = 1;
        header.dbhSampleSize = 16;
        header.dbhSampleRate = 44100u << 16;
        header.dbhDoubleBack = LoggingFill;
    }
    void TearDown() override
    {
        Sound::TearDown();
        gFill = nullptr;
    }
    // Fills both buffers (1.. and 101..) and starts the stream.
    void Start()
    {
        log.next = 1;
        FillNext(buf[0]);
        log.next = 101;
        FillNext(buf[1]);
        log.next = 201;
        ASSERT_EQ(mac::CarbonSndPlayDoubleBuffer(chan, &header, &finished), mac::noErr);
    }
    static Frames Mono(std::initializer_list<SInt16> v)
    {
        Frames f;
        for (SInt16 s : v) f.insert(f.end(), {s, s});
        return f;
    }

    FillLog log;
    Bytes storage[2];
    mac::SndDoubleBuffer* buf[2] = {};
    mac::SndDoubleBufferHeader header{};
    std::atomic<UInt8> finished{1};
};

TEST_F(SoundDoubleBuffer, FillGetsEachBufferJustPlayed)
{
    Start();
    EXPECT_TRUE(mac::SndDoubleBufferRunning(chan));
    EXPECT_EQ(Render(4), Mono({1, 2, 3, 4}));
    EXPECT_EQ(log.calls, (std::vector<mac::SndDoubleBuffer*>{buf[0]}));
    EXPECT_EQ(Render(6), Mono({101, 102, 103, 104, 201, 202}));
    EXPECT_EQ(log.calls, (std::vector<mac::SndDoubleBuffer*>{buf[0], buf[1]}));
    EXPECT_EQ(Render(2), Mono({203, 204}));
    EXPECT_EQ(log.calls.size(), 3u);
    EXPECT_EQ(finished, 1);
}

TEST_F(SoundDoubleBuffer, UnreadyBufferStallsInSilenceUntilStartedAgain)
{
    Start();
    log.refill = false;
    EXPECT_EQ(Render(10), Mono({1, 2, 3, 4, 101, 102, 103, 104, 0, 0}));
    EXPECT_EQ(log.calls.size(), 1u);  // buffer 1 played with buffer 0 unready: no call
    EXPECT_EQ(Render(600), Silence(600));
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(mac::SndDoubleBufferRunning(chan));

    log.refill = true;
    Start();
    EXPECT_EQ(Render(5), Mono({1, 2, 3, 4, 101}));
    EXPECT_EQ(log.calls.size(), 2u);

    // A stream started on unready buffers is silent from the start.
    buf[0]->dbFlags = buf[1]->dbFlags = 0;
    ASSERT_EQ(mac::CarbonSndPlayDoubleBuffer(chan, &header, &finished), mac::noErr);
    EXPECT_EQ(Render(8), Silence(8));
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST_F(SoundDoubleBuffer, LastBufferEndsTheStream)
{
    struct Case {
        int last;
        Frames played;
        size_t calls;
    };
    const Case cases[] = {{0, Mono({1, 2, 3, 4, 0, 0, 0, 0, 0, 0}), 0}, {1, Mono({1, 2, 3, 4, 101, 102, 103, 104, 0, 0}), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        log.calls.clear();
        finished = 1;
        Start();
        buf[c.last]->dbFlags |= mac::dbLastBuffer;
        EXPECT_EQ(Render(10), c.played);
        EXPECT_EQ(log.calls.size(), c.calls);
        EXPECT_EQ(finished, 0);
        EXPECT_FALSE(mac::SndDoubleBufferRunning(chan));
        buf[c.last]->dbFlags = 0;
    }
}

TEST_F(SoundDoubleBuffer, KitSwallowsQuietAndFlushOfItsChannels)
{
    // Not double-buffered: both pass through.
    Bytes a = Stereo16({1, 1, 2, 2}), b = Stereo16({3, 3});
    Queue(a);
    Queue(b);
    EXPECT_EQ(Render(1), (Frames{1, 1}));
    mac::SndCommand quiet = Cmd(mac::quietCmd), flush = Cmd(mac::flushCmd);
    EXPECT_EQ(mac::MySndDoImmediate(chan, &flush), mac::noErr);
    EXPECT_EQ(mac::MySndDoImmediate(chan, &quiet), mac::noErr);
    EXPECT_EQ(Render(2), Silence(2));

    // Running: flush is swallowed (the queue stays), and so are other
    // commands not: volume reaches the channel.
    Start();
    Queue(b);
    EXPECT_EQ(mac::MySndDoImmediate(chan, &flush), mac::noErr);
    EXPECT_EQ(mac::SndQueuedCommands(chan), 1);
    mac::SndCommand half = Volume(128, 128);
    EXPECT_EQ(mac::MySndDoImmediate(chan, &half), mac::noErr);
    EXPECT_EQ(Render(2), Mono({0, 1}));
    EXPECT_TRUE(mac::SndDoubleBufferRunning(chan));
    EXPECT_EQ(finished, 1);
    // On manual output a swallowed quiet ends the stream at once.
    EXPECT_EQ(mac::MySndDoImmediate(chan, &quiet), mac::noErr);
    EXPECT_FALSE(mac::SndDoubleBufferRunning(chan));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Render(2), (Frames{1, 1, 0, 0}));  // the queue plays on at half volume

    // Stalled: the same.
    log.refill = false;
    finished = 1;
    Start();
    Render(8);
    EXPECT_TRUE(mac::SndDoubleBufferRunning(chan));
    EXPECT_EQ(mac::MySndDoImmediate(chan, &quiet), mac::noErr);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(mac::SndDoubleBufferRunning(chan));

    // The plain call stops a double-buffered stream too.
    finished = 1;
    Start();
    EXPECT_EQ(Now(quiet), mac::noErr);
    EXPECT_EQ(finished, 0);
}

TEST_F(SoundDoubleBuffer, DisposeEndsTheStreamAndBadHeadersAreRefused)
{
    mac::SndDoubleBufferHeader bad = header;
    bad.dbhSampleSize = 12;
    EXPECT_EQ(mac::CarbonSndPlayDoubleBuffer(chan, &bad, &finished), mac::paramErr);
    bad = header;
    bad.dbhBufferPtr[1] = nullptr;
    EXPECT_EQ(mac::CarbonSndPlayDoubleBuffer(chan, &bad, &finished), mac::paramErr);
    bad = header;
    bad.dbhDoubleBack = nullptr;
    EXPECT_EQ(mac::CarbonSndPlayDoubleBuffer(chan, &bad, &finished), mac::paramErr);
    EXPECT_FALSE(mac::SndDoubleBufferRunning(chan));

    Start();
    Render(2);
    Dispose(chan);
    EXPECT_EQ(finished, 0);
    storage[0].clear();
    storage[0].shrink_to_fit();  // the address sanitizer catches any later read
    EXPECT_EQ(mac::CarbonSndPlayDoubleBuffer(chan, &header, &finished), mac::badChannel);
}

// --- The device threads ------------------------------------------------------------------------

// A stereo 16-bit double buffer whose fill procedure runs on the device thread.
struct LiveStream {
    static constexpr SInt32 kFrames = 512;
    std::vector<SInt32> storage[2];  // SInt32 words keep the flags aligned
    mac::SndDoubleBuffer* buf[2];
    mac::SndDoubleBufferHeader header{};
    std::atomic<UInt8> finished{1};
    static inline std::atomic<int> fills{0};
    static inline std::atomic<bool> disposed{false};
    static inline std::atomic<int> lateFills{0};

    LiveStream()
    {
        fills = 0;
        disposed = false;
        lateFills = 0;
        for (int i = 0; i < 2; i++) {
            storage[i].assign((sizeof(mac::SndDoubleBuffer) + kFrames * 4) / 4, 0);
            buf[i] = reinterpret_cast<mac::SndDoubleBuffer*>(storage[i].data());
            header.dbhBufferPtr[i] = buf[i];
            Fill(nullptr, buf[i]);
        }
        fills = 0;
        header.dbhNumChannels = 2;
        header.dbhSampleSize = 16;
        header.dbhSampleRate = 44100u << 16;
        header.dbhDoubleBack = Fill;
    }
    static void Fill(mac::SndChannelPtr, mac::SndDoubleBuffer* b)
    {
        if (disposed) lateFills++;
        auto* s = reinterpret_cast<SInt16*>(b->dbSoundData);
        for (SInt32 i = 0; i < kFrames * 2; i++) s[i] = SInt16(i * 37);
        b->dbNumFrames = kFrames;
        std::atomic_ref<SInt32>(b->dbFlags).fetch_or(mac::dbBufferReady);
        fills++;
    }
    void MarkLast()
    {
        for (auto* b : buf) std::atomic_ref<SInt32>(b->dbFlags).fetch_or(mac::dbLastBuffer);
    }
};

template <class Pred>
bool WaitUntil(Pred done)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct DeviceCase {
    const char* audio;  // GH3_AUDIO
    const char* name;   // the output that opens
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class SoundDeviceThreads : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(SoundDeviceThreads, DeviceThreadPlaysStreamsUntilTheChannelIsDisposed)
{
    filetest::ScopedEnv audio("GH3_AUDIO", GetParam().audio);
    mac::SetSoundOutputManual(false);
    mac::SndChannelPtr chan = nullptr;
    ASSERT_EQ(mac::SndNewChannel(&chan, mac::sampledSynth, 0, nullptr), mac::noErr);
    mac::ComponentInstance clock = nullptr;
    mac::SndCommand on = Cmd(mac::clockComponentCmd, 1);
    mac::SndCommand get = Cmd(mac::getClockComponentCmd, 0, reinterpret_cast<std::intptr_t>(&clock));
    ASSERT_EQ(mac::SndDoImmediate(chan, &on), mac::noErr);
    ASSERT_EQ(mac::SndDoImmediate(chan, &get), mac::noErr);
    // A channel that plays nothing yet (the game's music objects are made
    // before the program starts) leaves the device closed.
    EXPECT_STREQ(mac::SoundOutputName(), "");

    LiveStream stream;
    ASSERT_EQ(mac::CarbonSndPlayDoubleBuffer(chan, &stream.header, &stream.finished), mac::noErr);
    EXPECT_STREQ(mac::SoundOutputName(), GetParam().name);
    EXPECT_TRUE(WaitUntil([] { return LiveStream::fills >= 6; }));
    EXPECT_TRUE(WaitUntil([&] { return ClockMicros(clock) > 0; }));

    // Switching to manual output while channels exist stops the thread.
    mac::SetSoundOutputManual(true);
    EXPECT_STREQ(mac::SoundOutputName(), "manual");
    int before = LiveStream::fills;
    Frames out = Render(LiveStream::kFrames);
    EXPECT_EQ(LiveStream::fills, before + 1);
    mac::SetSoundOutputManual(false);
    EXPECT_STREQ(mac::SoundOutputName(), GetParam().name);
    EXPECT_TRUE(WaitUntil([&] { return LiveStream::fills > before + 2; }));

    ASSERT_EQ(mac::SndDisposeChannel(chan, true), mac::noErr);
    LiveStream::disposed = true;
    EXPECT_STREQ(mac::SoundOutputName(), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(LiveStream::lateFills, 0);
    EXPECT_EQ(stream.finished, 0);
}

TEST_P(SoundDeviceThreads, FillRunsWhileTheMainThreadChangesChannels)
{
    filetest::ScopedEnv audio("GH3_AUDIO", GetParam().audio);
    mac::SetSoundOutputManual(false);
    mac::SndChannelPtr mixer = nullptr, stream = nullptr;
    ASSERT_EQ(mac::SndNewChannel(&mixer, mac::sampledSynth, 0, nullptr), mac::noErr);
    ASSERT_EQ(mac::SndNewChannel(&stream, mac::sampledSynth, 0, nullptr), mac::noErr);
    ASSERT_EQ(mac::SndSetQueueLength(stream, 3), mac::noErr);
    mac::ComponentInstance clock = nullptr;
    mac::SndCommand on = Cmd(mac::clockComponentCmd, 1);
    mac::SndCommand get = Cmd(mac::getClockComponentCmd, 0, reinterpret_cast<std::intptr_t>(&clock));
    ASSERT_EQ(mac::SndDoImmediate(stream, &on), mac::noErr);
    ASSERT_EQ(mac::SndDoImmediate(stream, &get), mac::noErr);

    LiveStream live;
    ASSERT_EQ(mac::CarbonSndPlayDoubleBuffer(mixer, &live.header, &live.finished), mac::noErr);

    // Queue more buffers than the queue holds, waiting for room, while the
    // mixer's volume and pause change under the running fill procedure.
    std::vector<Bytes> buffers(10, Stereo16(Frames(2 * 600, 9)));
    SInt64 lastTime = 0;
    for (size_t i = 0; i < buffers.size(); i++) {
        mac::SndCommand cmd = BufferCmd(buffers[i]);
        ASSERT_EQ(mac::SndDoCommand(stream, &cmd, false), mac::noErr);
        mac::SndCommand vol = Volume(SInt32(i * 20), 256);
        EXPECT_EQ(mac::MySndDoImmediate(mixer, &vol), mac::noErr);
        mac::SndCommand pause = Cmd(i % 2 ? mac::resumeCmd : mac::pauseCmd);
        EXPECT_EQ(mac::SndDoImmediate(mixer, &pause), mac::noErr);
        SInt64 t = ClockMicros(clock);
        EXPECT_GE(t, lastTime);
        lastTime = t;
    }
    EXPECT_TRUE(WaitUntil([&] { return mac::SndQueuedCommands(stream) == 0; }));

    // The song stop: mark both buffers last, quiet through the kit (swallowed
    // while the device plays), and wait for the end without sleeping.
    int fillsBefore = LiveStream::fills;
    EXPECT_TRUE(WaitUntil([&] { return LiveStream::fills > fillsBefore; }));
    live.finished = 1;
    live.MarkLast();
    mac::SndCommand quiet = Cmd(mac::quietCmd);
    EXPECT_EQ(mac::MySndDoImmediate(mixer, &quiet), mac::noErr);
    EXPECT_TRUE(WaitUntil([&] { return live.finished == 0; }));
    EXPECT_FALSE(mac::SndDoubleBufferRunning(mixer));

    // Paused, nothing plays the stream on: the swallowed quiet ends it at once.
    for (auto* buf : live.buf) std::atomic_ref<SInt32>(buf->dbFlags).store(mac::dbBufferReady);
    live.finished = 1;
    ASSERT_EQ(mac::CarbonSndPlayDoubleBuffer(mixer, &live.header, &live.finished), mac::noErr);
    mac::SndCommand pause = Cmd(mac::pauseCmd);
    ASSERT_EQ(mac::SndDoImmediate(mixer, &pause), mac::noErr);
    EXPECT_EQ(mac::MySndDoImmediate(mixer, &quiet), mac::noErr);
    EXPECT_EQ(live.finished, 0);

    EXPECT_EQ(mac::SndDisposeChannel(mixer, true), mac::noErr);
    EXPECT_EQ(mac::SndDisposeChannel(stream, true), mac::noErr);
    EXPECT_STREQ(mac::SoundOutputName(), "");
}

// A fill procedure that takes its time, so that a fork lands inside a pass.
std::atomic<bool> gInSlowFill{false};
void SlowFill(mac::SndChannelPtr chan, mac::SndDoubleBuffer* b)
{
    gInSlowFill = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    LiveStream::Fill(chan, b);
}

// A process forked while the device thread is inside a fill procedure (a
// death test, a spawned helper) can still make the sound calls of its exit.
TEST(SoundDeviceDeathTest, AForkedChildCanStillDisposeItsChannels)
{
    filetest::ScopedEnv audio("GH3_AUDIO", "null");
    mac::SndChannelPtr chan = nullptr;
    ASSERT_EQ(mac::SndNewChannel(&chan, mac::sampledSynth, 0, nullptr), mac::noErr);
    LiveStream live;
    live.header.dbhDoubleBack = SlowFill;
    gInSlowFill = false;
    ASSERT_EQ(mac::CarbonSndPlayDoubleBuffer(chan, &live.header, &live.finished), mac::noErr);
    ASSERT_TRUE(WaitUntil([] { return gInSlowFill.load(); }));
    EXPECT_EXIT(
        {
            alarm(10);  // a hang becomes a failure
            OSErr err = mac::SndDisposeChannel(chan, true);
            std::exit(err == mac::noErr && live.finished == 0 ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(mac::SndDisposeChannel(chan, true), mac::noErr);
}

// A quit: at the process's end whatever the channels still hold (a second
// of queued sound, a running stream) is dropped, not played out, and the
// last channel's disposal leaves SDL's device running silent to the end
// instead of closing it, which would first wait out SDL's and the sound
// server's buffers. Each case runs in a fresh process: there is no way back.
TEST(SoundDeviceDeathTest, AtTheEndWhatPlaysIsDroppedAndTheDeviceIsLeftToTheProcess)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);  // a hang becomes a failure
            mac::SetSoundOutputManual(true);
            mac::SndChannelPtr queued = nullptr;
            mac::SndChannelPtr streamed = nullptr;
            if (mac::SndNewChannel(&queued, mac::sampledSynth, 0, nullptr) != mac::noErr ||
                mac::SndNewChannel(&streamed, mac::sampledSynth, 0, nullptr) != mac::noErr)
                std::exit(10);
            const Bytes second = Stereo16(Frames(2 * 44100, 12000));
            mac::SndCommand cmd = BufferCmd(second);
            LiveStream live;
            if (mac::SndDoCommand(queued, &cmd, true) != mac::noErr ||
                mac::CarbonSndPlayDoubleBuffer(streamed, &live.header, &live.finished) != mac::noErr)
                std::exit(11);
            if (Render(64) == Silence(64)) std::exit(12);  // both play
            mac::EndSoundOutput();
            const int fills = LiveStream::fills;
            if (Render(4096) != Silence(4096) || LiveStream::fills != fills) std::exit(13);
            if (mac::SndDisposeChannel(queued, true) != mac::noErr ||
                mac::SndDisposeChannel(streamed, true) != mac::noErr)
                std::exit(14);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            alarm(20);
            mac::SndChannelPtr chan = nullptr;
            if (mac::SndNewChannel(&chan, mac::sampledSynth, 0, nullptr) != mac::noErr) std::exit(10);
            const Bytes second = Stereo16(Frames(2 * 44100, 12000));
            mac::SndCommand cmd = BufferCmd(second);
            if (mac::SndDoCommand(chan, &cmd, true) != mac::noErr) std::exit(11);
            if (std::strcmp(mac::SoundOutputName(), "sdl") != 0) std::exit(12);
            mac::EndSoundOutput();
            if (mac::SndDisposeChannel(chan, true) != mac::noErr) std::exit(13);
            if (std::strcmp(mac::SoundOutputName(), "") != 0) std::exit(14);
            std::exit(SDL_WasInit(SDL_INIT_AUDIO) ? 3 : 15);  // closed would have quit SDL's audio
        },
        ::testing::ExitedWithCode(3), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// On the device's own thread (our null device, or SDL's dummy driver in
// tests) the beep returns at once and the tone plays out by itself.
TEST_P(SoundDeviceThreads, TheAlertPlaysWithoutBlocking)
{
    filetest::ScopedEnv audio("GH3_AUDIO", GetParam().audio);
    mac::SetSoundOutputManual(false);
    mac::SndChannelPtr chan = nullptr;
    ASSERT_EQ(mac::SndNewChannel(&chan, mac::sampledSynth, 0, nullptr), mac::noErr);
    mac::SysBeep(1);
    mac::SysBeep(1);
    // Returned before its tone has played (the device takes 0.1 s for it).
    EXPECT_GT(mac::AlertSoundFramesLeft(), 0);
    EXPECT_STREQ(mac::SoundOutputName(), GetParam().name);
    EXPECT_TRUE(WaitUntil([] { return mac::AlertSoundFramesLeft() == 0; }));
    ASSERT_EQ(mac::SndDisposeChannel(chan, true), mac::noErr);
    EXPECT_STREQ(mac::SoundOutputName(), "");
}

INSTANTIATE_TEST_SUITE_P(SoundDevice, SoundDeviceThreads,
                         ::testing::Values(DeviceCase{"null", "null"}, DeviceCase{nullptr, "sdl"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
