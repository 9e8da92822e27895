// Sound channels mixed into one output: command queues of sound buffers,
// double-buffered playback with fill procedures, a clock per channel, and the
// device that pulls the mix (SDL, our null device, or the caller by hand).
//
// Threads: the render (the device's thread, or the caller on manual output)
// holds the channel mutex for each pass over the channels, and the fill
// procedures run inside that pass. Main-thread calls take the same mutex
// briefly to change a channel, so a channel removed under it is never touched
// again by the render. Opening and closing the device take a second mutex that
// the render never takes, so closing (which waits for the device's thread) can
// never wait on a render that waits on it. Calls made from inside the render
// (a fill procedure sending a command) see that the pass already holds the
// channel mutex and do not take it again.
#include "platform/Sound.h"

#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <numbers>
#include <thread>
#include <vector>

namespace mac {

struct SndClock {
    std::atomic<SInt64> frames{0};  // output frames counted while switched on and not paused
};

namespace {

constexpr SInt32 kChunkFrames = 256;   // frames mixed per step of a render pass
constexpr SInt32 kDeviceFrames = 1024;  // frames per device buffer
// One source frame in phase units: a source at rate R (16.16) advances its
// phase by R per output frame.
constexpr UInt64 kFramePhase = UInt64(kOutputRate) << 16;
constexpr SInt32 kUnityVolume = 256;
// The alert sound: a 0.1 s tone of 880 Hz, faded in and out over 5 ms so
// that it does not click.
constexpr SInt32 kAlertFrames = kOutputRate / 10;
constexpr SInt32 kAlertFade = kOutputRate / 200;
constexpr double kAlertPitch = 880.0;
constexpr double kAlertLevel = 6000.0;

struct Source;
using PlayProc = SInt32 (*)(Source& src, UInt64& phase, SInt32* mix, SInt32 frames, SInt32 volLeft,
                            SInt32 volRight);

// A run of sampled frames being played: 8-bit unsigned (128 = silence) or
// 16-bit signed host-order samples, one or two interleaved channels.
struct Source {
    const UInt8* data = nullptr;
    UInt32 frames = 0;
    UInt32 pos = 0;  // next source frame
    UInt64 step = kFramePhase;
    PlayProc play = nullptr;
};

// One source frame as 16-bit left and right values.
template <SInt32 Bits, SInt32 Channels>
inline void ReadFrame(const UInt8* data, UInt32 i, SInt32& left, SInt32& right)
{
    if constexpr (Bits == 8) {
        const UInt8* p = data + std::size_t(i) * Channels;
        left = (SInt32(p[0]) - 128) * 256;
        right = Channels == 2 ? (SInt32(p[1]) - 128) * 256 : left;
    } else {
        SInt16 v[Channels];
        std::memcpy(v, data + std::size_t(i) * Channels * 2, sizeof v);
        left = v[0];
        right = v[Channels - 1];
    }
}

// Adds up to `frames` output frames of the source into mix (interleaved
// left/right), converting its rate with a phase accumulator (linear between
// neighbouring source frames; the last frame is held) and scaling by the
// volumes (256 = unity). Returns the frames produced: fewer when the source
// runs out.
template <SInt32 Bits, SInt32 Channels>
SInt32 PlayFrames(Source& src, UInt64& phase, SInt32* mix, SInt32 frames, SInt32 volLeft, SInt32 volRight)
{
    SInt32 k = 0;
    for (; k < frames && src.pos < src.frames; ++k) {
        SInt32 left, right;
        ReadFrame<Bits, Channels>(src.data, src.pos, left, right);
        if (phase) {
            UInt32 next = src.pos + 1 < src.frames ? src.pos + 1 : src.pos;
            SInt32 nextLeft, nextRight;
            ReadFrame<Bits, Channels>(src.data, next, nextLeft, nextRight);
            SInt64 frac = SInt64((phase << 16) / kFramePhase);  // 0..65535
            left += SInt32((SInt64(nextLeft - left) * frac) >> 16);
            right += SInt32((SInt64(nextRight - right) * frac) >> 16);
        }
        mix[2 * k] += (left * volLeft) >> 8;
        mix[2 * k + 1] += (right * volRight) >> 8;
        phase += src.step;
        if (phase >= kFramePhase) {
            src.pos += UInt32(phase / kFramePhase);
            phase %= kFramePhase;
        }
    }
    return k;
}

PlayProc PlayerFor(SInt32 bits, SInt32 channels)
{
    static constexpr PlayProc players[2][2] = {{PlayFrames<8, 1>, PlayFrames<8, 2>},
                                               {PlayFrames<16, 1>, PlayFrames<16, 2>}};
    return players[bits == 16][channels - 1];
}

bool FormatOK(SInt32 channels, SInt32 bits, UnsignedFixed rate)
{
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate != 0;
}

// Reads the sound header a bufferCmd points at: a standard header (8-bit mono)
// or an extended one, samples right after it.
OSErr ParseBuffer(std::intptr_t address, Source* src)
{
    if (!address) return paramErr;
    const auto* header = reinterpret_cast<const UInt8*>(address);
    UInt8 encode = header[offsetof(SoundHeader, encode)];
    SInt32 channels, bits;
    UnsignedFixed rate;
    UInt32 frames, samplePtr;
    if (encode == stdSH) {
        SoundHeader sh;
        std::memcpy(&sh, header, sizeof sh);
        channels = 1, bits = 8, rate = sh.sampleRate, frames = sh.length, samplePtr = sh.samplePtr;
        src->data = header + sizeof sh;
    } else if (encode == extSH) {
        ExtSoundHeader eh;
        std::memcpy(&eh, header, sizeof eh);
        channels = eh.numChannels <= 2 ? SInt32(eh.numChannels) : 0;
        bits = eh.sampleSize, rate = eh.sampleRate, frames = eh.numFrames, samplePtr = eh.samplePtr;
        src->data = header + sizeof eh;
    } else {
        return badFormat;
    }
    if (samplePtr != 0 || !FormatOK(channels, bits, rate)) return badFormat;
    src->frames = frames;
    src->pos = 0;
    src->step = rate;
    src->play = PlayerFor(bits, channels);
    return noErr;
}

struct QueuedCommand {
    SndCommand cmd;
    Source src;  // a bufferCmd's header, read when it was queued
};

std::atomic_ref<SInt32> Flags(SndDoubleBuffer* buffer) { return std::atomic_ref<SInt32>(buffer->dbFlags); }

}  // namespace

struct SndChannel {
    SndClock clock;
    bool clockOn = false;
    bool paused = false;
    SInt32 volLeft = kUnityVolume;
    SInt32 volRight = kUnityVolume;

