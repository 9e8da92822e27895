// The input recorder: every keyboard and mouse question the game asks goes
// through one of the taps below. While a demo is recorded a tap returns the
// live answer and appends it to a bit stream; while one is played it returns
// the stored answer instead. The random seed is stored with the stream and
// put back for playback, so a replay repeats the recorded game exactly as
// long as the game asks the same questions in the same order.
//
// The stream: bit n is bit (7 - n % 8) of byte n / 8 (bytes fill from their
// most significant bit). A value of w bits at position p has its bit k (k = 0
// the least significant) at stream bit p + k. Values follow each other
// without padding.
//
// The saved form (resource type 'demo', big-endian): the ceil(length / 8)
// bytes of the stream (unused bits of the last byte 0), then `length` and
// `seed` as 32-bit numbers.
//
// Main thread only.
#pragma once

#include "platform/MacTypes.h"

constexpr UInt32 kDemoResType = mac::FourCC("demo");

// A saved record that is shorter than its 8-byte trailer or claims more bits
// than it holds.
constexpr OSErr kDemoDamagedErr = -4100;
// Save without a stream.
constexpr OSErr kDemoEmptyErr = -4101;

class Demo {
public:
    enum : SInt16 { kIdle = 0, kRecording = 1, kPlaying = 2, kStopped = 3 };

    Demo();
    ~Demo();
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    SInt16 GetState() const { return state; }
    // Back to idle; the stream, its length and its seed stay.
    void Reset();
    // Idle only: a new cleared stream of APPL.demoBufferSize + 8 bytes,
    // position 0, seed = mainSEED. No memory is fatal.
    void Record();
    // Idle only: plays the stream from position 0 and puts its seed into
    // mainSEED. Without a stream: fatal.
    void Play();
    // Reserved for stepping a playback; does nothing.
    void Advance();
    // Recording or playing: stopped (a recording's length is its position).
    void Stop();

    // The share of the buffer used, position x 100 / (demo size x 8 - 64).
    SInt8 PercentUsed() const;
    UInt32 KilobytesUsed() const { return position / 8192; }

    // Stops, then writes the saved form as resource 'demo' `id` (replacing
    // one with that ID) in the current file. 0 or the error.
    OSErr Save(SInt16 id, const unsigned char* name);
    // The same under the lowest free 'demo' ID from 128 up.
    OSErr Save(const unsigned char* name);
    // Takes the stream of resource 'demo' `id` of the current file; always
    // ends idle. Missing or damaged: no stream is kept and the error is
    // returned (a missing resource is not reported).
    OSErr Load(SInt16 id);
    // Finds the 'demo' of that name in the resource chain, makes the file that
    // holds it the current file and loads it by its ID.
    OSErr Load(const unsigned char* name);

    // The saved form of the stream as a new Ptr block (null without a stream
    // or memory); Save writes it.
    Ptr MakeRecord() const;
    // Takes a saved form from bytes (copied): refuses fewer than 8 bytes, a
    // bit count above (size - 8) x 8 and more bytes than any recording holds
    // with kDemoDamagedErr, keeping no stream. Always ends idle.
    OSErr ReadRecord(const void* data, SInt32 size);

    SInt16 state;     // kIdle, kRecording, kPlaying, kStopped
    UInt32 position;  // bit position of the next read or write
    UInt32 seed;      // mainSEED when the recording started, or the loaded one
    UInt32 length;    // valid bits: set when a recording stops, or loaded
    UInt8* buffer;    // the stream (a Ptr block)
    UInt32 capacity;  // bits a recording may write into the buffer
};

extern Demo mainDEMO;

// Taps on mainDEMO. Each takes its live answer first (so key presses and
// mouse movement are consumed the same way in every state), then, while
// recording, stores it, or while playing, replaces it by the stored one.
// Idle or stopped, the live answer is returned.
UInt8 DemoBit(UInt8 b);
SInt8 DemoChar(SInt8 c);
SInt16 DemoShort(SInt16 s);
SInt32 DemoLong(SInt32 l);
// One press of key number n (TaskKey).
UInt8 DemoKey(SInt16 n);
// The mouse button.
UInt8 DemoButton();
// The current event's modifiers are exactly m.
UInt8 DemoModifier(SInt32 m);
// The current event is an auto-key of key code k.
UInt8 DemoAuto(SInt32 k);
// The current event is a key-down of key code a with modifiers b.
UInt8 DemoEvent(SInt32 a, SInt32 b);
// The mouse in local coordinates, into *p (h, then v).
void DemoMouse(Point* p);
// The mouse movement since the last call (h, then v).
Point DemoMouseDelta();
// A click in the window and where (x, y, then the click bit); the three go
// into the stream together or not at all.
UInt8 DemoClick(SInt16* x, SInt16* y);
