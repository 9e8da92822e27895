// The effect mixer's fill procedure mixing eight playing 16-bit sounds into
// 44.1 kHz 16-bit stereo, beside SDL_MixAudioFormat adding eight sources of
// the same length into one buffer. One iteration is one buffer: 1024 frames,
// about 23.2 ms of sound. The counter cpu_per_sound_second is the seconds of
// CPU that one second of sound costs (the mixer's share of the audio period).
// BM_EffectMixer/0 plays sounds at the output rate (the direct loop);
// BM_EffectMixer/1 plays them at 22.05 kHz with interpolation on, the echo
// taps of a large room and smoothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "platform/Memory.h"
#include "platform/Sound.h"

namespace {

constexpr int kVoices = 8;
constexpr int kFrames = 1024;
constexpr int kSoundFrames = 88200;

void SetCounter(benchmark::State& state)
{
    state.counters["cpu_per_sound_second"] =
        benchmark::Counter(double(state.iterations()) * kFrames / 44100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A 16-bit mono sound of two seconds at `rate`, a different tone per voice.
Handle MakeSamples(UInt32 rate, int voice)
{
    const mac::Size header = mac::kExtendedSoundHeaderSize;
    Handle h = mac::NewHandleClear(header + kSoundFrames * 2);
    mac::ExtSoundHeader hdr{};
    hdr.numChannels = 1;
    hdr.sampleRate = rate << 16;
    hdr.encode = mac::extSH;
    hdr.numFrames = kSoundFrames;
    hdr.sampleSize = 16;
    std::memcpy(*h, &hdr, sizeof hdr);
    auto* s = reinterpret_cast<SInt16*>(*h + header);
    SInt32 value = 0;
    for (int i = 0; i < kSoundFrames; ++i) {
        value += 97 * (voice + 1);
        s[i] = SInt16((value % 16000) - 8000);
    }
    return h;
}

void BM_EffectMixer(benchmark::State& state)
{
    const bool rich = state.range(0) != 0;
    mac::SetSoundOutputManual(true);
    audioPREFS.soundOn = 1;
    audioPREFS.soundVol = 192;
    audioPREFS.sampSize = 16;
    audioPREFS.sampRate = kRate44100;
    audioPREFS.stereo = 1;
    audioPREFS.numChans = kVoices;
    audioPREFS.interpFilter = rich;
    audioPREFS.smoothFilter = rich;
    audioPREFS.soundEchos = 1;
    audioPREFS.fakeStereo = 0;
    InitSoundMixer();
    soundECHO = rich;
    SoundEchoParams(17000, 25, 11000, 15);

    std::vector<SndCommand2> sounds(kVoices);
    for (int v = 0; v < kVoices; ++v) {
        sounds[v].sampleHandle = MakeSamples(rich ? 22050 : 44100, v);
        sndCHAN[v]->repeatAll = 1;
        PlaySound_StereoLR(&sounds[v], SInt16(96 + 20 * v), SInt16(256 - 20 * v), sndCHAN[v]);
    }
    std::vector<SInt32> storage(4 + kFrames * 2, 0);
    auto* buffer = reinterpret_cast<mac::SndDoubleBuffer*>(storage.data());

    for (auto _ : state) {
        SoundMixer16_Stereo(soundMixerCHAN, buffer);
        benchmark::DoNotOptimize(buffer->dbSoundData[0]);
        benchmark::ClobberMemory();
    }
    SetCounter(state);

    soundECHO = 0;
    for (int v = 0; v < kVoices; ++v) sndCHAN[v]->repeatAll = 0;
    DisposeSoundMixer();
}

void BM_SDLMixAudioFormat(benchmark::State& state)
{
    std::vector<std::vector<SInt16>> sources(kVoices, std::vector<SInt16>(kFrames * 2));
    for (int v = 0; v < kVoices; ++v)
        for (int i = 0; i < kFrames * 2; ++i) sources[v][i] = SInt16(((i * 97 * (v + 1)) % 16000) - 8000);
    std::vector<SInt16> out(kFrames * 2);
    const Uint32 bytes = Uint32(out.size() * sizeof(SInt16));

    for (auto _ : state) {
        std::memset(out.data(), 0, bytes);
        for (const auto& src : sources)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(src.data()),
                               AUDIO_S16SYS, bytes, SDL_MIX_MAXVOLUME);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetCounter(state);
}

}  // namespace

BENCHMARK(BM_EffectMixer)->Arg(0)->Arg(1);
BENCHMARK(BM_SDLMixAudioFormat);