    // The command queue: a ring of kDefaultQueueLength entries, of which
    // queueLimit may be used.
    QueuedCommand queue[kDefaultQueueLength];
    SInt32 head = 0;
    SInt32 count = 0;
    SInt32 queueLimit = kDefaultQueueLength;

    // What plays now: a queued buffer (playing) or a double buffer.
    Source src;
    UInt64 phase = 0;
    bool playing = false;

    // Double-buffered playback; running while dbFill is set.
    SndDoubleBackProcPtr dbFill = nullptr;
    SndDoubleBuffer* dbBuffers[2] = {nullptr, nullptr};
    UInt64 dbStep = kFramePhase;
    PlayProc dbPlay = nullptr;
    SInt32 dbIndex = 0;
    bool dbStalled = false;
    std::atomic<UInt8>* finished = nullptr;
};

namespace {

enum class Output { kClosed, kSDL, kNull, kManual };

struct Device {
    std::mutex deviceMutex;  // opening and closing; never taken by the render
    std::mutex mutex;        // channel state; held by the render for each pass
    std::condition_variable room;  // a queue has room again, or a channel went away
    std::vector<SndChannel*> channels;
    std::atomic<Output> output{Output::kClosed};
    std::atomic<bool> manual{false};
    std::atomic<bool> shutDown{false};  // the process is ending: the render no longer touches channels
    bool exitHookInstalled = false;
    bool orphaned = false;  // a forked child: the device's thread stayed in the parent
    alignas(std::thread) unsigned char orphanThread[sizeof(std::thread)];  // its object, never destroyed
    SDL_AudioDeviceID sdl = 0;
    std::thread nullThread;
    std::mutex nullMutex;
    std::condition_variable nullWake;
    bool nullStop = false;
    SInt32 mix[kChunkFrames * 2];
    // The alert sound: its samples (made once, before it first plays) and
    // the frames still to play (channel mutex).
    std::vector<SInt16> alertTone;
    SInt32 alertPos = 0;
    SInt32 alertLeft = 0;
};

void ForkPrepare();
void ForkParent();
void ForkChild();

// Never destroyed: channels of global objects are disposed during static
// destruction, in any order, and the device thread may run until the end.
Device& TheDevice()
{
    static Device& device = []() -> Device& {
        pthread_atfork(ForkPrepare, ForkParent, ForkChild);
        return *new Device;
    }();
    return device;
}

thread_local bool tInRender = false;

// A fork (a death test, a spawned helper) waits for the render pass in
// progress, so that the child does not inherit the channel mutex (or a lock
// a fill procedure holds) from a thread that does not exist in it.
void ForkPrepare()
{
    if (!tInRender) TheDevice().mutex.lock();
}

void ForkParent()
{
    if (!tInRender) TheDevice().mutex.unlock();
}

// In the child no device thread plays: the output counts as closed, and the
// parent's thread object (which must not be joined or destroyed here) is let go.
void ForkChild()
{
    Device& d = TheDevice();
    if (!tInRender) d.mutex.unlock();
    d.orphaned = true;
    if (d.nullThread.joinable()) new (d.orphanThread) std::thread(std::move(d.nullThread));
    d.sdl = 0;
    d.output = d.output == Output::kManual ? Output::kManual : Output::kClosed;
}

// The channel mutex, unless this thread is inside a render pass (which holds it).
std::unique_lock<std::mutex> LockChannels(Device& d)
{
    return tInRender ? std::unique_lock<std::mutex>() : std::unique_lock<std::mutex>(d.mutex);
}

SndChannel* Find(Device& d, SndChannelPtr chan)
{
    auto it = std::find(d.channels.begin(), d.channels.end(), chan);
    return it == d.channels.end() ? nullptr : *it;
}

// Ends double-buffered playback; whoever waits on *finished is released.
void EndStream(SndChannel& ch)
{
    if (!ch.dbFill) return;
    ch.dbFill = nullptr;
    ch.dbBuffers[0] = ch.dbBuffers[1] = nullptr;
    ch.dbStalled = false;
    ch.src = Source();
    ch.phase = 0;
    if (ch.finished) ch.finished->store(0, std::memory_order_release);
    ch.finished = nullptr;
}

// Plays double buffer i next, or stalls when it is not ready.
void StartDoubleBuffer(SndChannel& ch, SInt32 i)
{
    SndDoubleBuffer* b = ch.dbBuffers[i];
    ch.dbIndex = i;
    if (!(Flags(b).load(std::memory_order_acquire) & dbBufferReady)) {
        ch.dbStalled = true;
        ch.src = Source();
        ch.phase = 0;
        return;
    }
    ch.dbStalled = false;
    ch.src.data = reinterpret_cast<const UInt8*>(b->dbSoundData);
    ch.src.frames = UInt32(std::max<SInt32>(b->dbNumFrames, 0));
    ch.src.pos = 0;
    ch.src.step = ch.dbStep;
    ch.src.play = ch.dbPlay;
}

// The current double buffer has been played.
void DoubleBufferPlayed(SndChannel& ch)
{
    SndDoubleBuffer* played = ch.dbBuffers[ch.dbIndex];
    if (Flags(played).load(std::memory_order_acquire) & dbLastBuffer) {
        EndStream(ch);
        return;
    }
    Flags(played).fetch_and(~dbBufferReady, std::memory_order_acq_rel);
    SndDoubleBackProcPtr fill = ch.dbFill;
    StartDoubleBuffer(ch, ch.dbIndex ^ 1);
    if (!ch.dbStalled) fill(&ch, played);
}

// Runs one command on the channel (channel mutex held). `src` is a bufferCmd's
// parsed header.
OSErr Execute(Device& d, SndChannel& ch, const SndCommand& cmd, const Source* src)
{
    switch (cmd.cmd) {
    case nullCmd:
        break;
    case quietCmd:
        if (ch.dbFill) {
            EndStream(ch);
        } else {
            ch.playing = false;
            ch.src = Source();
            ch.phase = 0;
        }
        break;
    case flushCmd:
        ch.count = 0;
        d.room.notify_all();
        break;
    case pauseCmd:
        ch.paused = true;
        break;
    case resumeCmd:
        ch.paused = false;
        break;
    case volumeCmd:
        ch.volLeft = SInt32(UInt32(cmd.param2) & 0xFFFF);
        ch.volRight = SInt32((UInt32(cmd.param2) >> 16) & 0xFFFF);
        break;
    case clockComponentCmd:
        ch.clockOn = cmd.param1 != 0;
        break;
    case getClockComponentCmd:
        *reinterpret_cast<ComponentInstance*>(cmd.param2) = &ch.clock;
        break;
    case bufferCmd:
        if (ch.dbFill) return noErr;  // double-buffered playback owns the channel
        ch.src = *src;
        ch.playing = true;
        break;
    default:
        return paramErr;
    }
    return noErr;
}

// Checks a command before it is run or queued; reads a bufferCmd's header.
OSErr CheckCommand(const SndCommand* cmd, Source* src)
{
    if (!cmd) return paramErr;
    switch (cmd->cmd) {
    case nullCmd:
    case quietCmd:
    case flushCmd:
    case pauseCmd:
    case resumeCmd:
    case volumeCmd:
    case clockComponentCmd:
        return noErr;
    case getClockComponentCmd:
        return cmd->param2 ? noErr : paramErr;
    case bufferCmd:
        return ParseBuffer(cmd->param2, src);
    default:
        return paramErr;
    }
}

// Runs queued commands until a buffer plays, the queue is empty or the
// channel is paused. Returns whether a buffer plays.
bool RunQueue(Device& d, SndChannel& ch)
{
    bool took = false;
    while (!ch.playing && !ch.paused && ch.count > 0) {
        QueuedCommand& q = ch.queue[ch.head];
        ch.head = (ch.head + 1) % kDefaultQueueLength;
        ch.count--;
        took = true;
        Execute(d, ch, q.cmd, &q.src);
    }
    if (took) d.room.notify_all();
    return ch.playing;
}

// Adds `frames` frames of the channel into mix and advances its clock.
void RenderChannel(Device& d, SndChannel& ch, SInt32* mix, SInt32 frames)
{
    if (ch.paused) return;
    SInt32 done = 0;
    SInt32 emptyBuffers = 0;  // double buffers finished in a row without a frame
    while (done < frames && !ch.paused) {
        if (ch.dbFill) {
            if (ch.dbStalled) break;
            SInt32 n = ch.src.play ? ch.src.play(ch.src, ch.phase, mix + 2 * done, frames - done, ch.volLeft,
                                                 ch.volRight)
                                   : 0;
            done += n;
            if (ch.src.pos < ch.src.frames) continue;
            // Buffers of no frames would make this loop forever.
            emptyBuffers = n ? 0 : emptyBuffers + 1;
            if (emptyBuffers > 2) break;
            DoubleBufferPlayed(ch);
        } else {
            if (!ch.playing && !RunQueue(d, ch)) {
                ch.phase = 0;
                break;
            }
            done += ch.src.play(ch.src, ch.phase, mix + 2 * done, frames - done, ch.volLeft, ch.volRight);
            if (ch.src.pos >= ch.src.frames) {
                ch.playing = false;  // the buffer is the caller's again
                ch.src = Source();
            }
        }
    }
    if (ch.clockOn) ch.clock.frames.fetch_add(ch.paused ? done : frames, std::memory_order_relaxed);
}

// One render pass: mixes every channel into `out` (null: discarded).
void Render(SInt16* out, SInt32 frames)
{
    Device& d = TheDevice();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (d.shutDown) {
        if (out) std::memset(out, 0, std::size_t(frames) * kOutputChannels * sizeof(SInt16));
        return;
    }
    tInRender = true;
    for (SInt32 done = 0; done < frames;) {
        SInt32 n = std::min(kChunkFrames, frames - done);
        std::fill(d.mix, d.mix + 2 * n, 0);
        for (std::size_t i = 0; i < d.channels.size(); ++i) RenderChannel(d, *d.channels[i], d.mix, n);
        for (SInt32 k = 0; k < n && d.alertLeft > 0; ++k, --d.alertLeft) {
            const SInt32 v = d.alertTone[std::size_t(d.alertPos++)];
            d.mix[2 * k] += v;
            d.mix[2 * k + 1] += v;
        }
        if (out)
            for (SInt32 k = 0; k < 2 * n; ++k) out[2 * done + k] = SInt16(std::clamp(d.mix[k], -32768, 32767));
        done += n;
    }
    tInRender = false;
}

void SdlCallback(void*, Uint8* stream, int len) { Render(reinterpret_cast<SInt16*>(stream), len / 4); }

// The null device: pulls a device buffer every 1024 / 44100 s and drops it.
void NullDeviceLoop(Device& d)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::nanoseconds(SInt64(kDeviceFrames) * 1000000000 / kOutputRate);
    auto next = Clock::now();
    std::unique_lock<std::mutex> lock(d.nullMutex);
    for (;;) {
        next += period;
        if (d.nullWake.wait_until(lock, next, [&] { return d.nullStop; })) return;
        lock.unlock();
        Render(nullptr, kDeviceFrames);
        lock.lock();
        auto now = Clock::now();
        if (now - next > 8 * period) next = now;  // fell far behind: no burst to catch up
    }
}

// The sound libraries under SDL (ALSA above all) write their own complaints
// straight to the standard error while SDL looks for a device. While one of
// these lives, the standard error goes to a holding file; when it ends, what
// was held is passed on but for those libraries' lines.
class LibraryNoiseFilter {
public:
    LibraryNoiseFilter()
    {
        std::fflush(stderr);
        held_ = std::tmpfile();
        if (!held_) return;
        saved_ = dup(STDERR_FILENO);
        if (saved_ >= 0 && dup2(fileno(held_), STDERR_FILENO) < 0) {
            close(saved_);
            saved_ = -1;
        }
    }
    ~LibraryNoiseFilter()
    {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            std::rewind(held_);
            char* line = nullptr;
            std::size_t size = 0;
            while (getline(&line, &size, held_) > 0)
                if (std::strncmp(line, "ALSA lib ", 9) != 0) std::fputs(line, stderr);
            std::free(line);
        }
        if (held_) std::fclose(held_);
    }
    LibraryNoiseFilter(const LibraryNoiseFilter&) = delete;
    LibraryNoiseFilter& operator=(const LibraryNoiseFilter&) = delete;

private:
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

bool OpenSdl(Device& d)
{
    LibraryNoiseFilter quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kDeviceFrames;
    want.callback = SdlCallback;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!id) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    d.sdl = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

// Opens the output (device mutex held).
void OpenOutput(Device& d)
{
    if (!d.exitHookInstalled) d.exitHookInstalled = std::atexit(EndSoundOutput) == 0;
    if (d.manual) {
        d.output = Output::kManual;
        return;
    }
    const char* choice = std::getenv("GH3_AUDIO");
    if (!(choice && std::strcmp(choice, "null") == 0) && !d.orphaned) {
        if (OpenSdl(d)) {
            d.output = Output::kSDL;
            return;
        }
        // Said once a run, however often the output opens again.
        static bool told = false;
        if (!told) std::fputs("no sound device: playing silently\n", stderr);
        told = true;
    }
    d.nullStop = false;
    d.nullThread = std::thread(NullDeviceLoop, std::ref(d));
    d.output = Output::kNull;
}

// Closes the output (device mutex held, channel mutex not held). Called from
// the device's own thread (a fill procedure ending the process), it cannot
// wait for that thread and leaves it be.
void CloseOutput(Device& d)
{
    switch (d.output.load()) {
    case Output::kSDL:
        // At the process's end the device is left running silent: closing it
        // would first play out what SDL and the sound server still hold (and
        // SDL waits two buffers more), keeping the program from ending.
        if (!tInRender && !d.shutDown) {
            SDL_CloseAudioDevice(d.sdl);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        d.sdl = 0;
        break;
    case Output::kNull: {
        {
            std::lock_guard<std::mutex> lock(d.nullMutex);
            d.nullStop = true;
        }
        d.nullWake.notify_all();
        if (d.nullThread.get_id() == std::this_thread::get_id())
            d.nullThread.detach();
        else
            d.nullThread.join();
        break;
    }
    default:
        break;
    }
    d.output = Output::kClosed;
    auto lock = LockChannels(d);
    d.alertLeft = 0;
}

}  // namespace

// --- Channels -----------------------------------------------------------------------------

OSErr SndNewChannel(SndChannelPtr* chan, SInt16 synth, SInt32, SndCallBackProcPtr)
{
    if (!chan) return paramErr;
    if (synth != sampledSynth) return badChannel;
    if (tInRender) return paramErr;
    auto* ch = new (std::nothrow) SndChannel;
    if (!ch) return memFullErr;
    Device& d = TheDevice();
    std::lock_guard<std::mutex> deviceLock(d.deviceMutex);
    try {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.channels.push_back(ch);
    } catch (const std::bad_alloc&) {
        delete ch;
        return memFullErr;
    }
    *chan = ch;
    return noErr;
}

// The output opens when a channel first has something to do, not when it is
// made: channels made during static construction (the game's music objects)
// must not open the device before the program has chosen its drivers.
void EnsureOutput(Device& d)
{
    if (tInRender) return;
    std::lock_guard<std::mutex> deviceLock(d.deviceMutex);
    if (d.output == Output::kClosed && !d.channels.empty()) OpenOutput(d);
}

OSErr SndDisposeChannel(SndChannelPtr chan, Boolean)
{
    if (tInRender) return paramErr;
    Device& d = TheDevice();
    std::lock_guard<std::mutex> deviceLock(d.deviceMutex);
    bool last;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        auto it = std::find(d.channels.begin(), d.channels.end(), chan);
        if (it == d.channels.end()) return badChannel;
        d.channels.erase(it);
        EndStream(*chan);
        last = d.channels.empty();
        d.room.notify_all();
    }
    delete chan;
    if (last) CloseOutput(d);
    return noErr;
}

