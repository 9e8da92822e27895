// The song format, its loader and the sequencer: note pitches, the 'song'
// reader, event decoding, loops, releases, bounce and fades on songs built in
// memory, and a four-track song loaded from a resource file and played
// headless, note by note against the tick arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/Sound.h"
#include "tests/engine/ResourceFileFixture.h"

namespace {

using enginefiletest::Bytes;

struct Event {
    UInt8 timing;  // duration and level
    UInt8 note;    // 0 rest, 1 hold, else a note
};

// A 'song' resource image: every track "( none )", one voice, no loops.
Bytes SongResource(SInt8 tempo)
{
    Bytes b(kSongResourceSize, 0);
    for (int t = 0; t < 4; ++t) {
        const char* none = "( none )";
        b[256 * t] = UInt8(std::strlen(none));
        std::memcpy(&b[256 * t + 1], none, std::strlen(none));
        b[1024 + t] = 1;
        mac::WriteBE16(&b[1036 + 2 * t], 65535);
        mac::WriteBE16(&b[1044 + 2 * t], 65535);
        b[1056 + t] = 1;
    }
    b[1052] = UInt8(tempo);
    return b;
}

void SetInstrumentName(Bytes& song, int track, const char* name)
{
    song[256 * track] = UInt8(std::strlen(name));
    std::memcpy(&song[256 * track + 1], name, std::strlen(name));
}

Bytes TrackResource(const std::vector<Event>& events)
{
    Bytes b;
    for (const Event& e : events) {
        b.push_back(e.timing);
        b.push_back(e.note);
    }
    return b;
}

// The preferences, once no music mixer runs.
AudioPrefs PrefsWithoutMusicMixer()
{
    DisposeMusicMixer();
    return audioPREFS;
}

// Starts a test without a music mixer and leaves the globals the sequencer
// reads as the test found them (a test that builds a mixer disposes of it).
class SongGlobals {
public:
    SongGlobals()
        : prefs(PrefsWithoutMusicMixer()), inited(m_mixerInited), rate(m_errorSize), soundRate(s_errorSize),
          chan(musicMixerCHAN), head(m_mixerHEAD)
    {
        errorSize = 0;
    }
    ~SongGlobals()
    {
        StopSong(nullptr, 1);
        activeSong = nullptr;
        for (MixerChannel& v : musicCHAN) v.Stop();
        audioPREFS = prefs;
        m_mixerInited = inited;
        m_errorSize = rate;
        s_errorSize = soundRate;
        musicMixerCHAN = chan;
        m_mixerHEAD = head;
        errorSize = 0;
    }

private:
    AudioPrefs prefs;
    UInt8 inited;
    UInt16 rate;
    UInt16 soundRate;
    mac::SndChannelPtr chan;
    mac::SndDoubleBufferHeader head;
};

// ---------------------------------------------------------------------------
// Pitch

TEST(NotePitch, FollowsTheStoredRatiosOctaveByOctave)
{
    SongGlobals globals;
    m_errorSize = 44100;
    const struct {
        SInt16 note;
        SInt32 pitch;
    } cases[] = {
        {60, 44100},
        {72, 88200},
        {84, 176400},
        {36, 11025},
        {48, 22050},
        {69, SInt32(44100 * 1.6818)},
        {57, SInt32(44100 * 0.8409)},
        {81, SInt32(44100 * 1.6818 * 2)},
        {45, SInt32(44100 * 0.8409 / 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(GetNotePitch(c.note), c.pitch) << "note " << c.note;
}

TEST(NotePitch, TakesTheRateOfTheMixerThatRunsAndKeepsIt)
{
    SongGlobals globals;
    m_errorSize = 0;
    s_errorSize = 0;
    EXPECT_EQ(GetNotePitch(60), 0);
    s_errorSize = 22050;
    EXPECT_EQ(GetNotePitch(72), 44100);
    s_errorSize = 11025;  // cached until a mixer is torn down
    EXPECT_EQ(GetNotePitch(60), 22050);
}

TEST(NotePitch, NotesFarOutsideTheOctavesGiveNoPitch)
{
    SongGlobals globals;
    m_errorSize = 44100;
    EXPECT_EQ(GetNotePitch(143), SInt32(44100 * 1.8877 * 64));
    EXPECT_EQ(GetNotePitch(-400), 0);
    EXPECT_EQ(GetNotePitch(900), 0);
}

// ---------------------------------------------------------------------------
// The 'song' reader

TEST(SongInfo, ReadsEveryFieldBigEndian)
{
    Bytes b = SongResource(49);
    SetInstrumentName(b, 2, "Bass");
    b[1025] = 3;
    b[1029] = UInt8(-5);
    b[1033] = 7;
    mac::WriteBE16(&b[1038], 0x0102);
    mac::WriteBE16(&b[1046], 0x0304);
    b[1053] = UInt8(-12);
    b[1057] = 0;
    DAZAVavu song;
    ASSERT_EQ(ReadSongInfo(&song, b.data(), mac::Size(b.size())), mac::noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(song.instrumentName[2] + 1), song.instrumentName[2][0]), "Bass");
    EXPECT_EQ(song.voiceCount[1], 3);
    EXPECT_EQ(song.transpose[1], -5);
    EXPECT_EQ(song.releaseSpeed[1], 7);
    EXPECT_EQ(song.loopStart[1], 0x0102);
    EXPECT_EQ(song.loopEnd[1], 0x0304);
    EXPECT_EQ(song.loopStart[0], 65535);
    EXPECT_EQ(song.tempo, 49);
    EXPECT_EQ(song.songTranspose, -12);
    EXPECT_EQ(song.trackEnabled[0], 1);
    EXPECT_EQ(song.trackEnabled[1], 0);
}

TEST(SongInfo, KeepsVoiceCountsAndTempoInsideWhatCanPlay)
{
    const struct {
        UInt8 voices;
        SInt8 tempo;
        UInt8 wantVoices;
        SInt8 wantTempo;
    } cases[] = {{0, 113, 1, 113}, {4, 120, 4, 113}, {9, 127, 4, 113}, {2, -20, 2, -20}};
    for (const auto& c : cases) {
        Bytes b = SongResource(c.tempo);
        b[1024] = c.voices;
        DAZAVavu song;
        ASSERT_EQ(ReadSongInfo(&song, b.data(), mac::Size(b.size())), mac::noErr);
        EXPECT_EQ(song.voiceCount[0], c.wantVoices) << int(c.voices);
        EXPECT_EQ(song.tempo, c.wantTempo) << int(c.tempo);
    }
}

TEST(SongInfo, RefusesTooFewBytes)
{
    Bytes b = SongResource(49);
    DAZAVavu song;
    EXPECT_EQ(ReadSongInfo(&song, b.data(), kSongResourceSize - 1), mac::paramErr);
    EXPECT_EQ(ReadSongInfo(&song, nullptr, kSongResourceSize), mac::paramErr);
    EXPECT_EQ(song.voiceCount[0], 0);  // nothing was read
}

// ---------------------------------------------------------------------------
// Loading from a resource file

class SongLoading : public enginefiletest::ResourceFileTest {};

TEST_F(SongLoading, ReadsTheFourTracksNamedAfterTheSong)
{
    SongGlobals globals;
    Bytes info = SongResource(49);
    info[1046] = 0x00;  // track 1 loops back from event 2
    info[1047] = 0x02;
    SetInstrumentName(info, 1, "( NONE )");  // "none" in any case
    AddRaw(mac::FourCC("song"), 128, "Tune", info);
    AddRaw(mac::FourCC("trac"), 128, "Tune0", TrackResource({{10, 62}, {100, 0}}));
    Bytes odd = TrackResource({{48, 70}, {1, 1}, {2, 60}});
    odd.push_back(0x55);  // a trailing byte is no event
    AddRaw(mac::FourCC("trac"), 129, "Tune1", odd);
    AddRaw(mac::FourCC("trac"), 131, "Tune3", TrackResource({{5, 5}}));

    DAZAVavu song;
    LoadSong(&song, "Tune"_p);
    ASSERT_EQ(song.loaded, 1);
    EXPECT_EQ(song.tracks[0].eventCount, 2);
    EXPECT_EQ(song.tracks[1].eventCount, 3);
    EXPECT_EQ(song.tracks[2].eventCount, 0);
    EXPECT_EQ(song.tracks[2].events, nullptr);
    EXPECT_EQ(song.tracks[3].eventCount, 1);
    EXPECT_EQ(std::memcmp(song.tracks[1].events, odd.data(), 6), 0);
    EXPECT_EQ(song.loopEnd[1], 2);
    for (const SongTrack& t : song.tracks) EXPECT_EQ(t.hasInstrument, 0);
    EXPECT_EQ(song.volumeLeft, 256);
    EXPECT_EQ(song.tracks[0].mixRight, 256);
    EXPECT_EQ(song.pitchCount, 0);

    // Loading again replaces the notes; disposing frees them.
    const long blocks = mac::LiveBlockCount();
    LoadSong(&song, "Tune"_p);
    EXPECT_EQ(mac::LiveBlockCount(), blocks);
    DisposeSong(&song);
    EXPECT_EQ(song.loaded, 0);
    EXPECT_EQ(song.tracks[0].events, nullptr);
    EXPECT_EQ(mac::LiveBlockCount(), blocks - 3);
}

TEST_F(SongLoading, AMissingOrShortSongResourceEndsTheProgram)
{
    DAZAVavu song;
    EXPECT_EXIT(LoadSong(&song, "Absent"_p), ::testing::ExitedWithCode(1), "LoadSongInfo\\(\\)");
    Bytes shortInfo = SongResource(49);
    shortInfo.resize(1000);
    AddRaw(mac::FourCC("song"), 128, "Short", shortInfo);
    EXPECT_EXIT(LoadSong(&song, "Short"_p), ::testing::ExitedWithCode(1), "too short.*LoadSongInfo\\(\\)");
}

// ---------------------------------------------------------------------------
// The sequencer on songs built in memory

// A silent 8-bit sound of `frames` frames at `rate` Hz, as the loader leaves
// one: a native standard header followed by the samples.
Handle SilentSound(UInt32 frames = 256, UInt32 rate = 44100)
{
    Handle h = mac::NewHandleClear(mac::kStandardSoundHeaderSize + mac::Size(frames));
    auto* header = reinterpret_cast<mac::SoundHeader*>(*h);
    header->length = frames;
    header->sampleRate = rate << 16;
    header->encode = mac::stdSH;
    header->baseFrequency = 60;
    return h;
}

void GiveInstrument(SongTrack& track)
{
    track.sound.sampleHandle = SilentSound();
    track.hasInstrument = track.instrumentReady = track.instrumentFound = 1;
}

void SetEvents(SongTrack& track, const std::vector<Event>& events)
{
    if (track.events) mac::DisposePtr(reinterpret_cast<Ptr>(track.events));
    const Bytes bytes = TrackResource(events);
    Ptr block = mac::NewPtrClear(mac::Size(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    track.events = reinterpret_cast<UInt16*>(block);
    track.eventCount = UInt16(events.size());
}

// Events of one tick each whose note byte tells their index (2, 3, 4 ...).
std::vector<Event> Numbered(int count)
{
    std::vector<Event> events;
    for (int i = 0; i < count; ++i) events.push_back({1, UInt8(i + 2)});
    return events;
}

class Sequencer : public ::testing::Test {
protected:
    void SetUp() override
    {
        audioPREFS.musicOn = 1;
        audioPREFS.sampRate = kRate44100;
        m_mixerInited = 1;  // a mixer without a channel: nothing mixes
        m_errorSize = 44100;
        musicMixerCHAN = nullptr;
        m_mixerHEAD.dbhSampleRate = kRate44100;
        m_mixerHEAD.dbhDoubleBack = nullptr;
        song.loaded = 1;
        song.tempo = 113;  // every counted unit is a tick
        song.voiceCount[0] = 1;
        song.trackEnabled[0] = 1;
        for (int t = 0; t < 4; ++t) song.loopStart[t] = song.loopEnd[t] = 65535;
        GiveInstrument(song.tracks[0]);
    }

    // Runs ticks while track 0 plays; the index of the event each one read
    // (the events last one tick each).
    std::vector<int> Played(int ticks)
    {
        std::vector<int> order;
        for (int i = 0; i < ticks; ++i) {
            BufferPlayer(1);
            if (!song.tracks[0].trackPlaying) break;
            order.push_back(tempPART[1] - 2);
        }
        return order;
    }

    SongGlobals globals;
    DAZAVavu song;
};

std::vector<int> Range(int from, int to)
{
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(Sequencer, TickLengthFollowsTempoAndThePreferredRate)
{
    SetEvents(song.tracks[0], {{48, 60}});
    song.tempo = 49;
    const struct {
        UInt32 rate;
        SInt32 units;
    } cases[] = {{kRate44100, 4096}, {kRate22050, 2048}};
    for (const auto& c : cases) {
        audioPREFS.sampRate = c.rate;
        PlaySong(&song, 0);
        BufferPlayer(1);  // the first unit is a tick
        EXPECT_EQ(driverTIME, c.units);
        BufferPlayer(c.units + 1);  // the wait, then the next tick
        EXPECT_EQ(driverTIME, c.units);
        EXPECT_EQ(song.tracks[0].ticksLeft, 46);
    }
}

TEST_F(Sequencer, EventsCarryDurationAndLevel)
{
    // 100: level 2 and 6 ticks; 48: 48 ticks, amplitude kept; 0: one tick.
    SetEvents(song.tracks[0], {{100, 60}, {48, 60}, {0, 60}, {1, 60}});
    PlaySong(&song, 0);
    BufferPlayer(1);
    EXPECT_EQ(song.tracks[0].amplitude, 128);
    EXPECT_EQ(musicCHAN[0].amplitude, 128);
    EXPECT_EQ(song.tracks[0].ticksLeft, 5);
    BufferPlayer(6);
    EXPECT_EQ(song.tracks[0].position, 2);
    EXPECT_EQ(song.tracks[0].ticksLeft, 47);
    EXPECT_EQ(musicCHAN[0].amplitude, 128);
    BufferPlayer(48);
    EXPECT_EQ(song.tracks[0].position, 3);
    BufferPlayer(1);  // the event of no length lasted one tick
    EXPECT_EQ(song.tracks[0].position, 4);
}

TEST_F(Sequencer, NotesPickTheirPitchFromTheEventAndTranspositions)
{
    SetEvents(song.tracks[0], {{1, 58}, {1, 58}, {1, 58}});
    song.transpose[0] = 12;
    song.songTranspose = -12;
    PlaySong(&song, 0);
    musicCHAN[0].soundRate = 44100;
    BufferPlayer(1);  // note 60 at the sample's own rate: one frame a frame
    EXPECT_EQ(musicCHAN[0].step, 44100);
    EXPECT_EQ(musicCHAN[0].phase, 0);
    EXPECT_EQ(musicCHAN[0].sustainLoop, 1);

    NewPitchList(&song, 2);
    song.pitchList[0] = 0;
    song.pitchList[1] = 24;
    song.pitchEntry[0] = song.pitchList + 1;  // replaces the song's transposition
    BufferPlayer(1);
    EXPECT_EQ(musicCHAN[0].step, 44100 * 8);
    // A high note at a high sample rate: the product passes 32 bits.
    musicCHAN[0].soundRate = 96000;
    song.transpose[0] = 36;
    BufferPlayer(1);
    EXPECT_EQ(musicCHAN[0].step, SInt32((SInt64(44100 * 32 / 2) * (96000 / 2)) / 44100 * 4));
}

TEST_F(Sequencer, LoopsRunUntilStoppedOrNever)
{
    const struct {
        UInt16 loopStart, loopEnd;
        UInt8 loop;
        int stopLoopAfter;  // ticks before StopLoop; -1 never
        int ticks;
        std::vector<int> order;
    } cases[] = {
        {4, 9, 1, -1, 26, Join({Range(0, 9), Range(4, 9), Range(4, 9), Range(4, 7)})},
        {4, 9, 1, 13, 30, Join({Range(0, 9), Range(4, 11)})},
        {4, 9, 0, -1, 30, Range(0, 11)},
        {65535, 65535, 1, -1, 30, Range(0, 11)},
        {4, 65535, 1, -1, 30, Range(0, 11)},
    };
    for (const auto& c : cases) {
        SetEvents(song.tracks[0], Numbered(12));
        song.loopStart[0] = c.loopStart;
        song.loopEnd[0] = c.loopEnd;
        PlaySong(&song, c.loop);
        std::vector<int> order;
        if (c.stopLoopAfter >= 0) {
            order = Played(c.stopLoopAfter);
            StopLoop(&song);
            EXPECT_EQ(song.loopFlag, 0);
        }
        const std::vector<int> rest = Played(c.ticks - int(order.size()));
        order.insert(order.end(), rest.begin(), rest.end());
        EXPECT_EQ(order, c.order) << c.loopStart << ".." << c.loopEnd << " loop " << int(c.loop);
    }
}

TEST_F(Sequencer, LoopsAdvanceThePitchListEachPass)
{
    SetEvents(song.tracks[0], Numbered(3));
    song.loopStart[0] = 0;
    song.loopEnd[0] = 2;
    NewPitchList(&song, 3);
    PlaySong(&song, 1);
    std::vector<int> entries;
    for (int pass = 0; pass < 4; ++pass) {
        BufferPlayer(3);
        entries.push_back(int(song.pitchEntry[0] - song.pitchList));
    }
    EXPECT_EQ(entries, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(Sequencer, ALoopStartPastTheEventsEndsTheTrack)
{
    SetEvents(song.tracks[0], Numbered(3));
    song.loopStart[0] = 40;
    song.loopEnd[0] = 2;
    PlaySong(&song, 1);
    EXPECT_EQ(Played(10), Range(0, 2));
    EXPECT_EQ(song.tracks[0].trackPlaying, 0);
}

TEST_F(Sequencer, JumpLoopStartsAfterTheLoopsWithoutLooping)
{
    SetEvents(song.tracks[0], Numbered(12));
    song.loopStart[0] = 4;
    song.loopEnd[0] = 9;
    JumpLoop(&song);
    ASSERT_EQ(activeSong, &song);
    EXPECT_EQ(song.tracks[0].looping, 0);
    EXPECT_EQ(Played(5), Range(10, 11));

    // Playing, the song jumps too; once jumped, a second call does nothing.
    PlaySong(&song, 1);
    EXPECT_EQ(Played(3), Range(0, 2));
    JumpLoop(&song);
    EXPECT_EQ(Played(1), Range(10, 10));
    JumpLoop(&song);
    EXPECT_EQ(Played(1), Range(11, 11));

    // A loop ending on the last event leaves nothing to jump to.
    StopSong(&song, 1);
    song.loopEnd[0] = 11;
    JumpLoop(&song);
    EXPECT_EQ(activeSong, nullptr);
}

TEST_F(Sequencer, RestsAndNewNotesReleaseWithTheReleaseSpeed)
{
    const UInt8 speeds[] = {5, 0};
    for (UInt8 speed : speeds) {
        song.releaseSpeed[0] = speed;
        song.voiceCount[0] = 2;
        SetEvents(song.tracks[0], {{1, 60}, {1, 1}, {1, 62}, {1, 0}});
        PlaySong(&song, 0);
        BufferPlayer(1);  // note on voice 0
        EXPECT_EQ(musicCHAN[0].sustainLoop, 1);
        BufferPlayer(1);  // hold: voice 0 goes on
        EXPECT_EQ(musicCHAN[0].fadeStep, 0);
        EXPECT_EQ(musicCHAN[0].sustainLoop, 1);
        BufferPlayer(1);  // next note on voice 1; voice 0 lets go
        EXPECT_EQ(musicCHAN[1].fadeStep, 0);
        EXPECT_EQ(musicCHAN[0].fadeStep, speed);
        BufferPlayer(1);  // rest: voice 0 again, released without its loop
        EXPECT_EQ(musicCHAN[0].fadeStep, speed);
        EXPECT_EQ(musicCHAN[0].sustainLoop, 0);
        EXPECT_EQ(musicCHAN[1].fadeStep, speed);
        BufferPlayer(1);  // the end: both voices released, the track stops
        EXPECT_EQ(musicCHAN[1].sustainLoop, 0);
        EXPECT_EQ(song.tracks[0].trackPlaying, 0);
    }
}

TEST_F(Sequencer, BounceAlternatesLeftAndRight)
{
    SetEvents(song.tracks[0], {{1, 60}, {1, 60}, {1, 60}});
    song.TrackVolume(0, 256, 64);
    song.BounceStereo(1, 0, 0, 0);
    PlaySong(&song, 0);
    std::vector<std::pair<int, int>> sides;
    for (int i = 0; i < 3; ++i) {
        BufferPlayer(1);
        sides.emplace_back(musicCHAN[0].leftVolume, musicCHAN[0].rightVolume);
    }
    EXPECT_EQ(sides, (std::vector<std::pair<int, int>>{{256, 64}, {64, 256}, {256, 64}}));
}

TEST_F(Sequencer, VolumesScaleByTheSongVolume)
{
    SetEvents(song.tracks[0], {{1, 60}, {1, 60}});
    song.TrackVolume(0, 256, 128);
    PlaySong(&song, 0);
    BufferPlayer(1);
    SetSongVolume(&song, 128, -40, 0);
    EXPECT_EQ(song.volumeRight, 0);
    EXPECT_EQ(musicCHAN[0].leftVolume, 128);
    EXPECT_EQ(musicCHAN[0].rightVolume, 0);
    EXPECT_EQ(song.tracks[0].mixLeft, 128);
    SetSongVolume(&song, 256, 256, 0);
    BufferPlayer(1);
    EXPECT_EQ(musicCHAN[0].rightVolume, 128);
}

TEST_F(Sequencer, FadeEndsOnItsTarget)
{
    SetEvents(song.tracks[0], {{48, 60}});
    PlaySong(&song, 0);
    FadeSong(&song, 8, 0);
    ASSERT_EQ(song.fading, 1);
    for (int i = 0; i < 31; ++i) BufferPlayer(1);
    EXPECT_EQ(song.volumeLeft, 8);
    EXPECT_EQ(song.volumeRight, 8);
    EXPECT_EQ(song.fading, 1);
    BufferPlayer(1);
    EXPECT_EQ(song.volumeLeft, 0);
    EXPECT_EQ(song.fading, 0);

    // Up again; a fade to where the song is does nothing; speed 0 jumps.
    FadeSong(&song, 100, 256);
    EXPECT_EQ(song.fadeStep, 100);
    for (int i = 0; i < 3; ++i) BufferPlayer(1);
    EXPECT_EQ(song.volumeLeft, 256);
    EXPECT_EQ(song.fading, 0);
    FadeSong(&song, 8, 256);
    EXPECT_EQ(song.fading, 0);
    FadeSong(&song, 0, 64);
    BufferPlayer(1);
    EXPECT_EQ(song.volumeRight, 64);
    EXPECT_EQ(song.fading, 0);
    // Speeds above a signed byte keep their direction.
    FadeSong(&song, 200, 0);
    EXPECT_EQ(song.fadeStep, -127);
}

TEST_F(Sequencer, StopSongWaitsForAFadeOnlyWhileBuffersAreMixed)
{
    SetEvents(song.tracks[0], {{48, 60}});
    PlaySong(&song, 0);
    FadeSong(&song, 8, 0);
    BufferPlayer(1);
    StopSong(&song, 0);  // no stream mixes: the fade ends at once
    EXPECT_EQ(activeSong, nullptr);
    EXPECT_EQ(song.fading, 0);
    EXPECT_EQ(song.volumeLeft, 0);
    EXPECT_EQ(song.playing, 0);
    EXPECT_EQ(song.tracks[0].finished, 1);
}

TEST_F(Sequencer, PlaySongRefusals)
{
    SetEvents(song.tracks[0], {{1, 60}});
    EXPECT_EXIT(PlaySong(nullptr, 0), ::testing::ExitedWithCode(1), "Tried to play a \"nil\" song!");
    song.tracks[0].instrumentFound = 0;
    EXPECT_EXIT(PlaySong(&song, 0), ::testing::ExitedWithCode(1), "Instrument not found\\.");
    song.tracks[0].instrumentFound = 1;
    song.trackEnabled[0] = 0;
    EXPECT_EXIT(PlaySong(&song, 0), ::testing::ExitedWithCode(1), "Song couldn't play\\.");

    // Not loaded, or music off: nothing happens.
    song.trackEnabled[0] = 1;
    song.loaded = 0;
    PlaySong(&song, 0);
    EXPECT_EQ(activeSong, nullptr);
    song.loaded = 1;
    audioPREFS.musicOn = 0;
    PlaySong(&song, 0);
    EXPECT_EQ(activeSong, nullptr);
}

TEST_F(Sequencer, TracksFinishWhenTheirVoicesFallSilent)
{
    SetEvents(song.tracks[0], {{1, 60}});
    PlaySong(&song, 0);
    EXPECT_EQ(song.playing, 1);
    BufferPlayer(2);  // the note, then the end of the events
    EXPECT_EQ(song.tracks[0].trackPlaying, 0);
    for (MixerChannel& v : musicCHAN) v.Stop();
    BufferPlayer(1);
    EXPECT_EQ(song.tracks[0].finished, 1);
    EXPECT_EQ(song.playing, 0);
    EXPECT_EQ(activeSong, &song);  // active until stopped
}

TEST_F(Sequencer, CompactSongsMovesOnlyInstrumentsAndStopsTheSong)
{
    SetEvents(song.tracks[0], {{48, 60}});
    SndCommand2& instrument = song.tracks[0].sound;
    instrument.instrument = 1;
    std::memset(*instrument.sampleHandle + mac::kStandardSoundHeaderSize, 0x42, 16);
    SndCommand2 effect;
    effect.sampleHandle = SilentSound();
    soundLIST.AddLastItem(&instrument);
    soundLIST.AddLastItem(&effect);
    PlaySong(&song, 0);
    BufferPlayer(1);

    const Handle before = instrument.sampleHandle;
    const Handle effectBefore = effect.sampleHandle;
    CompactSongs();
    EXPECT_EQ(activeSong, nullptr);
    EXPECT_NE(instrument.sampleHandle, before);
    EXPECT_EQ(instrument.param2, reinterpret_cast<std::intptr_t>(*instrument.sampleHandle));
    EXPECT_EQ((*instrument.sampleHandle)[mac::kStandardSoundHeaderSize + 15], 0x42);
    EXPECT_EQ(mac::GetHandleSize(instrument.sampleHandle), mac::kStandardSoundHeaderSize + 256);
    EXPECT_EQ(effect.sampleHandle, effectBefore);
    DisposeSound(&effect);
}

// On a device that plays the stream, StopSong without `immediate` lets the
// fade run out buffer by buffer before it stops the song.
TEST(SongFade, StopSongWaitsForTheFadeWhileTheStreamPlays)
{
    SongGlobals globals;
    const bool wasManual = mac::SoundOutputManual();
    mac::SetSoundOutputManual(false);
    audioPREFS.musicOn = 1;
    audioPREFS.sampRate = kRate44100;
    audioPREFS.sampSize = 16;
    audioPREFS.stereo = 1;
    InitMusicMixer();
    ASSERT_EQ(m_mixerInited, 1);
    {
        DAZAVavu song;
        song.loaded = 1;
        song.tempo = 49;  // a tick every 4097 units, two buffers
        song.voiceCount[0] = 1;
        song.trackEnabled[0] = 1;
        song.loopStart[0] = song.loopEnd[0] = 65535;
        GiveInstrument(song.tracks[0]);
        SetEvents(song.tracks[0], Numbered(100));
        PlaySong(&song, 0);
        FadeSong(&song, 8, 0);
        StopSong(&song, 0);
        EXPECT_EQ(activeSong, nullptr);
        EXPECT_EQ(song.fading, 0);
        EXPECT_EQ(song.volumeLeft, 0);
        // The fade took 32 buffers at least, 16 ticks of one event each.
        EXPECT_GE(song.tracks[0].position, 16);
    }
    DisposeMusicMixer();
    mac::SetSoundOutputManual(wasManual);
}

// ---------------------------------------------------------------------------
// A four-track song from a resource file, played headless

// An 'snd ' resource: `frames` frames of a constant 8-bit level at `rate` Hz.
Bytes SndResource(UInt32 rate, UInt32 frames)
{
    Handle h = mac::NewHandleClear(200 + mac::Size(frames));
    SInt16 headerLen = 0;
    EXPECT_EQ(mac::SetupSndHeader(reinterpret_cast<mac::SndListHandle>(h), 1, rate << 16, 8, mac::FourCC("NONE"), 60,
                                  frames, &headerLen),
              mac::noErr);
    Bytes b(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + headerLen + frames);
    std::fill(b.begin() + headerLen, b.end(), UInt8(0x90));
    mac::DisposeHandle(h);
    return b;
}

class SongPlayback : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        mac::SetSoundOutputManual(true);
    }
    void TearDown() override
    {
        DisposeMusicMixer();
        mac::SetSoundOutputManual(false);
        ResourceFileTest::TearDown();
    }
    SongGlobals globals;
};

TEST_F(SongPlayback, FourTracksStartTheirNotesOnTheirTicks)
{
    // Tempo 100: a tick every 13 x 64 + 1 = 833 units, so several ticks fall
    // in one buffer of 2048 units. Every note plays at its sample's own rate
    // (note 60 at 44100 Hz, note 72 at 22050 Hz), one frame per output frame.
    constexpr UInt32 kFrames = 60000;
    Bytes info = SongResource(100);
    SetInstrumentName(info, 0, "Low");
    SetInstrumentName(info, 1, "High");
    SetInstrumentName(info, 2, "Low");
    SetInstrumentName(info, 3, "High");
    const UInt8 voices[4] = {2, 1, 4, 3};
    for (int t = 0; t < 4; ++t) info[1024 + t] = voices[t];
    info[1029] = 12;  // track 1 an octave up: note 72 on the half-rate sound
    info[1031] = 12;
    AddRaw(mac::FourCC("song"), 128, "Quartet", info);
    AddRaw(mac::FourCC("snd "), 128, "Low", SndResource(44100, kFrames));
    AddRaw(mac::FourCC("snd "), 129, "High", SndResource(22050, kFrames));
    // Note bytes are pitch - 2: 58 plays note 60. Rests and holds start nothing.
    const std::vector<Event> tracks[4] = {
        {{3, 58}, {3, 58}, {4, 58}, {3, 58}, {6, 58}},
        {{5, 58}, {1, 1}, {5, 58}, {6, 0}, {5, 58}},
        {{4, 58}, {3, 58}, {3, 58}, {5, 58}, {3, 58}},
        {{6, 1}, {3, 58}, {3, 58}, {3, 58}},
    };
    for (int t = 0; t < 4; ++t)
        AddRaw(mac::FourCC("trac"), SInt16(128 + t), "Quartet" + std::to_string(t), TrackResource(tracks[t]));

    // The expected starts, from the tick arithmetic: event i of a track comes
    // at the tick that sums the durations before it; tick k is at unit k x 833;
    // a buffer takes 2048 units; the note goes to the track's next voice.
    constexpr int kTickUnits = 13 * 64 + 1;
    constexpr int kBufferUnits = 2048;
    std::map<int, std::set<int>> expected;  // buffer -> voices started
    int lastBuffer = 0;
    for (int t = 0; t < 4; ++t) {
        int tick = 0, voice = 0;
        for (const Event& e : tracks[t]) {
            const int buffer = tick * kTickUnits / kBufferUnits;
            if (e.note >= 2) expected[buffer].insert(t * 4 + voice);
            if (e.note != 1) voice = (voice + 1) % voices[t];
            tick += e.timing;
            lastBuffer = std::max(lastBuffer, buffer);
        }
    }

    audioPREFS.musicOn = 1;
    audioPREFS.sampRate = kRate44100;
    audioPREFS.sampSize = 16;
    audioPREFS.stereo = 1;
    audioPREFS.musicEchos = 0;
    InitMusicMixer();
    ASSERT_EQ(m_mixerInited, 1);
    ASSERT_EQ(m_bufferSize, kBufferUnits);
    DAZAVavu song;
    LoadSong(&song, "Quartet"_p);
    for (const SongTrack& t : song.tracks) ASSERT_EQ(t.hasInstrument, 1);
    PlaySong(&song, 0);
    ASSERT_EQ(activeSong, &song);

    // A voice started while a buffer was filled has played exactly that
    // buffer's frames since; older voices have played more.
    std::map<int, std::set<int>> started;
    auto look = [&](int buffer, SInt64 framesSinceStart) {
        for (int v = 0; v < kMusicVoices; ++v) {
            const MixerChannel& voice = musicCHAN[v];
            if (!voice.CurrentSound()) continue;
            const int frameBytes = (voice.sampleSize / 8) * (voice.stereo ? 2 : 1);
            if ((voice.samplePos - voice.sampleStart) / frameBytes == framesSinceStart) started[buffer].insert(v);
        }
    };
    // PlaySong filled buffers 0 and 1 before starting the stream.
    look(0, 2 * kBufferUnits / 2);
    look(1, kBufferUnits / 2);
    for (int buffer = 2; buffer <= lastBuffer + 1; ++buffer) {
        m_mixerHEAD.dbhDoubleBack(musicMixerCHAN, m_doubleBUFF[buffer % 2]);
        look(buffer, kBufferUnits / 2);
    }
    EXPECT_EQ(started, expected);
    StopSong(&song, 1);
    EXPECT_EQ(activeSong, nullptr);
    DisposeSong(&song);
}

}  // namespace
