// The input recorder: the bit stream and its saved form, the recorder's
// states, the full buffer, running out of stream, and recording then
// replaying scripted keys and mouse.
#include "engine/app/Demo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/Events.h"
#include "engine/app/Keys.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/ResourceData.h"
#include "tests/engine/ResourceFileFixture.h"
#include "platform/Events.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

namespace {

using enginefiletest::Bytes;

int prefsSaves = 0;
int prefsRestores = 0;
int demoSaves = 0;
void CountPrefsSave() { ++prefsSaves; }
void CountPrefsRestore() { ++prefsRestores; }
UInt8 CountDemoSave()
{
    ++demoSaves;
    return 1;
}

using filetest::Text;

class DemoTest : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        saved = APPL;
        APPL.demoBufferSize = 100000;
        APPL.saveDemo = nullptr;
        APPL.saveDemoPrefs = CountPrefsSave;
        APPL.restoreDemoPrefs = CountPrefsRestore;
        prefsSaves = prefsRestores = demoSaves = 0;
        Clear();
        mac::ResetEventsForTesting();
        FlushTaskKeys();
    }
    void TearDown() override
    {
        Clear();
        APPL = saved;
        mac::ResetEventsForTesting();
        FlushTaskKeys();
        ResourceFileTest::TearDown();
    }
    // No stream, idle, at the start.
    static void Clear()
    {
        mainDEMO.ReadRecord(nullptr, 0);
        mainDEMO.position = mainDEMO.length = 0;
    }

    static Bytes Stream(UInt32 bytes) { return Bytes(mainDEMO.buffer, mainDEMO.buffer + bytes); }

    static Bytes SavedForm()
    {
        Ptr p = mainDEMO.MakeRecord();
        Bytes bytes(p, p + mac::GetPtrSize(p));
        mac::DisposePtr(p);
        return bytes;
    }

    ApplInfo saved;
};

// One tap of a scripted sequence: which tap and the value it is given.
struct Op {
    int width;  // 1, 8, 16, 32
    SInt32 value;
};

// The tap of that width with a live value; its answer widened.
SInt32 Apply(const Op& op, SInt32 live)
{
    switch (op.width) {
    case 1: return DemoBit(UInt8(live));
    case 8: return DemoChar(SInt8(live));
    case 16: return DemoShort(SInt16(live));
    default: return DemoLong(live);
    }
}

// --- the bit stream ------------------------------------------------------------