OSErr SndSetQueueLength(SndChannelPtr chan, SInt16 length)
{
    if (length < 1 || length > kDefaultQueueLength) return paramErr;
    Device& d = TheDevice();
    auto lock = LockChannels(d);
    SndChannel* ch = Find(d, chan);
    if (!ch) return badChannel;
    ch->queueLimit = length;
    return noErr;
}

OSErr SndDoCommand(SndChannelPtr chan, const SndCommand* cmd, Boolean noWait)
{
    Source src;
    if (OSErr err = CheckCommand(cmd, &src)) return err;
    Device& d = TheDevice();
    EnsureOutput(d);
    auto lock = LockChannels(d);
    SndChannel* ch = Find(d, chan);
    if (!ch) return badChannel;
    while (ch->count >= ch->queueLimit) {
        // Waiting needs a device thread that plays the queue, and a lock to
        // wait on (not held inside the render).
        Output out = d.output;
        if (noWait || !lock.owns_lock() || (out != Output::kSDL && out != Output::kNull)) return queueFull;
        d.room.wait(lock);
        ch = Find(d, chan);
        if (!ch) return badChannel;
    }
    QueuedCommand& q = ch->queue[(ch->head + ch->count) % kDefaultQueueLength];
    q.cmd = *cmd;
    q.src = src;
    ch->count++;
    return noErr;
}

