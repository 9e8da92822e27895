// Drives the 'song' reader and the sequencer's event decoding with arbitrary
// bytes. The first 1060 bytes are the song's settings (fewer must be refused,
// leaving the song as it was); the rest, split in four, are the tracks'
// events. The song then plays headless for many ticks: every event read lies
// inside its track (the address sanitizer sees any read outside), each track
// keeps to its own voices, and the settings stay inside what can play. A
// broken check traps.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

void GiveInstrument(SongTrack& track)
{
    if (!track.sound.sampleHandle) {
        Handle h = mac::NewHandleClear(mac::kStandardSoundHeaderSize + 64);
        auto* header = reinterpret_cast<mac::SoundHeader*>(*h);
        header->length = 64;
        header->sampleRate = 44100u << 16;
        header->encode = mac::stdSH;
        header->baseFrequency = 60;
        track.sound.sampleHandle = h;
    }
    track.hasInstrument = track.instrumentReady = track.instrumentFound = 1;
}

void SetEvents(SongTrack& track, const uint8_t* bytes, size_t size)
{
    if (track.events) mac::DisposePtr(reinterpret_cast<Ptr>(track.events));
    track.events = nullptr;
    track.eventCount = UInt16(size / 2);
    if (track.eventCount == 0) return;
    // Exactly the events' bytes, so a read past the last one is seen.
    Ptr block = mac::NewPtr(mac::Size(track.eventCount) * 2);
    std::memcpy(block, bytes, size_t(track.eventCount) * 2);
    track.events = reinterpret_cast<UInt16*>(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    static DAZAVavu* song = [] {
        mac::ReporterSetEcho(false);
        audioPREFS.musicOn = 1;
        audioPREFS.sampRate = kRate44100;
        m_mixerInited = 1;  // a mixer without a channel: the sequencer alone
        m_errorSize = 44100;
        m_mixerHEAD.dbhSampleRate = kRate44100;
        return new DAZAVavu;
    }();

    // The settings: refused when short, and then left as they were.
    const UInt8 tempoBefore = UInt8(song->tempo);
    const OSErr err = ReadSongInfo(song, data, mac::Size(size));
    size_t offset = 0;
    if (size < size_t(kSongResourceSize)) {
        Check(err == mac::paramErr);
        Check(UInt8(song->tempo) == tempoBefore);
        for (int t = 0; t < 4; ++t) {
            song->voiceCount[t] = 1;
            song->loopStart[t] = song->loopEnd[t] = 65535;
            song->trackEnabled[t] = 1;
        }
        song->tempo = 113;
    } else {
        Check(err == mac::noErr);
        offset = size_t(kSongResourceSize);
        Check(song->tempo <= 113);
        for (int t = 0; t < 4; ++t) Check(song->voiceCount[t] >= 1 && song->voiceCount[t] <= 4);
    }

    // The events, a quarter of the rest for each track.
    const size_t rest = size - offset;
    bool anyPlays = false;
    for (int t = 0; t < 4; ++t) {
        const size_t from = offset + rest * size_t(t) / 4;
        const size_t to = offset + rest * size_t(t + 1) / 4;
        SetEvents(song->tracks[t], data + from, to - from);
        GiveInstrument(song->tracks[t]);
        anyPlays = anyPlays || (song->trackEnabled[t] && song->tracks[t].eventCount);
    }
    song->loaded = 1;
    if (!anyPlays) return 0;  // "Song couldn't play." would end the run

    const UInt8 mode = size ? data[size - 1] : 0;
    if (mode & 1) JumpLoop(song);  // plays only when there is a loop to jump
    if (activeSong != song) PlaySong(song, UInt8(mode & 2));
    Check(activeSong == song);
    for (int buffer = 0; buffer < 50; ++buffer) {
        if (buffer == 25 && (mode & 4)) StopLoop(song);
        BufferPlayer(2048);
        for (int t = 0; t < 4; ++t) {
            const SongTrack& track = song->tracks[t];
            Check(track.voice >= 0 && track.voice < song->voiceCount[t]);
            Check(track.lastVoice >= 0 && track.lastVoice < song->voiceCount[t]);
            Check(track.ticksLeft >= -1 && track.ticksLeft <= 48);
        }
        Check(driverTIME >= 0);
    }
    StopSong(song, 1);
    Check(activeSong == nullptr);
    return 0;
}