TEST_F(DemoTest, ValuesAreStoredLeastSignificantBitFirstIntoBytesFilledFromTheTop)
{
    struct Case {
        const char* name;
        std::vector<Op> ops;
        UInt32 bits;
        Bytes stream;
        std::vector<SInt32> replayed;  // what playback answers (narrow values sign-extended)
    };
    const Case cases[] = {
        {"key press then -2", {{1, 1}, {16, -2}}, 17, {0xBF, 0xFF, 0x80}, {1, -2}},
        {"chars", {{8, 1}, {8, -128}, {8, 0x7F}}, 24, {0x80, 0x01, 0xFE}, {1, -128, 127}},
        {"long", {{32, 0x12345678}}, 32, {0x1E, 0x6A, 0x2C, 0x48}, {0x12345678}},
        {"unaligned short", {{1, 0}, {1, 1}, {16, 0x00FF}}, 18, {0x7F, 0xC0, 0x00}, {0, 1, 0xFF}},
        {"short 0x8001", {{16, SInt16(0x8001)}, {1, 1}}, 17, {0x80, 0x01, 0x80}, {-32767, 1}},
        {"bit takes the low bit only", {{1, 2}, {1, 3}}, 2, {0x40}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainSEED = 0x01020304;
        mainDEMO.Record();
        for (const Op& op : c.ops) Apply(op, op.value);
        mainDEMO.Stop();
        EXPECT_EQ(mainDEMO.length, c.bits);
        EXPECT_EQ(Stream(UInt32(c.stream.size())), c.stream);

        // The saved form: the stream bytes, then length and seed big-endian.
        Bytes expected = c.stream;
        for (UInt32 v : {c.bits, 0x01020304u})
            for (int shift = 24; shift >= 0; shift -= 8) expected.push_back(UInt8(v >> shift));
        EXPECT_EQ(SavedForm(), expected);

        // Playback answers the stored values whatever the live ones are.
        mainDEMO.Reset();
        mainSEED = 99;
        mainDEMO.Play();
        EXPECT_EQ(mainSEED, 0x01020304u);
        std::vector<SInt32> got;
        for (const Op& op : c.ops) got.push_back(Apply(op, 0x5A5A5A5A));
        EXPECT_EQ(got, c.replayed);
        EXPECT_EQ(mainDEMO.position, c.bits);
        mainDEMO.Stop();
        mainDEMO.Reset();
    }
}

TEST_F(DemoTest, PlaybackThatNeedsMoreBitsThanAreLeftStopsAndAnswersLive)
{
    // 15 recorded one-bits; a 16-bit question finds one bit too few.
    struct Case {
        int recordedBits;
        bool stops;
    };
    for (const Case& c : {Case{15, true}, Case{16, false}}) {
        SCOPED_TRACE(c.recordedBits);
        mainDEMO.Record();
        for (int i = 0; i < c.recordedBits; ++i) DemoBit(1);
        mainDEMO.Stop();
        mainDEMO.Reset();
        mainDEMO.Play();
        const SInt16 answer = DemoShort(-5);
        if (c.stops) {
            EXPECT_EQ(answer, -5);
            EXPECT_EQ(mainDEMO.GetState(), Demo::kStopped);
            EXPECT_EQ(mainDEMO.position, 0u);
            EXPECT_EQ(prefsRestores, 2);  // the recording's Stop and this one
            EXPECT_EQ(DemoBit(0), 0) << "stopped: live from here on";
        } else {
            EXPECT_EQ(answer, -1);
            EXPECT_EQ(mainDEMO.GetState(), Demo::kPlaying);
        }
        mainDEMO.Stop();
        mainDEMO.Reset();
        prefsRestores = 0;
    }
}

// --- states -----------------------------------------------------------------------

TEST_F(DemoTest, RecordAndPlayStartOnlyWhenIdleAndStopOnlyEndsARecordingOrPlayback)
{
    enum Action { kRecord, kPlay, kStop, kReset, kTap };
    struct Step {
        Action action;
        SInt16 state;
        UInt32 position;
        UInt32 length;
        int saves;     // save-demo-preferences hook calls so far
        int restores;  // restore-demo-preferences hook calls so far
    };
    mainSEED = 1234;
    const Step steps[] = {
        {kStop, Demo::kIdle, 0, 0, 0, 0},        {kRecord, Demo::kRecording, 0, 0, 1, 0},
        {kTap, Demo::kRecording, 32, 0, 1, 0},   {kPlay, Demo::kRecording, 32, 0, 1, 0},
        {kRecord, Demo::kRecording, 32, 0, 1, 0}, {kStop, Demo::kStopped, 32, 32, 1, 1},
        {kStop, Demo::kStopped, 32, 32, 1, 1},   {kRecord, Demo::kStopped, 32, 32, 1, 1},
        {kPlay, Demo::kStopped, 32, 32, 1, 1},   {kReset, Demo::kIdle, 32, 32, 1, 1},
        {kPlay, Demo::kPlaying, 0, 32, 2, 1},    {kRecord, Demo::kPlaying, 0, 32, 2, 1},
        {kTap, Demo::kPlaying, 32, 32, 2, 1},    {kStop, Demo::kStopped, 32, 32, 2, 2},
        {kReset, Demo::kIdle, 32, 32, 2, 2},     {kTap, Demo::kIdle, 32, 32, 2, 2},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(n++);
        switch (step.action) {
        case kRecord: mainDEMO.Record(); break;
        case kPlay: mainDEMO.Play(); break;
        case kStop: mainDEMO.Stop(); break;
        case kReset: mainDEMO.Reset(); break;
        case kTap: EXPECT_EQ(DemoLong(77), 77); break;
        }
        EXPECT_EQ(mainDEMO.GetState(), step.state);
        EXPECT_EQ(mainDEMO.position, step.position);
        EXPECT_EQ(mainDEMO.length, step.length);
        EXPECT_EQ(prefsSaves, step.saves);
        EXPECT_EQ(prefsRestores, step.restores);
    }
    EXPECT_EQ(mainDEMO.seed, 1234u);
}

TEST_F(DemoTest, RecordingTakesAClearedBufferOfTheDemoSizePlusTheTrailerAndTheSeed)
{
    mainDEMO.Record();
    DemoLong(-1);
    mainDEMO.Stop();
    mainDEMO.Reset();
    mainSEED = 0xCAFEF00D;
    mainDEMO.Record();  // replaces the old stream
    ASSERT_NE(mainDEMO.buffer, nullptr);
    ASSERT_EQ(mac::GetPtrSize(reinterpret_cast<Ptr>(mainDEMO.buffer)), 100008);
    EXPECT_EQ(Stream(100008), Bytes(100008, 0));
    EXPECT_EQ(mainDEMO.seed, 0xCAFEF00Du);
    EXPECT_EQ(mainDEMO.length, 0u) << "no length of the old stream survives";
}

TEST_F(DemoTest, ShareOfTheBufferUsed)
{
    struct Case {
        UInt32 position;
        SInt8 percent;
        UInt32 kilobytes;
    };
    const Case cases[] = {{0, 0, 0}, {7999, 0, 0}, {8191, 1, 0}, {8192, 1, 1}, {399968, 50, 48}, {799935, 99, 97}, {799936, 100, 97}};
    for (const Case& c : cases) {
        mainDEMO.position = c.position;
        EXPECT_EQ(mainDEMO.PercentUsed(), c.percent) << c.position;
        EXPECT_EQ(mainDEMO.KilobytesUsed(), c.kilobytes) << c.position;
    }
    APPL.demoBufferSize = 8;  // no usable bits: no division by zero
    EXPECT_EQ(mainDEMO.PercentUsed(), 0);
    mainDEMO.position = 0;
}

// --- the full buffer ---------------------------------------------------------------

TEST_F(DemoTest, AFullBufferEndsTheRecordingAndHandsItToTheSaveHookOrTellsThePlayer)
{
    for (bool hook : {false, true}) {
        SCOPED_TRACE(hook);
        APPL.saveDemo = hook ? CountDemoSave : nullptr;
        demoSaves = 0;
        mac::ReporterReset();
        mainDEMO.Record();
        for (int i = 0; i < 25000; ++i) DemoLong(i);  // exactly the 800000 bits of the buffer
        EXPECT_EQ(mainDEMO.GetState(), Demo::kRecording);
        EXPECT_EQ(mainDEMO.PercentUsed(), 100);
        EXPECT_EQ(mac::ReporterCount(), 0);

        EXPECT_EQ(DemoBit(1), 1) << "the value that does not fit is answered live";
        EXPECT_EQ(mainDEMO.GetState(), Demo::kStopped);
        EXPECT_EQ(mainDEMO.length, 800000u);
        EXPECT_EQ(Stream(100008)[100000], 0) << "not stored";
        EXPECT_EQ(demoSaves, hook ? 1 : 0);
        if (hook) {
            EXPECT_EQ(mac::ReporterCount(), 0);
        } else {
            ASSERT_EQ(mac::ReporterCount(), 1);
            EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Maximum demo recording time reached.");
        }
        EXPECT_EQ(DemoBit(0), 0);
        EXPECT_EQ(mac::ReporterCount(), hook ? 0 : 1) << "stopped: told once";

        // The whole recording plays back, then the stream is used up.
        mainDEMO.Reset();
        mainDEMO.Play();
        bool same = true;
        for (int i = 0; i < 25000; ++i) same = same && DemoLong(-1) == i;
        EXPECT_TRUE(same);
        EXPECT_EQ(DemoBit(1), 1);
        EXPECT_EQ(mainDEMO.GetState(), Demo::kStopped);
        mainDEMO.Reset();
    }
}

TEST_F(DemoTest, AClickIsStoredWholeOrEndsTheRecordingBeforeAnyOfItIsWritten)
{
    APPL.demoBufferSize = 5;  // 40 bits
    struct Case {
        int before;  // bits recorded before the click
        bool stored;
    };
    for (const Case& c : {Case{7, true}, Case{8, false}}) {
        SCOPED_TRACE(c.before);
        mac::ReporterReset();
        mainDEMO.Record();
        for (int i = 0; i < c.before; ++i) DemoBit(0);
        SInt16 x = -3, y = 9;
        EXPECT_EQ(DemoClick(&x, &y), 0);  // no mouse-down event: no click
        EXPECT_EQ(x, -3);
        EXPECT_EQ(y, 9);
        EXPECT_EQ(mainDEMO.GetState(), c.stored ? Demo::kRecording : Demo::kStopped);
        mainDEMO.Stop();
        EXPECT_EQ(mainDEMO.length, UInt32(c.before + (c.stored ? 33 : 0)));
        EXPECT_EQ(mac::ReporterCount(), c.stored ? 0 : 1);
        if (c.stored) {
            mainDEMO.Reset();
            mainDEMO.Play();
            for (int i = 0; i < c.before; ++i) DemoBit(1);
            x = y = 0;
            EXPECT_EQ(DemoClick(&x, &y), 0);
            EXPECT_EQ(x, -3);
            EXPECT_EQ(y, 9);
            EXPECT_EQ(mainDEMO.position, 40u);
            mainDEMO.Stop();
        }
        mainDEMO.Reset();
    }
}

TEST(DemoDeathTest, RecordWithoutMemoryAndPlayWithoutAStreamAreFatal)
{
    EXPECT_EXIT(
        {
            APPL.demoBufferSize = -1;
            mainDEMO.Record();
        },
        ::testing::ExitedWithCode(1), "Not enough memory for demo");
    EXPECT_EXIT(
        {
            mainDEMO.ReadRecord(nullptr, 0);
            mainDEMO.Play();
        },
        ::testing::ExitedWithCode(1), "Must load a demo first");
}

// --- the saved form ----------------------------------------------------------------

TEST_F(DemoTest, SavedDemoComesBackAndPlays)
{
    mainSEED = 0x0BADBEEF;
    mainDEMO.Record();
    DemoChar(-77);
    DemoBit(1);  // 9 bits
    ASSERT_EQ(mainDEMO.Save(130, "Nine"_p), mac::noErr);
    EXPECT_EQ(mainDEMO.GetState(), Demo::kStopped) << "saving stops the recorder";

    Handle h = mac::Get1Resource(kDemoResType, 130);
    ASSERT_NE(h, nullptr);
    const Bytes raw(*h, *h + mac::GetHandleSize(h));
    mac::ReleaseResource(h);
    // -77 = 0xB3 stored from its low bit (1100 1101), then the 1: 0xCD 0x80.
    EXPECT_EQ(raw, (Bytes{0xCD, 0x80, 0, 0, 0, 9, 0x0B, 0xAD, 0xBE, 0xEF}));

    // Unnamed saves go under the lowest free ID from 128 up.
    ASSERT_EQ(mainDEMO.Save(""_p), mac::noErr);
    ASSERT_EQ(mainDEMO.Save(""_p), mac::noErr);
    EXPECT_NE(mac::Get1Resource(kDemoResType, 128), nullptr);
    EXPECT_NE(mac::Get1Resource(kDemoResType, 129), nullptr);

    Reopen();
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName);
        Clear();
        mainDEMO.Record();  // a loaded demo always ends idle
        ASSERT_EQ(byName ? mainDEMO.Load("Nine"_p) : mainDEMO.Load(130), mac::noErr);
        EXPECT_EQ(mainDEMO.GetState(), Demo::kIdle);
        EXPECT_EQ(mainDEMO.length, 9u);
        EXPECT_EQ(mainDEMO.seed, 0x0BADBEEFu);
        mainSEED = 0;
        mainDEMO.Play();
        EXPECT_EQ(mainSEED, 0x0BADBEEFu);
        EXPECT_EQ(DemoChar(5), -77);
        EXPECT_EQ(DemoBit(0), 1);
        EXPECT_EQ(DemoBit(0), 0);
        EXPECT_EQ(mainDEMO.GetState(), Demo::kStopped);
        mainDEMO.Reset();
    }
}