OSErr SndDoImmediate(SndChannelPtr chan, const SndCommand* cmd)
{
    Source src;
    if (OSErr err = CheckCommand(cmd, &src)) return err;
    Device& d = TheDevice();
    if (cmd->cmd == bufferCmd || cmd->cmd == resumeCmd) EnsureOutput(d);
    auto lock = LockChannels(d);
    SndChannel* ch = Find(d, chan);
    if (!ch) return badChannel;
    return Execute(d, *ch, *cmd, &src);
}

OSErr SndGetInfo(SndChannelPtr chan, OSType selector, void* infoPtr)
{
    {
        Device& d = TheDevice();
        auto lock = LockChannels(d);
        if (!Find(d, chan)) return badChannel;
    }
    if (!infoPtr) return paramErr;
    if (selector == FourCC("chan") || selector == FourCC("ssiz")) {
        SInt16 value = selector == FourCC("chan") ? kOutputChannels : 16;
        std::memcpy(infoPtr, &value, sizeof value);
    } else if (selector == FourCC("srat")) {
        UnsignedFixed rate = UnsignedFixed(kOutputRate) << 16;
        std::memcpy(infoPtr, &rate, sizeof rate);
    } else {
        return paramErr;
    }
    return noErr;
}

SInt32 SndQueuedCommands(SndChannelPtr chan)
{
    Device& d = TheDevice();
    auto lock = LockChannels(d);
    SndChannel* ch = Find(d, chan);
    return ch ? ch->count : 0;
}

