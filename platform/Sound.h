// The Sound Manager subset the engine plays through: sampled-sound channels
// with a command queue, double-buffered playback with fill callbacks, a clock
// per channel, and the output's abilities.
//
// Every channel plays into one output device: 44100 Hz, 16-bit, stereo. The
// device callback mixes the channels (each converted from its own rate, sample
// size and channel count, and scaled by its volume) and, for double-buffered
// channels, calls their fill procedures; so both engine mixers and the song
// sequencer run on the device callback's thread, as they ran on the Sound
// Manager's. Nothing in the callback allocates.
//
// The device is one of:
//   - SDL's audio device (the default);
//   - the null device: a thread of ours that pulls the callback at the device
//     rate and throws the sound away, used when SDL has no audio device or
//     when GH3_AUDIO=null;
//   - manual output (SetSoundOutputManual): no thread; the caller pulls the
//     sound with RenderSoundOutput, so tests capture the mix exactly.
// The device opens lazily, when a channel first has something to play (a
// bufferCmd, a resumeCmd, double-buffered playback), so channels made during
// static construction do not open it before the program has chosen its
// drivers; it closes when the last channel is disposed.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/MacTypes.h"
#include "platform/SoundResources.h"

namespace mac {

// Sound headers in memory: what a bufferCmd plays and what the engine's loaded
// sounds hold. Native records in host byte order, the samples right after the
// header (samplePtr is 0): signed 16-bit samples in host order; 8-bit samples
// are unsigned (128 = silence) in what a bufferCmd plays. Resource images
// ('snd ' as stored, and what SetupSndHeader builds) are big-endian instead.
#pragma pack(push, 2)
struct SoundHeader {  // encode stdSH: 8-bit mono, `length` bytes of samples at +22
    UInt32 samplePtr;
    UInt32 length;
    UnsignedFixed sampleRate;
    UInt32 loopStart;
    UInt32 loopEnd;
    UInt8 encode;
    UInt8 baseFrequency;
};
struct ExtSoundHeader {  // encode extSH: samples at +64
    UInt32 samplePtr;
    UInt32 numChannels;
    UnsignedFixed sampleRate;
    UInt32 loopStart;
    UInt32 loopEnd;
    UInt8 encode;
    UInt8 baseFrequency;
    UInt32 numFrames;
    UInt8 AIFFSampleRate[10];
    UInt32 markerChunk;
    UInt32 instrumentChunks;
    UInt32 AESRecording;
    UInt16 sampleSize;
    UInt16 futureUse1;
    UInt32 futureUse2;
    UInt32 futureUse3;
    UInt32 futureUse4;
};
#pragma pack(pop)
static_assert(sizeof(SoundHeader) == kStandardSoundHeaderSize);
static_assert(sizeof(ExtSoundHeader) == kExtendedSoundHeaderSize);

// A sound command. param2 is as wide as a pointer: a bufferCmd carries the
// address of a sound header in it.
struct SndCommand {
    UInt16 cmd;
    SInt16 param1;
    std::intptr_t param2;
};

constexpr UInt16 nullCmd = 0;
constexpr UInt16 quietCmd = 3;
constexpr UInt16 flushCmd = 4;
constexpr UInt16 pauseCmd = 11;
constexpr UInt16 resumeCmd = 12;
constexpr UInt16 noteCmd = 40;
constexpr UInt16 restCmd = 41;
constexpr UInt16 volumeCmd = 46;           // param2: left volume low 16 bits, right high 16 bits; 256 = full
constexpr UInt16 clockComponentCmd = 50;   // param1 1: switch the channel's clock on
constexpr UInt16 getClockComponentCmd = 51;  // param2 receives the ComponentInstance
// soundCmd (80) and bufferCmd (81) are in SoundResources.h.

// Results.
constexpr OSErr queueFull = -203;  // SndDoCommand with noWait on a full queue
constexpr OSErr badChannel = -205;

constexpr SInt16 kDefaultQueueLength = 128;

// A channel's clock: the time the channel has played, in microseconds. It
// runs while the channel plays (double-buffered or queued buffers, including
// silence between buffers) and stops while the channel is paused.
struct SndClock;
using ComponentInstance = SndClock*;
struct TimeRecord {
    SInt64 value;  // microseconds
    SInt32 scale;  // 1000000
};
// The clock belongs to its channel: valid until the channel is disposed.
// Counted in output frames while the clock is switched on and the channel is
// not paused. paramErr for a null clock or record.
OSErr ClockGetTime(ComponentInstance clock, TimeRecord* out);

struct SndChannel;
using SndChannelPtr = SndChannel*;
using SndCallBackProcPtr = void (*)(SndChannelPtr chan, SndCommand* cmd);

// Makes a sampled-sound channel (synth 5; `init` and `userRoutine` are kept
// but not used) with a queue of kDefaultQueueLength commands. memFullErr when
// the channel cannot be made; badChannel for another synth.
OSErr SndNewChannel(SndChannelPtr* chan, SInt16 synth, SInt32 init, SndCallBackProcPtr userRoutine);
// Stops and frees the channel. When this returns the device callback no longer
// touches the channel or any buffer it was given. quietNow: drop queued
// commands (else they are dropped too: the queue is never played out). A
// double-buffered stream on it ends (*finished is set to 0). badChannel for a
// channel that does not exist (also one already disposed).
OSErr SndDisposeChannel(SndChannelPtr chan, Boolean quietNow);
// Limits the channel's command queue to `length` commands (1..kDefaultQueueLength).
OSErr SndSetQueueLength(SndChannelPtr chan, SInt16 length);

// Queues a command: bufferCmd (param2: the address of a SoundHeader or
// ExtSoundHeader whose samples follow it; the header and samples must stay
// valid until the channel has played them), volumeCmd, pauseCmd, resumeCmd,
// quietCmd, flushCmd. With noWait a full queue gives queueFull; without it the
// call waits until there is room (on manual output, and from inside a fill
// procedure, nothing would make room: a full queue gives queueFull there too).
// A header that is not a standard or extended header with 1 or 2 channels of
// 8- or 16-bit samples at a non-zero rate, with samplePtr 0, gives badFormat.
OSErr SndDoCommand(SndChannelPtr chan, const SndCommand* cmd, Boolean noWait);
// Runs a command at once: quietCmd (stops the buffer playing), flushCmd (drops
// the queue), pauseCmd, resumeCmd, volumeCmd, clockComponentCmd,
// getClockComponentCmd (param2 receives a ComponentInstance), bufferCmd (plays
// the buffer now, replacing the current one). On a channel running
// double-buffered playback, quietCmd ends the stream (*finished is set to 0)
// and bufferCmd is ignored.
OSErr SndDoImmediate(SndChannelPtr chan, const SndCommand* cmd);
// Queries: 'chan' (SInt16 channel count: 2), 'ssiz' (SInt16 sample size: 16),
// 'srat' (UnsignedFixed rate: 44100 Hz). paramErr for another selector.
OSErr SndGetInfo(SndChannelPtr chan, OSType selector, void* infoPtr);
// Commands queued and not yet played, for tests.
SInt32 SndQueuedCommands(SndChannelPtr chan);

// --- Double-buffered playback ------------------------------------------------------

constexpr SInt32 dbBufferReady = 0x00000001;
constexpr SInt32 dbLastBuffer = 0x00000004;

// 16 bytes of header, then the samples.
struct SndDoubleBuffer {
    SInt32 dbNumFrames;
    SInt32 dbFlags;
    SInt32 dbUserInfo[2];
    SInt8 dbSoundData[];
};
static_assert(sizeof(SndDoubleBuffer) == 16);

using SndDoubleBackProcPtr = void (*)(SndChannelPtr chan, SndDoubleBuffer* buffer);

struct SndDoubleBufferHeader {
    SInt16 dbhNumChannels;  // 1 or 2
    SInt16 dbhSampleSize;   // 8 (unsigned samples, 128 = silence) or 16 (signed, host order)
    SInt16 dbhCompressionID;
    SInt16 dbhPacketSize;
    UnsignedFixed dbhSampleRate;  // 16.16
    SndDoubleBuffer* dbhBufferPtr[2];
    SndDoubleBackProcPtr dbhDoubleBack;
};

// Starts double-buffered playback of the header's two buffers on the channel,
// beginning with buffer 0 (the caller has filled both). Each time a buffer has
// been played its ready flag is cleared and the other buffer is looked at: when
// it is ready it is played and the fill procedure is called with the buffer
// just played; when it is not, silence is played and the fill procedure is not
// called again until playback is started anew. A buffer flagged dbLastBuffer
// ends the stream after it has played; then *finished (when given) is set to 0.
// The header must stay valid while the stream runs. Buffer 0 not ready at the
// start: the stream starts stalled, in silence. The format is read from the
// header at the start; a header with no fill procedure or buffer, or a format
// other than 1 or 2 channels of 8 or 16 bits at a non-zero rate, gives
// paramErr. The fill procedure runs on the device's thread (or inside
// RenderSoundOutput); the device reads and clears dbFlags atomically, so a
// thread other than the fill procedure's that sets flags of a running stream
// (dbLastBuffer to stop it) does so through std::atomic_ref<SInt32>. A fill
// procedure may send commands (SndDoImmediate, MySndDoImmediate, SndDoCommand
// with noWait), but not make or dispose channels nor switch the output.
OSErr CarbonSndPlayDoubleBuffer(SndChannelPtr chan, SndDoubleBufferHeader* header,
                                std::atomic<UInt8>* finished = nullptr);
// SndDoImmediate, except that quietCmd and flushCmd sent to a channel that runs
// double-buffered playback are swallowed (result 0). A quietCmd so swallowed
// while the stream is not running (stalled on an unready buffer, paused, or on
// manual output where no thread plays it) ends the stream at once, setting
// *finished to 0, so that a caller waiting for the end never waits on nothing.
// A caller should wait only for a stream that runs (SndDoubleBufferRunning):
// once a stream has ended nothing sets *finished again.
OSErr MySndDoImmediate(SndChannelPtr chan, const SndCommand* cmd);
// Whether double-buffered playback runs on the channel.
bool SndDoubleBufferRunning(SndChannelPtr chan);

// --- The output device ---------------------------------------------------------------

constexpr SInt32 kOutputRate = 44100;
constexpr SInt32 kOutputChannels = 2;

// Manual output: no device thread; RenderSoundOutput produces the sound. Call
// before the first channel is made (or while none exists).
void SetSoundOutputManual(bool manual);
bool SoundOutputManual();
// Runs the device callback for `frames` frames of 16-bit stereo into `out`
// (which may be null to discard); returns the frames produced. Only on manual
// output (else 0).
SInt32 RenderSoundOutput(SInt16* out, SInt32 frames);
// "sdl", "null" or "manual" once the device is open; "" while closed.
const char* SoundOutputName();
// The process is ending (run at exit once the output has opened): every
// channel falls silent at once, what its queue and buffers still hold
// dropped rather than played out, and the render no longer touches the
// channels, whose owners are being destroyed. An SDL device is then left
// running silent to the end rather than closed when the last channel goes,
// as closing it waits out the buffers SDL and the sound server hold. There
// is no way back.
void EndSoundOutput();

// The system alert: a short tone (0.1 s) mixed over whatever plays; the call
// does not wait for it. A second alert starts the tone again. The output
// opens for it when channels exist (as it would for their first sound); with
// no channel at all the program makes no sound and the alert is silent, as
// it is on the null device and in a forked child.
void PlayAlertSound();
// Frames of the alert tone still to play (0 when none plays), for tests.
SInt32 AlertSoundFramesLeft();

}  // namespace mac