TEST_F(DemoTest, LoadKeepsNoStreamForAMissingOrDamagedRecord)
{
    struct Case {
        const char* name;
        Bytes bytes;  // empty name: no resource at all
        OSErr err;
        UInt32 length;
    };
    const Case cases[] = {
        {"missing", {}, mac::resNotFound, 0},
        {"empty", {0}, kDemoDamagedErr, 0},
        {"7 bytes", {0, 0, 0, 0, 0, 0, 0}, kDemoDamagedErr, 0},
        {"trailer only, 0 bits", {0, 0, 0, 0, 0, 0, 0, 1}, mac::noErr, 0},
        {"trailer only, 1 bit", {0, 0, 0, 1, 0, 0, 0, 1}, kDemoDamagedErr, 0},
        {"2 bytes, 16 bits", {0xFF, 0xFF, 0, 0, 0, 16, 0, 0, 0, 1}, mac::noErr, 16},
        {"2 bytes, 17 bits", {0xFF, 0xFF, 0, 0, 0, 17, 0, 0, 0, 1}, kDemoDamagedErr, 0},
        {"2 bytes, 2^32-1 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1}, kDemoDamagedErr, 0},
    };
    SInt16 id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mac::ReporterReset();
        ++id;
        Bytes bytes = c.bytes;
        if (bytes == Bytes{0}) bytes.clear();  // a resource of no bytes
        if (c.err != mac::resNotFound) AddRaw(kDemoResType, id, "", bytes);
        mainDEMO.Record();
        EXPECT_EQ(mainDEMO.Load(id), c.err);
        EXPECT_EQ(mainDEMO.GetState(), Demo::kIdle);
        EXPECT_EQ(mainDEMO.buffer != nullptr, c.err == mac::noErr);
        EXPECT_EQ(mac::ReporterCount(), 0);
        if (c.err == mac::noErr) {
            EXPECT_EQ(mainDEMO.length, c.length);
            EXPECT_EQ(mainDEMO.seed, 1u);
        }
    }
    EXPECT_EQ(mainDEMO.Load("Nowhere"_p), mac::resNotFound);
    EXPECT_EQ(mainDEMO.buffer, nullptr);
}