OSErr ClockGetTime(ComponentInstance clock, TimeRecord* out)
{
    if (!clock || !out) return paramErr;
    SInt64 frames = clock->frames.load(std::memory_order_relaxed);
    out->value = frames * 1000000 / kOutputRate;
    out->scale = 1000000;
    return noErr;
}

// --- Double-buffered playback -------------------------------------------------------------

OSErr CarbonSndPlayDoubleBuffer(SndChannelPtr chan, SndDoubleBufferHeader* header, std::atomic<UInt8>* finished)
{
    if (!header || !header->dbhBufferPtr[0] || !header->dbhBufferPtr[1] || !header->dbhDoubleBack) return paramErr;
    if (!FormatOK(header->dbhNumChannels, header->dbhSampleSize, header->dbhSampleRate)) return paramErr;
    Device& d = TheDevice();
    EnsureOutput(d);
    auto lock = LockChannels(d);
    SndChannel* ch = Find(d, chan);
    if (!ch) return badChannel;
    ch->playing = false;
    ch->dbFill = header->dbhDoubleBack;
    ch->dbBuffers[0] = header->dbhBufferPtr[0];
    ch->dbBuffers[1] = header->dbhBufferPtr[1];
    ch->dbStep = header->dbhSampleRate;
    ch->dbPlay = PlayerFor(header->dbhSampleSize, header->dbhNumChannels);
    ch->finished = finished;
    ch->phase = 0;
    StartDoubleBuffer(*ch, 0);
    return noErr;
}

OSErr MySndDoImmediate(SndChannelPtr chan, const SndCommand* cmd)
{
    if (!cmd) return paramErr;
    if (cmd->cmd == quietCmd || cmd->cmd == flushCmd) {
        Device& d = TheDevice();
        auto lock = LockChannels(d);
        SndChannel* ch = Find(d, chan);
        if (!ch) return badChannel;
        if (ch->dbFill) {
            // Swallowed: the stream ends at its buffer flagged last. When
            // nothing plays it on (stalled, paused, or manual output) a quiet
            // ends it now, so a caller waiting for the end is released.
            Output out = d.output;
            bool stuck = ch->dbStalled || ch->paused || (out != Output::kSDL && out != Output::kNull);
            if (cmd->cmd == quietCmd && stuck) EndStream(*ch);
            return noErr;
        }
    }
    return SndDoImmediate(chan, cmd);
}

bool SndDoubleBufferRunning(SndChannelPtr chan)
{
    Device& d = TheDevice();
    auto lock = LockChannels(d);
    SndChannel* ch = Find(d, chan);
    return ch && ch->dbFill;
}

// --- The output device --------------------------------------------------------------------

void SetSoundOutputManual(bool manual)
{
    if (tInRender) return;
    Device& d = TheDevice();
    std::lock_guard<std::mutex> deviceLock(d.deviceMutex);
    d.manual = manual;
    Output out = d.output;
    if (out != Output::kClosed && (out == Output::kManual) != manual) {
        CloseOutput(d);
        OpenOutput(d);
    }
}