// --- scripted input ----------------------------------------------------------------

// What the game asks in one tick: two keys, the button, the mouse movement.
struct TickAnswers {
    UInt8 space, a, button;
    Point delta;
    bool operator==(const TickAnswers& o) const
    {
        return space == o.space && a == o.a && button == o.button && delta.h == o.delta.h && delta.v == o.delta.v;
    }
};

TickAnswers AskTick()
{
    TickAnswers t;
    t.space = DemoKey(54);
    t.a = DemoKey(7);
    t.button = DemoButton();
    t.delta = DemoMouseDelta();
    return t;
}

TEST_F(DemoTest, RecordedKeysAndMouseReplayWhateverTheLiveInputIsUntilThePlaybackIsInterrupted)
{
    constexpr int kTicks = 40;
    mac::InjectMouseMotion(100, 80);
    mac::PumpEvents();
    GetMouseDelta();
    mainSEED = 4242;
    mainDEMO.Record();
    Point start{0, 0};
    DemoMouse(&start);
    EXPECT_EQ(start.h, 100);
    EXPECT_EQ(start.v, 80);

    std::vector<TickAnswers> recorded;
    SInt16 h = 100, v = 80;
    for (int tick = 0; tick < kTicks; ++tick) {
        // Space held on ticks 3-9, A tapped every 5th tick, the button held
        // on ticks 20-24, the mouse moving by varying steps.
        if (tick == 3) mac::InjectKey(mac::scan::Space, true);
        if (tick == 10) mac::InjectKey(mac::scan::Space, false);
        if (tick % 5 == 0) mac::InjectKey(mac::scan::A, true);
        if (tick % 5 == 1) mac::InjectKey(mac::scan::A, false);
        if (tick == 20) mac::InjectMouseButton(1, true, h, v);
        if (tick == 25) mac::InjectMouseButton(1, false, h, v);
        h = SInt16(h + tick % 7 - 3);
        v = SInt16(v + (tick % 3) * 2 - 1);
        mac::InjectMouseMotion(h, v);
        mac::PumpEvents();
        recorded.push_back(AskTick());
        SubRandom();
    }
    const UInt32 seedAfter = mainSEED;
    mainDEMO.Stop();
    EXPECT_EQ(mainDEMO.length, UInt32(32 + kTicks * 35));
    // The script reached the recorder: keys, button and movement all vary.
    int spaces = 0, as = 0, buttons = 0, moves = 0;
    for (const TickAnswers& t : recorded) {
        spaces += t.space;
        as += t.a;
        buttons += t.button;
        moves += t.delta.h != 0 || t.delta.v != 0;
    }
    EXPECT_EQ(spaces, 7);
    EXPECT_EQ(as, 8);
    EXPECT_EQ(buttons, 5);
    EXPECT_GT(moves, kTicks / 2);

    // Playback with different live input: A held, the mouse elsewhere.
    mainDEMO.Reset();
    mac::ResetEventsForTesting();
    FlushTaskKeys();
    mac::InjectKey(mac::scan::A, true);
    mac::InjectMouseMotion(5, 5);
    mac::PumpEvents();
    mainDEMO.Play();
    Point replayedStart{0, 0};
    DemoMouse(&replayedStart);
    EXPECT_EQ(replayedStart.h, 100);
    EXPECT_EQ(replayedStart.v, 80);
    const int interruptAt = kTicks - 5;
    for (int tick = 0; tick < interruptAt; ++tick) {
        mac::InjectMouseMotion(SInt16(5 + tick), 5);
        mac::PumpEvents();
        EXPECT_TRUE(AskTick() == recorded[size_t(tick)]) << tick;
        SubRandom();
    }

    // A key during playback: the game interrupts it by putting the recorder
    // back to idle; from then on every tap answers live and nothing is read.
    mac::InjectKey(mac::scan::Space, true);
    mac::PumpEvents();
    EXPECT_TRUE(AnyKey());
    mainDEMO.Reset();
    const UInt32 at = mainDEMO.position;
    const TickAnswers live = AskTick();
    EXPECT_EQ(live.space, 1);
    EXPECT_EQ(live.a, 1);
    EXPECT_EQ(mainDEMO.position, at);

    // Played to the end instead, the seed follows the recording's.
    mainDEMO.Play();
    DemoMouse(&replayedStart);
    for (int tick = 0; tick < kTicks; ++tick) {
        EXPECT_TRUE(AskTick() == recorded[size_t(tick)]) << tick;
        SubRandom();
    }
    EXPECT_EQ(mainSEED, seedAfter);
    EXPECT_EQ(mainDEMO.GetState(), Demo::kPlaying);
    AskTick();
    EXPECT_EQ(mainDEMO.GetState(), Demo::kStopped);
}

}  // namespace