bool SoundOutputManual() { return TheDevice().manual; }

void PlayAlertSound()
{
    if (tInRender) return;
    Device& d = TheDevice();
    std::lock_guard<std::mutex> deviceLock(d.deviceMutex);
    if (d.output == Output::kClosed) {
        // No sound in use, or a forked child (a death test reporting its
        // fatal error) that must not start a device thread of its own.
        if (d.channels.empty() || d.orphaned) return;
        OpenOutput(d);
    }
    auto lock = LockChannels(d);
    if (d.alertTone.empty()) {
        d.alertTone.resize(std::size_t(kAlertFrames));
        for (SInt32 i = 0; i < kAlertFrames; ++i) {
            const double fade = std::min({1.0, double(i) / kAlertFade, double(kAlertFrames - 1 - i) / kAlertFade});
            d.alertTone[std::size_t(i)] = SInt16(
                std::lround(kAlertLevel * fade * std::sin(2.0 * std::numbers::pi * kAlertPitch * i / kOutputRate)));
        }
    }
    d.alertPos = 0;
    d.alertLeft = kAlertFrames;
}

SInt32 AlertSoundFramesLeft()
{
    Device& d = TheDevice();
    auto lock = LockChannels(d);
    return d.alertLeft;
}

SInt32 RenderSoundOutput(SInt16* out, SInt32 frames)
{
    Device& d = TheDevice();
    if (frames <= 0 || !d.manual || tInRender) return 0;
    Render(out, frames);
    return frames;
}

const char* SoundOutputName()
{
    switch (TheDevice().output.load()) {
    case Output::kSDL:
        return "sdl";
    case Output::kNull:
        return "null";
    case Output::kManual:
        return "manual";
    default:
        return "";
    }
}

void EndSoundOutput()
{
    Device& d = TheDevice();
    if (d.shutDown) return;
    // Wait for a pass in progress to end, though not for ever: a fill
    // procedure may be stuck on something the exiting thread holds.
    bool locked = tInRender;
    for (int i = 0; !locked && i < 200; ++i) {
        locked = d.mutex.try_lock();
        if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    d.shutDown = true;
    if (locked && !tInRender) d.mutex.unlock();
}

}  // namespace mac
